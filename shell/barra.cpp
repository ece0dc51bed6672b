#include "shell/barra.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/protocolo.h"

namespace lib {

QStringList catalogoOpciones(Conexion& c)
{
    Recordset r = c.consultar(QStringLiteral("SELECT Nombre FROM OPCIONES ORDER BY Orden, CodigoOpcion"));
    QStringList nombres;
    for (int i = 0; i < r.cantidad(); ++i)
        nombres << r.valor(i, 0).toString().trimmed();
    return nombres;
}

QStringList opcionesConcedidas(Conexion& c, const QString& usuario, const QString& nodo)
{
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

QIcon iconoOpcion(const QString& nombre)
{
    QStyle* s = QApplication::style();
    static const QHash<QString, QStyle::StandardPixmap> mapa = {
        {QStringLiteral("Nuevo"), QStyle::SP_FileIcon},
        {QStringLiteral("Modificar"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Eliminar"), QStyle::SP_TrashIcon},
        {QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Imprimir"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("Guardar"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("Aprobar"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("Reprobar"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("Salir"), QStyle::SP_DialogCloseButton},
    };
    return s ? s->standardIcon(mapa.value(nombre, QStyle::SP_CustomBase)) : QIcon();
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
    return a;
}

void BarraRegistro::quitarBotones()
{
    for (QAction* a : botones()) {
        removeAction(a);
        delete a;
    }
}

bool BarraRegistro::visibleYHabilitado(const QString& clave) const
{
    QAction* a = boton(clave);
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
    static const QStringList l = {QStringLiteral("Modificar"), QStringLiteral("Eliminar"), QStringLiteral("Buscar"),
                                  QStringLiteral("Imprimir")};
    return l;
}

void deshabilitarSiVacio(VentanaRegistro& v)
{
    // A catalogue without records offers nothing to modify, delete, look up
    // or print.
    if (!v.manejoGenerico() || !v.rcsConsulta() || v.rcsConsulta()->cantidad() > 0)
        return;
    BarraRegistro* b = v.tlbregistro();
    for (const QString& k : botonesDeRegistro())
        if (QAction* a = b->boton(k); a && a->isVisible())
            a->setEnabled(false);
}

} // namespace

void CargarBarra(const QString& nodo, VentanaRegistro& v, Conexion& c)
{
    BarraRegistro* b = v.tlbregistro();
    if (b->cantidadBotones() > 0)
        return;
    const QStringList concedidas = opcionesConcedidas(c, sesion().UsuarioActual, nodo);
    if (!concedidas.isEmpty())
        b->setVisible(true);
    b->quitarBotones();
    for (const QString& nombre : catalogoOpciones(c))
        b->agregarBoton(nombre)->setVisible(false);
    if (concedidas.isEmpty()) {
        if (QAction* a = b->boton(QStringLiteral("Salir")))
            a->setVisible(true);
    } else {
        for (const QString& nombre : concedidas)
            if (QAction* a = b->boton(nombre))
                a->setVisible(true);
    }
    deshabilitarSiVacio(v);
    for (const char* k : {"Cancelar", "Guardar", "Aprobar"})
        b->habilitar(QString::fromLatin1(k), false);
}

void CargarBarra(const QString& nodo, VentanaRegistro& v) { CargarBarra(nodo, v, Conexion::principal()); }

void EstadoBarra(int estado, VentanaRegistro& v)
{
    if (estado != EstadoEditando && estado != EstadoNavegando)
        return;
    BarraRegistro* b = v.tlbregistro();
    const bool editando = estado == EstadoEditando;
    for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Salir"})
        b->habilitar(QString::fromLatin1(k), !editando);
    for (const char* k : {"Cancelar", "Guardar", "Aprobar"})
        b->habilitar(QString::fromLatin1(k), editando);
    if (editando)
        return;
    if (Recordset* r = v.rcsConsulta()) {
        try {
            r->requery();
        } catch (const std::exception& e) {
            qWarning("EstadoBarra: %s", e.what());
        }
    }
    deshabilitarSiVacio(v);
}

} // namespace lib
