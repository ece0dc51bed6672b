#pragma once
// The key rules of the journal-entry window and its dialogs, as plain
// functions: the shortcut map, the decimal separator of numeric fields,
// the characters each kind of field takes, and what the user is told when
// an operation started from the toolbar fails.

#include <QString>
#include <qnamespace.h>
#include <exception>
#include <functional>

#include "services/mensajes.h"

namespace lib::teclas {

// The action of a key in the window, tested in this order: Esc (any
// modifier) "Salir"; Alt alone with N, M, E, B, C, G, A the toolbar
// operation; F3 "BuscarV" and F4 "IrAFila" without modifiers and only with
// lines; F12 (any modifier) "Calculadora". A toolbar key acts only while
// `activo(clave)` (its button is shown and enabled). Empty: nothing.
QString atajo(int tecla, Qt::KeyboardModifiers modificadores, const std::function<bool(const QString&)>& activo,
              bool hayLineas);

// A "." or "," typed into a field whose tag marks it numeric ("N...")
// becomes the workstation's decimal separator; any other key stays.
QString convertirSeparador(const QString& tecla, const QString& etiqueta, QChar separador);

// The character `tecla` (the key's text; empty for keys that type
// nothing) is kept by a field that takes only digits (day, account,
// voucher type).
bool aceptaDigito(const QString& tecla);
// ... by a code field: everything but the none marker "*".
bool aceptaCodigo(const QString& tecla);
// ... by an amount field holding `texto`: digits, Backspace and one
// decimal separator; when the separator is neither "," nor "." every key.
bool aceptaMonto(const QString& tecla, const QString& texto, QChar separador);

// What an operation that failed tells the user: a duplicate key
// "Registro duplicado.!", any other database error its own text (both
// with the exclamation icon, title "Información"); anything else its text
// with no icon and the program's title.
Mensaje mensajeError(const std::exception& e);

} // namespace lib::teclas
