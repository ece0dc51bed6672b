/*
 * Runs two QtTest classes over the bank reconciliation code. The first reads workbooks with no
 * database: .xlsx files written by the fixture, an .xls from the test data, and shell scripts that
 * take the place of the .xls helper. The second opens a database before each test, puts statement
 * and ledger lines into it, and drives the importer, the marking routines and ModeloConciliacion.
 * It then reads the state columns back with SQL, so what was written is checked and not just the
 * returned result. Ledger and statement lines share their codes: 0 pending, 1 matched
 * automatically, 2 matched by hand, 9 under review; 3 marks a ledger line settled within its own
 * company. Amounts in the tables are whole cents, while workbook cells hold units with decimals.
 */
#include <QFile>
#include <QTest>

#include "reconciliation/importacion.h"
#include "reconciliation/modeloconciliacion.h"
#include "reconciliation/tests/datos_conciliacion.h"
#include "services/libroexcel.h"

using namespace lib;
using prueba::contar;
using prueba::FilaXlsx;
using prueba::kBanco;
using prueba::kEncabezado;

// The workbook reader, without a database.
class PruebaLibroExcel : public QObject {
    Q_OBJECT
private slots:
    void xlsx_primera_hoja_textos_numeros_y_fechas()
    {
        const QString ruta = prueba::escribirXlsx(QStringLiteral("a.xlsx"), QStringLiteral("1102001"),
                                                  {kEncabezado, {QDate(2020, 7, 31), QStringLiteral("FC"), 12.0,
                                                                 QStringLiteral("Pago ñ"), -1234.56}});
        const HojaLibro h = leerPrimeraHoja(ruta, 5);
        // The fixture adds a second sheet, "Hoja2", to each workbook, so this name proves that the
        // first one was read.
        QCOMPARE(h.nombre, QStringLiteral("1102001"));
        QCOMPARE(h.cantidadFilas(), 2);
        QCOMPARE(h.celda(0, 1).texto, QStringLiteral("TIPODOCUMENTO"));
        QCOMPARE(h.celda(1, 0).tipo, CeldaLibro::Fecha);
        QCOMPARE(h.celda(1, 0).fecha, QDate(2020, 7, 31));
        QCOMPARE(h.celda(1, 2).tipo, CeldaLibro::Numero);
        // A number cell also carries a text, in its shortest form: 12.0 gives "12" and not "12.0".
        // Document numbers typed as numbers depend on this.
        QCOMPARE(h.celda(1, 2).texto, QStringLiteral("12"));
        QCOMPARE(h.celda(1, 3).texto, QStringLiteral("Pago ñ"));
        QCOMPARE(h.celda(1, 4).texto, QStringLiteral("-1234.56"));
        // The sheet has rows 0 and 1 and columns 0 to 4. Asking beyond them has to give an empty
        // cell, so callers need not check the bounds first.
        QVERIFY(h.celda(5, 5).vacia());
    }
    void xls_del_repositorio()
    {
        const HojaLibro h = leerPrimeraHoja(QStringLiteral(LIBRANTA_TEST_DATOS "/estado.xls"), 5);
        QCOMPARE(h.nombre, QStringLiteral("1102001"));
        QCOMPARE(h.cantidadFilas(), 6);
        // The headings of this file are in lower case. xls_importado loads the same file, so the
        // importer's heading check has to ignore case.
        QCOMPARE(h.celda(0, 4).texto, QStringLiteral("valor"));
        QCOMPARE(h.celda(2, 0).fecha, QDate(2020, 7, 1));
        QCOMPARE(h.celda(2, 4).texto, QStringLiteral("-1200.5"));
        QVERIFY(h.celda(3, 3).vacia());
        // A row without a date still counts as one of the 6 rows; leaving it out is up to the
        // importer, not the reader.
        QVERIFY(h.celda(4, 0).vacia());
        QCOMPARE(h.celda(5, 3).texto, QStringLiteral("Comisión 12"));
    }
    // An .xls is read by a helper process: one that dies, hangs, fails,
    // hands back anything out of its form or is missing loads nothing and
    // gives the refusal; a refusal it tells keeps its reason.
    void lector_xls_que_falla_data()
    {
        QTest::addColumn<QByteArray>("guion");   // the helper, a shell script; "" = none at all
        QTest::addColumn<QString>("motivo");
        const QString ilegible = QStringLiteral("no es un libro de Excel 2003 (.xls) que se pueda leer");
        // $$ is the shell's own process id, so the started process itself dies by a signal instead
        // of ending with an exit code.
        QTest::newRow("muere") << QByteArray("kill -SEGV $$") << ilegible;
        // exec puts sleep in the place of the shell, so the process being timed is the one that
        // waits. Without it, ending the shell could leave sleep running with the output pipe open.
        // Its 5 seconds are well over the 500 ms set in the test.
        QTest::newRow("no termina") << QByteArray("exec sleep 5") << QStringLiteral("excedió el tiempo permitido");
        // The output does reach its closing F line, but exit code 3 has to be enough to refuse it:
        // the output counts only together with a successful exit.
        QTest::newRow("sale con error") << QByteArray("printf 'LIBRANTA-XLS 1\\nH 1 1 1:x\\nF\\n'; exit 3") << ilegible;
        // The H line declares one row and one column, and the cell then claims row 4. Accepting it
        // would mean writing outside the sheet that was announced.
        QTest::newRow("celda fuera de la hoja") << QByteArray("printf 'LIBRANTA-XLS 1\\nH 1 1 1:x\\nC 4 0 T 1:y\\nF\\n'")
                                                << ilegible;
        // No cell comes twice here: the script sends 0 1 and then 0 0, both inside the declared 1
        // by 2 sheet. What is refused is the step backwards, so the cells have to arrive in
        // ascending order.
        QTest::newRow("celda repetida") << QByteArray("printf 'LIBRANTA-XLS 1\\nH 1 2 1:x\\nC 0 1 T 1:y\\nC 0 0 T 1:y\\nF\\n'")
                                        << ilegible;
        // A text is announced by its length. This one promises 99 bytes, but only 4 follow the
        // colon ("y", a line end, "F", a line end), so reading must stop at the real end of the
        // output.
        QTest::newRow("largo mayor que lo dado") << QByteArray("printf 'LIBRANTA-XLS 1\\nH 1 1 1:x\\nC 0 0 T 99:y\\nF\\n'")
                                                 << ilegible;
        // The exit code is 0 and the cell is well formed; only the F line is absent. Output cut
        // off halfway must not pass for a shorter sheet.
        QTest::newRow("sin fin de la hoja") << QByteArray("printf 'LIBRANTA-XLS 1\\nH 1 1 1:x\\nC 0 0 D 3:1.5\\n'") << ilegible;
        // The length 1 is right for "x", so the framing holds and only the conversion to a number
        // can fail.
        QTest::newRow("numero que no es") << QByteArray("printf 'LIBRANTA-XLS 1\\nH 1 1 1:x\\nC 0 0 D 1:x\\nF\\n'") << ilegible;
        // yes prints without end, so the byte limit has to stop it. The expected reason is the
        // size and not the time, which means that 1 MiB must be reached before the 500 ms run out.
        QTest::newRow("salida sin limite") << QByteArray("exec yes") << QStringLiteral("excede el tamaño permitido");
        // An E line is a refusal that the helper reports itself. It gets its own message, unlike
        // the rows above that end in the general "cannot be read" one.
        QTest::newRow("rechazo del lector") << QByteArray("printf 'LIBRANTA-XLS 1\\nE clave 0\\n'")
                                            << QStringLiteral("está protegido con contraseña");
        // With an empty script the test creates no file at all, so starting the helper fails.
        QTest::newRow("sin lector") << QByteArray() << QStringLiteral("no se pudo iniciar su lector");
    }
    void lector_xls_que_falla()
    {
        QFETCH(QByteArray, guion);
        QFETCH(QString, motivo);
        LimitesLibro l;
        l.programaXls = prueba::carpetaTemporal() + QStringLiteral("/lector-prueba");
        // The script of the row before is still there, with no write permission, so opening it
        // again for writing would normally fail. The row without a helper also needs the path to
        // be empty.
        QFile::remove(l.programaXls);
        if (!guion.isEmpty()) {
            QFile f(l.programaXls);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + guion + "\n");
            // Closing writes out the buffered script before it is run. Linux also refuses to
            // execute a file that is still open for writing.
            f.close();
            // The kernel needs the execute bit to start the script, and /bin/sh needs the read bit
            // to load it.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // Short limits keep the two endless scripts quick: 500 ms for the one that sleeps, 1 MiB
        // for the one that floods its output.
        l.msXls = 500;
        l.bytesParte = 1024 * 1024;
        try {
            // The workbook is the good one that xls_del_repositorio reads, and the scripts never
            // open it, so a refusal can only come from how the helper behaved.
            leerPrimeraHoja(QStringLiteral(LIBRANTA_TEST_DATOS "/estado.xls"), 5, l);
            QFAIL("leído");
        } catch (const ErrorLibro& e) {
            // The message names the workbook without its folder and puts the reason after the
            // colon; the two checks cover one part each.
            QVERIFY2(e.texto().startsWith(QStringLiteral("No se pudo leer el libro estado.xls: ")), qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(motivo), qPrintable(e.texto()));
        }
    }
    // The helper runs within its memory limit: with too little it cannot
    // read the workbook it reads otherwise.
    void lector_xls_sin_memoria()
    {
        LimitesLibro l;
        l.bytesMemoriaXls = 4 * 1024 * 1024;
        QVERIFY_THROWS_EXCEPTION(ErrorLibro, leerPrimeraHoja(QStringLiteral(LIBRANTA_TEST_DATOS "/estado.xls"), 5, l));
    }
    void seriales_1900_y_1904()
    {
        // Excel's 1900 calendar counts a 29 February 1900 that never existed, as serial 60. Serial
        // 59 is therefore 28 February and 61 is 1 March: up to 59 the days count from 31 December
        // 1899, from 61 on from 30 December 1899.
        QCOMPARE(fechaDeSerial(44043, false), QDate(2020, 7, 31));
        QCOMPARE(fechaDeSerial(59, false), QDate(1900, 2, 28));
        QCOMPARE(fechaDeSerial(61, false), QDate(1900, 3, 1));
        // The 1904 calendar starts 1462 days later, so the same day has a smaller serial: 44043 -
        // 1462 = 42581. Reading it with the wrong flag would move the date by four years and a
        // day.
        QCOMPARE(fechaDeSerial(42581, true), QDate(2020, 7, 31));
        // A negative serial gives an invalid QDate and not a day before 1900, so callers can test
        // it with isValid().
        QVERIFY(!fechaDeSerial(-1, false).isValid());
    }
    void rechazos_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("texto") << QByteArray("FECHA;VALOR\n") << QStringLiteral("no es un libro de Excel");
        // This row and the next hold just the opening signature of their container, with no
        // workbook behind it. That is enough to choose a reader, which then has to refuse. The
        // explicit length 8 sets how many bytes are taken.
        QTest::newRow("zip sin libro") << QByteArray("PK\x03\x04xxxx", 8) << QStringLiteral("Excel 2007-2010");
        QTest::newRow("ole sin libro") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << QStringLiteral("Excel 2003");
    }
    void rechazos()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, motivo);
        // The three contents go under the same .xls name, yet the ZIP one must be refused as an
        // Excel 2007-2010 book: the format is told by the content and not by the extension.
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/malo.xls");
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        try {
            leerPrimeraHoja(ruta);
            QFAIL("leído");
        } catch (const ErrorLibro& e) {
            QVERIFY2(e.texto().contains(motivo), qPrintable(e.texto()));
        }
    }
    void tamano_maximo()
    {
        const QString ruta = prueba::escribirXlsx(QStringLiteral("b.xlsx"), QStringLiteral("X"), {kEncabezado});
        LimitesLibro l;
        // Even a workbook with just the heading row is a ZIP of several parts, far over 100 bytes,
        // so the limit applies however little the sheet holds.
        l.bytesArchivo = 100;
        QVERIFY_THROWS_EXCEPTION(ErrorLibro, leerPrimeraHoja(ruta, 5, l));
        // Back to the default limits, so that the second refusal can come only from the row limit:
        // one row in the sheet against 0 allowed.
        l = {};
        l.filas = 0;
        QVERIFY_THROWS_EXCEPTION(ErrorLibro, leerPrimeraHoja(ruta, 5, l));
    }
};

// The statement import, the routines, the automatic run and the manual
// operations, on both engines.
class PruebaConciliacion : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-conciliacion")};

    // Built from the session at each call, so it needs init() to have set July 2020 first.
    PeriodoConciliacion periodo() { return PeriodoConciliacion::deLaSesion(c); }
    qlonglong lineas() { return contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion")); }
    // Writes the rows to estado.xlsx, replacing the file of an earlier call, and loads it with a
    // new importer. What a second call reports as repeated is therefore not remembered by an
    // object kept between calls. The account is always kBanco; `hoja` changes only the sheet's
    // name. The summary is copied out for refused imports too.
    Resultado importar(const QVector<FilaXlsx>& filas, const QString& hoja = kBanco, ResumenImportacion* res = nullptr)
    {
        ImportacionEstado imp(c, periodo(), kBanco);
        const Resultado r = imp.importar(prueba::escribirXlsx(QStringLiteral("estado.xlsx"), hoja, filas));
        if (res)
            *res = imp.resumen();
        return r;
    }
    // The amount is in units, as a bank writes it: 10.0 is 1000 cents in the table. The
    // description is a QVariant so that a test can pass a number or a text cell.
    static FilaXlsx fila(const QDate& d, const char* doc, double valor, const QVariant& desc = QStringLiteral("PAGO"))
    {
        return {d, QStringLiteral("FC"), QLatin1String(doc), desc, valor};
    }

private slots:
    // QtTest calls init() and cleanup() around each test function and each of its data rows, also
    // when the test fails, so the rows do not share an open base.
    void init() { prueba::abrirBaseDeConciliacion(c); }
    void cleanup() { prueba::cerrarBaseDeLibros(c); }

    // ------------------------------------------------------------ import

    void importacion_rechazada_data()
    {
        QTest::addColumn<QString>("hoja");
        QTest::addColumn<QVector<FilaXlsx>>("filas");
        QTest::addColumn<QString>("mensaje");
        const FilaXlsx buena = fila(QDate(2020, 7, 2), "1", 10.0);
        // The sheet's name has to be the code of the account being reconciled; this guards against
        // loading another account's statement.
        QTest::newRow("otra hoja") << QStringLiteral("1102002") << QVector<FilaXlsx>{kEncabezado, buena}
                                   << ImportacionEstado::kMsgHoja;
        // A blank after the code is refused, while importacion_del_mes_numera_las_filas shows that
        // one before it passes. The comparison is not a plain trim.
        QTest::newRow("blanco tras el codigo") << QStringLiteral("1102001 ") << QVector<FilaXlsx>{kEncabezado, buena}
                                               << ImportacionEstado::kMsgHoja;
        FilaXlsx enc = kEncabezado;
        enc[4] = QStringLiteral("VALOR ");
        // The heading is compared with its blanks: "VALOR " is not "VALOR".
        QTest::newRow("encabezado con blanco") << kBanco << QVector<FilaXlsx>{enc, buena}
                                               << ImportacionEstado::kMsgEncabezado;
        enc = kEncabezado;
        std::swap(enc[2], enc[3]);
        QTest::newRow("otro orden") << kBanco << QVector<FilaXlsx>{enc, buena} << ImportacionEstado::kMsgEncabezado;
        FilaXlsx texto = buena;
        texto[4] = QStringLiteral("diez");
        // The bad line is the third of the sheet, counting the heading as row 1, so the message
        // gives the number a user sees in Excel. The good line before it shows that nothing is
        // kept from a refused workbook.
        QTest::newRow("texto en el valor") << kBanco << QVector<FilaXlsx>{kEncabezado, buena, texto}
                                           << QStringLiteral("La fila 3 de la hoja no se puede importar: el valor \"diez\"");
        FilaXlsx vacio = buena;
        vacio[4] = QVariant();
        QTest::newRow("valor vacio") << kBanco << QVector<FilaXlsx>{kEncabezado, buena, vacio}
                                     << QStringLiteral("La fila 3 de la hoja no se puede importar: el valor está vacío");
        FilaXlsx fechaTexto = buena;
        fechaTexto[0] = QStringLiteral("02/07/2020");
        // A text that looks like a date is refused and not parsed, since 02/07 could be read as
        // July or as February.
        QTest::newRow("fecha en texto") << kBanco << QVector<FilaXlsx>{kEncabezado, buena, fechaTexto}
                                        << QStringLiteral("no es una fecha");
    }
    // A refused workbook writes nothing, also the good rows before the bad one.
    void importacion_rechazada()
    {
        QFETCH(QString, hoja);
        QFETCH(QVector<FilaXlsx>, filas);
        QFETCH(QString, mensaje);
        const Resultado r = importar(filas, hoja);
        QVERIFY(!r);
        QVERIFY2(r.mensaje().startsWith(mensaje) || r.mensaje().contains(mensaje), qPrintable(r.mensaje()));
        QCOMPARE(lineas(), 0);
    }

    void importacion_del_mes_numera_las_filas()
    {
        QVector<FilaXlsx> filas{kEncabezado};
        for (int d = 25; d <= 29; ++d)
            filas << fila(QDate(2020, 6, d), "J", 1.0);                         // rows 2 to 6: June
        filas << fila(QDate(2020, 7, 3), "7", -150.255, QString());             // row 7: July, empty description
        filas << FilaXlsx{QVariant(), QStringLiteral("FC"), QStringLiteral("8"), QString(), 5.0};   // no date
        filas << fila(QDate(2020, 7, 9), " 9 ", 12.0, 12.0);                    // a description that is a number
        ResumenImportacion res;
        QVERIFY(importar(filas, QStringLiteral(" 1102001"), &res));   // a blank before the code passes
        QCOMPARE(res.insertadas, 2);
        // The five June rows and the one without a date: 5 + 1 = 6. An undated row is counted here
        // and does not make the import fail.
        QCOMPARE(res.otroMes, 6);
        const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Documento, Descripcion, Valor, Status, Cuenta "
                                                       "FROM Conciliacion ORDER BY Fecha"));
        // Linea counts the rows below the heading, including the ones left out: sheet row 7 gives
        // 6, and sheet row 9 gives 8 further down.
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("6"));
        QCOMPARE(r.valor(0, 2).toString(), QString());                       // stored as read, not "0"
        QCOMPARE(r.valor(0, 3).toLongLong(), -15026);                        // rounded half away from zero
        QCOMPARE(r.valor(0, 4).toInt(), 0);
        QCOMPARE(r.valor(0, 5).toString(), kBanco);
        QCOMPARE(r.valor(1, 0).toString(), QStringLiteral("8"));
        // The document was " 9 " in the cell; it is stored without its blanks, as the match
        // against the ledger goes by document.
        QCOMPARE(r.valor(1, 1).toString(), QStringLiteral("9"));
        QCOMPARE(r.valor(1, 2).toString(), QStringLiteral("12"));            // not "12.00"
    }

    // The same workbook again adds nothing; a corrected one (a line inserted
    // on top) adds only its new line, and two identical lines stay two.
    void reimportacion_por_contenido()
    {
        const FilaXlsx a = fila(QDate(2020, 7, 2), "1", 10.0), b = fila(QDate(2020, 7, 3), "2", 20.0);
        QVERIFY(importar({kEncabezado, a, b, b}));
        QCOMPARE(lineas(), 3);
        ResumenImportacion res;
        QVERIFY(importar({kEncabezado, a, b, b}, kBanco, &res));
        QCOMPARE(res.insertadas, 0);
        QCOMPARE(res.repetidas, 3);
        // Lines are recognised by content and number of copies, not by row. The table holds one a
        // and two b; the workbook brings a new line on top, which shifts every row by one, and a
        // third b. So 2 lines go in, and 3 + 2 = 5.
        QVERIFY(importar({kEncabezado, fila(QDate(2020, 7, 1), "0", 5.0), a, b, b, b}, kBanco, &res));
        QCOMPARE(res.insertadas, 2);
        QCOMPARE(lineas(), 5);
    }

    void el_contador_de_lineas_pasa_de_32767()
    {
        HojaLibro h;
        h.nombre = kBanco;
        // Filled in memory, which avoids writing a huge workbook. Rows 1 to 32769 have no cells at
        // all and must be passed over: a dated row with an empty value is refused, but an undated
        // one is only left out.
        h.filas.resize(32771);
        for (int k = 0; k < 5; ++k)
            h.filas[0] << CeldaLibro{CeldaLibro::Texto, kEncabezado[k].toString(), {}};
        // Index 32770 is also the line number expected below. It is above 32767, the largest
        // signed 16-bit value, where a narrow counter would turn negative.
        h.filas[32770] = {CeldaLibro{CeldaLibro::Fecha, {}, QDate(2020, 7, 5)}, CeldaLibro{CeldaLibro::Texto, QStringLiteral("FC"), {}},
                          CeldaLibro{CeldaLibro::Texto, QStringLiteral("X"), {}}, CeldaLibro{},
                          CeldaLibro{CeldaLibro::Numero, QStringLiteral("1.5"), {}}};
        ImportacionEstado imp(c, periodo(), kBanco);
        QVERIFY(imp.importar(h));
        QCOMPARE(c.valor(QStringLiteral("SELECT Linea FROM Conciliacion")).toString(), QStringLiteral("32770"));
    }

    void xls_importado()
    {
        ImportacionEstado imp(c, periodo(), kBanco);
        QVERIFY(imp.importar(QStringLiteral(LIBRANTA_TEST_DATOS "/estado.xls")));
        // The sheet has five rows under its heading and only three go in; the row without a date
        // is among those left out.
        QCOMPARE(imp.resumen().insertadas, 3);
        // In cents: -1200.50, 350.25 and -12.00 add up to -86225.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(Valor) FROM Conciliacion")), -120050 + 35025 - 1200);
    }

    // ------------------------------------------------------------ routines

    void busqueda_automatica_0_1_n_data()
    {
        QTest::addColumn<int>("candidatos");
        QTest::newRow("ninguno") << 0;
        QTest::newRow("uno") << 1;
        QTest::newRow("varios") << 3;
    }
    void busqueda_automatica_0_1_n()
    {
        QFETCH(int, candidatos);
        // The signs alternate, -5000, 5000, -5000, and the search asks for -5000. All three count
        // as candidates, so the amount is compared without its sign.
        for (int i = 1; i <= candidatos; ++i)
            prueba::libro(c, QString::number(i), 1, QDate(2020, 7, i), QStringLiteral("D1"), i % 2 ? -5000 : 5000);
        // This line and the next have the right document and amount. Either would raise the count
        // by one if lines already matched, or lines of another month, were let in.
        prueba::libro(c, QStringLiteral("90"), 1, QDate(2020, 7, 5), QStringLiteral("D1"), 5000, 1);   // matched already
        prueba::libro(c, QStringLiteral("91"), 1, QDate(2020, 8, 5), QStringLiteral("D1"), 5000);      // next month
        // The return value is the number of candidates found, and a line is marked only when there
        // is exactly one. With three the routine returns 3 and writes nothing, because it cannot
        // tell which is right.
        const int n = ActualizarCampoEnMovimiento(c, periodo(), kBanco,
                                                  PeticionMovimiento::busqueda(QStringLiteral("D1"), Monto::centimos(-5000)));
        QCOMPARE(n, candidatos);
        // Voucher 90 starts at 1 and always counts. One candidate adds a second marked line; none
        // or several leave the count at 1.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Conciliado = 1")), candidatos == 1 ? 2 : 1);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("90")), 1);
    }

    void marca_por_linea_respeta_el_estado()
    {
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D1"), 100, 1);
        const LineaDelLibro l{QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("010"), QStringLiteral("1"),
                              QDate(2020, 7, 1), 1};
        // The line is already matched automatically, so none of these three states may overwrite
        // it, and 0 lines change. It has to go back to pending first, as the next call does.
        for (EstadoLibro e : {EstadoLibro::Manual, EstadoLibro::Revision, EstadoLibro::MismaEmpresa})
            QCOMPARE(ActualizarCampoEnMovimiento(c, periodo(), kBanco, PeticionMovimiento::sobre(l, e)), 0);
        QCOMPARE(ActualizarCampoEnMovimiento(c, periodo(), kBanco, PeticionMovimiento::sobre(l, EstadoLibro::Pendiente)), 1);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), 0);
    }

    // ------------------------------------------------------------ automatic run

    void automatica_uno_varios_ninguno()
    {
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("A"), -10000);
        prueba::libro(c, QStringLiteral("2"), 1, QDate(2020, 7, 2), QStringLiteral("B"), 20000);
        prueba::libro(c, QStringLiteral("3"), 1, QDate(2020, 7, 3), QStringLiteral("B"), -20000);
        prueba::libro(c, QStringLiteral("4"), 1, QDate(2020, 7, 4), QStringLiteral("E"), 5000, 1);   // an earlier match
        prueba::libro(c, QStringLiteral("5"), 1, QDate(2020, 7, 5), QStringLiteral("E"), 5000);
        prueba::libro(c, QStringLiteral("6"), 1, QDate(2020, 7, 6), QStringLiteral("E"), 5000);
        // The lines cover the possible outcomes: A has one candidate, B has two, N has none. E has
        // three ledger lines but one is taken, which leaves two. The June line lies outside the
        // month.
        const qint64 a = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("A"), 10000);   // sign never matters
        const qint64 b = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("B"), 20000);
        const qint64 n = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("N"), 1);
        const qint64 e = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("E"), 5000);
        const qint64 junio = prueba::estado(c, QDate(2020, 6, 10), QStringLiteral("A"), 10000);
        ResumenAutomatico res;
        QVERIFY(ConciliarAutomaticamente(c, periodo(), kBanco, {}, &res));
        // The four July statement lines are examined and the June one is not. One is matched (A)
        // and two have several candidates (B and E); N has none and shows up in neither figure.
        QCOMPARE(res.lineas, 4);
        QCOMPARE(res.conciliadas, 1);
        QCOMPARE(res.varias, 2);
        QCOMPARE(prueba::status(c, a), 1);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), 1);
        // A match also writes the ledger line's voucher number into the statement line.
        QCOMPARE(c.valor(QStringLiteral("SELECT NumeroComprobante FROM Conciliacion WHERE Id = ?"), {a}).toString(),
                 QStringLiteral("1"));
        for (qint64 id : {b, n, e, junio})
            QCOMPARE(prueba::status(c, id), 0);
        for (const char* num : {"2", "3", "5", "6"})
            QCOMPARE(prueba::conciliado(c, QLatin1String(num)), 0);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("4")), 1);   // the failed pass released nothing of before
    }

    // Two statement lines for one ledger line: the first takes it, the second
    // finds no candidate left.
    void automatica_una_linea_del_libro_una_sola_vez()
    {
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("A"), 10000);
        const qint64 x = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("A"), 10000);
        const qint64 y = prueba::estado(c, QDate(2020, 7, 11), QStringLiteral("A"), 10000);
        QVERIFY(ConciliarAutomaticamente(c, periodo(), kBanco));
        QCOMPARE(prueba::status(c, x), 1);
        QCOMPARE(prueba::status(c, y), 0);
        // A run that matches nothing still succeeds while a statement line is pending. The refusal
        // tested in automatica_sin_pendientes is for a month with no pending line at all.
        const Resultado otra = ConciliarAutomaticamente(c, periodo(), kBanco);
        QVERIFY(otra);   // y still pending: no candidate, nothing written
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace")), 1);
    }

    // A batch of 450 marks: a line already marked is left as it is, and the
    // count is of the lines changed.
    void marcas_en_lote_de_varias_sentencias()
    {
        QVector<LineaDelLibro> lineas;
        for (int i = 1; i <= 450; ++i) {
            // The day 1 + i % 28 stays between 1 and 28. The key built below must repeat the same
            // date, since the date is part of what identifies a ledger line.
            prueba::libro(c, QString::number(i), 1, QDate(2020, 7, 1 + i % 28), QStringLiteral("D%1").arg(i), 100 + i,
                          i == 333 ? 2 : 0);
            lineas << LineaDelLibro{QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("010"), QString::number(i),
                                    QDate(2020, 7, 1 + i % 28), 1};
        }
        QCOMPARE(fijarConciliadoLote(c, lineas, 1, {0}), qint64(449));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Conciliado = 1")), 449);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("333")), 2);
        QCOMPARE(fijarConciliadoLote(c, lineas, 0), qint64(450));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Conciliado = 0")), 450);
    }

    void automatica_sin_pendientes()
    {
        const Resultado r = ConciliarAutomaticamente(c, periodo(), kBanco);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), ModeloConciliacion::kMsgSinPendientes);
    }

    // ------------------------------------------------------------ manual

    void reglas_de_monto_data()
    {
        QTest::addColumn<bool>("desdeBanco");
        QTest::addColumn<qint64>("estado");
        QTest::addColumn<QVector<qint64>>("marcadas");
        QTest::addColumn<bool>("acepta");
        QTest::newRow("banco exacto") << true << 10000ll << QVector<qint64>{6000, 4000} << true;
        // From the bank side a difference of one cent is tolerated: 6000 + 3999 = 9999 against
        // 10000. Two cents, 9998, are refused.
        QTest::newRow("banco un centimo") << true << 10000ll << QVector<qint64>{6000, 3999} << true;
        QTest::newRow("banco dos centimos") << true << 10000ll << QVector<qint64>{6000, 3998} << false;
        QTest::newRow("banco nada marcado") << true << 10000ll << QVector<qint64>{} << false;
        QTest::newRow("empresa exacto") << false << 10000ll << QVector<qint64>{6000, 4000} << true;
        // The company side has no such tolerance: the same 9999 is refused here.
        QTest::newRow("empresa un centimo") << false << 10000ll << QVector<qint64>{6000, 3999} << false;
        // The sign counts on this side: -6000 - 4000 = -10000 does not settle 10000, unlike in the
        // automatic run, which ignores signs.
        QTest::newRow("empresa signo") << false << 10000ll << QVector<qint64>{-6000, -4000} << false;
    }
    void reglas_de_monto()
    {
        QFETCH(bool, desdeBanco);
        QFETCH(qint64, estado);
        QFETCH(QVector<qint64>, marcadas);
        QFETCH(bool, acepta);
        if (desdeBanco) {
            // one statement line against ticked ledger lines
            const qint64 id = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), estado);
            for (int i = 0; i < marcadas.size(); ++i)
                prueba::libro(c, QString::number(i + 1), 1, QDate(2020, 7, 1), QStringLiteral("D"), marcadas[i]);
            ModeloConciliacion m(c, periodo());
            m.fijarCuenta(kBanco);
            // Loads the ledger lines proposed for statement row 0. It has to come before the
            // ticks, because marcarPropuesta takes a position in this list.
            m.cargarPropuestas(0);
            QCOMPARE(m.propuestas().size(), marcadas.size());
            for (int i = 0; i < marcadas.size(); ++i)
                m.marcarPropuesta(i, true);
            const Resultado r = m.conciliarDesdeBanco(0);
            QCOMPARE(r.ok(), acepta);
            QCOMPARE(prueba::status(c, id), acepta ? 2 : 0);
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Conciliado = 2")),
                     acepta ? marcadas.size() : 0);
            // One link row is kept per ledger line, so matching one statement line with two of
            // them leaves two rows. A refusal leaves none.
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace")), acepta ? marcadas.size() : 0);
            if (!acepta)
                QCOMPARE(r.mensaje(), ModeloConciliacion::kMsgMontos);
        } else {
            // one ledger line against ticked statement lines
            prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D"), estado);
            for (qint64 v : marcadas)
                prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), v);
            ModeloConciliacion m(c, periodo());
            m.fijarCuenta(kBanco);
            // On this side the ticks go on the month's statement lines, which fijarCuenta has
            // already loaded; no proposals are needed.
            for (int i = 0; i < marcadas.size(); ++i)
                m.marcarBancoMes(i, true);
            const Resultado r = m.conciliarDesdeEmpresa(0);
            QCOMPARE(r.ok(), acepta);
            QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), acepta ? 2 : 0);
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion WHERE Status = 2")),
                     acepta ? marcadas.size() : 0);
        }
    }

    // Each side compares its own ticks: ticks left on the company tab do not
    // stand for the statement side.
    void cada_lado_suma_sus_marcas()
    {
        prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), 10000);
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D"), 10000);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        m.marcarBancoMes(0, true);                 // 100.00 ticked on the company tab
        // The proposal is loaded but not ticked. Were the 100.00 ticked on the company tab added
        // in here, it would equal the statement line exactly and the match would go through.
        m.cargarPropuestas(0);
        QCOMPARE(m.seleccionadoPropuestas(), Monto());
        QVERIFY(!m.conciliarDesdeBanco(0));        // nothing ticked on this side
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Conciliado <> 0")), 0);
    }

    // A line under review is shown ticked, counts and is matched with the rest.
    void la_linea_en_revision_cuenta_y_se_concilia()
    {
        const qint64 id = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), 10000);
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D"), 6000);
        prueba::libro(c, QStringLiteral("2"), 1, QDate(2020, 7, 2), QStringLiteral("D"), 4000, 9);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        m.cargarPropuestas(0);
        QVERIFY(m.propuestas()[1].marcada);
        // With the review line's 4000 already ticked, this tick completes 6000 + 4000 = 10000.
        // Were the review line not counted, the sum would stop at 6000 and be refused.
        m.marcarPropuesta(0, true);
        QVERIFY(m.conciliarDesdeBanco(0));
        QCOMPARE(prueba::status(c, id), 2);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), 2);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("2")), 2);
    }

    // A 1-to-2 match restored from either side frees the whole match.
    void restaurar_libera_todo_el_enlace()
    {
        const qint64 id = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), 10000);
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D"), 6000);
        prueba::libro(c, QStringLiteral("2"), 1, QDate(2020, 7, 2), QStringLiteral("D"), 4000);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        m.cargarPropuestas(0);
        m.marcarPropuesta(0, true);
        m.marcarPropuesta(1, true);
        QVERIFY(m.conciliarDesdeBanco(0));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace")), 2);
        // Lists the lines matched by hand as well; the two ledger lines are now in state 2 and
        // must be in the list to be restored by position.
        m.fijarConManuales(true);
        QCOMPARE(m.empresa().size(), 2);
        QVERIFY(m.restaurarEmpresa(1));            // the company line it acts on, not a statement row
        QCOMPARE(prueba::status(c, id), 0);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), 0);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("2")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace")), 0);
        // Releasing the match leaves the voucher number NULL, not an empty text.
        QVERIFY(c.valor(QStringLiteral("SELECT NumeroComprobante FROM Conciliacion")).isNull());
    }

    void revision_y_restauracion_de_una_linea_del_banco()
    {
        const qint64 id = prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), 10000);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        QCOMPARE(m.restaurarBanco(0).mensaje(), ModeloConciliacion::kMsgNoRestaurar);   // pending: nothing to restore
        m.marcarBancoMes(0, true);
        // Acts on the ticked lines and moves them from pending to 9. From then on restaurarBanco
        // accepts the line it refused above.
        QVERIFY(m.revisarBancoMes());
        QCOMPARE(prueba::status(c, id), 9);
        QCOMPARE(m.banco().size(), 1);             // still listed, for review
        // The line has left the month's list but stays in banco(). The total below must not lose
        // it, nor add it once for each list.
        QCOMPARE(m.bancoMes().size(), 0);
        QCOMPARE(m.totales().noConciliadoBanco, Monto::centimos(10000));   // counted once
        QVERIFY(m.restaurarBanco(0));
        QCOMPARE(prueba::status(c, id), 0);
    }

    void misma_empresa_solo_si_no_esta_conciliada()
    {
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D"), 6000, 2);
        prueba::libro(c, QStringLiteral("2"), 1, QDate(2020, 7, 2), QStringLiteral("D"), 4000, 9);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        // The positions used below rely on this: the line matched by hand is row 0 and the one
        // under review is row 1.
        m.fijarConManuales(true);
        QVERIFY(!m.conciliarMismaEmpresa(0));
        QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), 2);
        QVERIFY(m.conciliarMismaEmpresa(1));
        QCOMPARE(prueba::conciliado(c, QStringLiteral("2")), 3);
    }

    // ------------------------------------------------------------ failures

    // A write that fails in the middle of an operation: the message names
    // the step it stopped at, and the marks stay as they were.
    void paso_del_fallo_data()
    {
        // `operacion` picks the branch of the test; `tabla`, `evento` and `cuando` describe the
        // write that is made to fail; `paso` is the text the message must contain.
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("cuando");
        QTest::addColumn<QString>("paso");
        QTest::newRow("importación") << "importar" << "Conciliacion" << "INSERT" << "1 = 1"
                                     << "Error escribiendo las líneas del estado de cuenta.";
        // This row and the next break the same insert, into the link table, but expect different
        // messages: the step named belongs to the operation and not to the table.
        QTest::newRow("automática") << "automatica" << "ConciliacionEnlace" << "INSERT" << "1 = 1"
                                    << "Error marcando las líneas conciliadas automáticamente.";
        QTest::newRow("desde el banco") << "banco" << "ConciliacionEnlace" << "INSERT" << "1 = 1"
                                        << "Error conciliando la línea del banco del documento D.";
        // The condition singles out the update that sets the review state, so other updates of the
        // table still work.
        QTest::newRow("revisión del banco") << "revision" << "Conciliacion" << "UPDATE" << "NEW.Status = 9"
                                            << "Error marcando para revisión las líneas del banco.";
        QTest::newRow("misma empresa") << "misma" << "MOVIMIENTO" << "UPDATE" << "NEW.Conciliado = 3"
                                       << "Error conciliando el documento D en la misma empresa.";
    }
    void paso_del_fallo()
    {
        QFETCH(QString, operacion);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(QString, cuando);
        QFETCH(QString, paso);
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("D"), 10000);
        // The import starts from an empty statement table, so `antes` is 0 for it and 1 for the
        // other operations.
        if (operacion != QLatin1String("importar"))
            prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("D"), 10000);
        const qlonglong antes = lineas();
        // Set up after the test lines are in, so that it hits only the writes of the operation
        // under test.
        prueba::fallarEscritura(c, tabla, evento, cuando);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        Resultado r;
        if (operacion == QLatin1String("importar")) {
            r = importar({kEncabezado, fila(QDate(2020, 7, 3), "D", 100.0)});
        } else if (operacion == QLatin1String("automatica")) {
            r = m.conciliarAutomaticamente();
        } else if (operacion == QLatin1String("banco")) {
            m.cargarPropuestas(0);
            m.marcarPropuesta(0, true);
            r = m.conciliarDesdeBanco(0);
        } else if (operacion == QLatin1String("revision")) {
            m.marcarBancoMes(0, true);
            r = m.revisarBancoMes();
        } else {
            r = m.conciliarMismaEmpresa(0);
        }
        QVERIFY(!r);
        QVERIFY2(r.mensaje().contains(paso), qPrintable(r.mensaje()));
        // The operation must be all or nothing: same number of statement lines, none with a
        // changed status, the ledger line pending and no link left, whatever was written before
        // the failure.
        QCOMPARE(lineas(), antes);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion WHERE Status <> 0")), 0);
        QCOMPARE(prueba::conciliado(c, QStringLiteral("1")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ConciliacionEnlace")), 0);
    }

    // ------------------------------------------------------------ totals

    void totales_del_modelo()
    {
        prueba::estado(c, QDate(2020, 7, 10), QStringLiteral("A"), 10000, 1);
        prueba::estado(c, QDate(2020, 7, 11), QStringLiteral("M"), 2500, 2);
        prueba::estado(c, QDate(2020, 3, 11), QStringLiteral("P"), 700);        // earlier month of the year: listed
        prueba::estado(c, QDate(2019, 12, 11), QStringLiteral("V"), 900);       // last year: not
        prueba::libro(c, QStringLiteral("1"), 1, QDate(2020, 7, 1), QStringLiteral("P"), 300);
        prueba::libro(c, QStringLiteral("2"), 1, QDate(2020, 7, 2), QStringLiteral("X"), 50, 9);
        ModeloConciliacion m(c, periodo());
        m.fijarCuenta(kBanco);
        TotalesConciliacion t = m.totales();
        QCOMPARE(t.conciliadoAutomatico, Monto::centimos(10000));
        QCOMPARE(t.conciliadoManual, Monto::centimos(2500));
        // Only the March line counts. Pending lines of earlier months of the working year carry
        // over, but the one from December 2019 does not, or this would be 1600.
        QCOMPARE(t.noConciliadoBanco, Monto::centimos(700));
        // 10000 automatic + 2500 by hand + 700 pending = 13200.
        QCOMPARE(t.totalBanco, Monto::centimos(13200));        // the lines matched by hand too
        // 300 pending + 50 under review: a line in state 9 still counts as not matched.
        QCOMPARE(t.sinConciliarEmpresa, Monto::centimos(350));
        // 10000 + 2500 + 350 = 12850. No ledger line is matched here, so the first two amounts
        // come from the statement lines.
        QCOMPARE(t.totalEmpresa, Monto::centimos(12850));
        m.cargarPropuestas(0);                                 // proposals do not change the company's figure
        // Both ledger lines are proposed although neither amount is 700 and X is another document.
        // Amount and document do not filter the proposals; the document only decides the order.
        QCOMPARE(m.propuestas().size(), 2);
        QCOMPARE(m.propuestas()[0].documento, QStringLiteral("P"));   // its own document first
        QCOMPARE(m.totales().sinConciliarEmpresa, Monto::centimos(350));
    }
};

// Classes with Q_OBJECT declared in a .cpp need the moc output included in that same file, as done
// at the end; without it their meta-objects would be undefined when linking.
LIBRANTA_TEST(PruebaLibroExcel)
LIBRANTA_DB_TEST(PruebaConciliacion)
#include "reglas_test.moc"
