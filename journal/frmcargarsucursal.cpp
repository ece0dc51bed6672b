/*
 * Lets the user pick one branch of a head company and hands back its code. elegir runs the whole
 * sequence: it sets the two inputs, calls cargar to fill the list, shows the dialog and turns
 * anything but a confirmed, non-empty choice into nullopt. A caller that drives the dialog itself
 * must set MatrizSucursal and SucursalPropuesta before cargar, because they are read only there.
 */
#include "journal/frmcargarsucursal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "journal/diario.h"
#include "services/mensajes.h"
#include "shell/etiquetas.h"

namespace lib {

frmCargarSucursal::frmCargarSucursal(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmCargarSucursal"));
    setWindowTitle(QStringLiteral("Sucursales"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* marco = new QGroupBox(this);
    auto* h = new QHBoxLayout(marco);
    h->addWidget(new QLabel(QStringLiteral("Sucursal"), marco));
    cmbSucursal = new ComboDatos(marco);
    cmbSucursal->setObjectName(QStringLiteral("cmbSucursal"));
    cmbSucursal->setMinimumWidth(280);
    h->addWidget(cmbSucursal, 1);
    l->addWidget(marco);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setAutoDefault(false);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdAceptar);
    l->addLayout(b);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCargarSucursal::AceptarSucursal);
}

void frmCargarSucursal::cargar()
{
    // Emptied first, so that the early returns below leave no choice from a previous load.
    SucursalElegida.clear();
    try {
        ConfigurarControlDatos(cmbSucursal,
                               QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA WHERE CodigoMatriz = ? AND Tipo = 0"),
                               QStringLiteral("Codigo"), QStringLiteral("Nombre"), {normalizarCodigo(MatrizSucursal)});
    } catch (const std::exception& e) {
        msgError(e);
        cmbSucursal->clear(); // the list stays empty: no branch can be chosen
        return;
    }
    if (cmbSucursal->count() == 0)
        return;
    // When the proposed code selects nothing in the list, the first branch is taken instead.
    cmbSucursal->setTextoLigado(SucursalPropuesta);
    if (cmbSucursal->currentIndex() < 0)
        cmbSucursal->setCurrentIndex(0);
}

bool frmCargarSucursal::ValidarSucursal()
{
    // After a failed load no entry is current, so Aceptar shows the message and the dialog stays
    // open.
    if (cmbSucursal->currentIndex() < 0 || cmbSucursal->currentText().isEmpty()) {
        Mensajes::mostrar({diario::MsgCampoVacio, diario::TituloInformacion, Icono::Exclamacion, BtnAceptar, 0});
        cmbSucursal->setFocus();
        return false;
    }
    return true;
}

void frmCargarSucursal::AceptarSucursal()
{
    if (!ValidarSucursal())
        return;
    // The bound value is the branch's Codigo, not the Nombre the user sees.
    SucursalElegida = cmbSucursal->textoLigado().toString().trimmed();
    accept();
}

std::optional<QString> frmCargarSucursal::elegir(const QString& matriz, const QString& propuesta, QWidget* padre)
{
    frmCargarSucursal d(padre);
    d.SucursalPropuesta = propuesta;
    d.MatrizSucursal = matriz;
    d.cargar();
    // A code made of blanks was trimmed to empty, so it counts as no choice even after Aceptar.
    if (d.exec() != QDialog::Accepted || d.SucursalElegida.isEmpty())
        return std::nullopt;
    return d.SucursalElegida;
}

} // namespace lib
