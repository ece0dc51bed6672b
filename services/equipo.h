#pragma once
// The workstation: its host name and network address (stored in audit and
// log rows), its computer name, and its regional settings.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace lib {

// The host name; empty text (after a message) when it cannot be read.
QString ObtenerNombreHost();
// The workstation's first IPv4 address that is not the loopback one, as
// dotted decimal (interfaces that are up, in the system's order). The
// loopback address only when there is no other; empty text (after a
// message) when there is none at all.
QString ObtenerDireccionIP();
// The computer's name.
QString ObtenerNombreEquipo();

// Byte helpers of version words.
inline int ByteBajo(std::int32_t v) { return v & 255; }
inline int ByteAlto(std::int32_t v) { return (v >> 8) & 255; }

// One item of the user's regional settings; the system asks only for
// item 14, the decimal separator. Empty text for any other item.
constexpr int LocaleSeparadorDecimal = 14;
QString LeerConfiguracionRegional(int item);

// The address choice, apart from the platform: among candidate IPv4
// addresses in order, the first that is not loopback, else the first one.
QString elegirDireccion(const QStringList& candidatas);

} // namespace lib
