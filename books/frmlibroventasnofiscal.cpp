/*
 * Prints the sales book of one company or of the whole group from a single query built off the
 * controls. Imprimir validates the controls, then the build reads the book's lines to choose a
 * layout and hands the same query's arguments to the registered report routine.
 */
#include "books/frmlibroventasnofiscal.h"

#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"

namespace lib {

frmLibroVentasNoFiscal::frmLibroVentasNoFiscal(QWidget* padre) : VentanaLibro(padre)
{
    setObjectName(QStringLiteral("frmLibroVentasNoFiscal"));
    setWindowTitle(QStringLiteral("Libro de Ventas"));
}

void frmLibroVentasNoFiscal::Cargar() { cargarLibro(false); }

ConsultaLibroVentasNoFiscal frmLibroVentasNoFiscal::consulta() const
{
    const Sesion& s = sesion();
    ConsultaLibroVentasNoFiscal q;
    q.matriz = normalizarCodigo(s.MatrizActual);
    q.empresa = empresaElegida();
    q.consolidado = consolidado();
    q.desde = desde();
    q.hasta = hasta();
    return q;
}

void frmLibroVentasNoFiscal::Imprimir()
{
    if (!ValidarControles(*this))
        return;
    GenerarLibroVentasNoFiscal();
}

void frmLibroVentasNoFiscal::GenerarLibroVentasNoFiscal()
{
    ejecutarReporte([&] {
        // Taken once, so the layout choice and the printed report work from the same company and
        // range.
        const ConsultaLibroVentasNoFiscal q = consulta();
        const auto reporte = reporteLibroVentasNoFiscal(lineasLibroVentasNoFiscal(Conexion::principal(), q));
        // No layout is reported as a book without sales; there is no separate message for rates.
        if (!reporte) {
            Mensajes::mostrar({MensajeSinVentas, sesion().NombreDelSistema, Icono::Informacion}, this);
            return;
        }
        registrarRutinaLibroVentasNoFiscal();
        // The layout name is appended as it comes, with no extension added here.
        ImprimirReporte(OrigenReporte::rutina(RutinaLibroVentasNoFiscal, q.argumentos()),
                        sesion().RutaReporteActual + QLatin1Char('/') + *reporte, TituloLibroVentas, ReporteVistaPrevia, 2,
                        QString(), true, 1, QString());
    });
}

LIBRANTA_VENTANA(frmLibroVentasNoFiscal, "frmLibroVentasNoFiscal", TipoVentana::Hija)

} // namespace lib
