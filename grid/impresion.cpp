/*
 * Sends one drawing callback either to a PDF file or to a print preview, with the same page
 * settings for both. A path stored by setDestinoPdf makes imprimirDocumento write there without
 * opening a window.
 */
#include "grid/impresion.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace lib {

namespace {

QString& destino()
{
    static QString d;
    return d;
}

void preparar(QPrinter& p, const QString& titulo)
{
    p.setDocName(titulo);
    p.setColorMode(QPrinter::GrayScale);
    // Half an inch on every side.
    p.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

} // namespace

void setDestinoPdf(const QString& ruta) { destino() = ruta; }

bool imprimirEnPdf(const QString& ruta, const QString& titulo, const PintarDocumento& pintar)
{
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(ruta);
    preparar(p, titulo);
    pintar(p);
    return QFile::exists(ruta);
}

void imprimirDocumento(const QString& titulo, const PintarDocumento& pintar, QWidget* padre)
{
    if (!destino().isEmpty()) {
        imprimirEnPdf(destino(), titulo, pintar);
        return;
    }
    QPrinter p(QPrinter::HighResolution);
    preparar(p, titulo);
    QPrintPreviewDialog vista(&p, padre);
    vista.setWindowTitle(titulo);
    // The preview asks for the pages each time it needs them, for instance after a change of
    // paper, so pintar can run more than once and must draw the whole document each time.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&](QPrinter* q) { pintar(*q); });
    vista.resize(900, 700);
    vista.exec();
}

} // namespace lib
