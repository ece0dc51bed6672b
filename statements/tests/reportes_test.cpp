/*
 * Runs each statement from database rows to a finished PDF and searches the text extracted from
 * it. A test sets the session through parametros(), queries the statement, hands the recordset to
 * aPdf() and passes the returned text to contiene(). The connection is a shared member, opened
 * before each test and closed after it, so queries belong inside the test slots.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "reports/imprimir.h"
#include "statements/estados.h"
#include "statements/tests/datos_prueba.h"

using namespace lib;

// Each statement's layout renders the golden rows to PDF with its header,
// account names, amounts and totals. With LIBRANTA_CAPTURAS set to a
// folder, the first page of each is saved there as a picture.
class PruebaReportesEstados : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-reportes-estados")};

    QString aPdf(Estado e, const Recordset& r, const QString& nombre)
    {
        // File, orientation and title come from the statement's own definition, so the rows passed
        // in must belong to the same Estado.
        const PedidoEstado& d = pedidoEstado(e);
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + nombre + QStringLiteral(".pdf");
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + d.archivo, r, pdf, d.orientacion, 1, d.titulo);
        QFile f(pdf);
        // An unreadable file or a wrong signature returns a marker instead of empty text. The
        // search in contiene() then fails on its first expected string and not on the message
        // about pdftotext.
        if (!f.open(QIODevice::ReadOnly) || f.read(5) != "%PDF-")
            return QStringLiteral("<no es PDF>");
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        if (!carpeta.isEmpty()) {
            const QString ppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
            // The picture is an extra: without pdftoppm it is skipped, and the exit code is not
            // looked at, so it cannot change the test's outcome. The call waits for the tool to
            // finish.
            if (!ppm.isEmpty())
                QProcess::execute(ppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                        QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                        QStringLiteral("-singlefile"), pdf, carpeta + QLatin1Char('/') + nombre});
        }
        return prueba::textoPdf(pdf);
    }
    void contiene(const QString& t, std::initializer_list<const char*> textos)
    {
        // QVERIFY2 returns from this helper, not from the calling slot. The failure is recorded,
        // but statements after the call in the slot still run.
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        for (const char* x : textos)
            QVERIFY2(t.contains(QString::fromUtf8(x)), x);
    }
    ParametrosEstado parametros(int mes, int ano, int nivel)
    {
        // The session must be set first, because desdeSesion() reads the company, month and year
        // from it.
        prueba::sesionEn(prueba::kMatriz, mes, ano);
        ParametrosEstado p = ParametrosEstado::desdeSesion();
        p.nivel = nivel;
        p.digitosCuenta = 8;
        return p;
    }

private slots:
    void init() { prueba::abrirBaseDeEstados(c); }
    void cleanup()
    {
        // QtTest calls cleanup even when a check has failed, so the message mode and the
        // connection are restored before the next test.
        Mensajes::modoNormal();
        c.cerrar();
    }

    void balance_general()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = aPdf(Estado::BalanceGeneral, balanceGeneral(c, parametros(12, 2024, 6)), "balance-general");
        contiene(t, {"COMERCIAL LIBRANTA", "RIF: J-1", "Balance General", "Diciembre de 2024", "ACTIVO", "BANCOS",
                     "UTILIDAD DEL EJERCICIO", "1.740,00", "680,00", "TOTAL ACTIVO", "TOTAL PATRIMONIO",
                     "TOTAL PASIVO Y PATRIMONIO"});
        QCOMPARE(t.count(QStringLiteral("1.740,00")), 3);   // the account line, class 1 and liabilities + equity
    }

    void comparativo()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = aPdf(Estado::BalanceComparativo, balanceComparativo(c, parametros(3, 2024, 4)),
                               "balance-comparativo");
        contiene(t, {"Balance General Comparativo", "Año actual", "Año anterior", "DISPONIBLE", "930,00", "1.000,00",
                     "1.730,00", "1.500,00"});
    }

    void perdidas_y_ganancias()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        ParametrosEstado p = parametros(12, 2024, 6);
        // Set explicitly because the expected amounts depend on it: 300 of sales less 120 and 80
        // leaves the 100 shown as the result.
        p.antesDelCierre = false;
        const QString t = aPdf(Estado::PerdidasYGanancias, perdidasYGanancias(c, p), "perdidas-y-ganancias");
        contiene(t, {"Perdidas y Ganancias", "Ejercicio de Enero de 2024 a Diciembre de 2024", "VENTAS", "300,00",
                     "-120,00", "-80,00", "RESULTADO", "100,00"});
    }

    void balance_de_prueba()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = aPdf(Estado::BalanceDePrueba, balanceDePrueba(c, parametros(3, 2024, 4)), "balance-de-prueba");
        contiene(t, {"Balance Prueba", "Marzo de 2024", "Saldo Inicial", "BANCO UNO", "780,00", "660,00", "TOTALES",
                     "Usuario: ADMINISTRADOR"});
    }

    void mayor_analitico()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = aPdf(Estado::MayorAnalitico, mayorAnalitico(c, parametros(3, 2024, 4)), "mayor-analitico");
        // Opening debits and credits must print the same total, 2.070,00, as double entry
        // requires.
        contiene(t, {"Mayor Analitico", "Débitos de la apertura: 2.070,00", "Créditos de la apertura: 2.070,00",
                     "CAJA CHICA", "20,00"});
    }
};

LIBRANTA_DB_TEST(PruebaReportesEstados)
#include "reportes_test.moc"
