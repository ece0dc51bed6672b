/*
 * Brings posted vouchers back from MOVIMIENTO into the pending table REGISTRO, to be changed or as
 * a copy. The list query yields one row per voucher of a month, and a chosen row, turned into a
 * ComprobanteListado, is what modificar and copiar work on. Both refuse a consolidated voucher
 * first and then run the same two inserts inside a transaction, the lines and then the child
 * lines, with the copia flag choosing which columns are set anew. Modifying goes on to void the
 * posted voucher and log the change, while copying ends with the inserts.
 */
#include "journal/reapertura.h"

#include "consolidation/tabla/tablaconsolidacion.h"
#include "database/anularcomprobante.h"
#include "database/movimiento.h"
#include "database/conexion.h"
#include "database/errores.h"
#include "journal/aprobacion.h"
#include "journal/columnasdiario.h"
#include "journal/diario.h"
#include "reports/encabezado.h"
#include "shell/acceso.h"
#include "shell/periodo.h"
#include "services/utilidades.h"
#include "vouchers/codigos.h"

namespace lib {

namespace {

// Widths of the bound texts of the select lists (the columns').
constexpr int kLargoCodigo = 15;
constexpr int kLargoTipo = 3;
constexpr int kLargoNumero = 10;
constexpr int kLargoSerial = 20;

// First day of the month and first day of the next, for a test with >= and <. March 2026 gives
// 2026-03-01 and 2026-04-01, and December runs into January. The month has to exist; copiar tests
// its own with mesValido.
QVariantList mesDe(int mes, int ano)
{
    const QDate desde(ano, mes, 1);
    return {desde, desde.addMonths(1)};
}

// The range of the month is tested first; the date then rejects a year QDate does not accept, such
// as 0.
bool mesValido(int mes, int ano) { return mes >= 1 && mes <= 12 && QDate(ano, mes, 1).isValid(); }

} // namespace

ComprobanteListado ComprobanteListado::desde(const QStringList& e)
{
    ComprobanteListado v;
    // The positions are those of the SELECT in lista, so a column moved there has to move here. A
    // short row gives empty texts instead of reading past its end, and its status becomes 0.
    auto at = [&e](int i) { return i < e.size() ? e[i] : QString(); };
    v.tipo = at(0);
    v.numero = at(1);
    v.fecha = at(2);
    v.debito = at(3);
    v.credito = at(4);
    v.status = at(5).toInt();
    v.empresaOrigen = at(6);
    v.tipoOrigen = at(7);
    v.numeroOrigen = at(8);
    v.usuario = at(9);
    return v;
}

ReaperturaComprobante::ReaperturaComprobante(Conexion& c, ContextoRegistro contexto) : c_(c), x_(std::move(contexto)) {}

Consulta ReaperturaComprobante::lista(int mes, int ano, bool soloPropios) const
{
    const Dialecto& d = c_.dialecto();
    Consulta q;
    // The link is text: compared with the text '0' (a child voucher
    // carries its parent's number there).
    q.sql = QStringLiteral("SELECT TipoComprobante, NumeroComprobante, MAX(Fecha) AS Fecha, %1 AS Debito, %2 AS Credito, "
                           "CASE WHEN MAX(NumeroComprobanteConsolidacion) = ? THEN 0 ELSE 1 END AS Status, "
                           "MAX(EmpresaConsolidacion) AS \"~HDN1\", MAX(TipoComprobanteConsolidacion) AS \"~HDN2\", "
                           "MAX(NumeroComprobanteConsolidacion) AS \"~HDN3\", MAX(Usuario) AS Usuario FROM MOVIMIENTO "
                           "WHERE Empresa = ? AND Matriz = ? AND Fecha >= ? AND Fecha < ? AND TipoComprobante <> ? "
                           "AND Usuario <> ? AND Linea <> 0 AND NumeroComprobante <> ? ")
                .arg(d.montoATexto(QStringLiteral("SUM(ValorDebito)")), d.montoATexto(QStringLiteral("SUM(ValorCredito)")));
    // The first value belongs to the CASE in the select list, which stands before the WHERE.
    // Values are bound in the order of the question marks in the text.
    q.valores << columnas_diario::sinConsolidacion() << x_.EmpresaActual << x_.MatrizActual;
    if (mesValido(mes, ano)) {
        const QDate desde(ano, mes, 1);
        q.valores << desde.toString(Qt::ISODate) << desde.addMonths(1).toString(Qt::ISODate);
    } else {
        // A month that does not exist lists nothing.
        q.valores << QStringLiteral("9999-12-31") << QStringLiteral("0001-01-01");
    }
    // The marker is bound twice, once against the user and once against the voucher number, so
    // rows carrying it in either column are left out.
    q.valores << tipo_comprobante::saldosIniciales() << reapertura::Marcador << reapertura::Marcador;
    // Added before the GROUP BY and after the fixed conditions, so its value comes last in the
    // list too.
    if (soloPropios) {
        q.sql += QStringLiteral("AND Usuario = ? ");
        q.valores << x_.UsuarioActual;
    }
    // A voucher needs an amount above zero on both sides to be listed. The number is sorted as an
    // integer: 9 comes before 10, where text order would put "10" first.
    q.sql += QStringLiteral("GROUP BY TipoComprobante, NumeroComprobante HAVING SUM(ValorDebito) > 0 AND SUM(ValorCredito) > 0 "
                            "ORDER BY TipoComprobante, %1")
                 .arg(d.textoAEntero(QStringLiteral("NumeroComprobante")));
    return q;
}

Resultado ReaperturaComprobante::rechazoConsolidado(const ComprobanteListado& v, bool copia)
{
    // 1 comes from the CASE in lista, when the link to a consolidated voucher differs from its
    // empty mark. The refusal then names the company, type and number it points to.
    if (v.status != 1)
        return Resultado::exito();
    const QString cr = QStringLiteral("\r");
    return Resultado::rechazo((copia ? reapertura::MsgConsolidadoCopia : reapertura::MsgConsolidadoModificar) + cr + cr +
                              reapertura::MsgDatosConsolidadora + cr + cr + reapertura::EtiquetaEmpresa + v.empresaOrigen +
                              cr + reapertura::EtiquetaTipo + v.tipoOrigen + cr + reapertura::EtiquetaNumero +
                              v.numeroOrigen);
}

// ---------------------------------------------------------------- the inserts

void ReaperturaComprobante::insertarRegistro(const ComprobanteListado& v, int mes, int ano, const QDate& nueva,
                                             const std::optional<QString>& tipo, bool copia)
{
    // The copy keeping the type leaves the consolidation links to the
    // table's defaults.
    const bool conEnlaces = !copia || tipo.has_value();
    // Target columns and source expressions are matched by position, so a column added to one list
    // needs its expression at the same place in the other.
    QStringList destino{QStringLiteral("Empresa"), QStringLiteral("Matriz"), QStringLiteral("TipoComprobante"),
                        QStringLiteral("NumeroComprobante"), QStringLiteral("Usuario")};
    destino << columnas_diario::linea() << QStringLiteral("PorcentajeImpuesto") << QStringLiteral("PorcentajeImpuesto2");
    QStringList origen{textoLibre(kLargoCodigo), textoLibre(kLargoCodigo),
                       tipo ? textoLibre(kLargoTipo) : QStringLiteral("M.TipoComprobante"),
                       copia ? textoLibre(kLargoNumero) : QStringLiteral("M.NumeroComprobante"), textoLibre(kLargoCodigo)};
    QVariantList valores{x_.EmpresaActual, x_.MatrizActual};
    // Without a new type the source column is read and has no question mark, so no value may be
    // added. The same holds for the number when it is not a copy.
    if (tipo)
        valores << *tipo;
    if (copia)
        valores << columnas_diario::sinNumero();
    valores << x_.UsuarioActual;
    // The line columns are taken from the ledger under their own names, except for the three that
    // a copy replaces.
    for (const QString& col : columnas_diario::linea()) {
        if (copia && col == QLatin1String("Fecha")) {
            // The copy is dated by the caller, not by the source; in a modification the line keeps
            // its own date.
            origen << c_.dialecto().fechaLibre();
            valores << nueva;
        } else if (copia && col == QLatin1String("Serial")) {
            // A copy is a line of its own: no asset of the source.
            origen << textoLibre(kLargoSerial);
            valores << diario::Ninguno;
        } else if (copia && col == QLatin1String("TipoMovActivo")) {
            // Goes into the text as a number, so unlike the date and the serial it adds nothing to
            // valores.
            origen << QString::number(int(diario::MovNinguno));
        } else {
            origen << QStringLiteral("M.") + col;
        }
    }
    origen << QStringLiteral("M.PorcentajeImpuesto") << QStringLiteral("M.PorcentajeImpuesto2");
    // A modification keeps the links of the posted lines, and so does a copy made under another
    // type.
    if (conEnlaces) {
        destino << QStringLiteral("EmpresaConsolidacion") << QStringLiteral("TipoComprobanteConsolidacion")
                << QStringLiteral("NumeroComprobanteConsolidacion");
        origen << QStringLiteral("M.EmpresaConsolidacion") << QStringLiteral("M.TipoComprobanteConsolidacion")
               << QStringLiteral("M.NumeroComprobanteConsolidacion");
    }
    // The user of the posted line is kept as the creator, while Usuario becomes the one now
    // working on the voucher.
    destino << QStringLiteral("UsuarioCreador") << QStringLiteral("Conciliado") << QStringLiteral("ConceptoRetencion")
            << QStringLiteral("Fechadoc");
    // A copy is born unreconciled.
    origen << QStringLiteral("M.Usuario") << (copia ? QStringLiteral("0") : QStringLiteral("M.Conciliado"))
           << QStringLiteral("M.ConceptoRetencion") << QStringLiteral("M.Fechadoc");
    // The values of the WHERE follow those of the select list. A modification binds ten: company,
    // head company and user, then these seven, of which mesDe gives two. A copy has more in front:
    // the number, the type if it is new, and the replaced date and serial.
    valores << x_.EmpresaActual << x_.MatrizActual << mesDe(mes, ano) << v.tipo << v.numero << reapertura::Marcador;
    c_.ejecutar(QStringLiteral("INSERT INTO REGISTRO (%1) SELECT %2 FROM MOVIMIENTO M WHERE M.Empresa = ? AND M.Matriz = ? "
                               "AND M.Fecha >= ? AND M.Fecha < ? AND M.TipoComprobante = ? AND M.NumeroComprobante = ? "
                               "AND M.Usuario <> ?")
                    .arg(destino.join(QStringLiteral(", ")), origen.join(QStringLiteral(", "))),
                valores);
}

void ReaperturaComprobante::insertarConsolidacion(const ComprobanteListado& v, int mes, int ano, const QDate& nueva,
                                                  bool copia)
{
    // The lines are the ledger's, under the entering company and user; a
    // copy's lines have no number, the new date, no asset movement and are
    // born unreconciled. The child lines keep their document date: a copy's
    // child voucher is posted with it.
    QVector<ExpresionColumna> e{
        {QStringLiteral("EmpresaC"), textoLibre(kLargoCodigo), {x_.EmpresaActual}},
        {QStringLiteral("MatrizC"), textoLibre(kLargoCodigo), {x_.MatrizActual}},
        {QStringLiteral("Usuario"), textoLibre(kLargoCodigo), {x_.UsuarioActual}},
    };
    // Here each replaced column carries its own values, so the order among these entries does not
    // have to be matched by hand as in insertarRegistro.
    if (copia) {
        e.push_back({QStringLiteral("NumeroComprobante"), textoLibre(kLargoNumero), {columnas_diario::sinNumero()}});
        e.push_back({QStringLiteral("Fecha"), c_.dialecto().fechaLibre(), {nueva}});
        e.push_back({QStringLiteral("Serial"), textoLibre(kLargoSerial), {diario::Ninguno}});
        // A literal in the text, hence the empty value list; the same goes for Conciliado.
        e.push_back({QStringLiteral("TipoMovActivo"), QString::number(int(diario::MovNinguno)), {}});
        e.push_back({QStringLiteral("Conciliado"), QStringLiteral("0"), {}});
    }
    // The child lines of the chosen voucher, dated in its month, with an amount.
    QVariantList valores{x_.EmpresaActual, x_.MatrizActual, v.tipo, v.numero};
    valores << mesDe(mes, ano) << reapertura::Marcador;
    // Child lines are found by the parent voucher they name in their link columns, not by a
    // company of their own. Lines with no positive debit or credit stay behind.
    lineasHijos::copiarDelDiario(c_, e,
                                 QStringLiteral("M.EmpresaConsolidacion = ? AND M.Matriz = ? "
                                                "AND M.TipoComprobanteConsolidacion = ? AND M.NumeroComprobanteConsolidacion = ? "
                                                "AND M.Fecha >= ? AND M.Fecha < ? AND (M.ValorDebito > 0 OR M.ValorCredito > 0) "
                                                "AND M.Usuario <> ?"),
                                 valores);
}

// ---------------------------------------------------------------- modify and copy

Resultado ReaperturaComprobante::modificar(const ComprobanteListado& v, const Equipo& equipo)
{
    if (!v.elegido())
        return Resultado::sinEfecto();
    // Refused before the transaction is opened, so a consolidated voucher costs no database work.
    if (Resultado r = rechazoConsolidado(v, false); !r)
        return r;
    try {
        // Names the step in progress. Each later fijar stands before the work it describes, so the
        // name is already right if that work fails.
        Paso paso(QStringLiteral("leyendo los derechos del usuario"));
        const bool administrador = EsAdministrador(c_, x_.UsuarioActual);
        Transaccion t(c_);
        paso.fijar(QStringLiteral("revisando el bloqueo del mes"));
        // A blocked month stops ordinary users only; for an administrator the block is not even
        // looked up.
        if (!administrador && MesBloqueado(c_, x_.EmpresaActual, x_.MatrizActual, x_.AnoProceso, x_.MesProceso))
            return Resultado::rechazo(mensajePeriodoBloqueado());
        paso.fijar(QStringLiteral("copiando las líneas del comprobante %1 %2 al registro").arg(v.tipo, v.numero));
        // The lines are copied before the voucher is voided, while the ledger still has them as
        // posted. The empty date is not used, since nueva is read only for a copy.
        insertarRegistro(v, x_.MesProceso, x_.AnoProceso, QDate(), std::nullopt, false);
        paso.fijar(QStringLiteral("copiando las líneas de consolidación del comprobante %1 %2").arg(v.tipo, v.numero));
        insertarConsolidacion(v, x_.MesProceso, x_.AnoProceso, QDate(), false);
        paso.fijar(QStringLiteral("anulando el comprobante %1 %2").arg(v.tipo, v.numero));
        // On this error the method leaves without reaching confirmar, so the two inserts before it
        // are not confirmed either.
        if (AnularComprobante(c_, x_.EmpresaActual, x_.MatrizActual, x_.MesProceso, x_.AnoProceso, v.tipo, v.numero) ==
            kAnularComprobanteError)
            return Resultado::rechazo(reapertura::MsgNoSePuedeModificar);
        paso.fijar(QStringLiteral("registrando la modificación en la bitácora"));
        // Logged before confirmar, within the same transaction, so the entry and the change it
        // describes are confirmed together.
        registrarModificacion(c_, {x_.EmpresaActual, x_.MatrizActual, x_.AnoProceso, x_.MesProceso, v.tipo, v.numero,
                                   x_.UsuarioActual, equipo.momento, equipo.direccionIP, equipo.nombre});
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // Only database errors become a result, with the message and the technical detail kept
        // apart; another exception goes on to the caller.
        return Resultado::rechazo(mensajeError(e), QString(), aprobacion::TituloError).conDetalle(detalleError(e));
    }
}

Resultado ReaperturaComprobante::copiar(const ComprobanteListado& v, int mes, int ano, int dia,
                                        const std::optional<QString>& tipo)
{
    if (!v.elegido())
        return Resultado::sinEfecto();
    if (Resultado r = rechazoConsolidado(v, true); !r)
        return r;
    // The day is placed in the working period, while mes and ano tell where the source is. With
    // April 2026 as working period, day 31 gives an invalid date and the copy ends without effect.
    const QDate nueva(x_.AnoProceso, x_.MesProceso, dia);
    if (!nueva.isValid() || !mesValido(mes, ano))
        return Resultado::sinEfecto();
    try {
        Transaccion t(c_);
        // The source stays posted, as no voiding follows. The lines enter the working user's
        // pending voucher without a number.
        insertarRegistro(v, mes, ano, nueva, tipo, true);
        insertarConsolidacion(v, mes, ano, nueva, true);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e), QString(), aprobacion::TituloError).conDetalle(detalleError(e));
    }
}

Resultado ReaperturaComprobante::documentosCopiados(const QString& tipo)
{
    try {
        // A look at documents that already exist. It reports them as a refusal but changes no
        // line.
        const QVector<DocumentoRepetido> d =
            ConsultasDiario(c_).documentosRepetidos(x_.EmpresaActual, x_.MatrizActual, x_.UsuarioActual, tipo, false);
        if (d.isEmpty())
            return Resultado::exito();
        return Resultado::rechazo(avisoDocumentosExisten(d), QString(), diario::TituloInformacion);
    } catch (const ErrorBD& e) {
        return Resultado::error(e, aprobacion::TituloError);
    }
}

// ---------------------------------------------------------------- dialog checks

Resultado ReaperturaComprobante::validarDia(const QString& dia, int mes, int ano)
{
    // The upper limit is the length of the month itself: for February 2026, 28 passes and 29 is
    // refused with 28 in the message. Blanks around the number are ignored; a text that is no
    // number fails like a day out of range.
    const int n = DiasDelMes(mes, ano);
    bool ok = false;
    const int d = dia.trimmed().toInt(&ok);
    if (!ok || d < 1 || d > n)
        return Resultado::rechazo(reapertura::MsgDiaEntre + QString::number(n) + reapertura::MsgDiaFin);
    return Resultado::exito();
}

bool ReaperturaComprobante::ExisteTipoComprobante(Conexion& c, const QString& tipo)
{
    // The type of the opening balances is excluded by the second condition, so it gives false even
    // when the table has it, in line with lista, which does not show its vouchers.
    return !c.consultar(QStringLiteral("SELECT Codigo FROM COMPROBANTE WHERE Codigo = ? AND Codigo <> ?"),
                        {tipo, tipo_comprobante::saldosIniciales()})
                .vacio();
}

} // namespace lib
