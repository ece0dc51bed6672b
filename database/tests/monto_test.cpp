#include "database/monto.h"
#include "testkit/prueba.h"

using lib::Decimal;
using lib::Monto;

class PruebaMonto : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("medio centimo sube") << "0.005" << "." << "" << true << 1LL;
        QTest::newRow("medio centimo negativo baja") << "-0.005" << "." << "" << true << -1LL;
        QTest::newRow("casi medio") << "0.0049" << "." << "" << true << 0LL;
        QTest::newRow("5.995 redondea a 6") << "5.995" << "." << "" << true << 600LL;
        QTest::newRow("15 digitos") << "999999999999999.99" << "." << "" << true << 99999999999999999LL;
        QTest::newRow("agrupado") << "1.234.567,89" << "," << "." << true << 123456789LL;
        QTest::newRow("agrupado coma") << "1,234,567.89" << "." << "," << true << 123456789LL;
        QTest::newRow("grupo mal puesto") << "12,34.5" << "." << "," << false << 0LL;
        QTest::newRow("blancos") << "  7.10 " << "." << "" << true << 710LL;
        QTest::newRow("vacio") << "" << "." << "" << false << 0LL;
        QTest::newRow("letras") << "12a" << "." << "" << false << 0LL;
        QTest::newRow("solo signo") << "-" << "." << "" << false << 0LL;
        QTest::newRow("dos puntos") << "1.2.3" << "." << "" << false << 0LL;
        QTest::newRow("sin entero") << ".75" << "." << "" << true << 75LL;
    }
    void parse()
    {
        QFETCH(QString, texto);
        QFETCH(QString, decimal);
        QFETCH(QString, miles);
        QFETCH(bool, valido);
        QFETCH(qlonglong, centimos);
        const auto m = Monto::parse(texto, decimal[0], miles.isEmpty() ? QChar() : miles[0]);
        QCOMPARE(m.has_value(), valido);
        if (valido)
            QCOMPARE(m->centimos(), centimos);
    }

    void formato_data()
    {
        QTest::addColumn<qlonglong>("centimos");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("pantalla");
        QTest::newRow("cero") << 0LL << "0.00" << "0,00";
        QTest::newRow("un centimo") << 1LL << "0.01" << "0,01";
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
        QCOMPARE(m.formatear(QLatin1Char('.'), QLatin1Char(',')), pantalla);
        QCOMPARE(Monto::parse(m.toString())->centimos(), centimos);
    }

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

    void decimales()
    {
        QCOMPARE(Decimal::parse(QStringLiteral("0,375"))->toString(), QStringLiteral("0.375"));
        QCOMPARE(Decimal::parse(QStringLiteral("-2.50"))->toString(), QStringLiteral("-2.5"));
        QCOMPARE(Decimal::parse(QStringLiteral("1.005"))->toString(2), QStringLiteral("1.01"));
        QVERIFY(!Decimal::parse(QStringLiteral("x")));
        QCOMPARE(Decimal::desdeVariant(QVariant(0.1))->toString(), QStringLiteral("0.1"));
        QVERIFY(*Decimal::parse(QStringLiteral("0.50")) == *Decimal::parse(QStringLiteral("0.5")));
    }
};

LIBRANTA_TEST(PruebaMonto)
#include "monto_test.moc"
