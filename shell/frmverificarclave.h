#pragma once
// The login window "Clave de Acceso" (VerificarClave).

#include "shell/ventana.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace lib {

// Told before the password change that a password in the old case-blind
// form asks for.
inline const QString MsgClaveAntigua =
    QStringLiteral("Su clave fue guardada por una versión anterior del sistema, que no distinguía mayúsculas de "
                   "minúsculas. Escriba una clave nueva para continuar.");

class VerificarClave : public Ventana {
    Q_OBJECT
public:
    VerificarClave();

    QLineEdit* txtUsuario() const { return txtUsuario_; }
    QLineEdit* txtClaveUsuario() const { return txtClaveUsuario_; }
    QCheckBox* check1() const { return check1_; }

    // What follows an accepted login with companies (status panel,
    // company choice); set by the main window.
    static void fijarAlAceptar(std::function<void(int modo)> f);
    // What follows an accepted login without companies (reduced menu).
    static void fijarSinEmpresas(std::function<void()> f);

public slots:
    void aceptar();
    void cancelar();

protected:
    void Cargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* lblSiglas_ = nullptr;
    QLineEdit* txtUsuario_ = nullptr;
    QLineEdit* txtClaveUsuario_ = nullptr;
    QCheckBox* check1_ = nullptr;
};

} // namespace lib
