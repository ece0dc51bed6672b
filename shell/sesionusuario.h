#pragma once
// The session row of a user in a company (SESIONUSUARIO). The company
// choice registers it; closing the program, changing the server or a new
// sign-in removes it.

#include <QString>

namespace lib {

class Conexion;

// Removes the row of `usuario` in the company; nothing happens when there
// is none or no company is chosen.
void BorrarSesion(Conexion& c, const QString& empresa, const QString& matriz, const QString& usuario);
// The same on the shared connection, ignoring any failure.
void BorrarSesion(const QString& empresa, const QString& matriz, const QString& usuario);

} // namespace lib
