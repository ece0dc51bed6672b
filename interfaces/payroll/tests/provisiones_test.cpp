// The seniority provisions run against hand-computed vouchers of the
// fixture: the month table, the head company and the branch, one set of
// lines per movement, marking by key, employees without check digit, the
// voucher numbers of the series written into, all-or-nothing, exactly once.
#include <QtTest/QtTest>

#include "datos_nomina.h"
#include "interfaces/corrida.h"
#include "interfaces/payroll/contabilizacion.h"

using namespace lib;

// Checks mesProvision alone, with no connection opened. QtTest pairs tabla_data with tabla by name
// and runs tabla once per row, so renaming one without the other breaks the link.
class PruebaMesProvision : public QObject {
    Q_OBJECT
private slots:
    // Each row streams its values in the order and with the types of the addColumn calls, and
    // QFETCH in tabla must use the same names and types. The rows cover months of 28, 29, 30 and
    // 31 days. The month word keeps its trailing space, because the year follows it directly in
    // the voucher description, as in "DICIEMBRE 2026".
    void tabla_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QString>("documento");
        QTest::newRow("enero") << 1 << 2026 << QDate(2026, 1, 31) << QStringLiteral("ENERO ") << QStringLiteral("31-01-2026");
        QTest::newRow("febrero") << 2 << 2026 << QDate(2026, 2, 28) << QStringLiteral("FEBRERO ") << QStringLiteral("28-02-2026");
        QTest::newRow("febrero bisiesto") << 2 << 2028 << QDate(2028, 2, 29) << QStringLiteral("FEBRERO ") << QStringLiteral("29-02-2028");
        // 2100 divides by 4 and by 100 but not by 400, so February has 28 days; a plain
        // every-fourth-year rule would give 29.
        QTest::newRow("febrero de 2100") << 2 << 2100 << QDate(2100, 2, 28) << QStringLiteral("FEBRERO ") << QStringLiteral("28-02-2100");
        QTest::newRow("abril") << 4 << 2026 << QDate(2026, 4, 30) << QStringLiteral("ABRIL ") << QStringLiteral("30-04-2026");
        QTest::newRow("septiembre") << 9 << 2026 << QDate(2026, 9, 30) << QStringLiteral("SEPTIEMBRE ") << QStringLiteral("30-09-2026");
        QTest::newRow("diciembre") << 12 << 2026 << QDate(2026, 12, 31) << QStringLiteral("DICIEMBRE ") << QStringLiteral("31-12-2026");
    }
    void tabla()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QDate, fecha);
        QFETCH(QString, palabra);
        QFETCH(QString, documento);
        const std::optional<MesProvision> m = mesProvision(mes, ano);
        // QVERIFY leaves the function when the optional is empty, so the dereferences below only
        // run on a value.
        QVERIFY(m);
        QCOMPARE(m->fecha, fecha);
        QCOMPARE(m->palabra, palabra);
        QCOMPARE(m->documento, documento);
    }
    // The months just outside 1 to 12 give an empty optional; they don't wrap into the
    // neighbouring year.
    void fuera_de_rango()
    {
        QVERIFY(!mesProvision(0, 2026));
        QVERIFY(!mesProvision(13, 2026));
    }
};

namespace {

// Renders one voucher of type 032 as text, "line account third-party debit credit company", so a
// whole voucher compares in one QCOMPARE. The company is printed and not filtered on, so lines
// filed under the wrong one show up as a difference. Amounts are read as whole céntimos: 25000
// becomes "250.00". A number with no voucher gives an empty list.
QStringList lineas(Conexion& c, const QString& numero)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, Tercero, ValorDebito, ValorCredito, Empresa FROM MOVIMIENTO "
                                                   "WHERE TipoComprobante = '032' AND NumeroComprobante = ? ORDER BY Linea"),
                                    {numero});
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                      Monto::centimos(r.valor(i, 3).toLongLong()).toString(), Monto::centimos(r.valor(i, 4).toLongLong()).toString(),
                      r.valor(i, 5).toString());
    return l;
}

} // namespace

// QtTest calls init and cleanup around each test function, so each starts with freshly built
// databases and voucher numbers begin again at 1.
class PruebaProvisiones : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    // The pending marks (InterContable) live in this database and the vouchers in the other one,
    // so the tests check both sides after a run.
    Conexion n{QStringLiteral("nomina")};

    // Runs the provisions for one company with J-1 as head company. The month travels only as an
    // argument of CopiarProvisiones: the dates stay on December of the year whatever mes is, which
    // keeps them valid even for month 13. Each call builds a new ContabilizacionNomina, so what a
    // rerun knows of an earlier run comes from the databases.
    SalidaCorrida provisiones(const char* empresa, int mes = 12, int ano = 2026)
    {
        ParametrosNomina p;
        p.empresa = QLatin1String(empresa);
        p.matriz = QStringLiteral("J-1");
        p.usuario = QStringLiteral("ADMIN");
        p.equipo = QStringLiteral("EQUIPO1");
        p.formulario = QStringLiteral("frmInterfazContableProvisiones");
        p.desde = QDate(ano, 12, 1);
        p.hasta = QDate(ano, 12, 31);
        return ContabilizacionNomina(c, n, p).CopiarProvisiones(mes, ano);
    }
    qlonglong contar(Conexion& x, const QString& sql) { return prueba::contar(x, sql); }

private slots:
    void init() { prueba::abrirBasesDeNomina(c, n); }
    void cleanup()
    {
        // The hook outlives the test object's run of one function, so it is emptied here;
        // otherwise the failure set by falla_revierte_todo would also strike later tests.
        CorridaInterfaz::inyectorFallas() = {};
        n.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    // The head company: both payroll companies that post into J-1, four
    // lines per movement in employee-code order; the employee without
    // check digit gets the engine's code. Then the branch, with its own
    // expense accounts, under the head company and numbered after it.
    void matriz_y_sucursal()
    {
        const SalidaCorrida s = provisiones("J-1");
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso (Interfaz de Provisiones) finalizado con exito...!"));
        QCOMPARE(lineas(c, QStringLiteral("1")),
                 QStringList({QStringLiteral("1 510560001 V-01234567-8 250.00 0.00 J-1"), QStringLiteral("2 261005 V-01234567-8 0.00 250.00 J-1"),
                              QStringLiteral("3 510560003 V-01234567-8 12.50 0.00 J-1"), QStringLiteral("4 261010 V-01234567-8 0.00 12.50 J-1"),
                              QStringLiteral("5 510560001 V-07654321 200.00 0.00 J-1"), QStringLiteral("6 261005 V-07654321 0.00 200.00 J-1"),
                              QStringLiteral("7 510560003 V-07654321 0.00 0.00 J-1"), QStringLiteral("8 261010 V-07654321 0.00 0.00 J-1"),
                              QStringLiteral("9 510560001 V-11222333 150.00 0.00 J-1"), QStringLiteral("10 261005 V-11222333 0.00 150.00 J-1"),
                              QStringLiteral("11 510560003 V-11222333 7.25 0.00 J-1"), QStringLiteral("12 261010 V-11222333 0.00 7.25 J-1")}));
        // DISTINCT must collapse the twelve lines to one row, which proves that they share date,
        // document, type and description.
        const Recordset r = c.consultar(QStringLiteral("SELECT DISTINCT Fecha, Documento, TipoDocumento, Descripcion FROM MOVIMIENTO"));
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.valor(0, 0).toDate(), QDate(2026, 12, 31));
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("31-12-2026"));
        QCOMPARE(r.valor(0, 2).toString(), QStringLiteral("NM"));
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral("ABONO CUENTA ANTIGUEDAD DICIEMBRE 2026"));
        // Three marks, one per movement posted; the branch's movement is still pending for the
        // next run.
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM MOVPRESTACION WHERE InterContable = 1")), 3);

        QCOMPARE(provisiones("S-1").estado, SalidaCorrida::Contabilizado);
        // The voucher is number 2 because the branch draws on J-1's series. Only the expense
        // accounts change, from 510 to 520; the 261 accounts are the same as above.
        QCOMPARE(lineas(c, QStringLiteral("2")),
                 QStringList({QStringLiteral("1 520560001 E-80111222-1 180.00 0.00 J-1"), QStringLiteral("2 261005 E-80111222-1 0.00 180.00 J-1"),
                              QStringLiteral("3 520560003 E-80111222-1 9.00 0.00 J-1"), QStringLiteral("4 261010 E-80111222-1 0.00 9.00 J-1")}));
        // A rerun of either finds nothing.
        QCOMPARE(provisiones("J-1").resultado.mensaje(), QStringLiteral("No existen registros para subir la Interfaz de provisiones ...!"));
        QCOMPARE(provisiones("S-1").estado, SalidaCorrida::NadaPendiente);
        // 12 lines of J-1 plus 4 of the branch; the two reruns added none.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 16);
    }

    // Two equal movements of one employee (two benefit records) are each
    // posted; a movement of another origin stays pending.
    void por_clave()
    {
        // The benefit record is told apart by its desde date. The movement added to it repeats the
        // amounts 180.00 and 9.00 of the fixture's own, so only the key distinguishes the two.
        n.ejecutar(QStringLiteral("INSERT INTO PRESTACION (CodigoEmpresa, Cedula, desde) VALUES (3, '80111222', ?)"), {QDate(2024, 1, 1)});
        n.ejecutar(QStringLiteral("INSERT INTO MOVPRESTACION (Ano, Mes, CodigoEmpresa, Cedula, desde, Abonocuenta, interes) "
                                  "VALUES (2026, 12, 3, '80111222', ?, 180.00, 9.00)"),
                   {QDate(2024, 1, 1)});
        // The insert above leaves generadapor to the column's default, which the run accepts; 'MA'
        // is the origin it must pass over.
        n.ejecutar(QStringLiteral("INSERT INTO MOVPRESTACION (Ano, Mes, CodigoEmpresa, Cedula, desde, Abonocuenta, interes, generadapor) "
                                  "VALUES (2026, 12, 3, '80111222', ?, 99.00, 1.00, 'MA')"),
                   {QDate(2019, 3, 1)});
        QCOMPARE(provisiones("S-1").estado, SalidaCorrida::Contabilizado);
        // Two movements of four lines each; merging the equal ones would leave 4.
        QCOMPARE(lineas(c, QStringLiteral("1")).size(), 8);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM MOVPRESTACION WHERE InterContable = 1")), 2);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM MOVPRESTACION WHERE InterContable = 0 AND generadapor = 'MA'")), 1);
        // A month outside the calendar ends as nothing pending, not as a failure.
        QCOMPARE(provisiones("S-1", 13).estado, SalidaCorrida::NadaPendiente);
    }

    // A failure rolls back the lines, the marks and the employees created.
    void falla_revierte_todo()
    {
        // Index 9 falls among the third employee's lines (9 to 12), so the failure comes when the
        // voucher is well under way.
        CorridaInterfaz::inyectorFallas() = [](PuntoFalla p, qint64 i) {
            if (p == PuntoFalla::Linea && i == 9)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla de prueba"));
        };
        const SalidaCorrida s = provisiones("J-1");
        QCOMPARE(s.estado, SalidaCorrida::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        // J-1's employees here all have V- codes, so the pattern counts the third parties the run
        // would create and leaves out the fixture's fixed 0000486.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo LIKE 'V-%'")), 0);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM MOVPRESTACION WHERE InterContable = 1")), 0);
    }
};

// The month table needs no database and is registered with the plain macro, the provisions with
// the database one.
LIBRANTA_TEST(PruebaMesProvision)
LIBRANTA_DB_TEST(PruebaProvisiones)
#include "provisiones_test.moc"
