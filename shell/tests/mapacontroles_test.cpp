#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "services/meses.h"
#include "shell/etiquetas.h"
#include "shell/mapacontroles.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
struct Ficha {
    QString Codigo;
    QString Nombre;
    int Digitos = 0;
    int Activo = 0;
    int Mes = 0;
    QString Nota; // no control stands for it
    std::optional<QString> Clave;
};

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
        QVERIFY(mapa.ligar(columnasFicha(), mes, QStringLiteral("Mes"), conversionMes()));
        QVERIFY(!mapa.ligar(columnasFicha(), suelto, QStringLiteral("NoExiste")));
        QCOMPARE(mapa.controles(), (QList<QWidget*>{codigo, nombre, digitos, activo, mes}));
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
        Ficha base;
        base.Nota = QStringLiteral("intacta");
        const Ficha d = mapa.datos(base);
        QCOMPARE(d.Codigo, QStringLiteral("A-1"));
        QCOMPARE(d.Nombre, QStringLiteral(" Dos ")); // texts as typed: the rule class trims
        QCOMPARE(d.Digitos, 10);
        QCOMPARE(d.Activo, 0);
        QCOMPARE(d.Mes, 0); // no month chosen
        QCOMPARE(d.Nota, QStringLiteral("intacta"));
        QVERIFY(!d.Clave);
    }
};

LIBRANTA_TEST(PruebaMapaControles)
#include "mapacontroles_test.moc"
