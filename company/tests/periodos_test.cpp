/*
 * Tests that open a new accounting year, fill it in for companies created later, and load and save
 * month locks, all through one shared database connection. Qt Test runs init and cleanup around
 * each test function, so rows set up in one test are not meant to reach the next. Companies are
 * created through the real save with a fixed day, which decides the year their rows start in. Each
 * test then bends those rows with plain SQL, calls the code under test, and checks both the
 * returned counts and the tables.
 */
#include "company/anosiguiente.h"
#include "company/bloqueos.h"
#include "company/empresas.h"
#include "company/tests/datos_prueba.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// Opening a new year and the month locks.
class PruebaPeriodos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-periodos")};

    // The fixed day of 1 March makes the save create the month lock and voucher counter rows for
    // the wanted year, whatever the real date is. A failed QVERIFY here leaves only this helper:
    // the test is marked as failed but its body goes on.
    void crear(const DatosEmpresa& d, int ano)
    {
        Empresas e(c);
        e.fijarHoy(QDate(ano, 3, 1));
        QVERIFY(e.guardar(d, true));
    }
    // Counts month lock rows of a year over all companies, so a test must know how many companies
    // it has created.
    qlonglong periodos(int ano) { return contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = ?"), {ano}); }
    qlonglong correlativos(int ano)
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Ano = ?"), {ano});
    }

private slots:
    void init() { prueba::abrirBaseDeEmpresas(c); }
    void cleanup() { prueba::cerrarBaseDeEmpresas(c); }

    // The year-end closing's use: copy year Y into Y + 1 inside its own
    // transaction; nothing for types or companies without a row in Y.
    void abrir_ano_siguiente_en_la_transaccion_del_llamador()
    {
        // Each company starts with three voucher counters, so two companies give six rows for
        // 2025.
        crear(prueba::matriz(QStringLiteral("J-1")), 2025);
        crear(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), 2025);
        // The continuous number and the monthly numbers get different non-zero values, so the copy
        // can be seen to carry the first (57) and reset the others (9 and 30).
        c.ejecutar(QStringLiteral("UPDATE CORRCOMPROBANTE SET Continuo = 1, NumeroContinuo = 57, Marzo = 9, Diciembre = 30 "
                                  "WHERE CodigoComprobante = '002' AND Empresa = 'J-1'"));
        // January and February are locked in 2025 to prove that locks are not copied: the new year
        // has to start open.
        c.ejecutar(QStringLiteral("UPDATE PERIODO SET Enero = 1, Febrero = 1"));
        // Removing one of the six counters leaves five to copy. The expected 5 shows that the copy
        // follows the rows of 2025 and does not recreate a type that a company lacks there.
        c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE CodigoComprobante = '099' AND Empresa = 'S-1'"));
        // Each month gets its own last digit, so a value copied to the wrong month would show:
        // month 7 gives 36.1257 and 1.07. The modulo keeps it to one digit, so month 10 gives
        // 36.1250. The values are bound as text to keep their decimals exact.
        for (int m = 1; m <= 12; ++m) {
            c.ejecutar(QStringLiteral("INSERT INTO TRM (Ano, Mes, Valor) VALUES (2025, ?, ?)"), {m, QStringLiteral("36.125%1").arg(m % 10)});
            c.ejecutar(QStringLiteral("INSERT INTO IPC (Ano, Mes, Porcentaje) VALUES (2025, ?, ?)"), {m, QStringLiteral("1.0%1").arg(m % 10)});
        }
        // January 2026 is already filled with another value. The copy must leave it alone, which
        // is why 11 rates and not 12 are expected below.
        c.ejecutar(QStringLiteral("INSERT INTO TRM (Ano, Mes, Valor) VALUES (2026, 1, 99)"));
        // A company created later, without rows in 2025, gets nothing here.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-9', 'X', 1, 'J-9', 12)"));

        c.iniciarTransaccion();
        // The counts report what was inserted inside the transaction, so they read 5 even though
        // the rows are rolled back on the next line.
        const ConteoAnoNuevo n = AbrirAnoSiguiente(c, 2025, 2026);
        c.revertir();
        QCOMPARE(n.correlativos, 5);
        QCOMPARE(periodos(2026), 0); // the caller rolled back: nothing stays

        c.iniciarTransaccion();
        const ConteoAnoNuevo m = AbrirAnoSiguiente(c, 2025, 2026);
        c.confirmar();
        QCOMPARE(m.correlativos, 5);
        // Two lock rows, J-1 and S-1. J-9 has no 2025 row to copy from.
        QCOMPARE(m.periodos, 2);
        QCOMPARE(m.tasas, 11);
        QCOMPARE(m.indices, 12);
        Recordset r = c.consultar(QStringLiteral("SELECT * FROM CORRCOMPROBANTE WHERE Ano = 2026 AND CodigoComprobante = '002' "
                                                 "AND Empresa = 'J-1'"));
        QCOMPARE(r.entero(QStringLiteral("Continuo")), 1);
        QCOMPARE(r.entero(QStringLiteral("NumeroContinuo")), 57);
        QCOMPARE(r.entero(QStringLiteral("Marzo")) + r.entero(QStringLiteral("Diciembre")), 0);
        // A null month would make the sum null and drop the row from the count, so this also
        // proves that the new flags are written as 0.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2026 AND Enero + Febrero = 0")), 2);
        QCOMPARE(Decimal::desdeVariant(c.valor(QStringLiteral("SELECT Valor FROM TRM WHERE Ano = 2026 AND Mes = 1")))->toString(),
                 QStringLiteral("99"));
        // All four decimals must survive the copy; a rounding to two would give 36.13.
        QCOMPARE(Decimal::desdeVariant(c.valor(QStringLiteral("SELECT Valor FROM TRM WHERE Ano = 2026 AND Mes = 7")))->toString(),
                 QStringLiteral("36.1257"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Empresa = 'J-9'")), 0);
        QVERIFY(ExisteAnoPeriodo(c, 2026));

        // The previous run was committed, so every target row exists and a repeat inserts nothing
        // instead of failing or duplicating.
        c.iniciarTransaccion();
        QCOMPARE(AbrirAnoSiguiente(c, 2025, 2026).total(), 0);
        c.confirmar();
    }

    void generar_periodo_completa_las_empresas_nuevas()
    {
        crear(prueba::matriz(QStringLiteral("J-1")), 2025);
        // Only J-1 exists at this point, so the update without a company filter touches just its
        // counter.
        c.ejecutar(QStringLiteral("UPDATE CORRCOMPROBANTE SET Continuo = 1, NumeroContinuo = 12 WHERE CodigoComprobante = '001'"));
        // Created in 2026, after the 2025 rows: it has rows for 2026 only.
        crear(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), 2026);
        c.ejecutar(QStringLiteral("INSERT INTO IPC (Ano, Mes, Porcentaje) VALUES (2025, 12, 2.5)"));

        GeneracionPeriodo g(c);
        QStringList pasos;
        ConteoAnoNuevo n;
        // The callback collects the progress messages. The two sources of rows come together here:
        // J-1 is copied from 2025, while S-1 already has its 2026 rows and must not get them
        // twice.
        QVERIFY(g.generar(2026, [&](int, const QString& m) { pasos << m; }, &n));
        QCOMPARE(pasos.size(), 4);
        QCOMPARE(pasos.first(), QStringLiteral("Generando correlativos de comprobantes..."));
        QCOMPARE(n.periodos, 1);     // J-1 copied; S-1 already had its row
        QCOMPARE(n.correlativos, 3);
        // Just the December index was entered for 2025, so one row is copied.
        QCOMPARE(n.indices, 1);
        // The helper returns the first value of the query, so here it reads the number itself and
        // not a count. 12 shows that J-1's counter came from its 2025 row and was not created
        // anew.
        QCOMPARE(contar(c, QStringLiteral("SELECT NumeroContinuo FROM CORRCOMPROBANTE WHERE Ano = 2026 AND Empresa = 'J-1' "
                                          "AND CodigoComprobante = '001'")),
                 12);

        // 2027: the copy finds rows, and the completion still runs for a
        // company that lacks them (created with no 2026 rows).
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-2', 'B', 1, 'J-2', 12)"));
        ConteoAnoNuevo m;
        // An empty progress callback is accepted.
        QVERIFY(g.generar(2027, {}, &m));
        // J-1 and S-1 are copied from 2026 and J-2 is added by the completion: 3 lock rows, and 3
        // × 3 = 9 counters.
        QCOMPARE(m.periodos, 3);
        QCOMPARE(m.correlativos, 9);
        QCOMPARE(periodos(2027), 3);
        QCOMPARE(correlativos(2027), 9);
        ConteoAnoNuevo otra;
        QVERIFY(g.generar(2027, {}, &otra));
        QCOMPARE(otra.total(), 0); // a second run adds nothing
    }

    // The table holds one company created in 2026, so 2026 is the latest year. An empty message
    // means that the year is accepted.
    void generar_periodo_rechazos_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("vacio") << "  " << "Introduzca un año valido...!";
        QTest::newRow("corto") << "202" << "Introduzca un año valido...!";
        // Years must follow one another: after 2026 only 2027 may be opened, and the message names
        // that year, not the one typed.
        QTest::newRow("salta años") << "2029" << "Debe generar primero el periodo 2027...!";
        QTest::newRow("siguiente") << "2027" << "";
        // An existing or earlier year is accepted, as generating only adds the rows that are not
        // there yet.
        QTest::newRow("existente") << "2026" << "";
        QTest::newRow("anterior") << "2020" << "";
    }
    void generar_periodo_rechazos()
    {
        QFETCH(QString, ano);
        QFETCH(QString, mensaje);
        crear(prueba::matriz(QStringLiteral("J-1")), 2026);
        const Resultado r = GeneracionPeriodo(c).validar(ano);
        QCOMPARE(r.ok(), mensaje.isEmpty());
        QCOMPARE(r.mensaje(), mensaje);
        // With periods present the proposal is the latest year plus one, 2026 + 1 = 2027, and the
        // 2030 passed in is ignored.
        QCOMPARE(AnoPropuesto(c, 2030), 2027);
    }

    void ano_propuesto_sin_periodos()
    {
        // With no periods there is nothing to count from, so the year passed in is proposed, and
        // the rule of consecutive years does not apply to it either.
        QCOMPARE(AnoPropuesto(c, 2031), 2031);
        QVERIFY(GeneracionPeriodo(c).validar(QStringLiteral("2031")));
        // Without month locks at all the completion gives every company its rows.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-2', 'B', 1, 'J-2', 12)"));
        ConteoAnoNuevo n;
        QVERIFY(GeneracionPeriodo(c).generar(2031, {}, &n));
        QCOMPARE(n.periodos, 1);
        QCOMPARE(n.correlativos, 3);
        // There are no rates or indexes of 2030 to copy, and the completion does not invent any.
        QCOMPARE(n.tasas + n.indices, 0);
    }

    void bloqueos_carga_por_empresa_y_matriz()
    {
        crear(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("PRIMERA")), 2025);
        // S-2 is created before S-1 on purpose, so the order checked after loading comes from
        // sorting by code and not from insertion.
        crear(prueba::sucursal(QStringLiteral("S-2"), QStringLiteral("J-1")), 2025);
        crear(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), 2025);
        crear(prueba::matriz(QStringLiteral("J-2"), QStringLiteral("SEGUNDA")), 2025);
        // The same branch code under the other head company.
        crear(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-2")), 2025);
        // Locks March for J-2 and its own S-1, so that mixing up the two S-1 branches would show.
        c.ejecutar(QStringLiteral("UPDATE PERIODO SET Marzo = 1 WHERE Matriz = 'J-2'"));
        c.ejecutar(QStringLiteral("UPDATE PERIODO SET Abril = NULL WHERE Empresa = 'S-2'"));

        BloqueoPeriodos b(c);
        // Five rows for four different codes: a company is identified by its code together with
        // its head company, so S-1 counts twice.
        QCOMPARE(b.insertarFaltantes(2026), 5); // every head company's companies
        QCOMPARE(b.insertarFaltantes(2026), 0);
        QCOMPARE(periodos(2026), 5);

        // The last argument lifts the limit by user, so no user name is needed and all three
        // companies of J-1 come back.
        QVector<FilaBloqueo> f = b.cargar(2025, QStringLiteral("J-1"), QString(), true);
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].Codigo, QStringLiteral("J-1"));
        QCOMPARE(f[1].Codigo, QStringLiteral("S-1"));
        QCOMPARE(f[2].Codigo, QStringLiteral("S-2"));
        // The months are indexed from 0, so 2 is March and 3 is April.
        QCOMPARE(f[1].meses[2], 0); // J-1's S-1, not J-2's
        QCOMPARE(f[2].meses[3], 0); // a null flag reads as open

        f[1].meses[0] = 1;
        f[2].meses[11] = 1;
        QVector<int> avance;
        // The callback receives the running number of rows handled, one call per company.
        QVERIFY(b.guardar(2025, QStringLiteral("J-1"), f, [&](int n) { avance << n; }));
        QCOMPARE(avance, (QVector<int>{1, 2, 3}));
        QCOMPARE(contar(c, QStringLiteral("SELECT Enero FROM PERIODO WHERE Empresa = 'S-1' AND Matriz = 'J-1' AND Ano = 2025")), 1);
        // The save has to match on head company as well as code: J-2's S-1 keeps January open and,
        // below, March locked.
        QCOMPARE(contar(c, QStringLiteral("SELECT Enero FROM PERIODO WHERE Empresa = 'S-1' AND Matriz = 'J-2' AND Ano = 2025")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT Marzo FROM PERIODO WHERE Empresa = 'S-1' AND Matriz = 'J-2' AND Ano = 2025")), 1);
        // The null April was loaded as 0 and still reads 0 after the save.
        QCOMPARE(contar(c, QStringLiteral("SELECT Abril FROM PERIODO WHERE Empresa = 'S-2' AND Ano = 2025")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT Diciembre FROM PERIODO WHERE Empresa = 'S-2' AND Ano = 2025")), 1);
    }

    void bloqueos_segun_el_usuario()
    {
        crear(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("PRIMERA")), 2026);
        crear(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), 2026);
        crear(prueba::matriz(QStringLiteral("J-2"), QStringLiteral("SEGUNDA")), 2026);
        // ANA is given the branch S-1 alone, not its head company J-1.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S-1', 'J-1')"));
        BloqueoPeriodos b(c);
        QCOMPARE(b.matrices(QString(), true).size(), 2);
        // The user is stored as ANA and asked for in lower case, so the match must ignore case.
        // J-1 is listed because one of its branches is allowed.
        const QVector<FilaMatriz> m = b.matrices(QStringLiteral("ana"), false);
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].Codigo, QStringLiteral("J-1"));
        const QVector<FilaBloqueo> f = b.cargar(2026, QStringLiteral("J-1"), QStringLiteral("ANA"), false);
        // Being able to pick J-1 does not open its own row: only the allowed branch is loaded.
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].Codigo, QStringLiteral("S-1"));
        QVERIFY(b.cargar(2026, QStringLiteral("J-2"), QStringLiteral("ANA"), false).isEmpty());
    }

    void meses_editables_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("ultimo");
        QTest::newRow("año en curso, marzo") << 2026 << 3;
        QTest::newRow("año anterior") << 2025 << 12;
        QTest::newRow("año siguiente") << 2027 << 12;
    }
    void meses_editables()
    {
        QFETCH(int, ano);
        QFETCH(int, ultimo);
        // The day is passed in, so the result does not depend on the clock. In the year of that
        // day the months run up to the current one, here 1 to 3; in another year, earlier or
        // later, all twelve are given.
        const QVector<int> m = BloqueoPeriodos::mesesEditables(ano, QDate(2026, 3, 31));
        // The size is checked first because first() and last() need a list that is not empty.
        QCOMPARE(m.size(), ultimo);
        QCOMPARE(m.first(), 1);
        QCOMPARE(m.last(), ultimo);
    }
};

LIBRANTA_DB_TEST(PruebaPeriodos)
#include "periodos_test.moc"
