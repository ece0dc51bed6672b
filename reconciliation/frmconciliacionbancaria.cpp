/*
 * Matches the lines of a bank statement with the company's ledger lines for one bank account,
 * after importing the statement from a workbook, either automatically or by hand. The window keeps
 * no records itself: modelo_ holds the lines, ticks and totals, the handlers change it, and the
 * pintar methods copy it into the grids. Grid row r stands for model index r - 1, so lists are
 * sorted in the model and a change to them needs a redraw. Cargar creates the model and must run
 * before the user can act; then come account, import and reconciliation, until Cancelar drops the
 * account and enables the selection buttons again.
 */
#include "reconciliation/frmconciliacionbancaria.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QTabWidget>

#include "database/conexion.h"
#include "grid/catalogo.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "reconciliation/frmformatoconciliacion.h"
#include "services/cifras.h"
#include "reconciliation/frmimprimirconciliacion.h"
#include "reconciliation/importacion.h"
#include "services/archivos.h"
#include "services/meses.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Row colours by state (OLE values: 0x00BBGGRR, or a system colour).
constexpr quint32 kPendiente = 0x80000009;
// Read from the right, the bytes are red, green and blue: 0xE1FFED is red ED, green FF, blue E1, a
// pale green. Written the usual RRGGBB way the red and blue would be swapped.
constexpr quint32 kAutomatico = 0xE1FFED;
constexpr quint32 kManual = 0xFFF8EC;
constexpr quint32 kMismaEmpresa = 0x8000000F;
constexpr quint32 kRevision = 0xC0E0FF;

// A statement line is coloured only for review; its other states share the plain colour. Ledger
// lines have more colours, hence the overload below.
quint32 colorDe(EstadoBanco e) { return e == EstadoBanco::Revision ? kRevision : kPendiente; }
quint32 colorDe(EstadoLibro e)
{
    switch (e) {
    case EstadoLibro::Automatico: return kAutomatico;
    case EstadoLibro::Manual: return kManual;
    case EstadoLibro::MismaEmpresa: return kMismaEmpresa;
    case EstadoLibro::Revision: return kRevision;
    // Pendiente leaves the switch for the common return, which also gives the plain colour to a
    // value outside the enumerators.
    case EstadoLibro::Pendiente: break;
    }
    return kPendiente;
}

// Shared by all windows of this class and kept until it is set again. While it is not empty,
// elegirArchivo takes it instead of opening the file dialog.
QString archivoPrueba;

const QString kTitulo = QStringLiteral("Conciliar");
// Asked by both manual reconciliations and by the same-company reconciliation of the context menu.
const QString kMsgConciliar = QStringLiteral("¿Esta seguro de conciliar los registros seleccionados.?");

// One grid column as crearGrilla sets it up. The title is a bare pointer to UTF-8 text, so it has
// to be a literal or something else that outlives the grid's construction.
struct Columna {
    const char* titulo;
    double ancho;
    TipoCelda tipo;
    bool oculta;
};
// Statement grids: Fecha, Tipo Doc., Documento, Descripción, Valor, Seleccionar, Linea.
QVector<Columna> columnasBanco(bool conCasilla)
{
    // The checkbox column is hidden, not left out, when it is not wanted. Both statement grids
    // thus have the checkbox at column 6 and the line number at column 7, and llenarBanco can
    // write the same seven values to either.
    return {{"Fecha", 10.5, TipoCelda::Fecha, false},      {"Tipo Doc.", 8.0, TipoCelda::Edicion, false},
            {"Documento", 10.83, TipoCelda::Edicion, false}, {"Descripción", 40.1, TipoCelda::Edicion, false},
            {"Valor", 12.25, TipoCelda::Moneda, false},      {"Seleccionar", 10.0, TipoCelda::Casilla, !conCasilla},
            {"Linea", 6, TipoCelda::Entero, true}};
}
// Ledger grids: Fecha, T. Cmp, Nº  Cmp., T.Doc, Documento, Descripción, Valor, Seleccionar, Linea.
QVector<Columna> columnasLibro(bool conCasilla, bool movimiento)
{
    // As with the statement grids, hiding keeps the positions fixed: the checkbox is column 8 and
    // the line number column 9 in both ledger grids. Only two titles and the width of the
    // description depend on movimiento.
    return {{"Fecha", 10.5, TipoCelda::Fecha, false},
            {movimiento ? "T. Cmp" : "T. Com", 6.5, TipoCelda::Edicion, false},
            {movimiento ? "Nº  Cmp." : "Nº  Com.", 7.5, TipoCelda::Edicion, false},
            {"T.Doc", 5.5, TipoCelda::Edicion, false},
            {"Documento", 10.0, TipoCelda::Edicion, false},
            {"Descripción", movimiento ? 28.37 : 36.75, TipoCelda::Edicion, false},
            {"Valor", 12.0, TipoCelda::Moneda, false},
            {"Seleccionar", 10.0, TipoCelda::Casilla, !conCasilla},
            {"Linea", 6, TipoCelda::Entero, true}};
}

// Builds an empty grid from its column table. casilla is the 1-based number of the one column the
// user may change, or 0 for a grid that is wholly locked; it must agree with the position of the
// checkbox in the table.
Spread* crearGrilla(QWidget* padre, const char* nombre, const QVector<Columna>& cols, int casilla)
{
    auto* g = new Spread(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setMaxColumnas(int(cols.size()));
    // An empty grid still shows one row, the same spare row the fill functions leave after the
    // data.
    g->setMaxFilas(1);
    for (int i = 0; i < cols.size(); ++i) {
        // The table counts from 0 and the grid from 1; row 0 of the grid takes the titles.
        const int k = i + 1;
        g->setTexto(k, 0, QString::fromUtf8(cols[i].titulo));
        DefinicionCelda d;
        d.tipo = cols[i].tipo;
        if (d.tipo == TipoCelda::Moneda) {
            d.decimales = 2;
            d.separadorMiles = true;
            // The separators come from cifras, not from the workstation's locale. BuscarValor
            // looks for text written by cifras::textoMonto, so other separators here would keep it
            // from finding an amount that is on the screen.
            d.caracterDecimal = cifras::kDecimal;
            d.caracterMiles = cifras::kMiles;
            d.minimo = -99999999.99L;
            d.maximo = 99999999.99L;
        }
        g->setTipoCelda(k, -1, k, -1, d);
        g->setAnchoColumna(k, cols[i].ancho);
        g->setColumnaOculta(k, cols[i].oculta);
        if (d.tipo == TipoCelda::Moneda)
            g->setAlineacion(k, -1, k, -1, Alineacion::Derecha);
    }
    // Everything is locked first and the checkbox column opened afterwards; in the opposite order
    // the general lock would close it again.
    g->setBloqueada(1, -1, int(cols.size()), -1, true);
    if (casilla > 0)
        g->setBloqueada(casilla, -1, casilla, -1, false);
    return g;
}

// Rewrites a statement grid from the model's lines. With marcas false the ticks are ignored and
// the hidden checkbox gets 0, which is how SpreadBanco is filled; SpreadBancoMes passes true and
// shows the ticks the model holds.
void llenarBanco(Spread* g, const QVector<FilaBanco>& filas, bool marcas)
{
    const int n = int(filas.size());
    g->iniciarCarga();
    // The loop writes rows 1 to n only. When a list shrinks from ten lines to three, row 4 becomes
    // the spare row and would still show the former fourth line without this clearing.
    g->limpiarDatos(1, -1, g->maxColumnas(), -1);
    g->setMaxFilas(n + 1);   // a spare row always follows the data
    for (int i = 0; i < n; ++i) {
        const FilaBanco& f = filas[i];
        // The values follow the order of columnasBanco, and a column added there needs its value
        // here. The condition reads as (marcas && f.marcada) ? 1 : 0. The amount travels as a
        // Monto inside the variant, not as a text.
        g->setFila(i + 1, {f.fecha, f.tipoDocumento, f.documento, f.descripcion, QVariant::fromValue(f.valor),
                           marcas && f.marcada ? 1 : 0, qlonglong(f.linea)});
        ColorearBloque(*g, i + 1, 1, i + 1, g->maxColumnas(), colorDe(f.estado));
    }
    // The spare row may have held a coloured line in the previous fill, so it is given the plain
    // colour explicitly.
    ColorearBloque(*g, n + 1, 1, n + 1, g->maxColumnas(), kPendiente);
    g->terminarCarga();
}

// The ledger counterpart of llenarBanco, with the values in the order of columnasLibro. It has no
// marcas switch: the tick is written to both ledger grids, and SpreadEmpresa simply hides that
// column.
void llenarLibro(Spread* g, const QVector<FilaLibro>& filas)
{
    const int n = int(filas.size());
    g->iniciarCarga();
    g->limpiarDatos(1, -1, g->maxColumnas(), -1);
    g->setMaxFilas(n + 1);
    for (int i = 0; i < n; ++i) {
        const FilaLibro& f = filas[i];
        // Date, type, number and line come from f.libro, the reference to the ledger entry, while
        // the document, description and amount are fields of the row itself.
        g->setFila(i + 1, {f.libro.fecha, f.libro.tipo, f.libro.numero, f.tipoDocumento, f.documento, f.descripcion,
                           QVariant::fromValue(f.valor), f.marcada ? 1 : 0, qlonglong(f.libro.linea)});
        ColorearBloque(*g, i + 1, 1, i + 1, g->maxColumnas(), colorDe(f.estado));
    }
    ColorearBloque(*g, n + 1, 1, n + 1, g->maxColumnas(), kPendiente);
    g->terminarCarga();
}

// The totals in the program's own form ("11.600,00"), whatever the workstation's locale.
QString formatoTotal(const Monto& m) { return cifras::textoMonto(m); }

// A total starts as a formatted zero, so the summary is readable before an account is chosen. The
// label belongs to padre.
QLabel* total(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(formatoTotal(Monto()), padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(130);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

// Holds for the windows already open as well as later ones; an empty path brings the file dialog
// back.
void frmConciliacionBancaria::setArchivoPrueba(const QString& ruta) { archivoPrueba = ruta; }

// Builds the controls only. modelo_ is not created until Cargar, and the handlers connected here
// use it without a test, so no grid or button may be operated between the two.
frmConciliacionBancaria::frmConciliacionBancaria(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmConciliacionBancaria"));
    setWindowTitle(QStringLiteral("Conciliación Bancaria"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    crearMarcoCuenta();
    l->addWidget(Frame1);
    picTerm = new QWidget(this);
    picTerm->setObjectName(QStringLiteral("picTerm"));
    auto* p = new QVBoxLayout(picTerm);
    lblMensaje = new QLabel(picTerm);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    prbTerm = new QProgressBar(picTerm);
    prbTerm->setObjectName(QStringLiteral("prbTerm"));
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm);
    // The progress panel takes no room until progreso shows it.
    picTerm->setVisible(false);
    l->addWidget(picTerm);
    TabConciliacion = new QTabWidget(this);
    TabConciliacion->setObjectName(QStringLiteral("TabConciliacion"));
    TabConciliacion->addTab(crearResumen(), QStringLiteral("Resumen información conciliada"));
    TabConciliacion->addTab(crearManualBanco(), QStringLiteral("Conciliación Manual (Banco)"));
    TabConciliacion->addTab(crearManualEmpresa(), QStringLiteral("Conciliación Manual (Empresa)"));
    l->addWidget(TabConciliacion, 1);
    crearMenus();
    // Comes after the tabs because it connects to the four grids that crearManualBanco and
    // crearManualEmpresa create.
    conectarGrillas();
    // In the window size test a child window has 1350 x 583 pixels (1366 - 16 by 728 - 115 - 30),
    // so this height leaves 3 to spare. A taller size, or a layout whose minimum grows past that,
    // fails the test.
    resize(980, 580);   // fits the work area of a 1366 x 768 screen
}

// Defined here, where the model's type is complete, which a unique_ptr needs in order to delete
// it.
frmConciliacionBancaria::~frmConciliacionBancaria() = default;

// The account boxes are read-only, so their text comes from elegirCuenta and goes with Cancelar.
// The other methods rely on this: an empty txtCodBanco is their test for no account chosen.
void frmConciliacionBancaria::crearMarcoCuenta()
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    txtCodBanco = crearCaja(Frame1, QStringLiteral("txtCodBanco"), QString(), 0, CajaSoloLectura);
    txtCodBanco->setMaximumWidth(120);
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QString(), 0, CajaSoloLectura);
    BtnBanco = crearBoton(Frame1, QStringLiteral("BtnBanco"), QStringLiteral("..."));
    Ruta = new QLabel(QStringLiteral("Importar:"), Frame1);
    Ruta->setObjectName(QStringLiteral("Ruta"));
    Ruta->setToolTip(QStringLiteral("Fomato del estado de cuenta: Fecha  TipoDocumento  Documento  Descripcion  Valor"));
    Ruta->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter watches for the mouse release that opens the
    // format help.
    Ruta->installEventFilter(this);
    txtRuta = crearCaja(Frame1, QStringLiteral("txtRuta"), QString(), 0, CajaSoloLectura);
    btnRuta = crearBoton(Frame1, QStringLiteral("btnRuta"), QStringLiteral("..."));
    g->addWidget(new QLabel(QStringLiteral("Banco:"), Frame1), 0, 0);
    g->addWidget(txtCodBanco, 0, 1);
    g->addWidget(txtNombre, 0, 2);
    g->addWidget(BtnBanco, 0, 3);
    g->addWidget(Ruta, 1, 0);
    g->addWidget(txtRuta, 1, 1, 1, 2);
    g->addWidget(btnRuta, 1, 3);
    connect(BtnBanco, &QPushButton::clicked, this, &frmConciliacionBancaria::elegirBanco);
    connect(btnRuta, &QPushButton::clicked, this, &frmConciliacionBancaria::elegirArchivo);
}

// Lays out the totals of both sides. The page is created without a parent and passes to the tab
// widget when the constructor adds it, as do the two manual pages.
QWidget* frmConciliacionBancaria::crearResumen()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    btnConciliacionAuto = crearBoton(w, QStringLiteral("btnConciliacionAuto"), QStringLiteral("Conciliación Automatica"));
    connect(btnConciliacionAuto, &QPushButton::clicked, this, &frmConciliacionBancaria::conciliarAutomatico);
    auto* fila = new QHBoxLayout;
    auto* banco = new QGroupBox(QStringLiteral("Datos del banco"), w);
    auto* fb = new QFormLayout(banco);
    lblTotalBanco = total(banco, "lblTotalBanco");
    lblConciliadoBanco = total(banco, "lblConciliadoBanco");
    lblConciliadoManualBanco = total(banco, "lblConciliadoManualBanco");
    lblNoConciliadoBanco = total(banco, "lblNoConciliadoBanco");
    fb->addRow(QStringLiteral("Total Conciliado Automático:"), lblConciliadoBanco);
    fb->addRow(QStringLiteral("Total Conciliado Manual :"), lblConciliadoManualBanco);
    fb->addRow(QStringLiteral("Total Sin Conciliar :"), lblNoConciliadoBanco);
    fb->addRow(QStringLiteral("Total :"), lblTotalBanco);
    auto* empresa = new QGroupBox(QStringLiteral("Datos de la empresa"), w);
    auto* fe = new QFormLayout(empresa);
    lblTotalSinConciliar = total(empresa, "lblTotalSinConciliar");
    lblTotalConciliado = total(empresa, "lblTotalConciliado");
    lblTotalConciliadoManual = total(empresa, "lblTotalConciliadoManual");
    lblTotalGeneral = total(empresa, "lblTotalGeneral");
    fe->addRow(QStringLiteral("Total Conciliado Automático :"), lblTotalConciliado);
    fe->addRow(QStringLiteral("Total Conciliado Manual :"), lblTotalConciliadoManual);
    fe->addRow(QStringLiteral("Total Sin Conciliar :"), lblTotalSinConciliar);
    fe->addRow(QStringLiteral("Total:"), lblTotalGeneral);
    fila->addWidget(banco);
    fila->addWidget(empresa);
    l->addWidget(btnConciliacionAuto, 0, Qt::AlignLeft);
    l->addLayout(fila);
    l->addStretch();
    return w;
}

// Reconciles from the bank's side: one statement line is picked in SpreadBanco, which works by
// whole rows, and the ledger lines proposed for it are ticked in SpreadMovimiento.
QWidget* frmConciliacionBancaria::crearManualBanco()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Movimiento por conciliar del banco"), w));
    SpreadBanco = crearGrilla(w, "SpreadBanco", columnasBanco(false), 0);
    SpreadBanco->setModoOperacion(ModoOperacion::Fila);
    l->addWidget(SpreadBanco, 1);
    l->addWidget(new QLabel(QStringLiteral("Movimiento por conciliar de la empresa"), w));
    // 8 is the checkbox column of columnasLibro, the same number the casillaCambiada handler
    // tests.
    SpreadMovimiento = crearGrilla(w, "SpreadMovimiento", columnasLibro(true, true), 8);
    l->addWidget(SpreadMovimiento, 1);
    auto* b = new QHBoxLayout;
    btnConciliacionManual = crearBoton(w, QStringLiteral("btnConciliacionManual"), QStringLiteral("Conciliación Manual"),
                                  QStringLiteral("Marca como conciliado los registros seleccionados"));
    btnRevisar = crearBoton(w, QStringLiteral("btnRevisar"), QStringLiteral("Revisar"), QStringLiteral("Marca para revisar los registros seleccionados"));
    b->addStretch();
    b->addWidget(btnConciliacionManual);
    b->addWidget(btnRevisar);
    l->addLayout(b);
    connect(btnConciliacionManual, &QPushButton::clicked, this, &frmConciliacionBancaria::conciliarManualBanco);
    connect(btnRevisar, &QPushButton::clicked, this, &frmConciliacionBancaria::revisarBanco);
    return w;
}

// The mirror of crearManualBanco: one ledger line is picked in SpreadEmpresa and statement lines
// are ticked in SpreadBancoMes, whose checkbox is column 6.
QWidget* frmConciliacionBancaria::crearManualEmpresa()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Movimiento por conciliar del banco"), w));
    SpreadBancoMes = crearGrilla(w, "SpreadBancoMes", columnasBanco(true), 6);
    l->addWidget(SpreadBancoMes, 1);
    l->addWidget(new QLabel(QStringLiteral("Movimiento por conciliar de la empresa"), w));
    SpreadEmpresa = crearGrilla(w, "SpreadEmpresa", columnasLibro(false, false), 0);
    SpreadEmpresa->setModoOperacion(ModoOperacion::Fila);
    l->addWidget(SpreadEmpresa, 1);
    auto* b = new QHBoxLayout;
    chkVerConciliacionManual = crearCasilla(w, QStringLiteral("chkVerConciliacionManual"),
                                            QStringLiteral("Ver movimientos conciliado manualmente"));
    btnConcManualEmpresa = crearBoton(w, QStringLiteral("btnConcManualEmpresa"), QStringLiteral("Conciliación Manual"),
                                 QStringLiteral("Marca como conciliado los registros seleccionados"));
    btnRevisarEmpresa = crearBoton(w, QStringLiteral("btnRevisarEmpresa"), QStringLiteral("Revisar"),
                              QStringLiteral("Marca para revisar los registros seleccionados"));
    b->addWidget(chkVerConciliacionManual);
    b->addStretch();
    b->addWidget(btnConcManualEmpresa);
    b->addWidget(btnRevisarEmpresa);
    l->addLayout(b);
    connect(btnConcManualEmpresa, &QPushButton::clicked, this, &frmConciliacionBancaria::conciliarManualEmpresa);
    connect(btnRevisarEmpresa, &QPushButton::clicked, this, &frmConciliacionBancaria::revisarEmpresa);
    // The signal is clicked, not toggled, so setting the box from code does not reload the list.
    // The choice affects the ledger list and the totals, and those two are redrawn.
    connect(chkVerConciliacionManual, &QCheckBox::clicked, this, [this](bool si) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        modelo_->fijarConManuales(si);
        pintarEmpresa();
        pintarTotales();
        QApplication::restoreOverrideCursor();
    });
    return w;
}

// Builds the two context menus. The entries sit in a submenu named "5100", which menuGrilla finds
// by that name and opens directly, and the object name of each entry is the key ejecutarMenu
// compares.
void frmConciliacionBancaria::crearMenus()
{
    auto menu = [this](const char* nombre, const QVector<std::pair<QString, QString>>& items) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(nombre));
        QMenu* v = m->addMenu(QStringLiteral("Ventana"));
        v->setObjectName(QStringLiteral("5100"));
        for (const auto& [texto, clave] : items) {
            QAction* a = v->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), texto);
            a->setObjectName(clave);
            // The Tag is read when the entry is chosen, not when the menu is built, because one
            // menu serves two grids and menuGrilla writes the current grid's name there before
            // opening it.
            connect(a, &QAction::triggered, this, [this, m, clave = clave] {
                ejecutarMenu(clave, m->property("Tag").toString());
            });
        }
        return m;
    };
    smxPopUpMain = menu("smxPopUpMain", {{QStringLiteral("&Buscar valor"), QStringLiteral("Buscar")},
                                         {QStringLiteral("&Ordenar Valor Ascendentemente"), QStringLiteral("OrdenarAsc")},
                                         {QStringLiteral("&Ordenar Valor Descendentemente"), QStringLiteral("OrdenarDesc")}});
    SmartMenuXP1 = menu("SmartMenuXP1", {{QStringLiteral("&Restaurar Documento"), QStringLiteral("Restaurar")},
                                         {QStringLiteral("Conciliar Documento de la Misma Empresa"), QStringLiteral("Conciliar")}});
}

// Ties the grids to the model: moving in SpreadBanco loads proposals, ticking records the mark,
// and a right click opens a menu.
void frmConciliacionBancaria::conectarGrillas()
{
    auto filaBanco = [this](int fila) {
        if (pintando_ || fila - 1 == modelo_->filaPropuestas())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        modelo_->cargarPropuestas(fila - 1);
        pintarPropuestas();
        QApplication::restoreOverrideCursor();
    };
    // Leaving a cell covers movement by keyboard and the click covers the mouse. When one action
    // raises both signals, the test of filaPropuestas spares the second load.
    connect(SpreadBanco, &Spread::dejarCelda, this, [filaBanco](int, int, int, int nueva) { filaBanco(nueva); });
    connect(SpreadBanco, &Spread::clic, this, [filaBanco](int, int fila) { filaBanco(fila); });
    // A tick goes to the model at once. The selected sums are asked of the model, and a redraw
    // restores the ticks from it, so a mark kept only in the grid would be lost.
    connect(SpreadBancoMes, &Spread::casillaCambiada, this, [this](int col, int fila, bool si) {
        if (col == 6)
            modelo_->marcarBancoMes(fila - 1, si);
    });
    connect(SpreadMovimiento, &Spread::casillaCambiada, this, [this](int col, int fila, bool si) {
        if (col == 8)
            modelo_->marcarPropuesta(fila - 1, si);
    });
    for (Spread* g : {SpreadBanco, SpreadMovimiento, SpreadBancoMes, SpreadEmpresa})
        connect(g, &Spread::clicDerecho, this, [this, g](int, int fila, const QPoint& p) { menuGrilla(g, fila, p); });
}

// Prepares the window for use: toolbar, working period, model and an initial drawing of the
// totals. The grids stay empty until an account is chosen.
void frmConciliacionBancaria::Cargar()
{
    Sesion& s = sesion();
    setWindowTitle(QStringLiteral("Conciliación Bancaria ") + s.NombreMatrizActual);
    setManejoGenerico(false);
    CargarBarra(s.NodoActual, *this);
    ajustarAnchoAlTitulo(this);
    PeriodoConciliacion p;
    // A period that cannot be read is reported, and the window continues with a default one. The
    // model is created all the same because the handlers need it.
    try {
        p = PeriodoConciliacion::deLaSesion(Conexion::principal());
    } catch (const std::exception& e) {
        msgError(e);
    }
    modelo_ = std::make_unique<ModeloConciliacion>(Conexion::principal(), p);
    // The session holds the limits as plain texts, 1 March 2024 being 20240301. An invalid date
    // gives an empty text.
    s.FechaDesdeConciliacion = p.desde.toString(QStringLiteral("yyyyMMdd"));
    s.FechaHastaConciliacion = p.hasta.toString(QStringLiteral("yyyyMMdd"));
    pintarTotales();
    TabConciliacion->setCurrentIndex(0);
}

// The two options are set after the base class has run, so that its activation does not have the
// last word: cancelling is possible at once, printing only with an account.
void frmConciliacionBancaria::Activar()
{
    VentanaRegistro::Activar();
    tlbregistro()->habilitar(opcion::Cancelar, true);
    tlbregistro()->habilitar(opcion::Imprimir, !txtCodBanco->text().trimmed().isEmpty());
}

// Any mouse button released on the label opens the help, and returning true ends the handling of
// that event. Everything else goes on to the base class.
bool frmConciliacionBancaria::eventFilter(QObject* o, QEvent* e)
{
    if (o == Ruta && e->type() == QEvent::MouseButtonRelease) {
        mostrarFormato();
        return true;
    }
    return VentanaRegistro::eventFilter(o, e);
}

// ---------------------------------------------------------------- account and import

void frmConciliacionBancaria::elegirBanco()
{
    // The results are numbered from 1 in the order of the SELECT: r[1] is Codigo and r[2] is
    // Nombre. Leaving the list without a choice changes nothing.
    const ResultadoCatalogo r = MostrarCatalogo(
        QStringLiteral("SELECT Codigo, Nombre FROM CUENTACONTABLE WHERE CuentaBanco = 1 ORDER BY Codigo"), {});
    if (r.elegido())
        elegirCuenta(r[1], r[2]);
}

// Makes an account current: shows it, has the model load its lines and redraws everything. Each
// wait cursor set must be restored once, so both the failing and the normal exit do it.
void frmConciliacionBancaria::elegirCuenta(const QString& codigo, const QString& nombre)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PeriodoConciliacion& p = modelo_->periodo();
    // Without a valid period the tab keeps its title instead of showing a meaningless month and
    // year.
    if (p.desde.isValid())
        TabConciliacion->setTabText(0, NombreMes(p.mes) + QLatin1Char('/') +
                                           QString::number(p.ano));
    txtCodBanco->setText(codigo);
    txtNombre->setText(nombre);
    progreso(QStringLiteral("Cargando Datos del Banco"), 0, 1);
    try {
        modelo_->fijarCuenta(codigo);
    } catch (const ErrorBD& e) {
        // Progress and wait cursor are taken down before the message, which waits for the user.
        // Leaving here also keeps BtnBanco enabled, so an account can be chosen again.
        terminarProgreso();
        QApplication::restoreOverrideCursor();
        msgError(e);
        return;
    }
    pintarTodo();
    terminarProgreso();
    // The account stays fixed from here until Cancelar, so an import or a reconciliation cannot
    // change to another one halfway.
    BtnBanco->setEnabled(false);
    btnRuta->setFocus();
    tlbregistro()->habilitar(opcion::Imprimir, !txtCodBanco->text().trimmed().isEmpty());
    QApplication::restoreOverrideCursor();
}

// Does nothing without an account, since the import needs one. A cancelled dialog returns an empty
// path and ends here too.
void frmConciliacionBancaria::elegirArchivo()
{
    if (txtCodBanco->text().trimmed().isEmpty())
        return;
    const QString ruta = !archivoPrueba.isEmpty()
                             ? archivoPrueba
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Estado de cuenta"), CarpetaDocumentos(),
                                                            ImportacionEstado::kFiltroArchivos);
    if (!ruta.isEmpty())
        importarArchivo(ruta);
}

// Imports a workbook into the current account and period, then reloads the model. It tests the
// account again because it can be called with a path without passing through elegirArchivo.
void frmConciliacionBancaria::importarArchivo(const QString& ruta)
{
    if (txtCodBanco->text().trimmed().isEmpty())
        return;
    txtRuta->setText(ruta);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportacionEstado imp(Conexion::principal(), modelo_->periodo(), modelo_->cuenta());
    // The importer reports its advance through this callback, which captures the window and runs
    // during the call.
    const Resultado r = imp.importar(ruta, [this](int hecho, int total) {
        progreso(QStringLiteral("Cargando Estado de Cuenta de EXCEL al Sistema..."), hecho, total);
    });
    terminarProgreso();
    QApplication::restoreOverrideCursor();
    if (!r) {
        // These two refusals are recognised by their exact text, so the importer must return the
        // constants unaltered. They clear the path; after other failures it stays visible.
        if (r.mensaje() == ImportacionEstado::kMsgHoja || r.mensaje() == ImportacionEstado::kMsgEncabezado)
            txtRuta->clear();
        r.mostrar(this);
        return;   // nothing was imported: the button stays for another workbook
    }
    progreso(QStringLiteral("Actualizando para Datos de la Conciliación Manual"), 0, 1);
    // The import works on the database through an object of its own, and the model still has the
    // lists it read earlier. They must be read again before drawing.
    modelo_->recargar();
    pintarTodo();
    terminarProgreso();
    lblMensaje->setText(QStringLiteral("Información completada.."));
    // One successful import per chosen account; Cancelar enables the button again.
    btnRuta->setEnabled(false);
    msgInformacion(imp.resumen().mensaje());
}

void frmConciliacionBancaria::mostrarFormato()
{
    frmFormatoConciliacion f(this);
    f.exec();
}

// ---------------------------------------------------------------- drawing

void frmConciliacionBancaria::pintarBanco()
{
    // Filling the grid and moving its active cell can raise the signals that load proposals. The
    // flag makes that handler return while the rows are half written.
    pintando_ = true;
    const int activa = SpreadBanco->filaActiva();
    llenarBanco(SpreadBanco, modelo_->banco(), false);
    llenarBanco(SpreadBancoMes, modelo_->bancoMes(), true);
    // The active row is restored only if it still holds a line: with row 5 active and four lines
    // left, the grid keeps the position it has after the fill.
    if (activa >= 1 && activa <= modelo_->banco().size())
        SpreadBanco->setCeldaActiva(1, activa);
    pintando_ = false;
}

// Shows the proposals the model has now; cargarPropuestas must have been called first if the
// statement line changed.
void frmConciliacionBancaria::pintarPropuestas()
{
    llenarLibro(SpreadMovimiento, modelo_->propuestas());
}

void frmConciliacionBancaria::pintarEmpresa()
{
    llenarLibro(SpreadEmpresa, modelo_->empresa());
}

// One automatic and one manual figure serve both sides, while the unreconciled amounts and the
// totals differ. Without a model the figures are all zero.
void frmConciliacionBancaria::pintarTotales()
{
    const TotalesConciliacion t = modelo_ ? modelo_->totales() : TotalesConciliacion{};
    lblTotalConciliado->setText(formatoTotal(t.conciliadoAutomatico));
    lblConciliadoBanco->setText(formatoTotal(t.conciliadoAutomatico));
    lblTotalConciliadoManual->setText(formatoTotal(t.conciliadoManual));
    lblConciliadoManualBanco->setText(formatoTotal(t.conciliadoManual));
    lblTotalSinConciliar->setText(formatoTotal(t.sinConciliarEmpresa));
    lblTotalGeneral->setText(formatoTotal(t.totalEmpresa));
    lblNoConciliadoBanco->setText(formatoTotal(t.noConciliadoBanco));
    lblTotalBanco->setText(formatoTotal(t.totalBanco));
}

// The redraw to use after an operation that may touch both sides. It reads the model as it stands
// and reloads nothing.
void frmConciliacionBancaria::pintarTodo()
{
    pintarBanco();
    pintarPropuestas();
    pintarEmpresa();
    pintarTotales();
}

// Shows the panel and moves the bar; called repeatedly from the callbacks of the import and the
// automatic process, and once with 0 of 1 for a step that cannot be measured.
void frmConciliacionBancaria::progreso(const QString& mensaje, int hecho, int total)
{
    picTerm->setVisible(true);
    // A QProgressBar with the range 0 to 0 shows an endless busy animation, so a total of 0
    // becomes a range of 0 to 1.
    prbTerm->setRange(0, qMax(1, total));
    prbTerm->setValue(hecho);
    // The text is repainted only when it changes, not at each of the many calls of one process.
    if (lblMensaje->text() != mensaje) {
        lblMensaje->setText(mensaje);
        lblMensaje->repaint();
    }
    // Lets the window draw during a long operation. User input is held back, or a click could
    // start a second operation inside the first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Overwrites the message, so a caller with a closing text of its own sets it after this call.
void frmConciliacionBancaria::terminarProgreso()
{
    picTerm->setVisible(false);
    lblMensaje->setText(QStringLiteral("Información completada.."));
}

// ---------------------------------------------------------------- operations

bool frmConciliacionBancaria::preguntar(const QString& texto)
{
    Mensaje m;
    m.texto = texto;
    m.titulo = kTitulo;
    m.icono = Icono::Pregunta;
    m.botones = BtnSi | BtnNo;
    return Mensajes::mostrar(m, this) == BtnSi;
}

// Returns to the row the user worked on. An operation may have shortened the list, and then only
// the focus moves; the spare row is never chosen.
void frmConciliacionBancaria::volverA(Spread* g, int fila)
{
    g->setFocus();
    if (fila >= 1 && fila <= g->filasConDatos())
        g->setCeldaActiva(1, fila);
}

// Runs the automatic process over the current account. The confirmation comes first and the test
// for an account second, and neither refusal touches the model.
void frmConciliacionBancaria::conciliarAutomatico()
{
    Mensaje m;
    m.texto = QStringLiteral("Esta seguro de ejecutar el proceso de Conciliación Automatica.?");
    m.titulo = sesion().NombreDelSistema;
    m.icono = Icono::Informacion;
    m.botones = BtnSi | BtnNo;
    if (Mensajes::mostrar(m, this) != BtnSi)
        return;
    if (txtCodBanco->text().trimmed().isEmpty()) {
        msgExclamacion(QStringLiteral("Debe seleccionar el código del banco"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResumenAutomatico res;
    const Resultado r = modelo_->conciliarAutomaticamente(
        [this](int hecho, int total) { progreso(QStringLiteral("Conciliando la información..."), hecho, total); }, &res);
    // Drawn whatever the outcome, so that the grids agree with the model even after a failure.
    pintarTodo();
    terminarProgreso();
    QApplication::restoreOverrideCursor();
    if (!r)
        r.mostrar(this);
    else
        lblMensaje->setText(QStringLiteral("Conciliación automática: %1 de %2 líneas conciliadas.")
                                .arg(res.conciliadas)
                                .arg(res.lineas));
}

// Frame of the four manual operations: question, progress, operation, redraw and error message.
// The result is false only when the operation itself refuses; answering no gives true, so the
// caller still returns to its row. op runs before this method ends, which is why the callers can
// capture their locals by reference.
bool frmConciliacionBancaria::operar(const QString& pregunta, const QString& aviso, const std::function<Resultado()>& op)
{
    if (!preguntar(pregunta))
        return true;
    progreso(aviso, 0, 1);
    const Resultado r = op();
    // The redraw comes before a possible error message, so the user reads it over current data.
    pintarTodo();
    terminarProgreso();
    if (!r) {
        r.mostrar(this);
        return false;
    }
    return true;
}

// After a redraw the same row may hold another line: if row 3 was reconciled and left the list,
// the old row 4 is there now. The proposals are therefore loaded for the row that is active after
// the move, not for fila.
void frmConciliacionBancaria::volverABanco(int fila)
{
    volverA(SpreadBanco, fila);
    modelo_->cargarPropuestas(SpreadBanco->filaActiva() - 1);
    pintarPropuestas();
}

// Reconciles the active statement line with the ticked proposals. The amounts are compared before
// the question, so a selection that does not match never reaches the operation.
void frmConciliacionBancaria::conciliarManualBanco()
{
    const int fila = SpreadBanco->filaActiva();
    const int i = fila - 1;
    // Covers both a grid without an active row and the spare row: with three lines, row 4 gives
    // index 3, which is refused.
    if (i < 0 || i >= modelo_->banco().size()) {
        msgInformacion(QStringLiteral("Seleccione el documento a conciliar."));
        return;
    }
    // The ticks summed below must belong to this statement line. If the loaded proposals are
    // another line's, they are replaced first.
    if (i != modelo_->filaPropuestas()) {
        modelo_->cargarPropuestas(i);
        pintarPropuestas();
    }
    if (!ModeloConciliacion::montosCoinciden(modelo_->seleccionadoPropuestas(), modelo_->banco()[i].valor, true)) {
        msgInformacion(ModeloConciliacion::kMsgMontos, sesion().NombreDelSistema);
        return;
    }
    if (operar(kMsgConciliar, QStringLiteral("Conciliando ...."), [&] { return modelo_->conciliarDesdeBanco(i); }))
        volverABanco(fila);
}

// The reverse of conciliarManualBanco: the sum of the ticked statement lines is compared with the
// amount of one ledger line. SpreadBancoMes does not depend on the active ledger row, so nothing
// has to be loaded beforehand.
void frmConciliacionBancaria::conciliarManualEmpresa()
{
    const int fila = SpreadEmpresa->filaActiva();
    const int i = fila - 1;
    if (i < 0 || i >= modelo_->empresa().size()) {
        msgInformacion(QStringLiteral("Seleccione el documento a conciliar."));
        return;
    }
    if (!ModeloConciliacion::montosCoinciden(modelo_->seleccionadoBancoMes(), modelo_->empresa()[i].valor, false)) {
        msgInformacion(ModeloConciliacion::kMsgMontos, sesion().NombreDelSistema);
        return;
    }
    if (operar(kMsgConciliar, QStringLiteral("Conciliando ...."), [&] { return modelo_->conciliarDesdeEmpresa(i); }))
        volverA(SpreadEmpresa, fila);
}

// Marks the ticked proposals for review, not the active statement line, and names their documents
// in the question. The row is remembered only to return to it.
void frmConciliacionBancaria::revisarBanco()
{
    const int fila = SpreadBanco->filaActiva();
    if (operar(QStringLiteral("¿Esta seguro de marcar el documento ") + modelo_->documentosMarcadosPropuestas() +
                   QStringLiteral(" para su revisión.?"),
               QStringLiteral("Conciliando . . ."), [&] { return modelo_->revisarPropuestas(); }))
        volverABanco(fila);
}

// Marks the ticked lines of SpreadBancoMes; the active ledger row is again only the place to
// return to.
void frmConciliacionBancaria::revisarEmpresa()
{
    const int fila = SpreadEmpresa->filaActiva();
    if (operar(QStringLiteral("¿Esta seguro de marcar el/los documento(s) ") + modelo_->documentosMarcadosBancoMes() +
                   QStringLiteral(" para su revisión.?"),
               QStringLiteral("Conciliando . . ."), [&] { return modelo_->revisarBancoMes(); }))
        volverA(SpreadEmpresa, fila);
}

// ---------------------------------------------------------------- menus

Spread* frmConciliacionBancaria::grilla(const QString& nombre) const
{
    for (Spread* g : {SpreadBanco, SpreadMovimiento, SpreadBancoMes, SpreadEmpresa})
        if (g->objectName() == nombre)
            return g;
    return nullptr;
}

// Chooses the menu by grid: restoring and same-company reconciliation for SpreadBanco and
// SpreadEmpresa, searching and sorting for the two grids with checkboxes. The spare row gets no
// menu.
void frmConciliacionBancaria::menuGrilla(Spread* g, int fila, const QPoint& global)
{
    if (fila < 1 || fila > g->filasConDatos())
        return;
    QMenu* m = nullptr;
    if (g == SpreadBanco) {
        if (modelo_->banco()[fila - 1].estado == EstadoBanco::Pendiente)
            return;   // only a line with a state has something to restore
        m = SmartMenuXP1;
    } else if (g == SpreadEmpresa) {
        m = SmartMenuXP1;
    } else {
        m = smxPopUpMain;
    }
    // The menu actions work on the active cell and are not told where the click was, so the
    // clicked row must become active first. The column is kept because searching and sorting use
    // it.
    g->setCeldaActiva(g->columnaActiva() > 0 ? g->columnaActiva() : 1, fila);
    m->setProperty("Tag", g->objectName());
    if (QMenu* v = m->findChild<QMenu*>(QStringLiteral("5100")))
        v->popup(global);
}

// Carries out a menu entry on the grid named by the Tag. Each key is tested against the grids it
// is meant for, since both grids of a menu show the same entries.
void frmConciliacionBancaria::ejecutarMenu(const QString& clave, const QString& nombre)
{
    Spread* g = grilla(nombre);
    if (clave == QLatin1String("Restaurar")) {
        // An unknown grid gives index -1, but the choice below then ends in the refusal and the
        // index is not used.
        const int i = g ? g->filaActiva() - 1 : -1;
        const Resultado r = g == SpreadBanco ? modelo_->restaurarBanco(i)
                            : g == SpreadEmpresa ? modelo_->restaurarEmpresa(i)
                                                 : Resultado::rechazo(ModeloConciliacion::kMsgNoRestaurar);
        // Redrawn only after a success; the result is shown in either case.
        if (r.ok()) {
            progreso(QStringLiteral("Restaurando Documento"), 0, 1);
            pintarTodo();
            terminarProgreso();
        }
        r.mostrar(this);
        return;
    }
    if (clave == QLatin1String("Conciliar")) {
        if (g != SpreadEmpresa)
            return;
        const int fila = SpreadEmpresa->filaActiva();
        if (preguntar(kMsgConciliar)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const Resultado r = modelo_->conciliarMismaEmpresa(fila - 1);
            // Pairing entries within the ledger redraws the ledger grid and the totals; the
            // statement grids and the proposals stay as drawn.
            pintarEmpresa();
            pintarTotales();
            QApplication::restoreOverrideCursor();
            if (!r) {
                r.mostrar(this);
                return;
            }
        }
        volverA(SpreadEmpresa, fila);
        return;
    }
    if (g != SpreadMovimiento && g != SpreadBancoMes)
        return;
    if (clave == QLatin1String("Buscar"))
        BuscarValor(g);
    else if (clave == QLatin1String("OrdenarAsc"))
        OrdenarAscendente(g);
    else if (clave == QLatin1String("OrdenarDesc"))
        OrdenarDescendente(g);
}

// Finds an amount by the text the grid shows. The input is read as a number and written again in
// the program's form, so 1100.50 is looked for as "1.100,50".
void frmConciliacionBancaria::BuscarValor(Spread* g)
{
    const QString texto = Mensajes::pedirTexto(QStringLiteral("Valor"), QStringLiteral("Buscar"), QString(), this);
    // The value as the lists show it ("1.100,50").
    const std::optional<Monto> m = cifras::leerMonto(texto);
    // A cancelled box and a text that is no amount both end here without a message.
    if (!m)
        return;
    const int col = g->columnaActiva() > 0 ? g->columnaActiva() : 1;
    // The search covers the active column from row 1, so it stops at the first match each time and
    // finds an amount only in a column that shows it in this form.
    const int fila = g->buscarEnColumna(col, 1, g->filasConDatos(), cifras::textoMonto(*m), BusquedaNinguna);
    if (fila < 1)
        return;
    g->mostrarCelda(1, fila, PosicionVista::ArribaIzquierda);
    g->setCeldaActiva(col, fila);
}

// Sorts the model's list by the active column and draws it again. Sorting the grid alone would
// break the link between row and index, and ticking row 2 would mark whatever line the model has
// at index 1.
void frmConciliacionBancaria::OrdenarAscendente(Spread* g)
{
    const int col = g->columnaActiva() > 0 ? g->columnaActiva() : 1;
    if (g == SpreadBancoMes)
        modelo_->ordenarBancoMes(col, true);
    else
        modelo_->ordenarPropuestas(col, true);
    pintarBanco();
    pintarPropuestas();
}

// The same path as OrdenarAscendente with the direction reversed; the two must treat the grids
// alike.
void frmConciliacionBancaria::OrdenarDescendente(Spread* g)
{
    const int col = g->columnaActiva() > 0 ? g->columnaActiva() : 1;
    if (g == SpreadBancoMes)
        modelo_->ordenarBancoMes(col, false);
    else
        modelo_->ordenarPropuestas(col, false);
    pintarBanco();
    pintarPropuestas();
}

// ---------------------------------------------------------------- record actions

void frmConciliacionBancaria::Cancelar()
{
    // Undoes the two locks set by importarArchivo and elegirCuenta, so another account and
    // workbook can be taken.
    btnRuta->setEnabled(true);
    BtnBanco->setEnabled(true);
    txtCodBanco->clear();
    txtNombre->clear();
    txtRuta->clear();
    TabConciliacion->setTabText(0, QStringLiteral("Banco"));
    TabConciliacion->setTabText(1, QStringLiteral("Empresa"));
    // An empty code leaves the model without an account; the redraw that follows shows that state
    // in the grids and totals.
    modelo_->fijarCuenta(QString());
    pintarTodo();
    sesion().CuentaConciliacion.clear();
    TabConciliacion->setCurrentIndex(0);
    tlbregistro()->habilitar(opcion::Imprimir, false);
}

// The print window receives no arguments: the account reaches it through the session, so it is
// stored before cargar.
void frmConciliacionBancaria::Imprimir()
{
    sesion().CuentaConciliacion = txtCodBanco->text();
    frmImprimirConciliacion f;
    f.cargar();
    // A test hook, when set, receives the loaded window in place of the modal display, which would
    // wait for a user.
    if (frmImprimirConciliacion::ganchoPrueba())
        frmImprimirConciliacion::ganchoPrueba()(f);
    else
        f.mostrarModal();
}

// Sets the toolbar again after an action: Cancelar stays available after being used, and printing
// follows the presence of an account.
void frmConciliacionBancaria::DespuesDeNavegar(int codigo, bool)
{
    if (codigo == AccCancelar)
        tlbregistro()->habilitar(opcion::Cancelar, true);
    tlbregistro()->habilitar(opcion::Imprimir, !txtCodBanco->text().trimmed().isEmpty());
}

// Registers the window under the name by which the registry creates it. As a child window it is
// measured against the smaller of the two areas in the size test.
LIBRANTA_VENTANA(frmConciliacionBancaria, "frmConciliacionBancaria", TipoVentana::Hija)

} // namespace lib
