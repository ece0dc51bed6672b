/*
 * These cases pin down the startup path from the settings file to an open database. The first
 * class feeds small files and lists straight into the reader, the engine choice and the connection
 * parameters, and takes the lock that allows one running copy, all without opening a database. The
 * second works with real connections: it creates an administrator, lets a missing SQLite file be
 * created or refused, and drives Conectar with settings it has to reject. That class shares the
 * message record and the main connection between its cases, so the record is emptied before each
 * one and the connection closed after it.
 */
#include <QLockFile>
#include <QStandardPaths>

#include "services/claves.h"
#include "services/mensajes.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"
#include "testkit/prueba.h"

using namespace lib;

class PruebaArchivoServidor : public QObject {
    Q_OBJECT
private slots:
    // Seven lines are the most the reader takes. The row of five shows that a shorter file is
    // valid and comes back with its own five entries, not padded to the limit.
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
        // The line count is part of the file name, so no row reads a file left by another.
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/srv%1.txt").arg(lineas);
        QStringList escritas;
        for (int i = 1; i <= lineas; ++i)
            escritas << QStringLiteral("valor %1").arg(i);
        escribirLineas(ruta, escritas);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The last line is terminated too, yet that final CRLF must not come back as an extra
        // empty entry: the list read below has to equal the list written.
        QVERIFY(f.readAll().endsWith("\r\n"));
        // Masking with the two read bits and comparing with an empty set means neither group nor
        // others may read the file.
        QCOMPARE(QFile::permissions(ruta) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // With one line too many the reader throws; it does not cut the list down to the first
        // seven.
        if (aceptado)
            QCOMPARE(leerLineas(ruta, LineasArchivoServidor), escritas);
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, leerLineas(ruta, LineasArchivoServidor));
    }

    void archivo_vacio_y_faltante()
    {
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/vacio.txt");
        // An empty list still creates the file. Reading it gives an empty list, while a path that
        // does not exist throws, so callers can tell the two apart.
        escribirLineas(ruta, {});
        QCOMPARE(leerLineas(ruta, 7), QStringList());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, leerLineas(ruta + QStringLiteral(".no"), 7));
    }

    void archivo_danado_data()
    {
        // 0 = a sound file, else the line the refusal names
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("linea");
        // The bytes FF and FE can't occur in UTF-8 at all, so the first line is the one named.
        QTest::newRow("utf-8 invalido") << QByteArray("conta\xff\xfe.db\r\n\r\n0\r\n") << 1;
        // The length is given because a QByteArray built from a plain literal stops at the first
        // NUL: 11 bytes of name, the NUL, 7 more and CRLF make 21. Change the text and the count
        // must follow.
        QTest::newRow("nul") << QByteArray("libranta.db\0otra.db\r\n", 21) << 1;
        QTest::newRow("control en la linea 3") << QByteArray("a.db\r\n\r\n0\x01\r\n") << 3;
        QTest::newRow("retorno suelto") << QByteArray("a.db\rb.db\r\n") << 1;
        QTest::newRow("utf-8 partido al final") << QByteArray("a.db\r\n\r\n\r\nana\xc3") << 4;
        // The byte order mark is dropped and C3 B1 read as ñ. The literal is split after \xbf
        // because the c of the next word is a hex digit and would be taken into the escape.
        QTest::newRow("marca de orden y eñe") << QByteArray("\xef\xbb\xbf" "contabilidad \xc3\xb1.db\r\n\r\n0\r\n") << 0;
    }
    void archivo_danado()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(int, linea);
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/danado-%1.txt").arg(QTest::currentDataTag());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        if (linea == 0) {
            QCOMPARE(leerLineas(ruta, LineasArchivoServidor).value(0), QStringLiteral("contabilidad ñ.db"));
            return;
        }
        // Caught by hand because the text matters as well as the type. QFAIL leaves the function
        // when nothing was thrown.
        try {
            leerLineas(ruta, LineasArchivoServidor);
            QFAIL("a damaged file was read");
        } catch (const ArchivoDanado& e) {
            QVERIFY2(e.texto().startsWith(QStringLiteral("El archivo %1 está dañado: la línea %2 ")
                                              .arg(QDir::toNativeSeparators(ruta))
                                              .arg(linea)),
                     qPrintable(e.texto()));
        }
    }

    // The sixth entry picks the engine when it holds a known name. If it is absent or unknown, the
    // second entry decides: a server such as SRV means PostgreSQL, an empty one SQLite. That is
    // how SQL2005 with a server ends up as PostgreSQL.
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
        // The password comes from the separate argument, not from the fifth entry, whose x appears
        // nowhere in the result. The server entry is trimmed, lower-cased and split at the colon,
        // giving db.ejemplo.com and 6543.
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
        // A socket folder keeps its letters and may name its port.
        p = parametrosDeConfig({QStringLiteral("conta"), QStringLiteral("/Run/PostgreSQL:5433"), QStringLiteral("0")}, {},
                               QStringLiteral("/d"));
        QCOMPARE(p.servidor, QStringLiteral("/Run/PostgreSQL"));
        QCOMPARE(p.puerto, 5433);
        // A single entry is enough: no server means SQLite, and the relative name is placed under
        // the data folder given last.
        p = parametrosDeConfig({QStringLiteral("libranta.db")}, {}, QStringLiteral("/d"));
        QCOMPARE(p.motor, Motor::SQLite);
        QCOMPARE(p.baseDatos, QStringLiteral("/d/libranta.db"));
    }

    void una_sola_copia()
    {
        // The process id keeps test runs going on at the same time from refusing each other's
        // lock.
        const QString nombre = QStringLiteral("libranta-prueba-%1").arg(QCoreApplication::applicationPid());
        auto primera = tomarInstanciaUnica(nombre);
        QVERIFY(primera);
        QVERIFY(!tomarInstanciaUnica(nombre));
        // The lock lives as long as the returned object, so dropping it frees the name. The next
        // line takes it in a temporary that is gone by the end of the statement, leaving it free
        // again for the attempt further down.
        primera.reset();
        QVERIFY(tomarInstanciaUnica(nombre));
        // The lock is the user's own: whatever sits under that name in the
        // shared temporary folder blocks nothing.
        QVERIFY(rutaInstanciaUnica(nombre).startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/')));
        const QString compartida = QDir::tempPath() + QLatin1Char('/') + nombre + QStringLiteral(".lock");
        QVERIFY(QDir().mkpath(compartida));
        auto otra = tomarInstanciaUnica(nombre);
        // The folder goes before the result is checked, so a failed check leaves nothing behind in
        // the shared temporary folder.
        QDir(compartida).removeRecursively();
        QVERIFY(otra);
        QVERIFY(QFileInfo::exists(rutaInstanciaUnica(nombre)));
    }

    // One running copy per installation: a second installation (another
    // data folder) runs beside the first; the same folder, however spelled,
    // is refused.
    void una_copia_por_instalacion()
    {
        const QString base = prueba::carpetaTemporal() + QStringLiteral("/instalaciones-%1").arg(QCoreApplication::applicationPid());
        const QString uno = base + QStringLiteral("/uno/data");
        const QString dos = base + QStringLiteral("/dos/data");
        QVERIFY(QDir().mkpath(uno));
        QVERIFY(QDir().mkpath(dos));
        const QString nombre = QStringLiteral("libranta-prueba");
        const QString claveUno = claveInstancia(nombre, uno);
        const QString claveDos = claveInstancia(nombre, dos);
        QVERIFY(claveUno != claveDos);
        QVERIFY(claveUno.startsWith(nombre));
        auto primera = tomarInstanciaUnica(claveUno);
        QVERIFY(primera);
        auto segunda = tomarInstanciaUnica(claveDos);
        QVERIFY(segunda);
        // Both locks are still held here; that is what makes these other spellings of the two
        // folders fail.
        QVERIFY(!tomarInstanciaUnica(claveInstancia(nombre, base + QStringLiteral("/uno/./data/"))));
        QVERIFY(!tomarInstanciaUnica(claveInstancia(nombre, base + QStringLiteral("/dos/../dos/data"))));
        // Through a link to the folder: the same installation.
        QVERIFY(QFile::link(base + QStringLiteral("/uno"), base + QStringLiteral("/enlace")));
        QCOMPARE(claveInstancia(nombre, base + QStringLiteral("/enlace/data")), claveUno);
        primera.reset();
        QVERIFY(tomarInstanciaUnica(claveUno));
        QDir(base).removeRecursively();
    }
};

class PruebaArranque : public QObject {
    Q_OBJECT

    static QFileDevice::Permissions ajenos()
    {
        // Masking a file's permissions with these bits must leave nothing if only its owner has
        // access.
        return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    }
    // A data folder of its own for one case.
    static QString carpetaNueva(const QString& nombre)
    {
        return prueba::carpetaTemporal() + QLatin1Char('/') + nombre + QLatin1Char('-') + prueba::nombreMotor();
    }
    // Takes raw bytes so that invalid UTF-8 reaches the disk unchanged, and creates the parent
    // folder first.
    static void escribir(const QString& ruta, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase() { Mensajes::modoPrueba(); }
    void init() { Mensajes::limpiarRegistro(); }
    // Runs after a failed case as well, so no case starts with the main connection left open by
    // the one before.
    void cleanup() { Conexion::principal().cerrar(); }

    void base_nueva_y_administrador()
    {
        Conexion c(QStringLiteral("prueba-arranque"));
        prueba::abrirBaseNueva(c, true);
        QVERIFY(!hayUsuarios(c));
        crearAdministrador(c, QStringLiteral(" secreto "));
        QVERIFY(hayUsuarios(c));
        const QString hash = c.valor(QStringLiteral("SELECT Paswod FROM USUARIOS WHERE CodUsuario = 'ADMIN'")).toString();
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        // The password was given with spaces around it and matches without them, so it is trimmed
        // before hashing.
        QVERIFY(verificarHashClave(hash, QStringLiteral("secreto")));
        QVERIFY(!verificarHashClave(hash, QStringLiteral("SECRETO"))); // the case is kept
        QVERIFY(!verificarHashClave(hash, QStringLiteral("otra")));
        // An empty stored hash matches nothing, not even an empty password.
        QVERIFY(!verificarHashClave(QString(), QString()));
        QCOMPARE(c.valor(QStringLiteral("SELECT CodGrupo FROM USUARIOGRUPO WHERE CodUsuario = 'ADMIN'")).toString(), QStringLiteral("SISTEMAS"));
    }

    void nuevo_archivo_sqlite_solo_si_se_pide()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        const QString datos = carpetaNueva(QStringLiteral("datos-nuevos"));
        const QStringList config{QStringLiteral("sub/libranta.db"), QString(), QString(), QString(), QString(), QStringLiteral("SQLITE")};
        Conexion c(QStringLiteral("prueba-nuevo"));
        // Without the last argument a missing file is an error, and the refusal comes before even
        // the data folder is made.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, conectarYMigrar(c, config, datos));
        QVERIFY(!QFileInfo::exists(datos));
        conectarYMigrar(c, config, datos, true); // libranta-initdb's way
        const QString archivo = datos + QStringLiteral("/sub/libranta.db");
        QVERIFY(QFileInfo::exists(archivo));
        QVERIFY(c.existeTabla(QStringLiteral("PERIODO")));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM OPCIONES")).toInt(), 10);
        // owner-only: the folders, the file and the engine's side files
        for (const QString& p : {datos, datos + QStringLiteral("/sub"), archivo, archivo + QStringLiteral("-wal"), archivo + QStringLiteral("-shm")}) {
            // The connection must still be open here: SQLite removes the -wal and -shm files when
            // the last connection closes.
            QVERIFY2(QFileInfo::exists(p), qPrintable(p));
            QVERIFY2((QFile::permissions(p) & ajenos()) == QFileDevice::Permissions(), qPrintable(p));
        }
    }

    void archivo_danado_no_abre_nada()
    {
        // Invalid UTF-8 in the database line: refused with the file and the
        // line named, nothing created beside the real database, and the
        // settings window opens.
        const QString datos = carpetaNueva(QStringLiteral("datos-danados"));
        const QString ruta = datos + QStringLiteral("/srvsql.txt");
        escribir(ruta, "libranta\xe9.db\r\n\r\n0\r\n\r\n\r\nSQLITE\r\n");
        int ventanas = 0;
        QVERIFY(!Conectar(ruta, datos, [&] { ++ventanas; }));
        QCOMPARE(ventanas, 1);
        QCOMPARE(Mensajes::ultimoTexto(),
                 QStringLiteral("El archivo %1 está dañado: la línea 1 no es texto UTF-8 válido.").arg(QDir::toNativeSeparators(ruta)));
        // The settings file must be the only one in the folder; a database created under a garbled
        // name would show up here.
        QCOMPARE(QDir(datos).entryList(QDir::Files), QStringList{QStringLiteral("srvsql.txt")});
    }

    void base_nombrada_que_falta_es_un_error()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        const QString datos = carpetaNueva(QStringLiteral("datos-sin-base"));
        const QString ruta = datos + QStringLiteral("/srvsql.txt");
        // These settings are well formed, so the failure comes from the database lookup and not
        // from the reader. The relative name is resolved against the data folder, and the message
        // shows the full path.
        escribir(ruta, "contabilidad.db\r\n\r\n0\r\n\r\n\r\nSQLITE\r\n");
        int ventanas = 0;
        QVERIFY(!Conectar(ruta, datos, [&] { ++ventanas; }));
        QCOMPARE(ventanas, 1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe la base de datos %1\rPor Favor intente de nuevo...!")
                                               .arg(QDir::toNativeSeparators(datos + QStringLiteral("/contabilidad.db"))));
        QVERIFY(!QFileInfo::exists(datos + QStringLiteral("/contabilidad.db")));
    }
};

// Both Q_OBJECT classes are defined in this source file, so the .moc include at the end has to
// stay or their meta-object code is not built in.
LIBRANTA_TEST(PruebaArchivoServidor)
LIBRANTA_DB_TEST(PruebaArranque)
#include "arranque_test.moc"
