#include "assets/corridamensual.h"

#include "database/conexion.h"
#include "services/mensajes.h"

namespace lib {

CorridaMensual::CorridaMensual(Conexion& c, QString empresa, QString matriz, QString usuario, QString tipoAjuste,
                               TablaIndices tabla)
    : c_(c)
    , empresa_(std::move(empresa))
    , matriz_(std::move(matriz))
    , usuario_(std::move(usuario))
    , tipoAjuste_(std::move(tipoAjuste))
    , tabla_(tabla)
{
}

std::optional<MesAno> CorridaMensual::mesAProcesar()
{
    const std::optional<MesAno> u = ControlAjuste(c_).ultimoMesAjustado(empresa_, matriz_, tipoAjuste_);
    return u ? std::optional<MesAno>(u->siguiente()) : std::nullopt;
}

std::optional<Decimal> CorridaMensual::valorDelMes(MesAno m)
{
    // The table and its column are fixed names (indicesmensuales.h).
    const QString columna = columnaIndices(tabla_);
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT %1 FROM %2 WHERE Ano = ? AND Mes = ?").arg(columna, tablaIndices(tabla_)), {m.ano, m.mes});
    if (r.vacio() || r.esNulo(columna))
        return std::nullopt;
    const std::optional<Decimal> v = Decimal::desdeVariant(r.valor(columna));
    // The rate window writes 0 for every month not keyed: an exchange rate
    // of 0 is no rate (a price index of 0 is a month without inflation).
    if (v && v->esCero() && tabla_ == TablaIndices::Trm)
        return std::nullopt;
    return v;
}

namespace {
int numeroPedido(const QString& texto, const QString& titulo)
{
    bool ok = false;
    const int n = Mensajes::pedirTexto(texto, titulo).trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

MesPropuesto proponerMes(CorridaMensual& corrida)
{
    MesPropuesto p;
    try {
        if (const std::optional<MesAno> m = corrida.mesAProcesar())
            p.mes = *m;
    } catch (const std::exception&) {
        // error ignored: the month is found as when there is no row, by asking the user
    }
    if (p.mes.ano == 0) {
        p.mes.ano = numeroPedido(QStringLiteral("Tipee el Año a Ajustar."), QStringLiteral("Año"));
        p.mes.mes = numeroPedido(QStringLiteral("Tipee el Mes a Ajustar."), QStringLiteral("Mes"));
    }
    if (p.mes.ano > 0 && p.mes.mes >= 1 && p.mes.mes <= 12) {
        try {
            p.valor = corrida.valorDelMes(p.mes);
        } catch (const std::exception&) {
            // error ignored: a month whose figure cannot be read is told as one without it
            p.valor.reset();
        }
    }
    return p;
}

} // namespace lib
