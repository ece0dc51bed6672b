/*
 * Writes the user and group-membership rows through two column lists, each built once and shared
 * by all callers. Deletes go straight to SQL, with the codes bound as values.
 */
#include "shell/usuariosbd.h"

#include "database/conexion.h"

namespace lib {

const ListaColumnas<UsuarioBD>& columnasUsuario()
{
    using L = ListaColumnas<UsuarioBD>;
    using D = UsuarioBD;
    // A static local: built at the first call, then the same list is returned by reference for the
    // rest of the run.
    static const L l(QStringLiteral("USUARIOS"), {
        L::clave("CodUsuario", &D::CodUsuario),
        L::campo("NombreUsuario", &D::NombreUsuario),
        L::soloEscribir("Paswod", &D::Paswod),
        L::campo("Status", &D::Status),
    });
    return l;
}

int fijarClaveUsuario(Conexion& c, const QString& usuario, const QString& hash)
{
    UsuarioBD d;
    d.CodUsuario = usuario;
    d.Paswod = hash;
    // Only Paswod is named, so the default Status 0 and empty name in d never reach the stored
    // row.
    return columnasUsuario().actualizarCampos(c, d, {QStringLiteral("Paswod")});
}

int borrarUsuario(Conexion& c, const QString& usuario)
{
    return c.ejecutar(QStringLiteral("DELETE FROM USUARIOS WHERE CodUsuario = ?"), {usuario});
}

const ListaColumnas<MiembroGrupo>& columnasMiembroGrupo()
{
    using L = ListaColumnas<MiembroGrupo>;
    static const L l(QStringLiteral("USUARIOGRUPO"), {
        L::clave("CodUsuario", &MiembroGrupo::CodUsuario),
        L::clave("CodGrupo", &MiembroGrupo::CodGrupo),
    });
    return l;
}

void fijarGruposUsuario(Conexion& c, const QString& usuario, const QStringList& grupos)
{
    // Old memberships go first, then one insert per entry. An empty list therefore leaves the user
    // in no group, and the caller's transaction keeps the two steps together.
    borrarGruposUsuario(c, usuario);
    for (const QString& g : grupos)
        columnasMiembroGrupo().insertar(c, {usuario, g});
}

int borrarGruposUsuario(Conexion& c, const QString& usuario)
{
    return c.ejecutar(QStringLiteral("DELETE FROM USUARIOGRUPO WHERE CodUsuario = ?"), {usuario});
}

int borrarMiembrosGrupo(Conexion& c, const QString& grupo)
{
    return c.ejecutar(QStringLiteral("DELETE FROM USUARIOGRUPO WHERE CodGrupo = ?"), {grupo});
}

} // namespace lib
