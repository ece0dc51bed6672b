/*
 * Edits the application's menu as a tree, with a form beside it for the selected node. CargarArbol
 * reads the menu into menu_ and builds the tree; each item carries its key and an image name, and
 * that image name also decides what may be done with the node. Toolbar buttons and Alt shortcuts
 * mostly meet in pulsar, and changes go through a short-lived EstructuraMenu to the database,
 * after which the tree is rebuilt and a node selected by key. modo_ separates browsing from
 * entering a new or changed node, while cargando_ and limpiando_ silence signals that the code
 * itself causes. Item pointers do not survive a reload, so keys are kept across it.
 */
#include "security/frmestructura.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "database/conexion.h"
#include "security/codigos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/imagenesmenu.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Data roles on column 0 of a tree item: its key in the menu, and the name of its image. The image
// name is stored apart from the icon because the code tests it even when icons are switched off.
constexpr int kRolClave = Qt::UserRole;
constexpr int kRolImagen = Qt::UserRole + 1;
constexpr int kLadoImagen = 32;

QIcon iconoArbol(const QString& imagen)
{
    QStyle* s = QApplication::style();
    if (imagen == FrmEstructura::kRaiz)
        return s->standardIcon(QStyle::SP_ComputerIcon);
    if (imagen == FrmEstructura::kCarpeta)
        return s->standardIcon(QStyle::SP_DirClosedIcon);
    if (imagen == FrmEstructura::kCarpetaAbierta)
        return s->standardIcon(QStyle::SP_DirOpenIcon);
    // Everything that is neither the root nor a folder ends here; CargarArbol gives functions and
    // separators the same image name.
    return s->standardIcon(QStyle::SP_FileIcon);
}

// The eight buttons: key and tooltip.
const QList<std::pair<QString, QString>>& botonesEstructura()
{
    // The key serves three ends: it picks the icon, becomes the action's object name that boton()
    // searches for, and is the text pulsar compares. Changing one here means changing those too.
    static const QList<std::pair<QString, QString>> l = {
        {QStringLiteral("Nuevo"), QStringLiteral("Nuevo")},
        {QStringLiteral("Modificar"), QStringLiteral("Modificar")},
        {QStringLiteral("Eliminar"), QStringLiteral("Eliminar")},
        {QStringLiteral("Cancelar"), QStringLiteral("Cancelar")},
        {QStringLiteral("Guardar"), QStringLiteral("Guardar")},
        {QStringLiteral("Subir"), QStringLiteral("Subir un nivel")},
        {QStringLiteral("Bajar"), QStringLiteral("Bajar un nivel")},
        {QStringLiteral("Salir"), QStringLiteral("Salir")},
    };
    return l;
}

// Names a widget and returns it with its concrete type, so that creation, naming and assignment
// fit in one expression.
template <class W>
W* nombrado(W* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// Sets a radio button outside the rules of its group. Qt refuses to uncheck the checked button of
// an auto-exclusive group, so exclusivity is lifted for the call and then restored. Checking a
// button this way does not uncheck its neighbours either, so callers clear the three buttons
// first. The toggled signal is still sent.
void marcar(QRadioButton* b, bool si)
{
    const bool excl = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(si);
    b->setAutoExclusive(excl);
}

} // namespace

// ---------------------------------------------------------------- tree

ArbolEstructura::ArbolEstructura(QWidget* padre) : QTreeWidget(padre)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// dropEvent takes the current item for the dragged one, so the node under the pointer must become
// current before the base class can start a drag.
void ArbolEstructura::mousePressEvent(QMouseEvent* e)
{
    // Any button: the node under the pointer becomes the selected one.
    if (QTreeWidgetItem* i = itemAt(e->position().toPoint()))
        setCurrentItem(i);
    QTreeWidget::mousePressEvent(e);
}

// Accepts drags that began in this same tree; those from other widgets are refused.
void ArbolEstructura::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->source() == this)
        e->acceptProposedAction();
    else
        e->ignore();
}

void ArbolEstructura::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->source() == this)
        e->acceptProposedAction();
    else
        e->ignore();
}

// Reports a drop without moving anything itself. The base class is not called, and the ignored
// action tells the drag's source not to remove the item.
void ArbolEstructura::dropEvent(QDropEvent* e)
{
    QTreeWidgetItem* destino = itemAt(e->position().toPoint());
    QTreeWidgetItem* arrastrado = currentItem();
    // Nothing leaves the tree by itself: the editor moves the node in the
    // database and loads the tree again, once the drag is over.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    // Keys are kept instead of pointers, since items may be gone when the timer fires. The root's
    // key is empty, just like the key of no item at all, so two flags tell them apart: a drop on
    // blank space gives hayDestino false and a null target, a drop on the root gives an empty key
    // that finds the root.
    const QString k = FrmEstructura::claveDe(arrastrado);
    const QString t = destino ? FrmEstructura::claveDe(destino) : QString();
    const bool hayDestino = destino != nullptr, hayArrastrado = arrastrado != nullptr;
    // A zero timer runs once control is back in the event loop. With the tree as context object,
    // the call is dropped if the tree has been destroyed meanwhile.
    QTimer::singleShot(0, this, [this, k, t, hayDestino, hayArrastrado] {
        auto buscar = [this](const QString& clave) -> QTreeWidgetItem* {
            QTreeWidgetItemIterator it(this);
            for (; *it; ++it)
                if (FrmEstructura::claveDe(*it) == clave)
                    return *it;
            return nullptr;
        };
        // Either pointer may be null, also when the key no longer exists; soltar ignores such
        // drops.
        emit soltado(hayArrastrado ? buscar(k) : nullptr, hayDestino ? buscar(t) : nullptr);
    });
}

// ---------------------------------------------------------------- window

FrmEstructura::FrmEstructura()
{
    setObjectName(QStringLiteral("FrmEstructura"));
    setWindowTitle(QStringLiteral("Estructura del Menú"));
    fijarHija(true);
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(crearMenuVer());
    crearBarra();
    l->addWidget(tlbregistro);
    auto* cuerpo = new QHBoxLayout;
    TreeView1 = nombrado(new ArbolEstructura(this), "TreeView1");
    TreeView1->setMinimumSize(300, 420);
    cuerpo->addWidget(TreeView1, 1);
    cuerpo->addWidget(crearEntrada());
    l->addLayout(cuerpo, 1);
    resize(860, 560);

    // Follows keyboard and mouse selection. While the tree is rebuilt or a node is being entered
    // it does nothing, so the form's contents are not overwritten.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        if (!cargando_ && actual && modo_ == Navegando)
            MostrarNodo();
    });
    // Clicking the node that is already current sends no currentItemChanged, so this second
    // connection shows it again.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] {
        if (!cargando_ && modo_ == Navegando)
            MostrarNodo();
    });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { alExpandir(i); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { alExpandir(i); });
    connect(TreeView1, &ArbolEstructura::soltado, this, &FrmEstructura::soltar);
}

QMenuBar* FrmEstructura::crearMenuVer()
{
    auto* barra = new QMenuBar(this);
    QMenu* ver = barra->addMenu(QStringLiteral("Ver"));
    QMenu* lineas = ver->addMenu(QStringLiteral("Estilo de Lineas"));
    QMenu* arbol = ver->addMenu(QStringLiteral("Estilo de Arbol"));
    auto* gLineas = new QActionGroup(this);
    auto* gArbol = new QActionGroup(this);
    // Adds one choice to a submenu. destino points at the member that holds the setting, so the
    // same lambda serves both groups; the item whose value equals the member's present value
    // starts out checked.
    auto opcion = [this](QMenu* m, QActionGroup* g, const QString& texto, int valor, int* destino) {
        QAction* a = m->addAction(texto);
        a->setCheckable(true);
        a->setChecked(*destino == valor);
        g->addAction(a);
        connect(a, &QAction::triggered, this, [this, valor, destino] {
            *destino = valor;
            aplicarEstilo();
        });
    };
    // The tree style values are sums of bits: 1 shows icons, 2 decorates the root, 4 draws the
    // branches. So 4 is branches without icons, and 7 = 4 + 2 + 1 is all three.
    opcion(lineas, gLineas, QStringLiteral("Lineas Normal"), 0, &estiloLineas_);
    opcion(lineas, gLineas, QStringLiteral("Lineas Raiz"), 1, &estiloLineas_);
    opcion(arbol, gArbol, QStringLiteral("Solo Texto"), 0, &estiloArbol_);
    opcion(arbol, gArbol, QStringLiteral("Texto e Imagen"), 1, &estiloArbol_);
    opcion(arbol, gArbol, QStringLiteral("Lineas Y Texto"), 4, &estiloArbol_);
    opcion(arbol, gArbol, QStringLiteral("Lineas Texto e Imagen"), 7, &estiloArbol_);
    return barra;
}

void FrmEstructura::crearBarra()
{
    tlbregistro = nombrado(new QToolBar(this), "tlbregistro");
    tlbregistro->setMovable(false);
    tlbregistro->setFloatable(false);
    tlbregistro->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const auto& [clave, ayuda] : botonesEstructura()) {
        // The two arrows come from the widget style and replace what iconoOpcion returned.
        QIcon icono = iconoOpcion(clave);
        if (clave == QLatin1String("Subir"))
            icono = style()->standardIcon(QStyle::SP_ArrowUp);
        else if (clave == QLatin1String("Bajar"))
            icono = style()->standardIcon(QStyle::SP_ArrowDown);
        QAction* a = tlbregistro->addAction(icono, QString());
        a->setObjectName(clave);
        a->setToolTip(ayuda);
        a->setIconText(clave);
        // A structured binding cannot be captured by a lambda in C++17, hence the named copy.
        const QString k = clave;
        connect(a, &QAction::triggered, this, [this, k] { pulsar(k); });
    }
}

QWidget* FrmEstructura::crearEntrada()
{
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    // Two labels share one object name; the array index tells them apart. Cargar puts the system's
    // name in the first and its description in the second.
    for (int i = 0; i < 2; ++i) {
        lblSiglas[i] = new QLabel(panel);
        lblSiglas[i]->setObjectName(QStringLiteral("lblSiglas"));
    }
    QFont f = lblSiglas[0]->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblSiglas[0]->setFont(f);
    lblSiglas[1]->setStyleSheet(QStringLiteral("color: #606060"));
    v->addWidget(lblSiglas[0]);
    v->addWidget(lblSiglas[1]);

    Frame1 = nombrado(new QGroupBox(QStringLiteral("Datos del Nodo"), panel), "Frame1");
    auto* g = new QGridLayout(Frame1);
    // Boxes made here are watched by eventFilter from the start. When vigilarTeclas installs the
    // same filter again, Qt moves it instead of adding a second one.
    auto caja = [this](const char* nombre) {
        auto* e = nombrado(new QLineEdit(Frame1), nombre);
        e->installEventFilter(this);
        return e;
    };
    TxtNodoPadre = caja("TxtNodoPadre");
    TxtNameNodo = caja("TxtNameNodo");
    TxtCaptionNodo = caja("TxtCaptionNodo");
    TxtFormulario = caja("TxtFormulario");
    // The same three boxes that Guardar passes to ValidarControles; TxtFormulario gets no tag and
    // is not in that list.
    for (QLineEdit* e : {TxtNodoPadre, TxtNameNodo, TxtCaptionNodo})
        asignarEtiqueta(e, QStringLiteral("C_OB"));
    lblFormulario = new QLabel(QStringLiteral("Formulario"), Frame1);
    g->addWidget(new QLabel(QStringLiteral("Nodo Padre"), Frame1), 0, 0);
    g->addWidget(TxtNodoPadre, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nombre Fisico"), Frame1), 1, 0);
    g->addWidget(TxtNameNodo, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nombre Logico"), Frame1), 2, 0);
    g->addWidget(TxtCaptionNodo, 2, 1, 1, 3);
    g->addWidget(lblFormulario, 3, 0);
    g->addWidget(TxtFormulario, 3, 1, 1, 3);

    // Frame2 sits inside Frame1, so disabling Frame1 locks the kind buttons too, whatever Frame2's
    // own state.
    Frame2 = nombrado(new QGroupBox(QStringLiteral("Tipo de Nodo"), Frame1), "Frame2");
    auto* t = new QHBoxLayout(Frame2);
    OptSeparador = nombrado(new QRadioButton(QStringLiteral("Separador"), Frame2), "OptSeparador");
    OptFuncion = nombrado(new QRadioButton(QStringLiteral("Función"), Frame2), "OptFuncion");
    OptContenedor = nombrado(new QRadioButton(QStringLiteral("Submenú"), Frame2), "OptContenedor");
    for (QRadioButton* b : {OptSeparador, OptFuncion, OptContenedor})
        t->addWidget(b);
    g->addWidget(Frame2, 4, 0, 1, 4);
    // A change of kind sends toggled twice, for the button going off and for the one going on;
    // just the second is acted upon.
    connect(OptSeparador, &QRadioButton::toggled, this, [this](bool si) { if (si) tipoElegido(TipoNodo::Separador); });
    connect(OptFuncion, &QRadioButton::toggled, this, [this](bool si) { if (si) tipoElegido(TipoNodo::Funcion); });
    connect(OptContenedor, &QRadioButton::toggled, this, [this](bool si) { if (si) tipoElegido(TipoNodo::Contenedor); });

    lblImagen = new QLabel(QStringLiteral("Imagen"), Frame1);
    Image1 = nombrado(new QLabel(Frame1), "Image1");
    Image1->setFixedSize(kLadoImagen + 8, kLadoImagen + 8);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    Command1 = nombrado(new QPushButton(QStringLiteral("Anterior"), Frame1), "Command1");
    Command2 = nombrado(new QPushButton(QStringLiteral("Siguiente"), Frame1), "Command2");
    Command3 = nombrado(new QPushButton(QStringLiteral("Ninguno"), Frame1), "Command3");
    auto* fotos = new QHBoxLayout;
    fotos->addWidget(Image1);
    fotos->addWidget(Command1);
    fotos->addWidget(Command2);
    fotos->addWidget(Command3);
    fotos->addStretch();
    g->addWidget(lblImagen, 5, 0);
    g->addLayout(fotos, 5, 1, 1, 3);
    connect(Command1, &QPushButton::clicked, this, [this] { cambiarImagen(-1); });
    connect(Command2, &QPushButton::clicked, this, [this] { cambiarImagen(+1); });
    connect(Command3, &QPushButton::clicked, this, [this] { cambiarImagen(0); });
    v->addWidget(Frame1);

    Frame3 = nombrado(new QGroupBox(QStringLiteral("Opciones del Formulario"), panel), "Frame3");
    auto* o = new QVBoxLayout(Frame3);
    lstOpciones = nombrado(new QListWidget(Frame3), "lstOpciones");
    lstOpciones->setMinimumHeight(120);
    lstOpciones->setToolTip(QStringLiteral("Doble click para marcar todas"));
    o->addWidget(lstOpciones);
    // Double-clicking an item ticks the whole list, not just the item hit.
    connect(lstOpciones, &QListWidget::itemDoubleClicked, this, [this] {
        for (int i = 0; i < lstOpciones->count(); ++i)
            lstOpciones->item(i)->setCheckState(Qt::Checked);
    });
    v->addWidget(Frame3);
    v->addStretch();
    panel->setMinimumWidth(420);

    // Typed, pasted and programmatic changes all arrive here; limpiando_ marks the ones to be left
    // alone.
    connect(TxtNameNodo, &QLineEdit::textChanged, this, &FrmEstructura::nombreFisicoCambiado);
    return panel;
}

// A new object for each operation, over the main connection and the current user. What the window
// remembers between operations is menu_, not this object.
EstructuraMenu FrmEstructura::estructura() { return EstructuraMenu(Conexion::principal(), sesion().UsuarioActual); }

// Checks the right to use the editor before filling anything: a database error or a refusal shows
// a message and closes the window. After that come the option list, the tree, the buttons and the
// emptied form, with the key filter last.
void FrmEstructura::Cargar()
{
    Sesion& s = sesion();
    // Whatever opened it (the fixed item, or a node that names it), the
    // editor serves members of SISTEMAS only.
    bool sistemas = false;
    try {
        sistemas = estructura().editorEsSistemas();
    } catch (const ErrorBD& e) {
        Mensajes::mostrar(mensajeDeError(e, Icono::Exclamacion, QStringLiteral("Información")));
        descargar();
        return;
    }
    if (!sistemas) {
        msgExclamacion(kMensajeSoloSistemas);
        descargar();
        return;
    }
    s.AccionRegistro = AccNinguna;
    s.ManejoGenerico = false;
    for (QLabel* l : lblSiglas)
        l->setText(s.NombreDelSistema);
    lblSiglas[1]->setText(s.DescripcionSistema);
    indiceImagen_ = 0;
    lstOpciones->clear();
    for (const OpcionNodo& o : estructura().catalogo()) {
        auto* i = new QListWidgetItem(o.nombre, lstOpciones);
        // The code travels with the item and is what entrada() collects for saving; the visible
        // text is what MostrarNodo matches against a node's options.
        i->setData(Qt::UserRole, o.codigo);
        // Without the selectable flag an item can be ticked but not highlighted.
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    CargarArbol();
    // Until a node is chosen only "Salir" acts.
    for (QAction* a : tlbregistro->actions())
        a->setEnabled(a->objectName() == QLatin1String("Salir"));
    // Cancelar leaves the toolbar alone, so the button states just set remain.
    Cancelar();
    vigilarTeclas();
}

// Puts the window and its existing descendants under eventFilter, so shortcuts work wherever the
// focus is. It reaches just the widgets that exist now, so it has to come after they have been
// created.
void FrmEstructura::vigilarTeclas()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Hides the main window's menu and bar while this editor is in use; Descargar shows them again, so
// the two must stay paired.
void FrmEstructura::Activar()
{
    if (frmPrincipal* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(false);
}

void FrmEstructura::Descargar()
{
    if (frmPrincipal* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(true);
    frmPrincipal::descargarHerramientasGrilla();
}

// Finds a toolbar action by its key, or returns null, which callers have to test.
QAction* FrmEstructura::boton(const QString& clave) const
{
    for (QAction* a : tlbregistro->actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}

// Keeps a shortcut from doing what its button would not allow at that moment.
bool FrmEstructura::visibleYHabilitado(const QString& clave) const
{
    const QAction* a = boton(clave);
    return a && a->isVisible() && a->isEnabled();
}

// No item gives an empty string, and so does the root, whose key is empty. Where the difference
// matters, test the pointer or the parent.
QString FrmEstructura::claveDe(const QTreeWidgetItem* i) { return i ? i->data(0, kRolClave).toString() : QString(); }
QString FrmEstructura::imagenDe(const QTreeWidgetItem* i) { return i ? i->data(0, kRolImagen).toString() : QString(); }

// Stores the image name in every case but sets the icon just when bit 1 of the tree style is on.
// aplicarEstilo can therefore bring the icons back from the stored names.
void FrmEstructura::fijarImagen(QTreeWidgetItem* i, const QString& imagen)
{
    i->setData(0, kRolImagen, imagen);
    i->setIcon(0, (estiloArbol_ & 1) ? iconoArbol(imagen) : QIcon());
}

// Walks the tree from the top and returns the first item with that key. An empty key finds the
// root, an unknown one gives null.
QTreeWidgetItem* FrmEstructura::item(const QString& clave) const
{
    QTreeWidgetItemIterator it(TreeView1);
    for (; *it; ++it)
        if (claveDe(*it) == clave)
            return *it;
    return nullptr;
}

// ---------------------------------------------------------------- loading and showing

void FrmEstructura::CargarArbol()
{
    // Clearing and refilling change the current item; the flag keeps those signals from reaching
    // MostrarNodo.
    cargando_ = true;
    TreeView1->clear();
    auto* raiz = new QTreeWidgetItem(TreeView1, {sesion().NombreDelSistema});
    raiz->setData(0, kRolClave, QString());
    fijarImagen(raiz, kRaiz);
    try {
        menu_ = estructura().cargar();
    } catch (const ErrorBD& e) {
        // An empty menu keeps menu_ in step with the tree, which then has the root alone.
        menu_ = ArbolMenu();
        Mensajes::mostrar(mensajeDeError(e, Icono::Exclamacion, QStringLiteral("Información")));
    }
    QHash<QString, QTreeWidgetItem*> items;
    for (const QString& k : menu_.enOrden()) {
        const FilaSeg* f = menu_.fila(k);
        const QString p = menu_.padre(k);
        // Relies on the order placing a parent before its children. A node whose parent has not
        // been inserted yet hangs from the root instead of being lost.
        QTreeWidgetItem* padre = p.isEmpty() ? raiz : items.value(p, raiz);
        auto* i = new QTreeWidgetItem(padre, {f->NomNodo});
        i->setData(0, kRolClave, k);
        fijarImagen(i, tipoDe(*f) == TipoNodo::Contenedor ? kCarpeta : kFuncion);
        // A node that gains a child is drawn as an open folder, whatever its own kind, because the
        // whole tree is expanded below.
        if (padre != raiz)
            fijarImagen(padre, kCarpetaAbierta);
        items.insert(k, i);
    }
    TreeView1->expandAll();
    TreeView1->setCurrentItem(nullptr);
    cargando_ = false;
}

// Makes the node with this key current and shows it. The signal is held back and MostrarNodo
// called directly, so the node is shown once, even if it was already current. An unknown key
// changes nothing; an empty one selects the root.
void FrmEstructura::seleccionar(const QString& clave)
{
    if (QTreeWidgetItem* i = item(clave)) {
        cargando_ = true;
        TreeView1->setCurrentItem(i);
        cargando_ = false;
        MostrarNodo();
    }
}

void FrmEstructura::DesmarcarOpciones()
{
    for (int i = 0; i < lstOpciones->count(); ++i)
        lstOpciones->item(i)->setCheckState(Qt::Unchecked);
}

void FrmEstructura::mostrarImagen()
{
    const QIcon i = imagenMenu(indiceImagen_);
    if (i.isNull())
        Image1->clear();
    else
        Image1->setPixmap(i.pixmap(kLadoImagen, kLadoImagen));
}

// Fills the form and sets the node buttons for the current item. The root has no row of its own,
// so its form is hidden and just "Nuevo" stays on among the node buttons. For other nodes the data
// come from menu_, and the options are read from the database each time.
void FrmEstructura::MostrarNodo()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    if (!sel)
        return;
    auto habilitar = [this](const char* k, bool si) {
        if (QAction* a = boton(QLatin1String(k)))
            a->setEnabled(si);
    };
    if (sel->parent() == nullptr) { // the root, known by its place
        Frame1->setVisible(false);
        for (QLineEdit* e : {TxtNodoPadre, TxtNameNodo, TxtCaptionNodo, TxtFormulario})
            e->clear();
        indiceImagen_ = 0;
        Image1->clear();
        for (QRadioButton* b : {OptContenedor, OptFuncion, OptSeparador})
            marcar(b, false);
        Frame3->setVisible(false);
        DesmarcarOpciones();
        habilitar("Nuevo", true);
        for (const char* k : {"Modificar", "Eliminar", "Subir", "Bajar"})
            habilitar(k, false);
        return;
    }
    habilitar("Subir", true);
    habilitar("Bajar", true);
    const bool funcion = imagenDe(sel) == kFuncion;
    // A function cannot hold children, and a node that has children cannot be deleted.
    habilitar("Nuevo", !funcion);
    habilitar("Modificar", true);
    habilitar("Eliminar", sel->childCount() == 0);
    Frame1->setVisible(true);
    Image1->clear();
    const QString k = claveDe(sel);
    const FilaSeg* f = menu_.fila(k);
    if (!f)
        return; // a node without its row keeps what was shown
    // The stored name is shown as it is; without the flag nombreFisicoCambiado could alter it on
    // the way in.
    limpiando_ = true;
    TxtNameNodo->setText(f->CodNodo);
    limpiando_ = false;
    TxtCaptionNodo->setText(f->NomNodo);
    indiceImagen_ = f->Imagen;
    mostrarImagen();
    TxtFormulario->setText(f->Forma);
    // All three go off first so that the marcar(..., true) below is a real change and sends
    // toggled. That runs tipoElegido, which shows or hides the form name and, for a separator,
    // replaces the caption just set; the texts must therefore be filled in before this.
    for (QRadioButton* b : {OptContenedor, OptFuncion, OptSeparador})
        marcar(b, false);
    switch (tipoDe(*f)) {
    case TipoNodo::Contenedor:
        marcar(OptContenedor, true);
        Frame3->setVisible(false);
        break;
    case TipoNodo::Funcion:
        marcar(OptFuncion, true);
        Frame3->setVisible(true);
        break;
    case TipoNodo::Separador:
        marcar(OptSeparador, true);
        Frame3->setVisible(false);
        break;
    }
    TxtNodoPadre->setText(sel->parent()->text(0));
    DesmarcarOpciones();
    try {
        const QVector<OpcionNodo> opciones = estructura().opcionesDe(k);
        // Options are matched by name here, whereas saving goes by the code kept in the list item.
        for (int i = 0; i < lstOpciones->count(); ++i)
            for (const OpcionNodo& o : opciones)
                if (lstOpciones->item(i)->text() == o.nombre)
                    lstOpciones->item(i)->setCheckState(Qt::Checked);
    } catch (const ErrorBD& e) {
        msgError(e); // the options stay unticked
    }
}

// Switches the toolbar between editing (1) and browsing (2); other values are ignored. Browsing
// turns on all six buttons without looking at the node, so botonesDelNodo or MostrarNodo has to
// follow and narrow them down.
void FrmEstructura::EstadoBotones(int estado)
{
    if (estado != 1 && estado != 2)
        return;
    const bool editando = estado == 1;
    for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Subir", "Bajar", "Salir"})
        if (QAction* a = boton(QLatin1String(k)))
            a->setEnabled(!editando);
    for (const char* k : {"Cancelar", "Guardar"})
        if (QAction* a = boton(QLatin1String(k)))
            a->setEnabled(editando);
}

// ---------------------------------------------------------------- node kind and picture

TipoNodo FrmEstructura::tipoActual() const
{
    if (OptContenedor->isChecked())
        return TipoNodo::Contenedor;
    if (OptSeparador->isChecked())
        return TipoNodo::Separador;
    return TipoNodo::Funcion;
}

// Adapts the form to the chosen kind, whether the user clicked it or MostrarNodo set it. Just a
// function has a form name and options, so for the other kinds the name is emptied as well as
// hidden.
void FrmEstructura::tipoElegido(TipoNodo tipo)
{
    const bool funcion = tipo == TipoNodo::Funcion;
    Frame3->setVisible(funcion);
    lblFormulario->setVisible(funcion);
    lblImagen->setVisible(funcion);
    TxtFormulario->setVisible(funcion);
    if (!funcion)
        TxtFormulario->clear();
    if (tipo == TipoNodo::Separador) {
        // A separator has a fixed caption that cannot be edited.
        TxtCaptionNodo->setText(kTituloSeparador);
        TxtCaptionNodo->setEnabled(false);
    } else {
        // Leaving the separator kind during entry removes its fixed caption, so that it does not
        // become another node's name. While browsing, a stored name that happens to be the same
        // text is kept.
        if (TxtCaptionNodo->text() == kTituloSeparador && modo_ != Navegando)
            TxtCaptionNodo->clear();
        TxtCaptionNodo->setEnabled(true);
    }
}

// Moves the picture index by one or resets it. With 3 pictures, going forward from 0 gives 1, 2, 3
// and then stays at 3; going back stops at 1, so just "Ninguno" returns to 0.
void FrmEstructura::cambiarImagen(int paso)
{
    if (paso == 0)
        indiceImagen_ = 0;
    else if (paso > 0 && indiceImagen_ < cantidadImagenesMenu())
        ++indiceImagen_;
    else if (paso < 0 && indiceImagen_ > 1)
        --indiceImagen_;
    mostrarImagen();
}

// Cleans the physical name whenever its text changes, which also covers pasted text that the key
// filter does not see.
void FrmEstructura::nombreFisicoCambiado()
{
    if (limpiando_)
        return;
    const QString t = TxtNameNodo->text();
    const QString limpio = limpiarNombreFisico(t);
    if (limpio == t)
        return;
    // setText puts the cursor at the end, so its place is worked out beforehand. If a text of 5
    // characters loses 1 with the cursor at 5, it goes back to 4; the limits keep it between 0 and
    // the new length.
    const int quitados = int(t.size() - limpio.size());
    const int cursor = std::max(0, TxtNameNodo->cursorPosition() - quitados);
    // setText sends textChanged again; the flag ends that second call at once.
    limpiando_ = true;
    TxtNameNodo->setText(limpio);
    TxtNameNodo->setCursorPosition(std::min(cursor, int(limpio.size())));
    limpiando_ = false;
}

// Applies the two style settings to the whole tree. With the tree style at 4 and normal lines,
// branches are drawn, the root is undecorated and no icons appear.
void FrmEstructura::aplicarEstilo()
{
    // Lines to the root: the root's own branch is drawn.
    TreeView1->setRootIsDecorated(estiloLineas_ == 1 || (estiloArbol_ & 2));
    // An empty style sheet gives the branches back to the normal drawing.
    TreeView1->setStyleSheet((estiloArbol_ & 4) ? QString() : QStringLiteral("QTreeView::branch { image: none; border: none; }"));
    QTreeWidgetItemIterator it(TreeView1);
    // Setting the same image name again looks redundant, but it makes fijarImagen put on or take
    // off the icon under the new style.
    for (; *it; ++it)
        fijarImagen(*it, imagenDe(*it));
}

// Serves both expanding and collapsing, and reads the item's state to tell which. The root and
// function nodes keep their image because neither branch matches them.
void FrmEstructura::alExpandir(QTreeWidgetItem* i)
{
    const QString imagen = imagenDe(i);
    if (imagen == kCarpeta) {
        if (i->isExpanded() && i->childCount() > 0)
            fijarImagen(i, kCarpetaAbierta);
    } else if (imagen == kCarpetaAbierta && !i->isExpanded()) {
        fijarImagen(i, kCarpeta);
    }
}

// ---------------------------------------------------------------- operations

void FrmEstructura::NuevoItems()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    if (!sel)
        return;
    // Set before the kind buttons change, because tipoElegido treats the caption differently while
    // browsing.
    modo_ = NodoNuevo;
    indiceImagen_ = 1;
    // The parent is remembered by key; under the root the key is empty.
    padreNuevo_ = claveDe(sel);
    Frame1->setVisible(true);
    mostrarImagen();
    TxtNameNodo->setToolTip(QStringLiteral("Es el nombre fisico del nodo del menú"));
    TxtCaptionNodo->setToolTip(QStringLiteral("Es el nombre logico a mostrar en el nodo del menú"));
    TxtNodoPadre->setText(sel->text(0));
    TxtNodoPadre->setEnabled(false);
    // The first level starts out as a submenu, deeper levels as a function. The user can still
    // choose another kind.
    if (imagenDe(sel) == kRaiz)
        OptContenedor->setChecked(true);
    else
        OptFuncion->setChecked(true);
    // Called directly as well, because toggled is not sent when the button was already checked.
    tipoElegido(tipoActual());
    Frame1->setEnabled(true);
    Frame3->setEnabled(true);
    Frame2->setEnabled(true);
    // With the tree disabled the parent cannot be changed while the node is being entered.
    TreeView1->setEnabled(false);
    TxtNameNodo->setFocus();
}

// Opens the shown node for changes. The root has no row and is left out.
void FrmEstructura::ModificarItems()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    if (!sel || sel->parent() == nullptr)
        return;
    // The kind can change just while the node has no children, which a function or a separator
    // could not hold.
    Frame2->setEnabled(sel->childCount() == 0);
    Frame3->setEnabled(imagenDe(sel) == kFuncion);
    Frame1->setEnabled(true);
    TreeView1->setEnabled(false);
    TxtNodoPadre->setEnabled(false);
    // The physical name identifies the node when modificar stores it, so it stays fixed here.
    TxtNameNodo->setEnabled(false);
    TxtCaptionNodo->setFocus();
    modo_ = NodoModificado;
}

// Reads the form into one value for saving, with the options given as the codes kept in the list
// items.
EntradaNodo FrmEstructura::entrada() const
{
    EntradaNodo e;
    e.CodNodo = TxtNameNodo->text();
    e.NomNodo = TxtCaptionNodo->text();
    e.Forma = TxtFormulario->text();
    e.Imagen = indiceImagen_;
    e.tipo = tipoActual();
    for (int i = 0; i < lstOpciones->count(); ++i)
        if (lstOpciones->item(i)->checkState() == Qt::Checked)
            e.opciones << lstOpciones->item(i)->data(Qt::UserRole).toInt();
    return e;
}

// Stores the node being entered and returns true when that succeeded. While browsing there is
// nothing to store. If validation or the database refuses, the mode and the form stay, so the user
// can correct the entry and save again.
bool FrmEstructura::Guardar()
{
    if (modo_ == Navegando)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each way out, the early returns included.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    if (!ValidarControles({TxtNodoPadre, TxtNameNodo, TxtCaptionNodo}))
        return false;
    const EntradaNodo e = entrada();
    EstructuraMenu menu = estructura();
    // A new node needs its parent's key; a changed one is identified by the entry itself.
    const Resultado r = modo_ == NodoNuevo ? menu.agregar(padreNuevo_, e) : menu.modificar(e);
    if (!r) {
        r.mostrar(this);
        return false;
    }
    const QString clave = e.CodNodo;
    // The entry stays on screen with what was stored.
    modo_ = Navegando;
    recargarEn(clave);
    finDeOperacion();
    return true;
}

// Reloads the tree and selects the given node, or the root if that node is no longer there.
void FrmEstructura::recargarEn(const QString& clave)
{
    CargarArbol();
    seleccionar(item(clave) ? clave : QString());
}

// The end of every save and delete: the entry locked, browsing again, the
// buttons of the node selected.
void FrmEstructura::finDeOperacion()
{
    // Locks Frame1 as a whole, so the two boxes enabled again below stay closed to typing until
    // the next entry.
    Frame1->setEnabled(false);
    Frame3->setEnabled(false);
    TreeView1->setEnabled(true);
    TxtNodoPadre->setEnabled(true);
    TxtNameNodo->setEnabled(true);
    modo_ = Navegando;
    // The order matters: this turns on all the browsing buttons, and botonesDelNodo then turns off
    // those that do not suit the node.
    EstadoBotones(2);
    botonesDelNodo();
    TreeView1->setFocus();
}

// Applies the button rules of MostrarNodo without touching the form, and also covers the case of
// no current node, where the five node buttons go off.
void FrmEstructura::botonesDelNodo()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    auto habilitar = [this](const char* k, bool si) {
        if (QAction* a = boton(QLatin1String(k)))
            a->setEnabled(si);
    };
    if (!sel) {
        for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Subir", "Bajar"})
            habilitar(k, false);
        return;
    }
    if (sel->parent() == nullptr) {
        habilitar("Nuevo", true);
        for (const char* k : {"Modificar", "Eliminar", "Subir", "Bajar"})
            habilitar(k, false);
        return;
    }
    const QString imagen = imagenDe(sel);
    habilitar("Nuevo", imagen != kFuncion);
    habilitar("Modificar", true);
    habilitar("Subir", true);
    habilitar("Bajar", true);
    habilitar("Eliminar", sel->childCount() == 0);
}

// Deletes the current node after asking. The root and nodes with children are refused without a
// message.
void FrmEstructura::EliminarItems()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    if (!sel || sel->parent() == nullptr || sel->childCount() > 0)
        return;
    const QString clave = claveDe(sel);
    // Read before the deletion, because the reload destroys the items; the parent is what gets
    // selected afterwards.
    const QString padre = claveDe(sel->parent());
    if (msgPregunta(QStringLiteral("¿Desea eliminar el nodo seleccionado?"), sesion().NombreDelSistema)) {
        const Resultado r = estructura().eliminar(clave);
        if (r) {
            recargarEn(padre);
        } else {
            r.mostrar(this);
        }
    }
    // Runs after a deletion, a refusal by the database and a "no" to the question alike.
    finDeOperacion();
}

// Empties, hides and locks the form and returns to browsing. The tree keeps its current node and
// the toolbar is not touched, so callers set the buttons themselves. It also prepares the form for
// a new node.
void FrmEstructura::Cancelar()
{
    indiceImagen_ = 0;
    Image1->clear();
    Frame2->setEnabled(false);
    Frame3->setVisible(false);
    marcar(OptFuncion, false);
    marcar(OptContenedor, false);
    marcar(OptSeparador, false);
    Frame1->setEnabled(false);
    TreeView1->setEnabled(true);
    for (QLineEdit* e : {TxtNodoPadre, TxtNameNodo, TxtCaptionNodo, TxtFormulario}) {
        e->clear();
        // Undoes the single boxes switched off during entry: the parent, the physical name and a
        // separator's caption.
        e->setEnabled(true);
    }
    DesmarcarOpciones();
    Frame3->setEnabled(false);
    Frame1->setVisible(false);
    modo_ = Navegando;
    TreeView1->setFocus();
}

// Moves the node in the database and then reloads, so the tree shows the stored order. The key is
// taken first, because the item does not outlive the reload. BajarNodo works the same way.
void FrmEstructura::SubirNodo()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    if (sel && sel->parent()) {
        const QString k = claveDe(sel);
        if (const Resultado r = estructura().subir(k); r)
            recargarEn(k);
        else
            r.mostrar(this);
    }
    TreeView1->setFocus();
}

void FrmEstructura::BajarNodo()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    if (sel && sel->parent()) {
        const QString k = claveDe(sel);
        if (const Resultado r = estructura().bajar(k); r)
            recargarEn(k);
        else
            r.mostrar(this);
    }
    TreeView1->setFocus();
}

// Asks the database to move the node and, if it agrees, reloads with the moved node selected. An
// empty key stands for the root.
void FrmEstructura::MoverNodo(const QString& clave, const QString& destino)
{
    const Resultado r = estructura().mover(clave, destino);
    if (!r) {
        r.mostrar(this);
        return;
    }
    recargarEn(clave);
    TreeView1->setFocus();
}

// Handles a drop reported by the tree. The node goes beside the one it was dropped on, so the
// question names the target's parent as the new submenu. Drops on nothing, on the node itself or
// during an entry are ignored.
void FrmEstructura::soltar(QTreeWidgetItem* arrastrado, QTreeWidgetItem* destino)
{
    if (!destino || !arrastrado || destino == arrastrado || modo_ != Navegando)
        return;
    const QString k = claveDe(arrastrado);
    const QString t = claveDe(destino);
    // The root cannot move, nothing goes beside it, and no node goes into
    // its own subtree: told before anything is asked.
    if (arrastrado->parent() == nullptr || destino->parent() == nullptr || menu_.esDescendiente(t, k)) {
        MoverNodo(arrastrado->parent() == nullptr ? QString() : k, destino->parent() == nullptr ? QString() : t);
        return;
    }
    const QString pregunta = QStringLiteral("Desea mover el nodo ") + arrastrado->text(0) + QStringLiteral(" al sub menú ") +
                             destino->parent()->text(0) + QStringLiteral(" ...?");
    if (msgPregunta(pregunta, QStringLiteral("Información"), false))
        MoverNodo(k, t);
}

// Runs the command behind a button key; most shortcuts come through here as well.
void FrmEstructura::pulsar(const QString& clave)
{
    if (clave == QLatin1String("Nuevo")) {
        // Clears away the node on display first, since NuevoItems does not empty the text boxes.
        Cancelar();
        NuevoItems();
        EstadoBotones(1);
    } else if (clave == QLatin1String("Modificar")) {
        ModificarItems();
        EstadoBotones(1);
    } else if (clave == QLatin1String("Eliminar")) {
        EliminarItems();
    } else if (clave == QLatin1String("Cancelar")) {
        // Turns on all the browsing buttons; MostrarNodo then limits them to the current node and
        // fills the form with its stored data again.
        EstadoBotones(2);
        Cancelar();
        if (TreeView1->currentItem())
            MostrarNodo();
    } else if (clave == QLatin1String("Guardar")) {
        Guardar();
    } else if (clave == QLatin1String("Subir")) {
        SubirNodo();
    } else if (clave == QLatin1String("Bajar")) {
        BajarNodo();
    } else if (clave == QLatin1String("Salir")) {
        descargar();
    }
}

// Handles Escape and the Alt shortcuts, returning true when the key was used up. A shortcut whose
// button is off returns false, so the key continues to the focused widget.
bool FrmEstructura::ProcesarTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Escape) {
        descargar(); // at once, also while a node is being entered
        return true;
    }
    // The keypad flag is disregarded, but Alt together with Shift or Ctrl does not count.
    if ((modificadores & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    QTreeWidgetItem* sel = TreeView1->currentItem();
    const bool raiz = sel && sel->parent() == nullptr;
    switch (tecla) {
    case Qt::Key_N:
        if (!visibleYHabilitado(QStringLiteral("Nuevo")))
            return false;
        if (imagenDe(sel) == kFuncion)
            msgInformacion(QStringLiteral("No puede insertar un nodo en una función"));
        else
            pulsar(QStringLiteral("Nuevo"));
        return true;
    case Qt::Key_M:
        if (!visibleYHabilitado(QStringLiteral("Modificar")))
            return false;
        if (raiz)
            msgInformacion(QStringLiteral("No puede modificar el nodo raiz del sistema"));
        else
            pulsar(QStringLiteral("Modificar"));
        return true;
    case Qt::Key_E:
        if (!visibleYHabilitado(QStringLiteral("Eliminar")))
            return false;
        if (raiz)
            msgInformacion(QStringLiteral("No puede eliminar el nodo raiz del sistema"));
        else
            EliminarItems();
        return true;
    // D moves the node down and U moves it up; these letters do not match the Spanish button
    // names.
    case Qt::Key_D:
        if (!visibleYHabilitado(QStringLiteral("Bajar")))
            return false;
        pulsar(QStringLiteral("Bajar"));
        return true;
    case Qt::Key_U:
        if (!visibleYHabilitado(QStringLiteral("Subir")))
            return false;
        pulsar(QStringLiteral("Subir"));
        return true;
    case Qt::Key_C:
        if (!visibleYHabilitado(QStringLiteral("Cancelar")))
            return false;
        pulsar(QStringLiteral("Cancelar"));
        return true;
    case Qt::Key_G:
        if (!visibleYHabilitado(QStringLiteral("Guardar")))
            return false;
        pulsar(QStringLiteral("Guardar"));
        return true;
    default:
        return false;
    }
}

// Sees the keys and focus changes of the widgets under watch before they do. A key that nobody
// accepts passes on to the parent widget, which is watched too, so one press can come through here
// more than once until true is returned.
bool FrmEstructura::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == TxtNameNodo && (k->text() == QLatin1String(" ") || k->text() == QLatin1String("$")))
            return true; // a blank or a "$" is never typed into the physical name
        if (ProcesarTecla(k->key(), k->modifiers()))
            return true;
        // Return moves to the next control, as Tab does. Push buttons are left out so that they
        // get the key themselves.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier &&
            !qobject_cast<QPushButton*>(o)) {
            focusNextChild();
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        // Selecting is put off until the focus event, and a mouse press that caused it, have been
        // handled; otherwise the click would place the cursor and lose the selection.
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, l, &QLineEdit::selectAll);
    }
    return Ventana::eventFilter(o, e);
}

LIBRANTA_VENTANA(FrmEstructura, "FrmEstructura", TipoVentana::Hija)

} // namespace lib
