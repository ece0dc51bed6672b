/*
 * Six vouchers written before each test lie around and inside October 2026, and the declaration of
 * that month must pick exactly three of them. The helper filas builds the statement for a range
 * and runs it on the test's connection; the tests then read its rows by position, by column name
 * and as printed in a PDF. The remaining tests check the removal of hyphens and the arguments of
 * the report call on their own. The expected amounts all follow from the vouchers in init, so a
 * change there also moves the row checks and the printed totals.
 */
#include <QRegularExpression>

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/recordset.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "testkit/prueba.h"
#include "withholding/declaracion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;

// The IVA withholding declaration: the company's vouchers received within
// the range, both days included, approved or not, with the tax ids
// printed without hyphens and the withheld amount computed by the
// database.
class PruebaDeclaracionRetencion : public QObject {
    Q_OBJECT

    Conexion c;
    // Two hyphens, so that removing just the first one would be noticed.
    inline static const QString kGuiones = QStringLiteral("V-1234-5");

    // One voucher whose company is its own head. Without `aprobado` the approval is stored as
    // NULL, neither approved nor rejected.
    void comprobante(const QString& empresa, qlonglong secuencia, const QDate& recibido, const QString& tercero,
                     qlonglong impuesto, const char* porcentaje, const QVariant& aprobado = QVariant())
    {
        // The base is worked back from the tax at 16 % in whole cents, dropping the fraction:
        // 16000 gives 100000, and 16001 gives 100006 (from 100006,25). The invoice date is two
        // days before reception, while year and month come from the reception date.
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                  "FechaEmision, FechaFactura, FechaRecibido, NumeroFactura, ControlFactura, TipoTransaccion, "
                                  "BaseImponible, Alicuota, Impuesto, PorcentajeRetencion, NumeroExpediente, TipoComprobante, "
                                  "NumeroComprobante, IndAprobado) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'C-1', 1, ?, '16.00', ?, ?, 4, '001', '12', ?)"),
                   {empresa, empresa, secuencia, recibido.year(), recibido.month(), tercero, recibido, recibido.addDays(-2),
                    recibido, QStringLiteral("F-%1").arg(secuencia), impuesto * 100 / 16, impuesto,
                    QString::fromLatin1(porcentaje), aprobado});
    }
    // Always asks for J-1 as both company and head, so the voucher of J-2 must stay out whatever
    // the range.
    Recordset filas(const QDate& desde, const QDate& hasta)
    {
        const SentenciaReporte r = registroDeclaracion(c.dialecto(), QStringLiteral("J-1"), QStringLiteral("J-1"), desde, hasta);
        return c.consultar(r.sql, r.parametros);
    }

private slots:
    void init()
    {
        // Opens the new database, so it must precede the inserts below.
        prueba::abrirBaseDeRetencion(c);
        prueba::tercero(c, kGuiones, QStringLiteral("PEDRO PEREZ"), 1);
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) "
                                  "VALUES ('J-2', 'EMPRESA J-2', 1, 'J-2', 12, 2025)"));
        // October 2026: the day before, the first day, the 14th (rejected),
        // the last day, the day after; another company's in the range.
        comprobante(QStringLiteral("J-1"), 1, QDate(2026, 9, 30), prueba::kProveedor, 16000, "75.00");
        // The first day of the range, withheld in full: the 16000 of tax come back as 16000.
        comprobante(QStringLiteral("J-1"), 2, QDate(2026, 10, 1), prueba::kProveedor, 16000, "100.00");
        // Sequence 4 is received on the 14th and sequence 3 on the 31st, so an order by sequence
        // can be told from an order by date.
        comprobante(QStringLiteral("J-1"), 4, QDate(2026, 10, 14), kGuiones, 16000, "75.00", 0);
        // The odd cent is there for the rounding: 75 % of 16001 is 12000,75 cents.
        comprobante(QStringLiteral("J-1"), 3, QDate(2026, 10, 31), prueba::kOtroProveedor, 16001, "75.00", 1);
        comprobante(QStringLiteral("J-1"), 5, QDate(2026, 11, 1), prueba::kProveedor, 16000, "75.00");
        // Same sequence as a voucher of J-1 and a date inside the range: only the company keeps it
        // out.
        comprobante(QStringLiteral("J-2"), 2, QDate(2026, 10, 10), prueba::kProveedor, 16000, "75.00");
    }
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    void registro()
    {
        const Recordset r = filas(QDate(2026, 10, 1), QDate(2026, 10, 31));
        QCOMPARE(r.columnas(), declaracion_retencion::Columnas);
        QCOMPARE(r.cantidad(), 3);
        QList<qlonglong> secuencias;
        for (int i = 0; i < r.cantidad(); ++i)
            secuencias << r.valor(i, 13).toLongLong();
        // Ordered by sequence, not by reception: 3 (the 31st) comes before 4 (the 14th). The row
        // numbers used below rest on this order.
        QCOMPARE(secuencias, (QList<qlonglong>{2, 3, 4}));
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("J1"));
        QCOMPARE(r.valor(0, 1).toInt(), 2026);
        QCOMPARE(r.valor(0, 2).toInt(), 10);
        // The invoice is from September although the row belongs to October: the reception date
        // decides the range and the printed month.
        QCOMPARE(r.valor(0, 3).toDate(), QDate(2026, 9, 29));
        QCOMPARE(r.valor(0, 4).toInt(), 0);
        QCOMPARE(r.valor(0, 5).toInt(), 1);
        QCOMPARE(r.valor(0, 6).toString(), QStringLiteral("J30000001"));
        QCOMPARE(r.valor(0, 7).toString(), QStringLiteral("F-2"));
        QCOMPARE(r.valor(0, 8).toString(), QStringLiteral("C-1"));
        QCOMPARE(r.valor(0, 9).toLongLong(), 100000LL);
        QCOMPARE(r.valor(0, 10).toLongLong(), 16000LL);
        QCOMPARE(r.valor(0, 11).toLongLong(), 16000LL);   // 100 %
        // Rounded to the nearest cent; cutting the fraction off would give 12000.
        QCOMPARE(r.valor(1, 11).toLongLong(), 12001LL);   // 75 % of 160,01: 120,0075
        QCOMPARE(r.valor(2, 11).toLongLong(), 12000LL);   // 75 %, rejected, printed all the same
        QCOMPARE(r.valor(0, 12).toString(), QStringLiteral("0"));
        QCOMPARE(r.valor(0, 15).toDouble(), 16.0);
        QCOMPARE(r.valor(0, 16).toLongLong(), 4LL);
        // Two hyphens printed as none; the stored code keeps them.
        QCOMPARE(r.valor(2, 6).toString(), QStringLiteral("V12345"));
        // Looks the row up by the hyphenated code, which finds it only if the declaration left the
        // stored value alone.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Tercero = ?"), {kGuiones}), 1);
        // One day, and a reversed range.
        QCOMPARE(filas(QDate(2026, 10, 31), QDate(2026, 10, 31)).cantidad(), 1);
        // A reversed range is not swapped round; it simply matches no voucher.
        QCOMPARE(filas(QDate(2026, 10, 31), QDate(2026, 10, 1)).cantidad(), 0);
    }

    // Every column of the record source carries its name, the same on
    // every engine, in the layout's order.
    void nombres_de_columnas()
    {
        // The position in this list is the column number that registro reads: Reducido, for
        // example, is 11, the withheld amount.
        const QStringList esperados = {
            "Empresa", "AnoRecibido", "MesRecibido", "FechaFactura", "TipoOperacion", "TipoTransaccion", "Tercero",
            "NumeroFactura", "ControlFactura", "BaseImponible", "Impuesto", "Reducido", "FacturaAfectada", "Secuencia",
            "CompraExenta", "Alicuota", "NumeroExpediente", "NotaDebito", "NotaCredito"};
        // Not const, because moverPrimero moves the current row.
        Recordset r = filas(QDate(2026, 10, 1), QDate(2026, 10, 31));
        QStringList nombres;
        for (const Columna& col : r.definicion())
            nombres << col.nombre;
        // Compared in lower case, since database engines differ in the case they give to unquoted
        // names.
        QCOMPARE(nombres.join(QLatin1Char(',')).toLower(), esperados.join(QLatin1Char(',')).toLower());
        // texto and entero take a column of the current row, so the set is first placed on its
        // first row, sequence 2.
        r.moverPrimero();
        QCOMPARE(r.texto(QStringLiteral("Tercero")), QStringLiteral("J30000001"));
        QCOMPARE(r.entero(QStringLiteral("MesRecibido")), 10);
    }

    void sin_guiones()
    {
        // eliminarGuion wraps an SQL expression, here a placeholder, so the database itself strips
        // the bound text. All three hyphens go, the leading zeros stay, and a code without hyphens
        // comes back unchanged.
        const Recordset r = c.consultar(QStringLiteral("SELECT ") + c.dialecto().eliminarGuion(QStringLiteral("?")) +
                                            QStringLiteral(", ") + c.dialecto().eliminarGuion(QStringLiteral("?")),
                                        {QStringLiteral("J-0012-3456-7"), QStringLiteral("E81234")});
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("J001234567"));
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("E81234"));
    }

    void parametros_y_rango_inicial()
    {
        Sesion& s = sesion();
        // The layout's path is this session folder followed by the report's file name.
        s.RutaReporteActual = QStringLiteral("/r");
        const LlamadaReporte l = llamadaDeclaracion(c.dialecto(), s, QDate(2026, 10, 1), QDate(2026, 10, 14));
        QCOMPARE(l.ruta, QStringLiteral("/r/crpDeclaracion.rpt"));
        QCOMPARE(l.titulo, QStringLiteral("Retención de I.V.A"));
        QCOMPARE(l.modo, int(ReporteVistaPrevia));
        // Orientation 2 and paper 5 are the same numbers that paginas hands to ReporteAPdf; keep
        // them equal so the PDF test covers the page the user gets.
        QCOMPARE(l.orientacion, 2);
        QCOMPARE(l.papel, 5);
        QVERIFY(l.mostrarMensaje);
        QVERIFY(l.impresora.isEmpty());
        QVERIFY(l.orden.isEmpty());
        // Skips the first two values; what remains must be the two dates alone, from first to
        // last.
        QCOMPARE(l.origen.valores.mid(2), (QVariantList{QDate(2026, 10, 1), QDate(2026, 10, 14)}));
        QCOMPARE(primerDiaDelMes(QDate(2026, 10, 14)), QDate(2026, 10, 1));
    }

    void paginas()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/declaracion.pdf");
        ReporteAPdf(CarpetaReportesPredeterminada() + QStringLiteral("/crpDeclaracion.rpt"),
                    filas(QDate(2026, 10, 1), QDate(2026, 10, 31)), pdf, 2, 5, declaracion_retencion::Titulo);
        const QString t = prueba::textoPdf(pdf);
        // Tells a PDF that yields no text apart from one that lacks the title.
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY2(t.contains(QStringLiteral("Retención de I.V.A")), qPrintable(t));
        // Any run of blanks may separate the columns, as pdftotext spaces them by their place on
        // the page.
        QVERIFY(t.contains(QRegularExpression(QStringLiteral("J1\\s+2026\\s+10\\s+29/09/2026\\s+0\\s+1\\s+J30000001\\s+F-2"))));
        QVERIFY(t.contains(QStringLiteral("V12345")));
        // The totals add the three rows, the rejected one included: bases 100000 + 100006 + 100000
        // = 3.000,06; tax 16000 + 16001 + 16000 = 480,01; withheld 16000 + 12001 + 12000 = 400,01.
        // The withheld total thus adds amounts already rounded row by row.
        QVERIFY(t.contains(QRegularExpression(QStringLiteral("Totales \\(3 comprobantes\\)\\s+0,00\\s+3\\.000,06\\s+480,01\\s+400,01"))));
    }
};

LIBRANTA_DB_TEST(PruebaDeclaracionRetencion)
#include "declaracion_test.moc"
