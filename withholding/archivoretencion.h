#pragma once
// The withholding exchange file "ComprobanteRetencion.xml": the one writer
// (the agent's export) and the one reader (the supplier's import) of its
// bytes, and the reader's checks that the file is meant for the current
// company and comes from one of its third parties.
//
//   // export: the bytes, then written beside the target and renamed
//   const ResultadoEscritura e = escribirArchivoRetencion({empresa, nombre}, comprobantes);
//   if (!e.error.isEmpty()) ...;            // a character outside Windows-1252
//
//   // import: the file, read piece by piece and checked in the reader's order
//   QFile f(ruta); f.open(QIODevice::ReadOnly);
//   const LecturaArchivoRetencion l = leerArchivoRetencion(f);
//   if (!l.error.isEmpty()) ...;            // refused whole, nothing shown
//   if (Resultado r = ValidarEmpresaArchivo(l, empresaActual); !r) ...;
//   if (Resultado r = ValidarRemitenteArchivo(c, l); !r) ...;
//
// The file: Windows-1252, no byte-order mark and no XML declaration, every
// line ending in CR LF; "<Documento>", the header "<Encabezado Empresa=..
// Nombre=..>", one empty "<Detalle .../>" per voucher (25 attributes in a
// fixed order), "  </Encabezado>", "</Documento>". Integers in plain
// digits, dates "YYYYMMDD", amounts "0.00" with a point whatever the
// locale; "&", "<" and the double quote escaped, nothing else.
//
// The reader parses on the client (QXmlStreamReader), fed the file piece
// by piece: a DTD, an entity reference or a file above the size cap is
// refused, and every value is checked against its reading type before
// anything is returned; the first bad value refuses the whole file with a
// message naming the voucher and the field. The writer and the reader
// share the size cap: the export never writes a file the import refuses
// for its size.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVector>
#include <optional>

#include "database/monto.h"
#include "services/resultado.h"
#include "withholding/comprobantesretencion.h"

namespace lib {

class Conexion;

namespace retencion {

inline const QString MsgArchivoNoValido = QStringLiteral("Archivo no valido...!");
inline const QString MsgArchivoSinMovimientos = QStringLiteral("Archivo sin movimientos...!");
inline const QString NombreArchivoRetencion = QStringLiteral("ComprobanteRetencion.xml");
// The largest file the writer writes and the reader takes: 256 MiB, some
// half a million vouchers of about 520 bytes. The reader holds a piece of
// the file at a time, never the whole of it.
inline constexpr qint64 TamanoMaximoArchivo = 256 * 1024 * 1024;

// Windows-1252: the bytes of a text, or nullopt with the first character
// the code page lacks in *fuera; the text of the bytes, or nullopt with
// the offset of the first byte the code page leaves undefined in *posicion.
std::optional<QByteArray> aWindows1252(const QString& texto, QChar* fuera = nullptr);
std::optional<QString> deWindows1252(const QByteArray& bytes, qint64* posicion = nullptr);

// The voucher number on the supplier's side: Ano, Mes to two digits and
// Secuencia to eight, no separator ("20260300000012"); the zeros never
// shorten a longer value.
QString numeroRetencion(int ano, int mes, qlonglong secuencia);

} // namespace retencion

// The header: the agent (the exporting head company) and its name.
struct EncabezadoArchivoRetencion {
    QString Empresa, Nombre;
};

struct ResultadoEscritura {
    QByteArray bytes;
    QString error; // empty when written
};

// The whole file for the header and the vouchers, in the given order.
// Null dates are written as empty values. Refuses (error set, no bytes) a
// value with a character Windows-1252 does not have, naming it, and a file
// that would pass `tamanoMaximo` bytes (the reader's cap), saying so.
ResultadoEscritura escribirArchivoRetencion(const EncabezadoArchivoRetencion& encabezado,
                                            const QVector<DatosComprobanteRetencion>& comprobantes,
                                            qint64 tamanoMaximo = retencion::TamanoMaximoArchivo);

// What the reader found. `detalles` holds the Detalle elements under
// Documento/Encabezado in document order, with every attribute the reader
// reads (NumeroExpediente is not read; Empresa and Matriz stay empty).
struct LecturaArchivoRetencion {
    QString error;                 // the file was refused: nothing else is set
    bool hayEncabezado = false;
    EncabezadoArchivoRetencion encabezado;
    QVector<DatosComprobanteRetencion> detalles;
};

// Reads the file from the open device, a piece at a time. Refuses a file
// above `tamanoMaximo` (a file by its size, before reading it), a device
// that fails to read, bytes outside Windows-1252, text that is not
// well-formed XML, a DTD or entity reference, more than one Encabezado,
// and any value that does not meet its reading type (integers, YYYYMMDD
// dates, amounts of at most two decimals, texts within their column's
// width).
LecturaArchivoRetencion leerArchivoRetencion(QIODevice& entrada, qint64 tamanoMaximo = retencion::TamanoMaximoArchivo);
// The same over the file's bytes.
LecturaArchivoRetencion leerArchivoRetencion(const QByteArray& bytes,
                                             qint64 tamanoMaximo = retencion::TamanoMaximoArchivo);

// The file is meant for the company: it has vouchers, and every voucher's
// Tercero is the company's code ("Archivo sin movimientos...!", "Archivo no
// valido...!", "Archivo no pertenece a la empresa seleccionada...!").
Resultado ValidarEmpresaArchivo(const LecturaArchivoRetencion& archivo, const QString& empresaActual);
// The file comes from a third party of the database: it has a header with
// a sender code that TERCERO holds.
Resultado ValidarRemitenteArchivo(Conexion& c, const LecturaArchivoRetencion& archivo);

} // namespace lib
