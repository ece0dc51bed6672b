#pragma once
// The windows of cost centres (frmCentroCosto) and value lists
// (frmTablaValores).

#include <QLineEdit>

#include "company/anfitrion.h"
#include "shell/etiquetas.h"

namespace lib {

class frmCentroCosto : public FormaRegistro {
    Q_OBJECT
public:
    explicit frmCentroCosto(QWidget* padre = nullptr);
    void cargarForma() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
};

class frmTablaValores : public FormaRegistro {
    Q_OBJECT
public:
    explicit frmTablaValores(QWidget* padre = nullptr);
    void cargarForma() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar; }
    bool Guardar() override;
    bool Eliminar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    ComboDatos* cmbTipoTabla;
    QLineEdit* txtCodigo;
    QLineEdit* txtDescripcion;

private:
    void CargarTiposTabla();
    void proponerCodigo();
};

} // namespace lib
