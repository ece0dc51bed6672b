/*
 * Keeps one process-wide list of the columns that hold a third party's code, filled with the
 * built-in ones on first use and extended through registrar. Callers receive copies, so a later
 * registration does not alter a list they already hold.
 */
#include "accounts/columnastercero.h"

#include "database/conexion.h"

namespace lib {

namespace {
// A local static exists from the first call on, so registering during start-up does not depend on
// initialization order.
QVector<ColumnaTercero>& registro()
{
    static QVector<ColumnaTercero> r = {
        {QStringLiteral("CUENTACONTABLE"), QStringLiteral("TerceroBanco")},
        {QStringLiteral("MOVIMIENTO"), QStringLiteral("Tercero")},
        {QStringLiteral("REGISTRO"), QStringLiteral("Tercero")},
        {QStringLiteral("CONSOLIDACION"), QStringLiteral("Tercero")},
        {QStringLiteral("COMPROBANTERETENCION"), QStringLiteral("Tercero")},
        // The beneficiary of an electronic transfer (payments/).
        {QStringLiteral("TRANSFERENCIAELECTRONICA"), QStringLiteral("Tercero")},
        // The sender of a received withholding voucher (withholding/).
        {QStringLiteral("RETENCIONRECIBIDA"), QStringLiteral("Envia")},
    };
    return r;
}
} // namespace

void ColumnasTercero::registrar(const ColumnaTercero& c)
{
    // A repeated pair would make callers update and count the same column twice.
    for (const ColumnaTercero& x : registro())
        if (x.tabla.compare(c.tabla, Qt::CaseInsensitive) == 0 && x.columna.compare(c.columna, Qt::CaseInsensitive) == 0)
            return;
    registro().push_back(c);
}

QVector<ColumnaTercero> ColumnasTercero::todas() { return registro(); }

QVector<ColumnaTercero> ColumnasTercero::presentes(Conexion& c)
{
    QVector<ColumnaTercero> v;
    for (const ColumnaTercero& x : registro())
        if (c.existeTabla(x.tabla))
            v.push_back(x);
    return v;
}

} // namespace lib
