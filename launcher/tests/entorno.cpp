#include "launcher/tests/entorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <QtTest/QtTest>

#include "launcher/archivos.h"
#include "launcher/firma.h"
#include "launcher/publicacion.h"

namespace prueba {

namespace {

const char kCertificado[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkTCCATagAwIBAgIUbQZGWRMpOPNOtu9qKJYGR+5wJPQwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNjIxNDUxMFoYDzIxMjYxMTIy\n"
    "MjE0NTEwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAARD80BgOA+byZqxfxrZPcemm7qRkbUgRUQgb+Hrzvp9feI1+sJHsUxS\n"
    "+gQNy+GOlP9xMI0Ddv5aIgCu1cZwWyqHo2QwYjAdBgNVHQ4EFgQULn6GeSGS5JSv\n"
    "U2QWp5kACBPO7vIwHwYDVR0jBBgwFoAULn6GeSGS5JSvU2QWp5kACBPO7vIwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC\n"
    "IQCayKV2U0VQ9BWi1JZCK1yyxeuoZNUJr1Hf7TnvjQjdsgIhAO7+i/ZaQIq75I4k\n"
    "rXvDOmeX+7abWZkv6h2Ae0ksvn46\n"
    "-----END CERTIFICATE-----\n";

const char kClaveCertificado[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgDITMzjTPvj6yT0Dp\n"
    "MAZtvVv8SmveSyMBW0ZPBXkHnbOhRANCAARD80BgOA+byZqxfxrZPcemm7qRkbUg\n"
    "RUQgb+Hrzvp9feI1+sJHsUxS+gQNy+GOlP9xMI0Ddv5aIgCu1cZwWyqH\n"
    "-----END PRIVATE KEY-----\n";

} // namespace

QByteArray certificadoPrueba() { return QByteArray(kCertificado); }

ServidorHttp::ServidorHttp(const QString& c, bool seguro) : carpeta(c), https(seguro)
{
    if (https) {
        auto* ssl = new QSslServer;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(QByteArray(kCertificado)));
        conf.setPrivateKey(QSslKey(QByteArray(kClaveCertificado), QSsl::Ec));
        ssl->setSslConfiguration(conf);
        servidor.reset(ssl);
    } else {
        servidor = std::make_unique<QTcpServer>();
    }
    servidor->listen(QHostAddress::LocalHost, 0);
    connect(servidor.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = servidor->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { atender(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            if (s->bytesAvailable() > 0)
                atender(s);
        }
    });
}

QString ServidorHttp::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2/").arg(https ? QStringLiteral("https") : QStringLiteral("http")).arg(servidor->serverPort());
}

void ServidorHttp::atender(QTcpSocket* s)
{
    QByteArray& e = entradas[s];
    e += s->readAll();
    if (!e.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> linea = e.left(e.indexOf("\r\n")).split(' ');
    entradas.remove(s);
    const QString archivo = linea.size() > 1 ? QString::fromUtf8(linea[1]).mid(1) : QString();
    pedidos << archivo;
    const Modo m = todoMudo ? Modo::Mudo : modos.value(archivo, Modo::Normal);
    if (m == Modo::Mudo)
        return;
    QFile f(carpeta + archivo);
    if (archivo.contains(QLatin1Char('/')) || !f.open(QIODevice::ReadOnly)) {
        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
        return;
    }
    const QByteArray cuerpo = f.readAll();
    QByteArray cabecera("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n");
    if (m != Modo::SinLargo)
        cabecera += "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n";
    s->write(cabecera + "\r\n");
    if (m == Modo::Goteo)
        return gotear(s, cuerpo);
    s->write(m == Modo::Truncar ? cuerpo.left(cuerpo.size() / 2) : cuerpo);
    s->disconnectFromHost();
}

void ServidorHttp::gotear(QTcpSocket* s, const QByteArray& cuerpo)
{
    auto* reloj = new QTimer(s);
    auto enviados = std::make_shared<qsizetype>(0);
    connect(reloj, &QTimer::timeout, s, [s, cuerpo, enviados, reloj] {
        if (*enviados >= cuerpo.size()) {
            reloj->stop();
            s->disconnectFromHost();
            return;
        }
        s->write(cuerpo.mid((*enviados)++, 1));
    });
    reloj->start(pausaGoteo);
}

const lib::ParClaves& clavesPrueba()
{
    static const lib::ParClaves par = lib::generarClaves();
    return par;
}

void escribirPrograma(const QString& ruta, const QString& version, const QString& salida, qint64 relleno)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#!/bin/sh\necho " + salida.toUtf8() + "\n");
    if (relleno > 0)
        f.write("exit 0\n" + QByteArray(relleno, '#'));
    f.close();
    QVERIFY(f.setPermissions(lib::permisosEjecutable()));
    QFile v(ruta + QStringLiteral(".version"));
    QVERIFY(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
    v.write(version.toUtf8() + "\n");
}

QString ejecutarArchivo(const QString& ruta)
{
    if (!QFileInfo(ruta).isExecutable())
        return {};
    QProcess p;
    p.start(ruta, {});
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

Instalacion::Instalacion()
{
    QDir().mkpath(app());
    QDir().mkpath(web());
    servidor = std::make_unique<ServidorHttp>(web());
}

void Instalacion::instalar(const QString& programa, const QString& version, const QString& salida, qint64 relleno)
{
    escribirPrograma(app() + programa, version, salida, relleno);
}

void Instalacion::publicar(const QString& programa, const QString& version, const QString& salida, qint64 relleno)
{
    const QString fuente = raiz.path() + QStringLiteral("/fuente/");
    QDir().mkpath(fuente);
    escribirPrograma(fuente + programa, version, salida, relleno);
    QString error;
    QVERIFY2(lib::publicarPrograma(fuente + programa, web(), clavesPrueba().secreta, &error), qPrintable(error));
}

void Instalacion::escribirIni(const QByteArray& clave, int esperaMs)
{
    QSettings s(app() + QStringLiteral("launcher.ini"), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("FormPrincipal"));
    s.setValue(QStringLiteral("Archivo"), QStringLiteral("libranta"));
    s.setValue(QStringLiteral("RutaAct"), servidor->url());
    s.setValue(QStringLiteral("RutaBck"), app() + QStringLiteral("Bck"));
    s.setValue(QStringLiteral("RutaArcAct"), app() + QStringLiteral("Actualizacion"));
    s.setValue(QStringLiteral("ClavePublica"), QString::fromLatin1(clave));
    s.setValue(QStringLiteral("EsperaDescarga"), esperaMs);
    s.setValue(QStringLiteral("LimiteDescarga"), 1);
    s.setValue(QStringLiteral("PlazoDescarga"), 10000);
}

void Instalacion::ajustar(const QString& clave, const QVariant& valor)
{
    QSettings s(app() + QStringLiteral("launcher.ini"), QSettings::IniFormat);
    s.setValue(QStringLiteral("FormPrincipal/") + clave, valor);
}

void Instalacion::escribirWeb(const QString& archivo, const QByteArray& datos)
{
    QFile f(web() + archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

QByteArray Instalacion::leerWeb(const QString& archivo) const
{
    QFile f(web() + archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Instalacion::correr()
{
    vista = std::make_unique<VistaPrueba>();
    mensajes = std::make_unique<MensajeroPrueba>();
    if (fabrica)
        act.reset(fabrica(lanzador(), *vista, *mensajes));
    else
        act = std::make_unique<lib::Actualizador>(lanzador(), *vista, *mensajes);
    vista->act = act.get();
    act->iniciar = [this](const QString& exe) {
        iniciados << exe;
        return QFileInfo(exe).isExecutable();
    };
    act->FormActivate();
}

QString Instalacion::ejecutar(const QString& programa) const { return ejecutarArchivo(app() + programa); }

QString Instalacion::versionInstalada(const QString& programa) const
{
    QFile f(app() + programa + QStringLiteral(".version"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
}

QString Instalacion::respaldoDe(const QString& programa) const { return ejecutarArchivo(respaldo() + programa); }

} // namespace prueba
