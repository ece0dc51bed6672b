/*
 * Checks the conversion of amounts into Spanish words. Fixed cases pin the exact text, spaces
 * included, and wider tests read the words back into cents with a separate parser and compare the
 * numbers. That parser shares no code with the writer, so the same mistake is unlikely to hide in
 * both. Amounts too large for the writer must raise ErrorMonto.
 */
#include "services/nroenletras.h"
#include "testkit/prueba.h"

#include <QRandomGenerator>

using namespace lib;

namespace {
// The parse result is dereferenced unchecked, so the text must be a valid amount.
Monto m(const char* t) { return *Monto::parse(QString::fromLatin1(t)); }

// Reads the words back into cents, independently of the writer.
std::optional<qint64> leerPalabras(QString t)
{
    // Built on the first call and reused, since the random test calls this function tens of
    // thousands of times.
    static const QHash<QString, int> valores = [] {
        QHash<QString, int> v;
        const char* u[] = {"CERO", "UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE", "DIEZ",
                           "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISEIS", "DIECISIETE", "DIECIOCHO",
                           "DIECINUEVE", "VEINTE"};
        // The position in the list is the value, so the order of the words must not change.
        for (int i = 0; i <= 20; ++i)
            v[QString::fromLatin1(u[i])] = i;
        v[QStringLiteral("UNO")] = 1;
        const char* d[] = {"TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
        // The first entry is thirty: (0 + 3) * 10 = 30.
        for (int i = 0; i < 7; ++i)
            v[QString::fromLatin1(d[i])] = (i + 3) * 10;
        const char* c[] = {"CIENTO", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS", "SEISCIENTOS",
                           "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
        for (int i = 0; i < 9; ++i)
            v[QString::fromLatin1(c[i])] = (i + 1) * 100;
        // CIEN is the form for an exact hundred and CIENTO the form before more words; both read
        // as 100.
        v[QStringLiteral("CIEN")] = 100;
        return v;
    }();
    bool negativo = false;
    // Negative amounts are written in parentheses, with no minus sign.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativo = true;
        t = t.mid(1, t.size() - 2);
    }
    qint64 centimos = 0;
    const int con = int(t.indexOf(QStringLiteral(" CON ")));
    if (con >= 0) {
        // Skips the five characters of " CON ". What remains must be two digits and "/100", six
        // characters in all, so "5/100" is refused where "05/100" is expected.
        const QString f = t.mid(con + 5);
        if (!f.endsWith(QStringLiteral("/100")) || f.size() != 6)
            return std::nullopt;
        centimos = f.left(2).toInt();
        t = t.left(con);
    }
    // actual gathers the group being read, below one million, and total holds the millions already
    // closed. "DOS MILLONES QUINIENTOS MIL" sets total to 2000000, then actual goes from 500 to
    // 500000.
    qint64 total = 0, actual = 0;
    for (const QString& p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("Y"))
            continue;
        if (p == QLatin1String("MIL")) {
            // Multiplies what the group has so far, so a thousand must be written "UN MIL"; MIL
            // alone would read as zero.
            actual *= 1000;
        } else if (p == QLatin1String("MILLON") || p == QLatin1String("MILLONES")) {
            // Closes the group. actual must return to zero, or the millions would be counted again
            // at the end.
            total = (total + actual) * 1000000;
            actual = 0;
        } else if (p.startsWith(QLatin1String("VEINTI")) && p.size() > 6 && valores.contains(p.mid(6))) {
            // The twenties are one word: VEINTIUN leaves UN after the prefix, and 20 + 1 = 21.
            // VEINTE does not have this prefix and is found in the table.
            actual += 20 + valores[p.mid(6)];
        } else if (valores.contains(p)) {
            actual += valores[p];
        } else {
            return std::nullopt;
        }
    }
    const qint64 r = (total + actual) * 100 + centimos;
    return negativo ? -r : r;
}
} // namespace

class PruebaNroEnLetras : public QObject {
    Q_OBJECT

private slots:
    // completar turns a final UN into UNO, but only at the very end: 21000 stays "VEINTIUN MIL ".
    void casos_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<bool>("completar");
        QTest::addColumn<QString>("texto");
        // The row name is the amount, with "+" added when completar is set, so that both variants
        // of one amount have different names.
        const auto fila = [](const char* monto, bool completar, const char* texto) {
            QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(monto), completar ? "+" : "")))
                << QString::fromLatin1(monto) << completar << QString::fromLatin1(texto);
        };
        fila("0", false, "CERO");
        fila("0.5", false, "CERO CON 50/100");
        fila("0.05", false, "CERO CON 05/100");
        fila("1", false, "UN");
        fila("1", true, "UNO");
        fila("10", false, "DIEZ");
        fila("11", true, "ONCE");
        fila("16", false, "DIECISEIS");
        fila("20", false, "VEINTE");
        fila("21", false, "VEINTIUN");
        fila("21", true, "VEINTIUNO");
        fila("25", false, "VEINTICINCO");
        fila("30", false, "TREINTA");
        fila("31", false, "TREINTA Y UN");
        fila("31", true, "TREINTA Y UNO");
        fila("99", false, "NOVENTA Y NUEVE");
        fila("100", false, "CIEN");
        fila("101", false, "CIENTO UN");
        fila("101", true, "CIENTO UNO");
        fila("110", false, "CIENTO DIEZ");
        fila("120", false, "CIENTO VEINTE");
        // Plural hundreds, MIL and MILLONES leave a trailing space when nothing follows. It is
        // part of the expected text.
        fila("200", false, "DOSCIENTOS ");
        fila("1000", false, "UN MIL ");
        fila("1001", false, "UN MIL UN");
        fila("1001", true, "UN MIL UNO");
        fila("1100", false, "UN MIL CIEN");
        fila("21000", true, "VEINTIUN MIL ");
        fila("100000", false, "CIEN MIL ");
        fila("1000000", false, "UN MILLON ");
        fila("1000001", true, "UN MILLON UNO");
        fila("2000000", false, "DOS MILLONES ");
        fila("2500000.75", false, "DOS MILLONES QUINIENTOS MIL CON 75/100");
        fila("1234.56", false, "UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100");
        // The space after DOSCIENTOS must not be doubled when cents follow.
        fila("200.10", false, "DOSCIENTOS CON 10/100");
        fila("21000000", true, "VEINTIUN MILLONES ");
        fila("1001000", false, "UN MILLON UN MIL ");
        fila("999999999999.99", false,
             "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
             "NOVECIENTOS NOVENTA Y NUEVE CON 99/100");
        fila("-5", false, "(CINCO)");
        fila("-25", false, "(VEINTICINCO)");
        // The trailing space stays inside the parentheses.
        fila("-200", false, "(DOSCIENTOS )");
        fila("-0.5", false, "(CERO CON 50/100)");
        fila("-1", true, "(UNO)");
    }
    void casos()
    {
        QFETCH(QString, monto);
        QFETCH(bool, completar);
        QFETCH(QString, texto);
        QCOMPARE(clsNumerosToLetras().NroEnLetras(*Monto::parse(monto), completar), texto);
    }

    void fraccion_que_redondea_a_la_unidad_siguiente()
    {
        clsNumerosToLetras n;
        // Rounding to cents comes before the split into whole and fraction. 5.995 becomes 6.00 and
        // carries into the whole part; otherwise the fraction would read 100/100.
        QCOMPARE(n.NroEnLetras(*Decimal::parse(QStringLiteral("5.995"))), QStringLiteral("SEIS"));
        QCOMPARE(n.NroEnLetras(*Decimal::parse(QStringLiteral("0.995"))), QStringLiteral("UN"));
        QCOMPARE(n.NroEnLetras(*Decimal::parse(QStringLiteral("99.999")), true), QStringLiteral("CIEN"));
        // A half cent rounds away from zero, so -1.005 becomes -1.01.
        QCOMPARE(n.NroEnLetras(*Decimal::parse(QStringLiteral("-1.005"))), QStringLiteral("(UN CON 01/100)"));
        QCOMPARE(n.NroEnLetras(*Decimal::parse(QStringLiteral("1.004"))), QStringLiteral("UN"));
        QCOMPARE(NroEnLetras(m("7.5")), QStringLiteral("SIETE CON 50/100"));
    }

    // The whole part counts in 32-bit groups of millions: beyond, an
    // overflow error, never wrong words or CERO.
    void fuera_de_rango_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<bool>("esMonto"); // a Monto, else a Decimal
        QTest::addColumn<bool>("desborda");
        // 2147483647 is the largest signed 32-bit number, and here it counts the millions. The
        // remaining 999999.99 still fits below the next million.
        QTest::newRow("ultimo que cabe") << "2147483647999999.99" << true << false;
        QTest::newRow("ultimo que cabe negativo") << "-2147483647999999.99" << true << false;
        QTest::newRow("primero que no cabe") << "2147483648000000" << true << true;
        QTest::newRow("primero que no cabe negativo") << "-2147483648000000" << true << true;
        QTest::newRow("tope del monto") << "92233720368547758.07" << true << true;
        QTest::newRow("decimal que cabe") << "2147483647999999.994" << false << false;
        // The limit applies after rounding: .994 becomes .99 and fits, while .995 carries to
        // 2147483648 millions.
        QTest::newRow("decimal que redondea fuera") << "2147483647999999.995" << false << true;
        QTest::newRow("decimal 10^17") << "100000000000000000" << false << true;
        QTest::newRow("decimal tope") << "9223372036854775807" << false << true;
        QTest::newRow("decimal tope negativo") << "-9223372036854775807" << false << true;
    }
    void fuera_de_rango()
    {
        QFETCH(QString, monto);
        QFETCH(bool, esMonto);
        QFETCH(bool, desborda);
        const clsNumerosToLetras n;
        // Chooses the overload by row, so the Monto and Decimal entry points are held to the same
        // limit.
        const auto escribir = [&] {
            return esMonto ? n.NroEnLetras(*Monto::parse(monto)) : n.NroEnLetras(*Decimal::parse(monto));
        };
        if (desborda) {
            QVERIFY_THROWS_EXCEPTION(ErrorMonto, escribir());
            return;
        }
        const QString t = escribir();
        const auto leido = leerPalabras(t);
        QVERIFY2(leido.has_value(), qPrintable(t));
        QCOMPARE(*leido, Monto::parse(monto)->centimos());
    }

    void todo_el_rango_se_lee_de_vuelta()
    {
        // The fixed seed repeats the same amounts on each run, so a failure can be reproduced.
        QRandomGenerator g(20261216);
        const qint64 maximo = 99999999999999LL; // 999,999,999,999.99
        for (int i = 0; i < 20000; ++i) {
            // Spread over every magnitude.
            const int digitos = 1 + int(g.bounded(14));
            // tope becomes 10 to the power digitos, and the amount in cents is drawn below it.
            // With three digits that is 0.00 to 9.99. Drawing from the whole range at once would
            // hardly ever give small amounts.
            qint64 tope = 1;
            for (int d = 0; d < digitos; ++d)
                tope *= 10;
            qint64 c = std::min<qint64>(qint64(g.bounded(quint64(tope))), maximo);
            if (g.bounded(2))
                c -= c % 100; // whole amounts too
            // About one amount in five is negative.
            if (g.bounded(5) == 0)
                c = -c;
            for (bool completar : {false, true}) {
                const QString t = NroEnLetras(Monto::centimos(c), completar);
                // A trailing space is allowed, but a double or a leading one is not. The reader
                // skips empty words and would not notice them, so they are checked here.
                QVERIFY2(!t.contains(QStringLiteral("  ")), qPrintable(t));
                QVERIFY2(!t.startsWith(QLatin1Char(' ')), qPrintable(t));
                const auto leido = leerPalabras(t);
                QVERIFY2(leido.has_value(), qPrintable(t));
                QVERIFY2(*leido == c, qPrintable(QStringLiteral("%1 -> %2").arg(c).arg(t)));
            }
        }
    }
};

LIBRANTA_TEST(PruebaNroEnLetras)
#include "nroenletras_test.moc"
