#pragma once
// The payroll runs of the payroll interface window: the fortnight payroll
// (CopiarNomina), the vacations (CopiarVacaciones) and the severance
// settlements (CopiarLiquidacion), posted from the payroll database into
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
// - vacations: the pending 'VC' documents starting on or before "Hasta";
//   the net pay always per employee; the voucher in the month of "Hasta".
// - settlements: the pending settlements registered and ended on or before
//   "Hasta"; per settlement its concept lines and its net line.

#include <QDate>
#include <QString>
#include <QStringList>

#include "interfaces/corrida.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// The payroll period that holds `fecha`: 1-15 or 16-end of month. Only
// frequency 1 (fortnightly) is defined; any other leaves both unchanged.
void CalcularPeriodoSegunFrequenciaNomina(QDate& desde, QDate& hasta, const QDate& fecha, int frecuencia);

struct ParametrosNomina {
    QDate desde, hasta;            // the window's dates
    bool consolidado = true;       // "Consolidado": every payroll company of the head company
    QString empresaActual, matrizActual, usuario;
    QString equipo, direccionIp;
    QString formulario = QStringLiteral("frmInterContable");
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

private:
    enum class Clase { Nomina, Vacaciones };
    SalidaCorrida copiarDocumentos(Clase clase);
    template <class F> SalidaCorrida correr(const QString& palabra, F&& cuerpo);
    Conexion& c_;
    Conexion& n_;
    ParametrosNomina p_;
    CorridaInterfaz::Progreso progreso_;
};

} // namespace lib
