/*
 * Tests the query tool from the text up to the window: how a typed script is split and classified,
 * how query files are opened and saved, and what a run does to the database. PruebaTextoConsulta
 * needs no database; PruebaEjecutarConsulta gets one with the rows T1, T2 and T3 and a view over
 * them before each test row. Questions are answered in advance, by Mensajes::responderCon or the
 * confirmarEscritura callback, and the tests then look at the rows left and at whether a
 * transaction is still open. Messages, dialog hooks and session are global, so tests that change
 * them clear or restore them.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <sqlite3.h>

#include "grid/herramientas.h"
#include "grid/spread.h"
#include "maintenance/archivoconsulta.h"
#include "maintenance/consulta.h"
#include "maintenance/frmejecutarconsulta.h"
#include "maintenance/tests/datos_prueba.h"
#include "shell/barra.h"
#include "testkit/ventanas.h"

namespace {

// SQLite's counterpart of a server function that deletes rows behind a
// SELECT: an application function that runs a DELETE on its own connection.
void borrarCentros(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The handle is that of the connection running the SELECT, so the DELETE falls inside the
    // run's own transaction and a No can undo it.
    sqlite3* db = sqlite3_context_db_handle(ctx);
    // A failure becomes the SELECT's error, its text read up to the terminating null (-1).
    // Otherwise the value is the number of rows deleted, 3 with the rows of tresCentros.
    if (sqlite3_exec(db, "DELETE FROM CENTROCOSTO WHERE Codigo IN ('T1', 'T2', 'T3')", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    else
        sqlite3_result_int(ctx, sqlite3_changes(db));
}

} // namespace

using namespace lib;
using prueba::contar;

// How a typed text is cut and read: no database.
class PruebaTextoConsulta : public QObject {
    Q_OBJECT
private slots:
    // The rows are about semicolons that must not cut: in a text, in a quoted name, in both kinds
    // of comment and in a dollar-quoted body.
    void dividir_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("partes");
        QTest::newRow("una") << "SELECT 1" << 1;
        // The closing semicolon does not add an empty third part.
        QTest::newRow("dos") << "UPDATE A SET B = 1; DELETE FROM C;" << 2;
        // Of the three semicolons, only the one between the statements cuts.
        QTest::newRow("punto y coma entre comillas") << "UPDATE A SET B = 'x;y'; SELECT \";\"" << 2;
        // The line comment ends at the line break, so the semicolon that follows it cuts; the ones
        // in "a;b" and "c;d" do not.
        QTest::newRow("comentarios") << "SELECT 1 -- a;b\n; /* c;d */ SELECT 2" << 2;
        // The body's own "SELECT 1;" lies between the $$ marks, which leaves one cut, after "sql".
        QTest::newRow("cuerpo con dolares") << "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql; SELECT 2"
                                             << 2;
        // Parts with nothing but blanks are dropped, so two semicolons give no statement.
        QTest::newRow("vacias fuera") << " ; ;\n" << 0;
    }
    void dividir()
    {
        QFETCH(QString, texto);
        QFETCH(int, partes);
        // Compares the number of parts, not their text.
        QCOMPARE(EjecutorConsulta::dividir(texto).size(), partes);
    }

    // Every statement that may write is confirmed, not only DELETE.
    void escribe_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("escribe");
        QTest::newRow("select") << "select * from EMPRESA" << false;
        QTest::newRow("select con comentario") << "/* x */ SELECT 1" << false;
        // In PostgreSQL this form creates a table, so beginning with SELECT is not enough to pass
        // as a read.
        QTest::newRow("select into") << "SELECT * INTO copia FROM EMPRESA" << true;
        // The same word inside quotes is data and must not count.
        QTest::newRow("texto con into") << "SELECT 'INTO' FROM EMPRESA" << false;
        QTest::newRow("update") << "UPDATE EMPRESA SET Nombre = 'X'" << true;
        QTest::newRow("delete") << "DELETE FROM EMPRESA" << true;
        QTest::newRow("drop") << "DROP TABLE X" << true;
        // The outer statement is a SELECT, but the DELETE inside the WITH removes rows.
        QTest::newRow("with") << "WITH x AS (DELETE FROM A RETURNING *) SELECT * FROM x" << true;
        QTest::newRow("explain") << "EXPLAIN SELECT 1" << false;
        // EXPLAIN alone plans the statement, while with ANALYZE PostgreSQL also runs it, DELETE
        // included.
        QTest::newRow("explain analyze") << "EXPLAIN ANALYZE DELETE FROM A" << true;
    }
    void escribe()
    {
        QFETCH(QString, sentencia);
        QFETCH(bool, escribe);
        QCOMPARE(EjecutorConsulta::escribe(sentencia), escribe);
    }

    // The second argument wins when it holds text, and the first is used when it is empty; the
    // result comes back without blanks at its ends.
    void sentencia_actual()
    {
        QCOMPARE(EjecutorConsulta::sentenciaActual(QStringLiteral("  SELECT 1  "), QString()), QStringLiteral("SELECT 1"));
        QCOMPARE(EjecutorConsulta::sentenciaActual(QStringLiteral("SELECT 1; SELECT 2"), QStringLiteral(" SELECT 2")),
                 QStringLiteral("SELECT 2"));
        // Only blanks are trimmed: a line break before SELECT stays, and the
        // text is no SELECT then.
        const QString s = EjecutorConsulta::sentenciaActual(QStringLiteral("\nSELECT 1 "), QString());
        QCOMPARE(s, QStringLiteral("\nSELECT 1"));
        QVERIFY(!EjecutorConsulta::esSelect(s));
        QVERIFY(EjecutorConsulta::esSelect(QStringLiteral("select 1")));
    }

    void rtf_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("texto");
        // The font table's "Arial;" must not reach the query, and the final \par must not leave a
        // line break at its end.
        QTest::newRow("simple") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 SELECT * FROM EMPRESA\\par }")
                                << "SELECT * FROM EMPRESA";
        // \par becomes a line break and \tab a tab; the blank that ends a control word belongs to
        // the word and not to the text.
        QTest::newRow("lineas y tab") << QByteArray("{\\rtf1 SELECT A,\\par\\tab B\\par FROM T\\par}") << "SELECT A,\n\tB\nFROM T";
        QTest::newRow("acentos") << QByteArray("{\\rtf1\\ansi SELECT 'A\\'f1o' \\u241?o\\par}") << QString::fromUtf8("SELECT 'Año' ño");
        // An escaped brace or backslash is a plain character and opens or closes no group.
        QTest::newRow("llaves escapadas") << QByteArray("{\\rtf1 a \\{b\\} c\\\\d\\par}") << "a {b} c\\d";
        // A group marked \* may be skipped by a reader that does not know it, and the colour table
        // holds no text either, so only "x" remains.
        QTest::newRow("destino ignorado") << QByteArray("{\\rtf1{\\*\\generator Riched20;}{\\colortbl ;\\red0;}x\\par}") << "x";
    }
    void rtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, texto);
        QCOMPARE(textoDeRtf(rtf), texto);
    }

    // The file state and the three questions.
    void archivos()
    {
        Mensajes::modoPrueba();
        QTemporaryDir dir;
        const QString sst = dir.filePath(QStringLiteral("vieja.sst"));
        {
            // The block ends the file's life here, so its content is written out before the model
            // reads it.
            QFile f(sst);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1\\ansi SELECT 1\\par }");
        }
        ModeloArchivoConsulta m;
        QString elegida;
        int dialogos = 0;
        // Gives back elegida, which stays empty until near the end; an empty path stands for a
        // cancelled dialog.
        m.elegirGuardar = [&](const QString&) { ++dialogos; return elegida; };
        m.elegirAbrir = [&](const QString&) { return sst; };

        // Closing an unchanged query asks nothing.
        Mensajes::limpiarRegistro();
        QVERIFY(m.antesDeCerrar(QString()));
        QVERIFY(Mensajes::registrados().isEmpty());
        // A changed new query: Q3 names "Nueva Consulta"; Cancel keeps the
        // window; Yes with the dialog cancelled still closes, writing nothing.
        m.tecleado();
        Mensajes::responderCon({BtnCancelar});
        QVERIFY(!m.antesDeCerrar(QStringLiteral("SELECT 2")));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¿Desea guardar los cambios a 'Nueva Consulta' ?"));
        Mensajes::responderCon({BtnSi});
        QVERIFY(m.antesDeCerrar(QStringLiteral("SELECT 2")));
        // The Yes saved nothing because its dialog was cancelled, so the query has still no file.
        QVERIFY(m.esNueva());
        // "Guardar" of a new query with the dialog cancelled: false, still new.
        QVERIFY(!m.guardar(QStringLiteral("SELECT 2")));
        QVERIFY(m.esNueva());
        // Opening an old rich-text file shows its plain text.
        Mensajes::responderCon({BtnNo});   // Q2: drop the new query
        QString texto;
        // Settles the pending changes before abrir replaces the text; false here would mean that
        // the user wants to stay.
        QVERIFY(m.antesDeBuscar(QStringLiteral("SELECT 2")));
        QVERIFY(m.abrir(texto));
        QCOMPARE(texto, QStringLiteral("SELECT 1"));
        QCOMPARE(m.titulo(), QStringLiteral("Ejecutar Consulta - ") + sst);
        // "Guardar" of an unchanged opened query writes nothing, no dialog.
        const QDateTime antes = QFileInfo(sst).lastModified();
        // Counted afresh, so that the saves tried above do not weigh on the next check.
        dialogos = 0;
        QVERIFY(m.guardar(texto));
        QCOMPARE(dialogos, 0);
        QCOMPARE(QFileInfo(sst).lastModified(), antes);
        // "Nuevo" after a change asks Q1 with the file's name; Yes rewrites
        // it, as plain text.
        m.tecleado();
        Mensajes::responderCon({BtnSi});
        QVERIFY(m.antesDeNuevo(QStringLiteral("SELECT 3")));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¿Desea guardar los cambios a 'vieja.sst'?"));
        QCOMPARE(leerArchivoConsulta(sst), QStringLiteral("SELECT 3"));
        // antesDeNuevo asks and saves; it is this call that makes the query a new one, as the
        // title shows.
        m.nueva();
        QCOMPARE(m.titulo(), QStringLiteral("Ejecutar Consulta - Nueva Consulta"));
        // A new query saved gets ".sql" when the name has no extension.
        elegida = dir.filePath(QStringLiteral("lista"));
        QVERIFY(m.guardar(QStringLiteral("SELECT 4")));
        // "lista" has become "lista.sql", and the model keeps the completed name as its path.
        QCOMPARE(m.ruta(), dir.filePath(QStringLiteral("lista.sql")));
        QCOMPARE(leerArchivoConsulta(m.ruta()), QStringLiteral("SELECT 4"));
        Mensajes::modoNormal();
    }
};
LIBRANTA_TEST(PruebaTextoConsulta)

// The run on the accounting database, on both engines.
class PruebaEjecutarConsulta : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }
    void tresCentros()
    {
        c().ejecutar(QStringLiteral("DELETE FROM CENTROCOSTO"));   // the seeded '*' out: three rows exactly
        for (const char* t : {"T1", "T2", "T3"})
            c().ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"),
                         {QLatin1String(t), QLatin1String(t)});
        // The view cannot be deleted from until a test adds a trigger; in the other tests it
        // serves for reading.
        c().ejecutar(QStringLiteral("CREATE VIEW VISTA_CENTROS AS SELECT Codigo FROM CENTROCOSTO WHERE Codigo IN ('T1', 'T2', 'T3')"));
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    // Qt Test calls this before every data row as well, so a row that confirms a DELETE does not
    // take the codes from the next one.
    void init()
    {
        prueba::abrirBaseDeMantenimiento(c());
        tresCentros();
    }
    void cleanup()
    {
        activa_ = nullptr;
        prueba::cerrarBaseDeMantenimiento(c());
    }

    // The keyword in small letters must still give a listing, and a plain read must leave no
    // transaction open behind it.
    void select_en_minusculas()
    {
        EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
        const ResultadoConsulta r = e.ejecutar(QStringLiteral("select Codigo from CENTROCOSTO order by Codigo"));
        QCOMPARE(r.tipo, ResultadoConsulta::Filas);
        QCOMPARE(r.filas.cantidad(), 3);
        QVERIFY(!c().enTransaccion());
    }

    // Every write is asked before its commit: No undoes it, Yes keeps it.
    void escrituras_confirmadas_data()
    {
        // quedan counts the rows that still have the codes T1, T2 or T3, and afectadas is the
        // number the question must name, which is the same for a No as for a Yes.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<qlonglong>("quedan");
        QTest::addColumn<qlonglong>("afectadas");
        QTest::addColumn<bool>("esDelete");
        QTest::newRow("delete no") << "DELETE FROM CENTROCOSTO" << false << 3LL << 3LL << true;
        QTest::newRow("delete si") << "DELETE FROM CENTROCOSTO" << true << 0LL << 3LL << true;
        QTest::newRow("update no") << "UPDATE CENTROCOSTO SET Codigo = Codigo || 'X'" << false << 3LL << 3LL << false;
        // T1 becomes T1X and so on: the three rows still exist, but none has an original code,
        // hence 0.
        QTest::newRow("update si") << "UPDATE CENTROCOSTO SET Codigo = Codigo || 'X'" << true << 0LL << 3LL << false;
        // One question covers the whole script, with the counts added up: 1 + 1 = 2. The No brings
        // back both rows, so 3 remain.
        QTest::newRow("dos sentencias no") << "DELETE FROM CENTROCOSTO WHERE Codigo = 'T1'; DELETE FROM CENTROCOSTO WHERE Codigo = 'T2'"
                                           << false << 3LL << 2LL << true;
    }
    void escrituras_confirmadas()
    {
        QFETCH(QString, sql);
        QFETCH(bool, respuesta);
        QFETCH(qlonglong, quedan);
        QFETCH(qlonglong, afectadas);
        QFETCH(bool, esDelete);
        EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
        // Starts at -1, a number no question gives, so a question that was not asked cannot pass
        // for one about 0 rows.
        qlonglong preguntadas = -1;
        bool preguntaDelete = false;
        e.confirmarEscritura = [&](qint64 n, bool d) {
            preguntadas = n;
            preguntaDelete = d;
            return respuesta;
        };
        const ResultadoConsulta r = e.ejecutar(sql);
        QCOMPARE(preguntadas, afectadas);
        QCOMPARE(preguntaDelete, esDelete);
        // The answer alone decides between the two outcomes; a No is no error.
        QCOMPARE(r.tipo, respuesta ? ResultadoConsulta::Afectadas : ResultadoConsulta::Revertida);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO WHERE Codigo IN ('T1', 'T2', 'T3')")), quedan);
        QVERIFY(!c().enTransaccion());
    }

    // A failure in the second statement undoes the first; nothing is asked.
    void error_revierte()
    {
        EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
        bool preguntado = false;
        // Would answer Yes, so the rows found afterwards owe their survival to the rollback and
        // not to a refusal.
        e.confirmarEscritura = [&](qint64, bool) { preguntado = true; return true; };
        const ResultadoConsulta r = e.ejecutar(QStringLiteral("DELETE FROM CENTROCOSTO; SELECT * FROM NO_EXISTE"));
        QCOMPARE(r.tipo, ResultadoConsulta::Error);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!preguntado);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO")), 3LL);
        QVERIFY(!c().enTransaccion());
    }

    // A failing statement of a script is named by the line it begins on and
    // its first line; the engine's words go to the detail.
    void error_nombra_linea_data()
    {
        // Lines count from 1 over the whole script, not within the statement.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("linea");
        QTest::addColumn<QString>("sentencia");
        QTest::newRow("primera") << "SELECT * FROM NO_EXISTE;\nSELECT 1" << 1 << "SELECT * FROM NO_EXISTE";
        QTest::newRow("del medio") << "SELECT 1;\n\n-- el borrado\n/* dos\nlineas */\n  DELETE FROM NO_EXISTE\n  WHERE 1 = 1;\nSELECT 2"
                                   << 6 << "DELETE FROM NO_EXISTE";
        QTest::newRow("ultima") << "SELECT 1;\nSELECT 2;\n\nINSERT INTO NO_EXISTE VALUES (1)" << 4
                                << "INSERT INTO NO_EXISTE VALUES (1)";
    }
    void error_nombra_linea()
    {
        QFETCH(QString, sql);
        QFETCH(int, linea);
        QFETCH(QString, sentencia);
        EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
        const ResultadoConsulta r = e.ejecutar(sql);
        QCOMPARE(r.tipo, ResultadoConsulta::Error);
        // For the middle row this reads "Error en la línea 6 (DELETE FROM NO_EXISTE): ".
        const QString cabeza = QStringLiteral("Error en la línea %1 (%2): ").arg(linea).arg(sentencia);
        QVERIFY2(r.error.startsWith(cabeza), qPrintable(r.error));
        QCOMPARE(r.linea, linea);
        // The engine's words are the detail, not the message.
        QVERIFY2(!r.error.mid(cabeza.size()).contains(QStringLiteral("NO_EXISTE"), Qt::CaseInsensitive), qPrintable(r.error));
        // Case is ignored because PostgreSQL folds unquoted names to lower case, so its message
        // says no_existe.
        QVERIFY2(r.detalle.contains(QStringLiteral("NO_EXISTE"), Qt::CaseInsensitive), qPrintable(r.detalle));
        QVERIFY(!c().enTransaccion());
    }

    // A typed COMMIT would keep an unconfirmed write: refused, nothing runs.
    void control_de_transaccion()
    {
        EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
        e.confirmarEscritura = [](qint64, bool) { return false; };
        const ResultadoConsulta r = e.ejecutar(QStringLiteral("DELETE FROM CENTROCOSTO; COMMIT"));
        QCOMPARE(r.tipo, ResultadoConsulta::Error);
        // The message begins with the refused word, even though the DELETE stands before it in the
        // script.
        QVERIFY(r.error.startsWith(QStringLiteral("COMMIT: ")));
        // All three rows are there although the DELETE came first.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO WHERE Codigo IN ('T1', 'T2', 'T3')")), 3LL);
    }

    // What decides the question is what the engine did, not the text: a
    // SELECT of a function that deletes, a DELETE on a view whose trigger
    // deletes the table's rows (SQLite counts none of them as the
    // statement's), a table created. Asked with the rows changed; No
    // leaves everything as it was.
    void escrituras_que_el_texto_no_muestra_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qlonglong>("afectadas");
        QTest::newRow("select de una funcion que borra") << "SELECT hc_borra()" << 3LL;
        QTest::newRow("delete en una vista con disparador") << "DELETE FROM VISTA_CENTROS" << 3LL;
        // Changes no rows, so the question comes with 0; the count alone cannot tell whether
        // something was written.
        QTest::newRow("tabla creada") << "CREATE TABLE CONSULTA_NUEVA (A INTEGER)" << 0LL;
    }
    void escrituras_que_el_texto_no_muestra()
    {
        QFETCH(QString, sql);
        QFETCH(qlonglong, afectadas);
        // Each engine gets a function and a trigger with the same names and effect, so the
        // statements of the data rows run unchanged on both.
        if (prueba::motor() == Motor::SQLite) {
            // SQLite keeps such a function on the connection it was registered with, so it has to
            // be the one the run uses. The 0 is its number of arguments.
            QCOMPARE(sqlite3_create_function(c().nativoSqlite(), "hc_borra", 0, SQLITE_UTF8, nullptr, &borrarCentros, nullptr,
                                             nullptr),
                     SQLITE_OK);
            // SQLite has no other way to delete through a view: the trigger runs once for each
            // view row and deletes the table row with the same code.
            c().ejecutar(QStringLiteral("CREATE TRIGGER BORRA_VISTA_CENTROS INSTEAD OF DELETE ON VISTA_CENTROS "
                                        "BEGIN DELETE FROM CENTROCOSTO WHERE Codigo = OLD.Codigo; END"));
        } else {
            c().ejecutar(QStringLiteral("CREATE FUNCTION hc_borra() RETURNS integer LANGUAGE plpgsql AS $$ BEGIN "
                                        "DELETE FROM CENTROCOSTO WHERE Codigo IN ('T1', 'T2', 'T3'); RETURN 3; END $$"));
            // RETURN OLD tells PostgreSQL that the row was handled, so it is counted; a null would
            // leave it out of the statement's count.
            c().ejecutar(QStringLiteral("CREATE FUNCTION borra_vista_centros() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                        "DELETE FROM CENTROCOSTO WHERE Codigo = OLD.Codigo; RETURN OLD; END $$"));
            c().ejecutar(QStringLiteral("CREATE TRIGGER BORRA_VISTA_CENTROS INSTEAD OF DELETE ON VISTA_CENTROS "
                                        "FOR EACH ROW EXECUTE FUNCTION borra_vista_centros()"));
        }
        // The order matters: the No must leave all three rows and no new table, or the Yes that
        // follows would not find 3 rows to change or could not create the table.
        for (const bool respuesta : {false, true}) {
            EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
            qlonglong preguntadas = -1;
            e.confirmarEscritura = [&](qint64 n, bool) {
                preguntadas = n;
                return respuesta;
            };
            const ResultadoConsulta r = e.ejecutar(sql);
            QVERIFY2(r.tipo != ResultadoConsulta::Error, qPrintable(r.error));
            QCOMPARE(preguntadas, afectadas);
            // Compares with Revertida only, because the type after a Yes is not the same for a
            // SELECT as for a DELETE.
            QCOMPARE(r.tipo == ResultadoConsulta::Revertida, !respuesta);
            QVERIFY(!c().enTransaccion());
            // Where rows were changed they show the answer, 0 left after Yes and 3 after No; for
            // the created table it is its existence.
            if (afectadas > 0)
                QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO WHERE Codigo IN ('T1', 'T2', 'T3')")),
                         respuesta ? 0LL : 3LL);
            else
                QCOMPARE(c().existeTabla(QStringLiteral("CONSULTA_NUEVA")), respuesta);
        }
    }

    // A run that wrote nothing is committed without a question.
    void lecturas_sin_pregunta()
    {
        EjecutorConsulta e(c(), QStringLiteral("ADMIN"));
        bool preguntado = false;
        // Answers No, so a question asked by mistake would also spoil the result type, which must
        // be that of a listing.
        e.confirmarEscritura = [&](qint64, bool) { preguntado = true; return false; };
        QCOMPARE(e.ejecutar(QStringLiteral("SELECT Codigo FROM CENTROCOSTO; SELECT COUNT(*) FROM VISTA_CENTROS")).tipo,
                 ResultadoConsulta::Filas);
        QVERIFY(!preguntado);
    }

    // The window is the administrators' tool: a group granted its node
    // opens it only when it is SISTEMAS or SUPERGRUPO, and the run refuses
    // anybody else as well, writing nothing.
    void solo_administradores_data()
    {
        // Both groups get the same grant on the node, so the group itself is what makes the
        // difference.
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<bool>("admitido");
        QTest::newRow("grupo con el nodo") << "CONTADOR" << false;
        QTest::newRow("supergrupo") << "SUPERGRUPO" << true;
    }
    void solo_administradores()
    {
        QFETCH(QString, grupo);
        QFETCH(bool, admitido);
        // The group may already be in the base, and a second INSERT would then clash or duplicate
        // it.
        if (contar(c(), QStringLiteral("SELECT COUNT(*) FROM GRUPOS WHERE CodGrupo = ?"), {grupo}) == 0)
            c().ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES (?, ?)"), {grupo, grupo});
        // An earlier grant is removed first, so that a single row with Ver = 'S' is in force.
        c().ejecutar(QStringLiteral("DELETE FROM GrupoSEG WHERE CodGrupo = ? AND CodNodo = 'mnu_ejecutarconsulta'"), {grupo});
        c().ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES (?, 'mnu_ejecutarconsulta', 'S')"), {grupo});
        c().ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('PEDRO', 'PEDRO', 1)"));
        c().ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('PEDRO', ?)"), {grupo});
        // The window is loaded as PEDRO, whose only group is the one under test; ADMIN is put back
        // at the end.
        sesion().UsuarioActual = QStringLiteral("PEDRO");
        sesion().NodoActual = QStringLiteral("mnu_ejecutarconsulta");

        Mensajes::limpiarRegistro();
        auto* v = new frmEjecutarConsulta;
        // Loading itself reports the refusal, so a group that is not admitted gets no window to
        // unload.
        QCOMPARE(v->cargar(), admitido);
        if (admitido) {
            QVERIFY(Mensajes::registrados().isEmpty());
            v->descargar();
        } else {
            QCOMPARE(Mensajes::ultimoTexto(), kMensajeSoloAdministradores);
        }

        // Small letters and a trailing blank must still lead to PEDRO, since the SUPERGRUPO row
        // expects this run to go through.
        EjecutorConsulta e(c(), QStringLiteral("pedro "));
        // Answers Yes, so the user check is the only thing that can stop the write.
        e.confirmarEscritura = [](qint64, bool) { return true; };
        // The statement would put PEDRO into SISTEMAS; the count below shows whether he could
        // raise his own rights.
        const ResultadoConsulta r =
            e.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('PEDRO', 'SISTEMAS')"));
        QCOMPARE(r.tipo, admitido ? ResultadoConsulta::Afectadas : ResultadoConsulta::Error);
        if (!admitido)
            QCOMPARE(r.error, kMensajeSoloAdministradores);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM USUARIOGRUPO WHERE CodUsuario = 'PEDRO' AND CodGrupo = 'SISTEMAS'")),
                 admitido ? 1LL : 0LL);
        QVERIFY(!c().enTransaccion());
        sesion().UsuarioActual = QStringLiteral("ADMIN");
    }

    // The window: a listing, a confirmed write, an error, a saved and
    // reopened query and an exported result, as a user goes through them.
    void ventana()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("terceros.sql"));
        // Both dialogs give the same path, so "Buscar" reopens what "Guardar" wrote. The functions
        // refer to the local archivo, which is why the last line of the test removes them.
        frmEjecutarConsulta::setDialogosPrueba([&] { return archivo; }, [&] { return archivo; });
        auto v = abrir<frmEjecutarConsulta>("mnu_ejecutarconsulta");
        QCOMPARE(v->windowTitle(), QStringLiteral("Ejecutar Consulta - Nueva Consulta"));
        auto* editor = prueba::ctl<QPlainTextEdit>(v.get(), "TxtConsulta");
        auto* tabs = prueba::ctl<QTabWidget>(v.get(), "SSTab1");
        auto* mensaje = prueba::ctl<QTextEdit>(v.get(), "RichTextBox1");
        auto* grilla = prueba::ctl<Spread>(v.get(), "fpSpread1");
        auto* panel2 = prueba::ctl<QLabel>(v.get(), "panel2");
        BarraRegistro* barra = v->tlbregistro();
        // With an empty editor there is nothing to run, and the result tabs stay hidden until the
        // first run.
        QVERIFY(!barra->visibleYHabilitado(opcion::Aprobar));
        QVERIFY(!tabs->isVisibleTo(v.get()));
        QVERIFY(prueba::ctl<QLabel>(v.get(), "lblMotor")->text().contains(
            prueba::motor() == Motor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));

        // Typed key by key, as a user would, which must be enough to enable the buttons.
        QTest::keyClicks(editor, QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO ORDER BY Codigo"));
        QVERIFY(barra->visibleYHabilitado(opcion::Aprobar));
        QVERIFY(barra->visibleYHabilitado(opcion::Guardar));
        pulsar("Aprobar");
        // Tab 1 holds the listing and tab 0 the messages, to which the undone UPDATE further down
        // returns.
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(panel2->text(), QStringLiteral("3 Fila(s)"));
        // The column comes first and then the row: both columns hold the code here, so the first
        // row would have given T1.
        QCOMPARE(grilla->texto(1, 2), QStringLiteral("T2"));
        QVERIFY(mensaje->toPlainText().contains(QStringLiteral("(Registros afectados 3)")));
        QVERIFY(barra->visibleYHabilitado(opcion::Imprimir));
        captura(v.get(), "frmEjecutarConsulta");

        // The result exported as tab-delimited text.
        const QString txt = dir.filePath(QStringLiteral("terceros.txt"));
        setDialogoGuardarPrueba([&](const QString&, const QString&, const QString&) { return txt; });
        v->accionEmergente(QStringLiteral("Txt"));
        // Removed at once, so that no later save is led to the exported file.
        setDialogoGuardarPrueba({});
        QFile f(txt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Heading first, a tab between columns and a carriage return with line feed after each
        // row. Lower case on both sides makes one expected text serve both engines.
        QVERIFY(f.readAll().toLower().startsWith("codigo\tnombre\r\nt1\tt1\r\n"));   // PostgreSQL names the columns in lower case

        // Saved, then reopened.
        pulsar("Guardar");
        QCOMPARE(v->windowTitle(), QStringLiteral("Ejecutar Consulta - ") + archivo);
        QCOMPARE(leerArchivoConsulta(archivo), QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO ORDER BY Codigo"));
        // Nothing was typed since the save, so no answer is prepared for this step or for
        // "Buscar".
        pulsar("Nuevo");
        QCOMPARE(editor->toPlainText(), QString());
        pulsar("Buscar");
        QCOMPARE(editor->toPlainText(), QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO ORDER BY Codigo"));

        // An UPDATE asks before its commit; No keeps the rows.
        editor->setPlainText(QStringLiteral("UPDATE CENTROCOSTO SET Nombre = 'OTRO'"));
        Mensajes::responderCon({BtnNo});
        pulsar("Aprobar");
        // Only the beginning is compared; 3 is the number of rows the UPDATE touched before it was
        // undone.
        QVERIFY(Mensajes::ultimoTexto().startsWith(QStringLiteral("Desea guardar los cambios de la consulta (3 registros")));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO WHERE Nombre = 'OTRO'")), 0LL);
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(mensaje->toPlainText().contains(QStringLiteral("Cambios deshechos")));

        // A DELETE confirmed.
        editor->setPlainText(QStringLiteral("DELETE FROM CENTROCOSTO WHERE Codigo = 'T3'"));
        Mensajes::responderCon({BtnSi});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(),
                 QStringLiteral("Desea eliminar 1 registros...?\nAl aceptar no podra recuperar la informacion!"));
        // One of the three rows is gone; the UPDATE refused before had left them all.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO")), 2LL);
        QVERIFY(mensaje->toPlainText().contains(QStringLiteral("(Registros Actualizado(s).  1)")));

        // An error: rolled back, the failing statement and the engine's words
        // shown, Aprobar enabled.
        editor->setPlainText(QStringLiteral("UPDATE NO_EXISTE SET X = 1"));
        pulsar("Aprobar");
        // The message starts with a line break, and a single statement is named by its line as
        // well.
        QVERIFY2(mensaje->toPlainText().startsWith(QStringLiteral("\nError en la línea 1 (UPDATE NO_EXISTE SET X = 1): ")),
                 qPrintable(mensaje->toPlainText()));
        QVERIFY(mensaje->toPlainText().contains(QStringLiteral("NO_EXISTE"), Qt::CaseInsensitive));
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "panel1")->text(), QStringLiteral("Consulta Genero Errores..."));
        // The user can correct the text and run it again, but there is no listing to print.
        QVERIFY(barra->visibleYHabilitado(opcion::Aprobar));
        QVERIFY(!barra->visibleYHabilitado(opcion::Imprimir));
        QVERIFY(!c().enTransaccion());
        captura(v.get(), "frmEjecutarConsulta-error");
        // The text now differs from the saved file, so unloading asks.
        Mensajes::responderCon({BtnNo});   // the closing question: drop the changes
        v->descargar();
        // Gives up the pointer without deleting, since the window has already been unloaded by the
        // call above.
        v.release();
        frmEjecutarConsulta::setDialogosPrueba({}, {});
    }
};
LIBRANTA_DB_TEST(PruebaEjecutarConsulta)

#include "consulta_test.moc"
