/*
 * Reads database values as the texts, amounts, rates and days that books use, and builds a book's
 * rows into a Recordset. The readers for a row being read take integer cells directly and leave
 * other contents to the QVariant readers. FilasLibro works as a cursor: each value call fills the
 * current column and steps to the next, terminarFila closes the row, and terminar hands over the
 * finished store. The sales book's columns are defined in two steps, first their names and then a
 * type worked out from each name. The rate texts are cached per thread, so those caches need no
 * lock.
 */
#include "books/comun.h"

#include <QHash>
#include <QPair>
#include <climits>
#include <stdexcept>
#include <string>

#include "database/almacen.h"
#include "database/conexion.h"
#include "database/fila.h"

namespace lib {

QString textoDe(const QVariant& v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }

// A value that cannot be read as cents counts as zero, just like a null, so a caller cannot tell
// the two from a real zero.
Monto montoDe(const QVariant& v) { return Monto::desdeCentimosVariant(v).value_or(Monto()); }

Decimal tasaDe(const QVariant& v)
{
    // The lines of a book carry a handful of rates: each text is read once.
    if (v.metaType().id() != QMetaType::QString)
        return Decimal::desdeVariant(v).value_or(Decimal());
    // Keyed by the text exactly as stored, so "16" and "16.00" take an entry each. An unreadable
    // text is remembered as zero. Entries are not removed, which suits columns with few distinct
    // values.
    static thread_local QHash<QString, Decimal> leidas;
    const QString t = v.toString();
    auto it = leidas.constFind(t);
    if (it == leidas.constEnd())
        it = leidas.insert(t, Decimal::desdeVariant(v).value_or(Decimal()));
    return *it;
}

QString textoDe(const FilaLeida& f, int columna)
{
    QString t = f.texto(columna);
    return t.isNull() ? QString(QLatin1String("")) : t;
}

Monto montoDe(const FilaLeida& f, int columna)
{
    if (const std::optional<qint64> v = f.entero(columna); v && *v != INT64_MIN)
        return Monto::centimos(*v);
    return montoDe(f.valor(columna));  // a text, a null, or out of range as the value reader says
}

int enteroDe(const FilaLeida& f, int columna)
{
    // The round trip through int shows whether the value fits: 4294967297 would be cut to 1, which
    // differs from the original, so it takes the QVariant path instead.
    if (const std::optional<qint64> v = f.entero(columna); v && *v == qint64(int(*v)))
        return int(*v);
    return f.valor(columna).toInt();
}

Decimal tasaDe(const FilaLeida& f, int columna)
{
    if (const std::optional<qint64> v = f.entero(columna))
        return Decimal::entero(*v);
    return tasaDe(f.valor(columna));
}

QVariant tasaVariant(const Decimal& d)
{
    // A book prints a handful of rates on every line: their texts are made
    // once.
    static thread_local QHash<QPair<qint64, int>, QVariant> textos;
    const QPair<qint64, int> k{d.mantisa(), d.escala()};
    auto it = textos.constFind(k);
    if (it == textos.constEnd())
        it = textos.insert(k, d.toString(2));
    return *it;
}

QDate diaDeTexto(const QString& texto)
{
    // The calendar is checked as well as the digits: "20240230" has the right shape but is no day,
    // so it throws. diaATexto writes the same format back.
    const QDate d = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        throw std::invalid_argument("El día del libro no es una fecha (aaaammdd).");
    return d;
}

QString diaATexto(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QString diaImpreso(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// One store column is made for each definition, in the same order. The argument filas only
// reserves room; the real row count is kept by terminarFila.
FilasLibro::FilasLibro(QVector<Columna> columnas, qsizetype filas)
    : columnas_(std::move(columnas)), d_(std::make_shared<detalle::Almacen>())
{
    d_->columnas.resize(size_t(columnas_.size()));
    for (detalle::ColumnaAlmacen& c : d_->columnas)
        c.reservar(filas);
}

FilasLibro::~FilasLibro() = default;

FilasLibro& FilasLibro::texto(const QString& t)
{
    // Codes, numbers and most names are ASCII: they go through one buffer
    // kept for the purpose instead of a new UTF-8 copy each.
    thread_local std::string ascii;
    // The buffer is filled before any column is touched. At the first character from 0x80 up, as
    // the Ñ in "AÑO", the whole text goes to fijo instead; k_ has not moved yet, so the value is
    // still written just once.
    const qsizetype n = t.size();
    const QChar* p = t.constData();
    ascii.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() >= 0x80)
            return fijo(t.toUtf8());
        ascii[size_t(i)] = char(p[i].unicode());
    }
    if (k_ < d_->columnas.size())
        d_->columnas[k_++].agregarTexto(ascii.data(), n);
    return *this;
}

FilasLibro& FilasLibro::fijo(const QByteArray& utf8)
{
    // A value beyond the last column is dropped and k_ stays where it is, as in the other writers.
    if (k_ < d_->columnas.size())
        d_->columnas[k_++].agregarTexto(utf8.constData(), utf8.size());
    return *this;
}

// Stores whole cents. The writers do not compare their type with the column's definition, so the
// calls of a row must follow the order of columnas_.
FilasLibro& FilasLibro::monto(Monto m)
{
    if (k_ < d_->columnas.size())
        d_->columnas[k_++].agregarEntero(m.centimos(), QMetaType::LongLong);
    return *this;
}

FilasLibro& FilasLibro::entero(int v)
{
    if (k_ < d_->columnas.size())
        d_->columnas[k_++].agregarEntero(v, QMetaType::Int);
    return *this;
}

FilasLibro& FilasLibro::fecha(const QDate& d)
{
    // An invalid date is stored as the kInvalida mark, not through agregarNulo, and still takes up
    // its column.
    if (k_ < d_->columnas.size())
        d_->columnas[k_++].agregarFecha(d.isValid() ? d.toJulianDay() : detalle::ColumnaAlmacen::kInvalida);
    return *this;
}

FilasLibro& FilasLibro::tasa(const Decimal& d)
{
    // A book's rows repeat a handful of rates: each column's last one is
    // at hand, the others' texts made once.
    static thread_local QHash<QPair<qint64, int>, QByteArray> textos;
    if (k_ >= d_->columnas.size())
        return *this;
    // Made at the first rate written, one slot per column. The starting key {0, -1} differs from a
    // zero rate's {0, 0}, so that a first rate of zero looks up its text instead of taking the
    // empty one.
    if (tasas_.size() < d_->columnas.size())
        tasas_.resize(d_->columnas.size(), {{0, -1}, QByteArray()});
    auto& [ultima, texto] = tasas_[k_];
    const QPair<qint64, int> k{d.mantisa(), d.escala()};
    if (k != ultima) {
        auto it = textos.constFind(k);
        if (it == textos.constEnd())
            it = textos.insert(k, d.toString(2).toUtf8());
        ultima = k;
        texto = *it;
    }
    return fijo(texto);
}

void FilasLibro::terminarFila()
{
    // Columns not written get a null, so that all of them keep the same length: three values in a
    // row of five columns leave two nulls. Without this, later values would land in the wrong row.
    while (k_ < d_->columnas.size())
        d_->columnas[k_++].agregarNulo();
    k_ = 0;
    ++d_->filas;
}

// Call it once, after the last terminarFila: a row left open would have values in some columns but
// not be counted in filas. The store is given away here, so the builder must not be used
// afterwards.
Recordset FilasLibro::terminar()
{
    for (detalle::ColumnaAlmacen& c : d_->columnas)
        c.ajustar();
    Recordset r;
    r.cargar(columnas_, std::move(d_));
    return r;
}

bool existeEmpresa(Conexion& c, const QString& empresa, const QString& matriz)
{
    // The query selects a constant, so a valid result means a row was found, whatever its fields
    // hold.
    return c.valor(QStringLiteral("SELECT 1 FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {empresa, matriz})
        .isValid();
}

EmpresaLibro empresaDelLibro(Conexion& c, const QString& empresa, const QString& matriz)
{
    const Recordset r = c.consultar(
        QStringLiteral("SELECT Nombre, Direccion, Telefono1 FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
        {empresa, matriz});
    EmpresaLibro e;
    // The code comes from the argument, so it is set even when the company has no row; only the
    // other three fields stay empty then.
    e.codigo = empresa;
    if (r.cantidad() > 0) {
        e.nombre = textoDe(r.valor(0, r.indiceColumna(QStringLiteral("Nombre"))));
        e.direccion = textoDe(r.valor(0, r.indiceColumna(QStringLiteral("Direccion"))));
        e.telefono = textoDe(r.valor(0, r.indiceColumna(QStringLiteral("Telefono1"))));
    }
    return e;
}

QStringList columnasLibroVentasComunes(const QVector<int>& tasas)
{
    QStringList l;
    for (int i = 0; i < 9; ++i)
        l << QString(QLatin1String(""));
    l << QStringLiteral("Fecha") << QStringLiteral("Rif") << QStringLiteral("NombreTercero")
      << QStringLiteral("FacturaInicialFinal") << QStringLiteral("NotaCreditoInicialFinal") << QStringLiteral("Serie")
      << QStringLiteral("ReporteZ") << QStringLiteral("TotalMercancia") << QStringLiteral("TotalImpuesto")
      << QStringLiteral("TotalVentaNotaCredito") << QStringLiteral("PorcentajeImpuesto")
      << QStringLiteral("ComprobanteRetencion") << QStringLiteral("DocumentoAfectado") << QStringLiteral("MontoRetenido")
      << QStringLiteral("Consolidado") << QStringLiteral("CriterioGrupo") << QStringLiteral("VExenta");
    // The order of tasas fixes the positions. With {16, 8}, counting from 0, the columns of 16
    // take 26 to 29, those of 8 take 30 to 33, and Tipo comes at 34.
    for (int t : tasas)
        l << QStringLiteral("TotalMercanciaTasa%1").arg(t) << QStringLiteral("TotalImpuesto%1").arg(t)
          << QStringLiteral("TotalVentaNotaCredito%1").arg(t) << QStringLiteral("PorcentajeImpuesto%1").arg(t);
    l << QStringLiteral("Tipo") << QStringLiteral("TotalMercanciaOtra") << QStringLiteral("TotalImpuestoOtra")
      << QStringLiteral("TotalVentaNotaCreditoOtra") << QStringLiteral("PorcentajeImpuestoOtra");
    return l;
}

QVector<Columna> definicionLibroVentas(const QStringList& nombres)
{
    QVector<Columna> d;
    for (const QString& n : nombres) {
        // Names that no case below matches stay texts. The prefix tests cover the columns of any
        // rate: PorcentajeImpuesto16 gets two decimals and TotalImpuesto16 becomes cents. A new
        // text column whose name begins with "Total" would also be typed as cents.
        TipoColumna t = TipoColumna::Texto;
        int escala = 0;
        if (n == QLatin1String("Fecha"))
            t = TipoColumna::Fecha;
        else if (n.startsWith(QLatin1String("PorcentajeImpuesto"))) {
            t = TipoColumna::Numerico;
            escala = 2;
        } else if (n.startsWith(QLatin1String("Total")) || n == QLatin1String("MontoRetenido") ||
                   n == QLatin1String("VExenta"))
            t = TipoColumna::Entero64;
        else if (n == QLatin1String("Consolidado") || n == QLatin1String("CriterioGrupo"))
            t = TipoColumna::Entero32;
        d.push_back({n, t, escala});
    }
    return d;
}

} // namespace lib
