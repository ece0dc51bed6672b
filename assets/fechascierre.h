#pragma once
// The dates of the period-end runs, without a database: the fiscal year a
// company closes next, the month ends the adjustment runs pass on, and the
// checks that tie a run to the calendar. Month lengths are the Gregorian
// calendar's (DiasDelMes), so 29 February of every leap year is kept.
//
//   const FechasCierre f = fechasCierre(mesCierre, anoUltimoCierre);
//   if (!cierrePermitido(f, sesion().MesProceso, hoy)) ...  // "Periodo Invalido..."
//   const FechasAjusteCambio d = fechasAjusteCambio({2020, 3}, mesCierre);

#include <QDate>
#include <QString>

#include "company/controlajuste.h"   // MesAno

namespace lib {

// The last day of a month.
QDate finDeMes(int ano, int mes);
inline QDate finDeMes(MesAno m) { return finDeMes(m.ano, m.mes); }

// The year-end closing of a company whose EMPRESA row holds closing month
// `mes` and last closing year `ano`.
struct FechasCierre {
    QDate ultimoCierre;   // last day of month `mes` of year `ano`
    int anoCierre = 0;    // the year being closed: ano + 1
    QDate fechaInicial;   // the day after the last closing: first day of the fiscal year
    QDate fechaFinal;     // the last day of month `mes` of year ano + 1 (29 February in a leap year)
    QDate nuevoPeriodo;   // the day after fechaFinal: the working period after the closing
    bool operator==(const FechasCierre&) const = default;
};
FechasCierre fechasCierre(int mes, int ano);

// The closing runs only in the closing month as working month and once its
// last day has come (the working year is not compared).
bool cierrePermitido(const FechasCierre& f, int mesProceso, const QDate& hoy);
// Why the closing may not run, for the user: the working month is not the
// closing month ("Periodo Invalido..."), or the year's last day has not
// come (it names that day); empty when it may run.
QString motivoCierreNoPermitido(const FechasCierre& f, int mesProceso, const QDate& hoy);

// The inflation adjustment of a month: its last day (Hasta) and the last
// day of the month before (HastaMov).
struct FechasAjusteInflacion {
    QDate hasta, hastaMov;
};
FechasAjusteInflacion fechasAjusteInflacion(MesAno m);

// The exchange-difference adjustment of a month, for a company closing in
// `mesCierre`.
struct FechasAjusteCambio {
    QDate fechaDeAjuste;          // last day of the month
    QDate fechaInicio;            // first day of the fiscal year holding the month after it
    bool primerMes = false;       // fechaInicio lies in the month itself
    QDate fechaDeAjusteAnterior;  // the month end before, or fechaDeAjuste in a first January
    bool operator==(const FechasAjusteCambio&) const = default;
};
FechasAjusteCambio fechasAjusteCambio(MesAno m, int mesCierre);

// The end-of-month rule: a month whose days are still running (today lies
// in it, before its last day) cannot be adjusted yet.
bool esFinDeMes(MesAno m, const QDate& hoy);

} // namespace lib
