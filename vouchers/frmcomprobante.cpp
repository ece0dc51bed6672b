#include "vouchers/frmcomprobante.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"
#include "vouchers/marcostatus.h"
#include "services/mensajes.h"

namespace lib {

frmComprobante::frmComprobante(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmComprobante"));
    setWindowTitle(QStringLiteral("Comprobantes"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = new QLineEdit(Frame1);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setMaxLength(Comprobantes::kLargoCodigo);
    txtCodigo->setMaximumWidth(60);
    // Only digits are taken: any other key is dropped.
    txtCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCodigo));
    txtNombre = new QLineEdit(Frame1);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(Comprobantes::kLargoNombre);
    txtNombre->setMinimumWidth(360);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    l->addWidget(Frame1);

    auto* fraControles = new QGroupBox(QStringLiteral("Controles"), this);
    auto* g = new QGridLayout(fraControles);
    auto casilla = [&](QCheckBox*& k, const char* nombre, const char* texto, int fila, int col) {
        k = new QCheckBox(QString::fromUtf8(texto), fraControles);
        k->setObjectName(QLatin1String(nombre));
        g->addWidget(k, fila, col);
    };
    casilla(chkActivoFijo, "chkActivoFijo", "Control de Activo Fijo", 0, 0);
    casilla(chkAjustePorInflacion, "chkAjustePorInflacion", "Control de Ajuste X Inflación", 1, 0);
    casilla(chkDepreciacion, "chkDepreciacion", "Control de Depreciación", 2, 0);
    casilla(chkAjusteDifCambio, "chkAjusteDifCambio", "Ajuste Diferencia en Cambio", 3, 0);
    casilla(chkRetencionIVA, "chkRetencionIVA", "Control de Retencón de IVA", 0, 1);
    casilla(chkConsolidacion, "chkConsolidacion", "Consolidación", 1, 1);
    casilla(chkEgreso, "chkEgreso", "De Egreso", 2, 1);
    l->addWidget(fraControles);
    optStatus = new MarcoStatus(this);
    l->addWidget(optStatus);
    l->addStretch();

    asignarEtiqueta(txtCodigo, QStringLiteral("C_OB_Codigo"));
    asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
    asignarEtiqueta(chkActivoFijo, QStringLiteral("N_OB_ActivoFijo"));
    asignarEtiqueta(chkAjustePorInflacion, QStringLiteral("N_OB_AjustePorInflacion"));
    asignarEtiqueta(chkDepreciacion, QStringLiteral("N_OB_Depreciacion"));
    asignarEtiqueta(chkAjusteDifCambio, QStringLiteral("N_OB_AjusteDifCambio"));
    asignarEtiqueta(chkRetencionIVA, QStringLiteral("N_OB_RetencionIVA"));
    asignarEtiqueta(chkConsolidacion, QStringLiteral("N_OB_Consolidacion"));
    asignarEtiqueta(chkEgreso, QStringLiteral("N_OB_Egreso"));
    declararControles({txtCodigo, txtNombre, chkActivoFijo, chkAjustePorInflacion, chkDepreciacion, chkAjusteDifCambio,
                       chkRetencionIVA, chkConsolidacion, chkEgreso, optStatus});
    // Enter moves on, as Tab does.
    for (QLineEdit* e : {txtCodigo, txtNombre})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The name is kept in capitals: shown so when the user leaves the box.
    connect(txtNombre, &QLineEdit::editingFinished, this, [this] {
        if (txtNombre->text() != txtNombre->text().toUpper())
            txtNombre->setText(txtNombre->text().toUpper());
    });
}

void frmComprobante::Cargar()
{
    cargarCatalogo(Comprobantes::sqlPrimero(Conexion::principal().dialecto()), Comprobantes::sqlBusqueda());
    Recordset* r = rcsConsulta();
    MostrarStatus(r && !r->vacio() ? r->valor(0, 0).toString() : QStringLiteral("0"));
}

DatosComprobante frmComprobante::datos() const
{
    DatosComprobante d;
    d.Codigo = txtCodigo->text();
    d.Nombre = txtNombre->text();
    d.ActivoFijo = chkActivoFijo->isChecked();
    d.AjustePorInflacion = chkAjustePorInflacion->isChecked();
    d.Depreciacion = chkDepreciacion->isChecked();
    d.AjusteDifCambio = chkAjusteDifCambio->isChecked();
    d.RetencionIVA = chkRetencionIVA->isChecked();
    d.Consolidacion = chkConsolidacion->isChecked();
    d.Egreso = chkEgreso->isChecked();
    d.Status = optStatus->valor();
    return d;
}

bool frmComprobante::Guardar()
{
    const Resultado r = Comprobantes(Conexion::principal()).guardar(datos(), accionRegistro() == AccNuevo);
    if (r)
        return true;
    // A second holder of a single-holder flag: its box is unchecked.
    if (auto* k = findChild<QCheckBox*>(r.foco()); k && k->isChecked())
        k->setChecked(false);
    r.mostrar(this);
    return false;
}

bool frmComprobante::Eliminar() { return eliminado(Comprobantes(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmComprobante::Imprimir() { imprimir(Comprobantes::reporte(sesion()), "crpTablas.rpt", "Comprobantes"); }

void frmComprobante::MostrarStatus(const QString& codigo)
{
    try {
        optStatus->mostrar(Comprobantes(Conexion::principal()).status(codigo));
    } catch (const ErrorBD& e) {
        msgError(e);
    }
}

void frmComprobante::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccCancelar) {
        const QString k = txtCodigo->text().trimmed();
        MostrarStatus(k.isEmpty() ? QStringLiteral("0") : k);
    }
}

LIBRANTA_VENTANA(frmComprobante, "frmComprobante", TipoVentana::Hija)

} // namespace lib
