#pragma once
// The export of a supplier's IVA withholding vouchers into the exchange
// file (withholding/archivoretencion.h), the rules under the window
// frmExportarArchivos: the suppliers subject to withholding, the vouchers
// of one supplier over a range of emission dates, the texts of a list
// item, the vouchers of the send list and the writing of the file. The
// vouchers written are marked exported in one transaction with the file:
// a voucher in a written file is never deleted.
//
//   const auto filas = CargarComprobantesProveedor(c, empresa, matriz, tercero, desde, hasta);
//   ... the user moves items; the send list's texts in order ...
//   const auto enviar = comprobantesAEnviar(filas, textos);
//   Resultado r = ExportarComprobantesRetencion(c, carpeta, {empresa, nombre}, enviar, preguntarReemplazo);
//
// The file is written whole under a temporary name beside its target and
// renamed over it at the end: a failed export leaves the previous file as
// it was; an existing file is replaced only when the question says yes.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "services/resultado.h"
#include "withholding/archivoretencion.h"
#include "withholding/comprobantesretencion.h"

namespace lib {

class Conexion;

namespace retencion {
inline const QString MsgExportarSoloMatriz =
    QStringLiteral("Debe seleccionar la casa matriz para exportar los comprobante de retención de IVA..! ");
inline const QString MsgRutaNoExiste = QStringLiteral("No existe la ruta para exportar el archivo...!");
inline const QString MsgExportado = QStringLiteral("Arhivo exportado con exito...!");
// The folder the export and the import start in: "C:\ZipTemp" on Windows,
// the folder ZipTemp of the user's home elsewhere; created when missing
// (the home folder when it cannot be).
QString CarpetaIntercambio();
} // namespace retencion

// The suppliers subject to IVA withholding (Nombre, Codigo), by name.
QString sqlProveedoresRetencion();

// The supplier's vouchers of the company emitted between the two days,
// both included, the highest Secuencia first.
QVector<DatosComprobanteRetencion> CargarComprobantesProveedor(Conexion& c, const QString& empresa,
                                                               const QString& matriz, const QString& tercero,
                                                               const QDate& desde, const QDate& hasta);

// The texts of a list item: the Secuencia to eight digits, the invoice
// number the same way when it is all digits (any other text unchanged),
// the emission date in the workstation's short format.
struct ItemComprobante {
    QString Comprobante, Factura, Fecha;
};
ItemComprobante itemComprobante(const DatosComprobanteRetencion& d);
// "00000000": digits to eight places (a longer number unchanged but for
// its leading zeros); any other text unchanged.
QString formatoOchoDigitos(const QString& texto);

// The vouchers of the send list in its order: each item's text read as a
// Secuencia and looked up among the rows; an item without its row is
// left out.
QVector<DatosComprobanteRetencion> comprobantesAEnviar(const QVector<DatosComprobanteRetencion>& filas,
                                                      const QStringList& textosItems);

// Writes carpeta/ComprobanteRetencion.xml. Refuses a folder that does not
// exist (the message and the folder on a second line), a character the
// code page lacks, and an existing file when `reemplazar` (asked with the
// file's path) says no (sinEfecto); a file that cannot be written is an
// error naming it. The vouchers are marked exported in a transaction that
// commits only with the file: a failure marks nothing. On success the
// window says retencion::MsgExportado.
Resultado ExportarComprobantesRetencion(Conexion& c, const QString& carpeta, const EncabezadoArchivoRetencion& encabezado,
                                        const QVector<DatosComprobanteRetencion>& comprobantes,
                                        const std::function<bool(const QString& ruta)>& reemplazar);

} // namespace lib
