// The purchase passes against hand-computed vouchers of the demonstration
// documents, the faults they must not repeat, all or nothing, exactly once.
#include <QtTest/QtTest>

#include "datos_pases.h"
#include "interfaces/backoffice/compras.h"
#include "interfaces/backoffice/parametrosoficina.h"

using namespace lib;

// Each test changes a few rows, runs a pass and compares the journal in c with the marks in o. The
// expected voucher numbers count from 1 and the line totals from an empty journal, so the tests
// rely on init, which QtTest calls before each test function and each of its data rows.
class PruebaComprasOficina : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion o{QStringLiteral("oficina")};
    // Passed to each run as it stands, so a test can empty it to imitate an account map that was
    // never loaded.
    MapaCuentasOficina mapa;

    // The day of the run is handed in as kHoyPases and not taken from the clock, so that the
    // expected creation date holds whenever the tests are run.
    SalidaOficina compras(const ParametrosOficina& p = prueba::parametrosPase()) { return InterfazCompras({c, o, mapa, p, prueba::kHoyPases}); }
    SalidaOficina devoluciones(const ParametrosOficina& p = prueba::parametrosPase())
    {
        return InterfazDevolucionesCompras({c, o, mapa, p, prueba::kHoyPases});
    }
    QStringList lineas(const QString& numero) { return prueba::lineasDe(c, QStringLiteral("J-1"), QStringLiteral("010"), numero); }
    // Counts the whole table, whatever the company or voucher, so a stray line anywhere shows up.
    qlonglong lineasContables() { return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")); }
    qlonglong marcadas(const char* tabla)
    {
        // A table name cannot be a bound value, so it is put into the text; the callers pass
        // literals.
        return prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(QLatin1String(tabla)));
    }
    // Looks at both databases: no journal line, no source record, no lock left behind and no mark
    // on purchases or returns. A failed QCOMPARE returns from this helper only: the test is
    // recorded as failed, but its caller goes on.
    void nadaEscrito()
    {
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOINTERFAZ")), 0);
        QCOMPARE(marcadas("COMPRAS"), 0);
        QCOMPARE(marcadas("DEVCOMPRAS"), 0);
    }
    // Each text is line, account, third party, debit and credit. Goods of 1000.00 and tax of
    // 160.00 equal the 1160.00 owed to the supplier.
    const QStringList kNacional{QStringLiteral("1 143501 J-31000001-0 1000.00 0.00"),
                                QStringLiteral("2 240802 J-31000001-0 160.00 0.00"),
                                QStringLiteral("3 220501 J-31000001-0 0.00 1160.00")};
    // The debits, 2080.00 and 320.00, make 2400.00, as do the credits, 2000.00 and 400.00. The
    // agent's 400.00 is the 320.00 of tax plus the 80.00 by which the goods account exceeds the
    // supplier's 2000.00.
    const QStringList kImportacion{QStringLiteral("1 143501 E-0001 2080.00 0.00"), QStringLiteral("2 240803 E-0001 320.00 0.00"),
                                   QStringLiteral("3 220502 E-0001 0.00 2000.00"),
                                   QStringLiteral("4 238001 J-30000001-1 0.00 400.00")};

private slots:
    void init() { prueba::abrirPases(c, o, mapa); }
    void cleanup() { prueba::cerrarPases(c, o); }

    // A national purchase (three lines), an imported one (four, the
    // customs agent on the charges), then the return of the national one
    // with every side reversed; the fixed columns of each line.
    void compras_y_devoluciones_contra_comprobantes_a_mano()
    {
        // The order of the runs fixes the numbers: the purchases take 1 and 2, so the return
        // posted further down must be voucher 3.
        SalidaOficina s = compras();
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso finalizado con exito...!"));
        QCOMPARE(s.resultado.titulo(), QStringLiteral("Información"));
        QCOMPARE(lineas(QStringLiteral("1")), kNacional);
        QCOMPARE(lineas(QStringLiteral("2")), kImportacion);
        // The imported purchase is the one examined column by column because it also fills
        // Documento2 and Documento3, which the national one leaves empty.
        const Recordset r = c.consultar(QStringLiteral("SELECT Usuario, TipoDocumento, Documento, Documento2, Documento3, Fecha, "
                                                       "FechaCreacion, Descripcion, PorcentajeImpuesto, PorcentajeImpuesto2, "
                                                       "EmpresaConsolidacion, Matriz, GrupoLinea, Linea FROM MOVIMIENTO "
                                                       "WHERE NumeroComprobante = '2' ORDER BY Linea"));
        // An empty result would pass this loop unchecked; the comparison with kImportacion above
        // has already shown that the voucher has its four lines.
        for (int i = 0; i < r.cantidad(); ++i) {
            QCOMPARE(r.valor(i, 0).toString(), QStringLiteral("ADMIN")); // the signed-in user, never a fixed one
            QCOMPARE(r.valor(i, 1).toString(), QStringLiteral("FC"));
            QCOMPARE(r.valor(i, 2).toString(), QStringLiteral("I-200"));
            QCOMPARE(r.valor(i, 3).toString(), QStringLiteral("I-200"));
            QCOMPARE(r.valor(i, 4).toString(), QStringLiteral("EXP-1"));
            // The voucher carries the document's date, 2 December, while the creation date is the
            // day of the run, 20 December.
            QCOMPARE(r.valor(i, 5).toDate(), QDate(2026, 12, 2));
            QCOMPARE(r.valor(i, 6).toDate(), QDate(2026, 12, 20));
            QCOMPARE(r.valor(i, 7).toString(), QStringLiteral("IMPORTACION SEGUN EXPEDIENTE"));
            QCOMPARE(r.valor(i, 8).toDouble(), 0.0);
            QCOMPARE(r.valor(i, 9).toDouble(), 0.0);
            QCOMPARE(r.valor(i, 10).toString(), QStringLiteral("0"));
            QCOMPARE(r.valor(i, 11).toString(), QStringLiteral("J-1"));
            // GrupoLinea has to repeat the line's own number, so no two lines of the voucher share
            // a group.
            QCOMPARE(r.valor(i, 12), r.valor(i, 13));
        }
        // Counts the lines that break the rule, so zero covers all three lines of the national
        // voucher in one check.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE NumeroComprobante = '1' AND "
                                                  "(Documento <> 'F-100' OR Documento2 <> '' OR Documento3 <> '')")),
                 0);
        QCOMPARE(marcadas("COMPRAS"), 2);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);

        s = devoluciones();
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        // The 100.00 of goods and 16.00 of tax are now credits, against a debit of 116.00 that
        // lowers the debt to the supplier.
        QCOMPARE(lineas(QStringLiteral("3")),
                 QStringList({QStringLiteral("1 143501 J-31000001-0 0.00 100.00"), QStringLiteral("2 240802 J-31000001-0 0.00 16.00"),
                              QStringLiteral("3 220501 J-31000001-0 116.00 0.00")}));
        QCOMPARE(marcadas("DEVCOMPRAS"), 1);

        // A rerun finds nothing pending.
        s = compras();
        QCOMPARE(s.estado, SalidaOficina::NadaPendiente);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("No existen registros para subir la interfaz de compras ...!"));
        QCOMPARE(devoluciones().resultado.mensaje(),
                 QStringLiteral("No existen registros para subir la interfaz devoluciones en compras ...!"));
        // Three lines of the national purchase, four of the imported one and three of the return:
        // the two reruns added none.
        QCOMPARE(lineasContables(), 10);
    }

    // Tax posted on the payable but none on the document: the tax line is
    // written all the same and the voucher balances.
    void impuesto_solo_contable_cuadra_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QStringList>("esperadas");
        // The second value is the voucher number the document should get; both documents are
        // posted in either case, F-100 first.
        QTest::newRow("nacional") << "F-100" << "1" << kNacional;
        QTest::newRow("importación") << "I-200" << "2" << kImportacion;
    }
    void impuesto_solo_contable_cuadra()
    {
        QFETCH(QString, documento);
        QFETCH(QString, numero);
        QFETCH(QStringList, esperadas);
        // Only the document's own tax is zeroed while the expected lines stay the same, so the
        // 160.00 and the 320.00 have to come from the payable.
        o.ejecutar(QStringLiteral("UPDATE COMPRAS SET TotalImpuesto = 0 WHERE Documento = ?"), {documento});
        QCOMPARE(compras().estado, SalidaOficina::Contabilizado);
        QCOMPARE(lineas(numero), esperadas);
    }

    // Which rows are pending: a NULL mark is; the period covers every
    // moment of its days and no other.
    void pendientes_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("contabilizada");
        QTest::newRow("marca nula") << "InterContable = NULL" << true;
        QTest::newRow("ya marcada") << "InterContable = 1" << false;
        QTest::newRow("status 0") << "Status = 0" << false;
        // This row and the two after it test the edges of the half-open period: the first midnight
        // of December is inside, 23:59:59 on the 31st is inside, and midnight of 1 January, the
        // excluded bound itself, is outside.
        QTest::newRow("medianoche del primer día") << "Fecha = '2026-12-01 00:00:00'" << true;
        QTest::newRow("último segundo del mes") << "Fecha = '2026-12-31 23:59:59'" << true;
        QTest::newRow("día siguiente") << "Fecha = '2027-01-01 00:00:00'" << false;
    }
    void pendientes()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, contabilizada);
        // The change is a piece of SQL from the data table, not a value, so it is joined to the
        // statement instead of being bound.
        o.ejecutar(QStringLiteral("UPDATE COMPRAS SET %1 WHERE Documento = 'F-100'").arg(cambio));
        QCOMPARE(compras().estado, SalidaOficina::Contabilizado); // I-200 in any case
        // Counted by document and not by voucher number, because a new date may change the order
        // in which F-100 and I-200 are numbered. Three is the size of a national voucher.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Documento = 'F-100'")),
                 contabilizada ? 3 : 0);
    }

    // The mark falls on the row posted, not on every row of the document
    // and supplier whatever its date and status.
    void marca_solo_lo_contabilizado()
    {
        const QString copia = QStringLiteral(
            "INSERT INTO COMPRAS (Proveedor, Documento, Fecha, FechaFactura, Observacion, Status, InterContable, TotalMercancia) "
            "VALUES ('J-31000001-0', 'F-100', ?, ?, 'OTRA', ?, 0, '5.00')");
        // This copy has the right status but falls on 30 November, the day before the period; the
        // next one is inside the period but has status 0. Neither may be posted.
        o.ejecutar(copia, {QDateTime(QDate(2026, 11, 30), QTime(8, 0)), QDateTime(QDate(2026, 11, 30), QTime(8, 0)), 1});
        o.ejecutar(copia, {QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QDateTime(QDate(2026, 12, 1), QTime(8, 0)), 0});
        QCOMPARE(compras().estado, SalidaOficina::Contabilizado);
        // The two marks belong to F-100 and I-200. Marking by supplier and document alone would
        // give four, since both copies share those values with F-100.
        QCOMPARE(marcadas("COMPRAS"), 2);
        QCOMPARE(prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE Observacion = 'OTRA' AND InterContable = 0")), 2);
    }

    // Refusals before anything is written: each message, every supplier
    // at fault named, no number drawn, nothing marked.
    void rechazos_data()
    {
        QTest::addColumn<bool>("devolucion");
        // SQL for the store's database, unless it has a prefix: "contable:" sends the rest to the
        // accounting database, and "mapa:" empties the map in memory.
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin agente de aduana")
            << false << "contable:DELETE FROM TERCERO WHERE Codigo = 'J-30000001-1'" << QStringList()
            << "La Interfaz de compra no procede ... Existe un tercero sin crear en Libranta...!";
        QTest::newRow("devolución sin agente de aduana")
            << true << "contable:DELETE FROM TERCERO WHERE Codigo = 'J-30000001-1'" << QStringList()
            << "La Interfaz de devolución de compra no procede ... En Libranta no existe algún tercero...!";
        // The notices name E-0001 first although its purchase would be voucher 2, so their order
        // is not that of the vouchers.
        QTest::newRow("dos proveedores sin tercero")
            << false << "contable:DELETE FROM TERCERO WHERE Codigo IN ('J-31000001-0', 'E-0001')"
            << QStringList{QStringLiteral("El Tercero: E-0001 / IMPORT TRADING LTD No existe... Proceda a crearlo...!"),
                           QStringLiteral("El Tercero: J-31000001-0 / DISTRIBUIDORA NACIONAL No existe... Proceda a crearlo...!")}
            << "La Interfaz de compra no procede ... En Libranta no existe algún tercero...!";
        QTest::newRow("devolución de proveedor sin tercero")
            << true << "contable:DELETE FROM TERCERO WHERE Codigo = 'J-31000001-0'"
            << QStringList{QStringLiteral("El Tercero: J-31000001-0 / DISTRIBUIDORA NACIONAL No existe... Proceda a crearlo...!")}
            << "La Interfaz de compra no procede ... En Libranta no existe algún tercero...!";
        QTest::newRow("proveedor de tipo desconocido")
            << false << "UPDATE PROVEEDORES SET Tipo = 3 WHERE Codigo = 'E-0001'"
            << QStringList{QStringLiteral("El Proveedor: E-0001 / IMPORT TRADING LTD tiene el tipo 3, que no es nacional (1) ni "
                                          "internacional (2)... Corrija su tipo...!")}
            << "La Interfaz de compra no procede ... Existe un proveedor que no es nacional ni internacional...!";
        // The added row repeats the supplier, number and day of I-200. It sets no Observacion, and
        // the repair in rechazos finds it by that NULL.
        QTest::newRow("documento repetido")
            << false
            << "INSERT INTO COMPRAS (Proveedor, Documento, Fecha, FechaFactura, Status, InterContable) VALUES ('E-0001', 'I-200', "
               "'2026-12-02 15:00:00', '2026-12-02 15:00:00', 1, 0)"
            << QStringList{QStringLiteral("El documento I-200 del proveedor E-0001 está repetido en COMPRAS el 02/12/2026... "
                                          "Corrija el documento...!")}
            << "La Interfaz de compra no procede ... Existen documentos repetidos...!";
        // An emptied map leaves the customs agent's code blank, and the refusal is the same as
        // when the agent's row has been deleted.
        QTest::newRow("mapa vacío") << false << "mapa:" << QStringList()
                                    << "La Interfaz de compra no procede ... Existe un tercero sin crear en Libranta...!";
    }
    void rechazos()
    {
        QFETCH(bool, devolucion);
        QFETCH(QString, preparar);
        QFETCH(QStringList, avisos);
        QFETCH(QString, mensaje);
        if (preparar.startsWith(QLatin1String("contable:")))
            c.ejecutar(preparar.mid(9));
        else if (preparar == QLatin1String("mapa:"))
            mapa = MapaCuentasOficina();
        else
            o.ejecutar(preparar);
        const SalidaOficina s = devolucion ? devoluciones() : compras();
        QCOMPARE(s.estado, SalidaOficina::Rechazado);
        // The whole list is compared, so an extra notice or another order fails as much as a
        // missing one.
        QCOMPARE(s.avisos, avisos);
        QCOMPARE(s.resultado.mensaje(), mensaje);
        QCOMPARE(s.resultado.titulo(), QStringLiteral("Información"));
        nadaEscrito();
        // No number was drawn: once mended, the first voucher is number 1.
        c.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo IN ('J-30000001-1', 'J-31000001-0', 'E-0001')"));
        // All three codes were deleted just above, so the inserts meet no duplicate whichever of
        // them the case had removed.
        for (const auto& [codigo, nombre] : tercerosDemoOficina())
            if (codigo == QLatin1String("J-30000001-1") || codigo == QLatin1String("J-31000001-0") || codigo == QLatin1String("E-0001"))
                c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) "
                                          "VALUES (?, ?, '', 0, '1')"),
                           {codigo, nombre});
        // The repairs run after every case, so one sequence serves them all and no case needs its
        // own way back.
        o.ejecutar(QStringLiteral("UPDATE PROVEEDORES SET Tipo = 2 WHERE Codigo = 'E-0001'"));
        o.ejecutar(QStringLiteral("DELETE FROM COMPRAS WHERE Observacion IS NULL"));
        // Needed after the empty-map case, whose map would otherwise be refused again.
        QVERIFY(CargarParametrosInterfaz(o, mapa));
        QCOMPARE((devolucion ? devoluciones() : compras()).estado, SalidaOficina::Contabilizado);
        // The national purchase and its return both have three lines, so one count serves both
        // passes. Finding them under number 1 shows that the refused run used up no number.
        QCOMPARE(lineas(QStringLiteral("1")).size(), 3);
    }

    // A failure at the k-th line or at the marks: nothing posted, nothing
    // marked, told as a failure; the numbers are given back.
    void falla_inyectada_data()
    {
        QTest::addColumn<int>("punto");
        QTest::addColumn<int>("k");
        QTest::newRow("primera línea") << int(PuntoFalla::Linea) << 0;
        // The count starts at 0 and runs on across vouchers: the national purchase takes 0 to 2,
        // so 4 is the second line of the imported one. The failure comes after one voucher is
        // complete, and that voucher has to be undone too.
        QTest::newRow("línea 5") << int(PuntoFalla::Linea) << 4;
        QTest::newRow("marca") << int(PuntoFalla::Marca) << 0;
    }
    void falla_inyectada()
    {
        QFETCH(int, punto);
        QFETCH(int, k);
        prueba::fallarEn(PuntoFalla(punto), k);
        const SalidaOficina s = compras();
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")), qPrintable(s.resultado.mensaje()));
        nadaEscrito();
        // The injector outlives the run, so it is emptied before the repeat, which has to succeed.
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(compras().estado, SalidaOficina::Contabilizado);
        // The repeat gets number 1 again, so the failed run's number came back along with its
        // lines.
        QCOMPARE(lineas(QStringLiteral("1")), kNacional);
    }

    // The back office fails its commit after the vouchers were committed:
    // the rerun marks what was posted and posts nothing twice.
    void confirmacion_de_la_oficina_fallida()
    {
        prueba::fallarEn(PuntoFalla::ConfirmacionHermana);
        SalidaOficina s = compras();
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY(s.resultado.mensaje().startsWith(QStringLiteral("Los comprobantes quedaron registrados")));
        // The three and four lines of both vouchers are already committed, while the store's rows
        // still look pending. This gap is what the rerun has to close.
        QCOMPARE(lineasContables(), 7);
        QCOMPARE(marcadas("COMPRAS"), 0);
        CorridaInterfaz::inyectorFallas() = {};
        s = compras();
        // The outcome is Contabilizado with zero vouchers: the run found pending rows and marked
        // them, but recognised them as posted and wrote no line.
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        QCOMPARE(s.comprobantes, 0);
        QCOMPARE(lineasContables(), 7);
        QCOMPARE(marcadas("COMPRAS"), 2);
        // With the marks in place at last, a third run finds no pending row.
        QCOMPARE(compras().estado, SalidaOficina::NadaPendiente);
    }

    // Quotes in the note become "^"; the description is cut to 80.
    void descripcion()
    {
        // Bound as a value, so the quote in the note reaches the table without ending the SQL
        // text.
        o.ejecutar(QStringLiteral("UPDATE COMPRAS SET Observacion = ? WHERE Documento = 'F-100'"),
                   {QStringLiteral("D'ALBA ") + QString(90, QLatin1Char('X'))});
        QCOMPARE(compras().estado, SalidaOficina::Contabilizado);
        // "D^ALBA " takes 7 characters, so 73 of the 90 X fit in the 80. The "^" replaces the
        // quote one for one, so the cut falls at the same place whether it is made before or after
        // the replacement.
        QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM MOVIMIENTO WHERE Documento = 'F-100' AND Linea = 1")).toString(),
                 (QStringLiteral("D^ALBA ") + QString(90, QLatin1Char('X'))).left(80));
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in this source file
// and not in a header.
LIBRANTA_DB_TEST(PruebaComprasOficina)
#include "compras_test.moc"
