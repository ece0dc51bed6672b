#pragma once
// The payroll runs of the payroll interface window: the fortnight payroll
// (CopiarNomina), the vacations (CopiarVacaciones) and the severance
// settlements (CopiarLiquidacion), the profit sharing, the bonuses and the
// seniority provisions, posted from the payroll database into
// the journal as "030" vouchers, one per payroll company, through the
// interface engine (interfaces/corrida.h): all or nothing, each source
// document marked exactly when its amounts were written, never twice.
//
//   ContabilizacionNomina n(Conexion::principal(), nomina, parametros);
//   n.fijarProgreso([&](const QString& etapa, qint64 hecho, qint64 total) { ...; return !cancelado; });
//   const SalidaCorrida s = n.CopiarNomina();
//   s.resultado.mostrar(this);   // "El proceso ha finalizado." / nothing pending / refusal / failure
//
// What each run selects:
// - fortnight: the pending 'NM' documents whose period is exactly the
//   window's (each date compared as a day), of the payroll companies of the
//   range; per payroll company its own concept lines (a total per concept
//   and sign; per employee for receivables) and its net pay on 250501 (per
//   employee; one total with third party 0000486 for a company of Tipo 2);
//   then the bank summary of the deposits among those documents whose
//   payroll company posts into the head company.
// - profit sharing (CopiarUtilidad, table Utilidad) and its complement
//   (CopiarUtilidadComplemento, table UtilidadComplemento): the pending
//   rows whose period is exactly the window's; per payroll company the
//   expense (510560006 when it posts into its head company, else
//   520560006), the INCE and FAOV contributions (237005, the two public
//   bodies) and per employee the net payable (250501), the advance
//   (131001) and the income tax withheld (236505001); dated day 15 of
//   the working month. A complement row whose difference is 0 has
//   nothing to post and is only marked.
// - bonuses (CopiarBonificaciones, table BONO) of the chosen type: the
//   pending bonuses whose period lies within the window's, of active
//   payroll companies, of workers not retired before the month of
//   "Desde"; per payroll company the type's expense account with the
//   total and per employee 250501 with his bonuses to the cent.
// - seniority provisions (CopiarProvisiones, window
//   frmInterfazContableProvisiones): the month's pending 'IT' movements
//   of MOVPRESTACION of the payroll companies posting into the current
//   company, four lines each (deposit on the expense account and 261005,
//   interest on the other expense account and 261010), in one "032"
//   voucher of the head company dated the month's last day.
// - vacations: the pending 'VC' documents starting on or before "Hasta";
//   the net pay always per employee; the voucher in the month of "Hasta".
// - settlements: the pending settlements registered and ended on or before
//   "Hasta"; per settlement its concept lines and its net line.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "interfaces/corrida.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// The payroll period that holds `fecha`: 1-15 or 16-end of month. Only
// frequency 1 (fortnightly) is defined; any other leaves both unchanged.
void CalcularPeriodoSegunFrequenciaNomina(QDate& desde, QDate& hasta, const QDate& fecha, int frecuencia);

// The month of a provisions run: its last day (the voucher date), its
// word in the description ("FEBRERO ") and the document ("29-02-2028").
// Empty for a month outside 1-12.
struct MesProvision {
    QDate fecha;
    QString palabra, documento;
};
std::optional<MesProvision> mesProvision(int mes, int ano);

struct ParametrosNomina : PuestoCorrida {
    QDate desde, hasta;            // the window's dates
    bool consolidado = true;       // "Consolidado": every payroll company of the head company
    QString formulario = QStringLiteral("frmInterContable");
    int mesProceso = 0, anoProceso = 0; // the working month (0: the month of "Hasta")
    int tipoBonificacion = 0;      // 1 to 4, the position in the bonus-type list + 1
    QString diasBonificacion;      // "15" or "30" (type 1 only); empty = none chosen
};

struct SalidaCorrida {
    enum Estado { Contabilizado, NadaPendiente, Rechazado, Fallido, Cancelado };
    Estado estado = Fallido;
    Resultado resultado;
    QStringList avisos;            // shown before the outcome (the bank summary's)
    int comprobantes = 0;
    qint64 lineas = 0, documentos = 0;
};

class ContabilizacionNomina {
public:
    ContabilizacionNomina(Conexion& contable, Conexion& nomina, ParametrosNomina p)
        : c_(contable), n_(nomina), p_(std::move(p))
    {
    }
    void fijarProgreso(CorridaInterfaz::Progreso p) { progreso_ = std::move(p); }

    SalidaCorrida CopiarNomina();
    SalidaCorrida CopiarVacaciones();
    SalidaCorrida CopiarLiquidacion();
    SalidaCorrida CopiarUtilidad();
    SalidaCorrida CopiarUtilidadComplemento();
    SalidaCorrida CopiarBonificaciones();
    // The head-office and branch variants differ in the expense accounts
    // only: the current company other than its head company is a branch.
    SalidaCorrida CopiarProvisiones(int mes, int ano);

private:
    enum class Clase { Nomina, Vacaciones };
    SalidaCorrida copiarDocumentos(Clase clase);
    SalidaCorrida copiarUtilidad(bool complemento);
    // A run inside the engine's frame: its turn, its progress, and every
    // failure turned into the outcome (contabilizacion.cpp).
    SalidaCorrida correr(const std::function<SalidaCorrida(CorridaInterfaz&)>& cuerpo);
    Conexion& c_;
    Conexion& n_;
    ParametrosNomina p_;
    CorridaInterfaz::Progreso progreso_;
};

} // namespace lib
