/*
 * Follows a value from the engine to the code that reads it, checking that no digit, type or null
 * is lost on the way. The first class tests the decimal text functions alone, without a database;
 * the second writes rates and amounts and reads them back through real columns. The third runs one
 * SQL text through three readers: consultar is held against Qt's own QSqlQuery, then recorrer
 * against consultar. Both database classes open a new base before every data row and create their
 * own tables, except where a test asks for the program's schema.
 */
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/fila.h"
#include "database/numerico.h"
#include "testkit/prueba.h"

using namespace lib;

// Decimal texts: the exact form NUMERIC values are read in, and the order
// the SQLite collation gives them.
class PruebaTextoDecimal : public QObject {
    Q_OBJECT

private slots:
    // escala is the number of decimals wanted, and -1 keeps those the number has. Halves round
    // away from zero, and the result is in plain digits, never with an exponent.
    void forma_exacta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("escala");
        QTest::addColumn<QString>("esperado"); // "" = no number
        QTest::newRow("a su escala") << "2345678.905" << 6 << "2345678.905000";
        QTest::newRow("ya exacto") << "123456789012.345678" << 6 << "123456789012.345678";
        // The digit dropped is a 5, so 0.12 goes up to 0.13; the negative case below moves away
        // from zero likewise, to -0.13.
        QTest::newRow("redondeo arriba") << "0.125" << 2 << "0.13";
        QTest::newRow("redondeo negativo") << "-0.125" << 2 << "-0.13";
        // Rounding 9.999 up carries through every digit and adds one in front, while the three
        // decimals stay.
        QTest::newRow("acarreo") << "9.9995" << 3 << "10.000";
        // What is left after rounding is zero, and zero carries no sign.
        QTest::newRow("cero negativo") << "-0.001" << 2 << "0.00";
        QTest::newRow("exponente") << "1.0e-05" << 6 << "0.000010";
        QTest::newRow("exponente grande") << "1.5E3" << 0 << "1500";
        // Outer blanks, a plus sign and a point with nothing after it are all accepted.
        QTest::newRow("blancos y signo") << "  +3. " << 1 << "3.0";
        // A missing whole part counts as 0, and the half then rounds up to 1.
        QTest::newRow("solo decimales") << ".5" << 0 << "1";
        QTest::newRow("ceros a la izquierda") << "007.10" << 2 << "7.10";
        // The written zero is kept at scale -1. With an exponent the decimals follow from it: 2e-3
        // needs three, giving 0.002.
        QTest::newRow("escala propia") << "3.0" << -1 << "3.0";
        QTest::newRow("escala propia exponente") << "2e-3" << -1 << "0.002";
        // This row and the three below are no numbers: the function gives an empty optional, not a
        // zero.
        QTest::newRow("texto") << "abc" << 2 << "";
        QTest::newRow("dos puntos") << "1.2.3" << 2 << "";
        QTest::newRow("vacio") << "" << 2 << "";
        QTest::newRow("exponente sin cifras") << "1e" << 2 << "";
    }
    void forma_exacta()
    {
        QFETCH(QString, texto);
        QFETCH(int, escala);
        QFETCH(QString, esperado);
        // A string_view owns nothing, so the bytes need a variable of their own that outlives the
        // call.
        const QByteArray t = texto.toUtf8();
        const auto r = textoDecimalExacto(std::string_view(t.constData(), size_t(t.size())), escala);
        // An empty optional turns into a null QString, which compares equal to the "" of the data
        // rows.
        QCOMPARE(r ? QString::fromLatin1(*r) : QString(), esperado);
    }

    void de_un_real()
    {
        // A value an engine kept as a double reads back as the rate written.
        QCOMPARE(*textoDecimalDeReal(2345678.905, 6), QByteArray("2345678.905000"));
        // 0.125 is exact in binary, so this is a true tie and must round as its text form does.
        QCOMPARE(*textoDecimalDeReal(0.125, 2), QByteArray("0.13"));
        QCOMPARE(*textoDecimalDeReal(1e-7, 8), QByteArray("0.00000010"));
        // NaN has no decimal text, so the optional comes back empty.
        QVERIFY(!textoDecimalDeReal(std::nan(""), 2));
    }

    // orden is the exact result expected: -1 when a sorts first, 0 when they are equal, 1 when b
    // does.
    void orden_por_valor_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("orden");
        // Byte by byte '9' comes after '1', which would put 9.5 last; by value it comes first.
        QTest::newRow("longitud no manda") << "9.5" << "10" << -1;
        // Zeros that only come from a column's scale must not make two values differ, or equality
        // and DISTINCT would split them.
        QTest::newRow("ceros de escala") << "5" << "5.000" << 0;
        QTest::newRow("exponente") << "5e0" << "5.0" << 0;
        // Among negatives the larger magnitude is the smaller value.
        QTest::newRow("negativos") << "-10" << "-9.99" << -1;
        QTest::newRow("cero con signo") << "-0.0" << "0" << 0;
        QTest::newRow("decimales") << "0.1000001" << "0.1" << 1;
        // Any number sorts before a text that is none, and two such texts go by their bytes.
        QTest::newRow("numero antes que texto") << "99999" << "abc" << -1;
        QTest::newRow("textos por bytes") << "abc" << "abd" << -1;
    }
    void orden_por_valor()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, orden);
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        QCOMPARE(compararTextoDecimal(std::string_view(x.constData(), size_t(x.size())), std::string_view(y.constData(), size_t(y.size()))),
                 orden);
        // Swapping the sides must flip the sign, which a sort depends on. The QStrings are passed
        // directly here, so this call form is tested as well.
        QCOMPARE(compararTextoDecimal(b, a), -orden);
    }
};

// Registered with the plain macro, not the DB one, as these tests open no connection.
LIBRANTA_TEST(PruebaTextoDecimal)

// Rates written and read back to their last digit, and BIGINT sums whole,
// on both engines.
class PruebaNumericos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-numericos")};

    // Goes through the dialect so that each engine gets its own form of NUMERIC. Dos has a
    // default, so a row can leave it out while another column is tested.
    void crearTasas()
    {
        c.ejecutar(c.dialecto().traducirEsquema(
            QStringLiteral("CREATE TABLE TASA (Id INTEGER NOT NULL PRIMARY KEY, Seis NUMERIC(18,6), Doce NUMERIC(18,12), "
                           "Dos NUMERIC(5,2) NOT NULL DEFAULT 0, Cero NUMERIC(5,0))")));
    }

private slots:
    // With false the base comes without the program's tables; the tests create what they need.
    void init() { prueba::abrirBaseNueva(c, false); }
    void cleanup() { c.cerrar(); }

    void tasas_ida_y_vuelta_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("leido");
        // At scale 6 the column pads what was written: 2345678.905 comes back with three more
        // zeros.
        QTest::newRow("tasa de cambio") << "Seis" << "2345678.905" << "2345678.905000";
        // Eighteen digits are more than a double holds: near this value doubles lie about 0.000015
        // apart, so the last decimals would change if the rate passed through one.
        QTest::newRow("dieciocho cifras") << "Seis" << "123456789012.345678" << "123456789012.345678";
        // The largest value for NUMERIC(18,6). As a double it would round to 1000000000000, one
        // digit too many for the column.
        QTest::newRow("maxima") << "Seis" << "999999999999.999999" << "999999999999.999999";
        QTest::newRow("minima") << "Seis" << "-999999999999.999999" << "-999999999999.999999";
        QTest::newRow("pequena") << "Seis" << "0.000001" << "0.000001";
        QTest::newRow("negativa") << "Seis" << "-2345678.905" << "-2345678.905000";
        QTest::newRow("cero") << "Seis" << "0" << "0.000000";
        // Twelve decimals leave six whole digits, the other extreme of an 18-digit number.
        QTest::newRow("escala maxima") << "Doce" << "123456.789012345678" << "123456.789012345678";
        QTest::newRow("escala maxima pequena") << "Doce" << "0.000000000001" << "0.000000000001";
        QTest::newRow("porcentaje") << "Dos" << "12.5" << "12.50";
        QTest::newRow("sin decimales") << "Cero" << "16" << "16";
    }
    void tasas_ida_y_vuelta()
    {
        QFETCH(QString, columna);
        QFETCH(QString, escrito);
        QFETCH(QString, leido);
        crearTasas();
        const Decimal d = *Decimal::parse(escrito);
        // Bound as a Decimal, and as the text a column list binds.
        c.ejecutar(QStringLiteral("INSERT INTO TASA (Id, %1) VALUES (1, ?)").arg(columna), {QVariant::fromValue(d)});
        // Both ways of binding must store the same value, so the loop below expects one text from
        // either row.
        c.ejecutar(QStringLiteral("INSERT INTO TASA (Id, %1) VALUES (2, ?)").arg(columna), {d.toString()});
        Recordset r = c.consultar(QStringLiteral("SELECT %1 FROM TASA ORDER BY Id").arg(columna));
        QCOMPARE(r.cantidad(), 2);
        QCOMPARE(r.columna(0).tipo, TipoColumna::Numerico);
        for (int i = 0; i < 2; ++i) {
            const QVariant v = r.valor(i, 0);
            // The type is checked besides the text: a double that happened to print alike would
            // have lost its exactness already.
            QCOMPARE(v.metaType().id(), int(QMetaType::QString));
            QCOMPARE(v.toString(), leido);
            QVERIFY(*Decimal::desdeVariant(v) == d);
        }
        // Equal to its value bound again.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TASA WHERE %1 = ?").arg(columna), {QVariant::fromValue(d)}).toInt(), 2);
    }

    void monto_por_la_tasa_leida()
    {
        // Replaces the base that init opened on this connection; cleanup closes whichever is open.
        prueba::abrirBaseNueva(c); // the program's own schema: TRM.Valor NUMERIC(18,6)
        c.ejecutar(QStringLiteral("INSERT INTO TRM (Ano, Mes, Valor) VALUES (?, ?, ?)"),
                   {2026, 1, QVariant::fromValue(*Decimal::parse(QStringLiteral("2345678.905")))});
        const auto tasa = Decimal::desdeVariant(c.valor(QStringLiteral("SELECT Valor FROM TRM WHERE Ano = ? AND Mes = ?"), {2026, 1}));
        QVERIFY(tasa);
        // One unit times 2345678.905 leaves half a cent, which rounds up to .91. A rate read even
        // slightly low would give .90.
        QCOMPARE(Monto::unidades(1).por(*tasa).formatear(), QStringLiteral("2,345,678.91"));
    }

    void orden_y_comparaciones_por_valor()
    {
        crearTasas();
        // The index is the Id, so rows 1 and 4 hold one value written in two ways.
        const char* valores[] = {"10", "9.5", "-1", "100", "9.50"};
        for (int i = 0; i < 5; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO TASA (Id, Dos) VALUES (?, ?)"), {i, QVariant::fromValue(*Decimal::parse(QString::fromLatin1(valores[i])))});
        // Runs the query and joins its first column with blanks. Everything is printed with two
        // decimals, so the scale an engine gives an aggregate does not matter. The column must
        // hold numbers and no nulls, as the parsed value is used unchecked.
        auto columna = [&](const QString& sql, const QVariantList& p = {}) {
            QStringList l;
            Recordset r = c.consultar(sql, p);
            for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
                l << Decimal::desdeVariant(r.valor(0))->toString(2);
            return l.join(QLatin1Char(' '));
        };
        // Sorted as text, 10.00 and 100.00 would come before 9.50.
        QCOMPARE(columna(QStringLiteral("SELECT Dos FROM TASA ORDER BY Dos, Id")), QStringLiteral("-1.00 9.50 9.50 10.00 100.00"));
        // Decimal(96, 1) is 9.6, which leaves out both 9.50 rows. Compared as texts, "10" would
        // fall below it and be lost.
        QCOMPARE(columna(QStringLiteral("SELECT Dos FROM TASA WHERE Dos > ? ORDER BY Dos"), {QVariant::fromValue(Decimal(96, 1))}),
                 QStringLiteral("10.00 100.00"));
        QCOMPARE(columna(QStringLiteral("SELECT MIN(Dos) FROM TASA")), QStringLiteral("-1.00"));
        QCOMPARE(columna(QStringLiteral("SELECT MAX(Dos) FROM TASA")), QStringLiteral("100.00"));
        // 10 + 9.5 - 1 + 100 + 9.5 = 128.
        QCOMPARE(columna(QStringLiteral("SELECT SUM(Dos) FROM TASA")), QStringLiteral("128.00"));
        // Five rows but four values, as 9.5 and 9.50 count once.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(DISTINCT Dos) FROM TASA")).toInt(), 4);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TASA WHERE Dos = ?"), {QStringLiteral("9.5")}).toInt(), 2);
        // The recordset sorts and finds by value too.
        Recordset r = c.consultar(QStringLiteral("SELECT Id, Dos FROM TASA"));
        // By value downwards: 100 (3), 10 (0), the two 9.5 (1 and 4, the tie settled by Id) and -1
        // (2).
        r.ordenar(QStringLiteral("Dos DESC, Id"));
        QStringList ids;
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
            ids << r.texto(QStringLiteral("Id"));
        QCOMPARE(ids.join(QLatin1Char(' ')), QStringLiteral("3 0 1 4 2"));
        // The loop above left the recordset at its end, so the search cannot depend on the current
        // row. It stops at the first match in sorted order, Id 1.
        QVERIFY(r.buscar(QStringLiteral("Dos"), QStringLiteral("9.5")));
        QCOMPARE(r.entero(QStringLiteral("Id")), 1);
        // Id 3 lies above the row just found, so this search must look from the top again. A plain
        // int serves as the value sought.
        QVERIFY(r.buscar(QStringLiteral("Dos"), 100));
        QCOMPARE(r.entero(QStringLiteral("Id")), 3);
    }

    void sumas_de_bigint_enteras()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE MOV (Id INTEGER NOT NULL PRIMARY KEY, Debe BIGINT, Mes SMALLINT)"));
        const qint64 grande = 3000000000LL; // 30,000,000.00 in cents: beyond 32 bits
        // Three rows in one month, so the group's sum is 9,000,000,000 cents.
        for (int i = 0; i < 3; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO MOV (Id, Debe, Mes) VALUES (?, ?, ?)"), {i, QVariant::fromValue(Monto::centimos(grande)), 1});
        // PostgreSQL gives the SUM of a BIGINT as NUMERIC, while MAX keeps BIGINT. Total must
        // therefore read as a whole amount and a whole integer from either type.
        Recordset r = c.consultar(QStringLiteral("SELECT Mes, SUM(Debe) AS Total, MAX(Debe) AS Mayor, COUNT(*) AS N FROM MOV GROUP BY Mes"));
        QCOMPARE(r.monto(QStringLiteral("Total")).centimos(), 3 * grande);
        QCOMPARE(r.entero(QStringLiteral("Total")), 3 * grande);
        QCOMPARE(r.monto(QStringLiteral("Mayor")).centimos(), grande);
        QCOMPARE(r.entero(QStringLiteral("N")), 3);
        QCOMPARE(c.valor(QStringLiteral("SELECT SUM(Debe) FROM MOV")).toLongLong(), 3 * grande);
        // Arithmetic on the sum with a bound amount must stay exact as well: 8,999,999,999.
        QCOMPARE(c.valor(QStringLiteral("SELECT SUM(Debe) - ? FROM MOV"), {QVariant::fromValue(Monto::centimos(1))}).toLongLong(),
                 3 * grande - 1);
    }
};

LIBRANTA_DB_TEST(PruebaNumericos)

namespace {

// A cell as the Qt driver handed it over, brought to the form of its
// column's type class: what every reader got before the native read.
QVariant comoAntes(const QVariant& v, TipoColumna t)
{
    // Returned untouched, since converting a null would turn it into a 0 or an empty date.
    if (v.isNull())
        return v;
    switch (t) {
    case TipoColumna::Fecha:
        // A date that arrives as text counts by its first ten characters: '2024-02-29 más' gives
        // 29 February, and '2024-02-30' an invalid date. A value of another type passes as it
        // came.
        if (v.metaType().id() == QMetaType::QString)
            return QDate::fromString(v.toString().left(10), Qt::ISODate);
        return v;
    case TipoColumna::FechaHora:
        if (v.metaType().id() == QMetaType::QString) {
            // The ISO form wants a T between date and time. Nineteen characters reach the seconds,
            // so a fraction is dropped.
            QString s = v.toString();
            s.replace(QLatin1Char(' '), QLatin1Char('T'));
            QDateTime d = QDateTime::fromString(s.left(19), Qt::ISODate);
            // When the whole does not parse, the date alone is taken, at midnight; if that fails
            // too, the result stays invalid.
            if (!d.isValid())
                d = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
            return d;
        }
        return v;
    case TipoColumna::Entero8:
    case TipoColumna::Entero16:
    case TipoColumna::Entero32:
        // A value beyond 32 bits (SQLite keeps one in any INTEGER column)
        // is handed over whole now, where it used to be cut.
        if (v.metaType().id() == QMetaType::LongLong && v.toLongLong() != qint64(int(v.toLongLong())))
            return v;
        // The three small integer classes are all handed over as Int, and a text that is no number
        // becomes 0.
        return v.metaType().id() == QMetaType::Int ? v : QVariant(v.toInt());
    case TipoColumna::Entero64: return v.metaType().id() == QMetaType::LongLong ? v : QVariant(v.toLongLong());
    case TipoColumna::Booleano: return QVariant(v.toBool());
    default: return v;
    }
}

// Stricter than QVariant's own comparison, which may convert one side to match the other.
bool mismoValor(const QVariant& a, const QVariant& b)
{
    // Two nulls are the same whatever type they carry; a null and a value never are.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.metaType() != b.metaType())
        return false;
    // NaN is not equal even to itself, so a correctly read one would otherwise count as a
    // difference.
    if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    // Two QDateTime are equal when they name the same instant, so the time spec is compared
    // separately to tell local time from UTC.
    if (a.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime() && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
    return a == b;
}

} // namespace

// The native read hands over what the Qt driver did, cell by cell and type
// by type; only NUMERIC values (exact text) and integer expressions on
// SQLite (whole 64-bit values) differ, on purpose.
class PruebaLecturaNativa : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-lectura")};

    // Chains both comparisons for one SQL text: the recordset is proved against the driver first
    // and then serves as the reference for the row-by-row reader.
    void compararConDriver(const QString& sql)
    {
        leerComoElDriver(sql);
        // A failed check returns only from the helper it stands in, so the failure has to be asked
        // for here before going on.
        if (QTest::currentTestFailed())
            return;
        // The driver's query is gone: the connection is free again.
        try {
            // An engine error is caught to report the engine's own text as the failure.
            compararFilaAFila(sql);
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(e.texto()));
        }
    }

    void leerComoElDriver(const QString& sql)
    {
        // Read whole before the driver starts, so the two results never share the connection
        // half-read.
        const Recordset r = c.consultar(sql);
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        QCOMPARE(r.columnas(), q.record().count());
        // Rows are counted by hand, as a forward-only query need not know its size.
        int fila = 0;
        while (q.next()) {
            // Stops before reading past the recordset if the driver has more rows; the count after
            // the loop catches the opposite case.
            QVERIFY(fila < r.cantidad());
            for (int i = 0; i < r.columnas(); ++i) {
                QCOMPARE(r.columna(i).nombre, q.record().fieldName(i));
                const TipoColumna t = r.columna(i).tipo;
                // Exact text differs from the driver's form on purpose, so only the column's name
                // is compared for these.
                if (t == TipoColumna::Numerico)
                    continue;
                const QVariant esperado = comoAntes(q.value(i), t);
                const QVariant leido = r.valor(fila, i);
                QVERIFY2(mismoValor(leido, esperado),
                         qPrintable(QStringLiteral("%1, fila %2, columna %3: %4 (%5) en vez de %6 (%7)")
                                        .arg(sql).arg(fila).arg(r.columna(i).nombre, leido.toString(),
                                                                 QString::fromLatin1(leido.typeName()), esperado.toString(),
                                                                 QString::fromLatin1(esperado.typeName()))));
            }
            ++fila;
        }
        QCOMPARE(fila, r.cantidad());
    }

    // The row-by-row reader gives every cell as the Recordset does: value
    // and type, text, null.
    void compararFilaAFila(const QString& sql)
    {
        const Recordset r = c.consultar(sql);
        qint64 fila = 0;
        // A failed check inside the callback returns from that call only. The reading goes on, but
        // fila stays behind, so later rows report failures too.
        const qint64 n = c.recorrer(sql, {}, [&](const FilaLeida& f) {
            QCOMPARE(f.numero(), fila);
            QCOMPARE(f.columnas(), r.columnas());
            for (int i = 0; i < r.columnas(); ++i) {
                QCOMPARE(f.definicion()[i].nombre, r.columna(i).nombre);
                QCOMPARE(int(f.definicion()[i].tipo), int(r.columna(i).tipo));
                // The row number from the callback's own count is used, which the check on
                // numero() has just matched, counting from 0.
                const QVariant esperado = r.valor(int(fila), i);
                const QVariant leido = f.valor(i);
                // Types must agree even on nulls here, which mismoValor alone would let pass.
                QVERIFY2(leido.metaType() == esperado.metaType() && leido.isNull() == esperado.isNull()
                             && (leido.isNull() || mismoValor(leido, esperado)),
                         qPrintable(QStringLiteral("%1, fila %2, columna %3: %4 (%5) en vez de %6 (%7)")
                                        .arg(sql).arg(fila).arg(r.columna(i).nombre, leido.toString(),
                                                                 QString::fromLatin1(leido.typeName()), esperado.toString(),
                                                                 QString::fromLatin1(esperado.typeName()))));
                const QString t = r.texto(int(fila), i);
                QCOMPARE(f.texto(i), t);
                // QString compares null and empty as equal, so this separate check is what tells a
                // NULL name from an empty one.
                QCOMPARE(f.texto(i).isNull(), t.isNull());
                QCOMPARE(f.esNulo(i), esperado.isNull());
                // An empty optional proves nothing and is let through; one with a number must
                // stand on an integer cell and match it.
                if (const std::optional<qint64> e = f.entero(i)) {
                    QVERIFY(esperado.metaType().id() == QMetaType::Int || esperado.metaType().id() == QMetaType::LongLong);
                    QCOMPARE(*e, esperado.toLongLong());
                }
            }
            ++fila;
        });
        QCOMPARE(n, qint64(r.cantidad()));
        QCOMPARE(fila, qint64(r.cantidad()));
    }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        // The types in braces are left for the dialect to replace with each engine's own.
        c.ejecutar(c.dialecto().traducirEsquema(QStringLiteral(
            "CREATE TABLE T (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Nombre VARCHAR(60), Fijo CHAR(5), Monto BIGINT, "
            "Fecha DATE, Momento TIMESTAMP, Flag {TINYINT}, Corto SMALLINT, Largo INTEGER, Real DOUBLE PRECISION, Foto {BLOB})")));
        // A holds extremes and awkward characters, B nulls in all but its key, C zeros, empties
        // and early dates. A null QString and an empty one stand for NULL and '' respectively. The
        // byte array gives its length, since its first byte is zero and would end it.
        const QVariantList filas[] = {
            {QStringLiteral("A"), QStringLiteral("ñandú € O'Brien\t\"x\""), QStringLiteral("ab"), QVariant::fromValue(Monto::centimos(-123456789012LL)),
             QDate(2024, 2, 29), QDateTime(QDate(2026, 12, 16), QTime(23, 59, 58)), 1, -32768, 2147483647, 0.1,
             QByteArray("\x00\x01\xff", 3)},
            {QStringLiteral("B"), QString(), QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant(), QVariant()},
            {QStringLiteral("C"), QStringLiteral(""), QStringLiteral("12345"), QVariant::fromValue(Monto::centimos(0)), QDate(1, 1, 1),
             QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 0, 0, -1, -1e300, QByteArray("")},
        };
        // The insert names no columns, so the eleven values must follow the order of the CREATE
        // TABLE.
        for (const QVariantList& f : filas)
            c.ejecutar(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), f);
    }
    void cleanup() { c.cerrar(); }

    void tipos_de_columna_como_el_driver()
    {
        compararConDriver(QStringLiteral("SELECT * FROM T ORDER BY Codigo"));
        // Aggregates and expressions are not plain columns of the table, so their type must be
        // found another way; the null row B goes through them too.
        compararConDriver(QStringLiteral("SELECT Codigo, COUNT(*) AS N, MAX(Fecha) AS F, MIN(Nombre) AS M, Largo - 1 AS L FROM T "
                                         "GROUP BY Codigo, Largo ORDER BY Codigo"));
        // With no rows only the columns are left to compare: their number with the driver, and a
        // count of zero in both readers.
        compararConDriver(QStringLiteral("SELECT * FROM T WHERE Codigo = 'nadie'"));
    }

    void valores_raros_como_el_driver()
    {
        if (prueba::motor() == Motor::SQLite) {
            // SQLite keeps whatever it is given, whatever the column says.
            c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre, Fecha, Momento, Largo, Corto, Real, Foto) VALUES "
                                      "('D', 12, '2024-02-30', '2024-02-29T10:11:12', 'abc', 3.7, 5, 'texto'), "
                                      "('E', X'00FF', 'basura', '2024-02-29 10:11', '12', '7', 'x', 3), "
                                      "('F', 1.5, 20240229, '2024-02-29', 1e10, NULL, NULL, NULL), "
                                      "('G', NULL, '2024-02-29 más', '2024-13-01 00:00:00', NULL, NULL, NULL, NULL)"));
            // Takes only the rows just added, leaving out the three from init.
            compararConDriver(QStringLiteral("SELECT * FROM T WHERE Codigo >= 'D' ORDER BY Codigo"));
        } else {
            // One row of types the table does not have: infinite and BC dates, fractions of a
            // second, a time zone, arrays and JSON among them.
            compararConDriver(QStringLiteral(
                "SELECT 1::int2 AS a, 3000000000::int8 AS b, 2.5::float8 AS c, 'NaN'::float8 AS d, '-Infinity'::float4 AS e, "
                "'infinity'::date AS f, DATE '0044-03-15 BC' AS g, TIMESTAMP '2026-12-16 23:59:58.123456' AS h, "
                "TIMESTAMP '2026-12-16 23:59:58.5' AS i, TIMESTAMPTZ '2026-12-16 23:59:58+03' AS j, 'infinity'::timestamp AS k, "
                "TIME '10:11:12' AS l, 5::oid AS m, '1 day'::interval AS n, true AS o, false AS p, NULL::text AS q, "
                "'\\x00ff'::bytea AS r, 'ab '::char(4) AS s, ARRAY[1,2] AS t, '{\"a\": 1}'::json AS u"));
        }
    }

    // The smallest 64-bit integer has no positive counterpart, so abs fails on it, and only at row
    // 500. It is written as a subtraction because its digits without the sign do not fit.
    void error_a_mitad_del_resultado()
    {
        // Row 500 fails after 499 were read: the failure is the answer, no
        // partial result, and the connection goes on.
        QString sql = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "SELECT i, abs(CASE WHEN i = 500 THEN -9223372036854775807 - 1 ELSE i END) AS a FROM n");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.consultar(sql));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
        // No row reaches 5000, so the same query now runs to its end and gives all 1000.
        QCOMPARE(c.consultar(sql.replace(QStringLiteral("i = 500"), QStringLiteral("i = 5000"))).cantidad(), 1000);
    }

    void fila_a_fila_errores()
    {
        // A failure at row 500 is thrown after the rows before it were
        // handed over; the connection goes on.
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "SELECT i, abs(CASE WHEN i = 500 THEN -9223372036854775807 - 1 ELSE i END) AS a FROM n");
        qint64 vistas = 0;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.recorrer(sql, {}, [&](const FilaLeida&) { ++vistas; }));
        // Only an upper bound: at most 499 rows can come before the one that fails.
        QVERIFY(vistas < 500);
        // What the caller throws ends the reading and comes back to it once
        // the connection is free; a statement on the connection meanwhile is
        // refused.
        struct Alto {};
        vistas = 0;
        // At row A the callback tries a statement and is refused, yet the reading continues; at
        // row B it throws, so C is never handed over.
        QVERIFY_THROWS_EXCEPTION(Alto, c.recorrer(QStringLiteral("SELECT Codigo FROM T WHERE Codigo >= ? ORDER BY Codigo"),
                                                  {QStringLiteral("A")}, [&](const FilaLeida& f) {
                                                      if (++vistas == 2)
                                                          throw Alto{};
                                                      QVERIFY_THROWS_EXCEPTION(ErrorBD, c.valor(QStringLiteral("SELECT 1")));
                                                      QCOMPARE(f.texto(0), QStringLiteral("A"));
                                                  }));
        QCOMPARE(vistas, 2);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
        QStringList codigos;
        // The column is found as 'codigo' though the query says Codigo, so the lookup ignores
        // case. The return value is the number of rows handed over, B and C.
        QCOMPARE(c.recorrer(QStringLiteral("SELECT Codigo FROM T WHERE Codigo >= ? ORDER BY Codigo"), {QStringLiteral("B")},
                            [&](const FilaLeida& f) { codigos << f.texto(f.indiceColumna(QStringLiteral("codigo"))); }),
                 qint64(2));
        QCOMPARE(codigos, QStringList({QStringLiteral("B"), QStringLiteral("C")}));
        // A repeated text down the rows is one shared string.
        QString antes;
        // Compares the addresses of the characters, not the texts. Holding the previous row's
        // string in antes keeps its buffer alive, so an equal address cannot be a reused one.
        bool compartido = true;
        c.recorrer(QStringLiteral("SELECT 'igual' AS x FROM T"), {}, [&](const FilaLeida& f) {
            const QString t = f.texto(0);
            if (f.numero() > 0)
                compartido = compartido && t.constData() == antes.constData();
            antes = t;
        });
        QVERIFY(compartido);
    }

    void una_sentencia_a_la_vez()
    {
        // A second statement after the first is refused, never skipped.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES (?); DELETE FROM T"), {QStringLiteral("Z")}));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.consultar(QStringLiteral("SELECT Codigo FROM T WHERE Codigo = ?; DELETE FROM T"), {QStringLiteral("A")}));
        // Still three: neither the new row nor the DELETE of either call took effect.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
        // A closing semicolon or comment is no second statement.
        QCOMPARE(c.ejecutar(QStringLiteral("UPDATE T SET Nombre = ? WHERE Codigo = 'C'; -- fin"), {QStringLiteral("x")}), 1);
    }

    void plan_por_valores()
    {
        // A read planned by its values gives the rows the prepared one
        // gives, run after run (past the server's five custom plans), and
        // leaves no statement prepared on the server; the prepared one
        // stays prepared.
        const QString guardada = QStringLiteral("SELECT Codigo, Monto FROM T WHERE Codigo >= ? ORDER BY Codigo");
        // Differs from the stored query by its operator alone, which lets the counts at the end
        // tell the two statements apart.
        const QString porValores = QStringLiteral("SELECT Codigo, Monto FROM T WHERE Codigo <= ? ORDER BY Codigo");
        // Eight runs, to pass the five after which the server may switch to a generic plan.
        for (int i = 0; i < 8; ++i) {
            const Recordset a = c.consultar(guardada, {QStringLiteral("B")});
            const Recordset b = c.consultar(porValores, {QStringLiteral("C")}, Plan::PorValores);
            QCOMPARE(a.cantidad(), 2);
            QCOMPARE(b.cantidad(), 3);
            QCOMPARE(b.valor(0, 1).toLongLong(), -123456789012LL);
            // C is the third row of one result and the second of the other.
            QCOMPARE(b.valor(2, 0).toString(), a.valor(1, 0).toString());
            QStringList vistos;
            QCOMPARE(c.recorrer(porValores, {QStringLiteral("A")}, [&](const FilaLeida& f) { vistos << f.texto(0); },
                                Plan::PorValores),
                     qint64(1));
            QCOMPARE(vistos, QStringList{QStringLiteral("A")});
            // Nothing compares as less than or equal to a null, so no row comes back and the value
            // is an empty QVariant.
            QCOMPARE(c.valor(porValores, {QString()}, Plan::PorValores), QVariant());
        }
        if (prueba::motor() != Motor::PostgreSQL)
            return;
        // The server stores a placeholder as $1. The pattern is bound rather than written in, so
        // this query's own text does not match it.
        const QString preparadas = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?");
        // One entry after eight runs shows that the statement is reused, not prepared anew.
        QCOMPARE(c.valor(preparadas, {QStringLiteral("%Codigo >= $1%")}).toInt(), 1);
        QCOMPARE(c.valor(preparadas, {QStringLiteral("%Codigo <= $1%")}).toInt(), 0);
    }

    void filas_compactas()
    {
        // 20,000 rows of a code, an amount and a date: held in little more
        // than the engine's own bytes, not a QVariant per cell.
        constexpr int Filas = 20000;
        c.ejecutar(QStringLiteral("CREATE TABLE G (Cuenta VARCHAR(12), Monto BIGINT, Fecha DATE)"));
        // Fills the values of row i, counted from 0. The 500 codes repeat down the table and are
        // twelve characters long, the column's full width: '1101' and the number padded to eight.
        c.escribirLote(QStringLiteral("INSERT INTO G (Cuenta, Monto, Fecha) VALUES (?, ?, ?)"), Filas, [](qint64 i, QVariantList& v) {
            v << QStringLiteral("1101%1").arg(i % 500, 8, 10, QLatin1Char('0')) << QVariant::fromValue(Monto::centimos(i))
              << QDate(2026, 1, 1).addDays(i % 365);
        });
        const Recordset r = c.consultar(QStringLiteral("SELECT Cuenta, Monto, Fecha FROM G"));
        QCOMPARE(r.cantidad(), Filas);
        // 48 bytes a row, 960,000 in all, for three cells with their bookkeeping.
        QVERIFY2(r.bytesDatos() < qsizetype(Filas) * 48, qPrintable(QString::number(r.bytesDatos())));
        // The last row is i = 19999: its code is 19999 % 500 = 499, and its date 289 days after 1
        // January.
        QCOMPARE(r.valor(Filas - 1, 0).toString(), QStringLiteral("110100000499"));
        QCOMPARE(r.valor(Filas - 1, 1).toLongLong(), Filas - 1);
        QCOMPARE(r.valor(Filas - 1, 2).toDate(), QDate(2026, 1, 1).addDays((Filas - 1) % 365));
    }
};

LIBRANTA_DB_TEST(PruebaLecturaNativa)
#include "lecturas_test.moc"
