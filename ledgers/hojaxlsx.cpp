/*
 * Writes a workbook through libxlsxwriter and turns failed cell writes into exceptions.
 * escribirLibroNuevo drives it: it opens a Hoja on a temporary path, lets the caller fill the
 * cells, closes it and renames the result. Closing is what writes the file, so it must succeed
 * before the rename.
 */
#include "ledgers/hojaxlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <xlsxwriter.h>

#include "database/monto.h"

namespace lib {

namespace {

const char* kFormatoFecha = "dd/mm/yyyy";

void revisar(lxw_error e)
{
    if (e != LXW_NO_ERROR)
        throw ErrorHoja(QStringLiteral("No se pudo escribir el libro: %1").arg(QString::fromUtf8(lxw_strerror(e))));
}

} // namespace

Hoja::Hoja(const QString& ruta)
{
    const QByteArray r = QFile::encodeName(ruta);
    libro_ = workbook_new(r.constData());
    if (!libro_)
        throw ErrorHoja(QStringLiteral("No se pudo crear el archivo %1.").arg(ruta));
    hoja_ = workbook_add_worksheet(libro_, nullptr);
    negrita_ = workbook_add_format(libro_);
    format_set_bold(negrita_);
    fecha_ = workbook_add_format(libro_);
    format_set_num_format(fecha_, kFormatoFecha);
}

// Finds an open workbook only when cerrar() was not reached, as when filling threw; closing frees
// the workbook and its formats. The result is ignored, since a destructor must not throw.
Hoja::~Hoja()
{
    if (libro_)
        workbook_close(libro_);
}

void Hoja::texto(int fila, int col, const QString& t, bool negrita)
{
    const QByteArray u = t.toUtf8();
    revisar(worksheet_write_string(hoja_, lxw_row_t(fila), lxw_col_t(col), u.constData(), negrita ? negrita_ : nullptr));
}

void Hoja::numero(int fila, int col, double v)
{
    revisar(worksheet_write_number(hoja_, lxw_row_t(fila), lxw_col_t(col), v, nullptr));
}

void Hoja::fecha(int fila, int col, const QDate& d)
{
    lxw_datetime f{d.year(), d.month(), d.day(), 0, 0, 0};
    revisar(worksheet_write_datetime(hoja_, lxw_row_t(fila), lxw_col_t(col), &f, fecha_));
}

// Cents become units, so 123456 is written as 1234.56; a value that gives no amount is written as
// 0.
void Hoja::monto(int fila, int col, const QVariant& centimos)
{
    const Monto m = Monto::desdeCentimosVariant(centimos).value_or(Monto());
    numero(fila, col, double(m.centimos()) / 100.0);
}

QDate Hoja::fechaDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text such as 2024-03-05T10:20:00 is cut to its first ten characters, 2024-03-05; text in
    // another form gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

void Hoja::cerrar()
{
    lxw_workbook* l = libro_;
    // Cleared before the result is checked: workbook_close frees the workbook even when it fails,
    // so the destructor must not close it again.
    libro_ = nullptr;
    revisar(workbook_close(l));
}

Resultado escribirLibroNuevo(const QString& ruta, const std::function<void(Hoja&)>& llenar)
{
    const QFileInfo destino(ruta);
    if (destino.exists())
        return Resultado::rechazo(QStringLiteral("El archivo ya existe...!"));
    // The workbook is written beside its final name and takes that name
    // only once complete (a new file, with the permissions any new file
    // of the user gets).
    const QString temporal = destino.absoluteDir().filePath(
        QStringLiteral(".%1-%2.tmp").arg(destino.completeBaseName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    try {
        Hoja h(temporal);
        llenar(h);
        h.cerrar();
    } catch (const ErrorHoja& x) {
        // Unwinding has already destroyed the Hoja, whose destructor may have written the
        // temporary file, so removing it here leaves nothing behind.
        QFile::remove(temporal);
        return Resultado::rechazo(x.texto);
    } catch (const std::exception& x) {
        QFile::remove(temporal);
        return Resultado::rechazo(QString::fromUtf8(x.what()));
    }
    // The rename never replaces a file that appeared meanwhile.
    if (!QFile::rename(temporal, destino.absoluteFilePath())) {
        QFile::remove(temporal);
        return Resultado::rechazo(QStringLiteral("No se pudo guardar el archivo %1.").arg(ruta));
    }
    return Resultado::exito();
}

} // namespace lib
