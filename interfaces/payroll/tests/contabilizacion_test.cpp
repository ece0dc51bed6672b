// The payroll runs against hand-computed vouchers of the fixture, the
// faults they must not repeat, the all-or-nothing rule and exactly-once.
#include <QtTest/QtTest>

#include "datos_nomina.h"
#include "interfaces/corrida.h"
#include "interfaces/payroll/contabilizacion.h"
#include "interfaces/payroll/corridanomina.h"
#include "ledgers/listados.h"

using namespace lib;

namespace {

// The lines of a voucher: "line account third-party debit credit".
QStringList lineas(Conexion& c, const QString& empresa, const QString& numero)
{
    // The columns are read by position below, 0 to 8, so a column added in the middle of this
    // SELECT shifts the checks on the fixed ones. Only vouchers of type 030 are read, in line
    // order, which is the order the expected lists are written in.
    const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, Tercero, ValorDebito, ValorCredito, GrupoLinea, Documento, "
                                                   "TipoDocumento, Usuario FROM MOVIMIENTO WHERE Empresa = ? AND "
                                                   "TipoComprobante = '030' AND NumeroComprobante = ? ORDER BY Linea"),
                                    {empresa, numero});
    // A wrong fixed column adds an extra entry after its line instead of stopping. The list then
    // no longer equals the expected one, and the comparison shows which line was wrong.
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i) {
        // Debit and credit come back as whole cents: 270050 prints as 2700.50. The arg call with
        // all five values fills them in one pass, so a percent sign inside a value is not taken
        // for a placeholder.
        l << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                      Monto::centimos(r.valor(i, 3).toLongLong()).toString(), Monto::centimos(r.valor(i, 4).toLongLong()).toString());
        // The fixed columns of every payroll line.
        if (r.valor(i, 5) != r.valor(i, 0) || r.valor(i, 6).toString() != numero || r.valor(i, 7).toString() != QLatin1String("NM")
            || r.valor(i, 8).toString() != QLatin1String("ADMIN"))
            l << QStringLiteral("columnas fijas erróneas en la línea ") + r.valor(i, 0).toString();
    }
    return l;
}

QString descripcion(Conexion& c, const QString& empresa, const QString& numero, int linea)
{
    return c.valor(QStringLiteral("SELECT Descripcion FROM MOVIMIENTO WHERE Empresa = ? AND NumeroComprobante = ? AND Linea = ?"),
                   {empresa, numero, linea})
        .toString();
}

} // namespace

// QtTest calls init before each test and cleanup after it, so the tests share the two connections
// but not what a run wrote. A test alters the fixture by SQL or sets a fault, runs the posting,
// then reads both databases directly: c for vouchers, third parties and locks, n for the
// InterContable marks. The expected amounts are literals worked out by hand, so changing the
// fixture means working them out again.
class PruebaContabilizacionNomina : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion n{QStringLiteral("nomina")};
    // Kept from init so that dos_estaciones can open a second connection to the same accounting
    // database.
    ParametrosConexion contable_;

    // The defaults are the fixture's fortnight, run for J-1 as its own head company and
    // consolidated, which takes in the branch S-1 as well. A test changes only the window or the
    // company it is about.
    ParametrosNomina parametros(QDate desde = prueba::kDesde, QDate hasta = prueba::kHasta, bool consolidado = true)
    {
        ParametrosNomina p;
        p.desde = desde;
        p.hasta = hasta;
        p.consolidado = consolidado;
        p.empresa = QStringLiteral("J-1");
        p.matriz = QStringLiteral("J-1");
        p.usuario = QStringLiteral("ADMIN");
        p.equipo = QStringLiteral("EQUIPO1");
        p.direccionIp = QStringLiteral("10.0.0.1");
        return p;
    }
    // Each call builds a new ContabilizacionNomina, so two calls in one test are two separate runs
    // that share only what the databases hold.
    SalidaCorrida nomina(const ParametrosNomina& p) { return ContabilizacionNomina(c, n, p).CopiarNomina(); }
    qlonglong lineasContables() { return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")); }
    // A table name cannot be bound as a query value, so it goes into the text; the callers pass
    // literals only.
    qlonglong marcadas(const char* tabla)
    {
        return prueba::contar(n, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(QLatin1String(tabla)));
    }
    // Nothing of a run is left in either database.
    void nadaEscrito()
    {
        // A QCOMPARE that fails here returns from this helper only. The test is still recorded as
        // failed, but its caller goes on with the next statement.
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        // Third parties of employees are created by the run itself, so they must be undone
        // together with the vouchers that needed them.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo LIKE 'V-%'")), 0);
        QCOMPARE(marcadas("Nomina"), 0);
        QCOMPARE(marcadas("Liquidacion"), 0);
        // The run's turn is a row in this table. If a refused or failed run left it behind, the
        // next one would be told that somebody is still running.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOINTERFAZ")), 0);
    }

private slots:
    void init() { contable_ = prueba::abrirBasesDeNomina(c, n); }
    void cleanup()
    {
        // The fault hook is static and outlives the test object's runs. A failing check leaves a
        // test before its own reset, so without this line the fault would also break the tests
        // after it.
        CorridaInterfaz::inyectorFallas() = {};
        n.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    // One voucher per payroll company (each with its own amounts, though
    // two post into J-1), then the bank summary; every document marked.
    void quincena_contra_comprobantes_a_mano()
    {
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("El proceso ha finalizado."));
        QCOMPARE(s.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(s.comprobantes, 4);
        // The voucher balances: 108.02 + 100.00 + 1340.00 + 1152.48 = 2700.50. Its two 250501
        // credits, 1340.00 + 1152.48 = 2492.48, are what the bank summary in voucher 3 pays off.
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 610501 * 2700.50 0.00"), QStringLiteral("2 237005 * 0.00 108.02"),
                              QStringLiteral("3 136505 V-01234567-8 0.00 100.00"), QStringLiteral("4 250501 V-01234567-8 0.00 1340.00"),
                              QStringLiteral("5 250501 V-07654321 0.00 1152.48")}));
        // Tipo 1: the branch accounts.
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("2")),
                 QStringList({QStringLiteral("1 610502 * 900.00 0.00"), QStringLiteral("2 237005 * 0.00 36.00"),
                              QStringLiteral("3 250501 V-11222333 0.00 864.00")}));
        // The bank summary of J-1's own deposits.
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("3")),
                 QStringList({QStringLiteral("1 250501 0000486 2492.48 0.00"), QStringLiteral("2 111005 * 0.00 2492.48")}));
        // Tipo 2: one net total on the fixed third party.
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 610501 * 1100.00 0.00"), QStringLiteral("2 237005 * 0.00 44.00"),
                              QStringLiteral("3 250501 0000486 0.00 1056.00")}));
        QCOMPARE(descripcion(c, QStringLiteral("J-1"), QStringLiteral("1"), 1), QStringLiteral("NOMINA DESDE 01/12/2026 HASTA 15/12/2026"));
        // The apostrophe must reach the table unchanged. The code also shows the padding: cédula
        // 7654321 becomes V-07654321, eight digits.
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM TERCERO WHERE Codigo = 'V-07654321'")).toString(),
                 QStringLiteral("D'ALESSANDRO LUIS"));
        // S-1 posts its net on the fixed third party, so a fortnight run has no need to create
        // this employee, who does get a line of his own in liquidaciones.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = 'E-80111222-1'")), 0);
        QCOMPARE(marcadas("Nomina"), 4);   // the four fortnight documents; the vacation stays pending
        // One log row for the whole run, although it posted four vouchers in two companies.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE FormularioProceso = 'frmInterContable' "
                                                  "AND Usuario = 'ADMIN' AND NombreEquipo = 'EQUIPO1'")),
                 1);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOINTERFAZ")), 0);

        // The verification list of the month shows the three vouchers of
        // J-1, each balanced, posted by the signed-in user.
        const SentenciaReporte v = sentenciaVerificacion(c, ConsultaVerificacion{2026, 12, QStringLiteral("J-1"), QStringLiteral("J-1"), {}});
        const Recordset lista = c.consultar(v.sql, v.parametros);
        QCOMPARE(lista.cantidad(), 3);
        for (int i = 0; i < lista.cantidad(); ++i) {
            QCOMPARE(lista.valor(i, lista.indiceColumna(QStringLiteral("TipoComprobante"))).toString(), QStringLiteral("030"));
            QCOMPARE(lista.valor(i, lista.indiceColumna(QStringLiteral("ValorDebito"))),
                     lista.valor(i, lista.indiceColumna(QStringLiteral("ValorCredito"))));
        }

        // A second run posts nothing.
        const SalidaCorrida otra = nomina(parametros());
        QCOMPARE(otra.estado, SalidaCorrida::NadaPendiente);
        QCOMPARE(otra.resultado.mensaje(), QStringLiteral("No hay registros pendiente por procesar.(Copiar Nomina)"));
        // The first run's lines and no more: 5 + 3 + 2 in J-1 and 3 in S-1.
        QCOMPARE(lineasContables(), 13);
    }

    // Only documents of exactly the window's period; a deposit of another
    // period inside it is neither summarised nor marked (it is posted and
    // marked with its own period).
    void periodo_exacto_y_resumen_de_lo_marcado()
    {
        // This deposit ends on the 7th, inside the window, and uses the same company and bank as
        // the fixture's. Were it summarised by mistake, voucher 3 would show 2992.48 instead of
        // 2492.48.
        prueba::insertarFila(n, QStringLiteral("Nomina"),
                             {{"Cedula", "1234567"}, {"CodigoEmpresa", 1}, {"TipoDocumento", "NM"}, {"FechaInicio", QDate(2026, 12, 1)},
                              {"FechaFin", QDate(2026, 12, 7)}, {"Monto", "500.00"}, {"CodigoBanco", "111005"}});
        // From the 2nd on, the window still overlaps the fortnight but no longer equals it, so
        // nothing is taken. The run uses up no numbers either: the summary of the next one is
        // still voucher 3.
        QCOMPARE(nomina(parametros(QDate(2026, 12, 2), prueba::kHasta)).estado, SalidaCorrida::NadaPendiente);
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("3")),
                 QStringList({QStringLiteral("1 250501 0000486 2492.48 0.00"), QStringLiteral("2 111005 * 0.00 2492.48")}));
        // The end date picks out the inserted row alone; 0 means it is still pending.
        QCOMPARE(prueba::contar(n, QStringLiteral("SELECT InterContable FROM Nomina WHERE FechaFin = ?"), {QDate(2026, 12, 7)}), 0);
    }

    void suc_seleccionada_en_la_sucursal()
    {
        ParametrosNomina p = parametros(prueba::kDesde, prueba::kHasta, false);
        p.empresa = QStringLiteral("S-1");
        const SalidaCorrida s = nomina(p);
        QCOMPARE(s.comprobantes, 1);       // the branch's payroll; no summary of the head company's deposits
        // Having no deposits to summarise is a notice next to the posted voucher and does not undo
        // it.
        QCOMPARE(s.avisos, QStringList{QStringLiteral("No hay registros pendiente por procesar(Resumen Nomina).")});
        QCOMPARE(lineasContables(), 3);
        QCOMPARE(marcadas("Nomina"), 1);
    }

    // Refusals before anything is written, each naming what is wrong.
    void rechazos_data()
    {
        // Each row holds one statement that spoils one thing in the fixture. It runs on the
        // payroll database unless it starts with "contable:", which sends it to the accounting
        // one.
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("banco 0") << "UPDATE Nomina SET CodigoBanco = '0' WHERE Cedula = '7654321'"
                                 << "Los depósitos de nómina de las cédulas 7654321 tienen el banco 0";
        QTest::newRow("sin ficha") << "DELETE FROM Trabajador WHERE Cedula = '11222333'"
                                   << "Los trabajadores de cédula 11222333 no tienen ficha en la nómina";
        QTest::newRow("concepto sin fila") << "UPDATE MovNomina SET CodigoConcepto = '999' WHERE Cedula = '11222333' AND CodigoConcepto = '100'"
                                           << "Los conceptos 999 no existen";
        QTest::newRow("cuenta inexistente") << "UPDATE Concepto SET CodigoContableSuc = '999999' WHERE Codigo = '001'"
                                            << "Las cuentas 999999 no existen";
        // Only S-1 is blocked, yet J-1's vouchers must not be posted either: one blocked company
        // refuses the whole run.
        QTest::newRow("mes bloqueado") << "contable:INSERT INTO PERIODO (Empresa, Matriz, Ano, Diciembre) VALUES ('S-1', 'J-1', 2026, 1)"
                                       << "El período 12/2026 de la empresa S-1 está bloqueado";
        QTest::newRow("empresa ajena") << "contable:DELETE FROM USUARIOGRUPO"
                                       << "El usuario ADMIN no tiene acceso a la empresa J-1";
    }
    void rechazos()
    {
        QFETCH(QString, preparar);
        QFETCH(QString, mensaje);
        // The prefix "contable:" is 9 characters long, which is the 9 cut off before the statement
        // is run.
        if (preparar.startsWith(QLatin1String("contable:")))
            c.ejecutar(preparar.mid(9));
        else
            n.ejecutar(preparar);
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Rechazado);
        // Only the start is compared, so the message may go on after the part that names the
        // fault.
        QVERIFY2(s.resultado.mensaje().startsWith(mensaje), qPrintable(s.resultado.mensaje()));
        nadaEscrito();
    }

    // A failure at the k-th line or at the mark: nothing posted, nothing
    // marked, and it is told as a failure.
    void falla_inyectada_data()
    {
        // The fault point travels as an int because QFETCH needs a type known to Qt's meta-object
        // system.
        QTest::addColumn<int>("punto");
        QTest::addColumn<int>("k");
        QTest::newRow("primera línea") << int(PuntoFalla::Linea) << 0;
        // The index starts at 0, so 6 is the seventh line. It counts across vouchers: the longest
        // here has 5 lines, so the fault strikes when at least one voucher is already written, and
        // that one must go too.
        QTest::newRow("línea 7") << int(PuntoFalla::Linea) << 6;
        QTest::newRow("marca") << int(PuntoFalla::Marca) << 0;
    }
    void falla_inyectada()
    {
        QFETCH(int, punto);
        QFETCH(int, k);
        // The hook is called with the point reached and its index, and throws the same kind of
        // error as a failing database. The values are captured by copy, so it does not depend on
        // this function's variables.
        CorridaInterfaz::inyectorFallas() = [=](PuntoFalla p, qint64 i) {
            if (int(p) == punto && i == k)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla de prueba"));
        };
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        QVERIFY(!s.resultado.mensaje().contains(QStringLiteral("El proceso ha finalizado.")));
        nadaEscrito();
        // The numbers were given back: a later run starts at 1 again.
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(nomina(parametros()).estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")).size(), 3);
    }

    // The payroll database refuses a mark (a trigger on its documents):
    // the run fails at that step, whether the marks went while the lines
    // were written (a PostgreSQL payroll) or after them, and nothing stays.
    void marca_rechazada_por_la_nomina()
    {
        // The trigger fires only for updates that set the mark, so reading and any other update of
        // Nomina still work.
        prueba::fallarEscritura(n, QStringLiteral("Nomina"), QStringLiteral("UPDATE"), QStringLiteral("NEW.InterContable = 1"));
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Fallido);
        // The database's own text belongs in the detail; the message shown to the user names the
        // step that failed instead.
        QVERIFY2(!s.resultado.mensaje().contains(QStringLiteral("falla inyectada")), qPrintable(s.resultado.mensaje()));
        QVERIFY2(s.resultado.detalle().contains(QStringLiteral("falla inyectada")), qPrintable(s.resultado.detalle()));
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("marcando los documentos contabilizados en el sistema de origen")),
                 qPrintable(s.resultado.mensaje()));
        nadaEscrito();
    }

    // A fortnight just loaded, its pending documents not yet in the
    // statistics: the mark still finds each document by its key, not by
    // the pending index, whose search walks every pending document of the
    // period (a run of 100,000 documents then marks for many minutes).
    void marca_por_la_clave_del_documento()
    {
        {
            // The transaction ends with this inner block, so the 5000 documents are committed
            // before any plan is asked for.
            Transaccion t(n);
            n.escribirLote(QStringLiteral("INSERT INTO Nomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, Monto) "
                                          "VALUES (?, 1, 'NM', ?, ?, '1.00')"),
                           5000, [](qint64 i, QVariantList& v) { v << QString::number(20000000 + i) << prueba::kDesde << prueba::kHasta; });
            t.confirmar();
        }
        // The values follow the order of the placeholders in the mark's statement: cédula,
        // company, document type, start, end. This is the document with i = 1 of the batch above.
        const QVariantList clave{QStringLiteral("20000001"), 1, QStringLiteral("NM"), prueba::kDesde, prueba::kHasta};
        const QString explicar = n.motor() == Motor::PostgreSQL ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        // Planned with its values, and generic (PostgreSQL keeps that one
        // from the sixth run of a prepared statement).
        for (const QString& modo : {QStringLiteral("auto"), QStringLiteral("force_generic_plan")}) {
            // The setting exists only in PostgreSQL; on the other engine the loop just checks the
            // same plan twice.
            if (n.motor() == Motor::PostgreSQL)
                n.ejecutar(QStringLiteral("SET plan_cache_mode = ") + modo);
            const Recordset r = n.consultar(explicar + nomina::sqlMarcaNomina(), clave);
            QString plan;
            // The plan text is in the last column on both engines: PostgreSQL returns a single
            // column, while SQLite puts ids before the text.
            for (int i = 0; i < r.cantidad(); ++i)
                plan += r.texto(i, r.columnas() - 1) + QLatin1Char('\n');
            QVERIFY2(!plan.contains(QStringLiteral("ix_nomina_pendiente"), Qt::CaseInsensitive), qPrintable(modo + QLatin1Char('\n') + plan));
        }
        if (n.motor() == Motor::PostgreSQL)
            n.ejecutar(QStringLiteral("RESET plan_cache_mode"));
        // The statement touches only a document not yet marked: the first call changes one row,
        // the repeat none.
        QCOMPARE(n.ejecutar(nomina::sqlMarcaNomina(), clave), 1);
        QCOMPARE(n.ejecutar(nomina::sqlMarcaNomina(), clave), 0);
    }

    // The payroll database fails its commit after the vouchers were
    // committed: the rerun marks what was posted and posts nothing twice.
    void confirmacion_de_la_nomina_fallida()
    {
        // Thrown at the payroll commit, when the accounting database has already committed. The
        // two commits are separate, so the vouchers stay while the marks are lost.
        CorridaInterfaz::inyectorFallas() = [](PuntoFalla p, qint64) {
            if (p == PuntoFalla::ConfirmacionHermana)
                throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("la nómina no respondió"));
        };
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Fallido);
        QVERIFY(s.resultado.mensaje().startsWith(QStringLiteral("Los comprobantes quedaron registrados")));
        QCOMPARE(lineasContables(), 13);
        QCOMPARE(marcadas("Nomina"), 0);
        CorridaInterfaz::inyectorFallas() = {};
        const SalidaCorrida otra = nomina(parametros());
        // The rerun counts as posted although it writes no voucher: its work is to set the 4 lost
        // marks, and only the run after it finds nothing pending.
        QCOMPARE(otra.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(otra.comprobantes, 0);
        QCOMPARE(lineasContables(), 13);
        QCOMPARE(marcadas("Nomina"), 4);
        QCOMPARE(nomina(parametros()).estado, SalidaCorrida::NadaPendiente);
    }

    void cancelar_revierte_todo()
    {
        ContabilizacionNomina x(c, n, parametros());
        // Returning false from the progress callback cancels the run. It is refused only once a
        // stage starting with "Marcando" is reported, so the cancel comes late and there is work
        // to undo.
        x.fijarProgreso([](const QString& etapa, qint64, qint64) { return !etapa.startsWith(QLatin1String("Marcando")); });
        QCOMPARE(x.CopiarNomina().estado, SalidaCorrida::Cancelado);
        nadaEscrito();
    }

    void vacaciones()
    {
        // The vacation runs from the 10th to the 30th, past the window's end on the 15th. It is
        // chosen by its start, not by an exact period as the fortnight is.
        const SalidaCorrida s = ContabilizacionNomina(c, n, parametros()).CopiarVacaciones();
        QCOMPARE(s.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 610510 * 800.00 0.00"), QStringLiteral("2 237005 * 0.00 40.00"),
                              QStringLiteral("3 250501 V-01234567-8 0.00 760.00")}));
        QCOMPARE(descripcion(c, QStringLiteral("J-1"), QStringLiteral("1"), 3),
                 QStringLiteral("VACACIONES DESDE: 10/12/2026 HASTA: 30/12/2026"));
        QCOMPARE(marcadas("Nomina"), 1);
        // Starting after "Hasta": not yet.
        n.ejecutar(QStringLiteral("UPDATE Nomina SET InterContable = 0"));
        // Clearing the marks alone would leave the vacation registered as posted. With both
        // cleared it is truly pending, so the window ending on the 9th, a day before its start, is
        // the only reason to leave it out.
        c.ejecutar(QStringLiteral("DELETE FROM ORIGENINTERFAZ"));
        QCOMPARE(ContabilizacionNomina(c, n, parametros(prueba::kDesde, QDate(2026, 12, 9))).CopiarVacaciones().estado,
                 SalidaCorrida::NadaPendiente);
    }

    void liquidaciones()
    {
        // Both vouchers balance: in J-1 400.00 + 5000.00 = 250.00 + 5150.00, in S-1 2100.00 =
        // 84.00 + 2016.00.
        const SalidaCorrida s = ContabilizacionNomina(c, n, parametros()).CopiarLiquidacion();
        QCOMPARE(s.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 610501 * 400.00 0.00"), QStringLiteral("2 610520 * 5000.00 0.00"),
                              QStringLiteral("3 136505 V-07654321 0.00 250.00"), QStringLiteral("4 250501 V-07654321 0.00 5150.00")}));
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 610520 * 2100.00 0.00"), QStringLiteral("2 237005 * 0.00 84.00"),
                              QStringLiteral("3 250501 E-80111222-1 0.00 2016.00")}));
        QCOMPARE(descripcion(c, QStringLiteral("J-1"), QStringLiteral("1"), 4), QStringLiteral("LIQUIDACION DESDE 01/03/2019 HASTA 05/12/2026"));
        // The line carries the settlement's own end date, 5 December, and not the window's end on
        // the 15th.
        QCOMPARE(c.valor(QStringLiteral("SELECT FechaCreacion FROM MOVIMIENTO WHERE Empresa = 'J-1' AND Linea = 4")).toDate(),
                 QDate(2026, 12, 5));
        QCOMPARE(marcadas("Liquidacion"), 2);
        QCOMPARE(ContabilizacionNomina(c, n, parametros()).CopiarLiquidacion().estado, SalidaCorrida::NadaPendiente);
    }

    // A settlement whose credits exceed its debits: the net is a debit.
    void liquidacion_neta_negativa_es_debito()
    {
        // Without this concept S-1 loses its 2100.00 debit and keeps the 84.00 credit. The net
        // goes from 2100.00 - 84.00 = 2016.00 payable to -84.00, posted as a positive debit on the
        // same account and third party.
        n.ejecutar(QStringLiteral("DELETE FROM MovLiquidacion WHERE Cedula = '80111222' AND CodigoConcepto = '003'"));
        const SalidaCorrida s = ContabilizacionNomina(c, n, parametros()).CopiarLiquidacion();
        QCOMPARE(s.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 237005 * 0.00 84.00"), QStringLiteral("2 250501 E-80111222-1 84.00 0.00")}));
    }

    // Two workstations start the same run: the second is told who runs it.
    void dos_estaciones()
    {
        Conexion otra(QStringLiteral("otra"));
        otra.abrir(contable_);
        // The same interface and companies as the run below, from another workstation. The user is
        // ADMIN in both, so only CAJA2 in the message proves that it names the holder of the turn
        // and not the caller.
        DatosCorrida d;
        d.interfaz = QStringLiteral("NOMINA");
        d.empresa = d.matriz = QStringLiteral("J-1");
        d.usuario = QStringLiteral("ADMIN");
        d.equipo = QStringLiteral("CAJA2");
        CorridaInterfaz primera(otra, n, d);
        // The turn is taken and kept without posting anything, as a run still in progress would;
        // the second run is refused at once.
        QVERIFY(primera.tomarTurno().ok());
        const SalidaCorrida s = nomina(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Rechazado);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("lo ejecuta el usuario ADMIN en el equipo CAJA2")),
                 qPrintable(s.resultado.mensaje()));
        QCOMPARE(lineasContables(), 0);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it or the test does not link.
LIBRANTA_DB_TEST(PruebaContabilizacionNomina)
#include "contabilizacion_test.moc"
