/*
 * One static list of month names backs everything here: NombreMes picks from it by number,
 * columnasMeses joins it, and porCadaMes repeats a value once per entry, so columns and values
 * pair up in a statement.
 */
#include "services/meses.h"

namespace lib {

const QStringList& NombresMeses()
{
    static const QStringList nombres = {
        QStringLiteral("Enero"),      QStringLiteral("Febrero"), QStringLiteral("Marzo"),     QStringLiteral("Abril"),
        QStringLiteral("Mayo"),       QStringLiteral("Junio"),   QStringLiteral("Julio"),     QStringLiteral("Agosto"),
        QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
    return nombres;
}

QString NombreMes(int mes)
{
    if (mes < 1 || mes > 12)
        return {};
    // The list counts from 0: month 1 reads index 0, month 12 index 11.
    return NombresMeses().at(mes - 1);
}

QString columnasMeses(const QString& prefijo)
{
    QStringList l;
    for (const QString& m : NombresMeses())
        l << prefijo + m;
    return l.join(QStringLiteral(", "));
}

QString porCadaMes(const QString& valor)
{
    return QStringList(NombresMeses().size(), valor).join(QStringLiteral(", "));
}

} // namespace lib
