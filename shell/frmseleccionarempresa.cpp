/*
 * Shows the companies the user may take as a tree and hands the chosen one to the company choice.
 * Cargar() builds the nodes from one query and keeps the full row in each company node; aceptar()
 * reads that row back and passes it to SeleccionEmpresa without asking the database again. The
 * root and the headings carry no row and cannot be accepted.
 */
#include "shell/frmseleccionarempresa.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"

namespace lib {


namespace {
constexpr int RolClave = Qt::UserRole;
constexpr int RolFila = Qt::UserRole + 1;
} // namespace

frmSeleccionarEmpresa::frmSeleccionarEmpresa()
{
    setObjectName(QStringLiteral("frmSeleccionarEmpresa"));
    setWindowTitle(QStringLiteral("Seleccionar Empresa"));
    auto* lay = new QVBoxLayout(this);
    Frame4 = new QGroupBox;
    auto* marco = new QVBoxLayout(Frame4);
    TreeView1 = new QTreeWidget;
    TreeView1->setHeaderHidden(true);
    TreeView1->installEventFilter(this);
    marco->addWidget(TreeView1);
    lay->addWidget(Frame4);
    const BotonesAceptarCancelar b = agregarAceptarCancelar(this, lay, [this] { aceptar(); }, {}, true);
    btnAceptar = b.aceptar;
    btnCancelar = b.cancelar;
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { aceptar(); });
    resize(420, 360);
}

// Walks the whole tree from the top and returns the first exact match, so Cargar() can use it
// while the tree is still growing.
QTreeWidgetItem* frmSeleccionarEmpresa::nodo(const QString& clave) const
{
    QTreeWidgetItemIterator it(TreeView1);
    for (; *it; ++it)
        if ((*it)->data(0, RolClave).toString() == clave)
            return *it;
    return nullptr;
}

void frmSeleccionarEmpresa::Cargar()
{
    centrarSobrePrincipal(this);
    Sesion& s = sesion();
    Conexion& c = conexion ? *conexion : Conexion::principal();
    s.RaizArbol = QStringLiteral("Quorvel");
    // Only the companies this user may take: every one for administrators.
    const bool todas = EsAdministrador(c, s.UsuarioActual);
    const Recordset r = todas ? c.consultar(sqlEmpresas(true, true))
                              : c.consultar(sqlEmpresas(false, true), {normalizarCodigo(s.UsuarioActual)});
    QStyle* st = QApplication::style();
    auto* raiz = new QTreeWidgetItem(TreeView1, {s.NombreDelSistema});
    raiz->setData(0, RolClave, s.NombreDelSistema);
    raiz->setIcon(0, st->standardIcon(QStyle::SP_ComputerIcon));
    for (int i = 0; i < r.cantidad(); ++i) {
        QStringList fila;
        // A null becomes an empty string instead of being dropped, so positions in fila match the
        // query's columns.
        for (int k = 0; k < r.columnas(); ++k)
            fila << (r.valor(i, k).isNull() ? QString() : r.valor(i, k).toString());
        const bool cabeza = r.valor(i, 6).toString().trimmed() == QLatin1String("1");
        // A row with 01 in column 2 and no 1 in column 6 looks for M-01. Heads have to come before
        // their branches in the result: a branch met first would create a heading, and the head
        // would then get a second node.
        QTreeWidgetItem* padre = cabeza ? raiz : nodo(QStringLiteral("M-") + fila.value(2));
        if (!padre) {
            if (fila.value(2).isEmpty())
                continue; // a branch without a head company row
            // A branch granted without its head company: the head company
            // shows as a heading that cannot be taken.
            padre = new QTreeWidgetItem(raiz, {fila.value(3)});
            // With this key the next branch of the same head finds the heading; having no RolFila,
            // it is turned down by aceptar().
            padre->setData(0, RolClave, QStringLiteral("M-") + fila.value(2));
            padre->setIcon(0, st->standardIcon(QStyle::SP_DirClosedIcon));
            padre->setForeground(0, TreeView1->palette().brush(QPalette::Disabled, QPalette::Text));
        }
        auto* it = new QTreeWidgetItem(padre, {fila.value(1)});
        // The prefix keeps a head and a branch with the same code apart: M-01 and S-01.
        it->setData(0, RolClave, (cabeza ? QStringLiteral("M-") : QStringLiteral("S-")) + fila.value(0));
        it->setData(0, RolFila, fila);
        it->setIcon(0, st->standardIcon(cabeza ? QStyle::SP_DirOpenIcon : QStyle::SP_FileIcon));
    }
    TreeView1->expandAll();
    // The root starts as the current node, so accepting at once does nothing.
    TreeView1->setCurrentItem(raiz);
}

// Returning true ends the key here, so neither the tree nor its parents act on it again.
bool frmSeleccionarEmpresa::eventFilter(QObject* o, QEvent* e)
{
    if (o == TreeView1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            aceptar();
            return true;
        }
        if (k == Qt::Key_Escape) {
            descargar();
            return true;
        }
    }
    return Ventana::eventFilter(o, e);
}

void frmSeleccionarEmpresa::aceptar()
{
    QTreeWidgetItem* it = TreeView1->currentItem();
    if (!it || it->data(0, RolClave).toString() == sesion().NombreDelSistema)
        return;
    const QStringList fila = it->data(0, RolFila).toStringList();
    if (fila.isEmpty())
        return;
    hide();
    SeleccionEmpresa& sel = SeleccionEmpresa::principal();
    // SeleccionEmpresa is shared, so this window's connection is lent for the one call and the
    // former one put back.
    Conexion* antes = sel.conexion;
    if (conexion)
        sel.conexion = conexion;
    const bool tomada = sel.tomarEmpresa(fila);
    sel.conexion = antes;
    // A company not taken brings the window back with its selection as it was.
    if (tomada)
        descargar();
    else
        show();
}

LIBRANTA_VENTANA(frmSeleccionarEmpresa, "frmSeleccionarEmpresa", TipoVentana::Modal)

} // namespace lib
