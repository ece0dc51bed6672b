/*
 * Keeps one session; resetting overwrites it in place, so references stay valid.
 */
#include "services/sesion.h"

namespace lib {

Sesion& sesion()
{
    static Sesion s;
    return s;
}

void reiniciarSesion() { sesion() = Sesion(); }

} // namespace lib
