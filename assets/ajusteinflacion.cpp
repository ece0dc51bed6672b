/*
 * Restates a month's ledger balances and fixed assets by an inflation index and depreciates the
 * assets. AjusteYDepreciacion::ejecutar runs two routines in one transaction: AjustePorInflacion
 * handles the flagged accounts, then AjusteActivoFijo handles the assets and continues the voucher
 * of the first, using its number, last line and empty flag. Depreciation goes to a voucher of its
 * own, and a row per asset is kept as the starting point of the following month. Refusals and
 * database errors leave as exceptions before the commit and reach the caller as a Resultado.
 */
#include "assets/ajusteinflacion.h"

#include <QHash>

#include "assets/comprobanteperiodo.h"
#include "assets/fechascierre.h"
#include "company/activosfijos.h"
#include "database/conexion.h"
#include "database/errores.h"
#include "services/codigos.h"

namespace lib {

namespace {

// 31 March 2024 gives 03/2024.
QString textoMes(const QDate& d) { return d.toString(QStringLiteral("MM/yyyy")); }

// Called at the moment a pair is posted, so a missing link stops the run only when there is an
// amount for it. It relies on rechazarCorrida not returning.
QString cuentaRequerida(const QString& cuenta, const QString& de, const QString& que)
{
    if (cuenta.trimmed().isEmpty())
        rechazarCorrida(QStringLiteral("La cuenta %1 no tiene definida la cuenta de %2.").arg(de, que));
    return cuenta.trimmed();
}

// An account of blanks counts as undefined, and the account given as propia takes its place.
QString oPropia(const QString& cuenta, const QString& propia)
{
    return cuenta.trimmed().isEmpty() ? propia : cuenta.trimmed();
}

// The accounts an asset account links for its adjustment and depreciation.
struct EnlacesActivo {
    QString cuenta, ajuste, correccion, gasto, depAcumulada, depAcumuladaAjus, correccionDep;
};

// Only the two adjustment accounts have a fallback: the asset account itself, and the accumulated
// depreciation account. The other links are returned as read, perhaps empty, and are checked by
// cuentaRequerida when a pair needs them.
EnlacesActivo leerEnlaces(Conexion& c, const QString& cuenta)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT CuentaAjuste, CuentaCorrMonetAjust, CuentaGastos, "
                                                   "CuentaDepAcumulada, CuentaDepAcumuladaAjus, CuentaCorrMonetAjustDep "
                                                   "FROM CUENTACONTABLE WHERE Codigo = ?"),
                                    {cuenta});
    if (r.vacio())
        rechazarCorrida(QStringLiteral("La cuenta %1 no existe en el plan de cuentas.").arg(cuenta));
    EnlacesActivo e;
    e.cuenta = cuenta;
    e.ajuste = oPropia(r.texto(QStringLiteral("CuentaAjuste")), cuenta);
    e.correccion = r.texto(QStringLiteral("CuentaCorrMonetAjust"));
    e.gasto = r.texto(QStringLiteral("CuentaGastos"));
    e.depAcumulada = r.texto(QStringLiteral("CuentaDepAcumulada"));
    e.depAcumuladaAjus = oPropia(r.texto(QStringLiteral("CuentaDepAcumuladaAjus")), e.depAcumulada.trimmed());
    e.correccionDep = r.texto(QStringLiteral("CuentaCorrMonetAjustDep"));
    return e;
}

MesAno mesDe(const QString& ano, const QString& mes) { return MesAno{ano.toInt(), mes.toInt()}; }

} // namespace

SalidaAjustePorInflacion AjustePorInflacion(Conexion& c, const QString& Ano, const QString& Mes, const Decimal& IPC,
                                            const QString& Matriz, const QString& Empresa, const QString& Usuario,
                                            const QDate& HastaMov, const QDate& Hasta)
{
    // Hasta and HastaMov already carry the month, so the two texts are not read here.
    Q_UNUSED(Ano);
    Q_UNUSED(Mes);
    Paso paso(QStringLiteral("calculando el ajuste por inflación de las cuentas de ") + textoMes(Hasta));
    // Comes first, so that a closed month is refused before anything is computed or written.
    verificarMesAbierto(c, Empresa, Matriz, Hasta);
    const QString tipo =
        tipoComprobanteMarcado(c, QStringLiteral("AjustePorInflacion"), QStringLiteral("ajuste por inflación"));
    ComprobantePeriodo v(c, Empresa, Matriz, Usuario, tipo, Hasta, tipo_documento::ajusteInflacion());
    // The balance at the previous month's end within the fiscal year of
    // each flagged detail account (the fixed assets are restated one by one
    // by the second routine).
    Recordset r = c.consultar(
        QStringLiteral("SELECT C.Codigo, C.CuentaAjuste, C.CuentaCorrMonetAjust, "
                       "SUM(M.ValorDebito) - SUM(M.ValorCredito) AS Saldo FROM CUENTACONTABLE C JOIN MOVIMIENTO M ON "
                       "M.Cuenta = C.Codigo WHERE C.AjusteInflacion = 1 AND C.EsPadre = 0 AND C.ActivoFijo = 0 AND "
                       "M.Empresa = ? AND M.Matriz = ? AND ")
            + condicionSaldoDelEjercicio()
            + QStringLiteral(" GROUP BY C.Codigo, C.CuentaAjuste, C.CuentaCorrMonetAjust ORDER BY C.Codigo"),
        QVariantList{normalizarCodigo(Empresa), normalizarCodigo(Matriz)}
            + valoresSaldoDelEjercicio(inicioEjercicio(c, Empresa, Matriz, Hasta), HastaMov));
    const QString texto = QStringLiteral("AJUSTE POR INFLACION ") + textoMes(Hasta);
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        // The index is a percentage: a balance of 1,000.00 with an IPC of 2.5 gives an adjustment
        // of 25.00.
        const Monto ajuste = r.monto(QStringLiteral("Saldo")).porcentaje(IPC);
        // Skipping here also means that an account with nothing to adjust is not required to have
        // a correction account.
        if (ajuste.esCero())
            continue;
        const QString cuenta = r.texto(QStringLiteral("Codigo"));
        v.par(oPropia(r.texto(QStringLiteral("CuentaAjuste")), cuenta),
              cuentaRequerida(r.texto(QStringLiteral("CuentaCorrMonetAjust")), cuenta,
                              QStringLiteral("corrección monetaria")),
              ajuste, texto);
    }
    SalidaAjustePorInflacion s;
    // 1 tells the asset routine that no account was adjusted, so there is no voucher of this
    // routine for it to continue.
    s.DecrementarAjuste = v.vacio() ? 1 : 0;
    paso.fijar(QStringLiteral("escribiendo el comprobante de ajuste por inflación de las cuentas"));
    s.NumCompAjus = v.escribir();
    s.Linea = v.ultimaLinea();
    return s;
}

// Works on its input alone. Take a cost of 1,200, a previous row with 100 accumulated adjustment,
// 20 adjustment and 240 depreciation, an IPC of 10 and 8 months left. The value before this month
// is 1,320, its adjustment 132 and the new value 1,452. The old depreciation grows by 24, so 1,452
// - 240 - 24 = 1,188 remains; an eighth is 148.50, and accumulated depreciation ends at 412.50.
DatosMovAjusteDeprec calcularDepreciacion(const EntradaDepreciacion& e)
{
    DatosMovAjusteDeprec d;
    d.IPC = e.ipc;
    d.ValorRealHistorico = e.historico;
    const Monto depAnterior = e.anterior ? e.anterior->DepreciacionAcumulada : Monto();
    // A row's accumulated adjustment does not include that row's own adjustment, so both are added
    // to carry it forward. An asset without a previous row starts from zero.
    d.AjusteAcumulado = e.anterior ? e.anterior->AjusteAcumulado + e.anterior->Ajuste : Monto();
    d.AjustadoMesAnterior = d.ValorRealHistorico + d.AjusteAcumulado;
    // An asset bought within the month is not restated, as its cost is already in that month's
    // money, but it does take its first share of depreciation below.
    d.Ajuste = e.compradoEnElMes ? Monto() : d.AjustadoMesAnterior.porcentaje(e.ipc);
    d.ValorRealAjustado = d.AjustadoMesAnterior + d.Ajuste;
    d.DepreciacionAjustar = depAnterior;
    d.AjusteDepreciacion = e.compradoEnElMes ? Monto() : depAnterior.porcentaje(e.ipc);
    const Monto porDepreciar = d.ValorRealAjustado - d.DepreciacionAjustar - d.AjusteDepreciacion;
    // Spreading what is left over the months left lets the last month take the whole remainder,
    // with earlier rounding differences. The test also keeps a zero out of the division and leaves
    // depreciation at zero when nothing remains.
    if (e.mesesRestantes > 0 && porDepreciar > Monto())
        d.Depreciacion = porDepreciar.fraccion(1, e.mesesRestantes);
    d.DepreciacionAcumulada = d.DepreciacionAjustar + d.AjusteDepreciacion + d.Depreciacion;
    return d;
}

namespace {

// The assets in use at the month's end with the months each has been
// depreciated and its cost (the lines of its account that carry its
// serial): one grouped read each, joined by serial, so that the run grows
// with the assets and their lines, not with their product. Only the asset
// accounts' lines are summed.
Recordset leerActivosDelMes(Conexion& c, const QString& empresa, const QString& matriz, const QDate& Hasta)
{
    // Adjustment vouchers are left out of the cost because their lines carry the serial and may
    // fall on the asset account itself; counted, they would raise the historical cost month after
    // month. An asset without a purchase date is included. The values are bound by position, so
    // they must follow the order of the question marks.
    return c.consultar(
        QStringLiteral("SELECT A.Serial, A.TipoActivo, A.FechaAdq, A.MesDepreciacion, A.Descripcion, "
                       "COALESCE(D.Meses, 0) AS Meses, K.Costo FROM ACTIVOFIJO A "
                       "LEFT JOIN (SELECT Serial, COUNT(*) AS Meses FROM MOVAJUSTEDEPRECACTIVOFIJO "
                       "WHERE Empresa = ? AND Matriz = ? GROUP BY Serial) D ON D.Serial = A.Serial "
                       "LEFT JOIN (SELECT M.Serial, M.Cuenta, SUM(M.ValorDebito) - SUM(M.ValorCredito) AS Costo "
                       "FROM MOVIMIENTO M WHERE M.Empresa = ? AND M.Matriz = ? AND M.Cuenta IN (SELECT T.TipoActivo "
                       "FROM ACTIVOFIJO T WHERE T.Empresa = ? AND T.Matriz = ?) AND M.TipoDocumento <> ? AND "
                       "M.Fecha <= ? GROUP BY M.Serial, M.Cuenta) K ON K.Serial = A.Serial AND K.Cuenta = A.TipoActivo "
                       "WHERE A.Empresa = ? AND A.Matriz = ? AND A.Serial <> '*' AND A.Status = ? "
                       "AND (A.FechaAdq IS NULL OR A.FechaAdq <= ?) ORDER BY A.Serial"),
        {empresa, matriz, empresa, matriz, empresa, matriz, tipo_documento::ajusteInflacion(), Hasta, empresa, matriz,
         int(reglas::ActivoVigente), Hasta});
}

// One asset's row of the month and the accounts its pairs go to.
struct ActivoDelMes {
    EnlacesActivo enlaces;
    QString serial;
    DatosMovAjusteDeprec fila;
};

// The month's row of every asset still depreciating with a cost.
QVector<ActivoDelMes> calcularActivos(Conexion& c, Recordset& activos,
                                      const QHash<QString, DatosMovAjusteDeprec>& anteriores, const Decimal& IPC,
                                      const QString& empresa, const QString& matriz, const QDate& primero,
                                      const QDate& Hasta)
{
    QVector<ActivoDelMes> l;
    QHash<QString, EnlacesActivo> enlaces;   // by asset account: a handful for many assets
    for (activos.moverPrimero(); !activos.eof(); activos.moverSiguiente()) {
        const int plazo = int(activos.entero(QStringLiteral("MesDepreciacion")));
        const int hechos = int(activos.entero(QStringLiteral("Meses")));
        const Monto costo = activos.monto(QStringLiteral("Costo"));
        // Meses counts the rows already written, so an asset with a term of 60 and 60 rows is
        // finished. One without a positive cost has nothing to depreciate.
        if (plazo <= hechos || costo <= Monto())
            continue;
        const QString serial = activos.texto(QStringLiteral("Serial"));
        EntradaDepreciacion e;
        e.historico = costo;
        // The table of previous rows is searched by trimmed serial, while the new row keeps the
        // serial as read. When none is found, anterior stays empty and the asset starts afresh.
        if (const auto a = anteriores.constFind(serial.trimmed()); a != anteriores.constEnd())
            e.anterior = *a;
        e.ipc = IPC;
        const QDate compra = activos.fecha(QStringLiteral("FechaAdq"));
        // The query already limits purchases to Hasta, so a date from the first of the month on
        // lies within it. A missing date counts as an earlier purchase.
        e.compradoEnElMes = compra.isValid() && compra >= primero;
        // The current month is included, since its row is not written yet: 60 months with 59 done
        // leaves 1, and that month takes all that remains.
        e.mesesRestantes = plazo - hechos;
        DatosMovAjusteDeprec f = calcularDepreciacion(e);
        f.Empresa = empresa;
        f.Matriz = matriz;
        f.Serial = serial;
        f.Fecha = Hasta;
        const QString cuenta = activos.texto(QStringLiteral("TipoActivo"));
        // The accounts are read once for each asset account; an account that does not exist stops
        // the run at its first asset.
        auto k = enlaces.constFind(cuenta);
        if (k == enlaces.constEnd())
            k = enlaces.insert(cuenta, leerEnlaces(c, cuenta));
        l.push_back({*k, serial, f});
    }
    return l;
}

// Each asset's pairs: its adjustment and its depreciation's adjustment on
// the adjustment voucher, its depreciation on the depreciation voucher.
void asentarActivos(const QVector<ActivoDelMes>& activos, ComprobantePeriodo& ajuste,
                    ComprobantePeriodo& depreciacion, const QDate& Hasta)
{
    const QString sufijo = QLatin1Char(' ') + textoMes(Hasta);
    // Each amount is tested before its accounts are demanded, so an asset bought this month, with
    // no adjustment, does not need the correction accounts. In each pair the asset or expense side
    // is given first and its counterpart second.
    for (const ActivoDelMes& p : activos) {
        const EnlacesActivo& k = p.enlaces;
        const QString activo = QStringLiteral(" ACTIVO ") + p.serial;
        if (!p.fila.Ajuste.esCero())
            ajuste.par(k.ajuste, cuentaRequerida(k.correccion, k.cuenta, QStringLiteral("corrección monetaria")),
                       p.fila.Ajuste, QStringLiteral("AJUSTE") + activo + sufijo, p.serial, kTipoMovActivoDepreciacion);
        if (!p.fila.AjusteDepreciacion.esCero())
            ajuste.par(cuentaRequerida(k.correccionDep, k.cuenta, QStringLiteral("corrección monetaria de la depreciación")),
                       cuentaRequerida(k.depAcumuladaAjus, k.cuenta, QStringLiteral("depreciación acumulada")),
                       p.fila.AjusteDepreciacion, QStringLiteral("AJUSTE DEPRECIACION") + activo + sufijo, p.serial,
                       kTipoMovActivoDepreciacion);
        if (!p.fila.Depreciacion.esCero())
            depreciacion.par(cuentaRequerida(k.gasto, k.cuenta, QStringLiteral("gastos de depreciación")),
                             cuentaRequerida(k.depAcumulada, k.cuenta, QStringLiteral("depreciación acumulada")),
                             p.fila.Depreciacion, QStringLiteral("DEPRECIACION") + activo + sufijo, p.serial,
                             kTipoMovActivoDepreciacion);
    }
}

} // namespace

SalidaAjusteActivoFijo AjusteActivoFijo(Conexion& c, const QString& Ano, const QString& Mes, const Decimal& IPC,
                                        const QString& Matriz, const QString& Empresa, const QString& Usuario,
                                        int DecrementarAjuste, const QString& NumCompAjus, const QDate& Hasta,
                                        int Linea)
{
    const MesAno mes = mesDe(Ano, Mes);
    const QDate primero(mes.ano, mes.mes, 1);
    // The same normalized codes serve the month's key, the queries and the rows, so that what is
    // written now is found again next month.
    const QString empresa = normalizarCodigo(Empresa), matriz = normalizarCodigo(Matriz);
    ControlAjuste control(c);
    // The month's key first: a month already adjusted is refused before
    // anything else is written.
    Paso paso(QStringLiteral("registrando el ajuste por inflación de ") + textoMes(Hasta));
    // The key is written inside the caller's transaction. A repeated month surfaces as a duplicate
    // error, which ejecutar tells apart from other failures.
    control.registrarMes(empresa, matriz, mes, tipo_ajuste::inflacion());
    paso.fijar(QStringLiteral("calculando el ajuste y la depreciación de los activos fijos"));

    const QString tipoAjuste =
        tipoComprobanteMarcado(c, QStringLiteral("AjustePorInflacion"), QStringLiteral("ajuste por inflación"));
    ComprobantePeriodo ajuste(c, empresa, matriz, Usuario, tipoAjuste, Hasta, tipo_documento::ajusteInflacion());
    // A number of 0 stands for no earlier voucher. Otherwise the asset lines follow Linea in the
    // voucher that AjustePorInflacion wrote.
    ajuste.continuar(DecrementarAjuste == 1 ? QStringLiteral("0") : NumCompAjus, Linea);

    // Both the months done and the previous rows have to be read before this month's rows are
    // written, or the month would count itself as already depreciated.
    Recordset leidos = leerActivosDelMes(c, empresa, matriz, Hasta);
    const QVector<ActivoDelMes> activos =
        calcularActivos(c, leidos, control.ultimasFilasActivos(empresa, matriz, primero), IPC, empresa, matriz,
                        primero, Hasta);
    const QString tipoDep = tipoComprobanteMarcado(c, QStringLiteral("Depreciacion"), QStringLiteral("depreciación"));
    ComprobantePeriodo depreciacion(c, empresa, matriz, Usuario, tipoDep, Hasta, tipo_documento::depreciacion());
    // Posting to the vouchers checks the linked accounts, so a missing one stops the run before
    // the asset rows are stored.
    asentarActivos(activos, ajuste, depreciacion, Hasta);

    paso.fijar(QStringLiteral("escribiendo el ajuste y la depreciación de los activos fijos"));
    QVector<DatosMovAjusteDeprec> filas;
    filas.reserve(activos.size());
    for (const ActivoDelMes& a : activos)
        filas << a.fila;
    control.escribirFilasActivos(filas);
    SalidaAjusteActivoFijo s;
    paso.fijar(QStringLiteral("escribiendo el comprobante de ajuste por inflación de los activos fijos"));
    s.NumCompAju = ajuste.escribir();
    paso.fijar(QStringLiteral("escribiendo el comprobante de depreciación"));
    s.NumCompDep = depreciacion.escribir();
    return s;
}

// Tells the monthly run which kind of adjustment it performs and that its index comes from the Ipc
// table.
AjusteYDepreciacion::AjusteYDepreciacion(Conexion& c, QString empresa, QString matriz, QString usuario)
    : CorridaMensual(c, std::move(empresa), std::move(matriz), std::move(usuario), tipo_ajuste::inflacion(),
                     TablaIndices::Ipc)
{
}

Resultado AjusteYDepreciacion::ejecutar(MesAno m, const Decimal& ipc, ComprobantesAjuste* salida)
{
    const FechasAjusteInflacion f = fechasAjusteInflacion(m);
    // Padded to fixed widths: month 3 of 2024 becomes 2024 and 03.
    const QString ano = QString::number(m.ano).rightJustified(4, QLatin1Char('0'));
    const QString mes = QString::number(m.mes).rightJustified(2, QLatin1Char('0'));
    try {
        // Covers both routines, because the second continues the voucher of the first and neither
        // result is complete alone.
        Transaccion t(c_);
        const SalidaAjustePorInflacion a =
            AjustePorInflacion(c_, ano, mes, ipc, matriz_, empresa_, usuario_, f.hastaMov, f.hasta);
        const SalidaAjusteActivoFijo b = AjusteActivoFijo(c_, ano, mes, ipc, matriz_, empresa_, usuario_,
                                                          a.DecrementarAjuste, a.NumCompAjus, f.hasta, a.Linea);
        t.confirmar();
        // Filled only after the commit, so a failed run leaves the caller's voucher numbers as
        // they were. A caller that does not want them passes null.
        if (salida)
            *salida = {b.NumCompAju, b.NumCompDep};
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // A month already adjusted meets the control row's key.
        return Resultado::errorGuardar(e, !e.esDuplicado());
    } catch (const std::exception& e) {
        // Other exceptions come back with their own text, read as UTF-8 so that accented letters
        // survive.
        return Resultado::noGuardado(QString::fromUtf8(e.what()));
    }
}

} // namespace lib
