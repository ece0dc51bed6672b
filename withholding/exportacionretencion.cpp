/*
 * Loads one supplier's withholding vouchers, turns them into list texts, maps the texts of the
 * chosen items back to rows and writes those rows to the exchange file. The Secuencia that
 * itemComprobante shows is the key that links a list item to its voucher when comprobantesAEnviar
 * searches the loaded rows. The export builds the bytes first, settles the question of an existing
 * file next, and only then opens the transaction that ties the marks in the database to the file
 * on disk.
 */
#include "withholding/exportacionretencion.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include "database/conexion.h"
#include "database/recordset.h"
#include "services/archivosdatos.h"

namespace lib {

namespace retencion {

QString CarpetaIntercambio()
{
#ifdef Q_OS_WIN
    const QString carpeta = QStringLiteral("C:\\ZipTemp");
#else
    const QString carpeta = QDir(QDir::homePath()).filePath(QStringLiteral("ZipTemp"));
#endif
    // The dialogs open where the folder is: made when missing (owner-only,
    // as the data folder), else the home folder, which always exists.
    return crearCarpetaPrivada(carpeta) ? carpeta : QDir::homePath();
}

} // namespace retencion

QString sqlProveedoresRetencion()
{
    return QStringLiteral("SELECT Nombre, Codigo FROM TERCERO WHERE SujetoAReteIVA = 1 ORDER BY Nombre");
}

QVector<DatosComprobanteRetencion> CargarComprobantesProveedor(Conexion& c, const QString& empresa,
                                                               const QString& matriz, const QString& tercero,
                                                               const QDate& desde, const QDate& hasta)
{
    // The same column object builds the SELECT list and reads each row, so the two must be changed
    // together, through it.
    const auto& l = columnasComprobanteRetencion();
    Recordset r = c.consultar(QStringLiteral("SELECT %1 FROM COMPROBANTERETENCION WHERE Empresa = ? AND Matriz = ? "
                                             "AND Tercero = ? AND FechaEmision >= ? AND FechaEmision <= ? "
                                             "ORDER BY Secuencia DESC")
                                  .arg(l.listaSelect()),
                              {empresa, matriz, tercero.trimmed(), desde, hasta});
    QVector<DatosComprobanteRetencion> v;
    v.reserve(r.cantidad());
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        DatosComprobanteRetencion d;
        l.leerFila(r, d);
        v.append(d);
    }
    return v;
}

QString formatoOchoDigitos(const QString& texto)
{
    // Eighteen digits fit a qlonglong, so the conversion below cannot overflow. An empty text, a
    // hyphenated one or a longer number is returned as it came: "123" gives "00000123", "A-123"
    // stays "A-123".
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    if (!digitos.match(texto).hasMatch())
        return texto;
    return QStringLiteral("%1").arg(texto.toLongLong(), 8, 10, QLatin1Char('0'));
}

ItemComprobante itemComprobante(const DatosComprobanteRetencion& d)
{
    return {formatoOchoDigitos(QString::number(d.Secuencia)), formatoOchoDigitos(d.NumeroFactura),
            QLocale().toString(d.FechaEmision, QLocale::ShortFormat)};
}

QVector<DatosComprobanteRetencion> comprobantesAEnviar(const QVector<DatosComprobanteRetencion>& filas,
                                                      const QStringList& textosItems)
{
    // Each item is found by its sequence in one look-up (the first row of
    // that sequence, as the list shows them).
    QHash<qlonglong, qsizetype> porSecuencia;
    porSecuencia.reserve(filas.size());
    // Walks backwards because insert replaces the value of a repeated key: with one Secuencia at
    // rows 2 and 5, row 5 goes in first and row 2 overwrites it.
    for (qsizetype i = filas.size() - 1; i >= 0; --i)
        porSecuencia.insert(filas[i].Secuencia, i);
    QVector<DatosComprobanteRetencion> v;
    v.reserve(textosItems.size());
    for (const QString& t : textosItems) {
        bool ok = false;
        // The padded text "00000123" reads as 123 in base ten, which matches the stored Secuencia.
        // A text repeated in the list adds its voucher again.
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            continue;
        if (const auto i = porSecuencia.constFind(n); i != porSecuencia.constEnd())
            v.append(filas[*i]);
    }
    return v;
}

Resultado ExportarComprobantesRetencion(Conexion& c, const QString& carpeta, const EncabezadoArchivoRetencion& encabezado,
                                        const QVector<DatosComprobanteRetencion>& comprobantes,
                                        const std::function<bool(const QString& ruta)>& reemplazar)
{
    if (!QFileInfo(carpeta).isDir())
        return Resultado::rechazo(retencion::MsgRutaNoExiste + QLatin1Char('\r') + carpeta, QStringLiteral("txtRuta"));
    // Built before the question and the transaction, so a refusal here has touched neither the
    // database nor the disk.
    const ResultadoEscritura e = escribirArchivoRetencion(encabezado, comprobantes);
    if (!e.error.isEmpty())
        return Resultado::rechazo(e.error);
    const QString ruta = QDir(carpeta).filePath(retencion::NombreArchivoRetencion);
    // A missing `reemplazar` counts as a no: the existing file stays and nothing is marked.
    if (QFileInfo::exists(ruta) && !(reemplazar && reemplazar(QDir::toNativeSeparators(ruta))))
        return Resultado::sinEfecto();
    try {
        // The marks go in first and are confirmed last, after the file's commit. A failed write
        // returns with the transaction unconfirmed, so the vouchers stay as they were.
        Transaccion t(c);
        marcarExportados(c, comprobantes);
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(e.bytes) != e.bytes.size() || !f.commit())
            return Resultado::rechazo(QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta)
                                      + QStringLiteral("...!\r") + f.errorString());
        t.confirmar();
    } catch (const ErrorBD& err) {
        return Resultado::error(err);
    }
    return Resultado::exito();
}

} // namespace lib
