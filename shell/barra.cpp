/*
 * Builds a record window's toolbar from the permissions in the database and keeps it in step with
 * the window's mode. CargarBarra creates one hidden button for each catalogue option and then
 * shows those granted to the current user on the menu node; EstadoBarra later switches buttons on
 * and off between editing and browsing. Visibility therefore carries the permission and the
 * enabled state carries the mode. A button's object name is its option name, the key by which the
 * functions here find it and the value that opcionElegida sends out when it is pressed.
 */
#include "shell/barra.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/protocolo.h"

namespace lib {

QStringList catalogoOpciones(Conexion& c)
{
    // Options with the same Orden fall back on CodigoOpcion; opcionesConcedidas sorts by the same
    // pair.
    Recordset r = c.consultar(QStringLiteral("SELECT Nombre FROM OPCIONES ORDER BY Orden, CodigoOpcion"));
    QStringList nombres;
    for (int i = 0; i < r.cantidad(); ++i)
        nombres << r.valor(i, 0).toString().trimmed();
    return nombres;
}

QStringList opcionesConcedidas(Conexion& c, const QString& usuario, const QString& nodo)
{
    // The join gives what the node offers and EXISTS what a group of the user is granted there.
    // EXISTS keeps one row per option: a user in two groups that both hold "Modificar" still gets
    // it once. The parameters follow the order of the question marks, node first.
    Recordset r = c.consultar(
        QStringLiteral("SELECT O.Nombre FROM OPCIONESMENU M JOIN OPCIONES O ON O.CodigoOpcion = M.Opcion "
                       "WHERE M.CodNodo = ? AND EXISTS (SELECT 1 FROM OPCIONESGRUPO G "
                       "JOIN USUARIOGRUPO U ON U.CodGrupo = G.CodGrupo "
                       "WHERE U.CodUsuario = ? AND G.CodNodo = M.CodNodo AND G.Opcion = M.Opcion) "
                       "ORDER BY O.Orden, O.CodigoOpcion"),
        {nodo, normalizarCodigo(usuario)});
    QStringList nombres;
    for (int i = 0; i < r.cantidad(); ++i)
        nombres << r.valor(i, 0).toString().trimmed();
    return nombres;
}

namespace {

// The style has no printer picture: a plain one, drawn once.
QPixmap pixmapImpresora(int lado)
{
    QPixmap px(lado, lado);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out on a grid of 16 units. At side 32 a unit is 2 pixels, so the upper
    // sheet runs from x = 8 to x = 24.
    const qreal u = lado / 16.0;
    p.setPen(QPen(QColor(60, 60, 60), u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));          // paper in
    p.setBrush(QColor(120, 130, 140));
    p.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));         // paper out
    p.setPen(QPen(QColor(90, 90, 90), 0.7 * u));
    p.drawLine(QPointF(5.5 * u, 12 * u), QPointF(10.5 * u, 12 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 200, 90));
    p.drawEllipse(QPointF(12.5 * u, 8 * u), 0.8 * u, 0.8 * u);
    return px;
}

// A disabled button must look disabled even when its picture is grey
// already: the disabled form is the picture faded out.
QPixmap desvanecido(const QPixmap& px)
{
    QPixmap r(px.size());
    // size() counts device pixels, so the copy needs the same ratio; at ratio 2 the picture would
    // otherwise fill only a quarter of it.
    r.setDevicePixelRatio(px.devicePixelRatio());
    r.fill(Qt::transparent);
    QPainter p(&r);
    p.setOpacity(0.3);
    p.drawPixmap(0, 0, px);
    return r;
}

} // namespace

QIcon iconoOpcion(const QString& nombre)
{
    QStyle* s = QApplication::style();
    static const QHash<QString, QStyle::StandardPixmap> mapa = {
        {opcion::Nuevo, QStyle::SP_FileIcon},
        {opcion::Modificar, QStyle::SP_FileDialogDetailedView},
        {opcion::Eliminar, QStyle::SP_TrashIcon},
        {opcion::Buscar, QStyle::SP_FileDialogContentsView},
        {opcion::Cancelar, QStyle::SP_DialogCancelButton},
        {opcion::Guardar, QStyle::SP_DialogSaveButton},
        {opcion::Aprobar, QStyle::SP_DialogApplyButton},
        {opcion::Reprobar, QStyle::SP_DialogDiscardButton},
        {opcion::Salir, QStyle::SP_DialogCloseButton},
    };
    if (!s)
        return {};
    const QIcon base = nombre == opcion::Imprimir ? QIcon(pixmapImpresora(32))
                                                  : s->standardIcon(mapa.value(nombre, QStyle::SP_CustomBase));
    QIcon r;
    // The disabled form is added for each size, so that the style does not derive its own from the
    // normal picture. Sizes for which the base icon has no picture are skipped.
    for (int lado : {16, 24, 32}) {
        const QPixmap px = base.pixmap(lado, lado);
        if (px.isNull())
            continue;
        r.addPixmap(px, QIcon::Normal);
        r.addPixmap(desvanecido(px), QIcon::Disabled);
    }
    return r;
}

BarraRegistro::BarraRegistro(QWidget* padre) : QToolBar(padre)
{
    setObjectName(QStringLiteral("tlbregistro"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QAction* BarraRegistro::boton(const QString& clave) const
{
    for (QAction* a : actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}

QList<QAction*> BarraRegistro::botones() const
{
    // Actions without an object name, such as separators, are not option buttons. cantidadBotones
    // counts this list, so they do not make CargarBarra take the toolbar for built.
    QList<QAction*> l;
    for (QAction* a : actions())
        if (!a->objectName().isEmpty())
            l << a;
    return l;
}

QAction* BarraRegistro::agregarBoton(const QString& clave)
{
    QAction* a = addAction(iconoOpcion(clave), QString());
    a->setObjectName(clave);
    a->setToolTip(clave);
    a->setIconText(clave);
    connect(a, &QAction::triggered, this, [this, clave] { emit opcionElegida(clave); });
    // Connected after the texts are set, so that adding a button announces itself once, by the
    // emit below, and not once per property. Later changes of visibility or enabled state pass
    // through this connection.
    connect(a, &QAction::changed, this, &BarraRegistro::botonesCambiados);
    emit botonesCambiados();
    return a;
}

void BarraRegistro::quitarBotones()
{
    // botones() returns a separate list, so removing actions does not disturb the loop.
    for (QAction* a : botones()) {
        removeAction(a);
        delete a;
    }
    emit botonesCambiados();
}

bool BarraRegistro::visibleYHabilitado(const QString& clave) const
{
    QAction* a = boton(clave);
    // isVisible is the action's own flag: it can be true while the toolbar itself is hidden.
    return a && a->isVisible() && a->isEnabled();
}

void BarraRegistro::habilitar(const QString& clave, bool si)
{
    if (QAction* a = boton(clave))
        a->setEnabled(si);
}

namespace {

const QStringList& botonesDeRegistro()
{
    static const QStringList l = {opcion::Modificar, opcion::Eliminar, opcion::Buscar, opcion::Imprimir};
    return l;
}

} // namespace

void DeshabilitarSinRegistros(VentanaRegistro& v)
{
    if (!v.manejoGenerico() || !v.rcsConsulta() || v.rcsConsulta()->cantidad() > 0)
        return;
    BarraRegistro* b = v.tlbregistro();
    // Only shown buttons are touched, so this has to run after the granted ones are made visible.
    // With no rows, "Modificar" follows modificableSinRegistros and the other three go off; they
    // come back when EstadoBarra returns to browsing and finds rows.
    for (const QString& k : botonesDeRegistro())
        if (QAction* a = b->boton(k); a && a->isVisible())
            a->setEnabled(k == opcion::Modificar && v.modificableSinRegistros());
}

void CargarBarra(const QString& nodo, VentanaRegistro& v, Conexion& c)
{
    BarraRegistro* b = v.tlbregistro();
    // Leaves before any query, so calling again for the same window costs nothing and does not
    // reset its buttons.
    if (b->cantidadBotones() > 0)
        return;
    const QStringList concedidas = opcionesConcedidas(c, sesion().UsuarioActual, nodo);
    if (!concedidas.isEmpty())
        b->setVisible(true);
    b->quitarBotones();
    // Options that are not granted get a button too, only hidden, so boton() finds them and the
    // order stays that of the catalogue.
    for (const QString& nombre : catalogoOpciones(c))
        b->agregarBoton(nombre)->setVisible(false);
    // Without grants "Salir" is the only button marked visible, and the toolbar's own visibility
    // is left as it was.
    if (concedidas.isEmpty()) {
        if (QAction* a = b->boton(opcion::Salir))
            a->setVisible(true);
    } else {
        for (const QString& nombre : concedidas)
            if (QAction* a = b->boton(nombre))
                a->setVisible(true);
    }
    DeshabilitarSinRegistros(v);
    // The window starts out browsing; these three wait for EstadoBarra with EstadoEditando.
    for (const QString& k : {opcion::Cancelar, opcion::Guardar, opcion::Aprobar})
        b->habilitar(k, false);
}

void CargarBarra(const QString& nodo, VentanaRegistro& v) { CargarBarra(nodo, v, Conexion::principal()); }

void EstadoBarra(int estado, VentanaRegistro& v)
{
    if (estado != EstadoEditando && estado != EstadoNavegando)
        return;
    BarraRegistro* b = v.tlbregistro();
    const bool editando = estado == EstadoEditando;
    for (const QString& k : {opcion::Nuevo, opcion::Modificar, opcion::Eliminar, opcion::Buscar, opcion::Imprimir, opcion::Salir})
        b->habilitar(k, !editando);
    for (const QString& k : {opcion::Cancelar, opcion::Guardar, opcion::Aprobar})
        b->habilitar(k, editando);
    if (editando)
        return;
    // The query runs again before the rows are counted below, so that a record just saved or
    // deleted is taken into account. An error is shown and not passed on, so the toolbar still
    // gets its final state.
    if (Recordset* r = v.rcsConsulta()) {
        try {
            r->requery();
        } catch (const std::exception& e) {
            msgError(e);
        }
    }
    DeshabilitarSinRegistros(v);
}

} // namespace lib
