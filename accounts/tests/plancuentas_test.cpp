/*
 * Drives the chart of accounts window from end to end and checks each result in three places: the
 * widgets, the recorded messages and the database rows. Before each test slot, init builds a new
 * database and session; cleanup then undoes the shared state, also after a failed check. A slot
 * calls abrir first, which gives it the window and leaves a borrowed pointer in v_ for the helpers
 * and for the toolbar callback. Since a button press runs its whole action, answers to prompts are
 * queued before the press. The long walk-through is one chain: later steps rely on the accounts
 * saved by earlier ones.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "accounts/frmcuentacontable.h"
#include "accounts/tests/datos_prueba.h"
#include "company/frmcatalogos.h"
#include "grid/spread.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"
#include "testkit/prueba.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;
using prueba::pulsar;

// "Plan de Cuentas" driven as a user would, through the toolbar's
// dispatcher, on a fresh database with CantDigCuenta 10: the chart built
// level by level from the root, a detail account with its split, concepts
// and linked accounts, a bank account, the refusals, modify, search, print
// and delete. With LIBRANTA_CAPTURAS set to a folder, each tab is saved
// there as a picture.
class PruebaPlanDeCuentas : public QObject {
    Q_OBJECT
    frmCuentaContable* v_ = nullptr;

    // The caller owns the window; v_ only borrows it. The slot must keep the returned pointer
    // until its last use of a helper, since the helpers all go through v_.
    std::unique_ptr<frmCuentaContable> abrir()
    {
        // Set before the window is built and loaded, so that the session already names this menu
        // option at that time.
        sesion().NodoActual = QStringLiteral("mnu_plancuentas");
        auto v = std::make_unique<frmCuentaContable>();
        v->cargar();
        v->show();
        v->activateWindow();
        (void)QTest::qWaitForWindowActive(v.get());
        // Called directly, so the test does not depend on the desktop granting activation; the
        // result of the wait above is dropped for the same reason.
        v->activar();
        v_ = v.get();
        return v;
    }
    // True only for a button that is both visible and enabled, so a negated check holds for a
    // hidden button as well as for a disabled one.
    bool boton(const char* clave) { return v_->tlbregistro()->visibleYHabilitado(QLatin1String(clave)); }
    template <class W = QWidget>
    W* control(const char* nombre)
    {
        // The object name must match in case too (txtCodigo1, but TxtCodigo2), and the child must
        // be of type W; otherwise the result is null and the warning names the control.
        W* w = v_->findChild<W*>(QLatin1String(nombre));
        if (!w)
            qWarning("no hay control %s", nombre);
        return w;
    }
    // Sends one key event per character, so validators and key handlers see the text as typed;
    // setText would go past a validator. The old text is cleared first, because some boxes arrive
    // already filled.
    void teclear(const char* caja, const QString& t)
    {
        auto* e = control<QLineEdit>(caja);
        e->clear();
        QTest::keyClicks(e, t);
    }
    void enter(const char* caja) { QTest::keyClick(control<QLineEdit>(caja), Qt::Key_Return); }
    // Node keys are the letter C followed by the full account code, as in C1105 for account 1105.
    void clic(const QString& codigo) { v_->clicEnNodo(v_->nodo(QStringLiteral("C") + codigo)); }
    void clicRaiz() { v_->clicEnNodo(v_->nodo(NodoElegido::ClaveRaiz)); }
    // Delivers the event straight to the box, so its leave handling runs at once without moving
    // the real focus.
    void salirDe(const char* caja)
    {
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(control<QLineEdit>(caja), &e);
    }
    // Types into a grid cell (opening it when the grid is not editing) and
    // presses Enter.
    void celda(Spread* g, int col, int fila, const QString& t)
    {
        // If a cell is already open, the text goes to that cell, and col and fila serve only the
        // failure message. The caller must therefore know which cell a previous button or Enter
        // left open.
        if (!g->enEdicion()) {
            g->setCeldaActiva(col, fila);
            g->setModoEdicion(true);
        }
        QVERIFY2(g->enEdicion(), qPrintable(QStringLiteral("celda %1,%2 cerrada").arg(col).arg(fila)));
        QLineEdit* ed = nullptr;
        // The viewport may hold hidden editors as well; the visible one belongs to the open cell.
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                ed = e;
        // A failed check here returns from celda only. The test is marked as failed, but the
        // calling slot goes on with its next statement.
        QVERIFY(ed);
        ed->setText(t);
        QTest::keyClick(ed, Qt::Key_Return);
    }
    // A new account under the displayed one: the typed segment and name.
    void nueva(const char* caja, const QString& segmento, const QString& nombre)
    {
        pulsar("Nuevo");
        // The box must belong to the level just below the displayed account; being enabled proves
        // that "Nuevo" opened that level. The edit is left open, so the caller ends it with
        // "Guardar" or "Cancelar".
        QVERIFY(control<QLineEdit>(caja)->isEnabled());
        teclear(caja, segmento);
        teclear("txtNombre", nombre);
    }
    // The report previews left open.
    static int cerrarVistas()
    {
        // Previews are recognised by class name, so their header is not needed. Hidden ones are
        // not counted, which keeps a preview closed earlier out of the result.
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("lib::VistaPreviaReporte") && w->isVisible()) {
                w->close();
                ++n;
            }
        return n;
    }
    void captura(const char* nombre) { prueba::captura(v_, QLatin1String(nombre)); }

private slots:
    // The callback reads v_ when it is called, not when it is set, so one assignment serves every
    // window that abrir opens later.
    void initTestCase() { Protocolo::principal().ventanaActiva = [this] { return v_; }; }
    void init()
    {
        Conexion& c = Conexion::principal();
        prueba::abrirBaseNueva(c);
        Mensajes::modoPrueba();
        reiniciarSesion();
        // ADMIN gets its rights through the group SISTEMAS; menu_y_derechos checks the options
        // that result.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMINISTRADOR', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        // Ten digits fix the width of the last level: the segments of levels 1 to 4 take 1 + 1 + 2
        // + 2 = 6, which leaves 4 for TxtCodigo5.
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta) VALUES (10)"));
        for (const char* k : {"ADM", "VEN"})
            c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"),
                       {QLatin1String(k), QStringLiteral("CENTRO ") + QLatin1String(k)});
        for (const char* k : {"001", "002"})
            c.ejecutar(QStringLiteral("INSERT INTO CONCEPTORET (Codigo, Descripcion) VALUES (?, ?)"),
                       {QLatin1String(k), QStringLiteral("CONCEPTO ") + QLatin1String(k)});
        // The only third party, so the prefix typed in the bank account step can match just one
        // row.
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoRegimen) VALUES ('J-00000001', 'BANCO UNO', '1')"));
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ADMIN");
        s.NombreEmpresaActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    void cleanup()
    {
        // The slot's window is already destroyed when cleanup runs, so the borrowed pointer must
        // not outlive it.
        v_ = nullptr;
        // A check that fails while a canned catalogue choice is set would otherwise pass that
        // choice on to the next test.
        Protocolo::principal().catalogo = {};
        // Takes care of a preview left open when a slot stops before its own call; the connection
        // is closed only after this.
        cerrarVistas();
        Mensajes::modoNormal();
        Conexion::principal().cerrar();
    }

    void menu_y_derechos()
    {
        Conexion& c = Conexion::principal();
        // The comparison covers the order of the options as well as their names.
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ADMIN"), QStringLiteral("mnu_plancuentas")),
                 (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Cancelar", "Guardar", "Salir"}));
        // The form name stored for the menu node has to be the one under which the window is
        // registered, which the last check of this slot looks up. init inserts no menu rows, so
        // these come with the new database.
        QCOMPARE(c.valor(QStringLiteral("SELECT Forma FROM SEG WHERE CodNodo = 'mnu_plancuentas' AND "
                                        "NodoPadre = 'mnu_mantenimiento'")).toString(),
                 QStringLiteral("frmCuentaContable"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo = 'mnu_plancuentas'")), 2);
        QVERIFY(RegistroVentanas::instancia().existe(QStringLiteral("frmCuentaContable")));
    }

    void recorrido_de_un_usuario_nuevo()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir();
        QCOMPARE(v->windowTitle(), QStringLiteral("Plan de Cuentas"));
        // An empty chart: only the root; it offers a level-1 account.
        QCOMPARE(v->arbol()->topLevelItemCount(), 1);
        QCOMPARE(v->nodo(NodoElegido::ClaveRaiz)->childCount(), 0);
        QCOMPARE(control<QLineEdit>("TxtCodigo5")->maxLength(), 4);
        // With the root displayed there is no account to modify or delete, but adding, searching
        // and printing are offered even on an empty chart.
        QVERIFY(boton("Nuevo") && !boton("Modificar") && !boton("Eliminar") && boton("Buscar") && boton("Imprimir"));
        QVERIFY(!boton("Guardar") && !boton("Cancelar"));

        // Level 1 at the root.
        nueva("txtCodigo1", QStringLiteral("1"), QStringLiteral("Activo"));
        QVERIFY(!v->arbol()->parentWidget()->isEnabled()); // the tree is locked
        pulsar("Guardar");
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        // The new node shows the name in capitals, while the name box keeps "Activo" as typed, as
        // seen a few steps below.
        QCOMPARE(v->nodo(QStringLiteral("C1"))->text(0), QStringLiteral("1 - ACTIVO"));
        // Accounts of level 1 store "0" as their parent code; the root itself has no row, as the
        // later count of accounts shows.
        QCOMPARE(c.valor(QStringLiteral("SELECT CodigoPadre FROM CUENTACONTABLE WHERE Codigo = '1'")).toString(),
                 QStringLiteral("0"));

        // One account on every level below, each under the one before.
        clic(QStringLiteral("1"));
        QVERIFY(boton("Nuevo") && boton("Modificar") && boton("Eliminar"));
        pulsar("Nuevo");
        // "Nuevo" below an account starts with that account's segments and name in the boxes, so
        // only the next segment and the name have to be typed.
        QCOMPARE(control<QLineEdit>("txtCodigo1")->text(), QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>("txtNombre")->text(), QStringLiteral("Activo"));
        teclear("TxtCodigo2", QStringLiteral("1"));
        teclear("txtNombre", QStringLiteral("Disponible"));
        pulsar("Guardar");
        QCOMPARE(v->arbol()->currentItem(), v->nodo(QStringLiteral("C1"))); // the parent is shown
        clic(QStringLiteral("11"));
        // A sign is no digit: refused, the box emptied.
        nueva("TxtCodigo3", QStringLiteral("-1"), QStringLiteral("Caja"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgCodigoNumerico);
        QVERIFY(control<QLineEdit>("TxtCodigo3")->text().isEmpty());
        // A refused save leaves the edit open, so the next attempts retype the segment without
        // pressing "Nuevo" again.
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        teclear("TxtCodigo3", QStringLiteral("5"));
        pulsar("Guardar");
        // One digit is too short for level 3; the same number written as "05" is accepted below.
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgLongitudCodigo);
        teclear("TxtCodigo3", QStringLiteral("05"));
        pulsar("Guardar");
        QVERIFY(v->nodo(QStringLiteral("C1105")));
        clic(QStringLiteral("1105"));
        nueva("TxtCodigo4", QStringLiteral("01"), QStringLiteral("Caja general"));
        QVERIFY(control<QCheckBox>("chkDetalle")->isEnabled()); // level 4 chooses
        pulsar("Guardar");
        clic(QStringLiteral("110501"));
        nueva("TxtCodigo5", QStringLiteral("1"), QStringLiteral("Caja principal"));
        // Leaving the box pads the segment with zeros to its four digits: "1" becomes "0001". The
        // event is sent here so that the padding can be seen before the save.
        salirDe("TxtCodigo5");
        QCOMPARE(control<QLineEdit>("TxtCodigo5")->text(), QStringLiteral("0001"));
        // Level 5 is the last one, so its accounts are forced to be detail accounts and the choice
        // is locked.
        QVERIFY(control<QCheckBox>("chkDetalle")->isChecked() && !control<QCheckBox>("chkDetalle")->isEnabled());
        pulsar("Guardar");
        QCOMPARE(v->nodo(QStringLiteral("C1105010001"))->text(0), QStringLiteral("1105010001 - CAJA PRINCIPAL"));
        // The same code again: refused, nothing added.
        nueva("TxtCodigo5", QStringLiteral("0001"), QStringLiteral("Otra"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgDuplicada);
        // Ends the edit that the refusal left open; the tree is locked until then.
        pulsar("Cancelar");
        // The five are 1, 11, 1105, 110501 and 1105010001, one for each level.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE")), 5);

        // A detail account with a split, two concepts, inflation,
        // depreciation and IVA accounts.
        clic(QStringLiteral("110501"));
        nueva("TxtCodigo5", QStringLiteral("2"), QStringLiteral("Caja en divisas"));
        control<QCheckBox>("chkCentroCosto")->click();
        control<QPushButton>("BtnAgregar")->click();
        Spread* cc = control<Spread>("SpreadCC");
        // Column 1 takes the centre's code, column 2 shows its name and column 3 takes the
        // percentage. Lower case is typed on purpose: "adm" must find ADM.
        celda(cc, 1, 1, QStringLiteral("adm"));
        QCOMPARE(cc->texto(2, 1), QStringLiteral("CENTRO ADM"));
        celda(cc, 3, 1, QStringLiteral("60"));
        control<QPushButton>("BtnAgregar")->click();
        celda(cc, 1, 2, QStringLiteral("ADM")); // the same centre: refused in the grid
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgCentroIncluido);
        // The refused code did not complete row 2, so the same cell is filled again with another
        // centre.
        celda(cc, 1, 2, QStringLiteral("VEN"));
        celda(cc, 3, 2, QStringLiteral("39.99"));
        // 60 + 39.99 = 99.99, just under the full split, which sets up the refusal of the save
        // further down.
        QCOMPARE(control<QLabel>("lblCantidad")->text(), QStringLiteral("99.99"));
        control<QCheckBox>("chkManejaReteFuente")->click();
        Spread* k = control<Spread>("SpreadConcepto");
        control<QPushButton>("btnAgregarC")->click();
        celda(k, 1, 1, QStringLiteral("001"));
        control<QPushButton>("btnAgregarC")->click();
        celda(k, 1, 2, QStringLiteral("002"));
        QCOMPARE(k->texto(2, 2), QStringLiteral("CONCEPTO 002"));
        control<QCheckBox>("chkAjuste")->click();
        for (const char* caja : {"TxtCuentaAjuste", "TxtCuentaCorrecion"}) {
            teclear(caja, QStringLiteral("1105010001"));
            enter(caja);
        }
        QCOMPARE(control<QLineEdit>("TxtNombreCuentaAjuste")->text(), QStringLiteral("Caja principal"));
        QCOMPARE(control<QLineEdit>("TxtCuentaAjuste")->palette().color(QPalette::Base), QColor(255, 255, 192));
        control<QCheckBox>("chkDepreciacion")->click();
        for (const char* caja : {"TxtCuentaGastos", "TxtCuentaAcumulada", "TxtCuentaAcumuladaA", "TxtCuentaCorrecion2"}) {
            teclear(caja, QStringLiteral("1105010001"));
            enter(caja);
        }
        control<QCheckBox>("chkAplicaRetIVA")->click();
        teclear("TxtCuentaRetIVA", QStringLiteral("1105"));
        // Keys are sent directly because teclear would empty the box first; the point is that "x-"
        // adds nothing to the 1105 already there.
        QTest::keyClicks(control<QLineEdit>("TxtCuentaRetIVA"), QStringLiteral("x-")); // digits only
        QCOMPARE(control<QLineEdit>("TxtCuentaRetIVA")->text(), QStringLiteral("1105"));
        // A prefix: the list of the accounts under it; a master is refused.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList& valores) {
            return valores.value(0).toString() == QLatin1String("1105%")
                       ? QStringList{QStringLiteral("110501"), QStringLiteral("CAJA GENERAL"), QStringLiteral("1"), QStringLiteral("0")}
                       : QStringList();
        };
        enter("TxtCuentaRetIVA");
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgSoloDetalle);
        QVERIFY(control<QLineEdit>("TxtCuentaRetIVA")->text().isEmpty());
        // The pick is removed so that the complete code typed next has to be resolved without it.
        Protocolo::principal().catalogo = {};
        teclear("TxtCuentaRetIVA", QStringLiteral("1105010001"));
        enter("TxtCuentaRetIVA");
        QCOMPARE(control<QLineEdit>("TxtNombreCuentaRetIVA")->text(), QStringLiteral("Caja principal"));
        // The number at the end of the button's name is the value stored: 2 for purchases here and
        // 6 for sales below, both read back after the save.
        control<QRadioButton>("optLibrodeCompras_2")->click();
        control<QRadioButton>("optLibrodeVentas_6")->click();
        // 99.99 %: refused, the "C.Costo" tab in front.
        control<QTabWidget>("SSTab1")->setCurrentIndex(0);
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgTotalCentros);
        QCOMPARE(control<QTabWidget>("SSTab1")->currentIndex(), 2);
        // Row 2, the one for VEN, is made active before "BtnModificar"; raising it from 39.99 to
        // 40 gives 60 + 40 = 100.00.
        cc->setCeldaActiva(1, 2);
        control<QPushButton>("BtnModificar")->click();
        celda(cc, 3, 2, QStringLiteral("40"));
        QCOMPARE(control<QLabel>("lblCantidad")->text(), QStringLiteral("100.00"));
        pulsar("Guardar");
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        // Read back from the database and not from the boxes, so the checks cover what was really
        // stored.
        const std::optional<DatosCuenta> d = Cuentas(c).leer(QStringLiteral("1105010002"));
        QVERIFY(d && d->CentroDeCosto == 1 && d->ManejaReteFuente == 1 && d->AjusteInflacion == 1 && d->Depreciable == 1);
        QCOMPARE(d->CuentaCorrMonetAjustDep, QStringLiteral("1105010001"));
        QCOMPARE(d->CuentaRetIVA, QStringLiteral("1105010001"));
        QCOMPARE(d->CuentaLibroCompras, 2);
        QCOMPARE(d->CuentaLibroVentas, 6);
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(Porcentaje) FROM CUENTACENTROCOSTO WHERE CodigoCuenta = '1105010002'")), 100);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONCEPTORET WHERE CodigoCuenta = '1105010002'")), 2);

        // A bank account with its third party and a 20-digit number.
        clic(QStringLiteral("110501"));
        nueva("TxtCodigo5", QStringLiteral("3"), QStringLiteral("Banco uno"));
        control<QCheckBox>("chkCuentaBanco")->click();
        teclear("TxtCodigoTercero", QStringLiteral("j-0000")); // a prefix: the only match comes back
        enter("TxtCodigoTercero");
        QCOMPARE(control<QLineEdit>("txtNombreTercero")->text(), QStringLiteral("BANCO UNO"));
        control<QCheckBox>("chkTransferenciaElectronica")->click();
        // This number has 19 digits and is refused; the one typed after the refusal has 20.
        teclear("TxtNumeroCuenta", QStringLiteral("0102012345000001234"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), cuenta::MsgNumeroCuenta);
        teclear("TxtNumeroCuenta", QStringLiteral("01020123450000012345"));
        pulsar("Guardar");
        QCOMPARE(c.valor(QStringLiteral("SELECT TerceroBanco FROM CUENTACONTABLE WHERE Codigo = '1105010003'")).toString(),
                 QStringLiteral("J-00000001"));

        // Modify: the name as typed in the node.
        clic(QStringLiteral("1105010002"));
        QVERIFY(!boton("Nuevo")); // a detail account
        pulsar("Modificar");
        // The code cannot be changed when modifying; only a new account takes a typed segment.
        QVERIFY(!control<QLineEdit>("TxtCodigo5")->isEnabled());
        teclear("txtNombre", QStringLiteral("Caja en divisas (USD)"));
        pulsar("Guardar");
        QCOMPARE(v->nodo(QStringLiteral("C1105010002"))->text(0), QStringLiteral("1105010002 - Caja en divisas (USD)"));
        QVERIFY(!boton("Nuevo") && boton("Modificar") && boton("Eliminar"));
        // Still two centres after the change: saving the account again neither loses nor doubles
        // its list.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO WHERE CodigoCuenta = '1105010002'")), 2);

        // Every tab of the detail account.
        const char* pestanas[] = {"frmCuentaContable", "frmCuentaContable_asociadas", "frmCuentaContable_ccosto",
                                  "frmCuentaContable_libro_compra", "frmCuentaContable_libro_venta", "frmCuentaContable_conceptos"};
        for (int i = 0; i < 6; ++i) {
            control<QTabWidget>("SSTab1")->setCurrentIndex(i);
            captura(pestanas[i]);
        }
        control<QTabWidget>("SSTab1")->setCurrentIndex(0);

        // Search: the exact code; with a blank nothing changes.
        Mensajes::responderTextoCon({QStringLiteral("11")});
        pulsar("Buscar");
        QCOMPARE(v->arbol()->currentItem(), v->nodo(QStringLiteral("C11")));
        QCOMPARE(control<QLineEdit>("txtNombre")->text(), QStringLiteral("Disponible"));
        // The leading blank is the point: the search does not trim it, finds nothing and leaves 11
        // selected.
        Mensajes::responderTextoCon({QStringLiteral(" 1105")});
        pulsar("Buscar");
        QCOMPARE(v->arbol()->currentItem(), v->nodo(QStringLiteral("C11")));

        // Print: the whole chart, previewed.
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE WHERE Reporte = 'CRPCUENTAS.RPT'")), 1);
        // Both a check and a clean-up: exactly one preview was open, and it is closed here.
        QCOMPARE(cerrarVistas(), 1);

        // Delete a leaf: its node and lists go.
        clic(QStringLiteral("1105010002"));
        // The answer to the confirmation has to be queued before "Eliminar" is pressed.
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        QVERIFY(!v->nodo(QStringLiteral("C1105010002")));
        QCOMPARE(v->arbol()->currentItem(), v->nodo(QStringLiteral("C110501")));
        // The whole table is counted, since the deleted account was the only one with a split.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO")), 0);
        // A parent: "Eliminar" is off after a click, on after a search, and refused.
        clic(QStringLiteral("110501"));
        QVERIFY(!boton("Eliminar"));
        // A search reaches the same account as the click but leaves "Eliminar" on, which is how
        // the toolbar can get to the refusal.
        Mensajes::responderTextoCon({QStringLiteral("110501")});
        pulsar("Buscar");
        QVERIFY(boton("Eliminar"));
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QVERIFY(v->nodo(QStringLiteral("C110501")));
    }

    void un_fallo_al_guardar_no_toca_el_arbol()
    {
        Conexion& c = Conexion::principal();
        // 2105 names 21 as its parent, and no row has that code; the others form an unbroken chain
        // from 1 to 110501.
        const struct {
            const char* codigo;
            const char* padre;
            int nivel;
        } filas[] = {{"1", "0", 1}, {"11", "1", 2}, {"1105", "11", 3}, {"110501", "1105", 4}, {"2105", "21", 3}};
        for (const auto& f : filas)
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, 1)"),
                       {QLatin1String(f.codigo), QStringLiteral("CUENTA ") + QLatin1String(f.codigo), QLatin1String(f.padre), f.nivel});
        // Opened after the rows are inserted, since the tree is filled from them while loading.
        auto v = abrir();
        // A row whose parent is missing hangs from the root.
        QCOMPARE(v->nodo(QStringLiteral("C2105"))->parent(), v->nodo(NodoElegido::ClaveRaiz));
        QCOMPARE(v->nodo(QStringLiteral("C110501"))->parent(), v->nodo(QStringLiteral("C1105")));
        clic(QStringLiteral("110501"));
        nueva("TxtCodigo5", QStringLiteral("9"), QStringLiteral("Caja"));
        control<QCheckBox>("chkManejaReteFuente")->click();
        control<QPushButton>("btnAgregarC")->click();
        celda(control<Spread>("SpreadConcepto"), 1, 1, QStringLiteral("002"));
        // Another workstation deletes the concept before the save: the last
        // list insert fails.
        c.ejecutar(QStringLiteral("DELETE FROM CONCEPTORET WHERE Codigo = '002'"));
        // Taken before the save, to show afterwards that no node was added under the parent.
        const int hijos = v->nodo(QStringLiteral("C110501"))->childCount();
        Mensajes::limpiarRegistro();
        pulsar("Guardar");
        QCOMPARE(Mensajes::registrados().size(), 1); // the failure is told
        QVERIFY(Mensajes::ultimoTexto() != cuenta::MsgDuplicada);
        // The edit stays open after the failure, so the user can correct it or cancel.
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QVERIFY(!v->nodo(QStringLiteral("C1105010009")));
        QCOMPARE(v->nodo(QStringLiteral("C110501"))->childCount(), hijos);
        // The account row must be missing too, although it was the list that failed: the save is
        // all or nothing.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = '1105010009'")), 0);
        // The tree stays locked while the edit is open, also after a return.
        v->activar();
        QVERIFY(!v->arbol()->parentWidget()->isEnabled());
        pulsar("Cancelar");
        QVERIFY(v->arbol()->parentWidget()->isEnabled());
        QCOMPARE(v->arbol()->currentItem(), v->nodo(QStringLiteral("C110501")));
        QCOMPARE(control<QLineEdit>("txtNombre")->text(), QStringLiteral("CUENTA 110501"));
    }

    void centro_usado_no_se_elimina()
    {
        Conexion& c = Conexion::principal();
        // Makes account 1 use centre ADM for its full 100 percent, which is what must block the
        // deletion.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, CentroDeCosto) VALUES "
                                  "('1', 'ACTIVO', '0', 1, 0, 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES ('1', 'ADM', 100)"));
        sesion().NodoActual = QStringLiteral("mnu_centrocosto");
        // Opened by hand because abrir builds only the accounts window; v_ stays null in this
        // slot, so the helpers that use it cannot be called.
        frmCentroCosto centros;
        centros.cargar();
        centros.show();
        Protocolo::RefrescarGenerico(centros);
        // The callback holds a reference to a local window, so it must be replaced before the slot
        // ends.
        Protocolo::principal().ventanaActiva = [&centros] { return &centros; };
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        // Put back before the checks, because a failing QCOMPARE leaves the slot at once and would
        // skip this line.
        Protocolo::principal().ventanaActiva = [this] { return v_; };
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO WHERE Codigo = 'ADM'")), 1);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so its generated .moc has to be included
// after it, as done below.
LIBRANTA_DB_TEST(PruebaPlanDeCuentas)
#include "plancuentas_test.moc"
