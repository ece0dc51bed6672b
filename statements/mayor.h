#pragma once
// What the financial statements read from the database: one grouped read
// of the ledger per period, the chart of accounts and the settings the
// balance sheet needs.

#include <QString>
#include <QVector>

#include "statements/periodo.h"
#include "statements/saldos.h"

namespace lib {

class Conexion;

// Whose lines a statement sums: the head company's whole group when
// consolidated, else one company of it.
struct FiltroEmpresa {
    QString empresa;
    QString matriz;
    bool consolidado = false;
};

// The ledger lines of the period from FI to FF, summed per account and
// bucket: one grouped query by company, account and voucher type, in the
// order of the covering index of MOVIMIENTO (the read neither sorts nor
// visits the table), with the bounds and companies bound.
SumasMayor leerMayor(Conexion& c, const FiltroEmpresa& filtro, const LimitesPeriodo& p);
// The statement text of that read (benchmarks and the performance notes
// print its plan).
QString sqlLecturaMayor(bool consolidado);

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
