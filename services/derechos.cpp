/*
 * Answers yes-or-no questions about users, voucher types and the current company with single
 * queries, and reads the connection data of the store databases. Each public function has a form
 * that takes a Conexion and a short form that passes Conexion::principal() to it, so the logic
 * lives once. The four rights share tieneDerecho and differ in the column they name. Codes go
 * through normalizarCodigo before they are bound to a query.
 */
#include "services/derechos.h"

#include "database/conexion.h"
#include "services/cifrado.h"
#include "services/sesion.h"

namespace lib {

namespace {
// The flag is one of a fixed set of column names, never outside text.
bool tieneDerecho(Conexion& c, const QString& usuario, const char* bandera)
{
    // A column name cannot be a bound parameter, so it is put into the text, while the user is
    // bound. A null flag fails the = 1 test and grants nothing. One matching row settles the
    // answer, hence the limit of 1.
    const QString sql = QStringLiteral("SELECT 1 FROM GRUPOS G INNER JOIN USUARIOGRUPO U ON U.CodGrupo = G.CodGrupo "
                                       "WHERE U.CodUsuario = ? AND G.%1 = 1")
                            .arg(QLatin1String(bandera))
        + c.dialecto().limite(1);
    return !c.consultar(sql, {normalizarCodigo(usuario)}).vacio();
}
} // namespace

bool PuedeIncluirTercero(Conexion& c, const QString& u) { return tieneDerecho(c, u, "IncTerceroMov"); }
bool PuedeVerUltimoMovimiento(Conexion& c, const QString& u) { return tieneDerecho(c, u, "MostrarUltMov"); }
bool PuedeModificarMovimiento(Conexion& c, const QString& u) { return tieneDerecho(c, u, "ModificarMovimiento"); }
int ModificaTodosLosMovimientos(Conexion& c, const QString& u) { return tieneDerecho(c, u, "TipoModificacion") ? 1 : 0; }

bool PuedeIncluirTercero(const QString& u) { return PuedeIncluirTercero(Conexion::principal(), u); }
bool PuedeVerUltimoMovimiento(const QString& u) { return PuedeVerUltimoMovimiento(Conexion::principal(), u); }
bool PuedeModificarMovimiento(const QString& u) { return PuedeModificarMovimiento(Conexion::principal(), u); }
int ModificaTodosLosMovimientos(const QString& u) { return ModificaTodosLosMovimientos(Conexion::principal(), u); }

bool EsComprobanteEgreso(const QString& tipo) { return EsComprobanteEgreso(Conexion::principal(), tipo); }

bool EsComprobanteEgreso(Conexion& c, const QString& tipo)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Egreso FROM COMPROBANTE WHERE Codigo = ?"),
                                    {normalizarCodigo(tipo)});
    if (r.vacio())
        return false;
    // An unset flag is an error and not a "no": answering false would treat the voucher type as
    // known not to be a payment.
    if (r.esNulo(QStringLiteral("Egreso")))
        throw std::runtime_error("El tipo de comprobante no indica si es de egreso.");
    return r.entero(QStringLiteral("Egreso")) != 0;
}

bool EmpresaInactiva() { return EmpresaInactiva(Conexion::principal()); }

bool EmpresaInactiva(Conexion& c)
{
    // A read, not a write: the answer is the same and no row is locked.
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ? AND Status = 0"),
                   {normalizarCodigo(sesion().EmpresaActual), normalizarCodigo(sesion().MatrizActual)})
               .toLongLong()
        != 0;
}

void LeerServidorDasmir(QString& servidor, QString& usuario, QString& clave)
{
    LeerServidorDasmir(Conexion::principal(), servidor, usuario, clave);
}

void LeerServidorDasmir(Conexion& c, QString& servidor, QString& usuario, QString& clave)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT ServidorDasmir, UsuarioDasmir, PasswordDasmir FROM PARAMETRO"));
    // Without a row the outputs are emptied, so the caller does not keep values from before the
    // call.
    if (r.vacio()) {
        servidor.clear();
        usuario.clear();
        clave.clear();
        return;
    }
    // All three columns are checked before the first output is assigned, so a null column throws
    // with the caller's variables unchanged. Desencriptar runs last, when servidor and usuario are
    // already set.
    for (const char* col : {"ServidorDasmir", "UsuarioDasmir", "PasswordDasmir"})
        if (r.esNulo(QString::fromLatin1(col)))
            throw std::runtime_error("Los datos de conexión de las tiendas están incompletos.");
    servidor = r.texto(QStringLiteral("ServidorDasmir"));
    usuario = r.texto(QStringLiteral("UsuarioDasmir"));
    QString guardada = r.texto(QStringLiteral("PasswordDasmir"));
    clave = Desencriptar(guardada);
}

} // namespace lib
