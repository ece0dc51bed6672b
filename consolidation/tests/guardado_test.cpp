#include "consolidation/consolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "journal/diario.h"

using namespace lib;
using prueba::contar;

namespace {

// A line as the user keys it.
struct Tecleo {
    // The cases fill this struct by position, so the order of the fields matters. An empty text
    // means that the field is not keyed, except for the debit, which is then keyed as 0.
    QString cuenta;
    QString tercero;
    QString concepto;
    QString tipoDocumento;
    QString numero;
    QString debito;
    QString credito;
};

} // namespace

// Lets QTest carry a Tecleo as a data column and QFETCH read it back. The macro has to stand at
// global scope, outside the namespace above.
Q_DECLARE_METATYPE(Tecleo)

// The save and the deletion of counterpart lines on both engines: exactly
// the rows, numbers and groups each line writes, the changed lines, the
// asset register, the refusals, and a failure at each write leaving the
// tables as they were.
class PruebaGuardadoConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    prueba::ListaPrueba lista;
    // Models refer to this object instead of copying it, so a test can change an answer, or set
    // fallarEn, while a model is already open.
    prueba::DialogosConsolidacion dialogos;

    std::unique_ptr<ModeloConsolidacion> abierto(int agente = 1)
    {
        auto m = std::make_unique<ModeloConsolidacion>(c, prueba::contextoConsolidacion(agente),
                                                       prueba::interaccionConsolidacion(lista, dialogos));
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        m->EmpresaDestino = QStringLiteral("S-1");
        m->LineaRegistro = 7;
        Resultado r;
        // QVERIFY contains a plain return, which would not compile in a function that returns a
        // value, so it runs inside a lambda. A failure leaves only the lambda: it is reported, and
        // the model is still returned.
        [&] { QVERIFY(m->abrir(r)); }();
        return m;
    }
    // Sets a field's text and then presses Enter on it, so that the model reacts as it does to a
    // user. The parameter c is the field here and hides the connection of the same name.
    static void teclear(ModeloConsolidacion& m, Campo c, const QString& t)
    {
        m.fijarTexto(c, t);
        m.Enter(c);
    }
    // Keys the line into an open editor (Nuevo or Modificar already run).
    static void llenar(ModeloConsolidacion& m, const Tecleo& t, bool cuenta = true)
    {
        if (cuenta)
            teclear(m, Campo::Cuenta, t.cuenta);
        if (!t.tercero.isEmpty())
            teclear(m, Campo::Tercero, t.tercero);
        if (!t.concepto.isEmpty())
            teclear(m, Campo::Concepto, t.concepto);
        // The number is keyed only together with a document type; a case that gave a number alone
        // would have it ignored.
        if (!t.tipoDocumento.isEmpty()) {
            teclear(m, Campo::TipoDocumento, t.tipoDocumento);
            m.fijarTexto(Campo::NumeroDocumento, t.numero);
        }
        m.fijarTexto(Campo::Debito, t.debito.isEmpty() ? QStringLiteral("0") : t.debito);
        if (!t.credito.isEmpty())
            m.fijarTexto(Campo::Credito, t.credito);
    }
    // Returns the result of the save alone; whatever Nuevo() or the keying refuses shows up only
    // through its effect on that save or on the rows.
    Resultado guardarNueva(ModeloConsolidacion& m, const Tecleo& t)
    {
        m.Nuevo();
        llenar(m, t);
        return m.Guardar();
    }
    // A line that exercises every kind of row: the account is split over three cost centres, and
    // the third party and concept bring income tax withholding as well as VAT withholding. A debit
    // of 10,000 therefore writes five rows.
    static Tecleo proveedor(const QString& debito, const QString& credito = QString())
    {
        return {QStringLiteral("2101001"), QStringLiteral("J-30000001-0"), QStringLiteral("001"), QStringLiteral("FC"),
                QStringLiteral("A-1"), debito, credito};
    }
    void comprarActivo(const QString& serial)
    {
        // Nothing is bought here: the function is stored and runs when a model shows its asset
        // dialog, and it stays in force until replaced or cleared. The serial is captured by value
        // because the function outlives the parameter.
        dialogos.enActivo = [serial](ModeloActivoFijo& a) {
            a.TxtCodigoSerial = serial;
            a.TxtMarca = QStringLiteral("MARCA");
            a.TxtModelo = QStringLiteral("MODELO");
            a.TxtMesDep = QStringLiteral("36");
            a.txtDescripcion = QStringLiteral("SERVIDOR");
            a.opcion = ModeloActivoFijo::OptCompra;
        };
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeConsolidacion(c);
        lista = prueba::ListaPrueba{};
        lista.c = &c;
        dialogos = prueba::DialogosConsolidacion{};
        prueba::espejo(c);
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void lineaNueva_data()
    {
        QTest::addColumn<Tecleo>("linea");
        QTest::addColumn<int>("agente");
        QTest::addColumn<QStringList>("filas");
        const QString espejo = QStringLiteral("1/1 1105002 * 0.00 1000.00 * 0");
        QTest::newRow("single") << Tecleo{QStringLiteral("1101001"), {}, {}, {}, {}, QStringLiteral("1000"), {}} << 1
                                << QStringList{espejo, QStringLiteral("2/2 1101001 * 1000.00 0.00 * 0")};
        // The shares are 33, 33 and 34 % of 10,000. The 500 is the ISLR withheld. The 7,500 is 75
        // % of the amount itself, because AplicaRetBase is 1; taken on the 16 % tax it would be
        // 1,200.
        QTest::newRow("split, ISLR and IVA")
            << proveedor(QStringLiteral("10000")) << 1
            << QStringList{espejo,
                           QStringLiteral("2/2 2101001 A 3300.00 0.00 * 0"),
                           QStringLiteral("3/2 2101001 B 3300.00 0.00 * 0"),
                           QStringLiteral("4/2 2101001 C 3400.00 0.00 * 0"),
                           QStringLiteral("5/2 2201001 * 0.00 500.00 * 0"),
                           QStringLiteral("6/2 2202001 * 0.00 7500.00 * 0")};
        // The shares follow the side that was keyed: 330 + 330 + 340 make up the credit of 1,000,
        // and the debits stay at zero.
        QTest::newRow("a credit line, no withholding agent")
            << proveedor(QString(), QStringLiteral("1000")) << 0
            << QStringList{espejo,
                           QStringLiteral("2/2 2101001 A 0.00 330.00 * 0"),
                           QStringLiteral("3/2 2101001 B 0.00 330.00 * 0"),
                           QStringLiteral("4/2 2101001 C 0.00 340.00 * 0")};
        // Below the natural person's base: no ISLR row.
        QTest::newRow("below the base")
            << Tecleo{QStringLiteral("2101001"), QStringLiteral("V-10000001"), QStringLiteral("001"),
                      QStringLiteral("FC"), QStringLiteral("B-2"), QStringLiteral("5"), {}}
            << 1
            << QStringList{espejo,
                           QStringLiteral("2/2 2101001 A 2.00 0.00 * 0"),
                           QStringLiteral("3/2 2101001 B 2.00 0.00 * 0"),
                           QStringLiteral("4/2 2101001 C 1.00 0.00 * 0"),
                           QStringLiteral("5/2 2202001 * 0.00 3.75 * 0")};
    }
    void lineaNueva()
    {
        QFETCH(Tecleo, linea);
        QFETCH(int, agente);
        auto m = abierto(agente);
        const Resultado r = guardarNueva(*m, linea);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        // In the case of 5.00 the first two shares, 1.65 each, are rounded to 2.00, and the last
        // centre takes the remaining 1.00 instead of its own 34 %, so the shares still add up to
        // 5.00. The 3.75 is 75 % of the whole 5.00, not of a share.
        QTEST(prueba::filasDe(c), "filas");
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        // The model must have reloaded its rows after the save, including the split and
        // withholding rows that the user never keyed.
        QCOMPARE(m->lineas().size(), prueba::filasDe(c).size());
        // Every row of the line carries the header and the line's data.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Linea > 1 AND (LineaPertenece <> 7 "
                                          "OR TipoComprobante <> '050' OR Fecha <> ? OR Tipo <> 0 "
                                          "OR FechaCreacion IS NOT NULL OR PorcentajeImpuesto <> 16)"),
                       {QDate(2026, 3, 10)}),
                 0);
        // A second line takes the next line and group numbers.
        QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1101001"), {}, {}, {}, {}, QStringLiteral("1"), {}}).ok());
        // Lines run from 1 without gaps here, so the new line's number equals the row count: after
        // the split case of six rows it is 7/3. The group is 3 in every case, since the mirror row
        // is group 1 and the first line group 2, however many rows that line took.
        QCOMPARE(prueba::filasDe(c).last().section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("%1/3").arg(prueba::filasDe(c).size()));
    }

    void compraDeActivoYMonedaExtranjera()
    {
        auto m = abierto();
        comprarActivo(QStringLiteral("EQ-9"));
        QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1201001"), {}, {}, {}, {}, QStringLiteral("2000"), {}}).ok());
        QCOMPARE(dialogos.vecesActivo, 1);
        // The trailing 1 is the movement type that a purchase leaves on its row. The same save
        // adds the asset to the register under the receiving company S-1, acquired on the
        // voucher's date.
        QCOMPARE(prueba::filasDe(c).last(), QStringLiteral("2/2 1201001 * 2000.00 0.00 EQ-9 1"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Empresa = 'S-1' AND Matriz = 'J-1' "
                                          "AND Serial = 'EQ-9' AND TipoActivo = '1201001' AND FechaAdq = ? "
                                          "AND MesDepreciacion = 36 AND Status = 1"),
                       {QDate(2026, 3, 10)}),
                 1);
        // A purchase without its brand is refused, the dialog shown again.
        dialogos.enActivo = {};
        m->Nuevo();
        llenar(*m, Tecleo{QStringLiteral("1201001"), {}, {}, {}, {}, QStringLiteral("5"), {}});
        m->activoFijo().TxtMarca.clear();
        QVERIFY(!m->Guardar().ok());
        QCOMPARE(dialogos.avisos.last().mensaje(), diario::MsgFaltaActivo);
        // One showing belongs to the purchase of EQ-9 and two to this refused one.
        QCOMPARE(dialogos.vecesActivo, 3);
        // The refused save leaves the line open, so it is dropped before the next one is started.
        m->Cancelar();

        // Foreign currency: the dialog's amount and rate on the line's side.
        dialogos.valorUS = Monto::parse(QStringLiteral("25.50")).value();
        // The amount and the rate agree with the credit keyed below: 25.50 x 40.5 = 1,032.75.
        dialogos.trm = Decimal::parse(QStringLiteral("40.5")).value();
        QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1120001"), {}, {}, {}, {}, {}, QStringLiteral("1032.75")}).ok());
        QCOMPARE(dialogos.vecesCambio, 1);
        const Recordset r = c.consultar(QStringLiteral("SELECT DebitoUS, CreditoUS, TRM, FechaCreacion FROM "
                                                       "CONSOLIDACION WHERE Cuenta = '1120001'"));
        QCOMPARE(r.monto(QStringLiteral("DebitoUS")).toString(), QStringLiteral("0.00"));
        // The dialog returns one amount without a side; it lands in CreditoUS because the line
        // itself is a credit, and DebitoUS stays at zero.
        QCOMPARE(r.monto(QStringLiteral("CreditoUS")).toString(), QStringLiteral("25.50"));
        QCOMPARE(Decimal::desdeVariant(r.valor(QStringLiteral("TRM"))).value().toString(1), QStringLiteral("40.5"));
        // Only the foreign-currency line is expected to carry this date; lineaNueva() checks that
        // ordinary lines leave the column NULL.
        QCOMPARE(r.valor(QStringLiteral("FechaCreacion")).toDate(), QDate(2026, 3, 10));
    }

    // One line goes through four changes in turn, each starting from the rows the previous one
    // left, so the steps cannot be reordered without changing the expected numbers.
    void lineaModificada()
    {
        auto m = abierto();
        QVERIFY(guardarNueva(*m, proveedor(QStringLiteral("10000"))).ok());
        // Taken up from its second split row: the whole line's amount.
        m->filaActual = 3;
        m->CargarLineaEditor(3);
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("3,300.00"));
        m->Modificar();
        // Modificar() replaces the share shown for row 3 by the sum of the group's shares, 3,300 +
        // 3,300 + 3,400. Saving the share as if it were the whole amount would shrink the line.
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("10,000.00"));
        QVERIFY(!m->FrameCuenta);
        m->fijarTexto(Campo::Debito, QStringLiteral("20000"));
        m->fijarTexto(Campo::Descripcion, QStringLiteral("CAMBIADA"));
        QVERIFY(m->Guardar().ok());
        // The rows keep their line and group numbers and only the values change: 20,000 gives
        // shares of 6,600, 6,600 and 6,800, 1,000 of ISLR and 15,000 of VAT withholding.
        QCOMPARE(prueba::filasDe(c).mid(1),
                 (QStringList{QStringLiteral("2/2 2101001 A 6600.00 0.00 * 0"),
                              QStringLiteral("3/2 2101001 B 6600.00 0.00 * 0"),
                              QStringLiteral("4/2 2101001 C 6800.00 0.00 * 0"),
                              QStringLiteral("5/2 2201001 * 0.00 1000.00 * 0"),
                              QStringLiteral("6/2 2202001 * 0.00 15000.00 * 0")}));
        // The five rows are the three shares and both withholdings; the mirror row keeps its own
        // description.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Descripcion = 'CAMBIADA'")), 5);

        // A third party no longer subject to ISLR loses the ISLR row only.
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        m->Modificar();
        teclear(*m, Campo::Tercero, QStringLiteral("J-30000002-0"));
        QVERIFY(m->Guardar().ok());
        QCOMPARE(prueba::filasDe(c).size(), 5);
        QCOMPARE(prueba::filasDe(c).last(), QStringLiteral("6/2 2202001 * 0.00 15000.00 * 0"));

        // Becoming subject again: a new ISLR row in the group, next number.
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        m->Modificar();
        teclear(*m, Campo::Tercero, QStringLiteral("J-30000001-0"));
        teclear(*m, Campo::Concepto, QStringLiteral("001"));
        QVERIFY(m->Guardar().ok());
        // The new row takes the number after the highest one in use, 6 + 1 = 7, and does not fill
        // the gap left at 5. It still joins group 2.
        QCOMPARE(prueba::filasDe(c).last(), QStringLiteral("7/2 2201001 * 0.00 1000.00 * 0"));

        // A distribution that changed since: refused, nothing changed.
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('D', 'NUEVO')"));
        // At 0 % the distribution still adds up to 100, but it now has four centres while the
        // saved line has three share rows, so the shares can no longer be matched one to one.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) "
                                  "VALUES ('2101001', 'D', 0)"));
        const auto antes = prueba::fotoConsolidacion(c);
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        m->Modificar();
        m->fijarTexto(Campo::Debito, QStringLiteral("1"));
        const Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), diario::MsgCentrosCambiaron);
        QCOMPARE(prueba::fotoConsolidacion(c), antes);
        // This refusal ends the change, unlike the one in cuentaSinReparto(), which leaves the
        // line open for the user.
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
    }

    void cuentaSinReparto()
    {
        // A split account without distribution: refused before writing.
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACENTROCOSTO"));
        auto m = abierto();
        const auto antes = prueba::fotoConsolidacion(c);
        const Resultado r = guardarNueva(*m, proveedor(QStringLiteral("10000")));
        QCOMPARE(r.mensaje(), diario::MsgSinDistribucion);
        QCOMPARE(prueba::fotoConsolidacion(c), antes);
        // The editor stays in the new-line state, so what the user keyed is not lost with the
        // refusal.
        QCOMPARE(m->AccionRegistro, int(AccNuevo));
    }

    void eliminacion()
    {
        auto m = abierto();
        QVERIFY(guardarNueva(*m, proveedor(QStringLiteral("10000"))).ok());
        QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1101001"), {}, {}, {}, {}, QStringLiteral("1"), {}}).ok());
        // Rows of the same group number elsewhere: another user, another
        // origin, another target.
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1101001"), 1, 0,
                                  {{QStringLiteral("Usuario"), QStringLiteral("BEA")}});
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1101001"), 1, 0,
                                  {{QStringLiteral("EmpresaC"), QStringLiteral("S-2")}});
        prueba::filaConsolidacion(c, QStringLiteral("S-2"), 2, 2, QStringLiteral("1101001"), 1, 0);
        // The three rows above went straight into the table, so the model is made to read it again
        // before a row is picked.
        m->CargarConsolidacion();
        // No answered No: nothing.
        dialogos.respuesta = false;
        // Row 4 is the last of the three shares. Picking a row inside the group shows that the
        // whole group goes, whichever of its rows is selected.
        m->filaActual = 4;
        m->CargarLineaEditor(4);
        QVERIFY(m->EliminarLinea().ok());
        // Ten rows: the mirror row, five of the split line and one of the simple line, plus the
        // three planted under another user, origin or target. A declined question counts as a
        // normal result, not as an error.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 10);
        dialogos.respuesta = true;
        QVERIFY(m->EliminarLinea().ok());
        QCOMPARE(dialogos.preguntas.last(), diario::MsgEliminarLinea);
        // The remaining line keeps its numbers 7/3 after group 2 has gone. Of the ten rows five
        // are left, among them the three planted ones, so the deletion has to match user, origin,
        // target and group together.
        QCOMPARE(prueba::filasDe(c), (QStringList{QStringLiteral("1/1 1105002 * 0.00 1000.00 * 0"),
                                                  QStringLiteral("7/3 1101001 * 1.00 0.00 * 0")}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 5);
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        // An empty row: nothing asked.
        m->filaActual = 9;
        // The voucher has two rows by now, so row 9 selects nothing; the size is kept to show that
        // no question is added.
        const int preguntas = int(dialogos.preguntas.size());
        QVERIFY(m->EliminarLinea().ok());
        QCOMPARE(dialogos.preguntas.size(), preguntas);
    }

    void eliminacionDeActivos()
    {
        auto m = abierto();
        comprarActivo(QStringLiteral("EQ-9"));
        QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1201001"), {}, {}, {}, {}, QStringLiteral("2000"), {}}).ok());
        // A pending retirement of the serial keeps the purchase.
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 3, 3, QStringLiteral("1201001"), 0, 200000,
                                  {{QStringLiteral("Serial"), QStringLiteral("EQ-9")},
                                   {QStringLiteral("TipoMovActivo"), 3},
                                   {QStringLiteral("Usuario"), QStringLiteral("BEA")}});
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        const auto antes = prueba::fotoConsolidacion(c);
        // The retirement belongs to BEA and does not appear in ANA's voucher, so the check has to
        // look for the serial beyond the user's own rows. Deleting the purchase first would leave
        // a retirement of an asset that is no longer registered.
        const Resultado r = m->EliminarLinea();
        QCOMPARE(r.mensaje(), diario::MsgEliminarVariacionPrimero);
        QCOMPARE(prueba::fotoConsolidacion(c), antes);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial = 'EQ-9'")), 1);
        // Without it the purchase and its asset go; a missing asset row
        // does not stand in the way.
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION WHERE Usuario = 'BEA'"));
        c.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Serial = 'EQ-9'"));
        QVERIFY(m->EliminarLinea().ok());
        QCOMPARE(prueba::filasDe(c).size(), 1);
        // Deleting a retirement puts its asset back in service.
        c.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET Status = 0 WHERE Serial = 'EQ-1'"));
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1201001"), 0, 100,
                                  {{QStringLiteral("Serial"), QStringLiteral("EQ-1")},
                                   {QStringLiteral("TipoMovActivo"), 3}});
        // The retirement was inserted behind the model's back; without this reload row 2 would not
        // exist for it.
        m->CargarConsolidacion();
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        QVERIFY(m->EliminarLinea().ok());
        // The helper returns the number that the query yields, here the Status itself and not a
        // count: back from 0 to 1.
        QCOMPARE(contar(c, QStringLiteral("SELECT Status FROM ACTIVOFIJO WHERE Serial = 'EQ-1'")), 1);
    }

    void limpiezaDeActivo()
    {
        // A purchase line whose account is no longer an asset account lets
        // go of its serial; the asset goes only when nothing else uses it.
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1101001"), 500, 0,
                                  {{QStringLiteral("Serial"), QStringLiteral("EQ-1")},
                                   {QStringLiteral("TipoMovActivo"), 1}});
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1101001"), 1, 0,
                                  {{QStringLiteral("Serial"), QStringLiteral("EQ-1")},
                                   {QStringLiteral("TipoMovActivo"), 2},
                                   {QStringLiteral("Usuario"), QStringLiteral("BEA")}});
        // Opened after both rows were planted, so no reload is needed. Only ANA's row is loaded;
        // BEA's is there to keep EQ-1 in use.
        auto m = abierto();
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        m->Modificar();
        QVERIFY(m->Guardar().ok());
        // The amount of 500 cents stays at 5.00, while the serial returns to * and the movement
        // type to 0.
        QCOMPARE(prueba::filasDe(c).last(), QStringLiteral("2/2 1101001 * 5.00 0.00 * 0"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Usuario = 'BEA' AND Serial = 'EQ-1'")),
                 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial = 'EQ-1'")), 1);
    }

    void cambioDeSerial()
    {
        // A purchase whose serial is changed lets go of the old asset row,
        // unless another line uses it.
        auto m = abierto();
        comprarActivo(QStringLiteral("EQ-9"));
        QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1201001"), {}, {}, {}, {}, QStringLiteral("2000"), {}}).ok());
        // The same serial: its row is updated, its type still the account.
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        comprarActivo(QStringLiteral("EQ-9"));
        m->Modificar();
        // Set after Modificar(), which has already taken in the answer prepared above; set
        // earlier, the brand would be overwritten with MARCA.
        m->activoFijo().TxtMarca = QStringLiteral("OTRA");
        QVERIFY(m->Guardar().ok());
        QCOMPARE(prueba::foto(c, QStringLiteral("SELECT TipoActivo, Marca FROM ACTIVOFIJO WHERE Serial = 'EQ-9'")),
                 QStringList{QStringLiteral("1201001|OTRA")});
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        comprarActivo(QStringLiteral("EQ-10"));
        m->Modificar();
        QVERIFY(m->Guardar().ok());
        QCOMPARE(prueba::filasDe(c).last(), QStringLiteral("2/2 1201001 * 2000.00 0.00 EQ-10 1"));
        // EQ-9 left the register together with the change to EQ-10. The * entry is the serial that
        // lines without an asset carry, and it must survive such a cleanup.
        QCOMPARE(prueba::foto(c, QStringLiteral("SELECT Serial FROM ACTIVOFIJO WHERE Empresa = 'S-1' ORDER BY Serial")),
                 (QStringList{QStringLiteral("*"), QStringLiteral("EQ-1"), QStringLiteral("EQ-10")}));
        // EQ-1 is posted in S-1's ledger: changing a purchase of it away keeps it.
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha, ValorDebito, ValorCredito, Serial, TipoMovActivo) VALUES "
                                  "('S-1', 'J-1', '001', '1', 'ANA', 1, '1201001', ?, 100, 0, 'EQ-1', 1)"),
                   {QDate(2025, 6, 1)});
        // Puts EQ-1 on the line directly in the table, so that the next change of serial starts
        // from an asset that the ledger already uses. The model has to reload to see it.
        c.ejecutar(QStringLiteral("UPDATE CONSOLIDACION SET Serial = 'EQ-1' WHERE Linea = 2 AND Usuario = 'ANA'"));
        m->CargarConsolidacion();
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        comprarActivo(QStringLiteral("EQ-11"));
        m->Modificar();
        QVERIFY(m->Guardar().ok());
        // Both are expected: EQ-11 as the new purchase, and EQ-1 because its ledger row keeps it
        // in the register.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial IN ('EQ-1', 'EQ-11')")), 2);
    }

    void retencionNoPositiva()
    {
        // A deduction that takes the whole base: no ISLR row, and a changed
        // line whose withholding falls to nothing loses its row.
        auto m = abierto();
        QVERIFY(guardarNueva(*m, proveedor(QStringLiteral("10000"))).ok());
        QCOMPARE(prueba::filasDe(c).size(), 6);
        // The deduction is larger than the 500.00 that would be withheld, so the result falls
        // below zero.
        c.ejecutar(QStringLiteral("UPDATE CONCEPTORET SET DeduccionPJ = 2000000 WHERE Codigo = '001'"));
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        m->Modificar();
        // No field was changed: the save works out the withholding again from the current
        // settings, so the ISLR row goes and five of the six rows are left.
        QVERIFY(m->Guardar().ok());
        QCOMPARE(prueba::filasDe(c).size(), 5);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Cuenta = '2201001'")), 0);
        QVERIFY(guardarNueva(*m, proveedor(QStringLiteral("10000"))).ok());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Cuenta = '2201001'")), 0);
    }

    void falloEnCadaEscritura_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("escrituras");
        // The second column is the exact number of writes announced through antesDeEscribir. A
        // split line has five, one for each of its three shares and two withholdings; a purchase
        // has two, its row and its asset. A change in how a save is divided into writes needs
        // these numbers adjusted.
        QTest::newRow("new split line") << QStringLiteral("nueva") << 5;
        QTest::newRow("new asset purchase") << QStringLiteral("activo") << 2;
        QTest::newRow("changed split line") << QStringLiteral("cambio") << 5;
        QTest::newRow("deleted purchase") << QStringLiteral("borrado") << 2;
    }
    // Repeats one operation, failing at its first write, then at its second and so on, and checks
    // that each failure leaves both tables as they were. The last round lets everything through.
    void falloEnCadaEscritura()
    {
        QFETCH(QString, caso);
        QFETCH(int, escrituras);
        comprarActivo(QStringLiteral("EQ-9"));
        {
            // Prepares the line to be changed or deleted while fallarEn is still 0, which never
            // matches a write because they are counted from 1. The snapshots are taken after this,
            // so they include the prepared line.
            auto m = abierto();
            if (caso == QLatin1String("cambio"))
                QVERIFY(guardarNueva(*m, proveedor(QStringLiteral("10000"))).ok());
            if (caso == QLatin1String("borrado"))
                QVERIFY(guardarNueva(*m, Tecleo{QStringLiteral("1201001"), {}, {}, {}, {}, QStringLiteral("2000"), {}})
                            .ok());
        }
        const auto consolidacionAntes = prueba::fotoConsolidacion(c);
        const auto activosAntes = prueba::fotoActivos(c);
        // The extra round is what proves the expected count: with no failure left to hit, the
        // operation must succeed after exactly that many writes.
        for (int k = 1; k <= escrituras + 1; ++k) {
            dialogos.fallarEn = 0;
            dialogos.escrituras = 0;
            auto m = abierto();
            // Armed only once the model is open, so the failure falls within the operation under
            // test. Each round uses a new model, because a failed save leaves the previous one in
            // the middle of its edit.
            dialogos.fallarEn = k;
            Resultado r;
            if (caso == QLatin1String("nueva")) {
                r = guardarNueva(*m, proveedor(QStringLiteral("10000")));
            } else if (caso == QLatin1String("activo")) {
                r = guardarNueva(*m, Tecleo{QStringLiteral("1201001"), {}, {}, {}, {}, QStringLiteral("2000"), {}});
            } else if (caso == QLatin1String("cambio")) {
                m->filaActual = 2;
                m->CargarLineaEditor(2);
                m->Modificar();
                m->fijarTexto(Campo::Debito, QStringLiteral("20000"));
                r = m->Guardar();
            } else {
                m->filaActual = 2;
                m->CargarLineaEditor(2);
                r = m->EliminarLinea();
            }
            if (k > escrituras) {
                // Past the last write: the whole operation went through.
                QVERIFY2(r.ok(), qPrintable(r.mensaje()));
                QCOMPARE(dialogos.escrituras, escrituras);
                break;
            }
            QVERIFY(!r.ok());
            QVERIFY(r.mensaje().contains(QStringLiteral("fallo inyectado")));
            // The injected exception must not escape: it comes back as a result carrying its text,
            // under the title that belongs to the deletion or to the save.
            QCOMPARE(r.titulo(), caso == QLatin1String("borrado") ? diario::TituloInformacion
                                                                  : consolidacion::TituloErrorGuardar);
            QCOMPARE(prueba::fotoConsolidacion(c), consolidacionAntes);
            QCOMPARE(prueba::fotoActivos(c), activosAntes);
            // A failed save stays in its new or change state, so the user can try again without
            // keying the line a second time; a deletion has no such state to keep.
            QCOMPARE(m->AccionRegistro, caso == QLatin1String("borrado") ? int(AccNinguna)
                                         : caso == QLatin1String("cambio") ? int(AccModificar)
                                                                           : int(AccNuevo));
        }
    }
};

LIBRANTA_DB_TEST(PruebaGuardadoConsolidacion)
#include "guardado_test.moc"
