/*
 * Drives the security administration windows against a test database and checks button states,
 * logged messages and the rows that end up in the tables. For each test function the fixture opens
 * the base, adds ADMIN as a member of SISTEMAS and makes that user the current one. A test adds
 * its own rows, switches user if needed, and only then opens the window, presses buttons and reads
 * controls and tables. Message boxes and catalogue lookups are answered by values set beforehand,
 * so an answer has to be in place before the button that asks for it is pressed. The logged
 * messages, the session and the catalogue hook are shared between tests, which is why they are
 * cleared or reset around each one.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QtTest>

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
#include "shell/registroventanas.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;
using prueba::filas;
using prueba::ctl;

namespace {

// Returns the texts logged since the last limpiarRegistro(), in the order they were shown.
// Comparing the whole list therefore also proves that no further message appeared.
QStringList mensajes()
{
    QStringList l;
    for (const Mensaje& m : Mensajes::registrados())
        l << m.texto;
    return l;
}

// A click on a tree node as the mouse gives it, through the window system:
// on its check box, or twice quickly on its caption (the system turns the
// second click into a double click).
void clicEnArbol(QTreeWidget* t, QTreeWidgetItem* it, bool rapido)
{
    // Scroll first: the rectangle is taken in viewport coordinates, and an item that is scrolled
    // out of view would give a point where no click can reach it.
    t->scrollToItem(it);
    const QRect r = t->visualItemRect(it);
    // The rectangle starts after the indentation of the item, so 8 pixels in from its left edge
    // falls on the check box at any depth, while the centre falls on the caption.
    const QPoint p = rapido ? r.center() : QPoint(r.left() + 8, r.center().y());
    // windowHandle() is null until the native window exists, so the caller must have shown the
    // window and waited for it.
    QWindow* w = t->window()->windowHandle();
    // The events go to the top-level window, not to the tree, so the point has to be translated
    // from the viewport to that window.
    const QPoint enVentana = t->viewport()->mapTo(t->window(), p);
    if (rapido)
        QTest::mouseDClick(w, Qt::LeftButton, {}, enVentana);
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, enVentana);
}

} // namespace

// The windows of the security administration driven as their toolbars and
// keys drive them. With LIBRANTA_CAPTURAS naming a folder each window is
// saved there as a picture.
class PruebaVentanasSeguridad : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    bool habilitado(VentanaRegistro* v, const char* clave) { return v->tlbregistro()->visibleYHabilitado(QLatin1String(clave)); }
    // Changes the session user and empties the message log, so later checks see only what this
    // user caused. The tests call it before opening a window, because the rights they check are
    // those of the user at that time.
    void entrar(const QString& usuario)
    {
        sesion().UsuarioActual = usuario;
        Mensajes::limpiarRegistro();
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt Test runs this before every test function, and before every data row of a data-driven
    // one, so the rows of the rights tree test don't see each other's groups.
    void init()
    {
        prueba::abrirBaseSeguridad(c);
        // The user goes in after the base is open and before the session names it. Membership of
        // SISTEMAS is what the tests for other users do without.
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas});
        entrar(QStringLiteral("ADMIN"));
    }
    // Runs after a failed test too, because a failing QVERIFY or QCOMPARE simply returns from the
    // test function.
    void cleanup()
    {
        // The windows are locals of the test functions and are gone by now, so the active one must
        // not be carried over to the next test.
        activa_ = nullptr;
        // A catalogue lambda may hold references to locals of the test that set it, as in
        // grupos_para_quien_no_es_de_sistemas(). Left in place, it would be called later with
        // those locals gone.
        Protocolo::principal().catalogo = {};
        prueba::cerrarBaseSeguridad(c);
    }

    // Checks that each form constant used by the menu has a registered window. The form name is
    // passed as the failure text, so a failure tells which one is absent.
    void ventanas_registradas()
    {
        for (const QString& f : {kFormaSistema, kFormaEstructura, kFormaGrupos, kFormaUsuarios, kFormaEmpresasUsuario,
                                 kFormaMovimientosUsuarios})
            QVERIFY2(RegistroVentanas::instancia().existe(f), qPrintable(f));
    }

    // Takes the system record through change, delete and new entry. The toolbar follows the single
    // row: while it exists only "Modificar" is offered and "Nuevo" is not; once it is deleted the
    // two swap.
    void sistema()
    {
        auto v = abrir<FrmSistema>("mnu_datossistema");
        Protocolo::RefrescarGenerico(*v); // as the menu does after opening
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtNombSistema")->text(), QStringLiteral("Libranta"));
        QVERIFY(!habilitado(v.get(), "Nuevo"));
        QVERIFY(habilitado(v.get(), "Modificar"));
        pulsar("Modificar");
        auto* nombre = ctl<QLineEdit>(v.get(), "TxtNombSistema");
        // The blanks around the name are deliberate: further down the table must hold them as
        // typed, while the session must get the name without them.
        nombre->setText(QStringLiteral("  Libranta Plus "));
        // An empty version makes the first save fail. "Guardar" staying enabled afterwards shows
        // that the window is still editing, so the same entry can be corrected and saved.
        ctl<QLineEdit>(v.get(), "TxtVersion")->clear();
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        QVERIFY(habilitado(v.get(), "Guardar"));
        ctl<QLineEdit>(v.get(), "TxtVersion")->setText(QStringLiteral("2.1"));
        prueba::captura(v.get(), QStringLiteral("FrmSistema"));
        pulsar("Guardar");
        QCOMPARE(filas(c, QStringLiteral("Sistemas")), (QStringList{"  Libranta Plus |Libranta - Sistema de Contabilidad|2.1"}));
        QCOMPARE(sesion().NombreDelSistema, QStringLiteral("Libranta Plus"));
        QVERIFY(!habilitado(v.get(), "Nuevo"));
        QVERIFY(habilitado(v.get(), "Modificar"));
        // The answer is queued before the press, because the confirmation is asked and answered
        // inside pulsar().
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        QVERIFY(habilitado(v.get(), "Nuevo"));
        QVERIFY(!habilitado(v.get(), "Modificar"));
        QCOMPARE(sesion().NombreDelSistema, QStringLiteral("Libranta Plus")); // kept until the next save
        pulsar("Nuevo");
        nombre->setText(QStringLiteral("Libranta"));
        ctl<QLineEdit>(v.get(), "txtDescripcion")->setText(QStringLiteral("Contabilidad"));
        ctl<QLineEdit>(v.get(), "TxtVersion")->setText(QStringLiteral("1"));
        pulsar("Guardar");
        // The row was deleted above, so a count of 1 means that this save inserted it again, and
        // "Nuevo" closes once more.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Sistemas")), 1);
        QVERIFY(!habilitado(v.get(), "Nuevo"));
    }

    // Follows two nodes, mnuconta and mnu_libro, through entry, move, drag and delete. The steps
    // build on each other: the drop needs mnu_libro below mnuconta, and the refused drops need it
    // already moved below mnu_seguridad.
    void estructura_del_menu()
    {
        auto v = abrir<FrmEstructura>("");
        auto* arbol = ctl<QTreeWidget>(v.get(), "TreeView1");
        QCOMPARE(arbol->topLevelItem(0)->text(0), QStringLiteral("Libranta"));
        QVERIFY(!v->boton(QStringLiteral("Nuevo"))->isEnabled()); // nothing chosen yet
        // Selects the root. It can take a child, but it can't be changed, deleted or moved, so
        // "Nuevo" is the only one of the five buttons enabled.
        v->seleccionar(QString());
        QVERIFY(v->boton(QStringLiteral("Nuevo"))->isEnabled());
        for (const char* k : {"Modificar", "Eliminar", "Subir", "Bajar"})
            QVERIFY(!v->boton(QLatin1String(k))->isEnabled());
        QVERIFY(!ctl<QGroupBox>(v.get(), "Frame1")->isVisible());
        // The shortcut obeys the state of its button: a disabled "Modificar" leaves Alt+M
        // unhandled, while Alt+N below is accepted.
        QVERIFY(!v->ProcesarTecla(Qt::Key_M, Qt::AltModifier)); // its button is disabled
        // A container under the root.
        QVERIFY(v->ProcesarTecla(Qt::Key_N, Qt::AltModifier));
        QCOMPARE(v->modoEdicion(), int(FrmEstructura::NodoNuevo));
        QVERIFY(ctl<QRadioButton>(v.get(), "OptContenedor")->isChecked());
        // While a node is being entered the tree and "Salir" are locked, so the selection that
        // decides the parent can't change before the save or the cancel.
        QVERIFY(!arbol->isEnabled());
        QVERIFY(!v->boton(QStringLiteral("Salir"))->isEnabled());
        auto* clave = ctl<QLineEdit>(v.get(), "TxtNameNodo");
        // Typed key by key so that the filter on the field sees each character: the leading 1, the
        // blank and the $ are dropped, and "1mnu co$nta" leaves "mnuconta".
        QTest::keyClicks(clave, QStringLiteral("1mnu co$nta"));
        QCOMPARE(clave->text(), QStringLiteral("mnuconta"));
        ctl<QLineEdit>(v.get(), "TxtCaptionNodo")->setText(QStringLiteral("Contabilidad"));
        v->pulsar(QStringLiteral("Guardar"));
        // A child of the root is stored at level 1, and the choice of container is stored as
        // EsPadre = 'S'.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnuconta' AND Nivel = 1 AND EsPadre = 'S'")), 1);
        QCOMPARE(FrmEstructura::claveDe(arbol->currentItem()), QStringLiteral("mnuconta"));
        QVERIFY(arbol->isEnabled());
        // A function under it: the form name is required.
        v->pulsar(QStringLiteral("Nuevo"));
        QVERIFY(ctl<QRadioButton>(v.get(), "OptFuncion")->isChecked());
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtNodoPadre")->text(), QStringLiteral("Contabilidad"));
        clave->setText(QStringLiteral("mnu_libro"));
        ctl<QLineEdit>(v.get(), "TxtCaptionNodo")->setText(QStringLiteral("Libro Diario"));
        // Key and caption are filled in, so the form name is the only thing left to complain
        // about. The entry stays open and is completed below rather than started again.
        v->pulsar(QStringLiteral("Guardar"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Debe definir el nombre del formulario!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
        QCOMPARE(v->modoEdicion(), int(FrmEstructura::NodoNuevo)); // still editing
        ctl<QLineEdit>(v.get(), "TxtFormulario")->setText(QStringLiteral("frmLibroDiario"));
        auto* opciones = ctl<QListWidget>(v.get(), "lstOpciones");
        // Positions in the list count from 0. Two options are ticked, which is why two
        // OPCIONESMENU rows are expected after the save.
        opciones->item(4)->setCheckState(Qt::Checked);  // Imprimir
        opciones->item(9)->setCheckState(Qt::Checked);  // Salir
        // One click brings the picture index to 2, the value the saved row must carry in Imagen.
        ctl<QPushButton>(v.get(), "Command2")->click();
        QCOMPARE(v->indiceImagen(), 2);
        prueba::captura(v.get(), QStringLiteral("FrmEstructura_nuevo"));
        v->pulsar(QStringLiteral("Guardar"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnu_libro' AND NodoPadre = 'mnuconta' "
                                          "AND Imagen = 2 AND Forma = 'frmLibroDiario'")),
                 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM OPCIONESMENU WHERE CodNodo = 'mnu_libro'")), 2);
        QVERIFY(!v->boton(QStringLiteral("Nuevo"))->isEnabled()); // a function takes no child
        QVERIFY(v->boton(QStringLiteral("Eliminar"))->isEnabled());
        // A duplicate key: nothing stored, the key selected.
        v->seleccionar(QStringLiteral("mnuconta"));
        QVERIFY(!v->boton(QStringLiteral("Eliminar"))->isEnabled()); // it has a child
        v->pulsar(QStringLiteral("Nuevo"));
        // The stored key is mnu_libro, so the upper-case form only counts as a duplicate if keys
        // are compared without regard to case.
        clave->setText(QStringLiteral("MNU_LIBRO"));
        ctl<QLineEdit>(v.get(), "TxtCaptionNodo")->setText(QStringLiteral("Otro"));
        ctl<QLineEdit>(v.get(), "TxtFormulario")->setText(QStringLiteral("frmOtro"));
        v->pulsar(QStringLiteral("Guardar"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado, Nombre fisico ya existe!"));
        // The whole key is left selected, so typing replaces it at once.
        QCOMPARE(clave->selectedText(), QStringLiteral("MNU_LIBRO"));
        v->pulsar(QStringLiteral("Cancelar"));
        QCOMPARE(v->modoEdicion(), int(FrmEstructura::Navegando));
        // Move by button: the new container goes one place up among the first level.
        const int antes = int(contar(c, QStringLiteral("SELECT Orden FROM SEG WHERE CodNodo = 'mnuconta'")));
        v->pulsar(QStringLiteral("Subir"));
        QCOMPARE(contar(c, QStringLiteral("SELECT Orden FROM SEG WHERE CodNodo = 'mnuconta'")), antes - 1);
        QCOMPARE(FrmEstructura::claveDe(arbol->currentItem()), QStringLiteral("mnuconta"));
        // Drag and drop: the question, No by default; then Yes.
        Mensajes::limpiarRegistro();
        // No answer is queued, so the default No applies and the node must still be below
        // mnuconta. The question names Seguridad, the submenu that holds the node dropped on,
        // because that is where the dropped node would go.
        v->soltar(v->item(QStringLiteral("mnu_libro")), v->item(QStringLiteral("mnu_cambiarclave")));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea mover el nodo Libro Diario al sub menú Seguridad ...?"));
        QCOMPARE(Mensajes::registrados().last().porDefecto, int(BtnNo));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnu_libro' AND NodoPadre = 'mnuconta'")), 1);
        Mensajes::responderCon({BtnSi});
        v->soltar(v->item(QStringLiteral("mnu_libro")), v->item(QStringLiteral("mnu_cambiarclave")));
        // The dropped node becomes a sibling of mnu_cambiarclave: its parent is now mnu_seguridad,
        // its level 2 and its place 7.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnu_libro' AND NodoPadre = "
                                          "'mnu_seguridad' AND Orden = 7 AND Nivel = 2")),
                 1);
        QCOMPARE(FrmEstructura::claveDe(arbol->currentItem()), QStringLiteral("mnu_libro"));
        // mnuconta has just lost its only child, yet it keeps the folder picture, so the picture
        // doesn't depend on having children.
        QCOMPARE(FrmEstructura::imagenDe(v->item(QStringLiteral("mnuconta"))), FrmEstructura::kCarpeta);
        // Refused drops tell why; a drop on itself says nothing.
        Mensajes::limpiarRegistro();
        // Three drops, two messages: the root can't be moved, mnu_seguridad can't go below its own
        // child mnu_libro, and the drop of mnu_libro on itself is silent.
        v->soltar(v->item(QString()), v->item(QStringLiteral("mnu_libro")));
        v->soltar(v->item(QStringLiteral("mnu_seguridad")), v->item(QStringLiteral("mnu_libro")));
        v->soltar(v->item(QStringLiteral("mnu_libro")), v->item(QStringLiteral("mnu_libro")));
        QCOMPARE(mensajes(), (QStringList{"No puede mover el nodo raiz del sistema",
                                          "No puede mover un nodo dentro de sus propios nodos"}));
        prueba::captura(v.get(), QStringLiteral("FrmEstructura"));
        // Delete: asked with the system name as title.
        v->seleccionar(QStringLiteral("mnu_libro"));
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        v->pulsar(QStringLiteral("Eliminar"));
        // The log was emptied just before, so its first entry is the question itself, whatever is
        // shown after it.
        QCOMPARE(Mensajes::registrados().first().texto, QStringLiteral("¿Desea eliminar el nodo seleccionado?"));
        QCOMPARE(Mensajes::registrados().first().titulo, QStringLiteral("Libranta"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnu_libro'")), 0);
        // With the node gone, the selection falls back to its parent.
        QCOMPARE(FrmEstructura::claveDe(arbol->currentItem()), QStringLiteral("mnu_seguridad"));
        // Esc closes at once, also while a node is being entered.
        v->pulsar(QStringLiteral("Nuevo"));
        QPointer<FrmEstructura> vivo(v.get());
        QTest::keyClick(clave, Qt::Key_Escape);
        QVERIFY(v->descargada());
        // Takes the window out of the smart pointer and leaves the deletion to the event loop, so
        // it isn't deleted at the end of this scope.
        v.release()->deleteLater();
    }

    // Covers browsing, entry, lookup, cancel and delete of groups. The group AAA matters because
    // it sorts before SISTEMAS: it is shown first, shown again after a cancel, and its deletion
    // brings up SISTEMAS.
    void grupos_y_sus_derechos()
    {
        prueba::grupo(c, QStringLiteral("AAA"), QStringLiteral("Primero"));
        auto v = abrir<FrmGrupoUsuario>("mnu_gruposusuarios");
        auto* codigo = ctl<QLineEdit>(v.get(), "TxtCodGrupo");
        QCOMPARE(codigo->text(), QStringLiteral("AAA")); // the first group by code
        QVERIFY(!codigo->isEnabled());
        QVERIFY(!ctl<QToolBar>(v.get(), "Toolbar1")->isEnabled());
        // Browsing: a click shows the details and marks nothing.
        const ArbolDerechos& a = v->derechos();
        const int usuarios = a.indice(QStringLiteral("mnu_usuarios"));
        // The call is the same one that marks a node while editing. Here it only fills the
        // information pane, and the mark must stay off.
        v->AlternarMarcaNodo(usuarios);
        QVERIFY(!a.marcado(QStringLiteral("mnu_usuarios")));
        QCOMPARE(ctl<QLabel>(v.get(), "TxtInformacion")->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("- Usuarios"));
        pulsar("Nuevo");
        QVERIFY(ctl<QToolBar>(v.get(), "Toolbar1")->isEnabled());
        // Differs from the existing AAA only in case and must still be refused. The same field
        // also turns "ventas" into the stored code VENTAS.
        codigo->setText(QStringLiteral("aaa"));
        ctl<QLineEdit>(v.get(), "TxtNomGrupo")->setText(QStringLiteral("Otro"));
        auto* modificar = ctl<QCheckBox>(v.get(), "chkModificarMovimiento");
        // click() acts as the user does. Ticking the box must bring a chosen type with it, the
        // first one, before the test picks the second.
        modificar->click();
        QVERIFY(ctl<QRadioButton>(v.get(), "optTipoModificacion0")->isChecked());
        ctl<QRadioButton>(v.get(), "optTipoModificacion1")->setChecked(true);
        // An option's key is the node's key, a $ and the option number. Marking option 4 must also
        // mark mnu_usuarios and the submenu mnu_seguridad above it, or the option couldn't be
        // reached in the menu.
        v->AlternarMarcaNodo(a.indice(QStringLiteral("mnu_usuarios$4")));
        QVERIFY(a.marcado(QStringLiteral("mnu_usuarios")) && a.marcado(QStringLiteral("mnu_seguridad")));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El codigo de grupo existe"));
        QVERIFY(habilitado(v.get(), "Guardar"));
        codigo->setText(QStringLiteral("ventas"));
        ctl<QTabWidget>(v.get(), "SSTab1")->setCurrentIndex(0);
        prueba::captura(v.get(), QStringLiteral("FrmGrupoUsuario"));
        pulsar("Guardar");
        QCOMPARE(filas(c, QStringLiteral("GRUPOS")).filter(QStringLiteral("VENTAS")), (QStringList{"VENTAS|Otro|0|1|0|0|1"}));
        // Only the option itself goes to OPCIONESGRUPO, while the node and its submenu go to
        // GrupoSEG as visible.
        QCOMPARE(filas(c, QStringLiteral("OPCIONESGRUPO")).filter(QStringLiteral("VENTAS")), (QStringList{"VENTAS|mnu_usuarios|4"}));
        QCOMPARE(filas(c, QStringLiteral("GrupoSEG")).filter(QStringLiteral("VENTAS")),
                 (QStringList{"VENTAS|mnu_seguridad|S", "VENTAS|mnu_usuarios|S"}));
        QVERIFY(!ctl<QToolBar>(v.get(), "Toolbar1")->isEnabled());
        // SISTEMAS: looked up, never deleted.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) {
            return QStringList{"SISTEMAS", "ADMINISTRADORES DEL SISTEMA", "1", "1", "0", "1", "1"};
        };
        pulsar("Buscar");
        QCOMPARE(codigo->text(), QStringLiteral("SISTEMAS"));
        QVERIFY(!habilitado(v.get(), "Eliminar"));
        QVERIFY(ctl<QRadioButton>(v.get(), "optTipoModificacion1")->isChecked());
        QVERIFY(a.nodo(a.indice(QStringLiteral("mnu_usuarios$7"))).fijo);
        pulsar("Modificar");
        // Clearing everything must not reach the fixed marks of SISTEMAS. Three nodes are still
        // stored after the save, so the administrators can't lock themselves out of these windows.
        v->DesmarcarTodas();
        pulsar("Guardar");
        QVERIFY(!habilitado(v.get(), "Eliminar")); // also right after a save
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodGrupo = 'SISTEMAS'")), 3);
        // Cancel (enabled while editing only) shows the first group again; a
        // delete takes the group away.
        pulsar("Modificar");
        // The lookup had brought up SISTEMAS. Cancelling doesn't return to it but to the first
        // group by code, where "Eliminar" is allowed again.
        pulsar("Cancelar");
        QCOMPARE(codigo->text(), QStringLiteral("AAA"));
        QVERIFY(habilitado(v.get(), "Eliminar"));
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        QCOMPARE(codigo->text(), QStringLiteral("SISTEMAS"));
    }

    // Clicks on the rights tree of a new group, in both orders and quickly:
    // the tree shows the model's marks, the pane the node's options as
    // marked, and the save writes exactly what the tree shows.
    void clics_en_el_arbol_de_derechos_data()
    {
        QTest::addColumn<QStringList>("pasos"); // a key clicked; "2x " a key clicked twice quickly; or a button
        QTest::addColumn<QStringList>("opciones"); // OPCIONESGRUPO of mnu_empresas after saving; "*" every option
        const QString e = QStringLiteral("mnu_empresas");
        QTest::newRow("marcar todos") << QStringList{"Marcar"} << QStringList{"*"};
        QTest::newRow("padre y luego hijos") << QStringList{e, e + "$1", e + "$10"} << QStringList{"1", "10"};
        // The options have already marked their node, so the click on the node unmarks it and
        // takes 1 and 10 away with it: nothing is left.
        QTest::newRow("hijos y luego padre") << QStringList{e + "$1", e + "$10", e} << QStringList{};
        QTest::newRow("clics rapidos en los hijos")
            << QStringList{"2x " + e + "$1", "2x " + e + "$2", e + "$10"} << QStringList{"10"};
        // Option 4 marks the node. The first of the two quick clicks unmarks it and drops 4, the
        // second marks it again without options, and then 10 is added.
        QTest::newRow("clics rapidos en el padre") << QStringList{e + "$4", "2x " + e, e + "$10"}
                                                   << QStringList{"10"};
        // From all options, 1 is taken away, the double click on 2 cancels itself out, and the
        // last click removes 2. What remains is 3 to 7 and 10.
        QTest::newRow("marcar todos y quitar hijos")
            << QStringList{"Marcar", e + "$1", "2x " + e + "$2", e + "$2"} << QStringList{"3", "4", "5", "6", "7", "10"};
        QTest::newRow("desmarcar todos") << QStringList{e + "$1", "Desmarcar", e + "$3"} << QStringList{"3"};
    }
    void clics_en_el_arbol_de_derechos()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, opciones);
        auto v = abrir<FrmGrupoUsuario>("mnu_gruposusuarios");
        // The clicks are sent through the native window, so it must be on screen with its layout
        // done before positions are computed.
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        auto* arbol = ctl<QTreeWidget>(v.get(), "TreeView1");
        const ArbolDerechos& a = v->derechos();
        pulsar("Nuevo");
        ctl<QLineEdit>(v.get(), "TxtCodGrupo")->setText(QStringLiteral("NUEVO"));
        ctl<QLineEdit>(v.get(), "TxtNomGrupo")->setText(QStringLiteral("Grupo nuevo"));
        for (const QString& p : pasos) {
            if (p == QLatin1String("Marcar") || p == QLatin1String("Desmarcar")) {
                // The buttons are found by object name, which is the same text as the step, so a
                // step can be handed over as it is.
                ctl<QToolBar>(v.get(), "Toolbar1")->findChild<QAction*>(p)->trigger();
                continue;
            }
            const bool rapido = p.startsWith(QLatin1String("2x "));
            const int i = a.indice(rapido ? p.mid(3) : p);
            // Fails with the name of the step if its key isn't in the tree, rather than clicking
            // on some other item.
            QVERIFY2(i > 0, qPrintable(p));
            clicEnArbol(arbol, v->itemDe(i), rapido);
        }
        // The tree is the model, node by node; what it shows ticked is saved.
        QStringList nodos, todas, deEmpresas;
        for (int i = 1; i < a.cantidad(); ++i) {
            const ArbolDerechos::Nodo& n = a.nodo(i);
            const bool visto = v->itemDe(i)->checkState(0) == Qt::Checked;
            // An item without a check box also reads as Qt::Unchecked, so without this line it
            // would pass for an unmarked node.
            QVERIFY2(v->itemDe(i)->data(0, Qt::CheckStateRole).isValid(), qPrintable(n.clave));
            QVERIFY2(visto == n.marcado, qPrintable(n.clave));
            // Gathers every option of mnu_empresas, ticked or not, as the expected list for rows
            // that give "*".
            if (n.tipo == ArbolDerechos::Tipo::Opcion && n.codNodo == QLatin1String("mnu_empresas"))
                todas << QString::number(n.opcion);
            if (!visto)
                continue;
            if (n.tipo == ArbolDerechos::Tipo::Nodo)
                nodos << QStringLiteral("NUEVO|%1|S").arg(n.codNodo);
            else if (n.codNodo == QLatin1String("mnu_empresas"))
                deEmpresas << QString::number(n.opcion);
        }
        QCOMPARE(deEmpresas, opciones == QStringList{"*"} ? todas : opciones);
        // The pane lists the options of the node last clicked with their marks.
        const QString pane = ctl<QLabel>(v.get(), "TxtInformacion")->text();
        // A row that ends on a toolbar button has no last clicked node, so the pane isn't checked
        // there. A click on an option counts for its node: the pane lists all options of
        // mnu_empresas.
        if (pasos.last().contains(QLatin1String("mnu_empresas"))) {
            const int e = a.indice(QStringLiteral("mnu_empresas"));
            // The title line comes first, then for each option an empty line and a line indented
            // by 19 blanks, with " (sin marcar)" at its end when the option isn't ticked.
            QString esperado = QStringLiteral("- ") + a.nodo(e).titulo + QLatin1Char('\n');
            for (int h : a.hijos(e))
                esperado += QLatin1Char('\n') + QString(19, QLatin1Char(' ')) + QStringLiteral("- ") + v->itemDe(h)->text(0) +
                            (v->itemDe(h)->checkState(0) == Qt::Checked ? QString() : QStringLiteral(" (sin marcar)")) +
                            QLatin1Char('\n');
            QCOMPARE(pane, esperado);
        }
        // One row is enough for the picture; otherwise each row would save under the same name.
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String("padre y luego hijos"))
            captura(v.get(), "FrmGrupoUsuario_clics");
        pulsar("Guardar");
        QStringList guardadas;
        // The bar after the node name keeps mnu_empresasusuario out, whose name starts the same
        // way. Section 2 of the row is the option number.
        for (const QString& f : filas(c, QStringLiteral("OPCIONESGRUPO")).filter(QStringLiteral("NUEVO|mnu_empresas|")))
            guardadas << f.section(QLatin1Char('|'), 2);
        // Sorted as numbers, because as text "10" would come before "3" and the list wouldn't
        // match the order of the tree.
        std::sort(guardadas.begin(), guardadas.end(), [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
        QCOMPARE(guardadas, deEmpresas);
        nodos.sort();
        QCOMPARE(filas(c, QStringLiteral("GrupoSEG")).filter(QStringLiteral("NUEVO|")), nodos);
        if (opciones == QStringList{"*"}) {
            // Marking everything must cover the whole menu, not just mnu_empresas: every SEG node
            // becomes visible, and every option is granted except those recorded for containers,
            // which have none in the rights tree.
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodGrupo = 'NUEVO'")),
                     contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG")));
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM OPCIONESGRUPO WHERE CodGrupo = 'NUEVO'")),
                     contar(c, QStringLiteral("SELECT COUNT(*) FROM OPCIONESMENU m JOIN SEG s ON s.CodNodo = m.CodNodo "
                                              "WHERE s.EsPadre <> 'S'")));
        }
    }

    // JEFE reaches the group window through VENTAS alone, so SISTEMAS must neither be shown on
    // opening nor be offered by the lookup.
    void grupos_para_quien_no_es_de_sistemas()
    {
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("JEFE"), {QStringLiteral("VENTAS")});
        c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('VENTAS', 'mnu_gruposusuarios', 'S')"));
        // Option 3 is left out, and "Eliminar" must therefore be hidden, not merely disabled.
        for (int o : {1, 2, 4, 6, 7, 10})
            c.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES ('VENTAS', "
                                      "'mnu_gruposusuarios', ?)"),
                       {o});
        entrar(QStringLiteral("JEFE"));
        auto v = abrir<FrmGrupoUsuario>("mnu_gruposusuarios");
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtCodGrupo")->text(), kGrupoSupergrupo);
        QVERIFY(!v->tlbregistro()->boton(QStringLiteral("Eliminar"))->isVisible()); // not granted
        QString sqlVisto;
        QVariantList valores;
        // Keeps the statement and its values for the check below and returns an empty list, which
        // means that nothing was chosen. The parameter v hides the window of the same name inside
        // the lambda.
        Protocolo::principal().catalogo = [&](const QString& sql, const QVariantList& v) {
            sqlVisto = sql;
            valores = v;
            return QStringList{};
        };
        pulsar("Buscar");
        // Runs the captured lookup as a subquery with its own bound values, so what is tested is
        // what the user would have been offered, not how the condition is written.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM (") + sqlVisto + QStringLiteral(") X WHERE CodGrupo = 'SISTEMAS'"),
                        valores),
                 0);
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtCodGrupo")->text(), kGrupoSupergrupo); // nothing chosen: unchanged
    }

    // Takes users through selection, change, entry, lookup and delete as ADMIN, who is also one of
    // the users in the tree and therefore can't change or delete the own entry.
    void usuarios()
    {
        prueba::grupo(c, QStringLiteral("VENTAS"), QStringLiteral("Vendedores"));
        prueba::usuario(c, QStringLiteral("ANA"), {QStringLiteral("VENTAS")});
        auto v = abrir<FrmUsuario>("mnu_usuarios");
        auto* arbol = ctl<QTreeWidget>(v.get(), "TreeView1");
        QCOMPARE(arbol->topLevelItem(0)->text(0), QStringLiteral("USUARIOS"));
        // The two users are ADMIN from init() and ANA from this test.
        QCOMPARE(arbol->topLevelItem(0)->childCount(), 2);
        QVERIFY(!habilitado(v.get(), "Modificar")); // the root
        v->seleccionar(QStringLiteral("ADMIN"));
        QVERIFY(!habilitado(v.get(), "Modificar")); // oneself
        QVERIFY(!habilitado(v.get(), "Eliminar"));
        v->seleccionar(QStringLiteral("ANA"));
        QVERIFY(habilitado(v.get(), "Modificar"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtCodUsuario")->text(), QStringLiteral("ANA"));
        QVERIFY(ctl<QLineEdit>(v.get(), "TxtClave")->text().isEmpty());
        QVERIFY(!ctl<QGroupBox>(v.get(), "Frame1")->isEnabled());
        // A modification always asks for the password again.
        pulsar("Modificar");
        QVERIFY(!ctl<QLineEdit>(v.get(), "TxtCodUsuario")->isEnabled());
        // The password field is never filled from the stored user, so saving without typing one
        // must end in the empty field message.
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        // Coming back to the window while editing keeps what was typed.
        ctl<QLineEdit>(v.get(), "TxtNombUsuario")->setText(QStringLiteral("Ana María"));
        // Activating the window normally shows the selected user again. During an edit it must
        // not, or the new name would be lost.
        v->activar();
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtNombUsuario")->text(), QStringLiteral("Ana María"));
        QVERIFY(ctl<QLineEdit>(v.get(), "TxtNombUsuario")->isEnabled());
        pulsar("Cancelar");
        // A new user: the groups carry their codes.
        pulsar("Nuevo");
        QVERIFY(!ctl<QGroupBox>(v.get(), "Frame4")->isEnabled());
        ctl<QLineEdit>(v.get(), "TxtCodUsuario")->setText(QStringLiteral("pedro"));
        ctl<QLineEdit>(v.get(), "TxtNombUsuario")->setText(QStringLiteral("Pedro Pérez"));
        ctl<QLineEdit>(v.get(), "TxtClave")->setText(QStringLiteral("Abc.123"));
        // Two things are wrong at this point, no group and a differing confirmation. The group is
        // reported first, and the confirmation only once a group has been chosen.
        ctl<QLineEdit>(v.get(), "TxtVerificarClave")->setText(QStringLiteral("Abc.124"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Debe seleccionar un grupo!"));
        auto* grupos = ctl<QListWidget>(v.get(), "lstOpciones");
        for (int i = 0; i < grupos->count(); ++i)
            if (grupos->item(i)->data(Qt::UserRole).toString() == QLatin1String("VENTAS"))
                grupos->item(i)->setSelected(true);
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Confirmación de clave errada!"));
        ctl<QLineEdit>(v.get(), "TxtVerificarClave")->setText(QStringLiteral("Abc.123"));
        prueba::captura(v.get(), QStringLiteral("FrmUsuario"));
        pulsar("Guardar");
        QCOMPARE(filas(c, QStringLiteral("USUARIOGRUPO")).filter(QStringLiteral("PEDRO")), (QStringList{"PEDRO|VENTAS"}));
        // The tree key is the user code with a C in front, so ANA is "CANA". The save reloads the
        // tree, now with three users, and keeps the earlier selection instead of going to PEDRO.
        QCOMPARE(arbol->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("CANA")); // selected before "Nuevo"
        QCOMPARE(arbol->topLevelItem(0)->childCount(), 3);
        // Look up by a whole name, without regard to case.
        Mensajes::responderTextoCon({QStringLiteral("PEDRO PÉREZ")});
        pulsar("Buscar");
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Buscar Usuario"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtCodUsuario")->text(), QStringLiteral("PEDRO"));
        QVERIFY(habilitado(v.get(), "Eliminar"));
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        // Deleting the user must take the group membership along.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOGRUPO WHERE CodUsuario = 'PEDRO'")), 0);
    }

    void usuarios_para_quien_no_es_de_sistemas()
    {
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("JEFE"), {QStringLiteral("VENTAS")});
        // ADMIN is put into VENTAS as well, so that JEFE gets to see a member of SISTEMAS at all.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'VENTAS')"));
        c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('VENTAS', 'mnu_usuarios', 'S')"));
        // Option 3 is granted here, unlike in the test for groups. If "Eliminar" is disabled
        // below, the cause is the membership of SISTEMAS and not an absent right.
        for (int o : {1, 2, 3, 4, 6, 7, 10})
            c.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES ('VENTAS', 'mnu_usuarios', ?)"),
                       {o});
        entrar(QStringLiteral("JEFE"));
        auto v = abrir<FrmUsuario>("mnu_usuarios");
        auto* grupos = ctl<QListWidget>(v.get(), "lstOpciones");
        // SISTEMAS isn't in the list, so JEFE can't make anyone a member of it.
        for (int i = 0; i < grupos->count(); ++i)
            QVERIFY(grupos->item(i)->data(Qt::UserRole).toString() != kGrupoSistemas);
        // A member of SISTEMAS shown through another group stays out of reach.
        v->seleccionar(QStringLiteral("ADMIN"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtCodUsuario")->text(), QStringLiteral("ADMIN"));
        QVERIFY(!habilitado(v.get(), "Modificar"));
        QVERIFY(!habilitado(v.get(), "Eliminar"));
        // The keyboard must not be a way around the disabled button: the key handler has to refuse
        // Alt+M too.
        QVERIFY(!Protocolo::principal().Tecla_Abajo(*v, Qt::Key_M, Qt::AltModifier));
    }

    // Uses a parent company J1 and its branch S1, with ANA assigned to the branch only, so that
    // one marked and one unmarked row can be told apart.
    void empresas_de_un_usuario()
    {
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("ANA"), {QStringLiteral("VENTAS")});
        prueba::empresa(c, QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("COMERCIAL LIBRANTA"));
        prueba::empresa(c, QStringLiteral("S1"), QStringLiteral("J1"), QStringLiteral("LIBRANTA VALENCIA"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S1', 'J1')"));
        auto v = abrir<frmEmpresaUsuario>("mnu_empresasusuario");
        auto* grilla = ctl<Spread>(v.get(), "SpreadEmpresa");
        QCOMPARE(v->filasConEmpresas(), 0);
        // Cells are addressed by column, then row, and rows count from 1. Before a user is chosen
        // even the mark column is locked.
        QVERIFY(grilla->bloqueada(frmEmpresaUsuario::ColMarca, 1));
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) {
            return QStringList{"ANA", "Usuario ANA", "1"};
        };
        pulsar("Buscar");
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtUsuario")->text(), QStringLiteral("ANA"));
        QCOMPARE(v->filasConEmpresas(), 2);
        QCOMPARE(grilla->texto(frmEmpresaUsuario::ColCodigo, 1), QStringLiteral("J1"));
        QCOMPARE(grilla->texto(frmEmpresaUsuario::ColTipo, 2), QStringLiteral("SUCURSAL (COMERCIAL LIBRANTA)"));
        QVERIFY(!grilla->marcada(frmEmpresaUsuario::ColMarca, 1));
        QVERIFY(grilla->marcada(frmEmpresaUsuario::ColMarca, 2));
        // With a user chosen only the marks of company rows open up. The code column stays locked,
        // and so does the row after the last company.
        QVERIFY(!grilla->bloqueada(frmEmpresaUsuario::ColMarca, 1));
        QVERIFY(grilla->bloqueada(frmEmpresaUsuario::ColCodigo, 1));
        QVERIFY(grilla->bloqueada(frmEmpresaUsuario::ColMarca, 3)); // the spare row
        // The two buttons exclude each other: once a user is loaded the marks must be saved before
        // another can be looked up, and after the save they change back.
        QVERIFY(habilitado(v.get(), "Guardar"));
        QVERIFY(!habilitado(v.get(), "Buscar"));
        // "Marcar Todas" from the "Ventana" menu: the company rows only.
        QCOMPARE(v->menuVentana()->title(), QStringLiteral("Ventana"));
        v->menuVentana()->findChild<QAction*>(QStringLiteral("Marcar"))->trigger();
        QVERIFY(grilla->marcada(frmEmpresaUsuario::ColMarca, 1));
        QVERIFY(!grilla->marcada(frmEmpresaUsuario::ColMarca, 3));
        prueba::captura(v.get(), QStringLiteral("frmEmpresaUsuario"));
        pulsar("Guardar");
        // Each row holds user, company and parent company. J1 is its own parent, so marking it
        // adds "ANA|J1|J1", while the existing S1 row must not be doubled.
        QCOMPARE(filas(c, QStringLiteral("USUARIOEMPRESA")), (QStringList{"ANA|J1|J1", "ANA|S1|J1"}));
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtUsuario")->text(), QString());
        QCOMPARE(v->filasConEmpresas(), 0);
        QVERIFY(habilitado(v.get(), "Buscar"));
    }

    // Any administrator may make and grant a node that names the menu-tree
    // editor; the editor itself serves members of SISTEMAS only.
    void estructura_desde_un_nodo()
    {
        prueba::usuario(c, QStringLiteral("SUPER"), {kGrupoSupergrupo});
        prueba::nodo(c, 2, 2000, QStringLiteral("mnu_seguridad"), QStringLiteral("mnu_arbol"), 9, QStringLiteral("N"), kFormaEstructura);
        c.ejecutar(QStringLiteral("UPDATE SEG SET NomNodo = ? WHERE CodNodo = 'mnu_arbol'"), {QStringLiteral("Estructura del Menú")});
        // Both groups are given the node, so the refusal below can't be put down to an absent
        // right: it comes from SUPER not being in SISTEMAS.
        for (const QString& g : {kGrupoSistemas, kGrupoSupergrupo})
            c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES (?, 'mnu_arbol', 'S')"), {g});
        entrar(QStringLiteral("SUPER"));
        // Opening from the menu must fail with exactly one message and leave no window registered
        // as open.
        QVERIFY(!AbrirFormaMenu(QStringLiteral("mnu_arbol")));
        QCOMPARE(mensajes(), QStringList{kMensajeSoloSistemas});
        QVERIFY(!BuscarVentanaAbierta(kFormaEstructura));
        // Opened directly, as well.
        auto* v = new FrmEstructura;
        // Emptied so that the list compared below holds only the message from cargar(), not the
        // one from the menu.
        Mensajes::limpiarRegistro();
        QVERIFY(!v->cargar());
        QCOMPARE(mensajes(), QStringList{kMensajeSoloSistemas});
    }

    // Opens the same menu node twice, first without and then with one pending voucher. In both
    // cases AbrirFormaMenu() returns false, because the window has nothing left to show once the
    // message is closed.
    void autor_de_comprobantes()
    {
        // Nothing pending: the lookup says so and no window stays.
        QVERIFY(!AbrirFormaMenu(QStringLiteral("mnu_movusuarios")));
        QCOMPARE(mensajes(), (QStringList{"No hay datos registrados."}));
        prueba::empresa(c, QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("COMERCIAL LIBRANTA"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES ('11', 'CAJA', '1', 2, 0)"));
        // The base may already hold voucher type 010, and a second insert would then clash, so it
        // is added only when absent.
        if (c.valor(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '010'")).toInt() == 0)
            c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('010', 'DIARIO')"));
        c.ejecutar(QStringLiteral("INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha) VALUES ('J1', 'J1', '010', '', 'ADMIN', 1, '11', ?)"),
                   {QDate(2026, 5, 4)});
        // Exactly one pending voucher: the box at once, then the window is gone.
        Mensajes::limpiarRegistro();
        QVERIFY(!AbrirFormaMenu(QStringLiteral("mnu_movusuarios")));
        // A single message proves that the one voucher was shown directly, with no list to choose
        // from and no further notice.
        QCOMPARE(Mensajes::registrados().size(), 1);
        QVERIFY(Mensajes::ultimoTexto().startsWith(QStringLiteral("Empresa            :  J1\r\r")));
        // The day is written before the month. The two differ in the row added above, so a swap
        // would be noticed here.
        QVERIFY(Mensajes::ultimoTexto().contains(QStringLiteral("Fecha Registro : 04/05/2026\r\r")));
        QVERIFY(!BuscarVentanaAbierta(kFormaMovimientosUsuarios));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc file has to
// be included here, after the full definition.
LIBRANTA_DB_TEST(PruebaVentanasSeguridad)
#include "ventanas_test.moc"
