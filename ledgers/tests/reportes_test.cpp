/*
 * Checks the ledger reports end to end: voucher lines go into a fresh test database, LibroAuxiliar
 * turns them into rows for one variant and period, a layout renders those rows to a PDF, and the
 * text read back from it is matched against patterns. init() sets the lines behind the expected
 * figures, so a change there shifts openings and totals in several tests. Lines dated before the
 * queried months surface as openings, those inside them as movements. The database opened in
 * init() is closed again in cleanup().
 */
#include <QFile>
#include <QRegularExpression>

#include "ledgers/libroauxiliar.h"
#include "ledgers/reportes.h"
#include "ledgers/tests/datos_prueba.h"
#include "reports/imprimir.h"

using namespace lib;

// Each ledger's layout renders its rows to PDF with its groups, openings
// and totals; the fillers and the account rows of the balances are no
// detail lines.
class PruebaReportesLibros : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }

    // The PDF's text, pages separated by form feeds.
    QString aPdf(const QString& layout, const Recordset& r, int orientacion = kVertical)
    {
        // The PDF is named after the layout, so a test that renders two layouts, as
        // libros_anual_y_detallado() does, gets two separate files.
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + layout + QStringLiteral(".pdf");
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout, r, pdf, orientacion);
        return prueba::textoPdf(pdf);
    }
    // In these patterns \s+ spans the gaps between columns and also line breaks, while .* stays
    // within one line of text. Dots in amounts are escaped, otherwise they would match any
    // character.
    static bool tiene(const QString& t, const char* patron) { return t.contains(QRegularExpression(QString::fromUtf8(patron))); }

    // Builds the query for months `desde` to `hasta` of 2025, as seen from J-1, which is its own
    // parent company. The heading is read from the session at the moment of the call, so the
    // session has to be in place first.
    ConsultaLibro consulta(int desde, int hasta)
    {
        ConsultaLibro q;
        q.ano = 2025;
        q.mesDesde = desde;
        q.mesHasta = hasta;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.inicioEjercicio = QDate(2025, 1, 1);
        q.encabezado = EncabezadoLibro::deSesion(sesion());
        // A fixed moment in 2030 lies far from the dates of the lines, so finding 02/01/2030 in
        // the text cannot be confused with a ledger line.
        q.momento = QDateTime(QDate(2030, 1, 2), QTime(9, 0));
        return q;
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        // Fields left out take the defaults of the test line; the expected texts count on these
        // being account 1101 and third party T1. The two '999' lines of January 1 cancel out, 1200
        // against -1200, as do the later pairs.
        prueba::linea(c(), {.tipo = "999", .fecha = {2025, 1, 1}, .monto = 1200});
        prueba::linea(c(), {.tipo = "999", .linea = 2, .cuenta = "2101", .fecha = {2025, 1, 1}, .tercero = "T2", .monto = -1200});
        prueba::linea(c(), {.tipo = "016", .numero = "2", .cuenta = "1102", .fecha = {2025, 2, 10}, .monto = 70});
        prueba::linea(c(), {.tipo = "016", .numero = "2", .linea = 2, .cuenta = "2101", .fecha = {2025, 2, 10},
                            .tercero = "T2", .monto = -70});
        prueba::linea(c(), {.tipo = "010", .numero = "3", .fecha = {2025, 3, 5}, .monto = 300, .descripcion = "COMPRA B",
                            .documento = "B-2", .documento2 = "OC-7"});
        prueba::linea(c(), {.tipo = "010", .numero = "3", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 5},
                            .tercero = "T1", .monto = -300, .empresaConsolidacion = "S-1"});
    }
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    void libro_auxiliar()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        // With March alone queried, January and February turn into openings: 1200 for 1101, 70 for
        // 1102 and -1200 - 70 = -1270 for 2101 T2.
        const QString t = aPdf(ReporteAuxiliar, LibroAuxiliar(c()).filas(VarianteLibro::mensual(), consulta(3, 3)));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QLatin1String("COMERCIAL LIBRANTA")));
        QVERIFY(t.contains(QLatin1String("RIF: J-1")));
        QVERIFY(tiene(t, "Mes: Marzo 2025"));
        QVERIFY(tiene(t, "Cuenta: 1101\\s+CAJA\\s+Saldo anterior cuenta: 1\\.200,00"));
        QVERIFY(tiene(t, "Tercero: T1\\s+ALFA\\s+Saldo anterior: 1\\.200,00"));
        QVERIFY(tiene(t, "05/03/2025\\s+010\\s+3\\s+FC\\s+B-2\\s+COMPRA B\\s+300,00\\s+0,00"));
        QVERIFY(tiene(t, "Total tercero T1\\s+300,00\\s+0,00"));
        QVERIFY(tiene(t, "Total cuenta 1101\\s+Débitos: 300,00\\s+Créditos: 0,00"));
        // 1102 T1 has only its opening: heading and totals, no line.
        QVERIFY(tiene(t, "Cuenta: 1102\\s+BANCOS\\s+Saldo anterior cuenta: 70,00"));
        QVERIFY(tiene(t, "Tercero: T2\\s+BETA\\s+Saldo anterior: -1\\.270,00"));
        // The openings of the accounts cancel out: 1200 + 70 - 1270 = 0.
        QVERIFY(tiene(t, "Saldo anterior general: 0,00"));
        QVERIFY(tiene(t, "Total general\\s+Débitos: 300,00\\s+Créditos: 300,00"));
        QVERIFY(!t.contains(QLatin1String("02/01/2030")));  // no filler drawn
        QVERIFY(!t.contains(QLatin1String("Consolidado")));
    }

    // Each line shows the pair's balance after it, restarted at each pair
    // from its opening; the footers close the pair, the account and the
    // report.
    void libro_auxiliar_con_saldo_por_linea()
    {
        // This line has no counterpart, so the ledger no longer balances. On 1101 T1 the running
        // balance goes 1200 + 300 = 1500, then 1500 - 50 = 1450.
        prueba::linea(c(), {.tipo = "010", .numero = "4", .fecha = {2025, 3, 20}, .monto = -50, .descripcion = "DEVOLUCION"});
        const QString t = aPdf(ReporteAuxiliar, LibroAuxiliar(c()).filas(VarianteLibro::mensual(), consulta(3, 3)));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QLatin1String("Saldo")));
        QVERIFY2(tiene(t, "05/03/2025\\s+010\\s+3\\s+FC\\s+B-2\\s+COMPRA B\\s+300,00\\s+0,00\\s+1\\.500,00"), qPrintable(t));
        QVERIFY(tiene(t, "20/03/2025\\s+010\\s+4\\s+.*DEVOLUCION\\s+0,00\\s+50,00\\s+1\\.450,00"));
        QVERIFY(tiene(t, "Total tercero T1\\s+300,00\\s+50,00\\s+1\\.450,00"));
        QVERIFY(tiene(t, "Total cuenta 1101\\s+Débitos: 300,00\\s+Créditos: 50,00\\s+Saldo final: 1\\.450,00"));
        // 2101 T1 starts from its own opening (0), not from the pair above.
        QVERIFY(tiene(t, "05/03/2025\\s+010\\s+3\\s.*0,00\\s+300,00\\s+-300,00"));
        // General opening 0, plus 300, minus 350, gives -50: the amount of the unmatched line.
        QVERIFY(tiene(t, "Total general\\s+Débitos: 300,00\\s+Créditos: 350,00\\s+Saldo final: -50,00"));
    }

    void libros_anual_y_detallado()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        // Starting in February makes the voucher of February 10 a movement: 1102 now opens at 0,
        // and the totals become 70 + 300 = 370 on both sides.
        ConsultaLibro q = consulta(2, 3);
        q.consolidado = true;
        QString t = aPdf(ReporteAuxiliarExpandido, LibroAuxiliar(c()).filas(VarianteLibro::anual(), q));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(tiene(t, "LIBRO AUXILIAR \\(ANUAL\\)"));
        QVERIFY(tiene(t, "Desde Febrero 2025 hasta Marzo 2025"));
        QVERIFY(t.contains(QLatin1String("Consolidado")));
        QVERIFY(tiene(t, "Cuenta: 1102\\s+BANCOS\\s+Saldo anterior cuenta: 0,00"));
        QVERIFY(tiene(t, "10/02/2025\\s+016\\s+2"));
        QVERIFY(tiene(t, "Total general\\s+Débitos: 370,00\\s+Créditos: 370,00"));

        // The detailed layout has extra columns for the companies and the second document, and is
        // rendered in landscape.
        t = aPdf(ReporteAuxiliarDetallado, LibroAuxiliar(c()).filas(VarianteLibro::detallado(), q), kHorizontal);
        QVERIFY(tiene(t, "LIBRO AUXILIAR \\(ANUAL DETALLADO\\)"));
        QVERIFY(t.contains(QLatin1String("Emp. Cons.")));
        // The first line of voucher 3 has no consolidation company and prints 0 in that column;
        // the second prints S-1.
        QVERIFY(tiene(t, "05/03/2025\\s+J-1\\s+0\\s+010\\s+3\\s+FC\\s+B-2\\s+OC-7"));
        QVERIFY(tiene(t, "05/03/2025\\s+J-1\\s+S-1\\s+010\\s+3"));
        QVERIFY(tiene(t, "Total tercero T1\\s+0,00\\s+300,00"));
        QVERIFY(tiene(t, "05/03/2025\\s+J-1\\s+S-1\\s+010\\s+3.*0,00\\s+300,00\\s+-300,00"));
        QVERIFY(tiene(t, "Total tercero T1\\s+0,00\\s+300,00\\s+-300,00"));
    }

    void saldos_por_terceros()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        ConsultaLibro q = consulta(3, 3);
        // The range includes both ends: T1 and T2 are each expected in the text below.
        q.terceroDesde = QStringLiteral("T1");
        q.terceroHasta = QStringLiteral("T2");
        const QString t = aPdf(ReporteSaldosTerceros, LibroAuxiliar(c()).filas(VarianteLibro::saldosPorTerceros(), q));
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY(t.contains(QLatin1String("SALDOS POR TERCEROS")));
        QVERIFY(t.contains(QLatin1String("Usuario: ADMINISTRADOR")));
        QVERIFY(t.contains(QLatin1String("Rango de terceros")));
        QVERIFY(tiene(t, "Cuenta: 1101\\s+CAJA"));
        QVERIFY(tiene(t, "Saldo anterior: 1\\.200,00\\s+Débitos: 300,00\\s+Créditos: 0,00"));
        // Opening, debits, credits and closing balance of the pair: 1200 + 300 - 0 = 1500. CAJA
        // has T1 alone, so its heading shows the same amounts.
        QVERIFY(tiene(t, "T1\\s+ALFA\\s+1\\.200,00\\s+300,00\\s+0,00\\s+1\\.500,00"));
        QVERIFY(tiene(t, "Saldo anterior: 1\\.200,00\\s+Débitos: 300,00\\s+Créditos: 0,00\\s+Saldo: 1\\.500,00"));
        QVERIFY(tiene(t, "Cuenta: 2101\\s+PROVEEDORES"));
        QVERIFY(tiene(t, "T2\\s+BETA\\s+-1\\.270,00\\s+0,00\\s+0,00"));
        // The account's own row is its heading, not a line of its own.
        QCOMPARE(t.count(QRegularExpression(QStringLiteral("\\s1\\.200,00\\s+300,00\\s+0,00"))), 1);
    }
};

// The class carries Q_OBJECT inside a .cpp, so the moc output has to be included here, after the
// class definition.
LIBRANTA_DB_TEST(PruebaReportesLibros)
#include "reportes_test.moc"
