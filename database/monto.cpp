#include "database/monto.h"

#include <stdexcept>

namespace lib {

namespace {

Entero128 potencia10(int n)
{
    Entero128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Parses sign, integer digits and decimal digits; grouping as documented.
struct Partes {
    bool negativo = false;
    QString enteros;
    QString decimales;
};

std::optional<Partes> partir(const QString& entrada, QChar decimal, QChar miles)
{
    const QString t = entrada.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    Partes p;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        p.negativo = t[0] == QLatin1Char('-');
        i = 1;
    }
    bool enDecimales = false;
    int digitosGrupo = -1; // digits since the last grouping separator, -1 = none seen
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            if (enDecimales)
                p.decimales += ch;
            else {
                p.enteros += ch;
                if (digitosGrupo >= 0)
                    ++digitosGrupo;
            }
        } else if (!enDecimales && (ch == decimal || (ch == QLatin1Char('.') && decimal != miles && miles != QLatin1Char('.')))) {
            if (digitosGrupo >= 0 && digitosGrupo != 3)
                return std::nullopt;
            enDecimales = true;
        } else if (!enDecimales && !miles.isNull() && ch == miles) {
            if (p.enteros.isEmpty() || (digitosGrupo >= 0 && digitosGrupo != 3)
                || (digitosGrupo < 0 && p.enteros.size() > 3))
                return std::nullopt;
            digitosGrupo = 0;
        } else {
            return std::nullopt;
        }
    }
    if (!enDecimales && digitosGrupo >= 0 && digitosGrupo != 3)
        return std::nullopt;
    if (p.enteros.isEmpty() && p.decimales.isEmpty())
        return std::nullopt;
    if (p.enteros.size() > 17)
        return std::nullopt;
    return p;
}

} // namespace

std::int64_t dividirRedondeando(Entero128 num, Entero128 den)
{
    if (den == 0)
        throw std::domain_error("division by zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool neg = num < 0;
    Entero128 a = neg ? -num : num;
    Entero128 q = (a * 2 + den) / (den * 2);
    return static_cast<std::int64_t>(neg ? -q : q);
}

// ---- Decimal ---------------------------------------------------------------

std::optional<Decimal> Decimal::parse(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    auto p = partir(t, QLatin1Char('.'), QChar());
    if (!p)
        return std::nullopt;
    QString dec = p->decimales;
    while (dec.size() > 12)
        dec.chop(1); // beyond the supported scale
    while (!dec.isEmpty() && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    bool ok = true;
    const QString digitos = (p->enteros.isEmpty() ? QStringLiteral("0") : p->enteros) + dec;
    if (digitos.size() > 18)
        return std::nullopt;
    const qlonglong m = digitos.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Decimal(p->negativo ? -m : m, int(dec.size()));
}

std::optional<Decimal> Decimal::desdeVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        return Decimal(v.toLongLong(), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return parse(QString::number(v.toDouble(), 'f', 10));
    default:
        return parse(v.toString());
    }
}

QString Decimal::toString() const
{
    if (e_ == 0)
        return QString::number(m_);
    const bool neg = m_ < 0;
    const qulonglong a = neg ? qulonglong(-(m_ + 1)) + 1 : qulonglong(m_);
    QString d = QString::number(a).rightJustified(e_ + 1, QLatin1Char('0'));
    d.insert(d.size() - e_, QLatin1Char('.'));
    return neg ? QLatin1Char('-') + d : d;
}

QString Decimal::toString(int decimales) const
{
    std::int64_t m = m_;
    if (decimales < e_)
        m = dividirRedondeando(m_, potencia10(e_ - decimales));
    else
        m = static_cast<std::int64_t>(m_ * potencia10(decimales - e_));
    return Decimal(m, decimales).toString();
}

bool Decimal::operator==(const Decimal& o) const
{
    const int e = std::max(e_, o.e_);
    return Entero128(m_) * potencia10(e - e_) == Entero128(o.m_) * potencia10(e - o.e_);
}

bool Decimal::operator<(const Decimal& o) const
{
    const int e = std::max(e_, o.e_);
    return Entero128(m_) * potencia10(e - e_) < Entero128(o.m_) * potencia10(e - o.e_);
}

// ---- Monto -----------------------------------------------------------------

std::optional<Monto> Monto::parse(const QString& texto, QChar decimal, QChar miles)
{
    auto p = partir(texto, decimal, miles);
    if (!p)
        return std::nullopt;
    const QString enteros = p->enteros.isEmpty() ? QStringLiteral("0") : p->enteros;
    bool ok = false;
    const qlonglong u = enteros.toLongLong(&ok);
    if (!ok || u > 90000000000000000LL)
        return std::nullopt;
    // Cents with rounding half away from zero on the remaining decimals.
    QString dec = p->decimales;
    Entero128 c = Entero128(u) * 100;
    if (dec.size() <= 2) {
        c += dec.leftJustified(2, QLatin1Char('0')).toLongLong();
    } else {
        c += dec.left(2).toLongLong();
        if (dec[2] >= QLatin1Char('5'))
            c += 1;
    }
    return centimos(static_cast<std::int64_t>(p->negativo ? -c : c));
}

std::optional<Monto> Monto::desdeCentimosVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong c = v.toLongLong(&ok);
    if (!ok) {
        // Some drivers hand integers over as text.
        const qlonglong c2 = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return centimos(c2);
    }
    return centimos(c);
}

QString Monto::toString() const
{
    const bool neg = c_ < 0;
    const qulonglong a = neg ? qulonglong(-(c_ + 1)) + 1 : qulonglong(c_);
    QString s = QString::number(a / 100) + QLatin1Char('.')
        + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

QString Monto::formatear(QChar miles, QChar decimal) const
{
    const bool neg = c_ < 0;
    const qulonglong a = neg ? qulonglong(-(c_ + 1)) + 1 : qulonglong(c_);
    QString ent = QString::number(a / 100);
    for (int i = int(ent.size()) - 3; i > 0; i -= 3)
        ent.insert(i, miles);
    QString s = ent + decimal + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

Monto Monto::por(const Decimal& factor) const
{
    return centimos(dividirRedondeando(Entero128(c_) * factor.mantisa(), potencia10(factor.escala())));
}

Monto Monto::porcentaje(const Decimal& tasa) const
{
    return centimos(dividirRedondeando(Entero128(c_) * tasa.mantisa(), potencia10(tasa.escala()) * 100));
}

Monto Monto::fraccion(std::int64_t num, std::int64_t den) const
{
    return centimos(dividirRedondeando(Entero128(c_) * num, den));
}

} // namespace lib
