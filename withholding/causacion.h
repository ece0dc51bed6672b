#pragma once
// The posting ("causación") of a keyed IVA withholding voucher: the
// pre-check of the fixed accounts and document types, and the two lines
// of its '006' accounting voucher. The withheld amount goes to the
// withholding payable account (240810, or 240811 for the reduced rate)
// against the suppliers account 220501: for an invoice the withholding
// account is credited, for a credit note the two sides are reversed.
//
//   if (Resultado r = ValidarCuentasCausacion(c); !r) return r;   // before the question
//   Transaccion t(c);
//   const qint32 n = InicializarComprobante(c, "006", empresa, matriz, hoy.year(), hoy.month());
//   GenerarCausacion(c, voucher, {tasas, usuario, QString::number(n)});
//   ... insert the voucher row ...
//   t.confirmar();
//
// A voucher taken over from an accounting voucher is never posted: the
// withholding is already in that voucher. The lines go through the ledger
// writer (database/movimiento.h), balanced, in the caller's transaction.

#include <QString>
#include <QVector>

#include "database/monto.h"
#include "database/movimiento.h"
#include "services/resultado.h"
#include "withholding/comprobantesretencion.h"

namespace lib {

class Conexion;

// What the posting takes besides the voucher: the working period's rates
// (carried on both lines whatever rate the voucher uses), the posting user,
// the number drawn and the date of the lines (the voucher's emission date
// unless a re-posting dates them otherwise).
struct DatosCausacion {
    Decimal TasaGeneral, TasaReducida;
    QString Usuario;
    QString Numero;
    QDate Fecha;
};

// The checks, in order, stopping at the first failure: 240810, 240811 and
// 220501 each exist, are detail accounts and carry documents; the document
// types 'FC' and 'FR' exist. A refusal carries the check's message
// (exclamation icon, "Información"); reads only.
Resultado ValidarCuentasCausacion(Conexion& c);
// Its two steps, which the posting of received vouchers shares: one
// account (exists, detail, documents), and the document types 'FC' and
// 'FR'. Throw the engine's ErrorBD.
Resultado ValidarCuentaCausacion(Conexion& c, const QString& cuenta);
Resultado ValidarDocumentosCausacion(Conexion& c);

// The withholding account of the voucher: 240811 for the reduced rate,
// 240810 for the general and any other rate.
QString cuentaRetencion(const DatosComprobanteRetencion& v);

// "RETENCIÓN DEL <percentage applied>% SOBRE BS <IVA as shown>".
QString descripcionCausacion(const DatosComprobanteRetencion& v);

// The two lines of the '006' voucher (line 1 the withholding account,
// line 2 the suppliers account); none for a kind of transaction that does
// not post.
QVector<LineaMovimiento> lineasCausacion(const DatosComprobanteRetencion& v, const DatosCausacion& d);

// Writes the two lines in one batch, in the caller's transaction. Refuses
// a month PERIODO has locked (ErrorBD of kind Otro, "¡Periodo bloqueado!").
void GenerarCausacion(Conexion& c, const DatosComprobanteRetencion& v, const DatosCausacion& d);

// The lines of the posting voucher as the ledger holds them (type '006',
// its number, in the month of `fecha`), in line order.
QVector<LineaMovimiento> lineasPublicadas(Conexion& c, const QString& empresa, const QString& matriz,
                                          const QString& numero, const QDate& fecha);
// True when the posted lines say what the voucher would post now
// (accounts, amounts, supplier, documents, text, document date).
bool mismaCausacion(const QVector<LineaMovimiento>& publicadas, const QVector<LineaMovimiento>& nuevas);

} // namespace lib
