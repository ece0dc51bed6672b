#pragma once
// Preparing a release for the download folder (the signing tool and the
// tests use it).

#include <QByteArray>
#include <QString>

namespace lib {

// Signs `archivo` with the secret key (base64) into `archivo` + ".sig".
bool firmarArchivo(const QString& archivo, const QByteArray& secretaBase64, QString* error);

// Writes into `carpeta`, for the executable `ejecutable` (its version file
// beside it): <programa>.zip with both at its root, <programa>.txt with the
// version and the executable's MD5, and <programa>.zip.sig.
bool publicarPrograma(const QString& ejecutable, const QString& carpeta, const QByteArray& secretaBase64,
                      QString* error);

} // namespace lib
