/*
 * Reads amounts and rates from text and database values into scaled 64-bit integers, computes with
 * them and writes them back as text. Parsing first tries a quick pass over the plain form and
 * otherwise goes through partir, which splits the text into digits, and redondeado, which makes
 * one integer of them. Products and quotients are taken in 128 bits and pass through dividir, the
 * one place where a division is rounded and checked against 64 bits. Text that cannot be read
 * gives nullopt, while arithmetic that leaves the range throws ErrorMonto.
 */
#include "database/monto.h"

#include <algorithm>
#include <limits>

namespace lib {

ErrorMonto::ErrorMonto(const QString& texto) : std::runtime_error(texto.toStdString()) {}

// The name is decoded as UTF-8, so operation names with accents, such as "céntimos leídos", reach
// the message intact.
void fueraDeRango(const char* operacion)
{
    throw ErrorMonto(QStringLiteral("Fuera de rango: %1.").arg(QString::fromUtf8(operacion)));
}

namespace {

// The widest whole part any text may have: 19 digits hold every 64-bit value
// (the range is checked exactly afterwards), and the 128-bit arithmetic below
// has room to spare.
constexpr int kDigitosEnterosMaximos = 19;
// Held in 128 bits so that wide intermediates are compared with it before they are narrowed.
constexpr Entero128 kMaximo64 = std::numeric_limits<std::int64_t>::max();

// Exact up to 10^38, the largest power of ten in 128 bits; the largest exponent used here is a
// scale of 12.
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
    // Without leading zeros once partir returns, so a whole part of zero is the empty string.
    QString enteros;
    QString decimales;
};

// Walks the text once, moving from whole digits to decimals at the decimal separator. With decimal
// ',' and miles '.', "1.234,5" sets digitosGrupo to 0 at the point, counts 2, 3 and 4 up to 3,
// passes the check at the comma and gives enteros "1234" and decimales "5".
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
        // isDigit also accepts digits of other scripts; the limit of 128 keeps ASCII ones, because
        // valorDigitos subtracts '0' from each character.
        if (ch.isDigit() && ch.unicode() < 128) {
            if (enDecimales)
                p.decimales += ch;
            else {
                p.enteros += ch;
                if (digitosGrupo >= 0)
                    ++digitosGrupo;
            }
        } else if (!enDecimales && (ch == decimal || (ch == QLatin1Char('.') && decimal != miles && miles != QLatin1Char('.')))) {
            // The group just closed must have three digits: with ',' as grouping, "1,23.4" stops
            // here.
            if (digitosGrupo >= 0 && digitosGrupo != 3)
                return std::nullopt;
            // From here on any further separator falls to the last branch, so "1.2.3" is refused.
            enDecimales = true;
        } else if (!enDecimales && !miles.isNull() && ch == miles) {
            // A grouping separator needs one to three digits before the first group and exactly
            // three between groups: "1234,567" fails because four digits precede the comma.
            if (p.enteros.isEmpty() || (digitosGrupo >= 0 && digitosGrupo != 3)
                || (digitosGrupo < 0 && p.enteros.size() > 3))
                return std::nullopt;
            digitosGrupo = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group is checked here when no decimal separator came to close it.
    if (!enDecimales && digitosGrupo >= 0 && digitosGrupo != 3)
        return std::nullopt;
    // Refuses a lone sign or a lone point; ".5" and "5." pass, as one side has digits.
    if (p.enteros.isEmpty() && p.decimales.isEmpty())
        return std::nullopt;
    // Zeros go before the length test, so padding such as "000…01" does not count toward the 19
    // digits.
    while (p.enteros.startsWith(QLatin1Char('0')))
        p.enteros.remove(0, 1);
    if (p.enteros.size() > kDigitosEnterosMaximos)
        return std::nullopt;
    return p;
}

// The value of up to 19 ASCII digits ("" = 0).
Entero128 valorDigitos(QStringView digitos)
{
    Entero128 v = 0;
    for (const QChar ch : digitos)
        v = v * 10 + (ch.unicode() - u'0');
    return v;
}

// The whole part and the first `decimales` decimals as one integer, the
// next decimal rounding half away from zero (the sign comes later).
Entero128 redondeado(const Partes& p, int decimales)
{
    // Padding to one digit more than asked guarantees that dec[decimales] exists, even without
    // decimals. For "1.005" at 2 decimals, dec is "005": 1 * 100 + 0 gives 100, and the third
    // digit, 5, raises it to 101.
    const QString dec = p.decimales.leftJustified(decimales + 1, QLatin1Char('0'));
    Entero128 v = valorDigitos(p.enteros) * potencia10(decimales) + valorDigitos(QStringView(dec).left(decimales));
    // The first dropped digit settles the rounding: from 5 on the remainder is at least half,
    // whatever follows it.
    if (dec[decimales] >= QLatin1Char('5'))
        ++v;
    return v;
}

// Rounds on magnitudes and restores the sign last, so both signs round alike: -5 / 2 gives q = 2
// and resto = 1, and since 1 >= 2 - 1 the result is -3.
std::int64_t dividir(Entero128 num, Entero128 den, const char* operacion)
{
    if (den == 0)
        throw std::domain_error("División por cero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool neg = num < 0;
    const Entero128 a = neg ? -num : num;
    Entero128 q = a / den;
    const Entero128 resto = a % den;
    // Written without doubling resto, which could overflow for a very large divisor.
    if (resto >= den - resto) // half or more: away from zero
        ++q;
    // The limit applies to the magnitude, so the lowest 64-bit value is never returned and a Monto
    // can hold any result.
    if (q > kMaximo64)
        fueraDeRango(operacion);
    return static_cast<std::int64_t>(neg ? -q : q);
}

} // namespace

std::int64_t dividirRedondeando(Entero128 num, Entero128 den)
{
    return dividir(num, den, "cociente redondeado");
}

// ---- Decimal ---------------------------------------------------------------

std::optional<Decimal> Decimal::parse(const QString& texto)
{
    {
        // The usual form, read without copies: an optional "-", digits,
        // and one point or comma followed by digits; 18 digits at most and
        // no more decimals than the widest scale (nothing to round). The
        // rest goes the long way below.
        const QChar* c = texto.constData();
        const qsizetype n = texto.size();
        qsizetype i = n > 0 && c[0] == QLatin1Char('-') ? 1 : 0;
        const bool negativo = i == 1;
        std::int64_t m = 0;
        int digitos = 0, escala = -1;
        // An empty text or a lone "-" has nothing left to read and goes to the full parser, which
        // refuses it.
        bool simple = i < n;
        for (; simple && i < n; ++i) {
            const char16_t u = c[i].unicode();
            if (u >= u'0' && u <= u'9') {
                m = m * 10 + (u - u'0');
                ++digitos;
                if (escala >= 0)
                    ++escala;
            } else if ((u == u'.' || u == u',') && escala < 0 && digitos > 0) {
                // escala goes from -1 (no separator yet) to 0 and then counts decimals; a second
                // separator ends the quick reading.
                escala = 0;
            } else {
                simple = false;
            }
        }
        if (simple && digitos > 0 && digitos <= 18 && escala != 0 && escala <= kEscalaMaxima) {
            int e = std::max(escala, 0);
            // Trailing zeros are dropped in both readings, so "1.50" becomes 15 at scale 1
            // whichever way it went.
            while (e > 0 && m % 10 == 0) {
                m /= 10;
                --e;
            }
            return Decimal(negativo ? -m : m, e);
        }
    }
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    auto p = partir(t, QLatin1Char('.'), QChar());
    if (!p)
        return std::nullopt;
    // The widest scale whose rounded mantissa fits in 64 bits.
    int escala = int(std::min<qsizetype>(p->decimales.size(), kEscalaMaxima));
    Entero128 m = redondeado(*p, escala);
    // Each attempt rounds the original digits again, since rounding an already rounded value could
    // shift the result. "12345678901.123456789" exceeds 64 bits at scale 9 and fits at scale 8 as
    // 1234567890112345679.
    while (m > kMaximo64 && escala > 0)
        m = redondeado(*p, --escala);
    if (m > kMaximo64)
        return std::nullopt;
    while (escala > 0 && m % 10 == 0) {
        m /= 10;
        --escala;
    }
    return Decimal(static_cast<std::int64_t>(p->negativo ? -m : m), escala);
}

std::optional<Decimal> Decimal::desdeVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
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
        // Fixed notation, because parse refuses exponents; 0.1 is written "0.1000000000" and ends
        // as 1 at scale 1.
        return parse(QString::number(v.toDouble(), 'f', 10));
    default:
        // Unsigned 64-bit integers also come this way, so one beyond the signed range gives
        // nullopt instead of wrapping.
        return parse(v.toString());
    }
}

QString Decimal::toString() const
{
    if (e_ == 0)
        return QString::number(m_);
    const bool neg = m_ < 0;
    // Adding 1 before negating and again afterwards gives the magnitude of the lowest 64-bit value
    // too, whose direct negation would overflow.
    const qulonglong a = neg ? qulonglong(-(m_ + 1)) + 1 : qulonglong(m_);
    // At least one digit must stand before the point: 5 at scale 3 is padded to "0005" and becomes
    // "0.005".
    QString d = QString::number(a).rightJustified(e_ + 1, QLatin1Char('0'));
    d.insert(d.size() - e_, QLatin1Char('.'));
    return neg ? QLatin1Char('-') + d : d;
}

QString Decimal::toString(int decimales) const
{
    decimales = std::max(decimales, 0);
    // 0.375 at 2 decimals is 375 / 10, rounded to 38, and prints as "0.38". The scale is kept as
    // asked, so trailing zeros stay.
    if (decimales < e_) // the rounded mantissa is never wider than the mantissa
        return Decimal(dividirRedondeando(m_, potencia10(e_ - decimales)), decimales).toString();
    // More decimals than the scale: zeros appended to the text, no arithmetic.
    QString s = toString();
    if (decimales > e_)
        s += (e_ == 0 ? QStringLiteral(".") : QString()) + QString(decimales - e_, QLatin1Char('0'));
    return s;
}

bool Decimal::operator==(const Decimal& o) const
{
    // Both mantissas are brought to the larger scale, so 15 at scale 1 equals 150 at scale 2. A
    // 64-bit value times 10^12 stays well inside 128 bits.
    const int e = std::max(e_, o.e_);
    return Entero128(m_) * potencia10(e - e_) == Entero128(o.m_) * potencia10(e - o.e_);
}

bool Decimal::operator<(const Decimal& o) const
{
    const int e = std::max(e_, o.e_);
    return Entero128(m_) * potencia10(e - e_) < Entero128(o.m_) * potencia10(e - o.e_);
}

// ---- Monto -----------------------------------------------------------------

namespace {
// The plain form an engine hands an amount over in ("-1234.5", "890.00"):
// up to 15 whole digits and up to two decimals, read straight into cents.
std::optional<std::int64_t> centimosSencillos(const QString& t, QChar decimal)
{
    const qsizetype n = t.size();
    const QChar* c = t.constData();
    qsizetype i = n > 0 && c[0] == QLatin1Char('-') ? 1 : 0;
    const bool negativo = i == 1;
    std::int64_t v = 0;
    qsizetype enteros = 0;
    for (; i < n && c[i].unicode() >= '0' && c[i].unicode() <= '9'; ++i, ++enteros)
        v = v * 10 + (c[i].unicode() - '0');
    if (enteros == 0 || enteros > 15)
        return std::nullopt;
    int decimales = 0;
    if (i < n && c[i] == decimal) {
        for (++i; i < n && decimales < 2 && c[i].unicode() >= '0' && c[i].unicode() <= '9'; ++i, ++decimales)
            v = v * 10 + (c[i].unicode() - '0');
        // "12." is left to the full parser, which accepts it.
        if (decimales == 0)
            return std::nullopt;
    }
    // Anything unread, such as a blank, a grouping separator or a third decimal, sends the text to
    // the full parser; nullopt here does not mean that it is invalid.
    if (i != n)
        return std::nullopt;
    // Brings the value to cents: "12.5" arrives as 125 with one decimal and leaves as 1250.
    for (; decimales < 2; ++decimales)
        v *= 10;
    return negativo ? -v : v;
}
} // namespace

std::optional<Monto> Monto::parse(const QString& texto, QChar decimal, QChar miles)
{
    if (const std::optional<std::int64_t> c = centimosSencillos(texto, decimal))
        return centimos(*c);
    auto p = partir(texto, decimal, miles);
    if (!p)
        return std::nullopt;
    // Cents with rounding half away from zero on the remaining decimals.
    const Entero128 c = redondeado(*p, 2);
    if (c > kMaximoCentimos)
        return std::nullopt;
    return centimos(static_cast<std::int64_t>(p->negativo ? -c : c));
}

std::optional<Monto> Monto::leerTexto(const QString& texto, QChar decimal, QChar miles)
{
    // When both separators are the same character it is taken as the decimal one.
    if (miles == decimal)
        miles = QChar();
    std::optional<Partes> p = partir(texto, decimal, miles);
    // With ',' and '.' as decimal and grouping, "1234.56" fails as grouping, four digits preceding
    // the point, and is read here as 1234.56.
    if (!p && decimal != QLatin1Char('.'))
        p = partir(texto, QLatin1Char('.'), QChar());
    if (!p || p->enteros.size() > kDigitosEnteros)
        return std::nullopt;
    for (qsizetype i = 2; i < p->decimales.size(); ++i)
        if (p->decimales[i] != QLatin1Char('0'))
            return std::nullopt; // a fraction of a cent: not an amount
    const Entero128 c = redondeado(*p, 2); // exact: nothing beyond the cents
    // Fourteen whole digits and two decimals make at most 16 digits, so no range check is needed.
    return centimos(static_cast<std::int64_t>(p->negativo ? -c : c));
}

namespace {
// A text of a whole count of cents: "1250", "-7", "1250.00".
std::optional<Monto> centimosDeTexto(const QString& texto)
{
    const auto p = partir(texto, QLatin1Char('.'), QChar());
    // Decimals must be all zeros, as the number already counts cents: "1250.00" is 1250 cents, not
    // 1250 units.
    if (!p || p->decimales.count(QLatin1Char('0')) != p->decimales.size())
        return std::nullopt;
    const Entero128 c = valorDigitos(p->enteros);
    if (c > Monto::kMaximoCentimos)
        return std::nullopt;
    return Monto::centimos(static_cast<std::int64_t>(p->negativo ? -c : c));
}
} // namespace

std::optional<Monto> Monto::desdeCentimosVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Monto>())
        return v.value<Monto>();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        throw ErrorMonto(QStringLiteral("Se esperaba un número entero de céntimos y se recibió %1.")
                             .arg(v.toString()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Tested while still unsigned, since toLongLong would turn a larger value into a negative
        // one.
        if (v.toULongLong() > qulonglong(kMaximoCentimos))
            fueraDeRango("céntimos leídos");
        return centimos(v.toLongLong());
    case QMetaType::LongLong:
    case QMetaType::Long:
        if (v.toLongLong() < -kMaximoCentimos)
            fueraDeRango("céntimos leídos");
        return centimos(v.toLongLong());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return centimosDeTexto(v.toString()); // some drivers hand integers over as text
    default: {
        bool ok = false;
        const qlonglong c = v.toLongLong(&ok);
        return ok ? std::optional<Monto>(centimos(c)) : std::nullopt;
    }
    }
}

QString Monto::toString() const
{
    const bool neg = c_ < 0;
    // The sign is handled apart because -5 / 100 is 0 and would lose it: -5 cents gives "0.05",
    // then "-0.05".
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
    // Inserts from the right so that earlier positions stay valid: "1234567" is cut at 4 and then
    // at 1, giving "1,234,567". Stopping at 0 avoids a leading separator.
    for (int i = int(ent.size()) - 3; i > 0; i -= 3)
        ent.insert(i, miles);
    QString s = ent + decimal + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

Monto Monto::operator+(Monto o) const
{
    std::int64_t r = 0;
    // The builtin detects leaving 64 bits; the second test excludes the lowest value, which fits
    // in 64 bits but is no valid amount.
    if (__builtin_add_overflow(c_, o.c_, &r) || r < -kMaximoCentimos)
        fueraDeRango("suma de montos");
    return centimos(r);
}

Monto Monto::operator-(Monto o) const
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(c_, o.c_, &r) || r < -kMaximoCentimos)
        fueraDeRango("resta de montos");
    return centimos(r);
}

Monto Monto::por(std::int64_t n) const
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(c_, n, &r) || r < -kMaximoCentimos)
        fueraDeRango("producto de un monto");
    return centimos(r);
}

// The 128-bit products below hold any 64-bit amount times any 64-bit
// mantissa (at most 2^126); only the rounded result can leave the range.
Monto Monto::por(const Decimal& factor) const
{
    // 100.05 by 0.19 is 10005 * 19 / 100 = 1900.95, rounded to 1901 cents.
    return centimos(dividir(Entero128(c_) * factor.mantisa(), potencia10(factor.escala()), "producto de un monto"));
}

Monto Monto::porcentaje(const Decimal& tasa) const
{
    // The scale and the hundred go into one divisor so that rounding happens once: 19.5 % of
    // 333.33 is 33333 * 195 / 1000 = 6499.935, that is 65.00.
    return centimos(dividir(Entero128(c_) * tasa.mantisa(), potencia10(tasa.escala()) * 100, "porcentaje de un monto"));
}

Monto Monto::fraccion(std::int64_t num, std::int64_t den) const
{
    // Parts are rounded one by one and need not add up to the whole: a third of 100.00 is 33.33,
    // and three of them make 99.99. A zero den throws std::domain_error, not ErrorMonto.
    return centimos(dividir(Entero128(c_) * num, den, "fracción de un monto"));
}

} // namespace lib
