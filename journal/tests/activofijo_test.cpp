/*
 * Checks the fixed-asset model without its window: a test builds a model with modelo(), sets a
 * serial, calls activar, BuscarActivo or LimpiarActivo, and reads the model's public fields back.
 * Lookups go through the shared member lista, whose elegir field gives the user's choice and whose
 * counter adds up over the models of one test. init opens a fresh base and resets the list, so
 * tests do not depend on each other's order.
 */
#include "journal/activofijo.h"
#include "journal/diario.h"
#include "journal/tests/datos_prueba.h"

using namespace lib;

// The fixed-asset dialog's model: the lookup by serial with its state
// table, the clearing for a new entry, and what the line check asks.
class PruebaActivoFijo : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // The lambda in modelo() captures this and calls the list at lookup time, so a change to
    // lista.elegir after the model was built still takes effect.
    prueba::ListaPrueba lista;

    std::unique_ptr<ModeloActivoFijo> modelo(int accion, int movimiento)
    {
        auto a = std::make_unique<ModeloActivoFijo>(
            [this](const QString& sql, const QStringList& v) { return lista(sql, v); }, QStringLiteral("J-1"),
            QStringLiteral("J-1"));
        // The line's state and movement are set before cargar. The date given to cargar is the one
        // that limpiar expects back in dtpFecha once the asset is cleared.
        a->accionRegistro = accion;
        a->MovimientoActivo = movimiento;
        a->cargar(QDate(2026, 3, 20));
        return a;
    }

private slots:
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        // The reset drops the previous test's choice and lookup count, and the connection pointer
        // with them, which is why c is assigned after it and not before.
        lista = {};
        lista.c = &c;
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    // serial, line state and the line's movement -> what is enabled and
    // which movement is chosen. "-" serial enabled as it was (on), "off";
    // options: C(ompra) V(ariación) R(etiro).
    void tabla_de_estados_data()
    {
        // In the rows accion 1 is a new line and 2 a changed one; movimiento 1, 2 and 3 are
        // purchase, variation and retirement, and 0 is a line with none of these yet.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("accion");
        QTest::addColumn<int>("movimiento");
        QTest::addColumn<bool>("serialOn");
        QTest::addColumn<bool>("datosOn");
        QTest::addColumn<QString>("opciones");
        QTest::addColumn<QString>("elegida");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("retirado, cambiada, compra") << "PC-9" << 2 << 1 << false << true << "" << "C" << "";
        QTest::newRow("retirado, cambiada, variacion") << "PC-9" << 2 << 2 << false << false << "V" << "V" << "";
        // With movement 0 both variation and retirement are open and variation is preselected; a
        // line that already has movement 2 or 3 never offers the other one.
        QTest::newRow("retirado, cambiada, otra") << "PC-9" << 2 << 0 << false << false << "VR" << "V" << "";
        QTest::newRow("activo, nueva, compra") << "PC-1" << 1 << 1 << true << true << "" << "C" << "";
        QTest::newRow("activo, nueva, variacion") << "PC-1" << 1 << 2 << true << false << "V" << "V" << "";
        QTest::newRow("activo, nueva, otra") << "PC-1" << 1 << 0 << false << false << "VR" << "V" << "";
        QTest::newRow("activo, cambiada, compra") << "PC-1" << 2 << 1 << false << true << "" << "C" << "";
        QTest::newRow("activo, cambiada, variacion") << "PC-1" << 2 << 2 << false << false << "" << "V" << "";
        QTest::newRow("activo, cambiada, retiro") << "PC-1" << 2 << 3 << false << false << "" << "R" << "";
        // A serial not on file can only be a purchase, so the data fields open and the serial
        // locks.
        QTest::newRow("serial nuevo") << "PC-77" << 1 << 0 << false << true << "C" << "C" << "";
        // The one refused row: the serial stays open for another try, the options are off, and
        // opcion rests on purchase.
        QTest::newRow("retirado en linea nueva") << "PC-9" << 1 << 0 << true << false << "" << "C"
                                                 << "Activo fijo esta desincorporado!";
    }
    void tabla_de_estados()
    {
        QFETCH(QString, serial);
        QFETCH(int, accion);
        QFETCH(int, movimiento);
        QFETCH(bool, serialOn);
        QFETCH(bool, datosOn);
        QFETCH(QString, opciones);
        QFETCH(QString, elegida);
        QFETCH(QString, mensaje);
        auto a = modelo(accion, movimiento);
        a->fijarSerial(serial);
        const Resultado r = a->activar();
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(a->serialHabilitado, serialOn);
        QCOMPARE(a->datosHabilitados, datosOn);
        // The letters are added in the fixed order C, V, R, so an expected value must be written
        // "VR" and not "RV".
        QString on;
        if (a->compraHabilitada)
            on += QLatin1Char('C');
        if (a->adicionHabilitada)
            on += QLatin1Char('V');
        if (a->retiroHabilitado)
            on += QLatin1Char('R');
        QCOMPARE(on, opciones);
        // The option's number is used as an index into "CVR": 0 gives C, 1 gives V, 2 gives R.
        // Reordering the enum breaks this check.
        QCOMPARE(QString(QStringLiteral("CVR").at(int(a->opcion))), elegida);
        if (serial == QLatin1String("PC-1")) {
            QCOMPARE(a->TxtMarca, QStringLiteral("MARCA"));
            QCOMPARE(a->CodigoCategoria, QStringLiteral("01"));
            QCOMPARE(a->dtpFecha, QDate(2025, 1, 15));
            QCOMPARE(a->TxtMesDep, QStringLiteral("36"));
        }
        if (!mensaje.isEmpty()) {
            QVERIFY(a->TxtMarca.isEmpty()); // nothing filled
            QCOMPARE(a->foco, ModeloActivoFijo::FocoSerial);
        }
    }

    // Enter in the empty serial lists the company's active assets; left
    // without a choice only the serial can be typed.
    void lista_de_activos()
    {
        auto a = modelo(AccNuevo, 0);
        lista.elegir = QString();
        QVERIFY(a->BuscarActivo().ok());
        // PC-9, the retired asset of the state table, must not be offered here.
        QCOMPARE(lista.codigos(), QStringList{QStringLiteral("PC-1")});
        QVERIFY(a->serialHabilitado);
        QVERIFY(!a->datosHabilitados);
        QVERIFY(!a->compraHabilitada && !a->adicionHabilitada && !a->retiroHabilitado);
        QCOMPARE(a->foco, ModeloActivoFijo::FocoSerial);
        lista.elegir = QStringLiteral("PC-1");
        QVERIFY(a->BuscarActivo().ok());
        QCOMPARE(a->TxtCodigoSerial, QStringLiteral("PC-1"));
    }

    // Clearing: on a new line (not a purchase) serial and data empty and
    // locked; on a changed purchase the data emptied but open; otherwise
    // nothing. Emptying the serial clears too; "*" empties the serial.
    void limpiar()
    {
        auto a = modelo(AccNuevo, 0);
        a->fijarSerial(QStringLiteral("PC-1"));
        QVERIFY(a->activar().ok());
        // A date unlike both the asset's own and the one passed to cargar, so finding 20 March
        // 2026 after the clearing proves that it was put back.
        a->dtpFecha = QDate(2020, 1, 1);
        a->fijarSerial(QString());
        QVERIFY(a->serialHabilitado);
        QVERIFY(a->TxtMarca.isEmpty());
        QVERIFY(!a->datosHabilitados);
        QCOMPARE(a->dtpFecha, QDate(2026, 3, 20));
        QCOMPARE(a->opcion, ModeloActivoFijo::OptCompra);

        auto b = modelo(AccModificar, 1);
        b->fijarSerial(QStringLiteral("PC-1"));
        QVERIFY(b->activar().ok());
        b->LimpiarActivo();
        QCOMPARE(b->TxtCodigoSerial, QStringLiteral("PC-1"));
        QVERIFY(b->TxtMarca.isEmpty());
        QVERIFY(b->datosHabilitados);
        QCOMPARE(b->foco, ModeloActivoFijo::FocoMarca);

        // A changed line that is a retirement is neither of the two clearing cases, so the brand
        // typed here has to survive.
        auto d = modelo(AccModificar, 3);
        d->TxtMarca = QStringLiteral("QUEDA");
        d->LimpiarActivo();
        QCOMPARE(d->TxtMarca, QStringLiteral("QUEDA"));

        auto e = modelo(AccNuevo, 0);
        e->fijarSerial(diario::Ninguno);
        QVERIFY(e->activar().ok());
        QVERIFY(e->TxtCodigoSerial.isEmpty());
        // The two lookups are those of PC-1 by a and b; d never calls activar. Another lookup
        // added to this test changes the number.
        QCOMPARE(lista.veces, 2); // "*" is never looked up
    }

    // What the line check asks of the asset; a serial of blanks is none.
    void completo_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("opcion");
        QTest::addColumn<bool>("completo");
        QTest::newRow("compra completa") << "PC-5" << "MARCA" << int(ModeloActivoFijo::OptCompra) << true;
        QTest::newRow("compra sin marca") << "PC-5" << "" << int(ModeloActivoFijo::OptCompra) << false;
        QTest::newRow("serial en blanco") << "   " << "MARCA" << int(ModeloActivoFijo::OptCompra) << false;
        // A retirement needs nothing but the serial, so the empty brand that fails the purchase
        // above passes here.
        QTest::newRow("retiro con serial") << "PC-5" << "" << int(ModeloActivoFijo::OptRetiro) << true;
        QTest::newRow("variacion en blanco") << " " << "" << int(ModeloActivoFijo::OptAdicion) << false;
    }
    void completo()
    {
        QFETCH(QString, serial);
        QFETCH(QString, marca);
        QFETCH(int, opcion);
        QFETCH(bool, completo);
        auto a = modelo(AccNuevo, 0);
        a->TxtCodigoSerial = serial;
        a->TxtMarca = marca;
        // Model and depreciation months are filled in each row, so an incomplete result can come
        // only from the serial or the brand.
        a->TxtModelo = QStringLiteral("M");
        a->TxtMesDep = QStringLiteral("12");
        a->opcion = ModeloActivoFijo::Opcion(opcion);
        QCOMPARE(a->completo(), completo);
        // Options count from 0 and movements from 1: purchase is option 0 and movement 1,
        // retirement option 2 and movement 3.
        QCOMPARE(a->movimiento(), opcion + 1);
    }
};

LIBRANTA_DB_TEST(PruebaActivoFijo)
#include "activofijo_test.moc"
