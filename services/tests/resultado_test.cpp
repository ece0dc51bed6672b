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
        QVERIFY(Mensajes::registrados().isEmpty());
        Resultado::errorGuardar(ErrorBD(TipoErrorBD::Duplicado, QStringLiteral("23505"), QStringLiteral("dup"))).mostrar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
    }
};

LIBRANTA_TEST(PruebaResultado)
#include "resultado_test.moc"
