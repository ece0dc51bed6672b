/*
 * Runs the movement functions against a database that is rebuilt for each test and checks the rows
 * left behind as well as the returned counts. The tests share one connection, opened in init and
 * closed in cleanup. Lines are built by linea, written through escribirMovimientos and inspected
 * with contar. The voiding and deleting tests start from the eight rows of sembrar, so their
 * expected numbers depend on that exact set.
 */
#include "database/conexion.h"
#include "database/errores.h"
#include "database/movimiento.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// Builds a line with the fields the tests vary; debito and credito are whole cents, so 700 means
// 7.00. Matriz, Usuario and Cuenta are fixed, and the fields not set here keep the defaults of
// LineaMovimiento, which lote_ida_y_vuelta relies on.
LineaMovimiento linea(const QString& empresa, const QString& tipo, const QString& numero, int n, qint64 debito,
                      qint64 credito, const QDate& fecha = QDate(2026, 3, 10))
{
    LineaMovimiento l;
    l.Empresa = empresa;
    l.Matriz = QStringLiteral("J-1");
    l.TipoComprobante = tipo;
    l.NumeroComprobante = numero;
    l.Usuario = QStringLiteral("ANA");
    l.Linea = n;
    l.Cuenta = QStringLiteral("11");
    l.Fecha = fecha;
    l.ValorDebito = Monto::centimos(debito);
    l.ValorCredito = Monto::centimos(credito);
    return l;
}

} // namespace

// The ledger writer: the batch of lines, and the changes of a posted
// voucher's lines and of the child vouchers generated from it.
class PruebaMovimiento : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-movimiento")};

    // Counts the rows matching a condition, by default the whole table. The condition is pasted
    // into the SQL as text, so pass only literals written in the tests.
    qlonglong contar(const QString& donde = QStringLiteral("1 = 1"))
    {
        return c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE ") + donde).toLongLong();
    }

    // Voucher 001/5 of J-1 in March (two lines, and one dated in April),
    // its child voucher 001/9 in S-1, and another voucher 001/6.
    void sembrar()
    {
        QVector<LineaMovimiento> l{linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 1, 700, 0),
                                   linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 2, 0, 700),
                                   linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("6"), 1, 300, 0),
                                   linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("6"), 2, 0, 300)};
        l << linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 3, 40, 0, QDate(2026, 4, 2))
          << linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 4, 0, 40, QDate(2026, 4, 2));
        // The child lines carry the parent's company, type and number in the three consolidation
        // fields. Their own number is 9, so a match on 5 by NumeroComprobante alone does not reach
        // them.
        for (int i = 1; i <= 2; ++i) {
            LineaMovimiento h = linea(QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("9"), i,
                                      i == 1 ? 55 : 0, i == 2 ? 55 : 0);
            h.EmpresaConsolidacion = QStringLiteral("J-1");
            h.TipoComprobanteConsolidacion = QStringLiteral("001");
            h.NumeroComprobanteConsolidacion = QStringLiteral("5");
            l << h;
        }
        // A failed QCOMPARE normally leaves only this helper, not the test that called it, so
        // later failures in that test may just follow from this one.
        QCOMPARE(escribirMovimientos(c, l), qint64(8));
    }

private slots:
    void init()
    {
        // Rows and voids of one test must not reach the next, since the counts below are absolute.
        prueba::abrirBaseNueva(c);
        // The lines of linea post to account 11, and the engine refuses an account that does not
        // exist, as lote_rechazado_por_el_motor shows with 99.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES ('11', 'CAJA', '1', 2, 0)"));
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    }
    void cleanup() { c.cerrar(); }

    // Every field goes in and comes back; the defaults are the table's.
    void lote_ida_y_vuelta()
    {
        LineaMovimiento a = linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 1, 123456, 0);
        // The apostrophe would break SQL built by plain quoting, and the accented letters show
        // that text keeps its encoding.
        a.Descripcion = QStringLiteral("O'Brien ñandú");
        // Decimal takes the unscaled digits and the number of decimals: 45678 with 3 is 45.678,
        // and 1600 with 2 is 16.00, which reads back below as "16".
        a.TRM = Decimal(45678, 3);
        a.PorcentajeImpuesto = Decimal(1600, 2);
        a.FechaCreacion = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15));
        a.Fechadoc = QDate(2026, 3, 9);
        a.ConceptoRetencion = QStringLiteral("A1");
        const LineaMovimiento b = linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 2, 0, 123456);
        QCOMPARE(escribirMovimientos(c, {a, b}), qint64(2));

        // The SELECT list and leerFila come from the same column set, so the order in which fields
        // are read matches the order selected. Sorting by Linea puts a in the first row.
        const Recordset r = c.consultar(QStringLiteral("SELECT %1 FROM MOVIMIENTO ORDER BY Linea")
                                            .arg(columnasMovimiento().listaSelect()));
        QCOMPARE(r.cantidad(), 2);
        LineaMovimiento l;
        columnasMovimiento().leerFila(r, l);
        QCOMPARE(l.Descripcion, a.Descripcion);
        QCOMPARE(l.ValorDebito, a.ValorDebito);
        QCOMPARE(l.TRM.toString(), QStringLiteral("45.678"));
        QCOMPARE(l.PorcentajeImpuesto.toString(), QStringLiteral("16"));
        // value_or turns a missing date into a null one, so a lost value fails the comparison
        // instead of dereferencing an empty optional.
        QCOMPARE(l.FechaCreacion.value_or(QDateTime()), *a.FechaCreacion);
        QCOMPARE(l.Fechadoc.value_or(QDate()), *a.Fechadoc);
        QCOMPARE(l.ConceptoRetencion, QStringLiteral("A1"));
        // Neither field was set on a, so these are default values after the round trip.
        QCOMPARE(l.Tercero, QStringLiteral("*"));
        QCOMPARE(l.EmpresaConsolidacion, QStringLiteral("0"));
        QVERIFY(c.valor(QStringLiteral("SELECT Fechadoc FROM MOVIMIENTO WHERE Linea = 2")).isNull());
    }

    // A voucher of the batch that does not balance to the cent: nothing of
    // the batch is written, and the error names it.
    void lote_descuadrado_no_escribe()
    {
        // Voucher 001/1 balances at 100 and comes first; 001/2 is one cent short, 100 against 99.
        // A count of 0 therefore shows that the good voucher was held back too.
        const QVector<LineaMovimiento> l{
            linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 1, 100, 0),
            linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 2, 0, 100),
            linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("2"), 1, 100, 0),
            linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("2"), 2, 0, 99)};
        try {
            escribirMovimientos(c, l);
            QFAIL("a voucher that does not balance was written");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.texto().contains(QStringLiteral("001/2 (J-1)")), qPrintable(e.texto()));
        }
        QCOMPARE(contar(), 0);
    }

    // A line the engine refuses (an account that does not exist): the
    // error reaches the caller and nothing of the batch is written.
    void lote_rechazado_por_el_motor()
    {
        QVector<LineaMovimiento> l{linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 1, 100, 0),
                                   linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 2, 0, 100)};
        // The amounts still balance at 100, so the refusal comes from the account and not from the
        // balance check.
        l[1].Cuenta = QStringLiteral("99");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, escribirMovimientos(c, l));
        QCOMPARE(contar(), 0);
        // The same keys are written again on the same connection, which shows that the failed
        // batch left neither rows nor an unfinished transaction in the way.
        QCOMPARE(escribirMovimientos(c, {l[0], linea(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1"), 2, 0, 100)}),
                 qint64(2));
    }

    // Voiding: amounts to 0 in the voucher's month only, the voiding user
    // when given; a second pass that counts lines with an amount finds none.
    void anular_comprobante_y_generados()
    {
        sembrar();
        const ComprobanteDelMes v{QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("001"),
                                  QStringLiteral("5"), 2026, 3};
        QCOMPARE(anularMovimientos(c, v, Anulacion{QStringLiteral("LUIS")}), 2);
        QCOMPARE(contar(QStringLiteral("ValorDebito + ValorCredito > 0")), 6);
        QCOMPARE(contar(QStringLiteral("Usuario = 'LUIS'")), 2);
        QCOMPARE(contar(QStringLiteral("NumeroComprobante = '5' AND Fecha >= '2026-04-01' AND ValorDebito + ValorCredito > 0")), 2);
        Anulacion conMonto;
        conMonto.soloConMonto = true;
        QCOMPARE(anularMovimientos(c, v, conMonto), 0);
        QCOMPARE(anularGenerados(c, v, conMonto), 2);
        QCOMPARE(contar(QStringLiteral("Empresa = 'S-1' AND ValorDebito + ValorCredito > 0")), 0);
        // conMonto names no user, so the voided child lines keep ANA.
        QCOMPARE(contar(QStringLiteral("Empresa = 'S-1' AND Usuario = 'ANA'")), 2);
        // An empty list of types selects nothing; it does not mean every type.
        QCOMPARE(anularDocumentosDelMes(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3, QStringLiteral("*"), {}),
                 0);
        // The result is 4 because lines already at zero count here: two of 001/5, voided above,
        // and two of 001/6. The S-1 lines belong to another company.
        QCOMPARE(anularDocumentosDelMes(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3, QStringLiteral("*"),
                                        {QStringLiteral("001")}),
                 4);
        QCOMPARE(contar(QStringLiteral("ValorDebito + ValorCredito > 0")), 2); // April's lines
    }

    // Checks that the serial change and both deletions stay within one voucher and month. Of the 8
    // lines, 2 child and 2 March lines go, leaving two of 001/6 and the two of April.
    void borrar_y_fijar_serial()
    {
        sembrar();
        const ComprobanteDelMes v{QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("001"),
                                  QStringLiteral("5"), 2026, 3};
        // Every row gets the same serial first, so the single '*' found afterwards can only come
        // from the call. Line number 2 also exists in 001/6 and 001/9, which must stay as they
        // are.
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Serial = 'S9'"));
        QCOMPARE(fijarSerialMovimiento(c, v, 2, QStringLiteral("*")), 1);
        QCOMPARE(contar(QStringLiteral("Serial = '*'")), 1);
        QCOMPARE(borrarGenerados(c, v), 2);
        QCOMPARE(borrarMovimientos(c, v), 2);
        QCOMPARE(contar(), 4);
        QCOMPARE(contar(QStringLiteral("NumeroComprobante = '5'")), 2); // April's
    }

    // The log row of a reopened or voided voucher, its moment to the second.
    void registro_de_modificacion()
    {
        // The 678 milliseconds tell cutting from rounding: 15.678 must be stored as 15, while
        // rounding would give 16.
        const QDateTime m(QDate(2026, 3, 10), QTime(9, 30, 15, 678));
        registrarModificacion(c, {QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3, QStringLiteral("001"),
                                  QStringLiteral("5"), QStringLiteral("ANA"), m, QStringLiteral("10.0.0.1"),
                                  QStringLiteral("PC1")});
        const Recordset r = c.consultar(QStringLiteral("SELECT FechaModificacion, NombreEquipo, Mes "
                                                       "FROM BITACORAMODIFICACIONMOVIMIENTO"));
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.valor(0, 0).toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15)));
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("PC1"));
        QCOMPARE(r.valor(0, 2).toInt(), 3);
    }
};

LIBRANTA_DB_TEST(PruebaMovimiento)
#include "movimiento_test.moc"
