/*
 * Reads and replaces the companies a user may open. cargar() marks the whole company list with the
 * user's rows in USUARIOEMPRESA, and guardar() writes back the full set of granted pairs. Both
 * normalise the user code in the same way, so they address the same rows, and both identify a
 * company by its code together with that of its head company.
 */
#include "security/empresasusuario.h"

#include <QSet>

#include "database/conexion.h"
#include "security/codigos.h"

namespace lib {

QString FilaEmpresaUsuario::textoTipo() const
{
    return Tipo == 1 ? QStringLiteral("MATRIZ") : QStringLiteral("SUCURSAL (") + NombreMatriz.trimmed() + QLatin1Char(')');
}

QString EmpresasUsuario::sqlBusqueda()
{
    // The join yields one row per group of the user, and GROUP BY folds them into one.
    // valoresBusqueda() fills the two placeholders.
    return QStringLiteral("SELECT U.CodUsuario AS Codigo, MAX(U.NombreUsuario) AS Nombre, MAX(U.Status) AS Estado "
                          "FROM USUARIOS U INNER JOIN USUARIOGRUPO G ON G.CodUsuario = U.CodUsuario "
                          "WHERE U.Status = 1 AND G.CodGrupo NOT IN (?, ?) GROUP BY U.CodUsuario");
}

QVariantList EmpresasUsuario::valoresBusqueda() { return {kGrupoSistemas, kGrupoSupergrupo}; }

QVector<FilaEmpresaUsuario> EmpresasUsuario::cargar(const QString& usuario)
{
    // A head company is matched as the row whose Codigo equals its own CodigoMatriz. The LEFT JOIN
    // keeps a company whose head has no row.
    Recordset r = c_.consultar(
        QStringLiteral("SELECT E.Codigo, E.Nombre, E.Tipo, E.CodigoMatriz, M.Nombre AS Matriz FROM EMPRESA E "
                       "LEFT JOIN EMPRESA M ON M.Codigo = E.CodigoMatriz AND M.CodigoMatriz = E.CodigoMatriz "
                       "ORDER BY E.Tipo DESC, E.CodigoMatriz, E.Codigo"));
    QSet<QString> concedidas;
    Recordset g = c_.consultar(QStringLiteral("SELECT Empresa, Matriz FROM USUARIOEMPRESA WHERE Usuario = ?"),
                               {normalizarCodigo(usuario.trimmed())});
    // The line break keeps pairs apart that would otherwise join to the same text, such as "1"
    // with "23" and "12" with "3".
    for (g.moverPrimero(); !g.eof(); g.moverSiguiente())
        concedidas.insert(g.texto(QStringLiteral("Empresa")).trimmed() + QLatin1Char('\n') +
                          g.texto(QStringLiteral("Matriz")).trimmed());
    QVector<FilaEmpresaUsuario> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        FilaEmpresaUsuario f;
        f.Codigo = r.texto(QStringLiteral("Codigo")).trimmed();
        f.Matriz = r.texto(QStringLiteral("CodigoMatriz")).trimmed();
        f.Nombre = r.texto(QStringLiteral("Nombre")).trimmed();
        f.Tipo = r.entero(QStringLiteral("Tipo")) == 1 ? 1 : 0;
        f.NombreMatriz = r.texto(QStringLiteral("Matriz")).trimmed();
        f.concedida = concedidas.contains(f.Codigo + QLatin1Char('\n') + f.Matriz);
        v.push_back(f);
    }
    return v;
}

Resultado EmpresasUsuario::guardar(const QString& usuario, const QVector<QPair<QString, QString>>& concedidas,
                                   const std::function<void(int)>& progreso)
{
    const QString u = normalizarCodigo(usuario.trimmed());
    // Without a user code there is nothing to replace, so this leaves before a transaction is
    // opened.
    if (u.isEmpty())
        return Resultado::noGuardado();
    try {
        Transaccion t(c_);
        // Every old grant goes first, so an empty list leaves the user with no company.
        c_.ejecutar(QStringLiteral("DELETE FROM USUARIOEMPRESA WHERE Usuario = ?"), {u});
        int n = 0;
        for (const auto& [empresa, matriz] : concedidas) {
            c_.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES (?, ?, ?)"),
                        {u, empresa.trimmed(), matriz.trimmed()});
            // An empty std::function throws when called, hence the test. The count is heard before
            // confirmar(), while the rows are still pending.
            if (progreso)
                progreso(++n);
        }
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
}

} // namespace lib
