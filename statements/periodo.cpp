/*
 * Turns a month, a year and a company's closing month into the dates that bound a statement. A
 * typed year and the stored closing month are checked first, limitesPeriodo then derives the
 * limits, and periodoAnterior moves them back a year for comparison.
 */
#include "statements/periodo.h"

#include <stdexcept>

#include "database/conexion.h"
#include "services/utilidades.h"

namespace lib {

QDate cierreEjercicioAnterior(const QDate& fecha, int mesCierre)
{
    // The closing month itself still belongs to the year it ends, hence the strict comparison:
    // with a June closing, June 2024 gives 30 June 2023 and July 2024 gives 30 June 2024.
    const int ano = fecha.month() > mesCierre ? fecha.year() : fecha.year() - 1;
    if (ano < 1)
        return {};
    return QDate(ano, mesCierre, DiasDelMes(mesCierre, ano));
}

std::optional<LimitesPeriodo> limitesPeriodo(int mes, int ano, int mesCierre)
{
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        return std::nullopt;
    if (mesCierre < 1 || mesCierre > 12)
        mesCierre = kMesCierreSinDefinir;
    LimitesPeriodo p;
    p.mes = mes;
    p.ano = ano;
    p.D1 = QDate(ano, mes, 1);
    p.FF = QDate(ano, mes, DiasDelMes(mes, ano));
    const QDate cierre = cierreEjercicioAnterior(p.D1, mesCierre);
    // Year 1 closing in a later month: the fiscal year began before the
    // calendar does; it starts with the calendar.
    p.FI = cierre.isValid() ? cierre.addDays(1) : QDate(1, 1, 1);
    p.primerMes = p.FI == p.D1;
    // March 2024 with a December closing has FI on 1 January and FC on 29 February; in January, FI
    // equals D1 and FC is 31 January.
    p.FC = p.primerMes ? p.FF : p.D1.addDays(-1);
    if (!p.D1.isValid() || !p.FF.isValid() || !p.FI.isValid())
        return std::nullopt;
    return p;
}

std::optional<LimitesPeriodo> periodoAnterior(const LimitesPeriodo& p)
{
    const int ano = p.ano - 1;
    if (ano < 1)
        return std::nullopt;
    LimitesPeriodo a = p;
    a.ano = ano;
    a.D1 = QDate(ano, p.mes, 1);
    // The length is worked out again for leap years: 29 February 2024 becomes 28 February 2023.
    a.FF = QDate(ano, p.mes, DiasDelMes(p.mes, ano));
    a.FI = p.FI.addYears(-1);   // always a first day of a month
    if (!a.FI.isValid())
        a.FI = QDate(1, 1, 1);
    a.FC = a.primerMes ? a.FF : a.D1.addDays(-1);
    return a;
}

std::optional<int> anoTecleado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > 0x7F)
            return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > 1000000)
        return std::nullopt;
    return int(n);
}

int leerMesCierre(Conexion& c, const QString& empresa, const QString& matriz)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Mes FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                    {normalizarCodigo(empresa), normalizarCodigo(matriz)});
    if (r.vacio())
        throw std::runtime_error("La empresa actual no está registrada.");
    if (r.esNulo(QStringLiteral("Mes")))
        return kMesCierreSinDefinir;
    const int mes = int(r.entero(QStringLiteral("Mes")));
    // A null or out-of-range month falls back to the default, while a missing company row throws.
    return mes >= 1 && mes <= 12 ? mes : kMesCierreSinDefinir;
}

} // namespace lib
