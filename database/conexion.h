#pragma once
// The database connection. One shared instance, Conexion::principal(), is
// the program's connection to the accounting database; interfaces may open a
// second one of their own.
//
// Every value goes in as a bound parameter ("?" placeholders, in order).
// Amounts are Monto (bound as integer cents), dates QDate, date-times
// QDateTime. Failures throw ErrorBD.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;

#include "database/dialecto.h"
#include "database/errores.h"
#include "database/recordset.h"

namespace lib {

struct ParametrosConexion {
    Motor motor = Motor::SQLite;
    QString baseDatos;  // SQLite: the file path; PostgreSQL: the database name
    QString servidor;   // PostgreSQL host name, address or socket folder
    int puerto = 0;     // 0 = the engine's default
    QString usuario;
    QString clave;      // kept only inside the driver connection
    int segundosEspera = 30; // connect timeout
    // SQLite: create the file (owner-only) when it does not exist. Off, a
    // missing file is refused: a database is only created when the person
    // setting up asked for one. The file's folder must exist.
    bool crearSiFalta = false;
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

    Motor motor() const { return motor_; }
    const Dialecto& dialecto() const { return dialecto_; }
    QString baseDatos() const;   // the database (file) name
    QString servidor() const;    // host name, or "" for SQLite
    QSqlDatabase db() const;

    // Executes a statement; returns the rows affected.
    int ejecutar(const QString& sql, const QVariantList& params = {});
    // Runs a query and materialises every row.
    Recordset consultar(const QString& sql, const QVariantList& params = {});
    // First column of the first row; invalid QVariant when no row.
    QVariant valor(const QString& sql, const QVariantList& params = {});
    // Runs several statements separated by ";" at line ends (schema text).
    void ejecutarGuion(const QString& guion);

    // Transactions (not nested).
    void iniciarTransaccion();
    void confirmar();
    void revertir();
    bool enTransaccion() const { return enTransaccion_; }

    // Does the table exist?
    bool existeTabla(const QString& tabla);

    // Turns a bound value into engine form (Monto -> cents, dates ...).
    QVariant prepararValor(const QVariant& v) const;
    // Writes a statement with its bound values for audit texts.
    static QString sqlConValores(const QString& sql, const QVariantList& params);

    // Prepared statements are kept per statement text (up to a small
    // number) so that a statement run many times is prepared once.
    void olvidarSentencias();

private:
    QSqlQuery* sentencia(const QString& sql);
    int ejecutarSqlite(const QString& sql, const QVariantList& params);
    void verificarAbierta(const QString& sql) const;
    ErrorBD traducirError(const QSqlError& e, const QString& sql) const;

    QString nombre_;
    Motor motor_ = Motor::SQLite;
    Dialecto dialecto_{Motor::SQLite};
    bool enTransaccion_ = false;
    int generacion_ = 0;
    bool registrada_ = false; // a driver connection is registered (cerrar() has work to do)
    QSqlDatabase bd_;
    ::sqlite3* nativo_ = nullptr;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// Rolls back on destruction unless confirmed.
class Transaccion {
public:
    explicit Transaccion(Conexion& c) : c_(c) { c_.iniciarTransaccion(); }
    ~Transaccion() { if (!hecho_) { try { c_.revertir(); } catch (...) {} } }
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
