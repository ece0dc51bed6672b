#pragma once
// The monthly exchange-difference adjustment.
//
// AjusteDiferenciaenCambio restates at the month's rate (TRM.Valor) the
// balance of every detail account the chart flags AjustDifCambio: the
// account's foreign-currency balance (DebitoUS - CreditoUS) times the rate,
// rounded to the cent, is what its local balance must read; the
// difference is posted on the account against IngresoDiferenciaCambio (a
// gain) or GastoDiferenciaCambio (a loss) of PARAMETRO, in one voucher of
// the type flagged AjusteDifCambio dated FechaDeAjuste. Both balances are
// read within the fiscal year, its opening balances ('999') included, as
// the statements read them; the year is the one FechaInicio opens, or the
// one before when FechaInicio falls after the month (the closing month).
// Restating the whole balance every month carries each month from the
// previous adjustment's rate to the new one, and takes the month's new
// lines from their own rate. The 'TRM' control row of the month is written
// with it. FechaDeAjusteAnterior is part of the caller's contract only.
//
// Runs on the caller's connection inside the caller's transaction; codes 1
// and 2 come back before anything the caller keeps is written (the month's
// control row, written first, goes back with the caller's rollback), and a
// failure while writing throws ErrorBD (the caller rolls back and tells
// code 2). A month that another workstation adjusts at the same time is
// code 1, as one adjusted before.
//
//   DiferenciaEnCambio d(c, empresa, matriz, usuario);
//   const MesPropuesto p = proponerMes(d);                 // the month and its rate
//   const SalidaCambio r = d.ejecutar(p.mes, *p.valor, mesCierre);
//   mensajeCambio(r.control)                             // the window's message

#include <QDate>
#include <QString>
#include <optional>

#include "assets/corridamensual.h"
#include "company/controlajuste.h"
#include "database/monto.h"

namespace lib {

class Conexion;

enum class ControlCambio : int {
    Ajustado = 0,     // the month is adjusted
    YaAjustado = 1,   // the month was adjusted before
    ErrorAjuste = 2,  // the adjustment failed: nothing written
};

struct SalidaCambio {
    QString NumeroComp = QStringLiteral("0");
    int ControlError = int(ControlCambio::ErrorAjuste);
    QString motivo;   // why it failed, for code 2
};

SalidaCambio AjusteDiferenciaenCambio(Conexion& c, const QString& Empresa, const QString& Matriz,
                                      const QDate& FechaInicio, const QDate& FechaDeAjuste,
                                      const QDate& FechaDeAjusteAnterior, const Decimal& TasaMes,
                                      const QString& Usuario);

// The window's message of a code: "Proceso Finalizado!", "Este Mes ya Esta
// ajustado!", "Error al Ajustar!"; any other code "Error al Ajustar!" and
// the code.
QString mensajeCambio(int control);

class DiferenciaEnCambio : public CorridaMensual {
public:
    DiferenciaEnCambio(Conexion& c, QString empresa, QString matriz, QString usuario);
    // The routine in its own transaction, rolled back unless it answers 0.
    SalidaCambio ejecutar(MesAno m, const Decimal& tasa, int mesCierre);
};

} // namespace lib
