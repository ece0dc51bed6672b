#pragma once
// Exact money amounts: a signed count of cents (céntimos).
//
// Every amount of the system lives in a Monto and in integer cents in the
// database. Rates, percentages and indexes are Decimal values with their own
// scale; any amount derived from them is rounded half away from zero to the
// cent.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace lib {

__extension__ typedef __int128 Entero128;

// An amount or a rate beyond its range (nothing wraps: the operation throws
// this instead), or a value that is not an amount where one is expected.
class ErrorMonto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit ErrorMonto(const QString& texto);
};

// Throws ErrorMonto for an operation whose result is out of range.
[[noreturn]] void fueraDeRango(const char* operacion);

// A decimal number with its own scale (rates, percentages, indexes).
// value = mantisa / 10^escala, 0 <= escala <= kEscalaMaxima; the mantissa is
// any 64-bit value (a scale out of range throws ErrorMonto).
class Decimal {
public:
    static constexpr int kEscalaMaxima = 12;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t mantisa, int escala) : m_(mantisa), e_(escala)
    {
        if (escala < 0 || escala > kEscalaMaxima)
            fueraDeRango("la escala de un decimal");
    }
    static Decimal entero(std::int64_t v) { return Decimal(v, 0); }

    // Parses "12", "-0.375", "1,5" (point or comma as decimal separator, no
    // grouping). Decimals beyond the twelfth are rounded half away from
    // zero; when the digits do not fit in 64 bits the decimals are rounded
    // further, to as many as fit. Returns nullopt for anything else,
    // including a whole part beyond 64 bits.
    static std::optional<Decimal> parse(const QString& texto);
    // From a database value (integer, text, or a floating value stored by an
    // engine without exact numerics; the latter is read at 10 decimals).
    static std::optional<Decimal> desdeVariant(const QVariant& v);

    std::int64_t mantisa() const { return m_; }
    int escala() const { return e_; }
    bool esCero() const { return m_ == 0; }
    QString toString() const;           // plain "0.375"
    QString toString(int decimales) const; // rounded half away from zero, never out of range
    bool operator==(const Decimal& o) const;
    bool operator<(const Decimal& o) const;

private:
    std::int64_t m_ = 0;
    int e_ = 0;
};

// Range: -kMaximoCentimos to +kMaximoCentimos cents (the 64-bit range less
// its lowest value, so that every amount has its negation). Every operation
// whose result falls outside throws ErrorMonto.
class Monto {
public:
    static constexpr std::int64_t kMaximoCentimos = INT64_MAX;

    constexpr Monto() = default;
    static constexpr Monto centimos(std::int64_t c)
    {
        if (c < -kMaximoCentimos)
            fueraDeRango("un monto");
        Monto m;
        m.c_ = c;
        return m;
    }
    static constexpr Monto unidades(std::int64_t u)
    {
        std::int64_t c = 0;
        if (__builtin_mul_overflow(u, std::int64_t(100), &c))
            fueraDeRango("un monto");
        return centimos(c);
    }

    // Parses an amount: optional sign, digits, optional decimal separator
    // (point, or the given one) and up to any number of decimals, rounded half
    // away from zero to the cent. Grouping separators are accepted only when
    // `miles` is given and they are correctly placed. Blanks around are
    // ignored. Returns nullopt for anything that is not an amount, and for
    // an amount beyond the range.
    static std::optional<Monto> parse(const QString& texto, QChar decimal = QLatin1Char('.'),
                                      QChar miles = QChar());
    // Reads an amount as a user types or pastes it, exactly: the display
    // form (`miles` correctly placed or none, `decimal`) or the point form
    // of toString() ("1234.56"), an optional sign, at most two decimals
    // (further zeros only) and at most kDigitosEnteros whole digits, so
    // that every amount read fits the text form. Tried in that order, so in
    // a locale grouping with "." a text "1.234" is the display form; a text
    // that is neither gives nullopt, nothing is rounded or dropped.
    static std::optional<Monto> leerTexto(const QString& texto, QChar decimal, QChar miles);
    // The whole digits of the text form "##############0.00": the largest
    // amount read is 99999999999999.99, so the sums of any voucher of up
    // to 900 lines stay within the range.
    static constexpr int kDigitosEnteros = 14;
    // From a database value holding cents: an integer, a Monto, or a text
    // some drivers hand integers over as ("1250", "1250.00"). Null, another
    // text, or a text beyond the range give nullopt. A floating-point value
    // is no count of cents (it would be rounded without a word) and an
    // integer beyond the range has no amount: both throw ErrorMonto.
    static std::optional<Monto> desdeCentimosVariant(const QVariant& v);

    std::int64_t centimos() const { return c_; }
    QVariant aVariant() const { return QVariant::fromValue<qlonglong>(c_); }
    bool esCero() const { return c_ == 0; }
    bool esNegativo() const { return c_ < 0; }
    Monto abs() const { return centimos(c_ < 0 ? -c_ : c_); }
    std::int64_t parteEntera() const { return c_ / 100; }     // truncated toward zero
    int parteCentimos() const { return int((c_ < 0 ? -c_ : c_) % 100); }

    // The SQL/file text form "##############0.00": no grouping, a point,
    // always two decimals, a leading "-" for negatives.
    QString toString() const;
    // Display form with grouping, e.g. "1.234.567,89" for ('.' , ',').
    QString formatear(QChar miles = QLatin1Char(','), QChar decimal = QLatin1Char('.')) const;

    Monto operator+(Monto o) const;
    Monto operator-(Monto o) const;
    Monto operator-() const { return centimos(-c_); } // never out of range
    Monto& operator+=(Monto o) { return *this = *this + o; }
    Monto& operator-=(Monto o) { return *this = *this - o; }
    auto operator<=>(const Monto&) const = default;

    // amount * factor, rounded half away from zero to the cent.
    Monto por(const Decimal& factor) const;
    Monto por(std::int64_t n) const;
    // amount * porcentaje / 100, rounded half away from zero to the cent.
    Monto porcentaje(const Decimal& tasa) const;
    // amount * num / den, rounded half away from zero to the cent (den != 0).
    Monto fraccion(std::int64_t num, std::int64_t den) const;

private:
    std::int64_t c_ = 0;
};

// Division rounded half away from zero (den != 0: std::domain_error), on
// 128-bit intermediates; a quotient beyond 64 bits throws ErrorMonto.
std::int64_t dividirRedondeando(Entero128 num, Entero128 den);

} // namespace lib

Q_DECLARE_METATYPE(lib::Monto)
Q_DECLARE_METATYPE(lib::Decimal)
