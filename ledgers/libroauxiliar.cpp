#include "ledgers/libroauxiliar.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "database/almacen.h"
#include "database/conexion.h"
#include "database/monto.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "services/utilidades.h"

namespace lib {

namespace {

// The filler row of a pair.
const QString kTipoRelleno = QStringLiteral("0");
const QString kNumeroRelleno = QStringLiteral("0");
const QString kCentroRelleno = QStringLiteral("*");
constexpr int kLineaRelleno = 1;

// Placeholder lines: voucher type or user '*', voucher number '0', line -1.
const QString kCodigoNinguno = QStringLiteral("*");
const QString kNumeroNinguno = QStringLiteral("0");
constexpr int kLineaNinguna = -1;

constexpr int kArgumentos = 21;

using Forma = VarianteLibro::Forma;

QString codigo(const QString& s) { return normalizarCodigo(s.trimmed()); }
bool dado(const QString& s) { return !s.trimmed().isEmpty(); }

QDate fechaDe(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

Monto montoDe(const QVariant& v) { return Monto::desdeCentimosVariant(v).value_or(Monto()); }

QString textoDe(const QVariant& v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }

// A date and time as a number that sorts as they do (milliseconds from the
// start of the Julian day count): cheaper to compare than local date-times.
constexpr qint64 kMsPorDia = 86400000;
qint64 instanteDe(const QDate& d, const QTime& t = QTime(0, 0))
{
    return d.toJulianDay() * kMsPorDia + (t.isValid() ? t.msecsSinceStartOfDay() : 0);
}

// ---------------------------------------------------------------- columns

QStringList cabecera()
{
    return {QStringLiteral("NombreEmpresa"), QStringLiteral("CodigoEmpresa"), QStringLiteral("TelefonoEmpresa"),
            QStringLiteral("Vacio"), QStringLiteral("DireccionEmpresa"), QStringLiteral("CodigoMatriz"),
            QStringLiteral("NombreMatriz")};
}

QStringList columnasListado(Forma f)
{
    QStringList c = cabecera();
    c << QStringLiteral("TipoComprobante") << QStringLiteral("NombreComprobante") << QStringLiteral("NumeroComprobante")
      << QStringLiteral("Linea") << QStringLiteral("Descripcion");
    if (f == Forma::Detallado)
        c << QStringLiteral("Empresa") << QStringLiteral("EmpresaConsolidacion");
    c << QStringLiteral("Cuenta") << QStringLiteral("NombreCuenta") << QStringLiteral("Fecha") << QStringLiteral("TipoDocumento")
      << QStringLiteral("NombreDocumento") << QStringLiteral("NumeroDocumento");
    if (f == Forma::Detallado)
        c << QStringLiteral("NumeroDocumento2") << QStringLiteral("NumeroDocumento3");
    c << QStringLiteral("Tercero") << QStringLiteral("NombreTercero") << QStringLiteral("CentroCosto") << QStringLiteral("Usuario")
      << QStringLiteral("SaldoTercero") << QStringLiteral("Debito") << QStringLiteral("Credito")
      << QStringLiteral("NombreIDEmpresa") << QStringLiteral("SaldoCuenta");
    if (f == Forma::Auxiliar)
        c << QStringLiteral("Mes") << QStringLiteral("Ano");
    else
        c << QStringLiteral("MesDesde") << QStringLiteral("AnoDesde");
    c << QStringLiteral("SaldoGeneral") << QStringLiteral("DebitosCuenta") << QStringLiteral("CreditosCuenta")
      << QStringLiteral("DebitosTercero") << QStringLiteral("CreditosTercero") << QStringLiteral("DebitosReporte")
      << QStringLiteral("CreditosReporte");
    if (f != Forma::Auxiliar)
        c << QStringLiteral("MesHasta") << QStringLiteral("AnoHasta");
    c << QStringLiteral("Consolidado") << QStringLiteral("Relleno");
    return c;
}

QStringList columnasSaldos()
{
    QStringList c = cabecera();
    c << QStringLiteral("cuenta") << QStringLiteral("nombre") << QStringLiteral("tercero") << QStringLiteral("NombreTercero")
      << QStringLiteral("SaldoAnterior") << QStringLiteral("ValorDebito") << QStringLiteral("ValorCredito")
      << QStringLiteral("UsuarioActivo") << QStringLiteral("TipoIdentificacion") << QStringLiteral("Mes")
      << QStringLiteral("Ano") << QStringLiteral("RangoTerceros") << QStringLiteral("Consolidado")
      << QStringLiteral("TotalCuenta");
    return c;
}

TipoColumna tipoDe(const QString& n)
{
    static const QStringList montos{"SaldoTercero", "Debito", "Credito", "SaldoCuenta", "SaldoGeneral", "DebitosCuenta",
                                    "CreditosCuenta", "DebitosTercero", "CreditosTercero", "DebitosReporte",
                                    "CreditosReporte", "SaldoAnterior", "ValorDebito", "ValorCredito"};
    static const QStringList enteros{"Linea", "Mes", "Ano", "MesDesde", "AnoDesde", "MesHasta", "AnoHasta",
                                     "Consolidado", "Relleno", "RangoTerceros", "TotalCuenta"};
    if (montos.contains(n))
        return TipoColumna::Entero64;
    if (enteros.contains(n))
        return TipoColumna::Entero32;
    if (n == QLatin1String("Fecha"))
        return TipoColumna::Fecha;
    return TipoColumna::Texto;
}

QVector<Columna> definicion(const QStringList& nombres)
{
    QVector<Columna> d;
    d.reserve(nombres.size());
    for (const QString& n : nombres)
        d.push_back({n, tipoDe(n), 0});
    return d;
}

// ---------------------------------------------------------------- the pairs

// One line of the period as a pair lists it: its row of the lines' query
// (kRelleno for the pair's filler) and where it sorts.
constexpr int kRelleno = -1;
struct LineaLibro {
    int fila = kRelleno;
    int linea = 0;
    qint64 instante = 0;  // its date, or the run's moment for a filler (ms)
};

struct Totales {
    Monto apertura, debitos, creditos;
};

struct ParLibro {
    QString nombreCuenta, nombreTercero;
    bool enPlan = false, enTerceros = false;
    bool conApertura = false;   // lines in the opening span (its opening query row)
    bool conLineas = false;     // lines in the period, of any type
    bool conMovimiento = false; // balances: lines in the month but '999'
    Totales t;
    std::vector<LineaLibro> lineas;
};

using Clave = std::pair<QString, QString>;  // account, third party
using Pares = std::map<Clave, ParLibro>;

// The names of the rows of a catalogue among the given codes; a code
// without its row is missing from the result. Read in batches of bound
// codes, so the cost follows the codes the ledger meets, not the size of
// the catalogue.
constexpr int kCodigosPorLectura = 500;
QHash<QString, QString> nombresDe(Conexion& c, const QString& tabla, const QSet<QString>& codigos)
{
    QHash<QString, QString> n;
    const QStringList todos(codigos.begin(), codigos.end());
    for (int i = 0; i < todos.size(); i += kCodigosPorLectura) {
        const QStringList parte = todos.mid(i, kCodigosPorLectura);
        QStringList marcas;
        QVariantList valores;
        for (const QString& k : parte) {
            marcas << QStringLiteral("?");
            valores << k;
        }
        const Recordset r = c.consultar(QStringLiteral("SELECT Codigo, Nombre FROM %1 WHERE Codigo IN (%2)")
                                            .arg(tabla, marcas.join(QStringLiteral(", "))),
                                        valores);
        for (int f = 0; f < r.cantidad(); ++f)
            n.insert(textoDe(r.valor(f, 0)), textoDe(r.valor(f, 1)));
    }
    return n;
}

// Every pair learns the names of its account and third party (and whether
// they have their rows).
void nombrarPares(Conexion& c, Pares& pares)
{
    QSet<QString> cuentas, terceros;
    for (const auto& [k, p] : pares) {
        cuentas.insert(k.first);
        terceros.insert(k.second);
    }
    const QHash<QString, QString> nc = nombresDe(c, QStringLiteral("CUENTACONTABLE"), cuentas);
    const QHash<QString, QString> nt = nombresDe(c, QStringLiteral("TERCERO"), terceros);
    for (auto& [k, p] : pares) {
        if (const auto i = nc.constFind(k.first); i != nc.constEnd()) {
            p.enPlan = true;
            p.nombreCuenta = *i;
        }
        if (const auto i = nt.constFind(k.second); i != nt.constEnd()) {
            p.enTerceros = true;
            p.nombreTercero = *i;
        }
    }
}

// ---------------------------------------------------------------- the queries

class Consultas {
public:
    Consultas(Conexion& c, const VarianteLibro& v, const ConsultaLibro& q) : c_(c), v_(v), q_(q), p_(periodoDe(q)) {}

    const PeriodoLibro& periodo() const { return p_; }

    // The company scope, the placeholders and the ranges.
    Condiciones base() const
    {
        Condiciones k;
        k.agregar(QStringLiteral("M.Matriz = ?"), {codigo(q_.matriz)});
        const bool grupo = q_.consolidado && !v_.empresaElegida;
        if (!grupo)
            k.agregar(QStringLiteral("M.Empresa = ?"), {codigo(q_.empresa)});
        else if (v_.grupo == VarianteLibro::Grupo::SinAsterisco)
            k.agregar(QStringLiteral("M.Empresa <> ?"), {kCodigoNinguno});
        if (v_.sinMarcadores)
            k.agregar(QStringLiteral("M.TipoComprobante <> ? AND M.NumeroComprobante <> ? AND M.Usuario <> ? AND M.Linea <> ?"),
                      {kCodigoNinguno, kNumeroNinguno, kCodigoNinguno, kLineaNinguna});
        if (v_.unaCuenta) {
            k.agregar(QStringLiteral("M.Cuenta = ?"), {codigo(q_.cuentaDesde)});
        } else {
            agregarRangos(k, c_, q_, QStringLiteral("M."));
        }
        return k;
    }

    // The openings by pair: account, third party, balance.
    Recordset aperturas() const
    {
        Condiciones k = base();
        k.agregar(QStringLiteral("M.Fecha BETWEEN ? AND ?"), {p_.inicioEjercicio, p_.finApertura});
        if (p_.primerMes)
            k.agregar(QStringLiteral("M.TipoComprobante = ?"), {tipo_comprobante::saldosIniciales()});
        const QString sql = QStringLiteral("SELECT M.Cuenta, M.Tercero, CAST(SUM(M.ValorDebito - M.ValorCredito) AS BIGINT) "
                                           "FROM MOVIMIENTO M WHERE ")
            + k.texto() + QStringLiteral(" GROUP BY M.Cuenta, M.Tercero");
        return c_.consultar(sql, k.valores, Plan::PorValores);
    }

    // The period's lines, grouped as the ledger lists them. The company is
    // read only when the run spans companies, the consolidation company and
    // the second and third documents only for the detailed ledger.
    enum ColLinea {
        LEmpresa, LCuenta, LTercero, LTipo, LNumero, LFecha, LTipoDoc, LDocumento, LLinea, LDescripcion, LCentro,
        LUsuario, LDebito, LCredito, LEmpresaCons, LDocumento2, LDocumento3, LColumnas
    };
    bool variasEmpresas() const { return q_.consolidado && !v_.empresaElegida; }
    Recordset lineas() const
    {
        Condiciones k = base();
        k.agregar(QStringLiteral("M.Fecha BETWEEN ? AND ?"), {p_.desde, p_.hasta});
        const QString fecha = v_.fechaEnAgrupacion ? QStringLiteral("M.Fecha") : QStringLiteral("MAX(M.Fecha)");
        const QString grupo = QStringLiteral("M.Empresa, M.Cuenta, M.Tercero, M.TipoComprobante, M.NumeroComprobante, ")
            + (v_.fechaEnAgrupacion ? QStringLiteral("M.Fecha, ") : QString())
            + QStringLiteral("M.TipoDocumento, M.Documento, M.Linea");
        QString sql = QStringLiteral("SELECT M.Cuenta AS Cuenta, M.Tercero AS Tercero, M.TipoComprobante AS TipoComprobante, "
                                     "M.NumeroComprobante AS NumeroComprobante, ")
            + fecha
            + QStringLiteral(" AS Fecha, M.TipoDocumento AS TipoDocumento, M.Documento AS Documento, M.Linea AS Linea, "
                             "MAX(M.Descripcion) AS Descripcion, MAX(M.CentroCosto) AS CentroCosto, "
                             "MAX(M.Usuario) AS Usuario, CAST(SUM(M.ValorDebito) AS BIGINT) AS Debito, "
                             "CAST(SUM(M.ValorCredito) AS BIGINT) AS Credito");
        if (variasEmpresas())
            sql += QStringLiteral(", M.Empresa AS Empresa");
        if (v_.forma == Forma::Detallado)
            sql += QStringLiteral(", MAX(M.EmpresaConsolidacion) AS EmpresaConsolidacion, MAX(M.Documento2) AS Documento2, "
                                  "MAX(M.Documento3) AS Documento3");
        sql += QStringLiteral(" FROM MOVIMIENTO M WHERE ") + k.texto() + QStringLiteral(" GROUP BY ") + grupo;
        return c_.consultar(sql, k.valores, Plan::PorValores);
    }

    // The month of the balances by pair: debits and credits but '999',
    // how many lines but '999'.
    Recordset mesPorPar() const
    {
        Condiciones k = base();
        k.agregar(QStringLiteral("M.Fecha BETWEEN ? AND ?"), {p_.desde, p_.hasta});
        const QString sql =
            QStringLiteral("SELECT M.Cuenta, M.Tercero, "
                           "CAST(SUM(CASE WHEN M.TipoComprobante <> ? THEN M.ValorDebito ELSE 0 END) AS BIGINT) AS Debito, "
                           "CAST(SUM(CASE WHEN M.TipoComprobante <> ? THEN M.ValorCredito ELSE 0 END) AS BIGINT) AS Credito, "
                           "SUM(CASE WHEN M.TipoComprobante <> ? THEN 1 ELSE 0 END) AS Lineas FROM MOVIMIENTO M WHERE ")
            + k.texto() + QStringLiteral(" GROUP BY M.Cuenta, M.Tercero");
        QVariantList valores{tipo_comprobante::saldosIniciales(), tipo_comprobante::saldosIniciales(), tipo_comprobante::saldosIniciales()};
        valores << k.valores;
        return c_.consultar(sql, valores, Plan::PorValores);
    }

private:
    Conexion& c_;
    const VarianteLibro& v_;
    const ConsultaLibro& q_;
    PeriodoLibro p_;
};

// Reads the openings into the pairs.
void leerAperturas(const Recordset& r, Pares& pares)
{
    for (int i = 0; i < r.cantidad(); ++i) {
        ParLibro& p = pares[{textoDe(r.valor(i, 0)), textoDe(r.valor(i, 1))}];
        p.conApertura = true;
        p.t.apertura += montoDe(r.valor(i, 2));
    }
}

// The opening grand total: every opening, or only those of accounts of the
// chart.
Monto aperturaGeneral(const Pares& pares, bool soloPlan)
{
    Monto total;
    for (const auto& [k, p] : pares)
        if (!soloPlan || p.enPlan)
            total += p.t.apertura;
    return total;
}

bool listable(const ParLibro& p) { return p.enPlan && p.enTerceros; }

} // namespace

// ---------------------------------------------------------------- variants

VarianteLibro VarianteLibro::mensual() { return VarianteLibro(); }

VarianteLibro VarianteLibro::saldosPorTerceros()
{
    VarianteLibro v;
    v.forma = Forma::SaldosTerceros;
    v.grupo = Grupo::Completo;
    v.sinMarcadores = false;
    return v;
}

VarianteLibro VarianteLibro::anual()
{
    VarianteLibro v;
    v.forma = Forma::Anual;
    v.grupo = Grupo::Completo;
    v.sinMarcadores = false;
    v.aperturaDelPlan = true;
    v.fechaEnAgrupacion = true;
    return v;
}

VarianteLibro VarianteLibro::detallado()
{
    VarianteLibro v = anual();
    v.forma = Forma::Detallado;
    return v;
}

VarianteLibro VarianteLibro::sucursal(Orden orden)
{
    VarianteLibro v;
    v.sinMarcadores = false;
    v.unaCuenta = true;
    v.empresaElegida = true;
    v.orden = orden;
    return v;
}

EncabezadoLibro EncabezadoLibro::deSesion(const Sesion& s)
{
    EncabezadoLibro e;
    e.nombreEmpresa = s.NombreEmpresaActual;
    e.codigoEmpresa = s.CodigoEmpresaEncabezado;
    e.telefono = s.TelefonoEmpresaActual;
    e.direccion = s.DireccionEmpresaActual;
    e.matriz = s.MatrizActual;
    e.nombreMatriz = s.NombreMatrizActual;
    e.etiquetaId = s.EtiquetaIDEmpresa;
    e.usuario = s.NombreUsuarioActual;
    return e;
}

// ---------------------------------------------------------------- run values

bool ConsultaLibro::conRangoTerceros() const { return dado(terceroDesde) && dado(terceroHasta); }
bool ConsultaLibro::conRangoCuentas() const { return dado(cuentaDesde) && dado(cuentaHasta); }

QVariantList ConsultaLibro::argumentos() const
{
    const EncabezadoLibro& e = encabezado;
    return {ano, mesDesde, mesHasta, anoDesde, anoHasta, empresa, matriz, consolidado ? 1 : 0, cuentaDesde, cuentaHasta,
            terceroDesde, terceroHasta, inicioEjercicio, e.nombreEmpresa, e.codigoEmpresa, e.telefono, e.direccion,
            e.matriz, e.nombreMatriz, e.etiquetaId, e.usuario};
}

ConsultaLibro ConsultaLibro::desdeArgumentos(const QVariantList& a)
{
    if (a.size() != kArgumentos)
        throw std::invalid_argument("Los argumentos del libro auxiliar no son los esperados.");
    ConsultaLibro q;
    int i = 0;
    q.ano = a[i++].toInt();
    q.mesDesde = a[i++].toInt();
    q.mesHasta = a[i++].toInt();
    q.anoDesde = a[i++].toInt();
    q.anoHasta = a[i++].toInt();
    q.empresa = a[i++].toString();
    q.matriz = a[i++].toString();
    q.consolidado = a[i++].toInt() != 0;
    q.cuentaDesde = a[i++].toString();
    q.cuentaHasta = a[i++].toString();
    q.terceroDesde = a[i++].toString();
    q.terceroHasta = a[i++].toString();
    q.inicioEjercicio = fechaDe(a[i++]);
    EncabezadoLibro& e = q.encabezado;
    e.nombreEmpresa = a[i++].toString();
    e.codigoEmpresa = a[i++].toString();
    e.telefono = a[i++].toString();
    e.direccion = a[i++].toString();
    e.matriz = a[i++].toString();
    e.nombreMatriz = a[i++].toString();
    e.etiquetaId = a[i++].toString();
    e.usuario = a[i++].toString();
    if (q.mesDesde < 1 || q.mesDesde > 12 || q.mesHasta < 1 || q.mesHasta > 12 || q.primerAno() < 1
        || q.ultimoAno() < 1)
        throw std::invalid_argument("El periodo del libro auxiliar no es válido.");
    return q;
}

PeriodoLibro periodoDe(const ConsultaLibro& q)
{
    PeriodoLibro p;
    p.desde = QDate(q.primerAno(), q.mesDesde, 1);
    p.hasta = QDate(q.ultimoAno(), q.mesHasta, DiasDelMes(q.mesHasta, q.ultimoAno()));
    p.inicioEjercicio = q.inicioEjercicio.isValid() ? q.inicioEjercicio : QDate(p.desde.year(), 1, 1);
    p.primerMes = p.inicioEjercicio == p.desde;
    p.finApertura = p.primerMes ? QDate(p.desde.year(), p.desde.month(), p.desde.daysInMonth()) : p.desde.addDays(-1);
    return p;
}

QDate inicioEjercicio(Conexion& c, const QDate& primerDia)
{
    const QDate cierre = FechaCierreEjercicioAnterior(c, primerDia);
    // No closing month: a closing in December, so the year starts in January
    // (never a closing in 1899, whose opening would take all of history).
    return cierre.isValid() ? cierre.addDays(1) : QDate(primerDia.year(), 1, 1);
}

int mesCierre(Conexion& c, const QDate& primerDia)
{
    const QDate cierre = FechaCierreEjercicioAnterior(c, primerDia);
    return cierre.isValid() ? cierre.month() : 12;
}

Resultado verificarRangoMeses(int cierre, int desde, int hasta, int ano, RangoMeses* rango)
{
    const QString titulo = QStringLiteral("Error");
    const QString focoDesde = QStringLiteral("cmbDesde"), focoHasta = QStringLiteral("cmbHasta");
    RangoMeses r{ano, ano};
    if (cierre < 1 || cierre >= 12) {
        if (desde > hasta)
            return Resultado::rechazo(QStringLiteral("Mes desde debe ser menor o igual a mes hasta!"), focoDesde, titulo);
    } else if (desde <= hasta) {
        if (hasta > cierre && desde <= cierre)
            return Resultado::rechazo(QStringLiteral("Mes hasta debe ser menor o igual al mes de cierre del periodo!"),
                                      focoHasta, titulo);
    } else if (desde > cierre && cierre >= hasta) {
        r.anoDesde = ano - 1;
    } else if (desde <= cierre) {
        return Resultado::rechazo(QStringLiteral("Mes desde debe ser mayor a mes de cierre del periodo!"), focoDesde, titulo);
    } else {
        return Resultado::rechazo(QStringLiteral("Mes hasta debe ser menor o igual al mes de cierre del periodo!"),
                                  focoHasta, titulo);
    }
    if (rango)
        *rango = r;
    return Resultado::exito();
}

void Condiciones::agregar(const QString& sql, const QVariantList& v)
{
    partes << sql;
    valores << v;
}

void agregarRangos(Condiciones& c, const Conexion& con, const ConsultaLibro& q, const QString& alias)
{
    const Dialecto& d = con.dialecto();
    if (q.conRangoTerceros())
        c.agregar(d.ordenBinario(alias + QStringLiteral("Tercero")) + QStringLiteral(" BETWEEN ? AND ?"),
                  {codigo(q.terceroDesde), codigo(q.terceroHasta)});
    if (q.conRangoCuentas())
        c.agregar(d.ordenBinario(alias + QStringLiteral("Cuenta")) + QStringLiteral(" BETWEEN ? AND ?"),
                  {codigo(q.cuentaDesde), codigo(q.cuentaHasta)});
}

// ---------------------------------------------------------------- engine

const QStringList& LibroAuxiliar::columnas(VarianteLibro::Forma f)
{
    static const QStringList auxiliar = columnasListado(Forma::Auxiliar);
    static const QStringList anual = columnasListado(Forma::Anual);
    static const QStringList detallado = columnasListado(Forma::Detallado);
    static const QStringList saldos = columnasSaldos();
    switch (f) {
    case Forma::Auxiliar:
        return auxiliar;
    case Forma::Anual:
        return anual;
    case Forma::Detallado:
        return detallado;
    case Forma::SaldosTerceros:
        break;
    }
    return saldos;
}

Recordset LibroAuxiliar::filas(const VarianteLibro& v, const ConsultaLibro& q)
{
    return v.forma == Forma::SaldosTerceros ? saldos(v, q) : listado(v, q);
}

namespace {

// The first seven columns: the company header (the chosen company's name
// and code for the branch ledger).
QVector<QVariant> encabezado(const EncabezadoLibro& e, const QString& nombre, const QString& codigo)
{
    return {nombre, codigo, QStringLiteral(" ") + e.telefono, QString(QLatin1String("")), e.direccion, e.matriz,
            e.nombreMatriz};
}

// UTF-8 texts in the order QString::compare gives them (by UTF-16 code
// unit): the order of their bytes, except where the first difference falls
// on a character from U+E000 up, where the two orders part (a character
// past U+FFFF is two code units from U+D800 in UTF-16): those compare as
// QStrings.
int compararUtf8(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n)
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    size_t inicio = i; // where the differing character begins, the same in both
    while (inicio > 0 && (static_cast<unsigned char>(a[inicio]) & 0xC0) == 0x80)
        --inicio;
    const auto alto = [](char c) { return static_cast<unsigned char>(c) >= 0xEE; };
    if (alto(a[inicio]) || alto(b[inicio]))
        return QString::fromUtf8(a.data(), qsizetype(a.size())).compare(QString::fromUtf8(b.data(), qsizetype(b.size())));
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
}

// The lines of the period: the rows of the lines' query, read by column,
// and the fixed values of a pair's filler. Each column is freed (soltar)
// once the ledger is done with it, so that the finished rows take the room
// the lines gave up. Texts are compared and copied as the bytes the
// columns keep, numbers and dates read as such: a ledger of a million lines
// builds no QString or QVariant a cell where it can do without.
class LineasPeriodo {
public:
    using C = Consultas;
    using ColumnaAlmacen = detalle::ColumnaAlmacen;
    LineasPeriodo(Recordset r, const QString& empresa)
        : empresa_(empresa), empresaUtf8_(empresa.toUtf8()), empresaEnBytes_(QString::fromUtf8(empresaUtf8_) == empresa)
    {
        static const char* nombres[C::LColumnas] = {"Empresa", "Cuenta", "Tercero", "TipoComprobante", "NumeroComprobante",
                                                   "Fecha", "TipoDocumento", "Documento", "Linea", "Descripcion",
                                                   "CentroCosto", "Usuario", "Debito", "Credito", "EmpresaConsolidacion",
                                                   "Documento2", "Documento3"};
        for (int c = 0; c < C::LColumnas; ++c)
            col_[c] = r.indiceColumna(QLatin1String(nombres[c]));
        filas_ = r.cantidad();
        d_ = r.soltarDatos();
    }
    int cantidad() const { return filas_; }

    // A text of a line; the filler's own values for kRelleno.
    QString texto(int fila, C::ColLinea c) const
    {
        if (fila == kRelleno)
            return c == C::LTipo ? kTipoRelleno : c == C::LNumero ? kNumeroRelleno : c == C::LCentro ? kCentroRelleno : vacio();
        if (col_[c] < 0)
            return c == C::LEmpresa ? empresa_ : vacio();
        const ColumnaAlmacen& k = columna(c);
        QString t;
        if (k.texto(fila, t))
            return t.isNull() && k.esNulo(fila) ? vacio() : t;
        return textoDe(k.valor(fila));
    }
    QVariant valor(int fila, C::ColLinea c) const { return columna(c).valor(fila); }

    // The line's date as a day number, its line number and an amount.
    qint64 dia(int fila) const
    {
        qint64 d = 0;
        const ColumnaAlmacen& k = columna(C::LFecha);
        if (k.forma() == ColumnaAlmacen::Forma::Fechas && k.numero(fila, d))
            return d;
        return fechaDe(k.valor(fila)).toJulianDay();
    }
    int linea(int fila) const
    {
        qint64 n = 0;
        return columna(C::LLinea).numero(fila, n) ? int(n) : valor(fila, C::LLinea).toInt();
    }
    Monto monto(int fila, C::ColLinea c) const
    {
        qint64 n = 0;
        const ColumnaAlmacen& k = columna(c);
        return k.forma() == ColumnaAlmacen::Forma::Enteros && k.numero(fila, n) ? Monto::centimos(n) : montoDe(k.valor(fila));
    }

    // The text of texto(fila, c) as UTF-8 bytes, where the column keeps it
    // so (valid UTF-8: what reads back as the same QString); false else.
    bool bytes(int fila, C::ColLinea c, std::string_view& t, bool soloUtf8 = true) const
    {
        if (fila != kRelleno && col_[c] < 0 && c == C::LEmpresa && !empresaEnBytes_)
            return false;
        if (fila == kRelleno || col_[c] < 0) {
            t = fila == kRelleno ? (c == C::LTipo || c == C::LNumero ? std::string_view("0")
                                    : c == C::LCentro ? std::string_view("*") : std::string_view())
                : c == C::LEmpresa ? std::string_view(empresaUtf8_.constData(), size_t(empresaUtf8_.size()))
                                   : std::string_view();
            return true;
        }
        const ColumnaAlmacen& k = columna(c);
        if (!k.bytesTexto(fila, t)) {
            if (!k.esNulo(fila))
                return false;
            t = std::string_view(); // a null reads as an empty text
            return true;
        }
        return !soloUtf8 || QByteArrayView(t.data(), qsizetype(t.size())).isValidUtf8();
    }
    // A number shared by the lines whose cell of column c reads the same
    // text (from 0), or -1 where there is none (the cell is read on its
    // own); lines of one number need their text read only once. The
    // numbers of a column are worked out on its first call: the store's
    // own where it numbers the column's texts, else by the cells' bytes. A
    // column whose texts hardly repeat (descriptions) gets none.
    qint64 clave(int fila, C::ColLinea c) const
    {
        if (col_[c] < 0)
            return 0; // one fixed text for every line
        if (!numeros_[c])
            numerar(c);
        return numeros_[c]->empty() ? -1 : (*numeros_[c])[size_t(fila)];
    }
    int comparar(int a, int b, C::ColLinea c) const
    {
        std::string_view x, y;
        if (bytes(a, c, x) && bytes(b, c, y))
            return compararUtf8(x, y);
        return texto(a, c).compare(texto(b, c));
    }
    // Appends texto(fila, c) to a column of the rows.
    void copiarTexto(int fila, C::ColLinea c, ColumnaAlmacen& destino) const
    {
        // The bytes as they are: the copy reads back as the text they give.
        std::string_view t;
        if (bytes(fila, c, t, false))
            destino.agregarTexto(t.data(), qsizetype(t.size()));
        else
            destino.agregarVariant(QVariant(texto(fila, c)));
    }

    // The memory a column holds (0 when the query has none).
    qsizetype bytes(C::ColLinea c) const { return col_[c] < 0 ? 0 : columna(c).bytes(); }
    // The column is no longer read.
    void soltar(C::ColLinea c)
    {
        if (col_[c] >= 0)
            d_->columnas[size_t(col_[c])] = ColumnaAlmacen();
        numeros_[c].reset();
    }

    // Date, voucher type and number, line, company, document type and
    // document; by document: description and document first.
    bool antes(const LineaLibro& a, const LineaLibro& b, VarianteLibro::Orden orden) const
    {
        if (orden == VarianteLibro::Orden::Documento) {
            if (const int c = texto(a.fila, C::LDescripcion).compare(texto(b.fila, C::LDescripcion), Qt::CaseInsensitive))
                return c < 0;
            if (const int c = comparar(a.fila, b.fila, C::LDocumento))
                return c < 0;
        }
        if (a.instante != b.instante)
            return a.instante < b.instante;
        for (C::ColLinea c : {C::LTipo, C::LNumero}) {
            if (const int d = comparar(a.fila, b.fila, c))
                return d < 0;
        }
        if (a.linea != b.linea)
            return a.linea < b.linea;
        for (C::ColLinea c : {C::LEmpresa, C::LTipoDoc, C::LDocumento}) {
            if (const int d = comparar(a.fila, b.fila, c))
                return d < 0;
        }
        return false;
    }

private:
    static const QString& vacio()
    {
        static const QString v(QLatin1String(""));
        return v;
    }
    const ColumnaAlmacen& columna(C::ColLinea c) const { return d_->columnas[size_t(col_[c])]; }
    // The numbers of clave(): one per distinct text, in the order met;
    // a null and an empty text share one, since both read as "".
    void numerar(C::ColLinea c) const
    {
        std::vector<qint32>& n = numeros_[c].emplace(size_t(filas_), -1);
        const ColumnaAlmacen& k = columna(c);
        std::vector<qint32> deCodigo;
        std::unordered_map<std::string_view, qint32> deBytes;
        qint32 siguiente = 0;
        const auto numero = [&](qint32& slot) {
            if (slot < 0)
                slot = siguiente++;
            return slot;
        };
        for (int i = 0; i < filas_; ++i) {
            quint32 codigo = 0;
            std::string_view t;
            if (k.codigoTexto(i, codigo)) {
                if (codigo >= deCodigo.size())
                    deCodigo.resize(size_t(codigo) + 1, -1);
                // A text numbered by the store may meet the same text read
                // by its bytes: two numbers for one text copy the same.
                n[size_t(i)] = numero(deCodigo[codigo]);
            } else if (bytes(i, c, t, false)) {
                n[size_t(i)] = numero(deBytes.try_emplace(t, -1).first->second);
            }
            // Texts that hardly repeat: each line reads its own.
            if (i == kPrueba && siguiente > kPrueba / 2) {
                n.clear();
                return;
            }
        }
    }
    static constexpr int kPrueba = 4096;

    std::shared_ptr<detalle::Almacen> d_;
    mutable std::optional<std::vector<qint32>> numeros_[C::LColumnas];
    int filas_ = 0;
    QString empresa_;
    QByteArray empresaUtf8_;
    bool empresaEnBytes_; // the company's code reads back the same from its UTF-8
    int col_[C::LColumnas];
};

// What was worked out once for each number of LineasPeriodo::clave: a
// slot per number, empty until its first line.
template <class T>
class PorClave {
public:
    // The slot of number k (>= 0).
    std::optional<T>& operator[](qint64 k)
    {
        if (size_t(k) >= v_.size())
            v_.resize(size_t(k) + 1);
        return v_[size_t(k)];
    }

private:
    std::vector<std::optional<T>> v_;
};

LineaLibro relleno(const QDateTime& momento)
{
    LineaLibro r;
    r.linea = kLineaRelleno;
    r.instante = instanteDe(momento.date(), momento.time());
    return r;
}

// The rows of a ledger written straight into a recordset's compact
// columns, one value after another: a ledger of a million lines never
// holds its rows as values beside them.
class FilasCompactas {
public:
    FilasCompactas(int columnas, qsizetype filas) : d_(std::make_shared<detalle::Almacen>())
    {
        d_->columnas.resize(size_t(columnas));
        for (detalle::ColumnaAlmacen& c : d_->columnas)
            c.reservar(filas);
    }
    // Column `columna`, its values given after the ones it has: a ledger is
    // built a column at a time.
    detalle::ColumnaAlmacen& columna(int columna) { return d_->columnas[size_t(columna)]; }
    void agregar(int k, const QVariant& v) { columna(k).agregarVariant(v); }
    void fijarFilas(qsizetype filas) { d_->filas = filas; }
    std::shared_ptr<detalle::Almacen> terminar()
    {
        for (detalle::ColumnaAlmacen& c : d_->columnas)
            c.ajustar();
        return std::move(d_);
    }

private:
    std::shared_ptr<detalle::Almacen> d_;
};

// What a column of a listing holds: a value of the run, a text of the line,
// or one of the pair's or the line's own.
enum class Celda {
    Fija, Texto, NombreTipo, NombreDocumento, EmpresaLinea, Linea, Cuenta, NombreCuenta, Fecha, Tercero, NombreTercero,
    SaldoPar, Debito, Credito, SaldoCuenta, DebitosCuenta, CreditosCuenta, DebitosTercero, CreditosTercero, Relleno
};
struct Fuente {
    Celda celda = Celda::Fija;
    QVariant fija;
    Consultas::ColLinea texto = Consultas::LTipo;
};

// The run's values a listing's columns may show.
struct ValoresCorrida {
    QVector<QVariant> cabeza; // the seven header columns
    Totales reporte;
    int consolidado = 0;
};

// The source of each column of a listing form, in its order.
std::vector<Fuente> fuentesDe(const QStringList& nombres, const ConsultaLibro& q, const ValoresCorrida& x)
{
    using C = Consultas;
    const auto texto = [](C::ColLinea c) { return Fuente{Celda::Texto, QVariant(), c}; };
    const auto fija = [](const QVariant& v) { return Fuente{Celda::Fija, v, C::LTipo}; };
    const auto propia = [](Celda c) { return Fuente{c, QVariant(), C::LTipo}; };
    const QVector<QVariant>& cabeza = x.cabeza;
    const QHash<QString, Fuente> porNombre{
        {QStringLiteral("NombreEmpresa"), fija(cabeza[0])},
        {QStringLiteral("CodigoEmpresa"), fija(cabeza[1])},
        {QStringLiteral("TelefonoEmpresa"), fija(cabeza[2])},
        {QStringLiteral("Vacio"), fija(cabeza[3])},
        {QStringLiteral("DireccionEmpresa"), fija(cabeza[4])},
        {QStringLiteral("CodigoMatriz"), fija(cabeza[5])},
        {QStringLiteral("NombreMatriz"), fija(cabeza[6])},
        {QStringLiteral("TipoComprobante"), texto(C::LTipo)},
        {QStringLiteral("NombreComprobante"), propia(Celda::NombreTipo)},
        {QStringLiteral("NumeroComprobante"), texto(C::LNumero)},
        {QStringLiteral("Linea"), propia(Celda::Linea)},
        {QStringLiteral("Descripcion"), texto(C::LDescripcion)},
        {QStringLiteral("Empresa"), propia(Celda::EmpresaLinea)},
        {QStringLiteral("EmpresaConsolidacion"), texto(C::LEmpresaCons)},
        {QStringLiteral("Cuenta"), propia(Celda::Cuenta)},
        {QStringLiteral("NombreCuenta"), propia(Celda::NombreCuenta)},
        {QStringLiteral("Fecha"), propia(Celda::Fecha)},
        {QStringLiteral("TipoDocumento"), texto(C::LTipoDoc)},
        {QStringLiteral("NombreDocumento"), propia(Celda::NombreDocumento)},
        {QStringLiteral("NumeroDocumento"), texto(C::LDocumento)},
        {QStringLiteral("NumeroDocumento2"), texto(C::LDocumento2)},
        {QStringLiteral("NumeroDocumento3"), texto(C::LDocumento3)},
        {QStringLiteral("Tercero"), propia(Celda::Tercero)},
        {QStringLiteral("NombreTercero"), propia(Celda::NombreTercero)},
        {QStringLiteral("CentroCosto"), texto(C::LCentro)},
        {QStringLiteral("Usuario"), texto(C::LUsuario)},
        {QStringLiteral("SaldoTercero"), propia(Celda::SaldoPar)},
        {QStringLiteral("Debito"), propia(Celda::Debito)},
        {QStringLiteral("Credito"), propia(Celda::Credito)},
        {QStringLiteral("NombreIDEmpresa"), fija(q.encabezado.etiquetaId)},
        {QStringLiteral("SaldoCuenta"), propia(Celda::SaldoCuenta)},
        {QStringLiteral("Mes"), fija(q.mesDesde)},
        {QStringLiteral("MesDesde"), fija(q.mesDesde)},
        {QStringLiteral("Ano"), fija(q.primerAno())},
        {QStringLiteral("AnoDesde"), fija(q.primerAno())},
        {QStringLiteral("SaldoGeneral"), fija(x.reporte.apertura.aVariant())},
        {QStringLiteral("DebitosCuenta"), propia(Celda::DebitosCuenta)},
        {QStringLiteral("CreditosCuenta"), propia(Celda::CreditosCuenta)},
        {QStringLiteral("DebitosTercero"), propia(Celda::DebitosTercero)},
        {QStringLiteral("CreditosTercero"), propia(Celda::CreditosTercero)},
        {QStringLiteral("DebitosReporte"), fija(x.reporte.debitos.aVariant())},
        {QStringLiteral("CreditosReporte"), fija(x.reporte.creditos.aVariant())},
        {QStringLiteral("MesHasta"), fija(q.mesHasta)},
        {QStringLiteral("AnoHasta"), fija(q.ultimoAno())},
        {QStringLiteral("Consolidado"), fija(x.consolidado)},
        {QStringLiteral("Relleno"), propia(Celda::Relleno)},
    };
    std::vector<Fuente> hoja;
    for (const QString& n : nombres) {
        const auto it = porNombre.constFind(n);
        if (it == porNombre.constEnd())
            throw std::logic_error("columna del libro sin valor");
        hoja.push_back(*it);
    }
    return hoja;
}

// The column of the lines a column of the listing reads, or -1.
int lineaLeida(const Fuente& x)
{
    using C = Consultas;
    switch (x.celda) {
    case Celda::Texto: return x.texto;
    case Celda::NombreTipo: return C::LTipo;
    case Celda::NombreDocumento: return C::LTipoDoc;
    case Celda::EmpresaLinea: return C::LEmpresa;
    case Celda::Linea: return C::LLinea;
    case Celda::Fecha: return C::LFecha;
    case Celda::Debito: return C::LDebito;
    case Celda::Credito: return C::LCredito;
    default: return -1;
    }
}

} // namespace

// One run of a listing form: the lines, the pairs with their totals, and
// the listed pairs' rows in print order.
struct LibroAuxiliar::Listado {
    Listado(Conexion& c, const VarianteLibro& variante, const ConsultaLibro& consulta)
        : v(variante), q(consulta), consultas(c, variante, consulta),
          momento(consulta.momento.isValid() ? consulta.momento : QDateTime::currentDateTime())
    {
    }
    // A listed pair: its rows, from `desde` in `orden`.
    struct ParListado {
        const Clave* clave;
        ParLibro* par;
        const Totales* cuenta;
        qsizetype desde = 0, filas = 0;
    };
    const VarianteLibro& v;
    const ConsultaLibro& q;
    const Consultas consultas;
    const QDateTime momento;
    std::optional<LineasPeriodo> lineas;
    QHash<QString, QString> nombresTipo, nombresDocumento;
    Pares pares;
    std::map<QString, Totales> cuentas;
    ValoresCorrida corrida;
    std::vector<ParListado> listados;
    std::vector<int> orden; // each row's line (kRelleno: the filler), in print order

    // Appends the column's value of every row, in print order.
    void escribirColumna(const Fuente& col, detalle::ColumnaAlmacen& destino) const;
    // A column that reads a text of the lines; false for the other kinds.
    bool escribirTextoDeLineas(const Fuente& col, detalle::ColumnaAlmacen& destino) const;
    // A column of each pair's values or of each line's numbers.
    void escribirDePares(const Fuente& col, detalle::ColumnaAlmacen& destino) const;
};

Recordset LibroAuxiliar::listado(const VarianteLibro& v, const ConsultaLibro& q)
{
    Listado x(c_, v, q);
    leerPeriodo(x);
    sumarLineas(x);
    nombrarPares(c_, x.pares);
    totalizar(x);
    ordenarPares(x);
    return escribirFilas(x);
}

void LibroAuxiliar::leerPeriodo(Listado& x)
{
    using C = Consultas;
    leerAperturas(x.consultas.aperturas(), x.pares);
    x.lineas.emplace(x.consultas.lineas(), codigo(x.q.empresa));
    const LineasPeriodo& l = *x.lineas;
    // A line counts only with its voucher and document types catalogued.
    QSet<QString> tipos, documentos;
    PorClave<bool> vistoTipo, vistoDocumento;
    for (int i = 0; i < l.cantidad(); ++i) {
        for (auto [c, conjunto, vistos] : {std::tuple(C::LTipo, &tipos, &vistoTipo), std::tuple(C::LTipoDoc, &documentos, &vistoDocumento)}) {
            const qint64 k = l.clave(i, c);
            if (k >= 0) {
                if ((*vistos)[k])
                    continue;
                (*vistos)[k] = true;
            }
            conjunto->insert(l.texto(i, c));
        }
    }
    x.nombresTipo = nombresDe(c_, QStringLiteral("COMPROBANTE"), tipos);
    x.nombresDocumento = nombresDe(c_, QStringLiteral("DOCUMENTO"), documentos);
}

void LibroAuxiliar::sumarLineas(Listado& x)
{
    using C = Consultas;
    LineasPeriodo& l = *x.lineas;
    Totales& reporte = x.corrida.reporte;
    // The pair of each pair of numbers of account and third party, and
    // whether the lines of a voucher type and of a document type count,
    // each worked out once.
    std::unordered_map<quint64, ParLibro*> porClaves;
    PorClave<bool> tipoCuenta, documentoCuenta;
    const auto cuenta = [&](int i, C::ColLinea c, PorClave<bool>& vistos) {
        const auto decidir = [&] {
            const QString t = l.texto(i, c);
            // The opening voucher is never a line of the period.
            return c == C::LTipo ? t != tipo_comprobante::saldosIniciales() && x.nombresTipo.contains(t)
                                 : x.nombresDocumento.contains(t);
        };
        const qint64 k = l.clave(i, c);
        if (k < 0)
            return decidir();
        std::optional<bool>& v = vistos[k];
        if (!v)
            v = decidir();
        return *v;
    };
    for (int i = 0; i < l.cantidad(); ++i) {
        const qint64 kc = l.clave(i, C::LCuenta), kt = l.clave(i, C::LTercero);
        ParLibro* par = nullptr;
        const bool conClaves = kc >= 0 && kt >= 0 && kc <= 0xFFFFFFFF && kt <= 0xFFFFFFFF;
        const quint64 claves = conClaves ? (quint64(kc) << 32) | quint64(kt) : 0;
        if (conClaves) {
            if (const auto it = porClaves.find(claves); it != porClaves.end())
                par = it->second;
        }
        if (!par) {
            par = &x.pares[{l.texto(i, C::LCuenta), l.texto(i, C::LTercero)}];
            if (conClaves)
                porClaves.emplace(claves, par);
        }
        ParLibro& p = *par;
        p.conLineas = true;
        if (!cuenta(i, C::LTipo, tipoCuenta) || !cuenta(i, C::LTipoDoc, documentoCuenta))
            continue;
        LineaLibro n;
        n.fila = i;
        n.instante = l.dia(i) * kMsPorDia;
        n.linea = l.linea(i);
        const Monto debito = l.monto(i, C::LDebito), credito = l.monto(i, C::LCredito);
        p.t.debitos += debito;
        p.t.creditos += credito;
        reporte.debitos += debito;
        reporte.creditos += credito;
        p.lineas.push_back(n);
    }
    // The pairs and their sums are known: the lines' accounts and third
    // parties are no longer read.
    for (C::ColLinea c : {C::LCuenta, C::LTercero})
        l.soltar(c);
}

void LibroAuxiliar::totalizar(Listado& x)
{
    x.corrida.reporte.apertura = aperturaGeneral(x.pares, x.v.aperturaDelPlan);
    for (const auto& [clave, p] : x.pares) {
        Totales& t = x.cuentas[clave.first];
        t.apertura += p.t.apertura;
        t.debitos += p.t.debitos;
        t.creditos += p.t.creditos;
    }
    QString nombreEmpresa = x.q.encabezado.nombreEmpresa, codigoEmpresa = x.q.encabezado.codigoEmpresa;
    if (x.v.empresaElegida) {
        codigoEmpresa = codigo(x.q.empresa);
        nombreEmpresa = textoDe(c_.valor(QStringLiteral("SELECT Nombre FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                         {codigoEmpresa, codigo(x.q.matriz)}));
    }
    x.corrida.cabeza = encabezado(x.q.encabezado, nombreEmpresa, codigoEmpresa);
    x.corrida.consolidado = x.q.consolidado && !x.v.empresaElegida ? 1 : 0;
}

void LibroAuxiliar::ordenarPares(Listado& x)
{
    // Each listed pair's lines in the order they print, its filler among
    // them; then every row's line in print order, the pairs' sorted lines
    // giving way to it.
    const LineasPeriodo& l = *x.lineas;
    qsizetype filas = 0;
    for (auto& [clave, p] : x.pares) {
        if (!listable(p))
            continue;
        p.lineas.push_back(relleno(x.momento));
        std::stable_sort(p.lineas.begin(), p.lineas.end(),
                         [&](const LineaLibro& a, const LineaLibro& b) { return l.antes(a, b, x.v.orden); });
        x.listados.push_back({&clave, &p, &x.cuentas[clave.first], filas, qsizetype(p.lineas.size())});
        filas += qsizetype(p.lineas.size());
    }
    x.orden.reserve(size_t(filas));
    for (Listado::ParListado& pl : x.listados) {
        for (const LineaLibro& n : pl.par->lineas)
            x.orden.push_back(n.fila);
        std::vector<LineaLibro>().swap(pl.par->lineas);
    }
}

Recordset LibroAuxiliar::escribirFilas(Listado& x)
{
    // The columns are written one at a time, in an order that frees the
    // most soonest: those that read the lines' columns first, the largest
    // of those first, each of the lines' columns freed once the last column
    // that reads it is written; then the pairs' values and the run's.
    using C = Consultas;
    LineasPeriodo& l = *x.lineas;
    const QStringList& nombres = columnas(x.v.forma);
    const std::vector<Fuente> hoja = fuentesDe(nombres, x.q, x.corrida);
    std::vector<int> turno;
    for (int k = 0; k < int(hoja.size()); ++k)
        if (lineaLeida(hoja[size_t(k)]) >= 0)
            turno.push_back(k);
    std::stable_sort(turno.begin(), turno.end(), [&](int a, int b) {
        const int ca = lineaLeida(hoja[size_t(a)]), cb = lineaLeida(hoja[size_t(b)]);
        const qsizetype ba = l.bytes(C::ColLinea(ca)), bb = l.bytes(C::ColLinea(cb));
        return ba != bb ? ba > bb : ca < cb; // the columns of one of the lines' columns side by side
    });
    for (int k = 0; k < int(hoja.size()); ++k)
        if (lineaLeida(hoja[size_t(k)]) < 0)
            turno.push_back(k);
    int ultima[C::LColumnas];
    std::fill(std::begin(ultima), std::end(ultima), -1);
    for (int t = 0; t < int(turno.size()); ++t)
        if (const int c = lineaLeida(hoja[size_t(turno[size_t(t)])]); c >= 0)
            ultima[c] = t;

    FilasCompactas f(int(nombres.size()), qsizetype(x.orden.size()));
    for (int t = 0; t < int(turno.size()); ++t) {
        const int k = turno[size_t(t)];
        x.escribirColumna(hoja[size_t(k)], f.columna(k));
        for (int c = 0; c < C::LColumnas; ++c)
            if (ultima[c] == t)
                l.soltar(C::ColLinea(c));
    }
    f.fijarFilas(qsizetype(x.orden.size()));
    Recordset r;
    r.cargar(definicion(nombres), f.terminar());
    return r;
}

void LibroAuxiliar::Listado::escribirColumna(const Fuente& col, detalle::ColumnaAlmacen& destino) const
{
    const Listado& x = *this;
    // A value of the run: the same in every row.
    if (col.celda == Celda::Fija) {
        if (!x.orden.empty()) {
            destino.agregarVariant(col.fija);
            destino.copiarCelda(0, qsizetype(x.orden.size()) - 1);
        }
        return;
    }
    if (escribirTextoDeLineas(col, destino))
        return;
    escribirDePares(col, destino);
}

bool LibroAuxiliar::Listado::escribirTextoDeLineas(const Fuente& col, detalle::ColumnaAlmacen& destino) const
{
    using C = Consultas;
    const Listado& x = *this;
    const LineasPeriodo& l = *x.lineas;
    const QVariant vacia = QString();
    // A column that reads a text of the lines: the lines of one number of
    // LineasPeriodo::clave hold the same value, written out for the first
    // and copied from its row for the rest; the fillers likewise.
    const auto porClave = [&](C::ColLinea c, const auto& escribir) {
        PorClave<qsizetype> filaDe;
        qsizetype filaRelleno = -1;
        for (const int i : x.orden) {
            if (i == kRelleno) {
                if (filaRelleno >= 0) {
                    destino.copiarCelda(filaRelleno);
                } else {
                    filaRelleno = destino.filas();
                    escribir(i);
                }
                continue;
            }
            const qint64 k = l.clave(i, c);
            if (k < 0) {
                escribir(i);
                continue;
            }
            std::optional<qsizetype>& fila = filaDe[k];
            if (fila) {
                destino.copiarCelda(*fila);
            } else {
                fila = destino.filas();
                escribir(i);
            }
        }
    };
    switch (col.celda) {
    case Celda::Texto:
        porClave(col.texto, [&](int i) { l.copiarTexto(i, col.texto, destino); });
        return true;
    case Celda::NombreTipo:
        porClave(C::LTipo, [&](int i) {
            destino.agregarVariant(i == kRelleno ? vacia : QVariant(x.nombresTipo.value(l.texto(i, C::LTipo))));
        });
        return true;
    case Celda::NombreDocumento:
        porClave(C::LTipoDoc, [&](int i) {
            destino.agregarVariant(i == kRelleno ? vacia : QVariant(x.nombresDocumento.value(l.texto(i, C::LTipoDoc))));
        });
        return true;
    case Celda::EmpresaLinea:
        porClave(C::LEmpresa, [&](int i) {
            if (i == kRelleno)
                destino.agregarVariant(vacia);
            else
                l.copiarTexto(i, C::LEmpresa, destino);
        });
        return true;
    default:
        return false;
    }
}

void LibroAuxiliar::Listado::escribirDePares(const Fuente& col, detalle::ColumnaAlmacen& destino) const
{
    using C = Consultas;
    const Listado& x = *this;
    const LineasPeriodo& l = *x.lineas;
    const QDate fechaRelleno = x.momento.date();
    for (const Listado::ParListado& pl : x.listados) {
        const ParLibro& p = *pl.par;
        // The pair's own values, once for all its rows.
        QVariant dePar;
        switch (col.celda) {
        case Celda::Cuenta: dePar = pl.clave->first; break;
        case Celda::NombreCuenta: dePar = p.nombreCuenta; break;
        case Celda::Tercero: dePar = pl.clave->second; break;
        case Celda::NombreTercero: dePar = p.nombreTercero; break;
        case Celda::SaldoPar: dePar = p.t.apertura.aVariant(); break;
        case Celda::SaldoCuenta: dePar = pl.cuenta->apertura.aVariant(); break;
        case Celda::DebitosCuenta: dePar = pl.cuenta->debitos.aVariant(); break;
        case Celda::CreditosCuenta: dePar = pl.cuenta->creditos.aVariant(); break;
        case Celda::DebitosTercero: dePar = p.t.debitos.aVariant(); break;
        case Celda::CreditosTercero: dePar = p.t.creditos.aVariant(); break;
        default: break;
        }
        if (!dePar.isValid()) {
            // The line's own numbers.
            for (qsizetype j = pl.desde; j < pl.desde + pl.filas; ++j) {
                const int i = x.orden[size_t(j)];
                const bool esRelleno = i == kRelleno;
                switch (col.celda) {
                case Celda::Linea: destino.agregarEntero(esRelleno ? kLineaRelleno : l.linea(i), QMetaType::Int); break;
                case Celda::Fecha: {
                    const QDate d = esRelleno ? fechaRelleno : QDate::fromJulianDay(l.dia(i));
                    destino.agregarFecha(d.isValid() ? d.toJulianDay() : detalle::ColumnaAlmacen::kInvalida);
                    break;
                }
                case Celda::Debito: destino.agregarEntero(esRelleno ? 0 : l.monto(i, C::LDebito).centimos(), QMetaType::LongLong); break;
                case Celda::Credito: destino.agregarEntero(esRelleno ? 0 : l.monto(i, C::LCredito).centimos(), QMetaType::LongLong); break;
                case Celda::Relleno: destino.agregarEntero(esRelleno ? 1 : 0, QMetaType::Int); break;
                default: destino.agregarVariant(QVariant()); break;
                }
            }
        } else if (pl.filas > 0) {
            destino.agregarVariant(dePar);
            destino.copiarCelda(destino.filas() - 1, pl.filas - 1);
        }
    }
}

Recordset LibroAuxiliar::saldos(const VarianteLibro& v, const ConsultaLibro& q)
{
    const Consultas consultas(c_, v, q);
    const bool primerMes = consultas.periodo().primerMes;

    Pares pares;
    leerAperturas(consultas.aperturas(), pares);
    const Recordset m = consultas.mesPorPar();
    for (int i = 0; i < m.cantidad(); ++i) {
        ParLibro& p = pares[{textoDe(m.valor(i, 0)), textoDe(m.valor(i, 1))}];
        p.conLineas = true;
        p.t.debitos += montoDe(m.valor(i, 2));
        p.t.creditos += montoDe(m.valor(i, 3));
        p.conMovimiento = m.valor(i, 4).toLongLong() > 0;
    }
    nombrarPares(c_, pares);

    // A pair has an opening row when it has lines in the opening span or in
    // the month, and a month row when it has lines in the month but '999'
    // or in the opening's span of dates (every type: in the first month
    // that span is the month itself). It prints with both; so does its
    // account, with the sums of all its pairs.
    auto conAnterior = [](const ParLibro& p) { return p.conApertura || p.conLineas; };
    auto conActual = [primerMes](const ParLibro& p) {
        return p.conMovimiento || (primerMes ? p.conLineas : p.conApertura);
    };

    const QVector<QVariant> cabeza = encabezado(q.encabezado, q.encabezado.nombreEmpresa, q.encabezado.codigoEmpresa);
    QVector<QVariant> pie{q.encabezado.usuario, q.encabezado.etiquetaId, q.mesDesde, q.primerAno(),
                          q.conRangoTerceros() ? 1 : 0, q.consolidado ? 1 : 0};
    auto fila = [&](const QString& cuenta, const QString& nombre, const QString& tercero, const QString& nombreTercero,
                    const Totales& t, bool total) {
        QVector<QVariant> f;
        f.reserve(columnas(v.forma).size());
        f << cabeza << cuenta << nombre << tercero << nombreTercero << t.apertura.aVariant() << t.debitos.aVariant()
          << t.creditos.aVariant() << pie << (total ? 1 : 0);
        return f;
    };

    QVector<QVector<QVariant>> filas;
    for (auto it = pares.begin(); it != pares.end();) {
        const QString cuenta = it->first.first;
        auto fin = it;
        Totales t;
        bool anterior = false, actual = false;
        QString nombreCuenta;
        bool enPlan = false;
        for (; fin != pares.end() && fin->first.first == cuenta; ++fin) {
            const ParLibro& p = fin->second;
            t.apertura += p.t.apertura;
            t.debitos += p.t.debitos;
            t.creditos += p.t.creditos;
            anterior = anterior || conAnterior(p);
            actual = actual || conActual(p);
            if (p.enPlan) {
                enPlan = true;
                nombreCuenta = p.nombreCuenta;
            }
        }
        if (enPlan && anterior && actual) {
            filas.push_back(fila(cuenta, nombreCuenta, QString(QLatin1String("")), QString(QLatin1String("")), t, true));
            for (; it != fin; ++it)
                if (conAnterior(it->second) && conActual(it->second))
                    filas.push_back(fila(cuenta, nombreCuenta, it->first.second,
                                         it->second.enTerceros ? it->second.nombreTercero : QString(QLatin1String("")),
                                         it->second.t, false));
        }
        it = fin;
    }
    Recordset r;
    r.cargar(definicion(columnas(v.forma)), std::move(filas));
    return r;
}

// ---------------------------------------------------------------- routines

void registrarRutinasLibros()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    auto registrar = [](const QString& nombre, const VarianteLibro& v) {
        RutinasReporte::registrar(nombre, [v](Conexion& c, const QVariantList& a) {
            return LibroAuxiliar(c).filas(v, ConsultaLibro::desdeArgumentos(a));
        });
    };
    registrar(RutinaLibroAuxiliarMensual, VarianteLibro::mensual());
    registrar(RutinaSaldosPorTerceros, VarianteLibro::saldosPorTerceros());
    registrar(RutinaLibroAuxiliarAnual, VarianteLibro::anual());
    registrar(RutinaLibroAuxiliarDetallado, VarianteLibro::detallado());
    RutinasReporte::registrar(RutinaLibroAuxiliarIva, [](Conexion& c, const QVariantList& a) {
        if (a.isEmpty())
            throw std::invalid_argument("Los argumentos del libro auxiliar no son los esperados.");
        const auto orden = a.first().toString() == QLatin1String("Fecha") ? VarianteLibro::Orden::Fecha
                                                                         : VarianteLibro::Orden::Documento;
        return LibroAuxiliar(c).filas(VarianteLibro::sucursal(orden), ConsultaLibro::desdeArgumentos(a.mid(1)));
    });
}

namespace {
const int g_rutinas = (registrarRutinasLibros(), 0);
} // namespace

} // namespace lib
