#pragma once
// The grid control of every list and editing grid of the program.
//
// A QTableView over a model that keeps values per row and formats in layers
// (column, row, cell): no widget is created per cell, so a grid of a hundred
// thousand rows loads and scrolls at once.
//
// Numbering: rows and columns are 1-based, as every window counts them; row 0
// is the header row (its texts are the column headers). A block is given as
// (column, row, last column, last row); -1 as first and last row (or column)
// means every row (or column).
//
// Column widths are in character units: one unit is the width of the digit
// "0" in the grid's font (Arial 8 by default); a column of width w is
// round(w * width of "0") + 4 pixels wide. Windows pass fixed widths in this
// unit (CambiarAnchoSpread), and the "widest text plus 2" rule uses it too.
//
// Values are kept exactly: amount cells (Moneda) hold Monto, number and float
// cells hold Decimal, integer cells qlonglong, date cells QDate, check boxes
// 0 or 1, every other cell its text.

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "database/monto.h"
#include "services/alineacion.h"

class QPrinter;

namespace lib {

// Cell types, with the numbers that windows use for them.
enum class TipoCelda : int {
    Fecha = 0,
    Edicion = 1,
    Flotante = 2,
    Entero = 3,
    Combo = 8,
    Casilla = 10,
    Moneda = 12,
    Numero = 13,
};

// A cell type with its settings.
struct DefinicionCelda {
    TipoCelda tipo = TipoCelda::Edicion;
    int decimales = 0;            // number, float and amount cells
    bool separadorMiles = false;  // show thousands separators
    QChar caracterDecimal = QLatin1Char('.');
    QChar caracterMiles = QLatin1Char(',');
    long double minimo = -1e18L;  // accepted range of typed numbers
    long double maximo = 1e18L;
    QStringList lista;            // combo items
    QChar separadorFecha = QLatin1Char('/');
    bool anos4 = true;            // four-digit years
    int longitudMaxima = 0;       // edit cells; 0 = no limit
};

// Search flags of buscarEnColumna.
enum BusquedaFlags : int {
    BusquedaNinguna = 0,
    BusquedaMayorOIgual = 1,   // first cell whose text sorts at or after the value
    BusquedaParcial = 2,       // the cell text begins with the value
    BusquedaPorValor = 4,      // compare the unformatted value text
    BusquedaMayusculas = 8,    // case-sensitive
};

// Where mostrarCelda places the cell in the view.
enum class PosicionVista : int {
    ArribaIzquierda = 0, ArribaCentro = 1, ArribaDerecha = 2,
    CentroIzquierda = 3, Centro = 4, CentroDerecha = 5,
    AbajoIzquierda = 6, AbajoCentro = 7, AbajoDerecha = 8,
    Cercana = 9, // only scroll as much as needed
};

// 0 normal (cells are entered), 1 read-only, 2 row mode (a click selects the
// whole row, nothing is typed).
enum class ModoOperacion : int { Normal = 0, SoloLectura = 1, Fila = 2 };

// Source of a grid in virtual mode: the grid asks it for values only when a
// row comes into view; nothing is copied. Cells written with setTexto/setValor
// take precedence over the source.
class FuenteVirtual {
public:
    virtual ~FuenteVirtual() = default;
    virtual int filas() const = 0;
    virtual QVariant valor(int fila, int columna) const = 0; // 1-based
    virtual QColor fondoFila(int /*fila*/) const { return {}; }
};

class ModeloSpread;

class Spread : public QTableView {
    Q_OBJECT
public:
    explicit Spread(QWidget* padre = nullptr);
    ~Spread() override;

    // --- size
    int maxColumnas() const;
    void setMaxColumnas(int n);
    int maxFilas() const;
    void setMaxFilas(int n);
    // The last row (column) that holds a value; 0 when none.
    int filasConDatos() const;
    int columnasConDatos() const;
    void insertarFilas(int antesDe, int cantidad = 1);
    void eliminarFilas(int desde, int cantidad = 1);

    // --- values (row 0 = header texts)
    QString texto(int col, int fila) const;          // as shown
    QString textoValor(int col, int fila) const;     // unformatted: "1234.5", "2024-02-29"
    QVariant valor(int col, int fila) const;
    void setTexto(int col, int fila, const QString& t);
    void setValor(int col, int fila, const QVariant& v);
    Monto monto(int col, int fila) const;            // numeric cells; 0 when empty
    bool marcada(int col, int fila) const;           // check box ticked
    void setMarcada(int col, int fila, bool v);
    QString textoEncabezado(int col) const { return texto(col, 0); }
    // Replaces the values of row `fila` (value i-1 for column i) in one step.
    void setFila(int fila, const QVector<QVariant>& valores);
    // Sum of a numeric column, exact.
    Monto sumarColumna(int col, int desde = 1, int hasta = -1) const;

    // --- formats of a block
    void setTipoCelda(int col, int fila, int col2, int fila2, const DefinicionCelda& d);
    DefinicionCelda tipoCelda(int col, int fila) const;
    DefinicionCelda tipoColumna(int col) const;      // the column's own type
    void setBloqueada(int col, int fila, int col2, int fila2, bool b);
    bool bloqueada(int col, int fila) const;
    void setColorFondo(int col, int fila, int col2, int fila2, const QColor& c);
    QColor colorFondo(int col, int fila) const;      // invalid = default
    void setColorTexto(int col, int fila, int col2, int fila2, const QColor& c);
    QColor colorTexto(int col, int fila) const;
    void setNegrita(int col, int fila, int col2, int fila2, bool b);
    bool negrita(int col, int fila) const;
    void setAlineacion(int col, int fila, int col2, int fila2, Alineacion a);
    Alineacion alineacion(int col, int fila) const;
    void limpiarDatos(int col, int fila, int col2, int fila2);     // formats stay
    void limpiarTodo(int col, int fila, int col2, int fila2);      // data and formats

    // --- hidden rows and columns, widths
    void setFilaOculta(int fila, bool oculta);
    bool filaOculta(int fila) const;
    void setColumnaOculta(int col, bool oculta);
    bool columnaOculta(int col) const;
    void setAnchoColumna(int col, double unidades);
    double anchoColumna(int col) const;
    // Width in units of the widest text of the column (header included).
    double anchoTextoMaximo(int col) const;
    double unidadesDeTexto(const QString& t, bool negrita = false) const;

    // --- active cell, scrolling, selection, modes
    int columnaActiva() const;
    int filaActiva() const;
    void setCeldaActiva(int col, int fila);
    void mostrarCelda(int col, int fila, PosicionVista p);
    int filaSuperior() const;
    void seleccionarBloque(int col, int fila, int col2, int fila2);
    void limpiarSeleccion();
    ModoOperacion modoOperacion() const { return modo_; }
    void setModoOperacion(ModoOperacion m);
    // Starts (true) or ends (false) editing the active cell.
    void setModoEdicion(bool editar);
    bool enEdicion() const;
    QString textoEditor() const;  // the text being typed, while editing

    // --- virtual mode
    void setFuenteVirtual(std::shared_ptr<FuenteVirtual> f);
    bool modoVirtual() const;
    void refrescarVirtual();      // the source changed (new order, new rows)

    // --- search, sort, export
    // First row in [desde, hasta] (hasta -1 = last row) of the column whose
    // cell matches the text; -1 when none. Compares in memory.
    int buscarEnColumna(int col, int desde, int hasta, const QString& valor, int flags) const;
    struct ClaveOrden { int columna; bool ascendente = true; };
    // Sorts whole rows fromRow..toRow (stable; formats travel with the row).
    void ordenarFilas(const QVector<ClaveOrden>& claves, int desde = 1, int hasta = -1);
    // Tab-delimited text: the header line, then one line per row 1..last
    // row holding data; hidden rows and columns left out; CRLF line ends.
    QString textoTabulado() const;
    bool exportarTabulado(const QString& ruta) const;
    // Paints rows 1..ultimaFila (all visible columns) on the printer, page by
    // page, under `encabezado`, which paints the page header and returns its
    // height.
    void pintarImpresion(QPrinter& p, int ultimaFila,
                         const std::function<int(QPainter&, const QRect&, int pagina)>& encabezado) const;

    // Bulk loads: no repaint per cell between the two calls.
    void iniciarCarga();
    void terminarCarga();
    // Reorders rows desde.. : the row at position desde+i becomes old row orden[i].
    void permutarFilas(int desde, const std::vector<int>& orden);

    ModeloSpread* modelo() const { return modelo_; }

signals:
    void clic(int col, int fila);
    void dobleClic(int col, int fila);
    void clicDerecho(int col, int fila, const QPoint& global);
    void casillaCambiada(int col, int fila, bool marcada);   // a check box clicked by the user
    void celdaCambiada(int col, int fila);                   // a value typed by the user
    void dejarCelda(int col, int fila, int nuevaCol, int nuevaFila);
    void modoEdicionCambiado(int col, int fila, bool entrando, bool cambio);
    // Keys before the grid handles them: accept the event to consume it.
    void teclaPresionada(QKeyEvent* e);
    void menuContextual(const QPoint& global);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    bool edit(const QModelIndex& i, EditTrigger t, QEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint h) override;

private:
    friend class DelegadoSpread;
    int pixelesDeUnidades(double u) const;
    ModeloSpread* modelo_;
    ModoOperacion modo_ = ModoOperacion::Normal;
    QWidget* editor_ = nullptr;
    QString textoAlEntrar_;
    QVector<double> anchos_;
};

// Formats a decimal with grouping and the given separators.
QString formatearDecimal(const Decimal& d, int decimales, bool miles, QChar decimal, QChar separadorMiles);

} // namespace lib
