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
// It takes the sales and returns that the sales passes have posted
// (InterContable 1) on register days that are closed (DIARIOCAJA.Status
// 2), each counted once, under the highest closed register of its series
// and day (as the sales voucher of the day). The cost of every sale and return it posts is recorded as a
// source key in the accounting database, in the transaction of its lines:
// a later run over the same days posts the cost of the new rows only, and
// tells when there was none. The pass marks nothing in the back office.

#include "interfaces/backoffice/compras.h"

namespace lib {

SalidaOficina InterfazCostoVenta(const PaseOficina& pase);

} // namespace lib
