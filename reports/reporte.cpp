/*
 * Lays the rows of a Recordset out on pages as a Plantilla asks, then draws the result on an
 * image, a printer or a PDF. Paginador works in millimetres and produces lists of strokes;
 * Contexto supplies it with field values, sums, balances and conditions for a given row and range.
 * Reporte runs it on demand through paginas(), keeps the pages, and scales the same strokes to
 * each device in dibujarPagina, so page breaks do not depend on the device. A change of paper or
 * orientation clears the kept pages, and the next call to paginas() lays them out again.
 */
#include "reports/reporte.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <optional>

#include "database/monto.h"
#include "services/meses.h"

namespace lib {

namespace {

const QChar kPaginas(0x2400); // stands for the page count until it is known

// A point is 0.3528 mm (25.4 / 72), and a line is 1.45 times the size of its text: 8 points give 8
// * 0.3528 * 1.45, about 4.09 mm.
double altoLinea(double puntos) { return puntos * 0.3528 * 1.45; }

// The font a stroke is drawn in, at `px` pixels.
QFont fuenteDe(const QString& familia, const Trazo& t, int px)
{
    QFont f(familia);
    // Latin text needs no shaping: without it no ligature ("fi") stands
    // for two letters, so the PDF's text reads and searches as printed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // QFont does not accept a pixel size of zero, which small scales can round down to.
    f.setPixelSize(std::max(1, px));
    f.setBold(t.negrita);
    f.setItalic(t.cursiva);
    return f;
}

// The widths of texts in mm at their size, measured large (where the
// advance grows with the size), one font metrics per style.
class MedidaTexto {
public:
    explicit MedidaTexto(QString familia) : familia_(std::move(familia)) {}
    double ancho(const Trazo& t)
    {
        std::optional<QFontMetricsF>& fm = metricas_[(t.negrita ? 1 : 0) + (t.cursiva ? 2 : 0)];
        if (!fm)
            fm.emplace(fuenteDe(familia_, t, kPx));
        // The advance at 1000 px divided by 1000 is the width relative to the font size: 5000 px
        // at 8 points gives 5 * 8 * 0.3528, about 14.11 mm.
        return fm->horizontalAdvance(t.texto) / kPx * t.tamano * 0.3528;
    }

    // A text that is not shortened with "…" is never cut either: when it
    // is wider than its place it is drawn smaller, so that it fits whole.
    void ajustar(Trazo& t)
    {
        if (t.tipo != Trazo::Texto || t.recortar || t.texto.isEmpty() || t.rect.width() <= 0)
            return;
        // Two per cent of the width is kept free. A text 30 mm wide in a place of 20 mm gets 19.6
        // / 30 of its size, so 8 points become about 5.2.
        const double a = ancho(t), cabe = t.rect.width() * 0.98;
        if (a > cabe)
            t.tamano *= cabe / a;
    }

private:
    static constexpr int kPx = 1000;
    QString familia_;
    std::optional<QFontMetricsF> metricas_[4];
};

// Puts a point between groups of three digits, working from the right so that an insertion does
// not move the positions still to come: 1234567 becomes 1234.567 and then 1.234.567. The sign is
// set aside first, or -123456 would end as -.123.456.
QString agrupar(QString entero)
{
    bool negativo = entero.startsWith(QLatin1Char('-'));
    if (negativo)
        entero.remove(0, 1);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + entero : entero;
}

// Values that are neither a date nor a date-time are read as ISO text from their first ten
// characters, so a time after the day is ignored. Other text gives an invalid QDate, which the
// caller must check for.
QDate comoFecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

// Exact sums: integers (cents) as they are, other numbers in millionths.
struct Suma {
    qint64 entero = 0;
    qint64 millonesimas = 0;
};

// Goes through decimal text rather than double, so no binary rounding enters the sum: 12.5 becomes
// 12500000. A value that cannot be read as a decimal counts as zero.
qint64 aMillonesimas(const QVariant& v)
{
    std::optional<Decimal> d = Decimal::desdeVariant(v);
    if (!d)
        return 0;
    const QString s = d->toString(6);
    // The sign is taken off before the split, because the whole part of -0.5 is -0, which loses
    // its sign as an integer.
    const bool neg = s.startsWith(QLatin1Char('-'));
    QString t = neg ? s.mid(1) : s;
    const QString ent = t.section(QLatin1Char('.'), 0, 0);
    QString dec = t.section(QLatin1Char('.'), 1).leftJustified(6, QLatin1Char('0'));
    const qint64 r = ent.toLongLong() * 1000000 + dec.left(6).toLongLong();
    return neg ? -r : r;
}

// Evaluates the expressions of a layout against one row (fila) and one range of rows (inicio to
// fin, both included). Callers copy it and adjust the copy, so a change of row for one band does
// not reach another. pl and rs are borrowed and must outlive it.
struct Contexto {
    const Plantilla* pl = nullptr;
    const Recordset* rs = nullptr;
    QString titulo;
    int fila = -1;            // row whose fields are shown
    int inicio = 0, fin = -1; // rows the sums and counts cover
    int pagina = 1;
    QDateTime momento;

    int columnaDe(const QString& campo) const
    {
        if (campo.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const int n = campo.mid(1).toInt(&ok);
            return ok && n >= 1 && n <= rs->columnas() ? n - 1 : -1;
        }
        const QString c = campo.toLower();
        if (c.startsWith(QLatin1String("empresa."))) {
            const QString k = c.mid(8);
            if (k == QLatin1String("etiqueta_id"))
                return rs->indiceColumna(QStringLiteral("NombreIDEmpresa"));
            // Company fields are found by position, not by column name. The short header lacks the
            // third entry, vacio1, so empresa.telefono is index 3 with the long header and index 2
            // with the short one. Any setting other than Corto uses the long order.
            const bool largo = pl->empresa != EncabezadoEmpresa::Corto;
            static const QStringList largoNombres = {QStringLiteral("nombre"), QStringLiteral("codigo"), QStringLiteral("vacio1"),
                                                     QStringLiteral("telefono"), QStringLiteral("vacio2"), QStringLiteral("direccion"),
                                                     QStringLiteral("matriz"), QStringLiteral("nombre_matriz")};
            QStringList nombres = largoNombres;
            if (!largo)
                nombres.removeAt(2);
            const int i = int(nombres.indexOf(k));
            return i >= 0 && i < rs->columnas() ? i : -1;
        }
        return rs->indiceColumna(campo);
    }

    const Formato* formatoColumna(const QString& campo) const
    {
        for (const ColumnaPlantilla& c : pl->columnas)
            if (c.campo.compare(campo, Qt::CaseInsensitive) == 0)
                return &c.formato;
        return nullptr;
    }

    // The column is looked up before the row is checked, so an unknown field throws even when
    // there are no rows; a known field outside the rows gives a null value.
    QVariant valorCampo(const QString& campo) const
    {
        const int c = columnaDe(campo);
        if (c < 0)
            throw ErrorReporte(QStringLiteral("El reporte %1 usa el campo %2, que los datos no traen.").arg(pl->archivo, campo));
        if (fila < 0 || fila >= rs->cantidad())
            return QVariant();
        return rs->valor(fila, c);
    }

    // The format is the one passed, else the column's own, else Monto. It decides how values are
    // added as well as shown: Numero adds millionths, the other types add integers, and nulls are
    // left out.
    QString suma(const QString& campo, const Formato* f) const
    {
        const int c = columnaDe(campo);
        if (c < 0)
            throw ErrorReporte(QStringLiteral("El reporte %1 suma el campo %2, que los datos no traen.").arg(pl->archivo, campo));
        const Formato* fc = f ? f : formatoColumna(campo);
        Formato def;
        def.tipo = Formato::Monto;
        if (!fc)
            fc = &def;
        Suma s;
        for (int r = inicio; r <= fin && r < rs->cantidad(); ++r) {
            const QVariant v = rs->valor(r, c);
            if (v.isNull())
                continue;
            if (fc->tipo == Formato::Numero)
                s.millonesimas += aMillonesimas(v);
            else
                s.entero += v.toLongLong();
        }
        if (fc->tipo == Formato::Numero) {
            // Rebuilds a decimal text from the millionths. The remainder is padded to six digits,
            // since 1000001 must read 1.000001 and not 1.1, and the sign is added apart because
            // both parts come from the absolute value.
            const qint64 a = std::llabs(s.millonesimas);
            QString t = QString::number(a / 1000000) + QLatin1Char('.') + QString::number(a % 1000000).rightJustified(6, QLatin1Char('0'));
            std::optional<Decimal> d = Decimal::parse((s.millonesimas < 0 ? QStringLiteral("-") : QString()) + t);
            return Reporte::formatear(d ? QVariant(d->toString(6)) : QVariant(), *fc);
        }
        return Reporte::formatear(QVariant(s.entero), *fc);
    }

    // The running-balance column named by its field or heading.
    const ColumnaPlantilla* columnaAcumulada(const QString& nombre) const
    {
        for (const ColumnaPlantilla& c : pl->columnas)
            if (!c.acumula.isEmpty()
                && (c.campo.compare(nombre, Qt::CaseInsensitive) == 0 || c.titulo.compare(nombre, Qt::CaseInsensitive) == 0))
                return &c;
        throw ErrorReporte(QStringLiteral("El reporte %1 no tiene la columna de saldo %2.").arg(pl->archivo, nombre));
    }

    // Works on a copy, so any row can be read without moving the current one. A null field counts
    // as zero, so it leaves a sum unchanged.
    qint64 centimos(const QString& campo, int r) const
    {
        Contexto c = *this;
        c.fila = r;
        const QVariant v = c.valorCampo(campo.trimmed());
        return v.isNull() ? 0 : Monto::desdeCentimosVariant(v).value_or(Monto()).centimos();
    }

    // The signed sum of the terms' fields at row r.
    qint64 terminos(const QVector<ColumnaPlantilla::Termino>& ts, int r) const
    {
        // With SaldoAnterior 10000, Debito 2500 and Credito 4000, the terms of
        // SaldoAnterior+Debito-Credito give 10000 + 2500 - 4000 = 8500 cents.
        qint64 s = 0;
        for (const ColumnaPlantilla::Termino& t : ts)
            s += t.signo * centimos(t.campo, r);
        return s;
    }
    // What row r adds to a running-balance column.
    qint64 movimiento(const ColumnaPlantilla& col, int r) const { return terminos(col.acumula, r); }

    // What a column shows at the current row, as a value.
    QVariant valorColumna(const ColumnaPlantilla& col) const
    {
        if (!col.calcula.isEmpty())
            return fila < 0 ? QVariant() : QVariant(qlonglong(terminos(col.calcula, fila)));
        return valorCampo(col.campo);
    }

    // The balance of a running-balance column at `fila`: its field at the
    // first row of the range plus what the rows up to `fila` add.
    qint64 saldo(const ColumnaPlantilla& col) const
    {
        if (fila < 0 || inicio > fila)
            return 0;
        // Added up from the start of the range at each call, so a band can ask for the balance of
        // its own rows. An opening field of 10000 with movements of 500 and -200 gives 10300.
        qint64 s = centimos(col.campo, inicio);
        for (int r = inicio; r <= fila && r < rs->cantidad(); ++r)
            s += movimiento(col, r);
        return s;
    }

    // The value a condition compares with: a literal, or fields ("{#2}").
    QString comparado(const QString& v) const { return v.contains(QLatin1Char('{')) ? expandir(v).trimmed() : v; }

    // The forms are tried in the order <>, = and bare field, and comparisons ignore case and outer
    // blanks. An empty condition holds, and a leading ! reverses the outcome of the form that
    // follows it.
    bool condicion(const QString& si) const
    {
        if (si.isEmpty())
            return true;
        QString e = si.trimmed();
        bool negar = false;
        if (e.startsWith(QLatin1Char('!'))) {
            negar = true;
            e = e.mid(1).trimmed();
        }
        bool r;
        qsizetype p;
        if ((p = e.indexOf(QLatin1String("<>"))) > 0) {
            r = valorCampo(e.left(p).trimmed()).toString().trimmed().compare(comparado(e.mid(p + 2).trimmed()), Qt::CaseInsensitive) != 0;
        } else if ((p = e.indexOf(QLatin1Char('='))) > 0) {
            r = valorCampo(e.left(p).trimmed()).toString().trimmed().compare(comparado(e.mid(p + 1).trimmed()), Qt::CaseInsensitive) == 0;
        } else {
            const QVariant v = valorCampo(e);
            const QString t = v.toString().trimmed();
            bool num = false;
            const double d = t.toDouble(&num);
            // A bare field holds when it has text other than a number equal to zero: 0 and 0.00
            // fail, while 5 and ABC hold.
            r = !v.isNull() && !t.isEmpty() && !(num && d == 0);
        }
        return negar ? !r : r;
    }

    // Copies the text and replaces each pair of braces with what campo gives. The replacement is
    // not scanned again, so braces inside the data are printed as they are.
    QString expandir(const QString& plantilla) const
    {
        QString out;
        qsizetype i = 0;
        while (i < plantilla.size()) {
            const QChar ch = plantilla[i];
            if (ch == QLatin1Char('{')) {
                const qsizetype fin = plantilla.indexOf(QLatin1Char('}'), i);
                if (fin < 0)
                    throw ErrorReporte(QStringLiteral("Llave sin cerrar en el reporte %1: %2").arg(pl->archivo, plantilla));
                out += campo(plantilla.mid(i + 1, fin - i - 1));
                i = fin + 1;
            } else {
                out += ch;
                ++i;
            }
        }
        return out;
    }

    // Resolves what stands between two braces: a name and, after the first |, an optional format.
    // For a plain field that format wins over its column's, and without either the value is shown
    // as text.
    QString campo(const QString& expr) const
    {
        const QString nombre = expr.section(QLatin1Char('|'), 0, 0).trimmed();
        const QString fmt = expr.section(QLatin1Char('|'), 1).trimmed();
        std::optional<Formato> f;
        if (!fmt.isEmpty()) {
            try {
                f = Formato::leer(fmt);
            } catch (const ErrorReporte& e) {
                throw ErrorReporte(QStringLiteral("Reporte %1: %2").arg(pl->archivo, e.texto()));
            }
        }
        // Values of the report itself start with "=": {=pagina}, {=suma:Debe}.
        if (nombre.startsWith(QLatin1Char('='))) {
            const QString l = nombre.mid(1).trimmed().toLower();
            if (l == QLatin1String("pagina") || l == QLatin1String("página"))
                return QString::number(pagina);
            if (l == QLatin1String("paginas") || l == QLatin1String("páginas"))
                return QString(kPaginas);
            if (l == QLatin1String("fecha"))
                return momento.date().toString(QStringLiteral("dd/MM/yyyy"));
            if (l == QLatin1String("hora"))
                return momento.time().toString(QStringLiteral("hh:mm:ss"));
            if (l == QLatin1String("titulo") || l == QLatin1String("título"))
                return titulo;
            // Both ends of the range count, hence the + 1; with no rows fin is -1 and the result
            // is 0.
            if (l == QLatin1String("cuenta"))
                return QString::number(std::max(0, fin - inicio + 1));
            if (l.startsWith(QLatin1String("suma:")))
                return suma(nombre.mid(1).trimmed().mid(5).trimmed(), f ? &*f : nullptr);
            if (l.startsWith(QLatin1String("valor:"))) {
                QVector<ColumnaPlantilla::Termino> ts;
                const QString expr = nombre.mid(1).trimmed().mid(6).trimmed();
                int signo = 1;
                QString campo;
                // The added + closes the last term, so {=valor:Debe-Haber} yields Debe with 1 and
                // Haber with -1 in the same loop. Blank pieces are passed over.
                for (const QChar ch : expr + QLatin1Char('+')) {
                    if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
                        if (!campo.trimmed().isEmpty())
                            ts.push_back({signo, campo.trimmed()});
                        signo = ch == QLatin1Char('-') ? -1 : 1;
                        campo.clear();
                    } else {
                        campo += ch;
                    }
                }
                Formato m;
                m.tipo = Formato::Monto;
                return Reporte::formatear(QVariant(qlonglong(terminos(ts, fila))), f ? *f : m);
            }
            if (l.startsWith(QLatin1String("saldo:"))) {
                const ColumnaPlantilla* col = columnaAcumulada(nombre.mid(1).trimmed().mid(6).trimmed());
                return Reporte::formatear(QVariant(qlonglong(saldo(*col))), f ? *f : col->formato);
            }
            throw ErrorReporte(QStringLiteral("Reporte %1: valor desconocido {%2}").arg(pl->archivo, nombre));
        }
        const QVariant v = valorCampo(nombre);
        if (f)
            return Reporte::formatear(v, *f);
        if (const Formato* fc = formatoColumna(nombre))
            return Reporte::formatear(v, *fc);
        return Reporte::formatear(v, Formato());
    }
};

struct Colocada {
    double x, ancho;
};

// Moves y_ down the sheet and adds strokes to pagina_; when the next piece would pass limite(),
// saltar closes the page and opens another. An object serves a single run of ejecutar, since the
// finished pages are not cleared between runs. The layout and the rows are held by reference and
// must outlive it.
class Paginador {
public:
    Paginador(const Plantilla& pl, const Recordset& rs, QSizeF hoja, const QString& titulo)
        : pl_(pl), rs_(rs), hoja_(hoja)
    {
        cx_.pl = &pl;
        cx_.rs = &rs;
        cx_.titulo = titulo;
        // Taken once, so that every page shows the same date and time.
        cx_.momento = QDateTime::currentDateTime();
        izq_ = pl.margen;
        der_ = hoja.width() - pl.margen;
        arriba_ = pl.margen;
        // With mediaPagina the body ends at the middle: on a sheet 279.4 mm high with a margin of
        // 12, abajo_ is 139.7 - 12 = 127.7.
        abajo_ = (pl.mediaPagina ? hoja.height() / 2 : hoja.height()) - pl.margen;
        linea_ = altoLinea(pl.tamano);
        colocarColumnas();
    }

    // Goes once through the rows: it closes the groups that ended, opens the new ones and draws
    // the row. With no rows there is still at least one page, with its headers and totals, whose
    // data fields are then null.
    QVector<PaginaReporte> ejecutar()
    {
        const int n = rs_.cantidad();
        cx_.inicio = 0;
        cx_.fin = n - 1;
        // Needed before any body piece is placed, because limite() subtracts it. It is measured
        // once, on row 0, and the same space is reserved on all pages.
        altoPie_ = medir(pl_.piePagina, 0);
        abrirPagina(0);
        if (!pl_.encabezadoReporte.vacia())
            colocar(pl_.encabezadoReporte, 0, 0, n - 1);
        if (hayColumnas() && pl_.encabezadosColumna)
            titulos();
        QVector<int> inicioGrupo(pl_.grupos.size(), 0);
        for (int r = 0; r < n; ++r) {
            // nivel is the outermost group whose value changed; that group and those inside it
            // restart, even if an inner value stays the same. With groups Zona and Cuenta, a
            // change in Zona gives 0 and restarts both, while a change in Cuenta alone gives 1.
            // The starting value, the number of groups, means no change.
            int nivel = int(pl_.grupos.size());
            if (r == 0)
                nivel = 0;
            else
                for (int g = 0; g < pl_.grupos.size(); ++g)
                    if (compararValores(valorGrupo(g, r - 1), valorGrupo(g, r)) != 0) {
                        nivel = g;
                        break;
                    }
            if (r > 0)
                for (int g = int(pl_.grupos.size()) - 1; g >= nivel; --g)
                    colocar(pl_.grupos[g].pie, r - 1, inicioGrupo[g], r - 1);
            for (int g = nivel; g < pl_.grupos.size(); ++g) {
                inicioGrupo[g] = r;
                // The end is looked up now, so that the header can show sums and counts of rows
                // not yet drawn.
                const int finGrupo = finDeGrupo(g, r);
                if (pl_.grupos[g].nuevaPagina && !alComienzo())
                    saltar(r);
                // Keep a group header with its first row.
                const double necesita = medir(pl_.grupos[g].encabezado, r, r, finGrupo) + altoDetalle();
                if (y_ + necesita > limite() && !alComienzo())
                    saltar(r);
                colocar(pl_.grupos[g].encabezado, r, r, finGrupo);
            }
            inicioDetalle_ = pl_.grupos.isEmpty() ? 0 : inicioGrupo.back();
            detalle(r);
        }
        // The loop closes a group only when a later row differs, so the groups still open after
        // the last row are closed here, innermost first.
        if (n > 0)
            for (int g = int(pl_.grupos.size()) - 1; g >= 0; --g)
                colocar(pl_.grupos[g].pie, n - 1, inicioGrupo[g], n - 1);
        colocar(pl_.totales, n - 1, 0, n - 1);
        colocar(pl_.pieReporte, n - 1, 0, n - 1);
        cerrarPagina(std::max(0, n - 1));
        // Known only once the last page is closed. The mark is replaced before the fitting, since
        // it is the width of the final text that has to fit.
        const QString total = QString::number(paginas_.size());
        MedidaTexto medida(pl_.fuente);
        for (PaginaReporte& p : paginas_)
            for (Trazo& t : p.trazos) {
                t.texto.replace(kPaginas, total);
                medida.ajustar(t);
            }
        return paginas_;
    }

private:
    bool hayColumnas() const { return !pl_.columnas.isEmpty(); }
    double limite() const { return abajo_ - altoPie_; }
    // True while nothing has been placed below the page's headings. Breaks for lack of room are
    // skipped then: a piece taller than the page would only leave an empty page behind and still
    // not fit. The 0.01 mm absorbs rounding.
    bool alComienzo() const { return y_ <= cuerpo_ + 0.01; }
    double altoDetalle() const
    {
        // The free-form band takes precedence over the columns, and zero means that no detail is
        // drawn. Two lines are reserved when any column uses the second, though a row whose second
        // line is empty takes up only one.
        return pl_.formulario.vacia() ? (hayColumnas() ? (segundaLinea_ ? 2 * linea_ : linea_) : 0) : pl_.formulario.alto;
    }

    QVariant valorGrupo(int g, int r) const
    {
        Contexto c = cx_;
        c.fila = r;
        return c.valorCampo(pl_.grupos[g].campo);
    }

    int finDeGrupo(int g, int r) const
    {
        // Looks ahead while the fields of this group and of those around it equal the ones of row
        // r, because a change in an outer group ends the inner one too.
        int f = r;
        while (f + 1 < rs_.cantidad()) {
            bool igual = true;
            for (int k = 0; k <= g; ++k)
                if (compararValores(valorGrupo(k, f + 1), valorGrupo(k, r)) != 0) {
                    igual = false;
                    break;
                }
            if (!igual)
                break;
            ++f;
        }
        return f;
    }

    // Each line's columns share the width left and right of fixed ones;
    // the second line starts at the first of its columns' x.
    void colocarColumnas()
    {
        cols_.resize(pl_.columnas.size());
        for (int linea : {1, 2}) {
            double fijo = 0;
            int libres = 0;
            double x = izq_;
            bool primera = true;
            for (const ColumnaPlantilla& c : pl_.columnas) {
                if (c.linea != linea)
                    continue;
                if (primera && linea == 2)
                    x = izq_ + c.x;
                primera = false;
                fijo += c.ancho;
                if (c.ancho <= 0)
                    ++libres;
            }
            const double disponible = der_ - x;
            // On 191.9 mm, fixed widths of 20 and 30 leave two free columns (191.9 - 50) / 2 =
            // 70.95 each. Fixed widths adding up to 250 are scaled by 191.9 / 250, about 0.77, and
            // free columns then get no width.
            double escala = 1, libre = 0;
            if (fijo > disponible)
                escala = disponible / fijo;
            else if (libres > 0)
                libre = (disponible - fijo) / libres;
            for (int i = 0; i < pl_.columnas.size(); ++i) {
                const ColumnaPlantilla& c = pl_.columnas[i];
                if (c.linea != linea)
                    continue;
                const double a = c.ancho > 0 ? c.ancho * escala : libre;
                cols_[i] = {x, a};
                x += a;
            }
            if (linea == 2)
                segundaLinea_ = !primera;
        }
    }

    void abrirPagina(int fila)
    {
        pagina_ = PaginaReporte();
        // Set before the header is laid out, which may show the number. paginas_ holds only closed
        // pages, hence the + 1.
        cx_.pagina = int(paginas_.size()) + 1;
        y_ = arriba_;
        colocarEn(pl_.encabezadoPagina, fila, 0, rs_.cantidad() - 1, y_, true);
        cuerpo_ = y_;
    }

    void cerrarPagina(int fila)
    {
        // A local position is used because the footer starts at the same height on every page,
        // however far down y_ came.
        double y = abajo_ - altoPie_;
        colocarEn(pl_.piePagina, fila, 0, rs_.cantidad() - 1, y, true);
        paginas_.push_back(pagina_);
    }

    // The footer shows the last row before the break, fila - 1, and the new header shows fila
    // itself. Column headings are repeated, and cuerpo_ moves below them so that they do not count
    // as content.
    void saltar(int fila)
    {
        cerrarPagina(std::max(0, fila - 1));
        abrirPagina(fila);
        if (hayColumnas() && pl_.encabezadosColumna)
            titulos();
        cuerpo_ = y_;
    }

    void titulos()
    {
        for (int i = 0; i < pl_.columnas.size(); ++i) {
            Trazo t;
            const double y = pl_.columnas[i].linea == 2 ? y_ + linea_ : y_;
            // Half a millimetre is left free on each side, so that texts in neighbouring columns
            // do not touch; rows and sums use the same inset and stay aligned with the headings.
            t.rect = QRectF(cols_[i].x + 0.5, y, std::max(0.0, cols_[i].ancho - 1), linea_);
            t.texto = pl_.columnas[i].titulo;
            t.alineacion = pl_.columnas[i].alineacion;
            t.negrita = true;
            t.tamano = pl_.tamano;
            pagina_.trazos.push_back(t);
        }
        y_ += segundaLinea_ ? 2 * linea_ : linea_;
        regla(y_ + 0.3);
        y_ += 1;
        cuerpo_ = y_;
    }

    void regla(double y)
    {
        Trazo t;
        t.tipo = Trazo::Linea;
        t.rect = QRectF(izq_, y, der_ - izq_, 0);
        pagina_.trazos.push_back(t);
    }

    // The running balances at row r: restarted at the innermost group's
    // first row, whether or not the row is drawn.
    void acumular(int r)
    {
        saldos_.resize(pl_.columnas.size());
        Contexto c = cx_;
        for (int i = 0; i < pl_.columnas.size(); ++i) {
            const ColumnaPlantilla& col = pl_.columnas[i];
            if (col.acumula.isEmpty())
                continue;
            // A first row shows its field plus its own movement, and later rows add only theirs:
            // with a field of 10000 and movements of 500 and -200, the balances are 10500 and
            // 10300.
            if (r == inicioDetalle_)
                saldos_[i] = c.centimos(col.campo, r);
            saldos_[i] += c.movimiento(col, r);
        }
    }

    void detalle(int r)
    {
        // Must come before the returns below: saldos_ builds on the row before, so a skipped call
        // would drop that row's movement from the later balances.
        acumular(r);
        const double alto = altoDetalle();
        if (alto <= 0)
            return;
        if (!pl_.detalleSi.isEmpty()) {
            Contexto c = cx_;
            c.fila = r;
            if (!c.condicion(pl_.detalleSi))
                return;
        }
        // Row 0 uses the page already open; each later row that is drawn starts its own, however
        // much room is left.
        if (pl_.filaPorPagina && r > 0)
            saltar(r);
        else if (y_ + alto > limite() && !alComienzo())
            saltar(r);
        Contexto c = cx_;
        c.fila = r;
        // Sums and counts in the free-form band cover just this row, so {=cuenta} gives 1.
        c.inicio = c.fin = r;
        if (!pl_.formulario.vacia()) {
            for (const Elemento& e : pl_.formulario.elementos) {
                if (!c.condicion(e.si))
                    continue;
                // A coordinate that was not given is -1 and counts as 0, the band's own corner.
                const double x = izq_ + std::max(0.0, e.x);
                const double y = y_ + std::max(0.0, e.y);
                if (e.tipo == Elemento::Linea) {
                    Trazo t;
                    t.tipo = Trazo::Linea;
                    t.rect = QRectF(x, y, e.ancho > 0 ? e.ancho : der_ - x, 0);
                    pagina_.trazos.push_back(t);
                } else if (e.tipo != Elemento::Espacio) {
                    pagina_.trazos.push_back(texto(e, c, x, y, e.ancho > 0 ? e.ancho : der_ - x));
                }
            }
            y_ += alto;
            return;
        }
        bool conSegunda = false;
        for (int i = 0; i < pl_.columnas.size(); ++i) {
            const ColumnaPlantilla& col = pl_.columnas[i];
            Trazo t;
            t.texto = col.acumula.isEmpty() ? Reporte::formatear(c.valorColumna(col), col.formato)
                                            : Reporte::formatear(QVariant(qlonglong(saldos_[i])), col.formato);
            if (col.linea == 2) {
                // Empty texts of the second line are left out, and the row grows to two lines only
                // if one remains.
                if (t.texto.isEmpty())
                    continue;
                conSegunda = true;
            }
            t.rect = QRectF(cols_[i].x + 0.5, col.linea == 2 ? y_ + linea_ : y_, std::max(0.0, cols_[i].ancho - 1), linea_);
            t.alineacion = col.alineacion;
            t.tamano = pl_.tamano;
            // Words (names, descriptions) end in "…" when they do not fit;
            // a text without a blank (a number, a code, an amount) is shown
            // whole, smaller when it must be.
            t.recortar = (col.formato.tipo == Formato::Texto || col.formato.tipo == Formato::Mayus)
                      && t.texto.contains(QLatin1Char(' '));
            pagina_.trazos.push_back(t);
        }
        y_ += conSegunda ? 2 * linea_ : linea_;
    }

    Trazo texto(const Elemento& e, const Contexto& c, double x, double y, double ancho) const
    {
        Trazo t;
        t.tamano = e.tamano > 0 ? e.tamano : pl_.tamano;
        t.rect = QRectF(x, y, std::max(0.0, ancho), e.alto > 0 ? e.alto : altoLinea(t.tamano));
        t.texto = c.expandir(e.plantilla);
        t.alineacion = e.alineacion;
        t.negrita = e.negrita;
        t.cursiva = e.cursiva;
        return t;
    }

    // Lays a flow band out at y (advanced); with `enPagina` false only measures.
    void colocarEn(const Banda& b, int fila, int inicio, int fin, double& y, bool enPagina)
    {
        // Measuring and drawing share this loop, so the height that decides a page break is the
        // one used afterwards. Conditions are tested in both cases, but texts are expanded only
        // for drawing.
        Contexto c = cx_;
        c.fila = fila;
        c.inicio = inicio;
        c.fin = fin;
        double yLinea = y, altoPrevio = 0;
        for (const Elemento& e : b.elementos) {
            if (!c.condicion(e.si))
                continue;
            const double alto = altoElemento(e);
            const double yy = avanzar(e, alto, y, yLinea, altoPrevio);
            if (!enPagina)
                continue;
            if (e.tipo == Elemento::Linea)
                trazarLinea(e, yy);
            else if (e.tipo == Elemento::Texto)
                trazarTexto(e, c, yy);
            else if (e.tipo == Elemento::Pie)
                trazarPie(e, c, yy, alto);
        }
    }

    double tamanoDe(const Elemento& e) const { return e.tamano > 0 ? e.tamano : pl_.tamano; }

    double altoElemento(const Elemento& e) const
    {
        // A rule takes 1.2 mm, and trazarLinea draws it 0.6 mm down, in the middle of that space.
        return e.tipo == Elemento::Espacio ? e.alto
             : e.tipo == Elemento::Linea   ? 1.2
             : e.alto > 0                  ? e.alto
                                           : altoLinea(tamanoDe(e));
    }

    // The top of an element in the flow: a new line below the previous one,
    // or ("junto") the previous line's top, the line growing to the taller.
    static double avanzar(const Elemento& e, double alto, double& y, double& yLinea, double& altoPrevio)
    {
        if (e.junto && e.tipo != Elemento::Espacio) {
            // If the line is 4 mm high and the joined element 6, y moves down 2 more; an element
            // that is no taller changes nothing.
            if (alto > altoPrevio) {
                y += alto - altoPrevio;
                altoPrevio = alto;
            }
            return yLinea;
        }
        const double yy = y;
        yLinea = y;
        altoPrevio = alto;
        y += alto;
        return yy;
    }

    void trazarLinea(const Elemento& e, double yy)
    {
        Trazo t;
        t.tipo = Trazo::Linea;
        const double x = e.x >= 0 ? izq_ + e.x : izq_;
        t.rect = QRectF(x, yy + 0.6, e.ancho > 0 ? e.ancho : der_ - x, 0);
        pagina_.trazos.push_back(t);
    }

    void trazarTexto(const Elemento& e, const Contexto& c, double yy)
    {
        const double x = e.x >= 0 ? izq_ + e.x : izq_;
        Trazo t = texto(e, c, x, yy, e.ancho > 0 ? e.ancho : der_ - x);
        pagina_.trazos.push_back(t);
        if (e.recuadro) {
            Trazo r;
            r.tipo = Trazo::Recuadro;
            r.rect = t.rect;
            pagina_.trazos.push_back(r);
        }
    }

    // A totals row: text at the left up to the first summed column; each
    // sum under its column, with a rule above when asked.
    void trazarPie(const Elemento& e, const Contexto& c, double yy, double alto)
    {
        // Starts at the right margin, so a row without sums gives its text the full width; with
        // sums, the text ends 1 mm before the leftmost of their columns.
        double xFin = der_;
        for (const QString& tc : e.totales) {
            const int i = indiceColumna(tc);
            if (i >= 0)
                xFin = std::min(xFin, cols_[i].x);
        }
        if (e.lineaArriba) {
            for (const QString& tc : e.totales) {
                const int i = indiceColumna(tc);
                if (i < 0)
                    continue;
                Trazo l;
                l.tipo = Trazo::Linea;
                l.rect = QRectF(cols_[i].x + 0.5, yy, cols_[i].ancho - 1, 0);
                pagina_.trazos.push_back(l);
            }
        }
        if (!e.plantilla.isEmpty()) {
            Trazo t = texto(e, c, izq_ + std::max(0.0, e.x), yy, xFin - izq_ - std::max(0.0, e.x) - 1);
            pagina_.trazos.push_back(t);
        }
        for (const QString& tc : e.totales) {
            const int i = indiceColumna(tc);
            if (i < 0)
                throw ErrorReporte(QStringLiteral("El reporte %1 totaliza %2, que no es una de sus columnas.").arg(pl_.archivo, tc));
            Trazo t;
            t.rect = QRectF(cols_[i].x + 0.5, yy + (e.lineaArriba ? 0.3 : 0), std::max(0.0, cols_[i].ancho - 1), alto);
            // A column may be named by its heading, but the sum is made over its campo and with
            // its format, so the total looks like the figures above it.
            t.texto = c.suma(pl_.columnas[i].campo, &pl_.columnas[i].formato);
            t.alineacion = pl_.columnas[i].alineacion;
            t.negrita = e.negrita;
            t.tamano = tamanoDe(e);
            pagina_.trazos.push_back(t);
        }
    }

    int indiceColumna(const QString& nombre) const
    {
        for (int i = 0; i < pl_.columnas.size(); ++i)
            if (pl_.columnas[i].campo.compare(nombre, Qt::CaseInsensitive) == 0
                || pl_.columnas[i].titulo.compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    double medir(const Banda& b, int fila, int inicio = 0, int fin = -1)
    {
        double y = 0;
        colocarEn(b, fila, inicio, fin, y, false);
        return y;
    }

    void colocar(const Banda& b, int fila, int inicio, int fin)
    {
        if (b.vacia())
            return;
        // Measured first, so that the band moves to the next page as a whole instead of being
        // split. At the start of a page it is placed even if it does not fit.
        const double alto = medir(b, fila, inicio, fin);
        if (y_ + alto > limite() && !alComienzo())
            saltar(fila + 1 > fin ? fila : fila + 1);
        colocarEn(b, fila, inicio, fin, y_, true);
    }

    const Plantilla& pl_;
    const Recordset& rs_;
    QSizeF hoja_;
    Contexto cx_;
    double izq_, der_, arriba_, abajo_, linea_;
    // y_ is where the next piece goes, cuerpo_ where the body of the page begins, and altoPie_ the
    // height kept free for the page footer.
    double y_ = 0, cuerpo_ = 0, altoPie_ = 0;
    bool segundaLinea_ = false; // some columns are drawn on a second line
    int inicioDetalle_ = 0; // first row of the innermost group (running balances)
    QVector<qint64> saldos_;  // per column: its running balance at the current row
    QVector<Colocada> cols_;
    PaginaReporte pagina_;
    QVector<PaginaReporte> paginas_;
};

QPageSize tamanoPagina(Papel p) { return QPageSize(p == Papel::Oficio ? QPageSize::Legal : QPageSize::Letter); }

// For questions asked outside the page layout: the range covers all the rows and the page stays at
// 1. fila is left at -1, so the caller has to set it to get field values.
Contexto contextoDe(const Plantilla& pl, const Recordset& rs, const QString& titulo)
{
    Contexto c;
    c.pl = &pl;
    c.rs = &rs;
    c.titulo = titulo;
    c.momento = QDateTime::currentDateTime();
    c.inicio = 0;
    c.fin = rs.cantidad() - 1;
    return c;
}

} // namespace

QString PaginaReporte::texto() const
{
    // Texts come in the order in which they were placed, so those drawn side by side are on
    // separate lines; rules and frames are left out.
    QStringList l;
    for (const Trazo& t : trazos)
        if (t.tipo == Trazo::Texto && !t.texto.isEmpty())
            l << t.texto;
    return l.join(QLatin1Char('\n'));
}

// papel_, orientacion_ and titulo_ are read from plantilla_ because the parameter has already been
// moved from; this needs plantilla_ to be declared before them in the class.
Reporte::Reporte(Plantilla plantilla, Recordset filas)
    : plantilla_(std::move(plantilla)), filas_(std::move(filas)), papel_(plantilla_.papel), orientacion_(plantilla_.orientacion),
      titulo_(plantilla_.titulo)
{
}

void Reporte::fijarPapel(Papel p)
{
    papel_ = p;
    // The kept pages were broken for the old sheet; emptying the list makes paginas() lay the
    // report out again.
    paginas_.clear();
}

void Reporte::fijarOrientacion(Orientacion o)
{
    orientacion_ = o;
    paginas_.clear();
}

QSizeF Reporte::tamanoHoja() const
{
    QSizeF s = tamanoPagina(papel_).size(QPageSize::Millimeter);
    // Paper sizes are defined upright, so a horizontal sheet swaps the sides: 215.9 by 279.4 mm
    // becomes 279.4 by 215.9.
    if (orientacion_ == Orientacion::Horizontal)
        s.transpose();
    return s;
}

void Reporte::paginar()
{
    Paginador p(plantilla_, filas_, tamanoHoja(), titulo_);
    paginas_ = p.ejecutar();
}

// An empty list means that the pages are not laid out yet. Since a finished run yields at least
// one page, a report without rows is not laid out again at each call. The reference is to the kept
// list, which a change of paper or orientation clears.
const QVector<PaginaReporte>& Reporte::paginas()
{
    if (paginas_.isEmpty())
        paginar();
    return paginas_;
}

QString Reporte::texto()
{
    QStringList l;
    for (const PaginaReporte& p : paginas())
        l << p.texto();
    return l.join(QLatin1Char('\n'));
}

// Null gives an empty text whatever the format. A value that cannot be read as the Monto, Numero,
// Fecha or FechaHora asked for is shown as it came, so it does not stop the report.
QString Reporte::formatear(const QVariant& v, const Formato& f)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (f.tipo) {
    case Formato::Texto:
        return v.toString().trimmed();
    case Formato::Mayus:
        return v.toString().trimmed().toUpper();
    case Formato::Monto: {
        std::optional<Monto> m = Monto::desdeCentimosVariant(v);
        return m ? m->formatear(QLatin1Char('.'), QLatin1Char(',')) : v.toString();
    }
    case Formato::Entero:
        return QString::number(v.toLongLong());
    case Formato::Numero: {
        std::optional<Decimal> d = Decimal::desdeVariant(v);
        if (!d)
            return v.toString();
        // The point of the decimal text becomes a comma, and the whole part gets its own points:
        // 1234.5 with two decimals is shown as 1.234,50.
        const QString s = d->toString(f.decimales);
        const QString ent = s.section(QLatin1Char('.'), 0, 0);
        const QString dec = s.section(QLatin1Char('.'), 1);
        return agrupar(ent) + (f.decimales > 0 ? QLatin1Char(',') + dec : QString());
    }
    case Formato::Fecha: {
        const QDate d = comoFecha(v);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
    }
    case Formato::FechaHora: {
        // Nineteen characters hold an ISO date and time up to the seconds, so fractions or a zone
        // after them are dropped.
        QDateTime dt = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime()
                                                                  : QDateTime::fromString(v.toString().left(19), Qt::ISODate);
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : v.toString();
    }
    case Formato::Mes: {
        return NombreMes(v.toInt());
    }
    }
    return v.toString();
}

// s is the number of device units per millimetre and o the place of the sheet's corner. A page
// index out of range draws nothing. The painter's state is saved and restored, so the caller's pen
// and font are kept.
void Reporte::dibujarPagina(QPainter& p, int i, double s, QPointF o)
{
    const QVector<PaginaReporte>& ps = paginas();
    if (i < 0 || i >= ps.size())
        return;
    p.save();
    QPen pluma(Qt::black);
    // A rule is 0.25 mm thick but not less than one unit, so that it stays visible at small
    // scales.
    pluma.setWidthF(std::max(1.0, 0.25 * s));
    p.setPen(pluma);
    for (const Trazo& t : ps[i].trazos) {
        const QRectF r(o.x() + t.rect.x() * s, o.y() + t.rect.y() * s, t.rect.width() * s, t.rect.height() * s);
        if (t.tipo == Trazo::Linea) {
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            continue;
        }
        if (t.tipo == Trazo::Recuadro) {
            p.drawRect(r);
            continue;
        }
        int px = int(std::lround(t.tamano * 0.3528 * s));
        QFont f = fuenteDe(plantilla_.fuente, t, px);
        int al = Qt::AlignVCenter | Qt::TextSingleLine;
        al |= t.alineacion == Alineacion::Derecha ? Qt::AlignRight : t.alineacion == Alineacion::Centro ? Qt::AlignHCenter : Qt::AlignLeft;
        QString txt = t.texto;
        if (t.recortar) {
            txt = QFontMetricsF(f, p.device()).elidedText(txt, Qt::ElideRight, r.width());
        } else {
            // The size was fitted on the sheet; the device's whole pixels
            // may still make it a little wider.
            while (px > 1 && QFontMetricsF(f, p.device()).horizontalAdvance(txt) > r.width())
                f = fuenteDe(plantilla_.fuente, t, --px);
        }
        p.setFont(f);
        p.drawText(r, al, txt);
    }
    p.restore();
}

QImage Reporte::imagenPagina(int i, double pxPorMm)
{
    const QSizeF h = tamanoHoja();
    QImage img(int(std::ceil(h.width() * pxPorMm)), int(std::ceil(h.height() * pxPorMm)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(pxPorMm * 1000));
    img.setDotsPerMeterY(int(pxPorMm * 1000));
    // A new QImage has undefined contents, so it is filled before drawing; with a page index out
    // of range the white sheet is the result.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    dibujarPagina(p, i, pxPorMm);
    return img;
}

bool Reporte::imprimir(QPrinter& impresora)
{
    // The strokes count from the corner of the sheet and already include the layout's margin, so
    // the printer's own margins must not shift the origin.
    impresora.setFullPage(true);
    impresora.setPageSize(tamanoPagina(papel_));
    impresora.setPageOrientation(orientacion_ == Orientacion::Horizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
    impresora.setDocName(titulo_);
    const int n = cantidadPaginas();
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    const double s = impresora.resolution() / 25.4;
    for (int i = 0; i < n; ++i) {
        // begin() already opens the first page, so a new one is asked for only from the second on.
        if (i > 0)
            impresora.newPage();
        dibujarPagina(p, i, s);
    }
    return p.end();
}

void Reporte::exportarPdf(const QString& ruta)
{
    const int n = cantidadPaginas();
    QPdfWriter w(ruta);
    w.setResolution(600);
    w.setTitle(titulo_);
    w.setCreator(QStringLiteral("Libranta"));
    // Zero margins, because the layout's margin is already part of the strokes' positions.
    w.setPageLayout(QPageLayout(tamanoPagina(papel_),
                                orientacion_ == Orientacion::Horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&w))
        throw ErrorReporte(QStringLiteral("No se pudo escribir el archivo %1").arg(ruta));
    const double s = w.resolution() / 25.4;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            w.newPage();
        dibujarPagina(p, i, s);
    }
    p.end();
    if (!QFile::exists(ruta))
        throw ErrorReporte(QStringLiteral("No se pudo escribir el archivo %1").arg(ruta));
}

// Answers for one row without laying out any page; an unknown field throws, and a row outside the
// data gives a null value.
QVariant Reporte::valorCampo(int fila, const QString& campo) const
{
    Contexto c = contextoDe(plantilla_, filas_, titulo_);
    c.fila = fila;
    return c.valorCampo(campo);
}

bool Reporte::cumple(const QString& si, int fila) const
{
    Contexto c = contextoDe(plantilla_, filas_, titulo_);
    c.fila = fila;
    return c.condicion(si);
}

// Gives the texts of a band for one row and range without placing them. Sums are not worked out
// here: the names in totales are passed on for the caller to handle.
QVector<Reporte::TextoBanda> Reporte::textosBanda(const Banda& b, int fila, int inicio, int fin) const
{
    Contexto c = contextoDe(plantilla_, filas_, titulo_);
    c.fila = fila;
    c.inicio = inicio;
    c.fin = fin;
    QVector<TextoBanda> out;
    for (const Elemento& e : b.elementos) {
        if (e.tipo != Elemento::Texto && e.tipo != Elemento::Pie)
            continue;
        if (!c.condicion(e.si))
            continue;
        TextoBanda t;
        // No pages are laid out here, so the page count reads 1, like the page number in this
        // context.
        t.texto = c.expandir(e.plantilla).replace(kPaginas, QStringLiteral("1")).trimmed();
        t.plantilla = e.plantilla;
        t.totales = e.totales;
        t.junto = e.junto;
        out.push_back(t);
    }
    return out;
}

} // namespace lib
