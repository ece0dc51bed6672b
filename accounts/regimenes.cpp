/*
 * Checks and stores the taxpayer regimes, deletes them, and supplies the SQL for their list and
 * report. Database failures are caught in the saving and deleting methods and returned as a
 * Resultado, so callers test one value. Only a new code goes through the number check; updates and
 * deletes look for the code after trimming and normalising it.
 */
#include "accounts/regimenes.h"

#include "database/conexion.h"
#include "database/textos.h"
#include "services/sesion.h"
#include "reports/listadocatalogo.h"

namespace lib {

std::optional<int> Regimenes::comoNumero(const QString& codigo)
{
    const QString t = codigo.trimmed();
    // Three characters are enough for 255 and keep toInt far from overflow. " 007 " gives 7, "256"
    // passes here but fails the maximum below, and "0012" is refused for its length.
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    // Tested by character because toInt alone would also accept a sign, as in "+5".
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    const int n = t.toInt();
    if (n > regimen::CodigoMaximo)
        return std::nullopt;
    return n;
}

Resultado Regimenes::guardar(const QString& codigo, const QString& nombre, bool nuevo)
{
    const QString n = nombre.toUpper();
    if (n.trimmed().isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtNombre"),
                                  QStringLiteral("Error"));
    try {
        revisarTextos(c_, QStringLiteral("REGIMEN"), {QStringLiteral("Nombre")}, {n});
        if (nuevo) {
            const std::optional<int> numero = comoNumero(codigo);
            if (!numero)
                return Resultado::rechazo(regimen::MsgCodigo, QStringLiteral("txtCodigo"));
            c_.ejecutar(QStringLiteral("INSERT INTO REGIMEN (Codigo, Nombre) VALUES (?, ?)"), {QString::number(*numero), n});
        } else if (c_.ejecutar(QStringLiteral("UPDATE REGIMEN SET Nombre = ? WHERE Codigo = ?"),
                               {n, normalizarCodigo(codigo.trimmed())})
                   != 1) {
            return Resultado::error(QStringLiteral("Registros no se guardaron!"), QStringLiteral("Información"));
        }
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::error(mensajeGuardar(e), QStringLiteral("Información"));
    }
}

Resultado Regimenes::eliminar(const QString& codigo)
{
    try {
        // Zero deleted rows means the code was not there, which is reported as no effect, not as
        // an error.
        return c_.ejecutar(QStringLiteral("DELETE FROM REGIMEN WHERE Codigo = ?"), {normalizarCodigo(codigo.trimmed())}) > 0
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e); // an integrity refusal: third parties still name it
    }
}

QString Regimenes::sqlListado() { return QStringLiteral("SELECT Codigo, Nombre FROM REGIMEN ORDER BY Codigo"); }

SentenciaReporte Regimenes::reporte(const Sesion& s)
{
    return reporteTablas(s, QStringLiteral("REGIMEN"), QStringLiteral("Codigo"),
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre AS Valor1")}, QStringLiteral("FROM REGIMEN ORDER BY Codigo"));
}

} // namespace lib
