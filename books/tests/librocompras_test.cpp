#include "books/librocompras.h"
#include "books/tests/datos_libros.h"
#include "reports/imprimir.h"

using namespace lib;

// The purchase book of a month posted through the ledger writer, against
// tables computed by hand: one line per document and withholding voucher,
// by accounting date and by document date, of the head company and of the
// group; the empty book; the layout of every period, company, agent mark
// and import account.
class PruebaLibroCompras : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }

    ConsultaLibroCompras consulta(int tipoFecha = PorFechaContabilizacion, bool consolidado = false)
    {
        ConsultaLibroCompras q;
        q.matriz = q.empresa = QStringLiteral("J-1");
        q.consolidado = consolidado;
        q.tipoFecha = tipoFecha;
        q.desde = QDate(2025, 3, 1);
        q.hasta = QDate(2025, 3, 31);
        q.nombreMatriz = QStringLiteral("COMERCIAL LIBRANTA");
        return q;
    }
    static QStringList sinPeriodo() { return {QStringLiteral("Ano"), QStringLiteral("Mes")}; }

    // The lines of the head company in March by accounting date, as the
    // layouts receive them (zero and blank columns left out).
    static QStringList marzo()
    {
        return {
            "Fecha=2025-03-05;Cliente=ALFA;Rif=T1;NumFactura=A-100;ComprasIVA=1160.00;ComIntBase=1000.00;"
            "ComIntAlicuota=16.00;ComIntImpuesto=160.00;IvaRetenido=120.00;ComprobanteRet=1;ComIntBase16=1000.00;"
            "ComIntAlicuota16=16.00;ComIntImpuesto16=160.00",
            "Fecha=2025-03-10;Cliente=BETA;Rif=T2;NumFactura=B-7;ComprasIVA=796.00;ComIntBase=500.00;"
            "ComIntAlicuota=16.00;ComIntImpuesto=80.00;AliRedBase=200.00;AliReducida=8.00;AliImpuesto=16.00;"
            "ComIntBase16=500.00;ComIntAlicuota16=16.00;ComIntImpuesto16=80.00",
            "Fecha=2025-03-12;Cliente=GAMMA IMPORT;Rif=T3;NumFactura=IMP-1;NumPlanilla=PL-55;NumExpediente=EXP-9;"
            "ComprasIVA=2320.00;Base=2000.00;Alicuota=16.00;Impuesto=320.00",
            "Fecha=2025-03-15;Cliente=ALFA;Rif=T1;NumFactura=E-5;ComprasExentas=300.00",
            "Fecha=2025-03-20;Cliente=BETA;Rif=T2;ComprasIVA=-116.00;ComIntBase=-100.00;ComIntAlicuota=16.00;"
            "ComIntImpuesto=-16.00;IvaRetenido=-12.00;NotasCredito=NC-3;ComprobanteRet=2;ComIntBase16=-100.00;"
            "ComIntAlicuota16=16.00;ComIntImpuesto16=-16.00",
            "Fecha=2025-03-22;Cliente=ALFA;Rif=T1;NumFactura=OLD-1;IvaRetenido=30.00;ComprobanteRet=3",
        };
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        prueba::planDeLibros(c());
        prueba::comprasDeMarzo(c());
    }
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    void libro_del_mes_data()
    {
        QTest::addColumn<int>("tipoFecha");
        QTest::addColumn<bool>("consolidado");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("por fecha de contabilizacion") << int(PorFechaContabilizacion) << false << marzo();
        // By document date the invoice A-100 of February 27 and its
        // withholding leave, B-7 is dated on its document, and the April
        // voucher of a March document comes in.
        QStringList documento = marzo().mid(1);
        documento[0].replace(QStringLiteral("2025-03-10"), QStringLiteral("2025-03-08"));
        documento << QStringLiteral("Fecha=2025-03-28;Cliente=BETA;Rif=T2;NumFactura=B-9;ComprasIVA=58.00;ComIntBase=50.00;"
                                    "ComIntAlicuota=16.00;ComIntImpuesto=8.00;ComIntBase16=50.00;ComIntAlicuota16=16.00;"
                                    "ComIntImpuesto16=8.00");
        QTest::newRow("por fecha del documento") << int(PorFechaDocumento) << false << documento;
        // The group: the branch's invoice as well, every line marked.
        QStringList grupo = marzo();
        grupo << QStringLiteral("Fecha=2025-03-25;Cliente=ALFA;Rif=T1;NumFactura=S-9;ComprasIVA=116.00;ComIntBase=100.00;"
                                "ComIntAlicuota=16.00;ComIntImpuesto=16.00;ComIntBase16=100.00;"
                                "ComIntAlicuota16=16.00;ComIntImpuesto16=16.00");
        QTest::newRow("consolidado") << int(PorFechaContabilizacion) << true << grupo;
    }
    void libro_del_mes()
    {
        QFETCH(int, tipoFecha);
        QFETCH(bool, consolidado);
        QFETCH(QStringList, esperado);
        const Recordset r = filasLibroCompras(c(), consulta(tipoFecha, consolidado));
        QCOMPARE(r.columnas(), 44);
        QCOMPARE(prueba::filasLibro(r, sinPeriodo() << QStringLiteral("Consolidado")), esperado);
        for (int i = 0; i < r.cantidad(); ++i)
            QCOMPARE(r.valor(i, 29).toInt(), consolidado ? 1 : 0);
        QCOMPARE(r.valor(0, 30).toInt(), 2025);
        QCOMPARE(r.valor(0, 31).toInt(), 3);
    }

    // The header of the layouts and the blanks of a credit note's line.
    void encabezado_y_nota_de_credito()
    {
        const Recordset r = filasLibroCompras(c(), consulta());
        const QVector<QVariant> f = r.fila(4);
        QCOMPARE(f.mid(0, 8), (QVector<QVariant>{"COMERCIAL LIBRANTA", "J-1", "01/03/2025", "0212-5551111", "31/03/2025",
                                                 "AV. BOLIVAR 12, CARACAS", "J-1",
                                                 "COMERCIAL LIBRANTA"}));
        QCOMPARE(r.valor(4, r.indiceColumna("NumFactura")).toString(), QStringLiteral(" "));
        QCOMPARE(r.valor(4, r.indiceColumna("NotaDebito")).toString(), QStringLiteral(" "));
        QCOMPARE(r.valor(4, r.indiceColumna("NotasCredito")).toString(), QStringLiteral("NC-3"));
    }

    // The function's own rows: the withholding of the February invoice
    // stands alone (Criterio 2), the others belong to their documents.
    void funcion_de_la_base()
    {
        const QVector<EntradaLibroCompras> e = VW_LIBROCOMPRAS_NEW(c(), "J-1", PorFechaContabilizacion, "20250301", "20250331");
        int retenciones = 0;
        for (const EntradaLibroCompras& x : e) {
            if (x.IvaRetenido.esCero())
                continue;
            ++retenciones;
            QCOMPARE(x.Criterio, x.Documento == QLatin1String("OLD-1") ? 2 : 1);
        }
        QCOMPARE(retenciones, 3);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, VW_LIBROCOMPRAS_NEW(c(), "J-1", 0, "2025-03-01", "20250331"));
    }

    // Lines of one day print by withholding voucher, supplier name,
    // criterion, supplier and document, whatever order the entries come in.
    void orden_de_un_dia()
    {
        auto entrada = [](const char* ret, const char* nombre, int criterio, const char* rif, const char* documento) {
            EntradaLibroCompras e;
            e.Empresa = QStringLiteral("J-1");
            e.Fecha = QDate(2025, 3, 9);
            e.TipoDocumentoRet = QLatin1String(ret);
            e.Nombre = QLatin1String(nombre);
            e.Criterio = criterio;
            e.Tercero = QLatin1String(rif);
            e.Documento = QLatin1String(documento);
            e.ImpuestoInterno = Monto::centimos(100);
            return e;
        };
        const QVector<EntradaLibroCompras> e{entrada("", "BETA", 1, "T2", "B-2"), entrada("7", "ALFA", 1, "T1", "A-1"),
                                             entrada("", "BETA", 1, "T2", "B-10"), entrada("", "ALFA", 2, "T1", "A-9"),
                                             entrada("", "ALFA", 1, "T3", "C-1"), entrada("", "ALFA", 1, "T1", "A-5"),
                                             entrada("", "alfa", 1, "T0", "Z-1")};
        const Recordset r = filasLibroCompras(e, consulta(), EmpresaLibro{});
        QStringList orden;
        for (int i = 0; i < r.cantidad(); ++i)
            orden << r.valor(i, r.indiceColumna("Rif")).toString() + QLatin1Char('/') +
                         r.valor(i, r.indiceColumna("NumFactura")).toString();
        QCOMPARE(orden, QStringList({"T1/A-5", "T3/C-1", "T1/A-9", "T2/B-10", "T2/B-2", "T0/Z-1", "T1/A-1"}));
    }

    // A group whose largest rate is 9 shows its internal purchase in the 9 %
    // columns only; one whose largest is 0 in the general columns only.
    void tasa_del_documento()
    {
        using A = prueba::Asiento;
        prueba::postear(c(), {.numero = "8", .fecha = {2025, 3, 26}, .tercero = "T2",
                              .lineas = {A{.cuenta = "5101", .debito = 10000},
                                         A{.cuenta = "1106", .debito = 900, .tipoDocumento = "FC", .documento = "N-9", .tasa = "9"},
                                         A{.cuenta = "220501", .credito = 10900, .tipoDocumento = "FC", .documento = "N-9"}}});
        // the IVA of an invoice keyed without its rate: the largest rate is 0
        prueba::postear(c(), {.numero = "9", .fecha = {2025, 3, 27}, .tercero = "T2",
                              .lineas = {A{.cuenta = "5101", .debito = 10000},
                                         A{.cuenta = "1106", .debito = 500, .tipoDocumento = "FC", .documento = "N-0"},
                                         A{.cuenta = "220501", .credito = 10500, .tipoDocumento = "FC", .documento = "N-0"}}});
        const Recordset r = filasLibroCompras(c(), consulta());
        QCOMPARE(prueba::filaLibro(r, 6, sinPeriodo()),
                 QStringLiteral("Fecha=2025-03-26;Cliente=BETA;Rif=T2;NumFactura=N-9;ComprasIVA=109.00;"
                                "ComIntBase9=100.00;ComIntAlicuota9=9.00;ComIntImpuesto9=9.00"));
        QCOMPARE(prueba::filaLibro(r, 7, sinPeriodo()),
                 QStringLiteral("Fecha=2025-03-27;Cliente=BETA;Rif=T2;NumFactura=N-0;ComprasIVA=5.00;ComIntImpuesto=5.00"));
        QCOMPARE(baseDeImpuesto(Monto::centimos(12000), Decimal::entero(12)), Monto::centimos(100000));
        QCOMPARE(baseDeImpuesto(Monto::centimos(12000), Decimal()), Monto());
    }

    // No purchase in the range: one row with the header, the first day,
    // zeros and the period. A company outside the group: no row.
    void libro_vacio()
    {
        ConsultaLibroCompras q = consulta();
        q.desde = q.hasta = QDate(2025, 1, 15);
        const Recordset r = filasLibroCompras(c(), q);
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(prueba::filaLibro(r, 0), QStringLiteral("Fecha=2025-01-15;Ano=2025;Mes=1"));
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("COMERCIAL LIBRANTA"));
        q.empresa = QStringLiteral("X-9");
        QCOMPARE(filasLibroCompras(c(), q).cantidad(), 0);
    }

    void cuenta_de_importacion()
    {
        QVERIFY(ExisteCuentaImportacion(c()));
        c().ejecutar("UPDATE CUENTACONTABLE SET CuentaLibroCompras = 0 WHERE CuentaLibroCompras = 1");
        QVERIFY(!ExisteCuentaImportacion(c()));
    }

    // Every row of the layout table, and the months at its edges.
    void eleccion_del_reporte_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<bool>("casaMatriz");
        QTest::addColumn<bool>("agente");
        QTest::addColumn<bool>("importacion");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("papel");
        const QDate e18(2018, 1, 10), s17(2017, 9, 1), f18(2018, 2, 28), o18(2018, 10, 5), d18(2018, 12, 31);
        const QDate a18(2018, 8, 20), m18(2018, 3, 1), y19(2019, 5, 1), a17(2017, 8, 31);
        QTest::newRow("1297 sucursal") << e18 << false << true << true << "crpLibroCompras3.rpt" << 1;
        QTest::newRow("1297 agente importa") << e18 << true << true << true << "crpLibroCompras1297.rpt" << 5;
        QTest::newRow("1297 agente sin importar") << e18 << true << true << false << "crpLibroCompras1297_SINIMPORTACION.rpt" << 5;
        QTest::newRow("1297 no agente") << s17 << true << false << true << "crpLibroComprasSuc1297.rpt" << 5;
        QTest::newRow("1297 febrero") << f18 << true << false << false << "crpLibroComprasSuc1297.rpt" << 5;
        QTest::newRow("1612 sucursal") << o18 << false << false << false << "crpLibroCompras3_16_12.rpt" << 1;
        QTest::newRow("1612 agente importa") << o18 << true << true << true << "crpLibroCompras_16_12.rpt" << 5;
        QTest::newRow("1612 agente sin importar") << d18 << true << true << false << "crpLibroCompras4_16_12.rpt" << 5;
        QTest::newRow("1612 no agente importa") << o18 << true << false << true << "crpLibroCompras2_16_12.rpt" << 5;
        QTest::newRow("1612 no agente sin importar") << o18 << true << false << false << "crpLibroCompras3_16_12.rpt" << 1;
        QTest::newRow("otro mes sucursal") << y19 << false << true << true << "crpLibroCompras3.rpt" << 1;
        QTest::newRow("otro mes agente importa") << a18 << true << true << true << "crpLibroCompras.rpt" << 5;
        QTest::newRow("otro mes agente sin importar") << m18 << true << true << false << "crpLibroCompras4.rpt" << 5;
        QTest::newRow("otro mes no agente importa") << a17 << true << false << true << "crpLibroCompras2.rpt" << 5;
        QTest::newRow("otro mes no agente sin importar") << y19 << true << false << false << "crpLibroCompras3.rpt" << 1;
    }
    void eleccion_del_reporte()
    {
        QFETCH(QDate, desde);
        QFETCH(bool, casaMatriz);
        QFETCH(bool, agente);
        QFETCH(bool, importacion);
        QFETCH(QString, archivo);
        QFETCH(int, papel);
        const ReporteLibroCompras r = elegirReporteLibroCompras(desde, casaMatriz, agente, importacion);
        QCOMPARE(r.archivo, archivo);
        QCOMPARE(r.papel, papel);
    }

    // The routine the window hands to the runner takes the build's values
    // and gives the same rows.
    void rutina()
    {
        registrarRutinaLibroCompras();
        const ConsultaLibroCompras q = consulta();
        const Recordset r = RutinasReporte::ejecutar(RutinaLibroCompras, c(), q.argumentos());
        QCOMPARE(prueba::filasLibro(r, sinPeriodo()), marzo());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RutinasReporte::ejecutar(RutinaLibroCompras, c(), {1, 2}));
    }
};

LIBRANTA_DB_TEST(PruebaLibroCompras)
#include "librocompras_test.moc"
