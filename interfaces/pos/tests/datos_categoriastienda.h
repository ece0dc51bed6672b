#pragma once
// The fixture of the category postings: the store interface's accounting
// database (datos_tienda.h) with the rates 16 and 12, the IVA accounts of
// the rate table and two category accounts, the category map, and a store
// database with one business day whose vouchers the tests compute by hand:
//
//   day 1, register 1, series Z1A0000001, Z report 15:
//     invoice 101 (remission 1): PERF01 1000.00 + 160.00 IVA (16 %), COSM01 500.00 - 50.00 + 72.00 (16 %);
//     invoice 102 (remission 2): HOGA01 200.00 exempt and 100.00 + 12.00 (12 %);
//     invoice 9001 (remission 3) of series CONTINGENCIA: PERF01 100.00 + 16.00;
//     return 7: PERF01 100.00 + 16.00 (16 %), COSM01 50.00 + 6.00 (12 %);
//     deposit 1 to 111205001 (1500.00 cash); a debit-card payment of 300.00 of invoice 101 on 111205002
//   map: PERF01 -> 413501001 (returns 417501001), COSM01 -> 413501001 (no returns account),
//        HOGA01: no row.

#include "datos_tienda.h"
#include "interfaces/pos/categorias.h"

namespace prueba {

inline void abrirContableCategorias(lib::Conexion& c)
{
    abrirContableTienda(c);
    c.ejecutar(QStringLiteral("UPDATE VARIACIONIMPUESTO SET Impuesto2 = 12"));
    for (const char* cuenta : {"240815", "240816", "240817", "240818", "240819", "240820", "240825", "240826", "413501001",
                               "417501001"})
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                   {QLatin1String(cuenta), QStringLiteral("CUENTA ") + QLatin1String(cuenta)});
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLELINEA (CodigoLinea, Nombre, CodigoContable, CodigoContableDevoluciones) "
                              "VALUES ('PERF01', 'PERFUMES', '413501001', '417501001')"));
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLELINEA (CodigoLinea, Nombre, CodigoContable) "
                              "VALUES ('COSM01', 'COSMETICOS', '413501001')"));
}

inline void renglonVenta(lib::Conexion& t, int remision, int renglon, const char* linea, const char* subTotal,
                         const char* descuento, const char* iva, int tasa)
{
    t.ejecutar(QStringLiteral("INSERT INTO DETALLEVENTA (NumeroRemision, Renglon, Producto, Linea, SubTotal, Descuento, "
                              "MontoImpuesto, PorcentajeImpuesto) VALUES (?, ?, 'P', ?, ?, ?, ?, ?)"),
               {remision, renglon, QLatin1String(linea), QLatin1String(subTotal), QLatin1String(descuento), QLatin1String(iva),
                tasa});
}

inline void renglonDevolucion(lib::Conexion& t, int numero, int renglon, const char* linea, const char* subTotal,
                              const char* iva, int tasa)
{
    t.ejecutar(QStringLiteral("INSERT INTO DETALLEDEVOLUCION (NumeroDev, Renglon, Producto, Linea, SubTotal, Descuento, "
                              "MontoImpuesto, PorcentajeImpuesto) VALUES (?, ?, 'P', ?, ?, '0', ?, ?)"),
               {numero, renglon, QLatin1String(linea), QLatin1String(subTotal), QLatin1String(iva), tasa});
}

inline void cargarTiendaCategorias(lib::Conexion& t)
{
    lib::crearEsquemaTienda(t);
    lib::Transaccion tr(t);
    const QDateTime dia(kDia1, QTime(0, 0));
    t.ejecutar(QStringLiteral("INSERT INTO CAJA (Numero, Serie) VALUES (1, 'Z1A0000001')"));
    t.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlFinal) VALUES (?, 1, 15)"), {dia});
    t.ejecutar(QStringLiteral("INSERT INTO CTABANCO (CodigoCuenta, Nombre) VALUES ('111205002', 'BANCO D''AQUI')"));
    venta(t, 1, 101, dia, 1, QStringLiteral("Z1A0000001"), "1500.00", "50.00", "232.00", 16);
    renglonVenta(t, 1, 1, "PERF01", "1000.00", "0", "160.00", 16);
    renglonVenta(t, 1, 2, "COSM01", "500.00", "50.00", "72.00", 16);
    venta(t, 2, 102, dia, 1, QStringLiteral("Z1A0000001"), "300.00", "0", "12.00", 12);
    renglonVenta(t, 2, 1, "HOGA01", "200.00", "0", "0", 0);
    renglonVenta(t, 2, 2, "HOGA01", "100.00", "0", "12.00", 12);
    venta(t, 3, 9001, dia, 1, QStringLiteral("CONTINGENCIA"), "100.00", "0", "16.00", 16);
    renglonVenta(t, 3, 1, "PERF01", "100.00", "0", "16.00", 16);
    t.ejecutar(QStringLiteral("INSERT INTO DEVOLUCION (NumeroDev, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                              "TotalDescuento, TotalImpuesto, PorcentajeImpuesto) VALUES (7, 101, ?, 1, 'Z1A0000001', '150.00', "
                              "'0', '22.00', 16)"),
               {dia});
    renglonDevolucion(t, 7, 1, "PERF01", "100.00", "16.00", 16);
    renglonDevolucion(t, 7, 2, "COSM01", "50.00", "6.00", 12);
    deposito(t, 1, dia, 1, "1500.00", "0");
    t.ejecutar(QStringLiteral("INSERT INTO PAGOSVENTA (NumeroRemision, Renglon, TipoPago, PuntoVenta, MontoCancelado) VALUES "
                              "(1, 1, 3, '111205002', '300.00')"));
    tr.confirmar();
}

// The session of the branch S-1.
inline void comoSucursalTienda()
{
    lib::Sesion& s = lib::sesion();
    s.EmpresaActual = QStringLiteral("S-1");
    s.CodigoEmpresaEncabezado = QStringLiteral("S-1");
    s.NombreEmpresaActual = QStringLiteral("EMPRESA S-1");
}

} // namespace prueba
