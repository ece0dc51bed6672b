/*
 * Tests the tools that act on a loaded grid and its result set together: go to row, find, sort,
 * export and print. Dialogs are answered by functions installed beforehand, which set the controls
 * and accept or cancel as a user would, and printing goes to a PDF file. After a search or sort
 * the checks look at both sides, since grid row n has to match record n - 1. Grid, wrapper, result
 * set and dialog are shared by all tests, so they are set up again before each one.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "grid/clsspread.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/impresion.h"
#include "grid/spread.h"
#include "services/mensajes.h"
#include "testkit/prueba.h"

using namespace lib;

// Go to row, find, sort, export and print, answered through the dialog's
// test hook.
class PruebaHerramientas : public QObject {
    Q_OBJECT
    Spread g;
    clsSpread s;
    // The tools and the wrapper work on this same object, so its position and order change under
    // the tests; init loads it afresh.
    Recordset rs;

    // Installs the function that answers the dialog. It stays in place until another replaces it
    // or cleanup removes it.
    static void responder(std::function<void(frmCmdDlgSpr&)> f) { frmCmdDlgSpr::setGanchoPrueba(std::move(f)); }

    // Runs a new search through the dialog. In dir, 0 goes upward and 1 downward; in coincide, 0
    // asks for the whole value and 1 for a part of it. The function holds the arguments by
    // reference, so it has to run before this method returns, which it does inside
    // BuscarValorSpread.
    void buscar(const QString& valor, int dir, int coincide, int col = 2)
    {
        responder([&](frmCmdDlgSpr& d) {
            QCOMPARE(d.ModoDialogo, int(frmCmdDlgSpr::ModoBuscar));
            QCOMPARE(d.windowTitle(), QStringLiteral("Buscar valor"));
            d.txtValor->setText(valor);
            d.cmbDir->setCurrentIndex(dir);
            d.cmbCoincide->setCurrentIndex(coincide);
            d.aceptar();
        });
        // False starts a new search with the dialog. It is a variable because the tool takes the
        // flag by reference.
        bool repetir = false;
        BuscarValorSpread(g, rs, col, repetir);
    }
    void repetir(int col = 2)
    {
        // Repeats the last search without answering the dialog again: the shared instance still
        // holds the text and options set by buscar, and is marked here as accepted by hand.
        frmCmdDlgSpr::instancia().Aceptado = true;
        bool r = true;
        BuscarValorSpread(g, rs, col, r);
    }

private slots:
    // Qt Test calls this before every test function. The dialog is unloaded first so that no
    // option or text from the previous test is left in it.
    void init()
    {
        Mensajes::modoPrueba();
        frmCmdDlgSpr::descargar();
        rs.cargar({{QStringLiteral("Codigo"), TipoColumna::Texto}, {QStringLiteral("Nombre"), TipoColumna::Texto},
                   {QStringLiteral("Ano"), TipoColumna::Entero32}, {QStringLiteral("Fecha"), TipoColumna::Fecha},
                   {QStringLiteral("Valor"), TipoColumna::Entero64}},
                  {{QStringLiteral("A"), QStringLiteral("O'Brien"), 2024, QDate(2024, 1, 5), 100},
                   {QStringLiteral("B"), QStringLiteral("Banco Unión"), 2025, QDate(2025, 1, 5), 200},
                   {QStringLiteral("C"), QStringLiteral("Obra"), 2024, QDate(2026, 1, 5), 300},
                   {QStringLiteral("D"), QStringLiteral("o'brien"), 2026, QDate(2026, 2, 5), 400}});
        // The grid goes first, because giving the source loads it at once.
        s.setNombreSpreadACargar(&g);
        s.setOrigenDeLosDatosSpread(&rs);
        // Column 5 is read as cents, so 100 is shown as 1.00.
        s.MostrarComoMonto({0, 0, 0, 0, 1});
        // Searches can start from the active cell, so each test begins from a known one.
        g.setCeldaActiva(1, 1);
    }
    void cleanup()
    {
        // Runs after each test, also after one that failed. The answering function goes first,
        // since it may refer to variables of the test that has just ended.
        frmCmdDlgSpr::setGanchoPrueba({});
        frmCmdDlgSpr::descargar();
        Mensajes::modoNormal();
    }

    void buscar_exacta_y_parcial_compara_en_memoria()
    {
        buscar(QStringLiteral("  o'brien "), 2, 0); // exact, trimmed, any case, the quote is plain text
        QCOMPARE(g.filaActiva(), 1);
        QCOMPARE(g.columnaActiva(), 2);
        // Record positions count from 0, so grid row 1 is position 0.
        QCOMPARE(rs.posicion(), 0);
        repetir();
        QCOMPARE(g.filaActiva(), 4);
        repetir(); // past the last match: the message, the row stays
        QCOMPARE(g.filaActiva(), 4);
        QCOMPARE(rs.posicion(), 3);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe ningún valor similar al\nelemento buscado."));
        // Empties the message log, so that the count at the end covers only the search for the
        // percent sign.
        Mensajes::limpiarRegistro();
        // Finds "Banco Unión" in row 2 although the active row is 4, because this direction begins
        // at the first record.
        buscar(QStringLiteral("UNI"), 1, 1); // partial, downward from the first record
        QCOMPARE(g.filaActiva(), 2);
        buscar(QStringLiteral("%"), 1, 1); // no wildcard: a literal percent sign is not there
        QCOMPARE(g.filaActiva(), 2);
        QCOMPARE(Mensajes::registrados().size(), 1);
    }

    void buscar_hacia_arriba_y_por_numero()
    {
        g.setCeldaActiva(1, 4);
        // "br" is in rows 1, 3 and 4 in any case, but not in "Banco Unión", so the search upward
        // visits 4, 3 and 1.
        buscar(QStringLiteral("br"), 0, 1); // upward starts at the active record itself
        QCOMPARE(g.filaActiva(), 4);
        repetir();
        QCOMPARE(g.filaActiva(), 3);
        repetir();
        QCOMPARE(g.filaActiva(), 1);
        // "2024abc" is taken as 2024, the year in rows 1 and 3.
        buscar(QStringLiteral("2024abc"), 2, 0, 3); // numbers: the number at the start of the text
        QCOMPARE(g.filaActiva(), 1);
        QCOMPARE(g.columnaActiva(), 3);
        repetir(3);
        QCOMPARE(g.filaActiva(), 3);
    }

    void buscar_en_fecha_o_monto_no_hace_nada()
    {
        g.setCeldaActiva(1, 2);
        // The date is that of row 1 and the amount below is its amount, so a search in these
        // columns would have moved the active row from 2. Neither moves it or shows a message.
        buscar(QStringLiteral("05/01/2024"), 2, 0, 4);
        buscar(QStringLiteral("1.00"), 2, 0, 5);
        QCOMPARE(g.filaActiva(), 2);
        QVERIFY(Mensajes::registrados().isEmpty());
        // Cancelling the dialog does nothing either.
        responder([](frmCmdDlgSpr& d) { d.txtValor->setText(QStringLiteral("Obra")); d.cancelar(); });
        bool r = false;
        BuscarValorSpread(g, rs, 2, r);
        QCOMPARE(g.filaActiva(), 2);
    }

    void ir_a_fila()
    {
        // The pointer to member chooses which radio button to check, so one function serves the
        // three options.
        auto ir = [&](QRadioButton* frmCmdDlgSpr::*opcion, const QString& texto) {
            responder([&](frmCmdDlgSpr& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Ir a fila"));
                (d.*opcion)->setChecked(true);
                // The braces passed for the first and last row give a null text, and the number
                // box is then left alone.
                if (!texto.isNull())
                    d.txtFilaNo->setText(texto);
                d.aceptar();
            });
            IrAFilaSpread(g, rs.cantidad());
        };
        ir(&frmCmdDlgSpr::optUltimaFila, {});
        QCOMPARE(g.filaActiva(), 4);
        ir(&frmCmdDlgSpr::optPrimeraFila, {});
        QCOMPARE(g.filaActiva(), 1);
        ir(&frmCmdDlgSpr::optFilaNo, QStringLiteral("3"));
        QCOMPARE(g.filaActiva(), 3);
        QCOMPARE(g.columnaActiva(), 1);
        ir(&frmCmdDlgSpr::optFilaNo, QStringLiteral("abc")); // row 0 asked for: nothing to go to
        QCOMPARE(g.filaActiva(), 3);
        // The rejected text is still in the box; choosing the first row then empties and disables
        // it, since a number has no meaning for that option.
        QVERIFY(!frmCmdDlgSpr::instancia().txtFilaNo->text().isEmpty());
        frmCmdDlgSpr::instancia().optPrimeraFila->setChecked(true);
        QVERIFY(frmCmdDlgSpr::instancia().txtFilaNo->text().isEmpty());
        QVERIFY(!frmCmdDlgSpr::instancia().txtFilaNo->isEnabled());
    }

    void ordenar_hasta_tres_claves()
    {
        // Colours the whole row, to check that it moves with its record.
        g.setColorFondo(1, 3, 5, 3, Qt::yellow); // row "C"
        responder([](frmCmdDlgSpr& d) {
            // The first key comes preselected from the column passed to the tool, 3, which is Ano;
            // the second starts blank.
            QCOMPARE(d.cmbOrden[0]->currentText(), QStringLiteral("Ano"));
            QCOMPARE(d.cmbOrden[1]->currentText(), QString());
            d.alternarOrden(0); // descending
            d.cmbOrden[1]->setCurrentIndex(d.cmbOrden[1]->findText(QStringLiteral("Codigo")));
            d.aceptar();
        });
        OrdenarFilasSpread(g, rs, 3);
        QCOMPARE(rs.orden(), QStringLiteral("Ano DESC, Codigo ASC"));
        QStringList codigos;
        for (int f = 1; f <= 4; ++f) {
            codigos << g.texto(1, f);
            QCOMPARE(rs.valor(f - 1, 0).toString(), g.texto(1, f)); // grid rows follow the records
        }
        // Descending years put D (2026) first, then B (2025); A and C share 2024 and are settled
        // by Codigo. C therefore goes from row 3 to row 4 and takes its yellow along.
        QCOMPARE(codigos, (QStringList{"D", "B", "A", "C"}));
        QCOMPARE(g.colorFondo(1, 4), QColor(Qt::yellow));
        QCOMPARE(g.monto(5, 1).centimos(), 400);
        // Nothing chosen: the rows stay as they are.
        responder([](frmCmdDlgSpr& d) { d.cmbOrden[0]->setCurrentIndex(0); d.aceptar(); });
        OrdenarFilasSpread(g, rs, 3);
        QCOMPARE(g.texto(1, 1), QStringLiteral("D"));
    }

    void ordenar_tasas_por_valor()
    {
        // NUMERIC values arrive as their exact text: they sort by value.
        rs.cargar({{QStringLiteral("Codigo"), TipoColumna::Texto}, {QStringLiteral("Tasa"), TipoColumna::Numerico, 2}},
                  {{QStringLiteral("A"), QStringLiteral("10.00")}, {QStringLiteral("B"), QStringLiteral("9.50")},
                   {QStringLiteral("C"), QStringLiteral("-1.00")}, {QStringLiteral("D"), QStringLiteral("100.00")}});
        // The records have been replaced by others with two columns, so the grid is loaded again
        // before sorting; otherwise the two would not match.
        s.setOrigenDeLosDatosSpread(&rs);
        responder([](frmCmdDlgSpr& d) {
            d.cmbOrden[0]->setCurrentIndex(d.cmbOrden[0]->findText(QStringLiteral("Tasa")));
            d.aceptar();
        });
        OrdenarFilasSpread(g, rs, 2);
        QStringList codigos;
        for (int f = 1; f <= 4; ++f) {
            codigos << g.texto(1, f);
            QCOMPARE(rs.valor(f - 1, 0).toString(), g.texto(1, f));
        }
        // By value the order is -1, 9.5, 10, 100. As texts, "100.00" would come before "9.50".
        QCOMPARE(codigos, (QStringList{"C", "B", "A", "D"}));
    }

    void exportar_tabulado()
    {
        const QString ruta = prueba::carpetaTemporal() + QStringLiteral("/exportado.txt");
        QString filtroVisto, extVista, tituloVisto;
        // Stands in for the save dialog: keeps what it was asked to show and answers with the
        // path. It refers to local variables, so it is replaced and finally removed before the
        // test ends.
        setDialogoGuardarPrueba([&](const QString& titulo, const QString& filtro, const QString& ext) -> QString {
            tituloVisto = titulo;
            filtroVisto = filtro;
            extVista = ext;
            return ruta;
        });
        QString ext;
        ExportarSpread(g, nullptr, ext);
        // The extension went in empty and comes back as the one used.
        QCOMPARE(ext, QStringLiteral("txt"));
        QCOMPARE(tituloVisto, QStringLiteral("Guardar como"));
        QCOMPARE(extVista, QStringLiteral("txt"));
        QCOMPARE(filtroVisto, QStringLiteral("Texto delimitado por tabulación (*.txt)"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lineas[0], QStringLiteral("Codigo\tNombre\tAno\tFecha\tValor"));
        QCOMPARE(lineas[1], QStringLiteral("A\tO'Brien\t2024\t05/01/2024\t1.00"));
        // Header, four records and the empty text after the last line end. The empty row that the
        // load adds below the data is not written.
        QCOMPARE(lineas.size(), 6);
        f.close();
        // Cancel writes nothing.
        QFile::remove(ruta);
        // An empty path is how the dialog reports a cancel.
        setDialogoGuardarPrueba([](const QString&, const QString&, const QString&) { return QString(); });
        ext = QStringLiteral("xls");
        ExportarSpread(g, nullptr, ext);
        QVERIFY(!QFile::exists(ruta));
        setDialogoGuardarPrueba({});
    }

    void imprimir_a_pdf()
    {
        const QStringList l = lineasEncabezadoImpresion(QStringLiteral("libro de compras"), QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)), 3);
        QCOMPARE(l[0], QStringLiteral("Fecha: 16-12-2026"));
        // Only the start of the line is compared, which leaves room for more text after the time.
        QVERIFY(l[1].startsWith(QStringLiteral("Hora:  09:05:07")));
        QCOMPARE(l[2], QStringLiteral("LIBRO DE COMPRAS"));
        QCOMPARE(l[3], QStringLiteral("Pág:   3"));
        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/grilla.pdf");
        // Removes any earlier PDF, so that the checks below cannot pass on an old file.
        QFile::remove(pdf);
        setDestinoPdf(pdf);
        ImprimirSpread(g, QStringLiteral("Terceros"), rs.cantidad());
        // Clears the destination as soon as printing is done, so that later printing does not go
        // to this file.
        setDestinoPdf({});
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every PDF file begins with these five characters; the size check then asks for more than
        // a bare start of file.
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(f.size() > 1000);
    }
};

LIBRANTA_TEST(PruebaHerramientas)

#include "herramientas_test.moc"
