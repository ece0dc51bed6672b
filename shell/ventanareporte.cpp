/*
 * Gives report windows their common parts: month lists, year box, consolidated check, code ranges
 * with lookup, and one way of showing failures. A derived window first creates the controls it
 * needs, which are remembered in members, and then calls cargarReporte() to set them from the
 * session. Before printing, anoVerificado() supplies a checked year, and ejecutarReporte() turns
 * exceptions into messages.
 */
#include "shell/ventanareporte.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "reports/plantilla.h"
#include "services/meses.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/principal.h"

namespace lib {

namespace {

// Added as the last lookup value without a matching placeholder, so the value list is one longer
// than the number of "?" in the SQL.
const QString kSinMsj = QStringLiteral("SinMsj");
constexpr int kLargoAno = 4;
constexpr int kLargoCuenta = 12;
constexpr int kLargoTercero = 15;
constexpr int kPrimerAno = 1900;

bool buscarEn(QLineEdit* caja, const ListaBusqueda& lista, QString (*sql)(bool))
{
    const QString texto = caja->text();
    // Without a list of its own, the lookup goes to the Protocolo in place at the moment of the
    // call.
    const ListaBusqueda& l = lista ? lista : ListaBusqueda([](const QString& s, const QVariantList& v) {
        return Protocolo::principal().mostrarCatalogo(s, v);
    });
    // Text in the box selects the query with one "?" for the pattern; a blank box selects the one
    // without, which lists everything.
    const QStringList elegida = l(sql(!texto.trimmed().isEmpty()), valoresBuscarRango(texto));
    // An empty list and an empty first cell both mean that nothing was chosen.
    if (!elegida.isEmpty() && !elegida.first().isEmpty()) {
        caja->setText(elegida.first());
        caja->setFocus(Qt::OtherFocusReason);
        enfocarSiguiente(caja);
        return true;
    }
    // Nothing chosen: the typed text stays, selected, so the next key replaces it.
    caja->setFocus(Qt::OtherFocusReason);
    caja->selectAll();
    return false;
}

} // namespace

// ---------------------------------------------------------------- lookups

QString sqlBuscarCuentaRango(bool conPatron)
{
    // Status is 1 when EsPadre is 0 and 0 in every other case, a null included.
    return QStringLiteral("SELECT Codigo, Nombre, CASE WHEN CAST(EsPadre AS INT) = 0 THEN 1 ELSE 0 END AS Status "
                          "FROM CUENTACONTABLE ")
        + (conPatron ? QStringLiteral("WHERE Codigo LIKE ? ") : QString()) + QStringLiteral("ORDER BY Codigo");
}

QString sqlBuscarTerceroRango(bool conPatron)
{
    // The row coded "*" is left out of both forms, which is why the pattern is joined with AND
    // here and with WHERE in the account query.
    return QStringLiteral("SELECT Codigo, Nombre FROM TERCERO WHERE Codigo <> '*' ")
        + (conPatron ? QStringLiteral("AND Codigo LIKE ? ") : QString()) + QStringLiteral("ORDER BY Codigo");
}

QVariantList valoresBuscarRango(const QString& texto)
{
    const QString t = normalizarCodigo(texto.trimmed());
    if (t.isEmpty())
        return {kSinMsj};
    // A prefix search: " 11 " is trimmed and, if normalising leaves it as it is, becomes "11%",
    // matching codes that begin with 11.
    return {t + QLatin1Char('%'), kSinMsj};
}

bool BuscarCuentaRango(QLineEdit* caja, const ListaBusqueda& lista) { return buscarEn(caja, lista, sqlBuscarCuentaRango); }

bool BuscarTerceroRango(QLineEdit* caja, const ListaBusqueda& lista) { return buscarEn(caja, lista, sqlBuscarTerceroRango); }

// ---------------------------------------------------------------- boxes

void llenarMeses(QComboBox* combo)
{
    // Cleared first so that filling again does not double the months. An item's index is its month
    // less one, which cargarReporte() depends on.
    combo->clear();
    for (const QString& m : NombresMeses())
        combo->addItem(m.toUpper());
}

Resultado verificarAno(const QString& texto, const QString& foco)
{
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    // Empty text and letters fail the conversion; 1899 is refused and 1900 accepted. There is no
    // upper limit here.
    if (!ok || ano < kPrimerAno)
        return Resultado::rechazo(QStringLiteral("¡Debe seleccionar un año!"), foco);
    return Resultado::exito();
}

Resultado falloReporte(const std::exception& e)
{
    // A report failure gets one fixed text, a database error is passed on whole, and anything else
    // shows its own message.
    if (dynamic_cast<const ErrorReporte*>(&e))
        return Resultado::error(QStringLiteral("Reporte no pudo ser visualizado! Intentelo de nuevo!"));
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&e))
        return Resultado::error(*bd);
    return Resultado::error(QString::fromUtf8(e.what()));
}

// ---------------------------------------------------------------- frame

VentanaReporte::VentanaReporte(QWidget* padre) : VentanaRegistro(padre)
{
    cuerpo_ = new QVBoxLayout(this);
    // The toolbar takes the layout's menu bar place, above all frames. The fixed size constraint
    // below keeps the window at its contents' size, so the user cannot resize it.
    cuerpo_->setMenuBar(tlbregistro());
    cuerpo_->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* VentanaReporte::crearMarco(const QString& titulo)
{
    auto* m = new QGroupBox(titulo, this);
    // Constructing the grid with the frame as parent installs it as the frame's layout;
    // agregarFila() casts to that type without checking, so it needs frames made here.
    new QGridLayout(m);
    cuerpo_->addWidget(m);
    return m;
}

void VentanaReporte::agregarFila(QGroupBox* marco, const QString& etiqueta, QWidget* control, int columna)
{
    auto* g = static_cast<QGridLayout*>(marco->layout());
    int fila = 0;
    // Each logical column takes two grid columns, label then control: columna 1 uses 2 and 3. The
    // free row is sought by the control's cell, because a control may have no label.
    while (g->itemAtPosition(fila, columna * 2 + 1))
        ++fila;
    if (!etiqueta.isEmpty()) {
        auto* l = new QLabel(etiqueta, marco);
        l->setBuddy(control);
        g->addWidget(l, fila, columna * 2);
    }
    g->addWidget(control, fila, columna * 2 + 1);
}

QComboBox* VentanaReporte::crearListaMeses(const QString& nombre, QGroupBox* marco, const QString& etiqueta, int columna)
{
    auto* c = new QComboBox(marco);
    c->setObjectName(nombre);
    llenarMeses(c);
    enterComoTab(c);
    agregarFila(marco, etiqueta, c, columna);
    // Remembered so that cargarReporte() sets every month list to the session's month.
    meses_ << c;
    return c;
}

QLineEdit* VentanaReporte::crearCajaAno(QGroupBox* marco, int columna)
{
    ano_ = crearCaja(marco, QStringLiteral("txtAno"), QString(), kLargoAno, CajaSeleccionaAlEntrar);
    soloDigitos(ano_);
    enterComoTab(ano_);
    ano_->setMaximumWidth(70);
    agregarFila(marco, QStringLiteral("Año"), ano_, columna);
    return ano_;
}

QCheckBox* VentanaReporte::crearConsolidado(QGroupBox* marco, int columna)
{
    consolidado_ = new QCheckBox(QStringLiteral("Consolidado"), marco);
    consolidado_->setObjectName(QStringLiteral("chkConsolidado"));
    agregarFila(marco, QString(), consolidado_, columna);
    return consolidado_;
}

RangoCodigos VentanaReporte::crearRangoCuentas(bool conHasta)
{
    RangoCodigos r;
    r.marco = crearMarco(QStringLiteral("Cuentas"));
    r.marco->setObjectName(QStringLiteral("fraCuentas"));
    r.desde = crearCaja(r.marco, QStringLiteral("txtDesdeCta"), QString(), kLargoCuenta, CajaSeleccionaAlEntrar);
    soloDigitos(r.desde);
    agregarFila(r.marco, QStringLiteral("Desde"), r.desde);
    // The box is captured by value because r is local, while lista_ is read at each key press, so
    // a list set later is still used.
    alPulsarEnter(r.desde, [this, c = r.desde] { BuscarCuentaRango(c, lista_); });
    // Without conHasta no upper box is made and r.hasta keeps its default, so the caller must not
    // count on it.
    if (conHasta) {
        r.hasta = crearCaja(r.marco, QStringLiteral("txtHastaCta"), QString(), kLargoCuenta, CajaSeleccionaAlEntrar);
        soloDigitos(r.hasta);
        agregarFila(r.marco, QStringLiteral("Hasta"), r.hasta, 1);
        alPulsarEnter(r.hasta, [this, c = r.hasta] { BuscarCuentaRango(c, lista_); });
        copiarDesdeHasta(r.desde, r.hasta);
    }
    return r;
}

RangoCodigos VentanaReporte::crearRangoTerceros()
{
    RangoCodigos r;
    r.marco = crearMarco(QStringLiteral("Terceros"));
    r.marco->setObjectName(QStringLiteral("fraTerceros"));
    // Unlike the account boxes, these are not limited to digits.
    r.desde = crearCaja(r.marco, QStringLiteral("txtDesdeTerc"), QString(), kLargoTercero, CajaSeleccionaAlEntrar);
    r.hasta = crearCaja(r.marco, QStringLiteral("txtHastaTerc"), QString(), kLargoTercero, CajaSeleccionaAlEntrar);
    agregarFila(r.marco, QStringLiteral("Desde"), r.desde);
    agregarFila(r.marco, QStringLiteral("Hasta"), r.hasta, 1);
    alPulsarEnter(r.desde, [this, c = r.desde] { BuscarTerceroRango(c, lista_); });
    alPulsarEnter(r.hasta, [this, c = r.hasta] { BuscarTerceroRango(c, lista_); });
    copiarDesdeHasta(r.desde, r.hasta);
    return r;
}

// Call it once the controls exist: those created afterwards are not set. The month lists may be
// none, and the year and consolidated boxes may be absent.
void VentanaReporte::cargarReporte()
{
    const Sesion& s = sesion();
    // June, month 6, selects index 5. A month outside 1 to 12, such as 0 before a period is
    // chosen, leaves the list with no selection.
    for (QComboBox* m : meses_)
        m->setCurrentIndex(s.MesProceso >= 1 && s.MesProceso <= 12 ? s.MesProceso - 1 : -1);
    if (consolidado_) {
        consolidado_->setChecked(false);
        // Consolidating is offered only while the current company is its own head: J2 under J2
        // enables the box, S1 under J1 does not.
        consolidado_->setEnabled(normalizarCodigo(s.EmpresaActual) == normalizarCodigo(s.MatrizActual));
    }
    if (ano_)
        ano_->setText(s.AnoProceso > 0 ? QString::number(s.AnoProceso) : QString());
    setAccionRegistro(AccNinguna);
    setManejoGenerico(false);
    CargarBarra(s.NodoActual, *this);
}

// A disabled box counts as false even if it is checked.
bool VentanaReporte::consolidado() const { return consolidado_ && consolidado_->isEnabled() && consolidado_->isChecked(); }

// Returns 0 after showing the refusal, which no accepted year can equal since they start at 1900.
// A window without a year box is refused too.
int VentanaReporte::anoVerificado()
{
    const QString texto = ano_ ? ano_->text() : QString();
    if (const Resultado r = verificarAno(texto); !r) {
        r.mostrar(this);
        return 0;
    }
    return texto.trimmed().toInt();
}

// The message is the only sign of a failure: the caller gets no result and carries on after it.
void VentanaReporte::ejecutarReporte(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        falloReporte(e).mostrar(this);
    }
}

// Runs when the window closes for good, also after a failed load, so the main window's grid tools
// do not outlast it.
void VentanaReporte::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

} // namespace lib
