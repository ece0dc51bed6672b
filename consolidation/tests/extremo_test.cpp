/*
 * Runs the chain from journal entry to ledger with the real models sharing one connection. Each
 * journal save goes through GuardarLinea, whose abrirConsolidacion callback lands in editar(), so
 * the counterpart editor runs nested inside the journal's save. What that editor keys comes from
 * contrapartidas, which must be filled before the journal line is saved; abiertos records which
 * companies were opened. The approval then works on what both models left in the tables, and the
 * checks read those tables directly.
 */
#include "consolidation/consolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "journal/diario.h"
#include "journal/aprobacion.h"
#include "journal/guardarlinea.h"

using namespace lib;
using prueba::contar;

// End to end on both engines: journal lines of the head company on the
// receivable accounts of its two branches leave their mirror lines; the
// counterpart editor opened by the journal's save adds the lines that
// balance them; one branch a cent off stops the approval with nothing
// copied, deleted or numbered; once balanced, the approval posts each
// branch's child voucher under its own numbering and empties the work
// table.
class PruebaExtremoConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    prueba::ListaPrueba lista;
    prueba::Dialogos dialogos;
    prueba::ListaPrueba listaContra;
    // The nested editor gets its own list and dialog record, so its answers do not mix with those
    // of the journal model still busy saving. interaccionConsolidacion keeps a reference to this
    // object, which must therefore outlive each model built on it.
    prueba::DialogosConsolidacion dialogosContra;
    // What the counterpart editor keys for each target: account and debit.
    QHash<QString, std::pair<QString, QString>> contrapartidas;
    QStringList abiertos;

    // The counterpart editor as the journal opens it, keying one line.
    void editar(const QString& empresa, int linea)
    {
        // Recorded before the checks, because a failing QVERIFY returns only from this helper: the
        // journal's save that called it would carry on.
        abiertos << empresa;
        ModeloConsolidacion m(c, prueba::contextoConsolidacion(),
                              prueba::interaccionConsolidacion(listaContra, dialogosContra));
        // The decimal mark comes first, then the thousands mark, so that 499.99 is read as an
        // amount with cents.
        m.separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        m.EmpresaDestino = empresa;
        m.LineaRegistro = linea;
        Resultado r;
        QVERIFY(m.abrir(r));
        // The count also proves the order and the filter: the mirror row was written before the
        // editor opened, and when S-2 is opened the two rows already held for S-1 are not loaded.
        QCOMPARE(m.lineas().size(), 1); // the mirror line
        QVERIFY(m.Nuevo().ok());
        // value() returns a copy, kept alive by the reference. A company without an entry would
        // give two empty texts instead of an error.
        const auto& [cuenta, debito] = contrapartidas.value(empresa);
        m.fijarTexto(Campo::Cuenta, cuenta);
        QVERIFY(m.Enter(Campo::Cuenta).ok());
        m.fijarTexto(Campo::Debito, debito);
        const Resultado g = m.Guardar();
        QVERIFY2(g.ok(), qPrintable(g.mensaje()));
    }

    Resultado lineaDiario(ModeloRegistro& m, const QString& cuenta, const QString& debito, const QString& credito)
    {
        m.Nuevo();
        // The voucher type and day are keyed only until the voucher has lines; the second and
        // third calls go in under the header that the first one set.
        if (m.ComprobanteConLineas != 1) {
            m.fijarTexto(Campo::CodigoComprobante, QStringLiteral("001"));
            m.Enter(Campo::CodigoComprobante);
            m.fijarTexto(Campo::Dia, QStringLiteral("10"));
            m.Enter(Campo::Dia);
        }
        m.fijarTexto(Campo::Cuenta, cuenta);
        m.Enter(Campo::Cuenta);
        m.fijarTexto(Campo::Descripcion, QStringLiteral("PRESTAMO A SUCURSAL"));
        m.fijarTexto(Campo::Debito, debito);
        m.fijarTexto(Campo::Credito, credito);
        return m.Guardar();
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeConsolidacion(c);
        lista = prueba::ListaPrueba{};
        // Set after the assignment above, which replaces the whole object and with it the
        // connection it held.
        lista.c = &c;
        listaContra = prueba::ListaPrueba{};
        listaContra.c = &c;
        dialogos = {};
        dialogosContra = {};
        abiertos.clear();
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void delDiarioALaContrapartida()
    {
        auto m = std::make_unique<ModeloRegistro>(c, prueba::contexto(), prueba::interaccion(lista, dialogos));
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        DialogosLinea d;
        d.abrirConsolidacion = [this](const QString& e, int l) { editar(e, l); };
        // The lambda holds a copy of d, so abrirConsolidacion has to be assigned before this
        // point; a later change to d would not reach the save.
        m->interaccion().guardarLinea = [d](ModeloRegistro& mm) { return GuardarLinea(mm, d).guardar(); };
        Resultado r;
        QVERIFY(m->abrir().ok());
        // S-1 balanced; S-2 one cent short.
        contrapartidas[QStringLiteral("S-1")] = {QStringLiteral("1101001"), QStringLiteral("1000")};
        contrapartidas[QStringLiteral("S-2")] = {QStringLiteral("1101001"), QStringLiteral("499.99")};
        QVERIFY(lineaDiario(*m, QStringLiteral("1105002"), QStringLiteral("1000"), QString()).ok());
        QVERIFY(lineaDiario(*m, QStringLiteral("1105003"), QStringLiteral("500"), QString()).ok());
        // This line balances the head company's voucher, 1,000 + 500 against 1,500. Its account
        // belongs to no branch, so abiertos still holds two entries afterwards.
        QVERIFY(lineaDiario(*m, QStringLiteral("1101001"), QString(), QStringLiteral("1500")).ok());
        QCOMPARE(abiertos, (QStringList{QStringLiteral("S-1"), QStringLiteral("S-2")}));
        QCOMPARE(prueba::filasDe(c, QStringLiteral("S-1")),
                 (QStringList{QStringLiteral("1/1 1105002 * 0.00 1000.00 * 0"),
                              QStringLiteral("2/2 1101001 * 1000.00 0.00 * 0")}));
        QCOMPARE(prueba::filasDe(c, QStringLiteral("S-2")),
                 (QStringList{QStringLiteral("1/1 1105003 * 0.00 500.00 * 0"),
                              QStringLiteral("2/2 1101001 * 499.99 0.00 * 0")}));
        // Every counterpart line belongs to its journal line.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(DISTINCT LineaPertenece) FROM CONSOLIDACION WHERE Empresa = 'S-1'")),
                 1);

        // The approval: S-2 is one cent short.
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Ano, Marzo) VALUES "
                                  "('001', 'J-1', 'J-1', 2026, 4), ('050', 'S-1', 'J-1', 2026, 10), "
                                  "('050', 'S-2', 'J-1', 2026, 20)"));
        // The March counters stand at 4, 10 and 20, so a successful approval must give 5, 11 and
        // 21. Comparing the whole table before and after shows that the refusal used up no number.
        const QStringList numeracion = prueba::foto(c, QStringLiteral("SELECT * FROM CORRCOMPROBANTE ORDER BY Empresa"));
        const QStringList pendientes = prueba::fotoConsolidacion(c);
        AprobacionComprobante a(c, prueba::contexto());
        const Totales& t = m->totales();
        // The journal's own totals balance here, so the refusal can come only from the counterpart
        // rows; the message must name S-2 and not S-1.
        const Resultado rechazo = a.revisar(int(m->lineas().size()), t.debito, t.credito);
        QVERIFY(!rechazo.ok());
        QCOMPARE(rechazo.mensaje(), aprobacion::MsgConsolidacionInicio + QStringLiteral("S-2") + aprobacion::MsgConsolidacionFin);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        QCOMPARE(prueba::fotoConsolidacion(c), pendientes);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 3);
        QCOMPARE(prueba::foto(c, QStringLiteral("SELECT * FROM CORRCOMPROBANTE ORDER BY Empresa")), numeracion);

        // The cent put right in S-2's editor, then the approval.
        {
            ModeloConsolidacion e(c, prueba::contextoConsolidacion(),
                                  prueba::interaccionConsolidacion(listaContra, dialogosContra));
            e.separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
            e.EmpresaDestino = QStringLiteral("S-2");
            // S-2's mirror row came from the second journal line, and the editor is opened for
            // that same line.
            e.LineaRegistro = 2;
            QVERIFY(e.abrir(r));
            // Row 1 is the mirror row; row 2 is the line of 499.99 keyed by editar().
            e.filaActual = 2;
            e.CargarLineaEditor(2);
            e.Modificar();
            e.fijarTexto(Campo::Debito, QStringLiteral("500"));
            QVERIFY(e.Guardar().ok());
        }
        // The same totals are passed again: the correction touched only S-2's counterpart rows,
        // not the journal's voucher.
        QVERIFY(a.revisar(int(m->lineas().size()), t.debito, t.credito).ok());
        ComprobanteAprobado hecho;
        const Resultado ok = a.aprobar({QStringLiteral("001"), QString(), QStringLiteral("ANA"), QDate(2026, 3, 10)}, hecho);
        QVERIFY2(ok.ok(), qPrintable(ok.mensaje()));
        QCOMPARE(hecho.numero, QStringLiteral("5"));
        QCOMPARE(hecho.hijos.size(), 2);
        const QStringList libro = prueba::foto(
            c, QStringLiteral("SELECT Empresa, TipoComprobante, NumeroComprobante, Cuenta, ValorDebito, ValorCredito, "
                              "EmpresaConsolidacion, TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion "
                              "FROM MOVIMIENTO WHERE Empresa <> 'J-1' ORDER BY Empresa, Linea"));
        // Amounts are stored in cents, so 100000 is 1,000.00. The last three columns tie each
        // branch's voucher, 11 or 21, to the head company's voucher 001 number 5.
        QCOMPARE(libro, (QStringList{QStringLiteral("S-1|050|11|1105002|0|100000|J-1|001|5"),
                                     QStringLiteral("S-1|050|11|1101001|100000|0|J-1|001|5"),
                                     QStringLiteral("S-2|050|21|1105003|0|50000|J-1|001|5"),
                                     QStringLiteral("S-2|050|21|1101001|50000|0|J-1|001|5")}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'J-1' AND NumeroComprobante = '5'")),
                 3);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
    }
};

LIBRANTA_DB_TEST(PruebaExtremoConsolidacion)
#include "extremo_test.moc"
