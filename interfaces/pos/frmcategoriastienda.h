#pragma once
// The two category store interface windows, on the store window frame
// (frminterfazcontablepuntodeventa.h), with the run of their variant
// (ventascategorias.h):
//
// frmInterfazContablePuntoDeVentaPerfumeria, "Interfaz Contable del Punto
// de Venta (Perfumeria)": before a posting, the product categories of six
// characters that the head office's back office lists must all have a
// sales account; those without one are asked for in the missing-accounts
// dialog (frmEditarCuentaContableLinea), which comes back until none is
// left or the user cancels (a cancel posts nothing).
//
// frmInterfazContablePuntoDeVentaClasificacion, "Interfaz de Punto de
// Venta (Categorias)": the back office's categories are read (the attempt
// stops when none can be), and a category without an account is posted
// on the fixed accounts without asking.
//
// In both windows a run leaves one row in PROCESOINTERFAZ, written by the
// run when it posts; a click that a check stops leaves none.

#include "interfaces/pos/frminterfazcontablepuntodeventa.h"
#include "interfaces/pos/porcategoria.h"

namespace lib {

class VentanaCategoriasTienda : public VentanaTienda {
    Q_OBJECT
public:
    VentanaCategoriasTienda(const QString& nombre, const QString& titulo, VarianteCategorias v, QWidget* padre = nullptr);

    // Tests: the missing-accounts dialog (unset: the modal dialog); it
    // answers the dialog's Respuesta.
    static std::function<int(const QVector<Categoria>&)>& dialogoPrueba();

protected:
    std::unique_ptr<InterfazTienda> crearInterfaz(Conexion& contable, Conexion& tienda, const ParametrosTienda& p) override;
    // The connection's text.
    bool antesDeProcesar() override;
    // The back office's categories checked (the dialog of the missing ones).
    bool despuesDeConectar() override;

private:
    VarianteCategorias v_;
};

class frmInterfazContablePuntoDeVentaPerfumeria : public VentanaCategoriasTienda {
    Q_OBJECT
public:
    explicit frmInterfazContablePuntoDeVentaPerfumeria(QWidget* padre = nullptr);
};

class frmInterfazContablePuntoDeVentaClasificacion : public VentanaCategoriasTienda {
    Q_OBJECT
public:
    explicit frmInterfazContablePuntoDeVentaClasificacion(QWidget* padre = nullptr);
};

} // namespace lib
