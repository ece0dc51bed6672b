#include "vouchers/frmcomprobante.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "vouchers/marcostatus.h"
#include "services/mensajes.h"

namespace lib {

frmComprobante::frmComprobante(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmComprobante"));
    setWindowTitle(QStringLiteral("Comprobantes"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    // Only digits are taken: any other key is dropped.
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), Comprobantes::kLargoCodigo,
                          validadorDigitos(), CajaEnterAvanza);
    txtCodigo->setMaximumWidth(60);
    // The name is kept in capitals: shown so when the user leaves the box.
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), Comprobantes::kLargoNombre,
                          CajaEnterAvanza | CajaMayusculas);
    txtNombre->setMinimumWidth(360);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    l->addWidget(Frame1);

    auto* fraControles = new QGroupBox(QStringLiteral("Controles"), this);
    auto* g = new QGridLayout(fraControles);
    auto casilla = [&](const char* nombre, const char* texto, const char* tag, int fila, int col) {
        QCheckBox* k = crearCasilla(fraControles, QLatin1String(nombre), QString::fromUtf8(texto), QLatin1String(tag));
        g->addWidget(k, fila, col);
        return k;
    };
    chkActivoFijo = casilla("chkActivoFijo", "Control de Activo Fijo", "N_OB_ActivoFijo", 0, 0);
    chkAjustePorInflacion = casilla("chkAjustePorInflacion", "Control de Ajuste X Inflación", "N_OB_AjustePorInflacion", 1, 0);
    chkDepreciacion = casilla("chkDepreciacion", "Control de Depreciación", "N_OB_Depreciacion", 2, 0);
    chkAjusteDifCambio = casilla("chkAjusteDifCambio", "Ajuste Diferencia en Cambio", "N_OB_AjusteDifCambio", 3, 0);
    chkRetencionIVA = casilla("chkRetencionIVA", "Control de Retencón de IVA", "N_OB_RetencionIVA", 0, 1);
    chkConsolidacion = casilla("chkConsolidacion", "Consolidación", "N_OB_Consolidacion", 1, 1);
    chkEgreso = casilla("chkEgreso", "De Egreso", "N_OB_Egreso", 2, 1);
    l->addWidget(fraControles);
    optStatus = new MarcoStatus(this);
    l->addWidget(optStatus);
    l->addStretch();

    declararControles({txtCodigo, txtNombre, chkActivoFijo, chkAjustePorInflacion, chkDepreciacion, chkAjusteDifCambio,
                       chkRetencionIVA, chkConsolidacion, chkEgreso, optStatus},
                      columnasComprobante());
    mapaControles<DatosComprobante>().ligar(columnasComprobante(), optStatus, QStringLiteral("Status"),
                                            conversionMarcoStatus());
}

void frmComprobante::Cargar()
{
    cargarCatalogo(Comprobantes::sqlPrimero(Conexion::principal().dialecto()), Comprobantes::sqlBusqueda());
    Recordset* r = rcsConsulta();
    MostrarStatus(r && !r->vacio() ? r->valor(0, 0).toString() : QStringLiteral("0"));
}

DatosComprobante frmComprobante::datos() const { return datosControles<DatosComprobante>(); }

bool frmComprobante::Guardar()
{
    const Resultado r = Comprobantes(Conexion::principal()).guardar(datos(), accionRegistro() == AccNuevo);
    if (r)
        return true;
    // A second holder of a single-holder flag: its box is unchecked.
    if (auto* k = findChild<QCheckBox*>(r.foco()); k && k->isChecked())
        k->setChecked(false);
    r.mostrar(this);
    return false;
}

bool frmComprobante::Eliminar() { return eliminado(Comprobantes(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmComprobante::Imprimir() { imprimir(Comprobantes::reporte(sesion()), "crpTablas.rpt", "Comprobantes"); }

void frmComprobante::MostrarStatus(const QString& codigo)
{
    try {
        optStatus->mostrar(Comprobantes(Conexion::principal()).status(codigo));
    } catch (const ErrorBD& e) {
        msgError(e);
    }
}

void frmComprobante::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccCancelar) {
        const QString k = txtCodigo->text().trimmed();
        MostrarStatus(k.isEmpty() ? QStringLiteral("0") : k);
    }
}

LIBRANTA_VENTANA(frmComprobante, "frmComprobante", TipoVentana::Hija)

} // namespace lib
