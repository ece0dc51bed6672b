#pragma once
// Versioned schema. Every file database/migrations/V<number>__<name>.sql is
// a migration, compiled into the program. On connecting, every migration
// not yet recorded in VERSIONESQUEMA is applied in ascending number order,
// each once and in its own transaction. Migrations only add: they never drop
// data.
//
// A migration is SQL text in the subset both engines accept; statements end
// with ";" at the end of a line; "--" comments are allowed. Engine-specific
// pieces are written as tokens that the dialect replaces: {BLOB} (binary
// column), {TINYINT} (1-byte integer), {AUTOID} (integer key the engine
// fills), {NOW} (server local date-time), {TODAY} (server local date).
// NUMERIC(p,s) columns are written as such: on SQLite the dialect makes
// them NUMERIC_TEXT(p,s) COLLATE NUMERICO, exact decimal text.
//
// Number ranges by subsystem: 1-99 data layer and shell, then the
// subsystem number times 100 (company 300-399, accounts 400-499, ...).

#include <QString>
#include <QVector>

namespace lib {

class Conexion;

struct Migracion {
    int version = 0;
    QString nombre;
    QString sql;
};

// Every migration compiled into the program, in ascending order.
QVector<Migracion> migracionesDisponibles();
// The versions already applied to the connected database.
QVector<int> versionesAplicadas(Conexion& c);
// Applies what is missing; returns how many were applied. Workstations
// starting together may run this at once on one database: each migration
// is applied under a database-wide lock, after reading the applied versions
// again under it, so each is applied once and the others skip it.
int aplicarMigraciones(Conexion& c);
int aplicarMigraciones(Conexion& c, const QVector<Migracion>& migraciones);

} // namespace lib
