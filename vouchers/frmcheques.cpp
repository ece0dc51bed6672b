#include "vouchers/frmcheques.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "services/mensajes.h"

namespace lib {

namespace {

QLineEdit* caja(QWidget* padre, const char* nombre, int largo, int ancho)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setMaxLength(largo);
    e->setMinimumWidth(ancho);
    return e;
}

} // namespace

// ---------------------------------------------------------------- layouts

frmFormatosCheques::frmFormatosCheques(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmFormatosCheques"));
    setWindowTitle(QStringLiteral("Formatos de Cheques"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = caja(Frame1, "txtCodigo", formato_cheque::LargoNumero, 60);
    txtCodigo->setMaximumWidth(70);
    // Digits only: any other key is dropped.
    txtCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCodigo));
    txtNombre = caja(Frame1, "txtNombre", formato_cheque::LargoNombre, 320);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    fraOrientacion = new QGroupBox(QStringLiteral("Orientación"), Frame1);
    fraOrientacion->setObjectName(QStringLiteral("fraOrientacion"));
    auto* o = new QHBoxLayout(fraOrientacion);
    optVertical = new QRadioButton(QStringLiteral("Vertical"), fraOrientacion);
    optVertical->setObjectName(QStringLiteral("optVertical"));
    optHorizontal = new QRadioButton(QStringLiteral("Horizontal"), fraOrientacion);
    optHorizontal->setObjectName(QStringLiteral("optHorizontal"));
    // Neither is chosen until a layout is shown or the user picks one.
    o->addWidget(optVertical);
    o->addWidget(optHorizontal);
    o->addStretch();
    f->addRow(QString(), fraOrientacion);
    l->addWidget(Frame1);
    l->addStretch();

    asignarEtiqueta(txtCodigo, QStringLiteral("C_OB_Numero"));
    asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
    // The option buttons carry no tag: only a click or MostrarOrientacion
    // changes them.
    declararControles({txtCodigo, txtNombre, fraOrientacion});
    for (QLineEdit* e : {txtCodigo, txtNombre})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void frmFormatosCheques::Cargar()
{
    cargarCatalogo(FormatosCheque::sqlPrimero(Conexion::principal().dialecto()), FormatosCheque::sqlBusqueda());
}

void frmFormatosCheques::Activar()
{
    VentanaRegistro::Activar();
    MostrarOrientacion();
}

void frmFormatosCheques::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

CondicionBusqueda frmFormatosCheques::condicionBusqueda(const QStringList& elegida)
{
    return {QStringLiteral("Numero = ?"), {elegida.value(0).trimmed().toInt()}};
}

void frmFormatosCheques::MostrarOrientacion()
{
    std::optional<int> o;
    try {
        o = FormatosCheque(Conexion::principal()).orientacion(txtCodigo->text());
    } catch (const ErrorBD& e) {
        msgError(e);
        return;
    }
    if (o == formato_cheque::Vertical)
        optVertical->setChecked(true);
    else if (o == formato_cheque::Horizontal)
        optHorizontal->setChecked(true);
}

void frmFormatosCheques::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo >= AccEliminar && codigo <= AccCancelar)
        MostrarOrientacion();
}

bool frmFormatosCheques::Guardar()
{
    DatosFormatoCheque d;
    d.Numero = txtCodigo->text().trimmed().toInt();
    d.Nombre = txtNombre->text();
    d.Ruta = sesion().RutaReporteActual;
    d.Orientacion = formato_cheque::orientacion(optVertical->isChecked(), optHorizontal->isChecked());
    const Resultado r = FormatosCheque(Conexion::principal()).guardar(d, accionRegistro() == AccNuevo);
    r.mostrar(this);
    return r.ok();
}

bool frmFormatosCheques::Eliminar() { return eliminado(FormatosCheque(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmFormatosCheques::Imprimir() { imprimir(FormatosCheque::reporte(sesion()), "crpDocumento.rpt", "Formatos de Cheques"); }

// ---------------------------------------------------------------- cheque books

frmChequesBancos::frmChequesBancos(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmChequesBancos"));
    setWindowTitle(QStringLiteral("Formatos Cheques Banco"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    txtCodigo = caja(Frame1, "txtCodigo", 10, 100);
    txtCodigo->setMaximumWidth(120);
    txtNombre = caja(Frame1, "txtNombre", 100, 340);
    cmbFormato = new ComboDatos(Frame1);
    cmbFormato->setObjectName(QStringLiteral("cmbFormato"));
    cmbFormato->setMinimumWidth(240);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    f->addRow(QStringLiteral("Formato"), cmbFormato);
    l->addWidget(Frame1);
    l->addStretch();

    asignarEtiqueta(txtCodigo, QStringLiteral("C_OB_Codigo"));
    asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
    asignarEtiqueta(cmbFormato, QStringLiteral("C_OB_Formato"));
    declararControles({txtCodigo, txtNombre, cmbFormato});
    setColumnaClave(QStringLiteral("B.Codigo"));
    for (QLineEdit* e : {txtCodigo, txtNombre})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The name is kept in capitals: shown so when the user leaves the box.
    connect(txtNombre, &QLineEdit::editingFinished, this, [this] {
        if (txtNombre->text() != txtNombre->text().toUpper())
            txtNombre->setText(txtNombre->text().toUpper());
    });
}

void frmChequesBancos::Cargar()
{
    CargarFormatos();
    cargarCatalogo(ChequesBanco::sqlPrimero(Conexion::principal().dialecto()), ChequesBanco::sqlBusqueda());
}

void frmChequesBancos::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

void frmChequesBancos::CargarFormatos()
{
    ConfigurarControlDatos(cmbFormato, ChequesBanco::sqlFormatos(), QStringLiteral("Numero"), QStringLiteral("Nombre"));
}

bool frmChequesBancos::Guardar()
{
    DatosChequeBanco d;
    d.Codigo = txtCodigo->text();
    d.Nombre = txtNombre->text();
    d.NumeroFormato = cmbFormato->textoLigado().toInt();
    const Resultado r = ChequesBanco(Conexion::principal()).guardar(d, accionRegistro() == AccNuevo);
    r.mostrar(this);
    if (r)
        txtNombre->setText(txtNombre->text().trimmed().toUpper());
    return r.ok();
}

bool frmChequesBancos::Eliminar() { return eliminado(ChequesBanco(Conexion::principal()).eliminar(txtCodigo->text())); }

void frmChequesBancos::Imprimir() { imprimir(ChequesBanco::reporte(sesion()), "crpDocumento.rpt", "Formatos Cheques"); }

LIBRANTA_VENTANA(frmFormatosCheques, "frmFormatosCheques", TipoVentana::Hija)
LIBRANTA_VENTANA(frmChequesBancos, "frmChequesBancos", TipoVentana::Hija)

} // namespace lib
