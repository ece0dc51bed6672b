/*
 * Turns tables of field descriptions into the lines of a bank payment file, and those lines into
 * bytes. A bank's layout builds its tables with the field helpers here and passes them to
 * armarRegistro, which asks each field's source for text and fits it to the width. Lots split by
 * account feed the records that carry a count and total, and the formatting helpers give amounts,
 * dates and tax ids their text. The collected lines go last through codificarArchivo. A value that
 * breaks a rule throws ErrorArchivoPago, so the caller gets no partial line or file.
 */
#include "payments/archivopago.h"

#include <QMap>

namespace lib {

CampoArchivo fijo(const QString& texto)
{
    // The width comes from the text itself, so the Exacto check cannot fail: "HDR" gives a field
    // of 3. Blanks inside the literal count towards the record's length.
    return {int(texto.size()), Alinear::Izquierda, QLatin1Char(' '), Exceso::Exacto, texto,
            [texto](const LotePago&, const FilaPago&) { return texto; }};
}

CampoArchivo campo::ceros(int ancho, const QString& nombre, FuenteCampo fuente)
{
    return {ancho, Alinear::Derecha, QLatin1Char('0'), Exceso::Rechazar, nombre, std::move(fuente)};
}
CampoArchivo campo::texto(int ancho, const QString& nombre, FuenteCampo fuente)
{
    return {ancho, Alinear::Izquierda, QLatin1Char(' '), Exceso::Cortar, nombre, std::move(fuente)};
}
CampoArchivo campo::ajustado(int ancho, const QString& nombre, FuenteCampo fuente)
{
    return {ancho, Alinear::Izquierda, QLatin1Char(' '), Exceso::Rechazar, nombre, std::move(fuente)};
}
CampoArchivo campo::exacto(int ancho, const QString& nombre, FuenteCampo fuente)
{
    return {ancho, Alinear::Izquierda, QLatin1Char(' '), Exceso::Exacto, nombre, std::move(fuente)};
}

CampoArchivo relleno(int n, QChar c)
{
    // The source returns this captured string, already `n` long, so the pad character is never
    // used to fill it.
    const QString t(n, c);
    return {n, Alinear::Izquierda, c, Exceso::Exacto, QStringLiteral("relleno"),
            [t](const LotePago&, const FilaPago&) { return t; }};
}

QString armarRegistro(const QVector<CampoArchivo>& campos, const LotePago& lote, const FilaPago& fila, int largo,
                      const QString& registro)
{
    // Header and total records pass an empty FilaPago; the message then leaves out the transfer.
    const auto falla = [&](const QString& que) {
        QString t = QStringLiteral("El registro %1").arg(registro);
        if (!fila.NumeroComprobante.isEmpty())
            t += QStringLiteral(" de la transferencia %1").arg(fila.nombre());
        return ErrorArchivoPago(t + QStringLiteral(": ") + que);
    };
    QString linea;
    if (largo > 0)
        linea.reserve(largo);
    for (const CampoArchivo& c : campos) {
        QString v = c.fuente(lote, fila);
        if (v.size() > c.ancho) {
            // Only Cortar shortens a value. Rechazar and Exacto both stop here, so an amount or
            // account never loses digits silently.
            if (c.exceso != Exceso::Cortar)
                throw falla(QStringLiteral("el campo \"%1\" (%2) tiene %3 caracteres; admite %4.")
                                .arg(c.nombre, v).arg(v.size()).arg(c.ancho));
            v = v.left(c.ancho);
        } else if (v.size() < c.ancho) {
            // An empty value in a separated layout would leave a field with nothing in it, so it
            // stops the record.
            if (c.alinear == Alinear::SinRelleno && v.isEmpty())
                throw falla(QStringLiteral("el campo \"%1\" está vacío.").arg(c.nombre));
            // This comes before the padding: a 19-digit account in a 20-wide Exacto field is
            // refused, not filled with a blank.
            if (c.exceso == Exceso::Exacto)
                throw falla(QStringLiteral("el campo \"%1\" (%2) tiene %3 caracteres; debe tener %4.")
                                .arg(c.nombre, v).arg(v.size()).arg(c.ancho));
            // A SinRelleno value matches neither branch and goes out at its own length.
            if (c.alinear == Alinear::Izquierda)
                v = v.leftJustified(c.ancho, c.relleno);
            else if (c.alinear == Alinear::Derecha)
                v = v.rightJustified(c.ancho, c.relleno);
        }
        linea += v;
    }
    // Fields other than SinRelleno leave the loop exactly as wide as declared, so for them this
    // catches a table whose widths do not add up to the layout's length.
    if (largo != SinLargoFijo && linea.size() != largo)
        throw falla(QStringLiteral("tiene %1 caracteres; el banco espera %2.").arg(linea.size()).arg(largo));
    return linea;
}

QVector<LotePago> lotesPorCuentaEmpresa(const LotePago& lote, const QVector<FilaPago>& filas)
{
    // QMap iterates in key order, so the parts come out sorted by account number, whatever the
    // order of the rows. No rows give no parts.
    QMap<QString, LotePago> grupos;
    for (const FilaPago& f : filas) {
        auto it = grupos.find(f.NumeroCuentaEmpresa);
        if (it == grupos.end()) {
            // The copy brings the lot number, dates and company. Count and total restart from zero
            // because the incoming lot may hold those of the whole file. Rows A 100, B 50, A 25
            // give A with 2 and 125, and B with 1 and 50.
            it = grupos.insert(f.NumeroCuentaEmpresa, lote);
            it->numeroCuentaEmpresa = f.NumeroCuentaEmpresa;
            it->cantidad = 0;
            it->total = Monto();
        }
        ++it->cantidad;
        it->total = it->total + f.Monto;
    }
    return QVector<LotePago>(grupos.cbegin(), grupos.cend());
}

namespace {
// Windows-1252 in 0x80-0x9F (0 where the code page has no character).
const char16_t kAltos[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                             0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
                             0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Gives the Windows-1252 byte of a character, or -1. ASCII and 0xA0-0xFF keep their own code; the
// euro sign, 0x20AC, is entry 0 of the table and becomes 0x80. Control characters return -1, so a
// line feed inside a name cannot split a record.
int byteDe(QChar ch)
{
    const char16_t u = ch.unicode();
    if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The test against 0 skips the code page's gaps; without it a null character would match entry
    // 1 and become 0x81.
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] != 0 && kAltos[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

QByteArray codificarArchivo(const QStringList& lineas)
{
    QByteArray b;
    for (int n = 0; n < lineas.size(); ++n) {
        for (QChar ch : lineas[n]) {
            const int x = byteDe(ch);
            if (x < 0)
                throw ErrorArchivoPago(QStringLiteral("La línea %1 del archivo tiene el carácter \"%2\" (U+%3), que el "
                                                      "banco no admite.")
                                           .arg(n + 1)
                                           .arg(QString(ch))
                                           .arg(int(ch.unicode()), 4, 16, QLatin1Char('0')));
            b.append(char(x));
        }
        // Added as bytes after the check, since byteDe would refuse both characters.
        b.append("\r\n");
    }
    return b;
}

namespace {
// The layouts' amounts have no sign: a negative one is no payment.
const lib::Monto& sinSigno(const lib::Monto& m)
{
    if (m < lib::Monto())
        throw ErrorArchivoPago(QStringLiteral("El monto %1 es negativo: el archivo del banco no lleva montos negativos.")
                                   .arg(m.formatear(formato::SeparadorMiles, formato::SeparadorDecimal)));
    return m;
}
} // namespace

QString formato::centimos(const lib::Monto& m, int ancho)
{
    // The padding never cuts, and `ancho` 0 adds none: the layouts pass 0 and let the `ceros`
    // field fill and check the width.
    return QString::number(sinSigno(m).centimos()).rightJustified(ancho, QLatin1Char('0'));
}

// An invalid date gives an empty string, which an Exacto field of 8 refuses.
QString formato::fecha(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QString formato::fechaDia(const QDate& d, QChar separador)
{
    return d.toString(QStringLiteral("dd%1MM%1yyyy").arg(separador));
}

QString formato::montoConSeparador(const lib::Monto& m, int enteros, QChar separador)
{
    const lib::Monto& a = sinSigno(m);
    // Cents need their own padding: 12 and 5 cents with 9 whole digits give "000000012,05". A
    // longer whole part lengthens the result, and the field's width check must stop it.
    return QString::number(a.parteEntera()).rightJustified(enteros, QLatin1Char('0')) + separador
           + QString::number(a.parteCentimos()).rightJustified(2, QLatin1Char('0'));
}

QString formato::solo(const QString& t, QLatin1StringView conjunto)
{
    QString r;
    // The ASCII test drops accented letters instead of replacing them, so "Pérez" becomes "Prez".
    // Letters that pass keep their case.
    for (QChar ch : t)
        if (ch.unicode() < 0x80 && conjunto.contains(ch, Qt::CaseInsensitive))
            r += ch;
    return r;
}

QString formato::nueveDigitosEmpresa(const QString& empresa)
{
    // Skips the leading letter: "J-12345678-9" becomes "J123456789" and then "123456789". The size
    // test is needed because a shorter run of digits equals its own `digitos`.
    const QString d = sinGuiones(empresa).mid(1, 9);
    if (digitos(d) != d || d.size() != 9)
        throw ErrorArchivoPago(QStringLiteral("El RIF de la empresa \"%1\" no da nueve dígitos.").arg(empresa));
    return d;
}

QString formato::digitos(const QString& t)
{
    QString r;
    // Callers compare the result with the input to test for digits only. An empty text passes that
    // comparison, so they check length or emptiness separately.
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QString formato::sinGuiones(const QString& t)
{
    QString r = t;
    r.remove(QLatin1Char('-'));
    return r;
}

} // namespace lib
