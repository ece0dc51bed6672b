// The withholding vouchers' file, both ways, at N vouchers and at 10 N,
// each over its own database:
// - the import (withholding/importacionretencion.h): a file of N vouchers
//   received from one customer, whose N invoices stand in the ledger (two
//   lines each, the customer as third party) and a tenth of whose vouchers
//   were posted before; loaded, checked and posted as one '006' voucher.
//   Beside it the raw work: the same reads of what is posted already (by
//   pieces of 500 numbers, on the ledger and on the received vouchers) and
//   the insert of the same lines and received rows, in one transaction;
// - the export (withholding/exportacionretencion.h): the N vouchers issued
//   to one supplier listed, all chosen, written to the file and marked as
//   exported. Beside it the raw work: the same list read and the same
//   vouchers marked, in one transaction.
// Each round starts from the same state (what the round wrote undone,
// untimed). Goal: from N to 10 N each run grows at most 1.5 times as much
// as its raw work (it grows linearly).
//
//   LIBRANTA_BENCH_ROWS=1000   vouchers of the smaller size
//   LIBRANTA_BENCH_RUNS=3

#include <QDate>
#include <QTemporaryDir>

#include "bench/crecimiento.h"
#include "database/conexion.h"
#include "database/movimiento.h"
#include "withholding/archivoretencion.h"
#include "withholding/codigos.h"
#include "withholding/comprobantesretencion.h"
#include "withholding/exportacionretencion.h"
#include "withholding/importacionretencion.h"

using namespace lib;

namespace {

const QString kEmpresa = QStringLiteral("J-1");
const QString kCliente = QStringLiteral("J-30000001");     // withholds on our sales, sends us its file
const QString kProveedor = QStringLiteral("J-30000002");   // we withhold on its invoices
const QDate kFecha(2026, 3, 2);

DatosComprobanteRetencion comprobante(qlonglong secuencia, const QString& tercero)
{
    DatosComprobanteRetencion d;
    d.Empresa = d.Matriz = kEmpresa;
    d.Secuencia = secuencia;
    d.Ano = 2026;
    d.Mes = 3;
    d.Tercero = tercero;
    d.FechaEmision = d.FechaFactura = d.FechaRecibido = kFecha;
    d.NumeroFactura = QStringLiteral("F-%1").arg(secuencia);
    d.ControlFactura = QStringLiteral("00-%1").arg(secuencia);
    d.TipoTransaccion = 1;
    d.BaseImponible = Monto::centimos(1000000);
    d.Alicuota = Decimal(16, 0);
    d.Impuesto = Monto::centimos(160000);
    d.PorcentajeRetencion = Decimal(75, 0);
    d.TipoComprobante = QStringLiteral("001");
    d.NumeroComprobante = QString::number(secuencia);
    return d;
}

void cuenta(Conexion& c, const QString& codigo, bool padre)
{
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, ManejaDoc, ManejaTerc) "
                              "VALUES (?, ?, ?, 4, ?, ?, ?)"),
               {codigo, QStringLiteral("CUENTA ") + codigo, codigo.left(codigo.size() - 2), padre ? 1 : 0, padre ? 0 : 1,
                padre ? 0 : 1});
}

// The company, its accounts, both third parties, the customer's invoices in
// the ledger (a tenth of their vouchers posted already) and the vouchers
// we issued to the supplier.
void sembrar(Conexion& c, int n)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, AgenteRetencion) "
                              "VALUES (?, 'BENCH', 1, ?, 12, 2025, 1)"),
               {kEmpresa, kEmpresa});
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('BENCH', 'BENCH', 1)"));
    for (const char* k : {"1", "13", "1305", "2", "24", "2408", "4", "41", "4135"})
        cuenta(c, QLatin1String(k), true);
    for (const char* k : {"240807", "130505", "413505"})
        cuenta(c, QLatin1String(k), false);
    for (const QString& k : {kCliente, kProveedor})
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoPersona, TipoRegimen, SujetoAReteIVA) "
                                  "VALUES (?, ?, 0, '1', 1)"),
                   {k, QStringLiteral("TERCERO ") + k});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 16, 8)"),
               {QDate(2020, 1, 1)});
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, PorcRetIVA) VALUES (8, 75)"));
    // The sale of each invoice: the customer's receivable and the income.
    const QString linea = QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                                         "Usuario, Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, ValorDebito, "
                                         "ValorCredito) VALUES (?, ?, '001', ?, 'BENCH', ?, ?, ?, ?, ?, ?, ?, ?)");
    c.escribirLote(linea, qint64(n) * 2, [&](qint64 i, QVariantList& v) {
        const qint64 f = i / 2 + 1;
        const bool debe = i % 2 == 0;
        v = {kEmpresa, kEmpresa, QString::number(f), int(i % 2) + 1, debe ? QStringLiteral("130505") : QStringLiteral("413505"),
             kFecha, QStringLiteral("FC"), QStringLiteral("F-%1").arg(f), kCliente, debe ? 1160000 : 0, debe ? 0 : 1160000};
    });
    // A tenth of the vouchers received posted before, in February.
    c.escribirLote(linea, n / 10, [&](qint64 i, QVariantList& v) {
        const qint64 s = i * 10 + 1;
        v = {kEmpresa, kEmpresa, QStringLiteral("P%1").arg(s), 1, QStringLiteral("240807"), QDate(2026, 2, 27),
             QStringLiteral("RC"), retencion::numeroRetencion(2026, 3, s), kCliente, 120000, 0};
    });
    QVector<DatosComprobanteRetencion> emitidos;
    for (int i = 1; i <= n; ++i)
        emitidos << comprobante(i, kProveedor);
    columnasComprobanteRetencion().insertarLote(c, emitidos);
    t.confirmar();
}

struct Medida {
    double importa = 0, importaCrudo = 0, exporta = 0, exportaCrudo = 0;
};

Medida medirTamano(int n, int rondas, const char* nombre)
{
    banco::BaseNueva base(nombre);
    Conexion c(QStringLiteral("bench"));
    base.abrir(c);
    sembrar(c, n);
    c.ejecutar(QStringLiteral("ANALYZE"));
    banco::Crudo crudo(base.parametros());
    const ContextoImportacion x{kEmpresa, kEmpresa, QStringLiteral("BENCH"), 2026, 3};
    Medida m;

    // ---- the import
    QVector<DatosComprobanteRetencion> recibidos;
    QStringList numeros;
    for (int i = 1; i <= n; ++i) {
        recibidos << comprobante(i, kEmpresa);
        numeros << retencion::numeroRetencion(2026, 3, i);
    }
    const QByteArray archivo = escribirArchivoRetencion({kCliente, QStringLiteral("CLIENTE")}, recibidos).bytes;
    const int pendientes = n - n / 10;
    const auto importar = [&] {
        ImportacionRetencion im(c, x);
        if (Resultado r = im.CargarArchivo(archivo); !r)
            banco::fallar(QStringLiteral("el archivo no cargó: ") + r.mensaje());
        if (Resultado r = im.ValidarCausacionRetencion(QStringLiteral("15")); !r)
            banco::fallar(QStringLiteral("la causación no pasó sus revisiones: ") + r.mensaje());
        const CausacionRecibida p = im.GenerarCausacionRetencion(15);
        if (!p.resultado || p.Comprobantes != pendientes)
            banco::fallar(QStringLiteral("la causación no se hizo: %1 (%2 comprobantes)").arg(p.resultado.mensaje()).arg(p.Comprobantes));
    };
    const auto deshacerImportacion = [&] {
        Transaccion t(c);
        c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE TipoComprobante = ?"), {retencion::tipoCausacion()});
        c.ejecutar(QStringLiteral("DELETE FROM RETENCIONRECIBIDA"));
        c.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE CodigoComprobante = ?"), {retencion::tipoCausacion()});
        t.confirmar();
    };
    deshacerImportacion();
    importar();
    {
        banco::FilasCrudas<LineaMovimiento> lineas(crudo, c, columnasMovimiento(), QStringLiteral("WHERE TipoComprobante = ?"),
                                                   {retencion::tipoCausacion()});
        banco::FilasCrudas<DatosRetencionRecibida> recibidas(crudo, c, columnasRetencionRecibida(), QString());
        // The numbers in pieces of 500 with their values, before the clock.
        std::vector<std::pair<int, banco::Crudo::Valores>> lecturas;
        for (qsizetype d = 0; d < numeros.size(); d += 500) {
            const QStringList pieza = numeros.mid(d, 500);
            const QString marcas = QStringList(pieza.size(), QStringLiteral("?")).join(QStringLiteral(", "));
            QVariantList enLibro{kCliente, kEmpresa, kEmpresa}, recibido{kCliente};
            for (const QString& k : pieza) {
                enLibro << k;
                recibido << k;
            }
            lecturas.emplace_back(crudo.preparar(QStringLiteral("SELECT DISTINCT Documento FROM MOVIMIENTO WHERE Tercero = ? "
                                                                "AND Empresa = ? AND Matriz = ? AND Documento IN (%1)")
                                                     .arg(marcas)),
                                  crudo.valores(enLibro));
            lecturas.emplace_back(crudo.preparar(QStringLiteral("SELECT NumeroRetencion FROM RETENCIONRECIBIDA WHERE Envia = ? "
                                                                "AND NumeroRetencion IN (%1)")
                                                     .arg(marcas)),
                                  crudo.valores(recibido));
        }
        const auto raw = [&] {
            crudo.orden("BEGIN");
            qint64 cargados = 0;
            for (const auto& [s, v] : lecturas)
                cargados += crudo.correr(s, v).filas;
            if (cargados != n / 10)
                banco::fallar(QStringLiteral("la lectura cruda halló %1 comprobantes cargados").arg(cargados));
            lineas.insertar();
            recibidas.insertar();
            crudo.orden("COMMIT");
        };
        banco::encabezado(QStringLiteral("withholding import: a file of %1 vouchers (%2 pending) over %3 ledger lines")
                              .arg(n)
                              .arg(pendientes)
                              .arg(c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")).toLongLong()),
                          rondas);
        const banco::Comparacion k = banco::comparar("file loaded and posted (program) / same reads and rows inserted (raw)",
                                                     rondas, deshacerImportacion, importar, raw);
        m.importa = k.capa;
        m.importaCrudo = k.crudo;
    }

    // ---- the export
    QTemporaryDir carpeta;
    const QDate desde(2026, 3, 1), hasta(2026, 3, 31);
    const auto exportar = [&] {
        const QVector<DatosComprobanteRetencion> filas = CargarComprobantesProveedor(c, kEmpresa, kEmpresa, kProveedor, desde, hasta);
        QStringList textos;
        for (const DatosComprobanteRetencion& d : filas)
            textos << itemComprobante(d).Comprobante;
        const QVector<DatosComprobanteRetencion> elegidos = comprobantesAEnviar(filas, textos);
        if (elegidos.size() != n)
            banco::fallar(QStringLiteral("la selección tomó %1 comprobantes").arg(elegidos.size()));
        if (Resultado r = ExportarComprobantesRetencion(c, carpeta.path(), {kEmpresa, QStringLiteral("BENCH")}, elegidos,
                                                        [](const QString&) { return true; });
            !r)
            banco::fallar(QStringLiteral("la exportación falló: ") + r.mensaje());
    };
    const auto deshacerExportacion = [&] { c.ejecutar(QStringLiteral("UPDATE COMPROBANTERETENCION SET Exportado = 0")); };
    const auto& l = columnasComprobanteRetencion();
    const int listar = crudo.preparar(QStringLiteral("SELECT %1 FROM COMPROBANTERETENCION WHERE Empresa = ? AND Matriz = ? "
                                                     "AND Tercero = ? AND FechaEmision >= ? AND FechaEmision <= ? "
                                                     "ORDER BY Secuencia DESC")
                                          .arg(l.listaSelect()));
    const banco::Crudo::Valores vListar = crudo.valores({kEmpresa, kEmpresa, kProveedor, desde, hasta});
    const int marcar = crudo.preparar(QStringLiteral("UPDATE COMPROBANTERETENCION SET Exportado = 1 WHERE Empresa = ? AND "
                                                     "Matriz = ? AND Secuencia = ?"));
    std::vector<banco::Crudo::Valores> vMarcar;
    for (int i = 1; i <= n; ++i)
        vMarcar.push_back(crudo.valores({kEmpresa, kEmpresa, qlonglong(i)}));
    const auto raw = [&] {
        crudo.orden("BEGIN");
        if (crudo.correr(listar, vListar).filas != n)
            banco::fallar(QStringLiteral("la lista cruda no dio los comprobantes"));
        for (const auto& v : vMarcar)
            crudo.correr(marcar, v);
        crudo.orden("COMMIT");
    };
    std::printf("\n");
    banco::encabezado(QStringLiteral("withholding export: %1 vouchers of one supplier listed, chosen, written and marked").arg(n),
                      rondas);
    const banco::Comparacion k = banco::comparar("vouchers exported (program) / same list read and vouchers marked (raw)",
                                                 rondas, deshacerExportacion, exportar, raw);
    m.exporta = k.capa;
    m.exportaCrudo = k.crudo;
    c.cerrar();
    std::printf("\n");
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int n = banco::tamano(1000);
        const int rondas = banco::rondas(3);
        const Medida chico = medirTamano(n, rondas, "bench_retencion_a");
        const Medida grande = medirTamano(n * 10, rondas, "bench_retencion_b");
        banco::encabezadoCrecimiento("vouchers", n);
        bool met = banco::crecimiento("withholding import", chico.importa, grande.importa, chico.importaCrudo, grande.importaCrudo);
        met = banco::crecimiento("withholding export", chico.exporta, grande.exporta, chico.exportaCrudo, grande.exportaCrudo) && met;
        return banco::salida(met);
    });
}
