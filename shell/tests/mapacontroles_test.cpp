/*
 * Checks the joining of a window's controls to the fields of a record, first with a bare
 * MapaControles, then through VentanaRegistro, and last the factory functions that make the
 * controls. Controls find their column through their tag, or by an explicit call to ligar when
 * they have none. Binding comes first; after it a record can be shown in the controls, edited
 * there and read back into a new record. The sample record and its column list are shared by the
 * binding tests.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "services/meses.h"
#include "shell/etiquetas.h"
#include "shell/controles.h"
#include "shell/mapacontroles.h"
#include "shell/protocolo.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
// Sample record with a field for each case of the binding: texts, a number, a check mark, a month
// held as a number, a column without a control and a column that is only written.
struct Ficha {
    QString Codigo;
    QString Nombre;
    int Digitos = 0;
    int Activo = 0;
    int Mes = 0;
    QString Nota; // no control stands for it
    // Optional, so that "no password given" stays distinct from an empty password.
    std::optional<QString> Clave;
};

// The list is built on the first call and lives until the program ends, so references to it stay
// valid for the maps bound with it.
const ListaColumnas<Ficha>& columnasFicha()
{
    using L = ListaColumnas<Ficha>;
    static const L l(QStringLiteral("FICHA"), {
        L::clave("Codigo", &Ficha::Codigo),
        L::campo("Nombre", &Ficha::Nombre),
        L::campo("Digitos", &Ficha::Digitos),
        L::campo("Activo", &Ficha::Activo),
        L::campo("Mes", &Ficha::Mes),
        L::campo("Nota", &Ficha::Nota),
        L::soloEscribir("Clave", &Ficha::Clave),
    });
    return l;
}
} // namespace

// A window's controls joined to its record's fields through their tags.
class PruebaMapaControles : public QObject {
    Q_OBJECT
private slots:
    void mostrar_y_datos_por_las_etiquetas()
    {
        QWidget v;
        auto* codigo = new QLineEdit(&v);
        auto* nombre = new QLineEdit(&v);
        auto* digitos = new QLineEdit(&v);
        auto* activo = new QCheckBox(&v);
        auto* mes = new QComboBox(&v);
        auto* suelto = new QLineEdit(&v);   // tagged without a column
        auto* ajeno = new QLineEdit(&v);    // names a column the list lacks
        auto* clave = new QLineEdit(&v);    // a written-only column is never shown
        // The month combo gets no tag, so the first ligar passes over it although it is in the
        // list.
        mes->addItems(NombresMeses());
        asignarEtiqueta(codigo, QStringLiteral("C_OB_Codigo"));
        asignarEtiqueta(nombre, QStringLiteral("C_NO_nombre")); // columns compare without case
        asignarEtiqueta(digitos, QStringLiteral("N_OB_Digitos"));
        asignarEtiqueta(activo, QStringLiteral("N_NO_Activo"));
        asignarEtiqueta(suelto, QStringLiteral("C_OB_"));
        asignarEtiqueta(ajeno, QStringLiteral("C_OB_Otra"));
        asignarEtiqueta(clave, QStringLiteral("C_NO_Clave"));

        MapaControles<Ficha> mapa;
        mapa.ligar(columnasFicha(), {codigo, nombre, digitos, activo, suelto, ajeno, clave, mes});
        // Binding by name returns true when the column exists. The conversion lets the combo show
        // a month name while the record keeps its number, 12 for "Diciembre".
        QVERIFY(mapa.ligar(columnasFicha(), mes, QStringLiteral("Mes"), conversionMes()));
        // An unknown column returns false and binds nothing.
        QVERIFY(!mapa.ligar(columnasFicha(), suelto, QStringLiteral("NoExiste")));
        // The boxes suelto, ajeno and clave are left out, and mes comes last because it was bound
        // in the later call.
        QCOMPARE(mapa.controles(), (QList<QWidget*>{codigo, nombre, digitos, activo, mes}));
        // The name comes back as the column list spells it, not as the tag does.
        QCOMPARE(mapa.columnaDe(nombre), QStringLiteral("Nombre"));

        Ficha f;
        f.Codigo = QStringLiteral("A-1");
        f.Nombre = QStringLiteral("Uno");
        f.Digitos = 9;
        f.Activo = 1;
        f.Mes = 12;
        f.Clave = QStringLiteral("secreta");
        mapa.mostrar(f);
        QCOMPARE(codigo->text(), QStringLiteral("A-1"));
        QCOMPARE(nombre->text(), QStringLiteral("Uno"));
        QCOMPARE(digitos->text(), QStringLiteral("9"));
        QVERIFY(activo->isChecked());
        QCOMPARE(mes->currentText(), QStringLiteral("Diciembre"));
        QVERIFY(clave->text().isEmpty());

        nombre->setText(QStringLiteral(" Dos "));
        digitos->setText(QStringLiteral(" 10 "));
        activo->setChecked(false);
        mes->setCurrentIndex(-1);
        // The record read back starts as a copy of base and the bound controls overwrite their own
        // fields. Nota has no control, so its text comes through unchanged.
        Ficha base;
        base.Nota = QStringLiteral("intacta");
        const Ficha d = mapa.datos(base);
        QCOMPARE(d.Codigo, QStringLiteral("A-1"));
        QCOMPARE(d.Nombre, QStringLiteral(" Dos ")); // texts as typed: the rule class trims
        // The blanks around " 10 " do not spoil the number, while the text field above keeps its
        // own.
        QCOMPARE(d.Digitos, 10);
        QCOMPARE(d.Activo, 0);
        QCOMPARE(d.Mes, 0); // no month chosen
        QCOMPARE(d.Nota, QStringLiteral("intacta"));
        // The password in f does not leak into the result: its box is not bound and base has none.
        QVERIFY(!d.Clave);
    }

    // A record window keeps the map: declaring its data controls with the
    // column list binds the tagged ones; the record is read and shown
    // without naming a field.
    void la_ventana_liga_sus_controles_declarados()
    {
        VentanaRegistro v;
        QLineEdit* codigo = crearCaja(&v, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), 5);
        QLineEdit* digitos = crearCaja(&v, QStringLiteral("txtDigitos"), QStringLiteral("N_OB_Digitos"), 2);
        QCheckBox* activo = crearCasilla(&v, QStringLiteral("chkActivo"), QStringLiteral("Activo"), QStringLiteral("N_NO_Activo"));
        QPlainTextEdit* nombre = crearCajaLineas(&v, QStringLiteral("txtNombre"), QStringLiteral("C_NO_Nombre"), 0);
        auto* mes = new QComboBox(&v);
        mes->addItems(NombresMeses());
        // Making tagged controls binds nothing by itself; the map stays empty until they are
        // declared with a column list.
        QCOMPARE(mapaDe(v).controles().size(), 0);
        v.declararControles({codigo, digitos, activo, nombre, mes}, columnasFicha());
        // Declaring mes makes it a data control of the window, but without a tag it still needs
        // this call to reach its column.
        v.mapaControles<Ficha>().ligar(columnasFicha(), mes, QStringLiteral("Mes"), conversionMes());
        QCOMPARE(v.controlesDatos(), (QList<QWidget*>{codigo, digitos, activo, nombre, mes}));
        QCOMPARE(mapaDe(v).controles(), (QList<QWidget*>{codigo, digitos, activo, nombre, mes}));

        Ficha f;
        f.Codigo = QStringLiteral("B-2");
        f.Nombre = QStringLiteral("Dos");
        f.Digitos = 7;
        f.Activo = 1;
        f.Mes = 3;
        v.mostrarDatos(f);
        QCOMPARE(codigo->text(), QStringLiteral("B-2"));
        QCOMPARE(nombre->toPlainText(), QStringLiteral("Dos"));
        // Month 3 sits at index 2, since the combo counts from zero.
        QCOMPARE(mes->currentIndex(), 2);
        digitos->setText(QStringLiteral("12"));
        activo->setChecked(false);
        const Ficha d = v.datosControles<Ficha>();
        QCOMPARE(d.Codigo, QStringLiteral("B-2"));
        QCOMPARE(d.Nombre, QStringLiteral("Dos"));
        QCOMPARE(d.Digitos, 12);
        QCOMPARE(d.Activo, 0);
        // The month was not touched, so index 2 must turn back into 3.
        QCOMPARE(d.Mes, 3);
    }

    // The factory makes a box named, tagged, limited and checked in one
    // call, with the behaviours asked for.
    void la_fabrica_hace_la_caja_en_una_llamada()
    {
        QWidget v;
        auto* l = new QVBoxLayout(&v);
        QLineEdit* codigo = crearCaja(&v, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), 3, validadorDigitos(),
                                      CajaEnterAvanza);
        QLineEdit* nombre = crearCaja(&v, QStringLiteral("txtNombre"), QStringLiteral("C_NO_Nombre"), 0,
                                      CajaEnterAvanza | CajaMayusculas);
        QLineEdit* clave = crearCaja(&v, QStringLiteral("txtClave"), QString(), 0, CajaClave | CajaNumero);
        QPlainTextEdit* nota = crearCajaLineas(&v, QStringLiteral("txtNota"), QStringLiteral("C_NO_Nota"), 4, CajaMayusculas);
        // The boxes are of two classes, so the list type has to be spelled out for the loop to
        // compile.
        for (QWidget* w : std::initializer_list<QWidget*>{codigo, nombre, clave, nota})
            l->addWidget(w);
        QCOMPARE(v.findChild<QLineEdit*>(QStringLiteral("txtCodigo")), codigo);
        QCOMPARE(etiquetaDe(codigo), QStringLiteral("C_OB_Codigo"));
        QVERIFY(etiquetaDe(clave).isEmpty());
        QCOMPARE(codigo->maxLength(), 3);
        QCOMPARE(codigo->validator()->parent(), codigo);   // the box owns its validator
        QCOMPARE(clave->echoMode(), QLineEdit::Password);
        QVERIFY(clave->alignment() & Qt::AlignRight);
        QVERIFY(nota->tabChangesFocus());
        // Key presses and focus need a shown, active window. Activation may arrive late, hence the
        // checks that wait instead of testing once.
        v.show();
        QApplication::setActiveWindow(&v);
        codigo->setFocus();
        QTRY_VERIFY(codigo->hasFocus());
        // The validator drops the "a", then 1, 2 and 3 fill the limit and the 4 no longer fits.
        QTest::keyClicks(codigo, QStringLiteral("1a234"));
        QCOMPARE(codigo->text(), QStringLiteral("123"));   // digits only, three at most
        QTest::keyClick(codigo, Qt::Key_Return);
        QTRY_VERIFY(nombre->hasFocus());                   // Enter moves on
        // The text is compared only after Enter has moved the focus, because the capitals are
        // applied on leaving. Its ten characters also show that a limit of 0 does not cut the
        // text.
        QTest::keyClicks(nombre, QStringLiteral("caja chica"));
        QTest::keyClick(nombre, Qt::Key_Return);
        QTRY_VERIFY(clave->hasFocus());
        QCOMPARE(nombre->text(), QStringLiteral("CAJA CHICA"));  // capitals when left
        // The limit of four holds for text set by the program too, not just for typing.
        nota->setPlainText(QStringLiteral("abcdef"));
        QCOMPARE(nota->toPlainText(), QStringLiteral("abcd"));   // what passes the limit is dropped
    }

private:
    // Hands out the window's map as const, so the checks can read the bindings but not alter them.
    static const MapaControles<Ficha>& mapaDe(const VentanaRegistro& v) { return v.mapaControles<Ficha>(); }
};

LIBRANTA_TEST(PruebaMapaControles)
#include "mapacontroles_test.moc"
