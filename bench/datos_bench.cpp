// The data layer against the engines' own C interfaces, on the same rows
// and on connections opened before any clock starts:
//
//   1. single-row inserts in one transaction: Conexion::ejecutar against a
//      prepared statement run row by row (sqlite3_step / PQexecPrepared);
//   2. a batch of every row: Conexion::escribirLote against the prepared
//      statement reused (SQLite) and prepared multi-row INSERTs of 1,000
//      rows (PostgreSQL; COPY beside it);
//   3. reading every row (7 columns) into a Recordset against the C API
//      (SQLite: stepping through the rows reading each value; PostgreSQL:
//      the faster of the whole libpq result and a cursor fetched 10,000
//      rows at a time, each value looked at, and beside it libpq's
//      single-row mode), time and memory;
//   4. a grouped sum by account (500 accounts);
//   5. step 3 over rows whose descriptions all differ.
//
// Each step runs LIBRANTA_BENCH_VECES times (3) on each side, alternating,
// and the best time counts.
//
//   LIBRANTA_BENCH_ENGINE=SQLITE|POSTGRESQL   (PostgreSQL reads LIBRANTA_TEST_PG*)
//   LIBRANTA_BENCH_ROWS=1000000
//   LIBRANTA_BENCH_ROWS_SINGLE=<rows of step 1> (all on SQLite, 100000 on PostgreSQL)

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "database/conexion.h"

using namespace lib;

namespace {

// A variable that is unset and one set to an empty text both give the default, because only the
// emptiness of the bytes is tested.
QString env(const char* n, const QString& d = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? d : QString::fromLocal8Bit(v);
}

// The comparison ignores case, and every text other than POSTGRESQL selects SQLite.
Motor motor()
{
    return env("LIBRANTA_BENCH_ENGINE", QStringLiteral("SQLITE")).toUpper() == QLatin1String("POSTGRESQL") ? Motor::PostgreSQL
                                                                                                           : Motor::SQLite;
}
int filas() { return env("LIBRANTA_BENCH_ROWS", QStringLiteral("1000000")).toInt(); }
// The default depends on the engine and on the total. With 1,000,000 rows SQLite inserts them all
// one by one and PostgreSQL 100,000, since each row there costs a round trip to the server. With
// 50,000 rows both insert 50,000.
int filasUnaAUna()
{
    return env("LIBRANTA_BENCH_ROWS_SINGLE", QString::number(motor() == Motor::SQLite ? filas() : std::min(filas(), 100000))).toInt();
}
int veces() { return env("LIBRANTA_BENCH_VECES", QStringLiteral("3")).toInt(); }

// Borrowed from main, which owns the directory as a local. It has to be set before parametros is
// called for SQLite, because the path is built from it.
QTemporaryDir* g_dir = nullptr;
const QString kBase = QStringLiteral("bench_datos");

// Both sides take their connection data from here, so they work on the same database. On SQLite
// the base is a file inside the temporary directory, bench_datos giving bench_datos.db; on
// PostgreSQL it is the database name as it stands.
ParametrosConexion parametros(const QString& base)
{
    ParametrosConexion p;
    p.motor = motor();
    if (p.motor == Motor::SQLite) {
        p.baseDatos = g_dir->path() + QLatin1Char('/') + base + QStringLiteral(".db");
        p.crearSiFalta = true;
    } else {
        p.servidor = env("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
        p.puerto = env("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
        p.usuario = env("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
        p.clave = env("LIBRANTA_TEST_PGPASSWORD");
        p.baseDatos = base;
    }
    return p;
}

// Every table of the benchmark is created from this one text, so the two sides write and read
// identical columns. It declares no key and no index, so an insert has no index to maintain.
const char* kColumnas = "(Empresa VARCHAR(15), Matriz VARCHAR(15), Cuenta VARCHAR(12), Fecha DATE, "
                        "ValorDebito BIGINT, ValorCredito BIGINT, Descripcion VARCHAR(60))";
const char* kEmpresa = "J-12345678-9";
const char* kDescripcion = "Movimiento de prueba";

// The table goes into the text because a name cannot be a bound parameter. The raw SQLite side
// uses this same statement; PostgreSQL's raw side needs numbered markers and builds its own in
// sentencia.
QString insertarEn(const QString& tabla)
{
    return QStringLiteral("INSERT INTO %1 (Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)").arg(tabla);
}

// Accounts repeat every 500 rows: row 7 and row 507 both give 11010007. That fixes the number of
// groups in the grouped sum at 500 once there are at least 500 rows.
QString cuenta(int i) { return QStringLiteral("1101%1").arg(i % 500, 4, 10, QLatin1Char('0')); }
const QDate kDia0(2026, 1, 1);
// Odd rows carry a debit and even rows a credit, so each row has exactly one amount that is not
// zero. As 500 is even, an account's rows all fall on the same side: with 1,000,000 rows account
// 11010007 gets 2,000 debits of 12345, a balance of 24,690,000.
qint64 debito(int i) { return i % 2 ? 12345 : 0; }
qint64 credito(int i) { return i % 2 ? 0 : 12345; }

// "yyyy-MM-dd" of row i, as a C program would write it.
void fechaCruda(int i, char* b)
{
    int a, m, d;
    // Row 365 is January 1 again, and 2026 has 365 days, so the dates never leave that year.
    kDia0.addDays(i % 365).getDate(&a, &m, &d);
    // The buffer must hold 11 bytes: ten characters and the closing zero. Callers that pass a
    // length pass 10, leaving the zero out.
    std::snprintf(b, 11, "%04d-%02d-%02d", a, m, d);
}

// The row's values as the data layer takes them.
void valoresCapa(qint64 i, QVariantList& v)
{
    // Built once and then shared by every row, since copying a QString only adds a reference. The
    // rows therefore repeat the same text data instead of allocating it anew, which is what the
    // table with differing descriptions changes.
    static const QString emp = QString::fromLatin1(kEmpresa), desc = QString::fromLatin1(kDescripcion);
    const int k = int(i);
    // The values are appended in the order of the statement's seven markers, so the list has to
    // arrive empty; the row-by-row loop clears it before each call.
    v << emp << emp << cuenta(k) << kDia0.addDays(k % 365) << QVariant::fromValue(Monto::centimos(debito(k)))
      << QVariant::fromValue(Monto::centimos(credito(k))) << desc;
}

// The same with a different description on every row.
void valoresDistintos(qint64 i, QVariantList& v)
{
    valoresCapa(i, v);
    // Only the description, the last value, is replaced: row 42 gives "Movimiento de prueba 42".
    // Even with a seven-digit row number it takes 28 characters, within the column's 60.
    v.last() = QString::fromLatin1(kDescripcion) + QLatin1Char(' ') + QString::number(i);
}

// Wall and CPU time of the calling thread (on a loaded machine the second
// shows the work itself; both include the kernel's page faults).
struct Tiempo {
    // The starting value is larger than any real time, so the first measurement always replaces
    // it.
    double pared = 1e30, cpu = 1e30;
    // Each figure keeps its own minimum, so the two may come from different rounds: 1.0 s wall
    // with 0.9 s CPU, then 1.1 with 0.8, leaves 1.0 and 0.8.
    void mejor(const Tiempo& o)
    {
        pared = std::min(pared, o.pared);
        cpu = std::min(cpu, o.cpu);
    }
};

double cpuHilo()
{
    timespec t;
    // Only this thread's work is counted. SQLite runs inside it, so its work shows here, while
    // PostgreSQL's work is done in the server's processes and shows only in the wall time.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Tiempo medir(const std::function<void()>& f)
{
    const double c0 = cpuHilo();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    // The values in the braces are evaluated from left to right, so the wall clock stops before
    // the CPU clock is read, just as it started after it. The cost of reading the CPU clock stays
    // out of the wall time.
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpuHilo() - c0};
}

// Bytes the program holds on its heap now.
qint64 memoria()
{
    const struct mallinfo2 m = mallinfo2();
    // The allocator takes large blocks straight from the system and counts them apart, in hblkhd.
    // Without that term a big result could be missing from the figure.
    return qint64(m.uordblks + m.hblkhd);
}

// Ends the process, so callers need no path for going on after a failure.
void fallar(const char* que)
{
    std::fprintf(stderr, "bench_datos: %s\n", que);
    std::exit(1);
}

// ---- the raw engines -------------------------------------------------------

struct CrudoSqlite {
    // The connection belongs to this object, which closes it in its destructor. Every statement is
    // finalized within the method that prepared it, so none is open by then.
    sqlite3* db = nullptr;
    explicit CrudoSqlite(const QString& archivo)
    {
        if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK)
            fallar("sqlite3_open");
        // The data layer has its own connection to the same file, so a lock may be held for a
        // moment; the engine retries for up to 30 seconds before it reports the database as busy.
        sqlite3_busy_timeout(db, 30000);
        // The journal mode is kept in the file, but the other two settings belong to the
        // connection and have to be given on each open. With FULL, the commit waits for the log to
        // reach the disk.
        exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
    }
    ~CrudoSqlite() { sqlite3_close(db); }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fallar(sqlite3_errmsg(db));
    }
    void insertar(const QString& tabla, int n)
    {
        // Takes the write lock at once, so any wait for the other connection happens here and not
        // at the first insert.
        exec("BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = insertarEn(tabla).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        char fecha[11];
        for (int i = 0; i < n; ++i) {
            const QByteArray cta = cuenta(i).toUtf8();
            fechaCruda(i, fecha);
            // The constants live as long as the program, so SQLite may keep the pointer and skip
            // the copy.
            sqlite3_bind_text(st, 1, kEmpresa, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, kEmpresa, -1, SQLITE_STATIC);
            // This text dies at the end of the turn and the date buffer is overwritten in the
            // next, so both are bound as copies.
            sqlite3_bind_text(st, 3, cta.constData(), int(cta.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, fecha, 10, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 5, debito(i));
            sqlite3_bind_int64(st, 6, credito(i));
            sqlite3_bind_text(st, 7, kDescripcion, -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                fallar(sqlite3_errmsg(db));
            // A statement that has finished must be reset before it can take new values and run
            // again. This is what lets one prepared statement serve all the rows.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec("COMMIT");
    }
    // Steps through every row reading each value; returns the bytes the
    // engine handed over (texts' bytes, 8 per number).
    qint64 leer(const QString& tabla)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = ("SELECT Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion FROM " + tabla).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        qint64 bytes = 0, suma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 7; ++i) {
                // SQLite gives the type of the stored value, not of the declared column. The dates
                // were bound as text and come back as text, so only the two amounts take this
                // branch. A row of the plain tables counts 78 bytes: 12 + 12 + 8 + 10 + 20 of text
                // and 16 for the amounts.
                if (sqlite3_column_type(st, i) == SQLITE_INTEGER) {
                    suma += sqlite3_column_int64(st, i);
                    bytes += 8;
                } else {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    suma += t ? t[0] : 0;
                    // The length is asked for after the text, because reading the text may convert
                    // the value and change its size.
                    bytes += sqlite3_column_bytes(st, i);
                }
            }
        }
        sqlite3_finalize(st);
        // Gives the sum a visible use, so the values read count as needed work.
        if (suma == 42)
            std::puts("");
        return bytes;
    }
    qint64 sumar(const QString& tabla)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = ("SELECT Cuenta, SUM(ValorDebito) - SUM(ValorCredito) AS Saldo FROM " + tabla + " GROUP BY Cuenta").toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        qint64 total = 0;
        // Both columns are read, the account adding 1 when it is not null. With 1,000,000 rows the
        // balances of the 500 accounts cancel out and the total is 500.
        while (sqlite3_step(st) == SQLITE_ROW)
            total += sqlite3_column_int64(st, 1) + (sqlite3_column_text(st, 0) ? 1 : 0);
        sqlite3_finalize(st);
        return total;
    }
};

struct CrudoPg {
    PGconn* c = nullptr;
    explicit CrudoPg(const QString& base)
    {
        const ParametrosConexion p = parametros(base);
        const char* claves[] = {"host", "port", "user", "password", "dbname", nullptr};
        // These arrays need names of their own: the pointers in valores refer to their bytes,
        // which must last until the connection call returns.
        const QByteArray h = p.servidor.toUtf8(), po = QByteArray::number(p.puerto), u = p.usuario.toUtf8(), pw = p.clave.toUtf8(),
                         d = base.toUtf8();
        const char* valores[] = {h.constData(), po.constData(), u.constData(), pw.constData(), d.constData(), nullptr};
        // The zero makes libpq take dbname as a plain name and not expand it as a connection
        // string.
        c = PQconnectdbParams(claves, valores, 0);
        if (PQstatus(c) != CONNECTION_OK)
            fallar(PQerrorMessage(c));
    }
    ~CrudoPg() { PQfinish(c); }
    void exec(const char* sql)
    {
        PGresult* r = PQexec(c, sql);
        // The status is read before the result is freed. The error text belongs to the connection,
        // so it is still there afterwards.
        const ExecStatusType e = PQresultStatus(r);
        PQclear(r);
        if (e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK)
            fallar(PQerrorMessage(c));
    }
    // Numbers the markers through all the rows: two rows give ($1,...,$7),($8,...,$14). The
    // protocol allows 65,535 parameters in a statement, so the limit is 9,362 rows of seven; the
    // 1,000 used here take 7,000.
    static QByteArray sentencia(const QString& tabla, int tuplas)
    {
        QByteArray s = "INSERT INTO " + tabla.toUtf8() + " (Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) VALUES ";
        for (int t = 0; t < tuplas; ++t) {
            s += t ? ",(" : "(";
            for (int k = 1; k <= 7; ++k)
                s += (k > 1 ? ",$" : "$") + QByteArray::number(t * 7 + k);
            s += ')';
        }
        return s;
    }
    // `tuplas` rows per prepared statement.
    void insertar(const QString& tabla, int n, int tuplas)
    {
        // Prepared statements last as long as the connection and a name cannot be prepared twice,
        // so the counter gives each call a new pair: c1 and r1, then c2 and r2.
        static int nombres = 0;
        const QByteArray completa = "c" + QByteArray::number(++nombres), resto = "r" + QByteArray::number(nombres);
        PQclear(PQprepare(c, completa.constData(), sentencia(tabla, tuplas).constData(), 0, nullptr));
        // A statement has a fixed number of rows, so a last group that falls short needs one of
        // its own. 2,500 rows in thousands run the full one twice and a 500-row one once; with
        // 2,000 rows nothing is left over.
        if (n % tuplas)
            PQclear(PQprepare(c, resto.constData(), sentencia(tabla, n % tuplas).constData(), 0, nullptr));
        exec("BEGIN");
        // These texts own the bytes that the pointers in v refer to, so they must stay unchanged
        // until the statement has run. Each pointer is taken again after its text is replaced.
        std::vector<QByteArray> textos(size_t(tuplas) * 5);
        std::vector<const char*> v(size_t(tuplas) * 7);
        char fecha[11];
        // The loop has no increment of its own, because the inner loop moves i forward as it fills
        // each row.
        for (int i = 0; i < n;) {
            const int enEsta = std::min(tuplas, n - i);
            for (int t = 0; t < enEsta; ++t, ++i) {
                QByteArray* x = &textos[size_t(t) * 5];
                x[0] = cuenta(i).toUtf8();
                fechaCruda(i, fecha);
                x[1] = QByteArray(fecha, 10);
                x[2] = QByteArray::number(debito(i));
                x[3] = QByteArray::number(credito(i));
                const char** f = &v[size_t(t) * 7];
                f[0] = kEmpresa;
                f[1] = kEmpresa;
                f[2] = x[0].constData();
                f[3] = x[1].constData();
                f[4] = x[2].constData();
                f[5] = x[3].constData();
                f[6] = kDescripcion;
            }
            // With no lengths or formats given, every parameter is sent as text ending in a zero
            // byte. The count follows the rows really filled, so a last group of 500 passes 3,500.
            PGresult* r = PQexecPrepared(c, (enEsta == tuplas ? completa : resto).constData(), enEsta * 7, v.data(), nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                fallar(PQerrorMessage(c));
            PQclear(r);
        }
        exec("COMMIT");
    }
    void copiar(const QString& tabla, int n)
    {
        exec("BEGIN");
        PQclear(PQexec(c, ("COPY " + tabla.toUtf8() + " (Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) FROM STDIN")
                              .constData()));
        // The rows go in COPY's text format, tabs between values and a line end after each row.
        // None of these values contains a tab, a line end or a backslash, so nothing needs
        // escaping.
        QByteArray datos;
        char fecha[11];
        for (int i = 0; i < n; ++i) {
            fechaCruda(i, fecha);
            datos += kEmpresa;
            datos += '\t';
            datos += kEmpresa;
            datos += '\t';
            datos += cuenta(i).toUtf8();
            datos += '\t';
            datos.append(fecha, 10);
            datos += '\t';
            datos += QByteArray::number(debito(i));
            datos += '\t';
            datos += QByteArray::number(credito(i));
            datos += '\t';
            datos += kDescripcion;
            datos += '\n';
            // Sends in pieces of a little over 262,144 bytes. A row takes 75 bytes here, so about
            // 3,500 rows go at a time and the buffer never grows to the size of the table.
            if (datos.size() > (1 << 18)) {
                PQputCopyData(c, datos.constData(), int(datos.size()));
                datos.resize(0);
            }
        }
        PQputCopyData(c, datos.constData(), int(datos.size()));
        PQputCopyEnd(c, nullptr);
        // The connection stays busy with the COPY until PQgetResult returns null, so the results
        // are drained before the COMMIT.
        while (PGresult* r = PQgetResult(c))
            PQclear(r);
        exec("COMMIT");
    }
    // The rows one at a time as they arrive (libpq's single-row mode),
    // each value looked at.
    qint64 leerFilaAFila(const QString& tabla)
    {
        PQsendQuery(c, ("SELECT Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion FROM " + tabla.toUtf8()).constData());
        // This mode has to be chosen right after sending the query and before the first result is
        // taken.
        PQsetSingleRowMode(c);
        qint64 bytes = 0;
        while (PGresult* r = PQgetResult(c)) {
            // After the last row libpq delivers one more result with no rows and another status,
            // which this test passes over.
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE)
                for (int i = 0; i < 7; ++i)
                    bytes += PQgetlength(r, 0, i) + (PQgetvalue(r, 0, i)[0] ? 1 : 0);
            PQclear(r);
        }
        return bytes;
    }
    // The whole result at once, each value looked at (as the Recordset
    // reads each one).
    PGresult* leer(const QString& tabla)
    {
        // The result passes to the caller, who must free it with PQclear. main measures the heap
        // while it is still held.
        PGresult* r = PQexec(c, ("SELECT Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion FROM " + tabla.toUtf8()).constData());
        mirar(r);
        return r;
    }
    // Through a cursor, 10,000 rows a fetch, each value looked at: the
    // whole result without one allocation the size of it.
    qint64 leerPorCursor(const QString& tabla)
    {
        // A cursor declared without HOLD exists only inside a transaction.
        exec("BEGIN");
        exec(("DECLARE libranta_crudo NO SCROLL CURSOR FOR SELECT Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, "
              "Descripcion FROM " + tabla.toUtf8()).constData());
        qint64 bytes = 0;
        for (;;) {
            PGresult* r = PQexec(c, "FETCH FORWARD 10000 FROM libranta_crudo");
            const int filas = PQntuples(r);
            bytes += mirar(r);
            PQclear(r);
            // The end shows as an empty fetch, so 1,000,000 rows take 100 fetches with rows and
            // one without.
            if (filas == 0)
                break;
        }
        exec("CLOSE libranta_crudo");
        exec("COMMIT");
        return bytes;
    }
    static qint64 mirar(const PGresult* r)
    {
        qint64 bytes = 0;
        const int filas = PQntuples(r), cols = PQnfields(r);
        for (int f = 0; f < filas; ++f)
            for (int i = 0; i < cols; ++i)
                bytes += PQgetlength(r, f, i) + (PQgetvalue(r, f, i)[0] ? 1 : 0);
        return bytes;
    }
    qint64 sumar(const QString& tabla)
    {
        PGresult* r = PQexec(c, ("SELECT Cuenta, SUM(ValorDebito) - SUM(ValorCredito) AS Saldo FROM " + tabla.toUtf8() + " GROUP BY Cuenta").constData());
        qint64 total = 0;
        // PostgreSQL adds up BIGINT values as numeric and hands over the result as text, here a
        // whole number that atoll can read.
        for (int i = 0; i < PQntuples(r); ++i)
            total += std::atoll(PQgetvalue(r, i, 1)) + (PQgetvalue(r, i, 0)[0] ? 1 : 0);
        PQclear(r);
        return total;
    }
};

// ---- the run ---------------------------------------------------------------

struct Etapa {
    const char* nombre;
    // The third time is filled only on PostgreSQL: COPY for the batch, the single-row mode for the
    // two reads. In the other cases it keeps its starting value and is not printed.
    Tiempo capa, crudo, otro;
};

// Starts each round from an empty table, so rows do not pile up from one round to the next. It is
// called outside the measured functions.
void nuevaTabla(Conexion& c, const QString& tabla)
{
    c.ejecutar(QStringLiteral("DROP TABLE IF EXISTS ") + tabla);
    c.ejecutar(QStringLiteral("CREATE TABLE ") + tabla + QString::fromLatin1(kColumnas));
}

double carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    // The first field is the load of the last minute; -1 means the file could not be opened, as on
    // a system without it.
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the connections so that it is destroyed after them: the SQLite files are
    // closed by the time the directory is removed.
    QTemporaryDir dir;
    g_dir = &dir;
    const bool sqlite = motor() == Motor::SQLite;
    const int n = filas(), nUna = filasUnaAUna();
    if (!sqlite) {
        Conexion admin(QStringLiteral("bench-admin"));
        // Goes in through the postgres database because PostgreSQL does not drop a database from a
        // connection to itself. A database left by an earlier run is dropped first, so the
        // creation finds the name free.
        admin.abrir(parametros(QStringLiteral("postgres")));
        admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
        admin.ejecutar(QStringLiteral("CREATE DATABASE ") + kBase);
    }
    std::printf("%s, %d filas (%d fila a fila), %d CPU, carga %.1f al empezar\n", qPrintable(nombreMotor(motor())), n, nUna,
                QThread::idealThreadCount(), carga());

    // Both sides open before any clock starts.
    Conexion c(QStringLiteral("bench-capa"));
    c.abrir(parametros(kBase));
    std::unique_ptr<CrudoSqlite> rs;
    std::unique_ptr<CrudoPg> rp;
    if (sqlite)
        rs = std::make_unique<CrudoSqlite>(parametros(kBase).baseDatos);
    else
        rp = std::make_unique<CrudoPg>(kBase);

    const QString capa = QStringLiteral("MOV_CAPA"), cruda = QStringLiteral("MOV_CRUDA");
    Etapa una{"insertar fila a fila"}, lote{"escribir en lote"}, leer{"leer todas las filas"}, sumar{"suma agrupada"},
        distintas{"leer, descripción distinta en cada fila"};
    qint64 memCapa = 0, memCruda = 0, bytesRecordset = 0, memDistintas = 0, memDistintasCruda = 0;
    const QString distinta = QStringLiteral("MOV_DISTINTA");
    nuevaTabla(c, distinta);
    // Filled once, before the rounds and outside the clocks, because both sides only read it.
    c.escribirLote(insertarEn(distinta), n, valoresDistintos);
    if (!sqlite)
        c.ejecutar(QStringLiteral("VACUUM ANALYZE ") + distinta);
    const QString leerDistinta = QStringLiteral("SELECT Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion FROM ") + distinta;
    for (int vez = 0; vez < veces(); ++vez) {
        // 1. one row at a time
        nuevaTabla(c, capa);
        nuevaTabla(c, cruda);
        una.capa.mejor(medir([&] {
            // The transaction is opened and confirmed inside the clock, as on the raw side, so
            // both times include the commit.
            Transaccion t(c);
            const QString sql = insertarEn(capa);
            QVariantList v;
            for (int i = 0; i < nUna; ++i) {
                v.clear();
                valoresCapa(i, v);
                c.ejecutar(sql, v);
            }
            t.confirmar();
        }));
        una.crudo.mejor(medir([&] {
            if (sqlite)
                rs->insertar(cruda, nUna);
            else
                rp->insertar(cruda, nUna, 1);
        }));
        // 2. the batch
        nuevaTabla(c, capa);
        // The rows of step 1 go away here. The batch then leaves exactly n rows in each table,
        // which steps 3 and 4 read.
        nuevaTabla(c, cruda);
        lote.capa.mejor(medir([&] { c.escribirLote(insertarEn(capa), n, valoresCapa); }));
        lote.crudo.mejor(medir([&] {
            if (sqlite)
                rs->insertar(cruda, n);
            else
                rp->insertar(cruda, n, 1000);
        }));
        if (!sqlite) {
            // COPY writes to a table of its own, so the raw table keeps n rows for the reads.
            nuevaTabla(c, QStringLiteral("MOV_COPIA"));
            lote.otro.mejor(medir([&] { rp->copiar(QStringLiteral("MOV_COPIA"), n); }));
            c.ejecutar(QStringLiteral("VACUUM ANALYZE"));
        }
        // 3. reading every row
        {
            const qint64 antes = memoria();
            // Declared outside the measured function so that it still holds its rows when the heap
            // is measured again. The block's end then releases them before the raw side starts.
            Recordset r;
            leer.capa.mejor(medir([&] {
                r = c.consultar(QStringLiteral("SELECT Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion FROM ") + capa);
            }));
            if (r.cantidad() != n)
                fallar("lectura incompleta");
            memCapa = memoria() - antes;
            bytesRecordset = r.bytesDatos();
        }
        if (sqlite) {
            // The raw SQLite side keeps no rows, so its figure is the bytes handed over and not a
            // growth of the heap.
            leer.crudo.mejor(medir([&] { memCruda = rs->leer(cruda); }));
        } else {
            const qint64 antes = memoria();
            PGresult* r = nullptr;
            leer.crudo.mejor(medir([&] { r = rp->leer(cruda); }));
            memCruda = memoria() - antes;
            PQclear(r);
            // The raw side is the fastest of libpq's ways: the whole result,
            // or a cursor's fetches.
            leer.crudo.mejor(medir([&] { rp->leerPorCursor(cruda); }));
            leer.otro.mejor(medir([&] { rp->leerFilaAFila(cruda); }));
        }
        // 4. the grouped sum
        sumar.capa.mejor(medir([&] {
            Recordset r = c.consultar(QStringLiteral("SELECT Cuenta, SUM(ValorDebito) - SUM(ValorCredito) AS Saldo FROM ") + capa
                                      + QStringLiteral(" GROUP BY Cuenta"));
            qint64 total = 0;
            for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
                total += r.monto(QStringLiteral("Saldo")).centimos();
            if (total == 42)
                std::puts("");
        }));
        // The raw sum runs over its own table, which the batch filled with the same values as the
        // layer's.
        sumar.crudo.mejor(medir([&] { sqlite ? rs->sumar(cruda) : rp->sumar(cruda); }));
        // 5. reading rows whose descriptions all differ
        {
            const qint64 antes = memoria();
            Recordset r;
            distintas.capa.mejor(medir([&] { r = c.consultar(leerDistinta); }));
            memDistintas = memoria() - antes;
        }
        if (sqlite) {
            distintas.crudo.mejor(medir([&] { memDistintasCruda = rs->leer(distinta); }));
        } else {
            const qint64 antes = memoria();
            PGresult* r = nullptr;
            distintas.crudo.mejor(medir([&] { r = rp->leer(distinta); }));
            memDistintasCruda = memoria() - antes;
            PQclear(r);
            distintas.crudo.mejor(medir([&] { rp->leerPorCursor(distinta); }));
            distintas.otro.mejor(medir([&] { rp->leerFilaAFila(distinta); }));
        }
    }

    std::printf("carga %.1f al terminar; el mejor de %d\n\n", carga(), veces());
    std::printf("| paso | capa de datos | C del motor | razón | CPU capa | CPU C | razón CPU |\n|---|---|---|---|---|---|---|\n");
    for (const Etapa* p : {&una, &lote, &leer, &distintas, &sumar})
        std::printf("| %s | %.3f s | %.3f s | %.2f | %.3f s | %.3f s | %.2f |\n", p->nombre, p->capa.pared, p->crudo.pared,
                    p->capa.pared / p->crudo.pared, p->capa.cpu, p->crudo.cpu, p->capa.cpu / p->crudo.cpu);
    if (!sqlite) {
        // The layer's own times are left blank because the main table already shows them; the
        // ratios still divide them by this other way's time.
        auto otro = [](const char* nombre, const Etapa& p) {
            std::printf("| %s | | %.3f s | %.2f | | %.3f s | %.2f |\n", nombre, p.otro.pared, p.capa.pared / p.otro.pared, p.otro.cpu,
                        p.capa.cpu / p.otro.cpu);
        };
        otro("(escribir: COPY crudo de las mismas filas)", lote);
        otro("(leer: libpq fila a fila)", leer);
        otro("(leer, descripción distinta: libpq fila a fila)", distintas);
    }
    const char* crudoMem = sqlite ? "bytes que entrega el motor" : "resultado de libpq";
    // A megabyte is 1,000,000 bytes here. The Recordset's figure is the growth of the heap, and
    // the one in brackets is what it reports for its rows alone.
    std::printf("\nmemoria de la lectura: Recordset %.1f MB (filas %.1f MB), %s %.1f MB, razón %.2f\n", memCapa / 1e6,
                bytesRecordset / 1e6, crudoMem, memCruda / 1e6, double(memCapa) / double(memCruda));
    std::printf("memoria, descripciones distintas: Recordset %.1f MB, %s %.1f MB, razón %.2f\n", memDistintas / 1e6, crudoMem,
                memDistintasCruda / 1e6, double(memDistintas) / double(memDistintasCruda));
    return 0;
}
