/*
 * Closes a company's fiscal year and opens the next one. The run takes the company's turn, then
 * starts a transaction in which the next year is opened, the conditions are verified and two
 * vouchers are written: one that cancels the result accounts and one that carries the remaining
 * balances forward. The second is computed from the ledger after the first has been written, so
 * their order matters. Refusals travel as ControlCierre codes and database failures as exceptions;
 * the outer run turns both into a Resultado and rolls back.
 */
#include "assets/cierreejercicio.h"

#include "assets/comprobanteperiodo.h"
#include "company/anosiguiente.h"
#include "database/conexion.h"
#include "database/errores.h"
#include "database/sinlimitetiempo.h"
#include "services/codigos.h"
#include "services/equipo.h"
#include "services/turnoproceso.h"
#include "shell/periodo.h"

namespace lib {

namespace {

// The name of the closing's turn (services/turnoproceso.h).
const QString kProcesoCierre = QStringLiteral("CIERRE");

// The result classes: account codes from "4" up to, not including, "8".
const QString kPrimeraClaseResultado = QStringLiteral("4");
const QString kDespuesClasesResultado = QStringLiteral("8");

// What the closing needs from PARAMETRO: the accounts that receive a profit or a loss, and which
// monthly adjustments must exist first.
struct CuentasResultado {
    QString utilidad, perdida;
    bool exigeAjusteInflacion = false, exigeAjusteCambio = false;
};

// Gives nullopt when PARAMETRO has no row. The accounts are trimmed so that one holding just
// blanks reads as empty, which verificar refuses. A flag counts as set at exactly 1; another value
// leaves the adjustment optional.
std::optional<CuentasResultado> leerParametros(Conexion& c)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT UtilidadEjercicio, PerdidaEjercicio, CierreAjusteInflacion, "
                                                   "CierreAjusteDifCambio FROM PARAMETRO"));
    if (r.vacio())
        return std::nullopt;
    CuentasResultado k;
    k.utilidad = r.texto(QStringLiteral("UtilidadEjercicio")).trimmed();
    k.perdida = r.texto(QStringLiteral("PerdidaEjercicio")).trimmed();
    k.exigeAjusteInflacion = r.entero(QStringLiteral("CierreAjusteInflacion")) == 1;
    k.exigeAjusteCambio = r.entero(QStringLiteral("CierreAjusteDifCambio")) == 1;
    return k;
}

// Expects a statement whose first value is a COUNT(*).
bool hay(Conexion& c, const QString& sql, const QVariantList& v) { return c.valor(sql, v).toLongLong() > 0; }

struct Verificacion {
    ControlCierre control = ControlCierre::Exito;
    CuentasResultado cuentas;
    QString tributario;
};

// Runs the checks in order and stops at the first that fails, so the code returned is that of the
// earliest obstacle even when there are several. It only reads. On success the result also carries
// the accounts and the tax third party, which saves the closing from looking them up again; after
// a refusal those fields may be unfilled.
Verificacion verificar(Conexion& c, const QDate& fechaFinal, const QString& e, const QString& m, const QString& usuario)
{
    Verificacion v;
    auto refusal = [&](ControlCierre k) {
        v.control = k;
        return v;
    };
    if (hay(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Empresa = ? AND Matriz = ?"), {e, m}))
        return refusal(ControlCierre::ComprobantePendiente);
    const QVariant ano =
        c.valor(QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {e, m});
    // For a closing at 31/12/2023, a stored year of 2023 or later refuses at once; 2022, or no
    // year at all, goes on to look for a closing voucher dated that day.
    if ((ano.isValid() && !ano.isNull() && ano.toInt() >= fechaFinal.year())
        || hay(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                                 "TipoComprobante = ? AND Fecha = ? AND (ValorDebito <> 0 OR ValorCredito <> 0)"),
               {e, m, tipo_comprobante::cierre(), fechaFinal}))
        return refusal(ControlCierre::CierreExistente);
    const std::optional<CuentasResultado> k = leerParametros(c);
    // Each account must be configured, exist in the chart and not be a parent account, since the
    // result is posted directly on it.
    if (!k || k->utilidad.isEmpty() || k->perdida.isEmpty()
        || !hay(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = ? AND EsPadre = 0"), {k->utilidad})
        || !hay(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = ? AND EsPadre = 0"), {k->perdida}))
        return refusal(ControlCierre::SinCuentasResultado);
    v.cuentas = *k;
    // The first four values of the control statement, in the order of its placeholders; each check
    // below appends its adjustment type as the fifth.
    const QVariantList mes{e, m, fechaFinal.year(), fechaFinal.month()};
    const QString control = QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE WHERE Empresa = ? AND Matriz = ? AND "
                                           "Ano = ? AND Mes = ? AND TipoAjuste = ?");
    if (k->exigeAjusteInflacion && !hay(c, control, mes + QVariantList{tipo_ajuste::inflacion()}))
        return refusal(ControlCierre::SinAjusteInflacion);
    if (k->exigeAjusteCambio && !hay(c, control, mes + QVariantList{tipo_ajuste::cambio()}))
        return refusal(ControlCierre::SinAjusteDifCambio);
    // Sessions of the user who runs the closing do not count, wherever they were opened; otherwise
    // that user's own session would block the run.
    if (hay(c, QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO WHERE Empresa = ? AND Matriz = ? AND Usuario <> ?"),
            {e, m, normalizarCodigo(usuario)}))
        return refusal(ControlCierre::UsuariosActivos);
    // MIN without a GROUP BY returns a row even when no third party matches, with a null that
    // becomes an empty text. With several flagged, the lowest code is taken.
    v.tributario = c.valor(QStringLiteral("SELECT MIN(Codigo) FROM TERCERO WHERE Tributario = 1")).toString();
    if (v.tributario.isEmpty())
        return refusal(ControlCierre::SinTerceroTributario);
    if (MesBloqueado(c, e, m, fechaFinal.year(), fechaFinal.month()))
        return refusal(ControlCierre::MesBloqueado);
    return v;
}

// The callback is optional: an empty std::function throws when called, hence the test.
void avisar(const AvanceCierre& a, const QString& etapa, qint64 n)
{
    if (a)
        a(etapa, n);
}

// The opening's failure in the opening's words, the step it stopped at on
// the line after; what happened and the engine's words as the detail.
Resultado falloApertura(const ErrorBD& e)
{
    const QString texto =
        e.esDuplicado() ? QStringLiteral("Registro duplicado...!") : QStringLiteral("Registros no se guardaron...!");
    return Resultado::aviso(e.paso().isEmpty() ? texto : texto + QStringLiteral("\nError ") + e.paso() + QLatin1Char('.'))
        .conDetalle(detalleGuardar(e));
}

} // namespace

// Writes the two vouchers, in this order, on the caller's transaction. A returned refusal code
// means that nothing was written here, but an exception can arrive after the closing voucher is
// already in the ledger, so the caller must roll back.
ControlCierre CierreDelEjercicio(Conexion& c, const QDate& FechaInicial, const QDate& FechaFinal,
                                 const QString& Empresa, const QString& Matriz, const QString& Usuario,
                                 const AvanceCierre& avance, QString* numero)
{
    const QString e = normalizarCodigo(Empresa), m = normalizarCodigo(Matriz);
    avisar(avance, QStringLiteral("Verificando el ejercicio..."), 0);
    Paso paso(QStringLiteral("verificando el ejercicio"));
    const Verificacion v = verificar(c, FechaFinal, e, m, Usuario);
    if (v.control != ControlCierre::Exito)
        return v.control;

    avisar(avance, QStringLiteral("Calculando los saldos de las cuentas de resultado..."), 0);
    // The step is renamed as the work advances, so that a failure can be told with the point it
    // stopped at.
    paso.fijar(QStringLiteral("calculando los saldos de las cuentas de resultado"));
    // The bounds compare account codes as text, by their first character: "4135" and "7999" are
    // inside, "1105" and "8" are not. Groups whose debits equal their credits are left out, as
    // they have nothing to cancel. Each group keeps its third party and cost centre because the
    // cancelling line must carry the same ones.
    Recordset saldos = c.consultar(
        QStringLiteral("SELECT M.Cuenta, M.Tercero, M.CentroCosto, SUM(M.ValorDebito) - SUM(M.ValorCredito) AS Saldo "
                       "FROM MOVIMIENTO M WHERE M.Empresa = ? AND M.Matriz = ? AND M.Fecha >= ? AND M.Fecha <= ? AND "
                       "M.Cuenta >= ? AND M.Cuenta < ? GROUP BY M.Cuenta, M.Tercero, M.CentroCosto "
                       "HAVING SUM(M.ValorDebito) <> SUM(M.ValorCredito) ORDER BY M.Cuenta, M.Tercero, M.CentroCosto"),
        {e, m, FechaInicial, FechaFinal, kPrimeraClaseResultado, kDespuesClasesResultado});

    ComprobantePeriodo cierre(c, e, m, Usuario, tipo_comprobante::cierre(), FechaFinal, tipo_documento::ninguno());
    const QString texto = QStringLiteral("CIERRE DEL EJERCICIO %1/%2")
                              .arg(FechaInicial.toString(QStringLiteral("dd/MM/yyyy")),
                                   FechaFinal.toString(QStringLiteral("dd/MM/yyyy")));
    Monto resultado;   // debit less credit of the result accounts: positive for a loss
    for (saldos.moverPrimero(); !saldos.eof(); saldos.moverSiguiente()) {
        // Each line takes the opposite sign of its balance. Take an income account with credits of
        // 1000 and an expense account with debits of 600: the balances are -1000 and 600, the
        // lines a debit of 1000 and a credit of 600, and resultado ends at -400.
        const Monto saldo = saldos.monto(QStringLiteral("Saldo"));
        resultado += saldo;
        cierre.linea(saldos.texto(QStringLiteral("Cuenta")), -saldo, texto, saldos.texto(QStringLiteral("Tercero")),
                     saldos.texto(QStringLiteral("CentroCosto")));
    }
    avisar(avance, QStringLiteral("Cuentas de resultado cerradas"), saldos.cantidad());
    // In that example -400 is not above zero, so the profit account is chosen. A result of exactly
    // zero chooses it too, but linea drops a zero amount and no result line is written.
    const QString cuentaResultado = resultado > Monto() ? v.cuentas.perdida : v.cuentas.utilidad;
    const bool conTercero = hay(
        c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = ? AND ManejaTerc = 1"), {cuentaResultado});
    // The result keeps its sign here, unlike the lines above: -400 becomes a credit of 400, and
    // the voucher balances with 1000 on each side. The tax third party is used when the account
    // handles third parties; otherwise the line carries "*".
    cierre.linea(cuentaResultado, resultado, texto, conTercero ? v.tributario : QStringLiteral("*"));

    avisar(avance, QStringLiteral("Escribiendo el comprobante de cierre..."), saldos.cantidad() + 1);
    paso.fijar(QStringLiteral("escribiendo el comprobante de cierre"));
    const QString n = cierre.escribir();
    // Filled before the opening balances are written, so it holds a usable number only when the
    // function ends in Exito; a later failure rolls that voucher back.
    if (numero)
        *numero = n;

    // The next year opens with the balances of the closed one (the result
    // now on its account), as its first month's opening balances: every
    // account outside the result classes, the memorandum ones too.
    avisar(avance, QStringLiteral("Calculando los saldos iniciales del año siguiente..."), 0);
    paso.fijar(QStringLiteral("calculando los saldos iniciales del año siguiente"));
    // Must run after the closing voucher is written: its result line is dated FechaFinal and falls
    // within this range, which is how the year's profit or loss enters the opening balances. The
    // HAVING also keeps an account whose local balance is zero but whose dollar balance is not.
    Recordset balance = c.consultar(
        QStringLiteral("SELECT M.Cuenta, M.Tercero, M.CentroCosto, SUM(M.ValorDebito) - SUM(M.ValorCredito) AS Saldo, "
                       "SUM(M.DebitoUS) - SUM(M.CreditoUS) AS SaldoUS FROM MOVIMIENTO M WHERE M.Empresa = ? AND "
                       "M.Matriz = ? AND M.Fecha >= ? AND M.Fecha <= ? AND (M.Cuenta < ? OR M.Cuenta >= ?) "
                       "GROUP BY M.Cuenta, M.Tercero, M.CentroCosto HAVING SUM(M.ValorDebito) <> SUM(M.ValorCredito) "
                       "OR SUM(M.DebitoUS) <> SUM(M.CreditoUS) ORDER BY M.Cuenta, M.Tercero, M.CentroCosto"),
        {e, m, FechaInicial, FechaFinal, kPrimeraClaseResultado, kDespuesClasesResultado});
    // The day after the closing, so 31/12/2023 opens on 01/01/2024.
    const QDate apertura = FechaFinal.addDays(1);
    ComprobantePeriodo inicial(c, e, m, Usuario, tipo_comprobante::saldosIniciales(), apertura,
                               tipo_documento::ninguno());
    const QString textoInicial = QStringLiteral("SALDOS INICIALES AL ") + apertura.toString(QStringLiteral("dd/MM/yyyy"));
    // Balances are carried with their own sign, not reversed: a debit balance opens as a debit.
    for (balance.moverPrimero(); !balance.eof(); balance.moverSiguiente())
        inicial.linea(balance.texto(QStringLiteral("Cuenta")), balance.monto(QStringLiteral("Saldo")), textoInicial,
                      balance.texto(QStringLiteral("Tercero")), balance.texto(QStringLiteral("CentroCosto")),
                      balance.monto(QStringLiteral("SaldoUS")));
    avisar(avance, QStringLiteral("Escribiendo los saldos iniciales..."), balance.cantidad());
    paso.fijar(QStringLiteral("escribiendo los saldos iniciales del año siguiente"));
    // The verification covered the closing month; this is the month of the opening voucher. If it
    // is locked this throws, and the closing voucher already written has to be undone by the
    // caller.
    verificarMesAbierto(c, e, m, apertura);
    inicial.escribir();
    paso.fijar(QStringLiteral("fijando el año del último cierre de la empresa"));
    // Left for last: verificar compares this year with the closing date, so once it is committed
    // another closing of the same year is refused.
    fijarAnoCierreEmpresa(c, e, m, FechaFinal.year());
    return ControlCierre::Exito;
}

// Takes an int so that a value outside the enumeration can still be reported. MesBloqueado has no
// case of its own and falls to the default text, which ends in "Error Nº 8".
QString mensajeCierre(int control)
{
    const QString noProcede = QStringLiteral("... El Cierre no procede !");
    switch (control) {
    case int(ControlCierre::Exito):
        return QStringLiteral("Cierre realizado con éxito...!");
    case int(ControlCierre::ComprobantePendiente):
        return QStringLiteral("Existe un Comprobante Pendiente por Totalizar") + noProcede;
    case int(ControlCierre::CierreExistente):
        return QStringLiteral("Ya existe un cierre para esa Fecha") + noProcede;
    case int(ControlCierre::SinCuentasResultado):
        return QStringLiteral("No se ha definido las cuentas de Ganancias o Perdidas en los Parámetros") + noProcede;
    case int(ControlCierre::SinAjusteInflacion):
        return QStringLiteral("No se ha generado el calculo del Ajuste por Inflación en el mes") + noProcede;
    case int(ControlCierre::SinAjusteDifCambio):
        return QStringLiteral("No se ha generado el calculo del ajuste por diferencia en cambio en el mes") + noProcede;
    case int(ControlCierre::UsuariosActivos):
        return QStringLiteral("Hay usuarios activos en la empresa") + noProcede;
    case int(ControlCierre::SinTerceroTributario):
        return QStringLiteral("No existe tercero tributario") + noProcede;
    default:
        return QStringLiteral("Error en proceso de cierre.. El Cierre no procede ! Error Nº %1").arg(control);
    }
}

CierreEjercicio::CierreEjercicio(Conexion& c, QString empresa, QString matriz, QString usuario)
    : c_(c)
    , empresa_(std::move(empresa))
    , matriz_(std::move(matriz))
    , usuario_(std::move(usuario))
{
}

std::optional<FechasCierre> CierreEjercicio::fechas()
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT Mes, Ano FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                     {normalizarCodigo(empresa_), normalizarCodigo(matriz_)});
    if (r.vacio() || r.esNulo(QStringLiteral("Mes")) || r.esNulo(QStringLiteral("Ano")))
        return std::nullopt;
    const int mes = int(r.entero(QStringLiteral("Mes")));
    const int ano = int(r.entero(QStringLiteral("Ano")));
    // Stopping at 9998 leaves the following year within four digits.
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9998)
        return std::nullopt;
    return fechasCierre(mes, ano);
}

// The turn is declared before the time limit and the transaction, so C++ destroys it last, once
// the transaction object is gone. Failing to get the turn returns before anything is begun. When
// an exception ends the run, control is left as the caller set it.
Resultado CierreEjercicio::ejecutar(const FechasCierre& f, const AvanceCierre& avance, ControlCierre* control,
                                    QString* numero)
{
    // One closing of the company at a time; the second is told who runs
    // it (once the first is done, the second finds the year closed).
    TurnoProceso turno(c_, kProcesoCierre, empresa_, matriz_);
    try {
        Paso paso(QStringLiteral("tomando el turno del cierre"));
        // A value here is the current holder of the turn, whose details go into the refusal;
        // nullopt means the turn was obtained.
        if (const std::optional<TitularTurno> t = turno.tomar(usuario_, ObtenerNombreHost(), ObtenerDireccionIP()))
            return Resultado::rechazo(
                QStringLiteral("El cierre del ejercicio ya está en ejecución: %1. Espere a que termine.").arg(textoTitular(*t)));
    } catch (const ErrorBD& e) {
        return Resultado::error(e);
    }
    SinLimiteDeTiempo sinLimite(c_);
    Transaccion t(c_);
    try {
        avisar(avance, QStringLiteral("Abriendo el año %1...").arg(f.anoCierre + 1), 0);
        Paso paso(QStringLiteral("abriendo el año %1").arg(f.anoCierre + 1));
        // The opening has its own try because its failures are worded differently from those of
        // the closing. It comes before the checks, so even a plain refusal further down has work
        // to undo.
        AbrirAnoSiguiente(c_, empresa_, matriz_, f.anoCierre, f.anoCierre + 1);
    } catch (const ErrorBD& e) {
        t.revertir();
        return falloApertura(e);
    }
    try {
        const ControlCierre k =
            CierreDelEjercicio(c_, f.fechaInicial, f.fechaFinal, empresa_, matriz_, usuario_, avance, numero);
        if (control)
            *control = k;
        // A refusal is a normal return, not an exception, so it needs its own rollback; without it
        // the flow would reach confirmar and keep the opened year.
        if (k != ControlCierre::Exito) {
            t.revertir();
            return Resultado::rechazo(mensajeCierre(int(k)));
        }
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // The step and what to do, the engine's words as the detail.
        t.revertir();
        return Resultado::error(e);
    } catch (const std::exception& e) {
        t.revertir();
        return Resultado::error(QString::fromUtf8(e.what()));
    }
}

} // namespace lib
