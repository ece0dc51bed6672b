/*
 * Shows the journal-entry window and keeps its widgets in step with a ModeloRegistro, which holds
 * the lines and the edit state. The constructor only builds widgets; Cargar creates the model,
 * opens it and fills the window. From then on toolbar options and shortcuts meet in
 * DespacharOpcion, and mostrarGrilla and mostrarModelo copy the model into the widgets. While they
 * do so sincronizando_ is set, so that the widgets' change signals are not taken for user input.
 * The grid and the two lists are reloaded only when the model's version numbers have moved.
 */
#include "journal/frmregistro.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/clsspread.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "journal/diario.h"
#include "journal/editorlinea.h"
#include "journal/frmactivofijo.h"
#include "journal/guardarlinea.h"
#include "journal/teclas.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/opciones.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

using namespace editorlinea;

LIBRANTA_VENTANA(frmRegistro, "frmRegistro", TipoVentana::Hija)

namespace {

// Holds the test hook in a function-local static, which is created on first use and therefore
// ready whenever setAjustePrueba is called. It starts empty, and Cargar skips an empty one.
std::function<void(InteraccionRegistro&)>& ajuste()
{
    static std::function<void(InteraccionRegistro&)> f;
    return f;
}

} // namespace

// Fields whose text is selected when they take the focus.
bool frmRegistro::seleccionaAlEntrar(Campo c, QLineEdit*) const
{
    // The two amounts are not in this list and fall to the default, like the read-out names.
    switch (c) {
    case Campo::Dia:
    case Campo::Cuenta:
    case Campo::Tercero:
    case Campo::Concepto:
    case Campo::TipoDocumento:
    case Campo::NumeroDocumento:
    case Campo::Documento2:
    case Campo::Documento3:
    case Campo::Descripcion:
        return true;
    default:
        return false;
    }
}

// The hook stays in force for each window loaded afterwards, until another one, or an empty
// function, replaces it. A window that is already loaded keeps the callbacks it was given.
void frmRegistro::setAjustePrueba(std::function<void(InteraccionRegistro&)> f) { ajuste() = std::move(f); }

// No model exists yet at this point. Signals can arrive before Cargar creates it, which is why the
// handlers test modelo_ first.
frmRegistro::frmRegistro(QWidget* padre) : VentanaLinea(padre)
{
    setObjectName(QStringLiteral("frmRegistro"));
    setWindowTitle(diario::TituloVentana);
    construir();
}

frmRegistro::~frmRegistro() = default;

// ---------------------------------------------------------------- layout

void frmRegistro::construir()
{
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    // The header must be built before the editor: crearEditor starts its tab order with
    // txtCodigoComprobante and the day box, which crearEncabezado creates and registers in
    // controles_.
    l->addWidget(crearEncabezado());
    l->addWidget(crearEditor());
    frameConciliado = crearMarcoConciliado(this);
    l->addWidget(frameConciliado);
    SpreadMovimiento = new Spread(this);
    SpreadMovimiento->setObjectName(QStringLiteral("SpreadMovimiento"));
    // The window fits a 1366 x 768 screen with the toolbar loaded and the
    // reconciled voucher's frame shown.
    SpreadMovimiento->setMinimumSize(960, 160);
    l->addWidget(SpreadMovimiento, 1);
    l->addWidget(crearPie());
    prepararGrilla();

    conectarEditor();
    // The model takes the date only from a change made by the user. Without the sincronizando_
    // test, mostrarModelo would write back to the model what it is just showing.
    connect(DTPFechaDoc, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!sincronizando_ && modelo_)
            modelo_->FechaDoc = d;
    });
    // A list without a choice has a null bound value and is told to the model as -1; mostrarModelo
    // turns a negative number back into a null value. A chosen entry goes over as its numeric
    // code.
    connect(dtTipo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!sincronizando_ && modelo_)
            modelo_->elegirTipo(dtTipo->textoLigado().isNull() ? -1 : dtTipo->textoLigado().toInt());
    });
    connect(dtDestino, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!sincronizando_ && modelo_)
            modelo_->elegirDestino(dtDestino->textoLigado().isNull() ? -1 : dtDestino->textoLigado().toInt());
    });
}

QWidget* frmRegistro::crearEncabezado()
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    FrameComprobante = new QGroupBox(QStringLiteral("Comprobante"), w);
    FrameComprobante->setObjectName(QStringLiteral("FrameComprobante"));
    auto* fc = new QHBoxLayout(FrameComprobante);
    txtCodigoComprobante = caja(FrameComprobante, Campo::CodigoComprobante, diario::LargoCodigoComprobante,
                                "C_OB_TipoComprobante");
    txtCodigoComprobante->setMaximumWidth(50);
    txtNombreComprobante = cajaNombre(FrameComprobante, Campo::NombreComprobante);
    txtNombreComprobante->setMinimumWidth(260);
    fc->addWidget(txtCodigoComprobante);
    fc->addWidget(txtNombreComprobante, 1);
    h->addWidget(FrameComprobante, 3);

    FrameDia = new QGroupBox(QStringLiteral("Día"), w);
    FrameDia->setObjectName(QStringLiteral("FrameDia"));
    auto* fd = new QHBoxLayout(FrameDia);
    auto* dia = caja(FrameDia, Campo::Dia, diario::LargoDia, "C_OB_Dia");
    dia->setAlignment(Qt::AlignCenter);
    dia->setMaximumWidth(40);
    fd->addWidget(dia);
    h->addWidget(FrameDia);

    auto* numero = new QGroupBox(QStringLiteral("Número"), w);
    auto* fn = new QHBoxLayout(numero);
    TxtNumero = new QLabel(numero);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtNumero->setMinimumWidth(90);
    fn->addWidget(TxtNumero);
    h->addWidget(numero);

    auto* periodo = new QGroupBox(w);
    periodo->setObjectName(QStringLiteral("Picture2"));
    auto* fp = new QHBoxLayout(periodo);
    fp->addWidget(new QLabel(QStringLiteral("PROCESA :"), periodo));
    lblProcesa = new QLabel(periodo);
    lblProcesa->setObjectName(QStringLiteral("lblProcesa"));
    lblProcesa->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fp->addWidget(lblProcesa);
    h->addWidget(periodo);

    // Fields are found again by their Campo number. The day box has no member of its own, so
    // crearEditor fetches it from here for the tab order.
    controles_.insert(int(Campo::CodigoComprobante), txtCodigoComprobante);
    controles_.insert(int(Campo::NombreComprobante), txtNombreComprobante);
    controles_.insert(int(Campo::Dia), dia);
    return w;
}

QWidget* frmRegistro::crearEditor()
{
    // The base class supplies the boxes common to line editors together with their grid layout;
    // the rest of this method adds the fields particular to this window to that same grid.
    const CajasLinea k = crearCajasLinea("C_NO_ConceptoRetencion", "C_NO_TipoDocumento");
    QGridLayout* g = k.grilla;
    QLineEdit *linea = k.linea, *cuenta = k.cuenta, *nombreCuenta = k.nombreCuenta, *tercero = k.tercero,
              *nombreTercero = k.nombreTercero, *concepto = k.concepto, *nombreConcepto = k.nombreConcepto,
              *tipoDoc = k.tipoDoc, *nombreDoc = k.nombreDoc;
    auto* numeroDoc = caja(FrameLinea, Campo::NumeroDocumento, diario::LargoNumeroDocumento, "C_NO_Documento");
    auto* doc2 = caja(FrameLinea, Campo::Documento2, 0, "N_NO_Documento2");
    auto* doc3 = caja(FrameLinea, Campo::Documento3, 0, "N_NO_Documento3");
    // Both lists start hidden, because they share their grid cells with the Doc. 2 and Doc. 3
    // boxes. mostrarModelo shows either the boxes or the lists, according to listasVisibles.
    dtTipo = new ComboDatos(FrameLinea);
    dtTipo->setObjectName(nombreControl(Campo::Tipo));
    dtTipo->hide();
    dtDestino = new ComboDatos(FrameLinea);
    dtDestino->setObjectName(nombreControl(Campo::Destino));
    dtDestino->hide();
    DTPFechaDoc = crearSelectorFecha(FrameLinea, nombreControl(Campo::FechaDoc));
    auto* descripcion = caja(FrameLinea, Campo::Descripcion, diario::LargoDescripcion, "C_NO_Descripcion");
    const auto [debito, credito] = crearMontos(diario::LargoMonto);
    lblDocumento2 = new QLabel(QStringLiteral("Doc. 2"), FrameLinea);
    lblDocumento2->setObjectName(QStringLiteral("lblDocumento2"));
    lblDocumento3 = new QLabel(QStringLiteral("Doc. 3"), FrameLinea);
    lblDocumento3->setObjectName(QStringLiteral("lblDocumento3"));

    g->addWidget(new QLabel(QStringLiteral("Documento"), FrameLinea), 2, 3);
    g->addWidget(numeroDoc, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("Fecha Doc."), FrameLinea), 2, 5);
    g->addWidget(DTPFechaDoc, 2, 6, 1, 2);
    g->addWidget(lblDocumento2, 3, 0);
    g->addWidget(doc2, 3, 1, 1, 2);
    // Same cell as doc2 on purpose: just one of the two is visible at a time, so the row keeps its
    // layout when they change places.
    g->addWidget(dtTipo, 3, 1, 1, 2);
    g->addWidget(lblDocumento3, 3, 3);
    g->addWidget(doc3, 3, 4);
    g->addWidget(dtDestino, 3, 4);
    g->addWidget(new QLabel(QStringLiteral("Descripción :"), FrameLinea), 4, 0);
    g->addWidget(descripcion, 4, 1, 1, 4);
    auto* montos = new QHBoxLayout;
    montos->addWidget(new QLabel(QStringLiteral("Débito"), FrameLinea));
    montos->addWidget(debito);
    montos->addWidget(new QLabel(QStringLiteral("Crédito"), FrameLinea));
    montos->addWidget(credito);
    g->addLayout(montos, 4, 5, 1, 3);

    // A new field of the line has to be entered here as well. For a missing key controles_.value
    // gives a null pointer, and mostrarModelo uses the entries of Documento2 and Documento3
    // without testing them.
    const std::pair<Campo, QWidget*> todos[] = {
        {Campo::Linea, linea},           {Campo::Cuenta, cuenta},           {Campo::NombreCuenta, nombreCuenta},
        {Campo::Tercero, tercero},       {Campo::NombreTercero, nombreTercero}, {Campo::Concepto, concepto},
        {Campo::NombreConcepto, nombreConcepto}, {Campo::TipoDocumento, tipoDoc}, {Campo::NombreDocumento, nombreDoc},
        {Campo::NumeroDocumento, numeroDoc}, {Campo::Documento2, doc2},    {Campo::Documento3, doc3},
        {Campo::FechaDoc, DTPFechaDoc},  {Campo::Descripcion, descripcion}, {Campo::Debito, debito},
        {Campo::Credito, credito},       {Campo::Tipo, dtTipo},             {Campo::Destino, dtDestino},
    };
    for (const auto& [c, w] : todos)
        controles_.insert(int(c), w);

    // Tab order of the line: voucher type, day, account, third party,
    // concept, document type and number, Doc. 2, Doc. 3, date, description,
    // debit, credit, then the two lists.
    QWidget* orden[] = {txtCodigoComprobante, controles_.value(int(Campo::Dia)), cuenta, tercero, concepto, tipoDoc,
                        numeroDoc, doc2, doc3, DTPFechaDoc, descripcion, debito, credito, dtTipo, dtDestino};
    // setTabOrder links two widgets at a time, so the chain is made of neighbouring pairs and the
    // loop begins at the second entry. The name boxes are not part of it.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    return FrameLinea;
}

QWidget* frmRegistro::crearPie()
{
    return crearPieDe(QStringLiteral("Diferencias en saldos"));
}

void frmRegistro::prepararGrilla()
{
    using namespace diario;
    Spread& g = *SpreadMovimiento;
    formatearGrilla(g, encabezadosGrilla(),
                    {{ColLinea, ColGrupoLinea, ColTipoMovActivo, ColConciliado},
                     {ColDebito, ColCredito, ColDebitoUS, ColCreditoUS},
                     {ColFechaCreacion, ColFechaDoc},
                     ColTRM});
    // One width per grid column, in column order. Columns count from 1 and the array from 0, so
    // column 25 takes anchos[24], which is 11. A change of ColumnasGrilla needs a matching entry
    // here, or the loop reads past the end.
    const double anchos[] = {6, 14, 14, 8, 14, 8, 16, 16, 40, 30, 30, 22, 8, 12, 8, 12, 14, 14, 16, 16, 12, 8, 10, 24, 11};
    for (int c = 1; c <= diario::ColumnasGrilla; ++c)
        g.setAnchoColumna(c, anchos[c - 1]);
    g.setBloqueada(-1, -1, -1, -1, true);
    // Starting mode only; mostrarModelo switches between this one and SoloLectura as editing
    // begins and ends.
    g.setModoOperacion(ModoOperacion::Fila);
}

// ---------------------------------------------------------------- loading

void frmRegistro::Cargar()
{
    // Loads the window in a fixed order: the callbacks, the model made with them, the grid helper
    // and the toolbar, then the opening of the model and the first display. mostrarGrilla needs
    // spread_ and the model, and mostrarModelo sets the state of the toolbar's buttons, so neither
    // can come earlier.
    setAccionRegistro(AccNinguna);
    setManejoGenerico(false);
    NodoVentana = sesion().NodoActual;
    InteraccionRegistro io;
    // The model reaches the user only through these callbacks, which lets it work without knowing
    // the window. They capture this, so the model must not be used after the window is gone.
    io.avisar = [this](const Resultado& r) { r.mostrar(this); };
    io.mostrarActivoFijo = [this](ModeloActivoFijo& a) { frmActivoFijo::mostrar(a, this); };
    // Each save makes its own GuardarLinea over the current model, so nothing is carried from one
    // save to the next in that object.
    io.guardarLinea = [this](ModeloRegistro& m) { return GuardarLinea(m, DialogosLinea::deVentanas(this)).guardar(); };
    // The hook runs after the real callbacks are in place and before the model receives them, so a
    // test can replace just the ones it needs.
    if (ajuste())
        ajuste()(io);
    modelo_ = std::make_unique<ModeloRegistro>(Conexion::principal(), ContextoRegistro::deSesion(), io);
    spread_ = new clsSpread(this);
    spread_->setNombreSpreadACargar(SpreadMovimiento);
    CargarBarra(NodoVentana, *this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Resultado r;
    // Override cursors are stacked, so each one set must be restored once. The catch does it for a
    // failing opening, which would otherwise leave the wait cursor on the whole application.
    try {
        r = modelo_->abrir();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw; // the opening of windows reports it
    }
    QApplication::restoreOverrideCursor();
    lblProcesa->setText(modelo_->lblProcesa);
    mostrarGrilla();
    mostrarModelo();
    // A refused opening is told over the window as already filled, and only then is the window
    // unloaded. Nothing may follow descargar here.
    if (!r) {
        r.mostrar(this);
        descargar();
    }
}

// Lets go of what the grid's pop-up commands may have left behind: their dialog and the search
// record set that ejecutarPopup works on.
void frmRegistro::Descargar()
{
    DescargarFrmCmdDlgSpr();
    rcsRegistro.reset();
}

// Reloads the grid only when the lines have changed since the last load. An unchanged version
// returns at once, which also leaves the user's active row where it is.
void frmRegistro::mostrarGrilla()
{
    if (!modelo_ || versionGrilla_ == modelo_->versionLineas())
        return;
    versionGrilla_ = modelo_->versionLineas();
    Spread& g = *SpreadMovimiento;
    const QVector<LineaRegistro>& l = modelo_->lineas();
    // Loading and moving to the first cell can change the active row; alCambiarFila passes this
    // flag on, so that such moves can be told from the user's. The flag is simply cleared at the
    // end, so this method must not be called while mostrarModelo is still at work.
    sincronizando_ = true;
    cargarGrilla(g, *spread_, diario::ColumnasGrilla, int(l.size()), [&l](int i) { return l[i].celdas(); });
    g.setCeldaActiva(1, 1);
    g.mostrarCelda(1, 1, PosicionVista::Cercana);
    sincronizando_ = false;
}

// Called by mostrarModelo, after its test for a model and with sincronizando_ set, so that filling
// the lists does not choose a type or a destination in the model.
void frmRegistro::mostrarListas()
{
    if (versionListas_ == modelo_->versionListas())
        return;
    // The version is noted before the queries run. A failure is therefore told once, and not again
    // at every refresh until the model asks for new lists.
    versionListas_ = modelo_->versionListas();
    const QString sql = consulta::sqlLista(Conexion::principal().dialecto());
    try {
        // Both lists use the same statement; only the list number bound to it differs.
        ConfigurarControlDatos(dtTipo, sql, QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                               {diario::ListaTipo});
        ConfigurarControlDatos(dtDestino, sql, QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                               {diario::ListaDestino});
    } catch (const std::exception& e) {
        Mensajes::mostrar(teclas::mensajeError(e));
    }
}

// Copies the whole state of the model into the widgets and may be called at any time; before
// Cargar has made a model it does nothing.
void frmRegistro::mostrarModelo()
{
    if (!modelo_)
        return;
    ModeloRegistro& m = *modelo_;
    sincronizando_ = true;
    // The lists are filled first, because the chosen type and destination set further down can
    // only be found in loaded lists.
    mostrarListas();
    mostrarCampos();
    FrameLinea->setEnabled(m.marcoHabilitado(Marco::Linea));
    FrameCuenta->setEnabled(m.marcoHabilitado(Marco::Cuenta));
    FrameDia->setEnabled(m.marcoHabilitado(Marco::Dia));
    FrameComprobante->setEnabled(m.marcoHabilitado(Marco::Comprobante));
    // An invalid date in the model leaves the selector as it is, and an equal one is not set
    // again.
    if (m.FechaDoc.isValid() && DTPFechaDoc->date() != m.FechaDoc)
        DTPFechaDoc->setDate(m.FechaDoc);
    // Bank lines: the lists in the places of Doc. 2 and Doc. 3.
    controles_.value(int(Campo::Documento2))->setVisible(!m.listasVisibles);
    controles_.value(int(Campo::Documento3))->setVisible(!m.listasVisibles);
    dtTipo->setVisible(m.listasVisibles);
    dtDestino->setVisible(m.listasVisibles);
    lblDocumento2->setText(m.listasVisibles ? QStringLiteral("Tipo") : QStringLiteral("Doc. 2"));
    lblDocumento3->setText(m.listasVisibles ? QStringLiteral("Destino") : QStringLiteral("Doc. 3"));
    // A negative number means nothing chosen and becomes a null value; 0 is a valid code and is
    // looked up.
    dtTipo->setTextoLigado(m.tipoElegido < 0 ? QVariant() : QVariant(m.tipoElegido));
    dtDestino->setTextoLigado(m.destinoElegido < 0 ? QVariant() : QVariant(m.destinoElegido));
    TxtNumero->setText(m.TxtNumero);
    mostrarPie();
    // While a line is being edited the grid is read-only; otherwise it works by whole rows.
    SpreadMovimiento->setModoOperacion(m.grillaEnEdicion ? ModoOperacion::SoloLectura : ModoOperacion::Fila);
    // An action's object name is the key by which the model answers whether that option is
    // available now, so renaming an action also cuts it off from its rule.
    for (QAction* a : tlbregistro()->botones())
        a->setEnabled(m.boton(a->objectName()));
    if (accionRegistro() != m.AccionRegistro)
        setAccionRegistro(m.AccionRegistro);
    sincronizando_ = false;
}

// ---------------------------------------------------------------- record operations

void frmRegistro::Nuevo()
{
    paso(sinRechazo([this] { modelo_->Nuevo(); }));
}

// Deletes through GuardarLinea, with the dialogs it may need placed over this window, and returns
// whether the deletion was done.
bool frmRegistro::Eliminar()
{
    const bool hecho = pasoHecho([this](const auto& f) { paso(f); },
                                 [this] { return GuardarLinea(*modelo_, DialogosLinea::deVentanas(this)).eliminar(); });
    // The focus goes to the grid whether or not the line was deleted.
    SpreadMovimiento->setFocus(Qt::OtherFocusReason);
    return hecho;
}

// Single entry for the options by key; AtajosTeclado ends here too. A key that matches none of
// them does nothing.
void frmRegistro::DespacharOpcion(const QString& clave)
{
    // Each operation sets the edit state itself; nothing runs after it.
    // A failure is told (never retried) and the operation ends there.
    if (clave == opcion::Salir) {
        // Leaves at once, so that the window is not touched after it has been asked to close.
        cerrarVentana();
        return;
    }
    if (clave == opcion::Nuevo)
        Nuevo();
    else if (clave == opcion::Modificar)
        Modificar();
    else if (clave == opcion::Cancelar)
        Cancelar();
    else if (clave == opcion::Guardar)
        Guardar();
    else if (clave == opcion::Eliminar)
        Eliminar();
    else if (clave == opcion::Aprobar)
        Aprobar();
    else if (clave == opcion::Buscar)
        Buscar();
}

// Turns a key press into an option and tells the caller whether it was used. teclas::atajo is
// given a test for visible and enabled toolbar buttons and whether the model has lines, so the
// same key can have an effect at one moment and none at another.
bool frmRegistro::AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (!modelo_)
        return false;
    const QString a = teclas::atajo(
        tecla, modificadores, [this](const QString& k) { return tlbregistro()->visibleYHabilitado(k); },
        !modelo_->lineas().isEmpty());
    if (a.isEmpty())
        return false;
    // The two search commands act on the grid and the calculator belongs to the main window; all
    // other shortcuts are toolbar options.
    if (a == QLatin1String("BuscarV") || a == QLatin1String("IrAFila"))
        ejecutarPopup(a);
    else if (a == QLatin1String("Calculadora"))
        abrirCalculadora();
    else
        DespacharOpcion(a);
    return true;
}

void frmRegistro::abrirCalculadora()
{
    // Without a main window the shortcut has no effect.
    if (frmPrincipal* p = frmPrincipal::instancia())
        p->abrirCalculadora();
}

// ---------------------------------------------------------------- grid

void frmRegistro::alCambiarFila(int fila)
{
    // The grid can report a row before Cargar has made the model. sincronizando_ goes along so
    // that moves made by mostrarGrilla can be recognised.
    if (modelo_)
        editorlinea::alCambiarFila(*modelo_, sincronizando_, fila, [this](const auto& f) { paso(f); });
}

void frmRegistro::menuGrilla(int columna, int, const QPoint& global)
{
    // The menu refers to the grid's active row; the row passed in is not used, only the column and
    // the position on screen.
    if (modelo_)
        editorlinea::menuGrilla(*modelo_, SpreadMovimiento->filaActiva(), smxPopUpMain, columna, global);
}

void frmRegistro::ejecutarPopup(const QString& clave)
{
    if (!modelo_)
        return;
    // The search record set holds the grid's 25 columns of the user's
    // lines as REGISTRO has them now (read afresh before each use).
    const ContextoRegistro& x = modelo_->contexto();
    // The query is passed as a function, which leaves its timing to the shared code. rcsRegistro
    // belongs to the window and receives the record set, and Descargar releases it.
    editorlinea::ejecutarPopup(
        this, *SpreadMovimiento, rcsRegistro,
        [&x] {
            return Conexion::principal().consultar(Registros::sql(Conexion::principal().dialecto()),
                                                   Registros::valores(x.EmpresaActual, x.MatrizActual,
                                                                      x.UsuarioActual));
        },
        clave, modelo_->ColumnaBusqueda);
}

// ---------------------------------------------------------------- fields

} // namespace lib
