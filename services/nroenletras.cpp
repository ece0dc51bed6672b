/*
 * Turns an amount into Spanish words. The public overloads bring a Monto or Decimal to whole cents
 * and hand them to enLetras, which takes off the sign, checks the range and splits units from
 * cents. entero then spells the units and calls itself for the millions and the thousands. Blanks
 * matter on the way: a group leaves one for the next, and the callers trim where two would meet.
 */
#include "services/nroenletras.h"

namespace lib {

namespace {
// Indexed by the number itself, up to 20. Index 0 is empty, so a round hundred or thousand adds no
// word.
const char* const unidades[21] = {"", "UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE", "DIEZ",
                                  "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISEIS", "DIECISIETE", "DIECIOCHO",
                                  "DIECINUEVE", "VEINTE"};
const char* const decenas[10] = {"", "", "VEINTI", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA",
                                 "OCHENTA", "NOVENTA"};
const char* const centenas[10] = {"", "CIENTO", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                  "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// The whole part is counted in 32-bit groups of millions.
constexpr Entero128 kTopeEnLetras = Entero128(std::int64_t(1) << 31) * 1000000;

QString L(const char* s) { return QString::fromLatin1(s); }

QString sinBlancosFinales(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}
} // namespace

QString clsNumerosToLetras::entero(std::int64_t n, bool completarUno)
{
    QString texto;
    if (n == 0)
        texto = QStringLiteral("CERO");
    const std::int64_t millones = n / 1000000;
    n %= 1000000;
    const std::int64_t miles = n / 1000;
    n %= 1000;
    const int cientos = int(n / 100);
    const int resto = int(n % 100);
    int diez = 0, unidad = 0;
    // Up to 20 the number has a word of its own, so it goes whole into unidad; only 10 takes the
    // other branch below. From 21 on the digits part: 21 gives diez 2 and unidad 1, VEINTI plus
    // UN.
    if (resto == 10) {
        diez = 1;
    } else if (resto <= 20) {
        unidad = resto;
    } else {
        diez = resto / 10;
        unidad = resto % 10;
    }

    // The count of millions is spelled by the same method, always with UN: 2500000 gives DOS
    // MILLONES here, then miles is 500 and adds QUINIENTOS MIL.
    if (millones > 0)
        texto = entero(millones, false).trimmed() + QStringLiteral(" MILLON")
            + (millones >= 2 ? QStringLiteral("ES ") : QStringLiteral(" "));
    if (miles > 0) {
        texto += entero(miles, false);
        texto = texto.trimmed() + QStringLiteral(" MIL ");
    }
    if (cientos > 0) {
        if (cientos == 1 && resto == 0)
            texto += QStringLiteral("CIEN");
        else
            texto += L(centenas[cientos]) + QLatin1Char(' ');
    }
    if (diez == 0) {
        texto += L(unidades[unidad]);
    } else {
        texto += diez == 1 ? QStringLiteral("DIEZ") : L(decenas[diez]);
        if (diez >= 3 && unidad != 0)
            texto += QStringLiteral(" Y ");
        if (unidad != 0)
            texto += L(unidades[unidad]);
    }
    // unidad is 11 for ONCE, so only a real final UN gets the O.
    if (completarUno && unidad == 1)
        texto += QLatin1Char('O');
    return texto;
}

QString clsNumerosToLetras::enLetras(Entero128 centimos, bool completarUno)
{
    const bool negativo = centimos < 0;
    const Entero128 a = negativo ? -centimos : centimos;
    // Checked before the cast below, so the units fit 64 bits.
    if (a / 100 >= kTopeEnLetras)
        throw ErrorMonto(QStringLiteral("Desbordamiento: el monto es demasiado grande para escribirlo en letras."));
    QString texto = entero(static_cast<std::int64_t>(a / 100), completarUno);
    const int fraccion = int(a % 100);
    // Two digits are kept: 5 cents read 05/100. Trimming first avoids a double blank after
    // DOSCIENTOS.
    if (fraccion > 0)
        texto = sinBlancosFinales(texto) + QStringLiteral(" CON ")
            + QString::number(fraccion).rightJustified(2, QLatin1Char('0')) + QStringLiteral("/100");
    if (negativo)
        texto = QLatin1Char('(') + texto + QLatin1Char(')');
    return texto;
}

QString clsNumerosToLetras::NroEnLetras(const Monto& monto, bool completarUno) const
{
    return enLetras(monto.centimos(), completarUno);
}

QString clsNumerosToLetras::NroEnLetras(const Decimal& monto, bool completarUno) const
{
    // To cents on 128 bits: a rate-sized value can be far beyond any Monto.
    Entero128 centimos = monto.mantisa();
    // Scale 1 multiplies once: 7.5 has mantissa 75 and becomes 750 cents. Scale 4 divides by 100:
    // 12.3456 has mantissa 123456 and rounds to 1235.
    if (monto.escala() < 2) {
        for (int i = monto.escala(); i < 2; ++i)
            centimos *= 10;
    } else {
        Entero128 divisor = 1;
        for (int i = 2; i < monto.escala(); ++i)
            divisor *= 10;
        centimos = dividirRedondeando(centimos, divisor);
    }
    return enLetras(centimos, completarUno);
}

QString NroEnLetras(const Monto& monto, bool completarUno)
{
    return clsNumerosToLetras().NroEnLetras(monto, completarUno);
}

} // namespace lib
