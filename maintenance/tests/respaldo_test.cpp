#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>

#include "maintenance/respaldo.h"
#include "maintenance/tests/datos_prueba.h"
#include "maintenance/zip.h"

using namespace lib;
using prueba::contar;

namespace {

// A SQLite copy opens and passes the integrity check; the rows of the
// third parties are there.
QString verificarSqlite(const QString& ruta, qlonglong& terceros)
{
    sqlite3* d = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &d, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(d);
        return QStringLiteral("no abre");
    }
    QString r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(d, "SELECT COUNT(*) FROM TERCERO", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        terceros = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(d);
    return r;
}

// A PostgreSQL dump is listed by pg_restore and names the table.
bool listaPg(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), ruta});
    return p.waitForFinished(-1) && p.exitCode() == 0 && p.readAllStandardOutput().contains("TABLE DATA");
}

// While it lives, no file of the process or of its children may grow past
// `bytes`: a write beyond fails as on a full disk (the signal that would
// end the process is ignored).
class LimiteArchivos {
public:
    explicit LimiteArchivos(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = antes_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteArchivos()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteArchivos(const LimiteArchivos&) = delete;
    LimiteArchivos& operator=(const LimiteArchivos&) = delete;

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};

} // namespace

class PruebaRespaldo : public QObject {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }
    QTemporaryDir dir_;

    void verificar(const QString& bak)
    {
        if (prueba::motor() == Motor::SQLite) {
            qlonglong terceros = -1;
            QCOMPARE(verificarSqlite(bak, terceros), QStringLiteral("ok"));
            QCOMPARE(terceros, contar(c(), QStringLiteral("SELECT COUNT(*) FROM TERCERO")));
            // Restored as the README says (a copy named in the settings),
            // the program's own connection opens it.
            QTemporaryDir r;
            const QString restaurada = r.filePath(QStringLiteral("restaurada.db"));
            QVERIFY(QFile::copy(bak, restaurada));
            Conexion k(QStringLiteral("restaurada"));
            ParametrosConexion p;
            p.motor = Motor::SQLite;
            p.baseDatos = restaurada;
            k.abrir(p);
            QCOMPARE(contar(k, QStringLiteral("SELECT COUNT(*) FROM TERCERO")), terceros);
            QCOMPARE(contar(k, QStringLiteral("SELECT MAX(Version) FROM VERSIONESQUEMA")),
                     contar(c(), QStringLiteral("SELECT MAX(Version) FROM VERSIONESQUEMA")));
            k.cerrar();
        } else {
            QVERIFY(listaPg(bak));
            // Restored into a new database (pg_restore -d), the program's
            // own connection opens it.
            ParametrosConexion p = prueba::ultimosParametros();
            const QString nueva = p.baseDatos + QStringLiteral("_r");
            c().ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nueva);
            c().ejecutar(QStringLiteral("CREATE DATABASE ") + nueva);
            QProcess r;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (!p.clave.isEmpty())
                env.insert(QStringLiteral("PGPASSWORD"), p.clave);
            r.setProcessEnvironment(env);
            QStringList args{QStringLiteral("--no-owner"), QStringLiteral("-d"), nueva, QStringLiteral("-h"), p.servidor,
                             QStringLiteral("-U"), p.usuario};
            if (p.puerto > 0)
                args << QStringLiteral("-p") << QString::number(p.puerto);
            r.start(QStringLiteral("pg_restore"), args << bak);
            QVERIFY(r.waitForFinished(-1));
            QVERIFY2(r.exitCode() == 0, r.readAllStandardError().constData());
            {
                Conexion k(QStringLiteral("restaurada"));
                p.baseDatos = nueva;
                k.abrir(p);
                QCOMPARE(contar(k, QStringLiteral("SELECT COUNT(*) FROM TERCERO")), contar(c(), QStringLiteral("SELECT COUNT(*) FROM TERCERO")));
                k.cerrar();
            }
            c().ejecutar(QStringLiteral("DROP DATABASE ") + nueva);
        }
    }

private slots:
    void init()
    {
        if (prueba::motor() == Motor::PostgreSQL && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            QSKIP("pg_dump is not installed");
        prueba::abrirBaseDeMantenimiento(c());
        c().ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES ('T1', 'UNO', '', 0, '1')"));
    }
    void cleanup() { prueba::cerrarBaseDeMantenimiento(c()); }

    void nombre_rechazado_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("vacio") << "   " << "Esriba un nombre para el respaldo de la base de datos...!";
        QTest::newRow("ruta") << "../fuera" << "El nombre del respaldo no puede contener una ruta...!";
    }
    void nombre_rechazado()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, mensaje);
        const Resultado r = RespaldoBD(c()).respaldar({nombre, dir_.path(), false});
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), QStringLiteral("TxtNombreRespaldo"));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList());
    }

    // The copy, twice under one name (the second replaces the first), and
    // the zipped copy, which alone stays; each restores and reads back.
    void respaldo_y_restauracion()
    {
        RespaldoBD r(c());
        qint64 ultimo = -1, total = 0;
        r.progreso = [&](qint64 h, qint64 t) { ultimo = h; total = t; };
        const PedidoRespaldo p{QStringLiteral("Respaldo"), dir_.path(), false};
        Resultado res = r.respaldar(p);
        QVERIFY2(res.ok(), qPrintable(res.mensaje()));
        QVERIFY(total > 0 && ultimo == total);
        verificar(RespaldoBD::rutaCopia(p));
        c().ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES ('T2', 'DOS', '', 0, '1')"));
        QVERIFY(r.respaldar(p).ok());
        verificar(RespaldoBD::rutaCopia(p));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Respaldo.BAK")});

        const PedidoRespaldo z{QStringLiteral("Comprimido"), dir_.path(), true};
        res = r.respaldar(z);
        QVERIFY2(res.ok(), qPrintable(res.mensaje()));
        QVERIFY(!QFile::exists(RespaldoBD::rutaCopia(z)));
        const QString extraida = dir_.filePath(QStringLiteral("extraida.BAK"));
        extraerDeZip(RespaldoBD::rutaArchivo(z), QStringLiteral("Comprimido.BAK"), extraida, qint64(1) << 32);
        verificar(extraida);
    }

    // A failing archive step keeps the only copy and says so; a failing
    // dump leaves nothing behind and is reported as a failure.
    void fallos()
    {
        const PedidoRespaldo z{QStringLiteral("Fallo"), dir_.path(), true};
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("Fallo.zip")));   // the archive cannot take its name
        Resultado res = RespaldoBD(c()).respaldar(z);
        QVERIFY(!res.ok());
        QVERIFY2(res.mensaje().startsWith(QStringLiteral("El respaldo se guardó en ")), qPrintable(res.mensaje()));
        QVERIFY(QFile::exists(RespaldoBD::rutaCopia(z)));
        verificar(RespaldoBD::rutaCopia(z));
        QVERIFY(QDir(dir_.path()).rmdir(QStringLiteral("Fallo.zip")));
        if (prueba::motor() == Motor::PostgreSQL) {
            RespaldoBD r(c());
            r.programaPgDump = QStringLiteral("/no/existe/pg_dump");
            const PedidoRespaldo p{QStringLiteral("SinPrograma"), dir_.path(), false};
            res = r.respaldar(p);
            QVERIFY(!res.ok());
            QVERIFY2(res.mensaje().startsWith(QStringLiteral("Respaldo no se realizo...!")), qPrintable(res.mensaje()));
            QVERIFY(!QFile::exists(RespaldoBD::rutaCopia(p)));
        }
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.BAK.*"), QStringLiteral("*.zip.*")}, QDir::Files), QStringList());
    }

    // The copy cannot be written whole (while it is written, or while it is
    // checked once written): the run says why in Spanish, with the system's
    // and the engine's words in the details, and leaves nothing in the
    // folder, not even the copy's side files.
    void escritura_fallida_data()
    {
        QTest::addColumn<bool>("alVerificar");
        QTest::newRow("al escribir") << false;
        if (prueba::motor() == Motor::SQLite)   // a dump is checked by reading it only
            QTest::newRow("al verificar") << true;
    }
    void escritura_fallida()
    {
        QFETCH(bool, alVerificar);
        RespaldoBD r(c());
        std::optional<LimiteArchivos> limite;
        if (alVerificar)
            r.progreso = [&](qint64 hecho, qint64 total) {
                if (total > 0 && hecho == total && !limite)
                    limite.emplace(4096);
            };
        else
            limite.emplace(4096);
        QTemporaryDir dir;
        const Resultado res = r.respaldar({QStringLiteral("Lleno"), dir.path(), false});
        limite.reset();
        QVERIFY(!res.ok());
        QVERIFY2(res.mensaje().startsWith(QStringLiteral("Respaldo no se realizo...!\nNo se pudo escribir la copia de la base "
                                                         "de datos: la copia excede el tamaño de archivo que el sistema permite.")),
                 qPrintable(res.mensaje()));
        // The engine's words (SQLite's own, or the dump program's, which speaks
        // in the C locale).
        QVERIFY2(res.detalle().contains(prueba::motor() == Motor::SQLite ? QStringLiteral("disk I/O error") : QStringLiteral("File too large")),
                 qPrintable(res.detalle()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};
LIBRANTA_DB_TEST(PruebaRespaldo)

#include "respaldo_test.moc"
