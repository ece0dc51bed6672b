/*
 * Finds out who is keying each voucher in REGISTRO and words the answer for a message box.
 * hayRegistro() tells whether the work table exists, which sql() depends on. The row chosen from
 * that statement goes to mensaje(), which picks its texts by position, so the column order of the
 * two must change together.
 */
#include "security/autores.h"

#include <QDate>

#include "database/conexion.h"

namespace lib {

bool AutoresComprobantes::hayRegistro() { return c_.existeTabla(QStringLiteral("REGISTRO")); }

QString AutoresComprobantes::sql()
{
    // Names and date go through MAX because they are outside the GROUP BY; lines that share the
    // grouped columns fold into one row with their latest date.
    return QStringLiteral(
        "SELECT R.Empresa AS CodigoEmpresa, MAX(E.Nombre) AS NombreEmpresa, R.TipoComprobante, R.NumeroComprobante, "
        "R.Usuario AS usuario, MAX(U.NombreUsuario) AS NombreUsuario, MAX(R.Fecha) AS Fecha "
        "FROM REGISTRO R "
        "INNER JOIN EMPRESA E ON E.Codigo = R.Empresa AND E.CodigoMatriz = R.Matriz "
        "INNER JOIN USUARIOS U ON U.CodUsuario = R.Usuario "
        "GROUP BY R.Empresa, R.Matriz, R.TipoComprobante, R.NumeroComprobante, R.Usuario");
}

QString AutoresComprobantes::mensaje(const QStringList& fila)
{
    // A date the engine hands back as ISO text reads as the lookup shows one.
    QString fecha = fila.value(6);
    // 2024-03-05 10:20 is shown as 05/03/2024; text that is no ISO date stays as it came. The
    // length test has to come before at(4).
    if (const QDate d = QDate::fromString(fecha.left(10), Qt::ISODate); d.isValid() && fecha.size() >= 10 &&
                                                                          fecha.at(4) == QLatin1Char('-'))
        fecha = d.toString(QStringLiteral("dd/MM/yyyy"));
    const QString fin = QStringLiteral("\r\r");
    return QStringLiteral("Empresa            :  ") + fila.value(0) + fin +
           QStringLiteral("Nombre             : ") + fila.value(1) + fin +
           QStringLiteral("Comprobante    : ") + fila.value(2) + fin +
           QStringLiteral("Numero             : ") + fila.value(3) + fin +
           QStringLiteral("Nombre             : ") + fila.value(5) + fin +
           QStringLiteral("Usuario             : ") + fila.value(4) + fin +
           QStringLiteral("Fecha Registro : ") + fecha + fin;
}

} // namespace lib
