/*
 * Drives the consolidation model without its window, against a database opened anew for each test,
 * and feeds it amounts at the edge of what it takes. Each test first puts its rows in
 * CONSOLIDACION and then calls abierto(), since the model reads them as it opens. What it answers
 * is checked in the returned Resultado, in the table, or in the notices gathered by dialogos.
 */
#include "consolidation/consolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "journal/diario.h"

using namespace lib;
using prueba::contar;

// The counterpart editor's amounts at their edges: a pasted text that is
// no amount is refused with its message (never cut until it parses), and
// lines whose sums leave the amount range still open, with a message.
class PruebaMontosConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    prueba::ListaPrueba lista;
    prueba::DialogosConsolidacion dialogos;

    std::unique_ptr<ModeloConsolidacion> abierto()
    {
        auto m = std::make_unique<ModeloConsolidacion>(c, prueba::contextoConsolidacion(),
                                                       prueba::interaccionConsolidacion(lista, dialogos));
        // With these separators "1,000.00" is a thousand, while "1.000,00" has its marks the other
        // way round and is refused.
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        m->EmpresaDestino = QStringLiteral("S-1");
        m->LineaRegistro = 7;
        Resultado r;
        // QVERIFY leaves by a plain return, so it needs a void function around it. After a failure
        // the lambda ends and m is still handed back.
        [&] { QVERIFY(m->abrir(r)); }();
        return m;
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeConsolidacion(c);
        lista = prueba::ListaPrueba{};
        // The list was just replaced by a new one, so it gets its connection again.
        lista.c = &c;
        dialogos = prueba::DialogosConsolidacion{};
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void monto_pegado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qlonglong>("centimos"); // -1: refused, nothing written
        QTest::newRow("forma mostrada") << "1,000.00" << 100000LL;
        QTest::newRow("forma de coma") << "1.000,00" << -1LL;
        QTest::newRow("exponente") << "1e5" << -1LL;
        QTest::newRow("tope del tipo mas un centimo") << "92233720368547758.08" << -1LL;
    }
    void monto_pegado()
    {
        QFETCH(QString, texto);
        QFETCH(qlonglong, centimos);
        prueba::espejo(c);
        auto m = abierto();
        QVERIFY(m->Nuevo().ok());
        m->fijarTexto(Campo::Cuenta, QStringLiteral("1101001"));
        QVERIFY(m->Enter(Campo::Cuenta).ok());
        m->fijarTexto(Campo::Debito, texto);
        const Resultado r = m->Guardar();
        const QString sql = QStringLiteral("SELECT ValorDebito FROM CONSOLIDACION WHERE Cuenta = '1101001'");
        if (centimos < 0) {
            QCOMPARE(r.mensaje(), diario::MsgMontoNoValido.arg(texto));
            QCOMPARE(r.foco(), QStringLiteral("txtDebito"));
            QCOMPARE(m->texto(Campo::Debito), texto);
            // The one row is the mirror line put there by espejo(): the refused line was not
            // written.
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 1);
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(c.valor(sql).toLongLong(), centimos);
    }

    void lineas_fuera_de_rango_abren()
    {
        // Each amount is within the range, but two of them add up to at least one centimo over
        // kMaximoCentimos.
        const qlonglong mitad = Monto::kMaximoCentimos / 2 + 1;
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 1, 1, QStringLiteral("1105002"), 0, mitad);
        prueba::filaConsolidacion(c, QStringLiteral("S-1"), 2, 2, QStringLiteral("1105002"), 0, mitad);
        auto m = abierto();
        QCOMPARE(m->lineas().size(), 2);
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].mensaje(), diario::MsgTotalesFueraDeRango);
    }
};

LIBRANTA_DB_TEST(PruebaMontosConsolidacion)
#include "montos_test.moc"
