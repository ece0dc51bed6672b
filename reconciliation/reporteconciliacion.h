#pragma once
// The record source of the reconciliation report (crpConciliacion.rpt):
// the same 22 columns for each list, every value bound.
//
//   const OrigenReporte o = origenConciliacion(ListaConciliacion::SinConciliarEmpresa, datos);
//   ImprimirReporte(o, ruta + "/crpConciliacion.rpt", "Conciliación", 0, 1, QString(), true, 1, QString());
//
// The lists are what the reconciliation window lists: the company lines of
// the working month pending or for review; the statement lines from the
// first day of the fiscal year to the month's last day still to reconcile
// (an open line of an earlier month is on screen and so on paper). The
// review lists hold the lines for review of each side, each under its own
// title. "Conciliación Bancaria" prints the four lists together, one
// section each.
//
// Columns: 1-8 the company header (long layout), 9 account, 10 its name,
// 11 and 12 the month's first and last day (dd/mm/yyyy), 13 date, 14 and 15
// voucher type and number (of the matched voucher for a statement line),
// 16 document type, 17 document, 18 description, 19 the printing user,
// 20 amount (cents), 21 the voucher's author (empty for a statement line),
// 22 the section's title, 23 its order.

#include <QDate>
#include <QString>

#include "reports/imprimir.h"

namespace lib {

enum class ListaConciliacion : int {
    SinConciliarEmpresa = 0,
    SinConciliarBanco = 1,
    RevisarEmpresa = 2,
    RevisarBanco = 3,
    Todas = 4,
};

struct DatosReporteConciliacion {
    QString empresa, matriz, cuenta;
    QDate inicioEjercicio, desde, hasta;
    QVariantList encabezado;   // valoresEncabezadoLargo (reports/encabezado.h)
    QString usuario;
    // The session's company, month, user and header, and the account.
    static DatosReporteConciliacion deLaSesion(Conexion& c, const QString& cuenta);
};

QString tituloLista(ListaConciliacion l);
OrigenReporte origenConciliacion(ListaConciliacion l, const DatosReporteConciliacion& d);

} // namespace lib
