// Grid figures on 100,000 rows: loading through the grid wrapper, loading a
// lookup-style virtual grid, scrolling (repaint per step), sorting, finding
// and tab-delimited export. Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_grid [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

#include "database/recordset.h"
#include "grid/clsspread.h"
#include "grid/spread.h"

using namespace lib;

namespace {

Recordset datos(int n)
{
    QVector<QVector<QVariant>> filas;
    filas.reserve(n);
    for (int i = 0; i < n; ++i)
        filas.push_back({QStringLiteral("J-%1").arg(10000000 + (i * 7919) % 90000000), QStringLiteral("Tercero número %1 de la lista").arg(i),
                         qlonglong((i * 104729LL) % 100000000LL), QDate(2026, 1, 1).addDays(i % 365), QStringLiteral("%1.%2").arg(i % 97).arg(i % 10000),
                         i % 12 + 1, QStringLiteral("Descripción %1").arg(i % 1000), i % 3});
    Recordset r;
    r.cargar({{QStringLiteral("Codigo"), TipoColumna::Texto}, {QStringLiteral("Nombre"), TipoColumna::Texto},
              {QStringLiteral("Saldo"), TipoColumna::Entero64}, {QStringLiteral("Fecha"), TipoColumna::Fecha},
              {QStringLiteral("Tasa"), TipoColumna::Numerico, 4}, {QStringLiteral("Mes"), TipoColumna::Entero32},
              {QStringLiteral("Descripcion"), TipoColumna::Texto}, {QStringLiteral("Status"), TipoColumna::Entero32}},
             std::move(filas));
    return r;
}

struct Fuente : FuenteVirtual {
    const Recordset* rs;
    explicit Fuente(const Recordset* r) : rs(r) {}
    int filas() const override { return rs->cantidad(); }
    QVariant valor(int f, int c) const override { return rs->valor(f - 1, c - 1); }
};

double ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double desplazar(Spread& g)
{
    QScrollBar* b = g.verticalScrollBar();
    QElapsedTimer t;
    const int pasos = 200;
    t.start();
    for (int i = 0; i <= pasos; ++i) {
        b->setValue(b->maximum() * i / pasos);
        g.viewport()->repaint();
    }
    return ms(t) / (pasos + 1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    Recordset rs = datos(n);
    QElapsedTimer t;

    Spread g;
    g.resize(1000, 700);
    g.show();
    clsSpread s;
    s.setNombreSpreadACargar(&g);
    t.start();
    s.setOrigenDeLosDatosSpread(&rs);
    std::printf("grid wrapper load, %d rows x %d columns: %.0f ms\n", n, rs.columnas(), ms(t));
    t.start();
    s.MostrarComoMonto({0, 0, 1, 0, 0, 0, 0, 0});
    std::printf("amount column switch: %.0f ms\n", ms(t));
    app.processEvents();
    std::printf("scroll step with repaint: %.2f ms\n", desplazar(g));

    Spread v;
    v.resize(1000, 700);
    v.show();
    t.start();
    v.setMaxColumnas(rs.columnas());
    v.setFuenteVirtual(std::make_shared<Fuente>(&rs));
    const double carga = ms(t);
    t.start();
    for (int c = 1; c <= rs.columnas(); ++c)
        v.setAnchoColumna(c, v.anchoTextoMaximo(c) + 2);
    std::printf("virtual grid load: %.1f ms, widest-text widths: %.0f ms\n", carga, ms(t));
    app.processEvents();
    std::printf("virtual scroll step with repaint: %.2f ms\n", desplazar(v));

    t.start();
    const int f = g.buscarEnColumna(2, 1, -1, QStringLiteral("Tercero número %1 de la lista").arg(n - 1), BusquedaNinguna);
    std::printf("find in column (last row %d): %.0f ms\n", f, ms(t));
    t.start();
    g.ordenarFilas({{2, true}});
    std::printf("sort on a text column: %.0f ms\n", ms(t));
    t.start();
    g.ordenarFilas({{6, false}, {3, true}});
    std::printf("sort on two number columns: %.0f ms\n", ms(t));
    t.start();
    const QString texto = g.textoTabulado();
    std::printf("tab-delimited text (%lld KB): %.0f ms\n", qlonglong(texto.size() / 512), ms(t));
    return 0;
}
