#pragma once
// Fixture of the security tests: a fresh migrated database on the shared
// connection, boxes recorded instead of shown, a clean session, and small
// helpers to insert rows, to read a table as text and to make a statement
// fail in the middle of a write.

#include <QDir>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include "database/conexion.h"
#include "services/claves.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "testkit/reinicio.h"
#include "testkit/prueba.h"
#include "testkit/ventanas.h"

namespace prueba {

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

inline void abrirBaseSeguridad(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    lib::VerificacionClave::fijarPausaFallo(0);
    lib::Sesion& s = lib::sesion();
    s.NombreDelSistema = QStringLiteral("Libranta");
    s.DescripcionSistema = QStringLiteral("Libranta - Sistema de Contabilidad");
}

inline void cerrarBaseSeguridad(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

// A user with a password (hashed once per run for each text) and groups.
inline void usuario(lib::Conexion& c, const QString& codigo, const QStringList& grupos, int status = 1,
                    const QString& clave = QStringLiteral("clave"))
{
    static QHash<QString, QString> hashes;
    if (!hashes.contains(clave))
        hashes.insert(clave, lib::hashClave(clave));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Paswod, Status) VALUES (?, ?, ?, ?)"),
               {codigo, QStringLiteral("Usuario ") + codigo, hashes.value(clave), status});
    for (const QString& g : grupos)
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {codigo, g});
}

inline void grupo(lib::Conexion& c, const QString& codigo, const QString& nombre = QString())
{
    c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES (?, ?)"),
               {codigo, nombre.isEmpty() ? codigo : nombre});
}

inline void empresa(lib::Conexion& c, const QString& codigo, const QString& matriz, const QString& nombre)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, ?, 12)"),
               {codigo, nombre, codigo == matriz ? 1 : 0, matriz});
}

inline void nodo(lib::Conexion& c, int nivel, int num, const QString& padre, const QString& clave, int orden,
                 const QString& esPadre = QStringLiteral("N"), const QString& forma = QString())
{
    c.ejecutar(QStringLiteral("INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) "
                              "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"),
               {nivel, num, padre, clave, clave.toUpper(), forma, orden, esPadre});
}

// Every row of a table as text, sorted: two reads compare equal when the
// table did not change.
inline QStringList filas(lib::Conexion& c, const QString& tabla)
{
    const lib::Recordset r = c.consultar(QStringLiteral("SELECT * FROM ") + tabla);
    QStringList l;
    for (int f = 0; f < r.cantidad(); ++f) {
        QStringList v;
        for (int k = 0; k < r.columnas(); ++k)
            v << r.valor(f, k).toString();
        l << v.join(QLatin1Char('|'));
    }
    l.sort();
    return l;
}

// The security tables as they stand.
inline QStringList instantanea(lib::Conexion& c)
{
    QStringList l;
    for (const char* t : {"SEG", "OPCIONESMENU", "GrupoSEG", "OPCIONESGRUPO", "GRUPOS", "USUARIOS", "USUARIOGRUPO",
                          "USUARIOEMPRESA", "Sistemas"}) {
        l << QStringLiteral("== ") + QLatin1String(t);
        l << filas(c, QLatin1String(t));
    }
    return l;
}

// Makes every `evento` ("INSERT", "UPDATE", "DELETE") on `tabla` fail, or
// only the rows meeting `condicion` (on NEW. or OLD. columns).
inline void fallarEn(lib::Conexion& c, const QString& tabla, const QString& evento, const QString& condicion = QString())
{
    static int n = 0;
    const QString nombre = QStringLiteral("T_FALLA_%1").arg(++n);
    if (motor() == lib::Motor::SQLite) {
        c.ejecutar(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END")
                       .arg(nombre, evento, tabla,
                            condicion.isEmpty() ? QString() : QStringLiteral("FOR EACH ROW WHEN ") + condicion));
        return;
    }
    c.ejecutar(QStringLiteral("CREATE OR REPLACE FUNCTION prueba_falla() RETURNS trigger AS $$ BEGIN "
                              "RAISE EXCEPTION 'falla de prueba'; END $$ LANGUAGE plpgsql"));
    c.ejecutar(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE PROCEDURE prueba_falla()")
                   .arg(nombre, evento, tabla, condicion.isEmpty() ? QString() : QStringLiteral("WHEN (") + condicion + QLatin1Char(')')));
}

} // namespace prueba
