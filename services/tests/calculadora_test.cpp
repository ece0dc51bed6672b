/*
 * Checks the calculator at two levels: Calculadora objects fed with key names, and the real window
 * fed with Qt key events. In the first level a string such as "2 + 3 =" is split at the spaces and
 * the resulting display text is compared. Calculator memory outlives the object that stored it, so
 * it is emptied before a test starts. Windows are deleted through a deferred event after they
 * close, so the window tests flush that event before going on.
 */
#include "services/calculadora.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

using namespace lib;

// The desk calculator: key sequences and the window's keyboard.
class PruebaCalculadora : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. A throwaway
    // object is enough to empty the memory, because the stored value does not belong to the
    // object.
    void init()
    {
        Calculadora c;
        c.tecla(QStringLiteral("MC")); // the memory is shared by the whole run
        c.tecla(QStringLiteral("C"));
    }

    // Key names are separated by spaces, so a number is typed digit by digit. The display uses a
    // comma for decimals and dots for thousands, and a whole number keeps a final comma: 1234567
    // shows as "1.234.567,".
    void secuencias_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("pantalla");
        QTest::newRow("suma y resta") << "2 + 3 - 4 =" << "1,";
        QTest::newRow("division") << "1 0 / 4 =" << "2,5";
        // A second = repeats the last operation with the same operand: 10 / 4 = 2,5, then 2,5 / 4
        // = 0,625.
        QTest::newRow("igual repetido") << "1 0 / 4 = =" << "0,625";
        // With no second operand typed, the displayed number serves as one: 5 - 5 = 0.
        QTest::newRow("menos igual") << "5 - =" << "0,";
        QTest::newRow("porcentaje") << "2 0 0 + 1 0 %" << "20,";
        // Once % has shown 20, the 200 does not come back: = gives 20 + 20 = 40, not 220.
        QTest::newRow("porcentaje igual") << "2 0 0 + 1 0 % =" << "40,";
        QTest::newRow("factorial") << "5 n!" << "120,";
        QTest::newRow("factorial bajo uno") << "0 , 5 n!" << "1,";
        QTest::newRow("reciproco") << "4 1/x" << "0,25";
        QTest::newRow("raiz") << "9 sqr" << "3,";
        QTest::newRow("agrupacion") << "1 2 3 4 5 6 7" << "1.234.567,";
        QTest::newRow("decimales tecleados") << "1 , 5 0" << "1,50";
        QTest::newRow("cero inicial") << "0 0 0" << "0,";
        QTest::newRow("coma primero") << ", 5" << "0,5";
        QTest::newRow("signo") << "1 2 +/-" << "-12,";
        QTest::newRow("multiplicacion grande") << "9 9 9 9 9 9 * 1 0 0 0 =" << "999.999.000,";
        QTest::newRow("division por cero") << "5 / 0 =" << "Error";
        QTest::newRow("raiz negativa") << "4 +/- sqr" << "Error";
        QTest::newRow("reciproco de cero") << "1/x" << "Error";
        // An error does not lock the keyboard. The next digit starts a new number, and no C is
        // needed first.
        QTest::newRow("tras error un digito") << "5 / 0 = 7" << "7,";
        QTest::newRow("tras error C") << "1/x C" << "0,";
        // The final comma of a whole number is not a typed character, so Retroceso removes the 2
        // and not the comma.
        QTest::newRow("retroceso antes de la coma") << "1 2 Retroceso" << "1,";
        QTest::newRow("retroceso decimal") << "1 2 , 5 Retroceso" << "12,";
        QTest::newRow("retroceso al vacio") << "7 Retroceso" << "0,";
        // Retroceso edits only a number being typed; a computed result stays as it is.
        QTest::newRow("retroceso tras resultado") << "2 + 3 = Retroceso" << "5,";
        QTest::newRow("retroceso agrupado") << "1 2 3 4 Retroceso" << "123,";
        // Operations run from left to right without precedence: 2 * 3 = 6, 6 + 4 = 10, 10 * 5 =
        // 50. With precedence it would be 26.
        QTest::newRow("cadena de operaciones") << "2 * 3 + 4 * 5 =" << "50,";
        QTest::newRow("numero nuevo tras igual") << "2 + 3 = 4 + 1 =" << "5,";
        QTest::newRow("borrar") << "2 + 3 C" << "0,";
        // Exact decimal arithmetic: what a binary floating point got wrong.
        QTest::newRow("resta de billones con centimos")
            << "1 0 0 0 0 0 0 0 0 0 0 0 0 , 0 7 - 1 0 0 0 0 0 0 0 0 0 0 0 0 =" << "0,07";
        QTest::newRow("suma de 14 digitos con centimos")
            << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 , 5 6 + 0 , 0 1 =" << "12.345.678.901.234,57";
        QTest::newRow("producto de 20 digitos") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 * 9 ="
                                                << "11.111.111.011.111.111.101,";
        // One percent of 99999999999999,99 needs four decimals, and none of them may be rounded
        // away.
        QTest::newRow("porcentaje exacto") << "9 9 9 9 9 9 9 9 9 9 9 9 9 9 , 9 9 + 1 %" << "999.999.999.999,9999";
        QTest::newRow("division exacta") << "1 / 8 =" << "0,125";
        QTest::newRow("division redondeada a la pantalla") << "2 / 3 =" << "0,666666666666666666667";
        QTest::newRow("division negativa redondeada") << "2 +/- / 3 =" << "-0,666666666666666666667";
        // The zeros that follow the comma do not use up precision: the run of threes is as long as
        // in 1 / 3.
        QTest::newRow("division de un numero pequeno") << "1 / 3 0 0 0 =" << "0,000333333333333333333333";
        // Precision is counted in significant digits, not decimals. Here 20 digits go to the whole
        // part, which leaves room for a single decimal.
        QTest::newRow("division grande conserva el entero")
            << "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 / 3 =" << "33.333.333.333.333.333.333,3";
        QTest::newRow("reciproco de tres") << "3 1/x" << "0,333333333333333333333";
        QTest::newRow("raiz de dos") << "2 sqr" << "1,4142135623730950488";
        QTest::newRow("raiz de un decimal") << "0 , 0 4 sqr" << "0,2";
        // All 26 digits must be exact; a double would keep only about 16 of them.
        QTest::newRow("factorial exacto") << "2 5 n!" << "15.511.210.043.330.985.984.000.000,";
        QTest::newRow("factorial desborda") << "1 7 1 n!" << "Error";
        // -5 + 5 must show a plain zero, never "-0,".
        QTest::newRow("cero sin signo") << "5 +/- + 5 =" << "0,";
    }
    void secuencias()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, pantalla);
        Calculadora c;
        c.teclas(teclas);
        QCOMPARE(c.pantalla(), pantalla);
    }

    // Types more digits than fit. The length is measured on the display text, so grouping dots and
    // the final comma count too, and the test accepts 28 or 29. What matters most is that one more
    // key leaves the text unchanged.
    void veintiocho_caracteres_como_maximo()
    {
        Calculadora c;
        for (int i = 0; i < 40; ++i)
            c.tecla(QStringLiteral("9"));
        QVERIFY(c.pantalla().size() >= 28 && c.pantalla().size() <= 29);
        const QString antes = c.pantalla();
        c.tecla(QStringLiteral("1"));
        QCOMPARE(c.pantalla(), antes);
    }

    void memoria()
    {
        Calculadora c;
        c.teclas(QStringLiteral("M+ MS"));           // nothing to store: display 0
        QCOMPARE(c.memoria().toString(), QStringLiteral("0"));
        QVERIFY(!c.indicadorMemoria());
        c.teclas(QStringLiteral("7 M+"));            // M+ with an empty memory adds nothing
        QCOMPARE(c.memoria().toString(), QStringLiteral("0"));
        c.teclas(QStringLiteral("MS"));
        QCOMPARE(c.memoria().toString(), QStringLiteral("7"));
        QVERIFY(c.indicadorMemoria());
        // C clears the display but not the memory, so M+ adds 3 to the stored 7 and MR brings back
        // 10.
        c.teclas(QStringLiteral("C 3 M+ C MR"));
        QCOMPARE(c.pantalla(), QStringLiteral("10,"));
        // A new calculator (the window opened again) keeps the memory, without "M".
        Calculadora otra;
        QCOMPARE(otra.memoria().toString(), QStringLiteral("10"));
        // The stored value is shared between calculators, but the indicator belongs to each object
        // and starts off.
        QVERIFY(!otra.indicadorMemoria());
        otra.teclas(QStringLiteral("MR + 1 ="));
        QCOMPARE(otra.pantalla(), QStringLiteral("11,"));
        otra.tecla(QStringLiteral("MC"));
        QCOMPARE(otra.memoria().toString(), QStringLiteral("0"));
        otra.teclas(QStringLiteral("C 4 MR"));       // an empty memory recalls nothing
        QCOMPARE(otra.pantalla(), QStringLiteral("4,"));
    }

    // Atras returns the text with its last character removed and leaves the display alone. Code
    // that wants the change applied has to use the Retroceso key.
    void atras_no_cambia_la_pantalla()
    {
        Calculadora c;
        c.teclas(QStringLiteral("1 2 , 5"));
        QCOMPARE(c.Atras(), QStringLiteral("12,"));
        QCOMPARE(c.pantalla(), QStringLiteral("12,5"));
    }

    // Keys arrive from the window system faster than a flash lasts: each one
    // is applied when it arrives, in order.
    void teclas_a_ritmo_data()
    {
        QTest::addColumn<int>("pausaMs");
        QTest::addColumn<QString>("teclas"); // "\n" = Enter
        QTest::addColumn<QString>("pantalla");
        QTest::newRow("sin pausa") << 0 << "123456" << "123.456,";
        QTest::newRow("40 ms") << 40 << "123456" << "123.456,";
        // The keyboard's point is entered as the decimal comma: 12.5 * 4 = 50.
        QTest::newRow("operacion sin pausa") << 0 << "12.5*4\n" << "50,";
        QTest::newRow("operacion a 40 ms") << 40 << "987-654\n" << "333,";
    }
    void teclas_a_ritmo()
    {
        QFETCH(int, pausaMs);
        QFETCH(QString, teclas);
        QFETCH(QString, pantalla);
        frmCalculadora* w = crearCalculadora();
        w->show();
        // Puts the display in a known state before the keys arrive.
        w->pulsar(QStringLiteral("C"));
        auto* texto = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
        for (int i = 0; i < teclas.size(); ++i) {
            const QChar ch = teclas[i];
            // Any character not listed before it falls through to the minus key, so a new row that
            // uses another operator needs its own branch here.
            const int tecla = ch == QLatin1Char('\n') ? Qt::Key_Return
                : ch.isDigit()                      ? Qt::Key_0 + ch.digitValue()
                : ch == QLatin1Char('.')            ? Qt::Key_Period
                : ch == QLatin1Char('*')            ? Qt::Key_Asterisk
                                                    : Qt::Key_Minus;
            const QString t = ch == QLatin1Char('\n') ? QString() : QString(ch);
            // Posted like the window system's own events, not sent directly.
            const auto enviar = [w, tecla, t] {
                // The event queue takes ownership of posted events and deletes them, so they must
                // be allocated with new.
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, t));
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, t));
            };
            // With no pause, the whole sequence is queued before the event loop runs. Otherwise
            // key i is sent at i * pausaMs, so at 40 ms the sixth key goes out after 200 ms.
            // Passing w as context cancels the pending timers if the window is destroyed.
            if (pausaMs == 0)
                enviar();
            else
                QTimer::singleShot(i * pausaMs, w, enviar);
        }
        QTRY_COMPARE_WITH_TIMEOUT(texto->text(), pantalla, 5000);
        // The second comparison catches a key applied late or twice, which the first one could
        // miss by matching too early.
        QTest::qWait(pausaMs + 2 * frmCalculadora::kDuracionDestelloMs); // every flash over
        QCOMPARE(texto->text(), pantalla);
        w->close();
        // Closing only schedules the deletion. Flushing it here makes the next row start with a
        // new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // keyClick delivers the event synchronously, so the text can be checked straight away. The
    // order of the checks matters: first the digit, then the button still without its white style,
    // then the wait until white returns.
    void el_destello_no_retrasa_la_tecla()
    {
        frmCalculadora* w = crearCalculadora();
        w->show();
        w->pulsar(QStringLiteral("C"));
        auto* boton = w->findChild<QPushButton*>(QStringLiteral("Command3_7"));
        QTest::keyClick(w, Qt::Key_7);
        // Applied at once, while the button still shows its flash.
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("7,"));
        QVERIFY(!boton->styleSheet().contains(QStringLiteral("white")));
        QTRY_VERIFY(boton->styleSheet().contains(QStringLiteral("white")));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void ventana_y_teclado()
    {
        // Set to true so that the later check proves that creating the window resets it.
        sesion().ManejoGenerico = true;
        frmCalculadora* w = crearCalculadora();
        QCOMPARE(crearCalculadora(), w); // one per run
        QCOMPARE(w->windowTitle(), QStringLiteral("Calculadora"));
        QVERIFY(!sesion().ManejoGenerico);
        w->show();
        auto* pantalla = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* indicador = w->findChild<QLabel*>(QStringLiteral("lblMemoria"));
        QVERIFY(pantalla && indicador);
        QCOMPARE(pantalla->text(), QStringLiteral("0,"));
        QTest::keyClicks(w, QStringLiteral("12.5"));
        QCOMPARE(pantalla->text(), QStringLiteral("12,5"));
        QTest::keyClick(w, Qt::Key_Backspace);
        QCOMPARE(pantalla->text(), QStringLiteral("12,"));
        QTest::keyClicks(w, QStringLiteral("*2"));
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(pantalla->text(), QStringLiteral("24,"));
        w->findChild<QPushButton*>(QStringLiteral("Command2_2"))->click(); // MS
        QCOMPARE(indicador->text(), QStringLiteral("M"));
        // Delete acts as C: the display returns to zero while the stored 24 survives for the
        // second window.
        QTest::keyClick(w, Qt::Key_Delete);
        QCOMPARE(pantalla->text(), QStringLiteral("0,"));
        // QPointer turns null when the window is destroyed, which shows that Escape deletes it and
        // does not merely hide it.
        QPointer<frmCalculadora> vivo(w);
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!vivo);
        QVERIFY(!calculadoraAbierta());
        // The reopened window starts with an empty indicator although MR still recalls 24.
        frmCalculadora* otra = crearCalculadora();
        auto* ind2 = otra->findChild<QLabel*>(QStringLiteral("lblMemoria"));
        QCOMPARE(ind2->text(), QString());
        otra->pulsar(QStringLiteral("MR"));
        QCOMPARE(otra->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("24,"));
        otra->pulsar(QStringLiteral("MC"));
        otra->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
LIBRANTA_TEST(PruebaCalculadora)

#include "calculadora_test.moc"
