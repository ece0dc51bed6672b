/*
 * Runs three windows that take the auxiliary ledger over a range of months, two as printed reports
 * and one as an Excel workbook. The base class lays out the shared controls and turns them into a
 * ConsultaLibro. The printing windows go through consultaVerificada, which checks year and months
 * and adds the fiscal-year start before the query's arguments reach imprimirLibro. The export
 * takes the plain consulta once the year is accepted, reads the rows, asks for a file name, writes
 * the workbook and offers to open it.
 */
#include "ledgers/frmlibrosanuales.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "database/conexion.h"
#include "ledgers/exportacion.h"
#include "ledgers/reportes.h"
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

const QString kAprobar = opcion::Aprobar;
const QString kFiltroExcel = QStringLiteral("Excel (*.xlsx)");

// The wait cursor while the rows are read and the workbook written.
class Espera {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. Tying the pair to a
    // scope keeps them matched on an early return or an exception too.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and unbalance Qt's stack.
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
};

} // namespace

// ---------------------------------------------------------------- shared

VentanaLibroAnual::VentanaLibroAnual(const QString& nombre, const QString& titulo, QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    QGroupBox* periodo = crearMarco();
    cmbDesde = crearListaMeses(QStringLiteral("cmbDesde"), periodo, QStringLiteral("Desde"));
    cmbHasta = crearListaMeses(QStringLiteral("cmbHasta"), periodo, QStringLiteral("Hasta"), 1);
    txtAno = crearCajaAno(periodo, 2);
    chkConsolidado = crearConsolidado(periodo, 3);
    cuentas = crearRangoCuentas();
    terceros = crearRangoTerceros();
}

// Leaves anoDesde, anoHasta and inicioEjercicio unset; consultaVerificada fills them, because they
// need the database.
ConsultaLibro VentanaLibroAnual::consulta(int ano) const
{
    const Sesion& s = sesion();
    ConsultaLibro q;
    q.ano = ano;
    // The list counts from 0 and the query from 1: index 0 gives month 1, index 11 gives month 12.
    q.mesDesde = cmbDesde->currentIndex() + 1;
    q.mesHasta = cmbHasta->currentIndex() + 1;
    q.empresa = s.EmpresaActual;
    q.matriz = s.MatrizActual;
    q.consolidado = consolidado();
    q.cuentaDesde = cuentas.desde->text();
    q.cuentaHasta = cuentas.hasta->text();
    q.terceroDesde = terceros.desde->text();
    q.terceroHasta = terceros.hasta->text();
    q.encabezado = EncabezadoLibro::deSesion(s);
    return q;
}

std::optional<ConsultaLibro> VentanaLibroAnual::consultaVerificada()
{
    const int ano = anoVerificado();
    // Zero means there is no usable year, so the run ends before the database is asked.
    if (!ano)
        return std::nullopt;
    ConsultaLibro q = consulta(ano);
    Conexion& c = Conexion::principal();
    RangoMeses rango;
    if (const Resultado r = verificarRangoMeses(mesCierre(c, QDate(ano, q.mesDesde, 1)), q.mesDesde, q.mesHasta, ano, &rango);
        !r) {
        r.mostrar(this);
        return std::nullopt;
    }
    // These years come from the month check, not straight from the box, and the fiscal-year start
    // below is looked up with the first of them.
    q.anoDesde = rango.anoDesde;
    q.anoHasta = rango.anoHasta;
    q.inicioEjercicio = inicioEjercicio(c, QDate(rango.anoDesde, q.mesDesde, 1));
    return q;
}

// ---------------------------------------------------------------- annual

frmRepLibroAuxiliarAnalitico::frmRepLibroAuxiliarAnalitico(QWidget* padre)
    : VentanaLibroAnual(QStringLiteral("frmRepLibroAuxiliarAnalitico"), QStringLiteral("Libros Auxiliares (Anual)"), padre)
{
}

void frmRepLibroAuxiliarAnalitico::Imprimir()
{
    // The check reads the database as well, so it runs inside ejecutarReporte together with the
    // printing. An empty optional skips the print call.
    ejecutarReporte([&] {
        if (const auto q = consultaVerificada())
            imprimirLibro(RutinaLibroAuxiliarAnual, q->argumentos(), ReporteAuxiliarExpandido, TituloLibroAnual);
    });
}

frmRepLibroAuxiliarDetallado::frmRepLibroAuxiliarDetallado(QWidget* padre)
    : VentanaLibroAnual(QStringLiteral("frmRepLibroAuxiliarDetallado"), QStringLiteral("Libros Auxiliares (Anual Detallado)"),
                        padre)
{
}

void frmRepLibroAuxiliarDetallado::Imprimir()
{
    ejecutarReporte([&] {
        if (const auto q = consultaVerificada())
            imprimirLibro(RutinaLibroAuxiliarDetallado, q->argumentos(), ReporteAuxiliarDetallado, TituloLibroAnual,
                          kHorizontal);
    });
}

// ---------------------------------------------------------------- export

frmExpLibroAuxiliarDetallado::frmExpLibroAuxiliarDetallado(QWidget* padre)
    : VentanaLibroAnual(QStringLiteral("frmExpLibroAuxiliarDetallado"),
                        QStringLiteral("Exportar Libros Auxiliares (Anual Detallado)"), padre)
{
}

// Returns a reference to a static built on first use, so assigning to it replaces the dialog for
// later exports from any instance of the window.
frmExpLibroAuxiliarDetallado::DialogoGuardar& frmExpLibroAuxiliarDetallado::dialogoGuardar()
{
    static DialogoGuardar d = [](QWidget* padre, const QString& propuesto, const QString& filtro) {
        // Qt's own overwrite question is off because ElegirArchivoExcel refuses an existing file
        // itself, after the extension is settled.
        return QFileDialog::getSaveFileName(padre, QString(), propuesto, filtro, nullptr, QFileDialog::DontConfirmOverwrite);
    };
    return d;
}

frmExpLibroAuxiliarDetallado::AbrirArchivo& frmExpLibroAuxiliarDetallado::abrirArchivo()
{
    static AbrirArchivo a = &AbrirConPrograma;
    return a;
}

void frmExpLibroAuxiliarDetallado::Cargar()
{
    VentanaLibroAnual::Cargar();
    tlbregistro()->habilitar(kAprobar, true);
}

// Counterpart of the disabling in Aprobar. The outcome is ignored, so the button also comes back
// after a failed or cancelled export.
void frmExpLibroAuxiliarDetallado::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccAprobar)
        tlbregistro()->habilitar(kAprobar, true);
}

void frmExpLibroAuxiliarDetallado::Aprobar()
{
    const int ano = anoVerificado();
    if (!ano)
        return;
    // One export at a time: the button comes back after it.
    tlbregistro()->habilitar(kAprobar, false);
    try {
        ExportarAuxiliarExcel(consulta(ano));
    } catch (const ErrorBD& e) {
        Mensajes::mostrar(mensajeDeError(e, Icono::Exclamacion, QStringLiteral("Información")));
    } catch (const std::exception& e) {
        msgExclamacion(QString::fromUtf8(e.what()));
    }
}

void frmExpLibroAuxiliarDetallado::ExportarAuxiliarExcel(const ConsultaLibro& q)
{
    Recordset filas;
    {
        // The inner block ends the wait cursor before the save dialog opens.
        Espera espera;
        filas = ExportacionLibro(Conexion::principal()).lineas(q);
    }
    // Without rows the export ends here, before a file name is asked for.
    if (filas.vacio())
        return;
    const QString ruta = ElegirArchivoExcel();
    if (ruta.isEmpty())
        return;
    {
        Espera espera;
        if (const Resultado r = ExportacionLibro::escribir(filas, ruta); !r) {
            r.mostrar(this);
            return;
        }
    }
    // Evaluated left to right: a "no" opens nothing, and an empty function is skipped because
    // calling it would throw. The message appears just when the opener returns false.
    if (msgPregunta(QStringLiteral("Desea abrir el archivo generado...?"), QStringLiteral("Información"))
        && abrirArchivo() && !abrirArchivo()(ruta))
        msgInformacion(MensajeSinPrograma(ruta));
}

QString frmExpLibroAuxiliarDetallado::ElegirArchivoExcel()
{
    const QString propuesto = RutaPropuesta(QStringLiteral("Libro Auxiliar (Anual Detallado)"), QStringLiteral("xlsx"));
    const QString elegido = dialogoGuardar() ? dialogoGuardar()(this, propuesto, kFiltroExcel) : QString();
    // The extension is settled before the existence test, so the name tested is the name written.
    // The check below relies on an empty choice staying empty.
    const QString ruta = ExportacionLibro::conExtension(elegido);
    if (ruta.isEmpty())
        return QString();
    // An existing file is never replaced; the empty result makes the caller stop just as it does
    // for a cancelled dialog.
    if (QFileInfo::exists(ruta)) {
        msgExclamacion(QStringLiteral("El archivo ya existe...!"));
        return QString();
    }
    return ruta;
}

LIBRANTA_VENTANA(frmRepLibroAuxiliarAnalitico, "frmRepLibroAuxiliarAnalitico", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepLibroAuxiliarDetallado, "frmRepLibroAuxiliarDetallado", TipoVentana::Hija)
LIBRANTA_VENTANA(frmExpLibroAuxiliarDetallado, "frmExpLibroAuxiliarDetallado", TipoVentana::Hija)

} // namespace lib
