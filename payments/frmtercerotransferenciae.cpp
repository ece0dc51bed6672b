/*
 * Edits a third party together with its bank data in one record window. The constructor places the
 * shared third-party controls first and the bank group below them, and connects the two field
 * rules only once every control exists. Both rules act only while accionRegistro() says that a
 * record is being added or modified, so browsing leaves the fields alone. Guardar gathers the
 * controls into one DatosTercero, has Beneficiarios store it and then shows the normalized texts.
 */
#include "payments/frmtercerotransferenciae.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "payments/bancos.h"
#include "payments/beneficiarios.h"
#include "reports/encabezado.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// The bank fields' tags: required while transfers are allowed.
struct CampoBancario {
    // Column name without its prefix: aplicarTransferencia puts "C_OB_" or "C_NO_" before it to
    // form the control's tag.
    const char* columna;
    QWidget* control;
};
} // namespace

frmTerceroTransferenciaE::frmTerceroTransferenciaE(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmTerceroTransferenciaE"));
    setWindowTitle(QStringLiteral("Datos Bancarios de Beneficiarios"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    construirControles(this, l, false);
    crearBancarios(l);
    l->addStretch();
    for (QWidget* w : controlesEnOrden())
        enterComoTab(w);
    declararControles(controlesEnOrden()
                      << chkTransferencia << txtCuenta << cmbBancos << cmbTipoCuenta << txtEmail << txtContacto);
    // clicked comes from the user's click and not from setChecked(), so loading a row does not run
    // the rule here; DespuesDeNavegar runs it for a record that is opened for editing.
    connect(chkTransferencia, &QCheckBox::clicked, this, [this] { aplicarTransferencia(); });
    // textChanged also fires when code sets the text, which is why proponerBanco tests the action
    // itself.
    connect(txtCuenta, &QLineEdit::textChanged, this, [this] { proponerBanco(); });
}

void frmTerceroTransferenciaE::crearBancarios(QBoxLayout* lay)
{
    auto* marco = new QGroupBox(QStringLiteral("Datos Bancarios"), this);
    auto* g = new QGridLayout(marco);
    chkTransferencia = crearCasilla(marco, QStringLiteral("chkTransferencia"), QStringLiteral("Permite Transferencia Elect."),
                                    QStringLiteral("C_NO_TransferenciaElectronica"));
    txtCuenta = crearCaja(marco, QStringLiteral("txtCuenta"), QStringLiteral("C_NO_CuentaBanco"), tercero::LargoCuentaBanco,
                          validadorDigitos(), CajaEnterAvanza);
    cmbBancos = new ComboDatos(marco);
    cmbBancos->setObjectName(QStringLiteral("cmbBancos"));
    asignarEtiqueta(cmbBancos, QStringLiteral("C_NO_CodigoBanco"));
    cmbTipoCuenta = new ComboDatos(marco);
    cmbTipoCuenta->setObjectName(QStringLiteral("cmbTipoCuenta"));
    asignarEtiqueta(cmbTipoCuenta, QStringLiteral("C_NO_TipoCuentaBanco"));
    txtEmail = crearCaja(marco, QStringLiteral("txtEmail"), QStringLiteral("C_NO_Email"), tercero::LargoEmail, CajaEnterAvanza);
    txtContacto = crearCaja(marco, QStringLiteral("txtContacto"), QStringLiteral("C_NO_Contacto"), tercero::LargoContacto,
                            CajaEnterAvanza);
    // These three are not built by crearCaja with CajaEnterAvanza, so Enter is made to act as Tab
    // on them here.
    for (QWidget* w : QList<QWidget*>{cmbBancos, cmbTipoCuenta, chkTransferencia})
        enterComoTab(w);
    txtCuenta->setMinimumWidth(200);
    cmbBancos->setMinimumWidth(280);
    g->addWidget(chkTransferencia, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Nº Cuenta"), marco), 1, 0);
    g->addWidget(txtCuenta, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo"), marco), 1, 2, Qt::AlignRight);
    g->addWidget(cmbTipoCuenta, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Banco"), marco), 2, 0);
    g->addWidget(cmbBancos, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Email"), marco), 3, 0);
    g->addWidget(txtEmail, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Contacto"), marco), 4, 0);
    g->addWidget(txtContacto, 4, 1, 1, 3);
    g->setColumnStretch(3, 1);
    lay->addWidget(marco);
}

void frmTerceroTransferenciaE::Cargar()
{
    Conexion& c = Conexion::principal();
    CargarRegimenes();
    cmbBancos->cargar(c, bancos::sqlLista(false), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                      bancos::valoresLista(false));
    cmbTipoCuenta->cargar(c, bancos::sqlTiposCuenta(), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                          bancos::valoresTiposCuenta());
    setColumnaClave(QStringLiteral("T.Codigo")); // the lookup joins REGIMEN, which has a Codigo too
    cargarCatalogo(Terceros::sqlListadoBancario());
}

// The result flag can be ignored because aplicarTransferencia looks at accionRegistro() itself and
// does nothing outside adding and modifying.
void frmTerceroTransferenciaE::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccNuevo || codigo == AccModificar)
        aplicarTransferencia();
}

// Retags and enables the five bank fields by the check box. With the box ticked, txtCuenta carries
// "C_OB_CuentaBanco"; with it clear, "C_NO_CuentaBanco". Clearing the box also erases what was
// typed, and ticking it again does not bring that back.
void frmTerceroTransferenciaE::aplicarTransferencia()
{
    if (accionRegistro() != AccNuevo && accionRegistro() != AccModificar)
        return;
    const bool permite = chkTransferencia->isChecked();
    const QList<CampoBancario> campos = {{"CuentaBanco", txtCuenta}, {"CodigoBanco", cmbBancos},
                                         {"TipoCuentaBanco", cmbTipoCuenta}, {"Email", txtEmail},
                                         {"Contacto", txtContacto}};
    for (const CampoBancario& k : campos) {
        k.control->setEnabled(permite);
        asignarEtiqueta(k.control, (permite ? QStringLiteral("C_OB_") : QStringLiteral("C_NO_")) + QLatin1String(k.columna));
    }
    if (permite)
        return;
    // Emptying a filled account fires proponerBanco while the record is still being edited. The
    // bank combo is emptied after it, so no proposal made on the way can remain.
    txtCuenta->clear();
    txtEmail->clear();
    txtContacto->clear();
    cmbBancos->setTextoLigado(QVariant());
    cmbTipoCuenta->setTextoLigado(QVariant());
}

void frmTerceroTransferenciaE::proponerBanco()
{
    if (accionRegistro() != AccNuevo && accionRegistro() != AccModificar)
        return;   // a record being shown keeps what is stored
    const QString codigo = Beneficiarios::bancoPropuesto(txtCuenta->text());
    // An account with no proposed bank leaves the combo as it is, including a bank proposed
    // earlier for another number.
    if (!codigo.isEmpty() && codigo != cmbBancos->textoLigado().toString())
        cmbBancos->setTextoLigado(codigo);
}

bool frmTerceroTransferenciaE::Guardar()
{
    DatosTercero d = datosTercero();
    d.TransferenciaElectronica = chkTransferencia->isChecked();
    d.CuentaBanco = txtCuenta->text();
    d.CodigoBanco = cmbBancos->textoLigado().toString();
    // A combo with nothing chosen must be stored as SinTipoCuenta; toInt() on a null value would
    // give 0 instead.
    d.TipoCuentaBanco = cmbTipoCuenta->textoLigado().isNull() ? int(tercero::SinTipoCuenta)
                                                              : cmbTipoCuenta->textoLigado().toInt();
    d.Email = txtEmail->text();
    d.Contacto = txtContacto->text();
    // On refusal the controls keep what was typed, so the user can correct it and save again.
    if (!guardado(this, d, Beneficiarios(Conexion::principal()).guardar(d, accionRegistro() == AccNuevo)))
        return false;
    // d still holds the raw texts at this point, so they are normalized here for display. A field
    // left without a value is shown as an empty box.
    const DatosTercero n = Terceros::normalizar(d);
    txtCuenta->setText(n.CuentaBanco.value_or(QString()));
    txtEmail->setText(n.Email.value_or(QString()));
    txtContacto->setText(n.Contacto.value_or(QString()));
    return true;
}

bool frmTerceroTransferenciaE::Eliminar()
{
    // Refused while transfers or ledger lines name the third party (their
    // foreign keys).
    return eliminado(Terceros(Conexion::principal()).eliminar(txtCodigo->text()));
}

void frmTerceroTransferenciaE::Imprimir()
{
    imprimir(Terceros::reporte(txtCodigo->text(), sesion()), "crpTercero.rpt", "Terceros");
}

LIBRANTA_VENTANA(frmTerceroTransferenciaE, "frmTerceroTransferenciaE", TipoVentana::Hija)

} // namespace lib
