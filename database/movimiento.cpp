/*
 * Writes, copies, voids, deletes and marks the lines of the MOVIMIENTO ledger with parameterized
 * SQL on the caller's connection. Vouchers are selected by shared WHERE fragments whose
 * placeholders are filled in the same order by small value builders, so a fragment and its builder
 * must change together. The write functions and copiarMovimientosCuadrados first require debits to
 * equal credits in each voucher and throw ErrorBD otherwise; copiarMovimientos makes no such
 * check. Most functions return the affected row count, and fijarConciliadoLote opens a transaction
 * when the caller has none.
 */
#include "database/movimiento.h"

#include <optional>

#include <QHash>

#include "database/conexion.h"
#include "database/errores.h"

namespace lib {

namespace {

// The voucher's own lines, and the lines of the vouchers generated from it
// (linked by company, type and number; the head company is the group's).
const QString kPropias = QStringLiteral("Empresa = ? AND Matriz = ? AND TipoComprobante = ? AND NumeroComprobante = ? "
                                        "AND Fecha >= ? AND Fecha < ?");
// Has the same six placeholders in the same order as kPropias, so valoresDe serves both.
const QString kGeneradas = QStringLiteral("EmpresaConsolidacion = ? AND Matriz = ? AND TipoComprobanteConsolidacion = ? "
                                          "AND NumeroComprobanteConsolidacion = ? AND Fecha >= ? AND Fecha < ?");
// Begins with AND, so it must follow a complete condition.
const QString kConMonto = QStringLiteral(" AND (ValorDebito <> 0 OR ValorCredito <> 0)");

// The month as a half-open range: from its first day up to, but not including, the first day of
// the next, so a time of day on the last day still falls inside. For month 12 the end is 1 January
// of the following year. mes must be 1 to 12, or the dates are invalid.
QVariantList mesDe(int ano, int mes)
{
    const QDate desde(ano, mes, 1);
    return {desde, desde.addMonths(1)};
}

QVariantList valoresDe(const ComprobanteDelMes& v)
{
    return QVariantList{v.empresa, v.matriz, v.tipo, v.numero} + mesDe(v.ano, v.mes);
}

// "UPDATE MOVIMIENTO SET ValorDebito = 0, ValorCredito = 0[, Usuario = ?] WHERE <condicion>[ with an amount]".
int anular(Conexion& c, const QString& condicion, const QVariantList& valores, const Anulacion& a)
{
    QString sql = QStringLiteral("UPDATE MOVIMIENTO SET ValorDebito = 0, ValorCredito = 0");
    QVariantList v;
    // The user's placeholder stands in SET, ahead of those in WHERE, so its value must come first
    // in the list.
    if (a.usuario) {
        sql += QStringLiteral(", Usuario = ?");
        v << *a.usuario;
    }
    sql += QStringLiteral(" WHERE ") + condicion;
    // Lines already at zero are then left alone: they keep their Usuario and do not count in the
    // result.
    if (a.soloConMonto)
        sql += kConMonto;
    return c.ejecutar(sql, v + valores);
}

// The first voucher of the batch whose debits and credits differ, as
// "type/number (company)"; empty when all balance.
QString descuadrado(const QVector<LineaMovimiento>& lineas)
{
    // Holds debits less credits for each voucher. QHash has no fixed order, so orden remembers the
    // order of first appearance and the voucher reported is the first unbalanced one in the batch.
    QHash<QString, Monto> saldo;
    QVector<QString> orden;
    for (const LineaMovimiento& l : lineas) {
        // The null character between the parts keeps "A" + "BC" apart from "AB" + "C", and lets
        // the key be split again for the message.
        const QString k = l.Empresa + QChar(0) + l.Matriz + QChar(0) + l.TipoComprobante + QChar(0) + l.NumeroComprobante;
        auto it = saldo.find(k);
        if (it == saldo.end()) {
            it = saldo.insert(k, Monto());
            orden << k;
        }
        *it = *it + l.ValorDebito - l.ValorCredito;
    }
    for (const QString& k : orden)
        if (!saldo.value(k).esCero()) {
            // The parts come back in key order: company, head company, type and number; the head
            // company is left out of the message.
            const QStringList p = k.split(QChar(0));
            return QStringLiteral("%1/%2 (%3)").arg(p[2], p[3], p[0]);
        }
    return {};
}

} // namespace

// The single list of ledger columns, pairing each name with its member. Inserts, copies and the
// column check of escribirMovimientosDe go through it, so a new column must be added here or that
// check refuses it.
const ListaColumnas<LineaMovimiento>& columnasMovimiento()
{
    using L = ListaColumnas<LineaMovimiento>;
    using M = LineaMovimiento;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const L l(QStringLiteral("MOVIMIENTO"), {
        L::campo("Empresa", &M::Empresa),
        L::campo("Matriz", &M::Matriz),
        L::campo("TipoComprobante", &M::TipoComprobante),
        L::campo("NumeroComprobante", &M::NumeroComprobante),
        L::campo("Usuario", &M::Usuario),
        L::campo("Linea", &M::Linea),
        L::campo("Cuenta", &M::Cuenta),
        L::campo("Fecha", &M::Fecha),
        L::campo("TipoDocumento", &M::TipoDocumento),
        L::campo("Documento", &M::Documento),
        L::campo("Documento2", &M::Documento2),
        L::campo("Documento3", &M::Documento3),
        L::campo("Tercero", &M::Tercero),
        L::campo("CentroCosto", &M::CentroCosto),
        L::campo("ValorDebito", &M::ValorDebito),
        L::campo("ValorCredito", &M::ValorCredito),
        L::campo("Descripcion", &M::Descripcion),
        L::campo("GrupoLinea", &M::GrupoLinea),
        L::campo("Serial", &M::Serial),
        L::campo("TipoMovActivo", &M::TipoMovActivo),
        L::campo("TRM", &M::TRM),
        L::campo("DebitoUS", &M::DebitoUS),
        L::campo("CreditoUS", &M::CreditoUS),
        L::campo("FechaCreacion", &M::FechaCreacion),
        L::campo("PorcentajeImpuesto", &M::PorcentajeImpuesto),
        L::campo("PorcentajeImpuesto2", &M::PorcentajeImpuesto2),
        L::campo("EmpresaConsolidacion", &M::EmpresaConsolidacion),
        L::campo("TipoComprobanteConsolidacion", &M::TipoComprobanteConsolidacion),
        L::campo("NumeroComprobanteConsolidacion", &M::NumeroComprobanteConsolidacion),
        L::campo("LineaPertenece", &M::LineaPertenece),
        L::campo("Tipo", &M::Tipo),
        L::campo("Conciliado", &M::Conciliado),
        L::campo("ConceptoRetencion", &M::ConceptoRetencion),
        L::campo("Fechadoc", &M::Fechadoc),
    });
    return l;
}

qint64 escribirMovimientos(Conexion& c, const QVector<LineaMovimiento>& lineas)
{
    // Checked before the insert, so one unbalanced voucher stops the whole batch with nothing
    // written. An empty batch counts as balanced.
    if (const QString v = descuadrado(lineas); !v.isEmpty())
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("Los débitos y créditos del comprobante %1 difieren").arg(v));
    return columnasMovimiento().insertarLote(c, lineas);
}

// Takes lines whose columns are known only at run time: each name is looked up in the column list,
// the balance is checked, and the rows are then inserted with just those columns.
qint64 escribirMovimientosDe(Conexion& c, const Recordset& filas)
{
    QStringList cols, marcas;
    for (int j = 0; j < filas.columnas(); ++j) {
        const QString& nombre = filas.columna(j).nombre;
        // Column names become part of the statement's text and cannot be bound as values, so each
        // must be in the list; the spelling used is the list's own.
        const auto* campo = columnasMovimiento().campoDe(nombre);
        if (!campo)
            throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("MOVIMIENTO no tiene la columna %1").arg(nombre));
        cols << campo->columna;
        marcas << QStringLiteral("?");
    }
    const int e = filas.indiceColumna(QStringLiteral("Empresa")), m = filas.indiceColumna(QStringLiteral("Matriz")),
              t = filas.indiceColumna(QStringLiteral("TipoComprobante")),
              n = filas.indiceColumna(QStringLiteral("NumeroComprobante")),
              d = filas.indiceColumna(QStringLiteral("ValorDebito")), k = filas.indiceColumna(QStringLiteral("ValorCredito"));
    // Without the four key columns and both amounts the balance cannot be computed, so the batch
    // is refused.
    if (e < 0 || m < 0 || t < 0 || n < 0 || d < 0 || k < 0)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Faltan columnas del comprobante en las líneas"));
    // Each voucher balances to the cent before anything is written.
    QHash<QString, qint64> saldo;
    for (int i = 0; i < filas.cantidad(); ++i) {
        const QString clave = filas.valor(i, e).toString() + QLatin1Char('/') + filas.valor(i, m).toString()
                            + QLatin1Char('/') + filas.valor(i, t).toString() + QLatin1Char('-') + filas.valor(i, n).toString();
        // Amounts are added as whole cents, so the comparison with zero is exact; a null amount
        // counts as 0.
        saldo[clave] += filas.valor(i, d).toLongLong() - filas.valor(i, k).toLongLong();
    }
    // The order of a QHash is not fixed, so with several unbalanced vouchers any one of them may
    // be the one named.
    for (auto it = saldo.cbegin(); it != saldo.cend(); ++it)
        if (it.value() != 0)
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("Los débitos y créditos del comprobante %1 difieren").arg(it.key()));
    const QString sql = QStringLiteral("INSERT INTO MOVIMIENTO (%1) VALUES (%2)")
                            .arg(cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    const int ncols = filas.columnas();
    // The callback fills v for row i in the order in which cols was built, which is also the order
    // of the placeholders.
    return c.escribirLote(sql, filas.cantidad(), [&](qint64 i, QVariantList& v) {
        v.resize(ncols);
        for (int j = 0; j < ncols; ++j)
            v[j] = filas.valor(int(i), j);
    });
}

int copiarMovimientosCuadrados(Conexion& c, const QString& origen, const QStringList& columnas)
{
    // The engine does the balance check: it groups the source by voucher and returns those whose
    // sums differ, so no line has to be brought to the program. The source's name is put into the
    // text because a table name cannot be a bound value.
    const Recordset d = c.consultar(QStringLiteral("SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante FROM %1 "
                                                   "GROUP BY Empresa, Matriz, TipoComprobante, NumeroComprobante "
                                                   "HAVING SUM(ValorDebito) <> SUM(ValorCredito)")
                                        .arg(origen));
    if (!d.vacio())
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("Los débitos y créditos del comprobante %1/%2 %3-%4 difieren")
                          .arg(d.valor(0, 0).toString(), d.valor(0, 1).toString(), d.valor(0, 2).toString(),
                               d.valor(0, 3).toString()));
    // The condition "1 = 1" takes in each row of the source, and the empty lists mean no computed
    // columns and no bound values.
    return copiarMovimientos(c, origen, columnas, QStringLiteral("f"), {}, QStringLiteral("1 = 1"), {});
}

int borrarMovimientosDeEmpresa(Conexion& c, const QString& matriz, const QString& empresa)
{
    // An empty company means every company under the head company, so a caller that means one
    // company must make sure its code is not empty.
    if (empresa.isEmpty())
        return c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE Matriz = ?"), {matriz});
    return c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE Matriz = ? AND Empresa = ?"), {matriz, empresa});
}

// Does not check the balance: the caller must know that the selected lines balance, or use
// copiarMovimientosCuadrados.
int copiarMovimientos(Conexion& c, const QString& origen, const QStringList& columnasOrigen, const QString& alias,
                      const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                      const QVariantList& valores)
{
    return columnasMovimiento().insertarDesde(c, origen, columnasOrigen, alias, expresiones, condicion, valores);
}

// Voids the voucher's own lines; those generated from it are left to anularGenerados, so voiding
// both takes two calls.
int anularMovimientos(Conexion& c, const ComprobanteDelMes& v, const Anulacion& a)
{
    return anular(c, kPropias, valoresDe(v), a);
}

int anularGenerados(Conexion& c, const ComprobanteDelMes& v, const Anulacion& a)
{
    return anular(c, kGeneradas, valoresDe(v), a);
}

int anularDocumentosDelMes(Conexion& c, const QString& empresa, const QString& matriz, int ano, int mes,
                           const QString& tipoDocumento, const QStringList& tiposComprobante, const Anulacion& a)
{
    // An empty list would produce "IN ()", which PostgreSQL rejects; no type selected means
    // nothing to void.
    if (tiposComprobante.isEmpty())
        return 0;
    QStringList marcas;
    // The order follows the condition below: company, head company, start and end of the month,
    // document type, and then one value for each voucher type.
    QVariantList v = QVariantList{empresa, matriz} + mesDe(ano, mes) + QVariantList{tipoDocumento};
    for (const QString& t : tiposComprobante) {
        marcas << QStringLiteral("?");
        v << t;
    }
    // With three voucher types the list reads "IN (?, ?, ?)"; the types themselves travel as
    // values.
    return anular(c,
                  QStringLiteral("Empresa = ? AND Matriz = ? AND Fecha >= ? AND Fecha < ? AND TipoDocumento = ? "
                                 "AND TipoComprobante IN (%1)")
                      .arg(marcas.join(QStringLiteral(", "))),
                  v, a);
}

// Removes the lines, where anularMovimientos keeps them at zero; lines generated from the voucher
// stay until borrarGenerados is called.
int borrarMovimientos(Conexion& c, const ComprobanteDelMes& v)
{
    return c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE ") + kPropias, valoresDe(v));
}

int borrarGenerados(Conexion& c, const ComprobanteDelMes& v)
{
    return c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE ") + kGeneradas, valoresDe(v));
}

int fijarSerialMovimiento(Conexion& c, const ComprobanteDelMes& v, int linea, const QString& serial)
{
    // Values follow the text: the serial for SET, the six of kPropias, and the line number last.
    return c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Serial = ? WHERE ") + kPropias +
                          QStringLiteral(" AND Linea = ?"),
                      QVariantList{serial} + valoresDe(v) + QVariantList{linea});
}

namespace {
// With siEs the change depends on the current mark: {0, 2} adds "AND Conciliado IN (0, 2)", and a
// line with another mark stays as it is. Empty, it sets the mark whatever it was. Unlike the
// voucher conditions, Fecha is compared for equality, not by month.
QString sentenciaConciliado(const QList<int>& siEs)
{
    QString sql = QStringLiteral("UPDATE MOVIMIENTO SET Conciliado = ? WHERE Empresa = ? AND Matriz = ? "
                                 "AND TipoComprobante = ? AND NumeroComprobante = ? AND Fecha = ? AND Linea = ?");
    if (!siEs.isEmpty()) {
        QStringList marcas;
        for (int m : siEs)
            marcas << QString::number(m);   // fixed marks of the caller, never typed text
        sql += QStringLiteral(" AND Conciliado IN (%1)").arg(marcas.join(QStringLiteral(", ")));
    }
    return sql;
}
// The new mark goes first, for SET; the rest follow the WHERE of sentenciaConciliado.
QVariantList valoresConciliado(const LineaDelLibro& l, int marca)
{
    return {marca, l.empresa, l.matriz, l.tipo, l.numero, l.fecha, l.linea};
}
} // namespace

// A result of 0 means that no such line exists or that its mark was not among siEs.
int fijarConciliado(Conexion& c, const LineaDelLibro& l, int marca, const QList<int>& siEs)
{
    return c.ejecutar(sentenciaConciliado(siEs), valoresConciliado(l, marca));
}

namespace {
// PostgreSQL plans a line's UPDATE on the ledger's statistics. On a ledger
// never analyzed (just loaded: a new database, a transfer) it takes the
// narrower index on company, head company and date for it and reads the
// whole day of the company for every line; within one transaction that plan
// is kept even after the server's own analysis comes, so a batch of 45,000
// lines against 200,000 took over ten minutes. The ledger is analyzed first
// when it has no statistics at all (once, in a few tenths of a second).
void asegurarEstadisticasPg(Conexion& c)
{
    if (c.motor() != Motor::PostgreSQL)
        return;
    // The name is in lower case because PostgreSQL folds unquoted names that way and its catalog
    // stores them so; the unquoted name in ANALYZE folds to the same table.
    const Recordset r = c.consultar(QStringLiteral(
        "SELECT COUNT(*) FROM pg_stats WHERE schemaname = current_schema() AND tablename = ?"), {QStringLiteral("movimiento")});
    if (r.valor(0, 0).toLongLong() == 0)
        c.ejecutar(QStringLiteral("ANALYZE MOVIMIENTO"));
}
} // namespace

qint64 fijarConciliadoLote(Conexion& c, const QVector<LineaDelLibro>& lineas, int marca, const QList<int>& siEs)
{
    // One prepared statement a line, run one after another in one
    // transaction (docs/performance.md, "Bank reconciliation").
    if (lineas.isEmpty())
        return 0;
    // Empty when the caller already has a transaction open: the batch then joins it, and
    // committing is left to the caller.
    std::optional<Transaccion> propia;
    if (!c.enTransaccion())
        propia.emplace(c);
    // Must come before the first UPDATE, as the plan chosen then is kept for the rest of the
    // transaction.
    asegurarEstadisticasPg(c);
    const QString sql = sentenciaConciliado(siEs);
    // Adds up the rows changed, which can be fewer than the lines given when siEs leaves some out.
    qint64 n = 0;
    for (const LineaDelLibro& l : lineas)
        n += c.ejecutar(sql, valoresConciliado(l, marca));
    // Reached only if each UPDATE succeeded; an exception leaves the function before the commit.
    if (propia)
        propia->confirmar();
    return n;
}

const ListaColumnas<ModificacionMovimiento>& columnasModificacionMovimiento()
{
    using L = ListaColumnas<ModificacionMovimiento>;
    using M = ModificacionMovimiento;
    // The log row identifies a voucher by company, head company, year, month, type and number,
    // with the year and month as columns of their own instead of a date range.
    static const L l(QStringLiteral("BITACORAMODIFICACIONMOVIMIENTO"), {
        L::campo("Empresa", &M::Empresa),
        L::campo("Matriz", &M::Matriz),
        L::campo("Ano", &M::Ano),
        L::campo("Mes", &M::Mes),
        L::campo("TipoComprobante", &M::TipoComprobante),
        L::campo("NumeroComprobante", &M::NumeroComprobante),
        L::campo("Usuario", &M::Usuario),
        L::campo("FechaModificacion", &M::FechaModificacion),
        L::campo("DireccionIP", &M::DireccionIP),
        L::campo("NombreEquipo", &M::NombreEquipo),
    });
    return l;
}

// Takes the record by value, so cutting the time below does not alter the caller's copy.
void registrarModificacion(Conexion& c, ModificacionMovimiento m)
{
    // Drops the milliseconds, so the logged time is in whole seconds: 10:15:30.250 is stored as
    // 10:15:30.
    m.FechaModificacion = m.FechaModificacion.addMSecs(-m.FechaModificacion.time().msec());
    columnasModificacionMovimiento().insertar(c, m);
}

} // namespace lib
