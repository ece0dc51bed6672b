#pragma once
// How the withholding windows type, read and show amounts and rates: the
// program's own convention, a decimal comma and a point between
// thousands ("1.234,56"; rates "16,00"), whatever the workstation's
// locale. Values bound into statements are Monto and Decimal, never these
// texts.

#include <QString>
#include <optional>

#include "database/monto.h"
#include "services/cifras.h"

namespace lib::retencion {

// The program's convention and its amount form ("###,###,##0.00":
// "1.234,56"), as every window shows it.
using cifras::kDecimal;
using cifras::kMiles;
using cifras::textoMonto;
// "##0.00": "16,00".
inline QString textoTasa(const Decimal& d) { return d.toString(2).replace(QLatin1Char('.'), kDecimal); }
// A percentage as a text says it: no trailing zeros ("75", "66,67").
QString textoPorcentaje(const Decimal& d);

// An amount typed ("1.234,56", "1234,5") or in the point form
// ("1234.56"); the empty text is 0; nullopt for anything else.
std::optional<Monto> leerMonto(const QString& texto);
// A rate or percentage typed ("16", "16,5", "16,00"); the empty text is 0;
// nullopt for anything else or a negative value.
std::optional<Decimal> leerTasa(const QString& texto);

} // namespace lib::retencion
