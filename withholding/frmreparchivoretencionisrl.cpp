/*
 * Writes one month of ISLR withholdings to a new workbook. Imprimir checks the year and hands
 * month and year to ExportarRetencionesExcel, which reads the rows, asks for a file name, writes,
 * and then offers to open the result. The save dialog and the opening program are replaceable
 * functions shared by all windows of this class. An existing file is refused, not overwritten.
 */
#include "withholding/frmreparchivoretencionisrl.h"

#include <QFileDialog>
#include <QFileInfo>

#include "database/conexion.h"
#include "database/errores.h"
#include "ledgers/exportacion.h"
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"
#include "withholding/libroislr.h"

namespace lib {

namespace {

const QString kTitulo = QStringLiteral("Archivo de Retención ISRL");
const QString kFiltroExcel = QStringLiteral("Excel (*.xlsx)");

} // namespace

frmRepArchivoRetencionISRL::frmRepArchivoRetencionISRL(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepArchivoRetencionISRL"));
    setWindowTitle(kTitulo);
    QGroupBox* fraPeriodo = crearMarco();
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), fraPeriodo, QStringLiteral("Mes"));
    txtAno = crearCajaAno(fraPeriodo, 1);
    QGroupBox* fraVisualizar = crearMarco(QStringLiteral("Visualizar en"));
    fraVisualizar->setObjectName(QStringLiteral("fraVisualizar"));
    optTipo = new QRadioButton(QStringLiteral("Archivo de excel"), fraVisualizar);
    optTipo->setObjectName(QStringLiteral("optTipo"));
    // The only choice in its frame, set from the start because Imprimir does nothing without it.
    optTipo->setChecked(true);
    agregarFila(fraVisualizar, QString(), optTipo);
}

// The function lives in a local static and is returned by reference, so assigning to the result
// replaces the dialog for every later call, in any window of the class.
frmRepArchivoRetencionISRL::DialogoGuardar& frmRepArchivoRetencionISRL::dialogoGuardar()
{
    static DialogoGuardar d = [](QWidget* padre, const QString& propuesto, const QString& filtro) {
        // The dialog's own overwrite question is turned off because SeleccionarArchivoExcel
        // refuses an existing file outright; asking first would offer a choice that is then
        // denied.
        return QFileDialog::getSaveFileName(padre, QString(), propuesto, filtro, nullptr, QFileDialog::DontConfirmOverwrite);
    };
    return d;
}

frmRepArchivoRetencionISRL::AbrirArchivo& frmRepArchivoRetencionISRL::abrirArchivo()
{
    static AbrirArchivo a = &AbrirConPrograma;
    return a;
}

void frmRepArchivoRetencionISRL::Cargar()
{
    cargarReporte();
}

void frmRepArchivoRetencionISRL::Imprimir()
{
    // The year is read as a number (a year of the books), never as text of
    // the statement.
    const int ano = anoVerificado();
    // A year of 0 means that anoVerificado did not accept the box, and nothing is exported.
    if (!ano || !optTipo->isChecked())
        return;
    try {
        // The list counts from 0 and the query from 1: the first entry, index 0, is passed as
        // month 1.
        ExportarRetencionesExcel(cmbMes->currentIndex() + 1, ano);
    } catch (const ErrorBD& e) {
        // Handlers are tried in order, so a database error gets its own message here before the
        // general handler below can take it.
        Mensajes::mostrar(mensajeDeError(e, Icono::Exclamacion, QStringLiteral("Información")), this);
    } catch (const std::exception& e) {
        msgExclamacion(QString::fromUtf8(e.what()));
    }
}

void frmRepArchivoRetencionISRL::ExportarRetencionesExcel(int mes, int ano)
{
    // The withholdings of the company the session works in, never those of
    // the other companies kept in the same database.
    const Recordset filas = LibroRetencionIslr(Conexion::principal()).lista(mes, ano, sesion().EmpresaActual);
    // The rows are read before the name is asked, so a month without withholdings ends quietly
    // with no dialog and no file.
    if (filas.vacio())
        return;
    const QString ruta = SeleccionarArchivoExcel();
    if (ruta.isEmpty())
        return;
    if (const Resultado r = LibroRetencionIslr::escribir(filas, ruta); !r) {
        r.mostrar(this);
        return;
    }
    // The conditions run from left to right: the file is opened only after a yes and only if an
    // opener is set. The message about a missing program appears only when that opener returns
    // false.
    if (msgPregunta(QStringLiteral("Desea abrir el archivo generado...?"), QStringLiteral("Información")) && abrirArchivo()
        && !abrirArchivo()(ruta))
        msgInformacion(MensajeSinPrograma(ruta));
}

QString frmRepArchivoRetencionISRL::SeleccionarArchivoExcel()
{
    const QString propuesto = RutaPropuesta(kTitulo, QStringLiteral("xlsx"));
    // With no dialog function set the name is empty, the same as a cancelled dialog.
    const QString elegido = dialogoGuardar() ? dialogoGuardar()(this, propuesto, kFiltroExcel) : QString();
    const QString ruta = ExportacionLibro::conExtension(elegido);
    if (ruta.isEmpty())
        return QString();
    // The test uses the name after conExtension, which is the one that will be written; testing
    // the name as typed could miss an existing workbook.
    if (QFileInfo::exists(ruta)) {
        msgExclamacion(QStringLiteral("El archivo ya existe...!"));
        return QString();
    }
    return ruta;
}

LIBRANTA_VENTANA(frmRepArchivoRetencionISRL, "frmRepArchivoRetencionISRL", TipoVentana::Hija)

} // namespace lib
