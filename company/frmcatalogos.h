#pragma once
// The windows of cost centres (frmCentroCosto) and value lists
// (frmTablaValores).

#include <QLineEdit>

#include "shell/protocolo.h"
#include "shell/etiquetas.h"

namespace lib {

class frmCentroCosto : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCentroCosto(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
};

class frmTablaValores : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmTablaValores(QWidget* padre = nullptr);
    void Cargar() override;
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
