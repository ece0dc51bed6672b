#pragma once
// "Cambiar Periodo": the working month and year of the current company.

#include "shell/ventana.h"

class QLineEdit;
class QPushButton;

namespace lib {

class Conexion;

class frmCambiarPeriodo : public Ventana {
    Q_OBJECT
public:
    frmCambiarPeriodo();
    QLineEdit* TxtMesNuevo = nullptr;
    QLineEdit* TxtAnoNuevo = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // The connection the checks read (default: the shared one).
    Conexion* conexion = nullptr;

public slots:
    void aceptar();

protected:
    void Cargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace lib
