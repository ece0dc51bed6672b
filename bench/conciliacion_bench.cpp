// Bank reconciliation: the import of a statement workbook of N lines and
// the automatic match of its lines against 4 N ledger lines of the
// account, at N and at 10 N (each size on its own database), beside the
// raw engine's insert of the same N lines, the same reads of both sides and
// the same marks written.
//
// The program's round reads the .xlsx, checks it, inserts the month's lines
// in one transaction and runs the automatic match (one transaction: the
// month's pending statement lines and ledger lines read once each, matched
// in memory, then the ledger marks, the statement marks and the links). The
// raw round inserts the same N rows with one prepared statement in one
// transaction, runs the same two reads reading every row, and writes the
// same marks and links with three prepared statements. Each round starts
// from no statement line and every ledger line pending (untimed). The raw
// side neither parses a workbook nor matches: that is the program's cost.
// Goals: at 10 N the program at most 2.0 times its raw side; from N to
// 10 N it grows at most 1.5 times as much as its raw side (linearly).
//
//   LIBRANTA_BENCH_ROWS=5000   statement lines of the smaller size
//   LIBRANTA_BENCH_RUNS=3

#include <xlsxwriter.h>

#include "bench/crecimiento.h"
#include "reconciliation/importacion.h"
#include "reconciliation/modeloconciliacion.h"
#include "services/sesion.h"

namespace {

const QString kCuenta = QStringLiteral("1102001");

QString documento(int i) { return QStringLiteral("D%1").arg(i); }

// Ledger line i: document D<i>, except that every tenth statement line's
// document is carried by two ledger lines (so it stays pending).
void llenarLibro(lib::Conexion& c, int n)
{
    const int m = 4 * n;
    c.escribirLote(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, ValorDebito, ValorCredito, "
                                  "Descripcion) VALUES ('J-1', 'J-1', '010', ?, 'ANA', ?, ?, ?, 'FC', ?, '*', ?, 0, 'PAGO')"),
                   m, [&](qint64 i, QVariantList& v) {
                       const int k = int(i);
                       const int doc = (k % 4 == 1 && (k / 4) % 10 == 0) ? k - 1 : k;
                       v = {QString::number(k / 50 + 1), k % 50 + 1, kCuenta, QDate(2020, 7, 1 + k % 28), documento(doc),
                            qlonglong(1000 + (doc % 9000))};
                   });
}

// The statement: line j pays ledger line 4 j (its document and amount).
QString escribirEstado(const QString& carpeta, int n)
{
    const QString ruta = carpeta + QStringLiteral("/estado.xlsx");
    lxw_workbook* w = workbook_new(ruta.toUtf8().constData());
    lxw_worksheet* s = workbook_add_worksheet(w, kCuenta.toUtf8().constData());
    lxw_format* f = workbook_add_format(w);
    format_set_num_format(f, "dd/mm/yyyy");
    const char* enc[] = {"FECHA", "TIPODOCUMENTO", "DOCUMENTO", "DESCRIPCION", "VALOR"};
    for (int k = 0; k < 5; ++k)
        worksheet_write_string(s, 0, lxw_col_t(k), enc[k], nullptr);
    for (int j = 0; j < n; ++j) {
        const int i = 4 * j;
        lxw_datetime d = {2020, 7, 1 + j % 28, 0, 0, 0};
        worksheet_write_datetime(s, lxw_row_t(j + 1), 0, &d, f);
        worksheet_write_string(s, lxw_row_t(j + 1), 1, "FC", nullptr);
        worksheet_write_string(s, lxw_row_t(j + 1), 2, documento(i).toUtf8().constData(), nullptr);
        worksheet_write_string(s, lxw_row_t(j + 1), 3, QStringLiteral("PAGO %1").arg(j).toUtf8().constData(), nullptr);
        worksheet_write_number(s, lxw_row_t(j + 1), 4, -(1000 + (i % 9000)) / 100.0, nullptr);
    }
    if (workbook_close(w) != LXW_NO_ERROR)
        banco::fallar(QStringLiteral("no se escribió el libro de prueba"));
    return ruta;
}

// The automatic run's two reads: the month's pending statement lines and
// the month's pending ledger lines of the account.
const QString kLineas = QStringLiteral(
    "SELECT Id, Documento, Valor FROM Conciliacion WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? AND Status = 0 "
    "AND Linea <> '-' AND Fecha >= ? AND Fecha <= ? ORDER BY Id");
const QString kLibro = QStringLiteral(
    "SELECT TipoComprobante, NumeroComprobante, Fecha, Linea, Documento, ValorDebito - ValorCredito FROM MOVIMIENTO "
    "WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? AND Fecha >= ? AND Fecha <= ? AND Conciliado = 0 "
    "AND TipoComprobante <> '-' AND NumeroComprobante <> '-' AND Usuario <> '-' AND TipoComprobante <> '999' "
    "AND ValorDebito - ValorCredito <> 0 ORDER BY Fecha, TipoComprobante, NumeroComprobante, Linea");

struct Medida {
    double programa = 0, crudo = 0;
};

// `meta`: the goal of the program against its raw side at this size (0: none).
Medida medirTamano(int n, int rondas, const char* nombre, double meta)
{
    banco::BaseNueva base(nombre);
    lib::Conexion c(QStringLiteral("bench-conciliacion"));
    base.abrir(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-1', 'J', 1, 'J-1', 12)"));
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, CuentaBanco) "
                              "VALUES (?, 'BANCO', '0', 5, 0, 1)"),
               {kCuenta});
    llenarLibro(c, n);
    const QString ruta = escribirEstado(base.carpeta(), n);
    lib::Sesion& s = lib::sesion();
    s.EmpresaActual = s.MatrizActual = QStringLiteral("J-1");
    s.MesProceso = 7;
    s.AnoProceso = 2020;
    const lib::PeriodoConciliacion p = lib::PeriodoConciliacion::deLaSesion(c);

    // The raw side's values, in the engine's form, before any clock.
    banco::Crudo crudo(base.parametros());
    const int insertar = crudo.preparar(QStringLiteral(
        "INSERT INTO Conciliacion (Empresa, Matriz, Fecha, TipoDocumento, Documento, Cuenta, Descripcion, Valor, Linea, "
        "Ocurrencia, Registro) VALUES ('J-1', 'J-1', ?, 'FC', ?, ?, ?, ?, ?, 1, ?)"));
    std::vector<banco::Crudo::Valores> filas;
    filas.reserve(size_t(n));
    const QDateTime ahora = QDateTime::currentDateTime();
    for (int j = 0; j < n; ++j)
        filas.push_back(crudo.valores({QDate(2020, 7, 1 + j % 28), documento(4 * j), kCuenta, QStringLiteral("PAGO %1").arg(j),
                                       qlonglong(-(1000 + ((4 * j) % 9000))), QString::number(j + 1), ahora}));
    const int leerLineas = crudo.preparar(kLineas);
    const int leerLibro = crudo.preparar(kLibro);
    // The marks the run writes, by the same keys: ledger line 4 j for
    // statement line j, save every tenth (two ledger lines answer).
    const int marcarLibro = crudo.preparar(QStringLiteral(
        "UPDATE MOVIMIENTO SET Conciliado = 1 WHERE Empresa = 'J-1' AND Matriz = 'J-1' AND TipoComprobante = '010' "
        "AND NumeroComprobante = ? AND Fecha = ? AND Linea = ? AND Conciliado IN (0)"));
    const int marcarEstado = crudo.preparar(QStringLiteral(
        "UPDATE Conciliacion SET Status = 1, TipoComprobante = '010', NumeroComprobante = ?, FechaMov = ?, "
        "LineaEnMov = ? WHERE Empresa = 'J-1' AND Matriz = 'J-1' AND Cuenta = ? AND Fecha = ? AND TipoDocumento = 'FC' "
        "AND Documento = ? AND Valor = ? AND Descripcion = ? AND Ocurrencia = 1"));
    const int enlazar = crudo.preparar(QStringLiteral(
        "INSERT INTO ConciliacionEnlace (IdConciliacion, Empresa, Matriz, TipoComprobante, NumeroComprobante, FechaMov, "
        "LineaEnMov) SELECT Id, 'J-1', 'J-1', '010', ?, ?, ? FROM Conciliacion WHERE Empresa = 'J-1' AND Matriz = 'J-1' "
        "AND Cuenta = ? AND Fecha = ? AND TipoDocumento = 'FC' AND Documento = ? AND Valor = ? AND Descripcion = ? "
        "AND Ocurrencia = 1"));
    const int contarEnlaces = crudo.preparar(QStringLiteral(
        "SELECT K.Id FROM Conciliacion K JOIN ConciliacionEnlace E ON E.IdConciliacion = K.Id WHERE K.Status = 1"));
    const banco::Crudo::Valores sinValores = crudo.valores({});
    std::vector<banco::Crudo::Valores> marcasLibro, marcasEstado;
    for (int j = 0; j < n; ++j) {
        if (j % 10 == 0)
            continue;
        const int k = 4 * j;
        const QString numero = QString::number(k / 50 + 1);
        const QDate fecha(2020, 7, 1 + k % 28);
        marcasLibro.push_back(crudo.valores({numero, fecha, k % 50 + 1}));
        // the statement line by its unique key (the program goes by Id)
        marcasEstado.push_back(crudo.valores({numero, fecha, k % 50 + 1, kCuenta, QDate(2020, 7, 1 + j % 28),
                                              documento(k), qlonglong(-(1000 + (k % 9000))),
                                              QStringLiteral("PAGO %1").arg(j)}));
    }
    const banco::Crudo::Valores valoresLectura =
        crudo.valores({QStringLiteral("J-1"), QStringLiteral("J-1"), kCuenta, p.desde, p.hasta});

    int conciliadas = 0;
    qint64 leidas = 0;
    banco::encabezado(QStringLiteral("Conciliación: importación de %1 líneas y conciliación automática contra %2 "
                                     "líneas del libro")
                          .arg(n)
                          .arg(4 * n),
                      rondas);
    const banco::Comparacion r = banco::comparar(
        "importar + conciliar", rondas,
        [&] {
            // PostgreSQL: a DELETE would leave the dead links for the
            // foreign key's check of every deleted statement line
            if (c.motor() == lib::Motor::PostgreSQL) {
                c.ejecutar(QStringLiteral("TRUNCATE ConciliacionEnlace, Conciliacion"));
            } else {
                c.ejecutar(QStringLiteral("DELETE FROM ConciliacionEnlace"));
                c.ejecutar(QStringLiteral("DELETE FROM Conciliacion"));
            }
            c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Conciliado = 0 WHERE Conciliado <> 0"));
        },
        [&] {
            lib::ImportacionEstado imp(c, p, kCuenta);
            if (const lib::Resultado x = imp.importar(ruta); !x)
                banco::fallar(x.mensaje());
            if (imp.resumen().insertadas != n)
                banco::fallar(QStringLiteral("se importaron %1 de %2 líneas").arg(imp.resumen().insertadas).arg(n));
            lib::ResumenAutomatico res;
            if (const lib::Resultado x = lib::ConciliarAutomaticamente(c, p, kCuenta, {}, &res); !x)
                banco::fallar(x.mensaje());
            conciliadas = res.conciliadas;
        },
        [&] {
            crudo.orden("BEGIN");
            for (const banco::Crudo::Valores& v : filas)
                crudo.correr(insertar, v);
            // PostgreSQL plans the marks by the statement line's key on
            // the statistics of a table it has just filled: without them
            // the raw side read a day of statement lines per mark
            if (banco::motor() == lib::Motor::PostgreSQL)
                crudo.orden("ANALYZE Conciliacion");
            leidas = crudo.correr(leerLineas, valoresLectura).filas + crudo.correr(leerLibro, valoresLectura).filas;
            for (size_t i = 0; i < marcasLibro.size(); ++i) {
                crudo.correr(marcarLibro, marcasLibro[i]);
                crudo.correr(marcarEstado, marcasEstado[i]);
                crudo.correr(enlazar, marcasEstado[i]);
            }
            crudo.orden("COMMIT");
            // a smoke run (no figure kept) checks that the raw side wrote its marks
            if (qEnvironmentVariableIsSet("LIBRANTA_BENCH_SMOKE")) {
                const qint64 enlaces = crudo.correr(contarEnlaces, sinValores).filas;
                if (enlaces != qint64(marcasLibro.size()))
                    banco::fallar(QStringLiteral("el lado crudo enlazó %1 de %2 líneas").arg(enlaces).arg(marcasLibro.size()));
            }
        },
        meta);
    const int esperadas = n - (n + 9) / 10;
    std::printf("\n%d of %d statement lines matched (expected %d); the raw reads read %lld rows\n", conciliadas, n,
                esperadas, static_cast<long long>(leidas));
    if (conciliadas != esperadas)
        banco::fallar(QStringLiteral("se conciliaron %1 líneas, no %2").arg(conciliadas).arg(esperadas));
    c.cerrar();
    std::printf("\n");
    return {r.capa, r.crudo};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_conciliacion"));
    return banco::correr([&] {
        const int n = banco::tamano(5000);
        const int rondas = banco::rondas(3);
        const Medida chico = medirTamano(n, rondas, "conciliacion_a", 0);
        const Medida grande = medirTamano(n * 10, rondas, "conciliacion_b", 2.0);
        banco::encabezadoCrecimiento("statement lines", n);
        const bool crece = banco::crecimiento("statement imported and reconciled", chico.programa, grande.programa,
                                              chico.crudo, grande.crudo);
        const bool razon = grande.crudo > 0 && grande.programa / grande.crudo <= 2.0;
        return banco::salida(crece && razon);
    });
}
