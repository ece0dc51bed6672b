// Data layer overhead: bulk insert of ledger-like rows in one transaction
// and a grouped sum by account, through lib::Conexion and through the
// engine's own C interface, on the same data.
//
//   LIBRANTA_BENCH_ENGINE=SQLITE|POSTGRESQL  (PostgreSQL reads LIBRANTA_TEST_PG*)
//   LIBRANTA_BENCH_ROWS=1000000

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "database/conexion.h"

using namespace lib;

namespace {

std::map<std::string, double> g_segundos;
QTemporaryDir* g_dir = nullptr;

QString env(const char* n, const QString& d = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? d : QString::fromLocal8Bit(v);
}

Motor motor() { return env("LIBRANTA_BENCH_ENGINE", QStringLiteral("SQLITE")).toUpper() == QLatin1String("POSTGRESQL") ? Motor::PostgreSQL : Motor::SQLite; }
int filas() { return env("LIBRANTA_BENCH_ROWS", QStringLiteral("1000000")).toInt(); }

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

const char* kTabla = "CREATE TABLE MOV (Empresa VARCHAR(15), Matriz VARCHAR(15), Cuenta VARCHAR(12), Fecha DATE, "
                     "ValorDebito BIGINT, ValorCredito BIGINT, Descripcion VARCHAR(60))";
const char* kSuma = "SELECT Cuenta, SUM(ValorDebito) - SUM(ValorCredito) AS Saldo FROM MOV GROUP BY Cuenta";

// A fresh database with an empty MOV table; returns its name.
QString baseNueva(const char* etiqueta)
{
    static int n = 0;
    const QString nombre = QStringLiteral("bench_%1_%2").arg(QString::fromLatin1(etiqueta)).arg(++n);
    if (motor() == Motor::PostgreSQL) {
        Conexion admin(QStringLiteral("bench-admin"));
        ParametrosConexion p = parametros(QStringLiteral("postgres"));
        admin.abrir(p);
        admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
        admin.ejecutar(QStringLiteral("CREATE DATABASE ") + nombre);
    }
    Conexion c(QStringLiteral("bench-crear"));
    ParametrosConexion nueva = parametros(nombre);
    nueva.crearSiFalta = true;
    c.abrir(nueva);
    c.ejecutar(QString::fromLatin1(kTabla));
    return nombre;
}

QString cuenta(int i) { return QStringLiteral("1101%1").arg(i % 500, 4, 10, QLatin1Char('0')); }

void insertarCapa(Conexion& c, int n)
{
    const QDate base(2026, 1, 1);
    Transaccion t(c);
    const QString sql = QStringLiteral("INSERT INTO MOV (Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString emp = QStringLiteral("J-12345678-9");
    const QString desc = QStringLiteral("Movimiento de prueba");
    for (int i = 0; i < n; ++i)
        c.ejecutar(sql, {emp, emp, cuenta(i), base.addDays(i % 365), QVariant::fromValue(Monto::centimos(i % 2 ? 12345 : 0)),
                         QVariant::fromValue(Monto::centimos(i % 2 ? 0 : 12345)), desc});
    t.confirmar();
}

// ---- raw SQLite
void insertarSqlite(const QString& archivo, int n)
{
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MOV (Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) VALUES (?,?,?,?,?,?,?)", -1, &st, nullptr);
    const QDate base(2026, 1, 1);
    for (int i = 0; i < n; ++i) {
        const QByteArray cta = cuenta(i).toUtf8();
        const QByteArray fecha = base.addDays(i % 365).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, 1, "J-12345678-9", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "J-12345678-9", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, cta.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 5, i % 2 ? 12345 : 0);
        sqlite3_bind_int64(st, 6, i % 2 ? 0 : 12345);
        sqlite3_bind_text(st, 7, "Movimiento de prueba", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

long long sumarSqlite(const QString& archivo)
{
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSuma, -1, &st, nullptr);
    long long total = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        total += sqlite3_column_int64(st, 1) + (sqlite3_column_text(st, 0) ? 1 : 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return total;
}

// ---- raw PostgreSQL
PGconn* conectarPg(const QString& base)
{
    const ParametrosConexion p = parametros(base);
    const char* claves[] = {"host", "port", "user", "password", "dbname", nullptr};
    const QByteArray h = p.servidor.toUtf8(), po = QByteArray::number(p.puerto), u = p.usuario.toUtf8(), pw = p.clave.toUtf8(), d = base.toUtf8();
    const char* valores[] = {h.constData(), po.constData(), u.constData(), pw.constData(), d.constData(), nullptr};
    return PQconnectdbParams(claves, valores, 0);
}

void insertarPg(const QString& base, int n)
{
    PGconn* c = conectarPg(base);
    PQclear(PQexec(c, "BEGIN"));
    PQclear(PQprepare(c, "ins", "INSERT INTO MOV (Empresa, Matriz, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) VALUES ($1,$2,$3,$4,$5,$6,$7)", 7, nullptr));
    const QDate base0(2026, 1, 1);
    for (int i = 0; i < n; ++i) {
        const QByteArray cta = cuenta(i).toUtf8();
        const QByteArray fecha = base0.addDays(i % 365).toString(Qt::ISODate).toUtf8();
        const QByteArray deb = QByteArray::number(i % 2 ? 12345 : 0), cre = QByteArray::number(i % 2 ? 0 : 12345);
        const char* v[] = {"J-12345678-9", "J-12345678-9", cta.constData(), fecha.constData(), deb.constData(), cre.constData(), "Movimiento de prueba"};
        PQclear(PQexecPrepared(c, "ins", 7, v, nullptr, nullptr, 0));
    }
    PQclear(PQexec(c, "COMMIT"));
    PQfinish(c);
}

long long sumarPg(const QString& base)
{
    PGconn* c = conectarPg(base);
    PGresult* r = PQexec(c, kSuma);
    long long total = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        total += std::atoll(PQgetvalue(r, i, 1)) + (PQgetvalue(r, i, 0)[0] ? 1 : 0);
    PQclear(r);
    PQfinish(c);
    return total;
}

QString g_baseCapa, g_baseCruda;

double medir(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_InsertarCapa(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        g_baseCapa = baseNueva("capa");
        Conexion c(QStringLiteral("bench-capa"));
        c.abrir(parametros(g_baseCapa));
        s.ResumeTiming();
        g_segundos["insertar capa"] = medir([&] { insertarCapa(c, filas()); });
    }
    s.counters["filas"] = filas();
}

void BM_InsertarCrudo(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        g_baseCruda = baseNueva("cruda");
        s.ResumeTiming();
        g_segundos["insertar crudo"] = medir([&] {
            if (motor() == Motor::SQLite)
                insertarSqlite(parametros(g_baseCruda).baseDatos, filas());
            else
                insertarPg(g_baseCruda, filas());
        });
    }
}

void BM_SumarCapa(benchmark::State& s)
{
    for (auto _ : s) {
        Conexion c(QStringLiteral("bench-suma"));
        c.abrir(parametros(g_baseCapa));
        g_segundos["sumar capa"] = medir([&] {
            Recordset r = c.consultar(QString::fromLatin1(kSuma));
            long long total = 0;
            for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
                total += r.monto(QStringLiteral("Saldo")).centimos();
            benchmark::DoNotOptimize(total);
        });
    }
}

void BM_SumarCrudo(benchmark::State& s)
{
    for (auto _ : s) {
        g_segundos["sumar crudo"] = medir([&] {
            long long t = motor() == Motor::SQLite ? sumarSqlite(parametros(g_baseCruda).baseDatos) : sumarPg(g_baseCruda);
            benchmark::DoNotOptimize(t);
        });
    }
}

} // namespace

BENCHMARK(BM_InsertarCapa)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertarCrudo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumarCapa)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumarCrudo)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ins = g_segundos["insertar capa"] / g_segundos["insertar crudo"];
    const double sum = g_segundos["sumar capa"] / g_segundos["sumar crudo"];
    std::printf("\n%s, %d filas\n", qPrintable(nombreMotor(motor())), filas());
    std::printf("insertar: capa %.2f s, crudo %.2f s, razón %.2f\n", g_segundos["insertar capa"], g_segundos["insertar crudo"], ins);
    std::printf("sumar:    capa %.4f s, crudo %.4f s, razón %.2f\n", g_segundos["sumar capa"], g_segundos["sumar crudo"], sum);
    return 0;
}
