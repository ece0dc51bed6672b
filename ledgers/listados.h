#pragma once
// The books and listings read from the ledger and the catalogues: the
// journal book ("Libro Diario"), the open items by third party ("Control de
// Pago"), the voucher reprint ("Comprobantes"), the voucher verification
// list ("Verificar Comprobantes"), the list of third parties ("Terceros")
// and the folio sheets of a bound book ("Foliado de Libro").
//
// Each is one SELECT with its bound values (SentenciaReporte), built from
// the values of one run; the windows fill the run from their controls and
// the session and hand the statement to the report runner. Every value is
// bound: the header texts, the month name, the user's name and the book's
// name too; years, months and numbers as numbers, dates as dates. A
// month runs from its first to its last day (Fecha holds no time).
//
// Voucher types and numbers compare and sort as 64-bit numbers through
// Dialecto::textoAEntero, which gives 0 for a text that is no number: such
// a code sorts among the zeros, by its text, and never makes a list fail.

#include <QDate>
#include <QString>

#include "ledgers/libroauxiliar.h"
#include "reports/encabezado.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// ---------------------------------------------------------------- layouts

inline const QString ReporteLibroDiarioRes = QStringLiteral("crpLibroDiarioRes.rpt");
inline const QString ReporteLibroDiarioDet = QStringLiteral("crpLibroDiarioDet.rpt");
inline const QString ReporteControlPagos = QStringLiteral("crpControldePagos.rpt");
inline const QString ReporteComprobante = QStringLiteral("crpComprobante.rpt");
inline const QString ReporteVerificarComp = QStringLiteral("crpVerificarComp.rpt");
inline const QString ReporteTerceros = QStringLiteral("crprepTercero.rpt");
inline const QString ReporteFoliado = QStringLiteral("crpFoliadoDeLibro.rpt");

inline const QString TituloLibroDiario = QStringLiteral("Libro Diario");
inline const QString TituloControlPago = QStringLiteral("Control de Pago");
inline const QString TituloComprobantes = QStringLiteral("Comprobantes");
inline const QString TituloVerificarComp = QStringLiteral("Verificar Comprobantes");
inline const QString TituloTerceros = QStringLiteral("Terceros");
inline const QString TituloFoliado = QStringLiteral("Foliado de Libros");

// The whole number a year box's text begins with: its leading digits, 0
// when it begins with anything else.
int digitosIniciales(const QString& texto);

// ---------------------------------------------------------------- journal book

// One month of the journal book: by voucher type, or by type and account
// (`detalle`), for the company or (consolidated) every company of its head
// company. Every voucher type counts, opening and closing included; lines
// of a type (in the detail also of an account) that is not catalogued drop
// out. 16 columns (detail: 18): the seven header columns, the type (and
// the account and its name), the type's name, the debit and credit sums,
// the month's name, the year, the user's name, the tax-id label
// NombreIdEmpresa and "Consolidado" as 0 or 1; by type (and account).
struct ConsultaDiario {
    int ano = 0, mes = 0;
    QString nombreMes;          // as the month list shows it ("ENERO")
    bool detalle = false;
    bool consolidado = false;
    QString empresa, matriz;
    EncabezadoLibro encabezado;
};
SentenciaReporte sentenciaLibroDiario(const Conexion& c, const ConsultaDiario& q);

// ---------------------------------------------------------------- open items

// The open items of the accounts with ControlPago = 1: the lines of one
// account, document type, document and third party from the day after the
// previous fiscal closing to the month's last day, every voucher type, when
// their balance is not zero. 23 columns: the eight header columns, the
// greatest voucher type (a blank when it is '999'), an empty text, the
// greatest number, account and name, the item's date (earliest creation
// date, else earliest date), document type, an empty text, document, third
// party and name, saldo, NombreIDEmpresa, month and year. By third party,
// item date, document.
struct ConsultaControlPago {
    int ano = 0, mes = 0;
    bool consolidado = false;
    QString empresa, matriz;
    QString terceroDesde, terceroHasta;  // both or none
    QDate inicioEjercicio;               // the day after the previous closing
    EncabezadoLibro encabezado;
};
SentenciaReporte sentenciaControlPago(const Conexion& c, const ConsultaControlPago& q);
// The refusal of a year box that holds no year: "¡Debe seleccionar un año
// valido...!", focus on the box.
Resultado verificarAnoControlPago(const QString& texto, const QString& foco = QStringLiteral("txtAno"));

// ---------------------------------------------------------------- voucher reprint

// The posted vouchers of one type and month of the company, optionally a
// range of numbers, and by UNION the vouchers that consolidation generated
// from them in other companies, each with its own company's header. The
// 32 columns of the voucher layouts (see docs/reports.md); own vouchers
// first, then by company name, number, line.
struct ConsultaReimpresion {
    QString tipo;
    int ano = 0, mes = 0;
    QString desde, hasta;       // the number range: both or none
    QString empresa, matriz;
    EncabezadoLibro encabezado;
    bool conRango() const;
};
SentenciaReporte sentenciaReimpresion(const Conexion& c, const ConsultaReimpresion& q);
// The checks the reprint makes before it runs: a type, a year (critical
// icon, title "Error").
Resultado verificarReimpresion(const QString& tipo, const QString& ano);
// The statement of the type lookup: every type but the opening '999'.
QString sqlBuscarTipoReimpresion();

// ---------------------------------------------------------------- verification list

// One row per voucher of the month but '999': type and name, the number as
// stored, the latest date, the user's name, the debit and credit totals and
// NombreIDEmpresa; 16 columns, in numeric order of type and number.
struct ConsultaVerificacion {
    int ano = 0, mes = 0;
    QString empresa, matriz;
    EncabezadoLibro encabezado;
};
SentenciaReporte sentenciaVerificacion(const Conexion& c, const ConsultaVerificacion& q);
// The year box must hold a year (digits, a date's year): else a critical
// message, title "Error".
Resultado verificarAnoVerificacion(const QString& texto);

// ---------------------------------------------------------------- third parties

// Every third party but '*' whose regime is catalogued, in a code range
// compared as text (both bounds or none), by code or by name. 13 columns:
// the seven header columns, codigo, nombre, direccion, the kind of person
// ("JURIDICO ", "NATURAL ", "EXTRANJERO"), the regime's Nombre and
// NombreIDEmpresa. The layout binds nombre (9) and Nombre (12) by position.
struct ConsultaTerceros {
    QString desde, hasta;
    bool porNombre = false;
    EncabezadoLibro encabezado;
};
SentenciaReporte sentenciaTerceros(const Conexion& c, const ConsultaTerceros& q);

// ---------------------------------------------------------------- foliation

// At most this many pages in one run.
constexpr int kMaximoFolios = 1300;
// The run's pages: the last not before the first ("Numero final debe se
// mayor o igual al numero inicial..!", focus on TxtFinal), at most 1300
// ("El numero de paginas a foliar no debe execder de 1300 paginas..!");
// exclamation icon, title "Información".
Resultado verificarFoliado(int inicial, int final);
// One row per page from `inicial` to `final`, in page order: the company's
// name, the book's name, the page number. The rows are generated by a
// recursive query on the bound bounds.
SentenciaReporte sentenciaFoliado(const QString& empresa, const QString& libro, int inicial, int final);

} // namespace lib
