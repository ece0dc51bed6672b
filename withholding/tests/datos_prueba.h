/*
 * abrirBaseDeRetencion comes first in a test: it opens the database and writes the companies,
 * accounts and suppliers that later rows name. After it, cuenta, tercero and movimiento add one
 * row per call, and contar reads a number back for a check. contexto and UsuarioPrueba supply the
 * two things a withholding model is built with besides the connection: the working company and
 * period, and the callbacks that stand for the user. Amounts are whole cents throughout, so
 * 1.600,00 is written 160000.
 */
#pragma once
// Fixture of the withholding tests: a fresh database with the head company
// J-1 (an IVA withholding agent) and its branch S-1, the accounts of the
// '006' posting and an IVA account, suppliers, the rate period and the
// standard percentage, a user ANA of the administrators working in
// J-1 in March 2026 while the computer's date is 10 April 2026. The lookup
// list is answered by the test over the real statements; boxes are
// recorded.

#include <QDate>

#include "database/conexion.h"
#include "database/recordset.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"
#include "withholding/modeloretencion.h"

namespace prueba {

// Falls in April while the working month is March, so a date taken from the wrong one of the two
// shows up in a test.
inline const QDate kHoy(2026, 4, 10);
inline const QString kProveedor = QStringLiteral("J-30000001");
inline const QString kOtroProveedor = QStringLiteral("J-30000002");
inline const QString kSinRetencion = QStringLiteral("J-40000001");

// The result is 64 bits wide, so a SUM of cents can be read with it as well as a COUNT.
inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

// An account; `flags` name CUENTACONTABLE columns set to 1 (or the value
// after "=").
inline void cuenta(lib::Conexion& c, const QString& codigo, const QStringList& flags = {}, bool padre = false)
{
    QStringList cols{QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("CodigoPadre"),
                     QStringLiteral("Nivel"), QStringLiteral("EsPadre")};
    // The parent is the code without its last two digits: "240810" hangs from "2408". The level is
    // 4 whatever the length of the code.
    QVariantList v{codigo, QStringLiteral("CUENTA ") + codigo, codigo.left(codigo.size() - 2), 4, padre ? 1 : 0};
    for (const QString& f : flags) {
        // "CuentaRetIVA=240810" gives the column CuentaRetIVA the text 240810; "ManejaDoc" has no
        // "=" and gives its column 1.
        const QStringList p = f.split(QLatin1Char('='));
        cols << p[0];
        v << (p.size() > 1 ? QVariant(p[1]) : QVariant(1));
    }
    // One placeholder per column: cols and v must grow together, or the values would bind to the
    // wrong columns.
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i)
        marcas << QStringLiteral("?");
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (%1) VALUES (%2)")
                   .arg(cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
               v);
}

inline void tercero(lib::Conexion& c, const QString& codigo, const QString& nombre, int reteIva)
{
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoPersona, TipoRegimen, SujetoAReteIVA, Telefono1) "
                              "VALUES (?, ?, 0, '1', ?, '0212-5550000')"),
               {codigo, nombre, reteIva});
}

// A ledger line of the company J-1.
inline void movimiento(lib::Conexion& c, const QString& tipo, const QString& numero, int linea, const QString& cuenta,
                       qlonglong debito, qlonglong credito, const QDate& fecha, const QString& tipoDoc,
                       const QString& documento, const QString& tercero = kProveedor, const QString& doc2 = QString(),
                       const QString& doc3 = QString())
{
    // The values follow the order of the columns, not of the parameters: doc2 and doc3 are bound
    // before tercero. Nothing here checks that a voucher balances; the caller writes matching
    // debits and credits.
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, TipoDocumento, Documento, Documento2, Documento3, Tercero, ValorDebito, "
                              "ValorCredito, PorcentajeImpuesto, PorcentajeImpuesto2) "
                              "VALUES ('J-1', 'J-1', ?, ?, 'ANA', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '16.00', '8.00')"),
               {tipo, numero, linea, cuenta, fecha, tipoDoc, documento, doc2, doc3, tercero, debito, credito});
}

inline void abrirBaseDeRetencion(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    // The stored period is December 2025, unlike the session's March 2026, so code that reads the
    // period from the company row gives a visibly different month.
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, AgenteRetencion) "
                              "VALUES ('J-1', 'EMPRESA J-1', 1, 'J-1', 12, 2025, 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) "
                              "VALUES ('S-1', 'SUCURSAL S-1', 0, 'J-1', 12, 2025)"));
    administradorEnSesion(c, QStringLiteral("ANA"));
    for (const char* k : {"2", "24", "2408", "22", "2205"})
        cuenta(c, QLatin1String(k), {}, true);
    for (const char* k : {"240810", "240811", "220501"})
        cuenta(c, QLatin1String(k), {QStringLiteral("ManejaDoc"), QStringLiteral("ManejaTerc")});
    // Each IVA account names the account its withholding goes to: 24080201 goes to 240810 and
    // 24080301 to 240811.
    cuenta(c, QStringLiteral("24080201"), {QStringLiteral("ManejaDoc"), QStringLiteral("ManejaRetIVA"),
                                           QStringLiteral("CuentaRetIVA=240810")});
    cuenta(c, QStringLiteral("24080301"), {QStringLiteral("ManejaDoc"), QStringLiteral("ManejaRetIVA"),
                                           QStringLiteral("CuentaRetIVA=240811")});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    c.ejecutar(QStringLiteral("INSERT INTO DOCUMENTO (Codigo, Nombre, Observacion, CompraExcenta, Status) "
                              "VALUES ('ND', 'NOTA DE DEBITO', 'NOTA DE DEBITO', 0, 1)"));
    tercero(c, kProveedor, QStringLiteral("SUMINISTROS ANDINOS"), 1);
    tercero(c, kOtroProveedor, QStringLiteral("SUMINISTROS BARINAS"), 1);
    // The one supplier of the three written with SujetoAReteIVA 0.
    tercero(c, kSinRetencion, QStringLiteral("SERVICIOS CARACAS"), 0);
    c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 16, 8)"),
               {QDate(2020, 1, 1)});
    // At 75 %, an IVA of 160000 cents gives a withholding of 120000.
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, PorcRetIVA) VALUES (8, 75)"));
    // Set after administradorEnSesion, so the working period is March 2026 whatever that call
    // leaves. contexto repeats the same month and year; change both together.
    lib::Sesion& s = lib::sesion();
    s.MesProceso = 3;
    s.AnoProceso = 2026;
}

inline lib::ContextoRetencion contexto(const QString& empresa = QStringLiteral("J-1"))
{
    lib::ContextoRetencion x;
    x.Empresa = empresa;
    // The head company stays J-1 for any `empresa`, so contexto("S-1") is the branch working under
    // its head.
    x.Matriz = QStringLiteral("J-1");
    x.Usuario = QStringLiteral("ANA");
    x.MesProceso = 3;
    x.AnoProceso = 2026;
    return x;
}

// The user's side, answered by the test: the lookup list runs the real
// statement on `c` and takes the row `elegir` names (-1: nothing); the
// questions take `si`; messages are kept.
struct UsuarioPrueba {
    // Must point to the open database before the first lookup, which reads through it; interaccion
    // does not set it.
    lib::Conexion* c = nullptr;
    std::function<int(const lib::Recordset&)> elegir = [](const lib::Recordset& r) { return r.vacio() ? -1 : 0; };
    bool si = true;
    QStringList preguntas;
    QVector<lib::Resultado> avisos;
    QString ultimaConsulta;
    lib::TerceroCreado creado;
    QStringList incluidos;

    // The callbacks keep a pointer to this object, so it must outlive the returned value and stay
    // at its address. Changing `si`, `elegir` or `creado` later still takes effect, and a test may
    // replace a single callback, such as `hoy`.
    lib::InteraccionRetencion interaccion()
    {
        lib::InteraccionRetencion io;
        io.hoy = [] { return kHoy; };
        io.catalogo = [this](const QString& sql, const QVariantList& valores) {
            QVariantList v = valores;
            // The "SinMsj" marker travels among the values but is not one to bind; left in, it
            // would shift or exceed the statement's placeholders.
            v.removeAll(QStringLiteral("SinMsj"));
            ultimaConsulta = sql;
            const lib::Recordset r = c->consultar(sql, v);
            const int i = elegir(r);
            QStringList fila;
            // An empty list tells the caller that nothing was picked.
            if (i < 0)
                return fila;
            // The whole row is handed over as text, in column order, with NULL as an empty string.
            for (int k = 0; k < r.columnas(); ++k)
                fila << (r.valor(i, k).isNull() ? QString() : r.valor(i, k).toString());
            return fila;
        };
        io.preguntar = [this](const QString& t, bool) {
            preguntas << t;
            return si;
        };
        io.avisar = [this](const lib::Resultado& r) { avisos << r; };
        io.incluirTercero = [this](const QString& codigo) {
            incluidos << codigo;
            return creado;
        };
        return io;
    }
};

} // namespace prueba
