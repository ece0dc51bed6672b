#pragma once
// The beneficiaries' bank data (frmTerceroTransferenciaE): the third
// parties' window with the bank columns of TERCERO besides, a record
// window with generic handling. It writes through the third parties' rule
// class (accounts/terceros.h): one validation, one upper-casing rule, one
// tax-authority check for both windows.
//
// The transfer flag "Permite Transferencia Elect." rules the five bank
// fields while a record is added or modified: ticked, they are enabled and
// required; clear, they are disabled and emptied, and the save stores no
// bank data. The account number proposes its bank, and a bank that
// contradicts it is refused (payments/beneficiarios.h).

#include "accounts/frmterceros.h"

class QCheckBox;
class QLineEdit;

namespace lib {

class ComboDatos;

class frmTerceroTransferenciaE : public VentanaRegistro, public ControlesTercero {
    Q_OBJECT
public:
    explicit frmTerceroTransferenciaE(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

protected:
    void Cargar() override;

private:
    void crearBancarios(QBoxLayout* lay);
    // The transfer-flag rule, while adding or modifying.
    void aplicarTransferencia();
    // The bank of the account number typed, while adding or modifying.
    void proponerBanco();

    QCheckBox* chkTransferencia;
    QLineEdit* txtCuenta;
    ComboDatos* cmbBancos;
    ComboDatos* cmbTipoCuenta;
    QLineEdit* txtEmail;
    QLineEdit* txtContacto;
};

} // namespace lib
