/*
 * Builds the preview calls for a withholding voucher and for the accounting voucher behind it; the
 * calls are returned to the caller and not run here. registroRetencion turns one stored voucher
 * into a SELECT with its bound values, llamadaVistaPrevia adds layout path, title and paper
 * settings, and llamadaRetencion chains the two for the session's company. llamadaCausacion leaves
 * its whole record to ImpresionRegistro.
 */
#include "withholding/impresionretencion.h"

#include "database/conexion.h"
#include "journal/impresionregistro.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "withholding/archivoretencion.h"
#include "withholding/comprobantesretencion.h"

namespace lib {

QString impresion_retencion::preguntaCausacion(const QString& numero)
{
    return QStringLiteral("Desea imprimir la causación Nº ") + numero + QStringLiteral("...?");
}

SentenciaReporte registroRetencion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia,
                                   bool direccion)
{
    // The withheld amount as the posting computed it; a voucher that is
    // gone gives no row whatever is bound here.
    const std::optional<DatosComprobanteRetencion> v = leerComprobanteRetencion(c, empresa, matriz, secuencia);
    // Whole cents, because the statement casts the bound value to BIGINT.
    const qint64 retenido = v ? v->retenido().centimos() : 0;
    // The number the supplier receives: the exchange file's and the one
    // its posting carries.
    const QString numero = v ? retencion::numeroRetencion(v->Ano, v->Mes, v->Secuencia) : QString();
    SentenciaReporte r;
    // Columns are read by position, so the branch without the address still selects an empty text
    // in its place; dropping it would shift every later column by one.
    r.sql = QStringLiteral(
                "SELECT E.Nombre, E.Codigo, E.Direccion, R.Ano, R.Mes, R.Secuencia, T.Codigo, T.Nombre, R.FechaFactura, "
                "R.NumeroFactura, R.ControlFactura, R.NotaDebito, R.NotaCredito, R.TipoTransaccion, R.FacturaAfectada, "
                "R.CompraExenta, R.BaseImponible, R.Alicuota, R.Impuesto, 0, 0, 0, R.PorcentajeRetencion, T.Telefono1, "
                "R.FechaEmision, ") +
            (direccion ? QStringLiteral("T.Direccion") : QStringLiteral("CAST('' AS VARCHAR(250))")) +
            QStringLiteral(" AS DireccionFiscal, R.FechaRecibido, CAST(? AS BIGINT) AS MontoRetenido, "
                           "CAST(? AS VARCHAR(20)) AS NumeroRetencion FROM COMPROBANTERETENCION R "
                           "INNER JOIN EMPRESA E ON R.Empresa = E.Codigo AND R.Matriz = E.CodigoMatriz "
                           "INNER JOIN TERCERO T ON R.Tercero = T.Codigo "
                           "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Secuencia = ?");
    // The amount and the number sit in the select list, ahead of the WHERE, so they are bound
    // first. A changed order would still run but filter on the wrong values.
    r.parametros << retenido << numero << empresa << matriz << secuencia;
    return r;
}

LlamadaReporte llamadaVistaPrevia(const SentenciaReporte& r, const Sesion& s, const QString& archivo, const QString& titulo,
                                  int orientacion, int papel)
{
    LlamadaReporte l;
    l.origen = OrigenReporte::consulta(r.sql, r.parametros);
    l.ruta = s.RutaReporteActual + QLatin1Char('/') + archivo;
    l.titulo = titulo;
    l.modo = ReporteVistaPrevia;
    l.orientacion = orientacion;
    l.mostrarMensaje = true;
    l.papel = papel;
    return l;
}

LlamadaReporte llamadaRetencion(Conexion& c, const Sesion& s, qlonglong secuencia, bool direccion)
{
    // The closing 2 and 1 are the orientation (landscape) and the paper (letter).
    return llamadaVistaPrevia(registroRetencion(c, s.EmpresaActual, s.MatrizActual, secuencia, direccion), s,
                              impresion_retencion::ArchivoRetencion, impresion_retencion::TituloRetencion, 2, 1);
}

LlamadaReporte llamadaCausacion(Conexion& c, const Sesion& s, const QString& tipo, const QString& numero,
                                const QDate& hoy)
{
    // Only the year and month of `hoy` are used; its day plays no part.
    const ImpresionRegistro p(c, s, {s.EmpresaActual, s.MatrizActual, tipo, numero, s.UsuarioActual, hoy.year(), hoy.month()});
    return p.llamadaComprobante();
}

} // namespace lib
