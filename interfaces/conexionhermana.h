#pragma once
// The connection to the database of a sibling system (the payroll, the
// retail back office, the stores). Its settings live on the head company's
// EMPRESA row (the first row of Tipo 1); the stored password is deciphered
// by the program's cipher straight into the driver's connection values and
// is never kept, shown or logged.
//
//   const AjustesHermana a = leerAjustesHermana(Conexion::principal(), SistemaHermano::Nomina, sesion().MatrizActual);
//   Conexion nomina(QStringLiteral("nomina"));
//   abrirHermana(nomina, a, Conexion::principal());   // throws ErrorBD / ErrorCifrado
//
// Which engine: an empty server means the accounting database's own
// engine, server and port (on SQLite the catalog is a file, relative to
// the accounting file's folder unless absolute); a named server ("host",
// "host:port", a socket folder or "folder:port") is a PostgreSQL server,
// asked for TLS where it offers it.

#include <QString>

#include "database/conexion.h"

namespace lib {

enum class SistemaHermano { Nomina, Ozmar };

struct AjustesHermana {
    QString servidor, baseDatos, usuario;
    QString claveCifrada; // as stored; empty = no password
};

// The settings of the sibling system, from the first EMPRESA row with
// Tipo 1, or from the row of the head company `matriz` when one is given
// (an installation with several head companies). An installation without
// that head company gives empty settings.
AjustesHermana leerAjustesHermana(Conexion& contable, SistemaHermano s, const QString& matriz = QString());

// The driver's connection values for the settings, next to the accounting
// connection `contable` (its engine, server, port and file folder). The
// password deciphered (ErrorCifrado when the stored value is not in the
// cipher's form). Throws ErrorBD (kind Otro) when no catalog is set.
ParametrosConexion parametrosHermana(const AjustesHermana& a, const Conexion& contable);

// Opens `hermana` with those values (30 seconds to connect).
void abrirHermana(Conexion& hermana, const AjustesHermana& a, const Conexion& contable);

} // namespace lib
