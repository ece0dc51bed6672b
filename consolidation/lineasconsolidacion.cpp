/*
 * Reads the counterpart voucher's rows from CONSOLIDACION and answers the smaller questions around
 * them: the next line and group number, the voucher header, the target company's name and its
 * receivable account. Statements on the voucher take their WHERE text from condicion() and their
 * parameters from valores(), so these two must keep the same columns in the same order. sql() and
 * leer() are tied in the same way, because the result is read by position.
 */
#include "consolidation/lineasconsolidacion.h"

#include "consolidation/consolidacion.h"
#include "database/conexion.h"
#include "database/recordset.h"
#include "journal/diario.h"
#include "journal/lineas.h"
#include "shell/opciones.h"

namespace lib {

namespace consolidacion {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList& clavesBarra()
{
    static const QStringList l{opcion::Nuevo, opcion::Modificar, opcion::Eliminar,
                               opcion::Cancelar, opcion::Guardar, opcion::Salir};
    return l;
}

const QStringList& encabezadosGrilla()
{
    // The seven titles added to the journal's must stand in the order in which celdas() appends
    // its values after the shared cells, or the titles and the data drift apart.
    static const QStringList l = diario::encabezadosLinea() + QStringList{
        QStringLiteral("FechaCreacion"),   QStringLiteral("Tipo"),             QStringLiteral("Documento2"),
        QStringLiteral("Documento3"),      QStringLiteral("Conciliado"),       QStringLiteral("Codigo concepto ret"),
        QStringLiteral("Nombre concepto")};
    return l;
}

} // namespace consolidacion

// Callers append further parameters after these, as encabezado() does, so any extra condition has
// to follow the text of condicion().
QVariantList ClaveConsolidacion::valores() const
{
    return {normalizarCodigo(EmpresaC), normalizarCodigo(MatrizC), normalizarCodigo(Empresa), normalizarCodigo(Matriz),
            normalizarCodigo(Usuario)};
}

QString ClaveConsolidacion::condicion(const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // A single arg() call replaces every %1, so alias "R" gives "R.EmpresaC = ? AND R.MatrizC = ?"
    // and so on. Without an alias the bare column names remain, as the one-table MAX query in
    // siguiente() needs.
    return QStringLiteral("%1EmpresaC = ? AND %1MatrizC = ? AND %1Empresa = ? AND %1Matriz = ? AND %1Usuario = ?")
        .arg(a);
}

QVector<QVariant> LineaConsolidacion::celdas() const
{
    auto entero = [](int v) { return QVariant::fromValue<qlonglong>(v); };
    QVector<QVariant> c = lectura::celdasComunes(*this);
    // An invalid creation time becomes an empty cell; a valid one is cut down to its date.
    c << (FechaCreacion.isValid() ? QVariant(FechaCreacion.date()) : QVariant()) << entero(Tipo) << Documento2
      << Documento3 << entero(Conciliado) << ConceptoRetencion << NombreConcepto;
    return c;
}

QString Consolidaciones::sql()
{
    // A stored '*' means no value and is read as empty text. The document number is blanked by the
    // '*' of its type, not by its own content, and the names of the third party and document type
    // follow the same test, so that a catalogue row coded '*' does not lend its name to the line.
    // COALESCE covers the joins that find no row. The order by Linea matters to the editor, which
    // takes the last element as the latest line.
    return QStringLiteral(
               "SELECT R.Linea, R.Cuenta, "
               "CASE WHEN R.Tercero = '*' THEN '' ELSE R.Tercero END, "
               "CASE WHEN R.TipoDocumento = '*' THEN '' ELSE R.TipoDocumento END, "
               "CASE WHEN R.TipoDocumento = '*' THEN '' ELSE R.Documento END, "
               "CASE WHEN R.CentroCosto = '*' THEN '' ELSE R.CentroCosto END, "
               "R.ValorDebito, R.ValorCredito, R.Descripcion, COALESCE(CC.Nombre, ''), "
               "CASE WHEN R.Tercero = '*' THEN '' ELSE COALESCE(T.Nombre, '') END, "
               "CASE WHEN R.TipoDocumento = '*' THEN '' ELSE COALESCE(D.Nombre, '') END, "
               "R.GrupoLinea, R.Serial, R.TipoMovActivo, R.TRM, R.DebitoUS, R.CreditoUS, R.FechaCreacion, R.Tipo, "
               "R.Documento2, R.Documento3, R.Conciliado, COALESCE(R.ConceptoRetencion, ''), "
               "COALESCE(CR.Descripcion, ''), "
               "R.NumeroComprobante, R.TipoComprobante, COALESCE(C.Nombre, ''), COALESCE(C.ActivoFijo, 0), "
               "COALESCE(C.RetencionIVA, 0), R.Fecha "
               "FROM CONSOLIDACION R LEFT JOIN CUENTACONTABLE CC ON R.Cuenta = CC.Codigo "
               "LEFT JOIN TERCERO T ON R.Tercero = T.Codigo "
               "LEFT JOIN DOCUMENTO D ON R.TipoDocumento = D.Codigo "
               "LEFT JOIN COMPROBANTE C ON R.TipoComprobante = C.Codigo "
               "LEFT JOIN CONCEPTORET CR ON R.ConceptoRetencion = CR.Codigo WHERE ")
           + ClaveConsolidacion::condicion(QStringLiteral("R")) + QStringLiteral(" ORDER BY R.Linea");
}

namespace {

using lectura::entero;
using lectura::monto;
using lectura::texto;

} // namespace

QVector<LineaConsolidacion> Consolidaciones::leer(const ClaveConsolidacion& k)
{
    const Recordset r = c_.consultar(sql(), k.valores());
    QVector<LineaConsolidacion> lineas;
    lineas.reserve(r.cantidad());
    for (int f = 0; f < r.cantidad(); ++f) {
        LineaConsolidacion l;
        int i = 0;
        // Each call moves on one column, so the reads below must follow the select list exactly.
        // The shared columns come first; FechaCreacion, at position 18 counted from zero, is the
        // first one read here. A column added to sql() needs its read at the same place.
        auto v = [&]() { return r.valor(f, i++); };
        lectura::leerComunes(l, v, true);
        l.FechaCreacion = v().toDateTime();
        l.Tipo = entero(v());
        l.Documento2 = texto(v()).trimmed();
        l.Documento3 = texto(v()).trimmed();
        l.Conciliado = entero(v());
        l.ConceptoRetencion = texto(v()).trimmed();
        l.NombreConcepto = texto(v()).trimmed();
        l.NumeroComprobante = texto(v()).trimmed();
        l.TipoComprobante = texto(v()).trimmed();
        l.NombreComprobante = texto(v()).trimmed();
        l.ActivoFijoComprobante = entero(v());
        l.RetencionIVAComprobante = entero(v());
        l.Fecha = v().toDate();
        lineas.push_back(l);
    }
    return lineas;
}

int Consolidaciones::siguiente(const char* columna, const ClaveConsolidacion& k)
{
    // A column name cannot be a bound parameter, so it is put into the text; the callers below
    // pass fixed literals.
    const QVariant v = c_.valor(QStringLiteral("SELECT MAX(%1) AS Numero FROM CONSOLIDACION WHERE ")
                                    .arg(QLatin1String(columna))
                                    + ClaveConsolidacion::condicion(),
                                k.valores());
    // MAX over no rows still returns one row, holding null, which counts as 0 here. A highest
    // value of 7 gives 8. The number is not reserved: until a row is written, a second call
    // returns the same one.
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

int Consolidaciones::siguienteLinea(const ClaveConsolidacion& k) { return siguiente("Linea", k); }
int Consolidaciones::siguienteGrupo(const ClaveConsolidacion& k) { return siguiente("GrupoLinea", k); }

// The inner joins make a row count only if its voucher type and its target company are both in
// their catalogues. If several rows belong to the journal line, the one with the lowest Linea
// supplies the header.
std::optional<EncabezadoConsolidacion> Consolidaciones::encabezado(const ClaveConsolidacion& k, int lineaPertenece)
{
    QVariantList v = k.valores();
    // The journal line goes last because its placeholder follows the five of the key.
    v << lineaPertenece;
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT R.TipoComprobante, C.Nombre, R.NumeroComprobante, R.Empresa, E.Nombre "
                       "FROM CONSOLIDACION R INNER JOIN COMPROBANTE C ON R.TipoComprobante = C.Codigo "
                       "INNER JOIN EMPRESA E ON R.Empresa = E.Codigo AND R.Matriz = E.CodigoMatriz WHERE ")
            + ClaveConsolidacion::condicion(QStringLiteral("R"))
            + QStringLiteral(" AND R.LineaPertenece = ? ORDER BY R.Linea"),
        v);
    if (r.vacio())
        return std::nullopt;
    EncabezadoConsolidacion e;
    e.TipoComprobante = texto(r.valor(0, 0)).trimmed();
    e.NombreComprobante = texto(r.valor(0, 1)).trimmed();
    e.NumeroComprobante = texto(r.valor(0, 2)).trimmed();
    e.Empresa = texto(r.valor(0, 3)).trimmed();
    e.NombreEmpresa = texto(r.valor(0, 4)).trimmed();
    return e;
}

// With several flagged types the lowest code wins. An empty result makes CargarDatosPrincipales()
// refuse to open the window.
std::optional<std::pair<QString, QString>> Consolidaciones::tipoConsolidacion()
{
    const Recordset r =
        c_.consultar(QStringLiteral("SELECT Codigo, Nombre FROM COMPROBANTE WHERE Consolidacion = 1 ORDER BY Codigo"));
    if (r.vacio())
        return std::nullopt;
    return std::make_pair(texto(r.valor(0, 0)).trimmed(), texto(r.valor(0, 1)).trimmed());
}

std::optional<QString> Consolidaciones::nombreEmpresa(const QString& codigo, const QString& matriz)
{
    const QVariant v = c_.valor(QStringLiteral("SELECT Nombre FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                {normalizarCodigo(codigo), normalizarCodigo(matriz)});
    // An invalid variant is taken as no such company, while a company whose name is empty text
    // still counts as found.
    if (!v.isValid())
        return std::nullopt;
    return texto(v).trimmed();
}

// The return type has no separate form for a missing company, unlike nombreEmpresa(); use that one
// to test whether the company exists.
QString Consolidaciones::cuentaPorCobrar(const QString& codigo, const QString& matriz)
{
    return texto(c_.valor(QStringLiteral("SELECT CuentaPorCobrar FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                          {normalizarCodigo(codigo), normalizarCodigo(matriz)}))
        .trimmed();
}

} // namespace lib
