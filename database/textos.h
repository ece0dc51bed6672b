#pragma once
// The texts a write binds for a table's columns, checked before the write
// the same way on both engines: SQLite would store a text of any length
// in any column, PostgreSQL refuses one beyond the column's width, and its
// interface cuts a text at an embedded NUL. Every write built from a
// table's column list (database/columnas.h) runs this check.
//
//   revisarTextos(c, QStringLiteral("EMPRESA"), {"Codigo", "Nombre"}, {codigo, nombre});
//   // throws ErrorBD naming the column when a text does not fit

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lib {

class Conexion;

// Why `texto` cannot be stored in a column of `ancho` characters (0: no
// declared width): longer than the width (counted in characters, as the
// engines count), or holding a control character (below a blank, except
// tab, line feed and carriage return; DEL; half of a surrogate pair).
// Empty when it can.
QString motivoTextoNoAdmitido(const QString& texto, int ancho);

// The text values among `valores` (paired with `columnas` in order) checked
// against the declared widths of the table's columns; values of other
// types pass. Throws ErrorBD (TipoErrorBD::Otro) whose text names the
// column and the reason.
void revisarTextos(Conexion& c, const QString& tabla, const QStringList& columnas, const QVariantList& valores);

} // namespace lib
