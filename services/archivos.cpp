/*
 * Creates, reads, copies and deletes files and folders, proposes where to save one and hands a
 * finished one to the desktop. The functions keep no state between calls; what ties some of them
 * together is CarpetaDocumentos, from which both the proposed path and the folder dialog start.
 * Failures take different ways out: reading, copying, deleting and creating a single folder throw
 * through fallo, opening a file answers false, and creating an empty file ignores them.
 */
#include "services/archivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>

#include "services/mensajes.h"

namespace lib {

namespace {
[[noreturn]] void fallo(const QString& texto) { throw std::runtime_error(texto.toStdString()); }
} // namespace

void CrearArchivoTexto(const QString& ruta)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.close();
}

QString LeerArchivoTexto(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        fallo(QStringLiteral("No se puede leer el archivo %1").arg(ruta));
    QString t = QString::fromUtf8(f.readAll());
    // Nothing takes the place of the line ends: "AB", CR LF, "CD" comes back as "ABCD".
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

QString VersionArchivo(const QString& ruta)
{
    const QFileInfo archivo(ruta);
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    // canonicalFilePath is empty for a file that does not exist, so existence is tested first;
    // comparing canonical paths also recognises the program through a symbolic link.
    if (archivo.exists() && archivo.canonicalFilePath() == programa.canonicalFilePath())
        return QCoreApplication::applicationVersion();
    return {};
}

QString CarpetaDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QDir().mkpath(documentos))
        return documentos;
    return QDir::homePath();
}

QString RutaPropuesta(const QString& nombre, const QString& extension)
{
    static const QString prohibidos = QStringLiteral("/\\:*?\"<>|");
    // simplified turns tabs and line breaks into single spaces, so the loop below replaces just
    // the other control characters and the listed signs: "A/B: 1" becomes "A_B_ 1".
    QString n = nombre.simplified();
    for (QChar& c : n)
        if (prohibidos.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // A leading dot would make the file hidden on Unix. A name of nothing but dots ends up empty
    // here and takes the fallback below.
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    if (n.isEmpty())
        n = QStringLiteral("Reporte");
    return CarpetaDocumentos() + QLatin1Char('/') + n + QLatin1Char('.') + extension;
}

bool AbrirConPrograma(const QString& ruta)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener starts in the background and reports nothing
    // when no program takes the type: ask the desktop's database first.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(ruta).name()});
    // xdg-mime prints the default program of the type, so empty output means there is none. The
    // caller is blocked for up to five seconds; a process that cannot start also ends here.
    if (!p.waitForFinished(5000) || p.exitCode() != 0 || p.readAllStandardOutput().trimmed().isEmpty())
        return false;
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()));
}

QString MensajeSinPrograma(const QString& ruta)
{
    return QStringLiteral("No se encontró un programa que abra el archivo. El archivo está en:\n%1")
        .arg(QDir::toNativeSeparators(QFileInfo(ruta).absoluteFilePath()));
}

QString BuscarCarpeta(QWidget* dueno, const QString& titulo)
{
    return QFileDialog::getExistingDirectory(dueno, titulo, CarpetaDocumentos(), QFileDialog::ShowDirsOnly);
}

void CrearRutaTrabajo(const QString& rutaDada)
{
    const QString ruta = rutaDada.trimmed();
    if (ruta.isEmpty() || QFileInfo(ruta).isDir())
        return;
    QString hecho, resto;
    if (ruta.startsWith(QStringLiteral("//"))) {
        // The search starts after the first character of the server name. "//srv/datos/x" gives
        // hecho "//srv/" and resto "datos/x", so no attempt is made to create the server itself.
        const qsizetype fin = ruta.indexOf(QLatin1Char('/'), 3);
        if (fin < 0)
            return;
        hecho = ruta.left(fin + 1);
        resto = ruta.mid(fin + 1);
    } else if (ruta.startsWith(QLatin1Char('/'))) {
        hecho = QStringLiteral("/");
        resto = ruta.mid(1);
    } else {
        Mensaje m;
        m.texto = QStringLiteral("No se pudo crear la ruta de trabajo.");
        m.titulo = QString();
        m.icono = Icono::Critico;
        Mensajes::mostrar(m);
        return;
    }
    while (!resto.isEmpty()) {
        const qsizetype barra = resto.indexOf(QLatin1Char('/'));
        // Each segment keeps its slash, so hecho is a usable path at every step: for "/a/b" it is
        // "/a/" and then "/a/b".
        const QString segmento = barra < 0 ? resto : resto.left(barra + 1);
        hecho += segmento;
        resto = resto.mid(segmento.size());
        if (!QFileInfo(hecho).isDir() && !QDir().mkdir(hecho))
            return;
    }
}

void CrearCarpeta(const QString& base, const QString& nombre)
{
    // The two parts are joined as they come, so base has to end with its separator.
    const QString ruta = base + nombre;
    if (QFileInfo(ruta).isDir())
        return;
    if (!QDir().mkdir(ruta))
        fallo(QStringLiteral("No se pudo crear la carpeta %1").arg(ruta));
}

void CopiarArchivo(const QString& origen, const QString& destino)
{
    if (!QFileInfo(origen).isFile())
        fallo(QStringLiteral("No existe el archivo %1").arg(origen));
    // The copy is made beside the target, so the final rename stays within one folder. QFile::copy
    // does not overwrite, hence the removal of a leftover temporary first.
    const QString temporal = destino + QStringLiteral(".copia~");
    QFile::remove(temporal);
    if (!QFile::copy(origen, temporal))
        fallo(QStringLiteral("No se pudo copiar %1 en %2").arg(origen, destino));
    // QFile::rename does not overwrite either, so the old target has to go before the temporary
    // can take its name.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(temporal);
        fallo(QStringLiteral("No se pudo reemplazar %1").arg(destino));
    }
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        fallo(QStringLiteral("No se pudo copiar %1 en %2").arg(origen, destino));
    }
}

void BorrarArchivo(const QString& carpeta, const QString& nombre)
{
    const QString ruta = carpeta + nombre;
    if (!QFileInfo(ruta).isFile())
        return;
    if (!QFile::remove(ruta))
        fallo(QStringLiteral("No se pudo borrar el archivo %1").arg(ruta));
}

} // namespace lib
