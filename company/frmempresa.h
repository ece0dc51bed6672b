#pragma once
// The companies window frmCrearEmpresa: head companies and branches.
//
// The model of a record window: its controls are private (reached by object
// name: txtCodigo, txtNombre, cmbMesCierre, optSucursal, cmbEmpresa, ...),
// made by the control factory (shell/controles.h), the window's control map
// joins them to the EMPRESA fields (declararControles with the column list),
// and saving hands the record to the rule class Empresas, whose outcome the
// window shows.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <optional>

#include "company/empresas.h"
#include "shell/etiquetas.h"
#include "shell/mapacontroles.h"
#include "shell/protocolo.h"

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

private:
    QWidget* crearDatosBasicos();
    QWidget* crearLogoYFirma();
    QWidget* crearConectividad();
    void conectarControles();
    void CargarMatrices();
    DatosEmpresa datosTecleados() const;
    void limpiarImagenes();
    void elegirImagen(bool logo);
    void mostrarImagen(QLabel* l, const std::optional<QByteArray>& b);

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

    std::optional<QByteArray> logo_, firma_;
    int tipo_ = 1;
    int agenteMatriz_ = 0;
};

} // namespace lib
