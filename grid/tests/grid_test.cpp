/*
 * Exercises the grid control directly, then through the wrapper that fills it from a result set,
 * and finally checks a frame container that draws its own border. Grid calls take the column first
 * and then the row, both counted from 1; row 0 is the header and -1 stands for an open range. The
 * Qt model beneath the grid counts from 0, so tests that go through it subtract one. Each test
 * builds its own grid and result set, so tests share no grid state; the default locale, which
 * belongs to the whole process, is put back by the test that changes it.
 */
#include <QSignalSpy>

#include "grid/clsspread.h"
#include "grid/ctlframe.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// A result set built in memory, as the data layer hands it over.
Recordset resultado(const QVector<Columna>& cols, const QVector<QVector<QVariant>>& filas)
{
    Recordset r;
    r.cargar(cols, filas);
    return r;
}

// Fields not listed here keep the defaults of DefinicionCelda; a caller that needs more, such as
// the entries of a combo, fills them in on the returned copy.
DefinicionCelda tipo(TipoCelda t, int decimales = 0, bool miles = false)
{
    DefinicionCelda d;
    d.tipo = t;
    d.decimales = decimales;
    d.separadorMiles = miles;
    return d;
}

} // namespace

// The grid control itself: typed cells, layers of formats, blocks, search,
// sort and export.
class PruebaSpread : public QObject {
    Q_OBJECT

private slots:
    void celdas_tipadas_guardan_valores_exactos()
    {
        Spread g;
        g.setMaxColumnas(7);
        g.setMaxFilas(3);
        // The four numbers are first column, first row, last column, last row; -1 for both rows
        // gives the type to the column as a whole.
        g.setTipoCelda(1, -1, 1, -1, tipo(TipoCelda::Moneda, 2, true));
        g.setTipoCelda(2, -1, 2, -1, tipo(TipoCelda::Numero, 3, true));
        g.setTipoCelda(3, -1, 3, -1, tipo(TipoCelda::Entero));
        g.setTipoCelda(4, -1, 4, -1, tipo(TipoCelda::Fecha));
        g.setTipoCelda(5, -1, 5, -1, tipo(TipoCelda::Casilla));
        DefinicionCelda combo = tipo(TipoCelda::Combo);
        combo.lista = QStringList{QStringLiteral("Debe"), QStringLiteral("Haber")};
        g.setTipoCelda(6, -1, 6, -1, combo);

        // Amounts: exact cents, never a float sum.
        for (int f = 1; f <= 3; ++f)
            g.setTexto(1, f, QStringLiteral("0.10"));
        // Replaces the 0.10 typed into row 3 by the loop. The column then holds 10 + 10 +
        // 123456789 cents, which is the 123456789 + 20 expected from the sum.
        g.setValor(1, 3, QVariant::fromValue(Monto::centimos(123456789)));
        QCOMPARE(g.texto(1, 3), QStringLiteral("1,234,567.89"));
        QCOMPARE(g.sumarColumna(1).centimos(), 123456789 + 20);
        // textoValor gives the amount without the grouping that texto shows, though the cell's
        // type asks for it.
        QCOMPARE(g.textoValor(1, 3), QStringLiteral("1234567.89"));
        g.setTexto(1, 1, QStringLiteral("1,234.565")); // typed with grouping, rounded half away from zero
        // 1,234.565 is 123456.5 cents; the half goes away from zero, giving 123457.
        QCOMPARE(g.monto(1, 1).centimos(), 123457);

        g.setTexto(2, 1, QStringLiteral("-1234.5"));
        QCOMPARE(g.texto(2, 1), QStringLiteral("-1,234.500"));
        g.setTexto(3, 1, QStringLiteral("42"));
        QCOMPARE(g.valor(3, 1).toLongLong(), 42);
        g.setTexto(4, 1, QStringLiteral("29/02/2024"));
        QCOMPARE(g.valor(4, 1).toDate(), QDate(2024, 2, 29));
        QCOMPARE(g.texto(4, 1), QStringLiteral("29/02/2024"));
        g.setTexto(5, 1, QStringLiteral("1"));
        QVERIFY(g.marcada(5, 1));
        // Row 2 of the check box column was never written, and an empty box reads as not marked.
        QVERIFY(!g.marcada(5, 2));
        g.setTexto(6, 1, QStringLiteral("Haber"));
        QCOMPARE(g.texto(6, 1), QStringLiteral("Haber"));
        // An edit cell keeps any text, quotes included.
        g.setTexto(7, 1, QStringLiteral("O'Brien \"y\" ; --"));
        QCOMPARE(g.texto(7, 1), QStringLiteral("O'Brien \"y\" ; --"));
        // Column 1 has values in rows 1 to 3 and row 1 has values in columns 1 to 7, hence 3 and
        // 7.
        QCOMPARE(g.filasConDatos(), 3);
        QCOMPARE(g.columnasConDatos(), 7);
    }

    void casilla_bloqueada_no_cambia_con_clic()
    {
        Spread g;
        g.setMaxColumnas(2);
        g.setMaxFilas(2);
        g.setTipoCelda(1, -1, 1, -1, tipo(TipoCelda::Casilla));
        // Locks column 1, row 2 only, so the same column offers one box that can change and one
        // that cannot.
        g.setBloqueada(1, 2, 1, 2, true);
        QSignalSpy spy(&g, &Spread::casillaCambiada);
        g.resize(300, 200);
        g.show();
        // The window must be on screen before the clicks: the cell rectangles come from the
        // laid-out view, and the mouse events go to its viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        for (int f = 1; f <= 2; ++f) {
            // Grid row f is model row f - 1, and grid column 1 is model column 0.
            const QRect r = g.visualRect(g.model()->index(f - 1, 0));
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
        }
        QVERIFY(g.marcada(1, 1));
        QVERIFY(!g.marcada(1, 2));
        // Two clicks, one signal: the locked box neither changes nor reports.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), 1);
    }

    // The window's own edit mode opens the active cell's editor, reports
    // the start and the end of the edit and keeps what was typed; a locked
    // cell opens nothing.
    void modo_edicion_por_programa()
    {
        Spread g;
        g.setMaxColumnas(2);
        g.setMaxFilas(3);
        g.setBloqueada(2, 1, 2, 1, true);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Created after the window is shown, so the counts below cover only the edits this test
        // starts.
        QSignalSpy edicion(&g, &Spread::modoEdicionCambiado);
        g.setCeldaActiva(1, 1);
        g.setModoEdicion(true);
        QVERIFY(g.enEdicion());
        QCOMPARE(edicion.count(), 1);
        // The signal's third argument tells a start (true) from an end.
        QVERIFY(edicion.at(0).at(2).toBool());
        // While a cell is being edited its editor is a child widget of the viewport, so it can be
        // found by type.
        auto* editor = g.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Puts the text in the editor only; the cell receives it when the edit mode is turned off
        // in the next step.
        editor->setText(QStringLiteral("ADM"));
        g.setModoEdicion(false);
        QVERIFY(!g.enEdicion());
        QCOMPARE(edicion.count(), 2);
        QCOMPARE(g.texto(1, 1), QStringLiteral("ADM"));
        g.setCeldaActiva(2, 1);
        g.setModoEdicion(true);
        QVERIFY(!g.enEdicion());
    }

    // Formats are written over ranges that overlap, and for each cell the latest write that covers
    // it decides. The order of the calls is therefore part of what is tested: swapping two of them
    // changes the expected result.
    void formatos_por_capas_la_ultima_escritura_gana()
    {
        Spread g;
        g.setMaxColumnas(4);
        g.setMaxFilas(1000);
        g.setColorFondo(-1, -1, -1, -1, QColor(224, 224, 224)); // whole grid grey
        g.setColorFondo(1, 1, 4, 3, Qt::white);                 // filled rows white
        QCOMPARE(g.colorFondo(2, 2), QColor(Qt::white));
        // Row 4 lies outside the white block of rows 1 to 3, so the grey of the whole grid still
        // shows.
        QCOMPARE(g.colorFondo(2, 4), QColor(224, 224, 224));
        g.setBloqueada(1, 1, 4, 1000, true);
        g.setBloqueada(3, 1, 4, 3, false); // a cell block after the column-wide lock
        QVERIFY(!g.bloqueada(3, 2));
        QVERIFY(g.bloqueada(2, 2));
        QVERIFY(g.bloqueada(3, 4));
        g.setBloqueada(3, -1, 3, -1, true); // a later column write covers the cells again
        QVERIFY(g.bloqueada(3, 2));
        // The column write reaches column 3 alone; column 4 keeps the unlocking done for rows 1 to
        // 3.
        QVERIFY(!g.bloqueada(4, 2));

        // Clearing data keeps formats; clearing everything does not.
        g.setTexto(2, 2, QStringLiteral("x"));
        g.limpiarDatos(1, 1, 4, 3);
        QCOMPARE(g.texto(2, 2), QString());
        QCOMPARE(g.colorFondo(2, 2), QColor(Qt::white));
        g.setTexto(2, 2, QStringLiteral("x"));
        // Clearing everything also hides the wider writes beneath the block. Cell (2, 2) had white
        // over grey, yet ends with no colour at all rather than grey, and the lock set on rows 1
        // to 1000 no longer applies to it.
        g.limpiarTodo(1, 1, 4, 3);
        QCOMPARE(g.texto(2, 2), QString());
        QVERIFY(!g.colorFondo(2, 2).isValid());
        QVERIFY(!g.bloqueada(2, 2));
    }

    void acciones_de_bloque()
    {
        Spread g;
        clsSpread s;
        g.setMaxColumnas(3);
        g.setMaxFilas(5);
        for (int f = 1; f <= 5; ++f)
            for (int c = 1; c <= 3; ++c)
                g.setTexto(c, f, QStringLiteral("%1-%2").arg(c).arg(f));
        // Here the block is given row first: first row, first column, last row, last column. This
        // call locks rows 2 to 3 of columns 1 to 2, while the checks on the next line use the
        // grid's own column-first order.
        s.Accion_Spread7(g, 2, 1, 3, 2, AccionBloquear);
        QVERIFY(g.bloqueada(1, 2) && g.bloqueada(2, 3) && !g.bloqueada(3, 2) && !g.bloqueada(1, 4));
        // Unlocks a single cell, row 2 of column 1; row 3 of the same column stays locked.
        s.Accion_Spread7(g, 2, 1, 2, 1, AccionDesbloquear);
        QVERIFY(!g.bloqueada(1, 2) && g.bloqueada(1, 3));
        // Empties rows 4 and 5 over all three columns, leaving data in rows 1 to 3.
        s.Accion_Spread7(g, 4, 1, 5, 3, AccionLimpiarDatos);
        QCOMPARE(g.filasConDatos(), 3);
        s.Accion_Spread7(g, 2, 1, 3, 1, AccionOcultarFilas);
        QVERIFY(g.filaOculta(2) && g.filaOculta(3) && !g.filaOculta(1));
        s.Accion_Spread7(g, 2, 1, 2, 1, AccionMostrarFilas);
        QVERIFY(!g.filaOculta(2) && g.filaOculta(3));
        // Row 1, columns 2 to 3: for hiding columns the column numbers of the block are the ones
        // that count, as the row numbers are for hiding rows.
        s.Accion_Spread7(g, 1, 2, 1, 3, AccionOcultarColumnas);
        QVERIFY(g.columnaOculta(2) && g.columnaOculta(3));
        s.Accion_Spread7(g, 1, 3, 1, 3, AccionMostrarColumnas);
        QVERIFY(g.columnaOculta(2) && !g.columnaOculta(3));
        s.Accion_Spread7(g, 1, 1, 2, 3, AccionSeleccionar);
        // Rows 1 to 2 by columns 1 to 3 make six cells. Column 2 is still hidden at this point and
        // its cells count as selected too.
        QCOMPARE(g.selectionModel()->selectedIndexes().size(), 6);
        g.setColorFondo(1, 1, 1, 1, Qt::red);
        s.Accion_Spread7(g, 1, 1, 1, 1, AccionLimpiarTodo);
        QVERIFY(!g.colorFondo(1, 1).isValid());
        QCOMPARE(g.texto(1, 1), QString());
        s.Accion_Spread7(g, 1, 1, 1, 1, 99); // unknown action: nothing
        QCOMPARE(g.texto(2, 1), QStringLiteral("2-1"));
    }

    void busqueda_orden_y_texto_tabulado()
    {
        Spread g;
        g.setMaxColumnas(3);
        g.setMaxFilas(5);
        g.setTipoCelda(2, -1, 2, -1, tipo(TipoCelda::Moneda, 2, true));
        const char* nombres[] = {"beta", "Alfa", "beta", "alfa", "Gamma"};
        // Whole units, multiplied by 100 below because Monto is built from cents.
        const int montos[] = {300, 100, 200, 100, 5};
        for (int f = 1; f <= 5; ++f) {
            g.setTexto(1, f, QString::fromLatin1(nombres[f - 1]));
            g.setValor(2, f, QVariant::fromValue(Monto::centimos(montos[f - 1] * 100)));
            g.setTexto(3, f, QString::number(f));
        }
        // Marks the Gamma row, so that the sorts below show whether a row's colour moves with its
        // data.
        g.setColorFondo(1, 5, 3, 5, Qt::yellow);
        // Search starts at row 1 and -1 leaves the end open. With no flags, case is ignored and
        // the whole text must match, so "ALFA" finds "Alfa" in row 2.
        QCOMPARE(g.buscarEnColumna(1, 1, -1, QStringLiteral("ALFA"), BusquedaNinguna), 2);
        QCOMPARE(g.buscarEnColumna(1, 1, -1, QStringLiteral("ALFA"), BusquedaMayusculas), -1);
        QCOMPARE(g.buscarEnColumna(1, 1, -1, QStringLiteral("alfa"), BusquedaMayusculas), 4);
        QCOMPARE(g.buscarEnColumna(1, 1, -1, QStringLiteral("Gam"), BusquedaParcial), 5);
        // The starting row is itself searched: beginning at row 3 returns 3, not the earlier
        // "beta" in row 1.
        QCOMPARE(g.buscarEnColumna(1, 3, -1, QStringLiteral("beta"), 0), 3);

        // Name ascending, then amount descending; stable; formats travel.
        g.ordenarFilas({{1, true}, {2, false}});
        QStringList orden;
        for (int f = 1; f <= 5; ++f)
            orden << g.texto(3, f);
        QCOMPARE(orden, (QStringList{"2", "4", "1", "3", "5"}));
        QCOMPARE(g.colorFondo(1, 5), QColor(Qt::yellow));
        g.ordenarFilas({{2, true}}); // amounts sort by value, not by text
        // The amount 5.00 comes first by value; as text it would follow "100.00". The yellow row
        // moves with it from row 5 to row 1.
        QCOMPARE(g.texto(3, 1), QStringLiteral("5"));
        QCOMPARE(g.colorFondo(1, 1), QColor(Qt::yellow));

        g.setTexto(1, 0, QStringLiteral("Nombre"));
        g.setTexto(2, 0, QStringLiteral("Monto"));
        g.setTexto(3, 0, QStringLiteral("Oculta"));
        // A hidden column is left out of the tabbed text, so the lines below have two fields
        // instead of three.
        g.setColumnaOculta(3, true);
        // A tab inside a cell would look like a field separator, so the export writes it as a
        // space.
        g.setTexto(1, 1, QStringLiteral("con\ttab"));
        const QStringList lineas = g.textoTabulado().split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.size(), 7); // header, five rows, the empty text after the last CRLF
        QCOMPARE(lineas[0], QStringLiteral("Nombre\tMonto"));
        QCOMPARE(lineas[1], QStringLiteral("con tab\t5.00"));
        QCOMPARE(lineas[5], QStringLiteral("beta\t300.00"));
    }

    // Number and date columns sort on whole keys, texts on their text:
    // both give the order the cells compare in (empties first ascending,
    // last descending; ties in their previous order).
    void orden_por_numeros_fechas_y_vacias()
    {
        Spread g;
        g.setMaxColumnas(4);
        g.setMaxFilas(7);
        g.setTipoCelda(1, -1, 1, -1, tipo(TipoCelda::Numero, 2));
        const char* numeros[] = {"1.5", "", "1.50", "-2", "10", "", "1.5"};
        // Rows 1 and 7 share both date and number, which leaves a tie even when both keys are
        // used.
        const int dias[] = {3, 1, 2, 5, 4, 0, 3};
        for (int f = 1; f <= 7; ++f) {
            g.setTexto(1, f, QString::fromLatin1(numeros[f - 1]));
            g.setValor(2, f, QDate(2026, 1, 1).addDays(dias[f - 1]));
            // Odd rows hold values beyond 32 bits and even rows small integers, so the column
            // mixes two integer types that must still sort as numbers.
            g.setValor(3, f, f % 2 ? QVariant(qlonglong(f) * 1000000000000LL) : QVariant(f));
            g.setTexto(4, f, QString::number(f));
        }
        // Column 4 holds each row's original number, so reading it from top to bottom tells where
        // every row went. The sorts below start from the order the previous one left.
        auto orden = [&] {
            QStringList r;
            for (int f = 1; f <= 7; ++f)
                r << g.texto(4, f);
            return r.join(QLatin1Char(' '));
        };
        g.ordenarFilas({{1, false}, {2, true}});
        // Descending: 10 is row 5; the three 1.5 values are rows 3, 1 and 7, by date; -2 is row 4;
        // the empties come last, row 6 before row 2 by date.
        QCOMPARE(orden(), QStringLiteral("5 3 1 7 4 6 2"));
        g.ordenarFilas({{1, true}});
        // The empties keep the order 6, 2 and the 1.5 values the order 3, 1, 7 that the previous
        // sort gave them.
        QCOMPARE(orden(), QStringLiteral("6 2 4 3 1 7 5"));
        g.ordenarFilas({{2, false}, {1, true}});
        // Rows 1 and 7 tie on both keys, so they stay in their previous order; the rest follow the
        // dates from latest to earliest.
        QCOMPARE(orden(), QStringLiteral("4 5 1 7 3 2 6"));
        g.ordenarFilas({{3, true}});
        QCOMPARE(orden(), QStringLiteral("2 4 6 1 3 5 7"));
        // Row 1 now holds the record first numbered 2, whose number was empty. As text, "x" sorts
        // after the digits and the minus sign and so ends in row 7.
        g.setTexto(1, 1, QStringLiteral("x")); // a text in the column: compared as texts
        g.ordenarFilas({{1, true}});
        QCOMPARE(g.texto(1, 7), QStringLiteral("x"));
    }

    void modo_virtual_lee_la_fuente_sin_copiar()
    {
        struct Fuente : FuenteVirtual {
            // Mutable because valor is const, yet has to count each read.
            mutable int lecturas = 0;
            int filas() const override { return 100000; }
            QVariant valor(int fila, int col) const override { ++lecturas; return QStringLiteral("%1:%2").arg(fila).arg(col); }
            // An invalid QColor means the row has no colour of its own; only odd rows are green.
            QColor fondoFila(int fila) const override { return fila % 2 ? QColor(Qt::green) : QColor(); }
        };
        // Held by a shared pointer so that the test can go on reading the counter while the grid
        // uses the source.
        auto f = std::make_shared<Fuente>();
        Spread g;
        g.setMaxColumnas(2);
        g.setFuenteVirtual(f);
        QCOMPARE(g.maxFilas(), 100000);
        // Attaching the source takes its row count but reads no values.
        QCOMPARE(f->lecturas, 0);
        // The source is asked with the row first, the reverse of the grid's order, and with rows
        // counted from 1: column 2 of row 99999 gives "99999:2".
        QCOMPARE(g.texto(2, 99999), QStringLiteral("99999:2"));
        QCOMPARE(g.model()->data(g.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
        g.setTexto(1, 5, QStringLiteral("propio")); // a written cell takes precedence
        QCOMPARE(g.texto(1, 5), QStringLiteral("propio"));
        QCOMPARE(g.texto(2, 5), QStringLiteral("5:2"));
        // Reads follow the cells that were asked for, not the 100000 rows; a copy of the source
        // would exceed this limit at once.
        QVERIFY(f->lecturas < 10);
    }
};

// The grid wrapper and the helpers over result sets.
class PruebaClsSpread : public QObject {
    Q_OBJECT

    static Recordset empresas()
    {
        // The third member of a column is its number of decimals, 4 for Tasa. The rows include a
        // null rate and a null name, and Status runs 1, 2, 3 so that each row takes a different
        // colour case.
        return resultado({{QStringLiteral("Codigo"), TipoColumna::Texto}, {QStringLiteral("Nombre"), TipoColumna::Texto},
                          {QStringLiteral("Tasa"), TipoColumna::Numerico, 4}, {QStringLiteral("Status"), TipoColumna::Entero32},
                          {QStringLiteral("Activa"), TipoColumna::Booleano}},
                         {{QStringLiteral("J1"), QStringLiteral("Matriz, C.A."), QStringLiteral("12.3456"), 1, true},
                          {QStringLiteral("J2"), QStringLiteral("Sucursal con un nombre largo"), QVariant(), 2, false},
                          {QStringLiteral("J3"), QString(), QStringLiteral("0"), 3, true}});
    }

private slots:
    void carga_encabezados_formatos_colores_y_anchos()
    {
        Spread g;
        clsSpread s;
        QSignalSpy formato(&s, &clsSpread::AlDarFormatoSpread);
        Recordset rs = empresas();
        s.setNombreSpreadACargar(&g);
        // Giving the source loads the grid straight away, so the grid has to be set first. The
        // format signal has already been sent once when this call returns.
        s.setOrigenDeLosDatosSpread(&rs);
        QCOMPARE(formato.count(), 1);
        QCOMPARE(g.maxColumnas(), 5);
        QCOMPARE(g.maxFilas(), 4); // the data and one empty locked row
        QCOMPARE(g.textoEncabezado(2), QStringLiteral("Nombre"));
        QVERIFY(g.negrita(2, 0));
        QVERIFY(!g.negrita(2, 1));
        QCOMPARE(g.tipoCelda(3, 1).tipo, TipoCelda::Flotante);
        // The column has four decimals in the result set but is shown with two, so 12.3456 appears
        // as 12.35.
        QCOMPARE(g.tipoCelda(3, 1).decimales, 2);
        QCOMPARE(g.texto(3, 1), QStringLiteral("12.35"));
        QCOMPARE(g.alineacion(3, 1), Alineacion::Derecha);
        QCOMPARE(g.alineacion(5, 1), Alineacion::Centro);
        QCOMPARE(g.tipoCelda(5, 1).tipo, TipoCelda::Edicion); // Boolean: alignment only
        // The Status value picks the colour of the row: 1 gives this one, 2 the one below.
        QCOMPARE(g.colorFondo(1, 1), QColor(237, 255, 225));
        QCOMPARE(g.colorFondo(5, 2), QColor(236, 248, 255));
        QVERIFY(!g.colorFondo(1, 3).isValid()); // 3 colours nothing here
        QCOMPARE(g.texto(4, 1), QString());     // the Status cell has no text
        QCOMPARE(g.texto(2, 3), QString());
        for (int f = 1; f <= 4; ++f)
            QVERIFY(g.bloqueada(1, f));
        // A column's width is that of its widest text plus 2 units. In column 1 the header is
        // wider than "J1", and it is measured in bold, as headers are drawn.
        QCOMPARE(g.anchoColumna(2), g.unidadesDeTexto(QStringLiteral("Sucursal con un nombre largo")) + 2);
        QCOMPARE(g.anchoColumna(1), g.unidadesDeTexto(QStringLiteral("Codigo"), true) + 2);

        // Switches after loading.
        s.MostrarCheckBox({0, 0, 0, 0, 1});
        QVERIFY(g.marcada(5, 1));
        QVERIFY(!g.marcada(5, 2));
        // A zero or an empty text leaves the width as it was; only the 30 for column 2 has an
        // effect.
        s.CambiarAnchoSpread({QStringLiteral("0"), 30, QString(), 0, 0});
        QCOMPARE(g.anchoColumna(2), 30.0);
        QCOMPARE(g.anchoColumna(1), g.unidadesDeTexto(QStringLiteral("Codigo"), true) + 2);
        // Switches may be numbers or texts: "1" and "1.0" both count as on.
        s.OcultarColumnaSpread({"1", 0, 0, "1.0", 0});
        QVERIFY(g.columnaOculta(1) && g.columnaOculta(4) && !g.columnaOculta(2));
        // Two switches for a grid of five columns are refused with an exception.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.OcultarColumnaSpread({1, 0}));
        s.MostrarListaDesplegable(QStringLiteral("A\tB"), {0, 1, 0, 0, 0});
        QCOMPARE(g.tipoCelda(2, 2).lista, (QStringList{"A", "B"}));
    }

    void recarga_conserva_formatos_y_limpia_sobrantes()
    {
        Spread g;
        clsSpread s;
        Recordset rs = empresas();
        s.setNombreSpreadACargar(&g);
        s.setOrigenDeLosDatosSpread(&rs);
        // Makes the grid larger than either result set and leaves a text far below the data, to
        // see what the second load does with both.
        g.setMaxFilas(10);
        g.setTexto(1, 9, QStringLiteral("sobra"));
        s.CambiarColAFecha({0, 0, 0, 0, 0});
        Recordset otro = resultado(rs.definicion(), {{QStringLiteral("K1"), QStringLiteral("Otra"), QStringLiteral("1.5"), 0, false}});
        // Makes the next load replace the data and keep the grid's size and formats. It serves for
        // one load only: the flag reads false afterwards.
        s.setCargarDataDesdeCatalogo(true);
        s.setOrigenDeLosDatosSpread(&otro);
        QVERIFY(!s.CargarDataDesdeCatalogo());
        // Still 10 rows: a normal load would have resized the grid to fit the single record.
        QCOMPARE(g.maxFilas(), 10);
        QCOMPARE(g.filasConDatos(), 1);
        QCOMPARE(g.texto(1, 1), QStringLiteral("K1"));
        // 1.5 shows as 1.50 because the two-decimal format of the first load is still in place.
        QCOMPARE(g.texto(3, 1), QStringLiteral("1.50"));
        QVERIFY(!g.colorFondo(1, 1).isValid()); // no colour left from the first load
        QCOMPARE(g.texto(1, 9), QString());
    }

    void montos_en_centimos()
    {
        Spread g;
        clsSpread s;
        Recordset rs = resultado({{QStringLiteral("Cuenta"), TipoColumna::Texto}, {QStringLiteral("Valor"), TipoColumna::Entero64}},
                                 {{QStringLiteral("1101"), 123456}, {QStringLiteral("1102"), -5}});
        s.setNombreSpreadACargar(&g);
        s.setOrigenDeLosDatosSpread(&rs);
        QCOMPARE(g.texto(2, 1), QStringLiteral("123456"));
        // Reads the integers already loaded as cents: 123456 becomes 1234.56 and -5 becomes -0.05.
        s.MostrarComoMonto({0, 1});
        QCOMPARE(g.monto(2, 1).centimos(), 123456);
        QCOMPARE(g.monto(2, 2).centimos(), -5);
        QCOMPARE(g.texto(2, 2), QStringLiteral("-0.05"));
        s.setCargarDataDesdeCatalogo(true);
        s.setOrigenDeLosDatosSpread(&rs);
        // Loading the same integers again into the amount column still treats them as cents; the
        // value must not be scaled a second time.
        QCOMPARE(g.monto(2, 1).centimos(), 123456);
    }

    void separadores_y_formato_de_columnas()
    {
        // A default-built QLocale copies the current default, kept here to be put back at the end
        // of the test.
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QCOMPARE(SeparadorDecimal(), QStringLiteral(","));
        QCOMPARE(SeparadorMiles(), QStringLiteral("."));
        Recordset rs = resultado({{QStringLiteral("A"), TipoColumna::Numerico, 4}, {QStringLiteral("B"), TipoColumna::Numerico, 0},
                                  {QStringLiteral("C"), TipoColumna::Entero32}, {QStringLiteral("D"), TipoColumna::Booleano},
                                  {QStringLiteral("E"), TipoColumna::Texto}},
                                 {});
        Spread g;
        g.setMaxColumnas(5);
        g.setMaxFilas(1);
        FormatoColumnasSpread(g, &rs);
        // Four decimals in the result set become two in the grid, while a column with none keeps
        // none.
        QCOMPARE(g.tipoColumna(1).decimales, 2);
        QCOMPARE(g.tipoColumna(2).decimales, 0);
        QCOMPARE(g.tipoColumna(3).tipo, TipoCelda::Numero);
        // Typed with the Spanish decimal comma; the text read back adds the point for thousands.
        g.setTexto(1, 1, QStringLiteral("1234,5"));
        QCOMPARE(g.texto(1, 1), QStringLiteral("1.234,50"));
        QCOMPARE(g.alineacion(4, 1), Alineacion::Centro);
        QCOMPARE(g.alineacion(5, 1), Alineacion::Izquierda);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(SeparadorDecimal(), QStringLiteral("."));
        QCOMPARE(SeparadorMiles(), QStringLiteral(","));
        FormatoColumnasSpread(g); // from the present cell types
        QCOMPARE(g.tipoColumna(1).decimales, 2);
        // The stored value is the same 1234.5; only the separators in its text have changed with
        // the locale.
        QCOMPARE(g.texto(1, 1), QStringLiteral("1,234.50"));
        QLocale::setDefault(antes);
    }

    void llenar_y_buscar_en_columna()
    {
        Recordset vacio = resultado({{QStringLiteral("A"), TipoColumna::Texto}, {QStringLiteral("B"), TipoColumna::Entero32}}, {});
        Spread g;
        LlenarSpread(g, vacio);
        QCOMPARE(g.maxColumnas(), 2);
        // An empty result set still defines the columns but gives no rows.
        QCOMPARE(g.maxFilas(), 0);
        Recordset rs = resultado({{QStringLiteral("Cat"), TipoColumna::Texto}, {QStringLiteral("N"), TipoColumna::Entero32},
                                  {QStringLiteral("M"), TipoColumna::Numerico, 2}, {QStringLiteral("F"), TipoColumna::Fecha},
                                  {QStringLiteral("X"), TipoColumna::Desconocido}},
                                 {{QStringLiteral("A01"), QVariant(), QStringLiteral("1234.5"), QDate(2026, 1, 31), QStringLiteral("no")},
                                  {QStringLiteral("B02"), 7, QVariant(), QVariant(), QStringLiteral("no")}});
        LlenarSpread(g, rs);
        // Filling walks the records to the end, so a caller that needs a current record afterwards
        // has to move back to one.
        QVERIFY(rs.eof());
        // One row per record, without the extra empty row that a load through clsSpread adds.
        QCOMPARE(g.maxFilas(), 2);
        // Null numbers are written as zero in the column's format: "0" for the integer, "0.00" for
        // the two-decimal column.
        QCOMPARE(g.texto(2, 1), QStringLiteral("0"));
        QCOMPARE(g.texto(3, 1), QStringLiteral("1,234.50"));
        QCOMPARE(g.texto(3, 2), QStringLiteral("0.00"));
        QCOMPARE(g.texto(4, 1), QStringLiteral("31/01/2026"));
        QCOMPARE(g.texto(5, 1), QString()); // other types stay empty
        g.setCeldaActiva(2, 2);
        // An empty text finds nothing and leaves the active row where it was.
        QVERIFY(!BuscarEnColumnaSpread(g, QString(), 1, 0, 2, 8));
        QCOMPARE(g.filaActiva(), 2);
        QVERIFY(BuscarEnColumnaSpread(g, QStringLiteral("B02"), 0, 0, 2, 8));
        QCOMPARE(g.filaActiva(), 2);
        // The match also moves the active cell to the column searched; it was in column 2 before.
        QCOMPARE(g.columnaActiva(), 1);
        QVERIFY(!BuscarEnColumnaSpread(g, QStringLiteral("b02"), 1, 0, 2, 8)); // 8: case-sensitive
        // A search that fails ends on row 1, unlike one with an empty text, which does not move.
        QCOMPARE(g.filaActiva(), 1);
        // The lowest byte is red and the highest blue: D2 is 210, F9 is 249 and B7 is 183.
        QCOMPARE(colorOle(0xB7F9D2u), QColor(210, 249, 183));
    }
};

// The frame container's border follows its size and reports each resize.
class PruebaCtlFrame : public QObject {
    Q_OBJECT
private slots:
    void borde_y_aviso_al_redimensionar()
    {
        ctlFrame f;
        QSignalSpy spy(&f, &ctlFrame::Resize);
        f.resize(200, 100);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.resize(300, 120);
        // The resize may arrive through the event loop, so the check is retried until the signal
        // has come.
        QTRY_VERIFY(spy.count() >= 1);
        // Pixels count from 0: a width of 300 puts the right line at 299 and a height of 120 the
        // bottom line at 119. The left line ends at 120, the full height.
        QCOMPARE(f.LineRight().desde.x(), 299);
        QCOMPARE(f.LineBottom().desde.y(), 119);
        QCOMPARE(f.LineLeft().hasta.y(), 120);
        // Checks what is really painted: a white top edge and a right edge in the palette's dark
        // colour.
        const QImage img = f.grab().toImage();
        QCOMPARE(img.pixel(10, 0), QColor(Qt::white).rgb());
        QCOMPARE(img.pixel(299, 50), f.palette().color(QPalette::Dark).rgb());
    }
};

LIBRANTA_TEST(PruebaSpread)
LIBRANTA_TEST(PruebaCtlFrame)
LIBRANTA_TEST(PruebaClsSpread)

#include "grid_test.moc"
