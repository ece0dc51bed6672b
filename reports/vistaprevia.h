#pragma once
// The preview window of a report: pages at a chosen zoom, page moves,
// search in the report's text, export (PDF or the rows as a spreadsheet
// file), printer set-up and close. Modeless; several may be open at once.

#include <QWidget>
#include <functional>
#include <memory>

#include "reports/reporte.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace lib {

class VistaPreviaReporte : public QWidget {
    Q_OBJECT
public:
    explicit VistaPreviaReporte(std::shared_ptr<Reporte> reporte, const QString& impresora = QString(),
                                QWidget* padre = nullptr);

    Reporte& reporte() { return *reporte_; }
    int zoom() const { return zoom_; }
    int paginaActual() const { return pagina_; } // 0-based
    // A fixed zoom, kept when the window is resized.
    void fijarZoom(int porcentaje);
    // The zoom that shows the page's whole width in the window, followed
    // on every resize until a fixed zoom is chosen. Previews open so.
    void ajustarAlAncho();
    bool alAncho() const { return alAncho_; }
    void irAPagina(int i);
    // Searches from the page after the one shown (or from the start) and
    // shows the first page that holds the text. False when none does.
    bool buscar(const QString& texto);
    // By the file's suffix: ".pdf" the pages, ".xlsx" the report as a
    // workbook, anything else as separated values (hoja.h).
    void exportar(const QString& ruta);
    // The file "Exportar..." proposes: the report's title as a workbook in
    // the user's documents folder.
    QString nombrePropuesto() const;
    // The save dialog (parent, proposed file, filters, chosen filter ->
    // the chosen name, "" when cancelled). Tests answer it.
    using DialogoExportar = std::function<QString(QWidget*, const QString&, const QString&, QString*)>;
    static DialogoExportar& dialogoExportar();

public slots:
    void primera();
    void anterior();
    void siguiente();
    void ultima();
    void exportarConDialogo();
    void configurarImpresora();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void aplicarZoom(int porcentaje);
    int zoomAlAncho() const;
    void mostrar();
    std::shared_ptr<Reporte> reporte_;
    QString impresora_;
    int zoom_ = 100;
    bool alAncho_ = false;
    int pagina_ = 0;
    QString buscado_;
    QScrollArea* area_ = nullptr;
    QLabel* hoja_ = nullptr;
    QComboBox* cmbZoom_ = nullptr;
    QSpinBox* numPagina_ = nullptr;
    QLabel* lblPaginas_ = nullptr;
    QLineEdit* txtBuscar_ = nullptr;
};

} // namespace lib
