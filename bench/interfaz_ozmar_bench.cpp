// The back-office interface: a month of daily sales (N sales of 20
// registers over 30 closed register days, with their card payments,
// credit sales, returns, deposits and outflows) posted from a back-office
// database into the journal as one "009" voucher per day (summary,
// checks, vouchers, source record, marks, two commits), against the raw
// work of the same run on the engine's C interface: the back-office side's
// own statements of a run (its reads of the source rows and its marks,
// recorded once and replayed) and the insert of the same journal lines
// (one prepared INSERT, one transaction), on connections opened before the
// clock. Goal: 50,000 source rows per second.
//
//   LIBRANTA_BENCH_ROWS=1200000   sales (20 registers x 2,000 a day x 30 days)
//   LIBRANTA_BENCH_RUNS=3

#include <QElapsedTimer>

#include "bench/comun.h"
#include "bench/lineascrudas.h"
#include "interfaces/backoffice/baseoficina.h"
#include "interfaces/backoffice/ventasdiarias.h"

using namespace lib;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int ventas = banco::tamano(1200000);
        const int rondas = banco::rondas(3);
        const int cajas = 20, dias = 30;
        const int porCaja = std::max(1, ventas / (cajas * dias));
        const qint64 total = qint64(porCaja) * cajas * dias;
        const QDate mes(2026, 12, 1);
        banco::BaseNueva base("bench_ozmar");
        banco::BaseNueva baseOficina("bench_ozmar_oficina");
        Conexion c(QStringLiteral("bench-contable"));
        base.abrir(c);
        Conexion o(QStringLiteral("bench-oficina"));
        try {
            o.abrir(baseOficina.parametros());
        } catch (const ErrorBD& e) {
            banco::fallar(QStringLiteral("la base de la tienda no abrió: ") + e.texto());
        }
        crearEsquemaOficina(o);
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-1', 'J-1', 1, 'J-1', 12)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMIN', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        for (const auto& [codigo, nombre] : cuentasDemoOficina(QStringLiteral("S-1")))
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                       {codigo, nombre});
        for (const auto& [codigo, nombre] : tercerosDemoOficina())
            c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                       {codigo, nombre});
        {
            // The demonstration's account map and catalogues, then the
            // month: register r (series S01..S20) sells porCaja times a day;
            // one sale in four is exempt, one in 50 on credit, one in three
            // paid by card; a return, a deposit of the day's cash and an
            // outflow per register and day.
            cargarDemoOficina(o, QStringLiteral("S-1"), QDate(2027, 1, 1));
            Transaccion t(o);
            for (const char* tabla : {"VENTAS", "DEVVENTAS", "DEPOSITOS", "PAGOSVENTA", "SALIDASCAJA", "DIARIOCAJA"})
                o.ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
            auto serie = [](int r) { return QStringLiteral("S%1").arg(r + 1, 2, 10, QLatin1Char('0')); };
            o.escribirLote(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, Serie, Numero, NumeroReporteZ, Status) VALUES (?, ?, ?, ?, 2)"),
                           qint64(cajas) * dias, [&](qint64 i, QVariantList& v) {
                               const int d = int(i / cajas), r = int(i % cajas);
                               v << mes.addDays(d) << serie(r) << r + 1 << d + 1;
                           });
            o.escribirLote(QStringLiteral("INSERT INTO VENTAS (NumeroFactura, Serie, Fecha, Cliente, TipoVenta, TotalMercancia, "
                                          "TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto, InterContable) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                           total, [&](qint64 i, QVariantList& v) {
                               const int k = int(i % porCaja), r = int((i / porCaja) % cajas), d = int(i / (qint64(porCaja) * cajas));
                               const bool exenta = i % 4 == 3, credito = i % 50 == 7;
                               v << qint64(d) * porCaja + k + 1 << serie(r) << QDateTime(mes.addDays(d), QTime(8, 0).addSecs(k % 36000))
                                 << (credito ? QStringLiteral("V-12345678-9") : QStringLiteral("V-00000001-0")) << (credito ? 2 : 1)
                                 << QStringLiteral("100.00") << QStringLiteral("1.25") << (exenta ? QStringLiteral("0") : QStringLiteral("15.80"))
                                 << QStringLiteral("60.00") << (exenta ? QStringLiteral("0") : QStringLiteral("16.00"));
                           });
            o.escribirLote(QStringLiteral("INSERT INTO PAGOSVENTA (NumeroFactura, Serie, PuntoVenta, FormaPago, Monto) VALUES (?, ?, '111010', 3, ?)"),
                           total / 3, [&](qint64 j, QVariantList& v) {
                               const qint64 i = j * 3;
                               const int k = int(i % porCaja), r = int((i / porCaja) % cajas), d = int(i / (qint64(porCaja) * cajas));
                               v << qint64(d) * porCaja + k + 1 << serie(r) << (i % 4 == 3 ? QStringLiteral("98.75") : QStringLiteral("114.55"));
                           });
            o.escribirLote(QStringLiteral("INSERT INTO DEVVENTAS (NumeroDevolucion, NumeroFactura, Serie, Fecha, Cliente, TipoVenta, "
                                          "TotalMercancia, TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto, InterContable) "
                                          "VALUES (?, ?, ?, ?, 'V-00000001-0', 1, '20.00', '0', '3.20', '12.00', '16.00', 0)"),
                           qint64(cajas) * dias, [&](qint64 i, QVariantList& v) {
                               const int d = int(i / cajas), r = int(i % cajas);
                               v << i + 1 << qint64(d) * porCaja + 1 << serie(r) << QDateTime(mes.addDays(d), QTime(19, 0));
                           });
            o.escribirLote(QStringLiteral("INSERT INTO DEPOSITOS (NumeroDeposito, Fecha, Serie, CuentaBanco, TotalEfectivo, TotalCheques, "
                                          "InterContable) VALUES (?, ?, ?, '111005', ?, '0', 0)"),
                           qint64(cajas) * dias, [&](qint64 i, QVariantList& v) {
                               const int d = int(i / cajas), r = int(i % cajas);
                               v << i + 1 << QDateTime(mes.addDays(d), QTime(20, 0)) << serie(r)
                                 << QString::number(porCaja * 60) + QStringLiteral(".00");
                           });
            o.escribirLote(QStringLiteral("INSERT INTO SALIDASCAJA (Numero, Fecha, Serie, Acreedor, CodigoContable, Documento, Descripcion, "
                                          "Monto, InterContable) VALUES (?, ?, ?, 'J-40000002-2', '519530', 'R-1', 'GASTOS MENORES', '5.00', 0)"),
                           qint64(cajas) * dias, [&](qint64 i, QVariantList& v) {
                               const int d = int(i / cajas), r = int(i % cajas);
                               v << i + 1 << QDateTime(mes.addDays(d), QTime(13, 0)) << serie(r);
                           });
            t.confirmar();
        }
        MapaCuentasOficina mapa;
        CargarParametrosInterfaz(o, mapa);
        ParametrosOficina p;
        p.desde = mes;
        p.hasta = mes.addMonths(1).addDays(-1);
        p.empresa = p.matriz = QStringLiteral("J-1");
        p.nombreEmpresa = QStringLiteral("J-1");
        p.usuario = QStringLiteral("ADMIN");
        p.equipo = QStringLiteral("BANCO");
        auto limpiar = [&] {
            c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO"));
            c.ejecutar(QStringLiteral("DELETE FROM ORIGENINTERFAZ"));
            c.ejecutar(QStringLiteral("DELETE FROM PROCESOINTERFAZ"));
            c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE"));
            for (const char* tabla : {"VENTAS", "DEVVENTAS", "DEPOSITOS", "SALIDASCAJA"}) {
                o.ejecutar(QStringLiteral("UPDATE %1 SET InterContable = 0").arg(QLatin1String(tabla)));
                // The reset's dead row versions are not the program's work.
                if (o.motor() == Motor::PostgreSQL)
                    o.ejecutar(QStringLiteral("VACUUM (ANALYZE) %1").arg(QLatin1String(tabla)));
            }
        };
        qint64 escritas = 0, origen = 0;
        QStringList etapas;
        QElapsedTimer reloj;
        auto programa = [&] {
            etapas.clear();
            reloj.start();
            VentasDiarias x(c, o, mapa, p);
            x.fijarProgreso([&](const QString& etapa, qint64, qint64) {
                if (etapas.isEmpty() || !etapas.last().endsWith(etapa))
                    etapas << QStringLiteral("%1 ms %2").arg(reloj.elapsed()).arg(etapa);
                return true;
            });
            const SalidaOficina s = x.InterfazVentasMatriz();
            etapas << QStringLiteral("%1 ms fin").arg(reloj.elapsed());
            if (s.estado != SalidaOficina::Contabilizado)
                banco::fallar(QStringLiteral("la corrida no contabilizó: ") + s.resultado.mensaje() + s.avisos.join(QLatin1Char(' ')));
            escritas = s.lineas;
            origen = s.filas;
        };
        // The raw side does the run's work on both databases: the
        // back-office side's own statements (its reads of the source rows
        // and its marks, recorded from one run) and the insert of the lines
        // that run wrote.
        limpiar();
        banco::Crudo crudoOficina(baseOficina.parametros());
        banco::Guion fuente(crudoOficina, o, programa);
        banco::LineasCrudas crudo(c, base.parametros());
        auto crudoInsertar = [&] {
            fuente.correr();
            crudo.insertar();
        };
        banco::encabezado(QStringLiteral("%1 sales of %2 registers over %3 days (%4 source rows posted) as %5 journal lines")
                              .arg(total)
                              .arg(cajas)
                              .arg(dias)
                              .arg(origen)
                              .arg(escritas),
                          rondas);
        const banco::Comparacion x = banco::comparar("month of daily sales posted (program) / its back-office statements and journal lines (raw)", rondas,
                                                     limpiar, programa, crudoInsertar);
        const double porSegundo = x.capa > 0 ? double(origen) / x.capa : 0;
        std::printf("\nstages of the last round:\n  %s\n", qPrintable(etapas.join(QStringLiteral("\n  "))));
        std::printf("\nsource rows per second: %.0f (goal 50000)\n", porSegundo);
        return banco::salida(porSegundo >= 50000);
    });
}
