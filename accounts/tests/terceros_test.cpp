/*
 * Checks the rules for saving, reading and deleting third parties and regimes against a real
 * database, looking both at the Resultado that comes back and at the rows left in the tables. Each
 * test starts from the base that init opens. Table-driven tests pair a _data function, which lists
 * inputs with the expected message, focus field or stored values, with a function of the same name
 * that runs once per row. Several tests also write by plain SQL, to show that the database's own
 * constraints hold when the classes' checks are skipped.
 */
#include <QSemaphore>
#include <thread>

#include "accounts/regimenes.h"
#include "accounts/terceros.h"
#include "accounts/tests/datos_prueba.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// Third parties and regimes: the code and text rules, the tax-authority
// flag, writes that find no row, duplicates and refused deletes.
class PruebaTerceros : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-terceros")};

    // The column name is put into the SQL text because a placeholder can bind a value but not an
    // identifier; the code itself is bound. The callers here pass fixed column names.
    QString guardado(const QString& columna, const QString& codigo)
    {
        return c.valor(QStringLiteral("SELECT %1 FROM TERCERO WHERE Codigo = ?").arg(columna), {codigo}).toString();
    }

private slots:
    // Qt Test calls init and cleanup around each test function and around each row of a
    // table-driven one, so a row does not depend on what an earlier row saved. The same connection
    // is closed in cleanup and opened again here.
    void init() { prueba::abrirBaseDeTerceros(c); }
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    void esquema_y_filas_iniciales()
    {
        // Regime 1 has to exist from the start because the initial '*' third party refers to it,
        // and the database refuses a regime that is not in the table.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGIMEN WHERE Codigo = '1'")), 1);
        QCOMPARE(guardado(QStringLiteral("TipoRegimen"), QStringLiteral("*")), QStringLiteral("1"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONCEPTORET WHERE Codigo = '*' AND BasePJ = 0 "
                                          "AND CuentaRetencionPJ IS NULL")),
                 1);
        // An insert that leaves out the bank columns and the creation time.
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) "
                                  "VALUES ('V-1', 'TRABAJADOR', 'X', 1, '1')"));
        Recordset r = c.consultar(QStringLiteral("SELECT * FROM TERCERO WHERE Codigo = 'V-1'"));
        QCOMPARE(r.entero(QStringLiteral("TransferenciaElectronica")), 0);
        QCOMPARE(r.entero(QStringLiteral("TipoCuentaBanco")), 0);
        QCOMPARE(r.texto(QStringLiteral("CuentaBanco")), QString());
        QVERIFY(!r.esNulo(QStringLiteral("FRegistroCreacion")));
        // The column order the company transfer relies on.
        const QStringList esperadas = {"Codigo", "Nombre", "Direccion", "TipoPersona", "TipoRegimen", "Telefono1",
                                       "Telefono2", "SujetoAReteFuente", "SujetoAReteIVA", "Tributario",
                                       "FRegistroCreacion", "TransferenciaElectronica", "CuentaBanco", "CodigoBanco",
                                       "Email", "Contacto", "TipoCuentaBanco"};
        // The count is compared first: a failed QCOMPARE leaves the function, so the loop below
        // cannot index past the end of the expected list. Names are compared without regard to
        // case, but their positions must match.
        QCOMPARE(r.columnas(), int(esperadas.size()));
        for (int i = 0; i < r.columnas(); ++i)
            QCOMPARE(r.columna(i).nombre.toLower(), esperadas[i].toLower());
        // A regime that does not exist is refused by the database.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, "
                                                                   "TipoPersona, TipoRegimen) VALUES ('V-2', 'X', 'X', 0, '9')")));
    }

    // The code and text rules, on insert and on update. Before each row the
    // table holds J-0000001 and the short code V123 (made by another path).
    void reglas_de_codigo_y_texto_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("mensaje");  // "" = saved
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("clave");    // the stored code
        QTest::addColumn<QString>("nombreGuardado");
        const QString corto = tercero::MsgCodigoCorto;
        // Seven characters is the shortest new code accepted. Blanks at the ends are removed
        // before counting, so the ten characters of "  J12345  " count as six and are refused with
        // the focus on the code field.
        QTest::newRow("nuevo de siete") << true << "J123456" << "uno" << "" << "" << "J123456" << "UNO";
        QTest::newRow("nuevo de seis") << true << "J12345" << "uno" << corto << "txtCodigo" << "" << "";
        QTest::newRow("seis con blancos") << true << "  J12345  " << "uno" << corto << "txtCodigo" << "" << "";
        // Code and name are trimmed and put in upper case, but blanks inside the name stay: "
        // comercial  dos " is stored with its double space.
        QTest::newRow("codigo normalizado") << true << "j-1234567   " << "  comercial  dos " << "" << ""
                                            << "J-1234567" << "COMERCIAL  DOS";
        // The code is normalized before the duplicate is looked for, so the lower-case form meets
        // the stored J-0000001. The refused insert must leave the first name, PRIMERO, as it was.
        QTest::newRow("nuevo duplicado") << true << "j-0000001" << "otro" << "Registro duplicado!" << "" << "J-0000001"
                                         << "PRIMERO";
        QTest::newRow("nombre vacio") << true << "J-7777777" << "   " << "¡El campo no debe estar vacío!" << "txtNombre"
                                      << "" << "";
        QTest::newRow("modificar") << false << "j-0000001 " << " segundo nombre " << "" << "" << "J-0000001"
                                   << "SEGUNDO NOMBRE";
        // The minimum length applies to new codes only. V123 has four characters, yet its row can
        // still be changed.
        QTest::newRow("modificar codigo corto") << false << "V123" << "trabajador" << "" << "" << "V123" << "TRABAJADOR";
        QTest::newRow("modificar sin fila") << false << "J-9999999" << "nadie" << "Registros no se guardaron!" << ""
                                            << "" << "";
        // The '*' row exists, but changing it gives the same message as an update that finds no
        // row, and its name stays NINGUNO.
        QTest::newRow("modificar ninguno") << false << "*" << "alguien" << "Registros no se guardaron!" << "" << "*"
                                           << "NINGUNO";
    }
    void reglas_de_codigo_y_texto()
    {
        QFETCH(bool, nuevo);
        QFETCH(QString, codigo);
        QFETCH(QString, nombre);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        QFETCH(QString, clave);
        QFETCH(QString, nombreGuardado);
        Terceros t(c);
        QVERIFY(t.guardar(prueba::tercero(QStringLiteral("J-0000001"), QStringLiteral("primero")), true));
        // Plain SQL is needed for this row, since guardar would refuse a new code of four
        // characters.
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) "
                                  "VALUES ('V123', 'X', 'X', 1, '1')"));
        // Counted after both preparatory inserts, so that any difference at the end comes from the
        // save under test.
        const qlonglong antes = contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO"));

        DatosTercero d = prueba::tercero(codigo, nombre);
        d.Direccion = QStringLiteral("  av. bolívar ");
        d.Telefono1 = QStringLiteral(" 0212-5550000 ");
        d.Telefono2 = QStringLiteral("ext. 12 ");
        const Resultado r = t.guardar(d, nuevo);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.ok(), mensaje.isEmpty());
        QCOMPARE(r.foco(), foco);
        // An empty clave means there is no stored row to look at. Refused saves can still carry
        // one, as the duplicate does, to show that the existing name was not touched.
        if (!clave.isEmpty())
            QCOMPARE(guardado(QStringLiteral("Nombre"), clave), nombreGuardado);
        if (r.ok()) {
            QCOMPARE(guardado(QStringLiteral("Direccion"), clave), QStringLiteral("AV. BOLÍVAR"));
            QCOMPARE(guardado(QStringLiteral("Telefono1"), clave), QStringLiteral("0212-5550000"));
            QCOMPARE(guardado(QStringLiteral("Telefono2"), clave), QStringLiteral("EXT. 12"));
        }
        // Only a successful insert adds a row; updates and refusals leave the count alone. The
        // parentheses matter, because without them the sum would become part of the condition.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO")), antes + (r.ok() && nuevo ? 1 : 0));
    }

    // The bank data of a beneficiary: with the transfer flag the account is
    // exactly 20 digits, the e-mail holds an "@", bank and type are
    // required; with the flag clear nothing of it is stored. A save of the
    // third parties' own window (no bank fields) keeps what is stored.
    void datos_bancarios_data()
    {
        QTest::addColumn<bool>("permite");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        const QString veinte = QStringLiteral("01050000000000000001");
        const QString largo = tercero::MsgLargoCuenta;
        const QString vacio = QStringLiteral("¡El campo no debe estar vacío!");
        // The account is trimmed before its length is checked: twenty digits with a blank on each
        // side are accepted and stored as twenty.
        QTest::newRow("completos") << true << " " + veinte + " " << "BAMRVECA" << 2 << " pagos@x.com " << "" << "";
        QTest::newRow("arroba sola") << true << veinte << "CETLVECA" << 1 << "@" << "" << "";
        QTest::newRow("diecinueve digitos") << true << veinte.left(19) << "BAMRVECA" << 1 << "a@b" << largo << "txtCuenta";
        // Length alone is not enough. This value and the next have twenty characters but only
        // nineteen digits, and both get the length message.
        QTest::newRow("veinte con una letra") << true << veinte.left(19) + "A" << "BAMRVECA" << 1 << "a@b" << largo
                                              << "txtCuenta";
        QTest::newRow("veinte con un guion") << true << "0105-000000000000001" << "BAMRVECA" << 1 << "a@b" << largo
                                             << "txtCuenta";
        QTest::newRow("sin arroba") << true << veinte << "BAMRVECA" << 1 << "pagos.x.com" << tercero::MsgEmail << "txtEmail";
        QTest::newRow("sin cuenta") << true << "" << "BAMRVECA" << 1 << "a@b" << vacio << "txtCuenta";
        QTest::newRow("sin banco") << true << veinte << "" << 1 << "a@b" << vacio << "cmbBancos";
        // Type 0 stands for no choice while the flag is set; it is also the value stored when the
        // flag is clear.
        QTest::newRow("sin tipo") << true << veinte << "BAMRVECA" << 0 << "a@b" << vacio << "cmbTipoCuenta";
        // With the flag clear the bank fields are not validated either: an account of three digits
        // and an e-mail without "@" give no message, and the values are dropped.
        QTest::newRow("sin permiso nada se guarda") << false << "123" << "BAMRVECA" << 2 << "no es correo" << "" << "";
    }
    void datos_bancarios()
    {
        QFETCH(bool, permite);
        QFETCH(QString, cuenta);
        QFETCH(QString, banco);
        QFETCH(int, tipo);
        QFETCH(QString, email);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        Terceros t(c);
        DatosTercero d = prueba::tercero(QStringLiteral("J-30000001-1"), QStringLiteral("proveedor"));
        d.TransferenciaElectronica = permite;
        d.CuentaBanco = cuenta;
        d.CodigoBanco = banco;
        d.TipoCuentaBanco = tipo;
        d.Email = email;
        d.Contacto = QStringLiteral("  ana  ");
        const Resultado r = t.guardar(d, true);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        // A refused insert must leave no row behind. The test ends here for those cases because
        // the rest reads the row back.
        if (!r) {
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = 'J-30000001-1'")), 0);
            return;
        }
        // The result of leer is dereferenced without a check, which relies on the insert above
        // having succeeded.
        const auto leido = [&] { return *t.leer(QStringLiteral("J-30000001-1")); };
        DatosTercero g = leido();
        // If the flag came back unset, value_or supplies the opposite of what is expected, so a
        // missing value fails the comparison instead of passing by chance.
        QCOMPARE(g.TransferenciaElectronica.value_or(!permite), permite);
        QCOMPARE(*g.CuentaBanco, permite ? cuenta.trimmed() : QString());
        QCOMPARE(*g.CodigoBanco, permite ? banco : QString());
        QCOMPARE(*g.TipoCuentaBanco, permite ? tipo : 0);
        QCOMPARE(*g.Email, permite ? email.trimmed() : QString());
        // The contact is trimmed but keeps its lower case, unlike the name and the address.
        QCOMPARE(*g.Contacto, permite ? QStringLiteral("ana") : QString());
        // The third parties' window changes the name only.
        QVERIFY(t.guardar(prueba::tercero(QStringLiteral("J-30000001-1"), QStringLiteral("otro nombre")), false));
        const DatosTercero h = leido();
        QCOMPARE(h.Nombre, QStringLiteral("OTRO NOMBRE"));
        // g was read before the second save, so these comparisons cover both cases: a stored
        // account survives, and one left empty stays empty.
        QCOMPARE(*h.CuentaBanco, *g.CuentaBanco);
        QCOMPARE(*h.TipoCuentaBanco, *g.TipoCuentaBanco);
        QCOMPARE(*h.Email, *g.Email);
    }

    void un_solo_tributario()
    {
        Terceros t(c);
        DatosTercero seniat = prueba::tercero(QStringLiteral("G-20000303-0"), QStringLiteral("SENIAT"));
        seniat.Tributario = true;
        QVERIFY(t.guardar(seniat, true));
        QVERIFY(t.guardar(seniat, false)); // its own flag does not count against it

        DatosTercero otro = prueba::tercero(QStringLiteral("G-20000001-1"), QStringLiteral("OTRO"));
        otro.Tributario = true;
        Resultado r = t.guardar(otro, true);
        QCOMPARE(r.mensaje(), tercero::MsgTributario);
        QCOMPARE(r.foco(), QStringLiteral("chkTributario"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = 'G-20000001-1'")), 0);
        // Saved without the flag first, so that a row exists and the next attempt goes through the
        // update path.
        otro.Tributario = false;
        QVERIFY(t.guardar(otro, true));
        otro.Tributario = true; // an update is held to the rule too
        QCOMPARE(t.guardar(otro, false).mensaje(), tercero::MsgTributario);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Tributario = 1")), 1);

        // Another path that skips the check meets the database's index.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.ejecutar(QStringLiteral("UPDATE TERCERO SET Tributario = 1 WHERE Codigo = ?"),
                                                     {QStringLiteral("G-20000001-1")}));
    }

    // Two workstations: the second one checks while the first one's insert
    // is not committed yet, so both pass the query; the index lets one
    // through and the other gets the rule's message.
    void tributario_con_dos_conexiones()
    {
        // escrito tells the main thread that the first insert is written but not committed; fin
        // tells it that the other connection has committed and closed. Both are captured by
        // reference, so the thread must end before they go out of scope.
        QSemaphore escrito, fin;
        std::thread otra([&] {
            Conexion c2(QStringLiteral("prueba-terceros-2"));
            c2.abrir(prueba::ultimosParametros());
            {
                Transaccion tr(c2);
                DatosTercero d = prueba::tercero(QStringLiteral("G-1111111"), QStringLiteral("PRIMERO"));
                d.Tributario = true;
                Terceros(c2).guardar(d, true);
                escrito.release();
                // The pause keeps the transaction open while the main thread runs its check and
                // starts its own insert. Committing at once would let the ordinary query find the
                // first row, and the index would not be put to the test.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                tr.confirmar();
            }
            c2.cerrar();
            fin.release();
        });
        escrito.acquire();
        QVERIFY(Terceros(c).validarTributario(QStringLiteral("G-2222222"), true)); // not committed: invisible
        DatosTercero d = prueba::tercero(QStringLiteral("G-2222222"), QStringLiteral("SEGUNDO"));
        d.Tributario = true;
        // The check inside guardar cannot see the other row, so the refusal has to come from the
        // index. It must come back as a Resultado with the rule's message, not as an ErrorBD
        // exception.
        const Resultado r = Terceros(c).guardar(d, true);
        // The other thread is finished before anything is compared, so the counts below see its
        // committed row.
        fin.acquire();
        otra.join();
        QCOMPARE(r.mensaje(), tercero::MsgTributario);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Tributario = 1")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = 'G-1111111'")), 1);
    }

    void eliminar_y_referencias()
    {
        Terceros t(c);
        Regimenes g(c);
        DatosTercero d = prueba::tercero(QStringLiteral("J-5555555"));
        d.TipoRegimen = QStringLiteral("2");
        QVERIFY(t.guardar(d, true));
        // The order of the deletes matters: regime 2 is refused while J-5555555 uses it and
        // accepted further down, once that third party is gone.
        QVERIFY(!g.eliminar(QStringLiteral("2"))); // named by a third party
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGIMEN WHERE Codigo = '2'")), 1);
        // The '*' row cannot be deleted, and deleting a code that has no row counts as a failure,
        // not as a silent success.
        QVERIFY(!t.eliminar(QStringLiteral("*")));
        QVERIFY(!t.eliminar(QStringLiteral("J-0000000")));
        // The key is normalized for deletes too: lower case and a trailing blank still find
        // J-5555555.
        QVERIFY(t.eliminar(QStringLiteral("j-5555555 ")));
        QVERIFY(g.eliminar(QStringLiteral("2")));
        // A ledger table of a later subsystem that names third parties.
        c.ejecutar(QStringLiteral("CREATE TABLE LINEA_PRUEBA (Tercero VARCHAR(15) NOT NULL REFERENCES TERCERO (Codigo))"));
        QVERIFY(t.guardar(prueba::tercero(QStringLiteral("J-6666666")), true));
        c.ejecutar(QStringLiteral("INSERT INTO LINEA_PRUEBA (Tercero) VALUES ('J-6666666')"));
        // eliminar reports the refusal through its result. The plain DELETE below shows the same
        // refusal at the database, where it is an ErrorBD of type Integridad.
        QVERIFY(!t.eliminar(QStringLiteral("J-6666666")));
        try {
            c.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'J-6666666'"));
            QFAIL("the delete should be refused");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.tipo(), TipoErrorBD::Integridad);
        }
    }

    void entrega_y_lectura()
    {
        Terceros t(c);
        DatosTercero d = prueba::tercero(QStringLiteral("v-12345678"), QStringLiteral(" pedro pérez "));
        d.TipoPersona = tercero::Natural;
        d.TipoRegimen = QStringLiteral("2");
        d.Telefono1 = QStringLiteral("0414-1234567");
        d.SujetoAReteIVA = true;
        QVERIFY(t.guardar(d, true));
        const auto l = t.leer(QStringLiteral("V-12345678"));
        QVERIFY(l);
        // entrega turns the record into the form handed to a caller: the regime text "2" becomes
        // the number 2 and the withholding flags become 1 or 0. The optional is checked first
        // because it is dereferenced here.
        const TerceroCreado e = Terceros::entrega(*l);
        QCOMPARE(e.Codigo, QStringLiteral("V-12345678"));
        QCOMPARE(e.Nombre, QStringLiteral("PEDRO PÉREZ"));
        QCOMPARE(e.Telefono1, QStringLiteral("0414-1234567"));
        QCOMPARE(e.TipoPersona, 1);
        QCOMPARE(e.TipoRegimen, 2);
        QCOMPARE(e.SujetoAReteIVA, 1);
        QCOMPARE(e.SujetoAReteFuente, 0);
        // A default-built value means that nothing was created, so a caller can tell it from a
        // delivered third party.
        QVERIFY(!TerceroCreado().creado());
    }

    void regimenes_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("nombreGuardado");
        const QString fuera = regimen::MsgCodigo;
        // Regime codes run from 0 to 255, both ends included; 256, letters and a minus sign get
        // the code message.
        QTest::newRow("cero") << true << "0" << "exento" << "" << "0" << "EXENTO";
        // Regime names are put in upper case but not trimmed, so " otro " keeps both blanks,
        // unlike a third party's name.
        QTest::newRow("255") << true << "255" << " otro " << "" << "255" << " OTRO ";
        // Codes are stored as plain numbers without leading zeros: "007" becomes "7". For the same
        // reason "01" below is a duplicate of regime 1.
        QTest::newRow("ceros a la izquierda") << true << "007" << "siete" << "" << "7" << "SIETE";
        QTest::newRow("256") << true << "256" << "x" << fuera << "" << "";
        QTest::newRow("letras") << true << "A1" << "x" << fuera << "" << "";
        QTest::newRow("negativo") << true << "-1" << "x" << fuera << "" << "";
        QTest::newRow("duplicado") << true << "01" << "x" << "Registro duplicado!" << "1" << "ORDINARIO";
        QTest::newRow("modificar") << false << "1" << "general" << "" << "1" << "GENERAL";
        QTest::newRow("modificar sin fila") << false << "99" << "x" << "Registros no se guardaron!" << "" << "";
    }
    void regimenes()
    {
        QFETCH(bool, nuevo);
        QFETCH(QString, codigo);
        QFETCH(QString, nombre);
        QFETCH(QString, mensaje);
        QFETCH(QString, clave);
        QFETCH(QString, nombreGuardado);
        const Resultado r = Regimenes(c).guardar(codigo, nombre, nuevo);
        QCOMPARE(r.mensaje(), mensaje);
        if (!clave.isEmpty())
            QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM REGIMEN WHERE Codigo = ?"), {clave}).toString(),
                     nombreGuardado);
        // The base starts with two regimes, so the total is three after a successful insert and
        // two in the other cases.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGIMEN")), 2 + (r.ok() && nuevo ? 1 : 0));
        // Blanks around the digits are accepted, while a number out of range gives an empty
        // optional and not a clipped value.
        QCOMPARE(Regimenes::comoNumero(QStringLiteral(" 12 ")), std::optional<int>(12));
        QCOMPARE(Regimenes::comoNumero(QStringLiteral("1000")), std::optional<int>());
    }
};

// The include after this line brings in the code moc generates for the class, needed because a
// Q_OBJECT class is declared in a source file and not in a header.
LIBRANTA_DB_TEST(PruebaTerceros)
#include "terceros_test.moc"
