#pragma once
// The database connection. One shared instance, Conexion::principal(), is
// the program's connection to the accounting database; interfaces may open a
// second one of their own.
//
// Every value goes in as a bound parameter ("?" placeholders, in order).
// Amounts are Monto (bound as integer cents), rates Decimal (bound as their
// exact text), dates QDate, date-times QDateTime. Failures throw ErrorBD.
//
// Statements run on the engines' own C interfaces (sqlite3 on SQLite, libpq
// on PostgreSQL) over the connection the Qt driver opened, and results are
// read straight into a Recordset's compact rows.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

#include "database/dialecto.h"
#include "database/errores.h"
#include "database/recordset.h"

namespace lib {

class FilaLeida;

struct ParametrosConexion {
    Motor motor = Motor::SQLite;
    QString baseDatos;  // SQLite: the file path; PostgreSQL: the database name
    QString servidor;   // PostgreSQL host name, address or socket folder
    int puerto = 0;     // 0 = the engine's default
    QString usuario;
    QString clave;      // kept only inside the driver connection
    int segundosEspera = 30; // connect timeout
    // PostgreSQL: ask for TLS and use it when the server offers it
    // (sslmode=prefer); off, the driver's own default applies.
    bool tlsPreferido = false;
    // SQLite: create the file (owner-only) when it does not exist. Off, a
    // missing file is refused: a database is only created when the person
    // setting up asked for one. The file's folder must exist.
    bool crearSiFalta = false;
};

// How PostgreSQL plans a read with bound values, chosen per statement.
// A statement prepared once per connection is parsed and planned once; from
// its sixth run PostgreSQL may keep a generic plan, one made without the
// values, when its estimate is no worse than the custom plans' so far. For
// the small statements of the posting road (a key looked up, a row
// written) that plan is as good and the planning is saved. For a read whose
// best plan depends on its values (a period's dates, a range of accounts,
// one company among many: statements, ledgers, books, listings) the
// generic plan can be several times slower, and the planning is nothing
// beside the read: those go as an unnamed statement, parsed and planned
// with their values on every run. SQLite plans every statement without its
// values either way; the choice changes nothing there.
enum class Plan {
    Guardado,   // prepared once per connection and statement text
    PorValores, // planned again with its values on every run
};

class Conexion {
public:
    explicit Conexion(QString nombre = QString());
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // The program's shared connection.
    static Conexion& principal();

    // Opens with the given values (set through the driver's setters).
    // Throws ErrorBD on failure; the previous connection, if any, stays open.
    // SQLite opens only with foreign keys on, the WAL journal and full
    // synchronous commits (each commit is on disk when it returns); a file
    // that refuses any of them is not opened.
    void abrir(const ParametrosConexion& p);
    // Opens a new connection and, only when it opened, takes its place.
    void reemplazar(const ParametrosConexion& p) { abrir(p); }
    void cerrar();
    bool abierta() const;
    // The engine's own handle under the connection (null for the other
    // engine, or when closed): the database backup reads through it.
    ::sqlite3* nativoSqlite() const { return nativo_; }
    ::pg_conn* nativoPg() const { return pg_; }

    Motor motor() const { return motor_; }
    const Dialecto& dialecto() const { return dialecto_; }
    QString baseDatos() const;   // the database (file) name
    QString servidor() const;    // host name, or "" for SQLite
    QSqlDatabase db() const;

    // Executes a statement; returns the rows affected.
    int ejecutar(const QString& sql, const QVariantList& params = {});
    // Runs a query and materialises every row.
    Recordset consultar(const QString& sql, const QVariantList& params = {}, Plan plan = Plan::Guardado);
    // Runs a query and hands its rows over one at a time as the engine
    // steps to them, keeping none (database/fila.h): for a caller that
    // builds its own objects from the rows. `porFila` must not use this
    // connection; what it throws ends the reading and is thrown again once
    // the connection is free. Returns the rows read.
    qint64 recorrer(const QString& sql, const QVariantList& params, const std::function<void(const FilaLeida&)>& porFila,
                    Plan plan = Plan::Guardado);
    // First column of the first row; invalid QVariant when no row.
    QVariant valor(const QString& sql, const QVariantList& params = {}, Plan plan = Plan::Guardado);
    // Runs several statements separated by ";" at line ends (schema text).
    void ejecutarGuion(const QString& guion);

    // Writes many rows with one statement of one row's "?" (an INSERT ...
    // VALUES (?, ...), or any statement run once per row), the rows' values
    // in order. A plain INSERT goes to PostgreSQL as one COPY, any other
    // statement in pipelined round trips; SQLite reuses the prepared
    // statement. All rows or none: outside a transaction the batch runs in
    // one of its own. Returns the rows affected, summed.
    qint64 escribirLote(const QString& sql, const QVector<QVariantList>& filas);
    // The same with the rows given one at a time: `valoresDe(i, valores)`
    // fills the values of row i (0 <= i < filas). It must not use this
    // connection.
    qint64 escribirLote(const QString& sql, qint64 filas,
                        const std::function<void(qint64 fila, QVariantList& valores)>& valoresDe);

    // Transactions (not nested). The commit names its step ("confirmando
    // los cambios") when the caller named none.
    void iniciarTransaccion();
    void confirmar();
    void revertir();
    bool enTransaccion() const { return enTransaccion_; }

    // What the open transaction wrote, as the engine tells it rather than
    // as the statements' texts read. Has it changed anything (rows, the
    // schema; on PostgreSQL a sequence too)? False outside a transaction.
    bool transaccionEscribio();
    // The rows inserted, updated or deleted, those of functions, triggers
    // and cascades included, as a running count: the difference of two
    // readings within one transaction is what changed between them.
    qint64 filasCambiadas();

    // Does the table exist?
    bool existeTabla(const QString& tabla);
    // The declared widths of the table's text columns (VARCHAR(n),
    // CHAR(n)) by column name in lower case; a column without one is
    // absent. Read from the schema once per connection; opening, closing
    // and any statement that changes the schema forget them.
    const QHash<QString, int>& anchosTexto(const QString& tabla);

    // Writes a statement with its bound values for audit texts.
    static QString sqlConValores(const QString& sql, const QVariantList& params);

    // Prepared statements are kept per statement text (up to a small
    // number) so that a statement run many times is prepared once.
    void olvidarSentencias();

private:
    // Open. A connection the server dropped is opened again here, at the
    // next operation after the failure that told of it, unless a
    // transaction was under way: that one is lost, and its statements fail
    // until it is rolled back.
    void verificarAbierta(const QString& sql);
    void verificarLibre(const QString& sql); // open, and no batch under way

    // SQLite, on the engine's handle (conexion_sqlite.cpp).
    // The prepared statement, marking a statement that may write.
    sqlite3_stmt* sentenciaSqlite(const QString& sql, bool guardar);
    sqlite3_stmt* prepararSqlite(const QString& sql, bool guardar);
    void liberarSqlite(sqlite3_stmt* st, bool guardada);
    void enlazarSqlite(sqlite3_stmt* st, const QVariantList& params, const QString& sql);
    int ejecutarSqlite(const QString& sql, const QVariantList& params);
    Recordset consultarSqlite(const QString& sql, const QVariantList& params);
    qint64 loteSqlite(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe);
    qint64 recorrerSqlite(const QString& sql, const QVariantList& params, const std::function<void(const FilaLeida&)>& porFila);
    void ordenSqlite(const char* sql);
    // PostgreSQL, on libpq (conexion_postgres.cpp).
    QByteArray textoPg(const QString& sql, const QVariantList& params); // with "$n" placeholders
    pg_result* ejecutarPgCrudo(const QString& sql, const QVariantList& params, bool preparada);
    QByteArray preparadaPg(const QString& sql, const QByteArray& texto);
    int ejecutarPg(const QString& sql, const QVariantList& params);
    void enviarConsultaPg(const QString& sql, const QVariantList& params, Plan plan); // a read, its rows to come one at a time
    // Reads every result of the statement sent: `filas` for each part of
    // the rows (`fin`: the last, or a later statement's whole result),
    // `orden` for a statement without rows; failures thrown once all is read.
    void leerResultadosPg(const QString& sql, const std::function<void(const pg_result* r, bool fin)>& filas,
                          const std::function<void()>& orden);
    Recordset consultarPg(const QString& sql, const QVariantList& params, Plan plan);
    qint64 recorrerPg(const QString& sql, const QVariantList& params, const std::function<void(const FilaLeida&)>& porFila,
                      Plan plan);
    qint64 lotePg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe);
    qint64 copiarPg(const QByteArray& orden, const QString& sql, qint64 filas,
                    const std::function<void(qint64, QVariantList&)>& valoresDe);
    qint64 canalizarPg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe);
    qint64 canalizarFilasPg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe);
    qint64 actualizarVariasPg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe);
    QStringList tiposColumnasPg(const QString& tabla, const QStringList& columnas);
    void ordenPg(const char* sql);
    void olvidarSentenciasPg();
    bool perdidaPg() const; // the server dropped the connection
    void reconectarPg(const QString& sql);

    QString nombre_;
    Motor motor_ = Motor::SQLite;
    Dialecto dialecto_{Motor::SQLite};
    bool enTransaccion_ = false;
    int generacion_ = 0;
    bool registrada_ = false; // a driver connection is registered (cerrar() has work to do)
    bool enLote_ = false;     // a batch is being written: no other statement may run
    bool enLectura_ = false;  // rows are being handed over (recorrer): the same
    // SQLite: the engine's count of changed rows when the transaction began,
    // and whether a statement that may write (not read-only) ran since.
    qint64 cambiosAlIniciar_ = 0;
    bool sentenciaEscritora_ = false;
    QSqlDatabase bd_;
    ::sqlite3* nativo_ = nullptr;
    ::pg_conn* pg_ = nullptr;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// Rolls back on destruction unless confirmed.
class Transaccion {
public:
    explicit Transaccion(Conexion& c) : c_(c) { c_.iniciarTransaccion(); }
    ~Transaccion()
    {
        if (!hecho_) {
            try {
                c_.revertir();
            } catch (...) {
                // error ignored: the failure that left the transaction open is the one reported
            }
        }
    }
    void confirmar() { c_.confirmar(); hecho_ = true; }
    void revertir() { c_.revertir(); hecho_ = true; }
private:
    Conexion& c_;
    bool hecho_ = false;
};

// Codes compare as on the original server: capitals, no trailing blanks.
// Keys are stored in this normal form; every lookup binds it too.
QString normalizarCodigo(const QString& codigo);

} // namespace lib
