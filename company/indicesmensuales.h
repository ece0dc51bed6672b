#pragma once
// The monthly tables of a year: the price index (IPC, column Porcentaje)
// and the exchange rate (TRM, column Valor), one row per month. The
// next-year copy (anosiguiente.h) and the year's save of the rate window
// write them here.

#include <QVector>

#include "database/monto.h"

namespace lib {

class Conexion;

enum class TablaIndices { Ipc, Trm };

// "IPC" / "TRM" and their value column: fixed names, never typed.
QString tablaIndices(TablaIndices t);
QString columnaIndices(TablaIndices t);

// Replaces the twelve rows of `ano` by `valores` (January first, each
// written with two decimals), inside the caller's transaction.
void reemplazarAnoIndices(Conexion& c, TablaIndices t, int ano, const QVector<Decimal>& valores);

} // namespace lib
