#pragma once
// Shared set-up of the shell tests: a fresh migrated database on the shared
// connection, a clean session, messages recorded, no pause after a refused
// password, and users of every kind.

#include <QHash>
#include <QStandardPaths>

#include "database/conexion.h"
#include "services/archivosdatos.h"
#include "services/claves.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "testkit/prueba.h"

namespace fixture {

inline void entornoPrueba()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    qputenv("XDG_CONFIG_HOME", (prueba::carpetaTemporal() + QStringLiteral("/config")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    lib::fijarCarpetaPrograma(prueba::carpetaTemporal() + QStringLiteral("/programa"));
    lib::VerificacionClave::fijarPausaFallo(0);
}

inline void agregarUsuario(lib::Conexion& c, const QString& codigo, const QString& clave, int status,
                           const QStringList& grupos = {}, bool conEmpresa = false)
{
    // Hashing is slow on purpose: each password is hashed once per run.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(clave))
        hashes.insert(clave, lib::hashClave(clave));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Paswod, Status) VALUES (?, ?, ?, ?)"),
               {codigo, QStringLiteral("Usuario ") + codigo, hashes.value(clave), status});
    for (const QString& g : grupos)
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {codigo, g});
    if (conEmpresa)
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES (?, 'J123', 'J123')"), {codigo});
}

// ADMIN (SISTEMAS), SUPER (SUPERGRUPO, no company), PEDRO (a company, no
// group), JUAN (inactive), LUIS (a group missing from GRUPOS, no company).
inline void baseConUsuarios()
{
    entornoPrueba();
    lib::reiniciarSesion();
    lib::Mensajes::modoPrueba();
    lib::Mensajes::limpiarRegistro();
    lib::Conexion& c = lib::Conexion::principal();
    prueba::abrirBaseNueva(c, true);
    agregarUsuario(c, QStringLiteral("ADMIN"), QStringLiteral("Clave1"), 1, {QStringLiteral("SISTEMAS")});
    agregarUsuario(c, QStringLiteral("SUPER"), QStringLiteral("super"), 1, {QStringLiteral("SUPERGRUPO")});
    agregarUsuario(c, QStringLiteral("PEDRO"), QStringLiteral("pedro"), 1, {}, true);
    agregarUsuario(c, QStringLiteral("JUAN"), QStringLiteral("juan"), 0, {QStringLiteral("SISTEMAS")});
    agregarUsuario(c, QStringLiteral("LUIS"), QStringLiteral("luis"), 1, {QStringLiteral("FANTASMA")});
}

inline int filasInicioSesion(const QString& usuario)
{
    return lib::Conexion::principal()
        .valor(QStringLiteral("SELECT COUNT(*) FROM INICIOSESION WHERE Usuario = ?"), {usuario})
        .toInt();
}

} // namespace fixture
