/*
 * Opens the fiscal and accounting book windows against a seeded database, presses their buttons
 * and reads the results back as report names, row counts, message texts and PDF text. The tests
 * share the main connection, the session, the report engine and the message log, so init and
 * cleanup rebuild or close what they leave behind. Most window tests set a range, print, then look
 * at the last report or the last message. The data-driven tests open no window: they run the
 * book's query themselves and send its rows straight to one layout after another.
 */
#include <QFileInfo>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>

#include "books/frmlibrocompras.h"
#include "books/frmlibroventas.h"
#include "books/frmlibroventasnofiscal.h"
#include "books/libroventassucursal.h"
#include "books/tests/datos_libros.h"
#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "testkit/ventanas.h"

using namespace lib;

// The book windows as a user drives them from their menu nodes: the range,
// the company list and "Consolidado", "Imprimir" through the record
// protocol, the preview of the chosen layout and its PDF, the messages of
// an empty book and of a failed build. With LIBRANTA_CAPTURAS set, each
// window and each book's PDF are saved there.
class PruebaVentanasLibrosFiscales : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    QTemporaryDir carpeta_;
    // The windows query Conexion::principal() too, so rows a test writes through this are the ones
    // its window reads.
    Conexion& c() { return Conexion::principal(); }

    // Gives the file name of the last report without its folder, or an empty text while no report
    // engine has been created, so a test that printed nothing fails on the comparison.
    static QString ultimoReporte()
    {
        return MotorReportes::creado() ? QFileInfo(MotorReportes::instancia().ultimaRuta()).fileName() : QString();
    }
    // Both ends must be set: the window loads with today in each, while the seeded rows compared
    // here belong to March 2025.
    static void marzo(VentanaReporte* v)
    {
        prueba::ctl<QDateEdit>(v, "dtpDesde")->setDate(QDate(2025, 3, 1));
        prueba::ctl<QDateEdit>(v, "dtpHasta")->setDate(QDate(2025, 3, 31));
    }
    // The preview's pages as text (its own PDF export), and the PDF kept
    // among the pictures when asked.
    QString textoDeLaVista(const QString& nombre)
    {
        const QList<VistaPreviaReporte*> vistas = MotorReportes::instancia().vistas();
        // Without a preview there is no last() to take. The empty text returned makes the caller's
        // contains() checks fail in its place.
        if (vistas.isEmpty())
            return QString();
        const QString pdf = carpeta_.filePath(nombre + QStringLiteral(".pdf"));
        vistas.last()->exportar(pdf);
        const QString capturas = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        // The file names do not carry the database engine, so only the SQLite run writes them;
        // runs on other engines leave the saved set alone.
        if (!capturas.isEmpty() && prueba::motor() == Motor::SQLite) {
            QDir().mkpath(capturas);
            // QFile::copy does not overwrite, so a PDF kept from an earlier run has to go first or
            // the old one would stay.
            QFile::remove(capturas + QLatin1Char('/') + nombre + QStringLiteral(".pdf"));
            QFile::copy(pdf, capturas + QLatin1Char('/') + nombre + QStringLiteral(".pdf"));
            prueba::captura(vistas.last(), nombre + QStringLiteral("-vista"));
        }
        return prueba::textoPdf(pdf);
    }

    // What every legal book prints above its lines: the book's own company
    // (its row: name, RIF, address, not the session's), the whole period,
    // and each column heading of its layout whole.
    static void encabezadoDelLibro(const QString& texto, const QString& layout, const QStringList& esperados)
    {
        // simplified() turns every run of spaces and line breaks into one space. A heading wrapped
        // between two words in the PDF still matches, while one cut inside a word does not.
        const QString t = texto.simplified();
        // A failing QVERIFY2 returns from this helper only, not from the test that called it. The
        // callers therefore make it their last step.
        for (const QString& e : esperados)
            QVERIFY2(t.contains(e), qPrintable(layout + QStringLiteral(": falta \"") + e + QStringLiteral("\"")));
        QVERIFY2(!t.contains(QStringLiteral("AV. URDANETA")), qPrintable(layout));  // the session's address
        // The expected headings are read from the layout itself, so a column added to a layout is
        // checked here without touching the test.
        QFile f(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Captures what stands between the first pair of quotes: a line starting with columna
        // "Base" gives Base. Lines are trimmed before matching, so indented columns count as well.
        const QRegularExpression columna(QStringLiteral("^columna \"([^\"]+)\""));
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = columna.match(l.trimmed());
            if (m.hasMatch())
                QVERIFY2(t.contains(m.captured(1)), qPrintable(layout + QStringLiteral(": título cortado \"") +
                                                               m.captured(1) + QStringLiteral("\"")));
        }
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt Test runs this before each test function and before each data row. That is why tests may
    // empty MOVIMIENTO or change EMPRESA without restoring anything.
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        prueba::planDeLibros(c());
        prueba::comprasDeMarzo(c());
        prueba::ventasDeMarzo(c());
        sesion().AgenteRetencionEmpresa = 1;
    }
    // Runs after the test's own window pointer has gone out of scope, so activa_ must not keep
    // pointing at it. Previews are closed before the database, and only if the report engine
    // exists, since a test may end without printing.
    void cleanup()
    {
        activa_ = nullptr;
        if (MotorReportes::creado())
            MotorReportes::instancia().cerrarVistas();
        prueba::cerrarBaseDeLibros(c());
    }

    // Prints the same window twice, first with rows and then on an empty range. The row counts are
    // those handed to the layout, so they do not depend on how the pages break.
    void libro_de_compras()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        auto v = abrir<frmLibroCompras>("mnu_librocompras");
        QCOMPARE(prueba::ctl<QComboBox>(v.get(), "cmbTipo")->currentIndex(), 0);
        QCOMPARE(prueba::ctl<QComboBox>(v.get(), "cmbSucursal")->currentText(), QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(prueba::ctl<QDateEdit>(v.get(), "dtpDesde")->date(), QDate::currentDate());
        marzo(v.get());
        captura(v.get(), "frmLibroCompras");
        pulsar("Imprimir");
        QCOMPARE(ultimoReporte(), QStringLiteral("crpLibroCompras.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 6);
        const QString t = textoDeLaVista(QStringLiteral("LibroCompras"));
        QVERIFY2(t.contains(QStringLiteral("LIBRO DE COMPRAS")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("A-100")));
        QVERIFY(t.contains(QStringLiteral("GAMMA IMPORT")));
        QVERIFY(t.contains(QStringLiteral("2.320,00")));
        QVERIFY(t.contains(QStringLiteral("-116,00")));
        // by document date, on a range without purchases: the empty book
        prueba::ctl<QComboBox>(v.get(), "cmbTipo")->setCurrentIndex(1);
        prueba::ctl<QDateEdit>(v.get(), "dtpDesde")->setDate(QDate(2025, 6, 1));
        prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(QDate(2025, 6, 30));
        pulsar("Imprimir");
        // The purchase book of a range without purchases still yields one row and is printed. The
        // sales books below differ: they answer an empty range with a message.
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 1);
    }

    // A branch chosen: "Consolidado" cleared and disabled, the letter
    // layout; the head company again: enabled, still unticked.
    void sucursal_y_consolidado()
    {
        auto v = abrir<frmLibroCompras>("mnu_librocompras");
        auto* chk = prueba::ctl<QCheckBox>(v.get(), "chkConsolidado");
        auto* cmb = prueba::ctl<ComboDatos>(v.get(), "cmbSucursal");
        QVERIFY(chk->isEnabled());
        // Ticked first so that the clearing can be seen: choosing S-1 must both untick and disable
        // it.
        chk->setChecked(true);
        // Selects by the company's code, not its visible name; the change of index is what makes
        // the window update "Consolidado".
        cmb->setTextoLigado(QStringLiteral("S-1"));
        QVERIFY(!chk->isEnabled());
        QVERIFY(!chk->isChecked());
        marzo(v.get());
        pulsar("Imprimir");
        QCOMPARE(ultimoReporte(), QStringLiteral("crpLibroCompras3.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 1);
        // Going back to the head company only enables the box. The tick lost on choosing S-1 is
        // not restored.
        cmb->setTextoLigado(QStringLiteral("J-1"));
        QVERIFY(chk->isEnabled());
        QVERIFY(!chk->isChecked());
    }

    // A branch user: "Consolidado" starts disabled.
    void usuario_de_sucursal()
    {
        // The session has to be switched before the window opens, because the window takes its
        // current company from the session while it loads.
        prueba::sesionEn(QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
        auto v = abrir<frmLibroVentasNoFiscal>("mnu_libroventasnofiscal");
        QVERIFY(!prueba::ctl<QCheckBox>(v.get(), "chkConsolidado")->isEnabled());
        QCOMPARE(prueba::ctl<ComboDatos>(v.get(), "cmbSucursal")->textoLigado().toString(), QStringLiteral("S-1"));
    }

    // A build that fails tells why, and nothing is previewed.
    void fallo_del_libro()
    {
        auto v = abrir<frmLibroCompras>("mnu_librocompras");
        marzo(v.get());
        sesion().RutaReporteActual = carpeta_.path();  // holds no layout
        // Empties the message log so that the text compared below can only come from this print.
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        // Reset before the checks: a failing QCOMPARE leaves the function at once, and the session
        // would carry this folder into the following tests.
        sesion().RutaReporteActual.clear();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Reporte no pudo ser visualizado! Intentelo de nuevo!"));
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }

    // The accounting sales book with every company of the group, then the same window on a range
    // without sales.
    void libro_de_ventas_contable()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        auto v = abrir<frmLibroVentasNoFiscal>("mnu_libroventasnofiscal");
        QCOMPARE(v->windowTitle(), QStringLiteral("Libro de Ventas"));
        // Possible because the head company is the one chosen when the window loads; for a branch
        // the box would be disabled.
        prueba::ctl<QCheckBox>(v.get(), "chkConsolidado")->setChecked(true);
        marzo(v.get());
        captura(v.get(), "frmLibroVentasNoFiscal");
        pulsar("Imprimir");
        QCOMPARE(ultimoReporte(), QStringLiteral("crpLibroVentasNoFiscal16.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 10);
        const QString t = textoDeLaVista(QStringLiteral("LibroVentasNoFiscal"));
        QVERIFY2(t.contains(QStringLiteral("LIBRO DE VENTAS")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("20250300000001")));
        QVERIFY(t.contains(QStringLiteral("1.000,00")));
        QVERIFY(t.contains(QStringLiteral("-16,00")));
        // an empty range: the book's own message, no preview
        MotorReportes::instancia().cerrarVistas();
        // The previews are closed and the log emptied before the second print, so the checks at
        // the end speak of that print alone.
        Mensajes::limpiarRegistro();
        prueba::ctl<QDateEdit>(v.get(), "dtpDesde")->setDate(QDate(2025, 6, 1));
        prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(QDate(2025, 6, 30));
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), MensajeSinVentas);
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }

    // Without an account with a sales-book role, "Imprimir" names the roles
    // missing instead of opening an empty report.
    void libro_fiscal_sin_papeles_de_cuentas()
    {
        // Removes the March purchases and sales that init posted, so that the fiscal sales added
        // next are the only movements.
        c().ejecutar("DELETE FROM MOVIMIENTO");
        prueba::ventasFiscalesDeMarzo(c());
        // Without a WHERE this takes the role from every account, so no role of the book has an
        // account left. The test looks for one of the missing roles in the message.
        c().ejecutar("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 0");
        auto v = abrir<frmLibroVentas>("mnu_libroventas");
        marzo(v.get());
        pulsar("Imprimir");
        QVERIFY2(Mensajes::ultimoTexto().contains(QStringLiteral("Impuesto en Ventas (Alicuota General)")),
                 qPrintable(Mensajes::ultimoTexto()));
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }

    // The fiscal book of the head company with the stores, by date and by
    // printer; the branch's book through its procedure.
    void libro_de_ventas_fiscal()
    {
        // Covers two paths through one window: the head company consolidated gives 6 rows on one
        // layout, and branch S-1 gives 2 rows on another.
        PRUEBA_REQUIERE_PDFTOTEXT();
        c().ejecutar("DELETE FROM MOVIMIENTO");
        c().ejecutar("UPDATE EMPRESA SET ExcentaDeImpuesto = 0");
        prueba::ventasFiscalesDeMarzo(c());
        auto v = abrir<frmLibroVentas>("mnu_libroventas");
        QCOMPARE(v->windowTitle(), QStringLiteral("Libro de Ventas (Impresora Fiscal)"));
        QVERIFY(prueba::ctl<QRadioButton>(v.get(), "optCriterioOrdenamiento")->isChecked());
        prueba::ctl<QCheckBox>(v.get(), "chkConsolidado")->setChecked(true);
        marzo(v.get());
        captura(v.get(), "frmLibroVentas");
        pulsar("Imprimir");
        QCOMPARE(ultimoReporte(), QStringLiteral("crpLibroVentasFiscal1612.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 6);
        const QString t = textoDeLaVista(QStringLiteral("LibroVentasFiscal"));
        // In the consolidated book the head company's part is titled "CASA MATRIZ" and the
        // branch's carries the branch's name, so finding both shows that both were printed.
        QVERIFY2(t.contains(QStringLiteral("CASA MATRIZ")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("LIBRANTA VALENCIA")));
        QVERIFY(t.contains(QStringLiteral("1.392,00")));
        // the branch: its procedure and layout, sorted by printer
        prueba::ctl<QRadioButton>(v.get(), "Option1")->setChecked(true);
        prueba::ctl<ComboDatos>(v.get(), "cmbSucursal")->setTextoLigado(QStringLiteral("S-1"));
        QVERIFY(!prueba::ctl<QCheckBox>(v.get(), "chkConsolidado")->isEnabled());
        // Drops the head company's preview, leaving the branch's as the only one that
        // textoDeLaVista can read.
        MotorReportes::instancia().cerrarVistas();
        pulsar("Imprimir");
        QCOMPARE(ultimoReporte(), QStringLiteral("crpLibroVentasFiscalSuc1612.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 2);
        const QString s = textoDeLaVista(QStringLiteral("LibroVentasFiscalSucursal"));
        QVERIFY2(s.contains(QStringLiteral("SUCURSAL :LIBRANTA VALENCIA")), qPrintable(s));
        // an empty range: the book's message
        MotorReportes::instancia().cerrarVistas();
        Mensajes::limpiarRegistro();
        prueba::ctl<QDateEdit>(v.get(), "dtpDesde")->setDate(QDate(2025, 6, 1));
        prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(QDate(2025, 6, 30));
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), MensajeSinVentas);
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }

    // A range across the change of the rate set: the window refuses it,
    // naming the day of the change, and prints nothing.
    void libro_fiscal_a_traves_del_cambio_de_tasas()
    {
        // The range runs from 01/08/2018 to 30/09/2018 and the rates change on 01/09/2018, inside
        // it. The message must name that day, which neither end of the range shows.
        c().ejecutar("DELETE FROM MOVIMIENTO");
        prueba::ventasFiscalesDelCambioDeTasas(c());
        auto v = abrir<frmLibroVentas>("mnu_libroventas");
        prueba::ctl<QDateEdit>(v.get(), "dtpDesde")->setDate(QDate(2018, 8, 1));
        prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(QDate(2018, 9, 30));
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QVERIFY2(Mensajes::ultimoTexto().contains(QStringLiteral("01/09/2018")), qPrintable(Mensajes::ultimoTexto()));
        // The window may refuse before any report engine is created, and whether one exists
        // already depends on the tests run earlier. Both states mean that nothing was previewed.
        QVERIFY(!MotorReportes::creado() || MotorReportes::instancia().vistas().isEmpty());
    }

    // A head company set to have no fiscal book: the window says so; set to
    // list its non-taxpayer customers: "TODOS" first chosen.
    void sin_libro_fiscal()
    {
        // Written before the window opens, and only for the head company J-1.
        c().ejecutar("UPDATE EMPRESA SET LibroVentasFiscal = 1 WHERE Codigo = 'J-1'");
        auto v = abrir<frmLibroVentas>("mnu_libroventas");
        marzo(v.get());
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), MensajeSinLibroFiscal);
        QVERIFY(!MotorReportes::creado() || MotorReportes::instancia().vistas().isEmpty());
        c().ejecutar("UPDATE EMPRESA SET LibroVentasFiscal = 2 WHERE Codigo = 'J-1'");
        prueba::tercero(c(), QStringLiteral("V-0"), QStringLiteral("CLIENTE NO CONTRIBUYENTE"));
        auto w = abrir<frmLibroVentas>("mnu_libroventas");
        auto* cmb = prueba::ctl<ComboDatos>(w.get(), "cmbSucursal");
        QCOMPARE(cmb->count(), 2);
        QCOMPARE(cmb->currentText(), QStringLiteral("TODOS"));
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), MensajeSinLibroFiscal);
    }

    // Every purchase-book and accounting sales-book layout renders the
    // month's rows with its totals.
    void cada_layout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("compras");
        for (const char* l : {"crpLibroCompras.rpt", "crpLibroCompras2.rpt", "crpLibroCompras3.rpt", "crpLibroCompras4.rpt",
                              "crpLibroCompras1297.rpt", "crpLibroCompras1297_SINIMPORTACION.rpt",
                              "crpLibroComprasSuc1297.rpt", "crpLibroCompras_16_12.rpt", "crpLibroCompras2_16_12.rpt",
                              "crpLibroCompras3_16_12.rpt", "crpLibroCompras4_16_12.rpt"})
            QTest::newRow(l) << QString::fromLatin1(l) << true;
        QTest::newRow("crpLibroVentasNoFiscal16.rpt") << QStringLiteral("crpLibroVentasNoFiscal16.rpt") << false;
        QTest::newRow("crpLibroVentasNoFiscal1297.rpt") << QStringLiteral("crpLibroVentasNoFiscal1297.rpt") << false;
    }

    // "tipo" chooses both the source and the month: 12 takes the consolidated query for August
    // 2018, 16 the same query for March 2025, and 0 the branch procedure for March 2025.
    void cada_layout_fiscal_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("tipo");  // 12, 16 or 0 (the branch)
        for (const char* l : {"crpLibroVentasFiscal12.rpt", "crpLibroVentasFiscal1210.rpt", "crpLibroVentasFiscal1297.rpt"})
            QTest::newRow(l) << QString::fromLatin1(l) << 12;
        QTest::newRow("crpLibroVentasFiscal1612.rpt") << QStringLiteral("crpLibroVentasFiscal1612.rpt") << 16;
        // These five share one set of rows, those of ProcedimientoSucursal16, whatever rates their
        // file names mention.
        for (const char* l : {"crpLibroVentasFiscalSuc1612.rpt", "crpLibroVentasFiscalSuc12.rpt", "crpLibroVentasFiscalSuc1210.rpt",
                              "crpLibroVentasFiscalSuc1297.rpt", "crpLibroVentasFiscalSuc_Excenta.rpt"})
            QTest::newRow(l) << QString::fromLatin1(l) << 0;
    }
    void cada_layout_fiscal()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        QFETCH(QString, layout);
        QFETCH(int, tipo);
        c().ejecutar("DELETE FROM MOVIMIENTO");
        // Both months are posted for every row of the table, so the query's range has to pick the
        // right one. The text in "esperado" is looked for to show that it did.
        prueba::ventasFiscalesDeMarzo(c());
        prueba::ventasFiscalesDeAgosto2018(c());
        Recordset filas;
        QString esperado;
        if (tipo == 0) {
            // The procedure is run by name and without a window, so the test registers the branch
            // procedures itself before calling it.
            registrarProcedimientosSucursal();
            filas = RutinasReporte::ejecutar(ProcedimientoSucursal16, c(),
                                             argumentosSucursal(ProcedimientoSucursal16, "J-1", "S-1", "LIBRANTA VALENCIA",
                                                                {2025, 3, 1}, {2025, 3, 31}));
            esperado = QStringLiteral("10001-10020");
        } else {
            ConsultaLibroVentas q;
            q.matriz = QStringLiteral("J-1");
            q.consolidado = true;
            q.desde = tipo == 12 ? QDate(2018, 8, 1) : QDate(2025, 3, 1);
            q.hasta = tipo == 12 ? QDate(2018, 8, 31) : QDate(2025, 3, 31);
            // The rate set is taken from the last day, so hasta must be assigned first. One day is
            // enough because each range lies within a single month and does not cross a change of
            // rates.
            q.tasas = tasasDelRango(q.hasta);
            filas = ConsolidadoVentas(c()).filas(q);
            esperado = tipo == 12 ? QStringLiteral("00200-00210") : QStringLiteral("NC-0003-0003");
        }
        const QString pdf = carpeta_.filePath(layout + QStringLiteral(".pdf"));
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout, filas, pdf, 2, 5);
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(t.contains(QStringLiteral("TOTALES")), qPrintable(t));
        QVERIFY2(t.contains(esperado), qPrintable(t));
        // The heading must be that of the book's company: S-1 with its own address for the branch
        // layouts, J-1 for the consolidated ones.
        if (tipo == 0)
            encabezadoDelLibro(t, layout, {"LIBRANTA VALENCIA", "RIF: S-1", "CALLE 100, VALENCIA",
                                           "Desde 01/03/2025 Hasta 31/03/2025"});
        else
            encabezadoDelLibro(t, layout, {"COMERCIAL LIBRANTA", "RIF: J-1", "AV. BOLIVAR 12, CARACAS",
                                           tipo == 12 ? "Desde 01/08/2018 Hasta 31/08/2018"
                                                      : "Desde 01/03/2025 Hasta 31/03/2025"});
    }
    void cada_layout()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        QFETCH(QString, layout);
        QFETCH(bool, compras);
        Recordset filas;
        if (compras) {
            ConsultaLibroCompras q;
            // The same code in both fields asks for the head company's own book; the sales query
            // below adds the consolidation.
            q.matriz = q.empresa = QStringLiteral("J-1");
            q.desde = QDate(2025, 3, 1);
            q.hasta = QDate(2025, 3, 31);
            filas = filasLibroCompras(c(), q);
        } else {
            ConsultaLibroVentasNoFiscal q;
            q.matriz = q.empresa = QStringLiteral("J-1");
            q.consolidado = true;
            q.desde = QDate(2025, 3, 1);
            q.hasta = QDate(2025, 3, 31);
            filas = filasLibroVentasNoFiscal(c(), q);
        }
        const QString pdf = carpeta_.filePath(layout + QStringLiteral(".pdf"));
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout, filas, pdf, 2, compras ? 5 : 1);
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(t.contains(QStringLiteral("TOTALES")), qPrintable(t));
        // One document number from each book proves that rows reached the layout, since a title
        // and a totals line alone could come from an empty one.
        QVERIFY(t.contains(compras ? QStringLiteral("OLD-1") : QStringLiteral("NC-9")));
        encabezadoDelLibro(t, layout, {"COMERCIAL LIBRANTA", "RIF: J-1", "AV. BOLIVAR 12, CARACAS",
                                       "Desde 01/03/2025 Hasta 31/03/2025"});
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included at
// the end for its slots to be found.
LIBRANTA_DB_TEST(PruebaVentanasLibrosFiscales)
#include "ventanas_test.moc"
