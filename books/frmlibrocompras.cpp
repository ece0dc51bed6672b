/*
 * Window that asks for the range, company and kind of date of the purchases book and opens its
 * preview. Imprimir validates the controls and then calls GenerarLibroCompras, which gathers them
 * with the session's data into one query, chooses the layout and passes the query's arguments to
 * the report routine.
 */
#include "books/frmlibrocompras.h"

#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"

namespace lib {

frmLibroCompras::frmLibroCompras(QWidget* padre) : VentanaLibro(padre)
{
    setObjectName(QStringLiteral("frmLibroCompras"));
    setWindowTitle(QStringLiteral("Libro de Compras"));
    QGroupBox* tipo = crearMarco();
    cmbTipo = new QComboBox(tipo);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The order matters: the index of each item is compared with PorFechaContabilizacion and
    // PorFechaDocumento.
    cmbTipo->addItems({QStringLiteral("POR FECHA DE CONTABILIZACION"), QStringLiteral("POR FECHA DEL DOCUMENTO")});
    enterComoTab(cmbTipo);
    agregarFila(tipo, QString(), cmbTipo);
}

void frmLibroCompras::Cargar()
{
    cargarLibro(true);
    cmbTipo->setCurrentIndex(PorFechaContabilizacion);
}

ConsultaLibroCompras frmLibroCompras::consulta() const
{
    const Sesion& s = sesion();
    ConsultaLibroCompras q;
    q.matriz = normalizarCodigo(s.MatrizActual);
    q.empresa = empresaElegida();
    q.consolidado = consolidado();
    // Any index other than PorFechaDocumento, including the -1 of an empty selection, counts as
    // the accounting date.
    q.tipoFecha = cmbTipo->currentIndex() == PorFechaDocumento ? PorFechaDocumento : PorFechaContabilizacion;
    q.desde = desde();
    q.hasta = hasta();
    q.nombreMatriz = s.NombreMatrizActual;
    return q;
}

void frmLibroCompras::Imprimir()
{
    if (!ValidarControles(*this))
        return;
    GenerarLibroCompras();
}

void frmLibroCompras::GenerarLibroCompras()
{
    ejecutarReporte([&] {
        const ConsultaLibroCompras q = consulta();
        // The range, the head company choice, the withholding agent flag and the existence of an
        // import account decide both the layout file and its paper.
        const ReporteLibroCompras r = elegirReporteLibroCompras(
            q.desde, casaMatrizElegida(), sesion().AgenteRetencionEmpresa == 1, ExisteCuentaImportacion(Conexion::principal()));
        // Registered before ImprimirReporte, whose origin refers to this routine.
        registrarRutinaLibroCompras();
        ImprimirReporte(OrigenReporte::rutina(RutinaLibroCompras, q.argumentos()),
                        sesion().RutaReporteActual + QLatin1Char('/') + r.archivo, TituloLibroCompras, ReporteVistaPrevia,
                        2, QString(), true, r.papel, QString());
    });
}

LIBRANTA_VENTANA(frmLibroCompras, "frmLibroCompras", TipoVentana::Hija)

} // namespace lib
