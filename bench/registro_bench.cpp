// The journal-entry window on a pending voucher of 1,000 lines: the load
// of the lines with their names and the totals (what the opening, every
// save and every deletion run), and the whole opening of the window with
// the grid filled, against the statements they run on the engine's C
// interface (bench/comun.h). Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LIBRANTA_BENCH_ROWS=1000 ./build/bench/bench_registro

#include <QApplication>
#include <QElapsedTimer>

#include "bench/comun.h"
#include "bench/diario.h"
#include "database/conexion.h"
#include "database/migraciones.h"
#include "journal/frmregistro.h"
#include "journal/modeloregistro.h"
#include "services/mensajes.h"
#include "services/sesion.h"

using namespace lib;

namespace {

// Seeds one company, one voucher type and n pending lines of user ANA, over 200 accounts and 200
// third parties that the lines share in rotation. It expects an empty database, since every code
// is fixed.
void sembrar(Conexion& c, int n)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) "
                              "VALUES ('J-1', 'EMPRESA', 1, 'J-1', 12, 2025)"));
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
    // One transaction covers the bulk inserts, so they share a single commit instead of paying for
    // one per row.
    Transaccion t(c);
    // The three-digit padding gives accounts 1101000 to 1101199, and the third parties run from
    // J-30000000 to J-30000199; the lines below build the same codes from i % 200, so both loops
    // must change together.
    for (int i = 0; i < 200; ++i) {
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES (?, ?, '1', 5, 0)"),
                   {QStringLiteral("1101%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CUENTA NUMERO %1").arg(i)});
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoRegimen) VALUES (?, ?, '1')"),
                   {QStringLiteral("J-%1").arg(30000000 + i), QStringLiteral("TERCERO NUMERO %1").arg(i)});
    }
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return banco::correr([] {
        const int n = banco::tamano(1000);
        const int rondas = banco::rondas(21);
        banco::BaseNueva base("bench_registro");
        Conexion& c = Conexion::principal();
        base.abrir(c);
        sembrar(c, n);
        Mensajes::modoPrueba();
        banco::Crudo crudo(base.parametros());

        // The model receives this context as an argument but the window is built without one, so
        // the same values go into the session before either runs.
        ContextoRegistro x = banco::contextoDiario();
        Sesion& s = sesion();
        s.EmpresaActual = s.MatrizActual = x.EmpresaActual;
        s.UsuarioActual = x.UsuarioActual;
        s.MesProceso = x.MesProceso;
        s.AnoProceso = x.AnoProceso;

        // A new model each round starts with no lines, and the count check stops a short load from
        // passing as a fast one.
        auto carga = [&] {
            ModeloRegistro m(c, x);
            m.CargarRegistro();
            m.MostrarTotales();
            if (m.lineas().size() != n)
                banco::fallar(QStringLiteral("no se cargaron las líneas"));
        };
        auto apertura = [&] {
            auto* v = new frmRegistro;
            v->cargar();
            if (v->modelo()->lineas().size() != n)
                banco::fallar(QStringLiteral("la ventana no cargó las líneas"));
            v->descargar();
            // No event loop runs here, so deferred deletions are delivered by hand; otherwise
            // objects awaiting deletion would pile up from round to round.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Building a Guion runs its lambda once to take down the statements that correr() replays,
        // so the data and the session must be ready by now.
        banco::Guion g1(crudo, c, carga);
        banco::Guion g2(crudo, c, apertura);
        banco::encabezado(QStringLiteral("a pending voucher of %1 lines").arg(n), rondas);
        const auto nada = [] {};
        banco::comparar("load of the lines with their names and the totals", rondas, nada, carga, [&] { g1.correr(); });
        banco::comparar("window opening with the grid filled", rondas, nada, apertura, [&] { g2.correr(); });
        c.cerrar();
        // The timings are only reported: no ratio is held to a goal, so a slow run still returns
        // 0.
        return 0;
    });
}
