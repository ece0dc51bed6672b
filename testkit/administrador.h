#pragma once
// The start most database tests share: boxes recorded instead of shown,
// a clean session, and an administrator working in company J-1.
//
//   prueba::abrirBaseNueva(c);
//   prueba::reiniciarPrueba();
//   ... the fixture's companies ...
//   prueba::administradorEnSesion(c);          // ADMIN of SISTEMAS, in J-1
//
// Header only: the test programs that include it link the services.

#include "database/conexion.h"
#include "services/sesion.h"
#include "testkit/reinicio.h"

namespace prueba {

// The administrators' group.
inline const QString kGrupoAdministradores = QStringLiteral("SISTEMAS");

// The user `codigo` (status 1, named as its code) in `grupo`, the group
// created when the migrations did not ("SISTEMAS" makes an administrator).
inline void usuario(lib::Conexion& c, const QString& codigo, const QString& grupo = kGrupoAdministradores)
{
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES (?, ?, 1)"), {codigo, codigo});
    if (c.valor(QStringLiteral("SELECT COUNT(*) FROM GRUPOS WHERE CodGrupo = ?"), {grupo}).toLongLong() == 0)
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES (?, ?)"), {grupo, grupo});
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {codigo, grupo});
}

// The session of `usuario` working in company `empresa` of its own group,
// named "EMPRESA <code>".
inline void sesionEnEmpresa(const QString& usuario = QStringLiteral("ADMIN"), const QString& empresa = QStringLiteral("J-1"))
{
    lib::Sesion& s = lib::sesion();
    s.UsuarioActual = usuario;
    s.EmpresaActual = empresa;
    s.MatrizActual = empresa;
    s.NombreEmpresaActual = QStringLiteral("EMPRESA ") + empresa;
}

// The administrator `usuario` of SISTEMAS, working in J-1.
inline void administradorEnSesion(lib::Conexion& c, const QString& usuario = QStringLiteral("ADMIN"))
{
    prueba::usuario(c, usuario);
    sesionEnEmpresa(usuario);
}

} // namespace prueba
