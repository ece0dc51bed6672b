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
    // added up here. The month's sums of each group are its last entries
    // in the same index (the date follows the voucher type): one seek per
    // group reads them, where testing every line's date would cost a
    // comparison a line.
    const QString fecha = d.sinIndice(QStringLiteral("Fecha"));
    const QString grupo = consolidado ? QStringLiteral("Empresa, Cuenta, TipoComprobante")
                                      : QStringLiteral("Cuenta, TipoComprobante");
    const bool saldo = sumas == SumasPedidas::Saldo;
    if (d.sumaTramoPorFila()) {
        // One pass, each line's date tested for the month's sums (one
        // bound pair a sum, before the scope's values).
        auto delMes = [&](const QString& suma) {
            return QStringLiteral("CAST(SUM(%1) FILTER (WHERE Fecha >= ? AND Fecha <= ?) AS BIGINT)").arg(suma);
        };
        const QString todo = saldo ? QStringLiteral("CAST(SUM(ValorDebito - ValorCredito) AS BIGINT) AS Saldo, ")
                                       + delMes(QStringLiteral("ValorDebito - ValorCredito"))
                                   : QStringLiteral("CAST(SUM(ValorDebito) AS BIGINT) AS Debito, "
                                                    "CAST(SUM(ValorCredito) AS BIGINT) AS Credito, ")
                + delMes(QStringLiteral("ValorDebito")) + QStringLiteral(", ") + delMes(QStringLiteral("ValorCredito"));
        return QStringLiteral("SELECT Cuenta, TipoComprobante, ") + todo + QStringLiteral(" FROM MOVIMIENTO WHERE Matriz = ? ")
            + (consolidado ? QString() : QStringLiteral("AND Empresa = ? "))
            + QStringLiteral("AND Fecha >= ? AND Fecha <= ? GROUP BY ") + grupo;
    }
    const QString delGrupo = QStringLiteral("FROM ")
        + d.porIndice(QStringLiteral("MOVIMIENTO"), QStringLiteral("IX_MOVIMIENTO_Estados"), QStringLiteral("M"))
        + QStringLiteral(" WHERE M.Matriz = ? AND M.Empresa = ")
        + (consolidado ? QStringLiteral("G.Empresa") : QStringLiteral("?"))
        + QStringLiteral(" AND M.Cuenta = G.Cuenta AND M.TipoComprobante = G.TipoComprobante "
                         "AND M.Fecha >= ? AND M.Fecha <= ?");
    auto delMes = [&](const QString& suma) {
        return QStringLiteral("CAST((SELECT SUM(%1) %2) AS BIGINT)").arg(suma, delGrupo);
    };
    const QString columnas = saldo ? QStringLiteral("CAST(SUM(ValorDebito - ValorCredito) AS BIGINT) AS Saldo ")
                                   : QStringLiteral("CAST(SUM(ValorDebito) AS BIGINT) AS Debito, "
                                                    "CAST(SUM(ValorCredito) AS BIGINT) AS Credito ");
    const QString mes = saldo ? delMes(QStringLiteral("M.ValorDebito - M.ValorCredito"))
                              : delMes(QStringLiteral("M.ValorDebito")) + QStringLiteral(", ") + delMes(QStringLiteral("M.ValorCredito"));
    return QStringLiteral("SELECT G.Cuenta, G.TipoComprobante, ") + (saldo ? QStringLiteral("G.Saldo, ") : QStringLiteral("G.Debito, G.Credito, "))
        + mes + QStringLiteral(" FROM (SELECT ") + grupo + QStringLiteral(", ") + columnas
        + QStringLiteral("FROM ") + d.porIndice(QStringLiteral("MOVIMIENTO"), QStringLiteral("IX_MOVIMIENTO_Estados"))
        + QStringLiteral(" WHERE Matriz = ? ") + (consolidado ? QString() : QStringLiteral("AND Empresa = ? "))
        + QStringLiteral("AND %1 >= ? AND %1 <= ? GROUP BY ").arg(fecha) + grupo + QStringLiteral(") G");
}

QVariantList valoresLecturaMayor(const Dialecto& d, const FiltroEmpresa& filtro, const LimitesPeriodo& p, SumasPedidas sumas)
{
    const QString matriz = normalizarCodigo(filtro.matriz), empresa = normalizarCodigo(filtro.empresa);
    QVariantList v;
    // The month's sums of a group: from the month's first day (never
    // before the period) to the period's end; one lower bound, which the
    // seek takes.
    const QDate desde = std::max(p.FI, p.D1);
    for (int i = 0; i < (sumas == SumasPedidas::DebitoYCredito ? 2 : 1); ++i) {
        if (!d.sumaTramoPorFila()) {
            v << matriz;
            if (!filtro.consolidado)
                v << empresa;
        }
        v << desde << p.FF;
    }
    v << matriz;
    if (!filtro.consolidado)
        v << empresa;
    v << p.FI << p.FF;
    return v;
}

SumasMayor leerMayor(Conexion& c, const FiltroEmpresa& filtro, const LimitesPeriodo& p, SumasPedidas sumas)
{
    const Recordset r =
        c.consultar(sqlLecturaMayor(c.dialecto(), filtro.consolidado, sumas), valoresLecturaMayor(c.dialecto(), filtro, p, sumas),
                    Plan::PorValores);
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
