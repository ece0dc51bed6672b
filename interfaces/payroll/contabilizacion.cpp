#include "interfaces/payroll/contabilizacion.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <tuple>

#include "database/conexion.h"
#include "database/fila.h"
#include "interfaces/lineas.h"
#include "interfaces/trabajadores.h"
#include "services/codigos.h"

namespace lib {

namespace {

const QString kTitulo = QStringLiteral("Interfaz Contable");
const QString kInterfaz = QStringLiteral("NOMINA");
const QString kTablaNomina = QStringLiteral("Nomina");
const QString kTablaLiquidacion = QStringLiteral("Liquidacion");
const QDate kPrincipio(1900, 1, 1);

QString tituloPrograma()
{
    const QString t = QCoreApplication::applicationName();
    return t.isEmpty() ? QStringLiteral("Libranta") : t;
}

// An amount of the payroll database (an exact decimal) in cents.
Monto montoDe(const QVariant& v)
{
    if (v.isNull())
        return Monto();
    if (v.typeId() == QMetaType::QString)
        if (const std::optional<Monto> rapido = Monto::parse(v.toString()))
            return *rapido; // the usual form, "1234.50"
    const std::optional<Decimal> d = Decimal::desdeVariant(v);
    const std::optional<Monto> m = d ? Monto::parse(d->toString(2)) : std::nullopt;
    if (!m)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Importe inválido en la nómina: %1").arg(v.toString()));
    return *m;
}

QString corta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QDate fechaDe(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }
// A cédula as an ordering key: numbers in numeric order.
QString ordenCedula(const QString& clave) { return clave.rightJustified(15, QLatin1Char('0')); }
bool esCredito(const QString& signo) { return signo.trimmed() == QLatin1String("-"); }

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

QString listaCorta(const QStringList& l)
{
    QString t = l.mid(0, 10).join(QStringLiteral(", "));
    if (l.size() > 10)
        t += QStringLiteral(" y %1 más").arg(l.size() - 10);
    return t;
}

struct EmpresaNomina {
    qlonglong id = 0;
    QString nombre, sucursal, matriz;
    int tipo = 0;
};

// A source document (a Nomina row or a settlement), its key columns as read.
struct Documento {
    QVariantList claveLeida;      // the values that find the row again
    QString clave;                // the source key
    QString cedula;               // claveCedula
    QString cedulaOrden;          // ordenCedula
    qlonglong empresa = 0;
    QDate inicio, fin;            // FechaInicio/FechaFin, or Ingreso/Egreso
    Monto monto;
    QString banco, tipoCobro;
    bool registrado = false;      // posted by an earlier run whose mark was lost
};

// A document found again by its key columns (dates as day numbers).
struct ClaveDocumento {
    QString cedula;
    qlonglong empresa = 0;
    qint64 inicio = 0, fin = 0;
    bool operator==(const ClaveDocumento& o) const
    {
        return empresa == o.empresa && inicio == o.inicio && fin == o.fin && cedula == o.cedula;
    }
};
size_t qHash(const ClaveDocumento& k, size_t semilla = 0) { return qHashMulti(semilla, k.cedula, k.empresa, k.inicio, k.fin); }

struct Concepto {
    bool existe = false;
    int cxc = 0;
    QString cuenta, cuentaSuc, tercero;
};

// One per source row, so kept small: the concept's code is the catalogue's
// own string (shared), its row a pointer into the run's catalogue.
struct Movimiento {
    int documento = 0;            // index into the documents
    bool credito = false;
    Monto monto;
    QString concepto;
    const Concepto* c = nullptr;  // never null: a missing concept's row has existe = false
};

// The payroll's concept catalogue, read once per run.
QHash<QString, Concepto> leerConceptos(Conexion& n)
{
    Paso paso(QStringLiteral("leyendo los conceptos de la nómina"));
    const Recordset r =
        n.consultar(QStringLiteral("SELECT Codigo, EsCuentaPorCobrar, CodigoContable, CodigoContableSuc, CodigoTercero FROM Concepto"));
    QHash<QString, Concepto> h;
    for (int i = 0; i < r.cantidad(); ++i) {
        Concepto c;
        c.existe = true;
        c.cxc = int(r.valor(i, 1).toLongLong());
        c.cuenta = r.valor(i, 2).toString().trimmed();
        c.cuentaSuc = r.valor(i, 3).toString().trimmed();
        c.tercero = r.valor(i, 4).toString().trimmed();
        h.insert(r.valor(i, 0).toString().trimmed(), c);
    }
    return h;
}

QString terceroFijo(const Concepto& c)
{
    return c.tercero.isEmpty() || c.tercero == QLatin1String("0") ? QStringLiteral("*") : c.tercero;
}

// The range of payroll companies: those of the head company, or those that
// post into the current company.
struct Rango {
    QString condicion;
    QVariant valor;
};
Rango rangoDe(const Conexion& n, const ParametrosNomina& p)
{
    return p.consolidado ? Rango{n.dialecto().codigoIgual(QStringLiteral("E.Matriz")), p.matrizActual}
                         : Rango{n.dialecto().codigoIgual(QStringLiteral("E.Sucursal")), p.empresaActual};
}

// What one run read from the payroll database.
struct Lectura {
    QMap<qlonglong, EmpresaNomina> empresas;
    QVector<Documento> docs;
    QVector<Movimiento> movs;
};

void leerEmpresa(const Recordset& r, int i, int desde, Lectura& l, qlonglong id)
{
    if (l.empresas.contains(id))
        return;
    EmpresaNomina e;
    e.id = id;
    e.nombre = r.valor(i, desde).toString().trimmed();
    e.sucursal = r.valor(i, desde + 1).toString().trimmed();
    e.matriz = r.valor(i, desde + 2).toString().trimmed();
    e.tipo = int(r.valor(i, desde + 3).toLongLong());
    l.empresas.insert(id, e);
}

// Companies in the order of their names.
QVector<EmpresaNomina> porNombre(const QMap<qlonglong, EmpresaNomina>& m)
{
    QVector<EmpresaNomina> v(m.begin(), m.end());
    std::stable_sort(v.begin(), v.end(), [](const EmpresaNomina& a, const EmpresaNomina& b) {
        return std::tie(a.nombre, a.id) < std::tie(b.nombre, b.id);
    });
    return v;
}

// The movements of the documents read: each row's document found by the
// key `claveDe` builds from it, then its concept, amount and sign from
// column `desde` on; rows of documents not read or already posted are
// skipped.
// The rows are read as the engine hands them over, none of them kept.
template <class F>
void agregarMovimientos(Conexion& n, const QString& sql, const QVariantList& valores, int desde, F&& claveDe,
                        const QHash<ClaveDocumento, int>& porClave, const QHash<QString, Concepto>& conceptos, Lectura& l)
{
    static const Concepto sinFila;
    QSet<QString> faltan; // a missing concept's code, held once
    n.recorrer(sql, valores, [&](const FilaLeida& f) {
        const auto it = porClave.constFind(claveDe(f));
        if (it == porClave.constEnd() || l.docs[*it].registrado)
            return;
        Movimiento m;
        m.documento = *it;
        const QString concepto = f.texto(desde).trimmed();
        if (const auto c = conceptos.constFind(concepto); c != conceptos.constEnd()) {
            m.concepto = c.key();
            m.c = &c.value();
        } else {
            m.concepto = *faltan.insert(concepto);
            m.c = &sinFila;
        }
        m.monto = montoDe(f.valor(desde + 1));
        m.credito = esCredito(f.texto(desde + 2));
        l.movs.push_back(m);
    });
    l.movs.squeeze();
}

// Every concept a movement names has its row in Concepto.
Resultado conceptosExisten(const QVector<Movimiento>& movs)
{
    QStringList faltan;
    for (const Movimiento& m : movs)
        if (!m.c->existe && !faltan.contains(m.concepto))
            faltan << m.concepto;
    if (faltan.isEmpty())
        return Resultado::exito();
    return Resultado::rechazo(QStringLiteral("Los conceptos %1 no existen en la tabla de conceptos de la nómina. "
                                             "No se contabilizó nada.")
                                  .arg(listaCorta(faltan)),
                              QString(), kTitulo);
}

// The employees of the run from the payroll's Trabajador, each to be
// created as a third party when missing; refused when one has no row.
Resultado prepararTrabajadores(Conexion& n, const QSet<QString>& cedulas, CorridaInterfaz& corrida,
                               QHash<QString, FichaTrabajador>& fichas)
{
    fichas = leerTrabajadores(n, cedulas);
    QStringList sinFicha;
    for (const QString& c : cedulas)
        if (!fichas.contains(c))
            sinFicha << c;
    if (!sinFicha.isEmpty()) {
        std::sort(sinFicha.begin(), sinFicha.end(), [](const QString& a, const QString& b) { return ordenCedula(a) < ordenCedula(b); });
        return Resultado::rechazo(QStringLiteral("Los trabajadores de cédula %1 no tienen ficha en la nómina: no se "
                                                 "puede crear su tercero. No se contabilizó nada.")
                                      .arg(listaCorta(sinFicha)),
                                  QString(), kTitulo);
    }
    QVector<DatosTercero> nuevos;
    for (const FichaTrabajador& f : fichas)
        nuevos.push_back(terceroDeTrabajador(f));
    std::sort(nuevos.begin(), nuevos.end(), [](const DatosTercero& a, const DatosTercero& b) { return a.Codigo < b.Codigo; });
    corrida.agregarTerceros(nuevos);
    return Resultado::exito();
}

} // namespace

void CalcularPeriodoSegunFrequenciaNomina(QDate& desde, QDate& hasta, const QDate& fecha, int frecuencia)
{
    if (frecuencia != 1 || !fecha.isValid())
        return;
    const int y = fecha.year(), m = fecha.month();
    if (fecha.day() <= 15) {
        desde = QDate(y, m, 1);
        hasta = QDate(y, m, 15);
    } else {
        desde = QDate(y, m, 16);
        hasta = QDate(y, m, fecha.daysInMonth());
    }
}

template <class F>
SalidaCorrida ContabilizacionNomina::correr(const QString& palabra, F&& cuerpo)
{
    Q_UNUSED(palabra);
    SalidaCorrida s;
    try {
        DatosCorrida d;
        d.interfaz = kInterfaz;
        d.formulario = p_.formulario;
        d.empresa = p_.empresaActual;
        d.matriz = p_.matrizActual;
        // The payroll database is the group's: one run per group at a time.
        d.empresaBloqueo = p_.matrizActual;
        d.matrizBloqueo = p_.matrizActual;
        d.usuario = p_.usuario;
        d.desde = p_.desde;
        d.hasta = p_.hasta;
        d.equipo = p_.equipo;
        d.direccionIp = p_.direccionIp;
        CorridaInterfaz corrida(c_, n_, d);
        corrida.fijarProgreso(progreso_);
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
    if (s.comprobantes == 0)
        s.resultado = Resultado::rechazo(QStringLiteral("Los documentos ya contabilizados en una ejecución anterior quedaron "
                                                        "marcados en la nómina. No había registros nuevos que contabilizar."),
                                         QString(), kTitulo);
    else
        s.resultado = Resultado::rechazo(QStringLiteral("El proceso ha finalizado."), QString(), tituloPrograma());
    return s;
}

// The writes of a run, in their order: both transactions, the checks,
// the vouchers, the marks of every document read (those posted now and
// those an earlier run posted without its mark), the run row when
// something was posted, both commits.
SalidaCorrida publicar(CorridaInterfaz& corrida, QVector<ComprobanteInterfaz>& comprobantes, const QVector<Documento>& docs,
                       const QString& sqlMarca, SalidaCorrida s)
{
    corrida.iniciar();
    if (Resultado r = corrida.verificar(comprobantes); !r)
        return rechazo(r);
    QVector<QVariantList> marcas;
    marcas.reserve(docs.size());
    for (const Documento& d : docs)
        marcas.push_back(d.claveLeida);
    corrida.escribirYMarcar(comprobantes, sqlMarca, marcas);
    for (const ComprobanteInterfaz& v : comprobantes)
        s.lineas += v.lineas.size();
    s.comprobantes = comprobantes.size();
    s.documentos = docs.size();
    if (!comprobantes.isEmpty())
        corrida.registrarProceso();
    return terminar(corrida, s);
}

} // namespace

SalidaCorrida ContabilizacionNomina::CopiarNomina() { return copiarDocumentos(Clase::Nomina); }
SalidaCorrida ContabilizacionNomina::CopiarVacaciones() { return copiarDocumentos(Clase::Vacaciones); }

SalidaCorrida ContabilizacionNomina::copiarDocumentos(Clase clase)
{
    const bool nomina = clase == Clase::Nomina;
    const QString palabra = nomina ? QStringLiteral("Copiar Nomina") : QStringLiteral("Copiar Vacaciones");
    return correr(palabra, [&](CorridaInterfaz& corrida) -> SalidaCorrida {
        const QString tipoDoc = nomina ? QStringLiteral("NM") : QStringLiteral("VC");
        const Rango rango = rangoDe(n_, p_);
        // One date rule: each date compared as a day.
        QString periodo;
        QVariantList valores{tipoDoc};
        if (nomina) {
            periodo = QStringLiteral(" AND N.FechaInicio >= ? AND N.FechaInicio < ? AND N.FechaFin >= ? AND N.FechaFin < ?");
            valores << p_.desde << p_.desde.addDays(1) << p_.hasta << p_.hasta.addDays(1);
        } else {
            periodo = QStringLiteral(" AND N.FechaInicio < ?");
            valores << p_.hasta.addDays(1);
        }
        valores << rango.valor;
        const QString donde = QStringLiteral(" WHERE N.Cedula <> '*' AND N.CodigoEmpresa <> 0 AND N.TipoDocumento = ? AND "
                                             "N.InterContable = 0")
                              + periodo + QStringLiteral(" AND ") + rango.condicion;
        Lectura l;
        QHash<ClaveDocumento, int> porClave;
        {
            Paso paso(QStringLiteral("leyendo los documentos de la nómina"));
            const Recordset r = n_.consultar(
                QStringLiteral("SELECT N.Cedula, N.CodigoEmpresa, N.TipoDocumento, N.FechaInicio, N.FechaFin, N.Monto, "
                               "N.CodigoBanco, E.Nombre, E.Sucursal, E.Matriz, E.Tipo, T.TipoCobro "
                               "FROM Nomina N INNER JOIN Empresa E ON N.CodigoEmpresa = E.IdEmpresa "
                               "LEFT JOIN Trabajador T ON N.Cedula = T.Cedula AND N.CodigoEmpresa = T.CodigoEmpresa")
                    + donde,
                valores);
            const QSet<QString> hechas =
                corrida.clavesRegistradas(kTablaNomina, nomina ? p_.desde : kPrincipio, nomina ? p_.desde : p_.hasta);
            for (int i = 0; i < r.cantidad(); ++i) {
                Documento d;
                d.claveLeida = {r.valor(i, 0), r.valor(i, 1), r.valor(i, 2), r.valor(i, 3), r.valor(i, 4)};
                d.cedula = claveCedula(r.valor(i, 0).toString());
                d.empresa = r.valor(i, 1).toLongLong();
                d.inicio = fechaDe(r.valor(i, 3));
                d.fin = fechaDe(r.valor(i, 4));
                d.monto = montoDe(r.valor(i, 5));
                d.banco = r.valor(i, 6).toString().trimmed();
                d.tipoCobro = r.valor(i, 11).toString().trimmed();
                d.clave = QStringList{tipoDoc, d.cedula, QString::number(d.empresa), iso(d.inicio), iso(d.fin)}.join(QLatin1Char('|'));
                d.cedulaOrden = ordenCedula(d.cedula);
                d.registrado = hechas.contains(d.clave);
                const ClaveDocumento k{d.cedula, d.empresa, d.inicio.toJulianDay(), d.fin.toJulianDay()};
                if (porClave.contains(k))
                    continue; // the same document twice (a NULL-tolerant join): read once
                porClave.insert(k, l.docs.size());
                if (!d.registrado)
                    leerEmpresa(r, i, 7, l, d.empresa);
                l.docs.push_back(d);
            }
        }
        if (l.docs.isEmpty())
            return nada(palabra);
        const QHash<QString, Concepto> conceptos = leerConceptos(n_);
        {
            Paso paso(QStringLiteral("leyendo los movimientos de la nómina"));
            agregarMovimientos(
                n_,
                QStringLiteral("SELECT M.Cedula, M.CodigoEmpresa, M.FechaInicio, M.FechaFin, M.CodigoConcepto, M.Monto, M.Signo "
                               "FROM MovNomina M INNER JOIN Nomina N ON M.Cedula = N.Cedula AND M.CodigoEmpresa = N.CodigoEmpresa "
                               "AND M.TipoDocumento = N.TipoDocumento AND M.FechaInicio = N.FechaInicio AND M.FechaFin = N.FechaFin "
                               "INNER JOIN Empresa E ON N.CodigoEmpresa = E.IdEmpresa")
                    + donde,
                valores, 4,
                [](const FilaLeida& f) {
                    return ClaveDocumento{claveCedula(f.texto(0)), f.valor(1).toLongLong(), fechaDe(f.valor(2)).toJulianDay(),
                                          fechaDe(f.valor(3)).toJulianDay()};
                },
                porClave, conceptos, l);
        }
        porClave = {};   // what is not needed any more goes as soon as it is done with
        if (Resultado r = conceptosExisten(l.movs); !r)
            return rechazo(r);

        // The employees who appear as third parties.
        QSet<QString> cedulas;
        for (const Movimiento& m : l.movs)
            if (m.c->cxc != 0)
                cedulas.insert(l.docs[m.documento].cedula);
        for (const Documento& d : l.docs)
            if (!d.registrado && (!nomina || l.empresas.value(d.empresa).tipo != 2))
                cedulas.insert(d.cedula);
        QHash<QString, FichaTrabajador> fichas;
        if (Resultado r = prepararTrabajadores(n_, cedulas, corrida, fichas); !r)
            return rechazo(r);

        // One voucher per payroll company.
        const QString descripcionNomina =
            QStringLiteral("NOMINA DESDE %1 HASTA %2").arg(corta(p_.desde), corta(p_.hasta));
        const QDate fechaNumero = nomina ? p_.desde : p_.hasta;
        QVector<ComprobanteInterfaz> comprobantes;
        const QVector<EmpresaNomina> empresas = porNombre(l.empresas);
        int hecho = 0;
        for (const EmpresaNomina& e : empresas) {
            corrida.avanzar(QStringLiteral("Copiando Nomina ") + e.nombre, ++hecho, empresas.size());
            ComprobanteInterfaz v;
            v.tipo = tipo_comprobante::nomina();
            v.empresa = e.sucursal;
            v.matriz = e.matriz;
            v.ano = fechaNumero.year();
            v.mes = fechaNumero.month();
            const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, p_.hasta, tipo_documento::nomina(), p_.hasta};
            // Concept totals: per concept and sign; receivables per employee
            // (and, for vacations, per vacation). Totals first.
            struct Grupo {
                const Movimiento* m = nullptr;
                QString cedula;
                QDate inicio, fin;
                Monto suma;
            };
            QHash<QString, Grupo> grupos;
            for (const Movimiento& m : l.movs) {
                const Documento& d = l.docs[m.documento];
                if (d.empresa != e.id)
                    continue;
                const bool cxc = m.c->cxc != 0;
                QString k;
                if (!cxc)
                    k = QStringLiteral("0|") % m.concepto % QLatin1Char('|') % (m.credito ? QLatin1Char('-') : QLatin1Char('+'));
                else if (nomina)
                    k = QStringLiteral("1|") % m.concepto % QLatin1Char('|') % d.cedulaOrden % QLatin1Char('|')
                        % (m.credito ? QLatin1Char('-') : QLatin1Char('+'));
                else
                    k = QStringLiteral("1|") % m.concepto % QLatin1Char('|') % d.cedulaOrden % QLatin1Char('|') % iso(d.inicio)
                        % iso(d.fin) % QLatin1Char('|') % (m.credito ? QLatin1Char('-') : QLatin1Char('+'));
                Grupo& g = grupos[k];
                if (!g.m) {
                    g.m = &m;
                    g.cedula = d.cedula;
                    g.inicio = d.inicio;
                    g.fin = d.fin;
                }
                g.inicio = std::min(g.inicio, d.inicio);
                g.fin = std::max(g.fin, d.fin);
                g.suma += m.monto;
            }
            int linea = 1;
            QString descripcion = descripcionNomina;
            QStringList orden = grupos.keys();
            std::sort(orden.begin(), orden.end());
            for (const QString& clave : orden) {
                const Grupo& g = grupos[clave];
                const Concepto& c = *g.m->c;
                const QString cuenta = e.tipo == 1 ? c.cuentaSuc : c.cuenta;
                const QString tercero = c.cxc != 0 ? fichas.value(g.cedula).codigo() : terceroFijo(c);
                if (!nomina)
                    descripcion = QStringLiteral("VACACIONES DESDE: %1 HASTA: %2").arg(corta(g.inicio), corta(g.fin));
                v.lineas.push_back(lineaNomina(cab, linea++, cuenta, tercero, g.suma, g.m->credito, descripcion));
            }
            // Net pay.
            QMap<QString, Monto> netos;
            Monto totalNeto;
            for (const Documento& d : l.docs) {
                if (d.registrado || d.empresa != e.id)
                    continue;
                netos[d.cedulaOrden] += d.monto;
                totalNeto += d.monto;
                v.origenes.push_back({kTablaNomina, d.clave, d.inicio});
            }
            if (nomina && e.tipo == 2) {
                v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar, interfaz::kTerceroEmpresaNomina,
                                               totalNeto, true, descripcion));
            } else {
                for (auto it = netos.cbegin(); it != netos.cend(); ++it)
                    v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar,
                                                   fichas.value(claveCedula(it.key())).codigo(), it.value(), true, descripcion));
            }
            comprobantes.push_back(v);
        }
        // The vouchers hold what the movements and the employees' records gave.
        l.movs = {};
        fichas = {};

        SalidaCorrida s;
        if (nomina && !comprobantes.isEmpty()) {
            // The bank summary: the deposits among the documents this run
            // posts whose payroll company posts into the head company;
            // exactly those are marked with the others.
            QMap<QString, Monto> bancos;
            QStringList bancoCero;
            for (const Documento& d : l.docs) {
                if (d.registrado || normalizarCodigo(l.empresas.value(d.empresa).sucursal) != normalizarCodigo(p_.matrizActual))
                    continue;
                if (d.tipoCobro != QLatin1String("DEP. AHORRO") && d.tipoCobro != QLatin1String("DEP. CORRIENTE"))
                    continue;
                if (d.banco.isEmpty())
                    continue;
                if (d.banco == QLatin1String("0"))
                    bancoCero << d.cedula;
                bancos[d.banco] += d.monto;
            }
            if (!bancoCero.isEmpty())
                return rechazo(Resultado::rechazo(QStringLiteral("Los depósitos de nómina de las cédulas %1 tienen el banco 0, "
                                                                 "que no es una cuenta contable: corrija el banco en la nómina. "
                                                                 "No se contabilizó nada.")
                                                      .arg(listaCorta(bancoCero)),
                                                  QString(), kTitulo));
            if (bancos.isEmpty()) {
                s.avisos << QStringLiteral("No hay registros pendiente por procesar(Resumen Nomina).");
            } else {
                corrida.avanzar(QStringLiteral("Copiando Resumen por Tipo de Pago..."), 0, bancos.size());
                const EmpresaNomina* cabeza = nullptr;
                for (const EmpresaNomina& e : empresas)
                    if (normalizarCodigo(e.sucursal) == normalizarCodigo(p_.matrizActual)) {
                        cabeza = &e;
                        break;
                    }
                const Concepto banco0 = [&] {
                    Concepto c;
                    c.tercero = n_.valor(QStringLiteral("SELECT CodigoTercero FROM Concepto WHERE Codigo = '0'")).toString().trimmed();
                    return c;
                }();
                ComprobanteInterfaz v;
                v.tipo = tipo_comprobante::nomina();
                v.empresa = cabeza->sucursal;
                v.matriz = cabeza->matriz;
                v.ano = p_.desde.year();
                v.mes = p_.desde.month();
                const CabeceraLinea cab{v.empresa, v.matriz, v.tipo, p_.usuario, p_.hasta, tipo_documento::nomina(), p_.hasta};
                Monto total;
                int linea = 2;
                for (auto it = bancos.cbegin(); it != bancos.cend(); ++it) {
                    total += it.value();
                    v.lineas.push_back(lineaNomina(cab, linea++, it.key(), terceroFijo(banco0), it.value(), true, descripcionNomina));
                }
                if (!total.esCero())
                    v.lineas.prepend(lineaNomina(cab, 1, interfaz::kCuentaNominaPorPagar, interfaz::kTerceroEmpresaNomina, total,
                                                 false, descripcionNomina));
                comprobantes.push_back(v);
            }
        }

        return publicar(corrida, comprobantes, l.docs,
                        QStringLiteral("UPDATE Nomina SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND "
                                       "TipoDocumento = ? AND FechaInicio = ? AND FechaFin = ? AND InterContable = 0"),
                        s);
    });
}

SalidaCorrida ContabilizacionNomina::CopiarLiquidacion()
{
    const QString palabra = QStringLiteral("Copiar Liquidacion");
    return correr(palabra, [&](CorridaInterfaz& corrida) -> SalidaCorrida {
        const Rango rango = rangoDe(n_, p_);
        const QVariantList valores{p_.hasta.addDays(1), p_.hasta.addDays(1), rango.valor};
        const QString donde = QStringLiteral(" WHERE L.Cedula <> '*' AND L.CodigoEmpresa <> 0 AND L.InterContable = 0 AND "
                                             "L.Registro < ? AND L.Egreso < ? AND ")
                              + rango.condicion;
        Lectura l;
        QHash<ClaveDocumento, int> porClave;
        {
            Paso paso(QStringLiteral("leyendo las liquidaciones de la nómina"));
            const Recordset r = n_.consultar(QStringLiteral("SELECT L.Cedula, L.CodigoEmpresa, L.Egreso, L.Ingreso, E.Nombre, "
                                                            "E.Sucursal, E.Matriz, E.Tipo FROM Liquidacion L INNER JOIN Empresa E "
                                                            "ON L.CodigoEmpresa = E.IdEmpresa")
                                                 + donde,
                                             valores);
            const QSet<QString> hechas = corrida.clavesRegistradas(kTablaLiquidacion, kPrincipio, p_.hasta);
            for (int i = 0; i < r.cantidad(); ++i) {
                Documento d;
                d.claveLeida = {r.valor(i, 0), r.valor(i, 1), r.valor(i, 2)};
                d.cedula = claveCedula(r.valor(i, 0).toString());
                d.empresa = r.valor(i, 1).toLongLong();
                d.fin = fechaDe(r.valor(i, 2));
                d.inicio = fechaDe(r.valor(i, 3));
                d.clave = QStringList{d.cedula, QString::number(d.empresa), iso(d.fin)}.join(QLatin1Char('|'));
                d.cedulaOrden = ordenCedula(d.cedula);
                d.registrado = hechas.contains(d.clave);
                const ClaveDocumento k{d.cedula, d.empresa, 0, d.fin.toJulianDay()};
                if (porClave.contains(k))
                    continue;
                porClave.insert(k, l.docs.size());
                if (!d.registrado)
                    leerEmpresa(r, i, 4, l, d.empresa);
                l.docs.push_back(d);
            }
        }
        if (l.docs.isEmpty())
            return nada(palabra);
        const QHash<QString, Concepto> conceptos = leerConceptos(n_);
        {
            Paso paso(QStringLiteral("leyendo los conceptos de las liquidaciones"));
            agregarMovimientos(
                n_,
                QStringLiteral("SELECT M.Cedula, M.CodigoEmpresa, M.Egreso, M.CodigoConcepto, M.Monto, M.Signo "
                               "FROM MovLiquidacion M INNER JOIN Liquidacion L ON L.Cedula = M.Cedula AND L.CodigoEmpresa = "
                               "M.CodigoEmpresa AND L.Egreso = M.Egreso INNER JOIN Empresa E ON L.CodigoEmpresa = E.IdEmpresa")
                    + donde,
                valores, 3,
                [](const FilaLeida& f) {
                    return ClaveDocumento{claveCedula(f.texto(0)), f.valor(1).toLongLong(), 0, fechaDe(f.valor(2)).toJulianDay()};
                },
                porClave, conceptos, l);
        }
        if (Resultado r = conceptosExisten(l.movs); !r)
            return rechazo(r);
        QSet<QString> cedulas;
        for (const Documento& d : l.docs)
            if (!d.registrado)
                cedulas.insert(d.cedula);
        QHash<QString, FichaTrabajador> fichas;
        if (Resultado r = prepararTrabajadores(n_, cedulas, corrida, fichas); !r)
            return rechazo(r);

        // Each settlement's movements, in the order read.
        QVector<QVector<int>> movsDe(l.docs.size());
        for (int k = 0; k < l.movs.size(); ++k)
            movsDe[l.movs[k].documento].push_back(k);
        QVector<ComprobanteInterfaz> comprobantes;
        const QVector<EmpresaNomina> empresas = porNombre(l.empresas);
        int hecho = 0;
        for (const EmpresaNomina& e : empresas) {
            corrida.avanzar(QStringLiteral("Copiando Liquidacion ") + e.nombre, ++hecho, empresas.size());
            ComprobanteInterfaz v;
            v.tipo = tipo_comprobante::nomina();
            v.empresa = e.sucursal;
            v.matriz = e.matriz;
            v.ano = p_.hasta.year();
            v.mes = p_.hasta.month();
            // Settlements employee after employee (then by their dates).
            QVector<int> orden;
            for (int i = 0; i < l.docs.size(); ++i)
                if (!l.docs[i].registrado && l.docs[i].empresa == e.id)
                    orden.push_back(i);
            std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
                return std::tuple(ordenCedula(l.docs[a].cedula), l.docs[a].inicio, l.docs[a].fin)
                       < std::tuple(ordenCedula(l.docs[b].cedula), l.docs[b].inicio, l.docs[b].fin);
            });
            int linea = 1;
            for (int i : orden) {
                const Documento& d = l.docs[i];
                const QString empleado = fichas.value(d.cedula).codigo();
                const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, p_.hasta, tipo_documento::nomina(), d.fin};
                const QString descripcion =
                    QStringLiteral("LIQUIDACION DESDE %1 HASTA %2").arg(corta(d.inicio), corta(d.fin));
                struct Grupo {
                    const Movimiento* m = nullptr;
                    Monto suma;
                };
                QMap<QString, Grupo> grupos;
                for (int k : movsDe[i]) {
                    const Movimiento& m = l.movs[k];
                    if (m.c->cxc != 0 && m.c->cxc != 1)
                        continue; // only receivable (1) and plain (0) concepts are posted
                    Grupo& g = grupos[m.concepto + QLatin1Char('|') + (m.credito ? QLatin1Char('-') : QLatin1Char('+'))];
                    if (!g.m)
                        g.m = &m;
                    g.suma += m.monto;
                }
                Monto total;
                for (const Grupo& g : grupos) {
                    const Concepto& c = *g.m->c;
                    const QString cuenta = e.tipo == 1 ? c.cuentaSuc : c.cuenta;
                    const QString tercero = c.cxc != 0 ? empleado : terceroFijo(c);
                    v.lineas.push_back(lineaNomina(cab, linea++, cuenta, tercero, g.suma, g.m->credito, descripcion));
                    total += g.m->credito ? -g.suma : g.suma;
                }
                // The net: a credit of the total, a debit when it is negative.
                v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar, empleado, total, true, descripcion));
                v.origenes.push_back({kTablaLiquidacion, d.clave, d.fin});
            }
            comprobantes.push_back(v);
        }

        return publicar(corrida, comprobantes, l.docs,
                        QStringLiteral("UPDATE Liquidacion SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND "
                                       "Egreso = ? AND InterContable = 0"),
                        SalidaCorrida());
    });
}

namespace {

// An amount finer than a cent, exact: in units of 1/kSubcentimos of a cent.
// The factor holds 12 (the months of the profit-sharing year), 100 (a
// percentage) and twelve decimals, so every product the profit-sharing
// runs form is exact until it is rounded to the cent.
using Fino = Entero128;
constexpr Fino kSubcentimos = Fino(12) * 100 * 1'000'000'000'000LL;

Fino fino(Monto m) { return Fino(m.centimos()) * kSubcentimos; }

// Rounded to the cent, halves away from zero.
Monto aCentimos(Fino v)
{
    const bool negativo = v < 0;
    const Fino a = negativo ? -v : v;
    const Fino c = (a + kSubcentimos / 2) / kSubcentimos;
    if (c > Fino(Monto::kMaximoCentimos))
        fueraDeRango("un monto");
    return Monto::centimos(negativo ? -std::int64_t(c) : std::int64_t(c));
}

Fino potencia10(int e)
{
    Fino p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

// A factor of the payroll database (days, a rate) at six decimals at most.
Decimal factorDe(const QVariant& v)
{
    std::optional<Decimal> d = v.isNull() ? Decimal() : Decimal::desdeVariant(v);
    if (d && d->escala() > 6)
        d = Decimal::parse(d->toString(6));
    if (!d)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Factor inválido en la nómina: %1").arg(v.toString()));
    return *d;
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

// Day 15 of the working month: the date of the profit-sharing and bonus
// vouchers, whatever the period.
QDate diaQuince(const ParametrosNomina& p)
{
    return QDate(p.anoProceso > 0 ? p.anoProceso : p.hasta.year(), p.mesProceso > 0 ? p.mesProceso : p.hasta.month(), 15);
}

// The rows read, to be marked by their keys.
template <class F> QVector<Documento> marcasDe(const QVector<F>& filas)
{
    QVector<Documento> v;
    v.reserve(filas.size());
    for (const F& f : filas) {
        Documento d;
        d.claveLeida = f.claveLeida;
        v.push_back(d);
    }
    return v;
}

struct FilaUtilidad {
    QVariantList claveLeida;
    QString clave, cedula, cedulaOrden;
    qlonglong empresa = 0;
    QDate hasta;
    Fino total = 0, ince = 0, faov = 0; // TotalUtilidad, TotalINCE, TotalFAOV
    Monto anticipo, islr;
    bool registrado = false, sinImporte = false;
};

} // namespace

namespace {

const QString kTerceroInce = QStringLiteral("G-20009922-4");
const QString kTerceroFaov = QStringLiteral("G-20000085-6");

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

} // namespace

SalidaCorrida ContabilizacionNomina::CopiarUtilidad() { return copiarUtilidad(false); }
SalidaCorrida ContabilizacionNomina::CopiarUtilidadComplemento() { return copiarUtilidad(true); }

SalidaCorrida ContabilizacionNomina::copiarUtilidad(bool complemento)
{
    const QString palabra = complemento ? QStringLiteral("Copiar Utilidad Complemento") : QStringLiteral("Copiar Utilidad");
    return correr(palabra, [&](CorridaInterfaz& corrida) -> SalidaCorrida {
        const QString tabla = complemento ? QStringLiteral("UtilidadComplemento") : QStringLiteral("Utilidad");
        const Rango rango = rangoDe(n_, p_);
        const QString importes = complemento ? QStringLiteral("U.DiferenciaUtilidad, U.Ince, U.Faov")
                                             : QStringLiteral("U.DiasUtilidad, U.NumeroDias, U.Monto, U.MontoInce, U.MontoFAOV");
        // The rows of the period, each date compared as a day; every row is
        // read with its own payroll company, so that two payroll companies
        // posting into one accounting company each post their own rows.
        const Recordset r = [&] {
            Paso paso(QStringLiteral("leyendo las utilidades de la nómina"));
            return n_.consultar(QStringLiteral("SELECT U.Cedula, U.CodigoEmpresa, U.Desde, U.Hasta, U.AnticipoUtilidad, U.ISLR, "
                                               "E.Nombre, E.Sucursal, E.Matriz, E.Tipo, ")
                                    + importes + QStringLiteral(" FROM ") + tabla
                                    + QStringLiteral(" U INNER JOIN Empresa E ON U.CodigoEmpresa = E.IdEmpresa "
                                                     "WHERE U.Cedula <> '0' AND U.Cedula <> '*' AND U.CodigoEmpresa <> 0 AND "
                                                     "U.InterContable = 0 AND U.Desde >= ? AND U.Desde < ? AND U.Hasta >= ? AND "
                                                     "U.Hasta < ? AND ")
                                    + rango.condicion,
                                {p_.desde, p_.desde.addDays(1), p_.hasta, p_.hasta.addDays(1), rango.valor});
        }();
        const QSet<QString> hechas = corrida.clavesRegistradas(tabla, p_.hasta, p_.hasta);
        Lectura l;
        QVector<FilaUtilidad> filas;
        QSet<QString> cedulas;
        for (int i = 0; i < r.cantidad(); ++i) {
            FilaUtilidad f;
            f.claveLeida = {r.valor(i, 0), r.valor(i, 1), r.valor(i, 2), r.valor(i, 3)};
            f.cedula = claveCedula(r.valor(i, 0).toString());
            f.cedulaOrden = ordenCedula(f.cedula);
            f.empresa = r.valor(i, 1).toLongLong();
            f.hasta = fechaDe(r.valor(i, 3));
            f.clave = QStringList{f.cedula, QString::number(f.empresa), iso(fechaDe(r.valor(i, 2))), iso(f.hasta)}.join(QLatin1Char('|'));
            f.registrado = hechas.contains(f.clave);
            f.anticipo = montoDe(r.valor(i, 4));
            f.islr = montoDe(r.valor(i, 5));
            if (complemento) {
                const Monto diferencia = montoDe(r.valor(i, 10));
                f.total = fino(diferencia);
                f.ince = porTasa(diferencia, factorDe(r.valor(i, 11)));
                f.faov = porTasa(diferencia, factorDe(r.valor(i, 12)));
                f.sinImporte = diferencia.esCero(); // nothing to post: only marked
            } else {
                f.total = brutoUtilidad(factorDe(r.valor(i, 10)), factorDe(r.valor(i, 11)), montoDe(r.valor(i, 12)));
                f.ince = fino(montoDe(r.valor(i, 13)));
                f.faov = fino(montoDe(r.valor(i, 14)));
            }
            if (!f.registrado && !f.sinImporte) {
                leerEmpresa(r, i, 6, l, f.empresa);
                cedulas.insert(f.cedula);
            }
            filas.push_back(f);
        }
        if (filas.isEmpty())
            return nada(palabra);
        QHash<QString, FichaTrabajador> fichas;
        if (Resultado res = prepararTrabajadores(n_, cedulas, corrida, fichas); !res)
            return rechazo(res);

        // The two public bodies that receive the INCE and FAOV contributions
        // are created with the run's other third parties where the chart of
        // third parties does not have them yet.
        corrida.agregarTerceros(tercerosDeAportes());

        const QDate fecha = diaQuince(p_);
        const QString descripcion = QStringLiteral("UTILIDADES DEL AÑO : ") + QString::number(p_.hasta.year());
        const QString etapa = complemento ? QStringLiteral("Copiando Utilidades Complemento ") : QStringLiteral("Copiando Utilidades ");
        QVector<ComprobanteInterfaz> comprobantes;
        const QVector<EmpresaNomina> empresas = porNombre(l.empresas);
        int hecho = 0;
        for (const EmpresaNomina& e : empresas) {
            corrida.avanzar(etapa + e.nombre, ++hecho, empresas.size());
            QVector<const FilaUtilidad*> suyas;
            for (const FilaUtilidad& f : filas)
                if (!f.registrado && !f.sinImporte && f.empresa == e.id)
                    suyas.push_back(&f);
            std::stable_sort(suyas.begin(), suyas.end(),
                             [](const FilaUtilidad* a, const FilaUtilidad* b) { return a->cedulaOrden < b->cedulaOrden; });
            ComprobanteInterfaz v;
            v.tipo = tipo_comprobante::nomina();
            v.empresa = e.sucursal;
            v.matriz = e.matriz;
            v.ano = fecha.year();
            v.mes = fecha.month();
            const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, fecha, tipo_documento::recibo(), fecha};
            // The totals from the same rounded pieces as the employees'
            // lines; the contributions are the sums of each employee's own
            // figures, so the voucher balances to the cent.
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
            const QString cuentaGasto = normalizarCodigo(e.sucursal) == normalizarCodigo(e.matriz) ? QStringLiteral("510560006")
                                                                                                 : QStringLiteral("520560006");
            v.lineas.push_back(lineaNomina(cab, linea++, cuentaGasto, interfaz::kTerceroEmpresaNomina, gasto, false, descripcion));
            v.lineas.push_back(lineaNomina(cab, linea++, QStringLiteral("237005"), kTerceroInce, aCentimos(ince), true,
                                           descripcion));
            v.lineas.push_back(lineaNomina(cab, linea++, QStringLiteral("237005"), kTerceroFaov, aCentimos(faov), true,
                                           descripcion));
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
            comprobantes.push_back(v);
        }

        // Marked: every row read (posted now, posted by an earlier run whose
        // mark was lost, or a complement of 0), each by its key.
        return publicar(corrida, comprobantes, marcasDe(filas),
                        QStringLiteral("UPDATE ") + tabla
                            + QStringLiteral(" SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND Desde = ? AND "
                                             "Hasta = ? AND InterContable = 0"),
                        SalidaCorrida());
    });
}

namespace {

// The four bonus types: what sets one apart from another. Every type
// selects alike: the bonus joined to its own worker row (cédula and
// payroll company) and to its own payroll company, its period within the
// window's dates.
struct TipoBonificacion {
    int numero;
    const char* nombre;
    bool conDias;                        // filtered by BONO.Dias (the days list)
    const char* cuentaMatriz;            // a payroll company posting into its head company
    const char* cuentaSucursal;          // any other
    const char* descripcionEmpresa;      // %1 name, %2 from, %3 to, %4 payment date, %5 days
    const char* descripcionTrabajador;
};
constexpr TipoBonificacion kTiposBonificacion[] = {
    {1, "BIENESTAR SOCIAL", true, "510563001", "520563001", "%1 DE %5 DIAS DESDE:%2 HASTA:%3 FECHA PAGO:%4",
     "%1 DE %5 DIAS DESDE:%2 HASTA:%3 FECHA PAGO:%4"},
    {2, "AUXILIO DE TRANSPORTE", false, "510517", "520517", "%1 DESDE:%2 HASTA:%3 FECHA PAGO:%4", "%1 DESDE: %2 HASTA: %3"},
    {3, "BIENESTAR SOCIAL POR LOTES", false, "510563001", "520563001", "%1 DESDE: %2 HASTA: %3 FECHA PAGO: %4",
     "%1 DESDE:%2 HASTA:%3 FECHA PAGO:%4"},
    {4, "CESTA TICKETS", false, "510560008", "520560008", "%1 DESDE: %2 HASTA: %3 FECHA PAGO: %4", "%1 DESDE: %2 HASTA: %3"},
};

// A payroll amount with any number of decimals (up to six), exact.
Fino finoDe(const Decimal& d) { return Fino(d.mantisa()) * 100 * kSubcentimos / potencia10(d.escala()); }

} // namespace

SalidaCorrida ContabilizacionNomina::CopiarBonificaciones()
{
    const QString palabra = QStringLiteral("Copiar Bonificaciones");
    const TipoBonificacion* tipo = nullptr;
    for (const TipoBonificacion& t : kTiposBonificacion)
        if (t.numero == p_.tipoBonificacion)
            tipo = &t;
    if (!tipo)
        return rechazo(Resultado::rechazo(QStringLiteral("Seleccione el tipo de bonificación."), QString(), kTitulo));
    const QString dias = p_.diasBonificacion.trimmed();
    if (tipo->conDias && dias.isEmpty())
        return rechazo(Resultado::rechazo(
            QStringLiteral("Especifique la Cantidad de Dias Correspondiente a la Bonificacion Extraordinaria."), QString(), tituloPrograma()));
    return correr(palabra, [&](CorridaInterfaz& corrida) -> SalidaCorrida {
        const Rango rango = rangoDe(n_, p_);
        // A retired worker counts while his retirement falls in the month of
        // "Desde" or later (year and month together) and not before his entry.
        QString sql = QStringLiteral(
            "SELECT B.Cedula, B.CodigoEmpresa, B.TipoBono, B.Desde, B.Hasta, B.Monto, B.FechaPago, E.Nombre, E.Sucursal, E.Matriz, "
            "E.Tipo FROM BONO B INNER JOIN BONOTIPO BT ON B.TipoBono = BT.Id "
            "INNER JOIN Trabajador T ON T.Cedula = B.Cedula AND T.CodigoEmpresa = B.CodigoEmpresa "
            "INNER JOIN Empresa E ON B.CodigoEmpresa = E.IdEmpresa "
            "WHERE B.Cedula <> '*' AND B.InterContable = 0 AND B.TipoBono = ? AND E.Status = 1 AND B.Desde >= ? AND B.Desde < ? "
            "AND B.Hasta >= ? AND B.Hasta < ? AND (T.Condicion <> 'RETIRADO' OR (T.FechaRetiro >= ? AND "
            "T.FechaRetiro >= T.FechaIngreso)) AND ");
        sql += rango.condicion;
        const QDate fin = p_.hasta.addDays(1);
        QVariantList valores{tipo->numero, p_.desde, fin, p_.desde, fin, QDate(p_.desde.year(), p_.desde.month(), 1), rango.valor};
        if (tipo->conDias) {
            bool ok = false;
            const int d = dias.toInt(&ok);
            if (!ok)
                return rechazo(Resultado::rechazo(
                    QStringLiteral("Especifique la Cantidad de Dias Correspondiente a la Bonificacion Extraordinaria."), QString(),
                    tituloPrograma()));
            sql += QStringLiteral(" AND B.Dias = ?");
            valores << d;
        }
        const Recordset r = [&] {
            Paso paso(QStringLiteral("leyendo las bonificaciones de la nómina"));
            return n_.consultar(sql, valores);
        }();
        const QString tabla = QStringLiteral("Bono");
        const QSet<QString> hechas = corrida.clavesRegistradas(tabla, p_.desde, p_.hasta);
        struct Fila {
            QVariantList claveLeida;
            QString clave, cedula, cedulaOrden;
            qlonglong empresa = 0;
            QDate hasta, pago;
            Fino monto = 0;
            bool registrado = false;
        };
        Lectura l;
        QVector<Fila> filas;
        QSet<QString> cedulas;
        for (int i = 0; i < r.cantidad(); ++i) {
            Fila f;
            f.claveLeida = {r.valor(i, 0), r.valor(i, 1), r.valor(i, 2), r.valor(i, 3), r.valor(i, 4)};
            f.cedula = claveCedula(r.valor(i, 0).toString());
            f.cedulaOrden = ordenCedula(f.cedula);
            f.empresa = r.valor(i, 1).toLongLong();
            f.hasta = fechaDe(r.valor(i, 4));
            f.pago = fechaDe(r.valor(i, 6));
            f.clave = QStringList{f.cedula, QString::number(f.empresa), QString::number(tipo->numero), iso(fechaDe(r.valor(i, 3))), iso(f.hasta)}
                          .join(QLatin1Char('|'));
            f.monto = finoDe(factorDe(r.valor(i, 5)));
            f.registrado = hechas.contains(f.clave);
            if (!f.registrado) {
                leerEmpresa(r, i, 7, l, f.empresa);
                cedulas.insert(f.cedula);
            }
            filas.push_back(f);
        }
        if (filas.isEmpty())
            return nada(palabra);
        QHash<QString, FichaTrabajador> fichas;
        if (Resultado res = prepararTrabajadores(n_, cedulas, corrida, fichas); !res)
            return rechazo(res);

        const QDate fecha = diaQuince(p_);
        const QString nombre = QLatin1String(tipo->nombre);
        QVector<ComprobanteInterfaz> comprobantes;
        const QVector<EmpresaNomina> empresas = porNombre(l.empresas);
        int hecho = 0;
        for (const EmpresaNomina& e : empresas) {
            corrida.avanzar(QStringLiteral("Copiando Bonificaciones de ") + e.nombre, ++hecho, empresas.size());
            // Each employee's bonuses to the cent; the debit is their sum,
            // so the voucher balances.
            QMap<QString, Fino> porTrabajador;
            QDate pago;
            ComprobanteInterfaz v;
            for (const Fila& f : filas) {
                if (f.registrado || f.empresa != e.id)
                    continue;
                porTrabajador[f.cedulaOrden] += f.monto;
                pago = std::max(pago, f.pago);
                v.origenes.push_back({tabla, f.clave, f.hasta});
            }
            v.tipo = tipo_comprobante::nomina();
            v.empresa = e.sucursal;
            v.matriz = e.matriz;
            v.ano = fecha.year();
            v.mes = fecha.month();
            const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, fecha, tipo_documento::recibo(), fecha};
            const QString d = corta(p_.desde), h = corta(p_.hasta), fp = corta(pago);
            const auto describir = [&](const char* forma) {
                // not every form names every piece: replaced one by one
                return QString::fromUtf8(forma)
                    .replace(QLatin1String("%5"), dias)
                    .replace(QLatin1String("%4"), fp)
                    .replace(QLatin1String("%3"), h)
                    .replace(QLatin1String("%2"), d)
                    .replace(QLatin1String("%1"), nombre);
            };
            const QString descEmpresa = describir(tipo->descripcionEmpresa);
            const QString descTrabajador = describir(tipo->descripcionTrabajador);
            Monto total;
            int linea = 2;
            for (auto it = porTrabajador.cbegin(); it != porTrabajador.cend(); ++it) {
                const Monto m = aCentimos(it.value());
                total += m;
                v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar,
                                               fichas.value(claveCedula(it.key())).codigo(), m, true, descTrabajador));
            }
            const QString cuenta = QLatin1String(normalizarCodigo(e.sucursal) == normalizarCodigo(e.matriz) ? tipo->cuentaMatriz
                                                                                                         : tipo->cuentaSucursal);
            v.lineas.prepend(lineaNomina(cab, 1, cuenta, QStringLiteral("*"), total, false, descEmpresa));
            comprobantes.push_back(v);
        }
        return publicar(corrida, comprobantes, marcasDe(filas),
                        QStringLiteral("UPDATE BONO SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND TipoBono = ? AND "
                                       "Desde = ? AND Hasta = ? AND InterContable = 0"),
                        SalidaCorrida());
    });
}

std::optional<MesProvision> mesProvision(int mes, int ano)
{
    static const char* const palabras[] = {"ENERO ", "FEBRERO ", "MARZO ", "ABRIL ", "MAYO ", "JUNIO ", "JULIO ", "AGOSTO ",
                                           "SEPTIEMBRE ", "OCTUBRE ", "NOVIEMBRE ", "DICIEMBRE "};
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        return std::nullopt;
    const QDate primero(ano, mes, 1);
    MesProvision m;
    m.fecha = QDate(ano, mes, primero.daysInMonth());
    m.palabra = QLatin1String(palabras[mes - 1]);
    m.documento = m.fecha.toString(QStringLiteral("dd-MM-yyyy"));
    return m;
}

SalidaCorrida ContabilizacionNomina::CopiarProvisiones(int mes, int ano)
{
    const QString vacio = QStringLiteral("No existen registros para subir la Interfaz de provisiones ...!");
    const auto nadaPendiente = [&] {
        SalidaCorrida s;
        s.estado = SalidaCorrida::NadaPendiente;
        s.resultado = Resultado::rechazo(vacio, QString(), QStringLiteral("Información"));
        return s;
    };
    const std::optional<MesProvision> m = mesProvision(mes, ano);
    if (!m)
        return nadaPendiente();
    const bool sucursal = normalizarCodigo(p_.empresaActual) != normalizarCodigo(p_.matrizActual);
    return correr(QString(), [&](CorridaInterfaz& corrida) -> SalidaCorrida {
        // Each movement by its key, so two equal movements of one employee
        // are each posted once and only the movements posted are marked.
        const Recordset r = [&] {
            Paso paso(QStringLiteral("leyendo las provisiones de la nómina"));
            return n_.consultar(
                QStringLiteral("SELECT M.Ano, M.Mes, M.CodigoEmpresa, M.Cedula, M.desde, M.Abonocuenta, M.interes, M.generadapor "
                               "FROM MOVPRESTACION M INNER JOIN TRABAJADOR T ON M.CodigoEmpresa = T.CodigoEmpresa AND M.Cedula = "
                               "T.Cedula INNER JOIN PRESTACION P ON M.CodigoEmpresa = P.CodigoEmpresa AND M.Cedula = P.Cedula AND "
                               "M.desde = P.desde INNER JOIN Empresa E ON E.IdEmpresa = M.CodigoEmpresa "
                               "WHERE M.Ano = ? AND M.Mes = ? AND M.generadapor = 'IT' AND M.InterContable = 0 AND ")
                    + n_.dialecto().codigoIgual(QStringLiteral("E.Sucursal")),
                {ano, mes, p_.empresaActual});
        }();
        const QString tabla = QStringLiteral("MovPrestacion");
        const QSet<QString> hechas = corrida.clavesRegistradas(tabla, m->fecha, m->fecha);
        struct Fila {
            QVariantList claveLeida;
            QString clave, cedula, cedulaOrden;
            Monto abono, interes;
            bool registrado = false;
        };
        QVector<Fila> filas;
        QSet<QString> cedulas;
        for (int i = 0; i < r.cantidad(); ++i) {
            Fila f;
            f.claveLeida = {r.valor(i, 0), r.valor(i, 1), r.valor(i, 2), r.valor(i, 3), r.valor(i, 4), r.valor(i, 7)};
            f.cedula = claveCedula(r.valor(i, 3).toString());
            f.cedulaOrden = ordenCedula(f.cedula);
            f.clave = QStringList{QString::number(ano), QString::number(mes), QString::number(r.valor(i, 2).toLongLong()), f.cedula,
                                  iso(fechaDe(r.valor(i, 4)))}
                          .join(QLatin1Char('|'));
            f.abono = montoDe(r.valor(i, 5));
            f.interes = montoDe(r.valor(i, 6));
            f.registrado = hechas.contains(f.clave);
            if (!f.registrado)
                cedulas.insert(f.cedula);
            filas.push_back(f);
        }
        if (filas.isEmpty())
            return nadaPendiente();
        // The employees created inside the run, with the engine's code.
        QHash<QString, FichaTrabajador> fichas;
        if (Resultado res = prepararTrabajadores(n_, cedulas, corrida, fichas); !res)
            return rechazo(res);
        corrida.avanzar(QStringLiteral("Generando interfaz de Provisiones ..."), 0, 1);
        QVector<int> orden;
        for (int i = 0; i < filas.size(); ++i)
            if (!filas[i].registrado)
                orden.push_back(i);
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
            return fichas.value(filas[a].cedula).codigo() < fichas.value(filas[b].cedula).codigo();
        });
        QVector<ComprobanteInterfaz> comprobantes;
        if (!orden.isEmpty()) {
            // Written under the head company, numbered in its own series.
            ComprobanteInterfaz v;
            v.tipo = tipo_comprobante::provisionesNomina();
            v.empresa = v.matriz = p_.matrizActual;
            v.ano = ano;
            v.mes = mes;
            v.documentoEsNumero = false;
            const CabeceraLinea cab{v.empresa, v.matriz, v.tipo, p_.usuario, m->fecha, tipo_documento::nomina(), m->fecha};
            const QString descripcion = QStringLiteral("ABONO CUENTA ANTIGUEDAD ") + m->palabra + QString::number(ano);
            const QString gastoAbono = sucursal ? QStringLiteral("520560001") : QStringLiteral("510560001");
            const QString gastoInteres = sucursal ? QStringLiteral("520560003") : QStringLiteral("510560003");
            int linea = 1;
            for (int i : orden) {
                const Fila& f = filas[i];
                const QString empleado = fichas.value(f.cedula).codigo();
                const struct {
                    QString cuenta;
                    Monto monto;
                    bool credito;
                } cuatro[] = {{gastoAbono, f.abono, false},
                              {QStringLiteral("261005"), f.abono, true},
                              {gastoInteres, f.interes, false},
                              {QStringLiteral("261010"), f.interes, true}};
                for (const auto& x : cuatro) {
                    LineaMovimiento l = lineaNomina(cab, linea++, x.cuenta, empleado, x.monto, x.credito, descripcion);
                    l.Documento = m->documento;
                    l.PorcentajeImpuesto = Decimal::entero(0);
                    l.PorcentajeImpuesto2 = Decimal::entero(0);
                    v.lineas.push_back(l);
                }
                v.origenes.push_back({tabla, f.clave, m->fecha});
            }
            comprobantes.push_back(v);
        }
        SalidaCorrida s = publicar(corrida, comprobantes, marcasDe(filas),
                                   QStringLiteral("UPDATE MOVPRESTACION SET InterContable = 1 WHERE Ano = ? AND Mes = ? AND "
                                                  "CodigoEmpresa = ? AND Cedula = ? AND desde = ? AND generadapor = ? AND "
                                                  "InterContable = 0"),
                                   SalidaCorrida());
        if (s.estado == SalidaCorrida::Contabilizado && s.comprobantes > 0)
            s.resultado = Resultado::rechazo(QStringLiteral("Proceso (Interfaz de Provisiones) finalizado con exito...!"), QString(),
                                             QStringLiteral("Información"));
        return s;
    });
}

} // namespace lib
