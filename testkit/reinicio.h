#pragma once
// The clean start of a test: boxes recorded instead of shown, their record
// emptied, and a clean session. testkit/administrador.h adds the
// administrator in J-1 on top of it.
//
// Header only: the test programs that include it link the services.

#include "services/mensajes.h"
#include "services/sesion.h"

namespace prueba {

// Boxes recorded instead of shown, their record emptied, and a clean
// session.
inline void reiniciarPrueba()
{
    lib::Mensajes::modoPrueba();
    lib::Mensajes::limpiarRegistro();
    lib::reiniciarSesion();
}

} // namespace prueba
