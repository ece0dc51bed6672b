#pragma once
// Opening an accounting year: the month locks (PERIODO), the voucher
// numbering (CORRCOMPROBANTE) and the monthly exchange rates and price
// indexes (TRM, IPC) of a new year. Every statement inserts only the rows
// the new year lacks, so a repeated run adds nothing twice.

#include <QString>
#include <functional>

#include "services/resultado.h"

namespace lib {

class Conexion;

struct ConteoAnoNuevo {
    int correlativos = 0; // CORRCOMPROBANTE rows inserted
    int periodos = 0;     // PERIODO rows inserted
    int tasas = 0;        // TRM rows inserted
    int indices = 0;      // IPC rows inserted
    int total() const { return correlativos + periodos + tasas + indices; }
};

// Copies year `origen` into year `nuevo`, on the caller's open transaction
// (the caller owns it and its messages): the numbering rows (same type,
// company, head company, Continuo and NumeroContinuo, month counters 0),
// the month locks (all months open), and the exchange rates and price
// indexes of the months `nuevo` lacks. Throws ErrorBD on failure.
ConteoAnoNuevo AbrirAnoSiguiente(Conexion& c, int origen, int nuevo);

// The year-end closing's opening of the next year for one company, on the
// caller's transaction: its numbering rows and its month locks of `origen`
// that `nuevo` lacks (all months open, counters 0, Continuo and
// NumeroContinuo kept). Other companies are left as they are, whatever
// rows they have, and the rate tables are not copied: each month's price
// index and exchange rate is entered for its own month. Throws ErrorBD.
ConteoAnoNuevo AbrirAnoSiguiente(Conexion& c, const QString& empresa, const QString& matriz, int origen,
                                 int nuevo);

// The year of the company's last closing date (EMPRESA.Ano), moved by the
// year-end closing only. Returns the rows changed.
int fijarAnoCierreEmpresa(Conexion& c, const QString& empresa, const QString& matriz, int ano);

// Does any PERIODO row exist for the year?
bool ExisteAnoPeriodo(Conexion& c, int ano);

// The year proposed by the next-year window: the highest PERIODO year + 1,
// or the year of `hoy` when there is none.
int AnoPropuesto(Conexion& c, int anoHoy);

// The next-year generation of the window, in its own transaction: the copy
// from the year before `nuevo`, then the completions that give every voucher
// type and company that still lack them zero numbering rows and open month
// locks for `nuevo`. `avance` (may be empty) is told each step's message.
// A database failure rolls back and gives the save message.
class GeneracionPeriodo {
public:
    using Avance = std::function<void(int paso, const QString& mensaje)>;
    explicit GeneracionPeriodo(Conexion& c) : c_(c) {}
    // Whether the typed year can be generated: refused when it is not four
    // digits, or when its previous year has no month locks while other
    // years have some (the years between would be skipped).
    Resultado validar(const QString& anoTexto);
    // On success *conteo (when given) holds the rows inserted.
    Resultado generar(int nuevo, const Avance& avance = {}, ConteoAnoNuevo* conteo = nullptr);

private:
    ConteoAnoNuevo copiarYCompletar(int nuevo, const Avance& avance);

    Conexion& c_;
};

} // namespace lib
