#pragma once
// Program start-up: one running copy, the splash, the settings file, the
// shared connection, the schema, the first administrator and the main
// window.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

namespace lib {

class Conexion;

// The program's entry procedure.
int Main(int argc, char** argv);

// Holds the lock of the user's running copy (a lock file named `clave` in
// the user's runtime folder); null when another copy already runs.
std::unique_ptr<QLockFile> tomarInstanciaUnica(const QString& clave);
QString rutaInstanciaUnica(const QString& clave);
// The lock's name for the installation whose data folder is
// `carpetaInstalacion`: one running copy per installation, so that a
// second installation (another folder, another database) runs beside it.
// The folder is taken by its real path, however it is spelled.
QString claveInstancia(const QString& nombrePrograma, const QString& carpetaInstalacion);

// Opens `c` from the settings lines and brings its schema up to date.
// A missing SQLite file is created (owner-only, in an owner-only folder)
// only with `crearBase`, when the person setting up asked for a new
// database; otherwise it is refused. Throws ErrorBD when it does not
// connect.
void conectarYMigrar(Conexion& c, const QStringList& config, const QString& carpetaDatos, bool crearBase = false);

// Reads the settings file `ruta` and opens the shared connection; when the
// file is missing, is damaged (the message names the file and the line)
// or does not connect (after "...Por Favor intente de nuevo...!"; a named
// SQLite file that does not exist is such a failure, never a reason to
// create one) runs `mostrarConfiguracion` (the settings window). Returns
// whether the connection is open afterwards. A file that cannot be read or
// has more than seven lines throws std::runtime_error.
bool Conectar(const QString& ruta, const QString& carpetaDatos, const std::function<void()>& mostrarConfiguracion);
bool Conectar(); // data/srvsql.txt and the settings window

// The first administrator: user "ADMIN", member of "SISTEMAS".
bool hayUsuarios(Conexion& c);
void crearAdministrador(Conexion& c, const QString& clave);

} // namespace lib
