#pragma once
// The main window frmPrincipal: the work area where child windows open,
// the menu bar built from the menu tree, its own toolbar (company, new
// session, exit), the status bar with the session, the login timer and the
// closing sequence.

#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>

#include "shell/arbolmenu.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace lib {

class Ventana;

class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    frmPrincipal();
    ~frmPrincipal() override;

    // The one main window (null before it exists).
    static frmPrincipal* instancia();

    // Loading: status panels, menu font, settings, reduced menu, login
    // timer. `conTemporizador` false leaves the login to the caller.
    void cargar(bool conTemporizador = true);

    // The menu bar: the reduced menu, or the menu of the signed-in user.
    void CargarMenuFijo();
    void ArmarMenuPadre();
    const QVector<ItemMenu>& itemsMenu() const { return items_; }
    // The action of a menu item by its key (null when none).
    QAction* accionMenu(const QString& clave) const;

    // A click on the menu item of key `clave`: the fixed command of that
    // key in the current menu, else the node `clave` (its caption sets
    // ModoReporte). The caption never selects a command.
    void clicMenu(const QString& clave, const QString& titulo);
    // Runs a fixed command.
    void ejecutarComando(Comando comando);
    // The node click: company and period guards, ModoReporte, opening.
    void abrirNodo(const QString& clave, const QString& titulo);

    // Signs in (the login window, modal); rebuilds the menu when granted.
    // `cerrarHijas`: close the child windows first (new session).
    void iniciarSesion(bool cerrarHijas);
    // Closes every child window; false when one refused to close.
    bool cerrarHijas();

    // Record windows hide the menu bar and toolbar while they are in front.
    void mostrarMenuYBarra(bool visible);
    // The shared grid-tools dialog is unloaded (when loaded).
    static void descargarHerramientasGrilla();

    // Status bar panel 1 (user and period) and panel 2 (server).
    void fijarPanelUsuario(const QString& texto);
    QString panelUsuario() const;
    void actualizarPanelServidor();
    QString panelServidor() const;

    QMdiArea* area() const { return area_; }
    QToolBar* barra() const { return tlbregistro_; }
    QTimer* timerClave() const { return timerClave_; }
    QMenu* menuVentana();

    // The calculator, modeless, in front, at the top left corner of the
    // work area.
    void abrirCalculadora();

    // The company choice (toolbar "Empresa" and "Seleccionar Empresa").
    void seleccionarEmpresa();
    // The help files beside the report folder.
    void abrirAyuda();
    // The folder the help files are looked for in.
    static QString carpetaAyuda(const QString& rutaReportes);
    // The folder of the help delivered with the program: the one that holds
    // the delivered layouts (share/libranta).
    static QString carpetaAyudaEntregada();
    // Is `archivo` a help document the program opens?
    static bool esDocumentoAyuda(const QString& archivo);
    // Opens a help document with the desktop's program for its type; false
    // when none can (tests put their own in its place).
    using AbrirDocumento = std::function<bool(const QString&)>;
    static AbrirDocumento& abrirDocumento();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construirMenu(const QVector<ItemMenu>& items);
    void aplicarFuente(const QFont& f);
    void elegirFuente();
    void abrirEstructura();
    void mostrarPopup(const QPoint& pos);
    void alAceptarLogin(int modo);
    void alLoginSinEmpresas();

    QMdiArea* area_ = nullptr;
    QToolBar* tlbregistro_ = nullptr;
    QAction* btnEmpresa_ = nullptr;
    QAction* sepEmpresa_ = nullptr;
    QTimer* timerClave_ = nullptr;
    QLabel* panel_[7] = {};
    QVector<ItemMenu> items_;
    QVector<QAction*> acciones_;
    QMenu* popup_ = nullptr;
    QPointer<QWidget> calculadora_;
    bool menuDeSesion_ = false; // the accepted login built the menu already
};

// A stand-alone window shows centred on the main window.
void centrarSobrePrincipal(QWidget* w);

} // namespace lib
