/*
 * Turns text into a reversible symbol form and back through one ten-character table shared by the
 * whole process. Encriptar takes each character's decimal code, maps its digits with
 * DigitosASimbolos and closes the group with "?"; Desencriptar cuts at those marks and maps back
 * with SimbolosADigitos. These four conversions call InicializarTablaCifrado first, so the table
 * loads on first use, and fijarTablaCifrado validates it before storing it.
 */
#include "services/cifrado.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include "services/archivosdatos.h"
#include "services/compat.h"

namespace lib {

const char16_t TablaCifradoPredeterminada[11] = u"HqTzLmWcRf";

namespace {
// Empty means not loaded yet; InicializarTablaCifrado relies on this to decide whether to read the
// setting.
QString& tabla()
{
    static QString t;
    return t;
}

QString archivoAjustes() { return carpetaPrograma() + QStringLiteral("/libranta.ini"); }
} // namespace

const QString& TablaCifrado() { return tabla(); }

QString validarTablaCifrado(const QString& t)
{
    if (t.size() != 10)
        return QStringLiteral("La tabla de cifrado debe tener diez caracteres.");
    QSet<QChar> vistos;
    for (QChar c : t) {
        // "?" is barred because as a symbol it would end a group early when read back.
        if (c.isDigit() || c == QLatin1Char('?') || c.isSpace() || c.category() == QChar::Other_Control
            || compat::codigoAnsi(c) < 0)
            return QStringLiteral("La tabla de cifrado tiene un carácter no permitido: «%1».").arg(c);
        // With a repeated symbol, indexOf would find only its first position and two digits would
        // read back as one.
        if (vistos.contains(c))
            return QStringLiteral("La tabla de cifrado repite el carácter «%1».").arg(c);
        vistos.insert(c);
    }
    return {};
}

void fijarTablaCifrado(const QString& t)
{
    // Validation precedes the assignment, so a rejected table leaves the current one in place.
    const QString error = validarTablaCifrado(t);
    if (!error.isEmpty())
        throw ErrorCifrado(error.toStdString());
    tabla() = t;
}

void reiniciarTablaCifrado() { tabla().clear(); }

void InicializarTablaCifrado()
{
    // A table set earlier through fijarTablaCifrado therefore wins over the settings file.
    if (!tabla().isEmpty())
        return;
    QString t = QString::fromUtf16(TablaCifradoPredeterminada);
    const QString ruta = archivoAjustes();
    if (QFileInfo::exists(ruta)) {
        QSettings s(ruta, QSettings::IniFormat);
        const QString valor = s.value(QStringLiteral("Cifrado/TablaSimbolos")).toString();
        if (!valor.isEmpty())
            t = valor;
    }
    // An invalid setting throws here with the table still empty, so the next use reads the file
    // again.
    fijarTablaCifrado(t);
}

QString DigitosASimbolos(const QString& digitos)
{
    InicializarTablaCifrado();
    QString r;
    r.reserve(digitos.size());
    for (QChar c : digitos) {
        const int d = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        r += tabla().at(d);
    }
    return r;
}

QString SimbolosADigitos(const QString& simbolos)
{
    InicializarTablaCifrado();
    QString r;
    for (QChar c : simbolos) {
        const int i = int(tabla().indexOf(c));
        if (i >= 0)
            r += QChar(char16_t('0' + i));
    }
    return r;
}

QString Encriptar(const QString& plano)
{
    InicializarTablaCifrado();
    if (plano.size() > LargoMaximoCifrado)
        throw ErrorCifrado(QStringLiteral("La clave no puede tener más de %1 caracteres.")
                               .arg(LargoMaximoCifrado).toStdString());
    QString r;
    r.reserve(plano.size() * 4);
    for (QChar c : plano) {
        // Example: "A" has code 65, so it is stored as the symbols at positions 6 and 5 of the
        // table, then "?".
        const int codigo = compat::codigoAnsi(c);
        if (codigo < 0)
            throw ErrorCifrado(QStringLiteral("La clave contiene el carácter «%1», que no se puede guardar. "
                                              "Use letras, números y signos corrientes.")
                                   .arg(c.isSurrogate() ? QStringLiteral("?") : QString(c)).toStdString());
        r += DigitosASimbolos(QString::number(codigo));
        r += QLatin1Char('?');
    }
    return r;
}

QString Desencriptar(QString& almacenado)
{
    InicializarTablaCifrado();
    const QString texto = almacenado;
    // Emptied before decoding, so the caller's variable is consumed even when an exception
    // follows.
    almacenado.clear();
    QString r;
    qsizetype desde = 0;
    while (desde < texto.size()) {
        const qsizetype fin = texto.indexOf(QLatin1Char('?'), desde);
        if (fin < 0)
            throw ErrorCifrado("La clave guardada no está cifrada o está dañada.");
        const QString digitos = SimbolosADigitos(texto.mid(desde, fin - desde));
        desde = fin + 1;
        bool ok = false;
        const int codigo = digitos.toInt(&ok);
        const QChar c = compat::caracterAnsi(codigo);
        // A null character is accepted only for code 0; for another code it means there is no such
        // character. Two marks in a row give an empty group, which is rejected.
        if (digitos.isEmpty() || !ok || (c.isNull() && codigo != 0))
            throw ErrorCifrado("La clave guardada no está cifrada o está dañada.");
        r += c;
    }
    return r;
}

QString DesencriptarTexto(QString almacenado) { return Desencriptar(almacenado); }

} // namespace lib
