// The interface engine's rules that need no sibling database: the
// employee code, the side of an amount, the sibling's connection values.
#include <QtTest/QtTest>

#include "database/conexion.h"
#include "interfaces/conexionhermana.h"
#include "interfaces/lineas.h"
#include "services/cifrado.h"
#include "testkit/prueba.h"

using namespace lib;

class PruebaMotorInterfaz : public QObject {
    Q_OBJECT
private slots:
    void codigo_trabajador_data()
    {
        QTest::addColumn<QString>("nacionalidad");
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<QString>("digito");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("con dígito") << "V" << "1234567" << "8" << "V-01234567-8";
        QTest::newRow("sin dígito") << "V" << "123456" << "" << "V-00123456";
        QTest::newRow("dígito en blanco") << "E" << "80111222" << " " << "E-80111222";
        QTest::newRow("ocho cifras") << "V" << "12345678" << "0" << "V-12345678-0";
        QTest::newRow("más de ocho") << "E" << "1234567890" << "" << "E-1234567890";
        QTest::newRow("ceros a la izquierda") << "V" << "0001234567" << "" << "V-01234567";
        QTest::newRow("sin ficha") << "" << "7654321" << "" << "-07654321";
    }
    void codigo_trabajador()
    {
        QFETCH(QString, nacionalidad);
        QFETCH(QString, cedula);
        QFETCH(QString, digito);
        QFETCH(QString, codigo);
        QCOMPARE(codigoTrabajador(nacionalidad, cedula, digito), codigo);
    }

    // A negative amount goes to the other side, positive.
    void lado_del_importe_data()
    {
        QTest::addColumn<qlonglong>("centimos");
        QTest::addColumn<bool>("credito");
        QTest::addColumn<qlonglong>("debito");
        QTest::addColumn<qlonglong>("haber");
        QTest::newRow("crédito") << 15000LL << true << 0LL << 15000LL;
        QTest::newRow("débito") << 15000LL << false << 15000LL << 0LL;
        QTest::newRow("crédito negativo") << -8400LL << true << 8400LL << 0LL;
        QTest::newRow("débito negativo") << -1LL << false << 0LL << 1LL;
        QTest::newRow("cero") << 0LL << true << 0LL << 0LL;
    }
    void lado_del_importe()
    {
        QFETCH(qlonglong, centimos);
        QFETCH(bool, credito);
        QFETCH(qlonglong, debito);
        QFETCH(qlonglong, haber);
        const CabeceraLinea cab{QStringLiteral(" j-1 "), QStringLiteral("J-1"), QStringLiteral("030"), QStringLiteral("ANA"),
                                QDate(2026, 12, 15), QStringLiteral("NM"), QDate(2026, 12, 15)};
        const LineaMovimiento l = lineaNomina(cab, 3, QStringLiteral("250501"), QString(), Monto::centimos(centimos), credito,
                                              QStringLiteral("X"));
        QCOMPARE(l.ValorDebito.centimos(), debito);
        QCOMPARE(l.ValorCredito.centimos(), haber);
        QCOMPARE(l.Empresa, QStringLiteral("J-1"));
        QCOMPARE(l.Tercero, QStringLiteral("*"));
        QCOMPARE(l.GrupoLinea, 3);
        QCOMPARE(l.Usuario, QStringLiteral("ANA"));
        QCOMPARE(l.PorcentajeImpuesto.toString(), QStringLiteral("12"));
        QCOMPARE(l.PorcentajeImpuesto2.toString(), QStringLiteral("8"));
        QCOMPARE(l.FechaCreacion->date(), QDate(2026, 12, 15));
    }

    // Where the sibling database is, from the head company's settings.
    void parametros_de_la_hermana()
    {
        Conexion c;
        prueba::abrirBaseNueva(c);
        InicializarTablaCifrado();
        AjustesHermana a;
        a.baseDatos = QStringLiteral("nomina.db");
        const ParametrosConexion junto = parametrosHermana(a, c);
        QCOMPARE(junto.motor, c.motor());
        if (c.motor() == Motor::SQLite)
            QCOMPARE(junto.baseDatos, QFileInfo(c.baseDatos()).absolutePath() + QStringLiteral("/nomina.db"));
        else
            QCOMPARE(junto.servidor, c.servidor().toLower());
        QVERIFY(junto.clave.isEmpty());

        a.servidor = QStringLiteral("NOMINAS.EJEMPLO:5433");
        a.baseDatos = QStringLiteral("nomina");
        a.usuario = QStringLiteral("lector");
        a.claveCifrada = Encriptar(QStringLiteral("s3cr'eta"));
        const ParametrosConexion otro = parametrosHermana(a, c);
        QCOMPARE(otro.motor, Motor::PostgreSQL);
        QCOMPARE(otro.servidor, QStringLiteral("nominas.ejemplo"));
        QCOMPARE(otro.puerto, 5433);
        QCOMPARE(otro.usuario, QStringLiteral("lector"));
        QCOMPARE(otro.clave, QStringLiteral("s3cr'eta"));
        QVERIFY(otro.tlsPreferido);

        a.baseDatos.clear();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, parametrosHermana(a, c));
        c.cerrar();
    }
};

LIBRANTA_DB_TEST(PruebaMotorInterfaz)
#include "motor_test.moc"
