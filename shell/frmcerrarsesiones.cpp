/*
 * Lists the open sessions, lets the user pick one and deletes its record after a confirmation. The
 * window is little more than a carrier: its first activation schedules the work, which runs
 * modally, and then it closes itself. The list arrives as a function argument, so the choosing and
 * deleting do not depend on the window.
 */
#include "shell/frmcerrarsesiones.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/protocolo.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"

namespace lib {

// The order of the columns is a contract with CerrarSesionElegida, which reads the chosen row by
// position. The OR leaves out only sessions matching both the user and the machine: the same user
// on another machine is still listed. The left joins keep a session whose company or user record
// no longer exists.
QString sqlSesionesAbiertas()
{
    return QStringLiteral(
        "SELECT S.Empresa AS Empresa, E.Nombre AS Nombre, S.Matriz AS Matriz, M.Nombre AS Nombre, "
        "S.Usuario AS Usuario, U.NombreUsuario AS NombreUsuario, S.Fecha AS Fecha_Sesion, S.NombreEquipo AS NombreEquipo "
        "FROM SESIONUSUARIO S "
        "LEFT JOIN EMPRESA E ON E.Codigo = S.Empresa AND E.CodigoMatriz = S.Matriz "
        "LEFT JOIN EMPRESA M ON M.Codigo = S.Matriz AND M.CodigoMatriz = S.Matriz "
        "LEFT JOIN USUARIOS U ON U.CodUsuario = S.Usuario "
        "WHERE S.Usuario <> ? OR S.NombreEquipo <> ?");
}

// Returns true only after the deletion has been called; no catalogue, no choice and a "no" to the
// question all give false. Database errors pass through to the caller.
bool CerrarSesionElegida(Conexion& c, const Catalogo& catalogo, const QString& usuario, const QString& equipo)
{
    if (!catalogo)
        return false;
    // The values follow the order of the two placeholders, user first and machine second.
    const QStringList f = catalogo(sqlSesionesAbiertas(), {normalizarCodigo(usuario), equipo.toLower()});
    if (f.isEmpty() || f.first().isEmpty())
        return false;
    const QString titulo = QStringLiteral("Eliminar Sesión de : ") + f.value(5) + QStringLiteral(" (") + f.value(7)
                           + QStringLiteral(")");
    if (!msgPregunta(QStringLiteral("¿Desea eliminar el registro de inicio de sesión del usuario seleccionado?"), titulo,
                     false))
        return false;
    // Positions 0, 2 and 4 of the row are Empresa, Matriz and Usuario; the title above took the
    // user's name from 5 and the machine from 7.
    BorrarSesion(c, f.value(0), f.value(2), f.value(4));
    return true;
}

frmCerrarSesiones::frmCerrarSesiones()
{
    setObjectName(QStringLiteral("frmCerrarSesiones"));
    setWindowTitle(QStringLiteral("Cerrar Sesiones"));
    auto* lay = new QVBoxLayout(this);
    auto* tlb = new BarraRegistro(this); // present, neither built nor used
    tlb->hide();
    lay->addWidget(tlb);
    auto* Frame1 = new QGroupBox;
    auto* marco = new QVBoxLayout(Frame1);
    marco->addWidget(new QLabel(QStringLiteral("Cerrar Sesión")));
    lay->addWidget(Frame1);
}

void frmCerrarSesiones::Cargar() { sesion().ManejoGenerico = false; }

void frmCerrarSesiones::Activar()
{
    if (hecho_)
        return;
    // Set before the work is scheduled, because the window can be activated again when a modal
    // dialog closes, and that must not start a second round.
    hecho_ = true;
    // After the activation has finished: the list and the question are
    // modal, and the window closes itself at the end in every case.
    QTimer::singleShot(0, this, [this] {
        try {
            CerrarSesionElegida(Conexion::principal(),
                                [](const QString& sql, const QVariantList& v) {
                                    return Protocolo::principal().mostrarCatalogo(sql, v);
                                },
                                sesion().UsuarioActual, ObtenerNombreEquipo());
        } catch (const ErrorBD& e) {
            msgError(e);
        }
        // Placed after the catch, so the window also closes when the database reports an error or
        // nothing was chosen.
        descargar();
    });
}

LIBRANTA_VENTANA(frmCerrarSesiones, "frmCerrarSesiones", TipoVentana::Hija)

} // namespace lib
