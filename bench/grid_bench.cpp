// The grid over generated rows, at a tenth of the size and at the size
// (100,000 and 1,000,000 by default): loading through the grid wrapper,
// loading a lookup-style virtual grid, scrolling (repaint per step),
// finding, sorting on a text column and on two number columns, and
// tab-delimited export. The sorts run beside the same ordering done raw:
// std::stable_sort of the row numbers over the same values in plain
// arrays, compared as the grid compares them (texts without case). Each
// figure's growth from the smaller size to the larger is printed against
// n log n. Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen LIBRANTA_BENCH_ROWS=1000000 ./build/bench/bench_grid

#include <QApplication>
#include <QScrollBar>
#include <cmath>

#include "bench/comun.h"
#include "database/recordset.h"
#include "grid/clsspread.h"
#include "grid/spread.h"

using namespace lib;

namespace {

// Builds n rows that depend only on the row number, so every run works on the same data. The
// balance is scrambled against the row order (row 1 gives 104,729, row 955 gives 100,016,195 %
// 100,000,000 = 16,195), and the month cycles through 1 to 12, which leaves many ties for a second
// sort key to settle.
Recordset datos(int n)
{
    QVector<QVector<QVariant>> filas;
    filas.reserve(n);
    for (int i = 0; i < n; ++i)
        filas.push_back({QStringLiteral("J-%1").arg(10000000 + (i * 7919) % 90000000), QStringLiteral("Tercero número %1 de la lista").arg(i),
                         qlonglong((i * 104729LL) % 100000000LL), QDate(2026, 1, 1).addDays(i % 365), QStringLiteral("%1.%2").arg(i % 97).arg(i % 10000),
                         i % 12 + 1, QStringLiteral("Descripción %1").arg(i % 1000), i % 3});
    Recordset r;
    // The columns are declared in the order in which each row's values were pushed above; the two
    // lists must change together, and so must the column numbers used in medirA.
    r.cargar({{QStringLiteral("Codigo"), TipoColumna::Texto}, {QStringLiteral("Nombre"), TipoColumna::Texto},
              {QStringLiteral("Saldo"), TipoColumna::Entero64}, {QStringLiteral("Fecha"), TipoColumna::Fecha},
              {QStringLiteral("Tasa"), TipoColumna::Numerico, 4}, {QStringLiteral("Mes"), TipoColumna::Entero32},
              {QStringLiteral("Descripcion"), TipoColumna::Texto}, {QStringLiteral("Status"), TipoColumna::Entero32}},
             std::move(filas));
    return r;
}

// Serves the recordset to a virtual grid without copying it. The pointer is not owned, so the
// recordset must outlive the grid that reads through it.
struct Fuente : FuenteVirtual {
    const Recordset* rs;
    explicit Fuente(const Recordset* r) : rs(r) {}
    int filas() const override { return rs->cantidad(); }
    // Rows and columns arrive counted from 1 and the recordset counts from 0: cell (1, 1) reads
    // valor(0, 0).
    QVariant valor(int f, int c) const override { return rs->valor(f - 1, c - 1); }
};

// Returns the CPU seconds of one scroll step, averaged over a pass from the top to the bottom of
// the scroll bar.
double desplazar(Spread& g)
{
    QScrollBar* b = g.verticalScrollBar();
    const int pasos = banco::humo() ? 5 : 100;
    const banco::Tiempo t = banco::medir([&] {
        // Both ends are included, so 100 steps repaint 101 times, hence the division by pasos + 1.
        for (int i = 0; i <= pasos; ++i) {
            b->setValue(b->maximum() * i / pasos);
            // repaint() paints at once, inside the clock; update() would only queue the work and
            // let several steps merge into one paint.
            g.viewport()->repaint();
        }
    });
    return t.cpu / (pasos + 1);
}

struct Cifras {
    std::vector<std::pair<const char*, banco::Tiempo>> grid;
    std::vector<std::pair<const char*, banco::Tiempo>> crudo;
};

Cifras medirA(QApplication& app, int n)
{
    Cifras r;
    // Declared before both grids so that it is destroyed after them: they are given its address.
    Recordset rs = datos(n);
    auto anotar = [&](const char* que, banco::Tiempo t) { r.grid.emplace_back(que, t); };

    Spread g;
    g.resize(1000, 700);
    g.show();
    clsSpread s;
    s.setNombreSpreadACargar(&g);
    anotar("grid wrapper load", banco::medir([&] { s.setOrigenDeLosDatosSpread(&rs); }));
    // One flag per column; only the third, Saldo, is set.
    anotar("amount column switch", banco::medir([&] { s.MostrarComoMonto({0, 0, 1, 0, 0, 0, 0, 0}); }));
    // Handles the pending show and layout events now, so that they don't fall into the first
    // scroll figure.
    app.processEvents();
    // Both values are CPU averages, from two separate passes, so this row has no wall-clock figure
    // in either printed column.
    anotar("scroll step with repaint (CPU)", {desplazar(g), desplazar(g)});

    Spread v;
    v.resize(1000, 700);
    v.show();
    anotar("virtual grid load", banco::medir([&] {
               v.setMaxColumnas(rs.columnas());
               v.setFuenteVirtual(std::make_shared<Fuente>(&rs));
           }));
    app.processEvents();
    anotar("virtual scroll step with repaint (CPU)", {desplazar(v), desplazar(v)});

    int f = 0;
    anotar("find in a column (last row)", banco::medir([&] {
               f = g.buscarEnColumna(2, 1, -1, QStringLiteral("Tercero número %1 de la lista").arg(n - 1), BusquedaNinguna);
           }));
    // The text sought ends in n - 1, which only the last generated row has, and the grid counts
    // that row as n.
    if (f != n)
        banco::fallar(QStringLiteral("la búsqueda halló la fila %1, no la %2").arg(f).arg(n));

    // The raw orderings first, on the rows in their loaded order.
    std::vector<QString> textos(static_cast<size_t>(n));
    std::vector<qint64> meses(static_cast<size_t>(n)), saldos(static_cast<size_t>(n));
    // Copied outside the clock, so the raw sorts pay only for comparing and moving row numbers.
    // Recordset columns 1, 5 and 2 are the grid's 2, 6 and 3.
    for (int i = 0; i < n; ++i) {
        textos[size_t(i)] = rs.valor(i, 1).toString();
        meses[size_t(i)] = rs.valor(i, 5).toLongLong();
        saldos[size_t(i)] = rs.valor(i, 2).toLongLong();
    }
    std::vector<int> orden(static_cast<size_t>(n));
    auto iota = [&] {
        for (int i = 0; i < n; ++i)
            orden[size_t(i)] = i;
    };
    iota();
    r.crudo.emplace_back("sort on a text column", banco::medir([&] {
                             std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
                                 return QString::compare(textos[size_t(a)], textos[size_t(b)], Qt::CaseInsensitive) < 0;
                             });
                         }));
    // Back to the loaded order, so the text sort's result neither helps nor slows this one.
    iota();
    r.crudo.emplace_back("sort on two number columns", banco::medir([&] {
                             std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
                                 // Month descending, then balance ascending: of rows 0, 11 and 23,
                                 // the two of month 12 come first, 11 (1,152,019) before 23
                                 // (2,408,767), and row 0 of month 1 last.
                                 if (meses[size_t(a)] != meses[size_t(b)])
                                     return meses[size_t(a)] > meses[size_t(b)];
                                 return saldos[size_t(a)] < saldos[size_t(b)];
                             });
                         }));
    // The labels of the two grid sorts must match the raw ones letter for letter, because main
    // pairs them by text.
    anotar("sort on a text column", banco::medir([&] { g.ordenarFilas({{2, true}}); }));
    anotar("sort on two number columns", banco::medir([&] { g.ordenarFilas({{6, false}, {3, true}}); }));
    QString texto;
    anotar("tab-delimited text", banco::medir([&] { texto = g.textoTabulado(); }));
    if (texto.isEmpty())
        banco::fallar(QStringLiteral("el texto tabulado salió vacío"));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return banco::correr([&app] {
        const int n = banco::tamano(1000000);
        // At least 10 rows, which also keeps the logarithm in the divisor below away from zero.
        const int chico = std::max(10, n / 10);
        std::printf("grid over %d and %d rows x 8 columns; load average %.1f\n\n", chico, n, banco::cargaMaquina());
        const Cifras a = medirA(app, chico);
        const Cifras b = medirA(app, n);
        // For 100,000 and 1,000,000 rows this is 10 × 6/5 = 12: a sort that grows as n log n
        // should show about ×12, a linear job about ×10.
        const double nlogn = (double(n) * std::log(double(n))) / (double(chico) * std::log(double(chico)));
        std::printf("| work | %d rows | CPU | %d rows | CPU | growth (CPU) | n log n |\n|---|---|---|---|---|---|---|\n", chico, n);
        // Pairing by index works because medirA records the same figures in the same order at both
        // sizes.
        for (size_t i = 0; i < a.grid.size(); ++i) {
            const banco::Tiempo x = a.grid[i].second, y = b.grid[i].second;
            std::printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2f ms | ×%.1f | ×%.1f |\n", a.grid[i].first, x.pared * 1e3,
                        x.cpu * 1e3, y.pared * 1e3, y.cpu * 1e3, x.cpu > 0 ? y.cpu / x.cpu : 0, nlogn);
        }
        std::printf("\n| raw ordering (std::stable_sort) | %d rows | CPU | %d rows | CPU | grid / raw at %d (CPU) |\n"
                    "|---|---|---|---|---|---|\n", chico, n, n);
        for (size_t i = 0; i < a.crudo.size(); ++i) {
            const banco::Tiempo x = a.crudo[i].second, y = b.crudo[i].second;
            double grid = 0;
            // The grid list holds more figures than the raw one, so the match is by label, at the
            // larger size only. Without a match the ratio prints as 0.00.
            for (const auto& [que, t] : b.grid)
                if (qstrcmp(que, a.crudo[i].first) == 0)
                    grid = t.cpu;
            std::printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f |\n", a.crudo[i].first, x.pared * 1e3, x.cpu * 1e3,
                        y.pared * 1e3, y.cpu * 1e3, y.cpu > 0 ? grid / y.cpu : 0);
        }
        return 0;
    });
}
