#include "services/libroexcel.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <zip.h>

namespace lib {

CeldaLibro HojaLibro::celda(int fila, int columna) const
{
    if (fila < 0 || fila >= filas.size() || columna < 0 || columna >= filas[fila].size())
        return {};
    return filas[fila][columna];
}

QDate fechaDeSerial(double serial, bool sistema1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 3'000'000)
        return {};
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
    QString s = QString::number(d, 'f', 10);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

QString textoNumero(double d)
{
    return textoNumero(QString::number(d, 'g', 15));
}

// ---------------------------------------------------------------- .xlsx

struct Zip {
    zip_t* z = nullptr;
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
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// A custom format code shows a date when, outside quotes and brackets, it
// has a day or a year part.
bool codigoEsFecha(const QString& codigo)
{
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
            fila = r.isEmpty() ? fila + 1 : r.toInt() - 1;
            siguienteColumna = 0;
            if (fila < 0 || fila >= lim.filas)
                rechazar(ruta, QStringLiteral("tiene más de %1 filas").arg(lim.filas));
            if (fila < h.filas.size())
                rechazar(ruta, QStringLiteral("sus filas no están en orden"));
            h.filas.resize(fila + 1);
            continue;
        }
        if (!x.inicio("c") || fila < 0)
            continue;
        const QString ref = x.atributo("r");
        int col = ref.isEmpty() ? siguienteColumna : columnaDeReferencia(ref);
        if (!ref.isEmpty() && filaDeReferencia(ref) != fila)
            col = -1;
        siguienteColumna = col + 1;
        const QString t = x.atributo("t");
        const int estilo = x.atributo("s").toInt();
        QString v;
        bool hayV = false;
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
        if (col < 0 || (columnas > 0 && col >= columnas) || !hayV)
            continue;
        if (++celdas > lim.celdas)
            rechazar(ruta, QStringLiteral("tiene demasiadas celdas"));
        CeldaLibro c;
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
                if (ok && d.isValid()) {
                    c.tipo = CeldaLibro::Fecha;
                    c.fecha = d;
                    c.texto = d.toString(Qt::ISODate);
                }
            }
        }
        QVector<CeldaLibro>& f = h.filas[fila];
        if (f.size() <= col)
            f.resize(col + 1);
        f[col] = c;
    }
    return h;
}

// ---------------------------------------------------------------- .xls

struct Xls {
    const void* h = nullptr;
    ~Xls() { if (h) freexl_close(h); }
};

HojaLibro leerXls(const QString& ruta, int columnas, const LimitesLibro& lim)
{
    Xls x;
    const int r = freexl_open(QFile::encodeName(ruta).constData(), &x.h);
    if (r != FREEXL_OK)
        rechazar(ruta, QStringLiteral("no es un libro de Excel 2003 (.xls) que se pueda leer"));
    unsigned int cifrado = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_PASSWORD, &cifrado) == FREEXL_OK && cifrado == FREEXL_BIFF_OBFUSCATED)
        rechazar(ruta, QStringLiteral("está protegido con contraseña"));
    unsigned int hojas = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK || hojas == 0)
        rechazar(ruta, QStringLiteral("no tiene hojas"));
    const char* nombre = nullptr;
    if (freexl_get_worksheet_name(x.h, 0, &nombre) != FREEXL_OK || freexl_select_active_worksheet(x.h, 0) != FREEXL_OK)
        rechazar(ruta, QStringLiteral("no se puede leer su primera hoja"));
    unsigned int filas = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &filas, &cols) != FREEXL_OK)
        rechazar(ruta, QStringLiteral("no se puede leer su primera hoja"));
    if (qint64(filas) > lim.filas)
        rechazar(ruta, QStringLiteral("tiene más de %1 filas").arg(lim.filas));
    const int nCols = columnas > 0 ? qMin<int>(columnas, cols) : cols;
    if (qint64(filas) * nCols > lim.celdas)
        rechazar(ruta, QStringLiteral("tiene demasiadas celdas"));
    HojaLibro h;
    h.nombre = QString::fromUtf8(nombre ? nombre : "");
    h.filas.resize(int(filas));
    for (unsigned int f = 0; f < filas; ++f) {
        QVector<CeldaLibro>& fila = h.filas[int(f)];
        fila.resize(nCols);
        for (int c = 0; c < nCols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(x.h, f, (unsigned short)c, &v) != FREEXL_OK)
                rechazar(ruta, QStringLiteral("no se puede leer la fila %1").arg(f + 1));
            CeldaLibro& cel = fila[c];
            switch (v.type) {
            case FREEXL_CELL_INT:
                cel.tipo = CeldaLibro::Numero;
                cel.texto = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cel.tipo = CeldaLibro::Numero;
                cel.texto = textoNumero(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                cel.tipo = CeldaLibro::Texto;
                cel.texto = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                cel.fecha = QDate::fromString(QString::fromLatin1(v.value.text_value).left(10), Qt::ISODate);
                cel.tipo = cel.fecha.isValid() ? CeldaLibro::Fecha : CeldaLibro::Texto;
                cel.texto = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
        }
    }
    return h;
}

} // namespace

HojaLibro leerPrimeraHoja(const QString& ruta, int columnas, const LimitesLibro& limites)
{
    const QFileInfo i(ruta);
    if (!i.isFile() || !i.isReadable())
        rechazar(ruta, QStringLiteral("el archivo no existe o no se puede abrir"));
    if (i.size() > limites.bytesArchivo)
        rechazar(ruta, QStringLiteral("excede el tamaño permitido (%1 MB)").arg(limites.bytesArchivo / (1024 * 1024)));
    QFile f(ruta);
    QByteArray firma;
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
