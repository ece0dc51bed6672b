/*
 * Shows one user group at a time and edits its code, name, option check boxes and rights over the
 * menu tree. Cargar builds the tree and fills the window with the first group, Buscar swaps in a
 * chosen one, and Nuevo and Modificar open the fields that Guardar writes through Grupos. The
 * marks live in arbol_ and the tree widget is a drawing of it: a click changes the model, then
 * pintarMarcas paints it again. items_ runs parallel to arbol_, with the same index for a node and
 * its item, and accionRegistro decides whether a click may change a mark.
 */
#include "security/frmgrupousuario.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "database/conexion.h"
#include "security/arbolmenu.h"
#include "security/codigos.h"
#include "security/estructura.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/imagenesmenu.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Picture sides in pixels. The labels are fixed a little larger, 32 + 4 = 36 and 24 + 2 = 26, so a
// picture fits without being cut.
constexpr int kLadoIcono = 32;
constexpr int kLadoOpcion = 24;

// Hands the widget back with its own type, so it can be created, named and stored in one
// expression.
template <class W>
W* nombrado(W* w, const QString& nombre)
{
    w->setObjectName(nombre);
    return w;
}

// Qt refuses to uncheck the chosen button of an exclusive set, so exclusivity is lifted during the
// change; that is how both buttons can end up off. While it is lifted, checking one button does
// not uncheck the other, so callers must see to it that the other is off.
void elegir(QRadioButton* b, bool si)
{
    const bool excl = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(si);
    b->setAutoExclusive(excl);
}

// A carriage return ends a line on screen.
QString enPantalla(QString t) { return t.replace(QChar(13), QLatin1Char('\n')); }

} // namespace

FrmGrupoUsuario::FrmGrupoUsuario(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("FrmGrupoUsuario"));
    setWindowTitle(QStringLiteral("Grupos de Usuarios"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = nombrado(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* f = new QFormLayout(Frame1);
    TxtCodGrupo = nombrado(new QLineEdit(Frame1), QStringLiteral("TxtCodGrupo"));
    TxtCodGrupo->setMaxLength(10);
    TxtCodGrupo->setMaximumWidth(140);
    TxtNomGrupo = nombrado(new QLineEdit(Frame1), QStringLiteral("TxtNomGrupo"));
    TxtNomGrupo->setMaxLength(50);
    TxtNomGrupo->setMinimumWidth(360);
    for (QLineEdit* e : {TxtCodGrupo, TxtNomGrupo})
        asignarEtiqueta(e, QStringLiteral("C_OB_Codigo"));
    f->addRow(QStringLiteral("Codigo Grupo"), TxtCodGrupo);
    f->addRow(QStringLiteral("Nombre Grupo"), TxtNomGrupo);
    l->addWidget(Frame1);
    SSTab1 = nombrado(new QTabWidget(this), QStringLiteral("SSTab1"));
    SSTab1->addTab(crearPestanaDerechos(), QStringLiteral(" Opciones de Menú"));
    SSTab1->addTab(crearPestanaOpciones(), QStringLiteral("Otras Opciones"));
    l->addWidget(SSTab1, 1);
    declararControles({TxtCodGrupo, TxtNomGrupo});

    // The bindings need the widgets, so they come after both tabs are built. TipoModificacion has
    // no binding, because one number is spread over two radio buttons: mostrarGrupo and
    // datosTecleados translate it by hand.
    mapa_.ligar(columnasGrupo(), TxtCodGrupo, QStringLiteral("CodGrupo"));
    mapa_.ligar(columnasGrupo(), TxtNomGrupo, QStringLiteral("NombreGrupo"));
    mapa_.ligar(columnasGrupo(), chkImprimirCheque, QStringLiteral("ImprimirCheque"));
    mapa_.ligar(columnasGrupo(), chkModificarMovimiento, QStringLiteral("ModificarMovimiento"));
    mapa_.ligar(columnasGrupo(), chkMostrarUltMov, QStringLiteral("MostrarUltMov"));
    mapa_.ligar(columnasGrupo(), chkIncTercero, QStringLiteral("IncTerceroMov"));
    resize(820, 580);
}

QWidget* FrmGrupoUsuario::crearPestanaDerechos()
{
    auto* p = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(p);
    Toolbar1 = nombrado(new QToolBar(p), QStringLiteral("Toolbar1"));
    // Captions only: a check box picture on a button would read as a mark.
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* marcar = Toolbar1->addAction(QStringLiteral("Marcar Todos      "));
    marcar->setObjectName(QStringLiteral("Marcar"));
    Toolbar1->addSeparator();
    QAction* desmarcar = Toolbar1->addAction(QStringLiteral("Desmarcar Todos"));
    desmarcar->setObjectName(QStringLiteral("Desmarcar"));
    connect(marcar, &QAction::triggered, this, &FrmGrupoUsuario::MarcarTodas);
    connect(desmarcar, &QAction::triggered, this, &FrmGrupoUsuario::DesmarcarTodas);
    // Marking in bulk is for editing; DespuesDeNavegar switches this bar on and off with the
    // record action.
    Toolbar1->setEnabled(false);
    v->addWidget(Toolbar1);
    auto* h = new QHBoxLayout;
    TreeView1 = nombrado(new QTreeWidget(p), QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setToolTip(QStringLiteral("Click para marcar"));
    TreeView1->setMinimumSize(320, 340);
    // Every click is one toggle: the second of two quick clicks on a node
    // comes as a double click (which would otherwise be lost, or fold the
    // node).
    TreeView1->setExpandsOnDoubleClick(false);
    // The item is turned into its index in arbol_. An item that is not in items_ gives -1, which
    // AlternarMarcaNodo turns away.
    const auto clic = [this](QTreeWidgetItem* i) { AlternarMarcaNodo(int(items_.indexOf(i))); };
    connect(TreeView1, &QTreeWidget::itemClicked, this, clic);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, clic);
    h->addWidget(TreeView1, 1);
    picDesc = nombrado(new QGroupBox(QStringLiteral("Configuración de menú"), p), QStringLiteral("picDesc"));
    auto* d = new QVBoxLayout(picDesc);
    imgIcono = nombrado(new QLabel(picDesc), QStringLiteral("imgIcono"));
    imgIcono->setFixedSize(kLadoIcono + 4, kLadoIcono + 4);
    TxtInformacion = nombrado(new QLabel(picDesc), QStringLiteral("TxtInformacion"));
    TxtInformacion->setWordWrap(true);
    TxtInformacion->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    TxtInformacion->setMinimumWidth(260);
    auto* fotos = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        Image1[i] = nombrado(new QLabel(picDesc), QStringLiteral("Image1_%1").arg(i));
        Image1[i]->setFixedSize(kLadoOpcion + 2, kLadoOpcion + 2);
        fotos->addWidget(Image1[i]);
    }
    fotos->addStretch();
    // A node with many options lists them all: the text scrolls.
    auto* desplazable = new QScrollArea(picDesc);
    desplazable->setWidget(TxtInformacion);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    d->addWidget(imgIcono);
    d->addWidget(desplazable, 1);
    d->addLayout(fotos);
    h->addWidget(picDesc);
    v->addLayout(h, 1);
    return p;
}

QWidget* FrmGrupoUsuario::crearPestanaOpciones()
{
    auto* p = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(p);
    Frame2 = nombrado(new QGroupBox(p), QStringLiteral("Frame2"));
    auto* f = new QVBoxLayout(Frame2);
    chkModificarMovimiento = nombrado(new QCheckBox(QStringLiteral("Permitir Modificar Movimientos Contables"), Frame2),
                                      QStringLiteral("chkModificarMovimiento"));
    f->addWidget(chkModificarMovimiento);
    Frame3 = nombrado(new QGroupBox(Frame2), QStringLiteral("Frame3"));
    auto* t = new QHBoxLayout(Frame3);
    optTipoModificacion[0] = nombrado(new QRadioButton(QStringLiteral("Solo sus movimientos"), Frame3),
                                      QStringLiteral("optTipoModificacion0"));
    optTipoModificacion[1] = nombrado(new QRadioButton(QStringLiteral("Todos los movimientos"), Frame3),
                                      QStringLiteral("optTipoModificacion1"));
    t->addWidget(optTipoModificacion[0]);
    t->addWidget(optTipoModificacion[1]);
    f->addWidget(Frame3);
    chkIncTercero = nombrado(new QCheckBox(QStringLiteral("Incluir terceros en movimiento"), Frame2),
                             QStringLiteral("chkIncTercero"));
    chkMostrarUltMov = nombrado(new QCheckBox(QStringLiteral("Mostrar ultimo registro al incluir nuevo movimiento"), Frame2),
                                QStringLiteral("chkMostrarUltMov"));
    chkImprimirCheque = nombrado(new QCheckBox(QStringLiteral("Permitir Imprimir Cheques"), Frame2),
                                 QStringLiteral("chkImprimirCheque"));
    f->addWidget(chkIncTercero);
    f->addWidget(chkMostrarUltMov);
    f->addWidget(chkImprimirCheque);
    v->addWidget(Frame2);
    v->addStretch();
    // Only a click while editing changes the reach options.
    connect(chkModificarMovimiento, &QCheckBox::clicked, this, &FrmGrupoUsuario::alCambiarModificarMovimiento);
    return p;
}

// Built anew on each call from the current sistemas_, so that flag must be set before the first
// use.
Grupos FrmGrupoUsuario::grupos() const { return Grupos(Conexion::principal(), sistemas_); }

// The order matters: sistemas_ feeds grupos(), the bar must be loaded before CargarGrupo enables
// or disables its buttons, and the tree must exist before CargarGrupo marks the rights on it.
void FrmGrupoUsuario::Cargar()
{
    setAccionRegistro(AccNinguna);
    MostrarAyuda();
    sistemas_ = EsGrupoSistemas(Conexion::principal(), sesion().UsuarioActual);
    CargarBarra(sesion().NodoActual, *this);
    ConstruirArbol();
    CargarGrupo();
    setManejoGenerico(false);
    bloquearCampos();
    SSTab1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- rights tree

void FrmGrupoUsuario::ConstruirArbol()
{
    // Menu, options and pictures are read again here, and arbol_ and items_ are rebuilt together;
    // rebuilding just one of them would break the shared index.
    Sesion& s = sesion();
    s.RaizArbol = s.NombreDelSistema;
    EstructuraMenu estructura(Conexion::principal());
    const ArbolMenu menu = estructura.cargar();
    opciones_ = estructura.opcionesPorNodo();
    imagenNodo_.clear();
    for (const FilaSeg& f : menu.filas())
        imagenNodo_.insert(f.CodNodo, f.Imagen);
    arbol_ = ArbolDerechos::construir(s.NombreDelSistema, menu, opciones_);
    // The widget owns its items and deletes them here, so the pointers in items_ are dead until
    // the list is emptied on the next line.
    TreeView1->clear();
    items_.clear();
    for (int i = 0; i < arbol_.cantidad(); ++i) {
        const ArbolDerechos::Nodo& n = arbol_.nodo(i);
        // A parent is looked up in items_ by its index, so arbol_ must list each parent before its
        // children. A negative padre makes a top-level item.
        QTreeWidgetItem* it = n.padre < 0 ? new QTreeWidgetItem(TreeView1, {n.titulo})
                                          : new QTreeWidgetItem(items_[n.padre], {n.titulo});
        if (n.tipo == ArbolDerechos::Tipo::Raiz)
            it->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
        else
            it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled); // shows a mark, never ticks one itself
        items_.push_back(it);
    }
    detalle_ = 0;
    pintarMarcas();
    if (!items_.isEmpty())
        items_.first()->setExpanded(true);
    TreeView1->expandAll();
}

// The tree and the pane drawn from the model. The tree's signals are
// blocked meanwhile: drawing a mark is never taken for a click.
void FrmGrupoUsuario::pintarMarcas()
{
    {
        const QSignalBlocker bloqueo(TreeView1);
        // Starts at 1 because node 0 is the root, which carries no check box. All the other marks
        // are repainted, so callers need not know which nodes a change touched.
        for (int i = 1; i < items_.size(); ++i)
            items_[i]->setCheckState(0, arbol_.nodo(i).marcado ? Qt::Checked : Qt::Unchecked);
    }
    // With an empty tree, detalle_ is 0 and so is the count, and there is no node to show.
    if (detalle_ < arbol_.cantidad())
        MostrarDetalleNodo(detalle_);
}

// Replaces all marks with the rights of the given group; an empty code leaves the tree unmarked,
// as for a new group.
void FrmGrupoUsuario::marcarDerechos(const QString& codigo)
{
    // The fixed nodes of the group shown before are dropped first; otherwise those of SISTEMAS
    // would stay fixed for the next group.
    arbol_.fijar({});
    arbol_.limpiar();
    if (!codigo.isEmpty()) {
        arbol_.cargar(grupos().derechos(codigo));
        // For SISTEMAS the protected nodes are worked out from the menu as it is stored now, and
        // fixed after its rights are loaded.
        if (Grupos::esSistemas(codigo)) {
            EstructuraMenu estructura(Conexion::principal());
            arbol_.fijar(Grupos::nodosProtegidos(estructura.cargar()));
        }
    }
    detalle_ = 0;
    pintarMarcas();
    if (!items_.isEmpty()) {
        const QSignalBlocker bloqueo(TreeView1);
        TreeView1->setCurrentItem(items_.first());
    }
}

void FrmGrupoUsuario::AlternarMarcaNodo(int i)
{
    if (i < 0 || i >= arbol_.cantidad())
        return;
    // The clicked node becomes the one in the pane even while browsing; the mark changes just when
    // adding or modifying.
    detalle_ = i;
    if (accionRegistro() == AccNuevo || accionRegistro() == AccModificar)
        arbol_.alternar(i);
    pintarMarcas();
}

void FrmGrupoUsuario::MarcarTodas()
{
    if (accionRegistro() != AccNuevo && accionRegistro() != AccModificar)
        return;
    arbol_.marcarTodas();
    pintarMarcas();
}

void FrmGrupoUsuario::DesmarcarTodas()
{
    if (accionRegistro() != AccNuevo && accionRegistro() != AccModificar)
        return;
    arbol_.desmarcarTodas();
    pintarMarcas();
}

void FrmGrupoUsuario::MostrarAyuda()
{
    TxtInformacion->setText(enPantalla(textoAyudaDerechos()));
    imgIcono->setPixmap(QApplication::windowIcon().pixmap(kLadoIcono, kLadoIcono));
}

// The index must be valid, which pintarMarcas checks before calling. detalle_ keeps the clicked
// node itself, even when the pane ends up showing its parent.
void FrmGrupoUsuario::MostrarDetalleNodo(int i)
{
    detalle_ = i;
    // Cleared first because the loop at the end fills one place per option: after a node with 9
    // options, one with 3 would otherwise keep six old pictures.
    for (QLabel* l : Image1)
        l->clear();
    if (arbol_.nodo(i).tipo == ArbolDerechos::Tipo::Raiz) {
        MostrarAyuda();
        return;
    }
    // An option shows its node: the pane lists all of the node's options
    // with their marks, as they will be saved.
    const int k = arbol_.nodo(i).tipo == ArbolDerechos::Tipo::Opcion ? arbol_.nodo(i).padre : i;
    const ArbolDerechos::Nodo& n = arbol_.nodo(k);
    // A node without a stored picture looks up an empty value; a null icon blanks the label
    // instead of leaving the previous node's picture.
    const QIcon icono = imagenMenu(imagenNodo_.value(n.codNodo));
    imgIcono->setPixmap(icono.isNull() ? QPixmap() : icono.pixmap(kLadoIcono, kLadoIcono));
    QVector<LineaDetalle> lineas;
    for (int h : arbol_.hijos(k))
        if (arbol_.nodo(h).tipo == ArbolDerechos::Tipo::Opcion)
            lineas.push_back({arbol_.nodo(h).titulo, arbol_.nodo(h).marcado});
    TxtInformacion->setText(enPantalla(textoDetalleNodo(n.titulo, lineas)));
    // Nine places: a node with more options lists them all in the text. An
    // option not marked shows its picture greyed.
    for (int x = 0; x < lineas.size() && x < 9; ++x)
        Image1[x]->setPixmap(iconoOpcion(lineas[x].nombre)
                                 .pixmap(kLadoOpcion, kLadoOpcion, lineas[x].marcada ? QIcon::Normal : QIcon::Disabled));
}

// ---------------------------------------------------------------- the group shown

void FrmGrupoUsuario::LimpiarCampos()
{
    TxtCodGrupo->clear();
    TxtNomGrupo->clear();
}

void FrmGrupoUsuario::mostrarGrupo(const DatosGrupo& g)
{
    mapa_.mostrar(g);
    // Both buttons are turned off before one is chosen, since elegir does not clear the other.
    // With ModificarMovimiento at 1, a TipoModificacion of 1 picks the second button and any other
    // value the first; otherwise both stay off.
    elegir(optTipoModificacion[0], false);
    elegir(optTipoModificacion[1], false);
    if (g.ModificarMovimiento == 1)
        elegir(optTipoModificacion[g.TipoModificacion == 1 ? 1 : 0], true);
    marcarDerechos(g.CodGrupo);
}

// Shows the first group. A database error is reported and then treated like having no groups: the
// code and name are emptied and the tree is unmarked.
void FrmGrupoUsuario::CargarGrupo()
{
    std::optional<DatosGrupo> g;
    try {
        g = grupos().primero();
    } catch (const ErrorBD& e) {
        msgError(e);
    }
    marcarDerechos(QString());
    if (!g)
        LimpiarCampos();
    else
        mostrarGrupo(*g);
    protegerEliminar();
}

// While browsing: SISTEMAS is never deleted, and an empty window has
// nothing to modify or delete.
void FrmGrupoUsuario::protegerEliminar()
{
    // The shown code is the key here, so this must run after the text box has been filled or
    // cleared.
    const QString k = TxtCodGrupo->text().trimmed();
    tlbregistro()->habilitar(opcion::Eliminar, !k.isEmpty() && !Grupos::esSistemas(k));
    tlbregistro()->habilitar(opcion::Modificar, !k.isEmpty());
}

void FrmGrupoUsuario::bloquearCampos()
{
    // The text boxes are disabled one by one as well as through Frame1. In Qt a child disabled
    // explicitly stays so when its parent is enabled, so Nuevo and Modificar must enable each box
    // they open. The tree is left out, so nodes can still be clicked to see their details.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame1, TxtCodGrupo, TxtNomGrupo})
        w->setEnabled(false);
}

void FrmGrupoUsuario::alCambiarModificarMovimiento()
{
    if (accionRegistro() != AccNuevo && accionRegistro() != AccModificar)
        return;
    const bool si = chkModificarMovimiento->isChecked();
    for (QRadioButton* b : optTipoModificacion)
        b->setEnabled(si);
    // Ticking the box proposes the first reach, "Solo sus movimientos"; unticking it clears both,
    // so the second button is already off the next time the box is ticked.
    elegir(optTipoModificacion[0], si);
    if (!si)
        elegir(optTipoModificacion[1], false);
}

// ---------------------------------------------------------------- record operations

void FrmGrupoUsuario::Nuevo()
{
    setAccionRegistro(AccNuevo);
    // setChecked does not emit clicked, so alCambiarModificarMovimiento does not run; the reach
    // buttons are therefore reset by hand below.
    for (QCheckBox* c : {chkModificarMovimiento, chkIncTercero, chkMostrarUltMov, chkImprimirCheque})
        c->setChecked(false);
    for (QRadioButton* b : optTipoModificacion) {
        elegir(b, false);
        b->setEnabled(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, TxtCodGrupo, TxtNomGrupo})
        w->setEnabled(true);
    LimpiarCampos();
    marcarDerechos(QString());
    // Focus comes last, because a disabled widget cannot take it.
    TxtCodGrupo->setFocus();
}

void FrmGrupoUsuario::Modificar()
{
    Frame1->setEnabled(true);
    // The code identifies the group, so it stays closed while modifying, even with its frame
    // enabled.
    TxtCodGrupo->setEnabled(false);
    TxtNomGrupo->setEnabled(true);
    Frame2->setEnabled(true);
    // Set again on each edit, since Nuevo may have left the buttons disabled.
    for (QRadioButton* b : optTipoModificacion)
        b->setEnabled(chkModificarMovimiento->isChecked());
    setAccionRegistro(AccModificar);
    TxtNomGrupo->setFocus();
}

void FrmGrupoUsuario::Buscar()
{
    const Grupos g = grupos();
    const QStringList e = Protocolo::principal().mostrarCatalogo(g.sqlBusqueda(), g.valoresBusqueda());
    // Nothing was chosen: the group on screen stays as it is.
    if (e.isEmpty() || e.first().isEmpty())
        return;
    // The row is read by position, so this order must match the columns of sqlBusqueda. A missing
    // column reads as empty text and so as 0. The rights are not in the row; mostrarGrupo loads
    // them by code.
    DatosGrupo d;
    d.CodGrupo = e.value(0);
    d.NombreGrupo = e.value(1);
    d.ImprimirCheque = e.value(2).toInt();
    d.ModificarMovimiento = e.value(3).toInt();
    d.MostrarUltMov = e.value(4).toInt();
    d.IncTerceroMov = e.value(5).toInt();
    d.TipoModificacion = e.value(6).toInt();
    mostrarGrupo(d);
    protegerEliminar();
    TreeView1->setFocus();
}

// The bound fields come from mapa_ and the reach from the buttons: 0 when movements may not be
// modified or the first button is chosen, else 1.
DatosGrupo FrmGrupoUsuario::datosTecleados() const
{
    DatosGrupo d = mapa_.datos();
    if (!chkModificarMovimiento->isChecked())
        d.TipoModificacion = 0;
    else
        d.TipoModificacion = optTipoModificacion[0]->isChecked() ? 0 : 1;
    return d;
}

// On a failed check or write it returns false before bloquearCampos, so the fields stay open with
// what was typed.
bool FrmGrupoUsuario::Guardar()
{
    if (!ValidarControles(*this))
        return false;
    const int accion = accionRegistro();
    if (accion == AccNuevo || accion == AccModificar) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Resultado r = grupos().guardar(datosTecleados(), accion == AccNuevo, arbol_.derechos());
        QApplication::restoreOverrideCursor();
        if (!r) {
            r.mostrar(this);
            return false;
        }
        // Eliminar and protegerEliminar take the key from this box, so it is left holding the
        // normalized code.
        TxtCodGrupo->setText(normalizarCodigo(TxtCodGrupo->text()));
    }
    bloquearCampos();
    return true;
}

void FrmGrupoUsuario::Cancelar()
{
    // The bar is set first, because CargarGrupo ends in protegerEliminar, which must have the last
    // word on Eliminar and Modificar. The window goes back to the first group, not to the one
    // being edited.
    EstadoBarra(EstadoNavegando, *this);
    CargarGrupo();
    SSTab1->setCurrentIndex(0);
    bloquearCampos();
    setAccionRegistro(AccNinguna);
}

bool FrmGrupoUsuario::Eliminar()
{
    if (!eliminado(grupos().eliminar(TxtCodGrupo->text())))
        return false;
    // The deleted group is replaced by the first one left; after the last group, the code and name
    // are emptied.
    CargarGrupo();
    return true;
}

// The outcome passed in is ignored: the buttons follow accionRegistro alone. While editing,
// Eliminar and Modificar are left as they are.
void FrmGrupoUsuario::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(codigo);
    Q_UNUSED(exito);
    const bool editando = accionRegistro() == AccNuevo || accionRegistro() == AccModificar;
    Toolbar1->setEnabled(editando);
    if (!editando)
        protegerEliminar();
}

LIBRANTA_VENTANA(FrmGrupoUsuario, "FrmGrupoUsuario", TipoVentana::Hija)

} // namespace lib
