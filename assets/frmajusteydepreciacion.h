#pragma once
// "Generar Ajuste x Inflación y Cálc. de Depreciación": the month after
// the company's last inflation adjustment, its price index, and the run of
// both routines in one transaction (assets/ajusteinflacion.h). After a
// successful run "Aprobar" is disabled: the month is done.

#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "assets/ajusteinflacion.h"
#include "shell/protocolo.h"

class QGroupBox;

namespace lib {

class frmAjusteYDepreciacion : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmAjusteYDepreciacion(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;

    // Finds the month to adjust and its price index.
    void UltimoMesAjustado();
    MesAno mesAAjustar() const { return mes_; }

protected:
    void Cargar() override;

private:
    QLineEdit* txtPeriodo;
    QLineEdit* txtIPC;
    QGroupBox* Frame2;
    QLabel* lblAjuste;
    QLabel* lblDepreciacion;
    MesAno mes_;
    std::optional<Decimal> ipc_;
};

} // namespace lib
