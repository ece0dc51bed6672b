#pragma once
// Test support shared by every subsystem's tests.
//
//   class MiPrueba : public QObject { Q_OBJECT ... };
//   LIBRANTA_TEST(MiPrueba)      // runs once (with the SQLite run)
//   LIBRANTA_DB_TEST(MiPrueba)   // runs on SQLite and on PostgreSQL
//
// The test program runs with LIBRANTA_TEST_ENGINE=SQLITE or POSTGRESQL.
// For PostgreSQL the server comes from LIBRANTA_TEST_PGHOST, _PGPORT,
// _PGUSER (and optionally _PGPASSWORD), as ./test.sh sets them.

#include <QObject>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <functional>
#include <memory>

#include "database/conexion.h"

namespace prueba {

using Fabrica = std::function<QObject*()>;
int registrar(const char* nombre, Fabrica f, bool baseDatos);

// The engine of this run.
lib::Motor motor();
QString nombreMotor();

// Opens `c` on a new, empty database of the engine of this run (a fresh
// SQLite file, or a freshly created PostgreSQL database). With `migrar`,
// applies every migration. Throws lib::ErrorBD when it cannot.
void abrirBaseNueva(lib::Conexion& c, bool migrar = true);
// The connection values abrirBaseNueva used last (to open a second
// connection to the same database).
lib::ParametrosConexion ultimosParametros();
// The connection values of this run's engine for the database `baseDatos`
// (a SQLite file, or a database of the PostgreSQL server the run names): a
// child process opens the database its parent names with them.
lib::ParametrosConexion parametrosDe(const QString& baseDatos);
// A folder that lives for the whole test program.
QString carpetaTemporal();
// Inserts one row into `tabla`: the columns and values of `fila`, each
// column of `cambios` replacing or adding its value.
void insertarFila(lib::Conexion& c, const QString& tabla, QVariantMap fila, const QVariantMap& cambios = {});

// The text of a PDF file as `pdftotext -layout` reads it, pages separated
// by form feeds; empty when the tool could not read it, or is not
// installed. A test function that reads it first skips without the tool:
//
//   PRUEBA_REQUIERE_PDFTOTEXT();
//   const QString t = prueba::textoPdf(pdf);
//   QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
QString textoPdf(const QString& pdf);
bool hayPdftotext();

// A trigger named falla_prueba that makes the chosen write of `tabla` fail
// with "falla inyectada", on either engine: `evento` INSERT, UPDATE or
// DELETE, `cuando` a condition in terms of NEW (insert, update) or OLD
// (delete).
void fallarEscritura(lib::Conexion& c, const QString& tabla, const QString& evento, const QString& cuando);

// A full disk for the next write that needs room: SQLite's file held at
// its size (max_page_count of the connection); on PostgreSQL a trigger
// named lleno on `tabla` that raises the engine's own disk-full code on
// every insert.
void llenarDisco(lib::Conexion& c, const QString& tabla);

} // namespace prueba

// In a test function: the test is skipped (never passed) when pdftotext is
// not installed.
#define PRUEBA_REQUIERE_PDFTOTEXT()                                           \
    do {                                                                      \
        if (!prueba::hayPdftotext())                                          \
            QSKIP("pdftotext is not installed");                              \
    } while (false)

#define LIBRANTA_TEST(Clase)                                                  \
    static const int libranta_registro_##Clase =                              \
        prueba::registrar(#Clase, [] { return static_cast<QObject*>(new Clase); }, false);
#define LIBRANTA_DB_TEST(Clase)                                               \
    static const int libranta_registro_##Clase =                              \
        prueba::registrar(#Clase, [] { return static_cast<QObject*>(new Clase); }, true);
