/*
 * Exercises ImprimirReporte end to end: from a query or a registered routine, through the audit
 * row and the layout, to a preview, a simulated print or rows bound without output. Each test
 * starts from a fresh database with five known lines, a recorded message log and two simulated
 * printers, which init() sets up and cleanup() takes down. The layouts are copies of one sample
 * whose titles differ, so a test can tell which file was really loaded. Results are read back from
 * MotorReportes (last report, path, printer, open previews), Impresoras, Mensajes and the
 * AUDITORIAREPORTE table. Because those are shared by the whole process, a test that changes them
 * relies on the next init() to reset what it left.
 */
#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "reports/imprimir.h"
#include "reports/vistaprevia.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
// Compared letter by letter with the recorded message, so the spelling here, accents included, has
// to match what the runner shows.
const QString kSinFilas = QStringLiteral("No existe ningún registro para el criterio específicado.");

// Writes a copy of the sample layout with another title and returns its path. An existing file of
// that name is overwritten.
QString copiar(const QString& carpeta, const QString& nombre, const QString& titulo)
{
    QDir().mkpath(carpeta);
    QFile f(QStringLiteral(LIBRANTA_TEST_DATOS "/crpMuestra.rpt"));
    f.open(QIODevice::ReadOnly);
    QString t = QString::fromUtf8(f.readAll());
    // The replacement needs this exact title line in the sample. If the sample's title or the
    // spacing around "=" changes, nothing is replaced, the copies keep one common title and the
    // tests that compare titles fail.
    t.replace(QStringLiteral("titulo = \"Movimientos de Muestra\""), QStringLiteral("titulo = \"%1\"").arg(titulo));
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    QFile o(ruta);
    o.open(QIODevice::WriteOnly | QIODevice::Truncate);
    o.write(t.toUtf8());
    return ruta;
}
} // namespace

// The runner: audit row, printer check, rows, modes, messages.
class PruebaImprimirReporte : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // Filled once by initTestCase() and shared by the tests: the layout copies live in the first
    // folder, the simulated printers' files in the second.
    QString carpeta, impresos;
    // The sample's columns: eight company-header columns, the lines, the label.
    const QString sqlMuestra = QStringLiteral(
        "SELECT ? AS E1, ? AS E2, ? AS E3, ? AS E4, ? AS E5, ? AS E6, ? AS E7, ? AS E8, "
        "Cuenta, NombreCuenta, Fecha, Documento, Descripcion, Debe, Haber, 1 AS Cuadra, ? AS NombreIDEmpresa "
        "FROM LINEAS WHERE Cuenta >= ? ORDER BY Cuenta, Documento");
    // Ten values in the order of the question marks in sqlMuestra: E1 to E8, then NombreIDEmpresa,
    // and last the lowest account. The name with an apostrophe is there to test quoting. Cuenta is
    // text and compares as text: "0" lets all five lines through, while "9" sorts after both
    // "1101" and "2101" and gives no rows.
    QVariantList valores(const QString& desde = QStringLiteral("0")) const
    {
        return {QStringLiteral("Inversiones O'Hara, C.A."), QStringLiteral("J-1"), QString(), QStringLiteral(" 555"), QString(),
                QStringLiteral("Caracas"), QStringLiteral("J-1"), QStringLiteral("Inversiones O'Hara, C.A."), QStringLiteral("RIF"), desde};
    }

    // Counts from zero in every test, since init() opens a new database.
    int auditorias() { return c.valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")).toInt(); }
    // Newest row first, and callers read it without moving. Rows with the same time are ordered by
    // report name, so after two quick runs of different reports the first row is not necessarily
    // the later run.
    Recordset ultimaAuditoria()
    {
        Recordset r = c.consultar(QStringLiteral("SELECT FechaRegistro, Usuario, DireccionIp, NombreEquipo, Reporte, Criterio "
                                                 "FROM AUDITORIAREPORTE ORDER BY FechaRegistro DESC, Reporte"));
        return r;
    }

private slots:
    void initTestCase()
    {
        carpeta = prueba::carpetaTemporal() + QStringLiteral("/reportes");
        impresos = prueba::carpetaTemporal() + QStringLiteral("/impresos");
        QDir().mkpath(impresos);
        // The whole and half-page vouchers carry different titles to show which was chosen. The
        // last copy keeps a neutral file name inside a folder called Comprobantes, for the test
        // that only the file name counts.
        copiar(carpeta, QStringLiteral("crpMuestra.rpt"), QStringLiteral("Muestra"));
        copiar(carpeta, QStringLiteral("crpComprobante.rpt"), QStringLiteral("Comprobante entero"));
        copiar(carpeta, QStringLiteral("crpComprobante_MEDIA.rpt"), QStringLiteral("Comprobante media"));
        copiar(carpeta + QStringLiteral("/Comprobantes"), QStringLiteral("crpMuestra.rpt"), QStringLiteral("Muestra"));
    }

    // Runs before each test, so row counts, audit counts and message counts can be stated as
    // absolute numbers.
    void init()
    {
        prueba::abrirBaseNueva(c);
        c.ejecutar(QStringLiteral("CREATE TABLE LINEAS (Cuenta VARCHAR(10), NombreCuenta VARCHAR(40), Fecha DATE, Documento VARCHAR(20), "
                                  "Descripcion VARCHAR(60), Debe BIGINT, Haber BIGINT)"));
        // Gives D0 to D4, dated 1 to 5 March 2026, with Debe 100 to 500. The first three belong to
        // account 1101 and the last two to 2101; the sorting tests depend on this split.
        for (int i = 0; i < 5; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO LINEAS VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {i < 3 ? QStringLiteral("1101") : QStringLiteral("2101"), QStringLiteral("Cuenta"), QDate(2026, 3, i + 1),
                        QStringLiteral("D%1").arg(i), QStringLiteral("Pago de O'Hara"), qint64(100 * (i + 1)), qint64(0)});
        reiniciarSesion();
        // Lower case on purpose: the audit row is expected to hold "ADMIN".
        sesion().UsuarioActual = QStringLiteral("admin");
        Mensajes::modoPrueba();
        Mensajes::limpiarRegistro();
        // The second argument is the default printer, which is used when a requested name matches
        // none. Printed output goes to the impresos folder as files.
        Impresoras::simular({QStringLiteral("HP LaserJet"), QStringLiteral("Cheques Epson")}, QStringLiteral("HP LaserJet"), impresos);
    }

    // Also runs after a failed test. Previews are closed, and the events this raises are handled,
    // while the connection is still open; real() then ends the simulation begun in init().
    void cleanup()
    {
        MotorReportes::instancia().cerrarVistas();
        QCoreApplication::processEvents();
        Impresoras::real();
        c.cerrar();
    }

    void vista_previa_con_valores_enlazados_y_su_auditoria()
    {
        // The arguments after the layout path are: window title, mode (0 previews, 1 prints, other
        // values only bind the rows), orientation (1 vertical, 2 horizontal), printer name,
        // whether to warn when there are no rows, paper (1 Carta, 5 Oficio) and sort order, which
        // applies to routines only.
        VistaPreviaReporte* v = ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), carpeta + QStringLiteral("/crpMuestra.rpt"),
                                                QStringLiteral("Empresas"), 0, 1, QString(), true, 1, QString());
        QVERIFY(v);
        QVERIFY(v->isVisible());
        QCOMPARE(v->windowTitle(), QStringLiteral("Empresas"));
        QVERIFY(v->reporte().texto().contains(QStringLiteral("Inversiones O'Hara, C.A.")));
        QCOMPARE(v->reporte().filas().cantidad(), 5);
        QVERIFY(Mensajes::registrados().isEmpty());

        QCOMPARE(auditorias(), 1);
        Recordset a = ultimaAuditoria();
        QCOMPARE(a.texto(QStringLiteral("Usuario")), QStringLiteral("ADMIN"));
        QCOMPARE(a.texto(QStringLiteral("Reporte")), QStringLiteral("CRPMUESTRA.RPT"));
        QCOMPARE(a.texto(QStringLiteral("NombreEquipo")), QHostInfo::localHostName().toUpper());
        // The address depends on the machine running the test, so only its form is checked.
        QVERIFY(QHostAddress().setAddress(a.texto(QStringLiteral("DireccionIp"))));
        // Allows two minutes either way between the stored time and the clock, so a slow run does
        // not fail.
        QVERIFY(qAbs(a.valor(QStringLiteral("FechaRegistro")).toDateTime().secsTo(QDateTime::currentDateTime())) < 120);
        // The statement with its values written out, single quotes as double quotes.
        QString criterio = Conexion::sqlConValores(sqlMuestra, valores());
        // The apostrophe in O'Hara is first doubled as SQL requires, giving 'Inversiones O''Hara,
        // C.A.'; turning each single quote into a double one then gives "Inversiones O""Hara,
        // C.A.", which the check below looks for.
        criterio.replace(QLatin1Char('\''), QLatin1Char('"'));
        QCOMPARE(a.texto(QStringLiteral("Criterio")), criterio);
        QVERIFY(criterio.contains(QStringLiteral("\"Inversiones O\"\"Hara, C.A.\"")));
        QVERIFY(!criterio.contains(QLatin1Char('\'')));

        // A second preview stays open beside the first.
        VistaPreviaReporte* w = ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), carpeta + QStringLiteral("/crpMuestra.rpt"),
                                                QStringLiteral("Otra"), 0, 2, QString(), true, 5, QString());
        QVERIFY(w && w != v);
        QCOMPARE(MotorReportes::instancia().vistas().size(), 2);
        // Paper 5 and orientation 2 reach only the new preview; the first keeps its Carta, so each
        // window has its own report.
        QCOMPARE(w->reporte().papel(), Papel::Oficio);
        QCOMPARE(w->reporte().orientacion(), Orientacion::Horizontal);
        QCOMPARE(v->reporte().papel(), Papel::Carta);
    }

    // Every preview comes up in front of the main window, owned by it, with
    // the keyboard, also when the window that asked for it hands the
    // keyboard back to its opener as it closes.
    void la_vista_previa_sale_al_frente_con_el_teclado()
    {
        QWidget principal;
        principal.resize(1000, 700);
        principal.show();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        // The runner takes the preview's owner from the session, so this must be set before the
        // first call.
        sesion().VentanaPrincipal = &principal;
        // The first preview is still open when the second is requested, so the new one also has to
        // come out in front of another preview.
        for (int orientacion : {1, 2}) {
            VistaPreviaReporte* v = ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), carpeta + QStringLiteral("/crpMuestra.rpt"),
                                                    QStringLiteral("Muestra"), 0, orientacion, QString(), true, 1, QString());
            QVERIFY(v);
            principal.activateWindow();   // what a closing dialog does for its opener
            // (a window owned by the active one counts as active too: ask the application)
            QTRY_COMPARE(QApplication::activeWindow(), v);
            QVERIFY(v->focusWidget());
            QCOMPARE(v->parentWidget(), &principal);
            QVERIFY(v->isWindow());
            QCOMPARE(v->windowHandle()->transientParent(), principal.windowHandle());
        }

        // The main window is a local of this test and owns the previews. They are closed and the
        // session pointer is cleared before it goes out of scope, so neither cleanup() nor a later
        // test meets a destroyed window.
        MotorReportes::instancia().cerrarVistas();
        QCoreApplication::processEvents();
        sesion().VentanaPrincipal = nullptr;
    }

    // The preview opens with the page's whole width in the window, keeps it
    // so when the window is resized, until the user picks a zoom.
    void la_vista_previa_abre_al_ancho_de_la_pagina()
    {
        for (int orientacion : {1, 2}) {
            VistaPreviaReporte* v = ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), carpeta + QStringLiteral("/crpMuestra.rpt"),
                                                    QStringLiteral("Muestra"), 0, orientacion, QString(), true, 5, QString());
            QVERIFY(QTest::qWaitForWindowExposed(v));
            auto* area = v->findChild<QScrollArea*>();
            QVERIFY(area);
            // True when the page takes between 90 % and 100 % of the visible width and there is
            // nothing to scroll sideways. In a viewport 1000 pixels wide, a page of 900 to 1000
            // passes; the lower bound catches a page that merely fits because it is too small.
            auto cabe = [&] {
                const int hoja = area->widget()->width(), vista = area->viewport()->width();
                return hoja <= vista && hoja >= vista * 9 / 10 && area->horizontalScrollBar()->maximum() == 0;
            };
            QVERIFY2(cabe(), qPrintable(QStringLiteral("%1 de ancho en %2").arg(area->widget()->width()).arg(area->viewport()->width())));
            // Leaves any maximized state first, so that the sizes set next take effect.
            v->showNormal();
            v->resize(1366, 700);
            QTRY_VERIFY(cabe());
            v->resize(640, 500);
            QTRY_VERIFY(cabe());
            // From here the zoom is fixed: narrowing the window must bring up the horizontal
            // scroll bar and leave 150 untouched, instead of fitting the page again.
            v->fijarZoom(150);
            v->resize(900, 600);
            QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
            QCOMPARE(v->zoom(), 150);
            v->close();
        }
    }

    void sin_filas_audita_y_avisa_si_se_pide()
    {
        const QString ruta = carpeta + QStringLiteral("/crpMuestra.rpt");
        // No account reaches "9", so the run ends without a preview and returns null, but its
        // audit row is already written.
        QVERIFY(!ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores(QStringLiteral("9"))), ruta, QStringLiteral("x"), 0, 1,
                                 QString(), true, 1, QString()));
        QCOMPARE(Mensajes::registrados().size(), 1);
        const Mensaje m = Mensajes::registrados().first();
        QCOMPARE(m.texto, kSinFilas);
        QCOMPARE(m.titulo, QStringLiteral("Imprimir Reporte"));
        QCOMPARE(m.icono, Icono::Exclamacion);
        Mensajes::limpiarRegistro();
        // The same run with the warning turned off: no message, yet it is audited too, which makes
        // two rows.
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores(QStringLiteral("9"))), ruta, QStringLiteral("x"), 0, 1, QString(),
                        false, 1, QString());
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(auditorias(), 2);
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }

    // The engine draws without a printer: preview, data and export work;
    // only printing on paper asks for a printer. The audit row stays.
    void sin_impresora_vista_previa_y_exportacion()
    {
        // Replaces the printers that init() set up with an empty list and no default.
        Impresoras::simular({}, QString(), impresos);
        Mensajes::limpiarRegistro();
        const QString ruta = carpeta + QStringLiteral("/crpMuestra.rpt");
        VistaPreviaReporte* v = ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), ruta, QStringLiteral("Muestra"), 0,
                                                1, QString(), true, 1, QString());
        QVERIFY(v);
        QVERIFY(v->isVisible());
        QVERIFY(Mensajes::registrados().isEmpty());
        const QString pdf = impresos + QStringLiteral("/sin-impresora.pdf");
        const QString hoja = impresos + QStringLiteral("/sin-impresora.csv");
        v->exportar(pdf);
        v->exportar(hoja);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first five bytes identify a PDF file whatever its contents.
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(QFileInfo(hoja).size() > 0);
        // Binds the rows without showing or printing anything; the result is read from ultimo().
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), ruta, QStringLiteral("x"), ReporteSoloDatos, 1, QString(),
                        true, 1, QString());
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 5);
        QVERIFY(Mensajes::registrados().isEmpty());
        // The preview's "Imprimir..." asks first; "No" prints nothing.
        Mensajes::responderCon({BtnNo});
        // Printing from the preview does not go through the audit again: the two rows counted
        // below come from the two ImprimirReporte calls above.
        v->configurarImpresora();
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(auditorias(), 2);
    }

    void sin_impresora_imprimir_audita_y_ofrece_agregarla()
    {
        Impresoras::simular({}, QString(), impresos);
        Mensajes::limpiarRegistro();
        // The layout does not exist: reaching it would throw.
        Mensajes::responderCon({BtnNo});
        // Fixes the order of the steps when printing: audit row, then printer check, and only then
        // the layout. With "No" the run returns null without trying to open the missing file.
        QVERIFY(!ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), carpeta + QStringLiteral("/noexiste.rpt"),
                                 QStringLiteral("x"), ReporteImprimir, 1, QString(), true, 1, QString()));
        QCOMPARE(auditorias(), 1);
        QCOMPARE(Mensajes::registrados().size(), 1);
        const Mensaje m = Mensajes::registrados().first();
        QCOMPARE(m.texto, QStringLiteral("No hay impresora instalada. Instale la impresora e intente de nuevo...!\r"
                                         "Desea agregar una impresora en este momento...?"));
        QCOMPARE(m.titulo, QStringLiteral("Información"));
        QCOMPARE(m.icono, Icono::Pregunta);
        QCOMPARE(m.botones, BtnSi | BtnNo);
        QVERIFY(Impresoras::impresos().isEmpty());
        QCOMPARE(Impresoras::asistentesAbiertos(), 0);
        Mensajes::responderCon({BtnSi});
        // Answering "Yes" opens the assistant, but the answer is still false because the printer
        // list remains empty.
        QVERIFY(!HayImpresora());
        QCOMPARE(Impresoras::asistentesAbiertos(), 1);
    }

    // No report folder set (a fresh database): the delivered layouts.
    void sin_carpeta_de_reportes_usa_las_entregadas()
    {
        QVERIFY(QFileInfo::exists(CarpetaReportesPredeterminada() + QStringLiteral("/crpTablas.rpt")));
        // Three ways a path looks when an empty folder setting is joined to a file name: a slash,
        // a backslash, and blanks before the slash. Each must resolve to the delivered layout.
        for (const QString& sinCarpeta : {QStringLiteral("/crpTablas.rpt"), QStringLiteral("\\crpTablas.rpt"),
                                          QStringLiteral("  /crpTablas.rpt")}) {
            ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), sinCarpeta, QStringLiteral("Centros de Costos"),
                            ReporteSoloDatos, 1, QString(), true, 1, QString());
            QCOMPARE(MotorReportes::instancia().ultimaRuta(), CarpetaReportesPredeterminada() + QStringLiteral("/crpTablas.rpt"));
            // The title comes from the layout file, not from the window title passed in, so it
            // proves that the delivered file was loaded.
            QCOMPARE(MotorReportes::instancia().ultimo()->plantilla().titulo, QStringLiteral("Tablas"));
        }
        QCOMPARE(ultimaAuditoria().texto(QStringLiteral("Reporte")), QStringLiteral("CRPTABLAS.RPT"));
        // A folder that is set is used as it is, and a bare name too.
        QCOMPARE(RutaReporteEnCarpeta(carpeta + QStringLiteral("/crpTablas.rpt")), carpeta + QStringLiteral("/crpTablas.rpt"));
        QCOMPARE(RutaReporteEnCarpeta(QStringLiteral("crpTablas.rpt")), QStringLiteral("crpTablas.rpt"));
    }

    void impresion_directa_en_la_impresora_nombrada()
    {
        const QString ruta = carpeta + QStringLiteral("/crpMuestra.rpt");
        // Direct printing returns null even when it succeeds, since there is no preview to hand
        // back; success is seen in the printed files. The printer name matches without regard to
        // case, and the engine reports it as the system list spells it.
        QVERIFY(!ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), ruta, QStringLiteral("Cheque"), 1, 1,
                                 QStringLiteral("cheques EPSON"), false, 1, QString()));
        QCOMPARE(MotorReportes::instancia().ultimaImpresora(), QStringLiteral("Cheques Epson"));
        // A name that matches no printer: the default one, silently.
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), ruta, QStringLiteral("Cheque"), 1, 1, QStringLiteral("Otra"),
                        false, 1, QString());
        QCOMPARE(MotorReportes::instancia().ultimaImpresora(), QStringLiteral("HP LaserJet"));
        const QStringList hechos = Impresoras::impresos();
        QCOMPARE(hechos.size(), 2);
        // Spaces in the printer's name become underscores, and the number runs across printers: 1
        // for the first job and 2 for the second, although each went to a different printer.
        QVERIFY(hechos[0].endsWith(QStringLiteral("/Cheques_Epson-1.pdf")));
        QVERIFY(hechos[1].endsWith(QStringLiteral("/HP_LaserJet-2.pdf")));
        QVERIFY(QFileInfo(hechos[0]).size() > 1000);
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
        QVERIFY(Mensajes::registrados().isEmpty());
        // Any other mode binds the rows only.
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), ruta, QStringLiteral("x"), 2, 1, QString(), true, 1, QString());
        QCOMPARE(Impresoras::impresos().size(), 2);
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 5);
        QCOMPARE(auditorias(), 3);
        // An empty name resolves to the default printer.
        QCOMPARE(BuscarImpresora(QString()), QStringLiteral("HP LaserJet"));
        QCOMPARE(BuscarImpresora(QStringLiteral("HP LASERJET")), QStringLiteral("HP LaserJet"));
    }

    void media_pagina_por_el_nombre_del_archivo()
    {
        const QString comp = carpeta + QStringLiteral("/crpComprobante.rpt");
        // A vertical voucher switches to the "_MEDIA" layout beside the requested one, while the
        // audit row keeps the name that was asked for.
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), comp, QStringLiteral("Comprobantes"), 2, 1, QString(), true, 1, QString());
        QCOMPARE(MotorReportes::instancia().ultimaRuta(), carpeta + QStringLiteral("/crpComprobante_MEDIA.rpt"));
        QCOMPARE(MotorReportes::instancia().ultimo()->plantilla().titulo, QStringLiteral("Comprobante media"));
        QCOMPARE(ultimaAuditoria().texto(QStringLiteral("Reporte")), QStringLiteral("CRPCOMPROBANTE.RPT"));
        // Horizontal orientation keeps the whole-page layout, even though the half-page file is
        // there.
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), comp, QStringLiteral("Comprobantes"), 2, 2, QString(), true, 1, QString());
        QCOMPARE(MotorReportes::instancia().ultimo()->plantilla().titulo, QStringLiteral("Comprobante entero"));
        // A folder named after vouchers changes nothing.
        const QString otra = carpeta + QStringLiteral("/Comprobantes/crpMuestra.rpt");
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), otra, QStringLiteral("x"), 2, 1, QString(), true, 1, QString());
        QCOMPARE(MotorReportes::instancia().ultimaRuta(), otra);
    }

    // Each row gives a requested path and orientation, then the path to be used and the name to be
    // audited. The files named here are not created by the tests: the results are worked out from
    // the text alone.
    void rutas_y_nombres_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("orientacion");
        QTest::addColumn<QString>("efectiva");
        QTest::addColumn<QString>("auditado");
        QTest::newRow("sin carpeta") << "crpEmpresas.rpt" << 1 << "crpEmpresas.rpt" << "CRPEMPRESAS.RPT";
        QTest::newRow("barra invertida") << "C:\\Rep\\crpComprobante.rpt" << 1 << "C:\\Rep\\crpComprobante_MEDIA.rpt" << "CRPCOMPROBANTE.RPT";
        QTest::newRow("horizontal") << "/r/crpComprobante.rpt" << 2 << "/r/crpComprobante.rpt" << "CRPCOMPROBANTE.RPT";
        // The name is recognised in any case and its base keeps its capitals, but the extension is
        // written again as lower case ".rpt".
        QTest::newRow("mayusculas") << "/r/CRPCOMPROBANTE.RPT" << 1 << "/r/CRPCOMPROBANTE_MEDIA.rpt" << "CRPCOMPROBANTE.RPT";
        QTest::newRow("carpeta comprobantes") << "/r/COMPROBANTES/crpBalance.rpt" << 1 << "/r/COMPROBANTES/crpBalance.rpt" << "CRPBALANCE.RPT";
    }
    void rutas_y_nombres()
    {
        QFETCH(QString, ruta);
        QFETCH(int, orientacion);
        QFETCH(QString, efectiva);
        QFETCH(QString, auditado);
        QCOMPARE(RutaReporteEfectiva(ruta, orientacion), efectiva);
        QCOMPARE(NombreReporteAuditado(ruta), auditado);
    }

    void rutina_con_orden_y_consulta_con_su_propio_orden()
    {
        // The routine returns the same columns as sqlMuestra, because the same layout reads them.
        // Its own order, by Documento, differs from the one requested below, so the sort
        // argument's effect can be seen.
        RutinasReporte::registrar(QStringLiteral("LibroPrueba"), [](Conexion& con, const QVariantList& a) {
            return con.consultar(QStringLiteral("SELECT ? AS E1, ? AS E2, ? AS E3, ? AS E4, ? AS E5, ? AS E6, ? AS E7, ? AS E8, Cuenta, "
                                                "NombreCuenta, Fecha, Documento, Descripcion, Debe, Haber, 1 AS Cuadra, ? AS NombreIDEmpresa "
                                                "FROM LINEAS WHERE Fecha >= ? ORDER BY Documento"),
                                 {QStringLiteral("E"), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), a[0]});
        });
        const QString ruta = carpeta + QStringLiteral("/crpMuestra.rpt");
        ImprimirReporte(OrigenReporte::rutina(QStringLiteral("LibroPrueba"), {QDate(2026, 3, 2)}), ruta, QStringLiteral("Libro"), 2, 1,
                        QString(), true, 1, QStringLiteral("Cuenta DESC, Debe"));
        Recordset f = MotorReportes::instancia().ultimo()->filas();
        // Dates from 2 March on leave out D0, so four rows remain.
        QCOMPARE(f.cantidad(), 4);
        QStringList docs;
        for (f.moverPrimero(); !f.eof(); f.moverSiguiente())
            docs << f.texto(QStringLiteral("Documento"));
        // Account 2101 comes first, with Debe 400 and 500 (D3, D4), then 1101 with 200 and 300
        // (D1, D2).
        QCOMPARE(docs, QStringList({QStringLiteral("D3"), QStringLiteral("D4"), QStringLiteral("D1"), QStringLiteral("D2")}));
        // A routine is audited as its name followed by its arguments, with the date in ISO form
        // between double quotes.
        QCOMPARE(ultimaAuditoria().texto(QStringLiteral("Criterio")), QStringLiteral("LibroPrueba \"2026-03-02\""));
        // A query keeps its own ORDER BY whatever the sort argument says.
        ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()), ruta, QStringLiteral("x"), 2, 1, QString(), true, 1,
                        QStringLiteral("Documento DESC"));
        // Column 11 counts from zero: E1 to E8 are 0 to 7, then Cuenta, NombreCuenta, Fecha and
        // Documento. The query's own order puts D0 first; "Documento DESC" would have put D4
        // there.
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().valor(0, 11).toString(), QStringLiteral("D0"));
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, ImprimirReporte(OrigenReporte::rutina(QStringLiteral("NoRegistrada")), ruta,
                                                               QStringLiteral("x"), 2, 1, QString(), true, 1, QString()));
    }

    void sin_limite_de_tiempo_solo_para_la_consulta_del_reporte()
    {
        // An empty statement means the engine has no such limit, and the test is skipped.
        const QString leer = c.dialecto().leerLimiteTiempo();
        if (leer.isEmpty())
            QSKIP("this engine has no statement time limit");
        // A value different from "0", so that lifting the limit and putting it back can both be
        // observed on the same connection.
        c.valor(c.dialecto().fijarLimiteTiempo(), {QStringLiteral("5s")});
        QString durante;
        // Reads the limit from inside the routine, the only moment when it is lifted. It stores
        // the result in a local of this test while the registration is not undone here, so no
        // other test may run this routine.
        RutinasReporte::registrar(QStringLiteral("LimiteDurante"), [&durante, leer](Conexion& con, const QVariantList&) {
            durante = con.valor(leer).toString();
            return con.consultar(QStringLiteral("SELECT 'x' AS Cuenta"));
        });
        ImprimirReporte(OrigenReporte::rutina(QStringLiteral("LimiteDurante")), carpeta + QStringLiteral("/crpMuestra.rpt"),
                        QStringLiteral("x"), 2, 1, QString(), true, 1, QString());
        QCOMPARE(durante, QStringLiteral("0"));
        QCOMPARE(c.valor(leer).toString(), QStringLiteral("5s"));
        // Also when the query fails.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ImprimirReporte(OrigenReporte::consulta(QStringLiteral("SELECT * FROM NOEXISTE")),
                                                          carpeta + QStringLiteral("/crpMuestra.rpt"), QStringLiteral("x"), 0, 1,
                                                          QString(), true, 1, QString()));
        // The limit has to return to 5 seconds even when the exception leaves the runner halfway.
        QCOMPARE(c.valor(leer).toString(), QStringLiteral("5s"));
    }

    // A missing layout raises ErrorReporte and a failing query ErrorBD; both reach the caller. The
    // audit row is written before either can fail, hence two rows, and no half-made preview stays
    // in the list.
    void fallas_pasan_al_llamador_y_la_auditoria_queda()
    {
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, ImprimirReporte(OrigenReporte::consulta(sqlMuestra, valores()),
                                                               carpeta + QStringLiteral("/crpNoExiste.rpt"), QStringLiteral("x"), 0, 1,
                                                               QString(), true, 1, QString()));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ImprimirReporte(OrigenReporte::consulta(QStringLiteral("SELECT * FROM NOEXISTE WHERE A = ?"), {1}),
                                                          carpeta + QStringLiteral("/crpMuestra.rpt"), QStringLiteral("x"), 0, 1,
                                                          QString(), true, 1, QString()));
        QCOMPARE(auditorias(), 2);
        QVERIFY(MotorReportes::instancia().vistas().isEmpty());
    }
};
LIBRANTA_DB_TEST(PruebaImprimirReporte)

#include "imprimir_test.moc"
