/*
 * Checks the accounting rules behind the statements by feeding in small literal amounts and
 * comparing with results worked by hand. A method ending in _data fills a table, and QtTest runs
 * the slot of the same name once per row; that slot reads the columns by name through QFETCH, so
 * names and types must agree between the two. The other slots assert directly. The class has no
 * fields, so the slots share no state and may run in any order. Amounts enter as whole units
 * through u(), and balances are signed as debits minus credits, which makes income negative.
 */
#include <QtTest/QtTest>

#include "statements/cierre.h"
#include "statements/periodo.h"
#include "statements/saldos.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
Monto u(qlonglong unidades) { return Monto::unidades(unidades); }

// The month column after the placements, applied in their order.
QMap<QString, qlonglong> colocadas(const ResultadoEjercicio& r)
{
    QMap<QString, qlonglong> m;
    // Plain assignment, not a sum: a code placed twice keeps its last amount, which is what a
    // column shows after successive overwrites. The division brings cents back to whole units and
    // loses nothing for the whole amounts used here.
    for (const auto& [codigo, monto] : r.colocaciones)
        m[codigo] = monto.centimos() / 100;
    return m;
}
} // namespace

// The statements' arithmetic without a database: period bounds, roll-up,
// level, range and zero rules, the result of the year and the closing box.
class PruebaReglasEstados : public QObject {
    Q_OBJECT
private slots:
    void limites_data()
    {
        QTest::addColumn<int>("cierre");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QString>("esperado");     // FI FC FF primer
        QTest::addColumn<QString>("anterior");     // the twin one year back
        // FC is the last day of the month before the one asked for, and FF the last day of that
        // month. March 2024 with a December close gives FC 2024-02-29, and its twin a year back
        // gives 2023-02-28.
        QTest::newRow("diciembre, marzo bisiesto") << 12 << 3 << 2024 << "2024-01-01 2024-02-29 2024-03-31 0"
                                                 << "2023-01-01 2023-02-28 2023-03-31 0";
        // In the first month of a fiscal year there is no earlier month inside the year, so FC
        // equals FF and the flag is 1. Falling back to the previous month end would put FC before
        // FI.
        QTest::newRow("diciembre, enero primer mes") << 12 << 1 << 2024 << "2024-01-01 2024-01-31 2024-01-31 1"
                                                   << "2023-01-01 2023-01-31 2023-01-31 1";
        QTest::newRow("diciembre, febrero bisiesto") << 12 << 2 << 2024 << "2024-01-01 2024-01-31 2024-02-29 0"
                                                   << "2023-01-01 2023-01-31 2023-02-28 0";
        // The twin's month end is worked out again for its own year. Moving 2025-02-28 back by one
        // year would give 2024-02-28 and lose the leap day.
        QTest::newRow("diciembre, febrero tras bisiesto") << 12 << 2 << 2025 << "2025-01-01 2025-01-31 2025-02-28 0"
                                                        << "2024-01-01 2024-01-31 2024-02-29 0";
        QTest::newRow("diciembre, diciembre cierre") << 12 << 12 << 2024 << "2024-01-01 2024-11-30 2024-12-31 0"
                                                   << "2023-01-01 2023-11-30 2023-12-31 0";
        QTest::newRow("junio, julio primer mes") << 6 << 7 << 2024 << "2024-07-01 2024-07-31 2024-07-31 1"
                                               << "2023-07-01 2023-07-31 2023-07-31 1";
        // With a June close the fiscal year straddles two calendar years: June 2024 belongs to the
        // one that began on 2023-07-01, while July 2024 in the row above opens the next.
        QTest::newRow("junio, junio cierre") << 6 << 6 << 2024 << "2023-07-01 2024-05-31 2024-06-30 0"
                                           << "2022-07-01 2023-05-31 2023-06-30 0";
        QTest::newRow("junio, enero") << 6 << 1 << 2024 << "2023-07-01 2023-12-31 2024-01-31 0"
                                    << "2022-07-01 2022-12-31 2023-01-31 0";
        QTest::newRow("junio, marzo bisiesto") << 6 << 3 << 2024 << "2023-07-01 2024-02-29 2024-03-31 0"
                                             << "2022-07-01 2023-02-28 2023-03-31 0";
        QTest::newRow("sin mes de cierre = diciembre") << 0 << 5 << 2024 << "2024-01-01 2024-04-30 2024-05-31 0"
                                                     << "2023-01-01 2023-04-30 2023-05-31 0";
        // Empty expected text marks input for which no period exists; the slot then checks for an
        // empty result and stops there.
        QTest::newRow("año cero") << 12 << 3 << 0 << "" << "";
        QTest::newRow("mes fuera") << 12 << 13 << 2024 << "" << "";
    }
    void limites()
    {
        QFETCH(int, cierre);
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QString, esperado);
        QFETCH(QString, anterior);
        auto texto = [](const LimitesPeriodo& p) {
            return QStringList{p.FI.toString(Qt::ISODate), p.FC.toString(Qt::ISODate), p.FF.toString(Qt::ISODate),
                               QString::number(int(p.primerMes))}
                .join(QLatin1Char(' '));
        };
        const auto p = limitesPeriodo(mes, ano, cierre);
        if (esperado.isEmpty()) {
            QVERIFY(!p);
            return;
        }
        QVERIFY(p);
        QCOMPARE(texto(*p), esperado);
        // D1 is the first day of the requested month, unlike FI, which is the first day of the
        // fiscal year. For June 2024 with a June close they are 2024-06-01 and 2023-07-01.
        QCOMPARE(p->D1, QDate(ano, mes, 1));
        const auto a = periodoAnterior(*p);
        QVERIFY(a);
        QCOMPARE(texto(*a), anterior);
        // One first-month decision for both, each year its own calendar:
        // the twin is the period of the year before.
        QCOMPARE(*a, *limitesPeriodo(mes, ano - 1, cierre));
    }

    void ano_tecleado()
    {
        QCOMPARE(anoTecleado(QStringLiteral("2024")), std::optional<int>(2024));
        // Surrounding blanks are dropped, but a two-digit year stays 24 and is not expanded to a
        // century.
        QCOMPARE(anoTecleado(QStringLiteral(" 24 ")), std::optional<int>(24));
        QVERIFY(!anoTecleado(QString()));
        QVERIFY(!anoTecleado(QStringLiteral("20a4")));
        // All digits, yet beyond the range of a 32-bit int, so it must come back empty instead of
        // wrapped to some other year.
        QVERIFY(!anoTecleado(QStringLiteral("999999999999")));
        // Zero is a readable number, so the parser lets it through and the period calculation is
        // what rejects it. Callers need both checks.
        QVERIFY(!limitesPeriodo(1, *anoTecleado(QStringLiteral("0")), 12));
    }

    void codigos_de_cuenta_data()
    {
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<int>("fino");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("detalle a subcuenta") << "11010101" << 6 << QStringList{"1", "11", "1101", "110101"};
        QTest::newRow("detalle a detalle") << "11010101" << 8 << QStringList{"1", "11", "1101", "110101", "11010101"};
        // The subaccount at 6 characters is the minimum depth: asking for 2 still yields the codes
        // of 1, 2, 4 and 6 characters. Coarser levels are filtered elsewhere, by pasaNivel.
        QTest::newRow("detalle a grupo") << "11010101" << 2 << QStringList{"1", "11", "1101", "110101"};
        // When the account is itself 6 characters long, its own code and its subaccount code
        // coincide. It must be listed once, or its amount would be added twice in the roll-up.
        QTest::newRow("cuenta de 6 una vez") << "110103" << 8 << QStringList{"1", "11", "1101", "110103"};
        // A code that ends between two levels closes the list with itself, so 110 gives 1, 11 and
        // 110.
        QTest::newRow("código corto") << "110" << 6 << QStringList{"1", "11", "110"};
        // Characters past the detail length are cut off, so 1101010199 accumulates under 11010101.
        QTest::newRow("más largo que el detalle") << "1101010199" << 8
                                                  << QStringList{"1", "11", "1101", "110101", "11010101"};
    }
    void codigos_de_cuenta()
    {
        QFETCH(QString, cuenta);
        QFETCH(int, fino);
        QFETCH(QStringList, codigos);
        QCOMPARE(codigosDeCuenta(cuenta, fino), codigos);
    }

    void acumulado_por_prefijos()
    {
        // Each account holds debits and credits split into buckets. The first bucket set passed to
        // acumular feeds the opening balance as a net figure, and the second feeds the debits and
        // credits of the month. A bucket in neither set, such as MesApertura here, is left out.
        SumasMayor m;
        m[QStringLiteral("11010101")].debito[AntesOtros] = u(100);
        m[QStringLiteral("11010101")].credito[MesOtros] = u(30);
        m[QStringLiteral("11010101")].debito[MesApertura] = u(7);      // a late opening line: neither
        m[QStringLiteral("110102")].debito[MesCierre] = u(5);
        m[QStringLiteral("41010101")].credito[AntesOtros] = u(60);
        // The pair acts as a range whose upper end is excluded: class 1 is kept, and class 4 is
        // not, although 4 is the second value.
        const QHash<QString, Cifras> a = acumular(m, {QStringLiteral("1"), QStringLiteral("4")}, 8, kCubetasAntes,
                                                 cubeta(MesCierre) | cubeta(MesOtros));
        QCOMPARE(a.value("1").apertura, u(100));
        QCOMPARE(a.value("1").debitos, u(5));
        QCOMPARE(a.value("1").creditos, u(30));
        // Final is opening plus debits minus credits, summed over both accounts below 1101: 100 +
        // 5 - 30 = 75. The 7 in MesApertura would have made it 82.
        QCOMPARE(a.value("1101").final(), u(75));
        QCOMPARE(a.value("110101").final(), u(70));
        QCOMPARE(a.value("110102").final(), u(5));      // a 6-character account: once
        QCOMPARE(a.value("11010101").final(), u(70));
        QVERIFY(!a.contains("4"));                       // outside the classes
        QVERIFY(!a.contains("41"));
        // The six codes are 1, 11, 1101, 110101, 110102 and 11010101. The count catches stray
        // entries that the lookups above would miss, because value() returns a default for an
        // absent key.
        QCOMPARE(a.size(), 6);
    }

    void nivel_rango_y_raiz()
    {
        QVERIFY(pasaNivel("11", 2, false));
        QVERIFY(!pasaNivel("1", 2, false));    // no class line in the balance sheet
        QVERIFY(pasaNivel("1", 2, true));      // the trial balance keeps it
        QVERIFY(!pasaNivel("1101", 2, true));
        QVERIFY(pasaNivel("110101", 6, false));
        QVERIFY(!pasaNivel("", 6, true));
        for (const char* dentro : {"1", "11", "1105", "2"})
            QVERIFY2(dentroDelRango(QLatin1String(dentro), "1", "2"), dentro);
        // Bounds are compared as text and the upper one is not widened to its descendants: 21
        // sorts after 2 and falls outside, while 1105 sorts between 1 and 2 and falls inside.
        QVERIFY(!dentroDelRango("21", "1", "2"));
        QVERIFY(dentroDelRango("21", "1", ""));   // one bound: no range
        QVERIFY(dentroDelRango("4101", "4101", "4101"));
        // A code is a root when no ancestor of it is in the list. 3301 counts as one because 33 is
        // absent, while 330101 does not because 3301 is present. Totals over roots therefore take
        // each amount once.
        QCOMPARE(codigosRaiz({"11", "1101", "110101", "1102", "21", "3301", "330101"}),
                 (QVector<bool>{true, false, false, false, true, true, false}));
    }

    void resultado_del_ejercicio_data()
    {
        QTest::addColumn<qlonglong>("utilidad");
        QTest::addColumn<qlonglong>("perdida");
        QTest::addColumn<QVector<qlonglong>>("clases");   // S4..S7
        QTest::addColumn<qlonglong>("correccion");
        QTest::addColumn<bool>("conCuentas");
        QTest::addColumn<qlonglong>("base");
        QTest::addColumn<qlonglong>("resultado");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("colocado");           // code=amount ... after all placements
        // The base is the negated sum of the four classes: -(-1000 + 600 + 100 + 0) = 300, so a
        // positive base is a profit.
        const QVector<qlonglong> ganancia{-1000, 600, 100, 0};
        QTest::newRow("utilidad por clases") << 0LL << 0LL << ganancia << 0LL << true << 300LL << 300LL << "330102"
                                             << "33=300 3301=300 33010=300 330102=300";
        QTest::newRow("pérdida por clases") << 0LL << 0LL << QVector<qlonglong>{-1000, 1100, 100, 0} << 0LL << true
                                            << -200LL << -200LL << "330103" << "33=-200 3301=-200 33010=-200 330103=-200";
        // The correction is subtracted from the base: 300 - (-30) = 330. The base itself stays at
        // 300.
        QTest::newRow("corrección de la cuenta de utilidad") << 0LL << 0LL << ganancia << -30LL << true << 300LL << 330LL
                                                             << "330102" << "33=330 3301=330 33010=330 330102=330";
        // Once a closing amount exists, the base is utilidad minus perdida instead of the class
        // sum. Codes longer than 6 characters are then filled too, with the closing amount:
        // 33010201 shows 300 while 330102 shows the corrected 350.
        QTest::newRow("cierre con utilidad") << 300LL << 0LL << ganancia << -50LL << true << 300LL << 350LL << "330102"
                                             << "33=350 3301=350 33010=350 330102=350 3301020=300 33010201=300 "
                                                "330103=0 3301030=0 33010301=0";
        // With both amounts present, 33 carries the net 300 - 100 = 200, the profit codes carry
        // 300 and the loss codes -100. The shared prefixes 3301 and 33010 end with the loss, not
        // the net.
        QTest::newRow("cierre con ambas") << 300LL << 100LL << ganancia << 0LL << true << 200LL << 200LL << "330102"
                                          << "33=200 3301=-100 33010=-100 330102=300 3301020=300 33010201=300 "
                                             "330103=-100 3301030=-100 33010301=-100";
        // A result of exactly zero goes to the loss account; the profit account needs a result
        // above zero.
        QTest::newRow("resultado cero") << 0LL << 0LL << QVector<qlonglong>{-500, 500, 0, 0} << 0LL << true << 0LL << 0LL
                                        << "330103" << "33=0 3301=0 33010=0 330103=0";
        QTest::newRow("clase 4 deudora") << 0LL << 0LL << QVector<qlonglong>{100, 0, 0, 0} << 0LL << true << -100LL
                                         << -100LL << "330103" << "33=-100 3301=-100 33010=-100 330103=-100";
        // Without configured accounts the result is still calculated, but it is placed nowhere and
        // the level code stays empty.
        QTest::newRow("sin cuentas en los ajustes") << 0LL << 0LL << ganancia << 0LL << false << 300LL << 300LL << ""
                                                    << "";
    }
    void resultado_del_ejercicio()
    {
        QFETCH(qlonglong, utilidad);
        QFETCH(qlonglong, perdida);
        QFETCH(QVector<qlonglong>, clases);
        QFETCH(qlonglong, correccion);
        QFETCH(bool, conCuentas);
        QFETCH(qlonglong, base);
        QFETCH(qlonglong, resultado);
        QFETCH(QString, nivel);
        QFETCH(QString, colocado);
        EntradaResultado e;
        e.utilidad = u(utilidad);
        e.perdida = u(perdida);
        for (int i = 0; i < 4; ++i)
            e.clases[size_t(i)] = u(clases[i]);
        e.correccion = u(correccion);
        if (conCuentas) {
            e.cuentaUtilidad = QStringLiteral("33010201");
            e.cuentaPerdida = QStringLiteral("33010301");
        }
        e.nivel = 6;
        const ResultadoEjercicio r = resultadoDelEjercicio(e);
        QCOMPARE(r.base, u(base));
        QCOMPARE(r.resultado, u(resultado));
        QCOMPARE(r.cuentaNivel, nivel);
        QStringList l;
        const QMap<QString, qlonglong> m = colocadas(r);
        for (auto it = m.constBegin(); it != m.constEnd(); ++it)
            l << it.key() + QLatin1Char('=') + QString::number(it.value());
        QStringList esperado = colocado.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Both lists need the same text sort. Map order follows the bare code, but once the amount
        // is appended "3301=" sorts before "33=", since the digit 0 precedes the equals sign.
        esperado.sort();
        l.sort();
        QCOMPARE(l, esperado);
        // Only the result account's own codes: never a sibling subaccount
        // that sorts between its 4-character account and itself.
        QVERIFY(!m.contains(QStringLiteral("330101")));
        QVERIFY(!m.contains(QStringLiteral("33010101")));
    }

    void resultado_por_nivel()
    {
        EntradaResultado e;
        e.clases = {u(-1000), u(600), u(100), Monto()};
        e.cuentaUtilidad = QStringLiteral("33010201");
        e.cuentaPerdida = QStringLiteral("33010301");
        // The level limits how deep the result is written: 2 fills 33 alone and 4 adds 3301.
        // Comparing whole maps also proves that no deeper code was placed.
        e.nivel = 2;
        QCOMPARE(colocadas(resultadoDelEjercicio(e)), (QMap<QString, qlonglong>{{"33", 300}}));
        e.nivel = 4;
        QCOMPARE(colocadas(resultadoDelEjercicio(e)), (QMap<QString, qlonglong>{{"33", 300}, {"3301", 300}}));
    }

    void casilla_de_cierre_data()
    {
        QTest::addColumn<int>("casilla");        // 0 P&L, 1 trial balance
        QTest::addColumn<QString>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("hay");            // -1 failure, 0 no, 1 yes
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("marcada");        // -1 kept
        QTest::newRow("pyg sin año") << 0 << "" << 12 << 1 << false << -1;
        // The month is decided before the voucher: outside the closing month the box is hidden
        // even though a voucher exists. The P&L also forces the mark on, whereas the trial balance
        // leaves it as it was.
        QTest::newRow("pyg otro mes") << 0 << "2024" << 11 << 1 << false << 1;
        QTest::newRow("pyg cierre sin comprobante") << 0 << "2024" << 12 << 0 << false << 1;
        // The box is offered in the closing month when a closing voucher exists, and it starts
        // unticked in both statements.
        QTest::newRow("pyg cierre con comprobante") << 0 << "2024" << 12 << 1 << true << 0;
        // A failed lookup is treated like a missing voucher, so the box stays hidden.
        QTest::newRow("pyg falla") << 0 << "2024" << 12 << -1 << false << 1;
        QTest::newRow("bp sin año") << 1 << "" << 12 << 1 << false << -1;
        QTest::newRow("bp otro mes") << 1 << "2024" << 11 << 1 << false << -1;
        QTest::newRow("bp cierre sin comprobante") << 1 << "2024" << 12 << 0 << false << -1;
        QTest::newRow("bp cierre con comprobante") << 1 << "2024" << 12 << 1 << true << 0;
        QTest::newRow("bp falla") << 1 << "2024" << 12 << -1 << false << -1;
    }
    void casilla_de_cierre()
    {
        QFETCH(int, casilla);
        QFETCH(QString, ano);
        QFETCH(int, mes);
        QFETCH(int, hay);
        QFETCH(bool, visible);
        QFETCH(int, marcada);
        // The three-way column becomes an optional: -1 is an empty value, meaning the lookup
        // failed, which differs from a definite no.
        const EstadoCasilla e = casillaDeCierre(casilla == 0 ? CasillaDeCierre::AntesDelCierre : CasillaDeCierre::SinCierre,
                                                ano, mes, 12, hay < 0 ? std::nullopt : std::optional<bool>(hay == 1));
        QCOMPARE(e.visible, visible);
        QCOMPARE(e.marcada.has_value() ? int(*e.marcada) : -1, marcada);
    }
};

LIBRANTA_TEST(PruebaReglasEstados)
#include "reglas_test.moc"
