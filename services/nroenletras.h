#pragma once
// The amount of a cheque or payment voucher in Spanish words, upper case,
// the cents as a fraction of 100: "DOS MILLONES QUINIENTOS MIL CON 75/100".

#include <QString>

#include "database/monto.h"

namespace lib {

class clsNumerosToLetras {
public:
    // `completarUno` turns a final UN into UNO (VEINTIUNO, CIENTO UNO).
    // Without cents the text may end with a blank ("DOSCIENTOS ",
    // "UN MIL "), as the printed forms expect. A negative amount is put
    // between parentheses. The whole part is counted in 32-bit groups of
    // millions: an amount of 2^31 millions (2.147.483.648.000.000) or more,
    // either sign, throws ErrorMonto, an overflow; it is never written wrong.
    QString NroEnLetras(const Monto& monto, bool completarUno = false) const;
    // A rate-scaled or computed value: rounded half away from zero to the
    // cent first, so 5.995 reads SEIS. Same range.
    QString NroEnLetras(const Decimal& monto, bool completarUno = false) const;

private:
    static QString enLetras(Entero128 centimos, bool completarUno);
    static QString entero(std::int64_t n, bool completarUno);
};

// Short form.
QString NroEnLetras(const Monto& monto, bool completarUno = false);

} // namespace lib
