#include <QElapsedTimer>

#include "database/conexion.h"
#include "database/errores.h"
#include "testkit/prueba.h"

using namespace lib;

// What a failure tells: its kind from the engine's own code, the step of
// the work, the Spanish message and the engine's words behind it; and the
// connection that the server dropped, opened again at the next operation.
class PruebaErrores : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-errores")};

    // The failure of `f`, which must fail.
    template <class F>
    ErrorBD fallo(F&& f)
    {
        try {
            f();
        } catch (const ErrorBD& e) {
            return e;
        }
        return ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("no falló"));
    }

    // A second connection to the same database, that waits `segundos` for
    // a lock.
    void abrirOtra(Conexion& b, int segundos = 30)
    {
        ParametrosConexion p = prueba::ultimosParametros();
        p.segundosEspera = segundos;
        b.abrir(p);
    }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        c.ejecutar(QStringLiteral("CREATE TABLE T (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Nombre TEXT)"));
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES ('A', 'a')"));
    }
    void cleanup() { c.cerrar(); }

    // A full disk: SQLite at the file's size limit, PostgreSQL's own code
    // for it. The step is named, then what to do; the engine's words are
    // the detail; nothing was written.
    void disco_lleno()
    {
        prueba::llenarDisco(c, QStringLiteral("T"));
        const ErrorBD e = fallo([this] {
            Paso paso(QStringLiteral("insertando las líneas del comprobante"));
            Transaccion t(c);
            c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (?, ?)"),
                       {QStringLiteral("B"), QString(200000, QLatin1Char('x'))});
            t.confirmar();
        });
        QCOMPARE(e.tipo(), TipoErrorBD::DiscoLleno);
        QCOMPARE(e.paso(), QStringLiteral("insertando las líneas del comprobante"));
        QCOMPARE(mensajeError(e), QStringLiteral("Error insertando las líneas del comprobante.\n"
                                                 "El disco está lleno: libere espacio y repita la operación. "
                                                 "No se guardó nada."));
        QVERIFY2(detalleError(e).contains(e.codigoNativo()) && detalleError(e).contains(e.texto()),
                 qPrintable(detalleError(e)));
        QVERIFY(!e.texto().isEmpty());
        // The save wording stays, the rest goes behind it.
        QCOMPARE(mensajeGuardar(e), QStringLiteral("Registros no se guardaron!"));
        QVERIFY(detalleGuardar(e).contains(QStringLiteral("insertando las líneas del comprobante")));
        QVERIFY(detalleGuardar(e).contains(QStringLiteral("El disco está lleno")));
        QVERIFY(detalleGuardar(e).contains(e.texto()));
        // Outside the step, no step; the connection goes on.
        QVERIFY(Paso::actual().isEmpty());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
        QVERIFY(fallo([this] { c.consultar(QStringLiteral("SELECT * FROM NOEXISTE")); }).paso().isEmpty());
    }

    // SQLite rolls the whole transaction back itself when the disk fills:
    // the guard's rollback after it keeps the failure that ended it.
    void disco_lleno_revertido_por_el_motor()
    {
        prueba::llenarDisco(c, QStringLiteral("T"));
        const ErrorBD e = fallo([this] {
            Transaccion t(c);
            try {
                c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (?, ?)"),
                           {QStringLiteral("B"), QString(200000, QLatin1Char('x'))});
            } catch (const ErrorBD&) {
                t.revertir();
                throw;
            }
            t.confirmar();
        });
        QCOMPARE(e.tipo(), TipoErrorBD::DiscoLleno);
        QVERIFY(!c.enTransaccion());
        // The connection goes on, with nothing of the failed work.
        Transaccion t(c);
        c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'b' WHERE Codigo = 'A'"));
        t.confirmar();
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    }

    // The engine's words: its cause alone, the same on both engines (of
    // PostgreSQL's report the primary message, no severity, no context),
    // behind the Spanish message and never in it; the rest of the report
    // follows them in the detail.
    void palabras_del_motor_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("causa"); // the engine's text, when both engines say it alike
        QTest::addColumn<QString>("informe"); // in PostgreSQL's detail
        QTest::newRow("clave duplicada") << "INSERT INTO T (Codigo, Nombre) VALUES ('A', 'b')" << int(TipoErrorBD::Duplicado)
                                         << "" << "=(A)";
        QTest::newRow("dato obligatorio") << "INSERT INTO T (Codigo, Nombre) VALUES (NULL, 'b')"
                                          << int(TipoErrorBD::Integridad) << "" << "";
        QTest::newRow("rechazo de una rutina") << "UPDATE T SET Nombre = 'z'" << int(TipoErrorBD::Otro)
                                               << "el registro está cerrado" << "PL/pgSQL";
    }
    void palabras_del_motor()
    {
        QFETCH(QString, sql);
        QFETCH(int, tipo);
        QFETCH(QString, causa);
        QFETCH(QString, informe);
        if (c.motor() == Motor::SQLite) {
            c.ejecutar(QStringLiteral("CREATE TRIGGER cerrado BEFORE UPDATE ON T "
                                      "BEGIN SELECT RAISE(ABORT, 'el registro está cerrado'); END"));
        } else {
            c.ejecutar(QStringLiteral("CREATE FUNCTION cerrado() RETURNS trigger AS $$ BEGIN "
                                      "RAISE EXCEPTION 'el registro está cerrado'; END $$ LANGUAGE plpgsql"));
            c.ejecutar(QStringLiteral("CREATE TRIGGER cerrado BEFORE UPDATE ON T FOR EACH ROW EXECUTE FUNCTION cerrado()"));
        }
        const ErrorBD e = fallo([&] {
            Paso paso(QStringLiteral("guardando la tabla T"));
            c.ejecutar(sql);
        });
        QCOMPARE(int(e.tipo()), tipo);
        QVERIFY(!e.codigoNativo().isEmpty());
        const QString t = e.texto();
        QVERIFY2(!t.isEmpty() && !t.contains(QLatin1Char('\n')) && !t.startsWith(QLatin1String("ERROR")), qPrintable(t));
        QVERIFY2(!t.contains(QLatin1String("CONTEXT")) && !t.contains(QLatin1String("PL/pgSQL")), qPrintable(t));
        if (!causa.isEmpty())
            QCOMPARE(t, causa);
        // The message: the step and the Spanish; the save wording too.
        for (const QString& m : {mensajeError(e), mensajeGuardar(e, true)}) {
            QVERIFY2(m.contains(QStringLiteral("Error guardando la tabla T.")), qPrintable(m));
            QVERIFY2(!m.contains(t) && !m.contains(e.codigoNativo()), qPrintable(m));
        }
        QVERIFY(mensajeError(e).endsWith(QStringLiteral("No se guardó nada.")));
        // The detail: code and cause, then the rest of the report.
        const QString d = detalleError(e);
        QVERIFY2(d.startsWith(QStringLiteral("Código %1: %2").arg(e.codigoNativo(), t)), qPrintable(d));
        QVERIFY2(detalleGuardar(e).contains(d), qPrintable(detalleGuardar(e)));
        if (c.motor() == Motor::PostgreSQL && !informe.isEmpty()) {
            QVERIFY2(e.informe().contains(informe), qPrintable(e.informe()));
            QVERIFY2(d.endsWith(e.informe()), qPrintable(d));
        }
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM T WHERE Codigo = 'A'")).toString(), QStringLiteral("a"));
    }

    // Steps nest, the innermost is named, and a step moves on with fijar.
    void pasos_anidados()
    {
        Paso externo(QStringLiteral("aprobando el comprobante"));
        {
            Paso interno(QStringLiteral("numerando el comprobante 006"));
            QCOMPARE(fallo([this] { c.consultar(QStringLiteral("SELECT * FROM NOEXISTE")); }).paso(),
                     QStringLiteral("numerando el comprobante 006"));
            interno.fijar(QStringLiteral("registrando la aprobación"));
            QCOMPARE(Paso::actual(), QStringLiteral("registrando la aprobación"));
        }
        QCOMPARE(Paso::actual(), QStringLiteral("aprobando el comprobante"));
        QCOMPARE(ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("x")).paso(), QStringLiteral("aprobando el comprobante"));
    }

    // A lock another connection holds past the wait: told as such.
    void bloqueo()
    {
        Conexion b(QStringLiteral("prueba-errores-b"));
        abrirOtra(b, 1);
        Transaccion t(c);
        c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'c' WHERE Codigo = 'A'"));
        QElapsedTimer reloj;
        reloj.start();
        const ErrorBD e = fallo([&b] {
            if (b.motor() == Motor::PostgreSQL)
                b.ejecutar(QStringLiteral("SET lock_timeout = '300ms'"));
            Transaccion otra(b);
            b.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'b' WHERE Codigo = 'A'"));
            otra.confirmar();
        });
        QCOMPARE(e.tipo(), TipoErrorBD::Bloqueo);
        QVERIFY(e.esBloqueo());
        QVERIFY2(mensajeError(e).startsWith(QStringLiteral("Otra estación tiene ocupados estos datos")), qPrintable(mensajeError(e)));
        QVERIFY(mensajeError(e).contains(QStringLiteral("No se guardó nada.")));
        t.revertir();
        b.cerrar();
    }

    // The server drops the connection (restarted, network cut): the
    // operation that finds out fails as a lost connection, in Spanish; the
    // next one opens it again. A transaction under way is lost: its
    // statements fail until it is rolled back.
    void reconexion()
    {
        if (c.motor() == Motor::SQLite)
            QSKIP("an embedded database has no server connection to lose");
        Conexion b(QStringLiteral("prueba-errores-b"));
        abrirOtra(b);
        const auto cortar = [&] {
            const QVariant pid = c.valor(QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(b.valor(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()}).toBool());
            for (int i = 0; i < 100 && b.valor(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                               {pid.toInt()}).toInt() > 0; ++i)
                QTest::qWait(20);
        };
        const QString sql = QStringLiteral("SELECT Nombre FROM T WHERE Codigo = ?");
        QCOMPARE(c.valor(sql, {QStringLiteral("A")}).toString(), QStringLiteral("a")); // prepared on the server

        cortar();
        ErrorBD e = fallo([&] { c.valor(sql, {QStringLiteral("A")}); });
        QCOMPARE(e.tipo(), TipoErrorBD::ConexionPerdida);
        QVERIFY2(mensajeError(e).startsWith(QStringLiteral("Se perdió la conexión con la base de datos")), qPrintable(mensajeError(e)));
        QVERIFY(mensajeError(e).contains(QStringLiteral("No se guardó nada.")));
        QCOMPARE(c.valor(sql, {QStringLiteral("A")}).toString(), QStringLiteral("a"));
        c.ejecutar(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (?, ?)"), {QStringLiteral("B"), QStringLiteral("b")});

        // Inside a transaction.
        {
            Transaccion t(c);
            c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'z'"));
            cortar();
            e = fallo([&] { c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'y'")); });
            QCOMPARE(e.tipo(), TipoErrorBD::ConexionPerdida);
            e = fallo([&] { t.confirmar(); });
            QCOMPARE(e.tipo(), TipoErrorBD::ConexionPerdida);
        }
        QVERIFY(!c.enTransaccion());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T WHERE Nombre = 'z'")).toInt(), 0);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
        b.cerrar();
    }

    // The server is still going down (or not back yet) when the next
    // operation tries to reconnect: that operation is not done and says
    // so; the one after it, once the server takes connections again,
    // reconnects by itself. Nothing asks the user to restart the program.
    void reconexion_mientras_el_servidor_no_responde()
    {
        if (c.motor() == Motor::SQLite)
            QSKIP("an embedded database has no server connection to lose");
        Conexion b(QStringLiteral("prueba-errores-b"));
        abrirOtra(b);
        const QString base = b.valor(QStringLiteral("SELECT current_database()")).toString();
        // A database's connections are barred from another one.
        Conexion a(QStringLiteral("prueba-errores-a"));
        ParametrosConexion pa = prueba::ultimosParametros();
        pa.baseDatos = QStringLiteral("postgres");
        a.abrir(pa);
        const QString sql = QStringLiteral("SELECT Nombre FROM T WHERE Codigo = ?");
        QCOMPARE(c.valor(sql, {QStringLiteral("A")}).toString(), QStringLiteral("a"));
        // No new session is let in, as while a server shuts down.
        a.ejecutar(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(base));
        const QVariant pid = c.valor(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(b.valor(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()}).toBool());
        for (int i = 0; i < 100 && b.valor(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                           {pid.toInt()}).toInt() > 0; ++i)
            QTest::qWait(20);
        fallo([&] { c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'x'")); });   // finds the connection lost
        const ErrorBD e = fallo([&] { c.ejecutar(QStringLiteral("UPDATE T SET Nombre = 'y'")); });   // cannot reconnect yet
        a.ejecutar(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(base));
        QCOMPARE(e.tipo(), TipoErrorBD::ConexionPerdida);
        const QString m = mensajeError(e);
        QVERIFY2(m.startsWith(QStringLiteral("Se perdió la conexión con la base de datos")), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("La operación no se hizo")) && m.contains(QStringLiteral("No se guardó nada"), Qt::CaseInsensitive)
                     && m.contains(QStringLiteral("se vuelve a conectar")),
                 qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("Reinicie el programa"), Qt::CaseInsensitive), qPrintable(m));
        // What the message promises: the next operation reconnects.
        QCOMPARE(c.valor(sql, {QStringLiteral("A")}).toString(), QStringLiteral("a"));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM T WHERE Nombre <> 'a'")).toInt(), 0);
        a.cerrar();
        b.cerrar();
    }
};

LIBRANTA_DB_TEST(PruebaErrores)
#include "errores_test.moc"
