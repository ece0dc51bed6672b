// The store interface: a month of a branch's store, N sales documents over
// 30 days and 10 registers with one deposit per register and day, posted
// from the store database into the journal (day vouchers "009" and "021",
// source keys, marks by key, run row, two commits), against the raw work
// of the same run on the engines' C interfaces (the store side's own
// statements of a run, its reads of the source rows and its marks,
// recorded once and replayed; the same journal lines inserted in one
// transaction; on connections opened before the clock). Goal: 50,000
// source rows per second.
//
//   LIBRANTA_BENCH_ROWS=200000   sales documents
//   LIBRANTA_BENCH_RUNS=3

#include <QElapsedTimer>

#include "bench/comun.h"
#include "bench/lineascrudas.h"
#include "database/movimiento.h"
#include "interfaces/pos/basetienda.h"
#include "interfaces/pos/ventastienda.h"

using namespace lib;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int documentos = banco::tamano(200000);
        const int rondas = banco::rondas(3);
        const int dias = 30, cajas = 10;
        const QDate desde(2026, 11, 1), hasta(2026, 11, 30);
        banco::BaseNueva base("bench_tienda");
        banco::BaseNueva baseTienda("bench_tienda_pos");
        Conexion c(QStringLiteral("bench-contable"));
        base.abrir(c);
        Conexion t(QStringLiteral("bench-tienda"));
        try {
            t.abrir(baseTienda.parametros());
        } catch (const ErrorBD& e) {
            banco::fallar(QStringLiteral("la base de la tienda no abrió: ") + e.texto());
        }
        crearEsquemaTienda(t);
        for (const char* e : {"J-1", "S-1"})
            c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, 'J-1', 11)"),
                       {QLatin1String(e), QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMIN', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        for (const char* k : {"999999999", "203"})
            c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, 'T', '', 0, '1')"),
                       {QLatin1String(k)});
        for (const char* k : {"111005000", "110515001", "133015", "233595002", "240808", "240812", "413524001", "417501", "539595001",
                              "111205001", "S-1"})
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, 'C', '0', 5, 0)"),
                       {QLatin1String(k)});
        c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 16, 8)"), {QDate(2026, 1, 1)});
        {
            Transaccion tr(t);
            for (int k = 1; k <= cajas; ++k)
                t.ejecutar(QStringLiteral("INSERT INTO CAJA (Numero, Serie) VALUES (?, ?)"), {k, QStringLiteral("Z1A%1").arg(k, 7, 10, QLatin1Char('0'))});
            t.escribirLote(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlFinal) VALUES (?, ?, ?)"), dias * cajas,
                           [&](qint64 i, QVariantList& v) {
                               v << QDateTime(desde.addDays(int(i / cajas)), QTime(0, 0)) << int(i % cajas) + 1 << int(i);
                           });
            // 100.00 + 16.00 each; the deposits take a whole day's cash but 0.50.
            t.escribirLote(QStringLiteral("INSERT INTO VENTA (NumeroRemision, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                                          "TotalDescuento, TotalImpuesto, PorcentajeImpuesto) VALUES (?, ?, ?, ?, ?, '100.00', '0', "
                                          "'16.00', 16)"),
                           documentos, [&](qint64 i, QVariantList& v) {
                               const int caja = int(i % cajas) + 1;
                               // the documents of a day are numbered in a block, as a store numbers them
                               v << i + 1 << i + 1 << QDateTime(desde.addDays(int(i * dias / documentos)), QTime(0, 0)) << caja
                                 << QStringLiteral("Z1A%1").arg(caja, 7, 10, QLatin1Char('0'));
                           });
            t.escribirLote(QStringLiteral("INSERT INTO DEPOSITO (Numero, Fecha, CajaNumero, CodigoCuenta, TotalEfectivo, TotalCheques) "
                                          "VALUES (?, ?, ?, '111205001', ?, '0')"),
                           dias * cajas, [&](qint64 i, QVariantList& v) {
                               // a day's cash of a register but 0.50 (the day's documents shared out alike)
                               const qint64 porCajaDia = documentos / (dias * cajas);
                               v << i + 1 << QDateTime(desde.addDays(int(i / cajas)), QTime(0, 0)) << int(i % cajas) + 1
                                 << Monto::centimos(porCajaDia * 11600 - 50).toString();
                           });
            tr.confirmar();
        }
        ParametrosTienda p;
        p.desde = desde;
        p.hasta = hasta;
        p.empresa = QStringLiteral("S-1");
        p.matriz = QStringLiteral("J-1");
        p.usuario = QStringLiteral("ADMIN");
        p.equipo = QStringLiteral("BANCO");
        p.formulario = QStringLiteral("frmInterfazContablePuntoDeVenta");
        auto limpiar = [&] {
            c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO"));
            c.ejecutar(QStringLiteral("DELETE FROM ORIGENINTERFAZ"));
            c.ejecutar(QStringLiteral("DELETE FROM PROCESOINTERFAZ"));
            c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE"));
            t.ejecutar(QStringLiteral("UPDATE VENTA SET InterContable = NULL"));
            t.ejecutar(QStringLiteral("UPDATE DEPOSITO SET InterContable = NULL"));
        };
        qint64 escritas = 0, fuente = 0;
        QStringList etapas;
        QElapsedTimer reloj;
        auto programa = [&] {
            etapas.clear();
            reloj.start();
            VentasTienda x(c, t, p);
            x.fijarProgreso([&](const QString& etapa, qint64, qint64) {
                if (etapas.isEmpty() || !etapas.last().endsWith(etapa))
                    etapas << QStringLiteral("%1 ms %2").arg(reloj.elapsed()).arg(etapa);
                return true;
            });
            const SalidaTienda s = x.procesar();
            etapas << QStringLiteral("%1 ms fin").arg(reloj.elapsed());
            if (s.estado != SalidaTienda::Contabilizado)
                banco::fallar(QStringLiteral("la corrida no contabilizó: ") + s.resultado.mensaje());
            escritas = s.lineas;
            fuente = s.filas;
        };
        limpiar();
        programa();
        // The raw side does the run's work on both databases: the store
        // side's own statements (its reads of the source rows and its marks,
        // recorded from one run) and the insert of the lines that run wrote.
        limpiar();
        banco::Crudo crudoTienda(baseTienda.parametros());
        banco::Guion guionTienda(crudoTienda, t, programa);
        banco::LineasCrudas lineas(c, base.parametros());
        auto crudoEscribir = [&] {
            guionTienda.correr();
            lineas.insertar();
        };
        banco::encabezado(QStringLiteral("%1 store rows (%2 sales documents, %3 deposits) posted as %4 journal lines")
                              .arg(fuente)
                              .arg(documentos)
                              .arg(dias * cajas)
                              .arg(escritas),
                          rondas);
        const banco::Comparacion x = banco::comparar("store month posted (program) / its store statements and journal lines (raw)", rondas,
                                                     limpiar, programa, crudoEscribir);
        const double porSegundo = x.capa > 0 ? double(fuente) / x.capa : 0;
        std::printf("\nstages of the last round:\n  %s\n", qPrintable(etapas.join(QStringLiteral("\n  "))));
        std::printf("\nsource rows per second: %.0f (goal 50000)\n", porSegundo);
        return banco::salida(porSegundo >= 50000);
    });
}
