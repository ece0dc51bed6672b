#pragma once
// What the books share: the reading of the ledger's values, the days of a
// range as the book routines take them ("yyyymmdd"), and the company row
// a book is printed for.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArray>
#include <QVector>
#include <QPair>
#include <memory>
#include <utility>
#include <vector>

#include "database/monto.h"
#include "database/recordset.h"

namespace lib::detalle {
struct Almacen;
}

namespace lib {

class Conexion;
class FilaLeida;

// The title of the sales books' reports, and their message of an empty book.
inline const QString TituloLibroVentas = QStringLiteral("Libro Ventas");
inline const QString MensajeSinVentas = QStringLiteral("No existen datos que mostrar para el Libro de Ventas");

QString textoDe(const QVariant& v);       // null: ""
Monto montoDe(const QVariant& v);         // cents; null: 0
Decimal tasaDe(const QVariant& v);        // a rate column; null or unreadable: 0
QVariant tasaVariant(const Decimal& d);   // a rate for a layout: its text with two decimals
// The same readings of a cell of a row being read (Conexion::recorrer),
// an integer cell without a QVariant.
QString textoDe(const FilaLeida& f, int columna);
Monto montoDe(const FilaLeida& f, int columna);
int enteroDe(const FilaLeida& f, int columna);   // null: 0
Decimal tasaDe(const FilaLeida& f, int columna);

// "yyyymmdd"; a text that is no day throws std::invalid_argument.
QDate diaDeTexto(const QString& texto);
QString diaATexto(const QDate& d);
QString diaImpreso(const QDate& d);       // "dd/mm/yyyy"

// The rows of a book written straight into a recordset's compact columns,
// value after value, a row at a time, without a QVariant per value: a
// book of a year's lines. Texts repeated on every row (the header) are
// encoded once (fijo).
class FilasLibro {
public:
    FilasLibro(QVector<Columna> columnas, qsizetype filas);
    ~FilasLibro();
    FilasLibro& texto(const QString& t);
    FilasLibro& fijo(const QByteArray& utf8);
    FilasLibro& monto(Monto m);
    FilasLibro& entero(int v);
    FilasLibro& fecha(const QDate& d);
    FilasLibro& tasa(const Decimal& d);  // its text with two decimals
    void terminarFila();
    Recordset terminar();

private:
    QVector<Columna> columnas_;
    std::shared_ptr<detalle::Almacen> d_;
    size_t k_ = 0;
    std::vector<std::pair<QPair<qint64, int>, QByteArray>> tasas_;  // each column's last rate and its text
};

// The columns of the sales books' recordsets, shared by the book from
// accounting lines and the fiscal-printer book: nine header columns, the
// book's own columns, four per rate of `tasas` (TotalMercanciaTasaN,
// TotalImpuestoN, TotalVentaNotaCreditoN, PorcentajeImpuestoN), Tipo and
// the four "Otra" columns of a rate no column of its own holds.
QStringList columnasLibroVentasComunes(const QVector<int>& tasas);
// Their types: Fecha a date, PorcentajeImpuesto* two decimals, the amounts
// cents, Consolidado and CriterioGrupo integers, the rest texts.
QVector<Columna> definicionLibroVentas(const QStringList& nombres);

// The company's EMPRESA row under the head company exists.
bool existeEmpresa(Conexion& c, const QString& empresa, const QString& matriz);

// What a book's header prints of the company it is for, from that
// company's own EMPRESA row: its name, its code (the RIF), its address and
// its first phone; empty texts when the row is missing.
struct EmpresaLibro {
    QString codigo, nombre, direccion, telefono;
};
EmpresaLibro empresaDelLibro(Conexion& c, const QString& empresa, const QString& matriz);

} // namespace lib
