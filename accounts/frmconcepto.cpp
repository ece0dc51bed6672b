/*
 * Lets the user enter, save, delete and print withholding concepts, each with paired PJ and PN
 * values. The constructor lays out the boxes, and Cargar gives the base window the statement that
 * lists the stored concepts. Saving runs through leerDatos, which turns box text into a
 * DatosConcepto or a refusal, and then through Conceptos, which stores it. Both steps report
 * through one Resultado, so Guardar has a single failure path. The two account boxes also start a
 * lookup that writes the chosen code back into the box that asked for it.
 */
#include "accounts/frmconcepto.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "accounts/controles.h"
#include "reports/encabezado.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Shared by the amount and percentage boxes; the refusal tells them apart by the object name it
// carries.
const QString MsgNoNumero = QStringLiteral("¡El campo debe ser tipo númerico!");

} // namespace

// Every widget gets Frame1 or the window as its parent, so Qt destroys them with the window and no
// destructor is needed. The object names matter beyond layout, because leerDatos puts them in its
// refusals.
frmConcepto::frmConcepto(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmConcepto"));
    setWindowTitle(QStringLiteral("Conceptos de Retención"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* g = new QGridLayout(Frame1);

    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), concepto::LargoCodigo);
    txtCodigo->setMaximumWidth(60);
    txtDescripcion = crearCaja(Frame1, QStringLiteral("txtDescripcion"), QStringLiteral("C_OB_Descripcion"),
                               concepto::LargoDescripcion);
    TxtBasePJ = crearCaja(Frame1, QStringLiteral("TxtBasePJ"), QStringLiteral("N_OB_BasePJ"), 0, CajaNumero);
    TxtBasePN = crearCaja(Frame1, QStringLiteral("TxtBasePN"), QStringLiteral("N_OB_BasePN"), 0, CajaNumero);
    TxtDeduccionPJ = crearCaja(Frame1, QStringLiteral("TxtDeduccionPJ"), QStringLiteral("N_OB_DeduccionPJ"), 0,
                               CajaNumero);
    TxtDeduccionPN = crearCaja(Frame1, QStringLiteral("TxtDeduccionPN"), QStringLiteral("N_OB_DeduccionPN"), 0,
                               CajaNumero);
    TxtPorcentajePJ = crearCaja(Frame1, QStringLiteral("TxtPorcentajePJ"), QStringLiteral("N_OB_PorcentajePJ"), 6,
                                CajaNumero);
    TxtPorcentajePN = crearCaja(Frame1, QStringLiteral("TxtPorcentajePN"), QStringLiteral("N_OB_PorcentajePN"), 6,
                                CajaNumero);
    txtAliasCodigoPJ = crearCaja(Frame1, QStringLiteral("txtAliasCodigoPJ"), QStringLiteral("C_OB_AliasCodigoPJ"),
                                 concepto::LargoAlias);
    txtAliasCodigoPN = crearCaja(Frame1, QStringLiteral("txtAliasCodigoPN"), QStringLiteral("C_OB_AliasCodigoPN"),
                                 concepto::LargoAlias);
    txtCuentaRetencionPJ = crearCaja<CajaBusqueda>(Frame1, QStringLiteral("txtCuentaRetencionPJ"),
                                                   QStringLiteral("N_OB_CuentaRetencionPJ"), concepto::LargoCuenta);
    txtCuentaRetencionPN = crearCaja<CajaBusqueda>(Frame1, QStringLiteral("txtCuentaRetencionPN"),
                                                   QStringLiteral("N_OB_CuentaRetencionPN"), concepto::LargoCuenta);
    // The lambda captures c by value, so each box keeps its own pointer after the loop ends and
    // its search writes into that same box.
    for (CajaBusqueda* c : {txtCuentaRetencionPJ, txtCuentaRetencionPN}) {
        c->setToolTip(QStringLiteral("Enter: buscar la cuenta"));
        connect(c, &CajaBusqueda::buscar, this, [this, c] { BuscarCuentaRetencion(c); });
    }

    g->addWidget(new QLabel(QStringLiteral("Código"), Frame1), 0, 0);
    g->addWidget(txtCodigo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), Frame1), 1, 0);
    g->addWidget(txtDescripcion, 1, 1, 1, 3);
    // One entry per grid row, PJ on the left and PN on the right. A new pair of values needs an
    // entry here, a place in the tab order below and a line in leerDatos.
    const struct {
        const char* rotuloPJ;
        QLineEdit* pj;
        const char* rotuloPN;
        QLineEdit* pn;
    } filas[] = {
        {"Base Persona Juridica   >=", TxtBasePJ, "Base Persona Natural   >=", TxtBasePN},
        {"Deducible Persona Juridica", TxtDeduccionPJ, "Deducible Persona Natural", TxtDeduccionPN},
        {"% Ret. Persona Juridica", TxtPorcentajePJ, "% Ret. Persona Natural", TxtPorcentajePN},
        {"Alias Codigo PJ", txtAliasCodigoPJ, "Alias Codigo PN", txtAliasCodigoPN},
        {"Cuenta Retencion PJ", txtCuentaRetencionPJ, "Cuenta Retencion PN", txtCuentaRetencionPN},
    };
    // Rows 0 and 1 hold the code and the name, so the pairs start at row 2. Only the last
    // addWidget of each pass advances f, which keeps all four widgets on one row: the bases land
    // on row 2 and the retention accounts on row 6.
    int f = 2;
    for (const auto& x : filas) {
        g->addWidget(new QLabel(QString::fromUtf8(x.rotuloPJ), Frame1), f, 0);
        g->addWidget(x.pj, f, 1);
        g->addWidget(new QLabel(QString::fromUtf8(x.rotuloPN), Frame1), f, 2);
        g->addWidget(x.pn, f++, 3);
    }
    g->setColumnMinimumWidth(1, 140);
    g->setColumnMinimumWidth(3, 140);
    l->addWidget(Frame1);
    l->addStretch();

    // Follows the grid row by row, PJ before PN, so Tab moves across each pair before going down.
    const QList<QWidget*> orden = {txtCodigo, txtDescripcion, TxtBasePJ, TxtBasePN, TxtDeduccionPJ, TxtDeduccionPN,
                                   TxtPorcentajePJ, TxtPorcentajePN, txtAliasCodigoPJ, txtAliasCodigoPN,
                                   txtCuentaRetencionPJ, txtCuentaRetencionPN};
    // Starts at 1 because each step links a box to the one before it; twelve boxes give eleven
    // links, the first from txtCodigo to txtDescripcion.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    declararControles(orden);
}

// The listing statement is built for the dialect of the main connection, so it has to be asked for
// at run time and cannot be a constant.
void frmConcepto::Cargar()
{
    cargarCatalogo(Conceptos::sqlListado(Conexion::principal().dialecto()));
}

// Stops at the first box that cannot be read, leaving d partly filled, so the caller must not use
// d after a refusal. Texts are copied exactly as typed, without trimming.
Resultado frmConcepto::leerDatos(DatosConcepto& d) const
{
    d.Codigo = txtCodigo->text();
    d.Descripcion = txtDescripcion->text();
    // Pairs each box with the member it fills, so one loop reads all the amounts. The percentages
    // need a second table because their members are Decimal, and a pointer to a Monto member
    // cannot refer to them.
    const struct {
        QLineEdit* caja;
        Monto DatosConcepto::*campo;
    } montos[] = {{TxtBasePJ, &DatosConcepto::BasePJ}, {TxtBasePN, &DatosConcepto::BasePN},
                  {TxtDeduccionPJ, &DatosConcepto::DeduccionPJ}, {TxtDeduccionPN, &DatosConcepto::DeduccionPN}};
    for (const auto& m : montos) {
        const std::optional<Monto> v = leerMontoCaja(m.caja->text());
        // Tests whether a value was read, not the value itself, so an amount of zero is accepted.
        if (!v)
            return Resultado::rechazo(MsgNoNumero, m.caja->objectName(), QStringLiteral("Error"));
        d.*m.campo = *v;
    }
    const struct {
        QLineEdit* caja;
        Decimal DatosConcepto::*campo;
    } porcentajes[] = {{TxtPorcentajePJ, &DatosConcepto::PorcentajePJ}, {TxtPorcentajePN, &DatosConcepto::PorcentajePN}};
    for (const auto& p : porcentajes) {
        const std::optional<Decimal> v = leerPorcentajeCaja(p.caja->text());
        if (!v)
            return Resultado::rechazo(MsgNoNumero, p.caja->objectName(), QStringLiteral("Error"));
        d.*p.campo = *v;
    }
    d.AliasCodigoPJ = txtAliasCodigoPJ->text();
    d.AliasCodigoPN = txtAliasCodigoPN->text();
    d.CuentaRetencionPJ = txtCuentaRetencionPJ->text();
    d.CuentaRetencionPN = txtCuentaRetencionPN->text();
    return Resultado::exito();
}

// Conceptos is reached only when leerDatos succeeds; otherwise its refusal stays in r and is the
// one shown. The second argument is true only while a new record is being entered. A refusal
// leaves the boxes as typed, so the user can correct them.
bool frmConcepto::Guardar()
{
    DatosConcepto d;
    Resultado r = leerDatos(d);
    if (r)
        r = Conceptos(Conexion::principal()).guardar(d, accionRegistro() == AccNuevo);
    if (!r) {
        r.mostrar(this);
        return false;
    }
    // The boxes show the stored form.
    TxtBasePJ->setText(d.BasePJ.toString());
    TxtBasePN->setText(d.BasePN.toString());
    TxtDeduccionPJ->setText(d.DeduccionPJ.toString());
    TxtDeduccionPN->setText(d.DeduccionPN.toString());
    // Percentages are written with an argument of 2, unlike the amounts above. The code, name,
    // alias and account boxes are not rewritten.
    TxtPorcentajePJ->setText(d.PorcentajePJ.toString(2));
    TxtPorcentajePN->setText(d.PorcentajePN.toString(2));
    return true;
}

// Deletes by the code in the box at that moment; no separate key of the loaded record is kept
// here.
bool frmConcepto::Eliminar() { return eliminado(Conceptos(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmConcepto::Imprimir() { imprimir(Conceptos::reporte(sesion()), "crpTablas.rpt", "Conceptos de Retención"); }

// Blank text selects the other form of the statement: for two spaces, trimmed() is empty and
// sqlBuscarCuenta receives false. The values are still built from the untrimmed text.
void frmConcepto::BuscarCuentaRetencion(QLineEdit* c)
{
    const QString t = c->text();
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(Conceptos::sqlBuscarCuenta(!t.trimmed().isEmpty()),
                                                                      Conceptos::valoresBuscarCuenta(t));
    // The list must be tested before first(), which may not be called on an empty list.
    if (!elegida.isEmpty() && !elegida.first().isEmpty()) {
        c->setText(elegida.first());
        // focusNextChild moves on from the widget that has the focus, so the box takes it back
        // first.
        c->setFocus();
        focusNextChild();
        return;
    }
    // Nothing was chosen: the text stays but is selected, so the next key typed replaces it.
    c->setFocus();
    c->selectAll();
}

LIBRANTA_VENTANA(frmConcepto, "frmConcepto", TipoVentana::Hija)

} // namespace lib
