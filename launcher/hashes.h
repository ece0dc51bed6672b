#pragma once
// MD5 digests of files, as 32 lower-case hexadecimal digits. Every failure
// gives an empty text, and an empty text never matches a digest.

#include <QString>

class QIODevice;

namespace lib {

// Reads the device in blocks until a read returns nothing.
QString CheckSum(QIODevice& flujo);
// Empty when the file does not exist or cannot be read.
QString CheckSum(const QString& archivo);

// Compares a computed digest with an announced one, ignoring case. Both must
// be 32 hexadecimal digits: an empty or malformed digest never matches.
bool digestosIguales(const QString& calculado, const QString& anunciado);

} // namespace lib
