/*
 * Closes the nearest enclosing Ventana by unloading it, or uses the base close when no ancestor is
 * one.
 */
#include "company/anfitrion.h"

namespace lib {

void FormaRegistro::cerrarVentana()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* v = qobject_cast<Ventana*>(w)) {
            v->descargar();
            return;
        }
    VentanaRegistro::cerrarVentana();
}

} // namespace lib
