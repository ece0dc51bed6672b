#pragma once
// What the books share: the reading of the ledger's values, the days of a
// range as the book routines take them ("yyyymmdd"), and the company row
// a book is printed for.

#include <QDate>
#include <QString>
#include <QVariant>

#include "database/monto.h"

namespace lib {

class Conexion;

// The title of the sales books' reports, and their message of an empty book.
inline const QString TituloLibroVentas = QStringLiteral("Libro Ventas");
inline const QString MensajeSinVentas = QStringLiteral("No existen datos que mostrar para el Libro de Ventas");

QString textoDe(const QVariant& v);       // null: ""
Monto montoDe(const QVariant& v);         // cents; null: 0
Decimal tasaDe(const QVariant& v);        // a rate column; null or unreadable: 0
QVariant tasaVariant(const Decimal& d);   // a rate for a layout: its text with two decimals

// "yyyymmdd"; a text that is no day throws std::invalid_argument.
QDate diaDeTexto(const QString& texto);
QString diaATexto(const QDate& d);
QString diaImpreso(const QDate& d);       // "dd/mm/yyyy"

// The company's EMPRESA row under the head company exists.
bool existeEmpresa(Conexion& c, const QString& empresa, const QString& matriz);

} // namespace lib
