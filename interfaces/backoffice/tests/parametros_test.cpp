// The back-office connection, the account map and the missing-code checks.
#include <QtTest/QtTest>

#include "datos_oficina.h"
#include "interfaces/backoffice/parametrosoficina.h"

using namespace lib;

// init() opens both databases again before each test, so a test may empty PARAMETROS or add a head
// company without upsetting the next. The tests go from the connection to the account map loaded
// through it, and then to the checks of codes against the accounting side.
class PruebaParametrosOficina : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion o{QStringLiteral("oficina")};

private slots:
    void init() { prueba::abrirBasesDeOficina(c, o); }

    void conectaConLosAjustesDeLaMatrizActual()
    {
        // A second head company, first in code order, whose settings lead
        // nowhere: J-1's run reads its own row.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, BaseDatosOzmar) "
                                  "VALUES ('A-0', 'OTRA MATRIZ', 1, 'A-0', 12, 'no-existe/oficina')"));
        // A connection under its own name, apart from the member o that init() has already opened,
        // so that what is tested is the opening from the settings in EMPRESA.
        Conexion h(QStringLiteral("oficina2"));
        QVERIFY(ConectaInterfaz(c, h, QStringLiteral("J-1")));
        // Reading the single PARAMETROS row through h shows that the connection reaches the back
        // office's data and did not merely report success.
        QCOMPARE(prueba::contar(h, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS")), 1);
        h.cerrar();
        Conexion x(QStringLiteral("oficina3"));
        QVERIFY(!ConectaInterfaz(c, x, QStringLiteral("A-0")));
        QVERIFY(!ConectaInterfaz(c, x, QStringLiteral("S-1"))); // a branch has no settings of its own
    }

    void cargaElMapaEnSuOrden()
    {
        // The same map goes through the good load and both failed ones, which is what lets the
        // later comparisons with 410101 show that the old values survive.
        MapaCuentasOficina m;
        QVERIFY(CargarParametrosInterfaz(o, m));
        QCOMPARE(m.CtaVentaGravada, QStringLiteral("410101"));
        QCOMPARE(m.CtaPorCobrarDiferenciaCierre, QStringLiteral("139501"));
        QCOMPARE(m.TerceroAgenteAduana, QStringLiteral("J-30000001-1"));
        QCOMPARE(m.CtaDevolucionVentaExenta, QStringLiteral("417502"));
        QCOMPARE(m.CtaPorCobrar, QStringLiteral("130505"));
        QCOMPARE(columnasParametrosInterfaz().size(), 19);

        // An empty table keeps the values loaded before; a NULL is an error
        // naming the column, and the map is left as it was.
        o.ejecutar(QStringLiteral("DELETE FROM PARAMETROS"));
        QVERIFY(!CargarParametrosInterfaz(o, m));
        QCOMPARE(m.CtaVentaGravada, QStringLiteral("410101"));
        // Just one column is given, so the load meets a NULL further on. The '999' is there as a
        // trace: a load that filled the map field by field would leave it in CtaVentaGravada.
        o.ejecutar(QStringLiteral("INSERT INTO PARAMETROS (CtaVentaGravada) VALUES ('999')"));
        try {
            CargarParametrosInterfaz(o, m);
            // Reached just when the load did not throw; without it a load that accepted the NULL
            // would pass unnoticed.
            QFAIL("un parámetro nulo debe fallar");
        } catch (const ErrorBD& e) {
            QVERIFY(mensajeError(e).contains(QStringLiteral("CtaVentaExenta")));
        }
        // Still 410101 and not 999: a load that fails halfway hands over none of the values it had
        // already read.
        QCOMPARE(m.CtaVentaGravada, QStringLiteral("410101"));
        MapaCuentasOficina vacio;
        QVERIFY(!vacio.CtaPorCobrar.size());
    }

    void verificaCodigosSueltosYListas()
    {
        // The checker is built on the accounting connection, since the codes of the back office
        // have to exist there before anything can be posted with them.
        VerificacionCodigos v(c);
        QVERIFY(!v.falta(ClaseCodigo::Tercero, QStringLiteral("V-00000001-0")));
        QVERIFY(!v.falta(ClaseCodigo::Tercero, QStringLiteral("v-00000001-0 "))); // codes compare in their normal form
        QVERIFY(v.falta(ClaseCodigo::Tercero, QString()));                          // an empty map entry is missing
        QVERIFY(!v.falta(ClaseCodigo::Cuenta, QStringLiteral("410101")));
        // The quotes belong to the code being looked up. It has to come out as one missing account
        // and not act as a condition that matches the whole table.
        QVERIFY(v.falta(ClaseCodigo::Cuenta, QStringLiteral("' OR '1'='1")));
        QVERIFY(v.falta(ClaseCodigo::Cuenta, QStringLiteral("V-00000001-0")));     // a third party is no account

        // A missing code gives a Resultado that tests false and carries the title and icon for the
        // message box; a code that exists gives one that tests true, as with G-20000303-0 below.
        const Resultado r = v.unCodigo(ClaseCodigo::Tercero, QStringLiteral("X-1"), QStringLiteral("La Interfaz ... no procede"));
        QVERIFY(!r);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(r.icono(), Icono::Informacion);
        QVERIFY(v.unCodigo(ClaseCodigo::Tercero, QStringLiteral("G-20000303-0"), QStringLiteral("x")));

        // Three candidates, of which the middle one exists: two come back, N-1 and N-2, in the
        // order given and with their names, which the messages need. The apostrophe in D'OS must
        // come through unchanged.
        const QVector<CodigoNombre> f = v.faltantes(
            ClaseCodigo::Tercero, {{QStringLiteral("N-1"), QStringLiteral("UNO")}, {QStringLiteral("V-12345678-9"), QStringLiteral("C")},
                                   {QStringLiteral("N-2"), QStringLiteral("D'OS")}});
        QCOMPARE(f.size(), 2);
        QCOMPARE(mensajeTerceroFaltante(f[0]), QStringLiteral("El Tercero: N-1 / UNO No existe... Proceda a crearlo...!"));
        QCOMPARE(mensajeTerceroFaltante(f[1]), QStringLiteral("El Tercero: N-2 / D'OS No existe... Proceda a crearlo...!"));
        // The flag changes nothing but the space before the dots. The transfer tests expect the
        // form with the space from the transfers pass and the one without it from the returns
        // pass.
        QCOMPARE(mensajeSucursalFaltante({QStringLiteral("S-9"), QStringLiteral("NUEVE")}, false),
                 QStringLiteral("La Sucursal: S-9 / NUEVE No existe... Proceda a crearla ...!"));
        QCOMPARE(mensajeSucursalFaltante({QStringLiteral("S-9"), QStringLiteral("NUEVE")}, true),
                 QStringLiteral("La Sucursal: S-9 / NUEVE No existe... Proceda a crearla...!"));

        MapaCuentasOficina m;
        CargarParametrosInterfaz(o, m);
        // The list takes its codes from the loaded map, so the last entry is compared with the
        // map's field and not with a literal.
        const QVector<CuentaVerificada> cv = cuentasVerificadasVentas(m);
        QCOMPARE(cv.size(), 12);
        QCOMPARE(cv.first().palabras, QStringLiteral("venta gravada"));
        QCOMPARE(cv.last().codigo, m.CtaDevolucionVentaExenta);
    }
};

LIBRANTA_DB_TEST(PruebaParametrosOficina)
#include "parametros_test.moc"
