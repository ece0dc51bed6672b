/*
 * Asks for the sales account of each product category it is given and saves the answers as
 * category-to-account rows. The constructor fills a locked grid, a click on a row's button cell
 * runs elegirCuenta, which puts the picked account in that row, and btnAceptar_Click gathers the
 * filled rows for CuentasCategorias. The grid itself holds the choices until then, so nothing is
 * stored before accepting. The answer in respuesta_ starts at 0 and turns 1 only once the save has
 * succeeded.
 */
#include "interfaces/pos/frmeditarcuentacontablelinea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/spread.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/protocolo.h"

namespace lib {

namespace {
// Grid columns and rows count from 1; row 0 carries the headings.
enum Columna { ColCodigo = 1, ColDescripcion = 2, ColCuenta = 3, ColBoton = 4 };
}

frmEditarCuentaContableLinea::frmEditarCuentaContableLinea(const QVector<Categoria>& categorias, QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("frmEditarCuentaContableLinea"));
    setWindowTitle(QStringLiteral("Edición de Cuentas Contables por Categoria Inventario"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    lblMensaje = new QLabel(QStringLiteral("El siguiente listado de Categorias de Productos faltan por definirles la cuenta "
                                           "contable. Por favor actualice las cuentas para continuar con la Interfaz Contable."),
                            this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setWordWrap(true);
    l->addWidget(lblMensaje);

    sprContable = new Spread(this);
    sprContable->setObjectName(QStringLiteral("sprContable"));
    sprContable->iniciarCarga();
    sprContable->setMaxColumnas(4);
    // categorias[i] sits in row i + 1: of three categories, the first is row 1 and the last row 3.
    sprContable->setMaxFilas(int(categorias.size()));
    sprContable->setTexto(ColCodigo, 0, QStringLiteral("Codigo"));
    sprContable->setTexto(ColDescripcion, 0, QStringLiteral("Descripcion"));
    sprContable->setTexto(ColCuenta, 0, QStringLiteral("Cuenta Contable"));
    sprContable->setTexto(ColBoton, 0, QString());
    for (int i = 0; i < categorias.size(); ++i) {
        sprContable->setTexto(ColCodigo, i + 1, categorias[i].Codigo);
        sprContable->setTexto(ColDescripcion, i + 1, categorias[i].Nombre);
        sprContable->setTexto(ColBoton, i + 1, QStringLiteral("..."));
    }
    sprContable->setAnchoColumna(ColCodigo, 8);
    sprContable->setAnchoColumna(ColDescripcion, 30);
    sprContable->setAnchoColumna(ColCuenta, 13);
    sprContable->setAnchoColumna(ColBoton, 2);
    // With no categories the block would run from row 1 to row 0, so it is skipped.
    if (!categorias.isEmpty()) {
        // Codes and names are the back office's; the account is only picked.
        sprContable->setBloqueada(ColCodigo, 1, ColBoton, int(categorias.size()), true);
        sprContable->setAlineacion(ColBoton, 1, ColBoton, int(categorias.size()), Alineacion::Centro);
    }
    sprContable->terminarCarga();
    connect(sprContable, &Spread::clic, this, [this](int col, int fila) {
        // A click on a heading has row 0 and must not open the lookup.
        if (col == ColBoton && fila >= 1)
            elegirCuenta(fila);
    });
    l->addWidget(sprContable, 1);

    auto* botones = new QHBoxLayout;
    btnAceptar = crearBoton(this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"));
    btnCancelar = crearBoton(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    l->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, &frmEditarCuentaContableLinea::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &frmEditarCuentaContableLinea::btnCancelar_Click);
    resize(560, 360);
}

void frmEditarCuentaContableLinea::elegirCuenta(int fila)
{
    if (fila < 1 || fila > sprContable->maxFilas())
        return;
    const Sesion& s = sesion();
    // Both codes are trimmed so that padding alone cannot make the head office look like a branch,
    // which would change the accounts offered.
    const bool sucursal = s.EmpresaActual.trimmed() != s.MatrizActual.trimmed();
    const auto q = CuentasCategorias::sqlCuentasVenta(sucursal, s.CuentaPorCobrarEmpresa);
    QVariantList valores;
    for (const QString& v : q.valores)
        valores << v;
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(q.sql, valores);
    // Leaving the catalog without a choice keeps the account the row already had.
    if (elegida.isEmpty() || elegida.value(0).isEmpty())
        return;
    sprContable->setTexto(ColCuenta, fila, elegida.value(0));
}

void frmEditarCuentaContableLinea::btnAceptar_Click()
{
    QVector<CategoriaCuenta> filas;
    for (int i = 1; i <= sprContable->maxFilas(); ++i) {
        const QString cuenta = sprContable->texto(ColCuenta, i).trimmed();
        // Rows without an account are left out, not refused, so a partial answer can be saved:
        // three rows with one account give one entry.
        if (cuenta.isEmpty())
            continue;
        CategoriaCuenta d;
        d.CodigoLinea = sprContable->texto(ColCodigo, i);
        d.Nombre = sprContable->texto(ColDescripcion, i);
        d.CodigoContable = cuenta;
        filas.push_back(d);
    }
    // On failure respuesta_ is not touched, and the accounts already picked stay in the grid for
    // another try.
    if (const Resultado r = CuentasCategorias(Conexion::principal()).insertarCuentas(filas); !r) {
        r.mostrar(this);
        return;
    }
    respuesta_ = 1;
    hide();
    done(QDialog::Accepted);
}

// reject() is routed here, so Esc ends with respuesta_ at 0 too. Closing through done() and not
// reject() keeps the two from calling each other without end.
void frmEditarCuentaContableLinea::btnCancelar_Click()
{
    respuesta_ = 0;
    hide();
    done(QDialog::Rejected);
}

} // namespace lib
