/*
 * Exercises the withholding windows from the outside: it presses their buttons, fills their boxes,
 * then checks the boxes, the messages shown, the report previews and the rows left in the
 * database. Some tests open one window directly, while the long one goes through the main window's
 * menu; either way activa_ holds the window that the record protocol is to act on. Before each
 * test init() opens the database and installs an answer for the lookup list, and cleanup() takes
 * these down again. Messages are recorded rather than read by a person, so a test clears the
 * record and queues its answers before the button that raises the questions.
 */
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include "ledgers/frmlistados.h"
#include "reports/imprimir.h"
#include "reports/reporte.h"
#include "reports/vistaprevia.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "testkit/ventanas.h"
#include "withholding/codigos.h"
#include "withholding/frmcomprobanteretencion.h"
#include "withholding/frmcomprobanteretencionmultiple.h"
#include "withholding/frmreporteretiva.h"
#include "withholding/impresionretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;
using prueba::ctl;

// The window "Comprobante de Retención (IVA)" opened from its menu node in
// the main window and driven through the record protocol, as a user does:
// a voucher keyed by hand and posted, one taken over from an accounting
// voucher, the '006' voucher in "Verificar Comprobantes". The workstation
// reads numbers in English; the boxes keep the program's convention. With
// LIBRANTA_CAPTURAS set to a folder, the windows are saved there.
class PruebaVentanaRetencion : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }
    // The lookup list's answer: the row `elegir` names in the real result.
    std::function<int(const Recordset&)> elegir;

    QDate hoy() const { return QDate::currentDate(); }

    // Clicks the menu node and takes whatever window the MDI area then has active. The result also
    // goes into activa_, so later button presses reach this window. It is null when no subwindow
    // is active, in which case activa_ keeps its old value, or when the subwindow's widget is not
    // a VentanaRegistro.
    VentanaRegistro* abrirPorMenu(frmPrincipal& p, const char* nodo, const char* titulo)
    {
        p.clicMenu(QLatin1String(nodo), QString::fromUtf8(titulo));
        QMdiSubWindow* s = p.area()->activeSubWindow();
        if (!s)
            return nullptr;
        activa_ = qobject_cast<VentanaRegistro*>(s->widget());
        return activa_;
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeRetencion(c());
        // The process month is the current one, so that rows the tests date with hoy() fall inside
        // the period the windows work on.
        sesion().MesProceso = hoy().month();
        sesion().AnoProceso = hoy().year();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The default choice is the first row, or -1, meaning nothing chosen, when the result is
        // empty. A test may replace it at any time, because the handler below reads elegir on each
        // call.
        elegir = [](const Recordset& r) { return r.vacio() ? -1 : 0; };
        // Stands in for the lookup dialog: it runs the window's own query against the database and
        // returns the chosen row as text, one entry per column, with null turned into an empty
        // string. A negative index gives an empty list.
        Protocolo::principal().catalogo = [this](const QString& sql, const QVariantList& valores) {
            QVariantList v = valores;
            // The values can include this marker, which is not a query parameter; left in, it
            // would be bound to a placeholder and the count would no longer match.
            v.removeAll(QStringLiteral("SinMsj"));
            const Recordset r = c().consultar(sql, v);
            const int i = elegir(r);
            QStringList fila;
            for (int k = 0; i >= 0 && k < r.columnas(); ++k)
                fila << (r.valor(i, k).isNull() ? QString() : r.valor(i, k).toString());
            return fila;
        };
    }
    // Undoes what init() and the test changed in shared objects. The lookup handler is dropped,
    // the preview windows are closed and the default locale goes back to C, and the connection is
    // closed last, after everything that might still use it.
    void cleanup()
    {
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        Protocolo::principal().ventanaActiva = [this] { return activa_; };
        // Asks first whether the engine exists, so that a test which printed nothing does not
        // reach for the instance just to close its views.
        if (MotorReportes::creado())
            MotorReportes::instancia().cerrarVistas();
        QLocale::setDefault(QLocale::c());
        Mensajes::modoNormal();
        c().cerrar();
    }

    void menu_y_derechos()
    {
        // The comparison covers order as well as content: the granted options must come back in
        // exactly this sequence.
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ANA"), QStringLiteral("mnu_comprobanteretencion")),
                 (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Cancelar", "Guardar", "Aprobar", "Reprobar",
                              "Salir"}));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo = 'mnu_comprobanteretencion'")), 2);
    }

    // In a branch the window says so and closes.
    void solo_casa_matriz()
    {
        // The company has to be switched before the window opens, since the refusal is raised
        // while it is opening.
        sesion().EmpresaActual = QStringLiteral("S-1");
        auto v = abrir<frmComprobanteRetencion>("mnu_comprobanteretencion");
        QCOMPARE(Mensajes::ultimoTexto(), retencion::MsgSoloMatriz);
        QVERIFY(v->descargada());
        // Both holders let go of the window here. Otherwise activa_ would point at a deleted
        // object, and the smart pointer would delete it a second time.
        activa_ = nullptr;
        v.release();   // it deletes itself once closed
    }

    // Approval through the toolbar, then the last voucher deleted: the
    // window shows the one before it.
    void aprobar_y_eliminar()
    {
        // Two vouchers with sequences 1 and 2 and invoices F-1 and F-2. They are inserted before
        // the window opens, because it shows the latest one from the start. The statement sets no
        // approval column, and the checks below expect such a voucher to appear as approved.
        for (int n : {1, 2})
            c().ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                        "FechaEmision, FechaFactura, FechaRecibido, TipoTransaccion, TipoComprobante, "
                                        "NumeroComprobante, GeneradoAutomatico, NumeroFactura) "
                                        "VALUES ('J-1', 'J-1', ?, 2026, 3, ?, ?, ?, ?, 1, '001', '12', 1, ?)"),
                         {n, prueba::kProveedor, hoy(), hoy(), hoy(), QStringLiteral("F-%1").arg(n)});
        auto v = abrir<frmComprobanteRetencion>("mnu_comprobanteretencion");
        auto* etiqueta = ctl<QLabel>(v.get(), "lblAprobado");
        // isVisibleTo() asks whether the label would show if the window did, so the check does not
        // depend on the window being on screen.
        QVERIFY(etiqueta->isVisibleTo(v.get()));
        QCOMPARE(etiqueta->text(), retencion::TextoAprobado);
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtSecuencia")->text(), QStringLiteral("2"));
        // Approve and disapprove exclude each other: an approved voucher offers only the second,
        // and after the disapproval below the two swap.
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(opcion::Aprobar));
        QVERIFY(v->tlbregistro()->visibleYHabilitado(opcion::Reprobar));
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        pulsar("Reprobar");
        // The question is the first message recorded since the register was cleared; whatever
        // follows the answer does not disturb this check.
        QCOMPARE(Mensajes::registrados().first().texto, QStringLiteral("Desea Reprobar el Comprobante de Retención de IVA...?"));
        QCOMPARE(etiqueta->text(), retencion::TextoSinAprobar);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(opcion::Aprobar));
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(opcion::Reprobar));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION_BITACORA WHERE Operacion = 'REPROBACION'")), 1);
        captura(v.get(), "comprobante-retencion-sin-aprobar");
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        // With voucher 2 gone the window falls back to voucher 1. That one still reads as
        // approved, because the disapproval touched only the deleted voucher.
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtSecuencia")->text(), QStringLiteral("1"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtNumeroFactura")->text(), QStringLiteral("F-1"));
        QCOMPARE(etiqueta->text(), retencion::TextoAprobado);
    }

    // The multi-invoice window: empty on opening, the lookup lists every
    // voucher latest first and shows the chosen header; "Guardar" writes
    // nothing.
    // The declaration: the month so far, "Imprimir" only, the company's
    // vouchers received in the range on the legal landscape layout.
    void declaracion()
    {
        // Amounts are stored in cents: a base of 100000 is 1.000,00, and 16% of it is the tax of
        // 16000. The receipt date is today, the last day of the window's default range, so this
        // row also shows that the upper limit is included.
        c().ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                    "FechaEmision, FechaFactura, FechaRecibido, TipoTransaccion, TipoComprobante, "
                                    "BaseImponible, Alicuota, Impuesto, PorcentajeRetencion, NumeroFactura) "
                                    "VALUES ('J-1', 'J-1', 1, ?, ?, ?, ?, ?, ?, 1, '001', 100000, '16.00', 16000, '75.00', 'F-1')"),
                     {hoy().year(), hoy().month(), prueba::kProveedor, hoy(), hoy(), hoy()});
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ANA"), QStringLiteral("mnu_reporteretiva")),
                 (QStringList{"Imprimir", "Salir"}));
        auto v = abrir<frmReporteRetIva>("mnu_reporteretiva");
        QCOMPARE(v->windowTitle(), QStringLiteral("Retención de I.V.A"));
        QCOMPARE(v->dtpDesde->date(), QDate(hoy().year(), hoy().month(), 1));
        QCOMPARE(v->dtpHasta->date(), hoy());
        QCOMPARE(ctl<QGroupBox>(v.get(), "fraOrden")->title(), QStringLiteral("Fecha Recibido:"));
        captura(v.get(), "declaracion-retencion-iva");
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        // A report that cannot run, or finds nothing, speaks through a message, so an empty
        // register means that it was produced. If it fails, the last message is printed as the
        // reason.
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(QStringLiteral("/crpDeclaracion.rpt")));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 1);
        VistaPreviaReporte* vista = MotorReportes::instancia().vistas().first();
        vista->resize(1100, 600);
        vista->fijarZoom(75);
        captura(vista, "declaracion-retencion-iva-reporte");
        MotorReportes::instancia().cerrarVistas();
        // A range with no voucher: the runner's message.
        v->dtpDesde->setDate(hoy().addDays(1));
        // The range runs from tomorrow to the day after, which leaves out the only voucher,
        // received today.
        v->dtpHasta->setDate(hoy().addDays(2));
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe ningún registro para el criterio específicado."));
    }

    void multiple()
    {
        // The two vouchers differ in supplier and issue date, voucher 1 being of 1 March and
        // voucher 2 of 2 March, so the header shown after the lookup tells which row was taken.
        for (int n : {1, 2})
            c().ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                        "FechaEmision, FechaFactura, FechaRecibido, TipoTransaccion, TipoComprobante) "
                                        "VALUES ('J-1', 'J-1', ?, 2026, 3, ?, ?, ?, ?, 1, '001')"),
                         {n, n == 1 ? prueba::kProveedor : prueba::kOtroProveedor, QDate(2026, 3, n), hoy(), hoy()});
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ANA"), QStringLiteral("mnu_comprobanteretencionmultiple")),
                 (QStringList{"Nuevo", "Modificar", "Buscar", "Cancelar", "Guardar", "Salir"}));
        auto v = abrir<frmComprobanteRetencionMultiple>("mnu_comprobanteretencionmultiple");
        auto* secuencia = ctl<QLineEdit>(v.get(), "txtSecuencia");
        QVERIFY(secuencia->text().isEmpty());
        QStringList listados;
        // Notes the first column of every row offered, then picks index 1, the second row. As the
        // list runs 2, 1, that is voucher 1. The lambda refers to a local list, and init()
        // replaces elegir before the next test.
        elegir = [&listados](const Recordset& r) {
            for (int i = 0; i < r.cantidad(); ++i)
                listados << r.valor(i, 0).toString();
            return 1;
        };
        pulsar("Buscar");
        QCOMPARE(listados, (QStringList{"2", "1"}));
        QCOMPARE(secuencia->text(), QStringLiteral("1"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtNombreProveedor")->text(), QStringLiteral("SUMINISTROS ANDINOS"));
        QCOMPARE(ctl<QDateEdit>(v.get(), "txtFechaEmision")->date(), QDate(2026, 3, 1));
        captura(v.get(), "comprobante-retencion-multiple");
        pulsar("Nuevo");
        ctl<QLineEdit>(v.get(), "txtProveedor")->setText(prueba::kProveedor);
        ctl<QLineEdit>(v.get(), "txtNombreProveedor")->setText(QStringLiteral("X"));
        pulsar("Guardar");
        // Saving leaves the window in its new-record state and the table at two rows. Cancelling
        // then returns to voucher 1, the one on display before, and not to the latest.
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION")), 2);
        pulsar("Cancelar");
        QCOMPARE(secuencia->text(), QStringLiteral("1"));
    }

    void tecleado_tomado_y_verificado()
    {
        // The windows of this test live inside the main window, so the protocol is told to use the
        // one that abrirPorMenu() stored last.
        Protocolo::principal().ventanaActiva = [this] { return activa_; };
        frmPrincipal p;
        p.cargar(false);
        p.resize(1100, 760);
        p.show();
        auto* v = abrirPorMenu(p, "mnu_comprobanteretencion", "Comprobante de Retención (IVA)");
        QVERIFY(v);
        // There is no voucher yet, hence no approval state to display.
        QVERIFY(!ctl<QLabel>(v, "lblAprobado")->isVisible());

        // A voucher keyed by hand: the take-over declined (No by default).
        Mensajes::limpiarRegistro();
        pulsar("Nuevo");
        QCOMPARE(Mensajes::ultimoTexto(), retencion::PreguntaCarga);
        auto* proveedor = ctl<QLineEdit>(v, "txtProveedor");
        auto* base = ctl<QLineEdit>(v, "txtBaseImponible");
        auto* iva = ctl<QLineEdit>(v, "txtImpuesto");
        QVERIFY(!ctl<QLineEdit>(v, "txtAlicuota")->isEnabled());
        QCOMPARE(ctl<QLineEdit>(v, "txtAlicuota")->text(), QStringLiteral("16,00"));
        QCOMPARE(ctl<QLineEdit>(v, "txtPorcentajeRetencion")->text(), QStringLiteral("75,00"));
        // Return makes the window look up what was typed: the box must end up with the supplier's
        // code and the name box must be filled from the database.
        proveedor->setText(QStringLiteral("J-3"));
        QTest::keyClick(proveedor, Qt::Key_Return);
        QCOMPARE(proveedor->text(), prueba::kProveedor);
        QCOMPARE(ctl<QLineEdit>(v, "txtNombreProveedor")->text(), QStringLiteral("SUMINISTROS ANDINOS"));
        ctl<QLineEdit>(v, "txtNumeroFactura")->setText(QStringLiteral("F-0001"));
        ctl<QLineEdit>(v, "txtControlFactura")->setText(QStringLiteral("00-0001"));
        // Typed in the program's convention on an English workstation.
        base->setText(QStringLiteral("1.234,56"));
        // setText() does not emit editingFinished, so the signal is sent by hand to trigger the
        // calculation. The tax is 16% of 1.234,56, which is 197,5296 and rounds to 197,53.
        emit base->editingFinished();
        QCOMPARE(iva->text(), QStringLiteral("197,53"));
        Mensajes::limpiarRegistro();
        pulsar("Guardar");   // Yes to the posting and print questions, No to the address
        // No answers are queued, so each question takes its default button. The list fixes their
        // order: posting, printing the voucher, the supplier's address, and printing the posting
        // numbered 1. Index 2 below is the address question, whose default is No.
        QCOMPARE(textos(), (QStringList{retencion::PreguntaCausacion, impresion_retencion::PreguntaImprimir,
                                        impresion_retencion::PreguntaDireccion,
                                        impresion_retencion::preguntaCausacion(QStringLiteral("1"))}));
        QCOMPARE(Mensajes::registrados().at(2).porDefecto, int(BtnNo));
        // One preview for the withholding voucher and one for its posting. The posting is printed
        // last, so ultimaRuta() and ultimo() refer to it, while first() is the withholding
        // voucher.
        QCOMPARE(MotorReportes::instancia().vistas().size(), 2);
        QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(QStringLiteral("/crpComprobante_MEDIA.rpt")));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 2);
        {
            VistaPreviaReporte* vista = MotorReportes::instancia().vistas().first();
            vista->resize(1100, 700);
            vista->fijarZoom(75);
            captura(vista, "comprobante-retencion-impreso");
        }
        MotorReportes::instancia().cerrarVistas();
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        QCOMPARE(ctl<QLineEdit>(v, "txtSecuencia")->text(), QStringLiteral("1"));
        QCOMPARE(ctl<QLineEdit>(v, "TxtMes")->text(), QStringLiteral("%1").arg(hoy().month(), 2, 10, QLatin1Char('0')));
        // The amount withheld is 75% of the tax: 19753 cents give 14814,75, rounded to 14815.
        QCOMPARE(contar(c(), QStringLiteral("SELECT SUM(ValorCredito) FROM MOVIMIENTO WHERE TipoComprobante = '006'")), 14815);
        QCOMPARE(contar(c(), QStringLiteral("SELECT BaseImponible FROM COMPROBANTERETENCION WHERE Secuencia = 1")), 123456);
        QVERIFY(tlbregistro(v)->visibleYHabilitado(opcion::Modificar));
        captura(&p, "comprobante-retencion-tecleado");

        // A voucher taken over from an accounting voucher of the month.
        const QDate dia(hoy().year(), hoy().month(), 1);
        // Three lines that make up a balanced voucher: the tax of 16000 on the debit side against
        // 12000 withheld, which is 75% of it, and the remaining 4000. All carry document D-77 and
        // the same supplier; only the first has the control number.
        prueba::movimiento(c(), QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("24080201"), 16000, 0, dia,
                           QStringLiteral("FC"), QStringLiteral("D-77"), prueba::kOtroProveedor, QString(),
                           QStringLiteral("CTRL-77"));
        prueba::movimiento(c(), QStringLiteral("001"), QStringLiteral("12"), 2, QStringLiteral("240810"), 0, 12000, dia,
                           QStringLiteral("FC"), QStringLiteral("D-77"), prueba::kOtroProveedor);
        prueba::movimiento(c(), QStringLiteral("001"), QStringLiteral("12"), 3, QStringLiteral("220501"), 0, 4000, dia,
                           QStringLiteral("FC"), QStringLiteral("D-77"), prueba::kOtroProveedor);
        Mensajes::limpiarRegistro();
        // This time the take-over question is answered with Yes, so the boxes are filled from the
        // voucher just inserted.
        Mensajes::responderCon({BtnSi});
        pulsar("Nuevo");
        QCOMPARE(proveedor->text(), prueba::kOtroProveedor);
        QCOMPARE(ctl<QLineEdit>(v, "txtNumeroFactura")->text(), QStringLiteral("D-77"));
        QCOMPARE(ctl<QLineEdit>(v, "txtControlFactura")->text(), QStringLiteral("CTRL-77"));
        // The base is consistent with the tax line: 160,00 at 16% corresponds to 1.000,00.
        QCOMPARE(base->text(), QStringLiteral("1.000,00"));
        QCOMPARE(iva->text(), QStringLiteral("160,00"));
        QVERIFY(ctl<QRadioButton>(v, "optImpuesto_0")->isChecked());
        ctl<QDateEdit>(v, "txtFecha")->setDate(dia);
        ctl<QDateEdit>(v, "txtFechaRecibido")->setDate(dia);
        captura(&p, "comprobante-retencion-tomado");
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnNo});
        pulsar("Guardar");   // nothing posted: only the voucher's print offered
        // The withholding is already in the accounts through the voucher taken over, so no posting
        // is offered. The count of '006' lines below therefore stays at the two written for the
        // first voucher.
        QCOMPARE(textos(), QStringList{impresion_retencion::PreguntaImprimir});
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
        QCOMPARE(ctl<QLineEdit>(v, "txtSecuencia")->text(), QStringLiteral("2"));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '006'")), 2);
        QCOMPARE(contar(c(), QStringLiteral("SELECT GeneradoAutomatico FROM COMPROBANTERETENCION WHERE Secuencia = 2")), 1);

        // The first one found again, its amount corrected: posted anew.
        elegir = [](const Recordset& r) { return r.cantidad() - 1; };
        // The lookup now answers with its last row, which is voucher 1, the oldest.
        pulsar("Buscar");
        QCOMPARE(ctl<QLineEdit>(v, "txtSecuencia")->text(), QStringLiteral("1"));
        QCOMPARE(base->text(), QStringLiteral("1.234,56"));
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        pulsar("Imprimir");   // with the supplier's address
        QCOMPARE(textos(), QStringList{impresion_retencion::PreguntaDireccion});
        QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(QStringLiteral("/crpRetencion2.rpt")));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().valor(0, 5).toLongLong(), 1LL);
        MotorReportes::instancia().cerrarVistas();
        pulsar("Modificar");
        // Only the base can be edited; the tax stays locked because it is worked out from the
        // base.
        QVERIFY(base->isEnabled());
        QVERIFY(!iva->isEnabled());
        // In the program's convention the dot separates thousands, so this is one thousand and not
        // one.
        base->setText(QStringLiteral("1.000"));
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi, BtnNo, BtnNo});
        pulsar("Guardar");   // posted anew; neither print
        // The first question names the posting being replaced, number 1, and the last one names
        // the new posting, number 2.
        QCOMPARE(textos(), (QStringList{retencion::preguntaRecausar(QStringLiteral("1")), impresion_retencion::PreguntaImprimir,
                                        impresion_retencion::preguntaCausacion(QStringLiteral("2"))}));
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
        // The corrected amount, step by step: 16% of 1.000,00 is 160,00, and 75% of that is
        // 120,00, or 12000 cents. The filter on number 2 keeps any other '006' posting out of the
        // sum.
        QCOMPARE(contar(c(), QStringLiteral("SELECT SUM(ValorCredito) FROM MOVIMIENTO WHERE TipoComprobante = '006' "
                                            "AND NumeroComprobante = '2'")),
                 12000);

        // The '006' vouchers in "Verificar Comprobantes".
        auto* w = abrirPorMenu(p, "mnu_verificarcomp", "Verificar Comprobantes");
        QVERIFY(w);
        // The year and month boxes belong to this particular window, so the general record window
        // has to be cast before they can be reached.
        auto* rep = qobject_cast<frmRepVerificacionComp*>(w);
        QVERIFY(rep);
        rep->txtAno->setText(QString::number(hoy().year()));
        // The list index starts at 0, so March, month 3, is index 2.
        rep->cmbMes->setCurrentIndex(hoy().month() - 1);
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        const Recordset& filas = MotorReportes::instancia().ultimo()->filas();
        QStringList vistos;
        // Gathers every cell of the report into one list, so the check does not depend on which
        // column holds the voucher type. Cells are trimmed because the comparison is exact, and
        // the whole list is printed if it fails.
        for (int i = 0; i < filas.cantidad(); ++i)
            for (int k = 0; k < filas.columnas(); ++k)
                vistos << filas.valor(i, k).toString().trimmed();
        QVERIFY2(vistos.contains(QStringLiteral("006")), qPrintable(vistos.join(QLatin1Char('|'))));
        QWidget* vista = MotorReportes::instancia().vistas().first();
        vista->resize(1100, 520);
        captura(vista, "verificar-comprobantes-006");
    }

private:
    // Returns the message texts in the order they were recorded. The register keeps growing until
    // it is cleared, so callers clear it just before the step they want to examine.
    static QStringList textos()
    {
        QStringList t;
        for (const auto& m : Mensajes::registrados())
            t << m.texto;
        return t;
    }
    static BarraRegistro* tlbregistro(VentanaRegistro* v) { return v->tlbregistro(); }
};

LIBRANTA_DB_TEST(PruebaVentanaRetencion)
#include "ventanas_test.moc"
