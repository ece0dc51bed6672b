/*
 * Checks report queries and the PDFs made from them, for one third party, the regime and concept
 * tables and the chart of accounts. Before each test init opens the database and fills the shared
 * session, from which the static report builders take the company header. Each builder returns SQL
 * with its parameters; aPdf runs that pair on the connection, renders the rows through a named
 * layout and gives back the text of the PDF. The tests then look for expected words and, for the
 * ordered lists, compare positions in that text.
 */
#include <QFile>
#include <QRegularExpression>

#include "accounts/conceptos.h"
#include "accounts/cuentas.h"
#include "accounts/regimenes.h"
#include "accounts/terceros.h"
#include "accounts/tests/datos_prueba.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

using namespace lib;

// The third-party sheet and the regime and concept lists render to PDF
// with the company header.
class PruebaReportesTerceros : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-reportes-terceros")};

    // The PDF's text (empty when pdftotext could not read it).
    QString aPdf(const char* layout, const SentenciaReporte& s, const char* nombre)
    {
        // The markers returned below are not empty, so they pass the callers' isEmpty check and
        // fail at the first expected word instead. That keeps a query without rows or a bad file
        // apart from a PDF that pdftotext could not read.
        Recordset r = c.consultar(s.sql, s.parametros);
        if (r.cantidad() == 0)
            return QStringLiteral("<sin filas>");
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + QLatin1String(nombre);
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + QLatin1String(layout), r, pdf);
        QFile f(pdf);
        // The open test must come first, since the read depends on it; the five bytes are the
        // signature a PDF begins with.
        if (!f.open(QIODevice::ReadOnly) || f.read(5) != "%PDF-")
            return QStringLiteral("<no es PDF>");
        return prueba::textoPdf(pdf);
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeTerceros(c);
        // The session is held by reference, so these assignments change the object that the tests
        // later pass to the report builders.
        Sesion& s = sesion();
        s.NombreEmpresaActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.TelefonoEmpresaActual = QStringLiteral("0212-5550000");
        s.DireccionEmpresaActual = QStringLiteral("AV. URDANETA");
        s.MatrizActual = QStringLiteral("J-1");
        s.NombreMatrizActual = QStringLiteral("COMERCIAL LIBRANTA");
        // The regime and account PDFs must show this label joined to the company code, as RIF:
        // J-1.
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    void tercero_regimenes_y_conceptos_a_pdf()
    {
        DatosTercero d = prueba::tercero(QStringLiteral("G-20000303"), QStringLiteral("SENIAT"));
        // These choices reach the sheet as words: Natural prints as NATURAL, regime 2 as ESPECIAL
        // and the flag as Tercero Tributario.
        d.TipoPersona = tercero::Natural;
        d.TipoRegimen = QStringLiteral("2");
        d.Tributario = true;
        QVERIFY(Terceros(c).guardar(d, true));
        const SentenciaReporte st = Terceros::reporte(QStringLiteral("G-20000303"), sesion());
        const Recordset fila = c.consultar(st.sql, st.parametros);
        QCOMPARE(fila.columnas(), 7 + 10); // short header, no tax-id label
        QCOMPARE(fila.indiceColumna(QStringLiteral("NombreIDEmpresa")), -1);
        PRUEBA_REQUIERE_PDFTOTEXT();
        QString t = aPdf("crpTercero.rpt", st, "tercero.pdf");
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        // The literals are UTF-8, hence fromUtf8 before the search; the second argument of
        // QVERIFY2 names the missing word when one fails.
        for (const char* esperado : {"COMERCIAL LIBRANTA", "AV. URDANETA", "G-20000303", "SENIAT", "NATURAL", "ESPECIAL",
                                     "Tercero Tributario"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);

        t = aPdf("crpTablas.rpt", Regimenes::reporte(sesion()), "regimenes.pdf");
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        for (const char* esperado : {"COMERCIAL LIBRANTA", "RIF: J-1", "REGIMEN", "ORDINARIO", "ESPECIAL"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        QVERIFY(t.indexOf(QStringLiteral("ORDINARIO")) < t.indexOf(QStringLiteral("ESPECIAL"))); // code order

        DatosConcepto k;
        k.Codigo = QStringLiteral("001");
        k.Descripcion = QStringLiteral("Honorarios profesionales");
        k.CuentaRetencionPJ = k.CuentaRetencionPN = QStringLiteral("2101001");
        QVERIFY(Conceptos(c).guardar(k, true));
        t = aPdf("crpTablas.rpt", Conceptos::reporte(sesion()), "conceptos.pdf");
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        for (const char* esperado : {"COMERCIAL LIBRANTA", "CONCEPTOS DE RETENCIÓN", "Honorarios profesionales"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        // NINGUNO is the name stored for the '*' third party; that word must not appear in the
        // concept list.
        QVERIFY(!t.contains(QStringLiteral("NINGUNO")));
    }

    void plan_de_cuentas_a_pdf()
    {
        // Codes sort as text: 2101 before 21010 and 2101001, "11" before "2".
        for (const char* k : {"11", "2101", "1"})
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, CentroDeCosto) "
                                      "VALUES (?, ?, '0', 1, 1, 0)"),
                       {QLatin1String(k), QStringLiteral("MAESTRA ") + QLatin1String(k)});
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CentroDeCosto = 1, ManejaTerc = 1 WHERE Codigo = '2101002'"));
        const SentenciaReporte st = Cuentas::reporte(sesion());
        const Recordset filas = c.consultar(st.sql, st.parametros);
        // The label column sits at index 11, right after the first 8 + 3 columns. The account code
        // is at index 8, the first after the leading group of eight.
        QCOMPARE(filas.columnas(), 8 + 3 + 1 + 7);
        QCOMPARE(filas.indiceColumna(QStringLiteral("NombreIDEmpresa")), 11);
        // Three accounts were inserted above; the other four, 2, 2101001, 2101002 and 2102001,
        // were already there.
        QCOMPARE(filas.cantidad(), 7);
        QStringList orden;
        for (int i = 0; i < filas.cantidad(); ++i)
            orden << filas.valor(i, 8).toString();
        QCOMPARE(orden, (QStringList{"1", "11", "2", "2101", "2101001", "2101002", "2102001"}));
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = aPdf("crpCuentas.rpt", st, "cuentas.pdf");
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        for (const char* esperado : {"COMERCIAL LIBRANTA", "RIF: J-1", "AV. URDANETA", "PLAN DE CUENTAS", "MAESTRA 2101",
                                     "CUENTA 2102001", "Maestra", "Detalle", "Total: 7 cuentas"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        int desde = 0;
        for (const QString& k : orden) { // one line per account, in code order
            // The code must begin a line and be followed by white space, so 2101 does not match
            // the line of 2101001. A miss gives -1, which is below desde and fails the check;
            // after a hit the search resumes one character past its start, so a code printed out
            // of order is not found.
            const int i = t.indexOf(QRegularExpression(QStringLiteral("(^|\\n)\\s*%1\\s").arg(k)), desde);
            QVERIFY2(i >= desde, qPrintable(k));
            desde = i + 1;
        }
    }
};

LIBRANTA_DB_TEST(PruebaReportesTerceros)
#include "reportes_test.moc"
