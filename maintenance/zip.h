#pragma once
// Zip archives of the backup and the company transfer (libzip): written
// whole under a temporary name beside the target and renamed over it only
// once closed and checked; read with the archive's consistency checked
// and refused when an entry would land outside the folder it is unpacked
// into (an absolute name, a ".." step).
// Failures throw std::runtime_error with the reason in Spanish.

#include <QString>
#include <QVector>
#include <functional>

namespace lib {

struct EntradaZip {
    QString nombre;    // the name inside the archive
    QString archivo;   // the file it holds
};

// Writes the archive; `progreso` gets the fraction done, 0 to 1.
void escribirZip(const QString& ruta, const QVector<EntradaZip>& entradas,
                 const std::function<void(double)>& progreso = {});
// The names inside the archive.
QStringList entradasZip(const QString& ruta);
// Extracts one entry into `destino` (replaced). Throws when the entry is
// missing, larger than `maximo` bytes, or its data fail the check.
void extraerDeZip(const QString& ruta, const QString& nombre, const QString& destino, qint64 maximo);

// Renames `temporal` over `destino`, replacing it in one step.
void reemplazarArchivo(const QString& temporal, const QString& destino);

} // namespace lib
