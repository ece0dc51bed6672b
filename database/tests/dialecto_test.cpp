/*
 * Runs SQL expressions built by the dialect against real tables and compares what the engine
 * answers. The amount test is repeated for each row of its data function, with a new database each
 * time, so its CREATE TABLE never meets an earlier table. The last test needs the program's own
 * tables, which come with the way init opens the database.
 */
#include "database/conexion.h"
#include "testkit/prueba.h"

using namespace lib;

// The dialect's expressions on both engines: an amount's text form from
// cents (also of a sum), the day of a date, the foreign keys to a table.
class PruebaDialecto : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-dialecto")};

private slots:
    void init() { prueba::abrirBaseNueva(c); }
    void cleanup() { c.cerrar(); }

    void monto_a_texto_data()
    {
        QTest::addColumn<qlonglong>("centimos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero") << 0LL << "0.00";
        QTest::newRow("centimos") << 5LL << "0.05";
        // Dividing -5 by 100 as integers gives 0 and loses the sign, so this case checks that the
        // sign is kept.
        QTest::newRow("negativo") << -5LL << "-0.05";
        QTest::newRow("miles") << 125050LL << "1250.50";
        // Seventeen or more significant digits exceed what a double holds exactly; a conversion
        // through floating point would change the last ones.
        QTest::newRow("grande") << 922337203685477580LL << "9223372036854775.80";
    }
    void monto_a_texto()
    {
        QFETCH(qlonglong, centimos);
        QFETCH(QString, texto);
        c.ejecutar(QStringLiteral("CREATE TABLE MONTOS (Valor BIGINT)"));
        c.ejecutar(QStringLiteral("INSERT INTO MONTOS VALUES (?)"), {centimos});
        QCOMPARE(c.valor(QStringLiteral("SELECT ") + c.dialecto().montoATexto(QStringLiteral("Valor")) + QStringLiteral(" FROM MONTOS"))
                     .toString(),
                 texto);
        // A sum may have another type than its column, and the expression must accept it. With one
        // row the sum equals the value, so the same text is expected.
        QCOMPARE(c.valor(QStringLiteral("SELECT ") + c.dialecto().montoATexto(QStringLiteral("SUM(Valor)")) +
                         QStringLiteral(" FROM MONTOS"))
                     .toString(),
                 texto);
    }

    void dia_y_claves()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE FECHAS (Fecha DATE)"));
        c.ejecutar(QStringLiteral("INSERT INTO FECHAS VALUES (?)"), {QDate(2026, 3, 9)});
        QCOMPARE(c.valor(QStringLiteral("SELECT ") + c.dialecto().dia(QStringLiteral("Fecha")) + QStringLiteral(" FROM FECHAS")).toInt(), 9);
        // The table referred to is bound as a value. One row comes back, with the referring table
        // first and its column second, both in upper case.
        const Recordset r = c.consultar(c.dialecto().clavesForaneasHacia(), {QStringLiteral("FORMATOCHEQUE")});
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("CHEQUESBANCO"));
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("NUMEROFORMATO"));
    }
};

LIBRANTA_DB_TEST(PruebaDialecto)
#include "dialecto_test.moc"
