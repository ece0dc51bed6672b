/*
 * Tests the tax rate history, where periods follow one another without gaps and the latest stays
 * open. Most tests first build the same chain of three periods through the real save, then look up
 * a day or a month, try to add or change a period, and check what was stored. The static
 * validation of typed rates is tested apart, as it needs no rows.
 */
#include "company/tasasimpuesto.h"
#include "company/tests/datos_prueba.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// The IVA rate history: the chain a new period closes, the lookups of a
// day and of a month, and the refusals of the save.
class PruebaTasas : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-tasas")};

    // Builds the input of a save. The last day is left unset because the save works it out. Both
    // rates must be text that parses, since the results are dereferenced directly.
    static DatosVariacionImpuesto periodo(const QDate& desde, const char* general, const char* especial)
    {
        DatosVariacionImpuesto d;
        d.FechaDesde = desde;
        d.Impuesto = *Decimal::parse(QLatin1String(general));
        d.Impuesto2 = *Decimal::parse(QLatin1String(especial));
        return d;
    }
    // 2020-07-01 .. 2020-12-31 at 12/8, then 2021-01-01 .. 2021-03-15 at
    // 16/8, then from 2021-03-16 on (open) at 15/9.
    void cadena()
    {
        // The periods must be added from oldest to newest: a first day that is not later than the
        // latest one is refused. Each save also closes the period before it. The final argument is
        // true for a new period and false for a change.
        TasasImpuesto t(c);
        QVERIFY(t.guardar(periodo(QDate(2020, 7, 1), "12", "8"), true));
        QVERIFY(t.guardar(periodo(QDate(2021, 1, 1), "16", "8"), true));
        QVERIFY(t.guardar(periodo(QDate(2021, 3, 16), "15", "9"), true));
    }

private slots:
    void init() { prueba::abrirBaseDeEmpresas(c); }
    void cleanup() { prueba::cerrarBaseDeEmpresas(c); }

    void la_cadena_cierra_cada_periodo_en_la_vispera_del_siguiente()
    {
        cadena();
        const Recordset r = c.consultar(QStringLiteral("SELECT FechaDesde, FechaHasta FROM VARIACIONIMPUESTO ORDER BY FechaDesde"));
        QCOMPARE(r.cantidad(), 3);
        // Column 1 is FechaHasta. The second period starts on 2021-01-01, so the first must end on
        // 2020-12-31, leaving no day uncovered or covered twice.
        QCOMPARE(r.valor(0, 1).toDate(), QDate(2020, 12, 31));
        QCOMPARE(r.valor(1, 1).toDate(), QDate(2021, 3, 15));
        // The latest period has no last day until another one follows it.
        QVERIFY(r.valor(2, 1).isNull());
    }

    // Rates of a day (mes 0) or of a whole month; "" = no rate in force.
    void consulta_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("tasas");
        QTest::newRow("dentro de un periodo") << QDate(2020, 9, 10) << 0 << "12.00/8.00";
        QTest::newRow("primer dia") << QDate(2021, 1, 1) << 0 << "16.00/8.00";
        // Both ends of a period belong to it: 31 December still gives 12/8 and 1 January already
        // gives 16/8.
        QTest::newRow("ultimo dia") << QDate(2020, 12, 31) << 0 << "12.00/8.00";
        QTest::newRow("ultimo dia del segundo") << QDate(2021, 3, 15) << 0 << "16.00/8.00";
        QTest::newRow("antes del primero") << QDate(2020, 6, 30) << 0 << "";
        QTest::newRow("periodo abierto") << QDate(2031, 5, 2) << 0 << "15.00/9.00";
        // For a month lookup only the year of the date is used; the month comes from the second
        // column.
        QTest::newRow("mes entero") << QDate(2020, 1, 1) << 9 << "12.00/8.00";
        QTest::newRow("mes del primer dia de un periodo") << QDate(2021, 1, 1) << 1 << "16.00/8.00";
        // In March 2021 the rates are 16/8 up to the 15th and 15/9 from the 16th. No single pair
        // holds for the whole month, so none is returned.
        QTest::newRow("mes que parte un cambio") << QDate(2021, 1, 1) << 3 << "";
        QTest::newRow("mes antes del primero") << QDate(2020, 1, 1) << 6 << "";
        QTest::newRow("mes del periodo abierto") << QDate(2024, 1, 1) << 2 << "15.00/9.00";
        // A month outside 1 to 12 gives no rate instead of an error.
        QTest::newRow("mes no valido") << QDate(2021, 1, 1) << 13 << "";
    }
    void consulta()
    {
        QFETCH(QDate, dia);
        QFETCH(int, mes);
        QFETCH(QString, tasas);
        cadena();
        TasasImpuesto t(c);
        const auto r = mes == 0 ? t.delDia(dia) : t.delMes(mes, dia.year());
        // On a mismatch the test stops here, and the condition below keeps an empty result from
        // being dereferenced.
        QCOMPARE(r.has_value(), !tasas.isEmpty());
        if (r)
            QCOMPARE(r->general.toString(2) + QLatin1Char('/') + r->especial.toString(2), tasas);
    }

    void tabla_vacia_el_primero_queda_abierto()
    {
        TasasImpuesto t(c);
        QVERIFY(!t.ultimo());
        QVERIFY(!t.delDia(QDate(2024, 1, 1)));
        // With no earlier period there is no date to compare with, so the first one is accepted
        // and nothing has to be closed.
        QVERIFY(t.guardar(periodo(QDate(2024, 1, 1), "16", "8"), true));
        QVERIFY(!t.ultimo()->FechaHasta);
        QCOMPARE(t.delDia(QDate(2024, 1, 1))->general.toString(2), QStringLiteral("16.00"));
    }

    // A new period on or before the latest first day is refused under the
    // save itself (the picker's limit is not the only guard), and nothing
    // is closed.
    void fecha_no_posterior_al_ultimo_periodo_se_rechaza_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::newRow("mismo dia") << QDate(2021, 3, 16);
        QTest::newRow("dentro del ultimo") << QDate(2021, 3, 10);
        QTest::newRow("antes de todos") << QDate(2019, 1, 1);
    }
    void fecha_no_posterior_al_ultimo_periodo_se_rechaza()
    {
        QFETCH(QDate, dia);
        cadena();
        // The latest first day is 2021-03-16, so a new period could start on the 17th at the
        // earliest; the message shows that limit as day/month/year.
        const Resultado r = TasasImpuesto(c).guardar(periodo(dia, "10", "5"), true);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("¡La fecha debe ser posterior al 16/03/2021!"));
        QCOMPARE(r.foco(), QStringLiteral("dtpFecha"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM VARIACIONIMPUESTO")), 3);
        // Still exactly one open period: the refusal came before the previous one was closed.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM VARIACIONIMPUESTO WHERE FechaHasta IS NULL")), 1);
    }

    void modificacion_cambia_las_tasas_y_no_las_fechas()
    {
        cadena();
        TasasImpuesto t(c);
        // A change finds its period by the exact first day, and replaces 16/8 with 16.5/7.
        QVERIFY(t.guardar(periodo(QDate(2021, 1, 1), "16.5", "7"), false));
        const auto r = t.delDia(QDate(2021, 2, 1));
        QCOMPARE(r->general.toString(2), QStringLiteral("16.50"));
        // The last day still comes from the period that follows, so changing rates does not reopen
        // or move anything.
        QCOMPARE(r->hasta, QDate(2021, 3, 15));
        // A day that starts no period: nothing written, and said so.
        const Resultado m = t.guardar(periodo(QDate(2021, 1, 2), "1", "1"), false);
        QVERIFY(!m);
        QVERIFY(m.mensaje().startsWith(QStringLiteral("Registros no se guardaron!")));
        // 2 January lies inside the period that starts on the 1st, so a looser match by date would
        // have put the rate 1 there.
        QCOMPARE(t.delDia(QDate(2021, 1, 2))->general.toString(2), QStringLiteral("16.50"));
    }

    void validar_impuestos_data()
    {
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("especial");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("general 100") << "100" << "8" << "El valor del impuesto debe ser menor al 100 %!" << "txtImpuesto";
        // When both rates are wrong only the first is reported, and the focus goes to its field.
        QTest::newRow("los dos de 100: el general primero")
            << "100" << "100" << "El valor del impuesto debe ser menor al 100 %!" << "txtImpuesto";
        QTest::newRow("especial 100") << "16" << "100,00" << "El valor del impuesto2 debe ser menor al 100 %!"
                                      << "txtImpuesto2";
        // The highest two-decimal value below the limit, once with a point and once with a comma.
        QTest::newRow("99.99 pasa") << "99.99" << "99,99" << "" << "";
        QTest::newRow("especial no es un numero")
            << "16" << "ocho" << "El impuesto «ocho» no es un número: escríbalo como 16,00 o 16.00." << "txtImpuesto2";
        // A separator for thousands is not accepted: the text is refused as a number before its
        // size is looked at, although it is also above 100.
        QTest::newRow("general con miles de otra forma")
            << "1,100.50" << "8" << "El impuesto «1,100.50» no es un número: escríbalo como 16,00 o 16.00." << "txtImpuesto";
    }
    void validar_impuestos()
    {
        QFETCH(QString, general);
        QFETCH(QString, especial);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        Decimal g, e;
        // The parsed rates come back through g and e, which are read below only when the result is
        // good.
        const Resultado r = TasasImpuesto::ValidarImpuestos(general, especial, g, e);
        QCOMPARE(r.ok(), mensaje.isEmpty());
        if (!mensaje.isEmpty())
            QVERIFY(r.mensaje().startsWith(mensaje));
        QCOMPARE(r.foco(), foco);
        // The only accepted row has 99.99 as its general rate. Another accepted row would need its
        // own expected value here.
        if (r)
            QCOMPARE(g.toString(2), QStringLiteral("99.99"));
    }

    // A rate is read exactly: a fraction of a hundredth is refused, never
    // rounded into another rate; the shown form and the point form both read.
    void tasas_exactas()
    {
        Decimal g, e;
        // Three decimals: the rate would need rounding to 12.35 or 12.34, so it is refused.
        QVERIFY(!TasasImpuesto::ValidarImpuestos(QStringLiteral("12,345"), QStringLiteral("8"), g, e));
        QVERIFY(TasasImpuesto::ValidarImpuestos(QStringLiteral("12,35"), QStringLiteral("8.5"), g, e));
        QCOMPARE(g.toString(2), QStringLiteral("12.35"));
        QCOMPARE(e.toString(2), QStringLiteral("8.50"));
    }
};

LIBRANTA_DB_TEST(PruebaTasas)
#include "tasas_test.moc"
