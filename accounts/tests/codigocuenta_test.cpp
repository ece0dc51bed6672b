/*
 * Runs the account-code functions on fixed inputs, without opening a database and without state
 * shared between tests, so they do not depend on their order. The two table-driven tests take
 * their rows from the function of the same name ending in _data, and QFETCH finds each column by
 * the name and type declared there. A code goes through level, parent and segments, and the
 * segments are joined again to give back the same text. The remaining tests call the helpers
 * directly with boundary values.
 */
#include "accounts/codigocuenta.h"
#include "accounts/cuentas.h"
#include "testkit/prueba.h"

using namespace lib;

// The code rules for 9- and 10-digit charts, the named conventions and the
// stored whole-number percentage.
class PruebaCodigoCuenta : public QObject {
    Q_OBJECT
private slots:
    // A code that fits no level is expected as level 0, an empty parent and five empty segments.
    // The level follows from the total length: with 10 digits the valid lengths are 1, 2, 4, 6 and
    // 10. A level 1 code has the parent "0", not an empty one.
    void codigos_data()
    {
        QTest::addColumn<int>("digitos");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("padre");
        QTest::addColumn<QStringList>("segmentos");
        // 10 digits: the fifth segment has 4.
        QTest::newRow("10: nivel 1") << 10 << "1" << 1 << "0" << QStringList{"1", "", "", "", ""};
        QTest::newRow("10: nivel 2") << 10 << "11" << 2 << "1" << QStringList{"1", "1", "", "", ""};
        QTest::newRow("10: nivel 3") << 10 << "1105" << 3 << "11" << QStringList{"1", "1", "05", "", ""};
        QTest::newRow("10: nivel 4") << 10 << "110501" << 4 << "1105" << QStringList{"1", "1", "05", "01", ""};
        QTest::newRow("10: nivel 5") << 10 << "1105010007" << 5 << "110501" << QStringList{"1", "1", "05", "01", "0007"};
        // Five digits fall between level 3 (4 digits) and level 4 (6 digits), so no level takes
        // them.
        QTest::newRow("10: largo de nadie") << 10 << "11050" << 0 << "" << QStringList(5);
        // A complete code in a 9-digit chart, yet no level here: the fifth segment is not padded
        // on reading.
        QTest::newRow("10: nueve digitos") << 10 << "110501007" << 0 << "" << QStringList(5);
        // Two characters would be the length of level 2, so only the digit check can refuse this
        // one.
        QTest::newRow("10: signo") << 10 << "-1" << 0 << "" << QStringList(5);
        // 9 digits: the fifth segment has 3.
        QTest::newRow("9: nivel 4") << 9 << "110501" << 4 << "1105" << QStringList{"1", "1", "05", "01", ""};
        QTest::newRow("9: nivel 5") << 9 << "110501007" << 5 << "110501" << QStringList{"1", "1", "05", "01", "007"};
        QTest::newRow("9: diez digitos") << 9 << "1105010007" << 0 << "" << QStringList(5);
        QTest::newRow("9: punto") << 9 << "1." << 0 << "" << QStringList(5);
    }
    void codigos()
    {
        QFETCH(int, digitos);
        QFETCH(QString, codigo);
        QFETCH(int, nivel);
        QFETCH(QString, padre);
        QFETCH(QStringList, segmentos);
        const EstructuraCodigo e(digitos);
        // The first four segments take 1 + 1 + 2 + 2 = 6 digits, and the fifth takes the rest: 10
        // - 6 = 4, 9 - 6 = 3.
        QCOMPARE(e.ancho(5), digitos - 6);
        QCOMPARE(e.digitosCuenta(), digitos);
        QCOMPARE(e.nivelDe(codigo), nivel);
        QCOMPARE(e.padreDe(codigo), padre);
        // For the refused rows this asks about level 0, which must be false: 0 means no level and
        // is not a level to match.
        QCOMPARE(e.esCodigoDeNivel(codigo, nivel), nivel > 0);
        // Splitting and joining must be inverse: "110501" gives 1, 1, 05, 01 and an empty fifth,
        // and joins back to "110501". Leading zeros survive because segments stay text.
        if (nivel > 0) {
            QCOMPARE(e.dividir(codigo, nivel), segmentos);
            QCOMPARE(EstructuraCodigo::unir(segmentos), codigo);
        }
    }

    void estructura_y_relleno()
    {
        // No settings row, NULL or 0: a fifth box of 4; 7-12 digits widen it.
        QCOMPARE(EstructuraCodigo::desdeAjuste(QVariant()).ancho(5), 4);
        // A typed null, as a NULL column may arrive, is a valid QVariant and differs from the
        // empty one above; both must fall back to 4.
        QCOMPARE(EstructuraCodigo::desdeAjuste(QVariant(QMetaType::fromType<int>())).ancho(5), 4);
        QCOMPARE(EstructuraCodigo::desdeAjuste(0).ancho(5), 4);
        QCOMPARE(EstructuraCodigo::desdeAjuste(9).ancho(5), 3);
        QCOMPARE(EstructuraCodigo(12).digitosCuenta(), 12);
        // 5 - 6 would give a negative width, so the default of 4 applies.
        QCOMPARE(EstructuraCodigo(5).ancho(5), 4); // outside the design
        QCOMPARE(EstructuraCodigo(10).rellenarQuinto(QStringLiteral("7")), QStringLiteral("0007"));
        QCOMPARE(EstructuraCodigo(9).rellenarQuinto(QStringLiteral("7")), QStringLiteral("007"));
        QCOMPARE(EstructuraCodigo(10).rellenarQuinto(QString()), QStringLiteral("0000"));
        // Filling does not guarantee the width: joined to six digits this makes 10, which a
        // 9-digit chart then places at level 0.
        QCOMPARE(EstructuraCodigo(9).rellenarQuinto(QStringLiteral("1234")), QStringLiteral("1234")); // never cut
        // A level outside 1 to 5 still returns five empty segments, so a caller can index the
        // list.
        QCOMPARE(EstructuraCodigo(10).dividir(QStringLiteral("11"), 7), QStringList(5));
        // Text order: every account right before its sub-accounts.
        QVERIFY(QStringLiteral("110499") < QStringLiteral("1105"));
        // A prefix sorts before any longer text that starts with it. This holds only while codes
        // are compared as text; as numbers, 110499 would come after 1105.
        QVERIFY(QStringLiteral("1105") < QStringLiteral("110501"));
        for (const char* t : {"0", "05", "0123456789"})
            QVERIFY2(cuenta::soloDigitos(QLatin1String(t)), t);
        // The last sample is a digit in Unicode but not in ASCII, so a test such as QChar::isDigit
        // would wrongly let it through.
        for (const char* t : {"", "-1", "1.", "+5", " 5", "1e3", "٣"})
            QVERIFY2(!cuenta::soloDigitos(QString::fromUtf8(t)), t);
    }

    void convenciones()
    {
        QVERIFY(cuenta::esCuentaDeIngresos(QStringLiteral("4")));
        QVERIFY(cuenta::esCuentaDeIngresos(QStringLiteral("41350101")));
        for (const char* c : {"5", "6", "7", "61"})
            QVERIFY2(cuenta::esCuentaDeCostosYGastos(QLatin1String(c)), c);
        QVERIFY(!cuenta::esCuentaDeCostosYGastos(QStringLiteral("4")));
        QVERIFY(cuenta::esCuentaDeCajaYBancos(QStringLiteral("1105010001")));
        QVERIFY(cuenta::esCuentaBancaria(QStringLiteral("1110050001")));
        QVERIFY(!cuenta::esCuentaBancaria(QStringLiteral("1105010001")));
        QVERIFY(cuenta::esCuentaDeTransferencia(QStringLiteral("1110050001")));
        // Both codes start with 1110 and are told apart by the sixth digit: 111005 passes, 111001
        // does not.
        QVERIFY(!cuenta::esCuentaDeTransferencia(QStringLiteral("1110010001")));
        QVERIFY(cuenta::esCuentaDeActivoFijo(QStringLiteral("152405")));
        QVERIFY(cuenta::esBaseRetencionISLR(QStringLiteral("23350501"), true));
        QVERIFY(cuenta::esBaseRetencionISLR(QStringLiteral("133005"), true));
        QVERIFY(cuenta::esBaseRetencionISLR(QStringLiteral("2205"), true));
        // The same code passes with true and fails with false, so the prefix alone does not
        // decide.
        QVERIFY(!cuenta::esBaseRetencionISLR(QStringLiteral("23350501"), false));
        QVERIFY(!cuenta::esBaseRetencionISLR(QStringLiteral("2336"), true));
        QVERIFY(cuenta::esCuentaDeVentasPorCategoria(QStringLiteral("413501001"), false));
        QVERIFY(!cuenta::esCuentaDeVentasPorCategoria(QStringLiteral("413501001"), true));
        // One digit longer than the accepted 413501001: the length counts as well as the prefix.
        QVERIFY(!cuenta::esCuentaDeVentasPorCategoria(QStringLiteral("4135010001"), false));
        QCOMPARE(cuenta::codigoBanco(QStringLiteral("01020123450000012345")), QStringLiteral("0102"));
        // Too short for the four leading digits: the result is empty, not a partial code.
        QCOMPARE(cuenta::codigoBanco(QStringLiteral("01")), QString());
        QCOMPARE(cuenta::patron(cuenta::PrefijoBancos), QStringLiteral("1110%"));
    }

    // Exact halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14, 0.5 gives 0. Anything
    // past the half rounds up, so 12.51 gives 13. Text that is no number gives 0 and no error.
    void porcentajes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("entero");
        QTest::newRow("33.33") << "33.33" << 33;
        QTest::newRow("33.34") << "33.34" << 33;
        QTest::newRow("12.5 al par") << "12.5" << 12;
        QTest::newRow("13.5 al par") << "13.5" << 14;
        QTest::newRow("12.51") << "12.51" << 13;
        QTest::newRow("100") << "100" << 100;
        QTest::newRow("0.5 al par") << "0.5" << 0;
        QTest::newRow("vacio") << "" << 0;
        QTest::newRow("texto") << "abc" << 0;
    }
    void porcentajes()
    {
        QFETCH(QString, texto);
        QFETCH(int, entero);
        QCOMPARE(Cuentas::porcentajeEntero(texto), entero);
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file.
LIBRANTA_TEST(PruebaCodigoCuenta)
#include "codigocuenta_test.moc"
