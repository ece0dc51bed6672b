// The severance settlements: the pending Liquidacion rows registered and
// ended on or before "Hasta", with their MovLiquidacion lines; per
// settlement its concept lines and its net line.
#include <algorithm>
#include <tuple>

#include "interfaces/payroll/corridanomina.h"

namespace lib {

using namespace nomina;

namespace {

// Used both to ask for the keys already registered and to label each origin of the voucher, so the
// two places must keep the same text.
const QString kTablaLiquidacion = QStringLiteral("Liquidacion");

// The lines of one settlement: a total per concept and sign (only plain
// (0) and receivable (1) concepts are posted), then the net: a credit of
// the total, a debit when it is negative.
void lineasLiquidacion(const Lectura<Documento>& l, const QVector<int>& movimientos, int i, const QString& empleado,
                       const CabeceraLinea& cab, int tipoEmpresa, ComprobanteInterfaz& v, int& linea)
{
    // `i` is the settlement's position in `l.filas`, and `movimientos` holds positions in
    // `l.movs`, so both lists must stay unchanged while the lines are built.
    const Documento& d = l.filas[i];
    const QString descripcion = QStringLiteral("LIQUIDACION DESDE %1 HASTA %2").arg(corta(d.inicio), corta(d.fin));
    struct Grupo {
        const Movimiento* m = nullptr;
        Monto suma;
    };
    // The map sorts by key text, which fixes the order of the lines: "+" comes before "-", so a
    // concept's debits precede its credits. Movements of +300, +200 and -50 on one concept give
    // two lines, a debit of 500 and a credit of 50.
    QMap<QString, Grupo> grupos;
    for (int k : movimientos) {
        const Movimiento& m = l.movs[k];
        // A skipped movement stays out of the total too, so the net line still balances the lines
        // actually posted.
        if (m.c->cxc != 0 && m.c->cxc != 1)
            continue;
        Grupo& g = grupos[m.c->codigo + QLatin1Char('|') + (m.credito ? QLatin1Char('-') : QLatin1Char('+'))];
        // Any movement of the group can stand for it, since the key makes concept and sign equal
        // for all of them.
        if (!g.m)
            g.m = &m;
        g.suma += m.monto;
    }
    Monto total;
    for (const Grupo& g : grupos) {
        const Concepto& c = *g.m->c;
        // A payroll company of Tipo 1 posts to the concept's `cuentaSuc`, any other to `cuenta`.
        const QString cuenta = tipoEmpresa == 1 ? c.cuentaSuc : c.cuenta;
        const QString tercero = c.cxc != 0 ? empleado : terceroFijo(c);
        v.lineas.push_back(lineaNomina(cab, linea++, cuenta, tercero, g.suma, g.m->credito, descripcion));
        // Debits add and credits subtract. With 1000 in debits and 300 in credits the total is
        // 700, and the net credit of 700 makes both sides 1000.
        total += g.m->credito ? -g.suma : g.suma;
    }
    // Pushed even when no movement qualified, so each settlement ends with one net line under the
    // employee's code.
    v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar, empleado, total, true, descripcion));
}

} // namespace

// Longer than a step should be: it is the run's three steps as the
// pipeline takes them (read the settlements, their movements, the lines of
// each company's voucher), read best side by side.
SalidaCorrida ContabilizacionNomina::CopiarLiquidacion()
{
    const Rango rango = rangoDe(n_, p_);
    // The order follows the placeholders of `donde`: Registro, Egreso, then the range. The bounds
    // are the day after "Hasta" with "<", so a row dated on the last day with a time of day still
    // enters.
    const QVariantList valores{p_.hasta.addDays(1), p_.hasta.addDays(1), rango.valor};
    const QString donde = QStringLiteral(" WHERE L.Cedula <> '*' AND L.CodigoEmpresa <> 0 AND L.InterContable = 0 AND "
                                         "L.Registro < ? AND L.Egreso < ? AND ")
                          + rango.condicion;
    // Maps a settlement's key to its position in `l.filas`. `leerFilas` fills it and
    // `leerMovimientos` uses it to attach the movements, so they must run in that order.
    QHash<ClaveDocumento, int> porClave;

    PasosNomina<Documento> p;
    p.palabra = QStringLiteral("Copiar Liquidacion");
    p.etapa = QStringLiteral("Copiando Liquidacion ");
    p.fecha = p_.hasta;
    // The three placeholders take Cedula, CodigoEmpresa and Egreso, the same order as `claveLeida`
    // below. The last condition leaves a row that is already marked untouched.
    p.sqlMarca = QStringLiteral("UPDATE Liquidacion SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND "
                                "Egreso = ? AND InterContable = 0");
    p.leerFilas = [&](CorridaInterfaz& corrida, Lectura<Documento>& l) {
        Paso paso(QStringLiteral("leyendo las liquidaciones de la nómina"));
        const FilasHermana r(n_.consultar(QStringLiteral("SELECT L.Cedula, L.CodigoEmpresa, L.Egreso, L.Ingreso, E.Nombre, "
                                                         "E.Sucursal, E.Matriz, E.Tipo FROM Liquidacion L INNER JOIN Empresa E "
                                                         "ON L.CodigoEmpresa = E.IdEmpresa")
                                              + donde,
                                          valores));
        // Starts at `kPrincipio` because the query has no lower date limit: a pending settlement
        // may have ended long before "Hasta".
        const QSet<QString> hechas = corrida.clavesRegistradas(kTablaLiquidacion, kPrincipio, p_.hasta);
        for (int i = 0; i < r.cantidad(); ++i) {
            Documento d;
            // Keeps the values exactly as the database gave them, while `d.cedula` holds the form
            // used for comparing and for the keys.
            d.claveLeida = {r.valor(i, "Cedula"), r.valor(i, "CodigoEmpresa"), r.valor(i, "Egreso")};
            d.cedula = claveCedula(r.texto(i, "Cedula"));
            d.empresa = r.entero(i, "CodigoEmpresa");
            d.fin = fechaDe(r.valor(i, "Egreso"));
            d.inicio = fechaDe(r.valor(i, "Ingreso"));
            d.clave = QStringList{d.cedula, QString::number(d.empresa), iso(d.fin)}.join(QLatin1Char('|'));
            d.cedulaOrden = ordenCedula(d.cedula);
            d.registrado = hechas.contains(d.clave);
            // The start slot is 0 because a settlement's movements carry only Egreso, not Ingreso.
            // The key built for the movements must put the same 0 there, or none would find its
            // settlement.
            const ClaveDocumento k{d.cedula, d.empresa, 0, d.fin.toJulianDay()};
            if (porClave.contains(k))
                continue;
            // The position is taken before the `push_back` below, so it is the index the row is
            // about to get.
            porClave.insert(k, l.filas.size());
            // Only settlements still to post bring in their company. A registered one is kept in
            // `l.filas`, but `p.lineas` passes over it.
            if (!d.registrado)
                leerEmpresa(r, i, d.empresa, l.empresas);
            l.filas.push_back(d);
        }
    };
    p.leerMovimientos = [&](Lectura<Documento>& l) {
        l.conceptos = leerConceptos(n_);
        Paso paso(QStringLiteral("leyendo los conceptos de las liquidaciones"));
        // Joins back to Liquidacion and Empresa so that the same `donde` and `valores` apply,
        // which limits the movements to those of the settlements selected above.
        const FilasHermana r(n_.consultar(
            QStringLiteral("SELECT M.Cedula, M.CodigoEmpresa, M.Egreso, M.CodigoConcepto, M.Monto, M.Signo "
                           "FROM MovLiquidacion M INNER JOIN Liquidacion L ON L.Cedula = M.Cedula AND L.CodigoEmpresa = "
                           "M.CodigoEmpresa AND L.Egreso = M.Egreso INNER JOIN Empresa E ON L.CodigoEmpresa = E.IdEmpresa")
                + donde,
            valores));
        agregarMovimientos(
            r,
            [&r](int i) {
                return ClaveDocumento{claveCedula(r.texto(i, "Cedula")), r.entero(i, "CodigoEmpresa"), 0,
                                      fechaDe(r.valor(i, "Egreso")).toJulianDay()};
            },
            porClave, l.conceptos, l);
        porClave = {}; // one per settlement, needed by the movements only
    };
    // Settlements employee after employee (then by their dates).
    p.lineas = [&](const EmpresaNomina& e, const Lectura<Documento>& l, const Fichas& fichas, ComprobanteInterfaz& v) {
        QVector<int> orden;
        for (int i = 0; i < l.filas.size(); ++i)
            if (!l.filas[i].registrado && l.filas[i].empresa == e.id)
                orden.push_back(i);
        // The sort is stable, so settlements equal in all three values keep the order in which
        // they were read.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
            return std::tuple(ordenCedula(l.filas[a].cedula), l.filas[a].inicio, l.filas[a].fin)
                   < std::tuple(ordenCedula(l.filas[b].cedula), l.filas[b].inicio, l.filas[b].fin);
        });
        // Each settlement's movements, in the order read.
        QVector<QVector<int>> movsDe(l.filas.size());
        // Grouped once per voucher, so that each settlement need not search the whole movement
        // list.
        for (int k = 0; k < l.movs.size(); ++k)
            movsDe[l.movs[k].documento].push_back(k);
        int linea = 1;
        for (int i : orden) {
            const Documento& d = l.filas[i];
            // Built anew for each settlement because its last field is that settlement's own end
            // date, where the fortnight's lines carry "Hasta".
            const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, p_.hasta, tipo_documento::nomina(), d.fin};
            lineasLiquidacion(l, movsDe[i], i, fichas.value(d.cedula).codigo(), cab, e.tipo, v, linea);
            // Same table, key and kind of date (Egreso) that `leerFilas` uses when it asks for the
            // registered keys.
            v.origenes.push_back({kTablaLiquidacion, d.clave, d.fin});
        }
    };
    return correr([&](CorridaInterfaz& corrida) { return ejecutarPasos(corrida, n_, p); });
}

} // namespace lib
