/*
 * Works the real consolidation window with key presses and reads the result from its controls, its
 * model and the database. Each test gets a newly opened database, a session for the user, one
 * mirror line and a main window; the window under test is then made by crear() and filled by
 * cargar(). Questions, lookup lists and the asset dialog would wait for a person, so hooks answer
 * them. The hooks are set through static functions and outlast a test, which is why cleanup()
 * clears them.
 */
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>

#include "consolidation/consolidacion.h"
#include "consolidation/frmconsolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "testkit/ventanas.h"
#include "grid/catalogo.h"
#include "journal/diario.h"
#include "journal/frmactivofijo.h"
#include "journal/frmregistro.h"
#include "shell/abrirforma.h"
#include "shell/etiquetas.h"
#include "grid/spread.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

using namespace lib;
using prueba::contar;

// The window as the journal opens it: by name, with its two properties,
// modal over the journal; its toolbar by the user's rights on the journal
// entry's node; its keys and fields. With LIBRANTA_CAPTURAS set to a
// folder, the window is saved there as pictures.
class PruebaVentanaConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    std::unique_ptr<frmPrincipal> principal;
    prueba::DialogosConsolidacion dialogos;

    void captura(QWidget* w, const QString& nombre) { prueba::captura(w, nombre); }
    // Makes the window through the registry, as a caller that knows just its name would. Gives
    // null if the name yields no window or one of another class. Both properties are set here so
    // that cargar(), called by the test, finds them.
    frmConsolidacion* crear()
    {
        Ventana* v = RegistroVentanas::instancia().crear(diario::VentanaConsolidacion);
        auto* f = qobject_cast<frmConsolidacion*>(v);
        if (!f)
            return nullptr;
        f->setProperty("EmpresaDestino", QStringLiteral("S-1"));
        f->setProperty("LineaRegistro", 7);
        return f;
    }
    // Finds a control by object name and class at any depth. A wrong name or class gives null, and
    // the tests use the pointer straight away, so a renamed control shows up as a crash and not as
    // a failed check.
    template <class T>
    T* control(QWidget* v, const char* nombre)
    {
        return v->findChild<T*>(QLatin1String(nombre));
    }
    // Types at the cursor and clears nothing. For a field that already holds a text, the caller
    // selects it first so that the keys replace it.
    void teclear(QWidget* w, const QString& texto)
    {
        w->setFocus();
        QTest::keyClicks(w, texto);
    }
    void enter(QWidget* w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeConsolidacion(c);
        prueba::sesionDe(prueba::contexto());
        sesion().AgenteRetencionEmpresa = 1;
        sesion().NombreDelSistema = QStringLiteral("Libranta");
        // The single line that the windows of most tests open on; desdeElDiario and
        // sinComprobanteDeConsolidacion delete it again.
        prueba::espejo(c);
        dialogos = {};
        // Has to be in place before a window is made. The question is noted and answered from
        // dialogos.respuesta, so no message box stops the test.
        frmConsolidacion::setAjustePrueba([this](InteraccionConsolidacion& io) {
            io.preguntar = [this](const QString& t) {
                dialogos.preguntas << t;
                return dialogos.respuesta;
            };
        });
        principal = std::make_unique<frmPrincipal>();
        principal->cargar(false);
        principal->show();
    }
    // Runs after a failed test too. A check that fails leaves its test at once, perhaps with a
    // catalogue or asset hook still set, and those hooks hold this object.
    void cleanup()
    {
        frmConsolidacion::setAjustePrueba({});
        frmCatalogo::setGanchoPrueba({});
        frmActivoFijo::setGanchoPrueba({});
        // The main window goes while the database is still open.
        principal.reset();
        prueba::cerrarBaseDelDiario(c);
    }

    void abrePorNombreYDejaElEstadoDelDiario()
    {
        // Membership of SISTEMAS gives ANA her rights on the journal's node. Without this row the
        // toolbar has a single button, as botonesPorDerechos shows.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        sesion().AccionRegistro = AccNuevo; // the journal's, under the window
        frmConsolidacion* v = crear();
        QVERIFY(v);
        QVERIFY(v->cargar());
        QCOMPARE(v->windowTitle(), QStringLiteral("Movimientos de Consolidación"));
        QCOMPARE(v->tlbregistro()->cantidadBotones(), 6);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Modificar"))); // the mirror line
        QCOMPARE(control<QLineEdit>(v, "txtCodigo")->text(), QStringLiteral("S-1"));
        QCOMPARE(control<QLineEdit>(v, "txtCuenta")->text(), QStringLiteral("1105002"));
        QCOMPARE(v->grilla()->filasConDatos(), 1);
        // Loading must leave the session's state alone: the window keeps its own AccionRegistro in
        // its model, and the journal underneath goes on using the session's.
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
        v->show();
        v->activar();
        QVERIFY(!principal->barra() || principal->barra()->isVisibleTo(principal.get()));
        captura(v, QStringLiteral("consolidacion-apertura"));

        // Alt+N, then a line keyed in the fields; "," in the debit is the
        // separator, in Doc. 2 it stays a comma.
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNuevo));
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
        QLineEdit* cuenta = control<QLineEdit>(v, "txtCuenta");
        // The field may hold a proposed account, so it is selected and the typed one takes its
        // place. The "x" is dropped on the way in: "11x01001" ends as "1101001".
        cuenta->selectAll();
        teclear(cuenta, QStringLiteral("11x01001"));
        QCOMPARE(cuenta->text(), QStringLiteral("1101001"));
        enter(cuenta);
        QCOMPARE(control<QLineEdit>(v, "txtNombreCuenta")->text(), QStringLiteral("CAJA PRINCIPAL"));
        QLineEdit* debito = control<QLineEdit>(v, "txtDebito");
        debito->setFocus();
        debito->selectAll();
        QTest::keyClicks(debito, QStringLiteral("1000,5"));
        QCOMPARE(debito->text(), QStringLiteral("1000.5"));
        // A minus sign and a second decimal point are both refused, so the text stays as it was.
        QTest::keyClicks(debito, QStringLiteral("-."));
        QCOMPARE(debito->text(), QStringLiteral("1000.5"));
        captura(v, QStringLiteral("consolidacion-nueva-linea"));
        // Return in the credit field, the last of the line, saves it. The model goes back to
        // AccNinguna and the grid has the mirror line and the new one.
        enter(control<QLineEdit>(v, "txtCredito"));
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNinguna));
        QCOMPARE(v->grilla()->filasConDatos(), 2);
        // The new line's 1000.5 alone makes up the total, so the mirror line has no debit.
        QCOMPARE(control<QLabel>(v, "lblTotalDebito")->text(), QStringLiteral("1,000.50"));
        captura(v, QStringLiteral("consolidacion-guardada"));

        // Esc while editing does nothing; browsing, it closes the window
        // and the journal's state is as it was.
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->descargada());
        QTest::keyClick(v, Qt::Key_C, Qt::AltModifier);
        // Closing may delete the window, so it is watched by a QPointer. The check accepts either
        // a deleted window or one that still exists but is unloaded.
        QPointer<frmConsolidacion> vivo(v);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!vivo || vivo->descargada());
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
    }

    // A user's walk: a line through the lookup list split over the cost
    // centres with its ISLR and IVA rows, an asset purchase through the
    // asset dialog, a refusal, a change and a deletion.
    void recorrido()
    {
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        frmConsolidacion* v = crear();
        QVERIFY(v && v->cargar());
        v->resize(1100, 700);
        v->show();
        // Doc. 2 and Doc. 3 are text fields: a "." or "," stays itself.
        QVERIFY(etiquetaDe(control<QLineEdit>(v, "txtDocumento2")).startsWith(QLatin1Char('C')));
        QVERIFY(etiquetaDe(control<QLineEdit>(v, "txtDocumento3")).startsWith(QLatin1Char('C')));

        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        // Set before Return is pressed, because the list opens inside that key press and holds it
        // until the list closes.
        frmCatalogo::setGanchoPrueba([this](frmCatalogo& l) {
            captura(&l, QStringLiteral("consolidacion-lista-cuentas"));
            for (int f = 0; f < l.rsCatalogo->cantidad(); ++f)
                if (l.rsCatalogo->valor(f, 0).toString().trimmed() == QLatin1String("2101001")) {
                    // Recordset rows count from 0 and grid rows from 1, so a match at f = 0 is
                    // grid row 1.
                    l.dgd->setCeldaActiva(1, f + 1);
                    l.elegir();
                    return;
                }
            // Without the account the list is still closed, or the test would hang in it; the
            // check of the account's name then fails.
            l.cancelar();
        });
        QLineEdit* cuenta = control<QLineEdit>(v, "txtCuenta");
        // "2" is no complete account, so Return opens the lookup list instead of accepting it.
        teclear(cuenta, QStringLiteral("2"));
        enter(cuenta);
        QCOMPARE(control<QLineEdit>(v, "txtNombreCuenta")->text(), QStringLiteral("PROVEEDORES"));
        frmCatalogo::setGanchoPrueba({});
        QLineEdit* tercero = control<QLineEdit>(v, "txtTercero");
        teclear(tercero, QStringLiteral("J-30000001-0"));
        enter(tercero);
        QLineEdit* concepto = control<QLineEdit>(v, "txtConcepto");
        QVERIFY(concepto->isEnabled());
        teclear(concepto, QStringLiteral("001"));
        enter(concepto);
        // Nothing was typed in this field: accepting concept 001 filled it.
        QCOMPARE(control<QLineEdit>(v, "txtDocumento2")->text(), QStringLiteral("H-PJ"));
        QLineEdit* tipo = control<QLineEdit>(v, "txtTipoDocumento");
        teclear(tipo, QStringLiteral("FC"));
        enter(tipo);
        teclear(control<QLineEdit>(v, "txtNumeroDocumento"), QStringLiteral("A-1"));
        QLineEdit* descripcion = control<QLineEdit>(v, "txtDescripcion");
        descripcion->selectAll();
        teclear(descripcion, QStringLiteral("HONORARIOS DE AUDITORIA"));
        QLineEdit* debito = control<QLineEdit>(v, "txtDebito");
        debito->setFocus();
        debito->selectAll();
        QTest::keyClicks(debito, QStringLiteral("10000"));
        captura(v, QStringLiteral("consolidacion-linea-con-retenciones"));
        enter(control<QLineEdit>(v, "txtCredito"));
        // The mirror line plus five rows, all from the one line just keyed: 1 + 5 = 6.
        QCOMPARE(v->grilla()->filasConDatos(), 6);
        QCOMPARE(control<QLabel>(v, "lblTotalCredito")->text(), QStringLiteral("9,000.00"));
        QVERIFY(control<QLabel>(v, "Label12")->text().startsWith(QStringLiteral("Falta: ")));
        captura(v, QStringLiteral("consolidacion-reparto-islr-iva"));

        // An asset purchase through the dialog.
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        // Fills in and saves the asset dialog, which opens while Return is being handled in the
        // account field below. The hook must therefore be set first, and it is cleared once the
        // account has been accepted.
        frmActivoFijo::setGanchoPrueba([this](frmActivoFijo& d) {
            QTest::keyClicks(d.TxtCodigoSerial, QStringLiteral("SRV-1"));
            QTest::keyClick(d.TxtCodigoSerial, Qt::Key_Return);
            d.cmbCategoria->setCurrentIndex(0);
            QTest::keyClicks(d.TxtMarca, QStringLiteral("DELL"));
            QTest::keyClicks(d.TxtModelo, QStringLiteral("R750"));
            QTest::keyClicks(d.TxtMesDep, QStringLiteral("36"));
            captura(&d, QStringLiteral("consolidacion-activo-fijo"));
            d.opcion(QStringLiteral("Guardar"));
        });
        cuenta = control<QLineEdit>(v, "txtCuenta");
        teclear(cuenta, QStringLiteral("1201001"));
        enter(cuenta);
        frmActivoFijo::setGanchoPrueba({});
        debito = control<QLineEdit>(v, "txtDebito");
        debito->setFocus();
        debito->selectAll();
        QTest::keyClicks(debito, QStringLiteral("2500"));
        enter(control<QLineEdit>(v, "txtCredito"));
        // The asset is filed under S-1, the company of this window, and just once.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Empresa = 'S-1' AND Serial = 'SRV-1'")), 1);

        // A refusal: no account.
        Mensajes::limpiarRegistro();
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(v, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(Mensajes::ultimoTexto(), diario::MsgSeleccioneCuenta);
        QTest::keyClick(v, Qt::Key_C, Qt::AltModifier);

        // A change of the split line from one of its rows, then its deletion.
        v->grilla()->setCeldaActiva(1, 3);
        QCOMPARE(control<QLineEdit>(v, "txtLinea")->text(), QStringLiteral("3"));
        QTest::keyClick(v, Qt::Key_M, Qt::AltModifier);
        // The change starts from the whole 10,000.00 as it was keyed, not from the share held by
        // the row that was chosen.
        QCOMPARE(control<QLineEdit>(v, "txtDebito")->text(), QStringLiteral("10,000.00"));
        captura(v, QStringLiteral("consolidacion-modificar"));
        QTest::keyClick(v, Qt::Key_G, Qt::AltModifier);
        // The row is chosen again, so that the deletion acts on the split line whatever cell the
        // save left active.
        v->grilla()->setCeldaActiva(1, 3);
        QTest::keyClick(v, Qt::Key_E, Qt::AltModifier);
        // One question for the whole walk: just the deletion asks.
        QCOMPARE(dialogos.preguntas.size(), 1);
        // Deleting from one row removes the whole split: of the mirror line, its five rows and the
        // asset line, two are left.
        QCOMPARE(v->grilla()->filasConDatos(), 2);
        captura(v, QStringLiteral("consolidacion-eliminada"));
        QTest::keyClick(v, Qt::Key_Escape);
    }

    // The real path: "Movimientos Contables" from the menu, a line on S-1's
    // receivable account saved; the journal's save opens this window,
    // modal, on the mirror line; a balancing line keyed there; Esc; the
    // journal shows its line again.
    void desdeElDiario()
    {
        // Removes the mirror line made by init(), so that the one found later can come from the
        // journal's own save.
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        auto* r = qobject_cast<frmRegistro*>(AbrirFormaMenu(QStringLiteral("mnu_registro")));
        QVERIFY(r);
        // Goes back to null when the window is deleted, which may happen before the checks below.
        // The row count is therefore copied to filas while the window is still alive.
        QPointer<frmConsolidacion> visto;
        int filas = 0;
        QTimer vigia;
        // The journal's save does not return while the modal window is open, so the test cannot go
        // on to work it from below. The timer fires in the modal window's own event loop and does
        // the keying there.
        connect(&vigia, &QTimer::timeout, this, [&] {
            auto* v = qobject_cast<frmConsolidacion*>(QApplication::activeModalWidget());
            // The timer keeps firing while the journal is being filled in; those ticks find no
            // consolidation window and leave.
            if (!v || visto)
                return;
            // Stopped before the first key, so that no further tick can start the keying a second
            // time.
            vigia.stop();
            visto = v;
            v->resize(1100, 700);
            QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
            QLineEdit* cuenta = control<QLineEdit>(v, "txtCuenta");
            teclear(cuenta, QStringLiteral("1101001"));
            enter(cuenta);
            enter(control<QLineEdit>(v, "txtCredito")); // the proposed debit balances it
            filas = v->grilla()->filasConDatos();
            captura(v, QStringLiteral("consolidacion-desde-el-diario"));
            QTest::keyClick(v, Qt::Key_Escape);
        });
        // Must run before the journal's line is saved, as nothing after that save is reached until
        // the window has been closed.
        vigia.start(20);
        QVERIFY(Protocolo::principal().Tecla_Abajo(*r, Qt::Key_N, Qt::AltModifier));
        QLineEdit* tipo = control<QLineEdit>(r, "txtCodigoComprobante");
        teclear(tipo, QStringLiteral("001"));
        enter(tipo);
        QLineEdit* dia = control<QLineEdit>(r, "txtDia");
        teclear(dia, QStringLiteral("10"));
        enter(dia);
        QLineEdit* cuenta = control<QLineEdit>(r, "txtCuenta");
        teclear(cuenta, QStringLiteral("1105002"));
        enter(cuenta);
        QCOMPARE(control<QLineEdit>(r, "txtNombreCuenta")->text(), QStringLiteral("CXC 1105002"));
        QLineEdit* debito = control<QLineEdit>(r, "txtDebito");
        debito->setFocus();
        debito->selectAll();
        QTest::keyClicks(debito, QStringLiteral("1000"));
        // Saves the journal's line. The consolidation window opens, is worked by the timer and
        // closes, all within this one call.
        enter(control<QLineEdit>(r, "txtCredito"));
        // If the window is already deleted visto is null again, and then a count above zero shows
        // that it was there.
        QTRY_VERIFY(!visto.isNull() || filas > 0);
        QCOMPARE(filas, 2);
        // The journal's debit of 1000 comes out as a credit of 1000 on the mirror line, and the
        // line keyed in the window takes the proposed debit of 1000, so the two sides agree.
        QCOMPARE(prueba::filasDe(c), (QStringList{QStringLiteral("1/1 1105002 * 0.00 1000.00 * 0"),
                                                  QStringLiteral("2/2 1101001 * 1000.00 0.00 * 0")}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Cuenta = '1105002'")), 1);
        QCOMPARE(r->modelo()->AccionRegistro, int(AccNinguna));
        captura(r, QStringLiteral("consolidacion-diario-despues"));
    }

    void botonesPorDerechos()
    {
        // ANA's own group holds nothing on the journal's node: only "Salir".
        frmConsolidacion* v = crear();
        // ANA is not put in SISTEMAS here, unlike in the tests that edit.
        QVERIFY(v && v->cargar());
        QCOMPARE(v->tlbregistro()->cantidadBotones(), 1);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Salir")));
        // The shortcut obeys the same rights as the toolbar: with no "Nuevo" button Alt+N starts
        // nothing.
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNinguna));
        v->descargar();
    }

    void sinComprobanteDeConsolidacion()
    {
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION"));
        // With no voucher type marked for consolidation, cargar() answers false and leaves its
        // reason as the last message.
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTE SET Consolidacion = 0"));
        frmConsolidacion* v = crear();
        QVERIFY(v);
        QVERIFY(!v->cargar());
        QCOMPARE(Mensajes::ultimoTexto(), consolidacion::MsgSinComprobante);
    }

    // An amount box, as the journal's: its entry form while it has the
    // focus, the grouped form once left, and the other side zero. Last:
    // the window is made active, so focus events run from here on.
    void salirDeUnMonto()
    {
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        frmConsolidacion* v = crear();
        QVERIFY(v);
        QVERIFY(v->cargar());
        v->show();
        v->activar();
        // Focus events reach a field just in an active window, and the two amount forms depend on
        // them. Qt Test runs the slots in the order they are declared, which is what keeps this
        // one last.
        v->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v->window()));
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNuevo));
        QLineEdit* debito = control<QLineEdit>(v, "txtDebito");
        QLineEdit* credito = control<QLineEdit>(v, "txtCredito");
        credito->setFocus();
        credito->selectAll();
        // Gives the credit a value first, so that the 0.00 found later shows it was cleared by the
        // debit and was not simply empty.
        QTest::keyClicks(credito, QStringLiteral("75"));
        debito->setFocus();
        debito->selectAll();
        QTest::keyClicks(debito, QStringLiteral("1234,5"));
        QCOMPARE(debito->text(), QStringLiteral("1234.5"));
        // Moving the focus is what ends the entry: the debit goes from "1234.5" to "1,234.50" and
        // the 75 on the other side becomes "0.00".
        credito->setFocus();
        QCOMPARE(debito->text(), QStringLiteral("1,234.50"));
        QCOMPARE(credito->text(), QStringLiteral("0.00"));
        // Back in the field the grouping comma goes but both decimals stay.
        debito->setFocus();
        QCOMPARE(debito->text(), QStringLiteral("1234.50"));
        QCOMPARE(debito->maxLength(), 15);
        QTest::keyClick(v, Qt::Key_C, Qt::AltModifier);
    }
};

LIBRANTA_DB_TEST(PruebaVentanaConsolidacion)
#include "ventana_test.moc"
