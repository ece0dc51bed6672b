/*
 * Plays one long session against the real main window and a real database, each step building on
 * what the previous one saved. Windows are opened through the menu by abrir, which also records
 * the active one; pulsar then sends a toolbar option through Protocolo, which asks the test for
 * that window. So a window has to be opened before its buttons are pressed. Message boxes are
 * recorded rather than shown, and pictures are taken on request.
 */
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include "company/frmcatalogos.h"
#include "grid/spread.h"
#include "security/codigos.h"
#include "security/frmempresausuario.h"
#include "security/frmestructura.h"
#include "security/frmgrupousuario.h"
#include "security/frmsistema.h"
#include "security/frmusuario.h"
#include "security/tests/datos_prueba.h"
#include "shell/abrirforma.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/sesionusuario.h"

using namespace lib;
using prueba::contar;

namespace {

// Finds a control by type and object name. A missing one stops the whole run through qFatal, so
// callers use the pointer without checking it.
template <class W>
W* ctl(QWidget* v, const char* nombre)
{
    W* w = v->findChild<W*>(QLatin1String(nombre));
    if (!w)
        qFatal("no control %s", nombre);
    return w;
}

// Object names of the visible toolbar buttons, in toolbar order, so that comparisons cover the
// order as well.
QStringList botonesVisibles(VentanaRegistro* v)
{
    QStringList l;
    for (QAction* a : v->tlbregistro()->botones())
        if (a->isVisible())
            l << a->objectName();
    return l;
}

} // namespace

// The new-user trial on a fresh database, through the main window and its
// menu: the administrator keeps the menu tree, a group with its rights, a
// user with his password and company; that user signs in and finds exactly
// what was granted. With LIBRANTA_CAPTURAS naming a folder every step is
// saved there as a picture (docs/recorrido-seguridad.md).
class PruebaRecorridoSeguridad : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    std::unique_ptr<frmPrincipal> p_;
    // The window that receives what pulsar sends. It is not owned here; abrir sets it and cleanup
    // clears it.
    VentanaRegistro* activa_ = nullptr;

    // Signs a user in without the login windows: checks the password, takes the first company,
    // fills the session and rebuilds the menu. A failed check returns from this helper only, not
    // from the test that called it.
    void entrar(const QString& usuario, const QString& clave)
    {
        QVERIFY(p_->cerrarHijas());
        const Acceso a = VerificacionClave(c).verificar(usuario, clave);
        // Both users of this test must have at least one company to get this result.
        QCOMPARE(a.resultado, ResultadoAcceso::ConEmpresas);
        // The company choice: the first company offered.
        const Recordset r = c.consultar(sqlEmpresas(a.modo == 1), a.modo == 1 ? QVariantList{} : QVariantList{normalizarCodigo(usuario)});
        QVERIFY(!r.vacio());
        QStringList fila;
        for (int k = 0; k < r.columnas(); ++k)
            fila << r.valor(0, k).toString();
        // The row goes in as text, in the column order of the query, and the call returns the
        // caption for the main window.
        p_->setWindowTitle(aplicarEmpresa(sesion(), fila));
        // A fixed period, so the panel text and the pictures do not depend on the day of the run.
        sesion().MesProceso = 5;
        sesion().AnoProceso = 2026;
        // The menu is rebuilt once the session holds the new company and period.
        p_->ArmarMenuPadre();
        p_->fijarPanelUsuario(textoUsuarioPeriodo(sesion(), 10));
    }
    template <class F>
    F* abrir(const QString& clave)
    {
        // The title is looked up among the items the signed-in user has, so a node that was not
        // granted stops the run here instead of opening.
        QString titulo;
        for (const ItemMenu& i : p_->itemsMenu())
            if (i.clave == clave)
                titulo = i.titulo;
        if (titulo.isEmpty())
            qFatal("the menu lacks %s", qPrintable(clave));
        p_->clicMenu(clave, titulo);
        // The window opened by the click is found through the session's current form. The result
        // is null if it is of another class, which callers check.
        F* v = qobject_cast<F*>(BuscarVentanaAbierta(sesion().FormaActual));
        // Other windows do not convert to VentanaRegistro, so the assignment is compiled only for
        // those that do; the active window then stays as it was.
        if constexpr (std::is_base_of_v<VentanaRegistro, F>)
            activa_ = v;
        return v;
    }
    void pulsar(const char* k) { Protocolo::principal().OpcionMenu(QLatin1String(k)); }
    QStringList nodosDelMenu()
    {
        QStringList l;
        // Leaves out fixed commands and items without a SEG row of their own, so only nodes that
        // rights can grant are compared.
        for (const ItemMenu& i : p_->itemsMenu())
            if (!i.fijo && contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = ?"), {i.clave}) == 1)
                l << i.clave;
        return l;
    }
    // The main window, with the submenu of a bar item drawn open under it.
    void captura(const QString& nombre, const QString& menu = QString())
    {
        // Pictures are written only when a folder is named, and only on SQLite; a run on another
        // engine writes none.
        if (qEnvironmentVariable("LIBRANTA_CAPTURAS").isEmpty() || prueba::motor() != Motor::SQLite)
            return;
        // Lets the event loop run so that pending painting is done before the window is grabbed.
        QTest::qWait(80);
        QPixmap px = p_->grab();
        if (QAction* a = p_->accionMenu(menu); a && a->menu()) {
            QMenu* m = a->menu();
            // An open menu is a window of its own and is missing from the picture of the main
            // window. It is opened at its real place, grabbed separately and then painted at the
            // same spot in the main window's coordinates.
            m->popup(p_->mapToGlobal(p_->menuBar()->actionGeometry(a).bottomLeft()));
            QTest::qWait(80);
            const QPixmap sub = m->grab();
            m->hide();
            // This painter goes out of scope at the end of the block, before the pixmap is saved.
            QPainter pintor(&px);
            pintor.drawPixmap(p_->menuBar()->mapTo(p_.get(), p_->menuBar()->actionGeometry(a).bottomLeft()), sub);
        }
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        QDir().mkpath(carpeta);
        px.save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // A box as the user sees it.
    void capturaCaja(const QString& nombre)
    {
        if (qEnvironmentVariable("LIBRANTA_CAPTURAS").isEmpty() || prueba::motor() != Motor::SQLite)
            return;
        // The box was recorded and not shown, so it is built again from the last record. At least
        // one must exist, and the folder must have been created by an earlier captura.
        const Mensaje m = Mensajes::registrados().last();
        QMessageBox caja(QMessageBox::Information, m.titulo.isEmpty() ? QStringLiteral("Libranta") : m.titulo,
                         QString(m.texto).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // Shown without exec, which would wait for an answer.
        caja.show();
        QTest::qWait(60);
        caja.grab().save(qEnvironmentVariable("LIBRANTA_CAPTURAS") + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }

private slots:
    // The callback reads activa_ at each call, so it follows every window that abrir opens later.
    void initTestCase() { Protocolo::principal().ventanaActiva = [this] { return activa_; }; }
    void init()
    {
        prueba::abrirBaseSeguridad(c);
        // Membership of SISTEMAS gives this user the administrator's menu. The password is kept
        // here in clear because entrar has to type it.
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas}, 1, QStringLiteral("Admin.2026"));
        // Two companies, so that granting only one of them to the new user can be told from
        // granting all.
        prueba::empresa(c, QStringLiteral("J-30123456-7"), QStringLiteral("J-30123456-7"), QStringLiteral("COMERCIAL LIBRANTA"));
        prueba::empresa(c, QStringLiteral("J-30999888-1"), QStringLiteral("J-30999888-1"), QStringLiteral("INVERSIONES DEL CENTRO"));
        p_ = std::make_unique<frmPrincipal>();
        p_->cargar(false);
        p_->resize(1280, 860);
        p_->show();
    }
    void cleanup()
    {
        // Cleared before the windows are destroyed, so Protocolo is not handed a deleted one. The
        // main window goes before the connection is closed.
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        if (p_)
            p_->cerrarHijas();
        p_.reset();
        prueba::cerrarBaseSeguridad(c);
    }

    void nuevo_usuario_de_principio_a_fin()
    {
        entrar(QStringLiteral("admin"), QStringLiteral("Admin.2026"));
        captura(QStringLiteral("seguridad-01-menu"), QStringLiteral("mnu_seguridad"));
        // A node's picture comes from the one list of menu pictures (SEG.Imagen, 1-based; 0 none).
        QVERIFY(!p_->accionMenu(QStringLiteral("mnu_usuarios"))->icon().isNull());
        QVERIFY(p_->accionMenu(QStringLiteral("mnu_cambiarclave"))->icon().isNull());

        // Every window of the issue opens from the menu of a fresh database.
        auto* sistema = abrir<FrmSistema>(QStringLiteral("mnu_datossistema"));
        QVERIFY(sistema);
        QCOMPARE(ctl<QLineEdit>(sistema, "TxtNombSistema")->text(), QStringLiteral("Libranta"));
        captura(QStringLiteral("seguridad-02-sistema"));
        sistema->descargar();

        // The menu tree: a container and two functions, moved by button and by a drop.
        p_->clicMenu(QStringLiteral("A2"), ComandoFijo::Estructura);
        // The editor is a fixed command and is opened without abrir, so activa_ does not point to
        // it and its buttons are pressed on the window itself.
        auto* e = qobject_cast<FrmEstructura*>(BuscarVentanaAbierta(kFormaEstructura));
        QVERIFY(e);
        // An empty key selects the root, which puts the new container on the first level.
        e->seleccionar(QString());
        e->pulsar(QStringLiteral("Nuevo"));
        ctl<QLineEdit>(e, "TxtNameNodo")->setText(QStringLiteral("mnu_contabilidad"));
        ctl<QLineEdit>(e, "TxtCaptionNodo")->setText(QStringLiteral("Contabilidad"));
        e->pulsar(QStringLiteral("Guardar"));
        // Adds a function below the container, which must already be saved. Options are ticked by
        // the number stored in each list item, not by their caption or position.
        auto funcion = [&](const char* clave, const char* titulo, const char* forma, QList<int> opciones) {
            e->seleccionar(QStringLiteral("mnu_contabilidad"));
            e->pulsar(QStringLiteral("Nuevo"));
            ctl<QLineEdit>(e, "TxtNameNodo")->setText(QLatin1String(clave));
            ctl<QLineEdit>(e, "TxtCaptionNodo")->setText(QLatin1String(titulo));
            ctl<QLineEdit>(e, "TxtFormulario")->setText(QLatin1String(forma));
            auto* l = ctl<QListWidget>(e, "lstOpciones");
            for (int i = 0; i < l->count(); ++i)
                if (opciones.contains(l->item(i)->data(Qt::UserRole).toInt()))
                    l->item(i)->setCheckState(Qt::Checked);
            e->pulsar(QStringLiteral("Guardar"));
        };
        // The new nodes reuse windows the program already has; that is why the Libro Diario node
        // is later opened as frmTablaValores.
        funcion("mnu_librodiario", "Libro Diario", "frmTablaValores", {1, 4, 6, 7, 10});
        funcion("mnu_libromayor", "Libro Mayor", "frmCentroCosto", {4, 10});
        e->seleccionar(QStringLiteral("mnu_contabilidad"));
        e->pulsar(QStringLiteral("Subir"));
        e->pulsar(QStringLiteral("Subir"));
        QCOMPARE(contar(c, QStringLiteral("SELECT Orden FROM SEG WHERE CodNodo = 'mnu_contabilidad'")), 6);
        // The answer is queued first, because the drop asks for confirmation while it runs.
        Mensajes::responderCon({BtnSi});
        // The dropped node lands after its target, so mnu_libromayor moves up to 1 and
        // mnu_librodiario becomes second.
        e->soltar(e->item(QStringLiteral("mnu_librodiario")), e->item(QStringLiteral("mnu_libromayor")));
        QCOMPARE(contar(c, QStringLiteral("SELECT Orden FROM SEG WHERE CodNodo = 'mnu_libromayor'")), 1);
        e->seleccionar(QStringLiteral("mnu_librodiario"));
        captura(QStringLiteral("seguridad-03-estructura"));
        e->descargar();

        // A group with rights on a few nodes and options.
        auto* g = abrir<FrmGrupoUsuario>(QStringLiteral("mnu_gruposusuarios"));
        QVERIFY(g);
        pulsar("Nuevo");
        ctl<QLineEdit>(g, "TxtCodGrupo")->setText(QStringLiteral("conta"));
        ctl<QLineEdit>(g, "TxtNomGrupo")->setText(QStringLiteral("Contadores"));
        const ArbolDerechos& a = g->derechos();
        for (const char* k : {"mnu_centrocosto$1", "mnu_centrocosto$2", "mnu_centrocosto$4", "mnu_centrocosto$6",
                              "mnu_centrocosto$7", "mnu_centrocosto$10", "mnu_librodiario$4", "mnu_librodiario$10"})
            g->AlternarMarcaNodo(a.indice(QLatin1String(k)));
        g->AlternarMarcaNodo(a.indice(QStringLiteral("mnu_centrocosto$1"))); // and off again: no "Nuevo"
        g->MostrarDetalleNodo(a.indice(QStringLiteral("mnu_centrocosto")));
        captura(QStringLiteral("seguridad-04-grupo"));
        pulsar("Guardar");
        // Only options were clicked, but each marks its node and the path above: two functions and
        // their two containers make 4 rows. Of the eight options one was switched off again, which
        // leaves 7.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodGrupo = 'CONTA'")), 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM OPCIONESGRUPO WHERE CodGrupo = 'CONTA'")), 7);
        // The administrators get the new nodes too.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) {
            // Takes the place of the lookup window and returns the row as if it had been chosen:
            // code, name and the five flags.
            return QStringList{"SISTEMAS", "ADMINISTRADORES DEL SISTEMA", "1", "1", "0", "1", "1"};
        };
        pulsar("Buscar");
        // Removed at once, so the later search for a user runs the real lookup.
        Protocolo::principal().catalogo = {};
        pulsar("Modificar");
        for (const char* k : {"mnu_librodiario$1", "mnu_librodiario$4", "mnu_librodiario$6", "mnu_librodiario$7",
                              "mnu_librodiario$10", "mnu_libromayor$4", "mnu_libromayor$10"})
            g->AlternarMarcaNodo(a.indice(QLatin1String(k)));
        pulsar("Guardar");
        g->descargar();

        // A user in that group, with a password.
        auto* u = abrir<FrmUsuario>(QStringLiteral("mnu_usuarios"));
        QVERIFY(u);
        pulsar("Nuevo");
        ctl<QLineEdit>(u, "TxtCodUsuario")->setText(QStringLiteral("contador"));
        ctl<QLineEdit>(u, "TxtNombUsuario")->setText(QStringLiteral("María Contreras"));
        ctl<QLineEdit>(u, "TxtClave")->setText(QStringLiteral("Libro.2026"));
        ctl<QLineEdit>(u, "TxtVerificarClave")->setText(QStringLiteral("Libro.2026"));
        auto* grupos = ctl<QListWidget>(u, "lstOpciones");
        // Sets the selection of every item, so CONTA ends up as the only group whatever was
        // selected before.
        for (int i = 0; i < grupos->count(); ++i)
            grupos->item(i)->setSelected(grupos->item(i)->data(Qt::UserRole).toString() == QLatin1String("CONTA"));
        captura(QStringLiteral("seguridad-05-usuario"));
        pulsar("Guardar");
        // Loads the saved user again; the accented name must come back unchanged.
        u->seleccionar(QStringLiteral("CONTADOR"));
        QCOMPARE(ctl<QLineEdit>(u, "TxtNombUsuario")->text(), QStringLiteral("María Contreras"));
        u->descargar();

        // One company for him: the lookup offers him alone, so it takes him at once.
        auto* eu = abrir<frmEmpresaUsuario>(QStringLiteral("mnu_empresasusuario"));
        QVERIFY(eu);
        pulsar("Buscar");
        QCOMPARE(ctl<QLineEdit>(eu, "txtUsuario")->text(), QStringLiteral("CONTADOR"));
        auto* grilla = ctl<Spread>(eu, "SpreadEmpresa");
        QCOMPARE(grilla->texto(frmEmpresaUsuario::ColCodigo, 1), QStringLiteral("J-30123456-7"));
        // Grid rows count from 1 here. Only the first company is marked, and the count below
        // expects one row.
        grilla->setMarcada(frmEmpresaUsuario::ColMarca, 1, true);
        captura(QStringLiteral("seguridad-06-empresas"));
        pulsar("Guardar");
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOEMPRESA WHERE Usuario = 'CONTADOR'")), 1);
        eu->descargar();

        // Who holds a voucher being keyed: nothing is pending.
        Mensajes::limpiarRegistro();
        p_->clicMenu(QStringLiteral("mnu_movusuarios"), QStringLiteral("Comprobantes en Registro"));
        QVERIFY(!Mensajes::registrados().isEmpty());
        // The exact text is known only when the database has no REGISTRO table; otherwise it is
        // enough that a box appeared.
        if (!c.existeTabla(QStringLiteral("REGISTRO")))
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No hay datos registrados."));
        capturaCaja(QStringLiteral("seguridad-07-comprobantes"));

        // The new user signs in: exactly his nodes, and in each window exactly his buttons.
        // The password as it was typed, its case included.
        QCOMPARE(VerificacionClave(c).verificar(QStringLiteral("Contador"), QStringLiteral("libro.2026")).resultado,
                 ResultadoAcceso::ClaveInvalida);
        entrar(QStringLiteral("Contador"), QStringLiteral("Libro.2026"));
        QStringList nodos = nodosDelMenu();
        nodos.sort();
        // The same four nodes the group was saved with: the two functions and the containers that
        // lead to them. The list is sorted because order is not the point here.
        QCOMPARE(nodos, (QStringList{"mnu_centrocosto", "mnu_contabilidad", "mnu_librodiario", "mnu_mantenimiento"}));
        QVERIFY(!p_->accionMenu(QStringLiteral("A2"))); // no menu-tree editor
        captura(QStringLiteral("seguridad-08-menu-del-usuario"), QStringLiteral("mnu_mantenimiento"));
        auto* centros = abrir<frmCentroCosto>(QStringLiteral("mnu_centrocosto"));
        QVERIFY(centros);
        // Five options were granted on this node, all but "Nuevo", and each shows its button.
        QCOMPARE(botonesVisibles(centros), (QStringList{"Modificar", "Buscar", "Cancelar", "Guardar", "Salir"}));
        captura(QStringLiteral("seguridad-09-centros-de-costo"));
        centros->descargar();
        auto* diario = abrir<frmTablaValores>(QStringLiteral("mnu_librodiario"));
        QVERIFY(diario);
        // The node offers five options but the group received only 4 and 10, so the other buttons
        // stay hidden.
        QCOMPARE(botonesVisibles(diario), (QStringList{"Buscar", "Salir"}));
        captura(QStringLiteral("seguridad-10-libro-diario"));
        diario->descargar();

        // At the next login the administrator finds the new nodes where they were moved to.
        entrar(QStringLiteral("ADMIN"), QStringLiteral("Admin.2026"));
        QStringList barra, contabilidad;
        for (const ItemMenu& i : p_->itemsMenu()) {
            if (i.padre.isEmpty())
                barra << i.clave;
            else if (i.padre == QLatin1String("mnu_contabilidad"))
                contabilidad << i.clave;
        }
        // Pressing "Subir" twice must have left the container directly before mnu_seguridad on the
        // menu bar.
        QCOMPARE(barra.indexOf(QStringLiteral("mnu_contabilidad")), barra.indexOf(QStringLiteral("mnu_seguridad")) - 1);
        // The order left by the drop in the tree editor.
        QCOMPARE(contabilidad, (QStringList{"mnu_libromayor", "mnu_librodiario"}));
        captura(QStringLiteral("seguridad-11-menu-movido"), QStringLiteral("mnu_contabilidad"));
    }
};

LIBRANTA_DB_TEST(PruebaRecorridoSeguridad)
#include "recorrido_test.moc"
