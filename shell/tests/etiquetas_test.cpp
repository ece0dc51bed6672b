/*
 * Checks how tags are read, how tagged controls are checked and cleared, and how the data-bound
 * combo follows its rows. The first class needs no database: it builds throwaway widgets, gives
 * them tags, calls the shell functions and reads the outcome from the messages recorded by
 * Mensajes. The second class opens a new database before each test and closes it afterwards,
 * because the combo runs its query on that connection. The moc file is included at the end since
 * the Q_OBJECT classes are declared in this source file.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "shell/etiquetas.h"
#include "testkit/prueba.h"

using namespace lib;

// Tag reading and the generic checks of the tagged controls.
class PruebaEtiquetas : public QObject {
    Q_OBJECT

    static QLineEdit* caja(QWidget* padre, const QString& tag, const QString& texto)
    {
        // The box is a child of padre, so a test that keeps its QWidget on the stack frees the box
        // on return and must not delete it.
        auto* l = new QLineEdit(padre);
        asignarEtiqueta(l, tag);
        l->setText(texto);
        return l;
    }

private slots:
    void initTestCase()
    {
        Mensajes::modoPrueba();
        // The rows "12,5" and "1.234,50" are written with a decimal comma and a thousands dot.
        // Fixing the default locale keeps their result from depending on the settings of the
        // machine.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
    }
    // Qt Test runs init before each data row as well, so the exact count of one message in
    // validar_un_control holds row by row.
    void init() { Mensajes::limpiarRegistro(); }

    // A tag reads as type, requirement and column joined by underscores: "N_OB_PorcRetIVA " gives
    // N, required and PorcRetIVA, with the trailing blank dropped. A tag of two parts is accepted
    // and leaves the column empty.
    void leer_etiqueta()
    {
        const Etiqueta e = Etiqueta::leer(QStringLiteral("N_OB_PorcRetIVA "));
        QCOMPARE(e.tipo, QLatin1Char('N'));
        QVERIFY(e.requerido());
        QCOMPARE(e.columna, QStringLiteral("PorcRetIVA"));
        QVERIFY(Etiqueta::leer(QStringLiteral("C_OB")).columna.isEmpty());
        QVERIFY(Etiqueta::leer(QStringLiteral("C_NO_RutaReporte")).opcional());
    }

    // Each row holds a tag, the text typed and the exact message expected. The same text can pass
    // or fail by its tag: a negative number is refused under N_OB and accepted under N_NO.
    void validar_un_control_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje"); // empty = passes
        const QString vacio = QStringLiteral("¡El campo no debe estar vacío!");
        const QString numerico = QStringLiteral("¡El campo debe ser tipo númerico!");
        const QString mayor = QStringLiteral("¡El campo debe ser mayor a cero!");
        QTest::newRow("texto requerido en blanco") << "C_OB_Nombre" << "   " << vacio;
        QTest::newRow("texto requerido lleno") << "C_OB_Nombre" << "ACME" << "";
        // Zero passes although the message asks for more than zero; the rows refused with that
        // message are below zero.
        QTest::newRow("numero cero pasa") << "N_OB_Porc" << "0" << "";
        QTest::newRow("numero con coma decimal") << "N_OB_Porc" << "12,5" << "";
        QTest::newRow("numero con miles") << "N_OB_Porc" << "1.234,50" << "";
        QTest::newRow("numero negativo") << "N_OB_Porc" << "-3" << mayor;
        // Cut to a whole number this value would be 0 and would pass, so the sign has to be judged
        // on the full decimal value, with either decimal mark.
        QTest::newRow("negativo menor que uno con coma") << "N_OB_Porc" << "-0,5" << mayor;
        QTest::newRow("negativo menor que uno con punto") << "N_OB_Porc" << "-0.5" << mayor;
        // An empty required number gets the numeric message, not the one for an empty field.
        QTest::newRow("numero requerido vacio") << "N_OB_Porc" << "" << numerico;
        QTest::newRow("numero con letras") << "N_OB_Porc" << "12a" << numerico;
        QTest::newRow("opcional vacio pasa") << "N_NO_Porc" << "" << "";
        QTest::newRow("opcional con letras") << "N_NO_Porc" << "abc" << numerico;
        QTest::newRow("opcional negativo pasa") << "N_NO_Porc" << "-2" << "";
        // The text has the right shape but February has no day 31, so the date itself is checked
        // and not just its pattern.
        QTest::newRow("fecha requerida") << "F_OB_Fecha" << "31/02/2024"
                                         << "¡El campo debe seguir el formato de fecha (Día/Mes/Año).";
        QTest::newRow("fecha requerida valida") << "F_OB_Fecha" << "29/02/2024" << "";
        // An optional date that is filled in must still be a date, and its message writes the
        // format with dashes where the required one uses slashes.
        QTest::newRow("fecha opcional invalida") << "F_NO_Fecha" << "hoy"
                                                 << "¡El campo debe seguir el formato de fecha (Día-Mes-Año).";
        QTest::newRow("tipo desconocido no se revisa") << "X_OB_Algo" << "" << "";
        QTest::newRow("sin etiqueta no se revisa") << "" << "" << "";
    }
    void validar_un_control()
    {
        QFETCH(QString, tag);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QWidget w;
        QLineEdit* l = caja(&w, tag, texto);
        // The result and the record must agree: true with nothing recorded, or false with one
        // message.
        QCOMPARE(ValidarControles({l}), mensaje.isEmpty());
        if (mensaje.isEmpty()) {
            QVERIFY(Mensajes::registrados().isEmpty());
        } else {
            QCOMPARE(Mensajes::registrados().size(), 1);
            QCOMPARE(Mensajes::ultimoTexto(), mensaje);
            QCOMPARE(Mensajes::registrados().first().titulo, QStringLiteral("Error"));
            QCOMPARE(Mensajes::registrados().first().icono, Icono::Exclamacion);
        }
    }

    // All of a, b and the combo are wrong at first, yet one message appears, that of a, the
    // earliest in the list. Once a and b are corrected the check gets as far as the combo.
    void solo_el_primer_fallo_y_tipos_validados()
    {
        QWidget w;
        auto* fecha = new QDateEdit(&w);
        asignarEtiqueta(fecha, QStringLiteral("F_OB_FechaEmision")); // date pickers are not checked
        QLineEdit* a = caja(&w, QStringLiteral("C_OB_Codigo"), QString());
        QLineEdit* b = caja(&w, QStringLiteral("N_OB_Porc"), QStringLiteral("x"));
        auto* combo = new QComboBox(&w);
        combo->setEditable(true);
        asignarEtiqueta(combo, QStringLiteral("N_OB_Tipo"));
        // An editable combo is judged by its typed text, so "-1" fails here although the combo has
        // no items.
        combo->setEditText(QStringLiteral("-1"));
        QVERIFY(!ValidarControles({fecha, a, b, combo}));
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        Mensajes::limpiarRegistro();
        a->setText(QStringLiteral("A"));
        b->setText(QStringLiteral("1"));
        QVERIFY(!ValidarControles({fecha, a, b, combo}));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo debe ser mayor a cero!"));
    }

    void limpiar_cada_clase()
    {
        QWidget w;
        auto* l1 = new QLabel(QStringLiteral("uno"), &w);
        auto* l2 = new QLabel(QStringLiteral("dos"), &w);
        auto* barra = new QProgressBar(&w);
        // The range starts at 5 so that a bar sent back to its minimum can be told from one set to
        // zero.
        barra->setRange(5, 50);
        barra->setValue(30);
        auto* texto = new QLineEdit(QStringLiteral("x"), &w);
        auto* lista = new QComboBox(&w);
        lista->addItems({QStringLiteral("a"), QStringLiteral("b")});
        lista->setCurrentIndex(1);
        auto* editable = new QComboBox(&w);
        editable->setEditable(true);
        editable->setEditText(QStringLiteral("libre"));
        auto* opcion = new QRadioButton(&w);
        opcion->setChecked(true);
        auto* marca = new QCheckBox(&w);
        marca->setChecked(true);
        LimpiarControles({l1, l2, barra, texto, lista, editable, opcion, marca});
        QVERIFY(l1->text().isEmpty() && l2->text().isEmpty());
        QCOMPARE(barra->value(), 5);
        QVERIFY(texto->text().isEmpty());
        QCOMPARE(lista->currentIndex(), -1);
        QVERIFY(editable->currentText().isEmpty());
        QVERIFY(!opcion->isChecked());
        QVERIFY(marca->isChecked()); // check boxes are not among the emptied kinds
    }
};
LIBRANTA_TEST(PruebaEtiquetas)

// The data-bound combo reads its list on the open connection.
class PruebaComboDatos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-combo")};

private slots:
    // A new database for each test keeps the codes inserted by one from meeting those of another.
    void init() { prueba::abrirBaseNueva(c); }
    void cleanup() { c.cerrar(); }

    void lista_y_valor_ligado()
    {
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('A1', 'ADMINISTRACION'), ('V1', 'VENTAS')"));
        ComboDatos combo;
        combo.cargar(c, QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO ORDER BY Nombre"), QStringLiteral("Codigo"),
                     QStringLiteral("Nombre"));
        // The count is one more than the two rows inserted here, and loading the list selects
        // nothing.
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentIndex(), -1);
        // The bound value is matched without regard to case or the trailing blank: "v1 " selects
        // V1, and textoLigado gives back the code as stored.
        combo.setTextoLigado(QStringLiteral("v1 "));
        QCOMPARE(combo.currentText(), QStringLiteral("VENTAS"));
        QCOMPARE(combo.textoLigado().toString(), QStringLiteral("V1"));
        // The refresh reads the list again and keeps the selection by its code, so V1 stays chosen
        // and shows its new name.
        c.ejecutar(QStringLiteral("UPDATE CENTROCOSTO SET Nombre = 'COMERCIAL' WHERE Codigo = 'V1'"));
        combo.refrescar();
        QCOMPARE(combo.currentText(), QStringLiteral("COMERCIAL"));
        combo.setTextoLigado(QStringLiteral("NOEXISTE"));
        QVERIFY(combo.textoLigado().isNull());
        // The query lacks the Nombre column that the combo is told to display, and loading reports
        // it as a database error.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, combo.cargar(c, QStringLiteral("SELECT Codigo FROM CENTROCOSTO"),
                                                       QStringLiteral("Codigo"), QStringLiteral("Nombre")));
    }
};
LIBRANTA_DB_TEST(PruebaComboDatos)

#include "etiquetas_test.moc"
