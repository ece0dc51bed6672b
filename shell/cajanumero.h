#pragma once
// The form of a number box (a text box tagged "N", shell/etiquetas.h) and
// of any box that shows a NUMERIC column: the program's form of the
// figures (services/cifras.h), a decimal comma and a point between
// thousands, at the column's scale ("16,00", "1.100,505", "75").

#include <QString>
#include <optional>

#include "database/monto.h"

namespace lib {

// A decimal with at least `decimales` decimals (its own when it has more),
// grouped as an amount: "16,00", "1.100,505", "75".
QString textoDecimal(const Decimal& d, int decimales = 0);

// A decimal typed in the shown form: a decimal comma, the thousands points
// correctly placed or none ("1.100,505", "16,5", "-0,5", "16,"); blanks
// around are ignored. nullopt for any other text, the point form among
// them (Decimal::parse reads that).
std::optional<Decimal> leerDecimalMostrado(const QString& texto);

// What a number box gives back of its text: the shown form of a decimal as
// its point form ("1.100,50" -> "1100.5"), so that the field it is bound to
// reads it exactly; any other text (a whole number, a code) trimmed, as
// typed.
QString valorCajaNumero(const QString& texto);

} // namespace lib
