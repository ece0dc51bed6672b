#pragma once
// "Cuenta Contable por Categorias" (frmCategoriaCuentaContable): the sales
// account of each product category, a catalogue window with generic
// handling over the category account map (interfaces/pos/categorias.h).
// The account is never typed: it is taken from the lookup of the sales
// accounts (btnCatalogo), which fills its code and name. Modificar leaves
// the code locked; saving an existing code changes its name and sales
// account and keeps its returns account.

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

    // The account lookup of btnCatalogo.
    void btnCatalogo_Click();
    // Shows the category of the code (nothing changes when it has no row
    // with an existing account).
    void MostrarCategoria(const QString& codigo);

protected:
    void Cargar() override;

private:
    QLineEdit* txtCodigo;
    QLineEdit* txtDescripcion;
    QLineEdit* txtCuentaContable;
    QLineEdit* txtDescripcionCuenta;
    QPushButton* btnCatalogo;
};

} // namespace lib
