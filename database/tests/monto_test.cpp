/*
 * Checks exact money arithmetic: Monto, a count of cents, and Decimal, a whole mantissa with a
 * decimal scale. Nearly every test is a pair of slots, one filling a table of rows and the other
 * running once per row, so a new case is usually just a new row. Rows sit on both sides of each
 * limit: the last value that must come out exactly and the first that must be refused. Refusal has
 * two forms that the tests keep apart: reading text gives an empty optional, while arithmetic out
 * of range throws ErrorMonto. The range operations live in a table of their own, outside the
 * class, and reach their slot by index.
 */
#include "database/monto.h"
#include "testkit/prueba.h"

#include <functional>

using lib::Decimal;
using lib::ErrorMonto;
using lib::Monto;

namespace {
// Declared as qlonglong because rows stream it into columns of that type, and QTest checks every
// streamed value against the type of its column.
constexpr qlonglong kMaximo = Monto::kMaximoCentimos;
// At namespace scope the lambdas below can use it without a capture.
const Monto kTope = Monto::centimos(kMaximo);

// Operations at the edge of the range: those that leave it must throw,
// those that stay inside must give the exact result.
struct CasoRango {
    const char* nombre;
    // Deferred in a function so that an ErrorMonto is thrown inside rango, where it is expected,
    // and not while the table is being built.
    std::function<Monto()> operacion;
    std::optional<qlonglong> centimos; // nullopt: ErrorMonto
};

// The limits are symmetric: -kMaximo - 1 would fit in 64 bits, yet both the subtraction that
// reaches it and centimos() given that value must throw, which is why negating the top always has
// a result. Rounding counts too: half of kMaximo ends in .5 and goes up, hence kMaximo / 2 + 1 for
// Decimal(5, 1), which is 0.5. The fraction -kMaximo / kMaximo fits only as a final result; its
// intermediate product is far beyond 64 bits.
const std::vector<CasoRango>& casosRango()
{
    // Built once and kept, so the indexes handed out by rango_data and the reference held in rango
    // stay valid for the whole run.
    static const std::vector<CasoRango> casos = {
        {"suma desborda", [] { return kTope + Monto::centimos(1); }, std::nullopt},
        {"suma al tope", [] { return Monto::centimos(kMaximo - 1) + Monto::centimos(1); }, kMaximo},
        {"resta desborda", [] { return -kTope - Monto::centimos(1); }, std::nullopt},
        {"resta al tope", [] { return Monto() - kTope; }, -kMaximo},
        {"mas igual", [] { Monto m = kTope; m += kTope; return m; }, std::nullopt},
        {"menos igual", [] { Monto m = -kTope; m -= kTope; return m; }, std::nullopt},
        {"por entero", [] { return Monto::centimos(kMaximo / 2 + 1).por(std::int64_t(2)); }, std::nullopt},
        {"por entero al tope", [] { return Monto::centimos(kMaximo / 7).por(std::int64_t(7)); }, kMaximo / 7 * 7},
        {"por entero negativo", [] { return kTope.por(std::int64_t(-1)); }, -kMaximo},
        {"por decimal", [] { return kTope.por(Decimal(2, 0)); }, std::nullopt},
        {"por decimal grande", [] { return Monto::centimos(100).por(Decimal(kMaximo, 0)); }, std::nullopt},
        {"por decimal dentro", [] { return kTope.por(Decimal(5, 1)); }, kMaximo / 2 + 1},
        {"porcentaje", [] { return kTope.porcentaje(Decimal(200, 0)); }, std::nullopt},
        {"porcentaje dentro", [] { return kTope.porcentaje(Decimal(100, 0)); }, kMaximo},
        {"fraccion", [] { return kTope.fraccion(3, 2); }, std::nullopt},
        {"fraccion dentro", [] { return kTope.fraccion(-kMaximo, kMaximo); }, -kMaximo},
        {"unidades", [] { return Monto::unidades(kMaximo / 100 + 1); }, std::nullopt},
        {"centimos sin negacion", [] { return Monto::centimos(std::numeric_limits<std::int64_t>::min()); }, std::nullopt},
        {"negacion del tope", [] { return -kTope; }, -kMaximo},
    };
    return casos;
}
} // namespace

// QTest pairs each slot with the one of the same name plus _data, and QFETCH finds columns by
// their text. Renaming one half of a pair, or a column in only one place, breaks the test at run
// time, not at compile time.
class PruebaMonto : public QObject {
    Q_OBJECT
private slots:
    // An empty "miles" means that no grouping is accepted. For refused rows the cents are a filler
    // that parse() does not compare.
    void parse_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("miles");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qlonglong>("centimos");
        QTest::newRow("entero") << "12" << "." << "" << true << 1200LL;
        QTest::newRow("dos decimales") << "1234.56" << "." << "" << true << 123456LL;
        QTest::newRow("un decimal") << "0.5" << "." << "" << true << 50LL;
        QTest::newRow("negativo") << "-0.5" << "." << "" << true << -50LL;
        QTest::newRow("negativo coma") << "-0,5" << "," << "." << true << -50LL;
        // Halves go away from zero, so the sign does not change the size of the result: 0.005
        // gives 1 cent and -0.005 gives -1. Just under the half, 0.0049 gives 0.
        QTest::newRow("medio centimo sube") << "0.005" << "." << "" << true << 1LL;
        QTest::newRow("medio centimo negativo baja") << "-0.005" << "." << "" << true << -1LL;
        QTest::newRow("casi medio") << "0.0049" << "." << "" << true << 0LL;
        QTest::newRow("5.995 redondea a 6") << "5.995" << "." << "" << true << 600LL;
        QTest::newRow("15 digitos") << "999999999999999.99" << "." << "" << true << 99999999999999999LL;
        QTest::newRow("agrupado") << "1.234.567,89" << "," << "." << true << 123456789LL;
        QTest::newRow("agrupado coma") << "1,234,567.89" << "." << "," << true << 123456789LL;
        // With grouping on, groups must still have three digits; the separators are not simply
        // dropped, which would turn this text into 1234.5.
        QTest::newRow("grupo mal puesto") << "12,34.5" << "." << "," << false << 0LL;
        QTest::newRow("blancos") << "  7.10 " << "." << "" << true << 710LL;
        QTest::newRow("vacio") << "" << "." << "" << false << 0LL;
        QTest::newRow("letras") << "12a" << "." << "" << false << 0LL;
        QTest::newRow("solo signo") << "-" << "." << "" << false << 0LL;
        QTest::newRow("dos puntos") << "1.2.3" << "." << "" << false << 0LL;
        QTest::newRow("sin entero") << ".75" << "." << "" << true << 75LL;
        QTest::newRow("tope") << "92233720368547758.07" << "." << "" << true << kMaximo;
        QTest::newRow("tope negativo") << "-92233720368547758.07" << "." << "" << true << -kMaximo;
        QTest::newRow("tope agrupado") << "92.233.720.368.547.758,07" << "," << "." << true << kMaximo;
        QTest::newRow("tope mas un centimo") << "92233720368547758.08" << "." << "" << false << 0LL;
        QTest::newRow("bajo el tope negativo") << "-92233720368547758.08" << "." << "" << false << 0LL;
        // The range has to be checked after rounding: cut to cents this is exactly the top, but
        // the trailing 5 rounds it to .08, one cent too many.
        QTest::newRow("redondeo pasa el tope") << "92233720368547758.075" << "." << "" << false << 0LL;
        QTest::newRow("veinte digitos") << "10000000000000000000" << "." << "" << false << 0LL;
        // Leading zeros must not count towards a digit limit: 26 digits of text in all... only
        // 12.5 in value.
        QTest::newRow("ceros a la izquierda") << "000000000000000000000012.5" << "." << "" << true << 1250LL;
    }
    void parse()
    {
        QFETCH(QString, texto);
        QFETCH(QString, decimal);
        QFETCH(QString, miles);
        QFETCH(bool, valido);
        QFETCH(qlonglong, centimos);
        // A null QChar stands for no grouping separator. The decimal separator comes first here
        // and in leerTexto, but second in formatear.
        const auto m = Monto::parse(texto, decimal[0], miles.isEmpty() ? QChar() : miles[0]);
        // QCOMPARE leaves the slot on a mismatch, so below this line m holds a value whenever
        // valido is true.
        QCOMPARE(m.has_value(), valido);
        if (valido)
            QCOMPARE(m->centimos(), centimos);
    }

    // A typed or pasted amount is read exactly, in the shown form of either
    // locale or in the point form, or not at all: nothing is rounded,
    // dropped or read past the 14 whole digits of the text form.
    void leerTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("separadores"); // decimal, then grouping
        // With -1 taken as the mark for refusal, an amount of minus one cent cannot be an expected
        // result in this table.
        QTest::addColumn<qlonglong>("centimos");  // -1: refused
        QTest::newRow("mostrado con coma") << "1.234,56" << ",." << 123456LL;
        QTest::newRow("punto con coma decimal") << "1234.56" << ",." << 123456LL;
        // The point is the grouping separator here, but two digits after it make no group, so the
        // text is read in the point form as 1.23. With three digits, as in the next row, grouping
        // wins and 1.234 is one thousand two hundred and thirty-four.
        QTest::newRow("punto corto con coma decimal") << "1.23" << ",." << 123LL;
        QTest::newRow("miles sin decimales") << "1.234" << ",." << 123400LL;
        QTest::newRow("mostrado con punto") << "1,234.56" << ".," << 123456LL;
        QTest::newRow("forma de coma con punto decimal") << "1.234,56" << ".," << -1LL;
        // Neither 1.23 nor 123: a comma that groups only two digits is refused rather than guessed
        // at.
        QTest::newRow("coma sin miles con punto decimal") << "1,23" << ".," << -1LL;
        QTest::newRow("exponente") << "1e5" << ".," << -1LL;
        // A third decimal is refused when it carries value, where parse() would round it. Zeros
        // beyond the cents lose nothing, so the next row is accepted.
        QTest::newRow("tres decimales") << "1,235" << ",." << -1LL;
        QTest::newRow("ceros tras los centimos") << "1.500,5000" << ",." << 150050LL;
        QTest::newRow("grupo mal puesto") << "1.23.456,00" << ",." << -1LL;
        QTest::newRow("catorce digitos") << "99.999.999.999.999,99" << ",." << 9999999999999999LL;
        QTest::newRow("quince digitos") << "100000000000000" << ".," << -1LL;
        QTest::newRow("tope del tipo mas un centimo") << "92233720368547758.08" << ".," << -1LL;
        QTest::newRow("negativo") << "-12,5" << ",." << -1250LL;
        // Unicode counts these as digits, and QChar::isDigit() accepts them, but an amount is read
        // from ASCII digits only.
        QTest::newRow("digitos arabes") << "\u0661\u0662" << ".," << -1LL;
        QTest::newRow("decimal al final") << "5," << ",." << 500LL;
        QTest::newRow("vacio") << "  " << ".," << -1LL;
    }
    void leerTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, separadores);
        QFETCH(qlonglong, centimos);
        const auto m = Monto::leerTexto(texto, separadores[0], separadores[1]);
        QCOMPARE(m.has_value(), centimos != -1);
        if (m)
            QCOMPARE(m->centimos(), centimos);
    }

    void formato_data()
    {
        QTest::addColumn<qlonglong>("centimos");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("pantalla");
        QTest::newRow("cero") << 0LL << "0.00" << "0,00";
        QTest::newRow("un centimo") << 1LL << "0.01" << "0,01";
        // Under one unit the whole part is 0 and has no sign of its own, so the minus must be
        // written separately.
        QTest::newRow("negativo chico") << -5LL << "-0.05" << "-0,05";
        QTest::newRow("miles") << 123456789LL << "1234567.89" << "1.234.567,89";
        QTest::newRow("negativo miles") << -100000LL << "-1000.00" << "-1.000,00";
        QTest::newRow("15 digitos") << 99999999999999999LL << "999999999999999.99" << "999.999.999.999.999,99";
    }
    void formato()
    {
        QFETCH(qlonglong, centimos);
        QFETCH(QString, sql);
        QFETCH(QString, pantalla);
        const Monto m = Monto::centimos(centimos);
        QCOMPARE(m.toString(), sql);
        // Grouping separator first, then the decimal one: the reverse of the order in parse().
        QCOMPARE(m.formatear(QLatin1Char('.'), QLatin1Char(',')), pantalla);
        // What toString() writes must read back to the same cents with the default separators of
        // parse().
        QCOMPARE(Monto::parse(m.toString())->centimos(), centimos);
    }

    // The cents go through two paths with the same rate: porcentaje() divides by 100 and rounds,
    // por() multiplies only. So 1003 cents at 16 give 160 and 16048.
    void tasas_data()
    {
        QTest::addColumn<qlonglong>("centimos");
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<qlonglong>("porcentaje");
        QTest::addColumn<qlonglong>("producto");
        // 16 % of 10.03 = 1.6048 -> 1.60; 75 % of 1.02 = 0.765 -> 0.77
        QTest::newRow("iva") << 1003LL << "16" << 160LL << 16048LL;
        QTest::newRow("medio sube") << 102LL << "75" << 77LL << 7650LL;
        QTest::newRow("medio negativo") << -102LL << "75" << -77LL << -7650LL;
        QTest::newRow("tasa con decimales") << 100000LL << "0.375" << 375LL << 37500LL;
        // The product has 18 digits, more than a double can hold exactly, so arithmetic passing
        // through floating point would miss it. The percentage, 2999999999999999.97, rounds up to
        // the next cent.
        QTest::newRow("grande") << 99999999999999999LL << "3" << 3000000000000000LL << 299999999999999997LL;
    }
    void tasas()
    {
        QFETCH(qlonglong, centimos);
        QFETCH(QString, tasa);
        QFETCH(qlonglong, porcentaje);
        QFETCH(qlonglong, producto);
        const Decimal t = *Decimal::parse(tasa);
        QCOMPARE(Monto::centimos(centimos).porcentaje(t).centimos(), porcentaje);
        QCOMPARE(Monto::centimos(centimos).por(t).centimos(), producto);
    }

    // Only the index travels through the QTest table; rango() looks the operation up again in the
    // same vector.
    void rango_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(casosRango().size()); ++i)
            QTest::newRow(casosRango()[i].nombre) << i;
    }
    void rango()
    {
        QFETCH(int, caso);
        const CasoRango& c = casosRango()[caso];
        // Tests whether a result is expected at all, not whether it is zero.
        if (!c.centimos) {
            QVERIFY_THROWS_EXCEPTION(ErrorMonto, c.operacion());
            return;
        }
        QCOMPARE(c.operacion().centimos(), *c.centimos);
    }

    // The wording of the message is part of the check: the error has to say which operation left
    // the range, so changing that text means changing it here too.
    void errorNombraLaOperacion()
    {
        try {
            (void)(kTope + kTope);
            QFAIL("sin error");
        } catch (const ErrorMonto& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Fuera de rango: suma de montos."));
        }
    }

    // A Decimal keeps at most 12 decimals and a mantissa within 64 bits, and its text drops
    // trailing zeros.
    void decimalParse_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor"); // "" = nullopt
        QTest::newRow("doce decimales") << "0.123456789012" << "0.123456789012";
        QTest::newRow("decimotercero redondea") << "0.1234567890125" << "0.123456789013";
        QTest::newRow("negativo redondea lejos del cero") << "-0.1234567890125" << "-0.123456789013";
        // Rounded once, from the full text: the 13th digit is 4, so it goes down. Rounding 4999 to
        // 5 first and then again would wrongly give ...013.
        QTest::newRow("bajo la mitad") << "0.1234567890124999" << "0.123456789012";
        QTest::newRow("redondeo al entero") << "0.9999999999995" << "1";
        QTest::newRow("diecinueve digitos") << "123456789012.3456789" << "123456789012.3456789";
        // Decimals give way when the mantissa would not fit. Two decimals would need
        // 9223372036854775808, one above the top, so one is kept and .075 becomes .1. Whole digits
        // are never given up this way: the rows over the top are refused.
        QTest::newRow("decimales que no caben se redondean") << "92233720368547758.075" << "92233720368547758.1";
        QTest::newRow("tope entero") << "9223372036854775807" << "9223372036854775807";
        QTest::newRow("sobre el tope") << "9223372036854775808" << "";
        QTest::newRow("redondeo sobre el tope") << "9223372036854775807.5" << "";
        QTest::newRow("tope negativo") << "-9223372036854775807" << "-9223372036854775807";
        QTest::newRow("minimo de 64 bits") << "-9223372036854775808" << "";
        QTest::newRow("veinte digitos") << "12345678901234567890" << "";
        // The short forms read directly, and their neighbours that are not.
        QTest::newRow("ceros de la escala") << "0.000000" << "0";
        QTest::newRow("ceros a ambos lados") << "-00012.3400" << "-12.34";
        // Decimal::parse takes a comma or a point without being told which.
        QTest::newRow("coma") << "4,5" << "4.5";
        QTest::newRow("dieciocho digitos") << "123456789012345678" << "123456789012345678";
        QTest::newRow("punto al final") << "5." << "5";
        QTest::newRow("punto al inicio") << ".5" << "0.5";
        QTest::newRow("signo mas") << "+7" << "7";
        QTest::newRow("menos cero") << "-0" << "0";
        QTest::newRow("dos puntos") << "1.2.3" << "";
        QTest::newRow("solo el signo") << "-" << "";
        QTest::newRow("blancos") << " 2.50 " << "2.5";
    }
    void decimalParse()
    {
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        const auto d = Decimal::parse(texto);
        QCOMPARE(d.has_value(), !valor.isEmpty());
        if (d)
            QCOMPARE(d->toString(), valor);
    }

    // The value is mantisa / 10^escala, written with exactly the given number of decimals, padded
    // or rounded.
    void decimalTexto_data()
    {
        QTest::addColumn<qlonglong>("mantisa");
        QTest::addColumn<int>("escala");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        // Padding has to happen in the text: scaling the mantissa for two decimals would need
        // 10^19, which does not fit in a signed 64-bit integer.
        QTest::newRow("10^17 a dos decimales") << 100000000000000000LL << 0 << 2 << "100000000000000000.00";
        QTest::newRow("tope a cuatro decimales") << kMaximo << 0 << 4 << "9223372036854775807.0000";
        QTest::newRow("tope negativo con escala") << -kMaximo << 3 << 6 << "-9223372036854775.807000";
        // -1.5 to no decimals: the half goes away from zero here as well.
        QTest::newRow("redondeo negativo") << -15LL << 1 << 0 << "-2";
        QTest::newRow("tope redondeado") << kMaximo << 12 << 2 << "9223372.04";
        QTest::newRow("sin cambio") << 375LL << 3 << 3 << "0.375";
    }
    void decimalTexto()
    {
        QFETCH(qlonglong, mantisa);
        QFETCH(int, escala);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        QCOMPARE(Decimal(mantisa, escala).toString(decimales), texto);
    }

    // Scales run from 0 to 12; these are the first values outside at either end.
    void escalaFueraDeRango()
    {
        QVERIFY_THROWS_EXCEPTION(ErrorMonto, Decimal(1, 13));
        QVERIFY_THROWS_EXCEPTION(ErrorMonto, Decimal(1, -1));
    }

    // Numbers and texts are both taken as cents, so "1250.00" is 1250 cents and not 1250 units.
    // Text that is no whole number in range gives an empty optional, as does a null variant. A
    // numeric variant that cannot be held exactly as cents by type or range throws instead, and
    // floating point throws even when its value is whole, as with 1250.0.
    void centimosDeVariant_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("resultado"); // cents, "nulo" or "error"
        QTest::newRow("entero") << QVariant(1250LL) << "1250";
        QTest::newRow("int") << QVariant(-7) << "-7";
        QTest::newRow("monto") << QVariant::fromValue(Monto::centimos(33)) << "33";
        QTest::newRow("texto entero") << QVariant(QStringLiteral(" 1250 ")) << "1250";
        QTest::newRow("texto con ceros decimales") << QVariant(QStringLiteral("1250.00")) << "1250";
        QTest::newRow("texto tope") << QVariant(QStringLiteral("9223372036854775807")) << "9223372036854775807";
        QTest::newRow("texto fraccionario") << QVariant(QStringLiteral("12.5")) << "nulo";
        QTest::newRow("texto sobre el tope") << QVariant(QStringLiteral("9223372036854775808")) << "nulo";
        QTest::newRow("letras") << QVariant(QStringLiteral("abc")) << "nulo";
        QTest::newRow("nulo") << QVariant() << "nulo";
        QTest::newRow("coma flotante fraccionaria") << QVariant(12.5) << "error";
        QTest::newRow("coma flotante entera") << QVariant(1250.0) << "error";
        QTest::newRow("float") << QVariant(2.0f) << "error";
        QTest::newRow("sin signo sobre el tope") << QVariant(std::numeric_limits<qulonglong>::max()) << "error";
        QTest::newRow("minimo de 64 bits") << QVariant(std::numeric_limits<qlonglong>::min()) << "error";
    }
    void centimosDeVariant()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, resultado);
        // Handled first because the call itself throws for these rows, before there would be an
        // optional to compare.
        if (resultado == QLatin1String("error")) {
            QVERIFY_THROWS_EXCEPTION(ErrorMonto, Monto::desdeCentimosVariant(valor));
            return;
        }
        const auto m = Monto::desdeCentimosVariant(valor);
        QCOMPARE(m.has_value(), resultado != QLatin1String("nulo"));
        if (m)
            QCOMPARE(m->centimos(), resultado.toLongLong());
    }

    void decimales()
    {
        QCOMPARE(Decimal::parse(QStringLiteral("0,375"))->toString(), QStringLiteral("0.375"));
        QCOMPARE(Decimal::parse(QStringLiteral("-2.50"))->toString(), QStringLiteral("-2.5"));
        // As a double 1.005 lies slightly below the half and would give 1.00; the decimal mantissa
        // keeps the half, which rounds up.
        QCOMPARE(Decimal::parse(QStringLiteral("1.005"))->toString(2), QStringLiteral("1.01"));
        QVERIFY(!Decimal::parse(QStringLiteral("x")));
        // A double is taken by its short decimal form, not by its binary expansion, which would
        // show digits beyond 0.1.
        QCOMPARE(Decimal::desdeVariant(QVariant(0.1))->toString(), QStringLiteral("0.1"));
        // Equality is by value, whatever number of decimals the text had.
        QVERIFY(*Decimal::parse(QStringLiteral("0.50")) == *Decimal::parse(QStringLiteral("0.5")));
    }
};

// The class is declared in a .cpp, so the output of moc for it must be included below; without it
// the members that Q_OBJECT declares have no definition.
LIBRANTA_TEST(PruebaMonto)
#include "monto_test.moc"
