#pragma once
// The workstation settings files in <program>/data, read and written line
// by line into the session state: data/srvsql.txt (at most seven lines,
// into ConfigServidor) and data/rutareporte.txt (one line, into
// ConfigRutaReporte).

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace lib {

constexpr int LineasArchivoRutaReporte = 1;

QString carpetaPrograma();          // folder of the running program
QString carpetaDatos();             // <program>/data
QString rutaArchivoRutaReporte();   // <program>/data/rutareporte.txt
// Tests: pretend the program lives in this folder (empty = the real one).
void fijarCarpetaPrograma(const QString& carpeta);

// A settings file that is not plain text: invalid UTF-8 or a control
// character (NUL, ...) in a line. The text names the file and the line.
class ArchivoDanado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString texto() const { return QString::fromUtf8(what()); }
};

// Reads the lines of a settings file (CR LF or LF ends, which are not
// kept; a leading UTF-8 byte-order mark is skipped). Throws ArchivoDanado
// for a line that is not valid UTF-8 or holds a control character, and
// std::runtime_error when the file cannot be read or has more than
// `maximo` lines.
QStringList leerLineas(const QString& ruta, int maximo);
// Writes the lines with CR LF ends, owner-only permissions, through a
// temporary file that replaces the old one only when complete (a failure
// or a crash mid-write leaves the old file as it was). Creates the missing
// folders owner-only. Throws std::runtime_error when the file cannot be
// written.
void escribirLineas(const QString& ruta, const QStringList& lineas);
// Creates the folder and its missing parents, owner-only (rwx------);
// an existing folder is left as it is. False when it cannot.
bool crearCarpetaPrivada(const QString& carpeta);

// Fill sesion().ConfigServidor (seven elements, the missing ones empty) /
// sesion().ConfigRutaReporte (one element) from the file; return one more
// than the number of lines read. Failures as leerLineas.
int LeerArchivoServidor(const QString& ruta);
int LeerArchivoRutaReporte(const QString& ruta);
// Write the first n elements of ConfigServidor / ConfigRutaReporte as the
// file's lines; return n + 1. A count beyond the array throws
// std::out_of_range.
int EscribirArchivoServidor(const QString& ruta, int n);
int EscribirArchivoRutaReporte(const QString& ruta, int n);

// Makes sure <program>/data exists (owner-only when created) and creates
// the file empty (replacing it). Errors are ignored.
void CrearArchivoDatos(const QString& ruta);

} // namespace lib
