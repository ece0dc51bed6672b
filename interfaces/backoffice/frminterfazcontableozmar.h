#pragma once
// "Interfaz Contable Ozmar" (frmInterfazContableOzmar): posts a period of
// the working month of the retail back-office database into the journal.
// Each OK connects to the back-office database with the current head
// company's settings, loads the account map and runs the passes of the
// chosen option in their order (GenerarInterfazMatriz at a head company,
// GenerarInterfazSucursal at a branch, which can only post its sales);
// then it disconnects, and the window stays open for another run.

#include <QDate>
#include <memory>

#include "database/conexion.h"
#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/backoffice/pasesoficina.h"
#include "shell/ventana.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace lib {

class frmInterfazContableOzmar : public Ventana {
    Q_OBJECT
public:
    explicit frmInterfazContableOzmar(QWidget* padre = nullptr);
    ~frmInterfazContableOzmar() override;

    void btnAceptar_Click();
    // Opens ConexionInterfaz on the back-office database; false, telling
    // nothing, when it cannot.
    bool ConectaInterfaz();

    // 1 sales, 2 purchases, 3 transfers.
    int TipoInterfaz = 1;
    // The last sales pass ended with its success message.
    bool VentaProcesada = false;

protected:
    void Cargar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void GenerarInterfazMatriz(int opcion);
    void GenerarInterfazSucursal();
    // Connects and loads the account map; false (told) when the run
    // cannot start.
    bool prepararCorrida();
    void terminarCorrida();
    ParametrosOficina parametros() const;
    // Shows a pass's outcome: its list messages one by one, then its own;
    // `texto` (the pass's "Generando ..." text) stays in lblMensaje.
    void mostrarSalida(const SalidaOficina& s, const QString& texto);
    bool progreso(const QString& etapa, qint64 hecho, qint64 total);

    void InterfazVentasMatriz(const QDate& desde, const QDate& hasta);
    void InterfazVentasSucursal(const QDate& desde, const QDate& hasta);
    void ventas(bool sucursal, const QDate& desde, const QDate& hasta);

    QGroupBox* Frame2;
    QRadioButton* optTipo[3];
    QDateEdit *dtpDesde, *dtpHasta;
    QPushButton *btnAceptar, *btnCancelar;
    QProgressBar* Progreso;
    QLabel *lblMensaje, *lblEmpresaSeleccionada;
    std::unique_ptr<Conexion> ConexionInterfaz;
    MapaCuentasOficina mapa_;
};

} // namespace lib
