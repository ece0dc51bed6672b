#pragma once
// The twelve months, named once: the names of the working period, the
// closing-month list of the companies window, and the month columns of the
// month-lock and voucher-numbering tables (PERIODO, CORRCOMPROBANTE:
// "Enero" .. "Diciembre").

#include <QString>
#include <QStringList>

namespace lib {

// "Enero" .. "Diciembre", January first.
const QStringList& NombresMeses();

// "Enero" .. "Diciembre"; empty text outside 1..12.
QString NombreMes(int mes);

// The month columns joined for a statement: "Enero, Febrero, ..."; with a
// prefix each name carries it ("P.Enero, P.Febrero, ...").
QString columnasMeses(const QString& prefijo = QString());

// One value per month column, joined the same way: porCadaMes("0") is the
// twelve zeros of a new row, porCadaMes("?") twelve markers.
QString porCadaMes(const QString& valor);

} // namespace lib
