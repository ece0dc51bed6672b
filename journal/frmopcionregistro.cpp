/*
 * Asks whether a posted voucher is to be copied or modified, in one modal dialog that is reused.
 * mostrar resets the answer and both options, then blocks in exec; Aceptar stores the answer and
 * closes. Leaving by Cancelar or Esc stores nothing, so OpcionElegida keeps the OpcionNinguna set
 * at the start.
 */
#include "journal/frmopcionregistro.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "journal/reapertura.h"

namespace lib {

// Built on first use and never deleted, so the answer can still be read after mostrar returns.
frmOpcionRegistro& frmOpcionRegistro::instancia()
{
    static frmOpcionRegistro* d = new frmOpcionRegistro();
    return *d;
}

frmOpcionRegistro::frmOpcionRegistro() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmOpcionRegistro"));
    setWindowTitle(QStringLiteral("Opción"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* marco = new QGroupBox(this);
    auto* h = new QHBoxLayout(marco);
    optCopiar = new QRadioButton(QStringLiteral("Copiar Comprobante"), marco);
    optCopiar->setObjectName(QStringLiteral("optCopiar"));
    optModificar = new QRadioButton(QStringLiteral("Modificar Comprobante"), marco);
    optModificar->setObjectName(QStringLiteral("optModificar"));
    h->addWidget(optCopiar);
    h->addWidget(optModificar);
    l->addWidget(marco);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdAceptar);
    b->addWidget(cmdCancelar);
    l->addLayout(b);
    setTabOrder(optCopiar, optModificar);
    setTabOrder(optModificar, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmOpcionRegistro::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOpcionRegistro::mostrar()
{
    OpcionElegida = reapertura::OpcionNinguna;
    // Neither option is set when the dialog opens.
    for (QRadioButton* o : {optCopiar, optModificar}) {
        // A checked radio button that is auto-exclusive cannot be unchecked directly.
        // Exclusiveness is lifted for a moment, or the choice of the last showing would remain.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    optCopiar->setFocus();
    exec();
}

// The answer is written before accept, which ends the exec that mostrar is waiting in.
void frmOpcionRegistro::Aceptar()
{
    // Accepting without a choice means modify.
    OpcionElegida = optCopiar->isChecked() ? reapertura::OpcionCopiar : reapertura::OpcionModificar;
    accept();
}

void frmOpcionRegistro::keyPressEvent(QKeyEvent* e)
{
    // Esc does not pass through Aceptar, so no answer is recorded.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace lib
