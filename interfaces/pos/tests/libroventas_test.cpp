// The fiscal sales book of a store's days as the store interface posts
// them: each row of the book, its bases, IVA and exempt sales, against the
// store's own sums of the documents of its range, to the cent.
#include <QtTest/QtTest>

#include "books/libroventas.h"
#include "books/tests/montos_libro.h"
#include "datos_tienda.h"
#include "interfaces/pos/reglastienda.h"
#include "interfaces/pos/ventastienda.h"

using namespace lib;

class PruebaLibroVentasTienda : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion t{QStringLiteral("tienda")};

    // Two register days of the branch's store: invoices at 16 % and at
    // 8 % whose IVA, rounded, gives back no base to the cent, an invoice
    // of taxed and exempt lines, an exempt invoice and a return.
    void cargarTienda()
    {
        crearEsquemaTienda(t);
        Transaccion tr(t);
        const auto dia = [](int d) { return QDateTime(QDate(2026, 12, d), QTime(0, 0)); };
        for (int caja : {1, 2})
            t.ejecutar(QStringLiteral("INSERT INTO CAJA (Numero, Serie) VALUES (?, ?)"), {caja, QStringLiteral("Z1A000000%1").arg(caja)});
        t.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlFinal) VALUES (?, 1, 15)"), {dia(1)});
        t.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlFinal) VALUES (?, 2, 22)"), {dia(2)});
        const QString s1 = QStringLiteral("Z1A0000001"), s2 = QStringLiteral("Z1A0000002");
        prueba::venta(t, 1, 101, dia(1), 1, s1, "5000.00", "0", "800.00", 16);
        prueba::venta(t, 2, 102, dia(1), 1, s1, "850.00", "50.10", "127.98", 16);
        prueba::venta(t, 3, 103, dia(1), 1, s1, "250.05", "0", "20.00", 8);
        prueba::venta(t, 4, 104, dia(1), 1, s1, "800.00", "0", "48.00", 16);
        for (const auto& [renglon, subTotal, iva, tasa] :
             {std::tuple{1, "300.00", "48.00", 16}, std::tuple{2, "500.00", "0", 0}})
            t.ejecutar(QStringLiteral("INSERT INTO DETALLEVENTA (NumeroRemision, Renglon, Producto, Linea, SubTotal, Descuento, "
                                      "MontoImpuesto, PorcentajeImpuesto) VALUES (4, ?, 'P', 'L', ?, '0', ?, ?)"),
                       {renglon, QLatin1String(subTotal), QLatin1String(iva), tasa});
        prueba::venta(t, 5, 105, dia(1), 1, s1, "220.00", "0", "0", 0);
        prueba::venta(t, 6, 201, dia(2), 2, s2, "10.03", "0", "1.60", 16);
        t.ejecutar(QStringLiteral("INSERT INTO DEVOLUCION (NumeroDev, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                                  "TotalDescuento, TotalImpuesto, PorcentajeImpuesto) VALUES (7, 101, ?, 1, ?, '100.01', '0', '16.00', 16)"),
                   {dia(1), s1});
        tr.confirmar();
    }

    // The store's own sums per register and rate: "kind range rate base
    // IVA" (the exempt ones at 0), from the documents' lines where they
    // have them, else from the documents.
    QStringList sumasDeLaTienda()
    {
        struct Suma {
            qint64 menor = 0, mayor = 0;
            bool hay = false;
            Monto base, iva;
        };
        std::map<std::tuple<QString, qint64, QString>, Suma> sumas;
        for (const char* tabla : {"VENTA", "DEVOLUCION"}) {
            const bool venta = QLatin1String(tabla) == QLatin1String("VENTA");
            const QString nombre = QLatin1String(tabla), clave = venta ? QStringLiteral("NumeroRemision") : QStringLiteral("NumeroDev"),
                          numero = venta ? QStringLiteral("NumeroFactura") : QStringLiteral("NumeroDev"),
                          detalle = venta ? QStringLiteral("DETALLEVENTA") : QStringLiteral("DETALLEDEVOLUCION");
            for (const QString& sql :
                 {QStringLiteral("SELECT V.%2 AS Numero, V.NumeroCaja AS Caja, D.PorcentajeImpuesto AS Tasa, "
                                 "D.SubTotal AS Base, D.Descuento AS Descuento, D.MontoImpuesto AS Impuesto "
                                 "FROM %4 D INNER JOIN %1 V ON V.%3 = D.%3"),
                  QStringLiteral("SELECT V.%2 AS Numero, V.NumeroCaja AS Caja, V.PorcentajeImpuesto AS Tasa, "
                                 "V.TotalMercancia AS Base, V.TotalDescuento AS Descuento, V.TotalImpuesto AS Impuesto "
                                 "FROM %1 V WHERE NOT EXISTS (SELECT 1 FROM %4 D WHERE D.%3 = V.%3)")}) {
                const Recordset r = t.consultar(sql.arg(nombre, numero, clave, detalle));
                const auto col = [&](const char* nombre) { return r.indiceColumna(QLatin1String(nombre)); };
                for (int i = 0; i < r.cantidad(); ++i) {
                    const qint64 n = r.valor(i, col("Numero")).toLongLong();
                    Suma& x = sumas[{venta ? QStringLiteral("V") : QStringLiteral("D"), r.valor(i, col("Caja")).toLongLong(),
                                     Decimal::desdeVariant(r.valor(i, col("Tasa")))->toString(2)}];
                    x.menor = x.hay ? std::min(x.menor, n) : n;
                    x.mayor = x.hay ? std::max(x.mayor, n) : n;
                    x.hay = true;
                    const Monto base =
                        montoTienda(r.valor(i, col("Base")), "SubTotal") - montoTienda(r.valor(i, col("Descuento")), "Descuento");
                    const Monto iva = montoTienda(r.valor(i, col("Impuesto")), "MontoImpuesto");
                    x.base += venta ? base : -base;
                    x.iva += venta ? iva : -iva;
                }
            }
        }
        QStringList l;
        for (const auto& [k, x] : sumas)
            l << QStringLiteral("%1 %2-%3 %4 %5 %6")
                     .arg(std::get<0>(k))
                     .arg(x.menor)
                     .arg(x.mayor)
                     .arg(std::get<2>(k), x.base.toString(), x.iva.toString());
        return l;
    }

    // The group's consolidated book of December.
    static ConsultaLibroVentas diciembre()
    {
        ConsultaLibroVentas q;
        q.matriz = QStringLiteral("J-1");
        q.consolidado = true;
        q.desde = QDate(2026, 12, 1);
        q.hasta = QDate(2026, 12, 31);
        q.tasas = tasasDelRango(q.hasta);
        return q;
    }

private slots:
    void init()
    {
        prueba::abrirContableTienda(c);
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 1 WHERE Codigo = '240808'"));
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 3 WHERE Codigo = '240812'"));
        prueba::abrirBaseNueva(t, false);
        cargarTienda();
    }
    void cleanup()
    {
        t.cerrar();
        c.cerrar();
    }

    // The branch's store in the consolidated book, a row per register day,
    // rate and range; the head office's own store in its book, a row per
    // day and printer: the bases, IVA and exempt sales of the store to the
    // cent.
    void libro_igual_a_la_tienda_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QStringList>("esperado");
        const QString nada = QStringLiteral("0.00 0.00 0.00");
        QTest::newRow("sucursal") << QStringLiteral("S-1")
                                  << QStringList{"V 101-104 | 16.00 6099.90 975.98 | " + nada + " | 0.00",
                                                 "V 103-103 | 0.00 0.00 0.00 | 8.00 250.05 20.00 | 0.00",
                                                 "V 104-105 | 0.00 0.00 0.00 | " + nada + " | 720.00",
                                                 "D 7-7 | 16.00 -100.01 -16.00 | " + nada + " | 0.00",
                                                 "V 201-201 | 16.00 10.03 1.60 | " + nada + " | 0.00"};
        QTest::newRow("casa matriz") << QStringLiteral("J-1")
                                     << QStringList{"V 104-105 | 16.00 6099.90 975.98 | 8.00 250.05 20.00 | 720.00",
                                                    "D 7-7 | 16.00 -100.01 -16.00 | " + nada + " | 0.00",
                                                    "V 201-201 | 16.00 10.03 1.60 | " + nada + " | 0.00"};
    }
    void libro_igual_a_la_tienda()
    {
        QFETCH(QString, empresa);
        QFETCH(QStringList, esperado);
        // the store's own sums, which the rows above carry
        QCOMPARE(sumasDeLaTienda(), (QStringList{"D 7-7 16.00 -100.01 -16.00", "V 104-105 0.00 720.00 0.00",
                                                 "V 101-104 16.00 6099.90 975.98", "V 103-103 8.00 250.05 20.00",
                                                 "V 201-201 16.00 10.03 1.60"}));
        const SalidaTienda s = VentasTienda(c, t, prueba::parametrosTienda(empresa)).procesar();
        QCOMPARE(s.estado, SalidaTienda::Contabilizado);
        const Recordset r = ConsolidadoVentas(c).filas(diciembre());
        QCOMPARE(prueba::montosLibroVentas(r), esperado);
        const QString nombre = empresa == QLatin1String("J-1") ? NombreCasaMatriz : QStringLiteral("EMPRESA S-1");
        for (int i = 0; i < r.cantidad(); ++i) {
            QCOMPARE(r.texto(i, r.indiceColumna(QStringLiteral("NombreTercero"))), nombre);
            QCOMPARE(r.texto(i, r.indiceColumna(QStringLiteral("Rif"))), QString());
        }
    }

    // A head office whose store sold only exempt items in the range: the
    // book still reads its day vouchers and prints the exempt sales.
    void solo_ventas_exentas()
    {
        t.ejecutar(QStringLiteral("DELETE FROM DEVOLUCION"));
        t.ejecutar(QStringLiteral("DELETE FROM DETALLEVENTA"));
        t.ejecutar(QStringLiteral("DELETE FROM VENTA WHERE NumeroRemision <> 5"));
        QCOMPARE(sumasDeLaTienda(), QStringList{"V 105-105 0.00 220.00 0.00"});
        const SalidaTienda s = VentasTienda(c, t, prueba::parametrosTienda(QStringLiteral("J-1"))).procesar();
        QCOMPARE(s.estado, SalidaTienda::Contabilizado);
        const QString nada = QStringLiteral("0.00 0.00 0.00");
        QCOMPARE(prueba::montosLibroVentas(ConsolidadoVentas(c).filas(diciembre())),
                 QStringList{"V 105-105 | " + nada + " | " + nada + " | 220.00"});
    }
};

LIBRANTA_DB_TEST(PruebaLibroVentasTienda)
#include "libroventas_test.moc"
