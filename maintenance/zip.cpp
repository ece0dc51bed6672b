/*
 * Packs files into a zip archive, lists an archive's entries and extracts one of them. The written
 * archive is closed, reopened and compared with its source files before it gets the target's name.
 * Listing and extracting both open through abrirLectura and look over the names with
 * revisarEntradas before they return or write anything. Errors end in fallar, which throws, so
 * open handles have to be released before it or by a guard.
 */
#include "maintenance/zip.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>
#include <zip.h>

namespace lib {

namespace {

[[noreturn]] void fallar(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// zip_open reports failure as a bare code, with no archive to ask for the text, so an error object
// is built around it. The text is copied before zip_error_fini releases it.
QString errorZip(int codigo)
{
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const QString t = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

zip_t* abrirLectura(const QString& ruta)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        fallar(QStringLiteral("El archivo %1 no es un archivo zip válido (%2).").arg(ruta, errorZip(err)));
    return z;
}

// An entry whose name leaves the archive's folder: an absolute path (a
// drive too), or a ".." step, with either separator.
bool saleDeSuCarpeta(const QString& nombre)
{
    if (nombre.startsWith(QLatin1Char('/')) || nombre.startsWith(QLatin1Char('\\'))
        || (nombre.size() >= 2 && nombre[1] == QLatin1Char(':') && nombre[0].isLetter()))
        return true;
    // Works on a copy, since replace() changes the string in place. "datos\..\x" splits into
    // "datos", ".." and "x" and is refused; "a..b" is a single step and passes.
    const QStringList pasos = QString(nombre).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return pasos.contains(QStringLiteral(".."));
}

// Reading refuses an archive any of whose entries would land outside the
// folder it is unpacked into.
void revisarEntradas(zip_t* z, const QString& ruta)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nombre = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        if (saleDeSuCarpeta(nombre)) {
            // The archive is closed here, before the throw, so a caller must not discard it again.
            zip_discard(z);
            fallar(QStringLiteral("El archivo %1 contiene la entrada %2, que sale de su carpeta.").arg(ruta, nombre));
        }
    }
}

void alProgreso(zip_t*, double hecho, void* dato)
{
    (*static_cast<const std::function<void(double)>*>(dato))(hecho);
}

} // namespace

// Both paths must be on one file system, as rename does not copy between disks. On failure the
// temporary is left for the caller to remove.
void reemplazarArchivo(const QString& temporal, const QString& destino)
{
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0)
        fallar(QStringLiteral("No se pudo escribir el archivo %1.").arg(destino));
}

void escribirZip(const QString& ruta, const QVector<EntradaZip>& entradas, const std::function<void(double)>& progreso)
{
    QString temporal;
    {
        QTemporaryFile t(ruta + QStringLiteral(".XXXXXX"));
        // The object only reserves a unique name beside the target, and the file must outlive it.
        // Leaving the block closes it before libzip opens the same path.
        t.setAutoRemove(false);
        if (!t.open())
            fallar(QStringLiteral("No se pudo crear el archivo %1: %2").arg(ruta, t.errorString()));
        temporal = t.fileName();
    }
    auto borrar = [&] { QFile::remove(temporal); };
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(temporal).constData(), ZIP_TRUNCATE, &err);
    if (!z) {
        borrar();
        fallar(QStringLiteral("No se pudo crear el archivo %1 (%2).").arg(ruta, errorZip(err)));
    }
    for (const EntradaZip& e : entradas) {
        // This only names the file: its data are read in zip_close, so it must stay in place until
        // then.
        zip_source_t* s = zip_source_file(z, QFile::encodeName(e.archivo).constData(), 0, -1);
        // A repeated name replaces the earlier entry. Two files of 10 and 20 bytes under one name
        // leave 20 bytes, and the read-back below then fails on the first.
        const zip_int64_t indice = s ? zip_file_add(z, e.nombre.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        // The fastest deflate: a backup or a ledger of millions of lines is
        // packed in seconds, at little cost in size.
        if (indice < 0 || zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, 1) < 0) {
            const QString motivo = QString::fromUtf8(zip_strerror(z));
            // Once added, the source belongs to the archive; it is freed here only if the adding
            // failed.
            if (s && indice < 0)
                zip_source_free(s);
            zip_discard(z);
            borrar();
            fallar(QStringLiteral("No se pudo agregar %1 al archivo %2 (%3).").arg(e.archivo, ruta, motivo));
        }
    }
    if (progreso)
        zip_register_progress_callback_with_state(z, 0.01, alProgreso, nullptr,
                                                  const_cast<std::function<void(double)>*>(&progreso));
    // Compression and writing happen here. A failed zip_close leaves the handle open, so it still
    // needs zip_discard.
    if (zip_close(z) != 0) {
        const QString motivo = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        borrar();
        fallar(QStringLiteral("No se pudo escribir el archivo %1 (%2).").arg(ruta, motivo));
    }
    // The archive is read back before it takes the target's name: every
    // entry present, of the size of its file.
    try {
        zip_t* r = abrirLectura(temporal);
        for (const EntradaZip& e : entradas) {
            zip_stat_t st;
            zip_stat_init(&st);
            // The size is the file's present one, so a file that grew or shrank since it was
            // packed also fails here.
            if (zip_stat(r, e.nombre.toUtf8().constData(), 0, &st) != 0 || qint64(st.size) != QFileInfo(e.archivo).size()) {
                zip_discard(r);
                fallar(QStringLiteral("El archivo %1 quedó incompleto.").arg(ruta));
            }
        }
        zip_discard(r);
        reemplazarArchivo(temporal, ruta);
    } catch (...) {
        borrar();
        throw;
    }
}

QStringList entradasZip(const QString& ruta)
{
    zip_t* z = abrirLectura(ruta);
    revisarEntradas(z, ruta);
    QStringList l;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        l << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return l;
}

void extraerDeZip(const QString& ruta, const QString& nombre, const QString& destino, qint64 maximo)
{
    zip_t* z = abrirLectura(ruta);
    revisarEntradas(z, ruta);
    // Set after revisarEntradas, which discards z itself when it throws; a guard set earlier would
    // free it twice.
    auto cerrar = qScopeGuard([&] { zip_discard(z); });
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nombre.toUtf8().constData(), 0, &st) != 0)
        fallar(QStringLiteral("El archivo %1 no contiene %2.").arg(ruta, nombre));
    if (qint64(st.size) > maximo)
        fallar(QStringLiteral("%1 dentro de %2 excede el tamaño permitido.").arg(nombre, ruta));
    zip_file_t* f = zip_fopen(z, nombre.toUtf8().constData(), 0);
    if (!f)
        fallar(QStringLiteral("No se pudo leer %1 de %2 (%3).").arg(nombre, ruta, QString::fromUtf8(zip_strerror(z))));
    QFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zip_fclose(f);
        fallar(QStringLiteral("No se pudo crear %1: %2").arg(destino, salida.errorString()));
    }
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, bloque.data(), zip_uint64_t(bloque.size()));
        if (n < 0) {
            const QString motivo = QString::fromUtf8(zip_file_strerror(f));
            zip_fclose(f);
            fallar(QStringLiteral("%1 dentro de %2 está dañado (%3).").arg(nombre, ruta, motivo));
        }
        if (n == 0)
            break;
        total += n;
        // The stated size passed above, but the bytes are counted as they come too. With `maximo`
        // at 1,500,000, a second full block makes the total 2,097,152 and stops the loop before
        // that block is written.
        if (total > maximo || salida.write(bloque.constData(), n) != n) {
            zip_fclose(f);
            fallar(QStringLiteral("No se pudo extraer %1 de %2.").arg(nombre, ruta));
        }
    }
    const int cierre = zip_fclose(f);
    // flush() brings out write errors still held in QFile's buffer, and the total must equal the
    // stated size, so a short entry is not taken as whole.
    if (cierre != 0 || !salida.flush() || total != qint64(st.size))
        fallar(QStringLiteral("%1 dentro de %2 está dañado.").arg(nombre, ruta));
}

} // namespace lib
