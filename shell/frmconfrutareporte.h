#pragma once
// "Configurar ruta reportes": this computer's own report folder, kept in
// data/rutareporte.txt.

#include "shell/ventana.h"

class QLineEdit;
class QRadioButton;

namespace lib {

// Saves the folder (trimmed) for this computer and uses it from now on;
// an empty one removes the file (the settings row's folder applies from
// the next start).
void GuardarRutaReporte(const QString& ruta, const QString& carpetaDatos);

class frmConfRutaReporte : public Ventana {
    Q_OBJECT
public:
    frmConfRutaReporte();
    QRadioButton* optReportes[2] = {nullptr, nullptr};
    QLineEdit* TxtRutaReporte = nullptr;

public slots:
    void aceptar();

protected:
    void Cargar() override;
};

} // namespace lib
