#pragma once
// The fixed voucher-type and document-type codes that other subsystems
// write or test. They are ordinary rows of COMPROBANTE and DOCUMENTO,
// seeded on every new database; callers use these names, never the
// literals.

#include <QString>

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
} // namespace tipo_documento

} // namespace lib
