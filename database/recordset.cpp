/*
 * Keeps a query's rows in memory behind a shared column store and gives out cells by position. Two
 * row numberings meet here: the visible one, which callers and pos_ use, and the stored one, which
 * celda takes; fisica turns the first into the second through permutacion_. Loading fills a store
 * and resets order and position, sorting rewrites only permutacion_, and adding a row works on a
 * fresh copy, so recordsets that share a store don't disturb each other. Sorting and finding both
 * rest on compararValores, so they agree on which values are equal.
 */
#include "database/recordset.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "database/almacen.h"
#include "database/conexion.h"
#include "database/numerico.h"

namespace lib {

namespace {

// Booleans count as numbers, so true equals 1 in a comparison. A text of digits does not count.
bool esNumero(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool esEntero(const QVariant& v)
{
    return esNumero(v) && v.metaType().id() != QMetaType::Double && v.metaType().id() != QMetaType::Float;
}

// Only blanks at the end go, so "ABC  " equals "ABC" while " ABC" stays different.
QString textoComparable(const QVariant& v)
{
    QString s = v.toString();
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

} // namespace

// The tests run from the most exact to the loosest: nulls, integers, floating values, dates, and
// last the text of both sides. Two nulls are equal, and a null goes before a value.
int compararValores(const QVariant& a, const QVariant& b)
{
    const bool na = a.isNull() || !a.isValid();
    const bool nb = b.isNull() || !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    // Integers are compared as integers because a double can't tell large neighbours apart:
    // 9007199254740993 would read as 9007199254740992.
    if (esEntero(a) && esEntero(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (esNumero(a) && esNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Pairs of mixed types end here too, such as a date against a text, and compare by what
    // toString gives.
    return QString::compare(textoComparable(a), textoComparable(b), Qt::CaseInsensitive);
}

int compararValores(const QVariant& a, const QVariant& b, TipoColumna tipo)
{
    // The cell must come as `a`, since only its being a text is tested here. By value "10.00" goes
    // after "9.50"; as plain text it would go before.
    if (tipo == TipoColumna::Numerico && a.metaType().id() == QMetaType::QString && !a.isNull() && !b.isNull()
        && b.isValid()) {
        if (b.metaType().id() == QMetaType::QString)
            return compararTextoDecimal(a.toString(), b.toString());
        if (esEntero(b))
            return compararTextoDecimal(a.toString(), QString::number(b.toLongLong()));
        if (esNumero(b)) {
            // Scale -1 keeps the double's own decimals, so 0.125 isn't rounded before it is
            // compared. NaN and infinities give no text and fall to the general comparison.
            const auto t = textoDecimalDeReal(b.toDouble(), -1);
            if (t)
                return compararTextoDecimal(a.toString(), QString::fromLatin1(*t));
        }
    }
    return compararValores(a, b);
}

Recordset::Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

void Recordset::cargar(QVector<Columna> cols, QVector<QVector<QVariant>> filas)
{
    auto d = std::make_shared<detalle::Almacen>();
    d->columnas.resize(size_t(cols.size()));
    for (auto& c : d->columnas)
        c.reservar(filas.size());
    for (const QVector<QVariant>& f : std::as_const(filas)) {
        // A row shorter than the columns is filled up with invalid QVariants, and values beyond
        // the last column are dropped.
        for (int i = 0; i < cols.size(); ++i)
            d->columnas[size_t(i)].agregarVariant(i < f.size() ? f[i] : QVariant());
    }
    d->filas = filas.size();
    cargar(std::move(cols), std::move(d));
}

void Recordset::cargar(QVector<Columna> cols, std::shared_ptr<detalle::Almacen> datos)
{
    columnas_ = std::move(cols);
    // Read before the next line moves `datos` away.
    filas_ = int(datos->filas);
    datos_ = std::move(datos);
    // The old indices point into the previous store and would pick wrong rows in the new one.
    permutacion_.clear();
    pos_ = 0;
}

// Each call copies the whole store, so its cost grows with the rows already held.
void Recordset::agregarFila(const QVector<QVariant>& f)
{
    // Rows added by hand go after the others, in the order shown.
    auto d = datos_ ? std::make_shared<detalle::Almacen>(*datos_) : std::make_shared<detalle::Almacen>();
    if (d->columnas.size() < size_t(columnas_.size()))
        d->columnas.resize(size_t(columnas_.size()));
    for (int i = 0; i < columnas_.size(); ++i)
        d->columnas[size_t(i)].agregarVariant(i < f.size() ? f[i] : QVariant());
    // The new row's stored index is the old row count: {2,0,1} becomes {2,0,1,3}. It isn't sorted
    // into place. An empty permutation already means stored order and stays empty.
    if (!permutacion_.empty())
        permutacion_.push_back(int(d->filas));
    ++d->filas;
    ++filas_;
    datos_ = std::move(d);
}

std::shared_ptr<detalle::Almacen> Recordset::soltarDatos()
{
    std::shared_ptr<detalle::Almacen> d;
    // A sole owner hands its store over without copying; a shared one is copied, because the
    // caller may change what it gets. With no store the caller receives an empty one, not a null
    // pointer.
    if (datos_ && datos_.use_count() == 1)
        d = std::const_pointer_cast<detalle::Almacen>(std::move(datos_));
    else
        d = datos_ ? std::make_shared<detalle::Almacen>(*datos_) : std::make_shared<detalle::Almacen>();
    datos_.reset();
    permutacion_.clear();
    filas_ = 0;
    pos_ = 0;
    return d;
}

qsizetype Recordset::bytesDatos() const
{
    return (datos_ ? datos_->bytes() : 0) + qsizetype(permutacion_.capacity() * sizeof(int));
}

// Takes a stored row and checks nothing: callers check the range and go through fisica first.
QVariant Recordset::celda(qsizetype f, int columna) const
{
    return datos_->columnas[size_t(columna)].valor(f);
}

int Recordset::indiceColumna(const QString& nombre) const
{
    for (int i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::columnaOExcepcion(const QString& nombre) const
{
    const int i = indiceColumna(nombre);
    if (i < 0)
        throw std::out_of_range("no column " + nombre.toStdString());
    return i;
}

QVariant Recordset::valor(int columna) const
{
    // moverA accepts any number, so the position is checked here, at the read.
    if (eof() || bof())
        throw std::out_of_range("no current row");
    if (columna < 0 || columna >= columnas())
        throw std::out_of_range("no such column");
    return celda(fisica(pos_), columna);
}

QVariant Recordset::valor(const QString& columna) const { return valor(columnaOExcepcion(columna)); }

QVariant Recordset::valor(int fila, int columna) const
{
    if (fila < 0 || fila >= cantidad() || columna < 0 || columna >= columnas())
        throw std::out_of_range("no such cell");
    return celda(fisica(fila), columna);
}

QString Recordset::texto(int fila, int columna) const
{
    if (fila < 0 || fila >= cantidad() || columna < 0 || columna >= columnas())
        throw std::out_of_range("no such cell");
    const detalle::ColumnaAlmacen& c = datos_->columnas[size_t(columna)];
    QString t;
    // The store answers directly for cells it can give as text; the rest go through a QVariant.
    if (c.texto(fisica(fila), t))
        return t;
    const QVariant v = c.valor(fisica(fila));
    return v.isNull() ? QString() : v.toString();
}

QVector<QVariant> Recordset::fila(int i) const
{
    if (i < 0 || i >= cantidad())
        throw std::out_of_range("no such row");
    QVector<QVariant> f(columnas());
    const qsizetype p = fisica(i);
    for (int c = 0; c < columnas(); ++c)
        f[c] = celda(p, c);
    return f;
}

QString Recordset::texto(const QString& c) const
{
    const QVariant v = valor(c);
    return v.isNull() ? QString() : v.toString();
}

qlonglong Recordset::entero(const QString& c) const
{
    const QVariant v = valor(c);
    return v.isNull() ? 0 : v.toLongLong();
}

Monto Recordset::monto(const QString& c) const
{
    // A value that yields no amount also becomes zero, as a null does.
    return Monto::desdeCentimosVariant(valor(c)).value_or(Monto());
}

QDate Recordset::fecha(const QString& c) const
{
    const QVariant v = valor(c);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // From a text only the first ten characters count: "2026-03-01 08:00:00" gives 2026-03-01. A
    // text that is no ISO date gives an invalid QDate, as a null does.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

bool Recordset::esNulo(const QString& c) const { return valor(c).isNull(); }

void Recordset::requery()
{
    // A recordset without a connection, such as one built by hand, stays as it is.
    if (!con_)
        return;
    const QString orden = orden_;
    // The query runs before any member changes, so if it throws the old rows remain.
    Recordset r = con_->consultar(sql_, params_);
    columnas_ = std::move(r.columnas_);
    datos_ = std::move(r.datos_);
    filas_ = r.filas_;
    permutacion_.clear();
    pos_ = 0;
    orden_.clear();
    // If the saved clause names a column the new result lacks, this throws with the new rows
    // already loaded and unsorted.
    if (!orden.isEmpty())
        ordenar(orden);
}

void Recordset::ordenar(const QString& clausula)
{
    struct Clave {
        int col;
        bool desc;
    };
    QVector<Clave> claves;
    // The whole clause is parsed before the order is touched, so a bad one leaves the rows as they
    // were. An empty clause gives no keys and keeps the current order.
    const auto partes = clausula.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : partes) {
        // Runs of blanks collapse first, so "Fecha   DESC" is two words; a column name with a
        // blank inside can't be used.
        const QStringList w = p.simplified().split(QLatin1Char(' '));
        if (w.isEmpty() || w.size() > 2)
            throw std::invalid_argument("bad sort clause");
        const int c = indiceColumna(w[0]);
        if (c < 0)
            throw std::invalid_argument("unknown sort column " + w[0].toStdString());
        bool desc = false;
        if (w.size() == 2) {
            if (w[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                desc = true;
            else if (w[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                throw std::invalid_argument("bad sort direction");
        }
        claves.push_back({c, desc});
    }
    // The key columns are read once (by stored row); the order is sorted.
    const qsizetype n = datos_ ? datos_->filas : 0;
    std::vector<std::vector<QVariant>> valores(size_t(claves.size()));
    for (int k = 0; k < claves.size(); ++k) {
        valores[size_t(k)].reserve(size_t(n));
        for (qsizetype f = 0; f < n; ++f)
            valores[size_t(k)].push_back(celda(f, claves[k].col));
    }
    // An earlier order is the starting point, so ties keep it: sorting by Fecha and then by Serie
    // leaves each Serie in Fecha order.
    if (permutacion_.empty()) {
        permutacion_.resize(size_t(filas_));
        for (int i = 0; i < filas_; ++i)
            permutacion_[size_t(i)] = i;
    }
    // `a` and `b` are stored rows, which is how `valores` is indexed. DESC flips the test instead
    // of reversing the result, so equal rows still keep their order, and nulls go last.
    std::stable_sort(permutacion_.begin(), permutacion_.end(), [&](int a, int b) {
        for (int k = 0; k < claves.size(); ++k) {
            const auto& v = valores[size_t(k)];
            const int r = compararValores(v[size_t(a)], v[size_t(b)], columnas_[claves[k].col].tipo);
            if (r != 0)
                return claves[k].desc ? r > 0 : r < 0;
        }
        return false;
    });
    orden_ = clausula;
    pos_ = 0;
}

// Searches in the visible order. To find the next match, pass posicion() + 1 as `desde`. A null
// value finds a null cell, and an unknown column throws before the position moves.
bool Recordset::buscar(const QString& columna, const QVariant& valor, int desde)
{
    const int c = columnaOExcepcion(columna);
    const TipoColumna t = columnas_[c].tipo;
    for (int i = std::max(0, desde); i < cantidad(); ++i) {
        if (compararValores(celda(fisica(i), c), valor, t) == 0) {
            pos_ = i;
            return true;
        }
    }
    pos_ = cantidad();
    return false;
}

} // namespace lib
