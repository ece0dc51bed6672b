// Financial statements end to end (ledger read and roll-up, no rendering)
// over a generated ledger: two-line vouchers (1,000,000 MOVIMIENTO lines by
// default) over about 600 accounts in one year, one head company, against
// the raw two-sum query by account over the schema's covering index, and
// against the statements' own statements, on the engine's C interface
// (bench/comun.h).
//
// Each statement runs on one connection as many times as there are rounds
// (20 by default, and once more to record it), so that on PostgreSQL the
// rounds after the fifth show what a prepared statement's generic plan
// would cost: the statements' reads are planned by their values every run
// (lib::Plan), and so is the raw side.
//
//   LIBRANTA_BENCH_ROWS=1000000   lines to generate
//   LIBRANTA_BENCH_RUNS=20

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDate>
#include <QRandomGenerator>

#include "bench/comun.h"

#include "database/conexion.h"
#include "database/migraciones.h"
#include "services/sesion.h"
#include "statements/estados.h"
#include "statements/mayor.h"

using namespace lib;

namespace {

const QString kEmpresa = QStringLiteral("J-12345678-9");
// A leap year, which the 366 days in generar depend on; a change here has to reach that number
// too.
constexpr int kAno = 2024;

QString env(const char* n, const QString& d = {})
{
    const QByteArray v = qgetenv(n);
    return v.isEmpty() ? d : QString::fromLocal8Bit(v);
}
bool postgres() { return banco::motor() == Motor::PostgreSQL; }

ParametrosConexion parametros(const QString& base)
{
    ParametrosConexion p;
    if (!postgres()) {
        p.motor = Motor::SQLite;
        p.baseDatos = base;
        p.crearSiFalta = true;
        return p;
    }
    p.motor = Motor::PostgreSQL;
    p.servidor = env("LIBRANTA_TEST_PGHOST", QStringLiteral("/var/run/postgresql"));
    p.puerto = env("LIBRANTA_TEST_PGPORT", QStringLiteral("5432")).toInt();
    p.usuario = env("LIBRANTA_TEST_PGUSER", QStringLiteral("postgres"));
    p.clave = env("LIBRANTA_TEST_PGPASSWORD");
    p.baseDatos = base;
    return p;
}

// 6 classes x 100 detail accounts of 8 digits, with their parents.
QStringList cuentasDetalle()
{
    QStringList l;
    for (int k = 1; k <= 6; ++k)
        for (int j = 0; j < 100; ++j)
            l << QStringLiteral("%1101%2%3%4")
                     .arg(k)
                     .arg(j / 50 + 1)
                     .arg((j / 10) % 5 + 1, 2, 10, QLatin1Char('0'))
                     .arg(j % 10 + 1, 2, 10, QLatin1Char('0'));
    return l;
}

void sembrarCatalogo(Conexion& c)
{
    Transaccion t(c);
    // Detail accounts share their parents, so the set lets each code be inserted only once.
    QSet<QString> hechos;
    // The prefixes of 1, 2, 4, 6 and 8 digits become levels 1 to 5, each with the one before as
    // its parent. A code 12345678 would give 1, 12, 1234, 123456 and itself, under 0, 1, 12, 1234
    // and 123456. Going from short to long puts every parent in before its children, and only the
    // full code is not marked as a parent.
    for (const QString& d : cuentasDetalle())
        for (int n : {1, 2, 4, 6, 8}) {
            const QString codigo = d.left(n);
            if (hechos.contains(codigo))
                continue;
            hechos.insert(codigo);
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, ?)"),
                       {codigo, QStringLiteral("CUENTA ") + codigo, n == 1 ? QStringLiteral("0") : d.left(n == 2 ? 1 : n - 2),
                        n == 1 ? 1 : n == 2 ? 2 : n == 4 ? 3 : n == 6 ? 4 : 5, n == 8 ? 0 : 1});
        }
    // The company is its own head company, which matches the ledger lines, where both columns
    // carry the same code.
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'BENCH', 1, ?, 12)"),
               {kEmpresa, kEmpresa});
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa, UtilidadEjercicio, PerdidaEjercicio) "
                              "VALUES (8, 'RIF', '31010101', '31010102')"));
    t.confirmar();
}

// One generated line: voucher i, line 1 (debit) or 2 (credit).
struct Linea {
    // One of the two amounts is always zero, and the other is the voucher's amount.
    QByteArray tipo, numero, cuenta, fecha;
    long long debe, haber;
    int linea;
};
// Hands each line to f as it is made, so the ledger is never held whole in memory. Both engines'
// loaders draw from here, and the two lines of a voucher carry the same amount, so debits and
// credits balance in each one.
template <class F>
void generar(int lineas, F&& f)
{
    const QStringList cuentas = cuentasDetalle();
    QVector<QByteArray> cu;
    for (const QString& s : cuentas)
        cu << s.toLatin1();
    // The fixed seed gives the same ledger on every run and on both engines, as long as the draws
    // keep their order: amount, debit account, credit account.
    QRandomGenerator g(20240101);
    const QDate inicio(kAno, 1, 1);
    // Vouchers have two lines, so an odd count loses one: 1,001 gives 1,000 lines.
    const int vouchers = lineas / 2;
    for (int i = 0; i < vouchers; ++i) {
        // Spreads the vouchers evenly over the year in date order. Of 500,000, number 250,000
        // falls on day 183, July 2, and the last on day 365, December 31. The product is taken in
        // 64 bits because an int would overflow beyond some 5.8 million vouchers.
        const QDate fecha = inicio.addDays(int(qint64(i) * 366 / vouchers));
        // The first 300 vouchers get 999 and the last 300 get 099. In between, multiples of three
        // get 030 and the rest 016: i = 300 gives 030, i = 301 gives 016.
        const char* tipo = i < 300 ? "999" : i >= vouchers - 300 ? "099" : (i % 3 ? "016" : "030");
        // From 100 to 1,000,099, since the upper limit is not included; no line is left with both
        // amounts at zero.
        const long long monto = 100 + g.bounded(1000000);
        const QByteArray numero = QByteArray::number(i + 1);
        const QByteArray f8 = fecha.toString(Qt::ISODate).toLatin1();
        f(Linea{tipo, numero, cu[int(g.bounded(cuentas.size()))], f8, monto, 0, 1});
        f(Linea{tipo, numero, cu[int(g.bounded(cuentas.size()))], f8, 0, monto, 2});
    }
}

void insertarSqlite(const QString& archivo, int lineas)
{
    sqlite3* db = nullptr;
    // Turning the disk waits off affects this connection only, not the ones measured later. The
    // whole load is one transaction, so there is a single commit.
    if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        banco::fallar(QStringLiteral("no se abrió la base: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_stmt* st = nullptr;
    // The marker ?1 appears twice, so one bound value fills both the company and its head company.
    sqlite3_prepare_v2(db,
                       "INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, "
                       "Fecha, ValorDebito, ValorCredito) VALUES (?1, ?1, ?2, ?3, 'BENCH', ?4, ?5, ?6, ?7, ?8)",
                       -1, &st, nullptr);
    const QByteArray e = kEmpresa.toLatin1();
    generar(lineas, [&](const Linea& l) {
        // Stays in place for the whole load, so its pointer can be kept; the texts of each line
        // vanish when the callback returns and are copied instead.
        sqlite3_bind_text(st, 1, e.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, l.tipo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, l.numero.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, l.linea);
        sqlite3_bind_text(st, 5, l.cuenta.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, l.fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 7, l.debe);
        sqlite3_bind_int64(st, 8, l.haber);
        if (sqlite3_step(st) != SQLITE_DONE)
            banco::fallar(QStringLiteral("no se insertó la línea: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(st);
    });
    sqlite3_finalize(st);
    // The statistics are gathered after the commit and before any timed query, so the planner
    // knows the table's contents when it chooses an index.
    if (sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr) != SQLITE_OK)
        banco::fallar(QStringLiteral("no se confirmó la carga: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
}

// The caller has to check the status, since a failed attempt also returns a connection object, and
// has to release it with PQfinish either way.
PGconn* conectarPg(const QString& base)
{
    const ParametrosConexion p = parametros(base);
    const char* claves[] = {"host", "port", "user", "password", "dbname", nullptr};
    const QByteArray h = p.servidor.toUtf8(), po = QByteArray::number(p.puerto), u = p.usuario.toUtf8(),
                     pw = p.clave.toUtf8(), d = base.toUtf8();
    const char* valores[] = {h.constData(), po.constData(), u.constData(), pw.constData(), d.constData(), nullptr};
    return PQconnectdbParams(claves, valores, 0);
}

void insertarPg(const QString& base, int lineas)
{
    PGconn* c = conectarPg(base);
    if (PQstatus(c) != CONNECTION_OK)
        banco::fallar(QStringLiteral("PQconnectdbParams: ") + QString::fromUtf8(PQerrorMessage(c)));
    PQclear(PQexec(c, "COPY MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, "
                      "ValorDebito, ValorCredito) FROM STDIN"));
    const QByteArray e = kEmpresa.toLatin1();
    QByteArray buf;
    generar(lineas, [&](const Linea& l) {
        // The values follow the column list of the COPY, so a change in one needs the same change
        // in the other.
        buf += e + '\t' + e + '\t' + l.tipo + '\t' + l.numero + "\tBENCH\t" + QByteArray::number(l.linea) + '\t' + l.cuenta
            + '\t' + l.fecha + '\t' + QByteArray::number(l.debe) + '\t' + QByteArray::number(l.haber) + '\n';
        if (buf.size() > (1 << 20)) {
            PQputCopyData(c, buf.constData(), int(buf.size()));
            buf.clear();
        }
    });
    // Sends what remained below the megabyte limit; without it the last lines would be lost.
    PQputCopyData(c, buf.constData(), int(buf.size()));
    PQputCopyEnd(c, nullptr);
    // The server reports the outcome of the whole COPY in this first result, so a rejected line
    // shows up here and not while sending.
    PGresult* r = PQgetResult(c);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        banco::fallar(QStringLiteral("COPY: ") + QString::fromUtf8(PQresultErrorMessage(r)));
    PQclear(r);
    // The connection takes no new command until the results run out, and the VACUUM comes next.
    while (PGresult* resto = PQgetResult(c))
        PQclear(resto);
    // Besides the statistics, this marks the pages whose rows are visible to everyone, which lets
    // PostgreSQL answer from a covering index without going to the table. It runs outside a
    // transaction because VACUUM is refused inside one.
    PQclear(PQexec(c, "VACUUM ANALYZE MOVIMIENTO"));
    PQfinish(c);
}

double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int lineas = banco::tamano(1000000);
        const int rondas = banco::rondas(20);
        banco::BaseNueva base("bench_estados");
        const QString nombre = base.parametros().baseDatos;
        {
            Conexion c(QStringLiteral("bench-esquema"));
            base.abrir(c);
            sembrarCatalogo(c);
        }
        // Loads through the engine's own interface, after the block above has created the schema
        // and the catalogue. This time is only reported; it takes no part in the comparisons.
        const double carga = segundos([&] { postgres() ? insertarPg(nombre, lineas) : insertarSqlite(nombre, lineas); });
        std::printf("%d lines generated in %.1f s\n", lineas, carga);

        Conexion c(QStringLiteral("bench"));
        c.abrir(base.parametros());
        banco::Crudo crudo(base.parametros());
        Sesion& s = sesion();
        // The session is filled before the parameters are taken from it in desdeSesion. The
        // company has to be the one the lines were generated for, or the reads would find nothing.
        s.EmpresaActual = s.MatrizActual = kEmpresa;
        s.UsuarioActual = QStringLiteral("BENCH");
        ParametrosEstado p = ParametrosEstado::desdeSesion();
        // December of the generated year makes the statements cover the whole ledger.
        p.mes = 12;
        p.ano = QString::number(kAno);
        p.digitosCuenta = 8;

        const auto l = limitesPeriodo(12, kAno, 12);
        const FiltroEmpresa filtro{kEmpresa, kEmpresa, false};
        // What the statements cannot do with less: the debits and the
        // credits of the year by account, over the covering index.
        const QString sumas = QStringLiteral("SELECT Cuenta, CAST(SUM(ValorDebito) AS BIGINT), CAST(SUM(ValorCredito) AS BIGINT) "
                                             "FROM MOVIMIENTO WHERE Matriz = ? AND Empresa = ? AND %1 >= ? AND %1 <= ? GROUP BY Cuenta")
                                  .arg(c.dialecto().sinIndice(QStringLiteral("Fecha")));
        // Prepared once and run in every round. The casts in the query matter on PostgreSQL, where
        // adding up BIGINT values gives numeric; with them both engines return whole numbers.
        const int dosSumas = crudo.preparar(sumas, Plan::PorValores);
        const banco::Crudo::Valores valores = crudo.valores({kEmpresa, kEmpresa, l->FI, l->FF});
        const auto crudas = [&] {
            // A query that found nothing would be a very fast and meaningless rival, so it stops
            // the run. Ledgers of 100 lines or fewer are let through.
            if (crudo.correr(dosSumas, valores).filas < 1 && lineas > 100)
                banco::fallar(QStringLiteral("la suma por cuenta no halló filas"));
        };
        const QString explicar = postgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        // On PostgreSQL the values are written into the text, so the plan shown is the one for
        // these values; on SQLite they are bound as usual.
        const Recordset plan = postgres() ? c.consultar(explicar + Conexion::sqlConValores(sumas, {kEmpresa, kEmpresa, l->FI, l->FF}))
                                          : c.consultar(explicar + sumas, {kEmpresa, kEmpresa, l->FI, l->FF});
        std::printf("\nthe raw two-sum query by account:\n  %s\nits plan:\n", qPrintable(sumas));
        // The readable text is in the last column on both engines: PostgreSQL returns just one,
        // and SQLite puts the detail after its numeric ones.
        for (int i = 0; i < plan.cantidad(); ++i)
            std::printf("  %s\n", qPrintable(plan.valor(i, plan.columnas() - 1).toString()));
        std::printf("\n");

        banco::encabezado(QStringLiteral("financial statements of December over %1 ledger lines; the raw side is the two-sum "
                                         "query by account (\"sums\") or the statements' own statements (\"same\")").arg(lineas),
                          rondas);
        const auto nada = [] {};
        bool cumplidas = true;
        // Runs the same statement through two comparisons. Only the first, against the sums, is
        // held to a target; the second replays through g the statements' own SQL and passes none.
        auto ambos = [&](const char* nombre, const char* mismo, double meta, const std::function<void()>& capa) {
            const banco::Comparacion k = banco::comparar(nombre, rondas, nada, capa, crudas, meta);
            // A target of 0 means the ratio is only shown. With 1.3, a ratio of 1.25 passes and
            // 1.35 fails, and one failure stays to the end because the flag is combined with its
            // earlier value.
            if (meta > 0)
                cumplidas = cumplidas && k.razon() <= meta;
            banco::Guion g(crudo, c, capa);
            banco::comparar(mismo, rondas, nada, capa, [&] { g.correr(); });
        };
        ambos("ledger read, against sums", "ledger read, against the same", 0,
              [&] { leerMayor(c, filtro, *l); });
        // The functions given to ambos hold p by reference and read it when they run, so the level
        // has to be set before each call.
        p.nivel = kNivelDetalle;
        ambos("trial balance, detail, against sums", "trial balance, against the same", 1.3,
              [&] { balanceDePrueba(c, p); });
        p.nivel = kLargoSubcuenta;
        ambos("balance sheet, sub-account, against sums", "balance sheet, against the same", 1.3,
              [&] { balanceGeneral(c, p); });
        // Uses the sub-account level set for the balance sheet; moving this call above that
        // assignment would change what it measures.
        ambos("comparative balance sheet, against sums", "comparative balance sheet, against the same", 0,
              [&] { balanceComparativo(c, p); });
        // Closed while base still exists: base was declared first and so is destroyed last, after
        // both connections.
        c.cerrar();
        return banco::salida(cumplidas);
    });
}
