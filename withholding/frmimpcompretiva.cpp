/*
 * Reads a file of received withholding vouchers, shows them in a grid and posts the pending ones
 * to the journal. The data lives in im_: CargarArchivo fills it, mostrarFilas copies its rows to
 * the grid, and Aceptar has it check the day and generate the posting. Cancelar empties the model
 * and the controls together, and runs before a new file is read, after a failed read and after a
 * finished posting. A filled path box therefore means that a file is loaded, and Aceptar relies on
 * that.
 */
#include "withholding/frmimpcompretiva.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "database/conexion.h"
#include "grid/spread.h"
#include "journal/impresionregistro.h"
#include "services/mensajes.h"
#include "services/seleccionardia.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "shell/controles.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "withholding/codigos.h"
#include "withholding/exportacionretencion.h"
#include "withholding/importacionretencion.h"
#include "withholding/numeros.h"

namespace lib {

namespace {

constexpr int kColumnas = 8;
// The hexadecimal form puts blue first: FE is 254, DD is 221 and C7 is 199, which gives red 199,
// green 221 and blue 254 here.
const QColor kCargado(199, 221, 254);   // &HFEDDC7

// A label does not paint its own background by default, so automatic filling must be on for the
// window colour of the palette to be seen.
QLabel* leyenda(QWidget* padre, const QColor& color, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    l->setFrameShape(QFrame::Box);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

} // namespace

frmImpCompRetIVA::frmImpCompRetIVA()
{
    setObjectName(QStringLiteral("frmImpCompRetIVA"));
    setWindowTitle(QStringLiteral("Importar comprobante de Retención (IVA)"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    txtRuta = crearCaja(this, QStringLiteral("txtRuta"), QString(), 255, CajaSoloLectura);
    cmdBuscar = crearBotonLista(this, QStringLiteral("cmdBuscar"));
    txtOrigen = crearCaja(this, QStringLiteral("txtOrigen"), QString(), 70, CajaSoloLectura);
    txtDia = crearCaja(this, QStringLiteral("txtDia"), QString(), 2, validadorDigitos(), CajaSeleccionaAlEntrar);
    txtDia->setMaximumWidth(40);
    g->addWidget(new QLabel(QStringLiteral("Buscar en :"), this), 0, 0);
    g->addWidget(txtRuta, 0, 1);
    g->addWidget(cmdBuscar, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Origen :"), this), 1, 0);
    g->addWidget(txtOrigen, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dia de la causación"), this), 2, 0);
    g->addWidget(txtDia, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    l->addLayout(g);

    SpreadRet = new Spread(this);
    SpreadRet->setObjectName(QStringLiteral("SpreadRet"));
    SpreadRet->setMaxColumnas(kColumnas);
    // No data rows until a file is loaded; the headings are written to row 0.
    SpreadRet->setMaxFilas(0);
    const QStringList encabezados = {QStringLiteral("Nº Retención"), QStringLiteral("Nº Factura"),
                                     QStringLiteral("Nota Credito"), QStringLiteral("Fecha"),
                                     QStringLiteral("Impuesto"), QStringLiteral("%Retención"),
                                     QStringLiteral("Tipo Operaciòn"), QStringLiteral("Estado")};
    const double anchos[kColumnas] = {16, 12, 12, 10, 14, 10, 16, 10};
    // The arrays count from 0 and the grid's columns from 1, so heading 0 goes to column 1 and
    // heading 7 to column 8.
    for (int i = 0; i < kColumnas; ++i) {
        SpreadRet->setTexto(i + 1, 0, encabezados[i]);
        SpreadRet->setAnchoColumna(i + 1, anchos[i]);
    }
    l->addWidget(SpreadRet, 1);
    auto* pie = new QHBoxLayout;
    pie->addWidget(leyenda(this, kCargado, QStringLiteral("Cargados")));
    pie->addWidget(leyenda(this, palette().color(QPalette::Base), QStringLiteral("Pendientes por cargar")));
    pie->addStretch();
    btnAceptar = crearBoton(this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"));
    btnCancelar = crearBoton(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    cmdSalir = crearBoton(this, QStringLiteral("cmdSalir"), QStringLiteral("&Salir"));
    pie->addWidget(btnAceptar);
    pie->addWidget(btnCancelar);
    pie->addWidget(cmdSalir);
    l->addLayout(pie);
    setMinimumSize(820, 420);

    txtDia->installEventFilter(this);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmImpCompRetIVA::Buscar);
    connect(btnAceptar, &QPushButton::clicked, this, &frmImpCompRetIVA::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmImpCompRetIVA::Cancelar);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { descargar(); });
    connect(txtDia, &QLineEdit::returnPressed, this, &frmImpCompRetIVA::DiaIntroducido);
}

// Defined here, where the header of ImportacionRetencion is included, because a unique_ptr needs
// the full type to destroy its object.
frmImpCompRetIVA::~frmImpCompRetIVA() = default;

void frmImpCompRetIVA::Cargar()
{
    Sesion& s = sesion();
    s.ManejoGenerico = false;
    // CargarArchivo and Aceptar use im_ without testing it, so it has to exist before the user can
    // reach them.
    im_ = std::make_unique<ImportacionRetencion>(Conexion::principal(), ContextoImportacion::deSesion(s));
    if (s.EmpresaActual != s.MatrizActual) {
        msgExclamacion(retencion::MsgImportarSoloMatriz);
        descargar();
    }
}

void frmImpCompRetIVA::Activar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(false);
}

// Gives the main window its menu and toolbar back, also when Cargar closed this window because the
// company is a branch.
void frmImpCompRetIVA::Descargar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(true);
    frmPrincipal::descargarHerramientasGrilla();
}

void frmImpCompRetIVA::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

bool frmImpCompRetIVA::eventFilter(QObject* o, QEvent* e)
{
    // The day takes digits, backspace and Enter only (the validator drops
    // the rest).
    if (o == txtDia && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Backtab pass so that the focus can leave the box, and Escape passes so that
        // keyPressEvent can close the window. Other keys without a digit, such as the arrows,
        // Delete or a paste shortcut, are consumed here and never reach the box.
        const bool tecla = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
                           || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape
                           || (k->text().size() == 1 && k->text()[0].isDigit());
        if (!tecla)
            return true;
    }
    return Ventana::eventFilter(o, e);
}

void frmImpCompRetIVA::Buscar()
{
    const QString ruta = QFileDialog::getOpenFileName(this, QString(), retencion::CarpetaIntercambio(),
                                                      QStringLiteral("XML (*.xml)"));
    if (ruta.isEmpty())
        return;   // cancelled: the window stays as it was
    CargarArchivo(ruta);
}

// The reset comes first so that rows of an earlier file cannot mix with the new one, and the path
// is written after it because the reset clears that box. If reading fails, the second reset
// removes the path again, so Aceptar will ask for a file.
void frmImpCompRetIVA::CargarArchivo(const QString& ruta)
{
    Cancelar();
    txtRuta->setText(QDir::toNativeSeparators(ruta));
    const Resultado r = im_->CargarRuta(ruta);
    if (!r) {
        r.mostrar(this);
        Cancelar();
        return;
    }
    txtOrigen->setText(im_->Origen());
    mostrarFilas();
    // Must follow the loading, since Cancelar has put the focus on the search button; the day is
    // what the user has to enter next.
    txtDia->setFocus();
}

void frmImpCompRetIVA::mostrarFilas()
{
    const auto& filas = im_->filas();
    // The row count is set before the cells are written. The model counts from 0 and the grid from
    // 1, so the voucher at index 0 is shown in row 1.
    SpreadRet->setMaxFilas(int(filas.size()));
    SpreadRet->limpiarTodo(1, 1, kColumnas, -1);
    for (int i = 0; i < filas.size(); ++i) {
        const FilaImportacion& f = filas[i];
        const int fila = i + 1;
        SpreadRet->setFila(fila, {f.Numero, f.v.NumeroFactura, f.v.NotaCredito,
                                  QLocale().toString(f.v.FechaFactura, QLocale::ShortFormat),
                                  retencion::textoMonto(f.v.Impuesto), retencion::textoTasa(f.v.PorcentajeRetencion),
                                  f.Tipo, f.Estado()});
        // Vouchers already posted get the colour of the first legend; pending ones keep the plain
        // background of the second.
        if (f.Cargado)
            SpreadRet->setColorFondo(1, fila, kColumnas, fila, kCargado);
    }
    SpreadRet->setBloqueada(1, 1, kColumnas, -1, true);
}

// Enter in the day box accepts a day of the working month or opens the day picker. Empty text
// converts to 0 and so opens the picker too. In a month of 30 days, 5 becomes "05" and the focus
// moves to the accept button, while 31 opens the picker; cancelling that leaves the text as typed.
void frmImpCompRetIVA::DiaIntroducido()
{
    const Sesion& s = sesion();
    const int dias = DiasDelMes(s.MesProceso, s.AnoProceso);
    const int d = txtDia->text().toInt();
    if (d >= 1 && d <= dias) {
        txtDia->setText(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
        btnAceptar->setFocus();
        return;
    }
    const QString elegido = SeleccionarDia(s.MesProceso, s.AnoProceso, this);
    if (!elegido.isEmpty())
        txtDia->setText(QStringLiteral("%1").arg(elegido.toInt(), 2, 10, QLatin1Char('0')));
}

// The checks run from the cheapest need to the last: a file, a valid day, something still pending,
// and then the user's consent. Nothing is posted before all four have passed.
void frmImpCompRetIVA::Aceptar()
{
    if (txtRuta->text().trimmed().isEmpty()) {
        msgExclamacion(retencion::MsgSeleccioneArchivo);
        txtRuta->setFocus();
        return;
    }
    if (Resultado r = im_->ValidarCausacionRetencion(txtDia->text()); !r) {
        r.mostrar(this);
        // The result names the control at fault; when it is the day, its text is selected so that
        // typing replaces it.
        if (r.foco() == QLatin1String("txtDia"))
            txtDia->selectAll();
        return;
    }
    if (!im_->HayComprobantesPendientes()) {
        msgExclamacion(retencion::MsgSinPendientes);
        // With nothing left to post the file is of no more use, so the window returns to its empty
        // state.
        Cancelar();
        return;
    }
    if (!msgPregunta(QStringLiteral("Desea generar la causación...?"), QStringLiteral("Información"), true))
        return;
    // The day's text has passed the validation above, so it is converted without a further test.
    const CausacionRecibida p = im_->GenerarCausacionRetencion(txtDia->text().toInt());
    if (!p.resultado) {
        // A posting that found every voucher posted meanwhile shows the
        // marks as they are now; any other failure leaves the window as
        // it was, to correct and post again.
        p.resultado.mostrar(this);
        mostrarFilas();
        return;
    }
    const QString tipo = retencion::tipoCausacion();
    if (msgPregunta(QStringLiteral("Desea imprimir la causación ") + tipo + QStringLiteral(" - ") + p.Numero
                        + QStringLiteral("...?"),
                    QStringLiteral("Información"), true))
        ImprimirCausacionRetencion(p.Numero);
    // Reached whether or not the user prints. The posted file is dropped, so a second click on
    // accept asks for a file instead of posting again.
    Cancelar();
}

// Called once the posting has succeeded, so a failure here concerns the print alone. The exception
// is shown as a message and goes no further, which lets Aceptar go on to clear the window.
void frmImpCompRetIVA::ImprimirCausacionRetencion(const QString& numero)
{
    // The voucher's print of the journal (crpComprobante.rpt, "Comprobantes",
    // preview): its lines by this user in the working month.
    try {
        const Sesion& s = sesion();
        const ImpresionRegistro p(Conexion::principal(), s, impresionCausacion(ContextoImportacion::deSesion(s), numero));
        ejecutarLlamada(p.llamadaComprobante());
    } catch (const std::exception& e) {
        msgExclamacion(QString::fromUtf8(e.what()));
    }
}

void frmImpCompRetIVA::Cancelar()
{
    txtRuta->clear();
    txtOrigen->clear();
    txtDia->clear();
    // The model is created in Cargar, not in the constructor, so this method also works on a
    // window that has not been loaded yet.
    if (im_)
        im_->Cancelar();
    SpreadRet->limpiarTodo(1, 1, kColumnas, -1);
    SpreadRet->setMaxFilas(0);
    cmdBuscar->setFocus();
}

LIBRANTA_VENTANA(frmImpCompRetIVA, "frmImpCompRetIVA", TipoVentana::Hija)

} // namespace lib
