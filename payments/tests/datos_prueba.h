#pragma once
// Fixture of the transfer tests: a fresh database, the head companies
// J-1 and J-2 and the branch S-1 of J-1, an administrator, a bank account
// enabled for transfers (and one that is not), an egress voucher type
// '002', two transfer-enabled suppliers and one that is not, boxes recorded
// instead of shown, and a session working in J-1, December 2026.
//
// The ledger of the candidate cases (December 2026 unless said):
//   J-1 002-1     one "TE" payment line of 1000.00 (names A), an expense line naming B
//   J-1 002-2     two "TE" payment lines, 300.00 and 200.00, the expense line names A
//   J-1 002-3     the only beneficiary (C) is not enabled for transfers
//   J-1 003-1     a voucher type that is no egress
//   J-1 002-4     the payment line is a cheque ("CH")
//   J-1 002-5     the bank account is not enabled for transfers
//   J-1 999-1     the opening-balance type (flagged as egress here)
//   J-1 002-6     November
//   J-1 002-7     registered already
//   J-1 002-0042  a number the ledger holds with leading zeros, registered as it stands
//   J-1 002-0043  a number with leading zeros, not registered
//   J-2 002-8     another company's voucher (J-2 also registered its own 002-1)
//   J-1 002-9     made by a consolidation: two payment lines, 150.00 and 250.00; the
//                 lines of S-1 that point at it name A

#include "accounts/terceros.h"
#include "database/conexion.h"
#include "database/movimiento.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

inline const QString BancoTE = QStringLiteral("111005001");
inline const QString BancoSinTE = QStringLiteral("111005002");
inline const QString Gastos = QStringLiteral("610101");
inline const QString NumeroBancoTE = QStringLiteral("01050000000000000001");
inline const QString ProveedorA = QStringLiteral("J-11111111-1");
inline const QString ProveedorB = QStringLiteral("J-22222222-2");
inline const QString ProveedorC = QStringLiteral("V-33333333");

inline void cuentaContable(lib::Conexion& c, const QString& codigo, const QString& nombre, int transferencia,
                           const QString& numero = QString())
{
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, "
                              "TransferenciaElectronica, NumeroCuenta) VALUES (?, ?, ?, 5, 0, ?, ?)"),
               {codigo, nombre, codigo.left(6), transferencia, numero});
}

inline void proveedor(lib::Conexion& c, const QString& codigo, const QString& nombre, int transferencia,
                      const QString& cuenta, const QString& banco)
{
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, "
                              "TransferenciaElectronica, CuentaBanco, CodigoBanco, Email, Contacto, TipoCuentaBanco) "
                              "VALUES (?, ?, 'CARACAS', 0, '1', ?, ?, ?, ?, ?, ?)"),
               {codigo, nombre, transferencia, cuenta, banco, transferencia ? QStringLiteral("pagos@") + codigo : QString(),
                transferencia ? QStringLiteral("TESORERIA") : QString(), transferencia ? 2 : 0});
}

// A beneficiary as the bank-data window hands it to its rule class:
// transfers allowed, a current account.
inline lib::DatosTercero beneficiario(const QString& codigo, const QString& cuenta, const QString& banco)
{
    lib::DatosTercero d;
    d.Codigo = codigo;
    d.Nombre = QStringLiteral("SUMINISTROS");
    d.Direccion = QStringLiteral("CARACAS");
    d.TipoRegimen = QStringLiteral("1");
    d.TransferenciaElectronica = true;
    d.CuentaBanco = cuenta;
    d.CodigoBanco = banco;
    d.TipoCuentaBanco = lib::tercero::CuentaCorriente;
    d.Email = QStringLiteral("pagos@suministros.com");
    d.Contacto = QStringLiteral("MARIA");
    return d;
}

// One ledger line of company `empresa` (head company J-1 for S-1).
inline lib::LineaMovimiento linea(const QString& empresa, const QString& tipo, const QString& numero, int n,
                                  const QDate& fecha, const QString& cuenta, const QString& tercero,
                                  const QString& documento, qint64 debito, qint64 credito, const QString& descripcion = {})
{
    lib::LineaMovimiento l;
    l.Empresa = empresa;
    l.Matriz = empresa == QLatin1String("S-1") ? QStringLiteral("J-1") : empresa;
    l.TipoComprobante = tipo;
    l.NumeroComprobante = numero;
    l.Usuario = QStringLiteral("ADMIN");
    l.Linea = n;
    l.Cuenta = cuenta;
    l.Fecha = fecha;
    l.TipoDocumento = documento;
    l.Tercero = tercero;
    l.ValorDebito = lib::Monto::centimos(debito);
    l.ValorCredito = lib::Monto::centimos(credito);
    l.Descripcion = descripcion;
    return l;
}

// A payment voucher of two lines: the expense (debit, naming `gasto`) and
// the payment on `banco` (credit) of document type `documento`.
inline QVector<lib::LineaMovimiento> pago(const QString& empresa, const QString& tipo, const QString& numero,
                                          const QDate& fecha, const QString& banco, const QString& documento,
                                          const QString& gasto, const QString& pagado, qint64 centimos)
{
    return {linea(empresa, tipo, numero, 1, fecha, Gastos, gasto, QStringLiteral("FC"), centimos, 0,
                  QStringLiteral("PAGO FACTURA ") + numero),
            linea(empresa, tipo, numero, 2, fecha, banco, pagado, documento, 0, centimos, QStringLiteral("PAGO ") + numero)};
}

// A register row as an earlier save left it.
inline void registrada(lib::Conexion& c, const QString& empresa, const QString& tipo, const QString& numero,
                       const QDate& fecha, int status = 0)
{
    c.ejecutar(QStringLiteral("INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                              "Fecha, FechaCreacion, FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, "
                              "UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa, Monto, FechaValor, Status) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN', 'ADMIN', 'ADMIN', ?, ?, ?, 100000, ?, ?)"),
               {empresa, empresa, tipo, numero, fecha, QDateTime(fecha, QTime(9, 0)), QDateTime(fecha, QTime(9, 0)),
                QDateTime(fecha, QTime(9, 0)), ProveedorA, BancoTE, NumeroBancoTE, fecha, status});
}

inline void abrirBaseDeTransferencias(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    for (const char* e : {"J-1", "J-2", "S-1"}) {
        const QString codigo = QLatin1String(e);
        const QString matriz = codigo == QLatin1String("S-1") ? QStringLiteral("J-1") : codigo;
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, ?, 12)"),
                   {codigo, QStringLiteral("EMPRESA ") + codigo, codigo == matriz ? 1 : 0, matriz});
    }
    administradorEnSesion(c);
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Egreso) VALUES ('002', 'EGRESOS', 1), "
                              "('003', 'DIARIO', 0)"));
    c.ejecutar(QStringLiteral("UPDATE COMPROBANTE SET Egreso = 1 WHERE Codigo = '999'"));
    cuentaContable(c, BancoTE, QStringLiteral("BANCO MERCANTIL"), 1, NumeroBancoTE);
    cuentaContable(c, BancoSinTE, QStringLiteral("BANCO SIN TRANSFERENCIAS"), 0, QStringLiteral("01020000000000000009"));
    cuentaContable(c, Gastos, QStringLiteral("GASTOS GENERALES"), 0);
    proveedor(c, ProveedorA, QStringLiteral("PROVEEDOR A"), 1, QStringLiteral("01340000000000000011"), QStringLiteral("UNIOVECA"));
    proveedor(c, ProveedorB, QStringLiteral("PROVEEDOR B"), 1, QStringLiteral("01080000000000000022"), QStringLiteral("BPROVECA"));
    proveedor(c, ProveedorC, QStringLiteral("PROVEEDOR C"), 0, QString(), QString());
    lib::Sesion& s = lib::sesion();
    s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
    s.MesProceso = 12;
    s.AnoProceso = 2026;
}

// The ledger of the candidate cases (see above).
inline void sembrarLibro(lib::Conexion& c)
{
    const QDate d(2026, 12, 5), nov(2026, 11, 28);
    const QString te = QStringLiteral("TE"), j1 = QStringLiteral("J-1"), e = QStringLiteral("002");
    const QString ninguno = QStringLiteral("*");
    QVector<lib::LineaMovimiento> l;
    l << pago(j1, e, "1", d, BancoTE, te, ProveedorB, ProveedorA, 100000);
    l << linea(j1, e, "2", 1, d, Gastos, ProveedorA, "FC", 50000, 0, "FACTURA 77 PROVEEDOR A")
      << linea(j1, e, "2", 2, d, BancoTE, ninguno, te, 0, 30000) << linea(j1, e, "2", 3, d.addDays(2), BancoTE, ninguno, te, 0, 20000);
    l << pago(j1, e, "3", d, BancoTE, te, ProveedorC, ProveedorC, 1000);
    l << pago(j1, "003", "1", d, BancoTE, te, ProveedorA, ProveedorA, 1000);
    l << pago(j1, e, "4", d, BancoTE, "CH", ProveedorA, ProveedorA, 1000);
    l << pago(j1, e, "5", d, BancoSinTE, te, ProveedorA, ProveedorA, 1000);
    l << pago(j1, "999", "1", d, BancoTE, te, ProveedorA, ProveedorA, 1000);
    l << pago(j1, e, "6", nov, BancoTE, te, ProveedorA, ProveedorA, 1000);
    l << pago(j1, e, "7", d, BancoTE, te, ProveedorA, ProveedorA, 1000);
    l << pago(j1, e, "0042", d, BancoTE, te, ProveedorA, ProveedorA, 4200);
    l << pago(j1, e, "0043", d, BancoTE, te, ProveedorA, ProveedorA, 4300);
    l << pago("J-2", e, "8", d, BancoTE, te, ProveedorA, ProveedorA, 800);
    l << pago("J-2", e, "1", d, BancoTE, te, ProveedorA, ProveedorA, 100);
    // Made by a consolidation: no own beneficiary; the branch's lines point at it.
    l << linea(j1, e, "9", 1, d, Gastos, ninguno, "FC", 40000, 0) << linea(j1, e, "9", 2, d, BancoTE, ninguno, te, 0, 15000)
      << linea(j1, e, "9", 3, d, BancoTE, ninguno, te, 0, 25000);
    lib::LineaMovimiento a = linea("S-1", "003", "31", 1, d, Gastos, ProveedorA, "FC", 40000, 0, "PAGO DESDE SUCURSAL");
    lib::LineaMovimiento b = linea("S-1", "003", "31", 2, d, Gastos, ninguno, "FC", 0, 40000);
    for (lib::LineaMovimiento* x : {&a, &b}) {
        x->EmpresaConsolidacion = j1;
        x->TipoComprobanteConsolidacion = e;
        x->NumeroComprobanteConsolidacion = QStringLiteral("9");
    }
    l << a << b;
    lib::escribirMovimientos(c, l);
    registrada(c, j1, e, "7", d);
    registrada(c, j1, e, "0042", d);
    registrada(c, "J-2", e, "1", d);
}

// Lets this connection write transfer amounts the table refuses, as SQL run
// by hand past the check can: SQLite's connection stops checking, and
// PostgreSQL's table loses its check.
inline void sinControlDeMonto(lib::Conexion& c)
{
    if (c.motor() == lib::Motor::SQLite)
        c.ejecutar(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    else
        c.ejecutar(QStringLiteral("ALTER TABLE TRANSFERENCIAELECTRONICA DROP CONSTRAINT IF EXISTS CK_TRANSFERENCIAELECTRONICA_Monto"));
}

// While it lives, the program's connection (the windows') is open on the
// test's database, and the session works in head company `empresa` under
// the menu node `nodo`.
struct VentanasEnLaBase {
    VentanasEnLaBase(const QString& empresa, const QString& nodo)
    {
        lib::Conexion::principal().abrir(ultimosParametros());
        lib::Sesion& s = lib::sesion();
        s.EmpresaActual = s.MatrizActual = empresa;
        s.NodoActual = nodo;
    }
    ~VentanasEnLaBase() { lib::Conexion::principal().cerrar(); }
    VentanasEnLaBase(const VentanasEnLaBase&) = delete;
    VentanasEnLaBase& operator=(const VentanasEnLaBase&) = delete;
};

inline void cerrarBaseDeTransferencias(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

} // namespace prueba
