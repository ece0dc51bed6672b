/*
 * Extracts chosen entries from a release archive and builds such archives with libzip. extraerZip
 * goes over the entries in separate passes, first names and links, then announced sizes, and only
 * then writes. Writing goes through EntradaZip, which inflates an entry while escribirAtomico
 * reads it and turns a wrong size or CRC into a read error. crearZip is the reverse path and
 * records Unix modes for the entries.
 */
#include "launcher/zipseguro.h"

#include "launcher/archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <zip.h>

namespace lib {

namespace {

// zip_discard closes without writing anything back, which suits an archive that is only read.
struct CerrarZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

// An entry whose attributes can't be read counts as a link, so extraerZip refuses it. Unix
// attributes hold the file mode in the upper 16 bits: mode 0120777 masked with S_IFMT gives
// 0120000, which is S_IFLNK.
bool esEnlace(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0)
        return true;
    if (sistema != ZIP_OPSYS_UNIX)
        return false;
    return ((atributos >> 16) & S_IFMT) == S_IFLNK;
}

// One entry of an archive as a device that inflates as it is read. A read
// fails once more than the entry's announced size comes out; the end of the
// entry is reported only when its size and CRC were right.
class EntradaZip : public QIODevice {
public:
    // Takes ownership of f, which is closed in terminar or, if reading stops early, in the
    // destructor. Unbuffered keeps QIODevice from reading ahead into a buffer of its own.
    EntradaZip(zip_file_t* f, zip_uint64_t tam) : archivo(f), tamano(tam) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    ~EntradaZip() override
    {
        if (archivo)
            zip_fclose(archivo);
    }
    bool isSequential() const override { return true; }
    // Reading came to an end that was not sound (short, long or bad CRC).
    bool danada() const { return !archivo && !sana; }

protected:
    qint64 readData(char* datos, qint64 maximo) override
    {
        // Once the entry is closed, further reads repeat the final verdict without touching the
        // handle.
        if (!archivo)
            return sana ? 0 : -1;
        const zip_int64_t n = zip_fread(archivo, datos, zip_uint64_t(maximo));
        // With an announced size of 10 and chunks of 8 and 4, leidos reaches 12 and the read fails
        // before the second chunk is handed over.
        if (n < 0 || (leidos += zip_uint64_t(qMax<zip_int64_t>(n, 0))) > tamano)
            return terminar(false);
        if (n == 0)
            return terminar(leidos == tamano);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // zip_fclose stands first in the condition so that the handle is released even when bien is
    // false; clearing archivo then keeps the destructor from closing it twice.
    qint64 terminar(bool bien)
    {
        // zip_fclose reports a CRC mismatch of the entry.
        sana = zip_fclose(archivo) == 0 && bien;
        archivo = nullptr;
        return sana ? 0 : -1;
    }
    zip_file_t* archivo;
    zip_uint64_t tamano;
    zip_uint64_t leidos = 0;
    bool sana = false;
};

// The mode stored in the archive is not used: the file gets owner read and write, without the run
// bit.
QFileDevice::Permissions permisosExtraido()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

// The entry's name goes straight into the path, so it must already have passed the checks in
// extraerZip.
ResultadoZip extraerEntrada(zip_t* z, zip_uint64_t i, const QString& carpeta)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0)
        return ResultadoZip::Invalido;
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f)
        return ResultadoZip::Invalido;
    EntradaZip entrada(f, st.size);
    const QString destino = carpeta + QLatin1Char('/') + QString::fromUtf8(zip_get_name(z, i, ZIP_FL_ENC_GUESS));
    const bool escrito = escribirAtomico(entrada, qint64(st.size), destino, permisosExtraido());
    if (escrito)
        return ResultadoZip::Correcto;
    // If the reader found no damage, the failure was on the writing side.
    return entrada.danada() ? ResultadoZip::Invalido : ResultadoZip::Escritura;
}

} // namespace

bool nombreEntradaSeguro(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.startsWith(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\'))
        || nombre.contains(QLatin1Char(':')) || nombre.contains(QChar(0)))
        return false;
    const QStringList piezas = nombre.split(QLatin1Char('/'));
    // Only a whole piece ".." is refused: "a/../../p" fails, while "a..b" is an ordinary name.
    return !piezas.contains(QStringLiteral(".."));
}

ResultadoZip extraerZip(const QString& archivoZip, const QString& carpeta, const QStringList& nombres, qint64 limite)
{
    // Done before the archive is opened, so old copies are gone even when the archive turns out to
    // be invalid.
    for (const QString& n : nombres)
        QFile::remove(carpeta + QLatin1Char('/') + n);
    int error = 0;
    Zip z(zip_open(QFile::encodeName(archivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z)
        return ResultadoZip::Invalido;
    const zip_int64_t cuantas = zip_get_num_entries(z.get(), 0);
    if (cuantas < 0)
        return ResultadoZip::Invalido;
    QList<zip_uint64_t> elegidas;
    QStringList vistas;
    for (zip_uint64_t i = 0; i < zip_uint64_t(cuantas); ++i) {
        const char* crudo = zip_get_name(z.get(), i, ZIP_FL_ENC_GUESS);
        if (!crudo)
            return ResultadoZip::Invalido;
        const QString nombre = QString::fromUtf8(crudo);
        if (!nombreEntradaSeguro(nombre) || esEnlace(z.get(), i))
            return ResultadoZip::Inseguro;
        if (nombres.contains(nombre)) {
            // A second entry with the same requested name would overwrite the first, so the
            // archive is refused.
            if (vistas.contains(nombre))
                return ResultadoZip::Inseguro;
            vistas << nombre;
            elegidas << i;
        }
    }
    for (zip_uint64_t i : elegidas) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return ResultadoZip::Invalido;
        // The sign is tested before the cast, because -1 would become a huge unsigned limit. The
        // announced size is enough here, since EntradaZip stops an entry that inflates beyond it.
        if (limite < 0 || st.size > zip_uint64_t(limite))
            return ResultadoZip::Excesivo;
    }
    for (zip_uint64_t i : elegidas) {
        const auto r = extraerEntrada(z.get(), i, carpeta);
        if (r != ResultadoZip::Correcto)
            return r;
    }
    return ResultadoZip::Correcto;
}

bool crearZip(const QString& archivoZip, const QStringList& rutas, const QStringList& ejecutables)
{
    QFile::remove(archivoZip);
    int error = 0;
    // ZIP_EXCL makes this fail if the old archive could not be removed, instead of adding to it.
    zip_t* z = zip_open(QFile::encodeName(archivoZip).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!z)
        return false;
    for (const QString& ruta : rutas) {
        const QString nombre = QFileInfo(ruta).fileName();
        // The file is read only at zip_close, so it has to stay in place until then.
        zip_source_t* src = zip_source_file(z, QFile::encodeName(ruta).constData(), 0, -1);
        if (!src) {
            zip_discard(z);
            return false;
        }
        const zip_int64_t i = zip_file_add(z, nombre.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it has to
            // be freed here.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // The match is on the whole path as given in rutas, not on the file name.
        const zip_uint32_t modo = ejecutables.contains(ruta) ? 0100755u : 0100644u;
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, modo << 16);
    }
    // A failed zip_close leaves the handle open, so it still has to be discarded.
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

} // namespace lib
