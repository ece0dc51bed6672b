// Voucher numbering: draws inside the caller's open transaction, and draws
// each with its own transaction and commit, against the same statements
// run on the engine's C interface (prepared once, on a connection opened
// before the clock).
//
//   LIBRANTA_BENCH_ROWS=1000   draws per round
//   LIBRANTA_BENCH_RUNS=11

#include "bench/comun.h"
#include "database/numeracion.h"

using namespace lib;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int n = banco::tamano(1000);
        const int rondas = banco::rondas(11);
        banco::BaseNueva base("bench_numeracion");
        Conexion c(QStringLiteral("bench-numeracion"));
        base.abrir(c);
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, Enero, Febrero, "
                                  "Marzo, Abril, Mayo, Junio, Julio, Agosto, Septiembre, Octubre, Noviembre, Diciembre, Ano, "
                                  "NumeroContinuo) VALUES ('006', 'J-1', 'J-1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2026, 0)"));
        banco::Crudo crudo(base.parametros());
        auto sacar = [&c] {
            if (InicializarComprobante(c, QStringLiteral("006"), QStringLiteral("J-1"), QStringLiteral("J-1"), 2026, 3) < 1)
                banco::fallar(QStringLiteral("número inválido"));
        };
        // Each side's transaction ends inside its round: the counter's row
        // is locked while one is open.
        auto enTransaccion = [&] {
            Transaccion t(c);
            for (int i = 0; i < n; ++i)
                sacar();
            t.revertir();
        };
        auto conConfirmacion = [&] {
            for (int i = 0; i < n; ++i) {
                Transaccion t(c);
                sacar();
                t.confirmar();
            }
        };
        banco::Guion g1(crudo, c, enTransaccion);
        banco::Guion g2(crudo, c, conConfirmacion);
        banco::encabezado(QStringLiteral("%1 voucher number draws per round").arg(n), rondas);
        const auto nada = [] {};
        const banco::Comparacion a = banco::comparar("draws inside one open transaction", rondas, nada, enTransaccion,
                                                     [&] { g1.correr(); }, c.motor() == Motor::PostgreSQL ? 1.5 : 0);
        banco::comparar("draws, each with its transaction and commit", rondas, nada, conConfirmacion, [&] { g2.correr(); });
        std::printf("\none draw inside the transaction: %.1f µs, raw %.1f µs\n", a.capa / n * 1e6, a.crudo / n * 1e6);
        return banco::salida(c.motor() == Motor::SQLite || a.razon() <= 1.5);
    });
}
