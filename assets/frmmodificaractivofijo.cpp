/*
 * Browses the assets of the session's company and saves changes to the one shown. Generic handling
 * moves the record's fields to and from the controls declared in the constructor, while the count
 * of months depreciated is worked out separately and has to be refreshed when the serial shown
 * changes. Buscar replaces the open query with one for the chosen asset, and Guardar copies the
 * editable fields into a CambioActivo for RegistroActivos to check and write.
 */
#include "assets/frmmodificaractivofijo.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>

#include "assets/registroactivos.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// Built anew on each call, so it takes the company and matriz the session holds at that moment,
// not those from when the window opened.
RegistroActivos registro()
{
    return RegistroActivos(Conexion::principal(), sesion().EmpresaActual, sesion().MatrizActual);
}

} // namespace

frmModificarActivoFijo::frmModificarActivoFijo(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmModificarActivoFijo"));
    setWindowTitle(QStringLiteral("Modificar Activo Fijo"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    TxtCodigoSerial = crearCaja(Frame1, QStringLiteral("TxtCodigoSerial"), QStringLiteral("C_OB_Serial"),
                                RegistroActivos::kLargoSerial, CajaEnterAvanza);
    TxtTipoActivo = crearCaja(Frame1, QStringLiteral("TxtTipoActivo"), QStringLiteral("C_OB_Nombre"), 0, CajaSoloLectura);
    cmbCategoria = new ComboDatos(Frame1);
    cmbCategoria->setObjectName(QStringLiteral("cmbCategoria"));
    asignarEtiqueta(cmbCategoria, QStringLiteral("C_OB_CodigoCategoria"));
    enterComoTab(cmbCategoria);
    TxtMarca = crearCaja(Frame1, QStringLiteral("TxtMarca"), QStringLiteral("C_OB_Marca"), RegistroActivos::kLargoMarca,
                         CajaEnterAvanza);
    TxtModelo = crearCaja(Frame1, QStringLiteral("TxtModelo"), QStringLiteral("C_OB_Modelo"), RegistroActivos::kLargoMarca,
                          CajaEnterAvanza);
    dtpFecha = crearSelectorFecha(Frame1, QStringLiteral("dtpFecha"), QStringLiteral("F_OB_FechaAdq"), CajaEnterAvanza);
    dtpFechaDep = crearSelectorFecha(Frame1, QStringLiteral("dtpFechaDep"), QStringLiteral("F_OB_FechaDep"), CajaEnterAvanza);
    TxtMesDep = crearCaja(Frame1, QStringLiteral("TxtMesDep"), QStringLiteral("N_OB_MesDepreciacion"), 20,
                          validadorDigitos(), CajaEnterAvanza | CajaNumero | CajaSeleccionaAlEntrar);
    TxtMesesDrpreciados = crearCaja(Frame1, QStringLiteral("TxtMesesDrpreciados"), QString(), 20,
                                    CajaNumero | CajaSoloLectura);
    TxtMesesDrpreciados->setEnabled(false);
    txtDescripcion = crearCajaLineas(Frame1, QStringLiteral("txtDescripcion"), QStringLiteral("C_NO_Descripcion"),
                                     RegistroActivos::kLargoDescripcion);
    txtDescripcion->setMaximumHeight(70);
    f->addRow(QStringLiteral("Codigo/Serial"), TxtCodigoSerial);
    f->addRow(QStringLiteral("Tipo Activo"), TxtTipoActivo);
    f->addRow(QStringLiteral("Categoria"), cmbCategoria);
    f->addRow(QStringLiteral("Marca"), TxtMarca);
    f->addRow(QStringLiteral("Modelo"), TxtModelo);
    f->addRow(QStringLiteral("Fecha Adq."), dtpFecha);
    f->addRow(QStringLiteral("Fec. dep. Ini."), dtpFechaDep);
    f->addRow(QStringLiteral("Meses Dep."), TxtMesDep);
    f->addRow(QStringLiteral("Meses Depreciados"), TxtMesesDrpreciados);
    f->addRow(QStringLiteral("Descripción"), txtDescripcion);
    l->addWidget(Frame1);
    l->addStretch();
    // The months depreciated are no field of the asset: shown, never bound.
    declararControles({TxtCodigoSerial, TxtTipoActivo, cmbCategoria, TxtMarca, TxtModelo, dtpFecha, dtpFechaDep, TxtMesDep,
                       txtDescripcion});
}

void frmModificarActivoFijo::Cargar()
{
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    Conexion& c = Conexion::principal();
    const RegistroActivos r = registro();
    // The statement and its parameters both come from RegistroActivos; valores() has to match the
    // placeholders of the statement it is passed with.
    abrirConsulta(RegistroActivos::sqlPrimero(c.dialecto()), r.valores());
    // The combo shows the name but is bound to the code, and the code is what Guardar sends.
    cmbCategoria->cargar(c, QStringLiteral("SELECT Codigo, Nombre FROM CATEGORIAACTIVO ORDER BY Nombre"),
                         QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    CargarBarra(sesion().NodoActual, *this);
    Protocolo::DeshabilitarGenerico(*this);
}

// The count reads the serial box, so it comes after the base class has done its part of the
// activation.
void frmModificarActivoFijo::Activar()
{
    VentanaRegistro::Activar();
    ContarMesesDepreciados();
}

// An empty serial box, as when there is no asset to show, gives 0 without asking the database.
void frmModificarActivoFijo::ContarMesesDepreciados()
{
    const QString serial = TxtCodigoSerial->text().trimmed();
    TxtMesesDrpreciados->setText(QString::number(serial.isEmpty() ? 0 : registro().mesesDepreciados(serial)));
}

void frmModificarActivoFijo::Buscar()
{
    RegistroActivos r = registro();
    const QStringList elegida = Protocolo::principal().mostrarCatalogo(RegistroActivos::sqlActivos(), r.valores());
    // Leaving the catalogue without a choice keeps the asset on screen and its query as they were.
    if (elegida.isEmpty() || elegida.first().isEmpty())
        return;
    // The first column of the chosen row is the serial. It goes after the values that valores()
    // returns, so sqlActivo has to take it as its last parameter.
    abrirConsulta(RegistroActivos::sqlActivo(), r.valores() << elegida.first());
    Protocolo::RefrescarGenerico(*this);
}

// Sends the serial as the key along with the five editable fields. The dates and the asset type
// aren't part of CambioActivo here, so a change to their controls wouldn't be stored.
bool frmModificarActivoFijo::Guardar()
{
    // Only a modification writes; the window offers no "Nuevo".
    if (accionRegistro() != AccModificar)
        return false;
    CambioActivo d;
    d.Serial = TxtCodigoSerial->text();
    d.CodigoCategoria = cmbCategoria->textoLigado().toString();
    d.Marca = TxtMarca->text();
    d.Modelo = TxtModelo->text();
    // The box accepts digits only, so "60" gives 60; toInt gives 0 for an empty box and for a
    // number too large for an int.
    d.MesDepreciacion = TxtMesDep->text().trimmed().toInt();
    d.Descripcion = txtDescripcion->toPlainText();
    const Resultado r = registro().guardar(d);
    r.mostrar(this);
    // When the refusal concerns the term, its text is selected so that the next digits typed
    // replace it.
    if (!r && r.foco() == QLatin1String("TxtMesDep"))
        TxtMesDep->selectAll();
    return r.ok();
}

void frmModificarActivoFijo::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccModificar) {
        // Modifying must leave these four disabled, since Guardar doesn't send them; the focus
        // then goes to the brand as the first box to edit.
        for (QWidget* w : QList<QWidget*>{dtpFecha, dtpFechaDep, TxtMesesDrpreciados, TxtTipoActivo})
            w->setEnabled(false);
        TxtMarca->setFocus();
    } else if (codigo >= AccEliminar && codigo <= AccCancelar) {
        // The commands are picked by the numeric order of their codes, so a code added or moved
        // between AccEliminar and AccCancelar changes when the months are counted again. Without
        // the recount, the figure of the asset shown before would stay on screen.
        ContarMesesDepreciados();
    }
}

LIBRANTA_VENTANA(frmModificarActivoFijo, "frmModificarActivoFijo", TipoVentana::Hija)

} // namespace lib
