/*
 * Drives the voucher window frmRegistro through its Aprobar and Buscar options against a test
 * database, then checks the resulting rows, messages, previews and window state. A test seeds
 * table rows, opens the window by its menu key, queues its answers and calls OpcionMenu, which
 * raises the questions while it runs. Messages take their answers from the queue in Mensajes,
 * while modal dialogs are worked by the timer in Guion. init and cleanup set up and take down the
 * database, session, simulated printer and main window around each test, so no test depends on
 * rows left by another.
 */
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "journal/aprobacion.h"
#include "journal/frmcargarregistro.h"
#include "journal/frmopcionregistro.h"
#include "journal/frmregistro.h"
#include "journal/tests/datos_prueba.h"
#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "shell/abrirforma.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

using namespace lib;
using prueba::contar;

namespace {

// Stands in for the payment-voucher print: records its five inputs and
// closes itself once shown.
class ImpresionEgresoPrueba : public Ventana {
    Q_OBJECT
    Q_PROPERTY(QString UsuarioComp MEMBER UsuarioComp)
    Q_PROPERTY(int AnoComp MEMBER AnoComp)
    Q_PROPERTY(int MesComp MEMBER MesComp)
    Q_PROPERTY(QString TipoComp MEMBER TipoComp)
    Q_PROPERTY(QString NumeroComp MEMBER NumeroComp)
public:
    QString UsuarioComp, TipoComp, NumeroComp;
    int AnoComp = 0, MesComp = 0;
    // Static because the window has closed by the time the test reads the list. init empties it,
    // so entries of one test do not reach the next.
    static inline QStringList vistas;

protected:
    void Cargar() override
    {
        // One entry per print, in the order user, year, month, type, number, as in
        // ANA|2026|3|002|1.
        vistas << QStringList{UsuarioComp, QString::number(AnoComp), QString::number(MesComp), TipoComp, NumeroComp}.join(
            QLatin1Char('|'));
        // The zero delay puts the close off until control is back in the event loop, so the window
        // is not unloaded from inside its own Cargar.
        QTimer::singleShot(0, this, [this] { descargar(); });
    }
};

// Answers the modal dialogs as they come up, one step each, in order: each
// step gets the dialog shown at that moment.
struct Guion {
    QVector<std::function<void(QWidget*)>> pasos;
    QTimer reloj;
    // Object names of the dialogs answered, in order. A dialog that comes up once the steps have
    // run out is not entered here.
    QStringList vistos;
    Guion()
    {
        // A modal dialog blocks the call that opened it but runs an event loop, so a repeating
        // timer still fires and can work the dialog. The timer is a member, so answering ends with
        // the Guion, which must stay in scope for the whole menu call.
        reloj.setInterval(20);
        QObject::connect(&reloj, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            // A tick with no dialog up just waits for the next one. With no step left, a further
            // dialog stays open and the menu call does not return. The size test ends the script
            // after 21 dialogs.
            if (!m || pasos.isEmpty() || vistos.size() > 20)
                return;
            // The name is noted before the step runs, because the step may close the dialog.
            vistos << m->objectName();
            auto paso = pasos.takeFirst();
            // Qt does not fire a timer again while its own handler is running, so the wait inside
            // captura cannot start the next step on the same dialog. A step must return before the
            // following dialog can be answered.
            paso(m);
        });
        reloj.start();
    }
};

} // namespace

// Aprobar from the window as the user does it: the question, the
// approval, the print (the payment-voucher print for a payment type, else
// the voucher preview after the ISLR question), the reset.
class PruebaVentanaAprobacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    std::unique_ptr<frmPrincipal> principal;

    void captura(QWidget* w, const QString& nombre)
    {
        // Pictures are taken only when this variable names a folder. Otherwise the method returns
        // at once, so the tests must not rely on its wait.
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        if (carpeta.isEmpty() || !w)
            return;
        QDir().mkpath(carpeta);
        if (auto* vista = qobject_cast<VistaPreviaReporte*>(w))
            vista->fijarZoom(60);
        // Runs the event loop briefly so that pending painting, and the new zoom of a preview,
        // reach the window before it is grabbed.
        QTest::qWait(50);
        w->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // Gives null if the menu key opens nothing or a window of another class.
    frmRegistro* abrir() { return qobject_cast<frmRegistro*>(AbrirFormaMenu(QStringLiteral("mnu_registro"))); }

private slots:
    void init()
    {
        // The database comes first, since the USUARIOGRUPO insert below already needs an open
        // connection.
        prueba::abrirBaseDelDiario(c);
        prueba::sesionDe(prueba::contexto());
        sesion().RutaReporteActual = CarpetaReportesPredeterminada();
        sesion().NombreDelSistema = QStringLiteral("Libranta");
        sesion().NombreEmpresaActual = sesion().NombreMatrizActual = QStringLiteral("EMPRESA J-1");
        sesion().CodigoEmpresaEncabezado = QStringLiteral("J-1");
        sesion().DireccionEmpresaActual = sesion().DireccionMatrizActual = QStringLiteral("AV. URDANETA, CARACAS");
        sesion().TelefonoEmpresaActual = QStringLiteral("0212-5550000");
        sesion().EtiquetaIDEmpresa = QStringLiteral("RIF");
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        Impresoras::simular({QStringLiteral("Printer A")}, QStringLiteral("Printer A"), prueba::carpetaTemporal());
        ImpresionEgresoPrueba::vistas.clear();
        // Takes the name of the payment-voucher print, so approving a payment type opens the
        // recording window. Being modal, it has closed again before OpcionMenu returns, and the
        // test can read its list straight away.
        RegistroVentanas::instancia().registrar(QStringLiteral("frmImprimirComp"), TipoVentana::Modal,
                                                [] { return new ImpresionEgresoPrueba; });
        principal = std::make_unique<frmPrincipal>();
        principal->cargar(false);
        principal->show();
    }
    void cleanup()
    {
        RegistroVentanas::instancia().quitar(QStringLiteral("frmImprimirComp"));
        MotorReportes::instancia().cerrarVistas();
        // Previews and child windows go before the main window, and the database closes last,
        // after the windows that worked on it are gone.
        if (principal)
            principal->cerrarHijas();
        principal.reset();
        Impresoras::real();
        prueba::cerrarBaseDelDiario(c);
    }

    void aprobar_y_ver_la_vista_previa()
    {
        // A balanced voucher, 100050 on each side. Its first line carries a third party and a
        // ConceptoRetencion, which the ISLR receipt needs; reabrir_y_copiar has no such concept
        // and queues only the answer to the approval.
        prueba::linea(c, 1, QStringLiteral("2101001"), 100050, 0,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}, {QStringLiteral("ConceptoRetencion"), QStringLiteral("001")}});
        prueba::linea(c, 2, QStringLiteral("1105002"), 0, 100050);
        // The intercompany line's counterpart voucher in the branch S-1.
        for (int i = 1; i <= 2; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                                      "NumeroComprobante, Usuario, Linea, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) "
                                      "VALUES ('J-1', 'J-1', 'S-1', 'J-1', '001', '', 'ANA', ?, ?, ?, ?, ?, 'PAGO POR CUENTA DE J-1')"),
                       {i, i == 1 ? QStringLiteral("1105001") : QStringLiteral("1101001"), QDate(2026, 3, 10),
                        i == 1 ? 100050 : 0, i == 2 ? 100050 : 0});
        frmRegistro* v = abrir();
        QVERIFY(v);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        captura(v, QStringLiteral("aprobar-antes"));
        // Yes to the approval, Yes to the ISLR receipt.
        Mensajes::responderCon({BtnSi, BtnSi});
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        QStringList textos;
        for (const Mensaje& m : Mensajes::registrados())
            textos << m.texto;
        // Compares the whole list, so an extra message, a missing one or a changed order fails the
        // test. The wording must match to the letter, grave accent included.
        QCOMPARE(textos, (QStringList{aprobacion::PreguntaAprobar, QStringLiteral("Desea imprimir el comprobante de retenciòn de ISLR?")}));
        // Two lines of J-1 from REGISTRO and two of S-1 from CONSOLIDACION make four. The S-1
        // lines were seeded without a number; approval numbers them and links them to voucher 1
        // through NumeroComprobanteConsolidacion.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE NumeroComprobante = '1'")), 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'S-1' AND "
                                          "NumeroComprobanteConsolidacion = '1'")), 2);
        // Approval moves the lines: both source tables must be empty once the rows are posted.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
        // The receipt's preview, then the voucher's.
        const QList<VistaPreviaReporte*> vistas = MotorReportes::instancia().vistas();
        QCOMPARE(vistas.size(), 2);
        QCOMPARE(vistas.last()->windowTitle(), QStringLiteral("Comprobantes"));
        QCOMPARE(vistas.first()->windowTitle(), QStringLiteral("Retencion de ISLR"));
        captura(vistas.last(), QStringLiteral("aprobar-vista-previa"));
        vistas.last()->irAPagina(1);
        captura(vistas.last(), QStringLiteral("aprobar-comprobante-hijo"));
        captura(vistas.first(), QStringLiteral("aprobar-retencion-islr"));
        // One audit row for each of the two reports.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")), 2);
        // The window is reset: no lines, "Aprobar" off, "Buscar" on.
        QVERIFY(v->modelo()->lineas().isEmpty());
        QVERIFY(v->modelo()->TxtNumero.isEmpty());
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Buscar")));
    }

    // A payment voucher goes to the payment-voucher print with its five
    // inputs; "No" and a refusal write nothing.
    void egreso_y_rechazos()
    {
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTE SET Egreso = 1 WHERE Codigo = '002'"));
        // 500 against 499 does not balance, so approval must stop with MsgDifieren before it asks
        // anything. No answer is queued for this call.
        prueba::linea(c, 1, QStringLiteral("1101001"), 500, 0, {{QStringLiteral("TipoComprobante"), QStringLiteral("002")}});
        prueba::linea(c, 2, QStringLiteral("2101001"), 0, 499, {{QStringLiteral("TipoComprobante"), QStringLiteral("002")}});
        frmRegistro* v = abrir();
        QVERIFY(v);
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        QCOMPARE(Mensajes::ultimoTexto(), aprobacion::MsgDifieren);
        // The amount is corrected directly in the table, so the window is closed and opened again
        // to work with 500 on both sides.
        principal->cerrarHijas();
        c.ejecutar(QStringLiteral("UPDATE REGISTRO SET ValorCredito = 500 WHERE Linea = 2"));
        v = abrir();
        Mensajes::responderCon({BtnNo});
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        // Counts cannot be negative, so a sum of 0 proves both tables empty: after "No", nothing
        // is posted and no row is written to CORRCOMPROBANTE. The window keeps its two lines for
        // another try.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")) + contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 0);
        QCOMPARE(v->modelo()->lineas().size(), 2);
        Mensajes::responderCon({BtnSi});
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        // Number 1 also shows that neither the refusal nor the "No" used up a number.
        QCOMPARE(ImpresionEgresoPrueba::vistas, QStringList{QStringLiteral("ANA|2026|3|002|1")});
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
        QVERIFY(v->modelo()->lineas().isEmpty());
    }

    // Buscar: modify a posted voucher (the option dialog, the list of one
    // voucher taken at once, the question), change a line, approve it again
    // under its number; then copy it into another day (the period and day
    // dialogs).
    void reabrir_y_copiar()
    {
        for (int i = 1; i <= 2; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                      "Linea, GrupoLinea, Cuenta, Fecha, ValorDebito, ValorCredito) VALUES ('J-1', 'J-1', '001', "
                                      "'5', 'ANA', ?, ?, '1101001', ?, ?, ?)"),
                       {i, i, QDate(2026, 3, 4), i == 1 ? 900 : 0, i == 2 ? 900 : 0});
        frmRegistro* v = abrir();
        QVERIFY(v);
        {
            // The script must be running before OpcionMenu is called, because that call blocks
            // while the dialog is up.
            Guion g;
            g.pasos << [this](QWidget* d) {
                auto* o = qobject_cast<frmOpcionRegistro*>(d);
                QVERIFY(o);
                o->optModificar->setChecked(true);
                captura(o, QStringLiteral("buscar-opcion"));
                o->cmdAceptar->click();
            };
            Mensajes::responderCon({BtnSi});
            Protocolo::principal().OpcionMenu(*v, QStringLiteral("Buscar"));
            QCOMPARE(g.vistos, QStringList{QStringLiteral("frmOpcionRegistro")});
        }
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea modificar el comprobante seleccionado? "));
        QCOMPARE(v->modelo()->TxtNumero, QStringLiteral("5"));
        QCOMPARE(v->modelo()->lineas().size(), 2);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        // While the voucher is open for changes, its 900 no longer counts among the posted debits.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO")), 0);
        captura(v, QStringLiteral("buscar-reabierto"));

        // A line changed, then approved again under number 5.
        c.ejecutar(QStringLiteral("UPDATE REGISTRO SET ValorDebito = 1200 WHERE Linea = 1"));
        c.ejecutar(QStringLiteral("UPDATE REGISTRO SET ValorCredito = 1200 WHERE Linea = 2"));
        principal->cerrarHijas();
        v = abrir();
        Mensajes::responderCon({BtnSi});
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE NumeroComprobante = '5'")), 2);
        // Exactly 1200, not 2100: the new lines replace the old 900 instead of adding to it.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO")), 1200);
        // Approving under the existing number 5 leaves CORRCOMPROBANTE without a row.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 0);
        MotorReportes::instancia().cerrarVistas();

        // Copy on day 15.
        {
            Guion g;
            g.pasos << [](QWidget* d) {
                auto* o = qobject_cast<frmOpcionRegistro*>(d);
                QVERIFY(o);
                o->optCopiar->setChecked(true);
                o->cmdAceptar->click();
            } << [this](QWidget* d) {
                auto* p = qobject_cast<frmCargarRegistro*>(d);
                QVERIFY(p);
                QCOMPARE(p->windowTitle(), QStringLiteral("Periodo de Movimiento a Copiar"));
                QCOMPARE(p->TxtMesDia->text(), QStringLiteral("3"));
                captura(p, QStringLiteral("copiar-periodo"));
                p->cmdAceptar->click();
            } << [this](QWidget* d) {
                auto* p = qobject_cast<frmCargarRegistro*>(d);
                QVERIFY(p);
                QCOMPARE(p->windowTitle(), QStringLiteral("Dia a Registrar el Movimiento"));
                // In the day dialog txtAno shows 001, the type of the seeded voucher, not a year.
                QCOMPARE(p->txtAno->text(), QStringLiteral("001"));
                p->TxtMesDia->setText(QStringLiteral("15"));
                captura(p, QStringLiteral("copiar-dia"));
                // Queued here because accepting this dialog leads to the copy question.
                Mensajes::responderCon({BtnSi});
                p->cmdAceptar->click();
            };
            Protocolo::principal().OpcionMenu(*v, QStringLiteral("Buscar"));
            QCOMPARE(g.vistos.size(), 3);
        }
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea copiar el registro en la fecha 15/3/2026 ? "));
        QCOMPARE(v->modelo()->lineas().size(), 2);
        // The copy has no number of its own until it is approved.
        QVERIFY(v->modelo()->TxtNumero.isEmpty());
        // The earliest date in REGISTRO is the chosen day, so no copied line kept the original 4
        // March.
        QCOMPARE(c.valor(QStringLiteral("SELECT MIN(Fecha) FROM REGISTRO")).toDate(), QDate(2026, 3, 15));
    }

    // Copying a voucher with a supplier's document: the copy warns as
    // keying does, and the approval tells it again before its question;
    // "No" posts nothing.
    void copiar_documento_registrado()
    {
        for (int i = 1; i <= 2; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                      "Linea, GrupoLinea, Cuenta, Fecha, ValorDebito, ValorCredito, Tercero, TipoDocumento, "
                                      "Documento, FechaCreacion) VALUES ('J-1', 'J-1', '001', '5', 'ANA', ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, ?)"),
                       {i, i, i == 1 ? QStringLiteral("1101001") : QStringLiteral("2101001"), QDate(2026, 3, 4),
                        i == 1 ? 900 : 0, i == 2 ? 900 : 0, i == 2 ? QStringLiteral("J-30000001-0") : QStringLiteral("*"),
                        i == 2 ? QStringLiteral("FC") : QStringLiteral("*"), i == 2 ? QStringLiteral("F-77") : QString(),
                        i == 2 ? QVariant(QDateTime(QDate(2026, 3, 4), QTime())) : QVariant()});
        frmRegistro* v = abrir();
        QVERIFY(v);
        {
            Guion g;
            g.pasos << [](QWidget* d) {
                auto* o = qobject_cast<frmOpcionRegistro*>(d);
                QVERIFY(o);
                o->optCopiar->setChecked(true);
                o->cmdAceptar->click();
            } << [](QWidget* d) {
                auto* p = qobject_cast<frmCargarRegistro*>(d);
                QVERIFY(p);
                p->cmdAceptar->click();
            } << [](QWidget* d) {
                auto* p = qobject_cast<frmCargarRegistro*>(d);
                QVERIFY(p);
                p->TxtMesDia->setText(QStringLiteral("20"));
                Mensajes::responderCon({BtnSi});
                p->cmdAceptar->click();
            };
            Protocolo::principal().OpcionMenu(*v, QStringLiteral("Buscar"));
            QCOMPARE(g.vistos.size(), 3);
        }
        // The warning points to the voucher that already holds the document: type 001, number 5,
        // period 3 - 2026, taken from the seeded rows.
        const QString aviso = QStringLiteral("El documento existe en el siguiente comprobante...!\r\r"
                                             "DOCUMENTO    :  FC F-77 - J-30000001-0\r\rTIPO         :  001\r"
                                             "NUMERO   :  5\rPERIODO  :  3 - 2026");
        QCOMPARE(Mensajes::ultimoTexto(), aviso);
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QCOMPARE(v->modelo()->lineas().size(), 2);

        // Drops the messages of the copy, so the list read below holds only those of the approval.
        Mensajes::limpiarRegistro();
        // Answers are used in order: Aceptar closes the warning, then "No" declines the approval.
        Mensajes::responderCon({BtnAceptar, BtnNo});
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        QStringList textos;
        for (const Mensaje& m : Mensajes::registrados())
            textos << m.texto;
        QCOMPARE(textos, (QStringList{aviso, aprobacion::PreguntaAprobar}));
        // These two are the seeded lines of voucher 5, so the declined copy added none.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 2);
        QCOMPARE(v->modelo()->lineas().size(), 2);

        Mensajes::responderCon({BtnAceptar, BtnSi});
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Aprobar"));
        // One row from voucher 5 and one from the approved copy: the warning informs but does not
        // block the posting.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Documento = 'F-77'")), 2);
        QVERIFY(v->modelo()->lineas().isEmpty());
    }
};

// The moc include below supplies the meta-object code for the Q_OBJECT classes declared in this
// source, so it has to stay after them.
LIBRANTA_DB_TEST(PruebaVentanaAprobacion)
#include "aprobacionventana_test.moc"
