// The payroll interface: a closed fortnight of N payroll concept lines
// (MovNomina rows, ten per employee) posted from a payroll database into
// the journal (vouchers, employees, source record, marks, two commits),
// against the raw insert of the same journal lines on the engine's C
// interface (one prepared INSERT, one transaction, on a connection opened
// before the clock) after the payroll side's own statements of a run (the
// reads of the source rows and the marks) replayed on the payroll
// database's C interface. Goals: 50,000 source rows per second, and a
// run's peak resident memory at most 300 MB per million source rows.
//
//   LIBRANTA_BENCH_ROWS=200000   payroll concept lines
//   LIBRANTA_BENCH_RUNS=3

#include <QElapsedTimer>
#include <algorithm>
#include <malloc.h>

#include "bench/comun.h"
#include "bench/lineascrudas.h"
#include "interfaces/payroll/basenomina.h"
#include "interfaces/payroll/contabilizacion.h"

using namespace lib;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int filas = banco::tamano(200000);
        const int rondas = banco::rondas(3);
        const int empleados = std::max(1, filas / 10);
        const QDate desde(2026, 12, 1), hasta(2026, 12, 15);
        banco::BaseNueva base("bench_interfaz");
        banco::BaseNueva baseNomina("bench_interfaz_nomina");
        Conexion c(QStringLiteral("bench-contable"));
        base.abrir(c);
        Conexion n(QStringLiteral("bench-nomina"));
        try {
            n.abrir(baseNomina.parametros());
        } catch (const ErrorBD& e) {
            banco::fallar(QStringLiteral("la base de nómina no abrió: ") + e.texto());
        }
        crearEsquemaNomina(n);
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-1', 'J-1', 1, 'J-1', 12)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMIN', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES ('0000486', 'NOMINA', '', 0, '1')"));
        for (int k = 0; k <= 10; ++k)
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, 'C', '0', 5, 0)"),
                       {QStringLiteral("6105%1").arg(k, 2, 10, QLatin1Char('0'))});
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES ('250501', 'N', '0', 5, 0)"));
        {
            Transaccion t(n);
            n.ejecutar(QStringLiteral("INSERT INTO Empresa (IdEmpresa, Nombre, Sucursal, Matriz, Tipo) VALUES (1, 'NOMINA', 'J-1', 'J-1', 0)"));
            for (int k = 0; k < 10; ++k)
                n.ejecutar(QStringLiteral("INSERT INTO Concepto (Codigo, EsCuentaPorCobrar, CodigoContable, CodigoContableSuc) VALUES (?, ?, ?, ?)"),
                           {QString::number(k), k == 9 ? 1 : 0, QStringLiteral("6105%1").arg(k, 2, 10, QLatin1Char('0')),
                            QStringLiteral("6105%1").arg(k, 2, 10, QLatin1Char('0'))});
            n.escribirLote(QStringLiteral("INSERT INTO Trabajador (Cedula, CodigoEmpresa, Nombre, Apellido, Direccion, Nacionalidad, TipoCobro) "
                                          "VALUES (?, 1, 'NOMBRE', 'APELLIDO', 'DIRECCION', 'V', 'EFECTIVO')"),
                           empleados, [&](qint64 i, QVariantList& v) { v << QString::number(1000000 + i); });
            // Nine debits of 100.00 and one receivable credit of 10.00: net 890.00.
            n.escribirLote(QStringLiteral("INSERT INTO Nomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, Monto) "
                                          "VALUES (?, 1, 'NM', ?, ?, '890.00')"),
                           empleados, [&](qint64 i, QVariantList& v) { v << QString::number(1000000 + i) << desde << hasta; });
            n.escribirLote(QStringLiteral("INSERT INTO MovNomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, CodigoConcepto, "
                                          "Monto, Signo) VALUES (?, 1, 'NM', ?, ?, ?, ?, ?)"),
                           qint64(empleados) * 10, [&](qint64 i, QVariantList& v) {
                               const int k = int(i % 10);
                               v << QString::number(1000000 + i / 10) << desde << hasta << QString::number(k)
                                 << (k == 9 ? QStringLiteral("10.00") : QStringLiteral("100.00"))
                                 << (k == 9 ? QStringLiteral("-") : QStringLiteral("+"));
                           });
            t.confirmar();
        }
        ParametrosNomina p;
        p.desde = desde;
        p.hasta = hasta;
        p.empresa = p.matriz = QStringLiteral("J-1");
        p.usuario = QStringLiteral("ADMIN");
        p.equipo = QStringLiteral("BANCO");
        // The employees stay in TERCERO after the first run (its insert-if-
        // missing still runs every round): the raw side's lines name them.
        auto limpiar = [&] {
            c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO"));
            c.ejecutar(QStringLiteral("DELETE FROM ORIGENINTERFAZ"));
            c.ejecutar(QStringLiteral("DELETE FROM PROCESOINTERFAZ"));
            c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE"));
            n.ejecutar(QStringLiteral("UPDATE Nomina SET InterContable = 0"));
        };
        qint64 escritas = 0;
        // The process's peak resident memory over the first run, before the
        // raw side holds anything (what the seeding freed given back first).
        qint64 pico = -1, antes = 0;
        // Where a round's time goes: the moment each stage begins.
        QStringList etapas, ultima;
        // Where the first run's memory goes: the peak of each stage (the
        // kernel's high-water mark read and reset as the stage ends).
        QStringList memoria;
        QElapsedTimer reloj;
        auto programa = [&] {
            const bool medirPico = pico < 0;
            qint64 picoEtapa = 0;
            QString etapaActual = QStringLiteral("(start)");
            auto cerrarEtapa = [&](const QString& siguiente) {
                const qint64 h = banco::picoResidente();
                picoEtapa = std::max(picoEtapa, h);
                memoria << QStringLiteral("%1 MB peak during %2").arg((h - antes) / 1e6, 0, 'f', 1).arg(etapaActual);
                etapaActual = siguiente;
                banco::reiniciarPico();
            };
            if (medirPico) {
                malloc_trim(0);
                banco::reiniciarPico();
                antes = banco::residenteAhora();
            }
            etapas.clear();
            ultima.clear();
            reloj.start();
            ContabilizacionNomina x(c, n, p);
            x.fijarProgreso([&](const QString& etapa, qint64, qint64) {
                if (ultima.isEmpty() || ultima.last() != etapa) {
                    ultima << etapa;
                    etapas << QStringLiteral("%1 ms %2").arg(reloj.elapsed()).arg(etapa);
                    if (medirPico)
                        cerrarEtapa(etapa);
                }
                return true;
            });
            const SalidaCorrida s = x.CopiarNomina();
            etapas << QStringLiteral("%1 ms fin").arg(reloj.elapsed());
            if (s.estado != SalidaCorrida::Contabilizado)
                banco::fallar(QStringLiteral("la corrida no contabilizó: ") + s.resultado.mensaje());
            escritas = s.lineas;
            if (medirPico) {
                cerrarEtapa(QString());
                pico = picoEtapa;
            }
        };
        limpiar();
        programa();
        // The raw side does the run's work on both databases: the payroll
        // side's own statements (its reads of the source rows and its marks,
        // recorded from one run) and the insert of the lines that run wrote.
        limpiar();
        banco::Crudo crudoNomina(baseNomina.parametros());
        banco::Guion fuente(crudoNomina, n, programa);
        banco::LineasCrudas crudo(c, base.parametros());
        auto crudoInsertar = [&] {
            fuente.correr();
            crudo.insertar();
        };
        banco::encabezado(QStringLiteral("%1 payroll concept lines of %2 employees posted as %3 journal lines")
                              .arg(empleados * 10)
                              .arg(empleados)
                              .arg(escritas),
                          rondas);
        const banco::Comparacion x = banco::comparar("payroll fortnight posted (program) / its payroll statements and journal lines (raw)", rondas,
                                                     limpiar, programa, crudoInsertar);
        const double porSegundo = x.capa > 0 ? (empleados * 10.0) / x.capa : 0;
        std::printf("\nstages of the last round:\n  %s\n", qPrintable(etapas.join(QStringLiteral("\n  "))));
        std::printf("\nmemory of the first run, above its start, by stage:\n  %s\n", qPrintable(memoria.join(QStringLiteral("\n  "))));
        std::printf("\nsource rows per second: %.0f (goal 50000)\n", porSegundo);
        // What a run holds: its peak resident memory above the process's
        // before it. The goal scales with the rows: 300 MB for a million.
        const double metaMb = 300.0 * (empleados * 10.0) / 1e6;
        const double tieneMb = (pico - antes) / 1e6;
        std::printf("memory of a run: resident %.1f MB before, peak %.1f MB; held %.1f MB, %.0f bytes per source row "
                    "(goal %.0f MB: %s)\n",
                    antes / 1e6, pico / 1e6, tieneMb, double(pico - antes) / (empleados * 10.0), metaMb,
                    tieneMb <= metaMb ? "met" : "MISSED");
        return banco::salida(porSegundo >= 50000 && tieneMb <= metaMb);
    });
}
