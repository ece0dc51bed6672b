#pragma once
// Stored form of user passwords: a slow, salted, self-describing one-way
// hash (Argon2id, in the standard "$argon2id$..." text form) of the
// trimmed, capitalised password.

#include <QString>

namespace lib {

// The text that is hashed: trimmed and in capitals.
QString formaClave(const QString& clave);
// Hash of the password for USUARIOS.Paswod.
QString hashClave(const QString& clave);
// Does the password match the stored hash? An empty or malformed stored
// value never matches.
bool verificarHashClave(const QString& almacenada, const QString& clave);

} // namespace lib
