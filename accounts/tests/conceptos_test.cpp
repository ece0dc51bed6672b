/*
 * Saves, reads, lists and deletes withholding concepts against a real test database, and checks
 * both the returned result and the stored rows. One connection is shared by the tests, but init
 * opens it and cleanup closes it around each test and each data row, so the same code can be
 * inserted again without a clash. CONCEPTORET starts with one row, the none marker, which is why
 * the row counts begin at 1. Each test starts from the valid record of concepto() and changes only
 * what it is about, so a refusal can be traced to that change.
 */
#include <QLocale>

#include "accounts/conceptos.h"
#include "accounts/controles.h"
#include "accounts/tests/datos_prueba.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// ISLR withholding concepts: exact amounts, the detail-account rule,
// ranges, writes that find no row and the references that keep rows.
class PruebaConceptos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-conceptos")};

    // A record that guardar accepts as it stands. The blanks in " 002 " and "2101001 " are
    // deliberate: the first test checks that they are gone after saving. The deductions are left
    // at their default, which the list shows as "0.00".
    static DatosConcepto concepto(const QString& codigo)
    {
        DatosConcepto d;
        d.Codigo = codigo;
        d.Descripcion = QStringLiteral("Honorarios profesionales");
        d.BasePJ = Monto::unidades(25);
        d.BasePN = Monto::centimos(8333);
        d.PorcentajePJ = Decimal(5, 0);
        d.PorcentajePN = Decimal(3, 0);
        d.AliasCodigoPJ = QStringLiteral(" 002 ");
        d.AliasCodigoPN = QStringLiteral("003");
        d.CuentaRetencionPJ = QStringLiteral("2101001 ");
        d.CuentaRetencionPN = QStringLiteral("2101002");
        return d;
    }

private slots:
    void init() { prueba::abrirBaseDeTerceros(c); }
    // The default locale belongs to the whole process, so without the reset the decimal comma set
    // by one test would reach the following ones.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        Mensajes::modoNormal();
        c.cerrar();
    }

    void montos_exactos_con_coma_decimal()
    {
        // Set before any amount is read, since the box readers must cope with a comma as decimal
        // sign and a point as grouping sign.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Venezuela));
        const struct {
            const char* texto;
            // The point has two roles: in "1.234,56" it groups thousands, in "1500.00" it is the
            // decimal sign. Extra decimals are accepted when they are zeros, so "83,3300" is 8333
            // cents, while "83,335" is refused below.
            qlonglong centimos;
        } casos[] = {{"1.234,56", 123456}, {"1234,5", 123450}, {"0,01", 1}, {"1500.00", 150000}, {"83,3300", 8333},
                     {"90.000.000,10", 9000000010LL}};
        for (const auto& k : casos) {
            const auto m = leerMontoCaja(QLatin1String(k.texto));
            // QVERIFY2 leaves the function on failure, so the empty optional is never dereferenced
            // on the next line.
            QVERIFY2(m, k.texto);
            QCOMPARE(m->centimos(), k.centimos);
        }
        QVERIFY(!leerMontoCaja(QStringLiteral("12a")));
        QVERIFY(!leerMontoCaja(QStringLiteral("83,335")));          // a fraction of a cent is no amount
        QVERIFY(!leerMontoCaja(QStringLiteral("1e5")));
        QVERIFY(!leerMontoCaja(QStringLiteral("100000000000000"))); // beyond the 14 whole digits
        QCOMPARE(leerPorcentajeCaja(QStringLiteral("12,5"))->toString(2), QStringLiteral("12.50"));

        DatosConcepto d = concepto(QStringLiteral("a01"));
        d.BasePJ = *leerMontoCaja(QStringLiteral("1.234,56"));
        d.DeduccionPN = *leerMontoCaja(QStringLiteral("90.000.000,10"));
        // A percentage with a third decimal is rounded to two, unlike an amount, which is refused.
        // 12.555 becomes 12.56 whether halves go up or to the even digit, so this value does not
        // settle the rule for ties.
        d.PorcentajePJ = *leerPorcentajeCaja(QStringLiteral("12,555"));
        QVERIFY(Conceptos(c).guardar(d, true));
        // The column holds whole cents: 1.234,56 is stored as 123456. The code was given as "a01"
        // and is found as 'A01', so saving also puts it in capitals.
        QCOMPARE(c.valor(QStringLiteral("SELECT BasePJ FROM CONCEPTORET WHERE Codigo = 'A01'")).toLongLong(), 123456);
        // 9000000010 cents do not fit in 32 bits, hence toLongLong and the LL suffix.
        QCOMPARE(c.valor(QStringLiteral("SELECT DeduccionPN FROM CONCEPTORET WHERE Codigo = 'A01'")).toLongLong(),
                 9000000010LL);
        const auto l = Conceptos(c).leer(QStringLiteral("A01"));
        QVERIFY(l);
        QCOMPARE(l->PorcentajePJ.toString(2), QStringLiteral("12.56"));
        QCOMPARE(l->AliasCodigoPJ, QStringLiteral("002"));
        QCOMPARE(l->CuentaRetencionPJ, QStringLiteral("2101001"));
        QCOMPARE(l->Descripcion, QStringLiteral("Honorarios profesionales")); // as typed

        // The window's list shows the amounts in the "0.00" form, which the
        // boxes read back whatever the locale.
        Recordset r = c.consultar(Conceptos::sqlListado(c.dialecto()));
        QCOMPARE(r.cantidad(), 1); // the none marker is not listed
        QCOMPARE(r.texto(QStringLiteral("BasePJ")), QStringLiteral("1234.56"));
        QCOMPARE(r.texto(QStringLiteral("BasePN")), QStringLiteral("83.33"));
        QCOMPARE(r.texto(QStringLiteral("DeduccionPJ")), QStringLiteral("0.00"));
        QCOMPARE(r.texto(QStringLiteral("DeduccionPN")), QStringLiteral("90000000.10"));
        // The Spanish locale is still active here, so "83.33" from the list must not be read as
        // 8333 units.
        QCOMPARE(leerMontoCaja(r.texto(QStringLiteral("BasePN")))->centimos(), 8333);
    }

    // An empty message with an empty focus means the save is accepted. The column campo picks the
    // field to change, and valor is what goes into it.
    void cuentas_y_rangos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        const QString detalle = concepto::MsgCuentaDetalle;
        QTest::newRow("cuenta PJ padre") << "pj" << "2" << detalle << "txtCuentaRetencionPJ";
        QTest::newRow("cuenta PN padre") << "pn" << "2" << detalle << "txtCuentaRetencionPN";
        // With both accounts wrong only the first refusal is reported, so the order of the checks
        // decides which box gets the focus.
        QTest::newRow("ambas padre: PJ primero") << "ambas" << "2" << detalle << "txtCuentaRetencionPJ";
        QTest::newRow("cuenta inexistente") << "pn" << "9999999" << detalle << "txtCuentaRetencionPN";
        // A blank account gets the detail-account message, not one about an empty field.
        QTest::newRow("cuenta vacia") << "pj" << " " << detalle << "txtCuentaRetencionPJ";
        QTest::newRow("base negativa") << "base" << "-0.01" << "¡El campo debe ser mayor a cero!" << "TxtBasePJ";
        QTest::newRow("porcentaje negativo") << "porcentaje" << "-1" << "¡El campo debe ser mayor a cero!"
                                             << "TxtPorcentajePN";
        // The upper limit is inclusive: 100.01 is refused here and the last row saves 100.
        QTest::newRow("porcentaje sobre 100") << "porcentaje" << "100.01" << concepto::MsgPorcentaje << "TxtPorcentajePN";
        // Zero is accepted in all four amounts and both percentages; only negative values are
        // refused.
        QTest::newRow("ceros") << "ceros" << "0" << "" << "";
        QTest::newRow("porcentaje 100") << "porcentaje" << "100" << "" << "";
    }
    void cuentas_y_rangos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        DatosConcepto d = concepto(QStringLiteral("001"));
        if (campo == QLatin1String("pj") || campo == QLatin1String("ambas"))
            d.CuentaRetencionPJ = valor;
        if (campo == QLatin1String("pn") || campo == QLatin1String("ambas"))
            d.CuentaRetencionPN = valor;
        // parse returns an optional that is dereferenced unchecked, so a new row for this field
        // needs a value that parses.
        if (campo == QLatin1String("base"))
            d.BasePJ = *Monto::parse(valor);
        if (campo == QLatin1String("porcentaje"))
            d.PorcentajePN = *Decimal::parse(valor);
        // The comma operator joins both assignment chains into one statement, so the if governs
        // the percentages as well as the amounts.
        if (campo == QLatin1String("ceros"))
            d.BasePJ = d.BasePN = d.DeduccionPJ = d.DeduccionPN = Monto(), d.PorcentajePJ = d.PorcentajePN = Decimal();
        const Resultado r = Conceptos(c).guardar(d, true);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        // The none marker plus the saved concept make 2; after a refusal the marker is alone,
        // which proves that nothing was written.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONCEPTORET")), mensaje.isEmpty() ? 2 : 1);
    }

    void escrituras_y_referencias()
    {
        Conceptos k(c);
        QVERIFY(k.guardar(concepto(QStringLiteral("001")), true));
        QCOMPARE(k.guardar(concepto(QStringLiteral("001")), true).mensaje(), QStringLiteral("Registro duplicado!"));
        DatosConcepto d = concepto(QStringLiteral("001"));
        d.Descripcion = QStringLiteral("Comisiones");
        // Moves the concept to an account that the delete below tries to remove; without this
        // update nothing would refer to 2102001.
        d.CuentaRetencionPN = QStringLiteral("2102001");
        QVERIFY(k.guardar(d, false));
        QCOMPARE(k.leer(QStringLiteral("001"))->Descripcion, QStringLiteral("Comisiones"));
        // An update that matches no row is reported as a failure, not silently accepted.
        QCOMPARE(k.guardar(concepto(QStringLiteral("002")), false).mensaje(), QStringLiteral("Registros no se guardaron!"));
        // The marker's row exists, yet it cannot be changed: it gets the same message as a missing
        // row.
        QCOMPARE(k.guardar(concepto(QStringLiteral("*")), false).mensaje(), QStringLiteral("Registros no se guardaron!"));

        // An account a concept posts to cannot be deleted.
        try {
            c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '2102001'"));
            // Reached only if the delete went through; without it the test would pass when no
            // exception is thrown.
            QFAIL("the delete should be refused");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.tipo(), TipoErrorBD::Integridad);
        }
        // A concept an account lists (the accounts' concept table, as the
        // chart of accounts will hold it) cannot be deleted either.
        c.ejecutar(QStringLiteral("CREATE TABLE CUENTACONCEPTO_PRUEBA (Cuenta VARCHAR(12) NOT NULL, "
                                  "Concepto VARCHAR(3) NOT NULL REFERENCES CONCEPTORET (Codigo))"));
        // From here a row refers to 001, so eliminar must return a refusal. The error does not
        // escape as an exception, unlike the direct delete above.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTO_PRUEBA (Cuenta, Concepto) VALUES ('2101001', '001')"));
        QVERIFY(!k.eliminar(QStringLiteral("001")));
        // Removes the reference so that the last eliminar can succeed; the two refusals in between
        // have other causes, the marker and a code with no row.
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACONCEPTO_PRUEBA"));
        QVERIFY(!k.eliminar(QStringLiteral("*")));
        QVERIFY(!k.eliminar(QStringLiteral("009")));
        QVERIFY(k.eliminar(QStringLiteral("001")));
        // The same delete that failed earlier now removes one row, which shows that the concept
        // alone was holding the account.
        QVERIFY(c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '2102001'")) == 1);
    }

    void busqueda_de_cuentas()
    {
        // The unfiltered statement takes no parameters; the filtered one below takes the pattern.
        Recordset todas = c.consultar(Conceptos::sqlBuscarCuenta(false));
        QCOMPARE(todas.cantidad(), 4);
        QCOMPARE(todas.entero(QStringLiteral("Status")), 0); // "2" is a master account
        // A blank filter yields no pattern at all, so the list has one element and its first value
        // is not something to search by.
        QCOMPARE(Conceptos::valoresBuscarCuenta(QStringLiteral("  ")), (QVariantList{QStringLiteral("SinMsj")}));
        const QVariantList v = Conceptos::valoresBuscarCuenta(QStringLiteral("2101"));
        QCOMPARE(v, (QVariantList{QStringLiteral("2101%"), QStringLiteral("SinMsj")}));
        // Only the first value is bound. "2101%" matches 2101001 and 2101002 but not 2102001 or
        // the master account "2", hence two rows, the first a detail account with Status 1.
        Recordset r = c.consultar(Conceptos::sqlBuscarCuenta(true), {v.first()});
        QCOMPARE(r.cantidad(), 2);
        QCOMPARE(r.entero(QStringLiteral("Status")), 1);
    }
};

LIBRANTA_DB_TEST(PruebaConceptos)
#include "conceptos_test.moc"
