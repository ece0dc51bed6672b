#include "assets/fechascierre.h"

#include "services/utilidades.h"
#include "statements/periodo.h"

namespace lib {

QDate finDeMes(int ano, int mes) { return QDate(ano, mes, DiasDelMes(mes, ano)); }

FechasCierre fechasCierre(int mes, int ano)
{
    FechasCierre f;
    f.ultimoCierre = finDeMes(ano, mes);
    f.anoCierre = ano + 1;
    f.fechaInicial = f.ultimoCierre.addDays(1);
    // The month's own last day in the closed year: a closing of February
    // ends on the 29th in a leap year, whatever the year before had.
    f.fechaFinal = finDeMes(ano + 1, mes);
    f.nuevoPeriodo = f.fechaFinal.addDays(1);
    return f;
}

QString motivoCierreNoPermitido(const FechasCierre& f, int mesProceso, const QDate& hoy)
{
    if (f.fechaFinal.month() != mesProceso)
        return QStringLiteral("Periodo Invalido... El Cierre no procede! Debe ejecutar el cierre del ejercicio "
                              "en el mes que corresponde..! ");
    if (hoy < f.fechaFinal)
        return QStringLiteral("El cierre del ejercicio sólo puede ejecutarse a partir del %1... El Cierre no procede!")
            .arg(f.fechaFinal.toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

bool cierrePermitido(const FechasCierre& f, int mesProceso, const QDate& hoy)
{
    return motivoCierreNoPermitido(f, mesProceso, hoy).isEmpty();
}

FechasAjusteInflacion fechasAjusteInflacion(MesAno m)
{
    const QDate primero(m.ano, m.mes, 1);
    return {finDeMes(m), primero.addDays(-1)};
}

FechasAjusteCambio fechasAjusteCambio(MesAno m, int mesCierre)
{
    FechasAjusteCambio d;
    const QDate primero(m.ano, m.mes, 1);
    d.fechaDeAjuste = finDeMes(m);
    // The first day of the next month (December: 1 January of the next
    // year), then the day after the closing that came before it.
    d.fechaInicio = cierreEjercicioAnterior(primero.addMonths(1), mesCierre).addDays(1);
    d.primerMes = d.fechaInicio.year() == m.ano && d.fechaInicio.month() == m.mes;
    d.fechaDeAjusteAnterior = d.primerMes && m.mes == 1 ? d.fechaDeAjuste : primero.addDays(-1);
    return d;
}

bool esFinDeMes(MesAno m, const QDate& hoy)
{
    if (hoy.year() != m.ano || hoy.month() != m.mes)
        return true;
    return hoy == finDeMes(m);
}

} // namespace lib
