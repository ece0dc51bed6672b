#pragma once
// The workstation's cheque printer: the setting "ImpresoraCheque" of the
// per-user settings (shell/ajustes.h), written by the cheque printer window
// and read by the payment-voucher print. It holds the printer's device name,
// trimmed; empty, missing or "PREDETERMINADA" (any case) mean the default
// printer.

#include <QString>

namespace lib {

namespace impresora_cheque {
inline const QString Clave = QStringLiteral("ImpresoraCheque");
inline const QString Predeterminada = QStringLiteral("PREDETERMINADA");
} // namespace impresora_cheque

// The stored value as it is ("" when none).
QString ImpresoraChequeGuardada();
// Stores the name, trimmed.
void GuardarImpresoraCheque(const QString& nombre);
// The stored value, or "PREDETERMINADA" when it is empty after trimming.
QString LeerImpresoraCheque();
// The printer name a cheque print asks the report runner for: none (the
// default printer) for a value that reads "PREDETERMINADA" in any case,
// else the value (the runner falls back to the default printer when no
// installed printer has that name).
QString ImpresoraParaCheque(const QString& leida);

} // namespace lib
