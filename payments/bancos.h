#pragma once
// The banks a beneficiary's account may be held at, and the account types,
// as the bank-data window and the transfer window list them. A fixed set
// of rows, not a table: the statement that feeds a list binds every row.
//
//   cmbBancos->cargar(c, bancos::sqlLista(false), "Codigo", "Nombre", bancos::valoresLista(false));
//
// The code is the bank's SWIFT code (one exception, 0177); several names
// may stand for one code (CETLVECA three times): a list shows, for such a
// code, the first of its names in name order.

#include <QString>
#include <QVariantList>
#include <QVector>

namespace lib::bancos {

struct Banco {
    const char* nombre;
    const char* codigo;
    // The first four digits of its accounts' numbers (the bank's code in
    // the national account number); "" for a bank whose code is not kept.
    const char* prefijo;
};

// The 30 banks, in name order.
const QVector<Banco>& lista();
// The bank an account number is held at, by its first four digits;
// nullptr when they name none of the list.
const Banco* deCuenta(const QString& cuenta);
// The name a stored code shows (the first in name order); "" for none.
QString nombreDe(const QString& codigo);

// The statement of the bank list (Codigo, Nombre; by name) and its values.
// With `filaVacia`, an empty code with an empty name comes first (the
// transfer window).
QString sqlLista(bool filaVacia);
QVariantList valoresLista(bool filaVacia);

// The account types: '1' "AHORRO", '2' "CORRIENTE", in this order.
QString sqlTiposCuenta();
QVariantList valoresTiposCuenta();

} // namespace lib::bancos
