// The pieces of an update run: versions, version texts, digests,
// signatures and the extraction of archives.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sodium.h>
#include <zip.h>

#include "launcher/firma.h"
#include "launcher/hashes.h"
#include "launcher/tests/entorno.h"
#include "launcher/version.h"
#include "launcher/zipseguro.h"
#include "testkit/prueba.h"

// Checks the steps an update takes before it touches an archive: reading and ordering versions,
// reading the published text, hashing and verifying signatures. The pure functions are called
// directly, while LeerVersion and LeerTxt run on an Actualizador built over a test installation
// with a test view and messenger. Both of those leave their result in fields of the Actualizador,
// so the assertions read actual, nueva and NHash after each call and depend on the order of the
// calls.
class PruebaVersionesLanzador : public QObject {
    Q_OBJECT
private slots:
    void comparar_data()
    {
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("mayor");
        // Compared as text, "1.10" would sort before "1.9"; this row holds only if the fields are
        // compared as numbers, 10 against 9.
        QTest::newRow("1.10 sobre 1.9.9.9") << "1.10.0.0" << "1.9.9.9" << true;
        QTest::newRow("iguales") << "2.0.0.0" << "2.0.0.0" << false;
        QTest::newRow("build") << "2.0.0.1" << "2.0.0.0" << true;
        // The second field decides, 0 against 1, and the larger 9.9 after it must not count.
        QTest::newRow("primera diferencia manda") << "1.0.9.9" << "1.1.0.0" << false;
        QTest::newRow("sobre 0.0.0.0") << "0.0.0.1" << "0.0.0.0" << true;
    }
    void comparar()
    {
        QFETCH(QString, nueva);
        QFETCH(QString, actual);
        QFETCH(bool, mayor);
        // Both optionals are dereferenced without a check, so each text added to the table has to
        // be a well-formed version.
        QCOMPARE(lib::interpretarVersion(nueva)->mayorQue(*lib::interpretarVersion(actual)), mayor);
    }

    void interpretar()
    {
        QCOMPARE(lib::interpretarVersion(QStringLiteral(" 1.1.0.16 \r\n"))->texto(), QStringLiteral("1.1.0.16"));
        QVERIFY(!lib::interpretarVersion(QStringLiteral("1.1.0")));
        // The split stops at the third point, so the last piece is "16.2", which is not an
        // integer.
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
        // Only the version file goes and the executable stays, which separates this failure from
        // the absent program above, which succeeds.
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
        // The replacement reports success without starting a process, so the test can go through
        // LeerTxt with no program launched.
        act.iniciar = [](const QString&) { return true; };
        // Blanks on both sides and CR LF endings check that the version and the digest are trimmed
        // separately.
        ins.escribirWeb(QStringLiteral("p.txt"), "  1.2.3.4  \r\n  ABCDEF0123456789ABCDEF0123456789 \r\n");
        QVERIFY(act.LeerTxt(ins.web(), QStringLiteral("p.txt")));
        QCOMPARE(act.nueva.texto(), QStringLiteral("1.2.3.4"));
        QCOMPARE(act.NHash, QStringLiteral("ABCDEF0123456789ABCDEF0123456789"));
        // For an ordinary program a missing text is an exception, unlike the launcher's own text
        // below, where the call returns false.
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
        // Digests compare without regard to case, because a published digest may be in capitals
        // while CheckSum gives lower case.
        QVERIFY(lib::digestosIguales(md5, md5.toUpper()));
        QVERIFY(lib::CheckSum(dir.filePath(QStringLiteral("ausente"))).isEmpty());
        // CheckSum gives an empty text for a file it can't read, so two empty digests must count
        // as different; otherwise two failed reads would pass as a match.
        QVERIFY(!lib::digestosIguales(QString(), QString()));
        QVERIFY(!lib::digestosIguales(md5, QString()));
        // Texts that differ only in case would be equal if any text were accepted; these are
        // refused because they are not digests.
        QVERIFY(!lib::digestosIguales(QStringLiteral("xyz"), QStringLiteral("XYZ")));
    }

    void firmas()
    {
        const auto& par = prueba::clavesPrueba();
        const QByteArray datos("archivo de la version");
        const QByteArray firma = lib::firmarDatos(datos, par.secreta);
        QVERIFY(lib::verificarFirma(datos, firma, par.publica));
        QVERIFY(!lib::verificarFirma(datos + "!", firma, par.publica));
        // A freshly generated pair gives a well-formed key that did not make this signature, so
        // the refusal comes from the verification itself and not from the key's format.
        QVERIFY(!lib::verificarFirma(datos, firma, lib::generarClaves().publica));
        QVERIFY(!lib::verificarFirma(datos, QByteArray(), par.publica));
        // A malformed key has to give a plain false, like the empty signature above.
        QVERIFY(!lib::verificarFirma(datos, firma, QByteArray("no es una clave")));
        QCOMPARE(lib::publicaDeSecreta(par.secreta), par.publica);
    }

    // The check over a stream agrees with the library's own check of the
    // whole message, for signatures that hold and for damaged ones.
    void firmasEnFlujo_data()
    {
        QTest::addColumn<int>("largo");
        QTest::addColumn<int>("dano"); // 0 none, 1 message, 2 R, 3 S, 4 S + order, 5 key
        // The lengths cover an empty message, a single byte, exactly 64 KiB and a message several
        // times that size. With six kinds of damage each, the table has 24 rows.
        for (int largo : {0, 1, 65536, 200000}) {
            for (int dano = 0; dano <= 5; ++dano)
                QTest::addRow("%d bytes, dano %d", largo, dano) << largo << dano;
        }
    }
    void firmasEnFlujo()
    {
        QFETCH(int, largo);
        QFETCH(int, dano);
        QVERIFY(sodium_init() >= 0);
        const auto& par = prueba::clavesPrueba();
        // The array gets its full length first because randombytes_buf fills existing memory. The
        // content differs from run to run, so the expected result is computed below and not
        // stored.
        QByteArray datos(largo, '\0');
        randombytes_buf(datos.data(), size_t(datos.size()));
        // firmarDatos returns base64. The damage has to hit the raw 64 bytes, R in 0 to 31 and S
        // in 32 to 63, so the signature is decoded here and encoded again for the call under test.
        QByteArray firma = QByteArray::fromBase64(lib::firmarDatos(datos, par.secreta));
        QByteArray publica = par.publica;
        auto* f = reinterpret_cast<unsigned char*>(firma.data());
        switch (dano) {
        case 1:
            // Appending, unlike flipping a byte, also works on the message of length 0.
            datos.append('x');
            break;
        case 2:
            f[3] ^= 0x01;
            break;
        case 3:
            f[40] ^= 0x01;
            break;
        case 4: { // S + L: the same point, a non-canonical scalar
            static const unsigned char orden[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                                    0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                                                    0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
            unsigned acarreo = 0;
            // Adds the group order to S byte by byte, lowest first, carrying into the next byte.
            // If the lowest byte of S is 0x20, 0x20 + 0xed = 0x10d: 0x0d is stored and 1 is
            // carried. S is below the order, about 2^252, so the sum still fits in 32 bytes.
            for (int i = 0; i < 32; ++i) {
                acarreo += unsigned(f[32 + i]) + orden[i];
                f[32 + i] = static_cast<unsigned char>(acarreo & 0xff);
                acarreo >>= 8;
            }
            break;
        }
        case 5:
            publica = lib::generarClaves().publica;
            break;
        default:
            break;
        }
        const QByteArray pk = QByteArray::fromBase64(publica);
        // Runs after the damage, on the same message, signature and key that the stream check
        // receives.
        const bool esperada = crypto_sign_verify_detached(f, reinterpret_cast<const unsigned char*>(datos.constData()),
                                                          quint64(datos.size()), reinterpret_cast<const unsigned char*>(pk.constData()))
            == 0;
        // Confirms that each kind of damage really breaks the signature by the library's own
        // verdict; without this, two checks that wrongly accepted it would still agree.
        QCOMPARE(esperada, dano == 0);
        QBuffer flujo(&datos);
        QVERIFY(flujo.open(QIODevice::ReadOnly));
        QCOMPARE(lib::verificarFirma(flujo, firma.toBase64(), publica), esperada);
    }
};

// Builds small archives in a temporary folder and checks both the result of extraerZip and what is
// left on disk. Each test gets its own folder, so listing it shows exactly what the extraction
// wrote or removed.
class PruebaZipLanzador : public QObject {
    Q_OBJECT

    static constexpr qint64 kLimite = 1024 * 1024;

    // Writes an archive with the given names and contents, taking the names as they are so that
    // unsafe ones can be made. With enlace, each entry is marked as a symbolic link.
    static void crear(const QString& ruta, const QList<QPair<QByteArray, QByteArray>>& entradas, bool enlace = false)
    {
        // ZIP_CREATE opens an archive that already exists and would add to it; removing it first
        // makes a second call on the same path start empty.
        QFile::remove(ruta);
        int e = 0;
        zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE, &e);
        QVERIFY(z);
        for (const auto& [nombre, datos] : entradas) {
            // libzip reads the buffer at zip_close and releases it with free, since the last
            // argument of zip_source_buffer is 1, so it has to come from malloc. The extra byte
            // keeps the request above zero for an empty entry.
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
        // Extraction goes into a subfolder so that "../p" would land in the temporary folder,
        // where the last check of the test looks for it.
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        const QString zip = dir.filePath(QStringLiteral("x.zip"));
        // The harmless p.version comes first, so code that wrote entries while still checking
        // names would leave it behind and fail the listing below.
        crear(zip, {{"p.version", "9.0.0.0\n"}, {entrada, "/etc/passwd"}}, false);
        if (enlace)
            crear(zip, {{entrada, "/etc/passwd"}}, true);
        // Names such as "../p" are not among those requested; the archive must be refused all the
        // same.
        QCOMPARE(lib::extraerZip(zip, dir.filePath(QStringLiteral("sub")), {QStringLiteral("p"), QStringLiteral("p.version")}, kLimite),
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
        QCOMPARE(lib::extraerZip(zip, dir.path(), {QStringLiteral("p"), QStringLiteral("p.version")}, kLimite), lib::ResultadoZip::Correcto);
        // "sub/p" is not taken for "p", because names are compared whole and not by their last
        // piece.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("p"), QStringLiteral("x.zip")}));
        QFile p(dir.filePath(QStringLiteral("p")));
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.readAll(), QByteArray("programa"));
        QFile basura(dir.filePath(QStringLiteral("y.zip")));
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write("PK no");
        basura.close();
        QCOMPARE(lib::extraerZip(basura.fileName(), dir.path(), {QStringLiteral("p")}, kLimite), lib::ResultadoZip::Invalido);
    }

    // An entry that inflates past the limit (a small archive of a large
    // file) is refused before anything is written; one of exactly the
    // limit goes through.
    void limite_data()
    {
        QTest::addColumn<qint64>("tamano");
        QTest::addColumn<int>("resultado");
        // One byte over, 1048577 against 1048576, is the smallest size that must be refused.
        QTest::newRow("sobre el limite") << kLimite + 1 << int(lib::ResultadoZip::Excesivo);
        QTest::newRow("igual al limite") << kLimite << int(lib::ResultadoZip::Correcto);
    }
    void limite()
    {
        QFETCH(qint64, tamano);
        QFETCH(int, resultado);
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("x.zip"));
        crear(zip, {{"p", QByteArray(tamano, 'x')}});
        // Makes sure the archive itself is far below the limit, under 10486 bytes for 1 MiB of
        // content, so the refusal can only come from the inflated size.
        QVERIFY(QFileInfo(zip).size() < tamano / 100);
        QCOMPARE(int(lib::extraerZip(zip, dir.path(), {QStringLiteral("p")}, kLimite)), resultado);
        // QFileInfo gives size 0 for a file that does not exist, which is what a refused entry
        // must leave.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("p"))).size(), resultado == int(lib::ResultadoZip::Correcto) ? tamano : 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), resultado == int(lib::ResultadoZip::Correcto)
                     ? (QStringList{QStringLiteral("p"), QStringLiteral("x.zip")}) : QStringList{QStringLiteral("x.zip")});
    }

    // An entry whose data does not match its CRC is refused and leaves
    // nothing under its name.
    void crcErroneo()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("x.zip"));
        crear(zip, {{"p", QByteArray(5000, 'y')}});
        QFile f(zip);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // The CRC is stored twice, at byte 14 of the local header and at byte 16 of the central
        // directory record. Both get the same change so that they still agree with each other and
        // only the inflated data contradicts them.
        const qsizetype crc = bytes.indexOf("PK\x03\x04") + 14; // CRC-32 of the local header
        bytes[crc] = char(bytes[crc] ^ 0x5a);
        const qsizetype central = bytes.indexOf("PK\x01\x02") + 16;
        bytes[central] = char(bytes[central] ^ 0x5a);
        f.seek(0);
        f.write(bytes);
        f.close();
        QCOMPARE(lib::extraerZip(zip, dir.path(), {QStringLiteral("p")}, kLimite), lib::ResultadoZip::Invalido);
        // Hidden files are listed too, so a temporary file left by the interrupted write would
        // also fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.zip")});
    }
};

// The test classes are declared in a .cpp file, so their moc output has to be included here, after
// the declarations.
LIBRANTA_TEST(PruebaVersionesLanzador)
LIBRANTA_TEST(PruebaZipLanzador)
#include "piezas_test.moc"
