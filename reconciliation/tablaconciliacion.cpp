/*
 * Stores the bank statement lines and the record of which ledger lines each was matched with.
 * Content keys let an import tell lines already stored from new ones. A match is written in two
 * places: the first ledger line goes on the Conciliacion row itself, and each ledger line gets a
 * ConciliacionEnlace row; liberarLineas undoes both. The ledger's own Conciliado mark is not
 * touched here, so a caller that links or releases lines must change it alongside.
 */
#include "reconciliation/tablaconciliacion.h"

#include "company/empresas.h"
#include "database/conexion.h"

namespace lib {

const ListaColumnas<LineaConciliacion>& columnasConciliacion()
{
    using L = ListaColumnas<LineaConciliacion>;
    using D = LineaConciliacion;
    // Status and the match columns are soloLectura because they change through the UPDATE
    // statements below, not through an insert.
    static const L l(QStringLiteral("Conciliacion"), {
        L::soloLectura("Id", &D::Id),
        L::campo("Empresa", &D::Empresa),
        L::campo("Matriz", &D::Matriz),
        L::campo("Fecha", &D::Fecha),
        L::campo("TipoDocumento", &D::TipoDocumento),
        L::campo("Documento", &D::Documento),
        L::campo("Cuenta", &D::Cuenta),
        L::campo("Descripcion", &D::Descripcion),
        L::campo("Valor", &D::Valor),
        L::campo("Linea", &D::Linea),
        L::campo("Ocurrencia", &D::Ocurrencia),
        L::campo("Registro", &D::Registro),
        L::soloLectura("Status", &D::Status),
        L::soloLectura("TipoComprobante", &D::TipoComprobante),
        L::soloLectura("NumeroComprobante", &D::NumeroComprobante),
        L::soloLectura("FechaMov", &D::FechaMov),
        L::soloLectura("LineaEnMov", &D::LineaEnMov),
    });
    return l;
}

namespace {

// A company's statement lines go with the company (the deletion check).
const bool kRegistrada = [] {
    // Runs during static initialisation, whose order across source files is not fixed, so the
    // registration must not depend on another file's globals being built already.
    Empresas::registrarTablaDeEmpresa({QStringLiteral("Conciliacion"), QStringLiteral("Empresa"), QStringLiteral("Matriz")});
    return true;
}();

// Pendiente and Revision give "0, 9". An empty list gives no text, which would make an invalid IN
// (), so the caller tests for that first.
QString marcas(const QList<EstadoBanco>& estados)
{
    QStringList m;
    for (EstadoBanco e : estados)
        m << QString::number(int(e));   // the enum's own values, never typed text
    return m.join(QStringLiteral(", "));
}

// One ledger line of a match. A statement line paid in three parts has three of these, while its
// Conciliacion row names just the first.
struct Enlace {
    qint64 IdConciliacion = 0;
    QString Empresa, Matriz, TipoComprobante, NumeroComprobante;
    QDate FechaMov;
    int LineaEnMov = 0;
};
const ListaColumnas<Enlace>& columnasEnlace()
{
    using L = ListaColumnas<Enlace>;
    static const L l(QStringLiteral("ConciliacionEnlace"), {
        L::campo("IdConciliacion", &Enlace::IdConciliacion),
        L::campo("Empresa", &Enlace::Empresa),
        L::campo("Matriz", &Enlace::Matriz),
        L::campo("TipoComprobante", &Enlace::TipoComprobante),
        L::campo("NumeroComprobante", &Enlace::NumeroComprobante),
        L::campo("FechaMov", &Enlace::FechaMov),
        L::campo("LineaEnMov", &Enlace::LineaEnMov),
    });
    return l;
}
Enlace enlace(qint64 id, const LineaDelLibro& l)
{
    // Filled by position, so the order must stay that of the members of Enlace; several are
    // QString and a swap would compile.
    return {id, l.empresa, l.matriz, l.tipo, l.numero, l.fecha, l.linea};
}

// COALESCE keeps the first ledger line of a match. Linking lines A and B by hand to a pending
// line: the first call sets Status 2 and stores A; the second passes through Status = 2 and leaves
// A in place. A line with Status 1 would refuse both calls.
const QString kEnlazar = QStringLiteral(
    "UPDATE Conciliacion SET Status = ?, TipoComprobante = COALESCE(TipoComprobante, ?), "
    "NumeroComprobante = COALESCE(NumeroComprobante, ?), FechaMov = COALESCE(FechaMov, ?), "
    "LineaEnMov = COALESCE(LineaEnMov, ?) WHERE Id = ? AND (Status IN (0, 9) OR Status = ?)");
QVariantList valoresEnlazar(qint64 id, const LineaDelLibro& l, EstadoBanco e)
{
    // The status is bound twice, first as the new value and last as the state that may be joined.
    return {int(e), l.tipo, l.numero, l.fecha, l.linea, id, int(e)};
}

// Two ids give "?, ?" and add two values to v, in the same order. An empty list would give an
// invalid IN (), so the callers return before that.
QString listaIds(const QVector<qint64>& ids, QVariantList& v)
{
    QStringList m;
    for (qint64 id : ids) {
        m << QStringLiteral("?");
        v << id;
    }
    return m.join(QStringLiteral(", "));
}

} // namespace

QString claveContenido(const QDate& fecha, const QString& tipoDocumento, const QString& documento, const Monto& valor,
                       const QString& descripcion, int ocurrencia)
{
    // The zero characters keep neighbouring fields apart: without them "A" with "BC" and "AB" with
    // "C" would give one key. The occurrence number separates true repeats, so two equal charges
    // end in 1 and 2. Keys compare as plain text, so both sides must be built from values in the
    // same form.
    return fecha.toString(Qt::ISODate) + QChar(0) + tipoDocumento + QChar(0) + documento + QChar(0) + valor.toString() +
           QChar(0) + descripcion + QChar(0) + QString::number(ocurrencia);
}

qint64 insertarLineasEstado(Conexion& c, const QVector<LineaConciliacion>& lineas)
{
    if (lineas.isEmpty())
        return 0;
    return columnasConciliacion().insertarLote(c, lineas);
}

QSet<QString> clavesImportadas(Conexion& c, const QString& empresa, const QString& matriz, const QString& cuenta,
                               const QDate& desde, const QDate& hasta)
{
    // No filter on Status: a line already matched must still count as imported.
    Recordset r = c.consultar(
        QStringLiteral("SELECT Fecha, TipoDocumento, Documento, Valor, Descripcion, Ocurrencia FROM Conciliacion "
                       "WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? AND Fecha >= ? AND Fecha <= ?"),
        {empresa, matriz, cuenta, desde, hasta});
    QSet<QString> claves;
    claves.reserve(r.cantidad());
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        LineaConciliacion l;
        columnasConciliacion().leerFila(r, l);
        claves.insert(claveContenido(l.Fecha, l.TipoDocumento, l.Documento, l.Valor, l.Descripcion, l.Ocurrencia));
    }
    return claves;
}

qint64 fijarEstadoBanco(Conexion& c, const QVector<qint64>& ids, EstadoBanco estado, const QList<EstadoBanco>& desde)
{
    if (ids.isEmpty())
        return 0;
    // Changes Status alone. Links and matched-line columns stay as they are, so undoing a match is
    // the work of liberarLineas.
    QString sql = QStringLiteral("UPDATE Conciliacion SET Status = ? WHERE Id = ?");
    if (!desde.isEmpty())
        sql += QStringLiteral(" AND Status IN (%1)").arg(marcas(desde));
    // One row of values per id; assigning v, instead of appending, leaves exactly the two values
    // the SQL expects.
    return c.escribirLote(sql, ids.size(), [&](qint64 i, QVariantList& v) { v = {int(estado), ids[i]}; });
}

int enlazarLinea(Conexion& c, qint64 id, const LineaDelLibro& libro, EstadoBanco estado)
{
    // The UPDATE acts as the gate: with no row changed the line belongs to another match, and no
    // link may be written.
    if (c.ejecutar(kEnlazar, valoresEnlazar(id, libro, estado)) == 0)
        return 0;
    // Linking the same pair again adds no second row and still returns 1.
    if (c.valor(QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace WHERE IdConciliacion = ? AND TipoComprobante = ? "
                               "AND NumeroComprobante = ? AND FechaMov = ? AND LineaEnMov = ?"),
                {id, libro.tipo, libro.numero, libro.fecha, libro.linea})
                .toLongLong() == 0)
        columnasEnlace().insertar(c, enlace(id, libro));
    return 1;
}

void enlazarLote(Conexion& c, const QVector<std::pair<qint64, LineaDelLibro>>& pares, EstadoBanco estado)
{
    if (pares.isEmpty())
        return;
    // Unlike enlazarLinea, no pair is checked: the number of rows changed is not read and existing
    // links are not looked up. Hence the lines must be pending, and a pair must not appear twice.
    c.escribirLote(kEnlazar, pares.size(),
                   [&](qint64 i, QVariantList& v) { v = valoresEnlazar(pares[i].first, pares[i].second, estado); });
    QVector<Enlace> filas;
    filas.reserve(pares.size());
    for (const auto& [id, l] : pares)
        filas << enlace(id, l);
    columnasEnlace().insertarLote(c, filas);
}

QVector<LineaDelLibro> enlacesDe(Conexion& c, const QVector<qint64>& ids)
{
    QVector<LineaDelLibro> r;
    if (ids.isEmpty())
        return r;
    QVariantList v;
    const QString en = listaIds(ids, v);
    // Call this before liberarLineas, which deletes the rows read here. The result has no set
    // order and does not tell which statement line each ledger line belongs to.
    Recordset rs = c.consultar(QStringLiteral("SELECT %1 FROM ConciliacionEnlace WHERE IdConciliacion IN (%2)")
                                   .arg(columnasEnlace().listaSelect(), en),
                               v);
    for (rs.moverPrimero(); !rs.eof(); rs.moverSiguiente()) {
        Enlace e;
        columnasEnlace().leerFila(rs, e);
        r << LineaDelLibro{e.Empresa, e.Matriz, e.TipoComprobante, e.NumeroComprobante, e.FechaMov, e.LineaEnMov};
    }
    return r;
}

QVector<qint64> lineasEnlazadasA(Conexion& c, const LineaDelLibro& l)
{
    // All six fields are needed to name one ledger line. Several ids can come back, since one
    // ledger line may settle several statement lines.
    Recordset rs = c.consultar(
        QStringLiteral("SELECT IdConciliacion FROM ConciliacionEnlace WHERE Empresa = ? AND Matriz = ? "
                       "AND TipoComprobante = ? AND NumeroComprobante = ? AND FechaMov = ? AND LineaEnMov = ?"),
        {l.empresa, l.matriz, l.tipo, l.numero, l.fecha, l.linea});
    QVector<qint64> ids;
    for (rs.moverPrimero(); !rs.eof(); rs.moverSiguiente())
        ids << rs.entero(QStringLiteral("IdConciliacion"));
    return ids;
}

void liberarLineas(Conexion& c, const QVector<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    QVariantList v;
    const QString en = listaIds(ids, v);
    // Both statements have the id list as their only placeholders, which is why the same `en` and
    // `v` serve for each.
    c.ejecutar(QStringLiteral("DELETE FROM ConciliacionEnlace WHERE IdConciliacion IN (%1)").arg(en), v);
    // The columns go back to NULL, not to empty text: COALESCE in kEnlazar fills only a NULL, so
    // anything else would stay in place at the next match.
    c.ejecutar(QStringLiteral("UPDATE Conciliacion SET Status = 0, TipoComprobante = NULL, NumeroComprobante = NULL, "
                              "FechaMov = NULL, LineaEnMov = NULL WHERE Id IN (%1)").arg(en),
               v);
}

} // namespace lib
