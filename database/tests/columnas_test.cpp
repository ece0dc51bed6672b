/*
 * Checks that one list of columns, tying table columns to struct members, yields matching reads,
 * inserts and updates. Each test writes through a list and then reads back through it, or with
 * plain SQL where the list itself hides or skips the value. The kind given to a column (key,
 * field, read only, insert only, write only, presence, nullable) decides which statements it takes
 * part in, and the tests differ mainly in the kinds they exercise. TCOL is created anew before
 * each test; the other tables are created by the tests that need them.
 */
#include "database/columnas.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
// One row of TCOL, with a member for each kind of value the list has to carry: text, amount,
// decimal, date, flag, integer and optional text.
struct Fila {
    QString Codigo;
    QString Nombre;
    Monto Saldo;
    Decimal Tasa;
    QDate Fecha;
    bool Activo = false;
    int Creado = 0;                 // read only
    std::optional<QString> Clave;   // left as stored when empty
};

// The list is a function static, built on the first call and shared by later ones. It holds no row
// data, so one list serves any number of Fila objects.
const ListaColumnas<Fila>& columnasFila()
{
    using L = ListaColumnas<Fila>;
    static const L l(QStringLiteral("TCOL"), {
        L::clave("Codigo", &Fila::Codigo),
        L::campo("Nombre", &Fila::Nombre),
        L::campo("Saldo", &Fila::Saldo),
        L::campo("Tasa", &Fila::Tasa),
        L::campo("Fecha", &Fila::Fecha),
        L::campo("Activo", &Fila::Activo),
        L::soloLectura("Creado", &Fila::Creado),
        L::campo("Clave", &Fila::Clave),
    });
    return l;
}

// A settings table of one row, without key, holding a secret.
struct Ajustes {
    int Digitos = 0;          // set by the first save only
    QString Ruta;
    std::optional<QString> Clave;
    bool HayClave = false;
};

// The column Clave is listed twice on purpose. Writing takes the text from the optional member;
// reading only sets HayClave, so the caller learns that a secret is stored without receiving it.
const ListaColumnas<Ajustes>& columnasAjustes()
{
    using L = ListaColumnas<Ajustes>;
    static const L l(QStringLiteral("TAJUSTE"), {
        L::soloInsertar("Digitos", &Ajustes::Digitos),
        L::campo("Ruta", &Ajustes::Ruta),
        L::soloEscribir("Clave", &Ajustes::Clave),
        L::presencia("Clave", &Ajustes::HayClave),
    });
    return l;
}
// A table read by an INSERT ... SELECT into TCOL.
struct Origen {
    // Named unlike TCOL's Codigo, so a copy between the two lists cannot pair them by name and has
    // to give an expression for the key.
    QString Cod;
    QString Nombre;
    // A plain integer here and a Monto in Fila. Both sit in BIGINT columns, the amount as its
    // cents, so the database can copy one into the other.
    qlonglong Saldo = 0;
};

const ListaColumnas<Origen>& columnasOrigen()
{
    using L = ListaColumnas<Origen>;
    static const L l(QStringLiteral("TORIGEN"), {
        L::clave("Cod", &Origen::Cod),
        L::campo("Nombre", &Origen::Nombre),
        L::campo("Saldo", &Origen::Saldo),
    });
    return l;
}
// An optional column written as NULL when empty.
struct Nota {
    QString Codigo;
    std::optional<QString> Texto;
};

const ListaColumnas<Nota>& columnasNota()
{
    using L = ListaColumnas<Nota>;
    // With campo an empty optional leaves the column out of an update; with campoNulo the column
    // is written, as NULL.
    static const L l(QStringLiteral("TNOTA"), {L::clave("Codigo", &Nota::Codigo), L::campoNulo("Texto", &Nota::Texto)});
    return l;
}
} // namespace

// The read, insert and update built from one column list.
class PruebaColumnas : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-columnas")};

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        // The default of 7 for Creado differs from any value the tests put in the member, which
        // shows whether the list wrote the column or left it to the database.
        c.ejecutar(QStringLiteral("CREATE TABLE TCOL (Codigo VARCHAR(10) NOT NULL PRIMARY KEY, Nombre VARCHAR(40), "
                                  "Saldo BIGINT, Tasa NUMERIC(9,4), Fecha DATE, Activo INTEGER, "
                                  "Creado INTEGER DEFAULT 7, Clave VARCHAR(40))"));
    }
    void cleanup() { c.cerrar(); }

    void ida_y_vuelta_y_campos_omitidos()
    {
        Fila f;
        f.Codigo = QStringLiteral("A");
        // The apostrophe would break a statement that pasted the value into its text instead of
        // binding it.
        f.Nombre = QStringLiteral("O'Brien");
        f.Saldo = Monto::centimos(-12345);
        // 125 with two decimals, that is 1.25. The column keeps four decimals, yet the value read
        // back must print as 1.25 and not 1.2500.
        f.Tasa = Decimal(125, 2);
        f.Fecha = QDate(2026, 2, 28);
        f.Activo = true;
        f.Creado = 99;                       // never written
        f.Clave = QStringLiteral("secreta");
        QCOMPARE(columnasFila().insertar(c, f), 1);

        std::optional<Fila> l = columnasFila().leer(c, {QStringLiteral("A")});
        QVERIFY(l);
        QCOMPARE(l->Nombre, f.Nombre);
        QCOMPARE(l->Saldo, f.Saldo);
        QCOMPARE(l->Tasa.toString(), QStringLiteral("1.25"));
        QCOMPARE(l->Fecha, f.Fecha);
        QVERIFY(l->Activo);
        // The table's default, not the 99 held by the object: the insert left the column out and
        // the read fetched it.
        QCOMPARE(l->Creado, 7);
        QCOMPARE(l->Clave.value_or(QString()), QStringLiteral("secreta"));

        // An update with no password leaves the stored one; a missing key
        // updates nothing.
        f.Nombre = QStringLiteral("Otro");
        f.Clave.reset();
        QCOMPARE(columnasFila().actualizar(c, f), 1);
        l = columnasFila().leer(c, {QStringLiteral("A")});
        QCOMPARE(l->Nombre, QStringLiteral("Otro"));
        QCOMPARE(l->Clave.value_or(QString()), QStringLiteral("secreta"));
        // An update never turns into an insert: with an unknown key it reports 0 rows, and the
        // read after it finds no such row.
        f.Codigo = QStringLiteral("NO");
        QCOMPARE(columnasFila().actualizar(c, f), 0);
        QVERIFY(!columnasFila().leer(c, {QStringLiteral("NO")}));
    }

    void fila_unica_y_secreto_que_no_vuelve()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE TAJUSTE (Digitos INTEGER, Ruta VARCHAR(40), Clave VARCHAR(40))"));
        // Without a key column the read takes no key values. On an empty table it gives an empty
        // optional rather than an object with defaults.
        QVERIFY(!columnasAjustes().leer(c));
        // Clave appears once although it is listed twice, because the write-only entry adds
        // nothing to the SELECT.
        QCOMPARE(columnasAjustes().listaSelect(), QStringLiteral("Digitos, Ruta, Clave"));
        Ajustes a;
        a.Digitos = 9;
        a.Ruta = QStringLiteral("/srv");
        // The optional is still empty, so the row is stored without a secret and HayClave reads
        // back false.
        QCOMPARE(columnasAjustes().insertar(c, a), 1);
        std::optional<Ajustes> l = columnasAjustes().leer(c);
        QVERIFY(l);
        QCOMPARE(l->Digitos, 9);
        QVERIFY(!l->HayClave);

        a.Digitos = 7; // never updated
        a.Ruta = QStringLiteral("/otra");
        a.Clave = QStringLiteral("cifrada");
        QCOMPARE(columnasAjustes().actualizar(c, a), 1);
        l = columnasAjustes().leer(c);
        // The object said 7 and the row still says 9: an insert-only column is left out of the
        // update, while Ruta beside it changes.
        QCOMPARE(l->Digitos, 9);
        QCOMPARE(l->Ruta, QStringLiteral("/otra"));
        QVERIFY(l->HayClave);
        QVERIFY(!l->Clave); // the stored secret is never handed back
        // Read with plain SQL, since the list has no way to return the secret and the test must
        // still prove that it was stored.
        QCOMPARE(c.valor(QStringLiteral("SELECT Clave FROM TAJUSTE")).toString(), QStringLiteral("cifrada"));
    }

    // A partial update writes the named columns only, WHERE the key; a name
    // the list does not update is refused before anything is written.
    void actualizar_campos_nombrados()
    {
        Fila f;
        f.Codigo = QStringLiteral("A");
        f.Nombre = QStringLiteral("Uno");
        f.Saldo = Monto::centimos(100);
        f.Fecha = QDate(2026, 3, 1);
        f.Clave = QStringLiteral("s");
        columnasFila().insertar(c, f);

        f.Nombre = QStringLiteral("Dos");
        f.Saldo = Monto::centimos(999);
        f.Clave.reset(); // named but empty: left as stored
        // Names match whatever their case: "saldo" finds Saldo. Nombre was changed in the object
        // but is not named, so the row keeps "Uno".
        QCOMPARE(columnasFila().actualizarCampos(c, f, {QStringLiteral("saldo"), QStringLiteral("Clave")}), 1);
        std::optional<Fila> l = columnasFila().leer(c, {QStringLiteral("A")});
        QCOMPARE(l->Saldo, Monto::centimos(999));
        QCOMPARE(l->Nombre, QStringLiteral("Uno"));
        QCOMPARE(l->Clave.value_or(QString()), QStringLiteral("s"));

        // An unknown column, the key and a read-only column. The valid Nombre goes first in each
        // call, so a write made before the whole list was checked would show up as "Dos" below.
        for (const QString& mala : {QStringLiteral("NoExiste"), QStringLiteral("Codigo"), QStringLiteral("Creado")})
            QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                     columnasFila().actualizarCampos(c, f, {QStringLiteral("Nombre"), mala}));
        QCOMPARE(columnasFila().leer(c, {QStringLiteral("A")})->Nombre, QStringLiteral("Uno"));
        f.Codigo = QStringLiteral("NO");
        QCOMPARE(columnasFila().actualizarCampos(c, f, {QStringLiteral("Nombre")}), 0);
    }

    // INSERT ... SELECT from two lists: same-named columns copied, an
    // expression with its bound value, the rest left to the defaults;
    // the rows of the condition only.
    void insertar_desde_otra_lista()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE TORIGEN (Cod VARCHAR(10), Nombre VARCHAR(40), Saldo BIGINT)"));
        for (const auto& o : {Origen{QStringLiteral("X"), QStringLiteral("EQUIS"), 50},
                              Origen{QStringLiteral("Y"), QStringLiteral("YE"), 70}})
            columnasOrigen().insertar(c, o);
        // Of the two source rows only Y passes, as 70 > 60 and 50 is not. Its key becomes "N"
        // joined to "Y", its Saldo 70 * 2 = 140, and Nombre is copied because both lists have it.
        // The expression's bound value comes before the condition's, the order in which their
        // placeholders stand in the statement.
        const int n = columnasFila().insertarDesde(
            c, columnasOrigen(), QStringLiteral("o"),
            {{QStringLiteral("Codigo"), c.dialecto().concatenar({QStringLiteral("?"), QStringLiteral("o.Cod")}),
              {QStringLiteral("N")}},
             {QStringLiteral("Saldo"), QStringLiteral("o.Saldo * 2"), {}}},
            QStringLiteral("o.Saldo > ?"), {60});
        QCOMPARE(n, 1);
        std::optional<Fila> l = columnasFila().leer(c, {QStringLiteral("NY")});
        QVERIFY(l);
        QCOMPARE(l->Nombre, QStringLiteral("YE"));
        QCOMPARE(l->Saldo, Monto::centimos(140));
        QCOMPARE(l->Creado, 7);
        // The source has no Clave and the column has no default, so it stays NULL.
        QVERIFY(c.valor(QStringLiteral("SELECT Clave FROM TCOL WHERE Codigo = 'NY'")).isNull());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM TCOL")).toInt(), 1);
        // A read-only column cannot be filled by an expression either; the call is refused as a
        // programming error, not as a database error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 columnasFila().insertarDesde(c, columnasOrigen(), QStringLiteral("o"),
                                                              {{QStringLiteral("Creado"), QStringLiteral("1"), {}}},
                                                              QStringLiteral("1 = 1"), {}));
    }

    // campoNulo: an empty optional clears the stored value.
    void campo_nulo_se_vacia()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE TNOTA (Codigo VARCHAR(10), Texto VARCHAR(40))"));
        columnasNota().insertar(c, {QStringLiteral("A"), QStringLiteral("hola")});
        // The same call on a campo column would have kept "hola".
        QCOMPARE(columnasNota().actualizar(c, {QStringLiteral("A"), std::nullopt}), 1);
        QVERIFY(c.valor(QStringLiteral("SELECT Texto FROM TNOTA")).isNull());
    }

    // Many rows in one batch, an empty optional stored as NULL.
    void insertar_lote()
    {
        QVector<Fila> filas;
        for (int i = 0; i < 3; ++i) {
            // Declared inside the loop, so each row starts with an empty Clave and the one set for
            // row 1 does not carry over to row 2.
            Fila f;
            f.Codigo = QString::number(i);
            f.Nombre = QStringLiteral("F%1").arg(i);
            f.Saldo = Monto::centimos(i * 10);
            f.Fecha = QDate(2026, 3, 1 + i);
            if (i == 1)
                f.Clave = QStringLiteral("k");
            filas << f;
        }
        // The result is the total of rows inserted. Only row 1 has a Clave, so the batch mixes a
        // text and NULLs in one column, and neither may spill into a neighbouring row.
        QCOMPARE(columnasFila().insertarLote(c, filas), 3);
        QCOMPARE(columnasFila().leer(c, {QStringLiteral("2")})->Saldo, Monto::centimos(20));
        QCOMPARE(columnasFila().leer(c, {QStringLiteral("1")})->Clave.value_or(QString()), QStringLiteral("k"));
        QVERIFY(c.valor(QStringLiteral("SELECT Clave FROM TCOL WHERE Codigo = '0'")).isNull());
    }
};

LIBRANTA_DB_TEST(PruebaColumnas)
#include "columnas_test.moc"
