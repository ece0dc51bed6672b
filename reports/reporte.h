#pragma once
// A report: a layout bound to its rows, laid out in pages once and drawn the
// same way on the screen, a PDF file or a printer. Every page is a list of
// strokes positioned in millimetres on the sheet; each device only scales
// them.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include "database/recordset.h"
#include "reports/plantilla.h"

class QPainter;
class QPrinter;

namespace lib {

struct Trazo {
    enum Tipo { Texto, Linea, Recuadro } tipo = Texto;
    QRectF rect;                  // mm from the sheet's top left corner
    QString texto;
    Alineacion alineacion = Alineacion::Izquierda;
    bool negrita = false, cursiva = false;
    bool recortar = false;        // words of a text column: shortened with "…" when they do not fit;
                                  // any other text is drawn smaller until it fits whole
    double tamano = 8;            // points
};

struct PaginaReporte {
    QVector<Trazo> trazos;
    QString texto() const;        // the page's texts, one per line, in drawing order
};

class Reporte {
public:
    Reporte(Plantilla plantilla, Recordset filas);

    // Paper as the request asks; the layout's own values otherwise.
    void fijarPapel(Papel p);
    void fijarOrientacion(Orientacion o);
    Papel papel() const { return papel_; }
    Orientacion orientacion() const { return orientacion_; }

    const Plantilla& plantilla() const { return plantilla_; }
    const Recordset& filas() const { return filas_; }
    QString titulo() const { return titulo_; }
    void fijarTitulo(const QString& t) { titulo_ = t; paginas_.clear(); }

    // The laid-out pages (laid out on first use).
    const QVector<PaginaReporte>& paginas();
    int cantidadPaginas() { return int(paginas().size()); }
    QSizeF tamanoHoja() const; // mm

    // Draws page i onto a painter whose device has `pxPorMm` pixels per mm,
    // the sheet's corner at `origen` (device pixels).
    void dibujarPagina(QPainter& p, int i, double pxPorMm, QPointF origen = {});
    QImage imagenPagina(int i, double pxPorMm);
    // Prints every page on an already chosen printer (paper set from the
    // report). Returns false when the printer refuses to start.
    bool imprimir(QPrinter& impresora);
    // Writes the pages as a PDF file. Throws ErrorReporte when it cannot.
    void exportarPdf(const QString& ruta);
    // All pages' text (search, tests).
    QString texto();

    // What the sheet export reads (hoja.h): a field of a row (a column
    // name, "#n" or a company field), whether a condition ("si=" form)
    // holds at a row, and the texts of a band's elements whose condition
    // holds at `fila`, their sums over the rows inicio..fin. Throw
    // ErrorReporte as the drawing does.
    struct TextoBanda {
        QString texto;
        QString plantilla;     // the element's text before its fields are filled
        QStringList totales;   // Pie: the columns summed
        bool junto = false;    // on the line of the element before
    };
    QVariant valorCampo(int fila, const QString& campo) const;
    bool cumple(const QString& si, int fila) const;
    QVector<TextoBanda> textosBanda(const Banda& b, int fila, int inicio, int fin) const;

    // Formats one value as the layout formats fields.
    static QString formatear(const QVariant& v, const Formato& f);

private:
    void paginar();
    Plantilla plantilla_;
    Recordset filas_;
    Papel papel_;
    Orientacion orientacion_;
    QString titulo_;
    QVector<PaginaReporte> paginas_;
};

} // namespace lib
