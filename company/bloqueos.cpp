/*
 * Reads and writes the twelve monthly lock flags that PERIODO keeps per company, head company and
 * year. The usual path is matrices to choose a head company, insertarFaltantes to create the
 * year's rows, cargar to fill the grid and guardar to store it. guardar only updates, so a company
 * without a row for the year must get one beforehand. Users who are not administrators get an
 * extra SQL condition with one more bound value in both reading queries.
 */
#include "company/bloqueos.h"

#include <QStringList>

#include "database/conexion.h"
#include "services/meses.h"
#include "shell/acceso.h"

namespace lib {

QVector<FilaMatriz> BloqueoPeriodos::matrices(const QString& usuario, bool administrador)
{
    // A head company is a row of Tipo 1 whose own code equals its CodigoMatriz. The value list
    // stays empty for an administrator, so placeholders and bound values keep the same count.
    QString sql = QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA E WHERE Tipo = 1 AND Codigo = CodigoMatriz");
    QVariantList p;
    if (!administrador) {
        sql += QStringLiteral(" AND ") + condicionMatricesDelUsuario();
        p << normalizarCodigo(usuario);
    }
    Recordset r = c_.consultar(sql + QStringLiteral(" ORDER BY Nombre"), p);
    QVector<FilaMatriz> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({r.texto(QStringLiteral("Codigo")), r.texto(QStringLiteral("Nombre"))});
    return v;
}

int BloqueoPeriodos::insertarFaltantes(int ano)
{
    // The year is bound three times with different roles: for 2025 the values are 2025 for the new
    // rows, 2024 for the source and 2025 for the existence test.
    return c_.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, %1, Ano) "
                                      "SELECT O.Empresa, O.Matriz, %2, CAST(? AS INTEGER) "
                                      "FROM PERIODO O WHERE O.Ano = ? AND NOT EXISTS (SELECT 1 FROM PERIODO N WHERE N.Ano = ? "
                                      "AND N.Empresa = O.Empresa AND N.Matriz = O.Matriz)")
                           .arg(columnasMeses(), porCadaMes(QStringLiteral("0"))),
                       {ano, ano - 1, ano});
}

QVector<FilaBloqueo> BloqueoPeriodos::cargar(int ano, const QString& matriz, const QString& usuario, bool administrador)
{
    // The join needs both codes, since a company is identified by its own code together with its
    // head company's.
    QString sql = QStringLiteral("SELECT E.Codigo, E.Nombre, %1, E.Tipo FROM PERIODO P JOIN EMPRESA E ON E.Codigo = P.Empresa "
                                 "AND E.CodigoMatriz = P.Matriz WHERE P.Ano = ? AND P.Matriz = ?")
                      .arg(columnasMeses(QStringLiteral("P.")));
    QVariantList p = {ano, normalizarCodigo(matriz)};
    if (!administrador) {
        sql += QStringLiteral(" AND ") + condicionEmpresasDelUsuario();
        p << normalizarCodigo(usuario);
    }
    Recordset r = c_.consultar(sql + QStringLiteral(" ORDER BY E.Tipo DESC, E.Codigo"), p);
    QVector<FilaBloqueo> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        FilaBloqueo f;
        f.Codigo = r.texto(QStringLiteral("Codigo"));
        f.Nombre = r.texto(QStringLiteral("Nombre"));
        // The position in NombresMeses is also the position in meses, so both must keep calendar
        // order. A stored value other than 1 is read as open.
        for (int i = 0; i < 12; ++i)
            f.meses[i] = r.entero(NombresMeses()[i]) == 1 ? 1 : 0;
        v.push_back(f);
    }
    return v;
}

QVector<int> BloqueoPeriodos::mesesEditables(int ano, const QDate& hoy)
{
    // If hoy falls in March 2025, year 2025 gives months 1 to 3, while 2024 and 2026 both give 1
    // to 12.
    const int hasta = ano == hoy.year() ? hoy.month() : 12;
    QVector<int> v;
    for (int m = 1; m <= hasta; ++m)
        v << m;
    return v;
}

Resultado BloqueoPeriodos::guardar(int ano, const QString& matriz, const QVector<FilaBloqueo>& filas,
                                   const std::function<void(int)>& avance)
{
    try {
        escribir(ano, matriz, filas, avance);
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

void BloqueoPeriodos::escribir(int ano, const QString& matriz, const QVector<FilaBloqueo>& filas,
                               const std::function<void(int)>& avance)
{
    // Builds one "month = ?" assignment per name, so the statement expects twelve flags first and
    // then company, head company and year. The loop below must bind in exactly that order.
    QStringList asignaciones;
    for (const QString& m : NombresMeses())
        asignaciones << m + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE PERIODO SET %1 WHERE Empresa = ? AND Matriz = ? AND Ano = ?")
                            .arg(asignaciones.join(QStringLiteral(", ")));
    const QString M = normalizarCodigo(matriz);
    Transaccion t(c_);
    int hechas = 0;
    for (const FilaBloqueo& f : filas) {
        QVariantList p;
        for (int v : f.meses)
            p << (v == 1 ? 1 : 0);
        p << normalizarCodigo(f.Codigo) << M << ano;
        c_.ejecutar(sql, p);
        // Progress is reported while the transaction is still open: a count already announced can
        // still be undone if a later row fails.
        if (avance)
            avance(++hechas);
    }
    t.confirmar();
}

} // namespace lib
