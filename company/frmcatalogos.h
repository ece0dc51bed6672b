#pragma once
// The windows of cost centres (frmCentroCosto) and value lists
// (frmTablaValores).

#include <QLineEdit>

#include "shell/protocolo.h"
#include "shell/etiquetas.h"

namespace lib {

// Controls (by object name): txtCodigo, txtNombre.
class frmCentroCosto : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCentroCosto(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

private:
    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
};

// Controls (by object name): cmbTipoTabla, txtCodigo, txtDescripcion.
class frmTablaValores : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmTablaValores(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar; }
    bool Guardar() override;
    bool Eliminar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;
    // An entry is keyed by its list and its code: the lookup reads the
    // chosen row back by both.
    CondicionBusqueda condicionBusqueda(const QStringList& elegida) override;

private:
    void CargarTiposTabla();
    void proponerCodigo();
    void mostrarGuardado();

    ComboDatos* cmbTipoTabla;
    QLineEdit* txtCodigo;
    QLineEdit* txtDescripcion;
};

} // namespace lib
