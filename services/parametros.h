#pragma once
// Loading of the system name and the settings row into the session.

#include <QString>
#include <functional>

namespace lib {

class Conexion;

// Reads Sistemas (system name and description; the description also
// becomes the main window's caption) and PARAMETRO (report folder, unless
// data/rutareporte.txt names one, and the tax-id label) into sesion().
// Without a stored label (no row, or an empty one) the label is
// EtiquetaIDPredeterminada(). An empty report folder stays empty: the
// report runner then opens the layouts delivered with the system.
// Handles its own errors: a database without those tables shows
// "<error>! Base de datos no valida.!" and calls the hook that opens the
// server settings window, then returns; any other error shows the same
// kind of box and ends the program (through the second hook).
void CargarParametros();
void CargarParametros(Conexion& c);

// The label printed beside a company's tax identifier when the settings
// name none: "RIF".
QString EtiquetaIDPredeterminada();

// The shell sets these at start-up. Default: no settings window; end the
// process with exit status 1.
void fijarAbrirConfiguracionServidor(std::function<void()> f);
void fijarTerminarPrograma(std::function<void()> f);

} // namespace lib
