// The company data transfer: a company of N ledger lines and one of 10 N
// (LIBRANTA_BENCH_ROWS, default 20,000), each exported from one database and imported into
// another, where the company exists (its rows are replaced), against the
// engine's own dump and load of the same ledger rows: SQLite copies them
// into an attached file and back (INSERT ... SELECT both ways), PostgreSQL with COPY TO a file and COPY FROM it; both delete
// the company's rows in the target first, in one transaction. The other
// transferred tables hold a few rows and are left to the program's side.
// Goals: at 10 N at most 2x the engine's own work; from N to 10 N the
// transfer grows at most 1.5 times as much as the engine's own work
// (linearly).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "bench/crecimiento.h"
#include "database/movimiento.h"
#include "maintenance/transferencia.h"

using namespace lib;

namespace {

const QString kCols = QStringLiteral("Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, "
                                     "TipoDocumento, Documento, Documento2, Documento3, Tercero, CentroCosto, ValorDebito, "
                                     "ValorCredito, TRM, DebitoUS, CreditoUS, Descripcion, GrupoLinea, Serial, TipoMovActivo, "
                                     "FechaCreacion, PorcentajeImpuesto, PorcentajeImpuesto2, EmpresaConsolidacion, "
                                     "TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion, LineaPertenece, Tipo, "
                                     "Conciliado, ConceptoRetencion, Fechadoc");

void poblar(Conexion& c, int lineas)
{
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ExportarConsolidado) VALUES (0)"));
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-1', 'EMPRESA', 1, 'J-1', 12)"));
    const struct { const char* codigo; const char* padre; int nivel; } cuentas[] = {
        {"1", "0", 1}, {"11", "1", 2}, {"1101", "11", 3}, {"110101", "1101", 4}, {"11010101", "110101", 5},
        {"2", "0", 1}, {"21", "2", 2}, {"2101", "21", 3}, {"210101", "2101", 4}};
    for (const auto& a : cuentas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel) VALUES (?, ?, ?, ?)"),
                   {QLatin1String(a.codigo), QLatin1String(a.codigo), QLatin1String(a.padre), a.nivel});
    const QString sql = QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                       "Linea, Cuenta, Fecha, Descripcion, ValorDebito, ValorCredito) "
                                       "VALUES ('J-1', 'J-1', '009', ?, 'ADMIN', ?, ?, ?, 'VENTAS DEL DIA', ?, ?)");
    c.escribirLote(sql, lineas, [](qint64 i, QVariantList& v) {
        const qint64 comprobante = i / 2;
        const bool debito = i % 2 == 0;
        const qlonglong monto = 10000 + comprobante % 977;
        v = {QString::number(comprobante + 1), int(i % 2 + 1), debito ? QStringLiteral("11010101") : QStringLiteral("210101"),
             QDate(2024, 1, 1).addDays(int(comprobante % 366)), debito ? monto : 0LL, debito ? 0LL : monto};
    });
}

// The engine's own dump and load of the company's ledger rows.
void crudoSqlite(banco::Crudo& origen, banco::Crudo& destino, const QString& archivo)
{
    QFile::remove(archivo);
    QFile vacio(archivo);   // an empty file is an empty database (the raw side opens without creating)
    if (!vacio.open(QIODevice::WriteOnly))
        banco::fallar(vacio.errorString());
    vacio.close();
    const QByteArray a = archivo.toUtf8();
    origen.orden(("ATTACH '" + a + "' AS x").constData());
    // Untyped columns, as the transfer file's (the raw connection has no
    // collation of the program's decimal columns).
    origen.orden(("CREATE TABLE x.MOVIMIENTO (" + kCols.toUtf8() + ")").constData());
    origen.orden(("INSERT INTO x.MOVIMIENTO SELECT " + kCols.toUtf8() +
                  " FROM main.MOVIMIENTO WHERE Matriz = 'J-1' AND Empresa = 'J-1'").constData());
    origen.orden("DETACH x");
    destino.orden(("ATTACH '" + a + "' AS x").constData());
    destino.orden("BEGIN");
    destino.orden("DELETE FROM main.MOVIMIENTO WHERE Matriz = 'J-1' AND Empresa = 'J-1'");
    destino.orden(("INSERT INTO main.MOVIMIENTO (" + kCols.toUtf8() + ") SELECT " + kCols.toUtf8() + " FROM x.MOVIMIENTO").constData());
    destino.orden("COMMIT");
    destino.orden("DETACH x");
}

void crudoPg(banco::Crudo& origen, banco::Crudo& destino, const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        banco::fallar(f.errorString());
    PGconn* o = origen.pg();
    PGresult* r = PQexec(o, ("COPY (SELECT " + kCols.toUtf8() +
                             " FROM MOVIMIENTO WHERE Matriz = 'J-1' AND Empresa = 'J-1') TO STDOUT").constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT)
        banco::fallar(QString::fromUtf8(PQerrorMessage(o)));
    PQclear(r);
    char* buf = nullptr;
    int n;
    while ((n = PQgetCopyData(o, &buf, 0)) > 0) {
        f.write(buf, n);
        PQfreemem(buf);
    }
    PQclear(PQgetResult(o));
    f.close();
    PGconn* d = destino.pg();
    destino.orden("BEGIN");
    destino.orden("DELETE FROM MOVIMIENTO WHERE Matriz = 'J-1' AND Empresa = 'J-1'");
    r = PQexec(d, ("COPY MOVIMIENTO (" + kCols.toUtf8() + ") FROM STDIN").constData());
    if (PQresultStatus(r) != PGRES_COPY_IN)
        banco::fallar(QString::fromUtf8(PQerrorMessage(d)));
    PQclear(r);
    if (!f.open(QIODevice::ReadOnly))
        banco::fallar(f.errorString());
    while (!f.atEnd()) {
        const QByteArray bloque = f.read(1 << 20);
        PQputCopyData(d, bloque.constData(), int(bloque.size()));
    }
    PQputCopyEnd(d, nullptr);
    r = PQgetResult(d);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        banco::fallar(QString::fromUtf8(PQerrorMessage(d)));
    PQclear(r);
    destino.orden("COMMIT");
}

struct Medida {
    double programa = 0, crudo = 0;
};

// `meta`: the goal of the program against its raw side at this size (0: none).
Medida medirTamano(int lineas, int rondas, const char* const (&nombres)[2], double meta)
{
    banco::BaseNueva bo(nombres[0]), bd(nombres[1]);
    Conexion origen(QStringLiteral("origen")), destino(QStringLiteral("destino"));
    bo.abrir(origen);
    bd.abrir(destino);
    poblar(origen, lineas);
    destino.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ExportarConsolidado) VALUES (0)"));
    for (const char* a : {"1", "11", "2", "21"})
        destino.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel) VALUES (?, ?, ?, ?)"),
                         {QLatin1String(a), QLatin1String(a), qstrlen(a) == 1 ? QStringLiteral("0") : QString::fromLatin1(a).left(1),
                          int(qstrlen(a))});
    const QString archivo = QDir(bo.carpeta()).filePath(TransferenciaDatos::nombreArchivo(QStringLiteral("J-1"), QStringLiteral("J-1")));
    const QString crudoArchivo = QDir(bo.carpeta()).filePath(QStringLiteral("crudo.dat"));
    QElapsedTimer reloj;
    const bool detalle = !banco::entorno("LIBRANTA_BENCH_DETALLE").isEmpty();
    auto pasos = [&](int, int, const QString& estado) {
        if (detalle)
            std::fprintf(stderr, "%8lld ms  %s\n", reloj.elapsed(), qPrintable(estado));
    };
    auto transferir = [&] {
        reloj.start();
        TransferenciaDatos ex(origen);
        ex.progreso = pasos;
        Resultado r = ex.exportar(QStringLiteral("J-1"), QStringLiteral("J-1"), archivo);
        if (!r)
            banco::fallar(r.mensaje());
        TransferenciaDatos t(destino);
        t.progreso = pasos;
        t.preguntas.crear = [] { return true; };
        t.preguntas.reemplazar = [] { return true; };
        r = t.importar(archivo, QStringLiteral("J-1"), QStringLiteral("J-1"));
        if (!r)
            banco::fallar(r.mensaje());
    };
    transferir();   // the company exists in the target from here on
    if (destino.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")).toLongLong() != lineas)
        banco::fallar(QStringLiteral("the import did not bring every line"));
    banco::Crudo co(bo.parametros()), cd(bd.parametros());
    banco::encabezado(QStringLiteral("Company transfer, %1 ledger lines").arg(lineas), rondas);
    const banco::Comparacion k = banco::comparar(
        "export and import (replacing the company)", rondas, [] {}, transferir,
        [&] {
            if (banco::motor() == Motor::SQLite)
                crudoSqlite(co, cd, crudoArchivo);
            else
                crudoPg(co, cd, crudoArchivo);
        },
        meta);
    std::printf("\n");
    return {k.capa, k.crudo};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int lineas = banco::tamano(20000);
        const int rondas = banco::rondas(3);
        const Medida chico = medirTamano(lineas, rondas, {"transf_origen_a", "transf_destino_a"}, 0);
        const Medida grande = medirTamano(lineas * 10, rondas, {"transf_origen_b", "transf_destino_b"}, 2.0);
        banco::encabezadoCrecimiento("ledger lines", lineas);
        const bool crece = banco::crecimiento("company data transfer", chico.programa, grande.programa, chico.crudo, grande.crudo);
        const bool razon = grande.crudo > 0 && grande.programa / grande.crudo <= 2.0;
        return banco::salida(crece && razon);
    });
}
