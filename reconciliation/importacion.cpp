/*
 * Turns the first sheet of a statement workbook into lines of one bank account and month, and
 * stores those the database does not have yet. The overload that takes a path reads the sheet and
 * passes it to the other one, which checks name and headers, converts the rows in memory and only
 * then opens a transaction. A bad row of the month therefore stops the import before anything is
 * written. Lines are told apart by content plus an occurrence number, and the counts gather in
 * resumen_, reset at the start of each sheet.
 */
#include "reconciliation/importacion.h"

#include <QHash>

#include "database/conexion.h"
#include "database/errores.h"

namespace lib {

const QString ImportacionEstado::kMsgHoja =
    QStringLiteral("El nombre de la hoja no coincide con el código de la cuenta bancaria");
const QString ImportacionEstado::kMsgEncabezado =
    QStringLiteral("El encabezado de las columnas de la hoja de EXCEL no corresponde al ESTANDAR...");
const QString ImportacionEstado::kFiltroArchivos =
    QStringLiteral("Libros de Excel (*.xls *.xlsx);;Excel 2003 (*.xls);;Excel 2007-2010 (*.xlsx)");

QString ResumenImportacion::mensaje() const
{
    return QStringLiteral("Se leyeron %1 líneas del estado de cuenta: %2 importadas, %3 de otro mes (no se importan) "
                          "y %4 ya registradas.")
        .arg(filas)
        .arg(insertadas)
        .arg(otroMes)
        .arg(repetidas);
}

namespace {

// Kept in upper case because verificar() upper-cases the cell before comparing. Blanks are not
// removed, so "Tipo Documento" is refused.
const QStringList kEncabezados = {QStringLiteral("FECHA"), QStringLiteral("TIPODOCUMENTO"), QStringLiteral("DOCUMENTO"),
                                  QStringLiteral("DESCRIPCION"), QStringLiteral("VALOR")};
// Both the width asked of the reader and the number of headers checked; it must equal the size of
// kEncabezados.
constexpr int kColumnas = 5;

QString sinBlancosDelante(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return s.mid(i);
}

// A row that cannot be imported: the workbook is refused, naming it.
Resultado filaErronea(int filaHoja, const QString& motivo)
{
    return Resultado::error(QStringLiteral("La fila %1 de la hoja no se puede importar: %2.\n"
                                           "No se importó ningún registro del estado de cuenta.")
                                .arg(filaHoja)
                                .arg(motivo));
}

QString textoDe(const CeldaLibro& c)
{
    return c.tipo == CeldaLibro::Vacia ? QString() : c.texto;
}

} // namespace

ImportacionEstado::ImportacionEstado(Conexion& c, PeriodoConciliacion p, QString cuenta)
    : c_(c), p_(std::move(p)), cuenta_(std::move(cuenta))
{
}

// Leading blanks are ignored on both sides of the name comparison, but trailing ones count: "
// 1110" matches "1110" and "1110 " does not.
Resultado ImportacionEstado::verificar(const HojaLibro& h, const QString& cuenta)
{
    if (sinBlancosDelante(h.nombre) != sinBlancosDelante(cuenta))
        return Resultado::rechazo(kMsgHoja, QStringLiteral("txtRuta"));
    for (int k = 0; k < kColumnas; ++k)
        if (textoDe(h.celda(0, k)).toUpper() != kEncabezados[k])
            return Resultado::rechazo(kMsgEncabezado, QStringLiteral("txtRuta"));
    return Resultado::exito();
}

Resultado ImportacionEstado::importar(const QString& ruta, const std::function<void(int, int)>& progreso)
{
    HojaLibro h;
    try {
        h = leerPrimeraHoja(ruta, kColumnas);
    } catch (const ErrorLibro& e) {
        // A workbook that cannot be read is a refusal tied to the path field, like a wrong sheet
        // name, not a database error.
        return Resultado::rechazo(e.texto(), QStringLiteral("txtRuta"));
    }
    return importar(h, progreso);
}

Resultado ImportacionEstado::importar(const HojaLibro& h, const std::function<void(int, int)>& progreso)
{
    resumen_ = {};
    if (const Resultado r = verificar(h, cuenta_); !r)
        return r;
    // Row 0 is the header and is not counted; the floor of 0 keeps a sheet without rows from
    // giving -1.
    const int total = qMax(0, h.cantidadFilas() - 1);
    resumen_.filas = total;
    QVector<LineaConciliacion> lineas;
    QHash<QString, int> vistas;   // content -> times seen in this workbook
    // The rows of the sheet, read and checked before anything is written.
    for (int i = 1; i <= total; ++i) {
        // For 1200 rows the callback runs at 500, 1000 and 1200, so the last call reports the full
        // total.
        if (progreso && (i % 500 == 0 || i == total))
            progreso(i, total);
        const CeldaLibro fecha = h.celda(i, 0);
        // A row without a date is skipped and counted as another month, whatever its other cells
        // hold, so blank rows do not refuse the workbook.
        if (fecha.vacia()) {
            ++resumen_.otroMes;
            continue;
        }
        // i counts from the header at 0 while the sheet numbers rows from 1, so i = 1 is reported
        // as row 2.
        if (fecha.tipo != CeldaLibro::Fecha)
            return filaErronea(i + 1, QStringLiteral("la fecha \"%1\" no es una fecha").arg(fecha.texto));
        // Comes before the checks on value and lengths, so a fault in a row of another month does
        // not block the import.
        if (fecha.fecha.month() != p_.mes || fecha.fecha.year() != p_.ano) {
            ++resumen_.otroMes;
            continue;
        }
        const CeldaLibro valor = h.celda(i, 4);
        if (valor.vacia())
            return filaErronea(i + 1, QStringLiteral("el valor está vacío"));
        // Only a numeric cell is parsed; an amount typed as text leaves monto empty and refuses
        // the workbook.
        const std::optional<Monto> monto =
            valor.tipo == CeldaLibro::Numero ? Monto::parse(valor.texto) : std::optional<Monto>();
        if (!monto)
            return filaErronea(i + 1, QStringLiteral("el valor \"%1\" no es un número").arg(valor.texto));
        LineaConciliacion l;
        l.Empresa = p_.empresa;
        l.Matriz = p_.matriz;
        l.Fecha = fecha.fecha;
        l.TipoDocumento = textoDe(h.celda(i, 1));
        l.Documento = textoDe(h.celda(i, 2)).trimmed();
        l.Cuenta = cuenta_;
        l.Descripcion = textoDe(h.celda(i, 3));
        l.Valor = *monto;
        // Position among the data rows, one less than the row number in the sheet: sheet row 2 is
        // stored as "1".
        l.Linea = QString::number(i);
        // Text that is too long refuses the workbook instead of being cut, since a shortened text
        // would no longer match its own content key.
        if (l.TipoDocumento.size() > kLargoTipoDocumento)
            return filaErronea(i + 1, QStringLiteral("el tipo de documento excede %1 caracteres").arg(kLargoTipoDocumento));
        if (l.Documento.size() > kLargoDocumento)
            return filaErronea(i + 1, QStringLiteral("el documento excede %1 caracteres").arg(kLargoDocumento));
        if (l.Descripcion.size() > kLargoDescripcion)
            return filaErronea(i + 1, QStringLiteral("la descripción excede %1 caracteres").arg(kLargoDescripcion));
        // The 0 leaves the occurrence out of the counting key, so identical rows share one
        // counter: two equal charges on the same day get Ocurrencia 1 and 2 and both can be kept.
        l.Ocurrencia = ++vistas[claveContenido(l.Fecha, l.TipoDocumento, l.Documento, l.Valor, l.Descripcion, 0)];
        lineas << l;
    }
    try {
        Transaccion t(c_);
        Paso paso(QStringLiteral("leyendo las líneas ya importadas del estado de cuenta"));
        const QSet<QString> ya = clavesImportadas(c_, p_.empresa, p_.matriz, cuenta_, p_.desde, p_.hasta);
        // Read once from the database, so the new lines of one import share the same Registro.
        const QVariant hora = c_.valor(QStringLiteral("SELECT ") + c_.dialecto().ahora());
        QDateTime registro = hora.toDateTime();   // SQLite gives the text "yyyy-MM-dd HH:mm:ss"
        // Qt::ISODate expects a T between date and time, so the blank in SQLite's text is replaced
        // before parsing.
        if (!registro.isValid())
            registro = QDateTime::fromString(hora.toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        QVector<LineaConciliacion> nuevas;
        nuevas.reserve(lineas.size());
        for (LineaConciliacion& l : lineas) {
            // Here the key carries the real occurrence. If occurrence 1 is already stored and the
            // workbook has the row twice, the first is counted as repeated and the second is
            // inserted.
            if (ya.contains(claveContenido(l.Fecha, l.TipoDocumento, l.Documento, l.Valor, l.Descripcion, l.Ocurrencia))) {
                ++resumen_.repetidas;
                continue;
            }
            l.Registro = registro;
            nuevas << l;
        }
        paso.fijar(QStringLiteral("escribiendo las líneas del estado de cuenta"));
        resumen_.insertadas = int(insertarLineasEstado(c_, nuevas));
        t.confirmar();
    } catch (const ErrorBD& e) {
        // insertadas is set before the commit, so a failure in confirmar() would otherwise leave a
        // count of lines that were not confirmed.
        resumen_.insertadas = 0;
        return Resultado::error(e);
    }
    return Resultado::exito();
}

} // namespace lib
