/*
 * Tests the cheque windows by filling their controls, pressing toolbar options by name with
 * pulsar, and then reading back the table rows and the last message shown. The first class works
 * on the main connection, the session, the lookup hook and the report engine, which all tests
 * share; init sets the data up before each test and cleanup clears it after. The second class
 * needs no database: it simulates the installed printers and works on one saved setting, which it
 * puts back at the end. Steps within a test build on each other, so their order matters.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "shell/registroventanas.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "vouchers/cheques.h"
#include "vouchers/frmanularcomprobante.h"
#include "vouchers/frmcheques.h"
#include "vouchers/frmconfimpresora.h"
#include "vouchers/impresoracheque.h"
#include "vouchers/tests/diario_prueba.h"

using namespace lib;
using prueba::contar;

using prueba::ctl;

// The cheque layouts, the banks' cheque books and the voiding window,
// driven through the record protocol as the toolbar drives them.
class PruebaVentanasCheques : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    // pulsar is given an option name and no window, so the window is activated here before a test
    // presses anything. The base class has to be named in the call: this template hides the
    // inherited one, and an unqualified call would recurse into itself.
    template <class F>
    std::unique_ptr<F> abrir(const char* nodo)
    {
        auto v = AbreVentanas::abrir<F>(nodo);
        v->activar();
        return v;
    }
    // Counts the layouts whatever their number, so a refused delete or a failed save shows up as
    // an unchanged total.
    qlonglong formatos() { return contar(c, QStringLiteral("SELECT COUNT(*) FROM FORMATOCHEQUE")); }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt runs this before each test function. The tests rely on these values: ANA is the user
    // whose rights are checked, and year 2026 with month 3 must appear in the voiding window as
    // "2026" and "Marzo".
    void init()
    {
        prueba::abrirBaseDeComprobantes(c);
        prueba::sembrarDiario(c);
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ANA");
        s.EmpresaActual = QStringLiteral("J-1");
        s.MatrizActual = QStringLiteral("J-1");
        s.AnoProceso = 2026;
        s.MesProceso = 3;
        // formatos_de_cheque expects exactly this folder in the Ruta column. That test later
        // empties the value, and the next init sets it again.
        s.RutaReporteActual = QStringLiteral("/srv/reportes");
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    void cleanup()
    {
        // The test's window is held by a local unique_ptr and is already destroyed when cleanup
        // runs, so no reference to it may be carried into the next test.
        activa_ = nullptr;
        // The lookup hook outlives the test that set it; left in place, it would answer the
        // lookups of the next test with this one's rows.
        Protocolo::principal().catalogo = {};
        // Previews are closed so that a test counting them, as formatos_de_cheque does, starts
        // from none.
        MotorReportes::instancia().cerrarVistas();
        prueba::cerrarBaseDeComprobantes(c);
    }

    void menu_y_derechos()
    {
        // The comparison covers the order of the options as well as their names.
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ANA"), QStringLiteral("mnu_anularcomprobante")),
                 (QStringList{"Guardar", "Salir"}));
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ANA"), QStringLiteral("mnu_formatoscheques")).size(), 8);
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ANA"), QStringLiteral("mnu_chequesbancos")).size(), 8);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE Forma IN ('frmAnularComprobante', "
                                          "'frmFormatosCheques', 'frmChequesBancos', 'frmConfImpresora', "
                                          "'frmCorregirMovTercero', 'frmCorregirTercero')")),
                 6);
        // The print window has no row in the rights table, yet the loop below requires it to be
        // registered like the others.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE Forma = 'frmImprimirComp'")), 0);
        for (const char* n : {"frmAnularComprobante", "frmFormatosCheques", "frmChequesBancos", "frmConfImpresora",
                              "frmImprimirComp"})
            QVERIFY2(RegistroVentanas::instancia().existe(QLatin1String(n)), n);
    }

    // Digits only; neither option chosen stores 1; the orientation shown
    // after a search and a cancel; the report folder in Ruta; duplicates,
    // a layout in use and a vanished row refused.
    void formatos_de_cheque()
    {
        auto v = abrir<frmFormatosCheques>("mnu_formatoscheques");
        auto* codigo = ctl<QLineEdit>(v.get(), "txtCodigo");
        auto* nombre = ctl<QLineEdit>(v.get(), "txtNombre");
        auto* vertical = ctl<QRadioButton>(v.get(), "optVertical");
        auto* horizontal = ctl<QRadioButton>(v.get(), "optHorizontal");
        QVERIFY(!vertical->isChecked() && !horizontal->isChecked());
        pulsar("Nuevo");
        // Real key events are sent because setText is not filtered by a validator or by key
        // handling. Typing 1, a, 2 must leave "12".
        QTest::keyClicks(codigo, QStringLiteral("1a2"));
        QCOMPARE(codigo->text(), QStringLiteral("12"));
        nombre->setText(QStringLiteral("crpChequeBanco"));
        pulsar("Guardar");
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM FORMATOCHEQUE WHERE Numero = 12 AND Orientacion = 1 "
                                          "AND Ruta = '/srv/reportes' AND Nombre = 'crpChequeBanco'")),
                 1);
        // The second layout differs from the first in name and orientation, so the number 12 alone
        // causes the refusal.
        pulsar("Nuevo");
        codigo->setText(QStringLiteral("12"));
        nombre->setText(QStringLiteral("otro"));
        horizontal->click();
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!"));
        // A refused save leaves the window in its editing state, which is why the next attempts
        // only change the boxes and do not press "Nuevo" again.
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        // Number 3 is free, so this refusal can only come from the name, which contains a path.
        codigo->setText(QStringLiteral("3"));
        nombre->setText(QStringLiteral("../cheque"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), formato_cheque::MsgNombreInvalido);
        nombre->setText(QStringLiteral("crpChequeHorizontal"));
        prueba::captura(v.get(), "frmFormatosCheques");
        pulsar("Guardar");
        // The horizontal option was clicked before the duplicate was refused and not touched
        // since, so the 2 stored here also shows that the choice survived both refusals. contar
        // serves here to read a single number, not a count.
        QCOMPARE(contar(c, QStringLiteral("SELECT Orientacion FROM FORMATOCHEQUE WHERE Numero = 3")), 2);
        // The lookup shows the stored orientation.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) { return QStringList{"12", "crpChequeBanco"}; };
        // The window still shows layout 3, which is horizontal. Finding layout 12 therefore has to
        // switch both option buttons, not just fill the text boxes.
        pulsar("Buscar");
        QCOMPARE(codigo->text(), QStringLiteral("12"));
        QVERIFY(vertical->isChecked() && !horizontal->isChecked());
        // A layout a cheque book prints on is not deleted.
        c.ejecutar(QStringLiteral("INSERT INTO CHEQUESBANCO (Codigo, Nombre, NumeroFormato) VALUES ('B1', 'BANCO', 12)"));
        // Cheque book B1 prints on layout 12, so the delete is refused and both layouts, 12 and 3,
        // remain.
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QCOMPARE(formatos(), 2);
        // A layout deleted by another workstation while modified.
        pulsar("Modificar");
        // The cheque book goes first so that nothing refers to layout 12 when its row is deleted.
        c.ejecutar(QStringLiteral("DELETE FROM CHEQUESBANCO"));
        c.ejecutar(QStringLiteral("DELETE FROM FORMATOCHEQUE WHERE Numero = 12"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registros no se guardaron!"));
        // Only layout 3 is left: the failed save must not have inserted layout 12 again.
        QCOMPARE(formatos(), 1);
        pulsar("Cancelar");
        // The listing: every layout with its orientation, from the delivered layouts.
        sesion().RutaReporteActual.clear();
        const SentenciaReporte r = FormatosCheque::reporte(sesion());
        const Recordset filas = c.consultar(r.sql, r.parametros);
        // Columns and rows count from 0, so column 13 is the fourteenth of 15. Layout 3 is the
        // only row left, and its stored orientation 2 is listed as a word.
        QCOMPARE(filas.columnas(), 15);
        QCOMPARE(filas.valor(0, 13).toString(), QStringLiteral("HORIZONTAL"));
        pulsar("Imprimir");
        QCOMPARE(MotorReportes::instancia().vistas().size(), 1);
        QCOMPARE(MotorReportes::instancia().vistas().first()->windowTitle(), QStringLiteral("Formatos de Cheques"));
    }

    // Name in capitals, code as typed, a code differing only in case is a
    // duplicate; the layout list; a vanished book refused; the listing.
    void chequeras()
    {
        // The numbers run against the alphabet: crpChequeMuestra is 1 and crpChequeBanco is 2.
        // Finding crpChequeBanco first in the list thus shows that it is not ordered by number.
        // The rows are inserted before the window opens, so that its list can hold them.
        c.ejecutar(QStringLiteral("INSERT INTO FORMATOCHEQUE (Numero, Nombre, Ruta, Orientacion) VALUES (1, 'crpChequeMuestra', '', 2), "
                                  "(2, 'crpChequeBanco', '', 1)"));
        auto v = abrir<frmChequesBancos>("mnu_chequesbancos");
        auto* codigo = ctl<QLineEdit>(v.get(), "txtCodigo");
        auto* nombre = ctl<QLineEdit>(v.get(), "txtNombre");
        auto* formato = ctl<ComboDatos>(v.get(), "cmbFormato");
        QCOMPARE(formato->count(), 2);
        QCOMPARE(formato->itemText(0), QStringLiteral("crpChequeBanco"));
        pulsar("Nuevo");
        codigo->setText(QStringLiteral("bco1"));
        nombre->setText(QStringLiteral("banco uno"));
        // The value set is the layout's number, not its position in the list; it is what the save
        // below writes to NumeroFormato.
        formato->setTextoLigado(1);
        prueba::captura(v.get(), "frmChequesBancos");
        pulsar("Guardar");
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CHEQUESBANCO WHERE Codigo = 'bco1' AND Nombre = 'BANCO UNO' "
                                          "AND NumeroFormato = 1")),
                 1);
        // After the save the box shows the name as stored, not as typed.
        QCOMPARE(nombre->text(), QStringLiteral("BANCO UNO"));
        pulsar("Nuevo");
        codigo->setText(QStringLiteral("BCO1"));
        nombre->setText(QStringLiteral("otro"));
        formato->setTextoLigado(2);
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!"));
        // Cancelling the refused record brings back the last one saved, with its code in small
        // letters and layout 1, not the 2 just chosen.
        pulsar("Cancelar");
        QCOMPARE(codigo->text(), QStringLiteral("bco1"));
        QCOMPARE(formato->textoLigado().toInt(), 1);
        pulsar("Modificar");
        formato->setTextoLigado(2);
        pulsar("Guardar");
        QCOMPARE(contar(c, QStringLiteral("SELECT NumeroFormato FROM CHEQUESBANCO WHERE Codigo = 'bco1'")), 2);
        pulsar("Modificar");
        // The row disappears after "Modificar" has been pressed, so the save finds nothing to
        // update and has to say so instead of reporting success.
        c.ejecutar(QStringLiteral("DELETE FROM CHEQUESBANCO"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registros no se guardaron!"));
        pulsar("Cancelar");
        // The table is empty at this point, so this row is the only one in the listing and row 0
        // below must be it.
        c.ejecutar(QStringLiteral("INSERT INTO CHEQUESBANCO (Codigo, Nombre, NumeroFormato) VALUES ('B2', 'BANCO DOS', 2)"));
        const SentenciaReporte r = ChequesBanco::reporte(sesion());
        const Recordset filas = c.consultar(r.sql, r.parametros);
        QCOMPARE(filas.columnas(), 15);
        // Positions count from 0: 8 holds the title, 9 the code, 11 the bank, 12 a caption and 13
        // the layout. The layout appears by name: B2 stores number 2, which is listed as
        // crpChequeBanco.
        QCOMPARE((QStringList{filas.valor(0, 8).toString(), filas.valor(0, 9).toString(), filas.valor(0, 11).toString(),
                              filas.valor(0, 12).toString(), filas.valor(0, 13).toString()}),
                 (QStringList{"FORMATOS CHEQUES", "B2", "BANCO DOS", "Formato", "crpChequeBanco"}));
    }

    // The voiding window: the period shown, "Guardar" enabled at load, No
    // writes nothing, Yes voids; the record protocol then disables "Guardar"
    // and the boxes keep the voucher.
    void ventana_de_anulacion()
    {
        for (int linea = 1; linea <= 2; ++linea) {
            prueba::Linea l;
            l.tipo = QStringLiteral("001");
            l.numero = QStringLiteral("5");
            l.linea = linea;
            l.debito = linea == 1 ? 50000 : 0;
            l.credito = linea == 2 ? 50000 : 0;
            prueba::insertar(c, l);
        }
        auto v = abrir<frmAnularComprobante>("mnu_anularcomprobante");
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtAno")->text(), QStringLiteral("2026"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtMes")->text(), QStringLiteral("Marzo"));
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        // Nothing has been chosen yet, so the press ends in a request for the voucher type
        // although the option is enabled.
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Seleccione un tipo de comprobante!"));
        // Both buttons go through this one hook, so the answer is chosen by the SQL text: a
        // statement reading from COMPROBANTE gets a voucher type, and the other gets voucher 5
        // with its totals.
        Protocolo::principal().catalogo = [](const QString& sql, const QVariantList&) {
            if (sql.contains(QLatin1String("FROM COMPROBANTE")))
                return QStringList{"001", "DIARIO", "0", "0", "0"};
            return QStringList{"001", "5", "500.00", "500.00", "0"};
        };
        ctl<QPushButton>(v.get(), "btnComprobante")->click();
        ctl<QPushButton>(v.get(), "btnNumero")->click();
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtNombre")->text(), QStringLiteral("DIARIO"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtComprobante")->text(), QStringLiteral("5"));
        prueba::captura(v.get(), "frmAnularComprobante");
        // The log is emptied so that the question examined next comes from this press and not from
        // an earlier message.
        Mensajes::limpiarRegistro();
        pulsar("Guardar"); // the question's default is No
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea anular el comprobante?"));
        QCOMPARE(Mensajes::registrados().last().porDefecto, int(BtnNo));
        // No reply was prepared, so the question took its default and the debit total is still
        // 50000. "Guardar" stays enabled for another try.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO")), 50000);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        // The reply has to be prepared before the press, because the question is asked and
        // answered inside that call.
        Mensajes::responderCon({BtnSi});
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Comprobante anulado con exito!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Libranta"));
        // Voiding leaves no debit in the table: the total falls from 50000 to 0. The log gets one
        // row for the voucher, not one for each of its two lines.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO")), 1);
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtComprobante")->text(), QStringLiteral("5"));
    }
};

// The cheque printer window and the setting it keeps (no database).
class PruebaImpresoraCheques : public QObject {
    Q_OBJECT
    QString previa_;

    // The window is built directly, without a menu node or an active window, so cargar has to be
    // called here before it is shown.
    std::unique_ptr<frmConfImpresora> abrir()
    {
        auto v = std::make_unique<frmConfImpresora>();
        v->cargar();
        v->show();
        return v;
    }

private slots:
    // The setting lives outside the test database and the tests overwrite it, so its value is kept
    // here and restored after the last test.
    void initTestCase() { previa_ = ImpresoraChequeGuardada(); }
    // The printer list is fixed so that results do not depend on the machine. Its order counts
    // too: aceptar_y_cancelar picks entry 1 and expects "Cheques Epson".
    void init()
    {
        Impresoras::simular({QStringLiteral("HP LaserJet"), QStringLiteral("Cheques Epson"), QStringLiteral("PDF")},
                            QStringLiteral("HP LaserJet"), prueba::carpetaTemporal());
    }
    void cleanupTestCase()
    {
        Impresoras::real();
        GuardarImpresoraCheque(previa_);
    }

    // Each row gives a saved name, whether the default box must be checked, and the list entry
    // that must be current. The default is recognised by its exact spelling, so "HP LASERJET"
    // leaves the box unchecked.
    void impresora_guardada_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<QString>("elegida"); // the list's current entry ("" = none)
        QTest::newRow("la predeterminada") << "HP LaserJet" << true << "";
        QTest::newRow("otra mayuscula") << "HP LASERJET" << false << "";
        QTest::newRow("instalada") << "Cheques Epson" << false << "Cheques Epson";
        QTest::newRow("retirada") << "Matriz Vieja" << false << "";
    }
    void impresora_guardada()
    {
        QFETCH(QString, guardada);
        QFETCH(bool, marcada);
        QFETCH(QString, elegida);
        GuardarImpresoraCheque(guardada);
        auto v = abrir();
        auto* lista = ctl<QTreeWidget>(v.get(), "ListView1");
        QCOMPARE(lista->topLevelItemCount(), 3);
        QCOMPARE(lista->headerItem()->text(0), QStringLiteral("Impresoras"));
        QCOMPARE(ctl<QCheckBox>(v.get(), "chkPredterminada")->isChecked(), marcada);
        // The list can be used only while the default box is unchecked.
        QCOMPARE(lista->isEnabled(), !marcada);
        // The saved name is shown as it is, even for a printer that is no longer installed, such
        // as "Matriz Vieja".
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtNombreImpresoraCheque")->text(), guardada);
        // currentItem returns null when no entry is current, so it is read only for rows that
        // expect one.
        if (!elegida.isEmpty())
            QCOMPARE(lista->currentItem()->text(0), elegida);
        for (int i = 0; i < lista->topLevelItemCount(); ++i) // no entry renamed
            QCOMPARE(lista->topLevelItem(i)->text(0), Impresoras::nombres().at(i));
    }

    // Three rounds, each in a newly opened window: leaving with Escape, accepting the default
    // printer, and cancelling. The saved setting is read after each to see what was really kept.
    void aceptar_y_cancelar()
    {
        GuardarImpresoraCheque(QStringLiteral("PDF"));
        auto v = abrir();
        auto* lista = ctl<QTreeWidget>(v.get(), "ListView1");
        auto* caja = ctl<QLineEdit>(v.get(), "TxtNombreImpresoraCheque");
        // Selecting an entry copies its name to the box at once, but the setting stays "PDF" until
        // the choice is accepted, as the Escape below shows.
        lista->setCurrentItem(lista->topLevelItem(1));
        QCOMPARE(caja->text(), QStringLiteral("Cheques Epson"));
        prueba::captura(v.get(), "frmConfImpresora");
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QCOMPARE(ImpresoraChequeGuardada(), QStringLiteral("PDF"));
        // Assigning the new window destroys the first one, so lista and caja must not be used from
        // here on; the controls are looked up again each time.
        v = abrir();
        ctl<QCheckBox>(v.get(), "chkPredterminada")->setChecked(true);
        QVERIFY(!ctl<QTreeWidget>(v.get(), "ListView1")->isEnabled());
        ctl<QPushButton>(v.get(), "cmdAceptar")->click();
        QCOMPARE(ImpresoraChequeGuardada(), QStringLiteral("HP LaserJet")); // the name, never "PREDETERMINADA"
        // The saved name is now the default printer, so the window opens with the box checked.
        // Unchecking it frees the list and keeps the name in the text box.
        v = abrir();
        ctl<QCheckBox>(v.get(), "chkPredterminada")->setChecked(false);
        QVERIFY(ctl<QTreeWidget>(v.get(), "ListView1")->isEnabled());
        QCOMPARE(ctl<QLineEdit>(v.get(), "TxtNombreImpresoraCheque")->text(), QStringLiteral("HP LaserJet"));
        ctl<QPushButton>(v.get(), "cmdCancelar")->click();
        QCOMPARE(ImpresoraChequeGuardada(), QStringLiteral("HP LaserJet"));
    }
};

// Only the first class is registered with the database macro. The .moc include at the end is
// needed because classes with Q_OBJECT are defined in this .cpp file.
LIBRANTA_DB_TEST(PruebaVentanasCheques)
LIBRANTA_TEST(PruebaImpresoraCheques)
#include "cheques_test.moc"
