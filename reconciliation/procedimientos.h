#pragma once
// The four routines of the reconciliation that the accounting database
// once held, in C++ on the caller's connection and inside the caller's
// transaction, on both engines. Their rule (the standard one):
//
// - candidates are selected first, and a mark is written only when exactly
//   one line answers an automatic search;
// - a line already matched (statement Status 1 or 2, ledger Conciliado 1, 2
//   or 3) is never matched again;
// - a match records the ledger line's own identity on the statement line
//   and in ConciliacionEnlace (tablaconciliacion.h), so a restore finds it.
//
//   const PeriodoConciliacion p = PeriodoConciliacion::deLaSesion(c);
//   Recordset banco = BuscarDatosEnConciliacion(c, p, cuenta);
//   const int n = ActualizarCampoEnMovimiento(c, p, cuenta, PeticionMovimiento::busqueda(doc, monto));

#include <QDate>
#include <QString>

#include "database/monto.h"
#include "database/movimiento.h"
#include "database/recordset.h"
#include "reconciliation/tablaconciliacion.h"

namespace lib {

class Conexion;

// The company, its head company and the working month, with the range of
// the statement lines the window lists: from the first day of the fiscal
// year that holds the month to the month's last day.
struct PeriodoConciliacion {
    QString empresa, matriz;
    int mes = 0, ano = 0;
    QDate inicioEjercicio, desde, hasta;
    // The session's company and working month; the fiscal year from the
    // company's closing month (FechaCierreEjercicioAnterior).
    static PeriodoConciliacion deLaSesion(Conexion& c);
};

// The statement lines of the account and range still to reconcile (Status
// 0 or 9, imported lines only), in date and line order: Id, Fecha,
// TipoDocumento, Documento, Descripcion, Valor (cents), Status, Linea.
Recordset BuscarDatosEnConciliacion(Conexion& c, const QString& matriz, const QString& empresa, const QString& cuenta,
                                    const QDate& desde, const QDate& hasta);
Recordset BuscarDatosEnConciliacion(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta);

// The ledger lines of the account and month proposed for one statement
// line: every pending or for-review line, those that carry its document
// number or its amount (debit minus credit) first, so that a line paid in
// parts can be matched with its parts. Columns as the company list's:
// Fecha, Tipocomprobante, NumeroComprobante, TipoDocumento, Documento,
// Descripcion, Valor (cents), Conciliado, Linea.
Recordset BuscarDatosEnMovimiento(Conexion& c, const QString& matriz, const QString& empresa, const QString& cuenta,
                                  int mes, int ano, const QString& documento, const Monto& valor);

// The company lines of the account and month (the list "Movimiento por
// conciliar de la empresa"): pending and for review, and those matched by
// hand when asked. Same columns as above.
Recordset MovimientosDeLaEmpresa(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta, bool conManuales);

// ActualizarCampoEnMovimiento: how its lines are selected.
enum class ModoMarca : int {
    PorDocumento = 1,   // the account's pending lines of the month with the document and absolute amount
    PorLinea = 2,       // the one line named
};
struct PeticionMovimiento {
    LineaDelLibro linea;           // PorLinea (company and head company: the period's)
    QString tipoDocumento, documento;
    Monto montoAbsoluto;
    EstadoLibro marca = EstadoLibro::Pendiente;
    bool liberar = false;
    ModoMarca modo = ModoMarca::PorLinea;
    // The automatic search of one statement line.
    static PeticionMovimiento busqueda(const QString& documento, const Monto& monto);
    // A mark on one ledger line.
    static PeticionMovimiento sobre(const LineaDelLibro& l, EstadoLibro marca);
};
// Writes the mark and returns the count of lines it selected:
// PorDocumento gives the number of candidates and marks only when there is
// exactly one (so there is never a run's mark to release: `liberar` in this
// mode writes nothing and returns 0); PorLinea writes the line when its
// mark allows the new one (a match only on a pending or for-review line,
// a review or a same-company match only on a line not matched with a
// statement line; the restore on any line) and returns 1, else 0.
int ActualizarCampoEnMovimiento(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta,
                                const PeticionMovimiento& m);

// ActualizarCampoEnConciliacion: gives the statement line (by its Id) the
// status and ties it to the ledger line. Returns 1, or 0 when the line was
// no longer pending or under review.
int ActualizarCampoEnConciliacion(Conexion& c, qint64 idLinea, const LineaDelLibro& libro, EstadoBanco estado);

} // namespace lib
