#pragma once
// The sales book from accounting lines ("Libro de Ventas"): for a date
// range and one company of the group (or the whole group), every ledger
// line on an account that the chart marks with a sales-book class
// (CuentaLibroVentas) becomes a line of the book. The IVA is the line's
// amount; the taxable base is worked back from it with the line's rate
// (the base of a tax is the tax divided by its rate as a fraction; a rate
// of 0 gives a base of 0).
//
// The lines: MOVIMIENTO joined with its account, third party and company
// (lines of a third party, account or company missing from those tables do
// not appear), of the range (both days included), the head company, the
// chosen company (every company of the group with "Consolidado"), and a
// voucher type other than '007'. With C the line's credit, D its debit, r
// its rate and r2 its second rate, a line gives the rows of its class:
//
//   1  C as a sale at r ("V"), D as a return at r ("D")
//   2  C as a sale at r2, D as a return at r2
//   3  D as a return at r          4  D as a return at r2
//   6  D + C as an exempt sale     9  D + C as an exempt return
//      (only for a company whose ExcentaDeImpuesto is 1)
//   8  D - C as IVA withheld by the customer ("R": ComprobanteRetencion
//      Documento, DocumentoAfectado Documento2)
//   5, 7 and 0 give none.
//
// Returns carry negative amounts. A sale's or a return's number prints
// under FacturaInicialFinal or NotaCreditoInicialFinal, taxed or exempt
// alike; Serie and ReporteZ are Documento2 and Documento3; a taxed return
// names Documento3 as the document it affects, an exempt return
// Documento2.
//
// The record source (43 columns the layouts bind, then four of the other
// rates): the nine header texts, the line's identity, then its amounts in
// the columns of its rate: 12 in TotalMercancia ... PorcentajeImpuesto,
// 10, 9, 7 and 16 in their own four columns, any other rate (a reduced
// rate such as 8, or a tax whose line has no rate) in the four "Otra"
// columns after Tipo; rows at every rate reach the book with their amounts.
// The layout: crpLibroVentasNoFiscal16.rpt when the highest rate of the
// book is 16, else crpLibroVentasNoFiscal1297.rpt.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "database/monto.h"
#include "books/comun.h"
#include "database/recordset.h"

namespace lib {

class Conexion;

// One row of the book as the ledger's line gives it.
struct FilaVentaContable {
    QDate Fecha;
    QString Rif, NombreTercero, FacturaInicialFinal, NotaCreditoInicialFinal, Serie, ReporteZ;
    Monto TotalMercancia, TotalImpuesto, TotalVentaNotaCredito;
    Decimal PorcentajeImpuesto;
    QString ComprobanteRetencion, DocumentoAfectado;
    Monto MontoRetenido;
    QString Tipo;  // "V", "D" or "R"
    Monto VExenta;
};

struct ConsultaLibroVentasNoFiscal {
    QString matriz, empresa;
    bool consolidado = false;
    QDate desde, hasta;

    QVariantList argumentos() const;
    static ConsultaLibroVentasNoFiscal desdeArgumentos(const QVariantList& a);  // std::invalid_argument
};

// The rows of the book, ordered by date and third-party name (each line's
// rows in the order of its kinds).
QVector<FilaVentaContable> lineasLibroVentasNoFiscal(Conexion& c, const ConsultaLibroVentasNoFiscal& q);

// The record source of the layouts.
// The header names the chosen company from its own row (empresaDelLibro).
Recordset filasLibroVentasNoFiscal(const QVector<FilaVentaContable>& filas, const ConsultaLibroVentasNoFiscal& q,
                                   const EmpresaLibro& empresa);
Recordset filasLibroVentasNoFiscal(Conexion& c, const ConsultaLibroVentasNoFiscal& q);
const QStringList& columnasLibroVentasNoFiscal();

// The layout by the rates of the book; none for an empty book.
std::optional<QString> reporteLibroVentasNoFiscal(const QVector<FilaVentaContable>& filas);

inline const QString RutinaLibroVentasNoFiscal = QStringLiteral("LibroVentasNoFiscal");
void registrarRutinaLibroVentasNoFiscal();

} // namespace lib

// Texts, days, amounts and rates: moved as bytes when a list of a year's
// rows grows.
Q_DECLARE_TYPEINFO(lib::FilaVentaContable, Q_RELOCATABLE_TYPE);
