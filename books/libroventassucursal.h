#pragma once
// The branch's fiscal sales book: when the company chosen in the fiscal
// sales-book window is a branch, its book comes from LIBRO_VENTAS_SUCURSAL_16
// (when a line of the range is at 16 %) or LIBRO_VENTAS_SUCURSAL_121097,
// registered report routines that take the eleven text arguments of the
// window (head company, branch, first and last day — dd/mm/yyyy for the
// second, yyyymmdd for the first —, head company's name, address, phone,
// two empty texts, "SUCURSAL :" and the branch's name, the last day for the
// heading) and return the branch's book lines (lineasVentasSucursal) with
// the columns the branch layouts crpLibroVentasFiscalSuc* bind:
//
//   1-7   the header: head company's name, address, phone, the two empty
//         texts, the branch label, the last day
//   then  Fecha, Nombre (the customer, or the store on its day summaries),
//         Rif, Tipo ("V", "D", "R"), Serie, ReporteZ, FacturaInicialFinal,
//         NotaCreditoInicialFinal, TotalMercancia, TotalImpuesto,
//         TotalVentaNotaCredito, PorcentajeImpuesto, VExenta,
//         ComprobanteRetencion, DocumentoAfectado, MontoRetenido
//
// The runner sorts the rows by the window's order.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "database/monto.h"

namespace lib {

class Conexion;

inline const QString ProcedimientoSucursal16 = QStringLiteral("LIBRO_VENTAS_SUCURSAL_16");
inline const QString ProcedimientoSucursal121097 = QStringLiteral("LIBRO_VENTAS_SUCURSAL_121097");

// The branch's EMPRESA row under the head company marks it exempt. No row:
// std::runtime_error naming the branch.
bool sucursalExenta(Conexion& c, const QString& matriz, const QString& sucursal);
// The distinct non-zero rates of the branch's '009' lines of the range,
// lowest first.
QVector<Decimal> tasasSucursal(Conexion& c, const QString& matriz, const QString& sucursal, const QDate& desde,
                               const QDate& hasta);

// What the branch book prints: the procedure, the layout (file name) and
// the paper; the layout is empty when the rates choose none.
struct LibroSucursal {
    QString procedimiento;
    QString archivo;
    int papel = 5;
};
LibroSucursal elegirLibroSucursal(const QVector<Decimal>& tasas, bool exenta);

// The procedure's seven arguments: head company, branch, the range as the
// procedure reads it, "SUCURSAL :" and the branch's name, the range as
// printed. The record's seven header columns name the branch from its own
// row: name, address, phone, RIF, first day, that label, last day.
QVariantList argumentosSucursal(const QString& procedimiento, const QString& matriz, const QString& sucursal,
                                const QString& nombreSucursal, const QDate& desde, const QDate& hasta);

void registrarProcedimientosSucursal();

} // namespace lib
