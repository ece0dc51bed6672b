/*
 * Decides who may sign in and what a user may see or open. VerificacionClave::verificar checks the
 * login against USUARIOS, fills the session, logs the sign-in and sets the mode from the user's
 * groups or assigned companies. The other checks count rows of USUARIOGRUPO, USUARIOEMPRESA or
 * GrupoSEG on each call, so they keep no copy that could go stale. The overloads without arguments
 * ask about the session's user on the shared connection and so need a sign-in first. CambiarClave
 * replaces a password once the current one is proved, with the same pause after a failure as
 * verificar.
 */
#include "shell/acceso.h"

#include <QThread>

#include "database/conexion.h"
#include "services/claves.h"
#include "services/sesion.h"
#include "services/equipo.h"
#include "shell/usuariosbd.h"

namespace lib {

namespace {

// Milliseconds that verificar and CambiarClave wait after a wrong password; 0 leaves the wait out.
int g_pausaFallo = 1500;

// True when the user belongs to at least one of the groups. The joins leave out memberships whose
// user or group row no longer exists. The list must not be empty, or the SQL would read "IN ()".
bool enGrupos(Conexion& c, const QString& usuario, const QStringList& grupos)
{
    QString marcas;
    QVariantList params{normalizarCodigo(usuario)};
    // Two groups give "?, ?". The user is already first in params, as its placeholder stands
    // before the IN list.
    for (const QString& g : grupos) {
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params << g;
    }
    const QString sql = QStringLiteral(
                            "SELECT COUNT(*) FROM USUARIOGRUPO UG "
                            "INNER JOIN USUARIOS U ON U.CodUsuario = UG.CodUsuario "
                            "INNER JOIN GRUPOS G ON G.CodGrupo = UG.CodGrupo "
                            "WHERE UG.CodUsuario = ? AND G.CodGrupo IN (%1)")
                            .arg(marcas);
    return c.valor(sql, params).toInt() > 0;
}

} // namespace

bool UsuarioTieneEmpresas(Conexion& c, const QString& usuario)
{
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOEMPRESA WHERE Usuario = ?"), {normalizarCodigo(usuario.trimmed())})
               .toInt() > 0;
}

QString condicionEmpresasDelUsuario(const QString& alias)
{
    // The text holds one "?", for which the caller binds the user's code at that place in its own
    // statement. The alias is joined in as text: "E" gives "UE.Empresa = E.Codigo AND UE.Matriz =
    // E.CodigoMatriz".
    return QStringLiteral("EXISTS (SELECT 1 FROM USUARIOEMPRESA UE WHERE UE.Usuario = ? AND UE.Empresa = %1.Codigo "
                          "AND UE.Matriz = %1.CodigoMatriz)")
        .arg(alias);
}

QString condicionMatricesDelUsuario(const QString& alias)
{
    // Compares the head company with Codigo, so a head company passes as soon as the user has one
    // company under it.
    return QStringLiteral("EXISTS (SELECT 1 FROM USUARIOEMPRESA UE WHERE UE.Usuario = ? AND UE.Matriz = %1.Codigo)").arg(alias);
}

bool PuedeVerEmpresa(Conexion& c, const QString& usuario, const QString& empresa, const QString& matriz)
{
    const QString u = normalizarCodigo(usuario.trimmed());
    // Administrators see every company and need no row in USUARIOEMPRESA.
    if (EsAdministrador(c, u))
        return true;
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOEMPRESA WHERE Usuario = ? AND Empresa = ? AND Matriz = ?"),
                   {u, normalizarCodigo(empresa), normalizarCodigo(matriz)})
               .toLongLong() > 0;
}

bool EsAdministrador(Conexion& c, const QString& usuario)
{
    return enGrupos(c, usuario.trimmed(), {QStringLiteral("SISTEMAS"), QStringLiteral("SUPERGRUPO")});
}

bool EsGrupoSistemas(Conexion& c, const QString& usuario)
{
    return enGrupos(c, usuario.trimmed(), {QStringLiteral("SISTEMAS")});
}

bool PuedeAbrirNodo(Conexion& c, const QString& usuario, const QString& nodo)
{
    // One group with Ver = 'S' is enough, whatever the user's other groups say. Administrators
    // have no shortcut here: their groups need the row too.
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM GrupoSEG G INNER JOIN USUARIOGRUPO U ON U.CodGrupo = G.CodGrupo "
                                  "WHERE U.CodUsuario = ? AND G.CodNodo = ? AND G.Ver = ?"),
                   {normalizarCodigo(usuario.trimmed()), nodo.trimmed(), QStringLiteral("S")})
               .toLongLong() > 0;
}

bool EsAdministrador() { return EsAdministrador(Conexion::principal(), sesion().UsuarioActual); }
bool EsGrupoSistemas() { return EsGrupoSistemas(Conexion::principal(), sesion().UsuarioActual); }
bool UsuarioTieneEmpresas() { return UsuarioTieneEmpresas(Conexion::principal(), sesion().UsuarioActual); }

// A negative time counts as 0.
void VerificacionClave::fijarPausaFallo(int ms) { g_pausaFallo = std::max(0, ms); }
int VerificacionClave::pausaFallo() { return g_pausaFallo; }

void RegistrarInicioSesion(Conexion& c, const QString& usuario)
{
    const QString ip = ObtenerDireccionIP();
    const QString equipo = ObtenerNombreHost();
    // The time is the database's own expression, so it is joined into the SQL instead of being
    // bound.
    c.ejecutar(QStringLiteral("INSERT INTO INICIOSESION (Usuario, DireccionIp, NombreEquipo, FechaRegistro) VALUES (?, ?, ?, ") +
                   c.dialecto().ahora() + QStringLiteral(")"),
               {usuario, ip, equipo});
}

Acceso VerificacionClave::verificar(const QString& login, const QString& clave)
{
    Acceso a;
    const QString usuario = login.trimmed();
    const QString plano = formaClave(clave);
    if (usuario.isEmpty() || plano.isEmpty()) {
        a.resultado = ResultadoAcceso::CamposVacios;
        return a;
    }
    const Recordset rs = c_.consultar(
        QStringLiteral("SELECT CodUsuario, NombreUsuario, Paswod, Status FROM USUARIOS WHERE CodUsuario = ?"),
        {normalizarCodigo(usuario)});
    // An unknown login and a wrong password share one result and one pause. The sleep blocks the
    // calling thread.
    if (rs.vacio() || !verificarHashClave(rs.texto(QStringLiteral("Paswod")), plano)) {
        if (g_pausaFallo > 0)
            QThread::msleep(static_cast<unsigned long>(g_pausaFallo));
        a.resultado = ResultadoAcceso::ClaveInvalida;
        return a;
    }
    // Tested after the password, so only someone who knows it learns that the user is inactive. Up
    // to here and through the next test the session is untouched and nothing is logged.
    if (rs.entero(QStringLiteral("Status")) != 1) {
        a.resultado = ResultadoAcceso::Inactivo;
        return a;
    }
    // Typed in whatever case, the old form cannot tell which one the user
    // meant: he sets a new password before anything else.
    if (esClaveMayusculas(rs.texto(QStringLiteral("Paswod")))) {
        a.resultado = ResultadoAcceso::ClaveAntigua;
        return a;
    }
    // From here the session names the user, even if the sign-in ends in SinEmpresas;
    // AccesoConcedido is what tells whether he was let in.
    Sesion& s = sesion();
    s.UsuarioActual = rs.texto(QStringLiteral("CodUsuario")).trimmed();
    s.NombreUsuarioActual = rs.texto(QStringLiteral("NombreUsuario")).trimmed();
    RegistrarInicioSesion(c_, s.UsuarioActual);

    // Mode 1 is an administrator, 2 a user with assigned companies; the groups are asked first, so
    // an administrator with companies gets 1. A mode still at 0 means neither.
    if (EsAdministrador(c_, s.UsuarioActual))
        a.modo = 1;
    else if (UsuarioTieneEmpresas(c_, s.UsuarioActual))
        a.modo = 2;
    if (a.modo == 0) {
        s.AccesoConcedido = false;
        a.resultado = ResultadoAcceso::SinEmpresas;
        return a;
    }
    s.AccesoConcedido = true;
    // No company is chosen yet; clearing the three keeps the choice of an earlier sign-in from
    // carrying over.
    s.NombreEmpresaActual.clear();
    s.EmpresaActual.clear();
    s.MatrizActual.clear();
    a.resultado = ResultadoAcceso::ConEmpresas;
    return a;
}

ResultadoCambioClave CambiarClave(Conexion& c, const QString& usuario, const QString& actual, const QString& nueva,
                                  const QString& confirmacion)
{
    // Blanks count as empty only for this test; further down the new password is compared and
    // hashed as typed.
    if (nueva.trimmed().isEmpty() || confirmacion.trimmed().isEmpty())
        return ResultadoCambioClave::Vacia;
    const QString almacenada =
        c.valor(QStringLiteral("SELECT Paswod FROM USUARIOS WHERE CodUsuario = ?"), {normalizarCodigo(usuario.trimmed())}).toString();
    if (!verificarHashClave(almacenada, actual)) {
        if (g_pausaFallo > 0)
            QThread::msleep(static_cast<unsigned long>(g_pausaFallo));
        return ResultadoCambioClave::ClaveActualInvalida;
    }
    // Compared exactly, so a difference in case or in an outer blank is refused. It comes after
    // the current password, whose failure is therefore the one reported when both are wrong.
    if (nueva != confirmacion)
        return ResultadoCambioClave::ConfirmacionInvalida;
    fijarClaveUsuario(c, normalizarCodigo(usuario.trimmed()), hashClave(nueva));
    return ResultadoCambioClave::Cambiada;
}

} // namespace lib
