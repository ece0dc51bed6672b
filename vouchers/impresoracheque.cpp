/*
 * Reads and writes the cheque printer's name as a setting and turns it into the name a print asks
 * for.
 */
#include "vouchers/impresoracheque.h"

#include "shell/ajustes.h"

namespace lib {

QString ImpresoraChequeGuardada() { return leerAjuste(impresora_cheque::Clave, QString()).toString(); }

void GuardarImpresoraCheque(const QString& nombre) { guardarAjuste(impresora_cheque::Clave, nombre.trimmed()); }

QString LeerImpresoraCheque()
{
    const QString v = ImpresoraChequeGuardada();
    // Only the blank test trims; a stored name comes back as it is.
    return v.trimmed().isEmpty() ? impresora_cheque::Predeterminada : v;
}

QString ImpresoraParaCheque(const QString& leida)
{
    return leida.toUpper() == impresora_cheque::Predeterminada ? QString() : leida;
}

} // namespace lib
