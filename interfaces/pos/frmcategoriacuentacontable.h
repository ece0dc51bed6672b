#pragma once
// "Cuenta Contable por Categorias" (frmCategoriaCuentaContable): the sales
// account and the returns account of each product category, a catalogue
// window with generic handling over the category account map
// (interfaces/pos/categorias.h). An account is never typed: it is taken
// from the lookup of the sales accounts (btnCatalogo) or of the returns
// accounts (btnCatalogoDevoluciones), which fills its code and name; the
// returns account may stay empty (the run posts the category's returns on
// the fixed account). Modificar leaves the code locked; saving writes the
// name and both accounts as shown.

#include "interfaces/pos/categorias.h"
#include "shell/protocolo.h"

class QLineEdit;
class QPushButton;

namespace lib {

class frmCategoriaCuentaContable : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCategoriaCuentaContable(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar; }
    bool Guardar() override;
    bool Eliminar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The account lookups of btnCatalogo and btnCatalogoDevoluciones.
    void btnCatalogo_Click();
    void btnCatalogoDevoluciones_Click();
    // Shows the category of the code (nothing changes when it has no row
    // with an existing account).
    void MostrarCategoria(const QString& codigo);

protected:
    void Cargar() override;

private:
    // The account the user picks in the lookup into the two boxes.
    void elegirCuenta(const CuentasCategorias::ConsultaCuentas& q, QLineEdit* codigo, QLineEdit* nombre);

    QLineEdit* txtCodigo;
    QLineEdit* txtDescripcion;
    QLineEdit* txtCuentaContable;
    QLineEdit* txtDescripcionCuenta;
    QPushButton* btnCatalogo;
    QLineEdit* txtCuentaDevoluciones;
    QLineEdit* txtDescripcionCuentaDevoluciones;
    QPushButton* btnCatalogoDevoluciones;
};

} // namespace lib
