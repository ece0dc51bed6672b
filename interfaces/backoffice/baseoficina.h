#pragma once
// The retail back-office database as the back-office interface reads it:
// the tables and columns it uses (VENTAS, DEVVENTAS, DIARIOCAJA,
// DEPOSITOS, PAGOSVENTA, CTABANCOS, SALIDASCAJA, CLIENTES, COMPRAS,
// DEVCOMPRAS, PROVEEDORES, TRANSFERENCIAS, DEVTRANSFERENCIAS, SUCURSALES,
// PARAMETROS), written once for both engines, and a small demonstration
// data set to try the interface on a fresh machine. The back-office system
// owns its database; the accounting program only creates one for tests and
// demonstrations.
//
//   Conexion oficina;  oficina.abrir(p);
//   crearEsquemaOficina(oficina);
//   cargarDemoOficina(oficina, "S-1", QDate(2026, 12, 1));
//
// Types: every Fecha of a document is a date and time (TIMESTAMP); the
// register day DIARIOCAJA.Fecha is a date; amounts are NUMERIC(18,2);
// InterContable is 0 or NULL while pending, 1 once posted.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace lib {

class Conexion;

// Creates the tables (in one transaction).
void crearEsquemaOficina(Conexion& oficina);

// The account map of the demonstration (one PARAMETROS row), the accounts
// (code, name) and third parties (code, name) it and the demonstration
// documents post to. `sucursal` is the branch company that receives the
// transfers: its code is an account as well.
void cargarDemoOficina(Conexion& oficina, const QString& sucursal, const QDate& mes);
QList<QPair<QString, QString>> cuentasDemoOficina(const QString& sucursal);
QList<QPair<QString, QString>> tercerosDemoOficina();

} // namespace lib
