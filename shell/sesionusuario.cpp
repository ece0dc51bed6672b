/*
 * Moves a user into a company. A row of the company list is chosen, SESIONUSUARIO is written for
 * this computer, and only then is the row copied into the session, the working period reset and
 * the period window opened. That order matters: a refused registration leaves the session in the
 * company it had. The list's column order is shared by the SQL and by the code that reads a row by
 * position.
 */
#include "shell/sesionusuario.h"

#include <QLocale>
#include <QWidget>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/equipo.h"
#include "services/sesion.h"
#include "shell/abrirforma.h"
#include "shell/acceso.h"
#include "shell/ganchos.h"
#include "shell/principal.h"
#include "shell/protocolo.h"

namespace lib {

namespace {

// What the user reads when the database refused a registration.
Resultado falloRegistro(const ErrorBD& e)
{
    // A key refused a registration that raced with ours: the other one
    // took the company first.
    if (e.esDuplicado())
        return Resultado::rechazo(MensajeSesionTomada);
    const QString causa = e.esBloqueo()
        ? QStringLiteral("la base de datos está ocupada por otra estación y no se liberó a tiempo")
        : textoTipoError(e);
    return Resultado::error(
        QStringLiteral("No se pudo registrar la sesión en la empresa seleccionada: %1\rPor Favor intente de nuevo...!").arg(causa))
        .conDetalle(detalleError(e));
}

} // namespace

Resultado SesionesUsuario::RegistrarSesion(const QString& empresa, const QString& matriz, const QString& usuario,
                                           const QString& equipo, const QDate& hoy)
{
    // The check, the update and the insert all use these forms. A computer name that varied in
    // case or blanks could otherwise miss its own row and look like another computer.
    const QString e = normalizarCodigo(empresa), m = normalizarCodigo(matriz), u = normalizarCodigo(usuario);
    const QString pc = equipo.trimmed().toLower();
    try {
        Transaccion t(c_);
        // The user may hold the company on this computer only.
        const QVariant otro = c_.valor(
            QStringLiteral("SELECT NombreEquipo FROM SESIONUSUARIO WHERE Usuario = ? AND Empresa = ? AND Matriz = ? "
                           "AND NombreEquipo <> ?"),
            {u, e, m, pc});
        // A valid value is the name of another computer holding the same user and company. This
        // return comes before any write and without confirmar.
        if (otro.isValid())
            return Resultado::rechazo(MensajeSesionTomada);
        if (trasVerificar)
            trasVerificar();
        // Re-point this computer's row (its date stays), or insert it.
        const int n = c_.ejecutar(
            QStringLiteral("UPDATE SESIONUSUARIO SET Empresa = ?, Matriz = ?, Usuario = ? WHERE NombreEquipo = ?"),
            {e, m, u, pc});
        // Zero rows updated is taken to mean that this computer has no row yet. Only this path
        // writes Fecha.
        if (n == 0)
            c_.ejecutar(QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, Fecha, NombreEquipo) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {e, m, u, hoy, pc});
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& err) {
        return falloRegistro(err);
    }
}

void SesionesUsuario::BorrarSesion(const QString& empresa, const QString& matriz, const QString& usuario)
{
    // The lib:: is needed: inside the class the member's name hides the free functions.
    lib::BorrarSesion(c_, empresa, matriz, usuario);
}

void BorrarSesion(Conexion& c, const QString& empresa, const QString& matriz, const QString& usuario)
{
    // An empty matriz does not stop the delete; only the company and the user are required.
    if (empresa.trimmed().isEmpty() || usuario.trimmed().isEmpty())
        return;
    c.ejecutar(QStringLiteral("DELETE FROM SESIONUSUARIO WHERE Empresa = ? AND Matriz = ? AND Usuario = ?"),
               {normalizarCodigo(empresa), normalizarCodigo(matriz), normalizarCodigo(usuario)});
}

void BorrarSesion(const QString& empresa, const QString& matriz, const QString& usuario)
{
    try {
        // Obtaining the connection is inside the try too, so a failure there also ends in msgError
        // and does not reach the caller.
        Conexion& c = Conexion::principal();
        if (c.abierta())
            BorrarSesion(c, empresa, matriz, usuario);
    } catch (const std::exception& e) {
        msgError(e);
    }
}

QString sqlEmpresas(bool todas, bool porNombre)
{
    // A head company is a row whose Codigo equals its own CodigoMatriz. The left join keeps
    // companies without such a head, with null head columns. Status is Tipo when that is not zero;
    // a Tipo of 0 gives 3 when E.Status is 0, and 0 otherwise. New columns belong at the end,
    // since rows are read by position.
    QString sql = QStringLiteral(
        "SELECT E.Codigo AS Codigo, E.Nombre AS Nombre, H.Codigo AS CodMatriz, H.Nombre AS Matriz, "
        "E.Direccion AS Direccion, E.Ciudad AS Ciudad, E.Tipo AS Tipo, E.Telefono1 AS Telefono1, "
        "CASE WHEN E.Tipo <> 0 THEN E.Tipo WHEN E.Status = 0 THEN 3 ELSE 0 END AS Status, "
        "E.AgenteRetencion AS AgenteRetencion, E.CuentaPorCobrar AS CuentaPorCobrar, "
        "E.BaseDatosOzmar AS BaseDatosOzmar, E.BaseDatosNomina AS BaseDatosNomina, "
        "H.Direccion AS DireccionMatriz, E.ServidorOzmar AS ServidorOzmar, E.UsuarioOzmar AS UsuarioOzmar, "
        "E.PasswordOzmar AS PasswordOzmar "
        "FROM EMPRESA E LEFT JOIN EMPRESA H ON H.Codigo = E.CodigoMatriz AND H.CodigoMatriz = E.CodigoMatriz");
    if (!todas)
        sql += QStringLiteral(" WHERE ") + condicionEmpresasDelUsuario();
    sql += porNombre ? QStringLiteral(" ORDER BY E.Tipo DESC, E.Nombre, E.Codigo")
                     : QStringLiteral(" ORDER BY E.Tipo DESC, E.Codigo, E.CodigoMatriz");
    return sql;
}

QString aplicarEmpresa(Sesion& s, const QStringList& f)
{
    // Positions count from 1 as in the SELECT, so c(9) is f[8], the computed Status. A short row
    // gives empty strings, which the toInt calls below turn into 0.
    auto c = [&](int pos) { return f.value(pos - 1); };
    s.EmpresaActual = c(1);
    s.NombreEmpresaActual = c(2);
    s.BaseDatosOzmarActual = c(12);
    s.BaseDatosNominaActual = c(13);
    QString titulo;
    // Status 1 makes the company its own head, whatever columns 3 and 4 say. Other values, 0 and 3
    // included, take the head from those columns and caption the window as a branch.
    if (c(9).trimmed().toInt() == 1) {
        s.MatrizActual = c(1);
        s.NombreMatrizActual = c(2);
        titulo = s.DescripcionSistema + QStringLiteral("   Empresa : ") + c(2);
    } else {
        s.MatrizActual = c(3);
        s.NombreMatrizActual = c(4);
        titulo = s.DescripcionSistema + QStringLiteral("   Sucursal : ") + c(2) + QStringLiteral(" - ") + c(4);
    }
    s.TelefonoEmpresaActual = c(8);
    s.CodigoEmpresaEncabezado = c(1);
    s.DireccionEmpresaActual = c(5);
    s.CiudadEmpresaActual = c(6);
    s.AgenteRetencionEmpresa = c(10).trimmed().toInt();
    s.CuentaPorCobrarEmpresa = c(11);
    s.DireccionMatrizActual = c(14);
    s.ServidorOzmarActual = c(15);
    s.UsuarioOzmarActual = c(16);
    s.PasswordOzmarActual = c(17);
    return titulo;
}

QString textoPeriodo(int mes, int ano)
{
    // Keeps month 0 away from monthName and shows the numbers as they are: 0 and 0 give "0/0".
    if (mes < 1 || mes > 12 || ano < 1)
        return QStringLiteral("%1/%2").arg(mes).arg(ano);
    // The language is fixed, whatever the system's locale. Month 3 of 2026 becomes "Marzo/2026"; a
    // year 987 is padded to "0987".
    QString nombre = QLocale(QLocale::Spanish).monthName(mes, QLocale::LongFormat);
    if (!nombre.isEmpty())
        nombre[0] = nombre[0].toUpper();
    return nombre + QLatin1Char('/') + QString::number(ano).rightJustified(4, QLatin1Char('0'));
}

QString textoUsuarioPeriodo(const Sesion& s, int espacios)
{
    return (QStringLiteral("USUARIO: ") + s.NombreUsuarioActual.trimmed() + QString(espacios, QLatin1Char(' '))
            + QStringLiteral("PROCESA: ") + textoPeriodo(s.MesProceso, s.AnoProceso))
        .trimmed();
}

// ---------------------------------------------------------------- company choice

SeleccionEmpresa& SeleccionEmpresa::principal()
{
    static SeleccionEmpresa s;
    return s;
}

namespace {
// The main window's company command goes through the company choice.
[[maybe_unused]] const bool enganchado = [] {
    // Runs during static initialization but only stores the lambda; the SeleccionEmpresa object is
    // reached when the command is used.
    ganchos().seleccionarEmpresa = [](int modo) { SeleccionEmpresa::principal().SeleccionarEmpresa(modo); };
    return true;
}();
} // namespace

// The pointer is borrowed: the class does not delete it.
Conexion& SeleccionEmpresa::con() const { return conexion ? *conexion : Conexion::principal(); }

QString SeleccionEmpresa::equipo() const
{
    return (nombreEquipo ? nombreEquipo() : ObtenerNombreEquipo()).toLower();
}

void SeleccionEmpresa::abrirPeriodo()
{
    const QString nodo = QStringLiteral("mnu_cambiarperiodo");
    // The hook wins over the main window; with neither, nothing opens.
    if (abrirNodo)
        abrirNodo(nodo);
    else if (frmPrincipal::instancia())
        AbrirPasoDeSesion(con(), nodo);
}

void SeleccionEmpresa::SeleccionarEmpresa(int modo)
{
    const bool todas = modo == 1;
    QVariantList valores;
    // The user code must come first, as the value of the statement's one parameter. Mode 2 for
    // PEDRO passes PEDRO, SinMsj; mode 1 passes SinMsj alone.
    if (!todas)
        valores << normalizarCodigo(sesion().UsuarioActual);
    valores << QStringLiteral("SinMsj");
    const QStringList fila = catalogo ? catalogo(sqlEmpresas(todas), valores)
                                      : Protocolo::principal().mostrarCatalogo(sqlEmpresas(todas), valores);
    // No row, or one without a code, counts as no choice: the session is left alone.
    if (fila.isEmpty() || fila.first().isEmpty())
        return;
    tomarEmpresa(fila);
}

bool SeleccionEmpresa::tomarEmpresa(const QStringList& fila)
{
    Sesion& s = sesion();
    const QString codigo = fila.value(0);
    // The same test as in aplicarEmpresa, and the two must agree: this head goes into
    // SESIONUSUARIO, that one into the session.
    const bool cabeza = fila.value(8).trimmed().toInt() == 1;
    const QString matriz = cabeza ? codigo : fila.value(2);
    // Choosing the current company again neither registers nor resets the period; it only asks for
    // a period while none is set.
    if (codigo == s.EmpresaActual && matriz == s.MatrizActual) {
        if (s.AnoProceso == 0)
            abrirPeriodo();
        return true;
    }
    const Resultado registro = SesionesUsuario(con()).RegistrarSesion(codigo, matriz, s.UsuarioActual, equipo());
    if (!registro) {
        registro.mostrar();
        return false;
    }
    const QString titulo = aplicarEmpresa(s, fila);
    frmPrincipal* p = frmPrincipal::instancia();
    if (ponerTitulo)
        ponerTitulo(titulo);
    else if (p)
        p->setWindowTitle(titulo);
    // Cleared before the panel text is built, so the panel reads "PROCESA: 0/0" until a period is
    // chosen. The period window comes last, when the company state is complete.
    s.MesProceso = 0;
    s.AnoProceso = 0;
    const QString estado = textoUsuarioPeriodo(s, 1);
    if (ponerEstado)
        ponerEstado(estado);
    else if (p)
        p->fijarPanelUsuario(estado);
    abrirPeriodo();
    return true;
}

} // namespace lib
