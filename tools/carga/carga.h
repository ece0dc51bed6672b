#pragma once
// The simulated office: N workstations, each a process of its own signed in
// as its own user of one group (head company J-1, branches S-1 and S-2),
// doing a working day (March 2026) through the program's rule classes, with
// workstations killed (SIGKILL) and started again and, on PostgreSQL, the
// server restarted once; then the books are checked.
//
//   libranta-carga --motor postgresql --estaciones 20 --minutos 30
//   libranta-carga --motor sqlite --estaciones 4 --minutos 10
//
// Every workstation keeps a journal of its own (estacion-NN.txt in the
// round's folder), one line a record, tab-separated:
//   INT seq operación marca esperado          before the operation
//   FIN seq operación clase milisegundos texto after it
//   VER seq operación bien|parcial texto      its check of an operation
//                                             whose outcome it did not see
// A line is written with one write() on a file opened for appending: a
// kill leaves whole lines. The mark names the rows the operation writes
// (their Descripcion, or a voucher's identity); the expected count is what
// "all done" means for them. The checker reads the journals beside the
// database: an operation with no outcome (a kill, a lost connection) must
// have done all or nothing.

#include <QString>
#include <QStringList>
#include <QVector>

#include "database/conexion.h"

namespace carga {

// The head company's code is its tax id (the bank files name it).
inline const QString kMatriz = QStringLiteral("J-31234567-8");
inline const QStringList kEmpresas{kMatriz, QStringLiteral("S-1"), QStringLiteral("S-2")};
inline constexpr int kMes = 3, kAno = 2026;
inline const QString kTipo = QStringLiteral("001");

// Accounts of the day.
inline const QString kCaja = QStringLiteral("110101001");
inline const QString kBanco = QStringLiteral("110102001");
inline const QString kBancoTE = QStringLiteral("110102002");  // pays the purchases by transfer; reconciled
inline const QString kCuentaBancoTE = QStringLiteral("01050000000000000001");
inline const QString kGastos = QStringLiteral("610102001");   // split over three cost centres
inline const QString kVentas = QStringLiteral("410101001");
inline const QString kHonorarios = QStringLiteral("610103001"); // ISLR and IVA withheld on its lines
inline const QString kProveedor = QStringLiteral("J-30000001-0");
inline const QString kTipoCompra = QStringLiteral("013");        // purchases: IVA withholding
inline const QString kTipoIntercompania = QStringLiteral("002"); // a line for another company of the group
inline const QString kTipoConsolidacion = QStringLiteral("050"); // that company's counterpart voucher
// The receivable account of each company (a line on another company's is
// mirrored for it).
inline const QStringList kCuentasPorCobrar{QStringLiteral("110201001"), QStringLiteral("110201002"), QStringLiteral("110201003")};
inline constexpr int kDigitosCuenta = 9;

// Classes of an outcome.
inline const QString kBien = QStringLiteral("bien");
inline const QString kRechazo = QStringLiteral("rechazo");          // a refusal a user can cause
inline const QString kRechazoOtro = QStringLiteral("rechazo-otro"); // any other refusal: a fault
inline const QString kError = QStringLiteral("error");
inline const QString kPuntoMuerto = QStringLiteral("punto-muerto");
inline const QString kEsperaBloqueo = QStringLiteral("espera-bloqueo");
inline const QString kConexion = QStringLiteral("conexion");        // the server went away under it

// The user of workstation k (1-based): "E01".
QString usuarioDe(int estacion);
// Its company: J-1, S-1, S-2 in turn.
QString empresaDe(int estacion);
// The company of the workstation whose user a mark starts with ("E01-...").
QString empresaDeMarca(const QString& marca);

// The companies that have a store (the store interface's demo database).
inline const QStringList kEmpresasConTienda{kMatriz, QStringLiteral("S-1")};
// The payroll database posts for the head company (and its branch S-1);
// the back office's for the head company and its branch S-1.
inline const QString kSucursalHermana = QStringLiteral("S-1");
inline const QStringList kEmpresasConOficina{kMatriz, kSucursalHermana};
// The catalogs of the payroll and back-office databases (a file beside
// the accounting one, or a database of its server).
QString catalogoNomina(lib::Motor m);
QString catalogoOficina(lib::Motor m);
void sembrarNomina(lib::Conexion& nomina);
void sembrarOficina(lib::Conexion& oficina);
// The sibling settings on the head company's row, once their databases exist.
void ajustesHermanas(lib::Conexion& c, const QString& usuarioHermana);
// The store database of a company (a file beside the accounting one, or a
// database of its server).
QString catalogoDeTienda(const QString& empresa);
// A new store database filled with the demonstration days of the month.
void sembrarTienda(lib::Conexion& tienda);

// The new database filled with the group, its chart, cost centres, voucher
// type and one user per workstation (as fixtures: rows inserted).
// `usuarioHermana` is the login of the store databases (empty on SQLite).
void sembrar(lib::Conexion& c, int estaciones, const QString& usuarioHermana);

// One record of a journal.
struct Registro {
    QString clase;          // INT, FIN, VER
    qint64 seq = 0;
    QString operacion;
    QStringList campos;     // the rest
};
QVector<Registro> leerBitacora(const QString& archivo);

// The check of an operation whose outcome is unknown: all done or not at
// all, in the database as it stands. Empty when it holds; else what is
// partial.
QString verificarIntento(lib::Conexion& c, const QString& operacion, const QString& marca, int esperado);

// A workstation's day until `hasta` (ms since the epoch). Returns the exit status.
int correrEstacion(const lib::ParametrosConexion& p, int estacion, const QString& carpeta, qint64 hasta, quint32 semilla);

// The final check and the report; returns the number of faults found.
int revisar(lib::Conexion& c, const QString& carpeta, int estaciones, int muertes, bool reinicioServidor);

} // namespace carga
