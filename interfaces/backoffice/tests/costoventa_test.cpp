// The cost-of-sales pass against hand-computed vouchers of the
// demonstration days, each sale counted once, never posted twice.
#include <QtTest/QtTest>

#include "datos_pases.h"
#include "interfaces/backoffice/costoventa.h"
#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/backoffice/ventasdiarias.h"

using namespace lib;

class PruebaCostoVentaOficina : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion o{QStringLiteral("oficina")};
    MapaCuentasOficina mapa;

    SalidaOficina costo(const QString& empresa = QStringLiteral("J-1"))
    {
        return InterfazCostoVenta({c, o, mapa, prueba::parametrosPase(empresa)});
    }
    // The sales pass of the company, as the window runs it first.
    void ventasContabilizadas(const QString& empresa = QStringLiteral("J-1"))
    {
        VentasDiarias v(c, o, mapa, prueba::parametrosPase(empresa));
        const SalidaOficina s = empresa == QLatin1String("J-1") ? v.InterfazVentasMatriz() : v.InterfazVentasSucursal();
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
    }
    QStringList lineas(const QString& numero, const QString& empresa = QStringLiteral("J-1"))
    {
        return prueba::lineasDe(c, empresa, QStringLiteral("005"), numero);
    }
    qlonglong lineasContables() { return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '005'")); }
    const QStringList kDia1{QStringLiteral("1 610101 * 210.00 0.00"), QStringLiteral("2 143501 * 0.00 210.00")};
    const QStringList kDia2{QStringLiteral("1 610101 * 180.00 0.00"), QStringLiteral("2 143501 * 0.00 180.00"),
                            QStringLiteral("3 610101 * 0.00 30.00"), QStringLiteral("4 143501 * 30.00 0.00")};

private slots:
    void init() { prueba::abrirPases(c, o, mapa); }
    void cleanup() { prueba::cerrarPases(c, o); }

    // Day 1: three sales of register 1; day 2: a sale and a return; day 3
    // is not closed. One voucher per closed day, sales before returns.
    void costo_contra_comprobantes_a_mano()
    {
        ventasContabilizadas();
        const SalidaOficina s = costo();
        QCOMPARE(s.estado, SalidaOficina::Contabilizado);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("Proceso (Interfaz Costo de Venta) finalizado con exito...!"));
        QCOMPARE(s.filas, qint64(5));
        QCOMPARE(s.comprobantes, 2);
        QCOMPARE(lineas(QStringLiteral("1")), kDia1);
        QCOMPARE(lineas(QStringLiteral("2")), kDia2);
        const Recordset r = c.consultar(QStringLiteral("SELECT Descripcion, Usuario, TipoDocumento, Fecha, FechaCreacion, Documento, "
                                                       "Matriz FROM MOVIMIENTO WHERE TipoComprobante = '005' AND NumeroComprobante = '2' ORDER BY Linea"));
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("COSTO DE VENTAS CAJA  1"));
        QCOMPARE(r.valor(2, 0).toString(), QStringLiteral("COSTO DE DEVOLUCION EN VENTAS CAJA  1"));
        for (int i = 0; i < r.cantidad(); ++i) {
            QCOMPARE(r.valor(i, 1).toString(), QStringLiteral("ADMIN"));
            QCOMPARE(r.valor(i, 2).toString(), QStringLiteral("CV"));
            QCOMPARE(r.valor(i, 3).toDate(), QDate(2026, 12, 2));
            QCOMPARE(r.valor(i, 4).toDate(), QDate(2026, 12, 2));
            QCOMPARE(r.valor(i, 5).toString(), QString());
            QCOMPARE(r.valor(i, 6).toString(), QStringLiteral("J-1"));
        }
        // Nothing is marked in the back office, no run row is written.
        QCOMPARE(prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM VENTAS WHERE InterContable = 1")), 4);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 1); // the sales pass's
    }

    // After the sales pass of the same run, then a later run of both over
    // the same days: the cost is posted once, the second time told.
    void despues_de_la_venta()
    {
        ventasContabilizadas();
        QCOMPARE(costo().estado, SalidaOficina::Contabilizado);
        QCOMPARE(lineas(QStringLiteral("1")), kDia1);
        QCOMPARE(lineas(QStringLiteral("2")), kDia2);
        const SalidaOficina otra = costo();
        QCOMPARE(otra.estado, SalidaOficina::NadaPendiente);
        QCOMPARE(otra.resultado.mensaje(), QStringLiteral("El costo de venta de las ventas y devoluciones del período ya fue "
                                                          "contabilizado: no hay registros nuevos que subir ...!"));
        QCOMPARE(lineasContables(), 6);
        // Day 3 closes: its sale is posted, and only its cost follows.
        o.ejecutar(QStringLiteral("UPDATE DIARIOCAJA SET Status = 2 WHERE Fecha = '2026-12-03'"));
        ventasContabilizadas();
        QCOMPARE(costo().estado, SalidaOficina::Contabilizado);
        QCOMPARE(lineas(QStringLiteral("3")), QStringList({QStringLiteral("1 610101 * 50.00 0.00"), QStringLiteral("2 143501 * 0.00 50.00")}));
        VentasDiarias v(c, o, mapa, prueba::parametrosPase());
        QCOMPARE(v.InterfazVentasMatriz().estado, SalidaOficina::NadaPendiente);
        QCOMPARE(costo().estado, SalidaOficina::NadaPendiente);
        QCOMPARE(lineasContables(), 8);
    }

    // Nothing posted by the sales passes: told, nothing written.
    void nada_que_contabilizar()
    {
        // Marked posted by something other than the sales passes: left alone.
        o.ejecutar(QStringLiteral("UPDATE VENTAS SET InterContable = 1"));
        const SalidaOficina s = costo();
        QCOMPARE(s.estado, SalidaOficina::NadaPendiente);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("No existen registros para subir la interfaz de costo de venta ...!"));
        QVERIFY(!s.resultado.mensaje().contains(QStringLiteral("finalizado con exito")));
        QCOMPARE(lineasContables(), 0);
    }

    // Which sales count: each once, whatever number of register-day rows
    // its series has that day; only those the sales passes posted.
    void que_ventas_cuentan_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QStringList>("dia1");
        QTest::newRow("dos cierres de la serie")
            << "INSERT INTO DIARIOCAJA (Fecha, Serie, Numero, NumeroReporteZ, Status) VALUES ('2026-12-01', 'S01', 2, 201, 2)" << kDia1;
        QTest::newRow("cierre abierto de otra caja")
            << "INSERT INTO DIARIOCAJA (Fecha, Serie, Numero, NumeroReporteZ, Status) VALUES ('2026-12-01', 'S01', 0, 200, 1)" << kDia1;
        QTest::newRow("venta pendiente") << "UPDATE VENTAS SET InterContable = 0 WHERE NumeroFactura = 1002"
                                         << QStringList{QStringLiteral("1 610101 * 90.00 0.00"), QStringLiteral("2 143501 * 0.00 90.00")};
        QTest::newRow("venta sin marca") << "UPDATE VENTAS SET InterContable = NULL WHERE NumeroFactura = 1002"
                                         << QStringList{QStringLiteral("1 610101 * 90.00 0.00"), QStringLiteral("2 143501 * 0.00 90.00")};
        QTest::newRow("costo cero") << "UPDATE VENTAS SET TotalCosto = 0 WHERE Fecha < '2026-12-02'"
                                    << QStringList{QStringLiteral("1 610101 * 0.00 0.00"), QStringLiteral("2 143501 * 0.00 0.00")};
    }
    void que_ventas_cuentan()
    {
        QFETCH(QString, cambio);
        QFETCH(QStringList, dia1);
        ventasContabilizadas();
        o.ejecutar(cambio);
        QCOMPARE(costo().estado, SalidaOficina::Contabilizado);
        QCOMPARE(lineas(QStringLiteral("1")), dia1);
        QCOMPARE(lineas(QStringLiteral("2")), kDia2);
    }

    // At a branch the vouchers are the branch's.
    void en_la_sucursal()
    {
        ventasContabilizadas(QStringLiteral("S-1"));
        QCOMPARE(costo(QStringLiteral("S-1")).estado, SalidaOficina::Contabilizado);
        QCOMPARE(lineas(QStringLiteral("1"), QStringLiteral("S-1")), kDia1);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '005' AND "
                                                  "(Empresa <> 'S-1' OR Matriz <> 'J-1')")),
                 0);
    }

    void falla_inyectada_data()
    {
        QTest::addColumn<int>("k");
        QTest::newRow("primera línea") << 0;
        QTest::newRow("línea 5") << 4;
    }
    void falla_inyectada()
    {
        QFETCH(int, k);
        ventasContabilizadas();
        prueba::fallarEn(PuntoFalla::Linea, k);
        const SalidaOficina s = costo();
        QCOMPARE(s.estado, SalidaOficina::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ WHERE Tabla LIKE 'COSTO.%'")), 0);
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(costo().estado, SalidaOficina::Contabilizado);
        QCOMPARE(lineas(QStringLiteral("1")), kDia1);
    }

    // The back office fails its (empty) commit after the vouchers were
    // committed: their source keys stand, a rerun posts nothing twice.
    void confirmacion_de_la_oficina_fallida()
    {
        ventasContabilizadas();
        prueba::fallarEn(PuntoFalla::ConfirmacionHermana);
        QCOMPARE(costo().estado, SalidaOficina::Fallido);
        QCOMPARE(lineasContables(), 6);
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(costo().estado, SalidaOficina::NadaPendiente);
        QCOMPARE(lineasContables(), 6);
    }
};

LIBRANTA_DB_TEST(PruebaCostoVentaOficina)
#include "costoventa_test.moc"
