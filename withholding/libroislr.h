#pragma once
// The month's ISLR withholdings as a workbook (.xlsx): one row per legal
// person's invoice, concept and date, and one row per natural person and
// concept, read from the ledger lines of one company that carry a concept
// code (Documento2, not "999...") and an ISLR concept (ConceptoRetencion).
// Third parties of other kinds (foreigners) are left out.
//
// Sheet layout: column A and row 1 empty; headings in B2:I2 and B3:I3,
// bold (E2 empty); one row per list row from row 4 on. The date (E) is a
// date cell, the amounts (G, I, in units) and the percentage (H) number
// cells, the rest text; a missing control number leaves D empty.

#include <QString>
#include <QStringList>

#include "database/recordset.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

class LibroRetencionIslr {
public:
    explicit LibroRetencionIslr(Conexion& c) : c_(c) {}

    // The list of month `mes` of year `ano` for the company `empresa`, 8
    // columns (Tercero, Factura, NumeroControl, Fecha, Concepto, Valor,
    // PorcentajeRetencion, CantidadRetenida; amounts in cents), ordered
    // by third party, legal persons before natural persons within it.
    Recordset lista(int mes, int ano, const QString& empresa);

    // The headings of rows 2 and 3, B to I.
    static const QStringList& encabezado1();
    static const QStringList& encabezado2();

    // Writes the workbook at `ruta` (a new file only), through a temporary
    // file of the same folder renamed at the end: a failure leaves no file
    // and tells why.
    static Resultado escribir(const Recordset& filas, const QString& ruta);

private:
    Conexion& c_;
};

} // namespace lib
