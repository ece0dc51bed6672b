/*
 * Reads the first worksheet of an Excel workbook into a HojaLibro, choosing the reader by the
 * file's first bytes. An .xlsx is read in this process: its zip parts are loaded under size limits
 * and parsed in turn, with the shared texts and date styles ready before the cells that refer to
 * them. An .xls goes to a helper process whose output is checked record by record. Both paths
 * refuse a workbook by throwing ErrorLibro through rechazar, so a caller gets a complete sheet or
 * none.
 */
#include "services/libroexcel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <limits>
#include <zip.h>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace lib {

// Rows may differ in length, so the column is checked against its own row. A position outside the
// sheet gives a default cell, which lets callers ask for columns a short row lacks.
CeldaLibro HojaLibro::celda(int fila, int columna) const
{
    if (fila < 0 || fila >= filas.size() || columna < 0 || columna >= filas[fila].size())
        return {};
    return filas[fila][columna];
}

QDate fechaDeSerial(double serial, bool sistema1904)
{
    // The upper bound keeps the conversion to qint64 in range and lies past the year 9999, which
    // the last check enforces exactly.
    if (!std::isfinite(serial) || serial < 0 || serial > 3'000'000)
        return {};
    // The fraction is the time of day and is dropped. In the 1900 system 59 gives 28 February 1900
    // and 61 gives 1 March; the base moves back one day from 61 on to make up for the day that did
    // not exist. Serial 0 is a date in the 1904 system alone.
    const qint64 dias = qint64(std::floor(serial));
    QDate d;
    if (sistema1904)
        d = QDate(1904, 1, 1).addDays(dias);
    else if (dias >= 61)
        d = QDate(1899, 12, 30).addDays(dias);       // serial 60 is the 29 February 1900 that never was
    else if (dias >= 1)
        d = QDate(1899, 12, 31).addDays(dias);
    if (!d.isValid() || d.year() < 1900 || d.year() > 9999)
        return {};
    return d;
}

namespace {

const QString kNoLeido = QStringLiteral("No se pudo leer el libro %1: %2");

[[noreturn]] void rechazar(const QString& ruta, const QString& motivo)
{
    // Both texts go in with one arg call, so a file name that contains %2 is not taken for the
    // place of the reason. The message shows the file name without its folder.
    throw ErrorLibro(kNoLeido.arg(QFileInfo(ruta).fileName(), motivo));
}

// A number as exact text: the workbook's own digits when plain, else the
// shortest form that reads back the same, without an exponent.
QString textoNumero(const QString& escrito)
{
    static const QRegularExpression plano(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (plano.match(escrito).hasMatch())
        return escrito;
    bool ok = false;
    const double d = escrito.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return escrito;
    // For 1.5E3 this gives 1500.0000000000; the zeros and then the point are cut, leaving 1500.
    // The loop stops once the point is gone, so the zeros of the integer part stay.
    QString s = QString::number(d, 'f', 10);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

QString textoNumero(double d)
{
    // Fifteen significant digits hide the binary tail of a double: 0.10000000000000001 comes out
    // as 0.1.
    return textoNumero(QString::number(d, 'g', 15));
}

// ---------------------------------------------------------------- .xlsx

struct Zip {
    zip_t* z = nullptr;
    // Closes the archive without writing to it, also when a refusal is thrown halfway through the
    // reading.
    ~Zip() { if (z) zip_discard(z); }
};

QByteArray parte(zip_t* z, const QString& nombre, const QString& ruta, const LimitesLibro& lim, bool obligatoria)
{
    const QByteArray n = nombre.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, n.constData(), 0, &st) != 0) {
        if (obligatoria)
            rechazar(ruta, QStringLiteral("le falta la parte %1").arg(nombre));
        return {};
    }
    // The size the archive declares allows an early refusal, before anything is unpacked. It may
    // be absent or untrue, so the loop below also counts the bytes that really come out and stops
    // at most one block past the limit.
    if ((st.valid & ZIP_STAT_SIZE) && qint64(st.size) > lim.bytesParte)
        rechazar(ruta, QStringLiteral("la parte %1 excede el tamaño permitido").arg(nombre));
    zip_file_t* f = zip_fopen(z, n.constData(), 0);
    if (!f)
        rechazar(ruta, QStringLiteral("no se pudo abrir la parte %1").arg(nombre));
    QByteArray datos;
    char bloque[65536];
    zip_int64_t leidos;
    while ((leidos = zip_fread(f, bloque, sizeof bloque)) > 0) {
        datos.append(bloque, qsizetype(leidos));
        if (datos.size() > lim.bytesParte) {
            // rechazar throws, so the entry has to be closed first.
            zip_fclose(f);
            rechazar(ruta, QStringLiteral("la parte %1 excede el tamaño permitido").arg(nombre));
        }
    }
    zip_fclose(f);
    if (leidos < 0)
        rechazar(ruta, QStringLiteral("la parte %1 está dañada").arg(nombre));
    return datos;
}

// A reader that refuses a DTD (and with it every entity declaration).
class Xml {
public:
    Xml(const QByteArray& datos, const QString& ruta, const QString& parte) : r_(datos), ruta_(ruta), parte_(parte) {}
    // Advances to the next start or end tag and skips all else. False means the document ended
    // well; broken or cut-off XML throws, so loops that wait for a closing tag cannot run on
    // forever.
    bool siguiente()
    {
        while (!r_.atEnd()) {
            const auto t = r_.readNext();
            if (t == QXmlStreamReader::DTD)
                rechazar(ruta_, QStringLiteral("la parte %1 declara un DTD").arg(parte_));
            if (t == QXmlStreamReader::StartElement || t == QXmlStreamReader::EndElement)
                return true;
        }
        if (r_.hasError())
            rechazar(ruta_, QStringLiteral("la parte %1 no es XML válido (%2)").arg(parte_, r_.errorString()));
        return false;
    }
    bool inicio(const char* nombre) const { return r_.isStartElement() && r_.name() == QLatin1String(nombre); }
    bool fin(const char* nombre) const { return r_.isEndElement() && r_.name() == QLatin1String(nombre); }
    QString atributo(const char* nombre) const { return r_.attributes().value(QLatin1String(nombre)).toString(); }
    // The attribute of any namespace with that local name (r:id).
    QString atributoLocal(const char* nombre) const
    {
        for (const auto& a : r_.attributes())
            if (a.name() == QLatin1String(nombre))
                return a.value().toString();
        return {};
    }
    // Call it on a start tag. It gathers the element's own text, skips child elements and consumes
    // the closing tag, which siguiente will therefore not report. If the XML breaks inside, the
    // partial text is returned and the next call of siguiente refuses the workbook.
    QString texto()
    {
        QString t;
        while (!r_.atEnd()) {
            const auto k = r_.readNext();
            if (k == QXmlStreamReader::DTD)
                rechazar(ruta_, QStringLiteral("la parte %1 declara un DTD").arg(parte_));
            if (k == QXmlStreamReader::Characters)
                t += r_.text();
            else if (k == QXmlStreamReader::EndElement)
                break;
            else if (k == QXmlStreamReader::StartElement)
                r_.skipCurrentElement();
        }
        return t;
    }

private:
    QXmlStreamReader r_;
    QString ruta_, parte_;
};

// Built-in number formats that show a date.
bool formatoFechaIncorporado(int id)
{
    // Formats 18 to 21 show just a time, so they are left out, while 22 shows a date with its
    // time.
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// A custom format code shows a date when, outside quotes and brackets, it
// has a day or a year part.
bool codigoEsFecha(const QString& codigo)
{
    // The code [Red]0.00 "días" is no date: the d of Red is in brackets and that of días in
    // quotes. A backslash makes the next character literal, so both are skipped. The letter m
    // decides nothing, since it stands for months as well as minutes.
    bool comillas = false, corchete = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == QLatin1Char('\\')) { ++i; continue; }
        if (c == QLatin1Char('"')) { comillas = !comillas; continue; }
        if (comillas) continue;
        if (c == QLatin1Char('[')) { corchete = true; continue; }
        if (c == QLatin1Char(']')) { corchete = false; continue; }
        if (corchete) continue;
        const QChar m = c.toLower();
        if (m == QLatin1Char('d') || m == QLatin1Char('y'))
            return true;
    }
    return false;
}

// Per style index (the s attribute of a cell): does it show a date?
QVector<bool> estilosFecha(const QByteArray& datos, const QString& ruta)
{
    QVector<bool> r;
    if (datos.isEmpty())
        return r;
    QHash<int, bool> propios;
    Xml x(datos, ruta, QStringLiteral("xl/styles.xml"));
    // The styles part has other lists with xf elements, but a cell's s attribute counts within
    // cellXfs, so an xf outside it would shift every index after it.
    bool enXfs = false;
    while (x.siguiente()) {
        if (x.inicio("numFmt"))
            propios.insert(x.atributo("numFmtId").toInt(), codigoEsFecha(x.atributo("formatCode")));
        else if (x.inicio("cellXfs"))
            enXfs = true;
        else if (x.fin("cellXfs"))
            enXfs = false;
        else if (enXfs && x.inicio("xf")) {
            const int id = x.atributo("numFmtId").toInt();
            // A format defined in the workbook takes precedence over the built-in meaning of the
            // same number.
            r << (propios.contains(id) ? propios.value(id) : formatoFechaIncorporado(id));
        }
    }
    return r;
}

QStringList textosCompartidos(const QByteArray& datos, const QString& ruta, const LimitesLibro& lim)
{
    QStringList r;
    if (datos.isEmpty())
        return r;
    Xml x(datos, ruta, QStringLiteral("xl/sharedStrings.xml"));
    QString actual;
    bool enSi = false, enFonetico = false;
    while (x.siguiente()) {
        if (x.inicio("si")) {
            enSi = true;
            actual.clear();
        } else if (x.fin("si")) {
            enSi = false;
            // An empty text is added too, because cells refer to these texts by position. A text
            // split into formatted runs has several t elements, which are joined, while the
            // phonetic hints inside rPh are left out.
            r << actual;
            if (r.size() > lim.celdas)
                rechazar(ruta, QStringLiteral("tiene demasiados textos"));
        } else if (x.inicio("rPh")) {
            enFonetico = true;
        } else if (x.fin("rPh")) {
            enFonetico = false;
        } else if (enSi && !enFonetico && x.inicio("t")) {
            actual += x.texto();
        }
    }
    return r;
}

// "BC12" -> column 54 (0-based), or -1.
int columnaDeReferencia(const QString& ref)
{
    // Letters are digits of base 26 that run from 1 to 26: B = 2 and C = 3 give 2 * 26 + 3 = 55,
    // less 1 is 54. Stopping after three letters limits the result to 18277, and with it the width
    // a row can be made to take.
    int c = 0, letras = 0;
    for (const QChar ch : ref) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) {
            c = c * 26 + (ch.unicode() - 'A' + 1);
            if (++letras > 3)
                return -1;
        } else {
            break;
        }
    }
    return letras ? c - 1 : -1;
}

// "BC12" gives 11. Without a usable number the result is -1, which matches no row being read.
int filaDeReferencia(const QString& ref)
{
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    return ref.mid(i).toInt() - 1;
}

// The first sheet's name and the part that holds it.
std::pair<QString, QString> primeraHojaXlsx(zip_t* z, const QString& ruta, const LimitesLibro& lim, bool& s1904)
{
    // The sheet list gives a relationship id and not a file, so the name of the part takes a
    // second lookup. The first sheet in document order is taken, whatever its part is called. The
    // date system is noted on the way, since fechaDeSerial needs it later.
    QString nombre, id;
    {
        Xml x(parte(z, QStringLiteral("xl/workbook.xml"), ruta, lim, true), ruta, QStringLiteral("xl/workbook.xml"));
        while (x.siguiente()) {
            if (x.inicio("workbookPr")) {
                const QString v = x.atributo("date1904");
                s1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.inicio("sheet") && id.isEmpty()) {
                nombre = x.atributo("name");
                id = x.atributoLocal("id");
            }
        }
    }
    if (id.isEmpty())
        rechazar(ruta, QStringLiteral("no tiene hojas"));
    QString destino;
    Xml x(parte(z, QStringLiteral("xl/_rels/workbook.xml.rels"), ruta, lim, true), ruta,
          QStringLiteral("xl/_rels/workbook.xml.rels"));
    while (x.siguiente())
        if (x.inicio("Relationship") && x.atributo("Id") == id)
            destino = x.atributo("Target");
    if (destino.isEmpty())
        rechazar(ruta, QStringLiteral("no se encuentra su primera hoja"));
    // A target with a leading slash counts from the root of the archive, any other from the xl
    // folder: worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
    if (destino.startsWith(QLatin1Char('/')))
        destino = destino.mid(1);
    else
        destino = QStringLiteral("xl/") + destino;
    if (destino.contains(QLatin1String("..")))
        rechazar(ruta, QStringLiteral("no se encuentra su primera hoja"));
    return {nombre, destino};
}

HojaLibro leerXlsx(const QString& ruta, int columnas, const LimitesLibro& lim)
{
    int error = 0;
    Zip z;
    z.z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    if (!z.z)
        rechazar(ruta, QStringLiteral("no es un libro de Excel 2007-2010 (.xlsx)"));
    bool s1904 = false;
    const auto [nombre, parteHoja] = primeraHojaXlsx(z.z, ruta, lim, s1904);
    const QStringList textos = textosCompartidos(parte(z.z, QStringLiteral("xl/sharedStrings.xml"), ruta, lim, false),
                                                 ruta, lim);
    const QVector<bool> fechas = estilosFecha(parte(z.z, QStringLiteral("xl/styles.xml"), ruta, lim, false), ruta);

    HojaLibro h;
    h.nombre = nombre;
    qint64 celdas = 0;
    Xml x(parte(z.z, parteHoja, ruta, lim, true), ruta, parteHoja);
    int fila = -1, siguienteColumna = 0;
    while (x.siguiente()) {
        if (x.inicio("row")) {
            const QString r = x.atributo("r");
            // A row without a number follows the previous one. If row 5 comes after row 1, fila is
            // 4 and the resize below leaves indexes 1 to 3 as empty rows, so an index always means
            // the same row as in Excel.
            fila = r.isEmpty() ? fila + 1 : r.toInt() - 1;
            siguienteColumna = 0;
            if (fila < 0 || fila >= lim.filas)
                rechazar(ruta, QStringLiteral("tiene más de %1 filas").arg(lim.filas));
            // The list already reaches past the last row read, so this catches repeated rows as
            // well as those that go backwards.
            if (fila < h.filas.size())
                rechazar(ruta, QStringLiteral("sus filas no están en orden"));
            h.filas.resize(fila + 1);
            continue;
        }
        if (!x.inicio("c") || fila < 0)
            continue;
        const QString ref = x.atributo("r");
        // A cell without a reference takes the column after the previous cell. A reference that
        // names another row gets -1 and the cell is dropped further down.
        int col = ref.isEmpty() ? siguienteColumna : columnaDeReferencia(ref);
        if (!ref.isEmpty() && filaDeReferencia(ref) != fila)
            col = -1;
        siguienteColumna = col + 1;
        const QString t = x.atributo("t");
        const int estilo = x.atributo("s").toInt();
        QString v;
        bool hayV = false;
        // The cell is read up to its closing tag even when it will be dropped, so that the outer
        // loop goes on from the next cell. An inline text may come in several t elements, which
        // are joined.
        while (x.siguiente() && !x.fin("c")) {
            if (x.inicio("v")) {
                v = x.texto();
                hayV = true;
            } else if (x.inicio("is")) {
                QString s;
                while (x.siguiente() && !x.fin("is"))
                    if (x.inicio("t"))
                        s += x.texto();
                v = s;
                hayV = true;
            }
        }
        // Cells without a value, such as those that carry just a format, are not stored and do not
        // count towards the limit.
        if (col < 0 || (columnas > 0 && col >= columnas) || !hayV)
            continue;
        if (++celdas > lim.celdas)
            rechazar(ruta, QStringLiteral("tiene demasiadas celdas"));
        CeldaLibro c;
        // The t attribute tells how to read the value: s is an index into the shared texts; str,
        // inlineStr and e hold the text itself, e being an error value; b is 0 or 1; d is an ISO
        // date. Without any of these it is a number, and its style decides whether it is shown as
        // a date.
        if (t == QLatin1String("s")) {
            bool ok = false;
            const int i = v.toInt(&ok);
            if (!ok || i < 0 || i >= textos.size())
                rechazar(ruta, QStringLiteral("la celda %1 nombra un texto que no existe").arg(ref));
            c.tipo = CeldaLibro::Texto;
            c.texto = textos[i];
        } else if (t == QLatin1String("str") || t == QLatin1String("inlineStr") || t == QLatin1String("e")) {
            c.tipo = CeldaLibro::Texto;
            c.texto = v;
        } else if (t == QLatin1String("b")) {
            c.tipo = CeldaLibro::Numero;
            c.texto = v.trimmed();
        } else if (t == QLatin1String("d")) {
            c.fecha = QDate::fromString(v.left(10), Qt::ISODate);
            c.tipo = c.fecha.isValid() ? CeldaLibro::Fecha : CeldaLibro::Texto;
            c.texto = c.fecha.isValid() ? c.fecha.toString(Qt::ISODate) : v;
        } else {
            c.tipo = CeldaLibro::Numero;
            c.texto = textoNumero(v.trimmed());
            if (estilo >= 0 && estilo < fechas.size() && fechas[estilo]) {
                bool ok = false;
                const QDate d = fechaDeSerial(v.toDouble(&ok), s1904);
                // A number styled as a date whose serial is out of range stays a number, with the
                // text already set above.
                if (ok && d.isValid()) {
                    c.tipo = CeldaLibro::Fecha;
                    c.fecha = d;
                    c.texto = d.toString(Qt::ISODate);
                }
            }
        }
        QVector<CeldaLibro>& f = h.filas[fila];
        // Columns skipped by the file become default cells. If a column comes twice, the later
        // cell replaces the earlier one.
        if (f.size() <= col)
            f.resize(col + 1);
        f[col] = c;
    }
    return h;
}

// ---------------------------------------------------------------- .xls

// The helper program that reads .xls workbooks: the one beside the program
// (as installed), else the build's own (the test programs).
QString programaLectorXls(const LimitesLibro& lim)
{
    // A path given in the limits goes before both of the others.
    if (!lim.programaXls.isEmpty())
        return lim.programaXls;
    const QString junto = QCoreApplication::applicationDirPath() + QStringLiteral("/libranta-leerxls");
    if (QFileInfo(junto).isExecutable())
        return junto;
    return QStringLiteral(LIBRANTA_LECTOR_XLS);
}

// The helper's output, read strictly: anything out of its form refuses the
// workbook.
class SalidaLector {
public:
    SalidaLector(const QByteArray& b, const QString& ruta) : b_(b), ruta_(ruta) {}

    bool queda() const { return i_ < b_.size(); }
    void literal(const char* s)
    {
        const qsizetype n = qsizetype(std::strlen(s));
        // Past the end of the output mid returns fewer bytes, so truncated text fails this
        // comparison and needs no check of its own.
        if (b_.mid(i_, n) != QByteArray::fromRawData(s, n))
            malo();
        i_ += n;
    }
    char letra()
    {
        if (!queda())
            malo();
        return b_.at(i_++);
    }
    // Small letters, at least one.
    QByteArray palabra()
    {
        const qsizetype inicio = i_;
        while (queda() && b_.at(i_) >= 'a' && b_.at(i_) <= 'z')
            ++i_;
        if (i_ == inicio)
            malo();
        return b_.mid(inicio, i_ - inicio);
    }
    // A decimal number of at most `maximo`, without sign or leading zeros.
    qint64 numero(qint64 maximo)
    {
        const qsizetype inicio = i_;
        qint64 n = 0;
        while (queda() && b_.at(i_) >= '0' && b_.at(i_) <= '9') {
            n = n * 10 + (b_.at(i_++) - '0');
            // Checking after each digit stops a long run of digits before n can overflow.
            if (n > maximo)
                malo();
        }
        // Zero itself is accepted, but 07 is not.
        if (i_ == inicio || (i_ - inicio > 1 && b_.at(inicio) == '0'))
            malo();
        return n;
    }
    // "n:" and n bytes.
    QByteArray cadena()
    {
        const qint64 n = numero(b_.size());
        literal(":");
        // The length comes first, so the bytes may include spaces and line breaks without being
        // mistaken for the end of the record. Comparing with what is left avoids a sum that could
        // overflow.
        if (n > b_.size() - i_)
            malo();
        const QByteArray r = b_.mid(i_, qsizetype(n));
        i_ += qsizetype(n);
        return r;
    }
    [[noreturn]] void malo() const { rechazar(ruta_, kXlsIlegible); }

    static inline const QString kXlsIlegible = QStringLiteral("no es un libro de Excel 2003 (.xls) que se pueda leer");

private:
    // A reference and not a copy: the output must outlive this reader.
    const QByteArray& b_;
    QString ruta_;
    qsizetype i_ = 0;
};

// The reasons the helper gives for a workbook it refuses.
[[noreturn]] void rechazoDelLector(const QString& ruta, const QByteArray& motivo, qint64 fila, const LimitesLibro& lim)
{
    if (motivo == "clave")
        rechazar(ruta, QStringLiteral("está protegido con contraseña"));
    if (motivo == "hojas")
        rechazar(ruta, QStringLiteral("no tiene hojas"));
    if (motivo == "hoja")
        rechazar(ruta, QStringLiteral("no se puede leer su primera hoja"));
    if (motivo == "filas")
        rechazar(ruta, QStringLiteral("tiene más de %1 filas").arg(lim.filas));
    if (motivo == "celdas")
        rechazar(ruta, QStringLiteral("tiene demasiadas celdas"));
    // The helper counts this row from 1, ready to be shown; it sends 0 with the other reasons.
    if (motivo == "fila" && fila > 0)
        rechazar(ruta, QStringLiteral("no se puede leer la fila %1").arg(fila));
    rechazar(ruta, SalidaLector::kXlsIlegible);
}

HojaLibro hojaDeLaSalida(const QByteArray& salida, const QString& ruta, int columnas, const LimitesLibro& lim)
{
    SalidaLector s(salida, ruta);
    s.literal("LIBRANTA-XLS 1\n");
    const char registro = s.letra();
    s.literal(" ");
    if (registro == 'E') {
        const QByteArray motivo = s.palabra();
        s.literal(" ");
        const qint64 fila = s.numero(std::numeric_limits<int>::max());
        s.literal("\n");
        // Nothing may follow a refusal, just as nothing may follow the closing F of a sheet.
        if (s.queda())
            s.malo();
        rechazoDelLector(ruta, motivo, fila, lim);
    }
    if (registro != 'H')
        s.malo();
    const qint64 filas = s.numero(std::numeric_limits<int>::max());
    s.literal(" ");
    const qint64 cols = s.numero(65535);
    s.literal(" ");
    const QByteArray nombre = s.cadena();
    s.literal("\n");
    // The helper was given the same limits, but its figures are checked again before any memory is
    // reserved for them. Both factors are bounded when read, so their product fits in 64 bits.
    if (filas > lim.filas)
        rechazar(ruta, QStringLiteral("tiene más de %1 filas").arg(lim.filas));
    if (columnas > 0 && cols > columnas)
        s.malo();
    if (filas * cols > lim.celdas)
        rechazar(ruta, QStringLiteral("tiene demasiadas celdas"));
    HojaLibro h;
    h.nombre = QString::fromUtf8(nombre);
    h.filas.resize(int(filas));
    for (QVector<CeldaLibro>& f : h.filas)
        f.resize(int(cols));
    qint64 anterior = -1;   // cells come in order, each once
    for (;;) {
        const char r = s.letra();
        if (r == 'F') {
            s.literal("\n");
            if (s.queda())
                s.malo();
            // The sole way out with a sheet: output that stops before its F record runs into a
            // failed read and is refused.
            return h;
        }
        if (r != 'C')
            s.malo();
        s.literal(" ");
        // With no rows the maximum is -1, so even row 0 is refused.
        const qint64 f = s.numero(filas - 1);
        s.literal(" ");
        const qint64 c = s.numero(std::max<qint64>(cols - 1, 0));
        s.literal(" ");
        const char tipo = s.letra();
        s.literal(" ");
        const QByteArray valor = s.cadena();
        s.literal("\n");
        // Cells are numbered across the sheet: with 5 columns, row 2 and column 3 give 13, and the
        // next cell must be above that. This refuses repeated cells and those out of order, and
        // the test on c covers a sheet without columns.
        if (c >= cols || f * cols + c <= anterior)
            s.malo();
        anterior = f * cols + c;
        CeldaLibro& cel = h.filas[int(f)][int(c)];
        bool ok = true;
        switch (tipo) {
        case 'I':
            cel.tipo = CeldaLibro::Numero;
            cel.texto = QString::number(valor.toInt(&ok));
            break;
        case 'D':
            cel.tipo = CeldaLibro::Numero;
            cel.texto = textoNumero(valor.toDouble(&ok));
            break;
        case 'T':
            cel.tipo = CeldaLibro::Texto;
            cel.texto = QString::fromUtf8(valor);
            break;
        case 'F':
            // The date is taken from the first ten characters, so a time after it is ignored here
            // but stays in texto. Text that does not start with a valid date is kept as plain
            // text.
            cel.fecha = QDate::fromString(QString::fromLatin1(valor).left(10), Qt::ISODate);
            cel.tipo = cel.fecha.isValid() ? CeldaLibro::Fecha : CeldaLibro::Texto;
            cel.texto = QString::fromUtf8(valor);
            break;
        default:
            ok = false;
        }
        if (!ok)
            s.malo();
    }
}

// The workbook read by the helper process, under the limits of memory and
// time: a helper that fails, dies or overruns gives the refusal, and
// nothing of its output is taken.
HojaLibro leerXls(const QString& ruta, int columnas, const LimitesLibro& lim)
{
    QProcess p;
    p.setProgram(programaLectorXls(lim));
    // The helper accepts digits alone, so a negative column count is sent as 0, which means all
    // columns.
    p.setArguments({ruta, QString::number(std::max(columnas, 0)), QString::number(lim.filas), QString::number(lim.celdas)});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(lim.diagnosticoXls.isEmpty() ? QProcess::nullDevice() : lim.diagnosticoXls);
#ifdef Q_OS_UNIX
    const rlim_t memoria = rlim_t(std::max<qint64>(lim.bytesMemoriaXls, 0));
    // The CPU limit is whole seconds and one above the time allowed: 20000 ms gives 21. It stops a
    // helper that keeps computing, while the deadline below also covers one that just waits.
    const rlim_t segundos = rlim_t(std::max(lim.msXls, 0) / 1000 + 1);
    p.setChildProcessModifier([memoria, segundos] {
        // In the child, before the helper starts: only calls safe there.
        const rlimit sinNucleo{0, 0};
        setrlimit(RLIMIT_CORE, &sinNucleo);
        const rlimit cpu{segundos, segundos};
        setrlimit(RLIMIT_CPU, &cpu);
        // A limit of 0 means none is set; passing it on would leave the helper without any address
        // space.
        if (memoria > 0) {
            const rlimit espacio{memoria, memoria};
            setrlimit(RLIMIT_AS, &espacio);
        }
    });
#endif
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(std::max(lim.msXls, 1)))
        rechazar(ruta, QStringLiteral("no se pudo iniciar su lector (%1)").arg(QFileInfo(p.program()).fileName()));
    const QDeadlineTimer limite(std::max(lim.msXls, 1));
    // Waiting after the kill lets the process end before the QProcess object is destroyed.
    const auto detener = [&p] {
        p.kill();
        p.waitForFinished(5000);
    };
    QByteArray salida;
    for (;;) {
        // Waits in slices of at most one second, so the size and the deadline are tested again
        // even when the helper is silent. The output is read as it arrives, since a helper facing
        // a full pipe would stall.
        const bool hay = p.waitForReadyRead(int(std::min<qint64>(limite.remainingTime(), 1000)));
        salida += p.readAllStandardOutput();
        if (salida.size() > lim.bytesParte) {
            detener();
            rechazar(ruta, QStringLiteral("excede el tamaño permitido"));
        }
        // The loop ends when the process has stopped and the last wait brought nothing new;
        // stopping at the process's end alone could leave output unread.
        if (!hay && p.state() == QProcess::NotRunning)
            break;
        if (limite.hasExpired()) {
            detener();
            rechazar(ruta, QStringLiteral("su lectura excedió el tiempo permitido"));
        }
    }
    p.waitForFinished(-1);
    salida += p.readAllStandardOutput();
    // The exit is judged before the output is looked at, so a helper that died after writing a
    // plausible beginning is still refused. A refusal the helper reports itself comes with status
    // 0 and is handled in hojaDeLaSalida.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || salida.size() > lim.bytesParte)
        rechazar(ruta, SalidaLector::kXlsIlegible);
    return hojaDeLaSalida(salida, ruta, columnas, lim);
}

} // namespace

HojaLibro leerPrimeraHoja(const QString& ruta, int columnas, const LimitesLibro& limites)
{
    const QFileInfo i(ruta);
    if (!i.isFile() || !i.isReadable())
        rechazar(ruta, QStringLiteral("el archivo no existe o no se puede abrir"));
    // The size is checked before either reader touches the content.
    if (i.size() > limites.bytesArchivo)
        rechazar(ruta, QStringLiteral("excede el tamaño permitido (%1 MB)").arg(limites.bytesArchivo / (1024 * 1024)));
    QFile f(ruta);
    QByteArray firma;
    // If the file cannot be opened, firma stays empty, matches neither signature and ends in the
    // refusal at the bottom.
    if (f.open(QIODevice::ReadOnly))
        firma = f.read(4);
    // By content, not by name: a zip is .xlsx, an OLE2 compound file is .xls.
    if (firma.startsWith("PK"))
        return leerXlsx(ruta, columnas, limites);
    if (firma == QByteArray("\xD0\xCF\x11\xE0", 4))
        return leerXls(ruta, columnas, limites);
    rechazar(ruta, QStringLiteral("no es un libro de Excel (.xls o .xlsx)"));
}

} // namespace lib
