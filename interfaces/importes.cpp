/*
 * Turns a sibling's cell into cents: text that Monto parses takes the short way, other values pass
 * through Decimal, written with two decimals.
 */
#include "interfaces/importes.h"

namespace lib {

std::optional<Monto> importeHermano(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        if (const std::optional<Monto> rapido = Monto::parse(v.toString()))
            return rapido; // the usual form, "1234.50"
    const std::optional<Decimal> d = Decimal::desdeVariant(v);
    return d ? Monto::parse(d->toString(2)) : std::nullopt;
}

} // namespace lib
