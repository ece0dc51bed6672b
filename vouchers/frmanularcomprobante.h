#pragma once
// "Anular Comprobante": voids a posted voucher of the working month (with
// its consolidation copies, or as the month's adjustment pair). A record
// window without generic handling whose only operation is Guardar; the
// rules are AnulacionComprobantes (vouchers/anulacion.h).

#include "shell/protocolo.h"
#include "vouchers/anulacion.h"

class QLineEdit;
class QPushButton;

namespace lib {

class frmAnularComprobante : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmAnularComprobante(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar; }
    // True when a voucher was voided.
    bool Guardar() override;

    // The two lookups (the buttons beside the type and number boxes).
    void elegirTipo();
    void elegirNumero();

    // The type and number shown, with what the lookups kept of them.
    SeleccionAnulacion seleccion() const;

protected:
    void Cargar() override;
    void Descargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AnulacionComprobantes reglas() const;

    QLineEdit* TxtAno;
    QLineEdit* TxtMes;
    QLineEdit* TxtCodigo;
    QLineEdit* TxtNombre;
    QPushButton* btnComprobante;
    QLineEdit* TxtComprobante;
    QPushButton* btnNumero;
    SeleccionAnulacion sel_;
};

} // namespace lib
