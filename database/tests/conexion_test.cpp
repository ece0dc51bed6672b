/*
 * Exercises the connection and what hangs from it: bound values, recordsets, typed errors,
 * transactions, dialect expressions and migrations. Each test starts on a new database holding
 * only the table T, without the program's own schema, and works through the shared connection c.
 * Values go in as parameters and come back through a recordset or a single-value query, so writing
 * and reading are checked together. Where the engines may differ, the test takes its SQL from the
 * dialect or accepts either form of the answer.
 */
#include "database/conexion.h"
#include "database/migraciones.h"
#include "testkit/prueba.h"

using namespace lib;

// Data layer behaviour that must be the same on both engines.
class PruebaConexion : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-conexion")};

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        // The byte and binary types have no common name on both engines, so the dialect's names
        // replace the two marks before the statement runs.
        c.ejecutar(QStringLiteral("CREATE TABLE T (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Nombre VARCHAR(60), "
                                  "Monto BIGINT, Fecha DATE, Momento TIMESTAMP, Tasa NUMERIC(9,4), Flag {TINYINT}, "
                                  "Corto SMALLINT, Largo INTEGER, Foto {BLOB})").replace(QStringLiteral("{TINYINT}"), c.dialecto().tipoByte())
                       .replace(QStringLiteral("{BLOB}"), c.dialecto().tipoBinario()));
    }
    void cleanup() { c.cerrar(); }

    void parametros_ida_y_vuelta()
    {
        // A quote, a statement separator, a comment opening and a non-ASCII letter: the text only
        // survives if it is bound as a value and its encoding is kept both ways.
        const QString nombre = QStringLiteral("O'Brien; DROP TABLE T; --\"ñ");
        const QDate fecha(2024, 2, 29);
        const QDateTime momento(QDate(2026, 12, 16), QTime(23, 59, 58));
        // The amount does not fit in 32 bits, and the blob holds a zero byte, so its length of 3
        // is given explicitly; without it the array would end at the first zero.
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre, Monto, Fecha, Momento, Tasa, Flag, Foto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("A1"), nombre, QVariant::fromValue(Monto::centimos(-123456789012LL)), fecha, momento,
                    QStringLiteral("12.3456"), true, QByteArray("\x00\x01\xff", 3)});
        // An invalid QVariant is written as NULL, whatever the type of the column.
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre, Monto, Fecha) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("A2"), QVariant(), QVariant(), QVariant()});
        // ORDER BY puts A1 on the first row and the row of NULLs on the second, which the reads
        // below count on.
        Recordset r = c.consultar(QStringLiteral("SELECT * FROM T WHERE Nombre = ? OR Codigo = ? ORDER BY Codigo"),
                                  {nombre, QStringLiteral("A2")});
        QCOMPARE(r.cantidad(), 2);
        // Columns are found by name without regard to case, as "nombre" and "MONTO" show.
        QCOMPARE(r.texto(QStringLiteral("nombre")), nombre);
        QCOMPARE(r.monto(QStringLiteral("MONTO")).centimos(), -123456789012LL);
        QCOMPARE(r.fecha(QStringLiteral("Fecha")), fecha);
        QCOMPARE(r.valor(QStringLiteral("Momento")).toDateTime(), momento);
        QCOMPARE(Decimal::desdeVariant(r.valor(QStringLiteral("Tasa")))->toString(), QStringLiteral("12.3456"));
        QCOMPARE(r.entero(QStringLiteral("Flag")), 1);
        QCOMPARE(r.valor(QStringLiteral("Foto")).toByteArray(), QByteArray("\x00\x01\xff", 3));
        r.moverSiguiente();
        QVERIFY(r.esNulo(QStringLiteral("Nombre")));
        QVERIFY(r.esNulo(QStringLiteral("Monto")));
        QVERIFY(r.esNulo(QStringLiteral("Fecha")));
        // A NULL read as text gives an empty string, so esNulo is the way to tell the two apart.
        QCOMPARE(r.texto(QStringLiteral("Nombre")), QString());
        // Moving on from the second and last row reaches eof, where there is no current row and a
        // read throws instead of giving an empty value.
        r.moverSiguiente();
        QVERIFY(r.eof());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.valor(0));
    }

    void tipos_de_columna()
    {
        // T is empty here, so the types have to come from the column descriptions and cannot be
        // guessed from values.
        Recordset r = c.consultar(QStringLiteral("SELECT Codigo, Monto, Fecha, Momento, Tasa, Flag, Corto, Largo, Foto FROM T"));
        QCOMPARE(r.columna(0).tipo, TipoColumna::Texto);
        QCOMPARE(r.columna(1).tipo, TipoColumna::Entero64);
        QCOMPARE(r.columna(2).tipo, TipoColumna::Fecha);
        QCOMPARE(r.columna(3).tipo, TipoColumna::FechaHora);
        QCOMPARE(r.columna(4).tipo, TipoColumna::Numerico);
        // An engine without a one-byte integer stores the flag in a two-byte one; both are
        // accepted.
        QVERIFY(r.columna(5).tipo == TipoColumna::Entero8 || r.columna(5).tipo == TipoColumna::Entero16);
        QCOMPARE(r.columna(6).tipo, TipoColumna::Entero16);
        QCOMPARE(r.columna(7).tipo, TipoColumna::Entero32);
        QCOMPARE(r.columna(8).tipo, TipoColumna::Binario);
    }

    void errores_tipificados()
    {
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES (?)"), {QStringLiteral("X")});
        try {
            c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES (?)"), {QStringLiteral("X")});
            QFAIL("duplicate accepted");
        } catch (const ErrorBD& e) {
            // The duplicate has a type of its own, apart from other integrity failures such as the
            // NULL key below, because the user gets a different message for it.
            QCOMPARE(e.tipo(), TipoErrorBD::Duplicado);
            QCOMPARE(mensajeGuardar(e), QStringLiteral("Registro duplicado!"));
            QVERIFY(!e.texto().isEmpty());
        }
        try {
            c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES (?)"), {QVariant()});
            QFAIL("null key accepted");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.tipo(), TipoErrorBD::Integridad);
            QCOMPARE(mensajeGuardar(e), QStringLiteral("Registros no se guardaron!"));
        }
        try {
            c.consultar(QStringLiteral("SELECT * FROM NOEXISTE"));
            QFAIL("missing table accepted");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.tipo(), TipoErrorBD::TablaInexistente);
        }
        // Never opened: running a statement on it must give the same kind of error as a failing
        // database.
        Conexion cerrada;
        QVERIFY_THROWS_EXCEPTION(ErrorBD, cerrada.ejecutar(QStringLiteral("SELECT 1")));
    }

    void transacciones()
    {
        {
            // The inner block ends the transaction's life before the count. The second Transaccion
            // also shows that the connection can begin a new one after a rollback.
            Transaccion t(c);
            c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES ('R')"));
            // destroyed without confirming: rolled back
        }
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
        Transaccion t(c);
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES ('C')"));
        t.confirmar();
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    }

    // What a transaction wrote, as the engine tells it: nothing for reads;
    // a table created is a write though it changes no rows, and its count
    // is 0, not that of the last statement that changed rows.
    void escrituras_de_la_transaccion()
    {
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES ('A')"));
        QVERIFY(!c.transaccionEscribio());   // no transaction
        Transaccion t(c);
        // The counter runs on from earlier statements, here the insert above, so the test compares
        // differences and not the value itself.
        const qint64 antes = c.filasCambiadas();
        c.consultar(QStringLiteral("SELECT * FROM T"));
        QVERIFY(!c.transaccionEscribio());
        QCOMPARE(c.ejecutar(QStringLiteral("CREATE TABLE U (A INTEGER)")), 0);
        QVERIFY(c.transaccionEscribio());
        QCOMPARE(c.filasCambiadas() - antes, 0);
        QCOMPARE(c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'x'")), 1);
        QCOMPARE(c.filasCambiadas() - antes, 1);
        // Rolling back ends the transaction, and with it the answer about what it wrote.
        t.revertir();
        QVERIFY(!c.transaccionEscribio());
    }

    void codigos_sin_distinguir_mayusculas()
    {
        // Stored from "j-123 " and looked up from "J-123": normalizing must give one text for
        // both, dropping the trailing blank and the difference in case.
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (?, 'uno')"), {normalizarCodigo(QStringLiteral("j-123 "))});
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM T WHERE Codigo = ?"), {normalizarCodigo(QStringLiteral("J-123"))}).toString(),
                 QStringLiteral("uno"));
        // Here the raw text is bound, lower case and with three trailing blanks. The dialect's
        // condition brings its own placeholder and does the matching in SQL.
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM T WHERE ") + c.dialecto().codigoIgual(QStringLiteral("Codigo")),
                         {QStringLiteral("j-123   ")}).toString(),
                 QStringLiteral("uno"));
        // A code differing only in case is the same key.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES (?)"), {normalizarCodigo(QStringLiteral("J-123"))}));
    }

    void dialecto()
    {
        const Dialecto& d = c.dialecto();
        // Two texts for the conversion to integer: '0042' gives 42, while '4x' is not a whole
        // number and gives 0 rather than 4 or an error.
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre, Fecha) VALUES ('K1', '0042', ?), ('K2', '4x', ?)"),
                   {QDate(2025, 3, 9), QDate(2025, 11, 1)});
        Recordset r = c.consultar(QStringLiteral("SELECT %1 AS Ano, %2 AS Mes, %3 AS Num, %4 AS Junto FROM T ORDER BY Codigo")
                                      .arg(d.ano(QStringLiteral("Fecha")), d.mes(QStringLiteral("Fecha")), d.textoAEntero(QStringLiteral("Nombre")),
                                           d.concatenar({QStringLiteral("Codigo"), QStringLiteral("'-'"), QStringLiteral("Nombre")})));
        QCOMPARE(r.entero(QStringLiteral("Ano")), 2025);
        QCOMPARE(r.entero(QStringLiteral("Mes")), 3);
        QCOMPARE(r.entero(QStringLiteral("Num")), 42);
        QCOMPARE(r.texto(QStringLiteral("Junto")), QStringLiteral("K1-0042"));
        r.moverSiguiente();
        QCOMPARE(r.entero(QStringLiteral("Num")), 0);
        // The current time may come back as a date and time or as text. For text, the blank
        // between date and time is replaced by T so that the ISO format can read it.
        const QDateTime ahora = c.valor(QStringLiteral("SELECT ") + d.ahora()).toDateTime().isValid()
            ? c.valor(QStringLiteral("SELECT ") + d.ahora()).toDateTime()
            : QDateTime::fromString(c.valor(QStringLiteral("SELECT ") + d.ahora()).toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        // Two minutes of tolerance cover the time between the two clock readings, but not a result
        // given in another time zone.
        QVERIFY(qAbs(ahora.secsTo(QDateTime::currentDateTime())) < 120);
        // K1 already exists, so nothing is inserted, 0 rows are reported and the old name stays;
        // no duplicate error is raised.
        QCOMPARE(c.ejecutar(d.insertarSiFalta(QStringLiteral("T"), QStringLiteral("Codigo, Nombre"), QStringLiteral("?, ?"), QStringLiteral("Codigo")),
                            {QStringLiteral("K1"), QStringLiteral("otro")}), 0);
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM T WHERE Codigo = 'K1'")).toString(), QStringLiteral("0042"));
        // The limit applies to the rows of the result, not to the rows counted: the single row
        // returned still says 2.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T") + d.limite(1)).toInt(), 2);
    }

    void recordset_orden_busqueda_requery()
    {
        const char* filas[][3] = {{"B", "Serie1", "2025-01-03"}, {"A", "Serie2", "2025-01-01"}, {"C", "Serie1", "2025-01-05"}, {"D", "serie2", "2025-01-09"}};
        for (auto& f : filas)
            c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre, Fecha) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QDate::fromString(QString::fromLatin1(f[2]), Qt::ISODate)});
        // Codigo is selected twice. Both columns are kept, and a lookup by name gives the first,
        // at index 0.
        Recordset r = c.consultar(QStringLiteral("SELECT Codigo, Nombre AS Serie, Fecha, Codigo FROM T WHERE Codigo <> ?"), {QStringLiteral("Z")});
        QCOMPARE(r.columnas(), 4); // duplicate names kept
        QCOMPARE(r.indiceColumna(QStringLiteral("codigo")), 0);
        // Serie1 holds C (5 January) and B (3 January), newest first; then "serie2" and "Serie2"
        // count as equal, so the date puts D (9 January) before A (1 January). A sort that told
        // case apart would give C, B, A, D.
        r.ordenar(QStringLiteral("Serie, Fecha DESC"));
        QStringList orden;
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
            orden << r.texto(QStringLiteral("Codigo"));
        QCOMPARE(orden, QStringList({QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("A")}));
        // The cursor is at eof after the loop, so a search has to start from the first row. In the
        // sorted order D is the first to match, again without regard to case.
        QVERIFY(r.buscar(QStringLiteral("Serie"), QStringLiteral("SERIE2")));
        QCOMPARE(r.texto(QStringLiteral("Codigo")), QStringLiteral("D"));
        // A search that finds nothing leaves the cursor at eof, not on the row it had before.
        QVERIFY(!r.buscar(QStringLiteral("Serie"), QStringLiteral("nada")));
        QVERIFY(r.eof());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.ordenar(QStringLiteral("NoExiste")));
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre, Fecha) VALUES ('E', 'Serie0', ?)"), {QDate(2020, 1, 1)});
        // Runs the query again with the value bound at first, and then sorts again: Serie0 comes
        // before Serie1, so E is first and current. The rejected sort above did not disturb the
        // earlier one.
        r.requery();
        QCOMPARE(r.cantidad(), 5);
        QCOMPARE(r.texto(QStringLiteral("Codigo")), QStringLiteral("E")); // sort kept
    }

    void migraciones()
    {
        // One migration may hold several statements; it counts as one in the result of
        // aplicarMigraciones.
        const QVector<Migracion> v1 = {{1, QStringLiteral("uno"), QStringLiteral("CREATE TABLE M1 (A INTEGER);\nINSERT INTO M1 VALUES (1);\n")}};
        QVector<Migracion> v2 = v1;
        // A comment before the statement and a type mark inside it must both get through: the mark
        // is replaced by the engine's binary type.
        v2.push_back({2, QStringLiteral("dos"), QStringLiteral("-- a comment\nCREATE TABLE M2 (B {BLOB});\nINSERT INTO M1 VALUES (2);\n")});
        QCOMPARE(aplicarMigraciones(c, v1), 1);
        QCOMPARE(aplicarMigraciones(c, v1), 0);
        // Version 1 is already recorded, so only version 2 runs. M1 then has two rows; a rerun of
        // version 1 would have failed on its CREATE TABLE.
        QCOMPARE(aplicarMigraciones(c, v2), 1); // from the older version
        QCOMPARE(aplicarMigraciones(c, v2), 0);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM M1")).toInt(), 2);
        QCOMPARE(versionesAplicadas(c), QVector<int>({1, 2}));
        // A failing migration leaves nothing of itself behind.
        QVector<Migracion> v3 = v2;
        // The first statement works and the second fails. That M1 still has two rows shows that
        // the row with 3 was rolled back, and version 3 is not recorded.
        v3.push_back({3, QStringLiteral("mala"), QStringLiteral("INSERT INTO M1 VALUES (3);\nINSERT INTO NOEXISTE VALUES (1);\n")});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, aplicarMigraciones(c, v3));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM M1")).toInt(), 2);
        QCOMPARE(versionesAplicadas(c), QVector<int>({1, 2}));
    }

    void esquema_del_programa_dos_veces()
    {
        // The new database has no migrations applied, so the first run must report all the
        // available ones and the second none.
        const int n = aplicarMigraciones(c);
        QCOMPARE(n, int(migracionesDisponibles().size()));
        QVERIFY(n >= 1);
        QCOMPARE(aplicarMigraciones(c), 0);
        QVERIFY(c.existeTabla(QStringLiteral("EMPRESA")));
    }

    void reemplazar_conserva_la_anterior_si_falla()
    {
        // This row marks the database in use: finding it after the failure proves that c still
        // talks to the same one.
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo) VALUES ('Q')"));
        // Starts from parameters that work and spoils only the database name, so the failure comes
        // from there on either engine.
        ParametrosConexion malo = prueba::ultimosParametros();
        malo.baseDatos = malo.motor == Motor::SQLite ? QStringLiteral("/no/such/folder/x.db") : QStringLiteral("no_existe_bd");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.reemplazar(malo));
        QVERIFY(c.abierta());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    }
};

LIBRANTA_DB_TEST(PruebaConexion)
#include "conexion_test.moc"
