#include "books/comun.h"

#include <stdexcept>

#include "database/conexion.h"

namespace lib {

QString textoDe(const QVariant& v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }

Monto montoDe(const QVariant& v) { return Monto::desdeCentimosVariant(v).value_or(Monto()); }

Decimal tasaDe(const QVariant& v) { return Decimal::desdeVariant(v).value_or(Decimal()); }

QVariant tasaVariant(const Decimal& d) { return d.toString(2); }

QDate diaDeTexto(const QString& texto)
{
    const QDate d = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        throw std::invalid_argument("El día del libro no es una fecha (aaaammdd).");
    return d;
}

QString diaATexto(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QString diaImpreso(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

bool existeEmpresa(Conexion& c, const QString& empresa, const QString& matriz)
{
    return c.valor(QStringLiteral("SELECT 1 FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {empresa, matriz})
        .isValid();
}

} // namespace lib
