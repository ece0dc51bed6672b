// The daily sales passes of a head company and of a branch against
// vouchers worked out by hand from the demonstration data, the faults they
// must not repeat, all or nothing and exactly once.
#include <QtTest/QtTest>

#include "datos_oficina.h"
#include "interfaces/backoffice/ventasdiarias.h"
#include "interfaces/conexionhermana.h"

using namespace lib;

namespace {

// The demonstration data has sales on these three days; the registers of kD1 and kD2 are closed
// and that of kD3 is open, so a plain pass posts two vouchers.
const QDate kD1(2026, 12, 1), kD2(2026, 12, 2), kD3(2026, 12, 3);

// The vouchers of a type and company in number order, one text each:
// "number date | line account third-party debit credit [LineaPertenece/Tipo]".
QStringList comprobantes(Conexion& c, const QString& tipo, const QString& empresa)
{
    // Columns are read by position below, from 0 (NumeroComprobante) to 10
    // (NumeroComprobanteConsolidacion), so a new column belongs at the end. Rows come by date and
    // then line, which keeps a voucher's lines together only while each date holds one voucher of
    // this type and company.
    const Recordset r = c.consultar(QStringLiteral("SELECT NumeroComprobante, Fecha, Linea, Cuenta, Tercero, ValorDebito, ValorCredito, "
                                                   "LineaPertenece, Tipo, Usuario, NumeroComprobanteConsolidacion FROM MOVIMIENTO "
                                                   "WHERE TipoComprobante = ? AND Empresa = ? ORDER BY Fecha, Linea"),
                                    {tipo, empresa});
    QStringList t;
    QString actual;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString n = r.texto(i, 0);
        // A change of number opens a new entry, and the following rows are appended to it. The
        // empty starting value differs from a real number, so t.last() is not reached on an empty
        // list.
        if (n != actual) {
            actual = n;
            t << n + QLatin1Char(' ') + r.valor(i, 1).toDate().toString(QStringLiteral("dd"));
            // Only a mirror voucher carries the number of the voucher it reflects: number 1 of day
            // 01 mirroring voucher 1 reads "1 01 de 1".
            if (r.texto(i, 10) != QLatin1String("0"))
                t.last() += QStringLiteral(" de ") + r.texto(i, 10);
        }
        // Amounts are stored as whole cents, so a stored 4640 is printed as 46.40 and no floating
        // point enters the comparison.
        t.last() += QStringLiteral(" | %1 %2 %3 %4 %5")
                        .arg(r.texto(i, 2), r.texto(i, 3), r.texto(i, 4), Monto::centimos(r.valor(i, 5).toLongLong()).toString(),
                             Monto::centimos(r.valor(i, 6).toLongLong()).toString());
        // The pair is printed when either value is not zero, so the first line of a mirrored pair
        // still shows as "4/0" and the second as "4/1". Ordinary lines, with both at zero, stay
        // short.
        if (r.valor(i, 7).toInt() || r.valor(i, 8).toInt())
            t.last() += QStringLiteral(" %1/%2").arg(r.texto(i, 7), r.texto(i, 8));
        // ADMIN is the user the tests run as; another user adds text to the line and so breaks the
        // comparison with the expected voucher.
        if (r.texto(i, 9) != QLatin1String("ADMIN"))
            t.last() += QStringLiteral(" usuario ") + r.texto(i, 9);
    }
    return t;
}

} // namespace

// Each test starts from freshly opened databases: QtTest calls init() before and cleanup() after
// every test function and every data row. The passes read the back office through o and write
// vouchers through c, so the checks look at both: lines and process records in one, InterContable
// marks in the other.
class PruebaVentasDiarias : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion o{QStringLiteral("oficina")};
    MapaCuentasOficina mapa;
    ParametrosConexion contable_;

    // The default period runs to the end of the month on purpose: it takes in the open third day,
    // so leaving that day out is the work of the register's status and not of the dates.
    ParametrosOficina parametros(const QString& empresa = QStringLiteral("J-1"), QDate desde = kD1, QDate hasta = QDate(2026, 12, 31))
    {
        ParametrosOficina p;
        p.desde = desde;
        p.hasta = hasta;
        p.empresa = empresa;
        // The head company stays J-1 whatever company is asked for; with S-1 as empresa the
        // parameters describe a branch's pass.
        p.matriz = QStringLiteral("J-1");
        p.nombreEmpresa = QStringLiteral("EMPRESA ") + empresa;
        p.usuario = QStringLiteral("ADMIN");
        // The workstation name comes back in the refusal that a second, simultaneous pass
        // receives, and the concurrency test looks for it there.
        p.equipo = QStringLiteral("EQUIPO1");
        p.direccionIp = QStringLiteral("10.0.0.1");
        return p;
    }
    // A new VentasDiarias is built for each call, so a rerun can know what was posted before only
    // from the databases.
    SalidaOficina matriz(const ParametrosOficina& p) { return VentasDiarias(c, o, mapa, p).InterfazVentasMatriz(); }
    SalidaOficina matriz() { return matriz(parametros()); }
    SalidaOficina sucursal() { return VentasDiarias(c, o, mapa, parametros(QStringLiteral("S-1"))).InterfazVentasSucursal(); }
    qlonglong lineas() { return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")); }
    // Rows whose flag is NULL or 0 are not counted, as both are still pending. The table name is
    // put into the text because a table cannot be a bound parameter; callers pass literals.
    qlonglong marcadas(const char* tabla)
    {
        return prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(QLatin1String(tabla)));
    }
    // Checks that a refused or failed pass left no trace in either database: no lines, no process
    // or origin records, no marks. It relies on the demonstration data starting with none of
    // these, so it cannot be used after a successful pass. A failing QCOMPARE returns from this
    // helper only, and the calling test then goes on to its next statement.
    void nadaEscrito()
    {
        QCOMPARE(lineas(), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ")), 0);
        for (const char* t : {"VENTAS", "DEVVENTAS", "DEPOSITOS", "SALIDASCAJA"})
            QCOMPARE(marcadas(t), 0);
    }

    // Both vouchers balance. Day 1: credits 290.00 + 46.40 + 50.00 = 386.40; deposit, cards,
    // outflow and credit sale explain 46.00 + 104.40 + 3.00 + 232.00 = 385.40, and the missing
    // 1.00 is the shortage debited to 139501. Day 2: sales of 348.00 less a return of 52.20 leave
    // 295.80 against a deposit of 300.00, so 4.20 is credited to the same account. Tax is 16 %:
    // 46.40 on 290.00, 7.20 on 45.00.
    const QStringList diasMatriz{
        QStringLiteral("1 01 | 1 410101 V-00000001-0 0.00 290.00 | 2 240801 G-20000303-0 0.00 46.40 | 3 410102 V-00000001-0 0.00 50.00 "
                       "| 4 111005 * 46.00 0.00 | 5 111010 * 104.40 0.00 | 6 519530 J-40000002-2 3.00 0.00 "
                       "| 7 130505 V-12345678-9 232.00 0.00 | 8 139501 V-00000001-0 1.00 0.00"),
        QStringLiteral("2 02 | 1 410101 V-00000001-0 0.00 300.00 | 2 240801 G-20000303-0 0.00 48.00 | 3 417501 V-00000001-0 45.00 0.00 "
                       "| 4 240804 G-20000303-0 7.20 0.00 | 5 111005 * 300.00 0.00 | 6 139501 V-00000001-0 0.00 4.20")};

private slots:
    // The databases must be open before the account map is loaded, since the map is read from o.
    // The map is emptied first so that no account of the previous test survives in it.
    void init()
    {
        contable_ = prueba::abrirBasesDeOficina(c, o);
        mapa = {};
        CargarParametrosInterfaz(o, mapa);
    }
    // Runs after a failed test too. The fault injector is shared by all runs in the process, so
    // one left in place would make the following tests fail.
    void cleanup()
    {
        CorridaInterfaz::inyectorFallas() = {};
        o.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    // Two closed days, one voucher each; the open third day stays pending
    // whole (its sale, its card payment); a rerun posts nothing.
    void matriz_contra_comprobantes_a_mano()
    {
        const SalidaOficina s = matriz();
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso (Interfaz de venta) finalizado con exito...!"));
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        QCOMPARE(comprobantes(c, QStringLiteral("009"), QStringLiteral("J-1")), diasMatriz);
        QCOMPARE(s.filas, 8); // 4 sales, a return, 2 deposits, an outflow
        // Four of the five sales are marked; the fifth, 1005, belongs to the open third day and is
        // checked on its own below.
        QCOMPARE(marcadas("VENTAS"), 4);
        QCOMPARE(prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM VENTAS WHERE NumeroFactura = 1005 AND InterContable = 0")), 1);
        QCOMPARE(marcadas("DEVVENTAS"), 1);
        QCOMPARE(marcadas("DEPOSITOS"), 2);
        QCOMPARE(marcadas("SALIDASCAJA"), 1);
        // The fiscal sales book's columns and the descriptions.
        const Recordset l = c.consultar(QStringLiteral("SELECT Documento, Documento2, Documento3, Descripcion, TipoDocumento FROM MOVIMIENTO "
                                                       "WHERE NumeroComprobante = '1' ORDER BY Linea"));
        QCOMPARE(l.texto(0, 0), QStringLiteral("1001-1002"));
        QCOMPARE(l.texto(0, 1), QStringLiteral("S01"));
        QCOMPARE(l.texto(0, 2), QStringLiteral("101"));
        QCOMPARE(l.texto(0, 3), QStringLiteral("VENTAS GRAVADAS CAJA  1"));
        QCOMPARE(l.texto(3, 3), QStringLiteral("DEPOSITO CAJA  1 EMPRESA J-1"));
        QCOMPARE(l.texto(4, 3), QStringLiteral("TARJETAS DEBITO-CREDITO BANCO TARJETAS"));
        QCOMPARE(l.texto(5, 0), QStringLiteral("R-77"));
        // The customer is COMERCIAL D'ALBA in the back office; the apostrophe reaches the voucher
        // line as a caret.
        QCOMPARE(l.texto(6, 3), QStringLiteral("CUENTA X COBRAR COMERCIAL D^ALBA"));
        QCOMPARE(l.texto(7, 3), QStringLiteral("FALTANTE EN CAJA"));
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE Empresa = 'J-1' AND "
                                                  "FormularioProceso = 'frmInterfazContableOzmar'")),
                 1);

        // The count is taken before the rerun, because an empty message and the state alone would
        // not show that lines had been added.
        const qlonglong antes = lineas();
        const SalidaOficina otra = matriz();
        QCOMPARE(otra.estado, SalidaOficina::NadaPendiente);
        QCOMPARE(otra.resultado.mensaje(), QString());
        QCOMPARE(lineas(), antes);

        // The third day closes: its own voucher, with the card payment.
        o.ejecutar(QStringLiteral("UPDATE DIARIOCAJA SET Status = 2 WHERE Numero = 1 AND NumeroReporteZ = 103"));
        // Only the third day is still pending, so it takes number 3: 80.00 plus 16 % tax of 12.80
        // makes 92.80, all paid by card, and no shortage or surplus line is needed.
        QCOMPARE(matriz().estado, SalidaOficina::Contabilizado);
        QCOMPARE(comprobantes(c, QStringLiteral("009"), QStringLiteral("J-1")).last(),
                 QStringLiteral("3 03 | 1 410101 V-00000001-0 0.00 80.00 | 2 240801 G-20000303-0 0.00 12.80 | 3 111010 * 92.80 0.00"));
    }

    // The back-office database is the group's: while a branch's pass runs,
    // the head company's pass started at another workstation is told who
    // runs it (it used to post the same register days and leave the branch
    // a duplicate-key failure), and the other way round.
    void matriz_y_sucursal_a_la_vez_data()
    {
        QTest::addColumn<bool>("primeroSucursal");
        QTest::newRow("sucursal, luego matriz") << true;
        QTest::newRow("matriz, luego sucursal") << false;
    }
    void matriz_y_sucursal_a_la_vez()
    {
        QFETCH(bool, primeroSucursal);
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = 'G-20000303-0' WHERE Codigo = '111010'"));
        // The second workstation needs connections of its own to both databases. Sharing c and o
        // would put both passes in the same sessions, and nothing would be learnt about two
        // workstations.
        Conexion c2(QStringLiteral("contable-2"));
        c2.abrir(contable_);
        Conexion o2(QStringLiteral("oficina-2"));
        abrirHermana(o2, leerAjustesHermana(c2, SistemaHermano::Ozmar, QStringLiteral("J-1")), c2);
        // The second pass is for the other company, so the refusal shows that the exclusion
        // reaches across companies and not just across two passes of the same one.
        ParametrosOficina otra = parametros(primeroSucursal ? QStringLiteral("J-1") : QStringLiteral("S-1"));
        // The machine names differ so that finding EQUIPO1 in the message proves that it names the
        // pass already running and not the one being refused.
        otra.equipo = QStringLiteral("CAJA2");
        std::optional<SalidaOficina> segunda;
        VentasDiarias primera(c, o, mapa, parametros(primeroSucursal ? QStringLiteral("S-1") : QStringLiteral("J-1")));
        // The progress callback is the hook that makes the two passes overlap without threads: the
        // first pass is under way when it calls back, and the second runs from start to end inside
        // that call.
        primera.fijarProgreso([&](const QString&, qint64, qint64) {
            // The callback is called repeatedly; the optional lets the second pass run on the
            // first call only.
            if (!segunda) {
                VentasDiarias v(c2, o2, mapa, otra);
                segunda = primeroSucursal ? v.InterfazVentasMatriz() : v.InterfazVentasSucursal();
            }
            return true;
        });
        const SalidaOficina s = primeroSucursal ? primera.InterfazVentasSucursal() : primera.InterfazVentasMatriz();
        // Guards the checks below: had the first pass not reported progress, the second would not
        // have run and there would be no result to read.
        QVERIFY(segunda);
        QCOMPARE(segunda->estado, SalidaOficina::Rechazado);
        QVERIFY2(segunda->resultado.mensaje().contains(QStringLiteral("lo ejecuta el usuario ADMIN en el equipo EQUIPO1")),
                 qPrintable(segunda->resultado.mensaje()));
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        // The refusal must not disturb the pass in progress, which still marks its four sales.
        QCOMPARE(marcadas("VENTAS"), 4);
        o2.cerrar();
        c2.cerrar();
    }

    // A branch: its own "009" vouchers, each bank row through its account
    // S-1 and mirrored in a "021" voucher of J-1 that names it.
    void sucursal_con_espejo_en_la_matriz()
    {
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = 'G-20000303-0' WHERE Codigo = '111010'"));
        const SalidaOficina s = sucursal();
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        QCOMPARE(comprobantes(c, QStringLiteral("009"), QStringLiteral("S-1")),
                 (QStringList{QStringLiteral("1 01 | 1 410101 V-00000001-0 0.00 290.00 | 2 240801 G-20000303-0 0.00 46.40 "
                                             "| 3 410102 V-00000001-0 0.00 50.00 | 4 S-1 * 46.00 0.00 | 5 S-1 G-20000303-0 104.40 0.00 "
                                             "| 6 519530 J-40000002-2 3.00 0.00 | 7 130505 V-12345678-9 232.00 0.00 "
                                             "| 8 139501 V-00000001-0 1.00 0.00"),
                              QStringLiteral("2 02 | 1 410101 V-00000001-0 0.00 300.00 | 2 240801 G-20000303-0 0.00 48.00 "
                                             "| 3 417501 V-00000001-0 45.00 0.00 | 4 240804 G-20000303-0 7.20 0.00 | 5 S-1 * 300.00 0.00 "
                                             "| 6 139501 V-00000001-0 0.00 4.20")}));
        QCOMPARE(comprobantes(c, QStringLiteral("021"), QStringLiteral("J-1")),
                 (QStringList{QStringLiteral("1 01 de 1 | 1 111005 * 46.00 0.00 4/0 | 2 S-1 * 0.00 46.00 4/1 "
                                             "| 3 111010 * 104.40 0.00 5/0 | 4 S-1 * 0.00 104.40 5/1"),
                              QStringLiteral("2 02 de 2 | 1 111005 * 300.00 0.00 5/0 | 2 S-1 * 0.00 300.00 5/1")}));
        // Counts the lines that break the rule, so zero means that each mirror line names company
        // S-1, type 009 and head company J-1.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '021' AND "
                                                  "(EmpresaConsolidacion <> 'S-1' OR TipoComprobanteConsolidacion <> '009' "
                                                  "OR Matriz <> 'J-1')")),
                 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE Empresa = 'S-1' AND Matriz = 'J-1'")), 1);
    }

    // A day without deposits or card payments draws no "021" number.
    void dia_sin_banco_sin_espejo()
    {
        // Without deposit 2 the second day keeps its sales and return but has no bank line left,
        // so there is nothing to mirror: two "009" vouchers and a single "021".
        o.ejecutar(QStringLiteral("DELETE FROM DEPOSITOS WHERE NumeroDeposito = 2"));
        QCOMPARE(sucursal().estado, SalidaOficina::Contabilizado);
        QCOMPARE(comprobantes(c, QStringLiteral("009"), QStringLiteral("S-1")).size(), 2);
        QCOMPARE(comprobantes(c, QStringLiteral("021"), QStringLiteral("J-1")).size(), 1);
        // The next "021" of J-1 is number 2: none was drawn and lost.
        o.ejecutar(QStringLiteral("INSERT INTO DEPOSITOS (NumeroDeposito, Fecha, Serie, CuentaBanco, TotalEfectivo, TotalCheques) "
                                  "VALUES (3, ?, 'S01', '111005', '10.00', '0')"),
                   {QDateTime(kD2, QTime(19, 0))});
        o.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, Serie, Numero, NumeroReporteZ, Status) VALUES (?, 'S01', 2, 104, 2)"),
                   {kD2});
        QCOMPARE(sucursal().estado, SalidaOficina::Contabilizado);
        // The late deposit of day 2 goes into the branch's third voucher, and its mirror takes
        // number 2. Had the day without bank lines used up a number, this would read 3.
        QVERIFY(comprobantes(c, QStringLiteral("021"), QStringLiteral("J-1")).last().startsWith(QStringLiteral("2 02 de 3 |")));
    }

    // Whole days: a sale at 00:00:00 of the first day and one after
    // 23:59:00 of the last are posted; a second closed register row of
    // the series and day does not count the sales twice.
    void dias_enteros_y_ventas_una_vez()
    {
        // An exempt cash sale of 10.00 with no tax; only the invoice number and the moment vary.
        const QString venta = QStringLiteral("INSERT INTO VENTAS (NumeroFactura, Serie, Fecha, Cliente, TipoVenta, TotalMercancia, "
                                             "TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto) "
                                             "VALUES (?, 'S01', ?, '', 1, '10.00', '0', '0', '5.00', '0')");
        // Midnight is the earliest instant of the period; a lower bound that left out equality
        // would lose this sale.
        o.ejecutar(venta, {1006, QDateTime(kD1, QTime(0, 0, 0))});
        // Half a minute before midnight: an upper bound of 23:59:00 on the last day would leave
        // this sale unposted.
        o.ejecutar(venta, {1007, QDateTime(kD2, QTime(23, 59, 30))});
        o.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, Serie, Numero, NumeroReporteZ, Status) VALUES (?, 'S01', 2, 111, 2)"),
                   {kD1});
        const SalidaOficina s = matriz(parametros(QStringLiteral("J-1"), kD1, kD2));
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        const QStringList v = comprobantes(c, QStringLiteral("009"), QStringLiteral("J-1"));
        // The 50.00 of exempt sales plus the new 10.00. Joining sales to both register rows of the
        // day would double it to 120.00, and the taxed 290.00 below to 580.00.
        QVERIFY2(v[0].contains(QStringLiteral("| 3 410102 V-00000001-0 0.00 60.00 |")), qPrintable(v[0]));
        QVERIFY2(v[0].contains(QStringLiteral("| 1 410101 V-00000001-0 0.00 290.00 |")), qPrintable(v[0]));
        // Day 2 had no exempt sales, so the 10.00 brings a line of its own.
        QVERIFY2(v[1].contains(QStringLiteral("410102 V-00000001-0 0.00 10.00")), qPrintable(v[1]));
        QCOMPARE(marcadas("VENTAS"), 6);
        // With two closed register rows for the same series and day, the texts come from register
        // 2 and its report 111, not from register 1.
        QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM MOVIMIENTO WHERE NumeroComprobante = '1' AND Linea = 1")).toString(),
                 QStringLiteral("VENTAS GRAVADAS CAJA  2"));
        QCOMPARE(c.valor(QStringLiteral("SELECT Documento3 FROM MOVIMIENTO WHERE NumeroComprobante = '1' AND Linea = 1")).toString(),
                 QStringLiteral("111"));
    }

    // An open register day: its credit sale and its card payments stay
    // out too, so no shortage line appears on a day without its sales.
    void dia_abierto_sin_tarjetas_ni_credito()
    {
        // A credit sale on the open day: 40.00 plus 16 % tax of 6.40, for a customer who does
        // exist as a third party, so that only the open register can keep it out.
        o.ejecutar(QStringLiteral("INSERT INTO VENTAS (NumeroFactura, Serie, Fecha, Cliente, TipoVenta, TotalMercancia, TotalDescuento, "
                                  "TotalImpuesto, TotalCosto, PorcentajeImpuesto) VALUES (1008, 'S01', ?, 'V-12345678-9', 2, '40.00', "
                                  "'0', '6.40', '20.00', '16.00')"),
                   {QDateTime(kD3, QTime(11, 0))});
        QCOMPARE(matriz().estado, SalidaOficina::Contabilizado);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Fecha = ?"), {kD3}), 0);
        // The bound is midnight of the third day, which takes in sales at any hour of it; none may
        // carry the mark.
        QCOMPARE(prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM VENTAS WHERE InterContable = 1 AND Fecha >= ?"),
                                {QDateTime(kD3, QTime(0, 0))}),
                 0);
    }

    // Every code the lines name is probed before the first write.
    void codigos_faltantes_data()
    {
        // Each row removes one code from the accounting database, names the company whose pass
        // runs, and gives the full refusal text, so a change of wording in the pass must be
        // repeated here.
        QTest::addColumn<QString>("borrar");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("tercero venta") << QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'V-00000001-0'") << QStringLiteral("J-1")
                                       << QStringLiteral("La Interfaz de venta no procede ... El tercero Venta-Tienda con el código: "
                                                         "V-00000001-0 no existe...");
        QTest::newRow("tercero tributario") << QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'G-20000303-0'") << QStringLiteral("J-1")
                                            << QStringLiteral("La Interfaz de venta no procede ... El tercero tributario con el "
                                                              "código: G-20000303-0 no existe...");
        QTest::newRow("venta gravada") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '410101'") << QStringLiteral("J-1")
                                       << QStringLiteral("La Interfaz de venta no procede ... la cuenta venta gravada 410101 no existe...");
        // None of the expected vouchers uses 143502, nor 417502 of the exempt returns below, yet
        // the pass is refused without them: the configured accounts are probed even when the
        // period has no line for them.
        QTest::newRow("inventario exento") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '143502'") << QStringLiteral("J-1")
                                           << QStringLiteral("La Interfaz de venta no procede ... la cuenta inventario exento 143502 "
                                                             "no existe...");
        QTest::newRow("devolución exenta") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '417502'") << QStringLiteral("J-1")
                                           << QStringLiteral("La Interfaz de venta no procede ... la cuenta devolución en ventas "
                                                             "exentas 417502 no existe...");
        // This account comes from the deposit rows themselves (CuentaBanco), so the probe has to
        // look at the pending documents as well as at the account map.
        QTest::newRow("banco del depósito") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '111005'") << QStringLiteral("J-1")
                                            << QStringLiteral("La Interfaz de venta no procede ... la cuenta bancaria del depósito "
                                                              "111005 no existe...");
        QTest::newRow("punto de venta") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '111010'") << QStringLiteral("J-1")
                                        << QStringLiteral("La Interfaz de venta no procede ... la cuenta del punto de venta 111010 "
                                                          "no existe...");
        // The message carries the number of the outflow, here 1, before the account, so that the
        // user can find the document to correct.
        QTest::newRow("gasto") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '519530'") << QStringLiteral("J-1")
                               << QStringLiteral("La Interfaz de venta no procede ... la cuenta de gasto de la salida de caja 1 519530 "
                                                 "no existe...");
        QTest::newRow("acreedor") << QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'J-40000002-2'") << QStringLiteral("J-1")
                                  << QStringLiteral("La Interfaz de venta no procede ... El acreedor de la salida de caja 1 con el "
                                                    "código: J-40000002-2 no existe...");
        // The only row run as a branch: account S-1 takes the place of the banks in a branch's
        // voucher, so that pass cannot do without it.
        QTest::newRow("cuenta de la sucursal") << QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = 'S-1'") << QStringLiteral("S-1")
                                               << QStringLiteral("La Interfaz de venta no procede ... la cuenta de la sucursal S-1 "
                                                                 "no existe...");
    }
    void codigos_faltantes()
    {
        QFETCH(QString, borrar);
        QFETCH(QString, empresa);
        QFETCH(QString, mensaje);
        c.ejecutar(borrar);
        // The company column decides which pass runs; anything other than J-1 is taken as the
        // branch.
        const SalidaOficina s = empresa == QLatin1String("J-1") ? matriz() : sucursal();
        QCOMPARE(s.estado, SalidaOficina::Rechazado);
        QCOMPARE(s.resultado.mensaje(), mensaje);
        QCOMPARE(s.resultado.titulo(), QStringLiteral("Información"));
        nadaEscrito();
    }

    // A credit customer missing: one message each, whatever the sale's
    // flag (a NULL is pending too), then the pass ends.
    void clientes_faltantes()
    {
        o.ejecutar(QStringLiteral("UPDATE VENTAS SET InterContable = NULL WHERE NumeroFactura = 1002"));
        // V-2 is a customer in the back office but has no third party in the accounts, and it
        // appears only in the return inserted below. Its message therefore proves that returns are
        // checked as well as sales.
        o.ejecutar(QStringLiteral("INSERT INTO CLIENTES (Codigo, Nombre) VALUES ('V-2', 'OTRO CLIENTE')"));
        o.ejecutar(QStringLiteral("INSERT INTO DEVVENTAS (NumeroDevolucion, NumeroFactura, Serie, Fecha, Cliente, TipoVenta, "
                                  "TotalMercancia, TotalDescuento, TotalImpuesto, TotalCosto, PorcentajeImpuesto) VALUES (502, 1002, "
                                  "'S01', ?, 'V-2', 2, '10.00', '0', '1.60', '6.00', '16.00')"),
                   {QDateTime(kD2, QTime(15, 0))});
        c.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'V-12345678-9'"));
        const SalidaOficina s = matriz();
        QCOMPARE(s.estado, SalidaOficina::Rechazado);
        // Both absences are reported in one pass, so the user need not rerun it to discover the
        // second. The name is shown with its apostrophe, unlike in the voucher lines.
        QCOMPARE(s.avisos, (QStringList{QStringLiteral("El Tercero: V-12345678-9 / COMERCIAL D'ALBA No existe... Proceda a crearlo...!"),
                                        QStringLiteral("El Tercero: V-2 / OTRO CLIENTE No existe... Proceda a crearlo...!")}));
        // The notices take the place of the general message, which stays empty.
        QCOMPARE(s.resultado.mensaje(), QString());
        nadaEscrito();
    }

    // A failure at the k-th line or at a mark leaves nothing; the numbers
    // are given back.
    void falla_en_la_linea_k_data()
    {
        QTest::addColumn<int>("punto");
        QTest::addColumn<int>("k");
        QTest::newRow("primera línea") << int(PuntoFalla::Linea) << 0;
        QTest::newRow("línea 10") << int(PuntoFalla::Linea) << 9;
        QTest::newRow("marca") << int(PuntoFalla::Marca) << 0;
    }
    void falla_en_la_linea_k()
    {
        QFETCH(int, punto);
        QFETCH(int, k);
        // The injector is called at each fault point with its kind and index, and throws only
        // where both match. The values are captured by copy because the function outlives this
        // statement.
        CorridaInterfaz::inyectorFallas() = [=](PuntoFalla p, qint64 i) {
            if (int(p) == punto && i == k)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla de prueba"));
        };
        const SalidaOficina s = matriz();
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        nadaEscrito();
        // The fault is removed and the same pass repeated. Equal vouchers, numbered 1 and 2 again,
        // show that the failed run used up no numbers.
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(matriz().estado, SalidaOficina::Contabilizado);
        QCOMPARE(comprobantes(c, QStringLiteral("009"), QStringLiteral("J-1")), diasMatriz);
    }

    // A sale that changes between the summary and its mark: the run fails
    // whole rather than mark other rows than those it posted.
    void venta_cambiada_antes_de_marcar()
    {
        VentasDiarias x(c, o, mapa, parametros());
        // The stage text is the trigger: by then the sales have been read and summed, but are not
        // yet marked. The test depends on that wording, and if it changed the sale would stay
        // untouched and the pass would succeed.
        x.fijarProgreso([&](const QString& etapa, qint64, qint64) {
            // The change goes through o, the connection the pass itself uses, so the rollback
            // undoes it as well and nadaEscrito() still finds no marked sale.
            if (etapa.startsWith(QStringLiteral("Marcando las ventas")))
                o.ejecutar(QStringLiteral("UPDATE VENTAS SET InterContable = 1 WHERE NumeroFactura = 1001"));
            return true;
        });
        const SalidaOficina s = x.InterfazVentasMatriz();
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("cambiaron durante el proceso")), qPrintable(s.resultado.mensaje()));
        nadaEscrito();
    }

    // The back office fails its commit after the vouchers were committed:
    // the rerun marks what was posted and posts nothing twice.
    void confirmacion_de_la_tienda_fallida()
    {
        // Throws only at the commit of the back office. The two databases commit one after the
        // other, and this is the gap between them: vouchers kept, marks lost.
        CorridaInterfaz::inyectorFallas() = [](PuntoFalla p, qint64) {
            if (p == PuntoFalla::ConfirmacionHermana)
                throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("la tienda no respondió"));
        };
        const SalidaOficina s = matriz();
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY(s.resultado.mensaje().startsWith(QStringLiteral("Los comprobantes quedaron registrados")));
        const qlonglong escritas = lineas();
        // 8 lines of day 1 plus 6 of day 2: both vouchers are complete in the accounts although
        // the pass reports a failure.
        QCOMPARE(escritas, 14);
        QCOMPARE(marcadas("VENTAS"), 0);
        CorridaInterfaz::inyectorFallas() = {};
        const SalidaOficina otra = matriz();
        QCOMPARE(otra.estado, SalidaOficina::Contabilizado);
        // The state is the same as after a normal posting, so the count of vouchers, zero, is what
        // tells a run that only completed the marks.
        QCOMPARE(otra.comprobantes, 0);
        QCOMPARE(lineas(), escritas);
        QCOMPARE(marcadas("VENTAS"), 4);
        QCOMPARE(marcadas("DEVVENTAS"), 1);
        QCOMPARE(marcadas("DEPOSITOS"), 2);
        QCOMPARE(marcadas("SALIDASCAJA"), 1);
        // With the marks in place a third pass finds nothing left, so the recovery has really
        // ended.
        QCOMPARE(matriz().estado, SalidaOficina::NadaPendiente);
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included at the end, after the class.
LIBRANTA_DB_TEST(PruebaVentasDiarias)
#include "ventas_test.moc"
