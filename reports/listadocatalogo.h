#pragma once
// The printed list of a catalogue (voucher types, document types, cost
// centres, regimes, withholding concepts, cheque layouts and books), one
// statement for every catalogue, on the two layouts they share: after the
// long company header (#1-#8) come the title (#9), the code (#10), then
// each value after its label (#11 label, #12 value, #13 label, ...), the
// layout's unused columns, and the tax-id label NombreIDEmpresa last.
//
//   // crpTablas: one value
//   return reporteTablas(s, "CENTROS DE COSTOS", "Codigo", {"Nombre", "Nombre AS Valor1"},
//                        "FROM CENTROCOSTO WHERE Codigo <> '*' ORDER BY Codigo");
//   // crpDocumento: two values
//   return reporteCatalogo(s, "DOCUMENTOS", "Codigo", {{"Nombre", "Nombre"}, {"Observación", "Observacion"}},
//                          "FROM DOCUMENTO ORDER BY Codigo");

#include <QString>
#include <QVector>

#include "reports/encabezado.h"

namespace lib {

struct Sesion;

struct ColumnaCatalogo {
    QString etiqueta; // the heading the layout prints, bound as text
    QString valor;    // select-list text of the value ("Nombre AS Valor1")
};

// `desde`: the statement from FROM on. `relleno`: select-list text of the
// layout's unused columns, between the values and the tax-id label.
SentenciaReporte reporteCatalogo(const Sesion& s, const QString& titulo, const QString& codigo,
                                 const QVector<ColumnaCatalogo>& columnas, const QString& desde,
                                 const QString& relleno = QString());
// On crpTablas: one labelled value, the layout's four others empty.
SentenciaReporte reporteTablas(const Sesion& s, const QString& titulo, const QString& codigo, const ColumnaCatalogo& columna,
                               const QString& desde);

} // namespace lib
