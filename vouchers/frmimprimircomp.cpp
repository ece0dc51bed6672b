/*
 * Collects how one payment voucher is to be printed and runs the report calls that result.
 * AbrirImprimirComp fills the five inputs before loading, Cargar looks up the beneficiary from
 * them, and alElegirModo then clears and enables the fields to suit the chosen mode. Printing goes
 * through ValidarImpresion first, because in cheque mode it also stores the layout name and
 * orientation that Imprimir reads. Imprimir asks ImpresionComprobante for a plan in two halves and
 * closes the window between them.
 */
#include "vouchers/frmimprimircomp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/protocolo.h"
#include "shell/registroventanas.h"
#include "vouchers/impresoracheque.h"

namespace lib {

namespace {
// The column order matters: elegirTercero takes the first value as the code and the second as the
// name. The row with code '*' is kept out of the list.
const QString kTerceros = QStringLiteral("SELECT Codigo, Nombre From TERCERO WHERE Codigo <> '*' ORDER BY Nombre");
} // namespace

frmImprimirComp::frmImprimirComp()
{
    setObjectName(QStringLiteral("frmImprimirComp"));
    setWindowTitle(QStringLiteral("Imprimir Comprobante de Egreso"));
    auto* lay = new QVBoxLayout(this);
    tlbregistro = new QToolBar(this);
    tlbregistro->setObjectName(QStringLiteral("tlbregistro"));
    tlbregistro->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnImprimir = tlbregistro->addAction(iconoOpcion(opcion::Imprimir), opcion::Imprimir);
    btnImprimir->setObjectName(opcion::Imprimir);
    btnSalir = tlbregistro->addAction(iconoOpcion(opcion::Salir), opcion::Salir);
    btnSalir->setObjectName(opcion::Salir);
    // Alt+I prints while "Imprimir" is there; Esc closes without printing.
    btnImprimir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
    btnImprimir->setShortcutContext(Qt::WindowShortcut);
    btnSalir->setShortcut(QKeySequence(Qt::Key_Escape));
    btnSalir->setShortcutContext(Qt::WindowShortcut);
    lay->setMenuBar(tlbregistro);

    auto* fraModo = new QGroupBox(QStringLiteral("Imprimir"), this);
    auto* m = new QVBoxLayout(fraModo);
    optComprobante = new QRadioButton(QStringLiteral("Comprobante"), fraModo);
    optComprobante->setObjectName(QStringLiteral("optComprobante"));
    optComprobanteyDocumento = new QRadioButton(QStringLiteral("Comprobante y Documento Electronico"), fraModo);
    optComprobanteyDocumento->setObjectName(QStringLiteral("optComprobanteyDocumento"));
    optChequeyComprobante = new QRadioButton(QStringLiteral("Comprobante y Cheque"), fraModo);
    optChequeyComprobante->setObjectName(QStringLiteral("optChequeyComprobante"));
    m->addWidget(optComprobante);
    m->addWidget(optComprobanteyDocumento);
    m->addWidget(optChequeyComprobante);
    lay->addWidget(fraModo);

    auto* fraDatos = new QGroupBox(this);
    auto* f = new QFormLayout(fraDatos);
    txtNombreTercero = new QLineEdit(fraDatos);
    txtNombreTercero->setObjectName(QStringLiteral("txtNombreTercero"));
    txtNombreTercero->setMaxLength(impresion_comprobante::LargoBeneficiario);
    txtNombreTercero->setMinimumWidth(340);
    btnTercero = crearBotonLista(fraDatos, QStringLiteral("btnTercero"));
    auto* beneficiario = new QHBoxLayout;
    beneficiario->addWidget(txtNombreTercero, 1);
    beneficiario->addWidget(btnTercero);
    f->addRow(QStringLiteral("Beneficiario"), beneficiario);
    cmbCheque = new ComboDatos(fraDatos);
    cmbCheque->setObjectName(QStringLiteral("cmbCheque"));
    f->addRow(QStringLiteral("Banco"), cmbCheque);
    txtObservacion = new QPlainTextEdit(fraDatos);
    txtObservacion->setObjectName(QStringLiteral("txtObservacion"));
    // Tab moves on to the next control instead of being typed into the text.
    txtObservacion->setTabChangesFocus(true);
    txtObservacion->setMaximumHeight(70);
    f->addRow(QStringLiteral("Observación"), txtObservacion);
    chkMostrarBeneficiario = new QCheckBox(QStringLiteral("Mostrar beneficiario en comprobante"), fraDatos);
    chkMostrarBeneficiario->setObjectName(QStringLiteral("chkMostrarBeneficiario"));
    f->addRow(QString(), chkMostrarBeneficiario);
    lay->addWidget(fraDatos);

    // At most 200 characters: what goes past the limit is dropped.
    connect(txtObservacion, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText fires textChanged again, and the second pass stops because the text is then
        // exactly at the limit. It also sends the cursor to the start, hence the move to the end.
        const QString t = txtObservacion->toPlainText();
        if (t.size() > impresion_comprobante::LargoObservacion) {
            txtObservacion->setPlainText(t.left(impresion_comprobante::LargoObservacion));
            txtObservacion->moveCursor(QTextCursor::End);
        }
    });
    // Typed letters become capitals.
    connect(txtNombreTercero, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires for typing but not for setText, so this does not call itself, and names
        // put in by code keep their case. setText moves the cursor to the end, so its position is
        // saved and put back for edits in the middle of the name.
        if (t != t.toUpper()) {
            const int cursor = txtNombreTercero->cursorPosition();
            txtNombreTercero->setText(t.toUpper());
            txtNombreTercero->setCursorPosition(cursor);
        }
    });
    txtNombreTercero->installEventFilter(this);
    connect(txtNombreTercero, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    cmbCheque->installEventFilter(this);
    const std::pair<QRadioButton*, ModoImpresion> modos[] = {{optComprobante, ModoImpresion::Comprobante},
                                                             {optComprobanteyDocumento, ModoImpresion::Documento},
                                                             {optChequeyComprobante, ModoImpresion::Cheque}};
    // clicked fires for the user's clicks and not for setChecked. It also fires on an option that
    // is already chosen, so clicking the cheque option again puts back the beneficiary found at
    // opening.
    for (const auto& [opcion, modo] : modos)
        connect(opcion, &QRadioButton::clicked, this, [this, modo = modo] { alElegirModo(modo); });
    connect(btnTercero, &QPushButton::clicked, this, &frmImprimirComp::elegirTercero);
    connect(btnImprimir, &QAction::triggered, this, [this] {
        if (ValidarImpresion())
            Imprimir();
    });
    connect(btnSalir, &QAction::triggered, this, [this] { descargar(); });
    setMinimumWidth(480);
}

EntradasComprobante frmImprimirComp::entradas() const
{
    return {UsuarioComp, AnoComp, MesComp, TipoComp, NumeroComp};
}

void frmImprimirComp::Cargar()
{
    ConfigurarControlDatos(cmbCheque, ChequesBanco::sqlLista(), QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    try {
        // If the lookup fails, the error is shown and the name stays empty, but the window still
        // loads; in cheque mode the user can type a name or pick one from the list.
        beneficiario_ = ImpresionComprobante(Conexion::principal(), sesion(), entradas()).BeneficiarioComprobante();
    } catch (const ErrorBD& e) {
        msgError(e);
    }
    optComprobante->setChecked(true);
    // setChecked does not fire clicked, so the first mode has to be applied by hand.
    alElegirModo(ModoImpresion::Comprobante);
}

ModoImpresion frmImprimirComp::modo() const
{
    if (optComprobanteyDocumento->isChecked())
        return ModoImpresion::Documento;
    if (optChequeyComprobante->isChecked())
        return ModoImpresion::Cheque;
    return ModoImpresion::Comprobante;
}

// Entering cheque mode overwrites the name box with the beneficiary found at opening and keeps the
// observation. The plain voucher mode empties both texts, and the document mode empties only the
// observation.
void frmImprimirComp::alElegirModo(ModoImpresion m)
{
    const bool cheque = m == ModoImpresion::Cheque;
    switch (m) {
    case ModoImpresion::Comprobante:
        txtNombreTercero->clear();
        txtObservacion->clear();
        break;
    case ModoImpresion::Cheque:
        txtNombreTercero->setText(beneficiario_);
        break;
    case ModoImpresion::Documento:
        txtObservacion->clear();
        break;
    }
    // Leaving cheque mode drops the chosen chequebook, so coming back requires a new choice before
    // validation passes.
    if (!cheque)
        cmbCheque->setTextoLigado(QVariant());
    txtNombreTercero->setEnabled(cheque);
    cmbCheque->setEnabled(cheque);
    txtObservacion->setEnabled(m != ModoImpresion::Comprobante);
    btnTercero->setEnabled(cheque);
    chkMostrarBeneficiario->setEnabled(cheque);
}

void frmImprimirComp::elegirTercero()
{
    const QStringList r = Protocolo::principal().mostrarCatalogo(kTerceros, {});
    // An answer with fewer than two values, or with an empty code, leaves the name box as it was.
    if (r.size() >= 2 && !r[0].isEmpty())
        txtNombreTercero->setText(r[1]);
}

// Besides checking the fields, this looks up the layout of the chosen chequebook in cheque mode
// and keeps its name and orientation in members. Calling Imprimir without it would print with
// whatever those members held. A database error here counts as a failed check, so nothing is
// printed.
bool frmImprimirComp::ValidarImpresion()
{
    const Resultado r = ImpresionComprobante::validarImpresion(modo(), txtNombreTercero->text(), cmbCheque->textoLigado().toString());
    if (!r) {
        r.mostrar(this);
        return false;
    }
    if (modo() == ModoImpresion::Cheque) {
        try {
            if (const auto f = FormatosCheque(Conexion::principal()).deChequera(cmbCheque->textoLigado().toString())) {
                formatoCheque_ = f->Nombre;
                orientacionCheque_ = f->Orientacion;
            }
        } catch (const ErrorBD& e) {
            msgError(e);
            return false;
        }
    }
    return true;
}

void frmImprimirComp::Imprimir()
{
    OpcionesImpresion o;
    o.modo = modo();
    o.beneficiario = txtNombreTercero->text();
    o.mostrarBeneficiario = chkMostrarBeneficiario->isChecked();
    o.observacion = txtObservacion->toPlainText();
    o.formatoCheque = formatoCheque_;
    o.orientacionCheque = orientacionCheque_;
    auto fallo = [](const std::exception& e) {
        // Override cursors form a stack, and a report that throws may leave some behind, so all
        // are removed before the message appears.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        msgError(QString::fromUtf8(e.what()));
    };
    PlanImpresion plan;
    try {
        if (o.modo == ModoImpresion::Cheque)
            o.impresoraCheque = LeerImpresoraCheque();
        // Two names go in: the one in the text box travels inside the options, and the one found
        // at opening goes separately, since the payment record has a column for each.
        plan = ImpresionComprobante(Conexion::principal(), sesion(), entradas())
                   .planificar(o, beneficiario_, sesion().RutaReporteActual);
        // The cheque prints at once, on the cheque printer.
        for (const LlamadaReporte& l : plan.antesDeCerrar)
            ejecutarLlamada(l);
    } catch (const std::exception& e) {
        fallo(e); // the window stays open
        return;
    }
    // From here on only the local plan and fallo are used, and neither reads a member, so the
    // previews do not depend on the closed window. An error in them can only be reported, as a
    // cheque has already been sent by then.
    descargar();
    try {
        for (const LlamadaReporte& l : plan.despuesDeCerrar)
            ejecutarLlamada(l);
    } catch (const std::exception& e) {
        fallo(e);
    }
}

bool frmImprimirComp::eventFilter(QObject* o, QEvent* e)
{
    // The selection waits for the next turn of the event loop, because the mouse press that gives
    // the focus would otherwise place the cursor and undo it.
    if (o == txtNombreTercero && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtNombreTercero, &QLineEdit::selectAll);
    if (o == cmbCheque && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Both Enter keys move to the next control; returning true keeps the combo from handling
        // the key as well.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return Ventana::eventFilter(o, e);
}

void frmImprimirComp::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

bool AbrirImprimirComp(const EntradasComprobante& e)
{
    Ventana* v = RegistroVentanas::instancia().crear(QStringLiteral("frmImprimirComp"));
    if (!v)
        return false;
    // The inputs are set by property name, so only the base Ventana type is needed here. Each name
    // must match a Q_PROPERTY of the window: a misspelt one would create a dynamic property and
    // leave the member at its default. All five must be set before cargar(), since Cargar uses
    // them.
    v->setProperty("UsuarioComp", e.UsuarioComp);
    v->setProperty("AnoComp", e.AnoComp);
    v->setProperty("MesComp", e.MesComp);
    v->setProperty("TipoComp", e.TipoComp);
    v->setProperty("NumeroComp", e.NumeroComp);
    if (v->cargar())
        v->mostrarModal();
    // True means that a window was found, even if cargar() refused and it was never shown.
    return true;
}

// This name must stay equal to the one AbrirImprimirComp asks the registry for.
LIBRANTA_VENTANA(frmImprimirComp, "frmImprimirComp", TipoVentana::Modal)

} // namespace lib
