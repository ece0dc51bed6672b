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
#include <QSaveFile>
#include <QSettings>


namespace lib {

namespace {

const QString kSeccion = QStringLiteral("FormPrincipal");

// A value of the settings file as text; an unquoted value with commas reads
// as a list, which is joined back.
QString leerClave(QSettings& s, const QString& clave)
{
    const QVariant v = s.value(kSeccion + QLatin1Char('/') + clave);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(',')).trimmed();
    return v.toString().trimmed();
}

QFileDevice::Permissions permisosDatos()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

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
    lanzador = QFileInfo(rutaLanzador).completeBaseName();
    iniciar = [](const QString& ejecutable) { return QProcess::startDetached(ejecutable, {}); };
}

Actualizador::~Actualizador() = default;

QString Actualizador::ruta(const QString& carpeta, const QString& archivo) const
{
    if (carpeta.endsWith(QLatin1Char('/')))
        return carpeta + archivo;
    return carpeta + QLatin1Char('/') + archivo;
}

void Actualizador::paso(const QString& actividad)
{
    if (!actividad.isEmpty())
        vista.actividad(actividad);
    QCoreApplication::processEvents();
}

void Actualizador::CerrarVentana()
{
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

// ---------------------------------------------------------------- settings

bool Actualizador::CargarDatos()
{
    a.MiRuta = QFileInfo(rutaLanzador).absolutePath() + QLatin1Char('/');
    const QString ini = a.MiRuta + lanzador + QStringLiteral(".ini");
    QSettings s(ini, QSettings::IniFormat);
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
        s.sync();
    }
    const QString clave = leerClave(s, QStringLiteral("ClavePublica"));
    a.ClavePublica = clave.isEmpty() ? clavePublicaPorDefecto() : clave.toLatin1();
    bool ok = false;
    const int espera = leerClave(s, QStringLiteral("EsperaDescarga")).toInt(&ok);
    a.EsperaMs = ok && espera > 0 ? espera : 30000;

    const std::pair<const QString*, const char*> controles[] = {
        {&a.Programa, "El Nombre del programa no puede estar vacio"},
        {&a.DirActualizacion, "El Directorio de Actualizacion del programa no puede estar vacio"},
        {&a.DirRespaldo, "El Directorio de Respaldo del programa no puede estar vacio"},
        {&a.Url, "El Url de descarga del programa no puede estar vacio"},
    };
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
    if (enCurso || ejecutada)
        return;
    Bandera b(enCurso);
    ejecutada = true;
    try {
        if (!CargarDatos())
            return;
        if (AutoActualizacion() || terminada())
            return;
        ActualizarPrograma();
    } catch (const ErrorTextoVersion& e) {
        mensajero.mostrar(e.mensaje);
        detenida = true;
    }
}

void Actualizador::FormCloseQuery()
{
    if (a.Programa.isEmpty())
        return;
    LlamarExe(a.MiRuta + nombreEjecutable(a.Programa));
}

bool Actualizador::AutoActualizacion()
{
    const QString exe = nombreEjecutable(lanzador);
    const QString anterior = a.MiRuta + nombreEjecutable(lanzador + QLatin1Char('_'));
    const QString texto = lanzador + QStringLiteral(".txt");
    const QString zip = lanzador + QStringLiteral(".zip");

    paso({});
    if (QFileInfo::exists(anterior))
        QFile::remove(anterior);

    paso(QStringLiteral("Consultando Version Actual de Actualizador"));
    if (!LeerVersion(a.MiRuta, exe, false)) {
        fallar(QStringLiteral("No se ha podido leer la informacion de version actual."));
        return false;
    }
    vista.versionActual(actual.texto() + QStringLiteral(" (Actualizador)"));

    paso(QStringLiteral("Preparando directorios necesarios"));
    if (!CrearDirectorio(a.DirActualizacion) || !CrearDirectorio(a.DirRespaldo)) {
        detenida = true;
        return false;
    }

    paso(QStringLiteral("Descargando informacion ultimo Actualizador"));
    if (!Descargar(a.Url, a.DirActualizacion, texto))
        return false;

    paso(QStringLiteral("Leyendo informacion de Actualizador"));
    if (!LeerTxt(a.DirActualizacion, texto))
        return false;

    paso(QStringLiteral("Comparando informacion Actualizador"));
    if (!CompararVersiones())
        return false;
    vista.nuevaVersion(nueva.texto() + QStringLiteral(" (Segun informacion obtenida de Actualizador)"));

    paso(QStringLiteral("Descargando nueva version de Actualizador"));
    if (!Descargar(a.Url, a.DirActualizacion, zip))
        return false;

    paso(QStringLiteral("Verificando firma del Actualizador"));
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
    if (!CompararVersiones())
        return false;

    paso(QStringLiteral("Verificando integridad del Actualizador"));
    if (!digestosIguales(ObtenerHash(a.DirActualizacion, exe), NHash))
        return false;

    paso(QStringLiteral("Respaldando Actualizador anterior"));
    if (!Respaldar(rutaLanzador, ruta(a.DirRespaldo, exe)))
        return false;

    paso(QStringLiteral("Actualizando Actualizador"));
    if (!QFile::rename(rutaLanzador, anterior))
        return false;
    if (!Reemplazar(a.DirActualizacion, a.MiRuta, exe)) {
        // Put the running launcher back under its own name.
        QFile::remove(rutaLanzador);
        QFile::rename(anterior, rutaLanzador);
        const QString respaldoVersion = ruta(a.DirRespaldo, exe) + extensionVersion();
        if (QFileInfo::exists(respaldoVersion))
            copiarAtomico(respaldoVersion, rutaLanzador + extensionVersion(), {}, permisosDatos());
        return false;
    }

    CerrarVentana();
    return true;
}

void Actualizador::ActualizarPrograma()
{
    const QString exe = nombreEjecutable(a.Programa);
    const QString texto = a.Programa + QStringLiteral(".txt");
    const QString zip = a.Programa + QStringLiteral(".zip");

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
    if (!LeerTxt(a.DirActualizacion, texto))
        return;

    paso(QStringLiteral("Comparando informacion de versiones"));
    if (!CompararVersiones())
        return CerrarVentana();
    vista.nuevaVersion(nueva.texto() + QStringLiteral(" (Segun informacion obtenida)"));

    paso(QStringLiteral("Descargando nueva version"));
    if (!Descargar(a.Url, a.DirActualizacion, zip))
        return fallar(QStringLiteral("No se ha podido Descargar la nueva version del programa."));

    paso(QStringLiteral("Verificando firma de la nueva version"));
    if (!VerificarFirma(zip))
        return;

    paso(QStringLiteral("Descomprimiento archivo descargado"));
    if (!Descomprimir(a.Programa))
        return;

    paso(QStringLiteral("Obteniendo version descargada"));
    if (!LeerVersion(a.DirActualizacion, exe, true))
        return fallar(QStringLiteral("No se ha podido leer la version de la nueva version descargada"));
    vista.nuevaVersion(nueva.texto());

    paso(QStringLiteral("Comparando versiones"));
    if (!CompararVersiones())
        return fallar(QStringLiteral("La Version de actualizacion NO es superior a la version actual"));

    paso(QStringLiteral("Verificando integridad del archivo"));
    if (!digestosIguales(ObtenerHash(a.DirActualizacion, exe), NHash))
        return fallar(QStringLiteral("La Comprobacion del archivo no fue exitosa"));

    paso(QStringLiteral("Respaldando version anterior"));
    const bool existia = QFileInfo::exists(a.MiRuta + exe);
    if (!Respaldar(a.MiRuta + exe, ruta(a.DirRespaldo, exe)))
        return fallar(QStringLiteral("El Archivo no pudo ser respaldado"));

    paso(QStringLiteral("Actualizando a nueva version"));
    if (!Reemplazar(a.DirActualizacion, a.MiRuta, exe)) {
        restaurar(exe, existia);
        return fallar(QStringLiteral("No se ha podido Reemplazar el archivo, por favor intente abrirlo de nuevo"));
    }
    CerrarVentana();
}

// Puts back what the failed installation of `archivo` changed: the copy of
// the backup folder when there was a program, nothing when there was none.
void Actualizador::restaurar(const QString& archivo, bool existia)
{
    const QString instalado = a.MiRuta + archivo;
    const QString respaldo = ruta(a.DirRespaldo, archivo);
    if (!existia) {
        QFile::remove(instalado);
        QFile::remove(instalado + extensionVersion());
        return;
    }
    copiarAtomico(respaldo, instalado, {}, permisosEjecutable());
    if (QFileInfo::exists(respaldo + extensionVersion()))
        copiarAtomico(respaldo + extensionVersion(), instalado + extensionVersion(), {}, permisosDatos());
}

// ------------------------------------------------------ versions and texts

bool Actualizador::LeerVersion(const QString& carpeta, const QString& ejecutable, bool Nuevo)
{
    Version& v = Nuevo ? nueva : actual;
    v = Version{};
    const QString archivo = ruta(carpeta, ejecutable);
    if (!QFileInfo::exists(archivo))
        return true;
    const auto leida = leerArchivoVersion(archivo);
    if (!leida)
        return false;
    v = *leida;
    return true;
}

bool Actualizador::LeerTxt(const QString& carpeta, const QString& archivo)
{
    const QString camino = ruta(carpeta, archivo);
    QFile f(camino);
    if (!f.exists() && archivo == lanzador + QStringLiteral(".txt")) {
        CerrarVentana();
        return false;
    }
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErrorTextoVersion(QStringLiteral("No se ha podido leer el archivo ") + camino);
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
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return false;
    const QUrl url(Enlace + Archivo);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return false;

    // The body goes to a temporary file that takes the final name only when
    // the whole transfer arrived.
    QSaveFile salida(destino);
    salida.setDirectWriteFallback(false);
    if (!salida.open(QIODevice::WriteOnly))
        return false;

    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(a.EsperaMs);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* respuesta = red->get(pedido);
    bool escrituraFallo = false;
    qint64 recibidos = 0;
    auto volcar = [&] {
        if (!respuesta->isOpen())
            return;
        const QByteArray datos = respuesta->readAll();
        recibidos += datos.size();
        if (!escrituraFallo && salida.write(datos) != datos.size())
            escrituraFallo = true;
    };
    QEventLoop bucle;
    connect(respuesta, &QNetworkReply::readyRead, &bucle, volcar);
    connect(respuesta, &QNetworkReply::downloadProgress, &bucle, [&](qint64 hechos, qint64 total) {
        vista.barra(hechos, total > 0 ? total : 0);
    });
    connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    vista.barra(0, 0);
    if (!respuesta->isFinished())
        bucle.exec();
    volcar();

    bool ok = respuesta->error() == QNetworkReply::NoError && !escrituraFallo;
    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (estado < 200 || estado > 299)
        ok = false;
    const QVariant largo = respuesta->header(QNetworkRequest::ContentLengthHeader);
    if (ok && largo.isValid() && !respuesta->hasRawHeader("Content-Encoding") && largo.toLongLong() != recibidos)
        ok = false;
    respuesta->deleteLater();
    if (!ok) {
        salida.cancelWriting();
        salida.commit();
        return false;
    }
    return salida.commit();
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

bool Actualizador::VerificarFirma(const QString& archivoZip)
{
    if (a.ClavePublica.isEmpty()) {
        fallar(QStringLiteral("No hay clave publica para verificar la firma de la actualizacion. La actualizacion fue rechazada."));
        return false;
    }
    const QString nombreFirma = archivoZip + extensionFirma();
    if (!Descargar(a.Url, a.DirActualizacion, nombreFirma)) {
        fallar(QStringLiteral("No se ha podido Descargar la firma de la nueva version. La actualizacion fue rechazada."));
        return false;
    }
    QFile zip(ruta(a.DirActualizacion, archivoZip));
    QFile firma(ruta(a.DirActualizacion, nombreFirma));
    if (!zip.open(QIODevice::ReadOnly) || !firma.open(QIODevice::ReadOnly)
        || !verificarFirma(zip.readAll(), firma.read(4096), a.ClavePublica)) {
        fallar(QStringLiteral("La firma de la nueva version no es valida. La actualizacion fue rechazada."));
        return false;
    }
    return true;
}

bool Actualizador::Descomprimir(const QString& nombre)
{
    const QString exe = nombreEjecutable(nombre);
    const auto r = extraerZip(ruta(a.DirActualizacion, nombre + QStringLiteral(".zip")), a.DirActualizacion,
                              {exe, exe + extensionVersion()});
    if (r != ResultadoZip::Correcto) {
        fallar(QStringLiteral("El Archivo .ZIP es un archivo invalido."));
        return false;
    }
    return true;
}

// ------------------------------------------------ backup and installation

bool Actualizador::Respaldar(const QString& origen, const QString& destino)
{
    if (!QFileInfo::exists(origen))
        return true;
    auto progreso = [this](int p) {
        vista.barra(p, 100);
        QCoreApplication::processEvents();
    };
    if (!copiarAtomico(origen, destino, progreso))
        return false;
    if (QFileInfo::exists(origen + extensionVersion()))
        return copiarAtomico(origen + extensionVersion(), destino + extensionVersion());
    QFile::remove(destino + extensionVersion());
    return true;
}

bool Actualizador::Reemplazar(const QString& origen, const QString& destino, const QString& archivo)
{
    auto progreso = [this](int p) {
        vista.barra(p, 100);
        QCoreApplication::processEvents();
    };
    if (!copiarAtomico(ruta(origen, archivo), ruta(destino, archivo), progreso, permisosEjecutable()))
        return false;
    const QString version = ruta(origen, archivo) + extensionVersion();
    if (!QFileInfo::exists(version))
        return true;
    return copiarAtomico(version, ruta(destino, archivo) + extensionVersion(), {}, permisosDatos());
}

bool Actualizador::LlamarExe(const QString& ejecutable)
{
    if (iniciar && iniciar(ejecutable))
        return true;
    mensajero.mostrar(QStringLiteral("No se ha podido iniciar el programa ") + ejecutable);
    return false;
}

} // namespace lib
