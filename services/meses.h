#pragma once
// Month names of the working period.

#include <QString>

namespace lib {

// "Enero" .. "Diciembre"; empty text outside 1..12.
QString NombreMes(int mes);

} // namespace lib
