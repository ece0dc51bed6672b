// The auxiliary ledgers over one year of posted lines (1,000,000 by
// default: about 600 accounts, 3,000 third parties, vouchers of ten lines,
// the year's opening voucher): the monthly ledger of December, the annual
// ledger and the detailed ledger of the whole year, from the call to the
// finished rows, against the same statements the ledger ran, run on the
// engine's C interface reading every value (bench/comun.h); beside them
// the heap the finished rows hold against the bytes of every value those
// statements return (taken in the untimed round that records them, from a
// heap given back to the system), and one plain read of the year's lines.
//
// Each ledger runs on one connection as many times as there are rounds (20
// by default, and once more to record its statements), so that on
// PostgreSQL the rounds after the fifth would show a generic plan. Goals:
// the annual and the detailed ledgers at most 1.5× their statements, the
// monthly at most 2.0×; the heap at most 2.0× the values read.
//
//   LIBRANTA_BENCH_ROWS=1000000   lines
//   LIBRANTA_BENCH_RUNS=20

#include <QDate>
#include <QElapsedTimer>

#include "bench/comun.h"
#include "database/monto.h"
#include "ledgers/libroauxiliar.h"

using namespace lib;

namespace {

constexpr int kCuentas = 600;
constexpr int kTerceros = 3000;
constexpr int kTercerosPorCuenta = 10;
constexpr int kLineasPorComprobante = 10;
constexpr int kFilasPorInsercion = 400;
const QString kEmpresa = QStringLiteral("J-1");
const QDate kInicio(2025, 1, 1);

QString cuenta(int i) { return QString::number(110100 + i); }
QString tercero(int i) { return QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')); }

struct Linea {
    QString tipo, numero;
    int linea;
    QString cuenta;
    QDate fecha;
    QString tercero;
    qint64 debito, credito;
};

// The ledger lines, many to a statement.
class Cargador {
public:
    explicit Cargador(Conexion& c)
        : lotes_(c,
                 QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                "Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, CentroCosto, ValorDebito, "
                                "ValorCredito, Descripcion) VALUES "),
                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '*', ?, ?, ?)"), kFilasPorInsercion)
    {
    }
    void agregar(const Linea& l)
    {
        lotes_.agregar({kEmpresa, kEmpresa, l.tipo, l.numero, QStringLiteral("ANA"), l.linea, l.cuenta, l.fecha, QStringLiteral("FC"),
                           QStringLiteral("F-") + l.numero, l.tercero, QVariant::fromValue(Monto::centimos(l.debito)),
                           QVariant::fromValue(Monto::centimos(l.credito)),
                           QStringLiteral("LINEA %1 DEL COMPROBANTE %2").arg(l.linea).arg(l.numero)});
    }
    void vaciar() { lotes_.vaciar(); }

private:
    banco::InsercionPorLotes lotes_;
};

// The catalogue rows and the year's lines.
void sembrar(Conexion& c, int lineas)
{
    Transaccion t(c);
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'COMERCIAL LIBRANTA', 1, ?, 12)"),
               {kEmpresa, kEmpresa});
    for (int i = 0; i < kCuentas; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '1101', 5, 0)"),
                   {cuenta(i), QStringLiteral("CUENTA %1").arg(i)});
    for (const char* t : {"999", "010", "016", "005", "009"})
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) SELECT ?, 'COMPROBANTE' "
                                  "WHERE NOT EXISTS (SELECT 1 FROM COMPROBANTE WHERE Codigo = ?)"),
                   {QLatin1String(t), QLatin1String(t)});
    c.ejecutar(QStringLiteral("INSERT INTO DOCUMENTO (Codigo, Nombre) SELECT 'FC', 'FACTURA' "
                              "WHERE NOT EXISTS (SELECT 1 FROM DOCUMENTO WHERE Codigo = 'FC')"));
    for (int i = 0; i < kTerceros; ++i)
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {tercero(i), QStringLiteral("TERCERO %1").arg(i)});
    Cargador carga(c);
    int hechas = 0;
    // The opening voucher: one line per pair on January 1.
    for (int a = 0; a < kCuentas && hechas < lineas; ++a)
        for (int k = 0; k < kTercerosPorCuenta && hechas < lineas; ++k, ++hechas) {
            const qint64 m = 100000 + a * 10 + k;
            carga.agregar({QStringLiteral("999"), QStringLiteral("1"), hechas + 1, cuenta(a), kInicio,
                           tercero((a * 5 + k) % kTerceros), a % 2 ? 0 : m, a % 2 ? m : 0});
        }
    const QStringList tipos{QStringLiteral("010"), QStringLiteral("016"), QStringLiteral("005"), QStringLiteral("009")};
    const int comprobantes = (lineas - hechas + kLineasPorComprobante - 1) / kLineasPorComprobante;
    for (int v = 0; v < comprobantes && hechas < lineas; ++v) {
        const QDate fecha = kInicio.addDays(qint64(v) * 365 / comprobantes);
        for (int k = 1; k <= kLineasPorComprobante && hechas < lineas; ++k, ++hechas) {
            const int a = (v * 7 + k * 13) % kCuentas;
            const qint64 m = qint64(v % 100000) * k + 1;
            carga.agregar({tipos[v % tipos.size()], QString::number(v + 2), k, cuenta(a), fecha,
                           tercero((a * 5 + v % kTercerosPorCuenta) % kTerceros), k % 2 ? m : 0, k % 2 ? 0 : m});
        }
    }
    carga.vaciar();
    t.confirmar();
}

const char* kLineas =
    "SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, TipoDocumento, Documento, "
    "Tercero, CentroCosto, ValorDebito, ValorCredito, Descripcion FROM MOVIMIENTO "
    "WHERE Matriz = ? AND Empresa = ? AND Fecha BETWEEN ? AND ?";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return banco::correr([] {
        const int lineas = banco::tamano(1000000);
        const int rondas = banco::rondas(20);
        banco::BaseNueva base("bench_libro");
        Conexion c(QStringLiteral("bench-libro"));
        base.abrir(c);
        QElapsedTimer t;
        t.start();
        sembrar(c, lineas);
        c.ejecutar(c.motor() == Motor::PostgreSQL ? QStringLiteral("ANALYZE MOVIMIENTO") : QStringLiteral("ANALYZE"));
        std::printf("%d lines loaded in %.1f s\n", lineas, t.elapsed() / 1000.0);
        banco::Crudo crudo(base.parametros());

        bool cumplidas = true;
        banco::encabezado(QStringLiteral("auxiliary ledgers over %1 posted lines of one year").arg(lineas), rondas);
        struct Medida {
            const char* nombre;
            qint64 filas, memoria, pico, bytes;
        };
        std::vector<Medida> memorias;
        const auto nada = [] {};
        for (int k = 0; k < 3; ++k) {
            const VarianteLibro v = k == 0 ? VarianteLibro::mensual() : k == 1 ? VarianteLibro::anual() : VarianteLibro::detallado();
            const char* nombre = k == 0 ? "monthly ledger, December" : k == 1 ? "annual ledger, January to December"
                                                                              : "detailed ledger, January to December";
            ConsultaLibro q;
            q.ano = 2025;
            q.mesDesde = k == 0 ? 12 : 1;
            q.mesHasta = 12;
            q.empresa = q.matriz = kEmpresa;
            q.inicioEjercicio = kInicio;
            q.momento = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
            qint64 filas = 0, retenida = 0, pico = 0;
            // The memory is taken in the round that records the statements
            // (untimed), from a heap given back to the system; the timed
            // rounds of both sides run on the heap as the work leaves it.
            auto medida = [&] {
                malloc_trim(0);
                banco::reiniciarPico();
                const qint64 antes = banco::memoria(), residente = banco::residenteAhora();
                const Recordset r = LibroAuxiliar(c).filas(v, q);
                retenida = banco::memoria() - antes;
                pico = banco::picoResidente() - residente;
                filas = r.cantidad();
            };
            auto capa = [&] {
                const Recordset r = LibroAuxiliar(c).filas(v, q);
                if (r.cantidad() != filas)
                    banco::fallar(QStringLiteral("el libro dio otra cantidad de filas"));
            };
            banco::Guion g(crudo, c, medida);
            banco::Leido leido;
            const double meta = k == 0 ? 2.0 : 1.5;
            const banco::Comparacion r = banco::comparar(nombre, rondas, nada, capa, [&] { leido = g.correr(); }, meta);
            cumplidas = cumplidas && r.razon() <= meta;
            memorias.push_back({nombre, filas, retenida, pico, leido.bytes});
        }
        banco::Crudo::Valores valores = crudo.valores({kEmpresa, kEmpresa, QDate(2025, 1, 1), QDate(2025, 12, 31)});
        const int lectura = crudo.preparar(QString::fromLatin1(kLineas));
        banco::Leido todas;
        const banco::Tiempo plana = banco::medir([&] { todas = crudo.correr(lectura, valores); });
        std::printf("\nplain read of the year's lines on the C interface: %.3f s (CPU %.3f s), %lld rows, %.1f MB of values\n\n",
                    plana.pared, plana.cpu, static_cast<long long>(todas.filas), todas.bytes / 1e6);
        std::printf("| ledger | rows | heap the rows hold | peak resident growth during the call | bytes of the values its "
                    "statements return | ratio (held) | ratio (peak) | goal |\n|---|---|---|---|---|---|---|---|\n");
        for (const Medida& m : memorias) {
            const double razon = m.bytes > 0 ? double(m.memoria) / double(m.bytes) : 0;
            const double razonPico = m.bytes > 0 ? double(m.pico) / double(m.bytes) : 0;
            const bool bien = std::max(razon, razonPico) <= 2.0;
            if (m.bytes > 1000000)
                cumplidas = cumplidas && bien;
            std::printf("| %s | %lld | %.1f MB | %.1f MB | %.1f MB | %.2f | %.2f | %s 2.0× |\n", m.nombre,
                        static_cast<long long>(m.filas), m.memoria / 1e6, m.pico / 1e6, m.bytes / 1e6, razon, razonPico,
                        bien ? "met" : "MISSED");
        }
        return banco::salida(cumplidas);
    });
}
