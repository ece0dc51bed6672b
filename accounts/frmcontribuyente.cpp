/*
 * Lets the user keep a table of regimes, each a numeric code and a name. The constructor builds
 * the two boxes, Cargar hands the listing statement to the base window, and saving and deleting
 * pass the box texts to Regimenes on the main connection. After a successful save the code box is
 * rewritten as a plain number.
 */
#include "accounts/frmcontribuyente.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/controles.h"
#include "accounts/regimenes.h"
#include "reports/encabezado.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

frmContribuyente::frmContribuyente(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmContribuyente"));
    setWindowTitle(QStringLiteral("Regimen"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = new QLineEdit(Frame1);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    // A whole number 0-255: digits only, three at most.
    txtCodigo->setMaxLength(3);
    // The pattern also accepts an empty box and, with three digits, values such as 999, so typing
    // alone does not enforce the upper limit. The validator belongs to txtCodigo and is destroyed
    // with it.
    txtCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCodigo));
    txtCodigo->setMaximumWidth(80);
    txtNombre = new QLineEdit(Frame1);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(regimen::LargoNombre);
    txtNombre->setMinimumWidth(340);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    l->addWidget(Frame1);
    l->addStretch();
    asignarEtiqueta(txtCodigo, QStringLiteral("C_OB_Codigo"));
    asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
    mayusculasAlSalir(txtNombre);
    declararControles({txtCodigo, txtNombre});
}

void frmContribuyente::Cargar()
{
    cargarCatalogo(Regimenes::sqlListado());
}

// The code goes to Regimenes as text, and a refusal leaves both boxes untouched.
bool frmContribuyente::Guardar()
{
    const Resultado r = Regimenes(Conexion::principal()).guardar(txtCodigo->text(), txtNombre->text(),
                                                                 accionRegistro() == AccNuevo);
    if (!r) {
        r.mostrar(this);
        return false;
    }
    // Drops leading zeros after the save: a code read as 7 from "007" is shown as "7". If no
    // number can be read, the box keeps its text.
    if (const auto n = Regimenes::comoNumero(txtCodigo->text()))
        txtCodigo->setText(QString::number(*n));
    return true;
}

bool frmContribuyente::Eliminar() { return eliminado(Regimenes(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmContribuyente::Imprimir() { imprimir(Regimenes::reporte(sesion()), "crpTablas.rpt", "Regimen"); }

LIBRANTA_VENTANA(frmContribuyente, "frmContribuyente", TipoVentana::Hija)

} // namespace lib
