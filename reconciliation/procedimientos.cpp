/*
 * Finds the bank statement lines and ledger lines still open to a match and writes the marks that
 * settle them. PeriodoConciliacion carries the session's company and dates into the searches, and
 * a PeticionMovimiento says which ledger line to mark, by search or by identity. The ledger
 * queries share one row filter and one list of leading values, so SQL text and bound values must
 * change together. The ledger and statement sides are marked by separate calls, so a caller that
 * matches a pair makes both in one transaction.
 */
#include "reconciliation/procedimientos.h"

#include "database/conexion.h"
#include "services/codigos.h"
#include "services/sesion.h"
#include "services/utilidades.h"

namespace lib {

namespace {

// The ledger lines a list may show: no placeholder rows ("-"), no opening
// balance, an amount.
const QString kLineasVisibles = QStringLiteral(
    "M.TipoComprobante <> '-' AND M.NumeroComprobante <> '-' AND M.Usuario <> '-' AND M.TipoComprobante <> ? "
    "AND M.ValorDebito - M.ValorCredito <> 0");

// Ends in an open AND, so a condition must follow. Its five placeholders come before the one in
// kLineasVisibles, which is the order valoresLibro fills.
const QString kColumnasLibro = QStringLiteral(
    "SELECT M.Fecha, M.TipoComprobante AS Tipocomprobante, M.NumeroComprobante, M.TipoDocumento, M.Documento, "
    "M.Descripcion, M.ValorDebito - M.ValorCredito AS Valor, M.Conciliado, M.Linea FROM MOVIMIENTO M "
    "WHERE M.Empresa = ? AND M.Matriz = ? AND M.Cuenta = ? AND M.Fecha >= ? AND M.Fecha <= ? AND ");
const QString kOrdenLibro = QStringLiteral(" ORDER BY M.Fecha, M.TipoComprobante, M.NumeroComprobante, M.Linea");

QVariantList valoresLibro(const QString& empresa, const QString& matriz, const QString& cuenta, int mes, int ano)
{
    // The last day comes from stepping to the next month and back one day: month 2 of 2024 gives 1
    // February, then 1 March, then 29 February.
    const QDate desde(ano, mes, 1);
    return {empresa, matriz, cuenta, desde, desde.addMonths(1).addDays(-1), tipo_comprobante::saldosIniciales()};
}

LineaDelLibro conPeriodo(LineaDelLibro l, const PeriodoConciliacion& p)
{
    // The period's company and head company replace whatever the caller put in the line.
    l.empresa = p.empresa;
    l.matriz = p.matriz;
    return l;
}

} // namespace

PeriodoConciliacion PeriodoConciliacion::deLaSesion(Conexion& c)
{
    const Sesion& s = sesion();
    PeriodoConciliacion p;
    p.empresa = s.EmpresaActual;
    p.matriz = s.MatrizActual;
    p.mes = s.MesProceso;
    p.ano = s.AnoProceso;
    // A month outside 1 to 12 leaves the three dates null, while company, month and year are
    // already set.
    if (p.mes < 1 || p.mes > 12)
        return p;
    p.desde = QDate(p.ano, p.mes, 1);
    p.hasta = QDate(p.ano, p.mes, DiasDelMes(p.mes, p.ano));
    // A previous close on 31 December 2023 gives 1 January 2024 as the start.
    p.inicioEjercicio = FechaCierreEjercicioAnterior(c, p.desde).addDays(1);
    return p;
}

Recordset BuscarDatosEnConciliacion(Conexion& c, const QString& matriz, const QString& empresa, const QString& cuenta,
                                    const QDate& desde, const QDate& hasta)
{
    // The parameters arrive as matriz, empresa but the SQL binds Empresa first; both are QString,
    // so a swap would compile unnoticed.
    return c.consultar(QStringLiteral("SELECT Id, Fecha, TipoDocumento, Documento, Descripcion, Valor, Status, Linea "
                                      "FROM Conciliacion WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? "
                                      "AND Fecha >= ? AND Fecha <= ? AND Status IN (0, 9) AND Linea <> '-' "
                                      "ORDER BY Fecha, Id"),
                       {empresa, matriz, cuenta, desde, hasta});
}

Recordset BuscarDatosEnConciliacion(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta)
{
    // Starts at inicioEjercicio, not desde, so a line left open in an earlier month of the fiscal
    // year stays on the list.
    return BuscarDatosEnConciliacion(c, p.matriz, p.empresa, cuenta, p.inicioEjercicio, p.hasta);
}

Recordset BuscarDatosEnMovimiento(Conexion& c, const QString& matriz, const QString& empresa, const QString& cuenta,
                                  int mes, int ano, const QString& documento, const Monto& valor)
{
    // Document and amount only rank the rows and exclude none: a row equal in either gets 0 and
    // sorts ahead of those with 1. The amount is compared with its sign, unlike in the automatic
    // search. The two extra values follow the six of valoresLibro.
    return c.consultar(kColumnasLibro + kLineasVisibles +
                           QStringLiteral(" AND M.Conciliado IN (0, 9) ORDER BY CASE WHEN M.Documento = ? "
                                          "OR M.ValorDebito - M.ValorCredito = ? THEN 0 ELSE 1 END, "
                                          "M.Fecha, M.TipoComprobante, M.NumeroComprobante, M.Linea"),
                       valoresLibro(empresa, matriz, cuenta, mes, ano) +
                           QVariantList{documento.trimmed(), valor.aVariant()});
}

Recordset MovimientosDeLaEmpresa(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta, bool conManuales)
{
    // Lines marked 1 or 3 stay out with either filter.
    return c.consultar(kColumnasLibro + kLineasVisibles +
                           (conManuales ? QStringLiteral(" AND M.Conciliado IN (0, 2, 9)")
                                        : QStringLiteral(" AND M.Conciliado IN (0, 9)")) +
                           kOrdenLibro,
                       valoresLibro(p.empresa, p.matriz, cuenta, p.mes, p.ano));
}

PeticionMovimiento PeticionMovimiento::busqueda(const QString& documento, const Monto& monto)
{
    PeticionMovimiento m;
    m.documento = documento.trimmed();
    // The sign is dropped because the search tries both: -1500 becomes 1500 and finds ledger
    // amounts of 1500 and of -1500.
    m.montoAbsoluto = monto.abs();
    m.marca = EstadoLibro::Automatico;
    m.modo = ModoMarca::PorDocumento;
    return m;
}

PeticionMovimiento PeticionMovimiento::sobre(const LineaDelLibro& l, EstadoLibro marca)
{
    PeticionMovimiento m;
    m.linea = l;
    m.marca = marca;
    m.modo = ModoMarca::PorLinea;
    return m;
}

int ActualizarCampoEnMovimiento(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta,
                                const PeticionMovimiento& m)
{
    if (m.modo == ModoMarca::PorDocumento) {
        if (m.liberar)
            return 0;   // a search marks only a single answer: nothing of a run is left to release
        // Stricter than the lists: a line under review (9) is shown there but is no candidate
        // here.
        Recordset r = c.consultar(
            QStringLiteral("SELECT M.TipoComprobante, M.NumeroComprobante, M.Fecha, M.Linea FROM MOVIMIENTO M "
                           "WHERE M.Empresa = ? AND M.Matriz = ? AND M.Cuenta = ? AND M.Fecha >= ? AND M.Fecha <= ? "
                           "AND ") +
                kLineasVisibles +
                QStringLiteral(" AND M.Conciliado = 0 AND M.Documento = ? "
                               "AND (M.ValorDebito - M.ValorCredito = ? OR M.ValorDebito - M.ValorCredito = ?)"),
            valoresLibro(p.empresa, p.matriz, cuenta, p.mes, p.ano) +
                QVariantList{m.documento, m.montoAbsoluto.aVariant(),
                             (-m.montoAbsoluto).aVariant()});
        // The count goes back to the caller as it is: 3 means an ambiguous search with nothing
        // written, 0 a search with no answer.
        if (r.cantidad() == 1) {
            r.moverPrimero();
            const LineaDelLibro l{p.empresa, p.matriz, r.texto(QStringLiteral("TipoComprobante")),
                                  r.texto(QStringLiteral("NumeroComprobante")), r.fecha(QStringLiteral("Fecha")),
                                  int(r.entero(QStringLiteral("Linea")))};
            fijarConciliado(c, l, int(m.marca), {0});
        }
        return r.cantidad();
    }
    // In this mode the line's own identity picks the row; cuenta is not consulted.
    const LineaDelLibro l = conPeriodo(m.linea, p);
    switch (m.marca) {
    case EstadoLibro::Automatico:
    case EstadoLibro::Manual:
    case EstadoLibro::Revision:
    case EstadoLibro::MismaEmpresa:
        // only a line not matched yet takes a match, a review or the
        // reconciliation within the company
        return fijarConciliado(c, l, int(m.marca), {0, 9});
    case EstadoLibro::Pendiente:
        // No starting states are named, because a release has to reach lines already marked 1, 2
        // or 3.
        return fijarConciliado(c, l, int(m.marca));
    }
    return 0;
}

int ActualizarCampoEnConciliacion(Conexion& c, qint64 idLinea, const LineaDelLibro& libro, EstadoBanco estado)
{
    // Also gives 1 for a line already in `estado`, which lets a second ledger line join the same
    // match.
    return enlazarLinea(c, idLinea, libro, estado);
}

} // namespace lib
