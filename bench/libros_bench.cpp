// The purchase book and the sales book from accounting lines over one year
// of posted lines (1,000,000 by default: purchase vouchers of three lines
// with their IVA on a purchase-book account, sales vouchers of three lines
// with their IVA on a sales-book account, a withholding voucher for every
// tenth purchase, 2,000 third parties): each book of the whole year, from
// the call to the finished rows of its layout, against the same statements
// the book ran, run on the engine's C interface reading every value
// (bench/comun.h).
//
// Each book runs on one connection as many times as there are rounds (20
// by default, and once more to record its statements), so that on
// PostgreSQL the rounds after the fifth would show a generic plan. Goal:
// each book at most 1.5× its statements.
//
//   LIBRANTA_BENCH_ROWS=1000000   lines
//   LIBRANTA_BENCH_RUNS=20

#include <QDate>
#include <QElapsedTimer>

#include "bench/comun.h"
#include "books/librocompras.h"
#include "books/libroventasnofiscal.h"
#include "database/monto.h"

using namespace lib;

namespace {

constexpr int kTerceros = 2000;
constexpr double kMeta = 1.5; // each book against its own statements
constexpr int kFilasPorInsercion = 400;
const QString kEmpresa = QStringLiteral("J-1");
const QDate kInicio(2025, 1, 1);

QString tercero(int i) { return QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')); }

struct Linea {
    QString tipo, numero;
    int linea;
    QString cuenta;
    QDate fecha;
    QString tipoDocumento, documento, tercero;
    qint64 debito, credito;
    const char* tasa;
};

// The ledger lines, many to a statement.
class Cargador {
public:
    explicit Cargador(Conexion& c)
        : lotes_(c,
                 QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                "Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, CentroCosto, ValorDebito, "
                                "ValorCredito, Descripcion, PorcentajeImpuesto) VALUES "),
                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '*', ?, ?, ?, ?)"), kFilasPorInsercion)
    {
    }
    void agregar(const Linea& l)
    {
        lotes_.agregar({kEmpresa, kEmpresa, l.tipo, l.numero, QStringLiteral("ANA"), l.linea, l.cuenta, l.fecha, l.tipoDocumento,
                           l.documento, l.tercero, QVariant::fromValue(Monto::centimos(l.debito)),
                           QVariant::fromValue(Monto::centimos(l.credito)), QStringLiteral("LINEA %1").arg(l.linea),
                           QString::fromLatin1(l.tasa)});
    }
    void vaciar() { lotes_.vaciar(); }

private:
    banco::InsercionPorLotes lotes_;
};

void sembrar(Conexion& c, int lineas)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'COMERCIAL LIBRANTA', 1, ?, 12)"),
               {kEmpresa, kEmpresa});
    const struct {
        const char* codigo;
        int compras, ventas;
    } cuentas[] = {{"5101", 0, 0}, {"1106", 2, 0}, {"220501", 0, 0}, {"240810", 4, 0},
                   {"1201", 0, 0}, {"4101", 0, 0}, {"2105", 0, 1}};
    for (const auto& k : cuentas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, CuentaLibroCompras, "
                                  "CuentaLibroVentas) VALUES (?, ?, '0', 5, 0, ?, ?)"),
                   {QLatin1String(k.codigo), QStringLiteral("CUENTA %1").arg(QLatin1String(k.codigo)), k.compras, k.ventas});
    for (int i = 0; i < kTerceros; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {tercero(i), QStringLiteral("TERCERO %1").arg(i)});
    Cargador carga(c);
    int hechas = 0;
    const int comprobantes = lineas / 3;
    for (int v = 0; v < comprobantes && hechas < lineas; ++v) {
        const QDate fecha = kInicio.addDays(qint64(v) * 365 / comprobantes);
        const QString numero = QString::number(v + 1), documento = QStringLiteral("F-%1").arg(v + 1);
        const QString t = tercero(v % kTerceros);
        const qint64 base = 10000 + (v % 1000) * 100, iva = base * 16 / 100;
        auto agregar = [&](Linea l) {
            if (hechas++ < lineas)
                carga.agregar(l);
        };
        if (v % 2 == 0) {
            const QString fc = QStringLiteral("FC");
            agregar({"010", numero, 1, "5101", fecha, "*", "", t, base, 0, "0"});
            agregar({"010", numero, 2, "1106", fecha, fc, documento, t, iva, 0, "16"});
            agregar({"010", numero, 3, "220501", fecha, fc, documento, t, 0, base + iva, "0"});
            if (v % 20 == 0) {
                const qint64 r = iva * 75 / 100;
                agregar({"006", numero, 1, "240810", fecha, "FR", documento, t, 0, r, "16"});
                agregar({"006", numero, 2, "220501", fecha, "FR", documento, t, r, 0, "16"});
            }
        } else {
            const QString fv = QStringLiteral("FV");
            agregar({"016", numero, 1, "1201", fecha, fv, documento, t, base + iva, 0, "0"});
            agregar({"016", numero, 2, "4101", fecha, "*", "", t, 0, base, "0"});
            agregar({"016", numero, 3, "2105", fecha, fv, documento, t, 0, iva, "16"});
        }
    }
    carga.vaciar();
    t.confirmar();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int lineas = banco::tamano(1000000);
        const int rondas = banco::rondas(20);
        banco::BaseNueva base("bench_libros");
        Conexion c(QStringLiteral("bench-libros"));
        base.abrir(c);
        QElapsedTimer t;
        t.start();
        sembrar(c, lineas);
        c.ejecutar(c.motor() == Motor::PostgreSQL ? QStringLiteral("ANALYZE MOVIMIENTO") : QStringLiteral("ANALYZE"));
        std::printf("%d lines loaded in %.1f s\n", lineas, t.elapsed() / 1000.0);
        banco::Crudo crudo(base.parametros());

        bool cumplidas = true;
        banco::encabezado(QStringLiteral("purchase and sales books over %1 posted lines of one year").arg(lineas), rondas);
        const auto nada = [] {};
        qint64 filas = 0;
        {
            ConsultaLibroCompras q;
            q.matriz = q.empresa = kEmpresa;
            q.desde = kInicio;
            q.hasta = QDate(2025, 12, 31);
            auto capa = [&] { filas = filasLibroCompras(c, q).cantidad(); };
            banco::Guion g(crudo, c, capa);
            const banco::Comparacion r =
                banco::comparar("purchase book, January to December", rondas, nada, capa, [&] { g.correr(); }, kMeta);
            cumplidas = cumplidas && r.razon() <= kMeta;
            std::printf("  (%lld lines of the book)\n", static_cast<long long>(filas));
        }
        {
            ConsultaLibroVentasNoFiscal q;
            q.matriz = q.empresa = kEmpresa;
            q.desde = kInicio;
            q.hasta = QDate(2025, 12, 31);
            auto capa = [&] { filas = filasLibroVentasNoFiscal(c, q).cantidad(); };
            banco::Guion g(crudo, c, capa);
            const banco::Comparacion r = banco::comparar("sales book from accounting lines, January to December", rondas,
                                                         nada, capa, [&] { g.correr(); }, kMeta);
            cumplidas = cumplidas && r.razon() <= kMeta;
            std::printf("  (%lld lines of the book)\n", static_cast<long long>(filas));
        }
        return banco::salida(cumplidas);
    });
}
