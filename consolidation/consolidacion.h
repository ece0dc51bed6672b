#pragma once
// Fixed values of the counterpart voucher editor: the grid's columns, the
// window's toolbar keys and the texts it shows. The journal's own texts
// (account, third party, document and line checks) are used by their
// names in journal/diario.h.

#include <QString>
#include <QStringList>

namespace lib::consolidacion {

// The window's registered name and caption.
inline const QString NombreVentana = QStringLiteral("frmConsolidacion");
inline const QString TituloVentana = QStringLiteral("Movimientos de Consolidación");
// The window of the journal entry, whose menu node's rights the toolbar
// follows.
inline const QString VentanaDiario = QStringLiteral("frmRegistro");

// The six toolbar keys, in button order.
const QStringList& clavesBarra();
inline const QString Salir = QStringLiteral("Salir");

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
inline const QString MsgEliminarLinea = QStringLiteral("Desea Eliminar la linea ? ");
inline const QString MsgEliminarCompra = QStringLiteral(
    "¡Debe eliminar primero los registros de variación y retiro para eliminar el registro de compra del activo!");
inline const QString MsgCentrosCosto =
    QStringLiteral("Hay mas o menos centros de costos desde la fecha del registro...");
// A split account without a distribution: the line cannot be spread (the
// journal's refusal).
inline const QString MsgSinCentrosCosto =
    QStringLiteral("¡La cuenta no tiene distribución de centros de costos!");
// The save's failure title, as the users know it.
inline const QString TituloErrorGuardar = QStringLiteral("Informaión");

} // namespace lib::consolidacion
