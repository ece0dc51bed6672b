#pragma once
// One row of a result read row by row (Conexion::recorrer): the reader
// hands each row over as the engine steps to it and keeps nothing, so a
// caller that builds its own objects from the rows (the journal's lines, a
// report's rows) holds them once instead of once as a Recordset and again
// as its objects.
//
// Its cells read exactly as the same cells of a Recordset read (same types,
// same nulls, NUMERIC as its exact text); a row is valid only inside the
// call that hands it over.

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "database/recordset.h"

namespace lib {

class FilaLeida {
public:
    virtual ~FilaLeida() = default;
    // The result's columns (an expression column on SQLite takes its type
    // from its first value, as in a Recordset).
    const QVector<Columna>& definicion() const { return *columnas_; }
    int columnas() const { return int(columnas_->size()); }
    // The row's number in the result, from 0.
    qint64 numero() const { return numero_; }
    // Case-insensitive, first match, -1 if none.
    int indiceColumna(const QString& nombre) const;

    // The cell as Recordset::valor(fila, columna) gives it.
    virtual QVariant valor(int columna) const = 0;
    // The cell as Recordset::texto(fila, columna) gives it: a null QString
    // for a null. A text equal to the one the column gave in the row before
    // is the same shared QString (a value repeated down the rows is held
    // once by whoever keeps it).
    virtual QString texto(int columna) const = 0;
    virtual bool esNulo(int columna) const = 0;
    // The cell's integer when it is one in an integer column (or in an
    // expression's), without a QVariant: what valor() gives as a number;
    // nullopt for anything else, a null among them (read valor()).
    virtual std::optional<qint64> entero(int columna) const = 0;

protected:
    const QVector<Columna>* columnas_ = nullptr;
    qint64 numero_ = 0;
};

} // namespace lib
