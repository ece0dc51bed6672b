#pragma once
// Fixed values of journal entry: the none marker, the columns of the
// voucher grid, the voucher types and account group of bank lines, the
// value lists of bank lines, and the texts the window and its checks show.
// Other subsystems that need one of them use the name, never the literal.

#include <QString>
#include <QStringList>

#include "services/codigos.h"

namespace lib::diario {

// The none marker of the code columns (third party, cost centre, document
// type, asset serial).
inline const QString Ninguno = QStringLiteral("*");
// A line without ISLR concept carries one of these.
inline const QString SinConcepto = QStringLiteral("999");

// Widths of the editor's fields.
inline constexpr int LargoCodigoComprobante = 3;
inline constexpr int LargoDia = 2;
inline constexpr int LargoCuenta = 12;
inline constexpr int LargoTercero = 15;
inline constexpr int LargoConcepto = 3;
inline constexpr int LargoTipoDocumento = 2;
inline constexpr int LargoNumeroDocumento = 15;
inline constexpr int LargoDescripcion = 85;
inline constexpr int LargoMonto = 30;
inline constexpr int LargoSerial = 20;
inline constexpr int LargoTextoActivo = 20;
inline constexpr int LargoDescripcionActivo = 200;

// The 25 columns of the voucher grid, 1-based as the grid counts them.
enum ColumnaGrilla : int {
    ColLinea = 1,
    ColCuenta,
    ColTercero,
    ColTipoDocumento,
    ColDocumento,
    ColCentroCosto,
    ColDebito,
    ColCredito,
    ColDescripcion,
    ColNombreCuenta,
    ColNombreTercero,
    ColNombreDocumento,
    ColGrupoLinea,
    ColSerial,
    ColTipoMovActivo,
    ColTRM,
    ColDebitoUS,
    ColCreditoUS,
    ColDocumento2,
    ColDocumento3,
    ColFechaCreacion,
    ColConciliado,
    ColConceptoRetencion,
    ColNombreConcepto,
    ColFechaDoc,
    ColumnasGrilla = ColFechaDoc
};
// The header texts of the 25 columns.
const QStringList& encabezadosGrilla();
// The first 18 of them, the line columns both work tables' grids show
// first (the counterpart editor's too).
const QStringList& encabezadosLinea();

// Bank lines: voucher types (as numbers) and the account group whose lines
// take their Doc. 2 and Doc. 3 from the value lists.
bool esTipoComprobanteBanco(int tipo);
inline const QString GrupoCuentaBanco = cuenta::PrefijoTransferencia;
inline const QString ListaTipo = QStringLiteral("TIPO");
inline const QString ListaDestino = QStringLiteral("DESTINO");
inline const QString TablaValores = QStringLiteral("TABLA_VALORES");

// Fixed-asset movements of a line.
enum MovimientoActivo : int { MovNinguno = 0, MovCompra = 1, MovVariacion = 2, MovRetiro = 3 };

// Person types of a third party: the PJ values of a concept apply to 0,
// the PN values to 1 and 2.
enum TipoPersona : int { PersonaJuridica = 0, PersonaNatural = 1, PersonaExtranjera = 2 };

// Titles.
inline const QString TituloVentana = QStringLiteral("Movimientos Contables");
inline const QString TituloInformacion = QStringLiteral("Información");

// Opening refusals.
inline const QString MsgNoPuedeRegistrar = QStringLiteral("No puede registrar información...!");
inline const QString MsgEmpresaInactiva = QStringLiteral("La empresa esta inactiva...!");
inline const QString MsgSucursalInactiva = QStringLiteral("La sucursal esta inactiva...!");
inline const QString MsgPendienteInicio = QStringLiteral("Tiene un comprobante pendiente del periodo ");
inline const QString MsgPendienteFin = QStringLiteral("! Cambie el periodo para procesar el comprobante!");

// Voucher type, account, third party, document, concept.
inline const QString MsgComprobanteInactivo = QStringLiteral("El comprobante esta inactivo...!");
inline const QString MsgCuentaInactiva = QStringLiteral("¡La cuenta esta inactiva!");
inline const QString MsgCuentaDetalle = QStringLiteral("¡Seleccione solo cuentas de detalle!");
inline const QString MsgTerceroNoExiste = QStringLiteral("El tercero no existe....!");
inline const QString MsgCrearTercero = QStringLiteral("El tercero no existe ... Desea crearlo ? ");
inline const QString MsgDocumentoInactivo = QStringLiteral("El documento esta inactivo...!");
inline const QString MsgDocumentoExiste = QStringLiteral("El documento existe en el siguiente comprobante...!");
inline const QString MsgDefinaAlias = QStringLiteral("Defina los alias en el concepto seleccionado...!");
inline const QString MsgDefinaCuenta = QStringLiteral("Defina las cuenta de retención en el concepto seleccionado...!");

// Line validation, in the order of its checks.
inline const QString MsgSeleccioneComprobante = QStringLiteral("¡Seleccione un comprobante!");
inline const QString MsgSeleccioneDia = QStringLiteral("¡Seleccione un dia entre 1 y ");
inline const QString MsgDiaEntre = QStringLiteral(" El dia debe ser entre 1 y ");
inline const QString MsgSeleccioneCuenta = QStringLiteral("¡Seleccione una cuenta de detalle!");
inline const QString MsgSeleccioneTercero = QStringLiteral("¡Seleccione un tercero!");
inline const QString MsgSeleccioneDocumento = QStringLiteral("¡Seleccione un documento!");
inline const QString MsgSeleccioneNumero = QStringLiteral("¡Seleccione un numero de documento!");
inline const QString MsgSeleccioneConcepto = QStringLiteral("¡Seleccione un oncepto de retención!");
inline const QString MsgFaltaActivo = QStringLiteral("¡Falta información del activo!");
inline const QString MsgMontoCero = QStringLiteral("¡El valor del Débito ó Crédito debe ser mayor a cero!");
// An amount text that is not one (%1: the text as typed or pasted).
inline const QString MsgMontoNoValido =
    QStringLiteral("¡«%1» no es un monto válido! Escriba hasta 14 dígitos enteros y 2 decimales, sin signo.");
// A text of the line that its column cannot hold (%1: why, as
// motivoTextoNoAdmitido tells it).
inline const QString MsgTextoNoAdmitido = QStringLiteral("¡El texto %1!");
// A pending voucher whose sums leave the amount range.
inline const QString MsgTotalesFueraDeRango =
    QStringLiteral("¡Los totales del comprobante están fuera de rango! Corrija o elimine las líneas de montos excesivos.");
// A rate text that is not one (%1: the text).
inline const QString MsgTasaNoValida = QStringLiteral("¡«%1» no es una tasa válida!");

// Saving and deleting a line.
inline const QString MsgSeleccioneTipoSalida = QStringLiteral("Debe seleccionar el Tipo de Salida");
inline const QString MsgSeleccioneDestino = QStringLiteral("Debe seleccionar el Destino del Asiento");
inline const QString MsgCentrosCambiaron =
    QStringLiteral("Hay mas o menos centros de costos desde la fecha del registro...");
inline const QString MsgSinDistribucion =
    QStringLiteral("¡La cuenta no tiene distribución de centros de costos!");
inline const QString MsgEliminarLinea = QStringLiteral("Desea Eliminar la linea ? ");
inline const QString MsgEliminarVariacionPrimero = QStringLiteral(
    "¡Debe eliminar primero los registros de variación y retiro para eliminar el registro de compra del activo!");
// The counterpart editor of intercompany lines, opened by name; it reads
// its two inputs from these properties before it loads.
inline const QString VentanaConsolidacion = QStringLiteral("frmConsolidacion");
inline constexpr const char* PropEmpresaDestino = "EmpresaDestino";
inline constexpr const char* PropLineaRegistro = "LineaRegistro";

// Fixed-asset dialog, branch choice, dispatch.
inline const QString MsgActivoDesincorporado = QStringLiteral("Activo fijo esta desincorporado!");
inline const QString MsgCampoVacio = QStringLiteral("¡Campo no debe estar vacio!");
inline const QString MsgRegistroDuplicado = QStringLiteral("Registro duplicado.!");

// The focus "name" of a refusal that sends the user to the fixed-asset
// dialog instead of a field.
inline const QString FocoActivoFijo = QStringLiteral("frmActivoFijo");

} // namespace lib::diario
