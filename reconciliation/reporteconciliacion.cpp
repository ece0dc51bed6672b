/*
 * Builds the single SQL query, with its bound values, that feeds the reconciliation report.
 * deLaSesion gathers period, account, header and user; origenConciliacion then calls parte once
 * for a single list or four times for Todas, and each call appends one SELECT and its values. The
 * SELECTs end up in one UNION ALL, so they must keep the same columns in the same positions, and
 * the values must follow the placeholders from left to right across the whole text.
 */
#include "reconciliation/reporteconciliacion.h"

#include "reports/encabezado.h"
#include "reconciliation/procedimientos.h"
#include "services/codigos.h"
#include "services/sesion.h"

namespace lib {

// The text doubles as the section title, which parte binds as column 22.
QString tituloLista(ListaConciliacion l)
{
    switch (l) {
    case ListaConciliacion::SinConciliarEmpresa: return QStringLiteral("DOCUMENTOS SIN CONCILIAR DE LA EMPRESA");
    case ListaConciliacion::SinConciliarBanco: return QStringLiteral("DOCUMENTOS SIN CONCILIAR DEL BANCO");
    case ListaConciliacion::RevisarEmpresa: return QStringLiteral("DOCUMENTOS POR REVISAR DE LA EMPRESA");
    case ListaConciliacion::RevisarBanco: return QStringLiteral("DOCUMENTOS POR REVISAR DEL BANCO");
    case ListaConciliacion::Todas: return QStringLiteral("CONCILIACIÓN BANCARIA");
    }
    return {};
}

namespace {

// A bare placeholder in a select list has no column to take a type from; the cast makes Orden an
// integer in each SELECT of the union.
QString ordenLibre() { return QStringLiteral("CAST(? AS INTEGER)"); }

// The header columns 1-12, bound.
QString encabezado(const QString& alias)
{
    // arg() acts on its own literal alone, not on the pieces joined around it. The width 10 is
    // that of a dd/MM/yyyy date.
    return QStringLiteral("SELECT ") + columnasEncabezadoLargo() + QStringLiteral(", %1.Cuenta, C.Nombre, ").arg(alias) +
           textoLibre(10) + QStringLiteral(" AS Desde, ") + textoLibre(10) + QStringLiteral(" AS Hasta, ");
}

QVariantList valoresEncabezado(const DatosReporteConciliacion& d)
{
    return d.encabezado + QVariantList{d.desde.toString(QStringLiteral("dd/MM/yyyy")),
                                       d.hasta.toString(QStringLiteral("dd/MM/yyyy"))};
}

void parte(ListaConciliacion l, const DatosReporteConciliacion& d, QStringList& sql, QVariantList& v)
{
    // Expects one of the four single lists: Todas would leave both flags false and build the open
    // bank list.
    const bool empresa = l == ListaConciliacion::SinConciliarEmpresa || l == ListaConciliacion::RevisarEmpresa;
    const bool revisar = l == ListaConciliacion::RevisarEmpresa || l == ListaConciliacion::RevisarBanco;
    if (empresa) {
        // Repeats the row conditions of the ledger lists in procedimientos.cpp; change both
        // together or paper and screen will differ. The join is an inner one, so a line whose
        // account has no CUENTACONTABLE row does not print.
        sql << encabezado(QStringLiteral("M")) +
                   QStringLiteral("M.Fecha, M.TipoComprobante, M.NumeroComprobante, M.TipoDocumento, M.Documento, "
                                  "M.Descripcion, ") + textoLibre(15) +
                   QStringLiteral(" AS UsuarioReporte, M.ValorDebito - M.ValorCredito AS Valor, M.Usuario, ") +
                   textoLibre(60) + QStringLiteral(" AS Seccion, ") + ordenLibre() + QStringLiteral(" AS Orden FROM MOVIMIENTO M JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta "
                                  "WHERE M.Empresa = ? AND M.Matriz = ? AND M.Cuenta = ? AND M.Fecha >= ? AND M.Fecha <= ? "
                                  "AND M.TipoComprobante <> '-' AND M.NumeroComprobante <> '-' AND M.Usuario <> '-' "
                                  "AND M.TipoComprobante <> ? AND M.ValorDebito - M.ValorCredito <> 0 ") +
                   (revisar ? QStringLiteral("AND M.Conciliado = 9") : QStringLiteral("AND M.Conciliado IN (0, 9)"));
        // Appending a QVariantList adds its elements one by one, so the header values stay flat.
        // User, title and order fill the select list, and the last six values the WHERE.
        v << valoresEncabezado(d) << d.usuario << tituloLista(l) << int(l) << d.empresa << d.matriz << d.cuenta << d.desde
          << d.hasta << tipo_comprobante::saldosIniciales();
    } else {
        sql << encabezado(QStringLiteral("K")) +
                   QStringLiteral("K.Fecha, K.TipoComprobante, K.NumeroComprobante, K.TipoDocumento, K.Documento, "
                                  "K.Descripcion, ") + textoLibre(15) +
                   QStringLiteral(" AS UsuarioReporte, K.Valor, ") + textoLibre(15) + QStringLiteral(" AS Usuario, ") +
                   textoLibre(60) + QStringLiteral(" AS Seccion, ") + ordenLibre() + QStringLiteral(" AS Orden "
                                  "FROM Conciliacion K JOIN CUENTACONTABLE C ON C.Codigo = K.Cuenta "
                                  "WHERE K.Empresa = ? AND K.Matriz = ? AND K.Cuenta = ? AND K.Fecha >= ? AND K.Fecha <= ? "
                                  "AND K.Linea <> '-' ") +
                   (revisar ? QStringLiteral("AND K.Status = 9") : QStringLiteral("AND K.Status IN (0, 9)"));
        // The extra QString() fills column 21, where the company SELECT has M.Usuario, and keeps
        // the two sides aligned.
        v << valoresEncabezado(d) << d.usuario << QString() << tituloLista(l) << int(l) << d.empresa << d.matriz
          << d.cuenta << d.inicioEjercicio << d.hasta;
    }
}

} // namespace

DatosReporteConciliacion DatosReporteConciliacion::deLaSesion(Conexion& c, const QString& cuenta)
{
    const PeriodoConciliacion p = PeriodoConciliacion::deLaSesion(c);
    DatosReporteConciliacion d;
    d.empresa = p.empresa;
    d.matriz = p.matriz;
    d.cuenta = cuenta.trimmed();
    d.inicioEjercicio = p.inicioEjercicio;
    d.desde = p.desde;
    d.hasta = p.hasta;
    d.encabezado = valoresEncabezadoLargo(sesion());
    d.usuario = sesion().UsuarioActual;
    return d;
}

OrigenReporte origenConciliacion(ListaConciliacion l, const DatosReporteConciliacion& d)
{
    QStringList sql;
    QVariantList v;
    // A line under review passes both filters, so Todas prints it twice: a ledger line with
    // Conciliado 9 appears in section 0 and again in section 2.
    if (l == ListaConciliacion::Todas) {
        for (ListaConciliacion p : {ListaConciliacion::SinConciliarEmpresa, ListaConciliacion::SinConciliarBanco,
                                    ListaConciliacion::RevisarEmpresa, ListaConciliacion::RevisarBanco})
            parte(p, d, sql, v);
    } else {
        parte(l, d, sql, v);
    }
    // UNION ALL keeps equal rows: two bank charges with the same date, document and amount are
    // separate lines, and with no Id selected a plain UNION would merge them. The sort goes by
    // position, Orden then Fecha, so a column inserted ahead of them shifts both numbers.
    return OrigenReporte::consulta(sql.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 23, 13"), v);
}

} // namespace lib
