/*
 * Lets one user be granted access to companies through a grid of check boxes. Buscar takes the
 * user from a lookup, loads the companies with his grants ticked and unlocks the tick column;
 * Guardar gathers the ticked rows and hands them to EmpresasUsuario for storing; Cancelar goes
 * back to an empty, locked grid. filas_ ties these together: it counts the rows that hold a
 * company, and the marking methods, the popup menu and the save all go by it. Cargar has to run
 * before the popup can open, because it creates the menu.
 */
#include "security/frmempresausuario.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>

#include "database/conexion.h"
#include "grid/spread.h"
#include "security/marcas.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Background of the grid rows that hold no company, and of the progress panel.
const QColor kGris(0xE0, 0xE0, 0xE0);
// Starting height of the grid. CargarEmpresasUsuario raises it for longer lists and nothing here
// lowers it again.
constexpr int kFilasIniciales = 16;

} // namespace

frmEmpresaUsuario::frmEmpresaUsuario(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmEmpresaUsuario"));
    setWindowTitle(QStringLiteral("Empresa Usuarios"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* arriba = new QGroupBox(this);
    auto* f = new QHBoxLayout(arriba);
    txtUsuario = new QLineEdit(arriba);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    // Read-only stops typing but not setText, so the user that Guardar stores for is the one
    // Buscar put here.
    txtUsuario->setReadOnly(true);
    txtUsuario->setMaximumWidth(150);
    txtNombre = new QLineEdit(arriba);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setReadOnly(true);
    f->addWidget(new QLabel(QStringLiteral("Usuario"), arriba));
    f->addWidget(txtUsuario);
    f->addWidget(txtNombre, 1);
    l->addWidget(arriba);

    SpreadEmpresa = new Spread(this);
    SpreadEmpresa->setObjectName(QStringLiteral("SpreadEmpresa"));
    SpreadEmpresa->setMaxColumnas(kColumnas);
    SpreadEmpresa->setMaxFilas(kFilasIniciales);
    const QStringList cabeceras{QString(), QStringLiteral("Codigo"), QStringLiteral("Matriz"), QStringLiteral("Empresa"),
                                QStringLiteral("Tipo")};
    // Row 0 holds the captions and columns count from 1, while the list counts from 0: column 2
    // takes cabeceras[1], "Codigo".
    for (int c = 1; c <= kColumnas; ++c)
        SpreadEmpresa->setTexto(c, 0, cabeceras[c - 1]);
    DefinicionCelda casilla;
    casilla.tipo = TipoCelda::Casilla;
    SpreadEmpresa->setTipoCelda(ColMarca, -1, ColMarca, -1, casilla);
    SpreadEmpresa->setAnchoColumna(ColMarca, 3);
    SpreadEmpresa->setAnchoColumna(ColCodigo, 14);
    SpreadEmpresa->setAnchoColumna(ColMatriz, 14);
    SpreadEmpresa->setAnchoColumna(ColEmpresa, 40);
    SpreadEmpresa->setAnchoColumna(ColTipo, 40);
    SpreadEmpresa->setMinimumSize(760, 300);
    spread_.setNombreSpreadACargar(SpreadEmpresa);
    l->addWidget(SpreadEmpresa, 1);

    picTerm = new QWidget(this);
    picTerm->setObjectName(QStringLiteral("picTerm"));
    // A plain child widget does not paint its palette's Window colour unless auto-fill is on.
    picTerm->setAutoFillBackground(true);
    QPalette pal = picTerm->palette();
    pal.setColor(QPalette::Window, kGris);
    picTerm->setPalette(pal);
    auto* p = new QHBoxLayout(picTerm);
    lblMensaje = new QLabel(picTerm);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    prbTerm = new QProgressBar(picTerm);
    prbTerm->setObjectName(QStringLiteral("prbTerm"));
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm, 1);
    picTerm->setVisible(false);
    l->addWidget(picTerm);

    connect(SpreadEmpresa, &Spread::clicDerecho, this, [this](int, int, const QPoint& g) { abrirMenu(g); });
    connect(SpreadEmpresa, &Spread::menuContextual, this, &frmEmpresaUsuario::abrirMenu);
}

void frmEmpresaUsuario::Cargar()
{
    setAccionRegistro(AccNinguna);
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    vaciarGrilla();
    CargarMenuPopup();
}

// Every row emptied, locked and grey.
void frmEmpresaUsuario::vaciarGrilla()
{
    SpreadEmpresa->iniciarCarga();
    const int ultima = SpreadEmpresa->maxFilas();
    // Accion_Spread7 takes the row before the column, whereas setColorFondo takes the column
    // before the row; hence the swapped arguments in the colour call below.
    spread_.Accion_Spread7(*SpreadEmpresa, 1, 1, ultima, kColumnas, AccionLimpiarDatos);
    spread_.Accion_Spread7(*SpreadEmpresa, 1, 1, ultima, kColumnas, AccionBloquear);
    SpreadEmpresa->setColorFondo(1, 1, kColumnas, ultima, kGris);
    SpreadEmpresa->terminarCarga();
    // With the count at zero the popup stays shut and the marking loops have no rows to visit.
    filas_ = 0;
}

void frmEmpresaUsuario::CargarMenuPopup()
{
    // The window is the menu's parent and deletes it. Until this has run the pointer is null,
    // which abrirMenu tests for.
    smxPopUpMain = new QMenu(QStringLiteral("Ventana"), this);
    smxPopUpMain->setObjectName(QStringLiteral("5100"));
    QAction* m = smxPopUpMain->addAction(iconoMarca(true), QStringLiteral("&Marcar Todas"));
    m->setObjectName(QStringLiteral("Marcar"));
    QAction* d = smxPopUpMain->addAction(iconoMarca(false), QStringLiteral("&Desmarcar Todas"));
    d->setObjectName(QStringLiteral("Desmarcar"));
    connect(m, &QAction::triggered, this, &frmEmpresaUsuario::MarcarTodas);
    connect(d, &QAction::triggered, this, &frmEmpresaUsuario::DesmarcarTodas);
}

void frmEmpresaUsuario::abrirMenu(const QPoint& global)
{
    if (filas_ > 0 && smxPopUpMain)
        smxPopUpMain->popup(global);
}

void frmEmpresaUsuario::MarcarTodas()
{
    // Stops at filas_, so the spare rows below the companies are not ticked.
    for (int f = 1; f <= filas_; ++f)
        SpreadEmpresa->setMarcada(ColMarca, f, true);
}

void frmEmpresaUsuario::DesmarcarTodas()
{
    for (int f = 1; f <= filas_; ++f)
        SpreadEmpresa->setMarcada(ColMarca, f, false);
}

void frmEmpresaUsuario::Buscar()
{
    try {
        const QStringList e = Protocolo::principal().mostrarCatalogo(EmpresasUsuario::sqlBusqueda(),
                                                                    EmpresasUsuario::valoresBusqueda());
        // No user was chosen: the window keeps whatever it showed before.
        if (e.isEmpty() || e.first().isEmpty())
            return;
        txtUsuario->setText(e.value(0));
        // value() yields an empty string when the list has no second item, so a missing name
        // leaves the box blank.
        txtNombre->setText(e.value(1));
        CargarEmpresasUsuario(e.value(0));
        EstadoBarra(EstadoEditando, *this);
        // Loading leaves the whole grid locked, so this has to come after it. Just the tick column
        // opens, and just over the company rows; with none, the block would run from row 1 to row
        // 0 and is skipped.
        if (filas_ > 0)
            spread_.Accion_Spread7(*SpreadEmpresa, 1, ColMarca, filas_, ColMarca, AccionDesbloquear);
        SpreadEmpresa->setFocus();
    } catch (const ErrorBD& e) {
        msgError(e); // nothing is loaded
    }
}

void frmEmpresaUsuario::CargarEmpresasUsuario(const QString& usuario)
{
    QVector<FilaEmpresaUsuario> v;
    try {
        v = EmpresasUsuario(Conexion::principal()).cargar(usuario);
    } catch (const ErrorBD& e) {
        msgError(e); // the grid shows what it could read
    }
    SpreadEmpresa->iniciarCarga();
    // Clears the full current height, not just the new rows, so that a longer list loaded earlier
    // leaves nothing below a shorter one.
    spread_.Accion_Spread7(*SpreadEmpresa, 1, 1, SpreadEmpresa->maxFilas(), kColumnas, AccionLimpiarDatos);
    // A spare row always follows the companies.
    if (SpreadEmpresa->maxFilas() < int(v.size()) + 1)
        SpreadEmpresa->setMaxFilas(int(v.size()) + 1);
    for (int r = 0; r < v.size(); ++r) {
        const int fila = r + 1;
        SpreadEmpresa->setMarcada(ColMarca, fila, v[r].concedida);
        SpreadEmpresa->setTexto(ColCodigo, fila, v[r].Codigo);
        SpreadEmpresa->setTexto(ColMatriz, fila, v[r].Matriz);
        SpreadEmpresa->setTexto(ColEmpresa, fila, v[r].Nombre);
        SpreadEmpresa->setTexto(ColTipo, fila, v[r].textoTipo());
    }
    filas_ = int(v.size());
    // Read after the grid may have grown: starting from 16 rows, 20 companies give 21, while 5
    // companies leave it at 16.
    const int ultima = SpreadEmpresa->maxFilas();
    spread_.Accion_Spread7(*SpreadEmpresa, 1, 1, ultima, kColumnas, AccionBloquear);
    SpreadEmpresa->setColorFondo(1, 1, kColumnas, ultima, kGris);
    // The whole block was painted grey first; the company rows then get the normal background
    // back, so the spare rows stand out as unused.
    if (filas_ > 0)
        SpreadEmpresa->setColorFondo(1, 1, kColumnas, filas_, palette().color(QPalette::Base));
    SpreadEmpresa->setCeldaActiva(1, 1);
    SpreadEmpresa->terminarCarga();
}

bool frmEmpresaUsuario::Guardar()
{
    // A grant is passed on as the pair Codigo and Matriz, read back from the grid's own text.
    QVector<QPair<QString, QString>> concedidas;
    for (int f = 1; f <= filas_; ++f)
        if (SpreadEmpresa->marcada(ColMarca, f))
            concedidas.push_back({SpreadEmpresa->texto(ColCodigo, f), SpreadEmpresa->texto(ColMatriz, f)});
    picTerm->setVisible(true);
    // A QProgressBar ranging from 0 to 0 shows a busy animation, so the upper end is kept at 1 or
    // more.
    prbTerm->setRange(0, std::max(1, filas_));
    prbTerm->setValue(0);
    lblMensaje->setText(QStringLiteral("Guardando la información..."));
    // setText only schedules a paint, and the save below holds up the event loop; repaint draws
    // the message at once.
    lblMensaje->repaint();
    const Resultado r = EmpresasUsuario(Conexion::principal()).guardar(txtUsuario->text(), concedidas,
                                                                      [this](int n) { prbTerm->setValue(n); });
    // On failure the user, the ticks and the editing state stay as they are, so the save can be
    // repeated.
    if (!r) {
        picTerm->setVisible(false);
        r.mostrar(this);
        return false;
    }
    lblMensaje->setText(QStringLiteral("Información completada.."));
    picTerm->setVisible(false);
    // Has to follow the save, because it clears both the user name and the ticks that were just
    // read.
    Cancelar();
    return true;
}

void frmEmpresaUsuario::Cancelar()
{
    EstadoBarra(EstadoNavegando, *this);
    txtUsuario->clear();
    txtNombre->clear();
    vaciarGrilla();
}

LIBRANTA_VENTANA(frmEmpresaUsuario, "frmEmpresaUsuario", TipoVentana::Hija)

} // namespace lib
