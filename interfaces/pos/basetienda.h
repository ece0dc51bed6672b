#pragma once
// A store's database as the store interfaces read it: the tables and
// columns they use (CAJA, DIARIOCAJA, VENTA with its lines DETALLEVENTA,
// DEVOLUCION with DETALLEDEVOLUCION, PAGOSVENTA, CTABANCO, DEPOSITO,
// SALIDACAJA) and the views of the category postings (VW_VENTAS,
// VW_DEVOLUCIONES), written once for both engines, and a small
// demonstration data set to try the interfaces on a fresh machine. The
// store system owns its databases (one per store); the accounting program
// only creates one for tests and demonstrations.
//
//   Conexion tienda;  tienda.abrir(p);
//   crearEsquemaTienda(tienda);
//   cargarDemoTienda(tienda, QDate(2026, 12, 1));
//
// Keys: VENTA.NumeroRemision, DEVOLUCION.NumeroDev, DEPOSITO.Numero and
// SALIDACAJA.Numero; a posted row has InterContable = 1. Fecha is the
// business day (its time of day, when the store keeps one, is ignored by
// the interfaces). Amounts are NUMERIC(18,2) in the store's currency.
//
// The views carry one row per sale line (per return line): the category
// (Linea), the line's SubTotal (merchandise before discount), TotalB (its
// discount), MontoImpuesto (VW_VENTAS) or TotalC (VW_DEVOLUCIONES) its IVA,
// the line's rate, the register day's last fiscal control number
// (ControlFinal), and the document's key and InterContable, so that a run
// marks exactly the documents it posted.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace lib {

class Conexion;

// Creates the tables and views (in one transaction).
void crearEsquemaTienda(Conexion& tienda);

// The demonstration data: registers 1 and 2 (fiscal series "Z1A0000001"
// and "Z1A0000002"), three business days from the first day of the month
// of `mes`, each with sales of three categories at the general rate and
// one exempt line, a return, a cash deposit, debit- and credit-card
// payments and a cash withdrawal; one sale of series "CONTINGENCIA". All
// pending.
void cargarDemoTienda(Conexion& tienda, const QDate& mes);

// The accounts (code, name) that the demonstration deposits, card
// terminals and withdrawals name.
QList<QPair<QString, QString>> cuentasDemoTienda();
// The categories (code, name) of the demonstration products.
QList<QPair<QString, QString>> categoriasDemoTienda();

} // namespace lib
