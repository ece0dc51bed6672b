#pragma once
// The company data transfer window, in two modes set by the menu node that
// opens it (ModoReporte): 1 "Importar Datos de <company>", 2 "Exportar
// Datos de <company>". The folder of the transfer files, a progress panel
// with its status line, and "Aprobar", which runs the export or the
// import (TransferenciaDatos, maintenance/transferencia.h). A consolidated
// transfer (PARAMETRO.ExportarConsolidado = 1) is refused to a branch.

#include "services/resultado.h"
#include "shell/protocolo.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lib {

class frmTransferenciaDatos : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmTransferenciaDatos(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;
    int modo() const { return modo_; }

protected:
    void Cargar() override;
    void Activar() override;

private:
    void ExportarDatos();
    void ImportarDatos();
    void elegirCarpeta();
    void mostrarProgreso(int paso, int pasos, const QString& estado);
    // Wide enough for the whole caption and path, within the smallest screen.
    void ajustarAncho();
    void terminar(bool exito, const QString& mensajeExito, const Resultado& r);

    QLabel* Label4 = nullptr;
    QLineEdit* txtRuta = nullptr;
    QPushButton* cmdRutaBD = nullptr;
    QFrame* picTerm = nullptr;
    QProgressBar* XP_ProgressBar1 = nullptr;
    QLabel* lblMensaje = nullptr;
    int modo_ = 0;
    int consolidado_ = 0;
    QString rechazo_;
};

} // namespace lib
