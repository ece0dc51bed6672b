/*
 * Shows one page of a shared report at a time, drawn as an image into a label inside a scroll
 * area. Buttons, keys, the page box, the zoom list and the search only change the page, the zoom
 * or the searched text, and then mostrar() redraws from those three. In width mode a resize
 * computes the zoom again through zoomAlAncho(). Export and printing work on the report itself, so
 * neither the zoom nor the search marks reach them.
 */
#include "reports/vistaprevia.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "reports/hoja.h"
#include "reports/imprimir.h"
#include "services/archivos.h"
#include "services/mensajes.h"

namespace lib {

namespace {
// Screen pixels per millimetre at 100 %.
constexpr double kPxPorMm = 96.0 / 25.4;
// The zoom list's entry that fits the page's width to the window.
constexpr int kZoomAncho = 0;
// Room left on each side of a page shown at the window's width.
constexpr int kMargenAncho = 8;
} // namespace

VistaPreviaReporte::VistaPreviaReporte(std::shared_ptr<Reporte> reporte, const QString& impresora, QWidget* padre)
    : QWidget(padre, Qt::Window), reporte_(std::move(reporte)), impresora_(impresora)
{
    // The window deletes itself when closed, so it must be created with new, and a pointer to it
    // is dead after the close. The report is held by a shared pointer and can outlive the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* aPrimera = barra->addAction(QStringLiteral("|<"), this, &VistaPreviaReporte::primera);
    aPrimera->setToolTip(QStringLiteral("Primera página"));
    barra->addAction(QStringLiteral("<"), this, &VistaPreviaReporte::anterior)->setToolTip(QStringLiteral("Página anterior"));
    numPagina_ = new QSpinBox(barra);
    numPagina_->setMinimum(1);
    // A report without pages still gets the range 1 to 1. The page count is read here once, so the
    // box and its label do not follow a later change in the number of pages.
    numPagina_->setMaximum(std::max(1, reporte_->cantidadPaginas()));
    barra->addWidget(numPagina_);
    lblPaginas_ = new QLabel(QStringLiteral(" de %1 ").arg(reporte_->cantidadPaginas()), barra);
    barra->addWidget(lblPaginas_);
    barra->addAction(QStringLiteral(">"), this, &VistaPreviaReporte::siguiente)->setToolTip(QStringLiteral("Página siguiente"));
    barra->addAction(QStringLiteral(">|"), this, &VistaPreviaReporte::ultima)->setToolTip(QStringLiteral("Última página"));
    barra->addSeparator();
    cmbZoom_ = new QComboBox(barra);
    // Each entry carries its percentage as item data, and the handler below reads that number, not
    // the text.
    cmbZoom_->addItem(QStringLiteral("Ancho de página"), kZoomAncho);
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        cmbZoom_->addItem(QStringLiteral("%1 %").arg(z), z);
    cmbZoom_->setToolTip(QStringLiteral("Zoom"));
    barra->addWidget(cmbZoom_);
    barra->addSeparator();
    txtBuscar_ = new QLineEdit(barra);
    txtBuscar_->setPlaceholderText(QStringLiteral("Buscar texto"));
    txtBuscar_->setMaximumWidth(220);
    barra->addWidget(txtBuscar_);
    // Shared by the button and the Return key, so both report a failed search in the same way.
    auto buscarAccion = [this] {
        if (!buscar(txtBuscar_->text()))
            msgInformacion(QStringLiteral("No se encontró el texto buscado."));
    };
    barra->addAction(QStringLiteral("Buscar"), this, buscarAccion);
    connect(txtBuscar_, &QLineEdit::returnPressed, this, buscarAccion);
    barra->addSeparator();
    barra->addAction(QStringLiteral("Exportar..."), this, &VistaPreviaReporte::exportarConDialogo);
    barra->addAction(QStringLiteral("Imprimir..."), this, &VistaPreviaReporte::configurarImpresora);
    barra->addSeparator();
    barra->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);

    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setBackgroundRole(QPalette::Dark);
    // The label has no parent here because setWidget() makes the scroll area its owner.
    hoja_ = new QLabel;
    hoja_->setAlignment(Qt::AlignCenter);
    area_->setWidget(hoja_);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(barra);
    lay->addWidget(area_, 1);

    // The box counts from 1 and pagina_ from 0: typing 3 asks for page index 2.
    connect(numPagina_, &QSpinBox::valueChanged, this, [this](int v) { irAPagina(v - 1); });
    // The activated signal comes only from a choice by the user, so the setCurrentIndex() in
    // aplicarZoom() does not lead back here.
    connect(cmbZoom_, &QComboBox::activated, this, [this](int i) {
        const int z = cmbZoom_->itemData(i).toInt();
        if (z == kZoomAncho)
            ajustarAlAncho();
        else
            fijarZoom(z);
    });
    resize(900, 700);
    // Draws the first page. It must stay last, because it uses the zoom list, the label and the
    // page box created above.
    fijarZoom(100);
}

void VistaPreviaReporte::fijarZoom(int porcentaje)
{
    // Set before aplicarZoom(), which reads the flag to choose the entry the list shows.
    alAncho_ = false;
    aplicarZoom(porcentaje);
}

void VistaPreviaReporte::ajustarAlAncho()
{
    alAncho_ = true;
    aplicarZoom(zoomAlAncho());
}

void VistaPreviaReporte::aplicarZoom(int porcentaje)
{
    // Both modes pass through this limit, so a tiny or very wide window still gives a zoom between
    // 10 and 800.
    zoom_ = std::clamp(porcentaje, 10, 800);
    const int i = cmbZoom_->findData(alAncho_ ? kZoomAncho : zoom_);
    if (i >= 0)
        cmbZoom_->setCurrentIndex(i);
    mostrar();
}

int VistaPreviaReporte::zoomAlAncho() const
{
    // The vertical scroll bar's room is always kept: a page at the window's
    // width is taller than the window, so the bar shows.
    const int barra = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_->verticalScrollBar());
    // For a page 210 mm wide, about 793.7 pixels at 100 %, an area of 900 pixels and a bar of 16
    // leave 868, which gives 109 %. The fraction is cut off so that the page does not grow past
    // the room it has.
    const int ancho = area_->contentsRect().width() - barra - 2 * kMargenAncho;
    const double hoja = reporte_->tamanoHoja().width() * kPxPorMm;
    // A page without width would divide by zero, so it gets 100 %.
    return hoja > 0 ? int(ancho * 100.0 / hoja) : 100;
}

void VistaPreviaReporte::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Comparing first spares drawing the page again when the new size gives the zoom already in
    // use.
    if (alAncho_ && zoomAlAncho() != zoom_)
        aplicarZoom(zoomAlAncho());
}

void VistaPreviaReporte::irAPagina(int i)
{
    const int n = reporte_->cantidadPaginas();
    // Out-of-range requests land on the nearest page, which lets anterior() and siguiente() pass
    // pagina_ - 1 or + 1 unchecked. The inner max keeps the upper limit at 0 for an empty report,
    // since clamp needs its limits in order.
    i = std::clamp(i, 0, std::max(0, n - 1));
    // The pixmap test lets the current page be drawn when nothing has been shown yet.
    if (i == pagina_ && !hoja_->pixmap().isNull())
        return;
    pagina_ = i;
    mostrar();
}

void VistaPreviaReporte::primera() { irAPagina(0); }
void VistaPreviaReporte::anterior() { irAPagina(pagina_ - 1); }
void VistaPreviaReporte::siguiente() { irAPagina(pagina_ + 1); }
void VistaPreviaReporte::ultima() { irAPagina(reporte_->cantidadPaginas() - 1); }

void VistaPreviaReporte::mostrar()
{
    // Pixels per millimetre at this zoom, about 5.67 at 150 %. The same factor scales the page
    // image and the marks, which keeps them aligned.
    const double s = kPxPorMm * zoom_ / 100.0;
    QImage img = reporte_->imagenPagina(pagina_, s);
    if (!buscado_.isEmpty()) {
        // Mark the texts that hold what was searched for.
        QPainter p(&img);
        // Mostly transparent, because it is painted over the finished page and the text must stay
        // readable.
        QColor marca(255, 230, 0, 90);
        for (const Trazo& t : reporte_->paginas()[pagina_].trazos)
            if (t.tipo == Trazo::Texto && t.texto.contains(buscado_, Qt::CaseInsensitive))
                p.fillRect(QRectF(t.rect.x() * s, t.rect.y() * s, t.rect.width() * s, t.rect.height() * s), marca);
    }
    hoja_->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget by default, so the label must take the image's
    // size for the scroll bars to cover the whole page.
    hoja_->resize(img.size());
    // The box has to follow pages reached by button, key or search. Without the blocker,
    // setValue() would call irAPagina() from inside this draw.
    QSignalBlocker b(numPagina_);
    numPagina_->setValue(pagina_ + 1);
}

bool VistaPreviaReporte::buscar(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    const QVector<PaginaReporte>& ps = reporte_->paginas();
    const int n = int(ps.size());
    // Repeating a search, ignoring case, starts after the page shown; a new text starts on that
    // page itself. With 5 pages and index 3 shown, a repeat visits 4, 0, 1, 2 and 3, so a text
    // found only on the current page is still found.
    const int desde = t.compare(buscado_, Qt::CaseInsensitive) == 0 ? pagina_ + 1 : pagina_;
    // Stored before mostrar() runs, because the marks are drawn from it.
    buscado_ = t;
    for (int k = 0; k < n; ++k) {
        const int i = (desde + k) % n;
        if (ps[i].texto().contains(t, Qt::CaseInsensitive)) {
            pagina_ = i;
            mostrar();
            return true;
        }
    }
    // The page stays where it was, and the redraw removes the marks of an earlier search.
    buscado_.clear();
    mostrar();
    return false;
}

void VistaPreviaReporte::exportar(const QString& ruta)
{
    // Errors pass through to the caller; only exportarConDialogo() turns an ErrorReporte into a
    // message.
    if (ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        reporte_->exportarPdf(ruta);
    else
        exportarHoja(*reporte_, ruta);
}

VistaPreviaReporte::DialogoExportar& VistaPreviaReporte::dialogoExportar()
{
    // One function serves all preview windows, and it is returned by reference, so replacing it
    // changes the dialog for each of them.
    static DialogoExportar d = [](QWidget* padre, const QString& propuesto, const QString& filtros, QString* filtro) {
        return QFileDialog::getSaveFileName(padre, QStringLiteral("Exportar reporte"), propuesto, filtros, filtro);
    };
    return d;
}

QString VistaPreviaReporte::nombrePropuesto() const
{
    const QString t = reporte_->titulo().trimmed();
    // A report with a blank title lends the window's title to the file name.
    return RutaPropuesta(t.isEmpty() ? windowTitle() : t, QStringLiteral("xlsx"));
}

void VistaPreviaReporte::exportarConDialogo()
{
    static const QString kXlsx = QStringLiteral("Libro de Excel (*.xlsx)");
    static const QString kPdf = QStringLiteral("Documento PDF (*.pdf)");
    static const QString kCsv = QStringLiteral("Texto separado por punto y coma (*.csv)");
    QString filtro = kXlsx;
    // An empty function counts as a cancelled dialog. The filter goes in as the initial choice and
    // comes back as the one picked.
    const QString ruta = dialogoExportar() ? dialogoExportar()(this, nombrePropuesto(), QStringList{kXlsx, kPdf, kCsv}.join(QStringLiteral(";;")), &filtro)
                                           : QString();
    if (ruta.isEmpty())
        return;
    QString destino = ruta;
    // An unknown suffix is kept as part of the name: "lista.v2" with the PDF filter becomes
    // "lista.v2.pdf". A known suffix wins over the filter, since exportar() looks only at the
    // name.
    const QString sufijo = QFileInfo(destino).suffix().toLower();
    if (sufijo != QLatin1String("xlsx") && sufijo != QLatin1String("pdf") && sufijo != QLatin1String("csv"))
        destino += filtro == kPdf ? QStringLiteral(".pdf") : filtro == kCsv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    try {
        exportar(destino);
        msgInformacion(QStringLiteral("Reporte exportado en %1").arg(QDir::toNativeSeparators(destino)));
    } catch (const ErrorReporte& e) {
        msgError(e.texto());
    }
}

void VistaPreviaReporte::configurarImpresora()
{
    if (!HayImpresora())
        return;
    QPrinter p(QPrinter::HighResolution);
    // Preselects the printer in the dialog, which edits p directly, so the user's choices are in p
    // when it is printed. Without a name, p keeps the default printer.
    if (!impresora_.isEmpty())
        p.setPrinterName(impresora_);
    QPrintDialog d(&p, this);
    d.setWindowTitle(QStringLiteral("Imprimir"));
    if (d.exec() != QDialog::Accepted)
        return;
    if (!reporte_->imprimir(p))
        msgError(QStringLiteral("No se pudo imprimir el reporte."));
}

void VistaPreviaReporte::keyPressEvent(QKeyEvent* e)
{
    // Handled keys return at once. Home and End without Ctrl break out of the switch and go to the
    // base class like any other key.
    switch (e->key()) {
    case Qt::Key_PageDown: siguiente(); return;
    case Qt::Key_PageUp: anterior(); return;
    case Qt::Key_Home: if (e->modifiers() & Qt::ControlModifier) { primera(); return; } break;
    case Qt::Key_End: if (e->modifiers() & Qt::ControlModifier) { ultima(); return; } break;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

} // namespace lib
