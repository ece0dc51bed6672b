#include "vouchers/frmcheques.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "services/mensajes.h"

namespace lib {

// ---------------------------------------------------------------- layouts

frmFormatosCheques::frmFormatosCheques(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmFormatosCheques"));
    setWindowTitle(QStringLiteral("Formatos de Cheques"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    // Digits only: any other key is dropped.
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Numero"), formato_cheque::LargoNumero,
                          validadorDigitos(), CajaEnterAvanza);
    txtCodigo->setMinimumWidth(60);
    txtCodigo->setMaximumWidth(70);
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), formato_cheque::LargoNombre,
                          CajaEnterAvanza);
    txtNombre->setMinimumWidth(320);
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

    // The option buttons carry no tag: only a click or MostrarOrientacion
    // changes them.
    declararControles({txtCodigo, txtNombre, fraOrientacion}, columnasFormatoCheque());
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
    DatosFormatoCheque d = datosControles<DatosFormatoCheque>();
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
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), 10, CajaEnterAvanza);
    txtCodigo->setMinimumWidth(100);
    txtCodigo->setMaximumWidth(120);
    // The name is kept in capitals: shown so when the user leaves the box.
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), 100,
                          CajaEnterAvanza | CajaMayusculas);
    txtNombre->setMinimumWidth(340);
    cmbFormato = new ComboDatos(Frame1);
    cmbFormato->setObjectName(QStringLiteral("cmbFormato"));
    asignarEtiqueta(cmbFormato, QStringLiteral("C_OB_Formato"));
    cmbFormato->setMinimumWidth(240);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombre"), txtNombre);
    f->addRow(QStringLiteral("Formato"), cmbFormato);
    l->addWidget(Frame1);
    l->addStretch();

    declararControles({txtCodigo, txtNombre, cmbFormato}, columnasChequeBanco());
    // The list's tag names the lookup's column Formato: it stands for NumeroFormato.
    mapaControles<DatosChequeBanco>().ligar(columnasChequeBanco(), cmbFormato, QStringLiteral("NumeroFormato"));
    setColumnaClave(QStringLiteral("B.Codigo"));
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
    const DatosChequeBanco d = datosControles<DatosChequeBanco>();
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
