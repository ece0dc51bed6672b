#pragma once
// The widgets and event handling the two line editors share: the journal
// entry (frmRegistro) and the intercompany counterpart editor
// (frmConsolidacion). Both show a model's line fields, keyed by Campo, over
// a voucher grid with its search popup and a totals footer; what differs
// (the header, the layout of the line, the grid's columns, the toolbar)
// stays in each window.

#include <QHash>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "database/recordset.h"
#include "journal/modeloregistro.h"
#include "services/resultado.h"
#include "services/sesion.h"

class QEvent;
class QFocusEvent;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QObject;
class QWidget;

namespace lib {

class Spread;
class clsSpread;

namespace editorlinea {

// A field of the line: named after its control, `largo` characters at
// most (0: no limit), with the value tag that drives its keys.
QLineEdit* caja(QWidget* p, Campo c, int largo, const char* tag = nullptr);
// A name beside a code: shown, never typed.
QLineEdit* cajaNombre(QWidget* p, Campo c);

bool esEnter(const QKeyEvent* k);
// The line field whose control `o` is, when it is one of `controles`.
std::optional<Campo> campoDe(QObject* o, const QHash<int, QWidget*>& controles);
// The fields that take only digits, and the code fields where the none
// marker cannot be typed.
bool soloDigitos(Campo c);
bool esCodigo(Campo c);
bool esMonto(Campo c);

// What a field keeps of a typed or pasted text: digits only in a digit
// field, no none marker in a code field.
QString limpiarTexto(Campo c, const QString& t);
// A key (not Enter) in a line edit of the field: true when it is consumed
// (refused, or typed as the decimal separator in its place).
bool filtrarTecla(Campo c, QObject* o, QKeyEvent* k, QChar separador);
// Selects the whole text of a field taking the focus: a click places the
// caret after the focus arrives, so then once it has; any other way in,
// at once.
void seleccionarAlEntrar(QLineEdit* t, const QFocusEvent* e);

// The line number and account frames at the top of the line.
struct MarcosLinea {
    QGroupBox *FrameNumeroLinea, *FrameCuenta;
    QLineEdit *linea, *cuenta, *nombreCuenta;
};
MarcosLinea crearMarcosLinea(QGroupBox* FrameLinea);

// "DOCUMENTO CONCILIADO", hidden.
QGroupBox* crearMarcoConciliado(QWidget* padre);

// The footer: the difference panel (kept in place while hidden) and the
// two totals.
struct Pie {
    QWidget* w;
    QFrame* Picture3;
    QLabel *Label12, *lblTotalDebito, *lblTotalCredito;
};
Pie crearPie(QWidget* padre, const QString& textoDiferencia);

// The grid's popup "Ventana" (object name "5100") with "BuscarV" (F3) and
// "IrAFila" (F4), each handing its key to `ejecutar`.
QMenu* crearMenuGrilla(QWidget* ventana, const std::function<void(const QString&)>& ejecutar);

// The voucher grid's headers and cell types: whole numbers, amounts and
// the rate in the workstation's separators, dates; browsing by rows once
// the caller has set its widths.
struct TiposGrilla {
    QVector<int> enteros, montos, fechas;
    int tasa = 0;
};
void formatearGrilla(Spread& g, const QStringList& encabezados, const TiposGrilla& t);
// The grid emptied and filled with `filas` rows (`fila(i)` the cells of
// row i + 1), one empty row after them.
void cargarGrilla(Spread& g, clsSpread& s, int columnas, int filas, const std::function<QVector<QVariant>(int)>& fila);

// Runs a step of a model: a failure told with the editor as it was, else
// the widgets refreshed, a refusal shown and the focus moved.
void ejecutarPaso(QWidget* ventana, const std::function<Resultado()>& f, const std::function<void()>& refrescar,
                  const std::function<void()>& enfocar);
// The focus to the field `w` (selected when asked) when it can take it;
// else, when the field that had it was just locked, to the grid, so the
// window's keys stay live.
void aplicarFoco(QWidget* ventana, QWidget* w, bool seleccionar, QWidget* grilla);

// The grid popup's two items over the search record set, read on first
// use (`leer`) and afresh before each use after it.
void ejecutarPopup(QWidget* ventana, Spread& g, std::optional<Recordset>& rcs,
                   const std::function<Recordset()>& leer, const QString& clave, int columnaBusqueda);

// A window's step runner (its `paso`).
using Paso = std::function<void(const std::function<Resultado()>&)>;
// A step that cannot be refused.
std::function<Resultado()> sinRechazo(std::function<void()> f);
// Runs `f` as a step; true when it succeeded (the record protocol's answer).
bool pasoHecho(const Paso& paso, const std::function<Resultado()>& f);

// The events of a field handed over to the model through the window's
// step runner `paso`: a changed text, a key.
template <class Modelo>
void alCambiarTexto(Modelo& m, bool sincronizando, Campo c, const QString& t,
                    const Paso& paso)
{
    if (sincronizando)
        return;
    const QString limpio = limpiarTexto(c, t);
    paso(sinRechazo([&m, c, limpio] { m.fijarTexto(c, limpio); }));
}

template <class Modelo>
bool teclaDeCampo(Modelo& m, Campo c, QObject* o, QKeyEvent* k,
                  const Paso& paso)
{
    if (esEnter(k)) {
        paso([&m, c] { return m.Enter(c); });
        return true;
    }
    return filtrarTecla(c, o, k, m.separadores.decimal);
}

// A grid row chosen while browsing: its line into the editor (an empty
// row changes nothing).
template <class Modelo>
void alCambiarFila(Modelo& m, bool sincronizando, int fila,
                   const Paso& paso)
{
    if (sincronizando || m.AccionRegistro != AccNinguna)
        return; // while a line is typed the editor is not the grid's
    m.filaActual = fila;
    if (fila > m.lineas().size())
        return;
    paso(sinRechazo([&m, fila] { m.CargarLineaEditor(fila); }));
}

void abrirPopup(QMenu* popup, const QPoint& global);

// The right click on the grid while browsing its lines: the search column
// taken and the popup shown.
template <class Modelo>
void menuGrilla(Modelo& m, int filaActiva, QMenu* popup, int columna, const QPoint& global)
{
    if (m.AccionRegistro != AccNinguna || m.lineas().isEmpty() || filaActiva > m.lineas().size())
        return;
    m.ColumnaBusqueda = std::max(1, columna);
    abrirPopup(popup, global);
}

} // namespace editorlinea
} // namespace lib
