#pragma once
// Fixture of the voucher tests: a fresh database (with its seeded voucher
// and document types), companies inserted as rows, boxes recorded instead
// of shown, and a clean session.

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

// A company row: a head company when matriz is its own code.
inline void empresa(lib::Conexion& c, const QString& codigo, const QString& matriz, const QString& nombre)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, ?, 12)"),
               {codigo, nombre, codigo == matriz ? 1 : 0, matriz});
}

inline void abrirBaseDeComprobantes(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
}

inline void cerrarBaseDeComprobantes(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

} // namespace prueba
