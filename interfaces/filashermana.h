#pragma once
// The rows a run read from a sibling system's database, cell by column
// name, so that no read counts the positions of a SELECT by hand:
//
//   const FilasHermana f(n.consultar("SELECT N.Cedula, N.Monto, E.Nombre FROM ..."));
//   for (int i = 0; i < f.cantidad(); ++i)
//       d.monto = montoDe(f.valor(i, "Monto"));
//
// A name is the column's as the query selects it (its alias, or the bare
// column of "N.Cedula"), compared without regard to case; each name is
// looked up once per result. A name the query did not select is a
// programming error: std::out_of_range naming it.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "database/recordset.h"

namespace lib {

class FilasHermana {
public:
    explicit FilasHermana(Recordset r) : r_(std::move(r)) {}
    int cantidad() const { return r_.cantidad(); }
    QVariant valor(int fila, const char* columna) const { return r_.valor(fila, indice(columna)); }
    // The cell's text without its surrounding blanks ("" for NULL).
    QString texto(int fila, const char* columna) const { return r_.texto(fila, indice(columna)).trimmed(); }
    // The cell's text as stored (a description).
    QString textoLiteral(int fila, const char* columna) const { return r_.texto(fila, indice(columna)); }
    qlonglong entero(int fila, const char* columna) const { return valor(fila, columna).toLongLong(); }
    const Recordset& filas() const { return r_; }

private:
    int indice(const char* columna) const;
    Recordset r_;
    // Names already found, by the address of their text (a literal), then by value.
    mutable std::vector<std::pair<const char*, int>> indices_;
};

} // namespace lib
