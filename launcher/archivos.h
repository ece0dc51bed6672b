#pragma once
// File steps of the updater. Every file it installs is written completely
// into a temporary file beside its final name and then renamed over it, so
// the old file stays whole until the new one is.

#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace lib {

// Percentage done (0..100), called after each copied chunk.
using Progreso = std::function<void(int)>;

// Permissions of an installed executable: read and run for all, write for
// the owner.
QFileDevice::Permissions permisosEjecutable();

// Writes what `origen` holds into `destino` through a temporary file in the
// same folder; `total` (bytes) scales the progress. False, with `destino`
// untouched, on any failure.
bool escribirAtomico(QIODevice& origen, qint64 total, const QString& destino,
                     QFileDevice::Permissions permisos, const Progreso& progreso = {});

// Copies `origen` over `destino` the same way; keeps the source's
// permissions unless `permisos` is given.
bool copiarAtomico(const QString& origen, const QString& destino, const Progreso& progreso = {},
                   std::optional<QFileDevice::Permissions> permisos = std::nullopt);

} // namespace lib
