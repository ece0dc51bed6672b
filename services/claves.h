#pragma once
// Stored form of user passwords: a slow, salted, self-describing one-way
// hash (Argon2id, in the standard "$argon2id$..." text form) of the
// trimmed password, exactly as typed: "Valencia2026" and "VALENCIA2026"
// are two passwords. Login names stay blind to case (they are codes).
//
// Hashes stored before passwords kept their case were made of the
// capitalised password. The migration that brought the exact form marked
// them (kMarcaClaveMayusculas in front); such a value still verifies
// against the capitalised text, and the sign-in it accepts first has the
// user set a new password, stored in the exact form (esClaveMayusculas).

#include <QString>

namespace lib {

// The mark in front of a hash of the capitalised password.
inline const QString kMarcaClaveMayusculas = QStringLiteral("MAYUSCULAS:");

// The text that is hashed: the password trimmed, its case kept.
QString formaClave(const QString& clave);
// Hash of the password for USUARIOS.Paswod (the exact form).
QString hashClave(const QString& clave);
// Does the password match the stored hash? An empty or malformed stored
// value never matches.
bool verificarHashClave(const QString& almacenada, const QString& clave);
// Is the stored value a marked hash of the capitalised password?
bool esClaveMayusculas(const QString& almacenada);

} // namespace lib
