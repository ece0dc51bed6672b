/*
 * Builds one set of entry controls for a third party and uses it in two windows: a record window
 * that works on a catalogue, and a modal dialog that creates a single record for a caller. Both
 * collect the controls into a DatosTercero, save it through Terceros::guardar and show a refusal
 * with the same helper. After a save the record window refills its boxes with the normalised
 * values, while the dialog turns them into a hand-over and closes. The control pointers start
 * null, so construirControles has to run before anything reads or fills them.
 */
#include "accounts/frmterceros.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "accounts/controles.h"
#include "accounts/regimenes.h"
#include "reports/encabezado.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/opciones.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Must equal the focus name that Terceros::validarTributario puts in its refusal, since
// mostrarRechazo recognises that refusal by it alone.
const QString FocoTributario = QStringLiteral("chkTributario");

// A text box, or a multi-line box of about two lines; capitals when the
// user leaves it.
QWidget* cajaTexto(QWidget* padre, bool multilinea, const QString& nombre, const QString& tag, int largo)
{
    if (!multilinea)
        return crearCaja(padre, nombre, tag, largo, CajaMayusculas);
    QPlainTextEdit* p = crearCajaLineas(padre, nombre, tag, largo, CajaMayusculas);
    // The height follows the font: a line spacing of 16 gives 16 * 3 + 10 = 58 pixels.
    p->setFixedHeight(p->fontMetrics().lineSpacing() * 3 + 10);
    return p;
}

// Name and address are held as plain QWidget pointers because their class depends on the
// multilinea flag, so the real class is found at run time. A widget of another class is left
// unchanged.
void ponerTexto(QWidget* caja, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(caja))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(caja))
        p->setPlainText(t);
}

// A refusal of the tax-authority rule clears the box.
bool mostrarRechazo(const Resultado& r, QWidget* ventana, QCheckBox* chkTributario)
{
    if (r)
        return true;
    // With the box cleared, the next save passes the tax-authority rule instead of meeting the
    // same refusal again.
    if (r.foco() == FocoTributario)
        chkTributario->setChecked(false);
    r.mostrar(ventana);
    return false;
}

} // namespace

// ---------------------------------------------------------------- shared controls

void ControlesTercero::construirControles(QWidget* ventana, QBoxLayout* lay, bool multilinea)
{
    // The frame belongs to the window and the controls to the frame, so Qt deletes them all with
    // the window; the struct's pointers own nothing.
    auto* Frame1 = new QGroupBox(ventana);
    auto* g = new QGridLayout(Frame1);
    txtCodigo = prepararCaja(new CajaSinTecla(QLatin1Char('.'), Frame1), QStringLiteral("txtCodigo"),
                             QStringLiteral("C_OB_Codigo"), tercero::LargoCodigo, nullptr, CajaMayusculas);
    txtCodigo->setMinimumWidth(160);
    cmbTipoPersona = new QComboBox(Frame1);
    cmbTipoPersona->setObjectName(QStringLiteral("cmbTipoPersona"));
    asignarEtiqueta(cmbTipoPersona, QStringLiteral("C_OB_TipoPersona"));
    // datosTercero stores the index of the chosen entry, so the order of this list is part of the
    // data: NATURAL, the second entry, is saved as 1.
    cmbTipoPersona->addItems(tercero::nombresTipoPersona());
    txtNombre = cajaTexto(Frame1, multilinea, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"),
                          tercero::LargoNombre);
    txtNombre->setMinimumWidth(420);
    txtDireccion = cajaTexto(Frame1, multilinea, QStringLiteral("txtDireccion"), QStringLiteral("C_OB_Direccion"),
                             tercero::LargoDireccion);
    TxtTelefono1 = crearCaja(Frame1, QStringLiteral("TxtTelefono1"), QStringLiteral("C_NO_Telefono1"),
                             tercero::LargoTelefono1);
    TxtTelefono2 = crearCaja(Frame1, QStringLiteral("TxtTelefono2"), QStringLiteral("C_NO_Telefono2"),
                             tercero::LargoTelefono2);
    cmbContribuyente = new ComboDatos(Frame1);
    cmbContribuyente->setObjectName(QStringLiteral("cmbContribuyente"));
    asignarEtiqueta(cmbContribuyente, QStringLiteral("C_OB_CodRegimen"));
    chkReteFuente = crearCasilla(Frame1, QStringLiteral("chkReteFuente"),
                                 QStringLiteral("Sujeto a Retención de Fuente"),
                                 QStringLiteral("C_NO_SujetoAReteFuente"));
    chkReteIVA = crearCasilla(Frame1, QStringLiteral("chkReteIVA"), QStringLiteral("Sujeto a Retención de IVA"),
                              QStringLiteral("C_NO_SujetoAReteIVA"));
    chkTributario = crearCasilla(Frame1, QStringLiteral("chkTributario"), QStringLiteral("Tercero Tributario"),
                                 QStringLiteral("C_NO_Tributario"));

    int f = 0;
    // Puts a label in column 0 and a control across columns 1 to 3, then moves to the next row. In
    // the rows built by hand with two pairs, only the last addWidget may advance f.
    auto fila = [&](const QString& rotulo, QWidget* w, int columnas = 3) {
        g->addWidget(new QLabel(rotulo, Frame1), f, 0);
        g->addWidget(w, f++, 1, 1, columnas);
    };
    g->addWidget(new QLabel(QStringLiteral("Código"), Frame1), f, 0);
    g->addWidget(txtCodigo, f, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo Persona"), Frame1), f, 2, Qt::AlignRight);
    g->addWidget(cmbTipoPersona, f++, 3);
    fila(QStringLiteral("Nombre"), txtNombre);
    fila(QStringLiteral("Dirección"), txtDireccion);
    fila(QStringLiteral("Tipo Regimen"), cmbContribuyente);
    g->addWidget(new QLabel(QStringLiteral("Telefono 1"), Frame1), f, 0);
    g->addWidget(TxtTelefono1, f, 1);
    g->addWidget(new QLabel(QStringLiteral("Telefono 2"), Frame1), f, 2, Qt::AlignRight);
    g->addWidget(TxtTelefono2, f++, 3);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(chkReteFuente);
    marcas->addWidget(chkReteIVA);
    marcas->addWidget(chkTributario);
    marcas->addStretch();
    g->addLayout(marcas, f++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    lay->addWidget(Frame1);

    // setTabOrder links two widgets at a time, so the pairs must run in sequence: code to person
    // type, person type to name, and so on.
    const QList<QWidget*> orden = controlesEnOrden();
    for (int i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden[i - 1], orden[i]);
}

// This list sets the tab order, is what frmTercero declares to its base window, and is what the
// dialog validates before saving. A new control left out of it misses all three.
QList<QWidget*> ControlesTercero::controlesEnOrden() const
{
    return {txtCodigo, cmbTipoPersona, txtNombre, txtDireccion, cmbContribuyente, TxtTelefono1, TxtTelefono2,
            chkReteFuente, chkReteIVA, chkTributario};
}

// Takes the texts as typed; Terceros::guardar normalises its own copy. The bank fields are not
// touched here and keep the defaults of DatosTercero.
DatosTercero ControlesTercero::datosTercero() const
{
    DatosTercero d;
    d.Codigo = txtCodigo->text();
    d.Nombre = textoDe(txtNombre);
    d.Direccion = textoDe(txtDireccion);
    d.TipoPersona = cmbTipoPersona->currentIndex();
    d.TipoRegimen = cmbContribuyente->textoLigado().toString();
    d.Telefono1 = TxtTelefono1->text();
    d.Telefono2 = TxtTelefono2->text();
    d.SujetoAReteFuente = chkReteFuente->isChecked();
    d.SujetoAReteIVA = chkReteIVA->isChecked();
    d.Tributario = chkTributario->isChecked();
    return d;
}

bool ControlesTercero::guardarTercero(QWidget* ventana, const DatosTercero& d, bool nuevo)
{
    return guardado(ventana, d, Terceros(Conexion::principal()).guardar(d, nuevo));
}

// d must be the record that was saved, because the boxes are refilled by normalising it again, not
// by reading the table: a name typed as " acme " comes back as "ACME". After a refusal the typed
// texts stay as they are.
bool ControlesTercero::guardado(QWidget* ventana, const DatosTercero& d, const Resultado& r)
{
    if (!mostrarRechazo(r, ventana, chkTributario))
        return false;
    // The boxes show what was stored.
    const DatosTercero n = Terceros::normalizar(d);
    txtCodigo->setText(n.Codigo);
    ponerTexto(txtNombre, n.Nombre);
    ponerTexto(txtDireccion, n.Direccion);
    TxtTelefono1->setText(n.Telefono1);
    TxtTelefono2->setText(n.Telefono2);
    return true;
}

void ControlesTercero::CargarRegimenes()
{
    ConfigurarControlDatos(cmbContribuyente, Regimenes::sqlListado(), QStringLiteral("Codigo"), QStringLiteral("Nombre"));
}

// ---------------------------------------------------------------- frmTercero

frmTercero::frmTercero(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmTercero"));
    setWindowTitle(QStringLiteral("Tercero"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    construirControles(this, l, false);
    l->addStretch();
    // Has to follow construirControles; before it the list would hold null pointers.
    declararControles(controlesEnOrden());
}

void frmTercero::Cargar()
{
    CargarRegimenes();
    setColumnaClave(QStringLiteral("T.Codigo")); // the lookup joins REGIMEN, which has a Codigo too
    cargarCatalogo(Terceros::sqlListado());
}

// Only the AccNuevo action inserts; any other action is saved as an update of the code in the box.
bool frmTercero::Guardar() { return guardarTercero(this, datosTercero(), accionRegistro() == AccNuevo); }

bool frmTercero::Eliminar() { return eliminado(Terceros(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmTercero::Imprimir() { imprimir(Terceros::reporte(txtCodigo->text(), sesion()), "crpTercero.rpt", "Terceros"); }

// ---------------------------------------------------------------- frmIncTercero

frmIncTercero::frmIncTercero(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("frmIncTercero"));
    setWindowTitle(QStringLiteral("Tercero"));
    auto* l = new QVBoxLayout(this);
    barra_ = new BarraRegistro(this);
    for (const QString& clave : {opcion::Cancelar, opcion::Guardar, opcion::Salir})
        barra_->agregarBoton(clave);
    connect(barra_, &BarraRegistro::opcionElegida, this, [this](const QString& clave) { opcion(clave); });
    l->setMenuBar(barra_);
    // With multilinea true, name and address are QPlainTextEdit boxes, which is why tecla has a
    // rule for Enter.
    construirControles(this, l, true);
    // The code comes from the caller through incluir and is not for the user to change; setText
    // still works on a disabled box.
    txtCodigo->setEnabled(false);
}

TerceroCreado frmIncTercero::incluir(const QString& codigo)
{
    // Top-level on purpose: as a child of the calling record window its
    // keys would reach that window's toolbar.
    auto* d = new frmIncTercero;
    TerceroCreado entregado;
    // The result is caught from the signal, so it does not matter whether the dialog still exists
    // after closing. The lambda writes to a local by reference, which relies on mostrarModal
    // waiting until the dialog is closed.
    connect(d, &frmIncTercero::cerrado, d, [&entregado](const TerceroCreado& t) { entregado = t; });
    // A failed load gives the caller the same empty hand-over as a dialog closed without saving.
    if (!d->cargar())
        return entregado;
    d->txtCodigo->setText(codigo);
    d->mostrarModal();
    return entregado;
}

void frmIncTercero::Cargar()
{
    // Starts with an empty hand-over, so closing now reports nothing created. The regimes are
    // bound first and the selection cleared afterwards, so none is preselected.
    creado_ = TerceroCreado();
    CargarRegimenes();
    cmbContribuyente->setTextoLigado(QVariant());
    cmbTipoPersona->setCurrentIndex(tercero::Juridico);
}

void frmIncTercero::Descargar() { emit cerrado(creado_); }

void frmIncTercero::opcion(const QString& clave)
{
    // Serves both the toolbar and the Alt keys. Salir closes without saving, while Cancelar only
    // empties the form and keeps the dialog open.
    if (clave == opcion::Guardar)
        Guardar();
    else if (clave == opcion::Cancelar)
        Cancelar();
    else if (clave == opcion::Salir)
        descargar();
}

bool frmIncTercero::Guardar()
{
    if (!ValidarControles(controlesEnOrden()))
        return false;
    const DatosTercero d = datosTercero();
    if (!mostrarRechazo(Terceros(Conexion::principal()).guardar(d, true), this, chkTributario))
        return false;
    // Must be set before descargar(), because Descargar emits creado_. It is built from the
    // normalised record, so the caller receives the code and name as they were stored.
    creado_ = Terceros::entrega(Terceros::normalizar(d));
    descargar();
    return true;
}

// Empties the entries for a fresh start without closing. The code stays, since the user could not
// type it again in the disabled box.
void frmIncTercero::Cancelar()
{
    ponerTexto(txtNombre, QString());
    ponerTexto(txtDireccion, QString());
    cmbContribuyente->setTextoLigado(QVariant());
    TxtTelefono1->clear();
    TxtTelefono2->clear();
    chkReteIVA->setChecked(false);
    chkReteFuente->setChecked(false);
    cmbTipoPersona->setCurrentIndex(tercero::Juridico);
    cmbTipoPersona->setFocus();
}

bool frmIncTercero::event(QEvent* e)
{
    // Puts the key filter on the whole widget tree at show time, and again when a child is
    // polished, so children added later are covered too. The property marks the widgets already
    // done, and later passes skip them.
    if (e->type() == QEvent::Show || e->type() == QEvent::ChildPolished) {
        for (QWidget* w : findChildren<QWidget*>())
            if (!w->property("libranta_inc_teclas").toBool()) {
                w->setProperty("libranta_inc_teclas", true);
                w->installEventFilter(this);
            }
    }
    return Ventana::event(e);
}

bool frmIncTercero::eventFilter(QObject* o, QEvent* e)
{
    // Returning true keeps the key from the focused control, so Escape and the Alt keys work the
    // same from every box.
    if (e->type() == QEvent::KeyPress && tecla(o, static_cast<QKeyEvent*>(e)))
        return true;
    return Ventana::eventFilter(o, e);
}

bool frmIncTercero::tecla(QObject* o, QKeyEvent* k)
{
    // The keypad's Enter arrives with KeypadModifier set and would fail the NoModifier tests below
    // if the bit stayed.
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_Escape && m == Qt::NoModifier) {
        descargar();
        return true;
    }
    if (m == Qt::AltModifier && (k->key() == Qt::Key_C || k->key() == Qt::Key_G)) {
        const QString clave = k->key() == Qt::Key_C ? opcion::Cancelar : opcion::Guardar;
        if (barra_->visibleYHabilitado(clave))
            opcion(clave);
        // The key is used up even when its button is hidden or disabled, so it then does nothing
        // at all.
        return true;
    }
    // Enter in a multi-line box moves on, as in every other entry field.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier && qobject_cast<QPlainTextEdit*>(o)) {
        // Follows the tab order from construirControles: name to address, address to regime.
        focusNextChild();
        return true;
    }
    return false;
}

void frmIncTercero::keyPressEvent(QKeyEvent* e)
{
    // Keys that reach the dialog itself obey the same rules; as the dialog is no multi-line box,
    // the Enter rule cannot apply here.
    if (!tecla(this, e))
        Ventana::keyPressEvent(e);
}

LIBRANTA_VENTANA(frmTercero, "frmTercero", TipoVentana::Hija)

} // namespace lib
