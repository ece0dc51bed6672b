// The chart-of-accounts window opened over 10,000 accounts: construction
// and load (the settings read, the toolbar, the tree built from one query
// and given to the view whole), on a migrated SQLite database. Run under
// the offscreen platform:
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_cuentas [accounts]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "accounts/frmcuentacontable.h"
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

double ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    ParametrosConexion p;
    p.baseDatos = dir.path() + QStringLiteral("/bench.db");
    p.crearSiFalta = true;
    Conexion& c = Conexion::principal();
    c.abrir(p);
    aplicarMigraciones(c);
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta) VALUES (10)"));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMINISTRADOR', 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
    const int cuentas = sembrar(c, n);
    Mensajes::modoPrueba();
    sesion().UsuarioActual = QStringLiteral("ADMIN");
    sesion().NodoActual = QStringLiteral("mnu_plancuentas");

    std::vector<double> tiempos;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        auto* v = new frmCuentaContable;
        v->cargar();
        v->show();
        v->activar();
        app.processEvents();
        tiempos.push_back(ms(t));
        const int nodos = v->arbol()->topLevelItem(0)->childCount();
        if (i == 0)
            std::printf("tree of %d accounts built (%d level-1 nodes)\n", cuentas, nodos);
        delete v;
    }
    std::sort(tiempos.begin(), tiempos.end());
    std::printf("open the window over %d accounts, tree built and shown: best %.0f ms, median %.0f ms, worst %.0f ms\n",
                cuentas, tiempos.front(), tiempos[tiempos.size() / 2], tiempos.back());
    return tiempos[tiempos.size() / 2] <= 500 ? 0 : 1;
}
