#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "payments/frmgenerartxt.h"
#include "payments/generador.h"
#include "payments/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// A generation of a payment file killed (SIGKILL) at any moment: once the
// generator window opens again (or the next generation starts), either the
// transfers are still reviewed and the folder holds no file, or they are
// processed under the lot and their whole file stands under its name. Each
// trial builds a fresh database and folder, has a child process (this
// program, slot "hijo") generate the file and kills it: at a chosen point,
// or after a random delay within the time a whole generation takes.
// LIBRANTA_PAGOS_PRUEBAS sets the random trials (3 by default, the short
// round of the test run; tools/pagos_kill9.sh runs 100 on each engine).
class PruebaGeneracionInterrumpida : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-generacion-interrumpida")};
    std::unique_ptr<QTemporaryDir> carpeta;
    QByteArray esperado;   // the whole file of an uninterrupted generation
    static constexpr int Filas = 200;
    const QString Empresa = QStringLiteral("J-12345678-9");
    const QDate valor{2026, 12, 15};
    const QString Nombre = QStringLiteral("MER 20261217 093005.TXT");

    static bool esHijo() { return qEnvironmentVariableIsSet("LIBRANTA_PAGOS_BASE"); }

    GeneradorPagos generador(Conexion& con)
    {
        GeneradorPagos g(con, banco::mercantil(), Empresa, Empresa, QStringLiteral("TESORERO"));
        g.fijarReloj([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5)); });
        return g;
    }

    // A company with 200 reviewed transfers on the Mercantil account.
    void preparar()
    {
        prueba::abrirBaseDeTransferencias(c);
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'PAGADORA', 1, ?, 12)"),
                   {Empresa, Empresa});
        prueba::proveedor(c, QStringLiteral("V-12345678-9"), QStringLiteral("JOSÉ PEÑA"), 1,
                          QStringLiteral("01340000000000000011"), QStringLiteral("UNIOVECA"));
        const QDateTime t(QDate(2026, 12, 10), QTime(9, 0));
        QVector<QVariantList> filas;
        for (int k = 1; k <= Filas; ++k)
            filas.push_back({Empresa, Empresa, QString::number(k), QDate(2026, 12, 10), t, t, t, prueba::BancoTE,
                             prueba::NumeroBancoTE, 1000 + k, valor});
        c.escribirLote(QStringLiteral("INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                                      "Fecha, FechaCreacion, FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, "
                                      "UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa, NumeroCuentaTercero, "
                                      "CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Observacion, Status) "
                                      "VALUES (?, ?, '002', ?, ?, ?, ?, ?, 'ADMIN', 'ADMIN', 'ADMIN', 'V-12345678-9', ?, ?, "
                                      "'01340000000000000011', 'UNIOVECA', '', '', ?, ?, 'PAGO', 1)"),
                       filas);
        carpeta = std::make_unique<QTemporaryDir>();
        QVERIFY(carpeta->isValid());
    }

    // Every name in the folder, hidden ones too.
    QStringList archivos() const
    {
        return QDir(carpeta->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // 0 untouched (reviewed, no file), 1 whole (processed, the whole file
    // under its name), -1 anything else.
    int estado()
    {
        const qlonglong revisadas = contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Status = 1"));
        const qlonglong procesadas = contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA "
                                                              "WHERE Status = 2 AND Secuencia = 1"));
        const QStringList hay = archivos();
        if (revisadas == Filas && procesadas == 0 && hay.isEmpty())
            return 0;
        if (revisadas == 0 && procesadas == Filas && hay == QStringList{Nombre}) {
            QFile f(QDir(carpeta->path()).filePath(Nombre));
            if (f.open(QIODevice::ReadOnly) && f.readAll() == esperado)
                return 1;
        }
        qWarning("a medias: %lld revisadas, %lld procesadas, archivos: %s", revisadas, procesadas,
                 qPrintable(hay.join(QStringLiteral(", "))));
        return -1;
    }

    // Runs the child; `punto` names where it kills itself ("" nowhere), and
    // with `matarTrasUs` >= 0 it is killed that long after it says it
    // starts. Returns the microseconds from that moment to its end.
    qint64 correrHijo(const QString& punto, qint64 matarTrasUs)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("LIBRANTA_PAGOS_BASE"), prueba::ultimosParametros().baseDatos);
        e.insert(QStringLiteral("LIBRANTA_PAGOS_CARPETA"), carpeta->path());
        e.insert(QStringLiteral("LIBRANTA_PAGOS_PUNTO"), punto);
        e.insert(QStringLiteral("LIBRANTA_TEST_ONLY"), QStringLiteral("PruebaGeneracionInterrumpida"));
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("hijo")});
        if (!p.waitForStarted(30000))
            qFatal("the generation's child process did not start");
        QByteArray salida;
        while (!salida.contains("INICIO") && p.waitForReadyRead(60000))
            salida += p.readAllStandardOutput();
        QElapsedTimer t;
        t.start();
        if (matarTrasUs >= 0) {
            ::usleep(useconds_t(matarTrasUs));
            p.kill();
        }
        p.waitForFinished(60000);
        return t.nsecsElapsed() / 1000;
    }

    // What the next start does: the window opened again, or the next
    // generation (which finds nothing reviewed once the lot is processed).
    void recuperar(bool conVentana)
    {
        if (!conVentana) {
            GeneradorPagos g = generador(c);
            ArchivoGenerado a;
            const Resultado r = g.generar(prueba::BancoTE, valor, carpeta->path(), a);
            QVERIFY2(r || r.mensaje() == generador::MsgSinInformacion, qPrintable(r.mensaje()));
            return;
        }
        const prueba::VentanasEnLaBase ventanas(Empresa, QStringLiteral("mnu_generartxtmercantil"));
        auto v = std::make_unique<frmGenerarTXT>(banco::mercantil());
        v->fijarCarpeta(carpeta->path());
        QVERIFY(v->cargar());
        v->descargar();
        v.release();   // deletes itself
    }

private slots:
    void init()
    {
        if (!esHijo())
            preparar();
    }
    void cleanup()
    {
        if (!esHijo())
            prueba::cerrarBaseDeTransferencias(c);
    }

    // The child: the generation on the database and folder the parent names.
    void hijo()
    {
        if (!esHijo())
            QSKIP("only as the child of the trials");
        c.abrir(prueba::parametrosDe(qEnvironmentVariable("LIBRANTA_PAGOS_BASE")));
        GeneradorPagos g = generador(c);
        const QString punto = qEnvironmentVariable("LIBRANTA_PAGOS_PUNTO");
        const auto morir = [] { ::kill(::getpid(), SIGKILL); };
        if (punto == QLatin1String("confirmar"))
            g.antesDeConfirmar = morir;
        else if (punto == QLatin1String("nombrar"))
            g.antesDeNombrar = morir;
        std::fputs("INICIO\n", stdout);
        std::fflush(stdout);
        ArchivoGenerado a;
        const Resultado r = g.generar(prueba::BancoTE, valor, qEnvironmentVariable("LIBRANTA_PAGOS_CARPETA"), a);
        QVERIFY2(r, qPrintable(r.mensaje() + QLatin1Char(' ') + r.detalle()));
    }

    // Killed at a chosen point: before the commit nothing is left; after it
    // the file is completed by the window's opening or the next generation.
    void muerte_en_un_punto_data()
    {
        QTest::addColumn<QString>("punto");
        QTest::addColumn<bool>("conVentana");
        QTest::addColumn<int>("queda");
        QTest::newRow("antes de confirmar, ventana") << "confirmar" << true << 0;
        QTest::newRow("antes de nombrar, ventana") << "nombrar" << true << 1;
        QTest::newRow("antes de nombrar, otra generacion") << "nombrar" << false << 1;
    }
    void muerte_en_un_punto()
    {
        if (esHijo())
            QSKIP("the parent's trial");
        QFETCH(QString, punto);
        QFETCH(bool, conVentana);
        QFETCH(int, queda);
        correrHijo(QString(), -1);
        QCOMPARE(archivos(), QStringList{Nombre});
        QFile f(QDir(carpeta->path()).filePath(Nombre));
        QVERIFY(f.open(QIODevice::ReadOnly));
        esperado = f.readAll();
        QCOMPARE(esperado.size(), (Filas + 1) * 402);

        prueba::cerrarBaseDeTransferencias(c);
        preparar();
        correrHijo(punto, -1);
        Mensajes::limpiarRegistro();
        recuperar(conVentana);
        QCOMPARE(estado(), queda);
        if (conVentana && queda == 1)
            QCOMPARE(Mensajes::ultimoTexto(), generador::MsgCompletado.arg(QDir(carpeta->path()).filePath(Nombre)));
        // A second opening changes nothing.
        recuperar(conVentana);
        QCOMPARE(estado(), queda);
    }

    // A file that took the lot's name while it had none is never replaced:
    // the lot's file takes the next free name.
    void nombre_tomado_tras_la_caida()
    {
        if (esHijo())
            QSKIP("the parent's trial");
        correrHijo(QStringLiteral("nombrar"), -1);
        QCOMPARE(archivos(), QStringList{Nombre + QStringLiteral(".tmp")});
        QFile temporal(QDir(carpeta->path()).filePath(Nombre + QStringLiteral(".tmp")));
        QVERIFY(temporal.open(QIODevice::ReadOnly));
        const QByteArray lote = temporal.readAll();
        temporal.close();
        QFile ajeno(QDir(carpeta->path()).filePath(Nombre));
        QVERIFY(ajeno.open(QIODevice::WriteOnly));
        ajeno.write("OTRO ARCHIVO\r\n");
        ajeno.close();
        recuperar(false);
        const QString segundo = QStringLiteral("MER 20261217 093005 (2).TXT");
        QCOMPARE(archivos(), (QStringList{segundo, Nombre}));
        QVERIFY(ajeno.open(QIODevice::ReadOnly));
        QCOMPARE(ajeno.readAll(), QByteArray("OTRO ARCHIVO\r\n"));
        QFile f(QDir(carpeta->path()).filePath(segundo));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), lote);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Status = 2")), Filas);
    }

    void muerte_en_cualquier_momento()
    {
        if (esHijo())
            QSKIP("the parent's trial");
        const int pruebas = qEnvironmentVariableIntValue("LIBRANTA_PAGOS_PRUEBAS") > 0
                                ? qEnvironmentVariableIntValue("LIBRANTA_PAGOS_PRUEBAS")
                                : 3;
        // How long a whole generation takes, and its file.
        const qint64 entera = correrHijo(QString(), -1);
        QCOMPARE(archivos(), QStringList{Nombre});
        QFile f(QDir(carpeta->path()).filePath(Nombre));
        QVERIFY(f.open(QIODevice::ReadOnly));
        esperado = f.readAll();
        int enteras = 0, intactas = 0;
        for (int k = 0; k < pruebas; ++k) {
            prueba::cerrarBaseDeTransferencias(c);
            preparar();
            correrHijo(QString(), qint64(QRandomGenerator::global()->bounded(quint64(entera + 1))));
            recuperar(k % 2 == 0);
            const int e = estado();
            QVERIFY2(e >= 0, qPrintable(QStringLiteral("prueba %1").arg(k)));
            (e == 1 ? enteras : intactas)++;
        }
        qInfo("%d pruebas en %lld us cada generación: %d archivos enteros, %d intactas", pruebas, entera, enteras, intactas);
    }
};

LIBRANTA_DB_TEST(PruebaGeneracionInterrumpida)
#include "generacioninterrumpida_test.moc"
