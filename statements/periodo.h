#pragma once
// The dates of a financial statement for one chosen month: its first day
// D1, the fiscal-year start FI, the opening cut-off FC and the month end
// FF, and whether the month is the first of the fiscal year.
//
//   first month (FI = D1):  opening = the '999' lines of the month itself
//                           (FC = FF), nothing before it;
//   any later month:        opening = every line from FI to the day before
//                           D1 (FC = D1 - 1).
//
// The ledger of a statement is read from FI to FF; D1 splits it into the
// lines before the month and the lines of the month.

#include <QDate>
#include <QString>
#include <optional>

namespace lib {

class Conexion;

struct LimitesPeriodo {
    int mes = 0;
    int ano = 0;
    QDate D1;          // first day of the chosen month
    QDate FI;          // first day of the fiscal year that holds it
    QDate FC;          // last day of the opening
    QDate FF;          // last day of the chosen month
    bool primerMes = false;

    bool operator==(const LimitesPeriodo&) const = default;
};

// The company's closing month taken when it has none recorded: the
// calendar year.
constexpr int kMesCierreSinDefinir = 12;

// The last day of the fiscal year that ended before the month of `fecha`,
// for a company closing in `mesCierre` (1-12): the last day of that month
// in the date's year when the date's month is later, else in the year
// before.
QDate cierreEjercicioAnterior(const QDate& fecha, int mesCierre);

// The bounds of month `mes` of year `ano` for a company closing in
// `mesCierre`; nullopt when the year gives no date (0, or beyond the
// calendar) or the month is outside 1-12.
std::optional<LimitesPeriodo> limitesPeriodo(int mes, int ano, int mesCierre);

// The same month one year earlier (the comparative's previous period):
// every bound one year back, each month end by its own year's calendar;
// the first-month decision stays the one of `p`. nullopt before year 1.
std::optional<LimitesPeriodo> periodoAnterior(const LimitesPeriodo& p);

// The year typed in a statement window: its digits as a number; nullopt for
// an empty text, a text that is not a whole number, or one too large.
std::optional<int> anoTecleado(const QString& texto);

// The closing month recorded for the company (EMPRESA.Mes), or
// kMesCierreSinDefinir when it has none. Throws std::runtime_error when the
// company has no row.
int leerMesCierre(Conexion& c, const QString& empresa, const QString& matriz);

} // namespace lib
