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

namespace lib {

__extension__ typedef __int128 Entero128;

// A decimal number with its own scale (rates, percentages, indexes).
// value = mantisa / 10^escala, 0 <= escala <= 12.
class Decimal {
public:
    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t mantisa, int escala) : m_(mantisa), e_(escala) {}
    static Decimal entero(std::int64_t v) { return Decimal(v, 0); }

    // Parses "12", "-0.375", "1,5" (point or comma as decimal separator, no
    // grouping). Returns nullopt for anything else.
    static std::optional<Decimal> parse(const QString& texto);
    // From a database value (integer, text, or a floating value stored by an
    // engine without exact numerics; the latter is read at 10 decimals).
    static std::optional<Decimal> desdeVariant(const QVariant& v);

    std::int64_t mantisa() const { return m_; }
    int escala() const { return e_; }
    bool esCero() const { return m_ == 0; }
    QString toString() const;           // plain "0.375"
    QString toString(int decimales) const; // rounded half away from zero
    bool operator==(const Decimal& o) const;
    bool operator<(const Decimal& o) const;

private:
    std::int64_t m_ = 0;
    int e_ = 0;
};

class Monto {
public:
    constexpr Monto() = default;
    static constexpr Monto centimos(std::int64_t c) { Monto m; m.c_ = c; return m; }
    static constexpr Monto unidades(std::int64_t u) { return centimos(u * 100); }

    // Parses an amount: optional sign, digits, optional decimal separator
    // (point, or the given one) and up to any number of decimals, rounded half
    // away from zero to the cent. Grouping separators are accepted only when
    // `miles` is given and they are correctly placed. Blanks around are
    // ignored. Returns nullopt for anything that is not an amount.
    static std::optional<Monto> parse(const QString& texto, QChar decimal = QLatin1Char('.'),
                                      QChar miles = QChar());
    // From a database value holding cents (integer) or null (= nullopt).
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

    Monto operator+(Monto o) const { return centimos(c_ + o.c_); }
    Monto operator-(Monto o) const { return centimos(c_ - o.c_); }
    Monto operator-() const { return centimos(-c_); }
    Monto& operator+=(Monto o) { c_ += o.c_; return *this; }
    Monto& operator-=(Monto o) { c_ -= o.c_; return *this; }
    auto operator<=>(const Monto&) const = default;

    // amount * factor, rounded half away from zero to the cent.
    Monto por(const Decimal& factor) const;
    Monto por(std::int64_t n) const { return centimos(c_ * n); }
    // amount * porcentaje / 100, rounded half away from zero to the cent.
    Monto porcentaje(const Decimal& tasa) const;
    // amount * num / den, rounded half away from zero to the cent (den != 0).
    Monto fraccion(std::int64_t num, std::int64_t den) const;

private:
    std::int64_t c_ = 0;
};

// Division rounded half away from zero (den != 0), on 128-bit intermediates.
std::int64_t dividirRedondeando(Entero128 num, Entero128 den);

} // namespace lib

Q_DECLARE_METATYPE(lib::Monto)
