/*
 * Runs two windows: one generates an accounting year, the other locks months per company. The
 * first hands validation and generation to GeneracionPeriodo and shows the reported steps in a
 * progress bar. The second is a grid of companies by months, read and written through
 * BloqueoPeriodos: Modificar opens it, a change of company or year reloads it through
 * CargarPeriodos, and Guardar collects the ticks and ends in Cancelar. There filas_ tells how many
 * grid rows hold data, and cargando_ silences the change signals while the code itself sets the
 * company or the year.
 */
#include "company/frmperiodos.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include "company/anosiguiente.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

// ---------------------------------------------------------------- next year

frmGenerarPeriodo::frmGenerarPeriodo(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmGenerarPeriodo"));
    setWindowTitle(QStringLiteral("Generar Periodo"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Periodo a generar"), this));
    txtAno = new QLineEdit(this);
    txtAno->setMaxLength(4);
    txtAno->setMaximumWidth(80);
    txtAno->setAlignment(Qt::AlignCenter);
    // Filters typing down to at most four digits. An empty box passes too, so the decision about
    // the year is left to validar in Aprobar.
    txtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), txtAno));
    fila->addWidget(txtAno);
    fila->addStretch();
    l->addLayout(fila);
    picTerm = new QWidget(this);
    auto* p = new QVBoxLayout(picTerm);
    lblMensaje = new QLabel(QStringLiteral("Esperando para procesar ..."), picTerm);
    prbTerm = new QProgressBar(picTerm);
    // The step number reported by generar becomes the bar's value directly, with 0 as the idle
    // position.
    prbTerm->setRange(0, 4);
    prbTerm->setValue(0);
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm);
    picTerm->setVisible(false);
    l->addWidget(picTerm);
    l->addStretch();
    setMinimumWidth(380);
}

void frmGenerarPeriodo::Cargar()
{
    setManejoGenerico(false);
    txtAno->setText(QString::number(AnoPropuesto(Conexion::principal(), QDate::currentDate().year())));
    CargarBarra(sesion().NodoActual, *this);
}

void frmGenerarPeriodo::Activar()
{
    VentanaRegistro::Activar();
    // After the base Activar, so that this enabling has the last word on the Aprobar button.
    tlbregistro()->habilitar(opcion::Aprobar, true);
}

void frmGenerarPeriodo::Aprobar()
{
    // Cleared first, so that the early returns for a refused year and a failed generation leave
    // false.
    resultado_ = false;
    GeneracionPeriodo g(Conexion::principal());
    if (const Resultado r = g.validar(txtAno->text()); !r) {
        r.mostrar(this);
        return;
    }
    if (!msgPregunta(QStringLiteral("Desea generar el periodo contable..?"))) {
        // Answering no is neither a refusal nor a failure: the outcome is true, nothing is
        // generated and the window stays open.
        resultado_ = true;
        return;
    }
    picTerm->setVisible(true);
    prbTerm->setValue(1);
    // The generation runs inside this call, on the window's own thread, so the callback must
    // repaint the label and let pending events through or the progress would not show. User input
    // is held back meanwhile; otherwise a click on the bar could start a second Aprobar within the
    // first.
    const Resultado r = g.generar(txtAno->text().trimmed().toInt(), [this](int paso, const QString& m) {
        prbTerm->setValue(paso);
        lblMensaje->setText(m);
        lblMensaje->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!r) {
        // Back to the idle look, with the window left open so that the user can change the year
        // and try again.
        prbTerm->setValue(0);
        lblMensaje->setText(QStringLiteral("Esperando para procesar ..."));
        r.mostrar(this);
        return;
    }
    msgInformacion(QStringLiteral("Periodo generado con exito.. !"));
    // Stored before cerrarVentana, so that no member is touched once the window has been told to
    // close.
    resultado_ = true;
    cerrarVentana();
}

// ---------------------------------------------------------------- month locks

namespace {
// Entry k heads grid column k + 1. The months therefore fill columns 3 to 14, month m standing in
// column m + 2: "Marz." is entry 4, month 3, column 5.
const QStringList kCabeceras = {QStringLiteral("Codigo"), QStringLiteral("Empresa"), QStringLiteral("Ene."),
                                QStringLiteral("Feb."),   QStringLiteral("Marz."),   QStringLiteral("Abr."),
                                QStringLiteral("May."),   QStringLiteral("Jun."),    QStringLiteral("Jul."),
                                QStringLiteral("Agos."),  QStringLiteral("Sept."),   QStringLiteral("Oct."),
                                QStringLiteral("Nov."),   QStringLiteral("Dic.")};
// Grey is the ground of an empty grid; rows with a company turn white over their full width,
// months that stay locked included.
const QColor kGris(224, 224, 224);
const QColor kBlanco(255, 255, 255);
constexpr int kFilasGrilla = 1000;
} // namespace

frmBloquearPeriodos::frmBloquearPeriodos(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmBloquearPeriodos"));
    setWindowTitle(QStringLiteral("Bloquear Periodos por Empresas"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    auto* f = new QVBoxLayout(Frame1);
    auto* arriba = new QHBoxLayout;
    cmbEmpresa = new ComboDatos(Frame1);
    cmbEmpresa->setPlaceholderText(QStringLiteral("Seleccione una empresa matriz"));
    cmbEmpresa->setMinimumWidth(320);
    txtAno = new QSpinBox(Frame1);
    // The current year is the upper limit, so months of a later year cannot be reached from this
    // window.
    txtAno->setRange(0, QDate::currentDate().year());
    txtAno->setValue(QDate::currentDate().year());
    arriba->addWidget(new QLabel(QStringLiteral("Empresa Matriz"), Frame1));
    arriba->addWidget(cmbEmpresa);
    arriba->addSpacing(20);
    arriba->addWidget(new QLabel(QStringLiteral("Año"), Frame1));
    arriba->addWidget(txtAno);
    arriba->addStretch();
    f->addLayout(arriba);
    SpreadBloquear = new Spread(Frame1);
    SpreadBloquear->setMaxColumnas(14);
    SpreadBloquear->setMaxFilas(kFilasGrilla);
    for (int k = 0; k < 14; ++k)
        SpreadBloquear->setTexto(k + 1, 0, kCabeceras[k]);
    DefinicionCelda casilla;
    casilla.tipo = TipoCelda::Casilla;
    // Row -1 addresses the columns over their whole height, so the twelve months are check boxes
    // before any company is loaded.
    SpreadBloquear->setTipoCelda(3, -1, 14, -1, casilla);
    SpreadBloquear->setAnchoColumna(1, 14);
    SpreadBloquear->setAnchoColumna(2, 34);
    for (int k = 3; k <= 14; ++k)
        SpreadBloquear->setAnchoColumna(k, 6);
    // Wide enough for the twelve months without scrolling sideways.
    SpreadBloquear->setMinimumSize(SpreadBloquear->horizontalHeader()->length()
                                       + SpreadBloquear->verticalHeader()->sizeHint().width()
                                       + SpreadBloquear->verticalScrollBar()->sizeHint().width()
                                       + 2 * SpreadBloquear->frameWidth() + 24,
                                   320);
    grilla_.setNombreSpreadACargar(SpreadBloquear);
    pintarGris();
    f->addWidget(SpreadBloquear);
    l->addWidget(Frame1);
    picTerm = new QWidget(this);
    auto* p = new QHBoxLayout(picTerm);
    lblMensaje = new QLabel(QStringLiteral("lblMensaje..."), picTerm);
    prbTerm = new QProgressBar(picTerm);
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm);
    picTerm->setVisible(false);
    l->addWidget(picTerm);

    // Connected after the initial values are set, so building the window loads nothing. An index
    // of -1 also arrives here, and CargarPeriodos returns at once for it.
    connect(cmbEmpresa, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_)
            CargarPeriodos();
    });
    connect(txtAno, &QSpinBox::valueChanged, this, [this] {
        if (!cargando_ && !cmbEmpresa->currentText().isEmpty())
            CargarPeriodos();
    });
    connect(SpreadBloquear, &Spread::clicDerecho, this, &frmBloquearPeriodos::menuMarcas);
}

void frmBloquearPeriodos::Cargar()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    cargando_ = true;
    const bool admin = EsAdministrador(Conexion::principal(), sesion().UsuarioActual);
    QString sql = QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA E WHERE Tipo = 1 AND Codigo = CodigoMatriz");
    QVariantList p;
    // An administrator chooses among all parent companies; other users get one more condition, and
    // its user code is bound only in that case, keeping the values in step with the placeholders.
    if (!admin) {
        sql += QStringLiteral(" AND ") + condicionMatricesDelUsuario();
        p << normalizarCodigo(sesion().UsuarioActual);
    }
    cmbEmpresa->cargar(Conexion::principal(), sql + QStringLiteral(" ORDER BY Nombre"), QStringLiteral("Codigo"),
                       QStringLiteral("Nombre"), p);
    // Starts with no company chosen, still under cargando_ so that neither the filling nor this
    // reset starts a load.
    cmbEmpresa->setCurrentIndex(-1);
    cargando_ = false;
    limpiarGrilla();
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
}

// Every cell emptied and locked, the whole grid grey.
void frmBloquearPeriodos::limpiarGrilla()
{
    SpreadBloquear->iniciarCarga();
    grilla_.Accion_Spread7(*SpreadBloquear, 1, 1, kFilasGrilla, 14, AccionLimpiarDatos);
    pintarGris();
    SpreadBloquear->limpiarSeleccion();
    SpreadBloquear->terminarCarga();
    // With no rows counted, MarcarColumna has nothing to run over, the tick menu does not open and
    // Guardar returns false.
    filas_ = 0;
}

// The -1 arguments cover the whole grid, so this also locks months opened by an earlier load.
// CargarPeriodos must therefore unlock its months after the clearing, not before.
void frmBloquearPeriodos::pintarGris()
{
    grilla_.Accion_Spread7(*SpreadBloquear, -1, -1, -1, -1, AccionBloquear);
    SpreadBloquear->setColorFondo(-1, -1, -1, -1, kGris);
}

void frmBloquearPeriodos::Modificar()
{
    Frame1->setEnabled(true);
    // The year returns to the current one without firing a load; the call at the end then loads
    // once, and only if a company is chosen.
    cargando_ = true;
    txtAno->setValue(QDate::currentDate().year());
    cargando_ = false;
    cmbEmpresa->setEnabled(true);
    txtAno->setEnabled(true);
    EstadoBarra(EstadoEditando, *this);
    cmbEmpresa->setFocus();
    if (!cmbEmpresa->currentText().isEmpty())
        CargarPeriodos();
}

// Also the last step of a successful Guardar. The company is deselected under cargando_, then the
// grid is emptied, so the next Modificar starts from a fresh choice.
void frmBloquearPeriodos::Cancelar()
{
    Frame1->setEnabled(false);
    cargando_ = true;
    cmbEmpresa->setCurrentIndex(-1);
    cargando_ = false;
    limpiarGrilla();
    EstadoBarra(EstadoNavegando, *this);
    setAccionRegistro(AccNinguna);
}

void frmBloquearPeriodos::CargarPeriodos()
{
    const QString matriz = cmbEmpresa->textoLigado().toString();
    if (matriz.isEmpty())
        return;
    Conexion& c = Conexion::principal();
    BloqueoPeriodos b(c);
    const int ano = txtAno->value();
    try {
        // Comes before cargar, so that rows added for this year are part of what is read.
        b.insertarFaltantes(ano);
        const bool admin = EsAdministrador(c, sesion().UsuarioActual);
        const QVector<FilaBloqueo> filas = b.cargar(ano, matriz, sesion().UsuarioActual, admin);
        setAccionRegistro(AccModificar);
        limpiarGrilla();
        // These are month numbers from 1, while meses is indexed from 0. Both lead to the same
        // column: March is 3 + 2 here and index 2 + 3 in the loop below, column 5.
        const QVector<int> editables = BloqueoPeriodos::mesesEditables(ano, QDate::currentDate());
        SpreadBloquear->iniciarCarga();
        for (int r = 0; r < filas.size(); ++r) {
            const int fila = r + 1;
            SpreadBloquear->setTexto(1, fila, filas[r].Codigo);
            SpreadBloquear->setTexto(2, fila, filas[r].Nombre);
            for (int m = 0; m < 12; ++m)
                SpreadBloquear->setMarcada(m + 3, fila, filas[r].meses[m] == 1);
        }
        // Without companies the block would run from row 1 to row 0, so the grid simply stays grey
        // and locked.
        if (!filas.isEmpty()) {
            for (int m : editables)
                grilla_.Accion_Spread7(*SpreadBloquear, 1, m + 2, int(filas.size()), m + 2, AccionDesbloquear);
            SpreadBloquear->setColorFondo(1, 1, 14, int(filas.size()), kBlanco);
        }
        SpreadBloquear->terminarCarga();
        // Set last, because limpiarGrilla has put it back to 0 above.
        filas_ = int(filas.size());
    } catch (const ErrorBD& e) {
        msgError(e);
    }
}

// Sets the whole block at once, months locked against clicking included.
void frmBloquearPeriodos::MarcarFila(int fila, bool marcar)
{
    for (int k = 3; k <= 14; ++k)
        SpreadBloquear->setMarcada(k, fila, marcar);
}

// Stops at filas_, so the unused rows below the last company stay unticked.
void frmBloquearPeriodos::MarcarColumna(int columna, bool marcar)
{
    for (int r = 1; r <= filas_; ++r)
        SpreadBloquear->setMarcada(columna, r, marcar);
}

void frmBloquearPeriodos::menuMarcas(int col, int fila, const QPoint& global)
{
    // Code and name columns are never unlocked, so this test also keeps them out: the column given
    // to MarcarColumna is a month, 3 to 14.
    if (filas_ == 0 || col < 1 || fila < 1 || SpreadBloquear->bloqueada(col, fila))
        return;
    QMenu menu(this);
    QMenu* menuFila = menu.addMenu(QStringLiteral("&Fila"));
    QMenu* menuColumna = menu.addMenu(QStringLiteral("&Columna"));
    menuFila->addAction(QStringLiteral("Marcar"), this, [=, this] { MarcarFila(fila, true); });
    menuFila->addAction(QStringLiteral("DesMarcar"), this, [=, this] { MarcarFila(fila, false); });
    menuColumna->addAction(QStringLiteral("Marcar"), this, [=, this] { MarcarColumna(col, true); });
    menuColumna->addAction(QStringLiteral("DesMarcar"), this, [=, this] { MarcarColumna(col, false); });
    menu.exec(global);
}

// Rebuilds the rows from the grid itself, so what is saved is what the user sees, ticks in locked
// months included. Without a company or rows it returns false with no message.
bool frmBloquearPeriodos::Guardar()
{
    const QString matriz = cmbEmpresa->textoLigado().toString();
    if (matriz.isEmpty() || filas_ == 0)
        return false;
    QVector<FilaBloqueo> filas;
    for (int r = 0; r < filas_; ++r) {
        FilaBloqueo f;
        // The code in column 1 identifies the row; the name is display only and is not filled in.
        f.Codigo = SpreadBloquear->texto(1, r + 1);
        for (int m = 0; m < 12; ++m)
            f.meses[m] = SpreadBloquear->marcada(m + 3, r + 1) ? 1 : 0;
        filas.push_back(f);
    }
    picTerm->setVisible(true);
    // The maximum is the number of companies, matched to the count that guardar reports through
    // its callback.
    prbTerm->setRange(0, filas_);
    prbTerm->setValue(0);
    lblMensaje->setText(QStringLiteral("Guardando la información..."));
    lblMensaje->repaint();
    const Resultado r =
        BloqueoPeriodos(Conexion::principal()).guardar(txtAno->value(), matriz, filas, [this](int n) { prbTerm->setValue(n); });
    if (!r) {
        // Grid and editing state are left as they were, so the ticks are not lost and the save can
        // be repeated.
        picTerm->setVisible(false);
        r.mostrar(this);
        return false;
    }
    lblMensaje->setText(QStringLiteral("Información completada.."));
    picTerm->setVisible(false);
    Cancelar();
    return true;
}

LIBRANTA_VENTANA(frmGenerarPeriodo, "frmGenerarPeriodo", TipoVentana::Hija)
LIBRANTA_VENTANA(frmBloquearPeriodos, "frmBloquearPeriodos", TipoVentana::Hija)

} // namespace lib
