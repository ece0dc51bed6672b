#pragma once
// The sales and returns of a store's days per product category, grouped in
// memory: the category map (interfaces/pos/categorias.h) is read whole from
// the accounting database and the lines of the store's category views
// (VW_VENTAS, VW_DEVOLUCIONES) are grouped here, so no statement joins the
// two databases and no work table is needed.
//
//   const MapaCategorias mapa = CuentasCategorias(contable).leerMapa();
//   QString error;
//   const QVector<GrupoCaja> g = agruparCategorias(ventas, devoluciones, mapa, reglas, &error);
//   if (!error.isEmpty()) ... the run refuses, naming the day, the register and the rate
//
// One group per day, register and fiscal series (series "CONTINGENCIA" and
// lines without a series are not read by the callers). A group holds, in
// this order of posting:
// - the sales per account and rate: the categories that share an account
//   make one line per rate of their lines (the exempt ones at 0), so that
//   each line is the base of its rate's IVA as the fiscal sales book reads
//   it; a category without an account goes to the fixed sales account
//   413524001;
// - the IVA of the sales, one line per rate, on the account of its rate;
// - the returns per returns account and rate (Clasificacion: the
//   category's returns account, else 417501; Perfumeria: all on 417501),
//   each followed by its IVA line, on the returns account of that rate.
// Every amount is summed in cents from the store's two-decimal amounts:
// sales and returns SubTotal less discount, IVA the lines' own IVA.
//
// The IVA account of a rate: the rate table of the category postings (12,
// 10, 9, 7 and 16 %). A rate of 0 carries no IVA and gets no IVA line (an
// IVA amount at rate 0 is refused). A rate that the table does not know,
// or that is not in force for the range (the company's rate history), has
// no account: the day is refused with a message naming it, nothing is
// posted.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "database/monto.h"
#include "interfaces/pos/categorias.h"

namespace lib {

// One line of a category view as read.
struct RenglonCategoria {
    QString documento;    // key of its document: NumeroRemision (sales), NumeroDev (returns)
    QVariant clave;       // the same as the store gives it
    qint64 numero = 0;    // the fiscal document number (NumeroFactura, NumeroDev): the range
    QDate fecha;
    int caja = 0;
    QString serie;
    QString linea;        // the product category
    Monto subTotal, descuento, impuesto;
    Decimal tasa;
    qint64 controlFinal = 0; // the register day's Z report
};

enum class VarianteCategorias { Perfumeria, Clasificacion };

struct LineaIva {
    Decimal tasa;
    QString cuenta;
    Monto importe;
};

struct LineaCategoria {
    QString cuenta;
    Monto importe;
    Decimal tasa;          // the line's rate: every store line under it has this one
    QVector<LineaIva> iva; // returns: the IVA of the line (of its rate)
};

// The lines of one register, day and series.
struct GrupoCaja {
    QDate fecha;
    int caja = 0;
    QString serie;
    QString docInicial, docFinal;             // sales: invoices of the register's day (every series)
    QString devInicial, devFinal;             // returns: the same of the returns
    qint64 reporteZ = 0;
    QVector<LineaCategoria> ventas;
    QVector<LineaIva> ivaVentas;
    QVector<LineaCategoria> devoluciones;
    Decimal tasaVentas;                       // the highest rate of the group's sales
};

// What decides accounts and rates.
struct ReglasCategorias {
    VarianteCategorias variante = VarianteCategorias::Clasificacion;
    // The rates in force (VARIACIONIMPUESTO): general and second rate. A
    // rate other than 0 and these is refused. `delDia`, when set, gives
    // them for each day (none: no rate in force that day).
    Decimal general, especial;
    std::function<std::optional<std::pair<Decimal, Decimal>>(const QDate&)> delDia;
};

// Groups the lines (see the header). On a refused rate, returns nothing
// and sets `error` to the message.
QVector<GrupoCaja> agruparCategorias(const QVector<RenglonCategoria>& ventas, const QVector<RenglonCategoria>& devoluciones,
                                     const MapaCategorias& mapa, const ReglasCategorias& reglas, QString* error);

// The IVA account of a rate for sales (devolucion false) or returns, under
// the rules: empty when the rate carries no IVA (0); the refusal's text in
// `error` when it has none.
std::optional<QString> cuentaIvaCategoria(const Decimal& tasa, bool devolucion, const ReglasCategorias& reglas,
                                          const QDate& dia, int caja, QString* error);

} // namespace lib
