/*
 * Lets the user pick a kind of interface and a range of dates, and runs the matching back-office
 * passes into accounting. Accepting takes the head company's or the branch's route according to
 * the session; both open the store connection and load the account map through prepararCorrida,
 * run their passes and end with terminarCorrida. The passes report progress to the window while
 * they run, and mostrarSalida shows each outcome. They share ConexionInterfaz, which is set only
 * between those two calls, and VentaProcesada, which decides whether the cost pass follows the
 * sales.
 */
#include "interfaces/backoffice/frminterfazcontableozmar.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "interfaces/backoffice/costoventa.h"
#include "interfaces/backoffice/transferencias.h"
#include "interfaces/backoffice/ventasdiarias.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

void informar(const QString& texto, Icono icono, const QString& titulo = QStringLiteral("Información"))
{
    Mensajes::mostrar(Mensaje{texto, titulo, icono, BtnAceptar, 0, QString()});
}

} // namespace

// Only builds and connects the controls. The dates, the options open to the company and the
// initial choice depend on the session and are set in Cargar.
frmInterfazContableOzmar::frmInterfazContableOzmar(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("frmInterfazContableOzmar"));
    setWindowTitle(QStringLiteral("Interfaz Contable Ozmar"));
    auto* l = new QGridLayout(this);
    lblEmpresaSeleccionada = new QLabel(this);
    lblEmpresaSeleccionada->setObjectName(QStringLiteral("lblEmpresaSeleccionada"));
    QFont negrita = lblEmpresaSeleccionada->font();
    negrita.setBold(true);
    lblEmpresaSeleccionada->setFont(negrita);
    l->addWidget(lblEmpresaSeleccionada, 0, 0, 1, 4);

    Frame2 = new QGroupBox(QStringLiteral("Interfaz"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* gf = new QVBoxLayout(Frame2);
    const QString textos[3] = {QStringLiteral("Ventas y devoluciones de venta"), QStringLiteral("Compras y devoluciones en compras"),
                               QStringLiteral("Transferencias y devoluciones de transferencias")};
    for (int i = 0; i < 3; ++i) {
        optTipo[i] = new QRadioButton(textos[i], Frame2);
        optTipo[i]->setObjectName(QStringLiteral("optTipo%1").arg(i));
        gf->addWidget(optTipo[i]);
        // Qt emits clicked for the user's action but not for setChecked, so code that checks a
        // button must set TipoInterfaz itself, as Cargar does.
        connect(optTipo[i], &QRadioButton::clicked, this, [this] {
            TipoInterfaz = optTipo[0]->isChecked() ? 1 : optTipo[1]->isChecked() ? 2 : 3;
        });
    }
    l->addWidget(Frame2, 1, 0, 1, 4);

    dtpDesde = crearSelectorFecha(this, "dtpDesde");
    dtpHasta = crearSelectorFecha(this, "dtpHasta");
    l->addWidget(new QLabel(QStringLiteral("Desde"), this), 2, 0);
    l->addWidget(dtpDesde, 2, 1);
    l->addWidget(new QLabel(QStringLiteral("Hasta"), this), 2, 2);
    l->addWidget(dtpHasta, 2, 3);

    const PieCorrida pie = crearPieCorrida(this, l, 3, 4);
    lblMensaje = pie.lblMensaje;
    Progreso = pie.Progreso;
    btnAceptar = pie.btnAceptar;
    btnCancelar = pie.btnCancelar;
    connect(btnAceptar, &QPushButton::clicked, this, &frmInterfazContableOzmar::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { descargar(); });
}

frmInterfazContableOzmar::~frmInterfazContableOzmar() = default;

void frmInterfazContableOzmar::Cargar()
{
    Sesion& s = sesion();
    s.ManejoGenerico = false;
    // The working month bounds both dates.
    const QDate hoy = QDate::currentDate();
    // A process month outside 1 to 12 falls back to the current month, which keeps the QDate
    // valid.
    const QDate primero = s.MesProceso >= 1 && s.MesProceso <= 12 ? QDate(s.AnoProceso, s.MesProceso, 1)
                                                                   : QDate(hoy.year(), hoy.month(), 1);
    // One month forward and one day back finds the month's end whatever its length: from 1
    // February 2024 it goes to 1 March and then to 29 February.
    const QDate ultimo = primero.addMonths(1).addDays(-1);
    // The range is set before the dates, because a date edit confines its value to the range in
    // force at that moment.
    for (QDateEdit* d : {dtpDesde, dtpHasta})
        d->setDateRange(primero, ultimo);
    dtpDesde->setDate(primero);
    dtpHasta->setDate(ultimo);
    // A branch posts only its sales.
    const bool sucursal = normalizarCodigo(s.EmpresaActual) != normalizarCodigo(s.MatrizActual);
    optTipo[0]->setChecked(true);
    optTipo[1]->setEnabled(!sucursal);
    optTipo[2]->setEnabled(!sucursal);
    TipoInterfaz = 1;
    lblEmpresaSeleccionada->setText(s.NombreEmpresaActual);
    ajustarAnchoAlTitulo(this);
}

// Escape unloads the window just as the cancel button does, and is not passed on to the base
// class.
void frmInterfazContableOzmar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

// Opens the store's connection using the head company's code, for a branch too. On failure the
// pointer is emptied again, so a set pointer means a connection that succeeded.
bool frmInterfazContableOzmar::ConectaInterfaz()
{
    ConexionInterfaz = std::make_unique<Conexion>(QStringLiteral("frmInterfazContableOzmar-oficina"));
    // The lib:: prefix is needed: inside the class the bare name would find this method instead of
    // the free function.
    if (lib::ConectaInterfaz(Conexion::principal(), *ConexionInterfaz, sesion().MatrizActual))
        return true;
    ConexionInterfaz.reset();
    return false;
}

// Reached through the lambdas that ventas and pasar hand to their passes. It answers true at every
// step.
bool frmInterfazContableOzmar::progreso(const QString& etapa, qint64 hecho, qint64 total)
{
    mostrarAvance(lblMensaje, Progreso, etapa, hecho, total);
    return true;
}

// The session's values are taken first and the window's own are written afterwards, so the dates
// chosen on screen are the ones that count.
ParametrosOficina frmInterfazContableOzmar::parametros() const
{
    ParametrosOficina p;
    p.tomarDeSesion();
    p.desde = dtpDesde->date();
    p.hasta = dtpHasta->date();
    p.nombreEmpresa = sesion().NombreEmpresaActual;
    p.formulario = objectName();
    return p;
}

// A rejected run leaves the label at the last progress text. Notices come one by one before the
// result, and the bar then returns to its minimum for the next pass.
void frmInterfazContableOzmar::mostrarSalida(const SalidaOficina& s, const QString& texto)
{
    // The pass's own text stays once its checks have passed.
    if (s.estado != SalidaOficina::Rechazado)
        lblMensaje->setText(texto);
    for (const QString& a : s.avisos)
        informar(a, Icono::Informacion);
    s.resultado.mostrar(this);
    Progreso->setValue(Progreso->minimum());
}

// Returns true only with the connection open and the account map loaded. On false the user has
// already been told and no connection remains, so callers simply return.
bool frmInterfazContableOzmar::prepararCorrida()
{
    if (!ConectaInterfaz()) {
        informar(QStringLiteral("No se pudo conectar con la base de datos de la tienda seleccionada...!"), Icono::Exclamacion);
        return false;
    }
    try {
        CargarParametrosInterfaz(*ConexionInterfaz, mapa_);
    } catch (const ErrorBD& e) {
        // The run control's own failure: the error's description.
        informar(falloCorrida(e).mensaje(), Icono::Informacion, QCoreApplication::applicationName());
        // The callers skip their own terminarCorrida when this method returns false, so the
        // connection opened above has to be closed here.
        terminarCorrida();
        return false;
    }
    return true;
}

// Does nothing when no connection is set. It must come after the last pass, since the passes work
// on a reference to this connection.
void frmInterfazContableOzmar::terminarCorrida()
{
    if (ConexionInterfaz)
        ConexionInterfaz->cerrar();
    ConexionInterfaz.reset();
}

// Like its branch counterpart below, needs a successful prepararCorrida first, because ventas
// dereferences the connection without testing it.
void frmInterfazContableOzmar::InterfazVentasMatriz(const QDate& desde, const QDate& hasta) { ventas(false, desde, hasta); }

void frmInterfazContableOzmar::InterfazVentasSucursal(const QDate& desde, const QDate& hasta) { ventas(true, desde, hasta); }

void frmInterfazContableOzmar::ventas(bool sucursal, const QDate& desde, const QDate& hasta)
{
    // Cleared before anything else, so that a result left by an earlier run cannot start the cost
    // pass.
    VentaProcesada = false;
    ParametrosOficina p = parametros();
    // The caller's dates replace those that parametros read from the screen.
    p.desde = desde;
    p.hasta = hasta;
    VentasDiarias v(Conexion::principal(), *ConexionInterfaz, mapa_, p);
    v.fijarProgreso([this](const QString& e, qint64 h, qint64 t) { return progreso(e, h, t); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SalidaOficina s = sucursal ? v.InterfazVentasSucursal() : v.InterfazVentasMatriz();
    // The normal cursor is back before mostrarSalida puts messages in front of the user.
    QApplication::restoreOverrideCursor();
    // Nothing pending is told, as the other passes tell it.
    if (s.estado == SalidaOficina::NadaPendiente && s.resultado.mensaje().isEmpty())
        s.resultado = oficina::nada(QStringLiteral("No existen registros para subir la interfaz de ventas ...!")).resultado;
    mostrarSalida(s, QStringLiteral("Generando interfaz de ventas y devoluciones ..."));
    // Only a posted run counts; with nothing pending or a rejection the flag stays false and no
    // cost is posted.
    VentaProcesada = s.estado == SalidaOficina::Contabilizado;
}

// Runs any pass that is a free function taking a PaseOficina, which keeps the cursor, progress and
// outcome handling in one place. The PaseOficina lives only for this call.
void frmInterfazContableOzmar::pasar(SalidaOficina (*pase)(const PaseOficina&), const QString& texto)
{
    PaseOficina x{Conexion::principal(), *ConexionInterfaz, mapa_, parametros()};
    x.progreso = [this](const QString& e, qint64 h, qint64 t) { return progreso(e, h, t); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SalidaOficina s = pase(x);
    QApplication::restoreOverrideCursor();
    mostrarSalida(s, texto);
}

void frmInterfazContableOzmar::GenerarInterfazMatriz(int opcion)
{
    if (!prepararCorrida())
        return;
    // The passes of each option, in their order; each shows its own
    // outcome, and the second of a pair runs whatever the first did.
    switch (opcion) {
    case 1:
        // Sales go first because the cost pass takes only register days already recorded among the
        // sales passes' source keys.
        InterfazVentasMatriz(dtpDesde->date(), dtpHasta->date());
        if (VentaProcesada)
            pasar(InterfazCostoVenta, QStringLiteral("Generando interfaz de ventas y devoluciones ..."));
        break;
    case 2:
        pasar(InterfazCompras, QStringLiteral("Generando Interfaz de Compras ..."));
        pasar(InterfazDevolucionesCompras, QStringLiteral("Generando Interfaz de Devoluciones en Compras ..."));
        break;
    case 3:
        pasar(InterfazTransferencias, QStringLiteral("Generando Interfaz de Transferencias a Sucursales ..."));
        pasar(InterfazDevolucionesTransferencias,
              QStringLiteral("Generando Interfaz de Devoluciones de Transferencias a Sucursales ..."));
        break;
    default:
        break;
    }
    terminarCorrida();
}

// Takes no option, since Cargar leaves a branch only the sales choice.
void frmInterfazContableOzmar::GenerarInterfazSucursal()
{
    if (!prepararCorrida())
        return;
    InterfazVentasSucursal(dtpDesde->date(), dtpHasta->date());
    if (VentaProcesada)
        pasar(InterfazCostoVenta, QStringLiteral("Generando interfaz de ventas y devoluciones ..."));
    terminarCorrida();
}

void frmInterfazContableOzmar::btnAceptar_Click()
{
    // Both buttons stay disabled during the run, so a click cannot start a second run over the
    // shared connection or unload the window halfway.
    btnAceptar->setEnabled(false);
    btnCancelar->setEnabled(false);
    const Sesion& s = sesion();
    // The same normalised comparison as in Cargar, so the route taken agrees with the options that
    // were enabled there.
    if (normalizarCodigo(s.EmpresaActual) == normalizarCodigo(s.MatrizActual))
        GenerarInterfazMatriz(TipoInterfaz);
    else
        GenerarInterfazSucursal();
    btnAceptar->setEnabled(true);
    btnCancelar->setEnabled(true);
}

LIBRANTA_VENTANA(frmInterfazContableOzmar, "frmInterfazContableOzmar", TipoVentana::Hija)

} // namespace lib
