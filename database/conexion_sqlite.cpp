// The SQLite half of Conexion: statements prepared, bound, stepped and read
// on the engine's own handle under the Qt driver's connection.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <sqlite3.h>

#include "database/almacen.h"
#include "database/conexion.h"
#include "database/fila.h"
#include "database/nativo.h"
#include "database/numerico.h"

namespace lib {

using detalle::Almacen;
using detalle::ColumnaAlmacen;

namespace {

// Shared by every SQLite call here that fails. Code and message are read from the handle, which
// keeps them just until its next call, so the error has to be built before the statement is
// released.
ErrorBD errorSqlite(sqlite3* db, int rc, const QString& sql)
{
    // The extended code carries the primary one in its low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
    // and 2067 & 0xff is 19, SQLITE_CONSTRAINT. The tests below mask it for that reason.
    const int ext = sqlite3_extended_errcode(db);
    const QString texto = QString::fromUtf8(sqlite3_errmsg(db));
    // The step's own code when the handle's is no longer an error (a
    // statement reset since).
    const int codigo = (ext & 0xff) == SQLITE_OK || (ext & 0xff) == SQLITE_ROW || (ext & 0xff) == SQLITE_DONE ? rc : ext;
    return ErrorBD(nativo::tipoErrorSqlite(codigo, texto), QString::number(ext), texto, sql);
}

// Maps a declared type to a class by the words in it, first match wins. SQLite takes any text as a
// type name, so whatever matches nothing, such as VARCHAR(15), reads as Texto.
TipoColumna tipoSqlite(const char* declarado)
{
    const QString d = QString::fromUtf8(declarado ? declarado : "").toUpper();
    // The engine gives no declared type for an expression; Desconocido leaves it to be settled by
    // the first value in ColumnasSqlite::recorrer.
    if (d.isEmpty())
        return TipoColumna::Desconocido;
    // The sized names go before the plain INT test: TINYINT, SMALLINT and BIGINT all contain
    // "INT", and a BIGINT caught there would be classed as 32 bits.
    if (d.contains(QLatin1String("TINYINT")))
        return TipoColumna::Entero8;
    if (d.contains(QLatin1String("SMALLINT")))
        return TipoColumna::Entero16;
    if (d.contains(QLatin1String("BIGINT")))
        return TipoColumna::Entero64;
    if (d.contains(QLatin1String("INT")))
        return TipoColumna::Entero32;
    if (d.startsWith(QLatin1String("NUMERIC")) || d.startsWith(QLatin1String("DECIMAL")))
        return TipoColumna::Numerico;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return TipoColumna::Real;
    if (d.startsWith(QLatin1String("BOOL")))
        return TipoColumna::Booleano;
    // An exact match, so that DATETIME falls through to the next test instead of losing its time.
    if (d == QLatin1String("DATE"))
        return TipoColumna::Fecha;
    if (d.startsWith(QLatin1String("TIMESTAMP")) || d.startsWith(QLatin1String("DATETIME")))
        return TipoColumna::FechaHora;
    if (d.contains(QLatin1String("BLOB")))
        return TipoColumna::Binario;
    return TipoColumna::Texto;
}

// The scale of "NUMERIC(p,s)" (0 for "NUMERIC(p)"); -1 when not declared.
int escalaDeclarada(const char* declarado)
{
    // For "NUMERIC(12,2)" the bracket is at 7, the comma at 10 and the close at 12, so mid(11, 1)
    // gives "2". An unclosed bracket, a negative scale or one that is no number counts as not
    // declared.
    const QByteArray d(declarado ? declarado : "");
    const qsizetype abre = d.indexOf('(');
    if (abre < 0)
        return -1;
    const qsizetype coma = d.indexOf(',', abre);
    const qsizetype cierra = d.indexOf(')', abre);
    if (cierra < 0)
        return -1;
    if (coma < 0 || coma > cierra)
        return 0;
    bool ok = false;
    const int s = d.mid(coma + 1, cierra - coma - 1).trimmed().toInt(&ok);
    return ok && s >= 0 ? s : -1;
}

// The cell as the driver handed it over before: INTEGER qlonglong, FLOAT
// double, TEXT QString, BLOB QByteArray, NULL invalid.
QVariant crudo(sqlite3_stmt* st, int i)
{
    // The storage class belongs to the cell, not to the column: SQLite may hold text in an INTEGER
    // column. Each class is read by its own accessor, so the engine converts nothing.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB: {
        // A blob of zero length comes back as a null pointer; the "" turns it into an empty array,
        // kept apart from the invalid QVariant of a NULL.
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p ? p : "", sqlite3_column_bytes(st, i)));
    }
    case SQLITE_NULL: return QVariant();
    default: {
        // The length comes from the engine and not from a terminator, so a zero byte inside the
        // text does not cut it.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p ? p : "", sqlite3_column_bytes(st, i)));
    }
    }
}

// Already "digits.digits" at exactly `escala` decimals, no needless zero?
bool esCanonico(const char* p, int n, int escala)
{
    // One pass over the bytes, with no number made of them: sign, integer digits, point, decimals.
    // A yes lets numerico store the engine's text as it is.
    int i = 0;
    if (i < n && p[i] == '-')
        ++i;
    const int inicio = i;
    while (i < n && p[i] >= '0' && p[i] <= '9')
        ++i;
    const int enteros = i - inicio;
    // At least one integer digit and no leading zero: "0.50" passes, ".50" and "00.50" do not.
    // Empty text leaves here too, so p[0] exists in the tests below.
    if (enteros == 0 || (enteros > 1 && p[inicio] == '0'))
        return false;
    // At scale 0 the text must end with the integer digits, and "-0" is refused.
    if (escala == 0)
        return i == n && !(p[0] == '-' && enteros == 1 && p[inicio] == '0');
    // With "12.50" and scale 2, i is 2 and n is 5: 5 - 2 - 1 = 2 decimals, as asked. "12.5" leaves
    // 1 and is refused.
    if (i >= n || p[i] != '.' || n - i - 1 != escala)
        return false;
    // Stays true while every digit is 0, to turn away a negative zero such as "-0.00" at the end.
    bool cero = enteros == 1 && p[inicio] == '0';
    for (++i; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        cero = cero && p[i] == '0';
    }
    return !(p[0] == '-' && cero);
}

// A kept statement handed back when the reading or batch is done, as
// liberarSqlite does: reset, its values unbound.
struct DevolverSentencia {
    sqlite3_stmt* st;
    ~DevolverSentencia()
    {
        // Being a destructor, this also runs when binding, stepping or a row callback throws. A
        // reset alone keeps the bindings, and those point into the values of enlazarSqlite, which
        // the next binding overwrites; hence the second call.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// A text made here (not the engine's bytes): a loose cell keeps a copy.
void textoTemporal(ColumnaAlmacen& c, const char* p, qsizetype n) { c.agregarTexto(p, n); }
// The overload is picked by the type numerico is filling. Its text lives in a local that is gone
// when numerico returns, before the cell's value is taken.
void textoTemporal(detalle::CeldaSuelta& c, const char* p, qsizetype n) { c.agregarTextoCopia(p, n); }

// Reads the cells of one column of a result, in the form its type class
// promises.
struct LectorColumna {
    TipoColumna tipo = TipoColumna::Desconocido;
    int escala = -1; // NUMERIC: the declared scale; -1 = none declared

    // The metatype a null of this class reads as, so a null in a date column is still a date. An
    // undecided column gets the marker kNuloSinDecidir instead.
    static int tipoNulo(TipoColumna t)
    {
        switch (t) {
        case TipoColumna::Entero8:
        case TipoColumna::Entero16:
        case TipoColumna::Entero32: return QMetaType::Int;
        case TipoColumna::Entero64: return QMetaType::LongLong;
        case TipoColumna::Booleano: return QMetaType::Bool;
        case TipoColumna::Real: return QMetaType::Double;
        case TipoColumna::Fecha: return QMetaType::QDate;
        case TipoColumna::FechaHora: return QMetaType::QDateTime;
        case TipoColumna::Binario: return QMetaType::QByteArray;
        case TipoColumna::Numerico:
        case TipoColumna::Texto: return QMetaType::QString;
        case TipoColumna::Desconocido: break;
        }
        return ColumnaAlmacen::kNuloSinDecidir;
    }

    // An empty column in the form that leer will fill. Integers and booleans share the form
    // Enteros and differ by metatype; NUMERIC goes as text, which keeps its exact digits.
    ColumnaAlmacen columna() const
    {
        using F = ColumnaAlmacen::Forma;
        switch (tipo) {
        case TipoColumna::Entero8:
        case TipoColumna::Entero16:
        case TipoColumna::Entero32: return ColumnaAlmacen(F::Enteros, QMetaType::Int, tipoNulo(tipo));
        case TipoColumna::Entero64: return ColumnaAlmacen(F::Enteros, QMetaType::LongLong, tipoNulo(tipo));
        case TipoColumna::Booleano: return ColumnaAlmacen(F::Enteros, QMetaType::Bool, tipoNulo(tipo));
        case TipoColumna::Real: return ColumnaAlmacen(F::Reales, QMetaType::Double, tipoNulo(tipo));
        case TipoColumna::Fecha: return ColumnaAlmacen(F::Fechas, QMetaType::QDate, tipoNulo(tipo));
        case TipoColumna::FechaHora: return ColumnaAlmacen(F::FechasHoras, QMetaType::QDateTime, tipoNulo(tipo));
        case TipoColumna::Binario: return ColumnaAlmacen(F::Bytes, QMetaType::QByteArray, tipoNulo(tipo));
        case TipoColumna::Numerico:
        case TipoColumna::Texto: return ColumnaAlmacen(F::Textos, QMetaType::QString, tipoNulo(tipo));
        case TipoColumna::Desconocido: break;
        }
        return ColumnaAlmacen();
    }

    // For cells of class TEXT. The bytes belong to the engine and last until the next step or
    // reset, so a loose cell filled from them has to be used while the statement stands on the
    // row.
    template <class C>
    static void texto(C& c, sqlite3_stmt* st, int i)
    {
        c.agregarTexto(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    }

    // Two readings: partesFecha on the raw bytes first, and Qt's slower ISO parse when it declines
    // or the year is below 1. Parts that make no real date, such as 30 February, become kInvalida
    // without a second try.
    template <class C>
    void fecha(C& c, sqlite3_stmt* st, int i) const
    {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        int a, m, d;
        if (p && nativo::partesFecha(p, n, a, m, d) && a >= 1) {
            const QDate f(a, m, d);
            return c.agregarFecha(f.isValid() ? f.toJulianDay() : ColumnaAlmacen::kInvalida);
        }
        // Ten characters are the date of an ISO text: "2024-03-15 10:20:30" is cut to
        // "2024-03-15".
        const QDate f = QDate::fromString(QString::fromUtf8(p ? p : "", n).left(10), Qt::ISODate);
        c.agregarFecha(f.isValid() ? f.toJulianDay() : ColumnaAlmacen::kInvalida);
    }

    template <class C>
    void fechaHora(C& c, sqlite3_stmt* st, int i) const
    {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        int a, m, d, h, mi, s;
        if (p && nativo::partesFechaHora(p, n, a, m, d, h, mi, s) && a >= 1) {
            const QDate f(a, m, d);
            // The time is kept as milliseconds of the day: 10:20:30 is 36000 + 1200 + 30 = 37230
            // seconds, so 37230000. The largest, 86399000, fits an int. Parts that are no valid
            // date or time go on to the Qt parse below.
            if (f.isValid() && QTime::isValid(h, mi, s))
                return c.agregarFechaHora(f.toJulianDay(), (h * 3600 + mi * 60 + s) * 1000);
        }
        QString t = QString::fromUtf8(p ? p : "", n);
        // The ISO form wants a T between date and time. Cutting at 19 characters then drops
        // fractions and zone: "2024-03-15 10:20:30.25" is read as "2024-03-15T10:20:30".
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        QDateTime v = QDateTime::fromString(t.left(19), Qt::ISODate);
        // When the time cannot be read the date is kept at midnight; if the date fails as well, an
        // invalid QDateTime is handed over.
        if (!v.isValid())
            v = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
        c.agregarVariant(QVariant(v));
    }

    template <class C>
    void numerico(C& c, sqlite3_stmt* st, int i, int clase) const
    {
        // Stays empty when no decimal text could be made; the end of the method then falls back to
        // the raw value.
        std::optional<QByteArray> t;
        if (clase == SQLITE_TEXT) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const int n = sqlite3_column_bytes(st, i);
            // The shortcut for text already in final form: no conversion and no temporary. It
            // needs a declared scale, for without one there is no number of decimals to compare
            // with.
            if (p && escala >= 0 && esCanonico(p, n, escala))
                return c.agregarTexto(p, n);
            t = textoDecimalExacto(std::string_view(p ? p : "", size_t(n)), escala);
            if (!t)
                return c.agregarTexto(p, n); // not a number: the text as stored
        } else if (clase == SQLITE_INTEGER) {
            // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars
            // cannot run out of room.
            char b[24];
            const auto r = std::to_chars(b, b + sizeof b, sqlite3_column_int64(st, i));
            t = textoDecimalExacto(std::string_view(b, size_t(r.ptr - b)), escala);
        } else if (clase == SQLITE_FLOAT) {
            // A database made before NUMERIC columns were kept as text.
            t = textoDecimalDeReal(sqlite3_column_double(st, i), escala);
        }
        if (t)
            textoTemporal(c, t->constData(), t->size());
        else
            c.agregarVariant(crudo(st, i));
    }

    // Into a column of a Recordset, or one cell on its own (CeldaSuelta).
    template <class C>
    void leer(C& c, sqlite3_stmt* st, int i) const
    {
        // Asked before any cell is read, since the engine leaves the type undefined once a value
        // has been converted. The cases below test it because a column's declared type does not
        // bind its values.
        const int clase = sqlite3_column_type(st, i);
        if (clase == SQLITE_NULL)
            return c.agregarNulo();
        switch (tipo) {
        case TipoColumna::Entero8:
        case TipoColumna::Entero16:
        case TipoColumna::Entero32:
            if (clase == SQLITE_INTEGER) {
                // A value beyond 32 bits is handed over whole, never cut.
                const qint64 v = sqlite3_column_int64(st, i);
                // The round trip through int tells whether it fits: 2147483647 comes back equal
                // and stays Int, while 3000000000 comes back as -1294967296 and goes out as
                // LongLong.
                return c.agregarEntero(v, v == qint64(int(v)) ? QMetaType::Int : QMetaType::LongLong);
            }
            // A value of another class goes through QVariant's conversion: the text "12" gives 12,
            // a text that is no number gives 0.
            return c.agregarEntero(crudo(st, i).toInt(), QMetaType::Int);
        case TipoColumna::Entero64:
            if (clase == SQLITE_INTEGER)
                return c.agregarEntero(sqlite3_column_int64(st, i), QMetaType::LongLong);
            return c.agregarEntero(crudo(st, i).toLongLong(), QMetaType::LongLong);
        case TipoColumna::Booleano:
            // Any integer but 0 is true, so a stored 2 reads as true and not as 2.
            if (clase == SQLITE_INTEGER)
                return c.agregarEntero(sqlite3_column_int64(st, i) != 0, QMetaType::Bool);
            return c.agregarEntero(crudo(st, i).toBool(), QMetaType::Bool);
        case TipoColumna::Real:
            // From here on, a class that does not suit the column breaks out to the last line,
            // which hands over the value as stored instead of forcing it.
            if (clase == SQLITE_FLOAT)
                return c.agregarReal(sqlite3_column_double(st, i));
            break;
        case TipoColumna::Fecha:
            if (clase == SQLITE_TEXT)
                return fecha(c, st, i);
            break;
        case TipoColumna::FechaHora:
            if (clase == SQLITE_TEXT)
                return fechaHora(c, st, i);
            break;
        case TipoColumna::Numerico:
            return numerico(c, st, i, clase);
        case TipoColumna::Texto:
            if (clase == SQLITE_TEXT)
                return texto(c, st, i);
            break;
        case TipoColumna::Binario:
            if (clase == SQLITE_BLOB)
                return c.agregarBytes(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            break;
        // Expression columns stay in this case for every row: recorrer writes the decided type
        // into cols, not into the reader. A later row of another class is thus still read by its
        // own class.
        case TipoColumna::Desconocido:
            // An expression: each value as the engine holds it; integers
            // (sums of BIGINT columns among them) whole, in 64 bits.
            switch (clase) {
            case SQLITE_INTEGER: return c.agregarEntero(sqlite3_column_int64(st, i), QMetaType::LongLong);
            case SQLITE_FLOAT: return c.agregarReal(sqlite3_column_double(st, i));
            case SQLITE_TEXT: return texto(c, st, i);
            default: break;
            }
            break;
        }
        c.agregarVariant(crudo(st, i));
    }
};

// The type class of an expression column, from its first value.
TipoColumna tipoDeValor(int clase)
{
    // One value cannot show the width of those that follow, so an integer makes the column 64 bits
    // wide. A null tells nothing and leaves it Desconocido.
    switch (clase) {
    case SQLITE_INTEGER: return TipoColumna::Entero64;
    case SQLITE_FLOAT: return TipoColumna::Real;
    case SQLITE_TEXT: return TipoColumna::Texto;
    case SQLITE_BLOB: return TipoColumna::Binario;
    default: return TipoColumna::Desconocido;
    }
}

// Is the rest of a statement text only blanks, ";" and comments?
bool soloComentarios(sqlite3* db, const char* resto)
{
    // Prepares what is left, piece by piece: the engine answers OK with a null statement for
    // blanks and comments. After "SELECT 1;" the rest " -- fin" gives null and passes, while "
    // DELETE FROM T" gives a statement and is refused. A rest that does not compile is refused
    // too.
    while (resto && *resto) {
        sqlite3_stmt* otra = nullptr;
        const char* siguiente = nullptr;
        if (sqlite3_prepare_v2(db, resto, -1, &otra, &siguiente) != SQLITE_OK)
            return false;
        const bool vacia = otra == nullptr;
        sqlite3_finalize(otra);
        if (!vacia)
            return false;
        // No progress means nothing more to read; without this the loop would never end.
        if (siguiente == resto)
            break;
        resto = siguiente;
    }
    return true;
}

} // namespace

// Expects the extended code where there is one: the finer constraint codes are tested whole,
// before the mask below folds them all into SQLITE_CONSTRAINT.
TipoErrorBD nativo::tipoErrorSqlite(int codigo, const QString& texto)
{
    if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY)
        return TipoErrorBD::Duplicado;
    // A trigger's RAISE refuses in its own words, as PostgreSQL's RAISE
    // EXCEPTION does.
    if (codigo == SQLITE_CONSTRAINT_TRIGGER)
        return TipoErrorBD::Otro;
    // The low byte is the primary code, so one case covers a whole family:
    // SQLITE_CONSTRAINT_NOTNULL, 1299, gives 19 and is Integridad.
    switch (codigo & 0xff) {
    case SQLITE_CONSTRAINT: return TipoErrorBD::Integridad;
    case SQLITE_FULL: return TipoErrorBD::DiscoLleno;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY: return TipoErrorBD::ErrorES;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return TipoErrorBD::Bloqueo;
    default: break;
    }
    // A missing table comes as the general SQLITE_ERROR, with no code of its own; the engine's
    // message alone tells it apart.
    if (texto.contains(QLatin1String("no such table")))
        return TipoErrorBD::TablaInexistente;
    return TipoErrorBD::Otro;
}

// The way in for the methods that run statements. The mark is set here and not in prepararSqlite
// so that a statement found in the cache counts as a write too. Null means the text held nothing
// to run.
sqlite3_stmt* Conexion::sentenciaSqlite(const QString& sql, bool guardar)
{
    sqlite3_stmt* st = prepararSqlite(sql, guardar);
    if (st && !sqlite3_stmt_readonly(st))
        sentenciaEscritora_ = true;
    return st;
}

// Looks in three places, cheapest first: the last statement used, the table by text, and then the
// engine's compiler. Throws on text that does not compile or that holds more than one statement.
sqlite3_stmt* Conexion::prepararSqlite(const QString& sql, bool guardar)
{
    Cache& k = *cache_;
    // Equal pointers spare the comparison of the text: ultimaSql shares the caller's buffer and so
    // keeps it alive and unchanged, which means the same address holds the same text.
    if (k.ultima && sql.size() == k.ultimaSql.size() && (sql.constData() == k.ultimaSql.constData() || sql == k.ultimaSql))
        return k.ultima;
    if (sqlite3_stmt* st = k.nativas.value(sql, nullptr)) {
        k.ultima = st;
        k.ultimaSql = sql;
        return st;
    }
    // Has to live until soloComentarios is done, as resto points into these bytes.
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    // The persistent flag tells the engine that the statement will be held for long, so that it
    // does not take its scarce fast memory for it.
    const int rc = sqlite3_prepare_v3(nativo_, texto.constData(), int(texto.size()), guardar ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &st, &resto);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw errorSqlite(nativo_, rc, sql);
    }
    // The engine compiles just the first statement and would leave the rest unrun without a word;
    // refusing makes that visible.
    if (!soloComentarios(nativo_, resto)) {
        sqlite3_finalize(st);
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("No se ejecutan varias sentencias a la vez"), sql);
    }
    if (!st || !guardar)
        return st; // nothing to run, or run once
    // The one prepared earliest goes out, however often it is used, since a hit does not move it
    // in ordenNativas. ultima is cleared when it is that one, or the shortcut above would return a
    // finalized statement.
    if (k.ordenNativas.size() >= Cache::Maximo) {
        sqlite3_stmt* vieja = k.nativas.take(k.ordenNativas.takeFirst());
        if (vieja == k.ultima)
            k.ultima = nullptr;
        sqlite3_finalize(vieja);
    }
    k.ordenNativas.push_back(sql);
    k.nativas.insert(sql, st);
    k.ultima = st;
    k.ultimaSql = sql;
    return st;
}

void Conexion::liberarSqlite(sqlite3_stmt* st, bool guardada)
{
    if (!st)
        return;
    if (guardada) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    } else {
        sqlite3_finalize(st);
    }
}

// Binds every parameter by position, for one step. The statement has to be new or reset, as the
// engine refuses to bind on one that is under way.
void Conexion::enlazarSqlite(sqlite3_stmt* st, const QVariantList& params, const QString& sql)
{
    // Checked first because the engine would take a parameter left unbound as NULL and run anyway.
    if (sqlite3_bind_parameter_count(st) != params.size())
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
    // The values stay here until the next binding on this thread, which
    // comes after this statement's step: the engine binds them without a
    // copy.
    static thread_local std::vector<nativo::Valor> valores;
    // Grown before the first bind: growing it midway would move values the statement already
    // points at. It never shrinks, so later calls reuse the entries.
    if (valores.size() < size_t(params.size()))
        valores.resize(size_t(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        nativo::Valor& v = valores[size_t(i)];
        v.fijar(params[i], false);
        // The engine numbers parameters from 1.
        const int k = i + 1;
        int rc = SQLITE_OK;
        switch (v.tipo()) {
        case nativo::Valor::Nulo: rc = sqlite3_bind_null(st, k); break;
        case nativo::Valor::Entero: rc = sqlite3_bind_int64(st, k, v.entero()); break;
        case nativo::Valor::Real: rc = sqlite3_bind_double(st, k, v.real()); break;
        // SQLITE_STATIC promises that the bytes will stay put, which holds because v is an entry
        // of valores and not a local copy.
        case nativo::Valor::Texto: rc = sqlite3_bind_text(st, k, v.datos(), v.largo(), SQLITE_STATIC); break;
        case nativo::Valor::Bytes: rc = sqlite3_bind_blob(st, k, v.datos(), v.largo(), SQLITE_STATIC); break;
        }
        if (rc != SQLITE_OK)
            throw errorSqlite(nativo_, rc, sql);
    }
}

// Runs one statement with a single step and returns the rows it changed, 0 for a text with nothing
// to run. Rows it might return are ignored.
int Conexion::ejecutarSqlite(const QString& sql, const QVariantList& params)
{
    // Statements with values are kept prepared; schema text is run once.
    const bool guardar = !params.isEmpty();
    sqlite3_stmt* st = sentenciaSqlite(sql, guardar);
    if (!st)
        return 0;
    try {
        enlazarSqlite(st, params, sql);
    } catch (...) {
        // Done by hand, as DevolverSentencia resets but never finalizes, and a statement without
        // values is to be finalized.
        liberarSqlite(st, guardar);
        throw;
    }
    // Taken before the step to tell a stale count: after an UPDATE of 3 rows, a CREATE TABLE
    // leaves sqlite3_changes at 3 but the total unmoved, and so yields 0.
    const qint64 antes = sqlite3_total_changes64(nativo_);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // Built before the release, which works on the same handle the message is read from.
        const ErrorBD e = errorSqlite(nativo_, rc, sql);
        liberarSqlite(st, guardar);
        throw e;
    }
    // The engine keeps the count of the last statement that changed rows:
    // one that changed none (a table created) affected none.
    const int n = sqlite3_total_changes64(nativo_) == antes ? 0 : sqlite3_changes(nativo_);
    liberarSqlite(st, guardar);
    return n;
}

namespace {

// A result's columns as a bound statement declares them, how each is read,
// and what its nulls read as.
struct ColumnasSqlite {
    // The three lists run in parallel, one entry per column. recorrer changes cols and nulos at
    // the first row, so whoever refers to them sees the decided types from that row on.
    QVector<Columna> cols;
    std::vector<LectorColumna> lectores;
    std::vector<int> nulos;

    explicit ColumnasSqlite(sqlite3_stmt* st)
    {
        const int n = sqlite3_column_count(st);
        cols = QVector<Columna>(n);
        lectores.resize(size_t(n));
        nulos.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            cols[i].nombre = QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
            // Null for an expression such as SUM(x) or a literal, which tipoSqlite turns into
            // Desconocido.
            const char* decl = sqlite3_column_decltype(st, i);
            LectorColumna& l = lectores[size_t(i)];
            l.tipo = tipoSqlite(decl);
            l.escala = l.tipo == TipoColumna::Numerico ? escalaDeclarada(decl) : -1;
            cols[i].tipo = l.tipo;
            // The published scale has no "not declared": -1 shows as 0 here, while the reader
            // keeps the -1 and so applies no scale.
            cols[i].escala = std::max(l.escala, 0);
            nulos[size_t(i)] = l.columna().tipoNulo();
        }
    }

    // Steps through the rows, `porFila` on each; before the first row's
    // cells are read, an expression column takes its type from its first
    // value (`tipoDecidido(i)` tells of it).
    qint64 recorrer(sqlite3* db, sqlite3_stmt* st, const QString& sql, const std::function<void(int)>& tipoDecidido,
                    const std::function<void(qint64)>& porFila)
    {
        qint64 filas = 0;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw errorSqlite(db, rc, sql);
            // Just the first row decides. If its value is null the column stays Desconocido for
            // the whole result, and its nulls take type 0 in place of the undecided marker.
            if (filas == 0) {
                for (int i = 0; i < cols.size(); ++i) {
                    if (cols[i].tipo != TipoColumna::Desconocido)
                        continue;
                    const int clase = sqlite3_column_type(st, i);
                    cols[i].tipo = tipoDeValor(clase);
                    nulos[size_t(i)] = clase == SQLITE_NULL ? 0 : LectorColumna::tipoNulo(cols[i].tipo);
                    // Told before porFila sees the row, so that the receiver can still change its
                    // column while it is empty.
                    tipoDecidido(i);
                }
            }
            porFila(filas);
            ++filas;
        }
        return filas;
    }
};

} // namespace

// Reads the whole result into memory, column by column, so the Recordset no longer needs the
// statement when it is returned. recorrerSqlite is the way that stores nothing.
Recordset Conexion::consultarSqlite(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = sentenciaSqlite(sql, true);
    Recordset r;
    if (!st) {
        r.cargar({}, std::make_shared<Almacen>());
        return r;
    }
    // Set up before binding, so that a failure there also leaves the kept statement reset for its
    // next use.
    const DevolverSentencia devolver{st};
    enlazarSqlite(st, params, sql);

    ColumnasSqlite k(st);
    const int n = int(k.cols.size());
    auto datos = std::make_shared<Almacen>();
    datos->columnas.reserve(size_t(n));
    for (const LectorColumna& l : k.lectores)
        datos->columnas.push_back(l.columna());
    // An expression column swaps its empty store for a Pendiente one with the null type just
    // decided; declared columns keep the form given above.
    datos->filas = k.recorrer(
        nativo_, st, sql,
        [&](int i) { datos->columnas[size_t(i)] = ColumnaAlmacen(ColumnaAlmacen::Forma::Pendiente, 0, k.nulos[size_t(i)]); },
        [&](qint64) {
            // Every column gets one cell per row, nulls included, which keeps them all as long as
            // datos->filas.
            for (int i = 0; i < n; ++i)
                k.lectores[size_t(i)].leer(datos->columnas[size_t(i)], st, i);
        });
    for (ColumnaAlmacen& c : datos->columnas)
        c.ajustar();
    r.cargar(std::move(k.cols), std::move(datos));
    return r;
}

// Runs one statement once per row, with the values valoresDe writes for row i, and returns the
// rows changed in all. No transaction is opened here: when row 5 fails, rows 0 to 4 are not undone
// by this method.
qint64 Conexion::loteSqlite(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe)
{
    sqlite3_stmt* st = sentenciaSqlite(sql, true);
    if (!st)
        return 0;
    const DevolverSentencia devolver{st};
    QVariantList valores;
    qint64 total = 0;
    for (qint64 i = 0; i < filas; ++i) {
        // Emptied on each turn, so the callback can append its values and the count still matches
        // the parameters.
        valores.clear();
        valoresDe(i, valores);
        enlazarSqlite(st, valores, sql);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw errorSqlite(nativo_, rc, sql);
        // No comparison with the total as in ejecutarSqlite: an INSERT, UPDATE or DELETE that
        // touches no row sets this count to 0 itself.
        total += sqlite3_changes(nativo_);
        // The next turn binds again, and the engine rejects a bind on a statement that was stepped
        // and not reset.
        sqlite3_reset(st);
    }
    return total;
}

namespace {

// The row the statement stands on, its cells read where the engine keeps them.
class FilaSqlite final : public FilaLeida {
public:
    // Holds references into the ColumnasSqlite of recorrerSqlite and copies none of it, so it must
    // not outlive that call.
    FilaSqlite(sqlite3_stmt* st, const QVector<Columna>& cols, const std::vector<LectorColumna>& lectores,
               const std::vector<int>& nulos)
        : st_(st), lectores_(lectores), nulos_(nulos), ultimos_(size_t(cols.size()))
    {
        columnas_ = &cols;
    }
    void enFila(qint64 n) { numero_ = n; }

    // Reads the cell afresh on each call, by the same leer that fills a Recordset, so both ways
    // give the same value for it.
    QVariant valor(int i) const override
    {
        detalle::CeldaSuelta c(nulos_[size_t(i)]);
        lectores_[size_t(i)].leer(c, st_, i);
        return c.valor();
    }
    // A null gives a null QString, and a cell that is not text goes through its QVariant. Text
    // takes the column's own UltimoTexto.
    QString texto(int i) const override
    {
        detalle::CeldaSuelta c(nulos_[size_t(i)]);
        lectores_[size_t(i)].leer(c, st_, i);
        if (c.esTexto())
            return ultimos_[size_t(i)].tomar(c.bytesTexto());
        return c.esNulo() ? QString() : c.valor().toString();
    }
    // Can be asked before or after the value: leer reads each cell by its stored class, so the
    // engine's type is not disturbed.
    bool esNulo(int i) const override { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
    // Gives a number just for integer or undecided columns whose cell is stored as an integer. A
    // null, the text "12" in an INTEGER column or a BOOLEAN cell give nullopt.
    std::optional<qint64> entero(int i) const override
    {
        switch (lectores_[size_t(i)].tipo) {
        case TipoColumna::Entero8:
        case TipoColumna::Entero16:
        case TipoColumna::Entero32:
        case TipoColumna::Entero64:
        case TipoColumna::Desconocido:
            if (sqlite3_column_type(st_, i) == SQLITE_INTEGER)
                return sqlite3_column_int64(st_, i);
            break;
        default: break;
        }
        return std::nullopt;
    }

private:
    sqlite3_stmt* st_;
    const std::vector<LectorColumna>& lectores_;
    const std::vector<int>& nulos_;
    // Mutable because texto is const and still updates it.
    mutable std::vector<nativo::UltimoTexto> ultimos_;
};

} // namespace

// Hands over each row while the statement stands on it and returns how many there were. The one
// FilaSqlite serves all rows, so the callback has to take what it needs before it returns.
qint64 Conexion::recorrerSqlite(const QString& sql, const QVariantList& params, const std::function<void(const FilaLeida&)>& porFila)
{
    sqlite3_stmt* st = sentenciaSqlite(sql, true);
    if (!st)
        return 0;
    const DevolverSentencia devolver{st};
    enlazarSqlite(st, params, sql);
    ColumnasSqlite k(st);
    FilaSqlite fila(st, k.cols, k.lectores, k.nulos);
    // Nothing to do when a type is decided: no column store exists, and fila reads cols and nulos
    // by reference.
    return k.recorrer(
        nativo_, st, sql, [](int) {},
        [&](qint64 n) {
            fila.enFila(n);
            porFila(fila);
        });
}

// For fixed orders without values. sqlite3_exec bypasses the cache and sentenciaEscritora_, and
// unlike prepararSqlite it runs every statement in the text.
void Conexion::ordenSqlite(const char* sql)
{
    verificarAbierta(QString::fromLatin1(sql));
    const int rc = sqlite3_exec(nativo_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw errorSqlite(nativo_, rc, QString::fromLatin1(sql));
}

} // namespace lib
