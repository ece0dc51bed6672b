/*
 * Builds the outcomes that rule classes return and shows them in a window. The factories build on
 * one another, aviso on rechazo and the database ones on error, then change icon or detail; the
 * type alone decides success. mostrar asks for the box first and moves the focus afterwards.
 */
#include "services/resultado.h"

#include <QStackedWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

#include "database/errores.h"

namespace lib {

Resultado Resultado::rechazo(const QString& mensaje, const QString& foco, const QString& titulo)
{
    Resultado r;
    r.tipo_ = Tipo::Rechazo;
    r.icono_ = Icono::Exclamacion;
    r.mensaje_ = mensaje;
    r.foco_ = foco;
    r.titulo_ = titulo;
    return r;
}

Resultado Resultado::aviso(const QString& mensaje, const QString& foco, const QString& titulo)
{
    Resultado r = rechazo(mensaje, foco, titulo);
    r.icono_ = Icono::Informacion;
    return r;
}

Resultado Resultado::error(const QString& mensaje, const QString& titulo)
{
    Resultado r;
    r.tipo_ = Tipo::Error;
    r.icono_ = Icono::Critico;
    r.mensaje_ = mensaje;
    r.titulo_ = titulo;
    return r;
}

Resultado Resultado::error(const ErrorBD& e, const QString& titulo)
{
    return error(mensajeError(e), titulo).conDetalle(detalleError(e));
}

Resultado Resultado::errorGuardar(const ErrorBD& e, bool conTexto)
{
    // Only the icon is softened: the type stays Error, so eliminado would throw on this outcome.
    Resultado r = error(mensajeGuardar(e, conTexto), QStringLiteral("Información"));
    r.icono_ = Icono::Informacion;
    r.detalle_ = detalleGuardar(e);
    return r;
}

Resultado Resultado::errorEliminar(const ErrorBD& e)
{
    // An integrity refusal becomes a Rechazo without text, so eliminado answers false instead of
    // throwing and mostrar opens no box.
    if (e.tipo() == TipoErrorBD::Integridad)
        return sinEfecto().conDetalle(detalleGuardar(e));
    return error(e);
}

Resultado Resultado::noGuardado(const QString& motivo, const QString& foco)
{
    return aviso(mensajeNoGuardado(motivo), foco);
}

bool eliminado(const Resultado& r)
{
    if (r.tipo() == Resultado::Tipo::Error)
        throw FalloResultado(r);
    return r.ok();
}

void Resultado::mostrar(QWidget* ventana) const
{
    if (ok())
        return;
    if (!mensaje_.isEmpty())
        Mensajes::mostrar(Mensaje{mensaje_, titulo_, icono_, BtnAceptar, 0, detalle_});
    if (ventana && !foco_.isEmpty())
        enfocarControl(ventana->findChild<QWidget*>(foco_));
}

void enfocarControl(QWidget* control)
{
    if (!control)
        return;
    // Walk up: every stacked page (a tab's page too) that holds the control
    // becomes the current one.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        // A page is a direct child of its stack, so w is the page here. A QTabWidget keeps its
        // pages in an inner stack; setting the tab as well keeps the tab bar in step. Nested tabs
        // are handled from the inside out.
        QWidget* padre = w->parentWidget();
        if (auto* pila = qobject_cast<QStackedWidget*>(padre)) {
            pila->setCurrentWidget(w);
            if (auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget()))
                pestanas->setCurrentWidget(w);
        }
    }
    control->setFocus(Qt::OtherFocusReason);
    // With the old text selected, typing replaces it.
    if (auto* texto = qobject_cast<QLineEdit*>(control))
        texto->selectAll();
}

} // namespace lib
