// The daily postings of a branch's store and of the head office's own
// store against hand-computed vouchers of the fixture (datos_tienda.h),
// the frame's checks and messages, the marks by key, exactly-once and the
// all-or-nothing rule.
#include <QtTest/QtTest>

#include "datos_tienda.h"
#include "interfaces/corrida.h"
#include "interfaces/pos/reglastienda.h"
#include "interfaces/pos/ventastienda.h"

using namespace lib;

namespace {

// The lines of a voucher: "line account third-party doctype document debit credit | description".
QStringList lineas(Conexion& c, const QString& empresa, const QString& tipo, const QString& numero)
{
    // The rows come back in Linea order because the tests compare the whole list, or its last
    // entry, by position. Without the ORDER BY the engine could return them in another order and a
    // correct voucher would fail.
    const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, Tercero, TipoDocumento, Documento, ValorDebito, ValorCredito, "
                                                   "Descripcion FROM MOVIMIENTO WHERE Empresa = ? AND TipoComprobante = ? AND "
                                                   "NumeroComprobante = ? ORDER BY Linea"),
                                    {empresa, tipo, numero});
    QStringList l;
    // ValorDebito and ValorCredito are read as whole cents and printed as amounts, so a stored
    // 145000 shows as 1450.00. Joining the columns into one string lets a mismatch show the entire
    // voucher line in the test log.
    for (int i = 0; i < r.cantidad(); ++i)
        l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 | %8")
                 .arg(r.texto(i, 0), r.texto(i, 1), r.texto(i, 2), r.texto(i, 3), r.texto(i, 4),
                      Monto::centimos(r.valor(i, 5).toLongLong()).toString(), Monto::centimos(r.valor(i, 6).toLongLong()).toString(),
                      r.texto(i, 7));
    return l;
}

// Lists the keys of the rows of `tabla` whose InterContable is 1, in key order, whoever set the
// mark: rows that the fixture delivers already marked are listed too. Table and column names
// cannot be bound as parameters, so they are placed in the SQL text and must be literals of the
// tests.
QStringList marcadas(Conexion& t, const char* tabla, const char* clave)
{
    const Recordset r = t.consultar(
        QStringLiteral("SELECT %2 FROM %1 WHERE InterContable = 1 ORDER BY %2").arg(QLatin1String(tabla), QLatin1String(clave)));
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << r.texto(i, 0);
    return l;
}

} // namespace

// Runs VentasTienda on a freshly loaded pair of databases, the accounting one in `c` and the store
// in `t`, and compares what it leaves in both. A run writes vouchers, origin records and a run row
// on the accounting side and marks on the store side, so most tests look at the two connections.
// Nothing carries over between tests, since init() rebuilds both databases before every test
// function and every data row.
class PruebaVentasTienda : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion t{QStringLiteral("tienda")};
    ParametrosConexion contable_;

    // Builds a new VentasTienda for every call, so a second call in the same test knows of the
    // first only through what the databases hold.
    SalidaTienda correr(const QString& empresa, ParametrosTienda p = {})
    {
        // A company given here replaces `p` altogether. To run with altered parameters, pass an
        // empty company, as rangoInvertido() does; otherwise the changes in `p` would be lost.
        if (!empresa.isEmpty())
            p = prueba::parametrosTienda(empresa);
        return VentasTienda(c, t, p).procesar();
    }
    // Counts the lines of every company and voucher type, so the mirror vouchers of the head
    // office are included.
    qlonglong lineasContables() { return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")); }
    qlonglong marcasTienda()
    {
        qlonglong n = 0;
        for (const char* tabla : {"VENTA", "DEVOLUCION", "DEPOSITO", "SALIDACAJA"})
            n += prueba::contar(t, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(QLatin1String(tabla)));
        // Sale 5 is the one marked from the start. With it taken off, 0 means that no run has left
        // a mark, and a result of -1 would mean that a run removed the fixture's own mark.
        return n - 1; // invoice 99 came posted
    }
    // The full check for a run that must leave no trace: no lines, no origin records, no run row,
    // no lock row and no new mark. A QCOMPARE that fails here returns from this helper only; the
    // test counts as failed, but the calling function goes on with its next statement.
    void nadaEscrito()
    {
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOINTERFAZ")), 0);
        QCOMPARE(marcasTienda(), 0);
    }

private slots:
    void init()
    {
        prueba::abrirContableTienda(c);
        // Kept right after the accounting database is opened because turno() uses these parameters
        // to open a second connection to that same database.
        contable_ = prueba::ultimosParametros();
        prueba::abrirBaseNueva(t, false);
        prueba::cargarTiendaPrueba(t);
        CorridaInterfaz::inyectorFallas() = nullptr;
    }
    void cleanup()
    {
        // A failed QCOMPARE leaves the test function at once, before it can clear the hook itself.
        // The hook in falla() captures local variables by reference, so if it outlived the test, a
        // later run would call it with references to variables that no longer exist.
        CorridaInterfaz::inyectorFallas() = nullptr;
        t.cerrar();
        c.cerrar();
    }

    // The store's amounts are exact on both engines: a NUMERIC(18,2) of
    // eighteen digits reads back to the cent from every table the runs
    // read amounts from (on SQLite a floating column keeps 15 digits).
    void importesExactos()
    {
        // Sixteen digits before the point and two after. The value lies above 2^53, where
        // neighbouring doubles are 2 apart, so a single pass through floating point would lose the
        // .32 and the comparison would notice.
        const QString valor = QStringLiteral("9876543210987654.32");
        const struct {
            const char* tabla;
            const char* columna;
        } casos[] = {{"VENTA", "TotalMercancia"}, {"DEVOLUCION", "TotalImpuesto"},
                     {"PAGOSVENTA", "MontoCancelado"}, {"DEPOSITO", "TotalEfectivo"}, {"SALIDACAJA", "Monto"}};
        // The UPDATE has no WHERE, so all rows of the table carry the value and reading the first
        // one is enough. The change is harmless to other tests because init() reloads the store.
        for (const auto& k : casos) {
            t.ejecutar(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(k.tabla), QLatin1String(k.columna)), {valor});
            const Recordset r = t.consultar(QStringLiteral("SELECT %2 FROM %1").arg(QLatin1String(k.tabla), QLatin1String(k.columna)));
            // An empty table would leave nothing to read at row 0, so the fixture must hold at
            // least one row in each of these five tables.
            QVERIFY2(r.cantidad() > 0, k.tabla);
            const QVariant v = r.valor(0, 0);
            QVERIFY2(montoTienda(v, k.tabla).toString() == valor, k.tabla);
        }
    }

    // The complete run of a branch: the day's "009" voucher in S-1, its "021" mirror in the head
    // office J-1, the links between the two, the balance lines, the fixed columns, the marks, the
    // origin records and a repeated run. The steps depend on each other, because the repeated run
    // at the end needs the marks and records of the first.
    void sucursal()
    {
        const SalidaTienda s = correr(QStringLiteral("S-1"));
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso finalizado con exito...!"));
        QCOMPARE(s.estado, SalidaTienda::Contabilizado);
        // Day 1: the exempt group and the 16 % group apart; CONTINGENCIA,
        // the posted invoice and the register without its day are not read.
        const QStringList dia1{
            "1 413524001 999999999 FV 103-103 0.00 200.00 | VENTAS CAJA 1 SEGUN FACTURAS : 103-103",
            "2 240808 999999999 FV 103-103 0.00 0.00 | VENTAS CAJA 1 SEGUN FACTURAS : 103-103",
            "3 413524001 999999999 FV 101-102 0.00 1450.00 | VENTAS CAJA 1 SEGUN FACTURAS : 101-102",
            "4 240808 999999999 FV 101-102 0.00 232.00 | VENTAS CAJA 1 SEGUN FACTURAS : 101-102",
            "5 417501 999999999 FV 7-7 100.00 0.00 | DEVOLUCIONES DE VENTA CAJA 1 SEGUN FACTURAS : 7-7",
            "6 240812 999999999 FV 7-7 16.00 0.00 | DEVOLUCIONES DE VENTA CAJA 1 SEGUN FACTURAS : 7-7",
            "7 S-1 * DB 1 800.00 0.00 | DEPOSITO CAJA 1",
            "8 S-1 * TD * 500.00 0.00 | TARJETAS DE DEBITO BANCO D^AQUI",
            "9 S-1 * TC * 300.00 0.00 | TARJETAS DE CREDITO BANCO D^AQUI",
            "10 110515001 * RC A-1 10.00 0.00 | ANTICIPO",
            "11 520535001 999999999 RC NA 25.00 0.00 | TAXI D^OFICINA",
            "12 133015 999999999 RC NA 131.00 0.00 | FALTANTE EN CAJA",
        };
        // The last line closes the voucher. Credits are 200.00 + 1450.00 + 232.00 = 1882.00;
        // debits before it are 100.00 + 16.00 + 800.00 + 500.00 + 300.00 + 10.00 + 25.00 =
        // 1751.00; the missing 131.00 is debited as a shortage. Any change to the fixture's day 1
        // amounts moves this figure too.
        QCOMPARE(lineas(c, "S-1", "009", "1"), dia1);
        const QStringList espejo1{
            "1 111205001 * DB 1 800.00 0.00 | DEPOSITO CAJA 1",
            "2 S-1 * DB 1 0.00 800.00 | DEPOSITO CAJA 1",
            "3 111005000 J-0000001-0 TD * 500.00 0.00 | TARJETAS DE DEBITO BANCO D^AQUI",
            "4 S-1 * TD * 0.00 500.00 | TARJETAS DE DEBITO BANCO D^AQUI",
            "5 111005000 J-0000001-0 TC * 300.00 0.00 | TARJETAS DE CREDITO BANCO D^AQUI",
            "6 S-1 * TC * 0.00 300.00 | TARJETAS DE CREDITO BANCO D^AQUI",
        };
        QCOMPARE(lineas(c, "J-1", "021", "1"), espejo1);
        // The links of the "021" lines to their "009" lines.
        const Recordset r = c.consultar(QStringLiteral("SELECT EmpresaConsolidacion, TipoComprobanteConsolidacion, "
                                                       "NumeroComprobanteConsolidacion, LineaPertenece, Tipo FROM MOVIMIENTO WHERE "
                                                       "TipoComprobante = '021' AND NumeroComprobante = '1' ORDER BY Linea"));
        QStringList enlaces;
        for (int i = 0; i < r.cantidad(); ++i)
            enlaces << QStringList{r.texto(i, 0), r.texto(i, 1), r.texto(i, 2), r.texto(i, 3), r.texto(i, 4)}.join(QLatin1Char(' '));
        // The fourth value is the line of the "009" voucher that the pair comes from: 7 the
        // deposit, 8 the debit cards, 9 the credit cards. The fifth is Tipo, 0 on the debit line
        // of the pair and 1 on its credit line.
        QCOMPARE(enlaces, (QStringList{"S-1 009 1 7 0", "S-1 009 1 7 1", "S-1 009 1 8 0", "S-1 009 1 8 1", "S-1 009 1 9 0",
                                       "S-1 009 1 9 1"}));
        // The balance-line thresholds in cents, one day each: short 0.99,
        // over 1.00, exact (the deposit of 23:59:30 counts on its day).
        QCOMPARE(lineas(c, "S-1", "009", "2").last(), QStringLiteral("4 539595001 999999999 RC 2 0.99 0.00 | FALTANTE EN CAJA"));
        // The account depends on the sign and size of the difference. The shortage of 0.99 goes to
        // 539595001, while the 131.00 of day 1 went to 133015; the surplus of 1.00 is credited to
        // 233595002 with the head office's third party 203.
        QCOMPARE(lineas(c, "S-1", "009", "3").last(), QStringLiteral("4 233595002 203 RC 3 0.00 1.00 | SOBRANTE EN CAJA"));
        // Day 4 balances by itself, so its three lines stand without a fourth: a difference of
        // zero draws no balance line.
        QCOMPARE(lineas(c, "S-1", "009", "4").size(), 3);
        // A day without deposits or cards would still draw its "021"; here
        // every day has a deposit: four of each.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(DISTINCT NumeroComprobante) FROM MOVIMIENTO WHERE TipoComprobante = '021'")), 4);
        // The fixed columns of the lines of a sales row.
        const Recordset f = c.consultar(QStringLiteral("SELECT Fecha, Documento2, Documento3, PorcentajeImpuesto, PorcentajeImpuesto2, "
                                                       "CentroCosto, Serial, GrupoLinea, Usuario FROM MOVIMIENTO WHERE Empresa = 'S-1' "
                                                       "AND NumeroComprobante = '1' AND Linea = 3"));
        QCOMPARE(f.fecha(QStringLiteral("Fecha")), prueba::kDia1);
        QCOMPARE(f.texto(QStringLiteral("Documento2")), QStringLiteral("Z1A0000001"));
        QCOMPARE(f.texto(QStringLiteral("Documento3")), QStringLiteral("15"));
        // Linea 3 is the 1450.00 sales line of the 16 % group. The rates are compared as text with
        // two fixed decimals, so the result does not depend on the scale in which the column
        // returns them.
        QCOMPARE(Decimal::desdeVariant(f.valor(QStringLiteral("PorcentajeImpuesto")))->toString(2), QStringLiteral("16.00"));
        QCOMPARE(Decimal::desdeVariant(f.valor(QStringLiteral("PorcentajeImpuesto2")))->toString(2), QStringLiteral("8.00"));
        QCOMPARE(f.entero(QStringLiteral("GrupoLinea")), 3);

        // Marked by key: exactly the rows posted.
        QCOMPARE(marcadas(t, "VENTA", "NumeroRemision"), (QStringList{"1", "2", "3", "5", "7", "8", "9"}));
        QCOMPARE(marcadas(t, "DEVOLUCION", "NumeroDev"), QStringList{"7"});
        QCOMPARE(marcadas(t, "DEPOSITO", "Numero"), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(marcadas(t, "SALIDACAJA", "Numero"), (QStringList{"1", "2"}));
        // The record: runs of keys per table and day; the card payments by their sale.
        const Recordset o = c.consultar(QStringLiteral("SELECT Tabla, Clave, Fecha, NumeroComprobante FROM ORIGENINTERFAZ WHERE "
                                                       "Tabla IN ('VENTA', 'PAGOSVENTA') ORDER BY Tabla DESC, Fecha"));
        QStringList registro;
        for (int i = 0; i < o.cantidad(); ++i)
            registro << QStringLiteral("%1 %2 %3 %4").arg(o.texto(i, 0), o.texto(i, 1), o.valor(i, 2).toDate().toString(Qt::ISODate),
                                                          o.texto(i, 3));
        // Consecutive keys of one day fold into a run, so sales 1, 2 and 3 become "1-3". Sale 5 is
        // marked in the store but absent here, because the fixture brought it marked and this run
        // did not post it. The card payments appear under 1, the key of their sale.
        QCOMPARE(registro, (QStringList{"VENTA S-1|1-3 2026-12-01 1", "VENTA S-1|7 2026-12-02 2", "VENTA S-1|8 2026-12-03 3",
                                        "VENTA S-1|9 2026-12-04 4", "PAGOSVENTA S-1|1 2026-12-01 1"}));
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE Empresa = 'S-1' AND "
                                                  "FormularioProceso = 'frmInterfazContablePuntoDeVenta'")),
                 1);

        // Again: nothing left to post, the run row all the same.
        const qlonglong antes = lineasContables();
        const SalidaTienda otra = correr(QStringLiteral("S-1"));
        QCOMPARE(otra.resultado.mensaje(), QStringLiteral("No existe información para la interfaz en el periodo seleccionado...!"));
        QCOMPARE(lineasContables(), antes);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 2);
    }

    // The head office's own store posts straight to its accounts: deposits and cards are debited
    // to 111205001 and 111005000 instead of S-1, so no mirror voucher is needed. It also takes
    // invoice 9001, which the branch run leaves out.
    void casaMatriz()
    {
        const SalidaTienda s = correr(QStringLiteral("J-1"));
        QCOMPARE(s.estado, SalidaTienda::Contabilizado);
        const QStringList dia1{
            "1 413524001 999999999 FV 9001-9001 0.00 100.00 | VENTAS CAJA 1 SEGUN FACTURAS : 9001-9001",
            "2 240808 999999999 FV 9001-9001 0.00 16.00 | VENTAS CAJA 1 SEGUN FACTURAS : 9001-9001",
            "3 413524001 999999999 FV 103-103 0.00 200.00 | VENTAS CAJA 1 SEGUN FACTURAS : 103-103",
            "4 240808 999999999 FV 103-103 0.00 0.00 | VENTAS CAJA 1 SEGUN FACTURAS : 103-103",
            "5 413524001 999999999 FV 101-102 0.00 1450.00 | VENTAS CAJA 1 SEGUN FACTURAS : 101-102",
            "6 240808 999999999 FV 101-102 0.00 232.00 | VENTAS CAJA 1 SEGUN FACTURAS : 101-102",
            "7 417501 999999999 FV 7-7 100.00 0.00 | DEVOLUCIONES DE VENTA CAJA 1 SEGUN FACTURAS : 7-7",
            "8 240812 999999999 FV 7-7 16.00 0.00 | DEVOLUCIONES DE VENTA CAJA 1 SEGUN FACTURAS : 7-7",
            "9 111205001 * DB 1 800.00 0.00 | DEPOSITO CAJA 1",
            "10 111005000 * TD * 500.00 0.00 | TARJETAS DE DEBITO BANCO D^AQUI",
            "11 111005000 * TC * 300.00 0.00 | TARJETAS DE CREDITO BANCO D^AQUI",
            "12 110515001 * RC A-1 10.00 0.00 | ANTICIPO",
            "13 520535001 999999999 RC NA 25.00 0.00 | TAXI D^OFICINA",
            "14 133015 999999999 RC NA 247.00 0.00 | FALTANTE EN CAJA",
        };
        // Invoice 9001 adds 116.00 to the credits of the branch's day, 1882.00 + 116.00 = 1998.00,
        // against the same 1751.00 of debits, so the shortage rises from 131.00 to 247.00.
        QCOMPARE(lineas(c, "J-1", "009", "1"), dia1);
        // Counts the lines that should not exist: another voucher type, another company or a link
        // to a consolidation voucher. Zero shows that no "021" was drawn and that no line points
        // to one.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante <> '009' OR Empresa <> 'J-1' "
                                                  "OR NumeroComprobanteConsolidacion <> '0'")),
                 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(DISTINCT NumeroComprobante) FROM MOVIMIENTO")), 4);
        // Sale 4 is in this list and not in the branch's, in step with invoice 9001 in the voucher
        // above. Sale 6 is left unmarked by both runs.
        QCOMPARE(marcadas(t, "VENTA", "NumeroRemision"), (QStringList{"1", "2", "3", "4", "5", "7", "8", "9"}));
    }

    // A rate that the rate table does not give for the day refuses the run.
    void tasaDesconocida()
    {
        // Sale 7 belongs to day 2, so day 1 alone would be postable. The check for an untouched
        // database at the end therefore proves that one wrong rate refuses the whole range and not
        // just its day.
        t.ejecutar(QStringLiteral("UPDATE VENTA SET PorcentajeImpuesto = 12 WHERE NumeroRemision = 7"));
        const SalidaTienda s = correr(QStringLiteral("S-1"));
        QCOMPARE(s.estado, SalidaTienda::Rechazado);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("ventas del 02/12/2026 (caja 2, serie Z1A0000002) con la tasa de IVA "
                                                                "12.00 %")),
                 qPrintable(s.resultado.mensaje()));
        nadaEscrito();
    }

    // Each row breaks one precondition with a single statement, run in the store when `enTienda`
    // is true and in the accounting database otherwise, and gives the exact message expected.
    void faltantes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("enTienda");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("999999999") << "DELETE FROM TERCERO WHERE Codigo = '999999999'" << false
                                   << "El tercero 999999999 NO CONTRIBUYENTE no existe en la base de datos de Libranta...!";
        QTest::newRow("ni 203 ni 2030000") << "DELETE FROM TERCERO WHERE Codigo = '203'" << false
                                           << "El tercero 203 ó 2030000 no existe en la base de datos de Libranta...!";
        // Two accounts are missing but only one is named: the check stops at the first it does not
        // find, and 133015 is looked up before 417501. Changing the order of the checks changes
        // this message.
        QTest::newRow("133015, la primera que falta")
            << "DELETE FROM CUENTACONTABLE WHERE Codigo IN ('133015', '417501')" << false
            << "La cuenta 133015 no existe en la base de datos de Libranta...!";
        QTest::newRow("cuenta de un depósito") << "UPDATE DEPOSITO SET CodigoCuenta = '111299999' WHERE Numero = 3" << true
                                               << "La cuenta 111299999 no existe en la base de datos de Libranta...!";
        QTest::newRow("cuenta de una salida") << "UPDATE SALIDACAJA SET Tipo = '520599999' WHERE Numero = 1" << true
                                              << "La cuenta 520599999 no existe en la base de datos de Libranta...!";
        // Not probed by the frame, named by the engine's check.
        QTest::newRow("539595001 del cuadre") << "DELETE FROM CUENTACONTABLE WHERE Codigo = '539595001'" << false
                                              << "Las cuentas 539595001 no existen en el plan de cuentas. No se contabilizó nada.";
        // The branch's own code is also an account of the plan, the one that the deposit and card
        // lines are posted to, so deleting it stops the run.
        QTest::newRow("cuenta de la sucursal") << "DELETE FROM CUENTACONTABLE WHERE Codigo = 'S-1'" << false
                                               << "Las cuentas S-1 no existen en el plan de cuentas. No se contabilizó nada.";
    }
    void faltantes()
    {
        QFETCH(QString, sql);
        QFETCH(bool, enTienda);
        QFETCH(QString, mensaje);
        (enTienda ? t : c).ejecutar(sql);
        const SalidaTienda s = correr(QStringLiteral("S-1"));
        QCOMPARE(s.resultado.mensaje(), mensaje);
        QCOMPARE(s.estado, SalidaTienda::Rechazado);
        nadaEscrito();
    }

    // 2030000 stands for the head office when 203 is missing; an advance
    // withdrawal's account is not probed (it goes to the cash account).
    void terceroCasaMatrizYAnticipo()
    {
        c.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = '203'"));
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES ('2030000', 'CASA "
                                  "MATRIZ', '', 0, '1')"));
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '132015000'"));
        QCOMPARE(correr(QStringLiteral("S-1")).estado, SalidaTienda::Contabilizado);
        QCOMPARE(lineas(c, "S-1", "009", "3").last(), QStringLiteral("4 233595002 2030000 RC 3 0.00 1.00 | SOBRANTE EN CAJA"));
    }

    // A failure at the k-th line, at the marks or at the store's commit.
    void falla_data()
    {
        // The point travels as an int, so the test table needs no metatype for PuntoFalla; falla()
        // converts the hook's argument the same way before comparing.
        QTest::addColumn<int>("punto");
        QTest::addColumn<qint64>("indice");
        QTest::newRow("primera línea") << int(PuntoFalla::Linea) << qint64(0);
        // The index counts from 0, so 14 is the fifteenth line. The first "009" voucher has only
        // 12, so this failure comes when more than that voucher's lines have been reached, and the
        // rollback must cover them all.
        QTest::newRow("línea 15") << int(PuntoFalla::Linea) << qint64(14);
        QTest::newRow("marcas") << int(PuntoFalla::Marca) << qint64(0);
    }
    void falla()
    {
        QFETCH(int, punto);
        QFETCH(qint64, indice);
        // The hook is called inside the run with the point reached and its index, and throws a
        // database error at the chosen one. The run has to catch it and turn it into the Fallido
        // outcome; nothing may escape to the test.
        CorridaInterfaz::inyectorFallas() = [&](PuntoFalla p, qint64 i) {
            if (int(p) == punto && i == indice)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla de prueba"));
        };
        const SalidaTienda s = correr(QStringLiteral("S-1"));
        QCOMPARE(s.estado, SalidaTienda::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        QCOMPARE(s.resultado.icono(), Icono::Informacion);
        nadaEscrito();
        // The next run posts it all.
        CorridaInterfaz::inyectorFallas() = nullptr;
        QCOMPARE(correr(QStringLiteral("S-1")).estado, SalidaTienda::Contabilizado);
        // The voucher is number 1 again, with its 12 lines: the run that was rolled back did not
        // use up a number.
        QCOMPARE(lineas(c, "S-1", "009", "1").size(), 12);
    }
    void fallaConfirmacionTienda()
    {
        // The two databases cannot commit as one. The accounting side commits first and this point
        // fails the store's commit after it, which leaves the vouchers in place and the store
        // without marks.
        CorridaInterfaz::inyectorFallas() = [](PuntoFalla p, qint64) {
            if (p == PuntoFalla::ConfirmacionHermana)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("la tienda no confirma"));
        };
        // The outcome is Fallido even though the vouchers stay, so this state alone does not tell
        // that nothing was posted. The counts that follow check both halves.
        QCOMPARE(correr(QStringLiteral("S-1")).estado, SalidaTienda::Fallido);
        const qlonglong posteadas = lineasContables();
        QVERIFY(posteadas > 0);
        QCOMPARE(marcasTienda(), 0);
        // The rerun recognises what it posted: marks it, posts nothing twice.
        CorridaInterfaz::inyectorFallas() = nullptr;
        const SalidaTienda s = correr(QStringLiteral("S-1"));
        // The rerun reports no information because it has nothing new to post, yet it still writes
        // the marks that were lost, as the two lists below confirm.
        QCOMPARE(s.estado, SalidaTienda::SinInformacion);
        QCOMPARE(lineasContables(), posteadas);
        QCOMPARE(marcadas(t, "VENTA", "NumeroRemision"), (QStringList{"1", "2", "3", "5", "7", "8", "9"}));
        QCOMPARE(marcadas(t, "DEPOSITO", "Numero"), (QStringList{"1", "2", "3", "4"}));
    }

    // "Detener" while the vouchers are built: both sides rolled back.
    void detenido()
    {
        VentasTienda v(c, t, prueba::parametrosTienda(QStringLiteral("S-1")));
        // Returning false asks the run to stop, here at the first stage whose name begins with
        // "Registrando". The callback has to be set before procesar(), which is why this test
        // builds the object itself instead of using correr().
        v.fijarProgreso([](const QString& etapa, qint64, qint64) { return !etapa.startsWith(QStringLiteral("Registrando")); });
        const SalidaTienda s = v.procesar();
        QCOMPARE(s.estado, SalidaTienda::Cancelado);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso cancelado: no se contabilizó nada."));
        nadaEscrito();
    }

    // Two workstations never post the same store at once; another store
    // may run meanwhile.
    void turno()
    {
        // A second connection to the same accounting database plays the other workstation. It is
        // declared before `primera`, which refers to it, so it is also destroyed after it.
        Conexion otra(QStringLiteral("otra"));
        otra.abrir(contable_);
        DatosCorrida d;
        // The interface name and the company must match those of the run under test, or the two
        // turns would not collide. The user and the machine are there to be named in the refusal.
        d.interfaz = QStringLiteral("TIENDA");
        d.empresa = QStringLiteral("S-1");
        d.matriz = QStringLiteral("J-1");
        d.usuario = QStringLiteral("OTRO");
        d.equipo = QStringLiteral("CAJA-PC");
        CorridaInterfaz primera(otra, t, d);
        QVERIFY(primera.tomarTurno().ok());
        const SalidaTienda s = correr(QStringLiteral("S-1"));
        QCOMPARE(s.estado, SalidaTienda::Rechazado);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("lo ejecuta el usuario OTRO en el equipo CAJA-PC")),
                 qPrintable(s.resultado.mensaje()));
        // nadaEscrito() does not fit here: it also demands an empty BLOQUEOINTERFAZ, while
        // `primera` still holds its turn. Lines and marks are checked on their own.
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(marcasTienda(), 0);
        // The head office's own store is another store.
        QCOMPARE(correr(QStringLiteral("J-1")).estado, SalidaTienda::Contabilizado);
    }

    // Desde after Hasta: nothing is read, the run row keeps the days as chosen.
    void rangoInvertido()
    {
        ParametrosTienda p = prueba::parametrosTienda(QStringLiteral("S-1"));
        std::swap(p.desde, p.hasta);
        // The empty company makes correr() keep the swapped dates.
        const SalidaTienda s = correr(QString(), p);
        QCOMPARE(s.estado, SalidaTienda::SinInformacion);
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(marcasTienda(), 0);
        const Recordset r = c.consultar(QStringLiteral("SELECT FechaDesde, FechaHasta, Usuario, NombreEquipo, DireccionIp FROM "
                                                       "PROCESOINTERFAZ"));
        // The run row is written although the range selects nothing, and there is exactly one, so
        // its columns can be read without a filter.
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.fecha(QStringLiteral("FechaDesde")), prueba::kDia4);
        QCOMPARE(r.fecha(QStringLiteral("FechaHasta")), prueba::kDia1);
        QCOMPARE(r.texto(QStringLiteral("NombreEquipo")), QStringLiteral("EQUIPO1"));
    }

    // The rates of the range: the one period covering both ends, else 0.
    void tasasDelRango()
    {
        VentasTienda v(c, t, prueba::parametrosTienda(QStringLiteral("S-1")));
        QCOMPARE(v.ObtenerTasaImpuesto().impuesto, Decimal::entero(16));
        // The range runs from 1 to 4 December. Closing the old period on the 2nd and opening
        // another on the 3rd leaves no period that covers both ends, so the two rates must come
        // back as zero.
        c.ejecutar(QStringLiteral("UPDATE VARIACIONIMPUESTO SET FechaHasta = ?"), {QDate(2026, 12, 2)});
        c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 15, 8)"),
                   {QDate(2026, 12, 3)});
        // The same object answered 16 a moment ago, so the rates have to be read from the table on
        // every call and not kept from the first.
        const TasasTienda r = v.ObtenerTasaImpuesto();
        QVERIFY(r.impuesto.esCero() && r.impuesto2.esCero());
        // An account with a bank third party returns it. The three cases after it, "*", blanks
        // only and an account that does not exist, all fall back to 999999999, so a caller always
        // gets a code to post with.
        QCOMPARE(v.ObtenerTerceroBanco(QStringLiteral("111205002")), QStringLiteral("J-0000001-0"));
        QCOMPARE(v.ObtenerTerceroBanco(QStringLiteral("111205001")), QStringLiteral("999999999")); // "*": none
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET TerceroBanco = '  ' WHERE Codigo = '111205001'"));
        QCOMPARE(v.ObtenerTerceroBanco(QStringLiteral("111205001")), QStringLiteral("999999999"));
        QCOMPARE(v.ObtenerTerceroBanco(QStringLiteral("no existe")), QStringLiteral("999999999"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
LIBRANTA_DB_TEST(PruebaVentasTienda)
#include "ventas_test.moc"
