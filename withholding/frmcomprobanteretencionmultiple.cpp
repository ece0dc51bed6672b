/*
 * Shows the header of IVA withholding vouchers for browsing in a head company. The constructor
 * builds the boxes and hands them to the generic record handling. Cargar then opens the query for
 * the latest voucher and puts the window in its starting state. Buscar lets the user pick a
 * voucher from a catalogue, opens a query for that one and refreshes the boxes through the same
 * generic handling. The queries take the current company and the head company as bound values, in
 * that order.
 */
#include "withholding/frmcomprobanteretencionmultiple.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "database/conexion.h"
#include "grid/frmcmddlgspr.h"
#include "grid/spread.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"
#include "withholding/codigos.h"
#include "withholding/comprobantesretencion.h"
#include "withholding/modeloretencion.h"

namespace lib {

frmComprobanteRetencionMultiple::frmComprobanteRetencionMultiple(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmComprobanteRetencionMultiple"));
    setWindowTitle(QStringLiteral("Comprobante de Retención (IVA) Multiple"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* fr = new QGroupBox(this);
    auto* g = new QGridLayout(fr);
    txtProveedor = crearCaja(fr, QStringLiteral("txtProveedor"), QStringLiteral("C_OB_Tercero"), retencion::LargoTercero,
                             CajaEnterAvanza | CajaSeleccionaAlEntrar);
    txtNombreProveedor = crearCaja(fr, QStringLiteral("txtNombreProveedor"), QStringLiteral("C_OB_NombreTercero"), 85,
                                   CajaEnterAvanza);
    txtAno = crearCaja(fr, QStringLiteral("txtAno"), QStringLiteral("C_NO_Ano"), 10, CajaNumero);
    TxtMes = crearCaja(fr, QStringLiteral("TxtMes"), QStringLiteral("C_NO_Mes"), 10, CajaNumero);
    txtSecuencia = crearCaja(fr, QStringLiteral("txtSecuencia"), QStringLiteral("C_NO_Secuencia"), 10, CajaNumero);
    txtFechaEmision = crearSelectorFecha(fr, QStringLiteral("txtFechaEmision"), QStringLiteral("F_OB_FechaEmision"));
    txtProveedor->setMaximumWidth(130);
    txtAno->setMaximumWidth(60);
    TxtMes->setMaximumWidth(40);
    txtSecuencia->setMaximumWidth(90);
    // The voucher number is shown in three boxes side by side, year, month and sequence, so they
    // share one layout that fills a single cell of the grid.
    auto* numero = new QHBoxLayout;
    numero->addWidget(txtAno);
    numero->addWidget(TxtMes);
    numero->addWidget(txtSecuencia);
    numero->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Cédula / Rif"), fr), 0, 0);
    g->addWidget(txtProveedor, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tercero"), fr), 0, 2);
    g->addWidget(txtNombreProveedor, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº Comprobante"), fr), 1, 0);
    g->addLayout(numero, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha Emisión"), fr), 1, 2);
    g->addWidget(txtFechaEmision, 1, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    l->addWidget(fr);
    SpreadMovimiento = new Spread(this);
    SpreadMovimiento->setObjectName(QStringLiteral("SpreadMovimiento"));
    l->addWidget(SpreadMovimiento, 1);
    setMinimumSize(760, 420);
    // The key first: Secuencia.
    declararControles({txtSecuencia, txtProveedor, txtNombreProveedor, TxtMes, txtAno, txtFechaEmision});
}

void frmComprobanteRetencionMultiple::Cargar()
{
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    const Sesion& s = sesion();
    Conexion& c = Conexion::principal();
    // The query is opened before the toolbar is loaded and before the company test below, so it
    // also runs in a branch, just before the window closes.
    abrirConsulta(sqlUltimoComprobanteRetencion(c.dialecto(), false), {s.EmpresaActual, s.MatrizActual});
    CargarBarra(s.NodoActual, *this);
    Protocolo::DeshabilitarGenerico(*this);
    // A branch is recognised by its company code differing from the head company's. Closing is the
    // last step here; code added after this block would still run for a window that has been told
    // to close, unless the block returns.
    if (s.EmpresaActual != s.MatrizActual) {
        msgExclamacion(retencion::MsgSoloMatriz);
        descargar();
    }
}

void frmComprobanteRetencionMultiple::Descargar()
{
    setManejoGenerico(false);
    DescargarFrmCmdDlgSpr();
}

void frmComprobanteRetencionMultiple::Buscar()
{
    // The company's vouchers, latest first, its values bound.
    const Sesion& s = sesion();
    Conexion& c = Conexion::principal();
    // The same two values serve the catalogue and the query for the chosen voucher.
    const QVariantList valores{s.EmpresaActual, s.MatrizActual};
    const QStringList elegida =
        Protocolo::principal().mostrarCatalogo(sqlBusquedaComprobanteRetencion(c.dialecto(), false), valores);
    // Leaving the catalogue without a choice, or with a blank first column, keeps the voucher now
    // on screen.
    if (elegida.isEmpty() || elegida.first().trimmed().isEmpty())
        return;
    // The sequence goes into a copy of the list as the third value, after the two companies. Text
    // that is not a number would become 0 in the conversion.
    abrirConsulta(sqlUnComprobanteRetencion(c.dialecto(), false), QVariantList(valores) << elegida.first().trimmed().toLongLong());
    Protocolo::RefrescarGenerico(*this);
}

LIBRANTA_VENTANA(frmComprobanteRetencionMultiple, "frmComprobanteRetencionMultiple", TipoVentana::Hija)

} // namespace lib
