/*
 * Builds the widgets of a voucher line editor and turns its keys, focus changes and menu choices
 * into edits of the window's model. A field is known by its object name: `caja` writes it and
 * `campoDe` reads it back, so the event handlers can work with a Campo instead of a pointer. Typed
 * keys pass through `filtrarTecla`, changed text through `limpiarTexto`, and model work runs as a
 * step that `ejecutarPaso` follows with a redraw, a message and a focus move. Nothing is stored
 * between calls; windows, grid and record set come in from the caller.
 */
#include "journal/editorlinea.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>

#include "grid/clsspread.h"
#include "grid/herramientas.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "journal/diario.h"
#include "journal/lineas.h"
#include "journal/teclas.h"
#include "services/mensajes.h"
#include "shell/etiquetas.h"

namespace lib::editorlinea {

QLineEdit* caja(QWidget* p, Campo c, int largo, const char* tag)
{
    auto* e = new QLineEdit(p);
    e->setObjectName(nombreControl(c));
    // Passing 0 on to Qt would make a box that holds no text at all, so 0 leaves Qt's default
    // limit in place.
    if (largo > 0)
        e->setMaxLength(largo);
    if (tag)
        asignarEtiqueta(e, QLatin1String(tag));
    return e;
}

QLineEdit* cajaNombre(QWidget* p, Campo c)
{
    QLineEdit* e = caja(p, c, 0);
    e->setReadOnly(true);
    // A read-only QLineEdit still takes the focus, so without this Tab would stop on a box where
    // nothing can be entered.
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }")); // shown, never typed
    return e;
}

// Qt reports the main Enter key and the keypad one as different keys; both count.
bool esEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
// A null object or one that is not a widget gives no field. A known name is not enough either: the
// field must also be a key of `controles`, so a field this window does not register is left alone.
std::optional<Campo> campoDe(QObject* o, const QHash<int, QWidget*>& controles)
{
    auto* w = qobject_cast<QWidget*>(o);
    const auto campo = w ? campoDeControl(w->objectName()) : std::nullopt;
    if (!campo || !controles.contains(int(*campo)))
        return std::nullopt;
    return campo;
}

// The three groups share no field, so at most one branch applies in `limpiarTexto` and
// `filtrarTecla`. A field outside them takes its text and keys unrestricted.
bool soloDigitos(Campo c) { return c == Campo::Dia || c == Campo::Cuenta || c == Campo::CodigoComprobante; }
bool esCodigo(Campo c) { return c == Campo::Tercero || c == Campo::Concepto || c == Campo::TipoDocumento; }
bool esMonto(Campo c) { return c == Campo::Debito || c == Campo::Credito; }

// Covers what `filtrarTecla` cannot see, such as a paste: "11-05 a" in Cuenta becomes "1105".
// Amount fields come back unchanged, since their rules are applied key by key.
QString limpiarTexto(Campo c, const QString& t)
{
    QString limpio = t;
    if (soloDigitos(c))
        limpio.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    else if (esCodigo(c))
        limpio.remove(diario::Ninguno);
    return limpio;
}

bool filtrarTecla(Campo c, QObject* o, QKeyEvent* k, QChar separador)
{
    auto* e = qobject_cast<QLineEdit*>(o);
    if (!e)
        return false;
    // The separator is converted before the tests, so they judge the character that would really
    // enter the box and not the key pressed.
    const QString tecla = teclas::convertirSeparador(k->text(), etiquetaDe(o), separador);
    bool acepta = true;
    if (soloDigitos(c))
        acepta = teclas::aceptaDigito(tecla);
    else if (esCodigo(c))
        acepta = teclas::aceptaCodigo(tecla);
    else if (esMonto(c))
        acepta = teclas::aceptaMonto(tecla, e->text(), separador);
    if (!acepta)
        return true;
    // Left to itself the box would insert the original character. The converted one is inserted
    // here, replacing a selection as typing does, and the event is consumed so that it does not
    // enter twice.
    if (tecla != k->text()) {
        e->insert(tecla);
        return true;
    }
    return false;
}

void seleccionarAlEntrar(QLineEdit* t, const QFocusEvent* e)
{
    // The zero timer waits until control returns to the event loop, when the click has been
    // handled; selecting now would be undone by the caret. With `t` as context, the call is
    // dropped if the box is destroyed first.
    if (e->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, t, [t] { t->selectAll(); });
    else
        t->selectAll();
}

// Both frames are children of `FrameLinea` but are put in no layout here, so the caller has to
// place them.
MarcosLinea crearMarcosLinea(QGroupBox* FrameLinea)
{
    MarcosLinea m;
    m.FrameNumeroLinea = new QGroupBox(QStringLiteral("Línea Nº"), FrameLinea);
    m.FrameNumeroLinea->setObjectName(QStringLiteral("FrameNumeroLinea"));
    // Disabling the frame disables the box inside it too.
    m.FrameNumeroLinea->setEnabled(false);
    auto* fl = new QHBoxLayout(m.FrameNumeroLinea);
    m.linea = cajaNombre(m.FrameNumeroLinea, Campo::Linea);
    m.linea->setAlignment(Qt::AlignRight);
    m.linea->setMaximumWidth(70);
    fl->addWidget(m.linea);

    m.FrameCuenta = new QGroupBox(QStringLiteral("Cuenta"), FrameLinea);
    m.FrameCuenta->setObjectName(QStringLiteral("FrameCuenta"));
    auto* fcu = new QHBoxLayout(m.FrameCuenta);
    m.cuenta = caja(m.FrameCuenta, Campo::Cuenta, diario::LargoCuenta, "C_OB_Cuenta");
    m.cuenta->setMaximumWidth(120);
    m.nombreCuenta = cajaNombre(m.FrameCuenta, Campo::NombreCuenta);
    fcu->addWidget(m.cuenta);
    // The stretch of 1 gives the name the width the code box leaves free.
    fcu->addWidget(m.nombreCuenta, 1);
    return m;
}

QGroupBox* crearMarcoConciliado(QWidget* padre)
{
    auto* frameConciliado = new QGroupBox(padre);
    frameConciliado->setObjectName(QStringLiteral("frameConciliado"));
    auto* fc = new QHBoxLayout(frameConciliado);
    auto* conciliado = new QLabel(QStringLiteral("DOCUMENTO CONCILIADO"), frameConciliado);
    conciliado->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    fc->addWidget(conciliado);
    frameConciliado->hide();
    return frameConciliado;
}

Pie crearPie(QWidget* padre, const QString& textoDiferencia)
{
    Pie r;
    r.w = new QWidget(padre);
    auto* h = new QHBoxLayout(r.w);
    h->setContentsMargins(0, 0, 0, 0);
    r.Picture3 = new QFrame(r.w);
    r.Picture3->setObjectName(QStringLiteral("Picture3"));
    r.Picture3->setFrameShape(QFrame::Box);
    // The selector names the panel because QLabel derives from QFrame: a bare QFrame rule would
    // draw the border around the label inside as well.
    r.Picture3->setStyleSheet(QStringLiteral("QFrame#Picture3 { border: 1px solid #b00000; background: #fff4f4; }"));
    auto* p = new QHBoxLayout(r.Picture3);
    r.Label12 = new QLabel(textoDiferencia, r.Picture3);
    r.Label12->setObjectName(QStringLiteral("Label12"));
    r.Label12->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    p->addWidget(r.Label12);
    // The panel comes and goes without moving the grid above it.
    QSizePolicy politica = r.Picture3->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    r.Picture3->setSizePolicy(politica);
    r.Picture3->hide();
    h->addWidget(r.Picture3);
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("Totales"), r.w));
    r.lblTotalDebito = new QLabel(r.w);
    r.lblTotalDebito->setObjectName(QStringLiteral("lblTotalDebito"));
    r.lblTotalCredito = new QLabel(r.w);
    r.lblTotalCredito->setObjectName(QStringLiteral("lblTotalCredito"));
    for (QLabel* t : {r.lblTotalDebito, r.lblTotalCredito}) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMinimumWidth(150);
        t->setFrameShape(QFrame::StyledPanel);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        h->addWidget(t);
    }
    return r;
}

// The returned menu is a container: what appears on screen is its submenu "5100", which
// `abrirPopup` finds by that name. Renaming it would make the right click show nothing.
QMenu* crearMenuGrilla(QWidget* ventana, const std::function<void(const QString&)>& ejecutar)
{
    auto* smxPopUpMain = new QMenu(ventana);
    smxPopUpMain->setObjectName(QStringLiteral("smxPopUpMain"));
    QMenu* menu = smxPopUpMain->addMenu(QStringLiteral("Ventana"));
    menu->setObjectName(QStringLiteral("5100"));
    QAction* buscar = menu->addAction(ventana->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                      QStringLiteral("&Buscar Valor"));
    buscar->setObjectName(QStringLiteral("BuscarV"));
    buscar->setShortcut(QKeySequence(Qt::Key_F3));
    buscar->setShortcutContext(Qt::WidgetShortcut); // shown only: F3 goes through the key map
    QAction* ir = menu->addAction(ventana->style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("&Ir a Fila"));
    ir->setObjectName(QStringLiteral("IrAFila"));
    ir->setShortcut(QKeySequence(Qt::Key_F4));
    ir->setShortcutContext(Qt::WidgetShortcut);
    // Both handlers hold their own copy of `ejecutar`, since the reference may be gone by the time
    // an item is chosen.
    QObject::connect(buscar, &QAction::triggered, ventana, [ejecutar] { ejecutar(QStringLiteral("BuscarV")); });
    QObject::connect(ir, &QAction::triggered, ventana, [ejecutar] { ejecutar(QStringLiteral("IrAFila")); });
    return smxPopUpMain;
}

void abrirPopup(QMenu* popup, const QPoint& global)
{
    if (QMenu* m = popup->findChild<QMenu*>(QStringLiteral("5100")))
        m->popup(global);
}

void formatearGrilla(Spread& g, const QStringList& encabezados, const TiposGrilla& t)
{
    const int columnas = int(encabezados.size());
    g.setMaxColumnas(columnas);
    g.setMaxFilas(1);
    // Grid columns count from 1 and the list from 0, so the first header goes to column 1 of row
    // 0, the heading row.
    for (int c = 1; c <= columnas; ++c)
        g.setTexto(c, 0, encabezados[c - 1]);
    g.setNegrita(1, 0, columnas, 0, true);
    const Separadores s = Separadores::delSistema();
    DefinicionCelda entero;
    entero.tipo = TipoCelda::Entero;
    DefinicionCelda monto;
    monto.tipo = TipoCelda::Moneda;
    monto.decimales = 2;
    monto.separadorMiles = true;
    monto.caracterDecimal = s.decimal;
    monto.caracterMiles = s.miles;
    // Copied from the amount cell, so the rate keeps the same separators and thousands grouping
    // and differs in type and in its 6 decimals.
    DefinicionCelda tasa = monto;
    tasa.tipo = TipoCelda::Numero;
    tasa.decimales = 6;
    DefinicionCelda fecha;
    fecha.tipo = TipoCelda::Fecha;
    for (int c : t.enteros)
        g.setTipoCelda(c, -1, c, -1, entero);
    for (int c : t.montos)
        g.setTipoCelda(c, -1, c, -1, monto);
    g.setTipoCelda(t.tasa, -1, t.tasa, -1, tasa);
    for (int c : t.fechas)
        g.setTipoCelda(c, -1, c, -1, fecha);
    FormatoColumnasSpread(g);
}

void cargarGrilla(Spread& g, clsSpread& s, int columnas, int filas, const std::function<QVector<QVariant>(int)>& fila)
{
    g.iniciarCarga();
    // The old rows are cleared while the grid still has its old size, before the row count changes
    // for the new lines.
    if (g.filasConDatos() > 0)
        s.Accion_Spread7(g, 1, 1, g.filasConDatos(), columnas, AccionLimpiarDatos);
    // One empty row always follows the lines.
    g.setMaxFilas(filas + 1);
    // With 3 lines the grid gets 4 rows and rows 1 to 3 are filled. Choosing row 4 then makes
    // `alCambiarFila` record the row and stop, because 4 is greater than the number of lines.
    for (int i = 0; i < filas; ++i)
        g.setFila(i + 1, fila(i));
    g.terminarCarga();
}

// Adapts a function without an answer to the step runner's signature. An exception from `f` is not
// turned into a Resultado; it goes on to whoever runs the step.
std::function<Resultado()> sinRechazo(std::function<void()> f)
{
    return [f = std::move(f)] {
        f();
        return Resultado::exito();
    };
}

// A Paso returns nothing, so the answer comes out through `hecho`. It stays false when `f` throws
// or is not run. The lambda holds references to locals, so the runner must call it before
// returning, not later.
bool pasoHecho(const Paso& paso, const std::function<Resultado()>& f)
{
    bool hecho = false;
    paso([&] {
        Resultado r = f();
        hecho = r.ok();
        return r;
    });
    return hecho;
}

// The order matters: the widgets are redrawn before the message so the window behind it shows the
// model's new state, and the focus moves last because the message box would take it. A thrown
// error skips the focus move.
void ejecutarPaso(QWidget* ventana, const std::function<Resultado()>& f, const std::function<void()>& refrescar,
                  const std::function<void()>& enfocar)
{
    Resultado r;
    try {
        r = f();
    } catch (const std::exception& e) {
        // A failed lookup: its error, and the editor as it was.
        refrescar();
        Mensajes::mostrar(teclas::mensajeError(e), ventana);
        return;
    }
    refrescar();
    // A refusal without text is silent, yet the focus still moves, so a step can refuse and just
    // send the user to a field.
    if (!r && !r.mensaje().isEmpty())
        Mensajes::mostrar(Mensaje{r.mensaje(), r.titulo(), r.icono(), BtnAceptar, 0}, ventana);
    enfocar();
}

void aplicarFoco(QWidget* ventana, QWidget* w, bool seleccionar, QWidget* grilla)
{
    if (w && w->isEnabled() && w->isVisible()) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && seleccionar)
            e->selectAll();
        return;
    }
    // Reached when `w` is null, disabled or hidden. The focus stays where it is if an enabled
    // widget of this window has it; otherwise the grid takes it.
    const QWidget* actual = QApplication::focusWidget();
    if (!actual || !ventana->isAncestorOf(actual) || !actual->isEnabled())
        grilla->setFocus(Qt::OtherFocusReason);
}

void ejecutarPopup(QWidget* ventana, Spread& g, std::optional<Recordset>& rcs,
                   const std::function<Recordset()>& leer, const QString& clave, int columnaBusqueda)
{
    try {
        // `rcs` belongs to the caller and outlives the call. If `leer` throws, it stays empty and
        // the next use reads again instead of requerying.
        if (!rcs)
            rcs = leer();
        else
            rcs->requery();
        if (clave == QLatin1String("BuscarV")) {
            bool repetir = false;
            BuscarValorSpread(g, *rcs, columnaBusqueda, repetir);
            g.setFocus();
        } else if (clave == QLatin1String("IrAFila")) {
            // The record count is handed over as read just above, so it reflects the fresh query
            // and not the number of grid rows.
            IrAFilaSpread(g, rcs->cantidad());
            g.setFocus();
        }
    } catch (const std::exception& e) {
        Mensajes::mostrar(teclas::mensajeError(e), ventana);
    }
}

} // namespace lib::editorlinea
