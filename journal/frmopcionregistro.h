#pragma once
// "Opción": the choice between copying and modifying a posted voucher,
// offered by Buscar to a user who may modify vouchers. One instance for
// the program's life; OpcionElegida keeps its value after the dialog closed.
//
//   frmOpcionRegistro& d = frmOpcionRegistro::instancia();
//   d.mostrar();
//   switch (d.OpcionElegida) { case 1: copy; case 2: modify; default: nothing }

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace lib {

class frmOpcionRegistro : public QDialog {
    Q_OBJECT
public:
    static frmOpcionRegistro& instancia();

    qint16 OpcionElegida = 0;   // 0 nothing chosen, 1 copy, 2 modify

    QRadioButton* optCopiar;
    QRadioButton* optModificar;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    // Loads afresh (nothing chosen) and shows modally.
    void mostrar();
    void Aceptar();

protected:
    void keyPressEvent(class QKeyEvent* e) override;

private:
    frmOpcionRegistro();
};

} // namespace lib
