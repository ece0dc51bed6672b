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
// The folder the file dialogs start in: the user's documents folder
// (QStandardPaths), created when missing; the home folder when it cannot be.
QString CarpetaDocumentos();
// The file a save dialog proposes: the documents folder, the name (a
// report's or window's title, with the characters no file name takes
// replaced) and the extension ("xlsx").
QString RutaPropuesta(const QString& nombre, const QString& extension);
// Opens a file just written with the program the desktop gives its type.
// False when no program can open it (nothing installed for the type, or
// no desktop to ask): the caller says so with MensajeSinPrograma.
bool AbrirConPrograma(const QString& ruta);
// "No program could open it, and where the file is."
QString MensajeSinPrograma(const QString& ruta);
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
