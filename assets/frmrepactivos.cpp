/*
 * Two report windows that gather filters and print. Each loads its list and default dates in
 * Cargar; Imprimir then checks the combo, turns the choices into a report statement with its
 * parameters and passes it with a layout file name to imprimirReporte. That helper does the
 * printing for both windows and shows any failure as a message, so the window stays open with its
 * filters. The word in kTodos is what tells an unfiltered report from one for a single entry.
 */
#include "assets/frmrepactivos.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "assets/fechascierre.h"
#include "assets/reloj.h"
#include "assets/reportesactivos.h"
#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Compared with the text the combo displays, exactly and with case, so the list entry that stands
// for no filter has to read just like this.
const QString kTodos = QStringLiteral("TODOS");

// Puts the controls side by side in a new group box, each after the label at the same position. A
// list of labels that is shorter, or an empty label, leaves the control without one, as with the
// radio buttons.
QGroupBox* agrupar(QWidget* padre, const QString& titulo, const QList<QWidget*>& controles, const QStringList& etiquetas)
{
    auto* g = new QGroupBox(titulo, padre);
    auto* l = new QHBoxLayout(g);
    for (int i = 0; i < controles.size(); ++i) {
        if (i < etiquetas.size() && !etiquetas[i].isEmpty())
            l->addWidget(new QLabel(etiquetas[i], g));
        // The group box becomes the owner. For radio buttons the shared parent also matters: Qt
        // makes them exclusive among siblings, so "Resumen" and "Detallado" switch each other off.
        controles[i]->setParent(g);
        l->addWidget(controles[i]);
    }
    l->addStretch();
    return g;
}

// The layout is looked up by file name in the session's report folder. Exceptions end here as a
// message, so the callers get no sign of a failed print.
void imprimirReporte(const SentenciaReporte& s, const QString& archivo, const QString& titulo, int orientacion)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ImprimirReporte(OrigenReporte::consulta(s.sql, s.parametros),
                        sesion().RutaReporteActual + QLatin1Char('/') + archivo, titulo, 0, orientacion, QString(), true,
                        1, QString());
    } catch (const std::exception& e) {
        // Restored before the message, or the user would answer it under the wait cursor. Override
        // cursors stack in Qt, so each way out must restore exactly once.
        QApplication::restoreOverrideCursor();
        msgError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace

// ---------------------------------------------------------------- adjustment rows

frmRepMovAjuDepActivoFijo::frmRepMovAjuDepActivoFijo(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmRepMovAjuDepActivoFijo"));
    setWindowTitle(QStringLiteral("Ajuste x Inflación y Cálc. de Depreciación"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    // The format shows month and year only, but the control still holds a full date with a day.
    dtpDesde = crearSelectorFecha(this, QStringLiteral("dtpDesde"), QString(), CajaSimple, QStringLiteral("MMMM/yyyy"));
    dtpHasta = crearSelectorFecha(this, QStringLiteral("dtpHasta"), QString(), CajaSimple, QStringLiteral("MMMM/yyyy"));
    l->addWidget(agrupar(this, QStringLiteral("Fecha"), {dtpDesde, dtpHasta},
                       {QStringLiteral("Desde"), QStringLiteral("Hasta")}));
    cmbActivo = new ComboDatos(this);
    cmbActivo->setObjectName(QStringLiteral("cmbActivo"));
    cmbActivo->setMinimumWidth(320);
    l->addWidget(agrupar(this, QString(), {cmbActivo}, {QStringLiteral("Tipo")}));
    l->addStretch();
    setMinimumWidth(460);
}

void frmRepMovAjuDepActivoFijo::Cargar()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    CargarActivos();
    const QDate hoy = hoyPeriodo();
    dtpDesde->setDate(hoy);
    dtpHasta->setDate(QDate(hoy.year(), hoy.month(), 1));
}

void frmRepMovAjuDepActivoFijo::CargarActivos()
{
    const SentenciaReporte s = sentenciaListaActivos(Conexion::principal().dialecto(), sesion());
    // The combo shows the description and is bound to the serial, which is the value Imprimir
    // filters by.
    ConfigurarControlDatos(cmbActivo, s.sql, QStringLiteral("Serial"), QStringLiteral("Descripcion"), s.parametros);
}

void frmRepMovAjuDepActivoFijo::Imprimir()
{
    if (!ValidarControles({cmbActivo}))
        return;
    const QDate h = dtpHasta->date();
    std::optional<QString> serial;
    if (cmbActivo->currentText() != kTodos)
        serial = cmbActivo->textoLigado().toString();
    // "Hasta" is chosen by month, so the day it holds is dropped and the month's end is used: any
    // date in February 2024 becomes 29 February 2024.
    imprimirReporte(sentenciaMovAjusteDeprec(Conexion::principal().dialecto(), sesion(), finDeMes(h.year(), h.month()),
                                             serial),
                    QStringLiteral("crpMovAjusteDeprecActivo.rpt"),
                    QStringLiteral("Movimientos de Ajustes y Depreciacion de Activos Fijos"), 2);
}

// ---------------------------------------------------------------- fixed assets

frmRepActivoFijo::frmRepActivoFijo(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmRepActivoFijo"));
    setWindowTitle(QStringLiteral("Activo Fijo"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    cmbTipoActivo = new ComboDatos(this);
    cmbTipoActivo->setObjectName(QStringLiteral("cmbTipoActivo"));
    cmbTipoActivo->setMinimumWidth(320);
    asignarEtiqueta(cmbTipoActivo, QStringLiteral("C_OB"));
    l->addWidget(agrupar(this, QString(), {cmbTipoActivo}, {QStringLiteral("Tipo")}));
    optResumen = new QRadioButton(QStringLiteral("Resumen"), this);
    optResumen->setObjectName(QStringLiteral("optResumen"));
    OptDetalle = new QRadioButton(QStringLiteral("Detallado"), this);
    OptDetalle->setObjectName(QStringLiteral("OptDetalle"));
    l->addWidget(agrupar(this, QStringLiteral("Tipo Reporte"), {optResumen, OptDetalle}, {}));
    dtpDesde = crearSelectorFecha(this, QStringLiteral("dtpDesde"));
    dtpHasta = crearSelectorFecha(this, QStringLiteral("dtpHasta"));
    l->addWidget(agrupar(this, QStringLiteral("Fecha de Registro"), {dtpDesde, dtpHasta},
                       {QStringLiteral("Desde"), QStringLiteral("Hasta")}));
    chkMostrarCompra = crearCasilla(this, QStringLiteral("chkMostrarCompra"), QStringLiteral("Registro de Compra"));
    l->addWidget(agrupar(this, QStringLiteral("Vizualizar"), {chkMostrarCompra}, {}));
    l->addStretch();
    setMinimumWidth(460);

    // Enter in "Hasta" goes on to the report form.
    setTabOrder(cmbTipoActivo, dtpDesde);
    setTabOrder(dtpDesde, dtpHasta);
    setTabOrder(dtpHasta, optResumen);
    setTabOrder(optResumen, OptDetalle);
    setTabOrder(OptDetalle, chkMostrarCompra);

    // Both directions tick the box, but only "Detallado" lets the user clear it. Going back to
    // "Resumen" therefore restores the tick, and a summary is always requested with purchases
    // included.
    connect(OptDetalle, &QRadioButton::toggled, this, [this](bool si) {
        chkMostrarCompra->setChecked(true);
        chkMostrarCompra->setEnabled(si);
    });
}

void frmRepActivoFijo::Cargar()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    CargarTiposActivo();
    optResumen->setChecked(true);
    chkMostrarCompra->setChecked(true);
    // Set by hand because "Detallado" starts unchecked: choosing "Resumen" doesn't change it, so
    // its toggled signal, which would do this, isn't sent.
    chkMostrarCompra->setEnabled(false);
    const QDate hoy = hoyPeriodo();
    // Runs from the first of the month to today: on 15 March 2024 the range is 1 to 15 March.
    dtpDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpHasta->setDate(hoy);
}

void frmRepActivoFijo::CargarTiposActivo()
{
    const SentenciaReporte s = sentenciaTiposActivo(Conexion::principal().dialecto());
    ConfigurarControlDatos(cmbTipoActivo, s.sql, QStringLiteral("Codigo"), QStringLiteral("Nombre"), s.parametros);
    // Selects the entry whose code is 0, which works only once the list has been filled by the
    // line before.
    cmbTipoActivo->setTextoLigado(QStringLiteral("0"));
}

void frmRepActivoFijo::Imprimir()
{
    if (!ValidarControles({cmbTipoActivo}))
        return;
    FiltroActivoFijo f;
    f.desde = dtpDesde->date();
    f.hasta = dtpHasta->date();
    if (cmbTipoActivo->currentText() != kTodos)
        f.cuenta = cmbTipoActivo->textoLigado().toString();
    f.mostrarCompra = chkMostrarCompra->isChecked();
    const bool resumen = optResumen->isChecked();
    // One flag picks both the statement and the layout, so the summary's rows never meet the
    // detail's layout. A further report form would need both choices extended together.
    imprimirReporte(resumen ? sentenciaActivoFijoResumen(sesion(), f) : sentenciaActivoFijoDetalle(sesion(), f),
                    resumen ? QStringLiteral("crpActivoFijoRes.rpt") : QStringLiteral("crpActivoFijoDet.rpt"),
                    QStringLiteral("Activo Fijo"), 1);
}

// The names registered are the same as the object names set in the constructors; keep each pair
// equal when renaming a window.
LIBRANTA_VENTANA(frmRepMovAjuDepActivoFijo, "frmRepMovAjuDepActivoFijo", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepActivoFijo, "frmRepActivoFijo", TipoVentana::Hija)

} // namespace lib
