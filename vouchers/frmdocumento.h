#pragma once
// "Documentos": the document types, a catalogue window with generic
// handling; it adds Guardar, Eliminar, Imprimir and the status options.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "shell/protocolo.h"
#include "vouchers/documentos.h"

namespace lib {

class MarcoStatus;

class frmDocumento : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmDocumento(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    DatosDocumento datos() const;

    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    QPlainTextEdit* TxtObservacion;
    QCheckBox* chkCompraExcenta;
    MarcoStatus* optStatus;

protected:
    void Cargar() override;

private:
    void MostrarStatus(const QString& codigo);
};

} // namespace lib
