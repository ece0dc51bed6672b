// The day-voucher builder against the vouchers worked out by hand from the
// daily sales examples, for the head company and for a branch.
#include <QtTest/QtTest>

#include "interfaces/backoffice/comprobantesdiarios.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// The text must parse as an amount, because the result is dereferenced without a check.
Monto m(const char* t) { return *Monto::parse(QLatin1String(t)); }

// Builds one summary row from the few values a case cares about; the defaults fill in the rest.
// For example, fila(1, 1, 1, "100.00", "10.00", "14.40") is a type 1 row of 1 December for
// register 1, with no account, third party * and documents 1001 to 1009.
FilaResumenVentas fila(int tipo, int dia, qint64 caja, const char* a, const char* b = "0", const char* c = "0",
                       const QString& cuenta = QString(), const QString& tercero = QStringLiteral("*"),
                       const QString& descripcion = QString(), const QString& ini = QStringLiteral("1001"),
                       const QString& fin = QStringLiteral("1009"))
{
    FilaResumenVentas f;
    f.tipoRegistro = tipo;
    f.fecha = QDate(2026, 12, dia);
    f.numeroCaja = caja;
    // Thirteen characters on purpose: the sales line is expected to keep just the first ten in
    // Documento2, so a shorter serial would not show the cut.
    f.serie = QStringLiteral("Z1A0012345678");
    // Types 1 to 4, the sales and returns, carry a Z report and, below, 16 percent tax. Types 5 to
    // 9, the money and receivable rows, have an empty report and a zero rate.
    f.reporteZ = tipo <= 4 ? QStringLiteral("77") : QString();
    f.totalA = m(a);
    f.totalB = m(b);
    f.totalC = m(c);
    f.cuenta = cuenta;
    f.tercero = tercero;
    f.descripcion = descripcion;
    f.docInicial = ini;
    f.docFinal = fin;
    f.porcentajeImpuesto = tipo <= 4 ? Decimal::entero(16) : Decimal::entero(0);
    return f;
}

// Each account code is different, so the account printed in a voucher line shows which field of
// the map the builder picked. The two third parties do the same: V-1 is expected on sales, returns
// and the closing difference, G-2 on the tax lines.
MapaCuentasOficina mapa()
{
    MapaCuentasOficina x;
    x.CtaVentaGravada = QStringLiteral("410101");
    x.CtaVentaExenta = QStringLiteral("410102");
    x.CtaImpuestoVenta = QStringLiteral("240801");
    x.CtaPorCobrarDiferenciaCierre = QStringLiteral("139501");
    x.CtaDevolucionVenta = QStringLiteral("417501");
    x.CtaImpuestoDevVenta = QStringLiteral("240804");
    x.CtaDevolucionVentaExenta = QStringLiteral("417502");
    x.CtaPorCobrar = QStringLiteral("130505");
    x.TerceroVentaTienda = QStringLiteral("V-1");
    x.TerceroTributario = QStringLiteral("G-2");
    return x;
}

// One text per voucher: "type company/head [mirror of #i]" then per line
// "line account third-party debit credit [LineaPertenece/Tipo]".
QStringList texto(const QVector<ComprobanteInterfaz>& v)
{
    QStringList t;
    for (const ComprobanteInterfaz& c : v) {
        QString s = QStringLiteral("%1 %2/%3").arg(c.tipo, c.empresa, c.matriz);
        // A negative index marks a voucher that mirrors nothing. Otherwise it is the position, in
        // this same vector, of the branch voucher being mirrored.
        if (c.espejoDe >= 0)
            s += QStringLiteral(" espejo de %1").arg(c.espejoDe);
        for (const LineaMovimiento& l : c.lineas) {
            // The four texts go in through one arg call, which replaces its markers in a single
            // pass, so a percent sign inside a value cannot be taken for another marker.
            s += QStringLiteral(" | %1 %2 %3 %4 %5").arg(l.Linea).arg(l.Cuenta, l.Tercero, l.ValorDebito.toString(),
                                                         l.ValorCredito.toString());
            // Printed when either value is non-zero, so ordinary lines stay short while the first
            // mirror line still shows as 3/0.
            if (l.LineaPertenece || l.Tipo)
                s += QStringLiteral(" %1/%2").arg(l.LineaPertenece).arg(l.Tipo);
        }
        t << s;
    }
    return t;
}

// The head company is J-1 in both cases; a branch differs in its own code and name and in asking
// for the mirror voucher.
ParametrosDiarios parametros(bool sucursal)
{
    ParametrosDiarios p;
    p.empresa = sucursal ? QStringLiteral("S-1") : QStringLiteral("J-1");
    p.matriz = QStringLiteral("J-1");
    p.usuario = QStringLiteral("ANA");
    p.nombreEmpresa = sucursal ? QStringLiteral("EMPRESA S-1") : QStringLiteral("EMPRESA J-1");
    p.espejo = sucursal;
    // Only 111010 has a bank third party. Rows on 111005 or 111099 find no entry here and are
    // expected to keep the * they came with.
    p.tercerosBanco.insert(QStringLiteral("111010"), QStringLiteral("J-9"));
    return p;
}

} // namespace

// Qt runs each private slot as a test, and calls comprobantes once for every row that
// comprobantes_data adds.
class PruebaComprobantesDiarios : public QObject {
    Q_OBJECT

private slots:
    // Expected vouchers are full texts, so a change in line order, numbering, account or amount
    // fails the row. Whatever the rows leave unbalanced goes to 139501: with all the classes
    // together, debits of 85.20 meet credits of 41.60, and the last line credits the missing
    // 43.60.
    void comprobantes_data()
    {
        // QFETCH finds a column by name and checks its type, so these names and types must match
        // the ones fetched in comprobantes.
        QTest::addColumn<bool>("sucursal");
        QTest::addColumn<QVector<FilaResumenVentas>>("filas");
        QTest::addColumn<QStringList>("esperado");
        const QString b1 = QStringLiteral("111005"), t1 = QStringLiteral("111010");
        // The net sale is totalA less totalB, 100.00 - 10.00 = 90.00, and totalC is its tax, 16
        // percent of 90.00 = 14.40. The register should therefore hand in 104.40, the figure the
        // deposits below are measured against.
        const FilaResumenVentas venta = fila(1, 1, 1, "100.00", "10.00", "14.40");
        // The deposit equals 90.00 + 14.40, so no difference line may appear.
        QTest::newRow("cuadrado") << false << QVector{venta, fila(5, 1, 1, "104.40", "0", "0", b1)}
                                  << QStringList{QStringLiteral("009 J-1/J-1 | 1 410101 V-1 0.00 90.00 | 2 240801 G-2 0.00 14.40 "
                                                                "| 3 111005 * 104.40 0.00")};
        // The deposit is 4.40 below the 104.40 due, and the shortage is debited to the difference
        // account.
        QTest::newRow("faltante") << false << QVector{venta, fila(5, 1, 1, "100.00", "0", "0", b1)}
                                  << QStringList{QStringLiteral("009 J-1/J-1 | 1 410101 V-1 0.00 90.00 | 2 240801 G-2 0.00 14.40 "
                                                                "| 3 111005 * 100.00 0.00 | 4 139501 V-1 4.40 0.00")};
        // A deposit row counts totalA plus totalB: 60.00 + 50.00 = 110.00, which is 5.60 over the
        // 104.40 due and so credited.
        QTest::newRow("sobrante") << false << QVector{venta, fila(5, 1, 1, "60.00", "50.00", "0", b1)}
                                  << QStringList{QStringLiteral("009 J-1/J-1 | 1 410101 V-1 0.00 90.00 | 2 240801 G-2 0.00 14.40 "
                                                                "| 3 111005 * 110.00 0.00 | 4 139501 V-1 0.00 5.60")};
        // A credit sale counts in its group and as its own receivable.
        QTest::newRow("credito") << false
                                 << QVector{fila(8, 1, 0, "232.00", "0", "0", QString(), QStringLiteral("C-7"), QStringLiteral("CUENTA X COBRAR X")),
                                            fila(1, 1, 1, "200.00", "0", "32.00")}
                                 << QStringList{QStringLiteral("009 J-1/J-1 | 1 410101 V-1 0.00 200.00 | 2 240801 G-2 0.00 32.00 "
                                                               "| 3 130505 C-7 232.00 0.00")};
        // Returns, exempt sales, card payments and an outflow; a credit
        // return: everything on its side.
        QTest::newRow("todas las clases")
            << false
            << QVector{fila(2, 1, 1, "50.00", "5.00", "7.20"), fila(3, 1, 1, "30.00"), fila(4, 1, 1, "10.00"),
                       fila(6, 1, 0, "20.00", "0", "0", t1, QStringLiteral("*"), QStringLiteral("BANCO")),
                       fila(7, 1, 0, "3.00", "0", "0", QStringLiteral("519530"), QStringLiteral("J-4")),
                       fila(9, 1, 0, "11.60", "0", "0", QString(), QStringLiteral("C-7"))}
            << QStringList{QStringLiteral("009 J-1/J-1 | 1 417501 V-1 45.00 0.00 | 2 240804 G-2 7.20 0.00 | 3 410102 V-1 0.00 30.00 "
                                          "| 4 417502 V-1 10.00 0.00 | 5 111010 J-9 20.00 0.00 | 6 519530 J-4 3.00 0.00 "
                                          "| 7 130505 C-7 0.00 11.60 | 8 139501 V-1 0.00 43.60")};
        // Two days: two vouchers, each numbered from line 1.
        QTest::newRow("dos días") << false << QVector{fila(5, 2, 1, "10.00", "0", "0", b1), venta, fila(3, 2, 1, "10.00")}
                                  << QStringList{QStringLiteral("009 J-1/J-1 | 1 410101 V-1 0.00 90.00 | 2 240801 G-2 0.00 14.40 "
                                                                "| 3 139501 V-1 104.40 0.00"),
                                                 QStringLiteral("009 J-1/J-1 | 1 410102 V-1 0.00 10.00 | 2 111005 * 10.00 0.00")};
        // A branch: the deposit through its own account, mirrored.
        QTest::newRow("sucursal cuadrada")
            << true << QVector{venta, fila(5, 1, 1, "104.40", "0", "0", b1)}
            << QStringList{QStringLiteral("009 S-1/J-1 | 1 410101 V-1 0.00 90.00 | 2 240801 G-2 0.00 14.40 | 3 S-1 * 104.40 0.00"),
                           QStringLiteral("021 J-1/J-1 espejo de 0 | 1 111005 * 104.40 0.00 3/0 | 2 S-1 * 0.00 104.40 3/1")};
        QTest::newRow("sucursal faltante")
            << true << QVector{venta, fila(5, 1, 1, "100.00", "0", "0", b1)}
            << QStringList{QStringLiteral("009 S-1/J-1 | 1 410101 V-1 0.00 90.00 | 2 240801 G-2 0.00 14.40 | 3 S-1 * 100.00 0.00 "
                                          "| 4 139501 V-1 4.40 0.00"),
                           QStringLiteral("021 J-1/J-1 espejo de 0 | 1 111005 * 100.00 0.00 3/0 | 2 S-1 * 0.00 100.00 3/1")};
        // A card row: the bank's third party on the branch line only; a
        // day without bank rows has no mirror voucher.
        QTest::newRow("sucursal tarjeta y día sin banco")
            << true
            << QVector{fila(3, 1, 1, "20.00"), fila(6, 1, 0, "20.00", "0", "0", t1, QStringLiteral("*"), QStringLiteral("BANCO")),
                       fila(3, 2, 1, "5.00")}
            << QStringList{QStringLiteral("009 S-1/J-1 | 1 410102 V-1 0.00 20.00 | 2 S-1 J-9 20.00 0.00"),
                           QStringLiteral("021 J-1/J-1 espejo de 0 | 1 111010 * 20.00 0.00 2/0 | 2 S-1 * 0.00 20.00 2/1"),
                           QStringLiteral("009 S-1/J-1 | 1 410102 V-1 0.00 5.00 | 2 139501 V-1 5.00 0.00")};
    }

    void comprobantes()
    {
        QFETCH(bool, sucursal);
        QFETCH(QVector<FilaResumenVentas>, filas);
        QFETCH(QStringList, esperado);
        // Rows are passed in the order each case lists them, some out of sequence: a type 8 row
        // before a type 1, or day 2 before day 1. The expected texts still run by day and then by
        // type, so the builder must not rely on sorted input.
        const QVector<ComprobanteInterfaz> v = comprobantesDiarios(filas, mapa(), parametros(sucursal));
        QCOMPARE(texto(v), esperado);
        for (const ComprobanteInterfaz& c : v) {
            // Debits and credits are summed separately for each voucher, so a mirror has to
            // balance by itself and cannot lean on the branch voucher.
            Monto d, k;
            for (const LineaMovimiento& l : c.lineas) {
                d += l.ValorDebito;
                k += l.ValorCredito;
                QCOMPARE(l.Usuario, QStringLiteral("ANA"));
                QCOMPARE(l.GrupoLinea, l.Linea);
            }
            QCOMPARE(d, k);
            QCOMPARE(c.ano, 2026);
            QCOMPARE(c.mes, 12);
            QVERIFY(!c.documentoEsNumero);
        }
    }

    void columnasDeDocumentoYDescripciones()
    {
        QVector<FilaResumenVentas> filas{
            fila(1, 3, 5, "100.00", "0", "16.00"),
            fila(2, 3, 5, "10.00", "0", "1.60", QString(), QStringLiteral("*"), QString(), QStringLiteral("10 "), QStringLiteral(" 12")),
            fila(6, 3, 0, "5.00", "0", "0", QStringLiteral("111099"), QStringLiteral("*"), QStringLiteral("BANCO D'ORO")),
            fila(7, 3, 0, "1.00", "0", "0", QStringLiteral("519530"), QStringLiteral("*"), QString(100, QLatin1Char('x')),
                 QStringLiteral("4"), QStringLiteral("4")),
            fila(8, 3, 0, "50.00", "0", "0", QString(), QStringLiteral("C-7"), QStringLiteral("CUENTA X COBRAR D'ALBA"),
                 QStringLiteral("1077"), QStringLiteral("1077"))};
        // The document numbers remain 4 and 4, so the N/A expected below does not come from blank
        // numbers.
        filas[3].serie.clear(); // an outflow without a document
        // The voucher is copied by value because first() refers into a temporary vector; a
        // reference kept here would dangle after this statement.
        const ComprobanteInterfaz c = comprobantesDiarios(filas, mapa(), parametros(false)).first();
        QCOMPARE(c.lineas[0].Descripcion, QStringLiteral("VENTAS GRAVADAS CAJA  5"));
        // First and last document are joined by a hyphen; when both are equal, as with 1077 below,
        // the number stands once.
        QCOMPARE(c.lineas[0].Documento, QStringLiteral("1001-1009"));
        // The fiscal sales book reads the printer serial and the Z report.
        QCOMPARE(c.lineas[0].Documento2, QStringLiteral("Z1A0012345"));
        QCOMPARE(c.lineas[0].Documento3, QStringLiteral("77"));
        QCOMPARE(c.lineas[0].PorcentajeImpuesto, Decimal::entero(16));
        QCOMPARE(c.lineas[0].TipoDocumento, QStringLiteral("FV"));
        QCOMPARE(c.lineas[0].Fecha, QDate(2026, 12, 3));
        // The creation date comes from the row's day, not from the clock, so the result does not
        // depend on when the test runs.
        QCOMPARE(c.lineas[0].FechaCreacion->date(), QDate(2026, 12, 3));
        QCOMPARE(c.lineas[3].Descripcion, QStringLiteral("DEVOLUCIONES DE VENTA GRAVADAS CAJA  5 SEGUN FACTURAS : 10-12"));
        // The apostrophe in the bank's name becomes a caret, as it does in the receivable's text
        // below.
        QCOMPARE(c.lineas[4].Descripcion, QStringLiteral("TARJETAS DEBITO-CREDITO BANCO D^ORO"));
        QCOMPARE(c.lineas[4].Tercero, QStringLiteral("*")); // a terminal without TerceroBanco
        // On a card line these two columns hold the account and a 0 instead of the printer serial
        // and the Z report.
        QCOMPARE(c.lineas[4].Documento2, QStringLiteral("111099"));
        QCOMPARE(c.lineas[4].Documento3, QStringLiteral("0"));
        QCOMPARE(c.lineas[4].TipoDocumento, QStringLiteral("TD"));
        // The row's description has 100 characters, and the line keeps 85.
        QCOMPARE(c.lineas[5].Descripcion.size(), 85);
        QCOMPARE(c.lineas[5].Documento, QStringLiteral("N/A")); // an outflow without a document
        QCOMPARE(c.lineas[5].TipoDocumento, QStringLiteral("RC"));
        QCOMPARE(c.lineas[6].Descripcion, QStringLiteral("CUENTA X COBRAR D^ALBA"));
        QCOMPARE(c.lineas[6].Documento2, QString());
        // The balance line takes the day's last document fields.
        const LineaMovimiento& saldo = c.lineas.last();
        // Credits are 100.00 + 16.00 = 116.00 and debits 10.00 + 1.60 + 5.00 + 1.00 + 50.00 =
        // 67.60, so the day is 48.40 short.
        QCOMPARE(saldo.Descripcion, ventas::kFaltante);
        QCOMPARE(saldo.TipoDocumento, QStringLiteral("RC"));
        QCOMPARE(saldo.Documento, QStringLiteral("1077"));
        QCOMPARE(saldo.PorcentajeImpuesto, Decimal::entero(0));

        ParametrosDiarios p = parametros(true);
        // The card row alone, at a branch: s[0] is the branch's voucher and s[1] its mirror. The
        // description now names the company in place of the bank.
        const QVector<ComprobanteInterfaz> s = comprobantesDiarios({filas[2]}, mapa(), p);
        QCOMPARE(s[0].lineas[0].Descripcion, QStringLiteral("TARJETAS DEBITO-CREDITO  EMPRESA S-1"));
        QCOMPARE(s[1].lineas[0].Descripcion, s[0].lineas[0].Descripcion);
        // The mirror's second line names the branch and the type of the voucher it answers, while
        // the branch's own line holds the text 0 there.
        QCOMPARE(s[1].lineas[1].EmpresaConsolidacion, QStringLiteral("S-1"));
        QCOMPARE(s[1].lineas[1].TipoComprobanteConsolidacion, QStringLiteral("009"));
        QCOMPARE(s[0].lineas[0].EmpresaConsolidacion, QStringLiteral("0"));
        // No rows must give no vouchers at all, not one without lines.
        QVERIFY(comprobantesDiarios({}, mapa(), p).isEmpty());
    }
};

// The moc include that follows must stay after the class, since the generated code needs its full
// definition.
LIBRANTA_TEST(PruebaComprobantesDiarios)
#include "comprobantesdiarios_test.moc"
