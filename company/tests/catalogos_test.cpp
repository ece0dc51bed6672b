/*
 * Exercises the saving rules of the settings row, the cost centres and the value lists against a
 * real database. Each test starts from a newly prepared database, calls the rule, then checks both
 * the returned Resultado and the stored rows, often through direct SQL so that the class under
 * test does not vouch for itself. The rules are expected to return their messages without showing
 * a box and to leave the session alone; copying values into the session is a separate step.
 */
#include <QDir>
#include <QFile>

#include "company/catalogos.h"
#include "company/parametros.h"
#include "company/tests/datos_prueba.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// The settings row, cost centres and value lists.
class PruebaCatalogos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-catalogos")};

    // A settings row that guardar accepts, from which the refusal tests spoil one field at a time.
    // Its two account codes are the seeded detail accounts with no consolidation mark, and 9
    // digits lies within the permitted 7 to 12.
    static DatosParametro parametrosValidos()
    {
        DatosParametro d;
        d.CantDigCuenta = 9;
        d.NombreIDEmpresa = QStringLiteral("RIF");
        d.UtilidadEjercicio = d.UtilidadAcumulada = d.IngresoDiferenciaCambio = QStringLiteral("3101001");
        d.PerdidaEjercicio = d.PerdidaAcumulada = d.GastoDiferenciaCambio = QStringLiteral("3101002");
        d.PorcRetIVA = 75;
        d.RutaReporte = QStringLiteral("/srv/Reportes");
        d.ServidorDasmir = QStringLiteral("tiendas");
        d.UsuarioDasmir = QStringLiteral("lector");
        return d;
    }

private slots:
    // Qt Test runs init and cleanup around every test function and around every row of a
    // data-driven one, so no case sees rows left by another.
    void init() { prueba::abrirBaseDeEmpresas(c); }
    void cleanup() { prueba::cerrarBaseDeEmpresas(c); }

    void parametro_una_fila_y_digitos_una_vez()
    {
        Parametros p(c);
        // A new database has no settings row, so the first guardar has to insert and the later
        // ones have to update that same row.
        QVERIFY(!p.leer());
        DatosParametro d = parametrosValidos();
        d.PasswordDasmir = QStringLiteral("CIFRADA");
        QVERIFY(p.guardar(d));
        QCOMPARE(sesion().RutaReporteActual, QString()); // the window reflects it
        Parametros::reflejarEnSesion(sesion(), d);
        QCOMPARE(sesion().RutaReporteActual, QStringLiteral("/srv/Reportes"));
        QCOMPARE(sesion().EtiquetaIDEmpresa, QStringLiteral("RIF"));

        d.CantDigCuenta = 8;      // set once: the stored count stays
        d.PorcRetIVA = 100;
        d.PasswordDasmir.reset(); // not typed again: the stored one stays
        d.NombreIDEmpresa = QStringLiteral("C.I.");
        QVERIFY(p.guardar(d));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETRO")), 1);
        const auto l = p.leer();
        QVERIFY(l);
        QCOMPARE(l->CantDigCuenta, 9);
        QCOMPARE(l->PorcRetIVA, 100);
        // The server name was given as «tiendas» and comes back in capitals, while the report
        // folder above keeps its letters.
        QCOMPARE(l->ServidorDasmir, QStringLiteral("TIENDAS"));
        QCOMPARE(l->RutaReporte, QStringLiteral("/srv/Reportes"));
        // leer tells that a password exists but does not hand over its text, so the stored value
        // has to be checked with direct SQL.
        QVERIFY(l->HayPasswordDasmir);
        QVERIFY(!l->PasswordDasmir);
        QCOMPARE(c.valor(QStringLiteral("SELECT PasswordDasmir FROM PARAMETRO")).toString(), QStringLiteral("CIFRADA"));

        // Assigning a QString, even a null one, fills the optional and counts as a typed value.
        // That differs from reset() above, which means «leave the stored password alone».
        d.PasswordDasmir = QString(); // an empty password is stored empty
        QVERIFY(p.guardar(d));
        QVERIFY(!p.leer()->HayPasswordDasmir);
    }

    // Every row names the field to spoil, the value to put there, and the message and box expected
    // in return.
    void parametro_rechazos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        // Account 1 exists in the seeded chart but is marked as a parent, so it fails for another
        // reason than the missing 777.
        QTest::newRow("cuenta padre") << "perdida" << "1" << "Seleccione solo cuentas de detalle..." << "TxtCtaPerdida";
        QTest::newRow("cuenta inexistente") << "gasto" << "777" << "La cuenta no existe!" << "TxtCtaGasDifCambio";
        // A blank account is reported as not existing; there is no separate message for an empty
        // box.
        QTest::newRow("cuenta vacia") << "utilidad" << " " << "La cuenta no existe!" << "TxtCtaUtilidad";
        QTest::newRow("digitos") << "digitos" << "5" << "El número de dígitos de la cuenta de detalle debe estar entre 7 y 12...!"
                                 << "TxtCantDigitos";
    }
    void parametro_rechazos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        DatosParametro d = parametrosValidos();
        // The last branch takes every other name, so a new kind of row needs its own branch here
        // or its value will be converted to a digit count.
        if (campo == QLatin1String("perdida"))
            d.PerdidaEjercicio = valor;
        else if (campo == QLatin1String("gasto"))
            d.GastoDiferenciaCambio = valor;
        else if (campo == QLatin1String("utilidad"))
            d.UtilidadEjercicio = valor;
        else
            d.CantDigCuenta = valor.toInt();
        const Resultado r = Parametros(c).guardar(d);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        QVERIFY(Mensajes::registrados().isEmpty());
        // The refusal must come before any write: the table was empty at the start and has to stay
        // empty.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETRO")), 0);
        QCOMPARE(sesion().RutaReporteActual, QString());
    }

    void parametro_fallo_de_la_base_tiene_mensaje()
    {
        DatosParametro d = parametrosValidos();
        d.NombreIDEmpresa = QStringLiteral("DEMASIADO LARGO PARA LA COLUMNA");
        // The save has to fail in the database itself and not in a rule. On SQLite a trigger
        // aborts the insert; elsewhere the overlong label has to be refused by the column.
        if (prueba::motor() == Motor::SQLite) // SQLite does not enforce lengths: use a bad type instead
            c.ejecutar(QStringLiteral("CREATE TRIGGER T_PARAMETRO BEFORE INSERT ON PARAMETRO BEGIN "
                                      "SELECT RAISE(ABORT, 'rechazado'); END"));
        const Resultado r = Parametros(c).guardar(d);
        QVERIFY(!r);
        // Only the opening line is compared, so the test holds whatever error text follows it.
        QVERIFY(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!\n")));
    }

    void cuenta_de_detalle_y_carpeta()
    {
        Parametros p(c);
        // The code is trimmed before the search, which is why the padded form finds the seeded
        // account.
        QCOMPARE(p.cuenta(QStringLiteral(" 3101001 ")).estado, EstadoCuenta::Detalle);
        QCOMPARE(p.cuenta(QStringLiteral("3101001")).nombre, QStringLiteral("CUENTA 3101001"));
        QCOMPARE(p.cuenta(QStringLiteral("1")).estado, EstadoCuenta::Padre);
        // 31 is the beginning of two seeded codes but not a code itself, so the search must match
        // the whole code.
        QCOMPARE(p.cuenta(QStringLiteral("31")).estado, EstadoCuenta::NoExiste);

        const QString carpeta = prueba::carpetaTemporal() + QStringLiteral("/reportes");
        // The subfolder is made on purpose: a folder that holds just another folder still counts
        // as having no files.
        QDir().mkpath(carpeta + QStringLiteral("/sub"));
        QVERIFY(!Parametros::carpetaConArchivos(carpeta)); // a folder with no files fails
        QFile f(carpeta + QStringLiteral("/crpTablas.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Nothing was written to the file, so its presence is enough and its size does not matter.
        f.close();
        QVERIFY(Parametros::carpetaConArchivos(carpeta));
        QVERIFY(!Parametros::carpetaConArchivos(carpeta + QStringLiteral("/no")));
        QVERIFY(!Parametros::carpetaConArchivos(QStringLiteral("  ")));
    }

    void centros_de_costo()
    {
        CentrosCosto cc(c);
        // The code is stored trimmed and in capitals, so «adm » and «ADM» are one centre and the
        // next insert meets a duplicate.
        QVERIFY(cc.guardar(QStringLiteral("adm "), QStringLiteral("administración"), true));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CENTROCOSTO WHERE Codigo = 'ADM'")).toString(),
                 QStringLiteral("ADMINISTRACIÓN"));
        Resultado g = cc.guardar(QStringLiteral("ADM"), QStringLiteral("OTRO"), true);
        QVERIFY(!g);
        QCOMPARE(g.mensaje(), QStringLiteral("Registro duplicado!"));
        QCOMPARE(g.icono(), Icono::Informacion);
        QCOMPARE(g.titulo(), QStringLiteral("Información"));
        // The refused insert must not act as a rename: the first name is still there.
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CENTROCOSTO WHERE Codigo = 'ADM'")).toString(),
                 QStringLiteral("ADMINISTRACIÓN"));

        QVERIFY(cc.guardar(QStringLiteral("ADM"), QStringLiteral("ventas"), false));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CENTROCOSTO WHERE Codigo = 'ADM'")).toString(), QStringLiteral("VENTAS"));
        // A rename under a code that names no centre is no save.
        g = cc.guardar(QStringLiteral("XYZ"), QStringLiteral("NADA"), false);
        QVERIFY(!g);
        QCOMPARE(g.mensaje(), QStringLiteral("Registros no se guardaron!"));
        QVERIFY(!cc.guardar(QStringLiteral("*"), QStringLiteral("NADA"), false));

        Recordset l = c.consultar(CentrosCosto::sqlListado());
        // The listing shows ADM alone, although the table holds another row, as the count at the
        // end of this test proves.
        QCOMPARE(l.cantidad(), 1);
        // The report takes its heading from the session, so the company name must be set before
        // the statement is built.
        sesion().NombreEmpresaActual = QStringLiteral("LA MATRIZ");
        const SentenciaReporte s = CentrosCosto::reporte(sesion());
        Recordset r = c.consultar(s.sql, s.parametros);
        QCOMPARE(r.cantidad(), 1);
        // Values are checked by position, so adding, dropping or moving a report column makes this
        // test fail.
        QCOMPARE(r.columnas(), 20);
        QCOMPARE(r.valor(0).toString(), QStringLiteral("LA MATRIZ"));
        QCOMPARE(r.valor(8).toString(), QStringLiteral("CENTROS DE COSTOS"));
        QCOMPARE(r.valor(9).toString(), QStringLiteral("ADM"));
        QCOMPARE(r.valor(10).toString(), QStringLiteral("Nombre"));
        QCOMPARE(r.valor(11).toString(), QStringLiteral("VENTAS"));

        QVERIFY(!cc.eliminar(QStringLiteral("*")));
        QVERIFY(!cc.eliminar(QStringLiteral("XYZ")));
        QVERIFY(cc.eliminar(QStringLiteral("adm")));
        // ADM was the one centre added here and it is gone, so the remaining row came with the new
        // database.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO")), 1);
    }

    void tabla_de_valores()
    {
        TablaValores t(c);
        QCOMPARE(t.siguienteCodigo(QStringLiteral("TIPO")), 1);
        // Codes 1, 2 and 10 tell numeric order from text order. As text the greatest would be «2»
        // and the next code 3; as numbers it is 10 and the next is 11.
        for (const char* k : {"1", "2", "10"})
            QVERIFY(t.guardar(QStringLiteral("TIPO"), QLatin1String(k), QStringLiteral("  valor %1 ").arg(QLatin1String(k)), true));
        QVERIFY(t.guardar(QStringLiteral("destino"), QStringLiteral(" 5 "), QStringLiteral("lejos"), true));
        QCOMPARE(t.siguienteCodigo(QStringLiteral("TIPO")), 11);
        // Numbering is separate for each list: DESTINO holds just 5, so it continues at 6 whatever
        // TIPO contains.
        QCOMPARE(t.siguienteCodigo(QStringLiteral("DESTINO")), 6);
        QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM TABLA_VALORES WHERE IdTabla = 'TIPO' AND Codigo = '10'")).toString(),
                 QStringLiteral("VALOR 10"));

        QCOMPARE(t.guardar(QStringLiteral("TIPO"), QStringLiteral("2"), QStringLiteral("X"), true).mensaje(),
                 QStringLiteral("Registro duplicado!"));
        QCOMPARE(t.guardar(QStringLiteral("TIPO"), QStringLiteral("A1"), QStringLiteral("X"), true).mensaje(),
                 QStringLiteral("¡El campo debe ser tipo númerico!"));
        QCOMPARE(t.guardar(QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("X"), true).mensaje(),
                 QStringLiteral("¡El campo no debe estar vacío!"));
        // A code must be a whole number, so a decimal one is refused too.
        QVERIFY(!t.guardar(QStringLiteral("TIPO"), QStringLiteral("1.5"), QStringLiteral("X"), true));

        QVERIFY(t.guardar(QStringLiteral("TIPO"), QStringLiteral("2 "), QStringLiteral(" nueva descripción "), false));
        QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM TABLA_VALORES WHERE IdTabla = 'TIPO' AND Codigo = '2'")).toString(),
                 QStringLiteral("NUEVA DESCRIPCIÓN"));
        // Code 3 was never stored under TIPO, and a modification must not create it.
        QVERIFY(!t.guardar(QStringLiteral("TIPO"), QStringLiteral("3"), QStringLiteral("X"), false));
        QVERIFY(Mensajes::registrados().isEmpty());
        const auto guardada = t.leer(QStringLiteral("tipo "), QStringLiteral(" 2"));
        QVERIFY(guardada);
        QCOMPARE(guardada->IdTabla, QStringLiteral("TIPO"));
        QCOMPARE(guardada->Descripcion, QStringLiteral("NUEVA DESCRIPCIÓN"));

        Recordset l = c.consultar(TablaValores::sqlListado(c.dialecto()));
        QStringList orden;
        for (l.moverPrimero(); !l.eof(); l.moverSiguiente())
            orden << l.texto(QStringLiteral("IdTabla")) + QLatin1Char(':') + l.texto(QStringLiteral("Codigo"));
        // Within a list the codes follow their numeric value, with 10 after 2, and TIPO comes
        // before DESTINO. The list names alone, checked next, come in alphabetical order.
        QCOMPARE(orden, (QStringList{"TIPO:1", "TIPO:2", "TIPO:10", "DESTINO:5"}));
        QCOMPARE(t.listas(), (QStringList{"DESTINO", "TIPO"}));

        // Code 1 exists under TIPO but not under DESTINO, so a deletion must match both parts of
        // the key.
        QVERIFY(!t.eliminar(QStringLiteral("DESTINO"), QStringLiteral("1")));
        QVERIFY(t.eliminar(QStringLiteral("TIPO"), QStringLiteral("1")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TABLA_VALORES")), 3);
        // Deleting code 1 leaves a gap that is not filled again: the next code still follows the
        // greatest, 10.
        QCOMPARE(t.siguienteCodigo(QStringLiteral("TIPO")), 11);
    }
};

LIBRANTA_DB_TEST(PruebaCatalogos)
#include "catalogos_test.moc"
