#pragma once
// The two asset report windows: "Ajuste x Inflación y Cálc. de
// Depreciación" (frmRepMovAjuDepActivoFijo: the monthly adjustment and
// depreciation rows up to a month, of every asset or one) and "Activo
// Fijo" (frmRepActivoFijo: the assets in summary or their ledger lines in
// detail). The record sources are assets/reportesactivos.h.

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>

#include "shell/protocolo.h"

namespace lib {

class ComboDatos;

class frmRepMovAjuDepActivoFijo : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmRepMovAjuDepActivoFijo(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpImprimir; }
    void Imprimir() override;
    void CargarActivos();

protected:
    void Cargar() override;

private:
    QDateEdit* dtpDesde;
    QDateEdit* dtpHasta;
    ComboDatos* cmbActivo;
};

class frmRepActivoFijo : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmRepActivoFijo(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpImprimir; }
    void Imprimir() override;
    void CargarTiposActivo();

protected:
    void Cargar() override;

private:
    ComboDatos* cmbTipoActivo;
    QRadioButton* optResumen;
    QRadioButton* OptDetalle;
    QDateEdit* dtpDesde;
    QDateEdit* dtpHasta;
    QCheckBox* chkMostrarCompra;
};

} // namespace lib
