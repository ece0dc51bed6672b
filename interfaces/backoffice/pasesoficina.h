#pragma once
// What the passes of the back-office window share: their parameters, their
// outcome, the period they read and the SQL pieces their portable source
// queries use.
//
//   ParametrosOficina p{desde, hasta, sesion().EmpresaActual, sesion().MatrizActual, ...};
//   const PeriodoOficina per = periodoOficina(p.desde, p.hasta);
//   oficina.consultar("SELECT ... FROM VENTAS WHERE Fecha >= ? AND Fecha < ?", {per.desde, per.hastaExcluido});
//   "SELECT " + diaOficina(oficina, "VENTAS.Fecha") + ", " + centimosOficina("TotalMercancia") ...
//
// The period is half-open, whole days: from 00:00:00 of the from date to
// (excluded) 00:00:00 of the day after the to date, so that no moment of
// the chosen days falls outside it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "interfaces/corrida.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct ParametrosOficina : PuestoCorrida {
    QDate desde, hasta;                 // the window's dates
    QString nombreEmpresa;              // NombreEmpresaActual
    QString formulario = QStringLiteral("frmInterfazContableOzmar");
};

struct SalidaOficina {
    enum Estado { Contabilizado, NadaPendiente, Rechazado, Fallido, Cancelado };
    Estado estado = Fallido;
    Resultado resultado;                // the closing message (empty: none)
    QStringList avisos;                 // shown one by one before it (each missing code of a list)
    int comprobantes = 0;
    qint64 lineas = 0, filas = 0;       // lines written, source rows posted
};

struct PeriodoOficina {
    QDateTime desde, hastaExcluido;
};
PeriodoOficina periodoOficina(const QDate& desde, const QDate& hasta);

// The lock and source-record name of the back-office passes.
inline const QString kInterfazOficina = QStringLiteral("OZMAR");

// The day of a date-time column, as a date value.
QString diaOficina(const Conexion& c, const QString& columna);
// An amount column (NUMERIC) as whole cents, exact on both engines.
QString centimosOficina(const QString& columna);

} // namespace lib
