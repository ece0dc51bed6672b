#include "shell/cajanumero.h"

#include <QStringList>
#include <algorithm>

#include "services/cifras.h"

namespace lib {

// A decimal with at least `decimales` decimals (its own when it has more),
// grouped as an amount: "16,00", "1.100,505", "75" (what a box shows of a
// NUMERIC column's exact value at the column's scale).
QString textoDecimal(const Decimal& d, int decimales)
{
    const QString s = d.toString(std::max(decimales, d.escala()));
    const bool negativo = s.startsWith(QLatin1Char('-'));
    QString entero = s.section(QLatin1Char('.'), 0, 0);
    if (negativo)
        entero.remove(0, 1);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, cifras::kMiles);
    const QString fraccion = s.section(QLatin1Char('.'), 1);
    return (negativo ? QStringLiteral("-") : QString()) + entero + (fraccion.isEmpty() ? QString() : cifras::kDecimal + fraccion);
}

// A decimal typed in the shown form: a decimal comma, the thousands
// points correctly placed or none ("1.100,505", "16,5", "-0,5", "16,");
// blanks around are ignored. nullopt for any other text, the point form among
// them (read that with Decimal::parse).
std::optional<Decimal> leerDecimalMostrado(const QString& texto)
{
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const qsizetype coma = t.indexOf(cifras::kDecimal);
    if (coma < 0 || t.indexOf(cifras::kDecimal, coma + 1) >= 0)
        return std::nullopt;
    QString entero = t.left(coma);
    const QString fraccion = t.mid(coma + 1);
    if (entero.contains(cifras::kMiles)) {
        const QStringList g = entero.split(cifras::kMiles);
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

QString valorCajaNumero(const QString& texto)
{
    const std::optional<Decimal> d = leerDecimalMostrado(texto);
    return d ? d->toString(d->escala()) : texto.trimmed();
}

} // namespace lib
