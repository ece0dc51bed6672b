#include "books/libroventasnofiscal.h"
#include "books/tests/datos_libros.h"
#include "reports/imprimir.h"

using namespace lib;

// The sales book from accounting lines over a month of sales of every
// class and rate, against rows computed by hand: each rate in its own
// columns (the second rates too), exempt documents under the same headings
// as the taxed ones, the exempt classes only for an exempt company, the
// non-fiscal vouchers left out, the group with "Consolidado".
class PruebaLibroVentasNoFiscal : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }

    ConsultaLibroVentasNoFiscal consulta(bool consolidado = false)
    {
        ConsultaLibroVentasNoFiscal q;
        q.matriz = q.empresa = QStringLiteral("J-1");
        q.consolidado = consolidado;
        q.desde = QDate(2025, 3, 1);
        q.hasta = QDate(2025, 3, 31);
        return q;
    }

    static QStringList marzo()
    {
        return {
            "Fecha=2025-03-03;Rif=T1;NombreTercero=ALFA;FacturaInicialFinal=F-1;Serie=SER1;ReporteZ=Z10;"
            "TotalMercanciaTasa16=1000.00;TotalImpuesto16=160.00;TotalVentaNotaCredito16=1160.00;PorcentajeImpuesto16=16.00;Tipo=V",
            "Fecha=2025-03-04;Rif=T2;NombreTercero=BETA;FacturaInicialFinal=F-2;TotalMercancia=1000.00;TotalImpuesto=120.00;"
            "TotalVentaNotaCredito=1120.00;PorcentajeImpuesto=12.00;Tipo=V",
            // the second rates: 8 in the columns of any other rate, 9 in its own
            "Fecha=2025-03-05;Rif=T2;NombreTercero=BETA;FacturaInicialFinal=F-3;Tipo=V;TotalMercanciaOtra=100.00;"
            "TotalImpuestoOtra=8.00;TotalVentaNotaCreditoOtra=108.00;PorcentajeImpuestoOtra=8.00",
            "Fecha=2025-03-05;Rif=T2;NombreTercero=BETA;FacturaInicialFinal=F-4;TotalMercanciaTasa9=100.00;TotalImpuesto9=9.00;"
            "TotalVentaNotaCredito9=109.00;PorcentajeImpuesto9=9.00;Tipo=V",
            "Fecha=2025-03-06;Rif=T1;NombreTercero=ALFA;NotaCreditoInicialFinal=NC-1;Serie=SER1;ReporteZ=F-1;DocumentoAfectado=F-1;"
            "TotalMercanciaTasa16=-100.00;TotalImpuesto16=-16.00;TotalVentaNotaCredito16=-116.00;PorcentajeImpuesto16=16.00;Tipo=D",
            "Fecha=2025-03-06;Rif=T1;NombreTercero=ALFA;NotaCreditoInicialFinal=NC-2;ReporteZ=F-2;TotalMercancia=-100.00;"
            "TotalImpuesto=-12.00;TotalVentaNotaCredito=-112.00;PorcentajeImpuesto=12.00;DocumentoAfectado=F-2;Tipo=D",
            "Fecha=2025-03-10;Rif=T1;NombreTercero=ALFA;ComprobanteRetencion=20250300000001;DocumentoAfectado=F-1;"
            "MontoRetenido=30.00;Tipo=R",
            "Fecha=2025-03-31;Rif=T2;NombreTercero=BETA;FacturaInicialFinal=F-6;TotalMercanciaTasa16=200.00;TotalImpuesto16=32.00;"
            "TotalVentaNotaCredito16=232.00;PorcentajeImpuesto16=16.00;Tipo=V",
        };
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        prueba::planDeLibros(c());
        prueba::ventasDeMarzo(c());
    }
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    void libro_del_mes_data()
    {
        QTest::addColumn<bool>("consolidado");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("empresa") << false << marzo();
        // The exempt branch's exempt sale and return join the group's book,
        // their numbers under the headings of the taxed rows; the
        // withholding row is marked consolidated.
        QStringList grupo = marzo();
        grupo[6] += QStringLiteral(";Consolidado=1");
        grupo[6].replace(QStringLiteral("MontoRetenido=30.00;Tipo=R;Consolidado=1"),
                         QStringLiteral("MontoRetenido=30.00;Consolidado=1;Tipo=R"));
        grupo.insert(7, QStringLiteral("Fecha=2025-03-12;Rif=T1;NombreTercero=ALFA;FacturaInicialFinal=F-9;VExenta=500.00;Tipo=V"));
        grupo.insert(8, QStringLiteral("Fecha=2025-03-13;Rif=T1;NombreTercero=ALFA;NotaCreditoInicialFinal=NC-9;"
                                       "Serie=F-9;DocumentoAfectado=F-9;VExenta=-50.00;Tipo=D"));
        QTest::newRow("consolidado") << true << grupo;
    }
    void libro_del_mes()
    {
        QFETCH(bool, consolidado);
        QFETCH(QStringList, esperado);
        const Recordset r = filasLibroVentasNoFiscal(c(), consulta(consolidado));
        QCOMPARE(r.columnas(), 47);
        QCOMPARE(r.columna(42).nombre, QStringLiteral("Tipo"));
        QCOMPARE(prueba::filasLibro(r), esperado);
        QCOMPARE(r.fila(0).mid(0, 9), (QVector<QVariant>{"COMERCIAL LIBRANTA", "AV. BOLIVAR 12, CARACAS", "0212-5551111", "", "J-1", "",
                                                          "", "01/03/2025", "31/03/2025"}));
    }

    // The branch alone: its company is exempt, so classes 6 and 9 enter.
    void empresa_exenta()
    {
        ConsultaLibroVentasNoFiscal q = consulta();
        q.empresa = QStringLiteral("S-1");
        QCOMPARE(lineasLibroVentasNoFiscal(c(), q).size(), 2);
        c().ejecutar("UPDATE EMPRESA SET ExcentaDeImpuesto = 0 WHERE Codigo = 'S-1'");
        QCOMPARE(lineasLibroVentasNoFiscal(c(), q).size(), 0);
    }

    void eleccion_del_reporte()
    {
        const ConsultaLibroVentasNoFiscal q = consulta();
        QCOMPARE(reporteLibroVentasNoFiscal(lineasLibroVentasNoFiscal(c(), q)),
                 std::optional<QString>(QStringLiteral("crpLibroVentasNoFiscal16.rpt")));
        ConsultaLibroVentasNoFiscal doce = q;   // a sale at 12 and the second rates 8 and 9
        doce.desde = QDate(2025, 3, 4);
        doce.hasta = QDate(2025, 3, 5);
        QCOMPARE(reporteLibroVentasNoFiscal(lineasLibroVentasNoFiscal(c(), doce)),
                 std::optional<QString>(QStringLiteral("crpLibroVentasNoFiscal1297.rpt")));
        ConsultaLibroVentasNoFiscal vacio = q;
        vacio.desde = vacio.hasta = QDate(2025, 2, 1);
        QVERIFY(!reporteLibroVentasNoFiscal(lineasLibroVentasNoFiscal(c(), vacio)));
    }

    // A second-rate line without its second rate: no division by zero, the
    // tax kept in the columns of any other rate with no base.
    void segunda_tasa_en_cero()
    {
        using A = prueba::Asiento;
        prueba::postear(c(), {.tipo = "016", .numero = "9", .fecha = {2025, 3, 20},
                              .lineas = {A{.cuenta = "1201", .debito = 500},
                                         A{.cuenta = "2108", .credito = 500},
                                         A{.cuenta = "2106", .debito = 500, .tipoDocumento = "NC", .documento = "NC-5"},
                                         A{.cuenta = "4101", .credito = 500}}});
        const Recordset r = filasLibroVentasNoFiscal(c(), consulta());
        QCOMPARE(prueba::filaLibro(r, 7), QStringLiteral("Fecha=2025-03-20;Rif=T1;NombreTercero=ALFA;NotaCreditoInicialFinal=NC-5;"
                                                         "Tipo=D;TotalImpuestoOtra=-5.00;TotalVentaNotaCreditoOtra=-5.00"));
        QCOMPARE(r.cantidad(), 9);
    }

    void rutina()
    {
        registrarRutinaLibroVentasNoFiscal();
        const Recordset r = RutinasReporte::ejecutar(RutinaLibroVentasNoFiscal, c(), consulta().argumentos());
        QCOMPARE(prueba::filasLibro(r), marzo());
    }
};

LIBRANTA_DB_TEST(PruebaLibroVentasNoFiscal)
#include "libroventasnofiscal_test.moc"
