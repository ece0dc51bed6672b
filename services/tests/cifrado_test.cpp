/*
 * Checks the reversible text encoding used for stored values, and the table of ten symbols behind
 * it. Encoding turns a character into its decimal code in the ANSI code page, swaps the digits for
 * table symbols and closes the group with "?". The table is global state that must be initialised
 * before use, so it is loaded once at the start, and the test that replaces it puts the default
 * back.
 */
#include "services/archivosdatos.h"
#include "services/cifrado.h"
#include "services/compat.h"
#include "testkit/prueba.h"

using namespace lib;

class PruebaCifrado : public QObject {
    Q_OBJECT

    static QString sim(const char* digitos) { return DigitosASimbolos(QString::fromLatin1(digitos)); }

private slots:
    // Runs before any data function, which matters because the rows already call sim and so need
    // the table.
    void initTestCase() { InicializarTablaCifrado(); }

    // Codes are not padded: "A" is 65 and gives two symbols plus "?", while code 7 gives one
    // symbol plus "?". Without the closing "?" the groups could not be told apart.
    void forma_guardada_data()
    {
        QTest::addColumn<QString>("plano");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("A") << QStringLiteral("A") << sim("65") + QLatin1Char('?');
        QTest::newRow("un digito") << QString(QChar(7)) << sim("7") + QLatin1Char('?');
        QTest::newRow("espacio") << QStringLiteral(" ") << sim("32") + QLatin1Char('?');
        QTest::newRow("codigo 0") << QString(QChar(0)) << sim("0") + QLatin1Char('?');
        QTest::newRow("ñ 241") << QStringLiteral("ñ") << sim("241") + QLatin1Char('?');
        QTest::newRow("euro 128") << QStringLiteral("€") << sim("128") + QLatin1Char('?');
        QTest::newRow("vacio") << QString() << QString();
        QTest::newRow("dos") << QStringLiteral("ab") << sim("97") + QLatin1Char('?') + sim("98") + QLatin1Char('?');
    }
    void forma_guardada()
    {
        QFETCH(QString, plano);
        QFETCH(QString, guardado);
        QCOMPARE(Encriptar(plano), guardado);
        // Desencriptar empties the string it receives, so it gets a copy and the test checks that
        // the copy ends up empty.
        QString copia = guardado;
        QCOMPARE(Desencriptar(copia), plano);
        QVERIFY(copia.isEmpty());
    }

    void ida_y_vuelta_de_todo_el_codigo()
    {
        // Every character of the code page, in texts up to the maximum length.
        QString todos;
        // Code 0 is a valid character but also counts as null for QChar, so it is let in by its
        // index.
        for (int i = 0; i < 256; ++i)
            if (!compat::caracterAnsi(i).isNull() || i == 0)
                todos += compat::caracterAnsi(i);
        // Five of the 256 codes have no character assigned.
        QCOMPARE(todos.size(), 251);
        const QString largo = (todos + todos).left(LargoMaximoCifrado);
        for (const QString& t : {todos, largo, QStringLiteral("Clave Secreta 2024!"), QStringLiteral("áéíóúÁÉÍÓÚüÜ¿¡")}) {
            const QString g = Encriptar(t);
            // A code has one to three digits, and with its "?" a character takes two to four
            // places.
            QVERIFY(g.size() >= 2 * t.size() && g.size() <= 4 * t.size());
            for (QChar c : g)
                QVERIFY(c == QLatin1Char('?') || TablaCifrado().contains(c));
            QCOMPARE(DesencriptarTexto(g), t);
        }
    }

    void rechazos_data()
    {
        QTest::addColumn<QString>("plano");
        QTest::newRow("255 caracteres") << QString(255, QLatin1Char('x'));
        QTest::newRow("fuera del codigo") << QStringLiteral("clave\u4E2D");
        QTest::newRow("emoji") << QStringLiteral("a\U0001F600");
        QTest::newRow("sin asignar 0x81") << QString(QChar(0x81));
    }
    // The exception is caught by hand, because the test also requires it to carry a message.
    void rechazos()
    {
        QFETCH(QString, plano);
        try {
            Encriptar(plano);
            QFAIL("se esperaba un rechazo");
        } catch (const ErrorCifrado& e) {
            QVERIFY(!e.texto().isEmpty());
        }
    }

    // Decoding must refuse malformed text and not return part of it. The rows cover groups without
    // digits, a missing final "?", foreign symbols and codes with no character, such as 129.
    void guardados_no_validos_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::newRow("solo ?") << QStringLiteral("???");
        QTest::newRow("sin cierre") << sim("65");
        QTest::newRow("texto plano") << QStringLiteral("secreto");
        QTest::newRow("grupo vacio") << sim("65") + QStringLiteral("??");
        QTest::newRow("codigo mayor que 255") << sim("256") + QLatin1Char('?');
        QTest::newRow("codigo sin asignar") << sim("129") + QLatin1Char('?');
    }
    void guardados_no_validos()
    {
        QFETCH(QString, guardado);
        QVERIFY_THROWS_EXCEPTION(ErrorCifrado, DesencriptarTexto(guardado));
    }

    void tabla_de_simbolos()
    {
        QCOMPARE(TablaCifrado(), QString::fromUtf16(TablaCifradoPredeterminada));
        QVERIFY(validarTablaCifrado(TablaCifrado()).isEmpty());
        InicializarTablaCifrado(); // again: nothing changes
        QCOMPARE(TablaCifrado(), QString::fromUtf16(TablaCifradoPredeterminada));
        // The bad tables have, in order, nine symbols, a repeated symbol, a digit, the group mark
        // "?" and a space.
        for (const QString& mala : {QStringLiteral("ABCDEFGHI"), QStringLiteral("ABCDEFGHIA"), QStringLiteral("ABCDEFGHI1"),
                                    QStringLiteral("ABCDEFGHI?"), QStringLiteral("ABCDEFGHI ")})
            QVERIFY2(!validarTablaCifrado(mala).isEmpty(), qPrintable(mala));
        // Characters outside the table are dropped on the way to digits. In the other direction, a
        // character that is not a digit becomes the symbol for 0.
        QCOMPARE(SimbolosADigitos(QStringLiteral("x") + sim("409") + QStringLiteral("#")), QStringLiteral("409"));
        QCOMPARE(DigitosASimbolos(QStringLiteral("a")), sim("0"));
    }

    void tabla_desde_el_ajuste()
    {
        QTemporaryDir dir;
        fijarCarpetaPrograma(dir.path());
        // The QSettings object is destroyed when the lambda returns, which writes the file before
        // the table is read from it.
        const auto escribirAjuste = [&dir](const QString& valor) {
            QSettings s(dir.filePath(QStringLiteral("libranta.ini")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Cifrado/TablaSimbolos"), valor);
        };
        escribirAjuste(QStringLiteral("abcdefghij"));
        // Initialising again keeps a table that is already loaded, so it has to be reset before a
        // new setting is read.
        reiniciarTablaCifrado();
        InicializarTablaCifrado();
        QCOMPARE(TablaCifrado(), QStringLiteral("abcdefghij"));
        // With this table a stands for 0 and j for 9, so 65 becomes "gf".
        QCOMPARE(Encriptar(QStringLiteral("A")), QStringLiteral("gf?"));
        escribirAjuste(QStringLiteral("abcdefghi?"));
        reiniciarTablaCifrado();
        QVERIFY_THROWS_EXCEPTION(ErrorCifrado, InicializarTablaCifrado());
        QVERIFY_THROWS_EXCEPTION(ErrorCifrado, Encriptar(QStringLiteral("A"))); // never with a bad table
        // The folder goes back first, then the table is reset and loaded. In another order the
        // table could be read again from the temporary folder.
        fijarCarpetaPrograma(QString());
        reiniciarTablaCifrado();
        InicializarTablaCifrado();
        QCOMPARE(TablaCifrado(), QString::fromUtf16(TablaCifradoPredeterminada));
    }
};

LIBRANTA_TEST(PruebaCifrado)
#include "cifrado_test.moc"
