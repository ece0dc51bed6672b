/*
 * Builds and runs the chart of accounts window: a tree of accounts beside tabs of flags, linked
 * accounts, cost centres, book columns and retention concepts. User input goes to the editor
 * modelo_, which holds the state and the rules, and pintar then copies that state back to the
 * controls. Database reads and writes go through Cuentas, and after a save or a deletion the tree
 * is adjusted node by node instead of being read again. The map nodos_ ties keys such as "C" plus
 * the code to tree items and must change together with the tree. Cargar has to run before the tree
 * is used, because it creates the root node.
 */
#include "accounts/frmcuentacontable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "accounts/controles.h"
#include "database/conexion.h"
#include "grid/spread.h"
#include "reports/encabezado.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Background for the linked boxes that the model marks with amarilla; ponerColor puts it on and
// takes it off.
const QColor kAmarillo(255, 255, 192);
// The images of the tree, by key.
const QString kRaiz = QStringLiteral("Raiz");
const QString kMaestra = QStringLiteral("Maestra");
const QString kDetalle = QStringLiteral("Detalle");
// Each tree item carries its key and the name of its image as data. The image name is read back by
// elegido to tell a detail account, so it is state and not just decoration: role and icon have to
// change together.
constexpr int kRolClave = Qt::UserRole;
constexpr int kRolImagen = Qt::UserRole + 1;
// Both grids: 150 rows.
constexpr int kFilasGrilla = 150;
constexpr int kLargoCodigoVinculado = 12;
constexpr int kLargoTercero = 15; // TerceroBanco holds a whole third-party code
constexpr int kLargoNombreVinculado = 60;
// The star lets the empty text match too, so that a box with this validator can be cleared.
const QRegularExpression kDigitos(QStringLiteral("[0-9]*"));

// A key that is neither the root's nor the parent accounts' gets the plain file icon.
QIcon imagen(const QString& clave)
{
    QStyle* s = QApplication::style();
    if (clave == kRaiz)
        return s->standardIcon(QStyle::SP_DriveHDIcon);
    if (clave == kMaestra)
        return s->standardIcon(QStyle::SP_DirIcon);
    return s->standardIcon(QStyle::SP_FileIcon);
}

// Gives the widget back so that creating, naming and storing it fit in one expression. The names
// are more than labels: pintar finds the control to focus by its object name.
template <class W>
W* nombrar(W* w, const QString& nombre)
{
    w->setObjectName(nombre);
    return w;
}

// Writes only a text that differs, because setText moves the caret to the end and drops the undo
// history. Without the test, a repaint while the user types in the middle of a box would throw the
// caret out of place.
void ponerTexto(QLineEdit* e, const QString& t)
{
    if (e->text() != t) {
        const QSignalBlocker b(e);
        e->setText(t);
    }
}

// Colours the three palette groups, so that a yellow box stays yellow when it is disabled or its
// window is in the background. With false, each group takes its own base colour back from the
// application's palette.
void ponerColor(QLineEdit* e, bool amarillo)
{
    QPalette p = e->palette();
    const QColor base = amarillo ? kAmarillo : QApplication::palette(e).color(QPalette::Active, QPalette::Base);
    if (p.color(QPalette::Disabled, QPalette::Base) == base && p.color(QPalette::Active, QPalette::Base) == base)
        return;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, amarillo ? kAmarillo : QApplication::palette(e).color(g, QPalette::Base));
    e->setPalette(p);
}

// Sets the mark with the button's signals blocked, so that showing the model's state is not
// announced as a change.
void marcar(QAbstractButton* b, bool si)
{
    if (b->isChecked() != si) {
        const QSignalBlocker bl(b);
        b->setChecked(si);
    }
}

} // namespace

// The model gets its data access from here: the main connection for its queries and a function
// that opens the catalogue for its lookups. All controls are created before conectar runs, since
// it dereferences their pointers. The order of the addTab calls fixes the tab numbers that pintar
// later takes from the model.
frmCuentaContable::frmCuentaContable(QWidget* padre)
    : VentanaRegistro(padre),
      modelo_(consultasDeBase(Conexion::principal(),
                              [](const QString& sql, const QVariantList& v) { return Protocolo::principal().mostrarCatalogo(sql, v); }))
{
    setObjectName(QStringLiteral("frmCuentaContable"));
    setWindowTitle(QStringLiteral("Plan de Cuentas"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());

    Frame5 = nombrar(new QGroupBox(this), QStringLiteral("Frame5"));
    auto* f5 = new QGridLayout(Frame5);
    lblRif = nombrar(new QLabel(QStringLiteral("Codigo Cuenta"), Frame5), QStringLiteral("lblRif"));
    lblNombre = nombrar(new QLabel(QStringLiteral("Nombre Cuenta"), Frame5), QStringLiteral("lblNombre"));
    auto* codigos = new QHBoxLayout;
    // Default widths, as the settings have not been read yet. Cargar later corrects the maximum
    // length of the last box.
    const EstructuraCodigo e;
    for (int s = 1; s <= cuenta::NivelMaximo; ++s) {
        auto* c = nombrar(new QLineEdit(Frame5), cuenta::cajaCodigo(s));
        c->setMaxLength(e.ancho(s));
        // Each box is as wide as its digits plus two, with 12 pixels for the frame: a segment of 2
        // digits gets the width of four zeros plus 12. The last one gets six zeros whatever its
        // present length, because Cargar may change that length.
        c->setFixedWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("0")) * (s == cuenta::NivelMaximo ? 6 : e.ancho(s) + 2) + 12);
        c->setAlignment(Qt::AlignCenter);
        // Levels count from 1 and the array from 0, so level 1 sits at index 0.
        segmentos_[size_t(s - 1)] = c;
        codigos->addWidget(c);
    }
    codigos->addStretch();
    txtNombre = nombrar(new QLineEdit(Frame5), QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(cuenta::LargoNombre);
    f5->addWidget(lblRif, 0, 0);
    f5->addLayout(codigos, 0, 1);
    f5->addWidget(lblNombre, 1, 0);
    f5->addWidget(txtNombre, 1, 1);
    l->addWidget(Frame5);

    SSTab1 = nombrar(new QTabWidget(this), QStringLiteral("SSTab1"));
    SSTab1->addTab(crearCuentas(), QStringLiteral("Cuentas"));
    SSTab1->addTab(crearAsociadas(), QStringLiteral("Ctas Asociadas"));
    SSTab1->addTab(crearCentros(), QStringLiteral("C.Costo"));
    SSTab1->addTab(crearLibro(marcos_[size_t(Marco::LibroC)], optLibrodeCompras, "optLibrodeCompras", rolesLibroCompras()),
                   QStringLiteral("Libro Compra"));
    // The frame exists only after crearLibro has stored it in marcos_ through its reference
    // parameter, so the name has to be set after the call.
    marcos_[size_t(Marco::LibroC)]->setObjectName(QStringLiteral("FrameLibroC"));
    SSTab1->addTab(crearLibro(marcos_[size_t(Marco::LibroV)], optLibrodeVentas, "optLibrodeVentas", rolesLibroVentas()),
                   QStringLiteral("Libro Venta"));
    marcos_[size_t(Marco::LibroV)]->setObjectName(QStringLiteral("FrameLibroV"));
    SSTab1->addTab(crearConceptos(), QStringLiteral("Concep. Ret"));
    SSTab1->setCurrentIndex(0);
    l->addWidget(SSTab1, 1);
    resize(920, 580);
    conectar();
}

QWidget* frmCuentaContable::crearCuentas()
{
    auto* p = new QWidget(SSTab1);
    auto* h = new QHBoxLayout(p);
    Frame3 = nombrar(new QGroupBox(p), QStringLiteral("Frame3"));
    // Also kept by its Marco value, so that pintarControles can enable or disable the tree
    // together with the other frames.
    marcos_[size_t(Marco::Arbol)] = Frame3;
    auto* f3 = new QVBoxLayout(Frame3);
    TreeView1 = nombrar(new QTreeWidget(Frame3), QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // Lets the view measure one row instead of each of them, which matters with a long chart of
    // accounts.
    TreeView1->setUniformRowHeights(true);
    TreeView1->setMinimumWidth(380);
    TreeView1->setIconSize(QSize(16, 16));
    f3->addWidget(TreeView1);
    h->addWidget(Frame3, 3);

    Frame2 = nombrar(new QGroupBox(p), QStringLiteral("Frame2"));
    auto* g = new QGridLayout(Frame2);
    chkDetalle = nombrar(new QCheckBox(QStringLiteral("Detalle"), Frame2), QStringLiteral("chkDetalle"));
    QFont negrita = chkDetalle->font();
    negrita.setBold(true);
    chkDetalle->setFont(negrita);
    g->addWidget(chkDetalle, 0, 0, 1, 2);
    // The flags in two columns, so that the window fits a 1366 x 768 screen.
    const int porColumna = (kBanderas + 1) / 2;
    // The flags fill the first column downwards and then the second; row 0 belongs to chkDetalle.
    // With 7 flags there are 4 per column, so flag 5 lands in row 1 + 5 % 4 = 2 of column 5 / 4 =
    // 1.
    for (int b = 0; b < kBanderas; ++b) {
        const InfoBandera& i = infoBandera(Bandera(b));
        auto* c = nombrar(new QCheckBox(QString::fromUtf8(i.rotulo), Frame2), QLatin1String(i.control));
        banderas_[size_t(b)] = c;
        g->addWidget(c, 1 + b % porColumna, b / porColumna);
    }
    Frame4 = nombrar(new QGroupBox(QStringLiteral("Status"), Frame2), QStringLiteral("Frame4"));
    auto* f4 = new QHBoxLayout(Frame4);
    optStatus = new QButtonGroup(this);
    auto* activa = nombrar(new QRadioButton(QStringLiteral("Activa"), Frame4), QStringLiteral("optStatus_1"));
    auto* inactiva = nombrar(new QRadioButton(QStringLiteral("Inactiva"), Frame4), QStringLiteral("optStatus_0"));
    // The button ids are the status values themselves: idClicked hands them to the model, and
    // pintarControles looks the button up by the same number.
    optStatus->addButton(activa, 1);
    optStatus->addButton(inactiva, 0);
    f4->addWidget(activa);
    f4->addWidget(inactiva);
    g->addWidget(Frame4, 1 + porColumna, 0, 1, 2);
    auto* numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Nº Cuenta"), Frame2));
    TxtNumeroCuenta = nombrar(new QLineEdit(Frame2), QStringLiteral("TxtNumeroCuenta"));
    TxtNumeroCuenta->setMaxLength(cuenta::LargoNumeroCuenta);
    numero->addWidget(TxtNumeroCuenta);
    g->addLayout(numero, 2 + porColumna, 0, 1, 2);
    // The empty row below the last control takes the spare height, so the rows above stay close
    // together.
    g->setRowStretch(3 + porColumna, 1);
    h->addWidget(Frame2, 2);
    return p;
}

QWidget* frmCuentaContable::crearAsociadas()
{
    auto* p = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(p);
    // One entry per frame, with the linked accounts it shows. A new Vinculada value needs a place
    // here, because conectar and pintarControles walk through all of them and dereference the
    // boxes stored by this loop.
    const struct {
        Marco marco;
        const char* nombre;
        const char* titulo;
        std::vector<Vinculada> cajas;
    } grupos[] = {
        {Marco::Ajuste, "FrameAjuste", "Cuentas de Ajuste x Inflación", {Vinculada::Ajuste, Vinculada::Correccion}},
        {Marco::Depreciacion, "FrameDepreciacion", "Cuentas de Depreciación",
         {Vinculada::Gastos, Vinculada::Acumulada, Vinculada::AcumuladaA, Vinculada::Correccion2}},
        {Marco::RetIVA, "FrameRetIVA", "Cuentas de Retencion del  I.V.A", {Vinculada::RetIVA}},
        {Marco::CuentaBanco, "FrameCuentaBanco", "Tercero de Cuenta de Banco", {Vinculada::Tercero}},
    };
    for (const auto& gr : grupos) {
        auto* m = nombrar(new QGroupBox(QString::fromUtf8(gr.titulo), p), QLatin1String(gr.nombre));
        marcos_[size_t(gr.marco)] = m;
        auto* g = new QGridLayout(m);
        int fila = 0;
        for (Vinculada x : gr.cajas) {
            const InfoVinculada& i = infoVinculada(x);
            auto* codigo = nombrar(new CajaBusqueda(m), QLatin1String(i.caja));
            auto* nombre = nombrar(new QLineEdit(m), QLatin1String(i.cajaNombre));
            // This box takes a third party's code, which is longer than an account code and is not
            // held to digits.
            if (x == Vinculada::Tercero) {
                codigo->setMaxLength(kLargoTercero);
            } else {
                codigo->setMaxLength(kLargoCodigoVinculado);
                codigo->setValidator(new QRegularExpressionValidator(kDigitos, codigo));
            }
            codigo->setFixedWidth(codigo->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 14 + 12);
            codigo->setToolTip(QStringLiteral("Enter: buscar"));
            nombre->setMaxLength(kLargoNombreVinculado);
            // The name is filled in by pintarControles from the model. It cannot be typed, and the
            // Tab key passes over it from one code box to the next.
            nombre->setReadOnly(true);
            nombre->setFocusPolicy(Qt::NoFocus);
            codigos_[size_t(x)] = codigo;
            nombres_[size_t(x)] = nombre;
            g->addWidget(new QLabel(QString::fromUtf8(i.rotulo), m), fila, 0);
            g->addWidget(codigo, fila, 1);
            // The row number advances here, after the label, the code and the name have shared it.
            g->addWidget(nombre, fila++, 2);
        }
        g->setColumnMinimumWidth(0, 150);
        g->setColumnStretch(2, 1);
        v->addWidget(m);
    }
    v->addStretch();
    return p;
}

// Common setup of both grids. Columns count from 1 and row 0 holds the headings, hence the c - 1
// into the list. The columns start locked, and pintarGrilla later opens the cells that the model
// declares open.
void frmCuentaContable::prepararGrilla(Spread* g, const QStringList& encabezados)
{
    g->setMaxColumnas(int(encabezados.size()));
    g->setMaxFilas(kFilasGrilla);
    for (int c = 1; c <= encabezados.size(); ++c)
        g->setTexto(c, 0, encabezados[c - 1]);
    g->setNegrita(1, 0, int(encabezados.size()), 0, true);
    g->setBloqueada(1, -1, int(encabezados.size()), -1, true);
    g->setAnchoColumna(1, 8);
    g->setAnchoColumna(2, 40);
}

QWidget* frmCuentaContable::crearCentros()
{
    auto* p = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(p);
    FrameCC = nombrar(new QGroupBox(p), QStringLiteral("FrameCC"));
    auto* h = new QHBoxLayout(FrameCC);
    SpreadCC = nombrar(new Spread(FrameCC), QStringLiteral("SpreadCC"));
    prepararGrilla(SpreadCC, {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Porcentaje")});
    // The limits hold for one cell at a time. The sum of the column is worked out by the model and
    // shown in lblCantidad.
    DefinicionCelda porcentaje;
    porcentaje.tipo = TipoCelda::Numero;
    porcentaje.decimales = 2;
    porcentaje.minimo = 0;
    porcentaje.maximo = 100;
    SpreadCC->setTipoCelda(3, -1, 3, -1, porcentaje);
    SpreadCC->setAlineacion(3, -1, 3, -1, Alineacion::Derecha);
    SpreadCC->setAnchoColumna(3, 12);
    h->addWidget(SpreadCC, 1);
    auto* botones = new QVBoxLayout;
    BtnAgregar = nombrar(new QPushButton(QStringLiteral("Agregar"), FrameCC), QStringLiteral("BtnAgregar"));
    BtnModificar = nombrar(new QPushButton(QStringLiteral("Modificar"), FrameCC), QStringLiteral("BtnModificar"));
    BtnQuitar = nombrar(new QPushButton(QStringLiteral("Quitar"), FrameCC), QStringLiteral("BtnQuitar"));
    for (QPushButton* b : {BtnAgregar, BtnModificar, BtnQuitar})
        botones->addWidget(b);
    botones->addStretch();
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Total %"), FrameCC));
    lblCantidad = nombrar(new QLabel(QStringLiteral("0.00"), FrameCC), QStringLiteral("lblCantidad"));
    lblCantidad->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCantidad->setFrameShape(QFrame::StyledPanel);
    lblCantidad->setMinimumWidth(70);
    total->addWidget(lblCantidad);
    botones->addLayout(total);
    h->addLayout(botones);
    v->addWidget(FrameCC);
    return p;
}

// Builds one page of radio buttons and hands its frame and group back through the reference
// parameters. A button's id is its position in roles, and that number is what the model receives
// and returns, so reordering the list changes the meaning of the choice.
QWidget* frmCuentaContable::crearLibro(QGroupBox*& marco, QButtonGroup*& grupo, const char* nombre, const QStringList& roles)
{
    auto* p = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(p);
    marco = new QGroupBox(p);
    auto* m = new QVBoxLayout(marco);
    grupo = new QButtonGroup(this);
    for (int i = 0; i < roles.size(); ++i) {
        auto* r = nombrar(new QRadioButton(roles[i], marco), QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
        grupo->addButton(r, i);
        m->addWidget(r);
    }
    m->addStretch();
    v->addWidget(marco);
    return p;
}

QWidget* frmCuentaContable::crearConceptos()
{
    auto* p = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(p);
    Frame1 = nombrar(new QGroupBox(p), QStringLiteral("Frame1"));
    auto* h = new QHBoxLayout(Frame1);
    SpreadConcepto = nombrar(new Spread(Frame1), QStringLiteral("SpreadConcepto"));
    prepararGrilla(SpreadConcepto, {QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    // Replaces the narrower width set by prepararGrilla, as this grid has no third column to make
    // room for.
    SpreadConcepto->setAnchoColumna(2, 60);
    h->addWidget(SpreadConcepto, 1);
    auto* botones = new QVBoxLayout;
    btnAgregarC = nombrar(new QPushButton(QStringLiteral("Agregar"), Frame1), QStringLiteral("btnAgregarC"));
    btnQuitarC = nombrar(new QPushButton(QStringLiteral("Quitar"), Frame1), QStringLiteral("btnQuitarC"));
    botones->addWidget(btnAgregarC);
    botones->addWidget(btnQuitarC);
    botones->addStretch();
    h->addLayout(botones);
    v->addWidget(Frame1);
    return p;
}

// ---------------------------------------------------------------- events

void frmCuentaContable::conectar()
{
    // The handlers use textEdited, clicked and idClicked, which Qt emits for the user's actions
    // and not for setText or setChecked. Painting the controls therefore does not come back to the
    // model as input.
    for (int s = 1; s <= cuenta::NivelMaximo; ++s) {
        QLineEdit* c = segmentos_[size_t(s - 1)];
        // Typing here updates the model without a repaint. For the last segment, the repaint comes
        // when the focus leaves it, in eventFilter.
        connect(c, &QLineEdit::textEdited, this, [this, s](const QString& t) { modelo_.teclearSegmento(s, t); });
    }
    segmentos_[cuenta::NivelMaximo - 1]->installEventFilter(this);
    txtNombre->installEventFilter(this);
    connect(txtNombre, &QLineEdit::textEdited, this, [this](const QString& t) { modelo_.teclearNombre(t); });
    connect(chkDetalle, &QCheckBox::clicked, this, [this](bool si) {
        modelo_.fijarDetalle(si);
        pintar();
    });
    for (int b = 0; b < kBanderas; ++b)
        connect(banderas_[size_t(b)], &QCheckBox::clicked, this, [this, b](bool si) {
            modelo_.fijarBandera(Bandera(b), si);
            pintar();
        });
    connect(optStatus, &QButtonGroup::idClicked, this, [this](int i) {
        modelo_.elegirStatus(i);
        pintar();
    });
    connect(optLibrodeCompras, &QButtonGroup::idClicked, this, [this](int i) {
        modelo_.elegirLibroCompras(i);
        pintar();
    });
    connect(optLibrodeVentas, &QButtonGroup::idClicked, this, [this](int i) {
        modelo_.elegirLibroVentas(i);
        pintar();
    });
    connect(TxtNumeroCuenta, &QLineEdit::textEdited, this, [this](const QString& t) { modelo_.teclearNumeroCuenta(t); });
    for (int x = 0; x < kVinculadas; ++x) {
        CajaBusqueda* c = codigos_[size_t(x)];
        // Unlike the segments, a linked code repaints at each keystroke, so that its name, its
        // colour and the buttons follow the typed text. The caret stays in place as long as the
        // model keeps the text as typed.
        connect(c, &QLineEdit::textEdited, this, [this, x](const QString& t) {
            modelo_.teclearCodigo(Vinculada(x), t);
            pintar();
        });
        connect(c, &CajaBusqueda::buscar, this, [this, x] {
            modelo_.BuscarCuentaDetalle(Vinculada(x));
            pintar();
        });
    }
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { clicEnNodo(i); });
    // The current item also changes when the code calls setCurrentItem, as in Cargar or Guardar.
    // The flag teclaArbol_ lets through just the changes made by a key press; mouse clicks arrive
    // through itemClicked.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (teclaArbol_ && i)
            clicEnNodo(i); // moved with the keyboard
    });
    TreeView1->installEventFilter(this);
    conectarGrillas();
}

void frmCuentaContable::conectarGrillas()
{
    connect(BtnAgregar, &QPushButton::clicked, this, [this] { modelo_.agregarCentro(); pintar(); });
    connect(BtnModificar, &QPushButton::clicked, this, [this] { modelo_.modificarCentro(); pintar(); });
    connect(BtnQuitar, &QPushButton::clicked, this, [this] { modelo_.quitarCentro(); pintar(); });
    connect(btnAgregarC, &QPushButton::clicked, this, [this] { modelo_.agregarConcepto(); pintar(); });
    connect(btnQuitarC, &QPushButton::clicked, this, [this] { modelo_.quitarConcepto(); pintar(); });
    connect(SpreadCC, &Spread::celdaCambiada, this,
            [this](int c, int f) { modelo_.celdaCentro(c, f, SpreadCC->textoValor(c, f)); });
    connect(SpreadConcepto, &Spread::celdaCambiada, this,
            [this](int c, int f) { modelo_.celdaConcepto(c, f, SpreadConcepto->textoValor(c, f)); });
    // The last two numbers are the cell being entered. Moves made by pintarGrilla are left out,
    // since they already come from the model, and so are targets in row or column 0, which are not
    // data cells.
    connect(SpreadCC, &Spread::dejarCelda, this, [this](int, int, int c, int f) {
        if (!pintando_ && c > 0 && f > 0)
            modelo_.activarCeldaCentro(c, f);
    });
    connect(SpreadConcepto, &Spread::dejarCelda, this, [this](int, int, int c, int f) {
        if (!pintando_ && c > 0 && f > 0)
            modelo_.activarCeldaConcepto(c, f);
    });
    // Entering and leaving a cell's editor both reach the model. The repaint on leaving matters
    // because pintarGrilla skips the cell while it is being edited.
    connect(SpreadCC, &Spread::modoEdicionCambiado, this, [this](int c, int f, bool entrando, bool) {
        modelo_.edicionCentro(c, f, entrando);
        pintar();
    });
    connect(SpreadConcepto, &Spread::modoEdicionCambiado, this, [this](int c, int f, bool entrando, bool) {
        modelo_.edicionConcepto(c, f, entrando);
        pintar();
    });
    connect(SpreadCC, &Spread::teclaPresionada, this, [this](QKeyEvent* e) { enterEnGrilla(SpreadCC, e); });
    connect(SpreadConcepto, &Spread::teclaPresionada, this, [this](QKeyEvent* e) { enterEnGrilla(SpreadConcepto, e); });
}

// Enter while a cell is edited: the typed text goes into the cell, then the
// grid's rule runs on it.
void frmCuentaContable::enterEnGrilla(Spread* g, QKeyEvent* e)
{
    // Covers the main Enter key and the keypad's. Outside a cell's editor the key is left to the
    // grid.
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || !g->enEdicion())
        return;
    e->accept();
    // The cell and the typed text are read before the edit mode is switched off, because ending it
    // fires handlers that repaint and may move the active cell.
    const int c = g->columnaActiva(), f = g->filaActiva();
    const QString t = g->textoEditor();
    g->setModoEdicion(false);
    if (g == SpreadCC)
        modelo_.enterCentro(c, f, t);
    else
        modelo_.enterConcepto(c, f, t);
    pintar();
}

// Watches three controls and still passes the event on in every case, so their normal handling
// goes ahead.
bool frmCuentaContable::eventFilter(QObject* o, QEvent* e)
{
    // A box also loses the focus when it is disabled. If pintarControles causes that, the model
    // already says the segment is disabled, so the test keeps the rule for leaving the segment
    // from running without a user action.
    if (o == segmentos_[cuenta::NivelMaximo - 1] && e->type() == QEvent::FocusOut
        && modelo_.segmento(cuenta::NivelMaximo).habilitada) {
        modelo_.salirQuintoSegmento();
        pintar();
    } else if (o == txtNombre && e->type() == QEvent::FocusIn && modelo_.accion() == AccNuevo) {
        // The caret after the parent's name, nothing selected.
        QTimer::singleShot(0, txtNombre, [this] {
            // Done from a zero timer because QLineEdit selects its whole text when it gets the
            // focus by keyboard, and that happens after this filter returns.
            txtNombre->deselect();
            txtNombre->end(false);
        });
    } else if (o == TreeView1 && e->type() == QEvent::KeyPress) {
        // The key moves the current node right after this filter.
        teclaArbol_ = true;
        // The timer fires once the key has been handled, so a later setCurrentItem from the code
        // is not taken for a keyboard move.
        QTimer::singleShot(0, this, [this] { teclaArbol_ = false; });
    }
    return VentanaRegistro::eventFilter(o, e);
}

// Common end of mouse and keyboard selection. During an edit it does nothing, so the account being
// edited is not replaced by the one clicked.
void frmCuentaContable::clicEnNodo(QTreeWidgetItem* item)
{
    if (!item || modelo_.editando())
        return;
    if (TreeView1->currentItem() != item)
        TreeView1->setCurrentItem(item);
    modelo_.clicNodo(elegido(item));
    pintar();
}

// ---------------------------------------------------------------- load

void frmCuentaContable::Cargar()
{
    // The local object restores the cursor when the method ends, also if an exception leaves it
    // halfway.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Puntero {
        ~Puntero() { QApplication::restoreOverrideCursor(); }
    } puntero;
    setAccionRegistro(AccNinguna);
    Conexion& c = Conexion::principal();
    // LeerDigitosCuenta: the fifth box takes the settings' fifth segment.
    modelo_.fijarEstructura(Cuentas(c).estructura());
    // The length comes from the structure just given to the model, so the box and the model agree
    // on how many digits the segment takes.
    segmentos_[cuenta::NivelMaximo - 1]->setMaxLength(modelo_.estructura().ancho(cuenta::NivelMaximo));
    CargarBarra(sesion().NodoActual, *this);
    setManejoGenerico(false);
    CargarArbolCuentas();
    SSTab1->setCurrentIndex(0);
    // Needs the tree loaded, since raiz looks the node up in nodos_. The final pintar then applies
    // the model's rules over the bar that CargarBarra set up.
    TreeView1->setCurrentItem(raiz());
    pintar();
}

// Null until CargarArbolCuentas has filled the map.
QTreeWidgetItem* frmCuentaContable::raiz() const { return nodos_.value(NodoElegido::ClaveRaiz); }

// Changes the role and the icon in one place so that they cannot drift apart; a node that already
// has the right image is left alone.
void frmCuentaContable::fijarImagen(QTreeWidgetItem* item, bool maestra)
{
    const QString& k = maestra ? kMaestra : kDetalle;
    if (item->data(0, kRolImagen).toString() == k)
        return;
    item->setData(0, kRolImagen, k);
    item->setIcon(0, imagen(k));
}

// Adds one account under a parent and records it in the map. Code 101 with the text CAJA gives the
// label "101 - CAJA" and the key "C101". The parent must not be null, and its own image is not
// changed here.
QTreeWidgetItem* frmCuentaContable::agregarNodo(QTreeWidgetItem* padre, const QString& codigo, const QString& texto,
                                                 bool maestra)
{
    auto* item = new QTreeWidgetItem({codigo + QStringLiteral(" - ") + texto});
    const QString clave = QStringLiteral("C") + codigo;
    item->setData(0, kRolClave, clave);
    fijarImagen(item, maestra);
    padre->addChild(item);
    nodos_.insert(clave, item);
    return item;
}

void frmCuentaContable::CargarArbolCuentas()
{
    // Clearing the view deletes its items, so the map has to be emptied with it or it would keep
    // pointers to deleted nodes.
    TreeView1->clear();
    nodos_.clear();
    // Built apart from the view and given to it whole.
    auto* r = new QTreeWidgetItem({NodoElegido::ClaveRaiz});
    r->setData(0, kRolClave, NodoElegido::ClaveRaiz);
    r->setData(0, kRolImagen, kRaiz);
    r->setIcon(0, imagen(kRaiz));
    nodos_.insert(NodoElegido::ClaveRaiz, r);
    const QVector<NodoCuenta> filas = Cuentas(Conexion::principal()).arbol();
    nodos_.reserve(filas.size() + 1);
    // Each icon is made once and shared by the rows, instead of asking the style again for every
    // account.
    const QIcon maestra = imagen(kMaestra), detalle = imagen(kDetalle);
    for (const NodoCuenta& n : filas) {
        // A row whose parent has no node hangs from the root, where it can
        // be found.
        QTreeWidgetItem* padre = r;
        // The parent is looked up among the nodes made so far, so the rows must come with parents
        // before their children. With CodigoPadre 1, the key sought is "C1".
        if (n.Nivel != 1)
            if (QTreeWidgetItem* p = nodos_.value(QStringLiteral("C") + n.CodigoPadre); p && p != r)
                padre = p;
        // An account that receives a child is shown as a parent even if its own row says
        // otherwise, and elegido then no longer reports it as detail. The test on the role avoids
        // setting the icon again for each further child.
        if (padre != r && padre->data(0, kRolImagen).toString() != kMaestra) {
            padre->setData(0, kRolImagen, kMaestra);
            padre->setIcon(0, maestra);
        }
        auto* item = new QTreeWidgetItem({n.Codigo + QStringLiteral(" - ") + n.Nombre});
        const QString clave = QStringLiteral("C") + n.Codigo;
        item->setData(0, kRolClave, clave);
        item->setData(0, kRolImagen, n.EsPadre ? kMaestra : kDetalle);
        item->setIcon(0, n.EsPadre ? maestra : detalle);
        padre->addChild(item);
        nodos_.insert(clave, item);
    }
    TreeView1->addTopLevelItem(r);
    // Expanding has an effect only on an item that already belongs to a view, so this must follow
    // addTopLevelItem.
    r->setExpanded(true);
}

// Describes a node to the model by its key, whether it has children, and whether it is a detail
// account, judged by its image. A parent account 1 with nothing below it gives "C1", false, false.
// No item counts as the root.
NodoElegido frmCuentaContable::elegido(QTreeWidgetItem* item) const
{
    if (!item)
        return NodoElegido::raiz();
    return {item->data(0, kRolClave).toString(), item->childCount() > 0, item->data(0, kRolImagen).toString() == kDetalle};
}

void frmCuentaContable::Activar()
{
    VentanaRegistro::Activar();
    modelo_.activar();
    pintar();
}

// The shared grid-tools dialog goes with the window.
void frmCuentaContable::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

// ---------------------------------------------------------------- record protocol

void frmCuentaContable::Nuevo()
{
    modelo_.Nuevo();
    pintar();
}

void frmCuentaContable::Modificar()
{
    modelo_.Modificar();
    pintar();
}

void frmCuentaContable::Cancelar()
{
    setAccionRegistro(AccNinguna);
    modelo_.cancelar();
    // EstadoBarra resets the bar for browsing, and the pintar after it then narrows the buttons to
    // what the account on display allows. In the opposite order the model's rules would be lost.
    EstadoBarra(EstadoNavegando, *this);
    pintar();
}

// Saves what the model holds and, if that worked, brings the tree into line with what was written.
// On a refusal it returns false with the tree and the record action untouched, so the user can
// correct the data and save again.
bool frmCuentaContable::Guardar()
{
    const EntradaCuenta e = modelo_.entrada();
    DatosCuenta escrita;
    bool vaciar = false;
    const Resultado r = Cuentas(Conexion::principal()).guardar(e, &escrita, &vaciar);
    if (!r) {
        // The model reacts to the refusal and the window is repainted before the message appears,
        // so the user reads it over the updated state.
        modelo_.rechazado(vaciar);
        pintar();
        r.mostrar(this);
        return false;
    }
    // Committed: now the tree and the display follow.
    QTreeWidgetItem* mostrar = TreeView1->currentItem();
    if (e.nueva) {
        // The parent comes from the record as written, not from the entry. If its node is not in
        // the map, the new account hangs from the root instead of being lost from view.
        QTreeWidgetItem* padre = escrita.CodigoPadre == cuenta::CodigoPadreRaiz
                                     ? raiz()
                                     : nodos_.value(QStringLiteral("C") + escrita.CodigoPadre, raiz());
        agregarNodo(padre, escrita.Codigo, escrita.Nombre.toUpper(), escrita.EsPadre);
        padre->setExpanded(true);
        // Nodes sort by their label, which begins with the code, so the new account takes its
        // place by code: "101 - ..." before "102 - ...".
        padre->sortChildren(0, Qt::AscendingOrder);
        // After creating an account the selection goes to its parent and not to the new node.
        mostrar = padre;
    } else if (mostrar) {
        mostrar->setText(0, escrita.Codigo + QStringLiteral(" - ") + escrita.Nombre);
        fijarImagen(mostrar, !e.detalle);
    }
    // The item can be null if nothing was selected while an existing account was saved; elegido
    // then describes the root to the model.
    TreeView1->setCurrentItem(mostrar);
    setAccionRegistro(AccNinguna);
    EstadoBarra(EstadoNavegando, *this);
    modelo_.guardado(elegido(mostrar));
    pintar();
    return true;
}

bool frmCuentaContable::Eliminar()
{
    // The code is put together from the segments on display, not taken from the selected node.
    const QString codigo = EstructuraCodigo::unir(modelo_.entrada().segmentos);
    const bool hecho = eliminado(Cuentas(Conexion::principal()).eliminar(codigo));
    if (hecho) {
        // Taking the entry out of the map before the item is deleted leaves no stale pointer under
        // that key. The parent is read first as well, because it cannot be asked for once the item
        // is gone.
        if (QTreeWidgetItem* item = nodos_.take(QStringLiteral("C") + codigo)) {
            QTreeWidgetItem* padre = item->parent() ? item->parent() : raiz();
            delete item;
            TreeView1->setCurrentItem(padre);
            modelo_.eliminado(elegido(padre));
        }
    }
    pintar();
    TreeView1->setFocus();
    return hecho;
}

void frmCuentaContable::Buscar()
{
    const QString t = Mensajes::pedirTexto(QStringLiteral("Ingrese el codigo de la cuenta a buscar:"),
                                          QStringLiteral("Buscar Cuenta"), QString(), this);
    // Trimming serves just to detect blank input, which does the same as a cancelled prompt:
    // nothing but return the focus to the tree. A code typed with a leading space is not found.
    if (!t.trimmed().isEmpty()) {
        // The key exactly as typed; the root is no account.
        QTreeWidgetItem* item = nodos_.value(QStringLiteral("C") + t);
        if (item && item != raiz()) {
            TreeView1->setCurrentItem(item);
            TreeView1->scrollToItem(item);
            modelo_.buscado(elegido(item));
            pintar();
        }
    }
    TreeView1->setFocus();
}

void frmCuentaContable::Imprimir() { imprimir(Cuentas::reporte(sesion()), "crpCuentas.rpt", "Cuentas Contables"); }

void frmCuentaContable::DespuesDeNavegar(int, bool)
{
    // The dispatcher's browsing state enables every button: the window's
    // own rules decide the three that depend on the account on display.
    aplicarBarra();
}

// ---------------------------------------------------------------- model -> controls

void frmCuentaContable::aplicarBarra()
{
    // During an edit only Guardar depends on the model, so the other buttons stay as the bar's
    // state left them. While browsing, the model decides on creating, modifying and deleting.
    BarraRegistro* b = tlbregistro();
    if (modelo_.editando()) {
        b->habilitar(opcion::Guardar, modelo_.guardarHabilitado());
        return;
    }
    b->habilitar(opcion::Nuevo, modelo_.barra(OpcionBarra::Nuevo));
    b->habilitar(opcion::Modificar, modelo_.barra(OpcionBarra::Modificar));
    b->habilitar(opcion::Eliminar, modelo_.barra(OpcionBarra::Eliminar));
}

void frmCuentaContable::pintar()
{
    // Painting can set off handlers that call pintar again, for instance when disabling a control
    // moves the focus. Such a nested call just leaves a note in repintar_, and the outer loop
    // paints once more, so the last state of the model is what remains on screen.
    if (pintando_) {
        repintar_ = true;
        return;
    }
    pintando_ = true;
    do {
        repintar_ = false;
        pintarControles();
    } while (repintar_);
    // Cleared before the focus and edit steps below, so that the handlers they fire can paint in
    // full and grid moves reach the model again.
    pintando_ = false;

    // A negative number means stay on the present tab. The tab, the focus and the edit mode come
    // after the painting, because a control that the model has just enabled could not take the
    // focus before.
    if (const int p = modelo_.tomarPestana(); p >= 0)
        SSTab1->setCurrentIndex(p);
    // The focus first: the edit mode below then keeps it in the cell.
    const Foco f = modelo_.tomarFoco();
    // An empty name asks for no change and the window's own name means the window itself; other
    // names are searched among the child controls.
    QWidget* w = f.control.isEmpty() ? nullptr : f.control == objectName() ? this : findChild<QWidget*>(f.control);
    auto* grilla = qobject_cast<Spread*>(w);
    // A disabled control is passed over, and a grid with an open editor keeps it, since focusing
    // the grid would take the focus away from the cell.
    if (w && w->isEnabled() && !(grilla && grilla->enEdicion())) {
        enfocarControl(w);
        if (f.siguiente)
            focusNextChild();
        else if (auto* e = qobject_cast<QLineEdit*>(w); e && !f.seleccionar)
            e->deselect();
    }
    // Both requests are taken before either grid starts editing, because starting it fires
    // modoEdicionCambiado, whose handler calls pintar again.
    const struct {
        Spread* g;
        bool editar;
    } grillas[] = {{SpreadCC, modelo_.tomarEdicionCentros()}, {SpreadConcepto, modelo_.tomarEdicionConceptos()}};
    for (const auto& x : grillas)
        if (x.editar && !x.g->enEdicion()) {
            enfocarControl(x.g); // its tab comes to the front
            x.g->setModoEdicion(true);
        }
}

void frmCuentaContable::pintarControles()
{
    // Read through a const reference: painting copies the model's state to the controls and must
    // not change it.
    const EditorCuenta& m = modelo_;
    for (int s = 1; s <= cuenta::NivelMaximo; ++s) {
        QLineEdit* c = segmentos_[size_t(s - 1)];
        ponerTexto(c, m.segmento(s).texto);
        c->setEnabled(m.segmento(s).habilitada);
    }
    ponerTexto(txtNombre, m.nombre().texto);
    txtNombre->setEnabled(m.nombre().habilitada);
    marcar(chkDetalle, m.detalle().marcada);
    chkDetalle->setEnabled(m.detalle().habilitada);
    for (int b = 0; b < kBanderas; ++b) {
        marcar(banderas_[size_t(b)], m.bandera(Bandera(b)).marcada);
        banderas_[size_t(b)]->setEnabled(m.bandera(Bandera(b)).habilitada);
    }
    // A disabled frame disables everything inside it, whatever its children are told one by one,
    // so a box can be used only if both its frame and its own state allow it.
    for (int x = 0; x < kMarcos; ++x)
        marcos_[size_t(x)]->setEnabled(m.marco(Marco(x)));
    for (int x = 0; x < kVinculadas; ++x) {
        const EstadoCaja& c = m.codigo(Vinculada(x));
        ponerTexto(codigos_[size_t(x)], c.texto);
        codigos_[size_t(x)]->setEnabled(c.habilitada);
        ponerColor(codigos_[size_t(x)], c.amarilla);
        ponerTexto(nombres_[size_t(x)], m.nombreVinculada(Vinculada(x)));
    }
    ponerColor(nombres_[size_t(Vinculada::Tercero)], m.nombreTerceroAmarillo());
    ponerTexto(TxtNumeroCuenta, m.numeroCuenta().texto);
    TxtNumeroCuenta->setEnabled(m.numeroCuenta().habilitada);
    // Marking one button unmarks the rest of its exclusive group. The model's number must be one
    // of the ids given when the group was built, as button returns null for others and marcar
    // would dereference it.
    marcar(optStatus->button(m.status()), true);
    for (QAbstractButton* b : optStatus->buttons())
        b->setEnabled(m.statusHabilitado());
    marcar(optLibrodeCompras->button(m.libroCompras()), true);
    marcar(optLibrodeVentas->button(m.libroVentas()), true);

    pintarGrilla(SpreadCC, m.centros(), pintadasCC_);
    pintarGrilla(SpreadConcepto, m.conceptos(), pintadasConcepto_);
    lblCantidad->setText(m.textoTotalCentros());
    const struct {
        QPushButton* b;
        BotonGrilla k;
    } botones[] = {{BtnAgregar, BotonGrilla::Agregar}, {BtnModificar, BotonGrilla::Modificar}, {BtnQuitar, BotonGrilla::Quitar},
                   {btnAgregarC, BotonGrilla::AgregarC}, {btnQuitarC, BotonGrilla::QuitarC}};
    for (const auto& x : botones)
        x.b->setEnabled(m.boton(x.k));
    // Comes with each repaint, so that the bar follows the same state as the controls.
    aplicarBarra();
}

void frmCuentaContable::pintarGrilla(Spread* g, const GrillaEditor& m, int& pintadas)
{
    // The cell being edited keeps its editor: its value and lock come when
    // the edit ends.
    const bool editando = g->enEdicion();
    const int ca = g->columnaActiva(), fa = g->filaActiva();
    // Covers the rows painted last time as well, so that old data is wiped when the list shrinks.
    // With 5 rows before (pintadas 6), 2 now and row 3 active, the highest of 6, 3 and 3 is 6, and
    // rows 3 to 6 are emptied. The extra row is the blank one after the data; 150 is the ceiling.
    const int hasta = std::min(kFilasGrilla, std::max({pintadas, m.filasConDatos() + 1, fa, m.filaActiva()}));
    for (int f = 1; f <= hasta; ++f)
        for (int c = 1; c <= m.columnas(); ++c) {
            if (editando && c == ca && f == fa)
                continue;
            // Compares before writing, so a repaint touches just the cells whose text changed
            // instead of redrawing the whole grid.
            if (g->textoValor(c, f) != m.texto(c, f))
                g->setTexto(c, f, m.texto(c, f));
            const bool bloqueada = !m.abierta(c, f);
            if (g->bloqueada(c, f) != bloqueada)
                g->setBloqueada(c, f, c, f, bloqueada);
        }
    pintadas = m.filasConDatos() + 1;
    // Moving the active cell would disturb an open editor, so the grid follows the model's
    // position only when no cell is being edited. The dejarCelda handlers ignore this move because
    // pintando_ is set.
    if (!editando && (g->columnaActiva() != m.columnaActiva() || g->filaActiva() != m.filaActiva()))
        g->setCeldaActiva(m.columnaActiva(), m.filaActiva());
}

LIBRANTA_VENTANA(frmCuentaContable, "frmCuentaContable", TipoVentana::Hija)

} // namespace lib
