/*
 * Turns the sales and returns lines of a store into posting groups, one per day, register and
 * series. Sales are added first and returns second into one ordered map, so either can open a
 * group and the result comes out by day, register and series. The document ranges are worked out
 * apart, from the raw lines, and copied into the groups. IVA is summed by rate while the lines are
 * read and gets its accounts only at the end, when the sums are complete. One refused rate
 * discards the whole result.
 */
#include "interfaces/pos/porcategoria.h"

#include <QMap>
#include <algorithm>
#include <tuple>

#include "database/conexion.h"
#include "interfaces/pos/reglastienda.h"

namespace lib {

namespace {

using ClaveGrupo = std::tuple<QDate, int, QString>;          // day, register, series
using ClaveDia = std::pair<QDate, int>;                        // day, register

// Lowest and highest number taken so far; hay tells an empty range from one that really holds 0.
struct Rango {
    qint64 menor = 0, mayor = 0;
    bool hay = false;
    void tomar(qint64 n)
    {
        // The first number must set both ends: without the test of hay, 7 and 9 would give 0 to 9.
        if (!hay || n < menor)
            menor = n;
        if (!hay || n > mayor)
            mayor = n;
        hay = true;
    }
};

// The rate's text is part of the grouping keys, so lines whose rates give the same text fall
// together.
QString textoTasa(const Decimal& t) { return t.toString(2); }

Decimal mayor(const Decimal& a, const Decimal& b) { return a < b ? b : a; }

// The document range of each register's day: every series read.
QMap<ClaveDia, Rango> rangos(const QVector<RenglonCategoria>& r)
{
    QMap<ClaveDia, Rango> m;
    for (const RenglonCategoria& x : r)
        m[{x.fecha, x.caja}].tomar(x.numero);
    return m;
}

// A line per key, kept in the order keys first appear.
template <class K>
LineaCategoria& lineaDe(QVector<LineaCategoria>& lineas, QVector<K>& claves, const K& k)
{
    // claves[i] is the key of lineas[i], so the two vectors must grow together, here and nowhere
    // else. The returned reference holds only until the next line is appended.
    const auto i = std::find(claves.begin(), claves.end(), k);
    if (i != claves.end())
        return lineas[int(i - claves.begin())];
    claves.push_back(k);
    lineas.push_back({});
    return lineas.back();
}

// Adds to the line of the same rate or opens one with a blank account, which cuentasIva fills in
// later.
void sumarIva(QVector<LineaIva>& iva, const Decimal& tasa, Monto importe)
{
    for (LineaIva& l : iva)
        if (l.tasa == tasa) {
            l.importe += importe;
            return;
        }
    iva.push_back({tasa, QString(), importe});
}

// Sets the account of each IVA line; a rate of 0 with no IVA leaves the
// list. False (and the message) on a refused rate.
bool cuentasIva(QVector<LineaIva>& iva, bool devolucion, const ReglasCategorias& reglas, const QDate& dia, int caja,
                QString* error)
{
    QVector<LineaIva> quedan;
    for (LineaIva& l : iva) {
        QString e;
        // No account can mean a rate of 0 or a refusal. Only the text in e tells them apart, so e
        // starts empty for each line and is tested first.
        const std::optional<QString> c = cuentaIvaCategoria(l.tasa, devolucion, reglas, dia, caja, &e);
        if (!e.isEmpty()) {
            if (error)
                *error = e;
            return false;
        }
        if (!c) {
            // The line is about to be dropped; an amount left on it would vanish from the voucher,
            // so the grouping is refused instead.
            if (!l.importe.esCero()) {
                if (error)
                    *error = QStringLiteral("La caja %1 del día %2 tiene IVA (%3) a la tasa 0 %. No se contabilizó nada.")
                                 .arg(caja)
                                 .arg(dia.toString(QStringLiteral("dd/MM/yyyy")), l.importe.toString());
                return false;
            }
            continue;
        }
        l.cuenta = *c;
        quedan.push_back(l);
    }
    // The highest rate goes first, whatever order the store lines came in: 9, 16, 12 becomes 16,
    // 12, 9.
    std::stable_sort(quedan.begin(), quedan.end(), [](const LineaIva& a, const LineaIva& b) { return b.tasa < a.tasa; });
    iva = quedan;
    return true;
}

} // namespace

std::optional<QString> cuentaIvaCategoria(const Decimal& tasa, bool devolucion, const ReglasCategorias& reglas,
                                          const QDate& dia, int caja, QString* error)
{
    // Leaves before the rates in force are looked up, so exempt lines pass even on a day for which
    // delDia gives none.
    if (tasa.esCero())
        return std::nullopt;
    Decimal general = reglas.general, especial = reglas.especial;
    bool vigente = true;
    if (reglas.delDia) {
        const auto t = reglas.delDia(dia);
        vigente = t.has_value();
        if (t) {
            general = t->first;
            especial = t->second;
        }
    }
    const std::optional<QString> c = cuentaIvaTasa(tasa, devolucion);
    // A rate needs both an account in the table and to be in force. With 12 and 10 in force, 16 is
    // refused although the table has 240825 for it.
    if (!c || !vigente || !tasaConocida(tasa, general, especial)) {
        if (error)
            *error = QStringLiteral("La tasa de IVA %1 % de la caja %2 del día %3 no tiene cuenta contable o no está "
                                    "vigente (tasas vigentes: %4 % y %5 %). No se contabilizó nada.")
                         .arg(textoTasa(tasa))
                         .arg(caja)
                         .arg(dia.toString(QStringLiteral("dd/MM/yyyy")), textoTasa(general), textoTasa(especial));
        return std::nullopt;
    }
    return c;
}

namespace {

// The register day's group of a line, opened with the line's day,
// register and series; its Z report the highest of its lines'.
GrupoCaja& grupoDe(QMap<ClaveGrupo, GrupoCaja>& grupos, const RenglonCategoria& x)
{
    GrupoCaja& g = grupos[{x.fecha, x.caja, x.serie}];
    // The map creates a missing group with an invalid date, which marks it as new; the key fields
    // are then copied in once.
    if (!g.fecha.isValid()) {
        g.fecha = x.fecha;
        g.caja = x.caja;
        g.serie = x.serie;
    }
    // Sales and returns both pass through here, so the report number is the highest of the two
    // together.
    g.reporteZ = std::max(g.reporteZ, x.controlFinal);
    return g;
}

// Sales: first per category and rate, then per account and rate.
void agregarVentas(const QVector<RenglonCategoria>& ventas, const MapaCategorias& mapa, QMap<ClaveGrupo, GrupoCaja>& grupos)
{
    struct Suma {
        Monto importe;
        Decimal tasa;
    };
    using ClaveCategoria = std::tuple<QDate, int, QString, QString, QString>; // ... category, rate
    QMap<ClaveCategoria, Suma> porCategoria;
    QVector<ClaveCategoria> ordenCategorias;
    for (const RenglonCategoria& x : ventas) {
        GrupoCaja& g = grupoDe(grupos, x);
        // The normalized category code is the key, so spellings that normalize alike are summed as
        // one category.
        const ClaveCategoria k{x.fecha, x.caja, x.serie, normalizarCodigo(x.linea.trimmed()), textoTasa(x.tasa)};
        auto s = porCategoria.find(k);
        if (s == porCategoria.end()) {
            s = porCategoria.insert(k, {Monto(), x.tasa});
            ordenCategorias.push_back(k);
        }
        s->importe += x.subTotal - x.descuento;
        sumarIva(g.ivaVentas, x.tasa, x.impuesto);
        g.tasaVentas = mayor(g.tasaVentas, x.tasa);
    }
    // Sorting makes the order of the posted lines depend on the category codes and not on how the
    // store returned its rows.
    std::sort(ordenCategorias.begin(), ordenCategorias.end());
    QMap<ClaveGrupo, QVector<std::pair<QString, QString>>> clavesVenta;
    for (const auto& k : ordenCategorias) {
        const Suma& s = porCategoria[k];
        GrupoCaja& g = grupos[{std::get<0>(k), std::get<1>(k), std::get<2>(k)}];
        QString cuenta = cuentaVentas(mapa, std::get<3>(k));
        // The fallback is set before the line is looked up, so unmapped categories share one line
        // per rate with each other and with those mapped to this same account.
        if (cuenta.isEmpty())
            cuenta = tienda::kCuentaVentas;
        // Categories meet here by account and rate: 100.00 and 50.00 on one account at 12 make a
        // line of 150.00, while at 12 and 0 they stay two lines.
        LineaCategoria& l = lineaDe(g.ventas, clavesVenta[{g.fecha, g.caja, g.serie}], std::pair{cuenta, std::get<4>(k)});
        l.cuenta = cuenta;
        l.importe += s.importe;
        l.tasa = s.tasa;
    }
}

// Returns: per returns account and rate, each with the IVA of its rate.
void agregarDevoluciones(const QVector<RenglonCategoria>& devoluciones, const MapaCategorias& mapa, bool clasificacion,
                         QMap<ClaveGrupo, GrupoCaja>& grupos)
{
    QMap<ClaveGrupo, QVector<std::pair<QString, QString>>> clavesDevolucion;
    QVector<RenglonCategoria> devOrdenadas = devoluciones;
    // Returns are not summed per category first as sales are; sorting them by category is what
    // fixes the order in which their accounts appear.
    std::stable_sort(devOrdenadas.begin(), devOrdenadas.end(), [](const RenglonCategoria& a, const RenglonCategoria& b) {
        return std::make_tuple(a.fecha, a.caja, a.serie, normalizarCodigo(a.linea.trimmed()))
               < std::make_tuple(b.fecha, b.caja, b.serie, normalizarCodigo(b.linea.trimmed()));
    });
    for (const RenglonCategoria& x : devOrdenadas) {
        // A return may open the group itself, on a day whose register and series had no sales.
        GrupoCaja& g = grupoDe(grupos, x);
        QString cuenta = clasificacion ? cuentaDevoluciones(mapa, x.linea) : QString();
        if (cuenta.isEmpty())
            cuenta = tienda::kCuentaDevoluciones;
        LineaCategoria& l = lineaDe(g.devoluciones, clavesDevolucion[{g.fecha, g.caja, g.serie}], std::pair{cuenta, textoTasa(x.tasa)});
        l.cuenta = cuenta;
        l.importe += x.subTotal - x.descuento;
        l.tasa = x.tasa;
        // The IVA stays with its own returns line, not in a list of the group. The line's key
        // includes the rate, so this list holds a single rate.
        sumarIva(l.iva, x.tasa, x.impuesto);
    }
}

} // namespace

QVector<GrupoCaja> agruparCategorias(const QVector<RenglonCategoria>& ventas, const QVector<RenglonCategoria>& devoluciones,
                                     const MapaCategorias& mapa, const ReglasCategorias& reglas, QString* error)
{
    // Cleared first because an empty result has two meanings: with a blank error there were no
    // lines, with a text the grouping was refused.
    if (error)
        error->clear();
    QMap<ClaveGrupo, GrupoCaja> grupos;
    agregarVentas(ventas, mapa, grupos);
    agregarDevoluciones(devoluciones, mapa, reglas.variante == VarianteCategorias::Clasificacion, grupos);
    // The ranges ignore the series: with 101 to 120 in one series and 121 to 130 in another, both
    // groups of that register's day show 101 to 130.
    const QMap<ClaveDia, Rango> rv = rangos(ventas), rd = rangos(devoluciones);
    QVector<GrupoCaja> salida;
    salida.reserve(grupos.size());
    for (GrupoCaja& g : grupos) {
        // A register's day without sales has no entry here, and its invoice range stays blank
        // instead of showing 0.
        if (const auto i = rv.constFind({g.fecha, g.caja}); i != rv.constEnd()) {
            g.docInicial = QString::number(i->menor);
            g.docFinal = QString::number(i->mayor);
        }
        if (const auto i = rd.constFind({g.fecha, g.caja}); i != rd.constEnd()) {
            g.devInicial = QString::number(i->menor);
            g.devFinal = QString::number(i->mayor);
        }
        // Returning at once also drops the groups already finished, so the caller never gets part
        // of the days.
        if (!cuentasIva(g.ivaVentas, false, reglas, g.fecha, g.caja, error))
            return {};
        for (LineaCategoria& l : g.devoluciones)
            if (!cuentasIva(l.iva, true, reglas, g.fecha, g.caja, error))
                return {};
        salida.push_back(g);
    }
    return salida;
}

} // namespace lib
