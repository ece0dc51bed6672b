// The transfer passes against hand-computed vouchers of both companies,
// their consolidation links, the branch check, all or nothing, exactly once.
#include <QtTest/QtTest>

#include "datos_pases.h"
#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/backoffice/transferencias.h"

using namespace lib;

// Each test runs a pass through pase(), then reads the vouchers back from the accounting database
// and the marks from the back office. Both sides are looked at because a pass writes to two
// databases, and a failure between them is what the later tests provoke.
class PruebaTransferenciasOficina : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion o{QStringLiteral("oficina")};
    // Loaded by abrirPases() in init(), before any pass can use it.
    MapaCuentasOficina mapa;

    SalidaOficina pase(bool devolucion)
    {
        // Company and head company are both J-1 here, and the user is ADMIN, which is why the
        // expected lines end in ADMIN and J-1. The fixed date takes the place of the real clock,
        // so the creation date can be compared.
        const PaseOficina x{c, o, mapa, prueba::parametrosPase(), prueba::kHoyPases};
        return devolucion ? InterfazDevolucionesTransferencias(x) : InterfazTransferencias(x);
    }
    // Counts over both companies without a filter: one transfer gives 2 lines in J-1 and 2 in S-1,
    // hence the 4 expected further down.
    qlonglong lineasContables() { return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")); }
    qlonglong marcadas(const char* tabla)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; the callers
        // pass literals. Rows whose mark is NULL or 0 are not counted.
        return prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(QLatin1String(tabla)));
    }
    // The full condition of "nothing happened": no voucher lines, no origin records and no marks
    // in either document table. A test that adds marked documents of its own could not use it.
    void nadaEscrito()
    {
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ")), 0);
        QCOMPARE(marcadas("TRANSFERENCIAS"), 0);
        QCOMPARE(marcadas("DEVTRANSFERENCIAS"), 0);
    }
    // "line account debit credit description | consolidation LineaPertenece Tipo user"
    QStringList lineas(const QString& empresa, const QString& tipo, const QString& numero)
    {
        // After the user come four more columns: third party, document type, document and head
        // company, the "* TR 1 J-1" at the end of the expected texts. Without the ORDER BY the
        // comparison of whole lists would depend on the order the engine returns.
        const Recordset r = c.consultar(
            QStringLiteral("SELECT Linea, Cuenta, ValorDebito, ValorCredito, Descripcion, EmpresaConsolidacion, "
                           "TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion, LineaPertenece, Tipo, Usuario, "
                           "Tercero, TipoDocumento, Documento, Matriz FROM MOVIMIENTO WHERE Empresa = ? AND TipoComprobante = ? "
                           "AND NumeroComprobante = ? ORDER BY Linea"),
            {empresa, tipo, numero});
        QStringList l;
        // The first arg call fills the nine lowest markers, %1 to %9, and the second goes on with
        // %10 to %15, so both must follow the column order of the query. Amounts are stored in
        // cents: 150000 is shown as 1500.00.
        for (int i = 0; i < r.cantidad(); ++i)
            l << QStringLiteral("%1 %2 %3 %4 %5 | %6/%7/%8 %9 %10 %11 %12 %13 %14 %15")
                     .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(),
                          Monto::centimos(r.valor(i, 2).toLongLong()).toString(),
                          Monto::centimos(r.valor(i, 3).toLongLong()).toString(), r.valor(i, 4).toString(),
                          r.valor(i, 5).toString(), r.valor(i, 6).toString(), r.valor(i, 7).toString(), r.valor(i, 8).toString())
                     .arg(r.valor(i, 9).toString(), r.valor(i, 10).toString(), r.valor(i, 11).toString(),
                          r.valor(i, 12).toString(), r.valor(i, 13).toString(), r.valor(i, 14).toString());
        return l;
    }

private slots:
    void init() { prueba::abrirPases(c, o, mapa); }
    // The fault injector is reached through a static function and outlives the test object's
    // methods, so it is cleared here too: a test that stops between setting and clearing it must
    // not make the next one fail.
    void cleanup() { prueba::cerrarPases(c, o); }

    // Transfer 1 of 1500.00 to S-1 and the return 1 of 200.00: a voucher
    // in each company, the branch's naming the head company's.
    void transferencia_y_devolucion_en_ambas_empresas()
    {
        SalidaOficina s = pase(false);
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso finalizado con exito...!"));
        QCOMPARE(lineas(QStringLiteral("J-1"), QStringLiteral("016"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 143501 0.00 1500.00 TRANSFERENCIA DE MERCANCIA A SUCURSAL #: 1 | 0/0/0 0 0 ADMIN * TR 1 J-1"),
                              QStringLiteral("2 S-1 1500.00 0.00 C.X.C. SUCURSAL #: 1 | 0/0/0 0 0 ADMIN * TR 1 J-1")}));
        QCOMPARE(lineas(QStringLiteral("S-1"), QStringLiteral("016"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 143501 1500.00 0.00 TRANSFERENCIA DE MERCANCIA A SUCURSAL #: 1 | J-1/016/1 2 0 ADMIN * TR 1 J-1"),
                              QStringLiteral("2 S-1 0.00 1500.00 CASA MATRIZ #: 1 | J-1/016/1 2 1 ADMIN * TR 1 J-1")}));
        QCOMPARE(marcadas("TRANSFERENCIAS"), 1);

        s = pase(true);
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        // The return reverses the sides under type 017, whose numbering starts at 1 by itself. On
        // account S-1 the group now has debits of 1500 + 200 and credits of 1500 + 200.
        QCOMPARE(lineas(QStringLiteral("J-1"), QStringLiteral("017"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 143501 200.00 0.00 DEVOLUCION DE TRANSFERENCIA DE MERCANCIA A SUCURSAL #: 1 | 0/0/0 0 0 ADMIN * TR 1 J-1"),
                              QStringLiteral("2 S-1 0.00 200.00 C.X.C. SUCURSAL #: 1 | 0/0/0 0 0 ADMIN * TR 1 J-1")}));
        QCOMPARE(lineas(QStringLiteral("S-1"), QStringLiteral("017"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 143501 0.00 200.00 DEVOLUCION DE TRANSFERENCIA DE MERCANCIA A SUCURSAL #: 1 | J-1/017/1 2 0 ADMIN * TR 1 J-1"),
                              QStringLiteral("2 S-1 200.00 0.00 CASA MATRIZ #: 1 | J-1/017/1 2 1 ADMIN * TR 1 J-1")}));
        QCOMPARE(marcadas("DEVTRANSFERENCIAS"), 1);
        QCOMPARE(c.valor(QStringLiteral("SELECT FechaCreacion FROM MOVIMIENTO WHERE TipoComprobante = '017' AND Linea = 1")).toDate(),
                 QDate(2026, 12, 20));
        // The link account nets to zero over the group.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT SUM(ValorDebito) - SUM(ValorCredito) FROM MOVIMIENTO WHERE Cuenta = 'S-1'")), 0);

        // Both documents are marked by now, so neither pass finds anything pending, and each says
        // so in its own words.
        QCOMPARE(pase(false).resultado.mensaje(), QStringLiteral("No existen registros para subir la interfaz de transferencias ...!"));
        QCOMPARE(pase(true).resultado.mensaje(),
                 QStringLiteral("No existen registros para subir la interfaz de devoluciones de transferencias ...!"));
    }

    // Two transfers: numbered per company in the order of their numbers;
    // a NULL mark is pending, Status 0 is not.
    void dos_transferencias_y_pendientes()
    {
        const QString t = QStringLiteral("INSERT INTO TRANSFERENCIAS (Numero, CodigoRecibe, Fecha, Status, InterContable, TotalValor) "
                                         "VALUES (?, 'S-1', ?, ?, ?, '10.00')");
        // The empty QVariant is bound as NULL. Transfers 2 and 3 share date and time, so they
        // differ in nothing but number, Status and mark.
        o.ejecutar(t, {2, QDateTime(QDate(2026, 12, 5), QTime(9, 0)), 1, QVariant()});
        o.ejecutar(t, {3, QDateTime(QDate(2026, 12, 5), QTime(9, 0)), 0, 0});
        // Transfers 1 and 2 give a voucher in each of two companies, so 4; transfer 3 has Status 0
        // and adds none.
        QCOMPARE(pase(false).comprobantes, 4);
        QCOMPARE(lineas(QStringLiteral("S-1"), QStringLiteral("016"), QStringLiteral("2")).value(0),
                 QStringLiteral("1 143501 10.00 0.00 TRANSFERENCIA DE MERCANCIA A SUCURSAL #: 2 | J-1/016/2 2 0 ADMIN * TR 2 J-1"));
        QCOMPARE(marcadas("TRANSFERENCIAS"), 2);
        // The mark of transfer 3 keeps its 0: a pass marks what it posted and not whatever lies in
        // its date range.
        QCOMPARE(prueba::contar(o, QStringLiteral("SELECT InterContable FROM TRANSFERENCIAS WHERE Numero = 3")), 0);
    }

    // A branch without its link account: one message per branch of the
    // documents read, no closing message, nothing posted for any branch.
    void sucursal_sin_cuenta_data()
    {
        QTest::addColumn<bool>("devolucion");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("transferencias") << false
                                        << QStringList{QStringLiteral("La Sucursal: S-1 / SUCURSAL S-1 No existe... Proceda a crearla ...!"),
                                                       QStringLiteral("La Sucursal: S-2 / SUCURSAL DOS No existe... Proceda a crearla ...!")};
        // Just S-1 is named, since the document added for S-2 is a transfer and the returns pass
        // does not read it.
        QTest::newRow("devoluciones") << true
                                      << QStringList{QStringLiteral("La Sucursal: S-1 / SUCURSAL S-1 No existe... Proceda a crearla...!")};
    }
    void sucursal_sin_cuenta()
    {
        QFETCH(bool, devolucion);
        QFETCH(QStringList, avisos);
        o.ejecutar(QStringLiteral("INSERT INTO SUCURSALES (Codigo, Nombre) VALUES ('S-2', 'SUCURSAL DOS')"));
        o.ejecutar(QStringLiteral("INSERT INTO TRANSFERENCIAS (Numero, CodigoRecibe, Fecha, Status, InterContable, TotalValor) "
                                  "VALUES (9, 'S-2', ?, 1, 0, '5.00')"),
                   {QDateTime(QDate(2026, 12, 3), QTime(9, 0))});
        // The branch still exists in the back office with its name; what goes is the account with
        // its code, which is what the check looks for.
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = 'S-1'"));
        const SalidaOficina s = pase(devolucion);
        QCOMPARE(s.estado, SalidaOficina::Rechazado);
        QCOMPARE(s.avisos, avisos);
        // The warnings say it all, so the result has no text of its own and a caller must look at
        // avisos to learn the reason.
        QVERIFY(s.resultado.mensaje().isEmpty());
        nadaEscrito();
    }

    void falla_inyectada_data()
    {
        QTest::addColumn<int>("punto");
        QTest::addColumn<int>("k");
        // The fault point travels as an int and is cast back in the test. Line indexes run from 0
        // across the whole run: transfer 1 writes 0 and 1 in J-1, then 2 and 3 in S-1, so index 3
        // fails with the head company's voucher already written.
        QTest::newRow("primera línea") << int(PuntoFalla::Linea) << 0;
        QTest::newRow("línea de la sucursal") << int(PuntoFalla::Linea) << 3;
        // By the time of the marks the lines of both companies are written, so this case needs
        // them undone as well.
        QTest::newRow("marca") << int(PuntoFalla::Marca) << 0;
    }
    void falla_inyectada()
    {
        QFETCH(int, punto);
        QFETCH(int, k);
        prueba::fallarEn(PuntoFalla(punto), k);
        const SalidaOficina s = pase(false);
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        nadaEscrito();
        // The injector would fail the next run at the same point, so it goes before the retry.
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(pase(false).estado, SalidaOficina::Contabilizado);
        // Four lines numbered '1', two per company: the failed run used up no voucher number and
        // left nothing that would hold back or double the retry.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE NumeroComprobante = '1'")), 4);
    }

    void confirmacion_de_la_oficina_fallida()
    {
        // The fault is a lost connection at the back office's commit, the one point where the two
        // databases can end up different.
        prueba::fallarEn(PuntoFalla::ConfirmacionHermana);
        QCOMPARE(pase(false).estado, SalidaOficina::Fallido);
        // The accounting side is already committed, so its 4 lines stay while the transfer remains
        // unmarked. The pass reports a failure even so, and the transfer looks pending to the next
        // run.
        QCOMPARE(lineasContables(), 4);
        QCOMPARE(marcadas("TRANSFERENCIAS"), 0);
        CorridaInterfaz::inyectorFallas() = {};
        const SalidaOficina s = pase(false);
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        // The second run recognizes the transfer as posted: it creates no voucher, leaves the 4
        // lines as they are and just sets the mark that was lost. Posting again by the mark alone
        // would give 8 lines.
        QCOMPARE(s.comprobantes, 0);
        QCOMPARE(lineasContables(), 4);
        QCOMPARE(marcadas("TRANSFERENCIAS"), 1);
    }
};

LIBRANTA_DB_TEST(PruebaTransferenciasOficina)
#include "transferencias_test.moc"
