/*
 * Holds the SQL text that differs between SQLite and PostgreSQL. Nothing here runs a statement: a
 * function looks at motor_ where the engines differ and returns a fragment or a whole statement
 * for the caller to prepare and bind. An empty string means the engine has no such statement, so
 * the caller must test for it before running the text. Expressions are pasted in as they come,
 * some of them several times. traducirEsquema draws on the type and date functions to turn one
 * schema text into the form its engine takes.
 */
#include "database/dialecto.h"

#include <QRegularExpression>
#include <QStringList>

#include "database/numerico.h"

namespace lib {

QString nombreMotor(Motor m)
{
    return m == Motor::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL");
}

QString Dialecto::ahora() const
{
    // The (0) drops the fraction of a second, so both engines give whole seconds. PostgreSQL's
    // value is the start of the transaction: two rows written minutes apart in one transaction
    // carry the same time.
    return motor_ == Motor::SQLite ? QStringLiteral("datetime('now','localtime')") : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Dialecto::fechaLibre() const
{
    return motor_ == Motor::SQLite ? QStringLiteral("?") : QStringLiteral("CAST(? AS DATE)");
}

QString Dialecto::hoy() const
{
    // SQLite's 'now' is UTC; without 'localtime' an evening west of Greenwich would already give
    // tomorrow's date.
    return motor_ == Motor::SQLite ? QStringLiteral("date('now','localtime')") : QStringLiteral("CURRENT_DATE");
}

QString Dialecto::leerLimiteTiempo() const
{
    return motor_ == Motor::SQLite ? QString() : QStringLiteral("SELECT current_setting('statement_timeout')");
}

QString Dialecto::fijarLimiteTiempo() const
{
    // The last argument, false, sets the limit for the session; with true it would lapse at the
    // end of the transaction.
    return motor_ == Motor::SQLite ? QString() : QStringLiteral("SELECT set_config('statement_timeout', ?, false)");
}

QString Dialecto::bloqueoTransaccion() const
{
    return motor_ == Motor::SQLite ? QString() : QStringLiteral("SELECT pg_advisory_xact_lock(?)");
}

QString Dialecto::transaccionEscribio() const
{
    if (motor_ == Motor::SQLite)
        return {};
    // The function only looks: it returns NULL while no transaction id has been assigned and
    // assigns none, so asking does not itself make the transaction count as a writer.
    return QStringLiteral("SELECT CASE WHEN pg_current_xact_id_if_assigned() IS NULL THEN 0 ELSE 1 END");
}

QString Dialecto::filasCambiadas() const
{
    if (motor_ == Motor::SQLite)
        return {};
    // The counts of the session's statistics not yet handed to the server:
    // none is handed while a transaction is open.
    return QStringLiteral("SELECT CAST(COALESCE(SUM(n_tup_ins + n_tup_upd + n_tup_del), 0) AS BIGINT) "
                          "FROM pg_stat_xact_user_tables");
}

QString Dialecto::limite(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }

QString Dialecto::ano(const QString& e) const
{
    // arg() replaces only numbered markers, so strftime's %Y passes through intact. The cast gives
    // both engines an integer; for the month, '03' becomes 3.
    return motor_ == Motor::SQLite ? QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e)
                                   : QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(e);
}

QString Dialecto::mes(const QString& e) const
{
    return motor_ == Motor::SQLite ? QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(e)
                                   : QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(e);
}

QString Dialecto::dia(const QString& e) const
{
    return motor_ == Motor::SQLite ? QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(e)
                                   : QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(e);
}

QString Dialecto::montoATexto(const QString& e) const
{
    // Built by concatenation: the format's % signs are not place markers.
    // Whole cents: a sum comes back as NUMERIC on PostgreSQL, whose division
    // would not drop the fraction.
    const QString a = motor_ == Motor::SQLite ? QStringLiteral("abs(") + e + QLatin1Char(')')
                                              : QStringLiteral("abs(CAST(") + e + QStringLiteral(" AS BIGINT))");
    // The sign is worked out apart because integer division loses it: -5 cents / 100 is 0, and the
    // text must be '-0.05'. The expression is repeated for the sign, the units and the cents, so
    // it must not hold a bound "?".
    const QString signo = QStringLiteral("(CASE WHEN (") + e + QStringLiteral(") < 0 THEN '-' ELSE '' END)");
    if (motor_ == Motor::SQLite)
        return QLatin1Char('(') + signo + QStringLiteral(" || printf('%d.%02d', ") + a + QStringLiteral(" / 100, ") + a +
               QStringLiteral(" % 100))");
    // lpad keeps the zero of small cents: 12305 gives '123', '.' and '5' padded to '05', so
    // '123.05'.
    return QLatin1Char('(') + signo + QStringLiteral(" || CAST(") + a + QStringLiteral(" / 100 AS TEXT) || '.' || lpad(CAST(") +
           a + QStringLiteral(" % 100 AS TEXT), 2, '0'))");
}

QString Dialecto::eliminarGuion(const QString& expr) const
{
    return QStringLiteral("REPLACE(%1, '-', '')").arg(expr);
}

QString Dialecto::concatenar(const QStringList& exprs) const
{
    QStringList partes;
    // Each part is cast first, since PostgreSQL has no || between two integers. One null part
    // makes the whole result null.
    for (const auto& e : exprs)
        partes << aTexto(e);
    return QLatin1Char('(') + partes.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString Dialecto::textoAEntero(const QString& e) const
{
    // Up to 18 digits are converted, which fit a 64-bit integer whatever they are. ' 0045 ' gives
    // 45; '12A', '-5', an empty text and a null give 0. The CASE tests before the cast, which on
    // PostgreSQL would otherwise raise an error for such a text. The expression is repeated, so it
    // must not hold a bound "?".
    if (motor_ == Motor::SQLite)
        return QStringLiteral("(CASE WHEN trim(%1) <> '' AND trim(%1) NOT GLOB '*[^0-9]*' AND length(trim(%1)) < 19 "
                              "THEN CAST(trim(%1) AS INTEGER) ELSE 0 END)").arg(e);
    return QStringLiteral("(CASE WHEN btrim(CAST(%1 AS TEXT)) ~ '^[0-9]{1,18}$' THEN CAST(btrim(CAST(%1 AS TEXT)) AS BIGINT) ELSE 0 END)").arg(e);
}

QString Dialecto::aTexto(const QString& e) const { return QStringLiteral("CAST(%1 AS TEXT)").arg(e); }

QString Dialecto::insertarSiFalta(const QString& tabla, const QString& columnas, const QString& valores,
                                  const QString& clave) const
{
    QString s = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT").arg(tabla, columnas, valores);
    // With a key, only a clash on that key is passed over and a clash on another unique index
    // still fails; without one, a clash on any unique index is passed over. The key's columns must
    // match a unique index or the engine rejects the statement.
    if (!clave.isEmpty())
        s += QStringLiteral(" (%1)").arg(clave);
    return s + QStringLiteral(" DO NOTHING");
}

QString Dialecto::tomarBloqueoSesion() const
{
    // The "try" form returns false at once instead of waiting. A session that takes the same key
    // twice must release it twice.
    return motor_ == Motor::SQLite ? QString() : QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS BIGINT))");
}

QString Dialecto::soltarBloqueoSesion() const
{
    return motor_ == Motor::SQLite ? QString() : QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))");
}

QString Dialecto::codigoIgual(const QString& c) const
{
    // Both sides are folded, so 'ab ' finds 'AB'. An index on the bare column cannot serve this
    // search; one on the same UPPER(RTRIM()) expression can.
    return QStringLiteral("UPPER(RTRIM(%1)) = UPPER(RTRIM(?))").arg(c);
}

QString Dialecto::sinIndice(const QString& c) const
{
    // On SQLite the plus also takes away the column's type affinity: a text compared with an
    // integer column is no longer converted by it, so the bound value needs the column's own type.
    return motor_ == Motor::SQLite ? QLatin1Char('+') + c : c;
}

QString Dialecto::porIndice(const QString& tabla, const QString& indice, const QString& alias) const
{
    const QString t = alias.isEmpty() ? tabla : tabla + QStringLiteral(" AS ") + alias;
    // INDEXED BY is an order, not a hint: SQLite refuses the statement if the index is missing or
    // cannot be used, so renaming or dropping an index breaks the statements that name it.
    return motor_ == Motor::SQLite ? t + QStringLiteral(" INDEXED BY ") + indice : t;
}

QString Dialecto::ordenBinario(const QString& e) const
{
    return motor_ == Motor::SQLite ? e : e + QStringLiteral(" COLLATE \"C\"");
}

QString Dialecto::tipoBinario() const { return motor_ == Motor::SQLite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"); }
QString Dialecto::tipoByte() const { return motor_ == Motor::SQLite ? QStringLiteral("TINYINT") : QStringLiteral("SMALLINT"); }
QString Dialecto::tipoAutonumerico() const
{
    // BY DEFAULT accepts a row that brings its own id, but such a row does not move the sequence
    // forward.
    return motor_ == Motor::SQLite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                   : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString Dialecto::tipoNumerico(int precision, int escala) const
{
    // SQLite takes a column's affinity from its type name: TEXT inside NUMERIC_TEXT keeps '1.10'
    // as written, where NUMERIC would store the number 1.1.
    if (motor_ == Motor::SQLite)
        return QStringLiteral("NUMERIC_TEXT(%1,%2) COLLATE %3").arg(precision).arg(escala).arg(QLatin1String(kColacionNumerica));
    return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(escala);
}

namespace {

// NUMERIC(p,s) and DECIMAL(p,s) column types, but not the target of a
// CAST(... AS NUMERIC(p,s)).
QString traducirNumericos(const Dialecto& d, const QString& sql)
{
    // The bracket must follow the word, so a NUMERIC_TEXT(p,s) already translated does not match
    // and a second pass changes nothing. A NUMERIC without precision is left as it is.
    static const QRegularExpression tipo(QStringLiteral("\\b(?:NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression conversion(QStringLiteral("\\bAS\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QString r;
    qsizetype desde = 0;
    for (auto it = tipo.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString antes = sql.mid(desde, m.capturedStart() - desde);
        r += antes;
        // "Monto NUMERIC(18,2)" becomes NUMERIC_TEXT(18,2) with its collation; "CAST(x AS
        // DECIMAL(18,2))" has AS just before the match and is copied unchanged. NUMERIC(10) takes
        // scale 0.
        if (conversion.match(sql.left(m.capturedStart())).hasMatch())
            r += m.captured(0);
        else
            r += d.tipoNumerico(m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
        desde = m.capturedEnd();
    }
    return r + sql.mid(desde);
}

} // namespace

QString Dialecto::clavesForaneasHacia() const
{
    if (motor_ == Motor::SQLite)
        return QStringLiteral("SELECT UPPER(m.name) AS Tabla, UPPER(f.\"from\") AS Columna FROM sqlite_master m, "
                              "pragma_foreign_key_list(m.name) f WHERE m.type = 'table' AND UPPER(f.\"table\") = ? "
                              "ORDER BY 1, 2");
    // conrelid is the table that holds the key, confrelid the one it points to. ANY (conkey) gives
    // a key of two columns two rows. Only referencing tables of the current schema are listed.
    return QStringLiteral("SELECT UPPER(c.relname) AS Tabla, UPPER(a.attname) AS Columna FROM pg_constraint k "
                          "JOIN pg_class c ON c.oid = k.conrelid JOIN pg_class r ON r.oid = k.confrelid "
                          "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey) "
                          "WHERE k.contype = 'f' AND UPPER(r.relname) = ? AND c.relnamespace = "
                          "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) ORDER BY 1, 2");
}

QString Dialecto::traducirEsquema(QString sql) const
{
    if (motor_ == Motor::SQLite)
        sql = traducirNumericos(*this, sql);
    sql.replace(QStringLiteral("{BLOB}"), tipoBinario());
    sql.replace(QStringLiteral("{TINYINT}"), tipoByte());
    sql.replace(QStringLiteral("{AUTOID}"), tipoAutonumerico());
    // On SQLite this is a function call, so a DEFAULT must put the token in brackets: DEFAULT
    // ({NOW}).
    sql.replace(QStringLiteral("{NOW}"), ahora());
    sql.replace(QStringLiteral("{TODAY}"), hoy());
    return sql;
}

} // namespace lib
