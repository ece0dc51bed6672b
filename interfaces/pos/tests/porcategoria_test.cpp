// The grouping of a store day's sales and returns per category, in memory:
// a shared account, a category without an account, two rates, the IVA
// account of each rate and the refused rates.
#include <QtTest/QtTest>

#include "interfaces/pos/porcategoria.h"
#include "testkit/prueba.h"

using namespace lib;

Q_DECLARE_METATYPE(lib::RenglonCategoria)

namespace {

const QDate kDia(2026, 12, 1);

Decimal tasa(int t) { return Decimal::entero(t); }
Monto cts(qint64 c) { return Monto::centimos(c); }

RenglonCategoria renglon(qint64 numero, const char* linea, qint64 subTotal, qint64 descuento, qint64 iva, int t,
                         int caja = 1, const char* serie = "Z1A0000001")
{
    RenglonCategoria r;
    r.documento = QString::number(numero);
    r.numero = numero;
    r.fecha = kDia;
    r.caja = caja;
    r.serie = QLatin1String(serie);
    r.linea = QLatin1String(linea);
    r.subTotal = cts(subTotal);
    r.descuento = cts(descuento);
    r.impuesto = cts(iva);
    r.tasa = tasa(t);
    r.controlFinal = 55;
    return r;
}

MapaCategorias mapa()
{
    MapaCategorias m;
    auto fila = [&](const char* c, std::optional<QString> v, std::optional<QString> d) {
        m.insert(QLatin1String(c), CategoriaCuenta{QLatin1String(c), QLatin1String(c), v, d});
    };
    fila("PERF01", QStringLiteral("413501001"), QStringLiteral("417501001"));
    fila("COSM01", QStringLiteral("413501001"), std::nullopt);     // shares PERF01's sales account
    fila("HOGA01", QStringLiteral("413502001"), QStringLiteral("417501001"));
    fila("NULA01", std::nullopt, std::nullopt);                    // a row without accounts
    return m;
}

ReglasCategorias reglas(VarianteCategorias v)
{
    ReglasCategorias r;
    r.variante = v;
    r.general = tasa(16);
    r.especial = tasa(12);
    return r;
}

// "account amount rate" of each line; IVA lines "IVA account amount".
QStringList texto(const GrupoCaja& g)
{
    QStringList l;
    for (const LineaCategoria& v : g.ventas)
        l << QStringLiteral("V %1 %2 %3").arg(v.cuenta, v.importe.toString(), v.tasa.toString(2));
    for (const LineaIva& i : g.ivaVentas)
        l << QStringLiteral("IVA %1 %2").arg(i.cuenta, i.importe.toString());
    for (const LineaCategoria& d : g.devoluciones) {
        l << QStringLiteral("D %1 %2 %3").arg(d.cuenta, d.importe.toString(), d.tasa.toString(2));
        for (const LineaIva& i : d.iva)
            l << QStringLiteral("DIVA %1 %2").arg(i.cuenta, i.importe.toString());
    }
    return l;
}

} // namespace

class PruebaAgrupacionCategorias : public QObject {
    Q_OBJECT
private slots:
    void agrupa_data()
    {
        QTest::addColumn<int>("variante");
        QTest::addColumn<QVector<RenglonCategoria>>("ventas");
        QTest::addColumn<QVector<RenglonCategoria>>("devoluciones");
        QTest::addColumn<QStringList>("lineas");
        const int P = int(VarianteCategorias::Perfumeria), C = int(VarianteCategorias::Clasificacion);
        // Two categories on one account: one line with the sum.
        QTest::newRow("cuenta compartida")
            << C << QVector<RenglonCategoria>{renglon(1001, "PERF01", 100000, 0, 16000, 16), renglon(1002, "COSM01", 50000, 5000, 7200, 16)}
            << QVector<RenglonCategoria>{}
            << QStringList{"V 413501001 1450.00 16.00", "IVA 240825 232.00"};
        // No map row, and a row without an account: the fixed sales account;
        // the IVA still on the rate's account.
        QTest::newRow("sin mapa")
            << P << QVector<RenglonCategoria>{renglon(1001, "OTRA01", 10000, 0, 1600, 16), renglon(1002, "NULA01", 5000, 0, 800, 16)}
            << QVector<RenglonCategoria>{}
            << QStringList{"V 413524001 150.00 16.00", "IVA 240825 24.00"};
        // Two rates: one IVA line per rate, each on its own account; the
        // exempt rate gets none. Each account's sales apart per rate, the
        // exempt ones too, in both variants: each line the base of its
        // rate's IVA.
        QTest::newRow("dos tasas perfumeria")
            << P
            << QVector<RenglonCategoria>{renglon(1001, "PERF01", 10000, 0, 1600, 16), renglon(1002, "HOGA01", 20000, 0, 2400, 12),
                                         renglon(1003, "HOGA01", 3000, 0, 0, 0), renglon(1004, "COSM01", 1000, 0, 120, 12)}
            << QVector<RenglonCategoria>{}
            << QStringList{"V 413501001 10.00 12.00", "V 413502001 30.00 0.00", "V 413502001 200.00 12.00",
                           "V 413501001 100.00 16.00", "IVA 240825 16.00", "IVA 240808 25.20"};
        QTest::newRow("dos tasas clasificacion")
            << C
            << QVector<RenglonCategoria>{renglon(1001, "PERF01", 10000, 0, 1600, 16), renglon(1004, "COSM01", 1000, 0, 120, 12)}
            << QVector<RenglonCategoria>{}
            << QStringList{"V 413501001 10.00 12.00", "V 413501001 100.00 16.00", "IVA 240825 16.00", "IVA 240808 1.20"};
        // Returns of one returns account at two rates: a returns line and
        // its IVA line per rate (never all on the highest rate's account).
        QTest::newRow("devoluciones dos tasas")
            << C << QVector<RenglonCategoria>{}
            << QVector<RenglonCategoria>{renglon(7, "PERF01", 10000, 0, 1600, 16), renglon(8, "HOGA01", 5000, 0, 600, 12),
                                         renglon(9, "COSM01", 2000, 0, 320, 16)}
            << QStringList{"D 417501 20.00 16.00", "DIVA 240826 3.20", "D 417501001 50.00 12.00", "DIVA 240812 6.00",
                           "D 417501001 100.00 16.00", "DIVA 240826 16.00"};
        // Perfumeria: every return on the fixed returns account.
        QTest::newRow("devoluciones perfumeria")
            << P << QVector<RenglonCategoria>{}
            << QVector<RenglonCategoria>{renglon(7, "PERF01", 10000, 1000, 1440, 16), renglon(9, "COSM01", 2000, 0, 320, 16)}
            << QStringList{"D 417501 110.00 16.00", "DIVA 240826 17.60"};
    }
    void agrupa()
    {
        QFETCH(int, variante);
        QFETCH(QVector<RenglonCategoria>, ventas);
        QFETCH(QVector<RenglonCategoria>, devoluciones);
        QFETCH(QStringList, lineas);
        QString error;
        const QVector<GrupoCaja> g =
            agruparCategorias(ventas, devoluciones, mapa(), reglas(VarianteCategorias(variante)), &error);
        QCOMPARE(error, QString());
        QCOMPARE(g.size(), 1);
        QCOMPARE(texto(g[0]), lineas);
    }

    // A register with two series: one group per series, each with the
    // register's whole invoice range of the day.
    void series_y_rango()
    {
        QString error;
        const QVector<GrupoCaja> g = agruparCategorias(
            {renglon(1005, "PERF01", 1000, 0, 160, 16, 1, "A"), renglon(1001, "PERF01", 1000, 0, 160, 16, 1, "B"),
             renglon(1009, "PERF01", 1000, 0, 160, 16, 1, "A"), renglon(2001, "PERF01", 1000, 0, 160, 16, 2, "A")},
            {renglon(3, "PERF01", 100, 0, 16, 16, 1, "A")}, mapa(), reglas(VarianteCategorias::Clasificacion), &error);
        QCOMPARE(error, QString());
        QCOMPARE(g.size(), 3);
        for (int i : {0, 1}) {
            QCOMPARE(g[i].caja, 1);
            QCOMPARE(g[i].docInicial, QStringLiteral("1001"));
            QCOMPARE(g[i].docFinal, QStringLiteral("1009"));
            QCOMPARE(g[i].reporteZ, qint64(55));
        }
        QCOMPARE(g[0].serie, QStringLiteral("A"));
        QCOMPARE(g[0].devInicial, QStringLiteral("3"));
        QCOMPARE(g[1].devInicial, QStringLiteral("3"));
        QCOMPARE(g[2].docInicial, QStringLiteral("2001"));
        QCOMPARE(g[2].devInicial, QString());
    }

    void cuenta_iva_data()
    {
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<QString>("ventas");
        QTest::addColumn<QString>("devoluciones");
        // The rate table of the category postings; 12 and 16 in force.
        QTest::newRow("12") << "12.00" << "240808" << "240812";
        QTest::newRow("16") << "16" << "240825" << "240826";
        QTest::newRow("0: sin línea de IVA") << "0.00" << "" << "";
        QTest::newRow("10 sin vigencia") << "10" << "!" << "!";
        QTest::newRow("12.01 desconocida") << "12.01" << "!" << "!";
        QTest::newRow("8 vigente sin cuenta") << "8" << "!" << "!";
    }
    void cuenta_iva()
    {
        QFETCH(QString, tasa);
        QFETCH(QString, ventas);
        QFETCH(QString, devoluciones);
        ReglasCategorias r;
        r.general = Decimal::entero(16);
        r.especial = Decimal::entero(12);
        if (tasa == QLatin1String("8"))
            r.especial = Decimal::entero(8);
        const Decimal t = *Decimal::parse(tasa);
        for (const auto& [devolucion, esperada] : {std::pair{false, ventas}, std::pair{true, devoluciones}}) {
            QString error;
            const std::optional<QString> c = cuentaIvaCategoria(t, devolucion, r, kDia, 2, &error);
            if (esperada == QLatin1String("!")) {
                QVERIFY(!c);
                QVERIFY2(error.contains(QStringLiteral("caja 2 del día 01/12/2026")), qPrintable(error));
            } else {
                QCOMPARE(error, QString());
                QCOMPARE(c.value_or(QString()), esperada);
            }
        }
    }

    // A day with a rate the table does not know: nothing grouped, the
    // message names the day, the register and the rate.
    void tasa_desconocida_rechaza_el_dia()
    {
        QString error;
        const QVector<GrupoCaja> g = agruparCategorias({renglon(1001, "PERF01", 1000, 0, 90, 9, 3)}, {}, mapa(),
                                                       reglas(VarianteCategorias::Perfumeria), &error);
        QVERIFY(g.isEmpty());
        QVERIFY2(error.contains(QStringLiteral("9.00 %")) && error.contains(QStringLiteral("caja 3 del día 01/12/2026")),
                 qPrintable(error));
        // IVA charged at rate 0 is refused too.
        agruparCategorias({renglon(1001, "PERF01", 1000, 0, 90, 0)}, {}, mapa(), reglas(VarianteCategorias::Perfumeria), &error);
        QVERIFY2(error.contains(QStringLiteral("tasa 0")), qPrintable(error));
    }
};

LIBRANTA_TEST(PruebaAgrupacionCategorias)
#include "porcategoria_test.moc"
