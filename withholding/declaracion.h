#pragma once
// The IVA withholding declaration (window "Retención de I.V.A",
// crpDeclaracion.rpt, landscape on legal paper): every withholding voucher
// of the company received within a range of dates, approved or not, one
// row per voucher, by Secuencia.
//
// Record, by position and named: 1 Empresa, the company's tax id without
// hyphens, 2 AnoRecibido and 3 MesRecibido, year and month of
// FechaRecibido, 4 FechaFactura, 5 TipoOperacion (0 "C", 1 "V"),
// 6 TipoTransaccion (1-6), 7 Tercero, the supplier's tax id without
// hyphens, 8 NumeroFactura, 9 ControlFactura, 10 BaseImponible,
// 11 Impuesto, 12 Reducido (the withheld amount, Impuesto x
// PorcentajeRetencion / 100 rounded to the cent by the database),
// 13 FacturaAfectada, 14 Secuencia, 15 CompraExenta, 16 Alicuota,
// 17 NumeroExpediente, 18 NotaDebito, 19 NotaCredito. Amounts in cents.

#include <QDate>
#include <QString>

#include "reports/encabezado.h"
#include "vouchers/impresioncomprobante.h"

namespace lib {

class Dialecto;
struct Sesion;

namespace declaracion_retencion {
inline const QString Archivo = QStringLiteral("crpDeclaracion.rpt");
inline const QString Titulo = QStringLiteral("Retención de I.V.A");
inline constexpr int Columnas = 19;
} // namespace declaracion_retencion

// The range the window opens on: the first day of the date's month
// through the date.
inline QDate primerDiaDelMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// The vouchers received from `desde` through `hasta`, both days included.
SentenciaReporte registroDeclaracion(const Dialecto& d, const QString& empresa, const QString& matriz, const QDate& desde,
                                     const QDate& hasta);
// The report's call on the runner (preview, landscape, legal, message on
// no row).
LlamadaReporte llamadaDeclaracion(const Dialecto& d, const Sesion& s, const QDate& desde, const QDate& hasta);

} // namespace lib
