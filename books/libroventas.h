#pragma once
// The fiscal sales book ("Libro de Ventas (Impresora Fiscal)") of the head
// company: the book lines of the range read from the daily sales vouchers
// of the interfaces (the VW_LIBROVENTAS_CONSOLIDADO functions), gathered
// into the book's lines (#LIBROVENTA's rows, here a vector) and formed into
// the six blocks of the record source, in one of two rate sets: 12/10/9/7
// for ranges that end before 1 September 2018, 16 for later ones.
//
// The daily sales vouchers this book reads (the shape the store and
// back-office interfaces post): a '009' voucher per company and day whose
// lines on the accounts of a sales-book class (CuentaLibroVentas) carry
//   Documento   the range of invoice (or credit-note) numbers the line
//               covers, "first-last" (a customer's invoice: its number,
//               also written as a range);
//   Documento2  the fiscal printer's serial; Documento3 the Z report;
//   Tercero     '*' (or a store's 999999999, the buyers who are not
//               taxpayers) on the printer's day summary, the customer
//               otherwise;
//   the rate    PorcentajeImpuesto (PorcentajeImpuesto2 on the
//               second-rate classes 2 and 4).
// A credit on class 1 or 2 is a sale's tax, a debit on 1 to 4 a return's;
// the base of a tax is the sales line of the same day voucher, documents,
// side and rate (an invoice "FV" of a range of numbers on an account of no
// sales-book class: the interfaces post the day's sales of a register as
// one such line per rate), and is worked back from the tax only where the
// voucher has none; such a sales line at 0, or one without its tax, is an
// exempt sale (or return) of its own, or a base whose tax is 0;
// a credit on class 6 an exempt sale, a debit on class 9 an exempt return;
// a debit on class 8 the IVA withheld by a customer (Documento its
// withholding voucher, Documento2 the invoice it affects), from any
// voucher. The lines of the head company's own summaries are named
// "CASA MATRIZ", a store's summary lines by the store's name; a day
// summary has no Rif.
//
// The functions, each for the head company and the range (both days
// included), one row per line (the rate set 16 leaves the per-rate
// columns at 0):
//   VW_LIBROVENTAS_CONSOLIDADO_TIENDAS   the stores' (branches') '009' lines
//   VW_LIBROVENTAS_CONSOLIDADO           the head company's '009' lines and
//                                        its customers' withholdings
//   VW_LIBROVENTAS_CONSOLIDADO_SIN_INTERFAZ  every sales-book line of the
//                                        head company (vouchers keyed by
//                                        hand), but the '007' vouchers
//
// The book (ConsolidadoVentas::lineas) is, with "Consolidado", the stores'
// lines without Rif, then the head company's lines (of the interfaces'
// function when a line of the range carries a range of numbers,
// ExisteMovimientoLibroVentas; else of the hand-keyed function), the lines
// of one document, printer, Z report, kind and rate summed into one.
//
// Rows of the record source (filas), G the general rate of the set:
//   1 customer sales, 2 customer returns, 3 customer withholdings,
//   4 head-office sales, 5 head-office returns, 6 head-office withholdings,
// each block's amounts at G and 0 in TotalMercancia ... PorcentajeImpuesto,
// at 10, 9 and 7 in their own columns (rate set 12/10/9/7), at any other
// rate in the four "Otra" columns after Tipo. A customer's sale row sums
// the lines of its day, printer and invoice range (its exempt sales and
// per-rate amounts too); a customer's return row those of its credit-note
// range, its rate taken from any return of the day and printer at G or 0;
// the head-office rows sum the day and printer (their own lines: the
// customers' invoices of the same printer print on their rows only).
//
// Every text column of the header and the record source keeps the names
// and order the layouts bind.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "books/comun.h"
#include "database/monto.h"
#include "database/recordset.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// The two rate sets.
enum class TasasLibroVentas { De12, De16 };
// The set of a range: by its last day ("yyyymmdd" before "20180901": 12).
TasasLibroVentas tasasDelRango(const QDate& hasta);
// The first day of the rate set 16.
inline const QDate InicioTasas16(2018, 9, 1);
// A range that crosses the change of the rate set is refused, naming the
// day of the change: the book's columns hold one set, and the other side's
// sales would print in none.
Resultado rangoDeUnJuegoDeTasas(const QDate& desde, const QDate& hasta);

// The book reads its lines through the sales-book roles of the accounts
// (CuentaLibroVentas). When the range has '009' day vouchers of the
// company (of every company of the group with `consolidado`) but no
// account carries a sales-book role, the book would come out empty: a
// rejection that names the roles the IVA accounts need.
Resultado rolesDelLibroVentas(Conexion& c, const QString& matriz, const QString& empresa, bool consolidado,
                              const QDate& desde, const QDate& hasta);

// One line of the book (a row of the functions, and of #LIBROVENTA).
struct LineaLibroVentas {
    QDate Fecha;
    QString Rif, NombreTercero, FacturaInicialFinal, NotaCreditoInicialFinal, Serie, ReporteZ;
    Monto TotalMercancia, TotalImpuesto, TotalVentaNotaCredito;
    Decimal PorcentajeImpuesto;
    QString ComprobanteRetencion, DocumentoAfectado;
    Monto MontoRetenido;
    QString Tipo;  // "V", "D", "R"
    Monto VExenta;
    // rate set 12/10/9/7: the base and the tax of a line at 10, 9, 7
    Monto TotalMercanciaTasa10, TotalMercanciaTasa9, TotalMercanciaTasa7;
    Monto TotalImpuesto10, TotalImpuesto9, TotalImpuesto7;
};

inline const QString NombreCasaMatriz = QStringLiteral("CASA MATRIZ");

QVector<LineaLibroVentas> VW_LIBROVENTAS_CONSOLIDADO_TIENDAS(Conexion& c, const QString& matriz, const QDate& desde,
                                                             const QDate& hasta, TasasLibroVentas t);
QVector<LineaLibroVentas> VW_LIBROVENTAS_CONSOLIDADO(Conexion& c, const QString& matriz, const QDate& desde,
                                                     const QDate& hasta, TasasLibroVentas t);
QVector<LineaLibroVentas> VW_LIBROVENTAS_CONSOLIDADO_SIN_INTERFAZ(Conexion& c, const QString& matriz,
                                                                 const QDate& desde, const QDate& hasta,
                                                                 TasasLibroVentas t);

// The book lines of a branch: its '009' lines and its customers'
// withholdings, the lines of one document, printer, Z report, kind and
// rate summed into one.
QVector<LineaLibroVentas> lineasVentasSucursal(Conexion& c, const QString& matriz, const QString& sucursal,
                                               const QDate& desde, const QDate& hasta);
// The lines of one document, printer, Z report, kind and rate as one
// (appended to `en`).
void agruparLineas(const QVector<LineaLibroVentas>& de, QVector<LineaLibroVentas>& en);

// A line of the company in the range, on a sales-book account, with an
// amount and a range of numbers ("-" in Documento).
bool ExisteMovimientoLibroVentas(Conexion& c, const QString& matriz, const QString& empresa, const QDate& desde,
                                 const QDate& hasta);

struct ConsultaLibroVentas {
    QString matriz;
    bool consolidado = false;
    bool porFecha = true;     // "Fecha"; false: "Caja" (by printer)
    QDate desde, hasta;
    TasasLibroVentas tasas = TasasLibroVentas::De16;

    QVariantList argumentos() const;
    // std::invalid_argument, also for a range across the change of the
    // rate set (rangoDeUnJuegoDeTasas)
    static ConsultaLibroVentas desdeArgumentos(const QVariantList& a);
};

class ConsolidadoVentas {
public:
    explicit ConsolidadoVentas(Conexion& c) : c_(c) {}
    // #LIBROVENTA: the book's lines.
    QVector<LineaLibroVentas> lineas(const ConsultaLibroVentas& q);
    // The six blocks, ordered.
    // The header names the head company from its own row (empresaDelLibro).
    static Recordset filas(const QVector<LineaLibroVentas>& lineas, const ConsultaLibroVentas& q,
                           const EmpresaLibro& empresa);
    Recordset filas(const ConsultaLibroVentas& q);
    static QStringList columnas(TasasLibroVentas t);

private:
    Conexion& c_;
};

// The layout of the book by the highest rate of its lines: rate set 12
// "crpLibroVentasFiscal12" (12), "crpLibroVentasFiscal1210" (10),
// "crpLibroVentasFiscal1297" (9, 7 or 0), none for any other; rate set 16
// "crpLibroVentasFiscal1612". Without the ".rpt".
std::optional<QString> reporteLibroVentasFiscal(const QVector<LineaLibroVentas>& lineas, TasasLibroVentas t);
// The highest rate of the lines (0 when none).
Decimal tasaMayor(const QVector<LineaLibroVentas>& lineas);

inline const QString RutinaLibroVentasConsolidado = QStringLiteral("LibroVentasConsolidado");
void registrarRutinaLibroVentasConsolidado();

} // namespace lib
