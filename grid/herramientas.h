#pragma once
// The five grid tools: go to a row, find a value in a column, sort the rows
// on up to three columns, export the grid as tab-delimited text, print it
// with a dated header. The first three ask in the shared dialog frmCmdDlgSpr.
//
// Find and sort need a grid whose rows are the records of the result set in
// its current order (row n = record n) with the fields as columns. Both
// compare values in memory; nothing typed becomes part of a statement.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "database/recordset.h"
#include "grid/spread.h"

class QWidget;

namespace lib {

void IrAFilaSpread(Spread& grilla, int ultimaFila);
// `repetir`: search again with what the dialog holds, without showing it.
void BuscarValorSpread(Spread& grilla, Recordset& rs, int columna, bool& repetir);
void OrdenarFilasSpread(Spread& grilla, Recordset& rs, int columna);
// An empty extension becomes "txt" (the caller's variable too).
void ExportarSpread(Spread& grilla, QWidget* ventana, QString& extension);
void ImprimirSpread(Spread& grilla, const QString& titulo, int ultimaFila);

// The message of a find that found nothing.
QString textoNoEncontrado();
// The header lines of a printed grid: date, time, title in capitals, page.
QStringList lineasEncabezadoImpresion(const QString& titulo, const QDateTime& momento, int pagina);

// Tests: answers the save dialog of ExportarSpread with a path ("" = cancel).
using DialogoGuardar = std::function<QString(const QString& titulo, const QString& filtro, const QString& extension)>;
void setDialogoGuardarPrueba(DialogoGuardar d);

} // namespace lib
