/*
 * Builds a release from an executable and the version file beside it. publicarPrograma creates the
 * archive, firmarArchivo reads it back from disk to sign it, and the version text is written last,
 * so a new version is not announced before its archive and signature are in place. The first step
 * that fails fills *error and ends the work; files already written stay.
 */
#include "launcher/publicacion.h"

#include "launcher/firma.h"
#include "launcher/hashes.h"
#include "launcher/version.h"
#include "launcher/zipseguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lib {

namespace {

// QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
// earlier file of that name untouched. `error` must not be null.
bool escribir(const QString& archivo, const QByteArray& datos, QString* error)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        *error = QStringLiteral("No se ha podido escribir ") + archivo;
        return false;
    }
    return true;
}

} // namespace

bool firmarArchivo(const QString& archivo, const QByteArray& secretaBase64, QString* error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se ha podido leer ") + archivo;
        return false;
    }
    // The signature covers the exact bytes on disk, so an archive built again needs signing again.
    const QByteArray firma = firmarDatos(f.readAll(), secretaBase64);
    if (firma.isEmpty()) {
        *error = QStringLiteral("La clave secreta no es valida");
        return false;
    }
    return escribir(archivo + extensionFirma(), firma + '\n', error);
}

bool publicarPrograma(const QString& ejecutable, const QString& carpeta, const QByteArray& secretaBase64,
                      QString* error)
{
    const QFileInfo fi(ejecutable);
    if (!fi.isFile()) {
        *error = QStringLiteral("No existe el ejecutable ") + ejecutable;
        return false;
    }
    const auto version = leerArchivoVersion(fi.absoluteFilePath());
    if (!version) {
        *error = QStringLiteral("No se ha podido leer la version de ") + fi.absoluteFilePath() + extensionVersion();
        return false;
    }
    if (!QDir().mkpath(carpeta)) {
        *error = QStringLiteral("No se ha podido crear la carpeta ") + carpeta;
        return false;
    }
    const QString programa = fi.completeBaseName();
    const QString base = QDir(carpeta).filePath(programa);
    const QString exe = fi.absoluteFilePath();
    if (!crearZip(base + QStringLiteral(".zip"), {exe, exe + extensionVersion()}, {exe})) {
        *error = QStringLiteral("No se ha podido crear ") + base + QStringLiteral(".zip");
        return false;
    }
    const QString md5 = CheckSum(exe);
    if (md5.isEmpty()) {
        *error = QStringLiteral("No se ha podido calcular el MD5 de ") + exe;
        return false;
    }
    const QByteArray texto = version->texto().toLatin1() + "\r\n" + md5.toLatin1() + "\r\n";
    return firmarArchivo(base + QStringLiteral(".zip"), secretaBase64, error)
        && escribir(base + QStringLiteral(".txt"), texto, error);
}

} // namespace lib
