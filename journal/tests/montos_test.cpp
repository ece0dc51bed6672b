#include "journal/diario.h"
#include "journal/guardarlinea.h"
#include "journal/modeloregistro.h"
#include "journal/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// The amounts of the journal's line at its edges: a pasted text is read
// exactly or refused with its message, amounts are bounded to the text
// form, a pending voucher whose sums leave the amount range still opens,
// and a day must be typed in ASCII digits.
class PruebaMontosDiario : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    prueba::ListaPrueba lista;
    prueba::Dialogos dialogos;

    static DialogosLinea sinDialogos()
    {
        DialogosLinea d;
        d.monedaExtranjera = [](Monto&, Decimal&) {};
        d.elegirSucursal = [](const QString&, const QString&) { return std::optional<QString>(); };
        d.abrirConsolidacion = [](const QString&, int) {};
        return d;
    }

    std::unique_ptr<ModeloRegistro> modelo(const Separadores& s)
    {
        auto m = std::make_unique<ModeloRegistro>(c, prueba::contexto(), prueba::interaccion(lista, dialogos));
        m->separadores = s;
        m->interaccion().guardarLinea = [](ModeloRegistro& mm) { return GuardarLinea(mm, sinDialogos()).guardar(); };
        [&] { QVERIFY(m->abrir().ok()); }();
        return m;
    }

    static void teclear(ModeloRegistro& m, Campo campo, const QString& t)
    {
        m.fijarTexto(campo, t);
        const Resultado r = m.Enter(campo);
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
    }

    // Nuevo, voucher type 001, the day, account 1101001, the debit as
    // given (the model's field, as a paste leaves it), Guardar.
    static Resultado lineaConDebito(ModeloRegistro& m, const QString& dia, const QString& debito)
    {
        m.Nuevo();
        teclear(m, Campo::CodigoComprobante, QStringLiteral("001"));
        m.fijarTexto(Campo::Dia, dia);
        teclear(m, Campo::Cuenta, QStringLiteral("1101001"));
        m.fijarTexto(Campo::Descripcion, QStringLiteral("LINEA"));
        m.fijarTexto(Campo::Credito, QStringLiteral("0.00"));
        m.fijarTexto(Campo::Debito, debito);
        return m.Guardar();
    }

private slots:
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        lista = {};
        lista.c = &c;
        dialogos = {};
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void monto_pegado_data()
    {
        QTest::addColumn<QString>("separadores"); // decimal, then grouping
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qlonglong>("centimos"); // -1: refused, nothing written
        QTest::newRow("forma mostrada con coma") << ",." << "1.234,56" << 123456LL;
        QTest::newRow("forma de punto con coma") << ",." << "1234.56" << 123456LL;
        QTest::newRow("forma mostrada con punto") << ".," << "1,234.56" << 123456LL;
        QTest::newRow("forma de coma con punto") << ".," << "1.234,56" << -1LL;
        QTest::newRow("exponente") << ".," << "1e5" << -1LL;
        QTest::newRow("tres decimales") << ".," << "10.125" << -1LL;
        QTest::newRow("catorce digitos enteros") << ".," << "99999999999999.99" << 9999999999999999LL;
        QTest::newRow("quince digitos enteros") << ".," << "100000000000000.00" << -1LL;
        QTest::newRow("tope del tipo mas un centimo") << ".," << "92233720368547758.08" << -1LL;
    }
    void monto_pegado()
    {
        QFETCH(QString, separadores);
        QFETCH(QString, texto);
        QFETCH(qlonglong, centimos);
        auto m = modelo(Separadores{separadores[0], separadores[1]});
        const Resultado r = lineaConDebito(*m, QStringLiteral("05"), texto);
        if (centimos < 0) {
            QVERIFY(!r);
            QCOMPARE(r.mensaje(), diario::MsgMontoNoValido.arg(texto));
            QCOMPARE(r.foco(), QStringLiteral("txtDebito"));
            QCOMPARE(m->texto(Campo::Debito), texto); // kept for the user to mend
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(c.valor(QStringLiteral("SELECT ValorDebito FROM REGISTRO")).toLongLong(), centimos);
    }

    // Two lines at the top of the amounts balance against each other's
    // sum; a voucher whose stored sums pass the amount range (written
    // around the editor) opens with its message instead of failing.
    void comprobante_al_tope()
    {
        auto m = modelo(Separadores{QLatin1Char('.'), QLatin1Char(',')});
        for (int i = 0; i < 2; ++i) {
            const Resultado r = lineaConDebito(*m, QStringLiteral("05"), QStringLiteral("99999999999999.99"));
            QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        }
        QCOMPARE(m->lblTotalDebito(), QStringLiteral("199,999,999,999,999.98"));
        QCOMPARE(m->Label12(), QStringLiteral("Falta: 199,999,999,999,999.98 en Crédito"));

        c.ejecutar(QStringLiteral("DELETE FROM REGISTRO"));
        const qlonglong mitad = Monto::kMaximoCentimos / 2 + 1;
        prueba::linea(c, 1, QStringLiteral("1101001"), mitad, 0);
        prueba::linea(c, 2, QStringLiteral("1101001"), mitad, 0);
        dialogos.avisos.clear();
        auto otro = modelo(Separadores{QLatin1Char('.'), QLatin1Char(',')});
        QCOMPARE(otro->lineas().size(), 2);
        QCOMPARE(dialogos.avisos.size(), 1);
        QCOMPARE(dialogos.avisos[0].mensaje(), diario::MsgTotalesFueraDeRango);
        QCOMPARE(otro->Label12(), diario::MsgTotalesFueraDeRango);
        // The lines can be mended: one deleted, the voucher adds up again.
        otro->filaActual = 2;
        otro->CargarLineaEditor(2);
        QVERIFY(GuardarLinea(*otro, sinDialogos()).eliminar().ok());
        QCOMPARE(otro->lineas().size(), 1);
        QCOMPARE(otro->Label12(), QStringLiteral("Falta: %1 en Crédito").arg(Monto::centimos(mitad).formatear()));
    }

    // The line's free texts are checked against their columns before the
    // save, new or changed: the same refusal on both engines, nothing
    // written (SQLite stored any length, PostgreSQL cut at a NUL).
    void texto_de_la_linea_data()
    {
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("largo") << QString(86, QLatin1Char('X')) << "tiene 86 caracteres y admite 85";
        QTest::newRow("setenta mil") << QString(70000, QLatin1Char('X')) << "tiene 70000 caracteres y admite 85";
        QTest::newRow("nulo") << QStringLiteral("PAGO") + QChar(0) + QStringLiteral("X")
                              << "tiene un carácter de control (código 0) en la posición 5";
    }
    void texto_de_la_linea()
    {
        QFETCH(QString, descripcion);
        QFETCH(QString, motivo);
        auto m = modelo(Separadores{QLatin1Char('.'), QLatin1Char(',')});
        QVERIFY(lineaConDebito(*m, QStringLiteral("05"), QStringLiteral("10.00")).ok());
        for (const bool nueva : {true, false}) {
            if (nueva) {
                m->Nuevo();
                teclear(*m, Campo::Cuenta, QStringLiteral("1101001"));
                m->fijarTexto(Campo::Debito, QStringLiteral("5.00"));
            } else {
                m->filaActual = 1;
                m->CargarLineaEditor(1);
                m->Modificar();
            }
            m->fijarTexto(Campo::Descripcion, descripcion);
            const Resultado r = m->Guardar();
            QCOMPARE(r.mensaje(), diario::MsgTextoNoAdmitido.arg(motivo));
            QCOMPARE(r.foco(), QStringLiteral("txtDescripcion"));
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
            QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM REGISTRO")).toString(), QStringLiteral("LINEA"));
            m->Cancelar();
        }
    }

    // A day in other digits than ASCII is no day of the month: refused on
    // the day, nothing written (it was stored as "0000-00-00").
    void dia_en_otros_digitos_data()
    {
        QTest::addColumn<QString>("dia");
        QTest::newRow("arabigos") << QString::fromUtf8("\xD9\xA5");     // U+0665, five
        QTest::newRow("de ancho completo") << QString::fromUtf8("\xEF\xBC\x95"); // U+FF15, five
        QTest::newRow("cifra y letra") << QStringLiteral("5x");
    }
    void dia_en_otros_digitos()
    {
        QFETCH(QString, dia);
        auto m = modelo(Separadores{QLatin1Char('.'), QLatin1Char(',')});
        const Resultado r = lineaConDebito(*m, dia, QStringLiteral("10.00"));
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), diario::MsgDiaEntre + QStringLiteral("31!"));
        QCOMPARE(r.foco(), QStringLiteral("txtDia"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
    }
};

LIBRANTA_DB_TEST(PruebaMontosDiario)
#include "montos_test.moc"
