/*
 * Drives the voucher line editor the way a user would and then reads the database tables to see
 * what a save, a change or a deletion wrote. init() builds a fresh database with its accounts,
 * centres and withholding rules, and modelo() opens an editor on it whose save hook runs
 * GuardarLinea with scripted dialogs. A test queues the dialog answers in the fixture's fields,
 * keys a line through teclearLinea() or takes one up with modificar(), and compares rows through
 * filas() or a whole snapshot through foto(). Answers and injected failures have to be in place
 * before the action that meets them, and a snapshot belongs directly before the call it guards.
 */
#include "journal/diario.h"
#include "journal/guardarlinea.h"
#include "journal/modeloregistro.h"
#include "journal/tests/datos_prueba.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

using namespace lib;
using prueba::contar;

namespace {

// The counterpart editor's stand-in: it records its two inputs and gives
// up while loading, as a window that has nothing to show.
struct EditorRegistrado {
    QStringList empresas;
    QList<int> lineas;
};
// A function-local static, built on first use and kept for the whole run, so it outlives the
// window that writes to it. init() empties it by assignment, otherwise the recordings of one test
// would still be there in the next.
EditorRegistrado& editorRegistrado()
{
    static EditorRegistrado e;
    return e;
}
// Both inputs are read inside Cargar(), so they are recorded only if the opener sets the
// properties before the window loads. descargar() then ends the window from its own load, so
// opening it as modal does not leave the test waiting for a user.
class SustitutoConsolidacion : public Ventana {
protected:
    void Cargar() override
    {
        // property() yields an invalid value for a name nobody set, which would read as an empty
        // string here and as 0 on the next line. Comparing with "S-1" and 7 therefore also shows
        // that the values were in place by load time.
        editorRegistrado().empresas << property(diario::PropEmpresaDestino).toString();
        editorRegistrado().lineas << property(diario::PropLineaRegistro).toInt();
        descargar();
    }
};

// What a keyed line holds (codes looked up through the real checks).
struct Tecleo {
    // The one field that every test must fill: teclearLinea() types the account unconditionally,
    // while the empty ones among tercero, concepto, tipoDoc and numero are skipped.
    QString cuenta;
    // Both amounts start at zero text, so a test sets only the side it wants and the other is
    // still written into the editor as "0.00".
    QString debito = QStringLiteral("0.00");
    QString credito = QStringLiteral("0.00");
    QString tercero, concepto, tipoDoc, numero;
    // Reaches the editor only for the first line of a voucher; see the condition in
    // teclearLinea().
    QString tipo = QStringLiteral("001");
    QString descripcion = QStringLiteral("LINEA");
};

// Every row of the three tables a save touches, as text, in key order.
QString foto(Conexion& c)
{
    // Two snapshots are compared as plain strings, so one changed cell, one extra row or one lost
    // row makes them differ. MOVIMIENTO is part of the text as well, which also guards the posted
    // rows against a refused or failed operation.
    QString t;
    // SELECT * takes in new columns without a change here, and the ORDER BY keeps the text from
    // depending on the order in which the database happens to return rows.
    for (const char* q : {"SELECT * FROM REGISTRO ORDER BY Empresa, Matriz, Usuario, Linea",
                          "SELECT * FROM CONSOLIDACION ORDER BY EmpresaC, MatrizC, Empresa, Matriz, Usuario, Linea",
                          "SELECT * FROM ACTIVOFIJO ORDER BY Empresa, Matriz, Serial", "SELECT * FROM MOVIMIENTO ORDER BY Linea"}) {
        const Recordset r = c.consultar(QLatin1String(q));
        for (int f = 0; f < r.cantidad(); ++f) {
            for (int k = 0; k < r.columnas(); ++k)
                t += r.valor(f, k).toString() + QLatin1Char('|');
            t += QLatin1Char('\n');
        }
        // Closes the section of one table, so that a row at the end of one table cannot read the
        // same as a row at the start of the next.
        t += QStringLiteral("--\n");
    }
    return t;
}

} // namespace

// Saving, changing and deleting lines: the rows a new line writes (its
// split, withholding, asset and mirror rows), the upkeep of a changed
// line's group, the deletion with its asset effects, the refusals, and a
// failure at each write leaving every table as it was.
class PruebaGuardarLinea : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // Answers the account and code lookups. It needs the connection, which init() sets again after
    // each reset.
    prueba::ListaPrueba lista;
    // Stands for the user at the questions and the asset dialog: respuesta is the answer to a
    // question, preguntas the texts asked, enActivo the code that fills in the asset dialog.
    prueba::Dialogos dialogos;
    QStringList sucursales;      // answers of the branch dialog; "" = closed without one
    int vecesSucursal = 0;
    // One (target company, group) pair for each time the save asked for the counterpart editor, in
    // call order. It stays empty when nothing was opened, which is how the tests check that a
    // refused or failed save opens no editor.
    QVector<std::pair<QString, int>> editores;
    int vecesMoneda = 0;
    // Ten whole units, stored as 1000 hundredths; reparto_nuevo() looks for exactly that number on
    // each row.
    Monto valorUS = Monto::unidades(10);
    // Unscaled value and scale: 45125 with 3 decimals is 45.125.
    Decimal trm = Decimal(45125, 3);

    // The lambdas capture the fixture, so one returned object can be used for a single save or
    // deletion while the counters and the queue of answers go on in the fixture.
    DialogosLinea dialogosLinea()
    {
        DialogosLinea d;
        d.monedaExtranjera = [this](Monto& v, Decimal& t) {
            ++vecesMoneda;
            v = valorUS;
            t = trm;
        };
        // Each call uses up one queued answer. With {"S-1"} the first call returns S-1 and a
        // second one finds the queue empty and returns nullopt, the same as a queued "". A test
        // that saves twice must therefore fill the queue again.
        d.elegirSucursal = [this](const QString&, const QString&) -> std::optional<QString> {
            ++vecesSucursal;
            const QString s = sucursales.isEmpty() ? QString() : sucursales.takeFirst();
            if (s.isEmpty())
                return std::nullopt;
            return s;
        };
        d.abrirConsolidacion = [this](const QString& e, int l) { editores.push_back({e, l}); };
        return d;
    }

    // Builds an opened editor. The order matters: separators and save hook go in before abrir(),
    // and the rates are assigned after it, so the tests work with these figures whatever opening
    // the voucher put there.
    std::unique_ptr<ModeloRegistro> modelo(const ContextoRegistro& x = prueba::contexto())
    {
        auto m = std::make_unique<ModeloRegistro>(c, x, prueba::interaccion(lista, dialogos));
        // Decimal point first, thousands comma second, so "1,234.56" is read as 1234.56.
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        // The way from m->Guardar() to the class under test. A new GuardarLinea with fresh dialogs
        // is made for each save, so nothing is carried over between saves except what the editor
        // and the fixture hold.
        m->interaccion().guardarLinea = [this](ModeloRegistro& mm) { return GuardarLinea(mm, dialogosLinea()).guardar(); };
        // QVERIFY leaves the enclosing function with a bare return, which would not compile in a
        // function that returns a pointer. The lambda gives it a void function to leave; after a
        // failure modelo() itself goes on, with the failure already recorded.
        [&] { QVERIFY(m->abrir().ok()); }();
        // Rates used throughout the expected values: 12 and 8 are stored on each line as its tax
        // percentages, and the 75 below gives the IVA withholding, for example 750.00 on a line of
        // 1000.00.
        m->impuesto.tasaImpuesto = Decimal::entero(12);
        m->impuesto.tasaImpuesto2 = Decimal::entero(8);
        m->impuesto.porcentajeRetIVA = Decimal::entero(75);
        return m;
    }

    // Sets the text and then presses Enter, so the field's own check runs and fills in whatever
    // depends on it. A failed check ends only this helper; the calling test goes on, with the
    // failure recorded.
    static void teclear(ModeloRegistro& m, Campo c, const QString& t)
    {
        m.fijarTexto(c, t);
        const Resultado r = m.Enter(c);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
    }

    // Nuevo, the fields through their checks, the amounts, Guardar.
    Resultado teclearLinea(ModeloRegistro& m, const Tecleo& l)
    {
        // Nuevo() comes first because the fields below belong to the line it starts. The account
        // is keyed ahead of the third party, concept and document type, whose use depends on the
        // account.
        m.Nuevo();
        if (m.ComprobanteConLineas != 1) {
            // Type and day are keyed only while the voucher has no lines. A later Tecleo with
            // another tipo has no effect on that score: the first line decides the type for the
            // whole voucher, which is why some tests choose it on a line they otherwise don't care
            // about.
            teclear(m, Campo::CodigoComprobante, l.tipo);
            teclear(m, Campo::Dia, QStringLiteral("05"));
        }
        teclear(m, Campo::Cuenta, l.cuenta);
        if (!l.tercero.isEmpty())
            teclear(m, Campo::Tercero, l.tercero);
        if (!l.concepto.isEmpty())
            teclear(m, Campo::Concepto, l.concepto);
        if (!l.tipoDoc.isEmpty())
            teclear(m, Campo::TipoDocumento, l.tipoDoc);
        // Set without Enter, like the description and the amounts below, so these reach Guardar()
        // with no field check before it.
        if (!l.numero.isEmpty())
            m.fijarTexto(Campo::NumeroDocumento, l.numero);
        m.fijarTexto(Campo::Descripcion, l.descripcion);
        // Both sides are always written, replacing any amount already standing in the editor.
        m.fijarTexto(Campo::Debito, l.debito);
        m.fijarTexto(Campo::Credito, l.credito);
        return m.Guardar();
    }

    // The grid line (1-based) taken up with Modificar.
    void modificar(ModeloRegistro& m, int fila)
    {
        // The row is given twice, as the current row and as the one to load, and both have to be
        // set before Modificar() turns the loaded line into one being edited.
        m.filaActual = fila;
        m.CargarLineaEditor(fila);
        m.Modificar();
    }

    // "Linea:Cuenta:CentroCosto:Debito:Credito:Grupo" of every work row.
    QStringList filas(const QString& usuario = QStringLiteral("ANA"))
    {
        // Limited to one user's rows, so lines planted for LUIS do not show up in the lists
        // expected for ANA.
        const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, CentroCosto, ValorDebito, ValorCredito, "
                                                       "GrupoLinea FROM REGISTRO WHERE Usuario = ? ORDER BY Linea"),
                                        {usuario});
        QStringList l;
        for (int i = 0; i < r.cantidad(); ++i)
            l << QStringLiteral("%1:%2:%3:%4:%5:%6")
                     .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                          Monto::centimos(r.valor(i, 3).toLongLong()).toString(),
                          Monto::centimos(r.valor(i, 4).toLongLong()).toString(), r.valor(i, 5).toString());
        return l;
    }

    // A line that can draw both withholding rows: voucher type 013 carries IVA withholding, and
    // account 6102001 handles third party, document, ISLR and IVA. For 1000.00 the ISLR row is 2%
    // = 20.00 and the IVA row 75% = 750.00. The type counts only if this is the first line of the
    // voucher.
    Tecleo honorarios(const QString& monto, bool debito = true, const QString& tercero = QStringLiteral("J-30000001-0"))
    {
        Tecleo t;
        t.tipo = QStringLiteral("013");
        t.cuenta = QStringLiteral("6102001");
        t.tercero = tercero;
        t.concepto = QStringLiteral("010");
        t.tipoDoc = QStringLiteral("FC");
        t.numero = QStringLiteral("A-1");
        (debito ? t.debito : t.credito) = monto;
        return t;
    }

private slots:
    // Qt Test calls it before each test function and before each data row, so no row sees the
    // tables, answers or counters of another.
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        // Assigning a fresh object also drops the connection pointer, hence the line that sets it
        // again.
        lista = {};
        lista.c = &c;
        dialogos = {};
        sucursales.clear();
        vecesSucursal = vecesMoneda = 0;
        editores.clear();
        // The recordings live in a static, not in the fixture, so they need their own reset.
        editorRegistrado() = {};
        for (const char* cc : {"C1", "C2", "C3"})
            c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"),
                       {QLatin1String(cc), QStringLiteral("CENTRO ") + QLatin1String(cc)});
        prueba::cuenta(c, QStringLiteral("6101001"), QStringLiteral("GASTOS GENERALES"), {QStringLiteral("CentroDeCosto")});
        // Shares are entered in the order C3, C1, C2, so the C1, C2, C3 order that the split tests
        // expect can't come from the order of insertion. They add up to 100.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                                  "('6101001', 'C3', 20), ('6101001', 'C1', 50), ('6101001', 'C2', 30)"));
        // Asks for a split but gets no row in CUENTACENTROCOSTO, which is the case that rechazos()
        // expects to be refused.
        prueba::cuenta(c, QStringLiteral("6109001"), QStringLiteral("GASTOS SIN REPARTO"), {QStringLiteral("CentroDeCosto")});
        prueba::cuenta(c, QStringLiteral("2202001"), QStringLiteral("IVA RETENIDO"));
        // Two accounts where one code is the beginning of the other, for tasa_por_cuenta(): a
        // comparison by prefix would give both the same rate.
        prueba::cuenta(c, QStringLiteral("240826"), QStringLiteral("IVA DEBITO FISCAL"));
        prueba::cuenta(c, QStringLiteral("2408261"), QStringLiteral("IVA DEBITO FISCAL 2"));
        // The flags make the account ask for third party, document and concept, and the last one
        // names 2202001 as the account of its IVA withholding row.
        prueba::cuenta(c, QStringLiteral("6102001"), QStringLiteral("HONORARIOS"),
                       {QStringLiteral("ManejaTerc"), QStringLiteral("ManejaDoc"), QStringLiteral("ManejaReteFuente"),
                        QStringLiteral("ManejaRetIVA"), QStringLiteral("CuentaRetIVA=2202001")});
        // Bases are in hundredths: the J- third party withholds 2% from 500.00 up, so 400.00
        // yields no ISLR row and 1000.00 yields 20.00. The V- third party has base 0 and 3%, so
        // 300.00 yields 9.00. Both kinds go to account 2201001.
        c.ejecutar(QStringLiteral(
            "INSERT INTO CONCEPTORET (Codigo, Descripcion, BasePJ, BasePN, DeduccionPJ, DeduccionPN, PorcentajePJ, "
            "PorcentajePN, AliasCodigoPJ, AliasCodigoPN, CuentaRetencionPJ, CuentaRetencionPN) VALUES "
            "('010', 'SERVICIOS', 50000, 0, 0, 0, 2.00, 3.00, 'S-PJ', 'S-PN', '2201001', '2201001')"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES ('6102001', '010')"));
        // Type 013 turns on IVA withholding. Type 020 is the consolidation type, and its code is
        // the one the mirror rows must carry.
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, RetencionIVA, Consolidacion, Status) VALUES "
                                  "('013', 'COMPRAS', 1, 0, 1), ('020', 'CONSOLIDACION', 0, 1, 1)"));
        // The IVA row also depends on the company being a withholding agent;
        // sin_agente_no_hay_iva() takes this flag away again.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET AgenteRetencion = 1 WHERE Codigo = 'J-1'"));
    }
    // Runs after each test, failed ones included. The window registry is shared by the whole
    // process, so a registration left behind by editor_por_nombre() would still be there for a
    // later test.
    void cleanup()
    {
        RegistroVentanas::instancia().quitar(diario::VentanaConsolidacion);
        prueba::cerrarBaseDelDiario(c);
    }

    // A plain line into an empty work area: Linea 1, group 1, the 29
    // columns with the none markers, the rate of the month, NULL creation
    // date; the editor browsing again on the reloaded voucher.
    void linea_nueva()
    {
        auto m = modelo();
        Tecleo t;
        t.cuenta = QStringLiteral("1101001");
        // Written with the thousands comma on purpose of the check below: the stored debit must be
        // 123456 hundredths.
        t.debito = QStringLiteral("1,234.56");
        const Resultado r = teclearLinea(*m, t);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        Recordset f = c.consultar(QStringLiteral("SELECT * FROM REGISTRO"));
        QCOMPARE(f.cantidad(), 1);
        f.moverPrimero();
        QCOMPARE(f.entero(QStringLiteral("Linea")), 1);
        QCOMPARE(f.entero(QStringLiteral("GrupoLinea")), 1);
        QCOMPARE(f.texto(QStringLiteral("Empresa")), QStringLiteral("J-1"));
        QCOMPARE(f.texto(QStringLiteral("TipoComprobante")), QStringLiteral("001"));
        // A voucher that was never numbered keeps an empty number, not the "*" marker used by the
        // columns below.
        QCOMPARE(f.texto(QStringLiteral("NumeroComprobante")), QString());
        // Day 05 keyed into the March 2026 voucher. The document date further down is 2026-03-20,
        // so it is not derived from the day keyed.
        QCOMPARE(f.fecha(QStringLiteral("Fecha")), QDate(2026, 3, 5));
        for (const char* k : {"Tercero", "TipoDocumento", "CentroCosto", "Serial"})
            QCOMPARE(f.texto(QLatin1String(k)), QStringLiteral("*"));
        QCOMPARE(f.monto(QStringLiteral("ValorDebito")), Monto::centimos(123456));
        QCOMPARE(f.monto(QStringLiteral("ValorCredito")), Monto());
        // Only a line in foreign currency gets a creation date; reparto_nuevo() checks the other
        // case.
        QVERIFY(f.esNulo(QStringLiteral("FechaCreacion")));
        QCOMPARE(Decimal::desdeVariant(f.valor(QStringLiteral("PorcentajeImpuesto")))->toString(2), QStringLiteral("12.00"));
        QCOMPARE(Decimal::desdeVariant(f.valor(QStringLiteral("PorcentajeImpuesto2")))->toString(2), QStringLiteral("8.00"));
        QCOMPARE(f.texto(QStringLiteral("UsuarioCreador")), QStringLiteral("ANA"));
        QCOMPARE(f.fecha(QStringLiteral("Fechadoc")), QDate(2026, 3, 20));
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        QCOMPARE(m->lineas().size(), 1);
        QCOMPARE(m->lblTotalDebito(), QStringLiteral("1,234.56"));
        // The saved description is kept in the editor's template, apart from the database row.
        QCOMPARE(m->plantilla.Descripcion, QStringLiteral("LINEA"));
        // The account is in local currency and belongs to no group company, so neither the
        // currency dialog nor the counterpart editor may appear.
        QCOMPARE(vecesMoneda, 0);
        QVERIFY(editores.isEmpty());
    }

    // The rate by account: the exact code takes its own rate, a longer
    // one the month's.
    void tasa_por_cuenta()
    {
        auto m = modelo();
        Tecleo t;
        t.cuenta = QStringLiteral("1101001");
        t.debito = QStringLiteral("16.00");
        QVERIFY(teclearLinea(*m, t).ok());
        // The two credits of 8.00 that follow balance the debit of 16.00.
        t.debito = QStringLiteral("0.00");
        t.credito = QStringLiteral("8.00");
        for (const char* k : {"240826", "2408261"}) {
            lista.elegir = QLatin1String(k); // both begin with 240826
            t.cuenta = QLatin1String(k);
            QVERIFY(teclearLinea(*m, t).ok());
        }
        // Rows are read by position: row 1 is the line on 240826 and must hold 16, row 2 the one
        // on 2408261 and must hold 12, the rate set by modelo().
        const Recordset r = c.consultar(QStringLiteral("SELECT PorcentajeImpuesto FROM REGISTRO ORDER BY Linea"));
        QCOMPARE(Decimal::desdeVariant(r.valor(1, 0))->toString(0), QStringLiteral("16"));
        QCOMPARE(Decimal::desdeVariant(r.valor(2, 0))->toString(0), QStringLiteral("12"));
    }

    // The split: one row per centre in code order, whole units with the
    // rest on the last, consecutive lines in the group of the first; a
    // foreign-currency value rides whole on every row.
    void reparto_nuevo()
    {
        auto m = modelo();
        Tecleo t;
        t.cuenta = QStringLiteral("1101001");
        t.debito = QStringLiteral("5.00");
        QVERIFY(teclearLinea(*m, t).ok());
        t.cuenta = QStringLiteral("6101001");
        // With 100.50 the shares are 50.25, 30.15 and 20.10. C1 and C2 get the whole units 50 and
        // 30, and C3 takes what is left, 20.50, so the rows add up to the amount keyed.
        t.debito = QStringLiteral("100.50");
        const Resultado r = teclearLinea(*m, t);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(filas(), (QStringList{"1:1101001:*:5.00:0.00:1", "2:6101001:C1:50.00:0.00:2",
                                       "3:6101001:C2:30.00:0.00:2", "4:6101001:C3:20.50:0.00:2"}));
        QCOMPARE(m->GrupoLineaActual, 2);

        // Foreign currency split in two: both rows carry the whole value.
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CentroDeCosto = 1 WHERE Codigo = '1120001'"));
        // The halves make the expected local amounts equal, while the foreign amount must not be
        // halved.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                                  "('1120001', 'C1', 50), ('1120001', 'C2', 50)"));
        t.cuenta = QStringLiteral("1120001");
        t.debito = QStringLiteral("500.00");
        QVERIFY(teclearLinea(*m, t).ok());
        // The dialog is asked once for the line, not once for each of its two rows.
        QCOMPARE(vecesMoneda, 1);
        const Recordset us = c.consultar(QStringLiteral("SELECT DebitoUS, CreditoUS, TRM, FechaCreacion FROM REGISTRO "
                                                        "WHERE Cuenta = '1120001' ORDER BY Linea"));
        QCOMPARE(us.cantidad(), 2);
        for (int i = 0; i < 2; ++i) {
            // The full 10.00 from valorUS, as 1000 hundredths, on both rows. A divided value would
            // read 500.
            QCOMPARE(us.valor(i, 0).toLongLong(), 1000LL);
            QCOMPARE(us.valor(i, 1).toLongLong(), 0LL);
            QCOMPARE(Decimal::desdeVariant(us.valor(i, 2))->toString(3), QStringLiteral("45.125"));
            // The date of the voucher, where a plain line leaves the column NULL.
            QCOMPARE(us.valor(i, 3).toDateTime().date(), QDate(2026, 3, 5));
        }
    }

    // ISLR and IVA rows of a new line: values, side, document type, and
    // numbering line n, ISLR n+1, IVA n+2 in group n.
    void retenciones_nuevas_data()
    {
        // The last column is the document type expected on the ISLR row; leaving it empty means
        // that no such row is expected and skips that check.
        QTest::addColumn<QString>("monto");
        QTest::addColumn<bool>("debito");
        QTest::addColumn<QString>("tercero");
        QTest::addColumn<QString>("tipoDoc");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("tipoISLR");
        // 1000.00 is over the base of 500.00: 2% gives 20.00 and 75% gives 750.00, both on the
        // credit side because the line is a debit. The ISLR row of an FC document carries type FR.
        QTest::newRow("debito sobre la base") << "1000.00" << true << "J-30000001-0" << "FC"
                                              << QStringList{"1:6102001:*:1000.00:0.00:1", "2:2201001:*:0.00:20.00:1",
                                                             "3:2202001:*:0.00:750.00:1"}
                                              << "FR";
        QTest::newRow("bajo la base") << "400.00" << true << "J-30000001-0" << "FC"
                                      << QStringList{"1:6102001:*:400.00:0.00:1", "2:2202001:*:0.00:300.00:1"} << "";
        // A credit puts the withholding on the debit side: 3% of 300.00 is 9.00. The document type
        // stays NC, and no IVA row is expected.
        QTest::newRow("credito persona natural") << "300.00" << false << "V-10000001" << "NC"
                                                 << QStringList{"1:6102001:*:0.00:300.00:1", "2:2201001:*:9.00:0.00:1"}
                                                 << "NC";
    }
    void retenciones_nuevas()
    {
        QFETCH(QString, monto);
        QFETCH(bool, debito);
        QFETCH(QString, tercero);
        QFETCH(QString, tipoDoc);
        QFETCH(QStringList, esperadas);
        QFETCH(QString, tipoISLR);
        auto m = modelo();
        Tecleo t = honorarios(monto, debito, tercero);
        t.tipoDoc = tipoDoc;
        const Resultado r = teclearLinea(*m, t);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(filas(), esperadas);
        if (!tipoISLR.isEmpty())
            QCOMPARE(c.valor(QStringLiteral("SELECT TipoDocumento FROM REGISTRO WHERE Cuenta = '2201001'")).toString(),
                     tipoISLR);
        const Recordset iva = c.consultar(QStringLiteral("SELECT Documento, Documento2, ConceptoRetencion, Serial, "
                                                         "TipoMovActivo, Tercero FROM REGISTRO WHERE Cuenta = '2202001'"));
        // A case without an IVA row skips these checks; the comparison with filas() above has
        // already settled whether there should be one.
        if (iva.cantidad() == 1) {
            QCOMPARE(iva.valor(0, 0).toString(), QStringLiteral("A-1"));
            // The concept's alias for a J- third party. The IVA row takes it over together with
            // the concept code, while the serial stays at the none marker.
            QCOMPARE(iva.valor(0, 1).toString(), QStringLiteral("S-PJ"));
            QCOMPARE(iva.valor(0, 2).toString(), QStringLiteral("010"));
            QCOMPARE(iva.valor(0, 3).toString(), QStringLiteral("*"));
            QCOMPARE(iva.valor(0, 5).toString(), tercero);
        }
    }

    // A company that is no withholding agent gets no IVA row.
    void sin_agente_no_hay_iva()
    {
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET AgenteRetencion = 0 WHERE Codigo = 'J-1'"));
        auto m = modelo();
        QVERIFY(teclearLinea(*m, honorarios(QStringLiteral("1000.00"))).ok());
        QCOMPARE(filas(), (QStringList{"1:6102001:*:1000.00:0.00:1", "2:2201001:*:0.00:20.00:1"}));
    }

    // The asset statement of each movement on a new line.
    void activo_nuevo()
    {
        auto m = modelo();
        // Runs when the editor opens the asset dialog and does what a user would do there: look up
        // the serial, fill in the data, choose the kind of movement.
        dialogos.enActivo = [](ModeloActivoFijo& a) {
            a.fijarSerial(QStringLiteral("NB-7"));
            a.BuscarActivo();
            a.CodigoCategoria = QStringLiteral("01");
            a.TxtMarca = QStringLiteral("MARCA");
            a.TxtModelo = QStringLiteral("M1");
            a.TxtMesDep = QStringLiteral("24");
            a.txtDescripcion = QStringLiteral("PORTATIL");
            a.dtpFechaDep = QDate(2026, 4, 1);
            a.opcion = ModeloActivoFijo::OptCompra;
        };
        Tecleo t;
        t.tipo = QStringLiteral("011");
        t.cuenta = QStringLiteral("1201001");
        t.debito = QStringLiteral("800.00");
        const Resultado r = teclearLinea(*m, t);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        // The asset's type is the account of the line and its acquisition date the voucher date.
        // The depreciation date is the one chosen in the dialog, so the two dates differ.
        const Recordset a = c.consultar(QStringLiteral("SELECT TipoActivo, FechaAdq, FechaDep, MesDepreciacion, Status, "
                                                       "CodigoCategoria, Marca FROM ACTIVOFIJO WHERE Serial = 'NB-7'"));
        QCOMPARE(a.cantidad(), 1);
        QCOMPARE(a.valor(0, 0).toString(), QStringLiteral("1201001"));
        QCOMPARE(a.valor(0, 1).toDate(), QDate(2026, 3, 5));
        QCOMPARE(a.valor(0, 2).toDate(), QDate(2026, 4, 1));
        QCOMPARE(a.valor(0, 3).toInt(), 24);
        QCOMPARE(a.valor(0, 4).toInt(), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Serial = 'NB-7' AND TipoMovActivo = 1")), 1);

        // A retirement of PC-1: Status 0; an addition writes nothing.
        dialogos.enActivo = [](ModeloActivoFijo& a) {
            a.fijarSerial(QStringLiteral("PC-1"));
            a.BuscarActivo();
            a.opcion = ModeloActivoFijo::OptRetiro;
        };
        // The retirement is keyed as a credit. The same Tecleo is used for the addition below, so
        // only the option chosen in the dialog differs between those two lines.
        t.debito = QStringLiteral("0.00");
        t.credito = QStringLiteral("800.00");
        QVERIFY(teclearLinea(*m, t).ok());
        QCOMPARE(c.valor(QStringLiteral("SELECT Status FROM ACTIVOFIJO WHERE Serial = 'PC-1'")).toInt(), 0);
        // Puts the asset back in use after the retirement has set it to 0.
        c.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET Status = 1 WHERE Serial = 'PC-1'"));
        dialogos.enActivo = [](ModeloActivoFijo& a) {
            a.fijarSerial(QStringLiteral("PC-1"));
            a.BuscarActivo();
            a.opcion = ModeloActivoFijo::OptAdicion;
        };
        QVERIFY(teclearLinea(*m, t).ok());
        // Catches an asset row added by the retirement or by the addition. Both of their lines
        // still carry the serial, as the next check shows.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO")), 7);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Serial = 'PC-1'")), 2);
    }

    // A changed purchase updates its asset (its type stays the account,
    // not the dialog's caption), or inserts it again when it is gone.
    void activo_cambiado()
    {
        auto m = modelo();
        QString marca = QStringLiteral("MARCA");
        // Captures marca by reference, so assigning a new value to it later changes what the
        // dialog enters the next time it opens.
        dialogos.enActivo = [&marca](ModeloActivoFijo& a) {
            // The serial is empty only for a new line. When a saved line is taken up again the
            // dialog already knows its serial, and looking it up a second time is left out.
            if (a.TxtCodigoSerial.isEmpty()) {
                a.fijarSerial(QStringLiteral("NB-7"));
                a.BuscarActivo();
            }
            a.CodigoCategoria = QStringLiteral("01");
            a.TxtMarca = marca;
            a.TxtModelo = QStringLiteral("M1");
            a.TxtMesDep = QStringLiteral("24");
            a.opcion = ModeloActivoFijo::OptCompra;
        };
        Tecleo t;
        t.tipo = QStringLiteral("011");
        t.cuenta = QStringLiteral("1201001");
        t.debito = QStringLiteral("800.00");
        QVERIFY(teclearLinea(*m, t).ok());
        marca = QStringLiteral("OTRA");
        modificar(*m, 1);
        // Taking the line up has to open the dialog again, otherwise the new brand would never
        // reach the editor and the check on "OTRA" would say nothing.
        QVERIFY(dialogos.vecesActivo >= 2);
        const Resultado r = m->Guardar();
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        const Recordset a = c.consultar(QStringLiteral("SELECT Marca, TipoActivo, FechaAdq FROM ACTIVOFIJO WHERE Serial = 'NB-7'"));
        QCOMPARE(a.cantidad(), 1);
        QCOMPARE(a.valor(0, 0).toString(), QStringLiteral("OTRA"));
        QCOMPARE(a.valor(0, 1).toString(), QStringLiteral("1201001"));

        // The line still names NB-7 while its asset row is gone, so an update would hit no row and
        // the save has to insert it.
        c.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Serial = 'NB-7'"));
        modificar(*m, 1);
        QVERIFY(m->Guardar().ok());
        const Recordset b = c.consultar(QStringLiteral("SELECT Marca, TipoActivo, FechaAdq, Status FROM ACTIVOFIJO "
                                                       "WHERE Serial = 'NB-7'"));
        QCOMPARE(b.cantidad(), 1);
        QCOMPARE(b.valor(0, 1).toString(), QStringLiteral("1201001"));
        // The row inserted anew takes the voucher date as acquisition date and is in use, the same
        // as after a first purchase.
        QCOMPARE(b.valor(0, 2).toDate(), QDate(2026, 3, 5));
        QCOMPARE(b.valor(0, 3).toInt(), 1);
        // The none-marker row stays as it was.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial = '*' AND Marca IS NULL")), 4);
    }

    // The mirror row's target in each case, its values, and the editor
    // opened on the target and the group after the commit.
    void espejo_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QStringList>("respuestas");
        QTest::addColumn<QString>("destino"); // "" no mirror row
        QTest::addColumn<int>("dialogo");
        // A branch books towards its head company without a question.
        QTest::newRow("sucursal a su matriz") << "S-1" << "1105002" << QStringList{} << "J-1" << 0;
        // Here the account itself decides the branch, S-2, so no dialog is expected.
        QTest::newRow("matriz a la sucursal de la cuenta") << "J-1" << "1105003" << QStringList{} << "S-2" << 0;
        // This account names no branch, so the user is asked once and the answer becomes the
        // target.
        QTest::newRow("matriz elige la sucursal") << "J-1" << "1105009" << QStringList{"S-1"} << "S-1" << 1;
        // The list holds one empty answer, which elegirSucursal turns into nullopt: the dialog was
        // shown and closed without a choice.
        QTest::newRow("matriz no elige") << "J-1" << "1105009" << QStringList{""} << "" << 1;
        // A company without branches gets neither dialog nor mirror row, and its line is saved all
        // the same.
        QTest::newRow("empresa sola") << "J-9" << "1105009" << QStringList{} << "" << 0;
    }
    void espejo()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, cuenta);
        QFETCH(QStringList, respuestas);
        QFETCH(QString, destino);
        QFETCH(int, dialogo);
        sucursales = respuestas;
        // Only S-1 has another company above it; the others are their own head company.
        const QString matriz = empresa == QLatin1String("S-1") ? QStringLiteral("J-1") : empresa;
        auto m = modelo(prueba::contexto(empresa, matriz));
        Tecleo t;
        t.cuenta = QStringLiteral("1101001");
        t.credito = QStringLiteral("1.00");
        QVERIFY(teclearLinea(*m, t).ok());
        // The account set as its check leaves it (the lookup offers only
        // the receivable accounts of the group).
        auto cuentaDeGrupo = [&] {
            m->Nuevo();
            m->fijarTexto(Campo::Cuenta, cuenta);
            m->fijarTexto(Campo::NombreCuenta, QStringLiteral("CXC"));
            m->cuenta.Consolidacion = 1;
            for (Campo k : {Campo::Tercero, Campo::Concepto, Campo::TipoDocumento, Campo::NumeroDocumento})
                m->habilitar(k, false);
        };
        cuentaDeGrupo();
        m->fijarTexto(Campo::Debito, QStringLiteral("1,000.00"));
        m->fijarTexto(Campo::Descripcion, QStringLiteral("PRESTAMO"));
        // Taken after the first line and with the second one keyed but not saved, so it is the
        // state that a cancelled save must leave.
        const QString antes = foto(c);
        const Resultado r = m->Guardar();
        QCOMPARE(vecesSucursal, dialogo);
        // An empty target means two things. With a dialog the user chose no branch and the save is
        // refused; without one the company stands alone and the save succeeds with no mirror row.
        if (destino.isEmpty() && dialogo) {
            // No branch chosen: nothing written, still editing.
            QVERIFY(!r.ok());
            QCOMPARE(foto(c), antes);
            QCOMPARE(m->AccionRegistro, int(AccNuevo));
            QVERIFY(editores.isEmpty());
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        if (destino.isEmpty()) {
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
            QVERIFY(editores.isEmpty());
            return;
        }
        const Recordset e = c.consultar(QStringLiteral("SELECT EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                                                       "NumeroComprobante, Linea, Cuenta, ValorDebito, ValorCredito, "
                                                       "Tipo, LineaPertenece, GrupoLinea, CentroCosto FROM CONSOLIDACION"));
        QCOMPARE(e.cantidad(), 1);
        const QStringList v{empresa, matriz, destino, matriz, "020", "", "1", cuenta, "0", "100000", "1", "2", "1", "*"};
        for (int k = 0; k < v.size(); ++k)
            QCOMPARE(e.valor(0, k).toString(), v[k]);
        QCOMPARE(editores.size(), 1);
        // The 2 is the group of the line just saved, not the mirror's own line number, which is 1.
        QCOMPARE(editores[0], std::make_pair(destino, 2));

        // A second line to the same target takes the next counterpart line.
        sucursales = respuestas;
        // The branch answer was used up by the first save, so it is queued again above before the
        // second line is set up.
        cuentaDeGrupo();
        m->fijarTexto(Campo::Credito, QStringLiteral("10.00"));
        QVERIFY(m->Guardar().ok());
        QCOMPARE(c.valor(QStringLiteral("SELECT MAX(Linea) FROM CONSOLIDACION")).toInt(), 2);
    }

    // The counterpart editor opens through the window registry by name
    // with its two inputs; nothing opens while none is registered.
    void editor_por_nombre()
    {
        // Called while no window has that name; it must return without an effect. The check relies
        // on cleanup() having removed any earlier registration.
        AbrirConsolidacion(QStringLiteral("S-1"), 7);
        QVERIFY(editorRegistrado().empresas.isEmpty());
        // The registry gets a factory, so the window is built only when it is opened, and the
        // second call differs from the first in nothing but this registration.
        RegistroVentanas::instancia().registrar(diario::VentanaConsolidacion, TipoVentana::Modal,
                                                [] { return new SustitutoConsolidacion; });
        AbrirConsolidacion(QStringLiteral("S-1"), 7);
        QCOMPARE(editorRegistrado().empresas, QStringList{"S-1"});
        QCOMPARE(editorRegistrado().lineas, QList<int>{7});
    }

    // A changed line's group: withholding rows inserted, updated or
    // removed, each by its own account; the line row in place.
    void linea_cambiada_data()
    {
        QTest::addColumn<QString>("monto");
        // Either a keyword for a special change or the whole units of the new debit; the test body
        // appends ".00" to it.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("monto bajo la base") << "1000.00" << "400"
                                            << QStringList{"1:6102001:*:400.00:0.00:1", "3:2202001:*:0.00:300.00:1"};
        // The opposite way: 800.00 is over the base, so an ISLR row of 16.00 is added. It takes
        // the next free line, 3, after the IVA row, and joins group 1.
        QTest::newRow("monto sobre la base") << "400.00" << "800"
                                             << QStringList{"1:6102001:*:800.00:0.00:1", "2:2202001:*:0.00:600.00:1",
                                                            "3:2201001:*:0.00:16.00:1"};
        QTest::newRow("ISLR e IVA cambian") << "1000.00" << "800"
                                            << QStringList{"1:6102001:*:800.00:0.00:1", "2:2201001:*:0.00:16.00:1",
                                                           "3:2202001:*:0.00:600.00:1"};
        // The amounts stay the same while every row of the group changes side, the withholding
        // rows opposite to the line.
        QTest::newRow("debito a credito") << "1000.00" << "credito"
                                          << QStringList{"1:6102001:*:0.00:1000.00:1", "2:2201001:*:20.00:0.00:1",
                                                         "3:2202001:*:750.00:0.00:1"};
        // Both withholding rows are removed, since the new third party is subject to neither.
        QTest::newRow("tercero ya no sujeto") << "1000.00" << "tercero"
                                              << QStringList{"1:6102001:*:1000.00:0.00:1"};
        // Only the IVA row goes; the ISLR row does not depend on the company's flag.
        QTest::newRow("IVA ya no aplica") << "1000.00" << "sinIVA"
                                          << QStringList{"1:6102001:*:1000.00:0.00:1", "2:2201001:*:0.00:20.00:1"};
    }
    void linea_cambiada()
    {
        QFETCH(QString, monto);
        QFETCH(QString, cambio);
        QFETCH(QStringList, esperadas);
        auto m = modelo();
        QVERIFY(teclearLinea(*m, honorarios(monto)).ok());
        modificar(*m, 1);
        QCOMPARE(m->AccionRegistro, int(AccModificar));
        if (cambio == "credito") {
            // The debit has to be cleared as well, because taking the line up has filled it with
            // the old 1000.00.
            m->fijarTexto(Campo::Debito, QStringLiteral("0.00"));
            m->fijarTexto(Campo::Credito, QStringLiteral("1000.00"));
        } else if (cambio == "tercero") {
            // A third party subject to nothing.
            teclear(*m, Campo::Tercero, QStringLiteral("J-30000002-0"));
        } else if (cambio == "sinIVA") {
            // Changed after the line was taken up, so the save has to look at the company as it is
            // now and not at something remembered from loading.
            c.ejecutar(QStringLiteral("UPDATE EMPRESA SET AgenteRetencion = 0"));
        } else {
            m->fijarTexto(Campo::Debito, cambio + QStringLiteral(".00"));
        }
        const Resultado r = m->Guardar();
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(filas(), esperadas);
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        // Account and date never written.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Fecha <> ?"), {QDate(2026, 3, 5)}), 0);
    }

    // A split line changed: re-spread over its centres in code order; a
    // split row taken up stands for its whole line; a changed distribution
    // refuses, writes nothing and returns to browsing.
    void reparto_cambiado()
    {
        auto m = modelo();
        Tecleo t;
        t.cuenta = QStringLiteral("6101001");
        t.debito = QStringLiteral("100.00");
        QVERIFY(teclearLinea(*m, t).ok());
        // The row itself holds 30.00, but the editor must show 100.00, the sum 50 + 30 + 20 of its
        // group.
        modificar(*m, 2); // the C2 row
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("100.00"));
        // Saving without a change must give the same rows again, with no line added and no share
        // moved.
        QVERIFY(m->Guardar().ok());
        QCOMPARE(filas(), (QStringList{"1:6101001:C1:50.00:0.00:1", "2:6101001:C2:30.00:0.00:1",
                                       "3:6101001:C3:20.00:0.00:1"}));
        modificar(*m, 1);
        // Spread anew over the whole group: 500.00, 300.00 and 200.00 on the same three lines.
        m->fijarTexto(Campo::Debito, QStringLiteral("1,000.00"));
        m->fijarTexto(Campo::Descripcion, QStringLiteral("CAMBIADA"));
        QVERIFY(m->Guardar().ok());
        QCOMPARE(filas(), (QStringList{"1:6101001:C1:500.00:0.00:1", "2:6101001:C2:300.00:0.00:1",
                                       "3:6101001:C3:200.00:0.00:1"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Descripcion = 'CAMBIADA'")), 3);

        // Leaves two centres in the distribution against three rows in the group, so the new
        // amount can no longer be matched row by row.
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACENTROCOSTO WHERE CodigoCentroCosto = 'C3'"));
        const QString antes = foto(c);
        modificar(*m, 1);
        m->fijarTexto(Campo::Debito, QStringLiteral("10.00"));
        const Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), QStringLiteral("Hay mas o menos centros de costos desde la fecha del registro..."));
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(foto(c), antes);
        // Unlike a refusal on a new line, where the editor stays in AccNuevo, this one ends the
        // edit.
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
    }

    // The mirror rows of a changed line follow its amounts, sides swapped.
    void espejo_cambiado()
    {
        auto m = modelo(prueba::contexto(QStringLiteral("S-1"), QStringLiteral("J-1")));
        m->Nuevo();
        teclear(*m, Campo::CodigoComprobante, QStringLiteral("001"));
        teclear(*m, Campo::Dia, QStringLiteral("05"));
        // Keyed through the real check, since the lookup finds 1105002 for branch S-1. The line is
        // the first of its voucher and gets group 1.
        teclear(*m, Campo::Cuenta, QStringLiteral("1105002"));
        m->fijarTexto(Campo::Debito, QStringLiteral("250.00"));
        QVERIFY(m->Guardar().ok());
        modificar(*m, 1);
        m->fijarTexto(Campo::Debito, QStringLiteral("300.00"));
        QVERIFY(m->Guardar().ok());
        const Recordset e = c.consultar(QStringLiteral("SELECT ValorDebito, ValorCredito, Empresa FROM CONSOLIDACION"));
        // Still one row, so the mirror was updated, not written a second time. The new debit of
        // 300.00 stands as a credit of 30000 hundredths.
        QCOMPARE(e.cantidad(), 1);
        QCOMPARE(e.valor(0, 0).toLongLong(), 0LL);
        QCOMPARE(e.valor(0, 1).toLongLong(), 30000LL);
        // The counterpart editor opens after the first save and again after the change.
        QCOMPARE(editores.size(), 2);
        QCOMPARE(editores[1], std::make_pair(QStringLiteral("J-1"), 1));
    }

    // A line that stopped being a fixed-asset line lets go of the asset
    // it bought: only the user's own rows lose the serial, and the asset
    // stays while another line uses it.
    void limpieza_de_activo()
    {
        // Planted directly: ANA's line with movement 1, the purchase, and below it LUIS's line
        // with movement 2 on the same serial. His line is what keeps the asset alive in the first
        // half.
        prueba::linea(c, 1, QStringLiteral("1201001"), 80000, 0,
                      {{QStringLiteral("Serial"), QStringLiteral("PC-1")}, {QStringLiteral("TipoMovActivo"), 1}});
        prueba::linea(c, 1, QStringLiteral("1201001"), 10000, 0,
                      {{QStringLiteral("Serial"), QStringLiteral("PC-1")}, {QStringLiteral("TipoMovActivo"), 2}},
                      QStringLiteral("LUIS"));
        auto m = modelo();
        modificar(*m, 1);
        // The serial held when the line is taken up; the save needs it to know which asset to let
        // go of.
        QCOMPARE(m->SerialLinea, QStringLiteral("PC-1"));
        m->fijarTexto(Campo::Debito, QStringLiteral("900.00"));
        QVERIFY(m->Guardar().ok());
        QCOMPARE(c.valor(QStringLiteral("SELECT Serial FROM REGISTRO WHERE Usuario = 'ANA'")).toString(), QStringLiteral("*"));
        QCOMPARE(c.valor(QStringLiteral("SELECT Serial FROM REGISTRO WHERE Usuario = 'LUIS'")).toString(),
                 QStringLiteral("PC-1"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial = 'PC-1'")), 1);
        // Removes the other user of the asset. The update that follows has no condition and still
        // reaches only ANA's line, because it is the only row left.
        c.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE Usuario = 'LUIS'"));
        c.ejecutar(QStringLiteral("UPDATE REGISTRO SET Serial = 'PC-1', TipoMovActivo = 1"));
        // The rows were changed behind the editor's back, so it has to load them again before a
        // line is taken up.
        m->CargarRegistro();
        modificar(*m, 1);
        QVERIFY(m->Guardar().ok());
        // With no other line on the serial, the purchased asset goes away together with the serial
        // on the line.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial = 'PC-1'")), 0);
    }

    // Deleting a line removes its group and its counterpart rows only.
    void eliminar_grupo()
    {
        auto m = modelo(prueba::contexto(QStringLiteral("S-1"), QStringLiteral("J-1")));
        Tecleo t;
        t.cuenta = QStringLiteral("6101001");
        t.debito = QStringLiteral("100.00");
        QVERIFY(teclearLinea(*m, t).ok());
        m->Nuevo();
        teclear(*m, Campo::Cuenta, QStringLiteral("1105002"));
        m->fijarTexto(Campo::Debito, QStringLiteral("0.00"));
        m->fijarTexto(Campo::Credito, QStringLiteral("100.00"));
        QVERIFY(m->Guardar().ok());
        c.ejecutar(QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                                  "Linea, Cuenta, Fecha, Usuario, LineaPertenece) VALUES "
                                  "('S-1', 'J-1', 'J-1', 'J-1', '020', 9, '1101001', ?, 'ANA', 1)"),
                   {QDate(2026, 3, 5)});
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 2);

        // The user says no: the question is asked, the call reports failure and the four rows
        // stay.
        dialogos.respuesta = false;
        m->filaActual = 4;
        m->CargarLineaEditor(4);
        QVERIFY(!GuardarLinea(*m, dialogosLinea()).eliminar().ok());
        QCOMPARE(dialogos.preguntas, QStringList{"Desea Eliminar la linea ? "});
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 4);

        dialogos.respuesta = true;
        QVERIFY(GuardarLinea(*m, dialogosLinea()).eliminar().ok());
        QCOMPARE(m->AccionRegistro, int(AccNinguna));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 3);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 1);
        m->filaActual = 2;
        m->CargarLineaEditor(2);
        QVERIFY(GuardarLinea(*m, dialogosLinea()).eliminar().ok());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
        QVERIFY(m->lineas().isEmpty());
        // No line selected: no question.
        dialogos.preguntas.clear();
        QVERIFY(!GuardarLinea(*m, dialogosLinea()).eliminar().ok());
        QVERIFY(dialogos.preguntas.isEmpty());
    }

    // The asset effects of a deletion and its refusal.
    void eliminar_activo_data()
    {
        QTest::addColumn<int>("movimiento");
        QTest::addColumn<QString>("numero");     // reopened voucher's number
        QTest::addColumn<QString>("otraLinea");  // "registro"/"movimiento": a variation line uses the asset
        QTest::addColumn<bool>("hecho");
        QTest::addColumn<int>("activos");        // PC-1 rows left
        QTest::addColumn<int>("status");
        // Movement 3 is a retirement. The test starts with Status 0, so the 1 expected here shows
        // that the deletion put the asset back in use.
        QTest::newRow("retiro reactiva") << 3 << "" << "" << true << 1 << 1;
        // Movement 1 is the purchase, and deleting it removes the asset. The status column has no
        // meaning where no asset is left and is not checked.
        QTest::newRow("compra borra") << 1 << "" << "" << true << 0 << 0;
        // A variation by another user, still unposted, is enough to refuse the deletion.
        QTest::newRow("compra con variacion pendiente") << 1 << "" << "registro" << false << 1 << 0;
        // The voucher's own posted purchase row also names the asset and must not count as another
        // use of it.
        QTest::newRow("compra reabierta") << 1 << "15" << "" << true << 0 << 0;
        QTest::newRow("compra reabierta con variacion") << 1 << "15" << "movimiento" << false << 1 << 0;
        QTest::newRow("compra con variacion en el diario") << 1 << "" << "movimiento" << false << 1 << 0;
        QTest::newRow("compra reabierta con variacion pendiente") << 1 << "15" << "registro" << false << 1 << 0;
        // Deleting a variation only removes the line; the asset keeps the Status 0 it started
        // with.
        QTest::newRow("variacion no toca") << 2 << "" << "" << true << 1 << 0;
    }
    void eliminar_activo()
    {
        QFETCH(int, movimiento);
        QFETCH(QString, numero);
        QFETCH(QString, otraLinea);
        QFETCH(bool, hecho);
        QFETCH(int, activos);
        QFETCH(int, status);
        // Starting from 0 makes the reactivation visible and lets the variation case show that
        // nothing was changed.
        c.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET Status = 0 WHERE Serial = 'PC-1'"));
        prueba::empresa(c, QStringLiteral("J-2"), QStringLiteral("J-2"), QString());
        // The same serial in another company. An update or delete by serial alone would hit this
        // row too, and the last status check would notice.
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, Status) VALUES ('J-2', 'J-2', 'PC-1', 0)"));
        prueba::linea(c, 1, QStringLiteral("1201001"), 80000, 0,
                      {{QStringLiteral("Serial"), QStringLiteral("PC-1")},
                       {QStringLiteral("TipoMovActivo"), movimiento},
                       {QStringLiteral("NumeroComprobante"), numero}});
        if (!numero.isEmpty())
            prueba::movimiento(c, QStringLiteral("001"), numero, 1, QStringLiteral("1201001"), QDate(2026, 3, 10), 80000, 0,
                               QStringLiteral("*"), QStringLiteral("*"), QStringLiteral(""));
        // Has no condition, so it marks every posted row present at this point as a purchase of
        // PC-1. It must run before voucher 9 is added and marked as a variation below, or it would
        // overwrite that movement.
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Serial = 'PC-1', TipoMovActivo = 1"));
        if (otraLinea == "registro")
            prueba::linea(c, 1, QStringLiteral("1201001"), 100, 0,
                          {{QStringLiteral("Serial"), QStringLiteral("PC-1")}, {QStringLiteral("TipoMovActivo"), 2}},
                          QStringLiteral("LUIS"));
        if (otraLinea == "movimiento")
            prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("9"), 1, QStringLiteral("1201001"),
                               QDate(2026, 2, 10), 100, 0, QStringLiteral("*"), QStringLiteral("*"), QStringLiteral(""));
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Serial = 'PC-1', TipoMovActivo = 2 WHERE NumeroComprobante = '9'"));
        auto m = modelo();
        m->filaActual = 1;
        m->CargarLineaEditor(1);
        // Taken after the line is loaded and just before the deletion, so a refusal can be
        // compared with the exact state before it.
        const QString antes = foto(c);
        const Resultado r = GuardarLinea(*m, dialogosLinea()).eliminar();
        QCOMPARE(r.ok(), hecho);
        if (!hecho) {
            QCOMPARE(r.mensaje(), QStringLiteral("¡Debe eliminar primero los registros de variación y retiro para "
                                                 "eliminar el registro de compra del activo!"));
            QCOMPARE(foto(c), antes);
            QCOMPARE(m->AccionRegistro, int(AccNinguna));
            return;
        }
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Usuario = 'ANA'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Serial = 'PC-1' AND Empresa = 'J-1'")),
                 activos);
        if (activos)
            QCOMPARE(c.valor(QStringLiteral("SELECT Status FROM ACTIVOFIJO WHERE Serial = 'PC-1' AND Empresa = 'J-1'")).toInt(),
                     status);
        // The other company's asset of the same serial is never touched.
        QCOMPARE(c.valor(QStringLiteral("SELECT Status FROM ACTIVOFIJO WHERE Empresa = 'J-2' AND Serial = 'PC-1'")).toInt(), 0);
        // The posted row of the reopened voucher stays but lets go of the serial, since the asset
        // it named no longer exists.
        if (!numero.isEmpty())
            QCOMPARE(c.valor(QStringLiteral("SELECT Serial FROM MOVIMIENTO WHERE NumeroComprobante = ?"), {numero}).toString(),
                     QStringLiteral("*"));
    }

    // Bad input: the refusal, and nothing written.
    void rechazos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin tipo de salida") << "tipo" << "Debe seleccionar el Tipo de Salida";
        QTest::newRow("sin destino") << "destino" << "Debe seleccionar el Destino del Asiento";
        QTest::newRow("sin tercero") << "tercero" << "¡Seleccione un tercero!";
        QTest::newRow("montos en cero") << "cero" << "¡El valor del Débito ó Crédito debe ser mayor a cero!";
        QTest::newRow("reparto sin distribucion") << "reparto" << "¡La cuenta no tiene distribución de centros de costos!";
    }
    void rechazos()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        auto m = modelo();
        Tecleo t;
        t.cuenta = QStringLiteral("1101001");
        t.debito = QStringLiteral("10.00");
        // One good line first, so the voucher already has type and day and the snapshot has
        // content that a wrong write would change.
        QVERIFY(teclearLinea(*m, t).ok());
        const QString antes = foto(c);
        m->Nuevo();
        if (caso == "tipo" || caso == "destino") {
            teclear(*m, Campo::Cuenta, QStringLiteral("11100501"));
            m->listasVisibles = true;
            m->entradasTipo = {{1, QStringLiteral("CHEQUE")}};
            m->entradasDestino = {{4, QStringLiteral("PROVEEDOR")}};
            // In the "tipo" case neither list has a choice, yet the message is about the type, so
            // the type is checked before the destination.
            m->tipoElegido = caso == "tipo" ? -1 : 1;
            m->destinoElegido = -1;
            teclear(*m, Campo::Tercero, QStringLiteral("J-30000001-0"));
        } else if (caso == "tercero") {
            teclear(*m, Campo::Cuenta, QStringLiteral("1102001"));
        } else if (caso == "cero") {
            teclear(*m, Campo::Cuenta, QStringLiteral("1101001"));
            // Both sides are set to zero by hand, so the case does not depend on what the editor
            // already holds; the "destino" case saves without any amount being keyed.
            m->fijarTexto(Campo::Debito, QStringLiteral("0.00"));
            m->fijarTexto(Campo::Credito, QStringLiteral("0.00"));
        } else {
            teclear(*m, Campo::Cuenta, QStringLiteral("6109001"));
        }
        const Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(foto(c), antes);
        // A refused new line stays open for correction, and the "destino" case goes on from
        // exactly this state.
        QCOMPARE(m->AccionRegistro, int(AccNuevo));

        // With both lists chosen the line keeps their descriptions.
        if (caso == "destino") {
            // 4 is the entry's own number, not its position in the list, which has a single entry.
            // The row keeps the two texts, CHEQUE and PROVEEDOR, not the numbers.
            m->destinoElegido = 4;
            QVERIFY(m->Guardar().ok());
            QCOMPARE(c.valor(QStringLiteral("SELECT Documento2 || '/' || Documento3 FROM REGISTRO WHERE Linea = 2"))
                         .toString(),
                     QStringLiteral("CHEQUE/PROVEEDOR"));
        }
    }

    // A failure at each write leaves the three tables as they were, tells
    // its own text and keeps the line in the editor.
    void falla_en_cada_escritura_data()
    {
        // operacion chooses the flow in the test body; the other three say which write is made to
        // fail: table, kind of statement, and a condition on the row written.
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("cuando");
        QTest::newRow("nueva: segunda fila del reparto") << "reparto" << "REGISTRO" << "INSERT" << "NEW.Linea = 3";
        QTest::newRow("nueva: fila de la linea") << "retenciones" << "REGISTRO" << "INSERT" << "NEW.Linea = 2";
        QTest::newRow("nueva: fila ISLR") << "retenciones" << "REGISTRO" << "INSERT" << "NEW.Cuenta = '2201001'";
        // The latest of the three rows: the line and its ISLR row are already written when it
        // fails.
        QTest::newRow("nueva: fila IVA") << "retenciones" << "REGISTRO" << "INSERT" << "NEW.Cuenta = '2202001'";
        QTest::newRow("nueva: activo") << "activo" << "ACTIVOFIJO" << "INSERT" << "1 = 1";
        QTest::newRow("nueva: espejo") << "espejo" << "CONSOLIDACION" << "INSERT" << "1 = 1";
        QTest::newRow("cambiada: fila") << "cambiada" << "REGISTRO" << "UPDATE" << "NEW.Linea = 2";
        QTest::newRow("cambiada: ISLR") << "cambiada" << "REGISTRO" << "UPDATE" << "NEW.Cuenta = '2201001'";
        QTest::newRow("cambiada: IVA") << "cambiada" << "REGISTRO" << "UPDATE" << "NEW.Cuenta = '2202001'";
        QTest::newRow("cambiada: espejo") << "espejoCambiado" << "CONSOLIDACION" << "UPDATE" << "1 = 1";
        QTest::newRow("eliminar: lineas") << "eliminar" << "REGISTRO" << "DELETE" << "OLD.Linea = 4";
        QTest::newRow("eliminar: contrapartida") << "eliminarEspejo" << "CONSOLIDACION" << "DELETE" << "1 = 1";
        QTest::newRow("eliminar: activo") << "eliminarActivo" << "ACTIVOFIJO" << "DELETE" << "1 = 1";
    }
    void falla_en_cada_escritura()
    {
        QFETCH(QString, operacion);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(QString, cuando);
        // "eliminarEspejo" is named separately because it does not begin with "espejo". These
        // cases need branch S-1, whose line on 1105002 produces a mirror row.
        const bool sucursal = operacion.startsWith(QLatin1String("espejo")) || operacion == "eliminarEspejo";
        auto m = sucursal ? modelo(prueba::contexto(QStringLiteral("S-1"), QStringLiteral("J-1"))) : modelo();
        Tecleo base;
        base.cuenta = QStringLiteral("1101001");
        base.debito = QStringLiteral("1.00");
        // The first line fixes the type for the voucher, so it is chosen here for the line that
        // comes later: 013 for the withholding rows, 011 below for the asset.
        base.tipo = sucursal ? QStringLiteral("001") : QStringLiteral("013");
        if (operacion == "activo" || operacion == "eliminarActivo")
            base.tipo = QStringLiteral("011");
        QVERIFY(teclearLinea(*m, base).ok());
        auto espejo = [&] {
            m->Nuevo();
            teclear(*m, Campo::Cuenta, QStringLiteral("1105002"));
            m->fijarTexto(Campo::Debito, QStringLiteral("250.00"));
        };
        Resultado r;
        // Changes and deletions need a second line that is already saved, so they are prepared,
        // run and checked in this block; new lines follow after it.
        if (operacion == "cambiada" || operacion == "espejoCambiado" || operacion.startsWith(QLatin1String("eliminar"))) {
            if (operacion == "cambiada") {
                QVERIFY(teclearLinea(*m, honorarios(QStringLiteral("1000.00"))).ok());
            } else if (operacion == "espejoCambiado" || operacion == "eliminarEspejo") {
                espejo();
                QVERIFY(m->Guardar().ok());
            } else if (operacion == "eliminarActivo") {
                // The purchase of PC-1 is planted by SQL, so the editor has to reload before it
                // can select row 2.
                prueba::linea(c, 2, QStringLiteral("1201001"), 100, 0,
                              {{QStringLiteral("Serial"), QStringLiteral("PC-1")}, {QStringLiteral("TipoMovActivo"), 1}});
                m->CargarRegistro();
            } else {
                QVERIFY(teclearLinea(*m, honorarios(QStringLiteral("1000.00"))).ok());
            }
            // Set up only after the preparatory saves, which write to the same tables and could
            // fail as well.
            prueba::fallarEscritura(c, tabla, evento, cuando);
            const QString antes = foto(c);
            if (operacion.startsWith(QLatin1String("eliminar"))) {
                m->filaActual = 2;
                m->CargarLineaEditor(2);
                r = GuardarLinea(*m, dialogosLinea()).eliminar();
                // A deletion never enters an edit, so the editor is browsing after the failure,
                // while a failed change below stays in AccModificar with what the user keyed.
                QCOMPARE(m->AccionRegistro, int(AccNinguna));
            } else {
                modificar(*m, 2);
                // The new amount alters the line, its withholdings (16.00 and 600.00) or the
                // mirror row, so the write meant to fail is actually reached.
                m->fijarTexto(Campo::Debito, QStringLiteral("800.00"));
                m->fijarTexto(Campo::Descripcion, QStringLiteral("OTRA"));
                r = m->Guardar();
                QCOMPARE(m->AccionRegistro, int(AccModificar));
            }
            QVERIFY(!r.ok());
            // The user reads a message of the program's own; the database's text is kept apart in
            // detalle(), where the next check finds it.
            QVERIFY2(!r.mensaje().contains(QLatin1String("falla inyectada")), qPrintable(r.mensaje()));
            QVERIFY2(r.detalle().contains(QLatin1String("falla inyectada")), qPrintable(r.detalle()));
            QCOMPARE(foto(c), antes);
            return;
        }
        if (operacion == "reparto") {
            base.cuenta = QStringLiteral("6101001");
            base.debito = QStringLiteral("100.00");
        }
        prueba::fallarEscritura(c, tabla, evento, cuando);
        const QString antes = foto(c);
        if (operacion == "reparto") {
            r = teclearLinea(*m, base);
        } else if (operacion == "retenciones") {
            r = teclearLinea(*m, honorarios(QStringLiteral("1000.00")));
        } else if (operacion == "activo") {
            // Fills in just enough for a purchase of a serial that has no asset yet, so the save
            // gets as far as the insert into ACTIVOFIJO.
            dialogos.enActivo = [](ModeloActivoFijo& a) {
                a.fijarSerial(QStringLiteral("NB-8"));
                a.BuscarActivo();
                a.TxtMarca = a.TxtModelo = a.TxtMesDep = QStringLiteral("1");
                a.opcion = ModeloActivoFijo::OptCompra;
            };
            base.cuenta = QStringLiteral("1201001");
            r = teclearLinea(*m, base);
        } else {
            espejo();
            r = m->Guardar();
            // The counterpart editor opens only after the commit, so a failed mirror write must
            // not have opened it.
            QVERIFY(editores.isEmpty());
        }
        QVERIFY(!r.ok());
        QVERIFY2(!r.mensaje().contains(QLatin1String("falla inyectada")), qPrintable(r.mensaje()));
        QVERIFY2(r.detalle().contains(QLatin1String("falla inyectada")), qPrintable(r.detalle()));
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(foto(c), antes);
        // The line is still being entered, so the user can try the save again without keying it
        // anew.
        QCOMPARE(m->AccionRegistro, int(AccNuevo));
    }
};

// The test class with Q_OBJECT is defined in a .cpp, so the code that moc generates for it has to
// be included after the class, as the last line does.
LIBRANTA_DB_TEST(PruebaGuardarLinea)
#include "guardar_test.moc"
