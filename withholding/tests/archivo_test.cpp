/*
 * Checks the withholding exchange file from both ends: the bytes written, the way back to the same
 * vouchers, and the inputs that must be refused. Two sample vouchers and a hand-written copy of
 * their file are the shared fixture; damaged files are made by editing that copy, so a change of
 * format has to be made there too. Refusal has two stages: leerArchivoRetencion reports unreadable
 * content in error, and a file that reads well goes on to ValidarEmpresaArchivo, which checks it
 * against the importing company. The sender check has its own class because it needs an open
 * database.
 */
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "database/conexion.h"
#include "testkit/prueba.h"
#include "withholding/archivoretencion.h"
#include "withholding/exportacionretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;

namespace {

// Base voucher from which other tests derive theirs. Fields left unset, such as NotaDebito and
// TipoOperacion, rely on the struct's defaults; esperado() has them as an empty text and as 0.
DatosComprobanteRetencion factura()
{
    DatosComprobanteRetencion d;
    d.Secuencia = 12;
    d.Ano = 2026;
    d.Mes = 3;
    d.Tercero = QStringLiteral("J-2");
    d.FechaEmision = QDate(2026, 3, 5);
    d.FechaFactura = QDate(2026, 3, 1);
    d.FechaRecibido = QDate(2026, 3, 4);
    d.NumeroFactura = QStringLiteral("00001234");
    d.ControlFactura = QStringLiteral("00-5678");
    d.TipoTransaccion = 1;
    d.FacturaAfectada = QStringLiteral("0");
    d.CompraExenta = Monto::centimos(0);
    d.BaseImponible = Monto::centimos(1000000);
    // Decimal takes the digits and then how many of them are decimals: (16, 0) is 16 and is
    // written as 16.00, while (85, 1) in the credit note is 8.5 and is written as 8.50.
    d.Alicuota = Decimal(16, 0);
    d.Impuesto = Monto::centimos(160000);
    d.NumeroExpediente = 0;
    d.PorcentajeRetencion = Decimal(75, 0);
    d.TipoComprobante = QStringLiteral("006");
    d.NumeroComprobante = QStringLiteral("15");
    return d;
}

// A credit note with what the text forms must cope with: no invoice date,
// an amount of one decimal, a zero, escapes and Windows-1252 letters.
DatosComprobanteRetencion notaCredito()
{
    DatosComprobanteRetencion d = factura();
    d.Secuencia = 123456789;
    d.Mes = 11;
    d.FechaFactura = QDate();
    d.NumeroFactura = QStringLiteral("A&B <1>");
    // Both letters take one byte in Windows-1252, D1 and 80, whereas UTF-8 would need two and
    // three, so the expected bytes reveal a wrong encoding.
    d.ControlFactura = QStringLiteral("\"Ñ€\"");
    d.NotaCredito = QStringLiteral(" NC-7 ");
    d.TipoTransaccion = 3;
    d.CompraExenta = Monto::centimos(1250);    // 12.50
    d.BaseImponible = Monto::centimos(50);     // 0.50
    d.Alicuota = Decimal(85, 1);               // 8.5
    d.Impuesto = Monto::centimos(0);
    d.TipoOperacion = 1;
    d.NumeroExpediente = 42;
    d.TipoImpuesto = 1;
    d.TipoPorRetencion = 1;
    d.PorcentajeRetencion = Decimal(100, 0);
    d.TipoComprobante = QStringLiteral("001");
    d.NumeroComprobante = QString();
    d.GeneradoAutomatico = 1;
    return d;
}

const EncabezadoArchivoRetencion kEncabezado{QStringLiteral("J-1"), QStringLiteral("DISTRIBUIDORA & HIJOS \"EL SOL\" <CA>")};

// The file of the two vouchers, written by hand.
QByteArray esperado()
{
    // The comparison is byte for byte, with the CRLF line ends, the indentation and the blank
    // before the equals sign of TipoTransaccion. A backslash and an ampersand end the two hex
    // escapes; a hex digit in their place would be taken into the escape.
    return QByteArray("<Documento>\r\n"
                      "  <Encabezado Empresa=\"J-1\" Nombre=\"DISTRIBUIDORA &amp; HIJOS &quot;EL SOL&quot; &lt;CA>\">\r\n"
                      "    <Detalle Secuencia=\"12\" Ano=\"2026\" Mes=\"3\" Tercero=\"J-2\" FechaEmision=\"20260305\" "
                      "FechaFactura=\"20260301\" FechaRecibido=\"20260304\" NumeroFactura=\"00001234\" "
                      "ControlFactura=\"00-5678\" NotaDebito=\"\" NotaCredito=\"\" TipoTransaccion =\"1\" "
                      "FacturaAfectada=\"0\" CompraExenta=\"0.00\" BaseImponible=\"10000.00\" Alicuota=\"16.00\" "
                      "Impuesto=\"1600.00\" TipoOperacion=\"0\" NumeroExpediente=\"0\" TipoImpuesto=\"0\" "
                      "TipoPorRetencion=\"0\" PorcentajeRetencion=\"75.00\" TipoComprobante=\"006\" "
                      "NumeroComprobante=\"15\" GeneradoAutomatico=\"0\"/>\r\n"
                      "    <Detalle Secuencia=\"123456789\" Ano=\"2026\" Mes=\"11\" Tercero=\"J-2\" FechaEmision=\"20260305\" "
                      "FechaFactura=\"\" FechaRecibido=\"20260304\" NumeroFactura=\"A&amp;B &lt;1>\" "
                      "ControlFactura=\"&quot;\xD1\x80&quot;\" NotaDebito=\"\" NotaCredito=\" NC-7 \" TipoTransaccion =\"3\" "
                      "FacturaAfectada=\"0\" CompraExenta=\"12.50\" BaseImponible=\"0.50\" Alicuota=\"8.50\" "
                      "Impuesto=\"0.00\" TipoOperacion=\"1\" NumeroExpediente=\"42\" TipoImpuesto=\"1\" "
                      "TipoPorRetencion=\"1\" PorcentajeRetencion=\"100.00\" TipoComprobante=\"001\" "
                      "NumeroComprobante=\"\" GeneradoAutomatico=\"1\"/>\r\n"
                      "  </Encabezado>\r\n"
                      "</Documento>\r\n");
}

// A QCOMPARE that fails here returns from this helper alone: the test is marked as failed, but the
// caller goes on with its next statement. A null and an empty QString compare as equal, so the
// missing NumeroComprobante of the credit note may come back as either.
void mismoComprobante(const DatosComprobanteRetencion& a, const DatosComprobanteRetencion& b)
{
    QCOMPARE(a.Secuencia, b.Secuencia);
    QCOMPARE(a.Ano, b.Ano);
    QCOMPARE(a.Mes, b.Mes);
    QCOMPARE(a.Tercero, b.Tercero);
    QCOMPARE(a.FechaEmision, b.FechaEmision);
    QCOMPARE(a.FechaFactura, b.FechaFactura);
    QCOMPARE(a.FechaRecibido, b.FechaRecibido);
    QCOMPARE(a.NumeroFactura, b.NumeroFactura);
    QCOMPARE(a.ControlFactura, b.ControlFactura);
    QCOMPARE(a.NotaDebito, b.NotaDebito);
    QCOMPARE(a.NotaCredito, b.NotaCredito);
    QCOMPARE(a.TipoTransaccion, b.TipoTransaccion);
    QCOMPARE(a.FacturaAfectada, b.FacturaAfectada);
    QCOMPARE(a.CompraExenta, b.CompraExenta);
    QCOMPARE(a.BaseImponible, b.BaseImponible);
    QVERIFY(a.Alicuota == b.Alicuota);
    QCOMPARE(a.Impuesto, b.Impuesto);
    QCOMPARE(a.TipoOperacion, b.TipoOperacion);
    QCOMPARE(a.TipoImpuesto, b.TipoImpuesto);
    QCOMPARE(a.TipoPorRetencion, b.TipoPorRetencion);
    QVERIFY(a.PorcentajeRetencion == b.PorcentajeRetencion);
    QCOMPARE(a.TipoComprobante, b.TipoComprobante);
    QCOMPARE(a.NumeroComprobante, b.NumeroComprobante);
    QCOMPARE(a.GeneradoAutomatico, b.GeneradoAutomatico);
}

// One voucher line of the company J-2 with one attribute replaced.
QByteArray conDetalle(const QByteArray& atributo, const QByteArray& valor)
{
    // Returns the whole file, not just the line. The search takes the first match, which lies in
    // the voucher with Secuencia 12, so the second voucher stays intact. The leading blank keeps
    // Impuesto from matching the end of TipoImpuesto.
    QByteArray b = esperado();
    qsizetype i = b.indexOf(" " + atributo + "=");
    if (i < 0)
        i = b.indexOf(" " + atributo + " =");   // TipoTransaccion
    // a is the offset just after the opening quote, and the length runs up to the closing one: for
    // Mes="3" one byte gives way to 13. The value goes in raw, without escaping.
    const qsizetype a = b.indexOf('"', i) + 1;
    return b.replace(a, b.indexOf('"', a) - a, valor);
}

const QString kNoValido = QStringLiteral("Archivo no valido...!");

void escribir(const QString& ruta, const QByteArray& bytes)
{
    // QFile flushes and closes when it goes out of scope, so the bytes are on disk once the helper
    // returns. A failure ends the whole run, as later checks would otherwise judge a stale or
    // partial file.
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("no se pudo escribir %s", qPrintable(ruta));
}

} // namespace

// The exchange file: its bytes as written, the reader's way back, and the
// files the reader refuses before anything is shown.
class PruebaArchivoRetencion : public QObject {
    Q_OBJECT

private slots:
    // The export and the import open in their exchange folder: it is made
    // when it is missing, owner-only, never proposed while absent.
    void carpeta_de_intercambio_existe()
    {
        QTemporaryDir casa;
        QVERIFY(casa.isValid());
        // HOME is put back before the first check on the folder, because a failing QCOMPARE leaves
        // the function at once and would carry the altered variable into the next tests.
        const QByteArray antes = qgetenv("HOME");
        qputenv("HOME", casa.path().toUtf8());
        const QString carpeta = retencion::CarpetaIntercambio();
        qputenv("HOME", antes);
        QCOMPARE(carpeta, QDir(casa.path()).filePath(QStringLiteral("ZipTemp")));
        QVERIFY(QFileInfo(carpeta).isDir());
        QCOMPARE(QFileInfo(carpeta).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void bytes_del_archivo()
    {
        // A locale with a decimal comma changes nothing.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
        const ResultadoEscritura e = escribirArchivoRetencion(kEncabezado, {factura(), notaCredito()});
        // Reset before the checks, since a failing one returns early and would leave the Spanish
        // locale to the tests that follow.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        QCOMPARE(e.bytes, esperado());
    }
    void archivo_sin_comprobantes()
    {
        // A header without vouchers is a readable file: it keeps separate start and end tags, and
        // the reader reports no error. The refusal comes one step later, from
        // ValidarEmpresaArchivo.
        const ResultadoEscritura e = escribirArchivoRetencion({QStringLiteral("J-1"), QStringLiteral("X")}, {});
        QCOMPARE(e.bytes, QByteArray("<Documento>\r\n  <Encabezado Empresa=\"J-1\" Nombre=\"X\">\r\n  </Encabezado>\r\n"
                                     "</Documento>\r\n"));
        const LecturaArchivoRetencion l = leerArchivoRetencion(e.bytes);
        QVERIFY(l.error.isEmpty());
        QCOMPARE(ValidarEmpresaArchivo(l, QStringLiteral("J-2")).mensaje(), QStringLiteral("Archivo sin movimientos...!"));
    }
    void caracter_fuera_de_windows1252()
    {
        DatosComprobanteRetencion d = factura();
        // The ordinal sign exists in Windows-1252, so the Chinese character alone causes the
        // refusal. The error names its code point, and no partial bytes are returned.
        d.NumeroFactura = QStringLiteral("Nº 5 \u4E2D");
        const ResultadoEscritura e = escribirArchivoRetencion(kEncabezado, {d});
        QVERIFY(e.bytes.isEmpty());
        QVERIFY2(e.error.contains(QStringLiteral("U+4E2D")), qPrintable(e.error));
    }
    void numero_de_retencion()
    {
        // Year in four digits, month in two and the sequence padded to eight: 2026, 03, 00000012.
        // The nine digits of 123456789 are kept whole, so that number has 15 characters instead of
        // 14.
        QCOMPARE(retencion::numeroRetencion(2026, 3, 12), QStringLiteral("20260300000012"));
        QCOMPARE(retencion::numeroRetencion(2026, 11, 123456789), QStringLiteral("202611123456789"));
    }

    // Written, read back: the same vouchers, the header unescaped; one
    // line or another attribute order reads the same.
    void ida_y_vuelta()
    {
        const QByteArray unaLinea = QByteArray(esperado()).replace("\r\n", "");
        QByteArray desordenado = esperado();
        // The closing quote in Secuencia="12" keeps the pattern from matching 123456789, so the
        // second voucher keeps its order. The extra blanks before Secuencia must not matter
        // either.
        desordenado.replace("Secuencia=\"12\" Ano=\"2026\" Mes=\"3\"", "Mes=\"3\" Ano=\"2026\"   Secuencia=\"12\"");
        for (const QByteArray& b : {esperado(), unaLinea, desordenado}) {
            const LecturaArchivoRetencion l = leerArchivoRetencion(b);
            QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
            QVERIFY(l.hayEncabezado);
            QCOMPARE(l.encabezado.Empresa, kEncabezado.Empresa);
            QCOMPARE(l.encabezado.Nombre, kEncabezado.Nombre);
            QCOMPARE(l.detalles.size(), 2);
            mismoComprobante(l.detalles[0], factura());
            mismoComprobante(l.detalles[1], notaCredito());
            // J-2 is the Tercero of both vouchers, here the company that imports; J-1 in the
            // header is the sender.
            QVERIFY(ValidarEmpresaArchivo(l, QStringLiteral("J-2")));
        }
    }

    void archivo_rechazado_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mensaje");  // the refusal starts with it
        QTest::addColumn<QString>("detalle");  // and holds this
        const QString noPertenece = QStringLiteral("Archivo no pertenece a la empresa seleccionada...!");
        QByteArray otro = esperado();
        // The empty FechaFactura in the pattern occurs in the second voucher alone, so the first
        // still names J-2. One foreign voucher is enough to refuse the file.
        otro.replace("Tercero=\"J-2\" FechaEmision=\"20260305\" FechaFactura=\"\"",
                     "Tercero=\"J-3\" FechaEmision=\"20260305\" FechaFactura=\"\"");
        QTest::newRow("otra empresa") << QByteArray(esperado()).replace("Tercero=\"J-2\"", "Tercero=\"J-3\"")
                                      << noPertenece << QString();
        QTest::newRow("segundo proveedor") << otro << noPertenece << QString();
        QTest::newRow("sin tercero") << conDetalle("Tercero", "") << kNoValido << QString();
        QTest::newRow("monto con coma") << conDetalle("Impuesto", "1600,00") << kNoValido
                                        << QStringLiteral("Comprobante 1 (Secuencia \"12\"): el campo Impuesto");
        // Amounts are held in hundredths, so 1.005 has no exact value and is refused rather than
        // rounded.
        QTest::newRow("monto de tres decimales") << conDetalle("BaseImponible", "1.005") << kNoValido
                                                 << QStringLiteral("el campo BaseImponible");
        QTest::newRow("monto vacío") << conDetalle("CompraExenta", "") << kNoValido
                                     << QStringLiteral("el campo CompraExenta");
        QTest::newRow("fecha imposible") << conDetalle("FechaEmision", "20260230") << kNoValido
                                         << QStringLiteral("el campo FechaEmision no es válido: \"20260230\"");
        QTest::newRow("fecha con guiones") << conDetalle("FechaRecibido", "2026-03-04") << kNoValido
                                           << QStringLiteral("el campo FechaRecibido");
        QTest::newRow("mes 13") << conDetalle("Mes", "13") << kNoValido << QStringLiteral("el campo Mes");
        QTest::newRow("secuencia negativa") << conDetalle("Secuencia", "-1") << kNoValido
                                            << QStringLiteral("el campo Secuencia");
        QTest::newRow("tipo fuera de tinyint") << conDetalle("TipoTransaccion", "256") << kNoValido
                                               << QStringLiteral("el campo TipoTransaccion");
        QTest::newRow("factura demasiado larga") << conDetalle("NumeroFactura", "123456789012345678901") << kNoValido
                                                 << QStringLiteral("el campo NumeroFactura");
        // The pattern goes on to Fecha, so it changes the vouchers and not the entity's own
        // declaration. The entity would expand to J-2, the right company, so the refusal has to
        // come from the DTD itself.
        QTest::newRow("DTD con entidad")
            << QByteArray("<!DOCTYPE Documento [<!ENTITY x \"J-2\">]>\r\n").append(esperado()).replace("\"J-2\" Fecha", "\"&x;\" Fecha")
            << kNoValido << QStringLiteral("DTD");
        QTest::newRow("byte sin carácter") << QByteArray(esperado()).replace("00-5678", "00-\x81") << kNoValido
                                           << QStringLiteral("El byte");
        QTest::newRow("no es XML") << QByteArray(esperado()).replace("</Documento>", "</Docu") << kNoValido
                                   << QStringLiteral("bien formado");
        QTest::newRow("dos encabezados")
            << QByteArray(esperado()).replace("</Documento>", "<Encabezado Empresa=\"J-9\" Nombre=\"\"></Encabezado></Documento>")
            << kNoValido << QStringLiteral("más de un encabezado");
        QTest::newRow("sin encabezado") << QByteArray("<Documento>\r\n</Documento>\r\n")
                                        << QStringLiteral("Archivo sin movimientos...!") << QString();
        // A Detalle beside the header does not count as a movement, even though it names J-2.
        QTest::newRow("detalle fuera del encabezado")
            << QByteArray("<Documento><Encabezado Empresa=\"J-1\" Nombre=\"X\"></Encabezado>"
                          "<Detalle Secuencia=\"1\" Ano=\"2026\" Mes=\"3\" Tercero=\"J-2\"/></Documento>")
            << QStringLiteral("Archivo sin movimientos...!") << QString();
    }
    void archivo_rechazado()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mensaje);
        QFETCH(QString, detalle);
        const LecturaArchivoRetencion l = leerArchivoRetencion(bytes);
        // The reader's error decides first; a file that reads without one goes on to the company
        // check, and whichever text results is compared with the row.
        QString texto = l.error;
        if (texto.isEmpty()) {
            QVERIFY(l.detalles.isEmpty() || !l.detalles[0].Tercero.isNull());
            texto = ValidarEmpresaArchivo(l, QStringLiteral("J-2")).mensaje();
        } else {
            QVERIFY(l.detalles.isEmpty());
            QVERIFY(!l.hayEncabezado);
        }
        QVERIFY2(texto.startsWith(mensaje), qPrintable(texto));
        // An empty detalle is contained in any text, so those rows check the start of the message
        // alone.
        QVERIFY2(texto.contains(detalle), qPrintable(texto));
    }
    void archivo_demasiado_grande()
    {
        const QByteArray b = esperado();
        // The cap includes its own value: a file of exactly b.size() bytes is read, and lowering
        // the cap by one refuses it.
        QVERIFY(leerArchivoRetencion(b, b.size()).error.isEmpty());
        const LecturaArchivoRetencion l = leerArchivoRetencion(b, b.size() - 1);
        QVERIFY2(l.error.startsWith(kNoValido) && l.error.contains(QStringLiteral("bytes")), qPrintable(l.error));
        QVERIFY(l.detalles.isEmpty());
    }
    // The writer and the reader share one cap: the writer refuses a file
    // above it, the reader takes a file on disk of exactly that size.
    void tope_compartido()
    {
        const QByteArray b = esperado();
        const QVector<DatosComprobanteRetencion> v{factura(), notaCredito()};
        QCOMPARE(escribirArchivoRetencion(kEncabezado, v, b.size()).bytes, b);
        const ResultadoEscritura e = escribirArchivoRetencion(kEncabezado, v, b.size() - 1);
        QVERIFY(e.bytes.isEmpty());
        QVERIFY2(e.error.contains(QString::number(b.size() - 1)) && e.error.endsWith(QStringLiteral("...!")),
                 qPrintable(e.error));

        QTemporaryDir d;
        const QString ruta = d.filePath(retencion::NombreArchivoRetencion);
        escribir(ruta, b);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const LecturaArchivoRetencion l = leerArchivoRetencion(f, b.size());
        QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
        QCOMPARE(l.detalles.size(), 2);
        mismoComprobante(l.detalles[1], notaCredito());
        // A fresh handle, because reading moved the position of f; g.pos() can then show whether a
        // byte was taken.
        QFile g(ruta);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const LecturaArchivoRetencion m = leerArchivoRetencion(g, b.size() - 1);
        QVERIFY2(m.error.startsWith(kNoValido) && m.error.contains(QString::number(b.size() - 1)), qPrintable(m.error));
        QCOMPARE(g.pos(), 0);   // refused by its size, not read
    }
    // A file of many pieces reads from disk as its bytes do: the content
    // after the root, or a byte outside the code page, far into the file
    // is found at its offset.
    void archivo_en_trozos()
    {
        QVector<DatosComprobanteRetencion> v;
        for (int i = 1; i <= 600; ++i) {
            v.append(factura());
            v.last().Secuencia = i;
        }
        const QByteArray b = escribirArchivoRetencion(kEncabezado, v).bytes;
        // Guards the premise that the file is large: 262144 bytes over 600 vouchers is about 437
        // each, so a shorter voucher line would need more of them here.
        QVERIFY(b.size() > 256 * 1024);
        QTemporaryDir d;
        const auto leerRuta = [&](const QByteArray& bytes) {
            const QString ruta = d.filePath(QStringLiteral("trozos.xml"));
            escribir(ruta, bytes);
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly))
                qFatal("no se pudo abrir %s", qPrintable(ruta));
            return leerArchivoRetencion(f);
        };
        const LecturaArchivoRetencion l = leerRuta(b);
        QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
        QCOMPARE(l.detalles.size(), v.size());
        QCOMPARE(l.detalles.last().Secuencia, 600);
        QCOMPARE(l.encabezado.Nombre, kEncabezado.Nombre);

        QByteArray fuera = b;
        // The last J-2 is the Tercero of voucher 600, and p + 1 is the offset, counted from 0, of
        // its hyphen. The blank after the number in the expected message keeps an offset from
        // matching the start of a longer one.
        const qsizetype p = fuera.lastIndexOf("J-2");
        fuera[p + 1] = '\x81';
        const LecturaArchivoRetencion m = leerRuta(fuera);
        QVERIFY2(m.error.contains(QStringLiteral("El byte %1 ").arg(p + 1)), qPrintable(m.error));
        QVERIFY(m.detalles.isEmpty());

        QByteArray detras = b;
        // Blanks after the root are legal XML, but a second root element is not. With 300 KiB
        // between them, a reader that stopped at the end of the first root would miss the fault.
        detras.append(QByteArray(300 * 1024, ' ') + "<Documento/>\r\n");
        const LecturaArchivoRetencion n = leerRuta(detras);
        QVERIFY2(n.error.startsWith(kNoValido), qPrintable(n.error));
        QVERIFY(!leerArchivoRetencion(detras).error.isEmpty());
    }
};

// The sender must be one of the importing company's third parties.
class PruebaRemitenteArchivo : public QObject {
    Q_OBJECT
    Conexion c;

private slots:
    // Runs before each data row, so a row starts with a newly opened database; cleanup closes it
    // even when the row fails.
    void init() { prueba::abrirBaseDeRetencion(c); }
    void cleanup() { c.cerrar(); }
    void remitente_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("tercero conocido") << prueba::kProveedor << QString();
        QTest::newRow("desconocido") << QStringLiteral("J-9")
                                     << QStringLiteral("El tercero J-9 - DISTRIBUIDORA & HIJOS \"EL SOL\" <CA> no existe ...!");
        QTest::newRow("sin código") << QString() << kNoValido;
    }
    void remitente()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, mensaje);
        EncabezadoArchivoRetencion e = kEncabezado;
        // Changes a copy, since kEncabezado is shared. Writing and reading it back gives the check
        // a real reading result, with the code as the file carries it.
        e.Empresa = empresa;
        const LecturaArchivoRetencion l = leerArchivoRetencion(escribirArchivoRetencion(e, {factura()}).bytes);
        QVERIFY(l.error.isEmpty());
        const Resultado r = ValidarRemitenteArchivo(c, l);
        QCOMPARE(r.ok(), mensaje.isEmpty());
        QCOMPARE(r.mensaje(), mensaje);
    }
};

// The class that opens a database is registered with the macro for database tests. The moc file
// comes last because it needs the complete definitions of the Q_OBJECT classes above.
LIBRANTA_TEST(PruebaArchivoRetencion)
LIBRANTA_DB_TEST(PruebaRemitenteArchivo)

#include "archivo_test.moc"
