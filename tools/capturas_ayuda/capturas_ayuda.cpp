// libranta-capturas-ayuda: the pictures of the help file Ayuda.htm, taken
// from the program's own windows on a demonstration database.
//
//   libranta-capturas-ayuda --programa <carpeta> --salida <carpeta> [--textos <carpeta>]
//
// <carpeta>/data/srvsql.txt names the database (tools/capturas_ayuda.sh
// makes it and fills it with the demonstration company). The program signs
// in as ADMIN through the login window, chooses the company and period in
// their own windows, then opens every window the help describes through
// the main window's menu, as a click on its item does, and saves each as
// a PNG of the window's own size. With --textos, the captions, labels and
// buttons each window shows are written beside as text, for the writer of
// the help to check the words. Run it under xvfb-run at 1366x768.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

#include "assets/reloj.h"
#include "database/conexion.h"
#include "launcher/formprincipal.h"
#include "grid/frmcmddlgspr.h"
#include "services/archivosdatos.h"
#include "services/calculadora.h"
#include "services/mensajes.h"
#include "services/parametros.h"
#include "services/sesion.h"
#include "shell/aplicacion.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"
#include "shell/ganchos.h"
#include "shell/frmcambiarperiodo.h"
#include "shell/frmverificarclave.h"
#include "shell/presentacion.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

using namespace lib;

namespace {

QString g_salida, g_textos;
QString g_clave;
QString g_carpetaPrograma;
int g_errores = 0;

void esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// What the window shows in words: its title, labels, buttons, frames,
// tabs and toolbar options, one a line.
QStringList textos(QWidget* w)
{
    QStringList l{QStringLiteral("# ") + w->windowTitle()};
    auto agregar = [&](const QString& que, const QString& t) {
        const QString limpio = t.simplified();
        if (!limpio.isEmpty())
            l << que + QStringLiteral(": ") + limpio;
    };
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        agregar(QStringLiteral("marco"), g->title());
    for (QLabel* e : w->findChildren<QLabel*>())
        if (e->isVisibleTo(w))
            agregar(QStringLiteral("etiqueta"), e->text());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w))
            agregar(QStringLiteral("botón"), b->text().isEmpty() ? b->toolTip() : b->text());
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            agregar(QStringLiteral("pestaña"), t->tabText(i));
    for (QToolBar* b : w->findChildren<QToolBar*>())
        for (QAction* a : b->actions())
            if (a->isVisible())
                agregar(QStringLiteral("barra"), a->text() + (a->shortcut().isEmpty() ? QString() : QStringLiteral(" (") + a->shortcut().toString() + QLatin1Char(')')));
    return l;
}

void guardar(QWidget* w, const QString& nombre)
{
    esperar(150);
    const QString ruta = g_salida + QLatin1Char('/') + nombre + QStringLiteral(".png");
    if (!w->grab().save(ruta)) {
        std::fprintf(stderr, "No se pudo guardar %s\n", qPrintable(ruta));
        ++g_errores;
        return;
    }
    std::printf("%-34s %4dx%-4d %s\n", qPrintable(nombre), w->width(), w->height(), qPrintable(w->windowTitle()));
    std::fflush(stdout);
    if (!g_textos.isEmpty()) {
        QFile f(g_textos + QLatin1Char('/') + nombre + QStringLiteral(".txt"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(textos(w).join(QLatin1Char('\n')).toUtf8() + '\n');
    }
}

// Closes a stand-alone window the way its own cancel does.
void cerrar(QWidget* w)
{
    if (auto* v = qobject_cast<Ventana*>(w))
        v->descargar();
    else if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// The stand-alone windows that open while the script runs are handed, in
// order, to what the script expects of them; one nobody expected is saved
// as "inesperada-N" and closed.
using Manejo = std::function<void(QWidget*)>;
std::deque<Manejo> g_cola;
QPointer<QWidget> g_ultima;
int g_inesperadas = 0;

void vigilar()
{
    auto* t = new QTimer(qApp);
    t->setInterval(100);
    QObject::connect(t, &QTimer::timeout, [] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == g_ultima || !m->isVisible())
            return;
        g_ultima = m;
        Manejo h;
        if (!g_cola.empty()) {
            h = std::move(g_cola.front());
            g_cola.pop_front();
        } else {
            h = [](QWidget* w) {
                guardar(w, QStringLiteral("inesperada-%1").arg(++g_inesperadas));
                cerrar(w);
            };
        }
        QPointer<QWidget> vw(m);
        QTimer::singleShot(400, qApp, [h, vw] {
            if (vw)
                h(vw);
        });
    });
    t->start();
}

// Saves a stand-alone window and closes it.
Manejo capturarYCerrar(const QString& nombre, const Manejo& antes = {})
{
    return [nombre, antes](QWidget* w) {
        if (antes)
            antes(w);
        guardar(w, nombre);
        cerrar(w);
    };
}

// A question answered with the button of that text ("&Sí").
Manejo contestar(const QString& boton)
{
    return [boton](QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text() == boton) {
                b->click();
                return;
            }
        cerrar(w);
    };
}

// A prompt for a text (year, month) answered with `texto`; saved first as
// `nombre` when one is given.
Manejo teclear(const QString& texto, const QString& nombre = QString())
{
    return [texto, nombre](QWidget* w) {
        if (QLineEdit* e = w->findChild<QLineEdit*>())
            e->setText(texto);
        if (!nombre.isEmpty())
            guardar(w, nombre);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
        else
            cerrar(w);
    };
}

frmPrincipal* g_principal = nullptr;

QString tituloNodo(const QString& clave)
{
    return Conexion::principal().valor(QStringLiteral("SELECT NomNodo FROM SEG WHERE CodNodo = ?"), {clave}).toString();
}

// The menu item `clave` clicked; its window (a child of the work area, or
// a stand-alone one) saved as `nombre` and closed. `antes` prepares what
// the picture shows.
void nodo(const QString& clave, const QString& nombre, const Manejo& antes = {}, const std::vector<Manejo>& preguntas = {},
          const std::vector<Manejo>& alCerrar = {})
{
    for (const Manejo& m : preguntas)
        g_cola.push_back(m);
    bool modal = false;
    g_cola.push_back([&modal, nombre, antes](QWidget* w) {
        modal = true;
        capturarYCerrar(nombre, antes)(w);
    });
    g_principal->abrirNodo(clave, tituloNodo(clave));
    esperar(300);
    if (modal)
        return;
    // The questions came first: what is left last is the stand-alone
    // window's turn, unused.
    if (!g_cola.empty())
        g_cola.pop_back();
    QMdiSubWindow* marco = g_principal->area()->activeSubWindow();
    if (!marco) {
        std::fprintf(stderr, "%s: no se abrió ninguna ventana\n", qPrintable(clave));
        ++g_errores;
        return;
    }
    if (antes)
        antes(marco->widget());
    esperar(200);
    guardar(marco, nombre);
    for (const Manejo& m : alCerrar)
        g_cola.push_back(m);
    marco->close();
    esperar(600);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!g_cola.empty()) {
        std::fprintf(stderr, "%s: quedaron %d respuestas sin pregunta\n", qPrintable(clave), int(g_cola.size()));
        ++g_errores;
        g_cola.clear();
    }
}

// The login: ADMIN and the password of the demonstration database.
void entrar(QWidget* w)
{
    auto* v = qobject_cast<VerificarClave*>(w);
    if (!v) {
        cerrar(w);
        return;
    }
    v->txtUsuario()->setText(QStringLiteral("ADMIN"));
    v->txtClaveUsuario()->setText(g_clave);
    guardar(w, QStringLiteral("entrada"));
    v->aceptar();
}

void guion()
{
    // The settings window, as the first start shows it.
    g_cola.push_back(capturarYCerrar(QStringLiteral("configuracion-servidor")));
    if (Ventana* v = RegistroVentanas::instancia().crear(QStringLiteral("frmConfServidor")))
        if (v->cargar())
            v->mostrarModal();

    // Login, then the company and the period the login asks for.
    g_cola.push_back(entrar);
    g_cola.push_back([](QWidget* w) {
        // The lookup list of the companies: the head company comes first.
        guardar(w, QStringLiteral("seleccionar-empresa"));
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(foco, Qt::Key_Return);
    });
    g_cola.push_back([](QWidget* w) {
        auto* v = qobject_cast<frmCambiarPeriodo*>(w);
        if (!v) {
            cerrar(w);
            return;
        }
        v->TxtMesNuevo->setText(QStringLiteral("12"));
        v->TxtAnoNuevo->setText(QStringLiteral("2026"));
        guardar(w, QStringLiteral("periodo"));
        v->aceptar();
    });
    g_principal->iniciarSesion(false);
    esperar(500);
    guardar(g_principal, QStringLiteral("principal"));

    // Companies and periods.
    nodo(QStringLiteral("mnu_empresas"), QStringLiteral("empresas"));
    nodo(QStringLiteral("mnu_parametros"), QStringLiteral("parametros"));
    nodo(QStringLiteral("mnu_generarperiodo"), QStringLiteral("generar-periodo"));
    nodo(QStringLiteral("mnu_bloquearperiodos"), QStringLiteral("bloquear-periodos"));
    // The chart and third parties.
    nodo(QStringLiteral("mnu_plancuentas"), QStringLiteral("plan-de-cuentas"));
    nodo(QStringLiteral("mnu_terceros"), QStringLiteral("terceros"));
    nodo(QStringLiteral("mnu_comprobante"), QStringLiteral("tipos-de-comprobantes"));
    nodo(QStringLiteral("mnu_centrocosto"), QStringLiteral("centros-de-costo"));
    // The journal.
    nodo(QStringLiteral("mnu_registro"), QStringLiteral("movimientos-contables"));
    nodo(QStringLiteral("mnu_anularcomprobante"), QStringLiteral("anular-comprobante"));
    // Withholding and the exchange file.
    nodo(QStringLiteral("mnu_conceptoret"), QStringLiteral("conceptos-de-retencion"));
    nodo(QStringLiteral("mnu_comprobanteretencion"), QStringLiteral("comprobante-retencion-iva"));
    nodo(QStringLiteral("mnu_exportarretencion"), QStringLiteral("exportar-retencion-iva"));
    nodo(QStringLiteral("mnu_importarretencion"), QStringLiteral("importar-retencion-iva"));
    nodo(QStringLiteral("mnu_reporteretiva"), QStringLiteral("declaracion-retencion-iva"));
    nodo(QStringLiteral("mnu_reparchivoretencionisrl"), QStringLiteral("archivo-retencion-islr"));
    // The books and statements.
    nodo(QStringLiteral("mnu_librocompras"), QStringLiteral("libro-de-compras"));
    nodo(QStringLiteral("mnu_libroventasnofiscal"), QStringLiteral("libro-de-ventas"));
    nodo(QStringLiteral("mnu_replibrodiario"), QStringLiteral("libro-diario"));
    nodo(QStringLiteral("mnu_mayoranalitico"), QStringLiteral("mayor-analitico"));
    nodo(QStringLiteral("mnu_balancegeneral"), QStringLiteral("balance-general"));
    nodo(QStringLiteral("mnu_foliadolibro"), QStringLiteral("foliado-de-libro"));
    // Transfers and bank files.
    nodo(QStringLiteral("mnu_tercerotransferencia"), QStringLiteral("datos-bancarios"));
    nodo(QStringLiteral("mnu_transferenciaelectronica"), QStringLiteral("transferencia-electronica"));
    nodo(QStringLiteral("mnu_generartxtmercantil"), QStringLiteral("archivo-txt-banco"));
    // Reconciliation.
    nodo(QStringLiteral("mnu_conciliacionbancaria"), QStringLiteral("conciliacion-bancaria"));
    // Period-end runs and the closing.
    // The IPC and TRM windows open on a new row; closing them asks.
    const QString si = QStringLiteral("&Sí");
    nodo(QStringLiteral("mnu_ipc"), QStringLiteral("ipc"), {}, {}, {contestar(si)});
    nodo(QStringLiteral("mnu_trm"), QStringLiteral("trm"), {}, {}, {contestar(si)});
    // No run yet: the first one asks for its year and month.
    nodo(QStringLiteral("mnu_ajusteydepreciacion"), QStringLiteral("ajuste-y-depreciacion"), {},
         {teclear(QStringLiteral("2026"), QStringLiteral("ajuste-pide-ano")), teclear(QStringLiteral("12"))});
    nodo(QStringLiteral("mnu_ajustetrm"), QStringLiteral("ajuste-diferencia-cambio"), {},
         {teclear(QStringLiteral("2026")), teclear(QStringLiteral("12"))});
    nodo(QStringLiteral("mnu_cierre"), QStringLiteral("cierre-del-ejercicio"));
    // The interfaces.
    nodo(QStringLiteral("mnu_intercontable"), QStringLiteral("interfaz-nomina"));
    nodo(QStringLiteral("mnu_interozmar"), QStringLiteral("interfaz-oficina"));
    nodo(QStringLiteral("mnu_interpuntoventa"), QStringLiteral("interfaz-tienda"));
    // Maintenance.
    nodo(QStringLiteral("mnu_respaldarbd"), QStringLiteral("respaldar-base"));
    nodo(QStringLiteral("mnu_exportardatos"), QStringLiteral("exportar-datos-empresa"));
    nodo(QStringLiteral("mnu_ejecutarconsulta"), QStringLiteral("ejecutar-consulta"));
    nodo(QStringLiteral("mnu_usuarios"), QStringLiteral("usuarios"));
    nodo(QStringLiteral("mnu_gruposusuarios"), QStringLiteral("grupos-de-usuarios"));

    // The launcher's window as it opens, before its run starts.
    FormPrincipal lanzador(g_carpetaPrograma + QStringLiteral("/launcher"));
    guardar(&lanzador, QStringLiteral("launcher"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepararAplicacion(app);
    app.setWindowIcon(iconoPrograma());
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Toma las imágenes de la ayuda (Ayuda.htm) de las ventanas del programa."));
    p.addHelpOption();
    QCommandLineOption programa(QStringLiteral("programa"), QStringLiteral("Carpeta del programa (con data/srvsql.txt)."),
                                QStringLiteral("carpeta"));
    QCommandLineOption salida(QStringLiteral("salida"), QStringLiteral("Carpeta de las imágenes."), QStringLiteral("carpeta"));
    QCommandLineOption texto(QStringLiteral("textos"), QStringLiteral("Carpeta de los textos de cada ventana."),
                             QStringLiteral("carpeta"));
    QCommandLineOption clave(QStringLiteral("clave"), QStringLiteral("Clave de ADMIN."), QStringLiteral("clave"));
    p.addOption(programa);
    p.addOption(salida);
    p.addOption(texto);
    p.addOption(clave);
    p.process(app);
    if (!p.isSet(programa) || !p.isSet(salida) || !p.isSet(clave)) {
        std::fprintf(stderr, "Faltan --programa, --salida o --clave\n");
        return 2;
    }
    fijarCarpetaPrograma(p.value(programa));
    g_carpetaPrograma = p.value(programa);
    // The pictures of the month-end show the first days of January 2027,
    // after December 2026 has ended: the closing and the exchange
    // adjustment of December are due.
    fijarHoyPeriodo(QDate(2027, 1, 4));
    g_salida = p.value(salida);
    g_textos = p.value(texto);
    g_clave = p.value(clave);
    QDir().mkpath(g_salida);
    if (!g_textos.isEmpty())
        QDir().mkpath(g_textos);

    ganchos().crearCalculadora = [](QWidget* padre) -> QWidget* { return crearCalculadora(padre); };
    ganchos().descargarHerramientasGrilla = [] { DescargarFrmCmdDlgSpr(); };
    if (!Conectar(rutaArchivoServidor(), carpetaDatos(), [] {})) {
        std::fprintf(stderr, "No se pudo abrir la base de datos de %s\n", qPrintable(rutaArchivoServidor()));
        return 1;
    }

    auto* principal = new frmPrincipal;
    g_principal = principal;
    if (QScreen* s = QGuiApplication::primaryScreen())
        principal->setGeometry(s->availableGeometry());
    principal->showMaximized();
    principal->cargar(false);
    vigilar();
    QTimer::singleShot(500, &app, [&] {
        guion();
        app.exit(g_errores ? 1 : 0);
    });
    const int r = app.exec();
    delete principal;
    Conexion::principal().cerrar();
    return r;
}
