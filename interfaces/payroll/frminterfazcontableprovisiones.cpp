/*
 * Posts the provisions of one month, typed by the user, through
 * ContabilizacionNomina::CopiarProvisiones. Cargar proposes the session's process month and year.
 * Each click on Aceptar goes through ProcesarProvisiones, which opens a payroll connection with
 * conectarNomina, runs the month, drops the connection and then shows the result, so no connection
 * is held between runs.
 */
#include "interfaces/payroll/frminterfazcontableprovisiones.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "interfaces/payroll/frmintercontable.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

frmInterfazContableProvisiones::frmInterfazContableProvisiones(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("frmInterfazContableProvisiones"));
    setWindowTitle(QStringLiteral("Interfaz Contable (Provisiones)"));
    auto* l = new QGridLayout(this);
    lblEmpresaSeleccionada = new QLabel(this);
    lblEmpresaSeleccionada->setObjectName(QStringLiteral("lblEmpresaSeleccionada"));
    QFont negrita = lblEmpresaSeleccionada->font();
    negrita.setBold(true);
    lblEmpresaSeleccionada->setFont(negrita);
    l->addWidget(lblEmpresaSeleccionada, 0, 0, 1, 4);
    txtMes = crearCaja(this, QStringLiteral("txtMes"), QStringLiteral("Mes"), 2, validadorDigitos());
    txtAno = crearCaja(this, QStringLiteral("txtAno"), QStringLiteral("Año"), 4, validadorDigitos());
    l->addWidget(new QLabel(QStringLiteral("Mes"), this), 1, 0);
    l->addWidget(txtMes, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Año"), this), 1, 2);
    l->addWidget(txtAno, 1, 3);
    // The foot with message, bar and buttons comes ready made from crearPieCorrida; the pointers
    // are copied because the handlers use them later.
    const PieCorrida pie = crearPieCorrida(this, l, 2, 4, false);
    lblMensaje = pie.lblMensaje;
    Progreso = pie.Progreso;
    btnAceptar = pie.btnAceptar;
    btnCancelar = pie.btnCancelar;
    connect(btnAceptar, &QPushButton::clicked, this, &frmInterfazContableProvisiones::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { descargar(); });
}

frmInterfazContableProvisiones::~frmInterfazContableProvisiones() = default;

void frmInterfazContableProvisiones::Cargar()
{
    Sesion& s = sesion();
    s.ManejoGenerico = false;
    txtMes->setText(QString::number(s.MesProceso));
    txtAno->setText(QString::number(s.AnoProceso));
    lblEmpresaSeleccionada->setText(s.NombreEmpresaActual);
}

bool frmInterfazContableProvisiones::ConectaInterfaz()
{
    // The payroll database with its own settings, never with the
    // accounting database's login.
    ConexionInterfaz =
        conectarNomina(QStringLiteral("frmInterfazContableProvisiones-nomina"), QStringLiteral("Información"), this);
    // conectarNomina has already told the user of a failure, so callers only need to stop.
    return ConexionInterfaz != nullptr;
}

// Returning true each time means that a run started here cannot be cancelled.
bool frmInterfazContableProvisiones::progreso(const QString& etapa, qint64 hecho, qint64 total)
{
    mostrarAvance(lblMensaje, Progreso, etapa, hecho, total);
    return true;
}

void frmInterfazContableProvisiones::ProcesarProvisiones()
{
    if (!ConectaInterfaz())
        return;
    ParametrosNomina p;
    p.tomarDeSesion();
    p.formulario = objectName();
    // toInt gives 0 for an empty box, so a missing month or year reaches mesProvision as 0.
    const int mes = txtMes->text().toInt(), ano = txtAno->text().toInt();
    const std::optional<MesProvision> m = mesProvision(mes, ano);
    // For month 3 of 2024 the period starts on 2024-03-01 and ends on the date mesProvision
    // supplies. When it gives no month both dates stay null, and CopiarProvisiones still receives
    // the numbers as typed.
    p.desde = m ? QDate(ano, mes, 1) : QDate();
    p.hasta = m ? m->fecha : QDate();
    ContabilizacionNomina n(Conexion::principal(), *ConexionInterfaz, p);
    n.fijarProgreso([this](const QString& e, qint64 h, qint64 t) { return progreso(e, h, t); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SalidaCorrida r = n.CopiarProvisiones(mes, ano);
    QApplication::restoreOverrideCursor();
    // Closed before the result is shown, so the payroll database is not kept connected while the
    // user reads it.
    ConexionInterfaz->cerrar();
    ConexionInterfaz.reset();
    lblMensaje->clear();
    Progreso->setValue(Progreso->minimum());
    r.resultado.mostrar(this);
}

void frmInterfazContableProvisiones::btnAceptar_Click()
{
    // Both buttons stay disabled during the run, so neither a second run nor closing by Cancelar
    // can start from them. They are enabled again on an early return too, as when the connection
    // fails.
    btnAceptar->setEnabled(false);
    btnCancelar->setEnabled(false);
    ProcesarProvisiones();
    btnAceptar->setEnabled(true);
    btnCancelar->setEnabled(true);
}

LIBRANTA_VENTANA(frmInterfazContableProvisiones, "frmInterfazContableProvisiones", TipoVentana::Hija)

} // namespace lib
