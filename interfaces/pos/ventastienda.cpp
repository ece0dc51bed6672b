/*
 * Turns a store's pending sales, returns, deposits, card payments and cash withdrawals of a date
 * range into accounting vouchers. generar picks the branch or head office form, leerFilas fills
 * one LecturaTienda, and comprobantesDelRango hands its rows to comprobantestienda. The readers
 * share that structure: filas holds the summary rows to post, posteadas the store rows behind
 * them, marcas the store rows to mark. Sales and returns are read first because an unknown tax
 * rate ends the run there, and repartirOrigenes goes last because it needs the rows of all kinds.
 * No statement here writes to the store; the marks leave through the Partida.
 */
#include "interfaces/pos/ventastienda.h"

#include <QHash>
#include <QMap>
#include <functional>
#include <map>
#include <tuple>

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "interfaces/pos/reglastienda.h"

namespace lib {

namespace {

// Drops the time of day, so that rows stamped at different hours of one day share the same group,
// register day and rate lookup.
QDate diaDe(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

// NULL becomes an empty string and outer blanks go, so padded and unpadded values of a series or
// an account fall into the same group key.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A document number as its group's range keeps it: by value when it is one.
struct Rango {
    // While this is true min and max mean nothing; without it the initial 0 would stay as the
    // lowest number of every range of positive numbers.
    bool vacio = true;
    qint64 min = 0, max = 0;
    // Numbers are compared by value, in whatever order they arrive: 120, 95, 130 leave min 95 and
    // max 130, and 99 ranks below 100, which a text comparison would reverse.
    void agregar(qint64 n)
    {
        if (vacio || n < min)
            min = n;
        if (vacio || n > max)
            max = n;
        vacio = false;
    }
};

// The rates of each day, from the one rate service.
class TasasDelDia {
public:
    explicit TasasDelDia(Conexion& c) : tasas_(c) {}
    // A day without rates in the table is cached too, as an empty optional, so each day is asked
    // for once per instance. On such a day only a zero rate is accepted, so exempt documents still
    // pass and taxed ones refuse the run.
    bool conocida(const QDate& dia, const Decimal& tasa)
    {
        auto it = cache_.find(dia);
        if (it == cache_.end())
            it = cache_.insert(dia, tasas_.delDia(dia));
        const std::optional<TasasVigentes>& t = *it;
        return t ? tasaConocida(tasa, t->general, t->especial) : tasa.esCero();
    }

private:
    TasasImpuesto tasas_;
    QMap<QDate, std::optional<TasasVigentes>> cache_;
};

// One pass of leerVentas is driven by one of these. The names go straight into the SQL text, so
// they must stay fixed literals and never come from data.
struct Documentos {
    const char* tabla;      // VENTA or DEVOLUCION
    const char* numero;     // the document number shown in the range
    const char* detalle;    // its lines: DETALLEVENTA or DETALLEDEVOLUCION
    int tipoRegistro;
};

// A document's amounts at one rate.
struct Parte {
    Decimal tasa;
    Monto base, iva;
};

// Keeps at most one part per rate: adding (16, 100, 16) and then (16, 50, 8) leaves a single part
// with base 150 and IVA 24. The linear search is enough for the few rates a document has.
void sumarParte(QVector<Parte>& partes, const Decimal& tasa, Monto base, Monto iva)
{
    for (Parte& p : partes)
        if (p.tasa == tasa) {
            p.base += base;
            p.iva += iva;
            return;
        }
    partes.push_back({tasa, base, iva});
}

// A rate of a day that is none of the day's rates: the run refuses.
Resultado tasaDesconocida(bool ventas, const QDate& dia, qint64 caja, const QString& serie, const Decimal& tasa)
{
    // The values go in through one arg call with several strings, which replaces them in a single
    // pass, so a percent sign inside a series is not taken for a placeholder.
    return Resultado::rechazo(QStringLiteral("La tienda tiene %1 del %2 (caja %3, serie %4) con la tasa de IVA %5 %, que no es ninguna "
                                             "de las tasas vigentes ese día en la tabla de tasas de impuesto. Corrija la tasa en la "
                                             "tienda o registre la tasa del período; no se contabilizó nada.")
                                  .arg(ventas ? QStringLiteral("ventas") : QStringLiteral("devoluciones"),
                                       dia.toString(QStringLiteral("dd/MM/yyyy")), QString::number(caja), serie, tasa.toString(2)));
}

// The register days of the range and their last fiscal control (the Z
// report), by (julian day, register): a sale or return is posted with its
// register's day, by the day, whatever time of it the store stamped.
QHash<QPair<qint64, qint64>, qint64> leerDiasCaja(Conexion& tienda, const QVariantList& rango)
{
    Paso paso(QStringLiteral("leyendo los días de caja de la tienda"));
    const FilasHermana r(
        tienda.consultar(QStringLiteral("SELECT Fecha, CajaNumero, ControlFinal FROM DIARIOCAJA WHERE Fecha >= ? AND Fecha < ?"), rango));
    QHash<QPair<qint64, qint64>, qint64> dias;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QPair<qint64, qint64> k{diaDe(r.valor(i, "Fecha")).toJulianDay(), r.entero(i, "CajaNumero")};
        // Several rows for one day and register keep the highest control: 41 and 43 give 43. The
        // row's own value is the default, so the first row is not compared with 0.
        dias[k] = std::max(dias.value(k, r.entero(i, "ControlFinal")), r.entero(i, "ControlFinal"));
    }
    return dias;
}

// The documents' amounts per rate of their lines (by the document's key):
// a document with lines at several rates (or exempt lines) is posted per
// rate, so that each rate's sales line is the base of its IVA line.
QHash<QString, QVector<Parte>> leerPartes(Conexion& tienda, const QString& sql, const QVariantList& valores)
{
    QHash<QString, QVector<Parte>> partes;
    const FilasHermana r(tienda.consultar(sql, valores));
    // The base of a line is its subtotal less its discount, the same net measure leerVentas takes
    // from the document's header; partesDelDocumento compares the two, so both must keep the same
    // definition.
    for (int i = 0; i < r.cantidad(); ++i)
        sumarParte(partes[r.valor(i, "Clave").toString()], tasaTienda(r.valor(i, "PorcentajeImpuesto")),
                   montoTienda(r.valor(i, "SubTotal"), "SubTotal") - montoTienda(r.valor(i, "Descuento"), "Descuento"),
                   montoTienda(r.valor(i, "MontoImpuesto"), "MontoImpuesto"));
    return partes;
}

// A document's totals per rate of its lines; what its lines do not account
// for stays at the document's rate, so that the day's totals are the
// documents'.
QVector<Parte> partesDelDocumento(QVector<Parte> porTasa, const Decimal& tasaDocumento, Monto base, Monto iva)
{
    // Example: a document at 16 with base 160 and IVA 16 has lines of 100 with IVA 16 at rate 16,
    // and 50 at rate 0. The 10 left over joins the 16 part, giving 110 there and 50 at 0, which
    // again add up to 160. The remainder can be negative when the lines exceed the header.
    Monto enLineas, ivaEnLineas;
    for (const Parte& p : porTasa) {
        enLineas += p.base;
        ivaEnLineas += p.iva;
    }
    // The isEmpty test matters even for a document of zero amounts: it still gets one part, so its
    // number enters a group's range and its day has a row for repartirOrigenes.
    if (porTasa.isEmpty() || enLineas != base || ivaEnLineas != iva)
        sumarParte(porTasa, tasaDocumento, base - enLineas, iva - ivaEnLineas);
    return porTasa;
}


} // namespace

QString VentasTienda::pendiente(const QString& tabla) const
{
    // The NULL test is needed because in SQL a comparison with NULL is not true, so rows never
    // marked would otherwise be left out. The text starts with AND and must follow an existing
    // WHERE condition.
    return QStringLiteral(" AND (%1.InterContable <> 1 OR %1.InterContable IS NULL)").arg(tabla);
}

// The condition carries one placeholder, so it must appear in a statement exactly when
// valores(true) supplies the series value. An override of one of the two has to keep step with the
// other.
QString VentasTienda::serie(const QString& tabla) const
{
    // The branch's condition on the fiscal series (NULL is not read either).
    return esSucursal(parametros()) ? QStringLiteral(" AND %1.Serie <> ?").arg(tabla) : QString();
}

QVariantList VentasTienda::valores(bool conSerie) const
{
    // The order is that of the placeholders: start, exclusive end, then the series. Statements
    // therefore put their two date conditions before serie().
    QVariantList v{inicioRango(), finRango()};
    if (conSerie && esSucursal(parametros()))
        v << tienda::kSerieContingencia;
    return v;
}

Resultado VentasTienda::leerFilas(CorridaInterfaz& corrida, LecturaTienda& l)
{
    // Has to be set before the deposits and withdrawals are read, since leerPorClave copies
    // l.tasas.impuesto into each of their rows.
    l.tasas = ObtenerTasaImpuesto();
    if (Resultado r = leerVentas(corrida, l); !r)
        return r;
    leerDepositos(corrida, l);
    leerTarjetas(corrida, l);
    leerSalidas(corrida, l);
    // Runs after all the readers, because it looks for the first row of each day over the complete
    // list and appends to rows already in place.
    repartirOrigenes(l);
    return Resultado::exito();
}

Resultado VentasTienda::leerVentas(CorridaInterfaz& corrida, LecturaTienda& l)
{
    TasasDelDia tasas(contable());
    // Without the series value, as the register day statement has just the two date placeholders.
    const QHash<QPair<qint64, qint64>, qint64> diasCaja = leerDiasCaja(tienda(), valores(false));
    // Sales and returns, per day, register, series and rate.
    for (const Documentos& d : {Documentos{"VENTA", "NumeroFactura", "DETALLEVENTA", 1},
                                Documentos{"DEVOLUCION", "NumeroDev", "DETALLEDEVOLUCION", 2}}) {
        const QString t = QLatin1String(d.tabla);
        Paso paso(QStringLiteral("leyendo %1 de la tienda").arg(d.tipoRegistro == 1 ? QStringLiteral("las ventas")
                                                                                      : QStringLiteral("las devoluciones")));
        const ClavesRegistradas hechas = registradas(corrida, t);
        const FilasHermana r(tienda().consultar(
            QStringLiteral("SELECT %1.%2 AS Clave, %1.%3 AS Numero, %1.Fecha, %1.NumeroCaja, %1.Serie, %1.TotalMercancia, "
                           "%1.TotalDescuento, %1.TotalImpuesto, %1.PorcentajeImpuesto FROM %1 WHERE %1.Fecha >= ? AND %1.Fecha < ?")
                    .arg(t, columnaClaveTienda(t), QLatin1String(d.numero))
                + pendiente(t) + serie(t),
            valores(true)));
        // Repeats the header statement's conditions, so that the lines cover the same documents.
        // The result is keyed by the text of the document's key, the form in which it is looked up
        // below.
        const QHash<QString, QVector<Parte>> partes = leerPartes(
            tienda(),
            QStringLiteral("SELECT D.%2 AS Clave, D.PorcentajeImpuesto, D.SubTotal, D.Descuento, D.MontoImpuesto FROM %3 D "
                           "INNER JOIN %1 ON %1.%2 = D.%2 WHERE %1.Fecha >= ? AND %1.Fecha < ?")
                    .arg(t, columnaClaveTienda(t), QLatin1String(d.detalle))
                + pendiente(t) + serie(t),
            valores(true));
        struct Grupo {
            FilaDiaTienda fila;
            Rango docs;
            qint64 z = 0;
            bool conZ = false;
        };
        // The ordered map makes the rows come out by day, register, series and rate, whatever
        // order the store returns. The rate is keyed by its text, so equal rates written with
        // different scales can share a group.
        std::map<std::tuple<QDate, qint64, QString, QString>, Grupo> grupos;
        for (int i = 0; i < r.cantidad(); ++i) {
            const QVariant clave = r.valor(i, "Clave");
            const QDate dia = diaDe(r.valor(i, "Fecha"));
            const qint64 caja = r.entero(i, "NumeroCaja");
            // Tested before the source-key record, so a document whose register day is absent is
            // neither posted nor marked and stays pending for a later run.
            const auto diaCaja = diasCaja.constFind({dia.toJulianDay(), caja});
            if (diaCaja == diasCaja.constEnd())
                continue; // its register day is not closed yet: it waits for it
            // Posted earlier but still unmarked in the store: it goes only to marcas, and its
            // amounts stay out of the groups.
            if (hechas.contiene(clave)) {
                l.marcas.push_back({t, clave, dia});
                continue;
            }
            const QString s = texto(r.valor(i, "Serie"));
            const Monto base =
                montoTienda(r.valor(i, "TotalMercancia"), "TotalMercancia") - montoTienda(r.valor(i, "TotalDescuento"), "TotalDescuento");
            const QVector<Parte> porTasa = partesDelDocumento(partes.value(clave.toString()), tasaTienda(r.valor(i, "PorcentajeImpuesto")),
                                                              base, montoTienda(r.valor(i, "TotalImpuesto"), "TotalImpuesto"));
            for (const Parte& p : porTasa) {
                // Returning here leaves l partly filled; GenerarComprobantes gives the refusal
                // back before it takes any mark or row from it.
                if (!tasas.conocida(dia, p.tasa))
                    return tasaDesconocida(d.tipoRegistro == 1, dia, caja, s, p.tasa);
                Grupo& g = grupos[std::tuple(dia, caja, s, p.tasa.toString(2))];
                // An empty range tells a group just created by the map. The test must come before
                // agregar, which clears the flag, or the row would never get its day, register,
                // series and rate.
                if (g.docs.vacio) {
                    g.fila.tipoRegistro = d.tipoRegistro;
                    g.fila.fecha = dia;
                    g.fila.numeroCaja = QString::number(caja);
                    g.fila.serie = s;
                    g.fila.porcentajeImpuesto = p.tasa;
                }
                // A document with two rates widens the range of both groups: number 105 with lines
                // at 16 and at 0 counts in each, while its amounts are split between them.
                g.docs.agregar(r.entero(i, "Numero"));
                g.fila.totalA += p.base;
                g.fila.totalC += p.iva;
                const qint64 z = *diaCaja;
                if (!g.conZ || z > g.z)
                    g.z = z;
                g.conZ = true;
            }
            // Outside the loop over the parts, so a document spread over several rates is recorded
            // and marked once.
            l.posteadas.push_back({t, clave, dia});
            l.marcas.push_back({t, clave, dia});
        }
        for (auto& [k, g] : grupos) {
            g.fila.docInicial = QString::number(g.docs.min);
            g.fila.docFinal = QString::number(g.docs.max);
            g.fila.reporteZ = QString::number(g.z);
            l.filas.push_back(std::move(g.fila));
        }
    }

    return Resultado::exito();
}

// The statement must end inside its WHERE, with two date placeholders and the table under its own
// name, because pendiente() is appended to it with that name as prefix. No series condition is
// applied to these rows.
void VentasTienda::leerPorClave(CorridaInterfaz& corrida, LecturaTienda& l, const QString& tabla, const QString& consulta, int tipo,
                                const std::function<void(const FilasHermana&, int, FilaDiaTienda&)>& llenar)
{
    const ClavesRegistradas hechas = registradas(corrida, tabla);
    const FilasHermana r(tienda().consultar(consulta + pendiente(tabla), valores(false)));
    for (int i = 0; i < r.cantidad(); ++i) {
        const QVariant clave = r.valor(i, "Numero");
        const QDate dia = diaDe(r.valor(i, "Fecha"));
        // Marked before the record is consulted, so a row posted by an earlier run that kept no
        // mark gets it now without being posted twice.
        l.marcas.push_back({tabla, clave, dia});
        if (hechas.contiene(clave))
            continue;
        FilaDiaTienda f;
        f.tipoRegistro = tipo;
        f.fecha = dia;
        f.docInicial = f.docFinal = texto(clave);
        f.porcentajeImpuesto = l.tasas.impuesto;
        // Called after the common fields are set, so the callback adds the fields of its kind and
        // could replace the common ones.
        llenar(r, i, f);
        l.posteadas.push_back({tabla, clave, dia});
        l.filas.push_back(std::move(f));
    }
}

void VentasTienda::leerDepositos(CorridaInterfaz& corrida, LecturaTienda& l)
{
    Paso paso(QStringLiteral("leyendo los depósitos de la tienda"));
    // The inner join leaves out a deposit whose register is not in CAJA; it is neither posted nor
    // marked.
    leerPorClave(corrida, l, QStringLiteral("DEPOSITO"),
                 QStringLiteral("SELECT DEPOSITO.Numero, DEPOSITO.Fecha, DEPOSITO.CajaNumero, CAJA.Serie, DEPOSITO.CodigoCuenta, "
                                "DEPOSITO.TotalEfectivo, DEPOSITO.TotalCheques FROM DEPOSITO INNER JOIN CAJA ON DEPOSITO.CajaNumero = "
                                "CAJA.Numero WHERE DEPOSITO.Fecha >= ? AND DEPOSITO.Fecha < ?"),
                 3, [](const FilasHermana& r, int i, FilaDiaTienda& f) {
                     f.numeroCaja = texto(r.valor(i, "CajaNumero"));
                     f.serie = texto(r.valor(i, "Serie"));
                     // For deposits this field carries the bank account code instead of a fiscal
                     // control, and totalA and totalB split cash from cheques.
                     f.reporteZ = texto(r.valor(i, "CodigoCuenta"));
                     f.totalA = montoTienda(r.valor(i, "TotalEfectivo"), "TotalEfectivo");
                     f.totalB = montoTienda(r.valor(i, "TotalCheques"), "TotalCheques");
                 });
}

void VentasTienda::leerTarjetas(CorridaInterfaz& corrida, LecturaTienda& l)
{
    Paso paso(QStringLiteral("leyendo los pagos con tarjeta de la tienda"));
    const ClavesRegistradas hechas = registradas(corrida, QStringLiteral("PAGOSVENTA"));
    // Whether a payment is pending, its date and its series are those of its sale. The inner joins
    // also leave out a payment whose terminal account is not in CTABANCO.
    const FilasHermana r(tienda().consultar(
        QStringLiteral("SELECT PAGOSVENTA.NumeroRemision, PAGOSVENTA.Renglon, VENTA.Fecha, PAGOSVENTA.TipoPago, "
                       "PAGOSVENTA.PuntoVenta, CTABANCO.Nombre, PAGOSVENTA.MontoCancelado, VENTA.PorcentajeImpuesto FROM "
                       "PAGOSVENTA INNER JOIN VENTA ON PAGOSVENTA.NumeroRemision = VENTA.NumeroRemision INNER JOIN CTABANCO "
                       "ON PAGOSVENTA.PuntoVenta = CTABANCO.CodigoCuenta WHERE (PAGOSVENTA.TipoPago = 3 OR "
                       "PAGOSVENTA.TipoPago = 4) AND VENTA.Fecha >= ? AND VENTA.Fecha < ?")
            + pendiente(QStringLiteral("VENTA")) + serie(QStringLiteral("VENTA")),
        valores(true)));
    std::map<std::tuple<QDate, QString, QString, int>, FilaDiaTienda> grupos;
    for (int i = 0; i < r.cantidad(); ++i) {
        // Recorded by its sale: every card payment of a sale is posted
        // in one run, while the sale is pending.
        const QVariant clave = r.valor(i, "NumeroRemision");
        if (hechas.contiene(clave))
            continue;
        const QDate dia = diaDe(r.valor(i, "Fecha"));
        const int tipo = int(r.entero(i, "TipoPago"));
        const QString punto = texto(r.valor(i, "PuntoVenta")), banco = texto(r.valor(i, "Nombre"));
        FilaDiaTienda& f = grupos[std::tuple(dia, punto, banco, tipo)];
        // Relies on a new row starting with tipoRegistro 0; setting it to 4 closes this branch for
        // the later payments of the group.
        if (f.tipoRegistro == 0) {
            f.tipoRegistro = 4;
            f.fecha = dia;
            f.docInicial = f.docFinal = QStringLiteral("0");
            // The row's general fields are reused here: numeroCaja holds the payment type and
            // serie the terminal account, which comprobantesDelRango later uses to find the bank's
            // third party.
            f.numeroCaja = QString::number(tipo);
            f.serie = punto;
            f.reporteZ = QStringLiteral("0");
            f.descripcion = banco;
        }
        f.totalA += montoTienda(r.valor(i, "MontoCancelado"), "MontoCancelado");
        // The group keeps the highest rate among its sales: 8, 16 and 0 leave 16. A rate that
        // cannot be read as a number is passed over.
        if (const std::optional<Decimal> tasa = Decimal::desdeVariant(r.valor(i, "PorcentajeImpuesto")); tasa && f.porcentajeImpuesto < *tasa)
            f.porcentajeImpuesto = *tasa;
        // Only recorded, not added to marcas: the pending flag tested above belongs to VENTA,
        // whose rows leerVentas marks.
        l.posteadas.push_back({QStringLiteral("PAGOSVENTA"), clave, dia});
    }
    for (auto& [k, f] : grupos)
        l.filas.push_back(std::move(f));
}

void VentasTienda::leerSalidas(CorridaInterfaz& corrida, LecturaTienda& l)
{
    Paso paso(QStringLiteral("leyendo las salidas de caja de la tienda"));
    // As with the card payments, general fields are reused: numeroCaja holds the withdrawal's type
    // and serie its document.
    leerPorClave(corrida, l, QStringLiteral("SALIDACAJA"),
                 QStringLiteral("SELECT Numero, Fecha, Tipo, Documento, Descripcion, Monto FROM SALIDACAJA WHERE Fecha >= ? AND Fecha < ?"),
                 5, [](const FilasHermana& r, int i, FilaDiaTienda& f) {
                     f.numeroCaja = texto(r.valor(i, "Tipo"));
                     f.serie = texto(r.valor(i, "Documento"));
                     f.reporteZ = QStringLiteral("0");
                     f.descripcion = texto(r.valor(i, "Descripcion"));
                     f.totalA = montoTienda(r.valor(i, "Monto"), "Monto");
                 });
}

void VentasTienda::repartirOrigenes(LecturaTienda& l) const
{
    // The record's entries go with the first row of their day (into that
    // day's voucher).
    QMap<QDate, int> primera;
    for (int i = 0; i < l.filas.size(); ++i)
        if (!primera.contains(l.filas[i].fecha))
            primera.insert(l.filas[i].fecha, i);
    for (const OrigenInterfaz& o : origenes(l.posteadas))
        l.filas[primera.value(o.fecha)].origen.push_back(o);
}


Resultado VentasTienda::generar(CorridaInterfaz& corrida, Partida& partida)
{
    return GenerarComprobantes(corrida, partida, esSucursal(parametros()));
}

Resultado VentasTienda::GenerarComprobantes(CorridaInterfaz& corrida, Partida& partida, bool sucursal)
{
    LecturaTienda l;
    if (Resultado r = leerFilas(corrida, l); !r)
        return r;
    // Taken before the test for empty rows, so a run that finds only documents already recorded
    // still passes on their marks.
    partida.marcas += l.marcas;
    const QVector<FilaDiaTienda>& filas = l.filas;
    const TasasTienda& tasas = l.tasas;
    if (filas.isEmpty()) {
        HayInformacion = false;
        return Resultado::exito();
    }
    // The checks run only when there are rows to post, and stop at the first that fails. They must
    // precede comprobantesDelRango, which reads TerceroCasaMatriz.
    if (!ExistenTerceros() || !ExistenCuentas() || !ExistenCuentasDepositoSalida())
        return faltante();
    corrida.avanzar(QStringLiteral("Generando comprobantes..."), 0, filas.size());
    partida.comprobantes = comprobantesDelRango(filas, tasas, sucursal);
    HayInformacion = true;
    return Resultado::exito();
}

QVector<ComprobanteInterfaz> VentasTienda::comprobantesDelRango(const QVector<FilaDiaTienda>& filas, const TasasTienda& tasas,
                                                               bool sucursal)
{
    ParametrosDiaTienda p;
    p.empresa = parametros().empresa;
    p.matriz = parametros().matriz;
    p.usuario = parametros().usuario;
    p.terceroCasaMatriz = TerceroCasaMatriz;
    p.impuesto2 = tasas.impuesto2;
    p.sucursal = sucursal;
    // Only a branch needs the banks' third parties. Each terminal account is looked up once,
    // however many card rows carry it.
    if (sucursal)
        for (const FilaDiaTienda& f : filas)
            if (f.tipoRegistro == 4 && !p.tercerosBanco.contains(f.serie))
                p.tercerosBanco.insert(f.serie, ObtenerTerceroBanco(f.serie));
    return comprobantesTienda(filas, p);
}

} // namespace lib
