#pragma once
// "Interfaz Contable (Provisiones)" (frmInterfazContableProvisiones):
// posts one month of seniority deposits and interest of the payroll
// database into the journal (ContabilizacionNomina::CopiarProvisiones).
// Each OK connects to the payroll database with the payroll settings of
// the head company, runs the month, shows the outcome and disconnects; the
// window stays open for another month.

#include <memory>

#include "database/conexion.h"
#include "interfaces/payroll/contabilizacion.h"
#include "shell/ventana.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lib {

class frmInterfazContableProvisiones : public Ventana {
    Q_OBJECT
public:
    explicit frmInterfazContableProvisiones(QWidget* padre = nullptr);
    ~frmInterfazContableProvisiones() override;

    void btnAceptar_Click();
    // Opens the payroll connection; false (told) when it cannot.
    bool ConectaInterfaz();

protected:
    void Cargar() override;

private:
    void ProcesarProvisiones();
    bool progreso(const QString& etapa, qint64 hecho, qint64 total);

    QLineEdit *txtMes, *txtAno;
    QLabel *lblEmpresaSeleccionada, *lblMensaje;
    QProgressBar* Progreso;
    QPushButton *btnAceptar, *btnCancelar;
    std::unique_ptr<Conexion> ConexionInterfaz;
};

} // namespace lib
