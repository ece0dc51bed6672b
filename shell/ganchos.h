#pragma once
// Points where windows of other subsystems plug into the shell. Each is
// set once at start-up by the subsystem that provides it; while unset the
// shell goes on without it.

#include <QString>
#include <functional>

class QWidget;

namespace lib {
class Ventana;
}

namespace lib {

struct Ganchos {
    // Creates the calculator window (modeless, parent = the main window's
    // work area) for the fixed command "Calculadora...".
    std::function<QWidget*(QWidget* padre)> crearCalculadora;
    // Unloads the shared grid-tools dialog when it is loaded.
    std::function<void()> descargarHerramientasGrilla;
    // The company choice after a login or from "Seleccionar Empresa":
    // modo 1 = every company, 2 = the user's companies.
    std::function<void(int modo)> seleccionarEmpresa;
    // Loads the system name and the settings row into the session.
    std::function<void()> cargarParametros;
    // This computer's host name and IPv4 address for the logs.
    std::function<QString()> nombreEquipo;
    std::function<QString()> direccionIp;
    // The generic refresh of a plain catalogue window just opened from its
    // node (shows its first record, controls disabled).
    std::function<void(Ventana*)> refrescoGenerico;
};

Ganchos& ganchos();

} // namespace lib
