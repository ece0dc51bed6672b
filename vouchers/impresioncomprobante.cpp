/*
 * Turns the identity of one voucher and the chosen print options into report calls, each made of
 * an SQL statement, its values, a template path and print settings. Two row sets feed the
 * statements: the voucher's own lines in the current company, and the copies, which are lines
 * whose consolidation columns point back to it. planificar picks the records for the mode and
 * sorts the calls into those that run before the window closes and those that run after. Values
 * are bound by position, so each list must follow the order of the marks in its SQL text.
 */
#include "vouchers/impresioncomprobante.h"

#include <QStringList>

#include "database/conexion.h"
#include "reports/plantilla.h"
#include "services/nroenletras.h"
#include "services/sesion.h"
#include "vouchers/codigos.h"
#include "vouchers/impresoracheque.h"

namespace lib {

namespace {

// This template serves all three modes; the other two belong to the payment record, one with a
// cheque and one without.
const QString kArchivoComprobante = QStringLiteral("crpComprobante.rpt");
const QString kArchivoCheque = QStringLiteral("crpComprobanteCheque.rpt");
const QString kArchivoTransferencia = QStringLiteral("crpComprobanteTransferencia.rpt");
const QString kTituloComprobante = QStringLiteral("Comprobante");
const QString kTituloEgreso = QStringLiteral("Comprobante de Egreso");

// "?, ?, ?" for a list of values.
QString marcas(int n)
{
    // A count of 0 gives an empty text, and "IN ()" is not valid standard SQL, so the lists of
    // document types passed through here must not be empty.
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The order of the list is kept, so the values fall on the marks made for the same list.
QVariantList comoValores(const QStringList& l)
{
    QVariantList v;
    for (const QString& s : l)
        v << s;
    return v;
}

// For example, prefix "11" becomes "11%" and matches each account that starts with 11. An empty
// prefix would match every account.
QString prefijoLike(const QString& prefijo) { return prefijo + QLatin1Char('%'); }

// The joins every line of the voucher record takes.
const QString kUniones = QStringLiteral(
    " INNER JOIN COMPROBANTE C ON C.Codigo = M.TipoComprobante"
    " INNER JOIN CUENTACONTABLE CC ON CC.Codigo = M.Cuenta"
    " INNER JOIN DOCUMENTO D ON D.Codigo = M.TipoDocumento"
    " INNER JOIN TERCERO T ON T.Codigo = M.Tercero"
    " LEFT JOIN USUARIOS U ON U.CodUsuario = M.Usuario");

// Leaves out lines where neither amount is above zero. It starts with AND, so it can only follow
// another condition.
const QString kConMonto = QStringLiteral(" AND (M.ValorDebito > 0 OR M.ValorCredito > 0)");

} // namespace

// ancho sets how many pairs are added, not the final length: each missing position adds a space
// and an asterisk. A text of 5 characters with ancho 8 gets 3 pairs and ends at 11 characters,
// while one of 8 or more comes back unchanged.
QString RellenarAsteriscos(const QString& texto, int ancho)
{
    QString r = texto;
    for (qsizetype i = texto.size(); i < ancho; ++i)
        r += QStringLiteral(" *");
    return r;
}

ImpresionComprobante::ImpresionComprobante(Conexion& c, const Sesion& s, EntradasComprobante e)
    : c_(c), s_(s), e_(std::move(e))
{
    // The inputs are cleaned once here, so each statement binds the same form of them. The number
    // is only trimmed and stays text.
    e_.TipoComp = normalizarCodigo(e_.TipoComp.trimmed());
    e_.NumeroComp = e_.NumeroComp.trimmed();
    e_.UsuarioComp = normalizarCodigo(e_.UsuarioComp.trimmed());
}

// ---------------------------------------------------------------- identity

QString ImpresionComprobante::propias() const
{
    // The table must carry the alias M in any statement that uses this. The dates form a half-open
    // range, so a line dated on the last day of the month counts even if it has a time. The marks
    // must match valoresPropias() one by one.
    return QStringLiteral("M.Empresa = ? AND M.Matriz = ? AND M.NumeroComprobante = ? AND M.TipoComprobante = ? "
                          "AND M.Fecha >= ? AND M.Fecha < ? AND M.Usuario = ?");
}

QVariantList ImpresionComprobante::valoresPropias() const
{
    // For year 2024 and month 12 the range runs from 2024-12-01 up to, but not including,
    // 2025-01-01.
    const QDate primero(e_.AnoComp, e_.MesComp, 1);
    return {normalizarCodigo(s_.EmpresaActual), normalizarCodigo(s_.MatrizActual), e_.NumeroComp, e_.TipoComp, primero,
            primero.addMonths(1), e_.UsuarioComp};
}

QString ImpresionComprobante::copias() const
{
    // There is no condition on M.Empresa, so the copies may sit in any company of the same matriz;
    // the current company is compared with the consolidation column instead. The order differs
    // from propias(): the type comes before the number, and the user before the dates.
    return QStringLiteral("M.EmpresaConsolidacion = ? AND M.Matriz = ? AND M.TipoComprobanteConsolidacion = ? "
                          "AND M.NumeroComprobanteConsolidacion = ? AND M.Usuario = ? AND M.Fecha >= ? AND M.Fecha < ?");
}

QVariantList ImpresionComprobante::valoresCopias() const
{
    const QDate primero(e_.AnoComp, e_.MesComp, 1);
    return {normalizarCodigo(s_.EmpresaActual), normalizarCodigo(s_.MatrizActual), e_.TipoComp, e_.NumeroComp, e_.UsuarioComp,
            primero, primero.addMonths(1)};
}

// ---------------------------------------------------------------- beneficiary and lines

QString ImpresionComprobante::BeneficiarioComprobante()
{
    // Takes the third party's name from the first own line that has a beneficiary document type, a
    // non-zero amount and a third party other than ninguno(). If no own line qualifies, the same
    // search runs over the copies, ordered by company and then line. The result is empty when both
    // fail.
    const QStringList tipos = tipo_documento::deBeneficiario();
    const QString condicion = QStringLiteral(" AND M.Tercero <> ? AND M.TipoDocumento IN (%1) "
                                             "AND (M.ValorDebito <> 0 OR M.ValorCredito <> 0)")
                                  .arg(marcas(int(tipos.size())));
    // These follow the values of propias() or copias(), because the extra condition comes after
    // them in the text: first the excluded third party, then the document types.
    const QVariantList extra = QVariantList{tipo_documento::ninguno()} + comoValores(tipos);
    const QString base = QStringLiteral("SELECT T.Nombre FROM MOVIMIENTO M INNER JOIN TERCERO T ON T.Codigo = M.Tercero WHERE ");
    QVariant v = c_.valor(base + propias() + condicion + QStringLiteral(" ORDER BY M.Linea") + c_.dialecto().limite(1),
                          valoresPropias() + extra);
    if (!v.isValid() || v.isNull())
        v = c_.valor(base + copias() + condicion + QStringLiteral(" ORDER BY M.Empresa, M.Linea") + c_.dialecto().limite(1),
                     valoresCopias() + extra);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Shared search for the first own line that meets an extra condition. The condition has to begin
// with AND, and its values are bound after those of propias(). The lowest line number wins, and no
// match gives nullopt.
std::optional<LineaPago> ImpresionComprobante::primera(const QString& condicion, const QVariantList& valores)
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT M.Linea, M.Cuenta, M.ValorDebito, M.ValorCredito, M.Fecha "
                                                    "FROM MOVIMIENTO M WHERE ") +
                                         propias() + condicion + QStringLiteral(" ORDER BY M.Linea") + c_.dialecto().limite(1),
                                     valoresPropias() + valores);
    if (r.vacio())
        return std::nullopt;
    LineaPago l;
    l.Linea = int(r.entero(QStringLiteral("Linea")));
    l.Cuenta = r.texto(QStringLiteral("Cuenta"));
    // Adding both sides gives the amount whichever side the line is on: debit 0 and credit 150000
    // give 150000.
    l.monto = r.monto(QStringLiteral("ValorDebito")) + r.monto(QStringLiteral("ValorCredito"));
    l.Fecha = r.fecha(QStringLiteral("Fecha"));
    return l;
}

std::optional<LineaPago> ImpresionComprobante::primeraLinea(const QString& prefijo)
{
    return primera(QStringLiteral(" AND M.Cuenta LIKE ?"), {prefijoLike(prefijo)});
}

std::optional<LineaPago> ImpresionComprobante::lineaCheque()
{
    // A cheque line needs a bank account, a cheque document type and a third party that exists in
    // TERCERO. The prefix is bound first and the types after it, as in the text.
    const QStringList tipos = tipo_documento::deCheque();
    return primera(QStringLiteral(" AND M.Cuenta LIKE ? AND M.TipoDocumento IN (%1) "
                                  "AND EXISTS (SELECT 1 FROM TERCERO T WHERE T.Codigo = M.Tercero)")
                       .arg(marcas(int(tipos.size()))),
                   QVariantList{prefijoLike(prefijo_cuenta::bancos())} + comoValores(tipos));
}

std::optional<LineaPago> ImpresionComprobante::lineaPago()
{
    // The cheque line is preferred; without one, the first line on an account under the disponible
    // prefix stands for the payment.
    if (std::optional<LineaPago> l = lineaCheque())
        return l;
    return primeraLinea(prefijo_cuenta::disponible());
}

QString ImpresionComprobante::palabras(const std::optional<LineaPago>& pago) const
{
    // Without a payment line the words stay empty, with no asterisks either.
    if (!pago)
        return QString();
    return RellenarAsteriscos(NroEnLetras(pago->monto, true), impresion_comprobante::AnchoLetras);
}

// ---------------------------------------------------------------- records

SentenciaReporte ImpresionComprobante::registroComprobante(bool conPropias, bool conCopias)
{
    // At least one of the two flags must be true, or the statement would be nothing but its ORDER
    // BY. When both are used, UNION ALL matches the columns by position, so a column added to one
    // half must be added to the other at the same place.
    const Dialecto& d = c_.dialecto();
    // Company, matriz, type and number joined together give each voucher of the result its own
    // group value.
    const QString grupo = d.concatenar({QStringLiteral("M.Empresa"), QStringLiteral("M.Matriz"), QStringLiteral("M.TipoComprobante"),
                                        QStringLiteral("M.NumeroComprobante")});
    SentenciaReporte r;
    QStringList partes;
    if (conPropias) {
        partes << QStringLiteral("SELECT ") + columnasEncabezadoLargo() +
                      QStringLiteral(", M.TipoComprobante, C.Nombre AS NombreComprobante, M.NumeroComprobante, M.Linea, M.Cuenta, "
                                     "CC.Nombre AS NombreCuenta, M.Fecha, M.TipoDocumento, D.Nombre AS NombreDocumento, "
                                     "M.Documento, M.Documento2, M.Documento3, M.Tercero, T.Nombre AS NombreTercero, "
                                     "M.CentroCosto, U.NombreUsuario, M.ValorDebito, M.ValorCredito, ") +
                      textoLibre(12) +
                      QStringLiteral(" AS NombreIDEmpresa, M.Descripcion, CE.Nombre AS NombreCentroCosto, %1 AS CriterioGrupo, "
                                     "M.Fechadoc AS FechaDocumento, 1 AS CriterioOrden FROM MOVIMIENTO M")
                          .arg(grupo) +
                      kUniones + QStringLiteral(" INNER JOIN CENTROCOSTO CE ON CE.Codigo = M.CentroCosto WHERE ") + propias() +
                      kConMonto;
        // The order is that of the text: heading values, then the company ID label selected as
        // free text, then the WHERE values.
        r.parametros << valoresEncabezadoLargo(s_) << s_.EtiquetaIDEmpresa << valoresPropias();
    }
    // A copy takes its heading from the EMPRESA row of its own company, not from the session, so
    // its only free value is the ID label.
    if (conCopias) {
        // One row per line of each copy; the columns that may differ
        // between grouped rows take their greatest value.
        partes << QStringLiteral("SELECT MAX(E.Nombre) AS NombreEmpresa, M.Empresa AS CodigoEmpresa, "
                                 "CAST('' AS VARCHAR(250)) AS Vacio1, MAX(E.Telefono1) AS TelefonoEmpresa, "
                                 "MAX(E.Fax) AS Vacio2, MAX(E.Direccion) AS DireccionEmpresa, M.Matriz AS CodigoMatrizEncabezado, "
                                 "MAX(H.Nombre) AS NombreMatrizEncabezado, M.TipoComprobante, MAX(C.Nombre) AS NombreComprobante, "
                                 "M.NumeroComprobante, M.Linea, M.Cuenta, MAX(CC.Nombre) AS NombreCuenta, MAX(M.Fecha) AS Fecha, "
                                 "MAX(M.TipoDocumento) AS TipoDocumento, MAX(D.Nombre) AS NombreDocumento, "
                                 "MAX(M.Documento) AS Documento, MAX(M.Documento2) AS Documento2, "
                                 "MAX(M.Documento3) AS Documento3, MAX(M.Tercero) AS Tercero, MAX(T.Nombre) AS NombreTercero, "
                                 "MAX(M.CentroCosto) AS CentroCosto, MAX(U.NombreUsuario) AS NombreUsuario, M.ValorDebito, "
                                 "M.ValorCredito, ") +
                      textoLibre(12) +
                      QStringLiteral(" AS NombreIDEmpresa, MAX(M.Descripcion) AS Descripcion, MAX(CC.Nombre) AS NombreCentroCosto, "
                                     "%1 AS CriterioGrupo, M.Fechadoc AS FechaDocumento, 2 AS CriterioOrden FROM MOVIMIENTO M "
                                     "INNER JOIN EMPRESA E ON E.Codigo = M.Empresa AND E.CodigoMatriz = M.Matriz "
                                     "LEFT JOIN EMPRESA H ON H.Codigo = M.Matriz AND H.CodigoMatriz = M.Matriz")
                          .arg(grupo) +
                      kUniones + QStringLiteral(" WHERE ") + copias() + kConMonto +
                      QStringLiteral(" GROUP BY M.Empresa, M.Matriz, M.TipoComprobante, M.NumeroComprobante, M.Linea, M.Cuenta, "
                                     "M.ValorDebito, M.ValorCredito, M.Fechadoc");
        r.parametros << s_.EtiquetaIDEmpresa << valoresCopias();
    }
    // Own lines carry 1 and copies 2 in CriterioOrden, so the voucher itself comes first. The sort
    // uses output column names because it applies to the whole union. The line number is added to
    // the sort only when both halves are present.
    r.sql = partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY CriterioOrden, NombreEmpresa") +
            (conPropias && conCopias ? QStringLiteral(", Linea") : QString());
    return r;
}

SentenciaReporte ImpresionComprobante::registroPago(const OpcionesImpresion& o, const QString& nombreBeneficiario,
                                                   bool modoCheque)
{
    const Dialecto& d = c_.dialecto();
    // Outside cheque mode there is no payment line, so the words are empty and MontoPago carries a
    // zero amount. The transfer account and the bank name are looked up in both modes.
    const std::optional<LineaPago> pago = modoCheque ? lineaPago() : std::nullopt;
    const std::optional<LineaPago> transferencia = primeraLinea(prefijo_cuenta::bancosNacionales());
    const std::optional<LineaPago> banco = primeraLinea(prefijo_cuenta::bancos());
    // A null that is typed as text, so the value still has a string type when there is no bank
    // line.
    QVariant nombreBanco{QMetaType::fromType<QString>()};
    if (banco)
        nombreBanco = c_.valor(QStringLiteral("SELECT Nombre FROM CUENTACONTABLE WHERE Codigo = ?"), {banco->Cuenta});

    SentenciaReporte r;
    // Returns one row per own line, including lines without an amount, with the same free texts
    // repeated on each. After the heading there are eight free-text marks, from Beneficiario to
    // MontoPago, filled in that order below.
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo() +
            QStringLiteral(", M.NumeroComprobante, M.Cuenta, CC.Nombre AS NombreCuenta, M.TipoDocumento, M.Documento, "
                           "M.Descripcion, M.ValorDebito, M.ValorCredito, ") +
            textoLibre(150) + QStringLiteral(" AS Beneficiario, ") + textoLibre(400) + QStringLiteral(" AS MontoEnLetras, ") +
            d.dia(QStringLiteral("M.Fecha")) + QStringLiteral(" AS Dia, ") + d.mes(QStringLiteral("M.Fecha")) +
            QStringLiteral(" AS Mes, ") + d.ano(QStringLiteral("M.Fecha")) + QStringLiteral(" AS Ano, ") + textoLibre(200) +
            QStringLiteral(" AS Observacion, U.NombreUsuario, ") + textoLibre(12) + QStringLiteral(" AS NombreIDEmpresa, ") +
            textoLibre(150) + QStringLiteral(" AS NombreBeneficiario, ") + textoLibre(12) +
            QStringLiteral(" AS CuentaTransferencia, ") + textoLibre(60) + QStringLiteral(" AS NombreBanco, ") + textoLibre(20) +
            QStringLiteral(" AS MontoPago FROM MOVIMIENTO M INNER JOIN CUENTACONTABLE CC ON CC.Codigo = M.Cuenta "
                           "INNER JOIN TERCERO T ON T.Codigo = M.Tercero LEFT JOIN USUARIOS U ON U.CodUsuario = M.Usuario "
                           "WHERE ") +
            propias() + QStringLiteral(" ORDER BY M.Linea");
    // Beneficiario takes the name typed in the window only when it is to be shown, and otherwise
    // the one found at opening; NombreBeneficiario always takes the found one. The amount is sent
    // as text because its column is free text.
    r.parametros << valoresEncabezadoLargo(s_) << (o.mostrarBeneficiario ? o.beneficiario : nombreBeneficiario)
                 << (modoCheque ? palabras(pago) : QString()) << o.observacion << s_.EtiquetaIDEmpresa << nombreBeneficiario
                 << (transferencia ? QVariant(transferencia->Cuenta) : QVariant(QMetaType::fromType<QString>())) << nombreBanco
                 << (pago ? pago->monto : Monto()).toString();
    r.parametros << valoresPropias();
    return r;
}

SentenciaReporte ImpresionComprobante::registroCheque(const OpcionesImpresion& o)
{
    const Dialecto& d = c_.dialecto();
    // Only a real cheque line will do here: unlike lineaPago(), this has no fall-back to another
    // account.
    const std::optional<LineaPago> cheque = lineaCheque();
    // The cheque's words come from the cheque line itself.
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + textoLibre(150) +
            QStringLiteral(" AS Beneficiario, M.ValorDebito + M.ValorCredito AS Monto, ") + textoLibre(400) +
            QStringLiteral(" AS MontoEnLetras, ") + d.dia(QStringLiteral("M.Fecha")) + QStringLiteral(" AS Dia, ") +
            d.mes(QStringLiteral("M.Fecha")) + QStringLiteral(" AS Mes, ") + d.ano(QStringLiteral("M.Fecha")) +
            QStringLiteral(" AS Ano, ") + textoLibre(200) + QStringLiteral(" AS Observacion, ") + textoLibre(30) +
            QStringLiteral(" AS Ciudad FROM MOVIMIENTO M WHERE ") + propias() + QStringLiteral(" AND M.Linea = ?");
    // The four free texts come first, then the values of propias(), then the line number. Without
    // a cheque line, -1 is bound so that no numbered line matches and the report gets no row.
    r.parametros << o.beneficiario << palabras(cheque) << o.observacion << s_.CiudadEmpresaActual << valoresPropias()
                 << (cheque ? cheque->Linea : -1);
    return r;
}

// ---------------------------------------------------------------- the print

int ImpresionComprobante::orientacionComprobante(const QString& tipo)
{
    // Only a type code that reads as the number 2 gives orientation 2: "2" and "02" do, while
    // "10", "2A" and an empty code give 1. Nine digits always fit in an int, which is why longer
    // codes are turned away first.
    const QString t = tipo.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return 1;
    // Checking for plain digits also turns away a sign, so "+2" gives 1 although toInt would read
    // it as 2.
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 1;
    return t.toInt() == 2 ? 2 : 1;
}

Resultado ImpresionComprobante::validarImpresion(ModoImpresion modo, const QString& beneficiario, const QString& chequera)
{
    using namespace impresion_comprobante;
    // Only a cheque has required fields. The beneficiary is checked first, so when both are empty
    // the message is about the name. Each rejection carries the name of the control it refers to.
    if (modo != ModoImpresion::Cheque)
        return Resultado::exito();
    if (beneficiario.isEmpty())
        return Resultado::rechazo(MsgSinBeneficiario, QStringLiteral("txtNombreTercero"), TituloValidacion);
    if (chequera.isEmpty())
        return Resultado::rechazo(MsgSinChequera, QStringLiteral("cmbCheque"), TituloValidacion);
    return Resultado::exito();
}

PlanImpresion ImpresionComprobante::planificar(const OpcionesImpresion& o, const QString& nombreBeneficiario,
                                              const QString& carpeta)
{
    auto ruta = [&carpeta](const QString& archivo) { return carpeta + QLatin1Char('/') + archivo; };
    // Gathers one call's settings; paper and order are not set here and keep the defaults of
    // LlamadaReporte.
    auto llamada = [](SentenciaReporte s, const QString& ruta, const QString& titulo, int modo, int orientacion,
                      const QString& impresora, bool mensaje) {
        LlamadaReporte l;
        l.origen = OrigenReporte::consulta(s.sql, s.parametros);
        l.ruta = ruta;
        l.titulo = titulo;
        l.modo = modo;
        l.orientacion = orientacion;
        l.impresora = impresora;
        l.mostrarMensaje = mensaje;
        return l;
    };
    // Follows the voucher type and applies to the last report of each mode; the listing that holds
    // only copies is given 1 directly.
    const int orientacion = orientacionComprobante(e_.TipoComp);
    PlanImpresion p;
    // In each mode only the last call of the plan has mostrarMensaje on, so the earlier ones run
    // without it.
    switch (o.modo) {
    case ModoImpresion::Comprobante:
        p.despuesDeCerrar << llamada(registroComprobante(true, true), ruta(kArchivoComprobante), kTituloComprobante,
                                     ReporteVistaPrevia, orientacion, QString(), true);
        break;
    case ModoImpresion::Documento:
        // The copies are previewed first and the payment record second. The voucher's own lines
        // appear in the payment record, so the first listing leaves them out.
        p.despuesDeCerrar << llamada(registroComprobante(false, true), ruta(kArchivoComprobante), kTituloComprobante,
                                     ReporteVistaPrevia, 1, QString(), false)
                          << llamada(registroPago(o, nombreBeneficiario, false), ruta(kArchivoTransferencia), kTituloEgreso,
                                     ReporteVistaPrevia, orientacion, QString(), true);
        break;
    // The layout name is checked before any call exists, so an error here reaches Imprimir with
    // nothing printed and the window still open.
    case ModoImpresion::Cheque:
        // A layout is a file of the report folder: a name with a folder in
        // it would open a file anywhere.
        if (!o.formatoCheque.isEmpty() && !formato_cheque::nombreValido(o.formatoCheque))
            throw ErrorReporte(QStringLiteral("El formato de cheque \"%1\" no es un reporte de la carpeta de reportes.")
                                   .arg(o.formatoCheque));
        // The cheque is the only call that goes straight to a printer, with the orientation of its
        // layout; the others are previews and name no printer.
        p.antesDeCerrar << llamada(registroCheque(o), ruta(o.formatoCheque + QStringLiteral(".rpt")), QString(), ReporteImprimir,
                                   o.orientacionCheque, ImpresoraParaCheque(o.impresoraCheque), false);
        p.despuesDeCerrar << llamada(registroComprobante(false, true), ruta(kArchivoComprobante), kTituloComprobante,
                                     ReporteVistaPrevia, 1, QString(), false)
                          << llamada(registroPago(o, nombreBeneficiario, true), ruta(kArchivoCheque), kTituloEgreso,
                                     ReporteVistaPrevia, orientacion, QString(), true);
        break;
    }
    return p;
}

// Passes a planned call to the report engine as it stands. Errors are not caught here; Imprimir
// handles them, and whether the window is still open depends on which half of the plan was
// running.
void ejecutarLlamada(const LlamadaReporte& l)
{
    ImprimirReporte(l.origen, l.ruta, l.titulo, l.modo, l.orientacion, l.impresora, l.mostrarMensaje, l.papel, l.orden);
}

} // namespace lib
