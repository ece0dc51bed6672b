/*
 * Reads one company's monthly ISLR withholdings from the ledger and writes them to a new workbook.
 * lista joins two variants of the same query, made by parte for legal and for natural persons, and
 * binds the month's limits for both; escribir then puts two heading rows and one row per record
 * into the sheet. The Col positions tie the two steps together: they are at once the query's
 * column order and the offset from the sheet's first used column.
 */
#include "withholding/libroislr.h"

#include <QDate>

#include "database/conexion.h"
#include "database/monto.h"
#include "ledgers/hojaxlsx.h"

namespace lib {

namespace {

// Rows and columns count from 0 here, so index 1 is column B or sheet row 2.
constexpr int kPrimeraColumna = 1;  // B
constexpr int kFilaEncabezado = 1;  // row 2
constexpr int kPrimeraFila = 3;     // row 4

// Must follow the select list of parte; its ninth column, Orden, serves the sort alone and is not
// written.
enum Col { CTercero, CFactura, CControl, CFecha, CConcepto, CValor, CPorcentaje, CRetenida };

// The lines that count, of one company in one month: a concept code that
// is not a "999" one and an ISLR concept, on an existing account.
const QString kLineas = QStringLiteral(
    "FROM MOVIMIENTO M JOIN TERCERO T ON T.Codigo = M.Tercero JOIN CUENTACONTABLE CC ON CC.Codigo = M.Cuenta "
    "WHERE M.Empresa = ? AND M.Fecha >= ? AND M.Fecha < ? AND M.Documento2 <> '' AND M.Documento2 NOT LIKE '999%' "
    "AND M.ConceptoRetencion IS NOT NULL AND M.ConceptoRetencion <> '' AND T.TipoPersona = ? ");

// One half of the list over its grouped lines G. The control number is that
// of a line of the same invoice and concept in the month; the amount
// withheld that of a line on a withholding account of the person's kind
// (of the same invoice for a legal person), 0 without one. "A line found"
// is the one with the smallest value, so the workbook is the same each time.
QString parte(bool natural)
{
    // A natural person's lines of one concept become a single row showing the highest document
    // number and the latest date, each maximum taken separately. A legal person keeps one row per
    // document, concept and date.
    const QString agrupado = natural
        ? QStringLiteral("SELECT M.Tercero, MAX(M.Documento) AS Factura, MAX(M.Fecha) AS Fecha, M.Documento2 AS Concepto, ")
        : QStringLiteral("SELECT M.Tercero, M.Documento AS Factura, M.Fecha, M.Documento2 AS Concepto, ");
    const QString grupo = natural ? QStringLiteral("GROUP BY M.Tercero, M.Documento2 ")
                                  : QStringLiteral("GROUP BY M.Tercero, M.Documento, M.Documento2, M.Fecha ");
    const QString sufijo = natural ? QStringLiteral("PN") : QStringLiteral("PJ");
    const QString mismoDocumento = natural ? QString() : QStringLiteral("AND X.Documento = G.Factura ");
    // %1 is the column suffix of the person's kind, %2 the optional same-invoice condition, %3 the
    // sort mark, and %4 to %6 the inner query. The row shows debit minus credit, but HAVING tests
    // debit plus credit: 1000 debited and 1000 credited gives 0 and still keeps its row. The LEFT
    // JOIN keeps a row whose concept is not in CONCEPTORET, without a percentage.
    return QStringLiteral(
               "SELECT G.Tercero, G.Factura, "
               "(SELECT MIN(X.Documento3) FROM MOVIMIENTO X WHERE X.Empresa = G.Empresa AND X.Tercero = G.Tercero "
               "AND X.Documento = G.Factura AND X.Documento2 <> '' AND X.Documento2 = G.Concepto "
               "AND X.Fecha >= ? AND X.Fecha < ?) AS NumeroControl, "
               "G.Fecha, G.Concepto, G.Valor, C.Porcentaje%1 AS PorcentajeRetencion, "
               "COALESCE((SELECT MIN(X.ValorDebito + X.ValorCredito) FROM MOVIMIENTO X WHERE X.Empresa = G.Empresa "
               "AND X.Tercero = G.Tercero %2AND X.Fecha >= ? AND X.Fecha < ? "
               "AND X.Cuenta IN (SELECT R.CuentaRetencion%1 FROM CONCEPTORET R WHERE R.CuentaRetencion%1 IS NOT NULL)), 0) "
               "AS CantidadRetenida, %3 AS Orden "
               "FROM (%4SUM(M.ValorDebito - M.ValorCredito) AS Valor, MAX(M.ConceptoRetencion) AS ConceptoRetencion, "
               "MAX(M.Empresa) AS Empresa %5%6HAVING SUM(M.ValorDebito + M.ValorCredito) > 0) G "
               "LEFT JOIN CONCEPTORET C ON C.Codigo = G.ConceptoRetencion")
        .arg(sufijo, mismoDocumento, natural ? QStringLiteral("1") : QStringLiteral("0"), agrupado, kLineas, grupo);
}

// Control number, date and percentage are written only when there is a usable value, so their
// cells otherwise stay empty; the other texts turn null into an empty string.
void escribirFila(Hoja& h, int fila, const Recordset& r, int i)
{
    auto t = [&](int c) { return r.valor(i, c).isNull() ? QString() : r.valor(i, c).toString(); };
    const int b = kPrimeraColumna;
    h.texto(fila, b + CTercero, t(CTercero));
    h.texto(fila, b + CFactura, t(CFactura));
    if (const QString control = t(CControl); !control.isEmpty())
        h.texto(fila, b + CControl, control);
    if (const QDate d = Hoja::fechaDe(r.valor(i, CFecha)); d.isValid())
        h.fecha(fila, b + CFecha, d);
    h.texto(fila, b + CConcepto, t(CConcepto));
    h.monto(fila, b + CValor, r.valor(i, CValor));
    if (const std::optional<Decimal> p = Decimal::desdeVariant(r.valor(i, CPorcentaje)))
        h.numero(fila, b + CPorcentaje, p->toString().toDouble());
    h.monto(fila, b + CRetenida, r.valor(i, CRetenida));
}

} // namespace

Recordset LibroRetencionIslr::lista(int mes, int ano, const QString& empresa)
{
    const QDate desde(ano, mes, 1);
    // The end is exclusive. Month 12 of 2023 runs from 1 December 2023 to before 1 January 2024.
    const QDate hasta = desde.addMonths(1);
    // Eight values per half, in the order of its placeholders: the month for the control number,
    // the month for the withheld amount, then company, month and person kind. Kind 0 comes first
    // because parte(false) opens the UNION.
    QVariantList p;
    for (int tipo : {0, 1})
        p << desde << hasta << desde << hasta << empresa << desde << hasta << tipo;
    // The ordinals stand for third party, Orden, invoice, concept and date.
    return c_.consultar(parte(false) + QStringLiteral(" UNION ALL ") + parte(true) +
                            QStringLiteral(" ORDER BY 1, 9, 2, 5, 4"),
                        p);
}

const QStringList& LibroRetencionIslr::encabezado1()
{
    static const QStringList e{QStringLiteral("Rif"),    QStringLiteral("Numero"), QStringLiteral("Numero"),
                               QString(),                QStringLiteral("Codigo"), QStringLiteral("Monto"),
                               QStringLiteral("Porcentaje"), QStringLiteral("Cantidad")};
    return e;
}

const QStringList& LibroRetencionIslr::encabezado2()
{
    static const QStringList e{QStringLiteral("Retenido"), QStringLiteral("Factura"),  QStringLiteral("Control"),
                               QStringLiteral("Fecha"),    QStringLiteral("Concepto"), QStringLiteral("Operación"),
                               QStringLiteral("Retención"), QStringLiteral("Retenida")};
    return e;
}

Resultado LibroRetencionIslr::escribir(const Recordset& filas, const QString& ruta)
{
    // Both heading lists need the same eight entries, since one index walks them together. Record
    // 0 lands on index 3, which is sheet row 4.
    return escribirLibroNuevo(ruta, [&](Hoja& h) {
        for (int c = 0; c < encabezado1().size(); ++c) {
            if (!encabezado1()[c].isEmpty())
                h.texto(kFilaEncabezado, kPrimeraColumna + c, encabezado1()[c], true);
            h.texto(kFilaEncabezado + 1, kPrimeraColumna + c, encabezado2()[c], true);
        }
        for (int i = 0; i < filas.cantidad(); ++i)
            escribirFila(h, kPrimeraFila + i, filas, i);
    });
}

} // namespace lib
