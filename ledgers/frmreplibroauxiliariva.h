#pragma once
// "Libros Auxiliares (IVA)": the monthly ledger of one account for one
// company of the current group, chosen by name, its lines ordered by
// "Documento" or by "Fecha" within each third party. The company list
// offers the companies of the group the user may open (all of them to an
// administrator, else those of his USUARIOEMPRESA rows), the current
// company chosen at first.

#include <QRadioButton>

#include "ledgers/libroauxiliar.h"
#include "shell/etiquetas.h"
#include "shell/ventanareporte.h"

namespace lib {

class Conexion;

// The company list's statement: code and name of the companies of the
// head company of the first value, ordered by name; with `todas` false
// only those granted to the user of the second value.
QString sqlEmpresasSucursal(bool todas);
// Its values for the user (administrators see every company).
QVariantList valoresEmpresasSucursal(Conexion& c, const QString& matriz, const QString& usuario, bool* todas);

// The refusal of an empty account: "¡Debe seleccionar una cuenta!".
Resultado verificarCuenta(const QString& texto);

class frmRepLibroAuxiliarIva : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepLibroAuxiliarIva(QWidget* padre = nullptr);
    void Imprimir() override;
    // The run the controls describe, without any check.
    ConsultaLibro consulta(int ano) const;
    VarianteLibro::Orden orden() const;

    ComboDatos* cmbSucursal;
    QLineEdit* txtAno;
    QComboBox* cmbMes;
    QLineEdit* txtDesdeCta;
    QRadioButton* optCriterioOrdenamiento[2];

protected:
    void Cargar() override;
};

} // namespace lib
