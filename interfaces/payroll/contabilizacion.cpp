/*
 * Shared steps of the payroll runs: reading payroll values and catalogues, preparing employees,
 * publishing vouchers, and the frame that turns every outcome into a SalidaCorrida. A run passes
 * its body to correr, which opens the engine, takes the turn and calls the body. The body reads
 * rows through the helpers here and ends in publicar, which writes, marks and commits. Expected
 * refusals travel back as a Resultado, while unreadable values and database failures are thrown
 * and caught in correr.
 */
#include "interfaces/payroll/contabilizacion.h"

#include <QCoreApplication>
#include <algorithm>
#include <tuple>

#include "interfaces/importes.h"
#include "interfaces/payroll/corridanomina.h"

namespace lib {

namespace nomina {

const QString kInterfaz = QStringLiteral("NOMINA");

QString tituloPrograma()
{
    const QString t = QCoreApplication::applicationName();
    return t.isEmpty() ? QStringLiteral("Libranta") : t;
}

Monto montoDe(const QVariant& v)
{
    // NULL is tested first, so a missing amount is zero, while a value that is present but cannot
    // be read throws and ends the whole run instead of posting a wrong figure.
    if (v.isNull())
        return Monto();
    const std::optional<Monto> m = importeHermano(v);
    if (!m)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Importe inválido en la nómina: %1").arg(v.toString()));
    return *m;
}

QString listaCorta(const QStringList& l)
{
    // With 12 entries the text shows the first ten and then " y 2 más"; with exactly ten nothing
    // is added.
    QString t = l.mid(0, 10).join(QStringLiteral(", "));
    if (l.size() > 10)
        t += QStringLiteral(" y %1 más").arg(l.size() - 10);
    return t;
}

SalidaCorrida nada(const QString& palabra)
{
    SalidaCorrida s;
    s.estado = SalidaCorrida::NadaPendiente;
    s.resultado = Resultado::rechazo(QStringLiteral("No hay registros pendiente por procesar.(%1)").arg(palabra), QString(),
                                     kTitulo);
    return s;
}

SalidaCorrida rechazo(const Resultado& r)
{
    SalidaCorrida s;
    s.estado = SalidaCorrida::Rechazado;
    s.resultado = r;
    return s;
}

// Keyed by Codigo; if a code came twice, the later row would replace the earlier. Movements keep
// pointers to the values of this hash, so it must not be changed once they have been read.
QHash<QString, Concepto> leerConceptos(Conexion& n)
{
    Paso paso(QStringLiteral("leyendo los conceptos de la nómina"));
    const FilasHermana r(
        n.consultar(QStringLiteral("SELECT Codigo, EsCuentaPorCobrar, CodigoContable, CodigoContableSuc, CodigoTercero FROM Concepto")));
    QHash<QString, Concepto> h;
    for (int i = 0; i < r.cantidad(); ++i) {
        Concepto c;
        c.existe = true;
        c.cxc = int(r.entero(i, "EsCuentaPorCobrar"));
        c.cuenta = r.texto(i, "CodigoContable");
        c.cuentaSuc = r.texto(i, "CodigoContableSuc");
        c.tercero = r.texto(i, "CodigoTercero");
        c.codigo = r.texto(i, "Codigo");
        h.insert(c.codigo, c);
    }
    return h;
}

QString terceroFijo(const Concepto& c)
{
    return c.tercero.isEmpty() || c.tercero == QLatin1String("0") ? QStringLiteral("*") : c.tercero;
}

// The condition refers to the alias E, so a query that uses it must give the payroll company table
// that alias. The value travels apart from the text, to be bound by the caller.
Rango rangoDe(const Conexion& n, const ParametrosNomina& p)
{
    return p.consolidado ? Rango{n.dialecto().codigoIgual(QStringLiteral("E.Matriz")), p.matriz}
                         : Rango{n.dialecto().codigoIgual(QStringLiteral("E.Sucursal")), p.empresa};
}

void leerEmpresa(const FilasHermana& r, int i, qlonglong id, QMap<qlonglong, EmpresaNomina>& empresas)
{
    // The same company comes back with each of its rows; the first one read fills the entry and
    // the rest are ignored.
    if (empresas.contains(id))
        return;
    EmpresaNomina e;
    e.id = id;
    e.nombre = r.texto(i, "Nombre");
    e.sucursal = r.texto(i, "Sucursal");
    e.matriz = r.texto(i, "Matriz");
    e.tipo = int(r.entero(i, "Tipo"));
    empresas.insert(id, e);
}

QVector<EmpresaNomina> porNombre(const QMap<qlonglong, EmpresaNomina>& m)
{
    QVector<EmpresaNomina> v(m.begin(), m.end());
    std::stable_sort(v.begin(), v.end(), [](const EmpresaNomina& a, const EmpresaNomina& b) {
        // The id breaks ties between companies of equal name, so the vouchers come out in the same
        // order on every run.
        return std::tie(a.nombre, a.id) < std::tie(b.nombre, b.id);
    });
    return v;
}

Resultado conceptosExisten(const QVector<Movimiento>& movs)
{
    QStringList faltan;
    // Each missing code is listed once, in the order the movements name it. The pointer needs no
    // null test because a code absent from the catalogue still gets a Concepto with existe =
    // false.
    for (const Movimiento& m : movs)
        if (!m.c->existe && !faltan.contains(m.c->codigo))
            faltan << m.c->codigo;
    if (faltan.isEmpty())
        return Resultado::exito();
    return Resultado::rechazo(QStringLiteral("Los conceptos %1 no existen en la tabla de conceptos de la nómina. "
                                             "No se contabilizó nada.")
                                  .arg(listaCorta(faltan)),
                              QString(), kTitulo);
}

Resultado prepararTrabajadores(Conexion& n, const QSet<QString>& cedulas, Fichas& fichas)
{
    fichas = leerTrabajadores(n, cedulas);
    QStringList sinFicha;
    for (const QString& c : cedulas)
        if (!fichas.contains(c))
            sinFicha << c;
    if (!sinFicha.isEmpty()) {
        // A QSet has no stable order, so the list is sorted for the message. Padding to 15
        // characters makes 900000 come before 12000000, which plain text order would reverse.
        std::sort(sinFicha.begin(), sinFicha.end(), [](const QString& a, const QString& b) { return ordenCedula(a) < ordenCedula(b); });
        return Resultado::rechazo(QStringLiteral("Los trabajadores de cédula %1 no tienen ficha en la nómina: no se "
                                                 "puede crear su tercero. No se contabilizó nada.")
                                      .arg(listaCorta(sinFicha)),
                                  QString(), kTitulo);
    }
    return Resultado::exito();
}

void agregarTrabajadores(CorridaInterfaz& corrida, const Fichas& fichas)
{
    QVector<DatosTercero> nuevos;
    nuevos.reserve(fichas.size());
    for (const FichaTrabajador& f : fichas)
        nuevos.push_back(terceroDeTrabajador(f));
    // The records come out of a hash in arbitrary order; sorting by code hands the third parties
    // to the engine in a repeatable one.
    std::sort(nuevos.begin(), nuevos.end(), [](const DatosTercero& a, const DatosTercero& b) { return a.Codigo < b.Codigo; });
    corrida.agregarTerceros(std::move(nuevos));
}

namespace {

// Confirms, and tells the outcome.
SalidaCorrida terminar(CorridaInterfaz& corrida, SalidaCorrida s)
{
    const Resultado r = corrida.confirmar();
    if (!r) {
        s.estado = SalidaCorrida::Fallido;
        s.resultado = r;
        return s;
    }
    s.estado = SalidaCorrida::Contabilizado;
    // Without vouchers the commit still matters, because it saves the marks. The estado tells
    // success here: the text is carried by Resultado::rechazo in both branches, so callers must
    // not judge the run by resultado.
    if (s.comprobantes == 0)
        s.resultado = Resultado::rechazo(QStringLiteral("Los documentos ya contabilizados en una ejecución anterior quedaron "
                                                        "marcados en la nómina. No había registros nuevos que contabilizar."),
                                         QString(), kTitulo);
    else
        s.resultado = Resultado::rechazo(QStringLiteral("El proceso ha finalizado."), QString(), tituloPrograma());
    return s;
}

} // namespace

// The order is fixed: both transactions open before the checks, and vouchers and marks are written
// together before the commit. A refusal returns without confirming, so nothing is kept.
SalidaCorrida publicar(CorridaInterfaz& corrida, QVector<ComprobanteInterfaz>& comprobantes, const QVector<QVariantList>& marcas,
                       const QString& sqlMarca, SalidaCorrida s)
{
    corrida.iniciar();
    if (Resultado r = corrida.verificar(comprobantes); !r)
        return rechazo(r);
    corrida.escribirYMarcar(comprobantes, sqlMarca, marcas);
    for (const ComprobanteInterfaz& v : comprobantes)
        s.lineas += v.lineas.size();
    s.comprobantes = comprobantes.size();
    // Counts every row marked, including those an earlier run posted, so it can be above zero
    // while comprobantes is 0.
    s.documentos = marcas.size();
    if (!comprobantes.isEmpty())
        corrida.registrarProceso();
    return terminar(corrida, s);
}

Monto aCentimos(Fino v)
{
    const bool negativo = v < 0;
    const Fino a = negativo ? -v : v;
    // Integer division truncates, so half a unit is added to the absolute value and the sign
    // restored afterwards: 2.5 cents is 3.0e15 units, plus 0.6e15 gives 3.6e15, divided by 1.2e15
    // is 3, and -2.5 gives -3. The range is checked before narrowing to 64 bits.
    const Fino c = (a + kSubcentimos / 2) / kSubcentimos;
    if (c > Fino(Monto::kMaximoCentimos))
        fueraDeRango("un monto");
    return Monto::centimos(negativo ? -std::int64_t(c) : std::int64_t(c));
}

// An exponent of zero or less gives 1.
Fino potencia10(int e)
{
    Fino p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

Decimal factorDe(const QVariant& v)
{
    std::optional<Decimal> d = v.isNull() ? Decimal() : Decimal::desdeVariant(v);
    // Six decimals at most, so that the product of two factors stays within the twelve decimals
    // that kSubcentimos can hold exactly.
    if (d && d->escala() > 6)
        d = Decimal::parse(d->toString(6));
    if (!d)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Factor inválido en la nómina: %1").arg(v.toString()));
    return *d;
}

QDate diaQuince(const ParametrosNomina& p)
{
    // Year and month fall back separately: with mesProceso 2, anoProceso 0 and hasta 31/03/2027
    // the result is 15/02/2027.
    return QDate(p.anoProceso > 0 ? p.anoProceso : p.hasta.year(), p.mesProceso > 0 ? p.mesProceso : p.hasta.month(), 15);
}

} // namespace nomina

using namespace nomina;

void CalcularPeriodoSegunFrequenciaNomina(QDate& desde, QDate& hasta, const QDate& fecha, int frecuencia)
{
    if (frecuencia != 1 || !fecha.isValid())
        return;
    // An invalid date also leaves both unchanged. For 20/02/2028 the period is 16 to 29 February,
    // the end coming from the month's own length.
    const int y = fecha.year(), m = fecha.month();
    if (fecha.day() <= 15) {
        desde = QDate(y, m, 1);
        hasta = QDate(y, m, 15);
    } else {
        desde = QDate(y, m, 16);
        hasta = QDate(y, m, fecha.daysInMonth());
    }
}

std::optional<MesProvision> mesProvision(int mes, int ano)
{
    static const char* const palabras[] = {"ENERO ", "FEBRERO ", "MARZO ", "ABRIL ", "MAYO ", "JUNIO ", "JULIO ", "AGOSTO ",
                                           "SEPTIEMBRE ", "OCTUBRE ", "NOVIEMBRE ", "DICIEMBRE "};
    // Checked before the month indexes palabras and before the dates are built. The words keep
    // their trailing space, which callers get as part of palabra.
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        return std::nullopt;
    const QDate primero(ano, mes, 1);
    MesProvision m;
    m.fecha = QDate(ano, mes, primero.daysInMonth());
    m.palabra = QLatin1String(palabras[mes - 1]);
    m.documento = m.fecha.toString(QStringLiteral("dd-MM-yyyy"));
    return m;
}

// The engine object lives inside the try block, so it is destroyed before a handler builds the
// outcome. Handlers start from an empty SalidaCorrida, so a failed or cancelled run reports no
// counts, and std::exception comes last because the first matching handler wins.
SalidaCorrida ContabilizacionNomina::correr(const std::function<SalidaCorrida(CorridaInterfaz&)>& cuerpo)
{
    SalidaCorrida s;
    try {
        DatosCorrida d;
        d.interfaz = kInterfaz;
        d.formulario = p_.formulario;
        d.empresa = p_.empresa;
        d.matriz = p_.matriz;
        // The payroll database is the group's: one run per group at a time.
        d.empresaBloqueo = p_.matriz;
        d.matrizBloqueo = p_.matriz;
        d.usuario = p_.usuario;
        d.desde = p_.desde;
        d.hasta = p_.hasta;
        d.equipo = p_.equipo;
        d.direccionIp = p_.direccionIp;
        CorridaInterfaz corrida(c_, n_, d);
        corrida.fijarProgreso(progreso_);
        // The turn is taken before the body reads anything, so pending rows are not selected while
        // another run of the same group holds it.
        if (Resultado r = corrida.tomarTurno(); !r)
            return rechazo(r);
        corrida.avanzar(QStringLiteral("Preparando consulta..."), 0, 1);
        s = cuerpo(corrida);
    } catch (const CorridaCancelada&) {
        s = SalidaCorrida();
        s.estado = SalidaCorrida::Cancelado;
        s.resultado = Resultado::rechazo(QStringLiteral("Proceso cancelado: no se contabilizó nada."), QString(), kTitulo);
    } catch (const ErrorBD& e) {
        s = SalidaCorrida();
        s.estado = SalidaCorrida::Fallido;
        s.resultado = falloCorrida(e);
    } catch (const std::exception& e) {
        // an amount out of range, a payroll value that cannot be read: both
        // sides were rolled back when the run was left
        s = SalidaCorrida();
        s.estado = SalidaCorrida::Fallido;
        s.resultado = Resultado::error(QString::fromUtf8(e.what()), tituloPrograma());
    }
    return s;
}

} // namespace lib
