#pragma once
// The day vouchers of the daily sales: one pure function that turns the
// rows of a day summary into journal vouchers, one per day, each closed by
// its balance line so that it balances to the cent. The head company's
// pass, the branch's pass and the store interfaces all build their
// vouchers here; what differs between them is a parameter.
//
//   QVector<FilaResumenVentas> filas = ...;       // read and merged by the pass, any order
//   ParametrosDiarios p;
//   p.empresa = "S-1"; p.matriz = "J-1";          // whose day vouchers
//   p.usuario = sesion().UsuarioActual;
//   p.nombreEmpresa = sesion().NombreEmpresaActual;
//   p.espejo = true;                              // a branch: bank rows mirrored in the head company
//   p.tercerosBanco = {{"111010", "J-0000001-0"}}; // TerceroBanco of the card terminals' accounts
//   QVector<ComprobanteInterfaz> v = comprobantesDiarios(filas, mapa, p);
//   corrida.verificar(v); corrida.escribir(v);    // numbers drawn there, in the vector's order per type
//
// The summary row (FilaResumenVentas), by kind:
//
//   kind  what                     docInicial/docFinal     numeroCaja  serie       totalA / totalB / totalC       cuenta            tercero
//   1     taxed sales              lowest/highest invoice  register    series      merchandise / discount / tax   -                 -
//   2     taxed returns            lowest/highest return   register    series      merchandise / discount / tax   -                 -
//   3     exempt sales             as 1                    register    series      as 1                           -                 -
//   4     exempt returns           as 2                    register    series      as 2                           -                 -
//   5     a deposit                its number (both)       register    series      cash / cheques / 0             bank account      -
//   6     card payments of a day   the day (yyyymmdd)      0           -           amount / 0 / 0                 terminal account  -
//   7     a cash outflow           its number (both)       0           its document amount / 0 / 0                 expense account   creditor or "*"
//   8     a credit sale            its invoice (both)      0           series      merchandise-discount+tax       -                 customer
//   9     a credit return          its invoice (both)      0           series      merchandise-discount+tax       -                 customer
//
// reporteZ: the register day's Z report (kinds 1 to 4); descripcion: the
// bank's name (6), the outflow's description (7), "CUENTA X COBRAR " /
// "DEVOLUCION POR REINTEGRAR " + the customer's name (8, 9);
// porcentajeImpuesto: the group's rate (kinds 1 and 2: a row per rate of
// the day's register and series, so that each rate's sales and IVA are a
// pair of lines of their own that the fiscal sales book reads as posted;
// 0 for the exempt kinds 3 and 4).
//
// The vouchers returned, in the order of the days (rows sorted by day,
// then kind, stably): for each day the day voucher (type p.tipo, company
// p.empresa, head company p.matriz), and with p.espejo, right after it,
// the head company's mirror voucher (type p.tipoEspejo, company and head
// company p.matriz, espejoDe = the day voucher's index) when the day has
// a deposit or card row; a day without one has no mirror voucher (and
// draws no number). Year and month of numbering: the first row's, for
// every voucher. Lines numbered from 1 without gaps; amounts in cents.
//
// Lines of a row (the account map's entries; N = " " + register, a blank
// for its sign; range = docInicial + "-" + docFinal):
//   1  FV  range      credit merchandise-discount on CtaVentaGravada (TerceroVentaTienda), credit tax on
//                     CtaImpuestoVenta (TerceroTributario): "VENTAS GRAVADAS CAJA " + N
//   2  FV  range      debit merchandise-discount on CtaDevolucionVenta, debit tax on CtaImpuestoDevVenta:
//                     "DEVOLUCIONES DE VENTA GRAVADAS CAJA " + N (+ " SEGUN FACTURAS : " + range on the tax line)
//   3  FV  range      credit on CtaVentaExenta: "VENTAS EXENTAS CAJA " + N
//   4  FV  range      debit on CtaDevolucionVentaExenta: "DEVOLUCIONES DE VENTA EXENTA CAJA " + N + " SEGUN FACTURAS : " + range
//   5  DB  docFinal   debit cash+cheques on the bank account ("*"): "DEPOSITO CAJA " + N + " " + nombreEmpresa
//   6  TD  docFinal   debit on the terminal account (tercerosBanco of it, else "*"):
//                     "TARJETAS DEBITO-CREDITO " + the bank's name
//   7  RC  document   debit on the expense account (the creditor), or "N/A" for no document: the description
//   8  FV  docFinal   debit on CtaPorCobrar (the customer): the description
//   9  NC  docFinal   credit on CtaPorCobrar (the customer): the description
// Documento2 / Documento3: the series' first 10 characters and the Z
// report (kinds 1 to 4: the fiscal sales book reads the printer serial and
// the Z report there), the terminal's first 10 characters and "0" (6),
// empty (5, 7, 8, 9). In descriptions "'" becomes "^" (kinds 6 to 9);
// kinds 7 to 9 are cut to 85 characters; all are trimmed.
// The balance line, last line of a day voucher whose debits and credits
// differ: "FALTANTE EN CAJA" (debit of the difference) when the credits
// are larger, "SOBRANTE EN CAJA" (credit) when the debits are; on
// CtaPorCobrarDiferenciaCierre with TerceroVentaTienda, type "RC", with the
// document fields, date and rate of the day's last line.
// With p.espejo a deposit or card row books its debit on the account
// p.empresa (card rows: "TARJETAS DEBITO-CREDITO  " + nombreEmpresa), and
// the mirror voucher gets two lines: debit on the bank (terminal)
// account, credit on the account p.empresa, both "*", with the day line's
// other columns, LineaPertenece = the day line's number, Tipo 0 and 1, and
// EmpresaConsolidacion p.empresa, TipoComprobanteConsolidacion p.tipo.
//
// Every line: user p.usuario, cost centre and serial "*", FechaCreacion
// the day, PorcentajeImpuesto the row's rate (0 for kinds 5 to 9),
// PorcentajeImpuesto2 0. A negative amount goes to the other side.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include "database/monto.h"
#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/corrida.h"
#include "services/codigos.h"

namespace lib {

struct FilaResumenVentas {
    int tipoRegistro = 0;          // 1 to 9
    QDate fecha;                   // the day
    QString docInicial, docFinal;
    qint64 numeroCaja = 0;
    QString serie;
    Monto totalA, totalB, totalC, totalD; // totalD: the cost (kinds 1 to 4), not posted here
    QString reporteZ;
    QString cuenta;
    QString tercero;
    QString descripcion;
    Decimal porcentajeImpuesto;
};

struct ParametrosDiarios {
    QString empresa, matriz;       // the day vouchers' company and head company
    QString usuario;               // the signed-in user
    QString nombreEmpresa;         // in the deposit (and, mirrored, card) descriptions
    QString tipo = tipo_comprobante::ventasDiarias();
    bool espejo = false;           // deposits and card rows go through the account `empresa`
    QString tipoEspejo = tipo_comprobante::ventasSucursal();
    QHash<QString, QString> tercerosBanco; // account -> its TerceroBanco (absent or blank: "*")
};

QVector<ComprobanteInterfaz> comprobantesDiarios(const QVector<FilaResumenVentas>& filas, const MapaCuentasOficina& mapa,
                                                 const ParametrosDiarios& p);

namespace ventas {
inline const QString kFaltante = QStringLiteral("FALTANTE EN CAJA");
inline const QString kSobrante = QStringLiteral("SOBRANTE EN CAJA");
} // namespace ventas

} // namespace lib
