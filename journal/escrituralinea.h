#pragma once
// What the two line saves share: the journal entry's (GuardarLinea,
// journal/guardarlinea.h, into REGISTRO) and the counterpart editor's
// (ModeloConsolidacion::Guardar, into CONSOLIDACION). Both turn the line in
// the editor (ModeloLinea) into the same rows by the line rules
// (journal/reglas): the conditions of its ISLR and IVA rows, the account's
// cost centres, the withholding rows built from the line's own row, and
// the columns each changed row takes. A row is the work table's own
// struct (FilaRegistro, FilaConsolidacion): both carry the line's columns
// under the same names. Each save keeps what its table and its editor make
// different: the key and numbering of its rows, its fixed-asset register,
// the mirror row of the journal's intercompany lines.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "database/conexion.h"
#include "database/monto.h"
#include "journal/modelolinea.h"
#include "journal/reglas/reglaslinea.h"

namespace lib {

class Conexion;

namespace escrituralinea {

// The ISLR row's conditions for the line in `m`: its asset movement and the
// VAT rate its base nets out are the save's.
reglas::CondicionesISLR condicionesISLR(const ModeloLinea& m, int tipoMovActivo, const Decimal& tasaIVA);
// The IVA row's conditions; `terceroSujeto` empty leaves the third party
// out of them.
reglas::CondicionesIVA condicionesIVA(const ModeloLinea& m, bool empresaAgente, std::optional<bool> terceroSujeto);
// The cost centres of an account and their percentages, in code order.
QVector<reglas::CentroReparto> centros(Conexion& c, const QString& cuenta);

// The line's ISLR row: the line's own row `f` on the concept's account,
// with its document type, no further documents and no concept.
template <class Fila>
Fila filaISLR(Fila f, const reglas::FilaISLR& islr)
{
    f.Cuenta = normalizarCodigo(islr.cuenta);
    f.TipoDocumento = islr.tipoDocumento;
    f.Documento2 = f.Documento3 = QStringLiteral("");
    f.ValorDebito = islr.montos.debito;
    f.ValorCredito = islr.montos.credito;
    f.ConceptoRetencion = QStringLiteral("");
    return f;
}

// The line's IVA row: the line's own row `f` on the account's IVA
// withholding account, with no asset.
template <class Fila>
Fila filaIVA(Fila f, const reglas::Lados& iva, const QString& cuentaIVA)
{
    f.Cuenta = normalizarCodigo(cuentaIVA);
    f.ValorDebito = iva.debito;
    f.ValorCredito = iva.credito;
    f.Serial = reglas::Ninguno;
    f.TipoMovActivo = reglas::MovNinguno;
    return f;
}

// The columns a changed line writes on its rows (each save adds the ones
// only its table takes): a row of a split, the keyed row, the ISLR row,
// the IVA row.
const QStringList& columnasReparto();
const QStringList& columnasFila();
const QStringList& columnasISLR();
const QStringList& columnasIVA();

} // namespace escrituralinea
} // namespace lib
