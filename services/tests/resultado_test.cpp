#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/errores.h"
#include "services/mensajes.h"
#include "services/resultado.h"
#include "testkit/prueba.h"

using namespace lib;

// An outcome shows its message through the message service and brings its
// control to the front, on whatever tab it sits.
class PruebaResultado : public QObject {
    Q_OBJECT
private slots:
    void init() { Mensajes::modoPrueba(); Mensajes::limpiarRegistro(); }
    void cleanup() { Mensajes::modoNormal(); }

    void rechazo_enfoca_su_control_en_otra_pestana()
    {
        QWidget ventana;
        auto* lay = new QVBoxLayout(&ventana);
        auto* tabs = new QTabWidget;
        lay->addWidget(tabs);
        auto* p1 = new QWidget;
        auto* p2 = new QWidget;
        auto* primero = new QLineEdit(p1);
        auto* oculto = new QLineEdit(p2);
        oculto->setObjectName(QStringLiteral("txtOculto"));
        Q_UNUSED(primero);
        tabs->addTab(p1, QStringLiteral("Uno"));
        tabs->addTab(p2, QStringLiteral("Dos"));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(tabs->currentIndex(), 0);

        const Resultado r = Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtOculto"));
        QVERIFY(!r);
        r.mostrar(&ventana);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QCOMPARE(tabs->currentIndex(), 1);
        QTRY_VERIFY(oculto->hasFocus());
    }

    void exito_no_muestra_nada_y_error_es_critico()
    {
        Resultado::exito().mostrar();
        Resultado::sinEfecto().mostrar(); // nothing done, nothing to tell
        QVERIFY(Mensajes::registrados().isEmpty());
        QVERIFY(!Resultado::sinEfecto());
        Resultado::error(QStringLiteral("sin conexión")).mostrar();
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
    }

    // Save failures, in the catalogue wording: information icon, title
    // "Información", the engine's text only when asked for.
    void mensajes_de_guardar_data()
    {
        QTest::addColumn<bool>("duplicado");
        QTest::addColumn<bool>("conTexto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("duplicado") << true << false << "Registro duplicado!";
        QTest::newRow("duplicado con texto") << true << true << "Registro duplicado! motor";
        QTest::newRow("otro") << false << false << "Registros no se guardaron!";
        QTest::newRow("otro con texto") << false << true << "Registros no se guardaron!\nmotor";
    }
    void mensajes_de_guardar()
    {
        QFETCH(bool, duplicado);
        QFETCH(bool, conTexto);
        QFETCH(QString, mensaje);
        const ErrorBD e(duplicado ? TipoErrorBD::Duplicado : TipoErrorBD::Otro, QStringLiteral("1"), QStringLiteral("motor"));
        const Resultado r = Resultado::errorGuardar(e, conTexto);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        r.mostrar();
        QCOMPARE(Mensajes::ultimoTexto(), mensaje);
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Informacion);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        QCOMPARE(Resultado::noGuardado(QStringLiteral("La empresa X no existe.")).mensaje(),
                 QStringLiteral("Registros no se guardaron!\nLa empresa X no existe."));
        QCOMPARE(Resultado::noGuardado().mensaje(), QStringLiteral("Registros no se guardaron!"));
    }
};

LIBRANTA_TEST(PruebaResultado)
#include "resultado_test.moc"
