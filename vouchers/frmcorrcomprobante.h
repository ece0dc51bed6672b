#pragma once
// "Correlativos de Comprobantes": the numbering of one company and one year,
// one grid row per voucher type. A record window with its own Modificar,
// Cancelar and Guardar; the grid's state lives in ModeloCorrelativos and is
// copied into the grid after every event.

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

#include "shell/protocolo.h"
#include "vouchers/correlativos.h"

namespace lib {

class Spread;
class clsSpread;

class frmCorrComprobante : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCorrComprobante(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpModificar | OpCancelar | OpGuardar; }
    void Modificar() override;
    void Cancelar() override;
    bool Guardar() override;

    // The calendar date of the year rules (today by default).
    void fijarHoy(const QDate& d) { hoy_ = d; }
    QDate hoy() const { return hoy_.isValid() ? hoy_ : QDate::currentDate(); }

    const ModeloCorrelativos& modelo() const { return modelo_; }
    // The year buttons.
    void bajarAno();
    void subirAno();
    // Chooses the company of the list position (-1 none) and loads it.
    void elegirEmpresa(int indice);

    QGroupBox* Frame1;
    QComboBox* cmbEmpresa;
    QLineEdit* TxtAno;
    QWidget* UpDown1;
    QToolButton* UpDown1Arriba;
    QToolButton* UpDown1Abajo;
    Spread* SpreadBloquear;
    QFrame* picTerm;
    QProgressBar* prbTerm;
    QLabel* lblMensaje;

protected:
    void Cargar() override;

private:
    void CargarEmpresas();
    void CargarCorrelativos();
    void prepararGrilla();
    void pintarGrilla();
    void pintarFila(int fila);
    void habilitarSeleccion(bool si);
    void alCambiarCasilla(int col, int fila);
    void alCambiarCelda(int col, int fila);

    ModeloCorrelativos modelo_;
    clsSpread* spread_ = nullptr;
    QDate hoy_;
};

} // namespace lib
