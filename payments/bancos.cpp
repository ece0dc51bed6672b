/*
 * Keeps the list of banks and the two account types in code and turns them into lookups and into
 * the rows of a drop-down list. nombreDe and deCuenta search the list in its order and take the
 * first match. A statement and its values are made by separate functions and work only as a pair:
 * both must be asked with the same `filaVacia`, or the placeholders and the bound values no longer
 * agree in number.
 */
#include "payments/bancos.h"

#include <QStringList>

namespace lib::bancos {

// Built at the first call and kept until the program ends, so the pointers deCuenta returns into
// it stay valid. The order of the rows matters: it decides which name a shared code shows and the
// order of the drop-down list.
const QVector<Banco>& lista()
{
    static const QVector<Banco> l = {
        {"BAMPRO (PROVIVIENDA)", "PVVDVECA", ""},
        {"BANCAMIGA", "BMIGVECA", "0172"},
        {"BANCO BICENTENARIO", "CETLVECA", "0175"},
        {"BANCO FUERZA ARMADA NACIONAL", "0177", "0177"},
        {"BANESCO", "UNIOVECA", "0134"},
        {"BANFOANDES", "CETLVECA", "0007"},
        {"BANPLUS BANCO UNIVERSAL", "BEHRVECA", "0174"},
        {"BOLIVAR", "BLVRVECA", ""},
        {"CANARIAS", "BOCAVECA", ""},
        {"CARONI", "CAROVECA", "0128"},
        {"CENTRAL DE ENTIDAD DE AHORRO Y PRESTAMO", "CETLVECA", ""},
        {"CONFEDERADO", "CONDVECP", ""},
        {"CORP BANCA", "CONSVECA", ""},
        {"DE CORO", "COROVE2C", ""},
        {"DEL CARIBE", "CARBVECA", "0114"},
        {"DEL TESORO", "BDTEVECA", "0163"},
        {"EXTERIOR", "BEXTVECA", "0115"},
        {"FEDERAL", "BAFIVECA", ""},
        {"FONDO COMUN", "REPBVECA", "0151"},
        {"GUAYANA", "BGUAVECB", ""},
        {"INDUSTRIAL DE VENEZUELA", "INDSVECA", "0003"},
        {"INTERBANK", "NRINVECA", ""},
        {"MERCANTIL", "BAMRVECA", "0105"},
        {"NACIONAL DE CREDITO", "NCRTVECA", "0191"},
        {"OCCIDENTAL DE DESCUENTO", "BODEVE2M", "0116"},
        {"PLAZA", "PLZAVECA", "0138"},
        {"PROVINCIAL", "BPROVECA", "0108"},
        {"SOFITASA", "SFTAVE22", "0137"},
        {"VENEZOLANO DE CREDITO", "VZCRVECA", "0104"},
        {"VENEZUELA", "BSCHVECA", "0102"},
    };
    return l;
}

QString nombreDe(const QString& codigo)
{
    // CETLVECA gives BANCO BICENTENARIO, because that row stands before BANFOANDES and the savings
    // bank.
    for (const Banco& b : lista())
        if (QLatin1String(b.codigo) == codigo.trimmed())
            return QLatin1String(b.nombre);
    return {};
}

const Banco* deCuenta(const QString& cuenta)
{
    // "0102" followed by sixteen digits gives "0102", VENEZUELA; a number still being typed, such
    // as "010", names no bank yet.
    const QString prefijo = cuenta.trimmed().left(4);
    if (prefijo.size() < 4)
        return nullptr;
    for (const Banco& b : lista())
        if (*b.prefijo && QLatin1String(b.prefijo) == prefijo)
            return &b;
    return nullptr;
}

namespace {
// "SELECT ? AS Codigo, ? AS Nombre, 1 AS Orden UNION ALL SELECT ?, ?, 2 ...":
// each row's two values bound, kept in the order of the table above
// (the names' order, the same on both engines whatever their collation).
QString filasConstantes(int filas)
{
    QStringList partes;
    // The first SELECT names the columns for the whole union; the casts give the bare placeholders
    // a type and a length.
    partes << QStringLiteral("SELECT CAST(? AS VARCHAR(15)) AS Codigo, CAST(? AS VARCHAR(60)) AS Nombre, 0 AS Orden");
    for (int i = 1; i < filas; ++i)
        partes << QStringLiteral("SELECT CAST(? AS VARCHAR(15)), CAST(? AS VARCHAR(60)), %1").arg(i);
    // A union promises no order of its own, hence the Orden column, sorted on but not returned.
    return QStringLiteral("SELECT Codigo, Nombre FROM (") + partes.join(QStringLiteral(" UNION ALL "))
           + QStringLiteral(") F ORDER BY Orden");
}
} // namespace

// 30 rows take 60 values; with the empty row, 31 take 62.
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
