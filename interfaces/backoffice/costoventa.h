#pragma once
// The cost-of-sales pass of the back-office window (InterfazCostoVenta):
// after a sales pass, the cost of the goods sold and returned on the
// closed register days of the period, one "005" voucher of the current
// company per day, two lines per register and series for the sales (cost
// debited, inventory credited) and two for the returns (the reverse).
//
//   if (ventas.estado == SalidaOficina::Contabilizado) {
//       const SalidaOficina s = InterfazCostoVenta(pase);   // compras.h
//       s.resultado.mostrar(ventana);
//   }
//
// It takes the register days (a day of a series) that are closed
// (DIARIOCAJA.Status 2) and whose sales the sales passes posted: their
// rows marked (InterContable 1) and the day among the sales passes' source
// keys (ventasdiarias.h), so that a day marked by anything else is left
// alone. Each sale and return counts once, under the highest closed
// register of its series and day (as the day's sales voucher names it).
// The register days whose cost it posts are recorded as its own source
// keys in the accounting database, in the transaction of its lines: a
// later run over the same days posts nothing again, and tells so. The
// pass marks nothing in the back office.

#include "interfaces/backoffice/compras.h"

namespace lib {

SalidaOficina InterfazCostoVenta(const PaseOficina& pase);

} // namespace lib
