#include "statements/mayor.h"

#include <algorithm>

#include "database/conexion.h"

namespace lib {

QString sqlLecturaMayor(bool consolidado)
{
    // Columns of IX_MOVIMIENTO_Estados, in its order: Matriz and Empresa by
    // equality, then grouped by account and voucher type with the date
    // range tested inside the index. Grouping by company keeps the index
    // order also for a whole group (the companies are added up here).
    return QStringLiteral(
               "SELECT Empresa, Cuenta, TipoComprobante, "
               "CAST(SUM(ValorDebito) AS BIGINT), CAST(SUM(ValorCredito) AS BIGINT), "
               "CAST(SUM(CASE WHEN Fecha >= ? THEN ValorDebito ELSE 0 END) AS BIGINT), "
               "CAST(SUM(CASE WHEN Fecha >= ? THEN ValorCredito ELSE 0 END) AS BIGINT) "
               "FROM MOVIMIENTO WHERE Matriz = ? ")
        + (consolidado ? QString() : QStringLiteral("AND Empresa = ? "))
        + QStringLiteral("AND Fecha >= ? AND Fecha <= ? GROUP BY Empresa, Cuenta, TipoComprobante");
}

SumasMayor leerMayor(Conexion& c, const FiltroEmpresa& filtro, const LimitesPeriodo& p)
{
    QVariantList v{p.D1, p.D1, normalizarCodigo(filtro.matriz)};
    if (!filtro.consolidado)
        v << normalizarCodigo(filtro.empresa);
    v << p.FI << p.FF;
    const Recordset r = c.consultar(sqlLecturaMayor(filtro.consolidado), v);
    SumasMayor m;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString cuenta = normalizarCodigo(r.valor(i, 1).toString());
        const QString tipo = normalizarCodigo(r.valor(i, 2).toString());
        const Monto debito = Monto::centimos(r.valor(i, 3).toLongLong());
        const Monto credito = Monto::centimos(r.valor(i, 4).toLongLong());
        const Monto debitoMes = Monto::centimos(r.valor(i, 5).toLongLong());
        const Monto creditoMes = Monto::centimos(r.valor(i, 6).toLongLong());
        SumasCuenta& s = m[cuenta];
        const size_t antes = size_t(cubetaDe(tipo, false));
        const size_t delMes = size_t(cubetaDe(tipo, true));
        s.debito[antes] += debito - debitoMes;
        s.credito[antes] += credito - creditoMes;
        s.debito[delMes] += debitoMes;
        s.credito[delMes] += creditoMes;
    }
    return m;
}

QVector<CuentaCatalogo> leerCatalogo(Conexion& c)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Codigo, Nombre, EsPadre FROM CUENTACONTABLE"));
    QVector<CuentaCatalogo> l;
    l.reserve(r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i)
        l.push_back({normalizarCodigo(r.valor(i, 0).toString()), r.valor(i, 1).toString(), r.valor(i, 2).toInt()});
    std::sort(l.begin(), l.end(), [](const CuentaCatalogo& a, const CuentaCatalogo& b) { return a.codigo < b.codigo; });
    return l;
}

AjustesEstado leerAjustes(Conexion& c)
{
    const Recordset r =
        c.consultar(QStringLiteral("SELECT UtilidadEjercicio, PerdidaEjercicio, NombreIDEmpresa, CantDigCuenta FROM PARAMETRO"));
    AjustesEstado a;
    if (r.vacio())
        return a;
    a.utilidadEjercicio = normalizarCodigo(r.texto(QStringLiteral("UtilidadEjercicio")));
    a.perdidaEjercicio = normalizarCodigo(r.texto(QStringLiteral("PerdidaEjercicio")));
    a.nombreIdEmpresa = r.texto(QStringLiteral("NombreIDEmpresa"));
    a.digitosCuenta = int(r.entero(QStringLiteral("CantDigCuenta")));
    return a;
}

bool hayCierreEnMes(Conexion& c, const QString& empresa, const QString& matriz, int mes, int ano)
{
    const auto p = limitesPeriodo(mes, ano, kMesCierreSinDefinir);
    if (!p)
        return false;
    return c.valor(QStringLiteral("SELECT 1 FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND TipoComprobante = ? "
                                  "AND Fecha >= ? AND Fecha <= ?")
                       + c.dialecto().limite(1),
                   {normalizarCodigo(empresa), normalizarCodigo(matriz), kTipoCierre, p->D1, p->FF})
        .isValid();
}

} // namespace lib
