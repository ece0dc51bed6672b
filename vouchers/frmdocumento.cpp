#include "vouchers/frmdocumento.h"

#include <QFormLayout>
#include <QGroupBox>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"
#include "vouchers/marcostatus.h"
#include "services/mensajes.h"

namespace lib {

frmDocumento::frmDocumento(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmDocumento"));
    setWindowTitle(QStringLiteral("Documentos"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = new QLineEdit(Frame1);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setMaxLength(Documentos::kLargoCodigo);
    txtCodigo->setMaximumWidth(50);
    txtNombre = new QLineEdit(Frame1);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(Documentos::kLargoNombre);
    txtNombre->setMinimumWidth(300);
    TxtObservacion = new QPlainTextEdit(Frame1);
    TxtObservacion->setObjectName(QStringLiteral("TxtObservacion"));
    TxtObservacion->setTabChangesFocus(true);
    TxtObservacion->setMaximumHeight(70);
    // At most 200 characters: what goes past the limit is dropped.
    connect(TxtObservacion, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = TxtObservacion->toPlainText();
        if (t.size() > Documentos::kLargoObservacion) {
            TxtObservacion->setPlainText(t.left(Documentos::kLargoObservacion));
            TxtObservacion->moveCursor(QTextCursor::End);
        }
    });
    chkCompraExcenta = new QCheckBox(QStringLiteral("Documento de factura exenta (Libro de compras y Ventas)"), Frame1);
    chkCompraExcenta->setObjectName(QStringLiteral("chkCompraExcenta"));
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    f->addRow(QStringLiteral("Observación"), TxtObservacion);
    f->addRow(QString(), chkCompraExcenta);
    l->addWidget(Frame1);
    optStatus = new MarcoStatus(this);
    l->addWidget(optStatus);
    l->addStretch();

    asignarEtiqueta(txtCodigo, QStringLiteral("C_OB_Codigo"));
    asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
    asignarEtiqueta(TxtObservacion, QStringLiteral("C_OB_Observacion"));
    asignarEtiqueta(chkCompraExcenta, QStringLiteral("C_NO_CompraExcenta"));
    declararControles({txtCodigo, txtNombre, TxtObservacion, chkCompraExcenta, optStatus});
    for (QLineEdit* e : {txtCodigo, txtNombre})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The name is kept in capitals: shown so when the user leaves the box.
    connect(txtNombre, &QLineEdit::editingFinished, this, [this] {
        if (txtNombre->text() != txtNombre->text().toUpper())
            txtNombre->setText(txtNombre->text().toUpper());
    });
}

void frmDocumento::Cargar()
{
    cargarCatalogo(Documentos::sqlPrimero(Conexion::principal().dialecto()), Documentos::sqlBusqueda());
    // The options show "Activo" until an action reloads them.
}

DatosDocumento frmDocumento::datos() const
{
    DatosDocumento d;
    d.Codigo = txtCodigo->text();
    d.Nombre = txtNombre->text();
    d.Observacion = TxtObservacion->toPlainText();
    d.CompraExcenta = chkCompraExcenta->isChecked();
    d.Status = optStatus->valor();
    return d;
}

bool frmDocumento::Guardar()
{
    const Resultado r = Documentos(Conexion::principal()).guardar(datos(), accionRegistro() == AccNuevo);
    r.mostrar(this);
    return r.ok();
}

bool frmDocumento::Eliminar() { return eliminado(Documentos(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmDocumento::Imprimir() { imprimir(Documentos::reporte(sesion()), "crpDocumento.rpt", "Documentos"); }

void frmDocumento::MostrarStatus(const QString& codigo)
{
    try {
        optStatus->mostrar(Documentos(Conexion::principal()).status(codigo));
    } catch (const ErrorBD& e) {
        msgError(e);
    }
}

void frmDocumento::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccCancelar) {
        const QString k = txtCodigo->text().trimmed();
        MostrarStatus(k.isEmpty() ? QStringLiteral("0") : k);
    }
}

LIBRANTA_VENTANA(frmDocumento, "frmDocumento", TipoVentana::Hija)

} // namespace lib
