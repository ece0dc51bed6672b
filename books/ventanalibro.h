#pragma once
// The frame the book windows share: the range "Desde" / "Hasta"
// (dtpDesde, dtpHasta, today when the window loads), the frame "Empresa"
// with the company list cmbSucursal (the companies of the current group
// the user may open: all of them for an administrator, else those granted
// to him) and "Consolidado". The current company is chosen at first;
// choosing the head company enables "Consolidado" (its state kept),
// choosing a branch disables and clears it.

#include <QDateEdit>

#include "shell/etiquetas.h"
#include "shell/ventanareporte.h"

namespace lib {

class VentanaLibro : public VentanaReporte {
    Q_OBJECT
public:
    explicit VentanaLibro(QWidget* padre = nullptr);

    QDate desde() const { return dtpDesde->date(); }
    QDate hasta() const { return dtpHasta->date(); }
    QString empresaElegida() const;
    QString nombreElegido() const { return cmbSucursal->currentText(); }
    bool casaMatrizElegida() const;

protected:
    // The list ordered by code (true) or by name.
    void cargarLibro(bool porCodigo);

    QDateEdit* dtpDesde;
    QDateEdit* dtpHasta;
    ComboDatos* cmbSucursal;
    QCheckBox* chkConsolidado;
    QGroupBox* fraEmpresa;

private:
    void empresaCambiada();
};

} // namespace lib
