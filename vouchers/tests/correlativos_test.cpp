/*
 * Checks how a company's voucher counters for one year are edited and saved, above all the rule
 * that a counter may rise but never fall. One class drives the grid model in memory: a row goes
 * in, an event is applied, and the row and its locks are compared as short text. The other works
 * on a database rebuilt before each test: rows are loaded through Correlativos, edited in the
 * model, handed to guardar and read back with plain SQL. Model methods count rows from 1, while
 * filas() counts from 0.
 */
#include "database/numeracion.h"
#include "vouchers/correlativos.h"
#include "vouchers/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// Lets a QVariant hold a FilaCorrelativo, which addColumn and QFETCH need to pass whole rows from
// a data slot to its test. The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(lib::FilaCorrelativo)

namespace {

// A row written compactly: mode ("C" continuous, "M" per month, "N" NULL),
// then NumeroContinuo and the month counters that are not 0 ("3=7").
FilaCorrelativo fila(const QString& modo, qlonglong numero = 0, const QMap<int, qlonglong>& meses = {})
{
    // Any mode text other than "C" or "M" leaves Continuo unset, which stands for NULL in the
    // column.
    FilaCorrelativo f;
    f.Codigo = QStringLiteral("001");
    f.Nombre = QStringLiteral("DIARIO");
    if (modo == QLatin1String("C"))
        f.Continuo = 1;
    else if (modo == QLatin1String("M"))
        f.Continuo = 0;
    f.contadores[0] = numero;
    for (auto it = meses.begin(); it != meses.end(); ++it)
        f.contadores[it.key()] = it.value();
    return f;
}

// Turns a row into one line of text, so a single QCOMPARE covers the mode and the counters, and a
// failure shows both rows. Continuo is tested for a value first, because NULL is neither of the
// two modes. Months at 0 are left out: January 4 and March 9 per month give "M 0 1=4 3=9".
QString escribir(const FilaCorrelativo& f)
{
    QString s = !f.Continuo ? QStringLiteral("N") : f.continuo() ? QStringLiteral("C") : QStringLiteral("M");
    s += QLatin1Char(' ') + QString::number(f.contadores[0]);
    for (int m = 1; m < FilaCorrelativo::kContadores; ++m)
        if (f.contadores[m])
            s += QStringLiteral(" %1=%2").arg(m).arg(f.contadores[m]);
    return s;
}

// The locks of a row as text: "B" box, "N" Num., "M" months open.
QString abiertas(const ModeloCorrelativos& m, int r)
{
    QString s;
    if (!m.bloqueada(r, ModeloCorrelativos::ColContinuo))
        s += QLatin1Char('B');
    if (!m.bloqueada(r, ModeloCorrelativos::ColNumero))
        s += QLatin1Char('N');
    // "M" needs all twelve months open. If only some were, the letter would be missing just as for
    // a closed row.
    bool meses = true;
    for (int c = ModeloCorrelativos::ColEnero; c <= ModeloCorrelativos::ColDiciembre; ++c)
        meses = meses && !m.bloqueada(r, c);
    if (meses)
        s += QLatin1Char('M');
    return s;
}

} // namespace

// The editor's grid as a model: (state, event) -> state.
class PruebaModeloCorrelativos : public QObject {
    Q_OBJECT
private slots:
    void transiciones_data()
    {
        QTest::addColumn<FilaCorrelativo>("antes");
        QTest::addColumn<QString>("evento");  // "modo", or "<counter index>:<typed text>"
        QTest::addColumn<QString>("despues");
        QTest::addColumn<QString>("abiertas");
        // Going continuous takes the highest counter, max(0, 4, 9, 2) = 9, and leaves the months
        // as they were.
        QTest::newRow("a continuo toma el mayor") << fila("M", 0, {{1, 4}, {3, 9}, {7, 2}}) << "modo" << "C 9 1=4 3=9 7=2" << "BN";
        QTest::newRow("a continuo con Num. mayor") << fila("M", 12, {{3, 9}}) << "modo" << "C 12 3=9" << "BN";
        // Going per month lifts the months below Num. up to it: eleven months rise to 15, while
        // February is already higher and stays at 20.
        QTest::newRow("a por mes sube los meses") << fila("C", 15, {{2, 20}}) << "modo"
                                                  << "M 15 1=15 2=20 3=15 4=15 5=15 6=15 7=15 8=15 9=15 10=15 11=15 12=15"
                                                  << "BM";
        QTest::newRow("modo NULL solo abre la casilla") << fila("N", 3) << "" << "N 3" << "B";
        // The first switch of a row without a mode leads to continuous, with the same maximum:
        // max(3, 8) = 8.
        QTest::newRow("modo NULL a continuo") << fila("N", 3, {{5, 8}}) << "modo" << "C 8 5=8" << "BN";
        QTest::newRow("contador sube") << fila("M", 0, {{3, 9}}) << "3:12" << "M 0 3=12" << "BM";
        // In this row and the next three the typed text is refused and the old 9 stays: a lower
        // number, letters, an empty cell and a number over the limit.
        QTest::newRow("contador no baja") << fila("M", 0, {{3, 9}}) << "3:4" << "M 0 3=9" << "BM";
        QTest::newRow("texto que no es numero") << fila("M", 0, {{3, 9}}) << "3:abc" << "M 0 3=9" << "BM";
        QTest::newRow("celda vacia") << fila("M", 0, {{3, 9}}) << "3:" << "M 0 3=9" << "BM";
        QTest::newRow("sobre el maximo") << fila("M", 0, {{3, 9}}) << "3:2147483648" << "M 0 3=9" << "BM";
        // 2147483647 is the largest signed 32-bit value and still goes in. One more, in the row
        // above, is refused, not cut down to the limit.
        QTest::newRow("el maximo") << fila("M", 0, {{3, 9}}) << "3:2147483647" << "M 0 3=2147483647" << "BM";
        // The locks hold inside fijarContador too: 40 would be a rise here and in the last row,
        // yet a closed counter does not change.
        QTest::newRow("mes cerrado en continuo") << fila("C", 5) << "3:40" << "C 5" << "BN";
        QTest::newRow("Num. en continuo") << fila("C", 5) << "0:40" << "C 40" << "BN";
        QTest::newRow("Num. cerrado por mes") << fila("M", 5) << "0:40" << "M 5" << "BM";
    }
    void transiciones()
    {
        QFETCH(FilaCorrelativo, antes);
        QFETCH(QString, evento);
        QFETCH(QString, despues);
        QFETCH(QString, abiertas);
        ModeloCorrelativos m;
        m.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, {antes});
        if (evento == QLatin1String("modo")) {
            QVERIFY(m.cambiarModo(1));
        } else if (!evento.isEmpty()) {
            const int i = evento.section(QLatin1Char(':'), 0, 0).toInt();
            // Nothing is asserted on the call itself, since several rows expect a refusal; the
            // state afterwards tells. section(':', 1) takes all that follows the first colon, so
            // "3:" sends an empty text to March.
            m.fijarContador(1, i, evento.section(QLatin1Char(':'), 1));
        }
        QCOMPARE(escribir(m.filas()[0]), despues);
        // The :: is needed because the QString abiertas fetched above hides the function of the
        // same name.
        QCOMPARE(::abiertas(m, 1), abiertas);
        QVERIFY(m.bloqueada(2, ModeloCorrelativos::ColContinuo)); // past the listed rows
        QVERIFY(m.bloqueada(1, ModeloCorrelativos::ColCodigo));
    }

    void ida_y_vuelta_no_repite_numeros()
    {
        // Continuous, then per month, then continuous again: no counter ever
        // falls below a number the year gave.
        ModeloCorrelativos m;
        // Num. becomes max(30, 4) = 30 and is raised to 35 by hand. Going back per month lifts
        // January and June to 35, and the last switch takes the maximum again. Had June stayed at
        // 4, it would give out numbers from 5 on a second time.
        m.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, {fila("M", 0, {{1, 30}, {6, 4}})});
        m.cambiarModo(1);
        m.fijarContador(1, 0, QStringLiteral("35"));
        m.cambiarModo(1);
        QCOMPARE(m.filas()[0].contadores[6], 35);
        QCOMPARE(m.filas()[0].contadores[1], 35);
        m.cambiarModo(1);
        QCOMPARE(m.filas()[0].contadores[0], 35);
    }

    // The row stored by a save: never below the stored row, the mode rule
    // applied against the stored mode.
    void fusionar_data()
    {
        // guardada is the row in the database at the moment of saving, mostrada the row on the
        // screen.
        QTest::addColumn<FilaCorrelativo>("guardada");
        QTest::addColumn<FilaCorrelativo>("mostrada");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("la mostrada sube") << fila("M", 0, {{3, 5}}) << fila("M", 0, {{3, 9}}) << "M 0 3=9";
        // March was drawn up to 12 while the screen still showed 9. Counters are merged one by
        // one, so March keeps 12 and April still takes its 2.
        QTest::newRow("sacado despues de cargar") << fila("M", 0, {{3, 12}}) << fila("M", 0, {{3, 9}, {4, 2}}) << "M 0 3=12 4=2";
        // The screen went continuous when March stood at 9. The switch is worked out again on the
        // merged counters, which gives Num. 12 and not 9.
        QTest::newRow("a continuo, mes sacado despues") << fila("M", 0, {{3, 12}}) << fila("C", 9, {{3, 9}}) << "C 12 3=12";
        // The merged Num. is max(20, 15) = 20, and the months are lifted to that, not to the 15 on
        // the screen.
        QTest::newRow("a por mes, continuo sacado despues") << fila("C", 20) << fila("M", 15, {{1, 15}, {2, 15}})
                                                          << "M 20 1=20 2=20 3=20 4=20 5=20 6=20 7=20 8=20 9=20 10=20 11=20 12=20";
        QTest::newRow("NULL se guarda por mes") << fila("M", 0) << fila("N", 0, {{1, 3}}) << "M 0 1=3";
    }
    void fusionar()
    {
        QFETCH(FilaCorrelativo, guardada);
        QFETCH(FilaCorrelativo, mostrada);
        QFETCH(QString, resultado);
        // The order of the arguments matters: the stored row comes first, and swapping them would
        // reverse the change of mode.
        QCOMPARE(escribir(ModeloCorrelativos::fusionar(guardada, mostrada)), resultado);
    }

    void botones_del_ano_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("empresa");
        QTest::addColumn<int>("abajo");  // -1 nothing
        QTest::addColumn<int>("arriba"); // -1 nothing
        QTest::newRow("en medio") << "2025" << true << 2024 << 2026;
        QTest::newRow("ano actual") << "2026" << true << 2025 << -1;
        // Year 0 has nothing below it, but 1 above.
        QTest::newRow("cero") << "0" << true << -1 << 1;
        QTest::newRow("sin empresa") << "2025" << false << -1 << -1;
        QTest::newRow("no es numero") << "20x5" << true << -1 << -1;
    }
    void botones_del_ano()
    {
        QFETCH(QString, texto);
        QFETCH(bool, empresa);
        QFETCH(int, abajo);
        QFETCH(int, arriba);
        QCOMPARE(ModeloCorrelativos::anoAnterior(texto, empresa).value_or(-1), abajo);
        // The highest year allowed is passed in as 2026, so the result does not depend on the day
        // the test runs. A missing year becomes -1, which no row uses as a real one.
        QCOMPARE(ModeloCorrelativos::anoSiguiente(texto, empresa, 2026).value_or(-1), arriba);
        ModeloCorrelativos m;
        m.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2025, {});
        // The text is compared with the loaded year, so "20x5" counts as a change although it is
        // no year.
        QCOMPARE(m.anoCambiado(texto), texto != QLatin1String("2025"));
    }
};

// Loading and saving the numbering of a company and year.
class PruebaCorrelativos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-correlativos")};

    // Reads the stored row with its own SQL and gives it in the form of escribir, or "-" when
    // there is none. A missing row must not look like a row of zeros ("M 0"), because guardar also
    // creates rows.
    QString guardada(const QString& tipo, const QString& empresa = QStringLiteral("J-1"), int ano = 2026)
    {
        const Recordset r = c.consultar(QStringLiteral("SELECT Continuo, NumeroContinuo, Enero, Febrero, Marzo, Abril, Mayo, "
                                                       "Junio, Julio, Agosto, Septiembre, Octubre, Noviembre, Diciembre FROM "
                                                       "CORRCOMPROBANTE WHERE CodigoComprobante = ? AND Empresa = ? AND Ano = ?"),
                                        {tipo, empresa, ano});
        if (r.vacio())
            return QStringLiteral("-");
        FilaCorrelativo f;
        // A NULL mode has to leave Continuo unset; toInt() would turn it into 0 and make the row
        // look per month.
        if (!r.valor(0, 0).isNull())
            f.Continuo = r.valor(0, 0).toInt();
        // Counter k is read from column 1 + k, so NumeroContinuo and the months must keep their
        // order in the SELECT.
        for (int k = 0; k < FilaCorrelativo::kContadores; ++k)
            f.contadores[k] = r.valor(0, 1 + k).toLongLong();
        return escribir(f);
    }
    // Stores a row directly, without guardar. January is written as NULL, so loading has to cope
    // with an empty counter. The values are bound in column order, marzo before ano, unlike the
    // parameters.
    void corr(const QString& tipo, const QString& empresa, const QString& matriz, int ano, const QVariant& continuo,
              qlonglong marzo = 0)
    {
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, Enero, Marzo, "
                                  "Ano, NumeroContinuo) VALUES (?, ?, ?, ?, NULL, ?, ?, 0)"),
                   {tipo, empresa, matriz, continuo, marzo, ano});
    }

private slots:
    // Each test starts with two head companies, a branch of J-1 and two users. ADMIN can choose
    // any of the companies, while ANA has S-1 alone, through her row in USUARIOEMPRESA.
    void init()
    {
        prueba::abrirBaseDeComprobantes(c);
        prueba::empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("MATRIZ UNO"));
        prueba::empresa(c, QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("SUCURSAL"));
        prueba::empresa(c, QStringLiteral("J-2"), QStringLiteral("J-2"), QStringLiteral("MATRIZ DOS"));
        prueba::usuario(c, QStringLiteral("ADMIN"), QStringLiteral("SISTEMAS"));
        prueba::usuario(c, QStringLiteral("ANA"), QStringLiteral("CONTADOR"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S-1', 'J-1')"));
    }
    void cleanup() { prueba::cerrarBaseDeComprobantes(c); }

    void cargar()
    {
        Correlativos k(c);
        // No row for the company and year: every type but '999', per month at 0.
        QVector<FilaCorrelativo> v = k.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026);
        QCOMPARE(v.size(), 12);
        for (const FilaCorrelativo& f : v) {
            QVERIFY(f.Codigo != QLatin1String("999"));
            QCOMPARE(escribir(f), QStringLiteral("M 0"));
        }
        // Rows for some types: only those, '999' never, a NULL mode kept.
        corr(QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 1);
        corr(QStringLiteral("009"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, QVariant(), 7);
        corr(QStringLiteral("999"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 0);
        corr(QStringLiteral("010"), QStringLiteral("S-1"), QStringLiteral("J-1"), 2026, 0); // another company
        corr(QStringLiteral("016"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2025, 0); // another year
        v = k.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026);
        // Of the five rows inserted, 006 and 009 are left. Once a company and year have rows, the
        // types without one are not filled in.
        QCOMPARE(v.size(), 2);
        QCOMPARE(v[0].Codigo, QStringLiteral("006"));
        QCOMPARE(escribir(v[0]), QStringLiteral("C 0"));
        QCOMPARE(escribir(v[1]), QStringLiteral("N 0 3=7"));
    }

    void guardar_crea_y_actualiza()
    {
        Correlativos k(c);
        // S-1 has no rows yet, so this load gives the default ones and the save has to insert
        // them.
        QVector<FilaCorrelativo> v = k.cargar(QStringLiteral("S-1"), QStringLiteral("J-1"), 2026);
        ModeloCorrelativos m;
        m.cargar(QStringLiteral("S-1"), QStringLiteral("J-1"), 2026, v);
        // The position in the list plus 1 is the row number the model expects.
        const int r006 = int(std::find_if(v.begin(), v.end(), [](const FilaCorrelativo& f) { return f.Codigo == QLatin1String("006"); }) - v.begin()) + 1;
        m.cambiarModo(r006);
        m.fijarContador(r006, 0, QStringLiteral("40"));
        QList<int> avance;
        QVERIFY(k.guardar(QStringLiteral("ADMIN"), m.empresa(), m.matriz(), m.ano(), m.filas(),
                          [&](int hecho, int total) { avance << hecho * 100 + total; }));
        QCOMPARE(avance.size(), 12);
        // Done times 100 plus total packs both numbers into one: the last of twelve calls gives 12
        // * 100 + 12 = 1212.
        QCOMPARE(avance.last(), 1212);
        QCOMPARE(guardada(QStringLiteral("006"), QStringLiteral("S-1")), QStringLiteral("C 40"));
        QCOMPARE(guardada(QStringLiteral("009"), QStringLiteral("S-1")), QStringLiteral("M 0"));
        QCOMPARE(guardada(QStringLiteral("999"), QStringLiteral("S-1")), QStringLiteral("-"));
        // Company and head company are both in the condition, so rows saved with the two swapped
        // would not be counted.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Matriz = 'J-1' AND Empresa = 'S-1'")), 12);
        // The next draw follows the saved counter.
        c.iniciarTransaccion();
        // 006 is now continuous at 40, so the draw gives 41. Counted per month, August would have
        // given 1.
        QCOMPARE(InicializarComprobante(c, QStringLiteral("006"), QStringLiteral("S-1"), QStringLiteral("J-1"), 2026, 8), 41);
        c.confirmar();
    }

    void numero_sacado_despues_de_cargar_sobrevive()
    {
        corr(QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 0, 5);
        Correlativos k(c);
        ModeloCorrelativos m;
        m.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, k.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026));
        m.fijarContador(1, 4, QStringLiteral("3")); // April raised by hand
        // Another workstation draws two March numbers after the load.
        {
            // This connection lives only inside the block and is gone before the save. Each draw
            // commits by itself, so March is 7 in the database while the model still holds 5.
            Conexion otra(QStringLiteral("otra-estacion"));
            otra.abrir(prueba::ultimosParametros());
            for (int i = 0; i < 2; ++i) {
                Transaccion t(otra);
                InicializarComprobante(otra, QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3);
                t.confirmar();
            }
        }
        QVERIFY(k.guardar(QStringLiteral("ADMIN"), m.empresa(), m.matriz(), m.ano(), m.filas()));
        // March keeps the drawn 7 and April takes the 3 typed by hand. Writing the screen's row
        // unchanged would put March back to 5 and give out 6 and 7 twice.
        QCOMPARE(guardada(QStringLiteral("006")), QStringLiteral("M 0 3=7 4=3"));
    }

    void guardar_fallido_no_cambia_nada()
    {
        corr(QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 0, 5);
        corr(QStringLiteral("009"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 0, 2);
        Correlativos k(c);
        ModeloCorrelativos m;
        m.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, k.cargar(QStringLiteral("J-1"), QStringLiteral("J-1"), 2026));
        m.fijarContador(1, 3, QStringLiteral("50"));
        m.fijarContador(2, 3, QStringLiteral("60"));
        // The callback throws at the second of two rows, as a lost connection would. guardar has
        // to catch the error and answer with a failed Resultado.
        const Resultado r = k.guardar(QStringLiteral("ADMIN"), m.empresa(), m.matriz(), m.ano(), m.filas(), [](int hecho, int) {
            if (hecho == 2)
                throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("conexión perdida"));
        });
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("Registros no se guardaron!"));
        // Neither 50 nor 60 was kept: the rows are saved together or not at all.
        QCOMPARE(guardada(QStringLiteral("006")), QStringLiteral("M 0 3=5"));
        QCOMPARE(guardada(QStringLiteral("009")), QStringLiteral("M 0 3=2"));
    }

    void empresas_del_usuario()
    {
        Correlativos k(c);
        QStringList todas, suyas;
        // The lower-case name has to find the user stored as ADMIN.
        for (const EmpresaElegible& e : k.empresas(QStringLiteral("admin")))
            todas << e.Codigo + QLatin1Char('/') + e.Matriz;
        for (const EmpresaElegible& e : k.empresas(QStringLiteral("ANA")))
            suyas << e.Codigo + QLatin1Char('/') + e.Matriz;
        QCOMPARE(todas, (QStringList{"J-2/J-2", "J-1/J-1", "S-1/J-1"})); // head companies first, by name
        QCOMPARE(suyas, QStringList{"S-1/J-1"});
        // A company he may not take is refused, and nothing is written.
        ModeloCorrelativos m;
        m.cargar(QStringLiteral("J-2"), QStringLiteral("J-2"), 2026, k.cargar(QStringLiteral("J-2"), QStringLiteral("J-2"), 2026));
        // ANA could load the rows of J-2 just above, so the refusal has to come from guardar
        // itself.
        QVERIFY(!k.guardar(QStringLiteral("ANA"), m.empresa(), m.matriz(), m.ano(), m.filas()));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Empresa = 'J-2'")), 0);
        // The pair is bound as two values: "J-" + "2" names no company.
        QVERIFY(!k.guardar(QStringLiteral("ADMIN"), QStringLiteral("J-"), QStringLiteral("2"), 2026, m.filas()));
        // Counting without a condition also catches a row written under some other company.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 0);
    }
};

// The .moc include has to follow the classes, because both Q_OBJECT classes are declared in this
// .cpp file.
LIBRANTA_TEST(PruebaModeloCorrelativos)
LIBRANTA_DB_TEST(PruebaCorrelativos)
#include "correlativos_test.moc"
