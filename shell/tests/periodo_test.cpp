/*
 * Checks validarPeriodo and usuarioEsAdministrador against a small database that is filled once
 * and shared by the tests. Each data row gives the month and year as typed, the administrator
 * flag, and the expected verdict, message and focus; the test body runs once per row. The current
 * date is passed in as 15 June 2026, so the results do not depend on the day of the run.
 */
#include "database/conexion.h"
#include "shell/periodo.h"
#include "testkit/prueba.h"

using namespace lib;

// Which working periods the user may choose.
class PruebaPeriodo : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-periodo")};

private slots:
    void initTestCase()
    {
        prueba::abrirBaseNueva(c);
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Ano) VALUES ('J1', 'MATRIZ', 1, 'J1', 2023)"));
        // Marzo = 1 blocks March 2024. No row is inserted for 2025, which is what the "ano sin
        // meses" case needs.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Marzo) VALUES ('J1', 'J1', 2024, 1), ('J1', 'J1', 2023, 0), "
                                  "('J1', 'J1', 2026, 0)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'Admin', 1), ('ANA', 'Ana', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SUPERGRUPO'), ('ANA', 'NOEXISTE')"));
    }
    void cleanupTestCase() { c.cerrar(); }

    // Qt calls this for the rows of aceptar_y_rechazar. Values are streamed in column order, and
    // the column names and types must match the QFETCH lines there.
    void aceptar_y_rechazar_data()
    {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("foco");
        const QString invalido = QStringLiteral("¡Periodo invalido!");
        const QString vacio = QStringLiteral("¡El campo no debe estar vacio!");
        const QString numerico = QStringLiteral("¡Campo debe ser tipo numerico!");
        const int mes = ResultadoPeriodo::FocoMes, ano = ResultadoPeriodo::FocoAno, nada = ResultadoPeriodo::NingunFoco;
        QTest::newRow("mes vacio") << "" << "2024" << false << false << vacio << mes;
        // A single space counts as an empty year.
        QTest::newRow("ano vacio") << "3" << " " << false << false << vacio << ano;
        QTest::newRow("mes con letras") << "x" << "2024" << false << false << numerico << mes;
        QTest::newRow("ano con letras") << "3" << "20a4" << false << false << numerico << ano;
        // The current month itself is accepted; July 2026, one month later, is not.
        QTest::newRow("mes actual") << "6" << "2026" << false << true << "" << nada;
        QTest::newRow("mes siguiente") << "7" << "2026" << false << false << invalido << nada;
        QTest::newRow("ano siguiente") << "1" << "2027" << false << false << invalido << nada;
        // 2023 has a PERIODO row, so the rejection comes from EMPRESA.Ano being 2023.
        QTest::newRow("ano del cierre") << "5" << "2023" << false << false
                                        << "¡No puede cambiar al periodo seleccionado! El cierre se realizo en ese periodo!" << nada;
        QTest::newRow("ano sin meses") << "5" << "2025" << false << false << invalido << nada;
        // Months 0 and 13 are numeric but out of range: rejected with no message and no focus.
        QTest::newRow("mes cero") << "0" << "2024" << false << false << "" << nada;
        QTest::newRow("mes trece") << "13" << "2024" << false << false << "" << nada;
        QTest::newRow("mes abierto") << "4" << "2024" << false << true << "" << nada;
        QTest::newRow("mes bloqueado") << "3" << "2024" << false << false << "¡Periodo bloqueado!" << nada;
        // Same month and year as the row above; only the administrator flag differs, and it lifts
        // the block.
        QTest::newRow("bloqueado para administrador") << "3" << "2024" << true << true << "" << nada;
    }
    void aceptar_y_rechazar()
    {
        QFETCH(QString, mes);
        QFETCH(QString, ano);
        QFETCH(bool, admin);
        QFETCH(bool, aceptado);
        QFETCH(QString, mensaje);
        QFETCH(int, foco);
        const ResultadoPeriodo r = validarPeriodo(c, QStringLiteral("J1"), QStringLiteral("J1"), mes, ano, admin, QDate(2026, 6, 15));
        QCOMPARE(r.aceptado, aceptado);
        QCOMPARE(r.mensaje, mensaje);
        QCOMPARE(int(r.foco), foco);
        // A rejected result's month and year are left unchecked.
        if (aceptado) {
            QCOMPARE(r.mes, mes.toInt());
            QCOMPARE(r.ano, ano.toInt());
        }
    }

    void empresa_inexistente_y_administradores()
    {
        const ResultadoPeriodo r = validarPeriodo(c, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("1"),
                                                  QStringLiteral("2024"), false, QDate(2026, 6, 15));
        QVERIFY(!r.aceptado);
        QVERIFY(r.mensaje.isEmpty());
        // The code is stored as ADMIN, so the lookup has to ignore case.
        QVERIFY(usuarioEsAdministrador(c, QStringLiteral("admin")));
        QVERIFY(!usuarioEsAdministrador(c, QStringLiteral("ANA"))); // a group row that does not exist
    }
};
LIBRANTA_DB_TEST(PruebaPeriodo)

#include "periodo_test.moc"
