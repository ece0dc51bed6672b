/*
 * Prints the declaration of IVA withheld between two dates received. Cargar proposes the range,
 * the user may change it, and Imprimir turns the dates, the session and the connection's SQL
 * dialect into one report call.
 */
#include "withholding/frmreporteretiva.h"

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "withholding/declaracion.h"

namespace lib {

frmReporteRetIva::frmReporteRetIva(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmReporteRetIva"));
    setWindowTitle(declaracion_retencion::Titulo);
    QGroupBox* fraOrden = crearMarco(QStringLiteral("Fecha Recibido:"));
    fraOrden->setObjectName(QStringLiteral("fraOrden"));
    dtpDesde = crearSelectorFecha(fraOrden, QStringLiteral("dtpDesde"), QString(), CajaEnterAvanza);
    dtpHasta = crearSelectorFecha(fraOrden, QStringLiteral("dtpHasta"), QString(), CajaEnterAvanza);
    agregarFila(fraOrden, QStringLiteral("Desde:"), dtpDesde);
    agregarFila(fraOrden, QStringLiteral("Hasta:"), dtpHasta, 1);
}

void frmReporteRetIva::Cargar()
{
    cargarReporte();
    const QDate hoy = QDate::currentDate();
    // The range runs from the start of the current month to today: opened on 17 March, it proposes
    // 1 to 17 March.
    dtpDesde->setDate(primerDiaDelMes(hoy));
    dtpHasta->setDate(hoy);
}

void frmReporteRetIva::Imprimir()
{
    try {
        // Building the call and running it share one try block, so an exception from either
        // becomes a message over this window.
        ejecutarLlamada(llamadaDeclaracion(Conexion::principal().dialecto(), sesion(), dtpDesde->date(), dtpHasta->date()));
    } catch (const std::exception& e) {
        Mensajes::mostrar(mensajeDeError(e, Icono::Exclamacion, sesion().NombreDelSistema), this);
    }
}

LIBRANTA_VENTANA(frmReporteRetIva, "frmReporteRetIva", TipoVentana::Hija)

} // namespace lib
