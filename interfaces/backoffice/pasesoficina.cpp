/*
 * Turns the window's dates into query bounds and wraps column names in SQL text that suits the
 * engine.
 */
#include "interfaces/backoffice/pasesoficina.h"

#include "database/conexion.h"

namespace lib {

PeriodoOficina periodoOficina(const QDate& desde, const QDate& hasta)
{
    // For 1 to 31 December the bounds are 1 December and 1 January, both at 00:00:00.
    return {QDateTime(desde, QTime(0, 0)), QDateTime(hasta.addDays(1), QTime(0, 0))};
}

QString diaOficina(const Conexion& c, const QString& columna)
{
    // SQLite keeps a date-time as "yyyy-MM-dd HH:mm:ss" text.
    return c.motor() == Motor::SQLite ? QStringLiteral("substr(%1, 1, 10)").arg(columna)
                                      : QStringLiteral("CAST(%1 AS DATE)").arg(columna);
}

QString centimosOficina(const QString& columna)
{
    return QStringLiteral("CAST(ROUND(%1 * 100) AS BIGINT)").arg(columna);
}

} // namespace lib
