// The chart-of-accounts window opened over 10,000 accounts: construction
// and load (the settings read, the toolbar, the tree built from one query
// and given to the view whole), against the statements it runs on the
// engine's C interface (bench/comun.h). Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LIBRANTA_BENCH_ROWS=10000 ./build/bench/bench_cuentas

#include <QApplication>
#include <QTreeWidget>

#include "accounts/frmcuentacontable.h"
#include "bench/comun.h"
#include "database/conexion.h"
#include "database/migraciones.h"
#include "services/mensajes.h"
#include "services/sesion.h"

using namespace lib;

namespace {

// A five-level chart of about `n` accounts: 9 level-1 groups, 9 below each,
// 5 below those, 5 below each of those, and the rest spread as 4-digit
// detail accounts under the level-4 masters.
int sembrar(Conexion& c, int n)
{
    Transaccion t(c);
    const QString sql = QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, ?, ?, ?)");
    int total = 0;
    auto poner = [&](const QString& codigo, const QString& padre, int nivel, int esPadre) {
        c.ejecutar(sql, {codigo, QStringLiteral("CUENTA %1 DEL PLAN").arg(codigo), padre, nivel, esPadre});
        ++total;
    };
    QStringList cuartos;
    for (int a = 1; a <= 9; ++a) {
        const QString n1 = QString::number(a);
        poner(n1, QStringLiteral("0"), 1, 1);
        for (int b = 1; b <= 9; ++b) {
            const QString n2 = n1 + QString::number(b);
            poner(n2, n1, 2, 1);
            for (int d = 1; d <= 5; ++d) {
                const QString n3 = n2 + QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
                poner(n3, n2, 3, 1);
                for (int e = 1; e <= 5; ++e) {
                    const QString n4 = n3 + QStringLiteral("%1").arg(e, 2, 10, QLatin1Char('0'));
                    poner(n4, n3, 4, 1);
                    cuartos << n4;
                }
            }
        }
    }
    for (int i = 0; total < n; ++i) {
        const QString& p = cuartos[i % cuartos.size()];
        poner(p + QStringLiteral("%1").arg(i / cuartos.size() + 1, 4, 10, QLatin1Char('0')), p, 5, 0);
    }
    t.confirmar();
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return banco::correr([&app] {
        const int n = banco::tamano(10000);
        const int rondas = banco::rondas(5);
        banco::BaseNueva base("bench_cuentas");
        Conexion& c = Conexion::principal();
        base.abrir(c);
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta) VALUES (10)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMINISTRADOR', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        const int cuentas = sembrar(c, n);
        Mensajes::modoPrueba();
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().NodoActual = QStringLiteral("mnu_plancuentas");
        banco::Crudo crudo(base.parametros());

        auto abrir = [&] {
            auto* v = new frmCuentaContable;
            v->cargar();
            v->show();
            v->activar();
            app.processEvents();
            if (v->arbol()->topLevelItem(0)->childCount() < 1)
                banco::fallar(QStringLiteral("el árbol quedó vacío"));
            delete v;
        };
        banco::Guion g(crudo, c, abrir);
        banco::encabezado(QStringLiteral("the chart-of-accounts window opened over %1 accounts, tree built and shown").arg(cuentas),
                          rondas);
        const banco::Comparacion k = banco::comparar("open the window", rondas, [] {}, abrir, [&] { g.correr(); });
        std::printf("\ngoal: the window open in at most 500 ms: %s (%.0f ms)\n", k.capa <= 0.5 ? "met" : "MISSED", k.capa * 1e3);
        c.cerrar();
        return banco::salida(k.capa <= 0.5);
    });
}
