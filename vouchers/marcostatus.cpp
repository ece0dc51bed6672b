/*
 * Builds the two status options so that an option's index is the status number it stands for, and
 * joins the frame to a control map through a pair of functions that write and read it.
 */
#include "vouchers/marcostatus.h"

#include <QHBoxLayout>

namespace lib {

MarcoStatus::MarcoStatus(QWidget* padre) : QGroupBox(QStringLiteral("Estatus"), padre)
{
    setObjectName(QStringLiteral("fraStatus"));
    auto* l = new QHBoxLayout(this);
    optStatus[1] = new QRadioButton(QStringLiteral("Activo"), this);
    optStatus[0] = new QRadioButton(QStringLiteral("Inactivo"), this);
    optStatus[1]->setObjectName(QStringLiteral("optStatus1"));
    optStatus[0]->setObjectName(QStringLiteral("optStatus0"));
    l->addWidget(optStatus[1]);
    l->addWidget(optStatus[0]);
    l->addStretch();
    optStatus[1]->setChecked(true);
}

int MarcoStatus::valor() const { return optStatus[0]->isChecked() ? 0 : 1; }

void MarcoStatus::mostrar(std::optional<int> status)
{
    // Index guard: a 2 would read past the two-element array.
    if (!status || (*status != 0 && *status != 1))
        return;
    optStatus[*status]->setChecked(true);
}

Conversion conversionMarcoStatus()
{
    return {[](QWidget* w, const QVariant& v) {
                // A null value leaves the options alone; toInt would turn it into 0 and select
                // Inactivo.
                if (auto* m = qobject_cast<MarcoStatus*>(w); m && !v.isNull())
                    m->mostrar(v.toInt());
            },
            [](QWidget* w) -> QVariant {
                auto* m = qobject_cast<MarcoStatus*>(w);
                return m ? m->valor() : 1;
            }};
}

} // namespace lib
