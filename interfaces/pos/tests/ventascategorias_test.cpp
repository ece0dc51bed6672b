// The category postings against hand-computed vouchers (datos_categoriastienda.h):
// each variant for a branch's store and for the head office's own store,
// exactly once, a failure at the k-th line, an unknown rate.
#include <QtTest/QtTest>

#include "datos_categoriastienda.h"
#include "interfaces/corrida.h"
#include "interfaces/pos/ventascategorias.h"

using namespace lib;

namespace {

// "line account third-party debit credit" of the vouchers of a type.
QStringList lineas(Conexion& c, const QString& tipo)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, Tercero, ValorDebito, ValorCredito, LineaPertenece, "
                                                   "Documento FROM MOVIMIENTO WHERE TipoComprobante = ? ORDER BY NumeroComprobante, "
                                                   "Linea"),
                                    {tipo});
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i) {
        QString t = QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                             Monto::centimos(r.valor(i, 3).toLongLong()).toString(),
                             Monto::centimos(r.valor(i, 4).toLongLong()).toString());
        if (tipo == QLatin1String("021"))
            t += QStringLiteral(" <") + r.valor(i, 5).toString();
        l << t;
    }
    return l;
}

} // namespace

class PruebaVentasCategorias : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    Conexion t{QStringLiteral("tienda-categorias")};

    SalidaTienda correr(VarianteCategorias v, const char* empresa)
    {
        ParametrosTienda p = prueba::parametrosTienda(QLatin1String(empresa));
        p.formulario = v == VarianteCategorias::Perfumeria ? QStringLiteral("frmInterfazContablePuntoDeVentaPerfumeria")
                                                           : QStringLiteral("frmInterfazContablePuntoDeVentaClasificacion");
        return VentasCategorias(c, t, p, v).procesar();
    }
    qlonglong marcadas(const char* tabla)
    {
        return prueba::contar(t, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(QLatin1String(tabla)));
    }
    void nadaEscrito()
    {
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        QCOMPARE(marcadas("VENTA") + marcadas("DEVOLUCION") + marcadas("DEPOSITO"), 0);
    }

private slots:
    void init()
    {
        prueba::abrirContableCategorias(c);
        prueba::abrirBaseNueva(t, false);
        prueba::cargarTiendaCategorias(t);
    }
    void cleanup()
    {
        CorridaInterfaz::inyectorFallas() = {};
        t.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    // Clasificacion, the branch S-1: sales per account and rate (HOGA01 has
    // no row: 413524001, its exempt and its 12 % sales apart), IVA per
    // rate, returns per returns account (COSM01 has none: 417501) and rate
    // each with its IVA, the deposit and the card
    // through the branch account and the head company's "021"; the day is
    // short by 22.00.
    void clasificacion_sucursal()
    {
        const SalidaTienda s = correr(VarianteCategorias::Clasificacion, "S-1");
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso finalizado con éxito!!!"));
        QCOMPARE(s.resultado.titulo(), QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Libranta")
                                                                                     : QCoreApplication::applicationName());
        QCOMPARE(lineas(c, QStringLiteral("009")),
                 (QStringList{"1 413501001 999999999 0.00 1450.00", "2 413524001 999999999 0.00 200.00",
                              "3 413524001 999999999 0.00 100.00",  "4 240825 999999999 0.00 232.00",
                              "5 240808 999999999 0.00 12.00",      "6 417501 999999999 50.00 0.00",
                              "7 240812 999999999 6.00 0.00",       "8 417501001 999999999 100.00 0.00",
                              "9 240826 999999999 16.00 0.00",      "10 S-1 * 1500.00 0.00",
                              "11 S-1 * 300.00 0.00",               "12 133015 999999999 22.00 0.00"}));
        QCOMPARE(lineas(c, QStringLiteral("021")),
                 (QStringList{"1 111205001 * 1500.00 0.00 <10", "2 S-1 * 0.00 1500.00 <10", "3 111005000 J-0000001-0 300.00 0.00 <11",
                              "4 S-1 * 0.00 300.00 <11"}));
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Documento = '101-102' AND Documento3 = '15' "
                                                  "AND Documento2 = 'Z1A0000001'")),
                 5);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Documento = '7-7'")), 4);
        // Marked by key: the CONTINGENCIA invoice stays pending.
        QCOMPARE(marcadas("VENTA"), 2);
        QCOMPARE(prueba::contar(t, QStringLiteral("SELECT COUNT(*) FROM VENTA WHERE NumeroRemision = 3 AND InterContable = 1")), 0);
        QCOMPARE(marcadas("DEVOLUCION"), 1);
        QCOMPARE(marcadas("DEPOSITO"), 1);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE FormularioProceso = "
                                                  "'frmInterfazContablePuntoDeVentaClasificacion'")),
                 1);

        // A second run after the store lost its marks: the source-key record
        // refuses to post them again; it marks them once more.
        t.ejecutar(QStringLiteral("UPDATE VENTA SET InterContable = NULL"));
        t.ejecutar(QStringLiteral("UPDATE DEVOLUCION SET InterContable = NULL"));
        t.ejecutar(QStringLiteral("UPDATE DEPOSITO SET InterContable = NULL"));
        const SalidaTienda s2 = correr(VarianteCategorias::Clasificacion, "S-1");
        QCOMPARE(s2.estado, SalidaTienda::SinInformacion);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 16);
        QCOMPARE(marcadas("VENTA"), 2);
        QCOMPARE(marcadas("DEVOLUCION"), 1);
    }

    // Perfumeria, the head office's own store: every return on 417501, a
    // line per rate with its IVA, the deposit on its bank account, the card on
    // 111005000; no "021".
    void perfumeria_casa_matriz()
    {
        const SalidaTienda s = correr(VarianteCategorias::Perfumeria, "J-1");
        QCOMPARE(s.estado, SalidaTienda::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("009")),
                 (QStringList{"1 413501001 999999999 0.00 1450.00", "2 413524001 999999999 0.00 200.00",
                              "3 413524001 999999999 0.00 100.00",  "4 240825 999999999 0.00 232.00",
                              "5 240808 999999999 0.00 12.00",      "6 417501 999999999 50.00 0.00",
                              "7 240812 999999999 6.00 0.00",       "8 417501 999999999 100.00 0.00",
                              "9 240826 999999999 16.00 0.00",      "10 111205001 * 1500.00 0.00",
                              "11 111005000 * 300.00 0.00",         "12 133015 999999999 22.00 0.00"}));
        QVERIFY(lineas(c, QStringLiteral("021")).isEmpty());
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa <> 'J-1'")), 0);
    }

    // A failure while the lines are written: nothing posted, nothing marked.
    void falla_en_la_linea_k_data()
    {
        QTest::addColumn<int>("k");
        QTest::newRow("primera") << 0;
        QTest::newRow("quinta") << 4;
        QTest::newRow("última") << 14;
    }
    void falla_en_la_linea_k()
    {
        QFETCH(int, k);
        CorridaInterfaz::inyectorFallas() = [k](PuntoFalla p, qint64 i) {
            if (p == PuntoFalla::Linea && i == k)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla inyectada"));
        };
        const SalidaTienda s = correr(VarianteCategorias::Clasificacion, "S-1");
        QCOMPARE(s.estado, SalidaTienda::Fallido);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("falla inyectada"))
                     || s.resultado.detalle().contains(QStringLiteral("falla inyectada")),
                 qPrintable(s.resultado.mensaje()));
        nadaEscrito();
    }

    // A rate that is not in force refuses the day: nothing posted.
    void tasa_desconocida()
    {
        t.ejecutar(QStringLiteral("UPDATE DETALLEVENTA SET PorcentajeImpuesto = 9 WHERE NumeroRemision = 2 AND Renglon = 2"));
        const SalidaTienda s = correr(VarianteCategorias::Perfumeria, "S-1");
        QCOMPARE(s.estado, SalidaTienda::Rechazado);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("9.00 %"))
                     && s.resultado.mensaje().contains(QStringLiteral("01/12/2026")),
                 qPrintable(s.resultado.mensaje()));
        nadaEscrito();
    }

    // A fixed account of the variant's longer list missing: the message
    // names it, nothing posted.
    void cuenta_fija_faltante()
    {
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '240816'"));
        const SalidaTienda s = correr(VarianteCategorias::Perfumeria, "S-1");
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("La cuenta 240816 no existe en la base de datos de Libranta...!"));
        nadaEscrito();
    }
};

LIBRANTA_DB_TEST(PruebaVentasCategorias)
#include "ventascategorias_test.moc"
