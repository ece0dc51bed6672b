#pragma once
// The fixture of the payroll interface tests: an accounting database with
// the head company J-1 and its branch S-1, the accounts and the fixed third
// party the payroll posts to, the administrator ADMIN; and beside it a
// payroll database (the same engine) with the demonstration data of the
// first fortnight of December 2026, its settings on J-1's row.

#include <QFileInfo>

#include "database/conexion.h"
#include "interfaces/payroll/basenomina.h"
#include "services/cifrado.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline const QDate kDesde(2026, 12, 1), kHasta(2026, 12, 15);

// Returns the accounting database's connection values.
inline lib::ParametrosConexion abrirBasesDeNomina(lib::Conexion& c, lib::Conexion& n, bool conDatos = true)
{
    abrirBaseNueva(c);
    const lib::ParametrosConexion contable = ultimosParametros();
    reiniciarPrueba();
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, 'J-1', 12)"),
                   {QLatin1String(e), QStringLiteral("EMPRESA ") + QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
    for (const auto& [codigo, nombre] : lib::cuentasDemoNomina())
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                   {codigo, nombre});
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) "
                              "VALUES ('0000486', 'NOMINA', '', 0, '1')"));
    administradorEnSesion(c);

    abrirBaseNueva(n, false);
    const lib::ParametrosConexion nomina = ultimosParametros();
    lib::crearEsquemaNomina(n);
    if (conDatos)
        lib::cargarDemoNomina(n, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("S-1"), kDesde);
    // The payroll settings on the head company's row: the accounting
    // database's own server (or folder), the password enciphered.
    const QString catalogo = nomina.motor == lib::Motor::SQLite ? QFileInfo(nomina.baseDatos).fileName() : nomina.baseDatos;
    lib::InicializarTablaCifrado();
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET ServidorNomina = '', BaseDatosNomina = ?, UsuarioNomina = ?, PasswordNomina = ? "
                              "WHERE Codigo = 'J-1'"),
               {catalogo, nomina.usuario, nomina.clave.isEmpty() ? QString() : lib::Encriptar(nomina.clave)});
    return contable;
}

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& v = {})
{
    return c.valor(sql, v).toLongLong();
}

} // namespace prueba
