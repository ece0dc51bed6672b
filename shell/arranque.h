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

// Holds the per-computer lock of a running copy; null when another copy
// already runs.
std::unique_ptr<QLockFile> tomarInstanciaUnica(const QString& nombrePrograma);

// Opens `c` from the settings lines and brings its schema up to date.
// Throws ErrorBD when it does not connect.
void conectarYMigrar(Conexion& c, const QStringList& config, const QString& carpetaDatos);

// Reads the settings file `ruta` and opens the shared connection; when the
// file is missing or does not connect (after "...Por Favor intente de
// nuevo...!") runs `mostrarConfiguracion` (the settings window). Returns
// whether the connection is open afterwards. A file that cannot be read or
// has more than seven lines throws std::runtime_error.
bool Conectar(const QString& ruta, const QString& carpetaDatos, const std::function<void()>& mostrarConfiguracion);
bool Conectar(); // data/srvsql.txt and the settings window

// The first administrator: user "ADMIN", member of "SISTEMAS".
bool hayUsuarios(Conexion& c);
void crearAdministrador(Conexion& c, const QString& clave);

} // namespace lib
