#pragma once
// "Ajuste por Diferencia en Cambio": the month after the company's last
// exchange adjustment, its rate, the end-of-month rule and the run
// (assets/diferenciacambio.h).

#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "assets/diferenciacambio.h"
#include "shell/protocolo.h"

class QGroupBox;

namespace lib {

class frmAjusteTRM : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmAjusteTRM(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;

    void UltimoMesAjustado();
    MesAno mesAAjustar() const { return mes_; }

protected:
    void Cargar() override;

private:
    QGroupBox* Frame1;
    QLineEdit* txtPeriodo;
    QLineEdit* txtTasa;
    QLabel* lblComprobante;
    MesAno mes_;
    std::optional<Decimal> tasa_;
};

} // namespace lib
