/*
 * Carries a payment file from its database row to its final name on disk, so that an interruption
 * at any step can be picked up later. registrar stores the row in the caller's transaction;
 * completarLote rereads it under the lot lock, has nombrar work on the files, and then updates the
 * row. completar collects the pending lots, clears leftover temporaries and runs completarLote on
 * each. The low-level helpers report errno values, which nombrar throws as ErrorEscritura and
 * completarLote returns as a Resultado.
 */
#include "payments/archivolote.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"

namespace lib {

// Built once, on first use. completarLote passes its key values to leer() as company, matriz and
// lot, the order of the keys here, and names columns to update by these same strings; change them
// together.
const ListaColumnas<DatosArchivoLote>& columnasArchivoLote()
{
    using L = ListaColumnas<DatosArchivoLote>;
    using D = DatosArchivoLote;
    static const L l(QStringLiteral("ARCHIVOTRANSFERENCIA"), {
        L::clave("Empresa", &D::Empresa),
        L::clave("Matriz", &D::Matriz),
        L::clave("Secuencia", &D::Secuencia),
        L::campo("Ruta", &D::Ruta),
        L::campoNulo("Contenido", &D::Contenido),
        L::campo("Nombrado", &D::Nombrado),
        L::soloInsertar("Usuario", &D::Usuario),
        L::soloInsertar("FechaGeneracion", &D::FechaGeneracion),
    });
    return l;
}

namespace {

// A file that could not be written or named: the text the user reads.
class ErrorEscritura : public std::runtime_error {
public:
    // The text is kept twice: as a std::string for what(), and as the QString that completarLote
    // shows without converting it back.
    explicit ErrorEscritura(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

QString nativo(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Makes the names of a folder durable (a new file, a rename). 0 or errno;
// a file system that cannot sync a folder (EINVAL) keeps its names anyway.
int sincronizarCarpeta(const QString& carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The result is taken before close(), which may change errno.
    const int r = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return r;
}

// Gives `origen` the name `destino`, never over an existing file: 0, or
// errno (EEXIST when the name is taken).
int darNombre(const QString& origen, const QString& destino)
{
    const QByteArray o = QFile::encodeName(origen), d = QFile::encodeName(destino);
    // The kernel checks and renames in one step, so a file that appears after the caller's own
    // existence test is still not overwritten.
    if (::renameat2(AT_FDCWD, o.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These three codes mean the exclusive rename is not supported, and lead to the fallback. Any
    // other, EEXIST included, is the real answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the exclusive rename: a second link, which an
    // existing name refuses, then the temporary's removal.
    if (::link(o.constData(), d.constData()) != 0)
        return errno;
    ::unlink(o.constData());
    // The result of unlink is not needed: the file already has its name. If both names remain
    // after a crash, nombrar finds the target with the lot's bytes and removes the temporary.
    return 0;
}

// A lot's path this completion may write: a file of the bank's name form
// ("MER 20261217 093005.TXT", "MER 20261217 093005 (2).TXT") right in the
// folder. A path read from the database never leads a write elsewhere; a
// lot of another folder (another workstation's) waits for its own window.
bool esDeLaCarpeta(const QString& ruta, const QString& carpeta, const QString& prefijo)
{
    const QRegularExpression nombre(QStringLiteral("^%1\\d{8} \\d{6}( \\(\\d+\\))?\\.TXT$").arg(QRegularExpression::escape(prefijo)));
    const QFileInfo f(ruta);
    // An empty folder is refused first, because QDir would take it as the current directory. Both
    // sides are made absolute and cleaned, so a trailing slash makes no difference, while a
    // subfolder does not match.
    return !carpeta.trimmed().isEmpty() && QDir::cleanPath(f.absolutePath()) == QDir::cleanPath(QDir(carpeta).absolutePath())
           && nombre.match(f.fileName()).hasMatch();
}

// An unreadable file gives the same result as an empty one. Against a lot's non-empty bytes it
// therefore counts as different: another's file at the target, or a temporary to be rewritten.
QByteArray leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void archivolote::bloquear(Conexion& c)
{
    // A dialect that returns an empty statement needs no explicit lock, and nothing is run.
    if (const QString bloqueo = c.dialecto().bloqueoTransaccion(); !bloqueo.isEmpty())
        c.ejecutar(bloqueo, {ClaveBloqueoLote});
}

QString archivolote::temporalDe(const QString& ruta) { return ruta + QStringLiteral(".tmp"); }

QString archivolote::nombreLibre(const QDir& carpeta, const QString& base)
{
    // A temporary takes the name as well, since it may belong to a lot still waiting to be named.
    // The answer holds only at the moment of the test; darNombre still refuses a name taken later.
    const auto tomado = [&](const QString& nombre) {
        const QString ruta = carpeta.filePath(nombre);
        return QFileInfo::exists(ruta) || QFileInfo::exists(temporalDe(ruta));
    };
    QString nombre = base + QStringLiteral(".TXT");
    for (int i = 2; tomado(nombre); ++i)
        nombre = base + QStringLiteral(" (%1).TXT").arg(i);
    return carpeta.filePath(nombre);
}

QString archivolote::motivo(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("no hay espacio en el disco");
    case EDQUOT: return QStringLiteral("se agotó la cuota de disco del usuario");
    case EIO: return QStringLiteral("el disco no respondió (error de entrada y salida)");
    case EACCES:
    case EPERM: return QStringLiteral("no tiene permiso para escribir en la carpeta");
    case EROFS: return QStringLiteral("el disco es de solo lectura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("la carpeta no existe");
    case EEXIST: return QStringLiteral("ya existe un archivo con ese nombre");
    case ENAMETOOLONG: return QStringLiteral("el nombre es demasiado largo");
    case EFBIG: return QStringLiteral("el archivo excede el tamaño que admite el disco");
    // strerror answers in the system's local encoding, hence fromLocal8Bit.
    default: return QStringLiteral("error del sistema %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// `nombrado` serves only for the message: nombrar writes the ".tmp" file but passes the target's
// path, the one the user knows.
QString archivolote::escribirNuevo(const QString& ruta, const QByteArray& bytes, const QString& nombrado,
                                   const Escritura& escritura)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const auto falla = [&](int error) {
        return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(nativo(nombrado), motivo(error));
    };
    // O_EXCL makes an existing file fail with EEXIST. Nothing was created then, so this exit
    // removes nothing.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return falla(errno);
    // The error comes in as an argument, read from errno before close() and unlink() can change
    // it.
    const auto abandonar = [&](int error) {
        ::close(fd);
        ::unlink(nombre.constData());
        return falla(error);
    };
    // write() may take only part. Of 10 bytes, a first call that returns 4 leaves `hecho` at 4,
    // and the next asks for the other 6. Empty content skips the loop and gives an empty file.
    for (qint64 hecho = 0; hecho < bytes.size();) {
        const qint64 n = escritura ? escritura(fd, bytes.constData() + hecho, bytes.size() - hecho)
                                   : qint64(::write(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho)));
        // A signal interrupted the call before it wrote anything, so the same piece is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno and would repeat forever; it is reported as a full disk.
        if (n <= 0)
            return abandonar(n < 0 ? errno : ENOSPC);
        hecho += n;
    }
    if (::fsync(fd) != 0)
        return abandonar(errno);
    // The descriptor must not be closed a second time after a failed close(), so this path removes
    // the file without `abandonar`.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(nombre.constData());
        return falla(error);
    }
    if (const int error = sincronizarCarpeta(QFileInfo(ruta).absolutePath()); error != 0) {
        ::unlink(nombre.constData());
        return falla(error);
    }
    return QString();
}

// The connection is held by reference and must outlive this object. The codes are normalized once
// here, so that inserts, reads and the search for pending lots all use the same form.
ArchivosDeLotes::ArchivosDeLotes(Conexion& c, QString empresa, QString matriz)
    : c_(c)
    , empresa_(normalizarCodigo(empresa))
    , matriz_(normalizarCodigo(matriz))
{
}

// Nombrado keeps its default of 0, which is what makes completar find the row. No transaction is
// opened and no error is caught here; both are left to the caller.
void ArchivosDeLotes::registrar(int lote, const QString& ruta, const QByteArray& contenido, const QString& usuario,
                                const QDateTime& momento)
{
    DatosArchivoLote d;
    d.Empresa = empresa_;
    d.Matriz = matriz_;
    d.Secuencia = lote;
    d.Ruta = ruta;
    d.Contenido = contenido;
    d.Usuario = usuario;
    d.FechaGeneracion = momento;
    columnasArchivoLote().insertar(c_, d);
}

// The naming on the files only; the caller stores the mark.
ArchivosDeLotes::Estado ArchivosDeLotes::nombrar(DatosArchivoLote& d)
{
    // Without the stored bytes there is nothing to compare a file with or to write it again from.
    if (!d.Contenido)
        throw ErrorEscritura(QStringLiteral("El lote %1 no guardó el contenido de su archivo %2.").arg(d.Secuencia).arg(nativo(d.Ruta)));
    const QByteArray& bytes = *d.Contenido;
    const QString temporal = archivolote::temporalDe(d.Ruta);
    const QString carpeta = QFileInfo(d.Ruta).absolutePath();
    if (QFileInfo::exists(d.Ruta)) {
        // The content tells the lot's own file from another's that has the same name.
        if (leerArchivo(d.Ruta) != bytes)
            return Estado::Ajeno;
        // Named before a crash that kept the mark from being stored.
        QFile::remove(temporal);
        return Estado::Nombrado;
    }
    // A temporary is reused only when it matches byte for byte; one cut short is replaced. It must
    // be removed first, because escribirNuevo refuses an existing file.
    if (!QFileInfo::exists(temporal) || leerArchivo(temporal) != bytes) {
        QFile::remove(temporal);
        if (const QString e = archivolote::escribirNuevo(temporal, bytes, d.Ruta); !e.isEmpty())
            throw ErrorEscritura(e);
    }
    // The target was free a moment ago, but another program may have created it since. That is
    // treated like a name found taken, not as a failure.
    if (const int error = darNombre(temporal, d.Ruta); error == EEXIST)
        return Estado::Ajeno;
    else if (error != 0)
        throw ErrorEscritura(QStringLiteral("No se pudo dar al archivo %1 su nombre: %2").arg(nativo(d.Ruta), archivolote::motivo(error)));
    // The new name must be on disk before the caller drops the bytes from the row; otherwise a
    // power cut could lose both.
    if (const int error = sincronizarCarpeta(carpeta); error != 0)
        throw ErrorEscritura(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(nativo(d.Ruta), archivolote::motivo(error)));
    return Estado::Nombrado;
}

Resultado ArchivosDeLotes::completarLote(int lote, QString& ruta)
{
    static const QRegularExpression copia(QStringLiteral(" \\(\\d+\\)$"));
    try {
        Paso paso(QStringLiteral("completando el archivo del lote %1").arg(lote));
        // Each pass is one transaction. A pass that finds the name taken commits a new path and
        // goes round again; the others end in a return or an exception.
        for (;;) {
            Transaccion t(c_);
            archivolote::bloquear(c_);
            // Read after the lock is held, since another completion may have finished the lot
            // during the wait. Nombrado is then 1, nombrar is skipped and the stored path is
            // returned as a success.
            std::optional<DatosArchivoLote> d = columnasArchivoLote().leer(c_, {empresa_, matriz_, lote});
            if (!d)
                return Resultado::error(QStringLiteral("El lote %1 no tiene archivo registrado.").arg(lote), QStringLiteral("Información"));
            if (d->Nombrado == 0 && nombrar(*d) == Estado::Ajeno) {
                // Another file took the name: the next free one, stored
                // before the file takes it.
                const QFileInfo f(d->Ruta);
                // The old copy number is dropped before looking for a free name. "MER 20261217
                // 093005 (2).TXT" goes back to "MER 20261217 093005", so the next try can be "(3)"
                // and not "(2) (2)".
                d->Ruta = archivolote::nombreLibre(f.absoluteDir(), f.completeBaseName().remove(copia));
                columnasArchivoLote().actualizarCampos(c_, *d, {QStringLiteral("Ruta")});
                t.confirmar();
                // The new name's temporary is written from the lot's bytes.
                QFile::remove(archivolote::temporalDe(f.filePath()));
                continue;
            }
            d->Nombrado = 1;
            // The bytes and the mark change in one update. If it is not committed, the row still
            // has its content, and the next run recognizes the named file by it.
            d->Contenido.reset();
            columnasArchivoLote().actualizarCampos(c_, *d, {QStringLiteral("Contenido"), QStringLiteral("Nombrado")});
            t.confirmar();
            ruta = d->Ruta;
            return Resultado::exito();
        }
    } catch (const ErrorEscritura& e) {
        return Resultado::error(e.texto(), QStringLiteral("Información"));
    } catch (const ErrorBD& e) {
        return Resultado::error(e, QStringLiteral("Información"));
    }
}

void ArchivosDeLotes::quitarHuerfanos(const QString& carpeta, const QString& prefijo)
{
    QSet<QString> vivos;
    // The query is not limited to this company, because other companies' pending temporaries may
    // lie in the same folder. It must run under the lot lock, which completar holds.
    const Recordset r = c_.consultar(QStringLiteral("SELECT Ruta FROM ARCHIVOTRANSFERENCIA WHERE Nombrado = 0"));
    // The paths go through the same absolute, cleaned form as those of the folder listing below,
    // as the set compares them as plain text.
    for (int i = 0; i < r.cantidad(); ++i)
        vivos.insert(QDir::cleanPath(QFileInfo(archivolote::temporalDe(r.texto(i, r.indiceColumna(QStringLiteral("Ruta"))))).absoluteFilePath()));
    const QDir dir(carpeta);
    for (const QString& nombre : dir.entryList({prefijo + QStringLiteral("*.TXT.tmp")}, QDir::Files | QDir::Hidden)) {
        const QString ruta = QDir::cleanPath(QFileInfo(dir.filePath(nombre)).absoluteFilePath());
        // A temporary that stays (a file the user cannot remove) is no
        // payment file: the next opening tries again.
        if (!vivos.contains(ruta))
            QFile::remove(ruta);
    }
}

Resultado ArchivosDeLotes::completar(const QString& carpeta, const QString& prefijo, QStringList& hechos)
{
    try {
        Paso paso(QStringLiteral("buscando los archivos de lotes sin nombre"));
        // Read under the lock: a generation whose commit is still on its
        // way holds it, so its lot is seen here (and its temporary kept).
        QVector<int> lotes;
        {
            // The inner block ends this transaction before completarLote opens its own on the same
            // connection.
            Transaccion t(c_);
            archivolote::bloquear(c_);
            const Recordset r = c_.consultar(QStringLiteral("SELECT Secuencia, Ruta FROM ARCHIVOTRANSFERENCIA "
                                                            "WHERE Empresa = ? AND Matriz = ? AND Nombrado = 0 ORDER BY Secuencia"),
                                             {empresa_, matriz_});
            for (int i = 0; i < r.cantidad(); ++i)
                if (esDeLaCarpeta(r.texto(i, r.indiceColumna(QStringLiteral("Ruta"))), carpeta, prefijo))
                    lotes << r.valor(i, r.indiceColumna(QStringLiteral("Secuencia"))).toInt();
            if (!carpeta.trimmed().isEmpty() && QDir(carpeta).exists()) {
                paso.fijar(QStringLiteral("quitando los archivos temporales de generaciones interrumpidas"));
                quitarHuerfanos(carpeta, prefijo);
            }
            t.confirmar();
        }
        for (int lote : lotes) {
            QString ruta;
            // Stops at the first lot that fails. `hechos` keeps the paths already named, and the
            // remaining lots stay pending for the next call.
            if (Resultado x = completarLote(lote, ruta); !x)
                return x;
            hechos << ruta;
        }
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::error(e, QStringLiteral("Información"));
    }
}

} // namespace lib
