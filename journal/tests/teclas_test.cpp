/*
 * Checks the rules behind the journal window's keys and texts as plain function calls: which
 * action a key means, what a typed character becomes and whether its field keeps it, what message
 * an exception turns into, and how amounts are written and read. No slot here builds a window or
 * opens a connection; toolbar state and separators are passed in as arguments. Each slot ending in
 * _data fills a table, and QtTest then runs the slot of the same name once per row. The last two
 * pairs call the currency dialog's static rules without creating the dialog.
 */
#include <QtTest/QtTest>

#include "database/errores.h"
#include "journal/diario.h"
#include "journal/frmajustedifcambio.h"
#include "journal/lineas.h"
#include "journal/teclas.h"
#include "testkit/prueba.h"

using namespace lib;

// The key rules of the journal window and its dialogs, and the amount
// texts of the editor.
class PruebaTeclas : public QObject {
    Q_OBJECT
private slots:
    // The shortcut map: Alt alone, buttons shown and enabled only, F3/F4
    // only with lines, Esc and F12 with any modifier.
    void atajos_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        // The names a toolbar would report as usable. atajos() turns this list into the predicate
        // that the rule asks, so no toolbar has to exist.
        QTest::addColumn<QStringList>("activos");
        QTest::addColumn<bool>("lineas");
        QTest::addColumn<QString>("accion");
        const QStringList todos{"Nuevo", "Modificar", "Eliminar", "Buscar", "Cancelar", "Guardar", "Aprobar", "Salir"};
        QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << todos << false << "Nuevo";
        QTest::newRow("Alt+N sin boton") << int(Qt::Key_N) << int(Qt::AltModifier) << QStringList{"Salir"} << false << "";
        // On Windows AltGr arrives as Ctrl+Alt, so the match on Alt has to be exact; otherwise
        // typing an AltGr character could press a button.
        QTest::newRow("Ctrl+Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier | Qt::ControlModifier) << todos << false
                                    << "";
        QTest::newRow("Alt+G") << int(Qt::Key_G) << int(Qt::AltModifier) << todos << false << "Guardar";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier) << todos << false << "Aprobar";
        QTest::newRow("Alt+I") << int(Qt::Key_I) << int(Qt::AltModifier) << todos << false << "";
        QTest::newRow("N sola") << int(Qt::Key_N) << int(Qt::NoModifier) << todos << false << "";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << todos << false << "Salir";
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << todos << false << "Salir";
        // Esc ignores the modifiers but not the toolbar: without "Salir" among the active names it
        // does nothing. The window relies on this while a line is being edited.
        QTest::newRow("Esc sin Salir") << int(Qt::Key_Escape) << int(Qt::NoModifier) << QStringList{} << false << "";
        QTest::newRow("F3 con lineas") << int(Qt::Key_F3) << int(Qt::NoModifier) << todos << true << "BuscarV";
        QTest::newRow("F3 sin lineas") << int(Qt::Key_F3) << int(Qt::NoModifier) << todos << false << "";
        QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << todos << true << "";
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << todos << true << "IrAFila";
        // The active list has no entries here, so this row also shows that the calculator does not
        // depend on a button.
        QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << int(Qt::ControlModifier) << QStringList{} << false
                                  << "Calculadora";
    }
    void atajos()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QStringList, activos);
        QFETCH(bool, lineas);
        QFETCH(QString, accion);
        // The flags travel through the table as int and become Qt flags again only here.
        QCOMPARE(teclas::atajo(tecla, Qt::KeyboardModifiers(modificadores),
                               [&](const QString& k) { return activos.contains(k); }, lineas),
                 accion);
    }

    // "." and "," become the locale's separator only in numeric fields;
    // what each kind of field keeps.
    void caracteres_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("queda"); // the key as typed, "" when discarded
        // "12" has no separator yet, so the point is first turned into a comma and then kept: the
        // field would read "12,".
        QTest::newRow("punto en credito, coma local") << "N_OB_Credito" << "12" << "." << "," << ",";
        QTest::newRow("coma en debito, punto local") << "N_OB_Debito" << "12" << "," << "." << ".";
        QTest::newRow("punto en descripcion") << "C_NO_Descripcion" << "" << "." << "," << ".";
        // The point becomes a comma as above, but "1,5" already has one, so the key is dropped. A
        // filter that looked at the key without the field's text could not tell.
        QTest::newRow("segundo separador") << "N_OB_Credito" << "1,5" << "." << "," << "";
        QTest::newRow("menos") << "N_OB_Credito" << "1" << "-" << "," << "";
        QTest::newRow("letra en monto") << "N_OB_Debito" << "1" << "a" << "," << "";
        // Backspace reaches the filter as a character and has to pass, or a wrong amount could not
        // be corrected.
        QTest::newRow("retroceso en monto") << "N_OB_Debito" << "1" << "\b" << "," << "\b";
        // With ";" as the separator the digit rule does not apply, and even a letter stays in an
        // amount field.
        QTest::newRow("otro separador") << "N_OB_Debito" << "1" << "a" << ";" << "a";
        QTest::newRow("letra en cuenta") << "C_OB_Cuenta" << "" << "a" << "," << "";
        QTest::newRow("digito en dia") << "C_OB_Dia" << "" << "7" << "," << "7";
        QTest::newRow("asterisco en tercero") << "C_NO_Tercero" << "" << "*" << "," << "";
        QTest::newRow("letra en tercero") << "C_NO_Tercero" << "" << "j" << "," << "j";
    }
    void caracteres()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, tecla);
        QFETCH(QString, separador);
        QFETCH(QString, queda);
        // The separator column needs at least one character in each row, because at(0) on an empty
        // text is out of range.
        const QChar sep = separador.at(0);
        // Conversion comes before the filter, so the filter judges the character that would really
        // be inserted. In the other order a point typed in a comma locale would be judged as a
        // foreign character.
        const QString t = teclas::convertirSeparador(tecla, campo, sep);
        // A field that matches none of the names below keeps what is typed, as the description
        // does.
        bool acepta = true;
        if (campo.contains(QLatin1String("Debito")) || campo.contains(QLatin1String("Credito")))
            acepta = teclas::aceptaMonto(t, texto, sep);
        else if (campo.contains(QLatin1String("Cuenta")) || campo.contains(QLatin1String("Dia")))
            acepta = teclas::aceptaDigito(t);
        else if (campo.contains(QLatin1String("Tercero")))
            acepta = teclas::aceptaCodigo(t);
        // A refused key is compared as a null QString, which Qt treats as equal to an empty one.
        QCOMPARE(acepta ? t : QString(), queda);
    }

    // What the dispatch tells of a failed operation: shown once, never
    // retried.
    void mensajes_de_error()
    {
        // For a duplicate the text is fixed; the engine's own words, here "x", do not replace it.
        const Mensaje d = teclas::mensajeError(ErrorBD(TipoErrorBD::Duplicado, QStringLiteral("23505"), QStringLiteral("x")));
        QCOMPARE(d.texto, QStringLiteral("Registro duplicado.!"));
        QCOMPARE(d.icono, Icono::Exclamacion);
        QCOMPARE(d.titulo, QStringLiteral("Información"));
        // With an engine code present the user reads a general text, and the code and the engine's
        // words are joined in the detail.
        const Mensaje o = teclas::mensajeError(ErrorBD(TipoErrorBD::Otro, QStringLiteral("0"), QStringLiteral("se cayó")));
        QCOMPARE(o.texto, QStringLiteral("La base de datos rechazó la operación. No se guardó nada."));
        QCOMPARE(o.detalle, QStringLiteral("Código 0: se cayó"));
        // The program's own refusal (no engine code) in its own words.
        QCOMPARE(teclas::mensajeError(ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("se cayó"))).texto,
                 QStringLiteral("se cayó"));
        QCOMPARE(o.icono, Icono::Exclamacion);
        const Mensaje e = teclas::mensajeError(std::runtime_error("fallo"));
        QCOMPARE(e.texto, QStringLiteral("fallo"));
        QCOMPARE(e.icono, Icono::Ninguno);
        QVERIFY(e.titulo.isEmpty());
    }

    void textos_de_monto()
    {
        // The decimal separator comes first, the grouping one second. Swapping them would turn the
        // meaning of the texts below around.
        const Separadores coma{QLatin1Char(','), QLatin1Char('.')};
        QCOMPARE(textoMonto(Monto::centimos(123456789), coma), QStringLiteral("1.234.567,89"));
        // One decimal digit counts as tenths: 1.234,5 is 1234.50, hence 123450 hundredths.
        QCOMPARE(leerMonto(QStringLiteral("1.234,5"), coma), std::optional<Monto>(Monto::centimos(123450)));
        QCOMPARE(leerMonto(QStringLiteral("5,"), coma), std::optional<Monto>(Monto::unidades(5)));
        QVERIFY(!leerMonto(QStringLiteral("-5"), coma));
        QVERIFY(!leerMonto(QStringLiteral("1,2,3"), coma));
        QVERIFY(!leerMonto(QStringLiteral("99999999999999999999"), coma)); // beyond the range
        // A point with two digits after it cannot be grouping, so it is read as the decimal mark:
        // 1.23 gives 123 hundredths.
        QCOMPARE(leerMonto(QStringLiteral("1.23"), coma), std::optional<Monto>(Monto::centimos(123))); // point form
        QVERIFY(!leerMonto(QStringLiteral("1.2.3,4"), coma)); // grouping out of place
        // The change rule keeps a text that is no amount: nothing is cut.
        QVERIFY(!reglaCambioMonto(QStringLiteral("1e5"), coma).texto);
        QVERIFY(!reglaCambioMonto(QStringLiteral("1e5"), coma).ceroEnElOtro);
        // The missing amount drops its trailing zero, 600.50 becoming "600,5", while a zero is
        // written "0.00" with a point even in a comma locale.
        QCOMPARE(textoFaltante(Monto::centimos(60050), coma), QStringLiteral("600,5"));
        QCOMPARE(textoFaltante(Monto(), coma), QStringLiteral("0.00"));
        // The pair is an unscaled value and its number of decimals: 4123456 with 6 decimals is
        // 4.123456.
        QCOMPARE(textoTasa(Decimal(4123456, 6), coma), QStringLiteral("4,123456"));
        QCOMPARE(textoTasa(Decimal(), coma), QStringLiteral("0,00"));
    }

    // The change rule of the foreign-currency dialog: a pasted text stays
    // as it is (the dialog refuses it on closing); emptied shows zero.
    void dialogo_de_moneda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<bool>("seleccion");
        QTest::newRow("numero") << "4,35" << 4 << "4,35" << false;
        QTest::newRow("pegado con letra") << "4x3" << 2 << "4x3" << false;
        // The zero comes back selected, so the next digit typed replaces it instead of being added
        // to it.
        QTest::newRow("vacio") << "" << 0 << "0,00" << true;
        QTest::newRow("solo letras") << "ab" << 2 << "ab" << false;
    }
    void dialogo_de_moneda()
    {
        QFETCH(QString, texto);
        QFETCH(int, cursor);
        QFETCH(QString, queda);
        QFETCH(bool, seleccion);
        const auto c = frmAjusteDifCambio::reglaCambio(texto, cursor, QLatin1Char(','), QLatin1Char('.'));
        QCOMPARE(c.texto, queda);
        QCOMPARE(c.seleccionar, seleccion);
    }

    // The dialog closes on an amount and a rate only: a pasted text that is
    // none is refused on its field, never read as zero or cut to a number.
    void dialogo_de_moneda_al_cerrar_data()
    {
        QTest::addColumn<QString>("valorUS");
        QTest::addColumn<QString>("trm");
        QTest::addColumn<QString>("foco"); // empty: accepted
        QTest::newRow("ambos") << "1.234,50" << "4,123456" << "";
        QTest::newRow("forma de punto") << "1234.50" << "4,5" << "";
        // With a decimal comma this is one and 234 thousandths. An amount keeps hundredths, so the
        // text is refused rather than rounded to 1,23.
        QTest::newRow("valor con tres decimales") << "1,234" << "4,5" << "TxtValorUS";
        QTest::newRow("valor con exponente") << "1e5" << "4,5" << "TxtValorUS";
        QTest::newRow("valor de quince digitos") << "100000000000000" << "4,5" << "TxtValorUS";
        // The amount is good here, so the refusal has to name the second field.
        QTest::newRow("tasa con letra") << "10,00" << "4x3" << "TxtTRM";
    }
    void dialogo_de_moneda_al_cerrar()
    {
        QFETCH(QString, valorUS);
        QFETCH(QString, trm);
        QFETCH(QString, foco);
        const Resultado r = frmAjusteDifCambio::validar(valorUS, trm, Separadores{QLatin1Char(','), QLatin1Char('.')});
        QCOMPARE(r.foco(), foco);
        // Both answers must agree: a refusal names the field to return to, and an acceptance names
        // none.
        QCOMPARE(r.ok(), foco.isEmpty());
        // The amount message quotes the text as typed, so the user sees what was refused.
        if (foco == QLatin1String("TxtValorUS"))
            QCOMPARE(r.mensaje(), diario::MsgMontoNoValido.arg(valorUS));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file,
// and its generated code must be compiled in the same unit.
LIBRANTA_TEST(PruebaTeclas)
#include "teclas_test.moc"
