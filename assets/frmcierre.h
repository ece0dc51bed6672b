#pragma once
// "Cierre del Ejercicio": the fiscal year the company closes next, offered
// only in its closing month once the year's last day has come, and the
// closing run with the opening of the next year in one transaction
// (assets/cierreejercicio.h), a progress dialog telling its stage. A
// successful closing moves the working period to the month after it.

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "assets/cierreejercicio.h"
#include "shell/protocolo.h"

class QGroupBox;
class QProgressDialog;

namespace lib {

class frmCierre : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCierre(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    std::optional<FechasCierre> fechas() const { return fechas_; }

protected:
    void Cargar() override;

private:
    void avance(const QString& etapa, qint64 cantidad);

    QGroupBox* Frame1;
    QComboBox* cmbMes;
    QLineEdit* txtAno;
    QProgressDialog* progreso_ = nullptr;
    std::optional<FechasCierre> fechas_;
};

} // namespace lib
