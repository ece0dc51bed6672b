/*
 * Declares a record window with two text boxes that overrides loading, saving, deleting and
 * printing, and announces the last three as the operations it offers.
 */
#pragma once
// The taxpayer regimes window (frmContribuyente, "Regimen").

#include <QLineEdit>

#include "shell/protocolo.h"

namespace lib {

class frmContribuyente : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmContribuyente(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
};

} // namespace lib
