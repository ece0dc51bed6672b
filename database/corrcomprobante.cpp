/*
 * Creates, copies and deletes the rows of CORRCOMPROBANTE, each holding twelve month counters, a
 * running number and a mode for one voucher type, company, head company and year. Most rows are
 * made by the database itself: a function lists an expression per column, and insertarDesde
 * inserts one row for each row it reads from another table. All values are bound by position, so
 * the order of the expressions and of the condition's values has to follow the "?" marks in the
 * SQL. Except in crearCorrelativosDeEmpresa, rows already present are left as they are.
 */
#include "database/corrcomprobante.h"

#include "database/conexion.h"
#include "database/numeracion.h"

namespace lib {

namespace {

// The cast gives the parameter a type: standing alone in a select list, it has no column beside it
// to take one from.
const QString kAno = QStringLiteral("CAST(? AS INTEGER)");

// The twelve month counters from 0.
QVector<ExpresionColumna> mesesEnCero()
{
    // The zeros are literals with no bound value, so they add no "?" to keep in step with.
    QVector<ExpresionColumna> e;
    for (const QString& m : columnasMesCorrelativo())
        e.push_back({m, QStringLiteral("0"), {}});
    return e;
}

// A new row's mode and running number: per month, from 0.
QVector<ExpresionColumna> filaNueva()
{
    // copiarCorrelativos starts from mesesEnCero instead, because it takes these last two columns
    // from the old row.
    QVector<ExpresionColumna> e = mesesEnCero();
    e.push_back({QStringLiteral("Continuo"), QStringLiteral("0"), {}});
    e.push_back({columnaContinuoCorrelativo(), QStringLiteral("0"), {}});
    return e;
}

// "NOT EXISTS (a row of the year `ano` for the type, company and head company expressions)".
QString sinFila(const QString& tipo, const QString& empresa, const QString& matriz)
{
    // The year's "?" comes first, so its value leads the condition's values. The three arguments
    // are SQL, not data: column names of the outer row, or "?" with its value bound after the
    // year. The alias N keeps the inner row apart from the outer T, E or O.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM CORRCOMPROBANTE N WHERE N.Ano = ? AND N.CodigoComprobante = %1 "
                          "AND N.Empresa = %2 AND N.Matriz = %3)")
        .arg(tipo, empresa, matriz);
}

} // namespace

const ListaColumnas<DatosCorrelativo>& columnasCorrelativo()
{
    using L = ListaColumnas<DatosCorrelativo>;
    using D = DatosCorrelativo;
    // Built once, on the first call. The order of the keys matters: crearCorrelativoSiFalta binds
    // its values as type, company, head company and year, the order they have here.
    static const L l(QStringLiteral("CORRCOMPROBANTE"), {
        L::clave("CodigoComprobante", &D::CodigoComprobante),
        L::clave("Empresa", &D::Empresa),
        L::clave("Matriz", &D::Matriz),
        L::campo("Continuo", &D::Continuo),
        L::campo("Enero", &D::Enero),
        L::campo("Febrero", &D::Febrero),
        L::campo("Marzo", &D::Marzo),
        L::campo("Abril", &D::Abril),
        L::campo("Mayo", &D::Mayo),
        L::campo("Junio", &D::Junio),
        L::campo("Julio", &D::Julio),
        L::campo("Agosto", &D::Agosto),
        L::campo("Septiembre", &D::Septiembre),
        L::campo("Octubre", &D::Octubre),
        L::campo("Noviembre", &D::Noviembre),
        L::campo("Diciembre", &D::Diciembre),
        L::clave("Ano", &D::Ano),
        L::campo("NumeroContinuo", &D::NumeroContinuo),
    });
    return l;
}

// One row per voucher type for a single company. The condition is always true, so rows the company
// already has in that year are not skipped.
int crearCorrelativosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz, int ano)
{
    QVector<ExpresionColumna> e = filaNueva();
    e.push_back({QStringLiteral("CodigoComprobante"), QStringLiteral("T.Codigo"), {}});
    e.push_back({QStringLiteral("Empresa"), QStringLiteral("CAST(? AS VARCHAR(15))"), {empresa}});
    e.push_back({QStringLiteral("Matriz"), QStringLiteral("CAST(? AS VARCHAR(15))"), {matriz}});
    e.push_back({QStringLiteral("Ano"), kAno, {ano}});
    return columnasCorrelativo().insertarDesde(c, QStringLiteral("COMPROBANTE"), {}, QStringLiteral("T"), e,
                                               QStringLiteral("1 = 1"), {});
}

int crearCorrelativosDeTipo(Conexion& c, const QString& tipo, int ano)
{
    QVector<ExpresionColumna> e = filaNueva();
    e.push_back({QStringLiteral("CodigoComprobante"), QStringLiteral("CAST(? AS VARCHAR(3))"), {tipo}});
    e.push_back({QStringLiteral("Empresa"), QStringLiteral("E.Codigo"), {}});
    e.push_back({QStringLiteral("Matriz"), QStringLiteral("E.CodigoMatriz"), {}});
    e.push_back({QStringLiteral("Ano"), kAno, {ano}});
    // The select list binds tipo and ano, and the condition then binds ano and tipo again, the
    // other way round, because sinFila asks for the year first.
    return columnasCorrelativo().insertarDesde(c, QStringLiteral("EMPRESA"), {}, QStringLiteral("E"), e,
                                               sinFila(QStringLiteral("?"), QStringLiteral("E.Codigo"),
                                                       QStringLiteral("E.CodigoMatriz")),
                                               {ano, tipo});
}

namespace {

// Copies the rows of year origen as rows of year nuevo, where none exist yet. condicion is joined
// straight before NOT EXISTS, so it must be empty or end in "AND ".
int copiarCorrelativos(Conexion& c, int origen, int nuevo, const QString& condicion, const QVariantList& valores)
{
    QVector<ExpresionColumna> e = mesesEnCero();
    e.push_back({QStringLiteral("Ano"), kAno, {nuevo}});
    // Taken unchanged from the old row: the mode and the running number go on into the new year,
    // while the month counters start again.
    const QStringList mismas{QStringLiteral("CodigoComprobante"), QStringLiteral("Empresa"), QStringLiteral("Matriz"),
                             QStringLiteral("Continuo"), columnaContinuoCorrelativo()};
    // From 2024 to 2025 for one company, the condition's values are 2024, company, head company,
    // 2025: those of condicion sit between the two years, as their marks do in the text.
    return columnasCorrelativo().insertarDesde(
        c, QStringLiteral("CORRCOMPROBANTE"), mismas, QStringLiteral("O"), e,
        QStringLiteral("O.Ano = ? AND ") + condicion +
            sinFila(QStringLiteral("O.CodigoComprobante"), QStringLiteral("O.Empresa"), QStringLiteral("O.Matriz")),
        QVariantList{origen} + valores + QVariantList{nuevo});
}

} // namespace

int copiarCorrelativosDelAno(Conexion& c, int origen, int nuevo)
{
    return copiarCorrelativos(c, origen, nuevo, QString(), {});
}

int copiarCorrelativosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz, int origen, int nuevo)
{
    // The codes are normalized before they are compared with the stored ones.
    return copiarCorrelativos(c, origen, nuevo, QStringLiteral("O.Empresa = ? AND O.Matriz = ? AND "),
                              {normalizarCodigo(empresa), normalizarCodigo(matriz)});
}

// Fills the gaps of a year: with 3 types and 4 companies there are 12 pairs, and if 2 already have
// their row, 10 are inserted.
int crearCorrelativosFaltantes(Conexion& c, int ano)
{
    QVector<ExpresionColumna> e = filaNueva();
    e.push_back({QStringLiteral("CodigoComprobante"), QStringLiteral("T.Codigo"), {}});
    e.push_back({QStringLiteral("Empresa"), QStringLiteral("E.Codigo"), {}});
    e.push_back({QStringLiteral("Matriz"), QStringLiteral("E.CodigoMatriz"), {}});
    e.push_back({QStringLiteral("Ano"), kAno, {ano}});
    // Every type with every company: the read table is the cross join.
    return columnasCorrelativo().insertarDesde(
        c, QStringLiteral("COMPROBANTE T CROSS JOIN EMPRESA"), {}, QStringLiteral("E"), e,
        sinFila(QStringLiteral("T.Codigo"), QStringLiteral("E.Codigo"), QStringLiteral("E.CodigoMatriz")), {ano});
}

// Makes a single row from values instead of a read table, and leaves the check for an existing one
// to the dialect's insertarSiFalta. Whether a row was added is not reported.
void crearCorrelativoSiFalta(Conexion& c, const QString& tipo, const QString& empresa, const QString& matriz, int ano)
{
    // The key bound, every counter and the mode 0.
    QStringList cols, valores, clave;
    // Walking the column list keeps names and values in step: a key gets "?", everything else 0,
    // so a counter added to the list is covered without a change here.
    for (const auto& campo : columnasCorrelativo().campos()) {
        cols << campo.columna;
        const bool esClave = campo.uso == ListaColumnas<DatosCorrelativo>::Clave;
        valores << (esClave ? QStringLiteral("?") : QStringLiteral("0"));
        if (esClave)
            clave << campo.columna;
    }
    c.ejecutar(c.dialecto().insertarSiFalta(columnasCorrelativo().tabla(), cols.join(QStringLiteral(", ")),
                                            valores.join(QStringLiteral(", ")), clave.join(QStringLiteral(", "))),
               {tipo, empresa, matriz, ano});
}

// Takes the rows of every type and year; returns how many went, 0 if there were none.
int borrarCorrelativosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz)
{
    return c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE Empresa = ? AND Matriz = ?"), {empresa, matriz});
}

// Takes the type's rows for all companies and years.
int borrarCorrelativosDeTipo(Conexion& c, const QString& tipo)
{
    return c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE CodigoComprobante = ?"), {tipo});
}

} // namespace lib
