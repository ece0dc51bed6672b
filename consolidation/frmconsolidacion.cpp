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
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "consolidation/consolidacion.h"
#include "database/conexion.h"
#include "grid/clsspread.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "journal/diario.h"
#include "journal/frmactivofijo.h"
#include "journal/frmajustedifcambio.h"
#include "journal/teclas.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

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
        v->sincronizarPrevio();
        return v;
    }
};

namespace {

// The literal of diario::VentanaConsolidacion: registration runs while
// the program loads, before that constant is sure to be built.
const int kRegistrada = registrarVentana("frmConsolidacion", TipoVentana::Modal, &RegistroConsolidacion::crear);

std::function<void(InteraccionConsolidacion&)>& ajuste()
{
    static std::function<void(InteraccionConsolidacion&)> f;
    return f;
}

QLineEdit* caja(QWidget* p, Campo c, int largo, const char* tag = nullptr)
{
    auto* e = new QLineEdit(p);
    e->setObjectName(nombreControl(c));
    if (largo > 0)
        e->setMaxLength(largo);
    if (tag)
        asignarEtiqueta(e, QLatin1String(tag));
    return e;
}

QLineEdit* cajaNombre(QWidget* p, Campo c)
{
    QLineEdit* e = caja(p, c, 0);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    return e;
}

bool esEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
bool soloDigitos(Campo c) { return c == Campo::Dia || c == Campo::Cuenta; }
bool esCodigo(Campo c) { return c == Campo::Tercero || c == Campo::Concepto || c == Campo::TipoDocumento; }
bool esMonto(Campo c) { return c == Campo::Debito || c == Campo::Credito; }
constexpr int kLargoMontoEnFoco = 15;

} // namespace

void frmConsolidacion::setAjustePrueba(std::function<void(InteraccionConsolidacion&)> f) { ajuste() = std::move(f); }

frmConsolidacion::frmConsolidacion(QWidget* padre) : VentanaRegistro(padre)
{
    (void)kRegistrada;
    setObjectName(diario::VentanaConsolidacion);
    setWindowTitle(consolidacion::TituloVentana);
    // The toolbar is this window's: its buttons come here, never to the
    // window under it.
    disconnect(tlbregistro(), &BarraRegistro::opcionElegida, nullptr, nullptr);
    connect(tlbregistro(), &BarraRegistro::opcionElegida, this, [this](const QString& k) {
        if (modelo_ && modelo_->boton(k))
            DespacharOpcion(k);
    });
    // Six buttons, each with its text beside its picture.
    tlbregistro()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    construir();
}

frmConsolidacion::~frmConsolidacion() = default;

void frmConsolidacion::sincronizarPrevio()
{
    sesion().AccionRegistro = accionPrevia_;
    sesion().ManejoGenerico = genericoPrevio_;
}

// ---------------------------------------------------------------- layout

void frmConsolidacion::construir()
{
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    l->addWidget(crearEncabezado());
    SpreadMovimiento = new Spread(this);
    SpreadMovimiento->setObjectName(QStringLiteral("SpreadMovimiento"));
    SpreadMovimiento->setMinimumSize(900, 240);
    l->addWidget(SpreadMovimiento, 1);
    l->addWidget(crearPie());
    l->addWidget(crearEditor());
    frameConciliado = new QGroupBox(this);
    frameConciliado->setObjectName(QStringLiteral("frameConciliado"));
    auto* fc = new QHBoxLayout(frameConciliado);
    auto* conciliado = new QLabel(QStringLiteral("DOCUMENTO CONCILIADO"), frameConciliado);
    conciliado->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    fc->addWidget(conciliado);
    frameConciliado->hide();
    l->addWidget(frameConciliado);
    prepararGrilla();

    connect(SpreadMovimiento, &Spread::dejarCelda, this, [this](int, int fila, int, int nuevaFila) {
        if (nuevaFila != fila && nuevaFila > 0)
            alCambiarFila(nuevaFila);
    });
    connect(SpreadMovimiento, &Spread::clicDerecho, this,
            [this](int col, int fila, const QPoint& global) { menuGrilla(col, fila, global); });

    smxPopUpMain = new QMenu(this);
    smxPopUpMain->setObjectName(QStringLiteral("smxPopUpMain"));
    QMenu* ventana = smxPopUpMain->addMenu(QStringLiteral("Ventana"));
    ventana->setObjectName(QStringLiteral("5100"));
    QAction* buscar = ventana->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                         QStringLiteral("&Buscar Valor"));
    buscar->setObjectName(QStringLiteral("BuscarV"));
    buscar->setShortcut(QKeySequence(Qt::Key_F3));
    buscar->setShortcutContext(Qt::WidgetShortcut); // shown only: F3 goes through the key map
    QAction* ir = ventana->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("&Ir a Fila"));
    ir->setObjectName(QStringLiteral("IrAFila"));
    ir->setShortcut(QKeySequence(Qt::Key_F4));
    ir->setShortcutContext(Qt::WidgetShortcut);
    connect(buscar, &QAction::triggered, this, [this] { ejecutarPopup(QStringLiteral("BuscarV")); });
    connect(ir, &QAction::triggered, this, [this] { ejecutarPopup(QStringLiteral("IrAFila")); });

    for (auto it = controles_.cbegin(); it != controles_.cend(); ++it) {
        QWidget* w = it.value();
        w->installEventFilter(this);
        const Campo c = Campo(it.key());
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
            connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) { alCambiarTexto(c, t); });
    }
}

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
    FrameLinea = new QGroupBox(this);
    FrameLinea->setObjectName(QStringLiteral("FrameLinea"));
    auto* g = new QGridLayout(FrameLinea);

    FrameNumeroLinea = new QGroupBox(QStringLiteral("Línea Nº"), FrameLinea);
    FrameNumeroLinea->setObjectName(QStringLiteral("FrameNumeroLinea"));
    FrameNumeroLinea->setEnabled(false);
    auto* fl = new QHBoxLayout(FrameNumeroLinea);
    auto* linea = cajaNombre(FrameNumeroLinea, Campo::Linea);
    linea->setAlignment(Qt::AlignRight);
    linea->setMaximumWidth(70);
    fl->addWidget(linea);

    FrameCuenta = new QGroupBox(QStringLiteral("Cuenta"), FrameLinea);
    FrameCuenta->setObjectName(QStringLiteral("FrameCuenta"));
    auto* fcu = new QHBoxLayout(FrameCuenta);
    auto* cuenta = caja(FrameCuenta, Campo::Cuenta, diario::LargoCuenta, "C_OB_Cuenta");
    cuenta->setMaximumWidth(120);
    auto* nombreCuenta = cajaNombre(FrameCuenta, Campo::NombreCuenta);
    fcu->addWidget(cuenta);
    fcu->addWidget(nombreCuenta, 1);

    auto* tercero = caja(FrameLinea, Campo::Tercero, diario::LargoTercero, "C_NO_Tercero");
    auto* nombreTercero = cajaNombre(FrameLinea, Campo::NombreTercero);
    auto* concepto = caja(FrameLinea, Campo::Concepto, diario::LargoConcepto);
    concepto->setMaximumWidth(50);
    auto* nombreConcepto = cajaNombre(FrameLinea, Campo::NombreConcepto);
    auto* tipoDoc = caja(FrameLinea, Campo::TipoDocumento, diario::LargoTipoDocumento);
    tipoDoc->setMaximumWidth(50);
    auto* nombreDoc = cajaNombre(FrameLinea, Campo::NombreDocumento);
    auto* numeroDoc = caja(FrameLinea, Campo::NumeroDocumento, diario::LargoNumeroDocumento);
    // Text tags: a "." or "," typed in a document reference stays itself.
    auto* doc2 = caja(FrameLinea, Campo::Documento2, 0, "C_NO_Documento2");
    auto* doc3 = caja(FrameLinea, Campo::Documento3, 0, "C_NO_Documento3");
    auto* descripcion = caja(FrameLinea, Campo::Descripcion, diario::LargoDescripcion);
    auto* debito = caja(FrameLinea, Campo::Debito, 0, "N_OB_Debito");
    auto* credito = caja(FrameLinea, Campo::Credito, 0, "N_OB_Credito");
    for (QLineEdit* e : {debito, credito}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(140);
    }

    g->addWidget(FrameNumeroLinea, 0, 0, 1, 2);
    g->addWidget(FrameCuenta, 0, 2, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Tercero"), FrameLinea), 1, 0);
    g->addWidget(tercero, 1, 1);
    g->addWidget(nombreTercero, 1, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Concp Ret"), FrameLinea), 1, 5);
    g->addWidget(concepto, 1, 6);
    g->addWidget(nombreConcepto, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Documento"), FrameLinea), 2, 0);
    g->addWidget(tipoDoc, 2, 1);
    g->addWidget(nombreDoc, 2, 2);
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
    g->setColumnStretch(2, 2);
    g->setColumnStretch(7, 2);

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
    for (const auto& [c, w] : todos)
        controles_.insert(int(c), w);
    QWidget* orden[] = {controles_.value(int(Campo::Dia)), cuenta, tercero, concepto, tipoDoc, numeroDoc, doc2, doc3,
                        descripcion, debito, credito};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    FrameLinea->setEnabled(false);
    return FrameLinea;
}

QWidget* frmConsolidacion::crearPie()
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    Picture3 = new QFrame(w);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFrameShape(QFrame::Box);
    Picture3->setStyleSheet(QStringLiteral("QFrame#Picture3 { border: 1px solid #b00000; background: #fff4f4; }"));
    auto* p = new QHBoxLayout(Picture3);
    Label12 = new QLabel(Picture3);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    p->addWidget(Label12);
    QSizePolicy politica = Picture3->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    Picture3->setSizePolicy(politica);
    Picture3->hide();
    h->addWidget(Picture3);
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("Totales"), w));
    lblTotalDebito = new QLabel(w);
    lblTotalDebito->setObjectName(QStringLiteral("lblTotalDebito"));
    lblTotalCredito = new QLabel(w);
    lblTotalCredito->setObjectName(QStringLiteral("lblTotalCredito"));
    for (QLabel* t : {lblTotalDebito, lblTotalCredito}) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMinimumWidth(150);
        t->setFrameShape(QFrame::StyledPanel);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        h->addWidget(t);
    }
    return w;
}

void frmConsolidacion::prepararGrilla()
{
    using namespace consolidacion;
    Spread& g = *SpreadMovimiento;
    g.setMaxColumnas(ColumnasGrilla);
    g.setMaxFilas(1);
    const QStringList& h = encabezadosGrilla();
    for (int c = 1; c <= ColumnasGrilla; ++c)
        g.setTexto(c, 0, h[c - 1]);
    g.setNegrita(1, 0, ColumnasGrilla, 0, true);
    const Separadores s = Separadores::delSistema();
    DefinicionCelda entero;
    entero.tipo = TipoCelda::Entero;
    DefinicionCelda monto;
    monto.tipo = TipoCelda::Moneda;
    monto.decimales = 2;
    monto.separadorMiles = true;
    monto.caracterDecimal = s.decimal;
    monto.caracterMiles = s.miles;
    DefinicionCelda tasa = monto;
    tasa.tipo = TipoCelda::Numero;
    tasa.decimales = 6;
    DefinicionCelda fecha;
    fecha.tipo = TipoCelda::Fecha;
    for (int c : {ColLinea, ColGrupoLinea, ColTipoMovActivo, ColTipo, ColConciliado})
        g.setTipoCelda(c, -1, c, -1, entero);
    for (int c : {ColDebito, ColCredito, ColDebitoUS, ColCreditoUS})
        g.setTipoCelda(c, -1, c, -1, monto);
    g.setTipoCelda(ColTRM, -1, ColTRM, -1, tasa);
    g.setTipoCelda(ColFechaCreacion, -1, ColFechaCreacion, -1, fecha);
    FormatoColumnasSpread(g);
    g.setAlineacion(ColDebito, -1, ColCredito, -1, Alineacion::Derecha);
    const double anchos[] = {6, 14, 16, 8, 14, 8, 16, 16};
    for (int c = 1; c <= ColumnasVisibles; ++c)
        g.setAnchoColumna(c, anchos[c - 1]);
    for (int c = ColumnasVisibles + 1; c <= ColumnasGrilla; ++c)
        g.setColumnaOculta(c, true);
    g.setBloqueada(-1, -1, -1, -1, true);
    g.setModoOperacion(ModoOperacion::Fila);
}

// ---------------------------------------------------------------- loading

void frmConsolidacion::Cargar()
{
    InteraccionConsolidacion io;
    io.avisar = [this](const Resultado& r) { r.mostrar(this); };
    io.mostrarActivoFijo = [this](ModeloActivoFijo& a) { frmActivoFijo::mostrar(a, this); };
    io.ajusteDifCambio = [this](Monto& v, Decimal& t) { ajusteDifCambio(v, t); };
    if (ajuste())
        ajuste()(io);
    Conexion& c = Conexion::principal();
    modelo_ = std::make_unique<ModeloConsolidacion>(c, ContextoConsolidacion::deSesion(), io);
    modelo_->EmpresaDestino = EmpresaDestino;
    modelo_->LineaRegistro = LineaRegistro;
    // The buttons the user's groups hold on the journal entry's node.
    const QString nodo =
        c.valor(QStringLiteral("SELECT CodNodo FROM SEG WHERE Forma = ?"), {consolidacion::VentanaDiario}).toString();
    const QStringList concedidas = opcionesConcedidas(c, sesion().UsuarioActual, nodo);
    QStringList claves;
    for (const QString& k : consolidacion::clavesBarra())
        if (concedidas.contains(k) || k == consolidacion::Salir)
            claves << k;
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
        QApplication::restoreOverrideCursor();
        throw; // the opening of windows reports it
    }
    QApplication::restoreOverrideCursor();
    mostrarGrilla();
    mostrarModelo();
    if (!abierta) {
        r.mostrar(this);
        descargar();
    }
}

void frmConsolidacion::Activar()
{
    // Modal over the journal: the main window's menu and toolbar stay, and
    // the session keeps the journal's edit state.
    if (!SpreadMovimiento->hasFocus() && !isAncestorOf(QApplication::focusWidget()))
        SpreadMovimiento->setFocus(Qt::OtherFocusReason);
}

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
    if (modelo_)
        modelo_->AccionRegistro = AccSalir;
    descargar();
}

void frmConsolidacion::mostrarGrilla()
{
    if (!modelo_ || versionGrilla_ == modelo_->versionLineas())
        return;
    versionGrilla_ = modelo_->versionLineas();
    Spread& g = *SpreadMovimiento;
    const QVector<LineaConsolidacion>& l = modelo_->lineas();
    sincronizando_ = true;
    g.iniciarCarga();
    if (g.filasConDatos() > 0)
        GrillaLineas->Accion_Spread7(g, 1, 1, g.filasConDatos(), consolidacion::ColumnasGrilla, AccionLimpiarDatos);
    g.setMaxFilas(int(l.size()) + 1);
    for (int i = 0; i < l.size(); ++i)
        g.setFila(i + 1, l[i].celdas());
    g.terminarCarga();
    g.setCeldaActiva(1, std::max(1, modelo_->filaActual));
    sincronizando_ = false;
}

void frmConsolidacion::mostrarModelo()
{
    if (!modelo_)
        return;
    ModeloConsolidacion& m = *modelo_;
    sincronizando_ = true;
    for (auto it = controles_.cbegin(); it != controles_.cend(); ++it) {
        const Campo c = Campo(it.key());
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text() != m.texto(c))
            e->setText(m.texto(c));
        if (c != Campo::Dia)
            w->setEnabled(m.habilitado(c));
    }
    controles_.value(int(Campo::Dia))->setEnabled(m.FrameLinea);
    FrameLinea->setEnabled(m.FrameLinea);
    FrameCuenta->setEnabled(m.FrameCuenta);
    txtCodigo->setText(m.txtCodigo);
    txtNombre->setText(m.txtNombre);
    TxtNumero->setText(m.TxtNumero);
    frameConciliado->setVisible(m.frameConciliadoVisible);
    lblTotalDebito->setText(m.lblTotalDebito());
    lblTotalCredito->setText(m.lblTotalCredito());
    Label12->setText(m.Label12());
    Picture3->setVisible(m.totales().diferencia);
    SpreadMovimiento->setModoOperacion(m.grillaEnEdicion ? ModoOperacion::Normal : ModoOperacion::Fila);
    for (QAction* a : tlbregistro()->botones())
        a->setEnabled(m.boton(a->objectName()));
    sincronizando_ = false;
}

void frmConsolidacion::aplicarFoco()
{
    if (!modelo_)
        return;
    const auto f = modelo_->tomarFoco();
    QWidget* w = f ? controles_.value(int(f->campo)) : nullptr;
    if (w && w->isEnabled() && w->isVisible()) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && f->seleccionar)
            e->selectAll();
        return;
    }
    const QWidget* actual = QApplication::focusWidget();
    if (!actual || !isAncestorOf(actual) || !actual->isEnabled())
        SpreadMovimiento->setFocus(Qt::OtherFocusReason);
}

void frmConsolidacion::paso(const std::function<Resultado()>& f)
{
    if (!modelo_)
        return;
    Resultado r;
    try {
        r = f();
    } catch (const std::exception& e) {
        mostrarGrilla();
        mostrarModelo();
        Mensajes::mostrar(teclas::mensajeError(e), this);
        return;
    }
    mostrarGrilla();
    mostrarModelo();
    if (!r && !r.mensaje().isEmpty())
        Mensajes::mostrar(Mensaje{r.mensaje(), r.titulo(), r.icono(), BtnAceptar, 0}, this);
    aplicarFoco();
}

// ---------------------------------------------------------------- record operations

void frmConsolidacion::Nuevo()
{
    paso([this] { return modelo_->Nuevo(); });
}

void frmConsolidacion::Modificar()
{
    paso([this] {
        modelo_->Modificar();
        return Resultado::exito();
    });
}

void frmConsolidacion::Cancelar()
{
    paso([this] {
        modelo_->Cancelar();
        return Resultado::exito();
    });
    if (!modelo_)
        return;
    sincronizando_ = true;
    SpreadMovimiento->setCeldaActiva(1, modelo_->filaActual);
    sincronizando_ = false;
}

bool frmConsolidacion::Guardar()
{
    bool hecho = false;
    paso([&] {
        Resultado r = modelo_->Guardar();
        hecho = r.ok();
        return r;
    });
    return hecho;
}

bool frmConsolidacion::Eliminar()
{
    bool hecho = false;
    paso([&] {
        Resultado r = modelo_->EliminarLinea();
        hecho = r.ok();
        return r;
    });
    if (modelo_) {
        sincronizando_ = true;
        SpreadMovimiento->setCeldaActiva(1, modelo_->filaActual);
        sincronizando_ = false;
    }
    SpreadMovimiento->setFocus(Qt::OtherFocusReason);
    return hecho;
}

void frmConsolidacion::DespacharOpcion(const QString& clave)
{
    if (clave == QLatin1String("Salir"))
        cerrarVentana();
    else if (clave == QLatin1String("Nuevo"))
        Nuevo();
    else if (clave == QLatin1String("Modificar"))
        Modificar();
    else if (clave == QLatin1String("Eliminar"))
        Eliminar();
    else if (clave == QLatin1String("Cancelar"))
        Cancelar();
    else if (clave == QLatin1String("Guardar"))
        Guardar();
}

bool frmConsolidacion::AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (!modelo_)
        return false;
    try {
        const QString a = teclas::atajo(
            tecla, modificadores,
            [this](const QString& k) { return modelo_->boton(k) && tlbregistro()->visibleYHabilitado(k); },
            !modelo_->lineas().isEmpty());
        if (a.isEmpty() || a == QLatin1String("Calculadora"))
            return false;
        if (a == QLatin1String("BuscarV") || a == QLatin1String("IrAFila"))
            ejecutarPopup(a);
        else
            DespacharOpcion(a);
        return true;
    } catch (...) {
        return true; // a failure inside the shortcut handler is ignored
    }
}

// ---------------------------------------------------------------- grid

void frmConsolidacion::alCambiarFila(int fila)
{
    if (sincronizando_ || !modelo_ || modelo_->AccionRegistro != AccNinguna)
        return;
    modelo_->filaActual = fila;
    if (fila > modelo_->lineas().size())
        return;
    paso([this, fila] {
        modelo_->CargarLineaEditor(fila);
        return Resultado::exito();
    });
}

void frmConsolidacion::menuGrilla(int columna, int, const QPoint& global)
{
    if (!modelo_ || modelo_->AccionRegistro != AccNinguna || modelo_->lineas().isEmpty()
        || SpreadMovimiento->filaActiva() > modelo_->lineas().size())
        return;
    modelo_->ColumnaBusqueda = std::max(1, columna);
    if (QMenu* m = smxPopUpMain->findChild<QMenu*>(QStringLiteral("5100")))
        m->popup(global);
}

void frmConsolidacion::ejecutarPopup(const QString& clave)
{
    if (!modelo_)
        return;
    try {
        // The line list holds the grid's columns of the voucher as the
        // table has them now (read afresh before each use).
        if (!rcsLineas)
            rcsLineas = Conexion::principal().consultar(Consolidaciones::sql(), modelo_->clave().valores());
        else
            rcsLineas->requery();
        if (clave == QLatin1String("BuscarV")) {
            bool repetir = false;
            BuscarValorSpread(*SpreadMovimiento, *rcsLineas, modelo_->ColumnaBusqueda, repetir);
        } else if (clave == QLatin1String("IrAFila")) {
            IrAFilaSpread(*SpreadMovimiento, rcsLineas->cantidad());
        }
        SpreadMovimiento->setFocus();
    } catch (const std::exception& e) {
        Mensajes::mostrar(teclas::mensajeError(e), this);
    }
}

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

void frmConsolidacion::alCambiarTexto(Campo c, const QString& t)
{
    if (sincronizando_ || !modelo_)
        return;
    QString limpio = t;
    if (soloDigitos(c))
        limpio.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    else if (esCodigo(c))
        limpio.remove(diario::Ninguno);
    paso([this, c, limpio] {
        modelo_->fijarTexto(c, limpio);
        return Resultado::exito();
    });
}

bool frmConsolidacion::teclaDeCampo(Campo c, QObject* o, QKeyEvent* k)
{
    if (esEnter(k)) {
        paso([this, c] { return modelo_->Enter(c); });
        return true;
    }
    auto* e = qobject_cast<QLineEdit*>(o);
    if (!e)
        return false;
    const QChar sep = modelo_->separadores.decimal;
    const QString tecla = teclas::convertirSeparador(k->text(), etiquetaDe(o), sep);
    bool acepta = true;
    if (soloDigitos(c))
        acepta = teclas::aceptaDigito(tecla);
    else if (esCodigo(c))
        acepta = teclas::aceptaCodigo(tecla);
    else if (esMonto(c))
        acepta = teclas::aceptaMonto(tecla, e->text(), sep);
    if (!acepta)
        return true;
    if (tecla != k->text()) {
        e->insert(tecla);
        return true;
    }
    return false;
}

bool frmConsolidacion::eventFilter(QObject* o, QEvent* e)
{
    if (VentanaRegistro::eventFilter(o, e))
        return true;
    if (!modelo_)
        return false;
    auto* w = qobject_cast<QWidget*>(o);
    const auto campo = w ? campoDeControl(w->objectName()) : std::nullopt;
    if (!campo || !controles_.contains(int(*campo)))
        return false;
    switch (e->type()) {
    case QEvent::KeyPress:
        return teclaDeCampo(*campo, o, static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
        if (esMonto(*campo)) {
            if (auto* t = qobject_cast<QLineEdit*>(o))
                t->setMaxLength(kLargoMontoEnFoco);
            paso([this, c = *campo] {
                modelo_->entrarMonto(c);
                return Resultado::exito();
            });
        } else if (auto* t = qobject_cast<QLineEdit*>(o); t && !t->isReadOnly()) {
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
            else
                t->selectAll();
        }
        break;
    case QEvent::FocusOut:
        if (esMonto(*campo))
            if (auto* t = qobject_cast<QLineEdit*>(o))
                t->setMaxLength(32767); // no limit once left
        break;
    default:
        break;
    }
    return false;
}

} // namespace lib
