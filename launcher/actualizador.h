#pragma once
// One update run of the launcher: it reads its settings, updates itself
// when it is out of date, otherwise updates the main program, and closing
// its window starts the main program.
//
// Files in the download folder (address = Url + file name), per program
// <name> (the launcher's own file name, or Programa):
//   <name>.txt       version text: line 1 "a.b.c.d", line 2 MD5 of the
//                    executable as it comes out of the archive
//   <name>.zip       archive holding <name> and <name>.version at its root
//   <name>.zip.sig   Ed25519 signature of the archive (base64), checked
//                    against the public key of the settings
// The launcher reads no version resource: see version.h.
//
// One run at a time per installation folder: a run holds the lock file
// <launcher>.lock beside the launcher, and a second launcher waits for it.
// Downloads go to disk as they arrive, each within a size limit and an
// overall deadline; Esc abandons the update and the installed program is
// started. A failed self-update, whatever the cause, gives up quietly and
// the main program's update follows.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "launcher/version.h"

class QLockFile;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QUrl;

namespace lib {

// What a run shows in the window.
class Vista {
public:
    virtual ~Vista() = default;
    virtual void actividad(const QString& texto) = 0;
    virtual void versionActual(const QString& texto) = 0;
    // Shows the "Nueva Version:" caption and this text.
    virtual void nuevaVersion(const QString& texto) = 0;
    virtual void barra(qint64 valor, qint64 maximo) = 0;
    // Closes the window; the window's closing starts the main program
    // (Actualizador::FormCloseQuery).
    virtual void cerrar() = 0;
};

// Plain message boxes of the launcher.
class Mensajero {
public:
    virtual ~Mensajero() = default;
    virtual void mostrar(const QString& texto) = 0;
};

// Settings of the launcher, from <launcher>.ini, section "FormPrincipal".
struct Ajustes {
    QString Programa;         // "Archivo"
    QString Url;              // "RutaAct"
    QString DirRespaldo;      // "RutaBck"
    QString DirActualizacion; // "RutaArcAct"
    QString MiRuta;           // the launcher's folder, with a trailing "/"
    QByteArray ClavePublica;  // "ClavePublica": base64 Ed25519 key of releases
    int EsperaMs = kEsperaPorDefecto;       // "EsperaDescarga": ms without data before a download fails
    int PlazoMs = kPlazoPorDefecto;         // "PlazoDescarga": ms a whole download may take
    qint64 LimiteBytes = kLimitePorDefecto; // "LimiteDescarga" (MiB): largest archive, and largest extracted file

    static constexpr int kEsperaPorDefecto = 30000;
    static constexpr int kPlazoPorDefecto = 30 * 60 * 1000;
    static constexpr qint64 kLimitePorDefecto = qint64(1024) * 1024 * 1024;
};

// Largest version text or signature file the launcher downloads.
constexpr qint64 kLimiteTexto = 8 * 1024;

// A version text that cannot be read: the run stops with its message.
class ErrorTextoVersion : public std::runtime_error {
public:
    explicit ErrorTextoVersion(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

// Executable file name of a program on this platform.
QString nombreEjecutable(const QString& programa);
// Public key used when the settings name none (set at build time).
QByteArray clavePublicaPorDefecto();

class Actualizador : public QObject {
    Q_OBJECT
public:
    // `rutaLanzador`: the launcher's own executable.
    Actualizador(const QString& rutaLanzador, Vista& vista, Mensajero& mensajero, QObject* parent = nullptr);
    ~Actualizador() override;

    // Starts a program with no arguments as a separate process; replaceable
    // by tests.
    std::function<bool(const QString& ejecutable)> iniciar;

    // The whole run; a second call while or after one ran does nothing.
    void FormActivate();
    // Esc during a run: the download under way is cut, the run ends at its
    // next step and closes the window, which starts the installed program.
    void abandonar();
    // Closing of the window: starts the main program.
    void FormCloseQuery();

    bool CargarDatos();
    bool AutoActualizacion();
    void ActualizarPrograma();

    bool LeerVersion(const QString& carpeta, const QString& ejecutable, bool Nuevo);
    bool LeerTxt(const QString& carpeta, const QString& archivo); // throws ErrorTextoVersion
    bool CompararVersiones() const { return nueva.mayorQue(actual); }
    // The limit is kLimiteTexto for texts and signatures, LimiteBytes for
    // archives (".zip").
    bool Descargar(const QString& Enlace, const QString& Destino, const QString& Archivo);
    bool CrearDirectorio(const QString& carpeta);
    bool LimpiarDirectorio(const QString& carpeta, const QString& archivo);
    QString ObtenerHash(const QString& carpeta, const QString& archivo);
    bool Descomprimir(const QString& nombre);
    bool VerificarFirma(const QString& archivoZip);
    // Copies the executable `origen` and writes the backup's version file
    // from the version of that executable (none when it is not known). An
    // `origen` whose MD5 is NHash is already the new version, left by an
    // interrupted installation: it is not backed up, so the backup keeps
    // the version before it.
    bool Respaldar(const QString& origen, const QString& destino);
    // Installs the executable `archivo` and its version file, each written
    // whole beside its final name and then renamed over it.
    virtual bool Reemplazar(const QString& origen, const QString& destino, const QString& archivo);
    bool LlamarExe(const QString& ejecutable);

    const Ajustes& ajustes() const { return a; }
    QString nombreLanzador() const { return lanzador; }
    Version actual;
    Version nueva;
    QString NHash;

    bool ventanaCerrada() const { return cerrada; }
    // The run stopped without closing the window (it waits for Esc).
    bool corridaDetenida() const { return detenida; }
    bool corridaEnCurso() const { return enCurso; }
    bool corridaAbandonada() const { return abandonada; }

private:
    // Shows the step and processes pending events; throws Abandono once
    // the run was abandoned.
    void paso(const QString& actividad);
    void CerrarVentana();
    void fallar(const QString& mensaje);
    // A check of the update failed: in the main program's update it shows
    // its message and closes the window; in the self-update it only gives up.
    void rechazar(const QString& mensaje);
    bool terminada() const { return cerrada || detenida; }
    QString ruta(const QString& carpeta, const QString& archivo) const;
    void restaurar(const QString& archivo, bool existia);

    bool TomarTurno();
    void LimpiarRestos();
    bool ConsultarLanzador(const QString& exe);
    bool ObtenerLanzador(const QString& exe);
    bool InstalarLanzador(const QString& exe);
    bool ObtenerPrograma(const QString& exe);
    bool InstalarPrograma(const QString& exe);
    bool transferir(const QUrl& url, QSaveFile& salida, qint64 limite);
    void descartarArchivo(const QString& archivoZip);

    QString rutaLanzador;
    QString lanzador;
    Vista& vista;
    Mensajero& mensajero;
    Ajustes a;
    QNetworkAccessManager* red;
    QNetworkReply* descarga = nullptr;
    std::unique_ptr<QLockFile> turno;
    bool autoActualizando = false;
    bool abandonada = false;
    bool cerrada = false;
    bool detenida = false;
    bool enCurso = false;
    bool ejecutada = false;
};

} // namespace lib
