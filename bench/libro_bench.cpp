// The monthly auxiliary ledger of December of a calendar-year company over
// one year of posted lines (1,000,000 by default: about 600 accounts, 3,000
// third parties, vouchers of ten lines, the year's opening voucher), from
// the call to the finished rows, against one raw scan of the same rows by
// the engine's own command-line client (sqlite3, psql: every column the
// ledger reads, same company and dates, output to /dev/null).
//
//   LIBRANTA_BENCH_ENGINE=SQLITE|POSTGRESQL  (PostgreSQL reads LIBRANTA_TEST_PG*)
//   LIBRANTA_BENCH_ROWS=1000000
//   LIBRANTA_BENCH_RUNS=3                    (the best run of each side counts)
//   LIBRANTA_BENCH_DB=<file>                 (SQLite: keep the loaded database there
//                                             and load it only when the file is missing)

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "database/monto.h"
#include "ledgers/libroauxiliar.h"

using namespace lib;

namespace {

constexpr int kCuentas = 600;
constexpr int kTerceros = 3000;
constexpr int kTercerosPorCuenta = 10;
constexpr int kLineasPorComprobante = 10;
constexpr int kFilasPorInsercion = 400;
const QString kEmpresa = QStringLiteral("J-1");
const QDate kInicio(2025, 1, 1);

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

ParametrosConexion parametros(const QString& base, const QTemporaryDir& dir)
{
    ParametrosConexion p;
    p.motor = motor();
    if (p.motor == Motor::SQLite) {
        p.baseDatos = dir.filePath(base + QStringLiteral(".db"));
        p.crearSiFalta = true;
    } else {
        p.servidor = env("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
        p.puerto = env("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
        p.usuario = env("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
        p.clave = env("LIBRANTA_TEST_PGPASSWORD");
        p.baseDatos = base;
    }
    return p;
}

QString cuenta(int i) { return QString::number(110100 + i); }
QString tercero(int i) { return QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')); }

struct Linea {
    QString tipo, numero;
    int linea;
    QString cuenta;
    QDate fecha;
    QString tercero;
    qint64 debito, credito;
};

class Cargador {
public:
    explicit Cargador(Conexion& c) : c_(c) {}
    void agregar(const Linea& l)
    {
        valores_ << kEmpresa << kEmpresa << l.tipo << l.numero << QStringLiteral("ANA") << l.linea << l.cuenta << l.fecha
                 << QStringLiteral("FC") << QStringLiteral("F-") + l.numero << l.tercero
                 << QVariant::fromValue(Monto::centimos(l.debito)) << QVariant::fromValue(Monto::centimos(l.credito))
                 << QStringLiteral("LINEA %1 DEL COMPROBANTE %2").arg(l.linea).arg(l.numero);
        if (++filas_ == kFilasPorInsercion)
            vaciar();
    }
    void vaciar()
    {
        if (filas_ == 0)
            return;
        QStringList marcas;
        for (int i = 0; i < filas_; ++i)
            marcas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '*', ?, ?, ?)");
        c_.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                   "Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, CentroCosto, ValorDebito, "
                                   "ValorCredito, Descripcion) VALUES ")
                        + marcas.join(QStringLiteral(", ")),
                    valores_);
        valores_.clear();
        filas_ = 0;
    }

private:
    Conexion& c_;
    QVariantList valores_;
    int filas_ = 0;
};

// The catalogue rows and the year's lines.
void sembrar(Conexion& c, int lineas)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'COMERCIAL LIBRANTA', 1, ?, 12)"),
               {kEmpresa, kEmpresa});
    for (int i = 0; i < kCuentas; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '1101', 5, 0)"),
                   {cuenta(i), QStringLiteral("CUENTA %1").arg(i)});
    for (int i = 0; i < kTerceros; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {tercero(i), QStringLiteral("TERCERO %1").arg(i)});
    Cargador carga(c);
    int hechas = 0;
    // The opening voucher: one line per pair on January 1.
    for (int a = 0; a < kCuentas && hechas < lineas; ++a)
        for (int k = 0; k < kTercerosPorCuenta && hechas < lineas; ++k, ++hechas) {
            const qint64 m = 100000 + a * 10 + k;
            carga.agregar({QStringLiteral("999"), QStringLiteral("1"), hechas + 1, cuenta(a), kInicio,
                           tercero((a * 5 + k) % kTerceros), a % 2 ? 0 : m, a % 2 ? m : 0});
        }
    const QStringList tipos{QStringLiteral("010"), QStringLiteral("016"), QStringLiteral("005"), QStringLiteral("009")};
    const int comprobantes = (lineas - hechas + kLineasPorComprobante - 1) / kLineasPorComprobante;
    for (int v = 0; v < comprobantes && hechas < lineas; ++v) {
        const QDate fecha = kInicio.addDays(qint64(v) * 365 / comprobantes);
        for (int k = 1; k <= kLineasPorComprobante && hechas < lineas; ++k, ++hechas) {
            const int a = (v * 7 + k * 13) % kCuentas;
            const qint64 m = qint64(v % 100000) * k + 1;
            carga.agregar({tipos[v % tipos.size()], QString::number(v + 2), k, cuenta(a), fecha,
                           tercero((a * 5 + v % kTercerosPorCuenta) % kTerceros), k % 2 ? m : 0, k % 2 ? 0 : m});
        }
    }
    carga.vaciar();
    t.confirmar();
}

template <class F>
double mejor(int veces, F&& f)
{
    double m = 1e99;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        m = std::min(m, t.nsecsElapsed() / 1e9);
    }
    return m;
}

const char* kBarrido =
    "SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, TipoDocumento, Documento, "
    "Tercero, CentroCosto, ValorDebito, ValorCredito, Descripcion FROM MOVIMIENTO "
    "WHERE Matriz = 'J-1' AND Empresa = 'J-1' AND Fecha BETWEEN '2025-01-01' AND '2025-12-31'";

// One raw scan by the engine's command-line client, output discarded.
void barrer(const ParametrosConexion& p)
{
    QProcess q;
    q.setStandardOutputFile(QProcess::nullDevice());
    if (p.motor == Motor::SQLite) {
        q.start(QStringLiteral("sqlite3"), {p.baseDatos, QString::fromLatin1(kBarrido)});
    } else {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!p.clave.isEmpty())
            e.insert(QStringLiteral("PGPASSWORD"), p.clave);
        q.setProcessEnvironment(e);
        q.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), p.servidor,
                                         QStringLiteral("-p"), QString::number(p.puerto), QStringLiteral("-U"), p.usuario,
                                         QStringLiteral("-d"), p.baseDatos, QStringLiteral("-c"), QString::fromLatin1(kBarrido)});
    }
    if (!q.waitForFinished(-1) || q.exitCode() != 0)
        std::fprintf(stderr, "the client failed: %s\n", q.readAllStandardError().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lineas = env("LIBRANTA_BENCH_ROWS", QStringLiteral("1000000")).toInt();
    const int veces = std::max(1, env("LIBRANTA_BENCH_RUNS", QStringLiteral("3")).toInt());
    QTemporaryDir dir;
    const QString base = QStringLiteral("bench_libro_%1").arg(QCoreApplication::applicationPid());
    ParametrosConexion p = parametros(base, dir);
    const QString guardada = env("LIBRANTA_BENCH_DB");
    const bool cargar = p.motor == Motor::PostgreSQL || guardada.isEmpty() || !QFileInfo::exists(guardada);
    if (p.motor == Motor::SQLite && !guardada.isEmpty())
        p.baseDatos = QFileInfo(guardada).absoluteFilePath();
    if (p.motor == Motor::PostgreSQL) {
        Conexion admin(QStringLiteral("bench-admin"));
        admin.abrir(parametros(QStringLiteral("postgres"), dir));
        admin.ejecutar(QStringLiteral("CREATE DATABASE ") + base + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    }
    int resultado = 0;
    {
        Conexion c(QStringLiteral("bench-libro"));
        c.abrir(p);
        aplicarMigraciones(c);
        if (cargar) {
            QElapsedTimer t;
            t.start();
            sembrar(c, lineas);
            if (p.motor == Motor::PostgreSQL)
                c.ejecutar(QStringLiteral("ANALYZE MOVIMIENTO"));
            else
                c.ejecutar(QStringLiteral("ANALYZE"));
            std::printf("%s: %d lines loaded in %.1f s\n", qPrintable(nombreMotor(p.motor)), lineas, t.elapsed() / 1000.0);
        }

        ConsultaLibro q;
        q.ano = 2025;
        q.mesDesde = q.mesHasta = 12;
        q.empresa = q.matriz = kEmpresa;
        q.inicioEjercicio = kInicio;
        int filas = 0;
        const double libro = mejor(veces, [&] { filas = LibroAuxiliar(c).filas(VarianteLibro::mensual(), q).cantidad(); });
        const double cliente = mejor(veces, [&] { barrer(p); });
        std::printf("ledger of December: %.3f s (%d rows)\nraw scan by the client: %.3f s\nratio: %.2f\n", libro, filas,
                    cliente, libro / cliente);
        resultado = libro <= 2 * cliente ? 0 : 1;
    }
    if (p.motor == Motor::PostgreSQL) {
        Conexion admin(QStringLiteral("bench-admin"));
        admin.abrir(parametros(QStringLiteral("postgres"), dir));
        admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + base);
    }
    return resultado;
}
