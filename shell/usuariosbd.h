#pragma once
// The owner of USUARIOS (the users and their password hashes) and of
// USUARIOGRUPO (the groups each user belongs to): their column lists and
// every write of their rows. The user and group windows (security/), the
// password change and the first administrator of a new database (shell/)
// write them through here.
//
// It lives in the shell because its lowest writers, the password change at
// login and the start-up's first administrator, do; the security windows
// sit above.
//
//   columnasUsuario().insertar(c, {codigo, nombre, hashClave(clave), 1});
//   fijarClaveUsuario(c, codigo, hashClave(nueva));
//   fijarGruposUsuario(c, codigo, {QStringLiteral("SISTEMAS")});
//
// The password column is written, never read back through the list (its
// check reads the hash itself). Every function runs inside the caller's
// transaction and throws the engine's ErrorBD; codes are bound as the
// caller gives them (normalised).

#include <QString>
#include <QStringList>
#include <optional>

#include "database/columnas.h"

namespace lib {

class Conexion;

// One USUARIOS row. Status 1 = active.
struct UsuarioBD {
    QString CodUsuario;
    QString NombreUsuario;
    std::optional<QString> Paswod;   // the hash; empty: left as stored
    int Status = 0;
};
// Keyed by CodUsuario.
const ListaColumnas<UsuarioBD>& columnasUsuario();

// The user's new password hash. Returns the rows changed (0: no such user).
int fijarClaveUsuario(Conexion& c, const QString& usuario, const QString& hash);
// Deletes the user's row. Returns the rows deleted.
int borrarUsuario(Conexion& c, const QString& usuario);

// One USUARIOGRUPO row.
struct MiembroGrupo {
    QString CodUsuario;
    QString CodGrupo;
};
const ListaColumnas<MiembroGrupo>& columnasMiembroGrupo();

// The user belongs to exactly these groups (the others he held are let go).
void fijarGruposUsuario(Conexion& c, const QString& usuario, const QStringList& grupos);
// The user leaves every group; every member leaves the group.
int borrarGruposUsuario(Conexion& c, const QString& usuario);
int borrarMiembrosGrupo(Conexion& c, const QString& grupo);

} // namespace lib
