/*
 * Seeds posted journal lines in a test database, then checks what ImpresionRegistro makes of them,
 * first as query rows and then as text read back from rendered PDFs. Qt Test runs init before and
 * cleanup after each private slot, so the tests start from the same vouchers and may delete or
 * alter rows. The path is the same throughout: linea inserts, impresion builds the object for one
 * voucher, filas or retencion runs its query, and ReporteAPdf lays the rows out. The connection,
 * the session and the report engine are shared objects, so a changed session value reaches later
 * calls.
 */
#include <QRegularExpression>

#include "journal/impresionregistro.h"
#include "journal/tests/datos_prueba.h"
#include "reports/vistaprevia.h"
#include "services/sesion.h"

using namespace lib;
using prueba::contar;

namespace {

// A posted line of the approved voucher 001/7 (or of a child voucher).
void linea(Conexion& c, const QString& empresa, const QString& numero, int n, const QString& cuenta, qlonglong debito,
           qlonglong credito, const QVariantMap& extra = {})
{
    // Amounts are whole hundredths: 100050 is printed as 1.000,50. The date falls in March 2026 to
    // agree with the 2026 and 3 that impresion passes. GrupoLinea starts equal to the line number,
    // so a line stands in a group of its own unless extra puts it in another.
    QVariantMap v{{QStringLiteral("Empresa"), empresa},
                  {QStringLiteral("Matriz"), QStringLiteral("J-1")},
                  {QStringLiteral("TipoComprobante"), QStringLiteral("001")},
                  {QStringLiteral("NumeroComprobante"), numero},
                  {QStringLiteral("Usuario"), QStringLiteral("ANA")},
                  {QStringLiteral("Linea"), n},
                  {QStringLiteral("GrupoLinea"), n},
                  {QStringLiteral("Cuenta"), cuenta},
                  {QStringLiteral("Fecha"), QDate(2026, 3, 10)},
                  {QStringLiteral("ValorDebito"), debito},
                  {QStringLiteral("ValorCredito"), credito},
                  {QStringLiteral("Descripcion"), QStringLiteral("PAGO %1").arg(n)}};
    // A line of another company is tied to the head voucher through these three columns. For
    // example, S-1 voucher 3 points to J-1, 001, 7, and that is how it turns up as a child when
    // voucher 7 is printed.
    if (empresa != QLatin1String("J-1")) {
        v[QStringLiteral("EmpresaConsolidacion")] = QStringLiteral("J-1");
        v[QStringLiteral("TipoComprobanteConsolidacion")] = QStringLiteral("001");
        v[QStringLiteral("NumeroComprobanteConsolidacion")] = QStringLiteral("7");
    }
    // Values in extra have to win over those in v: callers use it to replace Usuario, GrupoLinea
    // and Descripcion, which v already holds.
    prueba::insertarFila(c, QStringLiteral("MOVIMIENTO"), v, extra);
}

} // namespace

// The print of an approved voucher: its 32-column record with the child
// vouchers, the layouts rendered to PDF through the runner, and the ISLR
// receipt's rows.
class PruebaImpresionRegistro : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    ImpresionRegistro impresion(const QString& tipo = QStringLiteral("001"), const QString& numero = QStringLiteral("7"))
    {
        // The company and the head company are both J-1, so the voucher is printed from the head
        // company. ANA is the author that linea writes by default, so lines with another Usuario
        // drop out of the record.
        return ImpresionRegistro(c, sesion(), {QStringLiteral("J-1"), QStringLiteral("J-1"), tipo, numero, QStringLiteral("ANA"), 2026, 3});
    }
    Recordset filas(const ImpresionRegistro& p)
    {
        // Runs the statement directly with its bound parameters, bypassing the report runner, so
        // column values can be checked without a layout.
        const SentenciaReporte s = p.registroComprobante();
        return c.consultar(s.sql, s.parametros);
    }
    // The argument list is built separately from the query, which lets a test change one argument
    // and run the same query again.
    Recordset retencion() { return ImpresionRegistro::filasRetencion(c, impresion().argumentosRetencion()); }

public:
    // Not a slot, so Qt Test does not run it by itself; comprobante_de_retencion calls it. A
    // failed check here returns from this method but still marks the running test as failed.
    void retencionDetalle()
    {
        // Removes the lines init inserted, since the expected rows and sums below count on the
        // lines of this test alone.
        c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO"));
        prueba::cuenta(c, QStringLiteral("2335001"), QStringLiteral("CUENTAS POR PAGAR"));
        prueba::cuenta(c, QStringLiteral("5101001"), QStringLiteral("HONORARIOS PAGADOS"), {QStringLiteral("ManejaReteFuente")});
        // The address and phone set here come back joined in one column of the V-10000001 row,
        // checked further down.
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Direccion = 'CALLE 1', Telefono1 = '0414' WHERE Codigo = 'V-10000001'"));
        const QVariantMap pj{{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}, {QStringLiteral("ConceptoRetencion"), QStringLiteral("001")}};
        const QVariantMap pn{{QStringLiteral("Tercero"), QStringLiteral("V-10000001")}, {QStringLiteral("ConceptoRetencion"), QStringLiteral("001")}};
        auto con = [](QVariantMap m, int grupo) {
            m[QStringLiteral("GrupoLinea")] = grupo;
            return m;
        };
        // PJ: two base accounts; each its own withholding line.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 1, QStringLiteral("2101001"), 1000000, 0, con(pj, 1));
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 2, QStringLiteral("2201001"), 0, 50000, con(pj, 1));
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 3, QStringLiteral("5101001"), 200000, 0, con(pj, 3));
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 4, QStringLiteral("2201001"), 0, 10000, con(pj, 3));
        // The payment line: 1000000 + 200000 - 50000 - 10000 = 1140000. It has a third party but
        // no concept, so it supplies the amount paid and gives no row of its own.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 5, QStringLiteral("2335001"), 0, 1140000,
              {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}});
        // PN, no payment line, no withholding line.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 6, QStringLiteral("2101001"), 300000, 0, con(pn, 6));
        // A child voucher's base line in S-1 with its withholding line.
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 1, QStringLiteral("2101001"), 400000, 0, con(pj, 1));
        // The child reuses group 1, which voucher 7 also has. The expected 20000 here and 50000
        // there show that groups are matched within their own voucher and are not summed across
        // vouchers.
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 2, QStringLiteral("2201001"), 0, 20000, con(pj, 1));
        // Not base lines: no concept, the none concept, the none third party.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 7, QStringLiteral("2101001"), 1, 0, {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}});
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 8, QStringLiteral("2101001"), 1, 0,
              {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}, {QStringLiteral("ConceptoRetencion"), QStringLiteral("999")}});
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 9, QStringLiteral("2101001"), 1, 0, {{QStringLiteral("ConceptoRetencion"), QStringLiteral("001")}});

        const Recordset r = retencion();
        QCOMPARE(r.columnas(), 15);
        QCOMPARE(r.cantidad(), 4);
        // Each row is flattened to party:paid:base:withheld:rate so that one comparison covers
        // values and order. NULL is spelled out because a null turned into text would not stand
        // out from an empty value.
        QStringList vistas;
        for (int i = 0; i < r.cantidad(); ++i)
            vistas << QStringList{r.valor(i, 3).toString(), r.valor(i, 7).isNull() ? QStringLiteral("NULL") : r.valor(i, 7).toString(),
                                  r.valor(i, 8).toString(),
                                  r.valor(i, 9).isNull() ? QStringLiteral("NULL") : r.valor(i, 9).toString(),
                                  Decimal::desdeVariant(r.valor(i, 10)).value_or(Decimal()).toString(0)}
                          .join(QLatin1Char(':'));
        // Four base lines give four rows. The V-10000001 row has a base of 291667, not the 300000
        // of its line, and NULL for paid and withheld, as it has neither line. The child row
        // repeats the 1140000 paid on the main voucher.
        QCOMPARE(vistas, (QStringList{"J-30000001-0:1140000:1000000:50000:5", "V-10000001:NULL:291667:NULL:3",
                                      "J-30000001-0:1140000:200000:10000:5", "J-30000001-0:1140000:400000:20000:5"}));
        QCOMPARE(r.valor(1, 5).toString(), QStringLiteral("CALLE 1 .   0414"));
        QCOMPARE(r.valor(0, 13).toString(), QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("J-1"));

        // Through the runner on its layout.
        ejecutarLlamada([&] {
            // The call is built in a lambda so that its mode can be set before it reaches the
            // runner. It has to run before the PDF step, which takes the layout from ultimaRuta.
            LlamadaReporte l = impresion().llamadaRetencion();
            l.modo = ReporteSoloDatos;
            return l;
        }());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE WHERE Reporte = 'CRPFORMATORETENCIONF_MEDIA.RPT'")), 1);
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/retencion.pdf");
        ReporteAPdf(MotorReportes::instancia().ultimaRuta(), r, pdf, 1);
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        // The printed forms of the rows above: 1000000 as 10.000,00, 50000 as 500,00, 291667 as
        // 2.916,67 and 1140000 as 11.400,00.
        for (const char* e : {"COMERCIAL UNO", "PEDRO PEREZ", "10.000,00", "500,00", "2.916,67", "11.400,00"})
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral("\n") + t));
        // Printed in the head company itself, the receipt names no branch.
        QVERIFY2(!t.contains(QStringLiteral("Sucursal:")), qPrintable(t));
        // Printed in a branch, it names the branch under the head company.
        {
            QVariantList a = impresion().argumentosRetencion();
            // Position 8 carries the name of the printing company. Replacing it makes it differ
            // from the head company's name, which is what brings out the branch line. The
            // positions must stay in step with argumentosRetencion.
            a[8] = QStringLiteral("LIBRANTA VALENCIA");
            const QString pdfSucursal = prueba::carpetaTemporal() + QStringLiteral("/retencion-sucursal.pdf");
            ReporteAPdf(MotorReportes::instancia().ultimaRuta(), ImpresionRegistro::filasRetencion(c, a), pdfSucursal, 1);
            const QString ts = prueba::textoPdf(pdfSucursal);
            // The class [\s\S] also matches line breaks, which a plain dot does not by default, so
            // the branch may stand any number of lines below the head company.
            QVERIFY2(ts.contains(QRegularExpression(QStringLiteral("COMERCIAL LIBRANTA[\\s\\S]*Sucursal: LIBRANTA VALENCIA"))),
                     qPrintable(ts));
        }

        // No base line: no row, so no question.
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET ConceptoRetencion = '999'"));
        QVERIFY(retencion().vacio());
    }

private slots:
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        Sesion& s = sesion();
        // Company, head company and header company are the same here, and so are the two names
        // below; the receipt test relies on this when it expects no branch line.
        s.EmpresaActual = s.MatrizActual = s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.NombreEmpresaActual = s.NombreMatrizActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.TelefonoEmpresaActual = QStringLiteral("0241-5550000");
        s.DireccionEmpresaActual = s.DireccionMatrizActual = QStringLiteral("VALENCIA");
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
        s.UsuarioActual = QStringLiteral("ANA");
        s.RutaReporteActual = CarpetaReportesPredeterminada();
        // The child voucher's header is read from this row, so its values differ from the
        // session's and a mix-up of the two would show.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Nombre = 'LIBRANTA VALENCIA', Telefono1 = '555', Fax = '556', "
                                  "Direccion = 'AV. BOLIVAR' WHERE Codigo = 'S-1'"));
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 2, QStringLiteral("2101001"), 0, 100050);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 1, QStringLiteral("1101001"), 100050, 0);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 3, QStringLiteral("1101001"), 0, 0);
        // Has an amount but belongs to LUIS, so the author alone decides that it is left out.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 4, QStringLiteral("1101001"), 5, 0, {{QStringLiteral("Usuario"), QStringLiteral("LUIS")}});
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 1, QStringLiteral("1105001"), 2000, 0);
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 2, QStringLiteral("1101001"), 0, 2000);
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 3, QStringLiteral("1101001"), 0, 0);
        prueba::usuario(c, QStringLiteral("LUIS"), false, false);
        Impresoras::simular({QStringLiteral("Printer A")}, QStringLiteral("Printer A"), prueba::carpetaTemporal());
    }
    void cleanup()
    {
        // Open views are closed first, while the database is still open, then the simulated
        // printers are undone and the database is closed last.
        MotorReportes::instancia().cerrarVistas();
        Impresoras::real();
        prueba::cerrarBaseDelDiario(c);
    }

    // Own lines first in line order with the session's header (phone
    // after a blank), then the child voucher with its company's; no zero
    // lines, no lines of another author.
    void registro_del_comprobante()
    {
        const Recordset r = filas(impresion());
        QCOMPARE(r.columnas(), 32);
        QCOMPARE(r.cantidad(), 4);
        QStringList orden;
        for (int i = 0; i < r.cantidad(); ++i)
            orden << r.valor(i, 31).toString() + QLatin1Char(':') + r.valor(i, 1).toString() + QLatin1Char(':') +
                         r.valor(i, 11).toString();
        // Each entry reads column 31, company, line. Seven lines were inserted; the two zero lines
        // and the one by LUIS are gone. Column 31 is 1 for the voucher's own lines and 2 for the
        // child's, which keeps the child last.
        QCOMPARE(orden, (QStringList{"1:J-1:1", "1:J-1:2", "2:S-1:1", "2:S-1:2"}));
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral(" 0241-5550000"));
        QCOMPARE(r.valor(2, 0).toString(), QStringLiteral("LIBRANTA VALENCIA"));
        QCOMPARE(r.valor(2, 3).toString(), QStringLiteral("555"));
        QCOMPARE(r.valor(2, 4).toString(), QStringLiteral("556"));
        // The child's head company name is the stored one, not the COMERCIAL LIBRANTA that the
        // session holds for J-1.
        QCOMPARE(r.valor(2, 7).toString(), QStringLiteral("EMPRESA J-1"));
        QCOMPARE(r.valor(0, 9).toString(), QStringLiteral("DIARIO"));
        QCOMPARE(r.valor(0, 13).toString(), QStringLiteral("CAJA PRINCIPAL"));
        QCOMPARE(r.valor(0, 24).toLongLong(), 100050);
        QCOMPARE(r.valor(0, 26).toString(), QStringLiteral("RIF"));
        // Column 29 must differ between the main voucher and its child, while the other checks
        // compare fixed values.
        QVERIFY(r.valor(0, 29).toString() != r.valor(2, 29).toString());

        // The orientation follows from the voucher type: 002 gives 2, landscape, and 001 gives 1,
        // portrait. A type that is not a number, such as A1, throws when orientacion is called,
        // not when the object is built.
        QCOMPARE(impresion(QStringLiteral("002")).orientacion(), 2);
        QCOMPARE(impresion(QStringLiteral("001")).orientacion(), 1);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, impresion(QStringLiteral("A1")).orientacion());
    }

    // Through the runner: landscape on the full-page layout, portrait on
    // the half page, one audit row each; the PDF shows both vouchers; a
    // voucher whose lines are all zero gets the no-data message.
    void impresion_por_el_motor()
    {
        const QString pdfs = prueba::carpetaTemporal();
        for (const int orientacion : {2, 1}) {
            LlamadaReporte l = impresion().llamadaComprobante();
            // Overrides the orientation that the type would give, so that one voucher exercises
            // both layouts.
            l.orientacion = orientacion;
            l.modo = ReporteSoloDatos;
            ejecutarLlamada(l);
            QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(orientacion == 2 ? QStringLiteral("/crpComprobante.rpt")
                                                                                       : QStringLiteral("/crpComprobante_MEDIA.rpt")));
            const QString pdf = pdfs + QStringLiteral("/comprobante%1.pdf").arg(orientacion);
            // The rows are queried afresh for the PDF; what the runner supplies is the path of the
            // layout it chose.
            ReporteAPdf(MotorReportes::instancia().ultimaRuta(), filas(impresion()), pdf, orientacion);
            PRUEBA_REQUIERE_PDFTOTEXT();
            const QString t = prueba::textoPdf(pdf);
            QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
            for (const char* e : {"COMPROBANTE 001 DIARIO", "Nº 7", "COMERCIAL LIBRANTA", "LIBRANTA VALENCIA", "1.000,50",
                                  "20,00", "Nº 3"})
                QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral("\n") + t));
        }
        // Both runs are audited under the base layout name, although the portrait run used the
        // _MEDIA file, hence 2 under a single name.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE WHERE Reporte = 'CRPCOMPROBANTE.RPT'")), 2);

        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET ValorDebito = 0, ValorCredito = 0"));
        // Clears earlier messages so that the text checked below can only come from the run that
        // follows.
        Mensajes::limpiarRegistro();
        LlamadaReporte l = impresion().llamadaComprobante();
        ejecutarLlamada(l);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe ningún registro para el criterio específicado."));
        // Two runs with data plus this one: a run that ends in the no-data message still leaves
        // its audit row.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")), 3);
    }

    // What a reader needs of each line, on both layouts: a line split over
    // two cost centres prints as two lines that tell them apart, and a
    // long description prints whole.
    void comprobante_con_centros_de_costo_y_descripcion_entera()
    {
        c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO"));
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('ADM', 'ADMINISTRACION'), ('VEN', 'VENTAS')"));
        // The closing "(fin)" makes a cut at the end of the text visible, since the whole string
        // is searched for later.
        const QString larga = QStringLiteral("Pago de alquiler de las oficinas de la sede principal, marzo 2026 (fin)");
        auto gasto = [&](int n, const char* centro, qlonglong monto) {
            linea(c, QStringLiteral("J-1"), QStringLiteral("7"), n, QStringLiteral("2101001"), monto, 0,
                  {{QStringLiteral("CentroCosto"), QLatin1String(centro)}, {QStringLiteral("Descripcion"), larga},
                   {QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}, {QStringLiteral("Documento"), QStringLiteral("F-1")}});
        };
        gasto(1, "ADM", 30000);
        gasto(2, "VEN", 30000);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 3, QStringLiteral("1101001"), 0, 60000);
        for (const int orientacion : {2, 1}) {
            const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/centros%1.pdf").arg(orientacion);
            // The layout is resolved from the base path and the orientation without the runner, so
            // this test does not depend on ultimaRuta.
            ReporteAPdf(RutaReporteEfectiva(CarpetaReportesPredeterminada() + QStringLiteral("/crpComprobante.rpt"), orientacion),
                        filas(impresion()), pdf, orientacion);
            PRUEBA_REQUIERE_PDFTOTEXT();
            const QString t = prueba::textoPdf(pdf);
            QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
            const QStringList lineas = t.split(QLatin1Char('\n'));
            // Account and centre must stand on the same line of text. The word boundaries keep ADM
            // from matching inside ADMINISTRACION, and VEN inside VENTAS.
            auto lineaCon = [&](const QString& centro) {
                for (const QString& l : lineas)
                    if (l.contains(QStringLiteral("2101001")) && l.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(centro))))
                        return true;
                return false;
            };
            QVERIFY2(lineaCon(QStringLiteral("ADM")) && lineaCon(QStringLiteral("VEN")), qPrintable(t));
            // One whole copy for each of the two expense lines. A description wrapped over two
            // lines of text would not be counted.
            QCOMPARE(t.count(larga), 2);
            // 0x2026 is the code of the ellipsis character, not the year; its absence shows that
            // no text was shortened with one.
            QVERIFY(!t.contains(QChar(0x2026)));
        }
    }

    // The receipt: PJ and PN columns by person type, the amount paid from
    // the voucher's own payment lines (NULL without), the amount withheld
    // from the withholding lines of the row's own base lines, child rows.
    void comprobante_de_retencion()
    {
        // An exception from the database or the report code is turned into a failure of this test
        // that shows its message.
        try {
            retencionDetalle();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// below, after the full class definition.
LIBRANTA_DB_TEST(PruebaImpresionRegistro)
#include "impresionregistro_test.moc"
