/*
 * Opens the journal window from the main frame over a test database, drives it with toolbar
 * actions, dispatcher keys and Qt key events, and then reads back the fields, the recorded
 * messages and the tables. Each slot starts from what init() builds and ends with cleanup() taking
 * it down again. A modal dialog would block the run, so hooks answer for the lookup list, the day
 * choice and the fixed-asset dialog; a hook has to be set before the key that opens its dialog.
 * The branch and currency dialogs are also created directly, without the journal window.
 */
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "grid/catalogo.h"
#include "grid/spread.h"
#include "journal/activofijo.h"
#include "journal/frmactivofijo.h"
#include "journal/frmajustedifcambio.h"
#include "journal/frmcargarsucursal.h"
#include "journal/frmregistro.h"
#include "journal/tests/datos_prueba.h"
#include "testkit/ventanas.h"
#include "shell/abrirforma.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

using namespace lib;
using prueba::contar;

// The window opened from its menu node and driven by its toolbar and
// keys, with the real lookup list; and the three dialogs. With
// LIBRANTA_CAPTURAS set to a folder, the window, the lookups and the
// dialogs are saved there as pictures.
class PruebaVentanaRegistro : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // Rebuilt for each slot by init(), so no child window passes from one slot to the next.
    std::unique_ptr<frmPrincipal> principal;
    // Holds the days still to be answered and counts how often the day choice was asked for.
    prueba::Dialogos dialogos;

    void captura(QWidget* w, const QString& nombre) { prueba::captura(w, nombre); }
    // Gives null when the menu opens nothing, which is how the refusal tests see that the window
    // closed itself while loading.
    frmRegistro* abrir()
    {
        Ventana* v = AbrirFormaMenu(QStringLiteral("mnu_registro"));
        return qobject_cast<frmRegistro*>(v);
    }
    // Looks a control up by object name and type, and gives null when either does not match. The
    // name is the one the window gave the control.
    template <class T>
    T* control(QWidget* v, const char* nombre)
    {
        return v->findChild<T*>(QLatin1String(nombre));
    }
    // The lookup list answers by choosing the row whose first column is
    // `codigo` (a picture of it first).
    void elegirEnLista(const QString& codigo, const QString& captura_ = QString())
    {
        // The hook runs later, when the list opens, so it copies both texts instead of referring
        // to arguments that are gone by then. It stays in force for later lookups until another
        // replaces it.
        frmCatalogo::setGanchoPrueba([this, codigo, captura_](frmCatalogo& l) {
            if (!captura_.isEmpty())
                captura(&l, captura_);
            for (int f = 0; f < l.rsCatalogo->cantidad(); ++f)
                if (l.rsCatalogo->valor(f, 0).toString().trimmed() == codigo) {
                    // Record rows count from 0 and grid rows from 1, so record 0 is grid row 1.
                    // The cell has to be active before elegir(), which takes no row of its own.
                    l.dgd->setCeldaActiva(1, f + 1);
                    l.elegir();
                    return;
                }
            // Without a match the list is closed with no choice, so the modal dialog does not wait
            // for a user; the comparison after the lookup then shows the failure.
            l.cancelar();
        });
    }
    // The field gets the focus first, as it would from a user, so focus changes are handled before
    // Return arrives.
    void enter(QWidget* w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }

private slots:
    // The database and session come first, then the hook, and the frame last, so the journal
    // window finds them in place when a slot opens it.
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        prueba::sesionDe(prueba::contexto());
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        sesion().NombreDelSistema = QStringLiteral("Libranta");
        dialogos = {};
        // Replaces the day choice in the window's set of interactions. The lambda holds this
        // object's pointer, which is why cleanup() takes it out again.
        frmRegistro::setAjustePrueba([this](InteraccionRegistro& io) {
            io.seleccionarDia = [this](int, int) {
                ++dialogos.vecesDia;
                // Each call uses up one queued day; once the queue is empty the answer is a null
                // text, the same as choosing nothing.
                return dialogos.dias.isEmpty() ? QString() : dialogos.dias.takeFirst();
            };
        });
        principal = std::make_unique<frmPrincipal>();
        principal->cargar(false);
        principal->show();
    }
    void cleanup()
    {
        // The hooks go first because some of them refer to local variables of the slot that has
        // just ended. Then the child windows are closed, the frame is destroyed, and the database
        // is closed last, after its users are gone.
        frmCatalogo::setGanchoPrueba({});
        frmActivoFijo::setGanchoPrueba({});
        frmRegistro::setAjustePrueba({});
        if (principal)
            principal->cerrarHijas();
        principal.reset();
        // Two slots switch the default to a decimal-comma locale. Left in place it would change
        // texts such as "0.00" that other slots compare.
        QLocale::setDefault(QLocale::c());
        prueba::cerrarBaseDelDiario(c);
    }

    // From the menu on a fresh database: the window, its toolbar, an empty
    // voucher; no edit state written by the dispatcher for it.
    void abre_desde_el_menu()
    {
        frmRegistro* v = abrir();
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("Movimientos Contables"));
        QCOMPARE(v->tlbregistro()->cantidadBotones(), 10);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        QCOMPARE(control<QLineEdit>(v, "txtDebito")->text(), QStringLiteral("0.00"));
        // The single row is the empty one the grid keeps after the last line; a voucher with one
        // line therefore shows two.
        QCOMPARE(v->grilla()->maxFilas(), 1);
        QVERIFY(Mensajes::registrados().isEmpty());
        // The button is off, yet the dispatcher is asked for its action by name. The window's edit
        // state must stay untouched.
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        QCOMPARE(v->accionRegistro(), int(AccNinguna));
        captura(v, QStringLiteral("frmRegistro-vacio"));
    }

    // The opening refused in an inactive branch, and with a pending voucher
    // of another month: the message, then the window closes.
    void rechazos()
    {
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Status = 0 WHERE Codigo = 'S-1'"));
        // The session works in branch S-1 with J-1 as its head company, and S-1 was made inactive
        // just before.
        prueba::sesionDe(prueba::contexto(QStringLiteral("S-1"), QStringLiteral("J-1")));
        QVERIFY(!abrir());
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No puede registrar información...!\nLa sucursal esta inactiva...!"));
        // The record is cleared so that the next comparison cannot be met by the first refusal's
        // message.
        Mensajes::limpiarRegistro();
        // The session moves to month 4 while the pending line belongs to March, which is the
        // 03-2026 of the message.
        prueba::sesionDe(prueba::contexto(QStringLiteral("J-1"), QStringLiteral("J-1"), 4));
        prueba::linea(c, 1, QStringLiteral("1101001"), 100, 0);
        QVERIFY(!abrir());
        QCOMPARE(Mensajes::ultimoTexto(),
                 QStringLiteral("Tiene un comprobante pendiente del periodo 03-2026! Cambie el periodo para procesar el comprobante!"));
        // The refusal leaves the pending line where it was.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
        // Closed windows are deleted through deferred events, which run only when an event loop
        // handles them. No loop runs here, so they are delivered by hand before the area is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(principal->area()->subWindowList().isEmpty());
    }

    // A line keyed through the lookups with the keyboard: Alt+N, the voucher
    // type, the day, the account from the list, the third party, the
    // document, an amount; Enter in the credit validates it; Esc only
    // while browsing.
    void linea_con_el_teclado()
    {
        // Set before the window opens, since its first texts are already compared with comma
        // decimals.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
        c.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES "
                                  "('TIPO', '1', 'TRANSFERENCIA'), ('DESTINO', '1', 'PROVEEDOR')"));
        // The amounts are in hundredths, debit before credit: 150000 is 1.500,00 on the debit
        // side. With no credit against it, the label asks for that same amount in the credit.
        prueba::linea(c, 1, QStringLiteral("1102001"), 150000, 0,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")},
                       {QStringLiteral("TipoDocumento"), QStringLiteral("FC")},
                       {QStringLiteral("Documento"), QStringLiteral("A-1")}});
        frmRegistro* v = abrir();
        QVERIFY(v);
        QCOMPARE(v->grilla()->maxFilas(), 2); // one empty row after the line
        QCOMPARE(control<QLabel>(v, "Label12")->text(), QStringLiteral("Falta: 1.500,00 en Crédito"));
        QVERIFY(control<QWidget>(v, "Picture3")->isVisibleTo(v));
        QCOMPARE(control<QLabel>(v, "lblProcesa")->text(), QStringLiteral("Marzo/2026"));
        captura(v, QStringLiteral("frmRegistro"));

        // The dispatcher is called directly, and its result tells whether the key was taken as a
        // shortcut.
        QVERIFY(Protocolo::principal().Tecla_Abajo(*v, Qt::Key_N, Qt::AltModifier));
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNuevo));
        // The edit state is read from both the model and the window, which must agree.
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QVERIFY(!Protocolo::principal().Tecla_Abajo(*v, Qt::Key_Escape, Qt::ShiftModifier)); // "Salir" is off
        auto* cuenta = control<QLineEdit>(v, "txtCuenta");
        QCOMPARE(cuenta->window()->focusWidget(), cuenta);
        // The account takes digits only: the x and the asterisk are dropped and "110" remains.
        QTest::keyClicks(cuenta, QStringLiteral("1x1*0"));
        QCOMPARE(cuenta->text(), QStringLiteral("110"));
        // "110" is only the start of an account, so Enter brings up the list, where the hook picks
        // the full code.
        elegirEnLista(QStringLiteral("1102001"), QStringLiteral("catalogo-cuentas"));
        enter(cuenta);
        QCOMPARE(control<QLineEdit>(v, "txtNombreCuenta")->text(), QStringLiteral("CLIENTES"));
        auto* tercero = control<QLineEdit>(v, "txtTercero");
        QCOMPARE(tercero->text(), QStringLiteral("J-30000001-0")); // the last line's
        tercero->clear();
        // The asterisk is refused in this field but letters and the hyphen are kept, which leaves
        // "J-3" as the start to search with.
        QTest::keyClicks(tercero, QStringLiteral("*J-3"));
        QCOMPARE(tercero->text(), QStringLiteral("J-3"));
        elegirEnLista(QStringLiteral("J-30000002-0"), QStringLiteral("catalogo-terceros"));
        enter(tercero);
        QCOMPARE(control<QLineEdit>(v, "txtNombreTercero")->text(), QStringLiteral("COMERCIAL DOS"));
        auto* tipoDoc = control<QLineEdit>(v, "txtTipoDocumento");
        tipoDoc->clear();
        QTest::keyClicks(tipoDoc, QStringLiteral("F"));
        elegirEnLista(QStringLiteral("FC"), QStringLiteral("catalogo-documentos"));
        enter(tipoDoc);
        QCOMPARE(control<QLineEdit>(v, "txtNombreDocumento")->text(), QStringLiteral("FACTURA"));
        auto* numero = control<QLineEdit>(v, "txtNumeroDocumento");
        numero->clear();
        QTest::keyClicks(numero, QStringLiteral("B-7"));
        // Replaces the hook that looks for FC. If Enter in the number opens a list, it is closed
        // without a choice.
        frmCatalogo::setGanchoPrueba([this](frmCatalogo& l) { l.cancelar(); });
        enter(numero);
        // The decimal key of the numeric fields is the locale's.
        auto* credito = control<QLineEdit>(v, "txtCredito");
        credito->setFocus();
        credito->selectAll();
        // The first point turns into the locale's comma, the second is refused because one is
        // already there, and the minus and the letter are dropped: "25", then ",5", then "0" give
        // "25,50".
        QTest::keyClicks(credito, QStringLiteral("25.5.0-a"));
        QCOMPARE(credito->text(), QStringLiteral("25,50"));
        // A line has one side only, so an amount typed in the credit sets the debit to zero.
        QCOMPARE(control<QLineEdit>(v, "txtDebito")->text(), QStringLiteral("0,00"));
        auto* descripcion = control<QLineEdit>(v, "txtDescripcion");
        descripcion->clear();
        // The point stays a point here, because conversion belongs to the numeric fields.
        QTest::keyClicks(descripcion, QStringLiteral("PAGO 1.5"));
        QCOMPARE(descripcion->text(), QStringLiteral("PAGO 1.5"));
        // Enter in the credit: the line validation speaks first.
        control<QLineEdit>(v, "txtDia")->clear();
        // Cleared so that the text read after Enter comes from this validation. The day was
        // emptied, so the save has to stop there.
        Mensajes::limpiarRegistro();
        enter(credito);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Seleccione un dia entre 1 y 31!"));
        captura(v, QStringLiteral("frmRegistro-editando"));
        QVERIFY(Protocolo::principal().Tecla_Abajo(*v, Qt::Key_C, Qt::AltModifier));
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNinguna));
        QCOMPARE(v->window()->focusWidget(), static_cast<QWidget*>(v->grilla())); // the keys stay live
        // The cancelled line used this same account, so this alone does not show that nothing was
        // saved; the row count that follows does.
        QCOMPARE(control<QLineEdit>(v, "txtCuenta")->text(), QStringLiteral("1102001"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
        // With the edit cancelled "Salir" is on again, and the same Shift+Esc that was refused
        // above is now taken.
        QVERIFY(Protocolo::principal().Tecla_Abajo(*v, Qt::Key_Escape, Qt::ShiftModifier));
    }

    // Saving and deleting through the window's own keys: Enter in the
    // credit saves an intercompany line of a branch, the counterpart
    // editor registered by name opens on the head company and the group;
    // Alt+E asks, then removes the line and its mirror row.
    void guardar_y_eliminar()
    {
        // Takes the place of the counterpart editor: it notes which company and line it was opened
        // for and closes at once.
        struct Sustituto : Ventana {
            // A local class cannot have static data members, so the list lives as a static inside
            // a function and is reached by reference.
            static QStringList& vistos()
            {
                static QStringList v;
                return v;
            }
            // The caller passes its data as dynamic properties, which must be set before this
            // runs; a missing one would leave its part of the text empty.
            void Cargar() override
            {
                vistos() << property("EmpresaDestino").toString() + QLatin1Char('/')
                                + property("LineaRegistro").toString();
                // Unloads during loading, so the modal window does not hold up the save that
                // opened it.
                descargar();
            }
        };
        // The list outlives the slot, so entries from an earlier run in the same process are
        // dropped.
        Sustituto::vistos().clear();
        // The save finds the editor by this name, so it has to be registered before Enter in the
        // credit.
        RegistroVentanas::instancia().registrar(QStringLiteral("frmConsolidacion"), TipoVentana::Modal,
                                                [] { return new Sustituto; });
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Consolidacion, Status) VALUES "
                                  "('020', 'CONSOLIDACION', 1, 1)"));
        prueba::sesionDe(prueba::contexto(QStringLiteral("S-1"), QStringLiteral("J-1")));
        // The voucher starts with a debit of 25000 hundredths in the branch. The next line
        // therefore needs a credit of 250.00 to balance it, and the window proposes that amount.
        prueba::linea(c, 1, QStringLiteral("1101001"), 25000, 0, {{QStringLiteral("Empresa"), QStringLiteral("S-1")}});
        frmRegistro* v = abrir();
        QVERIFY(v);
        QVERIFY(Protocolo::principal().Tecla_Abajo(*v, Qt::Key_N, Qt::AltModifier));
        auto* cuenta = control<QLineEdit>(v, "txtCuenta");
        QTest::keyClicks(cuenta, QStringLiteral("1105002"));
        // The full account code is typed, and Enter resolves it to its name with no list hook set.
        enter(cuenta);
        QCOMPARE(control<QLineEdit>(v, "txtNombreCuenta")->text(), QStringLiteral("CXC 1105002"));
        auto* credito = control<QLineEdit>(v, "txtCredito");
        QCOMPARE(credito->text(), QStringLiteral("250.00")); // what balances the voucher
        enter(credito);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Linea = 2 AND ValorCredito = 25000")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Empresa = 'J-1' AND "
                                          "ValorDebito = 25000 AND LineaPertenece = 2")),
                 1);
        QCOMPARE(Sustituto::vistos(), QStringList{"J-1/2"});
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNinguna));
        // Two lines and the empty row after them.
        QCOMPARE(v->grilla()->maxFilas(), 3);
        QVERIFY(control<QLabel>(v, "Label12")->text().isEmpty());

        // The column comes first and the row second. Moving to row 2 loads that line into the
        // fields, and the deletion then works on it.
        v->grilla()->setCeldaActiva(1, 2);
        QCOMPARE(control<QLineEdit>(v, "txtLinea")->text(), QStringLiteral("2"));
        Mensajes::limpiarRegistro();
        // The answer is queued beforehand because the question is asked inside the key call that
        // follows.
        Mensajes::responderCon({BtnSi});
        QVERIFY(Protocolo::principal().Tecla_Abajo(*v, Qt::Key_E, Qt::AltModifier));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea Eliminar la linea ? "));
        // The first line stays, while the deleted one takes its mirror row with it, so no
        // counterpart is left without its line.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
        QCOMPARE(v->grilla()->maxFilas(), 2);
        QCOMPARE(v->accionRegistro(), int(AccNinguna));
        // The registry is shared by the whole process, so the slot takes out the entry it added.
        RegistroVentanas::instancia().quitar(QStringLiteral("frmConsolidacion"));
    }

    // A failing operation is told once and not started again.
    void error_del_despacho()
    {
        frmRegistro* v = abrir();
        QVERIFY(v);
        // Dropped only after the window is open, so the failure happens in the new-line action and
        // not while loading.
        c.ejecutar(QStringLiteral("DROP TABLE REGISTRO"));
        Mensajes::limpiarRegistro();
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Nuevo"));
        // Exactly one message: a second would mean that the failure was reported twice or the
        // action was tried again.
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados()[0].icono, Icono::Exclamacion);
        QCOMPARE(Mensajes::registrados()[0].titulo, QStringLiteral("Información"));
        QVERIFY(!Mensajes::registrados()[0].texto.isEmpty());
        // The same through its key: told, not swallowed.
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Cancelar"));
        // Cleared after the cancel, so that only the message of the key press is counted.
        Mensajes::limpiarRegistro();
        // The key counts as taken even though its action fails; the error ends in a message and
        // does not travel up to the caller.
        QVERIFY(Protocolo::principal().Tecla_Abajo(*v, Qt::Key_N, Qt::AltModifier));
        QCOMPARE(Mensajes::registrados().size(), 1);
    }

    // The fixed-asset dialog on a fixed-asset voucher type and account.
    void dialogo_de_activo_fijo()
    {
        frmRegistro* v = abrir();
        QVERIFY(v);
        // Called on the window directly, without the dispatcher, because only the state it leaves
        // is needed here.
        v->Nuevo();
        auto* tipo = control<QLineEdit>(v, "txtCodigoComprobante");
        QTest::keyClicks(tipo, QStringLiteral("011"));
        enter(tipo);
        QCOMPARE(control<QLineEdit>(v, "txtNombreComprobante")->text(), QStringLiteral("ACTIVOS"));
        // One day is queued for the single Enter in the day field; the chosen "4" is shown with
        // two digits as "04".
        dialogos.dias = {QStringLiteral("4")};
        enter(control<QLineEdit>(v, "txtDia"));
        QCOMPARE(control<QLineEdit>(v, "txtDia")->text(), QStringLiteral("04"));
        // Counts the showings of the dialog. The hooks hold it by reference, so they must not
        // outlive this slot.
        int veces = 0;
        frmActivoFijo::setGanchoPrueba([&](frmActivoFijo& d) {
            ++veces;
            QCOMPARE(d.TxtTipoActivo->text(), QStringLiteral("EQUIPOS DE COMPUTACION"));
            QTest::keyClicks(d.TxtCodigoSerial, QStringLiteral("PC-77"));
            // Return in the serial is what lets the other fields be filled in. For this serial a
            // purchase is already marked and a retirement cannot be chosen.
            QTest::keyClick(d.TxtCodigoSerial, Qt::Key_Return);
            QVERIFY(d.TxtMarca->isEnabled());
            QVERIFY(d.OptCompra->isChecked());
            QVERIFY(!d.OptRetiro->isEnabled());
            d.cmbCategoria->setCurrentIndex(0);
            QTest::keyClicks(d.TxtMarca, QStringLiteral("DELL"));
            // The months field takes digits only, so the x is dropped and "36" remains.
            QTest::keyClicks(d.TxtMesDep, QStringLiteral("3x6"));
            QCOMPARE(d.TxtMesDep->text(), QStringLiteral("36"));
            captura(&d, QStringLiteral("frmActivoFijo"));
            // The same option names as the toolbar's drive the dialog. Saving hands its fields
            // over to the model, where they are read after the dialog has closed.
            d.opcion(QStringLiteral("Guardar"));
        });
        auto* cuenta = control<QLineEdit>(v, "txtCuenta");
        QTest::keyClicks(cuenta, QStringLiteral("1201"));
        // With the fixed-asset voucher type in place, entering this account is enough to bring up
        // the dialog.
        enter(cuenta);
        QCOMPARE(veces, 1);
        // Taken by reference from the voucher model, which keeps the asset between showings.
        ModeloActivoFijo& a = v->modelo()->activoFijo();
        QCOMPARE(a.TxtCodigoSerial, QStringLiteral("PC-77"));
        QCOMPARE(a.TxtMarca, QStringLiteral("DELL"));
        // The model is missing: the check says so and shows the dialog again.
        frmActivoFijo::setGanchoPrueba([&](frmActivoFijo& d) {
            ++veces;
            QCOMPARE(d.TxtCodigoSerial->text(), QStringLiteral("PC-77"));
            QCOMPARE(d.TxtMarca->text(), QStringLiteral("DELL"));
            QCOMPARE(d.cmbCategoria->textoLigado().toString(), QStringLiteral("01")); // kept between showings
            d.opcion(QStringLiteral("Salir"));
        });
        // An amount is given so that the save gets as far as the asset check.
        control<QLineEdit>(v, "txtDebito")->setText(QStringLiteral("10"));
        Mensajes::limpiarRegistro();
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Guardar"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Falta información del activo!"));
        // One showing came from the account and one from the check. Leaving with "Salir" does not
        // bring up a third.
        QCOMPARE(veces, 2);
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Cancelar"));
        // Cancelling also drops the asset, so its data cannot end up in the next line.
        QVERIFY(!v->modelo()->activoFijoCargado());
    }

    // The branch choice: the first branch or the proposed one; closed
    // without "Aceptar" it gives no branch.
    void dialogo_de_sucursal()
    {
        {
            frmCargarSucursal d;
            d.MatrizSucursal = QStringLiteral("J-1");
            // The code matches no branch in the list, so the first one, index 0, stays selected.
            d.SucursalPropuesta = QStringLiteral("1105002"); // an account code, as the save passes it
            d.cargar();
            QCOMPARE(d.cmbSucursal->count(), 2); // the head company itself is no branch
            QCOMPARE(d.cmbSucursal->currentIndex(), 0);
            const int otra = 1;
            d.cmbSucursal->setCurrentIndex(otra);
            // The code is read from the item's data rather than its visible text, because the
            // dialog returns the code.
            const QString esperada = d.cmbSucursal->itemData(otra).toString();
            captura(&d, QStringLiteral("frmCargarSucursal"));
            d.AceptarSucursal();
            QCOMPARE(d.SucursalElegida, esperada);
        }
        {
            frmCargarSucursal d;
            d.MatrizSucursal = QStringLiteral("J-1");
            d.SucursalPropuesta = QStringLiteral("S-2");
            d.cargar();
            // This proposal is a branch in the list, so it is selected instead of the first.
            QCOMPARE(d.cmbSucursal->textoLigado().toString(), QStringLiteral("S-2"));
        }
        // elegir() waits in its own event loop. The timer is set first and fires once that loop
        // runs, which is the only point where the open dialog can be closed from here.
        QTimer::singleShot(0, [] {
            // The dialog is created inside elegir(), so it has to be looked for among the visible
            // top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<frmCargarSucursal*>(w); d && d->isVisible())
                    d->reject(); // closed by its frame
        });
        QVERIFY(!frmCargarSucursal::elegir(QStringLiteral("J-1"), QStringLiteral("S-1")));
        frmCargarSucursal sola;
        // This company has no branches to offer. Accepting then warns and leaves the choice empty,
        // which the caller can tell from a real branch.
        sola.MatrizSucursal = QStringLiteral("J-9");
        sola.cargar();
        sola.AceptarSucursal();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Campo no debe estar vacio!"));
        QVERIFY(sola.SucursalElegida.isEmpty());
    }

    // The foreign-currency dialog's keys in a decimal-comma locale.
    void dialogo_de_moneda()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
        frmAjusteDifCambio d;
        d.TxtValorUS->setText(QStringLiteral("10,00"));
        d.TxtTRM->setText(QStringLiteral("0,00"));
        d.show();
        d.TxtTRM->setFocus();
        // Clearing the field triggers the change rule, which puts a zero back in the locale's
        // form.
        d.TxtTRM->clear();
        QCOMPARE(d.TxtTRM->text(), QStringLiteral("0,00"));
        // The zero has to be selected, or the keys would be added to "0,00" instead of replacing
        // it.
        d.TxtTRM->selectAll();
        // Unlike the journal window's amount fields, this dialog does not convert the point; it is
        // dropped, and 4.3 becomes 43.
        QTest::keyClicks(d.TxtTRM, QStringLiteral("4.3"));
        QCOMPARE(d.TxtTRM->text(), QStringLiteral("43"));
        d.TxtTRM->selectAll();
        // The first comma is kept, while the second and the minus are dropped: "4,3" and then "5"
        // give "4,35".
        QTest::keyClicks(d.TxtTRM, QStringLiteral("4,3,5-"));
        QCOMPARE(d.TxtTRM->text(), QStringLiteral("4,35"));
        // Return in the rate must leave the amount as it was.
        QTest::keyClick(d.TxtTRM, Qt::Key_Return);
        QCOMPARE(d.TxtValorUS->text(), QStringLiteral("10,00"));
        captura(&d, QStringLiteral("frmAjusteDifCambio"));
    }
};

// The .moc include after this line brings in the generated code for the test class, as it is
// declared in this source file.
LIBRANTA_DB_TEST(PruebaVentanaRegistro)
#include "ventana_test.moc"
