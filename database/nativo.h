#pragma once
// Inside the data layer: what the SQLite and PostgreSQL halves of Conexion
// share (the statement caches, the engine form of a bound value, the fast
// readers of ISO dates).

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <string_view>

#include "database/conexion.h"

struct sqlite3_stmt;

namespace lib {

struct Conexion::Cache {
    static constexpr int Maximo = 64;
    // SQLite: prepared statements by statement text, oldest first.
    QHash<QString, sqlite3_stmt*> nativas;
    QStringList ordenNativas;
    QString ultimaSql;            // the statement run last, found without hashing
    sqlite3_stmt* ultima = nullptr;
    // PostgreSQL: the "$n" text of each statement, and the names of the
    // statements prepared on the server.
    QHash<QString, QByteArray> textosPg;
    QHash<QString, QByteArray> preparadasPg;
    QStringList ordenPg;
    int siguientePg = 0;
    // The declared widths of text columns, by table and column (lower
    // case), read once (database/textos.cpp).
    QHash<QString, QHash<QString, int>> anchos;
    // PostgreSQL: the type names of the columns, by table and column
    // (lower case), read once (conexion_postgres.cpp).
    QHash<QString, QHash<QString, QString>> tiposPg;
    void finalizarNativas();
    ~Cache();
};

namespace nativo {

// The kind of an engine's failure, by its code: SQLite's (extended) result
// code and message (conexion_sqlite.cpp), PostgreSQL's SQLSTATE
// (conexion_postgres.cpp; a connection no longer open is a lost one).
TipoErrorBD tipoErrorSqlite(int codigo, const QString& texto);
TipoErrorBD tipoErrorPg(const QString& sqlstate, bool conexionAbierta = true);

// A bound value in engine form: Monto as its cents, bool as 0/1, Decimal as
// its exact text, QDate as "yyyy-MM-dd", QDateTime as "yyyy-MM-dd HH:mm:ss",
// any other value as its text; null and invalid values as null.
class Valor {
public:
    enum Tipo { Nulo, Entero, Real, Texto, Bytes };
    // With `todoTexto` (PostgreSQL's text parameters), numbers are given as
    // their text too. Texts are NUL-terminated.
    void fijar(const QVariant& v, bool todoTexto);
    Tipo tipo() const { return tipo_; }
    qint64 entero() const { return entero_; }
    double real() const { return real_; }
    const char* datos() const { return enCorto_ ? corto_ : largo_.constData(); }
    int largo() const { return enCorto_ ? nCorto_ : int(largo_.size()); }

private:
    void corto(const char* p, int n);
    Tipo tipo_ = Nulo;
    qint64 entero_ = 0;
    double real_ = 0;
    bool enCorto_ = false;
    int nCorto_ = 0;
    char corto_[41]; // NUL-terminated
    QByteArray largo_;
};

// The texts a row-by-row reader gives for one column: the same shared
// QString again while the column's bytes repeat from one row to the next.
class UltimoTexto {
public:
    QString tomar(std::string_view b)
    {
        if (!hay_ || b != bytes_) {
            bytes_.assign(b);
            cadena_ = QString::fromUtf8(b.data(), qsizetype(b.size()));
            hay_ = true;
        }
        return cadena_;
    }

private:
    std::string bytes_;
    QString cadena_;
    bool hay_ = false;
};

// "yyyy-MM-dd" at p (10 characters) into its parts; false when the text
// has not that shape (the date itself may still be invalid).
bool partesFecha(const char* p, qsizetype n, int& a, int& m, int& d);
// "yyyy-MM-dd hh:mm:ss" (or with "T") at p (19 characters).
bool partesFechaHora(const char* p, qsizetype n, int& a, int& m, int& d, int& h, int& mi, int& s);

// The statement's "?" placeholders as "$1", "$2" ... (not inside quotes or
// comments); `cantidad` receives how many there were.
QByteArray marcadoresPg(const QString& sql, int& cantidad);

} // namespace nativo
} // namespace lib
