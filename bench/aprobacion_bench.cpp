// Approval of a pending voucher of 1,000 lines with one child voucher (two
// counterpart lines in a branch) into the ledger, new and reopened, from
// the confirmation to the commit (AprobacionComprobante::aprobar), against
// the same statements on the engine's C interface (bench/comun.h):
//   LIBRANTA_BENCH_ROWS=1000 LIBRANTA_BENCH_RUNS=21 ./build/bench/bench_aprobacion

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include "bench/comun.h"
#include "bench/diario.h"
#include "database/conexion.h"
#include "journal/aprobacion.h"
#include "database/migraciones.h"

using namespace lib;

namespace {

// Seeds one pending voucher with its child, keeps copies of the tables in two states, and times
// its approval from each state. The tables listed here are the ones copied to M0_ and M1_ and put
// back by restaurar before a run; a table the approval changes has to be in the list, or one round
// would start from what the last one left. The same `aprobar` lambda is timed as the program side
// and handed to the Guion whose correr() is the raw side.
const QStringList kTablas{QStringLiteral("REGISTRO"), QStringLiteral("CONSOLIDACION"), QStringLiteral("MOVIMIENTO"),
                          QStringLiteral("MOVIMIENTO_USUARIOS"), QStringLiteral("CORRCOMPROBANTE")};

// Builds state 0, copies it, and then changes the same rows into state 1 and copies that. The
// order matters: the M0_ copies must exist before the voucher gets its number.
void sembrar(Conexion& c, int n)
{
    // J-1 is the parent company, and S-1 the branch under it that receives the child voucher.
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) VALUES (?, 'EMPRESA', ?, 'J-1', 12, 2025)"),
                   {QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ANA', 'ANA', 1)"));
    Transaccion t(c);
    for (int i = 0; i < 200; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '1', 5, 0)"),
                   {QStringLiteral("1101%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CUENTA %1").arg(i)});
    for (int i = 1; i <= n; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "UsuarioCreador, Linea, GrupoLinea, Cuenta, Fecha, ValorDebito, ValorCredito, Descripcion) "
                                  "VALUES ('J-1', 'J-1', '001', '', 'ANA', 'ANA', ?, ?, ?, ?, ?, ?, ?)"),
                   {i, i, QStringLiteral("1101%1").arg(i % 200, 3, 10, QLatin1Char('0')), QDate(2026, 3, 1 + i % 28),
                    qint64(i % 2 ? 123456 + i : 0), qint64(i % 2 ? 0 : 123456 + i - 1),
                    QStringLiteral("Descripción de la línea %1").arg(i)});
    // The child balances by itself, 5000 on each side. EmpresaC and MatrizC name the company of
    // the voucher it comes from, Empresa and Matriz the branch it is for.
    for (int i = 1; i <= 2; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                                  "NumeroComprobante, Usuario, Linea, Cuenta, Fecha, ValorDebito, ValorCredito) "
                                  "VALUES ('J-1', 'J-1', 'S-1', 'J-1', '001', '', 'ANA', ?, '1101001', ?, ?, ?)"),
                   {i, QDate(2026, 3, 10), qint64(i == 1 ? 5000 : 0), qint64(i == 2 ? 5000 : 0)});
    t.confirmar();
    // Kind 0: the new voucher; kind 1: the same reopened as 001/1 (its
    // posted lines out of the books, its child 001/1 in S-1 kept).
    for (const QString& x : kTablas)
        c.ejecutar(QStringLiteral("CREATE TABLE M0_%1 AS SELECT * FROM %1").arg(x));
    // From here the rows turn into state 1: the pending lines and the child's lines take number 1,
    // as if approved once before.
    c.ejecutar(QStringLiteral("UPDATE REGISTRO SET NumeroComprobante = '1'"));
    c.ejecutar(QStringLiteral("UPDATE CONSOLIDACION SET NumeroComprobante = '1'"));
    // Only the identifying columns, the account and the date are copied; amounts and descriptions
    // keep their column defaults.
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha) SELECT Empresa, Matriz, TipoComprobante, '1', Usuario, Linea, Cuenta, Fecha FROM REGISTRO"));
    // The child's posted lines sit in S-1 and point back to voucher 001/1 of J-1 through the three
    // Consolidacion columns.
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, EmpresaConsolidacion, TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion) "
                              "SELECT Empresa, Matriz, TipoComprobante, '1', Usuario, Linea, Cuenta, Fecha, 'J-1', '001', '1' "
                              "FROM CONSOLIDACION"));
    for (const QString& x : kTablas)
        c.ejecutar(QStringLiteral("CREATE TABLE M1_%1 AS SELECT * FROM %1").arg(x));
}

// Puts the tables into state k, 0 for new or 1 for reopened, in one transaction. `SELECT *` relies
// on the copies having the same columns in the same order, which holds because they were created
// from these tables.
void restaurar(Conexion& c, int k)
{
    Transaccion t(c);
    for (const QString& x : kTablas) {
        c.ejecutar(QStringLiteral("DELETE FROM ") + x);
        // arg() fills the lowest marker first, so k takes %1 and the table name then takes both
        // %2: k = 1 with REGISTRO reads from M1_REGISTRO.
        c.ejecutar(QStringLiteral("INSERT INTO %2 SELECT * FROM M%1_%2").arg(k).arg(x));
    }
    t.confirmar();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int n = banco::tamano(1000);
        const int rondas = banco::rondas(21);
        banco::BaseNueva base("bench_aprobacion");
        Conexion& c = Conexion::principal();
        base.abrir(c);
        sembrar(c, n);
        banco::Crudo crudo(base.parametros());

        ContextoRegistro x = banco::contextoDiario();
        banco::encabezado(QStringLiteral("approval of a voucher of %1 lines + 2 counterpart lines, from the confirmation to "
                                         "the commit").arg(n),
                          rondas);
        for (int k : {0, 1}) {
            auto aprobar = [&] {
                ComprobanteAprobado hecho;
                // A null number asks for the approval of the new voucher, while '1' names the
                // reopened one, matching the rows that state k holds.
                const Resultado res = AprobacionComprobante(c, x).aprobar(
                    {QStringLiteral("001"), k == 0 ? QString() : QStringLiteral("1"), QStringLiteral("ANA"), QDate(2026, 3, 20)},
                    hecho);
                if (!res)
                    banco::fallar(QStringLiteral("no se aprobó: ") + res.mensaje());
            };
            auto preparar = [&] { restaurar(c, k); };
            // The tables must be in state k before `aprobar` is handed to the Guion, since
            // approving needs the pending voucher in place.
            preparar();
            banco::Guion g(crudo, c, aprobar);
            // Both sides share the same preparation, so each one approves from identical tables.
            banco::comparar(k == 0 ? "approve a new voucher" : "approve a reopened voucher", rondas, preparar, aprobar,
                            [&] { g.correr(); });
        }
        c.cerrar();
        return 0;
    });
}
