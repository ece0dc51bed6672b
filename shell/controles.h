#pragma once
// The one control factory of the windows, and the box behaviours they share.
//
// A data control is made in one call: its object name (the name tests and
// the focus of a refusal use), its tag (the column it shows, see
// shell/etiquetas.h), its length and its validator, and what it does
// besides (Enter moves on, capitals, ...):
//
//   txtCodigo = crearCaja(Frame1, "txtCodigo", "C_OB_Codigo", Documentos::kLargoCodigo, validadorDigitos());
//   txtNombre = crearCaja(Frame1, "txtNombre", "C_OB_Nombre", Documentos::kLargoNombre,
//                         CajaEnterAvanza | CajaMayusculas);
//   TxtObservacion = crearCajaLineas(Frame1, "TxtObservacion", "C_OB_Observacion", Documentos::kLargoObservacion);
//   chkEgreso = crearCasilla(fraControles, "chkEgreso", "De Egreso", "N_OB_Egreso");
//   txtCuenta = crearCaja<CajaBusqueda>(Frame1, "txtCuenta", "N_OB_Cuenta", 12);   // a box of its own kind
//
// An empty tag binds the control to no column; a length of 0 leaves the
// box unlimited; a validator made without a parent becomes the box's. The
// window then declares its data controls with the column list of its table
// (VentanaRegistro::declararControles), and the map of shell/mapacontroles.h
// joins each tagged control to its field: a field is named once, in its tag.

#include <QFlags>
#include <QLineEdit>
#include <QString>
#include <concepts>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QPlainTextEdit;
class QValidator;

namespace lib {

// What a box does besides holding its text.
enum OpcionCaja : unsigned {
    CajaSimple = 0,
    CajaEnterAvanza = 0x1,        // Enter moves the focus on, as Tab
    CajaMayusculas = 0x2,         // its text turns to capitals when it loses the focus
    CajaSeleccionaAlEntrar = 0x4, // its whole text is selected when it takes the focus
    CajaNumero = 0x8,             // right-aligned, as a number
    CajaClave = 0x10,             // the typed characters are hidden
    CajaSoloLectura = 0x20,       // shown, never typed
};
Q_DECLARE_FLAGS(OpcionesCaja, OpcionCaja)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpcionesCaja)

// Names, tags, limits and checks a box made by the caller (a box of its
// own kind); returns it.
QLineEdit* prepararCaja(QLineEdit* caja, const QString& nombre, const QString& etiqueta, int largo,
                        QValidator* validador, OpcionesCaja opciones);

// A box of kind C (QLineEdit or a kind derived from it, made as C(padre)).
template <class C = QLineEdit>
    requires std::derived_from<C, QLineEdit>
C* crearCaja(QWidget* padre, const QString& nombre, const QString& etiqueta = QString(), int largo = 0,
             QValidator* validador = nullptr, OpcionesCaja opciones = CajaSimple)
{
    auto* c = new C(padre);
    prepararCaja(c, nombre, etiqueta, largo, validador, opciones);
    return c;
}
template <class C = QLineEdit>
    requires std::derived_from<C, QLineEdit>
C* crearCaja(QWidget* padre, const QString& nombre, const QString& etiqueta, int largo, OpcionesCaja opciones)
{
    return crearCaja<C>(padre, nombre, etiqueta, largo, nullptr, opciones);
}

// A multi-line box of at most `largo` characters (0: unlimited); Tab
// leaves it. Of the options it takes CajaMayusculas and CajaSoloLectura.
QPlainTextEdit* crearCajaLineas(QWidget* padre, const QString& nombre, const QString& etiqueta, int largo,
                                OpcionesCaja opciones = CajaSimple);
// A check box with its caption.
QCheckBox* crearCasilla(QWidget* padre, const QString& nombre, const QString& texto,
                        const QString& etiqueta = QString());
// A push button with its caption and, when given, its tool tip.
QPushButton* crearBoton(QWidget* padre, const QString& nombre, const QString& texto,
                        const QString& ayuda = QString());
// The narrow "..." button beside a box that opens its lookup list or a
// file dialog.
QPushButton* crearBotonLista(QWidget* padre, const QString& nombre);

// A validator that takes only the digits 0-9 (for crearCaja).
QValidator* validadorDigitos();

// --- box behaviours
void soloDigitos(QLineEdit* caja);                          // only 0-9 can be typed
void seleccionarAlEntrar(QLineEdit* caja);                  // the whole text is selected on focus
void enterComoTab(QWidget* control);                        // Enter moves the focus on, as Tab
void alPulsarEnter(QWidget* control, std::function<void()> accion);  // Enter runs the action, nothing else
void copiarDesdeHasta(QLineEdit* desde, QLineEdit* hasta);  // every change of "from" is copied into "to"
// Moves the focus from `control` to the next control of the tab order.
void enfocarSiguiente(QWidget* control);
// The box's text turns to capitals when it loses the focus (a text box or
// a multi-line box).
void mayusculasAlSalir(QWidget* caja);
// A multi-line box that holds at most `largo` characters: what goes past
// the limit is dropped.
void limitarLargo(QPlainTextEdit* caja, int largo);

// A date picker (calendar popup, dd/MM/yyyy unless `formato` says
// otherwise) never narrower than a whole date, however a layout squeezes
// its row. Of the options it takes CajaEnterAvanza. A format that names
// the month shows it in Spanish ("septiembre/2026").
QDateEdit* crearSelectorFecha(QWidget* padre, const QString& nombre, const QString& etiqueta = QString(),
                              OpcionesCaja opciones = CajaSimple, const QString& formato = QString());

// The widest a window gets: the smallest screen served is 1366 pixels
// wide, and the main window's frame and the window's own take a few.
inline constexpr int kAnchoMaximoVentana = 1340;
// Widens the window, up to kAnchoMaximoVentana, to what its layout needs
// and to its whole caption in the title bar.
void ajustarAnchoAlTitulo(QWidget* ventana);

// The foot of a run window, from row `fila` of its grid across `columnas`
// columns: the running pass's text (lblMensaje, wrapped within the
// window's width), its progress bar
// (Progreso, without text) and the buttons Aceptar and Cancelar at the
// right; a window's own buttons go into `botones` before Aceptar.
struct PieCorrida {
    QLabel* lblMensaje = nullptr;
    QProgressBar* Progreso = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QHBoxLayout* botones = nullptr;
};
PieCorrida crearPieCorrida(QWidget* padre, QGridLayout* l, int fila, int columnas, bool aceptarPorDefecto = true);
// Shows the running pass on a run window's foot: its text, how far it is
// (`hecho` of `total`), and lets the window repaint.
void mostrarAvance(QLabel* texto, QProgressBar* barra, const QString& etapa, qint64 hecho, qint64 total);

} // namespace lib
