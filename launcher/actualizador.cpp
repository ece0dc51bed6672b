/*
 * Updates first the launcher itself and then the program it starts, from a text, an archive and a
 * signature fetched over HTTP. FormActivate drives one run: settings, folder lock, leftovers, the
 * launcher's update, then the program's. Both updates take the same path: compare the announced
 * version, download, verify the signature, unpack, compare again, check the digest, back up and
 * replace. They share actual, nueva and NHash, which each stage overwrites, so the order of calls
 * matters. Esc only raises a flag, which paso and Descargar turn into an Abandono exception caught
 * in FormActivate.
 */
#include "launcher/actualizador.h"

#include "launcher/archivos.h"
#include "launcher/clave_publica.h"
#include "launcher/firma.h"
#include "launcher/hashes.h"
#include "launcher/zipseguro.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QElapsedTimer>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <climits>
#include <filesystem>
#include <limits>


namespace lib {

namespace {

const QString kSeccion = QStringLiteral("FormPrincipal");

// A value of the settings file as text; an unquoted value with commas reads
// as a list, which is joined back.
QString leerClave(QSettings& s, const QString& clave)
{
    const QVariant v = s.value(kSeccion + QLatin1Char('/') + clave);
    // QSettings reads an unquoted A,B as the list A and B; joining with a comma gives A,B again.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(',')).trimmed();
    return v.toString().trimmed();
}

QFileDevice::Permissions permisosDatos()
{
    // Read and write for the owner, read for everyone else (rw-r--r--), used for version files,
    // which need no execute permission.
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

// The run was abandoned (Esc): unwinds to FormActivate.
struct Abandono {};

// Unread data a download may hold in memory before it is written out.
constexpr qint64 kBufferDescarga = 256 * 1024;
// Pause between two attempts at the lock; it also bounds how long the window goes without handling
// events while waiting.
constexpr int kPausaTurnoMs = 50;
constexpr qint64 kBytesPorMiB = 1024 * 1024;

// Positive integer setting, or `porDefecto`.
qint64 leerEntero(QSettings& s, const QString& clave, qint64 porDefecto)
{
    bool ok = false;
    const qint64 v = leerClave(s, clave).toLongLong(&ok);
    // A missing key, text that is no number, zero and negatives all give the default, so callers
    // can rely on a value above zero.
    return ok && v > 0 ? v : porDefecto;
}

bool renombrar(const QString& desde, const QString& hasta)
{
    std::error_code ec;
    // Unlike QFile::rename, this replaces an existing target. The error_code overload reports
    // failure as a value instead of throwing.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(desde).toStdString()),
                            std::filesystem::path(QFile::encodeName(hasta).toStdString()), ec);
    return !ec;
}

// `copia` becomes a second name of `original` (a copy where the file
// system has no links).
bool duplicar(const QString& original, const QString& copia)
{
    // Creating a hard link fails when the name is taken, so an old `copia` has to go first.
    QFile::remove(copia);
    std::error_code ec;
    std::filesystem::create_hard_link(std::filesystem::path(QFile::encodeName(original).toStdString()),
                                      std::filesystem::path(QFile::encodeName(copia).toStdString()), ec);
    return !ec || copiarAtomico(original, copia);
}

// Raises a flag for the length of a scope and lowers it on any exit, exceptions included. It
// resets to false, not to the previous value, so two must not be nested on the same flag.
struct Bandera {
    bool& b;
    explicit Bandera(bool& x) : b(x) { b = true; }
    ~Bandera() { b = false; }
};

} // namespace

QString nombreEjecutable(const QString& programa)
{
#ifdef Q_OS_WIN
    return programa + QStringLiteral(".exe");
#else
    return programa;
#endif
}

QByteArray clavePublicaPorDefecto() { return QByteArray(LAUNCHER_CLAVE_PUBLICA); }

Actualizador::Actualizador(const QString& rutaLanzador_, Vista& v, Mensajero& m, QObject* parent)
    : QObject(parent), rutaLanzador(QFileInfo(rutaLanzador_).absoluteFilePath()), vista(v), mensajero(m),
      red(new QNetworkAccessManager(this))
{
    // Drops only the last extension: Act.1.exe gives Act.1. The .ini, .lock, .txt and .zip names
    // all derive from this, so renaming the launcher changes every one of them.
    lanzador = QFileInfo(rutaLanzador).completeBaseName();
    // The start is held in a replaceable function. startDetached gets the path and an empty
    // argument list, so spaces in the path do not split it, and the program outlives the launcher.
    iniciar = [](const QString& ejecutable) { return QProcess::startDetached(ejecutable, {}); };
}

Actualizador::~Actualizador() = default;

QString Actualizador::ruta(const QString& carpeta, const QString& archivo) const
{
    // Folders from the settings may or may not end in a slash; both D and D/ give D/x for the file
    // x. MiRuta is built with its slash, which is why other methods append to it directly.
    if (carpeta.endsWith(QLatin1Char('/')))
        return carpeta + archivo;
    return carpeta + QLatin1Char('/') + archivo;
}

void Actualizador::paso(const QString& actividad)
{
    // Checked twice: here for an Esc that arrived during the work before this step, and again
    // below for one handled by processEvents just now. Throwing only after processEvents has
    // returned keeps the exception from crossing Qt's event dispatch. An empty text changes
    // nothing on screen and only handles events.
    if (abandonada)
        throw Abandono{};
    if (!actividad.isEmpty())
        vista.actividad(actividad);
    QCoreApplication::processEvents();
    if (abandonada)
        throw Abandono{};
}

void Actualizador::abandonar()
{
    if (!enCurso)
        return;
    // The flag is raised before the abort, so that when the transfer's loop ends Descargar already
    // sees an abandoned run and not an ordinary network failure.
    abandonada = true;
    if (descarga)
        descarga->abort();
}

void Actualizador::CerrarVentana()
{
    // Several paths can ask to close during one run; the view is told only once.
    if (cerrada)
        return;
    cerrada = true;
    vista.cerrar();
}

void Actualizador::fallar(const QString& mensaje)
{
    mensajero.mostrar(mensaje);
    CerrarVentana();
}

void Actualizador::rechazar(const QString& mensaje)
{
    // Refusals of the launcher's own update stay silent and leave the window open, because the run
    // goes on to the program. For the program the message is shown and the window closes.
    if (!autoActualizando)
        fallar(mensaje);
}

// ---------------------------------------------------------------- settings

bool Actualizador::CargarDatos()
{
    a.MiRuta = QFileInfo(rutaLanzador).absolutePath() + QLatin1Char('/');
    const QString ini = a.MiRuta + lanzador + QStringLiteral(".ini");
    QSettings s(ini, QSettings::IniFormat);
    // Tested before the first setValue, which is what leads to the file being created. On a first
    // start the defaults are written out, two of them placeholder texts for the user to replace.
    if (QFileInfo::exists(ini)) {
        a.Programa = leerClave(s, QStringLiteral("Archivo"));
        a.Url = leerClave(s, QStringLiteral("RutaAct"));
        a.DirRespaldo = leerClave(s, QStringLiteral("RutaBck"));
        a.DirActualizacion = leerClave(s, QStringLiteral("RutaArcAct"));
    } else {
        a.Programa = QStringLiteral("NombrePrograma sin Extension");
        a.Url = QStringLiteral("Indicar Ruta de DESCARGA");
        a.DirActualizacion = a.MiRuta + QStringLiteral("Actualizacion");
        a.DirRespaldo = a.MiRuta + QStringLiteral("Bck");
        s.setValue(kSeccion + QStringLiteral("/Archivo"), a.Programa);
        s.setValue(kSeccion + QStringLiteral("/RutaAct"), a.Url);
        s.setValue(kSeccion + QStringLiteral("/RutaBck"), a.DirRespaldo);
        s.setValue(kSeccion + QStringLiteral("/RutaArcAct"), a.DirActualizacion);
        s.setValue(kSeccion + QStringLiteral("/ClavePublica"), QString::fromLatin1(clavePublicaPorDefecto()));
        s.setValue(kSeccion + QStringLiteral("/EsperaDescarga"), Ajustes::kEsperaPorDefecto);
        s.setValue(kSeccion + QStringLiteral("/PlazoDescarga"), Ajustes::kPlazoPorDefecto);
        // Stored in MiB while the constant is in bytes; it is multiplied back when read below.
        s.setValue(kSeccion + QStringLiteral("/LimiteDescarga"), Ajustes::kLimitePorDefecto / kBytesPorMiB);
        s.sync();
    }
    const QString clave = leerClave(s, QStringLiteral("ClavePublica"));
    // A key missing or blank in the settings falls back to the built-in one.
    a.ClavePublica = clave.isEmpty() ? clavePublicaPorDefecto() : clave.toLatin1();
    // The value is read as 64 bits and capped at INT_MAX before the cast, so a huge setting
    // becomes the longest wait instead of wrapping to a negative one.
    a.EsperaMs = int(qMin<qint64>(leerEntero(s, QStringLiteral("EsperaDescarga"), Ajustes::kEsperaPorDefecto), INT_MAX));
    a.PlazoMs = int(qMin<qint64>(leerEntero(s, QStringLiteral("PlazoDescarga"), Ajustes::kPlazoPorDefecto), INT_MAX));
    const qint64 mib = leerEntero(s, QStringLiteral("LimiteDescarga"), Ajustes::kLimitePorDefecto / kBytesPorMiB);
    // Checks before multiplying, as signed overflow is undefined. A setting of 200 gives 209715200
    // bytes; anything above 8796093022207 MiB would not fit in 64 bits and takes the default.
    a.LimiteBytes = mib > std::numeric_limits<qint64>::max() / kBytesPorMiB ? Ajustes::kLimitePorDefecto : mib * kBytesPorMiB;

    const std::pair<const QString*, const char*> controles[] = {
        {&a.Programa, "El Nombre del programa no puede estar vacio"},
        {&a.DirActualizacion, "El Directorio de Actualizacion del programa no puede estar vacio"},
        {&a.DirRespaldo, "El Directorio de Respaldo del programa no puede estar vacio"},
        {&a.Url, "El Url de descarga del programa no puede estar vacio"},
    };
    // Stops at the first empty value, so the user sees one message at a time. The placeholders of
    // a first start are not empty and pass.
    for (const auto& [valor, mensaje] : controles) {
        if (valor->isEmpty()) {
            fallar(QString::fromUtf8(mensaje));
            return false;
        }
    }
    return true;
}

// ----------------------------------------------------------------- the run

void Actualizador::FormActivate()
{
    // processEvents runs inside the steps, so another activation can arrive during the run;
    // enCurso stops it, and ejecutada stops any after the run has ended.
    if (enCurso || ejecutada)
        return;
    Bandera b(enCurso);
    ejecutada = true;
    // Releases the lock on every way out of the run, early returns and exceptions included, so a
    // waiting launcher can go on.
    struct Soltar {
        std::unique_ptr<QLockFile>& t;
        ~Soltar() { t.reset(); }
    } soltar{turno};
    try {
        if (!CargarDatos())
            return;
        if (!TomarTurno())
            return CerrarVentana();
        LimpiarRestos();
        if (AutoActualizacion() || terminada())
            return;
        ActualizarPrograma();
    } catch (const ErrorTextoVersion& e) {
        // Reached from the program's version text only, since ConsultarLanzador catches the
        // launcher's own. The window is not closed here, unlike in fallar.
        mensajero.mostrar(e.mensaje);
        detenida = true;
    } catch (const Abandono&) {
        CerrarVentana();
    }
}

void Actualizador::FormCloseQuery()
{
    // Programa is empty before the settings are read or when the setting is blank, and then there
    // is nothing to start. Otherwise the installed program is started whether the run updated it,
    // failed or was abandoned.
    if (a.Programa.isEmpty())
        return;
    LlamarExe(a.MiRuta + nombreEjecutable(a.Programa));
}

// Takes the installation folder's lock, waiting while another launcher
// holds it, at most one download deadline. A lock left by a launcher that
// died is taken over. Where no lock file can be written (a read-only
// folder, where nothing can be installed either) the run goes on without.
bool Actualizador::TomarTurno()
{
    turno = std::make_unique<QLockFile>(a.MiRuta + lanzador + QStringLiteral(".lock"));
    // Zero means that age never makes a lock stale; only the death of its owner does. A slow
    // download in another launcher therefore keeps its lock.
    turno->setStaleLockTime(0);
    QElapsedTimer reloj;
    reloj.start();
    bool avisado = false;
    // tryLock(0) returns at once, which leaves the waiting to this loop so that the window keeps
    // responding and Esc can abandon it through paso. With a PlazoMs of 60000 and pauses of 50 ms
    // it makes at most about 1200 attempts.
    while (!turno->tryLock(0)) {
        if (turno->error() != QLockFile::LockFailedError)
            return true;
        if (reloj.elapsed() >= a.PlazoMs)
            return false;
        paso(avisado ? QString() : QStringLiteral("Esperando a otro Actualizador"));
        avisado = true;
        QThread::msleep(kPausaTurnoMs);
    }
    return true;
}

// Removes the temporary files that an interrupted run left beside the
// files it writes (the lock makes sure no other run is writing them).
void Actualizador::LimpiarRestos()
{
    QStringList nombres;
    for (const QString& programa : {lanzador, a.Programa}) {
        const QString exe = nombreEjecutable(programa);
        // Each ? matches one character, so the patterns cover the six-character endings of
        // temporary names. For a program app they include app.zip.Ab12Cd but not app.zip itself.
        nombres << QStringLiteral(".") + exe + QStringLiteral(".??????")
                << QStringLiteral(".") + exe + extensionVersion() + QStringLiteral(".??????")
                << programa + QStringLiteral(".txt.??????") << programa + QStringLiteral(".zip.??????")
                << programa + QStringLiteral(".zip") + extensionFirma() + QStringLiteral(".??????");
    }
    for (const QString& carpeta : {a.MiRuta, a.DirRespaldo, a.DirActualizacion}) {
        const QDir dir(carpeta);
        // Names starting with a dot are hidden on Unix, and entryList would skip them without the
        // Hidden flag.
        for (const QString& resto : dir.entryList(nombres, QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(dir.filePath(resto));
    }
}

bool Actualizador::AutoActualizacion()
{
    const QString exe = nombreEjecutable(lanzador);
    Bandera b(autoActualizando);
    paso({});
    const QString anterior = a.MiRuta + nombreEjecutable(lanzador + QLatin1Char('_'));
    if (QFileInfo::exists(anterior))
        QFile::remove(anterior);
    // Each stage runs only if the one before succeeded. True means a new launcher is in place and
    // the window was asked to close; any false lets the caller consider the program instead.
    return ConsultarLanzador(exe) && ObtenerLanzador(exe) && InstalarLanzador(exe);
}

// Steps 2 to 7: is a newer launcher announced?
bool Actualizador::ConsultarLanzador(const QString& exe)
{
    const QString texto = lanzador + QStringLiteral(".txt");
    paso(QStringLiteral("Consultando Version Actual de Actualizador"));
    if (!LeerVersion(a.MiRuta, exe, false))
        return false;
    vista.versionActual(actual.texto() + QStringLiteral(" (Actualizador)"));

    paso(QStringLiteral("Preparando directorios necesarios"));
    if (!CrearDirectorio(a.DirActualizacion) || !CrearDirectorio(a.DirRespaldo))
        return false;

    paso(QStringLiteral("Descargando informacion ultimo Actualizador"));
    if (!Descargar(a.Url, a.DirActualizacion, texto))
        return false;

    paso(QStringLiteral("Leyendo informacion de Actualizador"));
    try {
        if (!LeerTxt(a.DirActualizacion, texto))
            return false;
    } catch (const ErrorTextoVersion&) {
        // A faulty text for the launcher must not stop the program's update, so the exception ends
        // here as a plain false.
        return false;
    }

    paso(QStringLiteral("Comparando informacion Actualizador"));
    if (!CompararVersiones())
        return false;
    vista.nuevaVersion(nueva.texto() + QStringLiteral(" (Segun informacion obtenida de Actualizador)"));
    return true;
}

// Steps 8 to 12: the archive, its signature, and the checks of what it holds.
bool Actualizador::ObtenerLanzador(const QString& exe)
{
    const QString zip = lanzador + QStringLiteral(".zip");
    paso(QStringLiteral("Descargando nueva version de Actualizador"));
    if (!Descargar(a.Url, a.DirActualizacion, zip))
        return false;

    paso(QStringLiteral("Verificando firma del Actualizador"));
    // Comes before unpacking, so no content of an archive with a bad signature is written to the
    // download folder.
    if (!VerificarFirma(zip))
        return false;

    paso(QStringLiteral("Descomprimiento Actualizador descargado"));
    if (!Descomprimir(lanzador))
        return false;

    paso(QStringLiteral("Obteniendo version descargada"));
    if (!LeerVersion(a.DirActualizacion, exe, true))
        return false;
    vista.nuevaVersion(nueva.texto());

    paso(QStringLiteral("Comparando versiones de Actualizador"));
    // nueva now holds the version found in the archive, not the announced one. An archive older
    // than its text promised is refused here although the first comparison passed.
    if (!CompararVersiones())
        return false;

    paso(QStringLiteral("Verificando integridad del Actualizador"));
    return digestosIguales(ObtenerHash(a.DirActualizacion, exe), NHash);
}

// Steps 13 to 15. The running launcher keeps its name throughout: the new
// one is written whole beside it and renamed over it, so a launcher that
// starts is there at every moment. The previous one stays reachable as
// launcher_ until the next start.
bool Actualizador::InstalarLanzador(const QString& exe)
{
    const QString anterior = a.MiRuta + nombreEjecutable(lanzador + QLatin1Char('_'));
    paso(QStringLiteral("Respaldando Actualizador anterior"));
    // The backup must exist before the launcher's name is touched, because the recovery below
    // takes the version file from it.
    if (!Respaldar(rutaLanzador, ruta(a.DirRespaldo, exe)))
        return false;

    paso(QStringLiteral("Actualizando Actualizador"));
    if (!duplicar(rutaLanzador, anterior))
        return false;
    if (!Reemplazar(a.DirActualizacion, a.MiRuta, exe)) {
        // Put the previous launcher back under its own name, in one rename.
        if (renombrar(anterior, rutaLanzador)) {
            const QString respaldoVersion = ruta(a.DirRespaldo, exe) + extensionVersion();
            if (QFileInfo::exists(respaldoVersion))
                copiarAtomico(respaldoVersion, rutaLanzador + extensionVersion(), {}, permisosDatos());
        }
        return false;
    }

    CerrarVentana();
    return true;
}

void Actualizador::ActualizarPrograma()
{
    const QString exe = nombreEjecutable(a.Programa);
    const QString texto = a.Programa + QStringLiteral(".txt");

    paso(QStringLiteral("Consultando Version Actual"));
    if (!LeerVersion(a.MiRuta, exe, false))
        return fallar(QStringLiteral("No se ha podido leer la informacion de version actual."));
    vista.versionActual(actual.texto());

    paso(QStringLiteral("Preparando directorios necesarios"));
    if (!CrearDirectorio(a.DirActualizacion))
        return fallar(QStringLiteral("Imposible Crear directorio de actualizacion"));
    if (!CrearDirectorio(a.DirRespaldo))
        return fallar(QStringLiteral("Imposible Crear directorio de Respaldo"));

    paso(QStringLiteral("Descargando informacion de versiones"));
    if (!Descargar(a.Url, a.DirActualizacion, texto))
        return fallar(QStringLiteral("No se ha podido Descargar la informacion de versiones"));

    paso(QStringLiteral("Leyendo informacion de versiones"));
    // No message is needed: LeerTxt returns false only after closing the window itself, and its
    // other failures throw.
    if (!LeerTxt(a.DirActualizacion, texto))
        return;

    paso(QStringLiteral("Comparando informacion de versiones"));
    // Having nothing newer is the ordinary end of a run, so it closes without a message.
    if (!CompararVersiones())
        return CerrarVentana();
    vista.nuevaVersion(nueva.texto() + QStringLiteral(" (Segun informacion obtenida)"));

    if (ObtenerPrograma(exe) && InstalarPrograma(exe))
        CerrarVentana();
}

// Steps 7 to 11: the archive, its signature, and the checks of what it holds.
bool Actualizador::ObtenerPrograma(const QString& exe)
{
    const QString zip = a.Programa + QStringLiteral(".zip");
    paso(QStringLiteral("Descargando nueva version"));
    if (!Descargar(a.Url, a.DirActualizacion, zip)) {
        fallar(QStringLiteral("No se ha podido Descargar la nueva version del programa."));
        return false;
    }

    paso(QStringLiteral("Verificando firma de la nueva version"));
    // No fallar here or after Descomprimir, since both report through rechazar; adding one would
    // show a second message.
    if (!VerificarFirma(zip))
        return false;

    paso(QStringLiteral("Descomprimiento archivo descargado"));
    if (!Descomprimir(a.Programa))
        return false;

    paso(QStringLiteral("Obteniendo version descargada"));
    if (!LeerVersion(a.DirActualizacion, exe, true)) {
        fallar(QStringLiteral("No se ha podido leer la version de la nueva version descargada"));
        return false;
    }
    vista.nuevaVersion(nueva.texto());

    paso(QStringLiteral("Comparando versiones"));
    if (!CompararVersiones()) {
        fallar(QStringLiteral("La Version de actualizacion NO es superior a la version actual"));
        return false;
    }

    paso(QStringLiteral("Verificando integridad del archivo"));
    // NHash comes from the second line of the version text, so the unpacked executable is compared
    // with a digest published outside the archive.
    if (!digestosIguales(ObtenerHash(a.DirActualizacion, exe), NHash)) {
        fallar(QStringLiteral("La Comprobacion del archivo no fue exitosa"));
        return false;
    }
    return true;
}

// Steps 12 and 13.
bool Actualizador::InstalarPrograma(const QString& exe)
{
    paso(QStringLiteral("Respaldando version anterior"));
    // Must be read before Reemplazar, which can create the file; afterwards a failed first
    // installation would look like a failed update.
    const bool existia = QFileInfo::exists(a.MiRuta + exe);
    if (!Respaldar(a.MiRuta + exe, ruta(a.DirRespaldo, exe))) {
        fallar(QStringLiteral("El Archivo no pudo ser respaldado"));
        return false;
    }

    paso(QStringLiteral("Actualizando a nueva version"));
    if (!Reemplazar(a.DirActualizacion, a.MiRuta, exe)) {
        restaurar(exe, existia);
        fallar(QStringLiteral("No se ha podido Reemplazar el archivo, por favor intente abrirlo de nuevo"));
        return false;
    }
    return true;
}

// Puts back what the failed installation of `archivo` changed: the copy of
// the backup folder when there was a program, nothing when there was none.
void Actualizador::restaurar(const QString& archivo, bool existia)
{
    const QString instalado = a.MiRuta + archivo;
    const QString respaldo = ruta(a.DirRespaldo, archivo);
    if (!existia) {
        // The partial result of a first installation is removed together with its version file,
        // leaving the folder as it was.
        QFile::remove(instalado);
        QFile::remove(instalado + extensionVersion());
        return;
    }
    copiarAtomico(respaldo, instalado, {}, permisosEjecutable());
    if (QFileInfo::exists(respaldo + extensionVersion()))
        copiarAtomico(respaldo + extensionVersion(), instalado + extensionVersion(), {}, permisosDatos());
}

// ------------------------------------------------------ versions and texts

// A version file that names another executable's MD5 (left beside this one
// by an interrupted installation) leaves the version unknown: 0.0.0.0.
bool Actualizador::LeerVersion(const QString& carpeta, const QString& ejecutable, bool Nuevo)
{
    // Writes to a shared member and resets it first, so no path leaves the version of an earlier
    // read behind.
    Version& v = Nuevo ? nueva : actual;
    v = Version{};
    const QString archivo = ruta(carpeta, ejecutable);
    if (!QFileInfo::exists(archivo))
        return true;
    // An executable without a readable version file is a failure, while a missing executable is
    // not.
    if (!leerArchivoVersion(archivo))
        return false;
    v = versionDeEjecutable(archivo).value_or(Version{});
    return true;
}

bool Actualizador::LeerTxt(const QString& carpeta, const QString& archivo)
{
    const QString camino = ruta(carpeta, archivo);
    QFile f(camino);
    if (!f.exists() && archivo == lanzador + QStringLiteral(".txt")) {
        // Applies only to the launcher's text; any other file that is missing fails to open and
        // throws below.
        CerrarVentana();
        return false;
    }
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErrorTextoVersion(QStringLiteral("No se ha podido leer el archivo ") + camino);
    // The first line holds the version and the second the digest. Each read stops at 4095
    // characters, so a file without line breaks is not loaded whole.
    const QString linea1 = QString::fromUtf8(f.readLine(4096));
    const QString linea2 = QString::fromUtf8(f.readLine(4096));
    const auto v = interpretarVersion(linea1);
    if (!v)
        throw ErrorTextoVersion(QStringLiteral("'") + linea1.trimmed() + QStringLiteral("' no es una version valida en ") + camino);
    nueva = *v;
    NHash = linea2.trimmed();
    QCoreApplication::processEvents();
    return true;
}

// --------------------------------------------------------------- downloads

bool Actualizador::Descargar(const QString& Enlace, const QString& Destino, const QString& Archivo)
{
    const QString destino = ruta(Destino, Archivo);
    // The old copy goes first, so after a failed download no earlier file can be taken for the new
    // one. If it cannot be removed, the download is not attempted.
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return false;
    // The two parts are simply joined, so RutaAct needs its final slash: files plus app.txt would
    // ask for filesapp.txt. The placeholder address of a first start has no scheme and is refused
    // just below.
    const QUrl url(Enlace + Archivo);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return false;

    // The body goes to a temporary file that takes the final name only when
    // the whole transfer arrived.
    QSaveFile salida(destino);
    // Without this, a folder that allows no temporary file would make QSaveFile write straight
    // into the final name.
    salida.setDirectWriteFallback(false);
    if (!salida.open(QIODevice::WriteOnly))
        return false;
    const bool esArchivo = Archivo.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
    // Only names ending in .zip get the large limit; version texts and signatures are held to
    // kLimiteTexto.
    const bool ok = transferir(url, salida, esArchivo ? a.LimiteBytes : kLimiteTexto);
    if (!ok || abandonada) {
        // After cancelWriting, commit discards the temporary file instead of renaming it. This is
        // done before throwing, so an abandoned run leaves nothing behind.
        salida.cancelWriting();
        salida.commit();
        if (abandonada)
            throw Abandono{};
        return false;
    }
    return salida.commit();
}

// One GET into `salida`. It fails on any error of the request or of the
// writing, on a body (announced or received) larger than `limite`, on
// `EsperaMs` without data and once `PlazoMs` have passed in all.
bool Actualizador::transferir(const QUrl& url, QSaveFile& salida, qint64 limite)
{
    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(a.EsperaMs);
    // Redirects are followed, but not from https to http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* respuesta = red->get(pedido);
    // Qt stops reading from the network while this much is unread, so a large body is not gathered
    // in memory.
    respuesta->setReadBufferSize(kBufferDescarga);
    descarga = respuesta;
    bool cortada = false;
    qint64 recibidos = 0;
    auto cortar = [&] {
        cortada = true;
        // Aborting makes the reply emit finished, which ends the loop below; `cortada` records
        // that the cut was made here.
        respuesta->abort();
    };
    auto volcar = [&] {
        // Aborting closes the reply, so both conditions are tested again before each read. Reading
        // goes on until the buffer is empty, since readyRead is not emitted once per block.
        while (!cortada && respuesta->isOpen() && respuesta->bytesAvailable() > 0) {
            const QByteArray datos = respuesta->read(kBufferDescarga);
            recibidos += datos.size();
            if (recibidos > limite || salida.write(datos) != datos.size())
                cortar();
        }
    };
    QEventLoop bucle;
    QTimer plazo;
    plazo.setSingleShot(true);
    // The lambdas capture locals by reference. With `bucle` as their context object they are
    // disconnected when it is destroyed, before the reply, which is deleted later, could call them
    // again.
    connect(&plazo, &QTimer::timeout, &bucle, cortar);
    connect(respuesta, &QNetworkReply::metaDataChanged, &bucle, [&] {
        const QVariant largo = respuesta->header(QNetworkRequest::ContentLengthHeader);
        // An oversized body is refused as soon as its headers arrive. The count in volcar covers
        // servers that announce no length or a false one.
        if (largo.isValid() && largo.toLongLong() > limite)
            cortar();
    });
    connect(respuesta, &QNetworkReply::readyRead, &bucle, volcar);
    connect(respuesta, &QNetworkReply::downloadProgress, &bucle, [&](qint64 hechos, qint64 total) {
        // Qt gives -1 when the total is unknown, which is passed on as 0.
        vista.barra(hechos, total > 0 ? total : 0);
    });
    connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    vista.barra(0, 0);
    plazo.start(a.PlazoMs);
    // A reply that has already finished will not emit the signal again, and the loop would never
    // end.
    if (!respuesta->isFinished())
        bucle.exec();
    // Data may still be buffered when finished arrives; without this last pass the end of the body
    // would be lost.
    volcar();
    // Cleared so that a later Esc does not abort a reply that is over.
    descarga = nullptr;

    bool ok = !cortada && respuesta->error() == QNetworkReply::NoError;
    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without an HTTP status reads as 0 and fails as well.
    if (estado < 200 || estado > 299)
        ok = false;
    const QVariant largo = respuesta->header(QNetworkRequest::ContentLengthHeader);
    // Catches a truncated body: 1000 bytes announced and 900 received fails. With a
    // Content-Encoding the header counts encoded bytes while `recibidos` counts decoded ones, so
    // the two are not compared.
    if (ok && largo.isValid() && !respuesta->hasRawHeader("Content-Encoding") && largo.toLongLong() != recibidos)
        ok = false;
    respuesta->deleteLater();
    return ok;
}

bool Actualizador::CrearDirectorio(const QString& carpeta)
{
    const QFileInfo fi(carpeta);
    if (fi.isDir())
        return true;
    return QDir().mkpath(carpeta);
}

bool Actualizador::LimpiarDirectorio(const QString& carpeta, const QString& archivo)
{
    return QFile::remove(ruta(carpeta, archivo));
}

QString Actualizador::ObtenerHash(const QString& carpeta, const QString& archivo)
{
    return CheckSum(ruta(carpeta, archivo));
}

// A rejected archive, and its signature, do not stay in the download folder.
void Actualizador::descartarArchivo(const QString& archivoZip)
{
    QFile::remove(ruta(a.DirActualizacion, archivoZip));
    QFile::remove(ruta(a.DirActualizacion, archivoZip + extensionFirma()));
}

bool Actualizador::VerificarFirma(const QString& archivoZip)
{
    if (a.ClavePublica.isEmpty()) {
        descartarArchivo(archivoZip);
        rechazar(QStringLiteral("No hay clave publica para verificar la firma de la actualizacion. La actualizacion fue rechazada."));
        return false;
    }
    const QString nombreFirma = archivoZip + extensionFirma();
    // The signature is fetched only now, after the archive, and lands beside it under the
    // archive's name plus the extension.
    if (!Descargar(a.Url, a.DirActualizacion, nombreFirma)) {
        descartarArchivo(archivoZip);
        rechazar(QStringLiteral("No se ha podido Descargar la firma de la nueva version. La actualizacion fue rechazada."));
        return false;
    }
    bool valida = false;
    {
        // The inner block closes both files before descartarArchivo runs, as Windows does not
        // delete open files.
        QFile zip(ruta(a.DirActualizacion, archivoZip));
        QFile firma(ruta(a.DirActualizacion, nombreFirma));
        valida = zip.open(QIODevice::ReadOnly) && firma.open(QIODevice::ReadOnly)
            && verificarFirma(zip, firma.read(kLimiteTexto), a.ClavePublica);
    }
    if (!valida) {
        descartarArchivo(archivoZip);
        rechazar(QStringLiteral("La firma de la nueva version no es valida. La actualizacion fue rechazada."));
    }
    return valida;
}

bool Actualizador::Descomprimir(const QString& nombre)
{
    const QString exe = nombreEjecutable(nombre);
    const QString zip = nombre + QStringLiteral(".zip");
    // Asks for just two names, the executable and its version file.
    const auto r = extraerZip(ruta(a.DirActualizacion, zip), a.DirActualizacion, {exe, exe + extensionVersion()}, a.LimiteBytes);
    if (r != ResultadoZip::Correcto) {
        descartarArchivo(zip);
        rechazar(QStringLiteral("El Archivo .ZIP es un archivo invalido."));
        return false;
    }
    return true;
}

// ------------------------------------------------ backup and installation

bool Actualizador::Respaldar(const QString& origen, const QString& destino)
{
    // Nothing is installed yet, so there is nothing to save and the step counts as done.
    if (!QFileInfo::exists(origen))
        return true;
    const QString digesto = CheckSum(origen);
    // The installed file already matches the announced digest; copying it would overwrite the
    // older backup with the very version being installed.
    if (digestosIguales(digesto, NHash))
        return true;
    auto progreso = [this](int p) {
        vista.barra(p, 100);
        // Keeps the window alive during the copy. Esc here only raises the flag; the copy finishes
        // and the next paso stops the run before anything is replaced.
        QCoreApplication::processEvents();
    };
    if (!copiarAtomico(origen, destino, progreso))
        return false;
    const auto version = versionDeEjecutable(origen, digesto);
    if (!version) {
        // With the version unknown, a version file left from an earlier backup would describe a
        // different executable, so it is removed.
        QFile::remove(destino + extensionVersion());
        return true;
    }
    return escribirArchivoVersion(destino, *version, digesto);
}

bool Actualizador::Reemplazar(const QString& origen, const QString& destino, const QString& archivo)
{
    auto progreso = [this](int p) {
        vista.barra(p, 100);
        QCoreApplication::processEvents();
    };
    const QString instalado = ruta(destino, archivo);
    if (!copiarAtomico(ruta(origen, archivo), instalado, progreso, permisosEjecutable()))
        return false;
    const auto version = leerArchivoVersion(ruta(origen, archivo));
    if (!version)
        return true;
    // The digest is taken from the file as installed, so the version file matches what is on disk.
    return escribirArchivoVersion(instalado, *version, CheckSum(instalado));
}

// The outcome of the start is not shown: a program that cannot be started
// (the placeholder name of a first start, for instance) fails silently.
bool Actualizador::LlamarExe(const QString& ejecutable)
{
    return iniciar && iniciar(ejecutable);
}

} // namespace lib
