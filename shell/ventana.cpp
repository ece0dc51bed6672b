/*
 * Carries a window from loading to deletion using a few flags, so that each hook runs at the right
 * moment whichever way the window is closed. cargar() runs the loading hook once; descargar(), the
 * close box and a failed load all end in terminar(), which runs once, signals the close and defers
 * deletion to the event loop. mostrarModal() waits for that signal in a loop of its own.
 */
#include "shell/ventana.h"

#include "services/sesion.h"
#include "services/mensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace lib {

Ventana::Ventana(QWidget* padre) : QWidget(padre)
{
    setAttribute(Qt::WA_DeleteOnClose, false); // deleted by terminar()
}

Ventana::~Ventana() = default;

// Null unless the direct parent is an MDI frame, which is how terminar() tells the two kinds of
// window apart.
QMdiSubWindow* Ventana::marco() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool Ventana::cargar()
{
    // A repeated call does not load again; it only reports whether the window is still in use.
    if (cargada_)
        return !descargada();
    cargando_ = true;
    try {
        Cargar();
    } catch (...) {
        cargando_ = false;
        // Marked as loaded even though loading failed, so that terminar() runs Descargar() and
        // releases what Cargar() had already taken. The exception then goes on to the caller.
        cargada_ = true;
        cierrePendiente_ = true;
        terminar();
        throw;
    }
    cargando_ = false;
    cargada_ = true;
    // Cargar() called descargar(). The window closes here without asking ConsultarDescarga().
    if (cierrePendiente_) {
        terminar();
        return false;
    }
    return true;
}

void Ventana::activar()
{
    if (cargada_ && !descargada())
        Activar();
}

bool Ventana::descargar()
{
    if (descargada())
        return true;
    if (cargando_) {
        // Gave up while loading: close once Cargar() has returned.
        cierrePendiente_ = true;
        return true;
    }
    if (!ConsultarDescarga())
        return false;
    terminar();
    return true;
}

void Ventana::terminar()
{
    if (descargada_)
        return;
    // Set before Descargar() runs, so a descargar() call from inside that hook returns at once
    // instead of closing twice.
    descargada_ = true;
    try {
        if (cargada_)
            Descargar();
    } catch (const std::exception& e) {
        msgError(e); // the window closes all the same
    }
    emit descargadaSenal();
    hide();
    if (QMdiSubWindow* m = marco()) {
        // The frame owns the window, so deleting the frame deletes both. deleteLater() lets the
        // code that asked for the close finish first.
        m->hide();
        m->deleteLater();
    } else {
        deleteLater();
    }
}

void Ventana::closeEvent(QCloseEvent* e)
{
    // The frame's close box, Alt+F4 or close(): the same path as descargar().
    if (descargada_) {
        e->accept();
        return;
    }
    if (descargar())
        e->accept();
    else
        e->ignore();
}

void Ventana::changeEvent(QEvent* e)
{
    // Qt sends this event to child widgets too when the main window gains or loses activation;
    // without the hija_ test every open child would run Activar() then.
    if (e->type() == QEvent::ActivationChange && !hija_ && isActiveWindow())
        activar();
    QWidget::changeEvent(e);
}

void Ventana::keyPressEvent(QKeyEvent* e)
{
    // Enter in a text box moves on as Tab does; Esc is left to the window.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        QWidget* f = focusWidget();
        // Check boxes and radio buttons are QAbstractButton but not QPushButton, so Enter on them
        // falls through to the base class.
        if (auto* b = qobject_cast<QAbstractButton*>(f); b && f->inherits("QPushButton")) {
            b->click();
            return;
        }
        if (f && (f->inherits("QLineEdit") || f->inherits("QComboBox") || f->inherits("QAbstractSpinBox"))) {
            focusNextChild();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void Ventana::mostrarModal()
{
    if (descargada())
        return;
    QPointer<Ventana> yo(this);
    setWindowFlag(Qt::Dialog, true);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    connect(this, &Ventana::descargadaSenal, &bucle, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &bucle, &QEventLoop::quit);
    // The size must be settled before centring, which uses width() and height(). With the centre
    // at (800, 500), a 400 by 300 window moves to (600, 350).
    adjustSize();
    // Centred over the main window (or the screen).
    QWidget* sobre = sesion().VentanaPrincipal;
    const QRect marco = sobre && sobre->isVisible() ? sobre->frameGeometry()
                                                   : (screen() ? screen()->availableGeometry() : QRect());
    if (marco.isValid())
        move(marco.center() - QPoint(width() / 2, height() / 2));
    // The window that was active gets the keyboard back when this one
    // closes, as a dialog's parent does.
    QPointer<QWidget> antes = QApplication::activeWindow();
    show();
    raise();
    activateWindow();
    // Showing the window can already have closed it. A quit() sent before exec() has no effect, so
    // entering the loop then would wait for a signal that has passed.
    if (yo && !descargada())
        bucle.exec(QEventLoop::DialogExec);
    if (antes && antes->isVisible())
        antes->activateWindow();
}

BotonesAceptarCancelar agregarAceptarCancelar(Ventana* v, QBoxLayout* lay, std::function<void()> alAceptar,
                                              std::function<void()> alCancelar, bool atajos)
{
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    BotonesAceptarCancelar b{new QPushButton(atajos ? QStringLiteral("&Aceptar") : QStringLiteral("Aceptar")),
                             new QPushButton(atajos ? QStringLiteral("&Cancelar") : QStringLiteral("Cancelar"))};
    b.aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    b.cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    b.aceptar->setDefault(true);
    fila->addWidget(b.aceptar);
    fila->addWidget(b.cancelar);
    lay->addLayout(fila);
    // The window is the connection's context, so the handlers are dropped together with it.
    QObject::connect(b.aceptar, &QPushButton::clicked, v, [f = std::move(alAceptar)] { f(); });
    if (alCancelar)
        QObject::connect(b.cancelar, &QPushButton::clicked, v, [f = std::move(alCancelar)] { f(); });
    else
        QObject::connect(b.cancelar, &QPushButton::clicked, v, [v] { v->descargar(); });
    return b;
}

} // namespace lib
