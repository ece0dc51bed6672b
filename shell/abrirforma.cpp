/*
 * Turns a menu node or a window name into a window on screen. abrirNodo reads the node's SEG row,
 * checks the user's right when asked and notes window and node in the session; it and
 * MostrarVentana then give mostrar the window BuscarVentanaAbierta found, or null to have one
 * created. mostrar creates, loads and shows in that order and stops when the window has closed
 * itself on the way. Without a work area from fijarAreaTrabajo, a child window is shown modally
 * like the others.
 */
#include "shell/abrirforma.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

namespace lib {

namespace {
// Becomes null by itself when the area is destroyed, so the tests of g_area below still hold after
// that.
QPointer<QMdiArea> g_area;

// Thrown by mostrar for a name the registry cannot create. It does not derive from std::exception,
// so the callers of mostrar catch it by its own type and put the name in the message.
struct NoDefinida {};

// `desdeMenu`: a menu node opens the window; it hears of it before it shows.
Ventana* mostrar(Ventana* existente, const QString& nombre, bool desdeMenu = false)
{
    // Loading and showing run the window's own code, which may close and delete it; the QPointer
    // then reads null, so v is tested again after such calls.
    QPointer<Ventana> v = existente;
    if (!v) {
        v = RegistroVentanas::instancia().crear(nombre);
        if (!v)
            throw NoDefinida{};
        // The frame exists before loading but stays hidden until the window is ready.
        // WA_DeleteOnClose makes closing the frame delete it, and the window inside with it.
        if (v->esHija() && g_area) {
            QMdiSubWindow* marco = g_area->addSubWindow(v);
            marco->setAttribute(Qt::WA_DeleteOnClose);
            marco->setWindowIcon(QApplication::windowIcon());
            marco->hide();
        }
        if (!v->cargar() || !v)
            return nullptr;
    }
    if (v->descargada())
        return nullptr;
    if (desdeMenu) {
        v->abiertaDesdeMenu();
        if (!v || v->descargada())
            return nullptr;
    }
    if (v->esHija() && g_area) {
        QMdiSubWindow* marco = v->marco();
        if (marco) {
            // Sized once shown: a list sizes itself to its items when first
            // shown, and a window whose layout fixes its size grows with it.
            marco->show();
            v->show();
            // Handles the layout requests queued by showing, so that adjustSize works from the
            // up-to-date size hints.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            marco->adjustSize();
            // What the window would like, within the area: a taller or
            // wider window than the screen holds squeezes its stretching
            // parts (its grids) down to its least size instead.
            marco->resize(marco->size().boundedTo(g_area->viewport()->size()));
            // Centred after the resize, because the position depends on the final size.
            CentrarFormaHija(marco);
            marco->raise();
            g_area->setActiveSubWindow(marco);
        }
        v->show();
        if (v && !v->descargada())
            v->activar();
        return v && !v->descargada() ? v.data() : nullptr;
    }
    // The caller gets null after a modal window as well: a pointer comes back only for a child
    // window still open.
    v->mostrarModal();
    return nullptr;
}

// The leaf node's window; `conDerecho`: only for a user whose groups see it.
Ventana* abrirNodo(Conexion& c, const QString& codNodo, bool conDerecho)
{
    Sesion& s = sesion();
    try {
        // A parent node or an unknown code gives no row, and the call ends without a message.
        const Recordset rs = c.consultar(QStringLiteral("SELECT Forma, CodNodo FROM SEG WHERE CodNodo = ? AND EsPadre = 'N'"),
                                         {codNodo.trimmed()});
        if (rs.vacio())
            return nullptr;
        if (conDerecho && !PuedeAbrirNodo(c, s.UsuarioActual, rs.texto(QStringLiteral("CodNodo")))) {
            msgExclamacion(kMensajeSinAcceso);
            return nullptr;
        }
        // Set before mostrar, so that the window can read them while it loads and the message for
        // an undefined window has its name.
        s.FormaActual = rs.texto(QStringLiteral("Forma")).trimmed();
        s.NodoActual = rs.texto(QStringLiteral("CodNodo")).trimmed();
        return mostrar(BuscarVentanaAbierta(s.FormaActual), s.FormaActual, true);
    } catch (const NoDefinida&) {
        Mensajes::mostrar({QStringLiteral("No ha definido o incluido en el proyecto la forma: ") + s.FormaActual,
                           QStringLiteral("Error"), Icono::Critico, BtnAceptar, 0});
    } catch (const ErrorBD& e) {
        Mensajes::mostrar(mensajeDeError(e, Icono::Ninguno, QString()));
    } catch (const std::exception& e) {
        Mensajes::mostrar({QString::fromUtf8(e.what()), QString(), Icono::Ninguno, BtnAceptar, 0});
    }
    return nullptr;
}

} // namespace

void fijarAreaTrabajo(QMdiArea* area) { g_area = area; }
QMdiArea* areaTrabajo() { return g_area; }

Ventana* BuscarVentanaAbierta(const QString& nombre)
{
    // A window is open under its registered name, whichever alias asks.
    const QString registrado = RegistroVentanas::instancia().nombreRegistrado(nombre);
    // A name that is not registered is searched for as given, without its outer blanks. Windows
    // are matched by objectName, so that must hold the registered name; one already unloaded but
    // not yet deleted is passed over.
    const QString n = registrado.isEmpty() ? nombre.trimmed() : registrado;
    const auto todas = QApplication::allWidgets();
    for (QWidget* w : todas) {
        auto* v = qobject_cast<Ventana*>(w);
        if (v && !v->descargada() && v->objectName().compare(n, Qt::CaseInsensitive) == 0)
            return v;
    }
    return nullptr;
}

Ventana* AbrirFormaMenu(const QString& codNodo) { return AbrirFormaMenu(Conexion::principal(), codNodo); }

Ventana* AbrirFormaMenu(Conexion& c, const QString& codNodo) { return abrirNodo(c, codNodo, true); }

Ventana* AbrirPasoDeSesion(Conexion& c, const QString& codNodo) { return abrirNodo(c, codNodo, false); }

Ventana* MostrarVentana(const QString& nombre)
{
    // Only the unknown name is reported here; other exceptions pass to the caller, unlike in
    // abrirNodo.
    try {
        return mostrar(BuscarVentanaAbierta(nombre), nombre);
    } catch (const NoDefinida&) {
        Mensajes::mostrar({QStringLiteral("No ha definido o incluido en el proyecto la forma: ") + nombre,
                           QStringLiteral("Error"), Icono::Critico, BtnAceptar, 0});
    }
    return nullptr;
}

void CentrarFormaHija(QWidget* ventana)
{
    if (!ventana)
        return;
    QWidget* w = ventana;
    // Inside the area the frame is what has a position, so it is moved in place of the window.
    if (auto* v = qobject_cast<Ventana*>(ventana); v && v->marco())
        w = v->marco();
    QWidget* area = g_area ? g_area->viewport() : w->parentWidget();
    if (!area)
        return;
    // An area 1000 wide and a window 600 wide give x = 200. A window larger than the area would
    // get a negative offset; 0 keeps its top left corner in view.
    const int x = std::max(0, (area->width() - w->width()) / 2);
    const int y = std::max(0, (area->height() - w->height()) / 2);
    w->move(x, y);
}

} // namespace lib
