/*
 * Runs a pocket calculator on exact decimal numbers, from digit-string arithmetic up to its
 * window. A click or a key press reaches pulsar, which passes the caption to Calculadora::tecla;
 * that edits the display text or calculates, and refrescar then shows the result. The display text
 * is itself the current operand: valorDe parses it and formatear writes it back. Arithmetic errors
 * are thrown by the helpers and caught in tecla, which shows "Error". The memory value and the
 * decimal-entry flag live outside the objects and are shared by every calculator.
 */
#include "services/calculadora.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "services/sesion.h"

namespace lib {

// ---------------------------------------------------------------- exact numbers

namespace {
// Magnitudes as decimal digits, most significant first, no leading zeros,
// "" = 0. The calculator's numbers stay within a few hundred digits, so
// schoolbook arithmetic is plenty.
using Digitos = std::string;

// Restores the form the other helpers rely on: "007" becomes "7" and "000" becomes "".
void quitarCerosIzquierda(Digitos& a)
{
    const auto i = a.find_first_not_of('0');
    a.erase(0, i == Digitos::npos ? a.size() : i);
}

// Without leading zeros the longer number is the larger, so "99" is below "100"; only equal
// lengths need the character comparison.
int comparar(const Digitos& a, const Digitos& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Digitos sumar(const Digitos& a, const Digitos& b)
{
    Digitos r;
    int acarreo = 0;
    // The loop runs on while a carry is left, which gives the extra leading digit: "95" + "7"
    // yields 2, 0, 1 from the right, reversed to "102".
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || acarreo; ++i) {
        int s = acarreo;
        if (i < a.size())
            s += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            s += b[b.size() - 1 - i] - '0';
        r.push_back(char('0' + s % 10));
        acarreo = s / 10;
    }
    std::reverse(r.begin(), r.end());
    quitarCerosIzquierda(r);
    return r;
}

// a - b for a >= b.
Digitos restar(const Digitos& a, const Digitos& b)
{
    Digitos r = a;
    int prestamo = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::size_t k = r.size() - 1 - i;
        // d lies between -10 and 9; a negative one borrows ten from the next digit. "100" - "1"
        // gives "099", then "99". With a below b the last borrow would be lost and the result
        // wrong.
        int d = r[k] - '0' - prestamo - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        prestamo = d < 0;
        r[k] = char('0' + (d + 10) % 10);
    }
    quitarCerosIzquierda(r);
    return r;
}

Digitos multiplicar(const Digitos& a, const Digitos& b)
{
    if (a.empty() || b.empty())
        return {};
    // A product never has more digits than both factors together. Each cell first collects its
    // plain sums and the carries follow in one pass from the right: "12" * "12" gives 0, 1, 4, 4,
    // hence "144".
    std::vector<int> r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            r[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (std::size_t k = r.size() - 1; k > 0; --k) {
        r[k - 1] += r[k] / 10;
        r[k] %= 10;
    }
    Digitos s;
    for (int d : r)
        s.push_back(char('0' + d));
    quitarCerosIzquierda(s);
    return s;
}

// Whole quotient of a / b (b != 0), long division digit by digit.
Digitos cociente(const Digitos& a, const Digitos& b)
{
    Digitos q, resto;
    for (char c : a) {
        // resto is below b before each digit is brought down, so at most nine subtractions follow
        // and d stays a digit. "144" / "12" goes 0, 1, 2 and ends as "12". With b zero the inner
        // loop would never end.
        resto.push_back(c);
        quitarCerosIzquierda(resto);
        char d = '0';
        while (comparar(resto, b) >= 0) {
            resto = restar(resto, b);
            ++d;
        }
        q.push_back(d);
    }
    quitarCerosIzquierda(q);
    return q;
}

// Multiplies by 10^n. Zero stays "", since appended zeros would break the form comparar depends
// on.
Digitos conCeros(const Digitos& a, int n) { return a.empty() || n <= 0 ? a : a + Digitos(std::size_t(n), '0'); }

// a / 10^n, truncated.
Digitos sinUltimos(const Digitos& a, int n)
{
    return n <= 0 ? a : int(a.size()) <= n ? Digitos() : a.substr(0, a.size() - std::size_t(n));
}

// Whole square root, truncated (Newton from above).
Digitos raizEntera(const Digitos& n)
{
    if (n.empty())
        return {};
    // The start is a power of ten not below the root, so the steps fall until they stop falling.
    // For "10" x goes 10, 5, 3; the next step gives 3 again and 3 is returned.
    Digitos x = conCeros("1", int(n.size() + 1) / 2);
    for (;;) {
        const Digitos y = cociente(sumar(x, cociente(n, x)), "2");
        if (comparar(y, x) >= 0)
            return x;
        x = y;
    }
}
} // namespace

NumeroExacto::NumeroExacto(bool negativo, std::string digitos, int escala)
    : negativo_(negativo), digitos_(std::move(digitos)), escala_(escala)
{
    normalizar();
}

void NumeroExacto::normalizar()
{
    // Gives each value a single form: digits "150" with scale 2 become "15" with scale 1. Zeros of
    // the whole part stay, since the scale never drops below 0. Zero loses its sign and its scale,
    // so there is no "-0".
    quitarCerosIzquierda(digitos_);
    while (escala_ > 0 && !digitos_.empty() && digitos_.back() == '0') {
        digitos_.pop_back();
        --escala_;
    }
    if (digitos_.empty()) {
        negativo_ = false;
        escala_ = 0;
    }
}

NumeroExacto NumeroExacto::entero(long long v)
{
    const bool neg = v < 0;
    // The sign is changed in unsigned arithmetic because the lowest long long has no positive
    // counterpart.
    const unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return NumeroExacto(neg, std::to_string(a), 0);
}

std::optional<NumeroExacto> NumeroExacto::desdeTexto(const QString& texto)
{
    // Either side of the point may be missing, so "5." and ".5" pass while "", "." and "-" do not.
    // The decimals typed give the scale: "-1.50" is digits "150" with scale 2 before normalising.
    static const QRegularExpression forma(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const auto m = forma.match(texto.trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    const QString dec = m.captured(3);
    return NumeroExacto(m.captured(1) == QLatin1String("-"), (m.captured(2) + dec).toStdString(), int(dec.size()));
}

QString NumeroExacto::toString() const
{
    if (esCero())
        return QStringLiteral("0");
    // Pads so that one digit stands before the point: digits "5" with scale 3 become "0005" and
    // then "0.005".
    Digitos d = digitos_;
    if (int(d.size()) <= escala_)
        d.insert(0, std::size_t(escala_ + 1) - d.size(), '0');
    if (escala_ > 0)
        d.insert(d.size() - std::size_t(escala_), 1, '.');
    return (negativo_ ? QStringLiteral("-") : QString()) + QString::fromStdString(d);
}

NumeroExacto NumeroExacto::operator-() const { return NumeroExacto(!negativo_, digitos_, escala_); }

NumeroExacto NumeroExacto::operator+(const NumeroExacto& o) const
{
    // Both numbers are brought to the larger scale first: 1.5 + 0.25 becomes 150 + 25 at scale 2.
    // With different signs the smaller magnitude is taken from the larger, whose sign wins: 5 +
    // (-8) is -3. This also keeps the precondition of restar.
    const int e = std::max(escala_, o.escala_);
    const Digitos a = conCeros(digitos_, e - escala_), b = conCeros(o.digitos_, e - o.escala_);
    if (negativo_ == o.negativo_)
        return NumeroExacto(negativo_, sumar(a, b), e);
    if (comparar(a, b) >= 0)
        return NumeroExacto(negativo_, restar(a, b), e);
    return NumeroExacto(o.negativo_, restar(b, a), e);
}

NumeroExacto NumeroExacto::operator-(const NumeroExacto& o) const { return *this + -o; }

NumeroExacto NumeroExacto::operator*(const NumeroExacto& o) const
{
    return NumeroExacto(negativo_ != o.negativo_, multiplicar(digitos_, o.digitos_), escala_ + o.escala_);
}

bool NumeroExacto::operator<(const NumeroExacto& o) const
{
    // The sign of the exact difference decides; equal numbers give zero, which normalizar never
    // leaves negative.
    const NumeroExacto d = *this - o;
    return d.negativo_;
}

NumeroExacto NumeroExacto::parteEntera() const
{
    // Cuts toward zero, so -2.7 gives -2.
    return NumeroExacto(negativo_, sinUltimos(digitos_, escala_), 0);
}

NumeroExacto NumeroExacto::redondeado(int significativas, int decimales) const
{
    // Decimals to keep: the significant digits left after the whole part,
    // or, below 1, after the zeros that follow the point.
    int guardar = decimales;
    if (significativas < INT_MAX) {
        // 123.456 with 4 significant digits has 3 whole ones and keeps 1 decimal, giving 123.5.
        // Whole digits are never rounded away: once they use up the allowance, guardar is 0. For
        // 0.0045 the scale 4 less its 2 digits counts 2 zeros after the point.
        const int enteros = digitosEnteros();
        const int cerosTrasLaComa = enteros > 0 ? 0 : escala_ - int(digitos_.size());
        guardar = std::min(guardar, std::max(0, significativas - enteros) + cerosTrasLaComa);
    }
    if (escala_ <= guardar)
        return *this;
    const int quitar = escala_ - guardar;
    Digitos d = sinUltimos(digitos_, quitar);
    // Negative when more places go than there are digits: 0.004 to one decimal has primero -1, and
    // the digit dropped first is an unstored 0. For 0.05 it is index 0, a 5, and the empty d
    // becomes "1", that is 0.1.
    const int primero = int(digitos_.size()) - quitar; // the first digit dropped
    if (primero >= 0 && digitos_[std::size_t(primero)] >= '5') // exact halves away from zero
        d = sumar(d, "1");
    return NumeroExacto(negativo_, d, guardar);
}

NumeroExacto NumeroExacto::dividir(const NumeroExacto& a, const NumeroExacto& b, int significativas, int decimales)
{
    // a / b = (A·10^eb) / (B·10^ea). One decimal beyond those kept, truncated,
    // is all the rounding needs: the digits are an exact prefix.
    const int t = decimales + 1;
    // 1 / 8 with two decimals: t is 3, 1000 / 8 is 125, read at scale 3 as 0.125 and rounded to
    // 0.13. b must not be zero; the calculator's own cociente tests that before calling.
    const Digitos num = conCeros(a.digitos_, b.escala_ + t);
    const Digitos den = conCeros(b.digitos_, a.escala_);
    return NumeroExacto(a.negativo_ != b.negativo_, cociente(num, den), t).redondeado(significativas, decimales);
}

NumeroExacto NumeroExacto::raiz(int significativas, int decimales) const
{
    // sqrt(A / 10^e) · 10^t = sqrt(A · 10^(2t - e)), truncated.
    const int t = decimales + 1;
    // The root of 2 with two decimals: t is 3, the shift is 6, the whole root of 2000000 is 1414,
    // and 1.414 rounds to 1.41. A negative shift means more decimals than the result can use. The
    // sign is ignored, so callers refuse negatives first.
    const int desplazamiento = 2 * t - escala_;
    const Digitos n = desplazamiento >= 0 ? conCeros(digitos_, desplazamiento) : sinUltimos(digitos_, -desplazamiento);
    return NumeroExacto(false, raizEntera(n), t).redondeado(significativas, decimales);
}

// ---------------------------------------------------------------- calculator

namespace {
// Kept for the whole run: reopening the calculator finds them as they were.
NumeroExacto gMemoria;
// Set once the comma key is pressed: from then on digits go after the comma that the display
// always shows.
bool gDecimal = false;

const QString kVacia = QStringLiteral("0,");
constexpr int kLargoMaximo = 28;
// Regroups a display text: digits before the comma in groups of three,
// every digit after the comma kept.
QString reformatear(const QString& s)
{
    // Takes text with or without a comma or old grouping: "12345" and "1.2345," both give
    // "12.345,". Dots are removed first, so it can be applied again after each edit.
    QString t = s;
    t.remove(QLatin1Char('.'));
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    QString ent = coma < 0 ? t : t.left(coma);
    const QString dec = coma < 0 ? QString() : t.mid(coma + 1);
    bool negativo = ent.startsWith(QLatin1Char('-'));
    if (negativo)
        ent.remove(0, 1);
    while (ent.size() > 1 && ent.startsWith(QLatin1Char('0')))
        ent.remove(0, 1);
    if (ent.isEmpty())
        ent = QStringLiteral("0");
    for (qsizetype i = ent.size() - 3; i > 0; i -= 3)
        ent.insert(i, QLatin1Char('.'));
    // A zero keeps no minus unless a decimal differs from zero: "-0,00" becomes "0,00" while
    // "-0,5" stays.
    if (negativo && (ent != QLatin1String("0") || dec.contains(QRegularExpression(QStringLiteral("[1-9]")))))
        ent.prepend(QLatin1Char('-'));
    return ent + QLatin1Char(',') + dec;
}

// Carries no data: every cause ends in the same "Error" display.
struct ErrorAritmetico {};

// Every result: at most kDecimalesMaximos decimals, and no more whole digits
// than kDigitosEnterosMaximos (an overflow).
NumeroExacto comprobar(const NumeroExacto& v)
{
    // Rounding comes first because it can add a whole digit, as when 9.99 becomes 10.
    const NumeroExacto r = v.redondeado(INT_MAX, Calculadora::kDecimalesMaximos);
    if (r.digitosEnteros() > Calculadora::kDigitosEnterosMaximos)
        throw ErrorAritmetico{};
    return r;
}

NumeroExacto cociente(const NumeroExacto& a, const NumeroExacto& b)
{
    // Has to be refused here, since the long division on digits does not end for a zero divisor.
    if (b.esCero())
        throw ErrorAritmetico{};
    return comprobar(NumeroExacto::dividir(a, b, Calculadora::kDigitosPantalla, Calculadora::kDecimalesMaximos));
}

NumeroExacto porcentaje(const NumeroExacto& d, const NumeroExacto& a)
{
    // a is the accumulator: with 200 held and 15 on the display the result is 30.
    static const NumeroExacto centesimo = *NumeroExacto::desdeTexto(QStringLiteral("0.01"));
    return comprobar(d * a * centesimo);
}

NumeroExacto factorial(const NumeroExacto& v)
{
    // Decimals are cut off, so 4.7 gives 24. For 0, 1 and negative numbers the loop does not run
    // and the result is 1.
    const NumeroExacto n = v.parteEntera();
    const NumeroExacto uno = NumeroExacto::entero(1);
    NumeroExacto r = uno;
    for (NumeroExacto i = NumeroExacto::entero(2); i <= n; i = i + uno)
        r = comprobar(r * i); // stops at the first overflow
    return r;
}
} // namespace

Calculadora::Calculadora() { reiniciar(); }

void Calculadora::reiniciar()
{
    // gMemoria is left alone, so a value stored earlier can still be recalled with MR.
    pantalla_ = kVacia;
    acumulador_ = NumeroExacto();
    pendiente_ = Ninguna;
    nuevoNumero_ = true;
    indicador_ = false;
}

NumeroExacto Calculadora::memoria() const { return gMemoria; }

QString Calculadora::formatear(const NumeroExacto& v)
{
    // 1234.5 becomes "1.234,5", and a whole number such as 12 ends in its comma, "12,". The
    // editing code depends on that comma being there.
    QString s = v.toString();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return reformatear(s);
}

NumeroExacto Calculadora::valorDe(const QString& pantalla)
{
    // Undoes formatear: "1.234,5" is parsed as 1234.5. Text that is no number, such as "Error",
    // counts as zero.
    QString t = pantalla;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return NumeroExacto::desdeTexto(t).value_or(NumeroExacto());
}

// The check runs before the assignment, so an overflow leaves the old display until tecla replaces
// it with "Error".
void Calculadora::mostrarValor(const NumeroExacto& v) { pantalla_ = formatear(comprobar(v)); }

void Calculadora::errorAritmetico()
{
    // The accumulator and the pending operation survive; nuevoNumero_ makes the next digit replace
    // the word.
    pantalla_ = QStringLiteral("Error");
    nuevoNumero_ = true;
    trasIgual_ = false;
}

QString Calculadora::Atras() const
{
    // Works out the text without changing the calculator. With no decimals the digit before the
    // comma goes, "12," to "1,"; otherwise the last decimal, "1,5" to "1,". A lone "5," falls back
    // to "0,".
    QString s = pantalla_;
    if (s.endsWith(QLatin1Char(',')))
        s.remove(s.size() - 2, 1);
    else
        s.chop(1);
    if (s.size() <= 1)
        return kVacia;
    return reformatear(s);
}

NumeroExacto Calculadora::Operar(int operacion)
{
    // With a new number pending (a repeated "=") the display comes first.
    const NumeroExacto d = valorDe(pantalla_);
    // For 5 - 3 = the accumulator holds 5 and the display 3, giving 2, and 3 is then kept as the
    // operand to repeat. A second "=" takes the display first: 2 - 3 gives -1.
    const NumeroExacto x = nuevoNumero_ ? d : acumulador_;
    const NumeroExacto y = nuevoNumero_ ? acumulador_ : d;
    NumeroExacto r = d;
    switch (operacion) {
    case Suma: r = comprobar(x + y); break;
    case Resta: r = comprobar(x - y); break;
    case Division: r = cociente(x, y); break;
    case Multiplicacion: r = comprobar(x * y); break;
    case Porcentaje: r = porcentaje(d, acumulador_); break;
    default: break;
    }
    // Reached only when the calculation did not throw, so an error leaves the accumulator as it
    // was. On a repeated "=" it keeps the second operand.
    if (!nuevoNumero_)
        acumulador_ = d;
    return r;
}

void Calculadora::digito(int d)
{
    const QChar c = QChar(u'0' + d);
    // A leading zero adds nothing to "0,", but after the comma it counts, as in "0,05".
    if (d == 0 && pantalla_ == kVacia && !gDecimal)
        return;
    // The first digit after a result or an operator discards the old display and starts again
    // before the comma.
    if (nuevoNumero_) {
        pantalla_ = kVacia;
        gDecimal = false;
        nuevoNumero_ = false;
    }
    // The length includes the dots, the comma and the sign; further digits are dropped without a
    // message.
    if (pantalla_.size() >= kLargoMaximo)
        return;
    // 5 on "0," gives "5,", or "0,5" in decimal entry. 3 on "5," is inserted before the comma as
    // "53,", or appended as "5,3" in decimal entry. Regrouping follows because the dots may have
    // to move.
    if (pantalla_ == kVacia) {
        pantalla_ = gDecimal ? pantalla_ + c : QString(c) + QLatin1Char(',');
    } else if (pantalla_.endsWith(QLatin1Char(',')) && !gDecimal) {
        pantalla_.insert(pantalla_.size() - 1, c);
    } else
        pantalla_ += c;
    pantalla_ = reformatear(pantalla_);
}

void Calculadora::operacion(int codigo)
{
    // A number typed after "=" starts a new chain instead of being added to
    // the last second operand.
    if (!acumulador_.esCero() && !nuevoNumero_ && !trasIgual_)
        mostrarValor(Operar(pendiente_));
    // In 2 + 3 * the sum 5 is already on the display here and becomes the first operand of the
    // product. Two operator keys in a row calculate nothing; the second just replaces the first.
    // If the calculation throws, these lines are skipped.
    pendiente_ = codigo;
    acumulador_ = valorDe(pantalla_);
    trasIgual_ = false;
}

// "sqr", "n!", "1/x" and "%": the display becomes the result.
void Calculadora::funcion(const QString& k)
{
    const NumeroExacto v = valorDe(pantalla_);
    if (k == QLatin1String("sqr")) {
        // raiz does not look at the sign, so the refusal has to happen here.
        if (v.esNegativo())
            throw ErrorAritmetico{};
        mostrarValor(v.raiz(kDigitosPantalla, kDecimalesMaximos));
    } else if (k == QLatin1String("n!")) {
        mostrarValor(factorial(v));
    } else if (k == QLatin1String("1/x")) {
        mostrarValor(cociente(NumeroExacto::entero(1), v));
    } else {
        // The percentage replaces the operation that was pending; a later "=" works with it
        // instead.
        pendiente_ = Porcentaje;
        mostrarValor(porcentaje(v, acumulador_));
    }
    nuevoNumero_ = true;
}

void Calculadora::memoriaTecla(const QString& k)
{
    if (k == QLatin1String("MC")) {
        gMemoria = NumeroExacto();
        indicador_ = false;
    } else if (k == QLatin1String("MR")) {
        if (!gMemoria.esCero())
            pantalla_ = formatear(gMemoria);
    } else if (k == QLatin1String("MS")) {
        const NumeroExacto v = valorDe(pantalla_);
        // A zero display is not stored: the earlier memory and its indicator stay.
        if (!v.esCero()) {
            gMemoria = v;
            indicador_ = true;
        }
    } else if (k == QLatin1String("M+")) {
        // Adds only to a memory that already holds something; MS is the key that starts one. An
        // overflow throws before the assignment and keeps the old value.
        if (!gMemoria.esCero())
            gMemoria = comprobar(gMemoria + valorDe(pantalla_));
    }
}

void Calculadora::retroceso()
{
    // A calculated result cannot be edited digit by digit, only a number being typed.
    if (nuevoNumero_)
        return;
    QString s = pantalla_;
    if (s.endsWith(QLatin1Char(',')))
        s.remove(s.size() - 2, 1);
    else
        s.chop(1);
    if (s.isEmpty()) {
        pantalla_ = kVacia;
        nuevoNumero_ = true;
    } else if (s.size() == 1) {
        // Only the comma is left, as after deleting the 5 of "5,", so entry goes back to the whole
        // part.
        pantalla_ = kVacia;
        gDecimal = false;
    } else
        pantalla_ = reformatear(s);
}

void Calculadora::tecla(const QString& k)
{
    try {
        bool ok = false;
        const int d = k.toInt(&ok);
        // toInt also accepts longer texts such as "12"; the length test admits single digits only.
        // Keys that match no branch are ignored.
        if (ok && k.size() == 1) {
            digito(d);
        } else if (k == QLatin1String("C")) {
            pantalla_ = kVacia;
            gDecimal = false;
            nuevoNumero_ = true;
            pendiente_ = Ninguna;
            acumulador_ = NumeroExacto();
            trasIgual_ = false;
        } else if (k == QLatin1String(",")) {
            if (nuevoNumero_) {
                // a comma first starts a new number "0,"
                pantalla_ = kVacia;
                nuevoNumero_ = false;
            }
            gDecimal = true;
        } else if (k == QLatin1String("+") || k == QLatin1String("-") || k == QLatin1String("/") || k == QLatin1String("*")) {
            const int codigo = k == QLatin1String("+") ? Suma : k == QLatin1String("-") ? Resta : k == QLatin1String("/") ? Division : Multiplicacion;
            operacion(codigo);
            // Set after operacion, which reads the flag to learn whether a second operand was
            // typed.
            nuevoNumero_ = true;
        } else if (k == QLatin1String("=")) {
            if (pendiente_ == Ninguna)
                return;
            // Operar reads nuevoNumero_ to order its operands, so the flag is set afterwards.
            // trasIgual_ then keeps the next operator from calculating with the operand that was
            // kept for repeating.
            mostrarValor(Operar(pendiente_));
            nuevoNumero_ = true;
            trasIgual_ = true;
        } else if (k == QLatin1String("sqr") || k == QLatin1String("n!") || k == QLatin1String("1/x") || k == QLatin1String("%")) {
            funcion(k);
        } else if (k == QLatin1String("MC") || k == QLatin1String("MR") || k == QLatin1String("MS") || k == QLatin1String("M+")) {
            memoriaTecla(k);
        } else if (k == QLatin1String("Retroceso")) {
            retroceso();
        } else if (k == QLatin1String("+/-")) {
            // Passes through the number, so typed trailing zeros vanish: "1,50" becomes "-1,5".
            // Zero stays unsigned.
            mostrarValor(-valorDe(pantalla_));
        }
    } catch (const ErrorAritmetico&) {
        errorAritmetico();
    }
}

void Calculadora::teclas(const QString& secuencia)
{
    for (const QString& k : secuencia.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        tecla(k);
}

// ---------------------------------------------------------------- window

frmCalculadora::frmCalculadora(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    // The window deletes itself on closing; the QPointer in abierta() then turns null, so the next
    // request builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    sesion().ManejoGenerico = false;

    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    lblMemoria = new QLabel(this);
    lblMemoria->setObjectName(QStringLiteral("lblMemoria"));
    lblMemoria->setFixedWidth(24);
    lblMemoria->setAlignment(Qt::AlignCenter);
    lblMemoria->setFrameShape(QFrame::Panel);
    lblMemoria->setFrameShadow(QFrame::Sunken);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignRight);
    // Keeps the focus off the display, so that typed keys go to a button or the window and reach
    // keyPressEvent.
    Text1->setFocusPolicy(Qt::NoFocus);
    QFont f = Text1->font();
    f.setPointSize(f.pointSize() + 4);
    Text1->setFont(f);
    arriba->addWidget(lblMemoria);
    arriba->addWidget(Text1, 1);
    lay->addLayout(arriba);

    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(4);
    // The caption doubles as the key name given to tecla and as the text pulsar searches for, so
    // changing a caption means changing those comparisons too.
    auto boton = [this, rejilla](const QString& nombre, const QString& caption, int fila, int col, int ancho = 1) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(nombre);
        b->setMinimumSize(44, 32);
        b->setAutoFillBackground(true);
        connect(b, &QPushButton::clicked, this, [this, caption] { pulsar(caption); });
        rejilla->addWidget(b, fila, col, 1, ancho);
        return b;
    };
    boton(QStringLiteral("Command6"), QStringLiteral("Retroceso"), 0, 1, 2);
    boton(QStringLiteral("Command3_10"), QStringLiteral("C"), 0, 3);
    boton(QStringLiteral("Command4"), QStringLiteral("Esc"), 0, 4);
    const char* memorias[] = {"MC", "MR", "MS", "M+"};
    for (int i = 0; i < 4; ++i)
        boton(QStringLiteral("Command2_%1").arg(i), QString::fromLatin1(memorias[i]), i + 1, 0);
    const int digitos[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            boton(QStringLiteral("Command3_%1").arg(digitos[r][c]), QString::number(digitos[r][c]), r + 1, c + 1);
    boton(QStringLiteral("Command3_0"), QStringLiteral("0"), 4, 1);
    boton(QStringLiteral("Command9"), QStringLiteral("+/-"), 4, 2);
    boton(QStringLiteral("Command3_11"), QStringLiteral(","), 4, 3);
    boton(QStringLiteral("Command1_2"), QStringLiteral("/"), 1, 4);
    boton(QStringLiteral("Command1_3"), QStringLiteral("*"), 2, 4);
    boton(QStringLiteral("Command1_1"), QStringLiteral("-"), 3, 4);
    boton(QStringLiteral("Command1_0"), QStringLiteral("+"), 4, 4);
    boton(QStringLiteral("Command1_4"), QStringLiteral("sqr"), 1, 5);
    boton(QStringLiteral("Command7_2"), QStringLiteral("%"), 2, 5);
    boton(QStringLiteral("Command7_1"), QStringLiteral("1/x"), 3, 5);
    boton(QStringLiteral("Command7_0"), QStringLiteral("n!"), 4, 5);
    igual_ = boton(QStringLiteral("Command1_5"), QStringLiteral("="), 5, 1, 5);
    lay->addLayout(rejilla);
    // Runs once all buttons exist. The white must match the colour destello restores.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setStyleSheet(QStringLiteral("background-color: white;"));
    refrescar();
    setFixedSize(sizeHint());
}

void frmCalculadora::refrescar()
{
    Text1->setText(calc_.pantalla());
    lblMemoria->setText(calc_.indicadorMemoria() ? QStringLiteral("M") : QString());
}

void frmCalculadora::destello(QPushButton* b)
{
    if (!b)
        return;
    // One timer per button, made at its first flash and reused. The button owns it, so both
    // disappear together.
    QTimer*& t = destellos_[b];
    if (!t) {
        t = new QTimer(b);
        t->setSingleShot(true);
        t->setInterval(kDuracionDestelloMs);
        connect(t, &QTimer::timeout, b, [b] { b->setStyleSheet(QStringLiteral("background-color: white;")); });
    }
    b->setStyleSheet(QStringLiteral("background-color: #3070ff;"));
    t->start(); // a new press of the same button starts its flash again
}

void frmCalculadora::pulsar(const QString& caption)
{
    if (caption == QLatin1String("Esc")) {
        close();
        return;
    }
    calc_.tecla(caption);
    refrescar();
    QPushButton* b = nullptr;
    // Looked up by caption, because a key press arrives without a button; the matching one flashes
    // as if clicked.
    for (QPushButton* x : findChildren<QPushButton*>())
        if (x->text() == caption)
            b = x;
    destello(b);
    // After digits, memory keys, "Retroceso" and "+/-" the focus moves to "=", so the space bar
    // triggers it rather than repeating the button just clicked.
    bool aIgual = caption.size() == 1 && caption[0].isDigit();
    aIgual = aIgual || caption.startsWith(QLatin1Char('M')) || caption == QLatin1String("Retroceso") || caption == QLatin1String("+/-");
    if (aIgual)
        igual_->setFocus();
}

void frmCalculadora::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // Enter is "=" whichever button has the focus. For the operators the key code equals the
    // character code, which serves when the event carries no text; point and comma both mean the
    // decimal comma.
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        pulsar(QStringLiteral("="));
    else if (k == Qt::Key_Plus || k == Qt::Key_Minus || k == Qt::Key_Asterisk || k == Qt::Key_Slash)
        pulsar(e->text().isEmpty() ? QString(QChar(k)) : e->text());
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        pulsar(QString::number(k - Qt::Key_0));
    else if (k == Qt::Key_Period || k == Qt::Key_Comma)
        pulsar(QStringLiteral(","));
    else if (k == Qt::Key_Backspace)
        pulsar(QStringLiteral("Retroceso"));
    else if (k == Qt::Key_Delete)
        pulsar(QStringLiteral("C"));
    else if (k == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

namespace {
// A QPointer clears itself when the window is deleted, so no dangling pointer is left after
// closing.
QPointer<frmCalculadora>& abierta()
{
    static QPointer<frmCalculadora> p;
    return p;
}
} // namespace

frmCalculadora* crearCalculadora(QWidget* padre)
{
    // One window at a time: while it is open the same one is returned and padre is not used.
    // Showing it is left to the caller.
    if (!abierta())
        abierta() = new frmCalculadora(padre);
    return abierta();
}

// Null when no calculator is open; unlike crearCalculadora it never builds one.
frmCalculadora* calculadoraAbierta() { return abierta(); }

} // namespace lib
