#pragma once
// "Edición de Cuentas Contables por Categoria Inventario"
// (frmEditarCuentaContableLinea): the modal dialog in which the category
// store windows ask for the sales accounts of the product categories that
// have none. One grid row per category; the "..." cell of a row picks its
// account from the sales accounts the company may post to. Accepting
// writes, in one transaction, one map row per category given an account
// (a failure writes none, says which category failed and leaves the
// dialog open); cancelling writes nothing.
//
//   frmEditarCuentaContableLinea d(faltan, ventana);
//   d.exec();
//   if (d.Respuesta() == 1) ... check again: the dialog comes back with what is left

#include <QDialog>
#include <QVector>

#include "interfaces/pos/categorias.h"

class QLabel;
class QPushButton;

namespace lib {

class Spread;

class frmEditarCuentaContableLinea : public QDialog {
    Q_OBJECT
public:
    frmEditarCuentaContableLinea(const QVector<Categoria>& categorias, QWidget* padre = nullptr);

    // 1 accepted, 0 cancelled (also when closed by the frame).
    int Respuesta() const { return respuesta_; }

    // The account lookup of grid row `fila` (1-based).
    void elegirCuenta(int fila);
    void btnAceptar_Click();
    void btnCancelar_Click();

protected:
    void reject() override { btnCancelar_Click(); }

private:
    Spread* sprContable;
    QLabel* lblMensaje;
    QPushButton *btnAceptar, *btnCancelar;
    int respuesta_ = 0;
};

} // namespace lib
