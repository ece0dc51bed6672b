/*
 * Replaces files by way of a temporary neighbour and a rename. copiarAtomico opens the source and
 * picks size and permissions; escribirAtomico does the block copy for it, so both fail alike.
 * Progress callbacks run inside the copy loop, so a slow one slows the copy.
 */
#include "launcher/archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace lib {

QFileDevice::Permissions permisosEjecutable()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
}

bool escribirAtomico(QIODevice& origen, qint64 total, const QString& destino,
                     QFileDevice::Permissions permisos, const Progreso& progreso)
{
    const QFileInfo fi(destino);
    // The same folder keeps the rename within one file system. On an early return the destructor
    // deletes this file.
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return false;
    char bloque[65536];
    qint64 copiados = 0;
    for (;;) {
        const qint64 n = origen.read(bloque, sizeof bloque);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (tmp.write(bloque, n) != n)
            return false;
        copiados += n;
        // With total 163840, full blocks report 40, 80 and 100; a zero total skips the division
        // and gives only the final 100.
        if (progreso && total > 0)
            progreso(int(copiados * 100 / total));
    }
    // Flushing first reveals a late write error while destino is still untouched.
    if (!tmp.flush() || !tmp.setPermissions(permisos))
        return false;
    tmp.close();
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.fileName().toStdString()),
                            std::filesystem::path(destino.toStdString()), ec);
    if (ec)
        return false;
    tmp.setAutoRemove(false);
    if (progreso)
        progreso(100);
    return true;
}

bool copiarAtomico(const QString& origen, const QString& destino, const Progreso& progreso,
                   std::optional<QFileDevice::Permissions> permisos)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return escribirAtomico(f, f.size(), destino, permisos.value_or(f.permissions()), progreso);
}

} // namespace lib
