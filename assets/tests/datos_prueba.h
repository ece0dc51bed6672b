#pragma once
// Fixture of the asset tests: a fresh database, two companies of one group
// as rows, an administrator, boxes recorded instead of shown and a clean
// session working in company J-1.

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

inline void abrirBaseDeActivos(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    for (const char* e : {"J-1", "S-1"}) {
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, 'J-1', 12)"),
                   {QLatin1String(e), QStringLiteral("EMPRESA ") + QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, Status) VALUES (?, 'J-1', '*', 0)"),
                   {QLatin1String(e)});
    }
    administradorEnSesion(c);
    lib::Sesion& s = lib::sesion();
    s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
    s.EtiquetaIDEmpresa = QStringLiteral("RIF");
}

inline void cerrarBaseDeActivos(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

} // namespace prueba
