#pragma once
// The permission toolbar of a record window: one button per toolbar
// option, shown when the window's menu node offers the option and one of
// the user's groups is granted it there.

#include <QStringList>
#include <QToolBar>

#include "shell/opciones.h"

class QAction;

namespace lib {

class Conexion;
class VentanaRegistro;

// The option names of the catalogue, in button order.
QStringList catalogoOpciones(Conexion& c);
// The options the node offers and the user's groups are granted on it, in
// button order. A user without groups, or without grants, gets none.
QStringList opcionesConcedidas(Conexion& c, const QString& usuario, const QString& nodo);

// The picture of a toolbar option.
QIcon iconoOpcion(const QString& nombre);

class BarraRegistro : public QToolBar {
    Q_OBJECT
public:
    explicit BarraRegistro(QWidget* padre = nullptr);

    // The button of an option (null when the toolbar lacks it).
    QAction* boton(const QString& clave) const;
    QList<QAction*> botones() const;
    int cantidadBotones() const { return botones().size(); }
    QAction* agregarBoton(const QString& clave);
    void quitarBotones();

    bool visibleYHabilitado(const QString& clave) const;
    void habilitar(const QString& clave, bool si);

signals:
    // A button was pressed (its option name).
    void opcionElegida(const QString& clave);
    // A button was added, removed, shown, hidden, enabled or disabled.
    void botonesCambiados();
};

// Builds the window's toolbar for the menu node it was opened from. A
// toolbar that already holds buttons is left as it is.
void CargarBarra(const QString& nodo, VentanaRegistro& ventana, Conexion& c);
void CargarBarra(const QString& nodo, VentanaRegistro& ventana);

// State 1 editing, 2 browsing; any other value changes nothing.
enum EstadoEdicion : int { EstadoEditando = 1, EstadoNavegando = 2 };
void EstadoBarra(int estado, VentanaRegistro& ventana);

// A plain catalogue window without records offers nothing to modify,
// delete, look up or print; a window whose first save creates its single
// record keeps "Modificar".
void DeshabilitarSinRegistros(VentanaRegistro& ventana);

} // namespace lib
