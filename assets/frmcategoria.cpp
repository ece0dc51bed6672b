/*
 * Edits one asset category through two text boxes that the inherited catalogue handling loads from
 * the statements Categorias supplies. Saving gathers both boxes into one DatosCategoria and hands
 * it to Categorias, which also does the deletion and supplies the report statement that Imprimir
 * passes on. The window itself holds no state beyond the boxes and the inherited record action.
 */
#include "assets/frmcategoria.h"

#include <QFormLayout>
#include <QGroupBox>

#include "assets/categorias.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

frmCategoria::frmCategoria(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCategoria"));
    setWindowTitle(QStringLiteral("Categorias de Activos"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), Categorias::kLargoCodigo,
                          CajaEnterAvanza | CajaMayusculas);
    txtCodigo->setMaximumWidth(50);
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), Categorias::kLargoNombre,
                          CajaEnterAvanza | CajaMayusculas);
    txtNombre->setMinimumWidth(300);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    l->addWidget(Frame1);
    l->addStretch();
    declararControles({txtCodigo, txtNombre}, columnasCategoria());
}

void frmCategoria::Cargar()
{
    cargarCatalogo(Categorias::sqlPrimero(Conexion::principal().dialecto()), Categorias::sqlBusqueda());
}

bool frmCategoria::Guardar()
{
    // The flag is true only while the record action is AccNuevo, so saving under any other action
    // is passed on as a change to a category that exists already.
    const Resultado r = Categorias(Conexion::principal()).guardar(datosControles<DatosCategoria>(),
                                                                  accionRegistro() == AccNuevo);
    // The outcome is shown whether the save worked or not; only r.ok() tells the caller which it
    // was.
    r.mostrar(this);
    return r.ok();
}

bool frmCategoria::Eliminar() { return Categorias(Conexion::principal()).eliminar(txtCodigo->text()); }

void frmCategoria::Imprimir() { imprimir(Categorias::reporte(sesion()), "crpDocumento.rpt", "Categorias"); }

LIBRANTA_VENTANA(frmCategoria, "frmCategoria", TipoVentana::Hija)

} // namespace lib
