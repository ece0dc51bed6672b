/*
 * Drives the record protocol through a make-believe catalogue window and checks what reaches the
 * window, the toolbar, the session, the messages and the table. Each test starts on a new database
 * filled by init, opens a window with abrir, which also makes it the active one, and then sends an
 * option or a key to Protocolo::principal(). The protocol finds the window through the
 * ventanaActiva callback, and the window logs the calls it receives so that the test can compare
 * them. Because principal() is shared by the tests, init hooks it to the fixture and cleanup
 * unhooks the window and the connection before the database is closed.
 */
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/cajanumero.h"
#include "shell/etiquetas.h"
#include "shell/protocolo.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// The permission rows and the CargarBarra call must use the same node name. A window built for a
// node without matching grants shows only "Salir".
const char* const kNodo = "mnu_prueba";
// Compared as a whole list with visibles(), so the order counts as well as the names: this is the
// button order expected with full grants.
const QStringList kTodas = {"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir",
                            "Cancelar", "Guardar", "Aprobar", "Reprobar", "Salir"};

// A catalogue window over table TPRUEBA with one control of every kind.
class VentanaPrueba : public VentanaRegistro {
public:
    // The controls are created by member initialisers, so they exist before the constructor body
    // lays them out and tags them. The window is their Qt parent and deletes them.
    QLineEdit* txtCodigo = new QLineEdit(this);
    QLineEdit* txtNombre = new QLineEdit(this);
    QLineEdit* txtPorc = new QLineEdit(this);
    QComboBox* cboTipo = new QComboBox(this);
    ComboDatos* dcbCentro = new ComboDatos(this);
    QDateEdit* dtpFecha = new QDateEdit(this);
    QCheckBox* chkActivo = new QCheckBox(this);
    QRadioButton* optUno = new QRadioButton(this);
    QGroupBox* fraDatos = new QGroupBox(this);

    // Held by reference: the connection has to outlive the window. The fixture's member does,
    // since windows are locals of the tests.
    Conexion& c;
    // Pairs of option code and success, in call order; (7, false) is a "Guardar" that did not go
    // through.
    QVector<std::pair<int, bool>> despues; // DespuesDeNavegar calls
    QStringList llamadas;                  // own operations called
    // Makes Guardar return false after logging the call but before writing, so a failed save
    // leaves the table untouched.
    bool guardarFalla = false;
    // By default only save and delete are offered, so "Nuevo" or "Modificar" on a generic window
    // is handled without calling the window's own method. Tests that expect those calls replace
    // this value.
    Operaciones ops = OpGuardar | OpEliminar;

    // Controls are tagged and declared first, then the mode and the query are set, and the toolbar
    // is built last. With an empty table and generico true, the window must come out of here with
    // "Modificar", "Eliminar", "Buscar" and "Imprimir" disabled.
    VentanaPrueba(Conexion& con, bool generico) : c(con)
    {
        setObjectName(QStringLiteral("frmPrueba"));
        fijarHija(false);
        auto* l = new QVBoxLayout(this);
        l->setMenuBar(tlbregistro());
        // The list type is spelled out because the pointers have different classes, and a bare
        // braced list in a range-for needs one common type.
        for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, txtNombre, txtPorc, cboTipo, dcbCentro, dtpFecha,
                                                          chkActivo, optUno, fraDatos})
            l->addWidget(w);
        // The list index is what Tipo stores: the row with Tipo 1 selects "Uno". Reordering the
        // items would change the meaning of stored rows.
        cboTipo->addItems({QStringLiteral("Cero"), QStringLiteral("Uno"), QStringLiteral("Dos")});
        // The combo shows Nombre but is bound to Codigo: for 'A1' currentText() is
        // "ADMINISTRACION", while textoLigado() is the code that gets saved.
        dcbCentro->cargar(c, QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO ORDER BY Codigo"),
                          QStringLiteral("Codigo"), QStringLiteral("Nombre"));
        // The last part of a tag names the column that feeds the control, so it must match a
        // column of the query below. columna_inexistente_marcada shows what a tag without a column
        // gives.
        asignarEtiqueta(txtCodigo, QStringLiteral("C_OB_Codigo"));
        asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
        asignarEtiqueta(txtPorc, QStringLiteral("N_OB_Porc"));
        asignarEtiqueta(cboTipo, QStringLiteral("C_NO_Tipo"));
        asignarEtiqueta(dcbCentro, QStringLiteral("C_NO_Centro"));
        asignarEtiqueta(dtpFecha, QStringLiteral("F_OB_Fecha"));
        asignarEtiqueta(chkActivo, QStringLiteral("N_NO_Activo"));
        // Shares the Activo column with the check box, so two controls are bound to one value.
        asignarEtiqueta(optUno, QStringLiteral("N_NO_Activo"));
        // fraDatos carries no tag but is declared too, because the tests expect the frame to be
        // enabled and disabled along with the data controls.
        declararControles({txtCodigo, txtNombre, txtPorc, cboTipo, dcbCentro, dtpFecha, chkActivo, optUno, fraDatos});
        setManejoGenerico(generico);
        // Sorting by Codigo makes 'A' the first row shown, although init inserts 'B' before it.
        // Several tests count on starting at 'A'.
        abrirConsulta(c, QStringLiteral("SELECT Codigo, Nombre, Porc, Tipo, Centro, Fecha, Activo FROM TPRUEBA ORDER BY Codigo"));
        // Leaves out Porc and Tipo on purpose: buscar_generico checks that a control whose column
        // is absent here keeps its value.
        setSqlBusqueda(QStringLiteral("SELECT Codigo, Nombre, Centro, Fecha, Activo FROM TPRUEBA ORDER BY Codigo"));
        CargarBarra(QString::fromLatin1(kNodo), *this, c);
    }

    // Answers from a field, so a test can change what the window offers after it has been built.
    Operaciones operaciones() const override { return ops; }
    void Nuevo() override { llamadas << QStringLiteral("Nuevo"); }
    void Modificar() override { llamadas << QStringLiteral("Modificar"); }
    void Buscar() override { llamadas << QStringLiteral("Buscar"); }
    void Imprimir() override { llamadas << QStringLiteral("Imprimir"); }
    void Cancelar() override { llamadas << QStringLiteral("Cancelar"); }
    // Optional hook run in the middle of an approval, whether it arrives through Aprobar or
    // through DespacharOpcion. It lets a test write rows or disable the button from inside the
    // operation.
    std::function<void()> alAprobar;
    void Aprobar() override
    {
        llamadas << QStringLiteral("Aprobar");
        if (alAprobar)
            alAprobar();
    }
    void Reprobar() override { llamadas << QStringLiteral("Reprobar"); }
    // Logs the call first, so that even a failing save can be seen in llamadas. A true result
    // tells the protocol that the record was stored.
    bool Guardar() override
    {
        llamadas << QStringLiteral("Guardar");
        if (guardarFalla)
            return false;
        // Codigo goes last so that one list serves both statements: it is the seventh inserted
        // value and also the parameter of the UPDATE's WHERE. Text that leerNumero cannot read
        // would be stored as 0.
        const QVariantList v = {txtNombre->text(), leerNumero(txtPorc->text()).value_or(0), cboTipo->currentIndex(),
                                dcbCentro->textoLigado(), dtpFecha->date(), chkActivo->isChecked() ? 1 : 0,
                                normalizarCodigo(txtCodigo->text())};
        // The choice rests on this window's own action, not on the session's. With two windows
        // open, that keeps a new record an INSERT.
        if (accionRegistro() == AccNuevo)
            c.ejecutar(QStringLiteral("INSERT INTO TPRUEBA (Nombre, Porc, Tipo, Centro, Fecha, Activo, Codigo) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"), v);
        else
            c.ejecutar(QStringLiteral("UPDATE TPRUEBA SET Nombre = ?, Porc = ?, Tipo = ?, Centro = ?, Fecha = ?, "
                                      "Activo = ? WHERE Codigo = ?"), v);
        return true;
    }
    // Succeeds only if a row was really removed. A code that is no longer in the table deletes 0
    // rows and gives false, which the protocol reports as a refusal.
    bool Eliminar() override
    {
        llamadas << QStringLiteral("Eliminar");
        return c.ejecutar(QStringLiteral("DELETE FROM TPRUEBA WHERE Codigo = ?"), {normalizarCodigo(txtCodigo->text())}) > 0;
    }
    void DespuesDeNavegar(int codigo, bool exito) override { despues.push_back({codigo, exito}); }

    // A window that dispatches its own toolbar and keys.
    bool propio = false;
    // Kept apart from llamadas, so a test can tell an option handed over whole from one that the
    // protocol split into single operations.
    QStringList propias;    // options handed over
    QVector<int> teclas;    // keys handed over
    bool despachoPropio() const override { return propio; }
    void DespacharOpcion(const QString& clave) override
    {
        propias << clave;
        if (clave == QLatin1String("Aprobar") && alAprobar)
            alAprobar();
    }
    // Logs the key before deciding, so refused keys are recorded too. Only F3 is claimed, and this
    // answer becomes the result of Tecla_Abajo.
    bool AtajosTeclado(int tecla, Qt::KeyboardModifiers) override
    {
        teclas << tecla;
        return tecla == Qt::Key_F3;
    }

    // The key must be the name of an existing button, as the result is used directly.
    bool habilitado(const QString& k) const { return tlbregistro()->boton(k)->isEnabled(); }
    bool visible(const QString& k) const { return tlbregistro()->boton(k)->isVisible(); }
    // Lists names in toolbar order. A QAction's visibility is its own flag, so this works on
    // windows that were never shown.
    QStringList visibles() const
    {
        QStringList l;
        for (QAction* a : tlbregistro()->botones())
            if (a->isVisible())
                l << a->objectName();
        return l;
    }
};

} // namespace

// The record protocol: dispatch, generic catalogue work, toolbar and keys.
class PruebaProtocolo : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-protocolo")};
    // Borrowed pointer to the window last opened, read by the ventanaActiva callback. It does not
    // keep the window alive.
    VentanaPrueba* activa = nullptr;

    // Grants options 1 to 10 on one node. A grant only shows a button if OPCIONESMENU also offers
    // that option on the node.
    void concederTodo(const QString& grupo, const QString& nodo)
    {
        for (int op = 1; op <= 10; ++op)
            c.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES (?, ?, ?)"), {grupo, nodo, op});
    }

    // The caller owns the window, and opening another one takes over as the active window. Options
    // should be sent only while the returned pointer is still held.
    std::unique_ptr<VentanaPrueba> abrir(bool generico)
    {
        auto v = std::make_unique<VentanaPrueba>(c, generico);
        activa = v.get();
        return v;
    }

private slots:
    // Runs once, before any window exists. Message test mode lets the tests supply answers with
    // responderCon and read back what was asked. The fixed locale uses a decimal comma and a point
    // for thousands, whatever the machine is set to.
    void initTestCase()
    {
        Mensajes::modoPrueba();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
    }

    // Qt Test runs this before every test function and every data row, so no test sees rows,
    // messages or session values left by another. The session is reset before its name and user
    // are filled in, otherwise those would be lost.
    void init()
    {
        prueba::abrirBaseNueva(c);
        reiniciarSesion();
        Mensajes::limpiarRegistro();
        sesion().NombreDelSistema = QStringLiteral("Libranta");
        sesion().UsuarioActual = QStringLiteral("ANA");
        c.ejecutar(QStringLiteral("CREATE TABLE TPRUEBA (Codigo VARCHAR(10) NOT NULL PRIMARY KEY, Nombre VARCHAR(50), "
                                  "Porc NUMERIC(9,2), Tipo SMALLINT, Centro VARCHAR(4), Fecha DATE, Activo SMALLINT)"));
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('A1', 'ADMINISTRACION'), ('V1', 'VENTAS')"));
        // Inserted out of order, and differing in every column, so that a test can tell which row
        // is shown and that the query's sorting is applied.
        c.ejecutar(QStringLiteral("INSERT INTO TPRUEBA VALUES ('B', 'BETA', 2.5, 2, 'V1', ?, 1), ('A', 'ALFA', 1, 1, 'A1', ?, 0)"),
                   {QDate(2024, 3, 1), QDate(2023, 7, 9)});
        // LUIS is a valid user who gets no group below; he serves for the case without any
        // permissions.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ANA', 'Ana', 1), ('LUIS', 'Luis', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES ('CONTA', 'Contadores')"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'CONTA')"));
        // What the node offers is stored apart from what a group is granted. Both sets of rows are
        // needed for a full toolbar.
        for (int op = 1; op <= 10; ++op)
            c.ejecutar(QStringLiteral("INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES (?, ?)"), {QString::fromLatin1(kNodo), op});
        concederTodo(QStringLiteral("CONTA"), QString::fromLatin1(kNodo));
        // Reads activa at each call rather than copying it now, so windows opened later in the
        // test are found.
        Protocolo::principal().ventanaActiva = [this] { return static_cast<VentanaRegistro*>(activa); };
        Protocolo::principal().conexion = &c;
        // buscar_generico installs a function that refers to its own locals. Clearing it here
        // keeps later tests from calling it after those locals are gone.
        Protocolo::principal().catalogo = nullptr;
    }
    // Also runs after a failed test. The shared protocol object must not keep a callback or a
    // connection pointer into this fixture once the test is over.
    void cleanup()
    {
        activa = nullptr;
        Protocolo::principal().ventanaActiva = nullptr;
        Protocolo::principal().conexion = nullptr;
        c.cerrar();
    }

    // --- permission toolbar

    void barra_segun_permisos()
    {
        {
            auto v = abrir(false);
            QCOMPARE(v->visibles(), kTodas);
            // A new window starts out browsing: the buttons are visible because they are granted,
            // but those that need an edit in progress are disabled.
            for (const char* k : {"Cancelar", "Guardar", "Aprobar"})
                QVERIFY(!v->habilitado(QString::fromLatin1(k)));
            QVERIFY(v->habilitado(QStringLiteral("Nuevo")));
            // a second build changes nothing
            v->tlbregistro()->boton(QStringLiteral("Nuevo"))->setVisible(false);
            CargarBarra(QString::fromLatin1(kNodo), *v, c);
            // The button was hidden by hand, and a real rebuild would have shown it again because
            // the grant still exists.
            QVERIFY(!v->visible(QStringLiteral("Nuevo")));
        }
        // no group at all: only "Salir"
        sesion().UsuarioActual = QStringLiteral("LUIS");
        QCOMPARE(abrir(false)->visibles(), QStringList{QStringLiteral("Salir")});
        // a group without grants on this node (granted elsewhere), and a
        // grant that the node does not offer
        sesion().UsuarioActual = QStringLiteral("ANA");
        c.ejecutar(QStringLiteral("DELETE FROM OPCIONESGRUPO"));
        // The group has grants again, but on another node, so they must not count for this window.
        concederTodo(QStringLiteral("CONTA"), QStringLiteral("mnu_otro"));
        QCOMPARE(abrir(false)->visibles(), QStringList{QStringLiteral("Salir")});
        c.ejecutar(QStringLiteral("DELETE FROM OPCIONESMENU WHERE Opcion = 2"));
        // Grants 7, 2 and 1, of which the node no longer offers 2. That leaves "Guardar" (7) and
        // "Nuevo" (1).
        c.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES ('CONTA', ?, 7), ('CONTA', ?, 2), ('CONTA', ?, 1)"),
                   {QString::fromLatin1(kNodo), QString::fromLatin1(kNodo), QString::fromLatin1(kNodo)});
        // the button order follows OPCIONES.Orden, not the grants
        c.ejecutar(QStringLiteral("UPDATE OPCIONES SET Orden = 0 WHERE Nombre = 'Guardar'"));
        auto v = abrir(false);
        // "Salir" is missing here: it appears unasked only when no grant applies, and otherwise
        // needs its own grant.
        QCOMPARE(v->visibles(), (QStringList{QStringLiteral("Guardar"), QStringLiteral("Nuevo")}));
        QCOMPARE(v->tlbregistro()->botones().first()->objectName(), QStringLiteral("Guardar"));
    }

    void ventana_generica_sobre_tabla_vacia()
    {
        c.ejecutar(QStringLiteral("DELETE FROM TPRUEBA"));
        auto v = abrir(true);
        for (const char* k : {"Modificar", "Eliminar", "Buscar", "Imprimir"})
            QVERIFY2(!v->habilitado(QString::fromLatin1(k)), k);
        QVERIFY(v->habilitado(QStringLiteral("Nuevo")));
        // Leftovers are put into the controls first, so that the refresh has something to clear.
        v->txtNombre->setText(QStringLiteral("resto"));
        v->chkActivo->setChecked(true);
        // The date is remembered because a refresh without rows leaves it alone, while text and
        // check box are emptied.
        const QDate fecha = v->dtpFecha->date();
        Protocolo::RefrescarGenerico(*v);
        QVERIFY(v->txtNombre->text().isEmpty());
        QVERIFY(!v->chkActivo->isChecked());
        QCOMPARE(v->dtpFecha->date(), fecha);
        QVERIFY(!v->txtCodigo->isEnabled() && !v->dtpFecha->isEnabled() && !v->fraDatos->isEnabled());
        // back to browsing keeps them disabled
        Protocolo::principal().OpcionMenu(QStringLiteral("Nuevo"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Cancelar"));
        // Cancelling leaves the edit state and sets the buttons anew. With still no row to work
        // on, only "Nuevo" may come back.
        QVERIFY(!v->habilitado(QStringLiteral("Modificar")));
        QVERIFY(v->habilitado(QStringLiteral("Nuevo")));
        // on a window that does not use the generic mode they stay enabled
        QVERIFY(abrir(false)->habilitado(QStringLiteral("Modificar")));
    }

    // State 1 is editing and state 2 is browsing: the two swap the enabled buttons, including
    // "Salir", which cannot be used during an edit.
    void estado_barra()
    {
        auto v = abrir(false);
        EstadoBarra(1, *v);
        for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Salir"})
            QVERIFY2(!v->habilitado(QString::fromLatin1(k)), k);
        for (const char* k : {"Cancelar", "Guardar", "Aprobar", "Reprobar"})
            QVERIFY2(v->habilitado(QString::fromLatin1(k)), k);
        // Called straight after state 1, so "Guardar" still being enabled shows that 7 does not
        // send the bar back to browsing.
        EstadoBarra(7, *v);
        QVERIFY(v->habilitado(QStringLiteral("Guardar")));
        EstadoBarra(2, *v);
        QVERIFY(v->habilitado(QStringLiteral("Salir")) && !v->habilitado(QStringLiteral("Guardar")));
    }

    // --- dispatch table on a window with its own operations

    void despacho_data()
    {
        // "Guardar", "Eliminar" and "Salir" have no row because their outcome depends on more than
        // the key; the tests below cover them.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("accion");     // AccionRegistro afterwards (-1 = unchanged)
        QTest::addColumn<int>("codigo");     // code handed to DespuesDeNavegar
        QTest::addColumn<QString>("llamada"); // own operation called
        QTest::addColumn<bool>("editando");  // toolbar in editing state afterwards
        QTest::addColumn<bool>("desdeEdicion"); // the key's button is enabled while editing only
        QTest::newRow("Nuevo") << "Nuevo" << 1 << 1 << "Nuevo" << true << false;
        QTest::newRow("Modificar") << "Modificar" << 2 << 2 << "Modificar" << true << false;
        QTest::newRow("Buscar") << "Buscar" << 4 << 4 << "Buscar" << false << false;
        QTest::newRow("Imprimir") << "Imprimir" << 5 << 5 << "Imprimir" << false << false;
        QTest::newRow("Cancelar") << "Cancelar" << 6 << 6 << "Cancelar" << false << true;
        // Approving does not end the edit: the bar stays in the editing state, unlike after
        // "Cancelar".
        QTest::newRow("Aprobar") << "Aprobar" << 8 << 8 << "Aprobar" << true << true;
        // Rejecting leaves the window's action as it was, yet still reports code 10 in the
        // after-call.
        QTest::newRow("Reprobar") << "Reprobar" << -1 << 10 << "Reprobar" << false << false;
        // Keys are case-sensitive. "nuevo" matches no option, so nothing is called, but the
        // after-call still comes, with code 0.
        QTest::newRow("clave desconocida") << "nuevo" << -1 << 0 << "" << false << false;
    }
    void despacho()
    {
        QFETCH(QString, clave);
        QFETCH(int, accion);
        QFETCH(int, codigo);
        QFETCH(QString, llamada);
        QFETCH(bool, editando);
        QFETCH(bool, desdeEdicion);
        auto v = abrir(false);
        // Widens the default save and delete; without this, "Nuevo" and the others would not reach
        // the window's own methods.
        v->ops = VentanaRegistro::Operaciones(0x1ff);
        // "Cancelar" and "Aprobar" are disabled while browsing, and a disabled key is ignored, so
        // their rows must start in the editing state.
        if (desdeEdicion)
            EstadoBarra(EstadoEditando, *v);
        // A known starting value, so that the rows with -1 can show that the action was not
        // touched.
        v->setAccionRegistro(AccGuardado);
        Protocolo::principal().OpcionMenu(clave);
        QCOMPARE(v->accionRegistro(), accion < 0 ? int(AccGuardado) : accion);
        // The session mirrors the active window's action, and the two must agree after each
        // dispatch.
        QCOMPARE(sesion().AccionRegistro, v->accionRegistro());
        QCOMPARE(v->despues.size(), 1);
        QCOMPARE(v->despues.first().first, codigo);
        QCOMPARE(v->llamadas, llamada.isEmpty() ? QStringList() : QStringList{llamada});
        QCOMPARE(v->habilitado(QStringLiteral("Guardar")), editando);
        QCOMPARE(v->habilitado(QStringLiteral("Nuevo")), !editando);
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    // A window with its own dispatch gets the option or the key and
    // nothing else: no edit state, no delete question, no after-call.
    void despacho_propio()
    {
        auto v = abrir(false);
        v->ops = VentanaRegistro::Operaciones(0x1ff);
        v->propio = true;
        v->setAccionRegistro(AccGuardado);
        // "Guardar" is disabled while browsing, and a disabled button stops the option even for a
        // window with its own dispatch, so it is enabled by hand.
        v->tlbregistro()->habilitar(opcion::Guardar, true);
        for (const char* k : {"Nuevo", "Eliminar", "Guardar", "Salir"})
            Protocolo::principal().OpcionMenu(QLatin1String(k));
        QCOMPARE(v->propias, (QStringList{"Nuevo", "Eliminar", "Guardar", "Salir"}));
        QVERIFY(v->llamadas.isEmpty());
        QVERIFY(v->despues.isEmpty());
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        QVERIFY(Mensajes::registrados().isEmpty());
        // The window's answer is final: F3 is claimed, while Alt+N is refused although it is a
        // shortcut of the ordinary dispatch. Both keys are handed over all the same.
        QVERIFY(Protocolo::principal().Tecla_Abajo(Qt::Key_F3, Qt::NoModifier));
        QVERIFY(!Protocolo::principal().Tecla_Abajo(Qt::Key_N, Qt::AltModifier));
        QCOMPARE(v->teclas, (QVector<int>{Qt::Key_F3, Qt::Key_N}));
        QVERIFY(v->propias.size() == 4 && v->llamadas.isEmpty());
    }

    // A key whose button the window hides or disables does nothing, by
    // whatever way it is asked for: no operation, no edit state, no
    // after-call, nothing written. An approval already made stays one.
    void tecla_deshabilitada_no_actua_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("propio"); // the window dispatches its own toolbar
        QTest::addColumn<bool>("oculta"); // hidden rather than disabled
        QTest::newRow("Aprobar deshabilitado") << "Aprobar" << false << false;
        QTest::newRow("Guardar deshabilitado") << "Guardar" << false << false;
        QTest::newRow("Nuevo oculto") << "Nuevo" << false << true;
        QTest::newRow("Salir deshabilitado") << "Salir" << false << false;
        QTest::newRow("Aprobar, despacho propio") << "Aprobar" << true << false;
    }
    void tecla_deshabilitada_no_actua()
    {
        QFETCH(QString, clave);
        QFETCH(bool, propio);
        QFETCH(bool, oculta);
        c.ejecutar(QStringLiteral("CREATE TABLE TBITACORA (Codigo VARCHAR(10))"));
        auto v = abrir(false);
        v->ops = VentanaRegistro::Operaciones(0x1ff);
        v->propio = propio;
        // The approval writes its log row once, then disables its button.
        v->alAprobar = [&] {
            c.ejecutar(QStringLiteral("INSERT INTO TBITACORA (Codigo) VALUES ('A')"));
            v->tlbregistro()->habilitar(opcion::Aprobar, false);
        };
        // Editing enables "Guardar" and "Aprobar", so that what blocks them afterwards is the step
        // below and not the browsing state.
        EstadoBarra(EstadoEditando, *v);
        // The first approval has to work: it writes one log row and then disables its own button.
        // The calls further down repeat it on that disabled button.
        if (clave == opcion::Aprobar) {
            Protocolo::principal().OpcionMenu(clave);
            QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TBITACORA")).toInt(), 1);
        } else if (oculta) {
            v->tlbregistro()->boton(clave)->setVisible(false);
        } else {
            v->tlbregistro()->habilitar(clave, false);
        }
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(clave));
        // Snapshots, not empty lists, are compared: in the "Aprobar" rows the first, valid
        // approval has already logged its calls.
        const QStringList llamadas = v->llamadas;
        const QStringList propias = v->propias;
        const auto despues = v->despues;
        // Set after the first approval, so any later change can only come from the two calls that
        // follow.
        v->setAccionRegistro(AccModificar);
        Protocolo::principal().OpcionMenu(clave);
        // The overload that names the window must obey the same button check as the one that looks
        // up the active window.
        Protocolo::principal().OpcionMenu(*v, clave);
        // One row from the valid approval; a second would mean that the disabled button acted
        // again. The other keys write none.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TBITACORA")).toInt(), clave == opcion::Aprobar ? 1 : 0);
        QCOMPARE(v->llamadas, llamadas);
        QCOMPARE(v->propias, propias);
        QCOMPARE(v->despues, despues);
        QCOMPARE(v->accionRegistro(), int(AccModificar));
        QVERIFY(!v->descargada());
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    void operaciones_no_ofrecidas_no_se_llaman()
    {
        auto v = abrir(false);
        // With nothing offered, "Nuevo" still enters the edit state and sets the action. "Guardar"
        // has no operation to run, so it reports (7, false) and the window stays in AccNuevo.
        v->ops = {};
        Protocolo::principal().OpcionMenu(QStringLiteral("Nuevo"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Guardar"));
        QVERIFY(v->llamadas.isEmpty());
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QCOMPARE(v->despues.last(), std::make_pair(7, false));
    }

    void eliminar()
    {
        auto v = abrir(true);
        Protocolo::RefrescarGenerico(*v);
        QCOMPARE(v->txtCodigo->text(), QStringLiteral("A"));
        // answered No: nothing deleted, no second message
        Mensajes::responderCon({BtnNo});
        // The question comes before the window's Eliminar. Answering No still leaves the action at
        // AccEliminar and brings an after-call with false.
        Protocolo::principal().OpcionMenu(QStringLiteral("Eliminar"));
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados().first().texto, QStringLiteral("¿Desea eliminar el registro?"));
        // The title ends with the system name that init put into the session.
        QCOMPARE(Mensajes::registrados().first().titulo, QStringLiteral("Eliminar Libranta"));
        QCOMPARE(Mensajes::registrados().first().icono, Icono::Pregunta);
        QVERIFY(v->llamadas.isEmpty());
        QCOMPARE(v->accionRegistro(), int(AccEliminar));
        QCOMPARE(v->despues.last(), std::make_pair(3, false));
        // Yes: deleted, reported, the first remaining row shown
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        Protocolo::principal().OpcionMenu(QStringLiteral("Eliminar"));
        // Exactly two messages: the question and the report of success.
        QCOMPARE(Mensajes::registrados().size(), 2);
        QCOMPARE(Mensajes::registrados().last().texto, QStringLiteral("Registro eliminado con exito!"));
        QCOMPARE(v->txtCodigo->text(), QStringLiteral("B"));
        QCOMPARE(v->despues.last(), std::make_pair(3, true));
        // a delete the window refuses
        c.ejecutar(QStringLiteral("DELETE FROM TPRUEBA"));
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        // The table was emptied behind the window's back, so the controls still show 'B'. The
        // DELETE matches 0 rows and Eliminar returns false.
        Protocolo::principal().OpcionMenu(QStringLiteral("Eliminar"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Informacion);
    }

    // --- generic catalogue work

    void nuevo_guardar_generico()
    {
        auto v = abrir(true);
        v->show();
        // Focus is checked further on, and a control can only get it in a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        Protocolo::RefrescarGenerico(*v);
        QCOMPARE(v->txtNombre->text(), QStringLiteral("ALFA"));
        QCOMPARE(v->cboTipo->currentIndex(), 1);
        QCOMPARE(v->dcbCentro->currentText(), QStringLiteral("ADMINISTRACION"));
        QCOMPARE(v->dtpFecha->date(), QDate(2023, 7, 9));
        QVERIFY(!v->chkActivo->isChecked());
        QVERIFY(!v->txtNombre->isEnabled() && !v->fraDatos->isEnabled());

        // Ticked beforehand, so that the unticked box after "Nuevo" is due to the clearing and not
        // to row 'A', where Activo is 0.
        v->chkActivo->setChecked(true);
        Protocolo::principal().OpcionMenu(QStringLiteral("Nuevo"));
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QVERIFY(v->txtCodigo->text().isEmpty() && v->txtCodigo->isEnabled());
        // A new record starts at the first type, index 0. A generic cancel leaves -1, no
        // selection.
        QCOMPARE(v->cboTipo->currentIndex(), 0);
        QVERIFY(v->dcbCentro->textoLigado().isNull());
        QCOMPARE(v->dtpFecha->date(), QDate::currentDate());
        QVERIFY(!v->chkActivo->isChecked() && v->chkActivo->isEnabled());
        QVERIFY(v->fraDatos->isEnabled());
        // Retried for a while because focus may only arrive once the event loop has run.
        QTRY_VERIFY(v->txtCodigo->hasFocus());
        QVERIFY(v->llamadas.isEmpty());

        // an invalid control: the window's save is not called
        v->txtCodigo->setText(QStringLiteral("c"));
        v->txtNombre->setText(QStringLiteral("GAMMA"));
        // Reads as minus 0.5 with the decimal comma. The generic check refuses it before Guardar
        // is called, so llamadas stays empty.
        v->txtPorc->setText(QStringLiteral("-0,5"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Guardar"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo debe ser mayor a cero!"));
        QVERIFY(v->llamadas.isEmpty());
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QVERIFY(v->habilitado(QStringLiteral("Guardar")));
        QCOMPARE(v->despues.last(), std::make_pair(7, false));

        // the window's own save fails: still editing, what was typed is kept
        v->txtPorc->setText(QStringLiteral("3"));
        // Now the controls are valid and the window itself refuses. The edit must survive this as
        // well, or the user's typing would be lost.
        v->guardarFalla = true;
        Protocolo::principal().OpcionMenu(QStringLiteral("Guardar"));
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QCOMPARE(v->txtNombre->text(), QStringLiteral("GAMMA"));
        QVERIFY(v->txtNombre->isEnabled());
        QCOMPARE(v->despues.last(), std::make_pair(7, false));

        v->guardarFalla = false;
        v->dcbCentro->setTextoLigado(QStringLiteral("V1"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Guardar"));
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        QCOMPARE(v->despues.last(), std::make_pair(7, true));
        QVERIFY(!v->txtNombre->isEnabled() && !v->dtpFecha->isEnabled() && !v->fraDatos->isEnabled());
        QCOMPARE(v->txtNombre->text(), QStringLiteral("GAMMA"));
        QVERIFY(v->habilitado(QStringLiteral("Nuevo")) && !v->habilitado(QStringLiteral("Guardar")));
        // The code was typed as "c" and is looked up as 'C', because Guardar passes it through
        // normalizarCodigo.
        const Recordset r = c.consultar(QStringLiteral("SELECT Nombre, Centro FROM TPRUEBA WHERE Codigo = 'C'"));
        QCOMPARE(r.texto(QStringLiteral("Nombre")), QStringLiteral("GAMMA"));
        QCOMPARE(r.texto(QStringLiteral("Centro")), QStringLiteral("V1"));
    }

    void modificar_y_cancelar_generico()
    {
        auto v = abrir(true);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        Protocolo::RefrescarGenerico(*v);
        Protocolo::principal().OpcionMenu(QStringLiteral("Modificar"));
        QVERIFY(!v->txtCodigo->isEnabled()); // the key stays disabled
        QVERIFY(v->txtNombre->isEnabled() && v->dtpFecha->isEnabled() && v->chkActivo->isEnabled());
        // The key field is disabled, so focus goes to the next control that can be edited.
        QTRY_VERIFY(v->txtNombre->hasFocus());
        QCOMPARE(v->txtNombre->text(), QStringLiteral("ALFA"));
        v->txtNombre->setText(QStringLiteral("cambiado"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Cancelar"));
        QCOMPARE(v->accionRegistro(), int(AccCancelar));
        // Reading the stored row again is part of the "Cancelar" option; CancelarGenerico on its
        // own, called below, does not do it.
        QCOMPARE(v->txtNombre->text(), QStringLiteral("ALFA")); // the stored row again
        QVERIFY(!v->txtNombre->isEnabled());
        QVERIFY(v->llamadas.isEmpty());

        // the generic cancel alone empties and disables
        Protocolo::CancelarGenerico(*v);
        QVERIFY(v->txtNombre->text().isEmpty());
        QCOMPARE(v->cboTipo->currentIndex(), -1);
        QVERIFY(v->dcbCentro->textoLigado().isNull());
    }

    // A NUMERIC column shows in the program's form ("1,00", "1.100,50"),
    // the generic number check takes that form, and the figure saved is
    // the one shown, exactly.
    void cifra_mostrada_y_releida()
    {
        {
            // The inner block destroys this window before the row is changed, so the next one
            // opens its query on the new figure.
            auto v = abrir(true);
            Protocolo::RefrescarGenerico(*v);
            QCOMPARE(v->txtCodigo->text(), QStringLiteral("A"));
            QCOMPARE(v->txtPorc->text(), QStringLiteral("1,00"));
        }
        c.ejecutar(QStringLiteral("UPDATE TPRUEBA SET Porc = 1100.5 WHERE Codigo = 'A'"));
        auto v = abrir(true);
        Protocolo::RefrescarGenerico(*v);
        QCOMPARE(v->txtPorc->text(), QStringLiteral("1.100,50"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Modificar"));
        Mensajes::limpiarRegistro();
        // Nothing was typed: the shown text "1.100,50" itself has to pass the check and come back
        // as 1100.5. Reading its point as a decimal sign would spoil the figure.
        Protocolo::principal().OpcionMenu(QStringLiteral("Guardar"));
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        QVERIFY2(Mensajes::ultimoTexto().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        // Compared as a decimal with two places, so the result does not depend on how the driver
        // returns a NUMERIC.
        QCOMPARE(Decimal::desdeVariant(c.valor(QStringLiteral("SELECT Porc FROM TPRUEBA WHERE Codigo = 'A'")))->toString(2),
                 QStringLiteral("1100.50"));
        // read back through the number box's binding: the point form
        QCOMPARE(valorCajaNumero(QStringLiteral(" 1.100,50 ")), QStringLiteral("1100.5"));
        QCOMPARE(valorCajaNumero(QStringLiteral("0105")), QStringLiteral("0105"));   // a code stays as typed
        QCOMPARE(leerNumero(QStringLiteral("16,00")).value_or(-1), 16.0);
        // A thousands point must be followed by three digits; "1.10,5" has two, so it is refused
        // instead of being read as 110.5.
        QVERIFY(!leerNumero(QStringLiteral("1.10,5")));
    }

    void columna_inexistente_marcada()
    {
        auto v = abrir(true);
        // Changing the tag on a built window is enough, as the next refresh goes by the new one.
        // The missing column marks only its own control, and the others are still filled.
        asignarEtiqueta(v->txtPorc, QStringLiteral("N_OB_NoHay"));
        Protocolo::RefrescarGenerico(*v);
        QCOMPARE(v->txtPorc->text(), QStringLiteral("#¿Campo?"));
        QCOMPARE(v->txtNombre->text(), QStringLiteral("ALFA"));
    }

    void buscar_generico()
    {
        auto v = abrir(true);
        Protocolo::RefrescarGenerico(*v);
        const QString porcAntes = v->txtPorc->text();
        QString sqlVisto;
        QStringList eleccion;
        // Stands in for the search window. It refers to the locals above, so the test can change
        // the answer between searches and see the statement it was given.
        Protocolo::principal().catalogo = [&](const QString& sql, const QVariantList&) {
            sqlVisto = sql;
            return eleccion;
        };
        // cancelled: nothing changes
        eleccion = {QString(), QString()};
        Protocolo::principal().OpcionMenu(QStringLiteral("Buscar"));
        QCOMPARE(sqlVisto, v->sqlBusqueda());
        QCOMPARE(v->txtNombre->text(), QStringLiteral("ALFA"));
        // A cancelled search changes no control, but it still counts as the last action and still
        // brings the after-call with code 4.
        QCOMPARE(v->accionRegistro(), int(AccBuscar));
        QCOMPARE(v->despues.last().first, 4);
        // a chosen row is read again and shown
        eleccion = {QStringLiteral("B"), QStringLiteral("BETA")};
        Protocolo::principal().OpcionMenu(QStringLiteral("Buscar"));
        // The chosen code is what matters: the row is looked up again, which also fills columns
        // that the choice did not carry, such as the date.
        QCOMPARE(v->txtNombre->text(), QStringLiteral("BETA"));
        QCOMPARE(v->dcbCentro->currentText(), QStringLiteral("VENTAS"));
        QVERIFY(v->chkActivo->isChecked());
        QCOMPARE(v->dtpFecha->date(), QDate(2024, 3, 1));
        QVERIFY(!v->txtNombre->isEnabled());
        QCOMPARE(v->txtPorc->text(), porcAntes); // a column the statement lacks keeps its value
        QCOMPARE(v->rcsConsulta()->texto(QStringLiteral("Codigo")), QStringLiteral("A")); // not moved
        // a hostile choice is a value, not SQL
        eleccion = {QStringLiteral("B' OR '1'='1"), QString()};
        // A marker text that any row found would overwrite. Bound as a value, the choice equals no
        // Codigo, so the marker stays; as part of the statement, its OR would match every row.
        v->txtNombre->setText(QStringLiteral("sin cambio"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Buscar"));
        QCOMPARE(v->txtNombre->text(), QStringLiteral("sin cambio"));
    }

    void estado_por_ventana()
    {
        // Two record windows: saving in the first after the second loaded
        // still inserts the first one's new record.
        auto a = abrir(true);
        Protocolo::RefrescarGenerico(*a);
        Protocolo::principal().OpcionMenu(QStringLiteral("Nuevo"));
        a->txtCodigo->setText(QStringLiteral("D"));
        a->txtNombre->setText(QStringLiteral("DELTA"));
        a->txtPorc->setText(QStringLiteral("1"));
        // Opening a second window overwrites the session with that window's state, action 0 and no
        // generic mode, while the first still has an unsaved new record.
        auto b = abrir(false);
        QCOMPARE(sesion().AccionRegistro, 0);
        QVERIFY(!sesion().ManejoGenerico);
        activa = a.get();
        // Puts the first window's own action and mode back into the session, as must happen when
        // the user returns to it.
        a->sincronizarSesion();
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
        QVERIFY(sesion().ManejoGenerico);
        Protocolo::principal().OpcionMenu(QStringLiteral("Guardar"));
        QCOMPARE(a->despues.last(), std::make_pair(7, true));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM TPRUEBA WHERE Codigo = 'D'")).toString(), QStringLiteral("DELTA"));
        // Saving in one window must not touch the action of the other.
        QCOMPARE(b->accionRegistro(), 0);
    }

    // --- shortcut keys

    void atajos()
    {
        auto v = abrir(false);
        v->ops = VentanaRegistro::Operaciones(0x1ff);
        Protocolo& p = Protocolo::principal();
        // Letters need Alt alone: one more modifier, another one or none leaves the key unclaimed,
        // and no after-call is made.
        QVERIFY(!p.Tecla_Abajo(Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier));
        QVERIFY(!p.Tecla_Abajo(Qt::Key_N, Qt::ControlModifier));
        QVERIFY(!p.Tecla_Abajo(Qt::Key_N, Qt::NoModifier));
        QVERIFY(v->despues.isEmpty());
        QVERIFY(!p.Tecla_Abajo(Qt::Key_G, Qt::AltModifier)); // "Guardar" disabled while browsing
        QVERIFY(p.Tecla_Abajo(Qt::Key_N, Qt::AltModifier));
        QCOMPARE(v->llamadas, QStringList{QStringLiteral("Nuevo")});
        QVERIFY(!p.Tecla_Abajo(Qt::Key_Escape, Qt::NoModifier)); // "Salir" disabled while editing
        QVERIFY(p.Tecla_Abajo(Qt::Key_G, Qt::AltModifier));
        QVERIFY(!p.Tecla_Abajo(Qt::Key_R, Qt::AltModifier)); // no shortcut for "Reprobar"
        // After the save the bar is browsing again, so it is the hidden button that blocks Alt+M
        // here.
        v->tlbregistro()->boton(QStringLiteral("Modificar"))->setVisible(false);
        QVERIFY(!p.Tecla_Abajo(Qt::Key_M, Qt::AltModifier));
        const std::pair<int, const char*> letras[] = {{Qt::Key_E, "Eliminar"}, {Qt::Key_B, "Buscar"},
                                                      {Qt::Key_I, "Imprimir"}};
        // Answers the question that Alt+E will raise. A No means the key is claimed, yet Eliminar
        // never shows up in llamadas.
        Mensajes::responderCon({BtnNo});
        for (const auto& [tecla, nombre] : letras) {
            QVERIFY2(p.Tecla_Abajo(tecla, Qt::AltModifier), nombre);
        }
        QCOMPARE(v->llamadas, (QStringList{"Nuevo", "Guardar", "Buscar", "Imprimir"}));
        // Taken just before Esc, so that an after-call caused by it would show as a larger count.
        const int antes = v->despues.size();
        // Unlike the letters, Esc is accepted with Shift held down. It unloads the window and sets
        // AccSalir.
        QVERIFY(p.Tecla_Abajo(Qt::Key_Escape, Qt::ShiftModifier));
        QVERIFY(v->descargada());
        QCOMPARE(sesion().AccionRegistro, int(AccSalir));
        QCOMPARE(v->despues.size(), antes); // no after-call for Esc
        // The first window is already unloaded, so the "Salir" option needs a new one to show that
        // it ends the same way.
        auto w = abrir(false);
        p.OpcionMenu(QStringLiteral("Salir"));
        QVERIFY(w->descargada());
        QCOMPARE(w->accionRegistro(), int(AccSalir));
        QVERIFY(w->despues.isEmpty()); // nor for "Salir"
    }

    void teclas_de_la_ventana_van_al_despacho()
    {
        auto v = abrir(false);
        v->ops = VentanaRegistro::Operaciones(0x1ff);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        // The key is sent to a text box and not to the window, as when a user types; it must still
        // reach the dispatch.
        QTest::keyClick(v->txtNombre, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->llamadas, QStringList{QStringLiteral("Nuevo")});
        // the toolbar button goes the same way
        v->tlbregistro()->boton(QStringLiteral("Cancelar"))->trigger();
        // Alt+N started an edit, so "Cancelar" was enabled when it was triggered; while browsing,
        // the disabled button would have done nothing.
        QCOMPARE(v->accionRegistro(), int(AccCancelar));
    }
};
LIBRANTA_DB_TEST(PruebaProtocolo)

#include "protocolo_test.moc"
