/*
 * Holds the grid header texts and the test for bank voucher types, with the full header list built
 * on the shorter one.
 */
#include "journal/diario.h"

namespace lib::diario {

// The order follows `ColumnaGrilla`, which starts at 1, so the header of `ColDebito` (7) is at
// index 6.
const QStringList& encabezadosLinea()
{
    static const QStringList l = {
        QStringLiteral("Línea"),         QStringLiteral("Cuenta"),           QStringLiteral("Tercero"),
        QStringLiteral("Tipo Doc."),     QStringLiteral("Nº Documento"),     QStringLiteral("C. Costo"),
        QStringLiteral("Débito"),        QStringLiteral("Crédito"),          QStringLiteral("Descripción"),
        QStringLiteral("NombreCuenta"),  QStringLiteral("NombreTercero"),    QStringLiteral("NombreDocumento"),
        QStringLiteral("GrupoCosto"),    QStringLiteral("SerialActivo"),     QStringLiteral("TipoMovActivo"),
        QStringLiteral("TRM"),           QStringLiteral("Valor Debito US"),  QStringLiteral("Valor Credito US"),
    };
    return l;
}

// Appends seven headers to the shared 18, giving `ColumnasGrilla` (25); a column inserted in the
// shared list shifts these too, so the enum must follow.
const QStringList& encabezadosGrilla()
{
    static const QStringList l = encabezadosLinea() + QStringList{
        QStringLiteral("Documento2"),    QStringLiteral("Documento3"),       QStringLiteral("FechaCreacion"),
        QStringLiteral("Conciliado"),    QStringLiteral("CodigoConceptoRet"), QStringLiteral("Nombre Concepto"),
        QStringLiteral("Fecha"),
    };
    return l;
}

bool esTipoComprobanteBanco(int tipo) { return tipo == 2 || tipo == 3 || tipo == 4 || tipo == 7; }

} // namespace lib::diario
