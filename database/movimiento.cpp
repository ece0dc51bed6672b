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
const QString kGeneradas = QStringLiteral("EmpresaConsolidacion = ? AND Matriz = ? AND TipoComprobanteConsolidacion = ? "
                                          "AND NumeroComprobanteConsolidacion = ? AND Fecha >= ? AND Fecha < ?");
const QString kConMonto = QStringLiteral(" AND (ValorDebito <> 0 OR ValorCredito <> 0)");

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
    if (a.usuario) {
        sql += QStringLiteral(", Usuario = ?");
        v << *a.usuario;
    }
    sql += QStringLiteral(" WHERE ") + condicion;
    if (a.soloConMonto)
        sql += kConMonto;
    return c.ejecutar(sql, v + valores);
}

// The first voucher of the batch whose debits and credits differ, as
// "type/number (company)"; empty when all balance.
QString descuadrado(const QVector<LineaMovimiento>& lineas)
{
    QHash<QString, Monto> saldo;
    QVector<QString> orden;
    for (const LineaMovimiento& l : lineas) {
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
            const QStringList p = k.split(QChar(0));
            return QStringLiteral("%1/%2 (%3)").arg(p[2], p[3], p[0]);
        }
    return {};
}

} // namespace

const ListaColumnas<LineaMovimiento>& columnasMovimiento()
{
    using L = ListaColumnas<LineaMovimiento>;
    using M = LineaMovimiento;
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
    if (const QString v = descuadrado(lineas); !v.isEmpty())
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("Los débitos y créditos del comprobante %1 difieren").arg(v));
    return columnasMovimiento().insertarLote(c, lineas);
}

int copiarMovimientos(Conexion& c, const QString& origen, const QStringList& columnasOrigen, const QString& alias,
                      const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                      const QVariantList& valores)
{
    return columnasMovimiento().insertarDesde(c, origen, columnasOrigen, alias, expresiones, condicion, valores);
}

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
    if (tiposComprobante.isEmpty())
        return 0;
    QStringList marcas;
    QVariantList v = QVariantList{empresa, matriz} + mesDe(ano, mes) + QVariantList{tipoDocumento};
    for (const QString& t : tiposComprobante) {
        marcas << QStringLiteral("?");
        v << t;
    }
    return anular(c,
                  QStringLiteral("Empresa = ? AND Matriz = ? AND Fecha >= ? AND Fecha < ? AND TipoDocumento = ? "
                                 "AND TipoComprobante IN (%1)")
                      .arg(marcas.join(QStringLiteral(", "))),
                  v, a);
}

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
    return c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Serial = ? WHERE ") + kPropias +
                          QStringLiteral(" AND Linea = ?"),
                      QVariantList{serial} + valoresDe(v) + QVariantList{linea});
}

namespace {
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
QVariantList valoresConciliado(const LineaDelLibro& l, int marca)
{
    return {marca, l.empresa, l.matriz, l.tipo, l.numero, l.fecha, l.linea};
}
} // namespace

int fijarConciliado(Conexion& c, const LineaDelLibro& l, int marca, const QList<int>& siEs)
{
    return c.ejecutar(sentenciaConciliado(siEs), valoresConciliado(l, marca));
}

qint64 fijarConciliadoLote(Conexion& c, const QVector<LineaDelLibro>& lineas, int marca, const QList<int>& siEs)
{
    // One prepared statement a line, run one after another in one
    // transaction: the same lines as one pipelined batch
    // (Conexion::escribirLote) took PostgreSQL over ten minutes at 45,000
    // lines (docs/performance.md, "Bank reconciliation").
    if (lineas.isEmpty())
        return 0;
    std::optional<Transaccion> propia;
    if (!c.enTransaccion())
        propia.emplace(c);
    const QString sql = sentenciaConciliado(siEs);
    qint64 n = 0;
    for (const LineaDelLibro& l : lineas)
        n += c.ejecutar(sql, valoresConciliado(l, marca));
    if (propia)
        propia->confirmar();
    return n;
}

const ListaColumnas<ModificacionMovimiento>& columnasModificacionMovimiento()
{
    using L = ListaColumnas<ModificacionMovimiento>;
    using M = ModificacionMovimiento;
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

void registrarModificacion(Conexion& c, ModificacionMovimiento m)
{
    m.FechaModificacion = m.FechaModificacion.addMSecs(-m.FechaModificacion.time().msec());
    columnasModificacionMovimiento().insertar(c, m);
}

} // namespace lib
