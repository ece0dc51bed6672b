#pragma once
// Opening windows from menu nodes: the node's SEG row names the window
// (Forma), which is found among the open windows or created by name from
// the registry. Child windows show inside the main window's work area;
// the others are shown modally.

#include <QString>

class QMdiArea;
class QWidget;

namespace lib {

class Conexion;
class Ventana;

// The refusal of a node the user's groups do not see.
inline const QString kMensajeSinAcceso = QStringLiteral("¡Usted no tiene acceso a esta opción del menú!");

// The work area child windows open in (set by the main window).
void fijarAreaTrabajo(QMdiArea* area);
QMdiArea* areaTrabajo();

// The open window of that name (case-insensitive), or null.
Ventana* BuscarVentanaAbierta(const QString& nombre);

// Opens the window of the leaf node `codNodo` when the signed-in user may
// open it (PuedeAbrirNodo; else kMensajeSinAcceso and nothing opens). Sets
// NodoActual and FormaActual before the window loads. Errors are reported here:
// "No ha definido o incluido en el proyecto la forma: " + name for an
// unknown name; a window that closes itself while loading reports nothing.
// Returns the window when a child window is open after the call.
Ventana* AbrirFormaMenu(const QString& codNodo);
Ventana* AbrirFormaMenu(Conexion& c, const QString& codNodo);
// The same for a node the program itself opens as a step of the sign-in
// (the working period after the company choice): it opens whatever the
// user's groups see in the menu.
Ventana* AbrirPasoDeSesion(Conexion& c, const QString& codNodo);

// Shows a window by name outside the menu (tests and fixed commands):
// created when not open, loaded, shown as its kind asks.
Ventana* MostrarVentana(const QString& nombre);

// Centres a child window in the work area.
void CentrarFormaHija(QWidget* ventana);

} // namespace lib
