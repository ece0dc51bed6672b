/*
 * Runs the period-end processes against a small test database and compares what they write with
 * figures worked out by hand. init opens that database and cleanup closes it around every test and
 * data row, so no test sees another's rows. ajustar, cambiar, cerrar and anular drive the
 * processes, while lineas, filaActivo and saldosDePrueba read the results back as text in cents.
 * escritos is taken before and after a refused or failed run to show that nothing stayed. Months
 * are run in order, because a month's figures start from those of the month before.
 */
#include "assets/ajusteinflacion.h"
#include "assets/cierreejercicio.h"
#include "assets/diferenciacambio.h"
#include "assets/fechascierre.h"
#include "assets/reportesactivos.h"
#include "reports/imprimir.h"
#include "assets/tests/datos_cierre.h"
#include <QDir>
#include <QProcess>
#include <barrier>
#include <mutex>
#include <thread>

#include "services/codigos.h"
#include "services/sesion.h"
#include "shell/periodo.h"
#include "statements/estados.h"
#include "vouchers/anulacion.h"

using namespace lib;
using prueba::contar;

Q_DECLARE_METATYPE(lib::FechasCierre)

// The period-end runs on their classes: the dates, the inflation
// adjustment with depreciation, the exchange difference and the year-end
// closing over one small year whose figures are worked out by hand.
class PruebaCierre : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-cierre")};

    // Runs the month at its stored index, so the month must have one: the optional is dereferenced
    // unchecked. A refused run gives "fallo" for both numbers, which makes the caller's comparison
    // fail with a readable value while the reason goes to the log.
    ComprobantesAjuste ajustar(int mes)
    {
        AjusteYDepreciacion a(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        ComprobantesAjuste v;
        const Resultado r = a.ejecutar({2020, mes}, *a.valorDelMes({2020, mes}), &v);
        if (!r)
            qWarning("%s / %s", qPrintable(r.mensaje()), qPrintable(r.detalle()));
        return r ? v : ComprobantesAjuste{QStringLiteral("fallo"), QStringLiteral("fallo")};
    }
    // The last argument is the closing month, December here. As in ajustar, the rate must be
    // stored for the month.
    SalidaCambio cambiar(int mes)
    {
        DiferenciaEnCambio d(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        return d.ejecutar({2020, mes}, *d.valorDelMes({2020, mes}), 12);
    }
    // "account:debit:credit" of a voucher's lines, in line order (cents).
    QStringList lineas(const QString& tipo, const QString& numero, int mes)
    {
        // The month is part of the condition because voucher numbers start again: number 1 of AJI
        // exists in February and in March. The range stops before the first day of the next month,
        // so December ends ahead of 1 January 2021.
        Recordset r = c.consultar(QStringLiteral("SELECT Cuenta, ValorDebito, ValorCredito FROM MOVIMIENTO WHERE Empresa "
                                                 "= 'J-1' AND TipoComprobante = ? AND NumeroComprobante = ? AND Fecha >= ? "
                                                 "AND Fecha < ? ORDER BY Linea"),
                                  {tipo, numero, QDate(2020, mes, 1), QDate(2020, mes, 1).addMonths(1)});
        QStringList l;
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
            l << QStringLiteral("%1:%2:%3").arg(r.texto(QStringLiteral("Cuenta"))).arg(r.entero(QStringLiteral("ValorDebito")))
                     .arg(r.entero(QStringLiteral("ValorCredito")));
        return l;
    }
    // The asset's row of a month: its ten figures (cents; the index as text).
    QStringList filaActivo(int mes, const QString& serial = QStringLiteral("EQ-1"))
    {
        Recordset r = c.consultar(QStringLiteral("SELECT ValorRealHistorico, AjusteAcumulado, AjustadoMesAnterior, IPC, "
                                                 "Ajuste, ValorRealAjustado, Depreciacion, DepreciacionAjustar, "
                                                 "AjusteDepreciacion, DepreciacionAcumulada FROM MOVAJUSTEDEPRECACTIVOFIJO "
                                                 "WHERE Empresa = 'J-1' AND Serial = ? AND Fecha = ?"),
                                  {serial, finDeMes(2020, mes)});
        QStringList l;
        // No row for the asset in that month gives an empty list, which the tests use to show that
        // the run passed the asset over.
        if (r.vacio())
            return l;
        // Column 3 is the index, a decimal shown with two places such as "1.50"; the other nine
        // are whole cents.
        for (int k = 0; k < r.columnas(); ++k)
            l << (k == 3 ? Decimal::desdeVariant(r.valor(0, k))->toString(2) : QString::number(r.valor(0, k).toLongLong()));
        return l;
    }
    // A single number that moves when rows are added to or removed from these tables or when a
    // company's closing year changes. An update inside an existing row of the counted tables does
    // not show in it. Equal values before and after are what the tests take as nothing written.
    qlonglong escritos()
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")) +
               contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")) +
               contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO")) +
               contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO")) +
               contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")) +
               contar(c, QStringLiteral("SELECT SUM(Ano) FROM EMPRESA"));
    }
    // Both runs are made for a month before going on to the next, since each kind needs its own
    // months in sequence.
    void anoCompleto()
    {
        for (int m = 1; m <= 12; ++m) {
            ajustar(m);
            cambiar(m);
        }
    }
    // The closing month's adjustments recorded, without running them.
    void ajustesDeDiciembre()
    {
        c.ejecutar(QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES "
                                  "('J-1', 'J-1', 2020, 12, 'IPC'), ('J-1', 'J-1', 2020, 12, 'TRM')"));
    }
    // Two workstations at once: each thread opens its own connection to
    // the test's database, `preparar` readies its work there, and the two
    // works start together. The failures thrown, if any.
    QString aLaVez(const std::function<std::function<void()>(Conexion& w, int k)>& preparar)
    {
        const ParametrosConexion p = prueba::ultimosParametros();
        // Two parties, one for each thread: neither starts its work until both have finished
        // preparing.
        std::barrier salida(2);
        std::mutex m;
        QString fallos;
        std::vector<std::thread> hilos;
        // The thread takes k by copy, because the loop changes it while the thread is running. The
        // rest is taken by reference and outlives the threads, which are joined before the return.
        for (int k = 0; k < 2; ++k)
            hilos.emplace_back([&, k] {
                Conexion w(QStringLiteral("prueba-estacion-%1").arg(k));
                std::function<void()> obra;
                // A failure here is caught and noted, so that the thread still reaches the
                // barrier; otherwise the other one would wait for ever. Its obra stays empty and
                // is skipped below.
                try {
                    w.abrir(p);
                    obra = preparar(w, k);
                } catch (const std::exception& e) {
                    // Both threads append to the same string, hence the mutex.
                    std::lock_guard<std::mutex> g(m);
                    fallos += QString::fromUtf8(e.what()) + QLatin1Char(' ');
                }
                salida.arrive_and_wait();
                try {
                    if (obra)
                        obra();
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> g(m);
                    fallos += QString::fromUtf8(e.what()) + QLatin1Char(' ');
                }
                // The connection is closed in the thread that opened it, as Qt requires its
                // database connections to be used from their own thread.
                w.cerrar();
            });
        for (std::thread& h : hilos)
            h.join();
        return fallos;
    }

    // Voids a voucher of the month through the voiding's rules: the path
    // it took, nullopt (and the refusal's text) when it was refused.
    std::optional<CaminoAnulacion> anular(const QString& tipo, const QString& numero, int mes, QString* rechazo = nullptr)
    {
        AnulacionComprobantes a(c, {QStringLiteral("J-1"), QStringLiteral("J-1"), 2020, mes, QStringLiteral("ADMIN")});
        const SeleccionAnulacion s{tipo, numero};
        const PlanAnulacion p = a.preparar(s);
        // Despite its name, rechazo tests true when the plan is allowed: the voiding then runs
        // along the path it chose. When it tests false, it is itself the result and carries the
        // message.
        const Resultado r = p.rechazo ? a.anular(s, p.camino) : p.rechazo;
        if (!r) {
            if (rechazo)
                *rechazo = r.mensaje();
            return std::nullopt;
        }
        return p.camino;
    }
    // Both sides are added, so a balanced voucher gives twice its total: 100,00 against 100,00
    // gives 20000. Zero means that no line of that type and date has an amount left.
    qlonglong montoDe(const QString& tipo, const QDate& fecha)
    {
        return contar(c, QStringLiteral("SELECT SUM(ValorDebito + ValorCredito) FROM MOVIMIENTO WHERE Empresa = 'J-1' AND "
                                        "TipoComprobante = ? AND Fecha = ?"),
                      {tipo, fecha});
    }
    // The dates come from the company's last closing year, so calling it again after a successful
    // closing aims at the following year unless that year is put back.
    Resultado cerrar(ControlCierre* control = nullptr, QString* numero = nullptr)
    {
        CierreEjercicio k(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        return k.ejecutar(*k.fechas(), {}, control, numero);
    }
    // The statement's lines as text, without the month and year they print.
    QStringList estado(Estado e, int mes, int ano)
    {
        ParametrosEstado p;
        p.empresa = p.matriz = QStringLiteral("J-1");
        p.mes = mes;
        p.ano = QString::number(ano);
        const Recordset r = calcularEstado(e, c, p);
        QStringList l;
        for (int f = 0; f < r.cantidad(); ++f) {
            QStringList v;
            for (int k = 0; k < r.columnas(); ++k) {
                // Two neighbouring cells that equal the month and the year are left out: the inner
                // increment passes over the year and the loop's own one moves on. This lets a
                // sheet of 12/2020 be compared with one of 1/2021, which would otherwise differ in
                // every line.
                if (k + 1 < r.columnas() && r.valor(f, k).toString() == QString::number(mes)
                    && r.valor(f, k + 1).toString() == QString::number(ano)) {
                    ++k;
                    continue;
                }
                v << r.valor(f, k).toString();
            }
            l << v.join(QLatin1Char('|'));
        }
        return l;
    }

    // The trial balance's closing balance of each account of the month,
    // "account:cents".
    QStringList saldosDePrueba(int mes, int ano)
    {
        ParametrosEstado p;
        p.empresa = p.matriz = QStringLiteral("J-1");
        p.mes = mes;
        p.ano = QString::number(ano);
        // The level is fixed at 4, at which the tests find accounts of six digits such as 810505.
        p.nivel = 4;
        Recordset r = calcularEstado(Estado::BalanceDePrueba, c, p);
        QStringList l;
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
            l << r.texto(QStringLiteral("Codigo")) + QLatin1Char(':')
                     + QString::number(r.monto(QStringLiteral("NuevoSaldo")).centimos());
        return l;
    }
    // The comparison is of text and the first digit decides it, so it also works on "413505:0"
    // with its balance attached. Classes 4 to 7 count as results; 361005 and 810505 do not.
    static bool esDeResultado(const QString& saldo) { return saldo >= QLatin1String("4") && saldo < QLatin1String("8"); }

    int filas(const SentenciaReporte& s) { return c.consultar(s.sql, s.parametros).cantidad(); }
    // The report's text; with LIBRANTA_CAPTURAS set, its first page as a
    // picture there too.
    QString imprimir(const SentenciaReporte& s, const QString& layout, int orientacion)
    {
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + layout + QStringLiteral(".pdf");
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout + QStringLiteral(".rpt"),
                    c.consultar(s.sql, s.parametros), pdf, orientacion);
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        // The picture is made on SQLite alone, and the outcome of pdftoppm is not looked at: the
        // returned text comes from the PDF either way.
        if (!carpeta.isEmpty() && prueba::motor() == Motor::SQLite && QDir().mkpath(carpeta))
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                           QStringLiteral("-singlefile"), pdf, carpeta + QLatin1Char('/') + layout});
        return prueba::textoPdf(pdf);
    }

private slots:
    void init() { prueba::abrirBaseDeCierre(c); }
    void cleanup() { prueba::cerrarBaseDeActivos(c); }

    // ---- dates

    void fechas_de_cierre_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("nuevo");
        // The year given is that of the last closing, so 12 and 2019 describe the fiscal year
        // 2020.
        QTest::newRow("diciembre") << 12 << 2019 << QDate(2020, 1, 1) << QDate(2020, 12, 31) << QDate(2021, 1, 1);
        // The closing of February ends on the 29th in a leap year.
        QTest::newRow("febrero, año bisiesto") << 2 << 2019 << QDate(2019, 3, 1) << QDate(2020, 2, 29) << QDate(2020, 3, 1);
        QTest::newRow("febrero tras bisiesto") << 2 << 2020 << QDate(2020, 3, 1) << QDate(2021, 2, 28) << QDate(2021, 3, 1);
        QTest::newRow("febrero, año común") << 2 << 2021 << QDate(2021, 3, 1) << QDate(2022, 2, 28) << QDate(2022, 3, 1);
        QTest::newRow("junio") << 6 << 2019 << QDate(2019, 7, 1) << QDate(2020, 6, 30) << QDate(2020, 7, 1);
    }
    void fechas_de_cierre()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QDate, nuevo);
        // For February after 2019 the closing year is 2020, the first day 1 March 2019, the last
        // 29 February 2020 and the new period starts on 1 March 2020.
        const FechasCierre f = fechasCierre(mes, ano);
        QCOMPARE(f.anoCierre, ano + 1);
        QCOMPARE(f.fechaInicial, inicial);
        QCOMPARE(f.fechaFinal, final);
        QCOMPARE(f.nuevoPeriodo, nuevo);
        // The next closing starts the day after this one ends.
        QCOMPARE(fechasCierre(mes, ano + 1).fechaInicial, nuevo);
    }

    void periodo_del_cierre_data()
    {
        QTest::addColumn<int>("mesProceso");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<bool>("permitido");
        // The fiscal year ends on 31 December 2020. The closing is open from that day on with no
        // upper limit, as the March row shows, but the process month must be 12: the row with
        // month 11 is refused although its date is late enough.
        QTest::newRow("último día") << 12 << QDate(2020, 12, 31) << true;
        QTest::newRow("un día antes") << 12 << QDate(2020, 12, 30) << false;
        QTest::newRow("otro mes de proceso") << 11 << QDate(2021, 1, 5) << false;
        QTest::newRow("más tarde") << 12 << QDate(2021, 3, 5) << true;
    }
    void periodo_del_cierre()
    {
        QFETCH(int, mesProceso);
        QFETCH(QDate, hoy);
        QFETCH(bool, permitido);
        QCOMPARE(cierrePermitido(fechasCierre(12, 2019), mesProceso, hoy), permitido);
    }

    void fechas_del_cambio_data()
    {
        QTest::addColumn<int>("mesCierre");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<bool>("primero");
        QTest::addColumn<QDate>("anterior");
        // The start is normally the first day of the fiscal year, so January 2020 with a June
        // closing goes back to 1 July 2019. In the closing month itself it is the day after the
        // month: June gives 1 July 2020.
        QTest::newRow("marzo") << 12 << 2020 << 3 << QDate(2020, 1, 1) << false << QDate(2020, 2, 29);
        // The first month of a year closed in December keeps its own last day as the previous
        // date, whereas July under a June closing looks back to 30 June.
        QTest::newRow("enero, primer mes") << 12 << 2020 << 1 << QDate(2020, 1, 1) << true << QDate(2020, 1, 31);
        QTest::newRow("enero, cierre junio") << 6 << 2020 << 1 << QDate(2019, 7, 1) << false << QDate(2019, 12, 31);
        QTest::newRow("junio, cierre junio") << 6 << 2020 << 6 << QDate(2020, 7, 1) << false << QDate(2020, 5, 31);
        QTest::newRow("julio, cierre junio") << 6 << 2020 << 7 << QDate(2020, 7, 1) << true << QDate(2020, 6, 30);
        // December: the first day of the next month is 1 January, a date.
        QTest::newRow("diciembre") << 12 << 2020 << 12 << QDate(2021, 1, 1) << false << QDate(2020, 11, 30);
    }
    void fechas_del_cambio()
    {
        QFETCH(int, mesCierre);
        QFETCH(int, ano);
        QFETCH(int, mes);
        QFETCH(QDate, inicio);
        QFETCH(bool, primero);
        QFETCH(QDate, anterior);
        const FechasAjusteCambio d = fechasAjusteCambio({ano, mes}, mesCierre);
        QCOMPARE(d.fechaDeAjuste, finDeMes(ano, mes));
        QCOMPARE(d.fechaInicio, inicio);
        QCOMPARE(d.primerMes, primero);
        QCOMPARE(d.fechaDeAjusteAnterior, anterior);
    }

    void fin_de_mes_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<bool>("acepta");
        // A date is refused when it lies in the month asked for and before its last day. Other
        // months are accepted, and that includes the earlier one, January, in the last row.
        QTest::newRow("día 15") << QDate(2020, 2, 15) << false;
        QTest::newRow("28 de un febrero bisiesto") << QDate(2020, 2, 28) << false;
        QTest::newRow("29 de febrero") << QDate(2020, 2, 29) << true;
        QTest::newRow("mes siguiente") << QDate(2020, 3, 2) << true;
        QTest::newRow("mes anterior") << QDate(2020, 1, 20) << true;
    }
    void fin_de_mes()
    {
        QFETCH(QDate, hoy);
        QFETCH(bool, acepta);
        QCOMPARE(esFinDeMes({2020, 2}, hoy), acepta);
    }

    void inflacion_hasta_mov()
    {
        const FechasAjusteInflacion f = fechasAjusteInflacion({2021, 1});
        // The adjustment is dated at the end of the month but works on movements up to the end of
        // the month before. January is the case where that falls in another year.
        QCOMPARE(f.hasta, QDate(2021, 1, 31));
        QCOMPARE(f.hastaMov, QDate(2020, 12, 31));
    }

    // ---- inflation adjustment and depreciation

    void ajuste_tres_meses()
    {
        AjusteYDepreciacion a(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        // Before any run there is no month to propose; after January the answer is February.
        QVERIFY(!a.mesAProcesar());
        // January: bought in the month, no adjustment; 1.200,00 / 12.
        ComprobantesAjuste v = ajustar(1);
        // Number "0" stands for no voucher: January has nothing to adjust, while depreciation
        // number 1 is written.
        QCOMPARE(v.ajuste, QStringLiteral("0"));
        QCOMPARE(v.depreciacion, QStringLiteral("1"));
        QCOMPARE(filaActivo(1), (QStringList{"120000", "0", "120000", "2.00", "0", "120000", "10000", "0", "0", "10000"}));
        QCOMPARE(lineas(QStringLiteral("DEP"), QStringLiteral("1"), 1), (QStringList{"516005:10000:0", "159205:0:10000"}));
        QCOMPARE(a.mesAProcesar(), std::optional<MesAno>(MesAno{2020, 2}));
        // February at 1,5 %: the inventory's 2.000,00 by 30,00; the asset's
        // 1.200,00 by 18,00 and its 100,00 of depreciation by 1,50; then
        // (1.218,00 - 101,50) / 11 = 101,50.
        v = ajustar(2);
        QCOMPARE(v.ajuste, QStringLiteral("1"));
        QCOMPARE(v.depreciacion, QStringLiteral("1"));
        // In order: cost 1.200,00, no earlier adjustment, previous value 1.200,00, index,
        // adjustment 18,00, new value 1.218,00, depreciation 101,50. Then come the 100,00
        // accumulated before, its adjustment of 1,50 and the new accumulated figure, 100,00 + 1,50
        // + 101,50 = 203,00.
        QCOMPARE(filaActivo(2), (QStringList{"120000", "0", "120000", "1.50", "1800", "121800", "10150", "10000", "150", "20300"}));
        QCOMPARE(lineas(QStringLiteral("AJI"), QStringLiteral("1"), 2),
                 (QStringList{"143599:3000:0", "470505:0:3000", "152499:1800:0", "470505:0:1800", "470505:150:0",
                              "159299:0:150"}));
        QCOMPARE(lineas(QStringLiteral("DEP"), QStringLiteral("1"), 2), (QStringList{"516005:10150:0", "159205:0:10150"}));
        // March at 1 %: 1.218,00 by 12,18 and 203,00 by 2,03; then
        // (1.230,18 - 205,03) / 10 = 102,515, rounded to 102,52.
        ajustar(3);
        // The second column now carries February's 18,00. The accumulated depreciation is 203,00 +
        // 2,03 + 102,52 = 307,55.
        QCOMPARE(filaActivo(3), (QStringList{"120000", "1800", "121800", "1.00", "1218", "123018", "10252", "20300", "203", "30755"}));
        QCOMPARE(lineas(QStringLiteral("AJI"), QStringLiteral("1"), 3),
                 (QStringList{"143599:2000:0", "470505:0:2000", "152499:1218:0", "470505:0:1218", "470505:203:0",
                              "159299:0:203"}));
        // The depreciation lines carry the asset, as the voiding finds them.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoDocumento = 'DP' AND Serial = 'EQ-1' "
                                          "AND TipoMovActivo = 4")),
                 6);
    }

    void depreciacion_termina_en_su_plazo()
    {
        c.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET MesDepreciacion = 3 WHERE Serial = 'EQ-1'"));
        // With a term of 3, January takes 1.200,00 / 3 = 400,00. February takes (1.218,00 -
        // 406,00) / 2 = 406,00, which makes 812,00. March takes all that is left, 1.230,18 -
        // 820,12 = 410,06, and the accumulated figure meets the value exactly.
        for (int m = 1; m <= 3; ++m)
            ajustar(m);
        // Three months: the whole adjusted value is depreciated, no further.
        QCOMPARE(filaActivo(3).at(9), filaActivo(3).at(5));
        QCOMPARE(filaActivo(3).at(5), QStringLiteral("123018"));
        // April gets an index so that the run itself can go through. With the term used up it
        // writes no depreciation voucher and no fourth asset row.
        c.ejecutar(QStringLiteral("UPDATE IPC SET Porcentaje = '1.00' WHERE Ano = 2020 AND Mes = 4"));
        QCOMPARE(ajustar(4).depreciacion, QStringLiteral("0"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO")), 3);
    }

    void segundo_ajuste_del_mes_rechazado()
    {
        ajustar(1);
        const qlonglong antes = escritos();
        AjusteYDepreciacion a(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        // Called directly and not through ajustar, because the refusal's message is what matters
        // here. The index is the literal 2, January's own figure.
        const Resultado r = a.ejecutar({2020, 1}, *Decimal::parse(QStringLiteral("2")));
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("Registro duplicado!"));
        QCOMPARE(escritos(), antes);
    }

    void fallo_del_segundo_deshace_el_primero()
    {
        ajustar(1);
        // The asset account loses its expense account, which the depreciation line needs. January
        // is run beforehand since it writes no adjustment; February does adjust the inventory
        // first, so there is something to undo.
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaGastos = '' WHERE Codigo = '152405'"));
        const qlonglong antes = escritos();
        AjusteYDepreciacion a(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        const Resultado r = a.ejecutar({2020, 2}, *Decimal::parse(QStringLiteral("1.5")));
        QVERIFY(!r);
        QVERIFY(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!")));
        // The refusal has to name the account, so that the user knows which one to complete.
        QVERIFY2(r.mensaje().contains(QStringLiteral("152405")), qPrintable(r.mensaje()));
        // The inventory's adjustment, written by the first routine, is gone.
        QCOMPARE(escritos(), antes);
    }

    // The month's pair of vouchers is voided as the voiding expects them:
    // the month's asset rows and its 'IPC' row go, and the month can be
    // run again; the month before cannot be voided while this one stands.
    void anulacion_del_ajuste()
    {
        ajustar(1);
        ajustar(2);
        AnulacionComprobantes anterior(c, {QStringLiteral("J-1"), QStringLiteral("J-1"), 2020, 1, QStringLiteral("ADMIN")});
        const SeleccionAnulacion enero{QStringLiteral("DEP"), QStringLiteral("1"), 0, 1, 4};
        // January's plan is refused while February's vouchers stand on it; rechazo tests false in
        // that case.
        QVERIFY(!anterior.preparar(enero).rechazo);
        AnulacionComprobantes a(c, {QStringLiteral("J-1"), QStringLiteral("J-1"), 2020, 2, QStringLiteral("ADMIN")});
        const SeleccionAnulacion s{QStringLiteral("AJI"), QStringLiteral("1"), 1, 0, 4};
        const PlanAnulacion p = a.preparar(s);
        QVERIFY2(p.rechazo, qPrintable(p.rechazo.mensaje()));
        // One voucher is selected but the path is the pair: AJI and DEP go together, which is why
        // the sum further down covers both types.
        QCOMPARE(p.camino, CaminoAnulacion::Par);
        QVERIFY(a.anular(s, p.camino));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE WHERE Mes = 2")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Fecha = ?"),
                        {QDate(2020, 2, 29)}),
                 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito + ValorCredito) FROM MOVIMIENTO WHERE Fecha = ? AND "
                                          "TipoComprobante IN ('AJI', 'DEP')"),
                        {QDate(2020, 2, 29)}),
                 0);
        AjusteYDepreciacion again(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        QCOMPARE(again.mesAProcesar(), std::optional<MesAno>(MesAno{2020, 2}));
        const ComprobantesAjuste v = ajustar(2);
        // The second run takes number 2, so the voided number 1 is not used again. The asset's row
        // comes out the same as the first time, because January's row, on which it builds, was
        // left alone.
        QCOMPARE(v.ajuste, QStringLiteral("2"));
        QCOMPARE(filaActivo(2), (QStringList{"120000", "0", "120000", "1.50", "1800", "121800", "10150", "10000", "150", "20300"}));
    }

    // An asset bought on the first day of a month is bought in that month:
    // no adjustment then, its first depreciation on its cost; adjusted
    // from the month after.
    void activo_comprado_el_primer_dia()
    {
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, FechaAdq, MesDepreciacion, "
                                  "Descripcion, Status) VALUES ('J-1', 'J-1', 'EQ-2', '152405', ?, 12, 'SERVIDOR', 1)"),
                   {QDate(2020, 2, 1)});
        prueba::asiento(c, "12", QDate(2020, 2, 1), {{"152405", 240000, 0, "EQ-2", 1}, {"110505", 0, 240000}});
        ajustar(1);
        // January's run has no row for an asset bought in February.
        QVERIFY(filaActivo(1, QStringLiteral("EQ-2")).isEmpty());
        ajustar(2);
        // The 1,50 % of February is recorded but not applied, so the adjustment is 0 and the
        // depreciation is 2.400,00 / 12 = 200,00.
        QCOMPARE(filaActivo(2, QStringLiteral("EQ-2")),
                 (QStringList{"240000", "0", "240000", "1.50", "0", "240000", "20000", "0", "0", "20000"}));
        // March at 1 %: 2.400,00 by 24,00 and 200,00 by 2,00; then
        // (2.424,00 - 202,00) / 11 = 202,00.
        ajustar(3);
        QCOMPARE(filaActivo(3, QStringLiteral("EQ-2")),
                 (QStringList{"240000", "0", "240000", "1.00", "2400", "242400", "20200", "20000", "200", "40400"}));
    }

    void mes_bloqueado()
    {
        // The column of the month in PERIODO holds its lock. The refused run leaves no control row
        // either, so the month still counts as not adjusted.
        c.ejecutar(QStringLiteral("UPDATE PERIODO SET Enero = 1 WHERE Empresa = 'J-1'"));
        AjusteYDepreciacion a(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        const Resultado r = a.ejecutar({2020, 1}, *Decimal::parse(QStringLiteral("2")));
        QVERIFY(!r);
        QVERIFY(r.mensaje().contains(mensajePeriodoBloqueado()));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 0);
    }

    // ---- exchange difference

    void diferencia_en_cambio()
    {
        // January at 10: the dollars' 1.000,00 already reads 100,00 x 10.
        SalidaCambio s = cambiar(1);
        // The control code tells a month that was handled without a voucher from a failed one:
        // January is Ajustado although its number is "0".
        QCOMPARE(s.ControlError, int(ControlCambio::Ajustado));
        QCOMPARE(s.NumeroComp, QStringLiteral("0"));
        // February at 10,50 and March at 11: 50,00 of gain each.
        s = cambiar(2);
        // The balance is 100,00 dollars. At 10,50 it is worth 1.050,00 against the 1.000,00 in the
        // books, so the dollar account is debited 50,00 against the gain account; March starts
        // from 1.050,00 and reaches 1.100,00.
        QCOMPARE(s.NumeroComp, QStringLiteral("1"));
        QCOMPARE(lineas(QStringLiteral("ADC"), QStringLiteral("1"), 2), (QStringList{"111010:5000:0", "421005:0:5000"}));
        cambiar(3);
        QCOMPARE(lineas(QStringLiteral("ADC"), QStringLiteral("1"), 3), (QStringList{"111010:5000:0", "421005:0:5000"}));
        // A fall of the rate is a loss.
        c.ejecutar(QStringLiteral("UPDATE TRM SET Valor = '10.75' WHERE Ano = 2020 AND Mes = 4"));
        // At 10,75 the dollars are worth 1.075,00 against the 1.100,00 left by March. The loss of
        // 25,00 is debited to 531005 and the dollar account is credited.
        cambiar(4);
        QCOMPARE(lineas(QStringLiteral("ADC"), QStringLiteral("1"), 4), (QStringList{"531005:2500:0", "111010:0:2500"}));
        DiferenciaEnCambio d(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        QCOMPARE(d.mesAProcesar(), std::optional<MesAno>(MesAno{2020, 5}));
    }

    void diferencia_codigos_sin_escribir()
    {
        cambiar(1);
        qlonglong antes = escritos();
        SalidaCambio s = cambiar(1);
        QCOMPARE(s.ControlError, int(ControlCambio::YaAjustado));
        QCOMPARE(escritos(), antes);
        // February at 10,50 would be a gain, yet the missing expense account is enough to stop the
        // run. The reason comes back in motivo and February keeps no control row.
        c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET GastoDiferenciaCambio = NULL"));
        s = cambiar(2);
        QCOMPARE(s.ControlError, int(ControlCambio::ErrorAjuste));
        QVERIFY(!s.motivo.isEmpty());
        QCOMPARE(escritos(), antes);
    }

    // Voiding the month's exchange-difference voucher frees the month: the
    // run proposes it again and posts the same difference. A month the
    // next one stands on cannot be voided first.
    void anulacion_de_la_diferencia_en_cambio()
    {
        for (int m = 1; m <= 3; ++m)
            cambiar(m);
        QString rechazo;
        // The returned path is not looked at: the message shows that February was refused because
        // March stands on it.
        anular(QStringLiteral("ADC"), QStringLiteral("1"), 2, &rechazo);
        QCOMPARE(rechazo, QStringLiteral("Debe eliminar el ajuste o la depreciacion del mes suiguiente!"));
        QCOMPARE(anular(QStringLiteral("ADC"), QStringLiteral("1"), 3, &rechazo), std::optional(CaminoAnulacion::Ordinario));
        QCOMPARE(montoDe(QStringLiteral("ADC"), QDate(2020, 3, 31)), 0);
        DiferenciaEnCambio d(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        QCOMPARE(d.mesAProcesar(), std::optional<MesAno>(MesAno{2020, 3}));
        // The number of the new voucher is taken from the run's output, since the voided one may
        // still hold number 1.
        const SalidaCambio s = cambiar(3);
        QCOMPARE(s.ControlError, int(ControlCambio::Ajustado));
        QCOMPARE(lineas(QStringLiteral("ADC"), s.NumeroComp, 3), (QStringList{"111010:5000:0", "421005:0:5000"}));
        QCOMPARE(d.mesAProcesar(), std::optional<MesAno>(MesAno{2020, 4}));
    }

    // Two workstations run the same month at once, of either kind: one
    // adjusts it, the other is told in Spanish that the month is done.
    void dos_corridas_a_la_vez_data()
    {
        QTest::addColumn<bool>("inflacion");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("ajuste por inflación") << true << QStringLiteral("IPC") << QStringLiteral("Registro duplicado!");
        QTest::newRow("diferencia en cambio") << false << QStringLiteral("TRM") << mensajeCambio(int(ControlCambio::YaAjustado));
    }
    void dos_corridas_a_la_vez()
    {
        QFETCH(bool, inflacion);
        QFETCH(QString, tipo);
        QFETCH(QString, mensaje);
        // How the two threads interleave differs from one round to the next, so a single round
        // could miss a bad order. Each round ends with a newly opened database, where January has
        // not been run.
        for (int ronda = 0; ronda < 3; ++ronda) {
            QString negativa[2];
            // The returned work refers to w, which lives in the thread's own body until the work
            // is done, and writes to its own slot k, so the two threads share no element.
            const QString fallo = aLaVez([&negativa, inflacion](Conexion& w, int k) {
                return [&negativa, &w, k, inflacion] {
                    if (inflacion) {
                        AjusteYDepreciacion a(w, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
                        const Resultado r = a.ejecutar({2020, 1}, *Decimal::parse(QStringLiteral("2")));
                        negativa[k] = r ? QString() : r.mensaje();
                    } else {
                        DiferenciaEnCambio d(w, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
                        const SalidaCambio r = d.ejecutar({2020, 1}, *Decimal::parse(QStringLiteral("10")), 12);
                        negativa[k] = r.ControlError == int(ControlCambio::Ajustado) ? QString() : mensajeCambio(r.ControlError);
                    }
                };
            });
            QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
            // Exactly one message must be empty: two empty ones would mean that both adjusted the
            // month, two filled ones that neither did.
            QVERIFY2(negativa[0].isEmpty() != negativa[1].isEmpty(), qPrintable(negativa[0] + QLatin1String(" / ") + negativa[1]));
            // As one of the two is empty, joining them gives the loser's message whichever thread
            // lost.
            QCOMPARE(negativa[0] + negativa[1], mensaje);
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE WHERE TipoAjuste = ?"), {tipo}), 1);
            // January's inflation run writes the row of the single asset EQ-1; the exchange run
            // writes none.
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO")), inflacion ? 1 : 0);
            prueba::cerrarBaseDeActivos(c);
            prueba::abrirBaseDeCierre(c);
        }
    }

    void mensajes_del_cambio_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("0") << 0 << QStringLiteral("Proceso Finalizado!");
        QTest::newRow("1") << 1 << QStringLiteral("Este Mes ya Esta ajustado!");
        QTest::newRow("2") << 2 << QStringLiteral("Error al Ajustar!");
        // A code without a text of its own gets the error text with its number added.
        QTest::newRow("3") << 3 << QStringLiteral("Error al Ajustar! Error Nº 3");
    }
    void mensajes_del_cambio()
    {
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        QCOMPARE(mensajeCambio(codigo), mensaje);
    }

    // ---- year-end closing

    void cierre_del_ejercicio()
    {
        anoCompleto();
        // Another company's rows of the next year do not keep ours away.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES ('X-9', 'J-1', 2021)"));
        // Taken before the closing, to be compared afterwards with December again and with the
        // January that follows.
        const QStringList balance = estado(Estado::BalanceGeneral, 12, 2020);
        QVERIFY(!balance.isEmpty());
        // The starting value is not the expected one, so a closing that left the variable
        // untouched would be noticed.
        ControlCierre control = ControlCierre::MesBloqueado;
        QString numero;
        const Resultado r = cerrar(&control, &numero);
        QVERIFY2(r, qPrintable(r.mensaje() + QLatin1Char(' ') + r.detalle()));
        QCOMPARE(control, ControlCierre::Exito);
        QCOMPARE(numero, QStringLiteral("1"));
        // Results of the year: sales 500,00 and exchange gain 100,00 and
        // monetary correction 76,65 credit; depreciation 1.226,65 debit
        // (1.230,18 less its adjustments 3,53), cost of sales 100,00 and
        // production cost 50,00: a loss of 700,00.
        QCOMPARE(lineas(tipo_comprobante::cierre(), QStringLiteral("1"), 12),
                 (QStringList{"413505:50000:0", "421005:10000:0", "470505:7665:0", "516005:0:122665", "613505:0:10000",
                              "720505:0:5000", "361005:70000:0"}));
        // The company's last closing year moves from 2019 to 2020, and the next closing takes its
        // dates from it.
        QCOMPARE(contar(c, QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = 'J-1'")), 2020);
        // The next year is opened for this company only, rates left to be
        // entered month by month.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2021 AND Empresa = 'J-1'")), 1);
        // S-1 shares the database but is not the company being closed: neither its period nor its
        // voucher numbers may be opened.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2021 AND Empresa = 'S-1'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Ano = 2021 AND Empresa = 'S-1'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT NumeroContinuo FROM CORRCOMPROBANTE WHERE Ano = 2021 AND Empresa = 'J-1' "
                                          "AND CodigoComprobante = '001' AND Continuo = 1 AND Enero = 0")),
                 4);
        // The types the company numbered before the closing; the closing
        // voucher's own row of 2020 is drawn after the opening.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Ano = 2021 AND Empresa = 'J-1' AND "
                                          "CodigoComprobante IN ('001', 'AJI', 'DEP', 'ADC')")),
                 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM IPC WHERE Ano = 2021")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRM WHERE Ano = 2021")), 0);
        // The balance sheet carries over; the new year's results start at 0.
        QCOMPARE(estado(Estado::BalanceGeneral, 12, 2020), balance);
        // In the closing month the loss account's own line is the year's
        // result, told profit-positive; in January it is the balance
        // carried over, debit-positive. Every total is the same.
        QStringList enero = estado(Estado::BalanceGeneral, 1, 2021);
        // The sizes are compared first, because last() needs a line to exist and the test leaves
        // here when they differ.
        QCOMPARE(enero.size(), balance.size());
        QVERIFY(enero.last().contains(QLatin1String("|361005|PERDIDA DEL EJERCICIO||70000|")));
        enero.last().replace(QLatin1String("||70000|"), QLatin1String("||-70000|"));
        QCOMPARE(enero, balance);
        const QStringList resultados = estado(Estado::PerdidasYGanancias, 1, 2021);
        // January's result statement is empty while December's still has its five lines: the
        // closing voucher does not wipe the closed year's statement.
        QVERIFY(resultados.isEmpty());
        QCOMPARE(estado(Estado::PerdidasYGanancias, 12, 2020).size(), 5);
        // The trial balance of January 2021 carries every account outside
        // the result classes as December left it, the memorandum ones too;
        // the closing left no result account with a balance.
        const QStringList diciembre = saldosDePrueba(12, 2020);
        QStringList fuera, resultado;
        for (const QString& l : diciembre)
            (esDeResultado(l) ? resultado : fuera) << l;
        QVERIFY2(fuera.contains(QStringLiteral("810505:40000")) && fuera.contains(QStringLiteral("910505:-40000")),
                 qPrintable(fuera.join(QLatin1Char(' '))));
        // Each of the four result classes must be present in December. Without this check the loop
        // over zero balances would also pass with no result accounts at all.
        for (const char* clase : {"4", "5", "6", "7"})
            QVERIFY2(std::any_of(resultado.begin(), resultado.end(),
                                 [clase](const QString& l) { return l.startsWith(QLatin1String(clase)); }),
                     clase);
        for (const QString& l : resultado)
            QVERIFY2(l.endsWith(QLatin1String(":0")), qPrintable(l));
        QStringList eneroFuera;
        // Result accounts with a zero balance are dropped and any other balance is kept, so a
        // result carried into January would appear here and break the comparison with December's
        // list.
        for (const QString& l : saldosDePrueba(1, 2021))
            if (!esDeResultado(l) || !l.endsWith(QLatin1String(":0")))
                eneroFuera << l;
        QCOMPARE(eneroFuera, fuera);
        // The opening balances of 2021: every account outside the result
        // classes, the dollars with them.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '999' AND Fecha = ?"),
                        {QDate(2021, 1, 1)}),
                 12);
        // 100,00 dollars in cents: the opening line carries the foreign amount as well as the
        // local one.
        QCOMPARE(contar(c, QStringLiteral("SELECT DebitoUS FROM MOVIMIENTO WHERE TipoComprobante = '999' AND Cuenta = '111010'")),
                 10000);
        // A second closing of the same year answers 2 and writes nothing.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Ano = 2019 WHERE Codigo = 'J-1'"));
        // Counted after the year was set back to 2019, since escritos includes that year. With it
        // the dates of 2020 come up again, and the closing voucher already there is what causes
        // the refusal.
        const qlonglong antes = escritos();
        QVERIFY(!cerrar(&control));
        QCOMPARE(control, ControlCierre::CierreExistente);
        QCOMPARE(escritos(), antes);
    }

    // Voiding the closing voucher reopens the year: the next year's
    // opening balances go with it and the last closing year moves back;
    // the year then closes again to the same figures.
    void anulacion_y_nuevo_cierre()
    {
        anoCompleto();
        QString numero;
        QVERIFY(cerrar(nullptr, &numero));
        // The lines and January's balances are kept as text, so the second closing can be compared
        // whole. They hold no voucher number, which may differ the second time.
        const QStringList cierre = lineas(tipo_comprobante::cierre(), numero, 12);
        const QStringList enero = saldosDePrueba(1, 2021);
        QCOMPARE(anular(tipo_comprobante::cierre(), numero, 12), std::optional(CaminoAnulacion::Cierre));
        // Back to 2019, so fechas() proposes the fiscal year 2020 again.
        QCOMPARE(contar(c, QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = 'J-1'")), 2019);
        QCOMPARE(montoDe(tipo_comprobante::cierre(), QDate(2020, 12, 31)), 0);
        QCOMPARE(montoDe(tipo_comprobante::saldosIniciales(), QDate(2021, 1, 1)), 0);
        ControlCierre control = ControlCierre::MesBloqueado;
        // numero is overwritten with the new voucher's number, which the comparison of lines below
        // then uses.
        const Resultado r = cerrar(&control, &numero);
        QVERIFY2(r, qPrintable(r.mensaje() + QLatin1Char(' ') + r.detalle()));
        QCOMPARE(control, ControlCierre::Exito);
        QCOMPARE(lineas(tipo_comprobante::cierre(), numero, 12), cierre);
        QCOMPARE(saldosDePrueba(1, 2021), enero);
        QCOMPARE(contar(c, QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = 'J-1'")), 2020);
    }

    // A closing that cannot reopen its year is refused, and nothing
    // changes: one a later closing stands on, one whose next year's first
    // month is locked.
    void anulacion_del_cierre_rechazada_data()
    {
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("cierre posterior")
            << QStringLiteral("UPDATE EMPRESA SET Ano = 2021 WHERE Codigo = 'J-1'")
            << QStringLiteral("Sólo se puede anular el último cierre del ejercicio: anule primero el cierre posterior!");
        QTest::newRow("enero bloqueado") << QStringLiteral("UPDATE PERIODO SET Enero = 1 WHERE Empresa = 'J-1' AND Ano = 2021")
                                         << mensajePeriodoBloqueado();
    }
    void anulacion_del_cierre_rechazada()
    {
        QFETCH(QString, preparar);
        QFETCH(QString, mensaje);
        // The control rows satisfy the closing's check on both adjustments; the figures themselves
        // do not matter in this test.
        ajustesDeDiciembre();
        QString numero;
        QVERIFY(cerrar(nullptr, &numero));
        // Applied after the closing has succeeded, because both obstacles concern the year 2021
        // that it has just opened. The count comes after it, so the change itself is not taken for
        // a write.
        c.ejecutar(preparar);
        const qlonglong antes = escritos();
        // A user outside the administrators' groups, whom the locks bind.
        AnulacionComprobantes a(c, {QStringLiteral("J-1"), QStringLiteral("J-1"), 2020, 12, QStringLiteral("PEDRO")});
        // Called with the path and without preparar, so the refusal shown is that of anular
        // itself.
        const Resultado r = a.anular({tipo_comprobante::cierre(), numero}, CaminoAnulacion::Cierre);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(escritos(), antes);
        // The amounts of the closing and of the opening must both still stand: a voiding that
        // removed one of the two would leave the years out of step.
        QVERIFY(montoDe(tipo_comprobante::cierre(), QDate(2020, 12, 31)) > 0);
        QVERIFY(montoDe(tipo_comprobante::saldosIniciales(), QDate(2021, 1, 1)) > 0);
    }

    // Two workstations close the company at once: one closes, the other
    // is told the year is being closed (by whom) or is already closed;
    // the year is closed once.
    void dos_cierres_a_la_vez()
    {
        ajustesDeDiciembre();
        for (int ronda = 0; ronda < 3; ++ronda) {
            Resultado r[2];
            const QString fallo = aLaVez([&](Conexion& w, int k) {
                CierreEjercicio cierre(w, QStringLiteral("J-1"), QStringLiteral("J-1"),
                                       k == 0 ? QStringLiteral("ADMIN") : QStringLiteral("PEDRO"));
                // The dates are read before the barrier, so both threads aim at 2020. Read
                // afterwards, the slower one could find the year already moved and try to close
                // 2021.
                const std::optional<FechasCierre> f = cierre.fechas();
                // The closing and its dates are captured by copy because the locals end when the
                // preparation returns; mutable lets ejecutar run on the copy.
                return [&r, k, cierre, f]() mutable { r[k] = cierre.ejecutar(*f); };
            });
            QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
            QVERIFY2(r[0].ok() != r[1].ok(), qPrintable(r[0].mensaje() + QLatin1String(" / ") + r[1].mensaje()));
            const Resultado& segundo = r[0].ok() ? r[1] : r[0];
            // Which message the loser gets depends on the timing: the year is already closed, or a
            // closing is running and the text names its user. In the second case it must not name
            // the loser: if ADMIN won, PEDRO may not appear.
            QVERIFY2(segundo.mensaje() == mensajeCierre(int(ControlCierre::CierreExistente))
                         || (segundo.mensaje().startsWith(QStringLiteral("El cierre del ejercicio ya está en ejecución: "
                                                                         "lo ejecuta "))
                             && !segundo.mensaje().contains(r[0].ok() ? QStringLiteral("PEDRO") : QStringLiteral("ADMIN"))),
                     qPrintable(segundo.mensaje() + QLatin1Char(' ') + segundo.detalle()));
            // Three result accounts, for sales, cost of sales and production cost, plus the line
            // of the result. Voided vouchers of earlier rounds are kept out by asking for an
            // amount.
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '099' AND "
                                              "ValorDebito + ValorCredito > 0")),
                     4);
            QCOMPARE(contar(c, QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = 'J-1'")), 2020);
            // No interface lock may remain, neither from the closing that won nor from the one
            // that was refused.
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOINTERFAZ")), 0);
            // The next round closes the year again.
            const QString numero = c.valor(QStringLiteral("SELECT MAX(NumeroComprobante) FROM MOVIMIENTO WHERE "
                                                          "TipoComprobante = '099' AND ValorDebito + ValorCredito > 0"))
                                       .toString();
            // Voiding puts the company's year back to 2019 for the next round. The number is
            // looked up because it is not the same in each round.
            QCOMPARE(anular(tipo_comprobante::cierre(), numero, 12), std::optional(CaminoAnulacion::Cierre));
        }
    }

    // A disk that fills during the closing: the user is told so, and
    // nothing of the closing stays.
    void cierre_con_el_disco_lleno()
    {
        ajustesDeDiciembre();
        // More closing lines than the file has room for.
        prueba::gastosDelAno(c, 300);
        // The count comes after the 300 expenses were added and before the disk is filled, so it
        // describes the state to which the failed closing must return.
        const qlonglong antes = escritos();
        prueba::llenarDisco(c, QStringLiteral("MOVIMIENTO"));
        const Resultado r = cerrar();
        QVERIFY(!r);
        QVERIFY2(r.mensaje().contains(QStringLiteral("El disco está lleno")), qPrintable(r.mensaje() + QLatin1Char(' ') + r.detalle()));
        QCOMPARE(escritos(), antes);
    }

    // Closings of December and of February, in a leap and in a common
    // year: the voucher on the month's own last day, the opening the day
    // after.
    void cierres_por_mes_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<int>("lineas");   // of the closing voucher: December's costs in its year
        // December 2020 holds sales and two costs, which with the result make 4 lines. The year
        // ending on 29 February 2020 has just the sale added below and its result, 2 lines; the
        // one ending on 28 February 2021 includes December 2020 and has 4 again.
        QTest::newRow("diciembre") << 12 << 2019 << QDate(2020, 12, 31) << 4;
        QTest::newRow("febrero bisiesto") << 2 << 2019 << QDate(2020, 2, 29) << 2;
        QTest::newRow("febrero común") << 2 << 2020 << QDate(2021, 2, 28) << 4;
    }
    void cierres_por_mes()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QDate, final);
        QFETCH(int, lineas);
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = ?, Ano = ? WHERE Codigo = 'J-1'"), {mes, ano});
        // Both adjustment requirements are switched off, because no adjustment is recorded for
        // these closing months and the closing would be refused for it.
        c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET CierreAjusteInflacion = 0, CierreAjusteDifCambio = 0"));
        // A sale on the fiscal year's last day, so that it has a result.
        prueba::asiento(c, "8", final, {{"110505", 1000, 0}, {"413505", 0, 1000}});
        ControlCierre control = ControlCierre::MesBloqueado;
        const Resultado r = cerrar(&control);
        QVERIFY2(r, qPrintable(r.mensaje() + QLatin1Char(' ') + r.detalle()));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '099' AND Fecha = ?"),
                        {final}),
                 lineas);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '999' AND Fecha = ?"),
                        {final.addDays(1)}) > 0,
                 true);
        // The year stored is that in which the fiscal year ends: 2020, 2020 and 2021 for the three
        // rows.
        QCOMPARE(contar(c, QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = 'J-1'")), final.year());
        // The next closing of the company starts the day after.
        CierreEjercicio k(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
        QCOMPARE(k.fechas()->fechaInicial, final.addDays(1));
    }

    void cierre_rechazado_data()
    {
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<int>("codigo");
        // The text ends in a semicolon so that a further statement can be joined to it. It records
        // both December adjustments, which lets a row get past codes 4 and 5 to the later checks.
        const QString ajustes = QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES "
                                               "('J-1', 'J-1', 2020, 12, 'IPC'), ('J-1', 'J-1', 2020, 12, 'TRM');");
        // The first three rows record no adjustment and still give 1, 2 and 3, so those checks
        // come ahead of the adjustment ones.
        QTest::newRow("comprobante pendiente")
            << QStringLiteral("INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, Usuario, Linea, Cuenta, Fecha) "
                              "VALUES ('J-1', 'J-1', '001', 'ADMIN', 1, '110505', '2020-12-01')")
            << 1;
        QTest::newRow("cierre existente")
            << QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Linea, Cuenta, "
                              "Fecha, ValorDebito, Usuario) VALUES ('J-1', 'J-1', '099', '9', 1, '110505', '2020-12-31', "
                              "100, 'ADMIN')")
            << 2;
        QTest::newRow("sin cuentas de resultado") << QStringLiteral("UPDATE PARAMETRO SET PerdidaEjercicio = ''") << 3;
        // Nothing is prepared: without any control row the missing inflation adjustment is
        // reported first, and the next row adds just that one to reach code 5.
        QTest::newRow("sin ajuste por inflación") << QString() << 4;
        QTest::newRow("sin diferencia en cambio")
            << QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES ('J-1', 'J-1', 2020, "
                              "12, 'IPC')")
            << 5;
        QTest::newRow("usuarios activos")
            << ajustes + QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, NombreEquipo) VALUES ('J-1', "
                                        "'J-1', 'PEDRO', 'PC-2')")
            << 6;
        QTest::newRow("sin tercero tributario") << ajustes + QStringLiteral("UPDATE TERCERO SET Tributario = 0") << 7;
        QTest::newRow("mes bloqueado") << ajustes + QStringLiteral("UPDATE PERIODO SET Diciembre = 1 WHERE Empresa = 'J-1'")
                                       << 8;
    }
    void cierre_rechazado()
    {
        QFETCH(QString, preparar);
        QFETCH(int, codigo);
        // Each statement runs by itself, and the empty piece after a final semicolon is skipped.
        // The preparing texts must therefore hold no semicolon inside a value.
        for (const QString& sql : preparar.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            c.ejecutar(sql);
        const qlonglong antes = escritos();
        // Starts as Exito, so the test fails if a refusal does not set the code.
        ControlCierre control = ControlCierre::Exito;
        const Resultado r = cerrar(&control);
        QVERIFY(!r);
        QCOMPARE(int(control), codigo);
        QCOMPARE(r.mensaje(), mensajeCierre(codigo));
        // The opening of the next year went back with the refusal.
        QCOMPARE(escritos(), antes);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = 2021")), 0);
    }

    // A write that fails in the middle of a run: the message names the
    // step it stopped at, and nothing of the run stays.
    void paso_del_fallo_data()
    {
        QTest::addColumn<QString>("corrida");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("cuando");
        QTest::addColumn<QString>("paso");
        // A condition that holds for any row, so the first write of that kind to the table fails.
        const QString siempre = QStringLiteral("1 = 1");
        QTest::newRow("cierre: apertura del año")
            << "cierre" << "PERIODO" << "INSERT" << siempre << "Error abriendo el año 2021.";
        // The closing writes to MOVIMIENTO in two steps. The condition on the row being written
        // picks the step: type 099 for the closing voucher, 999 for the opening balances.
        QTest::newRow("cierre: comprobante de cierre")
            << "cierre" << "MOVIMIENTO" << "INSERT" << "NEW.TipoComprobante = '099'"
            << "Error escribiendo el comprobante de cierre.";
        QTest::newRow("cierre: saldos iniciales")
            << "cierre" << "MOVIMIENTO" << "INSERT" << "NEW.TipoComprobante = '999'"
            << "Error escribiendo los saldos iniciales del año siguiente.";
        QTest::newRow("cierre: año de la empresa")
            << "cierre" << "EMPRESA" << "UPDATE" << siempre << "Error fijando el año del último cierre de la empresa.";
        QTest::newRow("ajuste: control del mes")
            << "ajuste" << "CONTROLAJUSTE" << "INSERT" << siempre << "Error registrando el ajuste por inflación de 02/2020.";
        // Both vouchers of this run go to the same table, so the beginning of the description
        // tells them apart.
        QTest::newRow("ajuste: comprobante de las cuentas")
            << "ajuste" << "MOVIMIENTO" << "INSERT" << "NEW.Descripcion LIKE 'AJUSTE POR INFLACION%'"
            << "Error escribiendo el comprobante de ajuste por inflación de las cuentas.";
        QTest::newRow("ajuste: filas de los activos")
            << "ajuste" << "MOVAJUSTEDEPRECACTIVOFIJO" << "INSERT" << siempre
            << "Error escribiendo el ajuste y la depreciación de los activos fijos.";
        QTest::newRow("ajuste: comprobante de depreciación")
            << "ajuste" << "MOVIMIENTO" << "INSERT" << "NEW.Descripcion LIKE 'DEPRECIACION%'"
            << "Error escribiendo el comprobante de depreciación.";
        QTest::newRow("cambio: control del mes")
            << "cambio" << "CONTROLAJUSTE" << "INSERT" << siempre
            << "Error registrando el ajuste por diferencia en cambio de 02/2020.";
        QTest::newRow("cambio: comprobante")
            << "cambio" << "MOVIMIENTO" << "INSERT" << siempre << "Error escribiendo el comprobante de diferencia en cambio.";
    }
    void paso_del_fallo()
    {
        QFETCH(QString, corrida);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(QString, cuando);
        QFETCH(QString, paso);
        // Each process is first brought to a state in which it would reach the step under test;
        // January is run so that February is the month that fails.
        if (corrida == QLatin1String("cierre")) {
            ajustesDeDiciembre();
            prueba::gastosDelAno(c, 3);
        } else if (corrida == QLatin1String("cambio")) {
            cambiar(1);   // January only restates: February writes a voucher
        } else {
            ajustar(1);   // January has no balance of the year to adjust yet
        }
        const qlonglong antes = escritos();
        // Set after the preparation, whose own writes would fail otherwise, and after the count.
        prueba::fallarEscritura(c, tabla, evento, cuando);
        QString mensaje;
        if (corrida == QLatin1String("cierre")) {
            const Resultado r = cerrar();
            QVERIFY(!r);
            mensaje = r.mensaje();
            // The opening of the year is the case where the whole beginning of the message is
            // checked, line break included; the other closing steps are checked for the step's
            // text.
            if (tabla == QLatin1String("PERIODO"))
                QVERIFY2(mensaje.startsWith(QStringLiteral("Registros no se guardaron...!\n")), qPrintable(mensaje));
        } else if (corrida == QLatin1String("ajuste")) {
            AjusteYDepreciacion a(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ADMIN"));
            const Resultado r = a.ejecutar({2020, 2}, *a.valorDelMes({2020, 2}));
            QVERIFY(!r);
            QVERIFY2(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!\n")), qPrintable(r.mensaje()));
            mensaje = r.mensaje();
        } else {
            const SalidaCambio s = cambiar(2);
            QCOMPARE(s.ControlError, int(ControlCambio::ErrorAjuste));
            mensaje = s.motivo;
        }
        QVERIFY2(mensaje.contains(paso), qPrintable(mensaje));
        QCOMPARE(escritos(), antes);
    }

    void mensajes_del_cierre_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("0") << 0 << QStringLiteral("Cierre realizado con éxito...!");
        QTest::newRow("1") << 1 << QStringLiteral("Existe un Comprobante Pendiente por Totalizar... El Cierre no procede !");
        QTest::newRow("7") << 7 << QStringLiteral("No existe tercero tributario... El Cierre no procede !");
        // Code 8, the locked month, has no text of its own in this list and shows the general one
        // with its number, as -1 does.
        QTest::newRow("8") << 8 << QStringLiteral("Error en proceso de cierre.. El Cierre no procede ! Error Nº 8");
        QTest::newRow("-1") << -1 << QStringLiteral("Error en proceso de cierre.. El Cierre no procede ! Error Nº -1");
    }
    void mensajes_del_cierre()
    {
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        QCOMPARE(mensajeCierre(codigo), mensaje);
    }

    // ---- the asset reports

    void reporte_de_ajustes()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        for (int m = 1; m <= 3; ++m)
            ajustar(m);
        // A reference to the shared session, so the company name changed further down is the one
        // the report's header values are read from.
        Sesion& s = sesion();
        const Dialecto& d = c.dialecto();
        // Up to February (its last day, the 29th): two months.
        QCOMPARE(filas(sentenciaMovAjusteDeprec(d, s, finDeMes(2020, 2), std::nullopt)), 2);
        // The three ways of choosing an asset: none given takes every one, EQ-1 takes its three
        // months, and an empty serial selects no row at all.
        QCOMPARE(filas(sentenciaMovAjusteDeprec(d, s, finDeMes(2020, 3), QStringLiteral("EQ-1"))), 3);
        QCOMPARE(filas(sentenciaMovAjusteDeprec(d, s, finDeMes(2020, 3), QString())), 0);
        // Out of service: gone from the list, still in "TODOS".
        QCOMPARE(filas(sentenciaListaActivos(d, s)), 2);
        c.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET Status = 0 WHERE Serial = 'EQ-1'"));
        QCOMPARE(filas(sentenciaListaActivos(d, s)), 1);
        // The apostrophe would end a text literal in SQL, so its arrival in the printed page shows
        // that the name travels as a bound value.
        s.NombreEmpresaActual = QStringLiteral("O'HIGGINS C.A.");
        const QString t = imprimir(sentenciaMovAjusteDeprec(d, s, finDeMes(2020, 3), std::nullopt),
                                   QStringLiteral("crpMovAjusteDeprecActivo"), 2);
        QVERIFY2(t.contains(QStringLiteral("O'HIGGINS C.A.")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("COMPUTADORA")));
        // March's adjusted value and, below, its accumulated depreciation: the same 1.230,18 and
        // 307,55 that the adjustment test works out.
        QVERIFY(t.contains(QStringLiteral("1.230,18")));
        QVERIFY(t.contains(QStringLiteral("307,55")));
    }

    void reporte_de_activos()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        for (int m = 1; m <= 2; ++m)
            ajustar(m);
        // A second asset with two purchase lines, on an account outside 152
        // for one of them.
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, FechaAdq, MesDepreciacion, "
                                  "Descripcion, Status) VALUES ('J-1', 'J-1', 'EQ-2', '152405', ?, 24, 'SERVIDOR', 1)"),
                   {QDate(2020, 2, 3)});
        // One voucher buys EQ-2 with two lines, 3.000,00 on the asset account and 100,00 on an
        // inventory account. Both are marked as movement type 1, which the summary counts as
        // purchases.
        prueba::asiento(c, "5", QDate(2020, 2, 3),
                        {{"152405", 300000, 0, "EQ-2", 1}, {"143505", 10000, 0, "EQ-2", 1}, {"110505", 0, 310000}});
        Sesion& s = sesion();
        FiltroActivoFijo f{QDate(2020, 1, 1), QDate(2020, 2, 29), std::nullopt, true};
        QCOMPARE(filas(sentenciaActivoFijoResumen(s, f)), 3);   // EQ-2 twice
        f.cuenta = QStringLiteral("152405");
        // The account filter looks at the asset's type and not at the account of the line, so
        // EQ-2's line on 143505 still counts under 152405.
        QCOMPARE(filas(sentenciaActivoFijoResumen(s, f)), 3);
        f.cuenta = QStringLiteral("152499");
        // 152499 receives adjustments but is no asset's type, so the summary finds nothing there.
        QCOMPARE(filas(sentenciaActivoFijoResumen(s, f)), 0);
        f.cuenta.reset();
        // The detail: purchases and adjustments on the 152 accounts (not
        // the depreciation on 159205, not EQ-2's line on 143505).
        QCOMPARE(filas(sentenciaActivoFijoDetalle(s, f)), 3);
        f.desde = QDate(2020, 2, 1);
        // From February the lines are its adjustment of EQ-1 and the purchase of EQ-2; the
        // purchase of January is out of range and stays because mostrarCompra is on, which makes 3
        // again.
        QCOMPARE(filas(sentenciaActivoFijoDetalle(s, f)), 3);
        f.mostrarCompra = false;
        QCOMPARE(filas(sentenciaActivoFijoDetalle(s, f)), 2);   // EQ-1's purchase of January left out
        QCOMPARE(filas(sentenciaTiposActivo(c.dialecto())), 2);
        // Turned on again before printing, so the detail printed below includes the purchases out
        // of the range.
        f.mostrarCompra = true;
        QVERIFY(imprimir(sentenciaActivoFijoResumen(s, f), QStringLiteral("crpActivoFijoRes"), 1)
                    .contains(QStringLiteral("3.000,00")));
        QVERIFY(imprimir(sentenciaActivoFijoDetalle(s, f), QStringLiteral("crpActivoFijoDet"), 1)
                    .contains(QStringLiteral("EQ-2")));
    }
};

// The test class is declared in this source with Q_OBJECT, so its generated meta-object code has
// to be included below it; without that include the program would not link.
LIBRANTA_DB_TEST(PruebaCierre)
#include "cierre_test.moc"
