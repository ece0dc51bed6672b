#pragma once
// What every benchmark shares: the engine and the sizes from the
// environment, a fresh migrated database on either engine, a raw
// connection to it on the engine's own C interface (sqlite3*, PGconn*)
// opened before any clock starts, the record of the statements a round of
// the program's work runs and their replay on the raw connection, and the
// alternating rounds of both sides with their ratio.
//
//   LIBRANTA_BENCH_ENGINE=SQLITE|POSTGRESQL  (PostgreSQL: the LIBRANTA_TEST_PG* server)
//   LIBRANTA_BENCH_ROWS=<size>               (each benchmark says what it counts)
//   LIBRANTA_BENCH_RUNS=<rounds of each side>
//   LIBRANTA_BENCH_SMOKE=1                   (a smoke run: no goal decides the exit status)
//
// A benchmark that cannot do its work says why on stderr and exits with 1.

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "database/nativo.h"
#include "database/observador.h"

namespace banco {

inline QString entorno(const char* n, const QString& d = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? d : QString::fromLocal8Bit(v);
}

[[noreturn]] inline void fallar(const QString& que)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(que));
    std::fflush(stdout);
    std::exit(1);
}

inline lib::Motor motor()
{
    const QString m = entorno("LIBRANTA_BENCH_ENGINE", QStringLiteral("SQLITE")).toUpper();
    if (m == QLatin1String("POSTGRESQL"))
        return lib::Motor::PostgreSQL;
    if (m != QLatin1String("SQLITE"))
        fallar(QStringLiteral("LIBRANTA_BENCH_ENGINE debe ser SQLITE o POSTGRESQL, no ") + m);
    return lib::Motor::SQLite;
}

// LIBRANTA_BENCH_ROWS, or the benchmark's own size.
inline int tamano(int porDefecto)
{
    bool ok = true;
    const int n = entorno("LIBRANTA_BENCH_ROWS", QString::number(porDefecto)).toInt(&ok);
    if (!ok || n < 1)
        fallar(QStringLiteral("LIBRANTA_BENCH_ROWS no es un número positivo"));
    return n;
}

inline int rondas(int porDefecto)
{
    return std::max(1, entorno("LIBRANTA_BENCH_RUNS", QString::number(porDefecto)).toInt());
}

inline bool humo() { return entorno("LIBRANTA_BENCH_SMOKE") == QLatin1String("1"); }

// The exit status of a benchmark whose goals were `cumplidas`: a smoke run
// asserts no figure.
inline int salida(bool cumplidas) { return cumplidas || humo() ? 0 : 2; }

inline double cargaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// Bytes on the heap now.
inline qint64 memoria()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The process's resident memory now and at its peak since the last
// reiniciarPico() (kernel's VmRSS and VmHWM), in bytes.
inline qint64 residente(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(qsizetype(std::strlen(campo))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
inline void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
inline qint64 picoResidente() { return residente("VmHWM:"); }
inline qint64 residenteAhora() { return residente("VmRSS:"); }

inline double cpuHilo()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Tiempo {
    double pared = 0, cpu = 0; // seconds
};

template <class F>
Tiempo medir(F&& f)
{
    const double c0 = cpuHilo();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpuHilo() - c0};
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- databases ---------------------------------------------------------------

inline lib::ParametrosConexion servidorPg(const QString& base)
{
    lib::ParametrosConexion p;
    p.motor = lib::Motor::PostgreSQL;
    p.servidor = entorno("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
    p.puerto = entorno("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
    p.usuario = entorno("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
    p.clave = entorno("LIBRANTA_TEST_PGPASSWORD");
    p.baseDatos = base;
    return p;
}

// A new empty database of the chosen engine: a file in a temporary folder
// (SQLite), or a database created on the server and dropped with this
// object, connections and all (PostgreSQL).
class BaseNueva {
public:
    explicit BaseNueva(const char* nombre)
    {
        if (!dir_.isValid())
            fallar(QStringLiteral("no hay carpeta temporal"));
        if (motor() == lib::Motor::SQLite) {
            p_.motor = lib::Motor::SQLite;
            p_.baseDatos = dir_.filePath(QLatin1String(nombre) + QStringLiteral(".db"));
            p_.crearSiFalta = true;
            return;
        }
        p_ = servidorPg(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(QCoreApplication::applicationPid()));
        try {
            lib::Conexion admin(QStringLiteral("banco-admin"));
            admin.abrir(servidorPg(QStringLiteral("postgres")));
            admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + p_.baseDatos);
            admin.ejecutar(QStringLiteral("CREATE DATABASE ") + p_.baseDatos + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
        } catch (const lib::ErrorBD& e) {
            fallar(QStringLiteral("no se creó la base en el servidor: ") + e.texto());
        }
        creada_ = true;
    }
    ~BaseNueva()
    {
        if (!creada_)
            return;
        try {
            lib::Conexion admin(QStringLiteral("banco-admin"));
            admin.abrir(servidorPg(QStringLiteral("postgres")));
            admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + p_.baseDatos + QStringLiteral(" WITH (FORCE)"));
        } catch (const lib::ErrorBD& e) {
            std::fprintf(stderr, "the database %s was not dropped: %s\n", qPrintable(p_.baseDatos), qPrintable(e.texto()));
        }
    }
    BaseNueva(const BaseNueva&) = delete;
    BaseNueva& operator=(const BaseNueva&) = delete;

    const lib::ParametrosConexion& parametros() const { return p_; }
    QString carpeta() const { return dir_.path(); }

    // `c` opened on this database with every migration applied.
    lib::Conexion& abrir(lib::Conexion& c) const
    {
        try {
            c.abrir(p_);
            lib::aplicarMigraciones(c);
        } catch (const lib::ErrorBD& e) {
            fallar(QStringLiteral("la base no abrió: ") + e.texto());
        }
        return c;
    }

private:
    QTemporaryDir dir_;
    lib::ParametrosConexion p_;
    bool creada_ = false;
};

// ---- the raw side --------------------------------------------------------------

// What a raw run read: rows, and the bytes of their values (integers and
// floating values 8, texts their length, nulls nothing).
struct Leido {
    qint64 filas = 0, bytes = 0;
};

// A connection on the engine's own C interface to the same database, with
// the settings the program's connection runs with (SQLite: foreign keys,
// full synchronous commits, the same wait for a lock).
class Crudo {
public:
    explicit Crudo(const lib::ParametrosConexion& p) : motor_(p.motor)
    {
        if (motor_ == lib::Motor::SQLite) {
            if (sqlite3_open_v2(p.baseDatos.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                fallar(QStringLiteral("sqlite3_open_v2: ") + QString::fromUtf8(sqlite3_errmsg(db_)));
            sqlite3_busy_timeout(db_, 30000);
            orden("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
            return;
        }
        const char* claves[] = {"host", "port", "user", "password", "dbname", nullptr};
        const QByteArray h = p.servidor.toUtf8(), po = QByteArray::number(p.puerto), u = p.usuario.toUtf8(),
                         pw = p.clave.toUtf8(), d = p.baseDatos.toUtf8();
        const char* valores[] = {h.constData(), po.constData(), u.constData(), pw.constData(), d.constData(), nullptr};
        pg_ = PQconnectdbParams(claves, valores, 0);
        if (PQstatus(pg_) != CONNECTION_OK)
            fallar(QStringLiteral("PQconnectdbParams: ") + QString::fromUtf8(PQerrorMessage(pg_)));
    }
    ~Crudo()
    {
        for (Sentencia& s : sentencias_)
            if (s.st)
                sqlite3_finalize(s.st);
        if (db_)
            sqlite3_close(db_);
        if (pg_)
            PQfinish(pg_);
    }
    Crudo(const Crudo&) = delete;
    Crudo& operator=(const Crudo&) = delete;

    lib::Motor motorCrudo() const { return motor_; }
    sqlite3* sqlite() const { return db_; }
    PGconn* pg() const { return pg_; }

    // Statements of no values run as they are ("BEGIN", "PRAGMA ...").
    void orden(const char* sql)
    {
        if (db_) {
            char* error = nullptr;
            if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK)
                fallar(QStringLiteral("%1: %2").arg(QLatin1String(sql), QString::fromUtf8(error)));
            return;
        }
        PGresult* r = PQexec(pg_, sql);
        const ExecStatusType e = PQresultStatus(r);
        if (e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK)
            fallar(QStringLiteral("%1: %2").arg(QLatin1String(sql), QString::fromUtf8(PQresultErrorMessage(r))));
        PQclear(r);
    }

    // Prepares a statement of "?" placeholders once; returns its number.
    // On PostgreSQL a statement planned by its values (lib::Plan) is kept
    // as text and runs as the unnamed statement, planned with its values
    // every run, as the program runs it.
    int preparar(const QString& sql, lib::Plan plan = lib::Plan::Guardado)
    {
        const QString clave = (plan == lib::Plan::PorValores ? QStringLiteral("V:") : QStringLiteral("G:")) + sql;
        const auto it = numeros_.constFind(clave);
        if (it != numeros_.constEnd())
            return *it;
        Sentencia s;
        s.sql = sql;
        if (db_) {
            const QByteArray t = sql.toUtf8();
            if (sqlite3_prepare_v3(db_, t.constData(), int(t.size()), SQLITE_PREPARE_PERSISTENT, &s.st, nullptr) != SQLITE_OK)
                fallar(QStringLiteral("sqlite3_prepare_v3: %1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db_)), sql));
        } else if (plan == lib::Plan::PorValores) {
            int n = 0;
            s.texto = lib::nativo::marcadoresPg(sql, n);
        } else {
            int n = 0;
            const QByteArray texto = lib::nativo::marcadoresPg(sql, n);
            s.nombre = "crudo_" + QByteArray::number(sentencias_.size());
            PGresult* r = PQprepare(pg_, s.nombre.constData(), texto.constData(), 0, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                fallar(QStringLiteral("PQprepare: %1\n%2").arg(QString::fromUtf8(PQresultErrorMessage(r)), sql));
            PQclear(r);
        }
        sentencias_.push_back(std::move(s));
        numeros_.insert(clave, int(sentencias_.size()) - 1);
        return int(sentencias_.size()) - 1;
    }

    // Values in the engine's form, made before any clock starts.
    struct Valores {
        std::vector<lib::nativo::Valor> v;
        std::vector<const char*> datos; // PostgreSQL
        std::vector<int> largos, formatos;
    };
    Valores valores(const QVariantList& l) const
    {
        Valores r;
        r.v.resize(size_t(l.size()));
        for (int i = 0; i < l.size(); ++i)
            r.v[size_t(i)].fijar(l[i], pg_ != nullptr);
        if (pg_)
            for (const lib::nativo::Valor& x : r.v) {
                r.datos.push_back(x.tipo() == lib::nativo::Valor::Nulo ? nullptr : x.datos());
                r.largos.push_back(x.largo());
                r.formatos.push_back(x.tipo() == lib::nativo::Valor::Bytes ? 1 : 0);
            }
        return r;
    }

    // Runs statement `n` with `v`, reading every value of every row.
    Leido correr(int n, const Valores& v)
    {
        Sentencia& s = sentencias_[size_t(n)];
        Leido l;
        if (db_) {
            sqlite3_stmt* st = s.st;
            for (size_t i = 0; i < v.v.size(); ++i) {
                const lib::nativo::Valor& x = v.v[i];
                const int k = int(i) + 1;
                switch (x.tipo()) {
                case lib::nativo::Valor::Nulo: sqlite3_bind_null(st, k); break;
                case lib::nativo::Valor::Entero: sqlite3_bind_int64(st, k, x.entero()); break;
                case lib::nativo::Valor::Real: sqlite3_bind_double(st, k, x.real()); break;
                case lib::nativo::Valor::Texto: sqlite3_bind_text(st, k, x.datos(), x.largo(), SQLITE_STATIC); break;
                case lib::nativo::Valor::Bytes: sqlite3_bind_blob(st, k, x.datos(), x.largo(), SQLITE_STATIC); break;
                }
            }
            const int columnas = sqlite3_column_count(st);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                ++l.filas;
                for (int c = 0; c < columnas; ++c)
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: sumidero_ ^= sqlite3_column_int64(st, c); l.bytes += 8; break;
                    case SQLITE_FLOAT: sumidero_ ^= qint64(sqlite3_column_double(st, c)); l.bytes += 8; break;
                    case SQLITE_NULL: break;
                    case SQLITE_BLOB: sumidero_ ^= qint64(quintptr(sqlite3_column_blob(st, c))); l.bytes += sqlite3_column_bytes(st, c); break;
                    default: sumidero_ ^= *sqlite3_column_text(st, c); l.bytes += sqlite3_column_bytes(st, c); break;
                    }
            }
            if (rc != SQLITE_DONE)
                fallar(QStringLiteral("sqlite3_step: %1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db_)), s.sql));
            sqlite3_reset(st);
            return l;
        }
        PGresult* r = s.nombre.isEmpty()
            ? PQexecParams(pg_, s.texto.constData(), int(v.v.size()), nullptr, v.datos.data(), v.largos.data(),
                           v.formatos.data(), 0)
            : PQexecPrepared(pg_, s.nombre.constData(), int(v.v.size()), v.datos.data(), v.largos.data(),
                             v.formatos.data(), 0);
        const ExecStatusType e = PQresultStatus(r);
        if (e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK)
            fallar(QStringLiteral("PQexecPrepared: %1\n%2").arg(QString::fromUtf8(PQresultErrorMessage(r)), s.sql));
        l.filas = PQntuples(r);
        const int columnas = PQnfields(r);
        for (int f = 0; f < l.filas; ++f)
            for (int c = 0; c < columnas; ++c)
                if (!PQgetisnull(r, f, c))
                {
                    sumidero_ ^= *PQgetvalue(r, f, c);
                    l.bytes += PQgetlength(r, f, c);
                }
        PQclear(r);
        return l;
    }

private:
    struct Sentencia {
        QString sql;
        sqlite3_stmt* st = nullptr;
        QByteArray nombre; // PostgreSQL, prepared
        QByteArray texto;  // PostgreSQL, planned by its values: the text with "$n"
    };
    lib::Motor motor_;
    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
    std::vector<Sentencia> sentencias_;
    QHash<QString, int> numeros_;
    qint64 sumidero_ = 0; // every value read goes here, so none is skipped
};

// The statements a round of the program's work ran on one connection,
// prepared on the raw connection with their values in the engine's form,
// to be run again there in the same order.
class Guion {
public:
    // Records what `ronda` runs on `c` (this round is not timed).
    template <class F>
    Guion(Crudo& crudo, const lib::Conexion& c, F&& ronda) : crudo_(crudo)
    {
        struct Visto {
            QString sql;
            QVariantList v;
            lib::Plan plan;
        };
        std::vector<Visto> vistos;
        const lib::ObservadorSentencias antes = lib::observarSentencias(
            [&](const lib::Conexion& de, const QString& sql, const QVariantList& v, lib::Plan plan) {
                if (&de == &c)
                    vistos.push_back({sql, v, plan});
            });
        ronda();
        lib::observarSentencias(antes);
        for (const auto& [sql, v, plan] : vistos) {
            Paso p;
            if (v.isEmpty() && esOrden(sql)) {
                p.orden = sql.toUtf8();
            } else {
                p.sentencia = crudo_.preparar(sql, plan);
                p.valores = crudo_.valores(v);
            }
            pasos_.push_back(std::move(p));
        }
        if (pasos_.empty())
            fallar(QStringLiteral("la ronda no corrió ninguna sentencia"));
    }

    int sentencias() const { return int(pasos_.size()); }

    Leido correr()
    {
        Leido total;
        for (const Paso& p : pasos_) {
            if (p.sentencia < 0) {
                crudo_.orden(p.orden.constData());
                continue;
            }
            const Leido l = crudo_.correr(p.sentencia, p.valores);
            total.filas += l.filas;
            total.bytes += l.bytes;
        }
        return total;
    }

private:
    static bool esOrden(const QString& sql)
    {
        for (const char* o : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"})
            if (sql.startsWith(QLatin1String(o), Qt::CaseInsensitive))
                return true;
        return false;
    }
    struct Paso {
        int sentencia = -1;
        QByteArray orden;
        Crudo::Valores valores;
    };
    Crudo& crudo_;
    std::vector<Paso> pasos_;
};

// ---- both sides, alternating ---------------------------------------------------

struct Comparacion {
    double capa = 0, crudo = 0, cpuCapa = 0, cpuCrudo = 0; // medians, seconds
    double razon() const { return crudo > 0 ? capa / crudo : 0; }
    double razonCpu() const { return cpuCrudo > 0 ? cpuCapa / cpuCrudo : 0; }
};

// `rondas` rounds of each side, alternating, each after `preparar`
// (untimed); prints the medians and the ratios, and against `meta` (a
// ratio, 0 for none) whether the goal is met (on the CPU time when
// `porCpu`).
template <class P, class A, class B>
Comparacion comparar(const char* nombre, int rondas, P&& preparar, A&& capa, B&& crudo, double meta = 0,
                     bool porCpu = false)
{
    std::vector<double> a, b, ca, cb;
    for (int i = 0; i < rondas; ++i) {
        preparar();
        const Tiempo t1 = medir(capa);
        preparar();
        const Tiempo t2 = medir(crudo);
        a.push_back(t1.pared);
        ca.push_back(t1.cpu);
        b.push_back(t2.pared);
        cb.push_back(t2.cpu);
    }
    Comparacion r{mediana(a), mediana(b), mediana(ca), mediana(cb)};
    const auto unidad = [](double s) { return s < 1 ? QStringLiteral("%1 ms").arg(s * 1e3, 0, 'f', 3) : QStringLiteral("%1 s").arg(s, 0, 'f', 3); };
    std::printf("| %s | %s | %s | %.2f | %s | %s | %.2f |", nombre, qPrintable(unidad(r.capa)), qPrintable(unidad(r.crudo)),
                r.razon(), qPrintable(unidad(r.cpuCapa)), qPrintable(unidad(r.cpuCrudo)), r.razonCpu());
    if (meta > 0)
        std::printf(" %s %.1f× (%s) |", (porCpu ? r.razonCpu() : r.razon()) <= meta ? "met" : "MISSED", meta, porCpu ? "CPU" : "wall");
    else
        std::printf(" — |");
    std::printf("\n");
    std::fflush(stdout);
    return r;
}

inline void encabezado(const QString& que, int rondas)
{
    std::printf("%s; %s; %d rounds of each side alternating, medians; load average %.1f\n\n"
                "| work | program | raw C interface | ratio | CPU program | CPU raw | ratio CPU | goal |\n"
                "|---|---|---|---|---|---|---|---|\n",
                qPrintable(que), motor() == lib::Motor::SQLite ? "SQLite" : "PostgreSQL", rondas, cargaMaquina());
    std::fflush(stdout);
}

// Runs a benchmark's body; an error of the database or any other stops
// it loudly.
template <class F>
int correr(F&& cuerpo)
{
    try {
        return cuerpo();
    } catch (const lib::ErrorBD& e) {
        fallar(QStringLiteral("%1\n%2").arg(e.texto(), e.sql()));
    } catch (const std::exception& e) {
        fallar(QString::fromLocal8Bit(e.what()));
    }
}

// Seeds rows many to a statement: `cabecera` is the INSERT up to VALUES,
// `marca` one row's placeholders; a row's values are appended and the
// statement runs every `porLote` rows and at vaciar().
class InsercionPorLotes {
public:
    InsercionPorLotes(lib::Conexion& c, QString cabecera, QString marca, int porLote = 400)
        : c_(c), cabecera_(std::move(cabecera)), marca_(std::move(marca)), porLote_(porLote)
    {
    }
    void agregar(const QVariantList& fila)
    {
        valores_ << fila;
        if (++filas_ == porLote_)
            vaciar();
    }
    void vaciar()
    {
        if (filas_ == 0)
            return;
        QStringList marcas;
        for (int i = 0; i < filas_; ++i)
            marcas << marca_;
        c_.ejecutar(cabecera_ + marcas.join(QStringLiteral(", ")), valores_);
        valores_.clear();
        filas_ = 0;
    }

private:
    lib::Conexion& c_;
    QString cabecera_, marca_;
    int porLote_;
    QVariantList valores_;
    int filas_ = 0;
};

} // namespace banco
