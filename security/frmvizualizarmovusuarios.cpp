/*
 * Works as a one-shot command inside Cargar: it checks that there is something to list, lets the
 * user pick a row and reports it in a message. No path returns early, and database errors are
 * caught, so each of these outcomes ends at descargar.
 */
#include "security/frmvizualizarmovusuarios.h"

#include "database/conexion.h"
#include "security/autores.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/protocolo.h"
#include "shell/registroventanas.h"

namespace lib {

frmVizualizarMovUsuarios::frmVizualizarMovUsuarios()
{
    setObjectName(QStringLiteral("frmVizualizarMovUsuarios"));
    setWindowTitle(QStringLiteral("Vizualizar Movimientos de Usuarios"));
    fijarHija(true);
}

// Everything happens before the window would be shown; it then closes.
void frmVizualizarMovUsuarios::Cargar()
{
    sesion().ManejoGenerico = false;
    AutoresComprobantes autores(Conexion::principal());
    try {
        if (!autores.hayRegistro()) {
            // Without the journal's work table nothing is being keyed.
            msgInformacion(QStringLiteral("No hay datos registrados."), QString());
        } else {
            const QStringList fila = Protocolo::principal().mostrarCatalogo(AutoresComprobantes::sql(), {});
            // An empty row, or one whose first column is empty, counts as no choice and ends
            // without a message.
            if (!fila.isEmpty() && !fila.first().isEmpty())
                msgInformacion(AutoresComprobantes::mensaje(fila));
        }
    } catch (const ErrorBD& e) {
        msgError(e);
    }
    descargar();
}

LIBRANTA_VENTANA(frmVizualizarMovUsuarios, "frmVizualizarMovUsuarios", TipoVentana::Hija)

} // namespace lib
