#include "payments/bancos.h"

#include <QStringList>

namespace lib::bancos {

const QVector<Banco>& lista()
{
    static const QVector<Banco> l = {
        {"BAMPRO (PROVIVIENDA)", "PVVDVECA"},
        {"BANCAMIGA", "BMIGVECA"},
        {"BANCO BICENTENARIO", "CETLVECA"},
        {"BANCO FUERZA ARMADA NACIONAL", "0177"},
        {"BANESCO", "UNIOVECA"},
        {"BANFOANDES", "CETLVECA"},
        {"BANPLUS BANCO UNIVERSAL", "BEHRVECA"},
        {"BOLIVAR", "BLVRVECA"},
        {"CANARIAS", "BOCAVECA"},
        {"CARONI", "CAROVECA"},
        {"CENTRAL DE ENTIDAD DE AHORRO Y PRESTAMO", "CETLVECA"},
        {"CONFEDERADO", "CONDVECP"},
        {"CORP BANCA", "CONSVECA"},
        {"DE CORO", "COROVE2C"},
        {"DEL CARIBE", "CARBVECA"},
        {"DEL TESORO", "BDTEVECA"},
        {"EXTERIOR", "BEXTVECA"},
        {"FEDERAL", "BAFIVECA"},
        {"FONDO COMUN", "REPBVECA"},
        {"GUAYANA", "BGUAVECB"},
        {"INDUSTRIAL DE VENEZUELA", "INDSVECA"},
        {"INTERBANK", "NRINVECA"},
        {"MERCANTIL", "BAMRVECA"},
        {"NACIONAL DE CREDITO", "NCRTVECA"},
        {"OCCIDENTAL DE DESCUENTO", "BODEVE2M"},
        {"PLAZA", "PLZAVECA"},
        {"PROVINCIAL", "BPROVECA"},
        {"SOFITASA", "SFTAVE22"},
        {"VENEZOLANO DE CREDITO", "VZCRVECA"},
        {"VENEZUELA", "BSCHVECA"},
    };
    return l;
}

QString nombreDe(const QString& codigo)
{
    for (const Banco& b : lista())
        if (QLatin1String(b.codigo) == codigo.trimmed())
            return QLatin1String(b.nombre);
    return {};
}

namespace {
// "SELECT ? AS Codigo, ? AS Nombre, 1 AS Orden UNION ALL SELECT ?, ?, 2 ...":
// each row's two values bound, kept in the order of the table above
// (the names' order, the same on both engines whatever their collation).
QString filasConstantes(int filas)
{
    QStringList partes;
    partes << QStringLiteral("SELECT CAST(? AS VARCHAR(15)) AS Codigo, CAST(? AS VARCHAR(60)) AS Nombre, 0 AS Orden");
    for (int i = 1; i < filas; ++i)
        partes << QStringLiteral("SELECT CAST(? AS VARCHAR(15)), CAST(? AS VARCHAR(60)), %1").arg(i);
    return QStringLiteral("SELECT Codigo, Nombre FROM (") + partes.join(QStringLiteral(" UNION ALL "))
           + QStringLiteral(") F ORDER BY Orden");
}
} // namespace

QString sqlLista(bool filaVacia) { return filasConstantes(int(lista().size()) + (filaVacia ? 1 : 0)); }

QVariantList valoresLista(bool filaVacia)
{
    QVariantList v;
    if (filaVacia)
        v << QString() << QString();
    for (const Banco& b : lista())
        v << QString::fromLatin1(b.codigo) << QString::fromLatin1(b.nombre);
    return v;
}

QString sqlTiposCuenta() { return filasConstantes(2); }

QVariantList valoresTiposCuenta() { return {QStringLiteral("1"), QStringLiteral("AHORRO"), QStringLiteral("2"), QStringLiteral("CORRIENTE")}; }

} // namespace lib::bancos
