/*
 * Feeds small record sets and layout texts to the report engine and checks what comes out: page
 * texts, stroke positions, and the PDF, CSV and workbook files, which are read back from the
 * temporary folder. A layout is parsed first, then joined with its rows in a report, and the
 * pages, the preview and the exports all start from that report. The first three tests and the one
 * for the export dialog share the sample layout and ledger rows built by the two helpers; the
 * others write their layout inline, next to the expected text. Amounts go in as whole hundredths,
 * so 1000 is expected as 10,00. The slots ending in _data supply the rows for the slot of the same
 * name, which Qt Test runs once per row.
 */
#include <QPrinter>
#include <QRegularExpression>

#include "reports/hoja.h"
#include "reports/imprimir.h"
#include "reports/reporte.h"
#include "reports/vistaprevia.h"
#include "testkit/prueba.h"
#include "testkit/libroxlsx.h"
#include "services/archivos.h"
#include "services/mensajes.h"

using namespace lib;

namespace {

// The macro must expand to a string literal: the compiler joins it to the file name inside
// QStringLiteral, which does not accept a run-time string.
QString muestra() { return QStringLiteral(LIBRANTA_TEST_DATOS "/crpMuestra.rpt"); }

// The rows of the sample: the eight long company-header columns, then the
// ledger lines of three accounts, then the tax-id label.
Recordset filasMuestra(int lineasPrimeraCuenta = 70)
{
    // All columns are declared Texto, even Fecha, Debe and Haber, whose values go in as QDate and
    // qint64. The workbook test still expects real numbers and dates from them.
    QVector<Columna> cols;
    for (int i = 1; i <= 8; ++i)
        cols.push_back({QStringLiteral("E%1").arg(i), TipoColumna::Texto, 0});
    // Values are matched to columns by position, so this order must stay the same as in the fila
    // lambda: eight header texts first, then these nine, 17 in each row.
    const char* nombres[] = {"Cuenta", "NombreCuenta", "Fecha", "Documento", "Descripcion", "Debe", "Haber", "Cuadra", "NombreIDEmpresa"};
    for (const char* n : nombres)
        cols.push_back({QString::fromLatin1(n), TipoColumna::Texto, 0});
    QVector<QVector<QVariant>> filas;
    // The document and line numbers come from the count of rows before this one is added, so they
    // start at 1 and run on across accounts: with 70 rows in the first account, the next one
    // begins at DOC-71.
    auto fila = [&](const QString& cuenta, const QString& nombre, int dia, qint64 debe, qint64 haber) {
        filas.push_back({QStringLiteral("Inversiones O'Hara, C.A."), QStringLiteral("J-12345678-9"), QString(), QStringLiteral(" 0212-5551234"),
                         QString(), QStringLiteral("Av. Principal, Caracas"), QStringLiteral("J-00000001-0"), QStringLiteral("Grupo Matriz"),
                         cuenta, nombre, QDate(2026, 3, dia), QStringLiteral("DOC-%1").arg(filas.size() + 1),
                         QStringLiteral("Línea %1").arg(filas.size() + 1), debe, haber, 1, QStringLiteral("RIF")});
    };
    // The remainder keeps the day between 1 and 28, so the March date is valid for any count; row
    // 29 is back on day 1. The debit grows by one hundredth per row, which makes a lost or
    // repeated row change the total.
    for (int i = 0; i < lineasPrimeraCuenta; ++i)
        fila(QStringLiteral("1101"), QStringLiteral("Caja"), 1 + i % 28, 1000 + i, 0);
    // The two credits add up to 123456790, expected as 1.234.567,90. The single hundredth of the
    // second row would disappear in a sum that was not exact.
    fila(QStringLiteral("2101"), QStringLiteral("Proveedores"), 5, 0, 123456789);
    fila(QStringLiteral("2101"), QStringLiteral("Proveedores"), 6, 0, 1);
    fila(QStringLiteral("4101"), QStringLiteral("Ventas"), 7, 55, 0);
    Recordset r;
    r.cargar(cols, filas);
    return r;
}

} // namespace

// The engine on its own: layout file, pagination, drawing on each device.
class PruebaMotorReportes : public QObject {
    Q_OBJECT

private slots:
    // Renders the sample to a PDF and judges it by the text pdftotext gives back, so it covers the
    // order and content of the page, not its looks.
    void muestra_en_pdf_con_encabezados_grupos_totales_y_paginas()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/muestra.pdf");
        ReporteAPdf(muestra(), filasMuestra(), pdf);
        // LIBRANTA_REPORTES_MUESTRA=<file> keeps a copy (the page shown in docs/).
        const QString copia = qEnvironmentVariable("LIBRANTA_REPORTES_MUESTRA");
        // QFile::copy does not overwrite an existing file, so an earlier copy has to go first or
        // the old page would stay.
        if (!copia.isEmpty()) {
            QFile::remove(copia);
            QFile::copy(pdf, copia);
        }
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        // pdftotext closes each page with a form feed. Skipping empty parts drops the piece after
        // the last one, which would otherwise count as a third page.
        const QStringList paginas = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        for (int i = 0; i < paginas.size(); ++i) {
            const QString& p = paginas[i];
            // Company header and page numbers on every page, footer too.
            QVERIFY(p.contains(QStringLiteral("Inversiones O'Hara, C.A.")));
            QVERIFY(p.contains(QStringLiteral("RIF: J-12345678-9")));
            QVERIFY(p.contains(QStringLiteral("Matriz: J-00000001-0 Grupo Matriz")));
            QVERIFY(p.contains(QStringLiteral("Página %1 de 2").arg(i + 1)));
            QVERIFY(p.contains(QStringLiteral("Movimientos de Muestra")));
            QVERIFY(p.contains(QStringLiteral("Descripción")));   // column headings repeat
            // The page header also carries a page number, but followed by "de 2". Asking for the
            // number at the very end of the page proves that the footer is there and comes last.
            QVERIFY(p.trimmed().endsWith(QStringLiteral("Página %1").arg(i + 1)));
        }
        // Report header only on the first page.
        QVERIFY(paginas[0].contains(QStringLiteral("Reporte de prueba con grupos y totales")));
        QVERIFY(!paginas[1].contains(QStringLiteral("Reporte de prueba con grupos y totales")));
        // Groups in order, each total after its lines, sums exact.
        const QString& ult = paginas[1];
        // A total that is not found gives -1, which cannot be greater than any index, so the next
        // check fails for a missing total as well as for one placed too early.
        const qsizetype totalCaja = t.indexOf(QStringLiteral("Total cuenta 1101 (70 movimientos)"));
        QVERIFY(totalCaja > t.indexOf(QStringLiteral("Línea 70")));
        // This has to be checked before the order: a missing heading gives -1 and would pass the
        // "less than" below.
        QVERIFY(t.indexOf(QRegularExpression(QStringLiteral("Cuenta: 1101\\s+Caja"))) >= 0);
        // The blank after the 1 keeps "Línea 10" and the like from matching.
        QVERIFY(t.indexOf(QRegularExpression(QStringLiteral("Cuenta: 1101\\s+Caja"))) < t.indexOf(QStringLiteral("Línea 1 ")));
        // 70 lines of 10,00 + 0,01 * (0..69) = 700,00 + 24,15
        QVERIFY(ult.contains(QRegularExpression(QStringLiteral("Total cuenta 1101 \\(70 movimientos\\)\\s+724,15\\s+0,00"))));
        // [\s\S]* is used because a dot does not match a line break by default, and the group's
        // lines lie between its heading and its total.
        QVERIFY(ult.contains(QRegularExpression(QStringLiteral("Cuenta: 2101\\s+Proveedores[\\s\\S]*Total cuenta 2101 \\(2 movimientos\\)\\s+0,00\\s+1\\.234\\.567,90"))));
        // Adds the three accounts: 724,15 + 0,55 = 724,70 in debits, and 70 + 2 + 1 = 73 lines.
        QVERIFY(ult.contains(QRegularExpression(QStringLiteral("TOTAL GENERAL \\(73 movimientos\\)\\s+724,70\\s+1\\.234\\.567,90"))));
        QVERIFY(ult.contains(QStringLiteral("Cuadrado")));
        // The search respects case, so "Cuadrado" above cannot be satisfied by "DESCUADRADO"; both
        // checks are needed to know which of the two texts was printed.
        QVERIFY(!ult.contains(QStringLiteral("DESCUADRADO")));
        QVERIFY(paginas[0].contains(QStringLiteral("01/03/2026")));
    }

    // Sends one report object to the PDF export, to a QPrinter and to the preview window, so a
    // difference between the outputs cannot come from the layout or the rows.
    void vista_pdf_e_impresora_muestran_lo_mismo()
    {
        auto r = std::make_shared<Reporte>(Plantilla::leerArchivo(muestra()), filasMuestra());
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/mismo-pdf.pdf");
        const QString imp = prueba::carpetaTemporal() + QStringLiteral("/mismo-impresora.pdf");
        r->exportarPdf(pdf);
        QPrinter p(QPrinter::HighResolution);
        // With PdfFormat the printer writes to a file, so the printing path runs without a real
        // printer and its result can be read as text like the export's.
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(imp);
        QVERIFY(r->imprimir(p));
        // The same texts in the same order (pdftotext may place a column a
        // blank apart at the two resolutions).
        auto sinBlancos = [](QString t) { return t.replace(QRegularExpression(QStringLiteral("[ ]+")), QStringLiteral(" ")); };
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString a = prueba::textoPdf(pdf), b = prueba::textoPdf(imp);
        QVERIFY(!a.isEmpty());
        QCOMPARE(sinBlancos(b), sinBlancos(a));

        VistaPreviaReporte v(r);
        v.setWindowTitle(QStringLiteral("Movimientos de Muestra"));
        v.fijarZoom(150);
        // LIBRANTA_REPORTES_CAPTURA=<png> keeps a picture of the window (docs/).
        const QString captura = qEnvironmentVariable("LIBRANTA_REPORTES_CAPTURA");
        if (!captura.isEmpty()) {
            v.resize(1280, 800);
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v));
            // Exposed means only that the window is on screen; the wait leaves time for painting
            // before the picture is taken.
            QTest::qWait(300);
            v.grab().save(captura);
        }
        QCOMPARE(v.zoom(), 150);
        // Pages count from 0, so the last of the two is 1. Starting there makes the next search
        // prove that a text on an earlier page is found: this one is in the report header, printed
        // only on page 0.
        v.ultima();
        QCOMPARE(v.paginaActual(), 1);
        QVERIFY(v.buscar(QStringLiteral("Reporte de prueba")));
        QCOMPARE(v.paginaActual(), 0);
        QVERIFY(v.buscar(QStringLiteral("TOTAL GENERAL")));
        QCOMPARE(v.paginaActual(), 1);
        // A text that is nowhere must give false, not just leave the page as it was.
        QVERIFY(!v.buscar(QStringLiteral("no está en el reporte")));
        // The preview's page shows the same strokes the PDF got.
        const QImage img = r->imagenPagina(1, 96 / 25.4);
        QCOMPARE(img.width(), int(std::ceil(215.9 * 96 / 25.4)));
        // The top middle of the sheet lies in the margin, so it must show the paper's white and
        // not an unfilled image.
        QVERIFY(img.pixelColor(img.width() / 2, 2) == QColor(Qt::white));
        // Looks at every second pixel in both directions and stops at the first dark one; it
        // proves that something was drawn, not what.
        bool tinta = false;
        for (int y = 0; y < img.height() && !tinta; y += 2)
            for (int x = 0; x < img.width() && !tinta; x += 2)
                tinta = img.pixelColor(x, y).lightness() < 100;
        QVERIFY(tinta);
        // Export from the preview: PDF pages or the rows.
        const QString csv = prueba::carpetaTemporal() + QStringLiteral("/filas.csv");
        // Only the path is passed, so its ending decides the kind of file: rows for .csv here, a
        // workbook for .xlsx in the next test.
        v.exportar(csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // so spreadsheets read it as UTF-8
        const QString txt = QString::fromUtf8(bytes.mid(3));
        // Semicolons and a decimal comma; the groups' headings and totals as rows.
        QVERIFY2(txt.startsWith(QStringLiteral("Movimientos de Muestra\r\nInversiones O'Hara, C.A.\r\n"
                                               "Fecha;Documento;Descripción;Debe;Haber\r\nCuenta: 1101  Caja\r\n"
                                               "01/03/2026;DOC-1;Línea 1;10,00;0,00\r\n")),
                 qPrintable(txt.left(300)));
        // The total's label sits in the first column and the empty cells after it keep the sums
        // under Debe and Haber. Amounts have no thousands dots here, unlike in the PDF: 1234567,89
        // against 1.234.567,89.
        QVERIFY(txt.contains(QStringLiteral("Total cuenta 1101 (70 movimientos);;;724,15;0,00\r\nCuenta: 2101  Proveedores\r\n"
                                            "05/03/2026;DOC-71;Línea 71;0,00;1234567,89\r\n")));
        QVERIFY(txt.endsWith(QStringLiteral("TOTAL GENERAL (73 movimientos);;;724,70;1234567,90\r\nCuadrado\r\n")));
    }

    // The workbook: amounts as numbers, dates as dates, each group's
    // heading a row above its lines, totals under their columns.
    void hoja_xlsx_con_numeros_fechas_y_grupos()
    {
        // Two lines in the first account fix the row numbers used below: headings in row 3, group
        // heading in 4, its lines in 5 and 6, its total in 7, the next group in 8 and that group's
        // first line in 9.
        auto r = std::make_shared<Reporte>(Plantilla::leerArchivo(muestra()), filasMuestra(2));
        VistaPreviaReporte v(r);
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/muestra.xlsx");
        v.exportar(ruta);
        const prueba::LibroLeido h(ruta);
        QVERIFY(h.abierto());
        QCOMPARE(h.texto(QStringLiteral("A1")), QStringLiteral("Movimientos de Muestra"));
        QCOMPARE(h.texto(QStringLiteral("A3")), QStringLiteral("Fecha"));
        QCOMPARE(h.texto(QStringLiteral("E3")), QStringLiteral("Haber"));
        QVERIFY(h.celda(QStringLiteral("E3")).negrita);
        QCOMPARE(h.texto(QStringLiteral("A4")), QStringLiteral("Cuenta: 1101  Caja"));
        QVERIFY(h.celda(QStringLiteral("A4")).negrita);
        // A workbook stores a date as a number of days and shows it as a date only through the
        // cell's format, so type, format and number are checked separately.
        QCOMPARE(h.celda(QStringLiteral("A5")).tipo, QStringLiteral("n"));
        QCOMPARE(h.celda(QStringLiteral("A5")).formato, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(h.texto(QStringLiteral("A5")), QStringLiteral("46082"));  // 2026-03-01
        QCOMPARE(h.celda(QStringLiteral("D5")).tipo, QStringLiteral("n"));
        QCOMPARE(h.texto(QStringLiteral("D5")).toDouble(), 10.0);
        QCOMPARE(h.texto(QStringLiteral("D6")).toDouble(), 10.01);
        QCOMPARE(h.texto(QStringLiteral("A7")), QStringLiteral("Total cuenta 1101 (2 movimientos)"));
        // 10,00 + 10,01. The total must be in column D, the same as the debits it adds.
        QCOMPARE(h.texto(QStringLiteral("D7")).toDouble(), 20.01);
        QCOMPARE(h.texto(QStringLiteral("A8")), QStringLiteral("Cuenta: 2101  Proveedores"));
        QCOMPARE(h.texto(QStringLiteral("E9")).toDouble(), 1234567.89);
        QCOMPARE(h.celda(QStringLiteral("E9")).tipo, QStringLiteral("n"));
        // Nothing but the workbook is left beside it.
        QCOMPARE(QDir(prueba::carpetaTemporal()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
        // A folder that cannot take the file: refused with its name.
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, v.exportar(QStringLiteral("/no/existe/muestra.xlsx")));
    }

    // "Exportar..." proposes the report's name in the documents folder, as a
    // workbook; the chosen filter gives a name without one its extension.
    void exportar_propone_el_nombre_del_reporte()
    {
        auto r = std::make_shared<Reporte>(Plantilla::leerArchivo(muestra()), filasMuestra(1));
        // A title other than the sample's own shows that the proposed file name follows the
        // report's current title and not the layout file.
        r->fijarTitulo(QStringLiteral("Libro Auxiliar"));
        VistaPreviaReporte v(r);
        QString propuesto, filtros;
        const QString elegido = prueba::carpetaTemporal() + QStringLiteral("/elegido");
        // Stands in for the file dialog: it records the proposed path and the filter list, picks
        // the first filter (the part before the first ";;") and returns a name without an
        // extension. With the Excel filter chosen, the file must end up as elegido.xlsx.
        VistaPreviaReporte::dialogoExportar() = [&](QWidget*, const QString& p, const QString& f, QString* filtro) {
            propuesto = p;
            filtros = f;
            *filtro = f.section(QStringLiteral(";;"), 0, 0);
            return elegido;
        };
        // Empties the message log so that the text checked at the end can only come from this
        // export.
        Mensajes::limpiarRegistro();
        v.exportarConDialogo();
        // The handler is shared by all previews and holds references to locals of this test, so it
        // must be cleared before they go. It is done before the checks because a failed one
        // returns at once.
        VistaPreviaReporte::dialogoExportar() = {};
        QCOMPARE(propuesto, CarpetaDocumentos() + QStringLiteral("/Libro Auxiliar.xlsx"));
        QVERIFY(filtros.startsWith(QStringLiteral("Libro de Excel (*.xlsx)")));
        QVERIFY(filtros.contains(QStringLiteral("(*.csv)")));
        QVERIFY(prueba::LibroLeido(elegido + QStringLiteral(".xlsx")).abierto());
        QVERIFY(Mensajes::ultimoTexto().contains(QStringLiteral("elegido.xlsx")));
    }

    // Covers layouts without columns, where each field is placed by its x and y and each row fills
    // a sheet of its own: three rows, three pages.
    void paginas_de_formulario_y_papel()
    {
        // One cheque per page, fields by position, legal landscape.
        const QString lay = QStringLiteral(
            "[reporte]\nfila_por_pagina = si\n"
            "[formulario]\nalto = 80\n"
            "texto \"{Beneficiario|mayus}\" x=20 y=30 ancho=120\n"
            "texto \"{Monto|monto}\" x=150 y=10 ancho=40 derecha recuadro\n"
            "texto \"NO ENDOSABLE\" x=0 y=60 si=NoEndosable\n");
        Recordset rs;
        rs.cargar({{QStringLiteral("Beneficiario"), TipoColumna::Texto, 0}, {QStringLiteral("Monto"), TipoColumna::Entero64, 0},
                   {QStringLiteral("NoEndosable"), TipoColumna::Entero32, 0}},
                  {{QStringLiteral("ana pérez"), qint64(150000), 1}, {QStringLiteral("luis"), qint64(-25), 0}, {QStringLiteral("x"), qint64(0), 0}});
        Reporte r(Plantilla::leerTexto(lay), rs);
        r.fijarPapel(Papel::Oficio);
        r.fijarOrientacion(Orientacion::Horizontal);
        // 355.6 by 215.9 mm is the legal sheet turned on its side. Both sizes are rounded to whole
        // millimetres, so small floating-point differences do not matter.
        QCOMPARE(r.tamanoHoja().toSize(), QSizeF(355.6, 215.9).toSize());
        QCOMPARE(r.cantidadPaginas(), 3);
        // Texts come in the order of the layout, not by height on the page: the beneficiary at
        // y=30 precedes the amount at y=10.
        QCOMPARE(r.paginas()[0].texto(), QStringLiteral("ANA PÉREZ\n1.500,00\nNO ENDOSABLE"));
        // NoEndosable is 0 in this row, so the conditional text leaves nothing behind, not even an
        // empty line.
        QCOMPARE(r.paginas()[1].texto(), QStringLiteral("LUIS\n-0,25"));
        const Trazo& t = r.paginas()[0].trazos[0];
        // Field positions are measured from inside the sheet: 12 is added on each axis, so x=20
        // y=30 is drawn at (32, 42).
        QCOMPARE(t.rect.topLeft(), QPointF(12 + 20, 12 + 30));
    }

    void formatos_de_campo_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("monto") << QVariant(qint64(123456789)) << "monto" << "1.234.567,89";
        QTest::newRow("monto negativo") << QVariant(qint64(-5)) << "monto" << "-0,05";
        // A text of digits is read as hundredths too, so "100" is 1,00 and not 100,00.
        QTest::newRow("monto texto") << QVariant(QStringLiteral("100")) << "monto" << "1,00";
        // Unlike monto, numero takes the value as it stands and only sets the decimals: 1234.5
        // becomes 1.234,50.
        QTest::newRow("numero") << QVariant(QStringLiteral("1234.5")) << "numero:2" << "1.234,50";
        // A half is rounded up; rounding to the even neighbour would give 1.234.
        QTest::newRow("numero 0 dec") << QVariant(QStringLiteral("1234.5")) << "numero:0" << "1.235";
        QTest::newRow("fecha") << QVariant(QDate(2026, 1, 31)) << "fecha" << "31/01/2026";
        QTest::newRow("fecha texto") << QVariant(QStringLiteral("2026-02-28")) << "fecha" << "28/02/2026";
        QTest::newRow("mes") << QVariant(3) << "mes" << "Marzo";
        // A null stays blank, so it can be told apart from an amount of zero, which is printed as
        // 0,00.
        QTest::newRow("nulo") << QVariant() << "monto" << "";
        QTest::newRow("texto") << QVariant(QStringLiteral("  abc  ")) << "texto" << "abc";
        // Accented letters and ñ must change as well, which a conversion limited to ASCII would
        // miss.
        QTest::newRow("mayus") << QVariant(QStringLiteral("ñandú")) << "mayus" << "ÑANDÚ";
    }
    void formatos_de_campo()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        QCOMPARE(Reporte::formatear(valor, Formato::leer(formato)), esperado);
    }

    // Each row pairs a wrong layout with a fragment its error message must contain. Where the
    // fragment has a line number, it counts from 1.
    void errores_de_formato_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("seccion") << "[nada]\n" << "línea 1): sección desconocida";
        // The blank line counts too, so the number in the message is the one an editor shows for
        // the file.
        QTest::newRow("elemento") << "[pie_pagina]\n\ncaja \"x\"\n" << "línea 3): elemento desconocido";
        QTest::newRow("comillas") << "[pie_pagina]\ntexto \"abierta\n" << "comillas sin cerrar";
        QTest::newRow("columna sin campo") << "[columnas]\ncolumna \"A\" ancho=3\n" << "columna sin campo";
        QTest::newRow("formato") << "[columnas]\ncolumna campo=A formato=raro\n" << "formato desconocido";
        QTest::newRow("papel") << "[reporte]\npapel = a4\n" << "papel desconocido";
        QTest::newRow("grupo sin campo") << "[grupo]\n" << "grupo sin campo";
        QTest::newRow("sin seccion") << "texto \"x\"\n" << "fuera de una sección";
    }
    void errores_de_formato()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        try {
            Plantilla::leerTexto(texto, QStringLiteral("x.rpt"));
            // Reached only when the wrong layout was read without an error; the handler below
            // takes ErrorReporte and checks its text.
            QFAIL("accepted");
        } catch (const ErrorReporte& e) {
            QVERIFY2(e.texto().contains(mensaje), qPrintable(e.texto()));
        }
    }

    void campo_que_los_datos_no_traen()
    {
        Recordset rs;
        rs.cargar({{QStringLiteral("A"), TipoColumna::Texto, 0}}, {{QStringLiteral("1")}});
        // Reading the layout and building the report must both succeed even though there is no
        // column B; the error is due when the pages are made, where layout and rows meet.
        Reporte r(Plantilla::leerTexto(QStringLiteral("[columnas]\ncolumna campo=B\n"), QStringLiteral("y.rpt")), rs);
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, r.paginas());
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, Plantilla::leerArchivo(QStringLiteral("/no/existe.rpt")));
    }

    // "detalle_si": a row whose condition fails draws no detail, yet it
    // still counts in its group's sums and breaks.
    void detalle_condicional()
    {
        Recordset rs;
        rs.cargar({{QStringLiteral("G"), TipoColumna::Texto, 0}, {QStringLiteral("D"), TipoColumna::Texto, 0},
                   {QStringLiteral("M"), TipoColumna::Entero64, 0}, {QStringLiteral("Oculta"), TipoColumna::Entero32, 0}},
                  {{QStringLiteral("A"), QStringLiteral("uno"), qlonglong(100), 0},
                   {QStringLiteral("A"), QStringLiteral("oculta"), qlonglong(5), 1},
                   {QStringLiteral("B"), QStringLiteral("sola oculta"), qlonglong(7), 1}});
        // Of the three rows only "uno" is drawn. Group A still adds 100 + 5 = 1,05, and group B,
        // whose single row is hidden, keeps its heading and its sum of 0,07.
        Reporte r(Plantilla::leerTexto(QStringLiteral("[reporte]\ndetalle_si = !Oculta\n[columnas]\n"
                                                      "columna \"D\" campo=D ancho=40\n"
                                                      "columna \"M\" campo=M ancho=30 formato=monto\n"
                                                      "[grupo]\ncampo = G\n[grupo.encabezado]\ntexto \"Grupo {G}\"\n"
                                                      "[grupo.pie]\npie \"Suma\" totales=M\n"),
                                       QStringLiteral("z.rpt")),
                  rs);
        const QString t = r.texto();
        QVERIFY(t.contains(QLatin1String("uno")));
        QVERIFY(!t.contains(QLatin1String("oculta")));
        QVERIFY(t.contains(QLatin1String("Grupo B")));
        QVERIFY(t.contains(QLatin1String("1,05")));
        QVERIFY(t.contains(QLatin1String("0,07")));
    }

    // Letters that fonts join ("fi", "fl", "ff") stay letters in the PDF, so
    // a reader finds the words in an exported file.
    void texto_sin_ligaduras()
    {
        // The words hold "fi" and "fl", once in a plain detail column and once in a bold heading
        // of another size, so more than one font is tried.
        Recordset rs;
        rs.cargar({{QStringLiteral("D"), TipoColumna::Texto, 0}}, {{QStringLiteral("oficinas afluente efectivo")}});
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/ligaduras.pdf");
        Reporte r(Plantilla::leerTexto(QStringLiteral("[encabezado_pagina]\ntexto \"Oficinas filiales\" negrita tamano=12\n"
                                                      "[columnas]\ncolumna \"Descripción\" campo=D ancho=*\n"),
                                       QStringLiteral("l.rpt")),
                  rs);
        r.exportarPdf(pdf);
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY2(t.contains(QStringLiteral("oficinas afluente efectivo")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("Oficinas filiales")), qPrintable(t));
        // These are the single characters Unicode has for the joined "ff", "fi" and "fl"; finding
        // one would mean the letters came out of the PDF as one sign.
        for (const QChar lig : {QChar(0xFB00), QChar(0xFB01), QChar(0xFB02)})
            QVERIFY(!t.contains(lig));
    }

    // "acumula=": a running balance from the innermost group's opening,
    // restarted at each group, counting rows that are not drawn; {=saldo:}
    // gives the closing balance in the group's footer.
    void saldo_acumulado_por_grupo()
    {
        // Inicial repeats the same opening on each row of a group, and the balance takes it once:
        // in A, 10000 + 2550 = 12550, then 12550 - 50000 = -37450. B starts again from -700 and
        // ends at -600.
        Recordset rs;
        rs.cargar({{QStringLiteral("G"), TipoColumna::Texto, 0}, {QStringLiteral("Inicial"), TipoColumna::Entero64, 0},
                   {QStringLiteral("Debe"), TipoColumna::Entero64, 0}, {QStringLiteral("Haber"), TipoColumna::Entero64, 0},
                   {QStringLiteral("Oculta"), TipoColumna::Entero32, 0}},
                  {{QStringLiteral("A"), qlonglong(10000), qlonglong(0), qlonglong(0), 1},
                   {QStringLiteral("A"), qlonglong(10000), qlonglong(2550), qlonglong(0), 0},
                   {QStringLiteral("A"), qlonglong(10000), qlonglong(0), qlonglong(50000), 0},
                   {QStringLiteral("B"), qlonglong(-700), qlonglong(100), qlonglong(0), 0}});
        const QString lay = QStringLiteral(
            "[reporte]\ndetalle_si = !Oculta\n[columnas]\n"
            "columna \"Debe\" campo=Debe ancho=30 derecha formato=monto\n"
            "columna \"Haber\" campo=Haber ancho=30 derecha formato=monto\n"
            "columna \"Saldo\" campo=Inicial ancho=30 derecha formato=monto acumula=Debe-Haber\n"
            "[grupo]\ncampo = G\n[grupo.encabezado]\ntexto \"Grupo {G} inicial {Inicial|monto}\"\n"
            "[grupo.pie]\ntexto \"Saldo final {G}: {=saldo:Saldo}\"\n");
        Reporte r(Plantilla::leerTexto(lay, QStringLiteral("s.rpt")), rs);
        // Each drawn text is one line, so the whole page is compared as a list; an extra, missing
        // or misplaced text fails, and the hidden row must leave no trace.
        const QStringList l = r.paginas()[0].texto().split(QLatin1Char('\n'));
        QCOMPARE(l, (QStringList{QStringLiteral("Debe"), QStringLiteral("Haber"), QStringLiteral("Saldo"),
                                 QStringLiteral("Grupo A inicial 100,00"),
                                 QStringLiteral("25,50"), QStringLiteral("0,00"), QStringLiteral("125,50"),
                                 QStringLiteral("0,00"), QStringLiteral("500,00"), QStringLiteral("-374,50"),
                                 QStringLiteral("Saldo final A: -374,50"), QStringLiteral("Grupo B inicial -7,00"),
                                 QStringLiteral("1,00"), QStringLiteral("0,00"), QStringLiteral("-6,00"),
                                 QStringLiteral("Saldo final B: -6,00")}));
        // Two signs with no field between them are refused when the layout is read, before there
        // are any rows.
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, Plantilla::leerTexto(QStringLiteral("[columnas]\ncolumna campo=A acumula=B--C\n")));

        // The sheet: the balances as amounts, a footer's closing balance
        // under its column, the hidden row left out (a sum under the first
        // column takes the place of the row's label).
        Reporte conPie(Plantilla::leerTexto(QString(lay).replace(QStringLiteral("texto \"Saldo final {G}: {=saldo:Saldo}\""),
                                                                 QStringLiteral("pie \"Total {G}\" totales=Debe,Haber\n"
                                                                                "texto \"{=saldo:Saldo}\" derecha junto")),
                                           QStringLiteral("s.rpt")),
                       rs);
        // The layout was altered in a copy because QString::replace changes the string in place.
        // Its footer now has a totals row plus a balance text marked "junto", and both must land
        // in one row of the sheet: 2550|50000|-37450.
        const HojaReporte h = HojaReporte::de(conPie);
        QStringList filas;
        for (const FilaHoja& f : h.filas()) {
            QStringList celdas;
            for (const CeldaHoja& c : f.celdas)
                celdas << (c.tipo == CeldaHoja::Monto ? QString::number(c.entero) : c.texto);
            filas << celdas.join(QLatin1Char('|'));
        }
        QCOMPARE(filas, (QStringList{"", "Debe|Haber|Saldo", "Grupo A inicial 100,00", "2550|0|12550", "0|50000|-37450",
                                     "2550|50000|-37450", "Grupo B inicial -7,00", "100|0|-600", "100|0|-600"}));
    }

    // Every layout delivered with the system reads (each is rendered with
    // its own record set by the tests of the folder that prints it).
    void cada_reporte_entregado_se_lee()
    {
        const QStringList archivos = QDir(CarpetaReportesPredeterminada()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
        // With a wrong or empty folder the loop below would have nothing to read and the test
        // would pass; the minimum prevents that.
        QVERIFY(archivos.size() >= 28);
        for (const QString& a : archivos) {
            try {
                Plantilla::leerArchivo(CarpetaReportesPredeterminada() + QLatin1Char('/') + a);
            } catch (const ErrorReporte& e) {
                // Turns the exception into a test failure that shows the reader's own message.
                QFAIL(qPrintable(e.texto()));
            }
        }
    }

    // A condition may compare a field with another one ("{#2}").
    void condicion_entre_campos_data()
    {
        QTest::addColumn<QString>("sucursal");
        QTest::addColumn<bool>("mostrada");
        QTest::newRow("otra empresa") << "Sucursal Valencia" << true;
        // This row proves that the braces are resolved to the field's value: compared with the
        // literal text "{Matriz}", both names would differ and the line would be shown here too.
        QTest::newRow("la matriz misma") << "Grupo Matriz" << false;
    }
    void condicion_entre_campos()
    {
        QFETCH(QString, sucursal);
        QFETCH(bool, mostrada);
        Recordset rs;
        rs.cargar({{QStringLiteral("Matriz"), TipoColumna::Texto, 0}, {QStringLiteral("Sucursal"), TipoColumna::Texto, 0}},
                  {{QStringLiteral("Grupo Matriz"), sucursal}});
        Reporte r(Plantilla::leerTexto(QStringLiteral("[encabezado_pagina]\ntexto \"{Matriz}\"\n"
                                                      "texto \"Sucursal: {Sucursal}\" si=Sucursal<>{Matriz}\n"),
                                       QStringLiteral("c.rpt")),
                  rs);
        // The colon and blank belong to the label only. Searching for the bare word would not do,
        // since the value "Sucursal Valencia" contains it as well.
        QCOMPARE(r.texto().contains(QStringLiteral("Sucursal: ")), mostrada);
    }
};
// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// declaration, or its meta-object code would not be compiled in.
LIBRANTA_TEST(PruebaMotorReportes)

#include "motor_test.moc"
