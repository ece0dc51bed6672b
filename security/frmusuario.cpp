/*
 * Shows the users in a tree and edits the selected one, with modo_ as the state: 0 browsing, 1
 * adding, 2 modifying. Selecting a node leads to MostrarUsuario, which sets the buttons through
 * proteger and then fills the boxes from the database. Nuevo and Modificar lock the tree and open
 * the boxes; Guardar, Eliminar and Cancelar, when they go through, pass by LimpiarUsuario, which
 * puts modo_ back to 0, and then show the current node again. The form hands over what was typed
 * through entrada and leaves the rules on it to Usuarios.
 */
#include "security/frmusuario.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/opciones.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Returns the same pointer it was given, so a control can be created, named and assigned in one
// expression without losing its type.
template <class W>
W* nombrado(W* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

// The prefix keeps user keys apart from the root's key, which starts with another letter: user
// "ANA" has the key "CANA", and mid(1) gives "ANA" back.
QString claveUsuario(const QString& codigo) { return QStringLiteral("C") + codigo; }

} // namespace

FrmUsuario::FrmUsuario(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("FrmUsuario"));
    setWindowTitle(QStringLiteral("Usuarios"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* cuerpo = new QHBoxLayout;
    Frame4 = nombrado(new QGroupBox(this), "Frame4");
    auto* a = new QVBoxLayout(Frame4);
    TreeView1 = nombrado(new QTreeWidget(Frame4), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumSize(240, 320);
    a->addWidget(TreeView1);
    cuerpo->addWidget(Frame4, 1);

    auto* derecha = new QVBoxLayout;
    Frame1 = nombrado(new QGroupBox(this), "Frame1");
    auto* f = new QFormLayout(Frame1);
    // The four boxes carry one tag.
    const QString tag = QStringLiteral("C_OB_Codigo");
    TxtCodUsuario = crearCaja(Frame1, QStringLiteral("TxtCodUsuario"), tag, 15);
    TxtNombUsuario = crearCaja(Frame1, QStringLiteral("TxtNombUsuario"), tag, 50);
    TxtClave = crearCaja(Frame1, QStringLiteral("TxtClave"), tag, 20, CajaClave);
    TxtVerificarClave = crearCaja(Frame1, QStringLiteral("TxtVerificarClave"), tag, 20, CajaClave);
    TxtNombUsuario->setMinimumWidth(300);
    f->addRow(QStringLiteral("Usuario"), TxtCodUsuario);
    f->addRow(QStringLiteral("Nombre"), TxtNombUsuario);
    f->addRow(QStringLiteral("Clave"), TxtClave);
    f->addRow(QStringLiteral("Verificar Clave"), TxtVerificarClave);
    Frame2 = nombrado(new QGroupBox(QStringLiteral("Status"), Frame1), "Frame2");
    auto* s = new QHBoxLayout(Frame2);
    OptActivo = nombrado(new QRadioButton(QStringLiteral("Activo"), Frame2), "OptActivo");
    OptInactivo = nombrado(new QRadioButton(QStringLiteral("Inactivo"), Frame2), "OptInactivo");
    s->addWidget(OptActivo);
    s->addWidget(OptInactivo);
    s->addStretch();
    f->addRow(Frame2);
    derecha->addWidget(Frame1);
    Frame3 = nombrado(new QGroupBox(QStringLiteral("Grupos"), this), "Frame3");
    auto* g = new QVBoxLayout(Frame3);
    lstOpciones = nombrado(new QListWidget(Frame3), "lstOpciones");
    lstOpciones->setSelectionMode(QAbstractItemView::MultiSelection);
    g->addWidget(lstOpciones);
    derecha->addWidget(Frame3, 1);
    cuerpo->addLayout(derecha, 1);
    l->addLayout(cuerpo, 1);
    declararControles({TxtCodUsuario, TxtNombUsuario, TxtClave, TxtVerificarClave});

    // One connection serves both buttons: they share a parent and so exclude each other, and
    // checking OptInactivo makes OptActivo emit toggled(false), which stores 0.
    connect(OptActivo, &QRadioButton::toggled, this, [this](bool si) { statusUsuario_ = si ? 1 : 0; });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] {
        if (modo_ == 0)
            MostrarUsuario();
    });
    // Covers moves with the keyboard, which produce no click. The focus test filters out most
    // selections made by code; those callers run MostrarUsuario themselves after setCurrentItem.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        if (actual && modo_ == 0 && TreeView1->hasFocus())
            MostrarUsuario();
    });
    resize(760, 480);
}

Usuarios FrmUsuario::usuarios() const { return Usuarios(Conexion::principal(), sesion().UsuarioActual); }

void FrmUsuario::Cargar()
{
    setAccionRegistro(AccNinguna);
    Usuarios u = usuarios();
    lstOpciones->clear();
    for (const FilaGrupo& g : u.gruposVisibles()) {
        auto* i = new QListWidgetItem(g.NombreGrupo, lstOpciones);
        i->setData(Qt::UserRole, g.CodGrupo);
    }
    statusUsuario_ = 1;
    CargarArbolUsuarios();
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    LimpiarUsuario();
    // Comes after CargarBarra, so that the state proteger gives to Modificar and Eliminar is the
    // last one set.
    seleccionar(QString());
}

void FrmUsuario::Activar()
{
    VentanaRegistro::Activar();
    // A user being added or modified keeps what was typed.
    if (modo_ == 0)
        MostrarUsuario();
}

void FrmUsuario::CargarArbolUsuarios()
{
    // The rows are kept because Buscar searches them later. Clearing the tree deletes its items,
    // so a pointer taken before this call is no longer valid; callers find their node again by
    // key.
    listado_ = usuarios().listado();
    TreeView1->clear();
    auto* raiz = new QTreeWidgetItem(TreeView1, {kClaveRaiz});
    raiz->setData(0, Qt::UserRole, kClaveRaiz);
    raiz->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    for (const FilaUsuario& f : std::as_const(listado_)) {
        auto* i = new QTreeWidgetItem(raiz, {f.NombreUsuario});
        i->setData(0, Qt::UserRole, claveUsuario(f.CodUsuario));
        i->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    raiz->sortChildren(0, Qt::AscendingOrder);
    raiz->setExpanded(true);
}

// Walks the whole tree and compares keys exactly, case included. The result is null when no node
// has the key, as after the user was deleted.
QTreeWidgetItem* FrmUsuario::nodo(const QString& clave) const
{
    QTreeWidgetItemIterator it(TreeView1);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave)
            return *it;
    return nullptr;
}

void FrmUsuario::seleccionar(const QString& codigo)
{
    QTreeWidgetItem* i = nodo(codigo.isEmpty() ? kClaveRaiz : claveUsuario(codigo));
    // A code without a node leaves the selection and the boxes as they are.
    if (!i)
        return;
    TreeView1->setCurrentItem(i);
    MostrarUsuario();
}

// The buttons that change a user: not for the root, not for a user named
// like the root or the system group, not for oneself, and not for a member
// of SISTEMAS unless the one at the window is one too.
void FrmUsuario::proteger()
{
    QTreeWidgetItem* sel = TreeView1->currentItem();
    bool puede = false;
    if (sel) {
        const QString texto = sel->text(0).toUpper();
        const QString clave = sel->data(0, Qt::UserRole).toString();
        // The root is recognised by having no parent. The comparison with the session's user
        // ignores case and outer spaces: "ana " becomes the key "Cana", which equals "CANA". The
        // query in editable is made only when these local tests pass.
        puede = sel->parent() != nullptr && texto != QLatin1String("USUARIOS") && texto != QLatin1String("SISTEMAS") &&
                clave.compare(claveUsuario(sesion().UsuarioActual.trimmed()), Qt::CaseInsensitive) != 0;
        if (puede) {
            try {
                puede = usuarios().editable(clave.mid(1));
            } catch (const ErrorBD& e) {
                // If membership can't be checked, the user counts as protected and both buttons go
                // off.
                msgError(e);
                puede = false;
            }
        }
    }
    tlbregistro()->habilitar(opcion::Modificar, puede);
    tlbregistro()->habilitar(opcion::Eliminar, puede);
}

void FrmUsuario::MostrarUsuario()
{
    proteger();
    QTreeWidgetItem* sel = TreeView1->currentItem();
    const QString clave = sel ? sel->data(0, Qt::UserRole).toString() : QString();
    std::optional<DatosUsuario> d;
    if (sel && sel->parent())
        d = usuarios().leer(clave.mid(1));
    // Reached for no selection, for the root and for a user whose row is no longer found; all
    // three show empty boxes with no group marked.
    if (!d) {
        LimpiarUsuario();
        lstOpciones->clearSelection();
        return;
    }
    TxtCodUsuario->setText(d->CodUsuario);
    TxtNombUsuario->setText(d->NombreUsuario);
    // The password boxes start empty instead of showing anything stored.
    TxtClave->clear();
    TxtVerificarClave->clear();
    (d->Status == 1 ? OptActivo : OptInactivo)->setChecked(true);
    // Set directly as well, because toggled is not emitted when the button already has the wanted
    // state. Any Status other than 1 counts as inactive: 2 checks OptInactivo and stores 0.
    statusUsuario_ = d->Status == 1 ? 1 : 0;
    lstOpciones->clearSelection();
    // Groups are matched by the code each item carries, not by the visible name.
    for (int i = 0; i < lstOpciones->count(); ++i)
        if (d->grupos.contains(lstOpciones->item(i)->data(Qt::UserRole).toString()))
            lstOpciones->item(i)->setSelected(true);
    Frame1->setEnabled(false);
    Frame3->setEnabled(false);
}

void FrmUsuario::LimpiarUsuario()
{
    // Ends any edit, so a caller that starts one has to set modo_ after this call, not before.
    modo_ = 0;
    setWindowTitle(QStringLiteral("Usuarios"));
    for (QLineEdit* e : {TxtCodUsuario, TxtNombUsuario, TxtClave, TxtVerificarClave}) {
        e->setEnabled(false);
        e->clear();
    }
    Frame1->setEnabled(false);
    Frame3->setEnabled(false);
    Frame4->setEnabled(true);
    OptActivo->setChecked(true);
}

void FrmUsuario::Nuevo()
{
    LimpiarUsuario();
    // Set after LimpiarUsuario, which has just put it to 0.
    modo_ = 1;
    Frame4->setEnabled(false);
    Frame3->setEnabled(true);
    Frame1->setEnabled(true);
    OptActivo->setChecked(true);
    // Enabling Frame1 is not enough: LimpiarUsuario disabled each box by itself, and a box
    // disabled that way stays so when its parent is enabled.
    for (QLineEdit* e : {TxtCodUsuario, TxtNombUsuario, TxtClave, TxtVerificarClave})
        e->setEnabled(true);
    lstOpciones->clearSelection();
    EstadoBarra(EstadoEditando, *this);
    TxtCodUsuario->setFocus();
}

void FrmUsuario::Modificar()
{
    Frame1->setEnabled(true);
    Frame3->setEnabled(true);
    // With the tree locked the selection can't move away from the user being modified, and Guardar
    // counts on it to return to the same node.
    Frame4->setEnabled(false);
    // The code identifies the user to modify, so it stays closed while the other boxes open with
    // the values already shown.
    TxtCodUsuario->setEnabled(false);
    for (QLineEdit* e : {TxtNombUsuario, TxtClave, TxtVerificarClave})
        e->setEnabled(true);
    TxtClave->setFocus();
    modo_ = 2;
    EstadoBarra(EstadoEditando, *this);
}

// Texts are passed exactly as typed, and both copies of the password go along, since the form
// doesn't compare them. The status comes from statusUsuario_, not from the buttons.
EntradaUsuario FrmUsuario::entrada() const
{
    EntradaUsuario e;
    e.CodUsuario = TxtCodUsuario->text();
    e.NombreUsuario = TxtNombUsuario->text();
    e.Clave = TxtClave->text();
    e.Verificacion = TxtVerificarClave->text();
    e.Status = statusUsuario_;
    for (int i = 0; i < lstOpciones->count(); ++i)
        if (lstOpciones->item(i)->isSelected())
            e.grupos << lstOpciones->item(i)->data(Qt::UserRole).toString();
    return e;
}

bool FrmUsuario::Guardar()
{
    if (modo_ == 0)
        return true;
    // This return and the one after a refused save leave modo_ and the boxes untouched, so the
    // user can correct the data and save again.
    if (!ValidarControles(*this))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado r = usuarios().guardar(entrada(), modo_ == 1);
    // Restored before the result is examined, so that a message box does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!r) {
        r.mostrar(this);
        return false;
    }
    // The tree again, with the node that was selected before.
    const QString antes = TreeView1->currentItem() ? TreeView1->currentItem()->data(0, Qt::UserRole).toString() : QString();
    // The selected key was copied as text beforehand because this call deletes the item it came
    // from.
    CargarArbolUsuarios();
    LimpiarUsuario();
    EstadoBarra(EstadoNavegando, *this);
    // After an add this returns to the node selected before, not to the new user. If its key is
    // gone, the root is taken.
    if (QTreeWidgetItem* i = nodo(antes))
        TreeView1->setCurrentItem(i);
    else
        TreeView1->setCurrentItem(nodo(kClaveRaiz));
    // Must follow EstadoBarra: the browsing state enables Modificar and Eliminar, and proteger,
    // called from here, turns them off again where needed.
    MostrarUsuario();
    return true;
}

bool FrmUsuario::Eliminar()
{
    // The code is read from the box, which MostrarUsuario filled for the selected node.
    const Resultado r = usuarios().eliminar(TxtCodUsuario->text());
    if (!eliminado(r)) {
        r.mostrar(this);
        TreeView1->setFocus();
        return false;
    }
    CargarArbolUsuarios();
    LimpiarUsuario();
    TreeView1->setCurrentItem(nodo(kClaveRaiz));
    MostrarUsuario();
    TreeView1->setFocus();
    return true;
}

void FrmUsuario::Cancelar()
{
    // Puts modo_ to 0 first; MostrarUsuario then reads the user again from the database, which
    // discards whatever was typed.
    LimpiarUsuario();
    EstadoBarra(EstadoNavegando, *this);
    MostrarUsuario();
    TreeView1->setFocus();
}

void FrmUsuario::Buscar()
{
    const QString respuesta = Mensajes::pedirTexto(QStringLiteral("Ingrese el usuario a buscar:"),
                                                   QStringLiteral("Buscar Usuario"), QString(), this);
    if (!respuesta.trimmed().isEmpty()) {
        // Looks in the rows of the last load and gives an index into them. A negative result
        // leaves the selection unchanged.
        const int i = Usuarios::buscar(listado_, respuesta);
        if (i >= 0) {
            QTreeWidgetItem* n = nodo(claveUsuario(listado_[i].CodUsuario));
            TreeView1->setCurrentItem(n);
            const bool raiz = n && n->text(0) == kClaveRaiz;
            // For Modificar and Eliminar this is provisional, as MostrarUsuario runs proteger
            // right after and decides them anew; for Nuevo it stands.
            for (const QString& k : {opcion::Nuevo, opcion::Modificar, opcion::Eliminar})
                tlbregistro()->habilitar(k, !raiz);
            MostrarUsuario();
        }
    }
    TreeView1->setFocus();
}

void FrmUsuario::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(codigo);
    Q_UNUSED(exito);
    // Back to browsing the protection holds again (the toolbar's browsing
    // state enables both buttons).
    if (modo_ == 0)
        proteger();
}

LIBRANTA_VENTANA(FrmUsuario, "FrmUsuario", TipoVentana::Hija)

} // namespace lib
