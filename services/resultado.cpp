#include "services/resultado.h"

#include <QStackedWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

#include "database/errores.h"
#include "services/mensajes.h"

namespace lib {

Resultado Resultado::rechazo(const QString& mensaje, const QString& foco, const QString& titulo)
{
    Resultado r;
    r.tipo_ = Tipo::Rechazo;
    r.mensaje_ = mensaje;
    r.foco_ = foco;
    r.titulo_ = titulo;
    return r;
}

Resultado Resultado::error(const QString& mensaje, const QString& titulo)
{
    Resultado r;
    r.tipo_ = Tipo::Error;
    r.mensaje_ = mensaje;
    r.titulo_ = titulo;
    return r;
}

Resultado Resultado::errorGuardar(const ErrorBD& e)
{
    return error(mensajeGuardar(e));
}

void Resultado::mostrar(QWidget* ventana) const
{
    if (ok())
        return;
    if (tipo_ == Tipo::Error)
        msgError(mensaje_, titulo_);
    else
        msgExclamacion(mensaje_, titulo_);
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
        QWidget* padre = w->parentWidget();
        if (auto* pila = qobject_cast<QStackedWidget*>(padre)) {
            pila->setCurrentWidget(w);
            if (auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget()))
                pestanas->setCurrentWidget(w);
        }
    }
    control->setFocus(Qt::OtherFocusReason);
    if (auto* texto = qobject_cast<QLineEdit*>(control))
        texto->selectAll();
}

} // namespace lib
