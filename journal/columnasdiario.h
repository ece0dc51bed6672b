#pragma once
// The columns the journal tables share, named once for the statements that
// move lines between them (approval: REGISTRO and CONSOLIDACION into
// MOVIMIENTO through the ledger writer, database/movimiento.h; reopening
// and copy: MOVIMIENTO back into the work tables).

#include <QString>
#include <QStringList>

namespace lib::columnas_diario {

// The line columns every journal table holds under the same name, in the
// ledger's order: Linea ... FechaCreacion.
inline const QStringList& linea()
{
    static const QStringList l = {
        QStringLiteral("Linea"),        QStringLiteral("Cuenta"),        QStringLiteral("Fecha"),
        QStringLiteral("TipoDocumento"), QStringLiteral("Documento"),    QStringLiteral("Documento2"),
        QStringLiteral("Documento3"),   QStringLiteral("Tercero"),       QStringLiteral("CentroCosto"),
        QStringLiteral("ValorDebito"),  QStringLiteral("ValorCredito"),  QStringLiteral("Descripcion"),
        QStringLiteral("GrupoLinea"),   QStringLiteral("Serial"),        QStringLiteral("TipoMovActivo"),
        QStringLiteral("TRM"),          QStringLiteral("DebitoUS"),      QStringLiteral("CreditoUS"),
        QStringLiteral("FechaCreacion")};
    return l;
}

// The columns of REGISTRO that a posted line takes under the same name
// (the approval gives the rest: number, creator, links).
inline const QStringList& registroAlDiario()
{
    static const QStringList l = QStringList{QStringLiteral("Empresa"), QStringLiteral("Matriz"),
                                             QStringLiteral("TipoComprobante")} +
                                 linea() +
                                 QStringList{QStringLiteral("PorcentajeImpuesto"), QStringLiteral("PorcentajeImpuesto2"),
                                             QStringLiteral("Conciliado"), QStringLiteral("ConceptoRetencion"),
                                             QStringLiteral("Fechadoc")};
    return l;
}

// The columns of CONSOLIDACION that a posted line of a child voucher takes
// under the same name.
inline const QStringList& consolidacionAlDiario()
{
    static const QStringList l = registroAlDiario() +
                                 QStringList{QStringLiteral("LineaPertenece"), QStringLiteral("Tipo")};
    return l;
}

// "p.Linea, p.Cuenta, ..." of a list with a table alias.
inline QString con(const QString& alias, const QStringList& columnas)
{
    QStringList r;
    r.reserve(columnas.size());
    for (const QString& c : columnas)
        r << alias + QLatin1Char('.') + c;
    return r.join(QStringLiteral(", "));
}

// The number of a pending voucher that has none yet: the empty text (never
// NULL).
inline QString sinNumero() { return QStringLiteral(""); }

// The link of a voucher the consolidation did not generate.
inline QString sinConsolidacion() { return QStringLiteral("0"); }

} // namespace lib::columnas_diario
