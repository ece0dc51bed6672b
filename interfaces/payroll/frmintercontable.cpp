/*
 * Turns the user's choice of payroll run, dates, company range and bonus into a ParametrosNomina
 * and hands it to ContabilizacionNomina, which works between the main connection and a payroll
 * connection owned by the window. Cargar sets the starting values and opens that connection;
 * btnAceptar_Click needs it open, runs the chosen copy and unloads the window. Two flags are
 * shared between handlers: ajustando_ mutes the start date's handler while code sets dates, and
 * cancelado_ carries a click on Cancelar to the running copy through progreso. conectarNomina is a
 * free function so that other windows can open the same kind of connection.
 */
#include "interfaces/payroll/frmintercontable.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "interfaces/conexionhermana.h"
#include "services/cifrado.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclude one
// another, so each frame's options form a group of their own.
QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QLatin1String(nombre));
    return o;
}

// Keeps the year and moves to its last day: 2024-03-10 gives 2024-12-31.
QDate finDeAno(const QDate& d) { return QDate(d.year(), 12, 31); }

} // namespace

// Returns a reference to one static function shared by all the windows, so assigning to it changes
// the day that the next Cargar reads.
std::function<QDate()>& frmInterContable::reloj()
{
    static std::function<QDate()> r;
    return r;
}

// The four crear steps must come before the layout, because they assign the control pointers that
// it places. The controls have this window or one of its frames as parent, and Qt deletes them
// with it.
frmInterContable::frmInterContable(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("frmInterContable"));
    setWindowTitle(QStringLiteral("Interfaz contable"));
    crearOpciones();
    crearPeriodo();
    crearBonificacion();
    crearAvanceYBotones();
    auto* l = new QGridLayout(this);
    l->addWidget(fraSubir, 0, 0, 1, 2);
    l->addWidget(fraDiaMes, 1, 0);
    l->addWidget(fraRango, 1, 1);
    l->addWidget(fraBonificacion, 2, 0, 1, 2);
    l->addWidget(lblMensaje[0], 3, 0, 1, 2);
    l->addWidget(prgBar, 4, 0, 1, 2);
    l->addWidget(lblMensaje[1], 5, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnCancelar);
    botones->addWidget(btnAceptar);
    botones->addWidget(btnSalir);
    l->addLayout(botones, 6, 0, 1, 2);

    // clicked answers the user and not setChecked, so checking optNomina in Cargar does not run
    // opcionElegida; Cargar has to set the matching enabled states itself.
    for (QRadioButton* o : {optNomina, optVacaciones, optLiquidaciones, optUtilidad, optUtilidadCMPLT, optBonificaciones})
        connect(o, &QRadioButton::clicked, this, &frmInterContable::opcionElegida);
    // dateChanged also fires when code calls setDate, which is why ajustando_ exists.
    connect(dtpDesde, &QDateEdit::dateChanged, this, &frmInterContable::dtpDesde_Change);
    // activated fires only on a choice by the user; the setCurrentIndex calls elsewhere do not
    // reach this handler.
    connect(cmbTipoBonificacion, &QComboBox::activated, this, &frmInterContable::cmbTipoBonificacion_Click);
    connect(btnAceptar, &QPushButton::clicked, this, &frmInterContable::btnAceptar_Click);
    connect(btnSalir, &QPushButton::clicked, this, [this] { descargar(); });
    // Only raises the flag. The run learns of it from the return value of progreso at its next
    // report.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { cancelado_ = true; });
}

// The runs to choose from.
void frmInterContable::crearOpciones()
{
    fraSubir = new QGroupBox(QStringLiteral("Contabilizar"), this);
    fraSubir->setObjectName(QStringLiteral("fraSubir"));
    auto* gs = new QGridLayout(fraSubir);
    optNomina = opcion(fraSubir, "optNomina", QStringLiteral("Nómina"));
    optVacaciones = opcion(fraSubir, "optVacaciones", QStringLiteral("Vacaciones"));
    optLiquidaciones = opcion(fraSubir, "optLiquidaciones", QStringLiteral("Liquidaciones"));
    optUtilidad = opcion(fraSubir, "optUtilidad", QStringLiteral("Utilidad"));
    optUtilidadCMPLT = opcion(fraSubir, "optUtilidadCMPLT", QStringLiteral("Complemento Utilidad"));
    optBonificaciones = opcion(fraSubir, "optBonificaciones", QStringLiteral("Bonificaciones"));
    gs->addWidget(optNomina, 0, 0);
    gs->addWidget(optVacaciones, 1, 0);
    gs->addWidget(optLiquidaciones, 2, 0);
    gs->addWidget(optUtilidad, 0, 1);
    gs->addWidget(optUtilidadCMPLT, 1, 1);
    gs->addWidget(optBonificaciones, 2, 1);
}

// The period and the range of payroll companies.
void frmInterContable::crearPeriodo()
{
    fraDiaMes = new QGroupBox(QStringLiteral("Período"), this);
    fraDiaMes->setObjectName(QStringLiteral("fraDiaMes"));
    auto* gp = new QGridLayout(fraDiaMes);
    lblFecha[0] = new QLabel(QStringLiteral("Desde:"), fraDiaMes);
    lblFecha[1] = new QLabel(QStringLiteral("Hasta:"), fraDiaMes);
    lblFecha[0]->setObjectName(QStringLiteral("lblFecha0"));
    lblFecha[1]->setObjectName(QStringLiteral("lblFecha1"));
    dtpDesde = crearSelectorFecha(fraDiaMes, QStringLiteral("dtpDesde"));
    dtpHasta = crearSelectorFecha(fraDiaMes, QStringLiteral("dtpHasta"));
    gp->addWidget(lblFecha[0], 0, 0);
    gp->addWidget(dtpDesde, 0, 1);
    gp->addWidget(lblFecha[1], 1, 0);
    gp->addWidget(dtpHasta, 1, 1);

    fraRango = new QGroupBox(QStringLiteral("Rango de empresa"), this);
    fraRango->setObjectName(QStringLiteral("fraRango"));
    auto* gr = new QVBoxLayout(fraRango);
    optSucSeleccionada = opcion(fraRango, "optSucSeleccionada", QStringLiteral("Suc. seleccionada"));
    optConsolidado = opcion(fraRango, "optConsolidado", QStringLiteral("Consolidado"));
    gr->addWidget(optSucSeleccionada);
    gr->addWidget(optConsolidado);
}

// The bonus type and its days.
void frmInterContable::crearBonificacion()
{
    fraBonificacion = new QGroupBox(QStringLiteral("Tipo Bonificación"), this);
    fraBonificacion->setObjectName(QStringLiteral("fraBonificacion"));
    auto* gb = new QGridLayout(fraBonificacion);
    cmbTipoBonificacion = new QComboBox(fraBonificacion);
    cmbTipoBonificacion->setObjectName(QStringLiteral("cmbTipoBonificacion"));
    // The order is a contract: parametros sends the index plus one, and CopiarBonificaciones looks
    // that number up in its table of types 1 to 4. Moving an entry here would post another type.
    cmbTipoBonificacion->addItems({QStringLiteral("BIENESTAR SOCIAL"), QStringLiteral("AUXILIO DE TRANSPORTE"),
                                   QStringLiteral("BIENESTAR SOCIAL POR LOTES"), QStringLiteral("CESTA TICKETS")});
    cmbDias = new QComboBox(fraBonificacion);
    cmbDias->setObjectName(QStringLiteral("cmbDias"));
    // The text itself travels as the number of days, and CopiarBonificaciones converts it to an
    // integer for its filter, so entries must be plain numbers.
    cmbDias->addItems({QStringLiteral("15"), QStringLiteral("30")});
    gb->addWidget(cmbTipoBonificacion, 0, 0, 1, 2);
    gb->addWidget(new QLabel(QStringLiteral("Días"), fraBonificacion), 1, 0);
    gb->addWidget(cmbDias, 1, 1);
}

// The progress and the buttons.
void frmInterContable::crearAvanceYBotones()
{
    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->setTextVisible(false);
    lblMensaje[0] = new QLabel(QStringLiteral("Preparado..."), this);
    lblMensaje[1] = new QLabel(QStringLiteral("0 % completado..."), this);
    lblMensaje[0]->setObjectName(QStringLiteral("lblMensaje0"));
    lblMensaje[1]->setObjectName(QStringLiteral("lblMensaje1"));

    btnAceptar = crearBoton(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    btnAceptar->setDefault(true);
    btnSalir = crearBoton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"));
    btnCancelar = crearBoton(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    // Shown by ocupado only while a run is in progress.
    btnCancelar->setVisible(false);
}

frmInterContable::~frmInterContable() = default;

bool frmInterContable::conectada() const { return ConexionNomina && ConexionNomina->abierta(); }

void frmInterContable::Cargar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sesion().ManejoGenerico = false;
    QDate desde, hasta;
    const QDate hoy = reloj() ? reloj()() : QDate::currentDate();
    CalcularPeriodoSegunFrequenciaNomina(desde, hasta, hoy, 1);
    // Without the guard, setting the start date would make dtpDesde_Change work out the end date
    // again in the middle of loading.
    ajustando_ = true;
    dtpDesde->setDate(desde);
    dtpHasta->setDate(hasta);
    ajustando_ = false;
    dtpHasta->setEnabled(false);
    optNomina->setChecked(true);
    optConsolidado->setChecked(true);
    // With nothing selected, parametros gives bonus type 0 and empty days, which is no valid bonus
    // choice; opcionElegida selects the first entries once bonuses are chosen.
    cmbTipoBonificacion->setCurrentIndex(-1);
    cmbDias->setCurrentIndex(-1);
    QApplication::restoreOverrideCursor();
    // Comes after the cursor is restored, so that the message of a failed connection is not shown
    // under the wait cursor. On failure this call already asks for the window to be unloaded.
    ConectaNomina();
    fraBonificacion->setEnabled(false);
}

// Centres the window on the free area of its screen, unless it is a child. On an area 1920 wide
// starting at 0, a window 800 wide goes to x = 560.
void frmInterContable::Activar()
{
    if (esHija())
        return;
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

// The null check covers a window whose connection never opened. Resetting the pointer makes
// conectada answer false from then on.
void frmInterContable::Descargar()
{
    if (ConexionNomina)
        ConexionNomina->cerrar();
    ConexionNomina.reset();
}

std::unique_ptr<Conexion> conectarNomina(const QString& nombre, const QString& titulo, QWidget* ventana)
{
    QString detalle;
    // Both the reading of the settings and the opening can throw. The new connection is held by a
    // unique_ptr, so it is released if abrirHermana fails. Exceptions other than the two caught
    // here pass on to the caller.
    try {
        Conexion& contable = Conexion::principal();
        // The current head company's own row: with several head companies
        // each group has its own payroll database.
        const AjustesHermana a = leerAjustesHermana(contable, SistemaHermano::Nomina, sesion().MatrizActual);
        auto n = std::make_unique<Conexion>(nombre);
        abrirHermana(*n, a, contable);
        return n;
    } catch (const ErrorBD& e) {
        detalle = mensajeError(e); // shown under the message: the window cannot work without the payroll database
    } catch (const ErrorCifrado& e) {
        detalle = e.texto();       // the same: the stored password cannot be read
    }
    // Reached only after one of the caught errors, since success returns inside the try.
    Mensaje m;
    m.texto = QStringLiteral("No se pudo establecer la conexion con la BD de nomina");
    m.titulo = titulo;
    m.detalle = detalle;
    Mensajes::mostrar(m, ventana);
    return nullptr;
}

void frmInterContable::ConectaNomina()
{
    ConexionNomina = conectarNomina(QStringLiteral("frmInterContable-nomina"), QStringLiteral("Conexion"), this);
    if (!ConexionNomina)
        descargar();
}

// Adapts the dates and the bonus frame to the run just clicked. Hiding the start date for
// vacations and settlements does not empty it: parametros still sends its value.
void frmInterContable::opcionElegida()
{
    const bool nomina = optNomina->isChecked(), bono = optBonificaciones->isChecked();
    const bool utilidad = optUtilidad->isChecked() || optUtilidadCMPLT->isChecked();
    const bool desdeVisible = !(optVacaciones->isChecked() || optLiquidaciones->isChecked());
    dtpDesde->setVisible(desdeVisible);
    lblFecha[0]->setVisible(desdeVisible);
    lblFecha[1]->setVisible(true);
    if (nomina)
        dtpHasta->setEnabled(false);
    else if (!utilidad)
        dtpHasta->setEnabled(true);
    ajustando_ = true;
    if (utilidad)
        dtpHasta->setDate(finDeAno(dtpDesde->date()));
    // Each date moves to the end of its own year: 2024-03-01 and 2024-03-15 both become
    // 2024-12-31.
    if (bono) {
        dtpDesde->setDate(finDeAno(dtpDesde->date()));
        dtpHasta->setDate(finDeAno(dtpHasta->date()));
    }
    ajustando_ = false;
    fraBonificacion->setEnabled(bono);
    if (bono) {
        // Selecting by code does not call cmbTipoBonificacion_Click, so the days list is enabled
        // here explicitly; an earlier choice of another type may have left it disabled.
        cmbTipoBonificacion->setCurrentIndex(0);
        cmbDias->setCurrentIndex(0);
        cmbDias->setEnabled(true);
    } else {
        cmbTipoBonificacion->setCurrentIndex(-1);
        cmbDias->setCurrentIndex(-1);
    }
}

// Keeps the end date in step with the start: the payroll period's end for Nómina, 31 December of
// the start's year for the two Utilidad runs. Other runs leave the end date to the user.
void frmInterContable::dtpDesde_Change()
{
    if (ajustando_)
        return;
    if (optNomina->isChecked()) {
        QDate desde, hasta;
        CalcularPeriodoSegunFrequenciaNomina(desde, hasta, dtpDesde->date(), 1);
        dtpHasta->setDate(hasta);
    } else if (optUtilidad->isChecked() || optUtilidadCMPLT->isChecked()) {
        dtpHasta->setDate(finDeAno(dtpDesde->date()));
    }
}

// Only the first type is filtered by days in CopiarBonificaciones. For the others the list goes
// back to its first entry and is locked.
void frmInterContable::cmbTipoBonificacion_Click()
{
    const bool primero = cmbTipoBonificacion->currentIndex() == 0;
    cmbDias->setEnabled(primero);
    if (!primero)
        cmbDias->setCurrentIndex(0);
}

ParametrosNomina frmInterContable::parametros() const
{
    ParametrosNomina p;
    p.desde = dtpDesde->date();
    p.hasta = dtpHasta->date();
    p.consolidado = optConsolidado->isChecked();
    p.tomarDeSesion();
    const Sesion& s = sesion();
    p.mesProceso = s.MesProceso;
    p.anoProceso = s.AnoProceso;
    // Index 2 gives type 3; no selection, index -1, gives 0, which CopiarBonificaciones rejects.
    p.tipoBonificacion = cmbTipoBonificacion->currentIndex() + 1;
    p.diasBonificacion = cmbDias->currentIndex() < 0 ? QString() : cmbDias->currentText();
    return p;
}

// Called by the run through fijarProgreso; returns false once the user has cancelled.
bool frmInterContable::progreso(const QString& etapa, qint64 hecho, qint64 total)
{
    lblMensaje[0]->setText(etapa);
    // At least 1, so a total of 0 neither divides by zero below nor gives the bar an empty range.
    // With 50 of 200 done the label reads 25%.
    const int maximo = int(std::max<qint64>(1, total));
    prgBar->setRange(0, maximo);
    prgBar->setValue(int(std::min<qint64>(hecho, maximo)));
    lblMensaje[1]->setText(QString::number(hecho * 100 / maximo) + QStringLiteral("% completado..."));
    // The run occupies the interface thread, so without this the click on Cancelar would not be
    // handled and the labels would not repaint until the end.
    QCoreApplication::processEvents();
    return !cancelado_;
}

// Calls must come in pairs, true then false, because Qt stacks override cursors. Disabling Salir
// keeps its click from unloading the window, and the connection with it, during a run.
void frmInterContable::ocupado(bool si)
{
    btnAceptar->setEnabled(!si);
    btnSalir->setEnabled(!si);
    btnCancelar->setVisible(si);
    fraSubir->setEnabled(!si);
    fraDiaMes->setEnabled(!si);
    fraRango->setEnabled(!si);
    if (si)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmInterContable::btnAceptar_Click()
{
    lblMensaje[0]->setVisible(true);
    lblMensaje[1]->setVisible(true);
    if (!conectada()) {
        msgInformacion(QStringLiteral("No se pudo establecer la conexion con la BD de nomina"), QStringLiteral("Conexion"));
        descargar();
        return;
    }
    // The parameters are read once, before the run starts.
    ContabilizacionNomina n(Conexion::principal(), *ConexionNomina, parametros());
    n.fijarProgreso([this](const QString& e, qint64 h, qint64 t) { return progreso(e, h, t); });
    std::optional<SalidaCorrida> s;
    // Cleared before the run, so that an earlier cancellation cannot stop this one at its first
    // report.
    cancelado_ = false;
    ocupado(true);
    if (optNomina->isChecked())
        s = n.CopiarNomina();
    else if (optLiquidaciones->isChecked())
        s = n.CopiarLiquidacion();
    else if (optVacaciones->isChecked())
        s = n.CopiarVacaciones();
    else if (optUtilidad->isChecked())
        s = n.CopiarUtilidad();
    else if (optUtilidadCMPLT->isChecked())
        s = n.CopiarUtilidadComplemento();
    else if (optBonificaciones->isChecked())
        s = n.CopiarBonificaciones();
    // Released before any message, so that the outcome is shown with the normal cursor and the
    // controls enabled.
    ocupado(false);
    // Without a value there is no outcome to show, and the user is told that the process is not
    // available. Otherwise the notices come first, one by one, and then the result.
    if (s) {
        for (const QString& a : s->avisos)
            msgInformacion(a, QStringLiteral("Interfaz Contable"));
        s->resultado.mostrar(this);
    } else {
        msgInformacion(QStringLiteral("Este proceso no está disponible en esta versión."), QStringLiteral("Interfaz Contable"));
    }
    lblMensaje[0]->clear();
    lblMensaje[1]->clear();
    prgBar->setValue(prgBar->minimum());
    // The window closes whatever the outcome, a rejection included; another run needs the window
    // opened again.
    descargar();
}

LIBRANTA_VENTANA(frmInterContable, "frmInterContable", TipoVentana::Hija)

} // namespace lib
