/*
 * Keeps the cells of a query column by column in packed form and gives each back as the QVariant
 * it was added as. The first value that is not null settles a column's form; a later one that does
 * not fit is kept aside with its row number. Whatever its kind, a row takes one entry in the array
 * of that form, so the row number indexes it directly, and readers must rule out cells kept aside
 * and nulls before trusting the entry. Rows are added at the end. CeldaSuelta takes the same calls
 * for a single cell.
 */
#include "database/almacen.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

namespace lib::detalle {

namespace {

constexpr qint64 kMsPorDia = 86400000;
// Day numbers whose packed date and time fit in 64 bits with room to spare.
constexpr qint64 kDiaMaximo = INT64_MAX / kMsPorDia - 1;

// Gives a number the type it was added with. Anything but Int and Bool comes back as LongLong.
QVariant entero(qint64 v, int tipo)
{
    switch (tipo) {
    case QMetaType::Int: return QVariant(int(v));
    case QMetaType::Bool: return QVariant(v != 0);
    default: return QVariant(qlonglong(v));
    }
}

// Put in place of a null pointer, from which QString::fromUtf8 and QByteArray would make a null
// value. Null and empty are kept distinct throughout.
const char kVacio[] = "";

// A text with no surrogate code unit reads back the same from UTF-8.
bool sinSustitutos(const QString& s)
{
    for (const QChar c : s)
        if (c.isSurrogate())
            return false;
    return true;
}

} // namespace

// A tipoNulo of kNuloSinDecidir leaves the type of the nulls to the first null that arrives.
ColumnaAlmacen::ColumnaAlmacen(Forma f, int tipoValor, int tipoNulo) : forma_(f), tipoValor_(tipoValor), tipoNulo_(tipoNulo) {}

void ColumnaAlmacen::reservar(qsizetype filas, qsizetype bytesTexto)
{
    // The pieces need no room set aside; only a column of QVariants does.
    (void)bytesTexto;
    if (forma_ == Forma::Variantes)
        variantes_.reserve(filas);
}

// Gives back spare room and changes no cell, so rows can still be added afterwards.
void ColumnaAlmacen::ajustar()
{
    nulos_.ajustar();
    variantes_.squeeze();
}

// Counts the room held, not just the part in use. For QVariants it counts their slots, not the
// data they may point to.
qsizetype ColumnaAlmacen::bytes() const
{
    qsizetype b = numeros_.bytes() + texto_.bytes() + fines_.bytes() + nulos_.bytes() + codigos_.bytes() + diccionario_.bytes()
        + variantes_.capacity() * qsizetype(sizeof(QVariant)) + qsizetype(excepciones_.capacity() * sizeof(excepciones_[0]));
    return b;
}

qsizetype Almacen::bytes() const
{
    qsizetype b = qsizetype(columnas.capacity() * sizeof(ColumnaAlmacen));
    for (const ColumnaAlmacen& c : columnas)
        b += c.bytes();
    return b;
}

// Settles the form, called when the first value that needs one arrives. Example: after two nulls
// n_ is 2; two filler entries are added here, n_ is 2 again, and the value that follows lands at
// index 2, its own row.
void ColumnaAlmacen::decidir(Forma f, int tipoValor)
{
    forma_ = f;
    tipoValor_ = tipoValor;
    // The rows so far were nulls or kept aside: give them their entries.
    const qsizetype antes = n_;
    n_ = 0;
    for (qsizetype i = 0; i < antes; ++i) {
        // A column of QVariants holds its nulls and odd values directly, so the earlier rows get
        // their real values and not fillers.
        if (f == Forma::Variantes) {
            const QVariant* e = buscarExcepcion(i);
            variantes_.push_back(e ? *e : nulo());
        } else {
            rellenar();
        }
        ++n_;
    }
    // Their values are in variantes_ now, the one place read in this form.
    if (f == Forma::Variantes)
        excepciones_.clear();
}

// Adds a meaningless entry that keeps the array in step with the rows. The caller advances n_ and
// marks the row as null or kept aside. A pending column has no array yet; decidir() makes up for
// that later.
void ColumnaAlmacen::rellenar()
{
    switch (forma_) {
    case Forma::Enteros:
    case Forma::Reales:
    case Forma::Fechas:
    case Forma::FechasHoras:
        numeros_.agregar(0);
        break;
    case Forma::Textos:
        if (conDiccionario_) {
            // Number 0 may belong to a real text, or to none yet, so it means nothing until the
            // null mark and the cells kept aside have been checked.
            codigos_.agregar(0);
            break;
        }
        // An end equal to the current one makes an entry of no length, and the next row still
        // starts in the right place.
        fines_.agregar(texto_.fin());
        break;
    case Forma::Bytes:
        fines_.agregar(texto_.fin());
        break;
    case Forma::Variantes:
    case Forma::Pendiente:
        break;
    }
}

// One bit per row, 64 to a word: row 70 is bit 6 of word 1. Words are added just as far as the
// last null needs, so readers must take a row beyond them as not null.
void ColumnaAlmacen::marcarNulo(qsizetype fila)
{
    const qsizetype palabra = fila / 64;
    while (nulos_.size() <= palabra)
        nulos_.agregar(0);
    nulos_.poner(palabra, nulos_[palabra] | (quint64(1) << (fila % 64)));
}

QVariant ColumnaAlmacen::nulo() const
{
    return tipoNulo_ > 0 ? QVariant(QMetaType(tipoNulo_)) : QVariant();
}

// Keeps a value whole. As n_ only grows here, the list stays sorted by row, which the binary
// search in buscarExcepcion() relies on.
void ColumnaAlmacen::excepcion(QVariant v)
{
    if (forma_ == Forma::Variantes) {
        variantes_.push_back(std::move(v));
    } else {
        rellenar();
        excepciones_.emplace_back(n_, std::move(v));
    }
    ++n_;
}

// The pointer leads into the list itself and may dangle once another cell is kept aside.
const QVariant* ColumnaAlmacen::buscarExcepcion(qsizetype fila) const
{
    if (excepciones_.empty())
        return nullptr;
    auto it = std::lower_bound(excepciones_.begin(), excepciones_.end(), fila,
                               [](const std::pair<qsizetype, QVariant>& e, qsizetype f) { return e.first < f; });
    return it != excepciones_.end() && it->first == fila ? &it->second : nullptr;
}

void ColumnaAlmacen::agregarNulo()
{
    // A null added without a type settles an undecided column on untyped nulls.
    if (tipoNulo_ == kNuloSinDecidir)
        tipoNulo_ = 0;
    if (forma_ == Forma::Variantes) {
        variantes_.push_back(nulo());
        ++n_;
        return;
    }
    rellenar();
    marcarNulo(n_);
    ++n_;
}

void ColumnaAlmacen::agregarEntero(qint64 v, int tipo)
{
    if (forma_ == Forma::Pendiente)
        decidir(Forma::Enteros, tipo);
    // The type must match too: a Bool or LongLong in a column of Int is kept aside, though the
    // number would fit, so that it reads back with its own type.
    if (forma_ != Forma::Enteros || tipo != tipoValor_)
        return excepcion(entero(v, tipo));
    numeros_.agregar(v);
    ++n_;
}

void ColumnaAlmacen::agregarReal(double v)
{
    if (forma_ == Forma::Pendiente)
        decidir(Forma::Reales, QMetaType::Double);
    if (forma_ != Forma::Reales)
        return excepcion(QVariant(v));
    qint64 bits;
    // The bits are stored, not a converted number, so a fraction, a NaN or a negative zero comes
    // back exactly.
    std::memcpy(&bits, &v, sizeof bits);
    numeros_.agregar(bits);
    ++n_;
}

void ColumnaAlmacen::agregarFecha(qint64 dia)
{
    // An invalid date counts as a value, not as a null, and is stored as kInvalida.
    if (forma_ == Forma::Pendiente)
        decidir(Forma::Fechas, QMetaType::QDate);
    if (forma_ != Forma::Fechas)
        return excepcion(QVariant(dia == kInvalida ? QDate() : QDate::fromJulianDay(dia)));
    numeros_.agregar(dia);
    ++n_;
}

void ColumnaAlmacen::agregarFechaHora(qint64 dia, int ms)
{
    if (forma_ == Forma::Pendiente)
        decidir(Forma::FechasHoras, QMetaType::QDateTime);
    // The day limit keeps the product and the sum below within 64 bits. Example: day 2460000 at
    // 01:00 is 2460000 * 86400000 + 3600000 = 212544003600000. A time outside the day would spill
    // into a neighbouring day on reading, so it is kept aside.
    const bool cabe = dia == kInvalida || (dia >= -kDiaMaximo && dia <= kDiaMaximo && ms >= 0 && ms < kMsPorDia);
    if (forma_ != Forma::FechasHoras || !cabe)
        return excepcion(QVariant(dia == kInvalida ? QDateTime()
                                                   : QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(ms))));
    numeros_.agregar(dia == kInvalida ? kInvalida : dia * kMsPorDia + ms);
    ++n_;
}

// Takes UTF-8. While the column numbers its texts, a repeated one costs just its number; once too
// many differ, the texts are written out one after another.
void ColumnaAlmacen::agregarTexto(const char* p, qsizetype n)
{
    if (forma_ == Forma::Pendiente)
        decidir(Forma::Textos, QMetaType::QString);
    if (forma_ != Forma::Textos || n > kTextoMaximo)
        return excepcion(QVariant(QString::fromUtf8(p ? p : kVacio, n)));
    if (conDiccionario_) {
        const std::string_view t(p ? p : kVacio, size_t(n));
        if (codigoAnterior_ >= 0 && diccionario_.texto(quint32(codigoAnterior_)) == t) {
            // The text of the cell before (a voucher's number down its
            // lines): no lookup.
            codigos_.agregar(quint32(codigoAnterior_));
            ++n_;
            return;
        }
        qint64 k = diccionario_.buscar(t);
        if (k < 0) {
            const qsizetype distintos = diccionario_.cantidad();
            // Numbering pays while texts repeat. Past the minimum, more than one distinct text for
            // every four rows ends it: with 1000 rows, 250 texts still stay numbered (250 * 4 is
            // not above 1000) and 251 do not.
            if (distintos >= kDistintosMinimos && distintos * 4 > n_)
                aTextoPlano();
            else
                k = diccionario_.agregar(t);
        }
        // Asked again because aTextoPlano() may just have ended the numbering. In that case k is
        // still negative and the text goes to the plain store below.
        if (conDiccionario_) {
            codigos_.agregar(quint32(k));
            codigoAnterior_ = k;
            ++n_;
            return;
        }
    }
    // Just the end is noted; a cell starts where the row before it ended, and row 0 starts at 0.
    fines_.agregar(texto_.agregar(p, n));
    ++n_;
}

// Runs in the middle of adding a cell, so it covers the n_ rows before that one. Until now fines_
// had no entries, and one is made here for each of those rows.
void ColumnaAlmacen::aTextoPlano()
{
    // Every cell's text written out; a null or a cell kept aside gets an
    // empty entry.
    const quint64 uno = 1;
    std::vector<qsizetype> nulas; // null QStrings: kept aside from now on
    for (qsizetype i = 0; i < n_; ++i) {
        const qsizetype palabra = i / 64;
        const bool aparte = (palabra < nulos_.size() && (nulos_[palabra] >> (i % 64)) & uno) || buscarExcepcion(i);
        if (aparte || diccionario_.cantidad() == 0) {
            fines_.agregar(texto_.fin());
        } else if (diccionario_.esNula(codigos_[i])) {
            fines_.agregar(texto_.fin());
            // Gathered apart and not added at once, because the loop is still searching
            // excepciones_, which must stay sorted meanwhile.
            nulas.push_back(i);
        } else {
            const std::string_view t = diccionario_.texto(codigos_[i]);
            fines_.agregar(texto_.agregar(t.data(), qsizetype(t.size())));
        }
    }
    if (!nulas.empty()) {
        for (qsizetype i : nulas)
            excepciones_.emplace_back(i, QVariant(QString()));
        // The rows just appended may lie before ones already in the list, and the search needs
        // them in order.
        std::sort(excepciones_.begin(), excepciones_.end(),
                  [](const std::pair<qsizetype, QVariant>& a, const std::pair<qsizetype, QVariant>& b) { return a.first < b.first; });
    }
    conDiccionario_ = false;
    diccionario_ = Diccionario();
    codigos_ = Entradas<quint32, 14>();
    // Both shortcuts for a repeated text hold numbers of the dictionary that was just dropped.
    ultimoTexto_ = QString();
    codigoAnterior_ = -1;
}

void ColumnaAlmacen::agregarBytes(const char* p, qsizetype n)
{
    if (forma_ == Forma::Pendiente)
        decidir(Forma::Bytes, QMetaType::QByteArray);
    if (forma_ != Forma::Bytes || n > kTextoMaximo)
        return excepcion(QVariant(QByteArray(p ? p : kVacio, n)));
    fines_.agregar(texto_.agregar(p, n));
    ++n_;
}

// Sends a value to the packed add for its type, and keeps it whole when packing would lose
// something: its null type, its time zone, or characters that UTF-8 cannot carry.
void ColumnaAlmacen::agregarVariant(const QVariant& v)
{
    if (forma_ == Forma::Variantes) {
        if (tipoNulo_ == kNuloSinDecidir && v.isNull())
            tipoNulo_ = v.metaType().id();
        variantes_.push_back(v);
        ++n_;
        return;
    }
    const int t = v.metaType().id();
    if (v.isNull()) {
        if (tipoNulo_ == kNuloSinDecidir)
            tipoNulo_ = t;
        // Just nulls of the column's own null type can be a bit in the map, since the map has no
        // place for a type.
        if (t == tipoNulo_) {
            agregarNulo();
            return;
        }
        // A null of another type while the form is still open: the column turns to QVariants, so
        // each null keeps its type.
        if (forma_ == Forma::Pendiente)
            decidir(Forma::Variantes, 0);
        return excepcion(v);
    }
    switch (t) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return agregarEntero(v.toLongLong(), t);
    case QMetaType::Double:
        return agregarReal(v.toDouble());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return agregarFecha(d.isValid() ? d.toJulianDay() : kInvalida);
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // The packed form has no room for a time zone, so UTC and offset times are not packed.
        if (d.timeSpec() == Qt::LocalTime) {
            if (!d.isValid())
                return agregarFechaHora(kInvalida, 0);
            // Kept as the local date and time it was built from; a time in
            // a daylight-saving gap was already moved when it was built.
            if (QDateTime(d.date(), d.time()) == d)
                return agregarFechaHora(d.date().toJulianDay(), d.time().msecsSinceStartOfDay());
        }
        // Also reached by a local time that its date and time do not rebuild, as can happen in the
        // hour repeated when clocks go back.
        break;
    }
    case QMetaType::QString: {
        const QString s = v.toString();
        if (s.isNull()) {
            // A null string (not an empty one): numbered apart while the
            // column numbers its texts, else kept as it is.
            if (forma_ == Forma::Pendiente)
                decidir(Forma::Textos, QMetaType::QString);
            if (forma_ == Forma::Textos && conDiccionario_) {
                codigos_.agregar(diccionario_.nula());
                ++n_;
                return;
            }
            break;
        }
        // Same address and length mean same text: ultimoTexto_ shares the buffer, so it can be
        // neither freed and reused nor changed in place while held here.
        if (forma_ == Forma::Textos && conDiccionario_ && !ultimoTexto_.isNull() && s.constData() == ultimoTexto_.constData()
            && s.size() == ultimoTexto_.size()) {
            // The same text as the cell before (a value repeated down the
            // rows): its number again.
            codigos_.agregar(ultimoCodigo_);
            ++n_;
            return;
        }
        const QByteArray b = s.toUtf8();
        if (sinSustitutos(s) || QString::fromUtf8(b) == s) { // not every QString survives UTF-8 (a lone surrogate)
            agregarTexto(b.constData(), b.size());
            // agregarTexto() may have kept an overlong text aside or ended the numbering, and then
            // there is no number to remember.
            if (forma_ == Forma::Textos && conDiccionario_ && !buscarExcepcion(n_ - 1)) {
                ultimoTexto_ = s;
                ultimoCodigo_ = quint32(codigoAnterior_);
            }
            return;
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // A null byte array would read back as an empty one from the packed form.
        if (b.isNull())
            break;
        return agregarBytes(b.constData(), b.size());
    }
    default:
        break;
    }
    // The first value has no packed form, so the whole column is kept as QVariants. In a column
    // already settled, this cell alone is kept aside.
    if (forma_ == Forma::Pendiente)
        decidir(Forma::Variantes, 0);
    excepcion(v);
}

// Adds a row's cell again at the end, as many times as asked; zero or less adds nothing. Packed
// entries are copied as they stand, with no conversion.
void ColumnaAlmacen::copiarCelda(qsizetype fila, qsizetype veces)
{
    if (veces <= 0)
        return;
    const bool aparte = forma_ == Forma::Pendiente || forma_ == Forma::Variantes || buscarExcepcion(fila);
    if (!aparte && nuloMarcado(fila)) {
        for (qsizetype i = 0; i < veces; ++i)
            agregarNulo();
        return;
    }
    if (!aparte) {
        switch (forma_) {
        case Forma::Enteros:
        case Forma::Reales:
        case Forma::Fechas:
        case Forma::FechasHoras: {
            const qint64 v = numeros_[fila];
            for (qsizetype i = 0; i < veces; ++i)
                numeros_.agregar(v);
            n_ += veces;
            return;
        }
        case Forma::Textos:
            if (conDiccionario_) {
                const quint32 k = codigos_[fila];
                for (qsizetype i = 0; i < veces; ++i)
                    codigos_.agregar(k);
                n_ += veces;
                // agregarTexto() compares the next text with this number's text, and the null
                // string's number has none to compare.
                if (!diccionario_.esNula(k))
                    codigoAnterior_ = k;
                return;
            }
            [[fallthrough]];
        case Forma::Bytes: {
            // A copy first: adding may move the piece the cell is in.
            qsizetype n = 0;
            const char* p = texto_.datos(fila == 0 ? 0 : fines_[fila - 1], fines_[fila], n);
            const std::string b(p ? p : kVacio, size_t(n));
            for (qsizetype i = 0; i < veces; ++i) {
                fines_.agregar(texto_.agregar(b.data(), qsizetype(b.size())));
                ++n_;
            }
            return;
        }
        default:
            break;
        }
    }
    // A cell kept aside (or a column of QVariants): its value again, kept
    // as it was.
    const QVariant v = valor(fila);
    // v is a copy of its own, because adding may move the list the value came from.
    for (qsizetype i = 0; i < veces; ++i)
        agregarVariant(v);
}

// Gives the dictionary number of a cell, so that equal texts can be told by equal numbers. On
// false, for a null, a cell kept aside or a column without numbers, k is left untouched. Numbers
// lose their meaning once aTextoPlano() has run.
bool ColumnaAlmacen::codigoTexto(qsizetype fila, quint32& k) const
{
    if (forma_ != Forma::Textos || !conDiccionario_ || buscarExcepcion(fila) || nuloMarcado(fila))
        return false;
    const quint32 c = codigos_[fila];
    if (diccionario_.esNula(c))
        return false;
    k = c;
    return true;
}

bool ColumnaAlmacen::esNulo(qsizetype fila) const
{
    if (forma_ == Forma::Variantes)
        return variantes_[fila].isNull();
    // Looked up before the null map, since a cell kept aside can be a null of another type that
    // has no bit there.
    if (const QVariant* e = buscarExcepcion(fila))
        return e->isNull();
    const qsizetype palabra = fila / 64;
    return forma_ == Forma::Pendiente || (palabra < nulos_.size() && (nulos_[palabra] >> (fila % 64)) & 1);
}

// False means that the cell has no packed text and must be read through valor(). A null counts as
// read, unlike in bytesTexto().
bool ColumnaAlmacen::texto(qsizetype fila, QString& t) const
{
    if (forma_ != Forma::Textos || buscarExcepcion(fila))
        return false;
    const qsizetype palabra = fila / 64;
    if (palabra < nulos_.size() && (nulos_[palabra] >> (fila % 64)) & 1) {
        t = QString(); // a null reads as a null QString
        return true;
    }
    if (conDiccionario_) {
        t = diccionario_.cadena(codigos_[fila]);
        return true;
    }
    qsizetype n = 0;
    const char* p = texto_.datos(fila == 0 ? 0 : fines_[fila - 1], fines_[fila], n);
    t = QString::fromUtf8(p ? p : kVacio, n);
    return true;
}

// Gives the UTF-8 without a copy. The view points into the column, so it must be used before more
// rows are added. False covers nulls as well as cells that are not packed text.
bool ColumnaAlmacen::bytesTexto(qsizetype fila, std::string_view& t) const
{
    if (forma_ != Forma::Textos || buscarExcepcion(fila))
        return false;
    const qsizetype palabra = fila / 64;
    if (palabra < nulos_.size() && (nulos_[palabra] >> (fila % 64)) & 1)
        return false;
    if (conDiccionario_) {
        const quint32 k = codigos_[fila];
        if (diccionario_.esNula(k))
            return false;
        t = diccionario_.texto(k);
        return true;
    }
    qsizetype n = 0;
    const char* p = texto_.datos(fila == 0 ? 0 : fines_[fila - 1], fines_[fila], n);
    t = std::string_view(p ? p : kVacio, size_t(n));
    return true;
}

// Gives integers as they are and dates as Julian day numbers. Reals and dates with times share the
// same array, but as bits and packed values, so they are refused.
bool ColumnaAlmacen::numero(qsizetype fila, qint64& v) const
{
    if ((forma_ != Forma::Enteros && forma_ != Forma::Fechas) || buscarExcepcion(fila))
        return false;
    const qsizetype palabra = fila / 64;
    if (palabra < nulos_.size() && (nulos_[palabra] >> (fila % 64)) & 1)
        return false;
    const qint64 x = numeros_[fila];
    if (forma_ == Forma::Fechas && x == kInvalida)
        return false;
    v = x;
    return true;
}

// Undoes the add calls. The order matters: cells kept aside and nulls have filler entries that
// would otherwise be read as a zero or an empty text.
QVariant ColumnaAlmacen::valor(qsizetype fila) const
{
    if (forma_ == Forma::Variantes)
        return variantes_[fila];
    if (const QVariant* e = buscarExcepcion(fila))
        return *e;
    const qsizetype palabra = fila / 64;
    if (forma_ == Forma::Pendiente || (palabra < nulos_.size() && (nulos_[palabra] >> (fila % 64)) & 1))
        return nulo();
    switch (forma_) {
    case Forma::Enteros:
        return entero(numeros_[fila], tipoValor_);
    case Forma::Reales: {
        const qint64 bits = numeros_[fila];
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    case Forma::Fechas: {
        const qint64 dia = numeros_[fila];
        return QVariant(dia == kInvalida ? QDate() : QDate::fromJulianDay(dia));
    }
    case Forma::FechasHoras: {
        const qint64 x = numeros_[fila];
        if (x == kInvalida)
            return QVariant(QDateTime());
        qint64 dia = x / kMsPorDia, ms = x % kMsPorDia;
        // Division rounds towards zero, so days before day 0 need a step back. Day -1 at one
        // second is stored as -86399000, which divides into day 0 and -86399000 ms; the correction
        // gives day -1 and 1000 ms.
        if (ms < 0) {
            ms += kMsPorDia;
            --dia;
        }
        return QVariant(QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int(ms))));
    }
    case Forma::Textos:
        if (conDiccionario_)
            return QVariant(diccionario_.cadena(codigos_[fila]));
        [[fallthrough]];
    case Forma::Bytes: {
        qsizetype n = 0;
        const char* p = texto_.datos(fila == 0 ? 0 : fines_[fila - 1], fines_[fila], n);
        if (!p)
            p = kVacio;
        if (forma_ == Forma::Bytes)
            return QVariant(QByteArray(p, n));
        return QVariant(QString::fromUtf8(p, n));
    }
    default:
        return nulo();
    }
}

void CeldaSuelta::agregarEntero(qint64 v, int tipo) { fijar(entero(v, tipo)); }

void CeldaSuelta::agregarFecha(qint64 dia) { fijar(QVariant(dia == ColumnaAlmacen::kInvalida ? QDate() : QDate::fromJulianDay(dia))); }

// Needs no range check, unlike the column's version, as nothing is packed here.
void CeldaSuelta::agregarFechaHora(qint64 dia, int ms)
{
    fijar(QVariant(dia == ColumnaAlmacen::kInvalida ? QDateTime()
                                                    : QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(ms))));
}

void CeldaSuelta::agregarBytes(const char* p, qsizetype n) { fijar(QVariant(QByteArray(p ? p : kVacio, n))); }

// A text becomes a QString just here, so the bytes at p_ must still be there when this is called.
// Other values were already converted as they were added.
QVariant CeldaSuelta::valor() const
{
    switch (clase_) {
    case Clase::Nulo: return tipoNulo_ > 0 ? QVariant(QMetaType(tipoNulo_)) : QVariant();
    case Clase::Texto: return QVariant(QString::fromUtf8(p_ ? p_ : kVacio, n_));
    case Clase::Valor: break;
    }
    return v_;
}

} // namespace lib::detalle
