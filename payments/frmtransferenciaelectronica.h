#pragma once
// "Transferencia Electronica" (frmTransferenciaElectronica): the treasurer
// of a head company registers posted payment vouchers of the working month
// as electronic transfers, looks registered rows up, corrects the amount,
// value date and observation of a row not yet under review, and deletes
// such a row. A record window with generic handling; the rules and the
// statements are the register's (payments/transferencias.h).
//
// "Nuevo" lists the candidate vouchers; the chosen one fills the voucher,
// the paying account and the beneficiary with its bank data from the
// ledger, all locked; the amount (the one the list showed), the value date
// (today) and the observation stay editable. "Buscar" lists the company's
// rows. A row under review ("EN REVISION") or processed ("PROCESADO") can
// be neither modified nor deleted: the buttons are disabled, and the
// register refuses it besides.

#include <QDate>
#include <optional>

#include "payments/transferencias.h"
#include "shell/protocolo.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace lib {

class ComboDatos;
class CajaBusqueda;

class frmTransferenciaElectronica : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmTransferenciaElectronica(QWidget* padre = nullptr);
    ~frmTransferenciaElectronica() override;

    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpBuscar; }
    bool Guardar() override;
    bool Eliminar() override;
    void Buscar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The status of the row rcsConsulta stands on (T1).
    void CargarStatus();
    // Shows the company's row of that voucher (type, number, date).
    void CargarDatos(const QString& tipo, const QString& numero, const QDate& fecha);

    // The register the window was opened on (company and working period
    // of that moment); tests fix its clock.
    RegistroTransferencias* registro() { return registro_ ? &*registro_ : nullptr; }

protected:
    void Cargar() override;

private:
    void crearMovimiento(QWidget* pagina);
    void crearDetalle(QWidget* pagina);
    bool SeleccionarComprobante();
    void mostrar(const DatosTransferencia& d);
    DatosTransferencia datosTecleados() const;
    void fijarStatus(const QString& texto);
    void bloquearCampos();
    void BuscarTercero();
    void alCambiarFechaValor();
    void alCambiarBeneficiario();

    std::optional<RegistroTransferencias> registro_;
    bool cargando_ = false;   // fields filled by the window: no rule runs

    QTabWidget* SSTab1;
    QLineEdit* txtTipoComprobante;
    QLineEdit* txtNumeroComprobante;
    QDateEdit* txtFecha;
    QLineEdit* txtSecuencia;
    QLabel* lblStatus;
    QLineEdit* txtCuenta;
    QLineEdit* txtNombreCuenta;
    QLineEdit* txtNumeroCuentaEmpresa;
    CajaBusqueda* txtProveedor;
    QLineEdit* txtNombreProveedor;
    QLineEdit* txtNumeroCuentaProveedor;
    ComboDatos* cmbBancos;
    QLineEdit* txtEmail;
    QLineEdit* txtContacto;
    QLineEdit* txtMonto;
    QDateEdit* txtFechaValor;
    QLineEdit* txtObservacion;
};

} // namespace lib
