#pragma once
// The work table CONSOLIDACION as its owner writes it: one row and its
// column list (key: EmpresaC, MatrizC, Empresa, Matriz, Linea, Usuario),
// and the writes of the rows that an intercompany line of the journal
// leaves for the other company of the group (its mirror rows, Tipo 1):
// the insert with the new line, the update that follows the line's
// changes, the deletion with the line; and the child vouchers' lines that
// the reopening copies back from the ledger and the approval clears once
// posted. The journal's save, its approval and reopening and the
// counterpart editor all write through here, inside their own
// transaction; the reads of a counterpart voucher are in
// consolidation/lineasconsolidacion.h.
//
//   FilaConsolidacion f = ...;                        // Empresa: who receives it
//   espejos::insertar(c, f);                          // Linea, GrupoLinea drawn here
//   espejos::actualizar(c, f, {"ValorDebito", ...});  // every target of f.LineaPertenece
//   espejos::borrar(c, empresa, matriz, usuario, lineaPertenece);
//   lineasHijos::copiarDelDiario(c, {{"Usuario", "?", {usuario}}, ...}, "M.Tipo = ?", {1});
//   lineasHijos::borrar(c, empresaC, matrizC, usuario, tipo, empresa, matriz);

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"

namespace lib {

class Conexion;

// One row of CONSOLIDACION as it is written (Conciliado and Fechadoc, when
// empty, take their defaults).
struct FilaConsolidacion {
    QString EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, NumeroComprobante;
    int Linea = 0;
    QString Cuenta;
    QDate Fecha;
    QString TipoDocumento, Documento, Documento2, Documento3, CentroCosto;
    Monto ValorDebito, ValorCredito;
    QString Tercero, Descripcion, Usuario;
    int GrupoLinea = 0;
    QString Serial;
    int TipoMovActivo = 0;
    Decimal TRM;
    Monto DebitoUS, CreditoUS;
    std::optional<QDateTime> FechaCreacion;   // none: NULL
    Decimal PorcentajeImpuesto, PorcentajeImpuesto2;
    int LineaPertenece = 0;
    QString ConceptoRetencion;
    int Tipo = 0;                             // 1: a journal line's mirror row
    std::optional<int> Conciliado;            // none: left to its default
    std::optional<QDate> Fechadoc;            // none: left to its default
};

const ListaColumnas<FilaConsolidacion>& columnasConsolidacion();

namespace espejos {

// The mirror row of a journal line: `f` as the journal wrote it for the
// receiving company `f.Empresa`, under the next line number of that
// company's counterpart voucher (its group the same number), once per
// voucher type flagged for consolidation (the flag is unique, so at most
// once); nothing when no type is flagged.
void insertar(Conexion& c, FilaConsolidacion f);
// The mirror rows of the journal line `f.LineaPertenece` of the user
// `f.Usuario` in the company `f.EmpresaC`/`f.MatrizC`, for every receiving
// company: the named columns take `f`'s values.
void actualizar(Conexion& c, const FilaConsolidacion& f, const QStringList& columnas);
// Every row that belongs to the journal line `lineaPertenece`.
void borrar(Conexion& c, const QString& empresaC, const QString& matrizC, const QString& usuario, int lineaPertenece);

} // namespace espejos

namespace lineasHijos {

// Lines copied from the ledger MOVIMIENTO (under the alias M, the rows
// `condicion` selects): every column of the list takes the ledger's column
// of the same name, unless `expresiones` gives it (EmpresaC and MatrizC,
// which the ledger does not hold, must be given). The bound values: the
// expressions' in the order of the list, then `valores`. Returns the rows
// inserted.
int copiarDelDiario(Conexion& c, const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                    const QVariantList& valores);
// The lines of one child voucher (company `empresa`/`matriz`, voucher type
// `tipo`) of the voucher the user `usuario` enters in `empresaC`/`matrizC`.
void borrar(Conexion& c, const QString& empresaC, const QString& matrizC, const QString& usuario, const QString& tipo,
            const QString& empresa, const QString& matriz);

} // namespace lineasHijos

} // namespace lib
