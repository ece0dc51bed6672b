/*
 * Provides two store windows that differ only in name, title and variant. Their shared base plugs
 * into VentanaTienda at three points: a progress message before processing, a check for categories
 * without an account once connected, and the creation of the VentasCategorias run. The variant in
 * v_ goes to both the check and the run, so the two follow the same rules.
 */
#include "interfaces/pos/frmcategoriastienda.h"

#include <QCoreApplication>
#include <QLabel>

#include "interfaces/pos/frmeditarcuentacontablelinea.h"
#include "interfaces/pos/ventascategorias.h"
#include "interfaces/pos/verificacioncategorias.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"

namespace lib {

VentanaCategoriasTienda::VentanaCategoriasTienda(const QString& nombre, const QString& titulo, VarianteCategorias v,
                                                 QWidget* padre)
    : VentanaTienda(nombre, titulo, padre), v_(v)
{
}

// Returns a reference to one static function shared by every window. Whatever is assigned stays
// until it is replaced, and while it is empty the real dialog is used.
std::function<int(const QVector<Categoria>&)>& VentanaCategoriasTienda::dialogoPrueba()
{
    static std::function<int(const QVector<Categoria>&)> f;
    return f;
}

std::unique_ptr<InterfazTienda> VentanaCategoriasTienda::crearInterfaz(Conexion& contable, Conexion& tienda,
                                                                       const ParametrosTienda& p)
{
    return std::make_unique<VentasCategorias>(contable, tienda, p, v_);
}

bool VentanaCategoriasTienda::antesDeProcesar()
{
    // No run row here: the run leaves its one row when it posts.
    lblMensaje->setText(QStringLiteral("Estableciendo conexión con el Servidor ") + ajustesTienda().servidor + QStringLiteral("..."));
    // Draws the label at once; setText alone would wait for the event loop, which cannot run while
    // the connection is being made.
    lblMensaje->repaint();
    return true;
}

bool VentanaCategoriasTienda::despuesDeConectar()
{
    VerificacionCategorias v(Conexion::principal(), sesion(), v_);
    v.progreso = [this](const QString& t) {
        lblMensaje->setText(t);
        lblMensaje->repaint();
    };
    v.dialogo = [this](const QVector<Categoria>& faltan) {
        // When set, this function answers instead of the modal dialog and must return the same
        // kind of number as Respuesta.
        if (const auto& f = dialogoPrueba())
            return f(faltan);
        frmEditarCuentaContableLinea d(faltan, this);
        d.exec();
        return d.Respuesta();
    };
    // A failed check shows its own message and returns false; a successful one passes without
    // showing anything.
    if (const Resultado r = v.FaltanCuentasCategorias(); !r) {
        r.mostrar(this);
        return false;
    }
    return true;
}

frmInterfazContablePuntoDeVentaPerfumeria::frmInterfazContablePuntoDeVentaPerfumeria(QWidget* padre)
    : VentanaCategoriasTienda(QStringLiteral("frmInterfazContablePuntoDeVentaPerfumeria"),
                              QStringLiteral("Interfaz Contable del Punto de Venta (Perfumeria)"), VarianteCategorias::Perfumeria,
                              padre)
{
}

frmInterfazContablePuntoDeVentaClasificacion::frmInterfazContablePuntoDeVentaClasificacion(QWidget* padre)
    : VentanaCategoriasTienda(QStringLiteral("frmInterfazContablePuntoDeVentaClasificacion"),
                              QStringLiteral("Interfaz de Punto de Venta (Categorias)"), VarianteCategorias::Clasificacion, padre)
{
}

// Each class is registered under the same name its constructor passes to the base window, so a
// renaming has to change both.
LIBRANTA_VENTANA(frmInterfazContablePuntoDeVentaPerfumeria, "frmInterfazContablePuntoDeVentaPerfumeria", TipoVentana::Hija)
LIBRANTA_VENTANA(frmInterfazContablePuntoDeVentaClasificacion, "frmInterfazContablePuntoDeVentaClasificacion",
                 TipoVentana::Hija)

} // namespace lib
