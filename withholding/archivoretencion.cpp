/*
 * Turns vouchers into the bytes of the exchange XML and back, with one table of attributes driving
 * both directions. Writing joins the header and one Detalle line per voucher into a single text,
 * measures it against the cap as it grows and encodes it at the end. Reading pulls pieces of the
 * device through TrozosArchivo into a QXmlStreamReader, while leerInicio uses NivelDocumento to
 * decide which elements count. The first failure on either path ends the work and leaves just a
 * message, so `error` has to be tested before the rest of the result is used.
 */
#include "withholding/archivoretencion.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <array>
#include <functional>

#include "withholding/codigos.h"

namespace lib {

namespace {

using D = DatosComprobanteRetencion;

// The reader's piece of the file.
constexpr qint64 kTrozo = 64 * 1024;

// Unicode of the bytes 0x80-0x9F; 0 where the code page defines none.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ---- text forms

QString textoFecha(const QDate& f) { return f.isValid() ? f.toString(QStringLiteral("yyyyMMdd")) : QString(); }
// Two decimals is also the most that esImporte accepts, so a rate written here can be read back by
// tasa.
QString textoDecimal(const Decimal& d) { return d.toString(2); }

// Unsigned whole numbers from 0 to `maximo`; an empty text, a sign or a decimal point gives
// nullopt. A lower limit is the caller's to check, as entero does.
std::optional<qlonglong> leerEntero(const QString& t, qlonglong maximo)
{
    // Eighteen digits always fit a qlonglong, whose largest value has nineteen, so the conversion
    // below cannot overflow.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,18}$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok && v <= maximo ? std::optional<qlonglong>(v) : std::nullopt;
}
// An empty value is a null date.
std::optional<QDate> leerFecha(const QString& t)
{
    if (t.isEmpty())
        return QDate();
    static const QRegularExpression re(QStringLiteral("^[0-9]{8}$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    // Eight digits are not yet a date: "20260230" passes the pattern and is refused here, because
    // February has no day 30.
    const QDate f = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return f.isValid() ? std::optional<QDate>(f) : std::nullopt;
}
// numeric(18,2): sixteen whole digits at most, two decimals at most.
bool esImporte(const QString& t)
{
    // "-12.5" and "0.00" pass; "12.345", ".5" and "1,50" do not. The point is the decimal mark
    // whatever the locale.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,16}(\\.[0-9]{1,2})?$"));
    return re.match(t).hasMatch();
}

// One attribute of a Detalle line: its name, its text in the file, and
// how the reader takes it back (false: the value does not meet its type).
struct Atributo {
    const char* nombre;
    std::function<QString(const D&)> escribir;
    std::function<bool(const QString&, D&)> leer; // empty: not read
};

// Builds the pair for an int member. The value is read as a qlonglong and narrowed only after both
// limits are checked, so `maximo` must itself fit an int. With limits 1 and 12, "13" fails in
// leerEntero and "0" fails against `minimo`.
Atributo entero(const char* n, int D::*m, qlonglong minimo, qlonglong maximo)
{
    return {n, [m](const D& d) { return QString::number(d.*m); },
            [m, minimo, maximo](const QString& t, D& d) {
                const auto v = leerEntero(t, maximo);
                if (!v || *v < minimo)
                    return false;
                d.*m = int(*v);
                return true;
            }};
}
// An attribute missing from the file arrives as an empty text and is accepted here, whereas a
// missing number is refused. A text longer than `largo` is refused, not cut.
Atributo texto(const char* n, QString D::*m, int largo)
{
    return {n, [m](const D& d) { return d.*m; },
            [m, largo](const QString& t, D& d) {
                if (t.size() > largo)
                    return false;
                d.*m = t;
                return true;
            }};
}
// A null date makes the round trip: it is written as "" and leerFecha turns "" back into a null
// date.
Atributo fecha(const char* n, QDate D::*m)
{
    return {n, [m](const D& d) { return textoFecha(d.*m); },
            [m](const QString& t, D& d) {
                const auto f = leerFecha(t);
                if (!f)
                    return false;
                d.*m = *f;
                return true;
            }};
}
Atributo monto(const char* n, Monto D::*m)
{
    return {n, [m](const D& d) { return (d.*m).toString(); },
            [m](const QString& t, D& d) {
                // The pattern runs before the parser so that the width and decimals are limited by
                // the file's rule, not by whatever forms Monto::parse may accept.
                const auto v = esImporte(t) ? Monto::parse(t) : std::nullopt;
                if (!v)
                    return false;
                d.*m = *v;
                return true;
            }};
}
Atributo tasa(const char* n, Decimal D::*m)
{
    return {n, [m](const D& d) { return textoDecimal(d.*m); },
            [m](const QString& t, D& d) {
                const auto v = esImporte(t) ? Decimal::parse(t) : std::nullopt;
                if (!v)
                    return false;
                d.*m = *v;
                return true;
            }};
}

constexpr qlonglong kTinyint = 255;

// The 25 attributes of a voucher line, in the file's order.
const QVector<Atributo>& atributos()
{
    using namespace retencion;
    // Built once, on first use. The writer follows this order exactly, so moving an entry changes
    // the file. The reader looks attributes up by name and accepts them in any order; for it the
    // order only decides which bad field is reported first.
    static const QVector<Atributo> a = {
        {"Secuencia", [](const D& d) { return QString::number(d.Secuencia); },
         [](const QString& t, D& d) {
             // Secuencia has its own pair because entero narrows to int. The maximum passed here
             // restricts nothing further: the eighteen digits of leerEntero are the limit.
             const auto v = leerEntero(t, std::numeric_limits<qlonglong>::max());
             if (!v)
                 return false;
             d.Secuencia = *v;
             return true;
         }},
        entero("Ano", &D::Ano, 1, 9999),
        entero("Mes", &D::Mes, 1, 12),
        texto("Tercero", &D::Tercero, LargoTercero),
        fecha("FechaEmision", &D::FechaEmision),
        fecha("FechaFactura", &D::FechaFactura),
        fecha("FechaRecibido", &D::FechaRecibido),
        texto("NumeroFactura", &D::NumeroFactura, LargoDocumento),
        texto("ControlFactura", &D::ControlFactura, LargoDocumento),
        texto("NotaDebito", &D::NotaDebito, LargoDocumento),
        texto("NotaCredito", &D::NotaCredito, LargoDocumento),
        entero("TipoTransaccion", &D::TipoTransaccion, 0, kTinyint),
        texto("FacturaAfectada", &D::FacturaAfectada, LargoDocumento),
        monto("CompraExenta", &D::CompraExenta),
        monto("BaseImponible", &D::BaseImponible),
        tasa("Alicuota", &D::Alicuota),
        monto("Impuesto", &D::Impuesto),
        entero("TipoOperacion", &D::TipoOperacion, 0, kTinyint),
        {"NumeroExpediente", [](const D& d) { return QString::number(d.NumeroExpediente); }, {}},
        entero("TipoImpuesto", &D::TipoImpuesto, 0, kTinyint),
        entero("TipoPorRetencion", &D::TipoPorRetencion, 0, kTinyint),
        tasa("PorcentajeRetencion", &D::PorcentajeRetencion),
        texto("TipoComprobante", &D::TipoComprobante, 3),
        texto("NumeroComprobante", &D::NumeroComprobante, LargoDocumento),
        entero("GeneradoAutomatico", &D::GeneradoAutomatico, 0, kTinyint),
    };
    return a;
}

QString escapar(QString v)
{
    // The ampersand goes first, otherwise the ones added by the later replacements would be
    // escaped again: "<" would end up as "&amp;lt;" instead of "&lt;".
    v.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    v.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    v.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return v;
}

// Escapes the value but not the name, so names must be plain XML names. `igual` lets a caller set
// the spacing around the sign.
QString atributo(const QString& nombre, const QString& valor, const char* igual = "=")
{
    return QLatin1Char(' ') + nombre + QLatin1String(igual) + QLatin1Char('"') + escapar(valor) + QLatin1Char('"');
}

const QString kFinLinea = QStringLiteral("\r\n");

QString lineaDetalle(const D& d)
{
    QString l = QStringLiteral("    <Detalle");
    for (const Atributo& a : atributos()) {
        const QString nombre = QString::fromLatin1(a.nombre);
        // TipoTransaccion alone is written with a blank before the sign, as in TipoTransaccion
        // ="1". XML allows it and the reader sees no difference, but the bytes of the file depend
        // on it.
        l += atributo(nombre, a.escribir(d), nombre == QLatin1String("TipoTransaccion") ? " =" : "=");
    }
    return l + QStringLiteral("/>") + kFinLinea;
}

LecturaArchivoRetencion rechazo(const QString& mensaje)
{
    LecturaArchivoRetencion l;
    l.error = mensaje;
    return l;
}

const QString& kNoValido = retencion::MsgArchivoNoValido;

// "Archivo no valido...!" and what is wrong, on a line of its own.
QString noValido(const QString& motivo) { return kNoValido + QLatin1Char('\n') + motivo; }

// Reads one Detalle: every read attribute checked; the first bad one
// names the voucher (its position and Secuencia as written) and the field.
QString leerDetalle(const QXmlStreamAttributes& at, int posicion, D& d)
{
    // Kept as raw text because the message needs it even when Secuencia is itself the field that
    // fails.
    const QString secuencia = at.value(QStringLiteral("Secuencia")).toString();
    for (const Atributo& a : atributos()) {
        if (!a.leer)
            continue;
        const QString nombre = QString::fromLatin1(a.nombre);
        const QString valor = at.value(nombre).toString();
        // The texts go into one arg call, which fills its markers in a single pass, so a value
        // from the file that contains "%3" is not taken for a marker. Cutting to 20 and 40
        // characters keeps the message short. On failure `d` is left partly filled and must be
        // dropped.
        if (!a.leer(valor, d))
            return noValido(QStringLiteral("Comprobante %1 (Secuencia \"%2\"): el campo %3 no es válido: \"%4\".")
                                .arg(posicion)
                                .arg(secuencia.left(20), nombre, valor.left(40)));
    }
    return {};
}

} // namespace

namespace retencion {

// Codes below 0x80 and from 0xA0 to 0xFF keep their number as the byte; the others must appear in
// kAltos. The control codes U+0080 to U+009F are therefore refused, and a character outside the
// 16-bit range is refused at its first surrogate, which is what `fuera` then holds.
std::optional<QByteArray> aWindows1252(const QString& texto, QChar* fuera)
{
    QByteArray b;
    b.reserve(texto.size());
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b.append(char(u));
            continue;
        }
        const auto it = std::find(kAltos.begin(), kAltos.end(), u);
        if (u == 0 || it == kAltos.end()) {
            if (fuera)
                *fuera = ch;
            return std::nullopt;
        }
        // The place in the table gives the byte: the en dash U+2013 stands at index 22, so it
        // becomes 0x80 + 22 = 0x96.
        b.append(char(0x80 + (it - kAltos.begin())));
    }
    return b;
}

std::optional<QString> deWindows1252(const QByteArray& bytes, qint64* posicion)
{
    QString t;
    t.reserve(bytes.size());
    for (qint64 i = 0; i < bytes.size(); ++i) {
        // char may be signed, and a byte such as 0x96 would then be negative and miss the range
        // test below.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kAltos[b - 0x80];
            if (u == 0) {
                if (posicion)
                    *posicion = i;
                return std::nullopt;
            }
            t.append(QChar(u));
        } else {
            t.append(QChar(char16_t(b)));
        }
    }
    return t;
}

// The widths given to arg are minimums: month 3 becomes "03", while a Secuencia of 123456789 keeps
// its nine digits and makes the whole number one character longer.
QString numeroRetencion(int ano, int mes, qlonglong secuencia)
{
    return QString::number(ano) + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(secuencia, 8, 10, QLatin1Char('0'));
}

} // namespace retencion

ResultadoEscritura escribirArchivoRetencion(const EncabezadoArchivoRetencion& encabezado,
                                            const QVector<DatosComprobanteRetencion>& comprobantes, qint64 tamanoMaximo)
{
    // One character of the text is one byte of the file.
    ResultadoEscritura r;
    // Characters can be counted as bytes before encoding because aWindows1252 yields exactly one
    // byte for each or fails. A refusal also sets the error in `r`, so the caller only has to
    // return it.
    const auto cabe = [&](const QString& t) {
        if (t.size() <= tamanoMaximo)
            return true;
        r.error = QStringLiteral("El archivo pasaría de %1 bytes, el tamaño más grande que la importación acepta: "
                                 "exporte los comprobantes en varios archivos, de rangos de fechas más cortos...!")
                      .arg(tamanoMaximo);
        return false;
    };
    QString t = QStringLiteral("<Documento>") + kFinLinea;
    t += QStringLiteral("  <Encabezado") + atributo(QStringLiteral("Empresa"), encabezado.Empresa)
        + atributo(QStringLiteral("Nombre"), encabezado.Nombre) + QLatin1Char('>') + kFinLinea;
    for (const D& d : comprobantes) {
        t += lineaDetalle(d);
        // Checking after each voucher stops the text from growing more than one line past the cap,
        // however long the list is.
        if (!cabe(t))
            return r;
    }
    t += QStringLiteral("  </Encabezado>") + kFinLinea + QStringLiteral("</Documento>") + kFinLinea;
    // The closing tags count too: the vouchers alone may fit and the finished file not.
    if (!cabe(t))
        return r;

    QChar fuera;
    // Encoding is all or nothing, so `bytes` stays empty when one character fails. The code is
    // padded to four hexadecimal digits: a Greek capital omega is reported as U+03A9.
    if (auto b = retencion::aWindows1252(t, &fuera))
        r.bytes = std::move(*b);
    else
        r.error = QStringLiteral("El carácter \"%1\" (U+%2) no se puede escribir en el archivo (Windows-1252)...!")
                      .arg(fuera)
                      .arg(QString::number(uint(fuera.unicode()), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return r;
}

// Wraps the bytes in a buffer so that both overloads share one reader. A QBuffer knows its size,
// so the cap is tested before parsing starts.
LecturaArchivoRetencion leerArchivoRetencion(const QByteArray& bytes, qint64 tamanoMaximo)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return leerArchivoRetencion(b, tamanoMaximo);
}

namespace {

// The document fed to the parser a piece at a time: the bytes read as
// Windows-1252, the lines joined without separator (the file's line breaks
// carry no meaning). The parser is kept a piece ahead of where it reads,
// so that what follows the end of the document is in view when it gets
// there. A failure leaves its message in `falla`.
class TrozosArchivo {
public:
    // Holds the device by reference, so it must already be open and outlive this object. Reading
    // starts at the device's current position.
    TrozosArchivo(QIODevice& entrada, qint64 tamanoMaximo, QString demasiadoGrande)
        : entrada_(entrada)
        , maximo_(tamanoMaximo)
        , demasiadoGrande_(std::move(demasiadoGrande))
    {
    }
    bool fin() const { return fin_; }
    const QString& falla() const { return falla_; }

    // The next piece; empty at the end of the file.
    std::optional<QString> siguiente()
    {
        QByteArray trozo(kTrozo, Qt::Uninitialized);
        const qint64 n = entrada_.read(trozo.data(), kTrozo);
        if (n < 0) {
            falla_ = QStringLiteral("No se pudo leer el archivo...!\r") + entrada_.errorString();
            return std::nullopt;
        }
        // The end is told by a read of zero bytes, not by an empty text: a piece made only of line
        // breaks also comes back empty.
        fin_ = n == 0;
        trozo.truncate(n);
        // The only size check that works for a sequential device, whose length is not known
        // beforehand. It is made before the piece is decoded or handed on.
        if (leidos_ + n > maximo_) {
            falla_ = demasiadoGrande_;
            return std::nullopt;
        }
        qint64 posicion = 0;
        // A piece may be cut anywhere, since in this code page a character never spans two bytes.
        // An XML parser takes a document with no declaration as UTF-8, so it is given decoded text
        // instead of the bytes.
        std::optional<QString> texto = retencion::deWindows1252(trozo, &posicion);
        if (!texto) {
            // `posicion` counts from the start of the piece and leidos_ still excludes it, so the
            // sum is the offset in what was read: 131072 bytes before plus 10 gives 131082.
            falla_ = noValido(QStringLiteral("El byte %1 no es un carácter de Windows-1252.").arg(leidos_ + posicion));
            return std::nullopt;
        }
        leidos_ += n;
        texto->remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        return texto;
    }
    // Feeds the parser until it holds a piece beyond where it reads.
    bool adelantar(QXmlStreamReader& x)
    {
        // characterOffset counts characters the parser has consumed, so entregados_ counts those
        // delivered, after line breaks are removed. With 131000 delivered and the parser at 70000,
        // 61000 remain, less than a piece of 65536, and another is read.
        while (!fin_ && entregados_ - x.characterOffset() < kTrozo) {
            const std::optional<QString> t = siguiente();
            if (!t)
                return false;
            entregados_ += t->size();
            x.addData(*t);
        }
        return true;
    }

private:
    QIODevice& entrada_;
    qint64 maximo_;
    QString demasiadoGrande_;
    qint64 leidos_ = 0, entregados_ = 0;
    bool fin_ = false;
    QString falla_;
};

// Where the reading stands in the document's elements.
struct NivelDocumento {
    // Adding 100 marks a skipped element and keeps the depth beneath it. An unknown element inside
    // Encabezado goes from 2 to 102, a Detalle within it goes to 202 and is not read, and the end
    // tags return through 102 to 2.
    int profundidad = 0;   // 1 inside Documento, 2 inside its Encabezado; +100 inside an element not read
    int encabezados = 0;
    bool enRaizDocumento = false;
};

// A start element: the header and the detail rows are read into `l`, any
// other element is skipped with what it holds. The refusal's text, or "".
QString leerInicio(const QXmlStreamReader& x, NivelDocumento& n, LecturaArchivoRetencion& l)
{
    const bool esperado = (n.profundidad == 0 && x.name() == QLatin1String("Documento"))
        || (n.profundidad == 1 && n.enRaizDocumento && x.name() == QLatin1String("Encabezado"))
        || (n.profundidad == 2 && n.enRaizDocumento && x.name() == QLatin1String("Detalle"));
    if (n.profundidad == 0)
        n.enRaizDocumento = esperado;
    if (esperado && n.profundidad == 1) {
        // Counts headers under the root even after the earlier one has closed, because vouchers
        // from two senders would otherwise be mixed in one list.
        if (++n.encabezados > 1)
            return noValido(QStringLiteral("El archivo tiene más de un encabezado."));
        l.hayEncabezado = true;
        l.encabezado.Empresa = x.attributes().value(QStringLiteral("Empresa")).toString();
        l.encabezado.Nombre = x.attributes().value(QStringLiteral("Nombre")).toString();
        if (l.encabezado.Empresa.size() > retencion::LargoTercero || l.encabezado.Nombre.size() > 70)
            return noValido(QStringLiteral("El encabezado tiene un código o un nombre demasiado largo."));
    } else if (esperado && n.profundidad == 2) {
        D d;
        // The table has no reader for NumeroExpediente, so leerDetalle would leave it untouched.
        d.NumeroExpediente = 0;
        // The position shown to the user starts at 1 and counts only the Detalle elements that are
        // read, not skipped ones.
        if (QString e = leerDetalle(x.attributes(), int(l.detalles.size()) + 1, d); !e.isEmpty())
            return e;
        l.detalles.append(d);
    }
    // Anything else is not read, nor is what it holds.
    n.profundidad = esperado ? n.profundidad + 1 : n.profundidad + 100;
    return QString();
}

} // namespace

LecturaArchivoRetencion leerArchivoRetencion(QIODevice& entrada, qint64 tamanoMaximo)
{
    const QString demasiadoGrande = noValido(QStringLiteral("El archivo pasa de %1 bytes.").arg(tamanoMaximo));
    // Measures from the current position, so a device already partly read is judged by what
    // remains. A sequential device passes on to the running count in TrozosArchivo.
    if (!entrada.isSequential() && entrada.size() - entrada.pos() > tamanoMaximo)
        return rechazo(demasiadoGrande);
    TrozosArchivo trozos(entrada, tamanoMaximo, demasiadoGrande);
    QXmlStreamReader x;
    if (!trozos.adelantar(x))
        return rechazo(trozos.falla());

    LecturaArchivoRetencion l;
    NivelDocumento nivel;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType token = x.readNext();
        // Feeding comes right after each token and before errors are looked at: the parser may
        // have stopped only for lack of text, and the new piece lets it go on.
        if (!trozos.adelantar(x))
            return rechazo(trozos.falla());
        // QXmlStreamReader can recover from this error once addData supplies more text. At the end
        // of the input it is a real error, and hasError reports it after the loop.
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !trozos.fin())
            continue;   // the next piece is there now
        switch (token) {
        // The refusal comes at the token itself, so vouchers already gathered are dropped along
        // with `l`.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return rechazo(noValido(QStringLiteral("El archivo declara tipos o entidades (DTD).")));
        case QXmlStreamReader::StartElement:
            if (const QString e = leerInicio(x, nivel, l); !e.isEmpty())
                return rechazo(e);
            break;
        case QXmlStreamReader::EndElement:
            // Undoes exactly what leerInicio added: an open skipped element keeps the depth at 100
            // or more, so the size of the number tells which step to take back.
            nivel.profundidad -= nivel.profundidad >= 100 ? 100 : 1;
            break;
        default:
            break;
        }
    }
    if (x.hasError())
        return rechazo(noValido(QStringLiteral("El XML no está bien formado (posición %1): %2")
                                    .arg(x.characterOffset())
                                    .arg(x.errorString())));
    // Past the document's end, beyond the piece in view, only blanks.
    while (!trozos.fin()) {
        const std::optional<QString> t = trozos.siguiente();
        if (!t)
            return rechazo(trozos.falla());
        if (!t->trimmed().isEmpty())
            return rechazo(noValido(QStringLiteral("El XML no está bien formado: hay texto después del final del documento.")));
    }
    // No error does not mean there is content: a well-formed document with another root arrives
    // here with no header and no vouchers, which hayEncabezado and the empty list show.
    return l;
}

} // namespace lib
