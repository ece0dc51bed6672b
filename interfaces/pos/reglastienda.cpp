/*
 * Converts single store values into what a posting needs: names, accounts, texts, amounts and
 * rates. The functions keep no state and do not call one another, so they can be used in any
 * order. Where no account or line applies the result is empty, while an amount or rate that cannot
 * be read throws. A category rate is checked with two of them together, cuentaIvaTasa for its
 * account and tasaConocida for its being in force.
 */
#include "interfaces/pos/reglastienda.h"

#include <QVariant>

#include "interfaces/importes.h"

namespace lib {

QString catalogoTienda(const QString& empresa, const QString& matriz)
{
    QString sinGuion = empresa;
    sinGuion.remove(QLatin1Char('-'));
    QString etiqueta;
    // The codes are compared as given, hyphens included, before either is stripped.
    if (empresa != matriz) {
        etiqueta = sinGuion;
    } else {
        QString t = sinGuion.toUpper();
        t.remove(QLatin1Char('J'));
        // The whole number at its start: blanks skipped, stops at the
        // first other character.
        QString cifras;
        for (const QChar ch : t) {
            if (ch == QLatin1Char(' '))
                continue;
            // isDigit also accepts digits of other scripts; the limit of 127 keeps the tag to 0 to
            // 9.
            if (!ch.isDigit() || ch.unicode() > 127)
                break;
            cifras += ch;
        }
        // Stops at one digit, so "000" gives "0" and not a blank tag. Working on text also means a
        // long code cannot overflow.
        while (cifras.size() > 1 && cifras.startsWith(QLatin1Char('0')))
            cifras.remove(0, 1);
        etiqueta = cifras.isEmpty() ? QStringLiteral("0") : cifras;
    }
    // Only the hyphens go: the head company's code keeps its letters and their case.
    QString m = matriz;
    m.remove(QLatin1Char('-'));
    return m + QLatin1Char('_') + etiqueta;
}

bool catalogoTiendaValido(const QString& catalogo)
{
    // Refusing a leading dot rules out "." and ".."; the loop below then refuses slashes, quotes
    // and brackets. Dots further on are accepted.
    if (catalogo.isEmpty() || catalogo.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar ch : catalogo)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('-') || ch == QLatin1Char('.')
              || ch == QLatin1Char(' ')))
            return false;
    return true;
}

CuentaSalida cuentaSalida(const QString& tipo)
{
    const QString t = tipo.trimmed();
    // The prefix is tested after trimming, so " 132015003" goes to cash, while a shorter "13201"
    // is kept as an account of its own.
    if (t.left(6) == tienda::kPrefijoAnticipo)
        return {tienda::kCuentaCaja, QStringLiteral("*")};
    return {t, tienda::kTerceroNoContribuyente};
}

QString textoSalida(const QString& descripcion)
{
    QString t = descripcion;
    // One character replaces one character, so the cut below falls at the same place as in the
    // original text.
    t.replace(QLatin1Char('\''), QLatin1Char('^'));
    return t.left(tienda::kLargoDescripcion);
}

QString documentoSalida(const QString& documento)
{
    const QString d = documento.trimmed();
    return d.isEmpty() ? QStringLiteral("NA") : d;
}

std::optional<LineaCuadre> lineaCuadre(Monto debitos, Monto creditos, const QString& terceroCasaMatriz)
{
    // The line fills the smaller side so that both totals match. Debits of 100.00 against credits
    // of 100.40 give a debit of 0.40 on 539595001; against 101.00 the shortage is exactly 1.00 and
    // goes to 133015.
    const Monto diferencia = debitos - creditos;
    if (diferencia.esCero())
        return std::nullopt;
    LineaCuadre l;
    if (diferencia.esNegativo()) {
        l.descripcion = QStringLiteral("FALTANTE EN CAJA");
        // The sign is turned because the amount is posted as a positive debit.
        l.debito = -diferencia;
        l.tercero = tienda::kTerceroNoContribuyente;
        l.cuenta = l.debito < Monto::unidades(1) ? tienda::kCuentaFaltanteMenor : tienda::kCuentaFaltante;
    } else {
        l.descripcion = QStringLiteral("SOBRANTE EN CAJA");
        l.credito = diferencia;
        l.tercero = terceroCasaMatriz;
        l.cuenta = tienda::kCuentaSobrante;
    }
    return l;
}

std::optional<QString> cuentaIvaTasa(const Decimal& tasa, bool devolucion)
{
    struct Fila {
        int tasa;
        const char *ventas, *devoluciones;
    };
    // Each row holds the rate, its sales account and its returns account.
    static const Fila tabla[] = {{12, "240808", "240812"}, {10, "240815", "240816"}, {9, "240817", "240819"},
                                 {7, "240818", "240820"}, {16, "240825", "240826"}};
    // The comparison is with whole rates, so 12.5 matches no row and is not rounded to 12.
    for (const Fila& f : tabla)
        if (tasa == Decimal::entero(f.tasa))
            return QString::fromLatin1(devolucion ? f.devoluciones : f.ventas);
    return std::nullopt;
}

// A known rate may still lack an account: with 19 in force, 19 passes here but has no row in
// cuentaIvaTasa.
bool tasaConocida(const Decimal& tasa, const Decimal& general, const Decimal& especial)
{
    return tasa.esCero() || tasa == general || tasa == especial;
}

Monto montoTienda(const QVariant& v, const char* que)
{
    // An unreadable amount throws, so it cannot slip into the totals as zero; the message quotes
    // the value as the store gave it.
    const std::optional<Monto> m = importeHermano(v);
    if (!m)
        throw ErrorMonto(QStringLiteral("La tienda tiene un importe que no es un número en %1: \"%2\"")
                             .arg(QLatin1String(que), v.toString()));
    return *m;
}

Decimal tasaTienda(const QVariant& v)
{
    const std::optional<Decimal> t = Decimal::desdeVariant(v);
    if (!t)
        throw ErrorMonto(QStringLiteral("La tienda tiene un porcentaje de impuesto que no es un número: %1").arg(v.toString()));
    return *t;
}

} // namespace lib
