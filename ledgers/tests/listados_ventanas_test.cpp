/*
 * Opens the accounting report windows and checks what they load, accept, refuse and print, against
 * a seeded database that init opens before each test and cleanup closes after it. A test opens a
 * window from its menu node, fills its boxes and presses a toolbar button. The outcome is then
 * read from shared places: the message log, the report engine's last report and open views, and
 * the audit table. Since those places outlive a window, tests clear the message log before a press
 * they count, and cleanup closes the views before the database goes.
 */
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>

#include "ledgers/frmlistados.h"
#include "ledgers/tests/datos_prueba.h"
#include "testkit/ventanas.h"
#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

using namespace lib;
using prueba::contar;

namespace {

// One menu entry: the node code that is clicked, the title passed with the click, and the object
// name the opened window must carry.
struct Nodo {
    const char* codigo;
    const char* titulo;
    const char* forma;
};
// The menu test walks this table, but its SQL list, its total of 12 and its 6 open windows are
// written out by hand, so a new entry here means changing those as well.
const Nodo kNodos[] = {{"mnu_replibrodiario", "Libro Diario", "frmRepLibroDiario"},
                       {"mnu_controlpago", "Control de Pago", "frmRepControlPago"},
                       {"mnu_impcomprobantes", "Reimprimir Comprobantes", "frmRepImpComp"},
                       {"mnu_verificarcomp", "Verificar Comprobantes", "frmRepVerificacionComp"},
                       {"mnu_reptercero", "Listado de Terceros", "frmRepTercero"},
                       {"mnu_foliadolibro", "Foliado de Libro", "frmFoliadoDeLibro"}};

} // namespace

// The windows of the books and listings as a user drives them: from their
// menu nodes, through the record protocol's dispatcher, the lookup list
// answered by the test. With LIBRANTA_CAPTURAS set to a folder each window
// is saved there as a picture.
class PruebaVentanasListados : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    QStringList sqlVistos_;
    // Runs parallel to sqlVistos_: entry n holds the values bound to statement n, because lista()
    // appends to both on each call.
    QList<QVariantList> valoresVistos_;

    Conexion& c() { return Conexion::principal(); }

    // Hides the inherited template of the same name in order to add activar(), so a window is
    // already the active one when a test starts pressing buttons.
    template <class F>
    std::unique_ptr<F> abrir(const char* nodo)
    {
        auto v = AbreVentanas::abrir<F>(nodo);
        v->activar();
        return v;
    }
    // Used by the data-driven tests, where the window type is known only as text. The node is put
    // in the session before the window is created and loaded. An unknown form, or one that is not
    // a VentanaReporte, gives an empty pointer, which callers check with QVERIFY.
    std::unique_ptr<VentanaReporte> abrirPorNombre(const QString& forma, const QString& nodo)
    {
        sesion().NodoActual = nodo;
        std::unique_ptr<Ventana> w(RegistroVentanas::instancia().crear(forma));
        auto* v = qobject_cast<VentanaReporte*>(w.get());
        if (!v)
            return {};
        // Ownership passes to the pointer returned below; without the release both smart pointers
        // would delete the same window.
        w.release();
        v->cargar();
        v->show();
        v->activar();
        // A plain pointer that owns nothing. The window dies with the test's local pointer, so
        // cleanup sets this back to null.
        activa_ = v;
        return std::unique_ptr<VentanaReporte>(v);
    }
    ListaBusqueda lista(const QStringList& fila)
    {
        return [this, fila](const QString& sql, const QVariantList& v) {
            sqlVistos_ << sql;
            valoresVistos_ << v;
            return fila;
        };
    }
    // Asks creado() first, so a run in which no report engine exists yields an empty string
    // without touching the instance.
    QString ultimoReporte() const
    {
        return MotorReportes::creado() ? QFileInfo(MotorReportes::instancia().ultimaRuta()).fileName() : QString();
    }
    // Counts the whole table, so the expected 0, 1 or 2 hold only because each test starts with no
    // audit rows.
    qlonglong auditorias() { return contar(c(), QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")); }
    // Sets the named boxes of the window: "TxtAno=;TxtCodigo=010".
    static void fijar(QWidget* v, const QString& valores)
    {
        // Empty parts are skipped, so an empty string sets nothing and the window keeps the values
        // it loaded with.
        for (const QString& par : valores.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Qt matches object names by exact case, so txtAno and TxtAno are different boxes; the
            // data rows must spell the name as the window does.
            auto* caja = v->findChild<QLineEdit*>(par.section(QLatin1Char('='), 0, 0));
            QVERIFY2(caja, qPrintable(par));
            // Takes everything after the first equals sign, later ones included: "txtAno=2025 OR
            // 1=1" puts "2025 OR 1=1" in the box, and "txtAno=" empties it. setText sends no key
            // events, so whatever a window does to typed keys is not exercised here.
            caja->setText(par.section(QLatin1Char('='), 1));
        }
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // The row counts expected in vista_previa_data come from this data. March 2025, the month the
    // windows load with, holds two balanced vouchers of two lines each: 010 with 40 and -40, and
    // 002 with 5 and -5.
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        prueba::usuario(c(), QStringLiteral("ANA"), QStringLiteral("CONTADORES"));
        // Flags the account used by the -40 line of third party T2, which is the single row
        // expected from the payment control report.
        c().ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET ControlPago = 1 WHERE Codigo = '2101'"));
        c().ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('002', 'EGRESOS')"));
        // Dated in January, so it must stay out of the March listings; if it leaked in, the daily
        // book would show 5 rows instead of 4.
        prueba::linea(c(), {.tipo = "999", .fecha = {2025, 1, 1}, .monto = 100});
        prueba::linea(c(), {.tipo = "010", .numero = "0000000003", .fecha = {2025, 3, 5}, .monto = 40});
        prueba::linea(c(), {.tipo = "010", .numero = "0000000003", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 5},
                            .tercero = "T2", .monto = -40});
        prueba::linea(c(), {.tipo = "002", .numero = "0000000001", .fecha = {2025, 3, 6}, .monto = 5});
        prueba::linea(c(), {.tipo = "002", .numero = "0000000001", .linea = 2, .cuenta = "1102", .fecha = {2025, 3, 6},
                            .monto = -5});
        // One test object serves all the tests, so the recorded lookups have to be emptied between
        // them.
        sqlVistos_.clear();
        valoresVistos_.clear();
    }
    // Runs after the test's own windows are destroyed. Previews are closed while the database is
    // still open, and the engine is left alone if nothing has created it.
    void cleanup()
    {
        activa_ = nullptr;
        if (MotorReportes::creado())
            MotorReportes::instancia().cerrarVistas();
        prueba::cerrarBaseDeLibros(c());
    }

    // Each node of the fresh menu opens its window, with its toolbar.
    void menu_y_derechos()
    {
        for (const Nodo& n : kNodos) {
            // The foliation window works with Aprobar where the others have Imprimir; the
            // data-driven tests make the same choice when they press the button.
            const QStringList esperadas = QLatin1String(n.forma) == QLatin1String("frmFoliadoDeLibro")
                                              ? QStringList{"Aprobar", "Salir"}
                                              : QStringList{"Imprimir", "Salir"};
            QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QLatin1String(n.codigo)), esperadas);
        }
        // Twelve is an average of two rows for each of the six codes, so an extra or missing grant
        // on the fresh menu shows up here.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_replibrodiario', "
                                            "'mnu_controlpago', 'mnu_impcomprobantes', 'mnu_verificarcomp', "
                                            "'mnu_reptercero', 'mnu_foliadolibro')")),
                 12);
        // Empties the hook for the active window before the main window is built, so the menu
        // clicks do not run with the one set in initTestCase. It is set again at the end, because
        // the tests that follow depend on it.
        Protocolo::principal().ventanaActiva = {};
        frmPrincipal p;
        p.cargar(false);
        for (const Nodo& n : kNodos) {
            p.clicMenu(QLatin1String(n.codigo), QLatin1String(n.titulo));
            QMdiSubWindow* s = p.area()->activeSubWindow();
            // The form name is the failure text, which tells which entry of the table opened
            // nothing.
            QVERIFY2(s, n.forma);
            QCOMPARE(s->widget()->objectName(), QLatin1String(n.forma));
            captura(s->widget(), QLatin1String(n.forma));
        }
        // The windows stay open side by side during the loop, so each click must have added one
        // and reused none.
        QCOMPARE(p.area()->subWindowList().size(), 6);
        p.cerrarHijas();
        seguirVentanaActiva();
    }

    // What the windows show at load, for a head company and for a branch.
    void carga()
    {
        auto d = abrir<frmRepLibroDiario>("mnu_replibrodiario");
        QCOMPARE(d->windowTitle(), QStringLiteral("Libro Diario"));
        QCOMPARE(d->cmbMes->currentText(), QStringLiteral("MARZO"));
        QCOMPARE(d->txtAno->text(), QStringLiteral("2025"));
        QVERIFY(d->CheckMostrar->isChecked());
        QVERIFY(d->chkConsolidado->isChecked() && d->chkConsolidado->isEnabled());
        QVERIFY(d->tlbregistro()->visibleYHabilitado(QStringLiteral("Imprimir")));
        QVERIFY(d->consulta().consolidado && d->consulta().detalle);
        // The year is read from the leading digits up to the first other character, so "20x5"
        // gives 20 and not 205 or 0.
        d->txtAno->setText(QStringLiteral("20x5"));
        QCOMPARE(d->consulta().ano, 20);
        auto p = abrir<frmRepControlPago>("mnu_controlpago");
        QVERIFY(p->chkConsolidado->isChecked() && p->chkConsolidado->isEnabled());
        QCOMPARE(p->txtAno->maxLength(), 12);
        // Switches the session to a branch. The check boxes take their state at load, so new
        // windows are opened to see it: consolidation must now be both off and disabled. The
        // windows opened further down also run under this session.
        prueba::sesionEn(QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
        auto ds = abrir<frmRepLibroDiario>("mnu_replibrodiario");
        QVERIFY(!ds->chkConsolidado->isChecked() && !ds->chkConsolidado->isEnabled());
        QVERIFY(!ds->consulta().consolidado);
        auto ps = abrir<frmRepControlPago>("mnu_controlpago");
        QVERIFY(!ps->chkConsolidado->isChecked() && !ps->chkConsolidado->isEnabled());

        auto f = abrir<frmFoliadoDeLibro>("mnu_foliadolibro");
        QCOMPARE(f->TxtInicial->text(), QStringLiteral("1"));
        QCOMPARE(f->TxtFinal->text(), QStringLiteral("1000"));
        QVERIFY(f->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        QVERIFY(!f->picTerm->isVisible());
        // Typed key by key, since the conversion to capitals is a reaction to input.
        QTest::keyClicks(f->TxtLibro, QStringLiteral("Diario de 2025"));
        QCOMPARE(f->TxtLibro->text(), QStringLiteral("DIARIO DE 2025"));
        // The box already holds "1"; the letter is dropped and the 2 is appended, giving "12".
        QTest::keyClicks(f->TxtInicial, QStringLiteral("a2"));
        QCOMPARE(f->TxtInicial->text(), QStringLiteral("12"));

        auto t = abrir<frmRepTercero>("mnu_reptercero");
        QVERIFY(t->optCodigo->isChecked());
        // The letter and the dash are dropped, leaving "12", and the lower bound is copied to the
        // upper one as it is typed.
        QTest::keyClicks(t->txtDesde, QStringLiteral("J1-2"));
        QCOMPARE(t->txtDesde->text(), QStringLiteral("12"));
        QCOMPARE(t->txtHasta->text(), QStringLiteral("12"));
    }

    // The voucher-type lookup and the number boxes of the reprint.
    void reimpresion_controles()
    {
        auto v = abrir<frmRepImpComp>("mnu_impcomprobantes");
        QCOMPARE(v->TxtAno->text(), QStringLiteral("2025"));
        QCOMPARE(v->cmbMes->currentText(), QStringLiteral("MARZO"));
        v->fijarListaBusqueda(lista({"016", "VENTAS DE MERCANCIA"}));
        // Focus is checked below, and a widget can take it only in an active window, so the window
        // must be on screen before the click.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QTest::mouseClick(v->btnComprobante, Qt::LeftButton);
        QCOMPARE(sqlVistos_.last(), sqlBuscarTipoReimpresion());
        // The lookup statement binds no values, so an empty list is the right record here, not a
        // missing one.
        QVERIFY(valoresVistos_.last().isEmpty());
        QCOMPARE(v->TxtCodigo->text(), QStringLiteral("016"));
        QCOMPARE(v->TxtNombre->text(), QStringLiteral("VENTAS DE MERCANCIA"));
        // Focus can arrive through the event loop, so this check retries instead of looking once.
        QTRY_VERIFY(v->TxtDesde->hasFocus());
        // A row of empty strings is the answer when nothing was chosen; the type picked before,
        // 016, must survive it.
        v->fijarListaBusqueda(lista({"", ""}));
        v->BuscarComprobante();
        QCOMPARE(v->TxtCodigo->text(), QStringLiteral("016"));
        QTest::keyClicks(v->TxtDesde, QStringLiteral("1a2"));
        QCOMPARE(v->TxtDesde->text(), QStringLiteral("12"));
        QCOMPARE(v->TxtHasta->text(), QStringLiteral("12"));
        QVERIFY(v->consulta().conRango());
        // The range counts only while both boxes are filled; with the upper one cleared, the 12
        // left in the lower box no longer limits the query.
        v->TxtHasta->clear();
        QVERIFY(!v->consulta().conRango());
        QTest::keyClick(v->TxtDesde, Qt::Key_Return);
        QTRY_VERIFY(v->TxtHasta->hasFocus());
    }

    // Bad input gets its message and prints nothing.
    void entradas_rechazadas_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("nodo");
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("icono");
        QTest::addColumn<QString>("titulo");
        // The icons travel as int, a type QTest can already store and print, and are cast back the
        // same way for the comparison.
        const int excl = int(Icono::Exclamacion), crit = int(Icono::Critico);
        QTest::newRow("diario sin año") << "frmRepLibroDiario" << "mnu_replibrodiario" << "txtAno=" << "¡Debe seleccionar un año!"
                                        << excl << "Información";
        QTest::newRow("control sin año") << "frmRepControlPago" << "mnu_controlpago" << "txtAno="
                                         << "¡Debe seleccionar un año valido...!" << excl << "Información";
        // Four zeros are not empty text, so this row shows that the value of the year is checked
        // as well as its presence.
        QTest::newRow("control año 0") << "frmRepControlPago" << "mnu_controlpago" << "txtAno=0000"
                                       << "¡Debe seleccionar un año valido...!" << excl << "Información";
        QTest::newRow("reimpresión sin tipo") << "frmRepImpComp" << "mnu_impcomprobantes" << "TxtCodigo="
                                              << "¡Debe seleccionar un tipo de comprobante!" << crit << "Error";
        // The type is filled in so that the check on it passes and the one on the year is reached.
        QTest::newRow("reimpresión sin año") << "frmRepImpComp" << "mnu_impcomprobantes" << "TxtCodigo=010;TxtAno="
                                             << "¡Debe seleccionar un año valido...!" << crit << "Error";
        // Unlike the daily book, which reads 20 out of "20x5", this window refuses a year followed
        // by other text and does not use its leading digits.
        QTest::newRow("verificación, año con letras") << "frmRepVerificacionComp" << "mnu_verificarcomp"
                                                      << "txtAno=2025 OR 1=1" << "¡Debe seleccionar un año valido...!"
                                                      << crit << "Error";
        QTest::newRow("verificación sin año") << "frmRepVerificacionComp" << "mnu_verificarcomp" << "txtAno="
                                              << "¡Debe seleccionar un año valido...!" << crit << "Error";
        // The box gets a single space, which must count as empty.
        QTest::newRow("folio sin libro") << "frmFoliadoDeLibro" << "mnu_foliadolibro" << "TxtLibro= "
                                         << "¡El campo no debe estar vacío!" << excl << "Error";
        QTest::newRow("folio sin número") << "frmFoliadoDeLibro" << "mnu_foliadolibro" << "TxtLibro=DIARIO;TxtInicial="
                                          << "¡El campo debe ser tipo númerico!" << excl << "Error";
        QTest::newRow("folio al revés") << "frmFoliadoDeLibro" << "mnu_foliadolibro"
                                        << "TxtLibro=DIARIO;TxtInicial=5;TxtFinal=4"
                                        << "Numero final debe se mayor o igual al numero inicial..!" << excl << "Información";
        // The limit is on the number of pages, both ends included: 1301 - 1 + 1 = 1301, one over
        // 1300. High page numbers are fine, as the run from 1301 to 1304 in foliado() shows.
        QTest::newRow("folio 1301 páginas") << "frmFoliadoDeLibro" << "mnu_foliadolibro"
                                            << "TxtLibro=DIARIO;TxtInicial=1;TxtFinal=1301"
                                            << "El numero de paginas a foliar no debe execder de 1300 paginas..!" << excl
                                            << "Información";
    }
    void entradas_rechazadas()
    {
        QFETCH(QString, forma);
        QFETCH(QString, nodo);
        QFETCH(QString, valores);
        QFETCH(QString, mensaje);
        QFETCH(int, icono);
        QFETCH(QString, titulo);
        auto v = abrirPorNombre(forma, nodo);
        QVERIFY(v);
        fijar(v.get(), valores);
        // Cleared after opening and filling, so the count of one below belongs to the button press
        // alone.
        Mensajes::limpiarRegistro();
        pulsar(forma == QLatin1String("frmFoliadoDeLibro") ? "Aprobar" : "Imprimir");
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::ultimoTexto(), mensaje);
        QCOMPARE(int(Mensajes::registrados().last().icono), icono);
        QCOMPARE(Mensajes::registrados().last().titulo, titulo);
        QCOMPARE(auditorias(), 0);
        // An earlier test may have created the engine already, so its existence proves nothing;
        // what matters is that no view is open.
        QVERIFY(!MotorReportes::creado() || MotorReportes::instancia().vistas().isEmpty());
    }

    // Every window previews its layout from its node and writes its audit
    // row; the reprint takes the full layout for type 2, the half page
    // otherwise.
    void vista_previa_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("nodo");
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("reporte");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("filas");
        // Two lines from each of the two March vouchers.
        QTest::newRow("diario detallado") << "frmRepLibroDiario" << "mnu_replibrodiario" << "" << "crpLibroDiarioDet.rpt"
                                          << "Libro Diario" << 4;
        QTest::newRow("control de pago") << "frmRepControlPago" << "mnu_controlpago" << "" << "crpControldePagos.rpt"
                                         << "Control de Pago" << 1;
        QTest::newRow("reimpresión tipo 010") << "frmRepImpComp" << "mnu_impcomprobantes" << "TxtCodigo=010"
                                              << "crpComprobante_MEDIA.rpt" << "Comprobantes" << 2;
        // The number is given as 1 while the voucher is stored as 0000000001, and both of its
        // lines are still expected.
        QTest::newRow("reimpresión tipo 002") << "frmRepImpComp" << "mnu_impcomprobantes" << "TxtCodigo=002;TxtDesde=1"
                                              << "crpComprobante.rpt" << "Comprobantes" << 2;
        // Two rows for the two March vouchers, not four for their lines.
        QTest::newRow("verificación") << "frmRepVerificacionComp" << "mnu_verificarcomp" << "" << "crpVerificarComp.rpt"
                                      << "Verificar Comprobantes" << 2;
        QTest::newRow("terceros") << "frmRepTercero" << "mnu_reptercero" << "" << "crprepTercero.rpt" << "Terceros" << 2;
        // The first page keeps its loaded value of 1, so a last page of 3 gives three rows.
        QTest::newRow("foliado") << "frmFoliadoDeLibro" << "mnu_foliadolibro" << "TxtLibro=DIARIO;TxtFinal=3"
                                 << "crpFoliadoDeLibro.rpt" << "Foliado de Libros" << 3;
    }
    void vista_previa()
    {
        QFETCH(QString, forma);
        QFETCH(QString, nodo);
        QFETCH(QString, valores);
        QFETCH(QString, reporte);
        QFETCH(QString, titulo);
        QFETCH(int, filas);
        auto v = abrirPorNombre(forma, nodo);
        QVERIFY(v);
        fijar(v.get(), valores);
        Mensajes::limpiarRegistro();
        pulsar(forma == QLatin1String("frmFoliadoDeLibro") ? "Aprobar" : "Imprimir");
        // A message here means the report was refused; its text becomes the failure text.
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(ultimoReporte(), reporte);
        QCOMPARE(MotorReportes::instancia().ultimo()->titulo(), titulo);
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), filas);
        QCOMPARE(MotorReportes::instancia().vistas().size(), 1);
        QCOMPARE(auditorias(), 1);
        const Recordset a = c().consultar(QStringLiteral("SELECT Reporte, Criterio FROM AUDITORIAREPORTE"));
        // The audit row holds the name in capitals and without the half-page suffix, so
        // crpComprobante_MEDIA.rpt is logged as CRPCOMPROBANTE.RPT. Capitals come first here,
        // which leaves the suffix in the case that replace() looks for.
        QCOMPARE(a.valor(0, 0).toString(), reporte.toUpper().replace(QStringLiteral("_MEDIA"), QString()));
        QVERIFY(a.valor(0, 1).toString().contains(QLatin1String("SELECT")));
        if (reporte == QLatin1String("crpComprobante.rpt"))
            QCOMPARE(MotorReportes::instancia().ultimo()->orientacion(), Orientacion::Horizontal);
        captura(MotorReportes::instancia().vistas().first(), forma + QStringLiteral("-vista"));
    }

    // A month without rows: the runner's message, nothing previewed; a
    // failed statement: its own text, critical icon, title "Error".
    void sin_filas_y_fallos()
    {
        auto v = abrir<frmRepVerificacionComp>("mnu_verificarcomp");
        // Vouchers are seeded in January and March only, so this later month has nothing to list.
        v->cmbMes->setCurrentIndex(5);
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe ningún registro para el criterio específicado."));
        // The audit row is written even when the report finds no rows.
        QCOMPARE(auditorias(), 1);
        v->cmbMes->setCurrentIndex(2);
        // Renaming the table makes the report's statement fail inside the database, while the
        // window and its input stay valid.
        c().ejecutar(QStringLiteral("ALTER TABLE COMPROBANTE RENAME TO COMPROBANTE_APARTE"));
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QCOMPARE(Mensajes::registrados().size(), 1);
        QVERIFY(Mensajes::ultimoTexto().startsWith(QStringLiteral("A la base de datos le falta una tabla")));
        // The friendly text is matched by its beginning, and the table name is looked for in the
        // detail, ignoring case because the wording there comes from a lower layer.
        QVERIFY(Mensajes::registrados().last().detalle.contains(QLatin1String("COMPROBANTE"), Qt::CaseInsensitive));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Error"));
        QVERIFY(!MotorReportes::creado() || MotorReportes::instancia().vistas().isEmpty());
    }

    // A run of the foliation: the progress panel counts the pages off and
    // hides again; one page shows no panel.
    void foliado()
    {
        auto f = abrir<frmFoliadoDeLibro>("mnu_foliadolibro");
        f->TxtLibro->setText(QStringLiteral("MAYOR"));
        f->TxtInicial->setText(QStringLiteral("1301"));
        f->TxtFinal->setText(QStringLiteral("1304"));
        pulsar("Aprobar");
        // Four pages give three page labels, since the first one, 1301, is not announced; the last
        // label is for the printing step.
        QCOMPARE(f->etiquetasMostradas(),
                 (QStringList{"Foliando pagina Nº 1302", "Foliando pagina Nº 1303", "Foliando pagina Nº 1304",
                              "Imprimiendo folios"}));
        QCOMPARE(f->prbTerm->maximum(), 4);
        QCOMPARE(f->prbTerm->value(), 4);
        QVERIFY(!f->picTerm->isVisible());
        const Recordset& r = MotorReportes::instancia().ultimo()->filas();
        QCOMPARE(r.cantidad(), 4);
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("MAYOR"));
        // Column 2 holds the page number, so row 3 is 1301 + 3 = 1304; column 1 repeats the book
        // title.
        QCOMPARE(r.valor(3, 2).toInt(), 1304);
        QVERIFY(f->tlbregistro()->visibleYHabilitado(QStringLiteral("Aprobar")));
        // First and last page are now equal, a run of one page. The labels of the run before must
        // be gone too, so the list covers the latest run only.
        f->TxtFinal->setText(QStringLiteral("1301"));
        pulsar("Aprobar");
        QVERIFY(f->etiquetasMostradas().isEmpty());
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 1);
        // One audit row for each of the two runs.
        QCOMPARE(auditorias(), 2);
    }
};

// The class sits in a source file and uses Q_OBJECT, so its moc output has to be included below,
// after the class is complete; without it the meta-object code would be missing at link time.
LIBRANTA_DB_TEST(PruebaVentanasListados)
#include "listados_ventanas_test.moc"
