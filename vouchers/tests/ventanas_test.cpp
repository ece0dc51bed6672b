/*
 * Drives the voucher type, document type and numbering windows as a user would and checks both the
 * widgets and the tables behind them. Each window test opens a window, presses toolbar options by
 * name with pulsar, and reads the database back with contar. Qt Test calls init and cleanup around
 * every test, so each starts from the same companies and user. The session user, the catalogue
 * that answers Buscar and the recorded messages live outside the windows, so a test must set the
 * first two before the step that reads them.
 */
#include <QDir>

#include "grid/spread.h"
#include "services/cifrado.h"
#include "shell/barra.h"
#include "vouchers/frmcomprobante.h"
#include "vouchers/frmcorrcomprobante.h"
#include "vouchers/frmdocumento.h"
#include "vouchers/marcostatus.h"
#include "vouchers/tests/datos_prueba.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

// The three windows driven through the record protocol's dispatcher, as
// the toolbar drives them. With LIBRANTA_CAPTURAS set to a folder, each
// window is saved there as a picture.
class PruebaVentanasComprobantes : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }

private slots:
    // Runs once, ahead of the first init, so window tracking and the cipher table are ready before
    // any user is created or window opened.
    void initTestCase()
    {
        seguirVentanaActiva();
        InicializarTablaCifrado();
    }
    void init()
    {
        prueba::abrirBaseDeComprobantes(c());
        // J-1 is its own parent and S-1 hangs from J-1. The numbering test reads this pair back as
        // empresa() and matriz().
        prueba::empresa(c(), QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA"));
        prueba::empresa(c(), QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
        prueba::usuario(c(), QStringLiteral("ADMIN"), QStringLiteral("SISTEMAS"));
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    // Runs even when a check has failed. The windows are locals of the tests and already destroyed
    // here; the catalogue is emptied so that one test's answer cannot serve the next one's Buscar.
    void cleanup()
    {
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        prueba::cerrarBaseDeComprobantes(c());
    }

    void menu_y_derechos()
    {
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_comprobante")),
                 (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Cancelar", "Guardar", "Salir"}));
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_documento")).size(), 8);
        // Numbering rows are only edited in this window, so Nuevo, Eliminar, Buscar and Imprimir
        // are not granted.
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_corrcomprobante")),
                 (QStringList{"Modificar", "Cancelar", "Guardar", "Salir"}));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM SEG WHERE Forma IN ('frmComprobante', 'frmDocumento', "
                                            "'frmCorrComprobante')")),
                 3);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_comprobante', "
                                            "'mnu_documento', 'mnu_corrcomprobante') AND Ver = 'S'")),
                 6);
    }

    void tipo_de_comprobante()
    {
        // Marks an existing type as the inflation adjustment, so that the first Guardar below, for
        // a second one, is refused.
        c().ejecutar(QStringLiteral("UPDATE COMPROBANTE SET AjustePorInflacion = 1 WHERE Codigo = '099'"));
        auto v = abrir<frmComprobante>("mnu_comprobante");
        QVERIFY(!v->txtCodigo->isEnabled());
        pulsar("Nuevo");
        QVERIFY(v->txtCodigo->isEnabled());
        QTest::keyClicks(v->txtCodigo, QStringLiteral("4a5"));
        QCOMPARE(v->txtCodigo->text(), QStringLiteral("45")); // letters are dropped
        v->txtNombre->setText(QStringLiteral("ajustes"));
        v->chkAjustePorInflacion->setChecked(true);
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Existe un comprobante de control de ajuste por inflacion!"));
        // The refusal clears the box itself, which is why the second Guardar goes through without
        // the test touching it again.
        QVERIFY(!v->chkAjustePorInflacion->isChecked());
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar"))); // still editing
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '45'")), 0);
        v->chkEgreso->setChecked(true);
        // The button's index is the stored value: choosing optStatus[0] must write Status = 0.
        v->optStatus->optStatus[0]->setChecked(true);
        captura(v.get(), "frmComprobante");
        pulsar("Guardar");
        // The name was typed as "ajustes" and is stored in capitals.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '45' AND Nombre = 'AJUSTES' "
                                            "AND Egreso = 1 AND Status = 0")),
                 1);
        // Saving a new type also creates its numbering for the current year, two rows here, in
        // line with the two companies from init.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE CodigoComprobante = '45' AND Ano = ?"),
                        {QDate::currentDate().year()}),
                 2);
        // Modify: the code stays closed, the name takes the focus.
        pulsar("Modificar");
        QVERIFY(!v->txtCodigo->isEnabled());
        QVERIFY(v->txtNombre->isEnabled());
        pulsar("Cancelar");
        // After Cancelar the options show the stored status of the type shown.
        QCOMPARE(v->optStatus->valor(), contar(c(), QStringLiteral("SELECT Status FROM COMPROBANTE WHERE Codigo = ?"),
                                              {v->txtCodigo->text()}));
        // Delete: confirmed, then the type and its numbering go.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) { return QStringList{"45"}; };
        // Buscar shows the code the catalogue returns, here 45 whatever the query, so it does not
        // matter which type Cancelar left on screen.
        pulsar("Buscar");
        QCOMPARE(v->txtCodigo->text(), QStringLiteral("45"));
        QCOMPARE(v->optStatus->valor(), 0);
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE CodigoComprobante = '45'")), 0);
    }

    void tipo_de_documento()
    {
        auto v = abrir<frmDocumento>("mnu_documento");
        QCOMPARE(v->optStatus->valor(), 1);
        pulsar("Nuevo");
        // FC is already taken, so the first Guardar reports a duplicate. The window stays in
        // editing, and changing only the code and remarks is enough to save; the name typed before
        // is kept.
        v->txtCodigo->setText(QStringLiteral("FC"));
        v->txtNombre->setText(QStringLiteral("otra factura"));
        v->TxtObservacion->setPlainText(QString(250, QLatin1Char('x')));
        // The window cuts the remarks itself: 250 characters go in, 200 remain.
        QCOMPARE(v->TxtObservacion->toPlainText().size(), 200);
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!."));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Informacion);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        v->txtCodigo->setText(QStringLiteral("VL"));
        v->TxtObservacion->setPlainText(QStringLiteral("vale de caja"));
        v->chkCompraExcenta->setChecked(true);
        captura(v.get(), "frmDocumento");
        pulsar("Guardar");
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM DOCUMENTO WHERE Codigo = 'VL' AND Nombre = 'OTRA FACTURA' "
                                            "AND Observacion = 'VALE DE CAJA' AND CompraExcenta = 1")),
                 1);
        // Changed directly in the table, so the 0 after Buscar shows that the window read the
        // stored row.
        c().ejecutar(QStringLiteral("UPDATE DOCUMENTO SET Status = 0 WHERE Codigo = 'VL'"));
        Protocolo::principal().catalogo = [](const QString& sql, const QVariantList&) {
            // Answers only a query that names DOCUMENTO; a search on another table would get an
            // empty choice and not load VL.
            return sql.contains(QLatin1String("DOCUMENTO")) ? QStringList{"VL"} : QStringList{};
        };
        pulsar("Buscar");
        QCOMPARE(v->optStatus->valor(), 0);
    }

    void correlativos()
    {
        // ANA is granted S-1 alone; she is used at the end, against ADMIN, who sees both
        // companies.
        prueba::usuario(c(), QStringLiteral("ANA"), QStringLiteral("CONTADOR"));
        c().ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S-1', 'J-1')"));
        auto v = abrir<frmCorrComprobante>("mnu_corrcomprobante");
        const int ano = QDate::currentDate().year();
        QVERIFY(!v->cmbEmpresa->isEnabled());
        QCOMPARE(v->cmbEmpresa->count(), 2);
        QCOMPARE(v->modelo().cantidad(), 0);
        pulsar("Modificar");
        QVERIFY(v->cmbEmpresa->isEnabled());
        v->subirAno(); // at the current year, and no company: nothing
        QCOMPARE(v->TxtAno->text(), QString::number(ano));
        v->cmbEmpresa->setCurrentIndex(v->cmbEmpresa->findText(QStringLiteral("LIBRANTA VALENCIA")));
        QCOMPARE(v->modelo().empresa(), QStringLiteral("S-1"));
        QCOMPARE(v->modelo().matriz(), QStringLiteral("J-1"));
        // CORRCOMPROBANTE holds no rows yet, so these twelve exist only in the window until
        // Guardar.
        QCOMPARE(v->modelo().cantidad(), 12);
        QCOMPARE(v->SpreadBloquear->colorFondo(1, 1), QColor(0xFF, 0xFF, 0xFF));
        // Cells are addressed column first, then row, from 1. With twelve rows loaded, row 13 is
        // the first unused one and is grey.
        QCOMPARE(v->SpreadBloquear->colorFondo(1, 13), QColor(0xE0, 0xE0, 0xE0));
        // Row of '006': switched to continuous, its counter raised.
        int fila = 0;
        for (int f = 1; f <= v->modelo().cantidad(); ++f)
            if (v->SpreadBloquear->texto(1, f) == QLatin1String("006"))
                fila = f;
        QVERIFY(fila > 0);
        QVERIFY(v->SpreadBloquear->bloqueada(4, fila));
        v->SpreadBloquear->setMarcada(3, fila, true);
        // Emitted by hand so that the window reacts as to a click. Marking column 3 opens the
        // counter in column 4, while column 5 is locked.
        emit v->SpreadBloquear->casillaCambiada(3, fila, true);
        QVERIFY(!v->SpreadBloquear->bloqueada(4, fila));
        QVERIFY(v->SpreadBloquear->bloqueada(5, fila));
        // 25 is accepted and becomes the lowest value allowed, so the 3 that follows is replaced
        // by 25.
        v->SpreadBloquear->setValor(4, fila, 25);
        emit v->SpreadBloquear->celdaCambiada(4, fila);
        v->SpreadBloquear->setValor(4, fila, 3); // lower: put back
        emit v->SpreadBloquear->celdaCambiada(4, fila);
        QCOMPARE(v->SpreadBloquear->valor(4, fila).toLongLong(), 25);
        captura(v.get(), "frmCorrComprobante");
        // A year typed after the load is not saved over.
        v->TxtAno->setText(QString::number(ano - 1));
        pulsar("Guardar");
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 0);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        // Putting back the loaded year is enough to save; the edits in the grid survive the
        // refused attempt.
        v->TxtAno->setText(QString::number(ano));
        pulsar("Guardar");
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Empresa = 'S-1' AND Ano = ?"), {ano}), 12);
        // contar returns the first value of the query, so here it reads the counter itself, 25,
        // and not a number of rows.
        QCOMPARE(contar(c(), QStringLiteral("SELECT NumeroContinuo FROM CORRCOMPROBANTE WHERE Empresa = 'S-1' AND "
                                            "CodigoComprobante = '006' AND Continuo = 1")),
                 25);
        // Saved: empty grid, closed selection, browsing toolbar.
        QCOMPARE(v->modelo().cantidad(), 0);
        QVERIFY(!v->cmbEmpresa->isEnabled());
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Modificar")));
        QVERIFY(v->picTerm->isHidden());
        // A user of another group sees only his granted company.
        v.reset();
        // Set before opening, because the window fills its company list for the session's user.
        sesion().UsuarioActual = QStringLiteral("ANA");
        auto w = abrir<frmCorrComprobante>("mnu_corrcomprobante");
        QCOMPARE(w->cmbEmpresa->count(), 1);
        QCOMPARE(w->cmbEmpresa->itemText(0), QStringLiteral("LIBRANTA VALENCIA"));
    }
};

LIBRANTA_DB_TEST(PruebaVentanasComprobantes)
#include "ventanas_test.moc"
