#pragma once
// Every difference between the two engines lives here. Statements are
// written in the common subset and ask the dialect for the rest.

#include <QString>

namespace lib {

enum class Motor { SQLite, PostgreSQL };

QString nombreMotor(Motor m);                 // "SQLITE" / "POSTGRESQL"

class Dialecto {
public:
    explicit Dialecto(Motor m) : motor_(m) {}
    Motor motor() const { return motor_; }

    // The server's current local date and time (a TIMESTAMP value).
    QString ahora() const;
    // The server's current local date (a DATE value).
    QString hoy() const;
    // " LIMIT n" appended to a SELECT.
    QString limite(int n) const;
    // Year and month of a date expression, as integers.
    QString ano(const QString& expr) const;
    QString mes(const QString& expr) const;
    // Day of the month of a date expression, as an integer.
    QString dia(const QString& expr) const;
    // An expression of integer cents as the amount's text form
    // "##############0.00" (exact; "-" in front of a negative amount).
    QString montoATexto(const QString& centimos) const;
    // Text concatenation of the given expressions.
    QString concatenar(const QStringList& exprs) const;
    // The text expression with every hyphen removed (tax ids printed
    // without them): REPLACE on every engine.
    QString eliminarGuion(const QString& expr) const;
    // A text expression to an integer; 0 when it holds anything but digits.
    QString textoAEntero(const QString& expr) const;
    // An expression to text.
    QString aTexto(const QString& expr) const;
    // "INSERT ... " that does nothing when the key already exists:
    // insertarSiFalta("T", "A, B", "?, ?", "A") -> engine form.
    QString insertarSiFalta(const QString& tabla, const QString& columnas,
                            const QString& valores, const QString& clave) const;
    // Case-insensitive, trailing-blank-blind comparison of a code column with
    // one bound value: "UPPER(RTRIM(col)) = UPPER(RTRIM(?))".
    QString codigoIgual(const QString& columna) const;
    // A column tested in a condition that no index should serve, so that
    // the statement walks the index that gives its grouping order: "+col"
    // on SQLite (whose planner takes the unary plus as "not indexable");
    // the column itself on PostgreSQL, which weighs the plans by cost.
    QString sinIndice(const QString& columna) const;
    // A table (with its alias, if any) read through the given index,
    // whatever the planner's statistics say: "T AS A INDEXED BY I" on
    // SQLite (whose statistics can prefer a narrower index and a sort to a
    // covering index); "T A" on PostgreSQL, which weighs the plans by cost.
    QString porIndice(const QString& tabla, const QString& indice, const QString& alias = QString()) const;
    // Whether a grouped read sums each group's last span of dates (the
    // month within the year) in its one pass, each line's date tested by
    // an aggregate's FILTER, rather than by a correlated subquery a group
    // that seeks the span's entries in the covering index. PostgreSQL:
    // yes, a subquery's run a group (two a group for debits and credits)
    // costs more than testing the lines; SQLite: no, its seek into the
    // index is cheap and its per-line test is not.
    bool sumaTramoPorFila() const { return motor_ == Motor::PostgreSQL; }
    // A text expression compared and sorted in plain character order, as
    // SQLite does by default, whatever the locale of a PostgreSQL database
    // ("J-2" after "J-10" on both): code ranges and listings by code.
    QString ordenBinario(const QString& expr) const;
    // A bound date in a select list, where the statement gives it no type
    // (INSERT ... SELECT ?): "?" on SQLite, which keeps dates as ISO text;
    // "CAST(? AS DATE)" on PostgreSQL.
    QString fechaLibre() const;
    // Column type names for schema text.
    QString tipoBinario() const;   // BLOB / BYTEA
    QString tipoByte() const;      // TINYINT / SMALLINT
    QString tipoAutonumerico() const; // integer key filled by the engine
    // The column type of exact decimals NUMERIC(p,s). SQLite keeps NUMERIC
    // as floating values, so there it is NUMERIC_TEXT(p,s) COLLATE NUMERICO:
    // a type without numeric affinity, holding the decimal text, with the
    // collation that compares, sorts, groups and takes MIN/MAX by value
    // (sums and arithmetic read the text as a number, as SQLite always
    // does: floating, like every SQLite NUMERIC). The collation is
    // registered on every connection Conexion opens.
    QString tipoNumerico(int precision, int escala) const;

    // The session's statement time limit: a SELECT that returns it as text,
    // and a SELECT that sets it from one bound text ("0" = none). Empty on
    // SQLite, which has no such limit.
    QString leerLimiteTiempo() const;
    QString fijarLimiteTiempo() const;

    // Inside a transaction: waits for the database-wide lock of one bound
    // integer key, held until the transaction ends (PostgreSQL's advisory
    // lock). Empty on SQLite, whose write transactions already hold the
    // whole file's write lock from their BEGIN.
    QString bloqueoTransaccion() const;
    // A lock of the session, held past the transactions until released or
    // until the connection ends, on one bound integer key: a SELECT that
    // tries it and returns true when taken (PostgreSQL's session advisory
    // lock), and the SELECT that releases it. Empty on SQLite, whose
    // connections have no such lock.
    QString tomarBloqueoSesion() const;
    QString soltarBloqueoSesion() const;

    // Inside a transaction, what the server tells of its writes: a SELECT
    // of 1 when the transaction changed anything (rows, the schema, a
    // sequence: it took a transaction id), else 0; and a SELECT of the rows
    // inserted, updated or deleted in the user's tables so far, those of
    // functions and triggers included, a running count that only the
    // difference of two readings in one transaction tells anything by.
    // Empty on SQLite, where the connection reads both on the engine's
    // handle (Conexion::transaccionEscribio, Conexion::filasCambiadas).
    QString transaccionEscribio() const;
    QString filasCambiadas() const;

    // A SELECT of the foreign keys that reference one table, given as one
    // bound text (the table's name in capitals): one row per referencing
    // column, "Tabla" and "Columna" (both in capitals).
    QString clavesForaneasHacia() const;

    // Replaces the schema tokens {BLOB}, {TINYINT}, {AUTOID}, {NOW}, {TODAY}
    // in a migration's text, and on SQLite gives NUMERIC(p,s) and
    // DECIMAL(p,s) columns the type tipoNumerico(p, s).
    QString traducirEsquema(QString sql) const;

private:
    Motor motor_;
};

} // namespace lib
