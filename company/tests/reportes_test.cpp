/*
 * Renders the company list and the cost centre table to PDF from rows saved through the real
 * classes. Before each test, init opens a new database, seeds the catalogues and fills the shared
 * session, which the report builders then receive for their statements. The helper runs each
 * statement, renders the layout and inspects the file written.
 */
#include <QFile>

#include "company/catalogos.h"
#include "company/empresas.h"
#include "company/tests/datos_prueba.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

using namespace lib;

// The two layouts of this subsystem render their record sources to PDF.
class PruebaReportesEmpresa : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-reportes-empresa")};

    // The statement's SQL and its parameters travel together and must be run as a pair. The checks
    // show that a PDF was produced, not that its contents are right.
    void aPdf(const char* layout, const SentenciaReporte& s, const char* nombre)
    {
        Recordset r = c.consultar(s.sql, s.parametros);
        // A layout rendered without records would prove nothing about its fields, so the source
        // must return at least one row.
        QVERIFY(r.cantidad() > 0);
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + QLatin1String(nombre);
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + QLatin1String(layout), r, pdf);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file starts with these five bytes. Reading them does not affect the size check
        // below, which covers the whole file.
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(f.size() > 1000);
    }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c);
        prueba::sembrarCatalogos(c);
        Mensajes::modoPrueba();
        // The session is shared by the whole process, so it is reset before being filled; the
        // other way round would wipe the values set below.
        reiniciarSesion();
        Sesion& s = sesion();
        s.NombreEmpresaActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.TelefonoEmpresaActual = QStringLiteral("0212-5550000");
        s.DireccionEmpresaActual = QStringLiteral("AV. URDANETA");
        s.MatrizActual = QStringLiteral("J-1");
        s.NombreMatrizActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    void cleanup()
    {
        // Undoes the test mode set in init, which would otherwise stay on after this test.
        Mensajes::modoNormal();
        c.cerrar();
    }

    void empresas_y_tablas_a_pdf()
    {
        Empresas e(c);
        QVERIFY(e.guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA")), true));
        // The branch is saved after J-1, the head company it refers to.
        QVERIFY(e.guardar(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), true));
        aPdf("crpEmpresas.rpt", Empresas::reporte(QStringLiteral("S-1"), sesion()), "empresas.pdf");
        CentrosCosto cc(c);
        QVERIFY(cc.guardar(QStringLiteral("ADM"), QStringLiteral("ADMINISTRACION"), true));
        QVERIFY(cc.guardar(QStringLiteral("VEN"), QStringLiteral("VENTAS"), true));
        aPdf("crpTablas.rpt", CentrosCosto::reporte(sesion()), "tablas.pdf");
    }
};

LIBRANTA_DB_TEST(PruebaReportesEmpresa)
#include "reportes_test.moc"
