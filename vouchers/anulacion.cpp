/*
 * Voids a voucher of one company and month, together with whatever was generated from it or beside
 * it. preparar only reads: it either refuses or picks a CaminoAnulacion and the question to ask,
 * and anular then carries out that path without repeating those checks, so it has to be called
 * with the selection and path that preparar settled. All writes of anular, the log entry included,
 * sit in one transaction, and an early return leaves before it is confirmed. The context
 * normalised in the constructor gives every query its company, month and user, while anular fills
 * the administrator flag and the workstation data that its helpers read.
 */
#include "vouchers/anulacion.h"

#include <QDate>
#include <QDateTime>

#include "company/anosiguiente.h"
#include "company/controlajuste.h"
#include "database/conexion.h"
#include "database/movimiento.h"
#include "database/recordset.h"
#include "services/equipo.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/periodo.h"
#include "vouchers/codigos.h"

namespace lib {

namespace {

const QString kSinTipo = QStringLiteral("Seleccione un tipo de comprobante!");
const QString kSinNumero = QStringLiteral("Seleccione un numero de comprobante!");
const QString kAjusteSiguiente = QStringLiteral("Debe eliminar el ajuste o la depreciacion del mes suiguiente!");
const QString kConsolidado = QStringLiteral("El comprobante es generado por consolidacion..! No puede ser anulado..!");
const QString kNoExiste = QStringLiteral("Comprobante no existe!");
const QString kPreguntaOrdinaria = QStringLiteral("Desea anular el comprobante?");
const QString kPreguntaCopias = QStringLiteral("Desea anular el comprobante y los consolidados generados?");
const QString kPreguntaPar = QStringLiteral("Desea anular el comprobante de ajuste x inflación y el de depreciación?");
const QString kPreguntaCierre =
    QStringLiteral("Desea anular el cierre del ejercicio? Se anularán también los saldos iniciales del año siguiente.");
const QString kCierreNoUltimo =
    QStringLiteral("Sólo se puede anular el último cierre del ejercicio: anule primero el cierre posterior!");

// The consolidation did not make the line.
const QString kSinConsolidar = QStringLiteral("0");

} // namespace

// The month comes from the session's process period, not from today's date, so every lookup and
// void works on the period the user has open.
ContextoAnulacion ContextoAnulacion::deSesion(const Sesion& s)
{
    ContextoAnulacion x;
    x.Empresa = s.EmpresaActual;
    x.Matriz = s.MatrizActual;
    x.Ano = s.AnoProceso;
    x.Mes = s.MesProceso;
    x.Usuario = s.UsuarioActual;
    return x;
}

AnulacionComprobantes::AnulacionComprobantes(Conexion& c, ContextoAnulacion contexto) : c_(c), x_(std::move(contexto))
{
    // Normalised once here, so the queries can compare these codes directly. The voucher type of a
    // selection gets the same treatment at each use, while its number is only trimmed.
    x_.Empresa = normalizarCodigo(x_.Empresa.trimmed());
    x_.Matriz = normalizarCodigo(x_.Matriz.trimmed());
    x_.Usuario = normalizarCodigo(x_.Usuario.trimmed());
}

// ---------------------------------------------------------------- lookups

QString AnulacionComprobantes::sqlTipos()
{
    // Opening balances are kept out of the list: they are voided along with their closing, in
    // reabrirEjercicio.
    return QStringLiteral("SELECT Codigo, Nombre, AjustePorInflacion AS \"~HDN1\", Depreciacion AS \"~HDN2\", "
                          "AjusteDifCambio AS \"~HDN3\" FROM COMPROBANTE WHERE Codigo <> '%1' ORDER BY Codigo")
        .arg(tipo_comprobante::saldosIniciales());
}

// Lists the vouchers of a type that can be chosen. Copies made by consolidation are left out, and
// HAVING drops those whose debits or credits sum to zero, as they do once voided. Numbers are
// sorted by their integer value, so 9 comes before 10, with the text as tie-breaker.
QString AnulacionComprobantes::sqlComprobantes() const
{
    const Dialecto& d = c_.dialecto();
    return QStringLiteral("SELECT TipoComprobante, NumeroComprobante, %1 AS TotalDebito, %2 AS TotalCredito, "
                          "MAX(TipoMovActivo) AS \"~HDN1\" FROM MOVIMIENTO "
                          "WHERE Empresa = ? AND Matriz = ? AND TipoComprobante = ? AND %3 AND EmpresaConsolidacion = '%4' "
                          "GROUP BY TipoComprobante, NumeroComprobante "
                          "HAVING SUM(ValorDebito) > 0 AND SUM(ValorCredito) > 0 ORDER BY %5, NumeroComprobante")
        .arg(d.montoATexto(QStringLiteral("SUM(ValorDebito)")), d.montoATexto(QStringLiteral("SUM(ValorCredito)")), enElMes(),
             kSinConsolidar, d.textoAEntero(QStringLiteral("NumeroComprobante")));
}

QVariantList AnulacionComprobantes::valoresComprobantes(const QString& tipo) const
{
    // The order must follow the placeholders of sqlComprobantes: company, head company, type, then
    // the two dates of enElMes.
    return QVariantList{x_.Empresa, x_.Matriz, normalizarCodigo(tipo.trimmed())} + fechasDelMes();
}

// ---------------------------------------------------------------- checks

QString AnulacionComprobantes::enElMes(const QString& columna) const
{
    // A half-open range, so a date with a time on the last day still counts. It leaves two
    // placeholders, to be filled by fechasDelMes at the same position in the list of values.
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(columna);
}

QVariantList AnulacionComprobantes::fechasDelMes() const
{
    // For December 2025 this gives 2025-12-01 and 2026-01-01; addMonths takes care of the change
    // of year.
    const QDate primero(x_.Ano, x_.Mes, 1);
    return {primero, primero.addMonths(1)};
}

bool AnulacionComprobantes::esPar(const SeleccionAnulacion& s)
{
    // An adjustment voucher always belongs to a pair. A voucher of a depreciation type does so
    // only when its lines carry the depreciation movement; otherwise it follows the other paths.
    return s.AjustePorInflacion == 1 || (s.Depreciacion == 1 && s.TipoMovActivo == kTipoMovActivoDepreciacion);
}

bool AnulacionComprobantes::esCierre(const SeleccionAnulacion& s)
{
    return normalizarCodigo(s.Tipo.trimmed()) == tipo_comprobante::cierre();
}

bool AnulacionComprobantes::esDeCambio(const SeleccionAnulacion& s)
{
    // The selection is not asked for this flag, so it is looked up by type; an unknown type counts
    // zero and is not an exchange voucher.
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = ? AND AjusteDifCambio = 1"),
                    {normalizarCodigo(s.Tipo.trimmed())})
               .toLongLong() > 0;
}

// True lets the void go on. It applies to adjustment, depreciation and exchange vouchers; the
// first two share one control type, the exchange run has its own.
bool AnulacionComprobantes::validarAjusteMesSiguiente(const SeleccionAnulacion& s)
{
    // The closing month of the company: no check in it (the closing runs
    // from its own adjustment).
    const QVariant cierre = c_.valor(QStringLiteral("SELECT Mes FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                     {x_.Empresa, x_.Matriz});
    // A missing company row or a null month does not count as the closing month, so the check on
    // the next month still runs.
    if (!cierre.isNull() && cierre.isValid() && cierre.toInt() == x_.Mes)
        return true;
    // The run of either kind carries each month from the one before: a
    // month can be voided only while the next one is not adjusted.
    const QString tipo = s.AjustePorInflacion == 1 || s.Depreciacion == 1 ? tipo_ajuste::inflacion()
                         : esDeCambio(s)                                   ? tipo_ajuste::cambio()
                                                                           : QString();
    // No type means a voucher of none of these runs, which the state of the next month does not
    // hold back.
    if (tipo.isEmpty())
        return true;
    const MesAno siguiente = MesAno{x_.Ano, x_.Mes}.siguiente();
    return !ControlAjuste(c_).estaAjustado(x_.Empresa, x_.Matriz, siguiente, tipo);
}

bool AnulacionComprobantes::tieneConsolidados(const SeleccionAnulacion& s)
{
    // Looks from the other side: lines whose consolidation columns name this company, type and
    // number as their source, within the same month. bloqueoDeCopias uses the same filter and must
    // stay in step with it.
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE EmpresaConsolidacion = ? AND Matriz = ? AND ") +
                        enElMes() +
                        QStringLiteral(" AND TipoComprobanteConsolidacion = ? AND NumeroComprobanteConsolidacion = ?"),
                    QVariantList{x_.Empresa, x_.Matriz} + fechasDelMes() +
                        QVariantList{normalizarCodigo(s.Tipo.trimmed()), s.Numero.trimmed()})
               .toLongLong() > 0;
}

bool AnulacionComprobantes::esConsolidado(const SeleccionAnulacion& s)
{
    // The first line decides for the whole voucher. The month goes last in the SQL here, so its
    // dates also close the list of values.
    const QVariant v = c_.valor(QStringLiteral("SELECT EmpresaConsolidacion FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? "
                                               "AND TipoComprobante = ? AND NumeroComprobante = ? AND ") +
                                    enElMes() + QStringLiteral(" ORDER BY Linea") + c_.dialecto().limite(1),
                                QVariantList{x_.Empresa, x_.Matriz, normalizarCodigo(s.Tipo.trimmed()), s.Numero.trimmed()} +
                                    fechasDelMes());
    // No line at all, or a null source, is read as not consolidated; a voucher that does not exist
    // is then reported by anular when it voids zero lines.
    return v.isValid() && !v.isNull() && v.toString().trimmed() != kSinConsolidar;
}

// The order of the tests matters: pair and closing are settled before the consolidation check, so
// only vouchers of neither kind can be refused as generated copies. Nothing is written here.
PlanAnulacion AnulacionComprobantes::preparar(const SeleccionAnulacion& s)
{
    PlanAnulacion p;
    if (s.Tipo.trimmed().isEmpty()) {
        p.rechazo = Resultado::rechazo(kSinTipo, QStringLiteral("btnComprobante"));
        return p;
    }
    if (s.Numero.trimmed().isEmpty()) {
        p.rechazo = Resultado::rechazo(kSinNumero, QStringLiteral("TxtComprobante"));
        return p;
    }
    try {
        if (!validarAjusteMesSiguiente(s)) {
            p.rechazo = Resultado::rechazo(kAjusteSiguiente);
            return p;
        }
        if (esPar(s)) {
            p.camino = CaminoAnulacion::Par;
            p.pregunta = kPreguntaPar;
            return p;
        }
        if (esCierre(s)) {
            p.camino = CaminoAnulacion::Cierre;
            p.pregunta = kPreguntaCierre;
            return p;
        }
        if (esConsolidado(s)) {
            p.rechazo = Resultado::rechazo(kConsolidado);
            return p;
        }
        if (tieneConsolidados(s)) {
            p.camino = CaminoAnulacion::ConCopias;
            p.pregunta = kPreguntaCopias;
        } else {
            p.camino = CaminoAnulacion::Ordinario;
            p.pregunta = kPreguntaOrdinaria;
        }
    } catch (const ErrorBD& e) {
        // A database error comes back as a refusal with its detail, so the caller handles it like
        // any other.
        p.rechazo = Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
    return p;
}

// ---------------------------------------------------------------- voiding

Resultado AnulacionComprobantes::verificarBloqueo(const QString& empresa, const QString& matriz)
{
    // Administrators pass the lock. The flag is set by anular, so this is meaningful only after
    // that. The company may vary, as with copies, but the month is always that of the context.
    if (!administrador_ && MesBloqueado(c_, empresa, matriz, x_.Ano, x_.Mes))
        return Resultado::rechazo(mensajePeriodoBloqueado());
    return Resultado::exito();
}

ComprobanteDelMes AnulacionComprobantes::comprobante(const SeleccionAnulacion& s) const
{
    // The one place that builds the voucher's key, so that lines, copies, closing and log entry
    // all name the same type and number.
    return {x_.Empresa, x_.Matriz, normalizarCodigo(s.Tipo.trimmed()), s.Numero.trimmed(), x_.Ano, x_.Mes};
}

int AnulacionComprobantes::anularLineas(const SeleccionAnulacion& s)
{
    // Amounts to zero, the voiding user on the line.
    return anularMovimientos(c_, comprobante(s), Anulacion{x_.Usuario});
}

Resultado AnulacionComprobantes::bloqueoDeCopias(const SeleccionAnulacion& s)
{
    // Every company holding a copy must have the month open. anular asks this before voiding any
    // line: with copies in two companies and one of them locked, neither the voucher nor the other
    // copy is touched.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT DISTINCT Empresa, Matriz FROM MOVIMIENTO WHERE EmpresaConsolidacion = ? AND Matriz = ? AND ") +
            enElMes() + QStringLiteral(" AND TipoComprobanteConsolidacion = ? AND NumeroComprobanteConsolidacion = ?"),
        QVariantList{x_.Empresa, x_.Matriz} + fechasDelMes() + QVariantList{normalizarCodigo(s.Tipo.trimmed()), s.Numero.trimmed()});
    for (int i = 0; i < r.cantidad(); ++i)
        if (Resultado b = verificarBloqueo(r.valor(i, 0).toString(), r.valor(i, 1).toString()); !b)
            return b;
    return Resultado::exito();
}

int AnulacionComprobantes::anularCopias(const SeleccionAnulacion& s)
{
    // Takes the key of the source voucher, not the copies' own numbers; the copies carry that key
    // in their consolidation columns.
    return anularGenerados(c_, comprobante(s), Anulacion{x_.Usuario});
}

// The argument names the side to void, which is the opposite of the selected voucher's kind.
// anular ignores the count, so a month without a partner is no error.
int AnulacionComprobantes::anularPareja(bool deDepreciacion)
{
    // The partner's lines of the month, whatever their number: the 'DP'
    // lines of the depreciation type, or the 'AJ' lines of the adjustment type.
    const QString marca = deDepreciacion ? QStringLiteral("Depreciacion") : QStringLiteral("AjustePorInflacion");
    const QString documento = deDepreciacion ? tipo_documento::depreciacion() : tipo_documento::ajusteInflacion();
    // Several voucher types may carry the flag, so all their codes are collected. A column name
    // cannot be a bound value, hence arg with one of two fixed names.
    const Recordset tipos = c_.consultar(QStringLiteral("SELECT Codigo FROM COMPROBANTE WHERE %1 = 1").arg(marca));
    QStringList codigos;
    for (int i = 0; i < tipos.cantidad(); ++i)
        codigos << tipos.valor(i, 0).toString();
    return anularDocumentosDelMes(c_, x_.Empresa, x_.Matriz, x_.Ano, x_.Mes, documento, codigos, Anulacion{x_.Usuario});
}

void AnulacionComprobantes::borrarAjustesDelMes()
{
    ControlAjuste(c_).borrarAjusteDelMes(x_.Empresa, x_.Matriz, MesAno{x_.Ano, x_.Mes});
}

void AnulacionComprobantes::liberarMesDeCambio(const SeleccionAnulacion& s)
{
    // Does nothing for other vouchers, which lets the ordinary path call it every time; only the
    // control of the exchange run is removed.
    if (esDeCambio(s))
        ControlAjuste(c_).borrarControlDelMes(x_.Empresa, x_.Matriz, MesAno{x_.Ano, x_.Mes}, tipo_ajuste::cambio());
}

// Undoes a year's closing in order: find its date, make sure no later one exists, void its lines,
// void the opening balances of the next day and set the company's closing year back.
Resultado AnulacionComprobantes::reabrirEjercicio(const SeleccionAnulacion& s)
{
    const ComprobanteDelMes v = comprobante(s);
    // MAX returns one row even when nothing matches, with a null that turns into an invalid date;
    // that is how a missing voucher shows up below.
    const QDate cierre = c_.valor(QStringLiteral("SELECT MAX(Fecha) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                                                 "TipoComprobante = ? AND NumeroComprobante = ? AND ")
                                      + enElMes(),
                                  QVariantList{v.empresa, v.matriz, v.tipo, v.numero} + fechasDelMes())
                             .toDate();
    if (!cierre.isValid())
        return Resultado::aviso(kNoExiste, QString(), tituloAplicacion());
    // A later closing stands on this one's opening balances.
    const QVariant ano = c_.valor(QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                  {x_.Empresa, x_.Matriz});
    // For a closing dated 2024-12-31, a company year of 2024 passes and 2025 is refused.
    if (ano.isValid() && !ano.isNull() && ano.toInt() > cierre.year())
        return Resultado::rechazo(kCierreNoUltimo);
    // The lines go before the opening month's lock is checked; a refusal further down still leaves
    // anular before the confirmation.
    if (anularLineas(s) == 0)
        return Resultado::aviso(kNoExiste, QString(), tituloAplicacion());
    // The next year's opening balances, which the closing wrote the day
    // after its own date.
    const QDate apertura = cierre.addDays(1);
    // verificarBloqueo only knows the context's month, while the balances lie in the following
    // one: a closing of 2024-12-31 needs January 2025 open too.
    if (!administrador_ && MesBloqueado(c_, x_.Empresa, x_.Matriz, apertura.year(), apertura.month()))
        return Resultado::rechazo(mensajePeriodoBloqueado());
    // The number of the opening voucher is not known here, so it is found by type and exact date.
    // Every number found is voided, and finding none is accepted.
    const Recordset r = c_.consultar(QStringLiteral("SELECT DISTINCT NumeroComprobante FROM MOVIMIENTO WHERE Empresa = ? AND "
                                                    "Matriz = ? AND TipoComprobante = ? AND Fecha = ?"),
                                     {x_.Empresa, x_.Matriz, tipo_comprobante::saldosIniciales(), apertura});
    for (int i = 0; i < r.cantidad(); ++i)
        anularMovimientos(c_, {x_.Empresa, x_.Matriz, tipo_comprobante::saldosIniciales(), r.valor(i, 0).toString(),
                               apertura.year(), apertura.month()},
                          Anulacion{x_.Usuario});
    // The year before becomes the last closed one: voiding the closing of 2024 leaves 2023.
    fijarAnoCierreEmpresa(c_, x_.Empresa, x_.Matriz, cierre.year() - 1);
    return Resultado::exito();
}

void AnulacionComprobantes::escribirBitacora(const SeleccionAnulacion& s)
{
    const ComprobanteDelMes v = comprobante(s);
    // Written within anular's transaction, so the entry is confirmed together with the void it
    // records. The address and host were read before that transaction began.
    registrarModificacion(c_, {x_.Empresa, x_.Matriz, x_.Ano, x_.Mes, v.tipo, v.numero, x_.Usuario,
                               QDateTime::currentDateTime(), direccion_, equipo_});
}

Resultado AnulacionComprobantes::anular(const SeleccionAnulacion& s, CaminoAnulacion camino)
{
    // The workstation first: reading it may show a box, never inside the
    // transaction.
    direccion_ = ObtenerDireccionIP();
    equipo_ = ObtenerNombreHost();
    try {
        // Has to precede every lock check, since verificarBloqueo and reabrirEjercicio read this
        // flag.
        administrador_ = EsAdministrador(c_, x_.Usuario);
        Transaccion t(c_);
        if (Resultado b = verificarBloqueo(x_.Empresa, x_.Matriz); !b)
            return b;
        switch (camino) {
        case CaminoAnulacion::Ordinario:
            if (anularLineas(s) == 0)
                return Resultado::aviso(kNoExiste, QString(), tituloAplicacion());
            // Comes after the count, so a voucher without lines leaves the exchange control of the
            // month as it was.
            liberarMesDeCambio(s);
            break;
        case CaminoAnulacion::Cierre:
            if (Resultado r = reabrirEjercicio(s); !r)
                return r;
            break;
        case CaminoAnulacion::ConCopias:
            // Asked before the first write, as the copies live in other companies with locks of
            // their own.
            if (Resultado b = bloqueoDeCopias(s); !b)
                return b;
            anularLineas(s);
            anularCopias(s);
            break;
        case CaminoAnulacion::Par:
            // A voucher whose lines are gone changes nothing else.
            if (anularLineas(s) == 0)
                return Resultado::aviso(kNoExiste, QString(), tituloAplicacion());
            // Each flag voids the other side: an adjustment takes the month's depreciation along,
            // a depreciation takes the adjustment. A type with both flags does both, and the
            // month's adjustment record is removed afterwards in every case.
            if (s.AjustePorInflacion == 1)
                anularPareja(true);
            if (s.Depreciacion == 1)
                anularPareja(false);
            borrarAjustesDelMes();
            break;
        }
        // Reached only when the chosen path ran to its end; the refusals and notices above return
        // without a log entry and without confirming.
        escribirBitacora(s);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
}

QString AnulacionComprobantes::mensajeExito(CaminoAnulacion camino)
{
    // Only the path with copies speaks in the plural; the pair and the closing share the singular
    // message with the ordinary void.
    return camino == CaminoAnulacion::ConCopias ? QStringLiteral("Comprobantes anulados con exito!")
                                                : QStringLiteral("Comprobante anulado con exito!");
}

} // namespace lib
