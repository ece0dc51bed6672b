/*
 * Posts one month's exchange difference and reports the outcome as a code, a voucher number and a
 * reason. DiferenciaEnCambio::ejecutar works out the dates, opens the transaction and calls
 * AjusteDiferenciaenCambio, which claims the month, checks the setup, reads the balances and feeds
 * their differences to a ComprobantePeriodo. The month's control row and the voucher share that
 * transaction, so they are kept or dropped together. Only the code Ajustado leads to a commit.
 */
#include "assets/diferenciacambio.h"

#include "assets/comprobanteperiodo.h"
#include "assets/fechascierre.h"
#include "database/conexion.h"
#include "database/errores.h"
#include "services/codigos.h"
#include "shell/periodo.h"

namespace lib {

namespace {

// Both codes are trimmed and non-empty whenever leerCuentasCambio hands them out.
struct CuentasCambio {
    QString ingreso, gasto;
};

// Both accounts are required up front, because one run can meet gains on some accounts and losses
// on others. No PARAMETRO row, or a blank in either column, gives nullopt.
std::optional<CuentasCambio> leerCuentasCambio(Conexion& c)
{
    const Recordset r =
        c.consultar(QStringLiteral("SELECT IngresoDiferenciaCambio, GastoDiferenciaCambio FROM PARAMETRO"));
    if (r.vacio())
        return std::nullopt;
    CuentasCambio k{r.texto(QStringLiteral("IngresoDiferenciaCambio")).trimmed(),
                    r.texto(QStringLiteral("GastoDiferenciaCambio")).trimmed()};
    if (k.ingreso.isEmpty() || k.gasto.isEmpty())
        return std::nullopt;
    return k;
}

// Builds a code 2 answer; NumeroComp keeps its default "0".
SalidaCambio fallo(const QString& motivo)
{
    SalidaCambio s;
    s.ControlError = int(ControlCambio::ErrorAjuste);
    s.motivo = motivo;
    return s;
}

} // namespace

// With a December closing, March 2020 arrives with FechaInicio 01/01/2020, which is used as it is.
// December 2020 arrives with 01/01/2021, later than FechaDeAjuste 31/12/2020, so the balances are
// read from 01/01/2020.
SalidaCambio AjusteDiferenciaenCambio(Conexion& c, const QString& Empresa, const QString& Matriz,
                                      const QDate& FechaInicio, const QDate& FechaDeAjuste,
                                      const QDate& FechaDeAjusteAnterior, const Decimal& TasaMes,
                                      const QString& Usuario)
{
    Q_UNUSED(FechaDeAjusteAnterior);
    // FechaInicio opens the fiscal year holding the month after the
    // adjusted one: in the closing month that is the next year, and the
    // month's own year began one year earlier.
    const QDate inicio = FechaInicio > FechaDeAjuste ? FechaInicio.addYears(-1) : FechaInicio;
    const QString empresa = normalizarCodigo(Empresa), matriz = normalizarCodigo(Matriz);
    const MesAno mes{FechaDeAjuste.year(), FechaDeAjuste.month()};
    ControlAjuste control(c);
    // This check answers the ordinary repeat without attempting an insert. It can't settle two
    // simultaneous runs, which is why the duplicate key below gives the same answer.
    SalidaCambio yaAjustado;
    yaAjustado.ControlError = int(ControlCambio::YaAjustado);
    if (control.estaAjustado(empresa, matriz, mes, tipo_ajuste::cambio()))
        return yaAjustado;
    // The month's key first: a second workstation running the month at
    // the same time waits here for the first, and is told the month was
    // adjusted.
    Paso paso(QStringLiteral("registrando el ajuste por diferencia en cambio de ")
              + FechaDeAjuste.toString(QStringLiteral("MM/yyyy")));
    try {
        control.registrarMes(empresa, matriz, mes, tipo_ajuste::cambio());
    } catch (const ErrorBD& e) {
        // Only a duplicate key means that the month is taken. Other database errors go up to
        // ejecutar, which turns them into code 2 with their message.
        if (e.esDuplicado())
            return yaAjustado;
        throw;
    }
    // A zero rate would bring every restated balance to zero and post the whole local balance as a
    // difference. From here on the control row is already inserted, so each refusal relies on the
    // caller not committing.
    if (TasaMes.esCero() || TasaMes < Decimal())
        return fallo(QStringLiteral("La tasa del mes debe ser mayor a cero."));
    const std::optional<CuentasCambio> k = leerCuentasCambio(c);
    if (!k)
        return fallo(QStringLiteral("No se han definido las cuentas de diferencia en cambio en los Parámetros."));
    if (MesBloqueado(c, empresa, matriz, mes.ano, mes.mes))
        return fallo(mensajePeriodoBloqueado());
    // MIN yields a row even when no type carries the flag; its NULL reads as an empty string,
    // which the next test refuses.
    const QString tipo = c.valor(QStringLiteral("SELECT MIN(Codigo) FROM COMPROBANTE WHERE AjusteDifCambio = 1")).toString();
    if (tipo.isEmpty())
        return fallo(QStringLiteral("No se ha definido el tipo de comprobante de ajuste por diferencia en cambio."));

    paso.fijar(QStringLiteral("calculando la diferencia en cambio de las cuentas"));
    ComprobantePeriodo v(c, empresa, matriz, Usuario, tipo, FechaDeAjuste, tipo_documento::ninguno());
    // The values are bound by position: company, matriz, then those of the fiscal-year condition.
    // A new placeholder must keep both lists in the same order.
    Recordset r = c.consultar(
        QStringLiteral("SELECT M.Cuenta, SUM(M.ValorDebito) - SUM(M.ValorCredito) AS Saldo, "
                       "SUM(M.DebitoUS) - SUM(M.CreditoUS) AS SaldoUS FROM MOVIMIENTO M JOIN CUENTACONTABLE C ON "
                       "C.Codigo = M.Cuenta WHERE C.AjustDifCambio = 1 AND C.EsPadre = 0 AND M.Empresa = ? AND "
                       "M.Matriz = ? AND ")
            + condicionSaldoDelEjercicio() + QStringLiteral(" GROUP BY M.Cuenta ORDER BY M.Cuenta"),
        QVariantList{empresa, matriz} + valoresSaldoDelEjercicio(inicio, FechaDeAjuste));
    const QString texto = QStringLiteral("DIFERENCIA EN CAMBIO ") + FechaDeAjuste.toString(QStringLiteral("MM/yyyy"));
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        // Balances are debit minus credit. With 100 in foreign currency, 390,000 in local currency
        // and a rate of 4,000, the difference is 10,000: debit the account, credit income. A
        // credit balance of -100 and -390,000 gives -10,000: debit expense, credit the account. A
        // zero difference takes the else branch, where par writes nothing.
        const Monto diferencia = r.monto(QStringLiteral("SaldoUS")).por(TasaMes) - r.monto(QStringLiteral("Saldo"));
        const QString cuenta = r.texto(QStringLiteral("Cuenta"));
        if (diferencia > Monto())
            v.par(cuenta, k->ingreso, diferencia, texto);
        else
            v.par(k->gasto, cuenta, -diferencia, texto);
    }
    SalidaCambio s;
    paso.fijar(QStringLiteral("escribiendo el comprobante de diferencia en cambio"));
    // When no account needed a line this is "0", and the month still counts as adjusted.
    s.NumeroComp = v.escribir();
    s.ControlError = int(ControlCambio::Ajustado);
    return s;
}

QString mensajeCambio(int control)
{
    switch (control) {
    case int(ControlCambio::Ajustado):
        return QStringLiteral("Proceso Finalizado!");
    case int(ControlCambio::YaAjustado):
        return QStringLiteral("Este Mes ya Esta ajustado!");
    case int(ControlCambio::ErrorAjuste):
        return QStringLiteral("Error al Ajustar!");
    default:
        return QStringLiteral("Error al Ajustar! Error Nº %1").arg(control);
    }
}

// The kind given to the base must match the one AjusteDiferenciaenCambio registers, since the next
// month to propose is found from those control rows.
DiferenciaEnCambio::DiferenciaEnCambio(Conexion& c, QString empresa, QString matriz, QString usuario)
    : CorridaMensual(c, std::move(empresa), std::move(matriz), std::move(usuario), tipo_ajuste::cambio(), TablaIndices::Trm)
{
}

SalidaCambio DiferenciaEnCambio::ejecutar(MesAno m, const Decimal& tasa, int mesCierre)
{
    const FechasAjusteCambio f = fechasAjusteCambio(m, mesCierre);
    try {
        Transaccion t(c_);
        SalidaCambio s = AjusteDiferenciaenCambio(c_, empresa_, matriz_, f.fechaInicio, f.fechaDeAjuste,
                                                  f.fechaDeAjusteAnterior, tasa, usuario_);
        // Codes 1 and 2 leave the scope unconfirmed, which also takes back a control row inserted
        // before a refusal.
        if (s.ControlError == int(ControlCambio::Ajustado))
            t.confirmar();
        return s;
    } catch (const ErrorBD& e) {
        // The transaction object is destroyed before a handler starts, so the rollback comes ahead
        // of building the answer.
        return fallo(mensajeError(e));
    } catch (const std::exception& e) {
        return fallo(QString::fromUtf8(e.what()));
    }
}

} // namespace lib
