#include <QLockFile>

#include "services/claves.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"
#include "testkit/prueba.h"

using namespace lib;

class PruebaArchivoServidor : public QObject {
    Q_OBJECT
private slots:
    void lineas_data()
    {
        QTest::addColumn<int>("lineas");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("cinco") << 5 << true;
        QTest::newRow("seis") << 6 << true;
        QTest::newRow("siete") << 7 << true;
        QTest::newRow("ocho") << 8 << false;
    }
    void lineas()
    {
        QFETCH(int, lineas);
        QFETCH(bool, aceptado);
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/srv%1.txt").arg(lineas);
        QStringList escritas;
        for (int i = 1; i <= lineas; ++i)
            escritas << QStringLiteral("valor %1").arg(i);
        escribirLineas(ruta, escritas);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith("\r\n"));
        QCOMPARE(QFile::permissions(ruta) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        if (aceptado)
            QCOMPARE(leerLineas(ruta, LineasArchivoServidor), escritas);
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, leerLineas(ruta, LineasArchivoServidor));
    }

    void archivo_vacio_y_faltante()
    {
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/vacio.txt");
        escribirLineas(ruta, {});
        QCOMPARE(leerLineas(ruta, 7), QStringList());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, leerLineas(ruta + QStringLiteral(".no"), 7));
    }

    void motor_de_la_linea_seis_data()
    {
        QTest::addColumn<QStringList>("config");
        QTest::addColumn<int>("motor");
        QTest::newRow("sqlite") << QStringList{"a.db", "", "", "", "", "SQLITE"} << int(Motor::SQLite);
        QTest::newRow("postgresql") << QStringList{"conta", "srv", "1", "u", "x", "POSTGRESQL"} << int(Motor::PostgreSQL);
        QTest::newRow("vacia sin servidor") << QStringList{"a.db", "", "", "", ""} << int(Motor::SQLite);
        QTest::newRow("vacia con servidor") << QStringList{"conta", "SRV", "1", "u", ""} << int(Motor::PostgreSQL);
        QTest::newRow("etiqueta antigua") << QStringList{"conta", "SRV", "1", "u", "", "SQL2005"} << int(Motor::PostgreSQL);
        QTest::newRow("minusculas") << QStringList{"a.db", "", "", "", "", "sqlite"} << int(Motor::SQLite);
    }
    void motor_de_la_linea_seis()
    {
        QFETCH(QStringList, config);
        QFETCH(int, motor);
        QCOMPARE(int(motorDeConfig(config)), motor);
    }

    void parametros()
    {
        ParametrosConexion p = parametrosDeConfig({QStringLiteral(" conta "), QStringLiteral(" DB.EJEMPLO.COM:6543 "), QStringLiteral("1"),
                                                   QStringLiteral("contador"), QStringLiteral("x"), QStringLiteral("POSTGRESQL")},
                                                  QStringLiteral("cl'a;ve"), QStringLiteral("/d"));
        QCOMPARE(p.baseDatos, QStringLiteral("conta"));
        QCOMPARE(p.servidor, QStringLiteral("db.ejemplo.com"));
        QCOMPARE(p.puerto, 6543);
        QCOMPARE(p.usuario, QStringLiteral("contador"));
        QCOMPARE(p.clave, QStringLiteral("cl'a;ve")); // passed to the driver as it is
        // Authentication 0 (or empty): the operating-system account, no login sent.
        p = parametrosDeConfig({QStringLiteral("conta"), QStringLiteral("srv"), QStringLiteral(""), QStringLiteral("u"), QStringLiteral("x")},
                               QStringLiteral("k"), QStringLiteral("/d"));
        QVERIFY(p.usuario.isEmpty());
        QVERIFY(p.clave.isEmpty());
        p = parametrosDeConfig({QStringLiteral("libranta.db")}, {}, QStringLiteral("/d"));
        QCOMPARE(p.motor, Motor::SQLite);
        QCOMPARE(p.baseDatos, QStringLiteral("/d/libranta.db"));
    }

    void una_sola_copia()
    {
        const QString nombre = QStringLiteral("libranta-prueba-%1").arg(QCoreApplication::applicationPid());
        auto primera = tomarInstanciaUnica(nombre);
        QVERIFY(primera);
        QVERIFY(!tomarInstanciaUnica(nombre));
        primera.reset();
        QVERIFY(tomarInstanciaUnica(nombre));
    }
};

class PruebaArranque : public QObject {
    Q_OBJECT
private slots:
    void base_nueva_y_administrador()
    {
        Conexion c(QStringLiteral("prueba-arranque"));
        prueba::abrirBaseNueva(c, true);
        QVERIFY(!hayUsuarios(c));
        crearAdministrador(c, QStringLiteral(" secreto "));
        QVERIFY(hayUsuarios(c));
        const QString hash = c.valor(QStringLiteral("SELECT Paswod FROM USUARIOS WHERE CodUsuario = 'ADMIN'")).toString();
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(verificarHashClave(hash, QStringLiteral("SECRETO")));
        QVERIFY(!verificarHashClave(hash, QStringLiteral("otra")));
        QVERIFY(!verificarHashClave(QString(), QString()));
        QCOMPARE(c.valor(QStringLiteral("SELECT CodGrupo FROM USUARIOGRUPO WHERE CodUsuario = 'ADMIN'")).toString(), QStringLiteral("SISTEMAS"));
    }

    void nuevo_archivo_sqlite_se_crea()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        const QString datos = prueba::carpetaTemporal() + QStringLiteral("/datos-nuevos");
        Conexion c(QStringLiteral("prueba-nuevo"));
        conectarYMigrar(c, {QStringLiteral("sub/libranta.db"), QString(), QString(), QString(), QString(), QStringLiteral("SQLITE")}, datos);
        QVERIFY(QFileInfo::exists(datos + QStringLiteral("/sub/libranta.db")));
        QVERIFY(c.existeTabla(QStringLiteral("PERIODO")));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM OPCIONES")).toInt(), 10);
    }
};

LIBRANTA_TEST(PruebaArchivoServidor)
LIBRANTA_DB_TEST(PruebaArranque)
#include "arranque_test.moc"
