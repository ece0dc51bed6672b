#pragma once
// Program start-up: one running copy, the settings file, the shared
// connection, the schema and the first administrator.

#include <QString>
#include <QStringList>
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

// The first administrator: user "ADMIN", member of "SISTEMAS".
bool hayUsuarios(Conexion& c);
void crearAdministrador(Conexion& c, const QString& clave);

} // namespace lib
