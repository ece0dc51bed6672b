/*
 * Builds the SQL text and bound values of several accounting listings: journal book, open items,
 * voucher reprint, verification list, third parties and page foliation. Nothing is run here; each
 * sentencia function returns a SentenciaReporte. The verificar functions judge typed values and
 * return a Resultado, and the builders do not repeat those checks. Markers are positional, so the
 * values must be appended in the order their markers stand in the text: usually the header, the
 * other selected values, then those of the WHERE clause. Code cleaning, the month filter and the
 * header columns are shared helpers.
 */
#include "ledgers/listados.h"

#include <QStringList>

#include "database/conexion.h"
#include "services/utilidades.h"

namespace lib {

namespace {

// The third-party code that sentenciaTerceros leaves out of its listing.
const QString kNinguno = QStringLiteral("*");
// Printed in the open items in place of the opening voucher's type.
const QString kTipoEnBlanco = QStringLiteral(" ");
// The value of CUENTACONTABLE.ControlPago that brings an account into the open items.
constexpr int kControlPago = 1;
// This and the next two are lengths handed to textoLibre for the tax-id label, the month name and
// the book title.
constexpr int kLargoEtiqueta = 12;
constexpr int kLargoMes = 20;
constexpr int kLargoLibro = 50;
// The years esAno accepts, both ends included. agregarMes uses the lower one too, since QDate also
// takes negative years as valid.
constexpr int kPrimerAno = 1;
constexpr int kUltimoAno = 9999;

// Codes are trimmed and normalized before they are bound, so that a typed code is compared in one
// fixed form. Every code filter in these builders passes through here.
QString codigo(const QString& s) { return normalizarCodigo(s.trimmed()); }
// A text of blanks alone counts as not given, which makes the range filters that test it drop out.
bool dado(const QString& s) { return !s.trimmed().isEmpty(); }

// A marker for a whole number in a select list. No column stands beside it to give it a type, so
// the cast does.
QString entero() { return QStringLiteral("CAST(? AS INTEGER)"); }

// The seven header columns (the journal book, the third parties): name,
// header code, a blank and the phone, an empty text, address, head company
// and its name.
QString columnasEncabezadoCorto()
{
    // The order must stay that of valoresCorto: the seven markers are told apart by position
    // alone, and the alias is only the name the layout reads.
    static const char* nombres[] = {"NombreEmpresa", "CodigoEmpresa", "TelefonoEmpresa", "Vacio",
                                    "DireccionEmpresa", "CodigoMatriz", "NombreMatriz"};
    QStringList cols;
    // Each name yields one marker, so a name added here needs a value added in valoresCorto, or
    // every later value of the statement moves one place.
    for (const char* n : nombres)
        cols << textoLibre() + QStringLiteral(" AS ") + QLatin1String(n);
    return cols.join(QStringLiteral(", "));
}
// Gives one value for each column of columnasEncabezadoCorto, in the same order. Callers append it
// first, because the header opens their select list.
QVariantList valoresCorto(const EncabezadoLibro& e)
{
    return {e.nombreEmpresa, e.codigoEmpresa, QStringLiteral(" ") + e.telefono, QString(QLatin1String("")), e.direccion,
            e.matriz, e.nombreMatriz};
}
// The eight of the long layout (columnasEncabezadoLargo): name, header code,
// an empty text, a blank and the phone, an empty text, address, head
// company and its name.
QVariantList valoresLargo(const EncabezadoLibro& e)
{
    // The empty text in third place pushes the phone to fourth, where valoresCorto has it third.
    // The two lists are therefore not interchangeable, and each goes with its own column function.
    return {e.nombreEmpresa, e.codigoEmpresa, QString(QLatin1String("")), QStringLiteral(" ") + e.telefono,
            QString(QLatin1String("")), e.direccion, e.matriz, e.nombreMatriz};
}

// The lines of one calendar month, on the date column `fecha`. A year no
// date can hold (0) matches no line.
void agregarMes(Condiciones& k, const Conexion& c, const QString& fecha, int ano, int mes)
{
    // An impossible year or month gives an invalid date here rather than an error; the test below
    // sends it to the other branch.
    const QDate primero(ano, mes, 1);
    if (primero.isValid() && ano >= kPrimerAno) {
        // The month becomes a closed range of dates, leap years included: year 2024, month 2 binds
        // 2024-02-01 and 2024-02-29. The column stays bare, with no function around it.
        k.agregar(fecha + QStringLiteral(" BETWEEN ? AND ?"), {primero, QDate(ano, mes, primero.daysInMonth())});
        return;
    }
    // Year and month are compared as numbers here, so a value such as year 0 can be bound without
    // building a date. The clause still takes two values, like the range above.
    const Dialecto& d = c.dialecto();
    k.agregar(d.ano(fecha) + QStringLiteral(" = ? AND ") + d.mes(fecha) + QStringLiteral(" = ?"), {ano, mes});
}

// A code column sorted as a number where it holds one, by its text among
// the zeros otherwise.
QString ordenNumerico(const Conexion& c, const QString& columna)
{
    // The number comes first, so "2" sorts before "10". The text is the second key and settles
    // codes of equal number, such as "01" and "1", in a fixed order.
    const Dialecto& d = c.dialecto();
    return d.textoAEntero(columna) + QStringLiteral(", ") + d.ordenBinario(columna);
}

// Accepts plain digits giving a year from 1 to 9999, blanks around them allowed. "2024" passes;
// "", "0", "12a" and "10000" do not.
bool esAno(const QString& texto)
{
    // The digits are tested one by one because toInt alone would also take a sign, as in "+2024".
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    // A run of digits too long for an int leaves ok false, so it is refused instead of wrapping
    // round.
    bool ok = false;
    const int ano = t.toInt(&ok);
    return ok && ano >= kPrimerAno && ano <= kUltimoAno;
}

} // namespace

// Reads the number a text begins with, after trimming: "12a" gives 12. A text that starts with no
// digit, "-5" among them, gives 0, and so does a number too large for an int; the caller cannot
// tell these from a real 0.
int digitosIniciales(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n) >= QLatin1Char('0') && t.at(n) <= QLatin1Char('9'))
        ++n;
    bool ok = false;
    const int v = t.left(n).toInt(&ok);
    return ok ? v : 0;
}

// ---------------------------------------------------------------- journal book

SentenciaReporte sentenciaLibroDiario(const Conexion& c, const ConsultaDiario& q)
{
    // One row per voucher type, or per type and account when q.detalle is set, with the month's
    // debits and credits summed.
    const EncabezadoLibro& e = q.encabezado;
    Condiciones k;
    agregarMes(k, c, QStringLiteral("M.Fecha"), q.ano, q.mes);
    k.agregar(QStringLiteral("M.Matriz = ?"), {codigo(q.matriz)});
    // The head company is already fixed above, so leaving this condition out widens the run to
    // every company under it.
    if (!q.consolidado)
        k.agregar(QStringLiteral("M.Empresa = ?"), {codigo(q.empresa)});

    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoCorto() + QStringLiteral(", M.TipoComprobante AS TipoComprobante, ");
    // These columns need the CUENTACONTABLE join and the wider grouping added further down under
    // the same flag; the three must change together.
    if (q.detalle)
        r.sql += QStringLiteral("M.Cuenta AS Cuenta, MAX(CC.Nombre) AS NombreCuenta, ");
    // Names are not in the GROUP BY, so MAX picks the one name each group has. The casts keep the
    // sums 64-bit integers whatever type the database gives to SUM.
    r.sql += QStringLiteral("MAX(C.Nombre) AS NombreComprobante, CAST(SUM(M.ValorDebito) AS BIGINT) AS ValorDebito, "
                            "CAST(SUM(M.ValorCredito) AS BIGINT) AS ValorCredito, ")
        + textoLibre(kLargoMes) + QStringLiteral(" AS NombreMes, ") + entero() + QStringLiteral(" AS Ano, ") + textoLibre()
        + QStringLiteral(" AS NombreUsuario, ") + textoLibre(kLargoEtiqueta) + QStringLiteral(" AS \"NombreIdEmpresa\", ") + entero()
        + QStringLiteral(" AS Consolidado FROM MOVIMIENTO M INNER JOIN COMPROBANTE C ON M.TipoComprobante = C.Codigo");
    // An inner join: a line whose account is not catalogued is left out of the detailed book,
    // though the summary still counts it.
    if (q.detalle)
        r.sql += QStringLiteral(" INNER JOIN CUENTACONTABLE CC ON M.Cuenta = CC.Codigo");
    r.sql += QStringLiteral(" WHERE ") + k.texto();
    const QString grupo = q.detalle ? QStringLiteral("M.TipoComprobante, M.Cuenta") : QStringLiteral("M.TipoComprobante");
    const QString orden = q.detalle ? c.dialecto().ordenBinario(QStringLiteral("M.TipoComprobante")) + QStringLiteral(", ")
                                          + c.dialecto().ordenBinario(QStringLiteral("M.Cuenta"))
                                    : c.dialecto().ordenBinario(QStringLiteral("M.TipoComprobante"));
    r.sql += QStringLiteral(" GROUP BY ") + grupo + QStringLiteral(" ORDER BY ") + orden;
    // Follows the markers from left to right: header, month name, year, user, tax-id label,
    // consolidated flag, then the WHERE values. A column moved in the text has to move here as
    // well.
    r.parametros << valoresCorto(e) << q.nombreMes << q.ano << e.usuario << e.etiquetaId << (q.consolidado ? 1 : 0)
                 << k.valores;
    return r;
}

// ---------------------------------------------------------------- open items

Resultado verificarAnoControlPago(const QString& texto, const QString& foco)
{
    // Only the year is judged. The refusal carries the name of the control to focus, which the
    // reprint and verification checks do not.
    if (!esAno(texto))
        return Resultado::rechazo(QStringLiteral("¡Debe seleccionar un año valido...!"), foco);
    return Resultado::exito();
}

// Nets debits against credits by account, document type, document and third party, from the start
// of the fiscal year to the end of the month, and keeps what does not cancel. A document debited
// 1000 and credited 400 prints 600; credited 1000, it disappears.
SentenciaReporte sentenciaControlPago(const Conexion& c, const ConsultaControlPago& q)
{
    const Dialecto& d = c.dialecto();
    const EncabezadoLibro& e = q.encabezado;
    // DiasDelMes takes the month before the year, the reverse of QDate.
    const QDate fin(q.ano, q.mes, DiasDelMes(q.mes, q.ano));
    // No closing month read: a December closing, the calendar year.
    const QDate inicio = q.inicioEjercicio.isValid() ? q.inicioEjercicio : QDate(q.ano, 1, 1);
    Condiciones k;
    k.agregar(QStringLiteral("M.Matriz = ? AND CC.ControlPago = ?"), {codigo(q.matriz), kControlPago});
    if (!q.consolidado)
        k.agregar(QStringLiteral("M.Empresa = ?"), {codigo(q.empresa)});
    // Opening vouchers are not filtered out, so balances brought forward count as part of what is
    // open.
    k.agregar(QStringLiteral("M.Fecha BETWEEN ? AND ?"), {inicio, fin});
    // The range needs both bounds; with only one given, all third parties are listed. The column
    // is compared in binary order, the same order used to sort the rows.
    if (dado(q.terceroDesde) && dado(q.terceroHasta))
        k.agregar(d.ordenBinario(QStringLiteral("M.Tercero")) + QStringLiteral(" BETWEEN ? AND ?"),
                  {codigo(q.terceroDesde), codigo(q.terceroHasta)});

    SentenciaReporte r;
    // The item's date is the earliest creation date of its lines, and the earliest posting date
    // only when none of them has one, since MIN skips nulls. The type and number shown are the
    // greatest of the group.
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo()
        + QStringLiteral(", CASE WHEN MAX(M.TipoComprobante) = ? THEN ? ELSE MAX(M.TipoComprobante) END AS TipoComprobante, "
                         "'' AS Vacio3, MAX(M.NumeroComprobante) AS NumeroComprobante, M.Cuenta AS Cuenta, "
                         "MAX(CC.Nombre) AS NombreCuenta, COALESCE(MIN(M.FechaCreacion), MIN(M.Fecha)) AS FechaPartida, "
                         "M.TipoDocumento AS TipoDocumento, '' AS Vacio4, M.Documento AS Documento, M.Tercero AS Tercero, "
                         "MAX(T.Nombre) AS NombreTercero, CAST(SUM(M.ValorDebito - M.ValorCredito) AS BIGINT) AS \"saldo\", ")
        + textoLibre(kLargoEtiqueta) + QStringLiteral(" AS \"NombreIDEmpresa\", ") + entero() + QStringLiteral(" AS Mes, ")
        + entero()
        + QStringLiteral(" AS Ano FROM MOVIMIENTO M INNER JOIN CUENTACONTABLE CC ON M.Cuenta = CC.Codigo "
                         "INNER JOIN TERCERO T ON M.Tercero = T.Codigo WHERE ")
        + k.texto()
        + QStringLiteral(" GROUP BY M.Cuenta, M.TipoDocumento, M.Documento, M.Tercero "
                         "HAVING SUM(M.ValorDebito - M.ValorCredito) <> 0 ORDER BY ")
        + d.ordenBinario(QStringLiteral("M.Tercero")) + QStringLiteral(", FechaPartida, ")
        + d.ordenBinario(QStringLiteral("M.Documento"));
    // After the header come the two values of the CASE, the opening type to look for and the blank
    // that replaces it, ahead of the label, month and year.
    r.parametros << valoresLargo(e) << tipo_comprobante::saldosIniciales() << kTipoEnBlanco << e.etiquetaId << q.mes << q.ano
                 << k.valores;
    return r;
}

// ---------------------------------------------------------------- voucher reprint

bool ConsultaReimpresion::conRango() const { return dado(desde) && dado(hasta); }

// Lists the voucher types to choose from, without the opening one. The function returns bare SQL
// with no list of values, so the code, a constant of the program, is joined into the text.
QString sqlBuscarTipoReimpresion()
{
    return QStringLiteral("SELECT Codigo, Nombre FROM COMPROBANTE WHERE Codigo <> '") + tipo_comprobante::saldosIniciales()
        + QStringLiteral("' ORDER BY Codigo");
}

// Stops at the first failure, type before year. The type need only be non-blank; whether it exists
// in the catalogue is not looked up.
Resultado verificarReimpresion(const QString& tipo, const QString& ano)
{
    if (!dado(tipo))
        return Resultado::error(QStringLiteral("¡Debe seleccionar un tipo de comprobante!"));
    if (!esAno(ano))
        return Resultado::error(QStringLiteral("¡Debe seleccionar un año valido...!"));
    return Resultado::exito();
}

namespace {

// The joins of every reprinted line: voucher and document types, account,
// third party, cost centre and user, all required.
const QString kUnionesReimpresion = QStringLiteral(
    " INNER JOIN COMPROBANTE C ON M.TipoComprobante = C.Codigo"
    " INNER JOIN DOCUMENTO D ON M.TipoDocumento = D.Codigo"
    " INNER JOIN CUENTACONTABLE CC ON M.Cuenta = CC.Codigo"
    " INNER JOIN TERCERO T ON M.Tercero = T.Codigo"
    " INNER JOIN CENTROCOSTO CE ON M.CentroCosto = CE.Codigo"
    " INNER JOIN USUARIOS U ON M.Usuario = U.CodUsuario");

// The range of numbers on a number column, compared as 64-bit numbers.
void agregarRangoNumeros(Condiciones& k, const Conexion& c, const QString& columna, const ConsultaReimpresion& q)
{
    // Without both bounds no condition is added and the whole month is reprinted.
    if (!q.conRango())
        return;
    // Voucher numbers are stored as text, where "10" would come before "9"; converting the column
    // lets a range of 9 to 10 find both. A bound that is not a number is read as 0.
    k.agregar(QStringLiteral("? <= ") + c.dialecto().textoAEntero(columna) + QStringLiteral(" AND ")
                  + c.dialecto().textoAEntero(columna) + QStringLiteral(" <= ?"),
              {q.desde.trimmed().toLongLong(), q.hasta.trimmed().toLongLong()});
}

} // namespace

// Joins two sets of lines with a UNION: the vouchers of the company itself, and the lines that
// name it in their consolidation columns. Both halves must give the same columns in the same
// order, since a UNION matches them by position and takes their names from the first.
SentenciaReporte sentenciaReimpresion(const Conexion& c, const ConsultaReimpresion& q)
{
    const Dialecto& d = c.dialecto();
    const EncabezadoLibro& e = q.encabezado;
    const QString numero = d.textoAEntero(QStringLiteral("M.NumeroComprobante"));
    // One text per voucher, made of company, head company, type and number, returned as
    // CriterioGrupo to tell one voucher's lines from the next.
    const QString grupo = d.concatenar({QStringLiteral("M.Empresa"), QStringLiteral("M.Matriz"),
                                        QStringLiteral("M.TipoComprobante"), QStringLiteral("M.NumeroComprobante")});

    // First half: the line's own company, type and number are matched.
    Condiciones propias;
    propias.agregar(QStringLiteral("M.Empresa = ? AND M.Matriz = ? AND M.TipoComprobante = ?"),
                    {codigo(q.empresa), codigo(q.matriz), codigo(q.tipo)});
    agregarMes(propias, c, QStringLiteral("M.Fecha"), q.ano, q.mes);
    agregarRangoNumeros(propias, c, QStringLiteral("M.NumeroComprobante"), q);

    // Second half: the same request put to the consolidation columns, number range included. The
    // month is still that of the line's own date.
    Condiciones generadas;
    generadas.agregar(QStringLiteral("M.EmpresaConsolidacion = ? AND M.Matriz = ? AND M.TipoComprobanteConsolidacion = ?"),
                      {codigo(q.empresa), codigo(q.matriz), codigo(q.tipo)});
    agregarMes(generadas, c, QStringLiteral("M.Fecha"), q.ano, q.mes);
    agregarRangoNumeros(generadas, c, QStringLiteral("M.NumeroComprobanteConsolidacion"), q);

    // CriterioOrden is 1 here and 2 in the second half. Besides sorting the company's own vouchers
    // first, it keeps UNION, which drops equal rows, from merging a line of one half with a line
    // of the other.
    const QString parte1 =
        QStringLiteral("SELECT ") + columnasEncabezadoLargo()
        + QStringLiteral(", M.TipoComprobante AS TipoComprobante, C.Nombre AS NombreComprobante, ") + numero
        + QStringLiteral(" AS NumeroComprobante, M.Linea AS Linea, M.Cuenta AS Cuenta, CC.Nombre AS NombreCuenta, "
                         "M.Fecha AS Fecha, M.TipoDocumento AS TipoDocumento, D.Nombre AS NombreDocumento, "
                         "M.Documento AS Documento, M.Documento2 AS Documento2, M.Documento3 AS Documento3, "
                         "M.Tercero AS Tercero, T.Nombre AS NombreTercero, M.CentroCosto AS CentroCosto, "
                         "U.NombreUsuario AS NombreUsuario, M.ValorDebito AS ValorDebito, M.ValorCredito AS ValorCredito, ")
        + textoLibre(kLargoEtiqueta)
        + QStringLiteral(" AS \"NombreIDEmpresa\", M.Descripcion AS Descripcion, CE.Nombre AS NombreCentroCosto, ") + grupo
        + QStringLiteral(" AS \"CriterioGrupo\", M.Fechadoc AS \"FechaDocumento\", 1 AS \"CriterioOrden\" FROM MOVIMIENTO M")
        + kUnionesReimpresion + QStringLiteral(" WHERE ") + propias.texto();

    // Each generated line gives one row: grouped by its company, voucher
    // and line, the other columns take their greatest value.
    const QString numeroGrupo = q.conRango() ? QStringLiteral("M.NumeroComprobante") : numero;
    // The header here comes from EMPRESA, for the company holding the line, so only the third
    // column is bound instead of all eight. H is the head company's row, the one that is its own
    // head; a line whose company or head has no such row drops out.
    const QString parte2 =
        QStringLiteral("SELECT MAX(E.Nombre) AS NombreEmpresa, E.Codigo AS CodigoEmpresa, ")
        + textoLibre() + QStringLiteral(" AS Vacio1, MAX(E.Telefono1) AS TelefonoEmpresa, MAX(E.Fax) AS Vacio2, "
                                        "MAX(E.Direccion) AS DireccionEmpresa, E.CodigoMatriz AS CodigoMatrizEncabezado, "
                                        "MAX(H.Nombre) AS NombreMatrizEncabezado, M.TipoComprobante AS TipoComprobante, "
                                        "MAX(C.Nombre) AS NombreComprobante, ")
        + numero
        + QStringLiteral(" AS NumeroComprobante, M.Linea AS Linea, M.Cuenta AS Cuenta, MAX(CC.Nombre) AS NombreCuenta, "
                         "MAX(M.Fecha) AS Fecha, MAX(M.TipoDocumento) AS TipoDocumento, MAX(D.Nombre) AS NombreDocumento, "
                         "MAX(M.Documento) AS Documento, MAX(M.Documento2) AS Documento2, MAX(M.Documento3) AS Documento3, "
                         "MAX(M.Tercero) AS Tercero, MAX(T.Nombre) AS NombreTercero, MAX(M.CentroCosto) AS CentroCosto, "
                         "MAX(U.NombreUsuario) AS NombreUsuario, M.ValorDebito AS ValorDebito, "
                         "M.ValorCredito AS ValorCredito, ")
        + textoLibre(kLargoEtiqueta)
        + QStringLiteral(" AS \"NombreIDEmpresa\", MAX(M.Descripcion) AS Descripcion, MAX(CE.Nombre) AS NombreCentroCosto, MAX(")
        + grupo
        + QStringLiteral(") AS \"CriterioGrupo\", M.Fechadoc AS \"FechaDocumento\", 2 AS \"CriterioOrden\" FROM MOVIMIENTO M")
        + kUnionesReimpresion
        + QStringLiteral(" INNER JOIN EMPRESA E ON M.Empresa = E.Codigo AND M.Matriz = E.CodigoMatriz"
                         " INNER JOIN EMPRESA H ON E.CodigoMatriz = H.Codigo AND H.CodigoMatriz = E.CodigoMatriz WHERE ")
        + generadas.texto() + QStringLiteral(" GROUP BY E.Codigo, E.CodigoMatriz, M.TipoComprobante, ") + numeroGrupo
        + QStringLiteral(", M.Linea, M.Cuenta, M.ValorDebito, M.ValorCredito, M.Fechadoc");

    SentenciaReporte r;
    // The sort uses the names of the first half, the only ones the joined result has. Numbers were
    // converted in both halves, so they sort as numbers.
    r.sql = parte1 + QStringLiteral(" UNION ") + parte2
        + QStringLiteral(" ORDER BY \"CriterioOrden\", NombreEmpresa, NumeroComprobante, Linea");
    // The values of the first half, its WHERE included, must all come before those of the second:
    // header, label, conditions, then the text of Vacio1, label, conditions.
    r.parametros << valoresLargo(e) << e.etiquetaId << propias.valores << QString(QLatin1String(""))
                 << e.etiquetaId << generadas.valores;
    return r;
}

// ---------------------------------------------------------------- verification list

Resultado verificarAnoVerificacion(const QString& texto)
{
    if (!esAno(texto))
        return Resultado::error(QStringLiteral("¡Debe seleccionar un año valido...!"));
    return Resultado::exito();
}

// One row per voucher of the company in the month, with its debits and credits summed side by side
// so that they can be compared. Opening vouchers are left out, and there is no consolidated form.
SentenciaReporte sentenciaVerificacion(const Conexion& c, const ConsultaVerificacion& q)
{
    const EncabezadoLibro& e = q.encabezado;
    Condiciones k;
    k.agregar(QStringLiteral("M.Empresa = ? AND M.Matriz = ?"), {codigo(q.empresa), codigo(q.matriz)});
    agregarMes(k, c, QStringLiteral("M.Fecha"), q.ano, q.mes);
    k.agregar(QStringLiteral("M.TipoComprobante <> ?"), {tipo_comprobante::saldosIniciales()});

    SentenciaReporte r;
    // MAX(M.Fecha) makes a voucher whose lines bear several dates print once, under the latest of
    // them.
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo()
        + QStringLiteral(", M.TipoComprobante AS TipoComprobante, MAX(C.Nombre) AS NombreComprobante, "
                         "M.NumeroComprobante AS NumeroComprobante, MAX(M.Fecha) AS Fecha, ")
        + textoLibre()
        + QStringLiteral(" AS NombreUsuario, CAST(SUM(M.ValorDebito) AS BIGINT) AS ValorDebito, "
                         "CAST(SUM(M.ValorCredito) AS BIGINT) AS ValorCredito, ")
        + textoLibre(kLargoEtiqueta)
        + QStringLiteral(" AS \"NombreIDEmpresa\" FROM MOVIMIENTO M INNER JOIN COMPROBANTE C ON M.TipoComprobante = C.Codigo "
                         "WHERE ")
        + k.texto() + QStringLiteral(" GROUP BY M.TipoComprobante, M.NumeroComprobante ORDER BY ")
        + ordenNumerico(c, QStringLiteral("M.TipoComprobante")) + QStringLiteral(", ")
        + ordenNumerico(c, QStringLiteral("M.NumeroComprobante"));
    // The user's name sits between the voucher columns and the sums, so it is bound before the
    // label.
    r.parametros << valoresLargo(e) << e.usuario << e.etiquetaId << k.valores;
    return r;
}

// ---------------------------------------------------------------- third parties

SentenciaReporte sentenciaTerceros(const Conexion& c, const ConsultaTerceros& q)
{
    // Lists the catalogue of third parties, not their movements. The inner join on REGIMEN leaves
    // out those whose regime is not catalogued.
    const Dialecto& d = c.dialecto();
    Condiciones k;
    k.agregar(QStringLiteral("T.Codigo <> ?"), {kNinguno});
    // As in the open items, one bound alone is ignored; both ends of the range are included.
    if (dado(q.desde) && dado(q.hasta))
        k.agregar(d.ordenBinario(QStringLiteral("T.Codigo")) + QStringLiteral(" BETWEEN ? AND ?"),
                  {codigo(q.desde), codigo(q.hasta)});
    SentenciaReporte r;
    // A person type other than 0 or 1 falls to the ELSE, a null one too. Sorting by name adds the
    // code as second key, so that namesakes keep a steady order.
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoCorto()
        + QStringLiteral(", T.Codigo AS \"codigo\", T.Nombre AS \"nombre\", T.Direccion AS \"direccion\", "
                         "CASE T.TipoPersona WHEN 0 THEN 'JURIDICO ' WHEN 1 THEN 'NATURAL ' ELSE 'EXTRANJERO' END "
                         "AS Persona, R.Nombre AS \"Nombre\", ")
        + textoLibre(kLargoEtiqueta)
        + QStringLiteral(" AS \"NombreIDEmpresa\" FROM TERCERO T INNER JOIN REGIMEN R ON T.TipoRegimen = R.Codigo WHERE ")
        + k.texto() + QStringLiteral(" ORDER BY ")
        + (q.porNombre ? QStringLiteral("T.Nombre, ") + d.ordenBinario(QStringLiteral("T.Codigo"))
                       : d.ordenBinario(QStringLiteral("T.Codigo")));
    r.parametros << valoresCorto(q.encabezado) << q.encabezado.etiquetaId << k.valores;
    return r;
}

// ---------------------------------------------------------------- foliation

Resultado verificarFoliado(int inicial, int final)
{
    // Tested first, so that the page count below is taken on a range that runs forward.
    if (final < inicial)
        return Resultado::rechazo(QStringLiteral("Numero final debe se mayor o igual al numero inicial..!"),
                                  QStringLiteral("TxtFinal"));
    // Both ends are printed, hence the + 1: pages 5 to 7 are three. A count equal to kMaximoFolios
    // is still accepted.
    if (final - inicial + 1 > kMaximoFolios)
        return Resultado::rechazo(QStringLiteral("El numero de paginas a foliar no debe execder de 1300 paginas..!"),
                                  QStringLiteral("TxtFinal"));
    return Resultado::exito();
}

// Makes one row per page number without reading any table: the recursion starts at inicial and
// adds 1 while the last page is below final, so 3 to 5 gives 3, 4 and 5. The first row comes out
// whatever final is, so the range should have passed verificarFoliado.
SentenciaReporte sentenciaFoliado(const QString& empresa, const QString& libro, int inicial, int final)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("WITH RECURSIVE Paginas (Pagina) AS (SELECT CAST(? AS INTEGER) UNION ALL "
                           "SELECT Pagina + 1 FROM Paginas WHERE Pagina < ?) SELECT ")
        + textoLibre() + QStringLiteral(" AS Empresa, ") + textoLibre(kLargoLibro)
        + QStringLiteral(" AS Libro, Pagina FROM Paginas ORDER BY Pagina");
    // The page bounds go first here, because the WITH clause stands ahead of the selected texts.
    r.parametros << inicial << final << empresa << libro;
    return r;
}

} // namespace lib
