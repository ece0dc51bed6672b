/*
 * Checks how a connection opens a database, by opening real ones and then looking at the settings,
 * the files on disk and the migrations recorded. Most tests use the shared connection c, which is
 * closed after each of them so that the next can open its own database. The tests tied to SQLite
 * files skip themselves on another engine. The simultaneous test runs on either: its threads open
 * connections of their own from one set of parameters, and c is opened again afterwards to look at
 * the result.
 */
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <latch>
#include <sqlite3.h>
#include <thread>
#include <vector>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// Sizes the latch, the result slots and the threads alike. A latch counting more than the threads
// started would never open, and all of them would wait for ever.
constexpr int Estaciones = 8;

// Runs `trabajo(i)` on `Estaciones` threads released together; each opens
// its own connection inside. Returns the texts of the failures.
QStringList enParalelo(const std::function<void(int)>& trabajo)
{
    std::latch salida(Estaciones);
    // One slot per thread, sized before any starts: thread i writes only fallos[i] and the vector
    // never grows, so no lock is needed.
    std::vector<QString> fallos(Estaciones);
    std::vector<std::thread> hilos;
    for (int i = 0; i < Estaciones; ++i)
        hilos.emplace_back([&, i] {
            // Holds each thread until the last one has arrived, so the openings really compete
            // instead of running one after another as the threads are created.
            salida.arrive_and_wait();
            // An exception that left a thread's function would end the whole process, so it is
            // turned into text here and reported by the caller.
            try {
                trabajo(i);
            } catch (const ErrorBD& e) {
                fallos[i] = e.texto();
            } catch (const std::exception& e) {
                fallos[i] = QString::fromUtf8(e.what());
            }
        });
    // Joining comes before reading fallos: it makes the threads' writes visible, and the lambdas
    // hold references to locals of this function.
    for (auto& h : hilos)
        h.join();
    QStringList r;
    for (const QString& f : fallos)
        if (!f.isEmpty())
            r << f;
    return r;
}

// Mask of the group and other permission bits. ANDed with a file's permissions it must give an
// empty set for a file that only its owner can use.
QFileDevice::Permissions ajenos()
{
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
}

} // namespace

// Opening a database: the settings every SQLite connection must run with,
// files created only when asked for and owner-only, and workstations
// migrating one new database at once.
class PruebaApertura : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-apertura")};

    static ParametrosConexion sqliteEn(const QString& archivo, bool crear)
    {
        ParametrosConexion p;
        p.motor = Motor::SQLite;
        p.baseDatos = archivo;
        p.crearSiFalta = crear;
        return p;
    }

private slots:
    void cleanup() { c.cerrar(); }

    void ajustes_de_sqlite()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        prueba::abrirBaseNueva(c, false);
        // SQLite keeps foreign_keys and synchronous per connection, not in the file, so they have
        // to be set at each opening.
        QCOMPARE(c.valor(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        QCOMPARE(c.valor(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // FULL: a commit is on disk when it returns.
        QCOMPARE(c.valor(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    }

    void sin_diario_wal_no_se_abre()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        // Another program holds the file exclusively in its rollback
        // journal: WAL cannot be set, and the file is not opened without it.
        const QString archivo = prueba::carpetaTemporal() + QStringLiteral("/exclusiva.db");
        sqlite3* otro = nullptr;
        QCOMPARE(sqlite3_open(archivo.toUtf8().constData(), &otro), SQLITE_OK);
        // In exclusive locking mode SQLite keeps the file lock after the CREATE TABLE commits, and
        // BEGIN EXCLUSIVE holds a transaction open on top. The CREATE also writes the file, so the
        // opening below can ask for an existing one.
        QCOMPARE(sqlite3_exec(otro, "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE X (A INTEGER); BEGIN EXCLUSIVE;", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        ParametrosConexion p = sqliteEn(archivo, false);
        p.segundosEspera = 1;
        try {
            c.abrir(p);
            QFAIL("opened without the WAL journal");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.texto().contains(QLatin1String("diario WAL")) && e.texto().contains(QLatin1String("exclusiva.db")),
                     qPrintable(e.texto()));
        }
        // The failed opening must leave c closed, since the same object is opened again below.
        QVERIFY(!c.abierta());
        // Closing the handle rolls back its open transaction and gives up the lock, which is all
        // that kept WAL from being set.
        sqlite3_close(otro);
        c.abrir(p); // released: opens
        QCOMPARE(c.valor(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    void archivo_que_falta_no_se_crea()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        const QString archivo = prueba::carpetaTemporal() + QStringLiteral("/no-esta.db");
        try {
            c.abrir(sqliteEn(archivo, false));
            QFAIL("a missing file was opened");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.texto(), QStringLiteral("No existe la base de datos ") + QDir::toNativeSeparators(archivo));
        }
        QVERIFY(!QFileInfo::exists(archivo));
        // A folder that is not there: nothing is created either.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.abrir(sqliteEn(prueba::carpetaTemporal() + QStringLiteral("/no/x.db"), true)));
        QVERIFY(!QFileInfo::exists(prueba::carpetaTemporal() + QStringLiteral("/no")));
        // Same path as the refused opening: only the create flag differs.
        c.abrir(sqliteEn(archivo, true));
        QVERIFY(QFileInfo::exists(archivo));
    }

    void archivos_nuevos_solo_del_dueno()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        const QString archivo = prueba::carpetaTemporal() + QStringLiteral("/privada.db");
        c.abrir(sqliteEn(archivo, true));
        // Writing makes SQLite create the -wal and -shm files. They are looked at while c is still
        // open, because closing the last connection normally removes them.
        c.ejecutar(QStringLiteral("CREATE TABLE CLAVES (Clave VARCHAR(20))"));
        c.ejecutar(QStringLiteral("INSERT INTO CLAVES (Clave) VALUES (?)"), {QStringLiteral("secreta")});
        for (const QString& sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QVERIFY2(QFileInfo::exists(archivo + sufijo), qPrintable(sufijo));
            QCOMPARE(QFile::permissions(archivo + sufijo) & ajenos(), QFileDevice::Permissions());
        }
    }

    void primeros_arranques_simultaneos()
    {
        // Eight workstations start together on one new, empty database:
        // every one connects and migrates, each migration runs once.
        ParametrosConexion p;
        if (prueba::motor() == Motor::SQLite) {
            p = sqliteEn(prueba::carpetaTemporal() + QStringLiteral("/simultaneos.db"), true);
        } else {
            // On a server engine the new database is made through c; its parameters are kept for
            // the threads and c is closed before they start.
            prueba::abrirBaseNueva(c, false);
            p = prueba::ultimosParametros();
            c.cerrar();
        }
        // Sum of what the threads report. With three migrations the returns could be 3 and seven
        // zeros, or 2, 1 and six zeros; a migration run twice would push the sum over the total.
        std::atomic<int> aplicadas{0};
        const QStringList fallos = enParalelo([&](int) {
            Conexion propia;
            propia.abrir(p);
            aplicadas += aplicarMigraciones(propia);
        });
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QLatin1Char('\n'))));
        const QVector<Migracion> todas = migracionesDisponibles();
        QCOMPARE(aplicadas.load(), int(todas.size()));
        c.abrir(p);
        QVector<int> esperadas;
        for (const Migracion& m : todas)
            esperadas << m.version;
        // Compares order as well as content: the recorded versions must come back in the order of
        // the program's list.
        QCOMPARE(versionesAplicadas(c), esperadas);
        QCOMPARE(aplicarMigraciones(c), 0);
    }
};

LIBRANTA_DB_TEST(PruebaApertura)
#include "apertura_test.moc"
