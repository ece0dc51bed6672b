/*
 * Turns the sibling settings stored on a head company's EMPRESA row into an open connection. The
 * row is read first, its values are then laid out as the lines of a server settings file so that
 * one parser serves both sources, and the result is adjusted from the accounting connection before
 * opening. The accounting connection must therefore already be open.
 */
#include "interfaces/conexionhermana.h"

#include <QFileInfo>
#include <algorithm>

#include "services/cifrado.h"
#include "shell/configservidor.h"

namespace lib {

AjustesHermana leerAjustesHermana(Conexion& contable, SistemaHermano s, const QString& matriz)
{
    const QString sufijo = s == SistemaHermano::Nomina ? QStringLiteral("Nomina") : QStringLiteral("Ozmar");
    // Asking for Codigo and CodigoMatriz to be equal picks the head company's own row, which is
    // why the same code is bound twice below.
    const QString filtro = matriz.isEmpty() ? QString() : QStringLiteral("AND Codigo = ? AND CodigoMatriz = ? ");
    // With the suffix Nomina the first column becomes "ServidorNomina AS Servidor"; the aliases
    // let the reading below ignore which sibling was asked for.
    const QString sql = QStringLiteral("SELECT Servidor%1 AS Servidor, BaseDatos%1 AS BaseDatos, Usuario%1 AS Usuario, Password%1 AS Clave FROM EMPRESA WHERE Tipo = 1 %2"
                                       "ORDER BY Codigo, CodigoMatriz")
                            .arg(sufijo, filtro)
                        + contable.dialecto().limite(1);
    const QString m = normalizarCodigo(matriz);
    const Recordset r = matriz.isEmpty() ? contable.consultar(sql) : contable.consultar(sql, {m, m});
    AjustesHermana a;
    if (r.vacio())
        return a;
    a.servidor = r.texto(QStringLiteral("Servidor")).trimmed();
    a.baseDatos = r.texto(QStringLiteral("BaseDatos")).trimmed();
    a.usuario = r.texto(QStringLiteral("Usuario")).trimmed();
    a.claveCifrada = r.texto(QStringLiteral("Clave"));
    return a;
}

ParametrosConexion parametrosHermana(const AjustesHermana& a, const Conexion& contable)
{
    if (a.baseDatos.isEmpty())
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("La empresa matriz no tiene configurada la base de datos del sistema hermano"));
    const QString clave = a.claveCifrada.isEmpty() ? QString() : DesencriptarTexto(a.claveCifrada);
    // The settings-file reader parses the server ("host", "host:port", a
    // socket folder, "folder:port") and places a SQLite file; its lines:
    // catalog, server, authentication, login, password, engine.
    const bool juntoContable = a.servidor.isEmpty() && contable.motor() == Motor::PostgreSQL;
    QStringList lineas;
    if (!a.servidor.isEmpty() || juntoContable)
        lineas = {a.baseDatos, a.servidor, QStringLiteral("1"), a.usuario, QString(), QStringLiteral("POSTGRESQL")};
    else
        lineas = {a.baseDatos, QString(), QString(), QString(), QString(), QStringLiteral("SQLITE")};
    ParametrosConexion p = parametrosDeConfig(lineas, clave, QFileInfo(contable.baseDatos()).absolutePath());
    if (juntoContable) {
        // The accounting database's own server (host or socket folder)
        // with its own port, as that connection was opened.
        const QString servidor = contable.servidor();
        // A value that starts with "/" is a socket folder, whose path is case-sensitive, so just
        // host names are lowered.
        p.servidor = servidor.startsWith(QLatin1Char('/')) ? servidor : servidor.toLower();
        // A negative port, meaning none was set, becomes 0; a real one such as 5433 passes
        // unchanged.
        p.puerto = std::max(0, contable.db().port());
    }
    // Without a login of its own, the sibling is opened under the accounting connection's user
    // name; the password still comes from the settings.
    if (p.motor == Motor::PostgreSQL && a.usuario.isEmpty())
        p.usuario = contable.db().userName();
    p.segundosEspera = 30;
    p.tlsPreferido = true;
    return p;
}

void abrirHermana(Conexion& hermana, const AjustesHermana& a, const Conexion& contable)
{
    hermana.abrir(parametrosHermana(a, contable));
}

} // namespace lib
