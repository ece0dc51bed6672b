#pragma once
// What the journal's benchmarks share: a fresh migrated SQLite database in
// a temporary folder, and the median of the measured runs.

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "database/conexion.h"
#include "database/migraciones.h"

namespace banco {

// The program's connection on a new SQLite database in `carpeta`, every
// migration applied.
inline lib::Conexion& abrirBaseNueva(const QTemporaryDir& carpeta)
{
    lib::ParametrosConexion p;
    p.motor = lib::Motor::SQLite;
    p.baseDatos = carpeta.filePath(QStringLiteral("bench.db"));
    p.crearSiFalta = true;
    lib::Conexion& c = lib::Conexion::principal();
    c.abrir(p);
    lib::aplicarMigraciones(c);
    return c;
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace banco
