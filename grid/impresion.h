#pragma once
// The one printing path of the grids: a preview window with printing and
// PDF output. Whatever prints a grid comes through imprimirDocumento, so a
// shared report preview can later take its place in one spot.

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace lib {

using PintarDocumento = std::function<void(QPrinter&)>;

// Shows the preview of the document (the user prints or saves it as PDF from
// there). While a PDF destination is set (tests, batch runs) it writes the
// PDF file instead, with no window.
void imprimirDocumento(const QString& titulo, const PintarDocumento& pintar, QWidget* padre = nullptr);
void setDestinoPdf(const QString& ruta); // empty = preview again

// Writes the document to a PDF file; true when written.
bool imprimirEnPdf(const QString& ruta, const QString& titulo, const PintarDocumento& pintar);

} // namespace lib
