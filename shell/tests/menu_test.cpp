/*
 * Checks the menu built from the SEG nodes and the group rights in GrupoSEG, and the way from a
 * menu click to an open window. PruebaMenu looks at the item lists and at the guards as plain
 * values, without a main window. PruebaVentanas registers small windows once, adds nodes that name
 * them and drives frmPrincipal; those windows note their loads and unloads in one global counter.
 * Before each test the database, the session and the recorded messages start afresh, so the nodes
 * and rights added by a test do not reach the next.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "shell/abrirforma.h"
#include "shell/arbolmenu.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"
#include "shell/tests/fixture.h"

using namespace lib;

namespace {

// Finds an item by its exact key, or gives null. The pointer leads into m, so it must not be kept
// once that list is gone; with a temporary list only the null test within the same expression is
// valid.
const ItemMenu* item(const QVector<ItemMenu>& m, const QString& clave)
{
    for (const ItemMenu& i : m)
        if (i.clave == clave)
            return &i;
    return nullptr;
}

// A window that counts its moments.
struct Cuenta {
    // The counts live outside the windows because a window may already be deleted when the test
    // looks at them.
    int cargas = 0, activaciones = 0, descargas = 0;
    QString nodoAlCargar;
};
Cuenta g_cuenta;

class frmPruebaHija : public Ventana {
protected:
    void Cargar() override
    {
        ++g_cuenta.cargas;
        // The node is copied during the load itself; read after the opening, it could not tell
        // whether it was set before or after.
        g_cuenta.nodoAlCargar = sesion().NodoActual;
        setWindowTitle(QStringLiteral("Prueba"));
        resize(200, 100);
    }
    void Activar() override { ++g_cuenta.activaciones; }
    void Descargar() override { ++g_cuenta.descargas; }
};

// Gives up while loading (as a window with nothing to show does).
class frmSeCierra : public Ventana {
protected:
    // Unloads itself from inside its own load, so the code that opens it must cope with a window
    // that is already closing when Cargar returns. One load and one unload are expected.
    void Cargar() override
    {
        ++g_cuenta.cargas;
        descargar();
    }
    void Descargar() override { ++g_cuenta.descargas; }
};

// Refuses to close.
class frmTerca : public Ventana {
protected:
    bool ConsultarDescarga() override { return false; }
};

// Adds a node; the tests put bar items at level 1 under "0" and the rest at level 2 under the key
// of their parent. NumNodo is 900 + orden and may repeat: in visibilidad_y_separadores both "r"
// and "uno" get 901. The nodes are told apart by CodNodo.
void nodo(Conexion& c, int nivel, const QString& padre, const QString& clave, const QString& titulo, const QString& forma,
          int orden, const QString& esPadre, int imagen = 0)
{
    c.ejecutar(QStringLiteral("INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {nivel, 900 + orden, padre, clave, titulo, imagen, forma, orden, esPadre});
}
// Gives a group its row for a node. "S" shows the node; "N" is not the same as having no row,
// since a nested node marked "N" stays in the list as a hidden item.
void ver(Conexion& c, const QString& grupo, const QString& clave, const QString& v = QStringLiteral("S"))
{
    c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES (?, ?, ?)"), {grupo, clave, v});
}
// The code serves as the name too, as the tests look only at the code.
void grupo(Conexion& c, const QString& g)
{
    c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES (?, ?)"), {g, g});
}

} // namespace

class PruebaMenu : public QObject {
    Q_OBJECT
private slots:
    // The main connection is shared by the whole process, so it is closed when the class has
    // finished.
    void cleanupTestCase() { lib::Conexion::principal().cerrar(); }
    void init() { fixture::baseConUsuarios(); }

    // The menu that needs no user and no database: the two bar items with their commands, compared
    // in order.
    void menu_reducido()
    {
        const QVector<ItemMenu> m = MenuFijo();
        QStringList t;
        for (const ItemMenu& i : m)
            t << i.titulo;
        QCOMPARE(t, (QStringList{"&Sistema", "Nueva Sesión", "Salir del Sistema", "A&yuda", "Ayuda...", "Acerca de..."}));
        QCOMPARE(item(m, QStringLiteral("A1"))->atajo, QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(item(m, QStringLiteral("B1"))->atajo, QKeySequence(Qt::Key_F1));
    }

    void menu_del_administrador()
    {
        Conexion& c = Conexion::principal();
        // The user is found although the code is given in small letters and stored as ADMIN.
        const QVector<ItemMenu> m = MenuUsuario(c, QStringLiteral("admin"), true);
        QCOMPARE(m.first().clave, QStringLiteral("mnu_sistema"));
        // Every window of the fresh menu opens from a node of this menu.
        const Recordset hojas = c.consultar(QStringLiteral("SELECT CodNodo FROM SEG WHERE EsPadre = 'N'"));
        // Without this the loop below would pass on an empty result and prove nothing.
        QVERIFY(hojas.cantidad() >= 4);
        for (int f = 0; f < hojas.cantidad(); ++f) {
            const ItemMenu* i = item(m, hojas.valor(f, 0).toString());
            // The pointer is tested before its field is read, and the node's key is printed on
            // failure because the loop alone would not tell which one was missing.
            QVERIFY2(i && i->visible, qPrintable(hojas.valor(f, 0).toString()));
        }
        // The fixed commands under the first bar item, "Estructura del Menú"
        // for SISTEMAS only.
        QCOMPARE(item(m, QStringLiteral("A"))->padre, QStringLiteral("mnu_sistema"));
        QCOMPARE(item(m, QStringLiteral("A6"))->titulo, ComandoFijo::Salir);
        QVERIFY(item(m, QStringLiteral("A2")));
        // A2 depends on the user: ADMIN has it, while SUPER, who belongs to another group, does
        // not.
        QVERIFY(!item(MenuUsuario(c, QStringLiteral("SUPER"), false), QStringLiteral("A2")));
        QCOMPARE(m.last().titulo, ComandoFijo::AcercaDe);
    }

    void grupos_sin_primer_nivel()
    {
        // LUIS's group sees a nested node but no bar item: the fixed commands
        // go under "&Sistema", never under a hidden item.
        Conexion& c = Conexion::principal();
        // The fixture makes LUIS a member of this group but leaves the group itself out of GRUPOS,
        // so it is added before its rights.
        grupo(c, QStringLiteral("FANTASMA"));
        ver(c, QStringLiteral("FANTASMA"), QStringLiteral("mnu_cambiarclave"), QStringLiteral("N"));
        const QVector<ItemMenu> m = MenuUsuario(c, QStringLiteral("LUIS"), false);
        QVERIFY(!item(m, QStringLiteral("mnu_cambiarclave"))); // its parent is not there
        QCOMPARE(m.first().titulo, QStringLiteral("&Sistema"));
        QCOMPARE(item(m, QStringLiteral("A"))->padre, QStringLiteral("Sistema"));
        // No node at all: the same, plus help.
        const QVector<ItemMenu> vacio = MenuUsuario(c, QStringLiteral("PEDRO"), false);
        QCOMPARE(vacio.first().clave, QStringLiteral("Sistema"));
        QVERIFY(item(vacio, QStringLiteral("B2")));
    }

    // PEDRO belongs to G1 and G2, and the rights of both are joined. The nodes cover the cases
    // side by side: shown by one group and hidden by the other, separator, underscore caption
    // without a picture, hidden nested node and hidden bar item.
    void visibilidad_y_separadores()
    {
        Conexion& c = Conexion::principal();
        grupo(c, QStringLiteral("G1"));
        grupo(c, QStringLiteral("G2"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('PEDRO', 'G1'), ('PEDRO', 'G2')"));
        nodo(c, 1, QStringLiteral("0"), QStringLiteral("r"), QStringLiteral("Raíz"), QString(), 1, QStringLiteral("S"));
        nodo(c, 2, QStringLiteral("r"), QStringLiteral("uno"), QStringLiteral("Uno"), QStringLiteral("frmUno"), 1, QStringLiteral("N"));
        // The caption "_" alone does not make a separator; it takes a picture number other than 0
        // as well. This node has 3, the next one 0.
        nodo(c, 2, QStringLiteral("r"), QStringLiteral("sep"), QStringLiteral("_"), QString(), 2, QStringLiteral("N"), 3);
        nodo(c, 2, QStringLiteral("r"), QStringLiteral("raya"), QStringLiteral("_"), QString(), 3, QStringLiteral("N"), 0);
        nodo(c, 2, QStringLiteral("r"), QStringLiteral("oculto"), QStringLiteral("Oculto"), QStringLiteral("frmX"), 4, QStringLiteral("N"));
        nodo(c, 1, QStringLiteral("0"), QStringLiteral("r2"), QStringLiteral("Oculta"), QString(), 2, QStringLiteral("S"));
        ver(c, QStringLiteral("G1"), QStringLiteral("r"));
        ver(c, QStringLiteral("G1"), QStringLiteral("uno"), QStringLiteral("N"));
        ver(c, QStringLiteral("G2"), QStringLiteral("uno"), QStringLiteral("S"));
        ver(c, QStringLiteral("G1"), QStringLiteral("sep"));
        ver(c, QStringLiteral("G1"), QStringLiteral("raya"));
        ver(c, QStringLiteral("G1"), QStringLiteral("oculto"), QStringLiteral("N"));
        ver(c, QStringLiteral("G1"), QStringLiteral("r2"), QStringLiteral("N"));
        const QVector<ItemMenu> m = MenuUsuario(c, QStringLiteral("pedro"), false);
        // One "S" is enough: the "N" of G1 does not take away what G2 grants.
        QVERIFY(item(m, QStringLiteral("uno"))->visible); // "N" in one group, "S" in another
        QVERIFY(item(m, QStringLiteral("sep"))->separador);
        QVERIFY(!item(m, QStringLiteral("raya"))->separador); // picture 0: the text "_"
        // A hidden nested node is kept in the list with visible off, whereas the hidden bar item
        // r2 is left out of it.
        QVERIFY(item(m, QStringLiteral("oculto")) && !item(m, QStringLiteral("oculto"))->visible);
        QVERIFY(!item(m, QStringLiteral("r2")));
        // The fixed commands hang from the first bar item the user can see, here "r".
        QCOMPARE(item(m, QStringLiteral("A"))->padre, QStringLiteral("r"));
    }

    // The report mode follows from the caption, compared whole and without regard to case.
    // "Balance General" gives 2, but with a blank at the end it is no longer known and the value
    // passed in comes back.
    void modo_reporte_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("modo");
        QTest::newRow("balance") << "Balance General" << 2;
        QTest::newRow("comparativo") << "BALANCE GENERAL COMPARATIVO" << 3;
        QTest::newRow("auxiliar") << "auxiliar" << 1;
        QTest::newRow("analitico") << "Auxiliar Analitico" << 2;
        QTest::newRow("terceros") << "Saldos por Terceros" << 3;
        QTest::newRow("ipc") << "Ipc" << 1;
        QTest::newRow("trm") << "Tasa Representativa del Mercado" << 2;
        QTest::newRow("importar") << "Importar Datos Empresa" << 1;
        QTest::newRow("exportar") << "Exportar Datos Empresa" << 2;
        QTest::newRow("blanco final") << "Balance General " << 7;
        QTest::newRow("otro") << "Empresas" << 7;
    }
    void modo_reporte()
    {
        QFETCH(QString, titulo);
        QFETCH(int, modo);
        // The 7 is the value to return for an unknown caption. The known captions give 1 to 3, so
        // a 7 can come only from the fallback.
        QCOMPARE(ModoReporteDeTitulo(titulo, 7), modo);
    }

    // The guards are asked in order, company first and period second. A company of blanks counts
    // as none, and a year without a month is still no period. With the second argument true the
    // period is not asked for, but the company is.
    void guardas_del_nodo()
    {
        Sesion s;
        QCOMPARE(VerificarNodo(s), GuardaNodo::SinEmpresa);
        s.EmpresaActual = QStringLiteral("  ");
        QCOMPARE(VerificarNodo(s), GuardaNodo::SinEmpresa);
        QCOMPARE(VerificarNodo(s, true), GuardaNodo::SinEmpresa); // the period window needs a company
        s.EmpresaActual = QStringLiteral("J123");
        QCOMPARE(VerificarNodo(s), GuardaNodo::SinPeriodo);
        QCOMPARE(VerificarNodo(s, true), GuardaNodo::Abrir);
        s.AnoProceso = 2024;
        QCOMPARE(VerificarNodo(s), GuardaNodo::SinPeriodo);
        s.MesProceso = 3;
        QCOMPARE(VerificarNodo(s), GuardaNodo::Abrir);
    }
};

// Follows a node from its key to a window in the main window's area, with the refusals on the way:
// rights, company and period, branch nodes and forms that are not registered.
class PruebaVentanas : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { lib::Conexion::principal().cerrar(); }
    void initTestCase()
    {
        RegistroVentanas& r = RegistroVentanas::instancia();
        // Each opening calls the function again for a new window. The registry is not reset
        // between tests, so one registration serves the whole class.
        r.registrar(QStringLiteral("frmPruebaHija"), TipoVentana::Hija, [] { return new frmPruebaHija; });
        r.registrar(QStringLiteral("frmSeCierra"), TipoVentana::Hija, [] { return new frmSeCierra; });
        r.registrar(QStringLiteral("frmTerca"), TipoVentana::Hija, [] { return new frmTerca; });
    }
    void init()
    {
        fixture::baseConUsuarios();
        // Set back for each test, since the counts are compared with exact numbers.
        g_cuenta = {};
        Conexion& c = Conexion::principal();
        // The form is written in capitals on purpose: it must still lead to the window registered
        // as frmPruebaHija.
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_hija"), QStringLiteral("Balance General"), QStringLiteral("FRMPRUEBAHIJA"), 5,
             QStringLiteral("N"));
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_cierra"), QStringLiteral("Se cierra"), QStringLiteral("frmSeCierra"), 6,
             QStringLiteral("N"));
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_falta"), QStringLiteral("Falta"), QStringLiteral("frmNoExiste"), 7,
             QStringLiteral("N"));
        // A branch that also names a real form, so a refusal can come only from its being a
        // parent.
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_rama"), QStringLiteral("Rama"), QStringLiteral("frmPruebaHija"), 8,
             QStringLiteral("S"));
        // The nodes open for ADMIN's group.
        for (const char* n : {"n_hija", "n_cierra", "n_falta", "n_rama"})
            ver(c, QStringLiteral("SISTEMAS"), QLatin1String(n));
        // These tests do not log in. The user is set by hand because the right to open a node is
        // looked up for the session's user.
        sesion().UsuarioActual = QStringLiteral("ADMIN");
    }

    void registro_sin_mayusculas()
    {
        RegistroVentanas& r = RegistroVentanas::instancia();
        QVERIFY(r.existe(QStringLiteral("FRMCAMBIARCLAVE")));
        QCOMPARE(r.nombreRegistrado(QStringLiteral("frmcambiarclave")), QStringLiteral("frmCambiarClave"));
        QVERIFY(!r.existe(QStringLiteral("frmNoExiste")));
        // An unknown name yields null instead of a window.
        QVERIFY(!r.crear(QStringLiteral("frmNoExiste")));
        // An alias opens its window under the window's own name, is no
        // window of its own, and never hides a window registered by that name.
        r.registrarAlias(QStringLiteral("frmHijaVieja"), QStringLiteral("frmPruebaHija"));
        // This alias takes the name of a registered window and must lose to it. It stays in the
        // shared registry, and nodos_que_no_abren relies on frmSeCierra still opening its own
        // window.
        r.registrarAlias(QStringLiteral("frmSeCierra"), QStringLiteral("frmPruebaHija"));
        // The window created here goes to no main window, so the test owns it and has to free it.
        std::unique_ptr<Ventana> v(r.crear(QStringLiteral("FRMHIJAVIEJA")));
        QVERIFY(v);
        QCOMPARE(v->objectName(), QStringLiteral("frmPruebaHija"));
        QCOMPARE(r.nombreRegistrado(QStringLiteral("frmhijavieja")), QStringLiteral("frmPruebaHija"));
        QVERIFY(!r.nombres().contains(QStringLiteral("frmHijaVieja")));
        QCOMPARE(r.nombreRegistrado(QStringLiteral("frmSeCierra")), QStringLiteral("frmSeCierra"));
    }

    // Opens a node by its key, opens it a second time and closes it. The second call must give
    // back the same pointer, with one load and one window in the area.
    void abrir_desde_el_nodo()
    {
        frmPrincipal p;
        p.cargar(false);
        Ventana* v = AbrirFormaMenu(QStringLiteral("n_hija"));
        QVERIFY(v);
        QCOMPARE(v->objectName(), QStringLiteral("frmPruebaHija"));
        QCOMPARE(g_cuenta.nodoAlCargar, QStringLiteral("n_hija")); // set before the load
        // The session keeps the form as the node spells it, while the window's object name is the
        // registered spelling.
        QCOMPARE(sesion().FormaActual, QStringLiteral("FRMPRUEBAHIJA"));
        QCOMPARE(p.area()->subWindowList().size(), 1);
        // A lower bound, because a window may be activated more than once; loads and unloads are
        // counted exactly.
        QVERIFY(g_cuenta.activaciones >= 1);
        // Opened again: the same window, not loaded twice.
        QCOMPARE(AbrirFormaMenu(QStringLiteral("n_hija")), v);
        QCOMPARE(g_cuenta.cargas, 1);
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QVERIFY(Mensajes::registrados().isEmpty());
        // The result tells whether the children agreed to close; the unload count then shows that
        // closing ran Descargar once.
        QVERIFY(p.cerrarHijas());
        QCOMPARE(g_cuenta.descargas, 1);
        QVERIFY(p.area()->subWindowList().isEmpty());
    }

    void nodos_que_no_abren()
    {
        frmPrincipal p;
        p.cargar(false);
        // A branch and a missing key both give null without a message, unlike a node whose form is
        // not registered.
        QVERIFY(!AbrirFormaMenu(QStringLiteral("n_rama")));
        QVERIFY(!AbrirFormaMenu(QStringLiteral("no_hay")));
        QVERIFY(Mensajes::registrados().isEmpty());
        // Closing itself while loading: nothing reported, nothing left open.
        QVERIFY(!AbrirFormaMenu(QStringLiteral("n_cierra")));
        QCOMPARE(g_cuenta.cargas, 1);
        QCOMPARE(g_cuenta.descargas, 1);
        QVERIFY(Mensajes::registrados().isEmpty());
        // Deferred deletions wait for an event loop, which the test does not run. They are carried
        // out here so that the area's list no longer holds the closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.area()->subWindowList().isEmpty());
        // A name no window registers.
        QVERIFY(!AbrirFormaMenu(QStringLiteral("n_falta")));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No ha definido o incluido en el proyecto la forma: frmNoExiste"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
    }

    void clic_en_el_menu()
    {
        frmPrincipal p;
        p.cargar(false);
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        // The menu is built from the rights of the session's user, so the user has to be set
        // first.
        p.ArmarMenuPadre();
        QVERIFY(p.accionMenu(QStringLiteral("mnu_cambiarclave")));
        QVERIFY(p.accionMenu(QStringLiteral("A2"))); // SISTEMAS: menu structure
        // Starts from 0 so that the refused clicks can be seen to leave it alone: the mode is
        // still 0 after both and becomes 2 with the click that opens.
        sesion().ModoReporte = 0;
        // The same click is made three times. Without a company the first guard answers, with J123
        // but no period the second one does, and with month 1 of 2024 the window opens.
        p.clicMenu(QStringLiteral("n_hija"), QStringLiteral("Balance General"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar una empresa...!"));
        sesion().EmpresaActual = QStringLiteral("J123");
        p.clicMenu(QStringLiteral("n_hija"), QStringLiteral("Balance General"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar un periodo valido...!"));
        QCOMPARE(sesion().ModoReporte, 0);
        QVERIFY(p.area()->subWindowList().isEmpty());
        sesion().MesProceso = 1;
        sesion().AnoProceso = 2024;
        p.clicMenu(QStringLiteral("n_hija"), QStringLiteral("Balance General"));
        QCOMPARE(sesion().ModoReporte, 2);
        QCOMPARE(p.area()->subWindowList().size(), 1);
        // The own password window from its node of the fresh menu.
        p.clicMenu(QStringLiteral("mnu_cambiarclave"), QStringLiteral("Cambiar Clave"));
        // The second window joins the first in the area and does not replace it.
        QCOMPARE(p.area()->subWindowList().size(), 2);
        QCOMPARE(p.area()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmCambiarClave"));
        QVERIFY(!p.menuBar()->isVisible() || p.menuBar()->isHidden());
        p.cerrarHijas();
        QVERIFY(!p.menuBar()->isHidden()); // shown again by its unload
    }

    // A node opens only for a user one of whose groups sees it, whoever
    // asks (the menu, or a window opening another's node).
    void nodo_sin_derecho()
    {
        Conexion& c = Conexion::principal();
        // Belonging to a group gives no right by itself: the first attempt finds no row for the
        // node and is refused.
        grupo(c, QStringLiteral("G1"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('PEDRO', 'G1')"));
        frmPrincipal p;
        p.cargar(false);
        sesion().UsuarioActual = QStringLiteral("PEDRO");
        QVERIFY(!AbrirFormaMenu(QStringLiteral("n_hija")));
        QCOMPARE(Mensajes::ultimoTexto(), kMensajeSinAcceso);
        // The refusal comes before the window is loaded, not after it has been opened and closed
        // again.
        QCOMPARE(g_cuenta.cargas, 0);
        ver(c, QStringLiteral("G1"), QStringLiteral("n_hija"), QStringLiteral("N")); // present, hidden
        QVERIFY(!AbrirFormaMenu(QStringLiteral("n_hija")));
        QCOMPARE(g_cuenta.cargas, 0);
        // The change takes effect on the next opening with the same main window, so the right is
        // read at each attempt.
        c.ejecutar(QStringLiteral("UPDATE GrupoSEG SET Ver = 'S' WHERE CodGrupo = 'G1' AND CodNodo = 'n_hija'"));
        // Blanks around the key are ignored.
        QVERIFY(AbrirFormaMenu(QStringLiteral(" n_hija ")));
        QCOMPARE(g_cuenta.cargas, 1);
        p.cerrarHijas();
    }

    // A node may carry the caption of a fixed command: its click opens the
    // node's window, never the command; a command runs from its own item.
    void nodo_con_el_titulo_de_un_comando_fijo()
    {
        Conexion& c = Conexion::principal();
        // The node has the caption of a fixed command but its own key and form, so only the key
        // can tell the two apart.
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_estructura"), ComandoFijo::Estructura, QStringLiteral("frmPruebaHija"),
             31, QStringLiteral("N"));
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_salir"), ComandoFijo::Salir, QStringLiteral("frmPruebaHija"), 32,
             QStringLiteral("N"));
        // The rights go to the group of SUPER, who has no menu structure command of his own; the
        // item triggered below can therefore be only the node.
        for (const char* n : {"n_estructura", "n_salir"})
            ver(c, QStringLiteral("SUPERGRUPO"), QLatin1String(n));
        frmPrincipal p;
        p.cargar(false);
        // The main window is shown because the test ends by asking whether it is still visible,
        // which would be false for a window that was not opened.
        p.show();
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("SUPER");
        // Company and period are filled in so that the guards do not stop the clicks under test.
        s.EmpresaActual = QStringLiteral("J123");
        s.MesProceso = 1;
        s.AnoProceso = 2024;
        p.ArmarMenuPadre();
        QVERIFY(!p.accionMenu(QStringLiteral("A2"))); // not a member of SISTEMAS
        QAction* a = p.accionMenu(QStringLiteral("n_estructura"));
        QVERIFY(a);
        // Goes through the menu action as a user's click would; further down clicMenu is called
        // directly with the same key and caption. Both ways must open the window.
        a->trigger();
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QCOMPARE(p.area()->subWindowList().first()->widget()->objectName(), QStringLiteral("frmPruebaHija"));
        QVERIFY(p.cerrarHijas());
        p.clicMenu(QStringLiteral("n_estructura"), ComandoFijo::Estructura);
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QVERIFY(p.cerrarHijas());
        // "Salir del Sistema" as a node's caption leaves the main window open.
        p.accionMenu(QStringLiteral("n_salir"))->trigger();
        QVERIFY(p.isVisible());
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QVERIFY(p.cerrarHijas());
    }

    void primera_empresa_en_base_nueva()
    {
        // With no company in the database an administrator still reaches
        // the companies window; every other node keeps its guard.
        Conexion& c = Conexion::principal();
        // The companies form name is registered with the small test window, so the test covers the
        // guard and not the real form.
        RegistroVentanas::instancia().registrar(QStringLiteral("frmCrearEmpresa"), TipoVentana::Hija, [] { return new frmPruebaHija; });
        nodo(c, 2, QStringLiteral("mnu_sistema"), QStringLiteral("n_empresas"), QStringLiteral("Empresas"), QStringLiteral("frmCrearEmpresa"),
             30, QStringLiteral("N"));
        ver(c, QStringLiteral("SISTEMAS"), QStringLiteral("n_empresas"));
        frmPrincipal p;
        p.cargar(false);
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        // The exception is for the companies window alone: this node is still refused while no
        // company exists.
        p.clicMenu(QStringLiteral("n_hija"), QStringLiteral("Balance General"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar una empresa...!"));
        QVERIFY(p.area()->subWindowList().isEmpty());
        Mensajes::limpiarRegistro();
        p.clicMenu(QStringLiteral("n_empresas"), QStringLiteral("Empresas"));
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(p.area()->subWindowList().size(), 1);
        // Closed before the second click, so that the empty area checked at the end tells of that
        // click and not of the first.
        p.cerrarHijas();
        // One company in the table ends the exception. The session still has none chosen, so the
        // same click now gets the usual message.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, CodigoMatriz, Nombre, Tipo) VALUES ('J1', 'J1', 'Uno', 1)"));
        p.clicMenu(QStringLiteral("n_empresas"), QStringLiteral("Empresas"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar una empresa...!"));
        QVERIFY(p.area()->subWindowList().isEmpty());
    }
};

LIBRANTA_DB_TEST(PruebaMenu)
LIBRANTA_DB_TEST(PruebaVentanas)
#include "menu_test.moc"
