// The year-end closing (assets/cierreejercicio.h) over a generated year:
// two-line vouchers (1,000,000 MOVIMIENTO lines by default) over 600
// detail accounts, classes 1 to 6 (4 to 6 the results), one company,
// against the raw work on the engine's C interface: the two aggregates of
// the same balances (the year's results; then the balance sheet) and the
// insert of the same closing and opening lines, in one transaction. Each
// round starts from the open year (the closing's rows deleted, untimed).
//
//   LIBRANTA_BENCH_ROWS=1000000   lines to generate
//   LIBRANTA_BENCH_RUNS=5

#include <QDate>
#include <QRandomGenerator>

#include "assets/cierreejercicio.h"
#include "bench/comun.h"
#include "database/conexion.h"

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
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (UtilidadEjercicio, PerdidaEjercicio) VALUES ('30000000', '30000001')"));
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, Tributario) VALUES "
                              "('G200000031', 'SENIAT', '', 0, '1', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES (?, ?, ?)"), {kEmpresa, kEmpresa, kAno});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    const QStringList cu = cuentas();
    QRandomGenerator g(20240101);
    const QDate inicio(kAno, 1, 1);
    const int vouchers = lineas / 2;
    const QString insertar = QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                                            "Usuario, Linea, Cuenta, Fecha, ValorDebito, ValorCredito) VALUES (?, ?, '001', "
                                            "?, 'BENCH', ?, ?, ?, ?, ?)");
    c.escribirLote(insertar, qint64(vouchers) * 2, [&](qint64 i, QVariantList& v) {
        const qint64 n = i / 2;
        const QDate fecha = inicio.addDays(int(n * 366 / vouchers));
        QRandomGenerator r(quint32(n) * 7919u + 17u);
        const qlonglong monto = 100 + r.bounded(1000000);
        const QString cuenta = cu[int(r.bounded(cu.size()) + (i % 2) * 7) % int(cu.size())];
        v = {kEmpresa, kEmpresa, QString::number(n + 1), int(i % 2) + 1, cuenta, fecha, i % 2 ? 0 : monto, i % 2 ? monto : 0};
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int lineas = banco::tamano(1000000);
        const int rondas = banco::rondas(5);
        banco::BaseNueva base("bench_cierre");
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

        CierreEjercicio cierre(c, kEmpresa, kEmpresa, QStringLiteral("BENCH"));
        const FechasCierre f = *cierre.fechas();
        const auto programa = [&] {
            const Resultado r = cierre.ejecutar(f);
            if (!r)
                banco::fallar(QStringLiteral("el cierre no se hizo: ") + r.mensaje() + QLatin1Char(' ') + r.detalle());
        };

        // The raw side: the same two aggregates and the same lines written.
        const QString agregado = QStringLiteral(
            "SELECT M.Cuenta, M.Tercero, M.CentroCosto, SUM(M.ValorDebito) - SUM(M.ValorCredito) FROM MOVIMIENTO M WHERE "
            "M.Empresa = ? AND M.Matriz = ? AND M.Fecha >= ? AND M.Fecha <= ? AND M.Cuenta >= ? AND M.Cuenta < ? GROUP BY "
            "M.Cuenta, M.Tercero, M.CentroCosto HAVING SUM(M.ValorDebito) <> SUM(M.ValorCredito)");
        const int resultados = crudo.preparar(agregado);
        const int balance = crudo.preparar(agregado + QStringLiteral(" OR SUM(M.DebitoUS) <> SUM(M.CreditoUS)"));
        const int insertar = crudo.preparar(QStringLiteral(
            "INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, "
            "ValorDebito, ValorCredito, Descripcion) VALUES (?, ?, ?, '1', 'BENCH', ?, ?, ?, ?, ?, 'CIERRE')"));
        const banco::Crudo::Valores vResultados =
            crudo.valores({kEmpresa, kEmpresa, f.fechaInicial, f.fechaFinal, QStringLiteral("4"), QStringLiteral("8")});
        const banco::Crudo::Valores vBalance =
            crudo.valores({kEmpresa, kEmpresa, f.fechaInicial, f.fechaFinal, QStringLiteral("0"), QStringLiteral("4")});
        // The lines the program writes, in the engine's form before the clock.
        programa();
        std::vector<banco::Crudo::Valores> escritas;
        {
            Recordset r = c.consultar(QStringLiteral("SELECT TipoComprobante, Linea, Cuenta, Fecha, ValorDebito, ValorCredito "
                                                     "FROM MOVIMIENTO WHERE TipoComprobante IN ('099', '999')"));
            for (int i = 0; i < r.cantidad(); ++i)
                escritas.push_back(crudo.valores({kEmpresa, kEmpresa, r.valor(i, 0), r.valor(i, 1), r.valor(i, 2),
                                                  r.valor(i, 3), r.valor(i, 4), r.valor(i, 5)}));
        }
        std::printf("the closing writes %zu lines (the '099' voucher and the next year's '999')\n\n", escritas.size());
        const auto raw = [&] {
            crudo.orden("BEGIN");
            if (crudo.correr(resultados, vResultados).filas < 1 && lineas > 100)
                banco::fallar(QStringLiteral("el agregado de resultados no halló filas"));
            for (size_t i = 0; i < escritas.size() / 2; ++i)
                crudo.correr(insertar, escritas[i]);
            crudo.correr(balance, vBalance);
            for (size_t i = escritas.size() / 2; i < escritas.size(); ++i)
                crudo.correr(insertar, escritas[i]);
            crudo.orden("COMMIT");
        };
        banco::encabezado(QStringLiteral("year-end closing over %1 ledger lines, 600 accounts; the raw side is the two "
                                         "aggregates of the same balances and the insert of the same lines")
                              .arg(lineas),
                          rondas);
        const banco::Comparacion k = banco::comparar("year-end closing", rondas, [&] { reabrir(c); }, programa, raw, 2.0);
        reabrir(c);
        c.cerrar();
        return banco::salida(k.razon() <= 2.0);
    });
}
