// Financial statements end to end (ledger read and roll-up, no rendering)
// over a generated ledger: 500,000 two-line vouchers (1,000,000 MOVIMIENTO
// lines) over about 600 accounts in one year, one head company.
//
//   LIBRANTA_BENCH_ENGINE=SQLITE|POSTGRESQL  (PostgreSQL reads LIBRANTA_TEST_PG*)
//   LIBRANTA_BENCH_ROWS=1000000               lines to generate
//   LIBRANTA_BENCH_CARPETA=/tmp/x             keep the SQLite file there
//   LIBRANTA_BENCH_REUSAR=1                   time the ledger left by a run before
//
// It prints the best and the median of five runs of the trial balance and
// of the balance sheet of December, the statement of the ledger read with
// its bound values (to run it in sqlite3 / psql), and the engine's plan of
// that read.

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "services/sesion.h"
#include "statements/estados.h"
#include "statements/mayor.h"

using namespace lib;

namespace {

const QString kEmpresa = QStringLiteral("J-12345678-9");
constexpr int kAno = 2024;

QString env(const char* n, const QString& d = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? d : QString::fromLocal8Bit(v);
}
bool postgres() { return env("LIBRANTA_BENCH_ENGINE", QStringLiteral("SQLITE")).toUpper() == QLatin1String("POSTGRESQL"); }

ParametrosConexion parametros(const QString& base)
{
    ParametrosConexion p;
    if (!postgres()) {
        p.motor = Motor::SQLite;
        p.baseDatos = base;
        p.crearSiFalta = true;
        return p;
    }
    p.motor = Motor::PostgreSQL;
    p.servidor = env("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
    p.puerto = env("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
    p.usuario = env("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
    p.clave = env("LIBRANTA_TEST_PGPASSWORD");
    p.baseDatos = base;
    return p;
}

// 6 classes x 100 detail accounts of 8 digits, with their parents.
QStringList cuentasDetalle()
{
    QStringList l;
    for (int k = 1; k <= 6; ++k)
        for (int j = 0; j < 100; ++j)
            l << QStringLiteral("%1101%2%3%4")
                     .arg(k)
                     .arg(j / 50 + 1)
                     .arg((j / 10) % 5 + 1, 2, 10, QLatin1Char('0'))
                     .arg(j % 10 + 1, 2, 10, QLatin1Char('0'));
    return l;
}

void sembrarCatalogo(Conexion& c)
{
    Transaccion t(c);
    QSet<QString> hechos;
    for (const QString& d : cuentasDetalle())
        for (int n : {1, 2, 4, 6, 8}) {
            const QString codigo = d.left(n);
            if (hechos.contains(codigo))
                continue;
            hechos.insert(codigo);
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, ?)"),
                       {codigo, QStringLiteral("CUENTA ") + codigo, n == 1 ? QStringLiteral("0") : d.left(n == 2 ? 1 : n - 2),
                        n == 1 ? 1 : n == 2 ? 2 : n == 4 ? 3 : n == 6 ? 4 : 5, n == 8 ? 0 : 1});
        }
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'BENCH', 1, ?, 12)"),
               {kEmpresa, kEmpresa});
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa, UtilidadEjercicio, PerdidaEjercicio) "
                              "VALUES (8, 'RIF', '31010101', '31010102')"));
    t.confirmar();
}

// One generated line: voucher i, line 1 (debit) or 2 (credit).
struct Linea {
    QByteArray tipo, numero, cuenta, fecha;
    long long debe, haber;
    int linea;
};
template <class F>
void generar(int lineas, F&& f)
{
    const QStringList cuentas = cuentasDetalle();
    QVector<QByteArray> cu;
    for (const QString& s : cuentas)
        cu << s.toLatin1();
    QRandomGenerator g(20240101);
    const QDate inicio(kAno, 1, 1);
    const int vouchers = lineas / 2;
    for (int i = 0; i < vouchers; ++i) {
        const QDate fecha = inicio.addDays(int(qint64(i) * 366 / vouchers));
        const char* tipo = i < 300 ? "999" : i >= vouchers - 300 ? "099" : (i % 3 ? "016" : "030");
        const long long monto = 100 + g.bounded(1000000);
        const QByteArray numero = QByteArray::number(i + 1);
        const QByteArray f8 = fecha.toString(Qt::ISODate).toLatin1();
        f(Linea{tipo, numero, cu[int(g.bounded(cuentas.size()))], f8, monto, 0, 1});
        f(Linea{tipo, numero, cu[int(g.bounded(cuentas.size()))], f8, 0, monto, 2});
    }
}

void insertarSqlite(const QString& archivo, int lineas)
{
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, "
                       "Fecha, ValorDebito, ValorCredito) VALUES (?1, ?1, ?2, ?3, 'BENCH', ?4, ?5, ?6, ?7, ?8)",
                       -1, &st, nullptr);
    const QByteArray e = kEmpresa.toLatin1();
    generar(lineas, [&](const Linea& l) {
        sqlite3_bind_text(st, 1, e.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, l.tipo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, l.numero.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, l.linea);
        sqlite3_bind_text(st, 5, l.cuenta.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, l.fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 7, l.debe);
        sqlite3_bind_int64(st, 8, l.haber);
        sqlite3_step(st);
        sqlite3_reset(st);
    });
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

PGconn* conectarPg(const QString& base)
{
    const ParametrosConexion p = parametros(base);
    const char* claves[] = {"host", "port", "user", "password", "dbname", nullptr};
    const QByteArray h = p.servidor.toUtf8(), po = QByteArray::number(p.puerto), u = p.usuario.toUtf8(),
                     pw = p.clave.toUtf8(), d = base.toUtf8();
    const char* valores[] = {h.constData(), po.constData(), u.constData(), pw.constData(), d.constData(), nullptr};
    return PQconnectdbParams(claves, valores, 0);
}

void insertarPg(const QString& base, int lineas)
{
    PGconn* c = conectarPg(base);
    PQclear(PQexec(c, "COPY MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, "
                      "ValorDebito, ValorCredito) FROM STDIN"));
    const QByteArray e = kEmpresa.toLatin1();
    QByteArray buf;
    generar(lineas, [&](const Linea& l) {
        buf += e + '\t' + e + '\t' + l.tipo + '\t' + l.numero + "\tBENCH\t" + QByteArray::number(l.linea) + '\t' + l.cuenta
            + '\t' + l.fecha + '\t' + QByteArray::number(l.debe) + '\t' + QByteArray::number(l.haber) + '\n';
        if (buf.size() > (1 << 20)) {
            PQputCopyData(c, buf.constData(), int(buf.size()));
            buf.clear();
        }
    });
    PQputCopyData(c, buf.constData(), int(buf.size()));
    PQputCopyEnd(c, nullptr);
    PQclear(PQgetResult(c));
    PQclear(PQexec(c, "VACUUM ANALYZE MOVIMIENTO"));
    PQfinish(c);
}

double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Wall time and the processor time of this program (the engine's own
// work included on SQLite; on PostgreSQL the server's work is elsewhere).
void medir(const char* nombre, const std::function<int()>& f)
{
    std::vector<double> t, cpu;
    int filas = 0;
    for (int i = 0; i < 7; ++i) {
        const std::clock_t c0 = std::clock();
        t.push_back(segundos([&] { filas = f(); }));
        cpu.push_back(double(std::clock() - c0) / CLOCKS_PER_SEC);
    }
    std::sort(t.begin(), t.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-28s mejor %.3f s  mediana %.3f s  cpu %.3f s  (%d filas)\n", nombre, t.front(), t[3], cpu.front(), filas);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lineas = env("LIBRANTA_BENCH_ROWS", QStringLiteral("1000000")).toInt();
    QTemporaryDir tmp;
    const QString carpeta = env("LIBRANTA_BENCH_CARPETA", tmp.path());
    QDir().mkpath(carpeta);
    QString base = postgres() ? QStringLiteral("bench_estados") : carpeta + QStringLiteral("/estados.db");

    const bool reusar = env("LIBRANTA_BENCH_REUSAR") == QLatin1String("1");
    if (!reusar && postgres()) {
        Conexion admin(QStringLiteral("bench-admin"));
        admin.abrir(parametros(QStringLiteral("postgres")));
        admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS bench_estados"));
        admin.ejecutar(QStringLiteral("CREATE DATABASE bench_estados"));
    } else if (!reusar) {
        QFile::remove(base);
    }
    if (!reusar) {
        {
            Conexion c(QStringLiteral("bench-esquema"));
            c.abrir(parametros(base));
            aplicarMigraciones(c);
            sembrarCatalogo(c);
        }
        const double carga = segundos([&] { postgres() ? insertarPg(base, lineas) : insertarSqlite(base, lineas); });
        std::printf("motor %s, %d líneas generadas en %.1f s\n", postgres() ? "PostgreSQL" : "SQLite", lineas, carga);
    }

    Conexion c(QStringLiteral("bench"));
    c.abrir(parametros(base));
    Sesion& s = sesion();
    s.EmpresaActual = s.MatrizActual = kEmpresa;
    s.UsuarioActual = QStringLiteral("BENCH");
    ParametrosEstado p = ParametrosEstado::desdeSesion();
    p.mes = 12;
    p.ano = QString::number(kAno);
    p.digitosCuenta = 8;

    const auto l = limitesPeriodo(12, kAno, 12);
    const FiltroEmpresa filtro{kEmpresa, kEmpresa, false};
    const QString sql = sqlLecturaMayor(c.dialecto(), false);
    const QVariantList valores = valoresLecturaMayor(filtro, *l);
    std::printf("\nlectura del mayor:\n%s\n%s\n\n", qPrintable(sql), qPrintable(Conexion::sqlConValores(sql, valores)));
    const QString explicar = postgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
    // PostgreSQL prepares no EXPLAIN: the plan is asked for with the values written in.
    const Recordset plan = postgres() ? c.consultar(explicar + Conexion::sqlConValores(sql, valores))
                                      : c.consultar(explicar + sql, valores);
    for (int i = 0; i < plan.cantidad(); ++i)
        std::printf("  %s\n", qPrintable(plan.valor(i, plan.columnas() - 1).toString()));
    std::printf("\n");

    medir("lectura del mayor", [&] { return int(leerMayor(c, filtro, *l).size()); });
    medir("lectura del mayor, saldos", [&] { return int(leerMayor(c, filtro, *l, SumasPedidas::Saldo).size()); });
    p.nivel = kNivelDetalle;
    medir("balance de prueba, detalle", [&] { return balanceDePrueba(c, p).cantidad(); });
    p.nivel = kLargoSubcuenta;
    medir("balance general, subcuenta", [&] { return balanceGeneral(c, p).cantidad(); });
    p.nivel = kLargoSubcuenta;
    medir("balance comparativo", [&] { return balanceComparativo(c, p).cantidad(); });
    if (!postgres())
        std::printf("\nbase: %s\n", qPrintable(base));
    return 0;
}
