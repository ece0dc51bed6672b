/*
 * Both functions open a preview through the same runner call and differ only in the data's origin:
 * a named routine with arguments, or SQL with bound values.
 */
#include "ledgers/reportes.h"

#include "ledgers/libroauxiliar.h"
#include "reports/imprimir.h"
#include "services/sesion.h"

namespace lib {

void imprimirLibro(const QString& rutina, const QVariantList& argumentos, const QString& archivo, const QString& titulo,
                   int orientacion)
{
    // The routine is passed by name, so the ledger routines are registered before the runner gets
    // it.
    registrarRutinasLibros();
    ImprimirReporte(OrigenReporte::rutina(rutina, argumentos), sesion().RutaReporteActual + QLatin1Char('/') + archivo,
                    titulo, ReporteVistaPrevia, orientacion, QString(), true, 1, QString());
}

void imprimirListado(const SentenciaReporte& s, const QString& archivo, const QString& titulo, int orientacion)
{
    ImprimirReporte(OrigenReporte::consulta(s.sql, s.parametros), sesion().RutaReporteActual + QLatin1Char('/') + archivo,
                    titulo, ReporteVistaPrevia, orientacion, QString(), true, 1, QString());
}

} // namespace lib
