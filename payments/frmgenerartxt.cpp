/*
 * Shows the transfers of one company account, lets the user tick those reviewed and writes the
 * bank's payment file. The window does the same work for every bank; what differs comes from the
 * DescripcionBanco it is built with. Cargar must run before anything else, since it creates the
 * generator that supplies the queries and does the work, and until then the other actions return
 * at once. Choosing an account or a date refills the grid, Revisar hands the ticks to the
 * generator, and Generar works from the account and date without reading the ticks.
 */
#include "payments/frmgenerartxt.h"

#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/spread.h"
#include "payments/transferencias.h"
#include "services/archivos.h"
#include "services/cifras.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// The key does not name the bank, so all the banks' windows share the last folder chosen.
const QString kClaveCarpeta = QStringLiteral("pagos/carpeta");
// The most rows the grid shows; clearing, counting and filling all stop here, so they must keep
// using the same constant.
constexpr int kFilasGrid = 1000;

// The per-user default: "Transferencias" under the user's documents.
QString carpetaPredeterminada()
{
    // Qt returns an empty path when it cannot determine the documents folder; the home folder then
    // takes its place.
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Transferencias"));
}
} // namespace

// The parameter has been moved from by the time the body runs, so the body must read `banco_`. The
// three parts are laid out from top to bottom in the order of the calls, and conectar comes last
// because it needs the controls they create.
frmGenerarTXT::frmGenerarTXT(DescripcionBanco banco, QWidget* padre) : Ventana(padre), banco_(std::move(banco))
{
    setObjectName(banco_.ventana);
    setWindowTitle(QStringLiteral("Revisar y Generar Archivos TXT (%1)").arg(banco_.nombre));
    auto* l = new QVBoxLayout(this);
    crearFiltros(l);
    crearGrilla(l);
    crearBotones(l);
    conectar();
}

// The account, the value date (for the banks that take one) and the folder.
void frmGenerarTXT::crearFiltros(QVBoxLayout* l)
{
    auto* g = new QGridLayout;
    cmbCuenta = new ComboDatos(this);
    cmbCuenta->setObjectName(QStringLiteral("cmbCuenta"));
    cmbCuenta->setMinimumWidth(320);
    dtpFechaValor = crearSelectorFecha(this, QStringLiteral("dtpFechaValor"));
    lblRuta = new QLabel(this);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    cmdRuta = crearBoton(this, QStringLiteral("cmdRuta"), QStringLiteral("..."));
    cmdRuta->setMaximumWidth(40);
    for (QWidget* w : QList<QWidget*>{cmbCuenta, dtpFechaValor})
        enterComoTab(w);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), this), 0, 0);
    g->addWidget(cmbCuenta, 0, 1);
    auto* lblFechaValor = new QLabel(QStringLiteral("Fecha Valor"), this);
    g->addWidget(lblFechaValor, 0, 2, Qt::AlignRight);
    g->addWidget(dtpFechaValor, 0, 3);
    // A bank without a value date takes every reviewed row of the account.
    lblFechaValor->setVisible(banco_.usaFechaValor);
    // The selector is hidden but still created, because its date is passed to the generator for
    // every bank.
    dtpFechaValor->setVisible(banco_.usaFechaValor);
    g->addWidget(new QLabel(QStringLiteral("Ruta"), this), 1, 0);
    g->addWidget(lblRuta, 1, 1, 1, 2);
    g->addWidget(cmdRuta, 1, 3, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    l->addLayout(g);
}

// The reviewed rows of the account, a tick each.
void frmGenerarTXT::crearGrilla(QVBoxLayout* l)
{
    SpreadMovimiento = new Spread(this);
    SpreadMovimiento->setObjectName(QStringLiteral("SpreadMovimiento"));
    // The tick is the last column, so ColMarca also serves as the number of columns. Columns and
    // rows count from 1, and row 0 holds the titles.
    SpreadMovimiento->setMaxColumnas(ColMarca);
    SpreadMovimiento->setMaxFilas(kFilasGrid);
    const QStringList titulos = {QStringLiteral("Codigo Beneficiario"), QStringLiteral("Beneficiario"), QStringLiteral("Fecha Valor"),
                                 QStringLiteral("Monto"), QStringLiteral("TipoComprobante"), QStringLiteral("NumeroComprobante"),
                                 QStringLiteral("Fecha"), QStringLiteral(" R")};
    for (int i = 0; i < titulos.size(); ++i)
        SpreadMovimiento->setTexto(i + 1, 0, titulos[i]);
    SpreadMovimiento->setNegrita(1, 0, ColMarca, 0, true);
    DefinicionCelda fecha;
    fecha.tipo = TipoCelda::Fecha;
    SpreadMovimiento->setTipoCelda(ColFechaValor, -1, ColFechaValor, -1, fecha);
    SpreadMovimiento->setTipoCelda(ColFecha, -1, ColFecha, -1, fecha);
    // The amount is shown as every window shows amounts (services/cifras.h).
    SpreadMovimiento->setAlineacion(ColMonto, -1, ColMonto, -1, Alineacion::Derecha);
    DefinicionCelda casilla;
    casilla.tipo = TipoCelda::Casilla;
    SpreadMovimiento->setTipoCelda(ColMarca, -1, ColMarca, -1, casilla);
    // One width per column: the loop reads up to ColMarca, so a new column needs an entry here and
    // a title above.
    const double anchos[] = {18, 32, 11, 14, 16, 19, 11, 4};
    for (int i = 0; i < ColMarca; ++i)
        SpreadMovimiento->setAnchoColumna(i + 1, anchos[i]);
    // Everything starts locked; CargarTransferencias then opens only the tick cells of the rows it
    // fills.
    SpreadMovimiento->setBloqueada(-1, -1, -1, -1, true);
    SpreadMovimiento->setMinimumSize(960, 300);
    l->addWidget(SpreadMovimiento, 1);
}

// The progress bar, the buttons and the grid's menu.
void frmGenerarTXT::crearBotones(QVBoxLayout* l)
{
    prbTerm = new QProgressBar(this);
    prbTerm->setObjectName(QStringLiteral("prbTerm"));
    prbTerm->hide();
    l->addWidget(prbTerm);
    auto* botones = new QHBoxLayout;
    cmdRevision = crearBoton(this, QStringLiteral("cmdRevisión"), QStringLiteral("&Revisión"));
    cmdGenerarTXT = crearBoton(this, QStringLiteral("cmdGenerarTXT"), QStringLiteral("&Generar"));
    cmdSalir = crearBoton(this, QStringLiteral("cmdSalir"), QStringLiteral("&Salir"));
    botones->addStretch();
    for (QPushButton* b : {cmdRevision, cmdGenerarTXT, cmdSalir})
        botones->addWidget(b);
    l->addLayout(botones);

    menuMarcar = new QMenu(QStringLiteral("Ventana"), this);
    menuMarcar->setObjectName(QStringLiteral("5100"));
    menuMarcar->addAction(QStringLiteral("Marcar"), this, [this] { MarcarTodos(true); })->setObjectName(QStringLiteral("MarcarC"));
    menuMarcar->addAction(QStringLiteral("Desmarcar"), this, [this] { MarcarTodos(false); })
        ->setObjectName(QStringLiteral("DesmarcarC"));
}

void frmGenerarTXT::conectar()
{
    connect(cmdRevision, &QPushButton::clicked, this, [this] { Revisar(); });
    connect(cmdGenerarTXT, &QPushButton::clicked, this, [this] { Generar(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { descargar(); });
    // An empty answer from the folder dialog leaves the current folder as it is.
    connect(cmdRuta, &QPushButton::clicked, this, [this] {
        const QString c = BuscarCarpeta(this, QStringLiteral("Seleccione una carpeta.")).trimmed();
        if (!c.isEmpty())
            fijarCarpeta(c);
    });
    // These two signals can also fire while Cargar fills the controls; CargarTransferencias copes
    // with that by testing for the generator and for an empty account.
    connect(cmbCuenta, &QComboBox::currentIndexChanged, this, [this] { CargarTransferencias(); });
    connect(dtpFechaValor, &QDateEdit::dateChanged, this, [this] { CargarTransferencias(); });
    connect(SpreadMovimiento, &Spread::clicDerecho, this, [this](int, int, const QPoint& global) {
        if (filas() > 0)
            menuMarcar->popup(global);
    });
}

frmGenerarTXT::~frmGenerarTXT() = default;

// The order matters: the generator comes first because the account list is read through it, and
// the folder is set before the pending files are completed in it.
void frmGenerarTXT::Cargar()
{
    Sesion& s = sesion();
    s.ManejoGenerico = false;
    // Only the parent company may use the window. Leaving here keeps `generador_` empty, so no
    // later call can act for another company.
    if (normalizarCodigo(s.MatrizActual) != normalizarCodigo(s.EmpresaActual)) {
        msgExclamacion(generador::MsgSoloMatriz);
        descargar();
        return;
    }
    Conexion& c = Conexion::principal();
    generador_.emplace(c, banco_, s.EmpresaActual, s.MatrizActual, s.UsuarioActual);
    fijarCarpeta(QSettings().value(kClaveCarpeta, carpetaPredeterminada()).toString());
    // The first day of the month being processed, or today when the session has no year or month
    // set. It is both the starting date and the earliest one that can be chosen.
    const QDate inicio = s.AnoProceso > 0 && s.MesProceso > 0 ? QDate(s.AnoProceso, s.MesProceso, 1) : QDate::currentDate();
    dtpFechaValor->setMinimumDate(inicio);
    dtpFechaValor->setDate(inicio);
    cmbCuenta->cargar(c, generador_->sqlCuentas(), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                      generador_->valoresCuentas());
    // Clears the selection after loading, so that the user has to choose an account.
    cmbCuenta->setTextoLigado(QVariant());
    QStringList completados;
    // Files left pending earlier are completed as the window opens. The completed ones are
    // announced before the result is looked at, so they are reported even when a later one fails.
    const Resultado r = generador_->completarPendientes(carpeta_, completados);
    avisarCompletados(completados);
    if (!r)
        r.mostrar(this);
}

void frmGenerarTXT::avisarCompletados(const QStringList& rutas)
{
    for (const QString& ruta : rutas)
        msgInformacion(generador::MsgCompletado.arg(QDir::toNativeSeparators(ruta)));
}

// The path is kept and stored with forward slashes and turned into the system's form for display
// only. Each call saves it, so the first opening already stores the default folder.
void frmGenerarTXT::fijarCarpeta(const QString& carpeta)
{
    carpeta_ = QDir::cleanPath(carpeta);
    lblRuta->setText(QDir::toNativeSeparators(carpeta_));
    QSettings().setValue(kClaveCarpeta, carpeta_);
}

void frmGenerarTXT::keyPressEvent(QKeyEvent* e)
{
    // The keypad flag is masked out, so Escape closes the window with or without it; together with
    // Shift, Ctrl or Alt the key goes to the base class.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

QString frmGenerarTXT::cuenta() const { return cmbCuenta->textoLigado().toString(); }

// The grid keeps no count, so the rows are counted down to the first one with an empty voucher
// type. A loaded row without a type would therefore hide itself and all the rows after it from the
// review. The limit is tested first, so that no row past the last is read.
int frmGenerarTXT::filas() const
{
    int n = 0;
    while (n < kFilasGrid && !SpreadMovimiento->texto(ColTipo, n + 1).isEmpty())
        ++n;
    return n;
}

void frmGenerarTXT::CargarTransferencias()
{
    if (!generador_)
        return;
    // Emptied and locked before anything else, so that with no account, or after a failed query,
    // no row of the previous choice stays on screen.
    SpreadMovimiento->limpiarDatos(1, 1, ColMarca, kFilasGrid);
    SpreadMovimiento->setBloqueada(-1, -1, -1, -1, true);
    if (cuenta().isEmpty())
        return;
    try {
        const Recordset r = Conexion::principal().consultar(generador_->sqlFilas(),
                                                            generador_->valoresFilas(cuenta(), dtpFechaValor->date()));
        const int n = std::min(r.cantidad(), kFilasGrid);
        // The columns are looked up by name, so the query may change their order but not their
        // names.
        const int tercero = r.indiceColumna(QStringLiteral("Tercero")), nombre = r.indiceColumna(QStringLiteral("Nombre")),
                  fechaValor = r.indiceColumna(QStringLiteral("FechaValor")), monto = r.indiceColumna(QStringLiteral("Monto")),
                  tipo = r.indiceColumna(QStringLiteral("TipoComprobante")),
                  numero = r.indiceColumna(QStringLiteral("NumeroComprobante")), fecha = r.indiceColumna(QStringLiteral("Fecha")),
                  status = r.indiceColumna(QStringLiteral("Status"));
        for (int i = 0; i < n; ++i) {
            SpreadMovimiento->setValor(ColTercero, i + 1, r.valor(i, tercero));
            SpreadMovimiento->setValor(ColNombre, i + 1, r.valor(i, nombre));
            SpreadMovimiento->setValor(ColFechaValor, i + 1, transferencia::fechaDeLista(r.valor(i, fechaValor).toString()));
            // The amount arrives in cents; a value that cannot be converted is shown as a default
            // Monto and does not stop the load.
            SpreadMovimiento->setTexto(ColMonto, i + 1,
                                       cifras::textoMonto(Monto::desdeCentimosVariant(r.valor(i, monto)).value_or(Monto())));
            SpreadMovimiento->setValor(ColTipo, i + 1, r.valor(i, tipo));
            SpreadMovimiento->setValor(ColNumero, i + 1, r.valor(i, numero));
            SpreadMovimiento->setValor(ColFecha, i + 1, transferencia::fechaDeLista(r.valor(i, fecha).toString()));
            // The tick shows the stored status, so loading again discards ticks that were not
            // saved with Revisar.
            SpreadMovimiento->setMarcada(ColMarca, i + 1, r.valor(i, status).toInt() == transferencia::EnRevision);
        }
        // Rows beyond n stay locked, so a tick cannot be set where there is no transfer.
        if (n > 0)
            SpreadMovimiento->setBloqueada(ColMarca, 1, ColMarca, n, false);
        // With 1200 transfers the grid shows 1000, and the message gives both figures.
        if (r.cantidad() > kFilasGrid)
            msgInformacion(QStringLiteral("Se muestran las primeras %1 transferencias de %2.").arg(kFilasGrid).arg(r.cantidad()));
    } catch (const ErrorBD& e) {
        Resultado::error(e, QStringLiteral("Información")).mostrar(this);
    }
}

// Changes the grid only; the ticks count once Revisar has run.
void frmGenerarTXT::MarcarTodos(bool marcar)
{
    for (int i = 1, n = filas(); i <= n; ++i)
        SpreadMovimiento->setMarcada(ColMarca, i, marcar);
}

void frmGenerarTXT::Revisar()
{
    const int n = filas();
    if (n == 0 || !generador_)
        return;
    prbTerm->setMaximum(n);
    prbTerm->setValue(0);
    prbTerm->show();
    // Unticked rows are sent as well, with their mark false, so that a transfer reviewed before
    // can be taken back. Type, number and date tell the generator which voucher each mark belongs
    // to.
    QVector<MarcaRevision> marcas;
    for (int i = 1; i <= n; ++i) {
        marcas << MarcaRevision{SpreadMovimiento->texto(ColTipo, i), SpreadMovimiento->textoValor(ColNumero, i),
                                SpreadMovimiento->valor(ColFecha, i).toDate(), SpreadMovimiento->marcada(ColMarca, i)};
        prbTerm->setValue(i);
    }
    try {
        generador_->revisar(cuenta(), dtpFechaValor->date(), marcas);
    } catch (const ErrorBD& e) {
        // The bar is hidden on this path too, and the return keeps a failed review from offering
        // its report.
        prbTerm->hide();
        Resultado::error(e, QStringLiteral("Información")).mostrar(this);
        return;
    }
    if (msgPregunta(generador::PreguntaRevision, QStringLiteral("Información"), false))
        ImprimirRevision();
    prbTerm->hide();
}

// Asks for the report with the account and date that were just reviewed, which is why Revisar
// calls it before the user can change either.
void frmGenerarTXT::ImprimirRevision()
{
    imprimir(generador_->revision(cuenta(), dtpFechaValor->date(), sesion()), "crpRevisionTransferencia.rpt",
             "Revisión de Transferencia");
}

// Checks first, asks next and only then touches the disk, so a refusal or a "no" leaves neither a
// folder nor a file behind.
void frmGenerarTXT::Generar()
{
    if (filas() == 0 || !generador_)
        return;
    if (const Resultado r = generador_->validar(cuenta(), dtpFechaValor->date()); !r) {
        r.mostrar(this);
        return;
    }
    if (!msgPregunta(generador::PreguntaGenerar, QStringLiteral("Información"), false))
        return;
    // The folder is made owner-only when the program creates it.
    if (!QDir(carpeta_).exists() && QDir().mkpath(carpeta_))
        QFile::setPermissions(carpeta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ArchivoGenerado hecho;
    const Resultado r = generador_->generar(cuenta(), dtpFechaValor->date(), carpeta_, hecho);
    // Earlier files may have been completed even though this one failed, so they are announced
    // before the result is tested.
    avisarCompletados(hecho.completados);
    if (!r) {
        r.mostrar(this);
        return;
    }
    // The grid still shows the rows as they were before the file was made, so it is read again.
    // The path in the message is used only here, after success.
    CargarTransferencias();
    msgInformacion(generador::MsgGenerado + QStringLiteral("\n") + QDir::toNativeSeparators(hecho.ruta));
}

namespace {
// Each bank's window is the frame told by the bank's description, under
// the window name its menu node opens.
const int ventanasDeBancos = [] {
    // Runs while the program's static objects are set up, before main. Each function is called
    // once here for its window name and again whenever a window opens, so every window gets a
    // fresh description. The lambda copies the function pointer because it outlives the loop. A
    // new bank has to be added to this list to have a window.
    for (DescripcionBanco (*banco)() : {banco::mercantil, banco::venezuela, banco::caribe, banco::bod, banco::provincial,
                                        banco::exterior, banco::banesco})
        registrarVentana(banco().ventana.toUtf8().constData(), TipoVentana::Hija,
                         [banco] { return static_cast<Ventana*>(new frmGenerarTXT(banco())); });
    // The value has no use; a variable needs an initializer, and that is what makes the
    // registration run.
    return 0;
}();
} // namespace

} // namespace lib
