/*
 * Turns amounts and rates between typed or shown text and exact Monto and Decimal values; blank
 * input reads as zero.
 */
#include "withholding/numeros.h"

namespace lib::retencion {

QString textoPorcentaje(const Decimal& d)
{
    // Two decimals first, then zeros go only behind a point: 75.00 gives "75", 66.50 gives "66,5".
    QString t = d.toString(2);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t.replace(QLatin1Char('.'), kDecimal);
}

std::optional<Monto> leerMonto(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Monto();
    const auto m = Monto::leerTexto(t, kDecimal, kMiles);
    if (!m || m->esNegativo())
        return std::nullopt;
    return m;
}

std::optional<Decimal> leerTasa(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Decimal();
    // A point is refused outright, so "16.5" is no rate.
    if (t.contains(kMiles) || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return Decimal::parse(t);
}

} // namespace lib::retencion
