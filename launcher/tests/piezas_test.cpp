// The pieces of an update run: versions, version texts, digests,
// signatures and the extraction of archives.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

#include "launcher/firma.h"
#include "launcher/hashes.h"
#include "launcher/tests/entorno.h"
#include "launcher/version.h"
#include "launcher/zipseguro.h"
#include "testkit/prueba.h"

class PruebaVersionesLanzador : public QObject {
    Q_OBJECT
private slots:
    void comparar_data()
    {
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("mayor");
        QTest::newRow("1.10 sobre 1.9.9.9") << "1.10.0.0" << "1.9.9.9" << true;
        QTest::newRow("iguales") << "2.0.0.0" << "2.0.0.0" << false;
        QTest::newRow("build") << "2.0.0.1" << "2.0.0.0" << true;
        QTest::newRow("primera diferencia manda") << "1.0.9.9" << "1.1.0.0" << false;
        QTest::newRow("sobre 0.0.0.0") << "0.0.0.1" << "0.0.0.0" << true;
    }
    void comparar()
    {
        QFETCH(QString, nueva);
        QFETCH(QString, actual);
        QFETCH(bool, mayor);
        QCOMPARE(lib::interpretarVersion(nueva)->mayorQue(*lib::interpretarVersion(actual)), mayor);
    }

    void interpretar()
    {
        QCOMPARE(lib::interpretarVersion(QStringLiteral(" 1.1.0.16 \r\n"))->texto(), QStringLiteral("1.1.0.16"));
        QVERIFY(!lib::interpretarVersion(QStringLiteral("1.1.0")));
        QVERIFY(!lib::interpretarVersion(QStringLiteral("1.1.0.16.2")));
        QVERIFY(!lib::interpretarVersion(QStringLiteral("1.a.0.0")));
        QVERIFY(!lib::interpretarVersion(QString()));
    }

    // A missing executable reads as 0.0.0.0; one without its version file
    // fails; reading into the new set leaves the current one alone.
    void leerVersion()
    {
        prueba::Instalacion ins;
        prueba::VistaPrueba vista;
        prueba::MensajeroPrueba mensajes;
        lib::Actualizador act(ins.lanzador(), vista, mensajes);
        prueba::escribirPrograma(ins.app() + QStringLiteral("uno"), QStringLiteral("3.2.1.0"), QStringLiteral("x"));
        QVERIFY(act.LeerVersion(ins.app(), QStringLiteral("uno"), false));
        QCOMPARE(act.actual.texto(), QStringLiteral("3.2.1.0"));
        QVERIFY(act.LeerVersion(ins.app(), QStringLiteral("ausente"), true));
        QCOMPARE(act.nueva.texto(), QStringLiteral("0.0.0.0"));
        QCOMPARE(act.actual.texto(), QStringLiteral("3.2.1.0"));
        QFile::remove(ins.app() + QStringLiteral("uno.version"));
        QVERIFY(!act.LeerVersion(ins.app(), QStringLiteral("uno"), false));
        QCOMPARE(act.actual.texto(), QStringLiteral("0.0.0.0"));
    }

    void leerTxt()
    {
        prueba::Instalacion ins;
        prueba::VistaPrueba vista;
        prueba::MensajeroPrueba mensajes;
        lib::Actualizador act(ins.lanzador(), vista, mensajes);
        vista.act = &act;
        act.iniciar = [](const QString&) { return true; };
        ins.escribirWeb(QStringLiteral("p.txt"), "  1.2.3.4  \r\n  ABCDEF0123456789ABCDEF0123456789 \r\n");
        QVERIFY(act.LeerTxt(ins.web(), QStringLiteral("p.txt")));
        QCOMPARE(act.nueva.texto(), QStringLiteral("1.2.3.4"));
        QCOMPARE(act.NHash, QStringLiteral("ABCDEF0123456789ABCDEF0123456789"));
        QVERIFY_THROWS_EXCEPTION(lib::ErrorTextoVersion, act.LeerTxt(ins.web(), QStringLiteral("falta.txt")));
        // The launcher's own text missing closes the window.
        QVERIFY(!act.LeerTxt(ins.web(), QStringLiteral("launcher.txt")));
        QCOMPARE(vista.cierres, 1);
    }

    void digestos()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("a"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(25000, 'x')); // more than two blocks
        f.close();
        const QString md5 = lib::CheckSum(archivo);
        QCOMPARE(md5, QString::fromLatin1(QCryptographicHash::hash(QByteArray(25000, 'x'), QCryptographicHash::Md5).toHex()));
        QVERIFY(lib::digestosIguales(md5, md5.toUpper()));
        QVERIFY(lib::CheckSum(dir.filePath(QStringLiteral("ausente"))).isEmpty());
        QVERIFY(!lib::digestosIguales(QString(), QString()));
        QVERIFY(!lib::digestosIguales(md5, QString()));
        QVERIFY(!lib::digestosIguales(QStringLiteral("xyz"), QStringLiteral("XYZ")));
    }

    void firmas()
    {
        const auto& par = prueba::clavesPrueba();
        const QByteArray datos("archivo de la version");
        const QByteArray firma = lib::firmarDatos(datos, par.secreta);
        QVERIFY(lib::verificarFirma(datos, firma, par.publica));
        QVERIFY(!lib::verificarFirma(datos + "!", firma, par.publica));
        QVERIFY(!lib::verificarFirma(datos, firma, lib::generarClaves().publica));
        QVERIFY(!lib::verificarFirma(datos, QByteArray(), par.publica));
        QVERIFY(!lib::verificarFirma(datos, firma, QByteArray("no es una clave")));
        QCOMPARE(lib::publicaDeSecreta(par.secreta), par.publica);
    }
};

class PruebaZipLanzador : public QObject {
    Q_OBJECT

    static void crear(const QString& ruta, const QList<QPair<QByteArray, QByteArray>>& entradas, bool enlace = false)
    {
        QFile::remove(ruta);
        int e = 0;
        zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE, &e);
        QVERIFY(z);
        for (const auto& [nombre, datos] : entradas) {
            auto* copia = static_cast<char*>(malloc(size_t(datos.size()) + 1));
            memcpy(copia, datos.constData(), size_t(datos.size()));
            const zip_int64_t i = zip_file_add(z, nombre.constData(), zip_source_buffer(z, copia, zip_uint64_t(datos.size()), 1), 0);
            QVERIFY(i >= 0);
            if (enlace)
                zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
        }
        QVERIFY(zip_close(z) == 0);
    }

private slots:
    void inseguro_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<bool>("enlace");
        QTest::newRow("padre") << QByteArray("../p") << false;
        QTest::newRow("padre dentro") << QByteArray("a/../../p") << false;
        QTest::newRow("absoluta") << QByteArray("/tmp/p") << false;
        QTest::newRow("barra invertida") << QByteArray("..\\p") << false;
        QTest::newRow("unidad") << QByteArray("C:/p") << false;
        QTest::newRow("enlace") << QByteArray("p") << true;
    }
    // One unsafe entry refuses the whole archive: nothing is written.
    void inseguro()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(bool, enlace);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        const QString zip = dir.filePath(QStringLiteral("x.zip"));
        crear(zip, {{"p.version", "9.0.0.0\n"}, {entrada, "/etc/passwd"}}, false);
        if (enlace)
            crear(zip, {{entrada, "/etc/passwd"}}, true);
        QCOMPARE(lib::extraerZip(zip, dir.filePath(QStringLiteral("sub")), {QStringLiteral("p"), QStringLiteral("p.version")}),
                 lib::ResultadoZip::Inseguro);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("p"))));
    }

    // Only the expected names are written; stale copies of them go first.
    void soloLoEsperado()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("x.zip"));
        crear(zip, {{"p", "programa"}, {"otro.sh", "no"}, {"sub/p", "no"}});
        QFile viejo(dir.filePath(QStringLiteral("p.version")));
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("9.9.9.9\n");
        viejo.close();
        QCOMPARE(lib::extraerZip(zip, dir.path(), {QStringLiteral("p"), QStringLiteral("p.version")}), lib::ResultadoZip::Correcto);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("p"), QStringLiteral("x.zip")}));
        QFile p(dir.filePath(QStringLiteral("p")));
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.readAll(), QByteArray("programa"));
        QFile basura(dir.filePath(QStringLiteral("y.zip")));
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write("PK no");
        basura.close();
        QCOMPARE(lib::extraerZip(basura.fileName(), dir.path(), {QStringLiteral("p")}), lib::ResultadoZip::Invalido);
    }
};

LIBRANTA_TEST(PruebaVersionesLanzador)
LIBRANTA_TEST(PruebaZipLanzador)
#include "piezas_test.moc"
