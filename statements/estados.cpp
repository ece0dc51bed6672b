/*
 * Computes the accounting statements as record sets for their report layouts. argumentos()
 * flattens the parameters into a list, the routine registered for a statement rebuilds them with
 * desdeArgumentos(), and calcularEstado picks the calculation. Each calculation reads the chart
 * and the ledger sums of the period, rolls the sums up by account code, drops zero lines unless
 * they are asked for, and fills a Filas. User and heading do not travel in the list; they come
 * from the session where the routine runs. Cells and columns are matched by position, so the two
 * must change together.
 */
#include "statements/estados.h"

#include <QMap>
#include <stdexcept>

#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/sesion.h"

namespace lib {

// ---------------------------------------------------------------- requests

const PedidoEstado& pedidoEstado(Estado e)
{
    // The rows stand in the order of the Estado enumerators, because the enumerator's number is
    // the index. A new statement needs its row at the matching position. The table is static, so
    // the returned reference stays valid.
    static const PedidoEstado pedidos[] = {
        {QStringLiteral("BalanceGeneral"), QStringLiteral("crpBalanceGeneral.rpt"), QStringLiteral("Balance General"), 1},
        {QStringLiteral("BalanceComparativo"), QStringLiteral("crpBalanceGeneralComparativo.rpt"),
         QStringLiteral("Balance General Comparativo"), 1},
        {QStringLiteral("PerdidasYGanancias"), QStringLiteral("crpPerdidasYGanancias.rpt"),
         QStringLiteral("Perdidas y Ganancias"), 1},
        {QStringLiteral("BalanceDePrueba"), QStringLiteral("crpBalance.rpt"), QStringLiteral("Balance Prueba"), 1},
        {QStringLiteral("MayorAnalitico"), QStringLiteral("crpMayorAnalitico.rpt"), QStringLiteral("Mayor Analitico"), 2},
    };
    return pedidos[int(e)];
}

EncabezadoEstado EncabezadoEstado::desdeSesion()
{
    const Sesion& s = sesion();
    // The values are assigned by position, so their order must follow the members of
    // EncabezadoEstado.
    return {s.NombreEmpresaActual, s.CodigoEmpresaEncabezado, s.TelefonoEmpresaActual,
            s.DireccionEmpresaActual, s.MatrizActual, s.NombreMatrizActual};
}

// Translates a level into the code length that the trial balance and the analytic ledger list. A
// level other than the three named ones means whole accounts: with digitosCuenta 8 it gives 8, and
// with 0 it gives kLargoMaximoCodigo.
int largoDeNivel(int nivel, int digitosCuenta)
{
    switch (nivel) {
    case kNivelGrupo: return kLargoGrupo;
    case kNivelCuenta: return kLargoCuenta;
    case kNivelSubcuenta: return kLargoSubcuenta;
    default: return digitosCuenta > 0 ? digitosCuenta : kLargoMaximoCodigo;
    }
}

// ---------------------------------------------------------------- arguments

namespace {
// Positions in the argument list, shared by argumentos() and desdeArgumentos(). A new argument
// goes before CantidadArgumentos, which is the count, and must be both written and read, or its
// value is lost on the way.
enum Argumento : int {
    ArgEmpresa, ArgMatriz, ArgMes, ArgAno, ArgNivel, ArgDigitos, ArgConsolidado, ArgMostrar, ArgAntesDelCierre,
    ArgSinCierre, ArgDesde, ArgHasta, CantidadArgumentos
};

// Fills the fields that are not in the argument list. Both ways of building the parameters end
// here, so a report shows the user and heading of the session that is current at that moment.
void tomarSesion(ParametrosEstado& p)
{
    const Sesion& s = sesion();
    p.usuario = s.UsuarioActual;
    p.nombreUsuario = s.NombreUsuarioActual;
    p.etiquetaId = s.EtiquetaIDEmpresa;
    p.encabezado = EncabezadoEstado::desdeSesion();
}
} // namespace

QVariantList ParametrosEstado::argumentos() const
{
    QVariantList a(CantidadArgumentos);
    a[ArgEmpresa] = empresa;
    a[ArgMatriz] = matriz;
    a[ArgMes] = mes;
    a[ArgAno] = ano;
    a[ArgNivel] = nivel;
    a[ArgDigitos] = digitosCuenta;
    // The flags travel as 0 or 1, and desdeArgumentos reads a non-zero number back as true.
    a[ArgConsolidado] = int(consolidado);
    a[ArgMostrar] = int(mostrarCeros);
    a[ArgAntesDelCierre] = int(antesDelCierre);
    a[ArgSinCierre] = int(sinCierre);
    a[ArgDesde] = desde;
    a[ArgHasta] = hasta;
    return a;
}

ParametrosEstado ParametrosEstado::desdeArgumentos(const QVariantList& a)
{
    // The count is checked before an element is read, so a list of another length ends in an error
    // rather than in shifted or absent values.
    if (a.size() != CantidadArgumentos)
        throw std::runtime_error("Los argumentos del estado financiero no son los esperados.");
    ParametrosEstado p;
    p.empresa = a[ArgEmpresa].toString();
    p.matriz = a[ArgMatriz].toString();
    p.mes = a[ArgMes].toInt();
    p.ano = a[ArgAno].toString();
    p.nivel = a[ArgNivel].toInt();
    p.digitosCuenta = a[ArgDigitos].toInt();
    p.consolidado = a[ArgConsolidado].toInt() != 0;
    p.mostrarCeros = a[ArgMostrar].toInt() != 0;
    p.antesDelCierre = a[ArgAntesDelCierre].toInt() != 0;
    p.sinCierre = a[ArgSinCierre].toInt() != 0;
    p.desde = a[ArgDesde].toString();
    p.hasta = a[ArgHasta].toString();
    tomarSesion(p);
    return p;
}

// Starts a request from the working company, month and year. The level, the range and the options
// are not set here and keep the defaults of ParametrosEstado until the caller changes them.
ParametrosEstado ParametrosEstado::desdeSesion()
{
    ParametrosEstado p;
    p.empresa = sesion().EmpresaActual;
    p.matriz = sesion().MatrizActual;
    p.mes = sesion().MesProceso;
    p.ano = QString::number(sesion().AnoProceso);
    tomarSesion(p);
    return p;
}

// ---------------------------------------------------------------- common steps

namespace {

const RangoClases kClasesBalance{QStringLiteral("1"), QStringLiteral("4")};    // assets, liabilities, equity
const RangoClases kClasesResultado{QStringLiteral("4"), QStringLiteral("8")};  // result classes 4 to 7
const RangoClases kClasesPyG{QStringLiteral("4"), QStringLiteral("7")};        // income, costs, expenses
const RangoClases kTodasLasClases{};
// Classes shown on the credit side (their balances are printed with the
// sign turned).
bool claseAcreedora(const QString& codigo)
{
    return codigo.startsWith(QLatin1Char('2')) || codigo.startsWith(QLatin1Char('3'));
}

// Everything one statement run reads.
struct Lectura {
    LimitesPeriodo periodo;
    SumasMayor mayor;
};

// Works out the dates of the requested period, or of the one before it. A non-zero anoDesplazado
// means a single step back with periodoAnterior, whatever its size. Both steps may leave the
// result empty, and one check covers them: for the year 2024 the message names "2024", or
// "anterior a 2024" when the earlier period was asked for.
LimitesPeriodo limites(Conexion& c, const ParametrosEstado& p, int anoDesplazado = 0)
{
    const auto ano = anoTecleado(p.ano);
    const int mesCierre = leerMesCierre(c, p.empresa, p.matriz);
    std::optional<LimitesPeriodo> l;
    if (ano)
        l = limitesPeriodo(p.mes, *ano, mesCierre);
    if (l && anoDesplazado)
        l = periodoAnterior(*l);
    if (!l)
        throw std::runtime_error(QStringLiteral("El año %1 no corresponde a una fecha válida.")
                                     .arg(anoDesplazado ? QStringLiteral("anterior a ") + p.ano.trimmed() : p.ano.trimmed())
                                     .toStdString());
    return *l;
}

Lectura leer(Conexion& c, const ParametrosEstado& p, const LimitesPeriodo& l, SumasPedidas sumas)
{
    return {l, leerMayor(c, {p.empresa, p.matriz, p.consolidado}, l, sumas)};
}

// The opening of a period: the '999' lines of the month in the first month,
// everything before the month otherwise.
Cubetas aperturaDe(const LimitesPeriodo& l, Cubetas otrosMeses = kCubetasAntes)
{
    // The caller can narrow what counts as earlier months, as the profit and loss does to leave
    // earlier closings out. In the first month that choice has no effect.
    return l.primerMes ? cubeta(MesApertura) : otrosMeses;
}

// The chart accounts of a statement's classes and level, with the figures
// rolled up to each (0 for an account without lines).
struct Linea {
    const CuentaCatalogo* cuenta;
    Cifras cifras;
};
// Picks the lines to print and keeps the order of the chart. Going through the chart instead of
// the sums is what gives an account without movements its line. Each Linea points into catalogo,
// so that vector must stay alive and unchanged while the lines are in use; callers hold it in a
// const local.
QVector<Linea> lineasDelCatalogo(const QVector<CuentaCatalogo>& catalogo, const QHash<QString, Cifras>& acumulado,
                                 const RangoClases& clases, int largoNivel, bool conClase,
                                 const QString& desde = {}, const QString& hasta = {})
{
    QVector<Linea> l;
    for (const CuentaCatalogo& k : catalogo)
        if (clases.contiene(k.codigo) && pasaNivel(k.codigo, largoNivel, conClase) && dentroDelRango(k.codigo, desde, hasta))
            l.push_back({&k, acumulado.value(k.codigo)});
    return l;
}

// Finds the heading of a class by the first digit: for 1105 it looks for the account whose code is
// exactly "1". A chart without that account still gets a heading, "CLASE 1".
QString nombreDeClase(const QVector<CuentaCatalogo>& catalogo, const QString& codigo)
{
    const QString clase = codigo.left(1);
    for (const CuentaCatalogo& k : catalogo)
        if (k.codigo == clase)
            return k.nombre;
    return QStringLiteral("CLASE ") + clase;
}

// The record set under construction: the columns are declared once, the
// rows are appended in order.
class Filas {
public:
    Filas& texto(const QString& nombre = {}) { return col(nombre, TipoColumna::Texto); }
    Filas& entero(const QString& nombre = {}) { return col(nombre, TipoColumna::Entero32); }
    Filas& monto(const QString& nombre = {}) { return col(nombre, TipoColumna::Entero64); }
    void agregar(QVector<QVariant> f)
    {
        // Q_ASSERT disappears in release builds, so a row with a missing cell is caught only in
        // debug builds.
        Q_ASSERT(f.size() == cols_.size());
        filas_.push_back(std::move(f));
    }
    Recordset terminar()
    {
        Recordset r;
        r.cargar(cols_, filas_);
        return r;
    }

private:
    Filas& col(const QString& nombre, TipoColumna t)
    {
        Columna c;
        c.nombre = nombre;
        c.tipo = t;
        cols_.push_back(c);
        return *this;
    }
    QVector<Columna> cols_;
    QVector<QVector<QVariant>> filas_;
};

QVariant v(Monto m) { return m.aVariant(); }

void columnasEncabezado(Filas& f)
{
    // Must equal the number of cells encabezado() returns. Both come first in a statement, so a
    // difference would shift every later cell of the row.
    for (int i = 0; i < 7; ++i)
        f.texto();
}
QVector<QVariant> encabezado(const ParametrosEstado& p)
{
    const EncabezadoEstado& e = p.encabezado;
    return {e.nombreEmpresa, e.codigoEncabezado, QStringLiteral(" ") + e.telefono, QString(), e.direccion, e.matriz,
            e.nombreMatriz};
}

// ---------------------------------------------------------------- balance sheet

// One period of the balance sheet: every listed account with its
// accumulated balance (the statement's column: opening plus the month, the
// month replaced by the result of the year on the lines that receive it)
// and the figure printed: the class's sign (assets debit, liabilities and
// equity credit) on the line's own balance, and on the lines of the
// profit or loss account, while the year is not closed, the result of the
// year from the result classes, so that the printed sheet balances.
struct LineaBalance {
    const CuentaCatalogo* cuenta;
    Monto acumulado, saldo;
};

// Builds the lines of one balance sheet period in three steps: roll up the balance accounts, work
// out the result of the year, and combine both line by line. Here p.nivel is itself a code length,
// as the left(nivel) below shows, while balanceDeCuentas passes its level through largoDeNivel.
QVector<LineaBalance> balanceDePeriodo(const Lectura& lec, const QVector<CuentaCatalogo>& catalogo,
                                       const AjustesEstado& aj, const ParametrosEstado& p)
{
    const LimitesPeriodo& l = lec.periodo;
    const int nivel = p.nivel;
    // Opening and month of classes 1 to 3; the month with the closing.
    const QHash<QString, Cifras> balance =
        acumular(lec.mayor, kClasesBalance, nivel, aperturaDe(l), cubeta(MesCierre) | cubeta(MesOtros));
    // Result classes from the fiscal-year start to the month end.
    const QHash<QString, Cifras> pyg = acumular(lec.mayor, kClasesResultado, nivel, kTodasLasCubetas, 0);

    EntradaResultado e;
    e.cuentaUtilidad = aj.utilidadEjercicio;
    e.cuentaPerdida = aj.perdidaEjercicio;
    e.nivel = nivel;
    if (!e.cuentaUtilidad.isEmpty()) {
        const SumasCuenta u = lec.mayor.value(e.cuentaUtilidad);
        // Sums are debit less credit, so a closing voucher that credits 500 to the profit account
        // gives -500 here and a profit of 500. The loss account is debited and needs no change of
        // sign. Both figures come from the account's own lines, not from rolled-up ones.
        e.utilidad = -u.saldo(cubeta(MesCierre));
        e.correccion = u.saldo(cubeta(MesApertura) | cubeta(MesOtros));
    }
    if (!e.cuentaPerdida.isEmpty())
        e.perdida = lec.mayor.value(e.cuentaPerdida).saldo(cubeta(MesCierre));
    // The keys run from "4" to "7". The whole figure is in apertura because every bucket was
    // passed to acumular as opening and none as month. A class without lines contributes the
    // default amount.
    for (int k = 0; k < 4; ++k)
        e.clases[size_t(k)] = pyg.value(QString::number(4 + k)).apertura;
    const ResultadoEjercicio r = resultadoDelEjercicio(e);
    QHash<QString, Monto> colocado;
    // Indexed by code for the lookup per line below; if a code came twice, the later amount would
    // replace the earlier one.
    for (const auto& [codigo, monto] : r.colocaciones)
        colocado.insert(codigo, monto);

    // The printed result: while no closing voucher moved the result into
    // equity, the result classes' figure goes onto the profit (or loss)
    // account and every line above it.
    const bool cerrado = !e.utilidad.esCero() || !e.perdida.esCero();
    const Monto abierto = cerrado ? Monto() : r.base;
    const QString cuentaAbierta = (abierto > Monto() ? e.cuentaUtilidad : e.cuentaPerdida).left(nivel);
    auto recibeResultado = [&cuentaAbierta](const QString& codigo) {
        return codigo.size() >= 2 && cuentaAbierta.startsWith(codigo);
    };

    QVector<LineaBalance> out;
    for (const Linea& ln : lineasDelCatalogo(catalogo, balance, kClasesBalance, nivel, false)) {
        const QString& codigo = ln.cuenta->codigo;
        const auto it = colocado.constFind(codigo);
        // A placed amount takes the place of the month's movement and is not added to it: with an
        // opening of 100, a movement of 30 and a placed amount of 50, acumulado is 150.
        const Monto mes = it != colocado.constEnd() ? *it : ln.cifras.mes();
        const Monto acumulado = ln.cifras.apertura + mes;
        if (!p.mostrarCeros && acumulado.esCero())
            continue;
        Monto saldo = ln.cifras.final();
        // An equity line with a final balance of -1000 prints 1000, and 1200 if it receives an
        // open profit of 200. For a loss abierto is negative and lowers the figure. The result is
        // added after the sign is turned, since it is already positive for a profit.
        if (claseAcreedora(codigo))
            saldo = -saldo + (recibeResultado(codigo) ? abierto : Monto());
        out.push_back({ln.cuenta, acumulado, saldo});
    }
    return out;
}

QStringList codigosDe(const QVector<LineaBalance>& l)
{
    QStringList c;
    for (const LineaBalance& x : l)
        c << x.cuenta->codigo;
    return c;
}

} // namespace

// Reads the accounts that receive the result, the chart and the ledger, and writes one row per
// line. Company, period and setup values are repeated in each row, so a row can be printed without
// a second record set.
Recordset balanceGeneral(Conexion& c, const ParametrosEstado& p)
{
    const AjustesEstado aj = leerAjustes(c);
    const QVector<CuentaCatalogo> catalogo = leerCatalogo(c);
    const LimitesPeriodo l = limites(c, p);
    const QVector<LineaBalance> lineas = balanceDePeriodo(leer(c, p, l, SumasPedidas::Saldo), catalogo, aj, p);

    Filas f;
    columnasEncabezado(f);
    f.texto(QStringLiteral("Codigo")).texto(QStringLiteral("nombre")).entero().entero().texto()
        .monto(QStringLiteral("Acumulado")).texto(QStringLiteral("NombreIDEmpresa"))
        .texto(QStringLiteral("UtilidadEjercicio")).texto(QStringLiteral("PerdidaEjercicio"))
        .entero().entero().entero().entero().entero()
        // What the layout prints.
        .monto(QStringLiteral("Saldo")).texto(QStringLiteral("Clase")).texto(QStringLiteral("NombreClase"))
        .monto(QStringLiteral("SaldoRaiz")).monto(QStringLiteral("RaizPasivoPatrimonio"));
    // raiz[i] answers for lineas[i], so the codes must be passed in the order of the lines.
    const QVector<bool> raiz = codigosRaiz(codigosDe(lineas));
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaBalance& x = lineas[i];
        // An unmarked line puts 0 in the Raiz columns and keeps its figure in Saldo. If 11 holds
        // 300, its child 1105 the same 300, and only 11 is marked, SaldoRaiz adds up to 300
        // instead of 600.
        const Monto enRaiz = raiz[i] ? x.saldo : Monto();
        QVector<QVariant> fila = encabezado(p);
        fila << x.cuenta->codigo << x.cuenta->nombre << l.mes << l.ano << p.usuario << v(x.acumulado) << aj.nombreIdEmpresa
             << aj.utilidadEjercicio << aj.perdidaEjercicio << p.nivel << int(p.mostrarCeros) << 0 << 0
             << int(p.consolidado) << v(x.saldo) << x.cuenta->codigo.left(1) << nombreDeClase(catalogo, x.cuenta->codigo)
             << v(enRaiz) << v(claseAcreedora(x.cuenta->codigo) ? enRaiz : Monto());
        f.agregar(fila);
    }
    return f.terminar();
}

// Runs the balance sheet calculation twice with the same chart and the same result accounts, so
// the two years differ only in period and ledger sums. Each year decides for itself whether it is
// closed and where its result goes.
Recordset balanceComparativo(Conexion& c, const ParametrosEstado& p)
{
    const AjustesEstado aj = leerAjustes(c);
    const QVector<CuentaCatalogo> catalogo = leerCatalogo(c);
    const LimitesPeriodo actual = limites(c, p);
    const LimitesPeriodo anterior = limites(c, p, -1);
    const QVector<LineaBalance> la = balanceDePeriodo(leer(c, p, actual, SumasPedidas::Saldo), catalogo, aj, p);
    const QVector<LineaBalance> lb = balanceDePeriodo(leer(c, p, anterior, SumasPedidas::Saldo), catalogo, aj, p);

    // Both years side by side, by code (the two sides take code and name
    // from the same chart); 0 for the side an account is missing from.
    struct Par {
        const CuentaCatalogo* cuenta = nullptr;
        Monto actual, anterior, saldoActual, saldoAnterior;
    };
    // QMap keeps the codes sorted and joins the two years: an account found in just one of them
    // still gets a row. The code pointer is set in both loops because either may be the first to
    // meet an account.
    QMap<QString, Par> pares;
    for (const LineaBalance& x : la) {
        Par& q = pares[x.cuenta->codigo];
        q.cuenta = x.cuenta;
        q.actual = x.acumulado;
        q.saldoActual = x.saldo;
    }
    for (const LineaBalance& x : lb) {
        Par& q = pares[x.cuenta->codigo];
        q.cuenta = x.cuenta;
        q.anterior = x.acumulado;
        q.saldoAnterior = x.saldo;
    }

    Filas f;
    columnasEncabezado(f);
    f.texto(QStringLiteral("Cuenta")).texto(QStringLiteral("Nombre")).entero().entero().texto()
        .monto(QStringLiteral("MontoActual")).texto(QStringLiteral("NombreIDEmpresa"))
        .texto(QStringLiteral("UtilidadEjercicio")).texto(QStringLiteral("PerdidaEjercicio"))
        .entero().entero().monto(QStringLiteral("MontoAnterior")).entero().entero()
        .monto(QStringLiteral("SaldoActual")).monto(QStringLiteral("SaldoAnterior")).texto(QStringLiteral("Clase"))
        .texto(QStringLiteral("NombreClase")).monto(QStringLiteral("ActualRaiz")).monto(QStringLiteral("AnteriorRaiz"));
    // keys() and the iteration below follow the same order, which lets i index raiz. Roots are
    // chosen over the joined list, so both years total the same set of lines.
    const QVector<bool> raiz = codigosRaiz(pares.keys());
    int i = 0;
    for (auto it = pares.constBegin(); it != pares.constEnd(); ++it, ++i) {
        const Par& q = *it;
        QVector<QVariant> fila = encabezado(p);
        fila << q.cuenta->codigo << q.cuenta->nombre << actual.mes << actual.ano << p.usuario << v(q.actual)
             << aj.nombreIdEmpresa << aj.utilidadEjercicio << aj.perdidaEjercicio << p.nivel << int(p.mostrarCeros)
             << v(q.anterior) << 0 << int(p.consolidado) << v(q.saldoActual) << v(q.saldoAnterior)
             << q.cuenta->codigo.left(1) << nombreDeClase(catalogo, q.cuenta->codigo)
             << v(raiz[i] ? q.saldoActual : Monto()) << v(raiz[i] ? q.saldoAnterior : Monto());
        f.agregar(fila);
    }
    return f.terminar();
}

// ---------------------------------------------------------------- profit and loss

Recordset perdidasYGanancias(Conexion& c, const ParametrosEstado& p)
{
    const QVector<CuentaCatalogo> catalogo = leerCatalogo(c);
    const LimitesPeriodo l = limites(c, p);
    const Lectura lec = leer(c, p, l, SumasPedidas::Saldo);
    // Earlier: the fiscal year before the month without the closing (in the
    // first month, the month's '999' lines); month: neither '999' nor '099'.
    const QHash<QString, Cifras> cifras = acumular(lec.mayor, kClasesPyG, p.nivel,
                                                   aperturaDe(l, cubeta(AntesApertura) | cubeta(AntesOtros)),
                                                   cubeta(MesOtros));
    struct LineaPyG {
        const CuentaCatalogo* cuenta;
        Monto actual, acumulado;
    };
    QVector<LineaPyG> lineas;
    QStringList codigos;
    for (const Linea& ln : lineasDelCatalogo(catalogo, cifras, kClasesPyG, p.nivel, false)) {
        // Tested on the year to date, so an account without movement this month is kept as long as
        // its accumulated figure is not zero.
        if (!p.mostrarCeros && ln.cifras.final().esCero())
            continue;
        // Shown with the sign turned: income positive, expenses negative.
        const Monto mes = -ln.cifras.mes();
        const Monto ano = -ln.cifras.final();
        // With antesDelCierre the row has two figures, the month in Actual and the year to date in
        // Acumulado. Without it the year to date moves to Actual and Acumulado is 0: for a month
        // of 200 and a year of 900 the pairs are 200 and 900, or 900 and 0.
        lineas.push_back(p.antesDelCierre ? LineaPyG{ln.cuenta, mes, ano} : LineaPyG{ln.cuenta, ano, Monto()});
        codigos << ln.cuenta->codigo;
    }

    Filas f;
    columnasEncabezado(f);
    f.texto(QStringLiteral("Codigo")).texto(QStringLiteral("nombre")).entero().entero().entero().entero().texto()
        .monto(QStringLiteral("Actual")).monto(QStringLiteral("Acumulado")).texto(QStringLiteral("NombreIDEmpresa"))
        .entero().entero().entero().entero()
        .texto(QStringLiteral("Clase")).texto(QStringLiteral("NombreClase")).monto(QStringLiteral("ActualRaiz"))
        .monto(QStringLiteral("AcumuladoRaiz"));
    const QVector<bool> raiz = codigosRaiz(codigos);
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaPyG& x = lineas[i];
        QVector<QVariant> fila = encabezado(p);
        fila << x.cuenta->codigo << x.cuenta->nombre << l.FI.month() << l.mes << l.FI.year() << l.ano << p.usuario
             << v(x.actual) << v(x.acumulado) << p.etiquetaId << p.nivel << 0 << int(p.consolidado)
             << int(p.antesDelCierre) << x.cuenta->codigo.left(1) << nombreDeClase(catalogo, x.cuenta->codigo)
             << v(raiz[i] ? x.actual : Monto()) << v(raiz[i] ? x.acumulado : Monto());
        f.agregar(fila);
    }
    return f.terminar();
}

// ---------------------------------------------------------------- trial balance and analytic ledger

namespace {

// Shared by the trial balance and the analytic ledger. The analytic one ignores sinCierre and adds
// two opening totals to each row; the rest is the same. Debits and credits are requested
// separately, since a net balance could not fill both columns.
Recordset balanceDeCuentas(Conexion& c, const ParametrosEstado& p, bool analitico)
{
    const QVector<CuentaCatalogo> catalogo = leerCatalogo(c);
    const LimitesPeriodo l = limites(c, p);
    const Lectura lec = leer(c, p, l, SumasPedidas::DebitoYCredito);
    const int digitos = p.digitosCuenta > 0 ? p.digitosCuenta : kLargoMaximoCodigo;
    const Cubetas apertura = aperturaDe(l);
    // The month never holds the '999' lines; the closing voucher stays in
    // unless the trial balance is asked to leave it out.
    const Cubetas mes = cubeta(MesOtros) | (!analitico && p.sinCierre ? 0 : cubeta(MesCierre));
    const QHash<QString, Cifras> cifras = acumular(lec.mayor, kTodasLasClases, digitos, apertura, mes);

    // The ledger-wide opening totals of the analytic ledger: every line of
    // the opening, whatever the level, the range and the zero filter.
    Monto debitosApertura, creditosApertura;
    for (const SumasCuenta& s : lec.mayor) {
        debitosApertura += s.debitos(apertura);
        creditosApertura += s.creditos(apertura);
    }

    const QString desde = normalizarCodigo(p.desde.trimmed());
    const QString hasta = normalizarCodigo(p.hasta.trimmed());
    QVector<Linea> lineas;
    QStringList codigos;
    // The sums were rolled up for codes of up to digitos digits; the level and the range only
    // decide which of them are listed. Changing the level therefore leaves the figures of a line
    // as they are. Class lines are included here, unlike in the other statements.
    for (const Linea& ln : lineasDelCatalogo(catalogo, cifras, kTodasLasClases, largoDeNivel(p.nivel, digitos), true,
                                             desde, hasta)) {
        const Cifras& x = ln.cifras;
        // All three figures must be zero for a line to be dropped. An account with opening 0,
        // debits 100 and credits 100 ends at 0 but did move, so it stays in the list.
        if (!p.mostrarCeros && x.debitos.esCero() && x.creditos.esCero() && x.apertura.esCero())
            continue;
        lineas.push_back(ln);
        codigos << ln.cuenta->codigo;
    }

    Filas f;
    columnasEncabezado(f);
    f.texto(QStringLiteral("Codigo")).texto(QStringLiteral("nombre")).entero().entero().texto()
        .monto(QStringLiteral("SaldoInicial")).monto(QStringLiteral("valordebito")).monto(QStringLiteral("valorcredito"))
        .monto(QStringLiteral("NuevoSaldo")).texto(QStringLiteral("NombreIDEmpresa")).entero().entero()
        .entero(QStringLiteral("EsPadre")).entero();
    // These two columns have their cells added under the same condition further down. Both places
    // must agree in condition and position, or the root columns after them would receive the wrong
    // amounts.
    if (analitico)
        f.monto().monto();
    f.monto(QStringLiteral("SaldoInicialRaiz")).monto(QStringLiteral("DebitoRaiz")).monto(QStringLiteral("CreditoRaiz"))
        .monto(QStringLiteral("NuevoSaldoRaiz"));
    const QVector<bool> raiz = codigosRaiz(codigos);
    for (int i = 0; i < lineas.size(); ++i) {
        const Cifras& x = lineas[i].cifras;
        const CuentaCatalogo& k = *lineas[i].cuenta;
        QVector<QVariant> fila = encabezado(p);
        fila << k.codigo << k.nombre << l.mes << l.ano << p.nombreUsuario << v(x.apertura) << v(x.debitos)
             << v(x.creditos) << v(x.final()) << p.etiquetaId << p.nivel << digitos << k.esPadre << int(p.consolidado);
        if (analitico)
            fila << v(debitosApertura) << v(creditosApertura);
        const bool r = raiz[i];
        fila << v(r ? x.apertura : Monto()) << v(r ? x.debitos : Monto()) << v(r ? x.creditos : Monto())
             << v(r ? x.final() : Monto());
        f.agregar(fila);
    }
    return f.terminar();
}

} // namespace

Recordset balanceDePrueba(Conexion& c, const ParametrosEstado& p) { return balanceDeCuentas(c, p, false); }
Recordset mayorAnalitico(Conexion& c, const ParametrosEstado& p) { return balanceDeCuentas(c, p, true); }

// The switch has no default, so a compiler can warn about an enumerator without a case. A value
// outside the enumeration gets a default Recordset.
Recordset calcularEstado(Estado e, Conexion& c, const ParametrosEstado& p)
{
    switch (e) {
    case Estado::BalanceGeneral: return balanceGeneral(c, p);
    case Estado::BalanceComparativo: return balanceComparativo(c, p);
    case Estado::PerdidasYGanancias: return perdidasYGanancias(c, p);
    case Estado::BalanceDePrueba: return balanceDePrueba(c, p);
    case Estado::MayorAnalitico: return mayorAnalitico(c, p);
    }
    return {};
}

void registrarRutinasEstados()
{
    for (const Estado e : {Estado::BalanceGeneral, Estado::BalanceComparativo, Estado::PerdidasYGanancias,
                           Estado::BalanceDePrueba, Estado::MayorAnalitico})
        RutinasReporte::registrar(pedidoEstado(e).rutina, [e](Conexion& c, const QVariantList& a) {
            return calcularEstado(e, c, ParametrosEstado::desdeArgumentos(a));
        });
}

namespace {
// The initialiser registers the routines while the program's static objects are being set up, with
// no explicit call; the comma expression only supplies a value. The table in pedidoEstado is a
// function-local static, so it is ready even this early.
const int registradas = (registrarRutinasEstados(), 0);
}

} // namespace lib
