/*
 * Drives the import of received withholding vouchers end to end against a real test database:
 * vouchers are built in memory, written with the exporter's own writer, loaded, checked and
 * posted, and the resulting ledger rows are read back with SQL. An import object holds the loaded
 * rows and their posted marks between loading and posting, so a test loads first and then posts on
 * the same object. Posting is checked through three traces that must agree: the '006' lines in
 * MOVIMIENTO, the counter in CORRCOMPROBANTE and the rows in RETENCIONRECIBIDA. Refusals are
 * checked the other way round, by showing that those traces stay at zero. The last tests repeat
 * the flow between two databases, from two threads and through the window.
 */
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <mutex>
#include <thread>

#include "database/migraciones.h"
#include "grid/spread.h"
#include "shell/periodo.h"
#include "testkit/ventanas.h"
#include "withholding/exportacionretencion.h"
#include "withholding/frmimpcompretiva.h"
#include "withholding/importacionretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;
using prueba::ctl;

namespace {

// The sender is the fixture's supplier J-30000001 acting as withholding
// agent; the importing company is J-1.
const QString kEnvia = prueba::kProveedor;

// Builds a March 2026 voucher whose fields derive from the sequence: 7 gives invoice F-7 and, for
// type 3 only, credit note NC-7. The tax is in cents, so 160000 is 1.600,00 and the default 75
// percent withholds 120000 cents.
DatosComprobanteRetencion recibido(qlonglong secuencia, int tipo, qlonglong impuesto, int porcentaje = 75,
                                   const QString& tercero = QStringLiteral("J-1"))
{
    DatosComprobanteRetencion d;
    d.Secuencia = secuencia;
    d.Ano = 2026;
    d.Mes = 3;
    d.Tercero = tercero;
    d.FechaEmision = d.FechaFactura = d.FechaRecibido = QDate(2026, 3, 2);
    d.NumeroFactura = QStringLiteral("F-%1").arg(secuencia);
    // Only type 3 carries a credit note number; it then becomes the document of the posted line in
    // place of the invoice.
    d.NotaCredito = tipo == 3 ? QStringLiteral("NC-%1").arg(secuencia) : QString();
    d.TipoTransaccion = tipo;
    d.Impuesto = Monto::centimos(impuesto);
    d.PorcentajeRetencion = Decimal(porcentaje, 0);
    d.TipoComprobante = QStringLiteral("006");
    return d;
}

// Uses the exporter's writer rather than hand-written text, so a format change that the importer
// can't read breaks these tests. The sender's name is fixed even when another code is passed,
// which is why the unknown sender message still shows SUMINISTROS ANDINOS.
QByteArray archivo(const QVector<DatosComprobanteRetencion>& v, const QString& envia = kEnvia)
{
    return escribirArchivoRetencion({envia, QStringLiteral("SUMINISTROS ANDINOS")}, v).bytes;
}

void cuentasDeLaImportacion(Conexion& c)
{
    // The shorter codes are prefixes of 130505 and are created first, as parent accounts.
    for (const char* k : {"1", "13", "1305"})
        prueba::cuenta(c, QLatin1String(k), {}, true);
    // These two receive the postings. They need ManejaDoc because the validation refuses 240807
    // without it.
    for (const char* k : {"240807", "130505"})
        prueba::cuenta(c, QLatin1String(k), {QStringLiteral("ManejaDoc"), QStringLiteral("ManejaTerc")});
}

QString sqlLineas()
{
    return QStringLiteral("SELECT Linea, Cuenta, TipoDocumento, Documento, Documento2, ValorDebito, ValorCredito, Tercero, "
                          "Descripcion, Fecha, NumeroComprobante, PorcentajeImpuesto, PorcentajeImpuesto2, CentroCosto "
                          "FROM MOVIMIENTO WHERE TipoComprobante = '006' ORDER BY Linea");
}

} // namespace

// Received withholding vouchers: the file checked and listed with its
// marks, the '006' posting (lines, sides, amounts, numbering), and what it
// refuses, with nothing written.
class PruebaImportarRetencion : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }

    // Builds a new object from the session as it stands at the call, so a test that changes the
    // period must do so before calling. Nothing loaded in an earlier object carries over, which
    // lets a second one prove that the marks come from the database.
    ImportacionRetencion importacion() { return ImportacionRetencion(c(), ContextoImportacion::deSesion(sesion())); }
    qlonglong lineas() { return contar(c(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '006'")); }
    // Reads the March counter, since the tests post in March. SUM over no rows is NULL, so
    // COALESCE turns "no counter yet" into 0; one number drawn reads as 1.
    qlonglong numerosDados()
    {
        return contar(c(), QStringLiteral("SELECT COALESCE(SUM(Marzo), 0) FROM CORRCOMPROBANTE WHERE CodigoComprobante = '006'"));
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt Test runs this before each test function and again before each data row, so a row that
    // deletes an account or a document doesn't affect the next one. The database must be open
    // before the accounts are added.
    void init()
    {
        prueba::abrirBaseDeRetencion(c());
        cuentasDeLaImportacion(c());
    }
    // Drops the pointer to the active window and puts the messages back to normal mode before
    // closing the connection, so canned answers and windows of one test don't reach the next.
    void cleanup()
    {
        activa_ = nullptr;
        Mensajes::modoNormal();
        c().cerrar();
    }

    // An invoice debits 240807 and credits 130505 with the withheld
    // amount; a credit note the other way round; the text says the
    // percentage applied.
    void causacion_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("porcentaje");
        // The sign says which side is used, not the amount: positive debits 240807, negative
        // credits it. The values are cast to qlonglong because Qt Test requires a streamed value
        // to have the exact column type.
        QTest::addColumn<qlonglong>("retenido");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("tipoDocumento");
        QTest::newRow("factura") << 1 << 75 << qlonglong(120000) << "F-7" << "FR";
        QTest::newRow("nota de crédito") << 3 << 75 << qlonglong(-120000) << "NC-7" << "NC";
        QTest::newRow("al 100%") << 1 << 100 << qlonglong(160000) << "F-7" << "FR";
        // Type 5 posts exactly as an invoice: same sides, same FR document type.
        QTest::newRow("forma de importación") << 5 << 75 << qlonglong(120000) << "F-7" << "FR";
    }
    void causacion()
    {
        QFETCH(int, tipo);
        QFETCH(int, porcentaje);
        QFETCH(qlonglong, retenido);
        QFETCH(QString, documento);
        QFETCH(QString, tipoDocumento);
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(archivo({recibido(7, tipo, 160000, porcentaje)})));
        QCOMPARE(im.filas().size(), 1);
        // The number is the year, the month in two digits and the sequence in eight: 2026, 03,
        // 00000007.
        QCOMPARE(im.filas()[0].Numero, QStringLiteral("20260300000007"));
        // The day arrives as typed text for the check and as a number for the posting.
        QVERIFY(im.ValidarCausacionRetencion(QStringLiteral("15")));
        const CausacionRecibida p = im.GenerarCausacionRetencion(15);
        QVERIFY2(p.resultado, qPrintable(p.resultado.mensaje()));
        QCOMPARE(p.Numero, QStringLiteral("1"));
        const Recordset r = c().consultar(sqlLineas());
        QCOMPARE(r.cantidad(), 2);
        const qlonglong monto = std::abs(retenido);
        const QString texto = QStringLiteral("RETENCIÓN DEL %1% SOBRE BS 1.600,00").arg(porcentaje);
        // Line 1: 240807, the voucher number; line 2: 130505, the document.
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("240807"));
        QCOMPARE(r.valor(0, 2).toString(), QStringLiteral("RC"));
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral("20260300000007"));
        QCOMPARE(r.valor(0, 4).toString(), documento);
        QCOMPARE(r.valor(0, 5).toLongLong(), retenido > 0 ? monto : 0);
        QCOMPARE(r.valor(0, 6).toLongLong(), retenido > 0 ? 0 : monto);
        QCOMPARE(r.valor(1, 1).toString(), QStringLiteral("130505"));
        QCOMPARE(r.valor(1, 2).toString(), tipoDocumento);
        QCOMPARE(r.valor(1, 3).toString(), documento);
        QCOMPARE(r.valor(1, 4).toString(), QString());
        QCOMPARE(r.valor(1, 5).toLongLong(), retenido > 0 ? 0 : monto);
        QCOMPARE(r.valor(1, 6).toLongLong(), retenido > 0 ? monto : 0);
        // What both lines share: the sender as third party, the text, the day 15 in the period's
        // month and the two tax rates. The rates are compared as text with two decimals, so the
        // scale in which they were stored doesn't matter.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(r.valor(i, 0).toInt(), i + 1);
            QCOMPARE(r.valor(i, 7).toString(), kEnvia);
            QCOMPARE(r.valor(i, 8).toString(), texto);
            QCOMPARE(r.valor(i, 9).toDate(), QDate(2026, 3, 15));
            QCOMPARE(Decimal::desdeVariant(r.valor(i, 11))->toString(2), QStringLiteral("16.00"));
            QCOMPARE(Decimal::desdeVariant(r.valor(i, 12))->toString(2), QStringLiteral("8.00"));
            QCOMPARE(r.valor(i, 13).toString(), QStringLiteral("*"));
        }
        QVERIFY(im.filas()[0].Cargado);
        // The print takes the voucher's two lines, joined to their types,
        // accounts, sender and user.
        const SentenciaReporte sr =
            ImpresionRegistro(c(), sesion(), impresionCausacion(ContextoImportacion::deSesion(sesion()), p.Numero))
                .registroComprobante();
        // Runs the report's own SQL with its own parameters. A join that found no match for an
        // account, type, sender or user could drop a line, so the count of 2 is checked before the
        // positions 12 and 17.
        const Recordset impreso = c().consultar(sr.sql, sr.parametros);
        QCOMPARE(impreso.cantidad(), 2);
        QCOMPARE(impreso.valor(0, 12).toString(), QStringLiteral("240807"));
        QCOMPARE(impreso.valor(1, 17).toString(), documento);
        // Posting also records the sender's voucher with the ledger number it went to; this row is
        // what marks it as posted on a later load.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM RETENCIONRECIBIDA WHERE Envia = ? AND NumeroComprobante = '1'"),
                        {kEnvia}),
                 1);
    }

    // A voucher already in the ledger is marked and takes no line number;
    // the others take 1-2 and 3-4; a voucher of an unknown type is left
    // pending; loading the file again shows everything posted.
    void marcas_y_lineas()
    {
        // An ordinary ledger line, of type 001 and dated in February, that carries voucher 2's
        // number and the sender. It has no row in RETENCIONRECIBIDA, so the mark comes from the
        // ledger alone.
        prueba::movimiento(c(), QStringLiteral("001"), QStringLiteral("5"), 1, QStringLiteral("240807"), 100, 0,
                           QDate(2026, 2, 3), QStringLiteral("RC"), QStringLiteral("20260300000002"), kEnvia);
        // One voucher for each outcome: 1 posts, 2 is already in the ledger, 3 has type 9 and
        // can't post, 4 posts as a credit note. That gives 2 vouchers and 4 lines.
        const QByteArray b = archivo({recibido(1, 1, 160000), recibido(2, 1, 160000), recibido(3, 9, 160000),
                                      recibido(4, 3, 80000)});
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(b));
        QCOMPARE(im.filas()[1].Estado(), QStringLiteral("Cargado"));
        QCOMPARE(im.filas()[0].Estado(), QStringLiteral("Por Cargar"));
        QCOMPARE(im.filas()[2].Tipo, QString());
        QCOMPARE(im.filas()[3].Tipo, QStringLiteral("Nota de Crédito"));
        const CausacionRecibida p = im.GenerarCausacionRetencion(31);
        QVERIFY2(p.resultado, qPrintable(p.resultado.mensaje()));
        QCOMPARE(p.Comprobantes, 2);
        const Recordset r = c().consultar(sqlLineas());
        QCOMPARE(r.cantidad(), 4);
        // Row 2 is the first line of voucher 4, numbered 3 with no gap for the two skipped
        // vouchers. Its 80000 at 75 percent gives 60000, credited on 240807 and debited on 130505.
        QCOMPARE(r.valor(2, 0).toInt(), 3);
        QCOMPARE(r.valor(2, 3).toString(), QStringLiteral("20260300000004"));
        QCOMPARE(r.valor(2, 6).toLongLong(), 60000);
        QCOMPARE(r.valor(3, 5).toLongLong(), 60000);
        QCOMPARE(im.filas()[2].Estado(), QStringLiteral("Por Cargar"));

        // A new object has no memory of the posting, so these marks are read back from the
        // database.
        ImportacionRetencion otra = importacion();
        QVERIFY(otra.CargarArchivo(b));
        QVERIFY(otra.filas()[0].Cargado && otra.filas()[1].Cargado && otra.filas()[3].Cargado);
    }

    // Nothing that posts: no number drawn, no voucher without lines.
    void nada_que_causar()
    {
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(archivo({recibido(1, 9, 160000)})));
        // A voucher of unknown type counts as pending, yet posting finds nothing to write. Pending
        // therefore doesn't guarantee that a posting will produce a voucher, and the posting has
        // to decide this before drawing a number.
        QVERIFY(im.HayComprobantesPendientes());
        const CausacionRecibida p = im.GenerarCausacionRetencion(10);
        QCOMPARE(p.resultado.mensaje(), retencion::MsgSinPendientes);
        QCOMPARE(lineas(), 0);
        QCOMPARE(numerosDados(), 0);
    }

    void periodo_bloqueado()
    {
        // Marzo = 1 locks March for the company. The posting is called without the validation
        // first, so it must check the lock itself, and the row in memory must stay unmarked when
        // it refuses.
        c().ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Marzo) VALUES ('J-1', 'J-1', 2026, 1)"));
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(archivo({recibido(1, 1, 160000)})));
        QCOMPARE(im.GenerarCausacionRetencion(10).resultado.mensaje(), mensajePeriodoBloqueado());
        QCOMPARE(lineas(), 0);
        QCOMPARE(numerosDados(), 0);
        QVERIFY(!im.filas()[0].Cargado);
    }

    void archivo_rechazado_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("otra empresa") << archivo({recibido(1, 1, 100, 75, QStringLiteral("J-2"))})
                                      << "Archivo no pertenece a la empresa seleccionada...!";
        // The first voucher is valid and only the second names another company. The file is
        // refused as a whole, so no row of it may stay listed.
        QTest::newRow("segundo proveedor")
            << archivo({recibido(1, 1, 100), recibido(2, 1, 100, 75, QStringLiteral("J-2"))})
            << "Archivo no pertenece a la empresa seleccionada...!";
        QTest::newRow("remitente desconocido") << archivo({recibido(1, 1, 100)}, QStringLiteral("J-99"))
                                               << "El tercero J-99 - SUMINISTROS ANDINOS no existe ...!";
        // A decimal comma is swapped into the written bytes, since the exporter writes a point.
        // The message gives the voucher's position, its sequence and the rejected text.
        QTest::newRow("monto malo") << archivo({recibido(1, 1, 100)}).replace("Impuesto=\"1.00\"", "Impuesto=\"1,00\"")
                                    << "Archivo no valido...!\nComprobante 1 (Secuencia \"1\"): el campo Impuesto no es válido: \"1,00\".";
        QTest::newRow("sin movimientos") << archivo({}) << "Archivo sin movimientos...!";
    }
    void archivo_rechazado()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mensaje);
        ImportacionRetencion im = importacion();
        const Resultado r = im.CargarArchivo(bytes);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        // A refused load must leave the object empty, sender included, so that a posting called
        // afterwards finds nothing instead of working on part of a file.
        QVERIFY(im.filas().isEmpty());
        QVERIFY(im.Envia().isEmpty());
        QVERIFY(!im.HayComprobantesPendientes());
        QCOMPARE(im.GenerarCausacionRetencion(10).resultado.mensaje(), retencion::MsgSinPendientes);
        QCOMPARE(lineas(), 0);
    }

    void archivo_ilegible()
    {
        QTemporaryDir d;
        // The folder exists but the file is never created. Only the start of the message is
        // compared, as the rest may depend on the path and the system.
        const QString ruta = QDir(d.path()).filePath(QStringLiteral("no-esta.xml"));
        const Resultado r = importacion().CargarRuta(ruta);
        QVERIFY(r.mensaje().startsWith(QStringLiteral("No se pudo leer el archivo ")));
    }

    // A file above 16 MiB (some 32,000 vouchers), as the export may write
    // it, is read from disk and listed; one above the shared cap is
    // refused by its size before anything of it is read.
    void archivo_grande()
    {
        QTemporaryDir d;
        const QString ruta = d.filePath(retencion::NombreArchivoRetencion);
        QByteArray b = archivo({recibido(1, 1, 160000)});
        // White space after the root element is legal XML, so 17 MiB of blanks make a large file
        // that still holds a single voucher.
        b.append(QByteArray(17 * 1024 * 1024, ' '));
        {
            // The inner scope closes the file, and so flushes it, before the import opens it by
            // path.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(b) == b.size());
        }
        ImportacionRetencion im = importacion();
        const Resultado r = im.CargarRuta(ruta);
        QVERIFY2(r, qPrintable(r.mensaje()));
        QCOMPARE(im.filas().size(), 1);

        // One byte over the cap is the smallest size refused. The same object is used again to
        // show that the failed load also clears the row left by the good one.
        QVERIFY(QFile::resize(ruta, retencion::TamanoMaximoArchivo + 1));
        const Resultado m = im.CargarRuta(ruta);
        QVERIFY2(m.mensaje().contains(QStringLiteral("El archivo pasa de %1 bytes").arg(retencion::TamanoMaximoArchivo)),
                 qPrintable(m.mensaje()));
        QVERIFY(im.filas().isEmpty());
    }

    void validaciones_data()
    {
        QTest::addColumn<QString>("dia");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensaje");
        // An empty expected message means the validation passes; an empty SQL text leaves the
        // fixture as it is.
        QTest::newRow("válido") << "15" << 3 << 2026 << QString() << QString();
        QTest::newRow("sin día") << "" << 3 << 2026 << QString() << "¡Seleccione un dia entre 1 y 31!";
        // 2028 is a leap year, so 29 passes and 30 is refused with 29 as the upper limit in the
        // message. In March the limit shown is 31.
        QTest::newRow("29 de febrero bisiesto") << "29" << 2 << 2028 << QString() << QString();
        QTest::newRow("30 de febrero") << "30" << 2 << 2028 << QString() << "¡Seleccione un dia entre 1 y 29!";
        QTest::newRow("sin 240807") << "1" << 3 << 2026 << "DELETE FROM CUENTACONTABLE WHERE Codigo = '240807'"
                                    << "Debe crear la cuenta de detalle 240807...! ";
        QTest::newRow("130505 padre") << "1" << 3 << 2026 << "UPDATE CUENTACONTABLE SET EsPadre = 1 WHERE Codigo = '130505'"
                                      << "La cuenta 130505 debe ser de detalle...!";
        QTest::newRow("240807 sin documento") << "1" << 3 << 2026
                                              << "UPDATE CUENTACONTABLE SET ManejaDoc = 0 WHERE Codigo = '240807'"
                                              << "La cuenta 240807 debe manejar documento...!";
        QTest::newRow("sin FR") << "1" << 3 << 2026 << "DELETE FROM DOCUMENTO WHERE Codigo = 'FR'"
                                << "Debe crear el documento FR...! ";
    }
    void validaciones()
    {
        QFETCH(QString, dia);
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QString, sql);
        QFETCH(QString, mensaje);
        // The change to the accounts or documents and the period must be in place before the
        // import object is built from the session.
        if (!sql.isEmpty())
            c().ejecutar(sql);
        sesion().MesProceso = mes;
        sesion().AnoProceso = ano;
        const Resultado r = importacion().ValidarCausacionRetencion(dia);
        QCOMPARE(r.mensaje(), mensaje);
        // An empty day also names the field that should get the focus.
        if (dia.isEmpty())
            QCOMPARE(r.foco(), QStringLiteral("txtDia"));
    }

    // An invoice number longer than a ledger document is refused before
    // anything is written.
    void documento_largo()
    {
        DatosComprobanteRetencion v = recibido(1, 1, 160000);
        // Sixteen characters, one more than the 15 that the ledger document takes. Loading accepts
        // it; the refusal comes from the validation.
        v.NumeroFactura = QStringLiteral("1234567890123456");
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(archivo({v})));
        QCOMPARE(im.ValidarCausacionRetencion(QStringLiteral("5")).mensaje(),
                 QStringLiteral("El documento 1234567890123456 del comprobante 20260300000001 pasa de 15 caracteres...!"));
        QCOMPARE(lineas(), 0);
    }

    // A rate change inside the month leaves no rate for the whole month.
    void tasas_del_mes()
    {
        QCOMPARE(importacion().LeerTasasImpuestoMes().first.toString(2), QStringLiteral("16.00"));
        // The existing rates now end on the 14th and the new one starts on the 15th. Neither
        // covers March from the first day to the last, so both results are zero rather than one of
        // the two rates.
        c().ejecutar(QStringLiteral("UPDATE VARIACIONIMPUESTO SET FechaHasta = ?"), {QDate(2026, 3, 14)});
        c().ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 15, 7)"),
                     {QDate(2026, 3, 15)});
        const auto t = importacion().LeerTasasImpuestoMes();
        QCOMPARE(t.first.toString(2), QStringLiteral("0.00"));
        QCOMPARE(t.second.toString(2), QStringLiteral("0.00"));
    }

    // Two workstations loading the same file and posting it at once post
    // it once: one '006' voucher, one number; the other is told nothing is
    // pending.
    void dos_estaciones_el_mismo_archivo()
    {
        const QByteArray b = archivo({recibido(1, 1, 160000), recibido(2, 3, 50000)});
        // The workers open the same database as the fixture, each through a connection of its own
        // with a distinct name.
        const ParametrosConexion par = prueba::ultimosParametros();
        std::mutex mx;
        QStringList resultados, errores;
        std::vector<std::thread> hilos;
        for (int e = 0; e < 2; ++e)
            hilos.emplace_back([&, e] {
                // An exception leaving a thread function would end the whole process, so it is
                // caught here and kept as text. The checks run in the main thread after the joins.
                try {
                    Conexion w(QStringLiteral("importacion-%1").arg(e));
                    w.abrir(par);
                    // The company, user and period are given outright, so the workers don't touch
                    // the shared session.
                    ImportacionRetencion im(w, {QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ANA"), 2026, 3});
                    const Resultado r = im.CargarArchivo(b);
                    // A failed load is passed on as the posting's result, so its message would
                    // show up in the final comparison.
                    const CausacionRecibida p = r ? im.GenerarCausacionRetencion(10) : CausacionRecibida{r, {}, 0};
                    // Guards the two lists shared by the threads. If closing the connection
                    // throws, unwinding releases the lock before the handler takes it again, so
                    // the thread can't block itself.
                    std::lock_guard<std::mutex> g(mx);
                    resultados << (p.resultado ? QStringLiteral("006-") + p.Numero : p.resultado.mensaje());
                    w.cerrar();
                } catch (const std::exception& x) {
                    std::lock_guard<std::mutex> g(mx);
                    errores << QString::fromUtf8(x.what());
                }
            });
        for (auto& h : hilos)
            h.join();
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QStringLiteral("; "))));
        // Either thread may win, so the results are sorted before comparing. Two vouchers give 4
        // lines, and the loser draws no number: the counter stays at 1.
        resultados.sort();
        QCOMPARE(resultados, (QStringList{QStringLiteral("006-1"), retencion::MsgSinPendientes}));
        QCOMPARE(lineas(), 4);
        QCOMPARE(numerosDados(), 1);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM RETENCIONRECIBIDA")), 2);
    }

    // A line of another company (the branch S-1) with the sender and the
    // voucher's number is that company's document, not this voucher
    // posted: the file is J-1's, so the voucher stays pending and posts.
    // A line of J-1's own marks it, whatever its type or period.
    void documento_de_otra_empresa()
    {
        c().ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                    "Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, ValorDebito, ValorCredito) "
                                    "VALUES ('S-1', 'J-1', '001', '5', 'ANA', 1, '240807', ?, 'RC', ?, ?, 100, 0)"),
                     {QDate(2026, 2, 3), QStringLiteral("20260300000001"), kEnvia});
        // Differs from a withholding posting in account, document type and year, yet still marks
        // voucher 2: the company, sender and document number are what count.
        prueba::movimiento(c(), QStringLiteral("001"), QStringLiteral("6"), 1, QStringLiteral("130505"), 100, 0,
                           QDate(2025, 7, 1), QStringLiteral("FC"), QStringLiteral("20260300000002"), kEnvia);
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(archivo({recibido(1, 1, 160000), recibido(2, 1, 160000)})));
        QCOMPARE(im.filas()[0].Estado(), QStringLiteral("Por Cargar"));
        QCOMPARE(im.filas()[1].Estado(), QStringLiteral("Cargado"));
        const CausacionRecibida p = im.GenerarCausacionRetencion(20);
        QVERIFY2(p.resultado, qPrintable(p.resultado.mensaje()));
        QCOMPARE(p.Comprobantes, 1);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'J-1' AND TipoComprobante = '006' "
                                            "AND Documento = '20260300000001'")),
                 1);
        QVERIFY(im.filas()[0].Cargado && im.filas()[1].Cargado);
    }

    // The key refuses a second row for the same voucher of the sender.
    void clave_unica()
    {
        const DatosRetencionRecibida r{kEnvia, QStringLiteral("20260300000001"), QStringLiteral("J-1"), QStringLiteral("J-1"),
                                       QStringLiteral("006"), QStringLiteral("1"), QDate(2026, 3, 1), QStringLiteral("ANA")};
        // The row goes in without any ledger line. The load at the end still shows the voucher as
        // posted, so this table is enough on its own to mark it.
        columnasRetencionRecibida().insertar(c(), r);
        bool rechazado = false;
        try {
            columnasRetencionRecibida().insertar(c(), r);
        } catch (const ErrorBD&) {
            rechazado = true;
        }
        QVERIFY(rechazado);
        ImportacionRetencion im = importacion();
        QVERIFY(im.CargarArchivo(archivo({recibido(1, 1, 160000)})));
        QVERIFY(im.filas()[0].Cargado);
    }

    // Two installations: the agent J-9 exports from its own database the
    // vouchers it issued to J-1; J-1 imports the file into this one and
    // posts them.
    void de_una_instalacion_a_otra()
    {
        QTemporaryDir d;
        // The agent's connection can throw while opening, migrating or exporting; the handler
        // turns that into a test failure with its message.
        try {
            Conexion agente(QStringLiteral("agente"));
            ParametrosConexion p;
            p.baseDatos = QDir(d.path()).filePath(QStringLiteral("agente.db"));
            p.crearSiFalta = true;
            agente.abrir(p);
            aplicarMigraciones(agente);
            // The ampersand in the name must survive being written to XML and read back; Origen is
            // compared with it below.
            agente.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, AgenteRetencion) "
                                           "VALUES ('J-9', 'AGENTE & CIA', 1, 'J-9', 12, 2025, 1)"));
            prueba::tercero(agente, QStringLiteral("J-1"), QStringLiteral("EMPRESA J-1"), 1);
            for (int n : {1, 2})
                agente.ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, "
                                               "Tercero, FechaEmision, FechaFactura, FechaRecibido, NumeroFactura, "
                                               "TipoTransaccion, Impuesto, PorcentajeRetencion, TipoComprobante) "
                                               "VALUES ('J-9', 'J-9', ?, 2026, 3, 'J-1', ?, ?, ?, ?, 1, 160000, 75, '006')"),
                                {n, QDate(2026, 3, n), QDate(2026, 3, n), QDate(2026, 3, n), QStringLiteral("F-%1").arg(n)});
            const auto filas = CargarComprobantesProveedor(agente, QStringLiteral("J-9"), QStringLiteral("J-9"),
                                                           QStringLiteral("J-1"), QDate(2026, 3, 1), QDate(2026, 3, 31));
            QCOMPARE(filas.size(), 2);
            QVERIFY(ExportarComprobantesRetencion(agente, d.path(), {QStringLiteral("J-9"), QStringLiteral("AGENTE & CIA")}, filas, {}));
            agente.cerrar();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        // The importer refuses a sender it doesn't know, so J-9 has to exist here before the file
        // is loaded.
        prueba::tercero(c(), QStringLiteral("J-9"), QStringLiteral("AGENTE & CIA"), 0);
        ImportacionRetencion im = importacion();
        const Resultado r = im.CargarRuta(QDir(d.path()).filePath(retencion::NombreArchivoRetencion));
        QVERIFY2(r, qPrintable(r.mensaje()));
        QCOMPARE(im.Origen(), QStringLiteral("AGENTE & CIA"));
        QCOMPARE(im.filas().size(), 2);
        QCOMPARE(im.filas()[0].Numero, QStringLiteral("20260300000002"));   // the highest Secuencia first
        QVERIFY(im.GenerarCausacionRetencion(20).resultado);
        // Two vouchers of 160000 at 75 percent withhold 120000 each, 240000 in total.
        QCOMPARE(contar(c(), QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE TipoComprobante = '006' AND "
                                            "Cuenta = '240807' AND Tercero = 'J-9'")),
                 240000);
    }

    // The window: a file loaded, posted with the day typed, the print
    // declined; loading it again shows it posted and Aceptar finds nothing.
    void ventana()
    {
        QTemporaryDir d;
        const QString ruta = QDir(d.path()).filePath(retencion::NombreArchivoRetencion);
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(archivo({recibido(1, 1, 160000), recibido(2, 3, 50000)}));
        }
        auto v = abrir<frmImpCompRetIVA>("mnu_importarretencion");
        v->CargarArchivo(ruta);
        auto* grilla = ctl<Spread>(v.get(), "SpreadRet");
        QCOMPARE(grilla->filasConDatos(), 2);
        // The grid is read by column first and row second, both from 1: column 7 is the type and
        // column 8 the state.
        QCOMPARE(grilla->texto(1, 1), QStringLiteral("20260300000001"));
        QCOMPARE(grilla->texto(7, 2), QStringLiteral("Nota de Crédito"));
        QCOMPARE(grilla->texto(8, 1), QStringLiteral("Por Cargar"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtOrigen")->text(), QStringLiteral("SUMINISTROS ANDINOS"));
        ctl<QLineEdit>(v.get(), "txtDia")->setText(QStringLiteral("12"));
        captura(v.get(), "importar-retencion");
        Mensajes::limpiarRegistro();
        // The answers are queued in order and must be set before the click: yes to the first
        // question, no to the offer to print, which is the last text shown.
        Mensajes::responderCon({BtnSi, BtnNo});
        ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea imprimir la causación 006 - 1...?"));
        QCOMPARE(lineas(), 4);
        // Accepting empties the grid, both after a posting and when nothing was pending, so the
        // file has to be loaded again to see its marks.
        QCOMPARE(grilla->filasConDatos(), 0);

        v->CargarArchivo(ruta);
        QCOMPARE(grilla->texto(8, 1), QStringLiteral("Cargado"));
        QCOMPARE(grilla->texto(8, 2), QStringLiteral("Cargado"));
        QVERIFY(grilla->colorFondo(1, 1).isValid());
        captura(v.get(), "importar-retencion-cargados");
        ctl<QLineEdit>(v.get(), "txtDia")->setText(QStringLiteral("12"));
        ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), retencion::MsgSinPendientes);
        QCOMPARE(grilla->filasConDatos(), 0);
        v->descargar();
        v.release();
    }

    void solo_casa_matriz()
    {
        // The session moves to the branch S-1 before the window opens. The window then shows its
        // message and is already unloaded when the test gets it.
        sesion().EmpresaActual = QStringLiteral("S-1");
        auto v = abrir<frmImpCompRetIVA>("mnu_importarretencion");
        QCOMPARE(Mensajes::ultimoTexto(), retencion::MsgImportarSoloMatriz);
        QVERIFY(v->descargada());
        v.release();
    }
};

LIBRANTA_DB_TEST(PruebaImportarRetencion)

#include "archivoimportar_test.moc"
