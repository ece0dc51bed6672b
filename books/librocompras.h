#pragma once
// The purchase book ("Libro de Compras"): for a date range, every purchase
// document of one company of the group (or of the whole group) with its IVA
// bases and tax by kind of purchase, the exempt amount, the IVA withheld and
// the withholding voucher, one line per document.
//
// Two steps, as the window runs them:
//
//  1. VW_LIBROCOMPRAS_NEW reads the purchase-book entries of the group from
//     the ledger: one plain query of the lines over the chart's
//     purchase-book classes (CuentaLibroCompras) and the document types'
//     exempt mark (DOCUMENTO.CompraExcenta), and C++ that turns each line
//     into an entry (rule below).
//  2. filasLibroCompras groups the entries of the chosen company (or of
//     all) into one line per document and withholding voucher, in the 44
//     columns the eleven layouts bind; an empty book is one row of zeros
//     with the header and the period.
//
//   ConsultaLibroCompras q;  q.matriz = "J-1"; q.empresa = "J-1"; ...
//   ImprimirReporte(OrigenReporte::rutina(RutinaLibroCompras, q.argumentos()),
//                   ruta + "/" + r.archivo, "Libro Compras", 0, 2, "", true, r.papel, "");
//
// The entry of a ledger line (D its debit, C its credit, r its rate
// PorcentajeImpuesto, r2 its second rate PorcentajeImpuesto2; the base of a
// tax is the tax divided by its rate as a fraction, 0 for a rate of 0):
//
//   class 1 imports          ImpuestoComprasExterior = D - C, BaseExterior, PorcentajeImpuesto = r
//   class 2 domestic general ImpuestoInterno = D - C, BaseInterna, AliuotaInterna = r,
//                            PorcentajeDocumento = r
//   class 3 domestic reduced ImpuestoReducido = D - C, BaseReducida, AiliuotaReducida = r2 (r when r2 is 0)
//   class 4, 5 withholding   IvaRetenido = C - D (the '006' voucher credits the
//                            withholding account for an invoice, debits it for a
//                            credit note); TipoDocumentoRet = that voucher's number
//   exempt document          ComprasExentas = C: the supplier's credit on a line whose
//                            document type is marked CompraExcenta (the invoice's total)
//
// A credit note (tax credited) gives negative bases and tax. A withholding
// whose document (company, supplier and number) is in the book is the
// document's: it takes the document's date, type and references, and the
// document's entries take its voucher number, so that both print on one
// line (Criterio 1). A withholding of a document outside the range prints
// on a line of its own (Criterio 2). Opening and closing vouchers ('999',
// '099') and lines without an amount are no purchases. The date basis 0
// reads the lines by their accounting date, 1 by their document date
// (Fechadoc; the accounting date when a line has none), and the entry's
// Fecha is the date it was read by.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "books/comun.h"
#include "database/monto.h"
#include "database/recordset.h"

namespace lib {

class Conexion;

// One row of VW_LIBROCOMPRAS_NEW, its columns as the window reads them
// (their spelling is the function's).
struct EntradaLibroCompras {
    QString Empresa;
    QDate Fecha;
    QString Nombre, Tercero, Documento, Documento2, Documento3;
    Monto BaseExterior;
    Decimal PorcentajeImpuesto;
    Monto ImpuestoComprasExterior, BaseInterna;
    Decimal AliuotaInterna;
    Monto ImpuestoInterno, BaseReducida;
    Decimal AiliuotaReducida;
    Monto ImpuestoReducido, IvaRetenido, ComprasExentas;
    QString TipoDocumento, TipoDocumentoRet;
    int Criterio = 1;
    Decimal PorcentajeDocumento;
};

// The date bases of the book (the index of cmbTipo).
enum TipoFechaLibroCompras : int { PorFechaContabilizacion = 0, PorFechaDocumento = 1 };

// The purchase-book entries of every company of the head company `matriz`
// whose date (by `tipoFecha`) lies in the range, both days "yyyymmdd" and
// included; ordered by date and supplier tax id. A malformed day throws
// std::invalid_argument; database failures throw ErrorBD.
QVector<EntradaLibroCompras> VW_LIBROCOMPRAS_NEW(Conexion& c, const QString& matriz, int tipoFecha,
                                                 const QString& desde, const QString& hasta);

// True when an account of the chart carries the import class (1).
bool ExisteCuentaImportacion(Conexion& c);

// The base of a tax at a rate in percent, rounded to the cent; 0 for a
// rate of 0.
Monto baseDeImpuesto(Monto impuesto, const Decimal& tasa);

// The values of one build of the book.
struct ConsultaLibroCompras {
    QString matriz;                 // MatrizActual
    QString empresa;                // the company chosen
    bool consolidado = false;
    int tipoFecha = PorFechaContabilizacion;
    QDate desde, hasta;
    // The head company's name (the header names the chosen company from
    // its own row, empresaDelLibro).
    QString nombreMatriz;

    QVariantList argumentos() const;
    // A list of the wrong shape throws std::invalid_argument.
    static ConsultaLibroCompras desdeArgumentos(const QVariantList& a);
};

// The record source of the layouts: one line per document and withholding
// voucher of the chosen company (every company with `consolidado`),
// ordered by date, withholding voucher, supplier name and Criterio; the
// single empty-book row when there is none; no row when the chosen
// company has no EMPRESA row under the head company.
Recordset filasLibroCompras(Conexion& c, const ConsultaLibroCompras& q);
// The same from entries already read (the grouping alone).
Recordset filasLibroCompras(const QVector<EntradaLibroCompras>& entradas, const ConsultaLibroCompras& q,
                            const EmpresaLibro& empresa);
// The 44 column names, in order (the first eight, the header, unnamed: "").
const QStringList& columnasLibroCompras();

// The layout and the paper of the book, by the period of the first day,
// whether the chosen company is the head company, the current company's
// withholding-agent mark and the presence of an import account.
struct ReporteLibroCompras {
    QString archivo;  // file name in the report folder
    int papel = 1;    // 1 letter, 5 legal
};
ReporteLibroCompras elegirReporteLibroCompras(const QDate& desde, bool casaMatriz, bool agente, bool importacion);

inline const QString RutinaLibroCompras = QStringLiteral("LibroCompras");
inline const QString TituloLibroCompras = QStringLiteral("Libro Compras");
void registrarRutinaLibroCompras();

} // namespace lib

// Texts, days, amounts and rates: moved as bytes when a list of a year's
// rows grows.
Q_DECLARE_TYPEINFO(lib::EntradaLibroCompras, Q_RELOCATABLE_TYPE);
