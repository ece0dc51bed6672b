#include "services/nroenletras.h"

namespace lib {

namespace {
const char* const unidades[21] = {"", "UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE", "DIEZ",
                                  "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISEIS", "DIECISIETE", "DIECIOCHO",
                                  "DIECINUEVE", "VEINTE"};
const char* const decenas[10] = {"", "", "VEINTI", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA",
                                 "OCHENTA", "NOVENTA"};
const char* const centenas[10] = {"", "CIENTO", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                  "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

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
    if (resto == 10) {
        diez = 1;
    } else if (resto <= 20) {
        unidad = resto;
    } else {
        diez = resto / 10;
        unidad = resto % 10;
    }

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
    if (completarUno && unidad == 1)
        texto += QLatin1Char('O');
    return texto;
}

QString clsNumerosToLetras::NroEnLetras(const Monto& monto, bool completarUno) const
{
    const bool negativo = monto.esNegativo();
    const Monto a = monto.abs();
    QString texto = entero(a.parteEntera(), completarUno);
    const int centimos = a.parteCentimos();
    if (centimos > 0)
        texto = sinBlancosFinales(texto) + QStringLiteral(" CON ")
            + QString::number(centimos).rightJustified(2, QLatin1Char('0')) + QStringLiteral("/100");
    if (negativo)
        texto = QLatin1Char('(') + texto + QLatin1Char(')');
    return texto;
}

QString clsNumerosToLetras::NroEnLetras(const Decimal& monto, bool completarUno) const
{
    const auto m = Monto::parse(monto.toString(2));
    return NroEnLetras(m.value_or(Monto()), completarUno);
}

QString NroEnLetras(const Monto& monto, bool completarUno)
{
    return clsNumerosToLetras().NroEnLetras(monto, completarUno);
}

} // namespace lib
