/*
 * Checks that a text is judged the same way in two places: directly through motivoTextoNoAdmitido,
 * and through the insert and update that columnasFicha() builds. Before each test or data row,
 * init() makes a fresh table holding one row, "A" / "PRIMERO", and cleanup() closes the
 * connection, so a test can count rows and compare values from a known start. The other tests
 * cover a column without a width, widths after the table is rebuilt, and dates that do not exist.
 */
#include "database/columnas.h"
#include "database/textos.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
struct Ficha {
    QString Codigo;
    QString Nombre;
    QString Nota;
};

const ListaColumnas<Ficha>& columnasFicha()
{
    using L = ListaColumnas<Ficha>;
    // Built on the first call and shared by all tests. Codigo is the key, so an update with Codigo
    // "A" lands on the row init() inserted.
    static const L l(QStringLiteral("TFICHA"), {
        L::clave("Codigo", &Ficha::Codigo),
        L::campo("Nombre", &Ficha::Nombre),
        L::campo("Nota", &Ficha::Nota),
    });
    return l;
}

QString repetir(const QString& s, int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}
} // namespace

// The texts a column list writes are checked before the engine sees them:
// the same refusal on SQLite (which would store them) and on PostgreSQL
// (which refuses a long text with its own error and cuts one at a NUL).
class PruebaTextos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-textos")};

    QString guardado(const QString& codigo)
    {
        // Reads the stored value back through plain SQL, so the comparison does not depend on the
        // column list under test.
        return c.valor(QStringLiteral("SELECT Nombre FROM TFICHA WHERE Codigo = ?"), {codigo}).toString();
    }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        c.ejecutar(QStringLiteral("CREATE TABLE TFICHA (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Nombre VARCHAR(15), "
                                  "Nota TEXT)"));
        columnasFicha().insertar(c, {QStringLiteral("A"), QStringLiteral("PRIMERO"), QString()});
    }
    void cleanup() { c.cerrar(); }

    void texto_en_su_columna_data()
    {
        QTest::addColumn<QString>("nombre");
        // This is only the tail of the error text; the test puts "El texto de TFICHA.Nombre"
        // before it.
        QTest::addColumn<QString>("motivo"); // empty: stored as it is
        QTest::newRow("al ancho") << repetir(QStringLiteral("X"), 15) << "";
        // The width counts characters, not bytes: 15 of these take 30 bytes in UTF-8 and still
        // fit.
        QTest::newRow("letras de dos bytes al ancho") << repetir(QStringLiteral("ñ"), 15) << "";
        // Each of these is a surrogate pair, so 15 characters are 30 QString units; counting units
        // would refuse the text.
        QTest::newRow("fuera del plano basico al ancho") << repetir(QString::fromUtf8("\xF0\x9F\x98\x80"), 15) << "";
        QTest::newRow("tabulador y saltos") << QStringLiteral("A\tB\r\nC") << "";
        QTest::newRow("setenta mil") << repetir(QStringLiteral("X"), 70000) << "tiene 70000 caracteres y admite 15";
        QTest::newRow("uno de mas") << repetir(QStringLiteral("ñ"), 16) << "tiene 16 caracteres y admite 15";
        // The NUL is added as a QChar so that it stays inside the string; two characters precede
        // it, hence position 3.
        QTest::newRow("nulo") << QStringLiteral("AB") + QChar(0) + QStringLiteral("CD")
                              << "tiene un carácter de control (código 0) en la posición 3";
        QTest::newRow("control") << QStringLiteral("A\x01") << "tiene un carácter de control (código 1) en la posición 2";
        QTest::newRow("suprimir") << QStringLiteral("\x7F") << "tiene un carácter de control (código 127) en la posición 1";
        // A high surrogate with no low half after it: 0xD83D is 55357 in decimal, found after one
        // character, so position 2.
        QTest::newRow("media letra") << QStringLiteral("A") + QChar(0xD83D)
                                     << "tiene un carácter de control (código 55357) en la posición 2";
    }
    void texto_en_su_columna()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, motivo);
        QCOMPARE(motivoTextoNoAdmitido(nombre, 15), motivo);
        // The first pass inserts a new row "B", the second updates the existing "A", so both kinds
        // of write meet the same check.
        for (const bool nuevo : {true, false}) {
            const Ficha f{nuevo ? QStringLiteral("B") : QStringLiteral("A"), nombre, QString()};
            try {
                nuevo ? columnasFicha().insertar(c, f) : columnasFicha().actualizar(c, f);
                // Reaching this line means the write did not throw, which is right only for rows
                // with an empty reason.
                QVERIFY2(motivo.isEmpty(), "written");
                QCOMPARE(guardado(f.Codigo), nombre);
            } catch (const ErrorBD& e) {
                QCOMPARE(e.texto(), QStringLiteral("El texto de TFICHA.Nombre %1.").arg(motivo));
                QCOMPARE(e.tipo(), TipoErrorBD::Otro);
                // A refused write must leave the table untouched: "A" keeps its first value and no
                // "B" row was added.
                QCOMPARE(guardado(QStringLiteral("A")), QStringLiteral("PRIMERO"));
                QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TFICHA")).toInt(), 1);
            }
        }
    }

    // A column without a declared width takes any length; a control
    // character is refused there too. The widths follow the schema.
    void columna_sin_ancho_y_esquema_cambiado()
    {
        // Nota is declared TEXT, which gives no width, so 70000 characters pass where Nombre would
        // stop at 15.
        Ficha f{QStringLiteral("A"), QStringLiteral("P"), repetir(QStringLiteral("N"), 70000)};
        columnasFicha().actualizar(c, f);
        QCOMPARE(c.valor(QStringLiteral("SELECT Nota FROM TFICHA")).toString().size(), 70000);
        f.Nota = QStringLiteral("N") + QChar(0);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, columnasFicha().actualizar(c, f));
        // Both the table and the column are looked up in lower case, though they were created in
        // mixed case.
        QCOMPARE(c.anchosTexto(QStringLiteral("tficha")).value(QStringLiteral("nombre")), 15);
        c.ejecutar(QStringLiteral("DROP TABLE TFICHA"));
        c.ejecutar(QStringLiteral("CREATE TABLE TFICHA (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Nombre VARCHAR(30), "
                                  "Nota TEXT)"));
        // The width 15 was already read for this table; 30 characters get through only if the
        // rebuilt table's width is used instead.
        columnasFicha().insertar(c, {QStringLiteral("A"), repetir(QStringLiteral("X"), 30), QString()});
        QCOMPARE(guardado(QStringLiteral("A")).size(), 30);
    }

    // A date that is no day (a day 0 built from a text that is no number)
    // binds as null on both engines: never the text "0000-00-00" SQLite
    // would keep and PostgreSQL refuses.
    void fecha_que_no_es_dia()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE TFECHA (Id INTEGER NOT NULL PRIMARY KEY, Fecha DATE, Hora TIMESTAMP)"));
        // Day 0 of March and 30 February are both invalid in Qt, so the date and the timestamp
        // each have to arrive as null.
        c.ejecutar(QStringLiteral("INSERT INTO TFECHA (Id, Fecha, Hora) VALUES (1, ?, ?)"),
                   {QDate(2026, 3, 0), QDateTime(QDate(2026, 2, 30), QTime(10, 0))});
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TFECHA WHERE Fecha IS NULL AND Hora IS NULL")).toInt(), 1);
        // With NOT NULL the null binding becomes an error, which shows that no substitute text was
        // stored.
        c.ejecutar(QStringLiteral("CREATE TABLE TFECHA2 (Fecha DATE NOT NULL)"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD,
                                 c.ejecutar(QStringLiteral("INSERT INTO TFECHA2 (Fecha) VALUES (?)"), {QDate(2026, 3, 0)}));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TFECHA2")).toInt(), 0);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
LIBRANTA_DB_TEST(PruebaTextos)
#include "textos_test.moc"
