#pragma once
// The fixture of the back-office interface tests: an accounting database
// with the head company J-1 and its branch S-1, the accounts and third
// parties of the demonstration account map, the administrator ADMIN; and
// beside it a back-office database (the same engine) with the
// demonstration documents of December 2026, its settings on J-1's row.

#include <QFileInfo>

#include "database/conexion.h"
#include "interfaces/backoffice/baseoficina.h"
#include "services/cifrado.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline const QDate kMesOficina(2026, 12, 1);

inline void crearCuentaOficina(lib::Conexion& c, const QString& codigo, const QString& nombre)
{
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
               {codigo, nombre});
}

inline void crearTerceroOficina(lib::Conexion& c, const QString& codigo, const QString& nombre)
{
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
               {lib::normalizarCodigo(codigo), nombre});
}

// Returns the accounting database's connection values. `conDatos` false
// leaves the back-office tables empty.
inline lib::ParametrosConexion abrirBasesDeOficina(lib::Conexion& c, lib::Conexion& o, bool conDatos = true)
{
    abrirBaseNueva(c);
    const lib::ParametrosConexion contable = ultimosParametros();
    reiniciarPrueba();
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, 'J-1', 12)"),
                   {QLatin1String(e), QStringLiteral("EMPRESA ") + QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
    for (const auto& [codigo, nombre] : lib::cuentasDemoOficina(QStringLiteral("S-1")))
        crearCuentaOficina(c, codigo, nombre);
    for (const auto& [codigo, nombre] : lib::tercerosDemoOficina())
        crearTerceroOficina(c, codigo, nombre);
    administradorEnSesion(c);
    lib::Sesion& s = lib::sesion();
    s.MesProceso = 12;
    s.AnoProceso = 2026;

    abrirBaseNueva(o, false);
    const lib::ParametrosConexion oficina = ultimosParametros();
    lib::crearEsquemaOficina(o);
    if (conDatos)
        lib::cargarDemoOficina(o, QStringLiteral("S-1"), kMesOficina);
    // The back-office settings on the head company's row: the accounting
    // database's own server (or folder), the password enciphered.
    const QString catalogo = oficina.motor == lib::Motor::SQLite ? QFileInfo(oficina.baseDatos).fileName() : oficina.baseDatos;
    lib::InicializarTablaCifrado();
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET ServidorOzmar = '', BaseDatosOzmar = ?, UsuarioOzmar = ?, PasswordOzmar = ? "
                              "WHERE Codigo = 'J-1'"),
               {catalogo, oficina.usuario, oficina.clave.isEmpty() ? QString() : lib::Encriptar(oficina.clave)});
    return contable;
}

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& v = {})
{
    return c.valor(sql, v).toLongLong();
}

} // namespace prueba
