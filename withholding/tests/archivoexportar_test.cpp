/*
 * Tests the export of withholding vouchers from the query up to the window. The path runs from
 * CargarComprobantesProveedor, which picks a supplier's vouchers, through comprobantesAEnviar,
 * which puts them in the order of the send list, to ExportarComprobantesRetencion, which writes
 * the file and marks the vouchers as exported. The tests share the principal connection and one
 * temporary folder, so init reopens the data and removes the file a previous test may have left.
 * The window test drives the same path through the controls.
 */
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "database/recordset.h"
#include "shell/etiquetas.h"
#include "testkit/ventanas.h"
#include "withholding/exportacionretencion.h"
#include "withholding/frmexportararchivos.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;
using prueba::ctl;

namespace {

// A voucher of the company to the supplier, emitted on the day.
void comprobante(Conexion& c, const QString& empresa, qlonglong secuencia, const QDate& emision,
                 const QString& tercero = prueba::kProveedor, const QString& factura = QStringLiteral("77"))
{
    // The emission day serves for the three dates. S-1 is stored with J-1 as its Matriz, which
    // makes it a branch; another company is its own Matriz.
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                              "FechaEmision, FechaFactura, FechaRecibido, NumeroFactura, TipoTransaccion, Impuesto, "
                              "PorcentajeRetencion, TipoComprobante, NumeroComprobante) "
                              "VALUES (?, ?, ?, 2026, 3, ?, ?, ?, ?, ?, 1, 160000, 75, '001', '9')"),
               {empresa, empresa == QLatin1String("S-1") ? QStringLiteral("J-1") : empresa, secuencia, tercero, emision,
                emision, emision, factura});
}

QByteArray leer(const QString& ruta)
{
    // Gives an empty array when the file cannot be opened, so a missing file fails the comparison
    // with the expected bytes.
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The export: the supplier's vouchers of the company and the dates, the
// send list's order, the file written (or refused, leaving what stood).
class PruebaExportarRetencion : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }
    QTemporaryDir dir;
    // The company's vouchers marked exported, by Secuencia.
    QString exportados()
    {
        QStringList l;
        const Recordset rs = c().consultar(QStringLiteral("SELECT Secuencia FROM COMPROBANTERETENCION "
                                                          "WHERE Empresa = 'J-1' AND Exportado = 1 ORDER BY Secuencia"));
        for (int i = 0; i < rs.cantidad(); ++i)
            l << rs.valor(i, 0).toString();
        return l.join(QLatin1Char(','));
    }

private slots:
    void init()
    {
        // Vouchers 1, 2 and 3 fall on 10, 20 and 30 March. The other two are there to be left out:
        // 4 belongs to another company and 5 to another supplier, both dated the 10th like voucher
        // 1.
        prueba::abrirBaseDeRetencion(c());
        for (int n : {1, 2, 3})
            comprobante(c(), QStringLiteral("J-1"), n, QDate(2026, 3, n * 10));
        comprobante(c(), QStringLiteral("S-1"), 4, QDate(2026, 3, 10));          // another company
        comprobante(c(), QStringLiteral("J-1"), 5, QDate(2026, 3, 10), prueba::kOtroProveedor);
        // archivo_escrito passes an empty question callback for its first export, which works
        // while there is no file to replace.
        QFile::remove(QDir(dir.path()).filePath(retencion::NombreArchivoRetencion));
    }
    void cleanup()
    {
        // Runs after a failed test too, so a changed message mode or an open connection does not
        // reach the next one.
        Mensajes::modoNormal();
        c().cerrar();
    }

    void comprobantes_del_proveedor_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QList<qlonglong>>("secuencias");
        QTest::newRow("el mes") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QList<qlonglong>{3, 2, 1};
        // Both limits count: the 10th and the 20th are in, and voucher 3 of the 30th is out. The
        // later voucher comes first.
        QTest::newRow("días incluidos") << QDate(2026, 3, 10) << QDate(2026, 3, 20) << QList<qlonglong>{2, 1};
        QTest::newRow("desde después de hasta") << QDate(2026, 3, 31) << QDate(2026, 3, 1) << QList<qlonglong>{};
    }
    void comprobantes_del_proveedor()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QList<qlonglong>, secuencias);
        QList<qlonglong> v;
        // The two blanks after the supplier's code must make no difference to the search.
        for (const auto& d : CargarComprobantesProveedor(c(), QStringLiteral("J-1"), QStringLiteral("J-1"),
                                                         prueba::kProveedor + QStringLiteral("  "), desde, hasta))
            v << d.Secuencia;
        QCOMPARE(v, secuencias);
    }

    void textos_del_item()
    {
        // Leading zeros do not count: twelve digits shrink to 00001234 and four grow to it. Nine
        // significant digits stay whole, and a text that is not a number comes back unchanged.
        QCOMPARE(formatoOchoDigitos(QStringLiteral("1234")), QStringLiteral("00001234"));
        QCOMPARE(formatoOchoDigitos(QStringLiteral("000000001234")), QStringLiteral("00001234"));
        QCOMPARE(formatoOchoDigitos(QStringLiteral("123456789")), QStringLiteral("123456789"));
        QCOMPARE(formatoOchoDigitos(QStringLiteral("A-12")), QStringLiteral("A-12"));
        DatosComprobanteRetencion d;
        d.Secuencia = 12;
        d.NumeroFactura = QStringLiteral("77");
        // This padded text is also the key by which comprobantesAEnviar finds a voucher, so both
        // must be formed alike.
        QCOMPARE(itemComprobante(d).Comprobante, QStringLiteral("00000012"));
        QCOMPARE(itemComprobante(d).Factura, QStringLiteral("00000077"));
    }

    // The file holds the send list's vouchers in its order; an item
    // without its row is left out.
    void archivo_escrito()
    {
        const auto filas = CargarComprobantesProveedor(c(), QStringLiteral("J-1"), QStringLiteral("J-1"), prueba::kProveedor,
                                                       QDate(2026, 3, 1), QDate(2026, 3, 31));
        // The rows come as 3, 2, 1 and the list asks for 1, 99, 3, so the result shows the list's
        // order; 99 has no row and drops out without an error.
        const auto enviar = comprobantesAEnviar(filas, {QStringLiteral("00000001"), QStringLiteral("00000099"),
                                                        QStringLiteral("00000003")});
        QCOMPARE(enviar.size(), 2);
        QCOMPARE(enviar[0].Secuencia, 1);
        QCOMPARE(enviar[1].Secuencia, 3);
        const EncabezadoArchivoRetencion e{QStringLiteral("J-1"), QStringLiteral("EMPRESA J-1")};
        const Resultado r = ExportarComprobantesRetencion(c(), dir.path(), e, enviar, {});
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        const QString ruta = QDir(dir.path()).filePath(retencion::NombreArchivoRetencion);
        QCOMPARE(leer(ruta), escribirArchivoRetencion(e, enviar).bytes);
        const LecturaArchivoRetencion l = leerArchivoRetencion(leer(ruta));
        QCOMPARE(l.detalles.size(), 2);
        QCOMPARE(l.detalles[1].Secuencia, 3);
        QCOMPARE(l.detalles[1].Impuesto, Monto::centimos(160000));
        // The vouchers in the file are marked exported, the others not.
        QCOMPARE(exportados(), QStringLiteral("1,3"));

        // A second export asks before replacing: no keeps the first file.
        const QByteArray primero = leer(ruta);
        QStringList preguntas;
        // Builds a callback with a fixed answer. The answer is captured by value because the
        // parameter is gone when the callback runs; the list is captured by reference so that it
        // collects the questions of both exports.
        auto responde = [&preguntas](bool si) {
            return [&preguntas, si](const QString& p) {
                preguntas << p;
                return si;
            };
        };
        // Declining is not reported as a failure with a text: the message is empty and the file
        // stays as it was.
        QCOMPARE(ExportarComprobantesRetencion(c(), dir.path(), e, {enviar[0]}, responde(false)).mensaje(), QString());
        QCOMPARE(leer(ruta), primero);
        QVERIFY(ExportarComprobantesRetencion(c(), dir.path(), e, {enviar[0]}, responde(true)));
        QCOMPARE(preguntas.size(), 2);
        QCOMPARE(leer(ruta), escribirArchivoRetencion(e, {enviar[0]}).bytes);
    }

    // A file that cannot be written marks nothing.
    void escritura_fallida()
    {
        const auto filas = CargarComprobantesProveedor(c(), QStringLiteral("J-1"), QStringLiteral("J-1"), prueba::kProveedor,
                                                       QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("ocupada"));
        // A folder with the name of the file blocks the writing, whatever the user's permissions
        // are. The marks must therefore wait for a successful write.
        QVERIFY(QDir().mkpath(QDir(carpeta).filePath(retencion::NombreArchivoRetencion)));
        const Resultado r = ExportarComprobantesRetencion(c(), carpeta, {QStringLiteral("J-1"), QStringLiteral("X")},
                                                          filas, [](const QString&) { return true; });
        QVERIFY(!r.ok());
        QVERIFY(r.mensaje().startsWith(QStringLiteral("No se pudo escribir el archivo ")));
        QCOMPARE(exportados(), QString());
    }

    void carpeta_que_no_existe()
    {
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("no-esta"));
        // The missing folder is reported even with no vouchers to write. A carriage return parts
        // the message from the path, and foco names the control to go back to.
        const Resultado r = ExportarComprobantesRetencion(c(), carpeta, {QStringLiteral("J-1"), QStringLiteral("X")}, {}, {});
        QCOMPARE(r.mensaje(), retencion::MsgRutaNoExiste + QLatin1Char('\r') + carpeta);
        QCOMPARE(r.foco(), QStringLiteral("txtRuta"));
        QVERIFY(!QFileInfo::exists(QDir(carpeta).filePath(retencion::NombreArchivoRetencion)));
    }

    // The window as a user drives it: supplier, moves, export, success.
    void ventana()
    {
        auto v = abrir<frmExportarArchivos>("mnu_exportarretencion");
        auto* destino = ctl<ComboDatos>(v.get(), "LstDestino");
        auto* disponibles = ctl<QTreeWidget>(v.get(), "lstDisponibles");
        auto* enviar = ctl<QTreeWidget>(v.get(), "lstEnviar");
        auto* agregar = ctl<QPushButton>(v.get(), "cmdAgregar");
        auto* quitar = ctl<QPushButton>(v.get(), "cmdQuitar");
        auto* aceptar = ctl<QPushButton>(v.get(), "btnAceptar");
        ctl<QDateEdit>(v.get(), "dtpFechaDesde")->setDate(QDate(2026, 3, 1));
        ctl<QDateEdit>(v.get(), "dtpFechaHasta")->setDate(QDate(2026, 3, 31));
        QCOMPARE(disponibles->topLevelItemCount(), 0);   // no supplier yet
        // Choosing the supplier loads the list at once, with the dates set before.
        destino->setTextoLigado(prueba::kProveedor);
        QCOMPARE(disponibles->topLevelItemCount(), 3);
        QCOMPARE(disponibles->topLevelItem(0)->text(0), QStringLiteral("00000003"));
        QVERIFY(agregar->isEnabled() && !quitar->isEnabled() && !aceptar->isEnabled());

        // The first and last moved together keep their order; the middle one after them.
        disponibles->topLevelItem(0)->setSelected(true);
        // The rows stand as 3, 2, 1, so this selects 3 and 1. After the move voucher 2 is left at
        // position 0 and goes last: 3, 1, 2.
        disponibles->topLevelItem(2)->setSelected(true);
        agregar->click();
        disponibles->topLevelItem(0)->setSelected(true);
        agregar->click();
        QStringList orden;
        for (int i = 0; i < enviar->topLevelItemCount(); ++i)
            orden << enviar->topLevelItem(i)->text(0);
        QCOMPARE(orden, (QStringList{"00000003", "00000001", "00000002"}));
        QVERIFY(!agregar->isEnabled() && quitar->isEnabled() && aceptar->isEnabled());
        captura(v.get(), "exportar-retencion");

        ctl<QLineEdit>(v.get(), "txtRuta")->setText(dir.path());
        Mensajes::limpiarRegistro();
        aceptar->click();
        QCOMPARE(Mensajes::ultimoTexto(), retencion::MsgExportado);
        // A successful export empties the send list, and both buttons that depend on it turn off.
        QCOMPARE(enviar->topLevelItemCount(), 0);
        QVERIFY(!aceptar->isEnabled() && !quitar->isEnabled());
        const LecturaArchivoRetencion l =
            leerArchivoRetencion(leer(QDir(dir.path()).filePath(retencion::NombreArchivoRetencion)));
        QCOMPARE(l.detalles.size(), 3);
        QCOMPARE(l.detalles[0].Secuencia, 3);
        QCOMPARE(l.detalles[1].Secuencia, 1);
        QCOMPARE(l.encabezado.Nombre, QStringLiteral("EMPRESA J-1"));
        v->descargar();
        v.release();
    }

    void solo_casa_matriz()
    {
        // S-1 is a branch of J-1. Opening the window there gives the message and leaves it already
        // unloaded.
        sesion().EmpresaActual = QStringLiteral("S-1");
        auto v = abrir<frmExportarArchivos>("mnu_exportarretencion");
        QCOMPARE(Mensajes::ultimoTexto(), retencion::MsgExportarSoloMatriz);
        QVERIFY(v->descargada());
        v.release();
    }

    void menu()
    {
        // Checks the menu data of the opened database: one node that names this window, and two
        // rows for it in GrupoSEG.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnu_exportarretencion' "
                                            "AND Forma = 'frmExportarArchivos'")),
                 1);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo = 'mnu_exportarretencion'")), 2);
    }
};

// Registered as a database test because init opens one for each test.
LIBRANTA_DB_TEST(PruebaExportarRetencion)

#include "archivoexportar_test.moc"
