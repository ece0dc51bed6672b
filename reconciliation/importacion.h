#pragma once
// The import of a bank statement workbook into Conciliacion
// (CargarEstadoCuenta): the first sheet, named as the bank account's code,
// with the headers FECHA, TIPODOCUMENTO, DOCUMENTO, DESCRIPCION and VALOR
// in A1 to E1 (compared in capitals), and one statement line per row from
// row 2 on. Only the rows dated in the working month are imported; each
// keeps its row number under the header (Linea), the rows skipped using up
// theirs.
//
//   ImportacionEstado imp(c, periodo, cuenta);
//   const Resultado r = imp.importar(ruta, [](int hecho, int total) { ... });
//   if (!r) r.mostrar(this);          // the check's messages, or the row that failed
//   imp.resumen().insertadas ...
//
// The whole import is one transaction: a row that cannot be read (a date
// that is not a date, an amount that is empty or not a number, a text too
// long) refuses the workbook, naming the row, and nothing is written. A
// line the account already holds (the same date, document type, document,
// amount and description, as many times as the workbook repeats it) is
// skipped, so importing the same or a corrected workbook again adds only
// the lines it did not hold. The description, the document type and the
// document are stored as the workbook writes them (the document without
// blanks around it), the amount rounded to the cent.

#include <QString>
#include <functional>

#include "reconciliation/procedimientos.h"
#include "services/libroexcel.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct ResumenImportacion {
    int filas = 0;         // data rows of the sheet (under the header)
    int insertadas = 0;
    int repetidas = 0;     // lines the account held already
    int otroMes = 0;       // rows of another month, or without a date
    // What the import did, in one message for the user: the rows read,
    // imported, left out as not of the working month, and already there.
    QString mensaje() const;
};

class ImportacionEstado {
public:
    ImportacionEstado(Conexion& c, PeriodoConciliacion p, QString cuenta);

    static const QString kMsgHoja;        // "El nombre de la hoja no coincide ..."
    static const QString kMsgEncabezado;  // "El encabezado de las columnas ..."
    // The file dialog's filters: both workbook formats under the first
    // one, which the dialog opens on, then each format alone.
    static const QString kFiltroArchivos;

    // The sheet and header checks of a sheet already read.
    static Resultado verificar(const HojaLibro& h, const QString& cuenta);
    // Reads the workbook, checks it and imports its lines of the month.
    // `progreso(hecho, total)` follows the rows.
    Resultado importar(const QString& ruta, const std::function<void(int, int)>& progreso = {});
    // The same over a sheet already read.
    Resultado importar(const HojaLibro& h, const std::function<void(int, int)>& progreso = {});

    const ResumenImportacion& resumen() const { return resumen_; }

private:
    Conexion& c_;
    PeriodoConciliacion p_;
    QString cuenta_;
    ResumenImportacion resumen_;
};

} // namespace lib
