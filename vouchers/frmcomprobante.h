#pragma once
// "Comprobantes": the voucher types, a catalogue window with generic
// handling (the dispatcher fills, clears, enables, validates and looks up
// its tagged controls); it adds Guardar, Eliminar, Imprimir and the status
// options.

#include <QCheckBox>
#include <QLineEdit>

#include "shell/protocolo.h"
#include "vouchers/comprobantes.h"

namespace lib {

class MarcoStatus;

class frmComprobante : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmComprobante(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The type the controls show.
    DatosComprobante datos() const;

    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    QCheckBox* chkActivoFijo;
    QCheckBox* chkAjustePorInflacion;
    QCheckBox* chkDepreciacion;
    QCheckBox* chkAjusteDifCambio;
    QCheckBox* chkRetencionIVA;
    QCheckBox* chkConsolidacion;
    QCheckBox* chkEgreso;
    MarcoStatus* optStatus;

protected:
    void Cargar() override;

private:
    void MostrarStatus(const QString& codigo);
};

} // namespace lib
