/*
 * Builds the SQL console and drives a run from the typed text to its report. Cargar turns away
 * whoever is not an administrator, then prepares the menu, the grid helper and the buttons that
 * later methods rely on. Aprobar hands the text to EjecutorConsulta, and the type of the answer
 * leads to mostrarFilas, mostrarError or a count of affected rows. rcsResultado holds the rows of
 * the last SELECT, null when there are none, and printing, export and search test it first. Query
 * files go through archivo_, and their text is loaded with cargandoTexto_ raised so that it does
 * not pass for typing.
 */
#include "maintenance/frmejecutarconsulta.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/clsspread.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/spread.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// The full length of the progress bar. Aprobar moves through it in jumps, 1, 8, 9, 14 and then
// this value, so the bar marks stages passed and not time spent.
constexpr int kPasosRun = 22;

struct DialogosPrueba {
    std::function<QString()> guardar, abrir;
};
DialogosPrueba& dialogosPrueba()
{
    // One pair for the whole program, made at the first call, so what a test sets holds for all
    // windows of this class until it is set again.
    static DialogosPrueba d;
    return d;
}

QString descripcionMotor(Conexion& c)
{
    if (!c.abierta())
        return QStringLiteral("Sin conexión");
    if (c.motor() == Motor::SQLite)
        return QStringLiteral("Motor: SQLite  -  Base de datos: %1").arg(c.baseDatos());
    return QStringLiteral("Motor: PostgreSQL  -  Base de datos: %1  -  Servidor: %2").arg(c.baseDatos(), c.servidor());
}

} // namespace

void frmEjecutarConsulta::setDialogosPrueba(std::function<QString()> guardar, std::function<QString()> abrir)
{
    dialogosPrueba() = {std::move(guardar), std::move(abrir)};
}

frmEjecutarConsulta::frmEjecutarConsulta(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmEjecutarConsulta"));
    setWindowTitle(archivo_.titulo());
    // At 15 twips to the pixel, 3135 / 15 = 209 and 4000 / 15 = 266.7, rounded up to 267. The 53
    // and 107 of the two panes come from 800 and 1600 in the same way.
    setMinimumSize(209, 267);   // 3135 by 4000 twips
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    lblMotor = new QLabel(this);
    lblMotor->setObjectName(QStringLiteral("lblMotor"));
    l->addWidget(lblMotor);
    crearEditor();
    crearResultados();
    // The stretch of 1 gives the spare height to the splitter, so the engine label and the status
    // bar keep their own height when the window grows.
    l->addWidget(fraSeparador, 1);
    crearEstado();
    l->addWidget(StatusBar1);
    resize(760, 560);

    archivo_.elegirGuardar = [this](const QString& filtro) {
        // The test answer is looked up when the dialog is needed, not here, so setDialogosPrueba
        // also reaches a window that is already built.
        if (dialogosPrueba().guardar)
            return dialogosPrueba().guardar();
        return QFileDialog::getSaveFileName(this, QStringLiteral("Guardar Consulta"), carpetaConsultas(), filtro);
    };
    archivo_.elegirAbrir = [this](const QString& filtro) {
        if (dialogosPrueba().abrir)
            return dialogosPrueba().abrir();
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Consulta"), carpetaConsultas(), filtro);
    };
}

frmEjecutarConsulta::~frmEjecutarConsulta() = default;

void frmEjecutarConsulta::crearEditor()
{
    fraSeparador = new QSplitter(Qt::Vertical, this);
    fraSeparador->setObjectName(QStringLiteral("fraSeparador"));
    // Neither pane can be dragged down to nothing; the minimum heights set on the editor and on
    // the tabs are where the bar stops.
    fraSeparador->setChildrenCollapsible(false);
    TxtConsulta = crearCajaLineas(fraSeparador, QStringLiteral("TxtConsulta"), QString(), 0);
    TxtConsulta->setTabChangesFocus(false);   // a statement is typed with its tabs
    TxtConsulta->setMinimumHeight(53);   // the bar never comes closer than 800 twips to the editor's top
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    TxtConsulta->setFont(f);
    connect(TxtConsulta, &QPlainTextEdit::textChanged, this, &frmEjecutarConsulta::alTeclear);
    fraSeparador->addWidget(TxtConsulta);
}

void frmEjecutarConsulta::crearResultados()
{
    SSTab1 = new QTabWidget(fraSeparador);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setMinimumHeight(107);       // nor closer than 1600 to the frame's foot
    RichTextBox1 = new QTextEdit(SSTab1);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    SSTab1->addTab(RichTextBox1, QStringLiteral(" Mensaje"));
    fpSpread1 = new Spread(SSTab1);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    SSTab1->addTab(fpSpread1, QStringLiteral(" Datos"));
    connect(fpSpread1, &Spread::clicDerecho, this, [this](int col, int, const QPoint& global) {
        // A click that reports a column below 1 keeps the column chosen before, so ColumnaActual
        // stays a valid column for the search.
        if (col >= 1)
            ColumnaActual = col;
        // The menu exists only after CargarMenuEmergente has run, which Cargar does not reach when
        // it refuses the user.
        if (smxPopUpMain)
            smxPopUpMain->popup(global);
    });
    // Added after the editor, which makes the tabs pane number 1 of the splitter;
    // mostrarResultados reads its size by that index.
    fraSeparador->addWidget(SSTab1);
    // Hidden until the first run: Aprobar shows the tabs, and Nuevo and Buscar hide them again.
    SSTab1->hide();
}

void frmEjecutarConsulta::crearEstado()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    panel1_ = new QLabel(StatusBar1);
    panel1_->setObjectName(QStringLiteral("panel1"));
    panel2_ = new QLabel(StatusBar1);
    panel2_->setObjectName(QStringLiteral("panel2"));
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, kPasosRun);
    ProgressBar1->hide();
    StatusBar1->addWidget(panel1_, 1);
    StatusBar1->addWidget(panel2_, 1);
    StatusBar1->addPermanentWidget(ProgressBar1);
}

void frmEjecutarConsulta::Cargar()
{
    // Whatever the menu grants, the window serves the administrators only.
    bool administrador = false;
    try {
        // The check asks the database and may throw. Either way out, by an error or by a plain no,
        // unloads the window and returns before the grid helper and the menu are made.
        administrador = EsAdministrador(Conexion::principal(), sesion().UsuarioActual);
    } catch (const ErrorBD& e) {
        msgExclamacion(e.texto());
        descargar();
        return;
    }
    if (!administrador) {
        msgExclamacion(kMensajeSoloAdministradores);
        descargar();
        return;
    }
    ColumnaActual = 1;
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    CargarMenuEmergente();
    // mostrarFilas uses this helper without testing it, so a run needs a Cargar that went through
    // to here.
    spread = new clsSpread(this);
    spread->setNombreSpreadACargar(fpSpread1);
    SSTab1->setCurrentIndex(0);
    lblMotor->setText(descripcionMotor(Conexion::principal()));
    // Nothing is typed or shown yet, so these four start off. alTeclear turns on Aprobar and
    // Guardar, a run turns on Cancelar, and evaluarImprimir decides on Imprimir.
    tlbregistro()->habilitar(opcion::Imprimir, false);
    tlbregistro()->habilitar(opcion::Aprobar, false);
    tlbregistro()->habilitar(opcion::Guardar, false);
    tlbregistro()->habilitar(opcion::Cancelar, false);
    setWindowTitle(archivo_.titulo());
}

void frmEjecutarConsulta::CargarMenuEmergente()
{
    smxPopUpMain = new QMenu(this);
    smxPopUpMain->setObjectName(QStringLiteral("smxPopUpMain"));
    // A row with a null key stands for a separator. The key becomes the object name of the action
    // and is what accionEmergente compares, so a key changed here must be changed there too.
    struct Item { const char* clave; const char* texto; QKeySequence atajo; };
    const Item items[] = {
        {"Word", "Exportar a Word", {}},
        {"Exel", "Exportar a Exel", {}},
        {"Txt", "Exportar a Texto", {}},
        {nullptr, nullptr, {}},
        {"BuscarV", "&Buscar Valor", QKeySequence(Qt::Key_F3)},
        {"IrAFila", "&Ir a Fila", QKeySequence(Qt::Key_F4)},
    };
    for (const Item& it : items) {
        if (!it.clave) {
            smxPopUpMain->addSeparator();
            continue;
        }
        QAction* a = smxPopUpMain->addAction(QString::fromUtf8(it.texto));
        const QString clave = QLatin1String(it.clave);
        a->setObjectName(clave);
        if (!it.atajo.isEmpty()) {
            a->setShortcut(it.atajo);
            // The action is also added to the grid, and this context limits F3 and F4 to the time
            // the focus is in the grid or in one of its children; in the editor they do nothing
            // here.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            fpSpread1->addAction(a);
        }
        // The key is captured by value because the local variable is gone by the time the action
        // is triggered.
        connect(a, &QAction::triggered, this, [this, clave] { accionEmergente(clave); });
    }
}

void frmEjecutarConsulta::accionEmergente(const QString& clave)
{
    // The shortcuts and outside callers can arrive here before any SELECT has run, and the
    // branches below dereference the rows.
    if (!rcsResultado)
        return;
    // The grid shows the run's own rows: the tools work on them as read,
    // without running the typed statement a second time.
    if (clave == QLatin1String("Word") || clave == QLatin1String("Exel") || clave == QLatin1String("Txt")) {
        QString ext = clave == QLatin1String("Word") ? QStringLiteral("doc")
                    : clave == QLatin1String("Exel") ? QStringLiteral("xls") : QString();
        ExportarSpread(*fpSpread1, this, ext);
    } else if (clave == QLatin1String("BuscarV")) {
        bool repetir = false;
        BuscarValorSpread(*fpSpread1, *rcsResultado, ColumnaActual, repetir);
    } else if (clave == QLatin1String("IrAFila")) {
        IrAFilaSpread(*fpSpread1, rcsResultado->cantidad());
    }
}

QString frmEjecutarConsulta::carpetaConsultas() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Consultas");
}

void frmEjecutarConsulta::alTeclear()
{
    // setPlainText emits textChanged before it returns, so text put in by fijarTextoEditor arrives
    // here too and must not mark the file as modified.
    if (cargandoTexto_)
        return;
    archivo_.tecleado();
    const bool vacio = TxtConsulta->toPlainText().trimmed().isEmpty();
    tlbregistro()->habilitar(opcion::Aprobar, !vacio);
    // Guardar is off only for an empty text that has no file yet. A file opened and then emptied
    // can still be saved as empty, while blanks alone in a new query cannot.
    tlbregistro()->habilitar(opcion::Guardar, !(vacio && archivo_.esNueva()));
}

void frmEjecutarConsulta::fijarTextoEditor(const QString& texto)
{
    // The flag covers just the one call, and the callers set the buttons themselves afterwards,
    // since alTeclear does not do it for them.
    cargandoTexto_ = true;
    TxtConsulta->setPlainText(texto);
    cargandoTexto_ = false;
}

void frmEjecutarConsulta::mostrarResultados(bool si)
{
    SSTab1->setVisible(si);
    // A size of 0 means the tabs have not had room yet, as after being hidden, so the height is
    // shared out in halves; an odd one gives the extra pixel to the tabs, 301 becoming 150 and
    // 151. A split the user has dragged while the tabs are visible is left alone.
    if (si && fraSeparador->sizes().value(1) == 0) {
        const int alto = fraSeparador->height();
        fraSeparador->setSizes({alto / 2, alto - alto / 2});
    }
}

void frmEjecutarConsulta::limpiarResultado()
{
    rcsResultado.reset();
    fpSpread1->hide();
    fpSpread1->setMaxFilas(0);
    fpSpread1->setMaxColumnas(0);
    panel1_->clear();
    panel2_->clear();
    RichTextBox1->clear();
}

void frmEjecutarConsulta::avanzar(int paso)
{
    ProgressBar1->setValue(std::min(paso, kPasosRun));
}

bool frmEjecutarConsulta::confirmarEscritura(qint64 filas, bool esDelete)
{
    Mensaje m;
    m.titulo = QStringLiteral("Información");
    m.icono = Icono::Exclamacion;
    m.botones = BtnSi | BtnNo;
    // No is the default button, so a hasty Enter rolls the run back instead of committing it.
    m.porDefecto = BtnNo;
    m.texto = esDelete ? QStringLiteral("Desea eliminar %1 registros...?\nAl aceptar no podra recuperar la informacion!").arg(filas)
                       : QStringLiteral("Desea guardar los cambios de la consulta (%1 registros afectados)...?\n"
                                        "Al aceptar no podra recuperar la informacion!").arg(filas);
    return Mensajes::mostrar(m, this) == BtnSi;
}

void frmEjecutarConsulta::Aprobar()
{
    // 1-3: the run starts; the tabs appear at the first run.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RichTextBox1->clear();
    fpSpread1->hide();
    panel2_->setText(QStringLiteral("0 Fila(s)"));
    // The former rows are dropped before the new run starts, so a run that fails or only writes
    // leaves nothing for the tools to export.
    rcsResultado.reset();
    avanzar(1);
    mostrarResultados(true);
    panel1_->setText(QStringLiteral("Ejecutando consulta..."));
    tlbregistro()->habilitar(opcion::Cancelar, true);
    tlbregistro()->habilitar(opcion::Aprobar, false);
    avanzar(8);
    StatusBar1->repaint();
    // Lets the window paint the new state before the call that blocks it. Keys and clicks are held
    // back, so a second Aprobar cannot start inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // 4: the selection, or the whole text.
    SentenciaActual = EjecutorConsulta::sentenciaActual(TxtConsulta->toPlainText(), TxtConsulta->textCursor().selectedText()
                                                                                        .replace(QChar(0x2029), QLatin1Char('\n')));
    avanzar(9);
    EjecutorConsulta e(Conexion::principal(), sesion().UsuarioActual);
    e.confirmarEscritura = [this](qint64 filas, bool esDelete) {
        // Override cursors form a stack. The wait cursor is taken off while the question is shown
        // and put back after it, so that the restore that follows ejecutar finds exactly one to
        // remove.
        QApplication::restoreOverrideCursor();
        const bool si = confirmarEscritura(filas, esDelete);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return si;
    };
    const bool select = EjecutorConsulta::esSelect(SentenciaActual);
    // A first guess from the text, so that the right tab is in front during the run. The branches
    // below set the tab again from the real outcome.
    SSTab1->setCurrentIndex(select ? 1 : 0);
    const ResultadoConsulta r = e.ejecutar(SentenciaActual);
    avanzar(14);
    tlbregistro()->habilitar(opcion::Cancelar, false);
    QApplication::restoreOverrideCursor();
    switch (r.tipo) {
    case ResultadoConsulta::Error:
        mostrarError(r);
        break;
    case ResultadoConsulta::Filas:
        mostrarFilas(r);
        panel1_->setText(QStringLiteral("Consulta Ejecutada..."));
        break;
    case ResultadoConsulta::Afectadas:
    case ResultadoConsulta::Revertida:
        // A committed and a rolled back run share this report. For the second, the count is what
        // the run had changed before it was undone, and the added line says that none of it was
        // saved.
        SSTab1->setCurrentIndex(0);
        fpSpread1->hide();
        panel2_->clear();
        RichTextBox1->setPlainText(QStringLiteral("\nConsulta ejecutada con exito...\n(Registros Actualizado(s).  %1)")
                                       .arg(r.afectadas));
        if (r.tipo == ResultadoConsulta::Revertida)
            RichTextBox1->append(QStringLiteral("\nCambios deshechos: no se guardó ningún registro."));
        panel1_->setText(QStringLiteral("Consulta Ejecutada..."));
        break;
    }
    avanzar(kPasosRun);
    ProgressBar1->hide();
    // Comes last because it reads the rows and the visibility of the grid, which the branches
    // above have just set.
    evaluarImprimir();
}

void frmEjecutarConsulta::mostrarFilas(const ResultadoConsulta& r)
{
    // The window keeps its own copy of the rows, as the result r is local to Aprobar, while the
    // grid helper and the tools go on using them after the run.
    rcsResultado = std::make_unique<Recordset>(r.filas);
    const int n = rcsResultado->cantidad();
    spread->setOrigenDeLosDatosSpread(rcsResultado.get());
    fpSpread1->setMaxFilas(n);
    spread->Accion_Spread7(*fpSpread1, 1, 1, -1, -1, AccionBloquear);
    fpSpread1->show();
    SSTab1->setCurrentIndex(1);
    panel2_->setText(QStringLiteral("%1 Fila(s)").arg(n));
    RichTextBox1->setPlainText(QStringLiteral("\nConsulta ejecutada con exito...\n(Registros afectados %1)").arg(n));
}

void frmEjecutarConsulta::mostrarError(const ResultadoConsulta& r)
{
    fpSpread1->hide();
    panel1_->clear();
    panel2_->clear();
    rcsResultado.reset();
    // A failing statement's message opens with its own "Error en la línea ...".
    RichTextBox1->setPlainText((r.linea > 0 ? QStringLiteral("\n") : QStringLiteral("\nError: ")) + r.error);
    if (!r.detalle.isEmpty())
        RichTextBox1->append(QStringLiteral("\n") + r.detalle);
    SSTab1->setCurrentIndex(0);
    // Aprobar switched this off at the start of the run; it comes back so that the text can be
    // corrected and run again.
    tlbregistro()->habilitar(opcion::Aprobar, true);
    tlbregistro()->habilitar(opcion::Cancelar, false);
    tlbregistro()->habilitar(opcion::Imprimir, false);
    panel1_->setText(QStringLiteral("Consulta Genero Errores..."));
}

void frmEjecutarConsulta::evaluarImprimir()
{
    // Visibility is asked relative to the tab widget, so the answer does not depend on the window
    // itself being on screen. A grid with no rows leaves Imprimir off.
    tlbregistro()->habilitar(opcion::Imprimir, rcsResultado && fpSpread1->isVisibleTo(SSTab1) && rcsResultado->cantidad() > 0);
}

void frmEjecutarConsulta::Cancelar()
{
    tlbregistro()->habilitar(opcion::Cancelar, false);
    tlbregistro()->habilitar(opcion::Aprobar, true);
    // A new executor will do, since the transaction belongs to the connection, and both executors
    // hold the same one.
    EjecutorConsulta(Conexion::principal(), sesion().UsuarioActual).detener();
    fpSpread1->hide();
    panel1_->setText(QStringLiteral("Consulta detenida..."));
    panel2_->clear();
    RichTextBox1->setPlainText(QStringLiteral("\nConsulta detenida por el usuario..."));
}

void frmEjecutarConsulta::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    // Other codes leave the buttons as they are. After a run this is where Aprobar is allowed
    // again, provided the editor holds more than blanks.
    if (codigo != AccGuardado && codigo != AccAprobar)
        return;
    tlbregistro()->habilitar(opcion::Aprobar, !TxtConsulta->toPlainText().trimmed().isEmpty());
    tlbregistro()->habilitar(opcion::Guardar, archivo_.modificada() || archivo_.esNueva());
    evaluarImprimir();
}

bool frmEjecutarConsulta::Guardar()
{
    tlbregistro()->habilitar(opcion::Guardar, false);
    try {
        // A false answer or an exception leaves the title and the pending action as they were;
        // both change only once the file is saved.
        if (!archivo_.guardar(TxtConsulta->toPlainText()))
            return false;
    } catch (const std::exception& e) {
        msgError(e);
        return false;
    }
    setWindowTitle(archivo_.titulo());
    setAccionRegistro(AccNinguna);
    return true;
}

void frmEjecutarConsulta::Nuevo()
{
    bool seguir = false;
    try {
        // On an exception seguir stays false, so the text and the results are kept and only the
        // buttons below are set again.
        seguir = archivo_.antesDeNuevo(TxtConsulta->toPlainText());
    } catch (const std::exception& e) {
        msgError(e);
    }
    if (seguir) {
        fijarTextoEditor(QString());
        limpiarResultado();
        TxtConsulta->setFocus();
        archivo_.nueva();
        setWindowTitle(archivo_.titulo());
        mostrarResultados(false);
    }
    EstadoBarra(EstadoNavegando, *this);
    // From here on the code runs whether or not the text was cleared. The button states follow
    // EstadoBarra so that they have the last word over it.
    setAccionRegistro(AccNinguna);
    tlbregistro()->habilitar(opcion::Guardar, false);
    tlbregistro()->habilitar(opcion::Aprobar, !TxtConsulta->toPlainText().trimmed().isEmpty());
    tlbregistro()->habilitar(opcion::Cancelar, false);
    evaluarImprimir();
}

void frmEjecutarConsulta::Buscar()
{
    QString texto;
    try {
        // The order matters: the text now in the editor is dealt with first, and a no there means
        // abrir is not called. The editor is touched only after both have succeeded.
        if (!archivo_.antesDeBuscar(TxtConsulta->toPlainText()) || !archivo_.abrir(texto))
            return;
    } catch (const std::exception& e) {
        msgError(e);
        return;
    }
    limpiarResultado();
    fijarTextoEditor(texto);
    setWindowTitle(archivo_.titulo());
    tlbregistro()->habilitar(opcion::Aprobar, true);
    tlbregistro()->habilitar(opcion::Guardar, false);
    tlbregistro()->habilitar(opcion::Imprimir, false);
    mostrarResultados(false);
}

void frmEjecutarConsulta::Imprimir()
{
    Mensaje m;
    m.texto = QStringLiteral("¿Desea imprimir los resultados?");
    m.titulo = QStringLiteral("Imprimir Consulta ");
    m.icono = Icono::Pregunta;
    m.botones = BtnSi | BtnNo;
    m.porDefecto = BtnNo;
    if (Mensajes::mostrar(m, this) != BtnSi)
        return;
    const QString titulo = Mensajes::pedirTexto(QStringLiteral("Esriba el titulo de la consulta a imprimir!"),
                                                QStringLiteral("Titulo"), QString(), this);
    // The question and the title come first, and with no rows held nothing is sent to print.
    if (rcsResultado)
        ImprimirSpread(*fpSpread1, titulo, rcsResultado->cantidad());
}

bool frmEjecutarConsulta::ConsultarDescarga()
{
    try {
        return archivo_.antesDeCerrar(TxtConsulta->toPlainText());
    } catch (const std::exception& e) {
        msgError(e);
        // An error while dealing with the unsaved text counts as a no to closing, so the text is
        // not lost with the window.
        return false;
    }
}

void frmEjecutarConsulta::Descargar()
{
    // An open transaction is rolled back before the window goes, because the connection outlives
    // it.
    EjecutorConsulta(Conexion::principal(), sesion().UsuarioActual).detener();
    rcsResultado.reset();
}

LIBRANTA_VENTANA(frmEjecutarConsulta, "frmEjecutarConsulta", TipoVentana::Hija)

} // namespace lib
