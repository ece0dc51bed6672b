#pragma once
// Small data set of the third-party tests: a master account, three detail
// accounts and a second regime.

#include "accounts/terceros.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/reinicio.h"
#include "testkit/prueba.h"

namespace prueba {

inline void sembrarCuentas(lib::Conexion& c)
{
    const struct {
        const char* codigo;
        int nivel;
        int padre;
    } cuentas[] = {{"2", 1, 1}, {"2101001", 5, 0}, {"2101002", 5, 0}, {"2102001", 5, 0}};
    for (const auto& k : cuentas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES (?, ?, '0', ?, ?)"),
                   {QLatin1String(k.codigo), QStringLiteral("CUENTA ") + QLatin1String(k.codigo), k.nivel, k.padre});
    c.ejecutar(QStringLiteral("INSERT INTO REGIMEN (Codigo, Nombre) VALUES ('2', 'ESPECIAL')"));
}

// A fresh database with that data set, messages recorded, a clean session.
inline void abrirBaseDeTerceros(lib::Conexion& c)
{
    abrirBaseNueva(c);
    sembrarCuentas(c);
    reiniciarPrueba();
}

inline lib::DatosTercero tercero(const QString& codigo, const QString& nombre = QStringLiteral("COMERCIAL UNO"))
{
    lib::DatosTercero d;
    d.Codigo = codigo;
    d.Nombre = nombre;
    d.Direccion = QStringLiteral("AV. URDANETA");
    d.TipoPersona = lib::tercero::Juridico;
    d.TipoRegimen = QStringLiteral("1");
    return d;
}

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

} // namespace prueba
