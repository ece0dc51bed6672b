/*
 * Keeps the list of test classes and runs it from main, and gives the tests their databases and
 * failure helpers. Classes enter the list through registrar; main then builds each one with its
 * factory, runs it and adds up the failures. Environment variables choose the engine, the
 * PostgreSQL server and, if wanted, a single class. A counter that is never reset gives each new
 * database its own name within the process.
 */
#include "testkit/prueba.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cstdio>
#include <vector>

#include "database/migraciones.h"

namespace prueba {

namespace {

// The name is kept as a bare pointer, so it must outlive the list, as a string literal does.
// Entries with baseDatos false are skipped on PostgreSQL.
struct Entrada {
    const char* nombre;
    Fabrica fabrica;
    bool baseDatos;
};

// Built on the first call, so it is ready even for a registrar call made while other global
// objects are still being initialized.
std::vector<Entrada>& registro()
{
    static std::vector<Entrada> r;
    return r;
}

lib::ParametrosConexion g_ultimos;
int g_contador = 0;

// A variable that is set but empty counts as not set.
QString env(const char* n, const QString& def = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? def : QString::fromLocal8Bit(v);
}

} // namespace

int registrar(const char* nombre, Fabrica f, bool baseDatos)
{
    registro().push_back({nombre, std::move(f), baseDatos});
    return int(registro().size());
}

// Any value other than POSTGRESQL, in upper or lower case, means SQLite.
lib::Motor motor()
{
    return env("LIBRANTA_TEST_ENGINE", QStringLiteral("SQLITE")).toUpper() == QLatin1String("POSTGRESQL")
        ? lib::Motor::PostgreSQL
        : lib::Motor::SQLite;
}

QString nombreMotor() { return lib::nombreMotor(motor()); }

// One folder for the whole process, created on first use and removed at exit.
QString carpetaTemporal()
{
    static QTemporaryDir dir;
    return dir.path();
}

// cambios replaces values in fila or adds columns to it. The map is sorted by key, so keys() and
// values() match in order: B=2 and A=1 give "(A, B) VALUES (?, ?)" with 1, 2.
void insertarFila(lib::Conexion& c, const QString& tabla, QVariantMap fila, const QVariantMap& cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        fila[it.key()] = it.value();
    QStringList marcas;
    for (qsizetype i = 0; i < fila.size(); ++i)
        marcas << QStringLiteral("?");
    c.ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabla, fila.keys().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
               fila.values());
}

lib::ParametrosConexion ultimosParametros() { return g_ultimos; }

// baseDatos is a file path for SQLite and a database name for PostgreSQL, the only engine that
// needs the server settings.
lib::ParametrosConexion parametrosDe(const QString& baseDatos)
{
    lib::ParametrosConexion p;
    p.motor = motor();
    p.baseDatos = baseDatos;
    if (p.motor == lib::Motor::PostgreSQL) {
        p.servidor = env("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
        p.puerto = env("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
        p.usuario = env("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
        p.clave = env("LIBRANTA_TEST_PGPASSWORD");
    }
    return p;
}

void abrirBaseNueva(lib::Conexion& c, bool migrar)
{
    ++g_contador;
    lib::ParametrosConexion p;
    if (motor() == lib::Motor::SQLite) {
        p = parametrosDe(carpetaTemporal() + QStringLiteral("/prueba%1.db").arg(g_contador));
        p.crearSiFalta = true;
    } else {
        // PostgreSQL creates a database from a connection to another one, so the usual "postgres"
        // database is opened first.
        p = parametrosDe(QStringLiteral("postgres"));
        // The process id keeps test programs running at the same time apart: the second database
        // of process 4321 is prueba_4321_2.
        const QString nombre = QStringLiteral("prueba_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_contador);
        {
            lib::Conexion admin(QStringLiteral("prueba-admin"));
            admin.abrir(p);
            // An earlier process may have had the same id and left its database behind.
            admin.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
            // template0 accepts any encoding, while template1 may refuse one that differs from its
            // own.
            admin.ejecutar(QStringLiteral("CREATE DATABASE ") + nombre + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
        }
        p.baseDatos = nombre;
    }
    c.abrir(p);
    // Stored once the database is open and with its final name, so a test can open a second
    // connection to it.
    g_ultimos = p;
    if (migrar)
        lib::aplicarMigraciones(c);
}

bool hayPdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// Gives an empty string when the tool is missing, takes over 30 seconds or fails; hayPdftotext()
// singles out the first case. The last "-" sends the text to standard output.
QString textoPdf(const QString& pdf)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty())
        return QString();
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Makes the given event on the table fail for rows that meet cuando, an SQL condition over NEW or
// OLD. The trigger's name is fixed, so a second call on the same database fails.
void fallarEscritura(lib::Conexion& c, const QString& tabla, const QString& evento, const QString& cuando)
{
    if (c.motor() == lib::Motor::SQLite) {
        c.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON %2 WHEN %3 "
                                  "BEGIN SELECT RAISE(ABORT, 'falla inyectada'); END")
                       .arg(evento, tabla, cuando));
        return;
    }
    // The trigger needs its function first. On a DELETE there is no NEW, and returning null would
    // silently skip the row, so OLD is returned.
    c.ejecutar(QStringLiteral("CREATE FUNCTION falla_prueba() RETURNS trigger AS $$ BEGIN IF %1 THEN "
                              "RAISE EXCEPTION 'falla inyectada'; END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; "
                              "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                   .arg(cuando));
    c.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION falla_prueba()")
                   .arg(evento, tabla));
}

void llenarDisco(lib::Conexion& c, const QString& tabla)
{
    if (c.motor() == lib::Motor::SQLite) {
        // Capping the file at its present size makes a write fail once it needs a new page; rows
        // that fit in free space still go in. The limit covers the whole database, so tabla counts
        // only for PostgreSQL.
        const qlonglong paginas = c.valor(QStringLiteral("PRAGMA page_count")).toLongLong();
        c.valor(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
        return;
    }
    c.ejecutar(QStringLiteral("CREATE FUNCTION lleno() RETURNS trigger AS $$ BEGIN "
                              "RAISE EXCEPTION 'could not extend file: No space left on device' "
                              "USING ERRCODE = 'disk_full'; END $$ LANGUAGE plpgsql"));
    c.ejecutar(QStringLiteral("CREATE TRIGGER lleno BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION lleno()").arg(tabla));
}

} // namespace prueba

int main(int argc, char** argv)
{
    // Set before QApplication is built, since that is when Qt picks its platform; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("libranta-pruebas"));
    const bool soloBD = prueba::motor() == lib::Motor::PostgreSQL;
    const QString solo = QString::fromLocal8Bit(qgetenv("LIBRANTA_TEST_ONLY"));
    int fallos = 0;
    int corridas = 0;
    for (const auto& e : prueba::registro()) {
        if (soloBD && !e.baseDatos)
            continue;
        if (!solo.isEmpty() && solo != QLatin1String(e.nombre))
            continue;
        // Built only now, with the application running, and destroyed before the next class
        // starts.
        std::unique_ptr<QObject> obj(e.fabrica());
        // qExec returns the number of failed tests in the class, so fallos adds up tests.
        fallos += QTest::qExec(obj.get(), argc, argv);
        ++corridas;
    }
    std::printf("== %d test classes on %s, %d failed\n", corridas, qPrintable(prueba::nombreMotor()), fallos);
    // Reduced to 0 or 1 because a Unix exit status keeps only eight bits, and 256 failures would
    // read as success.
    return fallos == 0 ? 0 : 1;
}
