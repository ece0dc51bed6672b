/*
 * Carries one transfer at a time between the register and the window's controls, and switches
 * fields and toolbar buttons by action and status. SeleccionarComprobante and CargarDatos both
 * fill the screen through mostrar, and datosTecleados gathers the controls again for Guardar.
 * Cargar has to fill registro_ before any of this, and does so only for a head company. While
 * cargando_ is true the two change rules return at once, so code that fills fields raises it
 * first. fijarStatus can only disable buttons; CargarDatos is where a registered row gets them
 * back.
 */
#include "payments/frmtransferenciaelectronica.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/controles.h"
#include "accounts/terceros.h"
#include "database/conexion.h"
#include "payments/bancos.h"
#include "services/compat.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/opciones.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Used both when a row is shown and after a save, so the amount looks the same in either case.
QString formatoPantalla(const Monto& m) { return m.formatear(compat::separadorMiles(), compat::separadorDecimal()); }

// Statement of the beneficiary lookup (B1): transfer-enabled third parties
// whose code begins with the typed text, by name.
const QString kSqlBeneficiarios = QStringLiteral(
    "SELECT Codigo,Nombre,CuentaBanco,CodigoBanco,Email,Contacto FROM TERCERO WHERE Codigo like ? AND  Codigo <> '*' "
    "AND TransferenciaElectronica=1 ORDER BY Nombre ");

} // namespace

frmTransferenciaElectronica::frmTransferenciaElectronica(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmTransferenciaElectronica"));
    setWindowTitle(QStringLiteral("Transferencia Electronica"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* pagina = new QWidget(SSTab1);
    // The layout has to exist before crearMovimiento and crearDetalle run, since each adds its
    // group box through pagina->layout().
    auto* lp = new QVBoxLayout(pagina);
    crearMovimiento(pagina);
    crearDetalle(pagina);
    lp->addStretch();
    SSTab1->addTab(pagina, QStringLiteral("Transferencia"));
    l->addWidget(SSTab1);
    // Untagged: the window checks and writes its fields itself.
    declararControles({txtTipoComprobante, txtNumeroComprobante, txtFecha, txtSecuencia, txtCuenta, txtNombreCuenta,
                       txtNumeroCuentaEmpresa, txtProveedor, txtNombreProveedor, txtNumeroCuentaProveedor, cmbBancos,
                       txtEmail, txtContacto, txtMonto, txtFechaValor, txtObservacion});
    // Connected after all controls are built, so their initial values run no rule. From here on
    // dateChanged and textChanged also fire on changes made by code, which is what cargando_ is
    // for.
    connect(txtFechaValor, &QDateEdit::dateChanged, this, [this] { alCambiarFechaValor(); });
    connect(txtProveedor, &CajaBusqueda::buscar, this, [this] { BuscarTercero(); });
    connect(txtProveedor, &QLineEdit::textChanged, this, [this] { alCambiarBeneficiario(); });
}

frmTransferenciaElectronica::~frmTransferenciaElectronica() = default;

void frmTransferenciaElectronica::crearMovimiento(QWidget* pagina)
{
    auto* marco = new QGroupBox(QStringLiteral("Movimiento Contable"), pagina);
    auto* g = new QGridLayout(marco);
    txtTipoComprobante = crearCaja(marco, QStringLiteral("txtTipoComprobante"), QString(), 3, CajaSoloLectura);
    txtTipoComprobante->setMaximumWidth(60);
    txtNumeroComprobante = crearCaja(marco, QStringLiteral("txtNumeroComprobante"), QString(), 10, CajaSoloLectura);
    txtNumeroComprobante->setMaximumWidth(110);
    txtFecha = crearSelectorFecha(marco, QStringLiteral("txtFecha"), QString(), CajaEnterAvanza);
    txtSecuencia = crearCaja(marco, QStringLiteral("txtSecuencia"), QString(), 10, CajaSoloLectura | CajaNumero);
    txtSecuencia->setMaximumWidth(90);
    lblStatus = new QLabel(marco);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont f = lblStatus->font();
    f.setBold(true);
    lblStatus->setFont(f);
    lblStatus->setStyleSheet(QStringLiteral("color: #a00000;"));
    g->addWidget(new QLabel(QStringLiteral("Comprobante"), marco), 0, 0);
    g->addWidget(txtTipoComprobante, 0, 1);
    g->addWidget(txtNumeroComprobante, 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Secuencia"), marco), 0, 4, Qt::AlignRight);
    g->addWidget(txtSecuencia, 0, 5);
    g->addWidget(lblStatus, 0, 6);
    g->setColumnStretch(6, 1);
    pagina->layout()->addWidget(marco);
}

void frmTransferenciaElectronica::crearDetalle(QWidget* pagina)
{
    auto* marco = new QGroupBox(QStringLiteral("Detalle de la Transferencia"), pagina);
    auto* g = new QGridLayout(marco);
    txtCuenta = crearCaja(marco, QStringLiteral("txtCuenta"), QString(), 12, CajaSoloLectura);
    txtNombreCuenta = crearCaja(marco, QStringLiteral("txtNombreCuenta"), QString(), 0, CajaSoloLectura);
    txtNumeroCuentaEmpresa = crearCaja(marco, QStringLiteral("txtNumeroCuentaEmpresa"), QString(), 20, CajaSoloLectura);
    // The pattern accepts any text without an asterisk; kSqlBeneficiarios leaves out the code "*"
    // in the same way. This box is a CajaBusqueda because its buscar signal opens the beneficiary
    // lookup.
    txtProveedor = crearCaja<CajaBusqueda>(marco, QStringLiteral("txtProveedor"), QString(), tercero::LargoCodigo,
                                           new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*]*"))),
                                           CajaMayusculas);
    txtNombreProveedor = crearCaja(marco, QStringLiteral("txtNombreProveedor"), QString(), 0, CajaSoloLectura);
    txtNumeroCuentaProveedor = crearCaja(marco, QStringLiteral("txtNumeroCuentaProveedor"), QString(),
                                         tercero::LargoCuentaBanco, CajaSoloLectura);
    cmbBancos = new ComboDatos(marco);
    cmbBancos->setObjectName(QStringLiteral("cmbBancos"));
    txtEmail = crearCaja(marco, QStringLiteral("txtEmail"), QString(), tercero::LargoEmail, CajaSoloLectura);
    txtContacto = crearCaja(marco, QStringLiteral("txtContacto"), QString(), tercero::LargoContacto, CajaSoloLectura);
    // Not read-only, unlike the account and beneficiary boxes above; whether it can be edited at a
    // given moment is decided by bloquearCampos.
    txtMonto = crearCaja(marco, QStringLiteral("txtMonto"), QString(), 24,
                         CajaEnterAvanza | CajaNumero | CajaSeleccionaAlEntrar);
    txtFechaValor = crearSelectorFecha(marco, QStringLiteral("txtFechaValor"), QString(), CajaEnterAvanza);
    txtObservacion = crearCaja(marco, QStringLiteral("txtObservacion"), QString(), transferencia::LargoObservacion,
                               CajaEnterAvanza);
    // f is the current grid row, and the f++ in the last widget of a row moves on to the next. For
    // example, txtCuenta and txtNombreCuenta both land in row 0 and the company's account number
    // then starts row 1. A widget added to an existing row must therefore come before that row's
    // f++.
    int f = 0;
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), marco), f, 0);
    g->addWidget(txtCuenta, f, 1);
    g->addWidget(txtNombreCuenta, f++, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Numero"), marco), f, 0);
    g->addWidget(txtNumeroCuentaEmpresa, f++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cédula / Rif"), marco), f, 0);
    g->addWidget(txtProveedor, f, 1);
    g->addWidget(txtNombreProveedor, f++, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Numero"), marco), f, 0);
    g->addWidget(txtNumeroCuentaProveedor, f, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Banco"), marco), f, 3, Qt::AlignRight);
    g->addWidget(cmbBancos, f++, 4);
    g->addWidget(new QLabel(QStringLiteral("Email"), marco), f, 0);
    g->addWidget(txtEmail, f++, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Contacto"), marco), f, 0);
    g->addWidget(txtContacto, f++, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Monto"), marco), f, 0);
    g->addWidget(txtMonto, f, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha Valor"), marco), f, 3, Qt::AlignRight);
    g->addWidget(txtFechaValor, f++, 4);
    g->addWidget(new QLabel(QStringLiteral("Observación"), marco), f, 0);
    g->addWidget(txtObservacion, f++, 1, 1, 4);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(4, 1);
    txtCuenta->setMinimumWidth(120);
    txtProveedor->setMinimumWidth(120);
    txtNumeroCuentaEmpresa->setMinimumWidth(190);
    txtNumeroCuentaProveedor->setMinimumWidth(190);
    cmbBancos->setMinimumWidth(240);
    txtMonto->setMinimumWidth(150);
    txtNombreCuenta->setMinimumWidth(220);
    pagina->layout()->addWidget(marco);
}

void frmTransferenciaElectronica::Cargar()
{
    Sesion& s = sesion();
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    // Only a head company pays by transfer.
    if (normalizarCodigo(s.MatrizActual) != normalizarCodigo(s.EmpresaActual)) {
        // Leaves before registro_ is filled. Guardar, Eliminar and Buscar test for that and do
        // nothing without a register.
        msgExclamacion(transferencia::MsgSoloMatriz);
        descargar();
        return;
    }
    Conexion& c = Conexion::principal();
    // The candidate and transfer lists keep the company and period of this
    // moment: a change of period takes effect when the window opens again.
    registro_.emplace(c, s.EmpresaActual, s.MatrizActual, s.UsuarioActual, s.AnoProceso, s.MesProceso);
    // Uses the register for its statement and values, so it can only follow the emplace above.
    abrirConsulta(registro_->sqlUltima(), registro_->valores());
    setSqlBusqueda(QString());
    cmbBancos->cargar(c, bancos::sqlLista(true), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                      bancos::valoresLista(true));
    CargarBarra(s.NodoActual, *this);
    Protocolo::DeshabilitarGenerico(*this);
    fijarStatus(QString());
    // Comes after CargarBarra because both branches may disable buttons of that toolbar: the first
    // through fijarStatus when the row is locked, the second because there is no row to modify,
    // delete or look up.
    if (rcsConsulta() && rcsConsulta()->cantidad() > 0) {
        CargarStatus();
    } else {
        for (const QString& k : {opcion::Modificar, opcion::Eliminar, opcion::Buscar})
            tlbregistro()->habilitar(k, false);
    }
    SSTab1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- record actions

void frmTransferenciaElectronica::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    // Runs after the record action, so accionRegistro() already tells bloquearCampos whether the
    // fields are to be opened or locked.
    switch (codigo) {
    case AccNuevo:
        fijarStatus(QString());
        // On false the new row has already been cancelled inside SeleccionarComprobante, so the
        // fields must not be opened or focused for it.
        if (!SeleccionarComprobante())
            return;
        bloquearCampos();
        txtMonto->setFocus();
        // With the proposed amount selected, the first key typed replaces it.
        txtMonto->selectAll();
        break;
    case AccModificar:
        bloquearCampos();
        txtMonto->setFocus();
        txtMonto->selectAll();
        break;
    case AccEliminar:
        // Deleting the last row leaves the window as Cargar leaves it on an empty list, with the
        // same three buttons off.
        if (!rcsConsulta() || rcsConsulta()->cantidad() == 0)
            for (const QString& k : {opcion::Modificar, opcion::Eliminar, opcion::Buscar})
                tlbregistro()->habilitar(k, false);
        break;
    case AccCancelar:
        // An empty sequence box means that no transfer is on screen, so there is no status to look
        // up again.
        if (!txtSecuencia->text().trimmed().isEmpty())
            CargarStatus();
        bloquearCampos();
        break;
    default:
        break;
    }
}

// Locks the voucher, account and beneficiary fields whatever the action, and opens amount, value
// date and observation only while adding or modifying. alCambiarFechaValor relies on this: it
// takes a disabled value date as a sign that nobody is editing.
void frmTransferenciaElectronica::bloquearCampos()
{
    for (QWidget* w : QList<QWidget*>{txtTipoComprobante, txtNumeroComprobante, txtFecha, txtSecuencia, txtCuenta,
                                      txtNombreCuenta, txtNumeroCuentaEmpresa, txtProveedor, txtNombreProveedor,
                                      txtNumeroCuentaProveedor, cmbBancos, txtEmail, txtContacto})
        w->setEnabled(false);
    const bool editando = accionRegistro() == AccNuevo || accionRegistro() == AccModificar;
    for (QWidget* w : QList<QWidget*>{txtMonto, txtFechaValor, txtObservacion})
        w->setEnabled(editando);
}

// Lets the user pick a voucher and fills the window with the register's proposal for it. It
// dereferences registro_ directly, so Cargar must have completed. Returns false once the new row
// has been abandoned.
bool frmTransferenciaElectronica::SeleccionarComprobante()
{
    const QStringList elegida =
        Protocolo::principal().mostrarCatalogo(registro_->sqlCandidatos(), registro_->valoresCandidatos());
    const std::optional<Candidato> k = Candidato::desdeTextos(elegida);
    if (!k) {
        // Nothing chosen: the new row is abandoned.
        Protocolo::principal().OpcionMenu(*this, opcion::Cancelar);
        return false;
    }
    mostrar(registro_->propuesta(*k));
    fijarStatus(QString());
    return true;
}

// Fills every field from one record with cargando_ raised. Without the flag, setting a value date
// that the rule rejects would, in an enabled field, replace it with the voucher's date and show a
// message while the row is merely being displayed.
void frmTransferenciaElectronica::mostrar(const DatosTransferencia& d)
{
    cargando_ = true;
    txtTipoComprobante->setText(d.TipoComprobante);
    txtNumeroComprobante->setText(d.NumeroComprobante);
    txtFecha->setDate(d.Fecha);
    txtSecuencia->setText(QString::number(d.Secuencia));
    txtCuenta->setText(d.Cuenta);
    txtNombreCuenta->setText(d.NombreCuenta);
    txtNumeroCuentaEmpresa->setText(d.NumeroCuentaEmpresa);
    txtProveedor->setText(d.Tercero);
    txtNombreProveedor->setText(d.NombreTercero);
    txtNumeroCuentaProveedor->setText(d.NumeroCuentaTercero);
    cmbBancos->setTextoLigado(d.CodigoBancoTercero);
    txtEmail->setText(d.Email);
    txtContacto->setText(d.Contacto);
    txtMonto->setText(formatoPantalla(d.Monto));
    txtFechaValor->setDate(d.FechaValor);
    txtObservacion->setText(d.Observacion);
    cargando_ = false;
}

// Reads back what mostrar put on screen plus the user's edits. Sequence, status and the two names
// are not copied and keep their defaults, so callers must not rely on them in the result.
DatosTransferencia frmTransferenciaElectronica::datosTecleados() const
{
    DatosTransferencia d;
    d.TipoComprobante = txtTipoComprobante->text().trimmed();
    d.NumeroComprobante = txtNumeroComprobante->text().trimmed();
    d.Fecha = txtFecha->date();
    d.Cuenta = txtCuenta->text().trimmed();
    d.NumeroCuentaEmpresa = txtNumeroCuentaEmpresa->text().trimmed();
    d.Tercero = txtProveedor->text().trimmed();
    d.NumeroCuentaTercero = txtNumeroCuentaProveedor->text().trimmed();
    d.CodigoBancoTercero = cmbBancos->textoLigado().toString();
    d.Email = txtEmail->text().trimmed();
    d.Contacto = txtContacto->text().trimmed();
    // A blank box counts as "0". An unreadable text would silently become a default Monto here, so
    // Guardar rejects such text before calling this method.
    d.Monto = leerMontoCaja(txtMonto->text().trimmed().isEmpty() ? QStringLiteral("0") : txtMonto->text()).value_or(Monto());
    d.FechaValor = txtFechaValor->date();
    d.Observacion = txtObservacion->text();
    return d;
}

bool frmTransferenciaElectronica::Guardar()
{
    if (!registro_)
        return false;
    const int accion = accionRegistro();
    // Reports success, so a save asked for outside adding or modifying does not look like a
    // failure to the caller.
    if (accion != AccNuevo && accion != AccModificar)
        return true; // nothing to write
    // A blank amount passes this test and reaches the register as zero; only text that cannot be
    // read as an amount is stopped here, with txtMonto named as the field at fault.
    if (!txtMonto->text().trimmed().isEmpty() && !leerMontoCaja(txtMonto->text())) {
        Resultado::rechazo(QStringLiteral("¡El campo debe ser tipo númerico!"), QStringLiteral("txtMonto"),
                           QStringLiteral("Error"))
            .mostrar(this);
        return false;
    }
    const DatosTransferencia d = datosTecleados();
    const Resultado r = accion == AccNuevo ? registro_->registrar(d) : registro_->modificar(d);
    // The result is shown whether the register accepted the row or refused it.
    r.mostrar(this);
    // Only an accepted amount is rewritten in display format; after a refusal the text stays as
    // the user typed it.
    if (r.ok())
        txtMonto->setText(formatoPantalla(d.Monto));
    return r.ok();
}

bool frmTransferenciaElectronica::Eliminar()
{
    if (!registro_)
        return false;
    // The row is identified by voucher type, number and date as shown on screen, the same three
    // values that CargarDatos reads it by.
    return eliminado(registro_->eliminar(txtTipoComprobante->text().trimmed(), txtNumeroComprobante->text().trimmed(),
                                         txtFecha->date()));
}

void frmTransferenciaElectronica::Buscar()
{
    if (!registro_)
        return;
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(registro_->sqlTransferencias(), registro_->valores());
    // value(0) gives an empty text for an empty list too, so this also covers a catalogue closed
    // without a choice.
    if (elegida.value(0).trimmed().isEmpty())
        return;
    // Depends on the column order of sqlTransferencias(): type, number, then the date as text,
    // which fechaDeLista converts.
    CargarDatos(elegida.value(0), elegida.value(1), transferencia::fechaDeLista(elegida.value(2)));
}

// ---------------------------------------------------------------- rows and status

void frmTransferenciaElectronica::CargarStatus()
{
    Recordset* r = rcsConsulta();
    // Without a row under the cursor there is no voucher to ask about. The label is emptied so
    // that the status of an earlier row does not stay on screen.
    if (!registro_ || !r || r->cantidad() == 0 || r->eof() || r->bof()) {
        fijarStatus(QString());
        return;
    }
    // The status is asked of the register by the row's key instead of being taken from the open
    // query.
    const std::optional<int> s = registro_->status(r->texto(QStringLiteral("TipoComprobante")),
                                                   r->texto(QStringLiteral("NumeroComprobante")),
                                                   r->fecha(QStringLiteral("Fecha")));
    fijarStatus(s ? transferencia::textoStatus(*s, lblStatus->text()) : QString());
}

void frmTransferenciaElectronica::CargarDatos(const QString& tipo, const QString& numero, const QDate& fecha)
{
    // Reads the row through the register and leaves the cursor of rcsConsulta() where it was. When
    // no row is found, only the status label is emptied and the fields keep their previous
    // contents.
    const std::optional<DatosTransferencia> d = registro_->leer(tipo, numero, fecha);
    if (!d) {
        fijarStatus(QString());
        return;
    }
    mostrar(*d);
    const bool registrada = d->Status == transferencia::Registrada;
    // Any other status changes neither the label nor the buttons.
    if (registrada || transferencia::bloqueada(d->Status)) {
        fijarStatus(transferencia::textoStatus(d->Status));
        // Must follow fijarStatus, which cannot enable anything. For example, showing a processed
        // row turns Modificar and Eliminar off; when a registered row is shown next, registrada is
        // true and these two lines turn them on again.
        tlbregistro()->habilitar(opcion::Modificar, registrada);
        tlbregistro()->habilitar(opcion::Eliminar, registrada);
    }
}

void frmTransferenciaElectronica::fijarStatus(const QString& texto)
{
    lblStatus->setText(texto);
    // Recognizes a locked row by its wording, so callers have to pass exactly what textoStatus
    // returns. Any other text, the empty one included, leaves the buttons as they were.
    if (texto == transferencia::textoStatus(transferencia::EnRevision)
        || texto == transferencia::textoStatus(transferencia::Procesada)) {
        tlbregistro()->habilitar(opcion::Modificar, false);
        tlbregistro()->habilitar(opcion::Eliminar, false);
    }
}

// ---------------------------------------------------------------- field rules

void frmTransferenciaElectronica::alCambiarFechaValor()
{
    // Checks only dates changed in an editable field, not those set by mostrar or by the
    // correction below.
    if (cargando_ || !txtFechaValor->isEnabled())
        return;
    if (RegistroTransferencias::fechaValorValida(txtFechaValor->date(), txtFecha->date()))
        return;
    // setDate fires dateChanged again; the flag keeps the correction from re-entering this rule.
    cargando_ = true;
    txtFechaValor->setDate(txtFecha->date());
    cargando_ = false;
    // Shown last, when the field already holds the voucher's date again.
    msgInformacion(transferencia::MsgFechaValor);
}

void frmTransferenciaElectronica::BuscarTercero()
{
    // The lookup opens only for an empty code during a record action; otherwise the focus just
    // moves on to the next field.
    if (accionRegistro() == AccNinguna || !txtProveedor->text().trimmed().isEmpty()) {
        enfocarSiguiente(txtProveedor);
        return;
    }
    // The box is blank at this point, so an empty one gives the pattern "%" and lists every
    // transfer-enabled third party. The values used below follow the column order of the SELECT:
    // code, name, account, bank, email, contact.
    const QStringList e = Protocolo::principal().mostrarCatalogo(
        kSqlBeneficiarios, {txtProveedor->text() + QLatin1Char('%'), QStringLiteral("SinMsj")});
    // Keeps alCambiarBeneficiario from reacting to the code set below. Both ways out have to lower
    // the flag again, or the field rules would stay switched off.
    cargando_ = true;
    if (!e.value(0).isEmpty()) {
        txtProveedor->setText(e.value(0));
        txtNombreProveedor->setText(e.value(1));
        txtNumeroCuentaProveedor->setText(e.value(2).trimmed());
        cmbBancos->setTextoLigado(e.value(3).trimmed());
        txtEmail->setText(e.value(4).trimmed());
        txtContacto->setText(e.value(5).trimmed());
        cargando_ = false;
        enfocarSiguiente(txtProveedor);
        return;
    }
    // Nothing was chosen: the data of any earlier beneficiary are removed and the focus returns to
    // the code.
    for (QLineEdit* t : {txtNombreProveedor, txtNumeroCuentaProveedor, txtEmail, txtContacto})
        t->clear();
    cmbBancos->setTextoLigado(QVariant());
    cargando_ = false;
    txtProveedor->setFocus();
}

void frmTransferenciaElectronica::alCambiarBeneficiario()
{
    // A beneficiary typed anew while modifying: its data come from the lookup.
    if (cargando_ || accionRegistro() != AccModificar)
        return;
    // These values belong to the previous code. Left in place, datosTecleados would combine the
    // old account, bank and contact with the new beneficiary.
    for (QLineEdit* t : {txtNombreProveedor, txtNumeroCuentaProveedor, txtEmail, txtContacto})
        t->clear();
    cmbBancos->setTextoLigado(QVariant());
}

LIBRANTA_VENTANA(frmTransferenciaElectronica, "frmTransferenciaElectronica", TipoVentana::Hija)

} // namespace lib
