#pragma once
// "Comprobante de Retención (IVA) Multiple": the header of the IVA
// withholding vouchers (supplier, number, emission date) above a grid of
// documents, for browsing and searching only. It writes nothing and
// nothing fills its grid; a record window with generic handling that works
// only in a head company.

#include <QLineEdit>

#include "shell/protocolo.h"

class QDateEdit;

namespace lib {

class Spread;

class frmComprobanteRetencionMultiple : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmComprobanteRetencionMultiple(QWidget* padre = nullptr);
    // Only the lookup: "Guardar" validates the tagged boxes and saves
    // nothing; the other actions have no member here.
    Operaciones operaciones() const override { return OpBuscar; }
    void Buscar() override;

protected:
    void Cargar() override;
    void Descargar() override;

private:
    QLineEdit *txtProveedor, *txtNombreProveedor, *txtSecuencia, *TxtMes, *txtAno;
    QDateEdit* txtFechaEmision;
    Spread* SpreadMovimiento;
};

} // namespace lib
