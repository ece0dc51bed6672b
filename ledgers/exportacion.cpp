/*
 * Queries the ledger lines of a range of months, grouped, and writes them to a workbook. lineas
 * builds the SQL and returns a Recordset, which escribir takes and passes row by row to
 * escribirFila. The two halves share only the order of the columns: the SELECT list, the Col
 * values and the headings must agree position by position.
 */
#include "ledgers/exportacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/conexion.h"
#include "ledgers/hojaxlsx.h"
#include "services/utilidades.h"

namespace lib {

namespace {

// The voucher numbers are written as numbers: up to ten digits, exact in a
// sheet's number cell (whole numbers up to 2^53 are).
constexpr int kPrimeraColumna = 1;  // B
// Rows and columns are counted from zero here, so index 1 is row 2 of the sheet.
constexpr int kFilaEncabezado = 1;  // row 2
constexpr int kPrimeraFila = 2;     // row 3
const QString kSinConsolidacion = QStringLiteral("0");
const QString kSinFechaDoc = QStringLiteral(" ");

// Each value is both the column in the Recordset and the offset from column B, so CDebito, 13,
// lands in column O. A new column has to go at the same place in the SELECT and in encabezados.
enum Col {
    CEmpresaCons, CEmpresa, CCuenta, CTercero, CNombre, CFecha, CFechaDoc, CTipo, CNumero, CTipoDoc, CDocumento,
    CDocumento2, CDocumento3, CDebito, CCredito, CUsuario, CDescripcion, CColumnas
};

// The voucher number as a number of its own size (up to ten digits, no
// 32-bit limit); leading zeros drop.
double numeroComprobante(const QString& t)
{
    // "0000012345" becomes 12345. An empty text or one with letters throws ErrorHoja, which leaves
    // through the callback in escribir.
    bool ok = false;
    const qulonglong n = t.trimmed().toULongLong(&ok);
    if (!ok)
        throw ErrorHoja(QStringLiteral("El número de comprobante \"%1\" no es un número.").arg(t));
    return double(n);
}

void escribirFila(Hoja& h, int fila, const Recordset& r, int i)
{
    auto t = [&](int c) { return r.valor(i, c).isNull() ? QString() : r.valor(i, c).toString(); };
    const int b = kPrimeraColumna;
    // A null, an empty text and "0" all leave the cell unwritten.
    if (const QString cons = t(CEmpresaCons); cons != kSinConsolidacion && !cons.isEmpty())
        h.texto(fila, b + CEmpresaCons, cons);
    for (int c : {CEmpresa, CCuenta, CTercero, CNombre})
        h.texto(fila, b + c, t(c));
    // No check for a missing date is needed for rows from lineas, since a null date can't satisfy
    // its BETWEEN; the document date has no such guarantee and is tested below.
    h.fecha(fila, b + CFecha, Hoja::fechaDe(r.valor(i, CFecha)));
    if (const QDate doc = Hoja::fechaDe(r.valor(i, CFechaDoc)); doc.isValid())
        h.fecha(fila, b + CFechaDoc, doc);
    else
        h.texto(fila, b + CFechaDoc, kSinFechaDoc);
    h.texto(fila, b + CTipo, t(CTipo));
    h.numero(fila, b + CNumero, numeroComprobante(t(CNumero)));
    for (int c : {CTipoDoc, CDocumento, CDocumento2, CDocumento3})
        h.texto(fila, b + c, t(c));
    // Amounts are passed as the query's own value, not through the text helper.
    h.monto(fila, b + CDebito, r.valor(i, CDebito));
    h.monto(fila, b + CCredito, r.valor(i, CCredito));
    h.texto(fila, b + CUsuario, t(CUsuario));
    h.texto(fila, b + CDescripcion, t(CDescripcion));
}

} // namespace

Recordset ExportacionLibro::lineas(const ConsultaLibro& q)
{
    const Dialecto& d = c_.dialecto();
    Condiciones k;
    k.agregar(QStringLiteral("M.Matriz = ?"), {normalizarCodigo(q.matriz.trimmed())});
    // A consolidated run drops only the company condition; the Matriz condition above stays and
    // bounds the group.
    if (!q.consolidado)
        k.agregar(QStringLiteral("M.Empresa = ?"), {normalizarCodigo(q.empresa.trimmed())});
    // The last day depends on the month and year: months 2 to 4 of 2023 give 2023-02-01 to
    // 2023-04-30.
    const int dias = DiasDelMes(q.mesHasta, q.ano);
    const QDate desde(q.ano, q.mesDesde, 1), hasta(q.ano, q.mesHasta, dias);
    k.agregar(QStringLiteral("M.Fecha BETWEEN ? AND ?"), {desde, hasta});
    agregarRangos(k, c_, q, QStringLiteral("M."));
    // Columns outside the GROUP BY need an aggregate, so MAX picks one value when the lines of a
    // group differ, for example in their description. Debits of 100 and 250 in one group come out
    // as a single row of 350. Text keys are sorted through the dialect's binary order.
    const QString sql =
        QStringLiteral("SELECT MAX(M.EmpresaConsolidacion) AS EmpresaConsolidacion, M.Empresa AS Empresa, "
                       "M.Cuenta AS Cuenta, M.Tercero AS Tercero, MAX(T.Nombre) AS NombreTercero, M.Fecha AS Fecha, "
                       "M.Fechadoc AS FechaDoc, M.TipoComprobante AS TipoComprobante, "
                       "M.NumeroComprobante AS NumeroComprobante, M.TipoDocumento AS TipoDocumento, "
                       "M.Documento AS Documento, MAX(M.Documento2) AS Documento2, MAX(M.Documento3) AS Documento3, "
                       "CAST(SUM(M.ValorDebito) AS BIGINT) AS ValorDebito, CAST(SUM(M.ValorCredito) AS BIGINT) AS ValorCredito, "
                       "MAX(M.Usuario) AS Usuario, MAX(M.Descripcion) AS Descripcion "
                       "FROM MOVIMIENTO M INNER JOIN TERCERO T ON T.Codigo = M.Tercero WHERE ")
        + k.texto()
        + QStringLiteral(" GROUP BY M.Empresa, M.Cuenta, M.Tercero, M.TipoComprobante, M.NumeroComprobante, M.Fecha, "
                         "M.Fechadoc, M.TipoDocumento, M.Documento ORDER BY ")
        + QStringList{d.ordenBinario(QStringLiteral("M.Cuenta")), d.ordenBinario(QStringLiteral("M.Tercero")),
                      QStringLiteral("M.Fecha"), d.ordenBinario(QStringLiteral("M.TipoComprobante")),
                      d.ordenBinario(QStringLiteral("M.NumeroComprobante")), d.ordenBinario(QStringLiteral("M.Empresa")),
                      QStringLiteral("M.Fechadoc"), d.ordenBinario(QStringLiteral("M.TipoDocumento")),
                      d.ordenBinario(QStringLiteral("M.Documento"))}
              .join(QStringLiteral(", "));
    // A first month after the last: no date lies in the range.
    if (desde > hasta)
        return Recordset();
    // The values are bound by position, so conditions must go through k, which collects the texts
    // and their values together.
    return c_.consultar(sql, k.valores, Plan::PorValores);
}

const QStringList& ExportacionLibro::encabezados()
{
    static const QStringList e{"Empresa Consolidacion", "Empresa", "Cuenta", "Tercero", "Nombre", "Fecha", "Fecha Doc",
                               "Comprobante", "Numero", "Tipo Documento", "Documento", "Documento2", "Documento3",
                               "Debito", "Credito", "Usuario", "Descripcion"};
    return e;
}

// filas must have the column order of lineas. With no rows the workbook still gets its headings;
// record 0 goes to index 2, which is row 3.
Resultado ExportacionLibro::escribir(const Recordset& filas, const QString& ruta)
{
    return escribirLibroNuevo(ruta, [&](Hoja& h) {
        const QStringList& e = encabezados();
        for (int c = 0; c < e.size(); ++c)
            h.texto(kFilaEncabezado, kPrimeraColumna + c, e[c], true);
        for (int i = 0; i < filas.cantidad(); ++i)
            escribirFila(h, kPrimeraFila + i, filas, i);
    });
}

QString ExportacionLibro::conExtension(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        return QString();
    // Only the last suffix counts, in any case: "libro.XLSX" stays as it is, while "libro.xls"
    // becomes "libro.xls.xlsx".
    if (QFileInfo(ruta).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return ruta;
    return ruta + QStringLiteral(".xlsx");
}

} // namespace lib
