#pragma once
// "Cambiar Clave": the signed-in user replaces his own password. The
// sign-in opens it too, for a password kept in the old case-blind form
// (pedirAlIngresar).

#include <functional>

#include "shell/ventana.h"

class QLineEdit;

namespace lib {

class frmCambiarClave : public Ventana {
    Q_OBJECT
public:
    frmCambiarClave();
    // At sign-in: user `usuario` (not signed in yet) types his new password
    // twice, the current one being `actual`, the one the login just
    // accepted. Shown modally; returns the new password once stored, or ""
    // when the user closed the window without a change.
    static QString pedirAlIngresar(const QString& usuario, const QString& actual);

    QLineEdit* TxtClave = nullptr;
    QLineEdit* TxtClaveNueva = nullptr;
    QLineEdit* TxtConfirmarClave = nullptr;

public slots:
    void aceptar();

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString usuario() const;

    QString usuarioIngreso_;               // set at sign-in: the user whose password changes
    std::function<void(const QString&)> alCambiar_;
};

} // namespace lib
