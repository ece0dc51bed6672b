#pragma once
// A report as a sheet: what the preview's "Exportar..." writes to a
// workbook (.xlsx) or, as a second choice, to a text file of separated
// values (.csv). The sheet follows the layout: the report's title, the
// column headings, each group's heading as a row of its own, the detail
// rows (those the layout draws) with their values typed, and each group's
// and the report's totals rows. A free-form layout (cheques, receipts
// without columns) gives every column of its rows instead.
//
//   const HojaReporte h = HojaReporte::de(reporte);
//   h.escribirXlsx("/home/ana/Documentos/Libro Auxiliar.xlsx"); // throws ErrorReporte
//   exportarHoja(reporte, ruta);    // by the suffix: .xlsx, else .csv
//
// Amounts (cents) are written as numbers with two decimals, dates as dates,
// whole numbers as numbers; the workbook shows them in the layout's forms.

#include <QDate>
#include <QString>
#include <QVector>

#include "reports/plantilla.h"

namespace lib {

class Reporte;

struct CeldaHoja {
    enum Tipo { Vacia, Texto, Monto, Entero, Decimal, Fecha } tipo = Vacia;
    QString texto;          // Texto; Decimal as its exact text ("12.500000")
    qint64 entero = 0;      // Monto: cents; Entero
    int decimales = 2;      // Decimal
    QDate fecha;            // Fecha
};

struct FilaHoja {
    enum Tipo { Titulo, Encabezados, Grupo, Detalle, Total } tipo = Detalle;
    QVector<CeldaHoja> celdas;
};

class HojaReporte {
public:
    static HojaReporte de(Reporte& r);

    const QVector<FilaHoja>& filas() const { return filas_; }
    int columnas() const { return columnas_; }
    // Widths of the columns in characters (from the layout's millimetres).
    const QVector<double>& anchos() const { return anchos_; }

    // Both write through a temporary file that replaces `ruta` only when
    // complete; a failure throws ErrorReporte naming the file.
    void escribirXlsx(const QString& ruta) const;
    // Semicolons between the cells and a decimal comma, as spreadsheets of
    // this region read them; UTF-8 with its mark, CR LF line ends.
    void escribirCsv(const QString& ruta) const;

private:
    QVector<FilaHoja> filas_;
    int columnas_ = 0;
    QVector<double> anchos_;
};

// Writes the report as a sheet: a workbook for ".xlsx", text of separated
// values for any other suffix. Throws ErrorReporte.
void exportarHoja(Reporte& r, const QString& ruta);

} // namespace lib
