#pragma once
// The ledger lines of a range of months written into a workbook (.xlsx):
// one row per group of lines of the same company, account, third party,
// voucher, date, document date, document type and document, with no
// openings and no totals. Lines whose third party has no row are left
// out; every voucher type counts, the opening and closing vouchers too.
//
// Sheet layout: row 1 and column A empty; headings in B2:R2, bold; one
// row per group from row 3 on. Dates (G, H) are date cells, the voucher
// number (J) and the amounts (O, P, in units) number cells, the rest text;
// B is empty for a line no consolidation generated, H a single blank for
// a group without document date.

#include <QString>
#include <QStringList>

#include "database/recordset.h"
#include "ledgers/libroauxiliar.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

class ExportacionLibro {
public:
    explicit ExportacionLibro(Conexion& c) : c_(c) {}

    // The groups of the run, 17 columns (EmpresaConsolidacion, Empresa,
    // Cuenta, Tercero, NombreTercero, Fecha, FechaDoc, TipoComprobante,
    // NumeroComprobante, TipoDocumento, Documento, Documento2, Documento3,
    // ValorDebito, ValorCredito, Usuario, Descripcion), ordered by account,
    // third party, date, voucher type and number. The dates run from the
    // first day of the first month to the last day of the last month of
    // the typed year (a first month after the last gives no row); the
    // company is the run's, or the whole group when consolidated.
    Recordset lineas(const ConsultaLibro& q);

    // The headings of B2:R2.
    static const QStringList& encabezados();

    // Writes the workbook at `ruta`, through a temporary file of the same
    // folder renamed at the end: a failure leaves no file and tells why
    // (exclamation icon, title "Información").
    static Resultado escribir(const Recordset& filas, const QString& ruta);

    // The save dialog's name with ".xlsx" added when it has no such
    // extension; an empty name stays empty.
    static QString conExtension(const QString& ruta);

private:
    Conexion& c_;
};

} // namespace lib
