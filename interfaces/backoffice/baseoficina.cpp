/*
 * Builds a small retail database for trying out the back-office interface. One function applies
 * the table script, one fills the tables with three days of linked documents, and two return the
 * accounts and third parties those documents refer to. The tables must exist before the rows are
 * loaded. The fill only inserts, under fixed numbers, so it is meant for empty tables. The two
 * lists touch no database and have to stay in step with the codes typed into the fill, with the
 * same branch code given to both.
 */
#include "interfaces/backoffice/baseoficina.h"

#include <QDateTime>

#include "database/conexion.h"
#include "interfaces/esquemahermano.h"

namespace lib {

void crearEsquemaOficina(Conexion& oficina)
{
    // The ":/" prefix reads the script from the Qt resource system, so it has to be compiled into
    // the program; no file on disk is looked up.
    aplicarEsquemaHermano(oficina, QStringLiteral(":/interfaces/backoffice/esquemaoficina.sql"));
}

// Has to hold every account code that cargarDemoOficina writes: the Cta values of PARAMETROS, the
// two CTABANCOS rows (111005 and 111010), the CodigoContable of the cash withdrawal (519530) and
// the branch code. A code changed in only one of the two places leaves a demonstration document
// pointing at an account that is not in this list.
QList<QPair<QString, QString>> cuentasDemoOficina(const QString& sucursal)
{
    return {{QStringLiteral("410101"), QStringLiteral("VENTAS GRAVADAS")},
            {QStringLiteral("410102"), QStringLiteral("VENTAS EXENTAS")},
            {QStringLiteral("240801"), QStringLiteral("IVA DEBITO FISCAL")},
            {QStringLiteral("139501"), QStringLiteral("DIFERENCIAS EN CIERRE DE CAJA")},
            {QStringLiteral("610101"), QStringLiteral("COSTO DE VENTAS")},
            {QStringLiteral("143501"), QStringLiteral("INVENTARIO GRAVADO")},
            {QStringLiteral("143502"), QStringLiteral("INVENTARIO EXENTO")},
            {QStringLiteral("220501"), QStringLiteral("PROVEEDORES NACIONALES")},
            {QStringLiteral("220502"), QStringLiteral("PROVEEDORES DEL EXTERIOR")},
            {QStringLiteral("238001"), QStringLiteral("ACREEDORES VARIOS")},
            {QStringLiteral("240802"), QStringLiteral("IVA CREDITO FISCAL COMPRAS NACIONALES")},
            {QStringLiteral("240803"), QStringLiteral("IVA CREDITO FISCAL IMPORTACIONES")},
            {QStringLiteral("417501"), QStringLiteral("DEVOLUCIONES EN VENTAS")},
            {QStringLiteral("240804"), QStringLiteral("IVA DEVOLUCIONES EN VENTAS")},
            {QStringLiteral("417502"), QStringLiteral("DEVOLUCIONES EN VENTAS EXENTAS")},
            {QStringLiteral("130505"), QStringLiteral("CLIENTES")},
            {QStringLiteral("111005"), QStringLiteral("BANCO DEMO")},
            {QStringLiteral("111010"), QStringLiteral("BANCO TARJETAS")},
            {QStringLiteral("519530"), QStringLiteral("GASTOS DE CAJA")},
            {sucursal, QStringLiteral("CUENTA CORRIENTE SUCURSAL ") + sucursal}};
}

// Three codes are the Tercero values of PARAMETROS; the other four are the client, the two
// suppliers and the creditor of the cash withdrawal. They are typed separately in
// cargarDemoOficina and must match it character for character.
QList<QPair<QString, QString>> tercerosDemoOficina()
{
    return {{QStringLiteral("V-00000001-0"), QStringLiteral("VENTAS TIENDA")},
            {QStringLiteral("G-20000303-0"), QStringLiteral("SENIAT")},
            {QStringLiteral("J-30000001-1"), QStringLiteral("AGENTE DE ADUANAS DEMO")},
            {QStringLiteral("V-12345678-9"), QStringLiteral("COMERCIAL D'ALBA")},
            {QStringLiteral("J-31000001-0"), QStringLiteral("DISTRIBUIDORA NACIONAL")},
            {QStringLiteral("E-0001"), QStringLiteral("IMPORT TRADING LTD")},
            {QStringLiteral("J-40000002-2"), QStringLiteral("SERVICIOS DE LIMPIEZA")}};
}

// All rows go in under one transaction, and a statement that throws leaves before it is confirmed.
// Only the year and month of `mes` count: 20 December gives the same rows as 1 December. Amounts
// are passed as decimal text, so none of them is rounded as a binary fraction on its way to the
// driver.
void cargarDemoOficina(Conexion& oficina, const QString& sucursal, const QDate& mes)
{
    // For any day of December 2026 these are 1, 2 and 3 December. Every month has these three
    // days, so the documents never spill into the next month.
    const QDate d1(mes.year(), mes.month(), 1), d2 = d1.addDays(1), d3 = d1.addDays(2);
    auto hora = [](const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); };
    Transaccion t(oficina);
    auto fila = [&](const QString& sql, const QVariantList& v) { oficina.ejecutar(sql, v); };
    // The nineteen values are bound by position. A new column needs its name, its "?" and its
    // value at the same place in the three lists; two account codes swapped would still insert
    // without complaint and send postings to the wrong account.
    fila(QStringLiteral("INSERT INTO PARAMETROS (CtaVentaGravada, CtaVentaExenta, CtaImpuestoVenta, CtaPorCobrarDiferenciaCierre, "
                        "CtaCostoVenta, CtaInventarioGravado, CtaInventarioExento, CtaPorPagarProveedorNac, CtaPorPagarProveedorInt, "
                        "CtaAcreedores, CtaImpuestoCompraNac, CtaImpuestoCompraInt, TerceroVentaTienda, TerceroTributario, "
                        "TerceroAgenteAduana, CtaDevolucionVenta, CtaImpuestoDevVenta, CtaDevolucionVentaExenta, CtaPorCobrar) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("410101"), QStringLiteral("410102"), QStringLiteral("240801"), QStringLiteral("139501"),
          QStringLiteral("610101"), QStringLiteral("143501"), QStringLiteral("143502"), QStringLiteral("220501"),
          QStringLiteral("220502"), QStringLiteral("238001"), QStringLiteral("240802"), QStringLiteral("240803"),
          QStringLiteral("V-00000001-0"), QStringLiteral("G-20000303-0"), QStringLiteral("J-30000001-1"),
          QStringLiteral("417501"), QStringLiteral("240804"), QStringLiteral("417502"), QStringLiteral("130505")});
    // The name holds an apostrophe; as a bound value it needs no doubling, which it would need
    // inside the SQL text.
    fila(QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES (?, ?)"),
         {QStringLiteral("V-12345678-9"), QStringLiteral("COMERCIAL D'ALBA")});
    fila(QStringLiteral("INSERT INTO CTABANCOS (Codigo, Nombre) VALUES (?, ?)"), {QStringLiteral("111005"), QStringLiteral("BANCO DEMO")});
    fila(QStringLiteral("INSERT INTO CTABANCOS (Codigo, Nombre) VALUES (?, ?)"), {QStringLiteral("111010"), QStringLiteral("BANCO TARJETAS")});
    // Register 1 of series S01 closed on the first two days; the third
    // day's register is still open.
    const QString caja = QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, Serie, Numero, NumeroReporteZ, Status) VALUES (?, 'S01', 1, ?, ?)");
    // Fecha takes the bare QDate here, while the documents below take a date and time from hora().
    fila(caja, {d1, 101, 2});
    fila(caja, {d2, 102, 2});
    fila(caja, {d3, 103, 1});
    const QString venta = QStringLiteral("INSERT INTO VENTAS (NumeroFactura, Serie, Fecha, Cliente, TipoVenta, TotalMercancia, "
                                         "TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto, InterContable) "
                                         "VALUES (?, 'S01', ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    const QString contado = QStringLiteral("V-00000001-0"), cliente = QStringLiteral("V-12345678-9");
    // Tax is worked out after the discount: (100.00 - 10.00) x 16% = 14.40, which makes the
    // invoice 104.40, the amount of its payment below.
    fila(venta, {1001, hora(d1, 9, 15), contado, 1, QStringLiteral("100.00"), QStringLiteral("10.00"), QStringLiteral("14.40"), QStringLiteral("60.00"), QStringLiteral("16.00")});
    // The one sale with TipoVenta 2 and a named client. Its 200.00 + 32.00 = 232.00 has no row in
    // PAGOSVENTA.
    fila(venta, {1002, hora(d1, 11, 40), cliente, 2, QStringLiteral("200.00"), QStringLiteral("0"), QStringLiteral("32.00"), QStringLiteral("120.00"), QStringLiteral("16.00")});
    // The one sale with no tax: rate and tax are both 0, so its payment is the bare 50.00.
    fila(venta, {1003, hora(d1, 16, 5), contado, 1, QStringLiteral("50.00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("30.00"), QStringLiteral("0")});
    fila(venta, {1004, hora(d2, 10, 0), contado, 1, QStringLiteral("300.00"), QStringLiteral("0"), QStringLiteral("48.00"), QStringLiteral("180.00"), QStringLiteral("16.00")});
    fila(venta, {1005, hora(d3, 10, 30), contado, 1, QStringLiteral("80.00"), QStringLiteral("0"), QStringLiteral("12.80"), QStringLiteral("50.00"), QStringLiteral("16.00")});
    // Gives back half of invoice 1001, with each amount halved: (50.00 - 5.00) x 16% = 7.20, and a
    // cost of 30.00 out of 60.00. It is dated the day after the sale, so the two fall on different
    // register days.
    fila(QStringLiteral("INSERT INTO DEVVENTAS (NumeroDevolucion, NumeroFactura, Serie, Fecha, Cliente, TipoVenta, TotalMercancia, "
                        "TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto, InterContable) "
                        "VALUES (501, 1001, 'S01', ?, ?, 1, '50.00', '5.00', '7.20', '30.00', '16.00', 0)"),
         {hora(d2, 12, 0), contado});
    const QString pago = QStringLiteral("INSERT INTO PAGOSVENTA (NumeroFactura, Serie, PuntoVenta, FormaPago, Monto) VALUES (?, 'S01', ?, ?, ?)");
    // Each payment equals merchandise less discount plus tax of its invoice, as in 300.00 + 48.00
    // = 348.00 for 1004. Changing an invoice amount means changing its payment too.
    fila(pago, {1001, QStringLiteral("111010"), 3, QStringLiteral("104.40")});
    fila(pago, {1003, QString(), 1, QStringLiteral("50.00")});
    fila(pago, {1004, QString(), 1, QStringLiteral("348.00")});
    fila(pago, {1005, QStringLiteral("111010"), 4, QStringLiteral("92.80")});
    const QString dep = QStringLiteral("INSERT INTO DEPOSITOS (NumeroDeposito, Fecha, Serie, CuentaBanco, TotalEfectivo, TotalCheques, "
                                       "InterContable) VALUES (?, ?, 'S01', '111005', ?, ?, 0)");
    // The deposits do not match the takings exactly. Day one: 50.00 from invoice 1003 less the
    // 3.00 withdrawn is 47.00, and 46.00 is deposited. Day two: 348.00 less the return of 52.20 is
    // 295.80, and 300.00 is deposited.
    fila(dep, {1, hora(d1, 18, 0), QStringLiteral("46.00"), QStringLiteral("0")});
    fila(dep, {2, hora(d2, 18, 0), QStringLiteral("250.00"), QStringLiteral("50.00")});
    fila(QStringLiteral("INSERT INTO SALIDASCAJA (Numero, Fecha, Serie, Acreedor, CodigoContable, Documento, Descripcion, Monto, "
                        "InterContable) VALUES (1, ?, 'S01', 'J-40000002-2', '519530', 'R-77', 'LIMPIEZA DEL LOCAL', '3.00', 0)"),
         {hora(d1, 13, 0)});
    // Purchases: one national, one imported; a return of the national one.
    fila(QStringLiteral("INSERT INTO PROVEEDORES (Codigo, Nombre, Tipo) VALUES ('J-31000001-0', 'DISTRIBUIDORA NACIONAL', 1)"), {});
    fila(QStringLiteral("INSERT INTO PROVEEDORES (Codigo, Nombre, Tipo) VALUES ('E-0001', 'IMPORT TRADING LTD', 2)"), {});
    const QString compra = QStringLiteral("INSERT INTO COMPRAS (Proveedor, Documento, Fecha, FechaFactura, Observacion, Status, InterContable, "
                                          "TotalMercancia, TotalDescuento, TotalImpuesto, totalImpuestocontable, Recargos, tasaservicio, "
                                          "OtrosImpuestos, Expediente) VALUES (?, ?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?)");
    // InterfazCompras turns this into 1000.00 of inventory and 160.00 of tax against 1160.00
    // payable. Expediente is NULL because a national purchase has no import file.
    fila(compra, {QStringLiteral("J-31000001-0"), QStringLiteral("F-100"), hora(d1, 8, 0), hora(d1, 8, 0),
                  QStringLiteral("COMPRA DE MERCANCIA NACIONAL"), QStringLiteral("1000.00"), QStringLiteral("0"),
                  QStringLiteral("160.00"), QStringLiteral("160.00"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QVariant()});
    // The charges add up to 50.00 + 20.00 + 10.00 = 80.00, so the voucher has 2080.00 of inventory
    // and 320.00 of tax against 2000.00 payable and 400.00 to the creditors: 2400.00 on each side.
    fila(compra, {QStringLiteral("E-0001"), QStringLiteral("I-200"), hora(d2, 8, 0), hora(d2, 8, 0),
                  QStringLiteral("IMPORTACION SEGUN EXPEDIENTE"), QStringLiteral("2000.00"), QStringLiteral("0"),
                  QStringLiteral("320.00"), QStringLiteral("320.00"), QStringLiteral("50.00"), QStringLiteral("20.00"),
                  QStringLiteral("10.00"), QStringLiteral("EXP-1")});
    // Returns 100.00 of the 1000.00 bought under F-100 the day before, with tax in proportion.
    // Sharing that document number causes no clash, because a return is identified by its Numero.
    fila(QStringLiteral("INSERT INTO DEVCOMPRAS (Numero, Proveedor, Documento, Fecha, Observacion, Status, InterContable, TotalMercancia, "
                        "TotalDescuento, TotalImpuesto, totalImpuestocontable) VALUES (1, 'J-31000001-0', 'F-100', ?, "
                        "'DEVOLUCION DE MERCANCIA DAÑADA', 1, 0, '100.00', '0', '16.00', '16.00')"),
         {hora(d2, 9, 0)});
    // A transfer to the branch and a return of part of it.
    fila(QStringLiteral("INSERT INTO SUCURSALES (Codigo, Nombre) VALUES (?, ?)"), {sucursal, QStringLiteral("SUCURSAL ") + sucursal});
    // With the 200.00 returned a day later, 1300.00 stays with the branch. CodigoRecibe holds the
    // branch code in both rows, also in the return.
    fila(QStringLiteral("INSERT INTO TRANSFERENCIAS (Numero, CodigoRecibe, Fecha, Status, InterContable, TotalValor) "
                        "VALUES (1, ?, ?, 1, 0, '1500.00')"),
         {sucursal, hora(d1, 7, 30)});
    fila(QStringLiteral("INSERT INTO DEVTRANSFERENCIAS (Numero, CodigoRecibe, Fecha, Status, InterContable, TotalValor) "
                        "VALUES (1, ?, ?, 1, 0, '200.00')"),
         {sucursal, hora(d2, 7, 30)});
    t.confirmar();
}

} // namespace lib
