#pragma once
// "Interfaz contable" (frmInterContable): posts the closed payroll
// documents of the payroll database into the journal. Six run options, a
// period, a company range and the bonus choices; OK runs the chosen run
// (interfaces/payroll/contabilizacion.h), shows its outcome and closes the
// window. The payroll connection is opened when the window loads (a
// failure closes it) and closed when it closes.

#include <QDate>
#include <functional>
#include <memory>

#include "database/conexion.h"
#include "interfaces/payroll/contabilizacion.h"
#include "shell/ventana.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace lib {

// The payroll connection of a window, with the payroll settings of the
// session's head company; empty when it cannot be opened, after telling so
// ("No se pudo establecer la conexion con la BD de nomina", the cause
// underneath) with the title given.
std::unique_ptr<Conexion> conectarNomina(const QString& nombre, const QString& titulo, QWidget* ventana);

class frmInterContable : public Ventana {
    Q_OBJECT
public:
    explicit frmInterContable(QWidget* padre = nullptr);
    ~frmInterContable() override;

    // Tests: the day the window takes as today (empty: the computer's).
    static std::function<QDate()>& reloj();

    // The run of the chosen option, then the window closes.
    void btnAceptar_Click();
    // The parameters the chosen run would take.
    ParametrosNomina parametros() const;
    bool conectada() const;

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;

private:
    // The constructor's steps: each group of controls.
    void crearOpciones();
    void crearPeriodo();
    void crearBonificacion();
    void crearAvanceYBotones();
    void ConectaNomina();
    void opcionElegida();
    void dtpDesde_Change();
    void cmbTipoBonificacion_Click();
    bool progreso(const QString& etapa, qint64 hecho, qint64 total);
    void ocupado(bool si);

    QGroupBox* fraSubir;
    QRadioButton *optNomina, *optVacaciones, *optLiquidaciones, *optUtilidad, *optUtilidadCMPLT, *optBonificaciones;
    QGroupBox* fraDiaMes;
    QDateEdit *dtpDesde, *dtpHasta;
    QLabel* lblFecha[2];
    QGroupBox* fraRango;
    QRadioButton *optSucSeleccionada, *optConsolidado;
    QGroupBox* fraBonificacion;
    QComboBox *cmbTipoBonificacion, *cmbDias;
    QProgressBar* prgBar;
    QLabel* lblMensaje[2];
    QPushButton *btnAceptar, *btnSalir, *btnCancelar;
    std::unique_ptr<Conexion> ConexionNomina;
    bool cancelado_ = false;
    bool ajustando_ = false;
};

} // namespace lib
