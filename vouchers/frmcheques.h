#pragma once
// The two cheque catalogues, windows with generic handling: "Formatos de
// Cheques" (frmFormatosCheques, the layouts with their orientation) and
// "Formatos Cheques Banco" (frmChequesBancos, the banks' cheque books and
// the layout each prints on). Rules in vouchers/cheques.h.

#include "shell/protocolo.h"
#include "vouchers/cheques.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace lib {

class ComboDatos;

class frmFormatosCheques : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmFormatosCheques(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;
    // After delete, search, print and cancel: the stored orientation.
    void DespuesDeNavegar(int codigo, bool exito) override;
    CondicionBusqueda condicionBusqueda(const QStringList& elegida) override;

    // The orientation of the layout whose number is shown; nothing changes
    // when the number is empty, not a number or names no layout.
    void MostrarOrientacion();

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;

private:
    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    QGroupBox* fraOrientacion;
    QRadioButton* optVertical;
    QRadioButton* optHorizontal;
};

class frmChequesBancos : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmChequesBancos(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

protected:
    void Cargar() override;
    void Descargar() override;

private:
    // Binds the layout list.
    void CargarFormatos();

    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    ComboDatos* cmbFormato;
};

} // namespace lib
