#pragma once
// The settings window frmParametro: the single PARAMETRO row.
//
// Controls are private, reached by object name (TxtCantDigitos,
// TxtPorcRetIVA, TxtNombreID, TxtRutaReporte, TxtCtaUtilidad /
// TxtNombreCtaUtilidad and the other five account pairs, TxtServidorDasmir,
// txtUsuarioDasmir, txtPasswordDasmir, ...); one map joins them to the
// PARAMETRO fields.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "company/parametros.h"
#include "shell/mapacontroles.h"
#include "shell/protocolo.h"

namespace lib {

class frmParametro : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmParametro(QWidget* padre = nullptr);
    void Cargar() override;
    void Activar() override;
    Operaciones operaciones() const override { return OpGuardar; }
    // The first save creates the settings row, so "Modificar" stays on an
    // empty table.
    bool modificableSinRegistros() const override { return true; }
    bool Guardar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The detail-account lookup of one code box and its name box.
    void BuscarCuentaDetalle(QLineEdit* codigo, QLineEdit* nombre);

private:
    QWidget* crearGenerales();
    QWidget* crearCuentas();
    QWidget* crearConectividad();
    void conectarControles();
    void cargarConectividad();
    void buscarTodas();

    QTabWidget* SSTab1;
    QLineEdit *TxtCantDigitos, *TxtPorcRetIVA, *TxtNombreID, *TxtRutaReporte;
    QCheckBox *chkAplicaRetBase, *chkCierreConAjusteporInflacion, *chkCierreConAjusteporDifCambio, *chkExportarConsolidado;
    QLineEdit* codigos[6];
    QLineEdit* nombres[6];
    QLineEdit *TxtServidorDasmir, *txtUsuarioDasmir, *txtPasswordDasmir;
    QPushButton *cmdVerificarRuta, *cmdVerificarServidor;

};

} // namespace lib
