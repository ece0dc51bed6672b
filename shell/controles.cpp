/*
 * Creates and equips the controls that windows share: text boxes, check boxes, buttons, date
 * pickers and the footer of a long run. The factory functions set name, tag and look, and add
 * behaviours such as Enter moving on or capitals on leaving, in several of them chosen by
 * OpcionesCaja flags. Behaviours are event filters owned by their control or signal connections
 * bound to it, so they end with the control and callers have nothing to release.
 */
#include "shell/controles.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "shell/etiquetas.h"

namespace lib {

namespace {

// Selects the box's whole text once it has the focus (after the click
// that gave it, which would otherwise place the cursor).
class SeleccionarAlEntrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* caja = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        return false;
    }
};

// Enter (or the keypad's Enter) on the control runs the action and goes
// no further: the window's own Enter-moves-on does not move the focus
// again.
class AlEnter : public QObject {
public:
    AlEnter(QObject* padre, std::function<void()> accion) : QObject(padre), accion_(std::move(accion)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter carries KeypadModifier, which is masked out; Enter with Shift, Ctrl
        // or Alt passes through untouched.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        accion_();
        return true;
    }

private:
    std::function<void()> accion_;
};

// Capitals when a multi-line box loses the focus.
class MayusculasAlSalir : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            if (auto* p = qobject_cast<QPlainTextEdit*>(o); p && p->toPlainText() != p->toPlainText().toUpper())
                p->setPlainText(p->toPlainText().toUpper());
        return false;
    }
};

void nombrarYEtiquetar(QWidget* w, const QString& nombre, const QString& etiqueta)
{
    w->setObjectName(nombre);
    if (!etiqueta.isEmpty())
        asignarEtiqueta(w, etiqueta);
}

} // namespace

// ---------------------------------------------------------------- factory

QLineEdit* prepararCaja(QLineEdit* caja, const QString& nombre, const QString& etiqueta, int largo,
                        QValidator* validador, OpcionesCaja opciones)
{
    nombrarYEtiquetar(caja, nombre, etiqueta);
    if (largo > 0)
        caja->setMaxLength(largo);
    if (validador) {
        // setValidator does not take ownership, so the box is made the parent. Each box therefore
        // needs a validator of its own.
        validador->setParent(caja);
        caja->setValidator(validador);
    }
    if (opciones & CajaEnterAvanza)
        QObject::connect(caja, &QLineEdit::returnPressed, caja, [caja] { enfocarSiguiente(caja); });
    if (opciones & CajaMayusculas)
        mayusculasAlSalir(caja);
    if (opciones & CajaSeleccionaAlEntrar)
        seleccionarAlEntrar(caja);
    // Only aligns the text; what may be typed depends on the validator passed in.
    if (opciones & CajaNumero)
        caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (opciones & CajaClave)
        caja->setEchoMode(QLineEdit::Password);
    if (opciones & CajaSoloLectura)
        caja->setReadOnly(true);
    return caja;
}

QPlainTextEdit* crearCajaLineas(QWidget* padre, const QString& nombre, const QString& etiqueta, int largo,
                                OpcionesCaja opciones)
{
    auto* p = new QPlainTextEdit(padre);
    nombrarYEtiquetar(p, nombre, etiqueta);
    // Without this, Tab would insert a tab character instead of leaving the box.
    p->setTabChangesFocus(true);
    if (largo > 0)
        limitarLargo(p, largo);
    if (opciones & CajaMayusculas)
        mayusculasAlSalir(p);
    if (opciones & CajaSoloLectura)
        p->setReadOnly(true);
    return p;
}

QCheckBox* crearCasilla(QWidget* padre, const QString& nombre, const QString& texto, const QString& etiqueta)
{
    auto* k = new QCheckBox(texto, padre);
    nombrarYEtiquetar(k, nombre, etiqueta);
    return k;
}

QPushButton* crearBoton(QWidget* padre, const QString& nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    if (!ayuda.isEmpty())
        b->setToolTip(ayuda);
    return b;
}

QPushButton* crearBotonLista(QWidget* padre, const QString& nombre)
{
    QPushButton* b = crearBoton(padre, nombre, QStringLiteral("..."));
    b->setFixedWidth(32);
    return b;
}

// Accepts an empty text and any number of digits, so leading zeros and long codes are kept. It
// comes without a parent: the caller has to give it one, as soloDigitos and prepararCaja do.
QValidator* validadorDigitos() { return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*"))); }

// ---------------------------------------------------------------- behaviours

void soloDigitos(QLineEdit* caja)
{
    QValidator* v = validadorDigitos();
    v->setParent(caja);
    caja->setValidator(v);
}

void seleccionarAlEntrar(QLineEdit* caja) { caja->installEventFilter(new SeleccionarAlEntrar(caja)); }

void enterComoTab(QWidget* control)
{
    // Works on the key press itself, so it also serves controls that have no returnPressed signal,
    // such as the date picker.
    alPulsarEnter(control, [control] { enfocarSiguiente(control); });
}

void alPulsarEnter(QWidget* control, std::function<void()> accion)
{
    // Qt calls the filter installed last first, and this one consumes Enter. A second call on the
    // same control therefore replaces the earlier action in effect.
    control->installEventFilter(new AlEnter(control, std::move(accion)));
}

void copiarDesdeHasta(QLineEdit* desde, QLineEdit* hasta)
{
    // One way only: `hasta` can be edited on its own, but the next change of `desde`, typed or set
    // by code, overwrites it.
    QObject::connect(desde, &QLineEdit::textChanged, hasta, [hasta](const QString& t) { hasta->setText(t); });
}

void enfocarSiguiente(QWidget* control)
{
    // The focus chain is a ring, so coming back to `control` means that no other control qualifies
    // and the focus stays where it is. isVisibleTo, unlike isVisible, also works while the window
    // has not been shown yet.
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if (w->window() == control->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(control->window())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void mayusculasAlSalir(QWidget* caja)
{
    if (auto* e = qobject_cast<QLineEdit*>(caja)) {
        // editingFinished comes on Enter or on losing the focus, and setText does not raise it
        // again. A multi-line box has no such signal and gets the event filter below; other kinds
        // of widget are left unchanged.
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text() != e->text().toUpper())
                e->setText(e->text().toUpper());
        });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) {
        p->installEventFilter(new MayusculasAlSalir(p));
    }
}

void limitarLargo(QPlainTextEdit* caja, int largo)
{
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, largo] {
        const QString t = caja->toPlainText();
        if (t.size() <= largo)
            return;
        // With `largo` 5, "ABCDEF" becomes "ABCDE"; a letter typed in the middle pushes out the
        // last one. setPlainText emits textChanged again, but that nested call stops at the length
        // test. It also sends the cursor to the start, hence the move to the end.
        caja->setPlainText(t.left(largo));
        QTextCursor c = caja->textCursor();
        c.movePosition(QTextCursor::End);
        caja->setTextCursor(c);
    });
}

QDateEdit* crearSelectorFecha(QWidget* padre, const QString& nombre, const QString& etiqueta, OpcionesCaja opciones,
                              const QString& formato)
{
    auto* d = new QDateEdit(padre);
    nombrarYEtiquetar(d, nombre, etiqueta);
    d->setCalendarPopup(true);
    // Also matches "MMMM": formats that spell the month get Spanish names. The locale must be set
    // before the width is measured below, as the names decide it.
    if (formato.contains(QLatin1String("MMM")))
        d->setLocale(QLocale(QLocale::Spanish, QLocale::Venezuela));
    d->setDisplayFormat(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : formato);
    if (opciones & CajaEnterAvanza)
        enterComoTab(d);
    // The hint measures the format's widest date with the box's frame
    // and popup button.
    d->setMinimumWidth(d->sizeHint().width());
    return d;
}

void ajustarAnchoAlTitulo(QWidget* ventana)
{
    // Beside the caption a title bar holds the icon and three buttons.
    constexpr int kBotonesTitulo = 150;
    if (ventana->layout())
        ventana->layout()->activate();
    const int titulo = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(ventana->windowTitle()) + kBotonesTitulo;
    // A caption 250 wide asks for 400; if the controls need 320, the window gets 400, as long as
    // kAnchoMaximoVentana allows it.
    const int ancho = qMin(kAnchoMaximoVentana, std::max(ventana->minimumSizeHint().width(), titulo));
    // As a minimum, so that the frame the window sits in keeps it too.
    ventana->setMinimumWidth(ancho);
    // Widens but does not narrow, except down to the maximum; the height stays.
    ventana->resize(qMin(kAnchoMaximoVentana, std::max(ventana->width(), ancho)), ventana->height());
}

PieCorrida crearPieCorrida(QWidget* padre, QGridLayout* l, int fila, int columnas, bool aceptarPorDefecto)
{
    // Takes three rows of the grid, from `fila` to `fila` + 2. The widgets belong to `padre` and
    // the button row to the grid, so the returned struct only points to them. The buttons are not
    // connected here; that is left to the caller.
    PieCorrida p;
    p.lblMensaje = new QLabel(padre);
    p.lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    // A long pass text takes more lines, never the width of the controls above.
    p.lblMensaje->setWordWrap(true);
    l->addWidget(p.lblMensaje, fila, 0, 1, columnas);
    p.Progreso = new QProgressBar(padre);
    p.Progreso->setObjectName(QStringLiteral("Progreso"));
    p.Progreso->setTextVisible(false);
    l->addWidget(p.Progreso, fila + 1, 0, 1, columnas);
    p.botones = new QHBoxLayout;
    p.btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), padre);
    p.btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    p.btnAceptar->setDefault(aceptarPorDefecto);
    p.btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), padre);
    p.btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    p.botones->addStretch();
    p.botones->addWidget(p.btnAceptar);
    p.botones->addWidget(p.btnCancelar);
    l->addLayout(p.botones, fila + 2, 0, 1, columnas);
    return p;
}

void mostrarAvance(QLabel* texto, QProgressBar* barra, const QString& etapa, qint64 hecho, qint64 total)
{
    texto->setText(etapa);
    // At least 1, because a range of 0 to 0 turns the bar into a busy indicator. A total of 0
    // gives the range 0 to 1, and 12 done of 10 is shown as 10.
    const int maximo = int(std::max<qint64>(1, total));
    barra->setRange(0, maximo);
    barra->setValue(int(std::min<qint64>(hecho, maximo)));
    // Lets the window repaint and take clicks during a long pass. Slots, such as that of a cancel
    // button, can run inside this call, so the caller must expect its state to change here.
    QCoreApplication::processEvents();
}

} // namespace lib
