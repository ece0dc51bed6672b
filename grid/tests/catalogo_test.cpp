/*
 * Runs MostrarCatalogo against a small CAT table and checks what it returns when no row, one row
 * or several rows match. The call hands its window to the hook set with alAbrir, and the hook
 * drives it with keys and clicks. The choice comes back as a result read by column position,
 * counted from 1. The tests share the principal connection, the message log, the session and the
 * static hooks, so init prepares them before each test and cleanup resets them.
 */
#include "database/conexion.h"
#include "grid/catalogo.h"
#include "grid/frmcmddlgspr.h"
#include "grid/spread.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

#include <QLineEdit>

using namespace lib;

// The lookup list on a real database, driven through its test hook.
class PruebaCatalogo : public QObject {
    Q_OBJECT
    const QString sql = QStringLiteral("SELECT Codigo AS \"~HDNClave\", Codigo, Nombre, Saldo, Status FROM CAT WHERE Grupo = ? ORDER BY Codigo");

    // Replaces the hook that init installed, so it has to be called before MostrarCatalogo.
    static void alAbrir(std::function<void(frmCatalogo&)> f) { frmCatalogo::setGanchoPrueba(std::move(f)); }

private slots:
    void init()
    {
        Conexion& c = Conexion::principal();
        prueba::abrirBaseNueva(c);
        c.ejecutar(QStringLiteral("CREATE TABLE CAT (Codigo VARCHAR(15) NOT NULL PRIMARY KEY, Nombre VARCHAR(60), Grupo VARCHAR(5), "
                                  "Saldo INTEGER, Status INTEGER)"));
        // The four G1 rows carry Status 1, 2, 3 and 0 for the colour checks, and J002 has a null
        // name. G2 holds a single row, for the case without a window.
        const QVariantList filas[] = {
            {QStringLiteral("J001"), QStringLiteral("Matriz O'Neil"), QStringLiteral("G1"), 10, 1},
            {QStringLiteral("J002"), QVariant(), QStringLiteral("G1"), 20, 2},
            {QStringLiteral("J003"), QStringLiteral("Sucursal"), QStringLiteral("G1"), 30, 3},
            {QStringLiteral("J004"), QStringLiteral("Otra"), QStringLiteral("G1"), 40, 0},
            {QStringLiteral("K001"), QStringLiteral("Sola"), QStringLiteral("G2"), 50, 0},
            {QStringLiteral("E001"), QStringLiteral("Vacio"), QString(QLatin1String("")), 60, 0},
        };
        for (const QVariantList& f : filas)
            c.ejecutar(QStringLiteral("INSERT INTO CAT (Codigo, Nombre, Grupo, Saldo, Status) VALUES (?, ?, ?, ?, ?)"), f);
        Mensajes::modoPrueba();
        // Default for tests that set no hook of their own: a window that opens is cancelled.
        alAbrir([](frmCatalogo& w) { w.cancelar(); });
    }
    void cleanup()
    {
        // The hooks are static and outlive the test, while some lambdas hold references to its
        // local variables. Clearing them keeps a later window from calling into a finished test.
        frmCatalogo::setGanchoPrueba({});
        frmCmdDlgSpr::setGanchoPrueba({});
        frmCmdDlgSpr::descargar();
        Mensajes::modoNormal();
        Conexion::principal().cerrar();
    }

    void sin_filas_con_y_sin_mensaje()
    {
        ResultadoCatalogo r = MostrarCatalogo(sql, {QStringLiteral("NADA")});
        // Even with no rows the result has one position per selected column, the hidden one
        // included.
        QCOMPARE(r.cantidad(), 5);
        QVERIFY(!r.elegido());
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No hay datos registrados."));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Informacion);
        // Emptied so that the check after the second call sees only that call's messages.
        Mensajes::limpiarRegistro();
        // The statement has one placeholder, so the extra last value acts as the flag that
        // silences the message.
        r = MostrarCatalogo(sql, {QStringLiteral("NADA"), QStringLiteral("SinMsj")});
        QVERIFY(!r.elegido());
        QVERIFY(Mensajes::registrados().isEmpty());
        // Valid positions are 1 to 5 here, so 0 and 6 are the nearest ones outside.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r[0]);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r[6]);
    }

    void una_fila_sin_ventana()
    {
        // QFAIL leaves only the lambda, but the failure is still recorded against the test.
        alAbrir([](frmCatalogo&) { QFAIL("no window for one row"); });
        const ResultadoCatalogo r = MostrarCatalogo(sql, {QStringLiteral("G2")});
        QCOMPARE(r[1], QStringLiteral("K001")); // the hidden column, at its position
        QCOMPARE(r[2], QStringLiteral("K001"));
        QCOMPARE(r[3], QStringLiteral("Sola"));
        QCOMPARE(r[4], QStringLiteral("50"));
        QCOMPARE(r[5], QStringLiteral("0"));
        QCOMPARE(sesion().RegistrosCatalogo, 1);
    }

    void varias_filas_en_la_ventana()
    {
        QString titulo;
        QVector<bool> ocultas;
        QVector<QColor> colores;
        // The window is read inside the hook and the copies are compared after the call returns.
        alAbrir([&](frmCatalogo& w) {
            titulo = w.windowTitle();
            for (int c = 1; c <= w.dgd->maxColumnas(); ++c)
                ocultas << w.dgd->columnaOculta(c);
            // The grid counts from 1 and the model from 0: grid row f is model row f - 1, and
            // model column 1 is grid column 2, Codigo.
            for (int f = 1; f <= 4; ++f)
                colores << w.dgd->model()->data(w.dgd->model()->index(f - 1, 1), Qt::BackgroundRole).value<QColor>();
            QVERIFY(w.dgd->bloqueada(3, 2));
            QCOMPARE(w.dgd->texto(5, 1), QString()); // the Status cell shows nothing
            w.dgd->setCeldaActiva(2, 2);
            QTest::keyClick(w.dgd, Qt::Key_Return);
        });
        const ResultadoCatalogo r = MostrarCatalogo(sql, {QStringLiteral("G1")});
        QCOMPARE(titulo, QStringLiteral("Catálogo (4 Registros)"));
        // Hidden are column 1, whose alias starts with ~HDN, and column 5, Status.
        QCOMPARE(ocultas, (QVector<bool>{true, false, false, false, true}));
        QCOMPARE(colores[0], QColor(210, 249, 183));
        QCOMPARE(colores[1], QColor(199, 221, 254));
        QVERIFY(colores[2].isValid());
        QVERIFY(!colores[3].isValid()); // 0: no colour
        QCOMPARE(r[1], QStringLiteral("J002"));
        QCOMPARE(r[3], QString()); // a null field
        QCOMPARE(r[4], QStringLiteral("20"));
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    void cancelar_tras_moverse_devuelve_vacio()
    {
        alAbrir([](frmCatalogo& w) {
            w.dgd->setCeldaActiva(1, 3);
            QTest::keyClick(w.dgd, Qt::Key_Down);
            QTest::keyClick(w.dgd, Qt::Key_Escape);
        });
        const ResultadoCatalogo r = MostrarCatalogo(sql, {QStringLiteral("G1")});
        QCOMPARE(r.cantidad(), 5);
        QVERIFY(!r.elegido());
    }

    void doble_clic_y_busqueda_repetida_con_s()
    {
        alAbrir([](frmCatalogo& w) {
            // Set before F3 is pressed, because that key opens the search dialog this hook fills
            // in and accepts.
            frmCmdDlgSpr::setGanchoPrueba([](frmCmdDlgSpr& d) {
                d.txtValor->setText(QStringLiteral("j00"));
                d.cmbBuscarEn->setCurrentIndex(0); // the first visible column: Codigo
                d.aceptar();
            });
            w.dgd->setCeldaActiva(1, 1);
            QTest::keyClick(w.dgd, Qt::Key_F3); // finds J001 (searching from the first record)
            QCOMPARE(w.dgd->filaActiva(), 1);
            // Each S repeats the search from the active row: from J001 to J002, then to J003 in
            // row 3.
            QTest::keyClick(w.dgd, Qt::Key_S);
            QTest::keyClick(w.dgd, Qt::Key_S);
            QCOMPARE(w.dgd->filaActiva(), 3);
            // Model row 2 is J003 and model column 2 is Nombre. A visible column is needed, since
            // a hidden one has no area to click.
            const QRect r = w.dgd->visualRect(w.dgd->model()->index(2, 2));
            QTest::mouseDClick(w.dgd->viewport(), Qt::LeftButton, {}, r.center());
        });
        const ResultadoCatalogo r = MostrarCatalogo(sql, {QStringLiteral("G1")});
        QCOMPARE(r[2], QStringLiteral("J003"));
    }

    void el_texto_vacio_se_enlaza()
    {
        // An empty value binds the empty text, so the statement still runs and
        // finds the row whose group is empty (Oracle-style null texts aside).
        const QString dos = QStringLiteral("SELECT Codigo, Nombre FROM CAT WHERE Grupo = ? OR Codigo = ? ORDER BY Codigo");
        // Two placeholders take the first two values, leaving SinMsj as the flag. The hook from
        // init cancels the window, so the test checks the row count and not a choice.
        const ResultadoCatalogo r = MostrarCatalogo(dos, {QString(QLatin1String("")), QStringLiteral("K001"), QStringLiteral("SinMsj")});
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(sesion().RegistrosCatalogo, 2);
        // A quote in a value is only a value.
        const ResultadoCatalogo q = MostrarCatalogo(QStringLiteral("SELECT Codigo FROM CAT WHERE Nombre = ?"),
                                                    {QStringLiteral("Matriz O'Neil")});
        QCOMPARE(q[1], QStringLiteral("J001"));
        Q_UNUSED(r);
    }

    void agregar_condicion_where_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        // With no WHERE the text ends right after the word, without a space, so the condition
        // added next must bring its own. With a WHERE it ends in AND and a space.
        QTest::newRow("sin where con order by") << "SELECT Codigo FROM CAT ORDER BY Codigo" << "SELECT Codigo FROM CAT WHERE";
        QTest::newRow("con where") << "SELECT Codigo FROM CAT WHERE Grupo = 'G1'" << "SELECT Codigo FROM CAT WHERE Grupo = 'G1' AND ";
        // Lower-case keywords are recognised too. The ORDER BY is cut off, so a caller that needs
        // the order has to add it again.
        QTest::newRow("where y order by") << "select * from CAT where A = 1 order by B" << "select * from CAT where A = 1 AND ";
        QTest::newRow("nada") << "SELECT * FROM CAT" << "SELECT * FROM CAT WHERE";
    }
    void agregar_condicion_where()
    {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        // Changes its argument in place; antes is this test's own copy of the data row.
        AgregarCondicionWhere(antes);
        QCOMPARE(antes, despues);
    }
};

LIBRANTA_DB_TEST(PruebaCatalogo)

#include "catalogo_test.moc"
