#pragma once
// Base of every window of the program.
//
// A window goes through four moments, each a virtual member to override:
//   Cargar()             once, when the window is created by name and before
//                        it is shown (read NodoActual here, build toolbars,
//                        fill controls). It may call descargar() to give up:
//                        the window then closes quietly once loading ends.
//   Activar()            every time the window comes to the front.
//   ConsultarDescarga()  before it closes; return false to stay open.
//   Descargar()          once, when it closes for good (release what it holds).
//   AbiertaDesdeMenu()   every time a menu node opens the window: after
//                        Cargar() for a new one, and again whenever a node
//                        brings the open window back (NodoActual names the
//                        node). A window that serves several nodes takes the
//                        node's settings here.
//
// A window is either a child of the main window (shown inside it,
// modeless) or a stand-alone window (shown modally): esHija() tells,
// fixed by the registry (see registroventanas.h).
//
// Close a window with descargar(); never delete it: it deletes itself after
// Descargar() has run. Keep QPointer<Ventana> when holding one.

#include <QPointer>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QMdiSubWindow;
class QPushButton;

namespace lib {

class Ventana : public QWidget {
    Q_OBJECT
public:
    explicit Ventana(QWidget* padre = nullptr);
    ~Ventana() override;

    // The window's name as the menu table names it ("frmCambiarClave").
    QString nombre() const { return objectName(); }
    bool esHija() const { return hija_; }
    void fijarHija(bool h) { hija_ = h; }

    // Runs Cargar() once. Returns false when the window gave up while
    // loading (it is then already on its way out).
    bool cargar();
    bool cargada() const { return cargada_; }
    // Closing has been asked for and accepted (or is pending after load).
    bool descargada() const { return descargada_ || cierrePendiente_; }

    // Runs Activar(); the main window and the window itself call it.
    void activar();
    // Runs AbiertaDesdeMenu(); the menu's opening calls it.
    void abiertaDesdeMenu() { AbiertaDesdeMenu(); }

    // Asks the window to close: ConsultarDescarga(), then Descargar().
    // Returns true when it closed (or will close once loading ends).
    bool descargar();

    // Shows a stand-alone window modally and returns when it has closed.
    void mostrarModal();

    // The frame inside the main window, for a child window once shown.
    QMdiSubWindow* marco() const;

signals:
    void descargadaSenal();

protected:
    virtual void Cargar() {}
    virtual void Activar() {}
    virtual void AbiertaDesdeMenu() {}
    virtual bool ConsultarDescarga() { return true; }
    virtual void Descargar() {}

    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void terminar();

    bool hija_ = false;
    bool cargando_ = false;
    bool cargada_ = false;
    bool cierrePendiente_ = false;
    bool descargada_ = false;
};

// The "Aceptar" and "Cancelar" buttons at the foot of a stand-alone window,
// right-aligned. "Aceptar" runs alAceptar; "Cancelar" runs alCancelar, or
// closes the window when none is given. With atajos the captions carry
// their Alt shortcuts.
struct BotonesAceptarCancelar {
    QPushButton* aceptar;
    QPushButton* cancelar;
};
BotonesAceptarCancelar agregarAceptarCancelar(Ventana* v, QBoxLayout* lay, std::function<void()> alAceptar,
                                              std::function<void()> alCancelar = {}, bool atajos = false);

} // namespace lib
