#pragma once
// "Categorias de Activos": the asset categories, a catalogue window with
// generic handling; it adds Guardar, Eliminar and Imprimir. The code is
// the key: Modificar leaves it locked and renames the category shown.

#include <QLineEdit>

#include "shell/protocolo.h"

namespace lib {

class frmCategoria : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCategoria(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

protected:
    void Cargar() override;

private:
    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
};

} // namespace lib
