// The payroll interface window: its period rules, its option rules, the
// connection on load, and a run from OK to the closed window.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QtTest>

#include "datos_nomina.h"
#include "interfaces/payroll/contabilizacion.h"
#include "interfaces/payroll/frmintercontable.h"
#include "interfaces/payroll/frminterfazcontableprovisiones.h"
#include "testkit/ventanas.h"

using namespace lib;

// These tests are pure date arithmetic: they open no window and need neither connection.
class PruebaPeriodoNomina : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with quincena() through the _data suffix and runs that test once for
    // each row. A row gives the input date and then the expected first and last day of its
    // fortnight.
    void quincena_data()
    {
        // The column order must match the order of the values in each row, and the names must
        // match those fetched in quincena().
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::newRow("día 1") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QDate(2026, 3, 15);
        // Days 15 and 16 are the two sides of the split: the 15th still closes the first half, the
        // 16th opens the second.
        QTest::newRow("día 15") << QDate(2026, 3, 15) << QDate(2026, 3, 1) << QDate(2026, 3, 15);
        QTest::newRow("día 16") << QDate(2026, 3, 16) << QDate(2026, 3, 16) << QDate(2026, 3, 31);
        QTest::newRow("abril") << QDate(2026, 4, 20) << QDate(2026, 4, 16) << QDate(2026, 4, 30);
        // The second half ends on the month's real last day, so 20 February gives the 29th in 2024
        // and the 28th in 2023.
        QTest::newRow("febrero bisiesto") << QDate(2024, 2, 20) << QDate(2024, 2, 16) << QDate(2024, 2, 29);
        QTest::newRow("febrero") << QDate(2023, 2, 20) << QDate(2023, 2, 16) << QDate(2023, 2, 28);
        QTest::newRow("diciembre") << QDate(2026, 12, 31) << QDate(2026, 12, 16) << QDate(2026, 12, 31);
    }
    void quincena()
    {
        QFETCH(QDate, fecha);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        // Both dates start out null, so the comparisons below pass only if the function wrote to
        // its two output arguments.
        QDate d, h;
        CalcularPeriodoSegunFrequenciaNomina(d, h, fecha, 1);
        QCOMPARE(d, desde);
        QCOMPARE(h, hasta);
        // The seed is a pair that is no fortnight, 1 to 2 January 2000, so a period computed by
        // mistake could not pass for an untouched one.
        QDate d2(2000, 1, 1), h2(2000, 1, 2);
        CalcularPeriodoSegunFrequenciaNomina(d2, h2, fecha, 2); // undefined frequency: unchanged
        QCOMPARE(d2, QDate(2000, 1, 1));
        QCOMPARE(h2, QDate(2000, 1, 2));
    }
};

// Each test drives a real window through its named controls and then checks the last message and
// the rows in MOVIMIENTO. The main connection is shared with the program, while the payroll one
// belongs to this class.
class PruebaVentanaInterfazNomina : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    Conexion n{QStringLiteral("nomina")};

private slots:
    // Qt Test calls this before every test. The exact row counts below depend on it, since they
    // assume that MOVIMIENTO starts without rows.
    void init()
    {
        prueba::abrirBasesDeNomina(c, n);
        // The clock is fixed at 10 December 2026, a day in the first half of the month, so the
        // window must open with 1 to 15 December whatever the real date is.
        frmInterContable::reloj() = [] { return QDate(2026, 12, 10); };
    }
    // Qt Test also runs this after a failed test, so the fixed clock and the open connections do
    // not reach the next one.
    void cleanup()
    {
        frmInterContable::reloj() = {};
        n.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    void abre_con_la_quincena_y_contabiliza()
    {
        auto v = abrir<frmInterContable>("mnu_intercontable");
        QVERIFY(v->conectada());
        auto* desde = prueba::ctl<QDateEdit>(v.get(), "dtpDesde");
        auto* hasta = prueba::ctl<QDateEdit>(v.get(), "dtpHasta");
        // 10 December lies in the first fortnight, hence 1 to 15. The end date is derived from the
        // start, which is why its control is disabled under this option.
        QCOMPARE(desde->date(), QDate(2026, 12, 1));
        QCOMPARE(hasta->date(), QDate(2026, 12, 15));
        QVERIFY(!hasta->isEnabled());
        QVERIFY(prueba::ctl<QRadioButton>(v.get(), "optNomina")->isChecked());
        QVERIFY(prueba::ctl<QRadioButton>(v.get(), "optConsolidado")->isChecked());
        QVERIFY(!prueba::ctl<QWidget>(v.get(), "fraBonificacion")->isEnabled());
        // A start inside the fortnight keeps its day; the end follows.
        desde->setDate(QDate(2026, 12, 20));
        // 20 December moves the end to the 31st, and the start must not be pulled back to the
        // 16th.
        QCOMPARE(hasta->date(), QDate(2026, 12, 31));
        QCOMPARE(desde->date(), QDate(2026, 12, 20));
        // Back to the first fortnight, so that the run below posts the same period the window
        // opened with.
        desde->setDate(QDate(2026, 12, 1));
        captura(v.get(), "interfaz_nomina");

        // The checks follow without waiting on the event loop, so the whole run has to finish
        // inside click().
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El proceso ha finalizado."));
        // The window has closed by now, but its object must still exist for this check and for the
        // one on its connection.
        QVERIFY(v->descargada());
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 13);
        QVERIFY(!v->conectada());
        v.release(); // the window deletes itself once closed
    }

    // One window goes through the options in sequence, and its state carries over: the year 2025
    // typed under profit sharing is what the bonus step finds.
    void opciones()
    {
        auto v = abrir<frmInterContable>("mnu_intercontable");
        auto* desde = prueba::ctl<QDateEdit>(v.get(), "dtpDesde");
        auto* hasta = prueba::ctl<QDateEdit>(v.get(), "dtpHasta");
        prueba::ctl<QRadioButton>(v.get(), "optLiquidaciones")->click();
        // isHidden() tells whether this control itself was hidden, whereas isVisible() would also
        // depend on its parents being on screen.
        QVERIFY(desde->isHidden());
        QVERIFY(hasta->isEnabled());
        captura(v.get(), "interfaz_nomina_liquidaciones");
        prueba::ctl<QRadioButton>(v.get(), "optVacaciones")->click();
        QVERIFY(desde->isHidden());
        prueba::ctl<QRadioButton>(v.get(), "optUtilidad")->click();
        QVERIFY(!desde->isHidden());
        // Profit sharing covers up to the year's end: the end date is 31 December of the start's
        // year, so 3 March 2025 gives 31 December 2025.
        QCOMPARE(hasta->date(), QDate(2026, 12, 31));
        desde->setDate(QDate(2025, 3, 3));
        QCOMPARE(hasta->date(), QDate(2025, 12, 31));
        prueba::ctl<QRadioButton>(v.get(), "optBonificaciones")->click();
        // The start moves to 31 December 2025, the value that the end date held under the previous
        // option.
        QCOMPARE(desde->date(), QDate(2025, 12, 31));
        QVERIFY(prueba::ctl<QWidget>(v.get(), "fraBonificacion")->isEnabled());
        auto* tipo = prueba::ctl<QComboBox>(v.get(), "cmbTipoBonificacion");
        auto* dias = prueba::ctl<QComboBox>(v.get(), "cmbDias");
        QCOMPARE(tipo->currentText(), QStringLiteral("BIENESTAR SOCIAL"));
        dias->setCurrentIndex(1);
        tipo->setCurrentIndex(3);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is raised by hand to run the window's handler.
        QMetaObject::invokeMethod(tipo, "activated", Q_ARG(int, 3));
        QVERIFY(!dias->isEnabled());
        QCOMPARE(dias->currentText(), QStringLiteral("15"));
        prueba::ctl<QRadioButton>(v.get(), "optNomina")->click();
        QVERIFY(!prueba::ctl<QWidget>(v.get(), "fraBonificacion")->isEnabled());
        // Leaving the bonus option also clears the chosen kind; -1 is a combo box with no
        // selection.
        QCOMPARE(tipo->currentIndex(), -1);
        // No run closed this window, so the test closes it and then gives up its pointer, because
        // the window deletes itself.
        v->descargar();
        v.release();
    }

    // The profit sharing, its complement and a bonus from the window.
    void utilidad_complemento_y_bono()
    {
        sesion().MesProceso = 12;
        sesion().AnoProceso = 2026;
        // The expected lines are running totals, since the three cases post into the same
        // database: 16, then 26 (10 more), then 33 (7 more). The order of the cases therefore
        // matters, and a null capture name means no screenshot.
        struct Caso {
            const char* opcion;
            qlonglong lineas;
            const char* captura;
        };
        const Caso casos[] = {{"optUtilidad", 16, "interfaz_nomina_utilidad"},
                              {"optUtilidadCMPLT", 26, nullptr},
                              {"optBonificaciones", 33, "interfaz_nomina_bonificaciones"}};
        for (const Caso& k : casos) {
            // A successful run closes the window, so each case needs a new one.
            auto v = abrir<frmInterContable>("mnu_intercontable");
            prueba::ctl<QRadioButton>(v.get(), k.opcion)->click();
            // The total 33 singles out the bonus case, which uses the period of the test data; the
            // other two take the whole of 2026. The start is set first because under profit
            // sharing a change to it recalculates the end.
            prueba::ctl<QDateEdit>(v.get(), "dtpDesde")->setDate(k.lineas == 33 ? prueba::kDesde : QDate(2026, 1, 1));
            prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(k.lineas == 33 ? prueba::kHasta : QDate(2026, 12, 31));
            if (k.captura)
                captura(v.get(), k.captura);
            prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El proceso ha finalizado."));
            QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), k.lineas);
            QVERIFY(v->descargada());
            v.release();
        }
    }

    // A month of provisions of the head company; the window stays open.
    void provisiones()
    {
        // The window takes its month and year from the session, so both are set before it opens.
        sesion().MesProceso = 12;
        sesion().AnoProceso = 2026;
        auto v = abrir<frmInterfazContableProvisiones>("mnu_interprovisiones");
        QCOMPARE(prueba::ctl<QLineEdit>(v.get(), "txtMes")->text(), QStringLiteral("12"));
        QCOMPARE(prueba::ctl<QLineEdit>(v.get(), "txtAno")->text(), QStringLiteral("2026"));
        captura(v.get(), "interfaz_provisiones");
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso (Interfaz de Provisiones) finalizado con exito...!"));
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '032'")), 12);
        // Nothing changed between the two clicks, so a second run of the same month must find no
        // pending records rather than post them twice.
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existen registros para subir la Interfaz de provisiones ...!"));
        QVERIFY(!v->descargada());
        prueba::ctl<QPushButton>(v.get(), "btnCancelar")->click();
        QVERIFY(v->descargada());
        v.release();
    }

    // The provisions window reaches the payroll database with the payroll
    // settings only: without them it tells so and writes nothing.
    void provisiones_sin_conexion()
    {
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET BaseDatosNomina = NULL"));
        auto v = abrir<frmInterfazContableProvisiones>("mnu_interprovisiones");
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se pudo establecer la conexion con la BD de nomina"));
        // Both payroll windows give the same text on a failed connection; the title tells them
        // apart, "Información" here and "Conexion" in the other.
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        // The button has to be usable again after the failure, so that the user can retry without
        // reopening the window.
        QVERIFY(prueba::ctl<QPushButton>(v.get(), "btnAceptar")->isEnabled());
        v->descargar();
        v.release();
    }

    // Two head companies: each group reaches its own payroll database,
    // never the one of the head company first in code order.
    void conecta_con_los_ajustes_de_la_matriz_actual()
    {
        // The added company names a database that cannot be opened. A window that took its
        // settings from the first head company would fail to connect, so success proves that the
        // current group's were used.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, BaseDatosNomina) "
                                  "VALUES ('A-0', 'OTRA MATRIZ', 1, 'A-0', 12, 'no-existe/nomina')"));
        sesion().MesProceso = 12;
        sesion().AnoProceso = 2026;
        auto nomina = abrir<frmInterContable>("mnu_intercontable");
        QVERIFY(nomina->conectada());
        nomina->descargar();
        nomina.release();
        auto provisiones = abrir<frmInterfazContableProvisiones>("mnu_interprovisiones");
        prueba::ctl<QPushButton>(provisiones.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso (Interfaz de Provisiones) finalizado con exito...!"));
        provisiones->descargar();
        provisiones.release();
    }

    // This window connects while it loads, so the failure closes it before the test touches any
    // control, unlike the provisions window, which stays open.
    void sin_conexion_se_cierra()
    {
        // The settings are cleared before the window is opened, since a later change would come
        // after its attempt to connect.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET BaseDatosNomina = NULL"));
        auto v = abrir<frmInterContable>("mnu_intercontable");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se pudo establecer la conexion con la BD de nomina"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Conexion"));
        QVERIFY(v->descargada());
        v.release();
    }
};

// The moc file is included after the classes because a Q_OBJECT class defined in a .cpp needs its
// generated code compiled in that same file.
LIBRANTA_TEST(PruebaPeriodoNomina)
LIBRANTA_DB_TEST(PruebaVentanaInterfazNomina)
#include "ventana_test.moc"
