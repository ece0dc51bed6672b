/*
 * Lets the user browse the tax-rate periods, add one and change the rates of one. Cargar gives the
 * record protocol its catalogue, ordered by FechaDesde with that column as the key, and then reads
 * the latest period's start into ultimoDesde_. DespuesDeNavegar turns that date into the picker's
 * lower limit after Nuevo and lifts the limit after the other codes. Guardar checks the two rate
 * boxes first and then hands the collected record to TasasImpuesto, together with whether it is a
 * new one.
 */
#include "assets/frmvariacionimpuesto.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
QWidget* conPorcentaje(QWidget* padre, QLineEdit* caja)
{
    auto* w = new QWidget(padre);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(caja);
    h->addWidget(new QLabel(QStringLiteral("%"), w));
    h->addStretch();
    return w;
}
} // namespace

frmVariacionImpuesto::frmVariacionImpuesto(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmVariacionImpuesto"));
    setWindowTitle(QStringLiteral("Variación de Impuesto"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    dtpFecha = crearSelectorFecha(Frame1, QStringLiteral("dtpFecha"), QStringLiteral("F_OB_FechaDesde"), CajaEnterAvanza);
    // Required; the record protocol shows the rates in the program's form
    // ("16,00"), and the shell's number check and the rate check
    // (TasasImpuesto::ValidarImpuestos) read that form or the point form.
    txtImpuesto = crearCaja(Frame1, QStringLiteral("txtImpuesto"), QStringLiteral("N_OB_General"), 6,
                            CajaEnterAvanza | CajaNumero | CajaSeleccionaAlEntrar);
    txtImpuesto2 = crearCaja(Frame1, QStringLiteral("txtImpuesto2"), QStringLiteral("C_OB_Especial"), 6,
                             CajaEnterAvanza | CajaNumero | CajaSeleccionaAlEntrar);
    txtImpuesto->setMaximumWidth(80);
    txtImpuesto2->setMaximumWidth(80);
    f->addRow(QStringLiteral("Desde"), dtpFecha);
    f->addRow(QStringLiteral("Impuesto General"), conPorcentaje(Frame1, txtImpuesto));
    f->addRow(QStringLiteral("Impuesto Especial"), conPorcentaje(Frame1, txtImpuesto2));
    l->addWidget(Frame1);
    l->addStretch();
    // The rate boxes are tagged with the window's aliases (General,
    // Especial); the record set and the lookup name the rates so.
    declararControles({dtpFecha, txtImpuesto, txtImpuesto2}, columnasVariacionImpuesto());
}

// The catalogue must be in place before the key column is named; the latest start is read last and
// serves the first Nuevo.
void frmVariacionImpuesto::Cargar()
{
    cargarCatalogo(TasasImpuesto::sqlPrimero(Conexion::principal().dialecto()),
                   TasasImpuesto::sqlBusqueda() + QStringLiteral(" ORDER BY FechaDesde"));
    setColumnaClave(QStringLiteral("FechaDesde"));
    leerUltimo();
}

void frmVariacionImpuesto::leerUltimo()
{
    const auto u = TasasImpuesto(Conexion::principal()).ultimo();
    // With no period stored the date is null, which DespuesDeNavegar takes as no lower limit.
    ultimoDesde_ = u ? u->FechaDesde : QDate();
}

bool frmVariacionImpuesto::Guardar()
{
    DatosVariacionImpuesto d = datosControles<DatosVariacionImpuesto>();
    // The rates are checked as typed, from the boxes' text. On a refusal the box named by foco()
    // gets its text selected, so that the user can type straight over it, and nothing reaches
    // guardar.
    if (const Resultado r = TasasImpuesto::ValidarImpuestos(txtImpuesto->text(), txtImpuesto2->text(), d.Impuesto,
                                                            d.Impuesto2);
        !r) {
        r.mostrar(this);
        if (auto* caja = findChild<QLineEdit*>(r.foco()))
            caja->selectAll();
        return false;
    }
    const Resultado r = TasasImpuesto(Conexion::principal()).guardar(d, accionRegistro() == AccNuevo);
    r.mostrar(this);
    return r.ok();
}

void frmVariacionImpuesto::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccNuevo) {
        // The earliest day a new period may start; the save checks it too.
        if (ultimoDesde_.isValid()) {
            // With a latest period from 1 March, the picker starts at 2 March: opened on 15
            // January it proposes 2 March, opened on 10 June it proposes 10 June.
            dtpFecha->setMinimumDate(ultimoDesde_.addDays(1));
            dtpFecha->setDate(std::max(QDate::currentDate(), ultimoDesde_.addDays(1)));
        } else {
            dtpFecha->clearMinimumDate();
        }
    } else {
        // QDateEdit does not hold a date below its minimum, so the limit of Nuevo cannot stay on
        // while older periods are shown.
        dtpFecha->clearMinimumDate();
        if (codigo == AccCancelar)
            leerUltimo();
    }
}

LIBRANTA_VENTANA(frmVariacionImpuesto, "frmVariacionImpuesto", TipoVentana::Hija)

} // namespace lib
