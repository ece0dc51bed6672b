#pragma once
// Per-user settings of this computer: application "ServidorSQL",
// section "Quorvel" (remembered login, menu font, cheque printer).

#include <QFont>
#include <QString>
#include <QVariant>

namespace lib {

QVariant leerAjuste(const QString& clave, const QVariant& porDefecto = {});
void guardarAjuste(const QString& clave, const QVariant& valor);

// The remembered login ("Login").
QString loginRecordado();
void recordarLogin(const QString& login);

// The menu font ("TamañoFuente", "NombreFuente", "BoldFuente",
// "ItalicFuente"); sizes above 20 become 20.
QFont fuenteMenu();
void guardarFuenteMenu(const QFont& f);
constexpr int TamanoMaximoFuente = 20;

} // namespace lib
