/*
 * Drives the bank reconciliation window through its widgets and its model, and checks the outcome
 * in the grids, the summary labels and the database tables. The first test is one long chain: the
 * counts and sums expected at a step depend on the lines settled by the steps before it, so a step
 * moved or added changes the numbers after it. The other tests cover the report preview, the
 * import of both workbook formats, its messages and the format window. File path, print hook and
 * queued answers are set before the action that uses them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "services/cifras.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "reconciliation/importacion.h"
#include "reconciliation/frmconciliacionbancaria.h"
#include "reconciliation/frmformatoconciliacion.h"
#include "reconciliation/frmimprimirconciliacion.h"
#include "reconciliation/reporteconciliacion.h"
#include "reconciliation/tests/datos_conciliacion.h"
#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "services/mensajes.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;
using prueba::ctl;
using prueba::kBanco;
using prueba::kEncabezado;

// The reconciliation window as a user works it: a month's statement of a
// bank account with 40 ledger lines, imported, matched automatically, three
// matches by hand (one of them 1-to-2), a review mark, a restore, and the
// report.
class PruebaVentanaConciliacion : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    // 40 ledger lines of July 2020: documents L01..L40 of 100.00 .. 139.00
    // (debits); the statement: 30 of them as the bank gives them, one
    // transfer paying L31 and L32 together, a deposit of L33 a cent short,
    // one of L34 under another number, a commission, and a June line.
    QString preparar()
    {
        // Amounts are cents here and currency units in the workbook: L31 is 10000 + 30 * 100 =
        // 13000 cents, the 130.0 used below. The day, 1 + i % 28, stays within 1..28.
        for (int i = 1; i <= 40; ++i)
            prueba::libro(c, QString::number(i), 1, QDate(2020, 7, 1 + i % 28), documento(i), 10000 + (i - 1) * 100);
        QVector<prueba::FilaXlsx> filas{kEncabezado};
        for (int i = 1; i <= 30; ++i)
            filas << prueba::FilaXlsx{QDate(2020, 7, 2 + i % 27), QStringLiteral("FC"), documento(i),
                                      QStringLiteral("PAGO PROVEEDOR %1").arg(i), 100.0 + (i - 1)};
        filas << prueba::FilaXlsx{QDate(2020, 7, 20), QStringLiteral("TR"), QStringLiteral("T3132"),
                                  QStringLiteral("TRANSFERENCIA AGRUPADA"), 130.0 + 131.0};
        filas << prueba::FilaXlsx{QDate(2020, 7, 21), QStringLiteral("DP"), QStringLiteral("X33"), QStringLiteral("DEPOSITO"),
                                  131.99};
        filas << prueba::FilaXlsx{QDate(2020, 7, 21), QStringLiteral("DP"), QStringLiteral("DEP34"),
                                  QStringLiteral("DEPOSITO"), 133.0};
        filas << prueba::FilaXlsx{QDate(2020, 7, 22), QStringLiteral("ND"), QStringLiteral("C01"),
                                  QStringLiteral("COMISION BANCARIA"), -12.5};
        // Outside the month being worked: it makes 35 data rows in the file against the 34
        // expected in the table.
        filas << prueba::FilaXlsx{QDate(2020, 6, 30), QStringLiteral("FC"), QStringLiteral("J01"), QStringLiteral("JUNIO"), 55.0};
        return prueba::escribirXlsx(QStringLiteral("estado-julio.xlsx"), kBanco, filas);
    }
    static QString documento(int i) { return QStringLiteral("L%1").arg(i, 2, 10, QChar('0')); }
    // Gives the grid's row, counted from 1, or -1 when the text is not in the column. The model
    // counts from 0, so a row handed to it has 1 taken off.
    static int filaDe(Spread* g, int col, const QString& texto)
    {
        for (int f = 1; f <= g->filasConDatos(); ++f)
            if (g->texto(col, f) == texto)
                return f;
        return -1;
    }
    // Ticks the proposals of these documents.
    static void marcar(ModeloConciliacion& m, const QStringList& documentos)
    {
        // Works on the proposals the model holds at this moment, so they must be loaded first; a
        // document that is not among them is passed over without a sign.
        for (int i = 0; i < m.propuestas().size(); ++i)
            if (documentos.contains(m.propuestas()[i].documento))
                m.marcarPropuesta(i, true);
    }
    static QString monto(qint64 centimos)
    {
        return cifras::textoMonto(Monto::centimos(centimos));
    }
    static Monto leido(QWidget* v, const char* etiqueta)
    {
        const QString t = ctl<QLabel>(v, etiqueta)->text();
        const std::optional<Monto> m = cifras::leerMonto(t);
        // Text that does not read as an amount gives -1 cent, so the comparison with a positive
        // expected total fails, and the warning tells which label it was.
        if (!m)
            qWarning() << etiqueta << "no muestra un monto:" << t;
        return m.value_or(Monto::centimos(-1));
    }
    // Each frame of the summary: its lines, as shown, add up to its total.
    static void resumenCuadra(QWidget* v, qint64 automatico, qint64 manual)
    {
        // A comparison that fails here leaves this helper and not the test that called it, which
        // goes on with its next steps although it already counts as failed.
        QCOMPARE(leido(v, "lblTotalConciliado"), Monto::centimos(automatico));
        // In the long test this is 26100 + 13199 + 13300 = 52599 cents: X33 counts with the bank's
        // 131.99 and not with the 132.00 of L33, in both frames. The automatic amount is the sum
        // of L01..L30 taken as 15 pairs of 22900, that is 343500 cents.
        QCOMPARE(leido(v, "lblTotalConciliadoManual"), Monto::centimos(manual));
        QCOMPARE(leido(v, "lblTotalConciliado") + leido(v, "lblTotalConciliadoManual") + leido(v, "lblTotalSinConciliar"),
                 leido(v, "lblTotalGeneral"));
        QCOMPARE(leido(v, "lblConciliadoBanco"), Monto::centimos(automatico));
        QCOMPARE(leido(v, "lblConciliadoManualBanco"), Monto::centimos(manual));
        QCOMPARE(leido(v, "lblConciliadoBanco") + leido(v, "lblConciliadoManualBanco") + leido(v, "lblNoConciliadoBanco"),
                 leido(v, "lblTotalBanco"));
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt Test calls init before each test function and cleanup after it, also when the test has
    // failed.
    void init()
    {
        prueba::abrirBaseDeConciliacion(c);
        sesion().NodoActual = QStringLiteral("mnu_conciliacionbancaria");
    }
    void cleanup()
    {
        // Both settings are static and outlive the window. The hook of the long test refers to one
        // of its local variables, so it must be gone before another test opens the print window.
        frmImprimirConciliacion::setGanchoPrueba({});
        frmConciliacionBancaria::setArchivoPrueba(QString());
        prueba::cerrarBaseDeLibros(c);
    }

    void un_mes_de_conciliacion()
    {
        const QString ruta = preparar();
        auto v = abrir<frmConciliacionBancaria>("mnu_conciliacionbancaria");
        v->resize(1100, 700);
        auto* tab = ctl<QTabWidget>(v.get(), "TabConciliacion");
        QVERIFY(!ctl<QPushButton>(v.get(), "btnRuta")->isHidden());

        // the one bank account is taken without the list
        QTest::mouseClick(ctl<QPushButton>(v.get(), "BtnBanco"), Qt::LeftButton);
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtCodBanco")->text(), kBanco);
        QVERIFY(!ctl<QPushButton>(v.get(), "BtnBanco")->isEnabled());
        // The first tab takes the name of the month while an account is being worked; Cancelar has
        // to put "Banco" back, checked at the end.
        QCOMPARE(tab->tabText(0), QStringLiteral("Julio/2020"));

        // import: 34 lines of July
        frmConciliacionBancaria::setArchivoPrueba(ruta);
        // The click runs the whole import before it returns, which is why the file is set ahead of
        // it and the table can be counted right after.
        QTest::mouseClick(ctl<QPushButton>(v.get(), "btnRuta"), Qt::LeftButton);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion")), 34);
        // Locked after an import that went through; after a refused workbook it stays enabled, as
        // hoja_equivocada_vacia_la_ruta checks.
        QVERIFY(!ctl<QPushButton>(v.get(), "btnRuta")->isEnabled());
        auto* banco = ctl<Spread>(v.get(), "SpreadBanco");
        QCOMPARE(banco->filasConDatos(), 34);

        // the automatic run matches the 30 single lines
        Mensajes::responderCon({BtnSi});
        // The answer is queued first, because the question comes up inside this call.
        v->conciliarAutomatico();
        // The state tells how a line was settled: 1 by the automatic run, 2 by hand, 3 within the
        // company, 9 for a statement line under review, and 0 once restored.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion WHERE Status = 1")), 30);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Conciliado = 1")), 30);
        // 34 - 30 leaves T3132, X33, DEP34 and C01. They add up to 51349 cents, 513.49, the
        // commission being negative.
        QCOMPARE(banco->filasConDatos(), 4);
        QCOMPARE(ctl<QLabel>(v.get(), "lblNoConciliadoBanco")->text(), monto(26100 + 13199 + 13300 - 1250));
        tab->setCurrentIndex(0);
        captura(v.get(), "conciliacion-resumen");

        // by hand, statement side: the transfer with L31 and L32 (1 to 2)
        ModeloConciliacion& m = v->modelo();
        tab->setCurrentIndex(1);
        auto* movimiento = ctl<Spread>(v.get(), "SpreadMovimiento");
        banco->setCeldaActiva(1, filaDe(banco, 3, QStringLiteral("T3132")));
        // The click goes to the middle of the active row's first cell; grid rows count from 1 and
        // model indexes from 0, hence the - 1. The proposals ticked below must be loaded by now.
        QTest::mouseClick(banco->viewport(), Qt::LeftButton, {}, banco->visualRect(banco->model()->index(banco->filaActiva() - 1, 0)).center());
        QCOMPARE(movimiento->filasConDatos(), 10);   // every open line of the month
        marcar(m, {QStringLiteral("L31"), QStringLiteral("L32")});
        Mensajes::responderCon({BtnSi});
        // 130.00 + 131.00 makes the 261.00 of the transfer: it is the sum of the ticked lines that
        // has to agree, not each line.
        v->conciliarManualBanco();
        // A 1-to-2 match is stored as one link per ledger line, so two rows stand for the one
        // transfer.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace WHERE NumeroComprobante IN ('31', '32')")), 2);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("31")), 2);

        // statement side: the deposit a cent short of L33 passes
        banco->setCeldaActiva(1, filaDe(banco, 3, QStringLiteral("X33")));
        // No click this time: the proposals are loaded through the model, which takes the row from
        // 0. This has to come before marcar, which ticks what is loaded.
        m.cargarPropuestas(banco->filaActiva() - 1);
        marcar(m, {QStringLiteral("L33")});
        // 131.99 against 132.00: a cent of difference is accepted, unlike the 2.00 between L36
        // (135.00) and DEP34 (133.00) further down.
        v->conciliarManualBanco();   // answered with the default: Yes
        QCOMPARE(prueba::conciliado(c, QStringLiteral("33")), 2);
        captura(v.get(), "conciliacion-manual-banco");

        // company side: L36 against DEP34 is refused; L34 against it matches
        tab->setCurrentIndex(2);
        auto* bancoMes = ctl<Spread>(v.get(), "SpreadBancoMes");
        auto* empresa = ctl<Spread>(v.get(), "SpreadEmpresa");
        // L34 to L40: the ten open lines less L31, L32 and L33.
        QCOMPARE(empresa->filasConDatos(), 7);
        // The mark on DEP34 outlives the refused attempt below, so the second attempt changes
        // nothing but the ledger line.
        m.marcarBancoMes(filaDe(bancoMes, 3, QStringLiteral("DEP34")) - 1, true);
        // The document is in column 5 of this grid and in column 3 of the two bank grids.
        empresa->setCeldaActiva(1, filaDe(empresa, 5, QStringLiteral("L36")));
        // Emptied so that the text read after the call cannot be one left by an earlier step.
        Mensajes::limpiarRegistro();
        v->conciliarManualEmpresa();
        QCOMPARE(Mensajes::ultimoTexto(), ModeloConciliacion::kMsgMontos);
        empresa->setCeldaActiva(1, filaDe(empresa, 5, QStringLiteral("L34")));
        v->conciliarManualEmpresa();
        QCOMPARE(prueba::conciliado(c, QStringLiteral("34")), 2);
        QCOMPARE(contar(c, QStringLiteral("SELECT Status FROM Conciliacion WHERE Documento = 'DEP34'")), 2);
        // matched automatically: L01..L30; by hand: T3132, X33 (bank side) and DEP34 (company side)
        resumenCuadra(v.get(), (10000 + 12900) * 15, 26100 + 13199 + 13300);

        // review: the commission; L35 reconciled within the company
        m.marcarBancoMes(filaDe(bancoMes, 3, QStringLiteral("C01")) - 1, true);
        // Takes the statement line just ticked, C01, and gives it the status 9 instead of a match.
        v->revisarEmpresa();
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion WHERE Status = 9")), 1);
        empresa->setCeldaActiva(1, filaDe(empresa, 5, QStringLiteral("L35")));
        // The second argument names the grid the menu belongs to, and the entry acts by it: on
        // this one L35 is settled without a statement line, which gives 3.
        v->ejecutarMenu(QStringLiteral("Conciliar"), QStringLiteral("SpreadEmpresa"));
        QCOMPARE(prueba::conciliado(c, QStringLiteral("35")), 3);
        v->ejecutarMenu(QStringLiteral("Restaurar"), QStringLiteral("SpreadBancoMes"));   // not a grid that restores
        QCOMPARE(Mensajes::ultimoTexto(), ModeloConciliacion::kMsgNoRestaurar);
        captura(v.get(), "conciliacion-manual-empresa");

        // restore the 1-to-2 match from the company list with the lines matched by hand
        ctl<QCheckBox>(v.get(), "chkVerConciliacionManual")->click();
        // Lines matched by hand are not in this list until the box above is ticked, so the row of
        // L31 can be looked up only after that click.
        empresa->setCeldaActiva(1, filaDe(empresa, 5, QStringLiteral("L31")));
        // Restoring is asked for L31 alone, yet the match is undone as a whole: L32 and the
        // transfer T3132 go back to 0 with it.
        v->ejecutarMenu(QStringLiteral("Restaurar"), QStringLiteral("SpreadEmpresa"));
        QCOMPARE(prueba::conciliado(c, QStringLiteral("31")), 0);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("32")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT Status FROM Conciliacion WHERE Documento = 'T3132'")), 0);

        // the report: the open and review lines of both sides, as a PDF
        bool abierta = false;
        // Has to be in place before Imprimir is pressed below. Setting abierta through a reference
        // lets the test notice when the window never opened, in which case the checks in here
        // would not have run either.
        frmImprimirConciliacion::setGanchoPrueba([&](frmImprimirConciliacion& f) {
            abierta = true;
            f.elegir(ListaConciliacion::Todas);
            captura(&f, "conciliacion-imprimir");
        });
        prueba::pulsar("Imprimir");
        QVERIFY(abierta);
        QCOMPARE(sesion().CuentaConciliacion, kBanco);
        // The query is built again from the session's data and run here, so that its lines can be
        // counted without a preview; the same rows then feed the PDF. Of the ten ledger lines left
        // by the automatic run, L33, L34 and L35 are settled and stay out.
        const OrigenReporte o = origenConciliacion(ListaConciliacion::Todas, DatosReporteConciliacion::deLaSesion(c, kBanco));
        const Recordset rs = c.consultar(o.texto, o.valores);
        // company: L31, L32, L36..L40 open (7); bank: T3132 and C01 open (2); review: C01 (1)
        QCOMPARE(rs.cantidad(), 7 + 2 + 1);
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/conciliacion.pdf");
        ReporteAPdf(RutaReporteEnCarpeta(QStringLiteral("/crpConciliacion.rpt")), rs, pdf);
        QVERIFY(QFile::exists(pdf));
        // The text is checked where pdftotext is available; elsewhere the test goes no further
        // than the file being there.
        if (prueba::hayPdftotext()) {
            const QString t = prueba::textoPdf(pdf);
            QVERIFY(t.contains(QStringLiteral("DOCUMENTOS POR REVISAR DEL BANCO")));
            QVERIFY(t.contains(QStringLiteral("COMISION BANCARIA")));
        }
        if (!qEnvironmentVariable("LIBRANTA_CAPTURAS").isEmpty() && prueba::motor() == Motor::SQLite) {
            const QString copia = qEnvironmentVariable("LIBRANTA_CAPTURAS") + QStringLiteral("/conciliacion.pdf");
            // QFile::copy does not overwrite, so a copy from an earlier run is removed first.
            QFile::remove(copia);
            QFile::copy(pdf, copia);
        }

        // Cancelar: back to no account
        prueba::pulsar("Cancelar");
        QVERIFY(ctl<QLineEdit>(v.get(), "txtCodBanco")->text().isEmpty());
        QVERIFY(ctl<QPushButton>(v.get(), "btnRuta")->isEnabled());
        QCOMPARE(tab->tabText(0), QStringLiteral("Banco"));
        QCOMPARE(banco->filasConDatos(), 0);
    }

    // "Imprimir" of the report window closes it and previews the list: the
    // preview is in front of the main window, owned by it, with the
    // keyboard, after the window has closed and handed the keyboard back.
    void la_vista_previa_queda_al_frente_al_cerrarse_la_ventana()
    {
        // One ledger line gives the report a row to show, and its L01 is what is looked for in the
        // preview's text.
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 10), QStringLiteral("L01"), 10000);
        QLabel principal(QStringLiteral("Ventana principal"));
        principal.setAlignment(Qt::AlignRight | Qt::AlignBottom);
        principal.setWindowTitle(QStringLiteral("Libranta"));
        principal.resize(1300, 740);
        principal.show();
        principal.activateWindow();
        // The window system grants activation some time after the call; without the wait the
        // window might take the keyboard later, in the middle of the checks.
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        // The preview is expected to have this window as its parent, so the session must know it
        // before the report is printed.
        sesion().VentanaPrincipal = &principal;
        sesion().CuentaConciliacion = kBanco;
        {
            frmImprimirConciliacion f;
            f.cargar();
            // mostrarModal does not return until the window closes, so the key press is queued
            // beforehand and sent from the dialog's own event loop. With &f as context, the call
            // is dropped if f is destroyed first.
            QTimer::singleShot(0, &f, [&f] {
                f.elegir(ListaConciliacion::SinConciliarEmpresa);
                QTest::keyClick(&f, Qt::Key_I, Qt::AltModifier);
            });
            f.mostrarModal();
        }
        // Checked after the block, once f has been destroyed: the preview has to live on without
        // the window that opened it.
        QCOMPARE(MotorReportes::instancia().vistas().size(), 1);
        VistaPreviaReporte* v = MotorReportes::instancia().vistas().first();
        // Tried repeatedly, since the keyboard is handed over through events that are still to
        // come.
        QTRY_COMPARE(QApplication::activeWindow(), v);
        QCOMPARE(v->parentWidget(), &principal);
        // The widget parent settles ownership; the transient parent is what the window system goes
        // by to keep the preview over the main window.
        QCOMPARE(v->windowHandle()->transientParent(), principal.windowHandle());
        QVERIFY(v->reporte().texto().contains(QStringLiteral("L01")));
        // The whole screen, to show what stands in front.
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        if (!carpeta.isEmpty() && prueba::motor() == Motor::SQLite) {
            // Gives the desktop time to draw before the screen is grabbed.
            QTest::qWait(300);
            v->screen()->grabWindow(0).save(carpeta + QStringLiteral("/crpConciliacion-vista-previa-al-frente.png"));
        }
        // The preview is a child of principal, a local, so it is closed, and the events this
        // raises are handled, while principal still exists.
        MotorReportes::instancia().cerrarVistas();
        QCoreApplication::processEvents();
        // Put back before principal goes out of scope, as the session outlives this test.
        sesion().VentanaPrincipal = nullptr;
    }

    void el_xls_se_importa_igual()
    {
        auto v = abrir<frmConciliacionBancaria>("mnu_conciliacionbancaria");
        v->elegirCuenta(kBanco, QStringLiteral("BANCO MERCANTIL"));
        // Account and file are given by method calls, so no button or file dialog takes part.
        v->importarArchivo(QStringLiteral(LIBRANTA_TEST_DATOS "/estado.xls"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion")), 3);
        QCOMPARE(ctl<Spread>(v.get(), "SpreadBanco")->filasConDatos(), 3);
    }

    // The dialog opens on a filter that shows both formats; after an
    // import one message says what became of every row read.
    void la_importacion_da_cuenta_de_cada_fila()
    {
        const QStringList filtros = ImportacionEstado::kFiltroArchivos.split(QStringLiteral(";;"));
        const QString primero = filtros.value(0);
        // What follows the opening bracket, less the closing one, is split at the spaces: "(*.xls
        // *.xlsx)" gives the two patterns compared below.
        const QStringList patrones =
            primero.mid(primero.indexOf('(') + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(patrones, (QStringList{QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}));
        QVERIFY(primero.startsWith(QStringLiteral("Libros de Excel")));
        QCOMPARE(filtros.size(), 3);

        // Two lines of July around one of June, so that each run has both lines of the month and
        // one to leave out.
        const QString ruta = prueba::escribirXlsx(
            QStringLiteral("tres.xlsx"), kBanco,
            {kEncabezado, {QDate(2020, 7, 3), QStringLiteral("FC"), QStringLiteral("A1"), QStringLiteral("UNO"), 10.0},
             {QDate(2020, 6, 30), QStringLiteral("FC"), QStringLiteral("J1"), QStringLiteral("JUNIO"), 20.0},
             {QDate(2020, 7, 4), QStringLiteral("FC"), QStringLiteral("A2"), QStringLiteral("DOS"), 30.0}});
        auto v = abrir<frmConciliacionBancaria>("mnu_conciliacionbancaria");
        v->elegirCuenta(kBanco, QStringLiteral("BANCO MERCANTIL"));
        Mensajes::limpiarRegistro();
        v->importarArchivo(ruta);
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Se leyeron 3 líneas del estado de cuenta: 2 importadas, "
                                                         "1 de otro mes (no se importan) y 0 ya registradas."));
        // the same workbook again, after Cancelar and the same account
        prueba::pulsar("Cancelar");
        v->elegirCuenta(kBanco, QStringLiteral("BANCO MERCANTIL"));
        Mensajes::limpiarRegistro();
        // Cancelar has cleared the window but not the table, so both July lines are recognised.
        // The June line was not stored the first time and counts again as of another month, not as
        // already registered.
        v->importarArchivo(ruta);
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Se leyeron 3 líneas del estado de cuenta: 0 importadas, "
                                                         "1 de otro mes (no se importan) y 2 ya registradas."));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion")), 2);
    }

    void hoja_equivocada_vacia_la_ruta()
    {
        auto v = abrir<frmConciliacionBancaria>("mnu_conciliacionbancaria");
        v->elegirCuenta(kBanco, QStringLiteral("BANCO MERCANTIL"));
        // The other workbooks name their sheet after the account; 9999 is not the account chosen
        // here, so the import must refuse it.
        const QString ruta = prueba::escribirXlsx(QStringLiteral("otra.xlsx"), QStringLiteral("9999"), {kEncabezado});
        v->importarArchivo(ruta);
        QCOMPARE(Mensajes::ultimoTexto(), ImportacionEstado::kMsgHoja);
        // The refused path is cleared and the button stays enabled, so another workbook can be
        // chosen at once.
        QVERIFY(ctl<QLineEdit>(v.get(), "txtRuta")->text().isEmpty());
        QVERIFY(ctl<QPushButton>(v.get(), "btnRuta")->isEnabled());
    }

    void el_formato_del_estado()
    {
        frmFormatoConciliacion f;
        f.show();
        captura(&f, "conciliacion-formato");
        // The key is sent to the window itself and has to close it; f is a local, so it can still
        // be asked afterwards whether it is visible.
        QTest::keyClick(&f, Qt::Key_Space);
        QVERIFY(!f.isVisible());
    }
};

LIBRANTA_DB_TEST(PruebaVentanaConciliacion)
#include "ventanas_test.moc"
