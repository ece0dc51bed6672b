#pragma once
// The workstation's connection settings, data/srvsql.txt beside the
// program: at most seven lines.
//   1 database: PostgreSQL database name, or the SQLite file (relative to
//     the data folder unless absolute)
//   2 server: PostgreSQL host, "host:port", a socket folder or
//     "folder:port"; unused on SQLite
//   3 authentication: "0" = the operating-system account (no login sent),
//     anything else = login and password of lines 4 and 5
//   4 login
//   5 password, enciphered
//   6 engine: "SQLITE" or "POSTGRESQL". Empty: SQLite when line 2 is
//     empty, else PostgreSQL. The older labels "SQL2000"/"SQL2005" name a
//     server, so they mean PostgreSQL.
//   7 not used

#include <QString>
#include <QStringList>
#include <functional>

#include "database/conexion.h"
#include "services/archivosdatos.h"

namespace lib {

constexpr int LineasArchivoServidor = 7;

// carpetaPrograma(), carpetaDatos(), leerLineas() and escribirLineas()
// come from services/archivosdatos.h.
QString rutaArchivoServidor();      // <program>/data/srvsql.txt

// The engine a settings file names (line 6 rule above).
Motor motorDeConfig(const QStringList& config);
// The engine label for line 6 and for the session ("SQLITE"/"POSTGRESQL").
QString etiquetaMotor(Motor m);

// Connection values from the settings lines; `clave` is the deciphered
// password of line 5.
ParametrosConexion parametrosDeConfig(const QStringList& config, const QString& clave,
                                      const QString& carpetaDatos);

// Deciphers the password line of the settings file (by default with the
// password cipher of services/cifrado.h; throws ErrorCifrado when the line
// is not in its stored form).
using Descifrador = std::function<QString(const QString&)>;
void fijarDescifrador(Descifrador d);
QString descifrarLineaClave(const QString& linea);
// Enciphers a password for line 5 (the twin of the above).
using Cifrador = std::function<QString(const QString&)>;
void fijarCifrador(Cifrador c);
QString cifrarLineaClave(const QString& clave);

// What the server settings window holds.
struct DatosServidor {
    Motor motor = Motor::SQLite;
    QString baseDatos;          // database name, or SQLite file
    QString servidor;           // PostgreSQL host[:port] or folder[:port]; capitals as typed
    int autenticacion = -1;     // 0 = system account, 1 = login, -1 = none chosen
    QString usuario;
    QString clave;              // plain, only while connecting
};

// The SQLite file a new installation starts with (inside the data folder).
inline const QString BaseDatosInicial = QStringLiteral("libranta.db");

// The refusal message for incomplete values, or empty when complete.
// `campo` receives 0 (server), 1 (database) or 2 (login).
QString validarDatosServidor(const DatosServidor& d, int* campo = nullptr);
// The six lines of data/srvsql.txt for these values (password enciphered).
QStringList lineasServidor(const DatosServidor& d);
// The connection values (password in the clear).
ParametrosConexion parametrosDeDatos(const DatosServidor& d, const QString& carpetaDatos);
// The values a settings file holds (password deciphered).
DatosServidor datosDeConfig(const QStringList& config);

} // namespace lib
