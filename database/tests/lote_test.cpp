#include "database/conexion.h"
#include "testkit/prueba.h"

using namespace lib;

// Many rows of one statement at once: every value as a single write would
// store it, all rows or none.
class PruebaLote : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-lote")};

    const QString insertar = QStringLiteral("INSERT INTO L (Id, Texto, Monto, Tasa, Fecha, Momento, Flag, Datos) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

    int filas() { return c.valor(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(); }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        c.ejecutar(c.dialecto().traducirEsquema(QStringLiteral(
            "CREATE TABLE L (Id INTEGER NOT NULL PRIMARY KEY, Texto VARCHAR(60), Monto BIGINT, Tasa NUMERIC(18,6), Fecha DATE, "
            "Momento TIMESTAMP, Flag SMALLINT, Datos {BLOB})")));
    }
    void cleanup() { c.cerrar(); }

    void valores_como_una_escritura()
    {
        // Texts COPY's text form must escape, nulls, and every bound type.
        const QString raro = QStringLiteral("tab\tsalto\nretorno\r barra\\N \\\\ 'comilla' ñ €");
        const QVector<QVariantList> lote = {
            {1, raro, QVariant::fromValue(Monto::centimos(-123456789012LL)), QVariant::fromValue(*Decimal::parse(QStringLiteral("2345678.905"))),
             QDate(2024, 2, 29), QDateTime(QDate(2026, 12, 16), QTime(23, 59, 58)), true, QByteArray("\x00\\\t\xff", 4)},
            {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {3, QStringLiteral(""), QVariant::fromValue(Monto::centimos(0)), QStringLiteral("0.5"), QDate(1, 1, 1),
             QDateTime(QDate(2000, 1, 1), QTime(0, 0)), false, QByteArray("")},
        };
        QCOMPARE(c.escribirLote(insertar, lote), 3);
        // The same rows one at a time, for comparison.
        for (QVariantList f : lote) {
            f[0] = f[0].toInt() + 10;
            c.ejecutar(insertar, f);
        }
        Recordset r = c.consultar(QStringLiteral("SELECT * FROM L ORDER BY Id"));
        QCOMPARE(r.cantidad(), 6);
        for (int i = 0; i < 3; ++i)
            for (int k = 1; k < r.columnas(); ++k) {
                const QVariant lote = r.valor(i, k), una = r.valor(i + 3, k);
                QVERIFY2(lote.isNull() == una.isNull() && (lote.isNull() || lote == una),
                         qPrintable(QStringLiteral("fila %1, %2: %3 / %4").arg(i).arg(r.columna(k).nombre, lote.toString(), una.toString())));
            }
        QCOMPARE(r.texto(QStringLiteral("Texto")), raro);
        QCOMPARE(r.valor(QStringLiteral("Datos")).toByteArray(), QByteArray("\x00\\\t\xff", 4));
        QCOMPARE(r.valor(QStringLiteral("Tasa")).toString(), QStringLiteral("2345678.905000"));
        r.moverSiguiente();
        QVERIFY(r.esNulo(QStringLiteral("Texto")));
        r.moverSiguiente();
        QCOMPARE(r.valor(QStringLiteral("Texto")).toString(), QString(QLatin1String("")));
        QVERIFY(!r.esNulo(QStringLiteral("Texto")));
    }

    void todas_o_ninguna()
    {
        c.ejecutar(QStringLiteral("INSERT INTO L (Id) VALUES (7)"));
        auto fila = [](qint64 i, QVariantList& v) {
            v << int(i) << QStringLiteral("fila") << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
        };
        // Row 7 is there already: the batch, in a transaction of its own, leaves nothing.
        try {
            c.escribirLote(insertar, 10, fila);
            QFAIL("duplicate accepted");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.tipo(), TipoErrorBD::Duplicado);
        }
        QVERIFY(!c.enTransaccion());
        QCOMPARE(filas(), 1);
        // A failure in the caller's values leaves nothing either, and the
        // connection works on.
        try {
            c.escribirLote(insertar, 1000, [](qint64 i, QVariantList& v) {
                if (i == 600)
                    throw std::runtime_error("valor imposible");
                v << int(i + 100) << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
            });
            QFAIL("no failure");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(filas(), 1);
        // A row short of values is refused.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.escribirLote(insertar, {{1, QStringLiteral("corta")}}));
        QCOMPARE(filas(), 1);
        // Inside the caller's transaction the rows go with it.
        {
            Transaccion t(c);
            QCOMPARE(c.escribirLote(insertar, 5, [](qint64 i, QVariantList& v) {
                         v << int(i + 20) << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
                     }),
                     5);
            QVERIFY(c.enTransaccion());
        }
        QCOMPARE(filas(), 1);
        // The connection takes no other statement while a batch is written.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.escribirLote(insertar, 1, [this](qint64, QVariantList& v) {
            v << c.valor(QStringLiteral("SELECT 1")) << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant()
              << QVariant();
        }));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 1);
    }

    void otras_sentencias_fila_a_fila()
    {
        constexpr int Filas = 700; // more than one round of pipelined statements
        QCOMPARE(c.escribirLote(insertar, Filas, [](qint64 i, QVariantList& v) {
                     v << int(i) << QStringLiteral("x") << QVariant::fromValue(Monto::centimos(i)) << QVariant() << QVariant()
                       << QVariant() << QVariant() << QVariant();
                 }),
                 Filas);
        // An UPDATE per row, and an insert that skips the keys it finds.
        QCOMPARE(c.escribirLote(QStringLiteral("UPDATE L SET Monto = Monto + ? WHERE Id = ?"), Filas,
                                [](qint64 i, QVariantList& v) { v << QVariant::fromValue(Monto::centimos(1)) << int(i % 350); }),
                 Filas);
        QCOMPARE(c.valor(QStringLiteral("SELECT SUM(Monto) FROM L")).toLongLong(), qint64(Filas) * (Filas - 1) / 2 + Filas);
        QCOMPARE(c.valor(QStringLiteral("SELECT Monto FROM L WHERE Id = 349")).toLongLong(), 349 + 2);
        const QString siFalta = c.dialecto().insertarSiFalta(QStringLiteral("L"), QStringLiteral("Id, Texto"), QStringLiteral("?, ?"),
                                                             QStringLiteral("Id"));
        QCOMPARE(c.escribirLote(siFalta, {{5, QStringLiteral("ya")}, {Filas, QStringLiteral("nueva")}}), 1);
        QCOMPARE(c.valor(QStringLiteral("SELECT Texto FROM L WHERE Id = ?"), {Filas}).toString(), QStringLiteral("nueva"));
        QCOMPARE(c.valor(QStringLiteral("SELECT Texto FROM L WHERE Id = 5")).toString(), QStringLiteral("x"));
        // A failing row in the middle: nothing of the batch stays.
        try {
            c.escribirLote(QStringLiteral("UPDATE L SET Id = ? WHERE Id = ?"), 300, [](qint64 i, QVariantList& v) {
                v << int(i == 290 ? 0 : 10000 + i) << int(i + 1);
            });
            QFAIL("duplicate accepted");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.tipo(), TipoErrorBD::Duplicado);
        }
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM L WHERE Id >= 10000")).toInt(), 0);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), Filas + 1);
    }

    void actualizacion_de_muchas_filas()
    {
        // 1,234 UPDATEs by key (statements of many rows on PostgreSQL): the
        // count and the changes are those of one UPDATE a row, a key given
        // twice counted and applied twice, a key not there nothing, and a
        // key longer than its column never taken for a shorter one.
        const QString largo = QStringLiteral("x").repeated(60);
        c.escribirLote(insertar, 1200, [&](qint64 i, QVariantList& v) {
            v << int(i) << (i == 3 ? largo : QStringLiteral("t%1").arg(i % 7)) << QVariant::fromValue(Monto::centimos(0)) << QVariant()
              << QDate(2026, 1, 1).addDays(int(i % 30)) << QVariant() << QVariant() << QVariant();
        });
        constexpr int Filas = 1234;
        auto clave = [&](qint64 i, QVariantList& v) {
            const int id = i == 500 ? 10 : i == 1001 ? 3 : int(i); // 10 twice in the first thousand; 3 with a longer text
            v << id << (id == 3 ? (i == 1001 ? largo + QLatin1Char('x') : largo) : QStringLiteral("t%1").arg(id % 7))
              << QDate(2026, 1, 1).addDays(id % 30);
        };
        const QString sql = QStringLiteral("UPDATE L SET Monto = Monto + 1, Flag = 1 WHERE Id = ? AND Texto = ? AND Fecha = ?");
        // Rows 0..1199 but 500 and 1001 found once, 10 once more; the
        // longer text and 1200..1233 (no such rows) not found.
        QCOMPARE(c.escribirLote(sql, Filas, clave), qint64(1199));
        QCOMPARE(c.valor(QStringLiteral("SELECT Monto FROM L WHERE Id = 10")).toLongLong(), 2);
        QCOMPARE(c.valor(QStringLiteral("SELECT Monto FROM L WHERE Id = 3")).toLongLong(), 1);
        QCOMPARE(c.valor(QStringLiteral("SELECT SUM(Monto) FROM L")).toLongLong(), 1199);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM L WHERE Flag = 1")).toInt(), 1198);
    }

    void insercion_si_falta_de_muchas_filas()
    {
        // 1,234 rows (statements of 1,000, 100, 10 and 1 rows on
        // PostgreSQL): keys already there, keys twice in the batch, and a
        // value made by the server count and stay as one insert a row would.
        c.escribirLote(insertar, {{7, QStringLiteral("antes"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                                  {1100, QStringLiteral("antes"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
        const QString siFalta = c.dialecto().insertarSiFalta(QStringLiteral("L"), QStringLiteral("Id, Texto, Monto, Fecha"),
                                                             QStringLiteral("?, ?, ?, ") + c.dialecto().hoy(), QStringLiteral("Id"));
        constexpr int Filas = 1234;
        auto id = [](qint64 i) { return int(i == 1233 ? 5 : i); }; // the last row repeats key 5
        QCOMPARE(c.escribirLote(siFalta, Filas,
                                [&](qint64 i, QVariantList& v) {
                                    v << id(i) << QStringLiteral("fila %1").arg(i) << QVariant::fromValue(Monto::centimos(i));
                                }),
                 qint64(Filas - 3));
        QCOMPARE(filas(), Filas - 1);
        QCOMPARE(c.valor(QStringLiteral("SELECT SUM(Monto) FROM L")).toLongLong(), qint64(Filas - 1) * (Filas - 2) / 2 - 7 - 1100);
        QCOMPARE(c.valor(QStringLiteral("SELECT Texto FROM L WHERE Id = 7")).toString(), QStringLiteral("antes"));
        QCOMPARE(c.valor(QStringLiteral("SELECT Texto FROM L WHERE Id = 5")).toString(), QStringLiteral("fila 5"));
        QCOMPARE(c.valor(QStringLiteral("SELECT Texto FROM L WHERE Id = 1232")).toString(), QStringLiteral("fila 1232"));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM L WHERE Fecha IS NULL")).toInt(), 2);
        // A failing row among them (a text too long, which only PostgreSQL
        // refuses): nothing of the batch stays.
        if (prueba::motor() == Motor::PostgreSQL) {
            QVERIFY_THROWS_EXCEPTION(ErrorBD, c.escribirLote(siFalta, 500, [](qint64 i, QVariantList& v) {
                v << int(5000 + i) << (i == 420 ? QStringLiteral("x").repeated(61) : QStringLiteral("ok")) << QVariant();
            }));
            QCOMPARE(filas(), Filas - 1);
        }
    }
};

LIBRANTA_DB_TEST(PruebaLote)
#include "lote_test.moc"
