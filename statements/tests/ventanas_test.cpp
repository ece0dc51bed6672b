/*
 * Each test opens one or more statement windows against a database set up again by init, works
 * their controls, and checks what the windows report. Controls are found by object name, so the
 * names in the strings must match those the windows give them. Printing goes through
 * OpcionMenu("Imprimir") on the main protocol object, and its outcome is read back from the
 * recorded messages, the audit table and the report engine. The session, the catalogue hook, the
 * printers and the messages are shared by the whole process, so init sets what the tests rely on
 * and cleanup puts the rest back.
 */
#include <QApplication>
#include <QDir>
#include <QtTest/QtTest>

#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "shell/abrirforma.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"
#include "shell/ventanareporte.h"
#include "statements/frmrepestados.h"
#include "statements/tests/datos_prueba.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::kMatriz;
using prueba::kSucursal;

// The four statement windows as a user drives them: defaults, keys, the
// closing boxes, the range lookup, the dispatch by mode and the print
// through the report runner with its audit row. With LIBRANTA_CAPTURAS set
// to a folder, each window is saved there as a picture.
class PruebaVentanasEstados : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }

    // Looks a child up by type and object name. A missing control ends the whole test program
    // through qFatal, so callers use the pointer without checking it. Where absence is the
    // expected result, the tests call findChild themselves.
    template <class T>
    static T* control(QWidget* v, const char* nombre)
    {
        T* w = v->findChild<T*>(QLatin1String(nombre));
        if (!w)
            qFatal("falta el control %s", nombre);
        return w;
    }
    static QLineEdit* caja(QWidget* v, const char* n) { return control<QLineEdit>(v, n); }
    static QCheckBox* casilla(QWidget* v, const char* n) { return control<QCheckBox>(v, n); }
    // Counts every row of the audit table, whatever the report. Tests that print nothing expect 0,
    // which holds because they start from a newly opened database.
    qlonglong auditorias()
    {
        return c().valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")).toLongLong();
    }

private slots:
    // QtTest calls this once before the first test, while init and cleanup run around each one.
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeEstados(c());
        c().ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMIN', 1)"));
        c().ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        // Mode 2 is the plain balance sheet (see estadoDeModo(2) below), so a balance window opens
        // plain unless a test sets another mode first.
        sesion().ModoReporte = 2;
        Impresoras::simular({QStringLiteral("Impresora")}, QStringLiteral("Impresora"), prueba::carpetaTemporal());
    }
    // Runs after each test, also after one that stopped at a failed check, so nothing that a test
    // changes here may be left for the test itself to restore.
    void cleanup()
    {
        // The windows belong to the test's local pointers and are already destroyed at this point,
        // so the active one must not be kept.
        activa_ = nullptr;
        // busqueda_de_cuenta installs a lambda that refers to its own local variables. Left in
        // place after that test returns, it would write to variables that no longer exist.
        Protocolo::principal().catalogo = {};
        MotorReportes::instancia().cerrarVistas();
        Impresoras::real();
        Mensajes::modoNormal();
        // Closed last, so that the next init can open its database on the same main connection.
        c().cerrar();
    }

    void menu_y_derechos()
    {
        // The lists are compared in order, so each node must grant exactly Imprimir and then
        // Salir.
        for (const char* nodo : {"mnu_balancegeneral", "mnu_balancecomparativo", "mnu_perdidasyganancias",
                                 "mnu_balancedeprueba", "mnu_mayoranalitico"})
            QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QLatin1String(nodo)),
                     (QStringList{"Imprimir", "Salir"}));
        // Four forms give five rows because frmRepBalanceGeneral serves two nodes, the plain
        // balance sheet and the comparative one.
        QCOMPARE(c().valor(QStringLiteral("SELECT COUNT(*) FROM SEG WHERE NodoPadre = 'mnu_reportes' AND Forma IN ('frmRepBalanceGeneral', 'frmRepPerdidasyGanancias', 'frmRepBalancedePrueba', 'frmRepMayorAnalitico')"))
                     .toInt(),
                 5);
        // A node opens its window by name on a fresh database.
        for (const char* forma : {"frmRepBalanceGeneral", "frmRepPerdidasyGanancias", "frmRepBalancedePrueba",
                                  "frmRepMayorAnalitico"})
            QVERIFY2(RegistroVentanas::instancia().existe(QLatin1String(forma)), forma);
    }

    void valores_iniciales()
    {
        auto bg = abrir<frmRepBalanceGeneral>("mnu_balancegeneral");
        QCOMPARE(control<QComboBox>(bg.get(), "cmbMes")->currentText(), QStringLiteral("MARZO"));
        QCOMPARE(caja(bg.get(), "txtAno")->text(), QStringLiteral("2024"));
        QVERIFY(control<QRadioButton>(bg.get(), "Option3")->isChecked());
        // NivelCuenta is not on the same scale in every window. Here Option3 gives 6 and Option1
        // gives 2, while the trial balance below answers with the option's number, 4 for Option4,
        // and gives the 8 digits apart in DigitosCuenta.
        QCOMPARE(bg->NivelCuenta(), 6);
        // Uses findChild directly, since control would end the program on the missing button.
        QVERIFY(!bg->findChild<QRadioButton*>(QStringLiteral("Option4")));
        QVERIFY(casilla(bg.get(), "chkConsolidado")->isEnabled());
        QVERIFY(!casilla(bg.get(), "chkConsolidado")->isChecked());
        QVERIFY(!casilla(bg.get(), "CheckMostrar")->isChecked());
        QCOMPARE(bg->windowTitle(), QStringLiteral("Balance General"));
        captura(bg.get(), "frmRepBalanceGeneral");
        control<QRadioButton>(bg.get(), "Option1")->click();
        QCOMPARE(bg->NivelCuenta(), 2);

        auto bp = abrir<frmRepBalancedePrueba>("mnu_balancedeprueba");
        QVERIFY(control<QRadioButton>(bp.get(), "Option4")->isChecked());
        QCOMPARE(bp->NivelCuenta(), 4);
        QCOMPARE(bp->DigitosCuenta(), 8);
        // The lookup itself is the check. Object names are case sensitive: it is ChkMostrar here
        // and CheckMostrar in the balance sheet.
        QVERIFY(casilla(bp.get(), "ChkMostrar"));
        // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
        // when only its window is not shown.
        QVERIFY(casilla(bp.get(), "chkSinCierre")->isHidden());
        control<QRadioButton>(bp.get(), "Option2")->click();
        QCOMPARE(bp->parametros().nivel, 2);
        captura(bp.get(), "frmRepBalancedePrueba");

        auto ma = abrir<frmRepMayorAnalitico>("mnu_mayoranalitico");
        QCOMPARE(ma->NivelCuenta(), 4);
        // The ledger has no closing box at all, unlike the trial balance, which has one and hides
        // it.
        QVERIFY(!ma->findChild<QCheckBox*>(QStringLiteral("chkSinCierre")));
        captura(ma.get(), "frmRepMayorAnalitico");

        auto pyg = abrir<frmRepPerdidasyGanancias>("mnu_perdidasyganancias");
        QCOMPARE(pyg->NivelCuenta(), 6);
        QVERIFY(casilla(pyg.get(), "chkAntesDelCierre")->isHidden());
        QVERIFY(casilla(pyg.get(), "chkAntesDelCierre")->isChecked());   // March: the ordinary view
        QCOMPARE(caja(pyg.get(), "txtAno")->maxLength(), 12);
    }

    void sucursal_sin_consolidado()
    {
        // The session moves to the branch before any window is opened, so that all four start
        // there.
        prueba::sesionEn(kSucursal);
        auto bg = abrir<frmRepBalanceGeneral>("mnu_balancegeneral");
        auto pyg = abrir<frmRepPerdidasyGanancias>("mnu_perdidasyganancias");
        auto bp = abrir<frmRepBalancedePrueba>("mnu_balancedeprueba");
        auto ma = abrir<frmRepMayorAnalitico>("mnu_mayoranalitico");
        // The four pointers have different types, so the list names their common base explicitly.
        for (frmRepEstado* v : std::initializer_list<frmRepEstado*>{bg.get(), pyg.get(), bp.get(), ma.get()}) {
            QCheckBox* k = casilla(v, "chkConsolidado");
            QVERIFY(!k->isEnabled());
            // Qt lets code check a disabled box, so the next line proves that parametros() does
            // not go by the check mark alone.
            k->setChecked(true);          // even if set by code, it does not count
            QVERIFY(!v->parametros().consolidado);
        }
    }

    void teclas_de_las_cajas()
    {
        auto bp = abrir<frmRepBalancedePrueba>("mnu_balancedeprueba");
        QLineEdit* ano = caja(bp.get(), "txtAno");
        QLineEdit* desde = caja(bp.get(), "txtDesdeCta");
        QLineEdit* hasta = caja(bp.get(), "txtHastaCta");
        // The box opens with a year already in it, and at four digits it would take no more keys.
        ano->clear();
        // Letters are dropped one by one as they are typed: of "20a2x4" the digits 2, 0, 2 and 4
        // remain.
        QTest::keyClicks(ano, QStringLiteral("20a2x4"));
        QCOMPARE(ano->text(), QStringLiteral("2024"));
        QTest::keyClicks(ano, QStringLiteral("5"));
        QCOMPARE(ano->text(), QStringLiteral("2024"));   // four digits at most
        // Typing in the first box fills the second with the same text, so a range starts out as a
        // single account.
        QTest::keyClicks(desde, QStringLiteral("4a1"));
        QCOMPARE(desde->text(), QStringLiteral("41"));
        QCOMPARE(hasta->text(), QStringLiteral("41"));
        // The copy goes one way only. The letter is dropped, the 9 is added to the 41 copied
        // before, giving 419, and the first box stays at 41.
        QTest::keyClicks(hasta, QStringLiteral("b9"));
        QCOMPARE(hasta->text(), QStringLiteral("419"));
        QCOMPARE(desde->text(), QStringLiteral("41"));

        // Enter in the year moves on and types nothing.
        QApplication::setActiveWindow(bp.get());
        // A widget takes the keyboard focus only in the active window, hence the activation before
        // it. The focus and the selection can arrive through the event loop, so both checks retry.
        ano->setFocus();
        QTRY_VERIFY(ano->hasFocus());
        QTRY_COMPARE(ano->selectedText(), QStringLiteral("2024"));  // the whole text selected on focus
        QTest::keyClick(ano, Qt::Key_Return);
        QVERIFY(!ano->hasFocus());
        QCOMPARE(ano->text(), QStringLiteral("2024"));
    }

    void busqueda_de_cuenta()
    {
        auto ma = abrir<frmRepMayorAnalitico>("mnu_mayoranalitico");
        QLineEdit* desde = caja(ma.get(), "txtDesdeCta");
        QLineEdit* hasta = caja(ma.get(), "txtHastaCta");
        QString sql;
        QVariantList valores;
        QStringList respuesta;
        // Stands in for the lookup list: it keeps the query and its bound values and answers with
        // respuesta. The capture is by reference, so assigning respuesta later changes the next
        // answer, and while it is empty it acts as a user who chooses nothing.
        Protocolo::principal().catalogo = [&](const QString& s, const QVariantList& v) {
            sql = s;
            valores = v;
            return respuesta;
        };
        // An empty box lists every account; nothing chosen keeps the box.
        QApplication::setActiveWindow(ma.get());
        desde->setFocus();
        QTRY_VERIFY(desde->hasFocus());
        QTest::keyClick(desde, Qt::Key_Return);
        // With no text to match, the only bound value is the "SinMsj" mark.
        QCOMPARE(valores, (QVariantList{QStringLiteral("SinMsj")}));
        QVERIFY(!sql.contains(QLatin1String("LIKE")));
        QVERIFY(desde->hasFocus());
        // The typed text goes as a bound pattern.
        desde->setText(QStringLiteral("4101"));
        // The chosen row as the lookup returns it. Its first value, the account code, is the one
        // that ends up in the box.
        respuesta = {QStringLiteral("41010101"), QStringLiteral("VENTAS DE MERCANCIA"), QStringLiteral("1")};
        QTest::keyClick(desde, Qt::Key_Return);
        QCOMPARE(valores, (QVariantList{QStringLiteral("4101%"), QStringLiteral("SinMsj")}));
        QVERIFY(sql.contains(QLatin1String("LIKE ?")));
        QCOMPARE(desde->text(), QStringLiteral("41010101"));
        // A code taken from the lookup is copied to the second box just as typed text is.
        QCOMPARE(hasta->text(), QStringLiteral("41010101"));
        // The focus moves on only after a choice; with the empty answer above it stayed in the
        // box.
        QVERIFY(!desde->hasFocus());

        // The real lookup list: one match is taken without showing it.
        Protocolo::principal().catalogo = {};
        // Seven digits that begin just one account of the test data, 61010101, so the search by
        // prefix finds a single row.
        hasta->setText(QStringLiteral("6101010"));
        QVERIFY(BuscarCuentaRango(hasta));
        QCOMPARE(hasta->text(), QStringLiteral("61010101"));
        // None: no message ("SinMsj"), the box keeps its text.
        hasta->setText(QStringLiteral("9"));
        QVERIFY(!BuscarCuentaRango(hasta));
        QCOMPARE(hasta->text(), QStringLiteral("9"));
        QVERIFY(Mensajes::registrados().isEmpty());
        // Blanks around the text are trimmed before the % is added, so "  11 " searches for "11%".
        QCOMPARE(valoresBuscarRango(QStringLiteral("  11 ")), (QVariantList{QStringLiteral("11%"), QStringLiteral("SinMsj")}));
    }

    void casillas_de_cierre()
    {
        // Set before the windows open, because they take their starting month and year from the
        // session.
        prueba::sesionEn(kMatriz, 12, 2024);
        auto pyg = abrir<frmRepPerdidasyGanancias>("mnu_perdidasyganancias");
        QCheckBox* antes = casilla(pyg.get(), "chkAntesDelCierre");
        QVERIFY(!antes->isHidden());     // December with its closing voucher: offered unchecked
        QVERIFY(!antes->isChecked());
        QVERIFY(!pyg->parametros().antesDelCierre);
        captura(pyg.get(), "frmRepPerdidasyGanancias");
        QComboBox* mes = control<QComboBox>(pyg.get(), "cmbMes");
        // The list counts from 0, so 10 is November and 11 is December.
        mes->setCurrentIndex(10);        // November
        QVERIFY(antes->isHidden());
        // Hiding the box also checks it, so a month without closing options gives the ordinary
        // view.
        QVERIFY(antes->isChecked());
        mes->setCurrentIndex(11);
        QVERIFY(!antes->isHidden());
        caja(pyg.get(), "txtAno")->clear();
        QVERIFY(antes->isHidden());      // clearing the year hides it at once
        // The digits arrive one at a time, and the box has to be back once the year is complete.
        QTest::keyClicks(caja(pyg.get(), "txtAno"), QStringLiteral("2023"));
        QVERIFY(!antes->isHidden());     // 2023 is closed too
        // The trial balance: the hidden box keeps its value and does not count.
        auto bp = abrir<frmRepBalancedePrueba>("mnu_balancedeprueba");
        QCheckBox* sin = casilla(bp.get(), "chkSinCierre");
        QVERIFY(!sin->isHidden());
        sin->setChecked(true);
        QVERIFY(bp->parametros().sinCierre);
        control<QComboBox>(bp.get(), "cmbMes")->setCurrentIndex(10);
        QVERIFY(sin->isHidden());
        QVERIFY(sin->isChecked());
        // The box is still checked here, so parametros() must also look at whether it is hidden.
        QVERIFY(!bp->parametros().sinCierre);
        control<QComboBox>(bp.get(), "cmbMes")->setCurrentIndex(11);
        // It was still checked while hidden in November, so the mark is cleared on being offered
        // again, not on hiding.
        QVERIFY(!sin->isChecked());      // offered again unchecked

        // A branch closing in June gets its closing options in June: the
        // voucher is dated the 30th.
        prueba::sesionEn(kSucursal, 6, 2024);
        // New windows are opened because the earlier ones were started under the head office's
        // December session.
        auto pygS = abrir<frmRepPerdidasyGanancias>("mnu_perdidasyganancias");
        QVERIFY(!casilla(pygS.get(), "chkAntesDelCierre")->isHidden());
        auto bpS = abrir<frmRepBalancedePrueba>("mnu_balancedeprueba");
        QVERIFY(!casilla(bpS.get(), "chkSinCierre")->isHidden());
    }

    void imprimir_sin_ano()
    {
        auto bg = abrir<frmRepBalanceGeneral>("mnu_balancegeneral");
        QLineEdit* ano = caja(bg.get(), "txtAno");
        ano->clear();
        // Needed for the focus check below: in an inactive window the year box could not report
        // the focus.
        QApplication::setActiveWindow(bg.get());
        Protocolo::principal().OpcionMenu(QStringLiteral("Imprimir"));
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados().last().texto, QStringLiteral("¡Debe seleccionar un año!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QTRY_VERIFY(ano->hasFocus());
        // The missing year stops the print before the report runner writes its audit row.
        QCOMPARE(auditorias(), 0);
    }

    void imprimir_cada_estado()
    {
        // One print to try. A modo of 0 marks a window that does not depend on the report mode,
        // and the loop then sets the usual 2.
        struct Caso {
            const char* nodo;
            int modo;
            const char* archivo;
            const char* titulo;
        };
        for (const Caso& k : {Caso{"mnu_balancegeneral", 2, "CRPBALANCEGENERAL.RPT", "Balance General"},
                              Caso{"mnu_balancecomparativo", 3, "CRPBALANCEGENERALCOMPARATIVO.RPT",
                                   "Balance General Comparativo"},
                              Caso{"mnu_perdidasyganancias", 0, "CRPPERDIDASYGANANCIAS.RPT", "Perdidas y Ganancias"},
                              Caso{"mnu_balancedeprueba", 0, "CRPBALANCE.RPT", "Balance Prueba"},
                              Caso{"mnu_mayoranalitico", 0, "CRPMAYORANALITICO.RPT", "Mayor Analitico"}}) {
            sesion().ModoReporte = k.modo ? k.modo : 2;
            std::unique_ptr<frmRepEstado> v;
            const QString nodo = QLatin1String(k.nodo);
            // abrir takes the window class as a template argument, so the class has to be picked
            // by branches. The last branch serves both balance sheet nodes, which differ only in
            // the mode set above.
            if (nodo == QLatin1String("mnu_perdidasyganancias"))
                v = abrir<frmRepPerdidasyGanancias>(k.nodo);
            else if (nodo == QLatin1String("mnu_balancedeprueba"))
                v = abrir<frmRepBalancedePrueba>(k.nodo);
            else if (nodo == QLatin1String("mnu_mayoranalitico"))
                v = abrir<frmRepMayorAnalitico>(k.nodo);
            else
                v = abrir<frmRepBalanceGeneral>(k.nodo);
            // All five prints write to one database, so each is measured against the count just
            // before it.
            const qlonglong antes = auditorias();
            Protocolo::principal().OpcionMenu(QStringLiteral("Imprimir"));
            QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
            QCOMPARE(auditorias(), antes + 1);
            // Rows with the same time can come back in either order, so the loop looks for the
            // report file in every row and not only in the first.
            const Recordset a = c().consultar(QStringLiteral("SELECT Reporte, Criterio FROM AUDITORIAREPORTE ORDER BY FechaRegistro DESC"));
            bool visto = false;
            for (int i = 0; i < a.cantidad(); ++i)
                visto = visto || a.valor(i, 0).toString() == QLatin1String(k.archivo);
            QVERIFY2(visto, k.archivo);
            // Guards the two lines after it, which use the report through this pointer.
            QVERIFY(MotorReportes::instancia().ultimo());
            QCOMPARE(MotorReportes::instancia().ultimo()->titulo(), QLatin1String(k.titulo));
            // An empty report would also leave an audit row, as resultado_vacio_y_falla shows, so
            // the rows are checked as well.
            QVERIFY(MotorReportes::instancia().ultimo()->filas().cantidad() > 0);
            MotorReportes::instancia().cerrarVistas();
        }
    }

    void resultado_vacio_y_falla()
    {
        auto bp = abrir<frmRepBalancedePrueba>("mnu_balancedeprueba");
        caja(bp.get(), "txtAno")->setText(QStringLiteral("2030"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Imprimir"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe ningún registro para el criterio específicado."));
        // A print that finds no rows is audited too.
        QCOMPARE(auditorias(), 1);
        // Emptied so that the count of 1 below refers to the next print alone.
        Mensajes::limpiarRegistro();
        // A year that gives no date: its description, titled "Error", and
        // the window keeps its values.
        caja(bp.get(), "txtAno")->setText(QStringLiteral("0"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Imprimir"));
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QVERIFY(Mensajes::ultimoTexto().contains(QLatin1String("0")));
        QCOMPARE(caja(bp.get(), "txtAno")->text(), QStringLiteral("0"));
        // The failed print must not leave a wait cursor over the application.
        QVERIFY(!QApplication::overrideCursor());
        // The next print runs cleanly.
        Mensajes::limpiarRegistro();
        caja(bp.get(), "txtAno")->setText(QStringLiteral("2024"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Imprimir"));
        QVERIFY(Mensajes::registrados().isEmpty());
        // One row for each attempt: the empty 2030, the failed 0 and the good 2024.
        QCOMPARE(auditorias(), 3);
    }

    void despacho_por_modo()
    {
        // The mode and the form name are set before opening, since together they tell the window
        // which statement it was called for.
        sesion().ModoReporte = 3;
        sesion().FormaActual = QStringLiteral("frmRepBalanceGeneral");
        auto bg = abrir<frmRepBalanceGeneral>("mnu_balancecomparativo");
        QCOMPARE(bg->windowTitle(), QStringLiteral("Balance General Comparativo"));
        QCOMPARE(bg->estadoElegido(), std::optional<Estado>(Estado::BalanceComparativo));
        captura(bg.get(), "frmRepBalanceGeneralComparativo");
        // Another report's node changes the shared mode: this window keeps its own.
        sesion().ModoReporte = 1;
        sesion().FormaActual = QStringLiteral("frmRepLibroAuxiliar");
        // activar() reads the session again, but FormaActual names another form, so mode 1 is not
        // taken.
        bg->activar();
        QCOMPARE(bg->estadoElegido(), std::optional<Estado>(Estado::BalanceComparativo));
        // Its own plain node opening it again brings the plain mode and caption.
        sesion().ModoReporte = 2;
        sesion().FormaActual = QStringLiteral("frmRepBalanceGeneral");
        // Now FormaActual is this window's own form, so mode 2 replaces the comparative one.
        bg->activar();
        QCOMPARE(bg->windowTitle(), QStringLiteral("Balance General"));
        QCOMPARE(bg->estadoElegido(), std::optional<Estado>(Estado::BalanceGeneral));
        // Any other mode prints nothing.
        sesion().ModoReporte = 7;
        bg->activar();
        QCOMPARE(bg->windowTitle(), QStringLiteral("Balance General"));
        Protocolo::principal().OpcionMenu(QStringLiteral("Imprimir"));
        QCOMPARE(auditorias(), 0);
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(estadoDeModo(2), std::optional<Estado>(Estado::BalanceGeneral));
        QCOMPARE(estadoDeModo(3), std::optional<Estado>(Estado::BalanceComparativo));
        QVERIFY(!estadoDeModo(0));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it or the
// program does not link.
LIBRANTA_DB_TEST(PruebaVentanasEstados)
#include "ventanas_test.moc"
