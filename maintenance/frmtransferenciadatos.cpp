/*
 * Exports one company's data to a file or imports it back, in a window whose direction comes from
 * the session's ModoReporte at load time. Cargar fixes the mode, captions and proposed folder,
 * Activar turns away a branch when the transfer is consolidated, and Aprobar leads to
 * ExportarDatos or ImportarDatos. Both build the file name from the session's parent and current
 * company and hand the work to TransferenciaDatos, whose callbacks report back here. Both end in
 * terminar, which restores the cursor and either shows the failure or closes the window.
 */
#include "maintenance/frmtransferenciadatos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "database/conexion.h"
#include "maintenance/transferencia.h"
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
constexpr int kImportar = 1;
constexpr int kExportar = 2;

// True for BtnSi alone; whatever else the box returns counts as a No, so the callers can stop on
// false.
bool preguntar(QWidget* w, const QString& texto)
{
    Mensaje m;
    m.texto = texto;
    m.titulo = QStringLiteral("Información");
    m.icono = Icono::Pregunta;
    m.botones = BtnSi | BtnNo;
    return Mensajes::mostrar(m, w) == BtnSi;
}
} // namespace

frmTransferenciaDatos::frmTransferenciaDatos(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmTransferenciaDatos"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* fila = new QHBoxLayout;
    Label4 = new QLabel(QStringLiteral("Ruta :"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    txtRuta = crearCaja(this, QStringLiteral("txtRuta"));
    cmdRutaBD = crearBotonLista(this, QStringLiteral("cmdRutaBD"));
    fila->addWidget(Label4);
    fila->addWidget(txtRuta, 1);
    fila->addWidget(cmdRutaBD);
    l->addLayout(fila);
    picTerm = new QFrame(this);
    picTerm->setObjectName(QStringLiteral("picTerm"));
    picTerm->setFrameShape(QFrame::StyledPanel);
    auto* p = new QVBoxLayout(picTerm);
    lblMensaje = new QLabel(QStringLiteral("lblMensaje..."), picTerm);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    XP_ProgressBar1 = new QProgressBar(picTerm);
    XP_ProgressBar1->setObjectName(QStringLiteral("XP_ProgressBar1"));
    p->addWidget(lblMensaje);
    p->addWidget(XP_ProgressBar1);
    // Hidden until a run needs it: ExportarDatos shows it at once, ImportarDatos at the first
    // progress report, after which terminar hides it again.
    picTerm->hide();
    l->addWidget(picTerm);
    l->addStretch();
    connect(cmdRutaBD, &QPushButton::clicked, this, &frmTransferenciaDatos::elegirCarpeta);
    resize(520, 180);
}

void frmTransferenciaDatos::Cargar()
{
    Conexion& c = Conexion::principal();
    consolidado_ = TransferenciaDatos::leerConsolidado(c);
    // Copied once, so a later change of the session's value does not turn this window's direction.
    // With a value other than 1 or 2 the captions and path stay as built and Aprobar does nothing.
    modo_ = sesion().ModoReporte;
    if (modo_ == kImportar) {
        rechazo_ = QStringLiteral("Debe seleccionar una empresa matriz para importar los datos...!");
        setWindowTitle(QStringLiteral("Importar Datos de ") + sesion().NombreEmpresaActual);
        Label4->setText(QStringLiteral("Desde : "));
        txtRuta->setText(TransferenciaDatos::carpetaPropuesta(false));
    } else if (modo_ == kExportar) {
        rechazo_ = QStringLiteral("Debe seleccionar una empresa matriz para exportar los datos...!");
        setWindowTitle(QStringLiteral("Exportar Datos de ") + sesion().NombreEmpresaActual);
        Label4->setText(QStringLiteral("En : "));
        txtRuta->setText(TransferenciaDatos::carpetaPropuesta(true));
    }
    // Comes after the texts are set, because the widths are measured from them.
    ajustarAncho();
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    tlbregistro()->habilitar(opcion::Aprobar, true);
}

void frmTransferenciaDatos::ajustarAncho()
{
    // A path 300 pixels wide with an average character of 7 asks for 300 + 14 + 12 = 326; a very
    // long one stops 150 below kAnchoMaximoVentana.
    const QFontMetrics ruta = txtRuta->fontMetrics();
    // The whole path, with the line edit's frame and inner margins.
    txtRuta->setMinimumWidth(qMin(ruta.horizontalAdvance(txtRuta->text()) + 2 * ruta.averageCharWidth() + 12, kAnchoMaximoVentana - 150));
    ajustarAnchoAlTitulo(this);
}

void frmTransferenciaDatos::Activar()
{
    VentanaRegistro::Activar();
    // A company that is not its own parent is a branch. It is refused only when consolidado_ is 1;
    // with 0 it may transfer on its own.
    if ((modo_ == kImportar || modo_ == kExportar) && sesion().EmpresaActual != sesion().MatrizActual && consolidado_ == 1) {
        msgExclamacion(rechazo_);
        // Closing waits for the event loop, so the window is not unloaded from inside its own
        // activation.
        QTimer::singleShot(0, this, [this] { descargar(); });
    }
}

void frmTransferenciaDatos::elegirCarpeta()
{
    txtRuta->setFocus();
    const QString c = BuscarCarpeta(this, QStringLiteral("Ruta para ubicar los datos de la Empresa"));
    // A cancelled dialog gives an empty text and the old path stays. "/datos" becomes "/datos/",
    // while "/" is kept as it is.
    if (!c.isEmpty())
        txtRuta->setText(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}

void frmTransferenciaDatos::Aprobar()
{
    if (modo_ == kImportar)
        ImportarDatos();
    else if (modo_ == kExportar)
        ExportarDatos();
}

// The runs switch Aprobar off and terminar does not switch it on again; that happens here,
// whatever the outcome, so a failed transfer can be tried again.
void frmTransferenciaDatos::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccAprobar && tlbregistro())
        tlbregistro()->habilitar(opcion::Aprobar, true);
}

void frmTransferenciaDatos::mostrarProgreso(int paso, int pasos, const QString& estado)
{
    // The range is set on each call, so the total may change during a run.
    XP_ProgressBar1->setRange(0, pasos);
    XP_ProgressBar1->setValue(paso);
    lblMensaje->setText(estado);
    lblMensaje->repaint();
    // The transfer runs in the window's own thread, so pending paints are let through here. User
    // input is held back, otherwise a click could act on the window in the middle of a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmTransferenciaDatos::terminar(bool exito, const QString& mensajeExito, const Resultado& r)
{
    // Undoes the single wait cursor the run has set, before a message box appears.
    QApplication::restoreOverrideCursor();
    picTerm->hide();
    if (!exito) {
        r.mostrar(this);   // nothing to show when the user answered No
        return;
    }
    msgInformacion(mensajeExito, sesion().NombreDelSistema.isEmpty() ? QStringLiteral("Información") : sesion().NombreDelSistema);
    QTimer::singleShot(0, this, [this] { descargar(); });
}

void frmTransferenciaDatos::ExportarDatos()
{
    if (!preguntar(this, QStringLiteral("Desea exportar los datos de la empresa seleccionada...?")))
        return;
    const Sesion& s = sesion();
    const QString archivo = QDir(txtRuta->text().trimmed()).filePath(TransferenciaDatos::nombreArchivo(s.MatrizActual, s.EmpresaActual));
    if (QFileInfo::exists(archivo)
        && !msgPregunta(QStringLiteral("El archivo %1 ya existe.\n¿Desea reemplazarlo?").arg(QDir::toNativeSeparators(archivo)),
                        QStringLiteral("Información"), false))
        return;
    // Comes after both questions, so a No leaves the window just as it was.
    tlbregistro()->habilitar(opcion::Aprobar, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    picTerm->show();
    TransferenciaDatos t(Conexion::principal());
    t.progreso = [this](int paso, int pasos, const QString& estado) { mostrarProgreso(paso, pasos, estado); };
    const Resultado r = t.exportar(s.EmpresaActual, s.MatrizActual, archivo);
    if (!r)
        lblMensaje->setText(QStringLiteral("Error en el proceso..."));
    terminar(r.ok(), QStringLiteral("El proceso Finalizo satisfactoriamente\n") + QDir::toNativeSeparators(archivo), r);
}

void frmTransferenciaDatos::ImportarDatos()
{
    const Sesion& s = sesion();
    const QString archivo = QDir(txtRuta->text().trimmed()).filePath(TransferenciaDatos::nombreArchivo(s.MatrizActual, s.EmpresaActual));
    // Also refuses a folder that happens to bear the file's name.
    if (!QFileInfo(archivo).isFile()) {
        msgExclamacion(QStringLiteral("No existe datos para importar de la empresa seleccionada...!"));
        return;
    }
    if (!preguntar(this, QStringLiteral("Desea importar los datos de la empresa seleccionada...?")))
        return;
    tlbregistro()->habilitar(opcion::Aprobar, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TransferenciaDatos t(Conexion::principal());
    // Both questions arrive in the middle of the import, under the wait cursor. Each lifts it for
    // the box and sets it again, which keeps exactly one override for terminar to restore.
    t.preguntas.crear = [this] {
        QApplication::restoreOverrideCursor();
        const bool si = preguntar(this, QStringLiteral("La empresa no existe...! Desea crearla...?"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return si;
    };
    t.preguntas.reemplazar = [this] {
        QApplication::restoreOverrideCursor();
        const bool si = preguntar(this, QStringLiteral("La empresa existe...! Desea borrar sus movimientos e importar los datos...?"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return si;
    };
    t.progreso = [this](int paso, int pasos, const QString& estado) {
        picTerm->show();
        mostrarProgreso(paso, pasos, estado);
    };
    const Resultado r = t.importar(archivo, s.EmpresaActual, s.MatrizActual);
    terminar(r.ok(), QStringLiteral("El proceso Finalizo satisfactoriamente...!"), r);
}

LIBRANTA_VENTANA(frmTransferenciaDatos, "frmTransferenciaDatos", TipoVentana::Hija)
// The name the menu nodes of older installations give the window.
static const int libranta_alias_frmDataTransferEmpresa = registrarAliasVentana("frmDataTransferEmpresa", "frmTransferenciaDatos");

} // namespace lib
