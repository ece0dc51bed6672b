#pragma once
// The auxiliary-ledger engine: one computation for the whole family of
// ledgers by account and third party, the monthly ledger, the balances by
// third party, the annual ledger and its detailed form, and the ledger of
// one account of a chosen company. A VarianteLibro says what sets a ledger
// apart; a ConsultaLibro holds the values of one run.
//
// What every ledger of the family computes, over the posted lines of the
// company scope (head company, and the current company, a chosen one, or
// the group) within the account and third-party ranges:
//
//  * Dates. D1 is the first day of the first month, FS the first day of
//    the fiscal year that holds D1 (January 1 when the company has no
//    closing month). When D1 = FS (the first month of the fiscal year) the
//    opening is the opening voucher '999' dated in that month; otherwise
//    every line from FS to the day before D1, '999' included.
//  * Pairs. Every pair of account and third party with lines in the
//    opening span or in the period has an opening (0 when none) and is
//    listed once with its lines of the period (never '999' lines, and only
//    lines whose voucher and document types are catalogued), and a filler
//    row (type '0', number '0', line 1, cost centre '*', dated at the run,
//    zero amounts), so that a pair with only an opening prints too. A pair
//    whose account or third party is not catalogued is not listed; the
//    totals count it all the same.
//  * Totals. Openings and period debits and credits of the pair, of the
//    account and of the report, summed as Monto in memory. Totals are kept
//    apart from the codes: a third party coded like any marker ("N1",
//    "ST", "") is an ordinary third party.
//
// The rows come from two plain grouped queries on bound values (the
// openings by pair, the period's lines), and the names of the catalogue
// rows they meet; each ledger's columns, in the order its layout reads
// them, follow from the variant.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "database/recordset.h"
#include "services/codigos.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

struct VarianteLibro {
    // The columns handed to the layout.
    enum class Forma {
        Auxiliar,       // 37 columns: the monthly ledger (and the branch ledger)
        Anual,          // 39 columns: a range of months
        Detallado,      // 43 columns: the range with each line's company and documents
        SaldosTerceros  // 20 columns: one row per account and per pair, no lines
    };
    // What a consolidated run covers.
    enum class Grupo {
        SinAsterisco,   // every company of the group but '*'
        Completo        // every line of the head company
    };
    enum class Orden {
        Fecha,          // account, third party, date, voucher type, number, line
        Documento       // account, third party, description, document, date, ...
    };

    Forma forma = Forma::Auxiliar;
    Grupo grupo = Grupo::SinAsterisco;
    // Placeholder lines (voucher type or user '*', number '0', line -1)
    // left out everywhere.
    bool sinMarcadores = true;
    // Openings count only lines whose account is in the chart.
    bool aperturaDelPlan = false;
    // Lines that agree in all but their date stay apart.
    bool fechaEnAgrupacion = false;
    // One exact account (ConsultaLibro::cuentaDesde) instead of a range,
    // and no third-party range.
    bool unaCuenta = false;
    // The header names the chosen company (ConsultaLibro::empresa); no
    // consolidated run.
    bool empresaElegida = false;
    Orden orden = Orden::Fecha;

    static VarianteLibro mensual();
    static VarianteLibro saldosPorTerceros();
    static VarianteLibro anual();
    static VarianteLibro detallado();
    static VarianteLibro sucursal(Orden orden);
};

// The header columns of the layouts, and the texts some ledgers print.
struct EncabezadoLibro {
    QString nombreEmpresa, codigoEmpresa, telefono, direccion, matriz, nombreMatriz;
    QString etiquetaId;     // the tax-id label ("RIF")
    QString usuario;        // the user's name (balances by third party)

    static EncabezadoLibro deSesion(const Sesion& s);
};

// The values of one run.
struct ConsultaLibro {
    int ano = 0;                    // the typed year
    int mesDesde = 0, mesHasta = 0; // the month, or the first and last of a range
    int anoDesde = 0, anoHasta = 0; // the years of the range's first and last month (0: ano)
    QString empresa, matriz;        // the company of the run and its head company
    bool consolidado = false;       // the group instead of the company
    QString cuentaDesde, cuentaHasta;
    QString terceroDesde, terceroHasta;
    QDate inicioEjercicio;          // FS; null: January 1 of the first month's year
    EncabezadoLibro encabezado;
    QDateTime momento;              // the run (dates the fillers); null: now

    int primerAno() const { return anoDesde > 0 ? anoDesde : ano; }
    int ultimoAno() const { return anoHasta > 0 ? anoHasta : ano; }
    bool conRangoTerceros() const;
    bool conRangoCuentas() const;

    // The run as the arguments of a report routine, and back. A list of
    // the wrong shape throws std::invalid_argument.
    QVariantList argumentos() const;
    static ConsultaLibro desdeArgumentos(const QVariantList& a);
};

// The dates of a run (see the top of this file).
struct PeriodoLibro {
    QDate desde, hasta;            // the period: D1 to the last day of the last month
    QDate inicioEjercicio;         // FS
    QDate finApertura;             // OE: the last day counted in the opening
    bool primerMes = false;        // D1 = FS: the opening is the '999' lines of the month
};
PeriodoLibro periodoDe(const ConsultaLibro& q);

// FS for a first day of the month: the day after FechaCierreEjercicioAnterior
// of the current company, January 1 of that year when the company has no
// closing month.
QDate inicioEjercicio(Conexion& c, const QDate& primerDia);
// The company's closing month as FechaCierreEjercicioAnterior places it;
// 12 when it has none.
int mesCierre(Conexion& c, const QDate& primerDia);

// The month ranges of the annual ledgers. A calendar-year company (closing
// month 12) prints months D to H of the year Y when D <= H. With another
// closing month c a range is served when it lies in one fiscal year: D <= H
// with H <= c or D > c (year Y), or D > H with D > c >= H (from D of Y - 1
// to H of Y). Refusals: the message, exclamation icon, title "Error", the
// month list to focus. On success the years of the first and last month.
struct RangoMeses {
    int anoDesde = 0, anoHasta = 0;
};
Resultado verificarRangoMeses(int mesCierre, int desde, int hasta, int ano, RangoMeses* rango);

// A WHERE clause built step by step, with its bound values.
struct Condiciones {
    QStringList partes;
    QVariantList valores;
    void agregar(const QString& sql, const QVariantList& v = {});
    QString texto() const { return partes.join(QStringLiteral(" AND ")); }
};
// The ranges of a ledger on the columns of `alias` ("M."): each applies
// only when both its bounds are given (bounds included, codes compared as
// plain text). Third parties first, then accounts.
void agregarRangos(Condiciones& c, const Conexion& con, const ConsultaLibro& q, const QString& alias);

class LibroAuxiliar {
public:
    explicit LibroAuxiliar(Conexion& c) : c_(c) {}

    // The rows of the ledger, in the columns and order of its variant.
    // Database failures throw ErrorBD.
    Recordset filas(const VarianteLibro& v, const ConsultaLibro& q);

    // The column names of each form, in order. The listing forms end with
    // "Relleno" (1 on a pair's filler row), the balances with "TotalCuenta"
    // (1 on an account's total row): the layouts tell those rows by them.
    static const QStringList& columnas(VarianteLibro::Forma f);

private:
    // A listing form (monthly, annual, detailed, branch) in its steps, over
    // one run's state (libroauxiliar.cpp).
    struct Listado;
    Recordset listado(const VarianteLibro& v, const ConsultaLibro& q);
    // The openings, the period's lines and the names of their catalogued
    // voucher and document types.
    void leerPeriodo(Listado& x);
    // Each line to its pair (account, third party), with the pairs' and the
    // run's sums; the opening voucher and uncatalogued types counted out.
    static void sumarLineas(Listado& x);
    // The accounts' sums, the opening grand total and the header values.
    void totalizar(Listado& x);
    // The listed pairs, each with its filler, their lines in print order.
    static void ordenarPares(Listado& x);
    // The rows of the form, written a column at a time.
    static Recordset escribirFilas(Listado& x);
    Recordset saldos(const VarianteLibro& v, const ConsultaLibro& q);
    Conexion& c_;
};

// The routines of the ledgers' reports (RutinasReporte), each run with
// ConsultaLibro::argumentos(); the branch ledger's arguments begin with
// its order ("Documento" or "Fecha").
inline const QString RutinaLibroAuxiliarMensual = QStringLiteral("LibroAuxiliarMensual");
inline const QString RutinaSaldosPorTerceros = QStringLiteral("SaldosPorTerceros");
inline const QString RutinaLibroAuxiliarAnual = QStringLiteral("LibroAuxiliarAnual");
inline const QString RutinaLibroAuxiliarDetallado = QStringLiteral("LibroAuxiliarDetallado");
inline const QString RutinaLibroAuxiliarIva = QStringLiteral("LibroAuxiliarIva");
void registrarRutinasLibros();

} // namespace lib
