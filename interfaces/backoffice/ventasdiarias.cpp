/*
 * Turns a store's pending sales, returns, deposits and cash outflows of closed register days into
 * accounting vouchers and marks the source rows. One run goes through correr(): it takes the turn,
 * reads the summary, probes the codes, builds the vouchers, writes them, sets the marks and
 * confirms. The reading steps share one LecturaResumen: the closed days filter the groups,
 * deposits and outflows, and the groups found new then filter card payments and credit documents.
 * Amounts are read as whole cents, and the row counts taken while reading are checked again when
 * marking.
 */
#include "interfaces/backoffice/ventasdiarias.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <tuple>

#include "database/conexion.h"
#include "interfaces/filashermana.h"

namespace lib {

namespace {

// These strings serve both as SQL table names and as the table part of the source keys. Changing
// one would also stop correr() from finding the keys recorded by earlier runs.
const QString kVentas = QStringLiteral("VENTAS"), kDevoluciones = QStringLiteral("DEVVENTAS"),
              kDepositos = QStringLiteral("DEPOSITOS"), kSalidas = QStringLiteral("SALIDASCAJA");
// %1 takes the table alias. NULL needs its own test because in SQL a comparison of NULL with 0 is
// not true, so such rows would otherwise never count as pending.
const QString kPendiente = QStringLiteral("(%1.InterContable = 0 OR %1.InterContable IS NULL)");

// This one key joins the closed days, the new groups and the recorded source keys. It is also
// stored with the vouchers, so a change of format would make days already posted look new. The
// series is trimmed so that padded and unpadded values of it give the same key.
QString claveGrupo(const QDate& dia, const QString& serie)
{
    return dia.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('|') + serie.trimmed();
}

QDate leerDia(const QVariant& v)
{
    // The day may arrive as a date, a date and time, or text, depending on the driver and the SQL
    // expression. Everything but a plain date goes through its text form, whose first ten
    // characters are the yyyy-MM-dd part; text that does not parse gives a null date.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The column must already hold whole cents, as the queries here produce them: 12.34 arrives as
// 1234.
Monto centimos(const FilasHermana& r, int fila, const char* columna) { return Monto::centimos(r.entero(fila, columna)); }

QString mensajeVenta(const QString& t) { return QStringLiteral("La Interfaz de venta no procede ... ") + t; }

} // namespace

QString ObtenerTerceroBanco(Conexion& contable, const QString& cuenta)
{
    // A NULL column becomes an empty string here and a blank one is trimmed to it, so both end as
    // "*" below.
    const QString t = contable.valor(QStringLiteral("SELECT TerceroBanco FROM CUENTACONTABLE WHERE Codigo = ?"), {cuenta.trimmed()})
                          .toString()
                          .trimmed();
    return t.isEmpty() ? QStringLiteral("*") : t;
}

// What the steps of leerResumen share: the period, the closed register
// days, the groups posted now and the summary they fill.
struct VentasDiarias::LecturaResumen {
    QVariantList rango;                // the period's "Fecha >= ? AND Fecha < ?"
    // The closed register days: the highest register and Z report of the
    // series and day.
    struct Caja {
        qint64 numero = 0;
        QString z;
    };
    // Keyed by claveGrupo().
    QHash<QString, Caja> cerradas;
    // Filled by leerGrupos() and read afterwards by leerPagosTarjeta() and leerCreditos().
    QSet<QString> nuevasV, nuevasD;    // the register days posted now
    // Shared by both calls of leerCreditos(), so a customer with a credit sale and a credit return
    // is still listed once.
    QSet<QString> vistos;              // the customers already listed
    ResumenVentas res;
};

ResumenVentas VentasDiarias::leerResumen(const QSet<QString>& hechasV, const QSet<QString>& hechasD,
                                         const QSet<QString>& hechosDep, const QSet<QString>& hechasSal)
{
    Paso paso(QStringLiteral("leyendo el resumen de ventas de la tienda"));
    LecturaResumen l;
    const PeriodoOficina per = periodoOficina(p_.desde, p_.hasta);
    l.rango = {per.desde, per.hastaExcluido};
    // The order matters. The closed days come first because groups, deposits and outflows are
    // looked up in them; the groups come before card payments and credits, which keep only rows of
    // nuevasV or nuevasD. Run earlier, those steps would find empty sets and drop every row
    // without an error.
    leerCajasCerradas(l);
    leerGrupos(l, kVentas, QStringLiteral("NumeroFactura"), 1, hechasV, l.nuevasV);
    leerGrupos(l, kDevoluciones, QStringLiteral("NumeroDevolucion"), 2, hechasD, l.nuevasD);
    leerDepositos(l, hechosDep);
    leerSalidas(l, hechasSal);
    leerPagosTarjeta(l);
    leerCreditos(l, kVentas, 8, l.nuevasV, QStringLiteral("CUENTA X COBRAR "));
    leerCreditos(l, kDevoluciones, 9, l.nuevasD, QStringLiteral("DEVOLUCION POR REINTEGRAR "));
    return l.res;
}

void VentasDiarias::leerCajasCerradas(LecturaResumen& l)
{
    // Closed days are kept in a hash and looked up, not joined to the sales, so several closed
    // registers of one series and day cannot multiply the sums. The bounds here are the two days
    // themselves, both included, unlike the half-open range used for the documents.
    const FilasHermana r(o_.consultar(QStringLiteral("SELECT Fecha, Serie, MAX(Numero) AS Numero, MAX(NumeroReporteZ) AS ReporteZ "
                                                     "FROM DIARIOCAJA WHERE Status = 2 AND Fecha >= ? AND Fecha <= ? "
                                                     "GROUP BY Fecha, Serie"),
                                      {p_.desde, p_.hasta}));
    for (int i = 0; i < r.cantidad(); ++i)
        l.cerradas.insert(claveGrupo(leerDia(r.valor(i, "Fecha")), r.texto(i, "Serie")),
                          {r.entero(i, "Numero"), r.texto(i, "ReporteZ")});
}

// The sales (or returns) of the closed register days, per day, series,
// taxed or exempt, and rate. A group is posted now when its day is closed
// and no earlier run recorded it; recorded and still pending, it is
// marked only.
void VentasDiarias::leerGrupos(LecturaResumen& l, const QString& tabla, const QString& numero, int tipoGravado,
                               const QSet<QString>& hechas, QSet<QString>& nuevas)
{
    ResumenVentas& res = l.res;
    const QString d = diaOficina(o_, QStringLiteral("T.Fecha"));
    const QString imp = centimosOficina(QStringLiteral("T.TotalImpuesto"));
    // GROUP BY and ORDER BY go by column position: 1 day, 2 series, 3 taxed or exempt, 10 rate.
    // Inserting or moving a column in the SELECT means renumbering them. Exempt rows have their
    // rate forced to 0, so a leftover rate on an untaxed document does not split the exempt group.
    const FilasHermana r(o_.consultar(
        QStringLiteral("SELECT %1 AS Dia, T.Serie, CASE WHEN %2 <> 0 THEN 1 ELSE 0 END AS Gravado, MIN(T.%3) AS Primero, "
                       "MAX(T.%3) AS Ultimo, CAST(SUM(%4) AS BIGINT) AS Mercancia, CAST(SUM(%5) AS BIGINT) AS Descuento, "
                       "CAST(SUM(%2) AS BIGINT) AS Impuesto, CAST(SUM(%6) AS BIGINT) AS Costo, "
                       "CASE WHEN %2 <> 0 THEN T.PorcentajeImpuesto ELSE 0 END AS Tasa, COUNT(*) AS Filas FROM %7 T "
                       "WHERE T.Fecha >= ? AND T.Fecha < ? AND %8 GROUP BY 1, 2, 3, 10 ORDER BY 1, 2, 3, 10")
            .arg(d, imp, numero, centimosOficina(QStringLiteral("T.TotalMercancia")), centimosOficina(QStringLiteral("T.TotalDescuento")),
                 centimosOficina(QStringLiteral("T.TotalCosto")), tabla, kPendiente.arg(QStringLiteral("T"))),
        l.rango));
    // One register day can come back as several rows, one per rate plus the exempt one. The count
    // and the number range are gathered per key across those rows, because marking works on the
    // whole register day.
    QHash<QString, qint64> cuenta;
    QHash<QString, std::pair<qint64, qint64>> rango;
    // Widens the number range of a key. For a key not seen yet, value() falls back to the row's
    // own numbers, and the right side is evaluated before rango[clave] creates its entry, so a
    // default 0 never becomes the lowest number.
    const auto ampliar = [&rango](const QString& clave, qint64 primero, qint64 ultimo) {
        rango[clave] = {std::min(rango.value(clave, {primero, ultimo}).first, primero),
                        std::max(rango.value(clave, {primero, ultimo}).second, ultimo)};
    };
    for (int i = 0; i < r.cantidad(); ++i) {
        const QDate dia = leerDia(r.valor(i, "Dia"));
        const QString serie = r.texto(i, "Serie");
        const QString clave = claveGrupo(dia, serie);
        const auto caja = l.cerradas.constFind(clave);
        if (caja == l.cerradas.constEnd())
            continue; // an open register day stays pending
        const qint64 n = r.entero(i, "Filas");
        const qint64 primero = r.entero(i, "Primero"), ultimo = r.entero(i, "Ultimo");
        // Recorded by an earlier run but still pending: the day gives no summary row, only an
        // entry to mark again. Its first and last numbers are still widened over all of its rows.
        if (hechas.contains(clave)) {
            if (!cuenta.contains(clave))
                res.remarcar.push_back({tabla, dia, serie, 0, primero, ultimo});
            // Adding 0 creates the entry, which is what keeps the next row of the same day from
            // being listed again. The count stays 0, so these groups must be marked without the
            // count check.
            cuenta[clave] += 0;
            ampliar(clave, primero, ultimo);
            continue;
        }
        FilaResumenVentas f;
        // Gives kinds 1 and 3 for taxed and exempt sales, 2 and 4 for taxed and exempt returns.
        f.tipoRegistro = r.valor(i, "Gravado").toInt() == 1 ? tipoGravado : tipoGravado + 2;
        f.fecha = dia;
        // The voucher row takes the numbers as text, while the marking range above uses the same
        // columns as integers.
        f.docInicial = r.texto(i, "Primero");
        f.docFinal = r.texto(i, "Ultimo");
        f.numeroCaja = caja->numero;
        f.serie = serie;
        f.totalA = centimos(r, i, "Mercancia");
        f.totalB = centimos(r, i, "Descuento");
        f.totalC = centimos(r, i, "Impuesto");
        f.totalD = centimos(r, i, "Costo");
        f.reporteZ = caja->z;
        f.tercero = QStringLiteral("*");
        // A rate that cannot be read as a decimal counts as 0.
        f.porcentajeImpuesto = Decimal::desdeVariant(r.valor(i, "Tasa")).value_or(Decimal::entero(0));
        res.filas.push_back(f);
        res.filasOrigen += n;
        // Each rate adds its own summary row, but the register day enters grupos once, because it
        // is recorded and marked as a whole.
        if (!nuevas.contains(clave)) {
            nuevas.insert(clave);
            res.grupos.push_back({tabla, dia, serie, 0, primero, ultimo});
        }
        cuenta[clave] += n;
        ampliar(clave, primero, ultimo);
    }
    // Totals are known only after the last row, so they are written back into the groups here.
    // Example: a taxed row of 40 documents numbered 101 to 140 and an exempt row of 5 numbered 120
    // to 145 give one group of 45 rows, 101 to 145.
    for (QVector<GrupoVentas>* lista : {&res.grupos, &res.remarcar})
        for (GrupoVentas& g : *lista)
            if (g.tabla == tabla) {
                // The table test above is needed because res is shared by both calls while cuenta
                // is local. Without it, the pass over the returns would reset the counts of the
                // sales groups to 0.
                const QString clave = claveGrupo(g.dia, g.serie);
                g.filas = cuenta.value(clave);
                if (rango.contains(clave))
                    std::tie(g.primero, g.ultimo) = rango.value(clave);
            }
}

// Deposits of closed days, one row each.
void VentasDiarias::leerDepositos(LecturaResumen& l, const QSet<QString>& hechos)
{
    // Cash and cheques stay in separate columns and end up as totalA and totalB of the same row.
    const FilasHermana r(o_.consultar(
        QStringLiteral("SELECT T.NumeroDeposito, %1 AS Dia, T.Serie, T.CuentaBanco, %2 AS Efectivo, %3 AS Cheques FROM DEPOSITOS T "
                       "WHERE T.Fecha >= ? AND T.Fecha < ? AND %4 ORDER BY 2, 1")
            .arg(diaOficina(o_, QStringLiteral("T.Fecha")), centimosOficina(QStringLiteral("T.TotalEfectivo")),
                 centimosOficina(QStringLiteral("T.TotalCheques")), kPendiente.arg(QStringLiteral("T"))),
        l.rango));
    for (int i = 0; i < r.cantidad(); ++i) {
        const QDate dia = leerDia(r.valor(i, "Dia"));
        const QString numero = r.texto(i, "NumeroDeposito");
        const auto caja = l.cerradas.constFind(claveGrupo(dia, r.texto(i, "Serie")));
        if (caja == l.cerradas.constEnd())
            continue;
        // The closed day is tested before this, so a recorded deposit is marked again only if its
        // register day is among the closed ones. Only its number is kept, as there is nothing to
        // post.
        if (hechos.contains(numero)) {
            l.res.depositosRemarcar << numero;
            continue;
        }
        FilaResumenVentas f;
        f.tipoRegistro = 5;
        f.fecha = dia;
        f.docInicial = f.docFinal = numero;
        f.numeroCaja = caja->numero;
        f.serie = r.texto(i, "Serie");
        f.cuenta = r.texto(i, "CuentaBanco");
        f.totalA = centimos(r, i, "Efectivo");
        f.totalB = centimos(r, i, "Cheques");
        f.tercero = QStringLiteral("*");
        l.res.filas.push_back(f);
        // The day goes with the number because comprobantesDelResumen() uses it to find the
        // voucher that carries this source key.
        l.res.depositos.push_back({dia, numero});
        ++l.res.filasOrigen;
    }
}

// Outflows of closed days, one row each.
void VentasDiarias::leerSalidas(LecturaResumen& l, const QSet<QString>& hechas)
{
    const FilasHermana r(o_.consultar(
        QStringLiteral("SELECT T.Numero, %1 AS Dia, T.Serie, T.Acreedor, T.CodigoContable, T.Documento, T.Descripcion, %2 AS Monto "
                       "FROM SALIDASCAJA T WHERE T.Fecha >= ? AND T.Fecha < ? AND %3 ORDER BY 2, 1")
            .arg(diaOficina(o_, QStringLiteral("T.Fecha")), centimosOficina(QStringLiteral("T.Monto")),
                 kPendiente.arg(QStringLiteral("T"))),
        l.rango));
    for (int i = 0; i < r.cantidad(); ++i) {
        const QDate dia = leerDia(r.valor(i, "Dia"));
        const QString numero = r.texto(i, "Numero");
        // Only the existence of the closed day matters here; unlike deposits, an outflow row does
        // not carry the register number.
        if (!l.cerradas.contains(claveGrupo(dia, r.texto(i, "Serie"))))
            continue;
        if (hechas.contains(numero)) {
            l.res.salidasRemarcar << numero;
            continue;
        }
        FilaResumenVentas f;
        f.tipoRegistro = 7;
        f.fecha = dia;
        f.docInicial = f.docFinal = numero;
        // In rows of kind 7 this field holds the outflow's document, not the register series. The
        // series was used only for the closed-day test above.
        f.serie = r.texto(i, "Documento");
        // "*" stands for no third party; verificarCodigos() does not probe it.
        f.tercero = r.texto(i, "Acreedor").isEmpty() ? QStringLiteral("*") : r.texto(i, "Acreedor");
        f.cuenta = r.texto(i, "CodigoContable");
        f.descripcion = r.textoLiteral(i, "Descripcion");
        f.totalA = centimos(r, i, "Monto");
        l.res.filas.push_back(f);
        l.res.salidas.push_back({dia, numero});
        ++l.res.filasOrigen;
    }
}

// Card payments of the sales posted now, per day and terminal.
void VentasDiarias::leerPagosTarjeta(LecturaResumen& l)
{
    // The query still groups by series, although the result is per day and terminal, because
    // whether a day is posted is decided per series. Rows of series not posted now are dropped
    // first and the rest are merged below.
    const FilasHermana r(o_.consultar(
        QStringLiteral("SELECT %1 AS Dia, V.Serie, P.PuntoVenta, B.Nombre, CAST(SUM(%2) AS BIGINT) AS Monto FROM PAGOSVENTA P "
                       "INNER JOIN VENTAS V ON P.NumeroFactura = V.NumeroFactura AND P.Serie = V.Serie "
                       "INNER JOIN CTABANCOS B ON P.PuntoVenta = B.Codigo "
                       "WHERE V.Fecha >= ? AND V.Fecha < ? AND (P.FormaPago = 3 OR P.FormaPago = 4) AND %2 <> 0 AND %3 "
                       "GROUP BY 1, 2, 3, 4 ORDER BY 1, 3, 2")
            .arg(diaOficina(o_, QStringLiteral("V.Fecha")), centimosOficina(QStringLiteral("P.Monto")),
                 kPendiente.arg(QStringLiteral("V"))),
        l.rango));
    // Holds positions in l.res.filas, not pointers or references, since the vector may move its
    // elements as it grows.
    QMap<std::pair<QDate, QString>, int> porTerminal;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QDate dia = leerDia(r.valor(i, "Dia"));
        // Card payments follow their sales: if the register day was recorded earlier or is still
        // open, its payments are left out too.
        if (!l.nuevasV.contains(claveGrupo(dia, r.texto(i, "Serie"))))
            continue;
        const QString terminal = r.texto(i, "PuntoVenta");
        const auto k = std::pair(dia, terminal);
        if (const auto it = porTerminal.constFind(k); it != porTerminal.constEnd()) {
            // Example: on one day, series A with 120.00 and series B with 80.00 on the same
            // terminal give a single row of 200.00.
            l.res.filas[*it].totalA += centimos(r, i, "Monto");
            continue;
        }
        FilaResumenVentas f;
        f.tipoRegistro = 6;
        f.fecha = dia;
        f.docInicial = f.docFinal = dia.toString(QStringLiteral("yyyyMMdd"));
        f.cuenta = terminal;
        f.descripcion = r.textoLiteral(i, "Nombre");
        f.tercero = QStringLiteral("*");
        f.totalA = centimos(r, i, "Monto");
        // The size before push_back is the index the new row will get, so this line must stay
        // ahead of it. filasOrigen is not raised, because the sales behind these payments were
        // already counted by leerGrupos().
        porTerminal.insert(k, l.res.filas.size());
        l.res.filas.push_back(f);
    }
}

// Credit sales (or returns) of the groups posted now, one row per document.
void VentasDiarias::leerCreditos(LecturaResumen& l, const QString& tabla, int tipo, const QSet<QString>& nuevas,
                                 const QString& prefijo)
{
    // Net is merchandise less discount plus tax, worked out in cents: 100000 - 5000 + 17100 =
    // 112100, that is 1121.00.
    const QString neto = centimosOficina(QStringLiteral("T.TotalMercancia")) + QStringLiteral(" - ")
                         + centimosOficina(QStringLiteral("T.TotalDescuento")) + QStringLiteral(" + ")
                         + centimosOficina(QStringLiteral("T.TotalImpuesto"));
    const FilasHermana r(o_.consultar(
        QStringLiteral("SELECT T.NumeroFactura, %1 AS Dia, T.Serie, T.Cliente, C.Nombre, CAST(SUM(%2) AS BIGINT) AS Neto FROM %3 T "
                       "INNER JOIN CLIENTES C ON T.Cliente = C.Codigo "
                       "WHERE T.Fecha >= ? AND T.Fecha < ? AND T.TipoVenta = 2 AND %4 GROUP BY 1, 2, 3, 4, 5 ORDER BY 2, 1")
            .arg(diaOficina(o_, QStringLiteral("T.Fecha")), neto, tabla, kPendiente.arg(QStringLiteral("T"))),
        l.rango));
    for (int i = 0; i < r.cantidad(); ++i) {
        const QDate dia = leerDia(r.valor(i, "Dia"));
        if (!nuevas.contains(claveGrupo(dia, r.texto(i, "Serie"))))
            continue;
        const QString nombre = r.textoLiteral(i, "Nombre");
        FilaResumenVentas f;
        f.tipoRegistro = tipo;
        f.fecha = dia;
        f.docInicial = f.docFinal = r.texto(i, "NumeroFactura");
        f.serie = r.texto(i, "Serie");
        f.tercero = r.texto(i, "Cliente");
        f.descripcion = prefijo + nombre;
        f.totalA = centimos(r, i, "Neto");
        // These documents are already part of the count made by leerGrupos(), so filasOrigen is
        // left alone.
        l.res.filas.push_back(f);
        if (!l.vistos.contains(f.tercero)) {
            l.vistos.insert(f.tercero);
            l.res.clientes.push_back({f.tercero, nombre});
        }
    }
}

// Stops at the first missing code, with one exception: all missing customers are collected, so the
// user sees them in a single run. It only reads, and correr() calls it before iniciar().
Resultado VentasDiarias::verificarCodigos(const ResumenVentas& r, bool sucursal, QStringList& avisos)
{
    Paso paso(QStringLiteral("verificando los códigos de la interfaz de venta"));
    VerificacionCodigos v(c_);
    if (Resultado x = v.unCodigo(ClaseCodigo::Tercero, mapa_.TerceroVentaTienda,
                                 mensajeVenta(QStringLiteral("El tercero Venta-Tienda con el código: ") + mapa_.TerceroVentaTienda
                                              + QStringLiteral(" no existe...")));
        !x)
        return x;
    if (Resultado x = v.unCodigo(ClaseCodigo::Tercero, mapa_.TerceroTributario,
                                 mensajeVenta(QStringLiteral("El tercero tributario con el código: ") + mapa_.TerceroTributario
                                              + QStringLiteral(" no existe...")));
        !x)
        return x;
    const QVector<CodigoNombre> clientes = v.faltantes(ClaseCodigo::Tercero, r.clientes);
    for (const CodigoNombre& f : clientes)
        avisos << mensajeTerceroFaltante(f);
    // The messages are already in avisos, so the result adds no text of its own. correr() stops
    // here only because this result tests as false.
    if (!clientes.isEmpty())
        return Resultado::sinEfecto();
    for (const CuentaVerificada& cv : cuentasVerificadasVentas(mapa_))
        if (Resultado x = v.unCodigo(ClaseCodigo::Cuenta, cv.codigo,
                                     mensajeVenta(QStringLiteral("la cuenta ") + cv.palabras + QLatin1Char(' ') + cv.codigo
                                                  + QStringLiteral(" no existe...")));
            !x)
            return x;
    // The codes the rows bring: bank, terminal and expense accounts, the
    // outflows' creditors, and a branch's own account.
    if (sucursal
        && v.falta(ClaseCodigo::Cuenta, p_.empresa))
        return Resultado::aviso(mensajeVenta(QStringLiteral("la cuenta de la sucursal ") + p_.empresa
                                             + QStringLiteral(" no existe...")));
    // Only kinds 5, 6 and 7 bring an account of their own in the row. The others are skipped:
    // leerGrupos() and leerCreditos() leave their account unset, and the customers of the credit
    // rows were probed above.
    for (const FilaResumenVentas& f : r.filas) {
        QString palabras;
        if (f.tipoRegistro == 5)
            palabras = QStringLiteral("bancaria del depósito ");
        else if (f.tipoRegistro == 6)
            palabras = QStringLiteral("del punto de venta ");
        else if (f.tipoRegistro == 7)
            palabras = QStringLiteral("de gasto de la salida de caja ") + f.docFinal + QLatin1Char(' ');
        else
            continue;
        if (v.falta(ClaseCodigo::Cuenta, f.cuenta))
            return Resultado::aviso(mensajeVenta(QStringLiteral("la cuenta ") + palabras + f.cuenta + QStringLiteral(" no existe...")));
        // The creditor is probed only when the outflow names one.
        if (f.tipoRegistro == 7 && f.tercero != QLatin1String("*") && v.falta(ClaseCodigo::Tercero, f.tercero))
            return Resultado::aviso(mensajeVenta(QStringLiteral("El acreedor de la salida de caja ") + f.docFinal
                                                 + QStringLiteral(" con el código: ") + f.tercero + QStringLiteral(" no existe...")));
    }
    return Resultado::exito();
}

SalidaOficina VentasDiarias::InterfazVentasMatriz() { return correr(false); }
SalidaOficina VentasDiarias::InterfazVentasSucursal() { return correr(true); }

// The day vouchers of the summary, each day's source keys with its day
// voucher.
QVector<ComprobanteInterfaz> VentasDiarias::comprobantesDelResumen(const ResumenVentas& res, const QString& empresa,
                                                                   const QString& matriz, bool sucursal)
{
    ParametrosDiarios pd;
    pd.empresa = empresa;
    pd.matriz = matriz;
    pd.usuario = p_.usuario;
    pd.nombreEmpresa = p_.nombreEmpresa;
    pd.espejo = sucursal;
    // Each terminal is looked up once, even if it has a row on every day of the period.
    for (const FilaResumenVentas& f : res.filas)
        if (f.tipoRegistro == 6 && !pd.tercerosBanco.contains(f.cuenta))
            pd.tercerosBanco.insert(f.cuenta, ObtenerTerceroBanco(c_, f.cuenta));
    QVector<ComprobanteInterfaz> v = comprobantesDiarios(res.filas, mapa_, pd);
    // The source keys go with the day voucher of their day.
    QHash<QDate, int> delDia;
    // Maps each day to its own voucher by the date of the first line. Mirror vouchers (espejoDe of
    // 0 or more) are skipped, so a source key is attached once and to the voucher of the day, not
    // to its copy.
    for (int i = 0; i < v.size(); ++i)
        if (v[i].espejoDe < 0 && !v[i].lineas.isEmpty())
            delDia.insert(v[i].lineas.first().Fecha, i);
    // Relies on every day in grupos, depositos and salidas having a voucher that is not a mirror,
    // since value() returns index 0 for a day it does not hold. The keys must be written exactly
    // as leerResumen() compares them: claveGrupo() for register days, the plain number for
    // deposits and outflows.
    for (const GrupoVentas& g : res.grupos)
        v[delDia.value(g.dia)].origenes.push_back({g.tabla, claveGrupo(g.dia, g.serie), g.dia});
    for (const auto& [dia, numero] : res.depositos)
        v[delDia.value(dia)].origenes.push_back({kDepositos, numero, dia});
    for (const auto& [dia, numero] : res.salidas)
        v[delDia.value(dia)].origenes.push_back({kSalidas, numero, dia});
    return v;
}

// Marks the rows of the groups, series by series; `contar`: exactly the
// rows read with the summary, or the run fails.
void VentasDiarias::marcarGrupos(const QVector<GrupoVentas>& grupos, bool contar)
{
    const PeriodoOficina per = periodoOficina(p_.desde, p_.hasta);
    // One batch per table, because the number column has a different name in each.
    for (const QString& tabla : {kVentas, kDevoluciones}) {
        QVector<QVariantList> filas;
        qint64 esperadas = 0;
        for (const GrupoVentas& g : grupos)
            if (g.tabla == tabla) {
                // The window is the register day from midnight to midnight, cut to the period, so
                // that the update covers the same dates the summary read.
                const QDateTime desde = std::max(QDateTime(g.dia, QTime(0, 0)), per.desde);
                const QDateTime hasta = std::min(QDateTime(g.dia.addDays(1), QTime(0, 0)), per.hastaExcluido);
                filas.push_back({g.serie, desde, hasta, g.primero, g.ultimo});
                esperadas += g.filas;
            }
        if (filas.isEmpty())
            continue;
        if (const auto& inyector = CorridaInterfaz::inyectorFallas())
            inyector(PuntoFalla::Marca, 0);
        // Besides the dates, the number range read with the summary limits the update, and the
        // pending test is repeated so that rows marked meanwhile are neither touched nor counted.
        const qint64 n = o_.escribirLote(QStringLiteral("UPDATE %1 SET InterContable = 1 WHERE Serie = ? AND Fecha >= ? AND "
                                                        "Fecha < ? AND %2 >= ? AND %2 <= ? AND "
                                                        "(InterContable = 0 OR InterContable IS NULL)")
                                             .arg(tabla, tabla == kVentas ? QStringLiteral("NumeroFactura")
                                                                          : QStringLiteral("NumeroDevolucion")),
                                         filas);
        // A document added inside the range or marked by someone else since the reading changes
        // the count. With 45 rows expected and 44 marked the exception leaves correr() before
        // confirmar(), because the vouchers would no longer match the rows marked.
        if (contar && n != esperadas)
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("Las ventas de la tienda cambiaron durante el proceso (se esperaban %1 marcas "
                                         "en %2 y se hicieron %3). No se contabilizó nada.")
                              .arg(esperadas)
                              .arg(tabla)
                              .arg(n));
    }
}

// The marks: exactly the rows of the groups posted (their count read with
// the summary), then those posted before and still pending.
void VentasDiarias::marcarResumen(CorridaInterfaz& corrida, const ResumenVentas& res)
{
    corrida.avanzar(QStringLiteral("Marcando las ventas en la tienda..."), 0, res.filasOrigen);
    marcarGrupos(res.grupos, true);
    // The numbers were read as text and are bound as integers for the updates.
    QVector<QVariantList> dep, sal;
    for (const auto& x : res.depositos)
        dep.push_back({x.second.toLongLong()});
    for (const auto& x : res.salidas)
        sal.push_back({x.second.toLongLong()});
    corrida.marcar(QStringLiteral("UPDATE DEPOSITOS SET InterContable = 1 WHERE NumeroDeposito = ?"), dep);
    corrida.marcar(QStringLiteral("UPDATE SALIDASCAJA SET InterContable = 1 WHERE Numero = ?"), sal);
    // No count check here: leerGrupos() leaves filas at 0 for these groups, so any row marked
    // would look like a mismatch.
    marcarGrupos(res.remarcar, false);
    for (const QString& n : res.depositosRemarcar)
        o_.ejecutar(QStringLiteral("UPDATE DEPOSITOS SET InterContable = 1 WHERE NumeroDeposito = ?"), {n.toLongLong()});
    for (const QString& n : res.salidasRemarcar)
        o_.ejecutar(QStringLiteral("UPDATE SALIDASCAJA SET InterContable = 1 WHERE Numero = ?"), {n.toLongLong()});
}

SalidaOficina VentasDiarias::correr(bool sucursal)
{
    SalidaOficina s;
    DatosCorrida d;
    d.interfaz = kInterfazOficina;
    d.formulario = p_.formulario;
    // The vouchers belong to the branch or to the head company, depending on the pass, while the
    // lock below uses the head company in both.
    d.empresa = sucursal ? p_.empresa : p_.matriz;
    d.matriz = p_.matriz;
    // The back-office database is the group's (its settings are the head
    // company's): one pass per group at a time, whichever company runs it.
    d.empresaBloqueo = p_.matriz;
    d.matrizBloqueo = p_.matriz;
    d.usuario = p_.usuario;
    d.desde = p_.desde;
    d.hasta = p_.hasta;
    d.equipo = p_.equipo;
    d.direccionIp = p_.direccionIp;
    try {
        CorridaInterfaz corrida(c_, o_, d);
        corrida.fijarProgreso(progreso_);
        // The turn is taken before anything is read, so another pass of the group cannot post the
        // same rows between the reading and the marks.
        if (Resultado r = corrida.tomarTurno(); !r) {
            s.estado = SalidaOficina::Rechazado;
            s.resultado = r;
            return s;
        }
        corrida.avanzar(QStringLiteral("Leyendo las ventas de la tienda..."), 0, 1);
        // All four arguments have the same type, so a swapped order would compile: sales, returns,
        // deposits, outflows.
        const ResumenVentas res = leerResumen(corrida.clavesRegistradas(kVentas, p_.desde, p_.hasta),
                                              corrida.clavesRegistradas(kDevoluciones, p_.desde, p_.hasta),
                                              corrida.clavesRegistradas(kDepositos, p_.desde, p_.hasta),
                                              corrida.clavesRegistradas(kSalidas, p_.desde, p_.hasta));
        if (Resultado r = verificarCodigos(res, sucursal, s.avisos); !r) {
            s.estado = SalidaOficina::Rechazado;
            s.resultado = r;
            return s;
        }
        // Rows recorded by an earlier run but still pending are work too. With no new rows the run
        // goes on with an empty voucher list, sets the marks and ends as Contabilizado with 0
        // vouchers.
        const bool remarcar = !res.remarcar.isEmpty() || !res.depositosRemarcar.isEmpty() || !res.salidasRemarcar.isEmpty();
        if (res.filas.isEmpty() && !remarcar) {
            s.estado = SalidaOficina::NadaPendiente;
            s.resultado = Resultado::sinEfecto();
            return s;
        }

        QVector<ComprobanteInterfaz> v = comprobantesDelResumen(res, d.empresa, d.matriz, sucursal);

        corrida.iniciar();
        // From here on a return or an exception before confirmar() ends the run unconfirmed;
        // corrida is destroyed on leaving the try block.
        if (Resultado r = corrida.verificar(v); !r) {
            s.estado = SalidaOficina::Rechazado;
            s.resultado = r;
            return s;
        }
        corrida.avanzar(QStringLiteral("Generando interfaz de ventas y devoluciones ..."), 0, res.filas.size());
        // Vouchers with their source keys are written first, then the marks, then the record of
        // the process, and confirmar() closes them all. A failure at any of these steps skips the
        // confirmation.
        corrida.escribir(v);

        // The step names the marks and what follows them, up to the commits.
        Paso paso(QStringLiteral("marcando las ventas contabilizadas en la tienda"));
        marcarResumen(corrida, res);

        corrida.registrarProceso();
        if (Resultado r = corrida.confirmar(); !r) {
            s.estado = SalidaOficina::Fallido;
            s.resultado = r;
            return s;
        }
        s.estado = SalidaOficina::Contabilizado;
        s.comprobantes = v.size();
        for (const ComprobanteInterfaz& x : v)
            s.lineas += x.lineas.size();
        // Counts source documents, not summary rows: 45 sales condensed into two rows add 45.
        s.filas = res.filasOrigen;
        s.resultado = Resultado::aviso(QStringLiteral("Proceso (Interfaz de venta) finalizado con exito...!"));
        return s;
    } catch (const CorridaCancelada&) {
        // Cancelling arrives as an exception of its own and is reported apart from database
        // errors, with a plain message instead of a failure.
        s.estado = SalidaOficina::Cancelado;
        s.resultado = Resultado::aviso(QStringLiteral("Proceso cancelado. No se contabilizó nada."));
    } catch (const ErrorBD& e) {
        s.estado = SalidaOficina::Fallido;
        s.resultado = falloCorrida(e);
    }
    // Reached only from the catch blocks; each path through the try block returns by itself.
    return s;
}

} // namespace lib
