/*
 * Runs the record window that gives a product category its sales and returns accounts, passing
 * data between its boxes and CuentasCategorias. The constructor tags the boxes and declares them
 * against columnasVistaCategoria, which lets datosControles read them, and mostrarDatos fill them,
 * as one VistaCategoriaCuenta. Cargar hands the base window its statements; saving, deleting and
 * the follow-up to each action then come through the overrides. The account boxes change only
 * through a lookup or when a record is shown.
 */
#include "interfaces/pos/frmcategoriacuentacontable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "database/dialecto.h"
#include "interfaces/pos/categorias.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"

namespace lib {

frmCategoriaCuentaContable::frmCategoriaCuentaContable(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCategoriaCuentaContable"));
    setWindowTitle(QStringLiteral("Cuenta Contable por Categorias"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* fraDatos = new QGroupBox(this);
    fraDatos->setObjectName(QStringLiteral("fraDatos"));
    auto* f = new QFormLayout(fraDatos);
    txtCodigo = crearCaja(fraDatos, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_CodigoLinea"),
                          CuentasCategorias::kLargoCodigo, CajaEnterAvanza);
    txtCodigo->setMaximumWidth(160);
    txtDescripcion = crearCaja(fraDatos, QStringLiteral("txtDescripcion"), QStringLiteral("C_OB_Nombre"),
                               CuentasCategorias::kLargoNombre, CajaEnterAvanza | CajaMayusculas);
    txtDescripcion->setMinimumWidth(340);
    txtCuentaContable = crearCaja(fraDatos, QStringLiteral("txtCuentaContable"), QStringLiteral("C_OB_Codigo"), 12,
                                  CajaEnterAvanza | CajaSoloLectura);
    txtCuentaContable->setFixedWidth(110);
    txtDescripcionCuenta = crearCaja(fraDatos, QStringLiteral("txtDescripcionCuenta"), QStringLiteral("C_OB_NombreCuenta"),
                                     60, CajaEnterAvanza | CajaSoloLectura);
    txtDescripcionCuenta->setMinimumWidth(300);
    txtCuentaDevoluciones = crearCaja(fraDatos, QStringLiteral("txtCuentaDevoluciones"),
                                      QStringLiteral("C_NO_CodigoContableDevoluciones"), 12,
                                      CajaEnterAvanza | CajaSoloLectura);
    txtCuentaDevoluciones->setFixedWidth(110);
    txtDescripcionCuentaDevoluciones =
        crearCaja(fraDatos, QStringLiteral("txtDescripcionCuentaDevoluciones"), QStringLiteral("C_NO_NombreCuentaDevoluciones"),
                  60, CajaEnterAvanza | CajaSoloLectura);
    txtDescripcionCuentaDevoluciones->setMinimumWidth(300);
    // Each account: its code, the lookup button, its name.
    const auto filaCuenta = [fraDatos](QLineEdit* codigo, QPushButton*& boton, const QString& nombreBoton, QLineEdit* nombre) {
        // boton is a reference to the member pointer, so this assignment is what sets btnCatalogo
        // or btnCatalogoDevoluciones. Both rows must therefore be built before the connect calls
        // below.
        boton = crearBoton(fraDatos, nombreBoton, QStringLiteral("..."));
        boton->setMaximumWidth(30);
        // Disabled until DespuesDeNavegar finds the window adding or modifying a record.
        boton->setEnabled(false);
        auto* h = new QHBoxLayout;
        h->addWidget(codigo);
        h->addWidget(boton);
        h->addWidget(nombre, 1);
        return h;
    };
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Descripcion"), txtDescripcion);
    f->addRow(QStringLiteral("Codigo Cuenta"),
              filaCuenta(txtCuentaContable, btnCatalogo, QStringLiteral("btnCatalogo"), txtDescripcionCuenta));
    f->addRow(QStringLiteral("Cuenta Devoluciones"),
              filaCuenta(txtCuentaDevoluciones, btnCatalogoDevoluciones, QStringLiteral("btnCatalogoDevoluciones"),
                         txtDescripcionCuentaDevoluciones));
    l->addWidget(fraDatos);
    l->addStretch();
    // Each box's tag has to match a column of this list, or its value would have no field to go
    // to. The lookup buttons hold no data and stay out.
    declararControles({txtCodigo, txtDescripcion, txtCuentaContable, txtDescripcionCuenta, txtCuentaDevoluciones,
                       txtDescripcionCuentaDevoluciones},
                      columnasVistaCategoria());
    setColumnaClave(QStringLiteral("CUENTACONTABLELINEA.CodigoLinea"));
    connect(btnCatalogo, &QPushButton::clicked, this, &frmCategoriaCuentaContable::btnCatalogo_Click);
    connect(btnCatalogoDevoluciones, &QPushButton::clicked, this, &frmCategoriaCuentaContable::btnCatalogoDevoluciones_Click);
}

void frmCategoriaCuentaContable::Cargar()
{
    // Only the first-record statement needs the dialect, because limiting a query to one row is
    // written differently from engine to engine.
    cargarCatalogo(CuentasCategorias::sqlPrimero(Conexion::principal().dialecto()), CuentasCategorias::sqlBusqueda());
}

void frmCategoriaCuentaContable::btnCatalogo_Click()
{
    // The overload without arguments offers the full list of sales accounts, not the single
    // intercompany account a branch's dialog is limited to.
    elegirCuenta(CuentasCategorias::sqlCuentasVenta(), txtCuentaContable, txtDescripcionCuenta);
}

void frmCategoriaCuentaContable::btnCatalogoDevoluciones_Click()
{
    elegirCuenta(CuentasCategorias::sqlCuentasDevolucion(), txtCuentaDevoluciones, txtDescripcionCuentaDevoluciones);
}

// Serves both lookups because their statements return the same columns: the code first, the name
// second. A third lookup would have to keep that order.
void frmCategoriaCuentaContable::elegirCuenta(const CuentasCategorias::ConsultaCuentas& q, QLineEdit* codigo,
                                              QLineEdit* nombre)
{
    // The values go in the order of the statement's placeholders, so the list must not be
    // rearranged.
    QVariantList valores;
    for (const QString& v : q.valores)
        valores << v;
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(q.sql, valores);
    // An empty list or a blank code means nothing was picked, and the boxes keep the account they
    // had. value(0) gives an empty text when the index is out of range.
    if (elegida.isEmpty() || elegida.value(0).isEmpty())
        return;
    codigo->setText(elegida.value(0));
    nombre->setText(elegida.value(1).toUpper());
}

bool frmCategoriaCuentaContable::Guardar()
{
    // The boxes are read as they stand, so a returns account left blank is stored as NULL.
    const Resultado r = CuentasCategorias(Conexion::principal()).guardar(datosControles<VistaCategoriaCuenta>());
    r.mostrar(this);
    return r.ok();
}

// Deletes by the code in the box; the result is false when no row was deleted.
bool frmCategoriaCuentaContable::Eliminar() { return CuentasCategorias(Conexion::principal()).eliminar(txtCodigo->text()); }

// Adjusts the boxes after an action of the record bar: codigo is the action and exito tells
// whether it succeeded.
void frmCategoriaCuentaContable::DespuesDeNavegar(int codigo, bool exito)
{
    const bool editando = (codigo == AccNuevo || codigo == AccModificar) && exito;
    if (codigo == AccNuevo) {
        txtCodigo->setFocus();
    } else if (codigo == AccModificar) {
        // guardar finds the row by its code, so a code changed while modifying would write to
        // another row instead of this one.
        txtCodigo->setEnabled(false);
    } else if (codigo >= AccEliminar && codigo <= AccGuardado) {
        // The range test relies on the order of the action constants: whatever lies from
        // AccEliminar to AccGuardado reloads the record. Adding and modifying are tested first and
        // never get here.
        MostrarCategoria(txtCodigo->text());
    }
    // editando covers an edit that has just begun; accionRegistro covers one still open after
    // another action, so the lookups stay available as long as it reports adding or modifying.
    const bool buscar = editando || (accionRegistro() == AccNuevo || accionRegistro() == AccModificar);
    btnCatalogo->setEnabled(buscar);
    btnCatalogoDevoluciones->setEnabled(buscar);
    // An account is never typed: only the lookups fill them.
    for (QLineEdit* e : {txtCuentaContable, txtDescripcionCuenta, txtCuentaDevoluciones, txtDescripcionCuentaDevoluciones})
        e->setReadOnly(true);
}

void frmCategoriaCuentaContable::MostrarCategoria(const QString& codigo)
{
    Conexion& c = Conexion::principal();
    // Normalised like the codes of the map, so that a code in small letters or with trailing
    // blanks still finds its row.
    const Recordset r = c.consultar(CuentasCategorias::sqlCategoria(c.dialecto()), {normalizarCodigo(codigo.trimmed())});
    // Without this return the empty d would be shown and would wipe what the boxes hold.
    if (r.vacio())
        return;
    VistaCategoriaCuenta d;
    // Reads the row through the same column list the boxes were declared with, so the statement
    // must return those columns.
    columnasVistaCategoria().leerFila(r, d);
    mostrarDatos(d);
}

LIBRANTA_VENTANA(frmCategoriaCuentaContable, "frmCategoriaCuentaContable", TipoVentana::Hija)

} // namespace lib
