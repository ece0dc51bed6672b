/*
 * Tests moving a third party's accounting lines to another code and renaming a code, first through
 * the rule class CorreccionTerceros and then through the two windows. Before each test init opens
 * a base with an administrator, a clerk and three third parties. A test then plants lines with
 * lineas, runs a correction and counts with enTablas how often the registered columns name each
 * code. The windows get their input from the shared catalogue hook and message answers, which
 * cleanup resets so that no test sees those of the one before.
 */
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/columnastercero.h"
#include "accounts/correcciones.h"
#include "accounts/frmcorregirtercero.h"
#include "accounts/tests/datos_prueba.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

namespace {

// kViejo is the code corrected, kNuevo the usual destination, and kOtro a bystander whose lines
// must stay as they are.
const QString kViejo = QStringLiteral("J-11111111");
const QString kNuevo = QStringLiteral("J-22222222");
const QString kOtro = QStringLiteral("J-33333333");


} // namespace

// The repair tools of third-party codes: the move of every line, the code
// change, their audit rows and their right, and the two windows.
class PruebaCorreccionTerceros : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    // Creates a user whose name is the code itself and puts it in a group. The user and the group
    // must exist before the membership row names them.
    void usuario(const QString& codigo, const QString& grupo)
    {
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES (?, ?, 1)"), {codigo, codigo});
        // A group the base already holds is reused, so only a missing one is inserted.
        if (contar(c, QStringLiteral("SELECT COUNT(*) FROM GRUPOS WHERE CodGrupo = ?"), {grupo}) == 0)
            c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES (?, ?)"), {grupo, grupo});
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {codigo, grupo});
    }
    // Lines naming `tercero` in the ledger of two companies and two months,
    // in two users' work lines and in a counterpart line.
    void lineas(const QString& tercero)
    {
        // Two MOVIMIENTO rows per call, one for each company, both under the same Matriz. A
        // correction limited to one company or one month would leave one of them behind.
        for (const auto& [empresa, fecha] : {std::pair{"J-1", QDate(2026, 3, 5)}, std::pair{"S-1", QDate(2025, 11, 30)}})
            c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                      "Linea, Cuenta, Fecha, Tercero, ValorDebito) VALUES (?, 'J-1', '*', '1', 'ANA', 1, "
                                      "'2101001', ?, ?, 1000)"),
                       {QLatin1String(empresa), fecha, tercero});
        for (const char* u : {"ANA", "LUIS"})
            c.ejecutar(QStringLiteral("INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, Usuario, Linea, Cuenta, Fecha, "
                                      "Tercero) VALUES ('J-1', 'J-1', '*', ?, ?, '2101001', ?, ?)"),
                       {QLatin1String(u), int(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO"))) + 1,
                        QDate(2026, 3, 5), tercero});
        // One row more, numbered the same way. A call therefore plants 2 + 2 + 1 = 5 rows, the
        // figure the tests compare against.
        c.ejecutar(QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, Linea, Cuenta, "
                                  "Fecha, Usuario, Tercero) VALUES ('S-1', 'J-1', 'J-1', 'J-1', '*', ?, '2101001', ?, 'ANA', ?)"),
                   {int(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION"))) + 1, QDate(2026, 3, 5), tercero});
    }
    // Counts the uses of a code by summing over the registered columns present in this base. Table
    // and column names are put into the text because SQL cannot bind identifiers; the code itself
    // is bound. A row naming the code in two registered columns would count twice.
    qlonglong enTablas(const QString& tercero)
    {
        qlonglong n = 0;
        for (const ColumnaTercero& k : ColumnasTercero::presentes(c))
            n += contar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.tabla, k.columna), {tercero});
        return n;
    }
    // Counts the audit rows of the whole table, so within one test the figure adds up over
    // successive corrections.
    qlonglong bitacora() { return contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORACORRECCIONTERCERO")); }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt Test runs this before each test function and each data row, so a row never sees what the
    // row before it moved or deleted. A failed QVERIFY here skips the test.
    void init()
    {
        prueba::abrirBaseDeTerceros(c);
        usuario(QStringLiteral("ANA"), QStringLiteral("SISTEMAS"));
        usuario(QStringLiteral("LUIS"), QStringLiteral("CONTADOR"));
        Terceros t(c);
        QVERIFY(t.guardar(prueba::tercero(kViejo, QStringLiteral("PROVEEDOR VIEJO")), true));
        QVERIFY(t.guardar(prueba::tercero(kNuevo, QStringLiteral("PROVEEDOR NUEVO")), true));
        QVERIFY(t.guardar(prueba::tercero(kOtro, QStringLiteral("OTRO PROVEEDOR")), true));
        // Set again each time because ventanas switches the session to LUIS before it ends.
        sesion().UsuarioActual = QStringLiteral("ANA");
    }
    // Qt Test runs this after a failed test too, so the resets do not depend on a test reaching
    // its last line.
    void cleanup()
    {
        activa_ = nullptr;
        // The hook set in ventanas captures a local list by reference. Left in place, it would
        // outlive that list and a later call would read freed memory.
        Protocolo::principal().catalogo = {};
        Mensajes::modoNormal();
        c.cerrar();
    }

    // Every column with a foreign key to TERCERO is registered.
    void registro_de_columnas()
    {
        const Recordset r = c.consultar(c.dialecto().clavesForaneasHacia(), {QStringLiteral("TERCERO")});
        // Guards the loop below, which would pass without checking anything if the query returned
        // no foreign keys.
        QVERIFY(r.cantidad() >= 3);
        QStringList registradas;
        // The registered names are upper-cased but those of the engine are compared as they come,
        // so the dialect's query has to return upper case.
        for (const ColumnaTercero& k : ColumnasTercero::todas())
            registradas << k.nombre().toUpper();
        for (int i = 0; i < r.cantidad(); ++i) {
            const QString columna = r.valor(i, 0).toString() + QLatin1Char('.') + r.valor(i, 1).toString();
            QVERIFY2(registradas.contains(columna), qPrintable(columna + QStringLiteral(" no está en ColumnasTercero")));
        }
        // Asked for by name as well, so the bank column of the accounts must be registered
        // whatever keys the engine lists.
        QVERIFY(registradas.contains(QStringLiteral("CUENTACONTABLE.TERCEROBANCO")));
    }

    // Exactly the three tables of every company and user; the old third
    // party deleted only when asked and the codes differ; one audit row.
    void mover_movimientos_data()
    {
        QTest::addColumn<bool>("eliminar");
        QTest::addColumn<bool>("mismo");
        QTest::newRow("conservando el anterior") << false << false;
        QTest::newRow("eliminando el anterior") << true << false;
        // Deletion is asked for, but source and destination are the same code: the third party has
        // to survive.
        QTest::newRow("hacia si mismo") << true << true;
    }
    void mover_movimientos()
    {
        QFETCH(bool, eliminar);
        QFETCH(bool, mismo);
        lineas(kViejo);
        lineas(kOtro);
        const QString destino = mismo ? kViejo : kNuevo;
        // The user is given in lower case. The right must still be granted, and the audit row is
        // expected to hold "ANA".
        QVERIFY(CorreccionTerceros(c, QStringLiteral("ana")).moverMovimientos(kViejo, destino, eliminar));
        QCOMPARE(enTablas(kOtro), 5);
        // Holds for the move onto itself too: the five lines of kViejo are still there, neither
        // lost nor doubled.
        QCOMPARE(enTablas(destino), 5);
        if (!mismo)
            QCOMPARE(enTablas(kViejo), 0);
        // Only the second data row, with deletion asked for and different codes, expects 0; the
        // other two expect the old third party to remain.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {kViejo}), eliminar && !mismo ? 0 : 1);
        const Recordset b = c.consultar(QStringLiteral("SELECT Usuario, Herramienta, CodigoAnterior, CodigoNuevo, Filas, "
                                                       "NombreEquipo FROM BITACORACORRECCIONTERCERO"));
        QCOMPARE(b.cantidad(), 1);
        QCOMPARE(b.texto(QStringLiteral("Usuario")), QStringLiteral("ANA"));
        QCOMPARE(b.texto(QStringLiteral("Herramienta")), QStringLiteral("frmCorregirMovTercero"));
        QCOMPARE(b.texto(QStringLiteral("CodigoNuevo")), destino);
        // Only the prefix is compared, because a deletion adds its own entry to the same text. The
        // counts are those of kViejo alone: the five lines of kOtro must not be in them.
        QVERIFY(b.texto(QStringLiteral("Filas")).startsWith(QStringLiteral("MOVIMIENTO.Tercero=2; REGISTRO.Tercero=2; "
                                                                            "CONSOLIDACION.Tercero=1")));
        // The comparison is case sensitive, and that matters: "CONSOLIDACION.Tercero=1" is in the
        // text every time and must not be taken for the entry of the deleted TERCERO row.
        QCOMPARE(b.texto(QStringLiteral("Filas")).contains(QStringLiteral("TERCERO=1")), eliminar && !mismo);
    }

    // The delete refused (a registered column still names the old third
    // party) or failing (a table outside the register): everything rolled
    // back, no audit row; a clerk is refused.
    void mover_rechazado()
    {
        lineas(kViejo);
        // A bank account naming the old code is not among the three tables a move rewrites, so the
        // reference remains and blocks the deletion.
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = ? WHERE Codigo = '2101002'"), {kViejo});
        Resultado r = CorreccionTerceros(c, QStringLiteral("ANA")).moverMovimientos(kViejo, kNuevo, true);
        QVERIFY(!r);
        QVERIFY(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!")));
        QVERIFY(r.mensaje().contains(QStringLiteral("CUENTACONTABLE.TerceroBanco")));
        // The five lines plus the bank account: the refusal also undid the lines already moved.
        QCOMPARE(enTablas(kViejo), 6);
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = '*'"));
        // This table refers to TERCERO but is not in the register, so the tool cannot name it in
        // advance and the deletion fails in the database itself. That is why the message below has
        // no column in it.
        c.ejecutar(QStringLiteral("CREATE TABLE RETENCIONPRUEBA (Proveedor VARCHAR(15) REFERENCES TERCERO (Codigo))"));
        c.ejecutar(QStringLiteral("INSERT INTO RETENCIONPRUEBA VALUES (?)"), {kViejo});
        r = CorreccionTerceros(c, QStringLiteral("ANA")).moverMovimientos(kViejo, kNuevo, true);
        QCOMPARE(r.mensaje(), QStringLiteral("Registros no se guardaron!"));
        // Five now, because the bank reference was cleared above and RETENCIONPRUEBA is not a
        // registered column.
        QCOMPARE(enTablas(kViejo), 5);
        QCOMPARE(enTablas(kNuevo), 0);
        // No deletion is asked for this time, so the blocking table plays no part and the missing
        // right is the only reason to refuse.
        r = CorreccionTerceros(c, QStringLiteral("LUIS")).moverMovimientos(kViejo, kNuevo, false);
        QCOMPARE(r.mensaje(), correccion_tercero::MsgSoloAdministrador);
        QCOMPARE(enTablas(kNuevo), 0);
        QCOMPARE(bitacora(), 0);
    }

    // The new code everywhere, the whole row kept, the tax-authority flag
    // carried over; no column names the old code afterwards.
    void cambiar_codigo()
    {
        lineas(kViejo);
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = ? WHERE Codigo = '2101002'"), {kViejo});
        // Gives the row values that differ from a freshly saved third party, so the check further
        // down can tell whether the whole row was carried over.
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Tributario = 1, Email = 'pagos@viejo.com', CuentaBanco = '0102-1' "
                                  "WHERE Codigo = ?"),
                   {kViejo});
        // The new code comes in lower case with a trailing blank and is stored as "G-2000.0303-0":
        // the tool trims and upper-cases it.
        QVERIFY(CorreccionTerceros(c, QStringLiteral("ANA")).cambiarCodigo(kViejo, QStringLiteral("g-2000.0303-0 ")));
        const QString nuevo = QStringLiteral("G-2000.0303-0");
        QCOMPARE(enTablas(kViejo), 0);
        // Five lines and the bank account. Unlike a move, a code change rewrites every registered
        // column.
        QCOMPARE(enTablas(nuevo), 6);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {kViejo}), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ? AND Nombre = 'PROVEEDOR VIEJO' "
                                          "AND Tributario = 1 AND Email = 'pagos@viejo.com' AND CuentaBanco = '0102-1'"),
                        {nuevo}),
                 1);
        const Recordset b = c.consultar(QStringLiteral("SELECT Herramienta, CodigoAnterior, CodigoNuevo, Filas FROM "
                                                       "BITACORACORRECCIONTERCERO"));
        QCOMPARE(b.cantidad(), 1);
        QCOMPARE(b.texto(QStringLiteral("Herramienta")), QStringLiteral("frmCorregirTercero"));
        QVERIFY(b.texto(QStringLiteral("Filas")).contains(QStringLiteral("CUENTACONTABLE.TerceroBanco=1")));
    }

    void cambio_rechazado_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("mensaje");
        // Eight characters as typed but six once trimmed, and the rule asks for more than six, so
        // surrounding blanks must not count.
        QTest::newRow("corto") << "ANA" << " J-1234 " << "El codigo del terccero debe ser mayor a seis caracteres!";
        // Lower case on purpose: it has to be recognised as the existing J-22222222.
        QTest::newRow("en uso") << "ANA" << "j-22222222" << "Registro duplicado!";
        QTest::newRow("contador") << "LUIS" << "J-44444444" << correccion_tercero::MsgSoloAdministrador;
    }
    void cambio_rechazado()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, nuevo);
        QFETCH(QString, mensaje);
        lineas(kViejo);
        const Resultado r = CorreccionTerceros(c, usuario).cambiarCodigo(kViejo, nuevo);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(enTablas(kViejo), 5);
        // The three from init and one row the base itself brings: no third party was added or
        // removed.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO")), 4);
        QCOMPARE(bitacora(), 0);
    }

    // As the administrator through the windows; a clerk is refused.
    void ventanas()
    {
        lineas(kViejo);
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ANA"), QStringLiteral("mnu_corregirmovtercero")),
                 (QStringList{"Aprobar", "Salir"}));
        // No group other than these two may hold a right on either window.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_corregirmovtercero', "
                                          "'mnu_corregirtercero') AND CodGrupo NOT IN ('SISTEMAS', 'SUPERGRUPO')")),
                 0);
        // A queue of code and name pairs. Each catalogue call takes the first two strings, so the
        // first button receives kViejo and the second kNuevo.
        QStringList respuestas{kViejo, QStringLiteral("PROVEEDOR VIEJO"), kNuevo, QStringLiteral("PROVEEDOR NUEVO")};
        Protocolo::principal().catalogo = [&respuestas](const QString&, const QVariantList&) {
            QStringList r = respuestas.mid(0, 2);
            respuestas = respuestas.mid(2);
            return r;
        };
        auto v = abrir<frmCorregirMovTercero>("mnu_corregirmovtercero");
        QPointer<frmCorregirMovTercero> vivo(v.get());
        // Aprobar must stay unavailable until both third parties are chosen, hence the check
        // before, between and after the two clicks.
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        prueba::ctl<QPushButton>(v.get(), "cmdTerceroAnterior")->click();
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        prueba::ctl<QPushButton>(v.get(), "cmdTerceroNuevo")->click();
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        prueba::ctl<QCheckBox>(v.get(), "chkEliminarTercero")->setChecked(true);
        captura(v.get(), "frmCorregirMovTercero");
        // Queues a single answer. The first press uses up the No and changes nothing; the second
        // finds no queued answer and the move goes through.
        Mensajes::responderCon({BtnNo});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Esta seguro de corregir el movimiento del tercero?"));
        QCOMPARE(enTablas(kViejo), 5);
        QVERIFY(!v->descargada());
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), correccion_tercero::MsgMovidos);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Informacion"));
        QCOMPARE(enTablas(kNuevo), 5);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {kViejo}), 0);
        QVERIFY(v->descargada());
        // The window has unloaded itself. Ownership is released so that the pointer does not
        // delete it too, and the deletion waits for the event loop.
        v.release()->deleteLater();

        // The code change: search, No keeps the boxes, Yes changes and empties them.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) {
            // The queue above is used up, so the hook is replaced. This one gives the same answer
            // each time: kNuevo, which holds the five moved lines by now.
            return QStringList{kNuevo, QStringLiteral("PROVEEDOR NUEVO")};
        };
        auto w = abrir<frmCorregirTercero>("mnu_corregirtercero");
        auto* nuevo = prueba::ctl<QLineEdit>(w.get(), "TxtNuevoCodigo");
        QVERIFY(!prueba::ctl<QGroupBox>(w.get(), "Frame1")->isEnabled());
        pulsar("Buscar");
        QCOMPARE(prueba::ctl<QLineEdit>(w.get(), "txtCodigo")->text(), kNuevo);
        QVERIFY(nuevo->isEnabled());
        QVERIFY(w->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        // Five characters, so the length rule refuses it and the code stays unchanged.
        nuevo->setText(QStringLiteral("J-123"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El codigo del terccero debe ser mayor a seis caracteres!"));
        nuevo->setText(QStringLiteral("J-55555555"));
        captura(w.get(), "frmCorregirTercero");
        Mensajes::responderCon({BtnNo});
        pulsar("Guardar");
        QCOMPARE(nuevo->text(), QStringLiteral("J-55555555"));
        // After a No the typed code stays but saving is no longer offered, which is why the test
        // searches and types again before the next press.
        QVERIFY(!w->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        QCOMPARE(enTablas(kNuevo), 5);
        pulsar("Buscar");
        nuevo->setText(QStringLiteral("J-55555555"));
        pulsar("Guardar");
        QCOMPARE(enTablas(QStringLiteral("J-55555555")), 5);
        QVERIFY(nuevo->text().isEmpty());
        // One row for the move and one for the code change; the declined and refused attempts left
        // none.
        QCOMPARE(bitacora(), 2);

        // A clerk who reached the window is refused and nothing is written.
        sesion().UsuarioActual = QStringLiteral("LUIS");
        pulsar("Buscar");
        nuevo->setText(QStringLiteral("J-66666666"));
        // An explicit Yes gets past the question, so the refusal that follows comes from the
        // missing right and not from the answer.
        Mensajes::responderCon({BtnSi});
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), correccion_tercero::MsgSoloAdministrador);
        QCOMPARE(bitacora(), 2);
    }
};

LIBRANTA_DB_TEST(PruebaCorreccionTerceros)
#include "correcciones_test.moc"
