/*
 * Renders the record sources of the books and listings through their real layouts and checks the
 * printed text. Before each test init opens a test database and posts two vouchers of March 2025,
 * an opening item and a branch copy. Each test then fills a query structure, turns it into a
 * statement with its parameters and hands both to aPdf, which runs the statement, renders the PDF
 * and returns its text. The tests match that text against patterns, so they cover the statement,
 * the layout and the number formats together.
 */
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "ledgers/listados.h"
#include "ledgers/reportes.h"
#include "ledgers/tests/datos_prueba.h"
#include "reports/imprimir.h"
#include "vouchers/impresioncomprobante.h"

using namespace lib;
using prueba::Linea;

// Each layout of the books and listings renders its record source to PDF
// and reads back its headers, rows and totals; the reprint renders the
// journal's voucher layouts with its own and generated vouchers apart.
// With LIBRANTA_CAPTURAS set to a folder, the first page of each is saved
// there as a picture.
class PruebaReportesListados : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }
    // Posts one line. Fields left out keep the defaults of Linea, and the expected texts count on
    // them: company J-1, type 010, third party T1 and document type FC. A positive amount is a
    // debit, a negative one a credit.
    void l(Linea x) { prueba::linea(c(), x); }

    // The PDF's text, pages separated by form feeds.
    QString aPdf(const QString& layout, const SentenciaReporte& s, int orientacion = kVertical)
    {
        const Recordset r = c().consultar(s.sql, s.parametros);
        // Named after the layout alone, so rendering the same layout in another orientation
        // overwrites the file. That does no harm because the text is read before returning.
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + layout + QStringLiteral(".pdf");
        try {
            ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + RutaReporteEfectiva(layout, orientacion), r, pdf,
                        orientacion);
        } catch (const std::exception& e) {
            // The cause goes to the test log and the caller gets an empty text. Each test
            // therefore checks for an empty text first, as a missing pattern would otherwise hide
            // the rendering error.
            qWarning("%s: %s", qPrintable(layout), e.what());
            return QString();
        }
        // The picture is optional: the result of the process is ignored, so a missing pdftoppm
        // does not fail a test. Its name comes from the layout file really used, not from the
        // PDF's name.
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        if (!carpeta.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                               pdf, carpeta + QLatin1Char('/') + QFileInfo(RutaReporteEfectiva(layout, orientacion)).baseName()});
        return prueba::textoPdf(pdf);
    }
    // Searches anywhere in the text. The \s+ in the patterns takes up the column gaps, whose width
    // depends on the layout, and it also matches line breaks, so a match may run over more than
    // one line.
    static bool tiene(const QString& t, const char* patron) { return t.contains(QRegularExpression(QString::fromUtf8(patron))); }
    static EncabezadoLibro encabezado() { return EncabezadoLibro::deSesion(sesion()); }

private slots:
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        prueba::empresa(c(), QStringLiteral("S-2"), QStringLiteral("J-1"), QStringLiteral("AAA SUCURSAL ORIENTE"));
        prueba::usuario(c(), QStringLiteral("ANA"), QStringLiteral("CONTADORES"));
        // Open items are kept only for accounts with this mark; without it the payment control
        // report would have no rows for 2101.
        c().ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET ControlPago = 1 WHERE Codigo = '2101'"));
        l({.tipo = "999", .numero = "1", .cuenta = "2101", .fecha = {2025, 1, 1}, .tercero = "T2", .monto = -80,
           .documento = "B-9"});
        l({.tipo = "010", .numero = "0000000009", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 1250,
           .descripcion = "COMPRA"});
        l({.tipo = "010", .numero = "0000000009", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 5}, .monto = -1250,
           .documento = "A-2"});
        l({.tipo = "010", .numero = "0000000010", .cuenta = "1102", .fecha = {2025, 3, 7}, .monto = 300});
        l({.tipo = "010", .numero = "0000000010", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 7}, .monto = -300,
           .documento = "A-3"});
        // The copy the consolidation made of voucher 10 in the branch.
        l({.empresa = "S-1", .numero = "0000000004", .cuenta = "1101", .fecha = {2025, 3, 7}, .monto = 300,
           .descripcion = "COPIA", .empresaConsolidacion = "J-1", .tipoConsolidacion = "010",
           .numeroConsolidacion = "0000000010"});
        l({.empresa = "S-1", .numero = "0000000004", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 7}, .monto = -300,
           .empresaConsolidacion = "J-1", .tipoConsolidacion = "010", .numeroConsolidacion = "0000000010"});
    }
    // Runs after failed tests too, so the next init starts from a closed database.
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    void libro_diario()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        ConsultaDiario q;
        q.ano = 2025;
        q.mes = 3;
        q.nombreMes = QStringLiteral("MARZO");
        // The branch copy counts here: 1250 + 300 of the head company plus 300 of S-1 give
        // 1.850,00 on both sides.
        q.consolidado = true;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.encabezado = encabezado();
        QString t = aPdf(ReporteLibroDiarioRes, sentenciaLibroDiario(c(), q));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QLatin1String("COMERCIAL LIBRANTA")));
        QVERIFY(t.contains(QLatin1String("RIF: J-1")));
        QVERIFY(tiene(t, "LIBRO DIARIO"));
        QVERIFY(tiene(t, "Mes: MARZO 2025"));
        QVERIFY(t.contains(QLatin1String("Consolidado")));
        QVERIFY(tiene(t, "010\\s+COMPRAS DE MERCANCIA\\s+1\\.850,00\\s+1\\.850,00"));
        QVERIFY(tiene(t, "TOTALES DEL MES\\s+1\\.850,00\\s+1\\.850,00"));
        QVERIFY(tiene(t, "Usuario: ADMINISTRADOR"));

        // The same query serves the second run with two switches turned. Without the branch,
        // account 2101 adds up to 1250 + 300 = 1.550,00, and the word Consolidado must be gone
        // from the header.
        q.detalle = true;
        q.consolidado = false;
        t = aPdf(ReporteLibroDiarioDet, sentenciaLibroDiario(c(), q));
        QVERIFY(tiene(t, "LIBRO DIARIO \\(DETALLADO\\)"));
        QVERIFY(!t.contains(QLatin1String("Consolidado")));
        QVERIFY(tiene(t, "Comprobante: 010\\s+COMPRAS DE MERCANCIA"));
        QVERIFY(tiene(t, "1101\\s+CAJA\\s+1\\.250,00\\s+0,00"));
        QVERIFY(tiene(t, "2101\\s+PROVEEDORES\\s+0,00\\s+1\\.550,00"));
        QVERIFY(tiene(t, "Total comprobante 010\\s+1\\.550,00\\s+1\\.550,00"));
    }

    void control_de_pagos()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        ConsultaControlPago q;
        q.ano = 2025;
        q.mes = 3;
        // With the branch, T1 has three open documents: -1250, -300 and -300, in all -1.850,00.
        // The -80 of T2 brings the grand total to -1.930,00.
        q.consolidado = true;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.inicioEjercicio = QDate(2025, 1, 1);
        q.encabezado = encabezado();
        const QString t = aPdf(ReporteControlPagos, sentenciaControlPago(c(), q));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QLatin1String("CONTROL DE PAGOS")));
        // The query carries only the month's number, so the month's name in this title is worked
        // out from it.
        QVERIFY(tiene(t, "Documentos pendientes al cierre de Marzo 2025"));
        QVERIFY(tiene(t, "Tercero: T1\\s+ALFA"));
        QVERIFY(tiene(t, "05/03/2025\\s+010\\s+0000000009\\s+2101\\s+PROVEEDORES\\s+FC\\s+A-2\\s+-1\\.250,00"));
        QVERIFY(tiene(t, "Total tercero T1 \\(3 documentos\\)\\s+-1\\.850,00"));
        // Carried by the opening: no type.
        QVERIFY(tiene(t, "01/01/2025\\s+1\\s+2101\\s+PROVEEDORES\\s+FC\\s+B-9\\s+-80,00"));
        QVERIFY(tiene(t, "TOTAL GENERAL\\s+-1\\.930,00"));
    }

    void verificacion()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        ConsultaVerificacion q;
        q.ano = 2025;
        q.mes = 3;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.encabezado = encabezado();
        const QString t = aPdf(ReporteVerificarComp, sentenciaVerificacion(c(), q));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QString::fromUtf8("VERIFICACIÓN DE COMPROBANTES")));
        QVERIFY(tiene(t, "010\\s+COMPRAS DE MERCANCIA\\s+0000000009\\s+05/03/2025\\s+1\\.250,00\\s+1\\.250,00"));
        QVERIFY(tiene(t, "0000000010\\s+07/03/2025\\s+300,00\\s+300,00"));
        // The branch copy stays out of this list: two vouchers, 1250 + 300 = 1.550,00.
        QVERIFY(tiene(t, "TOTALES \\(2 comprobantes\\)\\s+1\\.550,00\\s+1\\.550,00"));
        QVERIFY(tiene(t, "Usuario: ADMINISTRADOR"));
        // Both numbers were found above, so neither position is -1 and the comparison really tests
        // the order.
        QVERIFY(t.indexOf(QLatin1String("0000000009")) < t.indexOf(QLatin1String("0000000010")));
    }

    void terceros()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        // Person type 2 is what prints EXTRANJERO; T1 keeps its own and prints JURIDICO. The
        // address lets the pattern check that column too.
        c().ejecutar(QStringLiteral("UPDATE TERCERO SET TipoPersona = 2, Direccion = 'MIAMI' WHERE Codigo = 'T2'"));
        ConsultaTerceros q;
        q.encabezado = encabezado();
        const QString t = aPdf(ReporteTerceros, sentenciaTerceros(c(), q));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QLatin1String("LISTADO DE TERCEROS")));
        QVERIFY(tiene(t, "T1\\s+ALFA\\s+JURIDICO\\s+ORDINARIO"));
        QVERIFY(tiene(t, "T2\\s+BETA\\s+MIAMI\\s+EXTRANJERO\\s+ORDINARIO"));
        QVERIFY(!t.contains(QLatin1String("NINGUNO")));
        QVERIFY(tiene(t, "2 terceros"));
    }

    void foliado()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = aPdf(ReporteFoliado, sentenciaFoliado(QStringLiteral("COMERCIAL LIBRANTA"),
                                                                QStringLiteral("LIBRO DIARIO"), 7, 9));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        // pdftotext ends each page with a form feed, so splitting leaves an empty last part;
        // skipping empty parts keeps the count equal to the pages. Folios 7 to 9 make three.
        const QStringList paginas = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(paginas[i].contains(QLatin1String("COMERCIAL LIBRANTA")));
            QVERIFY(paginas[i].contains(QLatin1String("LIBRO DIARIO")));
            QVERIFY(paginas[i].contains(QStringLiteral("Folio Nº %1").arg(7 + i)));
        }
    }

    // The reprint of voucher 10 with its copy in the branch, on the
    // journal's voucher layouts: the own voucher with the session's header,
    // then the copy with the branch's.
    void reimpresion()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        ConsultaReimpresion q;
        q.tipo = QStringLiteral("010");
        q.ano = 2025;
        q.mes = 3;
        // Both ends are compared as numbers: 10 finds the voucher stored as 0000000010 and leaves
        // 0000000009 out.
        q.desde = q.hasta = QStringLiteral("10");
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.encabezado = encabezado();
        const SentenciaReporte s = sentenciaReimpresion(c(), q);
        // One statement feeds both orientations, and each must give the same two pages, one per
        // voucher. COPIA is the description of the branch's line only, so it shows on which page
        // the copy landed.
        for (int orientacion : {kVertical, kHorizontal}) {
            const QString t = aPdf(ReporteComprobante, s, orientacion);
            QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
            const QStringList paginas = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
            QCOMPARE(paginas.size(), 2);
            QVERIFY(paginas[0].contains(QLatin1String("COMERCIAL LIBRANTA")));
            QVERIFY(paginas[0].contains(QLatin1String("PROVEEDORES")));
            QVERIFY(!paginas[0].contains(QLatin1String("COPIA")));
            QVERIFY(paginas[1].contains(QLatin1String("LIBRANTA VALENCIA")));
            QVERIFY(paginas[1].contains(QLatin1String("COPIA")));
            QVERIFY(paginas[1].contains(QLatin1String("S-1")));
            QVERIFY(tiene(paginas[0], "300,00"));
        }
        // The orientation depends on the voucher type; a type with letters or the placeholder must
        // still give one, the vertical.
        QCOMPARE(ImpresionComprobante::orientacionComprobante(QStringLiteral("002")), kHorizontal);
        QCOMPARE(ImpresionComprobante::orientacionComprobante(QStringLiteral("AB")), kVertical);
        QCOMPARE(ImpresionComprobante::orientacionComprobante(QStringLiteral("*")), kVertical);
    }
};

// The class is declared in a source file, so the moc output has to be included after it for its
// signals and slots code to be built.
LIBRANTA_DB_TEST(PruebaReportesListados)
#include "listados_reportes_test.moc"
