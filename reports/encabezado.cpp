/*
 * Builds the company header that report queries start with, as select-list text and as the values
 * bound to it, and sends a finished query to the preview. Names and values are two parallel lists
 * of eight, so a change in one needs the same change in the other.
 */
#include "reports/encabezado.h"

#include <QApplication>
#include <QStringList>

#include "reports/imprimir.h"
#include "services/mensajes.h"

#include "services/sesion.h"

namespace lib {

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
    return {s.NombreEmpresaActual, s.CodigoEmpresaEncabezado, QString(), QStringLiteral(" ") + s.TelefonoEmpresaActual,
            QString(), s.DireccionEmpresaActual, s.MatrizActual, s.NombreMatrizActual};
}

void imprimir(const SentenciaReporte& s, const char* archivo, const char* titulo)
{
    try {
        ImprimirReporte(OrigenReporte::consulta(s.sql, s.parametros),
                        sesion().RutaReporteActual + QLatin1Char('/') + QLatin1String(archivo), QString::fromUtf8(titulo), 0, 1,
                        QString(), true, 1, QString());
    } catch (const std::exception& e) {
        // A wait cursor set by the caller would otherwise stay on while the message waits for an
        // answer.
        QApplication::restoreOverrideCursor();
        msgError(e);
    }
}

} // namespace lib
