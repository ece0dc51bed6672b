/*
 * Builds the record of the withholding declaration, one row per voucher received between two
 * dates, and wraps it in a preview call for the session's current company. registroDeclaracion
 * needs only the dialect and its arguments and runs nothing; llamadaDeclaracion supplies company
 * and head company from the session.
 */
#include "withholding/declaracion.h"

#include "database/dialecto.h"
#include "withholding/impresionretencion.h"
#include "services/sesion.h"

namespace lib {

// Both end dates are included. Hyphens are removed from Empresa and Tercero in the output only;
// the filter compares the stored codes. Reducido is rounded to a whole unit of Impuesto: 1605 at
// 75 percent gives 1203.75 and so 1204, and the decimal 100.00 avoids an integer division that
// would cut it to 1203.
SentenciaReporte registroDeclaracion(const Dialecto& d, const QString& empresa, const QString& matriz, const QDate& desde,
                                     const QDate& hasta)
{
    SentenciaReporte r;
    // Every column named: an expression's name would be the engine's own.
    r.sql = QStringLiteral("SELECT ") + d.eliminarGuion(QStringLiteral("R.Empresa")) + QStringLiteral(" AS Empresa, ") +
            d.ano(QStringLiteral("R.FechaRecibido")) + QStringLiteral(" AS AnoRecibido, ") +
            d.mes(QStringLiteral("R.FechaRecibido")) +
            QStringLiteral(" AS MesRecibido, R.FechaFactura, R.TipoOperacion, R.TipoTransaccion, ") +
            d.eliminarGuion(QStringLiteral("R.Tercero")) +
            QStringLiteral(" AS Tercero, R.NumeroFactura, R.ControlFactura, R.BaseImponible, R.Impuesto, "
                           "CAST(ROUND(R.Impuesto * R.PorcentajeRetencion / 100.00, 0) AS BIGINT) AS Reducido, "
                           "R.FacturaAfectada, R.Secuencia, R.CompraExenta, R.Alicuota, R.NumeroExpediente, R.NotaDebito, "
                           "R.NotaCredito FROM COMPROBANTERETENCION R "
                           "WHERE R.Empresa = ? AND R.Matriz = ? AND R.FechaRecibido BETWEEN ? AND ? ORDER BY R.Secuencia");
    r.parametros << empresa << matriz << desde << hasta;
    return r;
}

LlamadaReporte llamadaDeclaracion(const Dialecto& d, const Sesion& s, const QDate& desde, const QDate& hasta)
{
    return llamadaVistaPrevia(registroDeclaracion(d, s.EmpresaActual, s.MatrizActual, desde, hasta), s,
                              declaracion_retencion::Archivo, declaracion_retencion::Titulo, 2, 5);
}

} // namespace lib
