#pragma once
// The fixed voucher-type and document-type codes and the account prefixes
// of the payment voucher live one layer down, where every subsystem sees
// them (services/codigos.h); this header keeps the vouchers' own includes
// working.

#include "accounts/codigocuenta.h"
#include "services/codigos.h"
