/*
 * Plays the period-end work through its windows: the monthly inflation adjustment with
 * depreciation, the monthly exchange adjustment, the closing of the year and the report windows.
 * init() sets the day the windows take as today to 31/12/2020 and the session's period to December
 * 2020, so the results do not depend on the machine's date; tests that need another day or period
 * change it before opening the window. Answers to the question for a period are queued in
 * Mensajes, also before opening. The refusal tests compare the message and then the state of the
 * window or the tables.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "assets/frmajustetrm.h"
#include "assets/frmajusteydepreciacion.h"
#include "assets/frmcierre.h"
#include "assets/frmrepactivos.h"
#include "assets/reloj.h"
#include "assets/tests/datos_cierre.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/sesionusuario.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

// The period-end windows as a user drives them through the toolbar: a
// year of monthly runs, then the closing. With LIBRANTA_CAPTURAS set, each
// window is saved there as a picture.
class PruebaVentanasCierre : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }
    // Whether the active window offers Aprobar. The pointer is tested first, so the answer is also
    // false when no window is active.
    bool aprobarActivo() const { return activa_ && activa_->tlbregistro()->visibleYHabilitado(opcion::Aprobar); }

    // Runs one month of inflation adjustment and depreciation. Months have to be run in order from
    // 1: only January answers the question for a period, and from February on the window must
    // propose the following month by itself, which the check of txtPeriodo proves.
    void mesDeInflacion(int mes)
    {
        // The answers are taken in this order, year first and then month, and must be queued
        // before the window opens and asks.
        if (mes == 1)
            Mensajes::responderTextoCon({QStringLiteral("2020"), QStringLiteral("1")});
        auto v = abrir<frmAjusteYDepreciacion>("mnu_ajusteydepreciacion");
        QCOMPARE(prueba::ctl<QLineEdit>(v.get(), "txtPeriodo")->text(), textoPeriodo(mes, 2020));
        QVERIFY(aprobarActivo());
        if (mes == 2)
            captura(v.get(), "frmAjusteYDepreciacion");
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso Finalizado!"));
        // Expected to be number 1 in every month of the year, so the voucher numbering starts
        // again with each period.
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "lblDepreciacion")->text(),
                 QStringLiteral("Comprobante de Depreciación : 1"));
        // The month is done: no second run from the same window.
        QVERIFY(!aprobarActivo());
        if (mes == 2)
            captura(v.get(), "frmAjusteYDepreciacion-hecho");
        // The window is destroyed when the function returns; clearing the pointer first keeps
        // aprobarActivo() and the next month from using it.
        activa_ = nullptr;
    }
    // The same course for the exchange adjustment, with its own question in January and its own
    // sequence of months.
    void mesDeCambio(int mes)
    {
        if (mes == 1)
            Mensajes::responderTextoCon({QStringLiteral("2020"), QStringLiteral("1")});
        auto v = abrir<frmAjusteTRM>("mnu_ajustetrm");
        QCOMPARE(prueba::ctl<QLineEdit>(v.get(), "txtPeriodo")->text(), textoPeriodo(mes, 2020));
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso Finalizado!"));
        if (mes == 2) {
            // February also gets voucher 1, although January was run before it.
            QCOMPARE(prueba::ctl<QLabel>(v.get(), "lblComprobante")->text(), QStringLiteral("1"));
            captura(v.get(), "frmAjusteTRM");
        }
        activa_ = nullptr;
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeCierre(c());
        // The last day of the year satisfies both date rules at once: each month of 2020 has
        // ended, and the closing may run.
        fijarHoyPeriodo(QDate(2020, 12, 31));
        sesion().MesProceso = 12;
        sesion().AnoProceso = 2020;
    }
    void cleanup()
    {
        activa_ = nullptr;
        // An empty date withdraws the fixed day, so that it does not reach whatever runs next.
        fijarHoyPeriodo({});
        prueba::cerrarBaseDeActivos(c());
    }

    void menu_y_derechos()
    {
        for (const char* n : {"mnu_ajusteydepreciacion", "mnu_ajustetrm", "mnu_cierre"})
            QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QLatin1String(n)), (QStringList{"Aprobar", "Salir"}));
        for (const char* n : {"mnu_repmovajudepactivofijo", "mnu_repactivofijo"})
            QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QLatin1String(n)), (QStringList{"Imprimir", "Salir"}));
    }

    void un_ano_y_su_cierre()
    {
        // Both adjustments are run for each month before the next one starts, and the closing is
        // opened only when December has both.
        for (int m = 1; m <= 12; ++m) {
            mesDeInflacion(m);
            mesDeCambio(m);
        }
        auto v = abrir<frmCierre>("mnu_cierre");
        QCOMPARE(prueba::ctl<QComboBox>(v.get(), "cmbMes")->currentText(), QStringLiteral("DICIEMBRE"));
        QCOMPARE(prueba::ctl<QLineEdit>(v.get(), "txtAno")->text(), QStringLiteral("2020"));
        QVERIFY(aprobarActivo());
        captura(v.get(), "frmCierre");
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Cierre realizado con éxito...!"));
        // The closing moves the session's period on from December 2020 to January 2021, and the
        // window unloads itself.
        QCOMPARE(sesion().MesProceso, 1);
        QCOMPARE(sesion().AnoProceso, 2021);
        QVERIFY(v->descargada());
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '099'")), 7);
    }

    void cierre_mueve_el_periodo_de_la_ventana_principal()
    {
        // Two control rows for December, one of each type, are enough for the closing to proceed,
        // so the twelve monthly runs are not repeated here.
        c().ejecutar(QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES "
                                    "('J-1', 'J-1', 2020, 12, 'IPC'), ('J-1', 'J-1', 2020, 12, 'TRM')"));
        // The main window has to exist before the closing runs, since the test is about its user
        // panel following the new period.
        frmPrincipal principal;
        sesion().NombreUsuarioActual = QStringLiteral("Ana");
        auto v = abrir<frmCierre>("mnu_cierre");
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Cierre realizado con éxito...!"));
        QCOMPARE(principal.panelUsuario(), QStringLiteral("USUARIO: Ana        PROCESA: Enero/2021"));
    }

    void cierre_fuera_de_su_mes()
    {
        // The period is November while the day is still 31 December. The refusal comes on opening:
        // the message is read without pressing a button, and the window is already unloaded.
        sesion().MesProceso = 11;
        auto v = abrir<frmCierre>("mnu_cierre");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Periodo Invalido... El Cierre no procede! Debe ejecutar el cierre "
                                                         "del ejercicio en el mes que corresponde..! "));
        QVERIFY(v->descargada());
    }

    // In the closing month before its last day the user is told which day
    // the closing may run from, not that the month is wrong.
    void cierre_antes_del_ultimo_dia()
    {
        // Month and period agree here and only the day is too early, 18 instead of 31, which has
        // to give a different message from the wrong month.
        fijarHoyPeriodo(QDate(2020, 12, 18));
        auto v = abrir<frmCierre>("mnu_cierre");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El cierre del ejercicio sólo puede ejecutarse a partir del "
                                                         "31/12/2020... El Cierre no procede!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QVERIFY(v->descargada());
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2021")), 0);
    }

    void cierre_rechazado_cierra_la_ventana()
    {
        auto v = abrir<frmCierre>("mnu_cierre");
        // No adjustment has been run, and unlike the date rules this is found on pressing Aprobar,
        // not on opening. The window closes all the same, and no period for 2021 is created.
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(),
                 QStringLiteral("No se ha generado el calculo del Ajuste por Inflación en el mes... El Cierre no procede !"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QVERIFY(v->descargada());
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2021")), 0);
    }

    void cambio_antes_de_fin_de_mes()
    {
        // On 15 January the month has not ended. The window opens, but the run is refused, and no
        // control row is left that would mark the month as done.
        fijarHoyPeriodo(QDate(2020, 1, 15));
        Mensajes::responderTextoCon({QStringLiteral("2020"), QStringLiteral("1")});
        auto v = abrir<frmAjusteTRM>("mnu_ajustetrm");
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se puede Realizar el Ajuste No es Fin de Mes!"));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 0);
    }

    void mes_sin_indice()
    {
        // March 2021 has no IPC in the test data. The window stays open and says so, without
        // offering Aprobar.
        Mensajes::responderTextoCon({QStringLiteral("2021"), QStringLiteral("3")});
        auto v = abrir<frmAjusteYDepreciacion>("mnu_ajusteydepreciacion");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El período seleccionado no tiene IPC Registrado!"));
        QVERIFY(!aprobarActivo());
    }

    // The rate window writes 0.00 for every month not keyed: such a month
    // has no rate, and the run is not offered (it used to end in "Error al
    // Ajustar!").
    void mes_con_tasa_cero()
    {
        // Clears the year's rates first, so that the zero for March is the only row of 2021 the
        // window can find.
        c().ejecutar(QStringLiteral("DELETE FROM TRM WHERE Ano = 2021"));
        c().ejecutar(QStringLiteral("INSERT INTO TRM (Ano, Mes, Valor) VALUES (2021, 3, 0)"));
        Mensajes::responderTextoCon({QStringLiteral("2021"), QStringLiteral("3")});
        auto v = abrir<frmAjusteTRM>("mnu_ajustetrm");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El período seleccionado no tiene TRM Registrado!"));
        QVERIFY(!aprobarActivo());
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 0);
    }

    void ventanas_de_reportes()
    {
        fijarHoyPeriodo(QDate(2020, 3, 20));
        auto a = abrir<frmRepMovAjuDepActivoFijo>("mnu_repmovajudepactivofijo");
        auto* activo = prueba::ctl<QComboBox>(a.get(), "cmbActivo");
        QCOMPARE(activo->count(), 2);   // the asset and "TODOS", by their text
        QCOMPARE(activo->itemText(0), QStringLiteral("EQ-1 COMPUTADORA"));
        QCOMPARE(activo->itemText(1), QStringLiteral("TODOS"));
        captura(a.get(), "frmRepMovAjuDepActivoFijo");
        // The first report window stays alive until the test ends; only the pointer to it is
        // dropped before the second one opens.
        activa_ = nullptr;
        auto b = abrir<frmRepActivoFijo>("mnu_repactivofijo");
        auto* tipo = prueba::ctl<QComboBox>(b.get(), "cmbTipoActivo");
        QCOMPARE(tipo->currentText(), QStringLiteral("TODOS"));
        QVERIFY(!prueba::ctl<QCheckBox>(b.get(), "chkMostrarCompra")->isEnabled());
        auto* hasta = prueba::ctl<QDateEdit>(b.get(), "dtpHasta");
        // Focus can be given and followed only inside the active window, so it is made active
        // before the key is sent.
        QApplication::setActiveWindow(b.get());
        hasta->setFocus();
        QTest::keyClick(hasta, Qt::Key_Return);
        // Enter in the last date moves on to the next control, as Tab would.
        QCOMPARE(b->focusWidget(), prueba::ctl<QRadioButton>(b.get(), "optResumen"));
        // The purchase option belongs to the detailed report: it is disabled on opening and
        // becomes available once OptDetalle is chosen.
        prueba::ctl<QRadioButton>(b.get(), "OptDetalle")->setChecked(true);
        QVERIFY(prueba::ctl<QCheckBox>(b.get(), "chkMostrarCompra")->isEnabled());
        captura(b.get(), "frmRepActivoFijo");
    }
};

LIBRANTA_DB_TEST(PruebaVentanasCierre)
#include "ventanascierre_test.moc"
