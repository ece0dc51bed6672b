#include "consolidation/consolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "journal/diario.h"
#include "journal/guardarlinea.h"

using namespace lib;
using prueba::contar;

// End to end on both engines: journal lines of the head company on the
// receivable accounts of its two branches leave their mirror lines; the
// counterpart editor opened by the journal's save adds the lines that
// balance them.
class PruebaExtremoConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    prueba::ListaPrueba lista;
    prueba::Dialogos dialogos;
    prueba::ListaPrueba listaContra;
    prueba::DialogosConsolidacion dialogosContra;
    // What the counterpart editor keys for each target: account and debit.
    QHash<QString, std::pair<QString, QString>> contrapartidas;
    QStringList abiertos;

    // The counterpart editor as the journal opens it, keying one line.
    void editar(const QString& empresa, int linea)
    {
        abiertos << empresa;
        ModeloConsolidacion m(c, prueba::contextoConsolidacion(),
                              prueba::interaccionConsolidacion(listaContra, dialogosContra));
        m.separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        m.EmpresaDestino = empresa;
        m.LineaRegistro = linea;
        Resultado r;
        QVERIFY(m.abrir(r));
        QCOMPARE(m.lineas().size(), 1); // the mirror line
        QVERIFY(m.Nuevo().ok());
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
        m->interaccion().guardarLinea = [d](ModeloRegistro& mm) { return GuardarLinea(mm, d).guardar(); };
        Resultado r;
        QVERIFY(m->abrir().ok());
        // S-1 balanced; S-2 one cent short.
        contrapartidas[QStringLiteral("S-1")] = {QStringLiteral("1101001"), QStringLiteral("1000")};
        contrapartidas[QStringLiteral("S-2")] = {QStringLiteral("1101001"), QStringLiteral("499.99")};
        QVERIFY(lineaDiario(*m, QStringLiteral("1105002"), QStringLiteral("1000"), QString()).ok());
        QVERIFY(lineaDiario(*m, QStringLiteral("1105003"), QStringLiteral("500"), QString()).ok());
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
    }
};

LIBRANTA_DB_TEST(PruebaExtremoConsolidacion)
#include "extremo_test.moc"
