/*
 * Edits the system record through three tagged boxes mapped to DatosSistema. Cargar fetches the
 * listing, and botonesPorRegistro derives from its row count whether Nuevo or Modificar is on;
 * Activar and DespuesDeNavegar repeat that decision once no edit is under way. Guardar writes the
 * row first and only then copies it into the session and the main window's title, so a refused
 * save leaves both as they were.
 */
#include "security/frmsistema.h"

#include <QFormLayout>
#include <QGroupBox>

#include "database/conexion.h"
#include "security/sistema.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

FrmSistema::FrmSistema(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("FrmSistema"));
    setWindowTitle(QStringLiteral("Sistema"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    auto* Frame1 = new QGroupBox(this);
    auto* f = new QFormLayout(Frame1);
    TxtNombSistema = crearCaja(Frame1, QStringLiteral("TxtNombSistema"), QStringLiteral("C_OB_Nombre"), 50);
    txtDescripcion = crearCaja(Frame1, QStringLiteral("txtDescripcion"), QStringLiteral("C_OB_Descripcion"), 100);
    TxtVersion = crearCaja(Frame1, QStringLiteral("TxtVersion"), QStringLiteral("C_OB_Version"), 50);
    TxtNombSistema->setMinimumWidth(380);
    f->addRow(QStringLiteral("Nomb. Sistema"), TxtNombSistema);
    f->addRow(QStringLiteral("Descripción"), txtDescripcion);
    f->addRow(QStringLiteral("Versión"), TxtVersion);
    l->addWidget(Frame1);
    l->addStretch();
    setTabOrder(TxtNombSistema, txtDescripcion);
    setTabOrder(txtDescripcion, TxtVersion);
    declararControles({TxtNombSistema, txtDescripcion, TxtVersion}, columnasSistema());
    // The name's tag names the listing's column Nombre: it stands for NombreSistema.
    mapaControles<DatosSistema>().ligar(columnasSistema(), TxtNombSistema, QStringLiteral("NombreSistema"));
}

void FrmSistema::Cargar()
{
    cargarCatalogo(RegistroSistema::sqlConsulta(Conexion::principal()), QString());
    botonesPorRegistro();
}

void FrmSistema::Activar()
{
    // Coming back to the window in the middle of an add or a modification must not switch Nuevo or
    // Modificar on again, so the buttons are worked out only for the other actions.
    VentanaRegistro::Activar();
    if (accionRegistro() != AccNuevo && accionRegistro() != AccModificar)
        botonesPorRegistro();
}

void FrmSistema::botonesPorRegistro()
{
    // A missing recordset counts as an empty table. With 0 rows Nuevo is on and Modificar off;
    // with 1 row it is the other way round, which keeps a second row from being started here.
    const bool hay = rcsConsulta() && rcsConsulta()->cantidad() > 0;
    tlbregistro()->habilitar(opcion::Nuevo, !hay);
    tlbregistro()->habilitar(opcion::Modificar, hay);
}

bool FrmSistema::Guardar()
{
    const DatosSistema d = datosControles<DatosSistema>();
    const int accion = accionRegistro();
    // Outside an add or a modification there is nothing to write, and true reports that as
    // success.
    if (accion != AccNuevo && accion != AccModificar)
        return true;
    if (const Resultado r = RegistroSistema(Conexion::principal()).guardar(d, accion == AccNuevo); !r) {
        r.mostrar(this);
        return false;
    }
    RegistroSistema::reflejarEnSesion(sesion(), d);
    if (frmPrincipal* p = frmPrincipal::instancia())
        p->setWindowTitle(sesion().DescripcionSistema);
    return true;
}

bool FrmSistema::Eliminar()
{
    RegistroSistema(Conexion::principal()).eliminar();
    return true;
}

void FrmSistema::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    if (codigo == AccGuardado || codigo == AccCancelar || codigo == AccEliminar)
        botonesPorRegistro();
}

LIBRANTA_VENTANA(FrmSistema, "FrmSistema", TipoVentana::Hija)

} // namespace lib
