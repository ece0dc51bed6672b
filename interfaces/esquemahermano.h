#pragma once
// The schema of a sibling system's database (the payroll, the back office,
// a store) as its interface reads it. Each schema is a Qt resource beside
// its interface (":/interfaces/payroll/esquemanomina.sql"), written once
// for both engines, and always applied through the dialect's schema
// translation, so that its NUMERIC columns are exact on SQLite as on
// PostgreSQL.
//
//   aplicarEsquemaHermano(nomina, QStringLiteral(":/interfaces/payroll/esquemanomina.sql"));

#include <QString>

namespace lib {

class Conexion;

// Creates the tables and views of the resource `recurso` in `hermana`, in
// one transaction. Throws ErrorBD when the resource is missing.
void aplicarEsquemaHermano(Conexion& hermana, const QString& recurso);

} // namespace lib
