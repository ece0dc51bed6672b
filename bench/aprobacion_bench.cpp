// Approval of a pending voucher of 1,000 lines with one child voucher (two
// counterpart lines in a branch) into the ledger, new and reopened, from
// the confirmation to the commit (AprobacionComprobante::aprobar). The
// engine comes from LIBRANTA_TEST_ENGINE (SQLITE, or POSTGRESQL with the
// LIBRANTA_TEST_PG* server of ./test.sh):
//   LIBRANTA_TEST_ENGINE=SQLITE ./build-bench/bench/bench_aprobacion [lines] [rounds]

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/comun.h"
#include "database/conexion.h"
#include "journal/aprobacion.h"
#include "database/migraciones.h"

using namespace lib;

namespace {

const QStringList kTablas{QStringLiteral("REGISTRO"), QStringLiteral("CONSOLIDACION"), QStringLiteral("MOVIMIENTO"),
                          QStringLiteral("MOVIMIENTO_USUARIOS"), QStringLiteral("CORRCOMPROBANTE")};

void sembrar(Conexion& c, int n)
{
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) VALUES (?, 'EMPRESA', ?, 'J-1', 12, 2025)"),
                   {QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ANA', 'ANA', 1)"));
    Transaccion t(c);
    for (int i = 0; i < 200; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '1', 5, 0)"),
                   {QStringLiteral("1101%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CUENTA %1").arg(i)});
    for (int i = 1; i <= n; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "UsuarioCreador, Linea, GrupoLinea, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) "
                                  "VALUES ('J-1', 'J-1', '001', '', 'ANA', 'ANA', ?, ?, ?, ?, ?, ?, ?)"),
                   {i, i, QStringLiteral("1101%1").arg(i % 200, 3, 10, QLatin1Char('0')), QDate(2026, 3, 1 + i % 28),
                    qint64(i % 2 ? 123456 + i : 0), qint64(i % 2 ? 0 : 123456 + i - 1),
                    QStringLiteral("Descripción de la línea %1").arg(i)});
    for (int i = 1; i <= 2; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                                  "NumeroComprobante, Usuario, Linea, Cuenta, Fecha, ValorDebito, ValorCredito) "
                                  "VALUES ('J-1', 'J-1', 'S-1', 'J-1', '001', '', 'ANA', ?, '1101001', ?, ?, ?)"),
                   {i, QDate(2026, 3, 10), qint64(i == 1 ? 5000 : 0), qint64(i == 2 ? 5000 : 0)});
    t.confirmar();
    // Kind 0: the new voucher; kind 1: the same reopened as 001/1 (its
    // posted lines out of the books, its child 001/1 in S-1 kept).
    for (const QString& x : kTablas)
        c.ejecutar(QStringLiteral("CREATE TABLE M0_%1 AS SELECT * FROM %1").arg(x));
    c.ejecutar(QStringLiteral("UPDATE REGISTRO SET NumeroComprobante = '1'"));
    c.ejecutar(QStringLiteral("UPDATE CONSOLIDACION SET NumeroComprobante = '1'"));
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha) SELECT Empresa, Matriz, TipoComprobante, '1', Usuario, Linea, Cuenta, Fecha FROM REGISTRO"));
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, EmpresaConsolidacion, TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion) "
                              "SELECT Empresa, Matriz, TipoComprobante, '1', Usuario, Linea, Cuenta, Fecha, 'J-1', '001', '1' "
                              "FROM CONSOLIDACION"));
    for (const QString& x : kTablas)
        c.ejecutar(QStringLiteral("CREATE TABLE M1_%1 AS SELECT * FROM %1").arg(x));
}

void restaurar(Conexion& c, int k)
{
    Transaccion t(c);
    for (const QString& x : kTablas) {
        c.ejecutar(QStringLiteral("DELETE FROM ") + x);
        c.ejecutar(QStringLiteral("INSERT INTO %2 SELECT * FROM M%1_%2").arg(k).arg(x));
    }
    t.confirmar();
}

QString entorno(const char* n, const QString& def = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? def : QString::fromLocal8Bit(v);
}

// A fresh, migrated database of the engine LIBRANTA_TEST_ENGINE names.
void abrirBase(Conexion& c, const QString& carpeta)
{
    ParametrosConexion p;
    if (entorno("LIBRANTA_TEST_ENGINE", QStringLiteral("SQLITE")).toUpper() == QLatin1String("POSTGRESQL")) {
        p.motor = Motor::PostgreSQL;
        p.servidor = entorno("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
        p.puerto = entorno("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
        p.usuario = entorno("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
        p.clave = entorno("LIBRANTA_TEST_PGPASSWORD");
        p.baseDatos = QStringLiteral("postgres");
        const QString nombre = QStringLiteral("bench_aprobacion_%1").arg(QCoreApplication::applicationPid());
        {
            Conexion admin(QStringLiteral("bench-admin"));
            admin.abrir(p);
            admin.ejecutar(QStringLiteral("CREATE DATABASE ") + nombre + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
        }
        p.baseDatos = nombre;
    } else {
        p.motor = Motor::SQLite;
        p.baseDatos = carpeta + QStringLiteral("/bench.db");
        p.crearSiFalta = true;
    }
    c.abrir(p);
    aplicarMigraciones(c);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int rondas = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    QTemporaryDir carpeta;
    Conexion& c = Conexion::principal();
    abrirBase(c, carpeta.path());
    sembrar(c, n);

    ContextoRegistro x;
    x.EmpresaActual = x.MatrizActual = QStringLiteral("J-1");
    x.UsuarioActual = QStringLiteral("ANA");
    x.MesProceso = 3;
    x.AnoProceso = 2026;
    std::printf("%s, %d lines + 2 counterpart lines, median of %d rounds\n", qPrintable(nombreMotor(c.motor())), n, rondas);
    for (int k : {0, 1}) {
        std::vector<double> ms;
        for (int r = 0; r < rondas; ++r) {
            restaurar(c, k);
            ComprobanteAprobado hecho;
            QElapsedTimer t;
            t.start();
            const Resultado res = AprobacionComprobante(c, x).aprobar(
                {QStringLiteral("001"), k == 0 ? QString() : QStringLiteral("1"), QStringLiteral("ANA"), QDate(2026, 3, 20)}, hecho);
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (!res) {
                std::printf("failed: %s\n", qPrintable(res.mensaje()));
                return 1;
            }
        }
        std::printf("  %-28s %8.1f ms (min %.1f, max %.1f)\n", k == 0 ? "approve new voucher" : "approve reopened voucher",
                    banco::mediana(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
    }
    const bool servidor = c.motor() == Motor::PostgreSQL;
    const QString base = c.baseDatos();
    c.cerrar();
    if (servidor) {
        ParametrosConexion p;
        p.motor = Motor::PostgreSQL;
        p.servidor = entorno("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
        p.puerto = entorno("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
        p.usuario = entorno("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
        p.clave = entorno("LIBRANTA_TEST_PGPASSWORD");
        p.baseDatos = QStringLiteral("postgres");
        Conexion admin(QStringLiteral("bench-admin"));
        admin.abrir(p);
        admin.ejecutar(QStringLiteral("DROP DATABASE ") + base);
    }
    return 0;
}
