#include "payments/beneficiarios.h"
#include "payments/tests/datos_prueba.h"
#include "testkit/prueba.h"

using namespace lib;

// The bank of a beneficiary's account: proposed from the account number's
// first four digits, and a bank that contradicts them refused, as the
// beneficiaries' window saves them.
class PruebaBeneficiarios : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-beneficiarios")};

private slots:
    void init() { prueba::abrirBaseDeTransferencias(c); }
    void cleanup() { prueba::cerrarBaseDeTransferencias(c); }

    void banco_de_la_cuenta_data()
    {
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("elegido");     // the bank chosen in the window ("" none)
        QTest::addColumn<QString>("propuesto");   // what the number proposes
        QTest::addColumn<QString>("guardado");    // the code stored; "!" refused, focus on the bank
        QTest::newRow("mercantil") << "01050000000000000001" << "" << "BAMRVECA" << "BAMRVECA";
        QTest::newRow("venezuela") << "01020000000000000002" << "" << "BSCHVECA" << "BSCHVECA";
        QTest::newRow("banesco") << "01340000000000000003" << "" << "UNIOVECA" << "UNIOVECA";
        QTest::newRow("provincial") << "01080000000000000004" << "" << "BPROVECA" << "BPROVECA";
        QTest::newRow("bod") << "01160000000000000005" << "" << "BODEVE2M" << "BODEVE2M";
        QTest::newRow("exterior") << "01150000000000000006" << "" << "BEXTVECA" << "BEXTVECA";
        QTest::newRow("caribe") << "01140000000000000007" << "" << "CARBVECA" << "CARBVECA";
        QTest::newRow("el mismo elegido") << "01050000000000000008" << "BAMRVECA" << "BAMRVECA" << "BAMRVECA";
        QTest::newRow("otro banco que el de la cuenta") << "01050000000000000009" << "UNIOVECA" << "BAMRVECA" << "!";
        QTest::newRow("banesco elegido como mercantil") << "01340000000000000010" << "BAMRVECA" << "UNIOVECA" << "!";
        // one code under several names: any of them
        QTest::newRow("codigo compartido") << "01750000000000000011" << "CETLVECA" << "CETLVECA" << "CETLVECA";
        // digits that name no bank of the list: the choice stands
        QTest::newRow("prefijo sin banco") << "99990000000000000012" << "BLVRVECA" << "" << "BLVRVECA";
        QTest::newRow("prefijo sin banco ni eleccion") << "99990000000000000013" << "" << "" << "!";
    }
    void banco_de_la_cuenta()
    {
        QFETCH(QString, cuenta);
        QFETCH(QString, elegido);
        QFETCH(QString, propuesto);
        QFETCH(QString, guardado);
        QCOMPARE(Beneficiarios::bancoPropuesto(cuenta), propuesto);
        const DatosTercero d = prueba::beneficiario(QStringLiteral("J-40000004-4"), cuenta, elegido);
        const Resultado r = Beneficiarios(c).guardar(d, true);
        const qlonglong filas = prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {d.Codigo});
        if (guardado == QLatin1String("!")) {
            QVERIFY(!r);
            QCOMPARE(r.foco(), QStringLiteral("cmbBancos"));
            QCOMPARE(filas, 0);
            return;
        }
        QVERIFY2(r, qPrintable(r.mensaje()));
        QCOMPARE(c.valor(QStringLiteral("SELECT CodigoBanco FROM TERCERO WHERE Codigo = ?"), {d.Codigo}).toString(), guardado);
    }

    // The refusal names the bank chosen and the account's.
    void rechazo_nombra_los_bancos()
    {
        const Resultado r = Beneficiarios::verificarBanco(QStringLiteral("01050000000000000001"), QStringLiteral("UNIOVECA"));
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("El banco elegido (BANESCO) no corresponde al número de cuenta: "
                                             "una cuenta que empieza por 0105 es del banco MERCANTIL."));
    }
};

LIBRANTA_DB_TEST(PruebaBeneficiarios)
#include "beneficiarios_test.moc"
