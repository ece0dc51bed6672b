#pragma once
// Rules of the platform the system's stored texts and number forms were
// born on, kept in one place: the 8-bit code page of stored passwords and
// the locale's decimal separator used to read typed amounts.

#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>

#include "database/monto.h"

namespace lib::compat {

// Code (0..255) of a character in the Western 8-bit code page (Latin-1
// with the printable extras at 0x80..0x9F); -1 when the page lacks it.
int codigoAnsi(QChar c);
// The character of a code 0..255 of that page; a null QChar for the five
// unassigned codes and for anything outside 0..255.
QChar caracterAnsi(int codigo);

// The decimal separator of the user's locale (QLocale default, which is the
// system locale unless the program sets another).
QChar separadorDecimal();
// The grouping separator of that locale.
QChar separadorMiles();

// Reads an amount typed in the user's locale: its decimal separator, its
// grouping separator when correctly placed, a leading sign; more than two
// decimals round half away from zero to the cent. nullopt when the text
// is not a number.
std::optional<Monto> leerMontoLocal(const QString& texto);
// The "##############0.00" form with the locale's decimal separator.
QString formatoMontoLocal(const Monto& m);

} // namespace lib::compat

namespace lib::compat {

// A value read as a 32-bit integer the way the old platform converted
// numbers: a fraction rounds to the nearest integer, exact halves to the
// even one (2.5 -> 2, 3.5 -> 4). nullopt for a non-number or a value
// outside the 32-bit range.
std::optional<int> aEntero32(const QVariant& v);

} // namespace lib::compat
