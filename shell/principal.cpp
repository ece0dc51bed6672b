/*
 * Runs the main window: the work area for child windows, the menu, the toolbar and the status
 * panels. cargar() fills the frame the constructor built and can start a timer that opens the
 * sign-in; an accepted login calls back into alAceptarLogin(), which builds the user's menu and
 * then offers the company choice. A menu click either runs a fixed command or opens a node, after
 * checks against the session. Closing asks about a pending edit, closes the children, asks for
 * confirmation, and only then drops the session and the connection.
 */
#include "shell/principal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/equipo.h"
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/parametros.h"
#include "services/sesion.h"
#include "shell/abrirforma.h"
#include "shell/acceso.h"
#include "shell/ajustes.h"
#include "shell/ganchos.h"
#include "shell/imagenesmenu.h"
#include "shell/frmconfservidor.h"
#include "shell/frmverificarclave.h"
#include "shell/presentacion.h"
#include "shell/protocolo.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"
#include "shell/ventana.h"

namespace lib {

namespace {

// Set by the constructor and cleared by the destructor. The callbacks given to other windows look
// it up when they run, so a call after the main window has gone does nothing.
QPointer<frmPrincipal> g_principal;

// The work area with the system's background.
class AreaTrabajo : public QMdiArea {
public:
    AreaTrabajo() { fondo(); }

protected:
    // The gradient spans the whole work area, whatever part of it repaints.
    void fondo()
    {
        // The gradient needs some length, so a viewport without height counts as 1.
        QLinearGradient g(0, 0, 0, std::max(1, viewport()->height()));
        g.setColorAt(0, QColor(58, 110, 165));
        g.setColorAt(1, QColor(20, 48, 82));
        setBackground(QBrush(g));
    }
    void resizeEvent(QResizeEvent* e) override
    {
        // The base class lays out the viewport first; the gradient is then measured on the new
        // height.
        QMdiArea::resizeEvent(e);
        fondo();
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The base paints the background first; the two texts go over it.
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        QFont f2 = font();
        // A fortieth of the height, but at least 12: 800 pixels give 20, while 400 would give 10
        // and get 12. The name below uses a tenth with a floor of 28.
        f2.setPixelSize(std::max(12, viewport()->height() / 40));
        const QRect r = viewport()->rect().adjusted(0, 0, -40, -30);
        p.setFont(f2);
        p.setPen(QColor(255, 255, 255, 90));
        p.drawText(r, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Sistema de Contabilidad"));
        QFont f = font();
        f.setPixelSize(std::max(28, viewport()->height() / 10));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 60));
        // Raised by one line of the smaller font, so the large name stands above the subtitle
        // instead of over it.
        p.drawText(r.adjusted(0, 0, 0, -QFontMetrics(f2).height()), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Libranta"));
    }
};

QIcon iconoEstandar(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

} // namespace

frmPrincipal* frmPrincipal::instancia() { return g_principal; }

void frmPrincipal::descargarHerramientasGrilla()
{
    if (ganchos().descargarHerramientasGrilla)
        ganchos().descargarHerramientasGrilla();
}

// Builds the frame and its connections only. Settings, titles, font and menu come with cargar(),
// which has to follow.
frmPrincipal::frmPrincipal()
{
    setObjectName(QStringLiteral("frmPrincipal"));
    g_principal = this;
    area_ = new AreaTrabajo;
    area_->setObjectName(QStringLiteral("areaTrabajo"));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    fijarAreaTrabajo(area_);
    // In a QMdiArea the mouse events reach the viewport, not the area itself. Tracking is needed
    // as well: without it, moves with no button pressed wouldn't arrive and moving the mouse
    // couldn't close the splash.
    area_->viewport()->installEventFilter(this);
    area_->viewport()->setMouseTracking(true);
    connect(area_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* w) {
        // Qt sends a null window when no child is active any more.
        if (w)
            if (auto* v = qobject_cast<Ventana*>(w->widget()))
                v->activar();
    });

    tlbregistro_ = addToolBar(QStringLiteral("tlbregistro"));
    tlbregistro_->setObjectName(QStringLiteral("tlbregistro"));
    tlbregistro_->setMovable(false);
    tlbregistro_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnEmpresa_ = tlbregistro_->addAction(iconoEstandar(QStyle::SP_DirHomeIcon), QStringLiteral("Seleccionar Empresa"));
    btnEmpresa_->setObjectName(QStringLiteral("Empresa"));
    sepEmpresa_ = tlbregistro_->addSeparator();
    auto* btnSesion = tlbregistro_->addAction(iconoEstandar(QStyle::SP_BrowserReload), QStringLiteral("Nueva Sesión"));
    btnSesion->setObjectName(QStringLiteral("Sesion"));
    tlbregistro_->addSeparator();
    auto* btnSalir = tlbregistro_->addAction(iconoEstandar(QStyle::SP_DialogCloseButton), QStringLiteral("Salir del Sistema"));
    btnSalir->setObjectName(QStringLiteral("Salir"));
    // Hidden until alAceptarLogin() shows them, as choosing a company needs a signed-in user.
    btnEmpresa_->setVisible(false);
    sepEmpresa_->setVisible(false);
    connect(btnEmpresa_, &QAction::triggered, this, &frmPrincipal::seleccionarEmpresa);
    connect(btnSesion, &QAction::triggered, this, [this] { iniciarSesion(true); });
    connect(btnSalir, &QAction::triggered, this, &QWidget::close);

    const QString tips[7] = {QStringLiteral("Nombre del usuario y periodo que procesa"),
                             QStringLiteral("Nombre del servidor y base de datos"),
                             QString(),
                             QString(),
                             QString(),
                             QStringLiteral("Nombre del equipo"),
                             QString()};
    // The indexes are fixed meanings used throughout the class: 0 user and messages, 1 server, 4
    // date, 5 computer, 6 version. Panel 0 takes the spare width; the others stay at the right.
    for (int i = 0; i < 7; ++i) {
        panel_[i] = new QLabel;
        panel_[i]->setToolTip(tips[i]);
        panel_[i]->setContentsMargins(6, 0, 6, 0);
        if (i == 0)
            statusBar()->addWidget(panel_[i], 1);
        else
            statusBar()->addPermanentWidget(panel_[i]);
    }
    panel_[0]->setMinimumWidth(380);
    panel_[2]->setText(QStringLiteral("MAYÚS"));
    panel_[3]->setText(QStringLiteral("NÚM"));
    panel_[2]->setEnabled(false);
    panel_[3]->setEnabled(false);

    // Opens the sign-in from the event loop, 100 ms after start(), so the code that starts it can
    // finish first.
    timerClave_ = new QTimer(this);
    timerClave_->setSingleShot(true);
    timerClave_->setInterval(100);
    connect(timerClave_, &QTimer::timeout, this, [this] {
        timerClave_->stop();
        iniciarSesion(false);
    });

    VerificarClave::fijarAlAceptar([](int modo) {
        if (g_principal)
            g_principal->alAceptarLogin(modo);
    });
    VerificarClave::fijarSinEmpresas([] {
        if (g_principal)
            g_principal->alLoginSinEmpresas();
    });
    // After the settings window moved the program to another database:
    // settings again, reduced menu, and a new sign-in.
    frmConfServidor::fijarAlCambiar([] {
        frmPrincipal* p = g_principal;
        if (!p)
            return;
        // The settings now come from the other database, so they're read again before the panels
        // and the menu are redone.
        CargarParametros();
        p->btnEmpresa_->setVisible(false);
        p->sepEmpresa_->setVisible(false);
        p->fijarPanelUsuario(QStringLiteral("Linea de Mensajes"));
        p->actualizarPanelServidor();
        p->CargarMenuFijo();
        // Started last: the sign-in opens after this callback has returned, not inside it.
        p->timerClave_->start();
    });
    setWindowIcon(QApplication::windowIcon());
    resize(1100, 720);
}

frmPrincipal::~frmPrincipal()
{
    // Clears the pointer only if it still means this window; a window built later keeps its own.
    if (g_principal == this)
        g_principal = nullptr;
}

void frmPrincipal::cargar(bool conTemporizador)
{
    Sesion& s = sesion();
    s.VentanaPrincipal = this;
    panel_[5]->setText(ObtenerNombreEquipo().toLower());
    panel_[4]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    panel_[6]->setText(QStringLiteral("Ver: ") + QCoreApplication::applicationVersion());
    // Comes before the menu is built, because construirMenu() copies the menu bar's font into each
    // menu it makes.
    aplicarFuente(fuenteMenu());
    // Must precede the title, which reads DescripcionSistema from the session.
    CargarParametros();
    setWindowTitle(s.DescripcionSistema.isEmpty() ? QStringLiteral("Libranta") : s.DescripcionSistema);
    actualizarPanelServidor();
    fijarPanelUsuario(QStringLiteral("Linea de mensajes "));
    CargarMenuFijo();
    // Without the timer no sign-in opens by itself; the caller has to start it through
    // iniciarSesion().
    if (conTemporizador)
        timerClave_->start();
}

void frmPrincipal::fijarPanelUsuario(const QString& texto) { panel_[0]->setText(texto); }
QString frmPrincipal::panelUsuario() const { return panel_[0]->text(); }
QString frmPrincipal::panelServidor() const { return panel_[1]->text(); }

void frmPrincipal::actualizarPanelServidor()
{
    Conexion& c = Conexion::principal();
    QString texto = QStringLiteral("Servidor SQL:");
    // Server SRV1 with database conta shows "Servidor SQL:SRV1\conta"; a closed connection leaves
    // just the heading.
    if (c.abierta()) {
        // An embedded database has no server: the panel shows its file.
        if (!c.servidor().isEmpty())
            texto += c.servidor() + QLatin1Char('\\');
        texto += QDir::toNativeSeparators(c.baseDatos());
    }
    panel_[1]->setText(texto);
}

void frmPrincipal::mostrarMenuYBarra(bool visible)
{
    menuBar()->setVisible(visible);
    tlbregistro_->setVisible(visible);
}

void frmPrincipal::aplicarFuente(const QFont& f)
{
    menuBar()->setFont(f);
    // The search is recursive, so submenus get the font too.
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        m->setFont(f);
}

QAction* frmPrincipal::accionMenu(const QString& clave) const
{
    // The key is the one construirMenu() stored in the action's data; an unknown key gives null.
    for (QAction* a : acciones_)
        if (a->data().toString() == clave)
            return a;
    return nullptr;
}

// Replaces the whole menu with one walk over a flat list. A parent must come before its children:
// an item whose parent has no menu yet is left out together with everything under it.
void frmPrincipal::construirMenu(const QVector<ItemMenu>& items)
{
    // Kept so that clicMenu() can find the command of a key later.
    items_ = items;
    // Actions with a shortcut were also added to the window itself; if they stayed there, the
    // previous menu's keys would go on working.
    for (QAction* a : std::as_const(acciones_))
        removeAction(a);
    acciones_.clear();
    menuBar()->clear();
    // Keys that some item names as its parent. Below the top level, an item becomes a submenu only
    // if its key is in here; otherwise it is a plain entry.
    QSet<QString> conHijos;
    for (const ItemMenu& i : items)
        if (!i.padre.isEmpty())
            conHijos.insert(i.padre);
    QHash<QString, QMenu*> menus;
    const QFont fuente = menuBar()->font();
    for (const ItemMenu& i : items) {
        QAction* a = nullptr;
        // A top-level item becomes a menu even when nothing hangs from it.
        if (i.padre.isEmpty()) {
            QMenu* m = menuBar()->addMenu(i.titulo);
            m->setFont(fuente);
            menus.insert(i.clave, m);
            a = m->menuAction();
        } else {
            QMenu* padre = menus.value(i.padre);
            if (!padre)
                continue;
            if (i.separador) {
                a = padre->addSeparator();
            } else if (conHijos.contains(i.clave) && !i.fijo) {
                QMenu* m = padre->addMenu(i.titulo);
                m->setFont(fuente);
                menus.insert(i.clave, m);
                a = m->menuAction();
            } else {
                a = padre->addAction(i.titulo);
                if (!i.atajo.isEmpty()) {
                    a->setShortcut(i.atajo);
                    // The key belongs to the main window too: it still works
                    // while a record window hides the menu bar.
                    addAction(a);
                }
                // Copied for the lambda, which runs long after the loop's reference and the
                // caller's list may be gone.
                const QString clave = i.clave;
                const QString titulo = i.titulo;
                const Comando comando = i.comando;
                connect(a, &QAction::triggered, this, [this, clave, titulo, comando] {
                    if (comando != Comando::Ninguno)
                        ejecutarComando(comando);
                    else
                        abrirNodo(clave, titulo);
                });
            }
            if (i.imagen > 0 && !i.separador)
                a->setIcon(imagenMenu(i.imagen));
            a->setVisible(i.visible);
        }
        // Separators carry their key too, so accionMenu() can find them.
        a->setData(i.clave);
        acciones_ << a;
    }
}

void frmPrincipal::CargarMenuFijo() { construirMenu(MenuFijo()); }

void frmPrincipal::ArmarMenuPadre()
{
    Conexion& c = Conexion::principal();
    const QString u = sesion().UsuarioActual;
    try {
        // The database is read before the old menu is touched, as the argument is worked out
        // first. On an error the message is shown and the fixed menu goes up.
        construirMenu(MenuUsuario(c, u, EsGrupoSistemas(c, u)));
    } catch (const ErrorBD& e) {
        msgError(e);
        CargarMenuFijo();
    }
}

void frmPrincipal::clicMenu(const QString& clave, const QString& titulo)
{
    // Does by key what a click on the entry does: a fixed command wins, and any other key is taken
    // as a node.
    for (const ItemMenu& i : std::as_const(items_))
        if (i.comando != Comando::Ninguno && i.clave == clave) {
            ejecutarComando(i.comando);
            return;
        }
    abrirNodo(clave, titulo);
}

void frmPrincipal::ejecutarComando(Comando comando)
{
    switch (comando) {
    case Comando::Ayuda:
        abrirAyuda();
        break;
    case Comando::Fuente:
        elegirFuente();
        break;
    case Comando::AcercaDe:
        MostrarVentana(QStringLiteral("frmVersion"));
        break;
    case Comando::Calculadora:
        abrirCalculadora();
        break;
    case Comando::Estructura:
        abrirEstructura();
        break;
    case Comando::NuevaSesion:
        iniciarSesion(true); // the previous user's windows close first
        break;
    case Comando::SeleccionarEmpresa:
        seleccionarEmpresa();
        break;
    case Comando::Salir:
        // Goes through closeEvent(), where the user can still refuse.
        close();
        break;
    case Comando::Ninguno:
        break;
    }
}

// The window a node opens, by its registered name.
static QString formaDelNodo(const QString& clave)
{
    // A key without a row, or with a null Forma, gives an empty name.
    const QString forma =
        Conexion::principal().valor(QStringLiteral("SELECT Forma FROM SEG WHERE CodNodo = ?"), {clave.trimmed()}).toString().trimmed();
    // Prefers the spelling of the register; a name it doesn't know is returned as stored.
    const QString registrado = RegistroVentanas::instancia().nombreRegistrado(forma);
    return registrado.isEmpty() ? forma : registrado;
}

static bool esForma(const QString& forma, const char* nombre)
{
    // Ignores case, because a name missing from the register keeps whatever spelling the SEG table
    // has.
    return forma.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// On a database that holds no company yet, an administrator must still
// reach the windows that create the first one and the settings row.
static bool esPrimeraEmpresa(const QString& forma)
{
    // The companies are counted only for an administrator. One row in EMPRESA is enough to end the
    // exception, and the usual checks apply again.
    if (!EsAdministrador() || Conexion::principal().valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt() > 0)
        return false;
    return esForma(forma, "frmCrearEmpresa") || esForma(forma, "frmParametro");
}

// Checks the session first, then sets the report mode, then opens the window. A refused node
// leaves both the mode and the open windows as they were.
void frmPrincipal::abrirNodo(const QString& clave, const QString& titulo)
{
    Sesion& s = sesion();
    const QString forma = formaDelNodo(clave);
    // The period window is how a period gets chosen: it never waits for one.
    switch (esPrimeraEmpresa(forma) ? GuardaNodo::Abrir : VerificarNodo(s, esForma(forma, "frmCambiarPeriodo"))) {
    case GuardaNodo::SinEmpresa:
        msgExclamacion(QStringLiteral("Debe seleccionar una empresa...!"));
        return;
    case GuardaNodo::SinPeriodo:
        msgExclamacion(QStringLiteral("Debe seleccionar un periodo valido...!"));
        return;
    case GuardaNodo::Abrir:
        break;
    }
    // Set before the window opens, so that it already finds the mode of the clicked title while it
    // loads.
    s.ModoReporte = ModoReporteDeTitulo(titulo, s.ModoReporte);
    Ventana* v = AbrirFormaMenu(clave);
    // Skipped when no window came back or nobody set the hook; ManejoGenerico is read after the
    // opening, not before.
    if (v && s.ManejoGenerico && ganchos().refrescoGenerico)
        ganchos().refrescoGenerico(v);
}

// Stops at the first window that refuses to close and returns false; those closed before it stay
// closed.
bool frmPrincipal::cerrarHijas()
{
    const auto hijas = area_->subWindowList();
    for (QMdiSubWindow* w : hijas) {
        if (!w->close())
            return false;
    }
    // Windows that delete themselves on closing only post the deletion. Running it now means they
    // are really gone before the caller signs in another user or closes the connection.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void frmPrincipal::iniciarSesion(bool cerrarPrimero)
{
    // If a window refuses to close, the sign-in isn't opened and the current session goes on.
    if (cerrarPrimero && !cerrarHijas())
        return;
    // Cleared before the sign-in because alAceptarLogin() sets it while that window is being
    // handled. If it is still false afterwards and access was granted, the menu gets built here;
    // if true, a second build is spared.
    menuDeSesion_ = false;
    MostrarVentana(QStringLiteral("VerificarClave"));
    if (sesion().AccesoConcedido && !menuDeSesion_)
        ArmarMenuPadre();
}

void frmPrincipal::alAceptarLogin(int modo)
{
    Sesion& s = sesion();
    fijarPanelUsuario(QStringLiteral("USUARIO: ") + s.NombreUsuarioActual.trimmed());
    setWindowTitle(s.DescripcionSistema.isEmpty() ? QStringLiteral("Libranta") : s.DescripcionSistema);
    // The new user's menu stands before the company and period windows
    // open over it: the previous user's never shows under them.
    ArmarMenuPadre();
    // Tells iniciarSesion() that this login already has its menu.
    menuDeSesion_ = true;
    // The company choice that follows the login.
    if (ganchos().seleccionarEmpresa)
        ganchos().seleccionarEmpresa(modo);
    // Shown once the company choice has returned, whatever was picked there.
    btnEmpresa_->setVisible(true);
    sepEmpresa_->setVisible(true);
}

void frmPrincipal::alLoginSinEmpresas()
{
    fijarPanelUsuario(QStringLiteral("Linea de mensajes "));
    setWindowTitle(sesion().DescripcionSistema.isEmpty() ? QStringLiteral("Libranta") : sesion().DescripcionSistema);
    CargarMenuFijo();
}

void frmPrincipal::seleccionarEmpresa()
{
    // Stays 0 for a user who is no administrator and has no companies; then nothing opens.
    int modo = 0;
    try {
        if (EsAdministrador())
            modo = 1;
        else if (UsuarioTieneEmpresas())
            modo = 2;
    } catch (const ErrorBD& e) {
        msgError(e);
        return;
    }
    if (modo != 0 && ganchos().seleccionarEmpresa)
        ganchos().seleccionarEmpresa(modo);
}

void frmPrincipal::abrirCalculadora()
{
    // One calculator at a time: a second call brings the existing one back to the front. Without
    // the hook, or if it gives no widget, nothing happens.
    if (!calculadora_) {
        if (!ganchos().crearCalculadora)
            return;
        QWidget* w = ganchos().crearCalculadora(nullptr);
        if (!w)
            return;
        QMdiSubWindow* marco = area_->addSubWindow(w);
        // Closing the frame deletes the calculator inside it, which empties calculadora_ and makes
        // the next call create a new one.
        marco->setAttribute(Qt::WA_DeleteOnClose);
        calculadora_ = w;
    }
    // The frame is what moves and comes to the front; the calculator itself only has to be visible
    // within it.
    QWidget* marco = calculadora_->parentWidget() ? calculadora_->parentWidget() : calculadora_.data();
    marco->show();
    calculadora_->show();
    marco->move(0, 0);
    marco->raise();
    if (auto* m = qobject_cast<QMdiSubWindow*>(marco))
        area_->setActiveSubWindow(m);
}

void frmPrincipal::abrirEstructura()
{
    Ventana* v = MostrarVentana(QStringLiteral("FrmEstructura"));
    if (v)
        CentrarFormaHija(v);
}

QString frmPrincipal::carpetaAyuda(const QString& rutaReportes)
{
    // The help lies beside the reports folder: "D:/conta/Reportes/" gives "D:/conta/". The first
    // match counts, in either case.
    const int i = rutaReportes.indexOf(QStringLiteral("REPORTE"), 0, Qt::CaseInsensitive);
    if (i >= 0)
        return rutaReportes.left(i);
    // No "REPORTE" in the path (none set, or the delivered layouts'
    // share/libranta/reports): the help delivered with the program.
    return carpetaAyudaEntregada();
}

QString frmPrincipal::carpetaAyudaEntregada()
{
    // The parent of the delivered reports folder: "/usr/share/libranta/reports" gives
    // "/usr/share/libranta/". The slash is needed because abrirAyuda() appends the file name
    // directly.
    return QFileInfo(CarpetaReportesPredeterminada()).absolutePath() + QLatin1Char('/');
}

bool frmPrincipal::esDocumentoAyuda(const QString& archivo)
{
    const QFileInfo fi(archivo);
    const QString ext = fi.suffix().toLower();
    // Only the last extension counts, so "ayuda.pdf.exe" is refused, and so is a folder named like
    // a document.
    return fi.isFile() && (ext == QLatin1String("htm") || ext == QLatin1String("html") || ext == QLatin1String("pdf"));
}

frmPrincipal::AbrirDocumento& frmPrincipal::abrirDocumento()
{
    // Handed out by reference, so assigning to the result replaces the way documents are opened
    // for the rest of the run.
    static AbrirDocumento a = &AbrirConPrograma;
    return a;
}

void frmPrincipal::abrirAyuda()
{
    const QString carpeta = carpetaAyuda(sesion().RutaReporteActual);
    QString archivo;
    // The first name that exists wins, so the .htm comes before the .pdf when both are there.
    for (const QString& n : {QStringLiteral("Ayuda.htm"), QStringLiteral("Ayuda.pdf")})
        if (QFileInfo::exists(carpeta + n)) {
            archivo = carpeta + n;
            break;
        }
    if (archivo.isEmpty()) {
        if (Mensajes::mostrar({QStringLiteral("El arhivo de ayuda no existe! Desea ubicarlo usted mismo?"),
                               QStringLiteral("Información"), Icono::Pregunta, BtnSi | BtnNo, BtnSi}) != BtnSi)
            return;
        archivo = QFileDialog::getOpenFileName(this, QStringLiteral("Ayuda"), CarpetaDocumentos(),
                                               QStringLiteral("Documentos de ayuda (*.htm *.html *.pdf)"));
        if (archivo.isEmpty())
            return;
    }
    // Only help documents, opened as documents (never run).
    if (!esDocumentoAyuda(archivo))
        return;
    const QString ruta = QFileInfo(archivo).absoluteFilePath();
    // A false result means the document couldn't be opened, and the user is told.
    if (!abrirDocumento()(ruta))
        msgInformacion(MensajeSinPrograma(ruta));
}

void frmPrincipal::elegirFuente()
{
    bool ok = false;
    const QFont actual = menuBar()->font();
    QFont f = QFontDialog::getFont(&ok, actual, this, QStringLiteral("Fuente del Menú Principal"));
    if (!ok)
        f = actual; // cancelling applies and saves the current font again
    // Without a family the current one is kept.
    if (f.family().isEmpty())
        f.setFamily(actual.family());
    // A font sized in pixels reports -1 points and gets 8; anything above TamanoMaximoFuente is
    // cut to it.
    f.setPointSize(std::min(f.pointSize() > 0 ? f.pointSize() : 8, TamanoMaximoFuente));
    aplicarFuente(f);
    guardarFuenteMenu(f);
}

// Fills one reused menu afresh on each call, since its first part mirrors the toolbar of whichever
// window is active at that moment.
QMenu* frmPrincipal::menuVentana()
{
    if (!popup_) {
        popup_ = new QMenu(QStringLiteral("Ventana"), this);
        popup_->setObjectName(QStringLiteral("5100"));
    }
    // Deletes the actions of the last call along with their connections, so entries don't pile up
    // or point at an earlier window.
    popup_->clear();
    QMdiSubWindow* activa = area_->activeSubWindow();
    if (activa && activa->widget())
        if (auto* tb = activa->widget()->findChild<QToolBar*>(QStringLiteral("tlbregistro")))
            for (QAction* b : tb->actions()) {
                if (!b->isVisible() || b->isSeparator())
                    continue;
                // The entry shows the button's object name, which is the option's name, and falls
                // back to its text.
                QAction* a = popup_->addAction(b->icon(), b->objectName().isEmpty() ? b->text() : b->objectName());
                a->setEnabled(b->isEnabled());
                connect(a, &QAction::triggered, b, &QAction::trigger); // exactly as its toolbar button
            }
    popup_->addSeparator();
    connect(popup_->addAction(QStringLiteral("Calculadora...")), &QAction::triggered, this, &frmPrincipal::abrirCalculadora);
    popup_->addSeparator();
    connect(popup_->addAction(QStringLiteral("Cascada")), &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
    connect(popup_->addAction(QStringLiteral("Mosaico Vertical")), &QAction::triggered, area_, [this] {
        // Side by side.
        const auto ws = area_->subWindowList();
        // Without windows there is nothing to place, and the division below would be by zero.
        if (ws.isEmpty())
            return;
        // Whole pixels only: 1000 wide with 3 windows gives 333 each at 0, 333 and 666, with one
        // pixel left over at the right.
        const int ancho = area_->viewport()->width() / int(ws.size());
        int x = 0;
        for (QMdiSubWindow* w : ws) {
            w->setGeometry(x, 0, ancho, area_->viewport()->height());
            x += ancho;
        }
    });
    connect(popup_->addAction(QStringLiteral("Mosaico Horizontal")), &QAction::triggered, area_, [this] {
        const auto ws = area_->subWindowList();
        if (ws.isEmpty())
            return;
        const int alto = area_->viewport()->height() / int(ws.size());
        int y = 0;
        for (QMdiSubWindow* w : ws) {
            w->setGeometry(0, y, area_->viewport()->width(), alto);
            y += alto;
        }
    });
    connect(popup_->addAction(QStringLiteral("Centrar")), &QAction::triggered, this, [this] {
        // Centres the window that is active when the entry is clicked, not when the menu was
        // built.
        if (QMdiSubWindow* w = area_->activeSubWindow())
            CentrarFormaHija(w);
    });
    return popup_;
}

void frmPrincipal::mostrarPopup(const QPoint& pos)
{
    QMdiSubWindow* activa = area_->activeSubWindow();
    // Without an active window that has a title, a right click opens no menu.
    if (!activa || activa->windowTitle().isEmpty())
        return;
    // popup() returns at once, so the menu has to outlive this call; popup_ keeps it.
    menuVentana()->popup(pos);
}

bool frmPrincipal::eventFilter(QObject* o, QEvent* e)
{
    if (o == area_->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            // Null once the splash has gone, so later moves cost only this test.
            if (Form1* s = Form1::abierta())
                s->cerrar();
        } else if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::RightButton) {
                mostrarPopup(m->globalPosition().toPoint());
                // The right click ends here and isn't passed on to the work area.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// Each question can stop the closing by ignoring the event. Nothing of the session or the
// connection is undone until the last of them has been answered with yes.
void frmPrincipal::closeEvent(QCloseEvent* e)
{
    Sesion& s = sesion();
    if (QMdiSubWindow* activa = area_->activeSubWindow()) {
        // Asked before the children close, while the active window's title and the pending action
        // are still at hand.
        if (!PreguntarCancelarEdicion(s.AccionRegistro, activa->windowTitle())) {
            e->ignore();
            return;
        }
        // Answered: the window in front closes without asking again.
        if (auto* v = qobject_cast<VentanaRegistro*>(activa->widget()))
            v->descartarEdicion();
    }
    if (!cerrarHijas()) {
        e->ignore();
        return;
    }
    if (Mensajes::mostrar({QStringLiteral("¿Desea abandonar el sistema?"), QStringLiteral("Salir ") + s.NombreDelSistema,
                           Icono::Pregunta, BtnSi | BtnNo, BtnSi}) != BtnSi) {
        e->ignore();
        return;
    }
    try {
        descargarHerramientasGrilla();
    } catch (const std::exception& e) {
        msgError(e); // the program closes all the same
    }
    // Runs while the main connection is still open; cerrar() has to stay after it.
    BorrarSesion(s.EmpresaActual, s.MatrizActual, s.UsuarioActual);
    Conexion::principal().cerrar();
    e->accept();
}

void centrarSobrePrincipal(QWidget* w)
{
    // Without a visible main window the widget stays where it is.
    if (frmPrincipal* p = frmPrincipal::instancia(); p && p->isVisible()) {
        // A window that was never sized explicitly gets its natural size first, or the centring
        // would use a width and height that don't fit its contents.
        if (!w->testAttribute(Qt::WA_Resized))
            w->adjustSize();
        const QRect r = p->frameGeometry();
        // A window of 400 by 200 over a main window centred at (700, 500) goes to (500, 400).
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

} // namespace lib
