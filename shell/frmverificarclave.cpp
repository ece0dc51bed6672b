/*
 * Asks for login and password and lets the program go on when the check finds companies for the
 * user. aceptar() passes the fields to VerificacionClave and acts on the result: ConEmpresas
 * closes the window and calls the function set through fijarAlAceptar(), while the refusals return
 * with the window still open. That function and the one for users without companies are kept
 * outside the window objects, so once set they serve later login windows too.
 */
#include "shell/frmverificarclave.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/ajustes.h"
#include "shell/frmcambiarclave.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// Empty until set, like sinEmpresas() below, so aceptar() tests both before calling.
std::function<void(int)>& alAceptar()
{
    static std::function<void(int)> f;
    return f;
}
std::function<void()>& sinEmpresas()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void VerificarClave::fijarAlAceptar(std::function<void(int)> f) { alAceptar() = std::move(f); }
void VerificarClave::fijarSinEmpresas(std::function<void()> f) { sinEmpresas() = std::move(f); }

VerificarClave::VerificarClave()
{
    setWindowTitle(QStringLiteral("Clave de Acceso"));
    auto* lay = new QVBoxLayout(this);
    auto* cab = new QHBoxLayout;
    auto* icono = new QLabel;
    icono->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    auto* lblMensaje = new QLabel(QStringLiteral("Iniciar sesión en"));
    lblSiglas_ = new QLabel;
    QFont f = lblSiglas_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblSiglas_->setFont(f);
    auto* textos = new QVBoxLayout;
    textos->addWidget(lblMensaje);
    textos->addWidget(lblSiglas_);
    cab->addWidget(icono);
    cab->addLayout(textos, 1);
    lay->addLayout(cab);

    auto* form = new QFormLayout;
    txtUsuario_ = new QLineEdit;
    txtUsuario_->setToolTip(QStringLiteral("Introduzca el login de usuario"));
    txtClaveUsuario_ = new QLineEdit;
    txtClaveUsuario_->setEchoMode(QLineEdit::Password);
    txtClaveUsuario_->setToolTip(QStringLiteral("Introduzca la clave de usuario"));
    form->addRow(QStringLiteral("Login:"), txtUsuario_);
    form->addRow(QStringLiteral("Password:"), txtClaveUsuario_);
    lay->addLayout(form);
    check1_ = new QCheckBox(QStringLiteral("Recordar login al iniciar sesión (en este equipo)"));
    lay->addWidget(check1_);
    agregarAceptarCancelar(this, lay, [this] { aceptar(); }, [this] { cancelar(); });
    txtUsuario_->installEventFilter(this);
    txtClaveUsuario_->installEventFilter(this);
    setMinimumWidth(380);
}

bool VerificarClave::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == txtClaveUsuario_) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Return and the keypad's Enter only move the focus; aceptar() is not called here, and the
        // key goes no further.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the password goes to the accept button.
            if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdAceptar")))
                b->setFocus();
            return true;
        }
    }
    // The selection is queued to run after the focus and mouse events are done; a click would
    // otherwise undo it by placing the cursor.
    if (e->type() == QEvent::FocusIn)
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Ventana::eventFilter(o, e);
}

void VerificarClave::Cargar()
{
    Sesion& s = sesion();
    // An access granted earlier ends as soon as the login window loads.
    s.AccesoConcedido = false;
    lblSiglas_->setText(s.NombreDelSistema);
    const QString recordado = loginRecordado();
    txtUsuario_->setText(recordado);
    // The box mirrors the stored login, so accepting without touching it keeps the earlier choice.
    check1_->setChecked(!recordado.isEmpty());
    if (!recordado.isEmpty())
        txtClaveUsuario_->setFocus();
}

void VerificarClave::aceptar()
{
    Acceso a;
    try {
        a = VerificacionClave(Conexion::principal()).verificar(txtUsuario_->text(), txtClaveUsuario_->text());
    } catch (const ErrorBD& e) {
        // The check did not finish, so both fields keep their text for another try.
        msgError(e);
        return;
    }
    switch (a.resultado) {
    case ResultadoAcceso::CamposVacios:
        msgExclamacion(QStringLiteral("Introduzca el usuario y su clave de acceso"), QStringLiteral(" "));
        txtClaveUsuario_->setFocus();
        return;
    case ResultadoAcceso::ClaveInvalida:
        txtClaveUsuario_->clear();
        msgExclamacion(QStringLiteral("Usuario ó clave inválida"), QString());
        txtClaveUsuario_->setFocus();
        return;
    case ResultadoAcceso::Inactivo:
        msgExclamacion(QStringLiteral("Usuario inactivo!"));
        return;
    case ResultadoAcceso::SinEmpresas:
        txtClaveUsuario_->clear();
        if (sinEmpresas())
            sinEmpresas()();
        // Set after the callback, so the access is off whatever the callback did to it.
        sesion().AccesoConcedido = false;
        msgExclamacion(QStringLiteral("Usuario sin empresas asignadas!  "));
        return;
    case ResultadoAcceso::ClaveAntigua: {
        // No sign-in before the new password is stored; then the login
        // goes on with it, as if typed.
        msgInformacion(MsgClaveAntigua);
        const QString nueva = frmCambiarClave::pedirAlIngresar(txtUsuario_->text(), txtClaveUsuario_->text());
        // Done before the test, so that an empty result also clears the old password from the
        // field.
        txtClaveUsuario_->setText(nueva);
        if (nueva.isEmpty()) {
            sesion().AccesoConcedido = false;
            txtClaveUsuario_->setFocus();
            return;
        }
        // Checks again with the new password: the outer call saw ClaveAntigua, the inner one may
        // see ConEmpresas, close the window and call the follow-up.
        aceptar();
        // The inner call has finished the login; going on from here would close and notify a
        // second time.
        return;
    }
    case ResultadoAcceso::ConEmpresas:
        break;
    }
    // An unticked box passes an empty string, which Cargar() takes as no login remembered. Only a
    // login with companies gets this far.
    recordarLogin(check1_->isChecked() ? txtUsuario_->text().trimmed() : QString());
    const int modo = a.modo;
    // Closed first, so the follow-up does not open its windows while the login is still up.
    descargar();
    if (alAceptar())
        alAceptar()(modo);
}

// Leaves the remembered login as it was, even when the box was changed.
void VerificarClave::cancelar()
{
    sesion().AccesoConcedido = false;
    descargar();
}

LIBRANTA_VENTANA(VerificarClave, "VerificarClave", TipoVentana::Modal)

} // namespace lib
