// The monthly inflation adjustment and depreciation (assets/ajusteinflacion.h)
// of N fixed assets and of 10 N, each over its own ledger: every asset
// bought in January on one of four asset accounts (its two purchase
// lines), twenty other lines per asset over the quarter, January and
// February already run; March is timed. Beside it the raw work on the
// engine's C interface: the grouped read of the assets with their months
// and cost, the read of their previous rows and of their accounts' links,
// and the insert of the same asset rows, ledger lines and month key, in one
// transaction. Each round starts from February closed (March's rows
// deleted, untimed). Goal: from N to 10 N the month grows at most 1.5
// times as much as its raw work (it grows linearly).
//
//   LIBRANTA_BENCH_ROWS=500   assets of the smaller size
//   LIBRANTA_BENCH_RUNS=3

#include <QDate>

#include "assets/ajusteinflacion.h"
#include "bench/crecimiento.h"
#include "company/controlajuste.h"
#include "database/conexion.h"
#include "database/movimiento.h"

using namespace lib;

namespace {

// Seeds a new database with assets and their quarter of ledger lines, runs January and February
// through the program, and then times March on two sides. The program side is the lambda around
// mes(); the raw side is a set of prepared statements plus the very rows one March run wrote, read
// back beforehand. Both sides write the same tables, so deshacerMarzo has to clear March before
// either can run again. medirTamano does all this for one size on its own database, and main sets
// the figures of two sizes against each other.
const QString kEmpresa = QStringLiteral("J-1");
// Asset i takes entry i % 4, both in its ACTIVOFIJO row and in its purchase line. The two choices
// must agree, because the raw read joins an asset's cost on serial and account together.
const QStringList kTiposActivo{QStringLiteral("152405"), QStringLiteral("152410"), QStringLiteral("152415"),
                               QStringLiteral("152420")};
// Gives the expense accounts 510000 to 510039. The seeding of accounts and the choice of account
// for the ledger lines both depend on it, so no line names an account that was not created.
constexpr int kGastos = 40;

// With `activo` the account also gets its flags and the six links to the accounts for adjustment,
// expense and accumulated depreciation. Those links name 152499, 470505, 516005, 159205 and
// 159299, which sembrar creates as plain accounts; a link changed here needs its account there.
void cuenta(Conexion& c, const QString& codigo, bool activo = false)
{
    if (!activo) {
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status) "
                                  "VALUES (?, ?, '0', 4, 0, 1)"),
                   {codigo, QStringLiteral("CUENTA ") + codigo});
        return;
    }
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status, ActivoFijo, "
                              "AjusteInflacion, CuentaAjuste, CuentaCorrMonetAjust, CuentaGastos, CuentaDepAcumulada, "
                              "CuentaDepAcumuladaAjus, CuentaCorrMonetAjustDep) VALUES (?, ?, '0', 4, 0, 1, 1, 1, '152499', "
                              "'470505', '516005', '159205', '159299', '470505')"),
               {codigo, QStringLiteral("ACTIVO ") + codigo});
}

void sembrar(Conexion& c, int activos)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) VALUES (?, 'BENCH', 1, ?, 12, 2019)"),
               {kEmpresa, kEmpresa});
    // Ledger lines that belong to no asset carry the serial '*', and this row is its counterpart.
    // Its Status 0 and its serial both keep it out of the raw read, whose row count must equal the
    // number of assets.
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, Status) VALUES (?, ?, '*', 0)"), {kEmpresa, kEmpresa});
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('BENCH', 'BENCH', 1)"));
    for (const QString& k : kTiposActivo)
        cuenta(c, k, true);
    for (const char* k : {"110505", "152499", "159205", "159299", "310505", "360505", "361005", "470505", "516005"})
        cuenta(c, QLatin1String(k));
    for (int k = 0; k < kGastos; ++k)
        cuenta(c, QStringLiteral("51%1").arg(k, 4, 10, QLatin1Char('0')));
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, AjustePorInflacion, Depreciacion, AjusteDifCambio) "
                              "VALUES ('001', 'DIARIO', 0, 0, 0), ('AJI', 'AJUSTE POR INFLACION', 1, 0, 0), "
                              "('DEP', 'DEPRECIACION', 0, 1, 0)"));
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (UtilidadEjercicio, PerdidaEjercicio, CierreAjusteInflacion) "
                              "VALUES ('360505', '361005', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES (?, ?, 2020)"), {kEmpresa, kEmpresa});
    const char* ipc[] = {"2.00", "1.50", "1.00"};
    for (int m = 1; m <= 3; ++m)
        c.ejecutar(QStringLiteral("INSERT INTO IPC (Ano, Mes, Porcentaje) VALUES (2020, ?, ?)"), {m, QLatin1String(ipc[m - 1])});
    c.escribirLote(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, FechaAdq, MesDepreciacion, "
                                  "Descripcion, Status) VALUES (?, ?, ?, ?, ?, 60, 'EQUIPO', 1)"),
                   activos, [&](qint64 i, QVariantList& v) {
                       // Serials start at EQ-000000 and are padded to six digits, so their text
                       // order is also their numeric order. The purchase line builds the same
                       // serial from the asset's index.
                       v = {kEmpresa, kEmpresa, QStringLiteral("EQ-%1").arg(i, 6, 10, QLatin1Char('0')),
                            kTiposActivo[int(i % kTiposActivo.size())], QDate(2020, 1, 15)};
                   });
    // Per asset: its purchase (two lines), then twenty expense lines in
    // pairs against the cash over the quarter.
    constexpr int kPorActivo = 22;
    c.escribirLote(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha, ValorDebito, ValorCredito, Serial, TipoMovActivo) VALUES (?, ?, "
                                  "'001', ?, 'BENCH', ?, ?, ?, ?, ?, ?, ?)"),
                   qint64(activos) * kPorActivo, [&](qint64 i, QVariantList& v) {
                       const qint64 a = i / kPorActivo;
                       const int k = int(i % kPorActivo);
                       // Ranges from 100000 to 196000 and repeats every 97 assets; asset 100 gets
                       // 103000. It depends on the asset alone, so the purchase's debit and credit
                       // are equal.
                       const qlonglong monto = 100000 + (a % 97) * 1000;
                       const bool debe = k % 2 == 0;
                       // Only the debit, k = 0, carries the asset's serial and movement type 1.
                       // The cash credit goes under '*', so it never reduces the cost summed for
                       // the asset.
                       if (k < 2) {
                           v = {kEmpresa, kEmpresa, QString::number(a + 1), k + 1,
                                k == 0 ? kTiposActivo[int(a % kTiposActivo.size())] : QStringLiteral("110505"),
                                QDate(2020, 1, 15), debe ? monto : 0, debe ? 0 : monto,
                                k == 0 ? QStringLiteral("EQ-%1").arg(a, 6, 10, QLatin1Char('0')) : QStringLiteral("*"),
                                k == 0 ? 1 : 0};
                           return;
                       }
                       // The month follows k % 3, so of an asset's twenty lines seven fall in
                       // January, six in February and seven in March. The day stays within 1 to
                       // 28, valid in each of the three months.
                       v = {kEmpresa, kEmpresa, QString::number(a + 1), k + 1,
                            debe ? QStringLiteral("51%1").arg(int((a + k) % kGastos), 4, 10, QLatin1Char('0'))
                                 : QStringLiteral("110505"),
                            QDate(2020, 1 + k % 3, 1 + int(a % 28)), debe ? 5000 : 0, debe ? 0 : 5000,
                            QStringLiteral("*"), 0};
                   });
    t.confirmar();
}

// Runs one month of 2020 with the value the program itself finds for it. A result that is not a
// success goes to banco::fallar with the month, message and detail, so a refused month does not
// pass for a quick one.
bool mes(Conexion& c, int m)
{
    AjusteYDepreciacion a(c, kEmpresa, kEmpresa, QStringLiteral("BENCH"));
    const Resultado r = a.ejecutar({2020, m}, *a.valorDelMes({2020, m}));
    if (!r)
        banco::fallar(QStringLiteral("el mes %1 no se ajustó: %2 %3").arg(m).arg(r.mensaje(), r.detalle()));
    return true;
}

// February closed again: March's rows gone.
void deshacerMarzo(Conexion& c)
{
    Transaccion t(c);
    // The type filter spares the seeded expense lines of March, and the date spares the adjustment
    // vouchers of January and February, which March builds on.
    c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE TipoComprobante IN ('AJI', 'DEP') AND Fecha >= ?"), {QDate(2020, 3, 1)});
    c.ejecutar(QStringLiteral("DELETE FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Fecha >= ?"), {QDate(2020, 3, 1)});
    c.ejecutar(QStringLiteral("DELETE FROM CONTROLAJUSTE WHERE Ano = 2020 AND Mes = 3"));
    // Only March's counter goes back to zero; the counters of the earlier months share the row and
    // must stay.
    c.ejecutar(QStringLiteral("UPDATE CORRCOMPROBANTE SET Marzo = 0 WHERE CodigoComprobante IN ('AJI', 'DEP')"));
    t.confirmar();
}

// The two sides' figures for one size, taken from the comparison's `capa` and `crudo`.
struct Medida {
    double programa = 0, crudo = 0;
};

Medida medirTamano(int activos, int rondas, const char* nombre)
{
    banco::BaseNueva base(nombre);
    Conexion c(QStringLiteral("bench"));
    base.abrir(c);
    sembrar(c, activos);
    // Gathers statistics once the tables are full, so that the engine plans its queries for the
    // real row counts and not for empty tables.
    c.ejecutar(QStringLiteral("ANALYZE"));
    // These two runs must come before March: they leave the earlier asset rows that leerAnteriores
    // looks up and that the Meses count is taken from.
    mes(c, 1);
    mes(c, 2);
    banco::Crudo crudo(base.parametros());
    const auto programa = [&] { mes(c, 3); };

    // The rows one March writes, read back once for the raw side.
    programa();
    const QDate marzo(2020, 3, 1);
    // Both sets have to be read while March's rows are still in the tables, since the first
    // deshacerMarzo deletes them. Afterwards insertar() is what puts them back on the raw side.
    banco::FilasCrudas<DatosMovAjusteDeprec> filas(crudo, c, columnasMovAjusteDeprec(), QStringLiteral("WHERE Fecha >= ?"), {marzo});
    banco::FilasCrudas<LineaMovimiento> lineas(crudo, c, columnasMovimiento(),
                                               QStringLiteral("WHERE TipoComprobante IN ('AJI', 'DEP') AND Fecha >= ?"), {marzo});
    const QString e = kEmpresa;
    // Each joined subquery is grouped by its join keys, so the joins cannot multiply an asset's
    // row. They are LEFT joins, so an asset without previous rows still comes out, with 0 months.
    // Cost is debits less credits on the asset's own account up to the end of the month: 100000
    // for asset 0.
    const int leerActivos = crudo.preparar(QStringLiteral(
        "SELECT A.Serial, A.TipoActivo, A.FechaAdq, A.MesDepreciacion, A.Descripcion, COALESCE(D.Meses, 0), K.Costo "
        "FROM ACTIVOFIJO A LEFT JOIN (SELECT Serial, COUNT(*) AS Meses FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND "
        "Matriz = ? GROUP BY Serial) D ON D.Serial = A.Serial LEFT JOIN (SELECT M.Serial, M.Cuenta, SUM(M.ValorDebito) - "
        "SUM(M.ValorCredito) AS Costo FROM MOVIMIENTO M WHERE M.Empresa = ? AND M.Matriz = ? AND M.Cuenta IN (SELECT "
        "T.TipoActivo FROM ACTIVOFIJO T WHERE T.Empresa = ? AND T.Matriz = ?) AND M.TipoDocumento <> 'AJ' AND M.Fecha <= ? "
        "GROUP BY M.Serial, M.Cuenta) K ON K.Serial = A.Serial AND K.Cuenta = A.TipoActivo WHERE A.Empresa = ? AND "
        "A.Matriz = ? AND A.Serial <> '*' AND A.Status = 1 AND (A.FechaAdq IS NULL OR A.FechaAdq <= ?) ORDER BY A.Serial"));
    // The inner query finds each serial's latest date and the outer one fetches the whole row for
    // it. The strict `<` against 1 March keeps March's own rows from counting as previous ones.
    const int leerAnteriores = crudo.preparar(QStringLiteral(
        "SELECT * FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND (Serial, Fecha) IN (SELECT Serial, "
        "MAX(Fecha) FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Fecha < ? GROUP BY Serial)"));
    // Filtering with IN instead of a join returns an account once, however many assets name it.
    const int leerEnlaces = crudo.preparar(QStringLiteral(
        "SELECT Codigo, CuentaAjuste, CuentaCorrMonetAjust, CuentaGastos, CuentaDepAcumulada, CuentaDepAcumuladaAjus, "
        "CuentaCorrMonetAjustDep FROM CUENTACONTABLE WHERE Codigo IN (SELECT TipoActivo FROM ACTIVOFIJO WHERE Empresa = ? "
        "AND Matriz = ?)"));
    const int clave = crudo.preparar(
        QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES (?, ?, 2020, 3, ?)"));
    const QDate hasta(2020, 3, 31);
    // Values bind by position: three company and parent pairs for the subqueries, the month's end
    // for the cost, the pair for the outer query, and the month's end again for the purchase date.
    const banco::Crudo::Valores vActivos = crudo.valores({e, e, e, e, e, e, hasta, e, e, hasta});
    const banco::Crudo::Valores vAnteriores = crudo.valores({e, e, e, e, marzo});
    const banco::Crudo::Valores vEnlaces = crudo.valores({e, e});
    // Takes the type from the key the program has just written, so the raw side inserts an
    // identical one. It must be read before March is undone.
    const QString tipoAjuste = c.valor(QStringLiteral("SELECT TipoAjuste FROM CONTROLAJUSTE WHERE Ano = 2020 AND Mes = 3")).toString();
    const banco::Crudo::Valores vClave = crudo.valores({e, e, tipoAjuste});
    const auto raw = [&] {
        crudo.orden("BEGIN");
        crudo.correr(clave, vClave);
        // Guards the comparison: a read that lost or repeated assets would no longer be the work
        // the program does.
        if (crudo.correr(leerActivos, vActivos).filas != activos)
            banco::fallar(QStringLiteral("la lectura cruda de los activos no dio un activo por fila"));
        crudo.correr(leerAnteriores, vAnteriores);
        crudo.correr(leerEnlaces, vEnlaces);
        filas.insertar();
        lineas.insertar();
        crudo.orden("COMMIT");
    };
    std::printf("%d assets, %lld asset rows and %lld ledger lines written a month\n", activos,
                static_cast<long long>(filas.cantidad()), static_cast<long long>(lineas.cantidad()));
    banco::encabezado(QStringLiteral("March's adjustment and depreciation of %1 assets over %2 ledger lines")
                          .arg(activos)
                          .arg(c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")).toLongLong()),
                      rondas);
    const banco::Comparacion k =
        banco::comparar("month of depreciation (program) / grouped reads and the same rows inserted (raw)", rondas,
                        [&] { deshacerMarzo(c); }, programa, raw);
    // The last round leaves March written, so the database is put back to February closed before
    // the connection ends.
    deshacerMarzo(c);
    c.cerrar();
    std::printf("\n");
    return {k.capa, k.crudo};
}

} // namespace

// By default the sizes are 500 and 5000 assets, which means 11,000 and 110,000 seeded ledger
// lines. Each size has its own database name, and the growth check decides the exit value.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int activos = banco::tamano(500);
        const int rondas = banco::rondas(3);
        const Medida chico = medirTamano(activos, rondas, "bench_activos_a");
        const Medida grande = medirTamano(activos * 10, rondas, "bench_activos_b");
        banco::encabezadoCrecimiento("assets", activos);
        const bool met = banco::crecimiento("month of depreciation", chico.programa, grande.programa, chico.crudo, grande.crudo);
        return banco::salida(met);
    });
}
