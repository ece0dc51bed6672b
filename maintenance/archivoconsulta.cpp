/*
 * Turns query files into text and back, and keeps the window's record of which file that text
 * belongs to. Reading looks at the leading bytes and goes either through the RTF reader or through
 * UTF-8 with a Windows-1252 fallback; writing produces UTF-8. The questions asked before a new
 * query, an open or a close look at nueva_ and modificada_ and may hand the text to a save. They
 * answer whether the caller may go on; moving to the next state is left to a later nueva() or
 * abrir(). Failed reads and writes leave as exceptions, with the state still as it was.
 */
#include "maintenance/archivoconsulta.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cctype>
#include <stdexcept>

#include "services/mensajes.h"

namespace lib {

namespace {

// Destinations whose text is not part of the document.
bool grupoIgnorado(const QString& palabra)
{
    // Compared with the bare control word, without its backslash or number, and with case
    // respected.
    static const QStringList ignorados = {QStringLiteral("fonttbl"),    QStringLiteral("colortbl"),
                                          QStringLiteral("stylesheet"), QStringLiteral("info"),
                                          QStringLiteral("pict"),       QStringLiteral("header"),
                                          QStringLiteral("footer"),     QStringLiteral("generator")};
    return ignorados.contains(palabra);
}

QString decodificar1252(char c)
{
    // Windows-1252 differs from Latin-1 in 0x80 to 0x9F, where 0x80 is the euro sign. If Qt has no
    // codec of this name, the byte value itself becomes the code point, which still gives the
    // right letter from 0xA0 up, such as 0xF1 for ñ.
    auto d = QStringDecoder("windows-1252");
    return d.isValid() ? d(QByteArray(1, c)) : QString(QChar(uchar(c)));
}

} // namespace

// One pass over the bytes as a small state machine (groups, control words,
// escapes): its cases read best side by side, so it stays one function.
QString textoDeRtf(const QByteArray& rtf)
{
    QString salida;
    struct Nivel { bool ignorar; };
    // One entry per open group, above a base entry that is never removed, so last() is valid even
    // when the document has more closing braces than opening ones.
    QVector<Nivel> pila{{false}};
    int saltarTras_u = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = rtf.at(i);
        const bool ignorar = pila.last().ignorar;
        if (ch == '{') {
            // A nested group inherits the flag, so the inner group of {\fonttbl{\f0 Arial;}} is
            // dropped too; closing a group brings back the flag of the one around it.
            pila.append(Nivel{ignorar});
        } else if (ch == '}') {
            if (pila.size() > 1)
                pila.removeLast();
        } else if (ch == '\\') {
            if (i + 1 >= n)
                break;
            const char s = rtf.at(i + 1);
            if (s == '\\' || s == '{' || s == '}') {
                if (!ignorar)
                    salida += QLatin1Char(s);
                ++i;
            } else if (s == '\'') {
                if (!ignorar && i + 3 < n) {
                    bool ok = false;
                    const int v = rtf.mid(i + 2, 2).toInt(&ok, 16);
                    if (ok && saltarTras_u == 0)
                        salida += decodificar1252(char(v));
                }
                if (saltarTras_u > 0)
                    --saltarTras_u;
                // Steps to the second hex digit; the loop's own increment then leaves the escape.
                i += 3;
            } else if (s == '*') {
                // Marks the group that is open now, so its remaining text and the groups inside it
                // are dropped until its closing brace.
                pila.last().ignorar = true;
                ++i;
            } else if (s == '\n' || s == '\r') {
                if (!ignorar)
                    salida += QLatin1Char('\n');
                ++i;
            } else if (s == '~') {
                if (!ignorar)
                    salida += QChar(0xA0);
                ++i;
            } else {
                // Splits a control word into letters, optional signed number and one delimiting
                // blank. In "\fs20 Hola", palabra is "fs", numero is "20", and i ends on the
                // blank, so the next character read is the H. Words not handled below leave no
                // text.
                qsizetype j = i + 1;
                while (j < n && std::isalpha(uchar(rtf.at(j))))
                    ++j;
                const QString palabra = QString::fromLatin1(rtf.mid(i + 1, j - i - 1));
                qsizetype k = j;
                if (k < n && (rtf.at(k) == '-' || std::isdigit(uchar(rtf.at(k)))))
                    ++k;
                while (k < n && std::isdigit(uchar(rtf.at(k))))
                    ++k;
                const QByteArray numero = rtf.mid(j, k - j);
                if (k < n && rtf.at(k) == ' ')
                    ++k;   // the delimiting blank belongs to the control word
                i = k - 1;
                if (palabra.isEmpty()) {
                    if (!ignorar)
                        salida += QLatin1Char(rtf.at(j));
                    // Takes back the advance made for a number: after a control symbol just the
                    // symbol is consumed, so in \-5 the 5 is still read as text.
                    i = j;
                } else if (grupoIgnorado(palabra)) {
                    pila.last().ignorar = true;
                } else if (!ignorar) {
                    if (palabra == QLatin1String("par") || palabra == QLatin1String("line"))
                        salida += QLatin1Char('\n');
                    else if (palabra == QLatin1String("tab"))
                        salida += QLatin1Char('\t');
                    else if (palabra == QLatin1String("u")) {
                        // The number is a signed 16-bit value, so code units above 32767 are
                        // written as negatives: -3844 + 65536 = 61692.
                        int v = numero.toInt();
                        if (v < 0)
                            v += 65536;
                        salida += QChar(char16_t(v));
                        saltarTras_u = 1;
                    }
                }
            }
        } else if (ch == '\r' || ch == '\n') {
            // line breaks of the file are not text
        } else if (!ignorar) {
            if (saltarTras_u > 0)
                --saltarTras_u;
            else
                salida += QLatin1Char(ch);
        }
    }
    // The rich-text box ends its text with the paragraph mark of the last line.
    while (salida.endsWith(QLatin1Char('\n')))
        salida.chop(1);
    return salida;
}

QString leerArchivoConsulta(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, f.errorString()).toStdString());
    const QByteArray datos = f.readAll();
    // Tested on the raw bytes, before any decoding, and whatever the extension says: a .sql file
    // with rich text inside is reduced as well.
    if (datos.startsWith("{\\rtf"))
        return textoDeRtf(datos);
    // UTF-8 goes first because it can be told apart: an ñ saved as the single byte 0xF1 before a
    // plain letter is invalid UTF-8, while a Windows-1252 reading would accept UTF-8 bytes and
    // garble them. The conversion runs when the result is stored in texto, so hasError() has to be
    // asked after that.
    auto d = QStringDecoder(QStringDecoder::Utf8);
    const QString texto = d(datos);
    if (!d.hasError())
        return texto;
    auto w = QStringDecoder("windows-1252");   // scripts of older workstations
    return w.isValid() ? w(datos) : QString::fromLatin1(datos);
}

void escribirArchivoConsulta(const QString& ruta, const QString& texto)
{
    QSaveFile f(ruta);
    // The conditions run in this order and stop at the first failure. Until commit() succeeds the
    // target keeps its old content, and a QSaveFile destroyed without it discards what was
    // written.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(
            QStringLiteral("No se pudo guardar el archivo %1: %2").arg(ruta, f.errorString()).toStdString());
}

QString ModeloArchivoConsulta::filtroAbrir()
{
    return QStringLiteral("Archivo de Consulta (*.sql *.sst);;Todos los archivos (*)");
}

QString ModeloArchivoConsulta::filtroGuardar() { return QStringLiteral("Archivo de Consulta (*.sql)"); }

QString ModeloArchivoConsulta::titulo() const
{
    return QStringLiteral("Ejecutar Consulta - ") + (nueva_ ? QStringLiteral("Nueva Consulta") : ruta_);
}

void ModeloArchivoConsulta::nueva()
{
    nueva_ = true;
    modificada_ = false;
    nombre_.clear();
    ruta_.clear();
}

// Ties the state to a file whose content equals the editor's text, so it is called after a read or
// write has succeeded, never before.
void ModeloArchivoConsulta::fijarArchivo(const QString& ruta)
{
    nueva_ = false;
    modificada_ = false;
    ruta_ = ruta;
    nombre_ = QFileInfo(ruta).fileName();
}

bool ModeloArchivoConsulta::guardar(const QString& texto)
{
    // A new query with empty text falls through both branches: no dialog, no file, and true is
    // returned.
    if (nueva_ && !texto.isEmpty()) {
        QString ruta = elegirGuardar ? elegirGuardar(filtroGuardar()) : QString();
        if (ruta.isEmpty())
            return false;
        if (QFileInfo(ruta).suffix().isEmpty())
            ruta += QStringLiteral(".sql");
        // Writes before the state changes; if this throws, the query is still new and still marked
        // as changed.
        escribirArchivoConsulta(ruta, texto);
        fijarArchivo(ruta);
        return true;
    }
    if (!nueva_ && modificada_) {
        escribirArchivoConsulta(ruta_, texto);
        modificada_ = false;
    }
    return true;
}

// Returns the button pressed. The callers test for Cancel and Yes and treat the rest as No.
int ModeloArchivoConsulta::preguntarCambios(const QString& titulo, const QString& texto) const
{
    Mensaje m;
    m.texto = texto;
    m.titulo = titulo;
    m.icono = Icono::Pregunta;
    m.botones = BtnSi | BtnNo | BtnCancelar;
    return Mensajes::mostrar(m);
}

// Q2: a new query not saved yet. Yes saves it under a name chosen now;
// a dialog left without one stops the operation.
bool ModeloArchivoConsulta::preguntarNueva(const QString& texto)
{
    const int r = preguntarCambios(QStringLiteral("Guardar Consulta"), QStringLiteral("¿Desea guardar la consulta?"));
    if (r == BtnCancelar)
        return false;
    // No goes on without writing; Yes goes on if a file name was chosen.
    return r != BtnSi || guardarNuevaDesdePregunta(texto);
}

// Unlike guardar(), leaves nueva_, modificada_ and the path alone, as the text is about to be
// replaced by another query.
bool ModeloArchivoConsulta::guardarNuevaDesdePregunta(const QString& texto)
{
    QString ruta = elegirGuardar ? elegirGuardar(filtroGuardar()) : QString();
    if (ruta.isEmpty())
        return false;
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".sql");
    escribirArchivoConsulta(ruta, texto);
    return true;
}

bool ModeloArchivoConsulta::antesDeNuevo(const QString& texto)
{
    if (modificada_ && !nueva_) {
        const int r = preguntarCambios(QStringLiteral("Guardar Consulta "),
                                       QStringLiteral("¿Desea guardar los cambios a '%1'?").arg(nombre_));
        if (r == BtnCancelar)
            return false;
        // The query has a file here, so guardar() opens no dialog and cannot be cancelled; a
        // failed write throws and stops the operation.
        if (r == BtnSi)
            guardar(texto);
        return true;
    }
    if (modificada_ && nueva_ && !texto.isEmpty()) {
        return preguntarNueva(texto);
    }
    return true;
}

// Differs from antesDeNuevo() for a new query: any text in it brings the question, even when
// modificada_ is false.
bool ModeloArchivoConsulta::antesDeBuscar(const QString& texto)
{
    if (modificada_ && !nueva_)
        return antesDeNuevo(texto);
    if (nueva_ && !texto.isEmpty()) {
        return preguntarNueva(texto);
    }
    return true;
}

bool ModeloArchivoConsulta::antesDeCerrar(const QString& texto)
{
    // Goes by modificada_ alone, so a new query that was typed and then emptied is asked about
    // too; Yes then writes nothing.
    if (!modificada_)
        return true;
    const QString nombre = nombre_.isEmpty() ? QStringLiteral("Nueva Consulta") : nombre_;
    const int r = preguntarCambios(QStringLiteral("Guardar Consulta "),
                                   QStringLiteral("¿Desea guardar los cambios a '%1' ?").arg(nombre));
    if (r == BtnCancelar)
        return false;
    if (r == BtnSi)
        guardar(texto);   // the window closes whatever the dialog did
    return true;
}

bool ModeloArchivoConsulta::abrir(QString& texto)
{
    const QString ruta = elegirAbrir ? elegirAbrir(filtroAbrir()) : QString();
    if (ruta.isEmpty())
        return false;
    // Read before fijarArchivo(): if the file cannot be read, both the caller's text and the
    // current file state stay untouched.
    texto = leerArchivoConsulta(ruta);
    fijarArchivo(ruta);
    return true;
}

} // namespace lib
