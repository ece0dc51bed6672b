/*
 * Runs the exchange adjustment for a single proposed month, which the user can approve but not
 * edit. Loading the window asks for the proposal and keeps it in mes_ and tasa_; Aprobar works
 * from those two members and never reads the text boxes back. An empty tasa_ means there is
 * nothing to run.
 */
#include "assets/frmajustetrm.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "assets/fechascierre.h"
#include "assets/reloj.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"
#include "statements/periodo.h"

namespace lib {

frmAjusteTRM::frmAjusteTRM(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmAjusteTRM"));
    setWindowTitle(QStringLiteral("Ajuste por Diferencia en Cambio"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QFormLayout(Frame1);
    txtPeriodo = crearCaja(Frame1, QStringLiteral("txtPeriodo"));
    txtTasa = crearCaja(Frame1, QStringLiteral("txtTasa"), QString(), 0, CajaNumero);
    lblComprobante = new QLabel(Frame1);
    lblComprobante->setObjectName(QStringLiteral("lblComprobante"));
    f->addRow(QStringLiteral("Periodo a Procesar:"), txtPeriodo);
    f->addRow(QStringLiteral("Tasa"), txtTasa);
    f->addRow(QStringLiteral("Nº de Comprobante Generado:"), lblComprobante);
    l->addWidget(Frame1);
    l->addStretch();
    setMinimumWidth(400);
}

// UltimoMesAjustado goes after CargarBarra so that its decision on the Aprobar button is the one
// that stands.
void frmAjusteTRM::Cargar()
{
    Frame1->setEnabled(true);
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    UltimoMesAjustado();
}

// May open the year and month prompts while the window loads. A cancelled or invalid answer ends
// in the same branch as a month without a rate.
void frmAjusteTRM::UltimoMesAjustado()
{
    const Sesion& s = sesion();
    DiferenciaEnCambio d(Conexion::principal(), s.EmpresaActual, s.MatrizActual, s.UsuarioActual);
    const MesPropuesto p = proponerMes(d);
    mes_ = p.mes;
    tasa_ = p.valor;
    if (!tasa_) {
        msgExclamacion(QStringLiteral("El período seleccionado no tiene TRM Registrado!"));
        tlbregistro()->habilitar(opcion::Aprobar, false);
    } else {
        txtPeriodo->setText(textoPeriodo(mes_.mes, mes_.ano));
        // The two decimals are for display; the run multiplies by tasa_ as it was read.
        txtTasa->setText(tasa_->toString(2));
        tlbregistro()->habilitar(opcion::Aprobar, true);
    }
    txtPeriodo->setEnabled(false);
    txtTasa->setEnabled(false);
}

void frmAjusteTRM::Aprobar()
{
    // Guards the dereference of tasa_ in the run below.
    if (!tasa_)
        return;
    // For March, 30 March is refused, while 31 March or a day in April passes.
    if (!esFinDeMes(mes_, hoyPeriodo())) {
        msgExclamacion(QStringLiteral("No se puede Realizar el Ajuste No es Fin de Mes!"));
        return;
    }
    if (!msgPregunta(QStringLiteral("Seguro de Realizar Proceso de Ajuste?"), sesion().NombreDelSistema))
        return;
    const Sesion& s = sesion();
    Conexion& c = Conexion::principal();
    SalidaCambio r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The closing month is read outside ejecutar, which turns its own failures into code 2, so
        // an error here needs this handler. Both paths restore the cursor before showing a
        // message, as each override has to be undone once.
        const int mesCierre = leerMesCierre(c, s.EmpresaActual, s.MatrizActual);
        r = DiferenciaEnCambio(c, s.EmpresaActual, s.MatrizActual, s.UsuarioActual).ejecutar(mes_, *tasa_, mesCierre);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        msgError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    Mensaje m;
    m.texto = mensajeCambio(r.ControlError);
    m.titulo = QStringLiteral("Información");
    m.icono = r.ControlError == int(ControlCambio::Ajustado) ? Icono::Informacion : Icono::Exclamacion;
    m.detalle = r.motivo;
    // Other codes leave the label as it was. A successful run shows "0" here when no account
    // needed a line.
    if (r.ControlError == int(ControlCambio::Ajustado))
        lblComprobante->setText(r.NumeroComp);
    Mensajes::mostrar(m, this);
}

LIBRANTA_VENTANA(frmAjusteTRM, "frmAjusteTRM", TipoVentana::Hija)

} // namespace lib
