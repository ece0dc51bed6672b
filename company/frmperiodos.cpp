#include "company/frmperiodos.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpressionValidator>

#include "company/anosiguiente.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

// ---------------------------------------------------------------- next year

frmGenerarPeriodo::frmGenerarPeriodo(QWidget* padre) : FormaRegistro(padre)
{
    setObjectName(QStringLiteral("frmGenerarPeriodo"));
    setWindowTitle(QStringLiteral("Generar Periodo"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Periodo a generar"), this));
    txtAno = new QLineEdit(this);
    txtAno->setMaxLength(4);
    txtAno->setMaximumWidth(80);
    txtAno->setAlignment(Qt::AlignCenter);
    txtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), txtAno));
    fila->addWidget(txtAno);
    fila->addStretch();
    l->addLayout(fila);
    picTerm = new QWidget(this);
    auto* p = new QVBoxLayout(picTerm);
    lblMensaje = new QLabel(QStringLiteral("Esperando para procesar ..."), picTerm);
    prbTerm = new QProgressBar(picTerm);
    prbTerm->setRange(0, 4);
    prbTerm->setValue(0);
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm);
    picTerm->setVisible(false);
    l->addWidget(picTerm);
    l->addStretch();
    setMinimumWidth(380);
}

void frmGenerarPeriodo::cargarForma()
{
    setManejoGenerico(false);
    txtAno->setText(QString::number(AnoPropuesto(Conexion::principal(), QDate::currentDate().year())));
    CargarBarra(sesion().NodoActual, *this);
}

void frmGenerarPeriodo::activarForma() { tlbregistro()->habilitar(QStringLiteral("Aprobar"), true); }

void frmGenerarPeriodo::Aprobar()
{
    resultado_ = false;
    Conexion& c = Conexion::principal();
    GeneracionPeriodo g(c);
    const QString rechazo = g.rechazo(txtAno->text());
    if (!rechazo.isEmpty()) {
        msgExclamacion(rechazo);
        return;
    }
    if (!msgPregunta(QStringLiteral("Desea generar el periodo contable..?"))) {
        resultado_ = true;
        return;
    }
    picTerm->setVisible(true);
    prbTerm->setValue(1);
    try {
        g.generar(txtAno->text().trimmed().toInt(), [this](int paso, const QString& m) {
            prbTerm->setValue(paso);
            lblMensaje->setText(m);
            lblMensaje->repaint();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const ErrorBD& e) {
        prbTerm->setValue(0);
        lblMensaje->setText(QStringLiteral("Esperando para procesar ..."));
        msgInformacion(mensajeGuardar(e));
        return;
    }
    msgInformacion(QStringLiteral("Periodo generado con exito.. !"));
    resultado_ = true;
    cerrarVentana();
}

// ---------------------------------------------------------------- month locks

namespace {
const QStringList kCabeceras = {QStringLiteral("Codigo"), QStringLiteral("Empresa"), QStringLiteral("Ene."),
                                QStringLiteral("Feb."),   QStringLiteral("Marz."),   QStringLiteral("Abr."),
                                QStringLiteral("May."),   QStringLiteral("Jun."),    QStringLiteral("Jul."),
                                QStringLiteral("Agos."),  QStringLiteral("Sept."),   QStringLiteral("Oct."),
                                QStringLiteral("Nov."),   QStringLiteral("Dic.")};
const QColor kGris(224, 224, 224);
} // namespace

frmBloquearPeriodos::frmBloquearPeriodos(QWidget* padre) : FormaRegistro(padre)
{
    setObjectName(QStringLiteral("frmBloquearPeriodos"));
    setWindowTitle(QStringLiteral("Bloquear Periodos por Empresas"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    auto* f = new QVBoxLayout(Frame1);
    auto* arriba = new QHBoxLayout;
    cmbEmpresa = new ComboDatos(Frame1);
    cmbEmpresa->setPlaceholderText(QStringLiteral("Seleccione una empresa matriz"));
    cmbEmpresa->setMinimumWidth(320);
    txtAno = new QSpinBox(Frame1);
    txtAno->setRange(0, QDate::currentDate().year());
    txtAno->setValue(QDate::currentDate().year());
    arriba->addWidget(new QLabel(QStringLiteral("Empresa Matriz"), Frame1));
    arriba->addWidget(cmbEmpresa);
    arriba->addSpacing(20);
    arriba->addWidget(new QLabel(QStringLiteral("Año"), Frame1));
    arriba->addWidget(txtAno);
    arriba->addStretch();
    f->addLayout(arriba);
    SpreadBloquear = new QTableWidget(0, 14, Frame1);
    SpreadBloquear->setHorizontalHeaderLabels(kCabeceras);
    SpreadBloquear->verticalHeader()->setDefaultSectionSize(22);
    SpreadBloquear->setColumnWidth(0, 110);
    SpreadBloquear->setColumnWidth(1, 230);
    for (int i = 2; i < 14; ++i)
        SpreadBloquear->setColumnWidth(i, 46);
    SpreadBloquear->setSelectionMode(QAbstractItemView::NoSelection);
    SpreadBloquear->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SpreadBloquear->setContextMenuPolicy(Qt::CustomContextMenu);
    SpreadBloquear->setMinimumSize(960, 320);
    f->addWidget(SpreadBloquear);
    l->addWidget(Frame1);
    picTerm = new QWidget(this);
    auto* p = new QHBoxLayout(picTerm);
    lblMensaje = new QLabel(QStringLiteral("lblMensaje..."), picTerm);
    prbTerm = new QProgressBar(picTerm);
    p->addWidget(lblMensaje);
    p->addWidget(prbTerm);
    picTerm->setVisible(false);
    l->addWidget(picTerm);

    connect(cmbEmpresa, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_)
            CargarPeriodos();
    });
    connect(txtAno, &QSpinBox::valueChanged, this, [this] {
        if (!cargando_ && !cmbEmpresa->currentText().isEmpty())
            CargarPeriodos();
    });
    connect(SpreadBloquear, &QWidget::customContextMenuRequested, this, &frmBloquearPeriodos::menuMarcas);
}

void frmBloquearPeriodos::cargarForma()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    cargando_ = true;
    const bool admin = EsAdministrador(Conexion::principal(), sesion().UsuarioActual);
    QString sql = QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA E WHERE Tipo = 1 AND Codigo = CodigoMatriz");
    QVariantList p;
    if (!admin) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM USUARIOEMPRESA U WHERE U.Usuario = ? AND U.Matriz = E.Codigo)");
        p << normalizarCodigo(sesion().UsuarioActual);
    }
    cmbEmpresa->cargar(Conexion::principal(), sql + QStringLiteral(" ORDER BY Nombre"), QStringLiteral("Codigo"),
                       QStringLiteral("Nombre"), p);
    cmbEmpresa->setCurrentIndex(-1);
    cargando_ = false;
    limpiarGrilla();
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
}

void frmBloquearPeriodos::limpiarGrilla()
{
    SpreadBloquear->clearContents();
    SpreadBloquear->setRowCount(0);
    filas_ = 0;
}

void frmBloquearPeriodos::Modificar()
{
    Frame1->setEnabled(true);
    cargando_ = true;
    txtAno->setValue(QDate::currentDate().year());
    cargando_ = false;
    cmbEmpresa->setEnabled(true);
    txtAno->setEnabled(true);
    EstadoBarra(EstadoEditando, *this);
    cmbEmpresa->setFocus();
    if (!cmbEmpresa->currentText().isEmpty())
        CargarPeriodos();
}

void frmBloquearPeriodos::Cancelar()
{
    Frame1->setEnabled(false);
    cargando_ = true;
    cmbEmpresa->setCurrentIndex(-1);
    cargando_ = false;
    limpiarGrilla();
    EstadoBarra(EstadoNavegando, *this);
    setAccionRegistro(AccNinguna);
}

void frmBloquearPeriodos::CargarPeriodos()
{
    const QString matriz = cmbEmpresa->textoLigado().toString();
    if (matriz.isEmpty())
        return;
    Conexion& c = Conexion::principal();
    BloqueoPeriodos b(c);
    const int ano = txtAno->value();
    try {
        b.insertarFaltantes(ano);
        const bool admin = EsAdministrador(c, sesion().UsuarioActual);
        const QVector<FilaBloqueo> filas = b.cargar(ano, matriz, sesion().UsuarioActual, admin);
        setAccionRegistro(AccModificar);
        limpiarGrilla();
        const QVector<int> editables = BloqueoPeriodos::mesesEditables(ano, QDate::currentDate());
        SpreadBloquear->setRowCount(std::max(int(filas.size()), 12));
        for (int r = 0; r < SpreadBloquear->rowCount(); ++r)
            for (int k = 0; k < 14; ++k) {
                auto* it = new QTableWidgetItem;
                it->setFlags(Qt::ItemIsEnabled);
                it->setBackground(kGris);
                SpreadBloquear->setItem(r, k, it);
            }
        for (int r = 0; r < filas.size(); ++r) {
            SpreadBloquear->item(r, 0)->setText(filas[r].Codigo);
            SpreadBloquear->item(r, 1)->setText(filas[r].Nombre);
            for (int m = 0; m < 12; ++m) {
                QTableWidgetItem* it = SpreadBloquear->item(r, m + 2);
                it->setCheckState(filas[r].meses[m] == 1 ? Qt::Checked : Qt::Unchecked);
                it->setFlags(editables.contains(m + 1) ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
            }
            for (int k = 0; k < 14; ++k)
                SpreadBloquear->item(r, k)->setBackground(Qt::white);
        }
        filas_ = int(filas.size());
    } catch (const ErrorBD& e) {
        msgError(e.texto());
    }
}

void frmBloquearPeriodos::MarcarFila(int fila, bool marcar)
{
    for (int k = 2; k < 14; ++k)
        SpreadBloquear->item(fila, k)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

void frmBloquearPeriodos::MarcarColumna(int columna, bool marcar)
{
    for (int r = 0; r < filas_; ++r)
        SpreadBloquear->item(r, columna)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

void frmBloquearPeriodos::menuMarcas(const QPoint& pos)
{
    const QModelIndex i = SpreadBloquear->indexAt(pos);
    if (filas_ == 0 || !i.isValid() || i.row() >= filas_ || i.column() < 2)
        return;
    QTableWidgetItem* it = SpreadBloquear->item(i.row(), i.column());
    if (!(it->flags() & Qt::ItemIsUserCheckable))
        return;
    QMenu menu(this);
    QMenu* fila = menu.addMenu(QStringLiteral("&Fila"));
    QMenu* columna = menu.addMenu(QStringLiteral("&Columna"));
    const int r = i.row(), k = i.column();
    fila->addAction(QStringLiteral("Marcar"), this, [=, this] { MarcarFila(r, true); });
    fila->addAction(QStringLiteral("DesMarcar"), this, [=, this] { MarcarFila(r, false); });
    columna->addAction(QStringLiteral("Marcar"), this, [=, this] { MarcarColumna(k, true); });
    columna->addAction(QStringLiteral("DesMarcar"), this, [=, this] { MarcarColumna(k, false); });
    menu.exec(SpreadBloquear->viewport()->mapToGlobal(pos));
}

bool frmBloquearPeriodos::Guardar()
{
    const QString matriz = cmbEmpresa->textoLigado().toString();
    if (matriz.isEmpty() || filas_ == 0)
        return false;
    QVector<FilaBloqueo> filas;
    for (int r = 0; r < filas_; ++r) {
        FilaBloqueo f;
        f.Codigo = SpreadBloquear->item(r, 0)->text();
        for (int m = 0; m < 12; ++m)
            f.meses[m] = SpreadBloquear->item(r, m + 2)->checkState() == Qt::Checked ? 1 : 0;
        filas.push_back(f);
    }
    picTerm->setVisible(true);
    prbTerm->setRange(0, filas_);
    prbTerm->setValue(0);
    lblMensaje->setText(QStringLiteral("Guardando la información..."));
    lblMensaje->repaint();
    try {
        BloqueoPeriodos(Conexion::principal()).guardar(txtAno->value(), matriz, filas, [this](int n) { prbTerm->setValue(n); });
    } catch (const ErrorBD& e) {
        picTerm->setVisible(false);
        msgInformacion(mensajeGuardar(e));
        return false;
    }
    lblMensaje->setText(QStringLiteral("Información completada.."));
    picTerm->setVisible(false);
    Cancelar();
    return true;
}

using frmGenerarPeriodoVentana = VentanaForma<frmGenerarPeriodo>;
using frmBloquearPeriodosVentana = VentanaForma<frmBloquearPeriodos>;
LIBRANTA_VENTANA(frmGenerarPeriodoVentana, "frmGenerarPeriodo", TipoVentana::Hija)
LIBRANTA_VENTANA(frmBloquearPeriodosVentana, "frmBloquearPeriodos", TipoVentana::Hija)

} // namespace lib
