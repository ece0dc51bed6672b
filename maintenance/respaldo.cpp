/*
 * Backs up the open database into a .BAK file, or a .zip of it, and reports the outcome as a
 * Resultado. respaldar validates the request, lets the engine's own method fill a temporary file
 * in the destination folder, and puts it under its final name only after that method has checked
 * it; compression is a second stage on the finished copy. Failures inside travel as exceptions,
 * with FalloRespaldo carrying the system's words as well, and respaldar turns them into results.
 * The long steps report through avisar to the caller's progreso.
 */
#include "maintenance/respaldo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

#include "database/conexion.h"
#include "maintenance/zip.h"

namespace lib {

namespace {

// The text travels as UTF-8, which is why respaldar reads what() back with fromUtf8.
[[noreturn]] void fallar(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// "/copias" and "/copias/" both give "/copias/enero.BAK". An absolute file name would be returned
// unchanged, ignoring the folder; validar refuses names with a slash.
QString unir(const QString& carpeta, const QString& archivo)
{
    return QDir(carpeta).filePath(archivo);
}

// A name beside the target that the run writes first.
QString temporalJunto(const QString& destino)
{
    // open() creates the file as well as choosing its name, so two runs cannot pick the same one.
    // Being in the target's folder keeps the later rename within one file system.
    QTemporaryFile t(destino + QStringLiteral(".XXXXXX"));
    // Without this the file would be deleted when t goes out of scope, before the engine has
    // written to it.
    t.setAutoRemove(false);
    if (!t.open())
        fallar(QStringLiteral("No se pudo crear un archivo en %1: %2").arg(QFileInfo(destino).absolutePath(), t.errorString()));
    return t.fileName();
}

// A null from libpq becomes an empty text, which volcarPostgres takes as "not set" for the
// password, host, port and user.
QString textoPg(const char* v) { return v ? QString::fromUtf8(v) : QString(); }

// A failure of the run: the text the user reads, and the system's or the
// engine's own words for the details.
class FalloRespaldo : public std::runtime_error {
public:
    FalloRespaldo(const QString& texto, QString detalle) : std::runtime_error(texto.toStdString()), detalle(std::move(detalle)) {}
    QString detalle;
};

// The system's reasons for a failed write that the user can act on, with
// their words in the C locale (as the dump program is made to speak).
struct MotivoEscritura {
    // The code is matched against SQLite's system error and the words against pg_dump's output;
    // the text ends the user's sentence, hence its small first letter.
    int codigo;
    const char* sistema;
    const char* texto;
};
constexpr MotivoEscritura kMotivosEscritura[] = {
    {ENOSPC, "No space left on device", "no hay espacio suficiente en el disco de destino"},
    {EDQUOT, "Disk quota exceeded", "no hay espacio suficiente en el disco de destino (cuota agotada)"},
    {EFBIG, "File too large", "la copia excede el tamaño de archivo que el sistema permite"},
    {EACCES, "Permission denied", "no hay permiso para escribir en la carpeta de destino"},
    {EROFS, "Read-only file system", "la carpeta de destino es de solo lectura"},
};

// A write of the copy failed: `codigo` the system's error (0: unknown),
// `detalle` the words of whoever wrote.
[[noreturn]] void fallarEscritura(int codigo, const QString& detalle)
{
    // Stays when the code is 0 or has no row in the table.
    QString motivo = QStringLiteral("el sistema no aceptó la escritura");
    for (const MotivoEscritura& m : kMotivosEscritura)
        if (m.codigo == codigo)
            motivo = QString::fromUtf8(m.texto);
    throw FalloRespaldo(QStringLiteral("No se pudo escribir la copia de la base de datos: %1.").arg(motivo), detalle);
}

// The copy's failure as SQLite reports it on the copy's connection.
[[noreturn]] void fallarSqlite(sqlite3* d, int rc)
{
    int codigo = sqlite3_system_errno(d);
    // A full database may come without a system error, and is then treated as a full disk. The
    // mask reduces an extended code to its primary one: 778 & 0xff is 10, SQLITE_IOERR.
    if (codigo == 0 && (rc & 0xff) == SQLITE_FULL)
        codigo = ENOSPC;
    QString detalle = QString::fromUtf8(sqlite3_errmsg(d));
    // The connection may hold no error of its own although rc is one; the general text for rc is
    // used then.
    if (detalle.isEmpty() || detalle == QLatin1String("not an error"))
        detalle = QString::fromUtf8(sqlite3_errstr(rc));
    if (codigo != 0)
        detalle += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(codigo)));
    fallarEscritura(codigo, detalle);
}

// A file the run wrote and does not keep, with the side files the engine
// may have left beside it.
void borrarTemporal(const QString& ruta)
{
    // The empty suffix is the file itself. Removing a side file that does not exist merely returns
    // false.
    for (const char* lado : {"", "-journal", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(lado));
}

} // namespace

Resultado RespaldoBD::validar(const PedidoRespaldo& p)
{
    const QString nombre = p.nombre.trimmed();
    if (nombre.isEmpty())
        return Resultado::rechazo(QStringLiteral("Esriba un nombre para el respaldo de la base de datos...!"),
                                QStringLiteral("TxtNombreRespaldo"), QStringLiteral("Informacion"));
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre == QLatin1String(".")
        || nombre == QLatin1String(".."))
        return Resultado::rechazo(QStringLiteral("El nombre del respaldo no puede contener una ruta...!"),
                                QStringLiteral("TxtNombreRespaldo"), QStringLiteral("Informacion"));
    // Only the folder's existence is checked here; one that cannot be written to shows up when
    // temporalJunto tries to create its file.
    if (p.carpeta.trimmed().isEmpty() || !QFileInfo(p.carpeta).isDir())
        return Resultado::rechazo(QStringLiteral("La carpeta del respaldo no existe...!"), QStringLiteral("txtRuta"),
                                QStringLiteral("Informacion"));
    return Resultado::exito();
}

// The name is trimmed as in validar, so " enero " gives "enero.BAK" and the text checked is the
// text used.
QString RespaldoBD::rutaCopia(const PedidoRespaldo& p) { return unir(p.carpeta, p.nombre.trimmed() + QStringLiteral(".BAK")); }
QString RespaldoBD::rutaArchivo(const PedidoRespaldo& p) { return unir(p.carpeta, p.nombre.trimmed() + QStringLiteral(".zip")); }

// The two stages fail differently. While copying, the temporary file is deleted and an earlier
// backup of the same name is still there; while compressing, the new .BAK stays and the message
// says where.
Resultado RespaldoBD::respaldar(const PedidoRespaldo& p)
{
    if (const Resultado r = validar(p); !r)
        return r;
    const QString copia = rutaCopia(p);
    // Declared outside the try so that the handler can delete it; still empty when creating the
    // file was what failed.
    QString temporal;
    try {
        temporal = temporalJunto(copia);
        if (c_.motor() == Motor::SQLite)
            copiarSqlite(temporal);
        else
            volcarPostgres(temporal);
        // Reached only when the copying method has returned without throwing, so its check has
        // passed before an older backup is replaced.
        reemplazarArchivo(temporal, copia);
    } catch (const std::exception& e) {
        if (!temporal.isEmpty())
            borrarTemporal(temporal);   // a partial file, never a backup
        const auto* fallo = dynamic_cast<const FalloRespaldo*>(&e);
        return Resultado::error(QStringLiteral("Respaldo no se realizo...!\n") + QString::fromUtf8(e.what()),
                                QStringLiteral("Informacion"))
            .conDetalle(fallo ? fallo->detalle : QString());
    }
    if (!p.comprimir)
        return Resultado::exito();
    try {
        comprimir(copia, rutaArchivo(p), QFileInfo(copia).fileName());
    } catch (const std::exception& e) {
        return Resultado::error(QStringLiteral("El respaldo se guardó en %1, pero no se pudo comprimir:\n%2")
                                    .arg(copia, QString::fromUtf8(e.what())),
                                QStringLiteral("Informacion"));
    }
    // The archive is complete and checked: the copy may go.
    if (!QFile::remove(copia))
        return Resultado::error(QStringLiteral("El respaldo se guardó en %1, pero no se pudo borrar la copia %2.")
                                    .arg(rutaArchivo(p), copia),
                                QStringLiteral("Informacion"));
    return Resultado::exito();
}

void RespaldoBD::copiarSqlite(const QString& destino)
{
    sqlite3* origen = c_.nativoSqlite();
    if (!origen)
        fallar(QStringLiteral("La base de datos no está abierta."));
    sqlite3* d = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(destino).constData(), &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // SQLite can hand over a connection even when opening fails. It holds the error text, so
        // it is closed only after fallarSqlite has read it and thrown.
        auto cerrar = qScopeGuard([&] { sqlite3_close(d); });
        fallarSqlite(d, sqlite3_errcode(d));
    }
    auto cerrar = qScopeGuard([&] { sqlite3_close(d); });
    sqlite3_backup* b = sqlite3_backup_init(d, "main", origen, "main");
    if (!b)
        fallar(QString::fromUtf8(sqlite3_errmsg(d)));
    int rc = SQLITE_OK;
    do {
        // 1024 pages a step is 4 MB with 4096-byte pages. Short steps let other connections write
        // in between and keep the progress moving.
        rc = sqlite3_backup_step(b, 1024);
        // With 5000 pages and 2952 remaining, 2048 are reported. The figure can fall back, because
        // SQLite restarts the copy when another connection changes the source.
        avisar(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b), sqlite3_backup_pagecount(b));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);   // another workstation is writing: the copy waits its turn
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);   // leaves the step's failure on the copy's connection
    if (rc != SQLITE_DONE)
        fallarSqlite(d, rc);
    // The copy is a plain file of its own (no write-ahead log beside it),
    // and it must read back whole.
    if (const int j = sqlite3_exec(d, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr); j != SQLITE_OK)
        fallarSqlite(d, j);
    sqlite3_stmt* st = nullptr;
    // The check answers with a single row "ok", or with rows that describe problems, of which the
    // first is reported.
    int v = sqlite3_prepare_v2(d, "PRAGMA integrity_check", -1, &st, nullptr);
    if (v == SQLITE_OK)
        v = sqlite3_step(st);
    // The text is copied before sqlite3_finalize, which frees the column's memory.
    const QString verificacion = v == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) : QString();
    sqlite3_finalize(st);
    if (v != SQLITE_ROW)
        fallarSqlite(d, v);
    if (verificacion != QLatin1String("ok"))
        fallar(QStringLiteral("La copia no pasó la verificación de integridad: %1").arg(verificacion));
}

void RespaldoBD::volcarPostgres(const QString& destino)
{
    PGconn* pg = c_.nativoPg();
    if (!pg)
        fallar(QStringLiteral("La base de datos no está abierta."));
    // The tables of the current schema are the expected total for the progress bar; they do not
    // limit what is dumped.
    const qint64 tablas = c_.valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                  "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"))
                              .toLongLong();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString clave = textoPg(PQpass(pg));
    if (!clave.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), clave);   // the child's environment only, never its arguments
    // Its messages in the C locale, so that a failed write is told apart.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LANGUAGE"));
    // LC_ALL outranks LC_MESSAGES, so it had to be removed first. The progress count below also
    // depends on the English wording.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    // With -v the program names each table on its error output, which is what the loop counts.
    QStringList args{QStringLiteral("-Fc"), QStringLiteral("-v"), QStringLiteral("-f"), destino};
    if (const QString h = textoPg(PQhost(pg)); !h.isEmpty())
        args << QStringLiteral("-h") << h;
    if (const QString pt = textoPg(PQport(pg)); !pt.isEmpty())
        args << QStringLiteral("-p") << pt;
    if (const QString u = textoPg(PQuser(pg)); !u.isEmpty())
        args << QStringLiteral("-U") << u;
    // Without a terminal nobody could answer a password prompt, so a missing password must be an
    // error and not a wait.
    args << QStringLiteral("--no-password") << QStringLiteral("--dbname=") + textoPg(PQdb(pg));
    p.start(programaPgDump, args);
    if (!p.waitForStarted(10000))
        fallar(QStringLiteral("No se pudo iniciar %1 (%2). Instale el cliente de PostgreSQL.").arg(programaPgDump, p.errorString()));
    QByteArray errores;
    qint64 hechas = 0;
    // The extra unit is the final reading check: 40 tables go from 0 to 40 of 41, and 41 is
    // reported after pg_restore.
    avisar(0, tablas + 1);
    while (!p.waitForFinished(100)) {
        errores += p.readAllStandardError();
        // Counted over the whole text gathered so far, so a line split between two reads is not
        // missed.
        hechas = errores.count("dumping contents of table");
        // The dump may name tables of other schemas too, so the count is capped at the total.
        avisar(std::min(hechas, tablas), tablas + 1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // waitForFinished also returns false for a process that has already ended, as may happen
        // during processEvents; without this check the loop would not end.
        if (p.state() == QProcess::NotRunning)
            break;
    }
    errores += p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QStringList lineas;
        for (const QByteArray& l : errores.split('\n'))
            if (!l.contains("pg_dump: dumping") && !l.contains("pg_dump: reading") && !l.trimmed().isEmpty())
                lineas << QString::fromUtf8(l);
        // The last five remaining lines: of 8, those from index 3 on; of 2, both, since the start
        // cannot go below 0.
        const QString detalle = lineas.mid(std::max<qsizetype>(0, lineas.size() - 5)).join(QLatin1Char('\n'));
        for (const MotivoEscritura& m : kMotivosEscritura)
            if (detalle.contains(QLatin1String(m.sistema)))
                fallarEscritura(m.codigo, detalle);
        throw FalloRespaldo(QStringLiteral("El programa %1 terminó con error.").arg(programaPgDump), detalle);
    }
    // The dump must read back: its table of contents is listed.
    QProcess lista;
    lista.start(programaPgRestore, {QStringLiteral("--list"), destino});
    // No time limit, as a long listing is no failure. A program that cannot be started also gives
    // false here.
    if (!lista.waitForFinished(-1) || lista.exitStatus() != QProcess::NormalExit || lista.exitCode() != 0)
        fallar(QStringLiteral("La copia no pudo leerse con %1: %2")
                   .arg(programaPgRestore, QString::fromUtf8(lista.readAllStandardError()).trimmed()));
    avisar(tablas + 1, tablas + 1);
}

void RespaldoBD::comprimir(const QString& copia, const QString& archivo, const QString& nombreDentro)
{
    // The fraction is passed on in thousandths: 0.25 is reported as 250 of 1000.
    escribirZip(archivo, {{nombreDentro, copia}}, [this](double f) { avisar(qint64(f * 1000), 1000); });
}

} // namespace lib
