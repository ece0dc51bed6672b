// Saving one line into a pending voucher of 1,000 lines: the whole
// "Guardar" of a new line as the window runs it after the checks: the
// transaction with the line's row (and, in the second figure, its
// cost-centre split and its ISLR and IVA withholding rows), the commit,
// the reload of the lines with their names, the totals and the return to
// browsing; against the same statements on the engine's C interface
// (bench/comun.h). Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LIBRANTA_BENCH_ROWS=1000 ./build/bench/bench_guardar

#include <QApplication>
#include <QElapsedTimer>

#include "bench/comun.h"
#include "bench/diario.h"
#include "database/conexion.h"
#include "database/migraciones.h"
#include "journal/guardarlinea.h"
#include "journal/modeloregistro.h"
#include "services/mensajes.h"
#include "services/sesion.h"

using namespace lib;

namespace {

void sembrar(Conexion& c, int n)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, AgenteRetencion) "
                              "VALUES ('J-1', 'EMPRESA', 1, 'J-1', 12, 2025, 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, RetencionIVA) VALUES ('001', 'DIARIO', 1)"));
    Transaccion t(c);
    for (int i = 0; i < 200; ++i) {
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES (?, ?, '1', 5, 0)"),
                   {QStringLiteral("1101%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CUENTA NUMERO %1").arg(i)});
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoRegimen) VALUES (?, ?, '1')"),
                   {QStringLiteral("J-%1").arg(30000000 + i), QStringLiteral("TERCERO NUMERO %1").arg(i)});
    }
    for (const char* cc : {"C1", "C2", "C3"})
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"), {QLatin1String(cc), QLatin1String(cc)});
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, CentroDeCosto, "
                              "ManejaReteFuente, ManejaRetIVA, CuentaRetIVA) VALUES "
                              "('6101001', 'GASTOS', '1', 5, 0, 1, 1, 1, '1101001')"));
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                              "('6101001', 'C1', 50), ('6101001', 'C2', 30), ('6101001', 'C3', 20)"));
    const QString sql = QStringLiteral(
        "INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, Usuario, UsuarioCreador, Linea, GrupoLinea, Cuenta, "
        "Fecha, Tercero, TipoDocumento, Documento, ValorDebito, ValorCredito, Descripcion) "
        "VALUES ('J-1', 'J-1', '001', 'ANA', 'ANA', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= n; ++i)
        c.ejecutar(sql, {i, i, QStringLiteral("1101%1").arg(i % 200, 3, 10, QLatin1Char('0')), QDate(2026, 3, 1 + i % 28),
                         i % 3 ? QStringLiteral("J-%1").arg(30000000 + i % 200) : QStringLiteral("*"),
                         i % 2 ? QStringLiteral("FC") : QStringLiteral("*"), QStringLiteral("A-%1").arg(i),
                         QVariant::fromValue(Monto::centimos(i % 2 ? 1234567 + i : 0)),
                         QVariant::fromValue(Monto::centimos(i % 2 ? 0 : 1234567 + i)),
                         QStringLiteral("Descripción de la línea %1 del comprobante").arg(i)});
    t.confirmar();
}

// A model with one line keyed as its checks leave it, ready to save.
std::unique_ptr<ModeloRegistro> lineaTecleada(Conexion& c, const ContextoRegistro& x, bool conRetenciones)
{
    auto m = std::make_unique<ModeloRegistro>(c, x);
    m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
    m->abrir();
    m->impuesto.porcentajeRetIVA = Decimal::entero(75);
    m->Nuevo();
    m->fijarTexto(Campo::Cuenta, conRetenciones ? QStringLiteral("6101001") : QStringLiteral("1101007"));
    m->fijarTexto(Campo::NombreCuenta, QStringLiteral("CUENTA"));
    m->fijarTexto(Campo::Descripcion, QStringLiteral("LINEA NUEVA"));
    m->fijarTexto(Campo::Debito, QStringLiteral("1,000.00"));
    m->fijarTexto(Campo::Credito, QStringLiteral("0.00"));
    if (conRetenciones) {
        m->cuenta.CentroCosto = m->cuenta.ManejaReteFuente = m->cuenta.ManejaRetIVA = 1;
        m->cuenta.CuentaRetencionIVA = QStringLiteral("1101001");
        m->tercero.SujetoAReteFuente = m->tercero.SujetoAReteIVA = 1;
        m->concepto.porcentajePJ = Decimal::entero(2);
        m->concepto.cuentaRetencion = QStringLiteral("1101002");
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return banco::correr([] {
        const int n = banco::tamano(1000);
        const int rondas = banco::rondas(21);
        banco::BaseNueva base("bench_guardar");
        Conexion& c = Conexion::principal();
        base.abrir(c);
        sembrar(c, n);
        Mensajes::modoPrueba();
        banco::Crudo crudo(base.parametros());

        ContextoRegistro x = banco::contextoDiario();

        banco::encabezado(QStringLiteral("saving one line into a pending voucher of %1 lines (the transaction, the commit, "
                                         "the reload of the lines with their names and the totals)").arg(n),
                          rondas);
        bool cumplida = true;
        for (const bool conRetenciones : {false, true}) {
            std::unique_ptr<ModeloRegistro> m;
            // Every round saves into the same voucher: the rows a save
            // wrote are removed before the next.
            auto preparar = [&] {
                c.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE Linea > ?"), {n});
                m = lineaTecleada(c, x, conRetenciones);
            };
            auto guardar = [&] {
                const Resultado r = GuardarLinea(*m, {}).guardar();
                const int filas = n + (conRetenciones ? 5 : 1); // the split's three rows, ISLR and IVA
                if (!r.ok() || m->lineas().size() != filas)
                    banco::fallar(QStringLiteral("no se guardó: ") + r.mensaje());
            };
            preparar();
            banco::Guion g(crudo, c, guardar);
            const banco::Comparacion k = banco::comparar(
                conRetenciones ? "save of a line split in three with its ISLR and IVA rows" : "save of one line", rondas,
                preparar, guardar, [&] { g.correr(); }, 1.5);
            if (conRetenciones)
                cumplida = k.razon() <= 1.5;
        }
        c.cerrar();
        return banco::salida(cumplida);
    });
}
