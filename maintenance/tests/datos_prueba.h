/*
 * Builds the small accounting database that maintenance tests run against, and takes it down
 * afterwards. The opening helper must run first, since the others write or query through the
 * connection it leaves open. A test can then load the full data set or just the upper accounts,
 * and count rows to compare before and after. The session user and the message mode are global, so
 * they outlive a single connection.
 */
#pragma once
// Fixture of the maintenance tests: a fresh database with an
// administrator, boxes recorded instead of shown and a clean session.

#include "database/conexion.h"
#include "database/movimiento.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

// Values in p are bound to the placeholders of sql. A result that is not a number, null included,
// converts to 0, so 0 alone does not prove that rows were counted.
inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

inline void abrirBaseDeMantenimiento(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    usuario(c, QStringLiteral("ADMIN"));
    lib::sesion().UsuarioActual = QStringLiteral("ADMIN");
}

// Two groups: J-1 with its branch S-1, and K-1; accounts of five levels,
// a third party, a year of balanced vouchers per company, month locks,
// assets, and the credentials that must not travel.
inline void poblar(lib::Conexion& c, int consolidado)
{
    // Clears the table first so that the row inserted next is the only one, and consolidado the
    // only setting in force.
    c.ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ExportarConsolidado) VALUES (?)"), {consolidado});
    // Parents are listed by code: J-1 and K-1 name themselves and have tipo 1, while S-1 names J-1
    // and has tipo 0.
    const struct { const char* codigo; const char* matriz; int tipo; } empresas[] = {
        {"J-1", "J-1", 1}, {"S-1", "J-1", 0}, {"K-1", "K-1", 1}};
    for (const auto& e : empresas)
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, PasswordOzmar) "
                                  "VALUES (?, ?, ?, ?, 12, 'CLAVE-SECRETA')"),
                   {QLatin1String(e.codigo), QStringLiteral("EMPRESA D'%1").arg(QLatin1String(e.codigo)), e.tipo,
                    QLatin1String(e.matriz)});
    const struct { const char* codigo; const char* padre; int nivel; } cuentas[] = {
        {"1", "0", 1}, {"11", "1", 2}, {"1101", "11", 3}, {"110101", "1101", 4}, {"11010101", "110101", 5},
        {"2", "0", 1}, {"21", "2", 2}, {"2101", "21", 3}, {"210101", "2101", 4}};
    for (const auto& a : cuentas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, ?)"),
                   {QLatin1String(a.codigo), QStringLiteral("CUENTA ") + QLatin1String(a.codigo), QLatin1String(a.padre),
                    a.nivel, a.nivel < 5 ? 1 : 0});
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES ('T1', 'UNO', '', 0, '1')"));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Paswod, Status) VALUES ('ADMIN', 'ADMIN', 'HASH-SECRETO', 1)"));
    QVector<lib::LineaMovimiento> lineas;
    for (const auto& e : empresas)
        for (int mes = 1; mes <= 12; ++mes) {
            lib::LineaMovimiento l;
            l.Empresa = QLatin1String(e.codigo);
            l.Matriz = QLatin1String(e.matriz);
            l.TipoComprobante = QStringLiteral("009");
            l.NumeroComprobante = QString::number(mes);
            l.Usuario = QStringLiteral("ADMIN");
            l.Fecha = QDate(2024, mes, 10);
            l.Descripcion = QStringLiteral("VENTAS DEL MES");
            l.Linea = 1;
            l.Cuenta = QStringLiteral("11010101");
            // The month is added to the cents so that each month has its own amount: March gives
            // 100003 cents, or 1000.03.
            l.ValorDebito = lib::Monto::centimos(100000 + mes);
            l.Tercero = QStringLiteral("T1");
            lineas << l;
            l.Linea = 2;
            l.Cuenta = QStringLiteral("210101");
            // The vector holds a copy of the debit line, so l can be reused. The credit must take
            // the amount before the debit is cleared, or both sides would be zero.
            l.ValorCredito = l.ValorDebito;
            l.ValorDebito = lib::Monto();
            lineas << l;
        }
    // Writes 72 lines in one call: 3 companies by 12 months by 2 lines.
    lib::escribirMovimientos(c, lineas);
    for (const auto& e : empresas) {
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Enero, Febrero) VALUES (?, ?, 2024, 1, 1)"),
                   {QLatin1String(e.codigo), QLatin1String(e.matriz)});
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, Status) VALUES (?, ?, '*', 0)"),
                   {QLatin1String(e.codigo), QLatin1String(e.matriz)});
    }
}

// The top of the chart, which every installation keeps (levels 1 and 2
// never travel).
inline void cuentasMayores(lib::Conexion& c)
{
    // Level and parent come from the code's length: "11" gets level 2 and parent "1". This holds
    // for one or two digits only; "1101" would wrongly get parent "1".
    for (const char* a : {"1", "11", "2", "21"})
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, 1)"),
                   {QLatin1String(a), QStringLiteral("CUENTA ") + QLatin1String(a),
                    QString::fromLatin1(a).size() == 1 ? QStringLiteral("0") : QString::fromLatin1(a).left(1), int(qstrlen(a))});
}

inline void cerrarBaseDeMantenimiento(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

} // namespace prueba
