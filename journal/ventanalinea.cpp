/*
 * Runs the shared line editor by turning widget events and commands into steps on the window's
 * ModeloLinea. A changed text, a key, an amount box's focus or a command such as Modificar reaches
 * paso, which hands the step to ejecutarPaso with callbacks that redraw the grid and fields and
 * place the focus. Data flows back from the model through mostrarCampos and mostrarPie. The create
 * functions must run first, because they fill the widget pointers used later, and conectarEditor
 * comes after them since it walks controles_. Until a model exists, steps and field events are
 * dropped.
 */
#include "journal/ventanalinea.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "grid/spread.h"
#include "journal/diario.h"
#include "journal/editorlinea.h"

namespace lib {

using namespace editorlinea;

VentanaLinea::VentanaLinea(QWidget* padre) : VentanaRegistro(padre) {}

VentanaLinea::~VentanaLinea() = default;

void VentanaLinea::Modificar()
{
    // The lambda returns nothing, while paso takes a function giving a Resultado; sinRechazo
    // bridges the two.
    paso(sinRechazo([this] { modeloLinea()->Modificar(); }));
}

void VentanaLinea::Cancelar()
{
    paso(sinRechazo([this] { modeloLinea()->Cancelar(); }));
    // Comes after the step, so the row selected is the filaActual the model holds once the cancel
    // has run.
    volverAFila();
}

bool VentanaLinea::Guardar()
{
    // paso returns nothing, so the save goes through pasoHecho, which hands its outcome back as
    // the bool.
    return pasoHecho([this](const auto& f) { paso(f); }, [this] { return modeloLinea()->Guardar(); });
}

void VentanaLinea::conectarEditor()
{
    connect(SpreadMovimiento, &Spread::dejarCelda, this, [this](int, int fila, int, int nuevaFila) {
        // Moving between columns of one row, say from row 3 to row 3, is ignored, and so is a
        // destination of 0 or below. Going from row 3 to row 5 calls alCambiarFila(5).
        if (nuevaFila != fila && nuevaFila > 0)
            alCambiarFila(nuevaFila);
    });
    connect(SpreadMovimiento, &Spread::clicDerecho, this,
            [this](int col, int fila, const QPoint& global) { menuGrilla(col, fila, global); });

    smxPopUpMain = crearMenuGrilla(this, [this](const QString& k) { ejecutarPopup(k); });

    for (auto it = controles_.cbegin(); it != controles_.cend(); ++it) {
        QWidget* w = it.value();
        // Only widgets already in controles_ get the filter; one added later would send no events
        // here. Read-only boxes are filtered too but get no text connection.
        w->installEventFilter(this);
        const Campo c = Campo(it.key());
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
            connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
                // The model is looked up at each change instead of being captured, since it may
                // still be null when the signals are wired.
                if (ModeloLinea* m = modeloLinea())
                    editorlinea::alCambiarTexto(*m, sincronizando_, c, t, [this](const auto& f) { paso(f); });
            });
    }
}

VentanaLinea::CajasLinea VentanaLinea::crearCajasLinea(const char* etiquetaConcepto, const char* etiquetaTipoDocumento)
{
    FrameLinea = new QGroupBox(this);
    FrameLinea->setObjectName(QStringLiteral("FrameLinea"));
    CajasLinea k;
    // The layout belongs to FrameLinea, itself a child of the window, so Qt deletes them. The
    // pointers handed back in CajasLinea are borrowed.
    k.grilla = new QGridLayout(FrameLinea);
    const MarcosLinea marcos = crearMarcosLinea(FrameLinea);
    FrameNumeroLinea = marcos.FrameNumeroLinea;
    FrameCuenta = marcos.FrameCuenta;
    k.linea = marcos.linea;
    k.cuenta = marcos.cuenta;
    k.nombreCuenta = marcos.nombreCuenta;
    k.tercero = caja(FrameLinea, Campo::Tercero, diario::LargoTercero, "C_NO_Tercero");
    k.nombreTercero = cajaNombre(FrameLinea, Campo::NombreTercero);
    k.concepto = caja(FrameLinea, Campo::Concepto, diario::LargoConcepto, etiquetaConcepto);
    k.concepto->setMaximumWidth(50);
    k.nombreConcepto = cajaNombre(FrameLinea, Campo::NombreConcepto);
    k.tipoDoc = caja(FrameLinea, Campo::TipoDocumento, diario::LargoTipoDocumento, etiquetaTipoDocumento);
    k.tipoDoc->setMaximumWidth(50);
    k.nombreDoc = cajaNombre(FrameLinea, Campo::NombreDocumento);

    QGridLayout* g = k.grilla;
    // The grid has eight columns: the line number covers 0 and 1, the account 2 to 7. Row 2 is
    // filled only up to column 2, leaving the rest to the window.
    g->addWidget(FrameNumeroLinea, 0, 0, 1, 2);
    g->addWidget(FrameCuenta, 0, 2, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Tercero"), FrameLinea), 1, 0);
    g->addWidget(k.tercero, 1, 1);
    g->addWidget(k.nombreTercero, 1, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Concp Ret"), FrameLinea), 1, 5);
    g->addWidget(k.concepto, 1, 6);
    g->addWidget(k.nombreConcepto, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Documento"), FrameLinea), 2, 0);
    g->addWidget(k.tipoDoc, 2, 1);
    g->addWidget(k.nombreDoc, 2, 2);
    g->setColumnStretch(2, 2);
    g->setColumnStretch(7, 2);
    return k;
}

std::pair<QLineEdit*, QLineEdit*> VentanaLinea::crearMontos(int largo)
{
    // Needs FrameLinea, so crearCajasLinea must have run. The boxes are not laid out here; the
    // caller places them.
    auto* debito = caja(FrameLinea, Campo::Debito, largo, "N_OB_Debito");
    auto* credito = caja(FrameLinea, Campo::Credito, largo, "N_OB_Credito");
    for (QLineEdit* e : {debito, credito}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(140);
    }
    return {debito, credito};
}

QWidget* VentanaLinea::crearPieDe(const QString& textoDiferencia)
{
    const Pie pie = crearPie(this, textoDiferencia);
    // mostrarPie dereferences these pointers without a check, so the footer has to be built before
    // the first refresh.
    Picture3 = pie.Picture3;
    Label12 = pie.Label12;
    lblTotalDebito = pie.lblTotalDebito;
    lblTotalCredito = pie.lblTotalCredito;
    return pie.w;
}

void VentanaLinea::paso(const std::function<Resultado()>& f)
{
    if (!modeloLinea())
        return;
    ejecutarPaso(
        this, f,
        [this] {
            mostrarGrilla();
            mostrarModelo();
        },
        [this] { aplicarFoco(); });
}

void VentanaLinea::aplicarFoco()
{
    ModeloLinea* m = modeloLinea();
    if (!m)
        return;
    // The request may be empty; a null widget and no selection are then passed on, along with the
    // grid.
    const auto f = m->tomarFoco();
    editorlinea::aplicarFoco(this, f ? controles_.value(int(f->campo)) : nullptr, f && f->seleccionar,
                             SpreadMovimiento);
}

void VentanaLinea::mostrarCampos(std::initializer_list<Campo> sinEstado)
{
    const ModeloLinea& m = *modeloLinea();
    for (auto it = controles_.cbegin(); it != controles_.cend(); ++it) {
        const Campo c = Campo(it.key());
        QWidget* w = it.value();
        // setText moves the cursor to the end and emits textChanged, so a box already holding the
        // model's text is left alone. Someone typing in the middle of a text thus keeps their
        // place.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text() != m.texto(c))
            e->setText(m.texto(c));
        if (std::find(sinEstado.begin(), sinEstado.end(), c) == sinEstado.end())
            w->setEnabled(m.habilitado(c));
    }
}

void VentanaLinea::mostrarPie()
{
    const ModeloLinea& m = *modeloLinea();
    frameConciliado->setVisible(m.frameConciliadoVisible);
    lblTotalDebito->setText(m.lblTotalDebito());
    lblTotalCredito->setText(m.lblTotalCredito());
    Label12->setText(m.Label12());
    Picture3->setVisible(m.totales().diferencia);
}

void VentanaLinea::volverAFila()
{
    if (!modeloLinea())
        return;
    // The flag stays up during the move, so code run by the grid's signals can tell it from a row
    // the user chose.
    sincronizando_ = true;
    SpreadMovimiento->setCeldaActiva(1, modeloLinea()->filaActual);
    sincronizando_ = false;
}

bool VentanaLinea::eventFilter(QObject* o, QEvent* e)
{
    // The window's keys first (toolbar, F3, F4, F12).
    if (VentanaRegistro::eventFilter(o, e))
        return true;
    ModeloLinea* m = modeloLinea();
    if (!m)
        return false;
    const auto campo = campoDe(o, controles_);
    if (!campo)
        return false;
    auto* t = qobject_cast<QLineEdit*>(o);
    switch (e->type()) {
    case QEvent::KeyPress:
        // Only a key can be consumed here. Focus events end in the final false, so the box still
        // does its own focus handling.
        return teclaDeCampo(*m, *campo, o, static_cast<QKeyEvent*>(e), [this](const auto& f) { paso(f); });
    case QEvent::FocusIn:
        if (esMonto(*campo)) {
            // The length is adjusted before the step, because the refresh inside paso may put a
            // new text in the box and QLineEdit cuts texts to its maximum length.
            largoDeMonto(t, true);
            paso(sinRechazo([m, c = *campo] { m->entrarMonto(c); }));
        } else if (t && seleccionaAlEntrar(*campo, t)) {
            seleccionarAlEntrar(t, static_cast<QFocusEvent*>(e));
        }
        break;
    case QEvent::FocusOut:
        if (esMonto(*campo)) {
            largoDeMonto(t, false);
            paso(sinRechazo([m, c = *campo] { m->salirMonto(c); }));
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace lib
