#pragma once
// What the financial statements read from the database: one grouped read
// of the ledger per period, the chart of accounts and the settings the
// balance sheet needs.

#include <QString>
#include <QVariantList>
#include <QVector>

#include "statements/periodo.h"
#include "statements/saldos.h"

namespace lib {

class Conexion;
class Dialecto;

// Whose lines a statement sums: the head company's whole group when
// consolidated, else one company of it.
struct FiltroEmpresa {
    QString empresa;
    QString matriz;
    bool consolidado = false;
};

// What a statement needs of each bucket: its debits and credits apart
// (trial balance, analytic ledger), or only their difference (balance
// sheet, profit and loss), which the read sums with half the work.
enum class SumasPedidas { DebitoYCredito, Saldo };

// The ledger lines of the period from FI to FF, summed per account and
// bucket: one grouped query by account and voucher type (and company, for
// a whole group), in the order of the covering index of MOVIMIENTO (the
// read neither sorts nor visits the table), each group's month summed by
// a seek to its last entries in the same index, with the bounds and
// companies bound; where the dialect says a line's test costs less than a
// seek a group (Dialecto::sumaTramoPorFila), in the same pass. With SumasPedidas::Saldo each bucket holds its difference as its
// debit and 0 as its credit.
SumasMayor leerMayor(Conexion& c, const FiltroEmpresa& filtro, const LimitesPeriodo& p,
                     SumasPedidas sumas = SumasPedidas::DebitoYCredito);
// The statement text of that read (benchmarks and the performance notes
// print its plan); its values are those of valoresLecturaMayor.
QString sqlLecturaMayor(const Dialecto& d, bool consolidado, SumasPedidas sumas = SumasPedidas::DebitoYCredito);
QVariantList valoresLecturaMayor(const Dialecto& d, const FiltroEmpresa& filtro, const LimitesPeriodo& p,
                                 SumasPedidas sumas = SumasPedidas::DebitoYCredito);

struct CuentaCatalogo {
    QString codigo;     // normalised
    QString nombre;
    int esPadre = 0;
};
// The chart of accounts, ordered by code as text.
QVector<CuentaCatalogo> leerCatalogo(Conexion& c);

// The settings row's values the balance sheet prints (empty when the
// installation has no settings row yet).
struct AjustesEstado {
    QString utilidadEjercicio, perdidaEjercicio, nombreIdEmpresa;
    int digitosCuenta = 0;   // 0 when not set
};
AjustesEstado leerAjustes(Conexion& c);

// True when the company has a year-end closing voucher ('099') dated in
// month `mes` of year `ano` (always the company's own lines).
bool hayCierreEnMes(Conexion& c, const QString& empresa, const QString& matriz, int mes, int ano);

} // namespace lib
