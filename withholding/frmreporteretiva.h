#pragma once
// The window "Retención de I.V.A": the declaration of the IVA withheld by
// the current company over a range of dates received (declaracion.h). Its
// toolbar offers "Imprimir" only.

#include <QDateEdit>

#include "shell/ventanareporte.h"

namespace lib {

class frmReporteRetIva : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmReporteRetIva(QWidget* padre = nullptr);
    void Imprimir() override;

    QDateEdit* dtpDesde;
    QDateEdit* dtpHasta;

protected:
    void Cargar() override;
};

} // namespace lib
