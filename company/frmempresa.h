#pragma once
// The companies window frmCrearEmpresa: head companies and branches.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <optional>

#include "shell/protocolo.h"
#include "shell/etiquetas.h"

namespace lib {

class frmCrearEmpresa : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCrearEmpresa(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    void MostrarEmpresa(const QString& codigo, const QString& matriz);
    void tipoElegido(int tipo);
    void matrizElegida();

    QTabWidget* SSTab1;
    QLineEdit *txtCodigo, *txtNombre, *txtDireccion, *TxtCiudad, *TxtRepresentante, *TxtTelefono1, *TxtTelefono2, *TxtFax;
    QComboBox* cmbMesCierre;
    QGroupBox *Frame3, *Frame5;
    QRadioButton *optMatriz, *optSucursal, *optActiva, *optCerrada;
    ComboDatos* cmbEmpresa;
    QLabel *Label9, *Label11;
    QCheckBox *ChkAgenteRetencion, *chkExcentaDeImpuesto;
    QLineEdit* txtCuentaXCobrar;
    QLabel *imgLogo, *imgFirma;
    QLineEdit *TxtServidorNomina, *TxtBaseDatosNomina, *txtUsuarioNomina, *txtPasswordNomina;
    QLineEdit *Text1, *TxtBaseDatosOzmar, *txtUsuarioOzmar, *txtPasswordOzmar;

private:
    void CargarMatrices();
    void elegirImagen(bool logo);
    void mostrarImagen(QLabel* l, const std::optional<QByteArray>& b);
    std::optional<QByteArray> logo_, firma_;
    int tipo_ = 1;
    int agenteMatriz_ = 0;
};

} // namespace lib
