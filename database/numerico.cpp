/*
 * Reads decimal numbers written as text, then compares them or rewrites them with a chosen number
 * of decimals, without passing through binary floating point. leerNumero turns a text into a sign,
 * significant digits and a power of ten, and both paths start from that form. Comparison aligns
 * the leading digits; writing shifts and rounds the digit string in escribir. A double enters
 * through its shortest decimal text and then follows the writing path.
 */
#include "database/numerico.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace lib {

namespace {

// Exponents beyond this are no rate any column holds; such a text is kept
// apart from the numbers rather than expanded.
constexpr long kExponenteMaximo = 100000;

// A decimal number as written: value = digitos × 10^exponente, the digits
// without leading or trailing zeros (empty for zero).
struct Numero {
    bool negativo = false;
    std::string digitos;
    long exponente = 0;
    bool conExponente = false; // written with "e"
};

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool esDigito(char c) { return c >= '0' && c <= '9'; }

template <class Car>
char aChar(Car c)
{
    // Anything outside ASCII becomes a character the parser rejects. A plain cast of a UTF-16 unit
    // would keep its low byte, so U+0130 would read as '0'.
    const auto u = static_cast<unsigned>(c);
    return u < 128 ? char(u) : '\x7f';
}

// Gives one form per value, so "1.50", "+1.5" and "15e-1" all become digits "15" with exponent -1.
// Blanks around the number are allowed; a text that is not wholly a number gives nullopt.
template <class Car>
std::optional<Numero> leerNumero(const Car* p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && esBlanco(aChar(p[i])))
        ++i;
    while (n > i && esBlanco(aChar(p[n - 1])))
        --n;
    Numero r;
    if (i < n && (aChar(p[i]) == '-' || aChar(p[i]) == '+')) {
        r.negativo = aChar(p[i]) == '-';
        ++i;
    }
    bool hayDigito = false, enDecimales = false;
    long decimales = 0;
    for (; i < n; ++i) {
        const char c = aChar(p[i]);
        if (esDigito(c)) {
            hayDigito = true;
            // Leading zeros are dropped but still counted as decimals: "0.05" keeps "5" with two
            // decimals, hence exponent -2.
            if (!r.digitos.empty() || c != '0')
                r.digitos += c;
            if (enDecimales)
                ++decimales;
        } else if (c == '.' && !enDecimales) {
            enDecimales = true;
        } else {
            break;
        }
    }
    if (!hayDigito)
        return std::nullopt;
    long exponente = 0;
    if (i < n && (aChar(p[i]) == 'e' || aChar(p[i]) == 'E')) {
        ++i;
        bool negativo = false;
        if (i < n && (aChar(p[i]) == '-' || aChar(p[i]) == '+')) {
            negativo = aChar(p[i]) == '-';
            ++i;
        }
        if (i >= n)
            return std::nullopt;
        for (; i < n && esDigito(aChar(p[i])); ++i) {
            exponente = exponente * 10 + (aChar(p[i]) - '0');
            // Checked at each digit, so a long exponent cannot overflow the long.
            if (exponente > kExponenteMaximo)
                return std::nullopt;
        }
        if (negativo)
            exponente = -exponente;
        r.conExponente = true;
    }
    if (i != n)
        return std::nullopt;
    // The digits kept so far start at the first significant one; the
    // decimals counted include leading zeros, which the exponent absorbs.
    r.exponente = exponente - decimales;
    // Trailing zeros move into the exponent: "1500" becomes "15" with exponent 2. compararMagnitud
    // relies on this, since it would otherwise rank "150" above "15" at the same leading position.
    std::size_t fin = r.digitos.size();
    while (fin > 0 && r.digitos[fin - 1] == '0')
        --fin;
    r.exponente += long(r.digitos.size() - fin);
    r.digitos.resize(fin);
    // Zero has a single form, so "-0.00" equals "0".
    if (r.digitos.empty()) {
        r.negativo = false;
        r.exponente = 0;
    }
    return r;
}

// Compares the magnitudes of two non-zero numbers.
int compararMagnitud(const Numero& a, const Numero& b)
{
    // 12.5 is "125" with exponent -1, giving 2, while 9 gives 1; the larger position wins without
    // looking at the digits.
    const long ia = long(a.digitos.size()) + a.exponente; // position of the leading digit
    const long ib = long(b.digitos.size()) + b.exponente;
    if (ia != ib)
        return ia < ib ? -1 : 1;
    const int c = a.digitos.compare(b.digitos); // same leading position: digit by digit
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compararNumeros(const Numero& a, const Numero& b)
{
    const int sa = a.digitos.empty() ? 0 : (a.negativo ? -1 : 1);
    const int sb = b.digitos.empty() ? 0 : (b.negativo ? -1 : 1);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    // Among negatives the larger magnitude is the smaller number: -3 comes before -2.
    const int m = compararMagnitud(a, b);
    return sa > 0 ? m : -m;
}

template <class Car>
int compararTextos(const Car* a, std::size_t na, const Car* b, std::size_t nb)
{
    const auto x = leerNumero(a, na);
    const auto y = leerNumero(b, nb);
    if (x && y)
        return compararNumeros(*x, *y);
    if (x || y)
        return x ? -1 : 1; // numbers first
    using Sin = std::make_unsigned_t<Car>;
    // Compared unsigned, so bytes above 127 sort after ASCII even where char is signed.
    for (std::size_t i = 0; i < std::min(na, nb); ++i)
        if (a[i] != b[i])
            return Sin(a[i]) < Sin(b[i]) ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

QByteArray escribir(const Numero& n, int escala)
{
    // Digits of round(|value| × 10^escala), half away from zero.
    std::string d = n.digitos;
    const long desplazamiento = n.exponente + escala;
    if (desplazamiento >= 0) {
        if (!d.empty())
            d.append(std::size_t(desplazamiento), '0');
    } else {
        // The digits that survive; the first one dropped decides the rounding. 1.25 at scale 1
        // keeps "12", drops '5' and gives "1.3". Below zero, the value is under a tenth of the
        // last unit and rounds to zero.
        const long quedan = long(d.size()) + desplazamiento;
        if (quedan < 0) {
            d.clear();
        } else {
            const bool sube = d[std::size_t(quedan)] >= '5';
            d.resize(std::size_t(quedan));
            if (sube) {
                // Carries through the nines: 9.99 at scale 1 goes from "99" to "00", gains a
                // leading 1 and is written "10.0".
                long i = long(d.size()) - 1;
                for (; i >= 0 && d[std::size_t(i)] == '9'; --i)
                    d[std::size_t(i)] = '0';
                if (i < 0)
                    d.insert(d.begin(), '1');
                else
                    ++d[std::size_t(i)];
            }
        }
    }
    const bool cero = d.find_first_not_of('0') == std::string::npos;
    // Leaves at least one digit before the point: "5" at scale 2 becomes "005", written "0.05".
    if (d.size() < std::size_t(escala) + 1)
        d.insert(d.begin(), std::size_t(escala) + 1 - d.size(), '0');
    QByteArray r;
    r.reserve(qsizetype(d.size()) + 2);
    // A negative value rounded to zero loses its sign: -0.004 at scale 2 is "0.00".
    if (n.negativo && !cero)
        r += '-';
    r.append(d.data(), qsizetype(d.size() - std::size_t(escala)));
    if (escala > 0) {
        r += '.';
        r.append(d.data() + d.size() - std::size_t(escala), escala);
    }
    return r;
}

} // namespace

std::optional<QByteArray> textoDecimalExacto(std::string_view texto, int escala)
{
    const auto n = leerNumero(texto.data(), texto.size());
    if (!n)
        return std::nullopt;
    if (escala < 0) {
        // Its own decimals: those written (less the exponent's shift).
        escala = int(std::clamp<long>(-n->exponente, 0, kExponenteMaximo));
        // The parsed form has lost trailing zeros, so the decimals are counted again in the text:
        // "1.50" stays "1.50". With an exponent the parsed form decides: "1.5e-3" gives "0.0015".
        if (!n->conExponente) {
            const auto punto = texto.find('.');
            if (punto != std::string_view::npos) {
                std::size_t fin = punto + 1;
                while (fin < texto.size() && esDigito(texto[fin]))
                    ++fin;
                escala = std::max(escala, int(fin - punto - 1));
            }
        }
    }
    return escribir(*n, escala);
}

std::optional<QByteArray> textoDecimalDeReal(double v, int escala)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // The shortest text that reads back as the same double makes rounding follow the decimal
    // digits: 1.005 at scale 2 gives "1.01", though the stored binary value lies slightly below
    // 1.005.
    const QByteArray corto = QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
    return textoDecimalExacto(std::string_view(corto.constData(), std::size_t(corto.size())), escala);
}

int compararTextoDecimal(std::string_view a, std::string_view b)
{
    return compararTextos(a.data(), a.size(), b.data(), b.size());
}

int compararTextoDecimal(const QString& a, const QString& b)
{
    return compararTextos(a.utf16(), std::size_t(a.size()), b.utf16(), std::size_t(b.size()));
}

} // namespace lib
