// Update runs against a local HTTP server: what ends installed, what the
// backup folder holds, which messages are shown and what is started.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <zip.h>

#include "launcher/firma.h"
#include "launcher/formprincipal.h"
#include "launcher/publicacion.h"
#include "launcher/tests/entorno.h"
#include "testkit/prueba.h"

using prueba::Instalacion;

namespace {

// Fails the installation of one file after doing it, as a disk error in
// its last step would.
class ActualizadorQueFalla : public lib::Actualizador {
public:
    ActualizadorQueFalla(const QString& r, lib::Vista& v, lib::Mensajero& m, QString archivo)
        : lib::Actualizador(r, v, m), falla(std::move(archivo)) {}
    bool Reemplazar(const QString& o, const QString& d, const QString& a) override
    {
        // The real replacement runs first, so the new file is already in place when the caller is
        // told that it failed. Undoing it is then up to the updater, which is what the tests look
        // at.
        const bool ok = lib::Actualizador::Reemplazar(o, d, a);
        return a == falla ? false : ok;
    }
    // Compared whole with the third argument of Reemplazar; the tests use "launcher" or
    // "libranta", and other files keep their real result.
    QString falla;
};

// The situations that programa() sets up. They travel through the data table as int, which QFETCH
// reads without registering the enum as a type.
enum Caso {
    SinNovedad, NuevaFirmada, ProgramaAusente, ArchivoAlterado, SinFirma, ClaveAjena, SinClave, Md5Erroneo,
    SinDigesto, DescargaTruncada, EntradaPadre, ZipInvalido, NoSuperior, ServidorMudo, TextoEnorme, ArchivoEnorme,
    ArchivoEnormeSinLargo, Goteo, ZipBomba,
};

// Cases whose archive is refused: it does not stay in the download folder.
bool archivoRechazado(int caso)
{
    // Md5Erroneo, SinDigesto and NoSuperior also end in a message but are not listed, so
    // programa() makes no claim about what their archive leaves behind.
    return QList<int>{ArchivoAlterado, SinFirma, ClaveAjena, SinClave, DescargaTruncada, EntradaPadre, ZipInvalido,
                      ArchivoEnorme, ArchivoEnormeSinLargo, ZipBomba}
        .contains(caso);
}

constexpr qint64 kMasDelLimite = 1024 * 1024 + 1; // the tests' LimiteDescarga is 1 MiB

// Shared by the altered archive and the foreign key: the user sees the same text for both.
const QString kFirmaInvalida = QStringLiteral("La firma de la nueva version no es valida. La actualizacion fue rechazada.");

} // namespace

// Runs whole updates through Instalacion, which holds the program folder, the published files and
// the server, and then looks at the results on disk. Installed programs print a text of their own,
// so running one tells which build is in place.
class PruebaActualizacion : public QObject {
    Q_OBJECT
private slots:
    // An empty `mensaje` means that no message may appear. Every row with a message expects the
    // old program and no backup, since a refused update must leave the installation as it was.
    void programa_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("instalado");  // what the installed program prints
        QTest::addColumn<QString>("respaldado"); // what the backup prints ("" none)
        const QString viejo = QStringLiteral("libranta-1");
        const QString nuevo = QStringLiteral("libranta-2");
        QTest::newRow("sin version nueva") << int(SinNovedad) << "" << viejo << "";
        QTest::newRow("nueva version firmada") << int(NuevaFirmada) << "" << nuevo << viejo;
        QTest::newRow("programa ausente") << int(ProgramaAusente) << "" << nuevo << "";
        QTest::newRow("archivo alterado") << int(ArchivoAlterado) << kFirmaInvalida << viejo << "";
        QTest::newRow("sin firma") << int(SinFirma)
                                   << "No se ha podido Descargar la firma de la nueva version. La actualizacion fue rechazada."
                                   << viejo << "";
        QTest::newRow("firmada con otra clave") << int(ClaveAjena) << kFirmaInvalida << viejo << "";
        QTest::newRow("sin clave publica") << int(SinClave)
                                           << "No hay clave publica para verificar la firma de la actualizacion. La actualizacion fue rechazada."
                                           << viejo << "";
        QTest::newRow("md5 erroneo") << int(Md5Erroneo) << "La Comprobacion del archivo no fue exitosa" << viejo << "";
        QTest::newRow("texto sin digesto") << int(SinDigesto) << "La Comprobacion del archivo no fue exitosa" << viejo << "";
        QTest::newRow("descarga truncada") << int(DescargaTruncada)
                                           << "No se ha podido Descargar la nueva version del programa." << viejo << "";
        QTest::newRow("entrada ../") << int(EntradaPadre) << "El Archivo .ZIP es un archivo invalido." << viejo << "";
        QTest::newRow("zip invalido") << int(ZipInvalido) << "El Archivo .ZIP es un archivo invalido." << viejo << "";
        QTest::newRow("archivo no superior") << int(NoSuperior)
                                             << "La Version de actualizacion NO es superior a la version actual" << viejo << "";
        QTest::newRow("servidor que no responde") << int(ServidorMudo)
                                                  << "No se ha podido Descargar la informacion de versiones" << viejo << "";
        QTest::newRow("texto de versiones enorme") << int(TextoEnorme)
                                                   << "No se ha podido Descargar la informacion de versiones" << viejo << "";
        QTest::newRow("archivo sobre el limite") << int(ArchivoEnorme)
                                                 << "No se ha podido Descargar la nueva version del programa." << viejo << "";
        QTest::newRow("archivo sobre el limite, sin largo") << int(ArchivoEnormeSinLargo)
                                                            << "No se ha podido Descargar la nueva version del programa." << viejo << "";
        QTest::newRow("servidor que gotea") << int(Goteo) << "No se ha podido Descargar la informacion de versiones" << viejo << "";
        QTest::newRow("zip que se expande sobre el limite") << int(ZipBomba) << "El Archivo .ZIP es un archivo invalido." << viejo << "";
    }
    // One run per row: install version 1, publish, write the settings, spoil what the case asks
    // for, run, and compare. The spoiling comes after publicar and escribirIni, because it changes
    // the files they wrote.
    void programa()
    {
        QFETCH(int, caso);
        QFETCH(QString, mensaje);
        QFETCH(QString, instalado);
        QFETCH(QString, respaldado);

        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        if (caso != ProgramaAusente)
            ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        // The published launcher has the installed version, so the self-update finds nothing to do
        // and the run goes on to the main program.
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        // For SinNovedad the content differs although the version is equal. Installing it by
        // mistake would print "libranta-2" where the row expects "libranta-1".
        ins.publicar(QStringLiteral("libranta"), caso == SinNovedad ? QStringLiteral("1.0.0.0") : QStringLiteral("2.0.0.0"),
                     QStringLiteral("libranta-2"));
        // Three keys are possible: none, one from a fresh pair that signed nothing here, or the
        // one matching the test signatures. The silent server gets 300 instead of 2000, so that
        // its case ends well inside the 4 s allowed below.
        ins.escribirIni(caso == SinClave ? QByteArray() : caso == ClaveAjena ? lib::generarClaves().publica
                                                                             : prueba::clavesPrueba().publica,
                        caso == ServidorMudo ? 300 : 2000);
        // Read before the switch changes anything. TextoEnorme builds on it, and the check after
        // the switch uses it to confirm that publicar did write a text.
        const QString txt = QString::fromLatin1(ins.leerWeb(QStringLiteral("libranta.txt")));
        switch (caso) {
        case ArchivoAlterado: {
            QByteArray zip = ins.leerWeb(QStringLiteral("libranta.zip"));
            // Flips one bit near the end of the archive. The length stays the same and the
            // published signature still belongs to the former bytes, so the signature check has to
            // notice.
            zip[zip.size() - 30] = char(zip[zip.size() - 30] ^ 0x20);
            ins.escribirWeb(QStringLiteral("libranta.zip"), zip);
            break;
        }
        case SinFirma:
            QFile::remove(ins.web() + QStringLiteral("libranta.zip.sig"));
            break;
        case Md5Erroneo:
            // A well-formed digest that belongs to another content. The archive and its signature
            // stay valid, so the refusal must come from comparing digests.
            ins.escribirWeb(QStringLiteral("libranta.txt"), "2.0.0.0\r\n0123456789abcdef0123456789abcdef\r\n");
            break;
        case SinDigesto:
            // The version line alone: the new version is recognised, but the digest to compare
            // with is empty, and digestosIguales refuses an empty one.
            ins.escribirWeb(QStringLiteral("libranta.txt"), "2.0.0.0\r\n");
            break;
        case DescargaTruncada:
            ins.servidor->modo(QStringLiteral("libranta.zip"), prueba::ServidorHttp::Modo::Truncar);
            break;
        case EntradaPadre: {
            // The entry would land on the installed program itself.
            const QString zip = ins.web() + QStringLiteral("libranta.zip");
            // Removed first, because zip_open with ZIP_CREATE would open the existing archive and
            // add the entry to it.
            QFile::remove(zip);
            int e = 0;
            zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE, &e);
            QVERIFY(z);
            // Static because zip_source_buffer keeps a pointer, not a copy, and the bytes are read
            // in zip_close. The size leaves out the terminating zero.
            static const char malo[] = "#!/bin/sh\necho intruso\n";
            zip_file_add(z, "../libranta", zip_source_buffer(z, malo, sizeof malo - 1, 0), 0);
            // The archive reaches the disk here, so signing has to come after it.
            QVERIFY(zip_close(z) == 0);
            QString error;
            // Signed with the right key on purpose: the signature passes, and the entry's path is
            // left as the reason for refusal.
            QVERIFY(lib::firmarArchivo(zip, prueba::clavesPrueba().secreta, &error));
            break;
        }
        case ZipInvalido: {
            ins.escribirWeb(QStringLiteral("libranta.zip"), "esto no es un zip");
            QString error;
            // The signature is renewed for the same reason as in EntradaPadre: without it the
            // message would be about the signature and not about the archive.
            QVERIFY(lib::firmarArchivo(ins.web() + QStringLiteral("libranta.zip"), prueba::clavesPrueba().secreta, &error));
            break;
        }
        case NoSuperior: {
            // Publishes an older program, then announces it as 2.0.0.0. The digest line is taken
            // from the text just published, so signature and MD5 both agree and the version inside
            // the archive is what gives it away.
            ins.publicar(QStringLiteral("libranta"), QStringLiteral("0.9.0.0"), QStringLiteral("libranta-0"));
            const QString md5 = QString::fromLatin1(ins.leerWeb(QStringLiteral("libranta.txt"))).split(QStringLiteral("\r\n")).value(1);
            ins.escribirWeb(QStringLiteral("libranta.txt"), "2.0.0.0\r\n" + md5.toLatin1() + "\r\n");
            break;
        }
        case ServidorMudo:
            ins.servidor->mudo();
            break;
        case TextoEnorme:
            // The first lines remain a correct text and the 64 KiB of blanks come after them, so
            // the refusal is due to the size and not to the content.
            ins.escribirWeb(QStringLiteral("libranta.txt"), txt.toLatin1() + QByteArray(64 * 1024, ' '));
            break;
        case ArchivoEnorme:
        case ArchivoEnormeSinLargo:
            // These bytes are no zip and do not match the signature either. The expected message
            // is the download's, which shows that the file is refused before those checks.
            ins.escribirWeb(QStringLiteral("libranta.zip"), QByteArray(kMasDelLimite, 'z'));
            // Without an announced length the excess cannot be known beforehand; it has to be
            // noticed while the data arrives.
            if (caso == ArchivoEnormeSinLargo)
                ins.servidor->modo(QStringLiteral("libranta.zip"), prueba::ServidorHttp::Modo::SinLargo);
            break;
        case Goteo: // about 9 s for the whole text; the deadline is 0.8 s
            ins.servidor->pausaGoteo = 200;
            // The server keeps sending, so waiting for a silence would not end this download; the
            // deadline for the whole transfer has to.
            ins.servidor->modo(QStringLiteral("libranta.txt"), prueba::ServidorHttp::Modo::Goteo);
            ins.ajustar(QStringLiteral("PlazoDescarga"), 800);
            break;
        case ZipBomba:
            // The added size takes the unpacked content past the limit. It compresses well, and
            // the next check confirms an archive under 64 KiB, so the 1 MiB download limit cannot
            // be what stops it.
            ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"), kMasDelLimite);
            QVERIFY(ins.leerWeb(QStringLiteral("libranta.zip")).size() < 64 * 1024);
            break;
        // SinNovedad, NuevaFirmada, ProgramaAusente, ClaveAjena and SinClave need no further
        // change: their difference was made above, in what was installed, published or written to
        // the settings.
        default:
            break;
        }
        QVERIFY(!txt.isEmpty());

        QElapsedTimer reloj;
        reloj.start();
        ins.correr();
        // Bounds every case, above all the silent and the dripping server: a run that waited for
        // the server to finish would fail here.
        QVERIFY2(reloj.elapsed() < 4000, qPrintable(QString::number(reloj.elapsed())));

        // Compares the whole list, so a second message fails the test as much as a missing one.
        QCOMPARE(ins.mensajes->mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        // Accepted or refused, the update ends the same way: the window is closed once and the
        // installed program is started once.
        QCOMPARE(ins.vista->cierres, 1);
        QCOMPARE(ins.iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), instalado);
        // The version file has to agree with the program in place, or the next run would compare
        // the wrong version.
        QCOMPARE(ins.versionInstalada(QStringLiteral("libranta")),
                 instalado == QLatin1String("libranta-2") ? QStringLiteral("2.0.0.0") : QStringLiteral("1.0.0.0"));
        QCOMPARE(ins.respaldoDe(QStringLiteral("libranta")), respaldado);
        QCOMPARE(ins.ejecutar(QStringLiteral("launcher")), QStringLiteral("lanzador-1"));
        // The pattern takes in libranta.zip itself, its .sig and names with something added before
        // or after. Hidden files are listed too, so a leftover whose name starts with a dot is
        // found.
        if (archivoRechazado(caso)) // nothing of it is left under the archive's name or beside it
            QCOMPARE(QDir(ins.app() + QStringLiteral("Actualizacion")).entryList({QStringLiteral("*libranta.zip*")}, QDir::Files | QDir::Hidden),
                     QStringList());
    }

    // A newer launcher replaces itself first and starts the main program
    // without comparing it; the next start updates the main program.
    void autoActualizacion()
    {
        Instalacion ins;
        // The added 600 KiB make the launcher larger but stay below the tests' limit of 1 MiB.
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"), 600 * 1024);
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.1.0.0"), QStringLiteral("lanzador-2"), 600 * 1024);
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"));
        ins.escribirIni();

        ins.correr();
        QCOMPARE(ins.mensajes->mensajes, QStringList());
        // The launcher could be started at every moment of its replacement.
        QVERIFY(ins.vista->actividades.contains(QStringLiteral("Actualizando Actualizador")));
        QVERIFY(ins.vista->lanzadorSiempre);
        QCOMPARE(ins.ejecutar(QStringLiteral("launcher")), QStringLiteral("lanzador-2"));
        QCOMPARE(ins.versionInstalada(QStringLiteral("launcher")), QStringLiteral("1.1.0.0"));
        // The previous launcher stays beside the new one under the name launcher_, apart from the
        // copy in the backup folder. The second run below removes it.
        QCOMPARE(prueba::ejecutarArchivo(ins.app() + QStringLiteral("launcher_")), QStringLiteral("lanzador-1"));
        QCOMPARE(ins.respaldoDe(QStringLiteral("launcher")), QStringLiteral("lanzador-1"));
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-1"));
        // The version text of the main program was not even asked for, so its old version cannot
        // be the outcome of a comparison.
        QVERIFY(!ins.servidor->pedidos.contains(QStringLiteral("libranta.txt")));
        QCOMPARE(ins.iniciados, QStringList{ins.app() + QStringLiteral("libranta")});

        // The list grows from run to run on the same Instalacion; without clearing it the last
        // check would find two starts.
        ins.iniciados.clear();
        ins.correr();
        QCOMPARE(ins.mensajes->mensajes, QStringList());
        QVERIFY(!QFileInfo::exists(ins.app() + QStringLiteral("launcher_")));
        QCOMPARE(ins.ejecutar(QStringLiteral("launcher")), QStringLiteral("lanzador-2"));
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-2"));
        QCOMPARE(ins.respaldoDe(QStringLiteral("libranta")), QStringLiteral("libranta-1"));
        QCOMPARE(ins.iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
    }

    // Whatever makes the self-update fail, it gives up without a message
    // and the main program's update follows in the same run; the launcher
    // stays as it was.
    void autoActualizacionFallida_data()
    {
        // The value is also the row's name and selects a branch below. A name that matches no
        // branch would let the launcher update itself, and the checks for "lanzador-1" would fail.
        QTest::addColumn<QString>("falla");
        for (const char* f : {"instalacion", "firma ajena", "sin firma", "zip invalido", "texto ilegible",
                              "texto enorme", "archivo enorme", "sin clave"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void autoActualizacionFallida()
    {
        QFETCH(QString, falla);
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.1.0.0"), QStringLiteral("lanzador-2"));
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"));
        ins.escribirIni();
        const QString firma = QStringLiteral("launcher.zip.sig");
        // The factory supplies the updater that correr() uses. This one reports failure for the
        // file "launcher" alone, so the main program installs normally in the same run.
        if (falla == QLatin1String("instalacion")) {
            ins.fabrica = [](const QString& r, lib::Vista& v, lib::Mensajero& m) {
                return new ActualizadorQueFalla(r, v, m, QStringLiteral("launcher"));
            };
        } else if (falla == QLatin1String("firma ajena")) {
            // Made with the right key but over other data: the signature is well formed and still
            // does not belong to this archive.
            ins.escribirWeb(firma, lib::firmarDatos("otra cosa", prueba::clavesPrueba().secreta));
        } else if (falla == QLatin1String("sin firma")) {
            QFile::remove(ins.web() + firma);
        } else if (falla == QLatin1String("zip invalido")) {
            ins.escribirWeb(QStringLiteral("launcher.zip"), "esto no es un zip");
            QString error;
            // Signed again, so that the failure comes from opening the archive and not from its
            // signature.
            QVERIFY(lib::firmarArchivo(ins.web() + QStringLiteral("launcher.zip"), prueba::clavesPrueba().secreta, &error));
        } else if (falla == QLatin1String("texto ilegible")) {
            // It has the dots of a version but no numbers. For the main program an unreadable text
            // stops the run, as textoIlegible shows; for the launcher it is passed over.
            ins.escribirWeb(QStringLiteral("launcher.txt"), "uno.dos\r\n");
        } else if (falla == QLatin1String("texto enorme")) {
            // The start of the text still announces 1.1.0.0. If the size were ignored, the
            // launcher would be updated and the test would fail.
            ins.escribirWeb(QStringLiteral("launcher.txt"), ins.leerWeb(QStringLiteral("launcher.txt")) + QByteArray(64 * 1024, ' '));
        } else if (falla == QLatin1String("archivo enorme")) {
            ins.escribirWeb(QStringLiteral("launcher.zip"), QByteArray(kMasDelLimite, 'z'));
        } else if (falla == QLatin1String("sin clave")) {
            // A signature that cannot be checked: no key for the launcher,
            // nor for the main program, whose refusal is then shown.
            ins.escribirIni(QByteArray());
        }
        ins.correr();
        // The launcher's own failure is silent, so the single message of this row is the main
        // program's, which needs the same key.
        const QStringList esperados = falla == QLatin1String("sin clave")
            ? QStringList{QStringLiteral("No hay clave publica para verificar la firma de la actualizacion. La actualizacion fue rechazada.")}
            : QStringList();
        QCOMPARE(ins.mensajes->mensajes, esperados);
        QCOMPARE(ins.ejecutar(QStringLiteral("launcher")), QStringLiteral("lanzador-1"));
        QCOMPARE(ins.versionInstalada(QStringLiteral("launcher")), QStringLiteral("1.0.0.0"));
        // No launcher set aside is left behind, even in the row where its replacement was carried
        // out and then reported as failed.
        QVERIFY(!QFileInfo::exists(ins.app() + QStringLiteral("launcher_")));
        // The contrast with autoActualizacion: after a failed self-update the main program is
        // compared in this same run.
        QVERIFY(ins.servidor->pedidos.contains(QStringLiteral("libranta.txt")));
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), falla == QLatin1String("sin clave") ? QStringLiteral("libranta-1") : QStringLiteral("libranta-2"));
        QCOMPARE(ins.iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
        QCOMPARE(ins.vista->cierres, 1);
    }

    // A run interrupted between installing the executable and its version
    // file left the new program beside the old version file. The next run
    // does not take it for the old version: the backup keeps the program
    // before it. A version file naming another executable's MD5 is not
    // copied into the backup.
    void instalacionInterrumpida_data()
    {
        QTest::addColumn<QString>("instalado");   // what the installed program prints
        QTest::addColumn<QByteArray>("version");  // its version file
        QTest::addColumn<QString>("respaldado");  // what the backup prints afterwards
        QTest::addColumn<QString>("versionRespaldo");
        // The program in place is already the published one, whatever its version file says.
        // Copying it into the backup would destroy the last copy of libranta-1.
        QTest::newRow("programa nuevo, version vieja") << "libranta-2" << QByteArray("1.0.0.0\n") << "libranta-1" << "1.0.0.0";
        // Here the program is not the published one, so it does go into the backup. Its version
        // file names another digest and says nothing reliable about it, hence the empty version
        // expected there.
        QTest::newRow("version de otro ejecutable") << "libranta-x" << QByteArray("1.0.0.0\n0123456789abcdef0123456789abcdef\n")
                                                    << "libranta-x" << "";
    }
    void instalacionInterrumpida()
    {
        QFETCH(QString, instalado);
        QFETCH(QByteArray, version);
        QFETCH(QString, respaldado);
        QFETCH(QString, versionRespaldo);
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"));
        // The backup is prepared with libranta-1, as the interrupted run left it before installing
        // the executable.
        QDir().mkpath(ins.respaldo());
        prueba::escribirPrograma(ins.respaldo() + QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), instalado);
        // instalar wrote a version file matching the program; it is overwritten to bring about the
        // mismatch. Closing it flushes the bytes before the run reads them.
        QFile v(ins.app() + QStringLiteral("libranta.version"));
        QVERIFY(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write(version);
        v.close();
        ins.escribirIni();
        ins.correr();
        QCOMPARE(ins.mensajes->mensajes, QStringList());
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-2"));
        QCOMPARE(ins.versionInstalada(QStringLiteral("libranta")), QStringLiteral("2.0.0.0"));
        QCOMPARE(ins.respaldoDe(QStringLiteral("libranta")), respaldado);
        QFile rv(ins.respaldo() + QStringLiteral("libranta.version"));
        // Only the first line is compared, since a digest may follow it. A missing file reads as
        // an empty text, which is what the second row expects.
        const QString leida = rv.open(QIODevice::ReadOnly) ? QString::fromUtf8(rv.readLine()).trimmed() : QString();
        QCOMPARE(leida, versionRespaldo);
    }

    // A failed last step of the installation restores the backup: the old
    // program still starts.
    void reemplazoFallidoRestaura()
    {
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"));
        ins.escribirIni();
        // Reemplazar really puts libranta-2 in place and then reports failure, so finding
        // libranta-1 below proves that it was put back.
        ins.fabrica = [](const QString& r, lib::Vista& v, lib::Mensajero& m) {
            return new ActualizadorQueFalla(r, v, m, QStringLiteral("libranta"));
        };
        ins.correr();
        QCOMPARE(ins.mensajes->mensajes,
                 QStringList{QStringLiteral("No se ha podido Reemplazar el archivo, por favor intente abrirlo de nuevo")});
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-1"));
        QCOMPARE(ins.versionInstalada(QStringLiteral("libranta")), QStringLiteral("1.0.0.0"));
        // Restoring copies from the backup without using it up: libranta-1 is still there
        // afterwards.
        QCOMPARE(ins.respaldoDe(QStringLiteral("libranta")), QStringLiteral("libranta-1"));
        QCOMPARE(ins.iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
    }
};

// Downloads go over http or https only, and https checks the server's
// certificate.
class PruebaDescargaLanzador : public QObject {
    Q_OBJECT
private slots:
    void https()
    {
        Instalacion ins;
        // A second server with TLS over the same web folder; the one inside Instalacion is not
        // used here.
        prueba::ServidorHttp seguro(ins.web(), true);
        ins.escribirWeb(QStringLiteral("libranta.txt"), "2.0.0.0\r\n");
        prueba::VistaPrueba vista;
        prueba::MensajeroPrueba mensajes;
        lib::Actualizador act(ins.lanzador(), vista, mensajes);
        const QString bajado = ins.app() + QStringLiteral("libranta.txt");

        // Descargar is called directly, without a run or a settings file. The test certificate is
        // not yet trusted, so the download must fail and leave no file.
        QVERIFY(!act.Descargar(seguro.url(), ins.app(), QStringLiteral("libranta.txt")));
        QVERIFY(!QFileInfo::exists(bajado));

        // The default configuration belongs to the whole process. It is restored before
        // QVERIFY(ok), because a failed QVERIFY leaves the function and other tests would inherit
        // the added certificate.
        const QSslConfiguration antes = QSslConfiguration::defaultConfiguration();
        QSslConfiguration confiable = antes;
        confiable.addCaCertificate(QSslCertificate(prueba::certificadoPrueba()));
        QSslConfiguration::setDefaultConfiguration(confiable);
        // A new client: connections to a host are reused by the first one.
        lib::Actualizador otro(ins.lanzador(), vista, mensajes);
        const bool ok = otro.Descargar(seguro.url(), ins.app(), QStringLiteral("libranta.txt"));
        QSslConfiguration::setDefaultConfiguration(antes);
        QVERIFY(ok);
        QFile f(bajado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("2.0.0.0\r\n"));

        // The file exists and could be read, so the scheme is the reason for refusal. The copy
        // downloaded just before must be gone too, so that nobody takes it for the result of this
        // call.
        QVERIFY(!act.Descargar(QStringLiteral("file://") + ins.web(), ins.app(), QStringLiteral("libranta.txt")));
        QVERIFY(!QFileInfo::exists(bajado));
    }
};

// One run at a time per installation folder.
class PruebaTurnoLanzador : public QObject {
    Q_OBJECT

    static void preparar(Instalacion& ins)
    {
        // The launcher is up to date and the main program is not, so whether a run did its work
        // shows in which libranta is installed.
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"));
        ins.escribirIni();
    }

private slots:
    // While another run holds the folder, a launcher waits for it, at most
    // one download deadline, and then starts the installed program without
    // touching anything.
    void turnoOcupado()
    {
        Instalacion ins;
        preparar(ins);
        ins.ajustar(QStringLiteral("PlazoDescarga"), 600);
        QLockFile otro(ins.app() + QStringLiteral("launcher.lock"));
        // A QLockFile held by another object blocks the updater even within one process, so no
        // second launcher is needed.
        QVERIFY(otro.tryLock(0));
        QElapsedTimer reloj;
        reloj.start();
        ins.correr();
        // The deadline is 600 ms; the 50 ms of margin allow for timers that fire slightly early.
        QVERIFY(reloj.elapsed() >= 550);
        // No request at all: the turn is taken before the first download.
        QCOMPARE(ins.servidor->pedidos, QStringList());
        QCOMPARE(ins.mensajes->mensajes, QStringList());
        QCOMPARE(ins.iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-1"));

        // Released, the next run updates; a lock left by a launcher that
        // died does not stand in the way.
        otro.unlock();
        QFile muerto(ins.app() + QStringLiteral("launcher.lock"));
        QVERIFY(muerto.open(QIODevice::WriteOnly));
        // Follows QLockFile's own format: process number, program name and host name. No process
        // has that number, and the host must be this one, since QLockFile checks the process only
        // for locks of the same machine.
        muerto.write("999999999\nlauncher\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        muerto.close();
        ins.iniciados.clear();
        ins.correr();
        QCOMPARE(ins.mensajes->mensajes, QStringList());
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-2"));
        // The abandoned lock was taken over and then released, which removes the file.
        QVERIFY(!QFileInfo::exists(ins.app() + QStringLiteral("launcher.lock")));
    }

    // Two launchers started together: one updates, the other waits and
    // finds the program up to date; the backup holds the previous version.
    void dosLanzadores()
    {
        Instalacion ins;
        preparar(ins);
        QFile::remove(ins.lanzador());
        QVERIFY(QFile::copy(QStringLiteral(LAUNCHER_EJECUTABLE), ins.lanzador()));
        // The archive arrives slowly, so that both runs overlap.
        ins.servidor->pausaGoteo = 2;
        ins.servidor->modo(QStringLiteral("libranta.zip"), prueba::ServidorHttp::Modo::Goteo);
        QProcess uno;
        QProcess dos;
        // Both start from the same path, so they share the installation folder and therefore the
        // lock.
        uno.start(ins.lanzador(), {});
        dos.start(ins.lanzador(), {});
        QVERIFY(uno.waitForStarted() && dos.waitForStarted());
        // QTRY keeps this process's event loop turning while it waits, which waitForFinished would
        // not do.
        QTRY_VERIFY_WITH_TIMEOUT(uno.state() == QProcess::NotRunning && dos.state() == QProcess::NotRunning, 20000);
        uno.kill();
        dos.kill();
        QCOMPARE(uno.exitCode(), 0);
        QCOMPARE(dos.exitCode(), 0);
        // A single request for the archive shows that the second launcher compared versions after
        // its wait, not before.
        QCOMPARE(ins.servidor->pedidos.count(QStringLiteral("libranta.zip")), 1);
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-2"));
        QCOMPARE(ins.versionInstalada(QStringLiteral("libranta")), QStringLiteral("2.0.0.0"));
        // A second installation would have replaced this copy with libranta-2.
        QCOMPARE(ins.respaldoDe(QStringLiteral("libranta")), QStringLiteral("libranta-1"));
    }
};

// Covers launcher.ini: the values written when it is missing, the keys that may not be blank, and
// a published text that cannot be read.
class PruebaAjustesLanzador : public QObject {
    Q_OBJECT
private slots:
    // First start: the settings file is created with its placeholders and
    // the run goes on with them; the start of the placeholder program is
    // reported.
    void primerInicio()
    {
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        // escribirIni is deliberately not called, so the run finds no launcher.ini and has to
        // create it.
        ins.correr();
        QSettings s(ins.app() + QStringLiteral("launcher.ini"), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("FormPrincipal"));
        QCOMPARE(s.value(QStringLiteral("Archivo")).toString(), QStringLiteral("NombrePrograma sin Extension"));
        QCOMPARE(s.value(QStringLiteral("RutaAct")).toString(), QStringLiteral("Indicar Ruta de DESCARGA"));
        // The two folders get usable values derived from the installation folder, while the
        // program name and the address are just prompts to be filled in.
        QCOMPARE(s.value(QStringLiteral("RutaBck")).toString(), ins.app() + QStringLiteral("Bck"));
        QCOMPARE(s.value(QStringLiteral("RutaArcAct")).toString(), ins.app() + QStringLiteral("Actualizacion"));
        QCOMPARE(s.value(QStringLiteral("EsperaDescarga")).toInt(), 30000);
        QCOMPARE(s.value(QStringLiteral("PlazoDescarga")).toInt(), 1800000);
        QCOMPARE(s.value(QStringLiteral("LimiteDescarga")).toInt(), 1024);
        // The start of the placeholder program fails without a message.
        const QString placeholder = ins.app() + QStringLiteral("NombrePrograma sin Extension");
        // The address is a prompt and not a URL, so the first download fails; that is the one
        // message shown.
        QCOMPARE(ins.mensajes->mensajes, QStringList{QStringLiteral("No se ha podido Descargar la informacion de versiones")});
        QCOMPARE(ins.iniciados, QStringList{placeholder});
    }

    void ajustesVacios_data()
    {
        // Each row blanks one key of a complete settings file, so the message must name that key.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("Archivo") << "Archivo" << "El Nombre del programa no puede estar vacio";
        QTest::newRow("RutaArcAct") << "RutaArcAct" << "El Directorio de Actualizacion del programa no puede estar vacio";
        QTest::newRow("RutaBck") << "RutaBck" << "El Directorio de Respaldo del programa no puede estar vacio";
        QTest::newRow("RutaAct") << "RutaAct" << "El Url de descarga del programa no puede estar vacio";
    }
    void ajustesVacios()
    {
        QFETCH(QString, clave);
        QFETCH(QString, mensaje);
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.escribirIni();
        {
            // The inner block destroys the QSettings object, which writes the change to disk
            // before the run reads the file.
            QSettings s(ins.app() + QStringLiteral("launcher.ini"), QSettings::IniFormat);
            // Three blanks, not an empty value: a text made of spaces counts as empty.
            s.setValue(QStringLiteral("FormPrincipal/") + clave, QStringLiteral("   "));
        }
        ins.correr();
        QCOMPARE(ins.mensajes->mensajes, QStringList{mensaje});
        QCOMPARE(ins.vista->cierres, 1);
        // The settings are checked before anything is asked of the server.
        QVERIFY(ins.servidor->pedidos.isEmpty());
        // With no program name there is nothing to start.
        QCOMPARE(ins.iniciados.size(), clave == QLatin1String("Archivo") ? 0 : 1);
    }

    // An unreadable version text stops the run with its message; the
    // window stays open, nothing is started.
    void textoIlegible()
    {
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        // Only the text is written for the main program, with no archive, since the run must stop
        // before asking for one.
        ins.escribirWeb(QStringLiteral("libranta.txt"), "version nueva\r\nabc\r\n");
        ins.escribirIni();
        ins.correr();
        QCOMPARE(ins.mensajes->mensajes.size(), 1);
        // Just the start is compared: the rejected text is quoted, and the message may go on after
        // it.
        QVERIFY(ins.mensajes->mensajes[0].startsWith(QStringLiteral("'version nueva' no es una version valida")));
        // A stopped run differs from a refused update: the window is not closed and the program is
        // not started, so the message does not lead straight into the old version.
        QVERIFY(ins.act->corridaDetenida());
        QCOMPARE(ins.vista->cierres, 0);
        QVERIFY(ins.iniciados.isEmpty());
    }
};

// Uses the real FormPrincipal instead of correr(), so show, activation, Esc and close travel
// through Qt's events as they do for a user.
class PruebaVentanaLanzador : public QObject {
    Q_OBJECT
private slots:
    // Esc after a run that stopped ends the launcher without starting the
    // main program; later activations start no second run.
    void escTrasCorridaDetenida()
    {
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.escribirWeb(QStringLiteral("libranta.txt"), "1.x\r\n");
        ins.escribirIni();
        prueba::MensajeroPrueba mensajes;
        QStringList iniciados;
        lib::FormPrincipal w(ins.lanzador());
        // Without this the message box would block in exec() and the test would hang.
        w.desviarMensajes(&mensajes);
        // Records the executable instead of starting it; returning true reports a successful
        // start.
        w.actualizador().iniciar = [&](const QString& e) {
            iniciados << e;
            return true;
        };
        w.show();
        QTRY_VERIFY(w.actualizador().corridaDetenida());
        // Taken once the run has stopped, so any later request means a second run.
        const qsizetype pedidos = ins.servidor->pedidos.size();
        QCOMPARE(mensajes.mensajes.size(), 1);
        QEvent activar(QEvent::WindowActivate);
        // Two ways in are tried: an activation event, which passes through iniciarCorrida, and
        // FormActivate called directly, past the window's own check.
        QApplication::sendEvent(&w, &activar);
        w.actualizador().FormActivate();
        QCOMPARE(ins.servidor->pedidos.size(), pedidos);
        QCOMPARE(mensajes.mensajes.size(), 1);
        // With no run under way the key goes to salirSinIniciar, whose close skips FormCloseQuery.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(iniciados.isEmpty());
    }

    // Esc during a download that never ends abandons the update: the
    // window closes at once and the installed program is started.
    void escAbandonaDescarga()
    {
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("2.0.0.0"), QStringLiteral("libranta-2"));
        ins.escribirIni();
        // Ten minutes, far beyond the 10 s this test waits, so the download cannot end through its
        // deadline.
        ins.ajustar(QStringLiteral("PlazoDescarga"), 600000);
        ins.servidor->pausaGoteo = 200;
        ins.servidor->modo(QStringLiteral("libranta.zip"), prueba::ServidorHttp::Modo::Goteo);
        prueba::MensajeroPrueba mensajes;
        QStringList iniciados;
        QElapsedTimer reloj;
        // Below zero means "not yet": the timer uses it to press Esc just once, and the checks use
        // it to see that it was pressed.
        qint64 esc = -1;
        qint64 inicio = -1;
        lib::FormPrincipal w(ins.lanzador());
        w.desviarMensajes(&mensajes);
        w.actualizador().iniciar = [&](const QString& e) {
            iniciados << e;
            inicio = reloj.elapsed();
            return true;
        };
        // The run blocks in its download: Esc comes from a timer inside it.
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, &w, [&] {
            // Waits until the archive has been requested and 500 ms have passed, so that the key
            // arrives in the middle of the transfer.
            if (esc < 0 && ins.servidor->pedidos.contains(QStringLiteral("libranta.zip")) && reloj.elapsed() > 500) {
                esc = reloj.elapsed();
                QTest::keyClick(&w, Qt::Key_Escape);
            }
        });
        vigia.start(50);
        // Started before show(), since both the timer and `iniciar` read this clock.
        reloj.start();
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000);
        QVERIFY(esc > 0);
        // Time from the key to the start of the program. Had nothing been started, inicio would
        // still be -1 and this would pass; the comparison of `iniciados` below covers that.
        QVERIFY2(inicio - esc < 1500, qPrintable(QString::number(inicio - esc)));
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
        // The abandoned download changed nothing in the installation.
        QCOMPARE(ins.ejecutar(QStringLiteral("libranta")), QStringLiteral("libranta-1"));
    }

    // An up-to-date run closes the window, which starts the main program
    // once.
    void corridaCierraYArranca()
    {
        Instalacion ins;
        ins.instalar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.instalar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.publicar(QStringLiteral("launcher"), QStringLiteral("1.0.0.0"), QStringLiteral("lanzador-1"));
        ins.publicar(QStringLiteral("libranta"), QStringLiteral("1.0.0.0"), QStringLiteral("libranta-1"));
        ins.escribirIni();
        prueba::MensajeroPrueba mensajes;
        QStringList iniciados;
        lib::FormPrincipal w(ins.lanzador());
        w.desviarMensajes(&mensajes);
        w.actualizador().iniciar = [&](const QString& e) {
            iniciados << e;
            return true;
        };
        w.show();
        QTRY_VERIFY(!w.isVisible());
        // An up-to-date program is no reason for a message.
        QCOMPARE(mensajes.mensajes, QStringList());
        // Exactly one start, although both the activation and the timer of showEvent may call
        // iniciarCorrida.
        QCOMPARE(iniciados, QStringList{ins.app() + QStringLiteral("libranta")});
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblVersionActual"))->text(), QStringLiteral("1.0.0.0"));
    }
};

// Each test class needs its line here. The .moc file is included at the end because the Q_OBJECT
// classes are defined in this source file and not in a header.
LIBRANTA_TEST(PruebaActualizacion)
LIBRANTA_TEST(PruebaDescargaLanzador)
LIBRANTA_TEST(PruebaTurnoLanzador)
LIBRANTA_TEST(PruebaAjustesLanzador)
LIBRANTA_TEST(PruebaVentanaLanzador)
#include "actualizacion_test.moc"
