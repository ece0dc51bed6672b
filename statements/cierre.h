#pragma once
// When the profit and loss and the trial-balance windows offer their
// closing box: only in a company's closing month whose year-end closing
// voucher ('099') is posted.

#include <QString>
#include <optional>

namespace lib {

class Conexion;

enum class CasillaDeCierre {
    AntesDelCierre, // P&L "Visualizar antes del cierre del ejercicio": hidden means checked
    SinCierre       // trial balance "Visualizar sin cierre del ejercicio": hidden keeps its value
};

struct EstadoCasilla {
    bool visible = false;
    std::optional<bool> marcada;  // nullopt: the box keeps its value
    bool operator==(const EstadoCasilla&) const = default;
};

// The box for the year typed and the chosen month, given the company's
// closing month and whether its closing voucher is in that month (nullopt:
// the question could not be answered).
EstadoCasilla casillaDeCierre(CasillaDeCierre casilla, const QString& anoTexto, int mes, int mesCierre,
                              std::optional<bool> hayCierre);

// The same, asking the database (the current company's own lines, the
// closing voucher anywhere in the chosen month). A failure is not told:
// the box ends hidden.
EstadoCasilla VerificarCierreEjercicio(Conexion& c, CasillaDeCierre casilla, const QString& empresa,
                                       const QString& matriz, const QString& anoTexto, int mes);

} // namespace lib
