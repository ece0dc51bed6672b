/*
 * Lets the user pick a voucher type and then a voucher number from lists, and annuls that voucher
 * on saving. The boxes hold the chosen code and number, while sel_ keeps the flags that came with
 * the chosen rows; seleccion joins both for the rules. Guardar has AnulacionComprobantes prepare a
 * plan, asks the plan's question, and only then carries it out along the path the plan chose. Year
 * and month come from the session and cannot be typed here.
 */
#include "vouchers/frmanularcomprobante.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "database/conexion.h"
#include "services/meses.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

const QString kTitulo = QStringLiteral("Anular Comprobante");

} // namespace

frmAnularComprobante::frmAnularComprobante(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmAnularComprobante"));
    setWindowTitle(kTitulo);
    auto* l = new QVBoxLayout(this);
    // As the layout's menu bar, the toolbar sits at the top, outside the layout's margins.
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* g = new QGridLayout(Frame1);
    // Shown, never typed; the year and the number take digits only (the
    // month box shows the month's name).
    TxtAno = crearCaja(Frame1, QStringLiteral("TxtAno"), QString(), 0, validadorDigitos(), CajaSoloLectura);
    TxtAno->setMinimumWidth(60);
    TxtAno->setMaximumWidth(80);
    TxtMes = crearCaja(Frame1, QStringLiteral("TxtMes"), QString(), 0, CajaSoloLectura);
    TxtMes->setMinimumWidth(120);
    TxtCodigo = crearCaja(Frame1, QStringLiteral("TxtCodigo"), QString(), 0, CajaSoloLectura);
    TxtCodigo->setMinimumWidth(50);
    TxtCodigo->setMaximumWidth(60);
    TxtNombre = crearCaja(Frame1, QStringLiteral("TxtNombre"), QString(), 0, CajaSoloLectura);
    TxtNombre->setMinimumWidth(260);
    btnComprobante = crearBotonLista(Frame1, QStringLiteral("btnComprobante"));
    TxtComprobante = crearCaja(Frame1, QStringLiteral("TxtComprobante"), QString(), 0, validadorDigitos(), CajaSoloLectura);
    TxtComprobante->setMinimumWidth(100);
    TxtComprobante->setMaximumWidth(120);
    TxtComprobante->setAlignment(Qt::AlignRight);
    btnNumero = crearBotonLista(Frame1, QStringLiteral("btnNumero"));

    g->addWidget(new QLabel(QStringLiteral("Año"), Frame1), 0, 0);
    g->addWidget(TxtAno, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Mes"), Frame1), 0, 2, Qt::AlignRight);
    g->addWidget(TxtMes, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Comprobante"), Frame1), 1, 0);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(TxtCodigo);
    tipo->addWidget(TxtNombre, 1);
    tipo->addWidget(btnComprobante);
    // Spans the three columns right of the label, so the name box can use the full width.
    g->addLayout(tipo, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº Comprobante"), Frame1), 2, 0);
    auto* numero = new QHBoxLayout;
    numero->addWidget(TxtComprobante);
    numero->addWidget(btnNumero);
    numero->addStretch();
    g->addLayout(numero, 2, 1, 1, 3);
    // Spare width goes to the last column, which leaves the year box narrow.
    g->setColumnStretch(3, 1);
    l->addWidget(Frame1);
    l->addStretch();

    connect(btnComprobante, &QPushButton::clicked, this, &frmAnularComprobante::elegirTipo);
    connect(btnNumero, &QPushButton::clicked, this, &frmAnularComprobante::elegirNumero);
    // Enter moves on, as Tab does.
    for (QLineEdit* e : {TxtAno, TxtMes, TxtCodigo, TxtNombre, TxtComprobante})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    setMinimumWidth(520);
}

void frmAnularComprobante::Cargar()
{
    setManejoGenerico(false);
    const Sesion& s = sesion();
    CargarBarra(s.NodoActual, *this);
    // Done after the bar is loaded, so that loading it cannot overrule the enabled save button.
    tlbregistro()->habilitar(opcion::Guardar, true);
    // For display only: seleccion does not read these two boxes, and reglas takes its context from
    // the session.
    TxtAno->setText(QString::number(s.AnoProceso));
    TxtMes->setText(NombreMes(s.MesProceso));
}

// The selection is delayed until the event loop runs again, because the mouse press that brings
// the focus would otherwise place the cursor afterwards and clear it. With the box as the timer's
// context, the call is dropped if the box is destroyed first. The event itself is still passed on.
bool frmAnularComprobante::eventFilter(QObject* o, QEvent* e)
{
    // The year, month and number boxes select their whole text on entry.
    if (e->type() == QEvent::FocusIn && (o == TxtAno || o == TxtMes || o == TxtComprobante))
        QTimer::singleShot(0, static_cast<QLineEdit*>(o), &QLineEdit::selectAll);
    return VentanaRegistro::eventFilter(o, e);
}

AnulacionComprobantes frmAnularComprobante::reglas() const
{
    // Built anew on each call, so the rules work with the session as it stands at that moment.
    return AnulacionComprobantes(Conexion::principal(), ContextoAnulacion::deSesion(sesion()));
}

void frmAnularComprobante::elegirTipo()
{
    const QStringList r = Protocolo::principal().mostrarCatalogo(AnulacionComprobantes::sqlTipos(), {});
    // A short or empty answer means nothing was chosen, and the earlier choice stays. Four columns
    // are needed because r[3] is read below.
    if (r.size() < 4 || r.first().isEmpty())
        return;
    TxtCodigo->setText(r[0]);
    TxtNombre->setText(r[1]);
    // These two flags have no box in the window; sel_ carries them until the save.
    sel_.AjustePorInflacion = r[2].toInt();
    sel_.Depreciacion = r[3].toInt();
    btnNumero->setFocus();
}

void frmAnularComprobante::elegirNumero()
{
    const AnulacionComprobantes a = reglas();
    // Statement and values come from the same rules object, so the placeholders and what fills
    // them belong together.
    const QStringList r = Protocolo::principal().mostrarCatalogo(a.sqlComprobantes(), a.valoresComprobantes(TxtCodigo->text()));
    // The number is in the second column, hence the test on r[1]; r[4] needs at least five
    // columns.
    if (r.size() < 5 || r[1].isEmpty())
        return;
    TxtComprobante->setText(r[1]);
    sel_.TipoMovActivo = r[4].toInt();
}

void frmAnularComprobante::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

SeleccionAnulacion frmAnularComprobante::seleccion() const
{
    // Starts from the flags kept by the two choices and adds the texts shown, leaving sel_ itself
    // untouched.
    SeleccionAnulacion s = sel_;
    s.Tipo = TxtCodigo->text();
    s.Numero = TxtComprobante->text();
    return s;
}

bool frmAnularComprobante::Guardar()
{
    // One copy serves both preparar and anular, so the voucher asked about is the one annulled.
    const SeleccionAnulacion s = seleccion();
    AnulacionComprobantes a = reglas();
    const PlanAnulacion p = a.preparar(s);
    // rechazo reads as false when the rules refuse; it then carries the message to show, and no
    // question is asked.
    if (!p.rechazo) {
        p.rechazo.mostrar(this);
        return false;
    }
    // Answering no ends here, before anular is called.
    if (!msgPregunta(p.pregunta, kTitulo, false))
        return false;
    // The path found by preparar is handed on, and the success message below is chosen by the same
    // path.
    if (const Resultado r = a.anular(s, p.camino); !r) {
        r.mostrar(this);
        return false;
    }
    msgInformacion(AnulacionComprobantes::mensajeExito(p.camino), AnulacionComprobantes::tituloAplicacion());
    return true;
}

LIBRANTA_VENTANA(frmAnularComprobante, "frmAnularComprobante", TipoVentana::Hija)

} // namespace lib
