#pragma once
// The IVA rate history (VARIACIONIMPUESTO): a chain of periods, each with a
// general and a second rate in percent, from FechaDesde to FechaHasta (both
// days included; no FechaHasta = the period still open). Shared by every
// company. This is the one reader of the rates of a day or of a month and
// the one writer of the chain; every other folder asks it.
//
//   TasasImpuesto tasas(c);
//   if (const auto t = tasas.delDia(fecha))          // nullopt: no rate in force
//       iva = base.porcentaje(t->general);
//   const auto m = tasas.delMes(mes, ano);           // nullopt also in a month a change splits
//
// A new period closes the open one on its eve and is inserted in one
// transaction; it must start after the latest period's first day, so
// periods never overlap and exactly one answers for any day on or after the
// first one.

#include <QDate>
#include <QString>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;

struct DatosVariacionImpuesto {
    QDate FechaDesde;
    std::optional<QDate> FechaHasta;   // read back as present; empty = open, left out of writes
    Decimal Impuesto;                  // general rate, percent
    Decimal Impuesto2;                 // second (special) rate, percent
};

const ListaColumnas<DatosVariacionImpuesto>& columnasVariacionImpuesto();

// The two rates in force, and the period they come from.
struct TasasVigentes {
    Decimal general;
    Decimal especial;
    QDate desde;
    QDate hasta;   // null while the period is open
};

class TasasImpuesto {
public:
    explicit TasasImpuesto(Conexion& c) : c_(c) {}

    // The rates in force on day `dia`, or nullopt when no period covers it.
    std::optional<TasasVigentes> delDia(const QDate& dia);
    // The rates of a whole month: the period that covers its first and its
    // last day; nullopt when none does (also when a new period begins
    // within the month) or when the month is not valid.
    std::optional<TasasVigentes> delMes(int mes, int ano);
    // The latest period (greatest FechaDesde), or nullopt on an empty table.
    std::optional<DatosVariacionImpuesto> ultimo();

    // The rates as typed, read as numbers in the workstation's locale: a
    // rate of 100 or more is refused ("El valor del impuesto debe ser menor
    // al 100 %!" / "...impuesto2...", exclamation, focus on its box), the
    // general rate first; a text that is no number is a failed save.
    // On success `general` and `especial` hold the rates, rounded to two
    // decimals.
    static Resultado ValidarImpuestos(const QString& textoGeneral, const QString& textoEspecial, Decimal& general,
                                      Decimal& especial);

    // A new period from `d.FechaDesde` (nuevo) or new rates for the period
    // that starts on that day (a modification; its dates stay). A new
    // period must start after the latest one's first day; it closes the
    // open period on its eve, in the same transaction. A modification
    // that finds no period starting on that day writes nothing and says so.
    Resultado guardar(const DatosVariacionImpuesto& d, bool nuevo);

    // The window's statements: the latest row, and every row, with the
    // rates as General / Especial.
    static QString sqlBusqueda();
    static QString sqlPrimero(const Dialecto& d);

private:
    std::optional<TasasVigentes> leer(const QDate& desde, const QDate& hasta);

    Conexion& c_;
};

} // namespace lib
