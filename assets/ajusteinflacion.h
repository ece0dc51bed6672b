#pragma once
// The monthly inflation adjustment with the depreciation of the fixed
// assets: the two routines of the run and the run itself.
//
// AjustePorInflacion restates by the month's price index (IPC.Porcentaje,
// a percentage) the balance at the end of the previous month (within the
// fiscal year, its opening balances included, as the statements read it) of every
// detail account the chart flags AjusteInflacion that is not a fixed-asset
// account: the adjustment goes to the account's CuentaAjuste (the account
// itself when it has none) against its CuentaCorrMonetAjust, in the
// month's adjustment voucher (the type flagged AjustePorInflacion,
// document type 'AJ', dated the month's last day).
//
// AjusteActivoFijo continues that voucher with the assets and posts the
// depreciation voucher (the type flagged Depreciacion, document 'DP'). For
// each asset in service of the company, bought by the month's end and not
// yet depreciated over its whole term (MesDepreciacion months):
//   ValorRealHistorico    its cost: the debit less the credit of its own
//                         lines on its account, adjustments left out;
//   AjusteAcumulado       the adjustments of the months before;
//   AjustadoMesAnterior   cost + AjusteAcumulado;
//   Ajuste                AjustadoMesAnterior x IPC % (none in the month
//                         it was bought);
//   ValorRealAjustado     AjustadoMesAnterior + Ajuste;
//   DepreciacionAjustar   the accumulated depreciation before the month;
//   AjusteDepreciacion    DepreciacionAjustar x IPC %;
//   Depreciacion          straight line: what is left to depreciate of the
//                         adjusted value over the months left of its term,
//                         never below zero (the last month takes the rest);
//   DepreciacionAcumulada DepreciacionAjustar + AjusteDepreciacion + Depreciacion.
// Each amount is rounded half away from zero to the cent. The asset's
// account gives the other accounts: CuentaAjuste (its adjusted value, the
// account itself when empty) against CuentaCorrMonetAjust, CuentaGastos
// against CuentaDepAcumulada for the depreciation, and
// CuentaCorrMonetAjustDep against CuentaDepAcumuladaAjus (CuentaDepAcumulada
// when empty) for the depreciation's adjustment. The asset's lines carry
// its serial and TipoMovActivo 4, as the voiding recognises them.
// It writes the asset rows (MOVAJUSTEDEPRECACTIVOFIJO) and the month's
// 'IPC' row of CONTROLAJUSTE.
//
// Both run on the caller's connection, inside the caller's transaction,
// and throw ErrorBD: a locked month, a voucher type not defined, an
// account link missing, a month already adjusted (Duplicado).
//
//   AjusteYDepreciacion a(c, empresa, matriz, usuario);
//   const MesPropuesto p = proponerMes(a);              // the month and its index
//   ComprobantesAjuste v;
//   const Resultado r = a.ejecutar(p.mes, *p.valor, &v); // one transaction

#include <QDate>
#include <QString>
#include <optional>

#include "assets/corridamensual.h"
#include "company/controlajuste.h"
#include "database/monto.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// The document lines of an asset's depreciation and adjustment.
constexpr int kTipoMovActivoDepreciacion = 4;

struct SalidaAjustePorInflacion {
    QString NumCompAjus;        // the adjustment voucher's number, "0" while it has no line
    int DecrementarAjuste = 0;  // 1: no number drawn yet; the second routine draws it when it writes a line
    int Linea = 0;              // the last line written in the voucher
};
SalidaAjustePorInflacion AjustePorInflacion(Conexion& c, const QString& Ano, const QString& Mes, const Decimal& IPC,
                                            const QString& Matriz, const QString& Empresa, const QString& Usuario,
                                            const QDate& HastaMov, const QDate& Hasta);

struct SalidaAjusteActivoFijo {
    QString NumCompAju;   // the adjustment voucher, "0" when the month had nothing to adjust
    QString NumCompDep;   // the depreciation voucher, "0" when nothing depreciated
};
SalidaAjusteActivoFijo AjusteActivoFijo(Conexion& c, const QString& Ano, const QString& Mes, const Decimal& IPC,
                                        const QString& Matriz, const QString& Empresa, const QString& Usuario,
                                        int DecrementarAjuste, const QString& NumCompAjus, const QDate& Hasta,
                                        int Linea);

// The depreciation arithmetic of one asset for one month (no database).
struct EntradaDepreciacion {
    Monto historico;                 // ValorRealHistorico
    std::optional<DatosMovAjusteDeprec> anterior;   // the asset's row of the month before
    Decimal ipc;
    bool compradoEnElMes = false;
    int mesesRestantes = 0;          // of its term, this month included (> 0)
};
DatosMovAjusteDeprec calcularDepreciacion(const EntradaDepreciacion& e);

struct ComprobantesAjuste {
    QString ajuste, depreciacion;
};

class AjusteYDepreciacion : public CorridaMensual {
public:
    AjusteYDepreciacion(Conexion& c, QString empresa, QString matriz, QString usuario);
    // Both routines in one transaction: all of the month or nothing. A
    // failure is told as the save failure ("Registro duplicado!" for a
    // month already adjusted, else "Registros no se guardaron!" with the
    // reason).
    Resultado ejecutar(MesAno m, const Decimal& ipc, ComprobantesAjuste* salida = nullptr);
};

} // namespace lib
