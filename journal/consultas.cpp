/*
 * Builds the SQL of the journal lookups and runs the checks on documents, rates and companies. The
 * functions in `consulta` touch no database: they return the statement with its values, in the
 * order of its markers, for the lookup list to run. `ConsultasDiario` runs its own queries on the
 * connection it was given. The two meet in `lista()`, which runs `sqlLista()`. Rows found by the
 * document checks go on to the two warning builders, and a concept row picked from a lookup goes
 * back through `leerConcepto()`, which reads it by column position, so the column order here and
 * the enums in the header must change together.
 */
#include "journal/consultas.h"

#include <algorithm>
#include <tuple>

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/recordset.h"
#include "journal/diario.h"
#include "services/utilidades.h"

namespace lib {

namespace {

// Goes last in every value list, after the values of the markers; no marker in the SQL stands for
// it.
const QString kSinMsj = QStringLiteral("SinMsj");

// When the normalised text is empty the pattern is a bare "%", which matches every code, so an
// empty field lists everything.
QString prefijo(const QString& tecleado) { return normalizarCodigo(tecleado) + QLatin1Char('%'); }

// The 16 columns of the account lookups. `conStatus`: the account's own
// status as a 16th column and inactive accounts coloured apart.
QString columnasCuenta(bool conStatus)
{
    // The order is that of `ColumnaCuenta`: these are positions 1 to 14, and the status columns
    // added below are 15 and, with `conStatus`, 16.
    QString s = QStringLiteral(
        "CC.Codigo, CC.Nombre, CC.EsPadre AS \"~HDN1\", CC.CentroDeCosto AS \"~HDN2\", CC.ManejaTerc AS \"~HDN3\", "
        "CC.ManejaDoc AS \"~HDN4\", CC.ActivoFijo AS \"~HDN12\", CC.AjustDifCambio AS \"~HDN13\", "
        "CC.ControlPago AS \"~HDN14\", CC.ManejaRetIVA AS \"~HDN15\", CC.CuentaRetIVA AS \"~HDN16\", "
        "CC.Consolidacion AS \"~HDN17\", CC.ManejaDocAnexos AS \"~HDN18\", CC.ManejaReteFuente AS \"~HDN19\", ");
    // The inactive test comes first, so an inactive account gives 3 whatever its EsPadre. An
    // active one gives 1 when EsPadre is 0, otherwise 0.
    if (conStatus)
        s += QStringLiteral("CASE WHEN CC.Status <> 1 THEN 3 WHEN CC.EsPadre = 0 THEN 1 ELSE 0 END AS Status, "
                            "CC.Status AS \"~HDN20\"");
    else
        s += QStringLiteral("CASE WHEN CC.EsPadre = 0 THEN 1 ELSE 0 END AS Status");
    return s;
}

// Twelve columns in the order of `ColumnaConcepto`. `prefijoTabla` goes before each column name:
// "C." where the statement joins another table that could make Codigo ambiguous, empty where
// CONCEPTORET stands alone. Bases and deductions come out as decimal text made from cents; the
// percentages come out as they are stored.
QString columnasConcepto(const Dialecto& d, const QString& prefijoTabla)
{
    const QString p = prefijoTabla;
    // Each `arg(p)` fills only the literal it is attached to, which is why the first and the last
    // piece have their own; the amount columns between them get the prefix through the expression
    // passed to `centimosComoTexto`.
    return QStringLiteral("%1Codigo, %1Descripcion, ").arg(p)
           + centimosComoTexto(d, p + QStringLiteral("BasePJ")) + QStringLiteral(" AS \"Base Persona Juridica\", ")
           + centimosComoTexto(d, p + QStringLiteral("BasePN")) + QStringLiteral(" AS \"Base Persona Natural\", ")
           + centimosComoTexto(d, p + QStringLiteral("DeduccionPJ"))
           + QStringLiteral(" AS \"Deducción Persona Juridica\", ")
           + centimosComoTexto(d, p + QStringLiteral("DeduccionPN"))
           + QStringLiteral(" AS \"Deducción Persona Natural\", ")
           + QStringLiteral("%1PorcentajePJ AS \"Porcentaje Persona Juridica\", "
                            "%1PorcentajePN AS \"Porcentaje Persona Natural\", "
                            "%1AliasCodigoPJ AS \"Alias Codigo Juridica\", %1AliasCodigoPN AS \"Alias Codigo Natural\", "
                            "%1CuentaRetencionPJ AS \"Cuenta Persona Juridica\", "
                            "%1CuentaRetencionPN AS \"Cuenta Persona Natural\"")
                 .arg(p);
}

} // namespace

QString centimosComoTexto(const Dialecto& d, const QString& e)
{
    // Joins five pieces: sign, whole part, point, padding zero, cents. For -1205 they are "-",
    // "12", ".", "0" and "5", giving "-12.05". The sign is a piece of its own because -5 has a
    // whole part of 0, which would lose it: the result is "-0.05". `e` must be a whole-number
    // expression, or the division by 100 would keep its fraction.
    return d.concatenar({QStringLiteral("CASE WHEN %1 < 0 THEN '-' ELSE '' END").arg(e),
                         QStringLiteral("ABS(%1) / 100").arg(e), QStringLiteral("'.'"),
                         QStringLiteral("CASE WHEN ABS(%1) % 100 < 10 THEN '0' ELSE '' END").arg(e),
                         QStringLiteral("ABS(%1) % 100").arg(e)});
}

namespace consulta {

Consulta comprobante(const QString& tecleado)
{
    return {QStringLiteral("SELECT Codigo, Nombre, ActivoFijo AS \"~HDN1\", RetencionIVA AS \"~HDN2\", "
                           "Consolidacion AS \"~HDN3\", Status FROM COMPROBANTE WHERE Codigo LIKE ? AND Codigo <> ? "
                           "AND Codigo <> ? ORDER BY Codigo"),
            {prefijo(tecleado), tipo_comprobante::ninguno(), tipo_comprobante::saldosIniciales(), kSinMsj}};
}

// Two selects joined by UNION, the second depending on whether the company is a branch. Both use
// the same column list, as UNION requires, and an account found by both appears once because UNION
// drops equal rows.
Consulta cuenta(const QString& tecleado, bool esSucursal, const QString& cuentaPorCobrar, const QString& matriz)
{
    const QString cols = columnasCuenta(true);
    QString sql = QStringLiteral("SELECT ") + cols
                  + QStringLiteral(" FROM CUENTACONTABLE CC WHERE CC.Codigo LIKE ? AND COALESCE(CC.Consolidacion, 0) = 0 "
                                   "UNION SELECT ")
                  + cols;
    // One prefix for each half of the UNION; the value added in the branch below belongs to the
    // last marker, so this order must hold.
    QStringList valores{prefijo(tecleado), prefijo(tecleado)};
    if (esSucursal) {
        sql += QStringLiteral(" FROM CUENTACONTABLE CC WHERE CC.Codigo LIKE ? AND CC.Codigo = ?");
        valores << normalizarCodigo(cuentaPorCobrar);
    } else {
        // Only the companies of this group: the receivable account of a
        // company of another group is not this company's to post to.
        sql += QStringLiteral(" FROM CUENTACONTABLE CC INNER JOIN EMPRESA E ON E.CuentaPorCobrar = CC.Codigo "
                              "WHERE CC.Codigo LIKE ? AND E.Status = 1 AND E.CodigoMatriz = ?");
        valores << normalizarCodigo(matriz);
    }
    // By position, because after a UNION the order applies to the combined result, where the alias
    // CC no longer exists.
    sql += QStringLiteral(" ORDER BY 1");
    valores << kSinMsj;
    return {sql, valores};
}

// Takes the shorter column list, so the row ends at `CtaStatusLista` and has no `CtaStatus`; its
// Status is 0 or 1 even for an inactive account.
Consulta cuentaExacta(const QString& codigo)
{
    return {QStringLiteral("SELECT ") + columnasCuenta(false)
                + QStringLiteral(" FROM CUENTACONTABLE CC WHERE CC.Codigo = ? ORDER BY CC.Codigo"),
            {normalizarCodigo(codigo), kSinMsj}};
}

namespace {
// Shared by both third-party lookups so that their columns stay equal; %1 is the comparison
// operator, and the code to compare stays a bound value.
const QString kSqlTercero =
    QStringLiteral("SELECT Codigo, Nombre, SujetoAReteIVA AS \"~HDN1\", SujetoAReteFuente AS \"~HDN2\", "
                   "TipoPersona AS \"~HDN3\", TipoRegimen AS \"~HDN4\" FROM TERCERO WHERE Codigo %1 ? "
                   "AND Codigo <> ? ORDER BY Nombre");
}

Consulta tercero(const QString& tecleado)
{
    return {kSqlTercero.arg(QStringLiteral("LIKE")), {prefijo(tecleado), diario::Ninguno, kSinMsj}};
}

Consulta terceroExacto(const QString& codigo)
{
    return {kSqlTercero.arg(QStringLiteral("=")), {normalizarCodigo(codigo), diario::Ninguno, kSinMsj}};
}

Consulta documento(const QString& tecleado)
{
    return {QStringLiteral("SELECT Codigo, Nombre, Status FROM DOCUMENTO WHERE Codigo LIKE ? AND Codigo <> ? "
                           "ORDER BY Nombre"),
            {prefijo(tecleado), tipo_documento::ninguno(), kSinMsj}};
}

// The join to CUENTACONCEPTORET limits the concepts to those linked to the account. The account's
// marker comes before the prefix's, and the values follow that order.
Consulta conceptoCuenta(const Dialecto& d, const QString& cuenta, const QString& tecleado)
{
    return {QStringLiteral("SELECT ") + columnasConcepto(d, QStringLiteral("C."))
                + QStringLiteral(" FROM CONCEPTORET C INNER JOIN CUENTACONCEPTORET CC ON C.Codigo = CC.CodigoConcepto "
                                 "WHERE CC.CodigoCuenta = ? AND C.Codigo LIKE ? ORDER BY C.Codigo"),
            {normalizarCodigo(cuenta), prefijo(tecleado), kSinMsj}};
}

Consulta concepto(const Dialecto& d, const QString& codigo)
{
    return {QStringLiteral("SELECT ") + columnasConcepto(d, QString())
                + QStringLiteral(" FROM CONCEPTORET WHERE Codigo = ?"),
            {normalizarCodigo(codigo), kSinMsj}};
}

Consulta saldosDocumento(const Dialecto& d, const QString& empresa, const QString& matriz, const QString& cuenta,
                         const QString& tercero, const QString& tipoDocumento, const QString& numero,
                         const QDate& desde, const QDate& hasta)
{
    // The cast keeps the sum a whole number, whatever type the engine gives to SUM, so that the
    // division and remainder in `centimosComoTexto` stay integer ones. Debits of 150000 and
    // credits of 50000 leave 100000, shown as "1000.00".
    const QString saldo = QStringLiteral("CAST(ABS(SUM(ValorDebito - ValorCredito)) AS BIGINT)");
    QString sql = QStringLiteral("SELECT TipoDocumento, Documento, Tercero AS \"~HDN1\", Cuenta AS \"~HDN2\", ")
                  + centimosComoTexto(d, saldo)
                  + QStringLiteral(" AS Saldo FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? "
                                   "AND Tercero = ?");
    QStringList v{normalizarCodigo(empresa), normalizarCodigo(matriz), normalizarCodigo(cuenta),
                  normalizarCodigo(tercero)};
    // The start is exclusive and the end inclusive: with `desde` 2023-12-31 the first day counted
    // is 2024-01-01. The end condition is added in all cases, so `hasta` must be a valid date.
    if (desde.isValid()) {
        sql += QStringLiteral(" AND Fecha > ?");
        v << desde.toString(Qt::ISODate);
    }
    sql += QStringLiteral(" AND Fecha <= ?");
    v << hasta.toString(Qt::ISODate);
    // The type is used only together with a number; without one, documents of every type are
    // listed. The trim serves this test alone.
    if (!numero.trimmed().isEmpty()) {
        // Document numbers are kept as typed.
        sql += QStringLiteral(" AND Documento LIKE ? AND TipoDocumento = ?");
        v << numero + QLatin1Char('%') << normalizarCodigo(tipoDocumento);
    }
    // Documents whose debits and credits cancel out are dropped, so only open ones remain. Tercero
    // and Cuenta are already fixed by the WHERE, but are grouped because the select lists them.
    sql += QStringLiteral(" GROUP BY TipoDocumento, Documento, Tercero, Cuenta HAVING SUM(ValorDebito - ValorCredito) <> 0 "
                          "ORDER BY TipoDocumento, Documento");
    v << kSinMsj;
    return {sql, v};
}

// `lista()` reads the result by position, code first and description second.
QString sqlLista(const Dialecto& d)
{
    return QStringLiteral("SELECT ") + d.textoAEntero(QStringLiteral("Codigo"))
           + QStringLiteral(" AS Codigo, Descripcion FROM TABLA_VALORES WHERE IdTabla = ? ORDER BY Descripcion ASC");
}

} // namespace consulta

namespace {

// The blocks of the vouchers of a warning, each after a blank line.
QString bloquesComprobantes(const QVector<DocumentoRegistrado>& comprobantes)
{
    const QChar cr(u'\r');
    QString m;
    // The first return ends the line before and the second leaves the blank one, so the blocks can
    // follow any text that has no final return. March 2024 reads "3 - 2024".
    for (const DocumentoRegistrado& d : comprobantes)
        m += QString(cr) + cr + QStringLiteral("TIPO         :  ") + d.tipoComprobante + cr + QStringLiteral("NUMERO   :  ")
             + d.numeroComprobante + cr + QStringLiteral("PERIODO  :  ") + QString::number(d.mes) + QStringLiteral(" - ")
             + QString::number(d.ano);
    return m;
}

// The order of the warning: period, type, number by value.
bool antes(const DocumentoRegistrado& a, const DocumentoRegistrado& b)
{
    const auto clave = [](const DocumentoRegistrado& d) {
        // Length goes before the text so that plain digits sort as numbers: "9" (length 1) comes
        // before "10" (length 2), which text order alone would reverse.
        return std::make_tuple(d.ano, d.mes, d.tipoComprobante, d.numeroComprobante.size(), d.numeroComprobante);
    };
    return clave(a) < clave(b);
}

} // namespace

QString avisoDocumentoExiste(const QVector<DocumentoRegistrado>& comprobantes)
{
    return diario::MsgDocumentoExiste + bloquesComprobantes(comprobantes);
}

QString avisoDocumentosExisten(const QVector<DocumentoRepetido>& documentos)
{
    const QChar cr(u'\r');
    QString m = diario::MsgDocumentoExiste;
    for (const DocumentoRepetido& d : documentos) {
        m += QString(cr) + cr + QStringLiteral("DOCUMENTO    :  ") + d.tipoDocumento + QLatin1Char(' ') + d.documento;
        // The third party is named only when the line has one, neither "*" nor empty.
        if (d.tercero != diario::Ninguno && !d.tercero.isEmpty())
            m += QStringLiteral(" - ") + d.tercero;
        m += bloquesComprobantes(d.comprobantes);
    }
    return m;
}

// Groups the posted lines by voucher and month, so a voucher with five lines of the same document
// comes back once. An empty `tercero` adds no condition and matches lines of any third party;
// `documentosRepetidos()` relies on this.
QVector<DocumentoRegistrado> ConsultasDiario::documentoRegistrado(const QString& empresa, const QString& matriz,
                                                                  const QString& tercero, const QString& tipoDocumento,
                                                                  const QString& documento)
{
    const Dialecto& d = c_.dialecto();
    QString sql = QStringLiteral("SELECT TipoComprobante, NumeroComprobante, %1 AS Ano, %2 AS Mes FROM MOVIMIENTO "
                                 "WHERE Empresa = ? AND Matriz = ?")
                      .arg(d.ano(QStringLiteral("Fecha")), d.mes(QStringLiteral("Fecha")));
    QVariantList v{normalizarCodigo(empresa), normalizarCodigo(matriz)};
    if (!tercero.isEmpty()) {
        sql += QStringLiteral(" AND Tercero = ?");
        v << normalizarCodigo(tercero);
    }
    sql += QStringLiteral(" AND TipoDocumento = ? AND Documento = ? AND NumeroComprobante <> '-' AND Usuario <> '-' "
                          "AND Linea <> 0 GROUP BY TipoComprobante, NumeroComprobante, %1, %2")
               .arg(d.ano(QStringLiteral("Fecha")), d.mes(QStringLiteral("Fecha")));
    // The document number is bound exactly as received, neither normalised nor trimmed; the values
    // must keep the order in which the conditions were added.
    v << normalizarCodigo(tipoDocumento) << documento;
    const Recordset r = c_.consultar(sql, v);
    QVector<DocumentoRegistrado> l;
    for (int i = 0; i < r.cantidad(); ++i)
        l.push_back({r.valor(i, 0).toString().trimmed(), r.valor(i, 1).toString().trimmed(), int(r.valor(i, 2).toLongLong()),
                     int(r.valor(i, 3).toLongLong())});
    // Sorted here, since the statement has no ORDER BY and the length-based number order is
    // applied in `antes`.
    std::sort(l.begin(), l.end(), antes);
    return l;
}

// Reads the distinct documents of the work lines, then calls `documentoRegistrado()` once for
// each, so the number of queries grows with the number of documents. Only documents with at least
// one remaining voucher are returned.
QVector<DocumentoRepetido> ConsultasDiario::documentosRepetidos(const QString& empresa, const QString& matriz,
                                                                const QString& usuario, const QString& tipo,
                                                                bool soloCreados, const std::optional<Excluido>& excluido)
{
    // The work lines' documents, each once: a line without third party
    // ("*") matches any.
    QString sql = QStringLiteral("SELECT DISTINCT TipoDocumento, Documento, Tercero FROM REGISTRO WHERE Empresa = ? "
                                 "AND Matriz = ? AND Usuario = ? AND Documento <> ''");
    QVariantList v{normalizarCodigo(empresa), normalizarCodigo(matriz), normalizarCodigo(usuario)};
    if (!tipo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TipoComprobante = ?");
        v << normalizarCodigo(tipo);
    }
    if (soloCreados)
        sql += QStringLiteral(" AND FechaCreacion IS NOT NULL");
    const Recordset r = c_.consultar(sql + QStringLiteral(" ORDER BY TipoDocumento, Documento, Tercero"), v);
    QVector<DocumentoRepetido> l;
    for (int i = 0; i < r.cantidad(); ++i) {
        // The number keeps its spaces because it is compared with the posted one as stored; type
        // and third party are trimmed.
        DocumentoRepetido d{r.valor(i, 0).toString().trimmed(), r.valor(i, 1).toString(), r.valor(i, 2).toString().trimmed(),
                            {}};
        if (d.documento.trimmed().isEmpty())
            continue;
        const QString tercero = d.tercero == diario::Ninguno ? QString() : d.tercero;
        // A voucher is skipped only when type, number, year and month all match the excluded one.
        // With voucher 15 of March 2024 excluded, a number 15 of the same type in April 2024 still
        // counts.
        for (const DocumentoRegistrado& k : documentoRegistrado(empresa, matriz, tercero, d.tipoDocumento, d.documento))
            if (!excluido || k.tipoComprobante != normalizarCodigo(excluido->tipo) || k.numeroComprobante != excluido->numero.trimmed()
                || k.ano != excluido->ano || k.mes != excluido->mes)
                d.comprobantes.push_back(k);
        if (!d.comprobantes.isEmpty())
            l.push_back(std::move(d));
    }
    return l;
}

// The two halves are independent: rates are looked up even when PARAMETRO has no row, and whatever
// is not found keeps its default. A withholding percentage that cannot be read as a decimal
// becomes zero, with `hayParametro` still true.
ParametrosImpuesto ConsultasDiario::parametrosImpuesto(int mes, int ano)
{
    ParametrosImpuesto p;
    const Recordset r = c_.consultar(QStringLiteral("SELECT AplicaRetBase, PorcRetIVA FROM PARAMETRO"));
    if (!r.vacio()) {
        p.hayParametro = true;
        p.aplicaRetencionBase = int(r.entero(QStringLiteral("AplicaRetBase")));
        p.porcentajeRetIVA = Decimal::desdeVariant(r.valor(QStringLiteral("PorcRetIVA"))).value_or(Decimal());
    }
    // Only a period that covers the whole month.
    if (const auto t = TasasImpuesto(c_).delMes(mes, ano)) {
        p.tasaImpuesto = t->general;
        p.tasaImpuesto2 = t->especial;
    }
    return p;
}

bool ConsultasDiario::hayTablaValores() { return c_.existeTabla(diario::TablaValores); }

QVector<EntradaLista> ConsultasDiario::lista(const QString& idTabla)
{
    const Recordset r = c_.consultar(consulta::sqlLista(c_.dialecto()), {idTabla});
    QVector<EntradaLista> l;
    for (int f = 0; f < r.cantidad(); ++f)
        l.push_back({r.valor(f, 0).toInt(), r.valor(f, 1).toString()});
    return l;
}

// When several companies of the group share the account, the one with the lowest code is returned;
// nullopt when there is none.
std::optional<QString> ConsultasDiario::empresaDeCuenta(const QString& cuenta, const QString& matriz)
{
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT Codigo FROM EMPRESA WHERE CuentaPorCobrar = ? AND CodigoMatriz = ? ORDER BY Codigo"),
        {normalizarCodigo(cuenta), normalizarCodigo(matriz)});
    if (r.vacio())
        return std::nullopt;
    return r.texto(QStringLiteral("Codigo")).trimmed();
}

// Counts companies whatever their status, so an inactive one still makes the group multiple.
bool ConsultasDiario::grupoConVariasEmpresas(const QString& matriz)
{
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CodigoMatriz = ?"), {normalizarCodigo(matriz)})
               .toLongLong()
           >= 2;
}

std::optional<QDate> ConsultasDiario::fechaCierre(const QString& empresa, const QString& matriz)
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT Mes, Ano FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                     {normalizarCodigo(empresa), normalizarCodigo(matriz)});
    if (r.vacio() || r.esNulo(QStringLiteral("Mes")) || r.esNulo(QStringLiteral("Ano")))
        return std::nullopt;
    const int mes = int(r.entero(QStringLiteral("Mes")));
    const int ano = int(r.entero(QStringLiteral("Ano")));
    // The day comes from the month's length: month 2 of 2024 gives 29 February. A length of 0
    // means there is no such month, and the result is nullopt instead of an invalid date.
    const int dias = DiasDelMes(mes, ano);
    if (dias == 0)
        return std::nullopt;
    return QDate(ano, mes, dias);
}

ConceptoElegido leerConcepto(const QStringList& r, int tipoPersona)
{
    using namespace consulta;
    // The column constants start at 1 and the list at 0, hence the `- 1`. `value()` gives an empty
    // text for a position past the end, so a short row, like a text that does not parse, yields
    // zero instead of failing.
    auto monto = [&](int col) { return Monto::parse(r.value(col - 1).trimmed()).value_or(Monto()); };
    auto tasa = [&](int col) { return Decimal::parse(r.value(col - 1).trimmed()).value_or(Decimal()); };
    ConceptoElegido e;
    e.codigo = r.value(ConCodigo - 1);
    e.descripcion = r.value(ConDescripcion - 1);
    e.basePJ = monto(ConBasePJ);
    e.basePN = monto(ConBasePN);
    e.deduccionPJ = monto(ConDeduccionPJ);
    e.deduccionPN = monto(ConDeduccionPN);
    e.porcentajePJ = tasa(ConPorcentajePJ);
    e.porcentajePN = tasa(ConPorcentajePN);
    // Any other person type leaves `tipoConocido` false and both texts empty, while the amounts
    // and percentages of both kinds are already filled in.
    if (tipoPersona == 0) {
        e.tipoConocido = true;
        e.alias = r.value(ConAliasPJ - 1);
        e.cuentaRetencion = r.value(ConCuentaPJ - 1);
    } else if (tipoPersona == 1 || tipoPersona == 2) {
        e.tipoConocido = true;
        e.alias = r.value(ConAliasPN - 1);
        e.cuentaRetencion = r.value(ConCuentaPN - 1);
    }
    return e;
}

} // namespace lib
