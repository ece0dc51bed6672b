/*
 * Runs the dialog that backs up the database to a file. Cargar fills in a default name and folder,
 * aceptar insists on a name, and Aprobar asks, validates, warns about an existing file and then
 * hands the request to RespaldoBD. The backup runs on the interface thread and reports through a
 * progress callback that repaints the window with user input held back. Activar and Descargar work
 * as a pair, hiding the main window's menu and bar and bringing them back.
 */
#include "maintenance/frmrespaldarbd.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "maintenance/respaldo.h"
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// The name a backup takes by default: "Respaldo" and the database's name.
QString nombreBase(const Conexion& c)
{
    // For SQLite the database is a file path, so the folder and the last extension are cut off:
    // "/datos/conta.v2.db" gives "conta.v2", and the default backup name becomes
    // "Respaldoconta.v2". For PostgreSQL the name is used as it is.
    return c.motor() == Motor::SQLite ? QFileInfo(c.baseDatos()).completeBaseName() : c.baseDatos();
}
} // namespace

frmRespaldarBD::frmRespaldarBD()
{
    setObjectName(QStringLiteral("frmRespaldarBD"));
    setWindowTitle(QStringLiteral("Respaldar base de datos"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TxtBaseDato = new QLabel(this);
    TxtBaseDato->setObjectName(QStringLiteral("TxtBaseDato"));
    TxtNombreRespaldo = crearCaja(this, QStringLiteral("TxtNombreRespaldo"));
    // Both boxes send their events through eventFilter, which handles Enter for the two and the
    // selection on entry for this one.
    TxtNombreRespaldo->installEventFilter(this);
    txtRuta = crearCaja(this, QStringLiteral("txtRuta"));
    txtRuta->installEventFilter(this);
    cmdRutaBD = crearBotonLista(this, QStringLiteral("cmdRutaBD"));
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(txtRuta, 1);
    ruta->addWidget(cmdRutaBD);
    chkComprimir = crearCasilla(this, QStringLiteral("chkComprimir"), QStringLiteral("Comprimir Archivo"));
    form->addRow(QStringLiteral("Base de datos"), TxtBaseDato);
    form->addRow(QStringLiteral("Nombre del respaldo"), TxtNombreRespaldo);
    form->addRow(QStringLiteral("Respaldar en"), ruta);
    form->addRow(QString(), chkComprimir);
    lay->addLayout(form);
    picTerm = new QFrame(this);
    picTerm->setObjectName(QStringLiteral("picTerm"));
    auto* p = new QVBoxLayout(picTerm);
    p->setContentsMargins(0, 0, 0, 0);
    XP_ProgressBar1 = new QProgressBar(picTerm);
    XP_ProgressBar1->setObjectName(QStringLiteral("XP_ProgressBar1"));
    p->addWidget(XP_ProgressBar1);
    picTerm->hide();
    lay->addWidget(picTerm);
    const BotonesAceptarCancelar b = agregarAceptarCancelar(this, lay, [this] { aceptar(); });
    cmdAceptar = b.aceptar;
    cmdCancelar = b.cancelar;
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(cmdRutaBD, &QPushButton::clicked, this, &frmRespaldarBD::elegirCarpeta);
    setMinimumWidth(460);
}

void frmRespaldarBD::Cargar()
{
    sesion().ManejoGenerico = false;
    const Conexion& c = Conexion::principal();
    TxtBaseDato->setText(c.baseDatos());
    TxtNombreRespaldo->setText(QStringLiteral("Respaldo") + nombreBase(c));
    txtRuta->setText(QCoreApplication::applicationDirPath());
}

void frmRespaldarBD::Activar()
{
    // The main window may not exist, hence the test, here and in Descargar.
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(false);
}

void frmRespaldarBD::Descargar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(true);
}

void frmRespaldarBD::keyPressEvent(QKeyEvent* e)
{
    // Escape unloads the window through descargar, so Descargar gets to restore the menu and the
    // bar.
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

bool frmRespaldarBD::eventFilter(QObject* o, QEvent* e)
{
    // Enter in a text box moves on; the name is selected whole on entering.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            // The key is consumed here, so Enter in a box does not go on to press a button of the
            // dialog.
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && o == TxtNombreRespaldo) {
        // Put off until the current events are done: a mouse click gives the focus first and then
        // places the cursor, which would undo a selection made right now.
        QTimer::singleShot(0, TxtNombreRespaldo, &QLineEdit::selectAll);
    }
    return Ventana::eventFilter(o, e);
}

void frmRespaldarBD::elegirCarpeta()
{
    txtRuta->setFocus();
    const QString c = BuscarCarpeta(this, QStringLiteral("Ruta para ubicar el respaldo de la base de datos"));
    // An empty answer means no folder was chosen, and the path already in the box stays.
    if (!c.isEmpty())
        txtRuta->setText(c);
}

void frmRespaldarBD::aceptar()
{
    // A name of blanks alone counts as empty, since Aprobar trims it before use.
    if (TxtNombreRespaldo->text().trimmed().isEmpty()) {
        msgExclamacion(QStringLiteral("Esriba un nombre para el respaldo de la base de datos...!"), QStringLiteral("Informacion"));
        TxtNombreRespaldo->setFocus();
        return;
    }
    Aprobar();
}

void frmRespaldarBD::Aprobar()
{
    Mensaje m;
    m.texto = QStringLiteral("Desea respaldar la base de datos..?\n Esta accion puede tardar varios minutos dependiendo "
                             "del tamaño de la base de datos...!");
    m.titulo = QStringLiteral("Informacion");
    m.icono = Icono::Exclamacion;
    m.botones = BtnSi | BtnNo;
    if (Mensajes::mostrar(m, this) != BtnSi)
        return;
    // The boxes are read once. The check, the final path and the backup all work from this same
    // request, so the file asked about below is the one that gets written.
    const PedidoRespaldo p{TxtNombreRespaldo->text().trimmed(), txtRuta->text().trimmed(), chkComprimir->isChecked()};
    // Comes before the final path is worked out, so an invalid request never gets as far as the
    // question about replacing a file.
    if (const Resultado r = RespaldoBD::validar(p); !r) {
        r.mostrar(this);
        return;
    }
    const QString destino = RespaldoBD::rutaFinal(p);
    if (QFileInfo::exists(destino)
        && !msgPregunta(QStringLiteral("El archivo %1 ya existe.\n¿Desea reemplazarlo?").arg(destino),
                        QStringLiteral("Informacion"), false))
        return;
    picTerm->show();
    // Both buttons stay off during the run, as the callback below lets events through while the
    // backup is still working.
    cmdAceptar->setEnabled(false);
    cmdCancelar->setEnabled(false);
    // The bar counts in thousandths, because the 64-bit amounts of the callback may not fit the
    // int that a progress bar takes.
    XP_ProgressBar1->setRange(0, 1000);
    XP_ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RespaldoBD respaldo(Conexion::principal());
    respaldo.progreso = [this](qint64 hecho, qint64 total) {
        // Multiplied before dividing, as whole numbers would otherwise give 0 until the end: 3 of
        // 8 gives 3000 / 8 = 375. A total of 0 shows 0 and avoids a division by zero.
        XP_ProgressBar1->setValue(total > 0 ? int(hecho * 1000 / total) : 0);
        // Repaints the bar in the middle of the backup. Keys and clicks wait, so Escape cannot
        // unload the window while respaldar is still using it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const Resultado r = respaldo.respaldar(p);
    // The cursor, the bar and the buttons are put back before the result is looked at, so a failed
    // backup leaves the dialog ready for another try with the same values.
    QApplication::restoreOverrideCursor();
    picTerm->hide();
    cmdAceptar->setEnabled(true);
    cmdCancelar->setEnabled(true);
    if (!r) {
        r.mostrar(this);
        return;
    }
    msgInformacion(QStringLiteral("Respaldo realizado con exito...!\n") + QDir::toNativeSeparators(destino),
                   QStringLiteral("Informacion"));
    // Reached only after a success; the refusals and failures above return with the window still
    // open.
    descargar();
}

LIBRANTA_VENTANA(frmRespaldarBD, "frmRespaldarBD", TipoVentana::Modal)

} // namespace lib
