#pragma once
// The fixed codes every subsystem writes or tests, in one place below them
// all: voucher types, document types, the kinds of adjustment and the
// account-code prefixes of the chart's own conventions. Voucher and
// document types are ordinary rows of COMPROBANTE and DOCUMENTO, seeded on
// every new database; callers use these names, never the literals, and
// bind them in SQL.
//
//   c.valor("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = ?", {tipo_comprobante::cierre()});
//   k.agregar("C.Codigo LIKE ?", {cuenta::patron(cuenta::PrefijoBancos)});

#include <QString>
#include <QStringList>

namespace lib {

namespace tipo_comprobante {
inline QString saldosIniciales() { return QStringLiteral("999"); }   // opening balances; no window posts it
inline QString cierre() { return QStringLiteral("099"); }            // year-end closing
inline QString retencionIva() { return QStringLiteral("006"); }      // IVA withholding postings
inline QString ventasDiarias() { return QStringLiteral("009"); }     // daily sales (back office, stores)
inline QString ventasSucursal() { return QStringLiteral("021"); }    // head-office side of a branch's sales
inline QString traspasos() { return QStringLiteral("005"); }         // back office
inline QString compras() { return QStringLiteral("010"); }           // back office
inline QString ventas() { return QStringLiteral("016"); }            // back office
inline QString costoVentas() { return QStringLiteral("017"); }       // back office
inline QString nomina() { return QStringLiteral("030"); }            // payroll interface
inline QString provisionesNomina() { return QStringLiteral("032"); } // payroll provisions
inline QString ventasNoFiscales() { return QStringLiteral("007"); }  // left out of the non-fiscal sales book
// The voucher type whose code reads as this number prints across a full
// sheet (landscape); every other type on the half-page layout.
inline constexpr int numeroApaisado() { return 2; }
inline QString ninguno() { return QStringLiteral("*"); }
} // namespace tipo_comprobante

namespace tipo_documento {
inline QString factura() { return QStringLiteral("FC"); }
inline QString facturaRetencion() { return QStringLiteral("FR"); }
inline QString notaCredito() { return QStringLiteral("NC"); }
inline QString notaCreditoCompras() { return QStringLiteral("CN"); }
inline QString notaDebitoCompras() { return QStringLiteral("DN"); }
inline QString facturaExenta() { return QStringLiteral("FE"); }
inline QString liquidacionPago() { return QStringLiteral("LP"); }
inline QString recibo() { return QStringLiteral("RC"); }
inline QString cheque() { return QStringLiteral("CH"); }
inline QString efectivo() { return QStringLiteral("EF"); }
inline QString transferencia() { return QStringLiteral("TE"); }
inline QString ajusteInflacion() { return QStringLiteral("AJ"); }
inline QString depreciacion() { return QStringLiteral("DP"); }
inline QString nomina() { return QStringLiteral("NM"); }
inline QString facturaVenta() { return QStringLiteral("FV"); }
inline QString debitoBancario() { return QStringLiteral("DB"); }
inline QString tarjetaDebito() { return QStringLiteral("TD"); }
inline QString tarjetaCredito() { return QStringLiteral("TC"); }
inline QString traspaso() { return QStringLiteral("TR"); }
inline QString costoVenta() { return QStringLiteral("CV"); }
inline QString ninguno() { return QStringLiteral("*"); }

// The document types of the lines a payment voucher takes its beneficiary
// from, and those of a line paid by cheque.
inline QStringList deBeneficiario()
{
    return {liquidacionPago(), recibo(), cheque(), factura(), efectivo(), facturaExenta(), facturaRetencion(),
            transferencia()};
}
inline QStringList deCheque() { return {recibo(), cheque(), factura(), efectivo(), facturaRetencion()}; }
} // namespace tipo_documento

// The kind of adjustment a month's control row records.
namespace tipo_ajuste {
inline QString inflacion() { return QStringLiteral("IPC"); }        // inflation adjustment with depreciation
inline QString cambio() { return QStringLiteral("TRM"); }           // exchange-difference adjustment
} // namespace tipo_ajuste

// Account codes and prefixes that the chart's conventions give a meaning
// (codes compare as text with their leading zeros). The rules over them
// (esCuentaBancaria, ...) are in accounts/codigocuenta.h.
namespace cuenta {
// Income (level-1 code): the profit of the period is the income total
// less the totals of the costs and expenses.
inline const QString CodigoIngresos = QStringLiteral("4");
// Cash and banks: the amount of a payment voucher is the debit plus the
// credit of one of its lines on them.
inline const QString PrefijoCajaYBancos = QStringLiteral("11");
// Bank accounts: the cheque data of a payment voucher.
inline const QString PrefijoBancos = QStringLiteral("1110");
// The transfer account shown on an electronic-payment document.
inline const QString PrefijoTransferencia = QStringLiteral("111005");
// Fixed assets (asset report).
inline const QString PrefijoActivoFijo = QStringLiteral("152");
// The sales accounts offered for the product categories of the store
// interfaces: 9-digit codes beginning "4135", without Consolidacion.
inline const QString PrefijoVentasPorCategoria = QStringLiteral("4135");
inline constexpr int LargoVentasPorCategoria = 9;

// The bound value of "Codigo LIKE ?" for the accounts under a prefix.
inline QString patron(const QString& prefijo) { return prefijo + QLatin1Char('%'); }
} // namespace cuenta

// Account-code prefixes the payment voucher reads.
namespace prefijo_cuenta {
inline QString disponible() { return cuenta::PrefijoCajaYBancos; }        // the lines whose amount is the payment
inline QString bancos() { return cuenta::PrefijoBancos; }                 // bank accounts: the cheque line, the bank's name
inline QString bancosNacionales() { return cuenta::PrefijoTransferencia; } // the account shown on the transfer document
} // namespace prefijo_cuenta

// The back-office passes' vouchers by what they hold (the codes above).
namespace tipo_comprobante {
inline QString costoDeVenta() { return QStringLiteral("005"); }               // cost of the day's sales
inline QString transferencias() { return QStringLiteral("016"); }             // transfers to the branches
inline QString devolucionesTransferencias() { return QStringLiteral("017"); } // their returns
} // namespace tipo_comprobante

} // namespace lib
