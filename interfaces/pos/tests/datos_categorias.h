#pragma once
// The fixture of the category account tests: an accounting database with
// the head company J-1 and its branch S-1 (each with its intercompany
// account), a few sales accounts of nine characters beginning "4135" (two
// of consolidation), a parent account and a shorter one that no lookup
// offers, the returns accounts, and the administrator ADMIN.

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline void cuentaContable(lib::Conexion& c, const QString& codigo, const QString& nombre, int consolidacion = 0,
                           int esPadre = 0, int status = 1)
{
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Consolidacion, Status) "
                              "VALUES (?, ?, '0', 5, ?, ?, ?)"),
               {codigo, nombre, esPadre, consolidacion, status});
}

inline void abrirBaseCategorias(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, CuentaPorCobrar, Status) "
                              "VALUES ('J-1', 'EMPRESA J-1', 1, 'J-1', 12, '413599001', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, CuentaPorCobrar, Status) "
                              "VALUES ('S-1', 'EMPRESA S-1', 0, 'J-1', 12, '413599002', 1)"));
    cuentaContable(c, QStringLiteral("4135"), QStringLiteral("VENTAS"), 0, 1);
    cuentaContable(c, QStringLiteral("413503"), QStringLiteral("VENTAS CORTA"));
    cuentaContable(c, QStringLiteral("413501001"), QStringLiteral("Ventas perfumes"));
    cuentaContable(c, QStringLiteral("413502001"), QStringLiteral("VENTAS HOGAR"));
    cuentaContable(c, QStringLiteral("413599001"), QStringLiteral("VENTAS A J-1"), 1);
    cuentaContable(c, QStringLiteral("413599002"), QStringLiteral("VENTAS A S-1"), 1);
    cuentaContable(c, QStringLiteral("413599003"), QStringLiteral("VENTAS CONSOLIDADAS"), 1);
    cuentaContable(c, QStringLiteral("417501001"), QStringLiteral("DEVOLUCIONES PERFUMES"));
    administradorEnSesion(c);
    lib::Sesion& s = lib::sesion();
    s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
    s.CuentaPorCobrarEmpresa = QStringLiteral("413599001");
    s.MesProceso = 12;
    s.AnoProceso = 2026;
}

// The session of the branch S-1.
inline void comoSucursal()
{
    lib::Sesion& s = lib::sesion();
    s.EmpresaActual = QStringLiteral("S-1");
    s.CodigoEmpresaEncabezado = QStringLiteral("S-1");
    s.NombreEmpresaActual = QStringLiteral("EMPRESA S-1");
    s.CuentaPorCobrarEmpresa = QStringLiteral("413599002");
}

} // namespace prueba
