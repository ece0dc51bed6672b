/*
 * Tests the rule class Cuentas for the chart of accounts against a real database. Each test starts
 * from the small chart that sembrarPlan plants, builds an EntradaCuenta as the account window
 * would fill it, and passes it to guardar, which validates, derives the code and writes the
 * account with its centre and concept lists. Results are read back through the class's own loaders
 * and through plain SQL, so a mistake shared by saving and loading still shows. Failed saves are
 * checked by counting rows before and after.
 */
#include "accounts/conceptos.h"
#include "accounts/cuentas.h"
#include "company/catalogos.h"
#include "accounts/tests/datos_prueba.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

namespace {

// A small chart: 1 / 11 / 1105 / 110501 (masters), the detail accounts
// 1105010001 and 4705010001-4705010006 for the linked boxes, and the
// centres, concepts and third party the lists and the bank name.
void sembrarPlan(Conexion& c)
{
    // Each row comes after its parent. The code lengths follow the level: 1, 2, 4, 6 and 10 digits
    // for levels 1 to 5.
    const struct {
        const char* codigo;
        const char* padre;
        int nivel;
        int esPadre;
    } filas[] = {{"1", "0", 1, 1},         {"11", "1", 2, 1},           {"1105", "11", 3, 1},
                 {"110501", "1105", 4, 1}, {"1105010001", "110501", 5, 0}, {"4", "0", 1, 1},
                 {"47", "4", 2, 1},        {"4705", "47", 3, 1},          {"470501", "4705", 4, 1}};
    for (const auto& f : filas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, ?)"),
                   {QLatin1String(f.codigo), QStringLiteral("CUENTA ") + QLatin1String(f.codigo), QLatin1String(f.padre),
                    f.nivel, f.esPadre});
    // Writes 4705010001 to 4705010006, real detail accounts that the linked boxes of the tests can
    // point to.
    for (int i = 1; i <= 6; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES (?, ?, '470501', 5, 0)"),
                   {QStringLiteral("470501000%1").arg(i), QStringLiteral("VINCULADA %1").arg(i)});
    for (const char* k : {"ADM", "VEN", "PRO"})
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"),
                   {QLatin1String(k), QStringLiteral("CENTRO ") + QLatin1String(k)});
    for (const char* k : {"001", "002"})
        c.ejecutar(QStringLiteral("INSERT INTO CONCEPTORET (Codigo, Descripcion) VALUES (?, ?)"),
                   {QLatin1String(k), QStringLiteral("CONCEPTO ") + QLatin1String(k)});
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoRegimen) VALUES ('J-1', 'BANCO UNO', '1')"));
}

// A new account under 110501 (level 5, CantDigCuenta 10), valid as it is.
EntradaCuenta nuevaDetalle(const QString& quinto = QStringLiteral("0007"))
{
    // The base entry for detail accounts. The tests change one thing in it, so whatever they then
    // see comes from that change.
    EntradaCuenta e;
    e.nueva = true;
    e.nivel = 5;
    e.codigoPadre = QStringLiteral("110501");
    // The segments join into the code: 1 + 1 + 05 + 01 + 0007 gives 1105010007, whose first six
    // digits are the parent's code.
    e.segmentos = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("05"), QStringLiteral("01"), quinto};
    // The outer blanks are deliberate: the save must store the name without them.
    e.nombre = QStringLiteral("  Banco Uno cuenta corriente ");
    e.detalle = true;
    // Ten digits in all, six of them taken by levels 1 to 4, which leaves four for the fifth
    // segment.
    e.estructura = EstructuraCodigo(10);
    return e;
}

// A new master account under 1105 (level 4).
EntradaCuenta nuevaMaestra()
{
    EntradaCuenta e;
    e.nueva = true;
    e.nivel = 4;
    e.codigoPadre = QStringLiteral("1105");
    // Joins into 110502. The fifth segment is empty because a level 4 code ends at the fourth.
    e.segmentos = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("05"), QStringLiteral("02"), QString()};
    e.nombre = QStringLiteral("CAJA CHICA");
    // The detail mark is left unset, so the account is stored as a master.
    e.estructura = EstructuraCodigo(10);
    return e;
}

// The enum value is used directly as the index, so the order of Bandera and the size of the array
// have to agree.
void poner(EntradaCuenta& e, Bandera b) { e.banderas[size_t(b)] = true; }
// Fills code and name of a linked box at the same index. Both are needed, because a link with a
// blank name is refused even when its code exists.
void vincular(EntradaCuenta& e, Vinculada v, const QString& codigo, const QString& nombre)
{
    e.codigos[size_t(v)] = codigo;
    e.nombres[size_t(v)] = nombre;
}

using Cambio = std::function<void(EntradaCuenta&)>;

} // namespace

// Needed before Cambio can be the type of a test data column. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Cambio)

// The rule class on both engines: the twelve checks in order, the save of
// a new and of a modified account in one transaction, the delete and what
// the database refuses.
class PruebaCuentas : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-cuentas")};

    // Counts the whole chart. Tests take it before and after a refused save to show that no
    // account was added.
    qlonglong cuentas() { return contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE")); }
    // Counts the list rows of one account. The table given must have a CodigoCuenta column, as
    // CUENTACENTROCOSTO and CUENTACONCEPTORET do.
    qlonglong filasDe(const char* tabla, const QString& cuenta)
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodigoCuenta = ?").arg(QLatin1String(tabla)), {cuenta});
    }

private slots:
    // Runs before each test and each data row, so every one starts with a new base and the same
    // chart.
    void init()
    {
        prueba::abrirBaseNueva(c);
        sembrarPlan(c);
    }
    void cleanup() { c.cerrar(); }

    // One row per broken rule; the number in its name is the place of the check in the order.
    // "maestra" picks the base entry, "cambio" breaks it, "foco" is the box the window should go
    // to, and "vaciar" tells whether that box should also be emptied.
    void validacion_data()
    {
        QTest::addColumn<bool>("maestra");
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<bool>("vaciar");
        const auto centros = [](const QStringList& ps) {
            // The percentages are captured by value because the closure is stored in the data
            // table and runs after this function has returned.
            return [ps](EntradaCuenta& e) {
                // Percentages are paired with these centres in order, so a row can give three at
                // most.
                const char* cs[] = {"ADM", "VEN", "PRO"};
                int i = 0;
                for (const QString& p : ps)
                    e.centros.push_back({QLatin1String(cs[i++]), QString(), p});
            };
        };
        // 60 + 39.99 is one hundredth short of 100. The CentroCosto flag is not set: the listed
        // centres alone are enough to bring on the total check.
        QTest::newRow("1 total 99.99") << false << Cambio(centros({QStringLiteral("60"), QStringLiteral("39.99")})) << cuenta::MsgTotalCentros
                                       << "SpreadCC" << false;
        // The grid's own total: a comma written total of 100,50 is 100.50.
        QTest::newRow("1 total 100,50") << false << Cambio(centros({QStringLiteral("50"), QStringLiteral("50,50")})) << cuenta::MsgTotalCentros
                                        << "SpreadCC" << false;
        // Index 3 is the fourth segment, the last one a level 4 account uses, hence the focus on
        // TxtCodigo4.
        QTest::newRow("2 codigo en blanco") << true << Cambio([](EntradaCuenta& e) { e.segmentos[3] = QStringLiteral(" "); })
                                            << cuenta::MsgCodigoBlanco << "TxtCodigo4" << false;
        // Each text is two characters long, the right width for this segment, so the length check
        // cannot be what refuses it. Signs and a decimal point count as non-numeric although a
        // number parser might take them.
        for (const char* t : {"-1", "1.", "+5", "a1"})
            QTest::newRow(qPrintable(QStringLiteral("3 no numerico %1").arg(QLatin1String(t))))
                << true << Cambio([t](EntradaCuenta& e) { e.segmentos[3] = QLatin1String(t); })
                << cuenta::MsgCodigoNumerico << "TxtCodigo4" << true;
        // Level 1 has a message and a box of its own. The box names are compared with their case,
        // and this one starts with a small t.
        QTest::newRow("3 no numerico nivel 1")
            << true
            << Cambio([](EntradaCuenta& e) {
                   e.nivel = 1;
                   e.codigoPadre = QStringLiteral("0");
                   e.segmentos = QStringList{QStringLiteral("x"), {}, {}, {}, {}};
               })
            << cuenta::MsgCodigoNumericoNivel1 << "txtCodigo1" << true;
        // One digit where the segment needs two. Only the fifth segment is seen being filled with
        // zeros by the save; this one is refused.
        QTest::newRow("4 longitud") << true << Cambio([](EntradaCuenta& e) { e.segmentos[3] = QStringLiteral("2"); })
                                    << cuenta::MsgLongitudCodigo << "TxtCodigo4" << false;
        QTest::newRow("5 nombre de blancos") << true << Cambio([](EntradaCuenta& e) { e.nombre = QStringLiteral("   "); })
                                             << cuenta::MsgNombreBlanco << "txtNombre" << false;
        // Breaks two rules at once, a missing name and a centre flag without centres, to show that
        // the earlier check decides the message.
        QTest::newRow("5 antes que 6") << false
                                       << Cambio([](EntradaCuenta& e) {
                                              e.nombre.clear();
                                              poner(e, Bandera::CentroCosto);
                                          })
                                       << cuenta::MsgNombreBlanco << "txtNombre" << false;
        // The flag demands a list and there is none. From here on the checks give no box to focus.
        QTest::newRow("6 sin centros") << false << Cambio([](EntradaCuenta& e) { poner(e, Bandera::CentroCosto); })
                                       << cuenta::MsgSinCentros << "" << false;
        QTest::newRow("7 ajuste") << false
                                  << Cambio([](EntradaCuenta& e) {
                                         poner(e, Bandera::Ajuste);
                                         vincular(e, Vinculada::Ajuste, QStringLiteral("4705010001"), QStringLiteral("V"));
                                         // The code exists but the name is blank, and the pair is
                                         // refused: a code alone does not make a valid link.
                                         vincular(e, Vinculada::Correccion, QStringLiteral("4705010002"), QStringLiteral(" "));
                                     })
                                  << cuenta::MsgCuentasAjuste << "" << false;
        QTest::newRow("8 conceptos") << false << Cambio([](EntradaCuenta& e) { poner(e, Bandera::ReteFuente); })
                                     << cuenta::MsgSinConceptos << "" << false;
        // Three linked accounts are filled in and the check still refuses, so depreciation needs
        // more than these.
        QTest::newRow("9 depreciacion") << false
                                        << Cambio([](EntradaCuenta& e) {
                                               poner(e, Bandera::Depreciacion);
                                               vincular(e, Vinculada::Gastos, QStringLiteral("4705010003"), QStringLiteral("V"));
                                               vincular(e, Vinculada::Acumulada, QStringLiteral("4705010004"), QStringLiteral("V"));
                                               vincular(e, Vinculada::AcumuladaA, QStringLiteral("4705010005"), QStringLiteral("V"));
                                           })
                                        << cuenta::MsgCuentasDepreciacion << "" << false;
        QTest::newRow("10 retencion IVA") << false << Cambio([](EntradaCuenta& e) { poner(e, Bandera::RetIVA); })
                                          << cuenta::MsgCuentaRetIVA << "" << false;
        QTest::newRow("11 banco sin tercero") << false << Cambio([](EntradaCuenta& e) { poner(e, Bandera::CuentaBanco); })
                                              << cuenta::MsgTerceroBanco << "" << false;
        // The none row names no bank, though its lookup finds "NINGUNO".
        QTest::newRow("11 banco con el tercero ninguno")
            << false
            << Cambio([](EntradaCuenta& e) {
                   poner(e, Bandera::CuentaBanco);
                   vincular(e, Vinculada::Tercero, QStringLiteral("*"), QStringLiteral("NINGUNO"));
               })
            << cuenta::MsgTerceroBanco << "" << false;
        // Nineteen digits. The number that the successful saves below use has twenty.
        QTest::newRow("12 numero de 19") << false
                                         << Cambio([](EntradaCuenta& e) {
                                                poner(e, Bandera::Transferencia);
                                                e.numeroCuenta = QStringLiteral("0102012345000001234");
                                            })
                                         << cuenta::MsgNumeroCuenta << "" << false;
        // Blanks around the same nineteen digits must not lift the number to an accepted length.
        QTest::newRow("12 numero de 20 con blancos")
            << false
            << Cambio([](EntradaCuenta& e) {
                   poner(e, Bandera::Transferencia);
                   e.numeroCuenta = QStringLiteral(" 0102012345000001234 ");
               })
            << cuenta::MsgNumeroCuenta << "" << false;
    }
    // Applies the row's change to a valid entry, saves it, and checks the message and the window
    // hints as well as the absence of any write.
    void validacion()
    {
        QFETCH(bool, maestra);
        QFETCH(Cambio, cambio);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        QFETCH(bool, vaciar);
        EntradaCuenta e = maestra ? nuevaMaestra() : nuevaDetalle();
        cambio(e);
        const qlonglong antes = cuentas();
        // Starts as false, so the rows that expect false also prove that the save does not turn it
        // on.
        bool vaciarCaja = false;
        const Resultado r = Cuentas(c).guardar(e, nullptr, &vaciarCaja);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(r.icono(), Icono::Exclamacion);
        QCOMPARE(vaciarCaja, vaciar);
        QCOMPARE(cuentas(), antes); // nothing written
        // The seeded chart has no centre rows, so any row here would come from the refused save.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO")), 0);
    }

    // Saves an account with most options on, reads it back column by column, then tries the same
    // save again and a level 1 account.
    void nueva_cuenta_con_sus_listas()
    {
        EntradaCuenta e = nuevaDetalle(QStringLiteral("7")); // zero filled by the save
        poner(e, Bandera::CentroCosto);
        // 33.33 + 33.33 + 33.34 is exactly 100, as the total check demands. "ven" is in lower case
        // and must be matched to the centre VEN.
        e.centros = {{QStringLiteral("ADM"), {}, QStringLiteral("33.33")},
                     {QStringLiteral("ven"), {}, QStringLiteral("33.33")},
                     {QStringLiteral("PRO"), {}, QStringLiteral("33.34")}};
        poner(e, Bandera::ReteFuente);
        e.conceptos = {{QStringLiteral("001"), {}}, {QStringLiteral("002"), {}}};
        poner(e, Bandera::Ajuste);
        // The trailing blank must be trimmed, since the stored link is compared with 4705010001
        // below.
        vincular(e, Vinculada::Ajuste, QStringLiteral("4705010001 "), QStringLiteral("VINCULADA 1"));
        vincular(e, Vinculada::Correccion, QStringLiteral("4705010002"), QStringLiteral("VINCULADA 2"));
        poner(e, Bandera::CuentaBanco);
        vincular(e, Vinculada::Tercero, QStringLiteral("j-1"), QStringLiteral("BANCO UNO"));
        poner(e, Bandera::Transferencia);
        e.numeroCuenta = QStringLiteral("01020123450000012345");
        e.libroCompras = 2;
        e.libroVentas = 9;
        e.status = 0;
        // Receives the record as written, from which the caller learns the final code: segment "7"
        // became "0007", giving 1105010007.
        DatosCuenta escrita;
        const Resultado r = Cuentas(c).guardar(e, &escrita);
        QVERIFY2(r, qPrintable(r.mensaje()));
        QCOMPARE(escrita.Codigo, QStringLiteral("1105010007"));
        const std::optional<DatosCuenta> d = Cuentas(c).leer(QStringLiteral("1105010007"));
        QVERIFY(d);
        QCOMPARE(d->Nombre, QStringLiteral("Banco Uno cuenta corriente"));
        QCOMPARE(d->CodigoPadre, QStringLiteral("110501"));
        QCOMPARE(d->Nivel, 5);
        QVERIFY(!d->EsPadre);
        QCOMPARE(d->CentroDeCosto, 1);
        QCOMPARE(d->ManejaReteFuente, 1);
        // A flag the entry did not set is stored as 0.
        QCOMPARE(d->Depreciable, 0);
        QCOMPARE(d->CuentaAjuste, QStringLiteral("4705010001"));
        QCOMPARE(d->CuentaGastos, QString());
        QCOMPARE(d->TerceroBanco, QStringLiteral("J-1"));
        QCOMPARE(d->NumeroCuenta, QStringLiteral("01020123450000012345"));
        QCOMPARE(d->CuentaLibroCompras, 2);
        QCOMPARE(d->CuentaLibroVentas, 9);
        QCOMPARE(d->Status, 0);
        // leer gives an empty string for a link that is not set, so the column itself is asked
        // whether it holds NULL.
        QVERIFY(c.valor(QStringLiteral("SELECT CuentaRetFuente FROM CUENTACONTABLE WHERE Codigo = '1105010007'")).isNull());
        const Recordset cc = c.consultar(QStringLiteral("SELECT CodigoCentroCosto, Porcentaje FROM CUENTACENTROCOSTO "
                                                        "WHERE CodigoCuenta = '1105010007' ORDER BY CodigoCentroCosto"));
        QCOMPARE(cc.cantidad(), 3);
        QCOMPARE(cc.valor(0, 0).toString(), QStringLiteral("ADM"));
        // Sorted by code the centres are ADM, PRO, VEN, so the last row shows that "ven" was
        // stored in upper case.
        QCOMPARE(cc.valor(2, 0).toString(), QStringLiteral("VEN"));
        // Compared as whole numbers: 33.33 and 33.34 both give 33.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cc.valor(i, 1).toInt(), 33);
        QCOMPARE(filasDe("CUENTACONCEPTORET", QStringLiteral("1105010007")), 2);
        // The parent's row is not rewritten.
        QCOMPARE(contar(c, QStringLiteral("SELECT EsPadre FROM CUENTACONTABLE WHERE Codigo = '110501'")), 1);
        // The loaders join the catalogues.
        QCOMPARE(Cuentas(c).centrosDeCosto(QStringLiteral("1105010007")).size(), 3);
        QCOMPARE(Cuentas(c).conceptos(QStringLiteral("1105010007")).first().Descripcion, QStringLiteral("CONCEPTO 001"));

        // Saved again as new: the duplicate message, nothing added.
        const Resultado dup = Cuentas(c).guardar(e);
        QCOMPARE(dup.mensaje(), cuenta::MsgDuplicada);
        // The refused duplicate must neither add to nor clear the lists of the account already
        // there.
        QCOMPARE(filasDe("CUENTACENTROCOSTO", QStringLiteral("1105010007")), 3);
        // A level-1 account under the root; an empty bank box stores "*".
        EntradaCuenta uno = nuevaMaestra();
        uno.nivel = 1;
        uno.codigoPadre = QStringLiteral("0");
        // Only the first segment counts at level 1, so the code is just "5".
        uno.segmentos = QStringList{QStringLiteral("5"), {}, {}, {}, {}};
        uno.nombre = QStringLiteral("COSTOS");
        QVERIFY(Cuentas(c).guardar(uno));
        const std::optional<DatosCuenta> costos = Cuentas(c).leer(QStringLiteral("5"));
        // The entry never set the detail mark, so the account comes back as a master under the
        // root.
        QVERIFY(costos && costos->EsPadre && costos->CodigoPadre == QStringLiteral("0"));
        QCOMPARE(costos->TerceroBanco, QStringLiteral("*"));
    }

    // Shows that the account and both lists are saved as one unit: a failure at the very last row
    // takes back everything written before it.
    void falla_en_la_ultima_lista_no_deja_nada()
    {
        EntradaCuenta e = nuevaDetalle();
        poner(e, Bandera::CentroCosto);
        e.centros = {{QStringLiteral("ADM"), {}, QStringLiteral("100")}};
        poner(e, Bandera::ReteFuente);
        // The last concept was deleted by another workstation meanwhile.
        e.conceptos = {{QStringLiteral("001"), {}}, {QStringLiteral("999"), {}}};
        const qlonglong antes = cuentas();
        const Resultado r = Cuentas(c).guardar(e);
        QVERIFY(!r);
        QVERIFY(!r.mensaje().isEmpty());
        // The save must tell a missing concept from a repeated key, so this failure may not carry
        // the duplicate message.
        QVERIFY(r.mensaje() != cuenta::MsgDuplicada);
        // The account, its centre row and concept 001 were all valid, yet none of them may remain.
        QCOMPARE(cuentas(), antes);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONCEPTORET")), 0);
        // The same centre twice reaching the save: the duplicate message.
        e.conceptos = {{QStringLiteral("001"), {}}};
        // 50 + 50 passes the total check, so the repeated centre is only stopped when its second
        // row is written.
        e.centros = {{QStringLiteral("ADM"), {}, QStringLiteral("50")}, {QStringLiteral("ADM"), {}, QStringLiteral("50")}};
        QCOMPARE(Cuentas(c).guardar(e).mensaje(), cuenta::MsgDuplicada);
        QCOMPARE(cuentas(), antes);
    }

    // Checks two rules of the tree: a new account needs a master as its parent, and a master that
    // has sub-accounts stays a master.
    void invariantes_del_arbol()
    {
        // The parent vanished meanwhile, or turned into a detail account.
        EntradaCuenta e = nuevaDetalle();
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET EsPadre = 0 WHERE Codigo = '110501'"));
        Resultado r = Cuentas(c).guardar(e);
        QVERIFY(!r);
        QVERIFY(r.mensaje().contains(cuenta::MsgPadreNoValido));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = '1105010007'")), 0);
        // A master with sub-accounts is not turned into a detail account.
        EntradaCuenta m = nuevaMaestra();
        m.nueva = false;
        // Turns the entry into the existing 110501, the parent of 1105010001.
        m.segmentos[3] = QStringLiteral("01");
        m.detalle = true;
        // Puts back the flag cleared above. Without this the account would already be a detail
        // account and the final check for 1 would mean nothing.
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET EsPadre = 1 WHERE Codigo = '110501'"));
        r = Cuentas(c).guardar(m);
        QVERIFY(r.mensaje().contains(cuenta::MsgTieneSubcuentas));
        QCOMPARE(contar(c, QStringLiteral("SELECT EsPadre FROM CUENTACONTABLE WHERE Codigo = '110501'")), 1);
    }

    // Modifies an existing account with every flag and link filled in, then checks what is
    // rewritten and what a modification leaves alone.
    void modificacion_reescribe_29_columnas_y_las_listas()
    {
        // The old lists name ADM and 001 while the entry names other codes, so leftovers of the
        // old lists would show.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) "
                                  "VALUES ('1105010001', 'ADM', 100)"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES ('1105010001', '001')"));
        EntradaCuenta e = nuevaDetalle(QStringLiteral("0001"));
        e.nueva = false;
        e.nivel = 4;                               // never written by a modification
        e.codigoPadre = QStringLiteral("999999");  // neither
        e.nombre = QStringLiteral("Caja principal");
        // With all flags on, each conditional check applies, so everything below has to be filled
        // in consistently.
        for (int b = 0; b < kBanderas; ++b)
            e.banderas[size_t(b)] = true;
        e.centros = {{QStringLiteral("VEN"), {}, QStringLiteral("40")}, {QStringLiteral("PRO"), {}, QStringLiteral("60")}};
        e.conceptos = {{QStringLiteral("002"), {}}};
        // The last index is left out and Tercero is filled separately, because it takes a third
        // party and not an account. The cap at 6 keeps to the six seeded accounts: index 0 gives
        // 4705010001, index 5 and later 4705010006.
        for (int v = 0; v < kVinculadas - 1; ++v)
            vincular(e, Vinculada(v), QStringLiteral("470501000%1").arg(std::min(v + 1, 6)), QStringLiteral("V"));
        vincular(e, Vinculada::Tercero, QStringLiteral("J-1"), QStringLiteral("BANCO UNO"));
        e.numeroCuenta = QStringLiteral("01020123450000012345");
        e.libroCompras = 5;
        e.libroVentas = 8;
        e.status = 0;
        QVERIFY(Cuentas(c).guardar(e));
        const DatosCuenta d = *Cuentas(c).leer(QStringLiteral("1105010001"));
        QCOMPARE(d.Nombre, QStringLiteral("Caja principal"));
        // Level and parent keep their stored values although the entry carried 4 and 999999.
        QCOMPARE(d.Nivel, 5);
        QCOMPARE(d.CodigoPadre, QStringLiteral("110501"));
        for (int b = 0; b < kBanderas; ++b)
            QCOMPARE(d.bandera(Bandera(b)), 1);
        // The expected value comes from derivar, so this compares what is stored with what the
        // class derives from the entry.
        for (int v = 0; v < kVinculadas; ++v)
            QCOMPARE(d.vinculada(Vinculada(v)), Cuentas::derivar(e).vinculada(Vinculada(v)));
        // Checked against fixed codes as well, because the loop above takes its expectation from
        // the class under test.
        QCOMPARE(d.CuentaRetIVA, QStringLiteral("4705010001"));
        QCOMPARE(d.CuentaCorrMonetAjustDep, QStringLiteral("4705010006"));
        QCOMPARE(d.CuentaLibroCompras, 5);
        QCOMPARE(d.CuentaLibroVentas, 8);
        QCOMPARE(d.Status, 0);
        QCOMPARE(d.NumeroCuenta, QStringLiteral("01020123450000012345"));
        QCOMPARE(Cuentas(c).centrosDeCosto(QStringLiteral("1105010001")).size(), 2);
        // ADM was named only by this account's old list, so a count of 0 shows the list was
        // replaced and not extended.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO WHERE CodigoCentroCosto = 'ADM'")), 0);
        QCOMPARE(Cuentas(c).conceptos(QStringLiteral("1105010001")).first().Codigo, QStringLiteral("002"));
        // A row gone meanwhile: not saved.
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '1105010001'"));
        // A modification that finds no row to update must fail and must not create the account
        // again.
        const Resultado r = Cuentas(c).guardar(e);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("Registros no se guardaron!"));
    }

    // Walks through deletions that must be refused and one that must succeed. The steps build on
    // each other: the account deleted in the middle is created again and then blocked by a
    // posting.
    void eliminar()
    {
        // Within this test the name hides the counting method cuentas(), so the chart is counted
        // with plain SQL.
        Cuentas cuentas(c);
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) "
                                  "VALUES ('1105010001', 'ADM', 100)"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES ('1105010001', '001')"));
        // A centre or concept an account names cannot go.
        QVERIFY(!CentrosCosto(c).eliminar(QStringLiteral("ADM")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CENTROCOSTO WHERE Codigo = 'ADM'")), 1);
        QVERIFY(!Conceptos(c).eliminar(QStringLiteral("001")));
        // A parent: refused, nothing gone.
        QVERIFY(!cuentas.eliminar(QStringLiteral("110501")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = '110501'")), 1);
        // A leaf: its lists go with it, and the code can be created anew
        // without the old centres.
        QVERIFY(cuentas.eliminar(QStringLiteral("1105010001")));
        // The caller does not clear the lists first; deleting the account has to remove them as
        // well.
        QCOMPARE(filasDe("CUENTACENTROCOSTO", QStringLiteral("1105010001")), 0);
        QCOMPARE(filasDe("CUENTACONCEPTORET", QStringLiteral("1105010001")), 0);
        // No account names PRO, so unlike ADM before it this centre can go.
        QVERIFY(CentrosCosto(c).eliminar(QStringLiteral("PRO")));
        QVERIFY(cuentas.guardar(nuevaDetalle(QStringLiteral("0001"))));
        QCOMPARE(filasDe("CUENTACENTROCOSTO", QStringLiteral("1105010001")), 0);
        // Gone already: false.
        QVERIFY(!cuentas.eliminar(QStringLiteral("1105019999")));
        // With postings, or named by a concept as its withholding account.
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                                  "Cuenta, Fecha) VALUES ('J-1', 'J-1', '*', '1', 'ANA', 1, '1105010001', ?)"),
                   {QDate(2026, 1, 31)});
        // The account was created again above and is a leaf, so the posting is what holds it.
        QVERIFY(!cuentas.eliminar(QStringLiteral("1105010001")));
        c.ejecutar(QStringLiteral("UPDATE CONCEPTORET SET CuentaRetencionPJ = '4705010001' WHERE Codigo = '001'"));
        QVERIFY(!cuentas.eliminar(QStringLiteral("4705010001")));
        // Both refused accounts are still there: one held by a posting, the other by a concept.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo IN ('1105010001', '4705010001')")), 2);
    }

    // Covers the reading side: the order of the tree, the lookups by typed code, the pick lists
    // and the width of the fifth segment.
    void arbol_y_busquedas()
    {
        const QVector<NodoCuenta> a = Cuentas(c).arbol();
        QCOMPARE(a.first().Codigo, QStringLiteral("1"));
        // "4" comes before "11" because the tree is sorted by level first and by code within a
        // level, so a parent is listed before its children.
        QCOMPARE(a[1].Codigo, QStringLiteral("4"));
        // The comparison is strict, so it also fails if an account is listed twice.
        for (int i = 1; i < a.size(); ++i)
            QVERIFY(a[i - 1].Nivel < a[i].Nivel || (a[i - 1].Nivel == a[i].Nivel && a[i - 1].Codigo < a[i].Codigo));
        // Lookups trim the typed code, and an unknown code gives an empty result, as the next line
        // shows.
        QVERIFY(Cuentas(c).buscarCuenta(QStringLiteral(" 110501 "))->EsPadre);
        QVERIFY(!Cuentas(c).buscarCuenta(QStringLiteral("110509")));
        QCOMPARE(*Cuentas(c).nombreTercero(QStringLiteral("j-1")), QStringLiteral("BANCO UNO"));
        QCOMPARE(*Cuentas(c).nombreTercero(QStringLiteral("*")), QStringLiteral("NINGUNO"));
        // The code "*" is treated differently by catalogue: no centre is found for it, while the
        // third party and the concept are.
        QVERIFY(!Cuentas(c).buscarCentroCosto(QStringLiteral("*")));
        QCOMPARE(Cuentas(c).buscarCentroCosto(QStringLiteral("adm"))->Nombre, QStringLiteral("CENTRO ADM"));
        QVERIFY(Cuentas(c).buscarConcepto(QStringLiteral("*")));
        // The pick lists run on the engine.
        QCOMPARE(c.consultar(Cuentas::sqlListaCuentas(), {QStringLiteral("1105%")}).cantidad(), 3);
        // Only J-1 is offered. The none row exists, as the lookup of "*" above shows, but the list
        // leaves it out.
        QCOMPARE(c.consultar(Cuentas::sqlListaTerceros(), {QStringLiteral("%")}).cantidad(), 1);
        QCOMPARE(c.consultar(Cuentas::sqlListaCentros()).cantidad(), 3);
        const Recordset k = c.consultar(Cuentas::sqlListaConceptos(c.dialecto()));
        // Just the two seeded concepts, although buscarConcepto also finds "*".
        QCOMPARE(k.cantidad(), 2);
        QCOMPARE(k.columnas(), 8);
        // The query returns the amount as text with two decimals, even for a concept seeded
        // without one.
        QCOMPARE(k.valor(0, 2).toString(), QStringLiteral("0.00"));
        // LeerDigitosCuenta: no row gives 4 digits, then the stored count.
        QCOMPARE(Cuentas(c).estructura().ancho(5), 4);
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta) VALUES (9)"));
        // Nine digits less the six of levels 1 to 4 leave three for the fifth segment.
        QCOMPARE(Cuentas(c).estructura().ancho(5), 3);
    }
};

LIBRANTA_DB_TEST(PruebaCuentas)
#include "cuentas_test.moc"
