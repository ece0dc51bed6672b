/*
 * Shows and edits one IVA withholding voucher, with the rules kept in modelo_ and the widgets
 * holding texts, dates and choices. leer copies the controls into the model's form `f`, a model
 * operation changes it, and mostrar copies it back; paso bundles the three steps. Cargar creates
 * the model, so it has to run before the handlers connected in the constructor can do their work.
 * The record actions (save, delete, search, approve) follow the same path and then reopen the
 * query or refresh the buttons where the voucher on show has changed.
 */
#include "withholding/frmcomprobanteretencion.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "accounts/frmterceros.h"
#include "database/conexion.h"
#include "grid/frmcmddlgspr.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"
#include "reports/imprimir.h"
#include "withholding/codigos.h"
#include "withholding/impresionretencion.h"

namespace lib {

namespace {

// Amount and rate boxes: digits, the points of the shown form and one
// decimal comma (the program's own convention, not the locale's).
QValidator* validadorMonto()
{
    // Up to two decimals after a single comma: "1.234,56" and an empty text pass, "1,234" does
    // not. The position of the points is not checked here, so "1.2.3" passes too.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]{0,2})?")));
}
// A rate has no thousands point: "16,00" and "100" pass, while "16.5" is refused.
QValidator* validadorTasa() { return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}(,[0-9]{0,2})?"))); }

QLabel* etiqueta(QWidget* padre, const QString& texto) { return new QLabel(texto, padre); }

} // namespace

// Builds the widgets and nothing else; modelo_ does not exist until Cargar. The four crear
// functions must run before declararControles, which takes the pointers they set.
frmComprobanteRetencion::frmComprobanteRetencion(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmComprobanteRetencion"));
    setWindowTitle(QStringLiteral("Comprobante de Retención (IVA)"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    l->addWidget(crearCabecera());
    l->addWidget(crearProveedor());
    l->addWidget(crearDocumento());
    l->addWidget(crearMontos());
    l->addStretch();
    setMinimumWidth(860);
    // The amount boxes are tagged as texts: their numbers are read by the
    // model in the program's convention, not by the shell in the locale's.
    declararControles({txtSecuencia, TxtMes, txtAno, txtFechaEmision, txtProveedor, txtNombreProveedor, txtTelefono,
                       txtFecha, txtFechaRecibido, txtNumeroFactura, txtControlFactura, txtNotaDebito, txtNotaCredito,
                       txtFacturaAfectada, CboTransaccion, cboTipoOperacion, txtExpediente, txtCompraExenta,
                       txtBaseImponible, txtAlicuota, txtImpuesto, fraImpuesto, fraPorcentaje, txtPorcentajeRetencion});
}

frmComprobanteRetencion::~frmComprobanteRetencion() = default;

QWidget* frmComprobanteRetencion::crearCabecera()
{
    auto* w = new QWidget(this);
    auto* g = new QHBoxLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    txtAno = crearCaja(w, QStringLiteral("txtAno"), QStringLiteral("C_NO_Ano"), 10, CajaNumero);
    TxtMes = crearCaja(w, QStringLiteral("TxtMes"), QStringLiteral("C_NO_Mes"), 10, CajaNumero);
    txtSecuencia = crearCaja(w, QStringLiteral("txtSecuencia"), QStringLiteral("C_NO_Secuencia"), 10, CajaNumero);
    txtAno->setMaximumWidth(60);
    TxtMes->setMaximumWidth(40);
    txtSecuencia->setMaximumWidth(90);
    txtFechaEmision = crearSelectorFecha(w, QStringLiteral("txtFechaEmision"), QStringLiteral("F_OB_FechaEmision"), CajaEnterAvanza);
    lblAprobado = new QLabel(w);
    lblAprobado->setObjectName(QStringLiteral("lblAprobado"));
    QFont f = lblAprobado->font();
    f.setBold(true);
    lblAprobado->setFont(f);
    g->addWidget(etiqueta(w, QStringLiteral("Nº Comprobante")));
    g->addWidget(txtAno);
    g->addWidget(TxtMes);
    g->addWidget(txtSecuencia);
    g->addSpacing(16);
    g->addWidget(etiqueta(w, QStringLiteral("Fecha Emisión")));
    g->addWidget(txtFechaEmision);
    g->addStretch();
    g->addWidget(lblAprobado);
    return w;
}

QGroupBox* frmComprobanteRetencion::crearProveedor()
{
    auto* fr = new QGroupBox(QStringLiteral("Proveedor"), this);
    auto* g = new QGridLayout(fr);
    // CajaEnterAvanza is left out here on purpose: Enter runs BuscarTercero, which decides from
    // the result of the search where the focus goes. The validator keeps an asterisk out of the
    // code.
    txtProveedor = crearCaja(fr, QStringLiteral("txtProveedor"), QStringLiteral("C_OB_Tercero"), retencion::LargoTercero,
                             new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*]*"))),
                             CajaSeleccionaAlEntrar | CajaMayusculas);
    txtNombreProveedor = crearCaja(fr, QStringLiteral("txtNombreProveedor"), QStringLiteral("C_OB_NombreTercero"), 85);
    txtTelefono = crearCaja(fr, QStringLiteral("txtTelefono"), QStringLiteral("C_NO_Telefono"), 12,
                            CajaEnterAvanza | CajaSeleccionaAlEntrar);
    txtProveedor->setMaximumWidth(130);
    txtNombreProveedor->setMinimumWidth(320);
    txtTelefono->setMaximumWidth(110);
    g->addWidget(etiqueta(fr, QStringLiteral("Cédula / Rif")), 0, 0);
    g->addWidget(txtProveedor, 0, 1);
    g->addWidget(txtNombreProveedor, 0, 2);
    g->addWidget(etiqueta(fr, QStringLiteral("Teléfono")), 0, 3);
    g->addWidget(txtTelefono, 0, 4);
    g->setColumnStretch(2, 1);
    alPulsarEnter(txtProveedor, [this] { BuscarTercero(); });
    // textEdited comes from typing and not from setText, so mostrar can fill this box without
    // wiping the name. Once the user changes the code, the name shown belongs to another supplier
    // and is cleared until the next search.
    connect(txtProveedor, &QLineEdit::textEdited, this, [this] {
        modelo_->cambioProveedor();
        txtNombreProveedor->clear();
    });
    return fr;
}

QGroupBox* frmComprobanteRetencion::crearDocumento()
{
    auto* fr = new QGroupBox(QStringLiteral("Documento"), this);
    auto* g = new QGridLayout(fr);
    const auto caja = [fr](const char* nombre, const char* etiquetaCol) {
        return crearCaja(fr, QLatin1String(nombre), QLatin1String(etiquetaCol), retencion::LargoDocumento,
                         CajaEnterAvanza | CajaSeleccionaAlEntrar);
    };
    txtFecha = crearSelectorFecha(fr, QStringLiteral("txtFecha"), QString(), CajaEnterAvanza);
    txtFechaRecibido = crearSelectorFecha(fr, QStringLiteral("txtFechaRecibido"), QString(), CajaEnterAvanza);
    txtNumeroFactura = caja("txtNumeroFactura", "C_NO_Numerofactura");
    txtControlFactura = caja("txtControlFactura", "C_NO_ControlFactura");
    txtNotaDebito = caja("txtNotaDebito", "C_NO_NotaDebito");
    txtNotaCredito = caja("txtNotaCredito", "C_NO_NotaCredito");
    txtFacturaAfectada = caja("txtFacturaAfectada", "C_NO_FacturaAfectada");
    CboTransaccion = new QComboBox(fr);
    CboTransaccion->setObjectName(QStringLiteral("CboTransaccion"));
    CboTransaccion->addItems(retencion::nombresTransaccion());
    asignarEtiqueta(CboTransaccion, QStringLiteral("C_OB_"));
    enterComoTab(CboTransaccion);
    cboTipoOperacion = new QComboBox(fr);
    cboTipoOperacion->setObjectName(QStringLiteral("cboTipoOperacion"));
    cboTipoOperacion->addItems(retencion::nombresOperacion());
    asignarEtiqueta(cboTipoOperacion, QStringLiteral("C_OB"));
    enterComoTab(cboTipoOperacion);
    txtExpediente = crearCaja(fr, QStringLiteral("txtExpediente"), QStringLiteral("C_NO"), retencion::LargoExpediente,
                              validadorDigitos(), CajaEnterAvanza | CajaSeleccionaAlEntrar | CajaNumero);
    g->addWidget(etiqueta(fr, QStringLiteral("Fecha Factura")), 0, 0);
    g->addWidget(txtFecha, 0, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("Fecha Recibido")), 0, 2);
    g->addWidget(txtFechaRecibido, 0, 3);
    g->addWidget(etiqueta(fr, QStringLiteral("Nº Factura")), 1, 0);
    g->addWidget(txtNumeroFactura, 1, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("Nº Control")), 1, 2);
    g->addWidget(txtControlFactura, 1, 3);
    g->addWidget(etiqueta(fr, QStringLiteral("Nota Débito")), 2, 0);
    g->addWidget(txtNotaDebito, 2, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("Nota Crédito")), 2, 2);
    g->addWidget(txtNotaCredito, 2, 3);
    g->addWidget(etiqueta(fr, QStringLiteral("Factura Afect.")), 3, 0);
    g->addWidget(txtFacturaAfectada, 3, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("Expediente")), 3, 2);
    g->addWidget(txtExpediente, 3, 3);
    g->addWidget(etiqueta(fr, QStringLiteral("Transacción")), 4, 0);
    g->addWidget(CboTransaccion, 4, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("Tipo Operación")), 4, 2);
    g->addWidget(cboTipoOperacion, 4, 3);
    // Disabling a focused box moves the focus and can emit editingFinished in the middle of
    // mostrar. Without the mostrando_ test, leer would then copy half-filled controls over the
    // model's form.
    connect(txtFechaRecibido, &QDateEdit::editingFinished, this, [this] {
        if (mostrando_)
            return;
        leer();
        const Resultado r = modelo_->cambioFechaRecibido();
        // The form is redrawn before the message, so whatever the model left after a refusal is
        // already on screen behind it.
        mostrar();
        if (!r)
            Mensajes::mostrar({r.mensaje(), QStringLiteral("Libranta"), Icono::Ninguno, BtnAceptar}, this);
    });
    return fr;
}

QGroupBox* frmComprobanteRetencion::crearMontos()
{
    auto* fr = new QGroupBox(QStringLiteral("Montos"), this);
    auto* g = new QGridLayout(fr);
    const OpcionesCaja monto = CajaEnterAvanza | CajaSeleccionaAlEntrar | CajaNumero;
    txtCompraExenta = crearCaja(fr, QStringLiteral("txtCompraExenta"), QStringLiteral("C_NO"), 20, validadorMonto(), monto);
    txtBaseImponible = crearCaja(fr, QStringLiteral("txtBaseImponible"), QStringLiteral("C_OB"), 20, validadorMonto(), monto);
    txtAlicuota = crearCaja(fr, QStringLiteral("txtAlicuota"), QStringLiteral("C_NO"), 6, validadorTasa(), monto);
    // No validator and no Enter handling: mostrar keeps this box disabled while editing, so the
    // tax comes from the model and not from typing.
    txtImpuesto = crearCaja(fr, QStringLiteral("txtImpuesto"), QStringLiteral("C_NO"), 20, CajaNumero);
    txtPorcentajeRetencion = crearCaja(fr, QStringLiteral("txtPorcentajeRetencion"), QStringLiteral("C_NO"), 6,
                                       validadorTasa(), monto);
    // Each set of radio buttons has its own group box because Qt makes radio buttons exclusive
    // among those with the same parent. In one box, choosing a percentage would uncheck the tax
    // option.
    fraImpuesto = new QGroupBox(fr);
    fraImpuesto->setObjectName(QStringLiteral("fraImpuesto"));
    auto* hi = new QHBoxLayout(fraImpuesto);
    const QStringList ti{QStringLiteral("Impuesto"), QStringLiteral("Impuesto Reducido"), QStringLiteral("Otro Impuesto")};
    for (int i = 0; i < 3; ++i) {
        optImpuesto[i] = new QRadioButton(ti[i], fraImpuesto);
        optImpuesto[i]->setObjectName(QStringLiteral("optImpuesto_%1").arg(i));
        hi->addWidget(optImpuesto[i]);
        // clicked is emitted by the user's action and not by the setChecked in mostrar, so paso
        // cannot start itself again. The focus moves after paso because mostrar is what enables or
        // disables txtAlicuota from the model's flag.
        connect(optImpuesto[i], &QRadioButton::clicked, this, [this, i] {
            paso([&] { modelo_->elegirImpuesto(i); });
            if (i == retencion::OtroImpuesto && txtAlicuota->isEnabled())
                txtAlicuota->setFocus();
        });
    }
    fraPorcentaje = new QGroupBox(fr);
    fraPorcentaje->setObjectName(QStringLiteral("fraPorcentaje"));
    auto* hp = new QHBoxLayout(fraPorcentaje);
    const QStringList tp{QStringLiteral("Porcentaje Retencion"), QStringLiteral("Otro Porcentaje Retencion")};
    for (int i = 0; i < 2; ++i) {
        optPorcentajeRetenido[i] = new QRadioButton(tp[i], fraPorcentaje);
        optPorcentajeRetenido[i]->setObjectName(QStringLiteral("optPorcentajeRetenido_%1").arg(i));
        hp->addWidget(optPorcentajeRetenido[i]);
        // The same round trip as the tax options; afterwards mostrar opens or closes
        // txtPorcentajeRetencion according to PorcentajeHabilitado.
        connect(optPorcentajeRetenido[i], &QRadioButton::clicked, this,
                [this, i] { paso([&] { modelo_->elegirPorcentaje(i); }); });
    }
    hp->addWidget(txtPorcentajeRetencion);
    txtPorcentajeRetencion->setMaximumWidth(70);
    g->addWidget(etiqueta(fr, QStringLiteral("Compra Exenta")), 0, 0);
    g->addWidget(txtCompraExenta, 0, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("Base Imponible")), 0, 2);
    g->addWidget(txtBaseImponible, 0, 3);
    g->addWidget(etiqueta(fr, QStringLiteral("% Impuesto")), 1, 0);
    g->addWidget(txtAlicuota, 1, 1);
    g->addWidget(etiqueta(fr, QStringLiteral("IVA")), 1, 2);
    g->addWidget(txtImpuesto, 1, 3);
    g->addWidget(fraImpuesto, 2, 0, 1, 4);
    g->addWidget(fraPorcentaje, 3, 0, 1, 4);
    // The exempt amount has its own rule in the model, separate from the recalculation shared by
    // the base and the rate below.
    connect(txtCompraExenta, &QLineEdit::editingFinished, this, [this] {
        if (!mostrando_)
            paso([&] { modelo_->salirDeExenta(); });
    });
    // Leaving either box runs the same recalculation. paso reads the whole form first, so the
    // model works with both values as they stand on screen.
    for (QLineEdit* e : {txtBaseImponible, txtAlicuota})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (!mostrando_)
                paso([&] { modelo_->recalcularImpuesto(); });
        });
    return fr;
}

// ---------------------------------------------------------------- loading

void frmComprobanteRetencion::Cargar()
{
    // Prepares the window in steps that depend on each other: the callbacks, the model, the
    // toolbar, the check of the parent company, the approval flag, the query and finally the first
    // voucher on screen.
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    Sesion& s = sesion();
    // The defaults fill this copy, which goes to the model; the member interaccion stays as the
    // caller set it. A callback supplied by the caller is kept, so the dialogs can be replaced one
    // by one.
    InteraccionRetencion io = interaccion;
    if (!io.catalogo)
        io.catalogo = [](const QString& sql, const QVariantList& v) { return Protocolo::principal().mostrarCatalogo(sql, v); };
    if (!io.preguntar)
        io.preguntar = [](const QString& t, bool si) { return msgPregunta(t, QStringLiteral("Información"), si); };
    if (!io.avisar)
        io.avisar = [this](const Resultado& r) { r.mostrar(this); };
    if (!io.incluirTercero)
        io.incluirTercero = [](const QString& codigo) { return frmIncTercero::incluir(codigo); };
    modelo_ = std::make_unique<ModeloRetencion>(Conexion::principal(), ContextoRetencion::deSesion(s), io);
    CargarBarra(s.NodoActual, *this);
    Protocolo::DeshabilitarGenerico(*this);
    // Leaves before any voucher query is opened when the session is not on the parent company.
    if (!modelo_->contexto().esMatriz()) {
        msgExclamacion(retencion::MsgSoloMatriz);
        descargar();
        return;
    }
    // Has to come after CargarBarra, since it reads the toolbar, and before abrirUltimo, since the
    // flag takes part in building the SQL.
    modelo_->ConAprobacion = TieneBotonAprobar();
    abrirUltimo();
    modelo_->CargarTasas();
    const QDate hoy = modelo_->hoy();
    // Starting values for when the query brings no row: mostrar then draws today's dates and these
    // list positions instead of invalid ones.
    modelo_->f.FechaEmision = modelo_->f.FechaFactura = modelo_->f.FechaRecibido = hoy;
    modelo_->f.Transaccion = 1;   // the list starts on its second item until "Nuevo"
    modelo_->f.Operacion = 0;
    // The first column of the query is the Secuencia. The model is called directly, not through
    // the window's CargarDatos, because mostrar follows below in both cases, with a voucher or
    // without one.
    if (Recordset* r = rcsConsulta(); r && r->cantidad() > 0)
        modelo_->CargarDatos(r->valor(0, 0).toLongLong());
    mostrar();
    lblAprobado->setVisible(rcsConsulta() && rcsConsulta()->cantidad() > 0 && modelo_->ConAprobacion);
}

void frmComprobanteRetencion::Descargar()
{
    setManejoGenerico(false);
    DescargarFrmCmdDlgSpr();
}

// Approval applies when the toolbar has the button and it is visible; a missing button counts as
// no. The test is on the action's own property, so it can be answered while the window is still
// loading.
bool frmComprobanteRetencion::TieneBotonAprobar() const
{
    const QAction* a = tlbregistro()->boton(opcion::Aprobar);
    return a && a->isVisible();
}

// ---------------------------------------------------------------- the model and the controls

void frmComprobanteRetencion::leer()
{
    // Amounts and rates are passed as the texts typed, with no conversion here. Disabled boxes are
    // read too, so a value the model showed earlier returns to it unchanged.
    FormularioRetencion& f = modelo_->f;
    f.Secuencia = txtSecuencia->text();
    f.Mes = TxtMes->text();
    f.Ano = txtAno->text();
    f.FechaEmision = txtFechaEmision->date();
    f.FechaFactura = txtFecha->date();
    f.FechaRecibido = txtFechaRecibido->date();
    f.Proveedor = txtProveedor->text();
    f.NombreProveedor = txtNombreProveedor->text();
    f.Telefono = txtTelefono->text();
    f.NumeroFactura = txtNumeroFactura->text();
    f.ControlFactura = txtControlFactura->text();
    f.NotaDebito = txtNotaDebito->text();
    f.NotaCredito = txtNotaCredito->text();
    f.FacturaAfectada = txtFacturaAfectada->text();
    // currentIndex is -1 when nothing is selected; the form then gets 0, the first item.
    f.Transaccion = std::max(0, CboTransaccion->currentIndex());
    f.Operacion = std::max(0, cboTipoOperacion->currentIndex());
    f.Expediente = txtExpediente->text();
    f.CompraExenta = txtCompraExenta->text();
    f.BaseImponible = txtBaseImponible->text();
    f.Alicuota = txtAlicuota->text();
    f.Impuesto = txtImpuesto->text();
    f.PorcentajeRetencion = txtPorcentajeRetencion->text();
    // With no button checked, OpcionImpuesto keeps its previous value, whereas the percentage
    // option below falls back to 0.
    for (int i = 0; i < 3; ++i)
        if (optImpuesto[i]->isChecked())
            f.OpcionImpuesto = i;
    f.OpcionPorcentaje = optPorcentajeRetenido[1]->isChecked() ? 1 : 0;
    // The window owns the record action, so it is copied on each read for the model call that
    // follows to see the current one.
    modelo_->AccionRegistro = accionRegistro();
}

void frmComprobanteRetencion::mostrar()
{
    // Raised until the last line so that the editingFinished handlers ignore what this method
    // causes. An early return added in between would leave them switched off.
    mostrando_ = true;
    const FormularioRetencion& f = modelo_->f;
    txtSecuencia->setText(f.Secuencia);
    TxtMes->setText(f.Mes);
    txtAno->setText(f.Ano);
    txtFechaEmision->setDate(f.FechaEmision);
    txtFecha->setDate(f.FechaFactura);
    txtFechaRecibido->setDate(f.FechaRecibido);
    txtProveedor->setText(f.Proveedor);
    txtNombreProveedor->setText(f.NombreProveedor);
    txtTelefono->setText(f.Telefono);
    txtNumeroFactura->setText(f.NumeroFactura);
    txtControlFactura->setText(f.ControlFactura);
    txtNotaDebito->setText(f.NotaDebito);
    txtNotaCredito->setText(f.NotaCredito);
    txtFacturaAfectada->setText(f.FacturaAfectada);
    CboTransaccion->setCurrentIndex(f.Transaccion);
    cboTipoOperacion->setCurrentIndex(f.Operacion);
    txtExpediente->setText(f.Expediente);
    txtCompraExenta->setText(f.CompraExenta);
    txtBaseImponible->setText(f.BaseImponible);
    txtAlicuota->setText(f.Alicuota);
    txtImpuesto->setText(f.Impuesto);
    txtPorcentajeRetencion->setText(f.PorcentajeRetencion);
    // The bounds keep the index inside the arrays: an option of 7 checks the third button and one
    // of -1 the first.
    optImpuesto[qBound(0, f.OpcionImpuesto, 2)]->setChecked(true);
    optPorcentajeRetenido[qBound(0, f.OpcionPorcentaje, 1)]->setChecked(true);
    // Applied only while editing; at other times the enabled state is left as it is. The seven
    // boxes in the list stay closed to typing, and the two rate boxes follow the model's flags.
    if (modelo_->editando()) {
        for (QWidget* w : QList<QWidget*>{txtAno, TxtMes, txtSecuencia, txtFechaEmision, txtNombreProveedor, txtImpuesto,
                                          txtTelefono})
            w->setEnabled(false);
        txtAlicuota->setEnabled(f.AlicuotaHabilitada);
        txtPorcentajeRetencion->setEnabled(f.PorcentajeHabilitado);
    }
    const QString e = modelo_->EtiquetaAprobacion;
    lblAprobado->setText(e);
    // Green is for the approved text alone; any other label is drawn in red.
    lblAprobado->setStyleSheet(e == retencion::TextoAprobado ? QStringLiteral("color: #008000;")
                                                             : QStringLiteral("color: #ff0000;"));
    mostrando_ = false;
}

// Runs one model operation between a read and a redraw. `f` should change the model and not the
// widgets, because mostrar overwrites the widgets from the form right after it.
void frmComprobanteRetencion::paso(const std::function<void()>& f)
{
    leer();
    f();
    mostrar();
}

// ---------------------------------------------------------------- record protocol

void frmComprobanteRetencion::CargarDatos(qlonglong secuencia)
{
    // When the model cannot load the voucher, the controls and the approval buttons keep what they
    // showed before.
    if (!modelo_->CargarDatos(secuencia))
        return;
    mostrar();
    botonesAprobacion();
}

// "Aprobar" for a voucher that is not approved, "Reprobar" for one that is.
void frmComprobanteRetencion::botonesAprobacion()
{
    if (!modelo_->ConAprobacion)
        return;
    tlbregistro()->habilitar(opcion::Aprobar, !modelo_->Aprobado);
    tlbregistro()->habilitar(opcion::Reprobar, modelo_->Aprobado);
}

// Called on loading and again after a deletion, so the window's query does not stay on a voucher
// that is gone.
void frmComprobanteRetencion::abrirUltimo()
{
    abrirConsulta(sqlUltimoComprobanteRetencion(Conexion::principal().dialecto(), modelo_->ConAprobacion),
                  modelo_->valoresBusqueda());
}

// Common path of both actions. A failure without a message passes in silence. The form and the
// buttons are refreshed after a refusal too, so they follow the state the model holds and not the
// button pressed.
void frmComprobanteRetencion::cambiarAprobacion(bool aprobar)
{
    leer();
    const Resultado r = aprobar ? modelo_->Aprobar() : modelo_->Reprobar();
    if (!r && !r.mensaje().isEmpty())
        r.mostrar(this);
    mostrar();
    botonesAprobacion();
}

void frmComprobanteRetencion::Aprobar() { cambiarAprobacion(true); }
void frmComprobanteRetencion::Reprobar() { cambiarAprobacion(false); }

bool frmComprobanteRetencion::Eliminar()
{
    leer();
    const Resultado r = modelo_->Eliminar();
    // There are three outcomes: a failure with a message is thrown, a failure without one returns
    // false quietly, and a success reopens the query and returns true.
    if (!r && !r.mensaje().isEmpty())
        throw FalloResultado(r);   // the dispatcher shows it
    if (r)
        abrirUltimo();   // the dispatcher then shows the new last voucher
    return r.ok();
}

void frmComprobanteRetencion::abrirSecuencia(qlonglong secuencia)
{
    // The number is appended after the search values, so its placeholder has to be the last one in
    // that statement.
    abrirConsulta(sqlUnComprobanteRetencion(Conexion::principal().dialecto(), modelo_->ConAprobacion), modelo_->valoresBusqueda() << secuencia);
}

void frmComprobanteRetencion::Buscar()
{
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(modelo_->sqlBusqueda(), modelo_->valoresBusqueda());
    // Stops both when the catalogue returns no row and when the first column of the chosen row is
    // blank; the voucher on screen stays.
    if (elegida.isEmpty() || elegida.first().trimmed().isEmpty())
        return;
    const qlonglong secuencia = elegida.first().trimmed().toLongLong();
    // The query moves to the chosen voucher before the controls are filled, so that both refer to
    // the same one.
    abrirSecuencia(secuencia);
    CargarDatos(secuencia);
}

bool frmComprobanteRetencion::Guardar()
{
    leer();
    const Resultado r = modelo_->Guardar();
    // Redraws before looking at the result, so that values set by the model during the save reach
    // the screen. Imprimir depends on this: it takes the number from txtSecuencia and not from the
    // model.
    mostrar();
    if (!r) {
        if (!r.mensaje().isEmpty())
            r.mostrar(this);
        // The result names its control by object name, as set when the boxes were created. A
        // control that is not a QLineEdit, such as a list, is not found here and nothing is
        // selected.
        if (auto* caja = findChild<QLineEdit*>(r.foco()))
            caja->selectAll();
        return false;
    }
    abrirSecuencia(modelo_->f.Secuencia.toLongLong());
    // The questions come once the voucher is stored and its query reopened. The second is asked
    // only when the model reports Causado. Whatever the answers, the save counts as done and true
    // is returned.
    if (preguntar(impresion_retencion::PreguntaImprimir))
        Imprimir();
    if (modelo_->Causado && preguntar(impresion_retencion::preguntaCausacion(modelo_->NumeroComprobante)))
        ImprimirCausacion();
    return true;
}

// ---------------------------------------------------------------- print

bool frmComprobanteRetencion::preguntar(const QString& texto)
{
    // The fallback is repeated here because Cargar completes its own copy of the callbacks and not
    // this member.
    return interaccion.preguntar ? interaccion.preguntar(texto, true) : msgPregunta(texto, QStringLiteral("Información"), true);
}

void frmComprobanteRetencion::Imprimir()
{
    const QString secuencia = txtSecuencia->text().trimmed();
    // Nothing is printed before the model exists or while no voucher number is on screen.
    if (!modelo_ || secuencia.isEmpty())
        return;
    // "No" is the default, and any answer other than "Sí" leaves the address out.
    const bool direccion = Mensajes::mostrar({impresion_retencion::PreguntaDireccion, QStringLiteral("Información"),
                                              Icono::Informacion, BtnSi | BtnNo, BtnNo},
                                             this) == BtnSi;
    // Guardar calls this after the voucher is stored, so a printing error is shown here; if it
    // escaped, the finished save would end in an exception.
    try {
        ejecutarLlamada(llamadaRetencion(Conexion::principal(), sesion(), secuencia.toLongLong(), direccion));
    } catch (const std::exception& e) {
        msgError(e);
    }
}

void frmComprobanteRetencion::ImprimirCausacion()
{
    try {
        // The type and number come from the model and are not shown in any box. Guardar gets here
        // only when Causado is set.
        ejecutarLlamada(llamadaCausacion(Conexion::principal(), sesion(), modelo_->TipoComprobante,
                                         modelo_->NumeroComprobante, modelo_->hoy()));
    } catch (const std::exception& e) {
        msgError(e);
    }
}

// Brings the form into line with the record action just carried out. Nuevo and Modificar prepare
// for editing and return early; the others reach the last line.
void frmComprobanteRetencion::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    modelo_->AccionRegistro = accionRegistro();
    if (codigo == AccNuevo) {
        modelo_->Nuevo();
        // Drawn twice: first the new record, so it is visible while PreguntarCarga runs, then
        // whatever that call changed.
        mostrar();
        modelo_->PreguntarCarga();
        mostrar();
        txtFecha->setMaximumDate(modelo_->hoy());
        txtFecha->setFocus();
        return;
    }
    if (codigo == AccModificar) {
        // The read hands the current action and controls to the model, and the redraw then applies
        // the enabled states used while editing.
        leer();
        mostrar();
        // While editing, the invoice date cannot be later than today; QDateEdit moves a later date
        // back to the maximum. It is set after mostrar, so the model receives such a change at the
        // next leer.
        txtFecha->setMaximumDate(modelo_->hoy());
        txtFecha->setFocus();
        return;
    }
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccCancelar) {
        // The limit has to go before the voucher is loaded, or a stored invoice date beyond it
        // would be shown as the maximum. Reloading by the number on screen also drops edits that
        // were cancelled; with no number there is nothing to load.
        txtFecha->clearMaximumDate();
        if (!txtSecuencia->text().trimmed().isEmpty())
            CargarDatos(txtSecuencia->text().trimmed().toLongLong());
    }
    // Not reached by Nuevo and Modificar, so the flag keeps its value for as long as the voucher
    // is being edited.
    modelo_->CargaPreguntada = false;
}

// The model searches and answers with a focus target, and the window only moves the focus. mostrar
// has to come first, because its setText would undo the selection made by selectAll.
void frmComprobanteRetencion::BuscarTercero()
{
    leer();
    const FocoTercero foco = modelo_->BuscarTercero();
    mostrar();
    switch (foco) {
    case FocoTercero::Siguiente:
        enfocarSiguiente(txtProveedor);
        break;
    case FocoTercero::Proveedor:
        txtProveedor->setFocus();
        break;
    case FocoTercero::ProveedorSeleccionado:
        txtProveedor->setFocus();
        txtProveedor->selectAll();
        break;
    case FocoTercero::Quieto:
        break;
    }
}

LIBRANTA_VENTANA(frmComprobanteRetencion, "frmComprobanteRetencion", TipoVentana::Hija)

} // namespace lib
