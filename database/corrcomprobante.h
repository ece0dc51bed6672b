#pragma once
// The owner of CORRCOMPROBANTE, the numbering of the vouchers: its column
// list and every write of its rows. The numbering draw (numeracion.h), the
// numbering editor (vouchers/), the voucher types (vouchers/), the
// companies and the next year (company/) all write it through here.
//
// It lives in the data layer because its lowest writer, the draw of the
// next number, does: the journal, the interfaces and the period-end runs
// draw numbers, and the companies' folder sits below the voucher types'.
//
//   columnasCorrelativo().leer(c, {tipo, empresa, matriz, ano});
//   crearCorrelativosDeEmpresa(c, empresa, matriz, ano);   // a new company
//   crearCorrelativosDeTipo(c, tipo, ano);                 // a new voucher type
//   copiarCorrelativosDelAno(c, 2026, 2027);               // the next year
//
// A new row numbers per month (Continuo 0) from 0. Every function runs
// inside the caller's transaction and throws the engine's ErrorBD; none
// opens a transaction, shows a message or normalises codes (the caller
// binds normalised codes).

#include <QString>

#include "database/columnas.h"

namespace lib {

class Conexion;

// One CORRCOMPROBANTE row, in the table's column order.
struct DatosCorrelativo {
    QString CodigoComprobante, Empresa, Matriz;
    int Continuo = 0;
    qlonglong Enero = 0, Febrero = 0, Marzo = 0, Abril = 0, Mayo = 0, Junio = 0, Julio = 0, Agosto = 0,
              Septiembre = 0, Octubre = 0, Noviembre = 0, Diciembre = 0;
    int Ano = 0;
    qlonglong NumeroContinuo = 0;
};
// Keyed by type, company, head company and year.
const ListaColumnas<DatosCorrelativo>& columnasCorrelativo();

// A row of zero counters for every voucher type (company creation: the
// company has none).
int crearCorrelativosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz, int ano);
// A row of zero counters for every company that has none of the type and
// year (a new voucher type; a row left by an older program is kept).
int crearCorrelativosDeTipo(Conexion& c, const QString& tipo, int ano);
// The year `nuevo` from the year `origen`: each row the new year lacks,
// with its mode and its running number, its month counters from 0.
int copiarCorrelativosDelAno(Conexion& c, int origen, int nuevo);
// The same for one company's rows only (the year-end closing).
int copiarCorrelativosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz, int origen, int nuevo);
// A row of zero counters for every voucher type and company that the year
// still lacks.
int crearCorrelativosFaltantes(Conexion& c, int ano);
// The row of zero counters of the key, unless it exists (the engine's
// insert-if-missing: two workstations may ask at once).
void crearCorrelativoSiFalta(Conexion& c, const QString& tipo, const QString& empresa, const QString& matriz, int ano);

// The company's rows (its deletion); the voucher type's rows (its deletion).
int borrarCorrelativosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz);
int borrarCorrelativosDeTipo(Conexion& c, const QString& tipo);

} // namespace lib
