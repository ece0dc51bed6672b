/*
 * Saves a withholding voucher in a test database and checks what its two reports would print. Each
 * test starts from the rows that init lays down, saves through the model with guardado, and builds
 * a report call from the connection and the global session. filas runs that call's SQL with its
 * bound values, and aPdf carries the record on to a PDF and back to text. The connection, the
 * simulated user and the session are shared by the tests, so a test that changes the session
 * mid-way affects the calls it builds afterwards.
 */
#include <QFile>
#include <QRegularExpression>

#include "database/conexion.h"
#include "database/recordset.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "testkit/prueba.h"
#include "withholding/impresionretencion.h"
#include "withholding/modeloretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// The prints of the withholding voucher: the voucher's 29-column record
// (crpRetencion2.rpt) and the '006' voucher its save posted
// (crpComprobante.rpt, half page), with the runner's parameters and the
// pages they give.
class PruebaImpresionRetencion : public QObject {
    Q_OBJECT

    Conexion c;
    // Answers the model's questions in place of a person. init replaces the whole object, so
    // answers and records of one test do not reach the next.
    prueba::UsuarioPrueba u;

    // Loads the rates before handing the model out, because the rate boxes and the tax are filled
    // from them.
    std::unique_ptr<ModeloRetencion> modelo()
    {
        // Set on every call, since the assignment in init also discards the connection pointer
        // held by the user object.
        u.c = &c;
        auto m = std::make_unique<ModeloRetencion>(c, prueba::contexto(), u.interaccion());
        m->CargarTasas();
        return m;
    }
    // A keyed voucher of 1.000,00 at 16 %, 75 % withheld: 120,00.
    std::unique_ptr<ModeloRetencion> guardado()
    {
        // The action is set before Nuevo, as for a record being added. On a refused save the
        // result is null, so callers check it before use.
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        // Marks the take-over question as already put, so the voucher stays a keyed one and its
        // save posts a '006' voucher.
        m->CargaPreguntada = true;
        m->f.Proveedor = prueba::kProveedor;
        m->f.NumeroFactura = QStringLiteral("F-8");
        m->f.ControlFactura = QStringLiteral("00-8");
        m->f.FechaFactura = m->f.FechaRecibido = QDate(2026, 3, 20);
        // The point groups thousands here: 1.000 is one thousand, its tax at 16 % is 160,00 and 75
        // % of that is 120,00. The tax box is not recalculated by hand, so the save has to work it
        // out.
        m->f.BaseImponible = QStringLiteral("1.000");
        if (!m->Guardar())
            return nullptr;
        // Back to browsing, so a test that wants to save again must first set the modify action.
        m->AccionRegistro = AccNinguna;
        return m;
    }
    // Runs the statement the report call carries, with the values in the order it gives them, so
    // the tests see the same record the layout receives.
    Recordset filas(const LlamadaReporte& l) { return c.consultar(l.origen.texto, l.origen.valores); }
    // The PDF is named after the layout, so a second print of the same layout goes to the same
    // path. The text is read before returning for that reason, and callers compare texts, not
    // files.
    QString aPdf(const QString& layout, const Recordset& r, int orientacion)
    {
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + layout + QStringLiteral(".pdf");
        // The orientation takes part in choosing the layout file as well as in rendering: with 1,
        // crpComprobante.rpt becomes its _MEDIA variant.
        ReporteAPdf(RutaReporteEfectiva(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout, orientacion), r, pdf,
                    orientacion);
        return prueba::textoPdf(pdf);
    }
    // Patterns are regular expressions in UTF-8, for the accents and the º sign. Points in amounts
    // must be escaped, or they would match any character.
    static bool tiene(const QString& t, const char* patron) { return t.contains(QRegularExpression(QString::fromUtf8(patron))); }

private slots:
    void init()
    {
        prueba::abrirBaseDeRetencion(c);
        u = prueba::UsuarioPrueba();
        // The addresses and the telephone are given known values here because the record carries
        // them in columns 2, 23 and 25.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Direccion = 'AV. BOLIVAR 1' WHERE Codigo = 'J-1'"));
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Direccion = 'CALLE 5, MERIDA', Telefono1 = '0274-555' WHERE Codigo = ?"),
                   {prueba::kProveedor});
        // Another head company with a voucher of the same number.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) "
                                  "VALUES ('J-2', 'EMPRESA J-2', 1, 'J-2', 12, 2025)"));
        // This voucher also has Secuencia 1. A query that filtered by the sequence alone would
        // find two rows, or the wrong one.
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                  "FechaEmision, FechaFactura, FechaRecibido, TipoTransaccion, TipoComprobante, "
                                  "NumeroComprobante, GeneradoAutomatico) "
                                  "VALUES ('J-2', 'J-2', 1, 2026, 3, ?, ?, ?, ?, 1, '001', '12', 1)"),
                   {prueba::kOtroProveedor, QDate(2026, 3, 5), QDate(2026, 3, 5), QDate(2026, 3, 5)});
        // The folder that opens the report paths expected in parametros_del_runner.
        sesion().RutaReporteActual = QStringLiteral("/r");
    }
    // Qt runs this after a failed test too, so the message mode is restored and the connection
    // closed before init opens it again.
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    // One row of 28 columns in the layout's order, the company's own; the
    // address only when asked for.
    void registro_del_comprobante()
    {
        // The model is dropped at once; what follows depends on the stored voucher alone.
        QVERIFY(guardado());
        // Both passes must give the same columns. Leaving the address out empties column 25 and
        // does not shift the later ones.
        for (bool direccion : {false, true}) {
            const Recordset r = filas(llamadaRetencion(c, sesion(), 1, direccion));
            QCOMPARE(r.cantidad(), 1);
            QCOMPARE(r.columnas(), impresion_retencion::Columnas);
            QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("EMPRESA J-1"));
            QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("J-1"));
            QCOMPARE(r.valor(0, 2).toString(), QStringLiteral("AV. BOLIVAR 1"));
            QCOMPARE(r.valor(0, 3).toInt(), 2026);
            QCOMPARE(r.valor(0, 4).toInt(), 3);
            QCOMPARE(r.valor(0, 5).toLongLong(), 1LL);
            QCOMPARE(r.valor(0, 6).toString(), prueba::kProveedor);
            QCOMPARE(r.valor(0, 7).toString(), QStringLiteral("SUMINISTROS ANDINOS"));
            QCOMPARE(r.valor(0, 8).toDate(), QDate(2026, 3, 20));
            QCOMPARE(r.valor(0, 9).toString(), QStringLiteral("F-8"));
            QCOMPARE(r.valor(0, 10).toString(), QStringLiteral("00-8"));
            // The first entry of the transaction list is position 0 and is stored as 1.
            QCOMPARE(r.valor(0, 13).toInt(), 1);
            QCOMPARE(r.valor(0, 14).toString(), QStringLiteral("0"));
            QCOMPARE(r.valor(0, 15).toLongLong(), 0LL);
            // Amounts come in cents: 100000 is the base of 1.000,00, and 16000 in column 18 is its
            // 16 %.
            QCOMPARE(r.valor(0, 16).toLongLong(), 100000LL);
            QCOMPARE(r.valor(0, 17).toDouble(), 16.0);
            QCOMPARE(r.valor(0, 18).toLongLong(), 16000LL);
            for (int k : {19, 20, 21})
                QCOMPARE(r.valor(0, k).toInt(), 0);
            QCOMPARE(r.valor(0, 22).toDouble(), 75.0);
            QCOMPARE(r.valor(0, 23).toString(), QStringLiteral("0274-555"));
            // The emission date is the computer's day, while columns 8 and 26 keep the 20 March
            // typed for the invoice and its receipt.
            QCOMPARE(r.valor(0, 24).toDate(), prueba::kHoy);
            QCOMPARE(r.valor(0, 25).toString(), direccion ? QStringLiteral("CALLE 5, MERIDA") : QString());
            QCOMPARE(r.valor(0, 26).toDate(), QDate(2026, 3, 20));
            // 75 % of 16000 cents.
            QCOMPARE(r.valor(0, 27).toLongLong(), 12000LL);
            // The number the supplier receives, as the exchange file and
            // the supplier's posting carry it.
            QCOMPARE(r.valor(0, 28).toString(), QStringLiteral("20260300000001"));
        }
        // The other company's voucher 1 is not reached from this one.
        sesion().EmpresaActual = sesion().MatrizActual = QStringLiteral("J-2");
        // The same sequence number now finds the voucher that init stored for J-2, recognised by
        // its other supplier.
        const Recordset otra = filas(llamadaRetencion(c, sesion(), 1, false));
        QCOMPARE(otra.cantidad(), 1);
        QCOMPARE(otra.valor(0, 6).toString(), prueba::kOtroProveedor);
        // J-2 has voucher 1 and no other, so an unknown number gives an empty record and not an
        // error.
        QCOMPARE(filas(llamadaRetencion(c, sesion(), 2, false)).cantidad(), 0);
    }

    void parametros_del_runner()
    {
        // No voucher is saved in this test: building a call needs no stored record, and neither
        // query is run.
        const LlamadaReporte r = llamadaRetencion(c, sesion(), 1, false);
        QCOMPARE(r.ruta, QStringLiteral("/r/crpRetencion2.rpt"));
        QCOMPARE(r.titulo, QStringLiteral("Comprobante de retención de I.V.A"));
        QCOMPARE(r.modo, int(ReporteVistaPrevia));
        QCOMPARE(r.orientacion, 2);
        QCOMPARE(r.papel, 1);
        QVERIFY(r.mostrarMensaje);
        QVERIFY(r.impresora.isEmpty());
        QVERIFY(r.orden.isEmpty());
        const LlamadaReporte k = llamadaCausacion(c, sesion(), QStringLiteral("006"), QStringLiteral("1"), prueba::kHoy);
        QCOMPARE(k.ruta, QStringLiteral("/r/crpComprobante.rpt"));
        QCOMPARE(k.titulo, QStringLiteral("Comprobantes"));
        QCOMPARE(k.orientacion, 1);
        // Orientation 1 is what leads to the half-page layout; the call itself keeps the plain
        // file name.
        QCOMPARE(RutaReporteEfectiva(k.ruta, k.orientacion), QStringLiteral("/r/crpComprobante_MEDIA.rpt"));
        QCOMPARE(k.papel, 1);
        QVERIFY(k.mostrarMensaje);
        QCOMPARE(impresion_retencion::preguntaCausacion(QStringLiteral("7")), QStringLiteral("Desea imprimir la causación Nº 7...?"));
    }

    // The '006' voucher's two lines by the user in the computer's month;
    // none in another month, by another user, or once its lines are zero
    // (voided when the voucher was posted anew).
    void registro_de_la_causacion()
    {
        auto m = guardado();
        QVERIFY(m);
        QCOMPARE(m->TipoComprobante, QStringLiteral("006"));
        QVERIFY(m->Causado);
        // Copied now, because the second save below replaces the number held by the model.
        const QString numero = m->NumeroComprobante;
        const Recordset r = filas(llamadaCausacion(c, sesion(), m->TipoComprobante, numero, m->hoy()));
        QCOMPARE(r.cantidad(), 2);
        QCOMPARE(r.columnas(), 32);
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("EMPRESA J-1"));
        QCOMPARE(r.valor(0, 8).toString(), QStringLiteral("006"));
        QCOMPARE(r.valor(0, 10).toString(), numero);
        // The debits of the two lines add up to 120,00 and so do the credits. Adding them up keeps
        // the check free of which line comes first.
        QCOMPARE(r.valor(0, 24).toLongLong() + r.valor(1, 24).toLongLong(), 12000LL);
        QCOMPARE(r.valor(0, 25).toLongLong() + r.valor(1, 25).toLongLong(), 12000LL);
        QCOMPARE(r.valor(0, 31).toInt(), 1);
        // The date selects the month of the posting, so the same number asked for one month later
        // finds nothing.
        QCOMPARE(filas(llamadaCausacion(c, sesion(), QStringLiteral("006"), numero, prueba::kHoy.addMonths(1))).cantidad(), 0);
        // The query takes its user from the session. ANA is put back afterwards, or the later
        // counts would be 0 for the wrong reason.
        sesion().UsuarioActual = QStringLiteral("LUIS");
        QCOMPARE(filas(llamadaCausacion(c, sesion(), QStringLiteral("006"), numero, m->hoy())).cantidad(), 0);
        sesion().UsuarioActual = QStringLiteral("ANA");

        // Posted anew: the first voucher's lines are zero and not printed.
        m->AccionRegistro = AccModificar;
        QVERIFY(m->CargarDatos(1));
        // Twice the base means 240,00 withheld, which changes the posted lines and forces a new
        // '006' voucher.
        m->f.BaseImponible = QStringLiteral("2.000");
        QVERIFY(m->Guardar());
        QVERIFY(m->Causado);
        QVERIFY(m->NumeroComprobante != numero);
        QCOMPARE(filas(llamadaCausacion(c, sesion(), QStringLiteral("006"), numero, m->hoy())).cantidad(), 0);
        QCOMPARE(filas(llamadaCausacion(c, sesion(), QStringLiteral("006"), m->NumeroComprobante, m->hoy())).cantidad(), 2);
        // A change that posts nothing offers no posting print.
        QVERIFY(m->CargarDatos(1));
        // The file number is no part of the posted lines, so this save leaves the ledger alone and
        // Causado ends up false.
        m->f.Expediente = QStringLiteral("5");
        QVERIFY(m->Guardar());
        QVERIFY(!m->Causado);
    }

    // The pages: the voucher with its withheld amount, the address when
    // asked for; the posting on the half-page voucher layout.
    void paginas()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        auto m = guardado();
        QVERIFY(m);
        const QString sin = aPdf(impresion_retencion::ArchivoRetencion, filas(llamadaRetencion(c, sesion(), 1, false)), 2);
        // Checked apart, so that a PDF that gives no text is not taken for a layout that lacks its
        // title.
        QVERIFY2(!sin.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY2(sin.contains(QStringLiteral("COMPROBANTE DE RETENCIÓN DEL IMPUESTO AL VALOR AGREGADO")), qPrintable(sin));
        QVERIFY2(tiene(sin, "Nº de comprobante: 20260300000001"), qPrintable(sin));
        QVERIFY(tiene(sin, "Sujeto retenido: SUMINISTROS ANDINOS"));
        QVERIFY(tiene(sin, "Tipo de transacción: Factura"));
        // One printed row: 1.160,00 is the base of 1.000,00 plus the tax of 160,00, and the row
        // ends with the 75,00 % applied and the 120,00 withheld.
        QVERIFY(tiene(sin, "20/03/2026\\s+F-8\\s+00-8.*1\\.160,00\\s+0,00\\s+1\\.000,00\\s+16,00\\s+160,00\\s+75,00\\s+120,00"));
        QVERIFY(!sin.contains(QLatin1String("MERIDA")));
        const QString con = aPdf(impresion_retencion::ArchivoRetencion, filas(llamadaRetencion(c, sesion(), 1, true)), 2);
        QVERIFY(tiene(con, "Dirección fiscal: CALLE 5, MERIDA"));
        const LlamadaReporte k = llamadaCausacion(c, sesion(), m->TipoComprobante, m->NumeroComprobante, m->hoy());
        // The orientation comes from the call, so the page is rendered on the layout the runner
        // would choose.
        const QString causacion = aPdf(QStringLiteral("crpComprobante.rpt"), filas(k), k.orientacion);
        QVERIFY(tiene(causacion, "COMPROBANTE 006"));
        QVERIFY(tiene(causacion, "Totales del comprobante\\s+120,00\\s+120,00"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
LIBRANTA_DB_TEST(PruebaImpresionRetencion)
#include "impresion_test.moc"
