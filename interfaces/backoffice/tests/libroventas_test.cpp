// The fiscal sales book of the back office's daily sales as the daily
// sales pass posts them: each row's bases, IVA and exempt sales against
// the back office's own sums of the documents of its range, to the cent.
#include <QtTest/QtTest>

#include "books/libroventas.h"
#include "books/tests/montos_libro.h"
#include "datos_pases.h"
#include "interfaces/backoffice/pasesoficina.h"
#include "interfaces/backoffice/ventasdiarias.h"

using namespace lib;

class PruebaLibroVentasOficina : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion o{QStringLiteral("oficina")};
    MapaCuentasOficina mapa;

    // The first day of the demonstration's register, its documents
    // replaced: invoices at 16 % and at 8 % whose IVA, rounded, gives back
    // no base to the cent, two exempt invoices and a return.
    void cargarDia()
    {
        Transaccion t(o);
        for (const char* tabla : {"VENTAS", "DEVVENTAS", "PAGOSVENTA", "DEPOSITOS", "SALIDASCAJA"})
            o.ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        const QDateTime dia(prueba::kMesOficina, QTime(10, 0));
        const QString venta = QStringLiteral("INSERT INTO VENTAS (NumeroFactura, Serie, Fecha, Cliente, TipoVenta, TotalMercancia, "
                                             "TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto, InterContable) "
                                             "VALUES (?, 'S01', ?, 'V-00000001-0', 1, ?, ?, ?, '0', ?, 0)");
        o.ejecutar(venta, {1001, dia, QStringLiteral("5000.00"), QStringLiteral("0"), QStringLiteral("800.00"), QStringLiteral("16")});
        o.ejecutar(venta, {1002, dia, QStringLiteral("850.00"), QStringLiteral("50.10"), QStringLiteral("127.98"), QStringLiteral("16")});
        o.ejecutar(venta, {1003, dia, QStringLiteral("250.05"), QStringLiteral("0"), QStringLiteral("20.00"), QStringLiteral("8")});
        o.ejecutar(venta, {1004, dia, QStringLiteral("500.00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
        o.ejecutar(venta, {1005, dia, QStringLiteral("220.00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("16")});
        o.ejecutar(QStringLiteral("INSERT INTO DEVVENTAS (NumeroDevolucion, NumeroFactura, Serie, Fecha, Cliente, TipoVenta, "
                                  "TotalMercancia, TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto, InterContable) "
                                  "VALUES (501, 1001, 'S01', ?, 'V-00000001-0', 1, '100.01', '0', '16.00', '0', '16', 0)"),
                   {dia});
        t.confirmar();
    }

private slots:
    void init()
    {
        prueba::abrirPases(c, o, mapa);
        cargarDia();
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 1 WHERE Codigo = '240801'"));
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 3 WHERE Codigo = '240804'"));
    }
    void cleanup() { prueba::cerrarPases(c, o); }

    // The day's rows in the head company's book: a row per rate and range,
    // the exempt invoices apart (once, whether their account is of the
    // exempt sales class or of none).
    void libro_igual_a_la_oficina_data()
    {
        QTest::addColumn<int>("claseExenta");
        QTest::newRow("cuenta exenta sin clase") << 0;
        QTest::newRow("cuenta exenta de ventas no gravadas") << 6;
    }
    void libro_igual_a_la_oficina()
    {
        QFETCH(int, claseExenta);
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = ? WHERE Codigo = '410102'"), {claseExenta});
        // the back office's own sums of the documents, per rate
        QStringList sumas;
        for (const char* tabla : {"VENTAS", "DEVVENTAS"}) {
            const Recordset r = o.consultar(
                QStringLiteral("SELECT CASE WHEN TotalImpuesto <> 0 THEN PorcentajeImpuesto ELSE 0 END AS Tasa, "
                               "CAST(SUM(%2) AS BIGINT) AS Base, CAST(SUM(%3) AS BIGINT) AS Impuesto FROM %1 GROUP BY 1")
                    .arg(QLatin1String(tabla), centimosOficina(QStringLiteral("(TotalMercancia - TotalDescuento)")),
                         centimosOficina(QStringLiteral("TotalImpuesto"))));
            for (int i = 0; i < r.cantidad(); ++i)
                sumas << QStringLiteral("%1 %2 %3 %4")
                             .arg(QLatin1String(tabla),
                                  Decimal::desdeVariant(r.valor(i, r.indiceColumna(QStringLiteral("Tasa"))))->toString(2),
                                  Monto::centimos(r.valor(i, r.indiceColumna(QStringLiteral("Base"))).toLongLong()).toString(),
                                  Monto::centimos(r.valor(i, r.indiceColumna(QStringLiteral("Impuesto"))).toLongLong()).toString());
        }
        std::sort(sumas.begin(), sumas.end());
        QCOMPARE(sumas, (QStringList{"DEVVENTAS 16.00 100.01 16.00", "VENTAS 0.00 720.00 0.00", "VENTAS 16.00 5799.90 927.98",
                                     "VENTAS 8.00 250.05 20.00"}));

        ParametrosOficina p = prueba::parametrosPase();
        p.nombreEmpresa = QStringLiteral("EMPRESA J-1");
        QCOMPARE(VentasDiarias(c, o, mapa, p).InterfazVentasMatriz().estado, SalidaOficina::Contabilizado);

        ConsultaLibroVentas q;
        q.matriz = QStringLiteral("J-1");
        q.desde = p.desde;
        q.hasta = p.hasta;
        q.tasas = tasasDelRango(q.hasta);
        QStringList libro = prueba::montosLibroVentas(ConsolidadoVentas(c).filas(q));
        std::sort(libro.begin(), libro.end());
        const QString nada = QStringLiteral("0.00 0.00 0.00");
        QCOMPARE(libro, (QStringList{"D 501-501 | 16.00 -100.01 -16.00 | " + nada + " | 0.00",
                                     "V 1001-1002 | 16.00 5799.90 927.98 | " + nada + " | 0.00",
                                     "V 1003-1003 | 0.00 0.00 0.00 | 8.00 250.05 20.00 | 0.00",
                                     "V 1004-1005 | 0.00 0.00 0.00 | " + nada + " | 720.00"}));
    }
};

LIBRANTA_DB_TEST(PruebaLibroVentasOficina)
#include "libroventas_test.moc"
