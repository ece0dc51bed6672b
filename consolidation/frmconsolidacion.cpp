/*
 * Shows and edits the lines of a consolidation voucher in a modal window over the journal entry.
 * The data and the rules live in modelo_: the window passes the user's actions to it and draws the
 * grid and the boxes from it. The constructor only builds the controls, and Cargar creates the
 * model, so methods that can run earlier test modelo_ first. The session's edit state belongs to
 * the journal underneath, so it is put back right after construction and again on unloading. While
 * the window redraws itself, sincronizando_ is set, so that its own changes can be told from the
 * user's.
 */
#include "consolidation/frmconsolidacion.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "consolidation/consolidacion.h"
#include "database/conexion.h"
#include "grid/clsspread.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "journal/diario.h"
#include "journal/editorlinea.h"
#include "journal/frmactivofijo.h"
#include "journal/frmajustedifcambio.h"
#include "journal/teclas.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/opciones.h"
#include "shell/registroventanas.h"

namespace lib {

using namespace editorlinea;

// The window is registered by hand rather than with LIBRANTA_VENTANA: the
// factory reads the session's edit state before the record protocol's
// constructor resets it, so that closing gives the journal's back.
struct RegistroConsolidacion {
    static Ventana* crear()
    {
        const int accion = sesion().AccionRegistro;
        const bool generico = sesion().ManejoGenerico;
        auto* v = new frmConsolidacion;
        v->accionPrevia_ = accion;
        v->genericoPrevio_ = generico;
        // Building the window has changed the session, so the journal's state goes back at once
        // and not only on closing.
        v->sincronizarPrevio();
        return v;
    }
};

namespace {

// The literal of diario::VentanaConsolidacion: registration runs while
// the program loads, before that constant is sure to be built.
const int kRegistrada = registrarVentana("frmConsolidacion", TipoVentana::Modal, &RegistroConsolidacion::crear);

// A static inside the function is built on first use, so the order in which the program's globals
// are built does not matter. It is returned by reference so that setAjustePrueba can replace it,
// and an empty function means no adjustment.
std::function<void(InteraccionConsolidacion&)>& ajuste()
{
    static std::function<void(InteraccionConsolidacion&)> f;
    return f;
}

constexpr int kLargoMontoEnFoco = 15;

} // namespace

// The function is read in Cargar, so it acts on windows loaded after this call. It stays in force
// until another one, or an empty one, is set.
void frmConsolidacion::setAjustePrueba(std::function<void(InteraccionConsolidacion&)> f) { ajuste() = std::move(f); }

frmConsolidacion::frmConsolidacion(QWidget* padre) : VentanaLinea(padre)
{
    (void)kRegistrada;
    setObjectName(diario::VentanaConsolidacion);
    setWindowTitle(consolidacion::TituloVentana);
    // The toolbar is this window's: its buttons come here, never to the
    // window under it.
    disconnect(tlbregistro(), &BarraRegistro::opcionElegida, nullptr, nullptr);
    // Before Cargar there is no model and the key is ignored. Afterwards the model decides again
    // whether the key is allowed, whatever the button looks like.
    connect(tlbregistro(), &BarraRegistro::opcionElegida, this, [this](const QString& k) {
        if (modelo_ && modelo_->boton(k))
            DespacharOpcion(k);
    });
    // Six buttons, each with its text beside its picture.
    tlbregistro()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    construir();
}

frmConsolidacion::~frmConsolidacion() = default;

// Runs from the factory and from Descargar, writing the values the factory stored. The window's
// own action is kept in modelo_->AccionRegistro, so nothing of it is lost here.
void frmConsolidacion::sincronizarPrevio()
{
    sesion().AccionRegistro = accionPrevia_;
    sesion().ManejoGenerico = genericoPrevio_;
}

// ---------------------------------------------------------------- layout

void frmConsolidacion::construir()
{
    // The order counts: crearEditor starts the tab order at the day box that crearEncabezado has
    // put in controles_, prepararGrilla needs the grid, and conectarEditor comes last, when the
    // controls exist.
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    l->addWidget(crearEncabezado());
    SpreadMovimiento = new Spread(this);
    SpreadMovimiento->setObjectName(QStringLiteral("SpreadMovimiento"));
    SpreadMovimiento->setMinimumSize(900, 240);
    l->addWidget(SpreadMovimiento, 1);
    l->addWidget(crearPie());
    l->addWidget(crearEditor());
    frameConciliado = crearMarcoConciliado(this);
    l->addWidget(frameConciliado);
    prepararGrilla();

    conectarEditor();
}

// Only the voucher's code and name and the day go into controles_. The number and the two company
// boxes are filled directly by mostrarModelo.
QWidget* frmConsolidacion::crearEncabezado()
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* comprobante = new QGroupBox(QStringLiteral("Comprobante"), w);
    auto* fc = new QHBoxLayout(comprobante);
    auto* codigo = cajaNombre(comprobante, Campo::CodigoComprobante);
    codigo->setMaximumWidth(50);
    auto* nombre = cajaNombre(comprobante, Campo::NombreComprobante);
    nombre->setMinimumWidth(200);
    fc->addWidget(codigo);
    fc->addWidget(nombre, 1);
    h->addWidget(comprobante, 3);

    auto* numero = new QGroupBox(QStringLiteral("Número"), w);
    auto* fn = new QHBoxLayout(numero);
    TxtNumero = new QLabel(numero);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtNumero->setMinimumWidth(80);
    fn->addWidget(TxtNumero);
    h->addWidget(numero);

    auto* empresa = new QGroupBox(QStringLiteral("Empresa"), w);
    auto* fe = new QHBoxLayout(empresa);
    txtCodigo = new QLineEdit(empresa);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtNombre = new QLineEdit(empresa);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    // These boxes only display the company: they cannot be edited, and without a focus policy the
    // Tab key and the mouse pass them by.
    for (QLineEdit* e : {txtCodigo, txtNombre}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    }
    txtCodigo->setMaximumWidth(110);
    fe->addWidget(txtCodigo);
    fe->addWidget(txtNombre, 1);
    h->addWidget(empresa, 3);

    auto* dia = new QGroupBox(QStringLiteral("Día"), w);
    auto* fd = new QHBoxLayout(dia);
    auto* txtDia = caja(dia, Campo::Dia, diario::LargoDia, "C_OB_Dia");
    txtDia->setAlignment(Qt::AlignCenter);
    txtDia->setMaximumWidth(40);
    fd->addWidget(txtDia);
    h->addWidget(dia);

    controles_.insert(int(Campo::CodigoComprobante), codigo);
    controles_.insert(int(Campo::NombreComprobante), nombre);
    controles_.insert(int(Campo::Dia), txtDia);
    return w;
}

QWidget* frmConsolidacion::crearEditor()
{
    const CajasLinea k = crearCajasLinea(nullptr, nullptr);
    QGridLayout* g = k.grilla;
    QLineEdit *linea = k.linea, *cuenta = k.cuenta, *nombreCuenta = k.nombreCuenta, *tercero = k.tercero,
              *nombreTercero = k.nombreTercero, *concepto = k.concepto, *nombreConcepto = k.nombreConcepto,
              *tipoDoc = k.tipoDoc, *nombreDoc = k.nombreDoc;
    auto* numeroDoc = caja(FrameLinea, Campo::NumeroDocumento, diario::LargoNumeroDocumento);
    // Text tags: a "." or "," typed in a document reference stays itself.
    auto* doc2 = caja(FrameLinea, Campo::Documento2, 0, "C_NO_Documento2");
    auto* doc3 = caja(FrameLinea, Campo::Documento3, 0, "C_NO_Documento3");
    auto* descripcion = caja(FrameLinea, Campo::Descripcion, diario::LargoDescripcion);
    const auto [debito, credito] = crearMontos(0);

    g->addWidget(numeroDoc, 2, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Doc. 2"), FrameLinea), 2, 5);
    g->addWidget(doc2, 2, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Doc. 3"), FrameLinea), 3, 5);
    g->addWidget(doc3, 3, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Descripción :"), FrameLinea), 3, 0);
    g->addWidget(descripcion, 3, 1, 1, 4);
    auto* montos = new QHBoxLayout;
    montos->addStretch();
    montos->addWidget(new QLabel(QStringLiteral("Débito"), FrameLinea));
    montos->addWidget(debito);
    montos->addWidget(new QLabel(QStringLiteral("Crédito"), FrameLinea));
    montos->addWidget(credito);
    g->addLayout(montos, 4, 0, 1, 8);

    const std::pair<Campo, QWidget*> todos[] = {
        {Campo::Linea, linea},
        {Campo::Cuenta, cuenta},
        {Campo::NombreCuenta, nombreCuenta},
        {Campo::Tercero, tercero},
        {Campo::NombreTercero, nombreTercero},
        {Campo::Concepto, concepto},
        {Campo::NombreConcepto, nombreConcepto},
        {Campo::TipoDocumento, tipoDoc},
        {Campo::NombreDocumento, nombreDoc},
        {Campo::NumeroDocumento, numeroDoc},
        {Campo::Documento2, doc2},
        {Campo::Documento3, doc3},
        {Campo::Descripcion, descripcion},
        {Campo::Debito, debito},
        {Campo::Credito, credito},
    };
    // The key is the number of the field, so a box can be found from its Campo alone. A box left
    // out of the table above could not be found that way.
    for (const auto& [c, w] : todos)
        controles_.insert(int(c), w);
    // The order in which Tab walks through the entry. The line number and the name boxes are left
    // out, and the day comes first although it sits in the header.
    QWidget* orden[] = {controles_.value(int(Campo::Dia)), cuenta, tercero, concepto, tipoDoc, numeroDoc, doc2, doc3,
                        descripcion, debito, credito};
    // Qt links two widgets at a time, so the pairs must be joined from first to last: the 11 boxes
    // make ten links, each starting where the one before ended.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // Stays locked until mostrarModelo opens it according to the model.
    FrameLinea->setEnabled(false);
    return FrameLinea;
}

QWidget* frmConsolidacion::crearPie()
{
    return crearPieDe(QString());
}

void frmConsolidacion::prepararGrilla()
{
    using namespace consolidacion;
    Spread& g = *SpreadMovimiento;
    formatearGrilla(g, encabezadosGrilla(),
                    {{ColLinea, ColGrupoLinea, ColTipoMovActivo, ColTipo, ColConciliado},
                     {ColDebito, ColCredito, ColDebitoUS, ColCreditoUS},
                     {ColFechaCreacion},
                     ColTRM});
    g.setAlineacion(ColDebito, -1, ColCredito, -1, Alineacion::Derecha);
    // One width for each visible column: column c takes anchos[c - 1], so columns 1 to 8 use
    // entries 0 to 7. If ColumnasVisibles moves to a later column, this list must grow with it, or
    // the loop would read past its end.
    const double anchos[] = {6, 14, 16, 8, 14, 8, 16, 16};
    for (int c = 1; c <= ColumnasVisibles; ++c)
        g.setAnchoColumna(c, anchos[c - 1]);
    // Columns 9 to 25 are hidden but still loaded, so each row carries all the values of its line.
    for (int c = ColumnasVisibles + 1; c <= ColumnasGrilla; ++c)
        g.setColumnaOculta(c, true);
    // Locks the whole grid. Row selection is only the starting mode, since mostrarModelo switches
    // it whenever the model's grillaEnEdicion changes.
    g.setBloqueada(-1, -1, -1, -1, true);
    g.setModoOperacion(ModoOperacion::Fila);
}

// ---------------------------------------------------------------- loading

void frmConsolidacion::Cargar()
{
    // The model opens no dialogs by itself: messages, the fixed asset window and the exchange
    // adjustment reach it as functions, which must be complete before the model is built from
    // them.
    InteraccionConsolidacion io;
    io.avisar = [this](const Resultado& r) { r.mostrar(this); };
    io.mostrarActivoFijo = [this](ModeloActivoFijo& a) { frmActivoFijo::mostrar(a, this); };
    io.ajusteDifCambio = [this](Monto& v, Decimal& t) { ajusteDifCambio(v, t); };
    // Comes after the three assignments, so a test can replace any of them and the model gets the
    // replacement.
    if (ajuste())
        ajuste()(io);
    Conexion& c = Conexion::principal();
    modelo_ = std::make_unique<ModeloConsolidacion>(c, ContextoConsolidacion::deSesion(), io);
    // The opening depends on these two values, so they are copied from the window before abrir is
    // called.
    modelo_->EmpresaDestino = EmpresaDestino;
    modelo_->LineaRegistro = LineaRegistro;
    // The buttons the user's groups hold on the journal entry's node.
    const QString nodo =
        c.valor(QStringLiteral("SELECT CodNodo FROM SEG WHERE Forma = ?"), {consolidacion::VentanaDiario}).toString();
    // The rights are those of the journal's node, found through its form name, so a change of
    // rights there shows here the next time the window is loaded.
    const QStringList concedidas = opcionesConcedidas(c, sesion().UsuarioActual, nodo);
    QStringList claves;
    // Going through clavesBarra keeps the buttons in their fixed order, whatever the order of the
    // granted rights. Salir is offered even when it is not granted: a user who holds only Guardar
    // gets Guardar and Salir.
    for (const QString& k : consolidacion::clavesBarra())
        if (concedidas.contains(k) || k == consolidacion::Salir)
            claves << k;
    // The model and the toolbar get the same keys, so the model never has to answer for a button
    // that is not on the bar.
    modelo_->ofrecerBotones(claves);
    for (const QString& k : claves)
        tlbregistro()->agregarBoton(k);
    GrillaLineas = new clsSpread(this);
    GrillaLineas->setNombreSpreadACargar(SpreadMovimiento);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Resultado r;
    bool abierta = false;
    try {
        abierta = modelo_->abrir(r);
    } catch (...) {
        // The wait cursor holds for the whole application and would stay after a failure, so it is
        // taken off before the exception goes on.
        QApplication::restoreOverrideCursor();
        throw; // the opening of windows reports it
    }
    QApplication::restoreOverrideCursor();
    mostrarGrilla();
    mostrarModelo();
    // A refused opening is no exception: the reason comes back in r, is shown over the window
    // already drawn, and then the window is unloaded.
    if (!abierta) {
        r.mostrar(this);
        descargar();
    }
}

// Moves the focus to the grid only when no control of this window has it, so returning from a
// dialog leaves the user in the box being edited.
void frmConsolidacion::Activar()
{
    // Modal over the journal: the main window's menu and toolbar stay, and
    // the session keeps the journal's edit state.
    if (!SpreadMovimiento->hasFocus() && !isAncestorOf(QApplication::focusWidget()))
        SpreadMovimiento->setFocus(Qt::OtherFocusReason);
}

// Also runs when the opening was refused, and allows for a model that was never created. The line
// list kept for searching is dropped together with the search dialog.
void frmConsolidacion::Descargar()
{
    DescargarFrmCmdDlgSpr();
    rcsLineas.reset();
    if (modelo_)
        modelo_->descartarActivoFijo();
    sincronizarPrevio();
}

void frmConsolidacion::cerrarVentana()
{
    // Set before descargar, so that anything running during the unload finds the model already
    // leaving.
    if (modelo_)
        modelo_->AccionRegistro = AccSalir;
    descargar();
}

// The model's line version tells whether the lines have changed since the last load. If it is the
// same, nothing is rebuilt and the grid keeps its active cell and scroll position.
void frmConsolidacion::mostrarGrilla()
{
    if (!modelo_ || versionGrilla_ == modelo_->versionLineas())
        return;
    versionGrilla_ = modelo_->versionLineas();
    Spread& g = *SpreadMovimiento;
    const QVector<LineaConsolidacion>& l = modelo_->lineas();
    // Loading moves the active row, and without this mark alCambiarFila would take that for a move
    // by the user.
    sincronizando_ = true;
    cargarGrilla(g, *GrillaLineas, consolidacion::ColumnasGrilla, int(l.size()),
                 [&l](int i) { return l[i].celdas(); });
    // Rows count from 1, so a current row of 0 becomes 1, while 3 stays 3.
    g.setCeldaActiva(1, std::max(1, modelo_->filaActual));
    sincronizando_ = false;
}

// Copies from the model to the controls only. It can be repeated at any time, and whatever is not
// yet in the model is not picked up from the boxes here.
void frmConsolidacion::mostrarModelo()
{
    if (!modelo_)
        return;
    ModeloConsolidacion& m = *modelo_;
    sincronizando_ = true;
    mostrarCampos({Campo::Dia});
    controles_.value(int(Campo::Dia))->setEnabled(m.FrameLinea);
    FrameLinea->setEnabled(m.FrameLinea);
    FrameCuenta->setEnabled(m.FrameCuenta);
    txtCodigo->setText(m.txtCodigo);
    txtNombre->setText(m.txtNombre);
    TxtNumero->setText(m.TxtNumero);
    mostrarPie();
    SpreadMovimiento->setModoOperacion(m.grillaEnEdicion ? ModoOperacion::Normal : ModoOperacion::Fila);
    // The object name of each button is its option key, which is how the model's answer finds the
    // right button.
    for (QAction* a : tlbregistro()->botones())
        a->setEnabled(m.boton(a->objectName()));
    sincronizando_ = false;
}

// ---------------------------------------------------------------- record operations

void frmConsolidacion::Nuevo()
{
    paso([this] { return modelo_->Nuevo(); });
}

// Returns whether the line was really deleted. The deletion can change the model's current row, so
// the grid is then moved to that row, marked as the window's own change.
bool frmConsolidacion::Eliminar()
{
    const bool hecho = pasoHecho([this](const auto& f) { paso(f); }, [this] { return modelo_->EliminarLinea(); });
    if (modelo_) {
        sincronizando_ = true;
        SpreadMovimiento->setCeldaActiva(1, modelo_->filaActual);
        sincronizando_ = false;
    }
    SpreadMovimiento->setFocus(Qt::OtherFocusReason);
    return hecho;
}

// Does not ask whether the option is allowed: the toolbar handler and AtajosTeclado check that
// before calling. An unknown key does nothing.
void frmConsolidacion::DespacharOpcion(const QString& clave)
{
    if (clave == opcion::Salir)
        cerrarVentana();
    else if (clave == opcion::Nuevo)
        Nuevo();
    else if (clave == opcion::Modificar)
        Modificar();
    else if (clave == opcion::Eliminar)
        Eliminar();
    else if (clave == opcion::Cancelar)
        Cancelar();
    else if (clave == opcion::Guardar)
        Guardar();
}

// Returns true when the key has been used up and false to leave it to others, as with the
// calculator key. A failure counts as used, because it has already been shown.
bool frmConsolidacion::AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (!modelo_)
        return false;
    try {
        // A shortcut needs both the model's consent and a visible, enabled button, so the keyboard
        // can do no more than the toolbar. The last argument tells whether there are lines to work
        // on.
        const QString a = teclas::atajo(
            tecla, modificadores,
            [this](const QString& k) { return modelo_->boton(k) && tlbregistro()->visibleYHabilitado(k); },
            !modelo_->lineas().isEmpty());
        if (a.isEmpty() || a == QLatin1String("Calculadora"))
            return false;
        // These two search and move in the grid and are no record options, so DespacharOpcion
        // would ignore them.
        if (a == QLatin1String("BuscarV") || a == QLatin1String("IrAFila"))
            ejecutarPopup(a);
        else
            DespacharOpcion(a);
        return true;
    } catch (const std::exception& e) {
        msgError(e); // the key was handled: its failure is shown
        return true;
    }
}

// ---------------------------------------------------------------- grid

void frmConsolidacion::alCambiarFila(int fila)
{
    // The mark goes along with the row, so that moves made by the window while drawing can be told
    // from the user's.
    if (modelo_)
        editorlinea::alCambiarFila(*modelo_, sincronizando_, fila, [this](const auto& f) { paso(f); });
}

// The row passed in has no name and is not used: the menu goes by the grid's active row.
void frmConsolidacion::menuGrilla(int columna, int, const QPoint& global)
{
    if (modelo_)
        editorlinea::menuGrilla(*modelo_, SpreadMovimiento->filaActiva(), smxPopUpMain, columna, global);
}

void frmConsolidacion::ejecutarPopup(const QString& clave)
{
    if (!modelo_)
        return;
    // The line list holds the grid's columns of the voucher as the table
    // has them now (read afresh before each use).
    const ClaveConsolidacion k = modelo_->clave();
    // The query holds k by reference, so it may run only during this call and must not be kept for
    // later.
    editorlinea::ejecutarPopup(
        this, *SpreadMovimiento, rcsLineas,
        [&k] { return Conexion::principal().consultar(Consolidaciones::sql(), k.valores()); }, clave,
        modelo_->ColumnaBusqueda);
}

// Both arguments serve as input and output. The amounts go to the dialog as text and are read back
// with the same separators, since a comma written as a decimal sign must also be read as one. Text
// that cannot be read gives a default value, and the result of exec is not consulted, so the boxes
// are read however the dialog closes.
void frmConsolidacion::ajusteDifCambio(Monto& valorUS, Decimal& trm)
{
    const Separadores s = modelo_ ? modelo_->separadores : Separadores::delSistema();
    frmAjusteDifCambio d(this);
    d.TxtValorUS->setText(textoMonto(valorUS, s));
    d.TxtTRM->setText(textoTasa(trm, s));
    d.exec();
    valorUS = leerMonto(d.TxtValorUS->text(), s).value_or(Monto());
    trm = leerTasa(d.TxtTRM->text(), s).value_or(Decimal());
}

// ---------------------------------------------------------------- fields

// Every field the user can type in selects its text on the focus.
bool frmConsolidacion::seleccionaAlEntrar(Campo, QLineEdit* t) const { return !t->isReadOnly(); }

// While it has the focus an amount box takes 15 characters; once left, any.
void frmConsolidacion::largoDeMonto(QLineEdit* t, bool enFoco)
{
    // 32767 is Qt's own default limit. Qt cuts text longer than a new limit, so an 18-character
    // amount would lose its last three on the change to 15.
    if (t)
        t->setMaxLength(enFoco ? kLargoMontoEnFoco : 32767);
}

} // namespace lib
