/*
 * Builds the queries that find vouchers with IVA subject to withholding: one lists those of a
 * month, the other fetches the IVA line of a single voucher and document. Nothing is run here; the
 * caller receives the SQL text together with its values. The values are matched by position, so a
 * change to a placeholder in the text needs the same change in the list. What differs between
 * database engines is asked of the Dialecto.
 */
#include "withholding/vistaretencion.h"

#include "database/dialecto.h"
#include "services/codigos.h"

namespace lib {

namespace {
// Start of a half-open range: for 15 March the queries take dates from 1 March up to, but not
// including, 1 April.
QDate primeroDelMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }
} // namespace

// Gives one row per voucher, document, supplier and user having a non-zero line on an account
// flagged ManejaRetIVA. The withheld amount is summed separately over the withholding accounts,
// and is 0 when the document has no such line, so vouchers without withholding are listed too.
ConsultaRetencion VW_COMPROBANTERETENCION(const Dialecto& d, const QString& empresa, const QString& matriz,
                                          const QDate& mes)
{
    const QDate primero = primeroDelMes(mes);
    ConsultaRetencion q;
    q.sql = QStringLiteral(
                "SELECT M.TipoComprobante, M.NumeroComprobante, M.Tercero, T.Nombre, MIN(M.Fecha) AS Fecha, "
                "(SELECT %1 FROM MOVIMIENTO R WHERE R.Empresa = M.Empresa AND R.Matriz = M.Matriz "
                "AND R.TipoComprobante = M.TipoComprobante AND R.NumeroComprobante = M.NumeroComprobante "
                "AND R.Documento = M.Documento AND R.Fecha >= ? AND R.Fecha < ? "
                "AND R.Cuenta IN (SELECT I.CuentaRetIVA FROM CUENTACONTABLE I WHERE I.ManejaRetIVA = 1)) AS ValorRetenido, "
                "M.Documento, M.Usuario "
                "FROM MOVIMIENTO M JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta JOIN TERCERO T ON T.Codigo = M.Tercero "
                "WHERE M.Empresa = ? AND M.Matriz = ? AND C.ManejaRetIVA = 1 AND M.Fecha >= ? AND M.Fecha < ? "
                "AND M.ValorDebito + M.ValorCredito > 0 "
                "GROUP BY M.Empresa, M.Matriz, M.TipoComprobante, M.NumeroComprobante, M.Documento, M.Tercero, T.Nombre, "
                "M.Usuario ORDER BY M.TipoComprobante, %2, M.Documento")
                .arg(d.montoATexto(QStringLiteral("COALESCE(SUM(R.ValorDebito + R.ValorCredito), 0)")),
                     d.textoAEntero(QStringLiteral("M.NumeroComprobante")));
    // The first two dates belong to the subquery in the select list, which comes before the WHERE
    // clause in the text.
    q.valores = {primero, primero.addMonths(1), empresa, matriz, primero, primero.addMonths(1)};
    return q;
}

// Returns at most one row, the matching line with the lowest Linea.
ConsultaRetencion lineaIvaDelComprobante(const Dialecto& d, const QString& empresa, const QString& matriz,
                                         const QString& tipo, const QString& numero, const QString& documento,
                                         const QDate& mes)
{
    const QDate primero = primeroDelMes(mes);
    // Exempt amounts are searched over the whole calendar year, while the voucher itself must lie
    // in the given month.
    const QDate enero(mes.year(), 1, 1);
    // The exempt amount: the voucher's own 'FE' lines of the supplier, and
    // those that name it as their consolidation origin, in the year.
    const QString exento = QStringLiteral(
        "(SELECT COALESCE(SUM(E.ValorDebito + E.ValorCredito), 0) FROM MOVIMIENTO E WHERE E.TipoDocumento = ? "
        "AND E.Tercero = M.Tercero AND E.Fecha >= ? AND E.Fecha < ? AND E.Matriz = M.Matriz AND "
        "((E.Empresa = M.Empresa AND E.TipoComprobante = M.TipoComprobante AND E.NumeroComprobante = M.NumeroComprobante) "
        "OR (E.EmpresaConsolidacion = M.Empresa AND E.TipoComprobanteConsolidacion = M.TipoComprobante "
        "AND E.NumeroComprobanteConsolidacion = M.NumeroComprobante)))");
    // The voucher's own lines of the same document: the withholding on the
    // IVA account's withholding account, and the control number that
    // another line carries when the IVA line has none.
    const QString mismoDocumento = QStringLiteral(
        "FROM MOVIMIENTO X WHERE X.Empresa = M.Empresa AND X.Matriz = M.Matriz AND X.TipoComprobante = M.TipoComprobante "
        "AND X.NumeroComprobante = M.NumeroComprobante AND X.Documento = M.Documento");
    ConsultaRetencion q;
    // %2 is used twice, for the control number and for the withheld amount, and each use adds its
    // own conditions after it.
    q.sql = QStringLiteral("SELECT M.Cuenta, M.Tercero, T.Nombre, T.Telefono1, M.TipoDocumento, M.Documento, M.Documento2, "
                           "CASE WHEN COALESCE(M.Documento3, '') <> '' THEN M.Documento3 "
                           "ELSE (SELECT MIN(X.Documento3) %2 AND X.Tercero = M.Tercero AND X.Documento3 <> '') END "
                           "AS Documento3, M.Fecha, M.FechaDoc, "
                           "M.ValorDebito + M.ValorCredito AS Valor, M.PorcentajeImpuesto, "
                           "M.PorcentajeImpuesto2, %1 AS ValorExento, "
                           "(SELECT COALESCE(SUM(X.ValorDebito + X.ValorCredito), 0) %2 AND X.Cuenta IN "
                           "(SELECT I.CuentaRetIVA FROM CUENTACONTABLE I WHERE I.ManejaRetIVA = 1)) "
                           "AS ValorRetenido "
                           "FROM MOVIMIENTO M JOIN TERCERO T ON T.Codigo = M.Tercero "
                           "JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta "
                           "WHERE M.Empresa = ? AND M.Matriz = ? AND M.TipoComprobante = ? AND M.NumeroComprobante = ? "
                           "AND M.Documento = ? AND C.ManejaRetIVA = 1 AND M.Fecha >= ? AND M.Fecha < ? "
                           "ORDER BY M.Linea")
                .arg(exento, mismoDocumento) +
            d.limite(1);
    // The exempt subquery takes the first three values because it stands in the select list; the
    // %2 fragment has no placeholders of its own.
    q.valores = {tipo_documento::facturaExenta(), enero, enero.addYears(1), empresa, matriz, tipo, numero, documento,
                 primero, primero.addMonths(1)};
    return q;
}

} // namespace lib
