/*
 * Checks that InicializarComprobante hands out consecutive voucher numbers from the counters in
 * CORRCOMPROBANTE, by month or continuously across months. The single-connection tests store a row
 * with fila, draw through sacar or a direct call, and compare the counters left behind. The last
 * two tests draw from several threads, each with its own connection, and examine the collected
 * numbers after joining them. A draw has to run inside a transaction: committing keeps the number,
 * and rolling back frees it for the next draw.
 */
#include <algorithm>
#include <barrier>
#include <mutex>
#include <thread>

#include "database/conexion.h"
#include "database/numeracion.h"
#include "testkit/prueba.h"

using namespace lib;

// The next-number call on a migrated database of the engine of the run.
class PruebaNumeracion : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-numeracion")};

    // Test data is kept as text so that a table row can say NULL; that word becomes an empty
    // QVariant, which is bound as SQL NULL, and other text is read as an integer.
    static QVariant valor(const QString& s) { return s == QLatin1String("NULL") ? QVariant() : QVariant(s.toLongLong()); }
    // A numbering row of type '001' for J-1 / J-1.
    void fila(const QString& continuo, const QString& numeroContinuo, const QString& enero, const QString& marzo,
              int ano = 2026)
    {
        // The values are bound in column order, which differs from the parameter order:
        // numeroContinuo comes last. Months not listed take the table's default.
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, Enero, "
                                  "Febrero, Marzo, Ano, NumeroContinuo) VALUES ('001', 'J-1', 'J-1', ?, ?, 0, ?, ?, ?)"),
                   {valor(continuo), valor(enero), valor(marzo), ano, valor(numeroContinuo)});
    }
    // Draws one number for 2026 and commits it, so the next call continues from it. If the draw
    // throws, t goes out of scope unconfirmed and rolls back.
    qint32 sacar(int mes, const QString& tipo = QStringLiteral("001"))
    {
        Transaccion t(c);
        const qint32 n = InicializarComprobante(c, tipo, QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, mes);
        t.confirmar();
        return n;
    }
    // Reads one column of the 001 row as text, with NULL spelled out so it can be told from 0. A
    // column name cannot be a bound parameter, so it is inserted with arg, while the year is
    // bound.
    QString columna(const QString& col, int ano = 2026)
    {
        const QVariant v = c.valor(QStringLiteral("SELECT %1 FROM CORRCOMPROBANTE WHERE CodigoComprobante = '001' AND "
                                                  "Empresa = 'J-1' AND Ano = ?")
                                       .arg(col),
                                   {ano});
        return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toLongLong());
    }
    // Joins the three counters of the 2026 row, for instance "40/9/2", so one comparison shows
    // both the counter that moved and those that had to stay still.
    QString contadores() { return columna(QStringLiteral("NumeroContinuo")) + QLatin1Char('/') + columna(QStringLiteral("Enero")) + QLatin1Char('/') + columna(QStringLiteral("Marzo")); }

private slots:
    void init() { prueba::abrirBaseNueva(c); }
    void cleanup() { c.cerrar(); }

    // One table for the draw: a stored row (NULL allowed), the months drawn,
    // the numbers given and the counters left (NumeroContinuo/Enero/Marzo).
    void sacar_numeros_data()
    {
        QTest::addColumn<QString>("continuo");
        QTest::addColumn<QString>("numeroContinuo");
        QTest::addColumn<QString>("enero");
        QTest::addColumn<QString>("marzo");
        QTest::addColumn<QList<int>>("meses");
        QTest::addColumn<QList<int>>("numeros");
        QTest::addColumn<QString>("quedan");
        QTest::newRow("por mes desde cero") << "0" << "0" << "0" << "0" << QList<int>{1, 1} << QList<int>{1, 2} << "0/2/0";
        // January goes 7, 8, 9 and March 0, 1, 2 although the draws alternate. NumeroContinuo
        // stays at 40 because the row is numbered by month.
        QTest::newRow("meses independientes") << "0" << "40" << "7" << "0" << QList<int>{1, 3, 1, 3}
                                              << QList<int>{8, 1, 9, 2} << "40/9/2";
        // With Continuo at 1 the month is ignored for counting: 57 leads to 58, 59 and 60 over
        // January, March and December, and the month counters keep 3 and 9.
        QTest::newRow("continuo cruza meses") << "1" << "57" << "3" << "9" << QList<int>{1, 3, 12}
                                              << QList<int>{58, 59, 60} << "60/3/9";
        // A NULL counter counts as 0 and is replaced by the first draw; the counters not drawn
        // from remain NULL.
        QTest::newRow("contadores NULL") << "0" << "NULL" << "NULL" << "NULL" << QList<int>{1, 1} << QList<int>{1, 2}
                                         << "NULL/2/NULL";
        // A NULL Continuo behaves like 0, so March moves from 4 to 5 and the 5 in NumeroContinuo
        // is left alone.
        QTest::newRow("continuo NULL es por mes") << "NULL" << "5" << "0" << "4" << QList<int>{3} << QList<int>{5}
                                                  << "5/0/5";
        QTest::newRow("continuo con contador NULL") << "1" << "NULL" << "0" << "0" << QList<int>{2} << QList<int>{1}
                                                    << "1/0/0";
        // 2147483647 is the largest qint32 and is still given out. The draw after it must fail,
        // which errores_data covers.
        QTest::newRow("el ultimo numero") << "0" << "0" << "2147483646" << "0" << QList<int>{1}
                                          << QList<int>{2147483647} << "0/2147483647/0";
    }
    void sacar_numeros()
    {
        // QFETCH looks up columns by name and type at run time, so these names have to match the
        // addColumn calls above.
        QFETCH(QString, continuo);
        QFETCH(QString, numeroContinuo);
        QFETCH(QString, enero);
        QFETCH(QString, marzo);
        QFETCH(QList<int>, meses);
        QFETCH(QList<int>, numeros);
        QFETCH(QString, quedan);
        fila(continuo, numeroContinuo, enero, marzo);
        QList<int> dados;
        for (int m : meses)
            dados << sacar(m);
        QCOMPARE(dados, numeros);
        QCOMPARE(contadores(), quedan);
    }

    // No row is stored beforehand, so the first draw has to create it. The second returns 2 rather
    // than 1, which shows that it found the row created by the first.
    void fila_que_falta_se_crea()
    {
        // A type or company newer than the year's rows: the row is created
        // with zero counters and numbered from it.
        QCOMPARE(sacar(5), 1);
        QCOMPARE(sacar(5), 2);
        QCOMPARE(columna(QStringLiteral("Mayo")), QStringLiteral("2"));
        QCOMPARE(columna(QStringLiteral("Continuo")), QStringLiteral("0"));
        // The unused counters of the created row are 0 and not NULL, which contadores would show
        // as text.
        QCOMPARE(contadores(), QStringLiteral("0/0/0"));
    }

    // Draws on a year that already has its own rows. The 2025 and 2026 rows both start at 120, so
    // the unchanged 2025 value shows that only the requested year moves.
    void copia_de_ano()
    {
        // The year copies carry Continuo and NumeroContinuo: a continuous row
        // of the new year goes on, a per-month row starts again at 1.
        fila(QStringLiteral("1"), QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("0"), 2025);
        fila(QStringLiteral("1"), QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("0"), 2026);
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, Enero, Ano, "
                                  "NumeroContinuo) VALUES ('002', 'J-1', 'J-1', 0, 0, 2026, 0)"));
        // The continuous row goes from 120 to 121, while 002, numbered by month with January at 0,
        // gives 1.
        QCOMPARE(sacar(1), 121);
        QCOMPARE(sacar(1, QStringLiteral("002")), 1);
        QCOMPARE(columna(QStringLiteral("NumeroContinuo"), 2025), QStringLiteral("120"));
    }

    // Every failure is an ErrorBD and moves no counter.
    void errores_data()
    {
        QTest::addColumn<bool>("transaccion");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("continuo");
        QTest::addColumn<QString>("enero");
        QTest::addColumn<QString>("numeroContinuo");
        // The stored row is valid and January holds 4, so the missing transaction is the only
        // reason for this draw to fail.
        QTest::newRow("fuera de una transaccion") << false << "001" << 1 << "0" << "4" << "0";
        QTest::newRow("mes 0") << true << "001" << 0 << "0" << "4" << "0";
        QTest::newRow("mes 13") << true << "001" << 13 << "0" << "4" << "0";
        // The type is made of blanks only, so it has to be refused as empty and not numbered as a
        // new type.
        QTest::newRow("tipo vacio") << true << "  " << 1 << "0" << "4" << "0";
        // One more than 2147483647 does not fit in a qint32, so the draw has to fail instead of
        // wrapping to a negative number. The next row asks the same of the continuous counter.
        QTest::newRow("mes en el maximo") << true << "001" << 1 << "0" << "2147483647" << "0";
        QTest::newRow("continuo en el maximo") << true << "001" << 1 << "1" << "0" << "2147483647";
    }
    // Stores a 001 row, makes a draw that must throw, and compares the counters before and after.
    void errores()
    {
        QFETCH(bool, transaccion);
        QFETCH(QString, tipo);
        QFETCH(int, mes);
        QFETCH(QString, continuo);
        QFETCH(QString, enero);
        QFETCH(QString, numeroContinuo);
        fila(continuo, numeroContinuo, enero, QStringLiteral("0"));
        const QString antes = contadores();
        // The transaction is opened by hand because one case needs it absent; a Transaccion object
        // would have to exist conditionally.
        if (transaccion)
            c.iniciarTransaccion();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, InicializarComprobante(c, tipo, QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, mes));
        // The rollback comes before the counters are read, so the comparison sees the state after
        // the failed call and its rollback together.
        if (transaccion)
            c.revertir();
        QCOMPARE(contadores(), antes);
    }

    // A number drawn but not committed is given again. March starts at 6: the first draw gives 7
    // and is rolled back, the second gives 7 and is committed, and the third gives 8.
    void revertir_devuelve_el_numero()
    {
        fila(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("6"));
        {
            Transaccion t(c);
            QCOMPARE(InicializarComprobante(c, QStringLiteral("001"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3), 7);
            // Left without confirming: rolled back.
        }
        QCOMPARE(columna(QStringLiteral("Marzo")), QStringLiteral("6"));
        QCOMPARE(sacar(3), 7);
        // Codes are taken in their normal form.
        Transaccion t(c);
        // A trailing blank or a lower-case letter must lead to the same row. Codes taken as
        // different would miss it and start a new row at 1 instead of giving 8.
        QCOMPARE(InicializarComprobante(c, QStringLiteral("001 "), QStringLiteral("j-1"), QStringLiteral("J-1  "), 2026, 3), 8);
        t.confirmar();
    }

    // Several workstations draw from one row at once, each committing 1,000
    // numbers and rolling back one draw in ten in between: every committed
    // number is given once, with no gap, and no deadlock or busy error.
    // PostgreSQL with 8 connections, SQLite with 4 on one file.
    void estaciones_concurrentes()
    {
        fila(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
        const int estaciones = prueba::motor() == Motor::PostgreSQL ? 8 : 4;
        const int porEstacion = 1000;
        const ParametrosConexion p = prueba::ultimosParametros();
        // Guards numeros and errores, the two lists shared by the threads. Checks wait until after
        // the joins, because a failed QVERIFY returns from the function and destroying a joinable
        // std::thread ends the program.
        std::mutex m;
        QList<int> numeros;
        QStringList errores;
        std::vector<std::thread> hilos;
        for (int e = 0; e < estaciones; ++e) {
            hilos.emplace_back([&, e] {
                try {
                    Conexion w(QStringLiteral("estacion-%1").arg(e));
                    w.abrir(p);
                    QList<int> mios;
                    // The loop counts committed numbers, not attempts. Nine of every ten attempts
                    // are kept, so 1,000 numbers take 1,111 attempts, 111 of them rolled back.
                    for (int intento = 0; mios.size() < porEstacion; ++intento) {
                        Transaccion t(w);
                        const qint32 n = InicializarComprobante(w, QStringLiteral("001"), QStringLiteral("J-1"),
                                                                QStringLiteral("J-1"), 2026, 3);
                        // Attempts 9, 19, 29 and so on, counted from 0, are undone. The number
                        // they drew must be given again, or the final list would have a gap.
                        if (intento % 10 == 9) {
                            t.revertir();
                            continue;
                        }
                        t.confirmar();
                        mios << n;
                    }
                    w.cerrar();
                    // Each thread gathers its numbers in mios and takes the mutex once at the end,
                    // so the threads do not queue on it between draws.
                    std::lock_guard<std::mutex> g(m);
                    numeros += mios;
                } catch (const std::exception& x) {
                    std::lock_guard<std::mutex> g(m);
                    errores << QString::fromUtf8(x.what());
                }
            });
        }
        for (auto& h : hilos)
            h.join();
        // Errors are checked first: a failed thread adds no numbers, and the size check alone
        // would hide the cause.
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QStringLiteral("; "))));
        std::sort(numeros.begin(), numeros.end());
        QCOMPARE(numeros.size(), estaciones * porEstacion);
        // After sorting, position i must hold i + 1, so a repeat or a gap shows at the first place
        // it occurs. With 8 connections the list runs from 1 to 8000.
        for (int i = 0; i < numeros.size(); ++i)
            QCOMPARE(numeros[i], i + 1);
        // The stored counter equals the committed draws, so the rolled-back ones left no trace in
        // it.
        QCOMPARE(columna(QStringLiteral("Marzo")), QString::number(estaciones * porEstacion));
    }
    // Several workstations draw at once the first numbers of a row that
    // does not exist yet (a new year each round): each one either creates
    // the row or finds it created by another, and every draw is given a
    // number, 1 to 8 with no gap or repeat.
    void estaciones_sobre_fila_que_falta()
    {
        const int estaciones = 8;
        const int rondas = 30;
        const ParametrosConexion p = prueba::ultimosParametros();
        // Releases the threads together at the start of each round, so that they compete to create
        // the same missing row.
        std::barrier salida(estaciones);
        std::mutex m;
        QMap<int, QList<int>> porRonda;
        QStringList errores;
        std::vector<std::thread> hilos;
        for (int e = 0; e < estaciones; ++e) {
            hilos.emplace_back([&, e] {
                Conexion w(QStringLiteral("estacion-%1").arg(e));
                // A thread that cannot open its connection still runs the loop with this flag
                // false. The barrier expects all 8 arrivals in every round, and leaving early
                // would block the others for good.
                bool abierta = false;
                try {
                    w.abrir(p);
                    abierta = true;
                } catch (const std::exception& x) {
                    std::lock_guard<std::mutex> g(m);
                    errores << QString::fromUtf8(x.what());
                }
                for (int r = 0; r < rondas; ++r) {
                    salida.arrive_and_wait();
                    if (!abierta)
                        continue;
                    // The try block sits inside the loop so that a failed draw costs one round
                    // only and the thread still reaches the next barrier.
                    try {
                        Transaccion t(w);
                        // Each round uses a year of its own, 2100 to 2129, for which no row exists
                        // yet. Month 4 is the Abril column checked at the end.
                        const qint32 n = InicializarComprobante(w, QStringLiteral("001"), QStringLiteral("J-1"),
                                                                QStringLiteral("J-1"), 2100 + r, 4);
                        // The commit comes before the mutex, so a thread waiting to record its
                        // number no longer holds the row in the database.
                        t.confirmar();
                        std::lock_guard<std::mutex> g(m);
                        porRonda[r] << n;
                    } catch (const std::exception& x) {
                        std::lock_guard<std::mutex> g(m);
                        errores << QStringLiteral("ronda %1: %2").arg(r).arg(QString::fromUtf8(x.what()));
                    }
                }
                w.cerrar();
            });
        }
        for (auto& h : hilos)
            h.join();
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QStringLiteral("; "))));
        QList<int> esperados;
        for (int i = 1; i <= estaciones; ++i)
            esperados << i;
        for (int r = 0; r < rondas; ++r) {
            // value returns an empty list for a round without numbers, which then fails against
            // the expected 1 to 8. Sorting is needed because the threads record in any order.
            QList<int> dados = porRonda.value(r);
            std::sort(dados.begin(), dados.end());
            QCOMPARE(dados, esperados);
            // The counter of the year must also be 8, which ties the numbers given out to what was
            // stored.
            QCOMPARE(columna(QStringLiteral("Abril"), 2100 + r), QString::number(estaciones));
        }
    }
};

LIBRANTA_DB_TEST(PruebaNumeracion)
#include "numeracion_test.moc"
