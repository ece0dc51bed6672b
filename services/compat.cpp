/*
 * Converts characters, amounts and numbers by code page, locale and rounding rules. codigoAnsi and
 * caracterAnsi are opposite lookups over one table, which covers just 0x80 to 0x9F because
 * elsewhere in the page the code equals the Unicode value. The amount functions ask QLocale for
 * its separators on each call, so a change of default locale takes effect at once, and they leave
 * the parsing itself to Monto. aEntero32 does its own rounding in 128-bit integers.
 */
#include "services/compat.h"

#include <QLocale>
#include <cstdint>

namespace lib::compat {

namespace {
// 0x80..0x9F of the Western 8-bit page; 0 = unassigned.
constexpr char16_t tabla80[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
} // namespace

int codigoAnsi(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (tabla80[i] != 0 && tabla80[i] == u)
            return 0x80 + i;
    return -1;
}

QChar caracterAnsi(int codigo)
{
    if (codigo < 0 || codigo > 255)
        return QChar();
    if (codigo >= 0x80 && codigo < 0xA0)
        return tabla80[codigo - 0x80] ? QChar(tabla80[codigo - 0x80]) : QChar();
    return QChar(char16_t(codigo));
}

QChar separadorDecimal()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QChar separadorMiles()
{
    const QString s = QLocale().groupSeparator();
    return s.isEmpty() ? QChar() : s.at(0);
}

std::optional<Monto> leerMontoLocal(const QString& texto)
{
    const QChar dec = separadorDecimal();
    QChar miles = separadorMiles();
    // One character cannot play both roles: the decimal separator wins and grouping is switched
    // off.
    if (miles == dec)
        miles = QChar();
    // Some locales group with a no-break space; a typed plain space counts too.
    QString t = texto;
    if (miles == QChar(0x00A0) || miles == QChar(0x202F))
        t.replace(QLatin1Char(' '), miles);
    return Monto::parse(t, dec, miles);
}

QString formatoMontoLocal(const Monto& m)
{
    QString s = m.toString();
    const QChar dec = separadorDecimal();
    if (dec != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), dec);
    return s;
}

} // namespace lib::compat

namespace lib::compat {

std::optional<int> aEntero32(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    Entero128 r = n;
    if (!ok) {
        const auto d = Decimal::parse(v.toString().trimmed());
        if (!d)
            return std::nullopt;
        // The value is m / p. For 3.5, m = 35 and p = 10 give q = 3 and resto = 5; doble equals p
        // and q is odd, so q becomes 4. For 2.5, q = 2 is even and stays. Doubling resto keeps the
        // test for a half in integers.
        Entero128 p = 1;
        for (int i = 0; i < d->escala(); ++i)
            p *= 10;
        const Entero128 m = d->mantisa();
        Entero128 q = m / p;
        const Entero128 resto = m - q * p; // same sign as m
        const Entero128 doble = 2 * (resto < 0 ? -resto : resto);
        if (doble > p || (doble == p && (q % 2) != 0))
            q += (m < 0 ? -1 : 1);
        r = q;
    }
    if (r < INT32_MIN || r > INT32_MAX)
        return std::nullopt;
    return int(r);
}

} // namespace lib::compat
