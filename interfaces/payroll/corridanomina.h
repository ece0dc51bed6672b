#pragma once
// What the payroll runs share (contabilizacion.cpp): the rows read from
// the payroll database, the concepts, the employees as third parties, and
// the one pipeline every run goes through (ejecutarPasos):
//
//   read the rows  ->  read their movements  ->  prepare the employees
//     ->  one voucher per payroll company  ->  publish (write, mark, commit)
//
// A run (nominadocumentos.cpp, nominaliquidacion.cpp, nominautilidad.cpp,
// nominabonos.cpp, nominaprovisiones.cpp) says what it selects and how a
// company's voucher looks; the rest is here. Internal to the payroll
// library.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <deque>
#include <functional>

#include "database/conexion.h"
#include "interfaces/corrida.h"
#include "interfaces/filashermana.h"
#include "interfaces/lineas.h"
#include "interfaces/payroll/contabilizacion.h"
#include "interfaces/trabajadores.h"
#include "services/codigos.h"

namespace lib::nomina {

inline const QString kTitulo = QStringLiteral("Interfaz Contable");
inline const QDate kPrincipio(1900, 1, 1);

QString tituloPrograma();
// An amount of the payroll database (an exact decimal) in cents; NULL counts as 0.
Monto montoDe(const QVariant& v);
inline QString corta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
inline QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
inline QDate fechaDe(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }
// A cédula as an ordering key: numbers in numeric order.
inline QString ordenCedula(const QString& clave) { return clave.rightJustified(15, QLatin1Char('0')); }
inline bool esCredito(const QString& signo) { return signo.trimmed() == QLatin1String("-"); }
// The first ten of a list, then "y N más".
QString listaCorta(const QStringList& l);

SalidaCorrida nada(const QString& palabra);
SalidaCorrida rechazo(const Resultado& r);

struct EmpresaNomina {
    qlonglong id = 0;
    QString nombre, sucursal, matriz;
    int tipo = 0;
};

// A row a run reads (a document, a profit-sharing row, a bonus, a
// provision) with what every run needs of it.
struct FilaNomina {
    QVariantList claveLeida;      // the values that find the row again (its mark)
    QString clave;                // the source key
    QString cedula;               // claveCedula
    QString cedulaOrden;          // ordenCedula
    qlonglong empresa = 0;
    bool registrado = false;      // posted by an earlier run whose mark was lost
    bool sinImporte = false;      // nothing to post: only marked
    bool aContabilizar() const { return !registrado && !sinImporte; }
};

// A source document (a Nomina row or a settlement).
struct Documento : FilaNomina {
    QDate inicio, fin;            // FechaInicio/FechaFin, or Ingreso/Egreso
    Monto monto;
    QString banco, tipoCobro;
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
inline size_t qHash(const ClaveDocumento& k, size_t semilla = 0) { return qHashMulti(semilla, k.cedula, k.empresa, k.inicio, k.fin); }

struct Concepto {
    bool existe = false;
    int cxc = 0;
    QString codigo, cuenta, cuentaSuc, tercero;
};

// One per source row, so kept small (24 bytes): its concept (code and
// row) a pointer into the run's catalogue.
struct Movimiento {
    const Concepto* c = nullptr;  // never null: a missing concept's row has existe = false
    Monto monto;
    int documento = 0;            // index into the rows read
    bool credito = false;
};

// The payroll's concept catalogue, read once per run.
QHash<QString, Concepto> leerConceptos(Conexion& n);
// The concept's fixed third party: "*" when it names none (or "0").
QString terceroFijo(const Concepto& c);

// The range of payroll companies: those of the head company, or those that
// post into the current company.
struct Rango {
    QString condicion;
    QVariant valor;
};
Rango rangoDe(const Conexion& n, const ParametrosNomina& p);

// What one run read from the payroll database.
template <class F> struct Lectura {
    QMap<qlonglong, EmpresaNomina> empresas;
    QVector<F> filas;
    QHash<QString, Concepto> conceptos; // the catalogue the movements point into
    std::deque<Concepto> faltantes;     // the codes the catalogue lacks, each once
    QVector<Movimiento> movs;
};

// The payroll company of row `i` (columns Nombre, Sucursal, Matriz, Tipo),
// kept once.
void leerEmpresa(const FilasHermana& r, int i, qlonglong id, QMap<qlonglong, EmpresaNomina>& empresas);

// The movements of the rows read: each movement's row found by the key
// `claveDe` builds from it, then its CodigoConcepto, Monto and Signo;
// movements of rows not read or already posted are skipped.
template <class F, class C>
void agregarMovimientos(const FilasHermana& r, C&& claveDe, const QHash<ClaveDocumento, int>& porClave,
                        const QHash<QString, Concepto>& conceptos, Lectura<F>& l)
{
    QHash<QString, const Concepto*> faltan;
    l.movs.reserve(l.movs.size() + r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i) {
        const auto it = porClave.constFind(claveDe(i));
        if (it == porClave.constEnd() || l.filas[*it].registrado)
            continue;
        Movimiento m;
        m.documento = *it;
        const QString concepto = r.texto(i, "CodigoConcepto");
        if (const auto c = conceptos.constFind(concepto); c != conceptos.constEnd()) {
            m.c = &c.value();
        } else if (const auto f = faltan.constFind(concepto); f != faltan.constEnd()) {
            m.c = *f;
        } else {
            Concepto& sinFila = l.faltantes.emplace_back();
            sinFila.codigo = concepto;
            m.c = faltan.insert(concepto, &sinFila).value();
        }
        m.monto = montoDe(r.valor(i, "Monto"));
        m.credito = esCredito(r.texto(i, "Signo"));
        l.movs.push_back(m);
    }
    l.movs.squeeze();
}

// Every concept a movement names has its row in Concepto.
Resultado conceptosExisten(const QVector<Movimiento>& movs);

using Fichas = QHash<QString, FichaTrabajador>;

// The records of the run's employees from the payroll's Trabajador;
// refused when one has no row.
Resultado prepararTrabajadores(Conexion& n, const QSet<QString>& cedulas, Fichas& fichas);
// Each employee of the records to be created as a third party when missing.
void agregarTrabajadores(CorridaInterfaz& corrida, const Fichas& fichas);

// The writes of a run, in their order: both transactions, the checks,
// the vouchers, the marks of every row read (those posted now and those
// an earlier run posted without its mark), the run row when something was
// posted, both commits; then the outcome.
SalidaCorrida publicar(CorridaInterfaz& corrida, QVector<ComprobanteInterfaz>& comprobantes, const QVector<QVariantList>& marcas,
                       const QString& sqlMarca, SalidaCorrida s);

// What makes one payroll run differ from another.
template <class F> struct PasosNomina {
    QString palabra;              // "Copiar Nomina": named when nothing is pending
    QString etapa;                // the progress of a company's voucher, before its name
    QDate fecha;                  // the month of the companies' vouchers
    QString sqlMarca;             // marks one row by its claveLeida
    // Reads the rows (and their payroll companies).
    std::function<void(CorridaInterfaz&, Lectura<F>&)> leerFilas;
    // Reads the rows' movements (none: the rows carry their amounts).
    std::function<void(Lectura<F>&)> leerMovimientos;
    // The employees who appear as third parties (none given: those of the
    // rows to post).
    std::function<QSet<QString>(const Lectura<F>&)> trabajadores;
    QVector<DatosTercero> terceros; // created with the employees where missing
    // The lines (and source rows) of a payroll company's voucher.
    std::function<void(const EmpresaNomina&, const Lectura<F>&, const Fichas&, ComprobanteInterfaz&)> lineas;
    // The vouchers after the companies' (a refusal stops the run).
    std::function<Resultado(CorridaInterfaz&, const Lectura<F>&, const Fichas&, QVector<ComprobanteInterfaz>&, SalidaCorrida&)>
        despues;
    // The outcome when no row is pending (none given: nada(palabra)).
    std::function<SalidaCorrida()> vacio;
};

// The mark of a fortnight or vacation document (Nomina) by its key.
QString sqlMarcaNomina();

// Companies in the order of their names.
QVector<EmpresaNomina> porNombre(const QMap<qlonglong, EmpresaNomina>& m);

// The pipeline: read, movements, employees, one voucher per company, publish.
template <class F> SalidaCorrida ejecutarPasos(CorridaInterfaz& corrida, Conexion& n, const PasosNomina<F>& p)
{
    Lectura<F> l;
    p.leerFilas(corrida, l);
    if (l.filas.isEmpty())
        return p.vacio ? p.vacio() : nada(p.palabra);
    if (p.leerMovimientos) {
        p.leerMovimientos(l);
        if (Resultado r = conceptosExisten(l.movs); !r)
            return rechazo(r);
    }
    QSet<QString> cedulas;
    if (p.trabajadores)
        cedulas = p.trabajadores(l);
    else
        for (const F& f : l.filas)
            if (f.aContabilizar())
                cedulas.insert(f.cedula);
    Fichas fichas;
    if (Resultado r = prepararTrabajadores(n, cedulas, fichas); !r)
        return rechazo(r);
    cedulas = {};

    QVector<ComprobanteInterfaz> comprobantes;
    const QVector<EmpresaNomina> empresas = porNombre(l.empresas);
    int hecho = 0;
    for (const EmpresaNomina& e : empresas) {
        corrida.avanzar(p.etapa + e.nombre, ++hecho, empresas.size());
        ComprobanteInterfaz v;
        v.tipo = tipo_comprobante::nomina();
        v.empresa = e.sucursal;
        v.matriz = e.matriz;
        v.ano = p.fecha.year();
        v.mes = p.fecha.month();
        p.lineas(e, l, fichas, v);
        comprobantes.push_back(v);
    }
    SalidaCorrida s;
    if (p.despues)
        if (Resultado r = p.despues(corrida, l, fichas, comprobantes, s); !r)
            return rechazo(r);
    // The vouchers hold what the movements and the employees' records gave;
    // the employees' third parties are made from the records only now, so
    // that the two are not held at once.
    l.movs = {};
    agregarTrabajadores(corrida, fichas);
    fichas = {};
    if (!p.terceros.isEmpty())
        corrida.agregarTerceros(p.terceros);
    QVector<QVariantList> marcas;
    marcas.reserve(l.filas.size());
    for (const F& f : l.filas)
        marcas.push_back(f.claveLeida);
    return publicar(corrida, comprobantes, marcas, p.sqlMarca, s);
}

// Amounts finer than a cent, exact: in units of 1/kSubcentimos of a cent.
// The factor holds 12 (the months of the profit-sharing year), 100 (a
// percentage) and twelve decimals, so every product the profit-sharing
// and bonus runs form is exact until it is rounded to the cent.
using Fino = Entero128;
inline constexpr Fino kSubcentimos = Fino(12) * 100 * 1'000'000'000'000LL;
inline Fino fino(Monto m) { return Fino(m.centimos()) * kSubcentimos; }
// Rounded to the cent, halves away from zero.
Monto aCentimos(Fino v);
Fino potencia10(int e);
// A factor of the payroll database (days, a rate) at six decimals at most.
Decimal factorDe(const QVariant& v);
// Day 15 of the working month: the date of the profit-sharing and bonus
// vouchers, whatever the period.
QDate diaQuince(const ParametrosNomina& p);

} // namespace lib::nomina
