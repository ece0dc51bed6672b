// The profit sharing (table Utilidad) and its complement (table
// UtilidadComplemento): per payroll company the expense, the INCE and FAOV
// contributions, and per employee the net payable, the advance and the
// income tax withheld.
#include <algorithm>

#include "interfaces/payroll/corridanomina.h"

namespace lib {

using namespace nomina;

namespace {

const QString kTerceroInce = QStringLiteral("G-20009922-4");
const QString kTerceroFaov = QStringLiteral("G-20000085-6");

// The two public bodies that receive the INCE and FAOV contributions.
QVector<DatosTercero> tercerosDeAportes()
{
    QVector<DatosTercero> v;
    for (const auto& [codigo, nombre] :
         {std::pair{kTerceroInce, QStringLiteral("INSTITUTO NACIONAL DE CAPACITACION Y EDUCACION SOCIALISTA (INCES)")},
          std::pair{kTerceroFaov, QStringLiteral("BANCO NACIONAL DE VIVIENDA Y HABITAT (FAOV)")}}) {
        DatosTercero t;
        t.Codigo = codigo;
        t.Nombre = nombre;
        t.TipoPersona = 0;
        t.TipoRegimen = QStringLiteral("1");
        v.push_back(t);
    }
    return v;
}

// The gross profit sharing: the daily wage (Monto / 30, to the cent) times
// NumeroDias times DiasUtilidad / 12, exact.
Fino brutoUtilidad(const Decimal& diasUtilidad, const Decimal& numeroDias, Monto monto)
{
    const Monto diario = aCentimos(fino(monto) / 30);
    const Fino v = Fino(diasUtilidad.mantisa()) * numeroDias.mantisa() * diario.centimos() * kSubcentimos;
    return v / (12 * potencia10(diasUtilidad.escala() + numeroDias.escala()));
}

// An amount times a rate in percent, exact.
Fino porTasa(Monto m, const Decimal& tasa)
{
    return Fino(m.centimos()) * tasa.mantisa() * kSubcentimos / (100 * potencia10(tasa.escala()));
}

struct FilaUtilidad : FilaNomina {
    QDate hasta;
    Fino total = 0, ince = 0, faov = 0; // TotalUtilidad, TotalINCE, TotalFAOV
    Monto anticipo, islr;
};

// A row's amounts: the gross and the contributions as the payroll
// computed them, or for a complement the difference and its rates.
void leerImportes(const FilasHermana& r, int i, bool complemento, FilaUtilidad& f)
{
    f.anticipo = montoDe(r.valor(i, "AnticipoUtilidad"));
    f.islr = montoDe(r.valor(i, "ISLR"));
    if (complemento) {
        const Monto diferencia = montoDe(r.valor(i, "DiferenciaUtilidad"));
        f.total = fino(diferencia);
        f.ince = porTasa(diferencia, factorDe(r.valor(i, "Ince")));
        f.faov = porTasa(diferencia, factorDe(r.valor(i, "Faov")));
        f.sinImporte = diferencia.esCero(); // nothing to post: only marked
    } else {
        f.total = brutoUtilidad(factorDe(r.valor(i, "DiasUtilidad")), factorDe(r.valor(i, "NumeroDias")), montoDe(r.valor(i, "Monto")));
        f.ince = fino(montoDe(r.valor(i, "MontoInce")));
        f.faov = fino(montoDe(r.valor(i, "MontoFAOV")));
    }
}

// A company's voucher. The totals from the same rounded pieces as the
// employees' lines; the contributions are the sums of each employee's own
// figures, so the voucher balances to the cent.
void lineasUtilidad(const EmpresaNomina& e, const QVector<const FilaUtilidad*>& suyas, const Fichas& fichas, const CabeceraLinea& cab,
                    const QString& descripcion, const QString& tabla, ComprobanteInterfaz& v)
{
    Monto gasto;
    Fino ince = 0, faov = 0;
    Monto islr;
    for (const FilaUtilidad* f : suyas) {
        gasto += aCentimos(f->total - f->ince - f->faov - fino(f->islr));
        ince += f->ince;
        faov += f->faov;
        islr += f->islr;
    }
    gasto += aCentimos(ince) + aCentimos(faov) + islr;
    int linea = 1;
    const QString cuentaGasto =
        normalizarCodigo(e.sucursal) == normalizarCodigo(e.matriz) ? QStringLiteral("510560006") : QStringLiteral("520560006");
    v.lineas.push_back(lineaNomina(cab, linea++, cuentaGasto, interfaz::kTerceroEmpresaNomina, gasto, false, descripcion));
    v.lineas.push_back(lineaNomina(cab, linea++, QStringLiteral("237005"), kTerceroInce, aCentimos(ince), true, descripcion));
    v.lineas.push_back(lineaNomina(cab, linea++, QStringLiteral("237005"), kTerceroFaov, aCentimos(faov), true, descripcion));
    for (const FilaUtilidad* f : suyas) {
        const QString empleado = fichas.value(f->cedula).codigo();
        const Monto neto = aCentimos(f->total - f->ince - f->faov - fino(f->anticipo) - fino(f->islr));
        v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar, empleado, neto, true, descripcion));
        if (f->anticipo > Monto())
            v.lineas.push_back(lineaNomina(cab, linea++, QStringLiteral("131001"), empleado, f->anticipo, true, descripcion));
        if (f->islr > Monto())
            v.lineas.push_back(lineaNomina(cab, linea++, QStringLiteral("236505001"), empleado, f->islr, true, descripcion));
        v.origenes.push_back({tabla, f->clave, f->hasta});
    }
}

} // namespace

SalidaCorrida ContabilizacionNomina::CopiarUtilidad() { return copiarUtilidad(false); }
SalidaCorrida ContabilizacionNomina::CopiarUtilidadComplemento() { return copiarUtilidad(true); }

SalidaCorrida ContabilizacionNomina::copiarUtilidad(bool complemento)
{
    const QString tabla = complemento ? QStringLiteral("UtilidadComplemento") : QStringLiteral("Utilidad");
    const QDate fecha = diaQuince(p_);
    PasosNomina<FilaUtilidad> p;
    p.palabra = complemento ? QStringLiteral("Copiar Utilidad Complemento") : QStringLiteral("Copiar Utilidad");
    p.etapa = complemento ? QStringLiteral("Copiando Utilidades Complemento ") : QStringLiteral("Copiando Utilidades ");
    p.fecha = fecha;
    // Marked: every row read (posted now, posted by an earlier run whose
    // mark was lost, or a complement of 0), each by its key.
    p.sqlMarca = QStringLiteral("UPDATE ") + tabla
                 + QStringLiteral(" SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND Desde = ? AND "
                                  "Hasta = ? AND InterContable = 0");
    // The rows of the period, each date compared as a day; every row is
    // read with its own payroll company, so that two payroll companies
    // posting into one accounting company each post their own rows.
    p.leerFilas = [&](CorridaInterfaz& corrida, Lectura<FilaUtilidad>& l) {
        const Rango rango = rangoDe(n_, p_);
        const QString importes = complemento ? QStringLiteral("U.DiferenciaUtilidad, U.Ince, U.Faov")
                                             : QStringLiteral("U.DiasUtilidad, U.NumeroDias, U.Monto, U.MontoInce, U.MontoFAOV");
        const FilasHermana r = [&] {
            Paso paso(QStringLiteral("leyendo las utilidades de la nómina"));
            return FilasHermana(n_.consultar(QStringLiteral("SELECT U.Cedula, U.CodigoEmpresa, U.Desde, U.Hasta, U.AnticipoUtilidad, "
                                                            "U.ISLR, E.Nombre, E.Sucursal, E.Matriz, E.Tipo, ")
                                                 + importes + QStringLiteral(" FROM ") + tabla
                                                 + QStringLiteral(" U INNER JOIN Empresa E ON U.CodigoEmpresa = E.IdEmpresa "
                                                                  "WHERE U.Cedula <> '0' AND U.Cedula <> '*' AND U.CodigoEmpresa <> 0 "
                                                                  "AND U.InterContable = 0 AND U.Desde >= ? AND U.Desde < ? AND "
                                                                  "U.Hasta >= ? AND U.Hasta < ? AND ")
                                                 + rango.condicion,
                                             {p_.desde, p_.desde.addDays(1), p_.hasta, p_.hasta.addDays(1), rango.valor}));
        }();
        const QSet<QString> hechas = corrida.clavesRegistradas(tabla, p_.hasta, p_.hasta);
        for (int i = 0; i < r.cantidad(); ++i) {
            FilaUtilidad f;
            f.claveLeida = {r.valor(i, "Cedula"), r.valor(i, "CodigoEmpresa"), r.valor(i, "Desde"), r.valor(i, "Hasta")};
            f.cedula = claveCedula(r.texto(i, "Cedula"));
            f.cedulaOrden = ordenCedula(f.cedula);
            f.empresa = r.entero(i, "CodigoEmpresa");
            f.hasta = fechaDe(r.valor(i, "Hasta"));
            f.clave = QStringList{f.cedula, QString::number(f.empresa), iso(fechaDe(r.valor(i, "Desde"))), iso(f.hasta)}.join(
                QLatin1Char('|'));
            f.registrado = hechas.contains(f.clave);
            leerImportes(r, i, complemento, f);
            if (f.aContabilizar())
                leerEmpresa(r, i, f.empresa, l.empresas);
            l.filas.push_back(f);
        }
    };
    // The public bodies are created with the run's other third parties
    // where the chart of third parties does not have them yet.
    p.terceros = tercerosDeAportes();
    const QString descripcion = QStringLiteral("UTILIDADES DEL AÑO : ") + QString::number(p_.hasta.year());
    p.lineas = [&](const EmpresaNomina& e, const Lectura<FilaUtilidad>& l, const Fichas& fichas, ComprobanteInterfaz& v) {
        QVector<const FilaUtilidad*> suyas;
        for (const FilaUtilidad& f : l.filas)
            if (f.aContabilizar() && f.empresa == e.id)
                suyas.push_back(&f);
        std::stable_sort(suyas.begin(), suyas.end(),
                         [](const FilaUtilidad* a, const FilaUtilidad* b) { return a->cedulaOrden < b->cedulaOrden; });
        const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, fecha, tipo_documento::recibo(), fecha};
        lineasUtilidad(e, suyas, fichas, cab, descripcion, tabla, v);
    };
    return correr([&](CorridaInterfaz& corrida) { return ejecutarPasos(corrida, n_, p); });
}

} // namespace lib
