// Voucher numbering: one draw inside an open transaction, and one draw with
// its own transaction and commit, on a migrated database.
//
//   LIBRANTA_BENCH_ENGINE=SQLITE|POSTGRESQL  (PostgreSQL reads LIBRANTA_TEST_PG*)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "database/numeracion.h"

using namespace lib;

namespace {

QTemporaryDir* g_dir = nullptr;

QString env(const char* n, const QString& d = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? d : QString::fromLocal8Bit(v);
}

Motor motor()
{
    return env("LIBRANTA_BENCH_ENGINE", QStringLiteral("SQLITE")).toUpper() == QLatin1String("POSTGRESQL") ? Motor::PostgreSQL
                                                                                                            : Motor::SQLite;
}

ParametrosConexion parametros(const QString& base)
{
    ParametrosConexion p;
    p.motor = motor();
    if (p.motor == Motor::SQLite) {
        p.baseDatos = g_dir->path() + QLatin1Char('/') + base + QStringLiteral(".db");
    } else {
        p.servidor = env("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
        p.puerto = env("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
        p.usuario = env("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
        p.clave = env("LIBRANTA_TEST_PGPASSWORD");
        p.baseDatos = base;
    }
    return p;
}

// A fresh migrated database with one numbering row; the connection is open.
void abrirBase(Conexion& c, const char* etiqueta)
{
    static int n = 0; // the library calls each benchmark more than once
    const QString nombre = QStringLiteral("bench_numeracion_%1_%2").arg(QLatin1String(etiqueta)).arg(++n);
    if (motor() == Motor::PostgreSQL) {
        Conexion admin(QStringLiteral("bench-admin"));
        admin.abrir(parametros(QStringLiteral("postgres")));
        admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
        admin.ejecutar(QStringLiteral("CREATE DATABASE ") + nombre);
    }
    c.abrir(parametros(nombre));
    aplicarMigraciones(c);
    c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, Enero, Febrero, "
                              "Marzo, Abril, Mayo, Junio, Julio, Agosto, Septiembre, Octubre, Noviembre, Diciembre, Ano, "
                              "NumeroContinuo) VALUES ('006', 'J-1', 'J-1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2026, 0)"));
}

void sacarEnTransaccion(benchmark::State& st)
{
    Conexion c(QStringLiteral("bench-en-transaccion"));
    abrirBase(c, "abierta");
    c.iniciarTransaccion();
    for (auto _ : st)
        benchmark::DoNotOptimize(
            InicializarComprobante(c, QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3));
    c.revertir();
}

void sacarYConfirmar(benchmark::State& st)
{
    Conexion c(QStringLiteral("bench-con-confirmacion"));
    abrirBase(c, "confirmada");
    for (auto _ : st) {
        Transaccion t(c);
        benchmark::DoNotOptimize(
            InicializarComprobante(c, QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3));
        t.confirmar();
    }
}

} // namespace

BENCHMARK(sacarEnTransaccion)->Unit(benchmark::kMicrosecond);
BENCHMARK(sacarYConfirmar)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
