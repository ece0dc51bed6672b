// The seniority provisions: the month's pending 'IT' movements of
// MOVPRESTACION of the payroll companies posting into the current company,
// four lines each, in one "032" voucher of the head company.
#include <algorithm>

#include "interfaces/payroll/corridanomina.h"

namespace lib {

using namespace nomina;

namespace {

// Serves both the lookup of registered keys and the origins of the voucher, so it must be the same
// in both; the SQL writes the table name separately.
const QString kTablaProvision = QStringLiteral("MovPrestacion");

// Adds the two amounts of a movement to the key fields shared with the other payroll rows: `abono`
// is the deposit, `interes` the interest.
struct FilaProvision : FilaNomina {
    Monto abono, interes;
};

// The voucher of the movements to post, in the order of the employees'
// codes: per movement the deposit on the expense account and 261005, the
// interest on the other expense account and 261010. Written under the
// head company, numbered in its own series.
ComprobanteInterfaz comprobanteProvisiones(const QVector<int>& orden, const QVector<FilaProvision>& filas, const Fichas& fichas,
                                           const ParametrosNomina& p, const MesProvision& m, int mes, int ano)
{
    // Compares the current company with the head company in normalised form. The answer only
    // chooses the expense accounts, those starting with 52 for a branch and with 51 for the head
    // company.
    const bool sucursal = normalizarCodigo(p.empresa) != normalizarCodigo(p.matriz);
    ComprobanteInterfaz v;
    v.tipo = tipo_comprobante::provisionesNomina();
    // Both fields take the head company, even when the movements belong to a branch.
    v.empresa = v.matriz = p.matriz;
    v.ano = ano;
    v.mes = mes;
    v.documentoEsNumero = false;
    const CabeceraLinea cab{v.empresa, v.matriz, v.tipo, p.usuario, m.fecha, tipo_documento::nomina(), m.fecha};
    const QString descripcion = QStringLiteral("ABONO CUENTA ANTIGUEDAD ") + m.palabra + QString::number(ano);
    const QString gastoAbono = sucursal ? QStringLiteral("520560001") : QStringLiteral("510560001");
    const QString gastoInteres = sucursal ? QStringLiteral("520560003") : QStringLiteral("510560003");
    int linea = 1;
    for (int i : orden) {
        const FilaProvision& f = filas[i];
        const QString empleado = fichas.value(f.cedula).codigo();
        const struct {
            QString cuenta;
            Monto monto;
            bool credito;
        } cuatro[] = {{gastoAbono, f.abono, false},
                      {QStringLiteral("261005"), f.abono, true},
                      {gastoInteres, f.interes, false},
                      {QStringLiteral("261010"), f.interes, true}};
        // No amount is tested, so a movement without interest still gets its four lines.
        for (const auto& x : cuatro) {
            LineaMovimiento l = lineaNomina(cab, linea++, x.cuenta, empleado, x.monto, x.credito, descripcion);
            // Set after `lineaNomina` returns, so the month's document and the two zero
            // percentages replace whatever it put in these fields.
            l.Documento = m.documento;
            l.PorcentajeImpuesto = Decimal::entero(0);
            l.PorcentajeImpuesto2 = Decimal::entero(0);
            v.lineas.push_back(l);
        }
        // Dated with the month's date, the same one `leerFilas` uses to look up the registered
        // keys. With another date a posted movement would fall outside that lookup.
        v.origenes.push_back({kTablaProvision, f.clave, m.fecha});
    }
    return v;
}

} // namespace

// Reads the pending movements of one month and year for the current company and leaves the voucher
// to `p.despues`, which runs over the whole month instead of company by company.
SalidaCorrida ContabilizacionNomina::CopiarProvisiones(int mes, int ano)
{
    // Shared by two cases: a month that `mesProvision` does not accept, and `p.vacio`. The message
    // travels as a `rechazo` titled "Información", while `estado` tells that nothing was pending.
    const auto nadaPendiente = [] {
        SalidaCorrida s;
        s.estado = SalidaCorrida::NadaPendiente;
        s.resultado = Resultado::rechazo(QStringLiteral("No existen registros para subir la Interfaz de provisiones ...!"), QString(),
                                         QStringLiteral("Información"));
        return s;
    };
    // Checked here once, because the steps below dereference `m` without testing it again.
    const std::optional<MesProvision> m = mesProvision(mes, ano);
    if (!m)
        return nadaPendiente();

    PasosNomina<FilaProvision> p;
    p.vacio = nadaPendiente;
    // The six placeholders follow the order in which `claveLeida` is filled below; change both
    // together.
    p.sqlMarca = QStringLiteral("UPDATE MOVPRESTACION SET InterContable = 1 WHERE Ano = ? AND Mes = ? AND "
                                "CodigoEmpresa = ? AND Cedula = ? AND desde = ? AND generadapor = ? AND "
                                "InterContable = 0");
    // Each movement by its key, so two equal movements of one employee
    // are each posted once and only the movements posted are marked.
    p.leerFilas = [&](CorridaInterfaz& corrida, Lectura<FilaProvision>& l) {
        // The inner function limits `paso` to the reading of the query, so the step's text no
        // longer applies to the work that follows.
        const FilasHermana r = [&] {
            Paso paso(QStringLiteral("leyendo las provisiones de la nómina"));
            // The inner joins leave out a movement whose employee is missing from TRABAJADOR or
            // that has no PRESTACION row with the same `desde`. The company filter is on
            // E.Sucursal, the accounting code, not on the payroll company's own number.
            return FilasHermana(n_.consultar(
                QStringLiteral("SELECT M.Ano, M.Mes, M.CodigoEmpresa, M.Cedula, M.desde, M.Abonocuenta, M.interes, M.generadapor "
                               "FROM MOVPRESTACION M INNER JOIN TRABAJADOR T ON M.CodigoEmpresa = T.CodigoEmpresa AND M.Cedula = "
                               "T.Cedula INNER JOIN PRESTACION P ON M.CodigoEmpresa = P.CodigoEmpresa AND M.Cedula = P.Cedula AND "
                               "M.desde = P.desde INNER JOIN Empresa E ON E.IdEmpresa = M.CodigoEmpresa "
                               "WHERE M.Ano = ? AND M.Mes = ? AND M.generadapor = 'IT' AND M.InterContable = 0 AND ")
                    + n_.dialecto().codigoIgual(QStringLiteral("E.Sucursal")),
                {ano, mes, p_.empresa}));
        }();
        // One day is enough as a range, since every origin of this voucher is dated `m->fecha`.
        const QSet<QString> hechas = corrida.clavesRegistradas(kTablaProvision, m->fecha, m->fecha);
        for (int i = 0; i < r.cantidad(); ++i) {
            FilaProvision f;
            f.claveLeida = {r.valor(i, "Ano"),    r.valor(i, "Mes"),   r.valor(i, "CodigoEmpresa"),
                            r.valor(i, "Cedula"), r.valor(i, "desde"), r.valor(i, "generadapor")};
            f.cedula = claveCedula(r.texto(i, "Cedula"));
            f.cedulaOrden = ordenCedula(f.cedula);
            // `generadapor` is not part of the key because the query admits only 'IT'. `desde` is,
            // so two movements of one employee in the month stay apart.
            f.clave = QStringList{QString::number(ano), QString::number(mes), QString::number(r.entero(i, "CodigoEmpresa")), f.cedula,
                                  iso(fechaDe(r.valor(i, "desde")))}
                          .join(QLatin1Char('|'));
            f.abono = montoDe(r.valor(i, "Abonocuenta"));
            f.interes = montoDe(r.valor(i, "interes"));
            f.registrado = hechas.contains(f.clave);
            l.filas.push_back(f);
        }
    };
    // No voucher per payroll company: one for the month, when a movement
    // is left to post.
    p.despues = [&](CorridaInterfaz& corrida, const Lectura<FilaProvision>& l, const Fichas& fichas,
                    QVector<ComprobanteInterfaz>& comprobantes, SalidaCorrida&) {
        corrida.avanzar(QStringLiteral("Generando interfaz de Provisiones ..."), 0, 1);
        QVector<int> orden;
        for (int i = 0; i < l.filas.size(); ++i)
            if (!l.filas[i].registrado)
                orden.push_back(i);
        // Employees are ordered by third-party code, not by `cedulaOrden`. Being stable, the sort
        // keeps several movements of one employee in the order read.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
            return fichas.value(l.filas[a].cedula).codigo() < fichas.value(l.filas[b].cedula).codigo();
        });
        // When all the movements were already registered no voucher is added, which avoids one
        // without lines.
        if (!orden.isEmpty())
            comprobantes.push_back(comprobanteProvisiones(orden, l.filas, fichas, p_, *m, mes, ano));
        return Resultado::exito();
    };
    return correr([&](CorridaInterfaz& corrida) {
        SalidaCorrida s = ejecutarPasos(corrida, n_, p);
        // Only a run that produced a voucher gets this closing message; any other outcome keeps
        // the result of `ejecutarPasos`. It is also built with `rechazo`, so `estado` is what
        // tells a posted run from a refused one.
        if (s.estado == SalidaCorrida::Contabilizado && s.comprobantes > 0)
            s.resultado = Resultado::rechazo(QStringLiteral("Proceso (Interfaz de Provisiones) finalizado con exito...!"), QString(),
                                             QStringLiteral("Información"));
        return s;
    });
}

} // namespace lib
