#include "assets/frmipc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/spread.h"
#include "services/meses.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
const QColor kAjustado(237, 255, 225);   // a month already adjusted
constexpr int kColValor = 3;

QString formatear(const Decimal& d)
{
    return Monto::parse(d.toString(2)).value_or(Monto()).formatear();
}
} // namespace

frmIPC::frmIPC(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmIPC"));
    setWindowTitle(QStringLiteral("IPC"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QVBoxLayout(Frame1);
    auto* arriba = new QHBoxLayout;
    TxtAno = new QLineEdit(Frame1);
    TxtAno->setObjectName(QStringLiteral("TxtAno"));
    TxtAno->setReadOnly(true);
    TxtAno->setMaximumWidth(60);
    TxtAno->setAlignment(Qt::AlignRight);
    UpDown1 = new QWidget(Frame1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* ud = new QHBoxLayout(UpDown1);
    ud->setContentsMargins(0, 0, 0, 0);
    ud->setSpacing(0);
    cmdAnterior = new QToolButton(UpDown1);
    cmdAnterior->setArrowType(Qt::LeftArrow);
    cmdSiguiente = new QToolButton(UpDown1);
    cmdSiguiente->setArrowType(Qt::RightArrow);
    ud->addWidget(cmdAnterior);
    ud->addWidget(cmdSiguiente);
    arriba->addWidget(new QLabel(QStringLiteral("Año"), Frame1));
    arriba->addWidget(TxtAno);
    arriba->addWidget(UpDown1);
    arriba->addStretch();
    f->addLayout(arriba);
    SpreadBloquear = new Spread(Frame1);
    SpreadBloquear->setObjectName(QStringLiteral("SpreadBloquear"));
    SpreadBloquear->setMaxColumnas(3);
    SpreadBloquear->setMaxFilas(12);
    SpreadBloquear->setTexto(1, 0, QStringLiteral("Mes"));
    SpreadBloquear->setTexto(2, 0, QStringLiteral("Año"));
    SpreadBloquear->setTexto(kColValor, 0, QStringLiteral("Valor"));
    DefinicionCelda numero;
    numero.tipo = TipoCelda::Numero;
    numero.decimales = 2;
    numero.separadorMiles = true;
    SpreadBloquear->setTipoCelda(kColValor, -1, kColValor, -1, numero);
    SpreadBloquear->setAnchoColumna(1, 14);
    SpreadBloquear->setAnchoColumna(2, 8);
    SpreadBloquear->setAnchoColumna(kColValor, 16);
    SpreadBloquear->setMinimumSize(360, 300);
    f->addWidget(SpreadBloquear);
    auto* abajo = new QHBoxLayout;
    lblPromedio = new QLabel(QStringLiteral("Promedio"), Frame1);
    lblPromedio->setObjectName(QStringLiteral("lblPromedio"));
    lblPorcentaje = new QLabel(Frame1);
    lblPorcentaje->setObjectName(QStringLiteral("lblPorcentaje"));
    abajo->addStretch();
    abajo->addWidget(lblPromedio);
    abajo->addWidget(lblPorcentaje);
    f->addLayout(abajo);
    l->addWidget(Frame1);

    connect(cmdAnterior, &QToolButton::clicked, this, &frmIPC::anoAnterior);
    connect(cmdSiguiente, &QToolButton::clicked, this, &frmIPC::anoSiguiente);
    connect(SpreadBloquear, &Spread::dejarCelda, this, [this] { calcularPromedio(); });
    connect(SpreadBloquear, &Spread::celdaCambiada, this, [this] { calcularPromedio(); });
}

void frmIPC::Cargar()
{
    setManejoGenerico(false);
    modo_ = IndicesMensuales::modoDe(sesion().ModoReporte);
    const bool ipc = modo_ == IndicesMensuales::Ipc;
    setWindowTitle(ipc ? QStringLiteral("IPC") : QStringLiteral("Tasa Representativa del Mercado"));
    lblPromedio->setVisible(ipc);
    lblPorcentaje->setVisible(ipc);
    CargarBarra(sesion().NodoActual, *this);
    Cancelar();
}

void frmIPC::cargarAno(int ano, bool desbloquear)
{
    TxtAno->setText(QString::number(ano));
    const AnoIndices a = IndicesMensuales(Conexion::principal(), modo_).leerAno(ano);
    SpreadBloquear->iniciarCarga();
    for (const MesIndice& m : a.meses) {
        SpreadBloquear->setTexto(1, m.mes, NombresMeses().value(m.mes - 1));
        SpreadBloquear->setTexto(2, m.mes, QString::number(m.ano));
        SpreadBloquear->setValor(kColValor, m.mes, QVariant::fromValue(m.valor));
        ajustados_[m.mes - 1] = m.ajustado;
        SpreadBloquear->setColorFondo(1, m.mes, 3, m.mes, m.ajustado ? kAjustado : QColor());
        SpreadBloquear->setBloqueada(1, m.mes, 3, m.mes, true);
        if (desbloquear && !m.ajustado)
            SpreadBloquear->setBloqueada(kColValor, m.mes, kColValor, m.mes, false);
    }
    SpreadBloquear->terminarCarga();
    setAccionRegistro(a.hayFilas ? AccModificar : AccNuevo);
    calcularPromedio();
}

void frmIPC::bloquearTodo() { SpreadBloquear->setBloqueada(1, 1, 3, 12, true); }

void frmIPC::Modificar()
{
    Frame1->setEnabled(true);
    for (int m = 1; m <= 12; ++m)
        if (!ajustados_[m - 1])
            SpreadBloquear->setBloqueada(kColValor, m, kColValor, m, false);
    EstadoBarra(EstadoEditando, *this);
}

void frmIPC::Cancelar()
{
    bloquearTodo();
    cargarAno(hoy_.year(), false);
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
}

void frmIPC::anoAnterior()
{
    const int ano = TxtAno->text().toInt();
    if (ano > 0)
        cargarAno(ano - 1, true);
}

void frmIPC::anoSiguiente()
{
    const int ano = TxtAno->text().toInt();
    if (ano < hoy_.year())
        cargarAno(ano + 1, true);
}

QVector<Decimal> frmIPC::valores() const
{
    QVector<Decimal> v;
    for (int m = 1; m <= 12; ++m)
        v.push_back(Decimal::parse(SpreadBloquear->textoValor(kColValor, m)).value_or(Decimal()));
    return v;
}

bool frmIPC::Guardar()
{
    const Resultado r = IndicesMensuales(Conexion::principal(), modo_).guardar(TxtAno->text().toInt(), valores());
    if (!r) {
        r.mostrar(this);
        return false;
    }
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
    bloquearTodo();
    calcularPromedio();
    return true;
}

void frmIPC::calcularPromedio() { lblPorcentaje->setText(formatear(IndicesMensuales::promedio(valores()))); }

LIBRANTA_VENTANA(frmIPC, "frmIPC", TipoVentana::Hija)

} // namespace lib
