#pragma once
// The fixed codes of IVA withholding: the accounts its '006' posting
// ("causación") writes, the account prefixes of the IVA lines a voucher is
// taken over from, the document types of the posting and of the
// take-over, the rate options and the kinds of transaction of the voucher
// window. Every file of the subsystem names them through here.

#include <QString>
#include <QStringList>

#include "services/codigos.h"

namespace lib::retencion {

// The voucher type of the posting of a keyed withholding voucher.
inline QString tipoCausacion() { return tipo_comprobante::retencionIva(); }

// Accounts of the posting (codes fixed by the chart's conventions).
inline const QString CuentaRetencionGeneral = QStringLiteral("240810");   // general and "other" rate
inline const QString CuentaRetencionReducida = QStringLiteral("240811");  // reduced rate
inline const QString CuentaProveedores = QStringLiteral("220501");        // suppliers payable, the counterpart
// The accounts the pre-check requires, in the order it checks them.
inline QStringList cuentasCausacion() { return {CuentaRetencionGeneral, CuentaRetencionReducida, CuentaProveedores}; }

// The IVA accounts of the take-over, by the first six digits of the
// line's account: the general rate, the reduced rate.
inline const QString PrefijoIvaGeneral = QStringLiteral("240802");
inline const QString PrefijoIvaReducido = QStringLiteral("240803");
inline constexpr int LargoPrefijoIva = 6;

// Document types: the posting's lines, and the pre-check's.
inline QString documentoFactura() { return tipo_documento::facturaRetencion(); }   // "FR"
inline QString documentoNotaCredito() { return tipo_documento::notaCredito(); }    // "NC"
inline QStringList documentosCausacion() { return {tipo_documento::factura(), tipo_documento::facturaRetencion()}; }
// Document types of the take-over the Part names beyond services/codigos.h.
inline const QString DocumentoNotaDebito = QStringLiteral("ND");

// The rate options of the voucher (optImpuesto), by index.
enum OpcionImpuesto : int { ImpuestoGeneral = 0, ImpuestoReducido = 1, OtroImpuesto = 2 };
// TipoImpuesto of the stored voucher.
enum TipoImpuesto : int { TipoGeneral = 0, TipoReducido = 1, TipoOtro = 2 };
// The withholding-percentage options (optPorcentajeRetenido).
enum OpcionPorcentaje : int { PorcentajeEstandar = 0, OtroPorcentaje = 1 };

// The kinds of transaction (CboTransaccion): stored as position + 1.
enum TipoTransaccion : int {
    Factura = 1, NotaDebito = 2, NotaCredito = 3, Certificaciones = 4, FormaImportacion = 5, FormaExportacion = 6
};
inline QStringList nombresTransaccion()
{
    return {QStringLiteral("Factura"), QStringLiteral("Nota de Débito"), QStringLiteral("Nota de Crédito"),
            QStringLiteral("Certificaciones"), QStringLiteral("Forma Importación"), QStringLiteral("Forma Exportación")};
}
// The operation list (cboTipoOperacion): stored as its position.
inline QStringList nombresOperacion() { return {QStringLiteral("C"), QStringLiteral("V")}; }

// The rates "Otro Impuesto" still stores as TipoImpuesto 0 (the exchange
// file reads them so).
inline QStringList tasasOtroComoGeneral() { return {QStringLiteral("9"), QStringLiteral("7")}; }

// The approval state shown for a voucher (its computed column Aprobacion).
inline const QString TextoAprobado = QStringLiteral("APROBADO");
inline const QString TextoSinAprobar = QStringLiteral("SIN APROBAR");

// Widths of the columns, which are also the limits of the boxes.
inline constexpr int LargoTercero = 15;
inline constexpr int LargoDocumento = 20;
inline constexpr int LargoExpediente = 10;
// The document of a ledger line (MOVIMIENTO.Documento).
inline constexpr int LargoDocumentoLibro = 15;

} // namespace lib::retencion
