#pragma once
// The fixture of the store interface tests: an accounting database with
// the head company J-1 and its branch S-1, the fixed accounts and third
// parties of the store postings, the branch account S-1, the rates 16 and
// 8 from 2026, the administrator ADMIN; and beside it a store database
// (the same engine) with four business days of December 2026 whose
// vouchers the tests compute by hand:
//
//   day 1, register 1, series Z1A0000001, Z report 15:
//     invoices 101 (1000.00 + 160.00 IVA), 102 (500.00 - 50.00 + 72.00), 16 %;
//     invoice 103 (200.00, exempt); invoice 9001 of series CONTINGENCIA (100.00 + 16.00);
//     invoice 99 already posted; invoice 104 of register 9, which has no register day;
//     return 7 (100.00 + 16.00); deposit 1 to 111205001 (700.00 cash, 100.00 cheques);
//     card payments of invoice 101: debit 500.00 and credit 300.00 on the terminal 111205002;
//     withdrawals 1 (520535001, 25.00, "TAXI D'OFICINA", no document) and 2 (132015000,
//     10.00, "ANTICIPO", document A-1)
//   day 2, register 2: invoice 201 (100.00 + 16.00, stamped 18:30), deposit 2 of 115.01: short by 0.99
//   day 3, register 2: invoice 301 (10.00 + 1.60), deposit 3 of 12.60: over by 1.00
//   day 4, register 2: invoice 401 (50.00 + 8.00), deposit 4 of 58.00 at 23:59:30: exact

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "database/conexion.h"
#include "interfaces/pos/basetienda.h"
#include "interfaces/pos/interfaztienda.h"
#include "services/cifrado.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline const QDate kDia1(2026, 12, 1), kDia4(2026, 12, 4);

inline QStringList cuentasTienda()
{
    return {"111005000", "110515001", "133015", "233595002", "240808", "240812", "413524001",
            "417501",    "539595001", "111205001", "111205002", "520535001", "132015000", "S-1"};
}

// The accounting database, the session of J-1 in December 2026.
inline void abrirContableTienda(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, 'J-1', 12)"),
                   {QLatin1String(e), QStringLiteral("EMPRESA ") + QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
    for (const QString& cuenta : cuentasTienda())
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                   {cuenta, QStringLiteral("CUENTA ") + cuenta});
    for (const char* t : {"999999999", "203", "J-0000001-0"})
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {QLatin1String(t), QStringLiteral("TERCERO ") + QLatin1String(t)});
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = 'J-0000001-0' WHERE Codigo = '111205002'"));
    c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 16, 8)"), {QDate(2026, 1, 1)});
    administradorEnSesion(c);
    lib::Sesion& s = lib::sesion();
    s.MesProceso = 12;
    s.AnoProceso = 2026;
}

// Opens `t` on a new, empty store database named `catalogo` beside the
// accounting database `contable` (a file in its folder on SQLite, a
// database of its server on PostgreSQL, made through `c`).
inline void abrirBaseTiendaNueva(lib::Conexion& c, lib::Conexion& t, const lib::ParametrosConexion& contable,
                                 const QString& catalogo)
{
    lib::ParametrosConexion p = contable;
    if (p.motor == lib::Motor::SQLite) {
        p.baseDatos = QFileInfo(contable.baseDatos).absolutePath() + QLatin1Char('/') + catalogo;
        QFile::remove(p.baseDatos);
        p.crearSiFalta = true;
    } else {
        c.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(catalogo));
        c.ejecutar(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(catalogo));
        p.baseDatos = catalogo;
    }
    t.abrir(p);
}

// The stores' server in PARAMETRO: the accounting database's own server
// (left empty), its user and its password ciphered, as the settings
// window stores them.
inline void fijarServidorTienda(lib::Conexion& c, const lib::ParametrosConexion& contable)
{
    lib::InicializarTablaCifrado();
    const QString clave = contable.clave.isEmpty() ? QString() : lib::Encriptar(contable.clave);
    const QString usuario = contable.motor == lib::Motor::SQLite ? QString() : contable.usuario;
    if (c.valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO")).toLongLong() == 0)
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ServidorDasmir, UsuarioDasmir, PasswordDasmir) VALUES ('', ?, ?)"),
                   {usuario, clave});
    else
        c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET ServidorDasmir = '', UsuarioDasmir = ?, PasswordDasmir = ?"),
                   {usuario, clave});
}

inline void venta(lib::Conexion& t, int remision, int factura, const QDateTime& dia, int caja, const QVariant& serie,
                  const char* mercancia, const char* descuento, const char* impuesto, int tasa, QVariant interContable = {})
{
    t.ejecutar(QStringLiteral("INSERT INTO VENTA (NumeroRemision, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                              "TotalDescuento, TotalImpuesto, PorcentajeImpuesto, InterContable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {remision, factura, dia, caja, serie, QLatin1String(mercancia), QLatin1String(descuento), QLatin1String(impuesto),
                tasa, interContable});
}

inline void deposito(lib::Conexion& t, int numero, const QDateTime& dia, int caja, const char* efectivo, const char* cheques)
{
    t.ejecutar(QStringLiteral("INSERT INTO DEPOSITO (Numero, Fecha, CajaNumero, CodigoCuenta, TotalEfectivo, TotalCheques) "
                              "VALUES (?, ?, ?, '111205001', ?, ?)"),
               {numero, dia, caja, QLatin1String(efectivo), QLatin1String(cheques)});
}

// The store of the header's comment.
inline void cargarTiendaPrueba(lib::Conexion& t)
{
    lib::crearEsquemaTienda(t);
    lib::Transaccion tr(t);
    const auto dia = [](int d) { return QDateTime(QDate(2026, 12, d), QTime(0, 0)); };
    for (int caja : {1, 2, 9})
        t.ejecutar(QStringLiteral("INSERT INTO CAJA (Numero, Serie) VALUES (?, ?)"), {caja, QStringLiteral("Z1A000000%1").arg(caja)});
    t.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlFinal) VALUES (?, 1, 15)"), {dia(1)});
    for (int d : {2, 3, 4})
        t.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlFinal) VALUES (?, 2, ?)"), {dia(d), 20 + d});
    t.ejecutar(QStringLiteral("INSERT INTO CTABANCO (CodigoCuenta, Nombre) VALUES ('111205002', 'BANCO D''AQUI')"));
    venta(t, 1, 101, dia(1), 1, QStringLiteral("Z1A0000001"), "1000.00", "0", "160.00", 16);
    venta(t, 2, 102, dia(1), 1, QStringLiteral("Z1A0000001"), "500.00", "50.00", "72.00", 16);
    venta(t, 3, 103, dia(1), 1, QStringLiteral("Z1A0000001"), "200.00", "0", "0", 0);
    venta(t, 4, 9001, dia(1), 1, QStringLiteral("CONTINGENCIA"), "100.00", "0", "16.00", 16);
    venta(t, 5, 99, dia(1), 1, QStringLiteral("Z1A0000001"), "999.00", "0", "0", 0, 1);
    venta(t, 6, 104, dia(1), 9, QStringLiteral("Z1A0000009"), "40.00", "0", "6.40", 16);
    venta(t, 7, 201, QDateTime(QDate(2026, 12, 2), QTime(18, 30)), 2, QStringLiteral("Z1A0000002"), "100.00", "0", "16.00", 16);
    venta(t, 8, 301, dia(3), 2, QStringLiteral("Z1A0000002"), "10.00", "0", "1.60", 16);
    venta(t, 9, 401, dia(4), 2, QStringLiteral("Z1A0000002"), "50.00", "0", "8.00", 16);
    t.ejecutar(QStringLiteral("INSERT INTO DEVOLUCION (NumeroDev, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                              "TotalDescuento, TotalImpuesto, PorcentajeImpuesto) VALUES (7, 101, ?, 1, 'Z1A0000001', '100.00', '0', "
                              "'16.00', 16)"),
               {dia(1)});
    t.ejecutar(QStringLiteral("INSERT INTO PAGOSVENTA (NumeroRemision, Renglon, TipoPago, PuntoVenta, MontoCancelado) VALUES "
                              "(1, 1, 3, '111205002', '500.00')"));
    t.ejecutar(QStringLiteral("INSERT INTO PAGOSVENTA (NumeroRemision, Renglon, TipoPago, PuntoVenta, MontoCancelado) VALUES "
                              "(1, 2, 4, '111205002', '300.00')"));
    t.ejecutar(QStringLiteral("INSERT INTO PAGOSVENTA (NumeroRemision, Renglon, TipoPago, PuntoVenta, MontoCancelado) VALUES "
                              "(1, 3, 1, '111205002', '360.00')")); // cash: not a card
    deposito(t, 1, dia(1), 1, "700.00", "100.00");
    deposito(t, 2, dia(2), 2, "115.01", "0");
    deposito(t, 3, dia(3), 2, "12.60", "0");
    deposito(t, 4, QDateTime(QDate(2026, 12, 4), QTime(23, 59, 30)), 2, "58.00", "0");
    t.ejecutar(QStringLiteral("INSERT INTO SALIDACAJA (Numero, Fecha, CajaNumero, Tipo, Tercero, Documento, Descripcion, Monto) "
                              "VALUES (1, ?, 1, '520535001', NULL, NULL, 'TAXI D''OFICINA', '25.00')"),
               {dia(1)});
    t.ejecutar(QStringLiteral("INSERT INTO SALIDACAJA (Numero, Fecha, CajaNumero, Tipo, Tercero, Documento, Descripcion, Monto) "
                              "VALUES (2, ?, 1, '132015000', NULL, 'A-1', 'ANTICIPO', '10.00')"),
               {dia(1)});
    tr.confirmar();
}

inline lib::ParametrosTienda parametrosTienda(const QString& empresa)
{
    lib::ParametrosTienda p;
    p.desde = kDia1;
    p.hasta = kDia4;
    p.empresa = empresa;
    p.matriz = QStringLiteral("J-1");
    p.usuario = QStringLiteral("ADMIN");
    p.equipo = QStringLiteral("EQUIPO1");
    p.direccionIp = QStringLiteral("10.0.0.1");
    p.formulario = QStringLiteral("frmInterfazContablePuntoDeVenta");
    return p;
}

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& v = {})
{
    return c.valor(sql, v).toLongLong();
}

} // namespace prueba
