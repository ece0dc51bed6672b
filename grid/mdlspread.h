#pragma once
// Small grid operations that windows call directly, beside the grid wrapper:
// find a text in a column, give the number columns their formats and the
// locale's separators, colour a block, fill a grid from a result set.

#include <QColor>
#include <QString>
#include <QVariant>

#include "database/recordset.h"
#include "grid/spread.h"

namespace lib {

// Finds `valor` in column `col` from `filaInicio` (0 means 1; mode 2 starts
// at the first row) to the grid's last row, with the search flags of
// Spread::buscarEnColumna. Found: the row is scrolled to the top of the view
// and (col, row) becomes the active cell; not found: (col, start row) becomes
// the active cell. An empty value finds nothing and moves nothing.
bool BuscarEnColumnaSpread(Spread& grilla, const QVariant& valor, int col, int filaInicio, int modo, int flags);

// Number columns get their decimals, the locale's separators and right
// alignment, check-box columns are centred, others left-aligned. With a
// result set the cell types come from its column types (a numeric column
// shows its scale, at most 2 decimals; integers none; floating 2); without
// one, from the present cell types of the columns.
void FormatoColumnasSpread(Spread& grilla, const Recordset* campos = nullptr);

// Column type to cell type: every number type a number cell, Boolean a check
// box, anything else an edit cell.
TipoCelda TipoCeldaSegunCampo(TipoColumna t);

// Background colour of the block rows fila..fila2, columns col..col2.
void ColorearBloque(Spread& grilla, int fila, int col, int fila2, int col2, const QColor& color);
// The same with a colour value &HBBGGRR, or a system colour &H800000nn.
void ColorearBloque(Spread& grilla, int fila, int col, int fila2, int col2, quint32 colorOle);
QColor colorOle(quint32 valor);

// The decimal and thousands separators of the user's locale: "," and ".",
// or "." and ",".
QString SeparadorDecimal();
QString SeparadorMiles();

// Columns = the fields, rows = the records from the current one to the end,
// each cell typed by its field's type. Leaves the result set at its end.
void LlenarSpread(Spread& grilla, Recordset& rs);

} // namespace lib
