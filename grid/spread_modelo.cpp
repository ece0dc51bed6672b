/*
 * Keeps the grid's values and formats for the view and turns them into text, colours and flags on
 * request. Values sit in one vector per row, with the header at index 0; a row left empty is read
 * straight from the virtual source, if there is one, until something writes to it. Formats sit in
 * column, row and cell layers, and each write carries a rising stamp so that the newest one wins.
 * User edits come in through setData, which checks the lock, converts the input to the cell's type
 * and signals a visible change; program writes go directly to setValor or setFila. Qt's indexes
 * are 0-based, so they are shifted by one on the way in and out.
 */
#include "grid/spread_modelo.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace lib {

namespace {

bool esNumerica(TipoCelda t)
{
    return t == TipoCelda::Numero || t == TipoCelda::Flotante || t == TipoCelda::Moneda || t == TipoCelda::Entero;
}

// Reads any stored or typed value as an exact decimal, or nullopt when it is blank or not a
// number. textoDe and convertir both depend on it, so a value is read the same way for display and
// for storage.
std::optional<Decimal> decimalDe(const QVariant& v, const DefinicionCelda& d)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // A Monto hands over whole hundredths, so scale 2 rebuilds it exactly: 1250 becomes 12.50.
    if (v.metaType() == QMetaType::fromType<Monto>())
        return Decimal(v.value<Monto>().centimos(), 2);
    if (v.metaType().id() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        // The plain form goes first because convertir stores numbers as plain text with a point.
        // In a cell that groups with "." a stored "1234.5" would otherwise lose its point and read
        // as 12345.
        if (auto r = Decimal::parse(t))
            return r;
        // Typed with the cell's own separators.
        if (!d.caracterMiles.isNull())
            t.remove(d.caracterMiles);
        // With "." for thousands and "," for decimals, "1.234,5" first becomes "1234,5" and then
        // "1234.5". Grouping marks have to go before the decimal mark turns into a point, or that
        // new point would be removed with them.
        t.replace(d.caracterDecimal, QLatin1Char('.'));
        return Decimal::parse(t);
    }
    if (v.metaType().id() == QMetaType::Bool)
        return Decimal(v.toBool() ? 1 : 0, 0);
    return Decimal::desdeVariant(v);
}

// Tries the accepted date forms from the least ambiguous to the most, and returns an invalid date
// when none fits. Callers test isValid() and fall back to the original value.
QDate fechaDe(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    // Only the first ten characters count here, so "2024-02-29 10:30:00" is read as a date and its
    // time is ignored.
    QDate f = QDate::fromString(t.left(10), Qt::ISODate);
    if (!f.isValid())
        f = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!f.isValid())
        f = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!f.isValid()) {
        // Qt places two-digit years in the 1900s, so years before 1950 are moved on a century:
        // "15/03/24" gives 1924 and then 2024, while "15/03/75" stays 1975.
        f = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (f.isValid() && f.year() < 1950)
            f = f.addYears(100);
    }
    return f;
}

// Text is ticked only for "1", "-1" or "true" in any case, while a number is ticked whenever it is
// not zero. The text "2" is therefore unticked but the number 2 is ticked.
bool verdadero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (v.metaType() == QMetaType::fromType<Monto>())
        return !v.value<Monto>().esCero();
    // The toBool test catches fractions such as 0.3, which toLongLong rounds to 0.
    return v.toLongLong() != 0 || v.toBool();
}

// Value and stamp are written together, since formato picks the value by comparing stamps alone.
template <class T>
void poner(Atributo<T>& a, const T& v, quint32 s)
{
    a.v = v;
    a.sello = s;
}

} // namespace

QString formatearDecimal(const Decimal& d, int decimales, bool miles, QChar decimal, QChar separadorMiles)
{
    // A negative number of decimals is treated as 0.
    QString t = d.toString(std::max(0, decimales));
    // The sign is taken off before grouping, because it would count as a digit: "-123456" would
    // come out as "-,123,456".
    const bool neg = t.startsWith(QLatin1Char('-'));
    if (neg)
        t.remove(0, 1);
    const int punto = int(t.indexOf(QLatin1Char('.')));
    QString ent = punto < 0 ? t : t.left(punto);
    const QString dec = punto < 0 ? QString() : t.mid(punto + 1);
    // Works from right to left so that earlier insertions do not shift the positions still to
    // come. "1234567" gets a mark at 4 and then at 1, giving "1,234,567"; three digits or fewer
    // get none.
    if (miles && !separadorMiles.isNull())
        for (int i = int(ent.size()) - 3; i > 0; i -= 3)
            ent.insert(i, separadorMiles);
    QString r = ent;
    if (!dec.isEmpty())
        r += decimal + dec;
    if (neg && !(d.esCero()))
        r.prepend(QLatin1Char('-'));
    return r;
}

ModeloSpread::ModeloSpread(QObject* padre) : QAbstractTableModel(padre)
{
    // Entry 0 is the default cell type, which unformatted cells and out-of-range columns refer to.
    tipos_.push_back(DefinicionCelda{});
    // Both row vectors hold filas_ + 1 entries, with the header at 0, so a 1-based row number
    // indexes them directly. Code that adds or removes rows must change both together.
    datos_.resize(1);
    capaFila_.resize(1);
}

// Each call appends a definition and returns its index. Entries are not shared or removed, so
// indexes already held in the layers stay valid.
int ModeloSpread::indiceTipo(const DefinicionCelda& d)
{
    tipos_.push_back(d);
    return int(tipos_.size()) - 1;
}

// Grows or shrinks at the right and bottom edges, treating negative sizes as 0. Columns are
// settled first, and the row change is left to insertarFilas and eliminarFilas, which send their
// own notices to the views.
void ModeloSpread::redimensionar(int columnas, int filas)
{
    columnas = std::max(0, columnas);
    filas = std::max(0, filas);
    if (columnas != columnas_) {
        if (columnas > columnas_) {
            beginInsertColumns({}, columnas_, columnas - 1);
            columnas_ = columnas;
            // Stored rows are not lengthened here: valor reads past the end of a short row as
            // empty, and setValor extends the row when it is written.
            capaColumna_.resize(columnas);
            endInsertColumns();
        } else {
            beginRemoveColumns({}, columnas, columnas_ - 1);
            columnas_ = columnas;
            capaColumna_.resize(columnas);
            // Values and cell formats of the removed columns are dropped, so they cannot reappear
            // if the grid is widened again.
            for (auto& f : datos_)
                if (f.size() > columnas)
                    f.resize(columnas);
            // A cell key holds the row in its upper 32 bits and the column in its lower 32. erase
            // returns the next entry, so the iterator is advanced only when nothing was removed.
            for (auto it = capaCelda_.begin(); it != capaCelda_.end();)
                it = int(it.key() & 0xffffffffu) > columnas ? capaCelda_.erase(it) : std::next(it);
            endRemoveColumns();
        }
    }
    if (filas > filas_)
        insertarFilas(filas_ + 1, filas - filas_);
    else if (filas < filas_)
        eliminarFilas(filas + 1, filas_ - filas);
}

void ModeloSpread::insertarFilas(int antesDe, int n)
{
    if (n <= 0)
        return;
    // The header stays in place because 1 is the lowest position; filas_ + 1 appends at the end.
    antesDe = std::clamp(antesDe, 1, filas_ + 1);
    // Qt wants 0-based first and last rows, while the vectors below use antesDe itself because of
    // their header entry. Inserting 2 rows before row 3 announces 2 to 3 and inserts at vector
    // index 3.
    beginInsertRows({}, antesDe - 1, antesDe - 1 + n - 1);
    datos_.insert(datos_.begin() + antesDe, size_t(n), QVector<QVariant>());
    capaFila_.insert(capaFila_.begin() + antesDe, size_t(n), Capa());
    if (!capaCelda_.isEmpty() && antesDe <= filas_) {
        // The hash is rebuilt because its keys contain row numbers. Shifting keys in place could
        // overwrite a neighbour not yet moved, for example row 5 landing on row 6. Appending rows
        // moves no existing row, so it skips this.
        QHash<quint64, Capa> nueva;
        for (auto it = capaCelda_.cbegin(); it != capaCelda_.cend(); ++it) {
            const int f = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            nueva.insert(clave(c, f >= antesDe ? f + n : f), it.value());
        }
        capaCelda_.swap(nueva);
    }
    filas_ += n;
    endInsertRows();
}

void ModeloSpread::eliminarFilas(int desde, int n)
{
    if (desde < 1 || desde > filas_ || n <= 0)
        return;
    // Cuts the count at the last row: with 10 rows, removing 5 from row 9 removes 2.
    n = std::min(n, filas_ - desde + 1);
    beginRemoveRows({}, desde - 1, desde - 1 + n - 1);
    datos_.erase(datos_.begin() + desde, datos_.begin() + desde + n);
    capaFila_.erase(capaFila_.begin() + desde, capaFila_.begin() + desde + n);
    if (!capaCelda_.isEmpty()) {
        QHash<quint64, Capa> nueva;
        for (auto it = capaCelda_.cbegin(); it != capaCelda_.cend(); ++it) {
            const int f = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            // Formats of deleted rows are left out and those below move up by n, so they stay with
            // their values.
            if (f >= desde && f < desde + n)
                continue;
            nueva.insert(clave(c, f >= desde + n ? f - n : f), it.value());
        }
        capaCelda_.swap(nueva);
    }
    filas_ -= n;
    endRemoveRows();
}

// Copies a row from the virtual source into storage the first time it must be changed. An empty
// vector is the mark for "not read yet", so a row that already holds values is left alone and
// written cells are not overwritten.
void ModeloSpread::materializar(int fila)
{
    if (!fuente_ || fila < 1 || fila > fuente_->filas())
        return;
    QVector<QVariant>& f = datos_[size_t(fila)];
    if (!f.isEmpty())
        return;
    f.resize(columnas_);
    for (int c = 1; c <= columnas_; ++c)
        f[c - 1] = fuente_->valor(fila, c);
}

// Afterwards the rows covered by the source no longer depend on their position in it. That matters
// before rows are moved, since an empty row is read from the source by its current number.
void ModeloSpread::materializarTodo()
{
    if (!fuente_)
        return;
    for (int f = 1; f <= filas_; ++f)
        materializar(f);
}

// Out-of-range cells give an invalid QVariant. Reading from the source does not store the result,
// so scrolling through a large virtual grid does not fill memory.
QVariant ModeloSpread::valor(int col, int fila) const
{
    if (col < 1 || col > columnas_ || fila < 0 || fila > filas_)
        return {};
    const QVector<QVariant>& f = datos_[size_t(fila)];
    if (col - 1 < f.size())
        return f[col - 1];
    if (fila > 0 && fuente_ && f.isEmpty() && fila <= fuente_->filas())
        return fuente_->valor(fila, col);
    return {};
}

void ModeloSpread::setValor(int col, int fila, const QVariant& v)
{
    if (col < 1 || col > columnas_ || fila < 0 || fila > filas_)
        return;
    // The row must be copied from the source before the write. Once it is not empty, valor stops
    // asking the source, and the row's other cells would turn blank.
    materializar(fila);
    QVector<QVariant>& f = datos_[size_t(fila)];
    if (f.size() < columnas_)
        f.resize(columnas_);
    f[col - 1] = v;
    avisar(col, fila, col, fila);
}

void ModeloSpread::setFila(int fila, const QVector<QVariant>& v)
{
    if (fila < 1 || fila > filas_)
        return;
    QVector<QVariant> f = v;
    // Short input is padded with empty values and long input is cut, so the row replaces all
    // cells, including those the source would supply.
    if (f.size() != columnas_)
        f.resize(columnas_);
    datos_[size_t(fila)] = std::move(f);
    avisar(1, fila, columnas_, fila);
}

// An unread virtual row counts as having data without asking for its values. Empty strings do not
// count, but a zero does. The row number is not checked here, so the caller must pass a valid one.
bool ModeloSpread::filaTieneDatos(int fila) const
{
    const QVector<QVariant>& f = datos_[size_t(fila)];
    if (f.isEmpty())
        return fuente_ && fila <= fuente_->filas();
    for (const QVariant& v : f)
        if (v.isValid() && !v.isNull() && !(v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
            return true;
    return false;
}

void ModeloSpread::limpiar(int c1, int f1, int c2, int f2)
{
    f2 = std::min(f2, filas_);
    for (int f = f1; f <= f2; ++f) {
        // A whole row outside the source can simply drop its vector. A row covered by the source
        // cannot, because an empty vector would make the source's values show again; it is copied
        // and then blanked cell by cell.
        if (c1 <= 1 && c2 >= columnas_ && f > 0 && !(fuente_ && f <= fuente_->filas())) {
            datos_[size_t(f)].clear();
            continue;
        }
        materializar(f);
        QVector<QVariant>& d = datos_[size_t(f)];
        for (int c = c1; c <= std::min(c2, int(d.size())); ++c)
            d[c - 1] = QVariant();
    }
    avisar(c1, f1, c2, f2);
}

// Looks at the column layer alone, so a newer row or cell format does not affect the result.
const DefinicionCelda& ModeloSpread::tipoColumna(int col) const
{
    if (col < 1 || col > columnas_)
        return tipos_[0];
    return tipos_[size_t(capaColumna_[size_t(col - 1)].tipo.v)];
}

// Works out the format for one cell, choosing each attribute separately: the colour may come from
// the row while the type comes from the column. Positions outside the grid fall back to an empty
// layer.
FormatoEfectivo ModeloSpread::formato(int col, int fila) const
{
    static const Capa vacia;
    const Capa& cc = (col >= 1 && col <= columnas_) ? capaColumna_[size_t(col - 1)] : vacia;
    const Capa& cf = (fila >= 0 && fila <= filas_) ? capaFila_[size_t(fila)] : vacia;
    const Capa* ce = nullptr;
    if (!capaCelda_.isEmpty()) {
        auto it = capaCelda_.constFind(clave(col, fila));
        if (it != capaCelda_.constEnd())
            ce = &it.value();
    }
    // The highest stamp wins, whichever layer it is in. With a column colour stamped 5 and a cell
    // colour stamped 7 the cell's shows; colouring the column again at 9 makes the column's show.
    // On a tie the wider layer is kept.
    auto elegir = [&](auto miembro) {
        const auto* mejor = &(cc.*miembro);
        if (fila == 0)
            mejor = &(vacia.*miembro); // column formats do not reach the header row
        if ((cf.*miembro).sello > mejor->sello)
            mejor = &(cf.*miembro);
        if (ce && (ce->*miembro).sello > mejor->sello)
            mejor = &(ce->*miembro);
        return mejor->v;
    };
    FormatoEfectivo r;
    r.tipo = &tipos_[size_t(elegir(&Capa::tipo))];
    r.bloqueada = elegir(&Capa::bloqueo);
    r.fondo = elegir(&Capa::fondo);
    r.texto = elegir(&Capa::texto);
    r.negrita = elegir(&Capa::negrita);
    r.alineacion = Alineacion(elegir(&Capa::alineacion));
    return r;
}

// Writes one attribute over a block, in the widest layer that fits the block, so formatting a
// whole column costs one entry however many rows there are. Column numbers must already lie within
// the grid.
void ModeloSpread::aplicar(int c1, int f1, int c2, int f2, Campo campo, const QVariant& v, const DefinicionCelda* d)
{
    if (c1 > c2 || f1 > f2)
        return;
    // One new stamp covers the whole block and is higher than the earlier ones, so this write
    // overrides older formats in the other layers without having to find and erase them.
    const quint32 s = ++sello_;
    int tipo = 0;
    // The definition is stored once per call and the block's entries share its index. Without a
    // definition they return to the default type, 0.
    if (campo == Campo::Tipo)
        tipo = d ? indiceTipo(*d) : 0;
    auto escribir = [&](Capa& k) {
        switch (campo) {
        case Campo::Tipo: poner(k.tipo, tipo, s); break;
        case Campo::Bloqueo: poner(k.bloqueo, v.toBool(), s); break;
        case Campo::Fondo: poner(k.fondo, v.value<QColor>(), s); break;
        case Campo::Texto: poner(k.texto, v.value<QColor>(), s); break;
        case Campo::Negrita: poner(k.negrita, v.toBool(), s); break;
        case Campo::Alineacion: poner(k.alineacion, v.toInt(), s); break;
        }
    };
    // Only a block starting at row 1 goes to the columns. One that starts at the header goes to
    // the row layer if it spans the full width, because formato ignores column formats in row 0.
    if (f1 == 1 && f2 >= filas_) {
        for (int c = c1; c <= c2; ++c)
            escribir(capaColumna_[size_t(c - 1)]);
    } else if (c1 <= 1 && c2 >= columnas_) {
        for (int f = f1; f <= f2; ++f)
            escribir(capaFila_[size_t(f)]);
    } else {
        for (int f = f1; f <= f2; ++f)
            for (int c = c1; c <= c2; ++c)
                escribir(capaCelda_[clave(c, f)]);
    }
    avisar(c1, f1, c2, f2);
}

// Defaults are written as new formats instead of erasing entries. Erasing a cell's format would
// let an older row or column format show through; a fresh stamp hides them all.
void ModeloSpread::restablecerFormatos(int c1, int f1, int c2, int f2)
{
    aplicar(c1, f1, c2, f2, Campo::Tipo, {}, nullptr);
    aplicar(c1, f1, c2, f2, Campo::Bloqueo, false);
    aplicar(c1, f1, c2, f2, Campo::Fondo, QColor());
    aplicar(c1, f1, c2, f2, Campo::Texto, QColor());
    aplicar(c1, f1, c2, f2, Campo::Negrita, false);
    aplicar(c1, f1, c2, f2, Campo::Alineacion, int(Alineacion::Defecto));
}

// Gives the text shown for a value under a cell type. A value that cannot be read as that type is
// shown unchanged, so wrong input stays visible to the user.
QString ModeloSpread::textoDe(const QVariant& v, const DefinicionCelda& d)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (d.tipo) {
    case TipoCelda::Entero:
    case TipoCelda::Numero:
    case TipoCelda::Flotante:
    case TipoCelda::Moneda: {
        const auto x = decimalDe(v, d);
        if (!x)
            return v.toString();
        const int dec = d.tipo == TipoCelda::Entero ? 0 : d.decimales;
        return formatearDecimal(*x, dec, d.separadorMiles, d.caracterDecimal, d.caracterMiles);
    }
    case TipoCelda::Fecha: {
        const QDate f = fechaDe(v);
        if (!f.isValid())
            return v.toString();
        const QString s(d.separadorFecha);
        // The pattern is put together from the cell's settings; with "/" and four-digit years it
        // is "dd/MM/yyyy".
        return f.toString(QStringLiteral("dd") + s + QStringLiteral("MM") + s + (d.anos4 ? QStringLiteral("yyyy") : QStringLiteral("yy")));
    }
    case TipoCelda::Casilla:
        return verdadero(v) ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<Monto>())
        return v.value<Monto>().toString();
    return v.toString();
}

// Turns typed input into the form in which the cell's type is stored. Input that does not parse is
// returned as it came, and textoDe then shows it as typed.
QVariant ModeloSpread::convertir(const QVariant& v, const DefinicionCelda& d)
{
    if (!v.isValid() || v.isNull())
        return {};
    const bool texto = v.metaType().id() == QMetaType::QString;
    // Blank text means "no value" in typed cells, while edit and combo cells keep it as text.
    if (texto && v.toString().trimmed().isEmpty() && d.tipo != TipoCelda::Edicion && d.tipo != TipoCelda::Combo)
        return {};
    switch (d.tipo) {
    case TipoCelda::Entero: {
        const auto x = decimalDe(v, d);
        if (!x)
            return v;
        // The decimal is its mantissa divided by 10 to the power of its scale: 12.5 has mantissa
        // 125 and scale 1, so 125 is divided by 10 with rounding. The 128-bit type leaves room for
        // large scales.
        return QVariant::fromValue<qlonglong>(qlonglong(dividirRedondeando(x->mantisa(), [&] {
            Entero128 p = 1;
            for (int i = 0; i < x->escala(); ++i)
                p *= 10;
            return p;
        }())));
    }
    case TipoCelda::Numero:
    case TipoCelda::Flotante: {
        const auto x = decimalDe(v, d);
        // Kept as plain decimal text so that no digit is lost in a double; decimalDe reads it
        // back.
        return x ? QVariant(x->toString()) : v;
    }
    case TipoCelda::Moneda: {
        if (v.metaType() == QMetaType::fromType<Monto>())
            return v;
        const auto x = decimalDe(v, d);
        if (!x)
            return v;
        const auto m = Monto::parse(x->toString());
        return m ? QVariant::fromValue(*m) : v;
    }
    case TipoCelda::Fecha: {
        const QDate f = fechaDe(v);
        return f.isValid() ? QVariant(f) : v;
    }
    case TipoCelda::Casilla:
        return QVariant::fromValue<int>(verdadero(v) ? 1 : 0);
    default:
        return v;
    }
}

QString ModeloSpread::textoMostrado(int col, int fila) const
{
    if (fila == 0) {
        const QVariant v = valor(col, 0);
        return v.isValid() ? v.toString() : QString();
    }
    // Header texts are returned above as they are, while other cells go through their type's
    // format.
    return textoDe(valor(col, fila), *formato(col, fila).tipo);
}

QVariant ModeloSpread::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid())
        return {};
    const int col = i.column() + 1, fila = i.row() + 1;
    switch (rol) {
    case Qt::DisplayRole: {
        const FormatoEfectivo f = formato(col, fila);
        // A check box has no text; its state is given under CheckStateRole, so the view draws only
        // the box.
        if (f.tipo->tipo == TipoCelda::Casilla)
            return {};
        return textoDe(valor(col, fila), *f.tipo);
    }
    case Qt::EditRole:
        return valor(col, fila);
    case Qt::CheckStateRole: {
        const FormatoEfectivo f = formato(col, fila);
        // An invalid result tells the view to draw no check box in cells of other types.
        if (f.tipo->tipo != TipoCelda::Casilla)
            return {};
        return verdadero(valor(col, fila)) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        const FormatoEfectivo f = formato(col, fila);
        // A colour set on the grid takes precedence over the one the source gives for the row.
        if (f.fondo.isValid())
            return f.fondo;
        if (fuente_ && fila <= fuente_->filas()) {
            const QColor c = fuente_->fondoFila(fila);
            if (c.isValid())
                return c;
        }
        return {};
    }
    case Qt::ForegroundRole: {
        const QColor c = formato(col, fila).texto;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        if (!formato(col, fila).negrita)
            return {};
        QFont f = fuenteBase_;
        f.setBold(true);
        return f;
    }
    case Qt::TextAlignmentRole: {
        const FormatoEfectivo f = formato(col, fila);
        Qt::Alignment a = Qt::AlignVCenter;
        switch (f.alineacion) {
        case Alineacion::Izquierda: a |= Qt::AlignLeft; break;
        case Alineacion::Centro: a |= Qt::AlignHCenter; break;
        case Alineacion::Derecha: a |= Qt::AlignRight; break;
        case Alineacion::Defecto:
            // Without an explicit alignment, numbers go right, check boxes to the centre and the
            // rest left.
            a |= esNumerica(f.tipo->tipo) ? Qt::AlignRight : (f.tipo->tipo == TipoCelda::Casilla ? Qt::AlignHCenter : Qt::AlignLeft);
            break;
        }
        return int(a);
    }
    default:
        return {};
    }
}

// Entry point for changes made through the view. The lock is tested only here, so setValor can
// still write to locked cells from the program.
bool ModeloSpread::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid())
        return false;
    const int col = i.column() + 1, fila = i.row() + 1;
    const FormatoEfectivo f = formato(col, fila);
    if (f.bloqueada)
        return false;
    if (rol == Qt::CheckStateRole && f.tipo->tipo == TipoCelda::Casilla) {
        // Qt::Checked is 2, but the cell stores 1 or 0.
        const bool m = v.toInt() == Qt::Checked;
        setValor(col, fila, QVariant::fromValue<int>(m ? 1 : 0));
        emit casillaEditada(col, fila, m);
        return true;
    }
    if (rol != Qt::EditRole)
        return false;
    const QVariant nuevo = convertir(v, *f.tipo);
    const QVariant antes = valor(col, fila);
    setValor(col, fila, nuevo);
    // Compares shown texts, not stored values: typing "5.00" over 5 in a two-decimal cell stores
    // the value but sends no signal. The signal follows the write, so listeners read the new
    // value.
    if (textoDe(antes, *f.tipo) != textoDe(nuevo, *f.tipo))
        emit valorEditado(col, fila);
    return true;
}

QVariant ModeloSpread::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o == Qt::Vertical) {
        if (rol == Qt::DisplayRole)
            return s + 1;
        return QAbstractTableModel::headerData(s, o, rol);
    }
    const int col = s + 1;
    switch (rol) {
    case Qt::DisplayRole: return textoMostrado(col, 0);
    case Qt::FontRole: {
        QFont f = fuenteBase_;
        f.setBold(formato(col, 0).negrita);
        return f;
    }
    case Qt::TextAlignmentRole: {
        const Alineacion a = formato(col, 0).alineacion;
        // Headers are centred by default, unlike cells.
        return int(Qt::AlignVCenter | (a == Alineacion::Izquierda ? Qt::AlignLeft : a == Alineacion::Derecha ? Qt::AlignRight : Qt::AlignHCenter));
    }
    default: return {};
    }
}

Qt::ItemFlags ModeloSpread::flags(const QModelIndex& i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    const FormatoEfectivo f = formato(i.column() + 1, i.row() + 1);
    Qt::ItemFlags r = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!f.bloqueada) {
        // A check box is not marked editable, so clicking it toggles the box and opens no text
        // editor. Locked cells can still be selected.
        if (f.tipo->tipo == TipoCelda::Casilla)
            r |= Qt::ItemIsUserCheckable;
        else
            r |= Qt::ItemIsEditable;
    }
    return r;
}

// Changes the source and discards the stored row values, because written cells would otherwise
// hide the new data. Header texts and formats remain; a null source leaves the rows in place but
// blank.
void ModeloSpread::setFuente(std::shared_ptr<FuenteVirtual> f)
{
    beginResetModel();
    fuente_ = std::move(f);
    for (size_t i = 1; i < datos_.size(); ++i)
        datos_[i].clear();
    endResetModel();
    // Resizing waits until the reset has ended, because it sends its own insert or remove notices
    // and Qt does not allow those inside a reset.
    if (fuente_ && fuente_->filas() != filas_)
        redimensionar(columnas_, fuente_->filas());
}

// Empties the rows so they are read again, which also discards cells written over the source.
// Formats stay at their row numbers and do not follow the source's new order.
void ModeloSpread::refrescarFuente()
{
    if (!fuente_)
        return;
    for (size_t i = 1; i < datos_.size(); ++i)
        datos_[i].clear();
    if (fuente_->filas() != filas_)
        redimensionar(columnas_, fuente_->filas());
    avisarTodo();
}

void ModeloSpread::avisarTodo()
{
    if (filas_ > 0 && columnas_ > 0)
        emit dataChanged(index(0, 0), index(filas_ - 1, columnas_ - 1));
    if (columnas_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnas_ - 1);
}

// Tells the views about a changed block, cutting it to the grid first so no invalid index is sent.
// Row 0 has no model index, so it is reported as a header change. While notices are suspended
// nothing is sent or remembered.
void ModeloSpread::avisar(int c1, int f1, int c2, int f2)
{
    if (suspendido_)
        return;
    c1 = std::max(c1, 1);
    c2 = std::min(c2, columnas_);
    if (c1 > c2)
        return;
    if (f1 <= 0)
        emit headerDataChanged(Qt::Horizontal, c1 - 1, c2 - 1);
    f1 = std::max(f1, 1);
    f2 = std::min(f2, filas_);
    if (f1 <= f2)
        emit dataChanged(index(f1 - 1, c1 - 1), index(f2 - 1, c2 - 1));
}

// Moves rows together with their formats. orden holds row numbers, not offsets, and must list each
// row from desde to desde + n - 1 exactly once: values are moved out, so a repeated row would
// arrive empty. With desde 2 and orden {4, 2, 3}, old row 4 goes to 2, 2 to 3 and 3 to 4.
void ModeloSpread::permutar(int desde, const std::vector<int>& orden)
{
    const int n = int(orden.size());
    // Everything is gathered in temporary vectors first, since writing directly would overwrite
    // rows still waiting to be moved.
    std::vector<QVector<QVariant>> d(static_cast<size_t>(n));
    std::vector<Capa> k(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        d[size_t(i)] = std::move(datos_[size_t(orden[size_t(i)])]);
        k[size_t(i)] = capaFila_[size_t(orden[size_t(i)])];
    }
    for (int i = 0; i < n; ++i) {
        datos_[size_t(desde + i)] = std::move(d[size_t(i)]);
        capaFila_[size_t(desde + i)] = k[size_t(i)];
    }
    if (!capaCelda_.isEmpty()) {
        // Cell keys need the opposite mapping, from old row to new. In the same example
        // nuevaPos[4] is 2, nuevaPos[2] is 3 and nuevaPos[3] is 4; rows outside the range map to
        // themselves.
        std::vector<int> nuevaPos(size_t(filas_ + 1));
        for (int f = 0; f <= filas_; ++f)
            nuevaPos[size_t(f)] = f;
        for (int i = 0; i < n; ++i)
            nuevaPos[size_t(orden[size_t(i)])] = desde + i;
        QHash<quint64, Capa> nueva;
        for (auto it = capaCelda_.cbegin(); it != capaCelda_.cend(); ++it) {
            const int f = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            nueva.insert(clave(c, nuevaPos[size_t(f)]), it.value());
        }
        capaCelda_.swap(nueva);
    }
    avisarTodo();
}

} // namespace lib
