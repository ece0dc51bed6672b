#pragma once
// The records of a bank payment file, built from tables of fixed-width
// fields: each field has its width, its alignment and pad character, what
// a value longer than the width does (cut, or stop the file), and its
// source. The bytes are the contract: every record is checked against its
// layout's length, every character must exist in Windows-1252, lines end
// in CR LF (the last one too), amounts and dates are written in the
// layout's own form, never the workstation's.
//
//   const QVector<CampoArchivo> detalle = {
//       fijo("2"),
//       {15, AlinearDerecha, '0', Exceso::Rechazar, "identificación", [](const FilaPago& f) { return ...; }},
//       ...};
//   QString linea = armarRegistro(detalle, fila, 400);   // throws ErrorArchivoPago naming the field
//   QByteArray bytes = codificarArchivo({linea1, linea2});

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <stdexcept>

#include "database/monto.h"

namespace lib {

// A transfer row as a payment file reads it.
struct FilaPago {
    QString TipoComprobante, NumeroComprobante;
    QDate Fecha;
    QString Tercero, NombreTercero;
    QString NumeroCuentaEmpresa, NumeroCuentaTercero, CodigoBancoTercero, Email, Observacion;
    lib::Monto Monto;
    QDate FechaValor;
    int TipoCuentaTercero = 0;   // TERCERO.TipoCuentaBanco: 1 savings, 2 current
    QString TelefonoTercero;     // TERCERO.Telefono1
    int secuencia = 0;   // 1 for the first detail written
    // "002-15": how a message names the transfer.
    QString nombre() const { return TipoComprobante + QLatin1Char('-') + NumeroComprobante; }
};

// What the whole file knows: the lot, the value date, the company, and the
// totals of the rows written.
struct LotePago {
    int lote = 0;
    QDate fechaValor;
    QString empresa;               // the company's code (its tax id, with dashes)
    QString nombreEmpresa;
    QDateTime momento;             // when the file is generated
    QString numeroCuentaEmpresa;   // the paying bank account
    int cantidad = 0;
    lib::Monto total;
};

// A field or record a bank would refuse: nothing is written.
class ErrorArchivoPago : public std::runtime_error {
public:
    explicit ErrorArchivoPago(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// SinRelleno: a field of variable width, up to its width (a separated layout).
enum class Alinear { Izquierda, Derecha, SinRelleno };
enum class Exceso { Cortar, Rechazar, Exacto };   // Exacto: the value must fill the width

struct CampoArchivo {
    int ancho = 0;
    Alinear alinear = Alinear::Izquierda;
    QChar relleno = QLatin1Char(' ');
    Exceso exceso = Exceso::Rechazar;
    QString nombre;   // as a message names it
    std::function<QString(const LotePago&, const FilaPago&)> fuente;
};

using FuenteCampo = std::function<QString(const LotePago&, const FilaPago&)>;

// The usual kinds of field.
namespace campo {
// A number right-aligned and zero-filled, which a longer value stops.
CampoArchivo ceros(int ancho, const QString& nombre, FuenteCampo fuente);
// A text left-aligned and blank-filled, cut to the width.
CampoArchivo texto(int ancho, const QString& nombre, FuenteCampo fuente);
// A text left-aligned and blank-filled, which a longer value stops.
CampoArchivo ajustado(int ancho, const QString& nombre, FuenteCampo fuente);
// A value that must fill its width exactly (account numbers, dates).
CampoArchivo exacto(int ancho, const QString& nombre, FuenteCampo fuente);
} // namespace campo

// A constant text: its width is its length.
CampoArchivo fijo(const QString& texto);
// `n` copies of a character.
CampoArchivo relleno(int n, QChar c);

// The line of one record: each field's value fitted to its width. Throws
// ErrorArchivoPago naming the field (and the transfer, when a row is given)
// for a value that does not fit, and when the line is not `largo` long
// (SinLargoFijo: a line of separated fields, any length).
inline constexpr int SinLargoFijo = -1;
QString armarRegistro(const QVector<CampoArchivo>& campos, const LotePago& lote, const FilaPago& fila, int largo,
                      const QString& registro);

// The lot split by company account number (in its order), each part with
// the count and total of its rows: the layouts with a header per account.
QVector<LotePago> lotesPorCuentaEmpresa(const LotePago& lote, const QVector<FilaPago>& filas);

// The file's bytes: Windows-1252, CR LF after every line. Throws
// ErrorArchivoPago naming a character the code page lacks (or a control
// character) and its line.
QByteArray codificarArchivo(const QStringList& lineas);

// Amounts and dates in the layouts' own forms.
namespace formato {
// Cents as digits without separator, zero-padded to `ancho` ("00000000000123450").
// The layouts' amounts have no sign: these forms throw ErrorArchivoPago
// for a negative amount.
QString centimos(const lib::Monto& m, int ancho);
// "YYYYMMDD".
QString fecha(const QDate& d);
// "DD/MM/YYYY" with the given separator.
QString fechaDia(const QDate& d, QChar separador = QLatin1Char('/'));
// The separators of the layouts' amounts: those of the Venezuelan
// workstations the layouts were written on, fixed so that the same rows
// give the same bytes on every machine.
inline constexpr QChar SeparadorDecimal = QLatin1Char(',');
inline constexpr QChar SeparadorMiles = QLatin1Char('.');
// The whole part zero-padded to `enteros` digits, the separator, two
// decimals: "000000000001234,50".
QString montoConSeparador(const lib::Monto& m, int enteros, QChar separador);
// Only the digits of a text.
QString digitos(const QString& t);
// The characters of `t` that stand in `conjunto` (ASCII, without regard to
// case), in their order; every other character is dropped.
QString solo(const QString& t, QLatin1StringView conjunto);
// The nine digits of the company's tax id (its characters 2 to 10 without
// dashes); throws ErrorArchivoPago when they are not nine digits.
QString nueveDigitosEmpresa(const QString& empresa);
// The tax id without its dashes.
QString sinGuiones(const QString& t);
} // namespace formato

} // namespace lib
