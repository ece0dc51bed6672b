/*
 * Two record windows, one for cost centres and one for value lists, on top of VentanaRegistro.
 * Each constructor builds and declares its controls, Cargar() supplies the list statement, and
 * Guardar() and Eliminar() hand the typed texts to the catalogue class and show its Resultado. The
 * value list window also proposes the code of a new entry and, after a save, reloads the entry
 * from the database.
 */
#include "company/frmcatalogos.h"

#include <QFormLayout>
#include <QGroupBox>

#include "company/catalogos.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "reports/imprimir.h"
#include "services/mensajes.h"
#include <QApplication>

namespace lib {

// ---------------------------------------------------------------- cost centres


frmCentroCosto::frmCentroCosto(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCentroCosto"));
    setWindowTitle(QStringLiteral("Centro de Costo"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), 4);
    txtCodigo->setMaximumWidth(80);
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), 50, CajaMayusculas);
    txtNombre->setMinimumWidth(340);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    l->addWidget(Frame1);
    declararControles({txtCodigo, txtNombre});
}

void frmCentroCosto::Cargar()
{
    cargarCatalogo(CentrosCosto::sqlListado());
}

bool frmCentroCosto::Guardar()
{
    // The current action decides between creating and updating, so it must still be AccNuevo when
    // a new record is saved.
    const Resultado r =
        CentrosCosto(Conexion::principal()).guardar(txtCodigo->text(), txtNombre->text(), accionRegistro() == AccNuevo);
    r.mostrar(this);
    return r.ok();
}

void frmCentroCosto::Imprimir() { imprimir(CentrosCosto::reporte(sesion()), "crpTablas.rpt", "Centros de Costos"); }

bool frmCentroCosto::Eliminar()
{
    const Resultado r = CentrosCosto(Conexion::principal()).eliminar(txtCodigo->text());
    // eliminado() is asked first; the result is shown here only when it answers false, and the
    // window then reports that nothing was deleted.
    if (eliminado(r))
        return true;
    r.mostrar(this);
    return false;
}

// ---------------------------------------------------------------- value lists

frmTablaValores::frmTablaValores(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmTablaValores"));
    setWindowTitle(QStringLiteral("Tabla de Valores (Configuracion)"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    cmbTipoTabla = new ComboDatos(Frame1);
    cmbTipoTabla->setObjectName(QStringLiteral("cmbTipoTabla"));
    // Must stay ahead of the lineEdit() connection below: a combo box that is not editable has no
    // line edit and returns null.
    cmbTipoTabla->setEditable(true); // a new list starts by typing its name
    cmbTipoTabla->setMinimumWidth(200);
    // Codes are whole numbers: digits only (so no period either).
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), 15, validadorDigitos());
    txtCodigo->setMaximumWidth(120);
    txtDescripcion = crearCaja(Frame1, QStringLiteral("txtDescripcion"), QStringLiteral("C_OB_Descripcion"), 70,
                               CajaMayusculas);
    txtDescripcion->setMinimumWidth(380);
    f->addRow(QStringLiteral("Tipo Tabla"), cmbTipoTabla);
    f->addRow(QStringLiteral("Código "), txtCodigo);
    f->addRow(QStringLiteral("Descripcion"), txtDescripcion);
    l->addWidget(Frame1);
    asignarEtiqueta(cmbTipoTabla, QStringLiteral("C_OB_IdTabla"));
    declararControles({cmbTipoTabla, txtCodigo, txtDescripcion});
    // activated fires when the user picks an item, not when code calls setCurrentIndex().
    // DespuesDeNavegar() therefore calls proponerCodigo() itself.
    connect(cmbTipoTabla, &QComboBox::activated, this, [this] { proponerCodigo(); });
    // A list typed in (the first entry of a new list) gets its code when
    // the user leaves the box, as a chosen one does.
    connect(cmbTipoTabla->lineEdit(), &QLineEdit::editingFinished, this, [this] { proponerCodigo(); });
}

void frmTablaValores::CargarTiposTabla()
{
    ConfigurarControlDatos(cmbTipoTabla, QStringLiteral("SELECT DISTINCT IdTabla FROM TABLA_VALORES ORDER BY IdTabla"),
                           QStringLiteral("IdTabla"), QStringLiteral("IdTabla"));
}

void frmTablaValores::Cargar()
{
    CargarTiposTabla();
    cargarCatalogo(TablaValores::sqlListado(Conexion::principal().dialecto()));
}

void frmTablaValores::proponerCodigo()
{
    // The combo's signals are not tied to an action. Outside a new entry the code identifies a
    // stored row, so it must not be replaced.
    if (accionRegistro() != AccNuevo)
        return;
    const QString lista = cmbTipoTabla->currentText().trimmed();
    if (!lista.isEmpty())
        txtCodigo->setText(QString::number(TablaValores(Conexion::principal()).siguienteCodigo(lista)));
}

void frmTablaValores::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccNuevo) {
        // The list is chosen before proponerCodigo() runs, because the code depends on it. With no
        // lists yet the box has no item to select, and the code waits until a name is typed.
        if (cmbTipoTabla->count() > 0)
            cmbTipoTabla->setCurrentIndex(0);
        cmbTipoTabla->setEnabled(true);
        txtCodigo->setEnabled(false);
        proponerCodigo();
        txtDescripcion->setFocus();
    } else if (codigo == AccModificar) {
        // List and code together identify the stored row, so a modification leaves only the
        // description open.
        cmbTipoTabla->setEnabled(false);
        txtCodigo->setEnabled(false);
        txtDescripcion->setFocus();
    } else if (codigo == AccGuardado && exito) {
        mostrarGuardado();
    }
}

// After a save the window shows the entry as stored (the list name as a
// code, the description trimmed and in capitals), not as typed.
void frmTablaValores::mostrarGuardado()
{
    // The list name is kept before CargarTiposTabla() refills the box, which can change its text.
    const QString lista = cmbTipoTabla->currentText();
    const auto guardado = TablaValores(Conexion::principal()).leer(lista, txtCodigo->text());
    CargarTiposTabla();
    // If the entry cannot be read back, the typed list name returns to the box and the other two
    // fields stay as typed.
    cmbTipoTabla->setEditText(guardado ? guardado->IdTabla : lista);
    if (!guardado)
        return;
    txtCodigo->setText(guardado->Codigo);
    txtDescripcion->setText(guardado->Descripcion);
}

bool frmTablaValores::Guardar()
{
    const Resultado r = TablaValores(Conexion::principal())
                            .guardar(cmbTipoTabla->currentText(), txtCodigo->text(), txtDescripcion->text(),
                                     accionRegistro() == AccNuevo);
    r.mostrar(this);
    return r.ok();
}

bool frmTablaValores::Eliminar()
{
    const Resultado r = TablaValores(Conexion::principal()).eliminar(cmbTipoTabla->currentText(), txtCodigo->text());
    if (eliminado(r))
        return true;
    r.mostrar(this);
    return false;
}

CondicionBusqueda frmTablaValores::condicionBusqueda(const QStringList& elegida)
{
    // The search must return the list name in its first column and the code in its second. value()
    // gives an empty text for a missing column, where an index would fail.
    return {QStringLiteral("IdTabla = ? AND Codigo = ?"), {elegida.value(0), elegida.value(1)}};
}

LIBRANTA_VENTANA(frmCentroCosto, "frmCentroCosto", TipoVentana::Hija)
LIBRANTA_VENTANA(frmTablaValores, "frmTablaValores", TipoVentana::Hija)

} // namespace lib
