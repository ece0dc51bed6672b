/*
 * Drives the ledger windows against a small test database: menu rights, modes, boxes, lookups,
 * rejected input, failures, previews and the export to a workbook. A test usually sets the
 * session, opens a window with abrir(), fills its boxes and calls pulsar(), which acts on the
 * window opened last. Results are then read from the message register, the audit table, the report
 * engine or the written workbook. The session's ModoReporte has to be set before a
 * frmRepLibroAuxiliar is opened, since the window takes its mode on opening. Lookup lists and file
 * dialogs are replaced by lambdas, so no test waits for a person.
 */
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>

#include "ledgers/exportacion.h"
#include "ledgers/frmlibrosanuales.h"
#include "ledgers/frmreplibroauxiliar.h"
#include "ledgers/frmreplibroauxiliariva.h"
#include "ledgers/tests/datos_prueba.h"
#include "testkit/ventanas.h"
#include "testkit/libroxlsx.h"
#include "services/archivos.h"
#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "shell/abrirforma.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

using namespace lib;
using prueba::contar;
using prueba::Linea;

// The ledger windows as a user drives them: from their menu nodes, through
// the record protocol's dispatcher, with the lookup list and the file
// dialogs answered by the test. With LIBRANTA_CAPTURAS set to a folder each
// window is saved there as a picture.
class PruebaVentanasLibros : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    QTemporaryDir carpeta_;
    // Statements and bound values the fake lookup list received, in step with one another: entry n
    // of one belongs to entry n of the other. One test object serves the whole run, so init()
    // empties both.
    QStringList sqlVistos_;
    QList<QVariantList> valoresVistos_;

    Conexion& c() { return Conexion::principal(); }

    // The lookup list answers with `fila` and records what it was asked.
    ListaBusqueda lista(const QStringList& fila)
    {
        // `fila` is captured by copy and outlives the call to lista(). `this` is captured too,
        // which holds because the windows given this list are locals of the tests and go before
        // the test object does.
        return [this, fila](const QString& sql, const QVariantList& v) {
            sqlVistos_ << sql;
            valoresVistos_ << v;
            return fila;
        };
    }
    // The report the runner bound last, by its file name ("" when none).
    QString ultimoReporte() const
    {
        // When no engine has been created yet, the answer is an empty string and instancia() is
        // not called.
        return MotorReportes::creado() ? QFileInfo(MotorReportes::instancia().ultimaRuta()).fileName() : QString();
    }
    // The window in front with the focus in `caja`.
    static void enFoco(QWidget* ventana, QWidget* caja)
    {
        // A box receives the keyboard focus once its window is active, so the window is activated
        // and exposed first. Focus arrives through the event loop, hence the retrying check. A
        // QVERIFY that fails in here returns from this helper, not from the calling test.
        ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
    }
    // Printing a report leaves a row in this table, so the count tells whether "Imprimir" got as
    // far as running one: 0 or an unchanged number means it did not.
    qlonglong auditorias() { return contar(c(), QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")); }

private slots:
    // Set once for the run. modo_del_nodo() suspends this tracking and has to call the same method
    // again when it is done.
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        // Fields not given fall back to account 1101 and third party T1. The January line gives
        // that pair an opening of 100 when March is queried; the two lines of voucher 3 balance at
        // 40.
        prueba::linea(c(), {.tipo = "999", .fecha = {2025, 1, 1}, .monto = 100});
        prueba::linea(c(), {.tipo = "010", .numero = "3", .fecha = {2025, 3, 5}, .monto = 40});
        prueba::linea(c(), {.tipo = "010", .numero = "3", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 5},
                            .tercero = "T2", .monto = -40});
        sqlVistos_.clear();
        valoresVistos_.clear();
    }
    void cleanup()
    {
        // The tests own their windows and have destroyed them by now, so the pointer to the last
        // one must not be kept. Open previews are closed before the database is.
        activa_ = nullptr;
        if (MotorReportes::creado())
            MotorReportes::instancia().cerrarVistas();
        prueba::cerrarBaseDeLibros(c());
    }

    // Looks at what the menu tables grant and at the window registry. The nodes that print offer
    // "Imprimir", while the export node offers "Aprobar" in its place.
    void menu_y_derechos()
    {
        const QStringList imprimir{"Imprimir", "Salir"};
        for (const char* n : {"mnu_libroauxiliar", "mnu_saldosterceros", "mnu_libroauxiliaranual",
                              "mnu_libroauxiliardetallado", "mnu_libroauxiliariva"})
            QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QLatin1String(n)), imprimir);
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_explibroauxiliar")),
                 (QStringList{"Aprobar", "Salir"}));
        // Two nodes share this form, mnu_libroauxiliar and mnu_saldosterceros; what tells them
        // apart is the mode, as modo_del_nodo() shows.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM SEG WHERE NodoPadre = 'mnu_reportes' AND Forma = "
                                            "'frmRepLibroAuxiliar'")),
                 2);
        // The pattern also takes in mnu_explibroauxiliar, since % matches "exp". That makes five
        // nodes, six with mnu_saldosterceros, so 12 comes to two rows a node.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo LIKE 'mnu_%libroauxiliar%' "
                                            "OR CodNodo = 'mnu_saldosterceros'")),
                 12);
        // Menu nodes refer to windows by these names as text, so a name missing from the registry
        // would not show when compiling.
        for (const QString& f : {QStringLiteral("frmRepLibroAuxiliar"), QStringLiteral("frmRepLibroAuxiliarAnalitico"),
                                 QStringLiteral("frmRepLibroAuxiliarDetallado"), QStringLiteral("frmExpLibroAuxiliarDetallado"),
                                 QStringLiteral("frmRepLibroAuxiliarIva")})
            QVERIFY2(RegistroVentanas::instancia().existe(f), qPrintable(f));
    }

    // The two nodes of one window: each opening takes the node's mode with
    // its caption, and "Imprimir" prints the report of the window's mode,
    // whatever ModoReporte holds by then.
    void modo_del_nodo()
    {
        // The real main window takes part in this test, so the tracking set up in initTestCase()
        // is taken out first. seguirVentanaActiva() at the end puts it back for the tests that
        // follow.
        Protocolo::principal().ventanaActiva = {};
        frmPrincipal p;
        p.cargar(false);
        p.clicMenu(QStringLiteral("mnu_libroauxiliar"), QStringLiteral("Auxiliar"));
        QCOMPARE(p.area()->subWindowList().size(), 1);
        auto* v = qobject_cast<frmRepLibroAuxiliar*>(p.area()->activeSubWindow()->widget());
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("Libro Auxiliar"));
        captura(v, "frmRepLibroAuxiliar");
        p.clicMenu(QStringLiteral("mnu_saldosterceros"), QStringLiteral("Saldos por Terceros"));
        // Still one subwindow: the second node reuses the open window and changes its mode and
        // caption, so `v` stays valid through the test.
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QCOMPARE(v->windowTitle(), QStringLiteral("Saldos por Terceros"));
        QCOMPARE(v->modo(), 3);
        // The session now says 1 while the window holds 3. The report printed below must be the
        // one for 3, which proves that the window prints from its own mode.
        sesion().ModoReporte = 1;  // another node's caption, another window
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Imprimir"));
        QCOMPARE(ultimoReporte(), QStringLiteral("crpSaldosXTerceros.rpt"));
        QVERIFY(c().valor(QStringLiteral("SELECT Criterio FROM AUDITORIAREPORTE")).toString().startsWith(RutinaSaldosPorTerceros));
        p.clicMenu(QStringLiteral("mnu_libroauxiliar"), QStringLiteral("Auxiliar"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Libro Auxiliar"));
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Imprimir"));
        QCOMPARE(ultimoReporte(), QStringLiteral("crpAuxiliar.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->titulo(), QStringLiteral("Libro Auxiliar"));
        // "Auxiliar Analitico" prints nothing.
        sesion().ModoReporte = 2;
        // Mode 2 is not reached through a node here, so the mode is put in the session and the
        // opening step is called directly.
        v->abiertaDesdeMenu();
        QCOMPARE(v->windowTitle(), QStringLiteral("Auxiliar Analitico"));
        // Two reports have been printed by now, so the check compares with the count taken here
        // instead of with 0.
        const qlonglong antes = auditorias();
        Protocolo::principal().OpcionMenu(*v, QStringLiteral("Imprimir"));
        QCOMPARE(auditorias(), antes);
        // The child windows are closed while the main window still exists, before `p` goes out of
        // scope.
        p.cerrarHijas();
        seguirVentanaActiva();
    }

    // Loading, the boxes' keys and the copy of each "from" box.
    void controles()
    {
        sesion().ModoReporte = 1;
        auto v = abrir<frmRepLibroAuxiliar>("mnu_libroauxiliar");
        // The window comes up preset to March 2025. Other tests rely on it: they press "Imprimir"
        // without choosing a period.
        QCOMPARE(v->cmbMes->currentText(), QStringLiteral("MARZO"));
        QCOMPARE(v->txtAno->text(), QStringLiteral("2025"));
        QVERIFY(v->chkConsolidado->isEnabled());
        QVERIFY(!v->chkConsolidado->isChecked());
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Imprimir")));
        v->txtAno->clear();
        // Keys are typed one by one so that the filter sees them. The letters drop out, leaving 2,
        // 0, 2, 4, 5, and the fifth digit no longer fits.
        QTest::keyClicks(v->txtAno, QStringLiteral("2a02x45"));
        QCOMPARE(v->txtAno->text(), QStringLiteral("2024"));  // digits only, four at most
        // Account boxes take digits, so "11-0a5" becomes 1105, and the "to" box follows the "from"
        // box while typing. The reverse edit below adds a 9 to the "to" box alone.
        QTest::keyClicks(v->cuentas.desde, QStringLiteral("11-0a5"));
        QCOMPARE(v->cuentas.desde->text(), QStringLiteral("1105"));
        QCOMPARE(v->cuentas.hasta->text(), QStringLiteral("1105"));
        QTest::keyClicks(v->cuentas.hasta, QStringLiteral("9"));
        QCOMPARE(v->cuentas.hasta->text(), QStringLiteral("11059"));
        // Third party codes may hold letters and hyphens, so here nothing is filtered out.
        QTest::keyClicks(v->terceros.desde, QStringLiteral("J-1a"));
        QCOMPARE(v->terceros.hasta->text(), QStringLiteral("J-1a"));
        QCOMPARE(v->terceros.desde->maxLength(), 15);
        QCOMPARE(v->cuentas.desde->maxLength(), 12);
        // Enter in the year box moves on.
        enFoco(v.get(), v->txtAno);
        QTest::keyClick(v->txtAno, Qt::Key_Return);
        QTRY_VERIFY(v->chkConsolidado->hasFocus());
        // A branch: "Consolidado" disabled.
        prueba::sesionEn(QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
        auto b = abrir<frmRepLibroAuxiliar>("mnu_libroauxiliar");
        QVERIFY(!b->chkConsolidado->isEnabled());
        // setChecked() works on a disabled box as well, so the tick is really there. consolidado()
        // and the query must still answer false, or a branch could read the lines of its group.
        b->chkConsolidado->setChecked(true);
        QVERIFY(!b->consolidado());
        QCOMPARE(b->consulta(2025).consolidado, false);
    }

    // The range lookups: the statement, the pattern and "SinMsj", the
    // chosen code and the focus; a cancelled list keeps the text selected.
    void busquedas_por_rango()
    {
        sesion().ModoReporte = 1;
        auto v = abrir<frmRepLibroAuxiliar>("mnu_libroauxiliar");
        // The answer has the shape of a row of the list: code, name and the colour column. The
        // code is what ends up in the box.
        v->fijarListaBusqueda(lista({"1101", "CAJA", "1"}));
        v->cuentas.desde->setText(QStringLiteral("1"));
        enFoco(v.get(), v->cuentas.desde);
        // Enter in a filled box searches by prefix: "1" becomes the pattern "1%". The chosen 1101
        // goes into both boxes and the focus moves to the "to" box.
        QTest::keyClick(v->cuentas.desde, Qt::Key_Return);
        QCOMPARE(sqlVistos_.last(), sqlBuscarCuentaRango(true));
        QVERIFY(sqlVistos_.last().contains(QLatin1String("WHERE Codigo LIKE ?")));
        QCOMPARE(valoresVistos_.last(), (QVariantList{QStringLiteral("1%"), QStringLiteral("SinMsj")}));
        QCOMPARE(v->cuentas.desde->text(), QStringLiteral("1101"));
        QCOMPARE(v->cuentas.hasta->text(), QStringLiteral("1101"));
        QTRY_VERIFY(v->cuentas.hasta->hasFocus());
        // An empty box lists every account; nothing chosen keeps the text.
        v->fijarListaBusqueda(lista({"", "", ""}));
        // With the box empty the statement without a condition is used, so there is no pattern to
        // bind and "SinMsj" is the single value passed.
        v->cuentas.hasta->clear();
        v->cuentas.hasta->setFocus();
        QTest::keyClick(v->cuentas.hasta, Qt::Key_Return);
        QCOMPARE(sqlVistos_.last(), sqlBuscarCuentaRango(false));
        QCOMPARE(valoresVistos_.last(), QVariantList{QStringLiteral("SinMsj")});
        // The pattern is upper-cased to "T%", but the box keeps the "t" as typed. The list still
        // answers with empty strings, which counts as nothing chosen: the focus stays and the text
        // is selected, ready to be typed over.
        v->terceros.desde->setText(QStringLiteral("t"));
        v->terceros.desde->setFocus();
        QTest::keyClick(v->terceros.desde, Qt::Key_Return);
        QCOMPARE(sqlVistos_.last(), sqlBuscarTerceroRango(true));
        QVERIFY(sqlVistos_.last().contains(QLatin1String("Codigo <> '*'")));
        QCOMPARE(valoresVistos_.last(), (QVariantList{QStringLiteral("T%"), QStringLiteral("SinMsj")}));
        QCOMPARE(v->terceros.desde->text(), QStringLiteral("t"));
        QTRY_VERIFY(v->terceros.desde->hasFocus());
        QTRY_COMPARE(v->terceros.desde->selectedText(), QStringLiteral("t"));
        // The statements themselves, on the database: the colour column,
        // no '*' third party.
        const Recordset cuentas = c().consultar(sqlBuscarCuentaRango(true), {QStringLiteral("1%")});
        // The three accounts are 1, 1101 and 1102. The statement runs here with the pattern alone,
        // so the "SinMsj" that the window passes along is not a value for a placeholder.
        QCOMPARE(cuentas.cantidad(), 3);
        QCOMPARE(cuentas.valor(0, 2).toInt(), 0);  // "1" has children
        QCOMPARE(cuentas.valor(1, 2).toInt(), 1);
        // T1 and T2; the '*' row is left out by the statement.
        QCOMPARE(c().consultar(sqlBuscarTerceroRango(false)).cantidad(), 2);
    }

    // Bad input gets its message and runs nothing.
    void entradas_rechazadas()
    {
        sesion().ModoReporte = 1;
        auto v = abrir<frmRepLibroAuxiliar>("mnu_libroauxiliar");
        // An emptied year must stop the run before the query. The audit count of 0 after each
        // rejection shows that no report was reached.
        v->txtAno->clear();
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Debe seleccionar un año!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        QCOMPARE(auditorias(), 0);

        auto a = abrir<frmRepLibroAuxiliarAnalitico>("mnu_libroauxiliaranual");
        // The months are listed from January at index 0, so this asks for May to March.
        a->cmbDesde->setCurrentIndex(4);
        a->cmbHasta->setCurrentIndex(2);
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Mes desde debe ser menor o igual a mes hasta!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
        QCOMPARE(auditorias(), 0);

        // The account box starts out empty and this window requires an account, so pressing
        // "Imprimir" straight after opening is enough to be rejected.
        auto i = abrir<frmRepLibroAuxiliarIva>("mnu_libroauxiliariva");
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Debe seleccionar una cuenta!"));
        QCOMPARE(auditorias(), 0);
    }

    // A failed statement and a layout that cannot be shown are told, each
    // with its own message, critical icon, title "Error".
    void fallos()
    {
        sesion().ModoReporte = 1;
        auto v = abrir<frmRepLibroAuxiliar>("mnu_libroauxiliar");
        // The rows are read without trouble here; it is the layout that is missing from the
        // folder. This gives the message about showing the report.
        sesion().RutaReporteActual = carpeta_.path();  // holds no layout
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Reporte no pudo ser visualizado! Intentelo de nuevo!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
        // The default layout folder has to be back before the second half, so that the failure
        // below can come from the database alone.
        sesion().RutaReporteActual.clear();
        // Without its table the ledger's statement fails. The message names the kind of failure,
        // and its detail carries the table's name.
        c().ejecutar(QStringLiteral("ALTER TABLE DOCUMENTO RENAME TO DOCUMENTO_APARTE"));
        // Drops the message of the first failure, so that the count of 1 below speaks for the
        // second one.
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QCOMPARE(Mensajes::registrados().size(), 1);
        QVERIFY(Mensajes::ultimoTexto().startsWith(QStringLiteral("A la base de datos le falta una tabla")));
        QVERIFY(Mensajes::registrados().last().detalle.contains(QLatin1String("DOCUMENTO"), Qt::CaseInsensitive));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
        // Neither failure may leave a preview window behind.
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }

    // Every window previews its report from its node.
    void vista_previa_data()
    {
        // The column names must match the variables fetched in vista_previa(), since QFETCH looks
        // them up by name.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("nodo");
        QTest::addColumn<QString>("reporte");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("anual") << "frmRepLibroAuxiliarAnalitico" << "mnu_libroauxiliaranual" << "crpAuxiliarExpandido.rpt"
                               << "Libro Auxiliar (Anual)";
        // The yearly and the detailed window share one title, so the layout's file name and the
        // orientation are what tell their reports apart.
        QTest::newRow("detallado") << "frmRepLibroAuxiliarDetallado" << "mnu_libroauxiliardetallado"
                                   << "crpauxiliardetallado.rpt" << "Libro Auxiliar (Anual)";
        QTest::newRow("por empresa") << "frmRepLibroAuxiliarIva" << "mnu_libroauxiliariva" << "crpAuxiliar.rpt"
                                     << "Libro Auxiliar";
    }
    void vista_previa()
    {
        QFETCH(QString, forma);
        QFETCH(QString, nodo);
        QFETCH(QString, reporte);
        QFETCH(QString, titulo);
        // The window's class is known here as a name from the data row, not as a type, so abrir()
        // cannot be used and its steps are done by hand: node, creation, loading, showing. The
        // node is set before the window is created.
        sesion().NodoActual = nodo;
        std::unique_ptr<Ventana> w(RegistroVentanas::instancia().crear(forma));
        auto* v = qobject_cast<VentanaReporte*>(w.get());
        QVERIFY(v);
        v->cargar();
        v->show();
        // pulsar() works on this window, so it must be set before "Imprimir" is pressed.
        activa_ = v;
        // This window refuses to print without an account, as entradas_rechazadas() checks.
        if (auto* i = qobject_cast<frmRepLibroAuxiliarIva*>(v))
            i->txtDesdeCta->setText(QStringLiteral("1101"));
        captura(v, qPrintable(forma));
        pulsar("Imprimir");
        // Checked ahead of the report so that a failed run shows the text of its message and not
        // just a wrong file name.
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(ultimoReporte(), reporte);
        QCOMPARE(MotorReportes::instancia().ultimo()->titulo(), titulo);
        QVERIFY(MotorReportes::instancia().ultimo()->texto().contains(QLatin1String("Cuenta: 1101")));
        // The expected orientation follows from the form's name: of the three rows, the one ending
        // in "Detallado" prints in landscape.
        QCOMPARE(MotorReportes::instancia().ultimo()->orientacion(),
                 forma.endsWith(QLatin1String("Detallado")) ? Orientacion::Horizontal : Orientacion::Vertical);
    }

    // The branch ledger offers the companies of the group the user may
    // open, the current one chosen at first, and orders by document or date.
    void libro_por_empresa()
    {
        // J-9 is its own parent and so forms another group, which must stay out of the list. S-2
        // belongs to J-1 and sorts first by name.
        prueba::empresa(c(), QStringLiteral("J-9"), QStringLiteral("J-9"), QStringLiteral("OTRO GRUPO"));
        prueba::empresa(c(), QStringLiteral("S-2"), QStringLiteral("J-1"), QStringLiteral("ALFA SUCURSAL"));
        auto v = abrir<frmRepLibroAuxiliarIva>("mnu_libroauxiliariva");
        QCOMPARE(v->cmbSucursal->count(), 3);  // the group, by name; not J-9
        QCOMPARE(v->cmbSucursal->itemText(0), QStringLiteral("ALFA SUCURSAL"));
        // The box shows names but is bound to company codes; the session's company J-1 is selected
        // although it is not the first entry.
        QCOMPARE(v->cmbSucursal->textoLigado().toString(), QStringLiteral("J-1"));
        QVERIFY(v->optCriterioOrdenamiento[0]->isChecked());
        QCOMPARE(v->orden(), VarianteLibro::Orden::Documento);
        v->optCriterioOrdenamiento[1]->setChecked(true);
        QCOMPARE(v->orden(), VarianteLibro::Orden::Fecha);
        // A user who is no administrator sees his own companies only.
        prueba::usuario(c(), QStringLiteral("ANA"), QStringLiteral("CONTADORES"));
        // ANA is given one company inside the current group and one outside it. J-9 falls out
        // because of the group and J-1 because she has no row for it, which leaves S-1.
        c().ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S-1', 'J-1'), "
                                    "('ANA', 'J-9', 'J-9')"));
        // The user is stored as ANA and signs in as "ana"; the one company found shows that the
        // case makes no difference.
        sesion().UsuarioActual = QStringLiteral("ana");
        auto a = abrir<frmRepLibroAuxiliarIva>("mnu_libroauxiliariva");
        QCOMPARE(a->cmbSucursal->count(), 1);
        QCOMPARE(a->cmbSucursal->itemText(0), QStringLiteral("LIBRANTA VALENCIA"));
        QVERIFY(a->cmbSucursal->textoLigado().isNull());  // the current company is not his
        // Digits only in the account box; Enter looks the account up.
        a->fijarListaBusqueda(lista({"1101", "CAJA", "1"}));
        // The x is filtered out, so the box holds "11" and the lookup on Enter searches for "11%".
        QTest::keyClicks(a->txtDesdeCta, QStringLiteral("1x1"));
        QCOMPARE(a->txtDesdeCta->text(), QStringLiteral("11"));
        enFoco(a.get(), a->txtDesdeCta);
        QTest::keyClick(a->txtDesdeCta, Qt::Key_Return);
        QCOMPARE(a->txtDesdeCta->text(), QStringLiteral("1101"));
        QCOMPARE(valoresVistos_.last(), (QVariantList{QStringLiteral("11%"), QStringLiteral("SinMsj")}));
    }

    // The export: the dialog's name with its extension, the workbook read
    // back, an existing file left alone, a cancelled dialog, no rows.
    void exportacion()
    {
        // One of the lines below names third party XX, which has no row of its own; with foreign
        // keys enforced it could not be stored.
        prueba::sinClavesForaneas(c());
        auto x = [&](Linea l) { prueba::linea(c(), l); };
        // These two lines agree in voucher, account, third party, document and document date, and
        // the export joins them into one row. They differ in amount, description and further
        // documents, which the checks on row 5 look at.
        x({.tipo = "010", .numero = "9999999999", .linea = 1, .cuenta = "1102", .fecha = {2025, 3, 7}, .tercero = "T1",
           .monto = 1234, .descripcion = "A", .documento = "F-9", .documento2 = "D2", .fechaDoc = {2025, 3, 1}});
        x({.tipo = "010", .numero = "9999999999", .linea = 2, .cuenta = "1102", .fecha = {2025, 3, 7}, .tercero = "T1",
           .monto = 1, .descripcion = "B", .documento = "F-9", .documento3 = "D3", .fechaDoc = {2025, 3, 1}});
        x({.tipo = "016", .numero = "0000123", .cuenta = "1102", .fecha = {2025, 3, 10}, .tercero = "T2", .monto = 2});
        x({.tipo = "099", .numero = "7", .cuenta = "1102", .fecha = {2025, 3, 31}, .tercero = "XX", .monto = 5});
        // A line of the branch S-1 that consolidates into J-1. It reaches the parent's workbook
        // because "Consolidado" is ticked, and later it is the one line the branch exports by
        // itself.
        x({.empresa = "S-1", .tipo = "010", .numero = "1", .cuenta = "1102", .fecha = {2025, 3, 8}, .tercero = "T2",
           .monto = -3, .empresaConsolidacion = "J-1"});
        QString elegido, filtroVisto, carpetaVista;
        int dialogos = 0;
        QString abierto;
        // dialogoGuardar() returns a static hook by reference, so assigning to it replaces the
        // dialog for any window of this class. The lambda captures locals of this test by
        // reference, which is why both hooks are emptied at the end.
        frmExpLibroAuxiliarDetallado::dialogoGuardar() = [&](QWidget*, const QString& carpeta, const QString& filtro) {
            ++dialogos;
            filtroVisto = filtro;
            carpetaVista = carpeta;
            return elegido;
        };
        // Lets the test decide whether the system finds a program for the file; the path is
        // recorded either way.
        bool hayPrograma = true;
        frmExpLibroAuxiliarDetallado::abrirArchivo() = [&](const QString& r) {
            abierto = r;
            return hayPrograma;
        };

        QTemporaryDir carpeta;
        auto v = abrir<frmExpLibroAuxiliarDetallado>("mnu_explibroauxiliar");
        QVERIFY(v->operaciones() == VentanaRegistro::Operaciones(VentanaRegistro::OpAprobar));
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        // January as first month brings in the '999' line of January 1. The last month stays as
        // loaded.
        v->cmbDesde->setCurrentIndex(0);
        v->chkConsolidado->setChecked(true);
        captura(v.get(), "frmExpLibroAuxiliarDetallado");
        // Given without an extension; the export adds ".xlsx" before writing.
        elegido = carpeta.filePath(QStringLiteral("libro"));
        pulsar("Aprobar");
        const QString ruta = carpeta.filePath(QStringLiteral("libro.xlsx"));
        QCOMPARE(filtroVisto, QStringLiteral("Excel (*.xlsx)"));
        // The dialog proposes the book's name in the documents folder.
        QCOMPARE(QFileInfo(carpetaVista).fileName(), QStringLiteral("Libro Auxiliar (Anual Detallado).xlsx"));
        QCOMPARE(QFileInfo(carpetaVista).absolutePath(), CarpetaDocumentos());
        // No answer was arranged for the question, and the file was opened, so the register
        // answers Yes unless told otherwise.
        QCOMPARE(abierto, ruta);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea abrir el archivo generado...?"));
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        // Hidden files are listed too, so a temporary file left over from writing would show up
        // here.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"libro.xlsx"});

        const prueba::LibroLeido h(ruta);
        QVERIFY(h.abierto());
        // The table starts at B2: heading i goes to column B + i, so the first is in B2 and the
        // second in C2. Column A and row 1 stay empty.
        const QStringList titulos = ExportacionLibro::encabezados();
        for (int i = 0; i < titulos.size(); ++i) {
            const QString ref = QString(QChar(u'B' + i)) + QStringLiteral("2");
            QCOMPARE(h.texto(ref), titulos[i]);
            QVERIFY2(h.celda(ref).negrita, qPrintable(ref));
        }
        QVERIFY(!h.existe(QStringLiteral("A2")) && !h.existe(QStringLiteral("B1")));
        // Rows: 1101 T1 ('999', March 5), 1102 T1 (the two lines of
        // voucher 9999999999 as one row), 1102 T2 (S-1, then voucher
        // 0000123), 2101 T2; the line of a third party without its row is
        // left out.
        QCOMPARE(h.filas(), 8);
        // Six data rows follow the headings in row 2, so they take rows 3 to 8: 3 and 4 for 1101,
        // 5 to 7 for 1102, 8 for 2101.
        QCOMPARE(h.texto(QStringLiteral("D3")), QStringLiteral("1101"));
        QCOMPARE(h.texto(QStringLiteral("I3")), QStringLiteral("999"));
        QVERIFY(!h.existe(QStringLiteral("B3")));  // '0': no consolidation
        // Dates are stored as numbers with a date format, not as text, so a spreadsheet can sort
        // and calculate with them.
        QCOMPARE(h.celda(QStringLiteral("G3")).tipo, QStringLiteral("n"));
        QCOMPARE(h.celda(QStringLiteral("G3")).formato, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(h.texto(QStringLiteral("G3")), QStringLiteral("45658"));  // 2025-01-01
        // This line has no document date. The cell is then written as text holding one space,
        // which is why its type is "s" and not "n".
        QCOMPARE(h.texto(QStringLiteral("H3")), QStringLiteral(" "));
        QCOMPARE(h.celda(QStringLiteral("H3")).tipo, QStringLiteral("s"));
        const int f = 5;  // the row of voucher 9999999999
        auto en = [&](char col) { return h.celda(QString(QLatin1Char(col)) + QString::number(f)); };
        QCOMPARE(en('D').valor, QStringLiteral("1102"));
        QCOMPARE(en('E').valor, QStringLiteral("T1"));
        QCOMPARE(en('F').valor, QStringLiteral("ALFA"));
        // 59 days after the 45658 of January 1: 31 for January and 28 for February.
        QCOMPARE(en('H').valor, QStringLiteral("45717"));  // 2025-03-01
        QCOMPARE(en('H').formato, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(en('J').tipo, QStringLiteral("n"));
        // 9999999999 does not fit in 32 bits, so the voucher number must go through a wider type
        // on its way to the cell.
        QCOMPARE(en('J').valor.toDouble(), 9999999999.0);
        // The joined row gathers what its lines hold: D2 comes from the first and D3 from the
        // second.
        QCOMPARE(en('M').valor, QStringLiteral("D2"));
        QCOMPARE(en('N').valor, QStringLiteral("D3"));
        QCOMPARE(en('O').tipo, QStringLiteral("n"));
        // Debits of the joined row: 1234 + 1 = 1235. The credit column holds a numeric 0, not an
        // empty cell.
        QCOMPARE(en('O').valor.toDouble(), 1235.0);
        QCOMPARE(en('P').valor.toDouble(), 0.0);
        QCOMPARE(en('Q').valor, QStringLiteral("ANA"));
        QCOMPARE(en('R').valor, QStringLiteral("B"));
        QCOMPARE(h.texto(QStringLiteral("B6")), QStringLiteral("J-1"));
        QCOMPARE(h.texto(QStringLiteral("C6")), QStringLiteral("S-1"));
        // The line's amount is -3; the credit column shows it without its sign.
        QCOMPARE(h.celda(QStringLiteral("P6")).valor.toDouble(), 3.0);
        QCOMPARE(h.celda(QStringLiteral("J7")).valor.toDouble(), 123.0);  // leading zeros drop
        QCOMPARE(h.texto(QStringLiteral("D8")), QStringLiteral("2101"));

        // The same name again: refused, the file untouched.
        QFile archivo(ruta);
        // The size is taken before the second attempt, to compare with afterwards.
        const qint64 tamano = archivo.size();
        elegido = ruta;
        Mensajes::limpiarRegistro();
        abierto.clear();
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El archivo ya existe...!"));
        // One message means that the question about opening the file was not asked after the
        // refusal.
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(QFile(ruta).size(), tamano);
        QVERIFY(abierto.isEmpty());
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        // Cancelled dialog: nothing written, nothing said.
        elegido.clear();
        Mensajes::limpiarRegistro();
        pulsar("Aprobar");
        QVERIFY(Mensajes::registrados().isEmpty());
        // Answering No leaves the file closed.
        elegido = carpeta.filePath(QStringLiteral("otro.XLSX"));
        // Answers the next question with No. The upper-case extension in the chosen name is
        // accepted as it stands, so the file exists under exactly that name.
        Mensajes::responderCon({BtnNo});
        pulsar("Aprobar");
        QVERIFY(QFile::exists(elegido));
        QVERIFY(abierto.isEmpty());
        // Yes on a machine without a program for workbooks: said, with the file's place.
        hayPrograma = false;
        elegido = carpeta.filePath(QStringLiteral("sin-programa.xlsx"));
        Mensajes::limpiarRegistro();
        pulsar("Aprobar");
        // The opener was called with the path and reported failure; the message follows from its
        // false result.
        QCOMPARE(abierto, elegido);
        QCOMPARE(Mensajes::ultimoTexto(), MensajeSinPrograma(elegido));
        QVERIFY(Mensajes::ultimoTexto().contains(elegido));
        hayPrograma = true;
        // A first month after the last: no row, no dialog, no message.
        const int antes = dialogos;
        // Index 5 is June, later than the last month, so the query finds no row. The dialog count
        // stays put because the rows are read before a name is asked for.
        v->cmbDesde->setCurrentIndex(5);
        Mensajes::limpiarRegistro();
        pulsar("Aprobar");
        QCOMPARE(dialogos, antes);
        QVERIFY(Mensajes::registrados().isEmpty());
        // A branch exports its own lines only.
        v->cmbDesde->setCurrentIndex(0);
        // `v` remains open under the old session; the window opened next is the one that takes on
        // the branch.
        prueba::sesionEn(QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
        auto s = abrir<frmExpLibroAuxiliarDetallado>("mnu_explibroauxiliar");
        s->cmbDesde->setCurrentIndex(0);
        s->chkConsolidado->setChecked(true);
        elegido = carpeta.filePath(QStringLiteral("sucursal.xlsx"));
        pulsar("Aprobar");
        // Row 1 is empty, row 2 has the headings and row 3 the single line of S-1, despite the
        // tick on "Consolidado".
        QCOMPARE(prueba::LibroLeido(elegido).filas(), 3);

        frmExpLibroAuxiliarDetallado::dialogoGuardar() = {};
        frmExpLibroAuxiliarDetallado::abrirArchivo() = {};
    }

    // A workbook that cannot be written leaves no file and says why.
    void exportacion_fallida()
    {
        // "12A" can be stored as a voucher number in the database but not turned into the numeric
        // cell the workbook needs.
        prueba::linea(c(), {.tipo = "010", .numero = "12A", .fecha = {2025, 3, 9}, .monto = 1});
        // The query is built by a lambda called on the spot. It covers the whole of 2025 for J-1,
        // without consolidation.
        Recordset filas = ExportacionLibro(c()).lineas([] {
            ConsultaLibro q;
            q.ano = 2025;
            q.mesDesde = 1;
            q.mesHasta = 12;
            q.empresa = q.matriz = QStringLiteral("J-1");
            return q;
        }());
        // Three lines from init() and the one above: reading succeeds, so the failure has to come
        // from writing.
        QCOMPARE(filas.cantidad(), 4);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("fallido.xlsx"));
        const Resultado r = ExportacionLibro::escribir(filas, ruta);
        QVERIFY(!r);
        // The message names the offending voucher number, so the user can find the line.
        QVERIFY(r.mensaje().contains(QLatin1String("12A")));
        QCOMPARE(r.icono(), Icono::Exclamacion);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        // The failed attempt leaves neither the workbook nor a hidden temporary file in the
        // folder.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Another extension is kept and ".xlsx" is added after it, while ".Xlsx" counts as present
        // in any case. An empty name stays empty, so a cancelled dialog is not turned into a file
        // called ".xlsx".
        QCOMPARE(ExportacionLibro::conExtension(QStringLiteral("/x/a.xls")), QStringLiteral("/x/a.xls.xlsx"));
        QCOMPARE(ExportacionLibro::conExtension(QStringLiteral("/x/a.Xlsx")), QStringLiteral("/x/a.Xlsx"));
        QCOMPARE(ExportacionLibro::conExtension(QString()), QString());
    }
};

LIBRANTA_DB_TEST(PruebaVentanasLibros)
#include "ventanas_test.moc"
