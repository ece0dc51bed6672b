#pragma once
// "Cambiar Clave": the signed-in user replaces his own password.

#include "shell/ventana.h"

class QLineEdit;

namespace lib {

class frmCambiarClave : public Ventana {
    Q_OBJECT
public:
    frmCambiarClave();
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
};

} // namespace lib
