// The counterpart editor on a counterpart voucher of 1,000 lines: one save
// of a line split over three cost centres with its ISLR and IVA rows,
// reload of the lines and totals included (what the user waits for after
// Enter in the credit), against the same statements on the engine's C
// interface (bench/comun.h). Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LIBRANTA_BENCH_ROWS=1000 ./build/bench/bench_consolidacion

#include <QCoreApplication>
#include <QElapsedTimer>

#include "consolidation/modeloconsolidacion.h"
#include "bench/comun.h"
#include "database/conexion.h"
#include "database/migraciones.h"
#include "services/mensajes.h"

using namespace lib;

namespace {

// Fills the new database with what one save needs: the two companies, voucher type '050', the
// accounts and their tax settings, and then n lines of the counterpart voucher. The keys written
// here ('S-1', LineaPertenece 7, account '2101001', 'J-1000', concept '001') are repeated as
// literals in main, so a change in one place has to be made in the other.
void sembrar(Conexion& c, int n)
{
    c.ejecutarGuion(QStringLiteral(
        "INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, CuentaPorCobrar) VALUES "
        "('J-1', 'CASA MATRIZ', 1, 'J-1', 12, 2025, '1105001'), ('S-1', 'SUCURSAL', 0, 'J-1', 12, 2025, '1105002');\n"
        "INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, RetencionIVA, Consolidacion, Status) "
        "VALUES ('050', 'CONSOLIDACION', 1, 1, 1, 1);\n"
        "INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('A', 'A'), ('B', 'B'), ('C', 'C');\n"
        "INSERT INTO PARAMETRO (CantDigCuenta, AplicaRetBase, PorcRetIVA) VALUES (7, 1, 75);\n"
        "INSERT INTO TERCERO (Codigo, Nombre, TipoPersona, TipoRegimen, SujetoAReteFuente, SujetoAReteIVA) "
        "VALUES ('J-1000', 'PROVEEDOR', 0, '1', 1, 1);\n"));
    // Inserts a level 5 account with each column named in `flags` set to 1. The values are counted
    // from the commas: the five names given for 2101001 hold four commas, so ", 1" is repeated 4 +
    // 1 = 5 times. Empty flags are handled apart, because zero commas would still yield one value
    // with no column to match it.
    auto cuenta = [&](const QString& codigo, const QString& flags) {
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre%1) "
                                  "VALUES (?, ?, '1', 5, 0%2)")
                       .arg(flags.isEmpty() ? QString() : QStringLiteral(", ") + flags,
                            flags.isEmpty() ? QString() : QStringLiteral(", 1").repeated(int(flags.count(u',')) + 1)),
                   {codigo, QStringLiteral("CUENTA ") + codigo});
    };
    cuenta(QStringLiteral("1101001"), QString());
    // The receivable account of 'S-1' (its CuentaPorCobrar above) and also the account of the
    // voucher's first line.
    cuenta(QStringLiteral("1105002"), QStringLiteral("Consolidacion"));
    cuenta(QStringLiteral("2201001"), QString());
    cuenta(QStringLiteral("2202001"), QString());
    // The account the benchmark keys. It is the one account here with the third-party, document,
    // ISLR, IVA and cost-centre flags together, so a single line exercises all of them.
    cuenta(QStringLiteral("2101001"), QStringLiteral("ManejaTerc, ManejaDoc, ManejaReteFuente, ManejaRetIVA, CentroDeCosto"));
    // Ties concept '001' to account 2101001 and names 2201001, created above, as its withholding
    // account for both PJ and PN.
    c.ejecutarGuion(QStringLiteral(
        "INSERT INTO CONCEPTORET (Codigo, Descripcion, BasePJ, BasePN, DeduccionPJ, DeduccionPN, PorcentajePJ, "
        "PorcentajePN, AliasCodigoPJ, AliasCodigoPN, CuentaRetencionPJ, CuentaRetencionPN) VALUES "
        "('001', 'HONORARIOS', 250000, 100000, 0, 0, 5.00, 3.00, 'H-PJ', 'H-PN', '2201001', '2201001');\n"
        "INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES ('2101001', '001');\n"));
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaRetIVA = '2202001' WHERE Codigo = '2101001'"));
    // The shares add up to the whole line: 33 + 33 + 34 = 100.
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                              "('2101001', 'A', 33), ('2101001', 'B', 33), ('2101001', 'C', 34)"));
    // The rate has no end date and starts on 1 January 2026, so it covers the month the editor
    // works in, March 2026.
    c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, FechaHasta, Impuesto, Impuesto2) "
                              "VALUES (?, NULL, 16, 8)"),
               {QDate(2026, 1, 1)});
    // One transaction around the n inserts, so that seeding does not pay for a commit per line.
    Transaccion t(c);
    const QString sql = QStringLiteral(
        "INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, Linea, GrupoLinea, Cuenta, "
        "Fecha, ValorDebito, ValorCredito, Usuario, LineaPertenece, Descripcion, Tipo) "
        "VALUES ('J-1', 'J-1', 'S-1', 'J-1', '050', ?, ?, ?, ?, ?, ?, 'ANA', 7, ?, ?)");
    for (int i = 1; i <= n; ++i)
        c.ejecutar(sql, {i, i, i == 1 ? QStringLiteral("1105002") : QStringLiteral("1101001"), QDate(2026, 3, 10),
                         QVariant::fromValue(Monto::centimos(i % 2 ? 0 : 1000 + i)),
                         QVariant::fromValue(Monto::centimos(i % 2 ? 1000 + i : 0)),
                         QStringLiteral("Línea %1 del comprobante de consolidación").arg(i), i == 1 ? 1 : 0});
    t.confirmar();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int n = banco::tamano(1000);
        const int rondas = banco::rondas(21);
        banco::BaseNueva base("bench_consolidacion");
        Conexion c(QStringLiteral("bench-consolidacion"));
        base.abrir(c);
        sembrar(c, n);
        Mensajes::modoPrueba();
        banco::Crudo crudo(base.parametros());

        // The session the editor would run in. March 2026 has to agree with the seeded lines,
        // dated 10 March.
        ContextoConsolidacion x;
        x.EmpresaActual = x.MatrizActual = QStringLiteral("J-1");
        x.UsuarioActual = QStringLiteral("ANA");
        x.MesProceso = 3;
        x.AnoProceso = 2026;
        x.AgenteRetencionEmpresa = 1;
        InteraccionConsolidacion io;
        // The lookups answer with their single row, as the list does.
        io.catalogo = [&c](const QString& sql, const QStringList& v) {
            // 'SinMsj' arrives among the lookup's values but is not a parameter of the query, so
            // it is dropped before binding.
            QVariantList valores;
            for (const QString& s : v)
                if (s != QLatin1String("SinMsj"))
                    valores << s;
            // The answer has one text per column whatever is found. No row and several rows both
            // give empty texts, so an ambiguous lookup never picks a row.
            const Recordset r = c.consultar(sql, valores);
            QStringList fila;
            for (int k = 0; k < r.columnas(); ++k)
                fila << (r.cantidad() == 1 ? r.valor(0, k).toString() : QString());
            return fila;
        };
        // Declared outside the lambdas because preparar builds the editor and guardar uses it. It
        // is null until preparar has run once.
        std::unique_ptr<ModeloConsolidacion> m;
        // Every round saves into the same voucher: the rows a save wrote
        // are removed, and the line is keyed again, before the next.
        auto preparar = [&] {
            // The seeded lines are numbered 1 to n, so a higher number marks a row added by a
            // save. Without this the voucher would grow every round and later rounds would reload
            // more lines than earlier ones.
            c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION WHERE Linea > ?"), {n});
            m = std::make_unique<ModeloConsolidacion>(c, x, io);
            m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
            // Company and parent line select the seeded voucher: they match its Empresa and
            // LineaPertenece columns, and are set before the editor opens.
            m->EmpresaDestino = QStringLiteral("S-1");
            m->LineaRegistro = 7;
            Resultado r;
            if (!m->abrir(r))
                banco::fallar(QStringLiteral("el editor no abrió: ") + r.mensaje());
            // Keys the line in the order a user would, with Enter after the account, third party,
            // concept and document type. The number and the debit are set without it, and the save
            // is left to guardar so that keying stays out of the measured step.
            m->Nuevo();
            m->fijarTexto(Campo::Cuenta, QStringLiteral("2101001"));
            m->Enter(Campo::Cuenta);
            m->fijarTexto(Campo::Tercero, QStringLiteral("J-1000"));
            m->Enter(Campo::Tercero);
            m->fijarTexto(Campo::Concepto, QStringLiteral("001"));
            m->Enter(Campo::Concepto);
            m->fijarTexto(Campo::TipoDocumento, QStringLiteral("FC"));
            m->Enter(Campo::TipoDocumento);
            m->fijarTexto(Campo::NumeroDocumento, QStringLiteral("A-1"));
            m->fijarTexto(Campo::Debito, QStringLiteral("10000"));
        };
        qsizetype filas = 0;
        // The measured step. A refused save stops the benchmark, since its time would mean
        // nothing. The line count is read after the save, so it includes the rows just written.
        auto guardar = [&] {
            const Resultado g = m->Guardar();
            if (!g.ok())
                banco::fallar(QStringLiteral("no se guardó: ") + g.mensaje());
            filas = m->lineas().size();
        };
        // The script below is built from guardar, which needs an open editor with a line keyed.
        preparar();
        banco::Guion g(crudo, c, guardar);
        banco::encabezado(QStringLiteral("the counterpart editor on a counterpart voucher of %1 lines").arg(n), rondas);
        // The limit of 1.5 times the raw side is given here and tested again for the exit status
        // below; the two must be changed together.
        const banco::Comparacion k = banco::comparar("save of a split line with ISLR and IVA, reload and totals", rondas,
                                                     preparar, guardar, [&] { g.correr(); }, 1.5);
        std::printf("\n%lld rows after a save\n", static_cast<long long>(filas));
        m.reset();
        return banco::salida(k.razon() <= 1.5);
    });
}
