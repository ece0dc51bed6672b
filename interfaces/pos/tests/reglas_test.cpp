// The store postings' small rules as tables: the catalog name, the
// withdrawal account, the day's balance line, the IVA account of a rate
// and the known rates.
#include <QtTest/QtTest>

#include "interfaces/pos/interfaztienda.h"
#include "interfaces/pos/reglastienda.h"
#include "testkit/prueba.h"

using namespace lib;

// Calls the posting rules directly with values held in memory and compares what they return, with
// no database or window involved. A slot with a partner ending in _data runs once per row of it;
// QFETCH finds a column by name, so the name and type must be the same in both. In the balance and
// IVA tables an empty account stands for "no result", which the slots compare with an empty
// optional. The class has no fields, so the slots depend on no order and a new case is usually
// just a new row.
class PruebaReglasTienda : public QObject {
    Q_OBJECT
private slots:
    void catalogo_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("matriz");
        QTest::addColumn<QString>("catalogo");
        // With company and head office equal, the suffix is a number: the dashes go, giving J0127,
        // and the digits after the J are read as a number, so 0127 becomes 127.
        QTest::newRow("matriz J-012-7") << "J-012-7" << "J-012-7" << "J0127_127";
        // A branch puts its own code after the underscore instead, dashes removed, and the head
        // office's code stays in front.
        QTest::newRow("sucursal J-309-1") << "J-309-1" << "J-012-7" << "J0127_J3091";
        // The number is read only behind a J; any other first letter gives 0.
        QTest::newRow("matriz sin J: G-200-1") << "G-200-1" << "G-200-1" << "G2001_0";
        QTest::newRow("j minúscula") << "j-0045" << "j-0045" << "j0045_45";
        // Blanks stay in the prefix but are skipped in the number, which stops at the first
        // letter: 00 12X3 gives 12.
        QTest::newRow("ceros y blancos") << "J 00 12X3" << "J 00 12X3" << "J 00 12X3_12";
        QTest::newRow("todo ceros") << "J-000" << "J-000" << "J000_0";
        QTest::newRow("sucursal con letras") << "S-1a" << "J-1" << "J1_S1a";
    }
    void catalogo()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, matriz);
        QFETCH(QString, catalogo);
        QCOMPARE(catalogoTienda(empresa, matriz), catalogo);
        // A name built from an ordinary code must also pass the validity check, so the two
        // functions have to be changed together.
        QVERIFY(catalogoTiendaValido(catalogo));
    }
    void catalogoInvalido_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::newRow("carpeta de arriba") << "../x";
        QTest::newRow("ruta absoluta") << "/etc/x";
        QTest::newRow("barra invertida") << "a\\b";
        QTest::newRow("comilla") << "J'1";
    }
    void catalogoInvalido()
    {
        QFETCH(QString, empresa);
        // The odd code is tried in both places of the name: here as a branch of J-1, where it
        // lands after the underscore, and next as its own head office, where it lands in front.
        QVERIFY(!catalogoTiendaValido(catalogoTienda(empresa, QStringLiteral("J-1"))));
        QVERIFY(!catalogoTiendaValido(catalogoTienda(empresa, empresa)));
    }

    void salida_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("tercero");
        QTest::newRow("gasto") << "520535001" << "520535001" << "999999999";
        // The first six digits decide. 132015 followed by anything moves the amount to 110515001
        // with third party *, while other accounts are kept as they are with 999999999.
        QTest::newRow("anticipo 132015000") << "132015000" << "110515001" << "*";
        QTest::newRow("otro anticipo 132015007") << "132015007" << "110515001" << "*";
        QTest::newRow("132016 no es anticipo") << "132016000" << "132016000" << "999999999";
        // Shorter than the six-digit prefix, so it must count as an ordinary account and not as a
        // partial match.
        QTest::newRow("13201 corto") << "13201" << "13201" << "999999999";
    }
    void salida()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, cuenta);
        QFETCH(QString, tercero);
        const CuentaSalida s = cuentaSalida(tipo);
        QCOMPARE(s.cuenta, cuenta);
        QCOMPARE(s.tercero, tercero);
    }
    void textoYDocumentoDeSalida()
    {
        // The apostrophe becomes a caret and, as the next check shows, a long text is cut to 85
        // characters.
        QCOMPARE(textoSalida(QStringLiteral("PAGO D'ASEO")), QStringLiteral("PAGO D^ASEO"));
        QCOMPARE(textoSalida(QString(100, QLatin1Char('x'))).size(), 85);
        // Blanks are trimmed first, so a document made of nothing but blanks counts as missing and
        // gets NA.
        QCOMPARE(documentoSalida(QStringLiteral("  ")), QStringLiteral("NA"));
        QCOMPARE(documentoSalida(QStringLiteral(" R-1 ")), QStringLiteral("R-1"));
    }

    void cuadre_data()
    {
        QTest::addColumn<qlonglong>("debitos");
        QTest::addColumn<qlonglong>("creditos");
        QTest::addColumn<QString>("cuenta"); // empty: no line
        QTest::addColumn<QString>("tercero");
        QTest::addColumn<qlonglong>("debito");
        QTest::addColumn<qlonglong>("credito");
        QTest::newRow("exacto: sin línea") << 123456LL << 123456LL << "" << "" << 0LL << 0LL;
        QTest::newRow("ambos cero") << 0LL << 0LL << "" << "" << 0LL << 0LL;
        // Amounts are in cents. A shortage is credits above debits and is made up with a debit:
        // 100 against 101 needs a debit of 1.
        QTest::newRow("faltante 0.01") << 100LL << 101LL << "539595001" << "999999999" << 1LL << 0LL;
        QTest::newRow("faltante 0.99") << 1000LL << 1099LL << "539595001" << "999999999" << 99LL << 0LL;
        // The shortage account changes at exactly 1.00: 99 cents still go to 539595001, 100 cents
        // already go to 133015.
        QTest::newRow("faltante 1.00") << 1000LL << 1100LL << "133015" << "999999999" << 100LL << 0LL;
        QTest::newRow("faltante 1.01") << 1000LL << 1101LL << "133015" << "999999999" << 101LL << 0LL;
        QTest::newRow("faltante grande") << 0LL << 11600000LL << "133015" << "999999999" << 11600000LL << 0LL;
        // A surplus has no such limit in these rows: 0.01 and 5.00 both go to 233595002, under the
        // third party passed as the last argument, here 203.
        QTest::newRow("sobrante 0.01") << 101LL << 100LL << "233595002" << "203" << 0LL << 1LL;
        QTest::newRow("sobrante 5.00") << 1500LL << 1000LL << "233595002" << "203" << 0LL << 500LL;
    }
    void cuadre()
    {
        QFETCH(qlonglong, debitos);
        QFETCH(qlonglong, creditos);
        QFETCH(QString, cuenta);
        QFETCH(QString, tercero);
        QFETCH(qlonglong, debito);
        QFETCH(qlonglong, credito);
        const auto l = lineaCuadre(Monto::centimos(debitos), Monto::centimos(creditos), QStringLiteral("203"));
        QCOMPARE(l.has_value(), !cuenta.isEmpty());
        // Rows without a line end here; going on would dereference an empty optional.
        if (!l)
            return;
        QCOMPARE(l->cuenta, cuenta);
        QCOMPARE(l->tercero, tercero);
        QCOMPARE(l->debito.centimos(), debito);
        QCOMPARE(l->credito.centimos(), credito);
        // Just one side of the line carries an amount, so a debit other than zero is enough to
        // tell a shortage from a surplus.
        QCOMPARE(l->descripcion, debito ? QStringLiteral("FALTANTE EN CAJA") : QStringLiteral("SOBRANTE EN CAJA"));
        // The line makes the day balance.
        QCOMPARE(debitos + l->debito.centimos(), creditos + l->credito.centimos());
    }

    void ivaPorTasa_data()
    {
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<QString>("ventas");
        QTest::addColumn<QString>("devoluciones");
        QTest::newRow("12") << "12" << "240808" << "240812";
        // Rates are matched by value, not by their text: 12 and 12.00 find the same pair of
        // accounts.
        QTest::newRow("12.00") << "12.00" << "240808" << "240812";
        QTest::newRow("10") << "10" << "240815" << "240816";
        QTest::newRow("9") << "9" << "240817" << "240819";
        QTest::newRow("7") << "7" << "240818" << "240820";
        QTest::newRow("16") << "16" << "240825" << "240826";
        QTest::newRow("0: sin cuenta") << "0" << "" << "";
        // 8 is a known rate in the table of tasas below and still has no account here; the two
        // rules are separate questions.
        QTest::newRow("8: sin cuenta") << "8" << "" << "";
        QTest::newRow("12.01: sin cuenta") << "12.01" << "" << "";
    }
    void ivaPorTasa()
    {
        QFETCH(QString, tasa);
        QFETCH(QString, ventas);
        QFETCH(QString, devoluciones);
        const Decimal t = *Decimal::parse(tasa);
        // An empty optional turns into an empty text, which is how the rows write "no account".
        // The flag picks the returns account when true.
        QCOMPARE(cuentaIvaTasa(t, false).value_or(QString()), ventas);
        QCOMPARE(cuentaIvaTasa(t, true).value_or(QString()), devoluciones);
    }

    void tasas_data()
    {
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<bool>("conocida");
        QTest::newRow("exenta") << "0.00" << true;
        QTest::newRow("general") << "16.00" << true;
        QTest::newRow("especial") << "8" << true;
        // 12 has IVA accounts above but is unknown here, because the rates in force are passed in:
        // the slot gives 16 as general and 8 as special, and 0 is accepted besides them.
        QTest::newRow("vieja") << "12" << false;
        QTest::newRow("casi") << "15.99" << false;
    }
    void tasas()
    {
        QFETCH(QString, tasa);
        QFETCH(bool, conocida);
        QCOMPARE(tasaConocida(*Decimal::parse(tasa), Decimal::entero(16), Decimal::entero(8)), conocida);
    }

    void rangos_data()
    {
        QTest::addColumn<QList<qlonglong>>("claves");
        QTest::addColumn<QString>("rangos");
        QTest::newRow("vacío") << QList<qlonglong>{} << "";
        QTest::newRow("una") << QList<qlonglong>{5} << "5-5";
        // The keys are sorted before they are joined: 3, 4, 5, 7, 9 gives one run of three and two
        // runs of a single key.
        QTest::newRow("desordenadas") << QList<qlonglong>{7, 3, 4, 5, 9} << "3-5 7-7 9-9";
        // Repeated keys neither break a run nor lengthen it: 1, 2, 2, 3, 3 is 1-3.
        QTest::newRow("repetidas") << QList<qlonglong>{2, 2, 3, 3, 1} << "1-3";
        // Runs pass through zero. The text -2-0 reads as from -2 to 0, and the missing 1 starts a
        // new run at 2.
        QTest::newRow("negativas") << QList<qlonglong>{-2, -1, 0, 2} << "-2-0 2-2";
    }
    void rangos()
    {
        QFETCH(QList<qlonglong>, claves);
        QFETCH(QString, rangos);
        QVector<qint64> v;
        for (qlonglong k : claves)
            v << k;
        QStringList t;
        for (const auto& [a, b] : rangosClaves(v))
            t << QStringLiteral("%1-%2").arg(a).arg(b);
        QCOMPARE(t.join(QLatin1Char(' ')), rangos);
    }
    // What the record holds: every key of a run, nothing beside it.
    void registradas()
    {
        ClavesRegistradas r;
        QVERIFY(r.vacio());
        // Four shapes of entry: a range, a single number, a range of two neighbours and a text
        // whose dash does not make it a range.
        for (const char* c : {"10-20", "5", "30-31", "ABC-1"})
            r.agregar(QLatin1String(c));
        for (int k : {5, 10, 15, 20, 30, 31})
            QVERIFY2(r.contiene(k), qPrintable(QString::number(k)));
        // The numbers right beside each run; 4 and 6 around the single 5, 9 and 21 around 10-20,
        // 29 and 32 around 30-31.
        for (int k : {4, 6, 9, 21, 29, 32})
            QVERIFY2(!r.contiene(k), qPrintable(QString::number(k)));
        QVERIFY(r.contiene(QStringLiteral("ABC-1")));
        QVERIFY(!r.contiene(QStringLiteral("15"))); // a text is no whole-number key
        // 25 lies in the gap between 10-20 and 30-31, so the runs must not be merged into one
        // span.
        QVERIFY(!r.contiene(qlonglong(25)));
    }

    void montos()
    {
        QCOMPARE(montoTienda(QStringLiteral("1234.56"), "x").centimos(), 123456);
        // Half a cent is rounded up to 1 cent and not dropped.
        QCOMPARE(montoTienda(QStringLiteral("0.005"), "x").centimos(), 1);
        // Doubles and whole numbers are taken as units, not cents: 12.3 gives 1230 and 7 gives
        // 700. A text that is no number throws instead of counting as zero.
        QCOMPARE(montoTienda(QVariant(12.3), "x").centimos(), 1230);
        QCOMPARE(montoTienda(QVariant(7), "x").centimos(), 700);
        QVERIFY_THROWS_EXCEPTION(ErrorMonto, montoTienda(QStringLiteral("abc"), "x"));
    }
};

LIBRANTA_TEST(PruebaReglasTienda)
#include "reglas_test.moc"
