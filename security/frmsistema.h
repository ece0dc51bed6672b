#pragma once
// "Sistema" (FrmSistema): the system record, a generic record window (the
// dispatcher clears, enables and validates its tagged fields TxtNombSistema,
// txtDescripcion and TxtVersion); "Nuevo" is offered only while the table
// is empty, "Modificar" only while it holds the row.

#include <QLineEdit>

#include "shell/protocolo.h"

namespace lib {

class FrmSistema : public VentanaRegistro {
    Q_OBJECT
public:
    explicit FrmSistema(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar; }
    bool Guardar() override;
    bool Eliminar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

protected:
    void Cargar() override;
    void Activar() override;

private:
    // "Nuevo" while the table is empty, "Modificar" while it has the row.
    void botonesPorRegistro();

    QLineEdit* TxtNombSistema;
    QLineEdit* txtDescripcion;
    QLineEdit* TxtVersion;
};

} // namespace lib
