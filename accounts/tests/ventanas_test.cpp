/*
 * Drives the maintenance windows for third parties, regimes and retention concepts, and the
 * quick-add dialog, against a test database. The window tests press toolbar actions by name, then
 * check both the boxes and the stored rows; within one test the steps build on the rows left by
 * earlier steps, so their order matters. Each test starts from a base opened in init and ends with
 * cleanup closing it and clearing the hooks. The dialog blocks its caller until it closes, so the
 * code acting on it is queued on a timer before it opens.
 */
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTimer>

#include "accounts/frmconcepto.h"
#include "accounts/frmcontribuyente.h"
#include "accounts/controles.h"
#include "accounts/frmterceros.h"
#include "accounts/regimenes.h"
#include "grid/spread.h"
#include "accounts/tests/datos_prueba.h"
#include "grid/catalogo.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "testkit/prueba.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

namespace {

// The caller's side of the quick-add dialog, as the journal entry, the
// intercompany editor and the IVA withholding voucher keep it: the typed
// code goes in, and on the way back a created third party fills the code
// and name boxes, nothing created empties the name and selects the code.
struct LlamadorDePrueba {
    QLineEdit codigo;
    QLineEdit nombre;
    // What the last call brought back, kept so that a test can look at it after the dialog is
    // gone.
    TerceroCreado recibido;

    // `enElDialogo` runs once the dialog is shown, and must close it.
    void validarTercero(const QString& tecleado, std::function<void(frmIncTercero&)> enElDialogo)
    {
        codigo.setText(tecleado);
        // A leftover name goes in first, so that an emptied box afterwards proves the caller
        // cleared it and not that it was blank from the start.
        nombre.setText(QStringLiteral("NOMBRE ANTERIOR"));
        // Must be queued before incluir, which returns only when the dialog has closed; the timer
        // fires inside the dialog's own event loop.
        QTimer::singleShot(0, [enElDialogo] {
            // The static incluir makes the dialog itself and hands out no pointer, so it is looked
            // for among the top-level windows. The descargada check passes over one that has
            // already been unloaded.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<frmIncTercero*>(w); d && d->isVisible() && !d->descargada()) {
                    enElDialogo(*d);
                    if (!d->descargada()) { // a case that forgot to close: do not hang
                        d->descargar();
                        QFAIL("the dialog was left open");
                    }
                    // Leaves at the first open dialog, so the failure below is reached only when
                    // none was found.
                    return;
                }
            QFAIL("no dialog");
        });
        recibido = frmIncTercero::incluir(codigo.text());
        if (recibido.creado()) {
            codigo.setText(recibido.Codigo);
            nombre.setText(recibido.Nombre);
        } else {
            nombre.clear();
        }
    }
};

// Name and address boxes may be single-line or multi-line, so the write goes through whichever
// cast succeeds. A widget of another kind is left unchanged.
void escribir(QWidget* caja, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(caja))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(caja))
        p->setPlainText(t);
}

// The counterpart of escribir. The box must be one of the two kinds, since the second cast is used
// without a check.
QString leer(QWidget* caja)
{
    if (auto* e = qobject_cast<QLineEdit*>(caja))
        return e->text();
    return qobject_cast<QPlainTextEdit*>(caja)->toPlainText();
}

// Fills only what the window and the dialog share through ControlesTercero. Code, person type and
// check boxes stay with the caller. Regime 2 and this telephone are compared again after saving,
// so changing them here means changing those checks too.
void llenar(ControlesTercero& v, const QString& nombre)
{
    escribir(v.txtNombre, nombre);
    escribir(v.txtDireccion, QStringLiteral("av. principal"));
    v.cmbContribuyente->setTextoLigado(QStringLiteral("2"));
    v.TxtTelefono1->setText(QStringLiteral("0212-5550000"));
}

} // namespace

// The windows driven through the record protocol's dispatcher, and the
// quick-add dialog through a stand-in caller. With LIBRANTA_CAPTURAS set
// to a folder, each window is saved there as a picture.
class PruebaVentanasTerceros : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    template <class F>
    std::unique_ptr<F> abrir(const char* nodo)
    {
        // The test owns the window through the pointer, so it is destroyed when the test function
        // ends, before cleanup closes the connection it works on.
        auto v = AbreVentanas::abrir<F>(nodo);
        Protocolo::RefrescarGenerico(*v); // as the opening from the menu does
        return v;
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        // Runs before each test. ADMIN needs its row, its group and its place as the session's
        // user before a window is opened; the rights test then expects all eight options for that
        // user.
        Conexion& c = Conexion::principal();
        prueba::abrirBaseDeTerceros(c);
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMINISTRADOR', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    void cleanup()
    {
        // Runs after each test, a failed one included. The hooks and prepared answers are shared
        // by the whole process, and one hook holds a reference to a local variable of its test, so
        // none may outlive the test that set it.
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        frmCatalogo::setGanchoPrueba({});
        Mensajes::modoNormal();
        Conexion::principal().cerrar();
    }

    void menu_y_derechos()
    {
        Conexion& c = Conexion::principal();
        // The lists are compared in order, so a change in the order of the options fails here just
        // as a missing right does.
        for (const char* n : {"mnu_terceros", "mnu_regimen", "mnu_conceptoret"})
            QCOMPARE(opcionesConcedidas(c, QStringLiteral("ADMIN"), QLatin1String(n)),
                     (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Cancelar", "Guardar", "Salir"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE Forma IN ('frmTercero', 'frmContribuyente', "
                                          "'frmConcepto')")),
                 3);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo = 'mnu_terceros' AND Ver = 'S'")), 2);
    }

    void terceros_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir<frmTercero>("mnu_terceros");
        frmTercero* f = v.get();
        QVERIFY(!f->tlbregistro()->visibleYHabilitado(QStringLiteral("Modificar"))); // only the '*' row exists
        QCOMPARE(f->cmbContribuyente->count(), 2);

        pulsar("Nuevo");
        QVERIFY(f->txtCodigo->hasFocus() || !f->isActiveWindow());
        f->txtCodigo->setFocus();
        // Real key strokes instead of setText, so that the box's key filter takes part. The letter
        // stays lower case while typing; the upper case appears only after saving.
        QTest::keyClicks(f->txtCodigo, QStringLiteral("j-3000.0001"));
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("j-30000001")); // the '.' key is dropped
        f->cmbTipoPersona->setCurrentIndex(tercero::Juridico);
        // The outer blanks and lower case are deliberate: the stored name must come back trimmed
        // and in capitals.
        llenar(*f, QStringLiteral(" comercial libranta "));
        f->chkTributario->setChecked(true);
        pulsar("Guardar");
        QCOMPARE(f->accionRegistro(), int(AccGuardado));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM TERCERO WHERE Codigo = 'J-30000001'")).toString(),
                 QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("J-30000001"));

        // A second tax authority: refused, the box cleared, still editing.
        pulsar("Nuevo");
        f->txtCodigo->setText(QStringLiteral("G-20000303"));
        f->cmbTipoPersona->setCurrentIndex(tercero::Natural);
        llenar(*f, QStringLiteral("pedro pérez"));
        f->chkTributario->setChecked(true);
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), tercero::MsgTributario);
        QVERIFY(!f->chkTributario->isChecked());
        QCOMPARE(f->accionRegistro(), int(AccNuevo));
        // The refusal has already cleared the box, so the same data is accepted without another
        // edit.
        pulsar("Guardar");
        QCOMPARE(f->accionRegistro(), int(AccGuardado));

        // A foreigner with a short code: refused with the focus on the code.
        pulsar("Nuevo");
        f->txtCodigo->setText(QStringLiteral("E-123"));
        f->cmbTipoPersona->setCurrentIndex(tercero::Extranjero);
        llenar(*f, QStringLiteral("john smith"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), tercero::MsgCodigoCorto);
        // Only the code is replaced; the name, address and person type typed before the refusal
        // must still be in the window for this save to work.
        f->txtCodigo->setText(QStringLiteral("E-12345678"));
        pulsar("Guardar");
        // One row in total, so the refused E-123 left nothing behind.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE TipoPersona = 2")), 1);

        // Modificar keeps the code and starts at the person type.
        pulsar("Modificar");
        QVERIFY(!f->txtCodigo->isEnabled());
        QVERIFY(f->cmbTipoPersona->isEnabled());
        escribir(f->txtNombre, QStringLiteral("john smith jr"));
        pulsar("Guardar");
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM TERCERO WHERE Codigo = 'E-12345678'")).toString(),
                 QStringLiteral("JOHN SMITH JR"));

        // The row vanished meanwhile: not reported saved.
        pulsar("Modificar");
        // Deletes the row behind the window's back, so that the update finds nothing to change.
        // The window must stay in Modificar, since nothing was stored.
        c.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'E-12345678'"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registros no se guardaron!"));
        QCOMPARE(f->accionRegistro(), int(AccModificar));
        pulsar("Cancelar");
        // Besides the '*' row, which is not shown, G-20000303 and J-30000001 remain, and G sorts
        // before J.
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("G-20000303")); // the first in code order

        // Buscar brings a chosen third party; its regime and flags show.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) {
            // Stands in for the list window: the row a user would pick, with the code as its first
            // value.
            return QStringList{QStringLiteral("J-30000001")};
        };
        pulsar("Buscar");
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("J-30000001"));
        QCOMPARE(f->cmbContribuyente->textoLigado().toString(), QStringLiteral("2"));
        QVERIFY(f->chkTributario->isChecked());
        captura(f, "frmTercero");

        // The answer has to be ready before the action, because the confirmation is asked while
        // Eliminar is running.
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = 'J-30000001'")), 0);
    }

    void regimenes_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir<frmContribuyente>("mnu_regimen");
        frmContribuyente* f = v.get();
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("1"));
        pulsar("Nuevo");
        f->txtCodigo->setFocus();
        QTest::keyClicks(f->txtCodigo, QStringLiteral("2a56"));
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("256")); // digits only
        f->txtNombre->setText(QStringLiteral("no residente"));
        // 256 passes the key filter but not the check at saving. The record stays new, so the code
        // can be replaced by 3 and saved with the name already typed.
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), regimen::MsgCodigo);
        QCOMPARE(f->accionRegistro(), int(AccNuevo));
        f->txtCodigo->setText(QStringLiteral("3"));
        pulsar("Guardar");
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM REGIMEN WHERE Codigo = '3'")).toString(),
                 QStringLiteral("NO RESIDENTE"));
        captura(f, "frmContribuyente");

        // The regime of the none marker cannot go. ("Cancelar" is enabled
        // while editing only.)
        pulsar("Modificar");
        pulsar("Cancelar");
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("1"));
        // The answer is yes, so the refusal comes from the rule on this regime and not from a
        // declined confirmation.
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGIMEN WHERE Codigo = '1'")), 1);
    }

    void conceptos_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir<frmConcepto>("mnu_conceptoret");
        frmConcepto* f = v.get();
        QVERIFY(f->txtCodigo->text().isEmpty()); // the none marker is not shown
        pulsar("Nuevo");
        f->txtCodigo->setText(QStringLiteral("h01"));
        f->txtDescripcion->setText(QStringLiteral("Honorarios profesionales"));
        f->TxtBasePJ->setText(QStringLiteral("25"));
        // Two decimals on purpose: the column holds hundredths, so 83.33 must be stored as the
        // whole number 8333 and shown again as 83.33.
        f->TxtBasePN->setText(QStringLiteral("83.33"));
        f->TxtDeduccionPJ->setText(QStringLiteral("0"));
        f->TxtDeduccionPN->setText(QStringLiteral("0"));
        f->TxtPorcentajePJ->setText(QStringLiteral("5"));
        f->TxtPorcentajePN->setText(QStringLiteral("3"));
        f->txtAliasCodigoPJ->setText(QStringLiteral("002"));
        f->txtAliasCodigoPN->setText(QStringLiteral("003"));

        // Enter on a prefix of one account fills it in without a list.
        frmCatalogo::setGanchoPrueba([](frmCatalogo&) { QFAIL("no list for one account"); });
        // 2102 is the start of a single account, 2102001. The hook set above fails the test if a
        // list opens all the same.
        f->txtCuentaRetencionPJ->setText(QStringLiteral("2102"));
        f->txtCuentaRetencionPJ->setFocus();
        QTest::keyClick(f->txtCuentaRetencionPJ, Qt::Key_Return);
        QCOMPARE(f->txtCuentaRetencionPJ->text(), QStringLiteral("2102001"));
        // Enter in an empty box lists every account; the master account is
        // picked here and refused at save, with the focus on its box.
        int filas = 0;
        // Replaces the failing hook with one that counts the rows and picks a cell by keyboard. It
        // runs while the list is open, so filas holds the count once the search returns; 0 would
        // mean that no list appeared.
        frmCatalogo::setGanchoPrueba([&filas](frmCatalogo& w) {
            filas = w.dgd->filasConDatos();
            w.dgd->setCeldaActiva(2, 1);
            QTest::keyClick(w.dgd, Qt::Key_Return);
        });
        f->txtCuentaRetencionPN->clear();
        // The box passed in is both the source of the search text and the place where the chosen
        // account lands.
        f->BuscarCuentaRetencion(f->txtCuentaRetencionPN);
        QCOMPARE(filas, 4);
        QCOMPARE(f->txtCuentaRetencionPN->text(), QStringLiteral("2"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), concepto::MsgCuentaDetalle);
        // A window the platform has not made active cannot hold the focus, so the check is waived
        // in that case.
        QCOMPARE(QApplication::focusWidget() == f->txtCuentaRetencionPN || !f->isActiveWindow(), true);
        f->txtCuentaRetencionPN->setText(QStringLiteral("2101002"));
        pulsar("Guardar");
        QCOMPARE(f->accionRegistro(), int(AccGuardado));
        QCOMPARE(c.valor(QStringLiteral("SELECT BasePN FROM CONCEPTORET WHERE Codigo = 'H01'")).toLongLong(), 8333);
        QCOMPARE(f->TxtBasePN->text(), QStringLiteral("83.33"));

        pulsar("Modificar"); // "Cancelar" is enabled while editing only
        pulsar("Cancelar");
        QCOMPARE(f->txtCodigo->text(), QStringLiteral("H01"));
        // 25 was typed and 25.00 comes back: after Cancelar the box shows the stored amount in its
        // two-decimal form, not the text as entered.
        QCOMPARE(f->TxtBasePJ->text(), QStringLiteral("25.00"));
        QCOMPARE(f->txtCuentaRetencionPJ->text(), QStringLiteral("2102001"));
        captura(f, "frmConcepto");
        pulsar("Modificar");
        QVERIFY(!f->txtCodigo->isEnabled());
        // Deductions of 0 were accepted above, while a base of -1 is refused. The closing Cancelar
        // takes the window out of editing.
        f->TxtBasePJ->setText(QStringLiteral("-1"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo debe ser mayor a cero!"));
        pulsar("Cancelar");
    }

    // Every way the dialog can close, as its caller sees it.
    void dialogo_y_su_entrega()
    {
        Conexion& c = Conexion::principal();
        // One caller serves all the cases; validarTercero overwrites its boxes and its result on
        // each call.
        LlamadorDePrueba l;
        // Checked after each way of closing that creates nothing: no code, name, telephone, flag
        // or type may come back from what was typed or from an earlier call, and the caller's name
        // box must be empty.
        const auto vacio = [&l] {
            QVERIFY(l.recibido.Codigo.isEmpty() && l.recibido.Nombre.isEmpty() && l.recibido.Telefono1.isEmpty()
                    && l.recibido.Telefono2.isEmpty());
            QCOMPARE(l.recibido.SujetoAReteFuente + l.recibido.SujetoAReteIVA + l.recibido.TipoPersona
                         + l.recibido.TipoRegimen,
                     0);
            QVERIFY(l.nombre.text().isEmpty());
        };

        // Esc right after opening.
        l.validarTercero(QStringLiteral("J-40000001"), [](frmIncTercero& d) {
            // The code belongs to the caller, so the dialog shows it locked.
            QVERIFY(!d.txtCodigo->isEnabled());
            QCOMPARE(d.txtCodigo->text(), QStringLiteral("J-40000001"));
            // The key goes to a child control, so the dialog itself has to react to Esc wherever
            // the focus is.
            QTest::keyClick(d.cmbTipoPersona, Qt::Key_Escape);
        });
        vacio();
        // "Salir" after typing, and the window's close box.
        l.validarTercero(QStringLiteral("J-40000001"), [](frmIncTercero& d) {
            llenar(d, QStringLiteral("abandonado"));
            d.tlbregistro()->boton(QStringLiteral("Salir"))->trigger();
        });
        vacio();
        l.validarTercero(QStringLiteral("J-40000001"), [](frmIncTercero& d) { d.close(); });
        vacio();
        // A code of six characters never saves.
        l.validarTercero(QStringLiteral("J-4000"), [](frmIncTercero& d) {
            llenar(d, QStringLiteral("corto"));
            // The refusal leaves the dialog open. As the code cannot be edited here, the user can
            // only leave and type a longer one in the caller.
            d.Guardar();
            QCOMPARE(Mensajes::ultimoTexto(), tercero::MsgCodigoCorto);
            QVERIFY(!d.descargada());
            QTest::keyClick(d.TxtTelefono1, Qt::Key_Escape);
        });
        vacio();
        // "Cancelar" (Alt+C) keeps the code and the tax-authority box.
        l.validarTercero(QStringLiteral("J-40000001"), [](frmIncTercero& d) {
            llenar(d, QStringLiteral("borrame"));
            d.cmbTipoPersona->setCurrentIndex(tercero::Natural);
            // Each of these differs from its starting state, so that the checks after Alt+C show
            // which ones are reset and which one is kept.
            d.chkReteIVA->setChecked(true);
            d.chkReteFuente->setChecked(true);
            d.chkTributario->setChecked(true);
            QTest::keyClick(d.TxtTelefono1, Qt::Key_C, Qt::AltModifier);
            QCOMPARE(d.txtCodigo->text(), QStringLiteral("J-40000001"));
            QVERIFY(d.chkTributario->isChecked());
            QCOMPARE(d.cmbTipoPersona->currentText(), QStringLiteral("JURIDICO"));
            QVERIFY(leer(d.txtNombre).isEmpty() && leer(d.txtDireccion).isEmpty());
            QVERIFY(d.TxtTelefono1->text().isEmpty() && d.TxtTelefono2->text().isEmpty());
            QVERIFY(d.cmbContribuyente->textoLigado().isNull());
            QVERIFY(!d.chkReteIVA->isChecked() && !d.chkReteFuente->isChecked());
            // Cancelar empties the boxes but leaves the dialog open, so the case has to close it.
            d.descargar();
        });
        vacio();
        // A long name fits the dialog's box and the column; Alt+G saves.
        const QString largo = QString(QLatin1Char('n')).repeated(tercero::LargoNombre + 10);
        l.validarTercero(QStringLiteral("v-40000002"), [&](frmIncTercero& d) {
            llenar(d, largo);
            // Ten characters too many were written, and the box itself cuts them off before
            // anything is saved.
            QCOMPARE(leer(d.txtNombre).size(), tercero::LargoNombre);
            d.cmbTipoPersona->setCurrentIndex(tercero::Natural);
            d.chkReteIVA->setChecked(true);
            d.TxtTelefono2->setText(QStringLiteral("0414-0000000"));
            // A successful save also closes the dialog, so this case needs no closing step of its
            // own.
            QTest::keyClick(d.TxtTelefono1, Qt::Key_G, Qt::AltModifier);
        });
        QVERIFY(l.recibido.creado());
        QCOMPARE(l.codigo.text(), QStringLiteral("V-40000002"));
        QCOMPARE(l.nombre.text(), QString(QLatin1Char('N')).repeated(tercero::LargoNombre));
        // The person type Natural travels as 1, and the regime is the 2 that llenar chose.
        QCOMPARE(l.recibido.TipoPersona, 1);
        QCOMPARE(l.recibido.TipoRegimen, 2);
        QCOMPARE(l.recibido.SujetoAReteIVA, 1);
        QCOMPARE(l.recibido.SujetoAReteFuente, 0);
        QCOMPARE(l.recibido.Telefono1, QStringLiteral("0212-5550000"));
        QCOMPARE(l.recibido.Telefono2, QStringLiteral("0414-0000000"));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM TERCERO WHERE Codigo = 'V-40000002'")).toString().size(),
                 tercero::LargoNombre);
        // The frmTercero window shows that name whole.
        {
            // V-40000002 is the only third party besides the '*' row, so the window opens on it.
            // The block destroys the window before the next dialog appears.
            auto v = abrir<frmTercero>("mnu_terceros");
            QCOMPARE(leer(v->txtNombre).size(), tercero::LargoNombre);
        }
        // A code created meanwhile by another user: duplicate, then leave.
        l.validarTercero(QStringLiteral("V-40000002"), [this](frmIncTercero& d) {
            llenar(d, QStringLiteral("otra vez"));
            // The row saved two steps earlier plays the part of the other user's. A failed save
            // must leave terceroCreado empty, or the caller would take the third party as created
            // here.
            d.Guardar();
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!"));
            QVERIFY(d.terceroCreado().Codigo.isEmpty());
            captura(&d, "frmIncTercero");
            d.tlbregistro()->boton(QStringLiteral("Salir"))->trigger();
        });
        vacio();
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it for
// its slots to be found and run.
LIBRANTA_DB_TEST(PruebaVentanasTerceros)
#include "ventanas_test.moc"
