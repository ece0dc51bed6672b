/*
 * Builds the header part of a report's SQL as aliased placeholders, with the session values to
 * bind to them.
 */
#include "company/encabezado.h"

#include <QStringList>

#include "services/sesion.h"

namespace lib {

// The length becomes part of the SQL: textoLibre(12) gives CAST(? AS VARCHAR(12)).
QString textoLibre(int largo) { return QStringLiteral("CAST(? AS VARCHAR(%1))").arg(largo); }

QString columnasEncabezadoLargo()
{
    static const char* nombres[] = {"NombreEmpresa", "CodigoEmpresa", "Vacio1", "TelefonoEmpresa",
                                    "Vacio2", "DireccionEmpresa", "CodigoMatrizEncabezado", "NombreMatrizEncabezado"};
    QStringList cols;
    for (const char* n : nombres)
        cols << textoLibre() + QStringLiteral(" AS ") + QLatin1String(n);
    return cols.join(QStringLiteral(", "));
}

QVariantList valoresEncabezadoLargo(const Sesion& s)
{
    // Binding is by position, so a value moved here would appear under another alias of `nombres`.
    return {s.NombreEmpresaActual, s.CodigoEmpresaEncabezado, QString(), QStringLiteral(" ") + s.TelefonoEmpresaActual,
            QString(), s.DireccionEmpresaActual, s.MatrizActual, s.NombreMatrizActual};
}

} // namespace lib
