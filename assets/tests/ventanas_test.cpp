/*
 * Drives the tax rate, IPC/TRM, category and asset register windows as a user would, and checks
 * what reaches the tables. A test inserts its rows, opens a window under its menu node with
 * abrir(), finds controls by object name, presses toolbar buttons with pulsar(), and then compares
 * the last message and the stored rows. The windows and the checks meet in one database, the
 * principal connection that c() returns. State also passes through the session, where ModoReporte
 * has to be set before frmIPC opens, and through the protocol singleton, whose catalogue cleanup()
 * resets after each test.
 */
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>

#include <QAbstractItemModel>
#include <QPlainTextEdit>

#include "assets/frmcategoria.h"
#include "assets/frmipc.h"
#include "assets/frmmodificaractivofijo.h"
#include "assets/frmvariacionimpuesto.h"
#include "grid/spread.h"
#include "services/codigos.h"
#include "assets/tests/datos_prueba.h"
#include "services/cifrado.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

// The asset windows driven through the record protocol's dispatcher, as
// the toolbar drives them. With LIBRANTA_CAPTURAS set to a folder, each
// window is saved there as a picture.
class PruebaVentanasActivos : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }

private slots:
    // Runs once for the whole class, before the first init(), so what is set up here must not
    // depend on the base that each test opens and closes.
    void initTestCase()
    {
        seguirVentanaActiva();
        InicializarTablaCifrado();
    }
    void init() { prueba::abrirBaseDeActivos(c()); }
    // By now the test's window is gone, since its smart pointer ended with the test function. The
    // pointer to the active window is therefore cleared, and the catalogue, which lives in a
    // singleton and would carry over into the next test, is emptied before the base is closed.
    void cleanup()
    {
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        prueba::cerrarBaseDeActivos(c());
    }

    void menu_y_derechos()
    {
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_variacionimpuesto")),
                 (QStringList{"Nuevo", "Modificar", "Buscar", "Cancelar", "Guardar", "Salir"}));
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_ipc")),
                 (QStringList{"Modificar", "Cancelar", "Guardar", "Salir"}));
        // mnu_ipc and mnu_trm open the same window class, so TRM is expected to offer as many
        // options as the four listed for IPC.
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_trm")).size(), 4);
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_categoriaactivo")).size(), 8);
        // The register offers no "Nuevo": it could not save one.
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_modificaractivofijo")),
                 (QStringList{"Modificar", "Buscar", "Cancelar", "Guardar", "Salir"}));
        // The count covers the five nodes together, so granting or removing the view right of one
        // group on one of them changes the 10.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_variacionimpuesto', "
                                            "'mnu_ipc', 'mnu_trm', 'mnu_categoriaactivo', 'mnu_modificaractivofijo') "
                                            "AND Ver = 'S'")),
                 10);
    }

    // Follows a chain of rate periods. The base starts with one open period from 1 July 2020;
    // adding a rate from 1 January 2021 must close the old one on the day before, 31 December
    // 2020, and leave the new one as the single period without an end date.
    void variacion_de_impuesto()
    {
        c().ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 12, 8)"),
                     {QDate(2020, 7, 1)});
        auto v = abrir<frmVariacionImpuesto>("mnu_variacionimpuesto");
        // Without this call the boxes would not yet show the stored period that the next checks
        // read.
        Protocolo::RefrescarGenerico(*v);   // as the menu node shows a catalogue on opening
        auto* fecha = v->findChild<QDateEdit*>(QStringLiteral("dtpFecha"));
        auto* general = v->findChild<QLineEdit*>(QStringLiteral("txtImpuesto"));
        auto* especial = v->findChild<QLineEdit*>(QStringLiteral("txtImpuesto2"));
        QCOMPARE(fecha->date(), QDate(2020, 7, 1));
        // the rates in the program's form, as every other window shows them
        QCOMPARE(general->text(), QStringLiteral("12,00"));
        QCOMPARE(especial->text(), QStringLiteral("8,00"));
        pulsar("Nuevo");
        // A new period has to start after the latest one, so the earliest date offered is 1 July
        // 2020 plus one day.
        QCOMPARE(fecha->minimumDate(), QDate(2020, 7, 2));
        QTest::keyClick(general, Qt::Key_Right);   // a key no longer lifts the limit
        QCOMPARE(fecha->minimumDate(), QDate(2020, 7, 2));
        fecha->setDate(QDate(2021, 1, 1));
        // Exactly 100 is the first value refused; the limit itself does not pass.
        general->setText(QStringLiteral("100"));
        especial->setText(QStringLiteral("8"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El valor del impuesto debe ser menor al 100 %!"));
        // The refused figure is left selected, so typing replaces it. The window also stays in the
        // new record, which is why 16 can be saved below without pressing Nuevo again.
        QCOMPARE(general->selectedText(), QStringLiteral("100"));
        general->setText(QStringLiteral("16"));
        captura(v.get(), "frmVariacionImpuesto");
        pulsar("Guardar");
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM VARIACIONIMPUESTO WHERE FechaHasta = ?"),
                        {QDate(2020, 12, 31)}),
                 1);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM VARIACIONIMPUESTO WHERE FechaHasta IS NULL")), 1);
        // A modification keeps the date locked and changes the rates only.
        pulsar("Modificar");
        QVERIFY(!fecha->isEnabled());
        QVERIFY(general->isEnabled());
        general->setText(QStringLiteral("15"));
        pulsar("Guardar");
        // The row is looked up by its start date, so this also shows that the modification kept 1
        // January 2021 as its key.
        QCOMPARE(Decimal::desdeVariant(c().valor(QStringLiteral("SELECT Impuesto FROM VARIACIONIMPUESTO WHERE FechaDesde = ?"),
                                                 {QDate(2021, 1, 1)}))
                     ->toString(2),
                 QStringLiteral("15.00"));
    }

    // A rate read back from the table shows "16,00"; saving what the box
    // shows keeps 16.00 exactly, through the shell's number check, and the
    // box shows the stored rate again.
    void tasa_mostrada_y_guardada()
    {
        // 8.5 has one decimal on purpose: the box must fill it up to 8,50 and the save must bring
        // back 8.50.
        c().ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 16, 8.5)"),
                     {QDate(2020, 7, 1)});
        auto v = abrir<frmVariacionImpuesto>("mnu_variacionimpuesto");
        Protocolo::RefrescarGenerico(*v);
        auto* general = v->findChild<QLineEdit*>(QStringLiteral("txtImpuesto"));
        auto* especial = v->findChild<QLineEdit*>(QStringLiteral("txtImpuesto2"));
        QCOMPARE(etiquetaDe(general), QStringLiteral("N_OB_General"));
        QCOMPARE(general->text(), QStringLiteral("16,00"));
        QCOMPARE(especial->text(), QStringLiteral("8,50"));
        captura(v.get(), "frmVariacionImpuesto-tasas");
        pulsar("Modificar");
        // Empties the message record, so that the text read after the save can only come from that
        // save.
        Mensajes::limpiarRegistro();
        pulsar("Guardar");
        // Just the complaint about a number is ruled out; another message after the save would be
        // accepted.
        QVERIFY2(!Mensajes::ultimoTexto().contains(QStringLiteral("númerico")), qPrintable(Mensajes::ultimoTexto()));
        // Reads a rate column as text with two decimals. It needs no WHERE because the test
        // inserts one period and then only modifies it, so the table holds a single row. The value
        // is dereferenced directly, which relies on that row being there.
        const auto guardado = [&](const char* columna) {
            return Decimal::desdeVariant(c().valor(QStringLiteral("SELECT %1 FROM VARIACIONIMPUESTO").arg(QLatin1String(columna))))
                ->toString(2);
        };
        QCOMPARE(guardado("Impuesto"), QStringLiteral("16.00"));
        QCOMPARE(guardado("Impuesto2"), QStringLiteral("8.50"));
        // A locked box shows that the window went back to reading after the save, so the text
        // compared next is the stored rate and not what was typed.
        QVERIFY(!general->isEnabled());
        QCOMPARE(general->text(), QStringLiteral("16,00"));
        // a typed rate in the point form is still read and shown as saved
        pulsar("Modificar");
        general->setText(QStringLiteral("1.5"));
        pulsar("Guardar");
        // The point is taken as the decimal sign: 1.5 is stored as 1.50, not as 15.
        QCOMPARE(guardado("Impuesto"), QStringLiteral("1.50"));
    }

    // Both modes; the adjusted month pale green and locked, the others
    // open while modifying; the year moves back, never past this one.
    void ipc_y_trm_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("titulo");
        // The numbers 1 and 2 are the values of ModoReporte that choose between the two tables.
        QTest::newRow("IPC") << 1 << "IPC";
        QTest::newRow("TRM") << 2 << "Tasa Representativa del Mercado";
    }
    void ipc_y_trm()
    {
        QFETCH(int, modo);
        QFETCH(QString, titulo);
        // The window opens on the current year, so the control row and the checks are tied to that
        // year and not to a fixed one.
        const int ano = QDate::currentDate().year();
        const QString tipo = modo == 1 ? tipo_ajuste::inflacion() : tipo_ajuste::cambio();
        c().ejecutar(QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES ('S-1', 'J-1', ?, 2, ?)"),
                     {ano, tipo});
        // Must come before the window is opened: one class serves both tables, and the mode in the
        // session decides the title, the table and whether the average is shown.
        sesion().ModoReporte = modo;
        auto v = abrir<frmIPC>(modo == 1 ? "mnu_ipc" : "mnu_trm");
        QCOMPARE(v->windowTitle(), titulo);
        auto* g = v->findChild<Spread*>(QStringLiteral("SpreadBloquear"));
        auto* ano_ = v->findChild<QLineEdit*>(QStringLiteral("TxtAno"));
        auto* promedio = v->findChild<QLabel*>(QStringLiteral("lblPorcentaje"));
        QCOMPARE(ano_->text(), QString::number(ano));
        // Spread cells are given as column first, then row, both from 1. Column 1 holds the month
        // names and column 3 the figures, so (3, 12) is the figure for December.
        QCOMPARE(g->texto(1, 1), QStringLiteral("Enero"));
        QCOMPARE(g->texto(3, 12), QStringLiteral("0,00"));
        QVERIFY(!v->findChild<QGroupBox*>(QStringLiteral("Frame1"))->isEnabled());
        QCOMPARE(promedio->isVisibleTo(v.get()), modo == 1);
        pulsar("Modificar");
        // Row 2 is February, the month of the control row. January stays open, which shows that
        // the lock is set month by month.
        QVERIFY(g->bloqueada(3, 2));
        QVERIFY(!g->bloqueada(3, 1));
        QCOMPARE(g->colorFondo(1, 2), QColor(237, 255, 225));
        g->setTexto(3, 1, QStringLiteral("24"));
        g->setTexto(3, 2, QStringLiteral("5"));   // past the grid's lock: the save still refuses it
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El mes de Febrero ya fue ajustado: su valor no puede cambiar!"));
        // February has no stored row, which counts as 0, so typing 0 leaves it unchanged and the
        // save goes through.
        g->setTexto(3, 2, QStringLiteral("0"));
        captura(v.get(), modo == 1 ? "frmIPC" : "frmIPC-TRM");
        pulsar("Guardar");
        // Only January has a figure other than zero, yet the year is written whole, with one row
        // for each month.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Ano = ?").arg(modo == 1 ? "IPC" : "TRM"), {ano}), 12);
        QVERIFY(g->bloqueada(3, 1));
        QCOMPARE(g->texto(3, 1), QStringLiteral("24,00"));   // as saved
        if (modo == 1)
            QCOMPARE(promedio->text(), QStringLiteral("2,00"));
        pulsar("Modificar");
        // The window is already on the current year, so moving forward must leave it where it is.
        v->anoSiguiente();
        QCOMPARE(ano_->text(), QString::number(ano));
        v->anoAnterior();
        QCOMPARE(ano_->text(), QString::number(ano - 1));
        // Moving to another year while modifying recalculates the locks. The control row belongs
        // to the current year, so February is open in the year before, and its figures start from
        // zero because that year has no rows.
        QVERIFY(!g->bloqueada(3, 2));   // not adjusted that year
        QCOMPARE(g->texto(3, 1), QStringLiteral("0,00"));
    }

    // What a user types in a rate cell or box, in the shown form or the
    // point form, is stored exactly or refused with a message; nothing is
    // guessed (a comma once vanished and "2,1" became 21 %).
    void tasas_tecleadas_data()
    {
        // Builds 27 rows, nine texts for each of three windows, so that the same reading rules are
        // proved for the grid and for the plain text box.
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("guardado");   // empty: refused, nothing written
        const char* ventanas[] = {"IPC", "TRM", "Impuesto"};
        // Two ways of writing pass: a decimal comma with points between thousands, as in 1.100,50,
        // and a plain decimal point, as in 1100.50. Refused are letters, a comma placed before a
        // point, three digits after a comma, and a trailing percent sign.
        const struct {
            const char* texto;
            const char* guardado;
        } casos[] = {{"2,1", "2.10"}, {"2.1", "2.10"}, {"12,5", "12.50"}, {"1.100,50", "1100.50"}, {"1100.50", "1100.50"},
                     {"abc", ""}, {"1,100.50", ""}, {"2,125", ""}, {"2,1%", ""}};
        // Inside the inner loop c is the current case and hides the method c() of the class. The
        // row name joins window and text, which keeps the names distinct.
        for (const char* v : ventanas)
            for (const auto& c : casos)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(v), QLatin1String(c.texto))))
                    << QString::fromLatin1(v) << QString::fromLatin1(c.texto) << QString::fromLatin1(c.guardado);
    }
    // Two paths, one for the tax window and one for the index grid, each leaving in valor what the
    // table holds after the save. The single comparison at the end judges both, so a new window
    // only needs to fill valor.
    void tasas_tecleadas()
    {
        QFETCH(QString, ventana);
        QFETCH(QString, texto);
        QFETCH(QString, guardado);
        QString valor;
        if (ventana == QLatin1String("Impuesto")) {
            auto v = abrir<frmVariacionImpuesto>("mnu_variacionimpuesto");
            pulsar("Nuevo");
            v->findChild<QDateEdit*>(QStringLiteral("dtpFecha"))->setDate(QDate(2021, 1, 1));
            auto* general = v->findChild<QLineEdit*>(QStringLiteral("txtImpuesto"));
            // Keys are sent one by one, so whatever the box does with each key takes part in the
            // test; setText() would go round it.
            QTest::keyClicks(general, texto);
            QTest::keyClicks(v->findChild<QLineEdit*>(QStringLiteral("txtImpuesto2")), QStringLiteral("8"));
            pulsar("Guardar");
            const QVariant g = c().valor(QStringLiteral("SELECT Impuesto FROM VARIACIONIMPUESTO"));
            // No row gives an invalid QVariant and hence a null QString, which compares equal to
            // the empty text that marks a refused case.
            valor = g.isValid() ? Decimal::desdeVariant(g)->toString(2) : QString();
            // At or above 100 the rate check refuses it with its own words.
            if (guardado.isEmpty() || guardado.toDouble() >= 100)
                QVERIFY2(!Mensajes::ultimoTexto().isEmpty(), qPrintable(texto));
            // A text can be a good number and still a bad tax rate: 1.100,50 reads as 1100.50,
            // which is not below 100. The expectation then changes from the figure to nothing
            // stored, with the message of the rate limit.
            if (!guardado.isEmpty() && guardado.toDouble() >= 100) {
                QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El valor del impuesto debe ser menor al 100 %!"));
                guardado.clear();
            }
        } else {
            const bool ipc = ventana == QLatin1String("IPC");
            // As with the menu, the mode has to be in the session before the shared window class
            // is created.
            sesion().ModoReporte = ipc ? 1 : 2;
            auto v = abrir<frmIPC>(ipc ? "mnu_ipc" : "mnu_trm");
            auto* g = v->findChild<Spread*>(QStringLiteral("SpreadBloquear"));
            pulsar("Modificar");
            // Typed into the cell's editor, as a user does.
            g->setCeldaActiva(3, 1);
            // Model indexes run row first and from 0, so index(0, 2) is the same cell as Spread's
            // (3, 1), the figure for January. The cast picks the edit() of the base view, which
            // opens the cell's editor.
            static_cast<QAbstractItemView*>(g)->edit(g->model()->index(0, 2));
            // Item views place an open editor inside their viewport, so it is searched for there.
            // The check that follows stops the test when no editor was opened.
            auto* editor = g->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            QTest::keyClicks(editor, texto);
            g->setCeldaActiva(3, 2);   // moving on takes the typed text
            pulsar("Guardar");
            // The month alone is enough to find the row, because the save writes just the year on
            // screen.
            const QVariant x = c().valor(QStringLiteral("SELECT %1 FROM %2 WHERE Mes = 1").arg(ipc ? "Porcentaje" : "Valor",
                                                                                             ipc ? "IPC" : "TRM"));
            valor = x.isValid() ? Decimal::desdeVariant(x)->toString(2) : QString();
            // The message quotes the text exactly as typed and names the month, so the user can
            // find the cell.
            if (guardado.isEmpty())
                QCOMPARE(Mensajes::ultimoTexto(),
                         QStringLiteral("El valor «%1» de Enero no es un número: escríbalo como 1.234,56 o 1234.56.")
                             .arg(texto));
        }
        QCOMPARE(valor, guardado);
    }

    // The index on screen in the program's form: a decimal comma and a
    // point between thousands.
    void tasas_mostradas()
    {
        const int ano = QDate::currentDate().year();
        // Only two months have rows; the ten others must appear as 0,00.
        c().ejecutar(QStringLiteral("INSERT INTO IPC (Ano, Mes, Porcentaje) VALUES (?, 1, 1100), (?, 2, 16)"), {ano, ano});
        sesion().ModoReporte = 1;
        {
            auto v = abrir<frmIPC>("mnu_ipc");
            auto* g = v->findChild<Spread*>(QStringLiteral("SpreadBloquear"));
            QCOMPARE(g->texto(3, 1), QStringLiteral("1.100,00"));
            QCOMPARE(g->texto(3, 2), QStringLiteral("16,00"));
            QCOMPARE(g->texto(3, 3), QStringLiteral("0,00"));
            // The average of the figures above: (1100 + 16) / 12 = 1116 / 12 = 93,00.
            QCOMPARE(v->findChild<QLabel*>(QStringLiteral("lblPorcentaje"))->text(), QStringLiteral("93,00"));
            pulsar("Modificar");
            g->setTexto(3, 3, QStringLiteral("2.5"));
            // setTexto() does not move the active cell, so the signal for leaving it is sent by
            // hand, from column 3, row 3 to column 3, row 4. The point form 2.5 must come back as
            // 2,50.
            emit g->dejarCelda(3, 3, 3, 4);   // leaving the cell shows what was read
            QCOMPARE(g->texto(3, 3), QStringLiteral("2,50"));
            captura(v.get(), "frmIPC-cifras");
        }
    }

    // The code is locked while modifying (it used to rename another
    // category when retyped).
    void categorias()
    {
        c().ejecutar(QStringLiteral("INSERT INTO CATEGORIAACTIVO (Codigo, Nombre) VALUES ('01', 'COMPUTACION'), ('02', 'MUEBLES')"));
        auto v = abrir<frmCategoria>("mnu_categoriaactivo");
        Protocolo::RefrescarGenerico(*v);   // as the menu node shows a catalogue on opening
        auto* codigo = v->findChild<QLineEdit*>(QStringLiteral("txtCodigo"));
        auto* nombre = v->findChild<QLineEdit*>(QStringLiteral("txtNombre"));
        QCOMPARE(codigo->text(), QStringLiteral("01"));
        pulsar("Modificar");
        QVERIFY(!codigo->isEnabled());
        nombre->setText(QStringLiteral("equipos de computacion"));
        pulsar("Guardar");
        QCOMPARE(c().valor(QStringLiteral("SELECT Nombre FROM CATEGORIAACTIVO WHERE Codigo = '01'")).toString(),
                 QStringLiteral("EQUIPOS DE COMPUTACION"));
        // Category 02 is checked as well, to show that the save touched only the record on screen.
        QCOMPARE(c().valor(QStringLiteral("SELECT Nombre FROM CATEGORIAACTIVO WHERE Codigo = '02'")).toString(),
                 QStringLiteral("MUEBLES"));
        pulsar("Nuevo");
        // Code 02 already exists, so the new record has to be refused instead of overwriting
        // MUEBLES.
        codigo->setText(QStringLiteral("02"));
        nombre->setText(QStringLiteral("otra"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!."));
        // After the refusal the window is still in the new record, so correcting the code and
        // saving again is enough.
        codigo->setText(QStringLiteral("03"));
        nombre->setText(QStringLiteral("vehiculos"));
        captura(v.get(), "frmCategoria");
        pulsar("Guardar");
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM CATEGORIAACTIVO WHERE Codigo = '03' AND Nombre = 'VEHICULOS'")),
                 1);
    }

    // The serial is locked while modifying; the term is checked against
    // the months depreciated in the save; the dates stay locked.
    void modificar_activo_fijo()
    {
        c().ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                    "VALUES ('1520101', 'EQUIPOS DE COMPUTACION', '0', 5, 0)"));
        c().ejecutar(QStringLiteral("INSERT INTO CATEGORIAACTIVO (Codigo, Nombre) VALUES ('01', 'COMPUTACION'), ('02', 'MUEBLES')"));
        // Two assets that differ in nothing but the serial. If the save did not filter by serial,
        // PC-2 would change too, and the last check would show it.
        for (const char* s : {"PC-1", "PC-2"})
            c().ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, CodigoCategoria, Marca, "
                                        "Modelo, FechaAdq, FechaDep, MesDepreciacion, Descripcion, Status) "
                                        "VALUES ('J-1', 'J-1', ?, '1520101', '01', 'Dell', 'x1', ?, ?, 36, 'Equipo', 1)"),
                         {QLatin1String(s), QDate(2024, 1, 10), QDate(2024, 2, 1)});
        // Three month-end movements for PC-1 make 3 months depreciated, the lower limit for its
        // term.
        for (const QDate& d : {QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2024, 4, 30)})
            c().ejecutar(QStringLiteral("INSERT INTO MOVAJUSTEDEPRECACTIVOFIJO (Empresa, Matriz, Serial, Fecha) "
                                        "VALUES ('J-1', 'J-1', 'PC-1', ?)"),
                         {d});
        auto v = abrir<frmModificarActivoFijo>("mnu_modificaractivofijo");
        Protocolo::RefrescarGenerico(*v);   // as the menu node shows a catalogue on opening
        // Called after the refresh, when a serial is already on screen for the months to be
        // counted.
        v->ContarMesesDepreciados();
        auto* serial = v->findChild<QLineEdit*>(QStringLiteral("TxtCodigoSerial"));
        auto* marca = v->findChild<QLineEdit*>(QStringLiteral("TxtMarca"));
        auto* meses = v->findChild<QLineEdit*>(QStringLiteral("TxtMesDep"));
        QCOMPARE(serial->text(), QStringLiteral("PC-1"));
        // The box shows the name of the account, while the asset row stores its code, 1520101.
        QCOMPARE(v->findChild<QLineEdit*>(QStringLiteral("TxtTipoActivo"))->text(), QStringLiteral("EQUIPOS DE COMPUTACION"));
        QCOMPARE(v->findChild<QLineEdit*>(QStringLiteral("TxtMesesDrpreciados"))->text(), QStringLiteral("3"));
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));
        pulsar("Modificar");
        QVERIFY(!serial->isEnabled());
        QVERIFY(!v->findChild<QDateEdit*>(QStringLiteral("dtpFecha"))->isEnabled());
        QVERIFY(marca->isEnabled());
        marca->setText(QStringLiteral("Lenovo"));
        // 2 is below the 3 months depreciated. The brand is changed in the same save, and the
        // count of 0 further down shows that a refused term holds back the other fields as well.
        meses->setText(QStringLiteral("2"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Meses a depreciar debe ser mayor o igual a los meses depreciados!"));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Marca = 'Lenovo'")), 0);
        // The brand typed earlier is still in its box, so this second save writes both Lenovo and
        // the 48 months.
        meses->setText(QStringLiteral("48"));
        captura(v.get(), "frmModificarActivoFijo");
        pulsar("Guardar");
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Marca = 'Lenovo' AND Serial = 'PC-1' "
                                            "AND MesDepreciacion = 48")),
                 1);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Marca = 'Dell' AND Serial = 'PC-2'")), 1);
    }
};

LIBRANTA_DB_TEST(PruebaVentanasActivos)
#include "ventanas_test.moc"
