/*
 * Declares two windows on the VentanaRegistro protocol: one offers approval alone, the other moves
 * from Modificar to Guardar or Cancelar, keeping its loaded rows in the grid rather than in a
 * member list.
 */
#pragma once
// The windows of next-year generation (frmGenerarPeriodo) and month locks
// (frmBloquearPeriodos).

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>

#include "shell/protocolo.h"
#include "company/bloqueos.h"
#include "grid/clsspread.h"
#include "grid/spread.h"
#include "shell/etiquetas.h"

namespace lib {

class frmGenerarPeriodo : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmGenerarPeriodo(QWidget* padre = nullptr);
    void Cargar() override;
    void Activar() override;
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;
    // The outcome of the last Aprobar: false when refused or failed.
    bool ultimoResultado() const { return resultado_; }

    QLineEdit* txtAno;
    QWidget* picTerm;
    QProgressBar* prbTerm;
    QLabel* lblMensaje;

private:
    bool resultado_ = false;
};

class frmBloquearPeriodos : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmBloquearPeriodos(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpModificar | OpCancelar | OpGuardar; }
    void Modificar() override;
    void Cancelar() override;
    bool Guardar() override;

    // Replaces the grid's contents with the chosen company and year; does nothing while no company
    // is chosen.
    void CargarPeriodos();
    void MarcarFila(int fila, bool marcar);
    void MarcarColumna(int columna, bool marcar);

    QWidget* Frame1;
    ComboDatos* cmbEmpresa;
    QSpinBox* txtAno;
    Spread* SpreadBloquear;
    QWidget* picTerm;
    QProgressBar* prbTerm;
    QLabel* lblMensaje;

private:
    void limpiarGrilla();
    void menuMarcas(int col, int fila, const QPoint& global);
    void pintarGris();
    clsSpread grilla_;
    // True while code sets the company or the year, so that their signals do not reload the grid.
    bool cargando_ = false;
    // Grid rows 1 to filas_ hold companies; the rows beyond are blank and locked.
    int filas_ = 0;
};

} // namespace lib
