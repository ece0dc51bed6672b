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
    btnCatalogo = new QPushButton(QStringLiteral("..."), fraDatos);
    btnCatalogo->setObjectName(QStringLiteral("btnCatalogo"));
    btnCatalogo->setMaximumWidth(30);
    btnCatalogo->setEnabled(false);
    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(txtCuentaContable);
    cuenta->addWidget(btnCatalogo);
    cuenta->addWidget(txtDescripcionCuenta, 1);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Descripcion"), txtDescripcion);
    f->addRow(QStringLiteral("Codigo Cuenta"), cuenta);
    l->addWidget(fraDatos);
    l->addStretch();
    declararControles({txtCodigo, txtDescripcion, txtCuentaContable, txtDescripcionCuenta}, columnasVistaCategoria());
    setColumnaClave(QStringLiteral("CUENTACONTABLELINEA.CodigoLinea"));
    connect(btnCatalogo, &QPushButton::clicked, this, &frmCategoriaCuentaContable::btnCatalogo_Click);
}

void frmCategoriaCuentaContable::Cargar()
{
    cargarCatalogo(CuentasCategorias::sqlPrimero(Conexion::principal().dialecto()), CuentasCategorias::sqlBusqueda());
}

void frmCategoriaCuentaContable::btnCatalogo_Click()
{
    const auto q = CuentasCategorias::sqlCuentasVenta();
    QVariantList valores;
    for (const QString& v : q.valores)
        valores << v;
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(q.sql, valores);
    if (elegida.isEmpty() || elegida.value(0).isEmpty())
        return;
    txtCuentaContable->setText(elegida.value(0));
    txtDescripcionCuenta->setText(elegida.value(1).toUpper());
}

bool frmCategoriaCuentaContable::Guardar()
{
    const Resultado r = CuentasCategorias(Conexion::principal()).guardar(datosControles<VistaCategoriaCuenta>());
    r.mostrar(this);
    return r.ok();
}

bool frmCategoriaCuentaContable::Eliminar() { return CuentasCategorias(Conexion::principal()).eliminar(txtCodigo->text()); }

void frmCategoriaCuentaContable::DespuesDeNavegar(int codigo, bool exito)
{
    const bool editando = (codigo == AccNuevo || codigo == AccModificar) && exito;
    if (codigo == AccNuevo) {
        txtCodigo->setFocus();
    } else if (codigo == AccModificar) {
        txtCodigo->setEnabled(false);
    } else if (codigo >= AccEliminar && codigo <= AccGuardado) {
        MostrarCategoria(txtCodigo->text());
    }
    btnCatalogo->setEnabled(editando || (accionRegistro() == AccNuevo || accionRegistro() == AccModificar));
    // The account is never typed: only the lookup fills it.
    txtCuentaContable->setReadOnly(true);
    txtDescripcionCuenta->setReadOnly(true);
}

void frmCategoriaCuentaContable::MostrarCategoria(const QString& codigo)
{
    Conexion& c = Conexion::principal();
    const Recordset r = c.consultar(CuentasCategorias::sqlCategoria(c.dialecto()), {normalizarCodigo(codigo.trimmed())});
    if (r.vacio())
        return;
    VistaCategoriaCuenta d;
    columnasVistaCategoria().leerFila(r, d);
    mostrarDatos(d);
}

LIBRANTA_VENTANA(frmCategoriaCuentaContable, "frmCategoriaCuentaContable", TipoVentana::Hija)

} // namespace lib
