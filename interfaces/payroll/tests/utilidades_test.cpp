// The profit-sharing and bonus runs against hand-computed vouchers of the
// fixture: the amounts, the fixed accounts and third parties, the
// complement's contributions from each employee's own rate, the four bonus
// types, exactly-once and the all-or-nothing rule.
#include <QtTest/QtTest>

#include "datos_nomina.h"
#include "interfaces/corrida.h"
#include "interfaces/payroll/contabilizacion.h"

using namespace lib;

namespace {

const QDate kAno1(2026, 1, 1), kAno2(2026, 12, 31);

// "line account third-party debit credit" of one voucher.
QStringList lineas(Conexion& c, const QString& empresa, const QString& numero)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, Tercero, ValorDebito, ValorCredito FROM MOVIMIENTO WHERE "
                                                   "Empresa = ? AND TipoComprobante = '030' AND NumeroComprobante = ? ORDER BY Linea"),
                                    {empresa, numero});
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                      Monto::centimos(r.valor(i, 3).toLongLong()).toString(), Monto::centimos(r.valor(i, 4).toLongLong()).toString());
    return l;
}

} // namespace

class PruebaUtilidades : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("contable")};
    Conexion n{QStringLiteral("nomina")};

    ParametrosNomina parametros(bool consolidado = true, QDate desde = kAno1, QDate hasta = kAno2)
    {
        ParametrosNomina p;
        p.desde = desde;
        p.hasta = hasta;
        p.consolidado = consolidado;
        p.empresa = QStringLiteral("J-1");
        p.matriz = QStringLiteral("J-1");
        p.usuario = QStringLiteral("ADMIN");
        p.equipo = QStringLiteral("EQUIPO1");
        p.direccionIp = QStringLiteral("10.0.0.1");
        p.mesProceso = 3; // the working month, not the period's
        p.anoProceso = 2027;
        return p;
    }
    SalidaCorrida utilidad(const ParametrosNomina& p) { return ContabilizacionNomina(c, n, p).CopiarUtilidad(); }
    SalidaCorrida complemento(const ParametrosNomina& p) { return ContabilizacionNomina(c, n, p).CopiarUtilidadComplemento(); }
    SalidaCorrida bono(int tipo, const QString& dias = QStringLiteral("15"), bool consolidado = true)
    {
        ParametrosNomina p = parametros(consolidado, prueba::kDesde, prueba::kHasta);
        p.tipoBonificacion = tipo;
        p.diasBonificacion = dias;
        return ContabilizacionNomina(c, n, p).CopiarBonificaciones();
    }
    QString descripcion(const QString& empresa, int linea)
    {
        return c.valor(QStringLiteral("SELECT Descripcion FROM MOVIMIENTO WHERE Empresa = ? AND NumeroComprobante = '1' AND Linea = ?"),
                       {empresa, linea})
            .toString();
    }
    qlonglong contar(Conexion& x, const QString& sql) { return prueba::contar(x, sql); }
    qlonglong lineasContables() { return contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")); }

private slots:
    void init() { prueba::abrirBasesDeNomina(c, n); }
    void cleanup()
    {
        CorridaInterfaz::inyectorFallas() = {};
        n.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    // One voucher per payroll company, in name order, though two of them
    // post into J-1: each holds only its own employees.
    void utilidad_contra_comprobantes_a_mano()
    {
        const SalidaCorrida s = utilidad(parametros());
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("El proceso ha finalizado."));
        QCOMPARE(s.comprobantes, 3);
        // 1234567: 90 days of 100.00 = 9000.00, less INCE 45.00, FAOV 90.00,
        // advance 2000.00 and ISLR 100.00. 7654321: 100/12 × 11 × 80.03
        // (2401.00 / 30) = 7336.0833, less 36.68 and 73.36: 7226.04.
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 510560006 0000486 16336.08 0.00"), QStringLiteral("2 237005 G-20009922-4 0.00 81.68"),
                              QStringLiteral("3 237005 G-20000085-6 0.00 163.36"), QStringLiteral("4 250501 V-01234567-8 0.00 6765.00"),
                              QStringLiteral("5 131001 V-01234567-8 0.00 2000.00"),
                              QStringLiteral("6 236505001 V-01234567-8 0.00 100.00"), QStringLiteral("7 250501 V-07654321 0.00 7226.04")}));
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("2")),
                 QStringList({QStringLiteral("1 510560006 0000486 2250.00 0.00"), QStringLiteral("2 237005 G-20009922-4 0.00 11.25"),
                              QStringLiteral("3 237005 G-20000085-6 0.00 22.50"), QStringLiteral("4 250501 V-11222333 0.00 2216.25")}));
        // The branch: the other expense account; 90 days of 66.67.
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 520560006 0000486 6000.30 0.00"), QStringLiteral("2 237005 G-20009922-4 0.00 30.00"),
                              QStringLiteral("3 237005 G-20000085-6 0.00 60.00"), QStringLiteral("4 250501 E-80111222-1 0.00 5410.30"),
                              QStringLiteral("5 131001 E-80111222-1 0.00 500.00")}));
        // Dated and numbered in the working month; receipts; the year's text.
        const Recordset r = c.consultar(QStringLiteral("SELECT DISTINCT Fecha, FechaCreacion, TipoDocumento, Descripcion, Documento "
                                                       "FROM MOVIMIENTO WHERE Empresa = 'S-1'"));
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.valor(0, 0).toDate(), QDate(2027, 3, 15));
        QCOMPARE(r.valor(0, 1).toDate(), QDate(2027, 3, 15));
        QCOMPARE(r.valor(0, 2).toString(), QStringLiteral("RC"));
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral("UTILIDADES DEL AÑO : 2026"));
        QCOMPARE(r.valor(0, 4).toString(), QStringLiteral("1"));
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1")), 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 1);
        // A rerun posts nothing.
        const SalidaCorrida otra = utilidad(parametros());
        QCOMPARE(otra.estado, SalidaCorrida::NadaPendiente);
        QCOMPARE(otra.resultado.mensaje(), QStringLiteral("No hay registros pendiente por procesar.(Copiar Utilidad)"));
        QCOMPARE(lineasContables(), 16);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 1);
    }

    // The complement: each employee's INCE and FAOV at his own rate, the
    // company lines the sums of those (not the first employee's rate on
    // the total), so the voucher balances; a difference of 0 is marked and
    // a company with only such rows gets no voucher.
    void complemento_cuadra_al_centimo()
    {
        const SalidaCorrida s = complemento(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Contabilizado);
        QCOMPARE(s.comprobantes, 2);
        // 1000.00 at 0.5 % and 1 %: 5.00, 10.00; 333.33 at 2 % and 1 %:
        // 6.6666, 3.3333, ISLR 10.00. INCE 11.6666 → 11.67, FAOV 13.3333 → 13.33.
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 510560006 0000486 1333.33 0.00"), QStringLiteral("2 237005 G-20009922-4 0.00 11.67"),
                              QStringLiteral("3 237005 G-20000085-6 0.00 13.33"), QStringLiteral("4 250501 V-01234567-8 0.00 985.00"),
                              QStringLiteral("5 250501 V-07654321 0.00 313.33"), QStringLiteral("6 236505001 V-07654321 0.00 10.00")}));
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("2")), QStringList());
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 520560006 0000486 200.00 0.00"), QStringLiteral("2 237005 G-20009922-4 0.00 1.00"),
                              QStringLiteral("3 237005 G-20000085-6 0.00 2.00"), QStringLiteral("4 250501 E-80111222-1 0.00 197.00")}));
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM UtilidadComplemento WHERE InterContable = 1")), 4);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1")), 0);
        QCOMPARE(complemento(parametros()).resultado.mensaje(),
                 QStringLiteral("No hay registros pendiente por procesar.(Copiar Utilidad Complemento)"));
    }

    // "Suc. seleccionada" takes the payroll companies that post into the
    // current company; a period off by a day is neither posted nor marked.
    void rango_y_periodo()
    {
        n.ejecutar(QStringLiteral("UPDATE Utilidad SET Hasta = ? WHERE Cedula = '7654321'"), {kAno2.addDays(-1)});
        QCOMPARE(utilidad(parametros(false)).comprobantes, 2);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'S-1'")), 0);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")).size(), 6);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1")), 2);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1 AND Cedula = '7654321'")), 0);
    }

    // A net of 0 and a negative one are written; with neither advance nor
    // ISLR an employee has one line.
    void neto_cero_y_negativo()
    {
        n.ejecutar(QStringLiteral("UPDATE Utilidad SET AnticipoUtilidad = 2200.00, ISLR = 0 WHERE Cedula = '80111222'"));
        n.ejecutar(QStringLiteral("UPDATE Utilidad SET AnticipoUtilidad = 0, ISLR = 0, Monto = 0, MontoInce = 0, MontoFAOV = 0 "
                                  "WHERE Cedula = '11222333'"));
        QCOMPARE(utilidad(parametros()).estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("2")),
                 QStringList({QStringLiteral("1 510560006 0000486 0.00 0.00"), QStringLiteral("2 237005 G-20009922-4 0.00 0.00"),
                              QStringLiteral("3 237005 G-20000085-6 0.00 0.00"), QStringLiteral("4 250501 V-11222333 0.00 0.00")}));
        // 6000.30 − 90.00 − 2200.00 = 3710.30.
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")).mid(3),
                 QStringList({QStringLiteral("4 250501 E-80111222-1 0.00 3710.30"), QStringLiteral("5 131001 E-80111222-1 0.00 2200.00")}));
        c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO"));
        c.ejecutar(QStringLiteral("DELETE FROM ORIGENINTERFAZ"));
        n.ejecutar(QStringLiteral("UPDATE Utilidad SET InterContable = 0"));
        n.ejecutar(QStringLiteral("UPDATE Utilidad SET AnticipoUtilidad = 7000.00 WHERE Cedula = '80111222'"));
        QCOMPARE(utilidad(parametros()).estado, SalidaCorrida::Contabilizado);
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("2")).mid(3), // the series goes on
                 QStringList({QStringLiteral("4 250501 E-80111222-1 1089.70 0.00"), QStringLiteral("5 131001 E-80111222-1 0.00 7000.00")}));
    }

    // A row whose employee has no record in the payroll cannot get his
    // third party: the run is refused whole and nothing is marked (no row
    // is marked without its lines).
    void sin_ficha_no_se_marca()
    {
        n.ejecutar(QStringLiteral("DELETE FROM Trabajador WHERE Cedula = '11222333'"));
        const SalidaCorrida s = utilidad(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Rechazado);
        QVERIFY2(s.resultado.mensaje().contains(QStringLiteral("11222333")), qPrintable(s.resultado.mensaje()));
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1")), 0);
    }

    // A failure on the last company takes back the earlier vouchers too and
    // is told; every row stays pending; the next run posts them once.
    void falla_revierte_todo()
    {
        CorridaInterfaz::inyectorFallas() = [](PuntoFalla p, qint64 i) {
            if (p == PuntoFalla::Linea && i == 14)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla de prueba"));
        };
        const SalidaCorrida s = utilidad(parametros());
        QCOMPARE(s.estado, SalidaCorrida::Fallido);
        QVERIFY(s.resultado.mensaje().contains(QStringLiteral("falla de prueba")));
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo LIKE 'V-%'")), 0);
        // The payroll's commit fails after the ledger's: the rerun only marks.
        CorridaInterfaz::inyectorFallas() = [](PuntoFalla p, qint64) {
            if (p == PuntoFalla::ConfirmacionHermana)
                throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("la nómina no respondió"));
        };
        QCOMPARE(utilidad(parametros()).estado, SalidaCorrida::Fallido);
        QCOMPARE(lineasContables(), 16);
        CorridaInterfaz::inyectorFallas() = {};
        QCOMPARE(utilidad(parametros()).comprobantes, 0);
        QCOMPARE(lineasContables(), 16);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM Utilidad WHERE InterContable = 1")), 4);
    }
    // One row per bonus type: its expense account (the 510 one for every
    // payroll company posting into its head company, OBREROS included, the
    // 520 one for the branch), its amounts and its two descriptions.
    void bonificaciones_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("administrativa");
        QTest::addColumn<QString>("obreros");
        QTest::addColumn<QStringList>("sucursal");
        QTest::addColumn<QString>("descEmpresa");
        QTest::addColumn<QString>("descTrabajador");
        // 300.005 each: 300.01 per employee, the debit their sum.
        const QString b1 = QStringLiteral("BIENESTAR SOCIAL DE 15 DIAS DESDE:01/12/2026 HASTA:15/12/2026 FECHA PAGO:15/12/2026");
        QTest::newRow("bienestar social")
            << 1
            << QStringList{QStringLiteral("1 510563001 * 600.02 0.00"), QStringLiteral("2 250501 V-01234567-8 0.00 300.01"),
                           QStringLiteral("3 250501 V-07654321 0.00 300.01")}
            << QStringLiteral("1 510563001 * 250.00 0.00")
            << QStringList{QStringLiteral("1 520563001 * 250.00 0.00"), QStringLiteral("2 250501 E-80111222-1 0.00 250.00")} << b1 << b1;
        QTest::newRow("auxilio de transporte")
            << 2
            << QStringList{QStringLiteral("1 510517 * 100.00 0.00"), QStringLiteral("2 250501 V-01234567-8 0.00 50.00"),
                           QStringLiteral("3 250501 V-07654321 0.00 50.00")}
            << QStringLiteral("1 510517 * 40.00 0.00")
            << QStringList{QStringLiteral("1 520517 * 40.00 0.00"), QStringLiteral("2 250501 E-80111222-1 0.00 40.00")}
            << QStringLiteral("AUXILIO DE TRANSPORTE DESDE:01/12/2026 HASTA:15/12/2026 FECHA PAGO:15/12/2026")
            << QStringLiteral("AUXILIO DE TRANSPORTE DESDE: 01/12/2026 HASTA: 15/12/2026");
        QTest::newRow("bienestar social por lotes")
            << 3
            << QStringList{QStringLiteral("1 510563001 * 240.00 0.00"), QStringLiteral("2 250501 V-01234567-8 0.00 120.00"),
                           QStringLiteral("3 250501 V-07654321 0.00 120.00")}
            << QStringLiteral("1 510563001 * 100.00 0.00")
            << QStringList{QStringLiteral("1 520563001 * 100.00 0.00"), QStringLiteral("2 250501 E-80111222-1 0.00 100.00")}
            << QStringLiteral("BIENESTAR SOCIAL POR LOTES DESDE: 01/12/2026 HASTA: 15/12/2026 FECHA PAGO: 15/12/2026")
            << QStringLiteral("BIENESTAR SOCIAL POR LOTES DESDE:01/12/2026 HASTA:15/12/2026 FECHA PAGO:15/12/2026");
        QTest::newRow("cesta tickets")
            << 4
            << QStringList{QStringLiteral("1 510560008 * 900.00 0.00"), QStringLiteral("2 250501 V-01234567-8 0.00 450.00"),
                           QStringLiteral("3 250501 V-07654321 0.00 450.00")}
            << QStringLiteral("1 510560008 * 450.00 0.00")
            << QStringList{QStringLiteral("1 520560008 * 450.00 0.00"), QStringLiteral("2 250501 E-80111222-1 0.00 450.00")}
            << QStringLiteral("CESTA TICKETS DESDE: 01/12/2026 HASTA: 15/12/2026 FECHA PAGO: 15/12/2026")
            << QStringLiteral("CESTA TICKETS DESDE: 01/12/2026 HASTA: 15/12/2026");
    }
    void bonificaciones()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, administrativa);
        QFETCH(QString, obreros);
        QFETCH(QStringList, sucursal);
        QFETCH(QString, descEmpresa);
        QFETCH(QString, descTrabajador);
        const SalidaCorrida s = bono(tipo);
        QCOMPARE(s.resultado.mensaje(), QStringLiteral("El proceso ha finalizado."));
        QCOMPARE(s.comprobantes, 3);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")), administrativa);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("2")).value(0), obreros);
        QCOMPARE(lineas(c, QStringLiteral("S-1"), QStringLiteral("1")), sucursal);
        QCOMPARE(descripcion(QStringLiteral("S-1"), 1), descEmpresa);
        QCOMPARE(descripcion(QStringLiteral("S-1"), 2), descTrabajador);
        QVERIFY(descEmpresa.size() <= 85);
        QCOMPARE(c.valor(QStringLiteral("SELECT MIN(Fecha) FROM MOVIMIENTO")).toDate(), QDate(2027, 3, 15));
        // Only this type's bonuses are marked; a rerun posts nothing.
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM BONO WHERE InterContable = 1")), 4);
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM BONO WHERE InterContable = 1 AND TipoBono = %1").arg(tipo)), 4);
        QCOMPARE(bono(tipo).resultado.mensaje(), QStringLiteral("No hay registros pendiente por procesar.(Copiar Bonificaciones)"));
        QCOMPARE(lineasContables(), 7);
    }

    // The days: none chosen is refused before anything; another number
    // finds nothing.
    void bonificacion_dias()
    {
        QCOMPARE(bono(1, QString()).resultado.mensaje(),
                 QStringLiteral("Especifique la Cantidad de Dias Correspondiente a la Bonificacion Extraordinaria."));
        QCOMPARE(bono(1, QStringLiteral("30")).estado, SalidaCorrida::NadaPendiente);
        QCOMPARE(lineasContables(), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
    }

    // Which bonuses are taken: a worker retired in a later year but an
    // earlier month counts; one retired before the month does not, and his
    // bonus stays pending; a worker on two payroll companies' rolls is
    // posted once, with his own company; a bonus whose period ends after
    // "Hasta" is neither posted nor marked; an inactive company is left out.
    void bonificacion_seleccion()
    {
        n.ejecutar(QStringLiteral("UPDATE Trabajador SET Condicion = 'RETIRADO', FechaIngreso = ?, FechaRetiro = ? WHERE Cedula = '7654321'"),
                   {QDate(2019, 3, 1), QDate(2027, 3, 10)});
        n.ejecutar(QStringLiteral("UPDATE Trabajador SET Condicion = 'RETIRADO', FechaIngreso = ?, FechaRetiro = ? WHERE Cedula = '11222333'"),
                   {QDate(2019, 3, 1), QDate(2026, 11, 30)});
        n.ejecutar(QStringLiteral("INSERT INTO Trabajador (Cedula, CodigoEmpresa, Nombre, Apellido, Nacionalidad, DigitoControl) "
                                  "VALUES ('1234567', 3, 'ANA', 'PEREZ', 'V', '8')"));
        n.ejecutar(QStringLiteral("UPDATE BONO SET Hasta = ? WHERE Cedula = '80111222' AND TipoBono = 2"), {prueba::kHasta.addDays(1)});
        const SalidaCorrida s = bono(2);
        QCOMPARE(s.comprobantes, 1);
        QCOMPARE(lineas(c, QStringLiteral("J-1"), QStringLiteral("1")),
                 QStringList({QStringLiteral("1 510517 * 100.00 0.00"), QStringLiteral("2 250501 V-01234567-8 0.00 50.00"),
                              QStringLiteral("3 250501 V-07654321 0.00 50.00")}));
        QCOMPARE(contar(n, QStringLiteral("SELECT COUNT(*) FROM BONO WHERE InterContable = 1")), 2);
        n.ejecutar(QStringLiteral("UPDATE Empresa SET Status = 0 WHERE IdEmpresa = 3"));
        QCOMPARE(bono(4).comprobantes, 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'S-1'")), 0);
    }
};

LIBRANTA_DB_TEST(PruebaUtilidades)
#include "utilidades_test.moc"
