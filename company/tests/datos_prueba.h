#pragma once
// Small data set shared by the company tests: three voucher types and a
// chart with a consolidation account, two detail accounts and a parent.

#include "company/empresas.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/reinicio.h"
#include "testkit/prueba.h"

namespace prueba {

inline void sembrarCatalogos(lib::Conexion& c)
{
    // Only these three voucher types (a fresh database seeds the fixed ones).
    c.ejecutar(QStringLiteral("DELETE FROM COMPROBANTE"));
    for (const char* t : {"001", "002", "099"})
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES (?, ?)"),
                   {QLatin1String(t), QStringLiteral("TIPO ") + QLatin1String(t)});
    const struct {
        const char* codigo;
        int nivel;
        int padre;
        int consolidacion;
    } cuentas[] = {{"1", 1, 1, 0}, {"1101001", 5, 0, 1}, {"3101001", 5, 0, 0}, {"3101002", 5, 0, 0}};
    for (const auto& k : cuentas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Consolidacion) "
                                  "VALUES (?, ?, '0', ?, ?, ?)"),
                   {QLatin1String(k.codigo), QStringLiteral("CUENTA ") + QLatin1String(k.codigo), k.nivel, k.padre,
                    k.consolidacion});
}

// Every company test starts on a fresh database holding that data set, with
// message boxes recorded instead of shown and a clean session.
inline void abrirBaseDeEmpresas(lib::Conexion& c)
{
    abrirBaseNueva(c);
    sembrarCatalogos(c);
    reiniciarPrueba();
}

inline void cerrarBaseDeEmpresas(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

inline lib::DatosEmpresa matriz(const QString& codigo, const QString& nombre = QStringLiteral("MATRIZ"), int mes = 12)
{
    lib::DatosEmpresa d;
    d.Codigo = codigo;
    d.Nombre = nombre;
    d.Tipo = 1;
    d.Direccion = QStringLiteral("CARACAS");
    d.Ciudad = QStringLiteral("Caracas");
    d.Mes = mes;
    return d;
}

inline lib::DatosEmpresa sucursal(const QString& codigo, const QString& matriz)
{
    lib::DatosEmpresa d;
    d.Codigo = codigo;
    d.Nombre = QStringLiteral("SUCURSAL ") + codigo;
    d.Tipo = 0;
    d.CodigoMatriz = matriz;
    d.Direccion = QStringLiteral("VALENCIA");
    d.Ciudad = QStringLiteral("Valencia");
    d.CuentaPorCobrar = QStringLiteral("1101001");
    return d;
}

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

} // namespace prueba
