#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

#include "shell/frmcambiarperiodo.h"
#include "shell/frmseleccionarempresa.h"
#include "shell/frmverificarclave.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"
#include "shell/ventana.h"
#include "shell/tests/fixture.h"

using namespace lib;

namespace {

class frmTrabajo : public Ventana {
protected:
    void Cargar() override
    {
        setWindowTitle(QStringLiteral("Trabajo"));
        resize(200, 100);
    }
};

// The visible, open window of that type, if any.
template <class T> T* abierta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible() && !v->descargada())
            return v;
    return nullptr;
}

// Runs `f` once the event loop of the window that opens next is running.
void alAbrirse(std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }

// A click on the first item of the main window's menu bar, through the
// window system as the user's; true when its menu dropped down.
bool clicEnLaBarra(frmPrincipal& p)
{
    QMenuBar* barra = p.menuBar();
    const QList<QAction*> items = barra->actions();
    if (items.isEmpty())
        return false;
    const QPoint punto = barra->mapTo(&p, barra->actionGeometry(items.first()).center());
    QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, punto);
    QWidget* menu = QApplication::activePopupWidget();
    if (menu)
        menu->close();
    return menu != nullptr;
}

// The main window on screen with ADMIN signed in and the menu built.
void abrirComoAdministrador(frmPrincipal& p)
{
    p.cargar(false);
    p.show();
    sesion().UsuarioActual = QStringLiteral("ADMIN");
    sesion().NombreUsuarioActual = QStringLiteral("Administrador");
    p.ArmarMenuPadre();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
}

// What the user meets while the period window is open: the modal window,
// whether the menu bar drops down and whether a node of the menu opens;
// then the period window is cancelled.
struct BajoElPeriodo {
    bool visto = false;
    QString modal;
    bool barraAbierta = true;
    void observar(frmPrincipal& p)
    {
        frmCambiarPeriodo* v = abierta<frmCambiarPeriodo>();
        if (!v)
            return;
        visto = true;
        modal = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QString();
        barraAbierta = clicEnLaBarra(p);
        p.clicMenu(QStringLiteral("n_trabajo"), QStringLiteral("Trabajo"));
        v->descargar();
    }
    void verificar(frmPrincipal& p) const
    {
        QVERIFY(visto);
        QCOMPARE(modal, QStringLiteral("frmCambiarPeriodo"));
        QVERIFY(!barraAbierta);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar un periodo valido...!"));
        QVERIFY(p.area()->subWindowList().isEmpty());
    }
};

} // namespace

// The company choice, the period window that follows it and the menu, with
// the real main window, login and period windows.
class PruebaPeriodoSesion : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { lib::Conexion::principal().cerrar(); }
    void initTestCase()
    {
        RegistroVentanas::instancia().registrar(QStringLiteral("frmTrabajo"), TipoVentana::Hija, [] { return new frmTrabajo; });
    }
    void init()
    {
        fixture::baseConUsuarios();
        Conexion& c = Conexion::principal();
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, CodigoMatriz, Nombre, Tipo, Ano) VALUES "
                                  "('J123', 'J123', 'PRIMERA', 1, 2020), ('J2', 'J2', 'SEGUNDA', 1, 2020)"));
        c.ejecutar(QStringLiteral("INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) "
                                  "VALUES (2, 950, 'mnu_sistema', 'n_trabajo', 'Trabajo', 0, 'frmTrabajo', 50, 'N')"));
        c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('SISTEMAS', 'n_trabajo', 'S')"));
        Sesion& s = sesion();
        s.NombreDelSistema = QStringLiteral("Libranta");
        s.DescripcionSistema = QStringLiteral("Libranta");
        SeleccionEmpresa& sel = SeleccionEmpresa::principal();
        sel = SeleccionEmpresa();
        sel.nombreEquipo = [] { return QStringLiteral("pc-1"); };
        // The lookup list "chooses" the company `elegida`.
        sel.catalogo = [this](const QString& sql, const QVariantList& valores) {
            QVariantList p;
            for (const QVariant& v : valores)
                if (v.toString() != QLatin1String("SinMsj"))
                    p << v;
            const Recordset r = Conexion::principal().consultar(sql, p);
            QStringList fila;
            for (int f = 0; f < r.cantidad(); ++f)
                if (r.valor(f, 0).toString() == elegida)
                    for (int i = 0; i < r.columnas(); ++i)
                        fila << r.valor(f, i).toString();
            return fila;
        };
    }
    void cleanup() { SeleccionEmpresa::principal() = SeleccionEmpresa(); }

    // While the period window that follows a company choice is open, it is
    // the application's modal window and no node of the menu opens.
    void sin_periodo_no_abre_nada_del_menu()
    {
        frmPrincipal p;
        Sesion& s = sesion();
        abrirComoAdministrador(p);
        QVERIFY(clicEnLaBarra(p));
        // working in J123, June 2024
        elegida = QStringLiteral("J123");
        alAbrirse([] {
            if (auto* v = abierta<frmCambiarPeriodo>()) {
                v->TxtMesNuevo->setText(QStringLiteral("6"));
                v->TxtAnoNuevo->setText(QStringLiteral("2024"));
                v->aceptar();
            }
        });
        Conexion::principal().ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES ('J123', 'J123', 2024)"));
        p.seleccionarEmpresa();
        QCOMPARE(s.MesProceso, 6);
        QCOMPARE(s.AnoProceso, 2024);

        // another company: while its period window is open nothing else opens
        elegida = QStringLiteral("J2");
        BajoElPeriodo bajo;
        alAbrirse([&] { bajo.observar(p); });
        p.seleccionarEmpresa();
        bajo.verificar(p);
        QVERIFY(p.windowTitle().endsWith(QStringLiteral("Empresa : SEGUNDA")));
        // cancelled: still nothing opens
        Mensajes::limpiarRegistro();
        p.clicMenu(QStringLiteral("n_trabajo"), QStringLiteral("Trabajo"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar un periodo valido...!"));
        QVERIFY(p.area()->subWindowList().isEmpty());
    }

    // The same through the company tree of the menu ("Empresas").
    void sin_periodo_desde_el_arbol_de_empresas()
    {
        frmPrincipal p;
        Sesion& s = sesion();
        abrirComoAdministrador(p);
        s.EmpresaActual = s.MatrizActual = QStringLiteral("J123");
        s.MesProceso = 6;
        s.AnoProceso = 2024;
        BajoElPeriodo bajo;
        alAbrirse([&] {
            auto* arbol = abierta<frmSeleccionarEmpresa>();
            if (!arbol)
                return;
            alAbrirse([&] { bajo.observar(p); });
            arbol->TreeView1->setCurrentItem(arbol->nodo(QStringLiteral("M-J2")));
            arbol->aceptar();
        });
        p.clicMenu(QStringLiteral("mnu_seleccionarempresa"), QStringLiteral("Empresas"));
        bajo.verificar(p);
        QCOMPARE(s.EmpresaActual, QStringLiteral("J2"));
    }

    // After a cancelled period window, "Cambiar Periodo" of the menu opens it
    // again: the window that chooses the period needs no period.
    void cambiar_periodo_tras_cancelar()
    {
        frmPrincipal p;
        Sesion& s = sesion();
        abrirComoAdministrador(p);
        elegida = QStringLiteral("J2");
        alAbrirse([] {
            if (auto* v = abierta<frmCambiarPeriodo>())
                v->descargar();
        });
        p.seleccionarEmpresa();
        QCOMPARE(s.EmpresaActual, QStringLiteral("J2"));
        QCOMPARE(s.MesProceso, 0);
        Mensajes::limpiarRegistro();
        Conexion::principal().ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES ('J2', 'J2', 2024)"));
        bool visto = false;
        alAbrirse([&] {
            if (auto* v = abierta<frmCambiarPeriodo>()) {
                visto = true;
                v->TxtMesNuevo->setText(QStringLiteral("3"));
                v->TxtAnoNuevo->setText(QStringLiteral("2024"));
                v->aceptar();
            }
        });
        QAction* a = p.accionMenu(QStringLiteral("mnu_cambiarperiodo"));
        QVERIFY(a);
        a->trigger();
        QVERIFY(visto);
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(s.MesProceso, 3);
        QCOMPARE(s.AnoProceso, 2024);
        // with no company it still asks for one first
        s.EmpresaActual.clear();
        p.clicMenu(QStringLiteral("mnu_cambiarperiodo"), QStringLiteral("Cambiar Periodo"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar una empresa...!"));
    }

    // Signed in as another user, the period window shows over that user's
    // menu: the previous user's is gone as soon as the login is accepted.
    void nueva_sesion_muestra_el_menu_del_nuevo_usuario()
    {
        frmPrincipal p;
        p.cargar(false);
        p.show();
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ADMIN");
        p.ArmarMenuPadre();
        QVERIFY(p.accionMenu(QStringLiteral("A2"))); // SISTEMAS: the menu structure
        elegida = QStringLiteral("J123");
        bool visto = false, menuAnterior = true, menuNuevo = false;
        alAbrirse([&] {
            VerificarClave* login = abierta<VerificarClave>();
            if (!login)
                return;
            alAbrirse([&] {
                if (auto* v = abierta<frmCambiarPeriodo>()) {
                    visto = true;
                    menuAnterior = p.accionMenu(QStringLiteral("A2")) || p.accionMenu(QStringLiteral("n_trabajo"));
                    menuNuevo = p.accionMenu(QStringLiteral("A5")) != nullptr; // "Nueva Sesión"
                    v->descargar();
                }
            });
            login->txtUsuario()->setText(QStringLiteral("pedro"));
            login->txtClaveUsuario()->setText(QStringLiteral("pedro"));
            login->aceptar();
        });
        p.iniciarSesion(true);
        QVERIFY(visto);
        QVERIFY(!menuAnterior);
        QVERIFY(menuNuevo);
        QCOMPARE(s.UsuarioActual, QStringLiteral("PEDRO"));
        QVERIFY(!p.accionMenu(QStringLiteral("A2")));
    }

private:
    QString elegida;
};
LIBRANTA_DB_TEST(PruebaPeriodoSesion)

#include "periodosesion_test.moc"
