#pragma once
// An amount of a sibling system's database (the payroll, the back office,
// a store) in cents: the exact decimal as the engine hands it over (the
// text "1234.50", an integer, or the floating value an engine without
// exact numerics kept), rounded half away from zero to the cent.
//
//   const std::optional<Monto> m = importeHermano(r.valor(i, "Monto"));
//   if (!m) throw ...;   // each interface names its own refusal
//
// NULL and a value that is no number give nullopt: what that means is the
// interface's rule (the payroll reads NULL as 0; the back office and the
// stores refuse it, naming the column).

#include <QVariant>
#include <optional>

#include "database/monto.h"

namespace lib {

std::optional<Monto> importeHermano(const QVariant& v);

} // namespace lib
