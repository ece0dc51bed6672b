/*
 * Builds sales-book queries over posted vouchers and compares the resulting rows, layout names and
 * error messages with literals. A query fixes company, range and rate set; the book turns it into
 * lines, from which the layout is chosen, and into a record set, which is flattened to
 * "column=value" text for comparison. Qt Test calls init() before every test function and every
 * data row, and cleanup() after it, so the tests that clear account roles or delete movements
 * count on the fixtures being posted again. Routines run by name have to be registered first.
 */
#include "books/libroventas.h"
#include "books/libroventassucursal.h"
#include "books/tests/datos_libros.h"
#include "reports/imprimir.h"

using namespace lib;

// The fiscal sales book over daily sales vouchers shaped as the interfaces
// post them, against rows computed by hand: the six blocks in both rate
// sets, each invoice range with its own exempt sales, the 10 % tax of the
// head office's row, a reduced rate in its own columns, the store's
// summaries with "Consolidado", the hand-keyed lines when no interface
// line exists; the layouts of both rate sets and of the branch book.
class PruebaLibroVentasFiscal : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }

    // The query leaves the selling company at the type's default and sets only the head office,
    // J-1. It does not check the range: one that crosses the change of rates is built like any
    // other, which the refusal test relies on.
    static ConsultaLibroVentas consulta(const QDate& desde, const QDate& hasta, bool consolidado = false, bool porFecha = true)
    {
        ConsultaLibroVentas q;
        q.matriz = QStringLiteral("J-1");
        q.consolidado = consolidado;
        q.porFecha = porFecha;
        q.desde = desde;
        q.hasta = hasta;
        // The end day alone picks the rate set: 31/08/2018 gives De12, while 01/08/2018 to
        // 30/09/2018 gives De16 although it starts under the other set.
        q.tasas = tasasDelRango(hasta);
        return q;
    }
    // Column left out of the compared text, so the same expected rows serve the single and the
    // consolidated book; libro_de_marzo checks its value separately.
    static QStringList sinConsolidado() { return {QStringLiteral("Consolidado")}; }

    // Total is base plus tax, 100.00 + 16.00 = 116.00; the exempt 20.00 stays in its own column
    // and is not part of the 116.00.
    static QString alfa() { return "Fecha=2025-03-03;Rif=T1;NombreTercero=ALFA;FacturaInicialFinal=00061-00061;Serie=Z1A;"
                                   "ReporteZ=101;TotalMercancia=100.00;TotalImpuesto=16.00;TotalVentaNotaCredito=116.00;"
                                   "PorcentajeImpuesto=16.00;VExenta=20.00;Tipo=V"; }
    // A return keeps the sign on base, tax and total: -20.00 at 16 % gives -3.20 and -23.20. Its
    // number goes under the credit-note heading, not the invoice one.
    static QString beta() { return "Fecha=2025-03-03;Rif=T2;NombreTercero=BETA;NotaCreditoInicialFinal=NC-0003-0003;Serie=Z1A;"
                                   "ReporteZ=101;TotalMercancia=-20.00;TotalImpuesto=-3.20;TotalVentaNotaCredito=-23.20;"
                                   "PorcentajeImpuesto=16.00;Tipo=D"; }
    // One row holds two rates side by side: 1200.00 at 16 % gives 192.00 in the main columns, and
    // 100.00 at 8 % gives 8.00 in the "Otra" columns. Each pair has its own total, 1392.00 and
    // 108.00, with the exempt 50.00 in neither.
    static QString casaV() { return "Fecha=2025-03-03;NombreTercero=CASA MATRIZ;FacturaInicialFinal=00051-00060;Serie=Z1A;"
                                    "ReporteZ=101;TotalMercancia=1200.00;TotalImpuesto=192.00;TotalVentaNotaCredito=1392.00;"
                                    "PorcentajeImpuesto=16.00;VExenta=50.00;Tipo=V;TotalMercanciaOtra=100.00;"
                                    "TotalImpuestoOtra=8.00;TotalVentaNotaCreditoOtra=108.00;PorcentajeImpuestoOtra=8.00"; }
    // The returns share the Z report 101 with the sales of casaV() but form a row of their own, so
    // the -100.00 is never netted against the 1200.00.
    static QString casaD() { return "Fecha=2025-03-03;NombreTercero=CASA MATRIZ;NotaCreditoInicialFinal=NC-0001-0002;Serie=Z1A;"
                                    "ReporteZ=101;TotalMercancia=-100.00;TotalImpuesto=-16.00;TotalVentaNotaCredito=-116.00;"
                                    "PorcentajeImpuesto=16.00;Tipo=D"; }
    // Expected only in the consolidated cases; its series and Z report differ from those of the
    // head office's rows.
    static QString tienda() { return "Fecha=2025-03-03;NombreTercero=LIBRANTA VALENCIA;FacturaInicialFinal=10001-10020;Serie=Z2B;"
                                     "ReporteZ=55;TotalMercancia=500.00;TotalImpuesto=80.00;TotalVentaNotaCredito=580.00;"
                                     "PorcentajeImpuesto=16.00;Tipo=V"; }
    // A withholding has no base, tax or rate, just the amount withheld and the invoice it affects,
    // here the one in alfa(). It is dated two days after the sales, which decides its place when
    // the book is sorted by date.
    static QString retencion() { return "Fecha=2025-03-05;Rif=T1;NombreTercero=ALFA;ComprobanteRetencion=20250300000009;"
                                        "DocumentoAfectado=00061-00061;MontoRetenido=12.00;Tipo=R"; }

private slots:
    void init()
    {
        // Order matters: the database is opened first, then the accounts are created, then the
        // vouchers that post to them. March 2025 and August 2018 are both loaded for every test,
        // so a range that failed to filter would bring in foreign rows.
        prueba::abrirBaseDeLibros(c());
        prueba::planDeLibros(c());
        prueba::ventasFiscalesDeMarzo(c());
        prueba::ventasFiscalesDeAgosto2018(c());
    }
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    // Day vouchers in the range and no account with a sales-book role: the
    // book names the roles the IVA accounts need instead of coming out
    // empty. With a role on any account, or without day vouchers of the
    // company in the range, the book goes on.
    void roles_del_libro_de_ventas()
    {
        // Control case: with the roles of the fixture in place the same company and month pass, so
        // the failures below come from the UPDATE.
        QVERIFY(rolesDelLibroVentas(c(), "J-1", "J-1", false, {2025, 3, 1}, {2025, 3, 31}));
        c().ejecutar("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 0");
        // The head office alone, the store alone and the group are all refused. The shorter range,
        // 1 to 3 March, is enough because the sales vouchers are dated the 3rd.
        for (const auto& [empresa, consolidado] : {std::pair{"J-1", false}, std::pair{"S-1", false}, std::pair{"J-1", true}}) {
            const Resultado r = rolesDelLibroVentas(c(), "J-1", empresa, consolidado, {2025, 3, 1}, {2025, 3, 3});
            QVERIFY2(!r, empresa);
            for (const char* papel : {"'009'", "\"Impuesto en Ventas (Alicuota General)\"",
                                      "\"Impuesto en Devoluciones (Alicuota General)\"", "\"Retención de Impuesto\"",
                                      "\"Ventas no Gravadas\""})
                QVERIFY2(r.mensaje().contains(QString::fromUtf8(papel)), qPrintable(r.mensaje()));
        }
        // The roles are still cleared here, so this and the next check pass only because there are
        // no day vouchers to report, in April or for the unknown company X-9.
        QVERIFY(rolesDelLibroVentas(c(), "J-1", "J-1", false, {2025, 4, 1}, {2025, 4, 30}));
        QVERIFY(rolesDelLibroVentas(c(), "J-1", "X-9", false, {2025, 3, 1}, {2025, 3, 31}));
        c().ejecutar("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 1 WHERE Codigo = '2105'");
        QVERIFY(rolesDelLibroVentas(c(), "J-1", "J-1", false, {2025, 3, 1}, {2025, 3, 31}));
    }

    // The three cases share one set of row texts and differ in which rows appear and in what
    // order.
    void libro_de_marzo_data()
    {
        QTest::addColumn<bool>("consolidado");
        QTest::addColumn<bool>("porFecha");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("casa matriz") << false << true << QStringList{alfa(), beta(), casaV(), casaD(), retencion()};
        QTest::newRow("consolidado") << true << true << QStringList{alfa(), beta(), casaV(), casaD(), tienda(), retencion()};
        // Without date order the withholding, which has no series or Z report, moves from last
        // place to first; the other rows keep their relative order.
        QTest::newRow("por caja") << true << false << QStringList{retencion(), alfa(), beta(), casaV(), casaD(), tienda()};
    }
    void libro_de_marzo()
    {
        QFETCH(bool, consolidado);
        QFETCH(bool, porFecha);
        QFETCH(QStringList, esperado);
        const ConsultaLibroVentas q = consulta({2025, 3, 1}, {2025, 3, 31}, consolidado, porFecha);
        QCOMPARE(q.tasas, TasasLibroVentas::De16);
        const Recordset r = ConsolidadoVentas(c()).filas(q);
        // The first 9 columns are the heading compared below. The middle block depends on the rate
        // set: 18 columns here, 30 in the August 2018 test, where 10 % and 9 % have columns of
        // their own.
        QCOMPARE(r.columnas(), 9 + 18 + 4);
        QCOMPARE(prueba::filasLibro(r, sinConsolidado()), esperado);
        // The flag follows the query and not the row's origin: in a consolidated book the head
        // office's own rows carry 1 as well.
        for (int i = 0; i < r.cantidad(); ++i)
            QCOMPARE(r.valor(i, r.indiceColumna("Consolidado")).toInt(), consolidado ? 1 : 0);
        // The heading travels in the row itself, with the range as dd/MM/yyyy text. It names the
        // head office J-1 in the consolidated cases too.
        QCOMPARE(r.fila(0).mid(0, 9), (QVector<QVariant>{"COMERCIAL LIBRANTA", "AV. BOLIVAR 12, CARACAS", "0212-5551111", "",
                                                          "J-1", "", "", "01/03/2025",
                                                          "31/03/2025"}));
        // The layout is chosen from the typed lines, not from the record set, so the book is read
        // a second time with the same query.
        QCOMPARE(reporteLibroVentasFiscal(ConsolidadoVentas(c()).lineas(q), q.tasas),
                 std::optional<QString>(QStringLiteral("crpLibroVentasFiscal1612")));
    }

    // Rate set 12/10/9/7: the head office's 10 % and 9 % sales in their own
    // columns with their own tax; a customer's invoice at 10 %.
    void libro_de_agosto_2018()
    {
        const ConsultaLibroVentas q = consulta({2018, 8, 1}, {2018, 8, 31});
        QCOMPARE(q.tasas, TasasLibroVentas::De12);
        const Recordset r = ConsolidadoVentas(c()).filas(q);
        QCOMPARE(r.columnas(), 9 + 30 + 4);
        // Unfilled columns leave no pair in the text, so an amount put under the wrong rate shows
        // up as a mismatch. The head office's single row splits three ways: 1000.00 at 12 % gives
        // 120.00, 100.00 at 10 % gives 10.00 and 100.00 at 9 % gives 9.00.
        QCOMPARE(prueba::filasLibro(r),
                 (QStringList{
                     "Fecha=2018-08-10;Rif=T1;NombreTercero=ALFA;FacturaInicialFinal=00211-00211;Serie=Z1A;ReporteZ=200;"
                     "TotalMercancia=100.00;TotalImpuesto=12.00;TotalVentaNotaCredito=112.00;PorcentajeImpuesto=12.00;Tipo=V",
                     "Fecha=2018-08-10;Rif=T1;NombreTercero=ALFA;FacturaInicialFinal=00212-00212;Serie=Z1A;ReporteZ=200;"
                     "TotalMercanciaTasa10=100.00;TotalImpuesto10=10.00;TotalVentaNotaCredito10=110.00;"
                     "PorcentajeImpuesto10=10.00;Tipo=V",
                     "Fecha=2018-08-10;NombreTercero=CASA MATRIZ;FacturaInicialFinal=00200-00210;Serie=Z1A;ReporteZ=200;"
                     "TotalMercancia=1000.00;TotalImpuesto=120.00;TotalVentaNotaCredito=1120.00;PorcentajeImpuesto=12.00;"
                     "TotalMercanciaTasa10=100.00;TotalImpuesto10=10.00;TotalVentaNotaCredito10=110.00;"
                     "PorcentajeImpuesto10=10.00;TotalMercanciaTasa9=100.00;TotalImpuesto9=9.00;"
                     "TotalVentaNotaCredito9=109.00;PorcentajeImpuesto9=9.00;Tipo=V"}));
        // Lines at 12, 10 and 9 % are all present; the 12 % ones decide the layout.
        QCOMPARE(reporteLibroVentasFiscal(ConsolidadoVentas(c()).lineas(q), q.tasas),
                 std::optional<QString>(QStringLiteral("crpLibroVentasFiscal12")));
    }

    void rango_de_tasas()
    {
        // Both sides of the boundary: 31 August 2018 is the last day of one set and 1 September
        // the first of the other.
        QCOMPARE(tasasDelRango({2018, 8, 31}), TasasLibroVentas::De12);
        QCOMPARE(tasasDelRango({2018, 9, 1}), TasasLibroVentas::De16);
    }

    // A range that crosses the change of the rate set is refused, naming
    // the day of the change, by the rule and by the book's routine; each
    // side of the change prints whole in its own set.
    void cruce_del_cambio_de_tasas_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<bool>("rechazado");
        QTest::addColumn<QString>("total");
        QTest::newRow("agosto y septiembre") << QDate(2018, 8, 1) << QDate(2018, 9, 30) << true << QString();
        // The shortest crossing, one day on each side, catches an off-by-one in the comparison
        // that two whole months would hide.
        QTest::newRow("el último día del juego 12") << QDate(2018, 8, 31) << QDate(2018, 9, 1) << true << QString();
        QTest::newRow("agosto") << QDate(2018, 8, 1) << QDate(2018, 8, 31) << false << "112.00";
        QTest::newRow("septiembre") << QDate(2018, 9, 1) << QDate(2018, 9, 30) << false << "116.00";
    }
    void cruce_del_cambio_de_tasas()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(bool, rechazado);
        QFETCH(QString, total);
        // Removes the vouchers posted by init(), so that only those around the change remain and
        // each accepted month yields exactly one row.
        c().ejecutar("DELETE FROM MOVIMIENTO");
        prueba::ventasFiscalesDelCambioDeTasas(c());
        const Resultado r = rangoDeUnJuegoDeTasas(desde, hasta);
        QCOMPARE(!r.ok(), rechazado);
        // The routine is looked up by name, so it has to be registered before either call to
        // ejecutar below.
        registrarRutinaLibroVentasConsolidado();
        const ConsultaLibroVentas q = consulta(desde, hasta);
        if (rechazado) {
            QVERIFY2(r.mensaje().contains(QStringLiteral("01/09/2018")), qPrintable(r.mensaje()));
            // consulta() accepted this range and gave it the set of its last day, so the exception
            // has to come from running the routine with those arguments, whatever
            // rangoDeUnJuegoDeTasas said before.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     RutinasReporte::ejecutar(RutinaLibroVentasConsolidado, c(), q.argumentos()));
            return;
        }
        // Passing the query as an argument list also checks that dates and options survive the
        // trip through argumentos().
        const Recordset f = RutinasReporte::ejecutar(RutinaLibroVentasConsolidado, c(), q.argumentos());
        QCOMPARE(f.cantidad(), 1);
        // The cell holds whole céntimos: 11200 is printed as "112.00" before the comparison.
        QCOMPARE(Monto::centimos(f.valor(0, f.indiceColumna("TotalVentaNotaCredito")).toLongLong()).toString(), total);
    }

    // The layout by the highest rate; a rate outside the set chooses none.
    void layout_por_tasa_data()
    {
        QTest::addColumn<QStringList>("tasas");
        QTest::addColumn<QString>("layout");
        QTest::newRow("12 y 9") << QStringList{"12", "9"} << "crpLibroVentasFiscal12";
        // A zero rate does not count against a taxed one, so 10 with exempt sales picks the 10 %
        // layout; a book with exempt sales alone shares the layout of 9 and 7.
        QTest::newRow("10 y exentas") << QStringList{"10", "0"} << "crpLibroVentasFiscal1210";
        QTest::newRow("9") << QStringList{"9"} << "crpLibroVentasFiscal1297";
        QTest::newRow("7") << QStringList{"7", "0"} << "crpLibroVentasFiscal1297";
        QTest::newRow("exentas") << QStringList{"0"} << "crpLibroVentasFiscal1297";
        QTest::newRow("8: ninguno") << QStringList{"8"} << "";
    }
    void layout_por_tasa()
    {
        QFETCH(QStringList, tasas);
        QFETCH(QString, layout);
        QVector<LineaLibroVentas> l;
        for (const QString& t : tasas) {
            LineaLibroVentas x;
            // Only the rate is filled in, since the choice depends on nothing else here. The parse
            // result is dereferenced unchecked, so the rates in the data table must be valid
            // numbers.
            x.PorcentajeImpuesto = *Decimal::parse(t);
            l << x;
        }
        // A missing choice becomes an empty string, so that it can be compared as text like the
        // layout names.
        QCOMPARE(reporteLibroVentasFiscal(l, TasasLibroVentas::De12).value_or(QString()), layout);
        // In this set the rate plays no part: every row of the table, even 8, must give the same
        // layout.
        QCOMPARE(*reporteLibroVentasFiscal(l, TasasLibroVentas::De16), QStringLiteral("crpLibroVentasFiscal1612"));
    }

    // No line of the range carries a range of numbers: the hand-keyed lines
    // are read, one row each.
    void sin_interfaz()
    {
        using A = prueba::Asiento;
        // The voucher posts just the tax, 1600 céntimos, and the rate; the book works the base
        // back from them: 16.00 / 0.16 = 100.00, total 116.00. The debit to 1201 balances the
        // entry.
        prueba::postear(c(), {.tipo = "016", .numero = "2", .fecha = {2025, 4, 7},
                              .lineas = {A{.cuenta = "2105", .credito = 1600, .tipoDocumento = "FV", .documento = "F100", .tasa = "16"},
                                         A{.cuenta = "1201", .debito = 1600}}});
        const ConsultaLibroVentas q = consulta({2025, 4, 1}, {2025, 4, 30});
        // Confirms the premise: April has no interface line, while March does, so the false result
        // is not simply what the function returns for any range.
        QVERIFY(!ExisteMovimientoLibroVentas(c(), "J-1", "J-1", q.desde, q.hasta));
        QVERIFY(ExisteMovimientoLibroVentas(c(), "J-1", "J-1", {2025, 3, 1}, {2025, 3, 31}));
        QCOMPARE(prueba::filasLibro(ConsolidadoVentas(c()).filas(q), sinConsolidado()),
                 QStringList{"Fecha=2025-04-07;Rif=T1;NombreTercero=ALFA;FacturaInicialFinal=F100;TotalMercancia=100.00;"
                             "TotalImpuesto=16.00;TotalVentaNotaCredito=116.00;PorcentajeImpuesto=16.00;Tipo=V"});
        // A month without sales of either kind gives an empty list, not an error.
        QVERIFY(ConsolidadoVentas(c()).lineas(consulta({2025, 5, 1}, {2025, 5, 31})).isEmpty());
    }

    // The branch book: its rates, the procedure and layout they choose, the
    // exempt layout, and the procedure's rows.
    void libro_de_sucursal_data()
    {
        QTest::addColumn<QStringList>("tasas");
        QTest::addColumn<bool>("exenta");
        QTest::addColumn<QString>("procedimiento");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("papel");
        // Rates are listed in ascending order here, so the choice cannot lean on the highest one
        // coming first.
        QTest::newRow("12 y 10") << QStringList{"10", "12"} << false << ProcedimientoSucursal121097
                                 << "crpLibroVentasFiscalSuc1210.rpt" << 5;
        QTest::newRow("12 y 16") << QStringList{"12", "16"} << false << ProcedimientoSucursal16
                                 << "crpLibroVentasFiscalSuc1612.rpt" << 5;
        QTest::newRow("12") << QStringList{"12"} << false << ProcedimientoSucursal121097 << "crpLibroVentasFiscalSuc12.rpt" << 5;
        // Unlike the head office's book, where 12 beats 9, the combination matters here: 12 alone
        // takes the 12 layout, 12 with 9 takes 1297.
        QTest::newRow("9 y 12") << QStringList{"9", "12"} << false << ProcedimientoSucursal121097
                                << "crpLibroVentasFiscalSuc1297.rpt" << 5;
        // Exemption overrides the layout and the paper value but not the procedure, which still
        // follows the 16 % rate.
        QTest::newRow("exenta con 16") << QStringList{"16"} << true << ProcedimientoSucursal16
                                       << "crpLibroVentasFiscalSuc_Excenta.rpt" << 1;
        QTest::newRow("8: ninguno") << QStringList{"8"} << false << ProcedimientoSucursal121097 << "" << 5;
    }
    void libro_de_sucursal()
    {
        QFETCH(QStringList, tasas);
        QFETCH(bool, exenta);
        QFETCH(QString, procedimiento);
        QFETCH(QString, layout);
        QFETCH(int, papel);
        QVector<Decimal> d;
        for (const QString& t : tasas)
            d << *Decimal::parse(t);
        const LibroSucursal l = elegirLibroSucursal(d, exenta);
        QCOMPARE(l.procedimiento, procedimiento);
        QCOMPARE(l.archivo, layout);
        QCOMPARE(l.papel, papel);
    }
    void procedimiento_de_sucursal()
    {
        QCOMPARE(tasasSucursal(c(), "J-1", "S-1", {2025, 3, 1}, {2025, 3, 31}), QVector<Decimal>{Decimal::entero(16)});
        QVERIFY(!sucursalExenta(c(), "J-1", "S-1"));
        // An unknown company throws instead of passing for a taxed one.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, sucursalExenta(c(), "J-1", "X-9"));
        registrarProcedimientosSucursal();
        // Arguments have to be built for the procedure that will run, since the date format
        // differs: this one takes 20250301, the other 31/03/2025, as the checks below show.
        const QVariantList a = argumentosSucursal(ProcedimientoSucursal16, "J-1", "S-1", "LIBRANTA VALENCIA", {2025, 3, 1},
                                                  {2025, 3, 31});
        QCOMPARE(a[2].toString(), QStringLiteral("20250301"));
        QCOMPARE(a[4].toString(), QStringLiteral("SUCURSAL :LIBRANTA VALENCIA"));
        QCOMPARE(argumentosSucursal(ProcedimientoSucursal121097, "J-1", "S-1", "X", {2025, 3, 1}, {2025, 3, 31})[3],
                 QVariant(QStringLiteral("31/03/2025")));
        Recordset r = RutinasReporte::ejecutar(ProcedimientoSucursal16, c(), a);
        // The rows are compared by position, so they are sorted first; with equal dates, Nombre
        // puts BETA ahead of LIBRANTA VALENCIA.
        r.ordenar(QStringLiteral("Fecha, Nombre, Tipo DESC"));
        // The customer's invoice 10021 stands on its own row and the store's summary range stops
        // at 10020, so no number is counted twice.
        QCOMPARE(prueba::filasLibro(r),
                 (QStringList{"Fecha=2025-03-03;Nombre=BETA;Rif=T2;Tipo=V;Serie=Z2B;ReporteZ=55;FacturaInicialFinal=10021-10021;"
                              "TotalMercancia=100.00;TotalImpuesto=16.00;TotalVentaNotaCredito=116.00;PorcentajeImpuesto=16.00",
                              "Fecha=2025-03-03;Nombre=LIBRANTA VALENCIA;Tipo=V;Serie=Z2B;ReporteZ=55;"
                              "FacturaInicialFinal=10001-10020;TotalMercancia=500.00;TotalImpuesto=80.00;"
                              "TotalVentaNotaCredito=580.00;PorcentajeImpuesto=16.00"}));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would not be linked.
LIBRANTA_DB_TEST(PruebaLibroVentasFiscal)
#include "libroventas_test.moc"
