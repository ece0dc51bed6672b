#pragma once
// "Variación de Impuesto": the periods of the two IVA rates, a record
// window with generic handling. A new period must start after the latest
// one (the picker's earliest day after Nuevo, and the save checks it
// again); a modification changes the rates of the period shown, never its
// dates. The rules are company/tasasimpuesto.h.

#include <QDate>
#include <QLineEdit>

#include "shell/protocolo.h"

class QDateEdit;

namespace lib {

class frmVariacionImpuesto : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmVariacionImpuesto(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar; }
    bool Guardar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

protected:
    void Cargar() override;

private:
    void leerUltimo();

    QDateEdit* dtpFecha;
    QLineEdit* txtImpuesto;
    QLineEdit* txtImpuesto2;
    QDate ultimoDesde_;   // the latest period's first day, as read on opening or at the last Cancelar
};

} // namespace lib
