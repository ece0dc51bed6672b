#pragma once
// Release archives: a zip holding a program's executable and its version
// file at the archive's root.

#include <QString>
#include <QStringList>

namespace lib {

enum class ResultadoZip {
    Correcto,
    Invalido,   // not a zip archive, or damaged
    Inseguro,   // an entry with an absolute path, a ".." piece, or a link
    Escritura,  // an extracted file could not be written
    Excesivo,   // an entry to extract is larger than the limit
};

// True when an entry name is safe to extract: relative, without "..",
// without a drive or backslash.
bool nombreEntradaSeguro(const QString& nombre);

// Extracts from `archivoZip` only the entries listed in `nombres` (names at
// the archive's root) into `carpeta`. The archive is checked whole first:
// when it is not valid, or any entry is unsafe, nothing is written. Those
// names are removed from `carpeta` before, so that only what this archive
// holds can be found there afterwards. Each entry goes to disk as it is
// inflated, and none may expand to more than `limite` bytes.
ResultadoZip extraerZip(const QString& archivoZip, const QString& carpeta, const QStringList& nombres, qint64 limite);

// Writes `archivoZip` with the files `rutas` at its root (by file name);
// `ejecutables` marks which of them carry the run bit.
bool crearZip(const QString& archivoZip, const QStringList& rutas, const QStringList& ejecutables);

} // namespace lib
