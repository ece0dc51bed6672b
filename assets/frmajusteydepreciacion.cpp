/*
 * Runs the inflation adjustment and the depreciation of one proposed month and shows the two
 * voucher numbers. Loading fills mes_ and ipc_ through proponerMes, and Aprobar passes those
 * members, not the box texts, to AjusteYDepreciacion. The Aprobar button follows that state: it is
 * on while a figure is held, and off without one or after a successful run.
 */
#include "assets/frmajusteydepreciacion.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"

namespace lib {

namespace {

// A rate or index shown with two decimals and grouping.
QString formatoTasa(const Decimal& d) { return Monto::parse(d.toString(2)).value_or(Monto()).formatear(); }

} // namespace

frmAjusteYDepreciacion::frmAjusteYDepreciacion(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmAjusteYDepreciacion"));
    setWindowTitle(QStringLiteral("Generar Ajuste x Inflación y Cálc. de Depreciación"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* f = new QFormLayout;
    txtPeriodo = crearCaja(this, QStringLiteral("txtPeriodo"));
    txtIPC = crearCaja(this, QStringLiteral("txtIPC"), QString(), 0, CajaNumero);
    f->addRow(QStringLiteral("Mes a Procesar:"), txtPeriodo);
    f->addRow(QStringLiteral("Valor IPC:"), txtIPC);
    l->addLayout(f);
    Frame2 = new QGroupBox(QStringLiteral("Numeros de Comprobantes a Generar"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g = new QVBoxLayout(Frame2);
    lblAjuste = new QLabel(QStringLiteral("Comprobante de Ajuste por Inflación: 0"), Frame2);
    lblAjuste->setObjectName(QStringLiteral("lblAjuste"));
    lblDepreciacion = new QLabel(QStringLiteral("Comprobante de Depreciación: 0"), Frame2);
    lblDepreciacion->setObjectName(QStringLiteral("lblDepreciacion"));
    g->addWidget(lblAjuste);
    g->addWidget(lblDepreciacion);
    l->addWidget(Frame2);
    l->addStretch();
    setMinimumWidth(420);
}

// The proposal comes after the toolbar is loaded, because it sets the final state of the Aprobar
// button.
void frmAjusteYDepreciacion::Cargar()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    UltimoMesAjustado();
}

// Can prompt for the year and month when no control row is found. If the answers form no valid
// month, ipc_ stays empty and the boxes are left unfilled.
void frmAjusteYDepreciacion::UltimoMesAjustado()
{
    const Sesion& s = sesion();
    AjusteYDepreciacion a(Conexion::principal(), s.EmpresaActual, s.MatrizActual, s.UsuarioActual);
    const MesPropuesto p = proponerMes(a);
    mes_ = p.mes;
    ipc_ = p.valor;
    // Tests whether a figure exists, not whether it differs from zero: valorDelMes drops zeros for
    // the TRM table only, so an IPC of 0 is a valid month without inflation and can be approved.
    if (!ipc_) {
        msgExclamacion(QStringLiteral("El período seleccionado no tiene IPC Registrado!"));
        tlbregistro()->habilitar(opcion::Aprobar, false);
    } else {
        txtPeriodo->setText(textoPeriodo(mes_.mes, mes_.ano));
        // Rounding and grouping affect the box only; ejecutar receives ipc_ unrounded.
        txtIPC->setText(formatoTasa(*ipc_));
        tlbregistro()->habilitar(opcion::Aprobar, true);
    }
    txtPeriodo->setEnabled(false);
    txtIPC->setEnabled(false);
}

void frmAjusteYDepreciacion::Aprobar()
{
    // The run dereferences ipc_, so a call without a figure has to stop here.
    if (!ipc_)
        return;
    if (!msgPregunta(QStringLiteral("Seguro de Realizar Proceso?"), sesion().NombreDelSistema))
        return;
    const Sesion& s = sesion();
    // Handed to ejecutar by pointer to receive the two voucher numbers; it is read only after a
    // successful result.
    ComprobantesAjuste v;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado r =
        AjusteYDepreciacion(Conexion::principal(), s.EmpresaActual, s.MatrizActual, s.UsuarioActual).ejecutar(mes_, *ipc_, &v);
    // Restored before the result is examined, so neither the failure message nor the final one
    // appears under the wait cursor.
    QApplication::restoreOverrideCursor();
    // A failure leaves mes_, ipc_ and the button untouched, so the same month can be tried again
    // from this window.
    if (!r) {
        r.mostrar(this);
        return;
    }
    lblAjuste->setText(QStringLiteral("Comprobante de Ajuste por Inflación : ") + v.ajuste);
    lblDepreciacion->setText(QStringLiteral("Comprobante de Depreciación : ") + v.depreciacion);
    // repaint draws at once instead of waiting for the event loop, so the numbers are visible
    // before the closing message.
    lblAjuste->repaint();
    lblDepreciacion->repaint();
    // The month is done: a second run would post it twice.
    tlbregistro()->habilitar(opcion::Aprobar, false);
    // mes_ still holds the month just processed; the following one is proposed when
    // UltimoMesAjustado runs again.
    msgInformacion(QStringLiteral("Proceso Finalizado!"));
}

LIBRANTA_VENTANA(frmAjusteYDepreciacion, "frmAjusteYDepreciacion", TipoVentana::Hija)

} // namespace lib
