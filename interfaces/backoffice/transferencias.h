#pragma once
// The transfer passes of the back-office window: the transfers of
// merchandise to the branches (TRANSFERENCIAS, InterfazTransferencias,
// vouchers "016") and their returns (DEVTRANSFERENCIAS,
// InterfazDevolucionesTransferencias, "017"). Each pending document
// becomes two vouchers: one of the head company and one of the receiving
// branch, two lines each, the inventory and the branch's link account (the
// account whose code is the branch's company code); the branch's voucher
// names the head company's as the voucher it was generated from.
//
//   const SalidaOficina s = InterfazTransferencias(pase);   // compras.h: PaseOficina, SalidaOficina
//   for (const QString& a : s.avisos) ...;              // "La Sucursal: ..." one box each
//   s.resultado.mostrar(ventana);                      // empty text after the branch messages
//
//   document n of branch b, value v   transfer       return
//   head company line 1  inventory    credit v       debit v
//   branch b     line 1  inventory    debit v        credit v
//   head company line 2  account b    debit v        credit v
//   branch b     line 2  account b    credit v       debit v    (Tipo 1)
//
// Pending: Status 1 or more, InterContable other than 1 (NULL included),
// dated within the period's days. The documents are read once: the branch
// check covers exactly the documents posted.

#include "interfaces/backoffice/compras.h"

namespace lib {

SalidaOficina InterfazTransferencias(const PaseOficina& pase);
SalidaOficina InterfazDevolucionesTransferencias(const PaseOficina& pase);

} // namespace lib
