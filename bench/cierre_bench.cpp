// The exchange-difference run of December (assets/diferenciacambio.h) and
// the year-end closing (assets/cierreejercicio.h) over a generated year:
// two-line vouchers over 600 detail accounts, classes 1 to 6 (4 to 6 the
// results; the hundred of class 1 in foreign currency, flagged for the
// exchange difference), one company, each against the best SQL for the
// same result on the engine's C interface, in one transaction:
// - the exchange difference: the voucher's lines made in the engine by
//   INSERT ... SELECT from the run's grouped read of the year's balances,
//   with the month's key and the voucher's numbering;
// - the closing: the closing's and the opening's lines made by INSERT ...
//   SELECT from the two aggregates (the year's results; then the balance
//   sheet), the result line from the closing's sum, with the numbering and
//   the company's year.
// Each round starts from the month not adjusted, the year open (what the
// round wrote deleted, untimed); the benchmark checks that the raw sides
// write what the program writes. It runs at N lines and at 10 N, each on
// its own database. Goals: at 10 N the closing at most 2.0 times its raw
// side; from N to 10 N each run grows at most 1.5 times as much as its
// raw side (linearly).
//
//   LIBRANTA_BENCH_ROWS=50000   lines to generate at the smaller size
//   LIBRANTA_BENCH_RUNS=3

#include <QDate>
#include <QRandomGenerator>

#include "assets/cierreejercicio.h"
#include "assets/comprobanteperiodo.h"
#include "assets/diferenciacambio.h"
#include "bench/crecimiento.h"
#include "database/conexion.h"
#include "database/movimiento.h"
#include "services/codigos.h"

using namespace lib;

namespace {

const QString kEmpresa = QStringLiteral("J-1");
constexpr int kAno = 2024;

QStringList cuentas()
{
    QStringList l;
    for (int k = 1; k <= 6; ++k)
        for (int j = 0; j < 100; ++j)
            l << QStringLiteral("%1%2").arg(k).arg(j, 7, 10, QLatin1Char('0'));
    return l;
}

void sembrar(Conexion& c, int lineas)
{
    Transaccion t(c);
    QVector<QVariantList> filas;
    for (const QString& k : cuentas())
        filas.push_back({k, QStringLiteral("CUENTA ") + k});
    c.escribirLote(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                   filas);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) VALUES (?, 'BENCH', 1, ?, 12, ?)"),
               {kEmpresa, kEmpresa, kAno - 1});
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (UtilidadEjercicio, PerdidaEjercicio, IngresoDiferenciaCambio, "
                              "GastoDiferenciaCambio) VALUES ('30000000', '30000001', '30000002', '30000003')"));
    // The exchange difference: the class-1 accounts in foreign currency,
    // its voucher type and December's rate.
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET AjustDifCambio = 1 WHERE Codigo < '2'"));
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, AjusteDifCambio) VALUES ('DIF', 'DIFERENCIA EN CAMBIO', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO TRM (Ano, Mes, Valor) VALUES (?, 12, '36.25')"), {kAno});
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, Tributario) VALUES "
                              "('G200000031', 'SENIAT', '', 0, '1', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES (?, ?, ?)"), {kEmpresa, kEmpresa, kAno});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    const QStringList cu = cuentas();
    QRandomGenerator g(20240101);
    const QDate inicio(kAno, 1, 1);
    const int vouchers = lineas / 2;
    const QString insertar = QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                                            "Usuario, Linea, Cuenta, Fecha, ValorDebito, ValorCredito, DebitoUS, CreditoUS) "
                                            "VALUES (?, ?, '001', ?, 'BENCH', ?, ?, ?, ?, ?, ?, ?)");
    c.escribirLote(insertar, qint64(vouchers) * 2, [&](qint64 i, QVariantList& v) {
        const qint64 n = i / 2;
        const QDate fecha = inicio.addDays(int(n * 366 / vouchers));
        QRandomGenerator r(quint32(n) * 7919u + 17u);
        const qlonglong monto = 100 + r.bounded(1000000);
        const QString cuenta = cu[int(r.bounded(cu.size()) + (i % 2) * 7) % int(cu.size())];
        const qlonglong us = cuenta < QLatin1String("2") ? monto / 35 : 0;
        v = {kEmpresa, kEmpresa, QString::number(n + 1), int(i % 2) + 1, cuenta, fecha, i % 2 ? 0 : monto, i % 2 ? monto : 0,
             i % 2 ? 0 : us, i % 2 ? us : 0};
    });
    t.confirmar();
}

// The year open again: the closing's and the opening's rows gone.
void reabrir(Conexion& c)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE TipoComprobante IN ('099', '999')"));
    c.ejecutar(QStringLiteral("DELETE FROM PERIODO WHERE Ano > ?"), {kAno});
    c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE CodigoComprobante IN ('099', '999') OR Ano > ?"), {kAno});
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Ano = ?"), {kAno - 1});
    t.confirmar();
}

// December not adjusted again: the exchange difference's rows gone.
void deshacerCambio(Conexion& c)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE TipoComprobante = 'DIF'"));
    c.ejecutar(QStringLiteral("DELETE FROM CONTROLAJUSTE WHERE TipoAjuste = ?"), {tipo_ajuste::cambio()});
    c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE CodigoComprobante = 'DIF'"));
    t.confirmar();
}

struct Medida {
    double programa = 0, crudo = 0, cambio = 0, cambioCrudo = 0;
};

// `meta`: the goal of the program against its raw side at this size (0: none).
Medida medirTamano(int lineas, int rondas, const char* nombre, double meta)
{
    banco::BaseNueva base(nombre);
    Conexion c(QStringLiteral("bench"));
    base.abrir(c);
    const auto t0 = std::chrono::steady_clock::now();
    sembrar(c, lineas);
    std::printf("%d lines generated in %.1f s\n", lineas,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (c.motor() == Motor::PostgreSQL)
        c.ejecutar(QStringLiteral("ANALYZE MOVIMIENTO"));
    else
        c.ejecutar(QStringLiteral("ANALYZE"));
    banco::Crudo crudo(base.parametros());
    Medida m;

    // ---- December's exchange difference
    {
        DiferenciaEnCambio d(c, kEmpresa, kEmpresa, QStringLiteral("BENCH"));
        const MesAno diciembre{kAno, 12};
        const Decimal tasa = *d.valorDelMes(diciembre);
        const auto cambio = [&] {
            const SalidaCambio r = d.ejecutar(diciembre, tasa, 12);
            if (r.ControlError != int(ControlCambio::Ajustado))
                banco::fallar(QStringLiteral("la diferencia en cambio no se hizo: ") + r.motivo);
        };
        cambio();
        const QString lineasDif = QStringLiteral("SELECT COUNT(*), SUM(ValorDebito) FROM MOVIMIENTO WHERE TipoComprobante = 'DIF'");
        const qint64 escritasCambio = c.valor(lineasDif).toLongLong();
        const qint64 sumaCambio = c.consultar(lineasDif).valor(0, 1).toLongLong();
        const qint64 cuentasCambio = c.valor(QStringLiteral("SELECT COUNT(DISTINCT Cuenta) FROM MOVIMIENTO WHERE Cuenta < '2' "
                                                            "AND TipoComprobante <> 'DIF'")).toLongLong();
        // The raw side: the voucher's lines made in the engine from the
        // run's own grouped read of the year's balances, two a restated
        // account (numbered in the account's order; an account whose
        // difference is zero writes none), the difference the foreign
        // balance times the rate rounded half away from zero to the cent,
        // less the local balance.
        const QString fecha = crudo.motorCrudo() == Motor::PostgreSQL ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?");
        const QString us = QStringLiteral("CAST(SUM(M.DebitoUS) - SUM(M.CreditoUS) AS BIGINT)");
        const int hacer = crudo.preparar(
            QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, "
                           "Fecha, TipoDocumento, Documento, Tercero, CentroCosto, ValorDebito, ValorCredito, DebitoUS, CreditoUS, "
                           "Descripcion, Serial, TipoMovActivo, FechaCreacion) SELECT ?, ?, 'DIF', '1', 'BENCH', 2 * N.R - 1 + "
                           "S.K, CASE WHEN N.D > 0 THEN (CASE WHEN S.K = 0 THEN N.Cuenta ELSE ? END) ELSE (CASE WHEN S.K = 0 "
                           "THEN ? ELSE N.Cuenta END) END, ")
            + fecha
            + QStringLiteral(", '*', ?, '*', '*', CASE WHEN S.K = 0 THEN ABS(N.D) ELSE 0 END, CASE WHEN S.K = 1 THEN ABS(N.D) "
                             "ELSE 0 END, 0, 0, ?, '*', 0, CURRENT_TIMESTAMP FROM (SELECT G.Cuenta, G.D, ROW_NUMBER() OVER "
                             "(ORDER BY G.Cuenta) AS R FROM (SELECT M.Cuenta, CASE WHEN %1 >= 0 THEN (%1 * ? + ?) / ? ELSE "
                             "(%1 * ? - ?) / ? END - (SUM(M.ValorDebito) - SUM(M.ValorCredito)) AS D FROM MOVIMIENTO M JOIN "
                             "CUENTACONTABLE C ON C.Codigo = M.Cuenta WHERE C.AjustDifCambio = 1 AND C.EsPadre = 0 AND "
                             "M.Empresa = ? AND M.Matriz = ? AND ")
                  .arg(us)
            + condicionSaldoDelEjercicio()
            + QStringLiteral(" GROUP BY M.Cuenta) G WHERE G.D <> 0) N CROSS JOIN (SELECT 0 AS K UNION ALL SELECT 1) S"));
        qlonglong potencia = 1;
        for (int e = 0; e < tasa.escala(); ++e)
            potencia *= 10;
        const QDate inicio(kAno, 1, 1), fin(kAno, 12, 31);
        const banco::Crudo::Valores vHacer = crudo.valores(
            QVariantList{kEmpresa, kEmpresa, QStringLiteral("30000002"), QStringLiteral("30000003"), fin,
                         fin.toString(QStringLiteral("yyyyMM")), QStringLiteral("DIFERENCIA EN CAMBIO ") + fin.toString(QStringLiteral("MM/yyyy")),
                         qlonglong(tasa.mantisa()), potencia / 2, potencia, qlonglong(tasa.mantisa()), potencia / 2, potencia,
                         kEmpresa, kEmpresa}
            + valoresSaldoDelEjercicio(inicio, fin));
        const int clave = crudo.preparar(
            QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES (?, ?, ?, 12, ?)"));
        const banco::Crudo::Valores vClave = crudo.valores({kEmpresa, kEmpresa, kAno, tipo_ajuste::cambio()});
        const int numero = crudo.preparar(QStringLiteral(
            "INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Ano, Diciembre) VALUES ('DIF', ?, ?, ?, 1)"));
        const banco::Crudo::Valores vNumero = crudo.valores({kEmpresa, kEmpresa, kAno});
        const auto raw = [&] {
            crudo.orden("BEGIN");
            crudo.correr(clave, vClave);
            crudo.correr(numero, vNumero);
            crudo.correr(hacer, vHacer);
            crudo.orden("COMMIT");
        };
        // The raw side's result is the program's: the same lines and sums.
        deshacerCambio(c);
        raw();
        if (c.valor(lineasDif).toLongLong() != escritasCambio || c.consultar(lineasDif).valor(0, 1).toLongLong() != sumaCambio)
            banco::fallar(QStringLiteral("el lado crudo de la diferencia en cambio no escribió lo que el programa"));
        banco::encabezado(QStringLiteral("December's exchange difference over %1 ledger lines, %2 accounts restated (%3 lines "
                                         "written)")
                              .arg(lineas)
                              .arg(cuentasCambio)
                              .arg(escritasCambio),
                          rondas);
        const banco::Comparacion k = banco::comparar("exchange difference (program) / the lines made by INSERT ... SELECT from the same grouped read (raw)",
                                                     rondas, [&] { deshacerCambio(c); }, cambio, raw);
        deshacerCambio(c);
        m.cambio = k.capa;
        m.cambioCrudo = k.crudo;
        std::printf("\n");
    }

    // ---- the year-end closing
    CierreEjercicio cierre(c, kEmpresa, kEmpresa, QStringLiteral("BENCH"));
    const FechasCierre f = *cierre.fechas();
    const auto programa = [&] {
        const Resultado r = cierre.ejecutar(f);
        if (!r)
            banco::fallar(QStringLiteral("el cierre no se hizo: ") + r.mensaje() + QLatin1Char(' ') + r.detalle());
    };

    // The raw side: the best SQL for the same result, the lines made in
    // the engine from the aggregates themselves (no row leaves it): the
    // closing voucher's lines numbered in the program's order, its result
    // line from their sum, then the opening's lines from the balance
    // sheet aggregate (which takes the closing's own lines), with the
    // columns the program writes. The numbering and the company's year
    // are single-row writes, as the program makes them.
    const QString columnas = QStringLiteral(
        "INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, "
        "TipoDocumento, Documento, Tercero, CentroCosto, ValorDebito, ValorCredito, DebitoUS, CreditoUS, Descripcion, "
        "FechaCreacion) ");
    const QString grupo = QStringLiteral(
        "SELECT M.Cuenta, M.Tercero, M.CentroCosto, SUM(M.ValorDebito) - SUM(M.ValorCredito) AS Saldo, "
        "SUM(M.DebitoUS) - SUM(M.CreditoUS) AS SaldoUS FROM MOVIMIENTO M WHERE M.Empresa = ? AND M.Matriz = ? AND "
        "M.Fecha >= ? AND M.Fecha <= ? AND %1 GROUP BY M.Cuenta, M.Tercero, M.CentroCosto HAVING %2");
    // A date in a select list takes its type from a cast on PostgreSQL.
    const QString fecha = crudo.motorCrudo() == Motor::PostgreSQL ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?");
    const QString lineasDe = QStringLiteral(
        "SELECT ?, ?, ?, '1', 'BENCH', ROW_NUMBER() OVER (ORDER BY G.Cuenta, G.Tercero, G.CentroCosto), G.Cuenta, %4, '*', "
        "?, G.Tercero, G.CentroCosto, CASE WHEN (%1) > 0 THEN (%1) ELSE 0 END, CASE WHEN (%1) < 0 THEN -(%1) ELSE 0 END, "
        "CASE WHEN (%2) > 0 THEN (%2) ELSE 0 END, CASE WHEN (%2) < 0 THEN -(%2) ELSE 0 END, ?, CURRENT_TIMESTAMP FROM (%3) G")
                              .replace(QStringLiteral("%4"), fecha);
    const QString textoCierre = QStringLiteral("CIERRE DEL EJERCICIO %1/%2")
                                    .arg(f.fechaInicial.toString(QStringLiteral("dd/MM/yyyy")),
                                         f.fechaFinal.toString(QStringLiteral("dd/MM/yyyy")));
    const QDate apertura = f.fechaFinal.addDays(1);
    const QString textoApertura = QStringLiteral("SALDOS INICIALES AL ") + apertura.toString(QStringLiteral("dd/MM/yyyy"));
    const int cerrar = crudo.preparar(columnas + lineasDe.arg(QStringLiteral("-G.Saldo"), QStringLiteral("0"),
                                                              grupo.arg(QStringLiteral("M.Cuenta >= ? AND M.Cuenta < ?"),
                                                                        QStringLiteral("SUM(M.ValorDebito) <> SUM(M.ValorCredito)"))));
    const int resultado = crudo.preparar(
        columnas + QStringLiteral("SELECT ?, ?, '099', '1', 'BENCH', MAX(Linea) + 1, CASE WHEN SUM(ValorCredito) - "
                                  "SUM(ValorDebito) > 0 THEN ? ELSE ? END, ") + fecha + QStringLiteral(", '*', ?, '*', '*', CASE WHEN SUM(ValorCredito) "
                                  "> SUM(ValorDebito) THEN SUM(ValorCredito) - SUM(ValorDebito) ELSE 0 END, CASE WHEN "
                                  "SUM(ValorDebito) > SUM(ValorCredito) THEN SUM(ValorDebito) - SUM(ValorCredito) ELSE 0 "
                                  "END, 0, 0, ?, CURRENT_TIMESTAMP FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                                  "TipoComprobante = '099' AND NumeroComprobante = '1'"));
    const int abrir = crudo.preparar(columnas + lineasDe.arg(QStringLiteral("G.Saldo"), QStringLiteral("G.SaldoUS"),
                                                             grupo.arg(QStringLiteral("(M.Cuenta < ? OR M.Cuenta >= ?)"),
                                                                       QStringLiteral("SUM(M.ValorDebito) <> SUM(M.ValorCredito) "
                                                                                      "OR SUM(M.DebitoUS) <> SUM(M.CreditoUS)"))));
    const int numerar = crudo.preparar(QStringLiteral(
        "INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Ano, Diciembre, Enero) VALUES (?, ?, ?, ?, ?, ?)"));
    const int periodo = crudo.preparar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES (?, ?, ?)"));
    const int ano = crudo.preparar(QStringLiteral("UPDATE EMPRESA SET Ano = ? WHERE Codigo = ? AND CodigoMatriz = ?"));
    const QString doc = f.fechaFinal.toString(QStringLiteral("yyyyMM")), docApertura = apertura.toString(QStringLiteral("yyyyMM"));
    const banco::Crudo::Valores vCerrar = crudo.valores({kEmpresa, kEmpresa, QStringLiteral("099"), f.fechaFinal, doc, textoCierre,
                                                         kEmpresa, kEmpresa, f.fechaInicial, f.fechaFinal, QStringLiteral("4"),
                                                         QStringLiteral("8")});
    const banco::Crudo::Valores vResultado =
        crudo.valores({kEmpresa, kEmpresa, QStringLiteral("30000001"), QStringLiteral("30000000"), f.fechaFinal, doc, textoCierre,
                       kEmpresa, kEmpresa});
    const banco::Crudo::Valores vAbrir = crudo.valores({kEmpresa, kEmpresa, QStringLiteral("999"), apertura, docApertura,
                                                        textoApertura, kEmpresa, kEmpresa, f.fechaInicial, f.fechaFinal,
                                                        QStringLiteral("4"), QStringLiteral("8")});
    const banco::Crudo::Valores vNumero099 = crudo.valores({QStringLiteral("099"), kEmpresa, kEmpresa, kAno, 1, 0});
    const banco::Crudo::Valores vNumero999 = crudo.valores({QStringLiteral("999"), kEmpresa, kEmpresa, kAno + 1, 0, 1});
    const banco::Crudo::Valores vAno = crudo.valores({kAno, kEmpresa, kEmpresa});
    const banco::Crudo::Valores vPeriodo = crudo.valores({kEmpresa, kEmpresa, kAno + 1});
    // One run of the program first, for the lines it writes.
    programa();
    const qint64 escritas = c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante IN ('099', '999')")).toLongLong();
    std::printf("the closing writes %lld lines (the '099' voucher and the next year's '999')\n\n", static_cast<long long>(escritas));
    const auto raw = [&] {
        crudo.orden("BEGIN");
        crudo.correr(numerar, vNumero099);
        crudo.correr(cerrar, vCerrar);
        crudo.correr(resultado, vResultado);
        crudo.correr(periodo, vPeriodo);
        crudo.correr(numerar, vNumero999);
        crudo.correr(abrir, vAbrir);
        crudo.correr(ano, vAno);
        crudo.orden("COMMIT");
    };
    // The raw side's result is the program's: the same lines.
    {
        reabrir(c);
        raw();
        const qint64 crudas = c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante IN ('099', '999')")).toLongLong();
        if (crudas != escritas)
            banco::fallar(QStringLiteral("el lado crudo escribió %1 líneas y el programa %2").arg(crudas).arg(escritas));
    }
    banco::encabezado(QStringLiteral("year-end closing over %1 ledger lines, 600 accounts; the raw side makes the same "
                                     "lines by INSERT ... SELECT from the same aggregates")
                          .arg(lineas),
                      rondas);
    const banco::Comparacion k = banco::comparar("year-end closing", rondas, [&] { reabrir(c); }, programa, raw, meta);
    reabrir(c);
    c.cerrar();
    std::printf("\n");
    m.programa = k.capa;
    m.crudo = k.crudo;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int lineas = banco::tamano(50000);
        const int rondas = banco::rondas(3);
        const Medida chico = medirTamano(lineas, rondas, "bench_cierre_a", 0);
        const Medida grande = medirTamano(lineas * 10, rondas, "bench_cierre_b", 2.0);
        banco::encabezadoCrecimiento("ledger lines", lineas);
        bool crece = banco::crecimiento("exchange difference", chico.cambio, grande.cambio, chico.cambioCrudo, grande.cambioCrudo);
        crece = banco::crecimiento("year-end closing", chico.programa, grande.programa, chico.crudo, grande.crudo) && crece;
        const bool razon = grande.crudo > 0 && grande.programa / grande.crudo <= 2.0;
        return banco::salida(crece && razon);
    });
}
