#pragma once
// A report layout: the declarative text file (.rpt) read from the report
// folder. docs/reports.md describes the format; this is its parsed form.
//
// Measures are millimetres. A layout has bands (page header and footer,
// report header and footer), a column list that makes the detail band (or
// a free-form band positioned by coordinates), groups with their header and
// footer rows, and the report totals.

#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

#include "services/alineacion.h"

namespace lib {

// Every failure to read, parse or render a report.
class ErrorReporte : public std::runtime_error {
public:
    explicit ErrorReporte(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }
private:
    QString texto_;
};

enum class Papel { Carta, Oficio };          // letter, legal
enum class Orientacion { Vertical, Horizontal };
enum class EncabezadoEmpresa { Ninguno, Largo, Corto };

// Value formats of a field: {Campo|formato} or a column's formato=.
//   texto, mayus, monto (integer cents shown 1.234,56), numero[:n],
//   entero, fecha (dd/MM/yyyy), fechahora, mes (month name).
struct Formato {
    enum Tipo { Texto, Mayus, Monto, Numero, Entero, Fecha, FechaHora, Mes } tipo = Texto;
    int decimales = 2;
    static Formato leer(const QString& texto); // throws ErrorReporte
};

// One element of a band.
struct Elemento {
    enum Tipo { Texto, Linea, Espacio, Pie } tipo = Texto;
    QString plantilla;             // text with {fields}
    Alineacion alineacion = Alineacion::Izquierda;
    bool negrita = false, cursiva = false, recuadro = false;
    double tamano = 0;             // points; 0 = the layout's size
    double x = -1, y = -1;         // mm; -1 = flow position
    double ancho = -1, alto = -1;  // mm; -1 = to the right edge / one line
    bool junto = false;            // on the same line as the previous element
    QString si;                    // condition: "Campo", "Campo=valor", "Campo<>valor", "!Campo"
    QStringList totales;           // Pie: the columns summed under their column
    bool lineaArriba = false;      // Pie: a rule above the row
};

struct Banda {
    QVector<Elemento> elementos;
    double alto = 0;               // free-form band: its height in mm
    bool vacia() const { return elementos.isEmpty(); }
};

struct ColumnaPlantilla {
    QString titulo;
    QString campo;                 // column name, or #n for the n-th column
    double ancho = 20;             // mm; 0 = share of what is left
    Alineacion alineacion = Alineacion::Izquierda;
    Formato formato;
    // A running balance ("acumula=Debito-Credito"): the column shows its
    // field at the first row of the innermost group plus the signed sum of
    // these fields over the group's rows up to the current one.
    struct Termino {
        int signo = 1;
        QString campo;
    };
    QVector<Termino> acumula;
    // A figure of the row itself ("calcula=SaldoAnterior+Debito-Credito"):
    // the signed sum of these fields of the row; no campo needed.
    QVector<Termino> calcula;
    // "linea=2": drawn on the row's second line (long texts under the
    // row), from `x` mm of the left margin; the line is left out when all
    // its values are empty.
    int linea = 1;
    double x = 0;
};

struct Grupo {
    QString campo;
    Banda encabezado, pie;
    bool nuevaPagina = false;
};

struct Plantilla {
    QString archivo;               // the file read
    QString titulo;
    Papel papel = Papel::Carta;
    Orientacion orientacion = Orientacion::Vertical;
    bool mediaPagina = false;      // only the upper half of the sheet is used
    double margen = 12;            // mm, all four sides
    QString fuente = QStringLiteral("DejaVu Sans");
    double tamano = 8;             // points
    EncabezadoEmpresa empresa = EncabezadoEmpresa::Ninguno;
    bool encabezadosColumna = true;
    bool filaPorPagina = false;    // free-form band: one row per page (cheques, certificates)
    QString detalleSi;             // a row's detail band is drawn only when this holds ("si=" form);
                                   // the row still counts in its groups and sums

    Banda encabezadoPagina, piePagina, encabezadoReporte, pieReporte, formulario;
    QVector<ColumnaPlantilla> columnas;
    QVector<Grupo> grupos;
    Banda totales;

    // Reads a layout file; throws ErrorReporte with the file and line.
    static Plantilla leerArchivo(const QString& ruta);
    static Plantilla leerTexto(const QString& texto, const QString& nombre = QString());
};

} // namespace lib
