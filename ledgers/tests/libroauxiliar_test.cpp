#include "database/monto.h"
#include "ledgers/libroauxiliar.h"
#include "ledgers/tests/datos_prueba.h"

Q_DECLARE_METATYPE(lib::ConsultaLibro)

using namespace lib;
using prueba::Linea;

namespace {

// The run's moment: after every line of the fixtures, so that each pair's
// filler sorts last in date order.
const QDateTime kMomento(QDate(2030, 1, 2), QTime(9, 30));

QString monto(const QVariant& v) { return Monto::desdeCentimosVariant(v).value_or(Monto()).toString(); }

// Each listed row: "account third-party type-number/line debit credit".
QStringList lineas(const Recordset& r)
{
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i) {
        auto t = [&](const char* c) { return r.valor(i, r.indiceColumna(QLatin1String(c))).toString(); };
        l << QStringLiteral("%1 %2 %3-%4/%5 %6 %7")
                 .arg(t("Cuenta"), t("Tercero"), t("TipoComprobante"), t("NumeroComprobante"), t("Linea"),
                      monto(r.valor(i, r.indiceColumna(QStringLiteral("Debito")))),
                      monto(r.valor(i, r.indiceColumna(QStringLiteral("Credito")))));
    }
    return l;
}

// One entry per pair: "account third-party | opening debits credits (of
// the pair) | opening debits credits (of its account)".
QStringList saldos(const Recordset& r)
{
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i) {
        auto t = [&](const char* c) { return r.valor(i, r.indiceColumna(QLatin1String(c))); };
        const QString par = t("Cuenta").toString() + QLatin1Char(' ') + t("Tercero").toString();
        const QString e = QStringLiteral("%1 | %2 %3 %4 | %5 %6 %7")
                              .arg(par, monto(t("SaldoTercero")), monto(t("DebitosTercero")), monto(t("CreditosTercero")),
                                   monto(t("SaldoCuenta")), monto(t("DebitosCuenta")), monto(t("CreditosCuenta")));
        if (l.isEmpty() || !l.last().startsWith(par + QStringLiteral(" |")))
            l << e;
    }
    return l;
}

// The report's totals: "opening debits credits".
QString totales(const Recordset& r)
{
    if (r.vacio())
        return QString();
    auto t = [&](const char* c) { return monto(r.valor(0, r.indiceColumna(QLatin1String(c)))); };
    return t("SaldoGeneral") + QLatin1Char(' ') + t("DebitosReporte") + QLatin1Char(' ') + t("CreditosReporte");
}

// The balances' rows: "=account opening debits credits" for an account's
// total, "account third-party opening debits credits" for a pair.
QStringList filasSaldos(const Recordset& r)
{
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i) {
        auto t = [&](const char* c) { return r.valor(i, r.indiceColumna(QLatin1String(c))); };
        const QString cifras = monto(t("SaldoAnterior")) + QLatin1Char(' ') + monto(t("ValorDebito")) + QLatin1Char(' ')
            + monto(t("ValorCredito"));
        if (t("TotalCuenta").toInt() == 1)
            l << QLatin1Char('=') + t("cuenta").toString() + QLatin1Char(' ') + cifras;
        else
            l << t("cuenta").toString() + QLatin1Char(' ') + t("tercero").toString() + QLatin1Char(' ') + cifras;
    }
    return l;
}

} // namespace

// The ledger engine over small fixtures of posted lines, one table of runs
// per ledger of the family.
class PruebaLibroAuxiliar : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }

    void l(Linea x) { prueba::linea(c(), x); }

    // The lines of the head company J-1 (closing in December) in 2025,
    // its branch S-1 and the placeholder company '*' of the group.
    void sembrar()
    {
        for (const char* t : {"N1", "ST"})
            prueba::tercero(c(), QLatin1String(t), QStringLiteral("MARCA ") + QLatin1String(t));
        prueba::tercero(c(), QString(QLatin1String("")), QStringLiteral("SIN CODIGO"));
        // January: the opening voucher and a purchase.
        l({.tipo = "999", .numero = "1", .linea = 1, .cuenta = "1101", .fecha = {2025, 1, 1}, .tercero = "T1", .monto = 1000});
        l({.tipo = "999", .numero = "1", .linea = 2, .cuenta = "2101", .fecha = {2025, 1, 1}, .tercero = "T2", .monto = -1000});
        l({.tipo = "010", .numero = "1", .linea = 1, .cuenta = "1101", .fecha = {2025, 1, 15}, .tercero = "T1", .monto = 200});
        l({.tipo = "010", .numero = "1", .linea = 2, .cuenta = "2101", .fecha = {2025, 1, 15}, .tercero = "T2", .monto = -200});
        // February: a pair that has nothing in March.
        l({.tipo = "016", .numero = "2", .linea = 1, .cuenta = "1102", .fecha = {2025, 2, 10}, .tercero = "T1", .monto = 70});
        l({.tipo = "016", .numero = "2", .linea = 2, .cuenta = "2101", .fecha = {2025, 2, 10}, .tercero = "T2", .monto = -70});
        // March.
        l({.tipo = "010", .numero = "3", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 5}, .tercero = "T1", .monto = 300,
           .descripcion = "COMPRA B", .documento = "B-2", .documento2 = "OC-7"});
        l({.tipo = "010", .numero = "3", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 5}, .tercero = "T1", .monto = -300});
        l({.tipo = "999", .numero = "9", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 1}, .tercero = "T2", .monto = 40});
        l({.tipo = "*", .numero = "0", .linea = -1, .cuenta = "1101", .fecha = {2025, 3, 7}, .tercero = "T1", .monto = 5,
           .usuario = "*"});
        l({.tipo = "010", .numero = "4", .linea = 1, .cuenta = "1102", .fecha = {2025, 3, 6}, .tercero = "N1", .monto = 21});
        l({.tipo = "010", .numero = "4", .linea = 2, .cuenta = "1102", .fecha = {2025, 3, 6}, .tercero = "ST", .monto = 22});
        l({.tipo = "010", .numero = "4", .linea = 3, .cuenta = "1102", .fecha = {2025, 3, 6}, .tercero = "", .monto = 23});
        l({.tipo = "010", .numero = "4", .linea = 4, .cuenta = "2101", .fecha = {2025, 3, 6}, .tercero = "T2", .monto = -66});
        // The branch and the placeholder company of the group.
        l({.empresa = "S-1", .tipo = "010", .numero = "1", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 8},
           .tercero = "T1", .monto = 11, .empresaConsolidacion = "J-1"});
        l({.empresa = "*", .tipo = "010", .numero = "1", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 9},
           .tercero = "T1", .monto = 13});
    }

    // A run of one month; the fiscal-year start is read when it runs (the
    // data functions have no database).
    ConsultaLibro mes(int m, int ano = 2025, const QString& empresa = QStringLiteral("J-1"))
    {
        ConsultaLibro q;
        q.ano = ano;
        q.mesDesde = q.mesHasta = m;
        q.empresa = empresa;
        q.matriz = QStringLiteral("J-1");
        q.momento = kMomento;
        return q;
    }

    ConsultaLibro rango(int d, int h, int ano = 2025)
    {
        ConsultaLibro q = mes(d, ano);
        q.mesHasta = h;
        RangoMeses r;
        if (verificarRangoMeses(mesCierre(c(), QDate(ano, d, 1)), d, h, ano, &r)) {
            q.anoDesde = r.anoDesde;
            q.anoHasta = r.anoHasta;
        }
        q.inicioEjercicio = inicioEjercicio(c(), QDate(q.primerAno(), d, 1));
        return q;
    }

    Recordset correr(const VarianteLibro& v, ConsultaLibro q)
    {
        if (!q.inicioEjercicio.isValid())
            q.inicioEjercicio = inicioEjercicio(c(), QDate(q.primerAno(), q.mesDesde, 1));
        if (q.encabezado.nombreEmpresa.isEmpty())
            q.encabezado = EncabezadoLibro::deSesion(sesion());
        return LibroAuxiliar(c()).filas(v, q);
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        sembrar();
    }
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    // The monthly ledger: openings, fillers, totals, scope, ranges and the
    // third parties coded like the old markers.
    void mensual_data()
    {
        QTest::addColumn<ConsultaLibro>("q");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QStringList>("pares");
        QTest::addColumn<QString>("total");

        const QStringList marzo{
            "1101 T1 010-3/1 300.00 0.00", "1101 T1 0-0/1 0.00 0.00", "1101 T2 0-0/1 0.00 0.00",
            "1102  010-4/3 23.00 0.00",     "1102  0-0/1 0.00 0.00",    "1102 N1 010-4/1 21.00 0.00",
            "1102 N1 0-0/1 0.00 0.00",      "1102 ST 010-4/2 22.00 0.00", "1102 ST 0-0/1 0.00 0.00",
            "1102 T1 0-0/1 0.00 0.00",      "2101 T1 010-3/2 0.00 300.00", "2101 T1 0-0/1 0.00 0.00",
            "2101 T2 010-4/4 0.00 66.00",   "2101 T2 0-0/1 0.00 0.00"};
        const QStringList paresMarzo{
            "1101 T1 | 1200.00 300.00 0.00 | 1200.00 300.00 0.00",
            "1101 T2 | 0.00 0.00 0.00 | 1200.00 300.00 0.00",
            "1102  | 0.00 23.00 0.00 | 70.00 66.00 0.00",
            "1102 N1 | 0.00 21.00 0.00 | 70.00 66.00 0.00",
            "1102 ST | 0.00 22.00 0.00 | 70.00 66.00 0.00",
            "1102 T1 | 70.00 0.00 0.00 | 70.00 66.00 0.00",
            "2101 T1 | 0.00 0.00 300.00 | -1270.00 0.00 366.00",
            "2101 T2 | -1270.00 0.00 66.00 | -1270.00 0.00 366.00"};
        // Every line from the year's start to the end of February counts in
        // the opening, '999' included; the '999' of March is no line of the
        // month but brings its pair (1101 T2) with a zero opening; the
        // placeholder line, the branch and the company '*' are left out.
        QTest::newRow("marzo") << mes(3) << marzo << paresMarzo << "0.00 366.00 366.00";
        // The first month of the fiscal year: the opening is the '999' alone.
        QTest::newRow("enero, primer mes")
            << mes(1)
            << QStringList{"1101 T1 010-1/1 200.00 0.00", "1101 T1 0-0/1 0.00 0.00", "2101 T2 010-1/2 0.00 200.00",
                           "2101 T2 0-0/1 0.00 0.00"}
            << QStringList{"1101 T1 | 1000.00 200.00 0.00 | 1000.00 200.00 0.00",
                           "2101 T2 | -1000.00 0.00 200.00 | -1000.00 0.00 200.00"}
            << "0.00 200.00 200.00";
        // A pair with lines only before the month prints once, on its filler.
        QTest::newRow("febrero")
            << mes(2)
            << QStringList{"1101 T1 0-0/1 0.00 0.00", "1102 T1 016-2/1 70.00 0.00", "1102 T1 0-0/1 0.00 0.00",
                           "2101 T2 016-2/2 0.00 70.00", "2101 T2 0-0/1 0.00 0.00"}
            << QStringList{"1101 T1 | 1200.00 0.00 0.00 | 1200.00 0.00 0.00",
                           "1102 T1 | 0.00 70.00 0.00 | 0.00 70.00 0.00",
                           "2101 T2 | -1200.00 0.00 70.00 | -1200.00 0.00 70.00"}
            << "0.00 70.00 70.00";
        ConsultaLibro q = mes(3);
        q.cuentaDesde = q.cuentaHasta = QStringLiteral("2101");
        QTest::newRow("rango de cuentas") << q << marzo.mid(10) << paresMarzo.mid(6) << "-1270.00 0.00 366.00";
        q.cuentaHasta.clear();
        QTest::newRow("un extremo vacío") << q << marzo << paresMarzo << "0.00 366.00 366.00";
        q.cuentaDesde = QStringLiteral("2101");
        q.cuentaHasta = QStringLiteral("1101");
        QTest::newRow("desde mayor que hasta") << q << QStringList() << QStringList() << QString();
        q = mes(3);
        q.terceroDesde = QStringLiteral("n1");  // bound as a code: capitals
        q.terceroHasta = QStringLiteral("ST ");
        QTest::newRow("rango de terceros")
            << q << QStringList{marzo[5], marzo[6], marzo[7], marzo[8]}
            << QStringList{"1102 N1 | 0.00 21.00 0.00 | 0.00 43.00 0.00", "1102 ST | 0.00 22.00 0.00 | 0.00 43.00 0.00"}
            << "0.00 43.00 0.00";
        // Consolidated: every company of the group but '*'; the totals add
        // up the companies.
        q = mes(3);
        q.consolidado = true;
        QStringList consolidado = marzo;
        consolidado.insert(1, QStringLiteral("1101 T1 010-1/1 11.00 0.00"));
        QStringList paresConsolidado = paresMarzo;
        paresConsolidado[0] = QStringLiteral("1101 T1 | 1200.00 311.00 0.00 | 1200.00 311.00 0.00");
        paresConsolidado[1] = QStringLiteral("1101 T2 | 0.00 0.00 0.00 | 1200.00 311.00 0.00");
        QTest::newRow("consolidado") << q << consolidado << paresConsolidado << "0.00 377.00 366.00";
        // The branch's own ledger.
        QTest::newRow("sucursal")
            << mes(3, 2025, QStringLiteral("S-1")) << QStringList{"1101 T1 010-1/1 11.00 0.00", "1101 T1 0-0/1 0.00 0.00"}
            << QStringList{"1101 T1 | 0.00 11.00 0.00 | 0.00 11.00 0.00"} << "0.00 11.00 0.00";
    }
    void mensual()
    {
        QFETCH(ConsultaLibro, q);
        QFETCH(QStringList, filas);
        QFETCH(QStringList, pares);
        QFETCH(QString, total);
        const Recordset r = correr(VarianteLibro::mensual(), q);
        QCOMPARE(lineas(r), filas);
        QCOMPARE(saldos(r), pares);
        QCOMPARE(totales(r), total);
    }

    // The 37 columns of a line and of a filler, in their order.
    void mensual_columnas()
    {
        ConsultaLibro q = mes(3);
        q.consolidado = true;
        const Recordset r = correr(VarianteLibro::mensual(), q);
        QCOMPARE(r.columnas(), 38);
        QCOMPARE(r.columna(25).nombre, QStringLiteral("NombreIDEmpresa"));
        QCOMPARE(r.columna(37).nombre, QStringLiteral("Relleno"));
        auto fila = [&](int i) {
            QStringList v;
            for (int k = 0; k < r.columnas(); ++k) {
                const QVariant x = r.valor(i, k);
                v << (x.metaType().id() == QMetaType::QDate ? x.toDate().toString(Qt::ISODate) : x.toString());
            }
            return v;
        };
        const QStringList cabeza{"COMERCIAL LIBRANTA", "J-1", " 0212-5550000", "", "AV. URDANETA, CARACAS", "J-1",
                                 "COMERCIAL LIBRANTA"};
        // The purchase of March 5 on 1101 T1, with its names.
        QCOMPARE(fila(0), (cabeza + QStringList{"010", "COMPRAS DE MERCANCIA", "3", "1", "COMPRA B", "1101", "CAJA",
                                               "2025-03-05", "FC", "FACTURA", "B-2", "T1", "ALFA", "*", "ANA", "120000",
                                               "30000", "0", "RIF", "120000", "3", "2025", "0", "31100", "0", "31100",
                                               "0", "37700", "36600", "1", "0"}));
        // The pair's filler: type and number '0', line 1, cost centre '*',
        // dated at the run, zero amounts.
        QCOMPARE(fila(2), (cabeza + QStringList{"0", "", "0", "1", "", "1101", "CAJA", "2030-01-02", "", "", "", "T1", "ALFA",
                                               "*", "", "120000", "0", "0", "RIF", "120000", "3", "2025", "0", "31100", "0",
                                               "31100", "0", "37700", "36600", "1", "1"}));
    }

    // Lines whose voucher type, document type, account or third party has
    // no catalogue row: none is listed; only the first two leave the totals.
    void catalogos_ausentes()
    {
        prueba::sinClavesForaneas(c());
        l({.tipo = "ZZZ", .numero = "1", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 12}, .tercero = "T1", .monto = 7});
        l({.tipo = "010", .numero = "7", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 12}, .tercero = "T1", .monto = 8,
           .tipoDocumento = "QQ"});
        l({.tipo = "010", .numero = "5", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 12}, .tercero = "XX", .monto = 9});
        l({.tipo = "010", .numero = "6", .linea = 1, .cuenta = "1103", .fecha = {2025, 3, 12}, .tercero = "T1", .monto = 4});
        // An opening on an account outside the chart.
        l({.tipo = "010", .numero = "6", .linea = 1, .cuenta = "1103", .fecha = {2025, 2, 12}, .tercero = "T1", .monto = 50});
        const Recordset r = correr(VarianteLibro::mensual(), mes(3));
        QCOMPARE(lineas(r).mid(0, 3), (QStringList{"1101 T1 010-3/1 300.00 0.00", "1101 T1 0-0/1 0.00 0.00",
                                                   "1101 T2 0-0/1 0.00 0.00"}));
        QVERIFY(!lineas(r).join(QLatin1Char(',')).contains(QLatin1String("XX")));
        QVERIFY(!lineas(r).join(QLatin1Char(',')).contains(QLatin1String("1103")));
        QCOMPARE(saldos(r).first(), QStringLiteral("1101 T1 | 1200.00 300.00 0.00 | 1200.00 309.00 0.00"));
        QCOMPARE(totales(r), QStringLiteral("50.00 379.00 366.00"));
        // The annual ledger counts only accounts of the chart in its openings.
        QCOMPARE(totales(correr(VarianteLibro::anual(), rango(3, 3))), QStringLiteral("0.00 384.00 366.00"));
    }

    // The fiscal year of companies closing in June or with no closing month.
    void ejercicio_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QStringList>("pares");
        // July opens the year of a June closing: its opening is July's '999'.
        QTest::newRow("junio: julio") << "J-6" << 7 << 2024 << QStringList{"1101 T1 | 500.00 0.00 0.00 | 500.00 0.00 0.00"};
        QTest::newRow("junio: enero") << "J-6" << 1 << 2025 << QStringList{"1101 T1 | 600.00 0.00 0.00 | 600.00 0.00 0.00"};
        QTest::newRow("junio: julio siguiente")
            << "J-6" << 7 << 2025 << QStringList{"1101 T1 | 0.00 7.00 0.00 | 0.00 7.00 0.00"};
        // Without closing month: a December closing, so 2024 stays out and
        // the '999' of January counts once.
        QTest::newRow("sin cierre: marzo") << "J-0" << 3 << 2025 << QStringList{"1101 T1 | 110.00 0.00 0.00 | 110.00 0.00 0.00"};
        QTest::newRow("sin cierre: enero") << "J-0" << 1 << 2025 << QStringList{"1101 T1 | 100.00 0.00 0.00 | 100.00 0.00 0.00"};
    }
    void ejercicio()
    {
        QFETCH(QString, empresa);
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QStringList, pares);
        prueba::empresa(c(), QStringLiteral("J-6"), QStringLiteral("J-6"), QStringLiteral("CIERRE JUNIO"), 6);
        prueba::empresa(c(), QStringLiteral("J-0"), QStringLiteral("J-0"), QStringLiteral("SIN CIERRE"), 0);
        auto en = [&](const char* e, const char* tipo, QDate f, qint64 m) {
            l({.empresa = QLatin1String(e), .tipo = QLatin1String(tipo), .fecha = f, .monto = m, .matriz = QLatin1String(e)});
        };
        en("J-6", "999", {2024, 7, 1}, 500);
        en("J-6", "010", {2024, 9, 15}, 100);
        en("J-6", "010", {2025, 7, 5}, 7);
        en("J-0", "010", {2024, 6, 1}, 1000);
        en("J-0", "999", {2025, 1, 1}, 100);
        en("J-0", "010", {2025, 2, 1}, 10);
        prueba::sesionEn(empresa, empresa, empresa);
        ConsultaLibro q = this->mes(mes, ano, empresa);
        q.matriz = empresa;
        QCOMPARE(saldos(correr(VarianteLibro::mensual(), q)), pares);
    }

    // The balances by third party: each account's total first, then its
    // pairs by code; no placeholder exclusion.
    void saldos_por_terceros_data()
    {
        QTest::addColumn<ConsultaLibro>("q");
        QTest::addColumn<QStringList>("filas");
        const QStringList marzo{"=1101 1200.00 305.00 0.00", "1101 T1 1200.00 305.00 0.00",
                                "=1102 70.00 66.00 0.00",    "1102  0.00 23.00 0.00",
                                "1102 N1 0.00 21.00 0.00",   "1102 ST 0.00 22.00 0.00",
                                "1102 T1 70.00 0.00 0.00",   "=2101 -1270.00 0.00 366.00",
                                "2101 T1 0.00 0.00 300.00",  "2101 T2 -1270.00 0.00 66.00"};
        // 1101 T2 has only a '999' line in March: no month row, not listed.
        QTest::newRow("marzo") << mes(3) << marzo;
        QTest::newRow("enero, primer mes") << mes(1)
                                           << QStringList{"=1101 1000.00 200.00 0.00", "1101 T1 1000.00 200.00 0.00",
                                                          "=2101 -1000.00 0.00 200.00", "2101 T2 -1000.00 0.00 200.00"};
        ConsultaLibro q = mes(3);
        q.consolidado = true;  // the whole group, company '*' included
        QStringList consolidado = marzo;
        consolidado[0] = QStringLiteral("=1101 1200.00 329.00 0.00");
        consolidado[1] = QStringLiteral("1101 T1 1200.00 329.00 0.00");
        QTest::newRow("consolidado") << q << consolidado;
        q = mes(3);
        q.terceroDesde = q.terceroHasta = QStringLiteral("T1");
        QTest::newRow("rango de terceros")
            << q << QStringList{"=1101 1200.00 305.00 0.00", "1101 T1 1200.00 305.00 0.00", "=1102 70.00 0.00 0.00",
                                "1102 T1 70.00 0.00 0.00",   "=2101 0.00 0.00 300.00",      "2101 T1 0.00 0.00 300.00"};
    }
    void saldos_por_terceros()
    {
        QFETCH(ConsultaLibro, q);
        QFETCH(QStringList, filas);
        const Recordset r = correr(VarianteLibro::saldosPorTerceros(), q);
        QCOMPARE(filasSaldos(r), filas);
        QCOMPARE(r.columnas(), 21);
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(r.valor(0, 14).toString(), QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(r.valor(0, 15).toString(), QStringLiteral("RIF"));
        QCOMPARE(r.valor(0, 16).toInt(), q.mesDesde);
        QCOMPARE(r.valor(0, 17).toInt(), 2025);
        QCOMPARE(r.valor(0, 18).toInt(), q.conRangoTerceros() ? 1 : 0);
        QCOMPARE(r.valor(0, 19).toInt(), q.consolidado ? 1 : 0);
    }

    // In the first month of the fiscal year a pair whose only line is the
    // opening voucher is listed with its opening.
    void saldos_por_terceros_solo_apertura()
    {
        l({.tipo = "999", .numero = "1", .linea = 3, .cuenta = "1102", .fecha = {2025, 1, 1}, .tercero = "T2", .monto = 50});
        QCOMPARE(filasSaldos(correr(VarianteLibro::saldosPorTerceros(), mes(1))),
                 (QStringList{"=1101 1000.00 200.00 0.00", "1101 T1 1000.00 200.00 0.00", "=1102 50.00 0.00 0.00",
                              "1102 T2 50.00 0.00 0.00", "=2101 -1000.00 0.00 200.00", "2101 T2 -1000.00 0.00 200.00"}));
    }

    // The annual ledger and its detailed form over a range of months.
    void anual()
    {
        // A line of the same voucher and line number in February and March.
        l({.tipo = "010", .numero = "8", .linea = 1, .cuenta = "1102", .fecha = {2025, 2, 20}, .tercero = "T2", .monto = 1});
        l({.tipo = "010", .numero = "8", .linea = 1, .cuenta = "1102", .fecha = {2025, 3, 20}, .tercero = "T2", .monto = 2});
        Recordset r = correr(VarianteLibro::anual(), rango(3, 3));
        QCOMPARE(r.columnas(), 40);
        // Placeholder lines count; the '999' of March does not.
        QCOMPARE(lineas(r).mid(0, 3), (QStringList{"1101 T1 010-3/1 300.00 0.00", "1101 T1 *-0/-1 5.00 0.00",
                                                   "1101 T1 0-0/1 0.00 0.00"}));
        QCOMPARE(saldos(r)[0], QStringLiteral("1101 T1 | 1200.00 305.00 0.00 | 1200.00 305.00 0.00"));
        QCOMPARE(r.valor(0, 27).toInt(), 3);
        QCOMPARE(r.valor(0, 28).toInt(), 2025);
        QCOMPARE(r.valor(0, 36).toInt(), 3);
        QCOMPARE(r.valor(0, 37).toInt(), 2025);
        QCOMPARE(r.valor(0, 38).toInt(), 0);
        // February to March: the January opening, both lines of voucher 8.
        r = correr(VarianteLibro::anual(), rango(2, 3));
        QVERIFY(lineas(r).contains(QStringLiteral("1102 T2 010-8/1 1.00 0.00")));
        QVERIFY(lineas(r).contains(QStringLiteral("1102 T2 010-8/1 2.00 0.00")));
        QCOMPARE(totales(r), QStringLiteral("0.00 444.00 436.00"));
        // Consolidated: the whole group, company '*' included.
        ConsultaLibro q = rango(3, 3);
        q.consolidado = true;
        r = correr(VarianteLibro::anual(), q);
        QCOMPARE(saldos(r)[0], QStringLiteral("1101 T1 | 1200.00 329.00 0.00 | 1200.00 329.00 0.00"));
        QCOMPARE(r.valor(0, 38).toInt(), 1);
    }

    void detallado()
    {
        ConsultaLibro q = rango(3, 3);
        q.consolidado = true;
        const Recordset r = correr(VarianteLibro::detallado(), q);
        QCOMPARE(r.columnas(), 44);
        auto col = [&](int i, int n) { return r.valor(i, n - 1).toString(); };
        // 1101 T1: March 5 (J-1), 7 (placeholder), 8 (S-1, consolidation of
        // J-1), 9 (company '*'), then the filler.
        QCOMPARE(col(0, 13), QStringLiteral("J-1"));
        QCOMPARE(col(0, 14), QStringLiteral("0"));
        QCOMPARE(col(0, 21), QStringLiteral("OC-7"));
        QCOMPARE(col(0, 22), QString());
        QCOMPARE(col(2, 13), QStringLiteral("S-1"));
        QCOMPARE(col(2, 14), QStringLiteral("J-1"));
        QCOMPARE(col(3, 13), QStringLiteral("*"));
        QCOMPARE(col(4, 8), QStringLiteral("0"));
        QCOMPARE(col(4, 13), QString());
        QCOMPARE(col(4, 14), QString());
        QCOMPARE(col(4, 28), QStringLiteral("0"));
        QCOMPARE(col(4, 30), QStringLiteral("RIF"));
        QCOMPARE(r.columna(29).nombre, QStringLiteral("NombreIDEmpresa"));
        QCOMPARE(col(0, 32), QStringLiteral("3"));
        QCOMPARE(col(0, 41), QStringLiteral("3"));
        QCOMPARE(col(0, 42), QStringLiteral("2025"));
        QCOMPARE(col(0, 43), QStringLiteral("1"));
    }

    // A range from one calendar year into the next, for a June closing.
    void anual_entre_dos_anos()
    {
        prueba::empresa(c(), QStringLiteral("J-6"), QStringLiteral("J-6"), QStringLiteral("CIERRE JUNIO"), 6);
        auto en = [&](const char* tipo, QDate f, qint64 m) {
            l({.empresa = "J-6", .tipo = QLatin1String(tipo), .fecha = f, .monto = m, .matriz = "J-6"});
        };
        en("999", {2024, 7, 1}, 500);
        en("010", {2024, 9, 15}, 100);
        en("010", {2025, 2, 10}, 50);
        en("010", {2025, 7, 5}, 7);
        prueba::sesionEn(QStringLiteral("J-6"), QStringLiteral("J-6"), QStringLiteral("CIERRE JUNIO"));
        ConsultaLibro q = rango(9, 2);
        q.empresa = q.matriz = QStringLiteral("J-6");
        QCOMPARE(q.primerAno(), 2024);
        QCOMPARE(q.ultimoAno(), 2025);
        const Recordset r = correr(VarianteLibro::anual(), q);
        QCOMPARE(lineas(r), (QStringList{"1101 T1 010-1/1 100.00 0.00", "1101 T1 010-1/1 50.00 0.00", "1101 T1 0-0/1 0.00 0.00"}));
        QCOMPARE(saldos(r), QStringList{"1101 T1 | 500.00 150.00 0.00 | 500.00 150.00 0.00"});
        QCOMPARE(r.valor(0, 28).toInt(), 2024);
        QCOMPARE(r.valor(0, 37).toInt(), 2025);
    }

    // The ledger of one account of a chosen company, in both orders.
    void sucursal_data()
    {
        QTest::addColumn<int>("orden");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("documento") << int(VarianteLibro::Orden::Documento) << "1101"
                                   << QStringList{"1101 T1 0-0/1 0.00 0.00", "1101 T1 *-0/-1 1.00 0.00",
                                                  "1101 T1 010-2/1 5.00 0.00", "1101 T1 010-1/1 11.00 0.00"};
        QTest::newRow("fecha") << int(VarianteLibro::Orden::Fecha) << "1101"
                               << QStringList{"1101 T1 010-2/1 5.00 0.00", "1101 T1 *-0/-1 1.00 0.00",
                                              "1101 T1 010-1/1 11.00 0.00", "1101 T1 0-0/1 0.00 0.00"};
        // Only lines posted on exactly that code: a parent account lists none.
        QTest::newRow("cuenta padre") << int(VarianteLibro::Orden::Fecha) << "1" << QStringList();
    }
    void sucursal()
    {
        QFETCH(int, orden);
        QFETCH(QString, cuenta);
        QFETCH(QStringList, filas);
        l({.empresa = "S-1", .tipo = "010", .numero = "2", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 2},
           .tercero = "T1", .monto = 5, .descripcion = "B"});
        l({.empresa = "S-1", .tipo = "*", .numero = "0", .linea = -1, .cuenta = "1101", .fecha = {2025, 3, 3},
           .tercero = "T1", .monto = 1, .descripcion = "A", .usuario = "*"});
        l({.empresa = "S-1", .tipo = "010", .numero = "2", .linea = 2, .cuenta = "1102", .fecha = {2025, 3, 2},
           .tercero = "T1", .monto = 3});
        ConsultaLibro q = mes(3, 2025, QStringLiteral("S-1"));
        q.cuentaDesde = cuenta;
        q.consolidado = true;  // no consolidated run for one chosen company
        const Recordset r = correr(VarianteLibro::sucursal(VarianteLibro::Orden(orden)), q);
        QCOMPARE(lineas(r), filas);
        if (!r.vacio()) {
            QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("LIBRANTA VALENCIA"));
            QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("S-1"));
            QCOMPARE(r.valor(0, 2).toString(), QStringLiteral(" 0212-5550000"));
            QCOMPARE(r.valor(0, 36).toInt(), 0);
            QCOMPARE(totales(r), QStringLiteral("0.00 17.00 0.00"));
        }
    }

    // The month ranges of the annual ledgers.
    void rango_de_meses_data()
    {
        QTest::addColumn<int>("cierre");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<QString>("esperado");
        const QString menor = QStringLiteral("Mes desde debe ser menor o igual a mes hasta!");
        const QString mayorCierre = QStringLiteral("Mes desde debe ser mayor a mes de cierre del periodo!");
        const QString hastaCierre = QStringLiteral("Mes hasta debe ser menor o igual al mes de cierre del periodo!");
        QTest::newRow("calendario") << 12 << 3 << 5 << "2025-2025";
        QTest::newRow("calendario un mes") << 12 << 5 << 5 << "2025-2025";
        QTest::newRow("calendario al revés") << 12 << 5 << 3 << menor;
        QTest::newRow("junio: antes del cierre") << 6 << 2 << 6 << "2025-2025";
        QTest::newRow("junio: después del cierre") << 6 << 7 << 11 << "2025-2025";
        QTest::newRow("junio: cruza el cierre") << 6 << 5 << 8 << hastaCierre;
        QTest::newRow("junio: de un año al otro") << 6 << 9 << 2 << "2024-2025";
        QTest::newRow("junio: hasta el cierre") << 6 << 7 << 6 << "2024-2025";
        QTest::newRow("junio: desde antes del cierre") << 6 << 5 << 2 << mayorCierre;
        QTest::newRow("junio: más de un año") << 6 << 10 << 8 << hastaCierre;
    }
    void rango_de_meses()
    {
        QFETCH(int, cierre);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(QString, esperado);
        RangoMeses r;
        const Resultado x = verificarRangoMeses(cierre, desde, hasta, 2025, &r);
        QCOMPARE(x ? QStringLiteral("%1-%2").arg(r.anoDesde).arg(r.anoHasta) : x.mensaje(), esperado);
        if (!x) {
            QCOMPARE(x.titulo(), QStringLiteral("Error"));
            QCOMPARE(x.icono(), Icono::Exclamacion);
        }
    }

    // The routine's arguments carry the whole run.
    void argumentos()
    {
        ConsultaLibro q = rango(9, 2);
        q.cuentaDesde = QStringLiteral("1101");
        q.terceroHasta = QStringLiteral("T9");
        q.consolidado = true;
        const ConsultaLibro b = ConsultaLibro::desdeArgumentos(q.argumentos());
        QCOMPARE(b.argumentos(), q.argumentos());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ConsultaLibro::desdeArgumentos({1, 2}));
    }
};

LIBRANTA_DB_TEST(PruebaLibroAuxiliar)
#include "libroauxiliar_test.moc"
