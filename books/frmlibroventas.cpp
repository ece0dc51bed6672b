/*
 * Prints the sales book that fits the head company and the company chosen. Cargar reads the head
 * company's mode into modo_ and fills the controls, and Imprimir tests that mode, so Cargar has to
 * run first. Imprimir then sends a branch to the branch build and the head company to the
 * consolidated build for one rate set. Both builds run inside ejecutarReporte, query the data to
 * choose a layout, and register their routines before ImprimirReporte gets the routine's name and
 * arguments.
 */
#include "books/frmlibroventas.h"

#include "books/libroventassucursal.h"
#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/codigos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"

namespace lib {

// The code is bound twice, so only the row of a company that is its own head matches. With no such
// row, or a null mark, toInt gives 0, which is ConLibro.
int modoLibroVentasFiscal(Conexion& c, const QString& matriz)
{
    return c.valor(QStringLiteral("SELECT LibroVentasFiscal FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                   {matriz, matriz})
        .toInt();
}

QString mensajeSinLayout(const Decimal& tasa)
{
    return QStringLiteral("No hay un formato del Libro de Ventas para la alícuota %1%.").arg(tasa.toString(2));
}

frmLibroVentas::frmLibroVentas(QWidget* padre) : VentanaLibro(padre)
{
    setObjectName(QStringLiteral("frmLibroVentas"));
    setWindowTitle(QStringLiteral("Libro de Ventas (Impresora Fiscal)"));
    QGroupBox* orden = crearMarco(QStringLiteral("Ordenado por:"));
    optCriterioOrdenamiento = new QRadioButton(QStringLiteral("Fecha"), orden);
    optCriterioOrdenamiento->setObjectName(QStringLiteral("optCriterioOrdenamiento"));
    Option1 = new QRadioButton(QStringLiteral("Caja"), orden);
    Option1->setObjectName(QStringLiteral("Option1"));
    agregarFila(orden, QString(), optCriterioOrdenamiento, 0);
    agregarFila(orden, QString(), Option1, 1);
    // Radio buttons of one parent exclude each other, so the code reads this one alone: unchecked
    // means Option1.
    optCriterioOrdenamiento->setChecked(true);
}

void frmLibroVentas::Cargar()
{
    const Sesion& s = sesion();
    modo_ = modoLibroVentasFiscal(Conexion::principal(), normalizarCodigo(s.MatrizActual));
    // Mode 1 also loads the ordinary company list; Imprimir is what turns it away.
    if (modo_ != SinLibroNoContribuyentes) {
        cargarLibro(false);
        return;
    }
    // The customers' list of that head company: "TODOS" and the third
    // parties named like "NO CONTRIBUYENTE".
    cargarReporte();
    dtpDesde->setDate(QDate::currentDate());
    dtpHasta->setDate(QDate::currentDate());
    // Holds back the combo's signals to the end of the method, so neither filling it nor selecting
    // the first entry runs the handlers of a user's choice.
    const QSignalBlocker b(cmbSucursal);
    ConfigurarControlDatos(cmbSucursal,
                           QStringLiteral("SELECT Codigo, Nombre FROM TERCERO WHERE Nombre LIKE ? "
                                          "UNION SELECT ?, ? FROM TERCERO WHERE Codigo = ? ORDER BY 2"),
                           QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                           {QStringLiteral("%NO CONTRIBUYENTE%"), QStringLiteral("0"), QStringLiteral("TODOS"),
                            tipo_comprobante::ninguno()});
    cmbSucursal->setTextoLigado(QStringLiteral("0"));
}

ConsultaLibroVentas frmLibroVentas::consulta() const
{
    const Sesion& s = sesion();
    ConsultaLibroVentas q;
    q.matriz = normalizarCodigo(s.MatrizActual);
    q.consolidado = consolidado();
    q.porFecha = optCriterioOrdenamiento->isChecked();
    q.desde = desde();
    q.hasta = hasta();
    // The last day alone decides the rate set; generarConsolidado overwrites it with the set it
    // was called for.
    q.tasas = tasasDelRango(q.hasta);
    return q;
}

void frmLibroVentas::mostrarInformacion(const QString& texto)
{
    Mensajes::mostrar({texto, sesion().NombreDelSistema, Icono::Informacion}, this);
}

void frmLibroVentas::Imprimir()
{
    if (!ValidarControles(*this))
        return;
    // Modes 1 and 2 both stop here, before any query for the book.
    if (modo_ != ConLibro) {
        mostrarInformacion(MensajeSinLibroFiscal);
        return;
    }
    // Comes before the split below, so it covers branch and consolidated books alike.
    if (const Resultado r = rolesDelLibroVentas(Conexion::principal(), normalizarCodigo(sesion().MatrizActual),
                                                empresaElegida(), consolidado(), desde(), hasta());
        !r) {
        r.mostrar(this);
        return;
    }
    if (!casaMatrizElegida()) {
        GenerarLibroVentasSucursal();
        return;
    }
    // The consolidated layout serves one rate set, taken from the last day, so the range must not
    // span two. Branch books have left by now and skip this test.
    if (const Resultado r = rangoDeUnJuegoDeTasas(desde(), hasta()); !r) {
        r.mostrar(this);
        return;
    }
    if (tasasDelRango(hasta()) == TasasLibroVentas::De12)
        GenerarLibroVentasConsolidado();
    else
        GenerarLibroVentasConsolidado16();
}

void frmLibroVentas::generarConsolidado(TasasLibroVentas tasas)
{
    ejecutarReporte([&] {
        ConsultaLibroVentas q = consulta();
        q.tasas = tasas;
        // These lines only detect an empty book and choose the layout; the report's routine
        // receives q's arguments, not the lines.
        const QVector<LineaLibroVentas> lineas = ConsolidadoVentas(Conexion::principal()).lineas(q);
        if (lineas.isEmpty()) {
            mostrarInformacion(MensajeSinVentas);
            return;
        }
        const auto reporte = reporteLibroVentasFiscal(lineas, tasas);
        if (!reporte) {
            mostrarInformacion(mensajeSinLayout(tasaMayor(lineas)));
            return;
        }
        registrarRutinaLibroVentasConsolidado();
        ImprimirReporte(OrigenReporte::rutina(RutinaLibroVentasConsolidado, q.argumentos()),
                        sesion().RutaReporteActual + QLatin1Char('/') + *reporte + QStringLiteral(".rpt"), TituloLibroVentas,
                        ReporteVistaPrevia, 2, QString(), true, 5, QString());
    });
}

void frmLibroVentas::GenerarLibroVentasSucursal()
{
    ejecutarReporte([&] {
        const Sesion& s = sesion();
        Conexion& c = Conexion::principal();
        const QString matriz = normalizarCodigo(s.MatrizActual);
        const QString sucursal = empresaElegida();
        const bool exenta = sucursalExenta(c, matriz, sucursal);
        const QVector<Decimal> tasas = tasasSucursal(c, matriz, sucursal, desde(), hasta());
        // No rates in the range counts as no sales. This test must precede tasas.first() below,
        // which needs a non-empty list.
        if (tasas.isEmpty()) {
            mostrarInformacion(MensajeSinVentas);
            return;
        }
        const LibroSucursal libro = elegirLibroSucursal(tasas, exenta);
        if (libro.archivo.isEmpty()) {
            mostrarInformacion(mensajeSinLayout(tasas.first()));
            return;
        }
        registrarProcedimientosSucursal();
        // The procedure chosen with the layout also decides the argument list, and the paper comes
        // from the same choice. The order goes as a sort text: by date first, or with Option1 by
        // Serie and then date. The consolidated book passes an empty sort text and carries its
        // order in q.porFecha.
        ImprimirReporte(OrigenReporte::rutina(libro.procedimiento,
                                              argumentosSucursal(libro.procedimiento, matriz, sucursal, nombreElegido(),
                                                                 desde(), hasta())),
                        s.RutaReporteActual + QLatin1Char('/') + libro.archivo, TituloLibroVentas, ReporteVistaPrevia, 2,
                        QString(), true, libro.papel,
                        optCriterioOrdenamiento->isChecked() ? QStringLiteral("Fecha, Nombre, Tipo DESC")
                                                             : QStringLiteral("Serie, Fecha, Nombre, Tipo DESC"));
    });
}

LIBRANTA_VENTANA(frmLibroVentas, "frmLibroVentas", TipoVentana::Hija)

} // namespace lib
