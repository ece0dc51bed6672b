#include "database/columnas.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {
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
} // namespace

// The read, insert and update built from one column list.
class PruebaColumnas : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-columnas")};

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c, false);
        c.ejecutar(QStringLiteral("CREATE TABLE TCOL (Codigo VARCHAR(10) NOT NULL PRIMARY KEY, Nombre VARCHAR(40), "
                                  "Saldo BIGINT, Tasa NUMERIC(9,4), Fecha DATE, Activo INTEGER, "
                                  "Creado INTEGER DEFAULT 7, Clave VARCHAR(40))"));
    }
    void cleanup() { c.cerrar(); }

    void ida_y_vuelta_y_campos_omitidos()
    {
        Fila f;
        f.Codigo = QStringLiteral("A");
        f.Nombre = QStringLiteral("O'Brien");
        f.Saldo = Monto::centimos(-12345);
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
        f.Codigo = QStringLiteral("NO");
        QCOMPARE(columnasFila().actualizar(c, f), 0);
        QVERIFY(!columnasFila().leer(c, {QStringLiteral("NO")}));
    }

    void fila_unica_y_secreto_que_no_vuelve()
    {
        c.ejecutar(QStringLiteral("CREATE TABLE TAJUSTE (Digitos INTEGER, Ruta VARCHAR(40), Clave VARCHAR(40))"));
        QVERIFY(!columnasAjustes().leer(c));
        QCOMPARE(columnasAjustes().listaSelect(), QStringLiteral("Digitos, Ruta, Clave"));
        Ajustes a;
        a.Digitos = 9;
        a.Ruta = QStringLiteral("/srv");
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
        QCOMPARE(l->Digitos, 9);
        QCOMPARE(l->Ruta, QStringLiteral("/otra"));
        QVERIFY(l->HayClave);
        QVERIFY(!l->Clave); // the stored secret is never handed back
        QCOMPARE(c.valor(QStringLiteral("SELECT Clave FROM TAJUSTE")).toString(), QStringLiteral("cifrada"));
    }
};

LIBRANTA_DB_TEST(PruebaColumnas)
#include "columnas_test.moc"
