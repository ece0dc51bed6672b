#pragma once
// Small file-system helpers of the export, backup and data-transfer tools.

#include <QString>

class QWidget;

namespace lib {

// Creates the file empty (replacing it); errors are ignored.
void CrearArchivoTexto(const QString& ruta);
// Every line of the file joined without separators. Throws
// std::runtime_error when the file cannot be read.
QString LeerArchivoTexto(const QString& ruta);
// The version of a program file: the running program's own version for
// its file; empty text for any other file (files carry no version here).
QString VersionArchivo(const QString& ruta);
// Lets the user choose a folder; empty text when cancelled.
QString BuscarCarpeta(QWidget* dueno, const QString& titulo);
// Creates every missing level of an absolute folder path ("/a/b/c", or
// "//server/share/..." for a network path), one after the other; a
// relative path shows "No se pudo crear la ruta de trabajo.". Any other
// failure ends it silently, keeping the levels created so far.
void CrearRutaTrabajo(const QString& ruta);
// Creates base + nombre when it does not exist. Throws std::runtime_error
// on failure.
void CrearCarpeta(const QString& base, const QString& nombre);
// Copies the file, replacing the target only once the copy is complete.
// Throws std::runtime_error on failure.
void CopiarArchivo(const QString& origen, const QString& destino);
// Deletes carpeta + nombre (carpeta ends with "/") when such a file
// exists. Throws std::runtime_error when it exists and cannot be deleted.
void BorrarArchivo(const QString& carpeta, const QString& nombre);

} // namespace lib
