#pragma once
// What the journal's benchmarks share beside bench/comun.h: the working
// context their fixtures are seeded for (company J-1, user ANA, March 2026).

#include "journal/modeloregistro.h"

namespace banco {

inline lib::ContextoRegistro contextoDiario()
{
    lib::ContextoRegistro x;
    x.EmpresaActual = x.MatrizActual = QStringLiteral("J-1");
    x.UsuarioActual = QStringLiteral("ANA");
    x.MesProceso = 3;
    x.AnoProceso = 2026;
    return x;
}

} // namespace banco
