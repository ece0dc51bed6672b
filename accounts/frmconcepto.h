#pragma once
// The ISLR withholding concepts window (frmConcepto, "Conceptos de
// Retención").

#include <QLineEdit>

#include "accounts/conceptos.h"
#include "shell/protocolo.h"

namespace lib {

class CajaBusqueda;

class frmConcepto : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmConcepto(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;

    // Enter in an account box: the account lookup for that box.
    void BuscarCuentaRetencion(QLineEdit* caja);

    QLineEdit* txtCodigo;
    QLineEdit* txtDescripcion;
    QLineEdit* TxtBasePJ;
    QLineEdit* TxtBasePN;
    QLineEdit* TxtDeduccionPJ;
    QLineEdit* TxtDeduccionPN;
    QLineEdit* TxtPorcentajePJ;
    QLineEdit* TxtPorcentajePN;
    QLineEdit* txtAliasCodigoPJ;
    QLineEdit* txtAliasCodigoPN;
    CajaBusqueda* txtCuentaRetencionPJ;
    CajaBusqueda* txtCuentaRetencionPN;

private:
    // The concept as typed; a refusal when an amount is not a number.
    Resultado leerDatos(DatosConcepto& d) const;
};

} // namespace lib
