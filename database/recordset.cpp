#include "database/recordset.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "database/conexion.h"

namespace lib {

namespace {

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

int compararValores(const QVariant& a, const QVariant& b)
{
    const bool na = a.isNull() || !a.isValid();
    const bool nb = b.isNull() || !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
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
    return QString::compare(textoComparable(a), textoComparable(b), Qt::CaseInsensitive);
}

void Recordset::cargar(QVector<Columna> cols, QVector<QVector<QVariant>> filas)
{
    columnas_ = std::move(cols);
    filas_ = std::move(filas);
    pos_ = 0;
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
    if (eof() || bof())
        throw std::out_of_range("no current row");
    if (columna < 0 || columna >= columnas())
        throw std::out_of_range("no such column");
    return filas_[pos_][columna];
}

QVariant Recordset::valor(const QString& columna) const { return valor(columnaOExcepcion(columna)); }

QVariant Recordset::valor(int fila, int columna) const
{
    if (fila < 0 || fila >= cantidad() || columna < 0 || columna >= columnas())
        throw std::out_of_range("no such cell");
    return filas_[fila][columna];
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
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

bool Recordset::esNulo(const QString& c) const { return valor(c).isNull(); }

void Recordset::requery()
{
    if (!con_)
        return;
    const QString orden = orden_;
    Recordset r = con_->consultar(sql_, params_);
    columnas_ = r.columnas_;
    filas_ = r.filas_;
    pos_ = 0;
    orden_.clear();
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
    const auto partes = clausula.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : partes) {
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
    std::stable_sort(filas_.begin(), filas_.end(), [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        for (const Clave& k : claves) {
            const int r = compararValores(a[k.col], b[k.col]);
            if (r != 0)
                return k.desc ? r > 0 : r < 0;
        }
        return false;
    });
    orden_ = clausula;
    pos_ = 0;
}

bool Recordset::buscar(const QString& columna, const QVariant& valor, int desde)
{
    const int c = columnaOExcepcion(columna);
    for (int i = std::max(0, desde); i < cantidad(); ++i) {
        if (compararValores(filas_[i][c], valor) == 0) {
            pos_ = i;
            return true;
        }
    }
    pos_ = cantidad();
    return false;
}

} // namespace lib
