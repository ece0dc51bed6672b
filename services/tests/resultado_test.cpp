/*
 * Checks how an outcome becomes a message: its text, icon, title and detail, and whether it counts
 * as success when tested as a bool. The tests build a Resultado directly or from an ErrorBD, call
 * mostrar(), and read back what the message service recorded. That record is shared state, so it
 * is put in test mode and emptied before each run. The data-driven tests pair a kind of database
 * failure with its wording, and the last one covers how a failed delete is told apart from a
 * refused one.
 */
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
    // Qt Test runs this before each test and each data row, so last() and isEmpty() below see only
    // the messages of the current row.
    void init() { Mensajes::modoPrueba(); Mensajes::limpiarRegistro(); }
    void cleanup() { Mensajes::modoNormal(); }

    void rechazo_enfoca_su_control_en_otra_pestana()
    {
        QWidget ventana;
        // The layout and the tab widget hand ownership of the whole tree to ventana, so the plain
        // news below are released when it leaves scope.
        auto* lay = new QVBoxLayout(&ventana);
        auto* tabs = new QTabWidget;
        lay->addWidget(tabs);
        auto* p1 = new QWidget;
        auto* p2 = new QWidget;
        auto* primero = new QLineEdit(p1);
        auto* oculto = new QLineEdit(p2);
        // The object name is the only link between the outcome and its control: rechazo() receives
        // this same string, not a pointer.
        oculto->setObjectName(QStringLiteral("txtOculto"));
        Q_UNUSED(primero);
        tabs->addTab(p1, QStringLiteral("Uno"));
        tabs->addTab(p2, QStringLiteral("Dos"));
        ventana.show();
        // Focus can only be granted in a window that is really on screen, and the tab must start
        // at 0 for the later change to 1 to prove anything.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(tabs->currentIndex(), 0);

        const Resultado r = Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtOculto"));
        QVERIFY(!r);
        r.mostrar(&ventana);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QCOMPARE(tabs->currentIndex(), 1);
        // Focus may arrive through the event loop after mostrar() returns, so this polls instead
        // of checking once.
        QTRY_VERIFY(oculto->hasFocus());
    }

    void exito_no_muestra_nada_y_error_es_critico()
    {
        Resultado::exito().mostrar();
        Resultado::sinEfecto().mostrar(); // nothing done, nothing to tell
        QVERIFY(Mensajes::registrados().isEmpty());
        // Silent does not mean successful: sinEfecto() shows nothing, like exito(), yet converts
        // to false.
        QVERIFY(!Resultado::sinEfecto());
        Resultado::error(QStringLiteral("sin conexión")).mostrar();
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
    }

    // Save failures, in the catalogue wording: information icon, title
    // "Información"; asked for, what happened follows in Spanish, the
    // engine's text only in the detail.
    void mensajes_de_guardar_data()
    {
        // The four rows cross both flags. Without conTexto the bare catalogue phrase is expected;
        // with it, the explanation follows, after a space for a duplicate and after a line break
        // for other failures.
        QTest::addColumn<bool>("duplicado");
        QTest::addColumn<bool>("conTexto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("duplicado") << true << false << "Registro duplicado!";
        QTest::newRow("duplicado con texto") << true << true
                                             << "Registro duplicado! Ya existe un registro con la misma clave. No se guardó nada.";
        QTest::newRow("otro") << false << false << "Registros no se guardaron!";
        QTest::newRow("otro con texto") << false << true
                                        << "Registros no se guardaron!\nLa base de datos rechazó la operación. No se guardó nada.";
    }
    void mensajes_de_guardar()
    {
        QFETCH(bool, duplicado);
        QFETCH(bool, conTexto);
        QFETCH(QString, mensaje);
        // The code "1" and the text "motor" must come out only in the detail, as "Código 1:
        // motor".
        const ErrorBD e(duplicado ? TipoErrorBD::Duplicado : TipoErrorBD::Otro, QStringLiteral("1"), QStringLiteral("motor"));
        const Resultado r = Resultado::errorGuardar(e, conTexto);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        r.mostrar();
        QCOMPARE(Mensajes::ultimoTexto(), mensaje);
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Informacion);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        QVERIFY(Mensajes::registrados().last().detalle.endsWith(QStringLiteral("Código 1: motor")));
        // A reason given to noGuardado() goes on a second line after the fixed phrase; with no
        // reason the phrase stands alone, without a trailing line break. These two checks do not
        // depend on the row.
        QCOMPARE(Resultado::noGuardado(QStringLiteral("La empresa X no existe.")).mensaje(),
                 QStringLiteral("Registros no se guardaron!\nLa empresa X no existe."));
        QCOMPARE(Resultado::noGuardado().mensaje(), QStringLiteral("Registros no se guardaron!"));
    }

    // A database failure by kind: the step, what happened, that nothing
    // was saved and what to do; the engine's words behind it.
    void errores_de_la_base_data()
    {
        // The kind travels as an int and is cast back in the test. The text column holds only the
        // beginning of the message, since the comparison uses startsWith.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("disco lleno") << int(TipoErrorBD::DiscoLleno)
                                     << "El disco está lleno: libere espacio y repita la operación. No se guardó nada.";
        QTest::newRow("error de disco") << int(TipoErrorBD::ErrorES) << "El disco no pudo leer o escribir la base de datos";
        QTest::newRow("bloqueo") << int(TipoErrorBD::Bloqueo) << "Otra estación tiene ocupados estos datos";
        QTest::newRow("conexión perdida") << int(TipoErrorBD::ConexionPerdida) << "Se perdió la conexión con la base de datos";
        QTest::newRow("duplicado") << int(TipoErrorBD::Duplicado) << "Ya existe un registro con la misma clave.";
        QTest::newRow("integridad") << int(TipoErrorBD::Integridad) << "La base de datos rechazó el cambio";
        QTest::newRow("tabla inexistente") << int(TipoErrorBD::TablaInexistente) << "A la base de datos le falta una tabla";
        QTest::newRow("otro") << int(TipoErrorBD::Otro) << "La base de datos rechazó la operación. No se guardó nada.";
    }
    void errores_de_la_base()
    {
        QFETCH(int, tipo);
        QFETCH(QString, inicio);
        // A fresh error is built on each call because the moment of construction matters: the
        // first is made with no step open, the second inside one.
        const auto error = [tipo] { return ErrorBD(TipoErrorBD(tipo), QStringLiteral("X1"), QStringLiteral("the engine said no")); };
        ErrorBD e = error();
        QVERIFY2(mensajeError(e).startsWith(inicio), qPrintable(mensajeError(e)));
        QVERIFY(mensajeError(e).contains(QStringLiteral("No se guardó nada.")));
        QVERIFY(!mensajeError(e).contains(QStringLiteral("the engine said no")));
        QCOMPARE(detalleError(e), QStringLiteral("Código X1: the engine said no"));
        {
            // The step is open only within this block. The error built here must still name it
            // after the block has closed, which shows that the error carries the step itself.
            Paso paso(QStringLiteral("numerando el comprobante 006"));
            e = error();
        }
        QCOMPARE(mensajeError(e), QStringLiteral("Error numerando el comprobante 006.\n") + textoTipoError(e));
        // As an outcome: critical, the detail shown with it.
        const Resultado r = Resultado::error(e);
        QCOMPARE(r.mensaje(), mensajeError(e));
        QCOMPARE(r.icono(), Icono::Critico);
        QCOMPARE(r.detalle(), detalleError(e));
        r.mostrar();
        QCOMPARE(Mensajes::registrados().last().detalle, detalleError(e));
        // A save keeps its wording; step, meaning and engine go behind it.
        const Resultado g = Resultado::errorGuardar(e);
        QCOMPARE(g.mensaje(), mensajeGuardar(e));
        // The detail has three parts in order: the step line, the meaning of the kind, and then
        // the engine line. The step is therefore absent from a short save message but not lost.
        QCOMPARE(g.detalle(), QStringLiteral("Error numerando el comprobante 006.\n") + textoTipoError(e)
                                  + QStringLiteral("\nCódigo X1: the engine said no"));
        QCOMPARE(mensajeDeError(e).detalle, detalleError(e));
    }

    // A catalogue delete: only rows that still name the record make the
    // quiet refusal the dispatcher tells as "Registro no se puede
    // eliminar!"; any other failure is shown as itself.
    void eliminar_un_registro()
    {
        // An integrity failure on delete gives a false outcome with an empty message, while the
        // engine text stays in the detail. The empty message is what marks it as a refusal.
        const Resultado referido = Resultado::errorEliminar(ErrorBD(TipoErrorBD::Integridad, QStringLiteral("787"), QStringLiteral("FOREIGN KEY constraint failed")));
        QVERIFY(!referido);
        QVERIFY(referido.mensaje().isEmpty());
        QVERIFY(referido.detalle().contains(QStringLiteral("FOREIGN KEY constraint failed")));
        // eliminado() has three ways out: true for success, false for a refusal, and a
        // FalloResultado exception for any other failure, as with the lost connection below.
        QVERIFY(!eliminado(referido));
        QVERIFY(eliminado(Resultado::exito()));
        const Resultado perdida = Resultado::errorEliminar(ErrorBD(TipoErrorBD::ConexionPerdida, QStringLiteral("08006"), QStringLiteral("server closed the connection")));
        QCOMPARE(perdida.tipo(), Resultado::Tipo::Error);
        QVERIFY(perdida.mensaje().startsWith(QStringLiteral("Se perdió la conexión con la base de datos")));
        // QFAIL is reached only if eliminado() returns normally. The exception must carry the
        // original outcome, so its message is compared with that of perdida.
        try {
            eliminado(perdida);
            QFAIL("a failure answered as a refusal");
        } catch (const FalloResultado& f) {
            QCOMPARE(f.resultado().mensaje(), perdida.mensaje());
        }
    }
};

// The moc include has to follow because a class with Q_OBJECT is defined in this source file and
// not in a header.
LIBRANTA_TEST(PruebaResultado)
#include "resultado_test.moc"
