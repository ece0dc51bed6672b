/*
 * Shows the period to be closed and, once the user confirms, runs the closing and moves the
 * session to the new period. Cargar reads the dates into fechas_ and closes the window with a
 * message when they can't be read, are missing or don't permit a closing. Aprobar works from those
 * stored dates, and the run reports back through avance, which writes to the dialog that progreso_
 * points to while the run lasts.
 */
#include "assets/frmcierre.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "assets/reloj.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"

namespace lib {

namespace {
const QStringList kMeses = {QStringLiteral("ENERO"),      QStringLiteral("FEBRERO"), QStringLiteral("MARZO"),
                            QStringLiteral("ABRIL"),      QStringLiteral("MAYO"),    QStringLiteral("JUNIO"),
                            QStringLiteral("JULIO"),      QStringLiteral("AGOSTO"),  QStringLiteral("SEPTIEMBRE"),
                            QStringLiteral("OCTUBRE"),    QStringLiteral("NOVIEMBRE"), QStringLiteral("DICIEMBRE")};
} // namespace

frmCierre::frmCierre(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCierre"));
    setWindowTitle(QStringLiteral("Cierre del Ejercicio"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QFormLayout(Frame1);
    cmbMes = new QComboBox(Frame1);
    cmbMes->setObjectName(QStringLiteral("cmbMes"));
    cmbMes->addItems(kMeses);
    txtAno = crearCaja(Frame1, QStringLiteral("txtAno"));
    txtAno->setMaximumWidth(80);
    f->addRow(QStringLiteral("Mes"), cmbMes);
    f->addRow(QStringLiteral("Año"), txtAno);
    l->addWidget(Frame1);
    l->addStretch();
    setMinimumWidth(320);
}

void frmCierre::Cargar()
{
    const Sesion& s = sesion();
    try {
        fechas_ = CierreEjercicio(Conexion::principal(), s.EmpresaActual, s.MatrizActual, s.UsuarioActual).fechas();
    } catch (const std::exception& e) {
        msgError(e);
        descargar();
        return;
    }
    if (!fechas_) {
        msgExclamacion(QStringLiteral("La empresa no tiene registrado el mes y el año de su último cierre... "
                                      "El Cierre no procede !"));
        descargar();
        return;
    }
    // Months count from 1 and combo entries from 0, so a last closing in December (12) selects
    // entry 11, DICIEMBRE.
    cmbMes->setCurrentIndex(fechas_->ultimoCierre.month() - 1);
    txtAno->setText(QString::number(fechas_->anoCierre));
    // The period is for display only: Aprobar runs on fechas_ and never reads these controls back.
    Frame1->setEnabled(false);
    setManejoGenerico(false);
    CargarBarra(s.NodoActual, *this);
    tlbregistro()->habilitar(opcion::Aprobar, true);
    // An empty reason lets the window stay open. The test takes the session's working month and
    // today's period besides the stored dates, so the same company may be refused at one time and
    // accepted at another.
    if (const QString motivo = motivoCierreNoPermitido(*fechas_, s.MesProceso, hoyPeriodo()); !motivo.isEmpty()) {
        msgExclamacion(motivo);
        descargar();
    }
}

// Does nothing when no dialog is open. A count above zero follows the stage in brackets: stage "X"
// with 25 reads "X (25)", with 0 just "X".
void frmCierre::avance(const QString& etapa, qint64 cantidad)
{
    if (!progreso_)
        return;
    progreso_->setLabelText(cantidad > 0 ? QStringLiteral("%1 (%2)").arg(etapa).arg(cantidad) : etapa);
    // The run occupies the interface thread, so the dialog repaints only if events are handled
    // here. User input is left out, because a click handled now could re-enter the window in the
    // middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmCierre::Aprobar()
{
    // Disabled before the question is asked, so the command can't be given twice while the
    // question or the run is pending.
    tlbregistro()->habilitar(opcion::Aprobar, false);
    if (!fechas_)
        return;
    if (!msgPregunta(QStringLiteral("Desea realizar el cierre del periodo? "))) {
        descargar();
        return;
    }
    Sesion& s = sesion();
    ControlCierre control = ControlCierre::Exito;
    Resultado r;
    {
        // The null button text leaves the dialog without a cancel button, and the range 0 to 0
        // shows a busy bar, as the number of steps isn't known. The enclosing block destroys the
        // dialog before any result message appears.
        QProgressDialog dialogo(QStringLiteral("Cierre del Ejercicio"), QString(), 0, 0, this);
        dialogo.setWindowTitle(windowTitle());
        dialogo.setMinimumDuration(0);
        dialogo.setWindowModality(Qt::WindowModal);
        // Points to a local object, so it has to be cleared before the block ends. Turning
        // exceptions into a Resultado below lets a failed run reach that line and the cursor's
        // restoration too.
        progreso_ = &dialogo;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            r = CierreEjercicio(Conexion::principal(), s.EmpresaActual, s.MatrizActual, s.UsuarioActual)
                    .ejecutar(*fechas_, [this](const QString& e, qint64 n) { avance(e, n); }, &control);
        } catch (const std::exception& e) {
            r = Resultado::error(QString::fromUtf8(e.what()));
        }
        QApplication::restoreOverrideCursor();
        progreso_ = nullptr;
    }
    if (!r) {
        r.mostrar(this);
        // A failure of the run itself leaves the window open, "Aprobar"
        // disabled; a refusal closes it.
        if (r.tipo() != Resultado::Tipo::Error)
            descargar();
        return;
    }
    msgInformacion(mensajeCierre(int(ControlCierre::Exito)));
    // The session moves only after a successful run. A nuevoPeriodo in January 2025 sets month 1
    // and year 2025, and the main window's panel, if there is one, is then rewritten from the
    // updated session.
    s.MesProceso = fechas_->nuevoPeriodo.month();
    s.AnoProceso = fechas_->nuevoPeriodo.year();
    if (frmPrincipal* p = frmPrincipal::instancia())
        p->fijarPanelUsuario(textoUsuarioPeriodo(s, 8));
    descargar();
}

// Leaves "Aprobar" disabled after the command whatever its outcome; only Cargar enables it, so
// another attempt needs the window to be loaded again.
void frmCierre::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccAprobar)
        tlbregistro()->habilitar(opcion::Aprobar, false);
}

LIBRANTA_VENTANA(frmCierre, "frmCierre", TipoVentana::Hija)

} // namespace lib
