/*
 * Moves the workstation settings between text files and the session's string lists, checking the
 * text on the way in. Every path derives from carpetaPrograma, which a fixed folder can override.
 * Readers go through leerLineas and writers through escribirDesde to escribirLineas, which first
 * makes the folder and then replaces the file as a whole. The read and write functions for both
 * files answer one more than the number of lines handled.
 */
#include "services/archivosdatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

#include "services/sesion.h"

namespace lib {

namespace {
QString& carpetaFijada()
{
    // Built on first use, so the folder can be asked for or fixed at any point of the start-up.
    // Empty means that none is fixed.
    static QString c;
    return c;
}

// The file of srvsql.txt has seven lines at most.
constexpr int LineasServidor = 7;

int escribirDesde(const QString& ruta, const QStringList& arreglo, int n)
{
    // n may equal the size, which writes the whole list, and 0 writes an empty file. With n = 3
    // the first three elements are written and 4 is returned.
    if (n < 0 || n > arreglo.size())
        throw std::out_of_range(
            QStringLiteral("Subíndice fuera del intervalo: %1 líneas para %2").arg(n).arg(ruta).toStdString());
    escribirLineas(ruta, arreglo.mid(0, n));
    return n + 1;
}
} // namespace

QString carpetaPrograma()
{
    return carpetaFijada().isEmpty() ? QCoreApplication::applicationDirPath() : carpetaFijada();
}
QString carpetaDatos() { return carpetaPrograma() + QStringLiteral("/data"); }
QString rutaArchivoRutaReporte() { return carpetaDatos() + QStringLiteral("/rutareporte.txt"); }
void fijarCarpetaPrograma(const QString& carpeta) { carpetaFijada() = carpeta; }

namespace {

constexpr char MarcaOrdenUtf8[] = "\xEF\xBB\xBF";

// One line of a settings file as text; refuses what is not plain text.
QString lineaDeTexto(const QByteArray& bytes, const QString& ruta, int numero)
{
    // Stateless makes a multi-byte character cut off at the end of the line count as an error. The
    // decoding runs when the result becomes a QString, so hasError is asked afterwards.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString linea = utf8.decode(bytes);
    if (utf8.hasError())
        throw ArchivoDanado(QStringLiteral("El archivo %1 está dañado: la línea %2 no es texto UTF-8 válido.")
                                .arg(QDir::toNativeSeparators(ruta))
                                .arg(numero)
                                .toStdString());
    // A tab is a control character too and is refused with code 9, as is a CR left inside a line.
    for (const QChar ch : linea)
        if (ch.category() == QChar::Other_Control)
            throw ArchivoDanado(QStringLiteral("El archivo %1 está dañado: la línea %2 tiene un carácter de control (código %3).")
                                    .arg(QDir::toNativeSeparators(ruta))
                                    .arg(numero)
                                    .arg(ch.unicode())
                                    .toStdString());
    return linea;
}

} // namespace

QStringList leerLineas(const QString& ruta, int maximo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se puede leer el archivo %1").arg(ruta).toStdString());
    QByteArray datos = f.readAll();
    if (datos.startsWith(MarcaOrdenUtf8))
        datos.remove(0, 3);
    // Taken before the final line end is cut, to tell an empty file (no lines) from one holding a
    // single line end (one empty line); split would give one empty element for both.
    const bool vacio = datos.isEmpty();
    if (datos.endsWith('\n'))
        datos.chop(1);
    QStringList lineas;
    if (!vacio) {
        const QList<QByteArray> crudas = datos.split('\n');
        for (qsizetype i = 0; i < crudas.size(); ++i) {
            QByteArray l = crudas[i];
            if (l.endsWith('\r'))
                l.chop(1);
            lineas << lineaDeTexto(l, ruta, int(i) + 1);
        }
    }
    if (lineas.size() > maximo)
        throw std::runtime_error(
            QStringLiteral("Subíndice fuera del intervalo: el archivo %1 tiene más de %2 líneas").arg(ruta).arg(maximo).toStdString());
    return lineas;
}

bool crearCarpetaPrivada(const QString& carpeta)
{
    // cleanPath drops a trailing slash; with it, absolutePath below would give the same folder
    // again instead of its parent, and the recursion would not climb.
    const QString ruta = QDir::cleanPath(QDir(carpeta).absolutePath());
    const QFileInfo info(ruta);
    if (info.isDir())
        return true;
    if (!crearCarpetaPrivada(info.absolutePath()))
        return false;
    // The second test accepts a folder that something else created between the check above and
    // mkdir.
    return QDir().mkdir(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) || QFileInfo(ruta).isDir();
}

void escribirLineas(const QString& ruta, const QStringList& lineas)
{
    const auto fallo = [&] {
        return std::runtime_error(QStringLiteral("No se puede escribir el archivo %1").arg(ruta).toStdString());
    };
    if (!crearCarpetaPrivada(QFileInfo(ruta).absolutePath()))
        throw fallo();
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw fallo();
    // Permissions are narrowed before a byte is written, so the content is not readable by others
    // even while in the temporary file.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw fallo();
    QByteArray datos;
    for (const QString& l : lineas)
        datos += l.toUtf8() + "\r\n";
    if (f.write(datos) != datos.size() || !f.commit())
        throw fallo();
}

int LeerArchivoServidor(const QString& ruta)
{
    // The file is read completely before the session is touched, so a failure leaves
    // ConfigServidor unchanged. A file of three lines gives seven elements and returns 4.
    const QStringList l = leerLineas(ruta, LineasServidor);
    QStringList arreglo = l;
    while (arreglo.size() < LineasServidor)
        arreglo << QString();
    sesion().ConfigServidor = arreglo;
    return int(l.size()) + 1;
}

int LeerArchivoRutaReporte(const QString& ruta)
{
    const QStringList l = leerLineas(ruta, LineasArchivoRutaReporte);
    // An empty file still leaves one empty element, so element 0 can be read; the count returned
    // is then 1.
    sesion().ConfigRutaReporte = l.isEmpty() ? QStringList{QString()} : l;
    return int(l.size()) + 1;
}

int EscribirArchivoServidor(const QString& ruta, int n)
{
    return escribirDesde(ruta, sesion().ConfigServidor, n);
}

int EscribirArchivoRutaReporte(const QString& ruta, int n)
{
    return escribirDesde(ruta, sesion().ConfigRutaReporte, n);
}

void CrearArchivoDatos(const QString& ruta)
{
    // This makes the data folder, not the folder of ruta: a path elsewhere needs its folder to
    // exist already.
    crearCarpetaPrivada(carpetaDatos());
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.close();
}

} // namespace lib
