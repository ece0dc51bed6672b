/*
 * Turns version texts into comparable numbers and keeps the version file beside an executable.
 * Both readers pass the first line to interpretarVersion; versionDeEjecutable also checks the
 * second line, the digest that escribirArchivoVersion put there, against the executable. A failure
 * of any kind comes back as an empty optional.
 */
#include "launcher/version.h"

#include "launcher/archivos.h"
#include "launcher/hashes.h"

#include <QBuffer>
#include <QFile>

namespace lib {

QString Version::texto() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Mayor).arg(Minor).arg(Release).arg(Build);
}

bool Version::mayorQue(const Version& o) const
{
    if (Mayor != o.Mayor)
        return Mayor > o.Mayor;
    if (Minor != o.Minor)
        return Minor > o.Minor;
    if (Release != o.Release)
        return Release > o.Release;
    return Build > o.Build;
}

std::optional<Version> interpretarVersion(const QString& texto)
{
    const QString t = texto.trimmed();
    QStringList piezas;
    qsizetype desde = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype punto = t.indexOf(QLatin1Char('.'), desde);
        if (punto < 0)
            return std::nullopt;
        piezas << t.mid(desde, punto - desde);
        desde = punto + 1;
    }
    piezas << t.mid(desde);
    qint32 v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Each piece is trimmed by itself, so "1. 2.3.4" is accepted. An empty piece or a number
        // beyond 32 bits clears ok and rejects the whole text.
        v[i] = piezas[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return Version{v[0], v[1], v[2], v[3]};
}

std::optional<Version> leerArchivoVersion(const QString& ejecutable)
{
    QFile f(ejecutable + extensionVersion());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString linea = QString::fromUtf8(f.readLine(256));
    return interpretarVersion(linea);
}

std::optional<Version> versionDeEjecutable(const QString& ejecutable, const QString& digesto)
{
    QFile f(ejecutable + extensionVersion());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const auto version = interpretarVersion(QString::fromUtf8(f.readLine(256)));
    const QString declarado = QString::fromUtf8(f.readLine(256)).trimmed();
    // A file without a digest, as the build writes it, is accepted on its version alone.
    if (!version || declarado.isEmpty())
        return version;
    // Hashing reads the whole executable, so it happens only when a digest was declared and the
    // caller brought none. An unreadable executable gives an empty digest, which digestosIguales
    // refuses.
    const QString propio = digesto.isEmpty() ? CheckSum(ejecutable) : digesto;
    if (!digestosIguales(propio, declarado))
        return std::nullopt;
    return version;
}

bool escribirArchivoVersion(const QString& ejecutable, const Version& version, const QString& digesto)
{
    // An empty digest leaves a blank second line, which versionDeEjecutable reads as none
    // declared.
    QByteArray texto = version.texto().toLatin1() + '\n' + digesto.toLatin1() + '\n';
    QBuffer b(&texto);
    b.open(QIODevice::ReadOnly);
    return escribirAtomico(b, texto.size(), ejecutable + extensionVersion(),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                               | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace lib
