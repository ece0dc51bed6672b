#pragma once
// The date pickers of the withholding windows: dd/MM/yyyy with a calendar,
// Enter moves the focus on.

#include <QDateEdit>

#include "shell/controles.h"
#include "shell/etiquetas.h"

namespace lib {

inline QDateEdit* crearFechaRetencion(QWidget* padre, const QString& nombre, const QString& etiqueta = QString())
{
    auto* d = new QDateEdit(padre);
    d->setObjectName(nombre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    if (!etiqueta.isEmpty())
        asignarEtiqueta(d, etiqueta);
    enterComoTab(d);
    return d;
}

} // namespace lib
