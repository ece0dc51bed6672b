#include "interfaces/backoffice/costoventa.h"

#include <QHash>
#include <QMap>
#include <tuple>

#include "database/conexion.h"
#include "interfaces/filashermana.h"
#include "services/codigos.h"

namespace lib {

namespace {

using namespace oficina;

enum TipoRegistro { Venta = 1, Devolucion = 2 };

// The source keys of the sales passes (ventasdiarias.h) and of this one,
// each a register day of a series.
const QString kTablaVentas = QStringLiteral("VENTAS");
const QString kTablaDevoluciones = QStringLiteral("DEVVENTAS");
const QString kTablaCostoVentas = QStringLiteral("COSTO.VENTAS");
const QString kTablaCostoDevoluciones = QStringLiteral("COSTO.DEVVENTAS");

// A number as the description writes it: a blank where a sign would go
// when it is not negative (" 3", "-3").
QString conSigno(qlonglong n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

QString claveDia(const QDate& d, const QString& serie) { return d.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('|') + serie; }

// The closed register days of the period: for each day and series, the
// highest register closed on it (the one the day's sales voucher names).
QHash<QString, qlonglong> diasCerrados(Conexion& oficina, const ParametrosOficina& p)
{
    Paso paso(QStringLiteral("leyendo los cierres de caja"));
    const FilasHermana r(oficina.consultar(
        QStringLiteral("SELECT Fecha, Serie, Numero FROM DIARIOCAJA WHERE Status = 2 AND Fecha >= ? AND Fecha <= ?"),
        {p.desde, p.hasta}));
    QHash<QString, qlonglong> cajas;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString k = claveDia(diaDe(r.valor(i, "Fecha")), r.texto(i, "Serie"));
        const qlonglong caja = r.entero(i, "Numero");
        const auto it = cajas.find(k);
        if (it == cajas.end())
            cajas.insert(k, caja);
        else if (caja > *it)
            *it = caja;
    }
    return cajas;
}

// One group of a day: its register, series and kind, with its total cost.
using ClaveGrupo = std::tuple<qint64 /*day*/, int /*kind*/, qlonglong /*register*/, QString /*series*/>;

struct Lectura {
    QMap<ClaveGrupo, Monto> grupos;
    QMap<ClaveGrupo, QString> claves; // the source key of each group: "yyyyMMdd|series"
    qint64 filas = 0;                 // source rows behind the groups
    qint64 hechas = 0;                // register days whose cost an earlier run posted
};

// The cost of the sales (returns) of each register day of the period that
// the sales passes posted: marked in the back office, and recorded among
// their source keys (`ventas`), leaving out the days whose cost is
// recorded (`hechas`). Summed in the database, per day and series.
void leer(Conexion& oficina, const ParametrosOficina& p, const QHash<QString, qlonglong>& cajas, TipoRegistro tipo,
          const QSet<QString>& ventas, const QSet<QString>& hechas, Lectura& l)
{
    const bool venta = tipo == Venta;
    Paso paso(venta ? QStringLiteral("leyendo el costo de las ventas") : QStringLiteral("leyendo el costo de las devoluciones"));
    const QString dia = diaOficina(oficina, QStringLiteral("Fecha"));
    const FilasHermana r(oficina.consultar(
        QStringLiteral("SELECT %1 AS Dia, Serie, SUM(%2) AS Costo, COUNT(*) AS Filas FROM %3 WHERE InterContable = 1 AND Fecha >= ? AND Fecha < ? "
                       "GROUP BY %1, Serie")
            .arg(dia, centimosOficina(QStringLiteral("TotalCosto")), venta ? QStringLiteral("VENTAS") : QStringLiteral("DEVVENTAS")),
        periodo(p)));
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString serie = r.texto(i, "Serie");
        const QDate fecha = diaDe(r.valor(i, "Dia"));
        const QString clave = claveDia(fecha, serie);
        const auto caja = cajas.constFind(clave);
        if (caja == cajas.constEnd() || !ventas.contains(clave))
            continue; // a register day not closed, or not posted by the sales passes
        if (hechas.contains(clave)) {
            ++l.hechas;
            continue;
        }
        if (r.valor(i, "Costo").isNull())
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("El costo de las ventas de la serie %1 del %2 no tiene valor.")
                              .arg(serie, fecha.toString(QStringLiteral("dd/MM/yyyy"))));
        const ClaveGrupo k{fecha.toJulianDay(), tipo, *caja, serie};
        l.grupos[k] += Monto::centimos(r.entero(i, "Costo"));
        l.claves.insert(k, clave);
        l.filas += r.entero(i, "Filas");
    }
}

} // namespace

SalidaOficina InterfazCostoVenta(const PaseOficina& pase)
{
    return correr(pase, [&](CorridaInterfaz& corrida) -> SalidaOficina {
        const QHash<QString, qlonglong> cajas = diasCerrados(pase.oficina, pase.p);
        Lectura l;
        leer(pase.oficina, pase.p, cajas, Venta, corrida.clavesRegistradas(kTablaVentas, pase.p.desde, pase.p.hasta),
             corrida.clavesRegistradas(kTablaCostoVentas, pase.p.desde, pase.p.hasta), l);
        leer(pase.oficina, pase.p, cajas, Devolucion, corrida.clavesRegistradas(kTablaDevoluciones, pase.p.desde, pase.p.hasta),
             corrida.clavesRegistradas(kTablaCostoDevoluciones, pase.p.desde, pase.p.hasta), l);
        if (l.grupos.isEmpty())
            return nada(l.hechas == 0 ? QStringLiteral("No existen registros para subir la interfaz de costo de venta ...!")
                                      : QStringLiteral("El costo de venta de las ventas y devoluciones del período ya fue "
                                                       "contabilizado: no hay registros nuevos que subir ...!"));

        // One voucher per day: its groups by kind (sales first), register
        // and series, two lines each.
        QVector<ComprobanteInterfaz> comprobantes;
        const ParametrosOficina& p = pase.p;
        const MapaCuentasOficina& m = pase.cuentas;
        qint64 hecho = 0;
        for (auto it = l.grupos.cbegin(); it != l.grupos.cend(); ++it) {
            corrida.avanzar(QStringLiteral("Generando Interfaz de Costo de Venta ..."), ++hecho, l.grupos.size());
            const auto& [juliano, tipo, caja, serie] = it.key();
            const QDate dia = QDate::fromJulianDay(juliano);
            if (comprobantes.isEmpty() || comprobantes.last().lineas.first().Fecha != dia) {
                ComprobanteInterfaz v;
                v.tipo = tipo_comprobante::costoDeVenta();
                v.empresa = p.empresa;
                v.matriz = p.matriz;
                v.ano = dia.year();
                v.mes = dia.month();
                v.documentoEsNumero = false;
                comprobantes.push_back(v);
            }
            ComprobanteInterfaz& v = comprobantes.last();
            const CabeceraLinea cab{p.empresa, p.matriz, v.tipo, p.usuario, dia, tipo_documento::costoVenta(), dia};
            const bool venta = tipo == Venta;
            const QString descripcion = (venta ? QStringLiteral("COSTO DE VENTAS CAJA ")
                                               : QStringLiteral("COSTO DE DEVOLUCION EN VENTAS CAJA "))
                                        + conSigno(caja);
            const Monto costo = it.value();
            const int n = v.lineas.size();
            // A sale debits the cost and credits the inventory; a return the reverse.
            v.lineas << linea(cab, n + 1, m.CtaCostoVenta, QString(), costo, !venta, descripcion)
                     << linea(cab, n + 2, m.CtaInventarioGravado, QString(), costo, venta, descripcion);
            v.origenes.push_back({venta ? kTablaCostoVentas : kTablaCostoDevoluciones, l.claves.value(it.key()), dia});
        }
        return publicar(corrida, comprobantes, QString(), {},
                        QStringLiteral("Proceso (Interfaz Costo de Venta) finalizado con exito...!"), l.filas);
    });
}

} // namespace lib
