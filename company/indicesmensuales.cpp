/*
 * Gives each monthly table its SQL names and rewrites a year by deleting its rows and inserting
 * one per value.
 */
#include "company/indicesmensuales.h"

#include "database/conexion.h"

namespace lib {

QString tablaIndices(TablaIndices t) { return t == TablaIndices::Ipc ? QStringLiteral("IPC") : QStringLiteral("TRM"); }
QString columnaIndices(TablaIndices t)
{
    return t == TablaIndices::Ipc ? QStringLiteral("Porcentaje") : QStringLiteral("Valor");
}

void reemplazarAnoIndices(Conexion& c, TablaIndices t, int ano, const QVector<Decimal>& valores)
{
    c.ejecutar(QStringLiteral("DELETE FROM %1 WHERE Ano = ?").arg(tablaIndices(t)), {ano});
    // The month comes from the position: valores[0] is stored as month 1, and an empty list leaves
    // the year without rows.
    for (int m = 1; m <= int(valores.size()); ++m)
        c.ejecutar(QStringLiteral("INSERT INTO %1 (Mes, Ano, %2) VALUES (?, ?, ?)").arg(tablaIndices(t), columnaIndices(t)),
                   {m, ano, valores[m - 1].toString(2)});
}

} // namespace lib
