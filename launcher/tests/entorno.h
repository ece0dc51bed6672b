#pragma once
// Fixture of the launcher tests: an installation folder, a download folder
// served by a small HTTP server on 127.0.0.1 that can also misbehave, and
// doubles of the window and of the message boxes.

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "launcher/actualizador.h"
#include "launcher/firma.h"

class QTcpSocket;

namespace prueba {

class ServidorHttp : public QObject {
    Q_OBJECT
public:
    // Truncar: half the announced body; Mudo: no answer at all; Goteo: the
    // body one byte every `pausaGoteo` ms; SinLargo: the whole body with no
    // Content-Length (it ends when the connection closes).
    enum class Modo { Normal, Truncar, Mudo, Goteo, SinLargo };
    // With `https`, it serves over TLS with a self-signed certificate
    // (certificadoPrueba()).
    explicit ServidorHttp(const QString& carpeta, bool https = false);
    QString url() const; // "http[s]://127.0.0.1:<port>/"
    void modo(const QString& archivo, Modo m) { modos[archivo] = m; }
    void mudo() { todoMudo = true; }
    QStringList pedidos;
    int pausaGoteo = 100;

private:
    void gotear(QTcpSocket* s, const QByteArray& cuerpo);
    void atender(QTcpSocket* s);
    QString carpeta;
    bool https;
    std::unique_ptr<QTcpServer> servidor;
    QHash<QString, Modo> modos;
    QHash<QTcpSocket*, QByteArray> entradas;
    bool todoMudo = false;
};

struct VistaPrueba : lib::Vista {
    lib::Actualizador* act = nullptr;
    QStringList actividades;
    QString versionActualTexto;
    QString nuevaVersionTexto;
    int cierres = 0;
    void actividad(const QString& t) override { actividades << t; }
    void versionActual(const QString& t) override { versionActualTexto = t; }
    void nuevaVersion(const QString& t) override { nuevaVersionTexto = t; }
    // Whether the launcher stayed runnable while its replacement was being
    // copied (checked at every progress step of that step).
    bool lanzadorSiempre = true;
    void barra(qint64, qint64) override
    {
        if (actividades.value(actividades.size() - 1) == QLatin1String("Actualizando Actualizador")
            && !QFileInfo(act->ajustes().MiRuta + act->nombreLanzador()).isExecutable())
            lanzadorSiempre = false;
    }
    void cerrar() override
    {
        ++cierres;
        act->FormCloseQuery();
    }
};

struct MensajeroPrueba : lib::Mensajero {
    QStringList mensajes;
    void mostrar(const QString& t) override { mensajes << t; }
};

// The self-signed certificate of the HTTPS test server (for 127.0.0.1).
QByteArray certificadoPrueba();

// A key pair for the whole test program.
const lib::ParClaves& clavesPrueba();

class Instalacion {
public:
    Instalacion();
    QString app() const { return raiz.path() + QStringLiteral("/app/"); }
    QString web() const { return raiz.path() + QStringLiteral("/web/"); }
    QString respaldo() const { return app() + QStringLiteral("Bck/"); }
    QString lanzador() const { return app() + QStringLiteral("launcher"); }

    // A program: a shell script that prints `salida`, with its version file;
    // `relleno` bytes after its end make it larger.
    void instalar(const QString& programa, const QString& version, const QString& salida, qint64 relleno = 0);
    // Publishes a release of `programa` into the download folder.
    void publicar(const QString& programa, const QString& version, const QString& salida, qint64 relleno = 0);
    // Downloads limited to 1 MiB and 10 s.
    void escribirIni(const QByteArray& clave = clavesPrueba().publica, int esperaMs = 2000);
    // One more key of section FormPrincipal.
    void ajustar(const QString& clave, const QVariant& valor);
    void escribirWeb(const QString& archivo, const QByteArray& datos);
    QByteArray leerWeb(const QString& archivo) const;

    // Runs the launcher once; `fabrica` may replace the updater.
    void correr();
    std::function<lib::Actualizador*(const QString&, lib::Vista&, lib::Mensajero&)> fabrica;

    // What the installed program prints when run; empty when it cannot run.
    QString ejecutar(const QString& programa) const;
    QString versionInstalada(const QString& programa) const; // first line of its version file
    QString respaldoDe(const QString& programa) const; // what the backup prints

    QTemporaryDir raiz;
    std::unique_ptr<ServidorHttp> servidor;
    std::unique_ptr<VistaPrueba> vista;
    std::unique_ptr<MensajeroPrueba> mensajes;
    std::unique_ptr<lib::Actualizador> act;
    QStringList iniciados;
};

// Writes an executable script printing `salida`.
void escribirPrograma(const QString& ruta, const QString& version, const QString& salida, qint64 relleno = 0);
QString ejecutarArchivo(const QString& ruta);

} // namespace prueba
