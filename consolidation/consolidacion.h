#pragma once
// Fixed values of the counterpart voucher editor: the grid's columns, the
// window's toolbar keys and the texts it shows. The journal's own texts
// (account, third party, document and line checks) are used by their
// names in journal/diario.h.

#include <QString>
#include <QStringList>

#include "shell/opciones.h"

namespace lib::consolidacion {

// The window's caption; its registered name is diario::VentanaConsolidacion.
inline const QString TituloVentana = QStringLiteral("Movimientos de Consolidación");
// The window of the journal entry, whose menu node's rights the toolbar
// follows.
inline const QString VentanaDiario = QStringLiteral("frmRegistro");

// The six toolbar keys, in button order.
const QStringList& clavesBarra();
inline const QString Salir = opcion::Salir;

// The 25 grid columns, 1-based; 1 to 8 are shown.
enum ColumnaGrilla : int {
    ColLinea = 1, ColCuenta, ColTercero, ColTipoDocumento, ColDocumento, ColCentroCosto, ColDebito, ColCredito,
    ColDescripcion, ColNombreCuenta, ColNombreTercero, ColNombreDocumento, ColGrupoLinea, ColSerial,
    ColTipoMovActivo, ColTRM, ColDebitoUS, ColCreditoUS, ColFechaCreacion, ColTipo, ColDocumento2, ColDocumento3,
    ColConciliado, ColConceptoRetencion, ColNombreConcepto,
    ColumnasGrilla = ColNombreConcepto,
    ColumnasVisibles = ColCredito
};
const QStringList& encabezadosGrilla();

// The mirror line the journal writes carries this Tipo.
inline constexpr int TipoEspejo = 1;

// Messages.
inline const QString MsgSinComprobante = QStringLiteral("No existe comprobante marcado como consolidación!");
inline const QString MsgNoExisteComprobante = QStringLiteral("No existe comprobante de consolidación!");
// The save's failure title, as the users know it.
inline const QString TituloErrorGuardar = QStringLiteral("Informaión");

} // namespace lib::consolidacion
