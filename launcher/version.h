#pragma once
// Program versions of the updater: four numbers, major first.
//
// Executables carry no version resource on this platform, so every program
// is installed with a small text file beside it, named after the executable
// plus ".version" (libranta -> libranta.version), whose first line is the
// version as four integers separated by "." (for example 0.1.0.0). The build
// writes it from the project's version. When the launcher installs or backs
// up a program it adds a second line, the MD5 of the executable the file
// describes, so that a version file left beside another executable (by an
// interrupted installation) is recognised as not describing it.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace lib {

struct Version {
    qint32 Mayor = 0;
    qint32 Minor = 0;
    qint32 Release = 0;
    qint32 Build = 0;

    QString texto() const;
    // True when this version is greater, field by field, than `otra`.
    bool mayorQue(const Version& otra) const;
    bool operator==(const Version&) const = default;
};

// Extension of the version file beside an executable.
inline QString extensionVersion() { return QStringLiteral(".version"); }

// Reads "a.b.c.d" (blanks around it ignored); the text is split at its first
// three "."; empty when a piece is not an integer.
std::optional<Version> interpretarVersion(const QString& texto);

// Version written in the file beside `ejecutable`; empty when that file is
// missing, unreadable or malformed.
std::optional<Version> leerArchivoVersion(const QString& ejecutable);

// The version of `ejecutable` itself: the version of its file, unless that
// file names the MD5 of another executable. `digesto` is the executable's
// MD5 when the caller has it already.
std::optional<Version> versionDeEjecutable(const QString& ejecutable, const QString& digesto = {});

// Writes the version file of `ejecutable` (version and the executable's MD5
// `digesto`) through a temporary file.
bool escribirArchivoVersion(const QString& ejecutable, const Version& version, const QString& digesto);

} // namespace lib
