#pragma once
// Reads the first worksheet of a workbook a user brings in: ".xls"
// (97-2003) through freexl, ".xlsx" through libzip and QXmlStreamReader.
// No spreadsheet program and no SQL over the sheet.
//
// freexl never runs in the program: an .xls is read by the helper program
// libranta-leerxls (services/leerxls), started for each workbook beside the
// program with a memory and a time limit, which hands the cells back on its
// output. What a damaged or hostile workbook does to the library stays in
// that process; a helper that fails, dies or overruns its limits refuses
// the workbook and nothing is loaded.
//
//   const HojaLibro h = leerPrimeraHoja(ruta, 5);   // only columns A to E
//   h.nombre                                       // the sheet's name, as written
//   h.celda(0, 0).texto                            // A1
//
// The first sheet is the first in the workbook's order (the tab on the
// left). Each cell comes back as empty, text, a number (its exact text,
// "1234.56", never rounded through the workstation's locale) or a date: a
// number cell whose format is a date format, the serial turned into a day
// with the workbook's 1900 or 1904 system. Shared strings and inline texts
// are texts.
//
// Caps: the file's size, the size of each part once unzipped, the rows and
// the cells (LimitesLibro); a workbook beyond them is refused. An .xlsx
// part with a DTD is refused, so no entity is ever expanded. Every refusal
// and every unreadable file throws ErrorLibro with a message for the user.

#include <QDate>
#include <QString>
#include <QVector>
#include <stdexcept>

namespace lib {

class ErrorLibro : public std::runtime_error {
public:
    explicit ErrorLibro(const QString& m) : std::runtime_error(m.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

struct CeldaLibro {
    enum Tipo { Vacia, Texto, Numero, Fecha } tipo = Vacia;
    QString texto;   // Texto: as written; Numero: the exact number text; Fecha: ISO day
    QDate fecha;     // Fecha
    bool vacia() const { return tipo == Vacia || (tipo == Texto && texto.isEmpty()); }
};

struct HojaLibro {
    QString nombre;
    QVector<QVector<CeldaLibro>> filas;   // index 0 = sheet row 1; cell 0 = column A
    int cantidadFilas() const { return int(filas.size()); }
    // The cell, empty beyond the sheet's used range (0-based).
    CeldaLibro celda(int fila, int columna) const;
};

struct LimitesLibro {
    qint64 bytesArchivo = 64ll * 1024 * 1024;
    qint64 bytesParte = 256ll * 1024 * 1024;   // one unzipped part of an .xlsx
    int filas = 1'048'576;
    qint64 celdas = 20'000'000;
    // The .xls helper: its address space (0 = no limit, for a build under
    // the address sanitizer, which reserves more than any limit), its time,
    // and the program ("" = libranta-leerxls beside the program, else the
    // build's own). What it hands back is capped by bytesParte; what it
    // writes on its error output goes to the file diagnosticoXls, or is
    // dropped ("", the program's way: the fuzz round reads the sanitizers'
    // reports there).
    qint64 bytesMemoriaXls = 1024ll * 1024 * 1024;
    int msXls = 60'000;
    QString programaXls;
    QString diagnosticoXls;
};

// `columnas` > 0 keeps only the first columns of each row (the rest are
// read past). Throws ErrorLibro.
HojaLibro leerPrimeraHoja(const QString& ruta, int columnas = 0, const LimitesLibro& limites = {});

// The day of a spreadsheet serial (whole days; the 1900 system counts the
// nonexistent 29 February 1900). Invalid QDate outside the years 1900-9999.
QDate fechaDeSerial(double serial, bool sistema1904);

} // namespace lib
