// Electronic payments at N payment vouchers and at 10 N, each size on its
// own database:
// - the transfer window's list of candidate vouchers
//   (payments/transferencias.h, sqlCandidatos): the working month holds N
//   payment vouchers of two lines (the expense naming the beneficiary, the
//   "TE" payment on the transfer account), a tenth of them registered
//   already, and the month before as many again; the list is read whole.
//   Beside it the best set-based SQL for the same rows: the vouchers'
//   beneficiaries grouped once and the registered vouchers left out by one
//   grouped join, in place of the program's correlated sub-selects per
//   voucher, the same consolidated branch and the same order;
// - the bank payment file (payments/generador.h): N reviewed transfers of
//   the Mercantil account and one value date written to one file under the
//   next lot and marked processed. Beside it the generation's own
//   statements of one round replayed on the engine's C interface (its
//   reads, its one UPDATE of the lot's rows and the lot's record, in one
//   transaction): the program is set-based there already; and the same
//   file's bytes written under a temporary name, synced and named, as the
//   program writes them (the raw side does not build them).
// Each round starts from the same state (what the round wrote undone,
// untimed). Goal: from N to 10 N each grows at most 1.5 times as much as
// its raw side (linearly).
//
//   LIBRANTA_BENCH_ROWS=2000   payment vouchers of the smaller size
//   LIBRANTA_BENCH_RUNS=3

#include <fcntl.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include "bench/crecimiento.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "payments/generador.h"
#include "payments/transferencias.h"
#include "services/codigos.h"

using namespace lib;

namespace {

const QString kEmpresa = QStringLiteral("J-12345678-9");
const QString kBanco = QStringLiteral("111005001");
const QString kNumeroBanco = QStringLiteral("01050000000000000001");
const QDate kValor(2026, 12, 10);
constexpr int kBeneficiarios = 100;

QString beneficiario(qint64 i) { return QStringLiteral("V-%1").arg(10000000 + i % kBeneficiarios); }

void sembrar(Conexion& c, int n)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'PAGADORA', 1, ?, 12)"),
               {kEmpresa, kEmpresa});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Egreso) VALUES ('002', 'EGRESOS', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, TransferenciaElectronica, "
                              "NumeroCuenta) VALUES (?, 'BANCO MERCANTIL', '111005', 5, 0, 1, ?), ('610101', 'GASTOS', '6101', "
                              "5, 0, 0, NULL)"),
               {kBanco, kNumeroBanco});
    c.escribirLote(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, "
                                  "TransferenciaElectronica, CuentaBanco, CodigoBanco, Email, Contacto, TipoCuentaBanco) "
                                  "VALUES (?, ?, 'CARACAS', 0, '1', 1, '01340000000000000011', 'UNIOVECA', 'pagos@x.com', "
                                  "'TESORERIA', 2)"),
                   kBeneficiarios, [](qint64 i, QVariantList& v) { v = {beneficiario(i), QStringLiteral("PROVEEDOR %1").arg(i)}; });
    // November's and December's vouchers: 2 n lines a month.
    c.escribirLote(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                                  "Cuenta, Fecha, TipoDocumento, Tercero, ValorDebito, ValorCredito, Descripcion) VALUES (?, ?, "
                                  "'002', ?, 'BENCH', ?, ?, ?, ?, ?, ?, ?, 'PAGO')"),
                   qint64(n) * 4, [&](qint64 i, QVariantList& v) {
                       const qint64 k = i / 2;
                       const bool gasto = i % 2 == 0;
                       const qlonglong monto = 10000 + k % 977;
                       const QDate fecha = k < n ? QDate(2026, 11, 1 + int(k % 28)) : QDate(2026, 12, 1 + int(k % 28));
                       v = {kEmpresa, kEmpresa, QString::number(k + 1), int(i % 2) + 1, gasto ? QStringLiteral("610101") : kBanco,
                            fecha, gasto ? QStringLiteral("FC") : QStringLiteral("TE"), beneficiario(k), gasto ? monto : 0,
                            gasto ? 0 : monto};
                   });
    // Registered: a tenth of December's vouchers (status 0), and the n
    // reviewed transfers of November's vouchers that the file takes.
    const QString registro = QStringLiteral(
        "INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion, "
        "FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta, "
        "NumeroCuentaEmpresa, NumeroCuentaTercero, CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Observacion, "
        "Status) VALUES (?, ?, '002', ?, ?, ?, ?, ?, 'BENCH', 'BENCH', 'BENCH', ?, ?, ?, '01340000000000000011', 'UNIOVECA', "
        "'', '', ?, ?, 'PAGO', ?)");
    const QDateTime momento(QDate(2026, 12, 1), QTime(9, 0));
    c.escribirLote(registro, qint64(n) + n / 10, [&](qint64 i, QVariantList& v) {
        const qint64 k = i < n ? i : n + (i - n) * 10;   // November's all, then every tenth of December's
        const QDate fecha = k < n ? QDate(2026, 11, 1 + int(k % 28)) : QDate(2026, 12, 1 + int(k % 28));
        v = {kEmpresa, kEmpresa, QString::number(k + 1), fecha, momento, momento, momento, beneficiario(k), kBanco, kNumeroBanco,
             qlonglong(10000 + k % 977), kValor, k < n ? 1 : 0};
    });
    t.confirmar();
}

// The candidate list's set-based form: the same columns, rows and order.
QString candidatosCrudos(const Dialecto& d)
{
    const QString lineas = QStringLiteral(
        " FROM MOVIMIENTO L INNER JOIN CUENTACONTABLE C ON C.Codigo = L.Cuenta INNER JOIN COMPROBANTE K ON K.Codigo = "
        "L.TipoComprobante %1 WHERE L.Empresa = ? AND L.Matriz = ? AND L.Fecha >= ? AND L.Fecha <= ? AND L.TipoComprobante <> ? "
        "AND L.TipoComprobante <> '-' AND L.NumeroComprobante <> '-' AND L.Usuario <> '-' AND C.TransferenciaElectronica = 1 "
        "AND K.Egreso = 1 AND L.TipoDocumento = ?");
    const QString registrados = QStringLiteral(
        " LEFT JOIN (SELECT TipoComprobante, NumeroComprobante FROM TRANSFERENCIAELECTRONICA WHERE Empresa = ? AND Matriz = ? "
        "AND Fecha >= ? AND Fecha <= ? GROUP BY TipoComprobante, NumeroComprobante) R ON R.TipoComprobante = L.TipoComprobante "
        "AND R.NumeroComprobante = L.NumeroComprobante");
    return QStringLiteral("SELECT X.TipoComprobante, X.NumeroComprobante, X.Fecha, X.Monto, X.Tercero, X.Usuario FROM (SELECT "
                           "L.TipoComprobante, L.NumeroComprobante, MAX(L.Fecha) AS Fecha, ")
            + d.montoATexto(QStringLiteral("SUM(L.ValorDebito + L.ValorCredito)"))
            + QStringLiteral(" AS Monto, B.Nombre AS Tercero, MAX(L.Usuario) AS Usuario")
            + lineas.arg(QStringLiteral(
                             "INNER JOIN (SELECT P.TipoComprobante, P.NumeroComprobante, MAX(T.Nombre) AS Nombre FROM MOVIMIENTO P "
                             "INNER JOIN TERCERO T ON T.Codigo = P.Tercero WHERE P.Empresa = ? AND P.Matriz = ? AND P.Fecha >= ? "
                             "AND P.Fecha <= ? AND T.TransferenciaElectronica = 1 AND T.Codigo <> '*' GROUP BY P.TipoComprobante, "
                             "P.NumeroComprobante) B ON B.TipoComprobante = L.TipoComprobante AND B.NumeroComprobante = "
                             "L.NumeroComprobante")
                         + registrados)
            + QStringLiteral(" AND R.TipoComprobante IS NULL GROUP BY L.TipoComprobante, L.NumeroComprobante, B.Nombre HAVING "
                             "SUM(L.ValorDebito + L.ValorCredito) > 0 UNION SELECT L.TipoComprobante, L.NumeroComprobante, L.Fecha, ")
            + d.montoATexto(QStringLiteral("L.ValorDebito + L.ValorCredito"))
            + QStringLiteral(" AS Monto, T.Nombre AS Tercero, L.Usuario")
            + lineas.arg(QStringLiteral("INNER JOIN MOVIMIENTO P ON P.TipoComprobanteConsolidacion = L.TipoComprobante AND "
                                        "P.NumeroComprobanteConsolidacion = L.NumeroComprobante AND P.EmpresaConsolidacion = "
                                        "L.Empresa INNER JOIN TERCERO T ON T.Codigo = P.Tercero")
                         + registrados)
            + QStringLiteral(" AND R.TipoComprobante IS NULL AND L.ValorDebito + L.ValorCredito > 0 AND P.Fecha >= ? AND "
                             "P.Fecha <= ? AND P.TipoComprobante <> ? AND T.TransferenciaElectronica = 1 AND T.Codigo <> '*') X "
                             "ORDER BY X.TipoComprobante, ")
           + d.textoAEntero(QStringLiteral("X.NumeroComprobante")) + QStringLiteral(", X.NumeroComprobante");
}

struct Medida {
    double lista = 0, listaCruda = 0, archivo = 0, archivoCrudo = 0;
};

Medida medirTamano(int n, int rondas, const char* nombre)
{
    ::banco::BaseNueva base(nombre);
    Conexion c(QStringLiteral("bench"));
    base.abrir(c);
    sembrar(c, n);
    c.ejecutar(QStringLiteral("ANALYZE"));
    ::banco::Crudo crudo(base.parametros());
    Medida m;

    // ---- the candidate list
    {
        RegistroTransferencias r(c, kEmpresa, kEmpresa, QStringLiteral("BENCH"), 2026, 12);
        const int esperados = n - n / 10;
        qint64 sumidero = 0;
        const auto programa = [&] {
            Recordset x = c.consultar(r.sqlCandidatos(), r.valoresCandidatos());
            if (x.cantidad() != esperados)
                ::banco::fallar(QStringLiteral("la lista dio %1 candidatos, no %2").arg(x.cantidad()).arg(esperados));
            for (int i = 0; i < x.cantidad(); ++i)
                for (int k = 0; k < x.columnas(); ++k)
                    sumidero += x.valor(i, k).toString().size();
        };
        const QVariantList em{kEmpresa, kEmpresa, QDate(2026, 12, 1), QDate(2026, 12, 31)};
        const QString saldos = tipo_comprobante::saldosIniciales(), te = tipo_documento::transferencia();
        // The values in the text's order: beneficiaries, registered, lines;
        // then registered and lines of the consolidated branch, its dates.
        QVariantList v = em;
        v << em << em << saldos << te << em << em << saldos << te << em[2] << em[3] << saldos;
        const int lista = crudo.preparar(candidatosCrudos(c.dialecto()));
        const ::banco::Crudo::Valores vLista = crudo.valores(v);
        if (crudo.correr(lista, vLista).filas != esperados)
            ::banco::fallar(QStringLiteral("la lista cruda no dio los mismos candidatos"));
        const auto raw = [&] { crudo.correr(lista, vLista); };
        ::banco::encabezado(QStringLiteral("candidate vouchers of a month of %1 payment vouchers (%2 registered), %3 ledger lines")
                              .arg(n)
                              .arg(n / 10)
                              .arg(c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")).toLongLong()),
                          rondas);
        const ::banco::Comparacion k = ::banco::comparar("candidate list (program) / grouped joins, same rows (raw)", rondas, [] {},
                                                     programa, raw);
        m.lista = k.capa;
        m.listaCruda = k.crudo;
        std::printf("\n");
    }

    // ---- the bank payment file
    {
        QTemporaryDir carpeta;
        GeneradorPagos g(c, lib::banco::mercantil(), kEmpresa, kEmpresa, QStringLiteral("BENCH"));
        const auto programa = [&] {
            ArchivoGenerado hecho;
            if (const Resultado r = g.generar(kBanco, kValor, carpeta.path(), hecho); !r)
                ::banco::fallar(QStringLiteral("el archivo no se generó: ") + r.mensaje());
            if (hecho.filas != n)
                ::banco::fallar(QStringLiteral("el archivo llevó %1 transferencias, no %2").arg(hecho.filas).arg(n));
        };
        const auto deshacer = [&] {
            Transaccion t(c);
            c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Status = 1, Secuencia = 0 WHERE Status = 2"));
            c.ejecutar(QStringLiteral("DELETE FROM ARCHIVOTRANSFERENCIA"));
            t.confirmar();
            QDir d(carpeta.path());
            for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
                d.remove(f);
        };
        deshacer();
        ::banco::Guion guion(crudo, c, programa);
        // The file the round wrote, to be written again by the raw side as
        // the program writes it: under a temporary name, synced, then named
        // and the folder's names synced.
        const QStringList hechos = QDir(carpeta.path()).entryList(QDir::Files);
        if (hechos.size() != 1)
            ::banco::fallar(QStringLiteral("la generación dejó %1 archivos").arg(hechos.size()));
        QFile hecho(QDir(carpeta.path()).filePath(hechos[0]));
        if (!hecho.open(QIODevice::ReadOnly))
            ::banco::fallar(hecho.errorString());
        const QByteArray bytes = hecho.readAll();
        hecho.close();
        const QByteArray temporal = QFile::encodeName(carpeta.path() + QStringLiteral("/crudo.tmp")),
                         nombre = QFile::encodeName(carpeta.path() + QStringLiteral("/crudo.txt")),
                         dir = QFile::encodeName(carpeta.path());
        const auto escribir = [&] {
            const int fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
                ::banco::fallar(QStringLiteral("el lado crudo no escribió su archivo"));
            ::close(fd);
            if (::rename(temporal.constData(), nombre.constData()) != 0)
                ::banco::fallar(QStringLiteral("el lado crudo no nombró su archivo"));
            const int d = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::fsync(d);
            ::close(d);
        };
        const auto raw = [&] {
            guion.correr();
            escribir();
        };
        ::banco::encabezado(QStringLiteral("bank payment file of %1 reviewed transfers (%2 statements replayed)").arg(n).arg(guion.sentencias()),
                          rondas);
        const ::banco::Comparacion k = ::banco::comparar("payment file (program) / its statements replayed (raw)", rondas, deshacer,
                                                     programa, raw);
        deshacer();
        m.archivo = k.capa;
        m.archivoCrudo = k.crudo;
    }
    c.cerrar();
    std::printf("\n");
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return ::banco::correr([] {
        const int n = ::banco::tamano(2000);
        const int rondas = ::banco::rondas(3);
        const Medida chico = medirTamano(n, rondas, "bench_pagos_a");
        const Medida grande = medirTamano(n * 10, rondas, "bench_pagos_b");
        ::banco::encabezadoCrecimiento("payment vouchers", n);
        bool met = ::banco::crecimiento("candidate vouchers list", chico.lista, grande.lista, chico.listaCruda, grande.listaCruda);
        met = ::banco::crecimiento("bank payment file", chico.archivo, grande.archivo, chico.archivoCrudo, grande.archivoCrudo) && met;
        return ::banco::salida(met);
    });
}
