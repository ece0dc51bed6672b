/*
 * Exercises small helpers that mostly need no window or database: months, amounts, padding,
 * integer conversion, address choice and running programs. Most are table tests that compare one
 * call with its expected result. The regional helpers depend on the process-wide default locale,
 * so it is put back after each test. Next code lookups use a connection that is never opened,
 * because the rows must be refused first.
 */
#include "database/conexion.h"
#include "services/compat.h"
#include "services/equipo.h"
#include "services/meses.h"
#include "services/utilidades.h"
#include "testkit/prueba.h"

#include <QLineEdit>

using namespace lib;

// Pure procedures of the shared library.
class PruebaProcedimientos : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row too, so a row that sets es_VE cannot change how later tests read
    // numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void nombre_mes()
    {
        const QStringList nombres = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                     "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
        // Months count from 1 and the list from 0. Outside 1 to 12 the name is empty, with no
        // error.
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(NombreMes(m), nombres[m - 1]);
        QCOMPARE(NombreMes(0), QString());
        QCOMPARE(NombreMes(13), QString());
        QCOMPARE(NombresMeses(), nombres);
        // The prefix goes before each column name, which lets the list be used with a table alias.
        QVERIFY(columnasMeses(QStringLiteral("P.")).startsWith(QStringLiteral("P.Enero, P.Febrero, ")));
        QVERIFY(columnasMeses().endsWith(QStringLiteral("Noviembre, Diciembre")));
        QCOMPARE(porCadaMes(QStringLiteral("0")), QStringLiteral("0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    }

    void dias_del_mes_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("dias");
        QTest::newRow("enero") << 1 << 2021 << 31;
        QTest::newRow("abril") << 4 << 2021 << 30;
        QTest::newRow("diciembre") << 12 << 2021 << 31;
        QTest::newRow("feb bisiesto") << 2 << 2020 << 29;
        QTest::newRow("feb comun") << 2 << 2021 << 28;
        // Century years are leap years only when divisible by 400: 2000 has 29 days in February,
        // 1900 and 2100 have 28.
        QTest::newRow("feb 2000") << 2 << 2000 << 29;
        QTest::newRow("feb 1900 no bisiesto") << 2 << 1900 << 28;
        QTest::newRow("feb 2100 no bisiesto") << 2 << 2100 << 28;
        // An invalid month gives 0 days, so a caller can tell it from a real one.
        QTest::newRow("mes 0") << 0 << 2020 << 0;
        QTest::newRow("mes 13") << 13 << 2020 << 0;
    }
    void dias_del_mes()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(int, dias);
        QCOMPARE(DiasDelMes(mes, ano), dias);
    }

    // FormatoMonto gives two results. It returns the amount with a decimal point whatever the
    // locale, and rewrites its argument with the locale's decimal separator. Under es_VE "1234,5"
    // returns "1234.50" and the argument becomes "1234,50".
    void formato_monto_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("variable");
        QTest::newRow("coma decimal") << "es_VE" << "1234,5" << "1234.50" << "1234,50";
        QTest::newRow("coma con miles") << "es_VE" << "1.234.567,891" << "1234567.89" << "1234567,89";
        QTest::newRow("punto") << "C" << "1234567.891" << "1234567.89" << "1234567.89";
        // Halves round away from zero: 0.125 gives 0.13 and -0.125 gives -0.13.
        QTest::newRow("medio centimo") << "C" << "0.125" << "0.13" << "0.13";
        QTest::newRow("negativo") << "C" << "-0.125" << "-0.13" << "-0.13";
        QTest::newRow("entero") << "C" << "7" << "7.00" << "7.00";
        // Empty text returns "0", but the argument stays empty and is not filled with a zero.
        QTest::newRow("vacio") << "es_VE" << "" << "0" << "";
    }
    void formato_monto()
    {
        QFETCH(QString, locale);
        QFETCH(QString, entrada);
        QFETCH(QString, resultado);
        QFETCH(QString, variable);
        QLocale::setDefault(QLocale(locale));
        QString v = entrada;
        QCOMPARE(FormatoMonto(v), resultado);
        QCOMPARE(v, variable);
    }

    void formato_monto_rechaza_lo_que_no_es_numero()
    {
        for (const char* t : {"abc", "1;DROP TABLE X", "12,3,4", "1 2"}) {
            QString v = QString::fromLatin1(t);
            QVERIFY_THROWS_EXCEPTION(ErrorMonto, FormatoMonto(v));
            // On rejection the argument must keep what the user typed.
            QCOMPARE(v, QString::fromLatin1(t));
        }
        // The overload for Monto takes no text; -5 cents are written with their leading zeros.
        QCOMPARE(FormatoMonto(Monto::centimos(-5)), QStringLiteral("-0.05"));
    }

    void separador_regional()
    {
        QLocale::setDefault(QLocale(QStringLiteral("es_VE")));
        QCOMPARE(LeerConfiguracionRegional(LocaleSeparadorDecimal), QStringLiteral(","));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(LeerConfiguracionRegional(LocaleSeparadorDecimal), QStringLiteral("."));
        // A setting other than the decimal separator gives empty text.
        QCOMPARE(LeerConfiguracionRegional(15), QString());
    }

    void rellenar_ceros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("7 a 2") << "7" << 2 << "07";
        // Text already longer than the width is returned whole, never cut.
        QTest::newRow("123 a 2") << "123" << 2 << "123";
        // A space counts as a character and is not trimmed: " 7" has two, so a single zero is
        // added in front.
        QTest::newRow("espacio y 7 a 3") << " 7" << 3 << "00 7";
        QTest::newRow("vacio") << "" << 3 << "000";
        QTest::newRow("largo 0") << "5" << 0 << "5";
    }
    void rellenar_ceros()
    {
        QFETCH(QString, texto);
        QFETCH(int, largo);
        QFETCH(QString, resultado);
        QCOMPARE(RellenarCeros(texto, largo), resultado);
    }

    // An exact half goes to the even neighbour, 2.5 to 2 and 3.5 to 4, while 2.51 goes up to 3.
    // This differs from amounts, which round halves away from zero.
    void entero_como_la_plataforma_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<bool>("valido");
        QTest::newRow("entero") << QVariant(41) << 41 << true;
        QTest::newRow("texto") << QVariant(QStringLiteral(" 12 ")) << 12 << true;
        QTest::newRow("2.5 par") << QVariant(QStringLiteral("2.5")) << 2 << true;
        QTest::newRow("3.5 par") << QVariant(QStringLiteral("3.5")) << 4 << true;
        QTest::newRow("-2.5") << QVariant(QStringLiteral("-2.5")) << -2 << true;
        QTest::newRow("2.51") << QVariant(QStringLiteral("2.51")) << 3 << true;
        // Values beyond 32 bits give no result; they are not wrapped or clamped.
        QTest::newRow("fuera de rango") << QVariant(qlonglong(3000000000LL)) << 0 << false;
        QTest::newRow("texto no numero") << QVariant(QStringLiteral("A1")) << 0 << false;
        QTest::newRow("nulo") << QVariant() << 0 << false;
    }
    void entero_como_la_plataforma()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, esperado);
        QFETCH(bool, valido);
        const auto n = compat::aEntero32(valor);
        QCOMPARE(n.has_value(), valido);
        // The optional is read only in valid rows, because dereferencing an empty one is
        // undefined.
        if (valido)
            QCOMPARE(*n, esperado);
    }

    // Table, column, filter column and operator are names and symbols that cannot be bound as
    // values, so each must be on a fixed list. In each row one of them is off the list, even when
    // the rest are valid.
    void solo_tablas_y_columnas_de_la_lista_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("operador");
        QTest::newRow("tabla ajena") << "pg_user" << "usesysid" << "" << "=";
        QTest::newRow("columna ajena") << "EMPRESA" << "PasswordOzmar" << "" << "=";
        QTest::newRow("inyeccion en tabla") << "EMPRESA; DROP TABLE EMPRESA" << "Ano" << "" << "=";
        QTest::newRow("inyeccion en columna") << "EMPRESA" << "Ano) FROM EMPRESA --" << "" << "=";
        QTest::newRow("filtro ajeno") << "EMPRESA" << "Ano" << "1=1 OR Codigo" << "=";
        QTest::newRow("operador ajeno") << "EMPRESA" << "Ano" << "Codigo" << "= '' OR 1=1 OR Codigo =";
    }
    void solo_tablas_y_columnas_de_la_lista()
    {
        // Refused before anything reaches a connection.
        Conexion sinAbrir(QStringLiteral("sin-abrir"));
        QFETCH(QString, tabla);
        QFETCH(QString, columna);
        QFETCH(QString, filtro);
        QFETCH(QString, operador);
        QList<Filtro> f;
        // An empty filter name means that the row passes no filter at all.
        if (!filtro.isEmpty())
            f << Filtro{filtro, 1, operador};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SiguienteCodigo(sinAbrir, tabla, columna, f));
    }

    void seleccionar_texto()
    {
        QLineEdit e(QStringLiteral("hola mundo"));
        SeleccionarTexto(&e);
        QCOMPARE(e.selectedText(), QStringLiteral("hola mundo"));
    }

    // The first IPv4 address outside 127.x wins, in list order. Loopback is taken only when
    // nothing better exists, IPv6 is ignored, and an empty list gives empty text.
    void direccion_elegida_data()
    {
        QTest::addColumn<QStringList>("candidatas");
        QTest::addColumn<QString>("elegida");
        QTest::newRow("salta loopback") << QStringList{"127.0.0.1", "192.168.1.20", "10.0.0.5"} << "192.168.1.20";
        QTest::newRow("solo loopback") << QStringList{"127.0.1.1"} << "127.0.1.1";
        QTest::newRow("ignora ipv6") << QStringList{"::1", "fe80::1", "172.16.0.9"} << "172.16.0.9";
        QTest::newRow("ninguna") << QStringList{} << "";
    }
    void direccion_elegida()
    {
        QFETCH(QStringList, candidatas);
        QFETCH(QString, elegida);
        QCOMPARE(elegirDireccion(candidatas), elegida);
    }

    // Depends on the machine that runs it, so it checks only that the names are not empty and that
    // the address is IPv4.
    void equipo_real()
    {
        QVERIFY(!ObtenerNombreHost().isEmpty());
        QVERIFY(!ObtenerNombreEquipo().isEmpty());
        const QString ip = ObtenerDireccionIP();
        QCOMPARE(QHostAddress(ip).protocol(), QAbstractSocket::IPv4Protocol);
    }

    void ejecutar_y_esperar()
    {
        // The return value is the program's own exit code.
        QCOMPARE(EjecutarYEsperar(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
        // The argument is a value, never shell text.
        const QString marca = prueba::carpetaTemporal() + QStringLiteral("/no-creado");
        // echo just prints its argument. If the call went through a shell, the semicolon would
        // start touch and the marker file would appear.
        QCOMPARE(EjecutarYEsperar(QStringLiteral("/bin/echo"), {QStringLiteral("; touch ") + marca}), 0);
        QVERIFY(!QFile::exists(marca));
        // A program that cannot be started gives -1.
        QCOMPARE(EjecutarYEsperar(QStringLiteral("/no/existe/programa"), {}), -1);
    }
};

LIBRANTA_TEST(PruebaProcedimientos)
#include "procedimientos_test.moc"
