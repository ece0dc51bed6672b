#pragma once
// The prints of the window "Comprobante de Retención (IVA)": the voucher
// handed to the supplier (crpRetencion2.rpt, landscape) and the '006'
// voucher its save posted (crpComprobante.rpt, portrait: the runner takes
// its half-page file). Usable without a screen; the window asks the
// questions and runs the calls built here.
//
// Voucher record, one row, by position (1-2 and 7-8 share their names):
//  1 Nombre, 2 Codigo, 3 Direccion of the company (EMPRESA), 4 Ano, 5 Mes,
//  6 Secuencia, 7 Codigo, 8 Nombre of the supplier (TERCERO),
//  9 FechaFactura, 10 NumeroFactura, 11 ControlFactura, 12 NotaDebito,
//  13 NotaCredito, 14 TipoTransaccion (1-6), 15 FacturaAfectada,
//  16 CompraExenta, 17 BaseImponible (cents), 18 Alicuota, 19 Impuesto
//  (cents), 20-22 the constant 0, 23 PorcentajeRetencion, 24 Telefono1,
//  25 FechaEmision, 26 DireccionFiscal (the supplier's address, or empty),
//  27 FechaRecibido, and after them 28 MontoRetenido (cents: 19 x 23 / 100
//  rounded as the posting rounds it), which the layout cannot compute, and
//  29 NumeroRetencion, the 14-character number the supplier receives (Ano,
//  Mes and Secuencia as the exchange file writes them), which the voucher
//  prints as its number.
//
// The posting's record is the journal's 32-column voucher record
// (journal/impresionregistro.h): the lines of the '006' voucher with an
// amount, written by the user in the computer's current month.

#include <QDate>
#include <QString>

#include "reports/encabezado.h"
#include "vouchers/impresioncomprobante.h"

namespace lib {

class Conexion;
struct Sesion;

namespace impresion_retencion {
inline const QString ArchivoRetencion = QStringLiteral("crpRetencion2.rpt");
inline const QString TituloRetencion = QStringLiteral("Comprobante de retención de I.V.A");
inline const QString PreguntaDireccion =
    QStringLiteral("Desea incluir la Dirección Fiscal del Tercero en la impresión del Comprobante?");
inline const QString PreguntaImprimir = QStringLiteral("Desea imprimir el comprobante de retencion de IVA...?");
inline constexpr int Columnas = 29;
// "Desea imprimir la causación Nº <numero>...?"
QString preguntaCausacion(const QString& numero);
} // namespace impresion_retencion

// A preview call of the withholding reports: the record, the layout of
// the session's report folder, no printer, the message on no row.
LlamadaReporte llamadaVistaPrevia(const SentenciaReporte& r, const Sesion& s, const QString& archivo, const QString& titulo,
                                  int orientacion, int papel);

// The voucher record of the company's voucher `secuencia`; with
// `direccion` column 26 carries the supplier's address.
SentenciaReporte registroRetencion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia,
                                   bool direccion);
// The voucher's call on the runner (preview, landscape, letter, message
// on no row).
LlamadaReporte llamadaRetencion(Conexion& c, const Sesion& s, qlonglong secuencia, bool direccion);
// The posting's call: the '006' voucher `numero` of the session's company,
// its lines by the session's user dated in the month of `hoy`.
LlamadaReporte llamadaCausacion(Conexion& c, const Sesion& s, const QString& tipo, const QString& numero,
                                const QDate& hoy);

} // namespace lib
