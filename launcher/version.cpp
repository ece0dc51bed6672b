#include "launcher/version.h"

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

} // namespace lib
