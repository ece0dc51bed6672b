#include <QElapsedTimer>
#include <cstdio>
#include <QProcess>
#include <QRandomGenerator>

#include "assets/cierreejercicio.h"
#include "assets/tests/datos_cierre.h"

using namespace lib;
using prueba::contar;

// A year-end closing killed (SIGKILL) at a random moment leaves the year
// either fully closed or untouched. Each trial builds a fresh database, has
// a child process (this program, slot "hijo") run the closing on it and
// kills it after a random delay within the time a whole closing takes.
// LIBRANTA_CIERRE_PRUEBAS sets the trials (3 by default, the short round of
// the test run; tools/cierre_kill9.sh runs 50 on each engine).
class PruebaCierreInterrumpido : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-cierre-interrumpido")};

    static bool esHijo() { return qEnvironmentVariableIsSet("LIBRANTA_CIERRE_BASE"); }

    // A year with some weight: 300 result accounts on one voucher, the
    // adjustments of the closing month recorded.
    void prepararAno()
    {
        prueba::abrirBaseDeCierre(c);
        c.ejecutar(QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES "
                                  "('J-1', 'J-1', 2020, 12, 'IPC'), ('J-1', 'J-1', 2020, 12, 'TRM')"));
        prueba::gastosDelAno(c, 300);
    }

    // 0 untouched, 1 fully closed, -1 anything in between.
    int estado()
    {
        const qlonglong ano = contar(c, QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = 'J-1'"));
        const qlonglong cierre = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '099'"));
        const qlonglong apertura = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '999'"));
        const qlonglong periodo = contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2021"));
        if (ano == 2019 && cierre == 0 && apertura == 0 && periodo == 0)
            return 0;
        // 300 expenses, the sale and the two costs closed, the loss
        // carried; the balance sheet opened on its accounts.
        if (ano == 2020 && cierre == 304 && apertura > 0 && periodo == 1)
            return 1;
        qWarning("a medias: Ano %lld, cierre %lld, apertura %lld, periodo %lld", ano, cierre, apertura, periodo);
        return -1;
    }

    // Runs the child and, with `matarTrasMs` >= 0, kills it that long after
    // it said it starts the closing. Returns the time from that moment to
    // its end.
    qint64 correrHijo(int matarTrasMs)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("LIBRANTA_CIERRE_BASE"), prueba::ultimosParametros().baseDatos);
        e.insert(QStringLiteral("LIBRANTA_TEST_ONLY"), QStringLiteral("PruebaCierreInterrumpido"));
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("hijo")});
        if (!p.waitForStarted(30000))
            qFatal("the closing's child process did not start");
        QByteArray salida;
        while (!salida.contains("INICIO") && p.waitForReadyRead(60000))
            salida += p.readAllStandardOutput();
        QElapsedTimer t;
        t.start();
        if (matarTrasMs >= 0 && !p.waitForFinished(matarTrasMs))
            p.kill();
        p.waitForFinished(60000);
        return t.elapsed();
    }

private slots:
    void init()
    {
        if (!esHijo())
            prepararAno();
    }
    void cleanup()
    {
        if (!esHijo())
            prueba::cerrarBaseDeActivos(c);
    }

    // The child: the closing on the database the parent names.
    void hijo()
    {
        if (!esHijo())
            QSKIP("only as the child of muerte_en_cualquier_momento");
        ParametrosConexion p;
        p.motor = prueba::motor();
        p.baseDatos = qEnvironmentVariable("LIBRANTA_CIERRE_BASE");
        if (p.motor == Motor::PostgreSQL) {
            p.servidor = qEnvironmentVariable("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
            p.puerto = qEnvironmentVariable("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
            p.usuario = qEnvironmentVariable("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
            p.clave = qEnvironmentVariable("LIBRANTA_TEST_PGPASSWORD");
        }
        c.abrir(p);
        CierreEjercicio k(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        const std::optional<FechasCierre> f = k.fechas();
        std::fputs("INICIO\n", stdout);
        std::fflush(stdout);
        const Resultado r = k.ejecutar(*f);
        QVERIFY2(r, qPrintable(r.mensaje() + QLatin1Char(' ') + r.detalle()));
    }

    void muerte_en_cualquier_momento()
    {
        if (esHijo())
            QSKIP("the parent's trial");
        const int pruebas = qEnvironmentVariableIntValue("LIBRANTA_CIERRE_PRUEBAS") > 0
                                ? qEnvironmentVariableIntValue("LIBRANTA_CIERRE_PRUEBAS")
                                : 3;
        // How long a whole closing takes.
        const qint64 entera = correrHijo(-1);
        QCOMPARE(estado(), 1);
        int cerrados = 0, intactos = 0;
        for (int k = 0; k < pruebas; ++k) {
            prueba::cerrarBaseDeActivos(c);
            prepararAno();
            correrHijo(int(QRandomGenerator::global()->bounded(entera + 1)));
            const int e = estado();
            QVERIFY2(e >= 0, qPrintable(QStringLiteral("prueba %1").arg(k)));
            (e == 1 ? cerrados : intactos)++;
        }
        qInfo("%d pruebas en %lld ms cada cierre: %d cerrados, %d intactos", pruebas, entera, cerrados, intactos);
    }
};

LIBRANTA_DB_TEST(PruebaCierreInterrumpido)
#include "cierreinterrumpido_test.moc"
