#pragma once
// VW_COMPROBANTERETENCION and the take-over's source query, as portable
// statements over the ledger.
//
// The view: one row per accounting voucher of the company and document of
// it that has a ledger line with an amount on an account that withholds
// IVA (ManejaRetIVA = 1), in a month: type, number, supplier and name, the
// voucher's date, the IVA withheld on that document (ValorRetenido: the
// debits and credits of the voucher's lines of the same document on the
// accounts named as the withholding account, CuentaRetIVA, of an IVA
// account), the document and the voucher's user. The journal writes its
// automatic IVA withholding line so: on the IVA account's CuentaRetIVA,
// with the line's document. Ordered by type and then by number as an
// integer. The '006' postings of the withholding vouchers carry no IVA
// line and never appear.
//
// The source query: the voucher's lines of that document on an account
// that withholds IVA, in the month, with the supplier's name and phone,
// their dates (Fecha, FechaDoc), their IVA amount (Valor), the exempt
// amount (ValorExento) of the voucher's 'FE' lines of the same supplier
// (and of the lines that name the voucher as their consolidation origin)
// in the year, and the IVA withheld on the document in the voucher
// (ValorRetenido, as the view sums it; 0 when the
// voucher's type has no IVA withholding control and the journal wrote no
// withholding line). Documento3, the control number, is the line's, or
// the one another line of the document and supplier carries when the
// line has none. The first line by line number.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace lib {

class Dialecto;

struct ConsultaRetencion {
    QString sql;
    QVariantList valores;
};

// The list of the take-over: for the company, head company and the month
// of `mes` (any day of it).
ConsultaRetencion VW_COMPROBANTERETENCION(const Dialecto& d, const QString& empresa, const QString& matriz,
                                          const QDate& mes);

// The IVA line of a voucher's document in the month of `mes`.
ConsultaRetencion lineaIvaDelComprobante(const Dialecto& d, const QString& empresa, const QString& matriz,
                                         const QString& tipo, const QString& numero, const QString& documento,
                                         const QDate& mes);

} // namespace lib
