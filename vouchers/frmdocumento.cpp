/*
 * Builds the catalogue form for document types and ties its controls to columnasDocumento(), so
 * one column list describes the record that datos() collects. Loading hands the first-record and
 * search statements to the catalogue, while saving and deleting build a Documentos on the main
 * connection for that one call. The status options are bound with their own conversion and are
 * read again from the database by code after certain actions.
 */
#include "vouchers/frmdocumento.h"

#include <QFormLayout>
#include <QGroupBox>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "vouchers/marcostatus.h"
#include "services/mensajes.h"

namespace lib {

frmDocumento::frmDocumento(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmDocumento"));
    setWindowTitle(QStringLiteral("Documentos"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), Documentos::kLargoCodigo,
                          CajaEnterAvanza);
    txtCodigo->setMaximumWidth(50);
    // The name is kept in capitals: shown so when the user leaves the box.
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), Documentos::kLargoNombre,
                          CajaEnterAvanza | CajaMayusculas);
    txtNombre->setMinimumWidth(300);
    // What goes past the limit is dropped.
    TxtObservacion = crearCajaLineas(Frame1, QStringLiteral("TxtObservacion"), QStringLiteral("C_OB_Observacion"),
                                     Documentos::kLargoObservacion);
    TxtObservacion->setMaximumHeight(70);
    chkCompraExcenta = crearCasilla(Frame1, QStringLiteral("chkCompraExcenta"),
                                    QStringLiteral("Documento de factura exenta (Libro de compras y Ventas)"),
                                    QStringLiteral("C_NO_CompraExcenta"));
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    f->addRow(QStringLiteral("Observación"), TxtObservacion);
    f->addRow(QString(), chkCompraExcenta);
    l->addWidget(Frame1);
    optStatus = new MarcoStatus(this);
    l->addWidget(optStatus);
    l->addStretch();

    declararControles({txtCodigo, txtNombre, TxtObservacion, chkCompraExcenta, optStatus}, columnasDocumento());
    mapaControles<DatosDocumento>().ligar(columnasDocumento(), optStatus, QStringLiteral("Status"), conversionMarcoStatus());
}

void frmDocumento::Cargar()
{
    cargarCatalogo(Documentos::sqlPrimero(Conexion::principal().dialecto()), Documentos::sqlBusqueda());
    // The options show "Activo" until an action reloads them.
}

DatosDocumento frmDocumento::datos() const { return datosControles<DatosDocumento>(); }

bool frmDocumento::Guardar()
{
    // The second argument is true only while the current action is AccNuevo, which is how guardar
    // tells a new record from an edited one.
    const Resultado r = Documentos(Conexion::principal()).guardar(datos(), accionRegistro() == AccNuevo);
    r.mostrar(this);
    return r.ok();
}

bool frmDocumento::Eliminar() { return eliminado(Documentos(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmDocumento::Imprimir() { imprimir(Documentos::reporte(sesion()), "crpDocumento.rpt", "Documentos"); }

// On a database error the message is shown and the options keep their previous state, because
// mostrar is never reached.
void frmDocumento::MostrarStatus(const QString& codigo)
{
    try {
        optStatus->mostrar(Documentos(Conexion::principal()).status(codigo));
    } catch (const ErrorBD& e) {
        msgError(e);
    }
}

void frmDocumento::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    // The outcome is ignored, so the options are reloaded after these three actions even when one
    // of them failed.
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccCancelar) {
        const QString k = txtCodigo->text().trimmed();
        // A blank code box looks up the status of code "0"; a box holding " 15 " is trimmed and
        // looks up "15".
        MostrarStatus(k.isEmpty() ? QStringLiteral("0") : k);
    }
}

LIBRANTA_VENTANA(frmDocumento, "frmDocumento", TipoVentana::Hija)

} // namespace lib
