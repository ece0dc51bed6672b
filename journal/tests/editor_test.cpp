/*
 * Drives ModeloRegistro through its public calls and compares texts, enabled fields, focus and
 * messages. Each test starts on a newly seeded base and builds its model with modelo(), or with
 * nuevo() to have a line already being added; teclear then plays the user typing a code and
 * pressing Enter. `lista` and `dialogos` answer the model's callbacks and keep what was asked. A
 * refusal reaches the test as the returned Resultado or as a recorded warning, and tomarFoco hands
 * over the pending focus once, so some tests empty it before the step they measure.
 */
#include "journal/diario.h"
#include "journal/modeloregistro.h"
#include "journal/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// The line editor driven without a screen: the line validation, the
// account lookup and its flags, the third party, document and concept
// checks, the open-document balances, the tax parameters, the bank-line
// lists, the day and amount fields, and Nuevo, Modificar and Cancelar.
class PruebaEditor : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // The models keep references to `lista` and `dialogos`. init() assigns new contents to the
    // same objects, and the models are locals of the tests, so the references hold.
    prueba::ListaPrueba lista;
    prueba::Dialogos dialogos;

    std::unique_ptr<ModeloRegistro> modelo(const ContextoRegistro& x = prueba::contexto())
    {
        auto m = std::make_unique<ModeloRegistro>(c, x, prueba::interaccion(lista, dialogos));
        // Fixed marks, the decimal one first and the thousands one second, so that expected texts
        // such as "300.00" do not depend on the machine's settings.
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        return m;
    }
    // A model opened and adding a line.
    std::unique_ptr<ModeloRegistro> nuevo(const ContextoRegistro& x = prueba::contexto())
    {
        auto m = modelo(x);
        // QVERIFY leaves its function with a bare return, which a function returning a pointer
        // cannot do, so it sits in a void lambda. A failure is recorded, but this helper still
        // goes on to Nuevo().
        [&] { QVERIFY(m->abrir().ok()); }();
        m->Nuevo();
        return m;
    }
    // Types a code and presses Enter in its field.
    static Resultado teclear(ModeloRegistro& m, Campo c, const QString& t)
    {
        // Setting the text is already an event for the model: a retyped account clears what
        // depends on it and an amount clears the other side. Enter then runs the lookup and check
        // of that field.
        m.fijarTexto(c, t);
        return m.Enter(c);
    }
    // Every field of a line that passes the checks.
    static void lineaCompleta(ModeloRegistro& m)
    {
        // Codes and names are set by hand, without any lookup. The line checks are broken below by
        // emptying the names, so a code without its name counts as not selected.
        m.fijarTexto(Campo::CodigoComprobante, QStringLiteral("001"));
        m.fijarTexto(Campo::NombreComprobante, QStringLiteral("DIARIO"));
        m.fijarTexto(Campo::Dia, QStringLiteral("05"));
        // The account goes in before its name and before third party, document and concept,
        // because changing it while a line is edited empties and locks the fields that depend on
        // it.
        m.fijarTexto(Campo::Cuenta, QStringLiteral("2101001"));
        m.fijarTexto(Campo::NombreCuenta, QStringLiteral("PROVEEDORES"));
        // No lookup has run, so no account flag has opened these fields; they must be enabled here
        // for checks 5 to 8 to apply.
        for (Campo c : {Campo::Tercero, Campo::TipoDocumento, Campo::NumeroDocumento, Campo::Concepto})
            m.habilitar(c, true);
        m.fijarTexto(Campo::Tercero, QStringLiteral("J-30000001-0"));
        m.fijarTexto(Campo::NombreTercero, QStringLiteral("COMERCIAL UNO"));
        // Enabled once more after the third party was set, so that the concept is open whatever
        // that change did to it.
        m.habilitar(Campo::Concepto, true);
        m.fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
        m.fijarTexto(Campo::NombreDocumento, QStringLiteral("FACTURA"));
        m.fijarTexto(Campo::NumeroDocumento, QStringLiteral("A-1"));
        m.fijarTexto(Campo::Concepto, QStringLiteral("001"));
        // An amount above zero, so that the amount check passes as well when a test goes on to
        // save.
        m.fijarTexto(Campo::Debito, QStringLiteral("10.00"));
    }

private slots:
    // Qt Test calls this before each test and before each data row, so a row that closes a company
    // or adds a right does not affect the next one.
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        lista = {};
        // The assignment above also cleared the connection pointer; without this line the first
        // lookup would go through a null pointer.
        lista.c = &c;
        dialogos = {};
    }
    // Runs after each row even when a check failed, so the next init() does not find the base
    // still open.
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    // ---------------------------------------------------------------- line validation

    // The nine checks in their order: each row breaks what it names, the
    // first failing check speaks.
    void validar_linea_data()
    {
        // `romper` lists what to spoil, as "name" or "name=value". Many rows also spoil the
        // following check: "comprobante" with "dia" must still give the voucher message, which
        // proves the order. Messages are compared character by character, leading blanks included.
        QTest::addColumn<QStringList>("romper");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("completa") << QStringList{} << 3 << "" << "";
        QTest::newRow("1 comprobante") << QStringList{"comprobante", "dia"} << 3 << "¡Seleccione un comprobante!"
                                       << "txtCodigoComprobante";
        // "dia" without a value sets an empty text, which has its own message, apart from the one
        // for a day out of range.
        QTest::newRow("2 dia vacio") << QStringList{"dia", "cuenta"} << 3 << "¡Seleccione un dia entre 1 y 31!"
                                     << "txtDia";
        QTest::newRow("3 dia 32") << QStringList{"dia=32"} << 3 << " El dia debe ser entre 1 y 31!" << "txtDia";
        QTest::newRow("3 dia 00") << QStringList{"dia=00"} << 3 << " El dia debe ser entre 1 y 31!" << "txtDia";
        // The upper limit in the message follows the month: 28 here, because the test works in
        // 2025, which is no leap year.
        QTest::newRow("3 febrero") << QStringList{"dia=29"} << 2 << " El dia debe ser entre 1 y 28!" << "txtDia";
        QTest::newRow("4 cuenta") << QStringList{"cuenta", "tercero"} << 3 << "¡Seleccione una cuenta de detalle!"
                                  << "txtCuenta";
        QTest::newRow("5 tercero") << QStringList{"tercero", "documento"} << 3 << "¡Seleccione un tercero!"
                                   << "txtTercero";
        // A disabled field is not required, so the empty third party passes. The row 6-7 below
        // shows the same for the two document fields.
        QTest::newRow("5 sin tercero") << QStringList{"tercero", "tercero-off"} << 3 << "" << "";
        QTest::newRow("6 documento") << QStringList{"documento", "numero"} << 3 << "¡Seleccione un documento!"
                                     << "txtTipoDocumento";
        QTest::newRow("7 numero") << QStringList{"numero", "concepto"} << 3 << "¡Seleccione un numero de documento!"
                                  << "txtNumeroDocumento";
        QTest::newRow("6-7 sin documento") << QStringList{"documento", "numero", "documento-off"} << 3 << "" << "";
        QTest::newRow("8 concepto") << QStringList{"concepto"} << 3 << "¡Seleccione un oncepto de retención!"
                                    << "txtConcepto";
        // Check 9 points at the asset dialog instead of a field of the line.
        QTest::newRow("9 compra sin marca") << QStringList{"activo=compra", "marca"} << 3
                                            << "¡Falta información del activo!" << "frmActivoFijo";
        QTest::newRow("9 serial en blanco") << QStringList{"activo=compra", "serial=   "} << 3
                                            << "¡Falta información del activo!" << "frmActivoFijo";
        QTest::newRow("9 compra completa") << QStringList{"activo=compra"} << 3 << "" << "";
        // A withdrawal needs the serial but neither brand nor depreciation months, so the line
        // passes with both emptied.
        QTest::newRow("9 retiro con serial") << QStringList{"activo=retiro", "marca", "meses"} << 3 << "" << "";
    }
    void validar_linea()
    {
        QFETCH(QStringList, romper);
        QFETCH(int, mes);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        // The month comes from the row and the year is 2025, not the default of contexto().
        auto m = nuevo(prueba::contexto(QStringLiteral("J-1"), QStringLiteral("J-1"), mes, 2025));
        lineaCompleta(*m);
        for (const QString& r : romper) {
            // section() cuts at "=": "dia=32" gives "dia" and "32", while plain "dia" gives an
            // empty value, which is how the day is emptied.
            const QString que = r.section(QLatin1Char('='), 0, 0);
            const QString valor = r.section(QLatin1Char('='), 1);
            if (que == QLatin1String("comprobante"))
                m->fijarTexto(Campo::NombreComprobante, QString());
            else if (que == QLatin1String("dia"))
                m->fijarTexto(Campo::Dia, valor);
            else if (que == QLatin1String("cuenta"))
                m->fijarTexto(Campo::NombreCuenta, QStringLiteral("  "));
            else if (que == QLatin1String("tercero"))
                m->fijarTexto(Campo::NombreTercero, QString());
            else if (que == QLatin1String("tercero-off"))
                m->habilitar(Campo::Tercero, false);
            else if (que == QLatin1String("documento"))
                m->fijarTexto(Campo::NombreDocumento, QString());
            else if (que == QLatin1String("numero"))
                m->fijarTexto(Campo::NumeroDocumento, QStringLiteral(" "));
            else if (que == QLatin1String("documento-off")) {
                // Both fields are switched off, since type and number are checked separately and
                // one left enabled would still be refused.
                m->habilitar(Campo::TipoDocumento, false);
                m->habilitar(Campo::NumeroDocumento, false);
            } else if (que == QLatin1String("concepto"))
                m->fijarTexto(Campo::Concepto, QString());
            else if (que == QLatin1String("activo")) {
                // The asset data are asked for only when voucher type and account are both marked
                // as fixed asset, so both flags are set.
                m->comprobante.ActivoFijo = m->cuenta.ActivoFijo = 1;
                // This branch fills the whole asset form, so "activo" must stand before "marca",
                // "meses" or "serial" in a row; placed later it would undo them.
                ModeloActivoFijo& a = m->activoFijo();
                a.TxtCodigoSerial = QStringLiteral("PC-5");
                a.TxtMarca = QStringLiteral("MARCA");
                a.TxtModelo = QStringLiteral("MODELO");
                a.TxtMesDep = QStringLiteral("36");
                a.opcion = valor == QLatin1String("compra") ? ModeloActivoFijo::OptCompra : ModeloActivoFijo::OptRetiro;
            } else if (que == QLatin1String("marca"))
                m->activoFijo().TxtMarca.clear();
            else if (que == QLatin1String("meses"))
                m->activoFijo().TxtMesDep.clear();
            else if (que == QLatin1String("serial"))
                m->activoFijo().TxtCodigoSerial = valor;
        }
        const Resultado r = m->ValidarLinea();
        // A row that should pass expects both texts empty, so an unwanted message or focus fails
        // it too.
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        if (!r.ok()) {
            QCOMPARE(r.titulo(), QStringLiteral("Información"));
            QCOMPARE(r.icono(), Icono::Exclamacion);
        }
    }

    // The save validates first: a refused line is not handed on; missing
    // asset data shows the message and then the dialog again.
    void guardar_valida_antes()
    {
        auto m = nuevo();
        lineaCompleta(*m);
        // The rest of the line is complete, so the zero amount is the only thing left to refuse.
        m->fijarTexto(Campo::Debito, QStringLiteral("0.00"));
        Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), QStringLiteral("¡El valor del Débito ó Crédito debe ser mayor a cero!"));
        // The refusal also leaves the focus on the debit, ready for the user to type an amount.
        QCOMPARE(m->tomarFoco()->campo, Campo::Debito);
        m->habilitar(Campo::Credito, false); // a disabled side exempts the line
        QVERIFY(m->ValidarMontoLinea().ok());
        m->habilitar(Campo::Credito, true);
        // Both flags are on while the asset form is still empty, which is what check 9 refuses.
        m->comprobante.ActivoFijo = m->cuenta.ActivoFijo = 1;
        // A valid amount again, so that the next refusal can only come from the asset data.
        m->fijarTexto(Campo::Debito, QStringLiteral("5"));
        // The returned message is empty because the warning has already gone out through `avisar`.
        // After it the asset dialog opens once; the recorder fills nothing in, and the line is not
        // handed on.
        QVERIFY(m->Guardar().mensaje().isEmpty());
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].mensaje(), QStringLiteral("¡Falta información del activo!"));
        QCOMPARE(dialogos.vecesActivo, 1);
        QCOMPARE(dialogos.guardados, 0);
        // Turning off the account's flag is enough to drop the asset check, even with the voucher
        // type still marked.
        m->cuenta.ActivoFijo = 0;
        QVERIFY(m->Guardar().ok());
        QCOMPARE(dialogos.guardados, 1);
        // The line was handed to `guardarLinea`, which only counts here; the empty table shows
        // that the model writes no row by itself.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
    }

    // ---------------------------------------------------------------- account

    // What the account lookup offers: ordinary accounts by prefix (an
    // inactive one coloured apart), plus the receivable accounts the
    // company may post to: a branch its own, a head company those of the
    // active companies of its own group only.
    void cuentas_ofrecidas_data()
    {
        // Prefix "110" meets the ordinary accounts 1101001, 1102001 and 1103001 as well as the
        // receivables beginning with 1105. Account 1105009 belongs to J-9 and must not appear for
        // J-1.
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("matriz") << "J-1" << "110"
                                << QStringList{"1101001", "1102001", "1103001", "1105001", "1105002", "1105003"};
        QTest::newRow("matriz, cuentas por cobrar") << "J-1" << "1105" << QStringList{"1105001", "1105002", "1105003"};
        QTest::newRow("sucursal") << "S-1" << "110" << QStringList{"1101001", "1102001", "1103001", "1105002"};
        // The first column carries more than a code: the word "cerrada" tells the test to
        // deactivate S-2 and then work as J-1. Account 1105003 then drops out.
        QTest::newRow("sucursal inactiva del grupo") << "J-1/S-2 cerrada" << "1105" << QStringList{"1105001", "1105002"};
        QTest::newRow("otro grupo") << "J-9" << "1105" << QStringList{"1105009"};
    }
    void cuentas_ofrecidas()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, prefijo);
        QFETCH(QStringList, codigos);
        // The update comes before the model is built, and `empresa` becomes a plain code again,
        // because it goes into the context below.
        if (empresa.contains(QLatin1String("cerrada"))) {
            c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Status = 0 WHERE Codigo = 'S-2'"));
            empresa = QStringLiteral("J-1");
        }
        // A code beginning with S is a branch of J-1; any other is its own head company.
        const QString matriz = empresa.startsWith(QLatin1Char('S')) ? QStringLiteral("J-1") : empresa;
        auto x = prueba::contexto(empresa, matriz);
        // contexto() leaves the receivable account empty for J-9, so it is filled in to agree with
        // the seeded company.
        if (empresa == QLatin1String("J-9"))
            x.CuentaPorCobrarEmpresa = QStringLiteral("1105009");
        auto m = nuevo(x);
        lista.elegir = QString(); // the list is closed
        QVERIFY(teclear(*m, Campo::Cuenta, prefijo).ok());
        // Compares codes and their order. The status check below depends on it, since it finds the
        // row of 1103001 by its place in the expected list.
        QCOMPARE(lista.codigos(), codigos);
        if (codigos.contains(QStringLiteral("1103001")))
            QCOMPARE(lista.filas[codigos.indexOf(QStringLiteral("1103001"))][consulta::CtaStatusLista - 1],
                     QStringLiteral("3"));
        QCOMPARE(m->texto(Campo::Cuenta), prefijo); // nothing chosen: the text stays
        QCOMPARE(m->tomarFoco()->campo, Campo::Cuenta);
    }

    // Choosing an account: inactive and parent refusals, the flags and the
    // fields they switch.
    void validar_cuenta()
    {
        auto m = nuevo();
        // "110" meets several accounts, so the test names the one to take. The refusal must leave
        // the typed prefix in place and not the chosen code.
        lista.elegir = QStringLiteral("1103001");
        Resultado r = teclear(*m, Campo::Cuenta, QStringLiteral("110"));
        QCOMPARE(r.mensaje(), QStringLiteral("¡La cuenta esta inactiva!"));
        QCOMPARE(m->texto(Campo::Cuenta), QStringLiteral("110"));

        // A parent account: its code stays, with no name and zero flags.
        m->cuenta.ManejaRetIVA = 1;
        // The prefix has to be as short as "1" for the parent "11" to be among the rows.
        // ManejaRetIVA was set to 1 beforehand to show that the refusal really zeroes it.
        lista.elegir = QStringLiteral("11");
        r = teclear(*m, Campo::Cuenta, QStringLiteral("1"));
        QCOMPARE(r.mensaje(), QStringLiteral("¡Seleccione solo cuentas de detalle!"));
        QCOMPARE(m->texto(Campo::Cuenta), QStringLiteral("11"));
        QVERIFY(m->texto(Campo::NombreCuenta).isEmpty());
        QCOMPARE(m->cuenta.ManejaRetIVA, 0);
        // Without an account the withholding account is the text "0", not an empty one.
        QCOMPARE(m->cuenta.CuentaRetencionIVA, QStringLiteral("0"));

        // One match is taken without the list.
        lista.elegir.reset();
        // "2101" is the beginning of a single account, so the row is taken at once and its flags
        // are loaded.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101")).ok());
        QCOMPARE(m->texto(Campo::Cuenta), QStringLiteral("2101001"));
        QCOMPARE(m->texto(Campo::NombreCuenta), QStringLiteral("PROVEEDORES"));
        // Each flag goes back to a column that the seed sets on PROVEEDORES; CuentaRetencionIVA is
        // the one that carries an account code instead of a 1.
        QCOMPARE(m->cuenta.CentroCosto, 1);
        QCOMPARE(m->cuenta.ManejaRetIVA, 1);
        QCOMPARE(m->cuenta.ManejaReteFuente, 1);
        QCOMPARE(m->cuenta.ManejaDocAnexos, 1);
        QCOMPARE(m->cuenta.CuentaRetencionIVA, QStringLiteral("2201001"));
        // Third party, document and attached-document fields open together, each through its own
        // flag of the account.
        for (Campo f : {Campo::Tercero, Campo::TipoDocumento, Campo::NumeroDocumento, Campo::Documento2,
                        Campo::Documento3})
            QVERIFY(m->habilitado(f));
        QVERIFY(!m->habilitado(Campo::Concepto)); // no third party subject to ISLR yet
        QCOMPARE(m->tomarFoco()->campo, Campo::Tercero);

        // An account without third parties clears the one typed.
        m->fijarTexto(Campo::Tercero, QStringLiteral("J-30000001-0"));
        m->fijarTexto(Campo::Documento2, QStringLiteral("X"));
        // 1101001 has no flags, so every field opened before is closed again and its text emptied,
        // and the focus skips ahead to the document date.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1101")).ok());
        QVERIFY(!m->habilitado(Campo::Tercero));
        QVERIFY(m->texto(Campo::Tercero).isEmpty());
        QVERIFY(!m->habilitado(Campo::TipoDocumento));
        QVERIFY(!m->habilitado(Campo::Documento2));
        QVERIFY(m->texto(Campo::Documento2).isEmpty());
        QCOMPARE(m->tomarFoco()->campo, Campo::FechaDoc);

        // The last line's third party is proposed on an account with third parties.
        m->plantilla.Tercero = QStringLiteral("V-10000001");
        m->plantilla.NombreTercero = QStringLiteral("PEDRO PEREZ");
        // 1102001 takes third parties, so the one in `plantilla` is written into the line together
        // with its name, without a lookup of its code.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1102")).ok());
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("V-10000001"));
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("PEDRO PEREZ"));
        QCOMPARE(m->cuenta.ControlPago, 1);

        // While browsing Enter does nothing.
        m->Cancelar();
        // The counter is kept because an Enter that does nothing also returns ok; only an
        // unchanged number of lookups proves that no statement ran.
        const int veces = lista.veces;
        m->fijarTexto(Campo::Cuenta, QStringLiteral("2101"));
        QVERIFY(m->Enter(Campo::Cuenta).ok());
        QCOMPARE(lista.veces, veces);
    }

    // R1 and R2: the foreign-currency date and the fixed-asset dialog.
    void cuenta_moneda_y_activo()
    {
        auto m = nuevo();
        m->fijarTexto(Campo::Dia, QStringLiteral("05"));
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1120")).ok());
        // Day 05 joined with the month and year of the context, March 2026, gives the document
        // date of an account with exchange adjustment.
        QCOMPARE(m->FechaDocumento, QDate(2026, 3, 5));
        m->fijarTexto(Campo::Dia, QStringLiteral("40"));
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1120")).ok());
        QVERIFY(m->FechaDocumento.isNull()); // no valid day yet
        // Both values are made nonzero first, so that the change to an account without exchange
        // adjustment is seen to clear them.
        m->TRMLinea = Decimal(45, 1);
        m->ValorUSLinea = Monto::unidades(3);
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1101")).ok());
        QVERIFY(m->TRMLinea.esCero());
        QVERIFY(m->ValorUSLinea.esCero());

        // A fixed-asset account opens the dialog only on a fixed-asset type.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1201")).ok());
        // No voucher type has been chosen yet, so the account's own flag does not open the dialog.
        QCOMPARE(dialogos.vecesActivo, 0);
        m->fijarTexto(Campo::CodigoComprobante, QStringLiteral("011"));
        // The account with the asset flag is still loaded, so choosing type 011 completes the pair
        // and opens the dialog from this field.
        QVERIFY(m->Enter(Campo::CodigoComprobante).ok());
        QCOMPARE(m->texto(Campo::NombreComprobante), QStringLiteral("ACTIVOS"));
        QCOMPARE(dialogos.vecesActivo, 1); // the voucher type's lookup
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1201")).ok());
        QCOMPARE(dialogos.vecesActivo, 2);
        // The form takes the account's name as asset type and the action of the line itself, here
        // a new one.
        QCOMPARE(m->activoFijo().TxtTipoActivo, QStringLiteral("EQUIPOS DE COMPUTACION"));
        QCOMPARE(m->activoFijo().accionRegistro, int(AccNuevo));
    }

    // The voucher-type field: an inactive type, a code of no type.
    void validar_comprobante()
    {
        auto m = nuevo();
        // An inactive type is refused with a message and its name stays empty, so the line check
        // would refuse the line as well.
        Resultado r = teclear(*m, Campo::CodigoComprobante, QStringLiteral("012"));
        QCOMPARE(r.mensaje(), QStringLiteral("El comprobante esta inactivo...!"));
        QVERIFY(m->texto(Campo::NombreComprobante).isEmpty());
        // A code that meets no type is not an error: Enter returns ok, the name stays empty and
        // the focus remains on the field.
        QVERIFY(teclear(*m, Campo::CodigoComprobante, QStringLiteral("55")).ok());
        QVERIFY(m->texto(Campo::NombreComprobante).isEmpty());
        QCOMPARE(m->tomarFoco()->campo, Campo::CodigoComprobante);
        // The test asks for 999 on purpose; were it offered it would be chosen, but the recorded
        // codes must not hold it.
        lista.elegir = QStringLiteral("999");
        QVERIFY(teclear(*m, Campo::CodigoComprobante, QStringLiteral("9")).ok());
        QVERIFY(!lista.codigos().contains(QStringLiteral("999"))); // opening balances are never offered
        // Back to the default choice, so that the single row for 002 is taken.
        lista.elegir.reset();
        QVERIFY(teclear(*m, Campo::CodigoComprobante, QStringLiteral("002")).ok());
        QCOMPARE(m->texto(Campo::NombreComprobante), QStringLiteral("EGRESOS"));
        QCOMPARE(m->tomarFoco()->campo, Campo::Dia);
    }

    // ---------------------------------------------------------------- third party

    void validar_tercero()
    {
        auto m = nuevo();
        // The account comes first because it opens the third-party field and carries
        // ManejaReteFuente, one of the two conditions for the concept.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101")).ok());
        // One match: its flags, and the concept (both call for ISLR).
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("j-30000001")).ok());
        // The lower-case beginning "j-30000001" is replaced by the full stored code.
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("J-30000001-0"));
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("COMERCIAL UNO"));
        QCOMPARE(m->tercero.SujetoAReteFuente, 1);
        QCOMPARE(m->tercero.SujetoAReteIVA, 1);
        QVERIFY(m->habilitado(Campo::Concepto));
        // With a concept to be entered Doc. 2 is locked, because the concept's alias is what fills
        // it.
        QVERIFY(!m->habilitado(Campo::Documento2));
        QCOMPARE(m->tomarFoco()->campo, Campo::Concepto);
        // Several: the list, by name.
        lista.elegir = QStringLiteral("J-30000002-0");
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("J-3")).ok());
        // DOS stands before UNO although its code is higher, which shows the order by name.
        QCOMPARE(lista.codigos(), (QStringList{"J-30000002-0", "J-30000001-0"}));
        // The new choice replaces the flags of the one before: this third party is not subject to
        // ISLR, so the concept closes again.
        QCOMPARE(m->tercero.SujetoAReteFuente, 0);
        QVERIFY(!m->habilitado(Campo::Concepto));
        // An empty field lists them all ("*" never); none chosen: no message.
        lista.elegir = QString();
        QVERIFY(teclear(*m, Campo::Tercero, QString()).ok());
        // Five are the seeded third parties. Closing the list leaves the name empty without any
        // message, unlike a code that does not exist.
        QCOMPARE(lista.filas.size(), 5);
        QVERIFY(m->texto(Campo::NombreTercero).isEmpty());
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    // A code that does not exist: refused without the right; with it, the
    // offer to create it and the quick-add dialog.
    void tercero_inexistente()
    {
        auto m = nuevo();
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101")).ok());
        // ANA starts without the right to add third parties, so the model refuses, asks nothing
        // and keeps the typed code.
        Resultado r = teclear(*m, Campo::Tercero, QStringLiteral("J-40000000"));
        QCOMPARE(r.mensaje(), QStringLiteral("El tercero no existe....!"));
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("J-40000000"));
        QVERIFY(dialogos.preguntas.isEmpty());

        // The right changes while the model is open and counts from the next Enter, so it is not
        // kept from the time of opening.
        prueba::fijarDerechos(c, QStringLiteral("ANA"), false, true);
        // Answering no ends the matter quietly: the question was asked once, the quick-add dialog
        // never opened, and the name stays empty.
        dialogos.respuesta = false;
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("J-40000000")).ok());
        QCOMPARE(dialogos.preguntas, QStringList{QStringLiteral("El tercero no existe ... Desea crearlo ? ")});
        QVERIFY(dialogos.tercerosPedidos.isEmpty());
        QVERIFY(m->texto(Campo::NombreTercero).isEmpty());

        dialogos.respuesta = true;
        // The dialog returns a code other than the typed one, so the test can see that the line
        // takes the created code.
        dialogos.creado.Codigo = QStringLiteral("J-40000000-1");
        dialogos.creado.Nombre = QStringLiteral("NUEVO TERCERO");
        dialogos.creado.SujetoAReteFuente = 1;
        dialogos.creado.TipoPersona = 1;
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("J-40000000")).ok());
        QCOMPARE(dialogos.tercerosPedidos, QStringList{QStringLiteral("J-40000000")});
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("J-40000000-1"));
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("NUEVO TERCERO"));
        QCOMPARE(m->tercero.TipoPersona, 1);
        // The new third party is subject to ISLR and the account withholds it, so the concept
        // opens just as for an existing one.
        QVERIFY(m->habilitado(Campo::Concepto));

        // Closed without creating: the ISLR and IVA flags go, the others stay.
        dialogos.creado = TerceroCreado();
        // An empty answer stands for a dialog closed by the user.
        m->tercero.TipoRegimen = 7;
        m->tercero.SujetoAReteIVA = 1;
        m->fijarTexto(Campo::Tercero, QStringLiteral("J-50000000"));
        // Person type and IVA flag are set after the text, so that what is seen afterwards is the
        // work of Enter alone.
        m->tercero.TipoPersona = 2;
        m->tercero.SujetoAReteIVA = 1;
        QVERIFY(m->Enter(Campo::Tercero).ok());
        QCOMPARE(m->tercero.SujetoAReteIVA, 0);
        QCOMPARE(m->tercero.TipoPersona, 2);
        QCOMPARE(m->tomarFoco()->campo, Campo::Tercero);
    }

    // The quiet re-read of Nuevo and Modificar.
    void recargar_tercero()
    {
        auto m = nuevo();
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101")).ok());
        // The text is set without Enter, as for a line read from the table whose name and flags
        // still have to be fetched.
        m->fijarTexto(Campo::Tercero, QStringLiteral("V-10000001"));
        m->RecargarTercero();
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("PEDRO PEREZ"));
        QCOMPARE(m->tercero.TipoPersona, 1);
        QVERIFY(m->habilitado(Campo::Concepto));
        QVERIFY(!m->habilitado(Campo::Documento2));
        m->fijarTexto(Campo::Tercero, QStringLiteral("NO-EXISTE"));
        // A name is put in by hand to show that an unknown code changes nothing here: no message,
        // no question, and the old name remains.
        m->fijarTexto(Campo::NombreTercero, QStringLiteral("QUEDA"));
        m->RecargarTercero();
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("QUEDA"));
        // Three lookups in all: the account's and one for each re-read, the one that found nobody
        // included.
        QCOMPARE(lista.veces, 3);
    }

    // ---------------------------------------------------------------- documents

    void tipo_de_documento()
    {
        auto m = nuevo();
        // 1102001 manages documents, so the type and number fields are open.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1102")).ok());
        QVERIFY(teclear(*m, Campo::TipoDocumento, QStringLiteral("fc")).ok());
        // The typed "fc" is turned into capitals before it is looked up and shown.
        QCOMPARE(m->texto(Campo::TipoDocumento), QStringLiteral("FC"));
        QCOMPARE(m->texto(Campo::NombreDocumento), QStringLiteral("FACTURA"));
        QCOMPARE(m->tomarFoco()->campo, Campo::NumeroDocumento);
        const Resultado r = teclear(*m, Campo::TipoDocumento, QStringLiteral("XX"));
        QCOMPARE(r.mensaje(), QStringLiteral("El documento esta inactivo...!"));
        // The inactive type keeps its code but gets no name, and an empty name is what the line
        // check goes by.
        QCOMPARE(m->texto(Campo::TipoDocumento), QStringLiteral("XX"));
        QVERIFY(m->texto(Campo::NombreDocumento).isEmpty());
    }

    // A document already posted is told (its voucher and period, on lines
    // of single carriage returns); the third party counts only when given;
    // placeholder rows never match.
    void documento_duplicado()
    {
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("-"), 0, QStringLiteral("1102001"),
                           QDate(2026, 1, 5), 100, 0, QStringLiteral("J-30000001-0"), QStringLiteral("FC"),
                           QStringLiteral("A-1"));
        auto m = nuevo();
        // 1101001 has neither documents nor payment control, so no balance lookup mixes in. For
        // the same reason the number field has to be enabled by hand.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1101")).ok());
        m->habilitar(Campo::NumeroDocumento, true);
        m->fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("A-1"));
        // Starts as true, so that the false read afterwards must have been written by the call.
        bool encontrado = true;
        QVERIFY(m->ValidarDocumentoDuplicado(encontrado).ok());
        QVERIFY(!encontrado);
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("27"), 1, QStringLiteral("1102001"),
                           QDate(2026, 1, 5), 100, 0, QStringLiteral("J-30000001-0"), QStringLiteral("FC"),
                           QStringLiteral("A-1"));
        // A duplicate is only a warning: Enter still returns ok, the message goes through
        // `avisar`, and the focus moves on to the document date.
        QVERIFY(m->Enter(Campo::NumeroDocumento).ok());
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].mensaje(),
                 QStringLiteral("El documento existe en el siguiente comprobante...!\r\rTIPO         :  001\r"
                                "NUMERO   :  27\rPERIODO  :  1 - 2026"));
        QCOMPARE(dialogos.avisos[0].icono(), Icono::Exclamacion);
        QCOMPARE(m->tomarFoco()->campo, Campo::FechaDoc);
        // Every voucher that holds it is named, by period.
        prueba::movimiento(c, QStringLiteral("002"), QStringLiteral("3"), 1, QStringLiteral("1102001"),
                           QDate(2025, 12, 5), 100, 0, QStringLiteral("J-30000001-0"), QStringLiteral("FC"),
                           QStringLiteral("A-1"));
        // A second line of voucher 27 with the same document; the voucher must still be named
        // once.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("27"), 2, QStringLiteral("1101001"),
                           QDate(2026, 1, 5), 0, 100, QStringLiteral("J-30000001-0"), QStringLiteral("FC"),
                           QStringLiteral("A-1"));
        // 12 - 2025 comes before 1 - 2026, so the periods are ordered by year before month.
        QCOMPARE(m->ValidarDocumentoDuplicado(encontrado).mensaje(),
                 QStringLiteral("El documento existe en el siguiente comprobante...!\r\rTIPO         :  002\r"
                                "NUMERO   :  3\rPERIODO  :  12 - 2025\r\rTIPO         :  001\rNUMERO   :  27\r"
                                "PERIODO  :  1 - 2026"));
        QVERIFY(encontrado);
        // The third party is now given and differs from that of the posted lines, so the same type
        // and number no longer count as a duplicate.
        m->habilitar(Campo::Tercero, true);
        m->fijarTexto(Campo::Tercero, QStringLiteral("J-30000002-0"));
        QVERIFY(m->ValidarDocumentoDuplicado(encontrado).ok());
        QVERIFY(!encontrado);
        // "a-1" is not "A-1": unlike codes, document numbers are compared in the case they were
        // typed.
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("a-1")); // numbers stay as typed
        // Emptied so that the number alone decides, and not the other third party left from the
        // step before.
        m->fijarTexto(Campo::Tercero, QString());
        QVERIFY(m->ValidarDocumentoDuplicado(encontrado).ok());
        QVERIFY(!encontrado);
    }

    // The open documents of an account and third party: after the closing
    // date, up to the line's date, each balance positive; the chosen one
    // fills the line.
    void saldos_de_documentos()
    {
        const QString t = QStringLiteral("J-30000001-0");
        const QString k = QStringLiteral("1102001");
        // Were this line counted, A-1 would show 400.00 instead of 300.00.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("1"), 1, k, QDate(2025, 12, 20), 10000, 0, t,
                           QStringLiteral("FC"), QStringLiteral("A-1")); // closed year
        // With the payment that follows: 50000 less 20000 leaves 30000 hundredths, the expected
        // "300.00".
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("2"), 1, k, QDate(2026, 1, 10), 50000, 0, t,
                           QStringLiteral("FC"), QStringLiteral("A-1"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("3"), 1, k, QDate(2026, 2, 1), 0, 20000, t,
                           QStringLiteral("FC"), QStringLiteral("A-1"));
        // Dated the 15th, so it is out of reach for a line of the 10th and counts for one of the
        // 20th. Its balance is on the credit side, minus 700.00.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("4"), 1, k, QDate(2026, 3, 15), 0, 70000, t,
                           QStringLiteral("FC"), QStringLiteral("A-2"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("5"), 1, k, QDate(2026, 3, 1), 100, 100, t,
                           QStringLiteral("FC"), QStringLiteral("A-3")); // settled
        // Another third party, and in the next movement another document type: neither may appear
        // among the balances of this line.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("6"), 1, k, QDate(2026, 3, 1), 900, 0,
                           QStringLiteral("J-30000002-0"), QStringLiteral("FC"), QStringLiteral("A-4"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("7"), 1, k, QDate(2026, 3, 1), 900, 0, t,
                           QStringLiteral("NC"), QStringLiteral("A-5"));
        auto m = nuevo();
        // The day is set before the number's Enter because it is the upper limit for the movements
        // that are counted.
        m->fijarTexto(Campo::Dia, QStringLiteral("10"));
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("1102")).ok());
        m->fijarTexto(Campo::Tercero, t);
        m->fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
        // "A" is only a beginning, so each document of the third party could match; the other
        // conditions leave A-1 alone.
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("A"));
        // The list is closed without a choice, or the single row would be taken and fill the line.
        lista.elegir = QString();
        QVERIFY(m->Enter(Campo::NumeroDocumento).ok());
        QCOMPARE(lista.filas.size(), 1);
        QCOMPARE(lista.filas[0][1], QStringLiteral("A-1"));
        QCOMPARE(lista.filas[0][4], QStringLiteral("300.00"));
        QCOMPARE(m->FechaDocumento, QDate(2026, 3, 10)); // a new document of this line

        // Day 20: the credit of the 15th counts too, shown positive; the
        // voucher lacks debit, so the balance goes to the debit.
        m->fijarTexto(Campo::Dia, QStringLiteral("20"));
        // A missing debit above zero decides the side; with zero, further down, the same balance
        // goes to the credit.
        m->DebitoFaltante = Monto::unidades(1);
        lista.elegir = QStringLiteral("FC");
        QVERIFY(m->SaldosDocumento().ok());
        // Choosing a document can start other lookups, so the balances are fetched from the
        // history by a piece of their statement.
        const QVector<QStringList> saldos = lista.filasDe(QStringLiteral("AS Saldo"));
        QCOMPARE(saldos.size(), 2);
        QCOMPARE(saldos[1][4], QStringLiteral("700.00"));
        // Two rows begin with FC: the test chooses the last one, A-2.
        QCOMPARE(m->texto(Campo::NumeroDocumento), QStringLiteral("A-2"));
        QCOMPARE(m->texto(Campo::NombreDocumento), QStringLiteral("FACTURA"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("700.00"));
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("0.00"));
        // An open document already has its own date, so the line does not keep one.
        QVERIFY(m->FechaDocumento.isNull());
        // No valid day: up to the month's last day.
        m->fijarTexto(Campo::Dia, QString());
        // With nothing missing on the debit side the 700.00 must change sides, and the debit goes
        // back to zero.
        m->DebitoFaltante = Monto();
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("A-2"));
        // Without a day the limit is 31 March, so the credit of the 15th is still found, now as
        // the only row.
        QVERIFY(m->SaldosDocumento().ok());
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("700.00"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0.00"));

        // Typed texts are values, never part of the statement.
        m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("A' OR '1'='1"));
        // As a bound value the whole text is just a number that no document has, so both the
        // balance and the duplicate lookups find nothing.
        lista.elegir = QString();
        QVERIFY(m->SaldosDocumento().ok());
        QVERIFY(lista.filasDe(QStringLiteral("AS Saldo")).isEmpty());
        bool encontrado = true;
        QVERIFY(m->ValidarDocumentoDuplicado(encontrado).ok());
        QVERIFY(!encontrado);

        // An account without payment control only forgets the date.
        m->FechaDocumento = QDate(2026, 1, 1);
        // The flag is switched off directly on the loaded account; the unchanged counter shows
        // that Enter then skips the balance statement.
        m->cuenta.ControlPago = 0;
        const int veces = lista.veces;
        QVERIFY(m->Enter(Campo::NumeroDocumento).ok());
        QVERIFY(m->FechaDocumento.isNull());
        QCOMPARE(lista.veces, veces);
    }

    // ---------------------------------------------------------------- ISLR concept

    // The concept's alias goes into Doc. 2 and its withholding account is
    // kept by the third party's person type; without either, a warning and
    // the concept emptied.
    void concepto_por_tipo_de_persona_data()
    {
        QTest::addColumn<QString>("tercero");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("doc2");
        // Person type 0 reads the PJ columns and types 1 and 2 the PN columns, so the foreigner
        // gets H-PN. Type 5 has neither and is treated like a concept without alias.
        QTest::newRow("persona juridica") << "J-30000001-0" << "001" << "" << "H-PJ";
        QTest::newRow("persona natural") << "V-10000001" << "001" << "" << "H-PN";
        QTest::newRow("extranjero") << "E-80000001" << "001" << "" << "H-PN";
        QTest::newRow("otro tipo de persona") << "X-1" << "001" << "Defina los alias en el concepto seleccionado...!"
                                              << "";
        QTest::newRow("sin alias") << "J-30000001-0" << "002" << "Defina los alias en el concepto seleccionado...!"
                                   << "";
        // The alias is written before the account is checked, so Doc. 2 keeps "S-PJ" although the
        // concept itself is refused.
        QTest::newRow("sin cuenta") << "J-30000001-0" << "003"
                                    << "Defina las cuenta de retención en el concepto seleccionado...!" << "S-PJ";
    }
    void concepto_por_tipo_de_persona()
    {
        QFETCH(QString, tercero);
        QFETCH(QString, concepto);
        QFETCH(QString, mensaje);
        QFETCH(QString, doc2);
        auto m = nuevo();
        // Account, then third party, then concept: the concept field opens only when both of the
        // others call for withholding.
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101")).ok());
        QVERIFY(teclear(*m, Campo::Tercero, tercero).ok());
        QVERIFY(m->habilitado(Campo::Concepto));
        const Resultado r = teclear(*m, Campo::Concepto, concepto);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(m->texto(Campo::Documento2), doc2);
        if (mensaje.isEmpty()) {
            QCOMPARE(m->texto(Campo::Concepto), concepto);
            QCOMPARE(m->texto(Campo::NombreConcepto), QStringLiteral("HONORARIOS"));
            QCOMPARE(m->concepto.cuentaRetencion, QStringLiteral("2201001"));
            // The seed holds 250000 hundredths, which are 2500 units; the deduction below stays at
            // 8333 hundredths.
            QCOMPARE(m->concepto.basePJ, Monto::unidades(2500));
            QCOMPARE(m->concepto.deduccionPN, Monto::centimos(8333));
            QCOMPARE(m->concepto.porcentajePJ.toString(2), QStringLiteral("5.00"));
            QCOMPARE(m->tomarFoco()->campo, Campo::TipoDocumento);
        } else {
            // After a warning the code is emptied and the figures are back at zero, so nothing of
            // a refused concept can enter a calculation.
            QVERIFY(m->texto(Campo::Concepto).isEmpty());
            QVERIFY(m->concepto.basePJ.esCero());
        }
    }

    // The re-read of Nuevo and Modificar: by its exact code, without
    // warnings; a third party not subject to ISLR empties and locks it.
    void cargar_concepto()
    {
        auto m = nuevo();
        QVERIFY(teclear(*m, Campo::Cuenta, QStringLiteral("2101")).ok());
        QVERIFY(teclear(*m, Campo::Tercero, QStringLiteral("V-10000001")).ok());
        // Set without Enter, so name and alias can only come from the re-read below.
        m->fijarTexto(Campo::Concepto, QStringLiteral("001"));
        m->CargarConceptoRetencion();
        QCOMPARE(m->texto(Campo::NombreConcepto), QStringLiteral("HONORARIOS"));
        QCOMPARE(m->texto(Campo::Documento2), QStringLiteral("H-PN"));
        m->fijarTexto(Campo::Concepto, QStringLiteral("077"));
        m->CargarConceptoRetencion();
        QCOMPARE(m->texto(Campo::Concepto), QStringLiteral("077")); // left as it is
        // The third party's flag is changed directly. The concept then no longer applies, so it is
        // emptied and locked instead of being looked up.
        m->tercero.SujetoAReteFuente = 0;
        m->CargarConceptoRetencion();
        QVERIFY(m->texto(Campo::Concepto).isEmpty());
        QVERIFY(!m->habilitado(Campo::Concepto));
        // None of the three re-reads warned, not even for the unknown code 077.
        QVERIFY(dialogos.avisos.isEmpty());
    }

    // ---------------------------------------------------------------- tax parameters, bank lines, companies

    void parametros_de_impuesto_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QString>("tasa");
        // A rate counts only when its period covers the whole of March 2026: it starts on the 1st
        // or earlier and has no end or ends on the 31st. From the 15th, or until the 20th, it
        // gives zero.
        QTest::newRow("periodo abierto") << QDate(2025, 1, 1) << QDate() << "16.00";
        QTest::newRow("cubre el mes") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "16.00";
        QTest::newRow("empieza el 15") << QDate(2026, 3, 15) << QDate() << "0.00";
        QTest::newRow("termina el 20") << QDate(2025, 1, 1) << QDate(2026, 3, 20) << "0.00";
    }
    void parametros_de_impuesto()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QString, tasa);
        // An open end is bound as a null of date type, not as an invalid variant, so the column
        // receives NULL with its type known.
        c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, FechaHasta, Impuesto, Impuesto2) "
                                  "VALUES (?, ?, 16, 8)"),
                   {desde, hasta.isValid() ? QVariant(hasta) : QVariant(QMetaType(QMetaType::QDate))});
        auto m = modelo();
        // Both values are set beforehand, because without a PARAMETRO row they behave differently:
        // the base rule goes to 0 while the 60 stays.
        m->impuesto.porcentajeRetIVA = Decimal::entero(60);
        m->impuesto.aplicaRetencionBase = 1;
        m->CargarParametrosImpuesto();
        // No settings row: base rule off, the IVA percentage as it was.
        QCOMPARE(m->impuesto.aplicaRetencionBase, 0);
        QCOMPARE(m->impuesto.porcentajeRetIVA.toString(0), QStringLiteral("60"));
        QCOMPARE(m->impuesto.tasaImpuesto.toString(2), tasa);
        // The second rate belongs to the same row, so it is found or lost together with the first.
        QCOMPARE(m->impuesto.tasaImpuesto2.toString(2), tasa == QLatin1String("0.00") ? QStringLiteral("0.00")
                                                                              : QStringLiteral("8.00"));
        // With a settings row present the same call replaces both values: the rule becomes 1 and
        // the percentage goes from 60 to 75.
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (AplicaRetBase, PorcRetIVA) VALUES (1, 75)"));
        m->CargarParametrosImpuesto();
        QCOMPARE(m->impuesto.aplicaRetencionBase, 1);
        QCOMPARE(m->impuesto.porcentajeRetIVA.toString(0), QStringLiteral("75"));
    }

    // Bank lines of types 2, 3, 4 and 7 on an account of the 111005 group
    // take Doc. 2 and Doc. 3 from the value lists.
    void tipo_y_destino_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<bool>("listas");
        QTest::addColumn<bool>("maneja");
        // The lists need both a fitting type and a bank account. `maneja` is also true for 005 and
        // for the cash account, and false in the row without a voucher type.
        QTest::newRow("egreso en banco") << "002" << "11100501" << true << true;
        QTest::newRow("traspaso en banco") << "005" << "11100501" << false << true;
        QTest::newRow("egreso en caja") << "002" << "1101001" << false << true;
        QTest::newRow("sin tipo") << "" << "11100501" << false << false;
    }
    void tipo_y_destino()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, cuenta);
        QFETCH(bool, listas);
        QFETCH(bool, maneja);
        c.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES "
                                  "('TIPO', '1', 'TRANSFERENCIA'), ('TIPO', '2', 'CHEQUE'), ('DESTINO', '1', 'PROVEEDOR')"));
        auto m = nuevo();
        // Type and account are set as plain texts; the method goes by the codes alone, so a type
        // that the seed does not hold, such as 005, will do.
        m->fijarTexto(Campo::CodigoComprobante, tipo);
        m->fijarTexto(Campo::Cuenta, cuenta);
        m->ConfigurarTipoDestino();
        QCOMPARE(m->listasVisibles, listas);
        QCOMPARE(m->ManejaTipoDestino, maneja);
        // The lists take the place of the free Doc. 2, so exactly one of the two can be reached.
        QCOMPARE(m->disponible(Campo::Tipo), listas);
        QCOMPARE(m->disponible(Campo::Documento2), !listas);
        if (listas) {
            QCOMPARE(m->entradasTipo.size(), 2);
            // CHEQUE comes first although its code is 2, so the entries are ordered by
            // description. The DESTINO row is not among them.
            QCOMPARE(m->entradasTipo[0].descripcion, QStringLiteral("CHEQUE"));
            QCOMPARE(m->entradasTipo[0].codigo, 2);
            // The way from field to field follows the change: after the document number comes the
            // type list.
            QCOMPARE(m->siguiente(Campo::NumeroDocumento), std::optional<Campo>(Campo::Tipo));
        }
    }

    // A bank line loaded into the editor selects its entries by their
    // descriptions; one that matches none leaves its list unselected.
    void linea_de_banco()
    {
        c.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES "
                                  "('TIPO', '1', 'TRANSFERENCIA'), ('TIPO', '2', 'CHEQUE'), ('DESTINO', '1', 'PROVEEDOR')"));
        // `extra` replaces the default voucher type 001 by 002, one of the types that use the
        // lists; the account is in the 111005 group.
        prueba::linea(c, 1, QStringLiteral("11100501"), 100, 0,
                      {{QStringLiteral("TipoComprobante"), QStringLiteral("002")},
                       {QStringLiteral("Documento2"), QStringLiteral("CHEQUE")},
                       {QStringLiteral("Documento3"), QStringLiteral("OTRO")}});
        auto m = modelo();
        QVERIFY(m->abrir().ok());
        QVERIFY(m->listasVisibles); // set up after the first line was shown
        m->CargarLineaEditor(1);
        // CHEQUE is the first entry but has code 2, so what is kept is the code and not the
        // position. "OTRO" has no entry and gives -1.
        QCOMPARE(m->tipoElegido, 2);
        QCOMPARE(m->destinoElegido, -1);
    }

    void empresas_del_grupo()
    {
        auto m = nuevo();
        // A recognisable text, to show that the output parameter is written only when a company is
        // found.
        QString e = QStringLiteral("SIN CAMBIO");
        m->fijarTexto(Campo::Cuenta, QStringLiteral("1105003"));
        QVERIFY(m->EmpresaDeCuenta(e));
        QCOMPARE(e, QStringLiteral("S-2"));
        m->fijarTexto(Campo::Cuenta, QStringLiteral("1105009")); // another group's
        e = QStringLiteral("SIN CAMBIO");
        QVERIFY(!m->EmpresaDeCuenta(e));
        QCOMPARE(e, QStringLiteral("SIN CAMBIO"));
        QVERIFY(m->GrupoConVariasEmpresas());
        // J-9 is the only company of its group. The model is not even opened, so the question does
        // not depend on loaded lines.
        auto sola = modelo(prueba::contexto(QStringLiteral("J-9"), QStringLiteral("J-9")));
        QVERIFY(!sola->GrupoConVariasEmpresas());
    }

    // ---------------------------------------------------------------- day and amounts

    void entrada_del_dia_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<bool>("calendario");
        QTest::addColumn<bool>("aLaCuenta");
        // A single digit is filled up to two, "07", and a valid day moves on without the picker.
        QTest::newRow("valido") << "7" << "" << "07" << false << true;
        QTest::newRow("vacio, se elige") << "" << "3" << "03" << true << true;
        QTest::newRow("vacio, se cierra") << "" << "" << "" << true << false;
        // A day outside the month opens the picker as an empty one does, and the chosen 7 replaces
        // the 32. March has 31 days, so the last row needs no picker.
        QTest::newRow("32 en marzo") << "32" << "7" << "07" << true << true;
        QTest::newRow("00, se cierra") << "00" << "" << "" << true << false;
        QTest::newRow("31 en marzo") << "31" << "" << "31" << false << true;
    }
    void entrada_del_dia()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, elegido);
        QFETCH(QString, queda);
        QFETCH(bool, calendario);
        QFETCH(bool, aLaCuenta);
        auto m = nuevo();
        // Nuevo left the focus on the voucher type; it is taken out here so that the focus read
        // later comes from the day field.
        m->tomarFoco();
        // One prepared answer, which an empty text turns into a closed picker. In rows with a
        // valid day it is never used.
        dialogos.dias = {elegido};
        m->fijarTexto(Campo::Dia, tecleado);
        QVERIFY(m->Enter(Campo::Dia).ok());
        QCOMPARE(m->texto(Campo::Dia), queda);
        QCOMPARE(dialogos.vecesDia, calendario ? 1 : 0);
        const auto f = m->tomarFoco();
        // A closed picker leaves no pending focus, so the user stays on the day.
        QCOMPARE(f.has_value(), aLaCuenta);
        if (f)
            QCOMPARE(f->campo, Campo::Cuenta);
    }

    // The amount fields keep a number: emptied they show zero, a positive
    // amount clears the other side, leaving reformats; pasted text that is
    // no amount stays as it is and the line's check refuses it on its field.
    void campos_de_monto()
    {
        auto m = nuevo();
        // The reverse of the usual marks: comma for decimals, point for thousands, so that
        // "1.234,50" proves that the model's own setting is used.
        m->separadores = Separadores{QLatin1Char(','), QLatin1Char('.')};
        m->fijarTexto(Campo::Credito, QStringLiteral("5"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0,00"));
        // Now the other way round: the debit clears the credit of 5, so the two never hold an
        // amount together.
        m->fijarTexto(Campo::Debito, QStringLiteral("1234,5"));
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("0,00"));
        // Only leaving the field reformats it; while typing "1234,5" stays as entered.
        m->salirMonto(Campo::Debito);
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("1.234,50"));
        // Removes a focus still pending, so that the one read below comes from emptying the debit.
        m->tomarFoco();
        m->fijarTexto(Campo::Debito, QString());
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0,00"));
        QCOMPARE(m->tomarFoco()->campo, Campo::Debito);
        // A letter, a minus sign and two decimal marks: three ways of not being an amount. The
        // text is kept, and the message repeats it for the user.
        for (const char* pegado : {"12a", "-7", "1,2,3"}) {
            m->fijarTexto(Campo::Credito, QLatin1String(pegado));
            QCOMPARE(m->texto(Campo::Credito), QLatin1String(pegado));
            const Resultado r = m->ValidarMontoLinea();
            QCOMPARE(r.mensaje(), diario::MsgMontoNoValido.arg(QLatin1String(pegado)));
            QCOMPARE(r.foco(), QStringLiteral("txtCredito"));
        }
        // A correct amount in the same field lifts the refusal; nothing of the bad text is
        // remembered.
        m->fijarTexto(Campo::Credito, QStringLiteral("1,2"));
        QVERIFY(m->ValidarMontoLinea().ok());
    }

    // ---------------------------------------------------------------- Nuevo, Modificar, Cancelar

    // Nuevo on an empty voucher: line 1, the header open, the focus on the
    // voucher type; the toolbar editing.
    void nuevo_en_voucher_vacio()
    {
        auto m = nuevo();
        QCOMPARE(m->AccionRegistro, int(AccNuevo));
        // There are no lines yet, so numbering starts at 1.
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("1"));
        // Type and day can be chosen only while the voucher has no lines;
        // nuevo_sin_ultimo_movimiento shows both frames closed once it has one.
        QVERIFY(m->marcoHabilitado(Marco::Comprobante));
        QVERIFY(m->marcoHabilitado(Marco::Dia));
        QVERIFY(m->disponible(Campo::Cuenta));
        // Third party and concept wait for an account, whose flags decide whether they open.
        QVERIFY(!m->habilitado(Campo::Tercero));
        QVERIFY(!m->habilitado(Campo::Concepto));
        QCOMPARE(m->tomarFoco()->campo, Campo::CodigoComprobante);
        // Whatever would leave or change the voucher is off during the edit; only saving or
        // cancelling leads out.
        for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Buscar", "Salir", "Aprobar"})
            QVERIFY2(!m->boton(QLatin1String(k)), k);
        QVERIFY(m->boton(QStringLiteral("Guardar")));
        QVERIFY(m->boton(QStringLiteral("Cancelar")));
        QVERIFY(m->grillaEnEdicion);
    }

    // Without the right to see the last movement: an empty line with the
    // last description and the amount that balances the voucher.
    void nuevo_sin_ultimo_movimiento()
    {
        // The only line has number 4, so the next must be 5: the number follows the highest line,
        // not the count, which would give 2.
        prueba::linea(c, 4, QStringLiteral("1102001"), 10000, 0,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")},
                       {QStringLiteral("Documento2"), QStringLiteral("D-2")}});
        auto m = nuevo();
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("5"));
        QVERIFY(m->texto(Campo::Cuenta).isEmpty());
        QVERIFY(m->texto(Campo::Tercero).isEmpty());
        QCOMPARE(m->texto(Campo::Descripcion), QStringLiteral("LINEA 4"));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0.00"));
        // The voucher holds a debit of 100.00 and no credit, so the new line proposes 100.00 on
        // the credit side.
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("100.00"));
        // Doc. 2 is carried over with the description, while account and third party are left
        // empty.
        QCOMPARE(m->texto(Campo::Documento2), QStringLiteral("D-2"));
        QVERIFY(!m->habilitado(Campo::Tercero));
        QVERIFY(!m->habilitado(Campo::Concepto));
        QVERIFY(!m->marcoHabilitado(Marco::Comprobante));
        QVERIFY(!m->marcoHabilitado(Marco::Dia));
        QCOMPARE(m->texto(Campo::Dia), QStringLiteral("10")); // the day of the voucher's lines
        QCOMPARE(m->tomarFoco()->campo, Campo::Cuenta);
    }

    // With the right: a copy of the last line, its flags re-read, no asset
    // serial, Doc. 2 and Doc. 3 those of the last line saved.
    void nuevo_con_ultimo_movimiento()
    {
        // Set before the model opens; the seed gives ANA neither right.
        prueba::fijarDerechos(c, QStringLiteral("ANA"), true, false);
        // Serial and asset movement type are filled so that the copy can be seen to drop them.
        // Doc. 2 differs from the template's text set below, which shows where the new line takes
        // it from.
        prueba::linea(c, 1, QStringLiteral("2101001"), 0, 30000,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")},
                       {QStringLiteral("TipoDocumento"), QStringLiteral("FC")},
                       {QStringLiteral("Documento"), QStringLiteral("A-9")},
                       {QStringLiteral("ConceptoRetencion"), QStringLiteral("001")},
                       {QStringLiteral("Serial"), QStringLiteral("PC-1")},
                       {QStringLiteral("TipoMovActivo"), 2},
                       {QStringLiteral("Documento2"), QStringLiteral("H-PJ")}});
        auto m = modelo();
        QVERIFY(m->abrir().ok());
        // Written after abrir() and before Nuevo(), as a line saved in this session would leave
        // it.
        m->plantilla.Documento2 = QStringLiteral("ULTIMO");
        m->Nuevo();
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("2"));
        QCOMPARE(m->texto(Campo::Cuenta), QStringLiteral("2101001"));
        QCOMPARE(m->texto(Campo::NombreCuenta), QStringLiteral("PROVEEDORES"));
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("J-30000001-0"));
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("COMERCIAL UNO"));
        QCOMPARE(m->texto(Campo::NumeroDocumento), QStringLiteral("A-9"));
        // The copy repeats the credit of 300.00. Balancing the voucher would have proposed a debit
        // instead, so the two ways cannot be confused.
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("300.00"));
        QCOMPARE(m->texto(Campo::Concepto), QStringLiteral("001"));
        QCOMPARE(m->texto(Campo::NombreConcepto), QStringLiteral("HONORARIOS"));
        QCOMPARE(m->texto(Campo::Documento2), QStringLiteral("ULTIMO"));
        // The flags come from reading account and third party again, since the copied line holds
        // only their codes.
        QCOMPARE(m->cuenta.ManejaReteFuente, 1);
        QCOMPARE(m->tercero.SujetoAReteFuente, 1);
        QVERIFY(m->habilitado(Campo::Tercero));
        QVERIFY(m->habilitado(Campo::Concepto));
        // An asset belongs to one line, so serial and movement type start empty although the
        // source had PC-1 and 2.
        QVERIFY(m->SerialLinea.isEmpty());
        QCOMPARE(m->TipoMovActivoLinea, 0);
        QCOMPARE(m->texto(Campo::CodigoComprobante), QStringLiteral("001"));
        QCOMPARE(m->texto(Campo::NombreComprobante), QStringLiteral("DIARIO"));
    }

    // Modificar locks the account and the header and re-reads the line's
    // flags; a line without document type keeps its document fields off.
    void modificar()
    {
        prueba::linea(c, 1, QStringLiteral("11100501"), 10000, 0,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")}, {QStringLiteral("GrupoLinea"), 1}});
        // Group 7 differs from line number 2, so the test can tell that the group is read from the
        // row.
        prueba::linea(c, 2, QStringLiteral("1102001"), 0, 10000,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")},
                       {QStringLiteral("TipoDocumento"), QStringLiteral("FC")},
                       {QStringLiteral("Documento"), QStringLiteral("A-1")},
                       {QStringLiteral("GrupoLinea"), 7}});
        auto m = modelo();
        QVERIFY(m->abrir().ok());
        // Works on the line that abrir() has loaded, the first one.
        m->Modificar();
        QCOMPARE(m->AccionRegistro, int(AccModificar));
        QCOMPARE(m->GrupoLineaModificada, 1);
        QVERIFY(!m->marcoHabilitado(Marco::Cuenta));
        QVERIFY(!m->marcoHabilitado(Marco::Comprobante));
        QVERIFY(!m->disponible(Campo::Cuenta));
        QVERIFY(!m->habilitado(Campo::TipoDocumento));
        QVERIFY(!m->habilitado(Campo::NumeroDocumento));
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("COMERCIAL UNO"));
        // The bank account's flags are read again although its code did not change.
        QCOMPARE(m->cuenta.ManejaDocAnexos, 1);
        // The account is locked, so the focus goes to the first field that can still be edited.
        QCOMPARE(m->tomarFoco()->campo, Campo::Tercero);
        // The edit must end before another line is shown. Current row and editor are then moved
        // separately, because CargarLineaEditor alone is not relied on to set the row.
        m->Cancelar();
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        m->Modificar();
        QCOMPARE(m->GrupoLineaModificada, 7);
        // This line has a document type, so both document fields open, unlike the line before.
        QVERIFY(m->habilitado(Campo::TipoDocumento));
        QVERIFY(m->habilitado(Campo::NumeroDocumento));
        QCOMPARE(m->cuenta.ControlPago, 1);
    }

    // A retyped account resets its dependants only while a line is edited.
    void cuenta_retecleada()
    {
        prueba::linea(c, 1, QStringLiteral("2101001"), 10000, 0,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")},
                       {QStringLiteral("ConceptoRetencion"), QStringLiteral("001")}});
        auto m = modelo();
        QVERIFY(m->abrir().ok());
        // One digit less than the stored code. While browsing this must not touch the loaded line.
        m->fijarTexto(Campo::Cuenta, QStringLiteral("210100"));
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("J-30000001-0")); // browsing: nothing reset
        // The full code is put back, so that Modificar reads the flags of an existing account.
        m->fijarTexto(Campo::Cuenta, QStringLiteral("2101001"));
        m->Modificar();
        // Modificar closes the account frame; it is opened by hand to reach the case of an account
        // retyped during an edit.
        m->habilitarMarco(Marco::Cuenta, true);
        m->fijarTexto(Campo::Cuenta, QStringLiteral("210100"));
        QVERIFY(m->texto(Campo::NombreCuenta).isEmpty());
        QVERIFY(m->texto(Campo::Tercero).isEmpty());
        QVERIFY(m->texto(Campo::Concepto).isEmpty());
        QVERIFY(!m->habilitado(Campo::Tercero));
        QVERIFY(!m->habilitado(Campo::Concepto));
        // The flags that decide on third party and concept are reset at once, without waiting for
        // Enter, so the fields cannot stay open for an account that is no longer there.
        QCOMPARE(m->cuenta.ManejaReteFuente, 0);
        QCOMPARE(m->cuenta.CentroCosto, 1); // kept
    }

    // Cancelar on an empty voucher forgets the header and the template,
    // and discards the fixed-asset data typed for the abandoned line.
    void cancelar()
    {
        auto m = nuevo();
        // Only the text is set, without Enter, so no lookup and no asset dialog take part.
        m->fijarTexto(Campo::CodigoComprobante, QStringLiteral("011"));
        m->fijarTexto(Campo::Documento2, QStringLiteral("D2"));
        m->plantilla.Tercero = QStringLiteral("J-30000001-0");
        m->cuenta.ActivoFijo = 1;
        // Typing into the form brings the asset data into being; after the cancel
        // activoFijoCargado() must deny them, or the next line would inherit the brand.
        m->activoFijo().TxtMarca = QStringLiteral("MARCA");
        m->Cancelar();
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        QVERIFY(m->texto(Campo::CodigoComprobante).isEmpty());
        QVERIFY(m->texto(Campo::Documento2).isEmpty());
        QVERIFY(m->plantilla.Tercero.isEmpty());
        QVERIFY(!m->activoFijoCargado());
        QCOMPARE(m->cuenta.ActivoFijo, 0);
        // On an empty voucher there is nothing to approve, while searching and starting anew are
        // possible.
        QVERIFY(!m->boton(QStringLiteral("Aprobar")));
        QVERIFY(m->boton(QStringLiteral("Buscar")));
        QVERIFY(m->boton(QStringLiteral("Nuevo")));
        QVERIFY(!m->boton(QStringLiteral("Guardar")));
        QVERIFY(!m->marcoHabilitado(Marco::Linea));
        QVERIFY(!m->grillaEnEdicion);
        // With lines: "Aprobar" on, "Buscar" off, the current line shown.
        prueba::linea(c, 1, QStringLiteral("1101001"), 100, 0);
        // The row was inserted behind the model's back, so it has to read the voucher again before
        // Nuevo can count it.
        m->CargarRegistro();
        m->Nuevo();
        m->Cancelar();
        QVERIFY(m->boton(QStringLiteral("Aprobar")));
        QVERIFY(!m->boton(QStringLiteral("Buscar")));
        QCOMPARE(m->texto(Campo::Linea), QStringLiteral("1"));
        // Only the inserted row remains: neither Nuevo nor Cancelar writes to the pending lines,
        // and nothing was posted.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated moc code has to be
// included here at the end, after the full declaration.
LIBRANTA_DB_TEST(PruebaEditor)
#include "editor_test.moc"
