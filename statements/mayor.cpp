#include "statements/mayor.h"

#include <algorithm>

#include "database/conexion.h"

namespace lib {

QString sqlLecturaMayor(const Dialecto& d, bool consolidado, SumasPedidas sumas)
{
    // Columns of IX_MOVIMIENTO_Estados, in its order: Matriz and Empresa by
    // equality, then grouped by account and voucher type with the date
    // range tested inside the index (never through an index on the date,
    // which would leave the rows to be sorted). A whole group is grouped
    // by company first, which keeps the index order; its companies are
    // added up here.
    const QString fecha = d.sinIndice(QStringLiteral("Fecha"));
    const QString grupo = consolidado ? QStringLiteral("Empresa, Cuenta, TipoComprobante")
                                      : QStringLiteral("Cuenta, TipoComprobante");
    const QString columnas =
        sumas == SumasPedidas::Saldo
            ? QStringLiteral("CAST(SUM(ValorDebito - ValorCredito) AS BIGINT), "
                             "CAST(SUM(CASE WHEN Fecha >= ? THEN ValorDebito - ValorCredito ELSE 0 END) AS BIGINT) ")
            : QStringLiteral("CAST(SUM(ValorDebito) AS BIGINT), CAST(SUM(ValorCredito) AS BIGINT), "
                             "CAST(SUM(CASE WHEN Fecha >= ? THEN ValorDebito ELSE 0 END) AS BIGINT), "
                             "CAST(SUM(CASE WHEN Fecha >= ? THEN ValorCredito ELSE 0 END) AS BIGINT) ");
    return QStringLiteral("SELECT Cuenta, TipoComprobante, ") + columnas + QStringLiteral("FROM MOVIMIENTO WHERE Matriz = ? ")
        + (consolidado ? QString() : QStringLiteral("AND Empresa = ? "))
        + QStringLiteral("AND %1 >= ? AND %1 <= ? GROUP BY ").arg(fecha) + grupo;
}

QVariantList valoresLecturaMayor(const FiltroEmpresa& filtro, const LimitesPeriodo& p, SumasPedidas sumas)
{
    QVariantList v{p.D1};
    if (sumas == SumasPedidas::DebitoYCredito)
        v << p.D1;
    v << normalizarCodigo(filtro.matriz);
    if (!filtro.consolidado)
        v << normalizarCodigo(filtro.empresa);
    v << p.FI << p.FF;
    return v;
}

SumasMayor leerMayor(Conexion& c, const FiltroEmpresa& filtro, const LimitesPeriodo& p, SumasPedidas sumas)
{
    const Recordset r =
        c.consultar(sqlLecturaMayor(c.dialecto(), filtro.consolidado, sumas), valoresLecturaMayor(filtro, p, sumas));
    const bool separadas = sumas == SumasPedidas::DebitoYCredito;
    auto monto = [&r](int fila, int col) { return Monto::centimos(r.valor(fila, col).toLongLong()); };
    SumasMayor m;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString cuenta = normalizarCodigo(r.valor(i, 0).toString());
        const QString tipo = normalizarCodigo(r.valor(i, 1).toString());
        const Monto debito = monto(i, 2);
        const Monto credito = separadas ? monto(i, 3) : Monto();
        const Monto debitoMes = monto(i, separadas ? 4 : 3);
        const Monto creditoMes = separadas ? monto(i, 5) : Monto();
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
                   {normalizarCodigo(empresa), normalizarCodigo(matriz), tipo_comprobante::cierre(), p->D1, p->FF})
        .isValid();
}

} // namespace lib
