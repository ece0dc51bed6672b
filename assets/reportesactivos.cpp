/*
 * Builds the SQL text and the bound values of the asset reports and of the lists for their combos;
 * running them is left to the caller. The report sources start with the company header's columns,
 * so its values come first in the parameters, followed by the free texts of the select list and
 * then the conditions. Optional filters add a condition and its value together. Placeholders are
 * positional, so a change in the order of the text needs the same change in the values.
 */
#include "assets/reportesactivos.h"

#include "database/dialecto.h"
#include "journal/reglas/reglaslinea.h"
#include "services/codigos.h"
#include "services/sesion.h"

namespace lib {

namespace {

// The company header with a blank in its fifth column, as the adjustment
// report binds it.
QVariantList encabezadoConBlanco(const Sesion& s)
{
    QVariantList v = valoresEncabezadoLargo(s);
    // The entry is replaced and not removed, so the number of values still matches the header's
    // placeholders.
    v[4] = QStringLiteral(" ");
    return v;
}

// The two fixed-asset reports select by this code, while the list and the adjustment rows select
// by EmpresaActual.
QString empresaDe(const Sesion& s) { return s.CodigoEmpresaEncabezado; }

} // namespace

SentenciaReporte sentenciaListaActivos(const Dialecto& d, const Sesion& s)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT Serial, %1 AS Descripcion FROM ACTIVOFIJO WHERE Matriz = ? AND Empresa = ? AND "
                           "Status = ? UNION SELECT %2, %3 ORDER BY 2")
                .arg(d.concatenar({QStringLiteral("Serial"), QStringLiteral("' '"), QStringLiteral("Descripcion")}),
                     textoLibre(20), textoLibre(100));
    r.parametros = {s.MatrizActual, s.EmpresaActual, int(reglas::ActivoVigente), QStringLiteral("*"),
                    QStringLiteral("TODOS")};
    return r;
}

SentenciaReporte sentenciaMovAjusteDeprec(const Dialecto& d, const Sesion& s, const QDate& corte,
                                          const std::optional<QString>& serial)
{
    Q_UNUSED(d);
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo()
            + QStringLiteral(", M.Fecha, M.Serial, M.ValorRealHistorico, M.AjusteAcumulado, M.AjustadoMesAnterior, "
                             "M.IPC, M.Ajuste, M.ValorRealAjustado, M.Depreciacion, M.DepreciacionAjustar, "
                             "M.AjusteDepreciacion, M.DepreciacionAcumulada, ")
            + textoLibre(12)
            + QStringLiteral(" AS NombreIDEmpresa, A.Descripcion FROM MOVAJUSTEDEPRECACTIVOFIJO M JOIN ACTIVOFIJO A ON "
                             "A.Serial = M.Serial AND A.Matriz = M.Matriz AND A.Empresa = M.Empresa WHERE M.Matriz = ? "
                             "AND M.Empresa = ? AND M.Fecha <= ?");
    // The layout groups by asset: the rows come by asset and month.
    r.parametros = encabezadoConBlanco(s);
    // The label comes before the company codes because its column stands in the select list, ahead
    // of the WHERE clause.
    r.parametros << s.EtiquetaIDEmpresa << s.MatrizActual << s.EmpresaActual << corte;
    // No serial means every asset; an empty one still adds the condition and so matches no asset.
    if (serial) {
        r.sql += QStringLiteral(" AND M.Serial = ?");
        r.parametros << serial->trimmed();
    }
    r.sql += QStringLiteral(" ORDER BY M.Serial, M.Fecha");
    return r;
}

SentenciaReporte sentenciaTiposActivo(const Dialecto& d)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT Codigo, %1 AS Nombre FROM CUENTACONTABLE WHERE ActivoFijo = 1 UNION SELECT %2, %3 "
                           "ORDER BY 1")
                .arg(d.concatenar({QStringLiteral("Codigo"), QStringLiteral("' - '"), QStringLiteral("Nombre")}),
                     textoLibre(12), textoLibre(100));
    // Codes are compared as text, so the row "0" comes ahead of a code such as 152405.
    r.parametros = {QStringLiteral("0"), QStringLiteral("TODOS")};
    return r;
}

SentenciaReporte sentenciaActivoFijoResumen(const Sesion& s, const FiltroActivoFijo& f)
{
    SentenciaReporte r;
    // The range applies to the asset's purchase date, not to the date of the line. Debit and
    // credit are added because a purchase line has its amount on one side: 120000 and 0 give
    // 120000. An asset with two purchase lines gives two rows.
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo()
            + QStringLiteral(", 'ACTIVO FIJO' AS Titulo, A.Serial, 'Tipo Activo' AS EtiquetaTipo, C.Nombre, "
                             "'Fecha Compra' AS EtiquetaFecha, A.FechaAdq, A.Status, ")
            + textoLibre(12)
            + QStringLiteral(" AS NombreIDEmpresa, 'Valor Compra' AS EtiquetaValor, M.ValorDebito + M.ValorCredito AS "
                             "ValorCompra FROM ACTIVOFIJO A JOIN MOVIMIENTO M ON M.Serial = A.Serial AND M.Empresa = "
                             "A.Empresa AND M.Matriz = A.Matriz JOIN CUENTACONTABLE C ON C.Codigo = A.TipoActivo WHERE "
                             "A.Empresa = ? AND A.Matriz = ? AND M.TipoMovActivo = ? AND A.FechaAdq >= ? AND "
                             "A.FechaAdq <= ?");
    r.parametros = valoresEncabezadoLargo(s);
    r.parametros << s.EtiquetaIDEmpresa << empresaDe(s) << s.MatrizActual << int(reglas::MovCompra) << f.desde
                 << f.hasta;
    if (f.cuenta) {
        r.sql += QStringLiteral(" AND A.TipoActivo = ?");
        r.parametros << *f.cuenta;
    }
    r.sql += QStringLiteral(" ORDER BY A.Serial");
    return r;
}

SentenciaReporte sentenciaActivoFijoDetalle(const Sesion& s, const FiltroActivoFijo& f)
{
    SentenciaReporte r;
    // The text leaves a parenthesis open before the date range, and it is closed after the
    // optional purchase condition. AND binds tighter than OR, so without it the purchases would
    // escape the company and account conditions.
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo()
            + QStringLiteral(", M.Serial, C.Nombre, M.TipoComprobante, M.Fecha, M.TipoDocumento, M.ValorDebito, "
                             "M.ValorCredito, M.TipoMovActivo, A.Status, ")
            + textoLibre(12) + QStringLiteral(" AS NombreIDEmpresa, ") + textoLibre(15)
            + QStringLiteral(" AS Usuario FROM MOVIMIENTO M JOIN ACTIVOFIJO A ON A.Serial = M.Serial AND A.Empresa = "
                             "M.Empresa AND A.Matriz = M.Matriz JOIN CUENTACONTABLE C ON C.Codigo = A.TipoActivo WHERE "
                             "M.Empresa = ? AND M.Matriz = ? AND M.Serial <> '*' AND M.TipoMovActivo <> 0 AND M.Cuenta "
                             "LIKE ? AND ((M.Fecha >= ? AND M.Fecha <= ?)");
    r.parametros = valoresEncabezadoLargo(s);
    // Two free texts stand in this select list, the label and the user, so both are bound before
    // the company.
    r.parametros << s.EtiquetaIDEmpresa << s.UsuarioActual << empresaDe(s) << s.MatrizActual
                 << cuenta::patron(cuenta::PrefijoActivoFijo) << f.desde << f.hasta;
    // A purchase of January then appears in a report of February, provided it meets the other
    // conditions.
    if (f.mostrarCompra) {
        r.sql += QStringLiteral(" OR M.TipoMovActivo = ?");
        r.parametros << int(reglas::MovCompra);
    }
    r.sql += QLatin1Char(')');
    if (f.cuenta) {
        r.sql += QStringLiteral(" AND A.TipoActivo = ?");
        r.parametros << *f.cuenta;
    }
    r.sql += QStringLiteral(" ORDER BY M.TipoMovActivo");
    return r;
}

} // namespace lib
