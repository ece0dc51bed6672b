/*
 * Runs ModeloConsolidacion against a test database, with its list and its dialogs replaced by the
 * scripted lista and dialogos. Before each test the database is built again and both scripts are
 * reset, so a test first adds the rows it needs, then opens a model and reads its fields, buttons
 * and results. The usual path is abierto(), then Nuevo() where a line is to be edited, then
 * teclear() field by field in the order account, third party, concept or document, since the
 * earlier fields open the later ones. Amounts go into the database as whole cents and come back
 * from the fields as decimal text.
 */
#include "consolidation/consolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "journal/diario.h"

using namespace lib;
using prueba::contar;

// The counterpart editor driven without a screen: the work table, the
// opening and header, the grid's totals and hint, the editor's line state
// and locked lines, Nuevo, Modificar and Cancelar, the lookups with their
// warnings, the line checks in their order and the tax parameters.
class PruebaModeloConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // Shared with the models built from it: a test may set elegir after the model is open and read
    // codigos() after a lookup. It must therefore outlive them, which holds because the models are
    // locals of the tests.
    prueba::ListaPrueba lista;
    // Collects the questions put to the user in preguntas and supplies creado as the third party
    // that the user has just added.
    prueba::DialogosConsolidacion dialogos;

    // Builds a model without opening it, for tests that change its inputs first or expect abrir to
    // refuse.
    std::unique_ptr<ModeloConsolidacion> modelo(const QString& destino = QStringLiteral("S-1"), int agente = 1)
    {
        auto m = std::make_unique<ModeloConsolidacion>(c, prueba::contextoConsolidacion(agente),
                                                       prueba::interaccionConsolidacion(lista, dialogos));
        // Decimal point first, thousands comma second. The expected texts depend on this pair: the
        // hint reads 1,000.00 and a typed 1,234.50 is understood as 1234.50.
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        m->EmpresaDestino = destino;
        // The journal line the editor is opened for. Other tests step away from it on purpose: 99
        // for a line with no counterpart, and a row with LineaPertenece 8 for a neighbour in the
        // same voucher.
        m->LineaRegistro = 7;
        return m;
    }
    // Rows must be in the database before this call if the test expects them in the opened window.
    std::unique_ptr<ModeloConsolidacion> abierto(const QString& destino = QStringLiteral("S-1"))
    {
        auto m = modelo(destino);
        Resultado r;
        // QVERIFY returns from the enclosing function without a value, which this function's
        // return type does not allow, so it sits in a lambda. A failed opening marks the test as
        // failed, but the model is still returned and the test goes on.
        [&] { QVERIFY(m->abrir(r)); }();
        return m;
    }
    // Types a text and confirms it. fijarTexto alone already runs the clearing of dependent
    // fields; Enter adds the lookup, and only its result is returned. The parameter c is the field
    // and hides the connection of the same name.
    static Resultado teclear(ModeloConsolidacion& m, Campo c, const QString& t)
    {
        m.fijarTexto(c, t);
        return m.Enter(c);
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees what another has written.
    void init()
    {
        prueba::abrirBaseDeConsolidacion(c);
        lista = prueba::ListaPrueba{};
        // Has to follow the reset above, which replaces the whole object and its connection
        // pointer with it.
        lista.c = &c;
        dialogos = prueba::DialogosConsolidacion{};
    }
    // Called after a failed test too, so the next init starts from a closed database.
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void tablaDeTrabajo()
    {
        // A row that does not name Tipo is no mirror line; the serial of
        // the target's rows has its index.
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 3, 3, QStringLiteral("1101001"), 100, 0);
        // contar reads one number from the query, so here it gives the stored Tipo, 0, and not a
        // count of rows.
        QCOMPARE(contar(c, QStringLiteral("SELECT Tipo FROM CONSOLIDACION WHERE Linea = 3")), 0);
        // Each engine keeps its indexes in a catalogue of its own. The name is compared in lower
        // case because the engines need not keep the case it was created with.
        const QString indice = c.motor() == Motor::SQLite
                                   ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                                    "lower(name) = 'ix_consolidacion_serial'")
                                   : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE lower(indexname) = "
                                                    "'ix_consolidacion_serial'");
        QCOMPARE(contar(c, indice), 1);
    }

    void apertura()
    {
        // With the mirror line: the header is its voucher's.
        prueba::espejo(c);
        prueba::filaConsolidacion(c, QStringLiteral("S-2"), 1, 1, QStringLiteral("1105003"), 500, 0);
        auto m = abierto();
        QCOMPARE(m->texto(Campo::CodigoComprobante), prueba::kTipoConsolidacion);
        QCOMPARE(m->texto(Campo::NombreComprobante), QStringLiteral("CONSOLIDACION"));
        QCOMPARE(m->txtCodigo, QStringLiteral("S-1"));
        QCOMPARE(m->txtNombre, QStringLiteral("EMPRESA S-1"));
        QCOMPARE(m->lineas().size(), 1); // S-2's row is another voucher
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("1"));
        QCOMPARE(m->texto(Campo::Dia), QStringLiteral("10"));
        // The mirror line is shown but neither changed nor deleted.
        QVERIFY(!m->boton(QStringLiteral("Modificar")));
        QVERIFY(!m->boton(QStringLiteral("Eliminar")));
        QVERIFY(m->boton(QStringLiteral("Nuevo")));

        // Without a line: the flagged type and the company's name.
        auto s2 = modelo(QStringLiteral("S-2"));
        // The grid still shows one line afterwards: it is filled by voucher, that is by target
        // company, and not by the journal line asked for.
        s2->LineaRegistro = 99;
        Resultado r;
        QVERIFY(s2->abrir(r));
        QCOMPARE(s2->texto(Campo::NombreComprobante), QStringLiteral("CONSOLIDACION"));
        QCOMPARE(s2->txtNombre, QStringLiteral("EMPRESA S-2"));
        QCOMPARE(s2->lineas().size(), 1);

        // No flagged type and no line: refused, the window never shows.
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION"));
        // The header was taken from a line in the first case and from the flagged type in the
        // second, so both sources are removed before the refusal is tried.
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTE SET Consolidacion = 0"));
        auto sin = modelo();
        QVERIFY(!sin->abrir(r));
        QCOMPARE(r.mensaje(), consolidacion::MsgSinComprobante);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
    }

    // Amounts in cents: 100000 against 99999 is 1,000.00 against 999.99, so the credit lacks 0.01.
    // At most one side is short, the other stays 0.00, and equal sides give no hint, even when
    // both are zero. The hint groups thousands, the missing amounts do not.
    void totales_data()
    {
        QTest::addColumn<qlonglong>("debito");
        QTest::addColumn<qlonglong>("credito");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("faltaDebito");
        QTest::addColumn<QString>("faltaCredito");
        QTest::newRow("one cent short on the credit") << 100000LL << 99999LL << QStringLiteral("Falta: 0.01 en Crédito")
                                                      << QStringLiteral("0.00") << QStringLiteral("0.01");
        QTest::newRow("short on the debit") << 0LL << 100000LL << QStringLiteral("Falta: 1,000.00 en Débito")
                                            << QStringLiteral("1000.00") << QStringLiteral("0.00");
        QTest::newRow("balanced") << 5000LL << 5000LL << QString() << QStringLiteral("0.00") << QStringLiteral("0.00");
        QTest::newRow("no amounts") << 0LL << 0LL << QString() << QStringLiteral("0.00") << QStringLiteral("0.00");
    }
    // Debit and credit sit on separate rows, so the right answer needs a sum over the voucher and
    // not the values of one line.
    void totales()
    {
        QFETCH(qlonglong, debito);
        QFETCH(qlonglong, credito);
        QFETCH(QString, hint);
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 1, 1, QStringLiteral("1101001"), debito, 0);
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1101001"), 0, credito);
        auto m = abierto();
        QCOMPARE(m->Label12(), hint);
        // The difference flag and the hint must agree: one is set exactly when the other has text.
        QCOMPARE(m->totales().diferencia, !hint.isEmpty());
        // QTEST looks up the expected value by column name in the current data row, which is why
        // the two missing amounts are not fetched above.
        QTEST(m->DebitoFaltante.toString(), "faltaDebito");
        QTEST(m->CreditoFaltante.toString(), "faltaCredito");
    }

    void nuevoProponeLaLineaQueFalta()
    {
        prueba::espejo(c);
        // A line of another journal line of the same voucher counts too.
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 4, 4, QStringLiteral("1101001"), 25000, 0,
                                  {{QStringLiteral("LineaPertenece"), 8},
                                   {QStringLiteral("Descripcion"), QStringLiteral("PAGO")}});
        auto m = abierto();
        QVERIFY(m->Nuevo().ok());
        QCOMPARE(m->AccionRegistro, int(AccNuevo));
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("5"));
        QCOMPARE(m->texto(Campo::Descripcion), QStringLiteral("PAGO"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("750.00"));
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("0.00"));
        // A new line starts without an account, and these fields stay closed until an account
        // opens them.
        QVERIFY(!m->habilitado(Campo::Tercero));
        QVERIFY(!m->habilitado(Campo::Concepto));
        QVERIFY(m->boton(QStringLiteral("Cancelar")) && !m->boton(QStringLiteral("Nuevo")));
        QVERIFY(!m->boton(QStringLiteral("Salir")));
        // Leaving the edit drops the proposal and reloads the current grid line, number 1.
        m->Cancelar();
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        QVERIFY(!m->FrameLinea);
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("1"));

        // A failed next-line query is told and leaves the window browsing.
        c.ejecutar(QStringLiteral("ALTER TABLE CONSOLIDACION RENAME TO CONSOLIDACION_X"));
        const Resultado r = m->Nuevo();
        // The name is restored before the checks, because a failing QVERIFY leaves the function at
        // once and the table would stay renamed.
        c.ejecutar(QStringLiteral("ALTER TABLE CONSOLIDACION_X RENAME TO CONSOLIDACION"));
        QVERIFY(!r.ok());
        QVERIFY(!r.mensaje().isEmpty());
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
    }

    void lineasBloqueadas()
    {
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 1, 1, QStringLiteral("1101001"), 100, 0,
                                  {{QStringLiteral("Conciliado"), 1}});
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1101001"), 0, 100);
        auto m = abierto();
        QVERIFY(m->frameConciliadoVisible);
        QVERIFY(!m->boton(QStringLiteral("Modificar")));
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        QVERIFY(!m->frameConciliadoVisible);
        QVERIFY(m->boton(QStringLiteral("Modificar")) && m->boton(QStringLiteral("Eliminar")));
        // With -1 no line is loaded: the editor is emptied, amounts show 0.00 instead of blank,
        // and the buttons that act on a line are off, although filaActual still says 2.
        m->CargarLineaEditor(-1);
        QVERIFY(!m->boton(QStringLiteral("Modificar")));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0.00"));
        QCOMPARE(m->TipoMovActivoLinea, 0);
    }

    void botonesPorDerechos()
    {
        // A group holding only Nuevo and Guardar on the journal's node.
        auto m = abierto();
        // The list narrows what the window offers. Salir is not in it and must stay on all the
        // same, or the user could not leave.
        m->ofrecerBotones({QStringLiteral("Nuevo"), QStringLiteral("Guardar")});
        QVERIFY(m->boton(QStringLiteral("Nuevo")));
        QVERIFY(!m->boton(QStringLiteral("Eliminar")));
        QVERIFY(m->boton(QStringLiteral("Salir")));
    }

    // Follows the chain that opens the fields: the account opens third party and document type,
    // the third party opens the concept, and the concept fills Documento2. Then it breaks the
    // chain at its start and looks at what is cleared and what stays.
    void camposYCascadas()
    {
        prueba::espejo(c);
        auto m = abierto();
        m->Nuevo();
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101001")).ok());
        QCOMPARE(m->texto(Campo::NombreCuenta), QStringLiteral("PROVEEDORES"));
        QVERIFY(m->habilitado(Campo::Tercero) && m->habilitado(Campo::TipoDocumento));
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("J-30000001-0")).ok());
        QVERIFY(m->habilitado(Campo::Concepto));
        QVERIFY(!m->habilitado(Campo::Documento2)); // the concept's alias goes there
        QVERIFY(teclear(*m, Campo::Concepto, QStringLiteral("001")).ok());
        QCOMPARE(m->texto(Campo::Documento2), QStringLiteral("H-PJ"));
        QCOMPARE(m->concepto.cuentaRetencion, QStringLiteral("2201001"));
        // Retyping the account closes what the account opened.
        m->fijarTexto(Campo::Cuenta, QStringLiteral("210100"));
        QVERIFY(m->texto(Campo::NombreCuenta).isEmpty());
        QVERIFY(m->texto(Campo::Tercero).isEmpty() && !m->habilitado(Campo::Tercero));
        QVERIFY(m->texto(Campo::Concepto).isEmpty() && m->concepto.cuentaRetencion.isEmpty());
        QCOMPARE(m->cuenta.ManejaReteFuente, 0);
        QCOMPARE(m->cuenta.CentroCosto, 1); // kept
        // The document type empties its name and number in every state.
        m->Cancelar();
        // The number goes in before the type, since it is the change of type that must empty it.
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("9"));
        m->fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
        QVERIFY(m->texto(Campo::NumeroDocumento).isEmpty());
        // Amounts: a debit xor a credit, never empty.
        m->fijarTexto(Campo::Debito, QStringLiteral("100"));
        // Typing the credit sets the 100 in the debit back to 0.00; the last side typed wins.
        m->fijarTexto(Campo::Credito, QStringLiteral("50"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0.00"));
        m->fijarTexto(Campo::Credito, QString());
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("0.00"));
        m->fijarTexto(Campo::Credito, QStringLiteral("1,234.50"));
        // Entering the field rewrites the amount in plain form for editing, so the thousands comma
        // goes and both decimals stay.
        m->entrarMonto(Campo::Credito);
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("1234.50"));
    }

    // An empty ofrecidas means that the offered list is not checked for that row, not that it must
    // be empty.
    void cuentas_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QStringList>("ofrecidas");
        QTest::addColumn<QString>("aviso");
        // Intercompany accounts are left out but the target's receivable one.
        QTest::newRow("receivables") << QStringLiteral("1105") << QStringList{QStringLiteral("1105002")} << QString();
        QTest::newRow("inactive") << QStringLiteral("1103") << QStringList{QStringLiteral("1103001")}
                                  << diario::MsgCuentaInactiva;
        QTest::newRow("parent") << QStringLiteral("11") << QStringList() << QString();
    }
    void cuentas()
    {
        QFETCH(QString, tecleado);
        QFETCH(QStringList, ofrecidas);
        QFETCH(QString, aviso);
        auto m = abierto();
        m->Nuevo();
        const Resultado r = teclear(*m, Campo::Cuenta, tecleado);
        if (!ofrecidas.isEmpty())
            QCOMPARE(lista.codigos(), ofrecidas);
        QCOMPARE(r.mensaje(), aviso);
        if (!aviso.isEmpty())
            QVERIFY(m->texto(Campo::NombreCuenta).isEmpty());
        // A parent account chosen from the list is refused after its code is in.
        lista.elegir = QStringLiteral("11");
        const Resultado p = teclear(*m, Campo::Cuenta, QStringLiteral("11"));
        QCOMPARE(p.mensaje(), diario::MsgCuentaDetalle);
        QCOMPARE(m->texto(Campo::Cuenta), QStringLiteral("11"));
        // The code stays visible but the empty name keeps the account from counting as chosen; the
        // save check in validarLinea relies on the same sign.
        QVERIFY(m->texto(Campo::NombreCuenta).isEmpty());
    }

    void terceros()
    {
        auto m = abierto();
        m->Nuevo();
        // The account comes first because it opens the third party field.
        teclear(*m, Campo::Cuenta, QStringLiteral("1102001"));
        // Unknown code, no right to add: told, nothing else.
        QCOMPARE(teclear(*m, Campo::Tercero, QStringLiteral("ZZ")).mensaje(), diario::MsgTerceroNoExiste);
        QVERIFY(dialogos.preguntas.isEmpty());
        // With the right: asked, and the created one taken.
        prueba::fijarDerechos(c, QStringLiteral("ANA"), false, true);
        dialogos.creado.Codigo = QStringLiteral("ZZ");
        dialogos.creado.Nombre = QStringLiteral("NUEVO");
        // A third value besides code and name, to see that the created record reaches the model
        // whole and not just the two visible texts.
        dialogos.creado.SujetoAReteFuente = 1;
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("ZZ")).ok());
        QCOMPARE(dialogos.preguntas, QStringList{diario::MsgCrearTercero});
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("NUEVO"));
        QCOMPARE(m->tercero.SujetoAReteFuente, 1);
    }

    // The alias depends on the third party as well as on the concept: 001 gives H-PJ for the legal
    // person and H-PN for the natural one. A concept lacking its alias or its account is refused.
    void conceptos_data()
    {
        QTest::addColumn<QString>("tercero");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("alias");
        QTest::newRow("legal person") << QStringLiteral("J-30000001-0") << QStringLiteral("001") << QString()
                                      << QStringLiteral("H-PJ");
        QTest::newRow("natural person") << QStringLiteral("V-10000001") << QStringLiteral("001") << QString()
                                        << QStringLiteral("H-PN");
        QTest::newRow("no alias") << QStringLiteral("J-30000001-0") << QStringLiteral("002") << diario::MsgDefinaAlias
                                  << QString();
        QTest::newRow("no account") << QStringLiteral("J-30000001-0") << QStringLiteral("003")
                                    << diario::MsgDefinaCuenta << QString();
    }
    void conceptos()
    {
        QFETCH(QString, tercero);
        QFETCH(QString, concepto);
        QFETCH(QString, aviso);
        auto m = abierto();
        m->Nuevo();
        teclear(*m, Campo::Cuenta, QStringLiteral("2101001"));
        teclear(*m, Campo::Tercero, tercero);
        const Resultado r = teclear(*m, Campo::Concepto, concepto);
        QCOMPARE(r.mensaje(), aviso);
        QTEST(m->texto(Campo::Documento2), "alias");
        // A refused concept must leave nothing behind, neither its code on screen nor a
        // withholding account in the model.
        if (!aviso.isEmpty()) {
            QVERIFY(m->texto(Campo::Concepto).isEmpty());
            QVERIFY(m->concepto.cuentaRetencion.isEmpty());
        }
    }

    void parametrosImpuesto()
    {
        auto m = abierto();
        QCOMPARE(m->impuesto.aplicaRetencionBase, 1);
        QCOMPARE(m->impuesto.porcentajeRetIVA.toString(0), QStringLiteral("75"));
        QCOMPARE(m->impuesto.tasaImpuesto.toString(0), QStringLiteral("16"));
        QCOMPARE(m->impuesto.tasaImpuesto2.toString(0), QStringLiteral("8"));
        // A rate that changes within the month covers none of it.
        c.ejecutar(QStringLiteral("UPDATE VARIACIONIMPUESTO SET FechaHasta = ?"), {QDate(2026, 3, 15)});
        // Called directly because opening had already read the parameters, before the update.
        m->CargarParametrosImpuesto();
        QVERIFY(m->impuesto.tasaImpuesto.esCero());
    }

    // The rows follow the order of the checks, and each roto must be a word of the list orden in
    // the test below. Messages are compared to the letter, including the leading space in the one
    // for day 32.
    void validarLinea_data()
    {
        QTest::addColumn<QString>("roto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("voucher type") << QStringLiteral("comprobante") << consolidacion::MsgNoExisteComprobante;
        QTest::newRow("no day") << QStringLiteral("sin dia") << QStringLiteral("¡Seleccione un dia entre 1 y 31!");
        QTest::newRow("day 32") << QStringLiteral("dia") << QStringLiteral(" El dia debe ser entre 1 y 31!");
        QTest::newRow("account") << QStringLiteral("cuenta") << diario::MsgSeleccioneCuenta;
        QTest::newRow("third party") << QStringLiteral("tercero") << diario::MsgSeleccioneTercero;
        QTest::newRow("document") << QStringLiteral("documento") << diario::MsgSeleccioneDocumento;
        QTest::newRow("number") << QStringLiteral("numero") << diario::MsgSeleccioneNumero;
        QTest::newRow("concept") << QStringLiteral("concepto") << diario::MsgSeleccioneConcepto;
        QTest::newRow("zero amounts") << QStringLiteral("montos") << diario::MsgMontoCero;
    }
    void validarLinea()
    {
        // Every check broken from the named one on: the first one tells.
        QFETCH(QString, roto);
        QFETCH(QString, mensaje);
        prueba::espejo(c);
        auto m = abierto();
        m->Nuevo();
        teclear(*m, Campo::Cuenta, QStringLiteral("2101001"));
        teclear(*m, Campo::Tercero, QStringLiteral("J-30000001-0"));
        const QStringList orden{QStringLiteral("comprobante"), QStringLiteral("sin dia"), QStringLiteral("dia"),
                                QStringLiteral("cuenta"),      QStringLiteral("tercero"), QStringLiteral("documento"),
                                QStringLiteral("numero"),      QStringLiteral("concepto"), QStringLiteral("montos")};
        const int desde = int(orden.indexOf(roto));
        // With roto "tercero", at position 4, "documento" at 5 is broken too while "cuenta" at 3
        // stays good, so the message must be the third party's. A word missing from orden gives -1
        // and would break everything.
        auto rompe = [&](const char* k) { return orden.indexOf(QLatin1String(k)) >= desde; };
        m->fijarTexto(Campo::Debito, rompe("montos") ? QStringLiteral("0") : QStringLiteral("10"));
        if (!rompe("concepto"))
            teclear(*m, Campo::Concepto, QStringLiteral("001"));
        if (!rompe("documento"))
            teclear(*m, Campo::TipoDocumento, QStringLiteral("FC"));
        // Has to come after the document type, whose change empties the number.
        if (!rompe("numero"))
            m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("A-1"));
        // Names are emptied only after the lookups that depend on them. The code is left alone,
        // since retyping it would clear further fields and break checks that should still pass.
        if (rompe("tercero"))
            m->fijarTexto(Campo::NombreTercero, QString());
        if (rompe("cuenta"))
            m->fijarTexto(Campo::NombreCuenta, QString());
        // A day cannot be both missing and 32, so the missing one goes first: the first two rows
        // get an empty day, the "dia" row gets 32 and the later rows get 5.
        m->fijarTexto(Campo::Dia, rompe("sin dia") ? QString() : rompe("dia") ? QStringLiteral("32") : QStringLiteral("5"));
        if (rompe("comprobante"))
            m->fijarTexto(Campo::NombreComprobante, QString());
        // A snapshot of the work table, compared after the save to show that a refused line writes
        // nothing.
        const auto antes = prueba::fotoConsolidacion(c);
        const Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(prueba::fotoConsolidacion(c), antes);
        QCOMPARE(m->AccionRegistro, int(AccNuevo)); // the user corrects the line
    }

    // Both documents have the same account, third party and type, and both numbers begin with 12.
    // Only the day separates them: on the 10th, 120 of the 2nd is open and 121 of the 20th does
    // not exist yet.
    void saldosDocumento()
    {
        // The current company's open documents, into the credit.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("1"), 1, QStringLiteral("1102001"),
                           QDate(2026, 3, 2), 40000, 0, QStringLiteral("J-30000001-0"), QStringLiteral("FC"),
                           QStringLiteral("120"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("2"), 1, QStringLiteral("1102001"),
                           QDate(2026, 3, 20), 1000, 0, QStringLiteral("J-30000001-0"), QStringLiteral("FC"),
                           QStringLiteral("121"));
        prueba::espejo(c);
        auto m = abierto();
        m->Nuevo();
        teclear(*m, Campo::Cuenta, QStringLiteral("1102001"));
        teclear(*m, Campo::Tercero, QStringLiteral("J-30000001-0"));
        m->fijarTexto(Campo::Dia, QStringLiteral("10")); // the document of the 20th is later
        m->fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("12"));
        QVERIFY(m->Enter(Campo::NumeroDocumento).ok());
        QCOMPARE(m->texto(Campo::NumeroDocumento), QStringLiteral("120"));
        // The document's open debit of 40000 cents is proposed on the opposite side, as the 400.00
        // that would settle it.
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("400.00"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0.00"));
        // A picked document leaves this date unset; a valid date goes with a new document, as for
        // 999 below.
        QVERIFY(!m->FechaDocumento.isValid());
        // A number typed and not picked is a new document of the line's day.
        m->fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("999"));
        m->Enter(Campo::NumeroDocumento);
        QCOMPARE(m->FechaDocumento, QDate(2026, 3, 10));
    }
};

// The include below brings in the class's generated meta-object code. It needs the full class
// definition above it, and without it the program would not link.
LIBRANTA_DB_TEST(PruebaModeloConsolidacion)
#include "modelo_test.moc"
