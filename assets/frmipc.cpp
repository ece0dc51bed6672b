/*
 * Shows and edits twelve monthly figures of one year in a grid, for whichever of two series the
 * session's mode selects. cargarAno is the centre: it reads a year, fills the grid, notes in
 * ajustados_ which months are closed to editing and sets the locks. Cancelar uses it to return to
 * the current year locked, the year buttons use it to move with the open months unlocked. Guardar
 * first turns the cell texts into numbers through valores and writes only if they can all be read.
 */
#include "assets/frmipc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/spread.h"
#include "services/cifras.h"
#include "services/meses.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
const QColor kAjustado(237, 255, 225);   // a month already adjusted
// The only column that is ever unlocked; columns 1 and 2 hold the month's name and its year.
constexpr int kColValor = 3;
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
    TxtAno = crearCaja(Frame1, QStringLiteral("TxtAno"), QString(), 0, CajaSoloLectura | CajaNumero);
    TxtAno->setMaximumWidth(60);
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
    // One row for each month, so the row number is the month number; row 0 holds the headings.
    SpreadBloquear->setMaxFilas(12);
    SpreadBloquear->setTexto(1, 0, QStringLiteral("Mes"));
    SpreadBloquear->setTexto(2, 0, QStringLiteral("Año"));
    SpreadBloquear->setTexto(kColValor, 0, QStringLiteral("Valor"));
    // The figure is kept as typed and read exactly on leaving the cell and
    // on saving (services/cifras.h): a number cell would drop a comma
    // it does not expect and store another figure without a word.
    SpreadBloquear->setAlineacion(kColValor, -1, kColValor, -1, Alineacion::Derecha);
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
    // A text that reads as a number is rewritten in the standard form; one that doesn't stays as
    // typed, so the user can correct it. The row limits keep the heading row out.
    connect(SpreadBloquear, &Spread::dejarCelda, this, [this](int col, int fila) {
        if (col == kColValor && fila >= 1 && fila <= 12)
            if (const auto v = cifras::leerTasa(SpreadBloquear->texto(kColValor, fila)))
                SpreadBloquear->setTexto(kColValor, fila, cifras::textoTasa(*v));
        calcularPromedio();
    });
    // Recalculating writes to the label and not to the grid, so it can't set off this signal
    // again.
    connect(SpreadBloquear, &Spread::celdaCambiada, this, [this] { calcularPromedio(); });
}

void frmIPC::Cargar()
{
    setManejoGenerico(false);
    // The mode has to be set before Cancelar at the end, which loads the first year from the
    // series that modo_ names.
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
        // Months run from 1 and lists from 0: March is grid row 3 but entry 2 in the month names
        // and in ajustados_.
        SpreadBloquear->setTexto(1, m.mes, NombresMeses().value(m.mes - 1));
        SpreadBloquear->setTexto(2, m.mes, QString::number(m.ano));
        SpreadBloquear->setTexto(kColValor, m.mes, cifras::textoTasa(m.valor));
        ajustados_[m.mes - 1] = m.ajustado;
        SpreadBloquear->setColorFondo(1, m.mes, 3, m.mes, m.ajustado ? kAjustado : QColor());
        // The whole row is locked first and the value cell opened afterwards, so locks left from
        // the year shown before don't survive. An adjusted month stays locked even when unlocking
        // is asked for.
        SpreadBloquear->setBloqueada(1, m.mes, 3, m.mes, true);
        if (desbloquear && !m.ajustado)
            SpreadBloquear->setBloqueada(kColValor, m.mes, kColValor, m.mes, false);
    }
    SpreadBloquear->terminarCarga();
    // A year with no stored rows counts as a new record, one with rows as a modification.
    setAccionRegistro(a.hayFilas ? AccModificar : AccNuevo);
    calcularPromedio();
}

void frmIPC::bloquearTodo() { SpreadBloquear->setBloqueada(1, 1, 3, 12, true); }

// Unlocks the year already on screen without reading it again, relying on the flags the last
// cargarAno left in ajustados_.
void frmIPC::Modificar()
{
    Frame1->setEnabled(true);
    for (int m = 1; m <= 12; ++m)
        if (!ajustados_[m - 1])
            SpreadBloquear->setBloqueada(kColValor, m, kColValor, m, false);
    EstadoBarra(EstadoEditando, *this);
}

// Also the last step of Cargar, so the window opens in the same state a cancelled edit returns to.
// Reading the year again discards the figures typed, and the year goes back to that of hoy_ from
// wherever the buttons had led.
void frmIPC::Cancelar()
{
    bloquearTodo();
    cargarAno(hoy_.year(), false);
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
}

// The buttons sit inside Frame1 and so respond to clicks only while it is enabled for editing,
// which is why the year is loaded unlocked. An empty or unreadable year converts to 0 and stops
// the step. The reload replaces the figures typed for the year being left.
void frmIPC::anoAnterior()
{
    const int ano = TxtAno->text().toInt();
    if (ano > 0)
        cargarAno(ano - 1, true);
}

void frmIPC::anoSiguiente()
{
    const int ano = TxtAno->text().toInt();
    // With today in 2024, 2023 moves on to 2024 and 2024 stays where it is.
    if (ano < hoy_.year())
        cargarAno(ano + 1, true);
}

// Empties v and fills it in month order, v[0] being January. A blank cell counts as 0. The first
// unreadable text ends the loop with v holding just the months before it, so v may be used only
// when the result is a success.
Resultado frmIPC::valores(QVector<Decimal>& v) const
{
    v.clear();
    for (int m = 1; m <= 12; ++m) {
        const QString t = SpreadBloquear->texto(kColValor, m).trimmed();
        const auto d = t.isEmpty() ? std::optional<Decimal>(Decimal(0, 2)) : cifras::leerTasa(t);
        if (!d)
            return Resultado::rechazo(QStringLiteral("El valor «%1» de %2 no es un número: escríbalo como 1.234,56 o 1234.56.")
                                          .arg(t, NombresMeses().value(m - 1)),
                                      QStringLiteral("SpreadBloquear"));
        v.push_back(*d);
    }
    return Resultado::exito();
}

bool frmIPC::Guardar()
{
    QVector<Decimal> v;
    Resultado r = valores(v);
    // Reached with twelve values or not at all: a refused text skips the write, and both kinds of
    // failure share the message below, leaving the grid open for correction.
    if (r)
        r = IndicesMensuales(Conexion::principal(), modo_).guardar(TxtAno->text().toInt(), v);
    if (!r) {
        r.mostrar(this);
        return false;
    }
    for (int m = 1; m <= 12; ++m)   // as saved
        SpreadBloquear->setTexto(kColValor, m, cifras::textoTasa(v[m - 1]));
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
    // Modificar or a year button had unlocked the open months, so they are locked again once
    // saved.
    bloquearTodo();
    calcularPromedio();
    return true;
}

void frmIPC::calcularPromedio()
{
    // A text that is no number counts as 0 here; the save refuses it.
    QVector<Decimal> v;
    // promedio receives twelve values even when cells are blank; what a zero month does to the
    // average is decided there.
    for (int m = 1; m <= 12; ++m)
        v.push_back(cifras::leerTasa(SpreadBloquear->texto(kColValor, m)).value_or(Decimal()));
    lblPorcentaje->setText(cifras::textoTasa(IndicesMensuales::promedio(v)));
}

LIBRANTA_VENTANA(frmIPC, "frmIPC", TipoVentana::Hija)

} // namespace lib
