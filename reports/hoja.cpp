/*
 * Turns a report into a sheet of typed cells and writes it as an Excel workbook or as CSV.
 * HojaReporte::de builds the rows: title, company and headings, then the data, which Recorrido
 * produces by walking the groups, or which is copied from the recordset when the layout has no
 * columns. Both writers read that one list, so a change in the walk shows in both formats. Amounts
 * stay whole cents until a writer converts them. Each writer works on a temporary file that
 * replaces the target at the end, so a failed write leaves the previous file in place.
 */
#include "reports/hoja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <xlsxwriter.h>

#include "database/monto.h"
#include "reports/reporte.h"

namespace lib {

namespace {

// Text is read by its first ten characters, so "2020-07-03 14:05:00" gives 3 July 2020. Anything
// else comes back as an invalid date, which the caller has to test.
QDate comoFecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Empty text leaves the cell as constructed, so banda can tell a line with nothing on it from one
// with text.
CeldaHoja texto(const QString& t)
{
    CeldaHoja c;
    if (!t.isEmpty()) {
        c.tipo = CeldaHoja::Texto;
        c.texto = t;
    }
    return c;
}

CeldaHoja monto(qint64 centimos)
{
    CeldaHoja c;
    c.tipo = CeldaHoja::Monto;
    c.entero = centimos;
    return c;
}

// A value in the sheet's form of the layout's format.
CeldaHoja celda(const QVariant& v, const Formato& f)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A value that cannot be read as its format says leaves the switch and is written as the
    // report's formatted text, so it still shows in the sheet instead of vanishing.
    switch (f.tipo) {
    case Formato::Monto:
        if (const std::optional<Monto> m = Monto::desdeCentimosVariant(v))
            return monto(m->centimos());
        break;
    case Formato::Entero: {
        CeldaHoja c;
        c.tipo = CeldaHoja::Entero;
        c.entero = v.toLongLong();
        return c;
    }
    case Formato::Numero:
        if (const std::optional<Decimal> d = Decimal::desdeVariant(v)) {
            CeldaHoja c;
            c.tipo = CeldaHoja::Decimal;
            // Kept as text at the layout's number of decimals; the conversion to double waits
            // until the workbook is written, and the CSV never goes through it.
            c.texto = d->toString(f.decimales);
            c.decimales = f.decimales;
            return c;
        }
        break;
    case Formato::Fecha:
        if (const QDate d = comoFecha(v); d.isValid()) {
            CeldaHoja c;
            c.tipo = CeldaHoja::Fecha;
            c.fecha = d;
            return c;
        }
        break;
    default:
        break;
    }
    return texto(Reporte::formatear(v, f));
}

// A value of a free-form layout's rows, by the column's type.
CeldaHoja celdaSinFormato(const QVariant& v, TipoColumna t)
{
    Formato f;
    switch (t) {
    case TipoColumna::Entero8: case TipoColumna::Entero16: case TipoColumna::Entero32: case TipoColumna::Entero64:
        f.tipo = Formato::Entero;
        break;
    case TipoColumna::Fecha:
        f.tipo = Formato::Fecha;
        break;
    case TipoColumna::Numerico:
        f.tipo = Formato::Numero;
        // A free-form layout states no number of decimals, so numeric columns get six.
        f.decimales = 6;
        break;
    default:
        break;
    }
    return celda(v, f);
}

// Walks the layout's groups over the rows as the pages do.
class Recorrido {
public:
    Recorrido(Reporte& r, QVector<FilaHoja>& filas) : r_(r), pl_(r.plantilla()), rs_(r.filas()), filas_(filas) {}

    // Goes through the rows once, in order. Before each row it closes the groups that ended with
    // the previous one and opens the new ones; an empty recordset writes nothing, not even totals.
    void ejecutar()
    {
        const int n = rs_.cantidad();
        const int g = int(pl_.grupos.size());
        QVector<int> inicio(g, 0);
        for (int f = 0; f < n; ++f) {
            // The outermost group whose value changed since the previous row; g means none did.
            // With two groups and the rows (A,1), (A,2), (B,2), row 1 gives 1 and reopens the
            // inner group alone, while row 2 gives 0 and reopens both, although the inner value is
            // still 2.
            int nivel = f == 0 ? 0 : g;
            for (int k = 0; f > 0 && k < g; ++k)
                if (compararValores(valorGrupo(k, f - 1), valorGrupo(k, f)) != 0) {
                    nivel = k;
                    break;
                }
            if (f > 0)
                for (int k = g - 1; k >= nivel; --k)
                    banda(pl_.grupos[k].pie, f - 1, inicio[k], f - 1, FilaHoja::Total);
            for (int k = nivel; k < g; ++k) {
                inicio[k] = f;
                // A heading may show totals of its group, so it is given the group's whole range,
                // found by looking ahead.
                banda(pl_.grupos[k].encabezado, f, f, finDeGrupo(k, f), FilaHoja::Grupo);
            }
            detalle(f, g > 0 ? inicio.back() : 0);
        }
        if (n > 0) {
            // No later row brings a change that would close the last groups, so they are closed
            // here, before the totals over the whole report.
            for (int k = g - 1; k >= 0; --k)
                banda(pl_.grupos[k].pie, n - 1, inicio[k], n - 1, FilaHoja::Total);
            banda(pl_.totales, n - 1, 0, n - 1, FilaHoja::Total);
        }
    }

private:
    QVariant valorGrupo(int g, int f) const { return r_.valorCampo(f, pl_.grupos[g].campo); }

    int finDeGrupo(int g, int f) const
    {
        int fin = f;
        while (fin + 1 < rs_.cantidad()) {
            // The outer groups are compared too: with (A,2) followed by (B,2) the inner group ends
            // at the first row, although its own value goes on.
            for (int k = 0; k <= g; ++k)
                if (compararValores(valorGrupo(k, fin + 1), valorGrupo(k, f)) != 0)
                    return fin;
            ++fin;
        }
        return fin;
    }

    qint64 centimos(int f, const QString& campo) const
    {
        const QVariant v = r_.valorCampo(f, campo.trimmed());
        // A null or unreadable amount counts as zero, so that it does not spoil a sum.
        return v.isNull() ? 0 : Monto::desdeCentimosVariant(v).value_or(Monto()).centimos();
    }

    // Has to be called for each row in ascending order, because the running balances are carried
    // over from the row before.
    void detalle(int f, int inicioGrupo)
    {
        saldos_.resize(pl_.columnas.size());
        for (int i = 0; i < pl_.columnas.size(); ++i) {
            const ColumnaPlantilla& c = pl_.columnas[i];
            if (c.acumula.isEmpty())
                continue;
            // The first row of the innermost group starts from the opening balance in the column's
            // own field. An opening of 1000 with movements of +500 and -200 shows 1500 and then
            // 1300.
            if (f == inicioGrupo)
                saldos_[i] = centimos(f, c.campo);
            for (const ColumnaPlantilla::Termino& t : c.acumula)
                saldos_[i] += t.signo * centimos(f, t.campo);
        }
        // Tested after the balances are updated, so a row left out of the sheet still moves them.
        if (!pl_.detalleSi.isEmpty() && !r_.cumple(pl_.detalleSi, f))
            return;
        FilaHoja fila;
        fila.tipo = FilaHoja::Detalle;
        for (int i = 0; i < pl_.columnas.size(); ++i) {
            const ColumnaPlantilla& c = pl_.columnas[i];
            if (!c.acumula.isEmpty())
                fila.celdas << monto(saldos_[i]);
            else if (!c.calcula.isEmpty()) {
                qint64 s = 0;
                for (const ColumnaPlantilla::Termino& t : c.calcula)
                    s += t.signo * centimos(f, t.campo);
                // The result is in cents, and celda reads a value of a money format as cents, so
                // it goes through without scaling.
                fila.celdas << celda(QVariant(qlonglong(s)), c.formato);
            } else
                fila.celdas << celda(r_.valorCampo(f, c.campo), c.formato);
        }
        filas_.push_back(fila);
    }

    // Accepts the field or the title, ignoring case; the first column that fits wins, and -1 means
    // that there is none.
    int columnaDe(const QString& nombre) const
    {
        for (int i = 0; i < pl_.columnas.size(); ++i)
            if (pl_.columnas[i].campo.compare(nombre, Qt::CaseInsensitive) == 0
                || pl_.columnas[i].titulo.compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // A running-balance column at row `fila` of the range starting at `inicio`.
    qint64 saldo(const ColumnaPlantilla& c, int inicio, int fila) const
    {
        // Worked out anew over the range, since saldos_ restarts with each innermost group and
        // would be wrong for the footer of an outer one.
        qint64 s = centimos(inicio, c.campo);
        for (int f = inicio; f <= fila; ++f)
            for (const ColumnaPlantilla::Termino& t : c.acumula)
                s += t.signo * centimos(f, t.campo);
        return s;
    }

    // The sum of a column over rows [inicio, fin], in the column's form.
    CeldaHoja suma(int col, int inicio, int fin) const
    {
        const ColumnaPlantilla& c = pl_.columnas[col];
        qint64 s = 0;
        for (int f = inicio; f <= fin; ++f) {
            if (!c.calcula.isEmpty())
                for (const ColumnaPlantilla::Termino& t : c.calcula)
                    s += t.signo * centimos(f, t.campo);
            else
                s += c.formato.tipo == Formato::Monto ? centimos(f, c.campo) : r_.valorCampo(f, c.campo).toLongLong();
        }
        if (c.formato.tipo == Formato::Monto)
            return monto(s);
        CeldaHoja e;
        e.tipo = CeldaHoja::Entero;
        e.entero = s;
        return e;
    }

    // A band's lines: its texts (joined where drawn on one line) in the
    // first cell, a totals row's sums under their columns.
    void banda(const Banda& b, int f, int inicio, int fin, FilaHoja::Tipo tipo)
    {
        if (b.vacia())
            return;
        const QVector<Reporte::TextoBanda> textos = r_.textosBanda(b, f, inicio, fin);
        FilaHoja fila;
        // Stores the line if it holds anything, that is text in the first cell or a cell beyond
        // it, and starts the next one. The call right below stores nothing, as the line has no
        // cells yet; it is there to set the type.
        auto cerrar = [&] {
            if (!fila.celdas.isEmpty() && (fila.celdas[0].tipo != CeldaHoja::Vacia || fila.celdas.size() > 1))
                filas_.push_back(fila);
            fila = FilaHoja();
            fila.tipo = tipo;
        };
        cerrar();
        // Matches a text made of nothing but a balance, such as "{=saldo:Saldo}", and captures the
        // column's name. With a "|" inside or other text around it there is no match, and the text
        // goes to the first cell as drawn.
        static const QRegularExpression soloSaldo(QStringLiteral("^\\{=saldo:([^}|]+)\\}$"));
        for (const Reporte::TextoBanda& t : textos) {
            if (!t.junto)
                cerrar();
            if (fila.celdas.isEmpty())
                fila.celdas << CeldaHoja();
            // A running balance alone on its line goes under its column, a number.
            if (const QRegularExpressionMatch m = soloSaldo.match(t.plantilla.trimmed()); m.hasMatch()) {
                const int col = columnaDe(m.captured(1).trimmed());
                if (col >= 0 && !pl_.columnas[col].acumula.isEmpty()) {
                    // Grows the line up to the column but never shortens it, as an earlier text
                    // may have filled a cell further to the right.
                    fila.celdas.resize(std::max(int(fila.celdas.size()), col + 1));
                    fila.celdas[col] = monto(saldo(pl_.columnas[col], inicio, f));
                    continue;
                }
            }
            if (!t.texto.isEmpty()) {
                CeldaHoja& c0 = fila.celdas[0];
                // Texts drawn on the same line share the first cell, three spaces apart.
                c0 = texto(c0.texto.isEmpty() ? t.texto : c0.texto + QStringLiteral("   ") + t.texto);
            }
            for (const QString& campo : t.totales) {
                const int col = columnaDe(campo);
                // A total whose field is not a column of the layout has no place in the sheet and
                // is skipped.
                if (col < 0)
                    continue;
                fila.celdas.resize(std::max(int(fila.celdas.size()), col + 1));
                fila.celdas[col] = suma(col, inicio, fin);
            }
        }
        cerrar();
    }

    Reporte& r_;
    const Plantilla& pl_;
    const Recordset& rs_;
    QVector<FilaHoja>& filas_;
    // Running balances in cents, one per layout column, kept from one row to the next.
    QVector<qint64> saldos_;
};

// ---------------------------------------------------------------- writers

[[noreturn]] void fallar(const QString& ruta, const QString& detalle = QString())
{
    throw ErrorReporte(detalle.isEmpty() ? QStringLiteral("No se pudo escribir el archivo %1").arg(ruta)
                                         : QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, detalle));
}

// The name of a sheet: at most 31 characters, none of []:*?/\.
QByteArray nombreHoja(QString t)
{
    static const QString prohibidos = QStringLiteral("[]:*?/\\");
    for (QChar& c : t)
        if (prohibidos.contains(c))
            c = QLatin1Char(' ');
    // "Enero/2020" becomes "Enero 2020". A title left empty by this falls back to "Reporte".
    t = t.trimmed().left(31);
    return (t.isEmpty() ? QStringLiteral("Reporte") : t).toUtf8();
}

// Owns the workbook until cerrar is called. If an exception leaves the writer earlier, the
// destructor closes it to free its memory and ignores the result, since it must not throw.
class Libro {
public:
    explicit Libro(const QString& ruta) : ruta_(ruta)
    {
        libro_ = workbook_new(QFile::encodeName(ruta).constData());
        if (!libro_)
            fallar(ruta);
    }
    ~Libro()
    {
        if (libro_)
            workbook_close(libro_);
    }
    lxw_workbook* libro() { return libro_; }
    // The format belongs to the workbook and is freed with it, so the pointer must not be used
    // after cerrar.
    lxw_format* formato(const char* numero, bool negrita)
    {
        lxw_format* f = workbook_add_format(libro_);
        if (numero)
            format_set_num_format(f, numero);
        if (negrita)
            format_set_bold(f);
        return f;
    }
    void revisar(lxw_error e) const
    {
        if (e != LXW_NO_ERROR)
            fallar(ruta_, QString::fromUtf8(lxw_strerror(e)));
    }
    void cerrar()
    {
        lxw_workbook* l = libro_;
        // Cleared before closing: workbook_close frees the workbook even when it fails, and the
        // destructor must not close it a second time after revisar has thrown. Errors of writing
        // the file show up in this call, so its result has to be checked.
        libro_ = nullptr;
        revisar(workbook_close(l));
    }

private:
    QString ruta_;
    lxw_workbook* libro_ = nullptr;
};

// A free temporary name beside the target, replaced over it once written.
// The name is reserved and let go again, so that the workbook is created
// with the user's usual permissions (a temporary file is the owner's only).
QString temporalJunto(const QString& ruta)
{
    // In the target's own folder, so that the later rename stays within one file system.
    QTemporaryFile t(QFileInfo(ruta).absolutePath() + QStringLiteral("/.libranta-XXXXXX.tmp"));
    if (!t.open())
        fallar(ruta, t.errorString());
    return t.fileName();
}

void reemplazar(const QString& temporal, const QString& ruta)
{
    std::error_code e;
    // Replaces an existing target in one step. If it fails, the temporary file is removed here, as
    // the caller is already past its own clean-up.
    std::filesystem::rename(QFile::encodeName(temporal).toStdString(), QFile::encodeName(ruta).toStdString(), e);
    if (e) {
        QFile::remove(temporal);
        fallar(ruta, QString::fromStdString(e.message()));
    }
}

QString textoCsv(const CeldaHoja& c)
{
    QString s;
    switch (c.tipo) {
    case CeldaHoja::Vacia:
        return {};
    case CeldaHoja::Texto:
        s = c.texto;
        break;
    case CeldaHoja::Monto:
        // The comma is the decimal sign here, which is why the fields are separated by semicolons:
        // 1234.56 is written as 1234,56.
        s = Monto::centimos(c.entero).toString().replace(QLatin1Char('.'), QLatin1Char(','));
        break;
    case CeldaHoja::Entero:
        s = QString::number(c.entero);
        break;
    case CeldaHoja::Decimal:
        s = QString(c.texto).replace(QLatin1Char('.'), QLatin1Char(','));
        break;
    case CeldaHoja::Fecha:
        s = c.fecha.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    }
    if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r'))) {
        // Quotes inside are doubled before the outer ones are added, otherwise those would be
        // doubled as well: a"b becomes "a""b".
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

} // namespace

HojaReporte HojaReporte::de(Reporte& r)
{
    const Plantilla& pl = r.plantilla();
    const Recordset& rs = r.filas();
    HojaReporte h;
    FilaHoja titulo;
    titulo.tipo = FilaHoja::Titulo;
    titulo.celdas << texto(r.titulo());
    h.filas_ << titulo;
    // The company's name is read from the first row, so without rows there is no such line.
    if (pl.empresa != EncabezadoEmpresa::Ninguno && rs.cantidad() > 0) {
        FilaHoja empresa;
        empresa.tipo = FilaHoja::Titulo;
        empresa.celdas << texto(Reporte::formatear(r.valorCampo(0, QStringLiteral("empresa.nombre")), Formato()));
        h.filas_ << empresa;
    }
    FilaHoja encabezados;
    encabezados.tipo = FilaHoja::Encabezados;
    if (pl.columnas.isEmpty()) {
        for (int i = 0; i < rs.columnas(); ++i) {
            encabezados.celdas << texto(rs.columna(i).nombre);
            h.anchos_ << 14;
        }
        h.filas_ << encabezados;
        for (int f = 0; f < rs.cantidad(); ++f) {
            FilaHoja fila;
            for (int i = 0; i < rs.columnas(); ++i)
                fila.celdas << celdaSinFormato(rs.valor(f, i), rs.columna(i).tipo);
            h.filas_ << fila;
        }
    } else {
        // A width of 30 gives 15 characters, one of 8 is raised to 6, one of 200 is cut to 60, and
        // a column without a width gets 40.
        for (const ColumnaPlantilla& c : pl.columnas) {
            encabezados.celdas << texto(c.titulo.isEmpty() ? c.campo : c.titulo);
            // About two characters to the millimetre at the sheet's font.
            h.anchos_ << std::clamp(c.ancho > 0 ? c.ancho / 2.0 : 40.0, 6.0, 60.0);
        }
        h.filas_ << encabezados;
        // Adds its rows to h.filas_ by reference, so the title and the headings must already be in
        // it.
        Recorrido(r, h.filas_).ejecutar();
    }
    h.columnas_ = int(h.anchos_.size());
    return h;
}

void HojaReporte::escribirXlsx(const QString& ruta) const
{
    const QString temporal = temporalJunto(ruta);
    try {
        // Declared inside the try, so that on an error the workbook is closed before the handler
        // removes the file; closing it later could write the file again.
        Libro l(temporal);
        const QString nombre = filas_.isEmpty() || filas_[0].celdas.isEmpty() ? QString() : filas_[0].celdas[0].texto;
        lxw_worksheet* h = workbook_add_worksheet(l.libro(), nombreHoja(nombre).constData());
        if (!h)
            fallar(ruta);
        lxw_format* negrita = l.formato(nullptr, true);
        // Formats are made once and shared by the cells, index 0 plain and 1 bold, since each call
        // adds another format to the workbook.
        lxw_format* fMonto[2] = {l.formato("#,##0.00", false), l.formato("#,##0.00", true)};
        lxw_format* fEntero[2] = {l.formato("0", false), l.formato("0", true)};
        lxw_format* fFecha[2] = {l.formato("dd/mm/yyyy", false), l.formato("dd/mm/yyyy", true)};
        QHash<int, lxw_format*> fDecimal;
        for (int c = 0; c < anchos_.size(); ++c)
            l.revisar(worksheet_set_column(h, lxw_col_t(c), lxw_col_t(c), anchos_[c], nullptr));
        for (int f = 0; f < filas_.size(); ++f) {
            const FilaHoja& fila = filas_[f];
            const int n = fila.tipo == FilaHoja::Detalle ? 0 : 1; // headings, groups and totals in bold
            for (int c = 0; c < fila.celdas.size(); ++c) {
                const CeldaHoja& x = fila.celdas[c];
                const auto fi = lxw_row_t(f);
                const auto co = lxw_col_t(c);
                switch (x.tipo) {
                case CeldaHoja::Vacia:
                    break;
                case CeldaHoja::Texto:
                    l.revisar(worksheet_write_string(h, fi, co, x.texto.toUtf8().constData(), n ? negrita : nullptr));
                    break;
                case CeldaHoja::Monto:
                    // The cell's number: the cents over 100, exact to the cent
                    // for every amount a ledger holds (below 2^53 cents).
                    l.revisar(worksheet_write_number(h, fi, co, double(x.entero) / 100.0, fMonto[n]));
                    break;
                case CeldaHoja::Entero:
                    l.revisar(worksheet_write_number(h, fi, co, double(x.entero), fEntero[n]));
                    break;
                case CeldaHoja::Decimal: {
                    // One format for each number of decimals and weight: two decimals use key 4
                    // plain and 5 bold. A new key holds a null pointer, which is filled in through
                    // the reference; three decimals give "#,##0.000".
                    lxw_format*& fd = fDecimal[x.decimales * 2 + n];
                    if (!fd) {
                        const QByteArray codigo = x.decimales > 0
                            ? QByteArray("#,##0.") + QByteArray(x.decimales, '0') : QByteArray("#,##0");
                        fd = l.formato(codigo.constData(), n);
                    }
                    l.revisar(worksheet_write_number(h, fi, co, x.texto.toDouble(), fd));
                    break;
                }
                case CeldaHoja::Fecha: {
                    lxw_datetime d{x.fecha.year(), x.fecha.month(), x.fecha.day(), 0, 0, 0.0};
                    l.revisar(worksheet_write_datetime(h, fi, co, &d, fFecha[n]));
                    break;
                }
                }
            }
        }
        l.cerrar();
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    // Reached after the workbook has been closed without error; until here the target has not been
    // touched.
    reemplazar(temporal, ruta);
}

void HojaReporte::escribirCsv(const QString& ruta) const
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        fallar(ruta, f.errorString());
    // The byte order mark lets spreadsheet programs recognise the file as UTF-8 and show accents
    // correctly.
    QString out = QStringLiteral("\uFEFF");
    for (const FilaHoja& fila : filas_) {
        QStringList l;
        for (const CeldaHoja& c : fila.celdas)
            l << textoCsv(c);
        out += l.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    f.write(out.toUtf8());
    // QSaveFile remembers a failed write and reports it here, so the write itself needs no check;
    // the target is replaced by this call and not before.
    if (!f.commit())
        fallar(ruta, f.errorString());
}

void exportarHoja(Reporte& r, const QString& ruta)
{
    const HojaReporte h = HojaReporte::de(r);
    // Any other ending, or none, gives CSV.
    if (ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        h.escribirXlsx(ruta);
    else
        h.escribirCsv(ruta);
}

} // namespace lib
