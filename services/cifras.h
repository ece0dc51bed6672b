#pragma once
// How windows show and read amounts and rates on screen: the program's
// convention, a decimal comma and a point between thousands ("1.100,00";
// rates "16,00"), whatever the workstation's locale. A typed text is read
// exactly (Monto::leerTexto): the shown form or the point form ("1100.50"),
// at most two decimals; anything else is no value, never a guess. Values
// bound into statements are Monto and Decimal, never these texts.

#include <QString>
#include <QStringList>
#include <algorithm>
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

// A decimal with at least `decimales` decimals (its own when it has more),
// grouped as an amount: "16,00", "1.100,505", "75" (what a box shows of a
// NUMERIC column's exact value at the column's scale).
inline QString textoDecimal(const Decimal& d, int decimales = 0)
{
    const QString s = d.toString(std::max(decimales, d.escala()));
    const bool negativo = s.startsWith(QLatin1Char('-'));
    QString entero = s.section(QLatin1Char('.'), 0, 0);
    if (negativo)
        entero.remove(0, 1);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, kMiles);
    const QString fraccion = s.section(QLatin1Char('.'), 1);
    return (negativo ? QStringLiteral("-") : QString()) + entero + (fraccion.isEmpty() ? QString() : kDecimal + fraccion);
}

// A decimal typed in the shown form: a decimal comma, the thousands
// points correctly placed or none ("1.100,505", "16,5", "-0,5", "16,");
// blanks around are ignored. nullopt for any other text, the point form among
// them (read that with Decimal::parse).
inline std::optional<Decimal> leerDecimalMostrado(const QString& texto)
{
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const qsizetype coma = t.indexOf(kDecimal);
    if (coma < 0 || t.indexOf(kDecimal, coma + 1) >= 0)
        return std::nullopt;
    QString entero = t.left(coma);
    const QString fraccion = t.mid(coma + 1);
    if (entero.contains(kMiles)) {
        const QStringList g = entero.split(kMiles);
        if (g.first().isEmpty() || g.first().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < g.size(); ++i)
            if (g[i].size() != 3)
                return std::nullopt;
        entero = g.join(QString());
    }
    auto digitos = [](const QString& x) {
        for (QChar c : x)
            if (!c.isDigit() || c.unicode() > 0x7F)
                return false;
        return true;
    };
    if (entero.isEmpty() || !digitos(entero) || !digitos(fraccion))
        return std::nullopt;
    return Decimal::parse((negativo ? QStringLiteral("-") : QString()) + entero
                          + (fraccion.isEmpty() ? QString() : QLatin1Char('.') + fraccion));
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
