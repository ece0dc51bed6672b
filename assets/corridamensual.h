#pragma once
// What the two monthly adjustment runs share: the company they run for,
// the month they propose (the one after the company's latest control row
// of their kind) and that month's figure in their rate table (IPC for the
// inflation adjustment, TRM for the exchange difference); and, for their
// windows, the proposal with the user asked for the month when the company
// has never run the adjustment.
//
//   AjusteYDepreciacion a(c, empresa, matriz, usuario);   // a CorridaMensual
//   const MesPropuesto p = proponerMes(a);                 // may ask "Tipee el Año a Ajustar."
//   if (!p.valor) ...                                      // no figure for the month

#include <QString>
#include <optional>

#include "company/controlajuste.h"
#include "company/indicesmensuales.h"
#include "database/monto.h"

namespace lib {

class Conexion;

class CorridaMensual {
public:
    CorridaMensual(Conexion& c, QString empresa, QString matriz, QString usuario, QString tipoAjuste, TablaIndices tabla);
    // The month after the company's latest control row of the kind;
    // nullopt when it has none.
    std::optional<MesAno> mesAProcesar();
    // The month's figure; nullopt when the table has none for it, and for
    // an exchange rate of 0 (a month of the year nobody keyed).
    std::optional<Decimal> valorDelMes(MesAno m);

protected:
    Conexion& c_;
    QString empresa_, matriz_, usuario_;

private:
    QString tipoAjuste_;
    TablaIndices tabla_;
};

struct MesPropuesto {
    MesAno mes;                      // 0/0 when the user gave none
    std::optional<Decimal> valor;    // the month's figure
};
// The month to propose and its figure. With no control row the user is
// asked for the year ("Tipee el Año a Ajustar.", title "Año") and the month
// ("Tipee el Mes a Ajustar.", title "Mes"); an empty or non-numeric answer
// leaves 0. A read that fails counts as no row, or as no figure.
MesPropuesto proponerMes(CorridaMensual& corrida);

} // namespace lib
