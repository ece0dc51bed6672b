#pragma once
// Every (table, column) of the database that holds the code of a third
// party. The code change of a third party carries the new code into each
// of them, and the move of a third party's lines deletes the old third
// party only while none of them names it any more. The chart of accounts
// and the journal are registered here; later subsystems register their
// own columns (withholding vouchers, transfers ...) at start-up:
//
//   ColumnasTercero::registrar({QStringLiteral("COMPROBANTERETENCION"), QStringLiteral("Proveedor")});
//
// A column with a foreign key to TERCERO that is missing here is a fault
// (the tests compare this list with the database's keys).

#include <QString>
#include <QVector>

namespace lib {

class Conexion;

struct ColumnaTercero {
    QString tabla;
    QString columna;
    QString nombre() const { return tabla + QLatin1Char('.') + columna; }
};

class ColumnasTercero {
public:
    // Adds a column (once; names compare without regard to case).
    static void registrar(const ColumnaTercero& c);
    static QVector<ColumnaTercero> todas();
    // Those whose table the database holds.
    static QVector<ColumnaTercero> presentes(Conexion& c);
};

} // namespace lib
