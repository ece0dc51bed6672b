#pragma once
// Ed25519 signatures of release archives (detached, over the archive's
// bytes). Keys and signatures travel as base64 text: the public key (32
// bytes) in the launcher's settings, the secret key (64 bytes) in a file
// kept by whoever publishes releases, the signature (64 bytes) in a file
// named after the archive plus ".sig".

#include <QByteArray>
#include <QString>

class QIODevice;

namespace lib {

inline QString extensionFirma() { return QStringLiteral(".sig"); }

struct ParClaves {
    QByteArray publica; // base64
    QByteArray secreta; // base64
};

ParClaves generarClaves();
// Base64 signature of `datos`; empty when the secret key is malformed.
QByteArray firmarDatos(const QByteArray& datos, const QByteArray& secretaBase64);
// True only for a well-formed key and signature that verify `datos`.
bool verificarFirma(const QByteArray& datos, const QByteArray& firmaBase64, const QByteArray& publicaBase64);
// The same check over everything `datos` yields from where it stands, read
// in blocks: an archive of any size is verified without being held in
// memory. False as well when reading fails.
bool verificarFirma(QIODevice& datos, const QByteArray& firmaBase64, const QByteArray& publicaBase64);
// The public half of a secret key (base64); empty when malformed.
QByteArray publicaDeSecreta(const QByteArray& secretaBase64);

} // namespace lib
