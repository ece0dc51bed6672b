/*
 * Maps the rows of CONSOLIDACION to FilaConsolidacion and holds the statements that write them.
 * The espejos functions keep the mirror rows of single journal lines in step, linked through
 * LineaPertenece; the lineasHijos functions copy journal rows in bulk and remove a whole
 * counterpart voucher. Inserts and updates take their columns from the one list in
 * columnasConsolidacion(), while the deletes name their conditions directly. No function opens a
 * transaction, so a caller that needs several steps to succeed together has to provide one.
 */
#include "consolidation/tabla/tablaconsolidacion.h"

#include "database/conexion.h"
#include "database/movimiento.h"
#include "database/recordset.h"

namespace lib {

// Entries made with clave() form the row's key: the two company pairs, Linea and Usuario. The
// others are plain data. A new column of the table needs an entry here, or the inserts leave it
// out and actualizar() rejects its name.
const ListaColumnas<FilaConsolidacion>& columnasConsolidacion()
{
    using F = FilaConsolidacion;
    using L = ListaColumnas<F>;
    static const L l(QStringLiteral("CONSOLIDACION"),
                     {L::clave("EmpresaC", &F::EmpresaC),
                      L::clave("MatrizC", &F::MatrizC),
                      L::clave("Empresa", &F::Empresa),
                      L::clave("Matriz", &F::Matriz),
                      L::campo("TipoComprobante", &F::TipoComprobante),
                      L::campo("NumeroComprobante", &F::NumeroComprobante),
                      L::clave("Linea", &F::Linea),
                      L::campo("Cuenta", &F::Cuenta),
                      L::campo("Fecha", &F::Fecha),
                      L::campo("TipoDocumento", &F::TipoDocumento),
                      L::campo("Documento", &F::Documento),
                      L::campo("Documento2", &F::Documento2),
                      L::campo("Documento3", &F::Documento3),
                      L::campo("CentroCosto", &F::CentroCosto),
                      L::campo("ValorDebito", &F::ValorDebito),
                      L::campo("ValorCredito", &F::ValorCredito),
                      L::campo("Tercero", &F::Tercero),
                      L::campo("Descripcion", &F::Descripcion),
                      L::clave("Usuario", &F::Usuario),
                      L::campo("GrupoLinea", &F::GrupoLinea),
                      L::campo("Serial", &F::Serial),
                      L::campo("TipoMovActivo", &F::TipoMovActivo),
                      L::campo("TRM", &F::TRM),
                      L::campo("DebitoUS", &F::DebitoUS),
                      L::campo("CreditoUS", &F::CreditoUS),
                      L::campo("FechaCreacion", &F::FechaCreacion),
                      L::campo("PorcentajeImpuesto", &F::PorcentajeImpuesto),
                      L::campo("PorcentajeImpuesto2", &F::PorcentajeImpuesto2),
                      L::campo("LineaPertenece", &F::LineaPertenece),
                      L::campo("ConceptoRetencion", &F::ConceptoRetencion),
                      L::campo("Tipo", &F::Tipo),
                      L::campo("Conciliado", &F::Conciliado),
                      L::campo("Fechadoc", &F::Fechadoc)});
    return l;
}

namespace espejos {

// The row is taken by value because its numbers, Tipo and voucher type are overwritten here; the
// caller's copy stays unchanged, and values it set in those fields are ignored.
void insertar(Conexion& c, FilaConsolidacion f)
{
    const Recordset tipos =
        c.consultar(QStringLiteral("SELECT Codigo FROM COMPROBANTE WHERE Consolidacion = 1 ORDER BY Codigo"));
    // Without a voucher type flagged for consolidation there is nowhere to put a mirror, and the
    // call ends without an error or a row.
    if (tipos.cantidad() == 0)
        return;
    const QVariant max = c.valor(QStringLiteral("SELECT MAX(Linea) FROM CONSOLIDACION WHERE Usuario = ? AND "
                                                "EmpresaC = ? AND MatrizC = ? AND Empresa = ?"),
                                 {f.Usuario, f.EmpresaC, f.MatrizC, f.Empresa});
    // A mirror forms a group of its own, so both numbers are equal: a highest Linea of 4 gives 5
    // for both, and null, from no rows, gives 1.
    f.Linea = f.GrupoLinea = (max.isNull() ? 0 : max.toInt()) + 1;
    // Tipo 1 marks the row as a mirror. actualizar() finds it by this value, and the counterpart
    // editor locks it.
    f.Tipo = 1;
    for (int i = 0; i < tipos.cantidad(); ++i) {
        f.TipoComprobante = tipos.valor(i, 0).toString();
        columnasConsolidacion().insertar(c, f);
    }
}

// Copies the named columns from f to the mirrors of the line f.LineaPertenece. The columns Fecha
// and Descripcion give "SET Fecha = ?, Descripcion = ?" with those two values first and the four
// of the condition after them. The list must not be empty, since SET would then have nothing to
// assign.
void actualizar(Conexion& c, const FilaConsolidacion& f, const QStringList& columnas)
{
    // Not the row's key: every receiving company's mirror of the line.
    QStringList sets;
    QVariantList v;
    for (const QString& col : columnas) {
        const auto* campo = columnasConsolidacion().campoDe(col);
        // An unknown name throws before the statement runs, so no row is changed. Only names from
        // the column list reach the SQL text.
        if (!campo)
            throw std::invalid_argument("espejos::actualizar: " + col.toStdString() + " no es una columna de CONSOLIDACION");
        sets << campo->columna + QStringLiteral(" = ?");
        v << campo->leerCampo(f);
    }
    // These follow the new values because the placeholders of WHERE come after those of SET.
    v << f.LineaPertenece << f.EmpresaC << f.MatrizC << f.Usuario;
    c.ejecutar(QStringLiteral("UPDATE CONSOLIDACION SET ") + sets.join(QStringLiteral(", "))
                   + QStringLiteral(" WHERE Tipo = 1 AND LineaPertenece = ? AND EmpresaC = ? AND MatrizC = ? AND Usuario = ?"),
               v);
}

// There is no condition on Tipo, Empresa or voucher type: every row that belongs to the journal
// line goes, for each receiving company. The codes are bound as given, so they must already have
// the form in which they are stored.
void borrar(Conexion& c, const QString& empresaC, const QString& matrizC, const QString& usuario, int lineaPertenece)
{
    c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION WHERE EmpresaC = ? AND MatrizC = ? AND Usuario = ? AND "
                              "LineaPertenece = ?"),
               {empresaC, matrizC, usuario, lineaPertenece});
}

} // namespace espejos

namespace lineasHijos {

// The rows are selected from the journal's table under the alias M, so condicion and the
// expressions must use that alias, and valores must match the placeholders. The result of
// insertarDesde() is passed on unchanged.
int copiarDelDiario(Conexion& c, const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                    const QVariantList& valores)
{
    return columnasConsolidacion().insertarDesde(c, columnasMovimiento(), QStringLiteral("M"), expresiones, condicion,
                                                 valores);
}

// Removes one voucher type between one originating and one target company for the user, whatever
// Linea, Tipo or LineaPertenece its rows have. Other target companies keep theirs.
void borrar(Conexion& c, const QString& empresaC, const QString& matrizC, const QString& usuario, const QString& tipo,
            const QString& empresa, const QString& matriz)
{
    c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION WHERE EmpresaC = ? AND MatrizC = ? AND TipoComprobante = ? "
                              "AND Usuario = ? AND Empresa = ? AND Matriz = ?"),
               {empresaC, matrizC, tipo, usuario, empresa, matriz});
}

} // namespace lineasHijos

} // namespace lib
