/*
 * Runs one posting attempt at a time over a date range and tells its outcome. Cargar bounds the
 * pickers and reads the store settings; btnAceptar_Click locks the buttons around procesar, which
 * checks, connects, checks again, builds the run through crearInterfaz and shows its result. The
 * store connection in ConexionInterfaz lasts for a single attempt and is lent to the run, so the
 * run has to be gone before it closes. The stop button and the run meet in detenido_, which
 * progreso reports back to the run.
 */
#include "interfaces/pos/frminterfazcontablepuntodeventa.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "interfaces/pos/reglastienda.h"
#include "interfaces/pos/ventastienda.h"
#include "services/cifrado.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

QString tituloPrograma()
{
    const QString t = QCoreApplication::applicationName();
    return t.isEmpty() ? QStringLiteral("Libranta") : t;
}

} // namespace

VentanaTienda::VentanaTienda(const QString& nombre, const QString& titulo, QWidget* padre) : Ventana(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* l = new QGridLayout(this);
    lblEmpresaSeleccionada = new QLabel(this);
    lblEmpresaSeleccionada->setObjectName(QStringLiteral("lblEmpresaSeleccionada"));
    QFont negrita = lblEmpresaSeleccionada->font();
    negrita.setBold(true);
    lblEmpresaSeleccionada->setFont(negrita);
    l->addWidget(lblEmpresaSeleccionada, 0, 0, 1, 2);

    auto* Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(Frame2);
    dtpDesde = crearSelectorFecha(Frame2, "dtpDesde");
    dtpHasta = crearSelectorFecha(Frame2, "dtpHasta");
    g->addWidget(new QLabel(QStringLiteral("Desde"), Frame2), 0, 0);
    g->addWidget(dtpDesde, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasta"), Frame2), 1, 0);
    g->addWidget(dtpHasta, 1, 1);
    l->addWidget(Frame2, 1, 0, 1, 2);

    const PieCorrida pie = crearPieCorrida(this, l, 2, 2);
    lblMensaje = pie.lblMensaje;
    Progreso = pie.Progreso;
    Progreso->setVisible(false);
    btnAceptar = pie.btnAceptar;
    btnCancelar = pie.btnCancelar;
    btnDetener = crearBoton(this, QStringLiteral("btnDetener"), QStringLiteral("Detener"));
    btnDetener->setVisible(false);
    pie.botones->insertWidget(1, btnDetener);
    l->setRowStretch(5, 1);

    connect(btnAceptar, &QPushButton::clicked, this, &VentanaTienda::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { descargar(); });
    // The click only raises a flag; the run hears of it at its next progress call, so a stop takes
    // effect between steps and not in the middle of one.
    connect(btnDetener, &QPushButton::clicked, this, [this] { detenido_ = true; });
}

VentanaTienda::~VentanaTienda() = default;

// The store settings are read here once and reused by each attempt, so a change in PARAMETRO is
// not seen until the window loads again.
void VentanaTienda::Cargar()
{
    Sesion& s = sesion();
    s.ManejoGenerico = false;
    const QDate primero(s.AnoProceso, s.MesProceso, 1);
    // Day 0 would make an invalid date, so a month length of 0 still gives day 1.
    const QDate ultimo(s.AnoProceso, s.MesProceso, std::max(1, DiasDelMes(s.MesProceso, s.AnoProceso)));
    for (QDateEdit* d : {dtpDesde, dtpHasta}) {
        d->setMinimumDate(primero);
        d->setMaximumDate(ultimo);
    }
    // The dates are set after the limits, since a date outside the limits in force would not be
    // taken as given.
    dtpDesde->setDate(primero);
    dtpHasta->setDate(ultimo);
    lblEmpresaSeleccionada->setText(s.NombreEmpresaActual);
    ajustarAnchoAlTitulo(this);
    tienda_ = leerAjustesTienda(Conexion::principal(), s.EmpresaActual, s.MatrizActual);
}

void VentanaTienda::Descargar()
{
    // The pointer is empty unless an attempt has left a connection open, hence the test.
    if (ConexionInterfaz)
        ConexionInterfaz->cerrar();
    ConexionInterfaz.reset();
}

void VentanaTienda::keyPressEvent(QKeyEvent* e)
{
    // btnAceptar_Click disables btnCancelar while it works, so its state also tells whether Esc
    // may close the window.
    if (e->key() == Qt::Key_Escape && btnCancelar->isEnabled()) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

// The connection is opened in a local object and moved into ConexionInterfaz only once it is open,
// so a failed attempt never leaves a half-open connection in the member. The handlers just keep
// the text; both messages are shown after the local object is gone.
bool VentanaTienda::ConectaInterfaz()
{
    QString falla;
    try {
        // The catalog comes from the company codes: never a path.
        if (!catalogoTiendaValido(tienda_.baseDatos))
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("El nombre de la base de datos de la tienda (%1) no es válido.").arg(tienda_.baseDatos));
        auto t = std::make_unique<Conexion>(objectName() + QStringLiteral("-tienda"));
        abrirHermana(*t, tienda_, Conexion::principal());
        ConexionInterfaz = std::move(t);
        return true;
    } catch (const ErrorBD& e) {
        falla = mensajeError(e);
    } catch (const ErrorCifrado& e) {
        falla = e.texto(); // the stored password cannot be read
    }
    msgInformacion(falla, tituloPrograma());
    msgExclamacion(QStringLiteral("No se pudo conectar con la base de datos de la tienda seleccionada...!"));
    return false;
}

ParametrosTienda VentanaTienda::parametros() const
{
    ParametrosTienda p;
    // The session goes first so that the window's own dates and name are the ones that stand.
    p.tomarDeSesion();
    p.desde = dtpDesde->date();
    p.hasta = dtpHasta->date();
    p.formulario = objectName();
    return p;
}

bool VentanaTienda::progreso(const QString& etapa, qint64 hecho, qint64 total)
{
    mostrarAvance(lblMensaje, Progreso, etapa, hecho, total);
    // False asks the run to stop.
    return !detenido_;
}

void VentanaTienda::procesar()
{
    if (!antesDeProcesar())
        return;
    if (!ConectaInterfaz())
        return;
    // No run exists yet at this point, so the connection has to be closed here.
    if (!despuesDeConectar()) {
        ConexionInterfaz->cerrar();
        ConexionInterfaz.reset();
        return;
    }
    std::unique_ptr<InterfazTienda> run = crearInterfaz(Conexion::principal(), *ConexionInterfaz, parametros());
    run->fijarProgreso([this](const QString& e, qint64 h, qint64 t) { return progreso(e, h, t); });
    // A stop left over from an earlier attempt would otherwise cancel this one at its first
    // progress call.
    detenido_ = false;
    Progreso->setVisible(true);
    btnDetener->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    salida_ = run->procesar();
    QApplication::restoreOverrideCursor();
    // The run keeps references to both connections, so it is destroyed before the store's is
    // closed and freed.
    run.reset();
    ConexionInterfaz->cerrar();
    ConexionInterfaz.reset();
    btnDetener->setVisible(false);
    Progreso->setVisible(false);
    lblMensaje->clear();
    // The outcome is told last, with the cursor restored and the store connection closed, so a
    // message left on the screen holds nothing open.
    salida_.resultado.mostrar(this);
}

void VentanaTienda::btnAceptar_Click()
{
    // With both buttons off, a click handled during the run can neither start a second attempt nor
    // close the window under the first.
    btnAceptar->setEnabled(false);
    btnCancelar->setEnabled(false);
    procesar();
    btnAceptar->setEnabled(true);
    btnCancelar->setEnabled(true);
}

frmInterfazContablePuntoDeVenta::frmInterfazContablePuntoDeVenta(QWidget* padre)
    : VentanaTienda(QStringLiteral("frmInterfazContablePuntoDeVenta"), QStringLiteral("Interfaz Contable del Punto de Venta"),
                    padre)
{
}

std::unique_ptr<InterfazTienda> frmInterfazContablePuntoDeVenta::crearInterfaz(Conexion& contable, Conexion& tienda,
                                                                               const ParametrosTienda& p)
{
    // ProcesarInterfazSucursal or ProcesarInterfazCasaMatriz: the run
    // tells the branch from the head office by the company.
    return std::make_unique<VentasTienda>(contable, tienda, p);
}

LIBRANTA_VENTANA(frmInterfazContablePuntoDeVenta, "frmInterfazContablePuntoDeVenta", TipoVentana::Hija)

} // namespace lib
