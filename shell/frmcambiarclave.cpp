/*
 * Collects the current password and the new one twice, hands them to CambiarClave and turns its
 * result into a message, a focus move or the closing of the window. The same window serves the
 * signed-in user and the sign-in. For the latter, pedirAlIngresar fixes the user and the current
 * password beforehand and gets the new one back through a callback.
 */
#include "shell/frmcambiarclave.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

frmCambiarClave::frmCambiarClave()
{
    setWindowTitle(QStringLiteral("Cambiar Clave"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TxtClave = new QLineEdit;
    TxtClaveNueva = new QLineEdit;
    TxtConfirmarClave = new QLineEdit;
    for (QLineEdit* t : {TxtClave, TxtClaveNueva, TxtConfirmarClave})
        t->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Clave Actual"), TxtClave);
    form->addRow(QStringLiteral("Clave Nueva"), TxtClaveNueva);
    form->addRow(QStringLiteral("Confirmar Clave"), TxtConfirmarClave);
    lay->addLayout(form);
    agregarAceptarCancelar(this, lay, [this] { aceptar(); });
    setMinimumWidth(320);
}

// The user and the callback are set before the window loads and shows. The callback writes into
// the local variable by reference, which works because the modal call does not return until the
// window is done. If loading fails or no change is stored, the result stays empty.
QString frmCambiarClave::pedirAlIngresar(const QString& usuario, const QString& actual)
{
    auto* v = new frmCambiarClave;
    v->usuarioIngreso_ = usuario.trimmed();
    v->TxtClave->setText(actual);
    v->TxtClave->setEnabled(false);
    QString nueva;
    v->alCambiar_ = [&nueva](const QString& clave) { nueva = clave; };
    if (v->cargar())
        v->mostrarModal();
    return nueva;
}

// At sign-in the session does not yet hold this user, so the name given to pedirAlIngresar takes
// precedence over the session's.
QString frmCambiarClave::usuario() const
{
    return usuarioIngreso_.isEmpty() ? sesion().UsuarioActual : usuarioIngreso_;
}

void frmCambiarClave::Cargar() { sesion().ManejoGenerico = false; }

void frmCambiarClave::Activar()
{
    // The main window's menu and bar are hidden only when this window is its child; Descargar()
    // tests the same condition to bring them back.
    if (auto* p = frmPrincipal::instancia(); p && esHija())
        p->mostrarMenuYBarra(false);
}

void frmCambiarClave::Descargar()
{
    if (auto* p = frmPrincipal::instancia(); p && esHija())
        p->mostrarMenuYBarra(true);
    frmPrincipal::descargarHerramientasGrilla();
}

void frmCambiarClave::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

// Blank new passwords are stopped before the database is touched. Trimming serves that test only:
// the texts go to CambiarClave as typed, blanks included. A refusal or a database error leaves the
// window open for another try.
void frmCambiarClave::aceptar()
{
    // Both new-password boxes are required.
    for (QLineEdit* t : {TxtClaveNueva, TxtConfirmarClave})
        if (t->text().trimmed().isEmpty()) {
            msgExclamacion(QStringLiteral("¡El campo no debe estar vacío!"));
            t->setFocus();
            return;
        }
    ResultadoCambioClave r;
    try {
        r = CambiarClave(Conexion::principal(), usuario(), TxtClave->text(), TxtClaveNueva->text(),
                         TxtConfirmarClave->text());
    } catch (const ErrorBD& e) {
        msgError(e);
        return;
    }
    switch (r) {
    case ResultadoCambioClave::Vacia:
        msgExclamacion(QStringLiteral("¡El campo no debe estar vacío!"));
        return;
    case ResultadoCambioClave::ClaveActualInvalida:
        msgExclamacion(QStringLiteral("Clave invalida.... !"));
        TxtClave->setFocus();
        return;
    case ResultadoCambioClave::ConfirmacionInvalida:
        msgExclamacion(QStringLiteral("Confirmación de clave invalida... !"));
        TxtClaveNueva->setFocus();
        return;
    case ResultadoCambioClave::Cambiada:
        msgInformacion(QStringLiteral("Cambio de clave realizada con exito.. !"));
        // Runs only after a stored change and before the window unloads, while the box can still
        // be read. Opened from the menu, the window has no callback.
        if (alCambiar_)
            alCambiar_(TxtClaveNueva->text());
        descargar();
        return;
    }
}

LIBRANTA_VENTANA(frmCambiarClave, "frmCambiarClave", TipoVentana::Hija)

} // namespace lib
