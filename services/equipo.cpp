/*
 * Finds out how the workstation is named and addressed, and gives its decimal separator.
 * ObtenerDireccionIP gathers addresses from the active network interfaces and lets elegirDireccion
 * choose; if that yields nothing, it resolves the host name and chooses again. Failures show a
 * message through avisoSockets and return empty text, so callers have no exception to expect from
 * these checks but must handle an empty result.
 */
#include "services/equipo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

#include "services/compat.h"
#include "services/mensajes.h"

namespace lib {

namespace {
void avisoSockets(const QString& texto)
{
    Mensaje m;
    m.texto = texto;
    m.titulo = QStringLiteral("Libranta");
    m.icono = Icono::Ninguno;
    Mensajes::mostrar(m);
}
} // namespace

QString ObtenerNombreHost()
{
    const QString nombre = QHostInfo::localHostName();
    if (nombre.isEmpty())
        avisoSockets(QStringLiteral("Windows Sockets error 0 has occurred.  Unable to successfully get Host Name."));
    return nombre;
}

// Two passes keep the order of the list within each preference. With a loopback address first and
// another IPv4 address second, the first pass returns the second entry; with loopback alone, the
// second pass returns it. Text that is not an IPv4 address is passed over in both.
QString elegirDireccion(const QStringList& candidatas)
{
    for (const QString& c : candidatas) {
        const QHostAddress a(c);
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    for (const QString& c : candidatas) {
        const QHostAddress a(c);
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    }
    return {};
}

QString ObtenerDireccionIP()
{
    if (QHostInfo::localHostName().isEmpty()) {
        avisoSockets(QStringLiteral("Windows Sockets error 0 has occurred. Unable to successfully get Host Name."));
        return {};
    }
    QStringList candidatas;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto f = i.flags();
        // An interface can be enabled yet have no working link, so both flags are required.
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                candidatas << e.ip().toString();
    }
    QString r = elegirDireccion(candidatas);
    if (r.isEmpty()) {
        // No interface listed: what the host name resolves to.
        const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
        QStringList resueltas;
        for (const QHostAddress& a : info.addresses())
            resueltas << a.toString();
        r = elegirDireccion(resueltas);
    }
    if (r.isEmpty())
        avisoSockets(QStringLiteral("Windows Sockets are not responding. Unable to successfully get Host Name."));
    return r;
}

QString ObtenerNombreEquipo() { return QSysInfo::machineHostName(); }

QString LeerConfiguracionRegional(int item)
{
    if (item == LocaleSeparadorDecimal)
        return QString(compat::separadorDecimal());
    return {};
}

} // namespace lib
