#pragma once
// Voucher numbering: the next number of a voucher type for a company, its
// head company, a year and a month, drawn from CORRCOMPROBANTE.
//
// A CORRCOMPROBANTE row holds, per voucher type, company, head company and
// year, the last number given in each month (Enero ... Diciembre) or, when
// Continuo is 1, in one sequence through the year (NumeroContinuo). A
// counter holds the last number given; 0 none. NULL counters count as 0, a
// NULL Continuo as numbering per month.
//
// InicializarComprobante draws inside the caller's open transaction: the row
// stays locked until the caller commits or rolls back (on PostgreSQL the
// UPDATE's row lock; on SQLite the write lock of BEGIN IMMEDIATE), and a
// rollback gives the number back. A caller drawing several numbers in one
// transaction draws them in order of type, company and head company, so two
// callers never wait on each other in a circle.
//
//   Transaccion t(c);
//   const qint32 n = InicializarComprobante(c, "006", empresa, matriz, ano, mes);
//   ... write the lines with QString::number(n) ...
//   t.confirmar();

#include <QString>
#include <QStringList>

namespace lib {

class Conexion;

// The largest voucher number: numbers travel as signed 32-bit integers.
constexpr qint32 kMaximoNumeroComprobante = 2147483647;

// The twelve month columns of CORRCOMPROBANTE, January first.
const QStringList& columnasMesCorrelativo();
// The counter column of month 1-12 ("Enero" ... "Diciembre"); throws
// std::out_of_range for any other month.
const QString& columnaMesCorrelativo(int mes);
// The continuous counter column.
inline QString columnaContinuoCorrelativo() { return QStringLiteral("NumeroContinuo"); }

// Draws the next number: creates the row with zero counters when the type,
// company, head company and year have none, adds 1 to the counter in use and
// returns the new value. Codes are normalised before use. Throws ErrorBD
// (kind Otro) outside an open transaction, for a month outside 1-12, an
// empty code, and when the counter already holds kMaximoNumeroComprobante;
// any database failure reaches the caller as its ErrorBD. Shows nothing.
qint32 InicializarComprobante(Conexion& c, const QString& tipo, const QString& empresa, const QString& matriz,
                              int ano, int mes);

// The same on the program's shared connection, inside the transaction the
// caller has begun on it. Opens no transaction, shows no message and
// handles no error.
qint32 ObtenerNumeroComprobante(const QString& tipo, const QString& empresa, const QString& matriz, int ano, int mes);

} // namespace lib
