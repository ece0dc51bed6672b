#include "vouchers/frmcorrcomprobante.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "database/numeracion.h"
#include "grid/clsspread.h"
#include "grid/spread.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
const QColor kBlanco(0xFF, 0xFF, 0xFF);
const QColor kGris(0xE0, 0xE0, 0xE0);
const QString kGuardando = QStringLiteral("Guardando la información...");
const QString kCompletada = QStringLiteral("Información completada..");
const QString kAnoCambiado =
    QStringLiteral("El año no corresponde a los correlativos mostrados. Cargue de nuevo la empresa y el año.");
// Grid rows beyond the voucher types, for the looks.
constexpr int kFilasMinimas = 20;
} // namespace

frmCorrComprobante::frmCorrComprobante(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCorrComprobante"));
    setWindowTitle(QStringLiteral("Correlativos de Comprobantes"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QHBoxLayout(Frame1);
    cmbEmpresa = new QComboBox(Frame1);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(320);
    TxtAno = new QLineEdit(Frame1);
    TxtAno->setObjectName(QStringLiteral("TxtAno"));
    TxtAno->setMaxLength(4);
    TxtAno->setMaximumWidth(60);
    UpDown1 = new QWidget(Frame1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* ud = new QVBoxLayout(UpDown1);
    ud->setContentsMargins(0, 0, 0, 0);
    ud->setSpacing(0);
    UpDown1Arriba = new QToolButton(UpDown1);
    UpDown1Arriba->setArrowType(Qt::UpArrow);
    UpDown1Arriba->setFixedSize(18, 11);
    UpDown1Abajo = new QToolButton(UpDown1);
    UpDown1Abajo->setArrowType(Qt::DownArrow);
    UpDown1Abajo->setFixedSize(18, 11);
    ud->addWidget(UpDown1Arriba);
    ud->addWidget(UpDown1Abajo);
    f->addWidget(new QLabel(QStringLiteral("Empresa"), Frame1));
    f->addWidget(cmbEmpresa, 1);
    f->addSpacing(16);
    f->addWidget(new QLabel(QStringLiteral("Año"), Frame1));
    f->addWidget(TxtAno);
    f->addWidget(UpDown1);
    f->addStretch();
    l->addWidget(Frame1);

    SpreadBloquear = new Spread(this);
    SpreadBloquear->setObjectName(QStringLiteral("SpreadBloquear"));
    SpreadBloquear->setMinimumSize(900, 380);
    l->addWidget(SpreadBloquear, 1);

    picTerm = new QFrame(this);
    picTerm->setObjectName(QStringLiteral("picTerm"));
    picTerm->setFrameShape(QFrame::StyledPanel);
    auto* p = new QVBoxLayout(picTerm);
    lblMensaje = new QLabel(picTerm);
    prbTerm = new QProgressBar(picTerm);
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm);
    picTerm->hide();
    l->addWidget(picTerm);

    connect(cmbEmpresa, &QComboBox::currentIndexChanged, this, [this](int i) { elegirEmpresa(i); });
    connect(UpDown1Arriba, &QToolButton::clicked, this, [this] { subirAno(); });
    connect(UpDown1Abajo, &QToolButton::clicked, this, [this] { bajarAno(); });
    connect(TxtAno, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(SpreadBloquear, &Spread::casillaCambiada, this, [this](int col, int fila, bool) { alCambiarCasilla(col, fila); });
    connect(SpreadBloquear, &Spread::celdaCambiada, this, [this](int col, int fila) { alCambiarCelda(col, fila); });
}

void frmCorrComprobante::Cargar()
{
    setAccionRegistro(AccNinguna);
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    spread_ = new clsSpread(this);
    spread_->setNombreSpreadACargar(SpreadBloquear);
    prepararGrilla();
    TxtAno->setText(QString::number(hoy().year()));
    CargarEmpresas();
    habilitarSeleccion(false);
}

void frmCorrComprobante::prepararGrilla()
{
    Spread& g = *SpreadBloquear;
    int tipos = 0;
    try {
        tipos = int(Conexion::principal().valor(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE")).toLongLong());
    } catch (const ErrorBD& e) {
        msgError(e);
    }
    g.setMaxColumnas(ModeloCorrelativos::Columnas);
    g.setMaxFilas(std::max(kFilasMinimas, tipos + 1));
    const QStringList& h = ModeloCorrelativos::encabezados();
    for (int c = 1; c <= ModeloCorrelativos::Columnas; ++c)
        g.setTexto(c, 0, h[c - 1]);
    DefinicionCelda casilla;
    casilla.tipo = TipoCelda::Casilla;
    g.setTipoCelda(ModeloCorrelativos::ColContinuo, -1, ModeloCorrelativos::ColContinuo, -1, casilla);
    DefinicionCelda numero;
    numero.tipo = TipoCelda::Entero;
    numero.minimo = 0;
    numero.maximo = kMaximoNumeroComprobante;
    g.setTipoCelda(ModeloCorrelativos::ColNumero, -1, ModeloCorrelativos::ColDiciembre, -1, numero);
    g.setAnchoColumna(ModeloCorrelativos::ColCodigo, 6);
    g.setAnchoColumna(ModeloCorrelativos::ColNombre, 28);
    g.setAnchoColumna(ModeloCorrelativos::ColContinuo, 4);
    for (int c = ModeloCorrelativos::ColNumero; c <= ModeloCorrelativos::ColDiciembre; ++c)
        g.setAnchoColumna(c, 6);
    pintarGrilla();
}

void frmCorrComprobante::CargarEmpresas()
{
    const QSignalBlocker b(cmbEmpresa);
    cmbEmpresa->clear();
    try {
        for (const EmpresaElegible& e : Correlativos(Conexion::principal()).empresas(sesion().UsuarioActual))
            cmbEmpresa->addItem(e.Nombre, QVariantList{e.Codigo, e.Matriz});
    } catch (const ErrorBD& e) {
        msgError(e);
    }
    cmbEmpresa->setCurrentIndex(-1);
}

void frmCorrComprobante::habilitarSeleccion(bool si)
{
    Frame1->setEnabled(si);
    cmbEmpresa->setEnabled(si);
    TxtAno->setEnabled(si);
    UpDown1->setEnabled(si);
}

void frmCorrComprobante::elegirEmpresa(int indice)
{
    if (cmbEmpresa->currentIndex() != indice) {
        const QSignalBlocker b(cmbEmpresa);
        cmbEmpresa->setCurrentIndex(indice);
    }
    CargarCorrelativos();
}

void frmCorrComprobante::CargarCorrelativos()
{
    setAccionRegistro(AccModificar);
    modelo_.limpiar();
    const QVariantList par = cmbEmpresa->currentIndex() >= 0 ? cmbEmpresa->currentData().toList() : QVariantList();
    bool ok = false;
    const int ano = TxtAno->text().trimmed().toInt(&ok);
    if (par.size() == 2 && ok) {
        const QString empresa = par[0].toString();
        const QString matriz = par[1].toString();
        try {
            modelo_.cargar(empresa, matriz, ano, Correlativos(Conexion::principal()).cargar(empresa, matriz, ano));
        } catch (const ErrorBD& e) {
            modelo_.limpiar();
            msgError(e);
        }
    }
    pintarGrilla();
}

void frmCorrComprobante::pintarGrilla()
{
    Spread& g = *SpreadBloquear;
    g.limpiarDatos(1, 1, ModeloCorrelativos::Columnas, g.maxFilas());
    g.setBloqueada(1, 1, ModeloCorrelativos::Columnas, g.maxFilas(), true);
    g.setColorFondo(1, 1, ModeloCorrelativos::Columnas, g.maxFilas(), kGris);
    for (int f = 1; f <= modelo_.cantidad(); ++f)
        pintarFila(f);
}

void frmCorrComprobante::pintarFila(int fila)
{
    Spread& g = *SpreadBloquear;
    const FilaCorrelativo& r = modelo_.filas()[fila - 1];
    g.setTexto(ModeloCorrelativos::ColCodigo, fila, r.Codigo);
    g.setTexto(ModeloCorrelativos::ColNombre, fila, r.Nombre);
    g.setMarcada(ModeloCorrelativos::ColContinuo, fila, r.continuo());
    for (int i = 0; i < FilaCorrelativo::kContadores; ++i)
        g.setValor(ModeloCorrelativos::columnaContador(i), fila, r.contadores[i]);
    for (int c = 1; c <= ModeloCorrelativos::Columnas; ++c)
        g.setBloqueada(c, fila, c, fila, modelo_.bloqueada(fila, c));
    g.setColorFondo(1, fila, ModeloCorrelativos::Columnas, fila, kBlanco);
}

void frmCorrComprobante::alCambiarCasilla(int col, int fila)
{
    if (col != ModeloCorrelativos::ColContinuo || !modelo_.cambiarModo(fila))
        return;
    pintarFila(fila);
    if (modelo_.filas()[fila - 1].continuo())
        SpreadBloquear->setCeldaActiva(ModeloCorrelativos::ColNumero, fila);
}

void frmCorrComprobante::alCambiarCelda(int col, int fila)
{
    const int i = ModeloCorrelativos::indiceContador(col);
    if (i < 0 || fila < 1 || fila > modelo_.cantidad())
        return;
    const qlonglong v = modelo_.fijarContador(fila, i, SpreadBloquear->textoValor(col, fila));
    if (SpreadBloquear->valor(col, fila).toLongLong() != v || SpreadBloquear->textoValor(col, fila).trimmed().isEmpty())
        SpreadBloquear->setValor(col, fila, v);
}

void frmCorrComprobante::bajarAno()
{
    if (const auto a = ModeloCorrelativos::anoAnterior(TxtAno->text(), !cmbEmpresa->currentText().isEmpty())) {
        TxtAno->setText(QString::number(*a));
        CargarCorrelativos();
    }
}

void frmCorrComprobante::subirAno()
{
    if (const auto a = ModeloCorrelativos::anoSiguiente(TxtAno->text(), !cmbEmpresa->currentText().isEmpty(), hoy().year())) {
        TxtAno->setText(QString::number(*a));
        CargarCorrelativos();
    }
}

void frmCorrComprobante::Modificar()
{
    habilitarSeleccion(true);
    TxtAno->setText(QString::number(hoy().year()));
    EstadoBarra(EstadoEditando, *this);
    cmbEmpresa->setFocus();
}

void frmCorrComprobante::Cancelar()
{
    habilitarSeleccion(false);
    elegirEmpresa(-1);
    modelo_.limpiar();
    pintarGrilla();
    EstadoBarra(EstadoNavegando, *this);
}

bool frmCorrComprobante::Guardar()
{
    if (cmbEmpresa->currentText().isEmpty() || !modelo_.cargado() || modelo_.cantidad() == 0)
        return false;
    if (modelo_.anoCambiado(TxtAno->text())) {
        Resultado::rechazo(kAnoCambiado, QStringLiteral("TxtAno")).mostrar(this);
        return false;
    }
    picTerm->show();
    prbTerm->setMaximum(modelo_.cantidad());
    prbTerm->setValue(0);
    lblMensaje->setText(kGuardando);
    lblMensaje->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const Resultado r = Correlativos(Conexion::principal())
                            .guardar(sesion().UsuarioActual, modelo_.empresa(), modelo_.matriz(), modelo_.ano(),
                                     modelo_.filas(), [this](int hecho, int) { prbTerm->setValue(hecho); });
    if (!r) {
        picTerm->hide();
        r.mostrar(this);
        return false;
    }
    lblMensaje->setText(kCompletada);
    lblMensaje->repaint();
    picTerm->hide();
    Cancelar();
    return true;
}

LIBRANTA_VENTANA(frmCorrComprobante, "frmCorrComprobante", TipoVentana::Hija)

} // namespace lib
