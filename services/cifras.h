#pragma once
// How windows show and read amounts and rates on screen: the program's
// convention, a decimal comma and a point between thousands ("1.100,00";
// rates "16,00"), whatever the workstation's locale. A typed text is read
// exactly (Monto::leerTexto): the shown form or the point form ("1100.50"),
// at most two decimals; anything else is no value, never a guess. Values
// bound into statements are Monto and Decimal, never these texts.

#include <QString>
#include <optional>

#include "database/monto.h"

namespace lib::cifras {

inline constexpr QChar kDecimal = QLatin1Char(',');
inline constexpr QChar kMiles = QLatin1Char('.');

// "1.100,00".
inline QString textoMonto(const Monto& m) { return m.formatear(kMiles, kDecimal); }
// A rate or index with two decimals, grouped as an amount: "16,00", "1.100,50".
inline QString textoTasa(const Decimal& d)
{
    return textoMonto(Monto::parse(d.toString(2)).value_or(Monto()));
}

// An amount as typed: "1.100,50", "1100,5" or "1100.50"; blanks around are
// ignored. nullopt for the empty text and for anything that is not an
// amount of at most two decimals.
inline std::optional<Monto> leerMonto(const QString& texto) { return Monto::leerTexto(texto.trimmed(), kDecimal, kMiles); }
// A rate or index as typed, read as an amount: two decimals, exactly.
inline std::optional<Decimal> leerTasa(const QString& texto)
{
    const auto m = leerMonto(texto);
    if (!m)
        return std::nullopt;
    return Decimal(m->centimos(), 2);
}

} // namespace lib::cifras
