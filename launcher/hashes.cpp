/*
 * Computes MD5 digests in blocks of 10240 bytes, so memory use does not grow with the file, and
 * compares digests as text.
 */
#include "launcher/hashes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace lib {

QString CheckSum(QIODevice& flujo)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    char bloque[10240];
    for (;;) {
        const qint64 leidos = flujo.read(bloque, sizeof bloque);
        // A read error discards the partial digest, which would otherwise look like a valid one.
        if (leidos < 0)
            return {};
        if (leidos == 0)
            break;
        md5.addData(QByteArrayView(bloque, leidos));
    }
    return QString::fromLatin1(md5.result().toHex());
}

QString CheckSum(const QString& archivo)
{
    QFile f(archivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    return CheckSum(f);
}

bool digestosIguales(const QString& calculado, const QString& anunciado)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{32}$"));
    const QString a = calculado.trimmed().toUpper();
    const QString b = anunciado.trimmed().toUpper();
    // Checking the form of one side is enough, since equality extends it to the other.
    return hex.match(a).hasMatch() && a == b;
}

} // namespace lib
