/*
 * Turns a store's pending sales and returns, split by category, account and tax rate, into
 * accounting vouchers, together with the store's deposits, card payments and withdrawals. The
 * generar method drives the work: it collects what the store holds in one LecturaTienda, checks
 * the fixed accounts and third parties, groups the category lines, flattens the groups into day
 * rows and hands the resulting vouchers to the Partida. Documents to mark in the store and
 * documents to record as posted travel in separate lists, so one that was posted earlier can be
 * marked again without being posted twice. The variant chosen at construction changes the fixed
 * accounts required and the grouping rules.
 */
#include "interfaces/pos/ventascategorias.h"

#include <QHash>

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "interfaces/filashermana.h"
#include "interfaces/pos/comprobantestienda.h"
#include "interfaces/pos/reglastienda.h"
#include "interfaces/pos/ventastienda.h"
#include "interfaces/pos/verificacioncategorias.h"

namespace lib {

namespace {

// Reduces a date or a date with time to its day, since rates and posted documents are handled by
// day.
QDate diaDe(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

// Trimming lets a key padded with blanks match the same key without them in the sets that detect
// repeated documents.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A row of one line of a group: its amount line (sales or returns, on
// `cuenta`) or its IVA line (on `cuentaIva`).
FilaDiaTienda filaDe(const GrupoCaja& g, bool devolucion, FilaDiaTienda::Lineas lineas, const QString& cuenta, Monto importe,
                     const Decimal& tasa, int orden)
{
    FilaDiaTienda f;
    f.tipoRegistro = devolucion ? 2 : 1;
    f.fecha = g.fecha;
    f.numeroCaja = QString::number(g.caja);
    f.serie = g.serie;
    f.docInicial = devolucion ? g.devInicial : g.docInicial;
    f.docFinal = devolucion ? g.devFinal : g.docFinal;
    f.reporteZ = QString::number(g.reporteZ);
    f.lineas = lineas;
    // The amount fills either the cuentaIva and totalC pair or the cuenta and totalA pair; the
    // pair not used keeps its default.
    if (lineas == FilaDiaTienda::Lineas::Iva) {
        f.cuentaIva = cuenta;
        f.totalC = importe;
    } else {
        f.cuenta = cuenta;
        f.totalA = importe;
    }
    f.porcentajeImpuesto = tasa;
    f.orden = orden;
    return f;
}

} // namespace

// Numbers the rows of each group so that the voucher keeps their sequence. Sales come first and
// all their IVA after them: three sales lines and two IVA lines take 0 to 4.
QVector<FilaDiaTienda> filasCategorias(const QVector<GrupoCaja>& grupos)
{
    using L = FilaDiaTienda::Lineas;
    QVector<FilaDiaTienda> filas;
    for (const GrupoCaja& g : grupos) {
        int orden = 0;
        for (const LineaCategoria& v : g.ventas)
            filas.push_back(filaDe(g, false, L::Importe, v.cuenta, v.importe, v.tasa, orden++));
        for (const LineaIva& i : g.ivaVentas)
            filas.push_back(filaDe(g, false, L::Iva, i.cuenta, i.importe, i.tasa, orden++));
        // Returns count from 0 again, apart from the sales by tipoRegistro. Here each amount is
        // followed at once by its own IVA, so two returns with one IVA line each give amount 0,
        // IVA 1, amount 2, IVA 3.
        orden = 0;
        for (const LineaCategoria& d : g.devoluciones) {
            filas.push_back(filaDe(g, true, L::Importe, d.cuenta, d.importe, d.tasa, orden++));
            for (const LineaIva& i : d.iva)
                filas.push_back(filaDe(g, true, L::Iva, i.cuenta, i.importe, i.tasa, orden++));
        }
    }
    return filas;
}

VentasCategorias::VentasCategorias(Conexion& contable, Conexion& tienda, ParametrosTienda p, VarianteCategorias v)
    : VentasTienda(contable, tienda, std::move(p)), v_(v)
{
}

// Adds one placeholder to the query, so whoever appends this condition must bind valores(true).
QString VentasCategorias::serie(const QString& tabla) const
{
    return QStringLiteral(" AND %1.Serie <> ?").arg(tabla);
}

// The order must follow the placeholders: start of the range, its end, which the query excludes,
// and then the series.
QVariantList VentasCategorias::valores(bool conSerie) const
{
    QVariantList v{inicioRango(), finRango()};
    if (conSerie)
        v << tienda::kSerieContingencia;
    return v;
}

Resultado VentasCategorias::exito() const
{
    return Resultado::aviso(QStringLiteral("Proceso finalizado con éxito!!!"), QString(), tituloAplicacion());
}

// Extends the base list. A missing account stops the run before anything is posted: without 240816
// the user gets a message naming it.
QStringList VentasCategorias::cuentasFijas() const
{
    QStringList l = VentasTienda::cuentasFijas();
    l << QStringLiteral("240815") << QStringLiteral("240816");
    if (v_ == VarianteCategorias::Clasificacion)
        l << QStringLiteral("240817") << QStringLiteral("240818") << QStringLiteral("240819") << QStringLiteral("240820")
          << QStringLiteral("240825") << QStringLiteral("240826");
    return l;
}

// Returns the lines still to be posted and appends to aMarcar every document read, including those
// already posted.
QVector<RenglonCategoria> VentasCategorias::leerRenglones(CorridaInterfaz& corrida, bool devoluciones,
                                                          QVector<FilaTienda>& aMarcar)
{
    const QString vista = devoluciones ? QStringLiteral("VW_DEVOLUCIONES") : QStringLiteral("VW_VENTAS");
    const QString tabla = devoluciones ? QStringLiteral("DEVOLUCION") : QStringLiteral("VENTA");
    const QString clave = columnaClaveTienda(tabla);
    const QString numero = devoluciones ? QStringLiteral("NumeroDev") : QStringLiteral("NumeroFactura");
    const QString iva = devoluciones ? QStringLiteral("TotalC") : QStringLiteral("MontoImpuesto");
    Paso paso(QStringLiteral("leyendo %1 por categoría de la tienda")
                  .arg(devoluciones ? QStringLiteral("las devoluciones") : QStringLiteral("las ventas")));
    const ClavesRegistradas hechas = registradas(corrida, tabla);
    // The aliases Clave and Numero let one loop read both views; the tax column keeps its own name
    // and is chosen again when the row is read.
    const FilasHermana r(tienda().consultar(
        QStringLiteral("SELECT %1 AS Clave, %2 AS Numero, Fecha, NumeroCaja, Serie, Linea, SubTotal, TotalB, %3, PorcentajeImpuesto, ControlFinal "
                       "FROM %4 WHERE %4.Fecha >= ? AND %4.Fecha < ?")
                .arg(clave, numero, iva, vista)
            + pendiente(vista) + serie(vista),
        valores(true)));
    QVector<RenglonCategoria> l;
    l.reserve(r.cantidad());
    QSet<QString> marcados;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QVariant k = r.valor(i, "Clave");
        const QDate dia = diaDe(r.valor(i, "Fecha"));
        // The view gives a row per line, so the set keeps one mark per document. This must stay
        // ahead of the skip below: a posted document whose mark was lost in the store gets it
        // back.
        if (!marcados.contains(texto(k))) {
            marcados.insert(texto(k));
            aMarcar.push_back({tabla, k, dia});
        }
        if (hechas.contiene(k))
            continue;
        RenglonCategoria x;
        x.documento = texto(k);
        x.clave = k;
        x.numero = r.entero(i, "Numero");
        x.fecha = dia;
        x.caja = int(r.entero(i, "NumeroCaja"));
        x.serie = texto(r.valor(i, "Serie"));
        x.linea = texto(r.valor(i, "Linea"));
        x.subTotal = montoTienda(r.valor(i, "SubTotal"), "SubTotal");
        x.descuento = montoTienda(r.valor(i, "TotalB"), "TotalB");
        x.impuesto = montoTienda(r.valor(i, devoluciones ? "TotalC" : "MontoImpuesto"), devoluciones ? "TotalC" : "MontoImpuesto");
        x.tasa = tasaTienda(r.valor(i, "PorcentajeImpuesto"));
        x.controlFinal = r.entero(i, "ControlFinal");
        l.push_back(x);
    }
    return l;
}

Resultado VentasCategorias::generar(CorridaInterfaz& corrida, Partida& partida)
{
    // The sales and returns of the category views, and the deposits, card
    // payments and withdrawals as the plain window reads them (every
    // series but "CONTINGENCIA", also for the head office's store).
    LecturaTienda l;
    l.tasas = ObtenerTasaImpuesto();
    const QVector<RenglonCategoria> ventas = leerRenglones(corrida, false, l.marcas);
    const QVector<RenglonCategoria> devoluciones = leerRenglones(corrida, true, l.marcas);
    leerDepositos(corrida, l);
    leerTarjetas(corrida, l);
    leerSalidas(corrida, l);
    partida.marcas += l.marcas;
    // With nothing to post the run still succeeds, and the marks are already in the partida by
    // now, so documents posted earlier are marked even though no voucher results.
    if (ventas.isEmpty() && devoluciones.isEmpty() && l.filas.isEmpty()) {
        HayInformacion = false;
        return Resultado::exito();
    }
    if (!ExistenTerceros() || !ExistenCuentas() || !ExistenCuentasDepositoSalida())
        return faltante();

    ReglasCategorias reglas;
    reglas.variante = v_;
    TasasImpuesto historia(contable());
    // Remembers the rates of each day looked up. A day without rates is stored as an empty
    // optional, so it isn't searched for again either.
    QHash<QDate, std::optional<std::pair<Decimal, Decimal>>> vistas;
    // Captures locals by reference, so reglas must not be used after this method returns.
    reglas.delDia = [&](const QDate& dia) {
        auto it = vistas.find(dia);
        if (it == vistas.end()) {
            std::optional<std::pair<Decimal, Decimal>> t;
            if (const auto v = historia.delDia(dia))
                t = std::pair(v->general, v->especial);
            it = vistas.insert(dia, t);
        }
        return *it;
    };
    QString error;
    const QVector<GrupoCaja> grupos =
        agruparCategorias(ventas, devoluciones, CuentasCategorias(contable()).leerMapa(), reglas, &error);
    // Grouping reports failure through the text. One line with a rate of 9 % not in force that day
    // refuses the whole run, before any voucher reaches the partida.
    if (!error.isEmpty())
        return Resultado::rechazo(error);

    // The documents posted go into the source-key record with their day's
    // voucher, one entry each.
    l.filas += filasCategorias(grupos);
    // The table name is part of the key because a sale and a return may share a number: "VENTA|7"
    // and "DEVOLUCION|7" are two documents.
    QSet<QString> documentos;
    for (const QVector<RenglonCategoria>* r : {&ventas, &devoluciones}) {
        const QString tabla = r == &ventas ? QStringLiteral("VENTA") : QStringLiteral("DEVOLUCION");
        for (const RenglonCategoria& x : *r)
            if (!documentos.contains(tabla + QLatin1Char('|') + x.documento)) {
                documentos.insert(tabla + QLatin1Char('|') + x.documento);
                l.posteadas.push_back({tabla, x.clave, x.fecha});
            }
    }
    repartirOrigenes(l);
    corrida.avanzar(QStringLiteral("Generando comprobantes..."), 0, l.filas.size());
    // For a branch, the deposit and card lines go through the branch account and are matched by
    // "021" vouchers; the head office's own store gets no "021".
    partida.comprobantes = comprobantesDelRango(l.filas, l.tasas, esSucursal(parametros()));
    HayInformacion = true;
    return Resultado::exito();
}

} // namespace lib
