/*
 * Tests the day picker and the file helpers. The calendar tests send keys and signals to a frmMes,
 * either shown directly or run modally by SeleccionarDia. The file tests work in a temporary
 * folder and read messages back from the Mensajes record, which init empties before each test so
 * that the counts belong to one case.
 */
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/seleccionardia.h"
#include "testkit/prueba.h"

#include <QCalendarWidget>

using namespace lib;

namespace {
// Truncating lets a second call replace the content. The file closes when f goes out of scope, so
// the data can be read back at once. A failed QVERIFY leaves this helper, not the calling test.
void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}
} // namespace

class PruebaSeleccionarDia : public QObject {
    Q_OBJECT

    // Answers the modal calendar as soon as it shows.
    static void alAbrir(std::function<void(frmMes*)> accion)
    {
        // The timer fires once an event loop runs, here the one inside exec(), so alAbrir must be
        // called before SeleccionarDia.
        QTimer::singleShot(0, [accion] {
            auto* f = qobject_cast<frmMes*>(QApplication::activeModalWidget());
            if (f)
                accion(f);
        });
    }

private slots:
    void dias_ofrecidos_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("ultimo");
        QTest::newRow("febrero bisiesto") << 2 << 2024 << 29;
        QTest::newRow("febrero comun") << 2 << 2023 << 28;
        // 1900 divides by 4 and by 100 but not by 400, so February has 28 days.
        QTest::newRow("febrero 1900") << 2 << 1900 << 28;
        QTest::newRow("abril") << 4 << 2023 << 30;
        QTest::newRow("diciembre") << 12 << 2023 << 31;
    }
    void dias_ofrecidos()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(int, ultimo);
        // The dialog is not shown: configurar alone sets the limits and the selection.
        frmMes f;
        f.configurar(mes, ano);
        QCOMPARE(f.MonthView1->minimumDate(), QDate(ano, mes, 1));
        QCOMPARE(f.MonthView1->maximumDate(), QDate(ano, mes, ultimo));
        QCOMPARE(f.MonthView1->selectedDate(), QDate(ano, mes, 1));
    }

    void teclas_y_clic()
    {
        struct Caso { const char* nombre; std::function<void(frmMes&)> accion; QString dia; };
        // Each case acts on an open calendar and names the day expected, empty for a cancel. The
        // click case emits the signal itself, so it tests the connection to elegir and not a
        // position on the grid.
        const Caso casos[] = {
            {"Enter sin tocar", [](frmMes& f) { QTest::keyClick(f.MonthView1->focusWidget(), Qt::Key_Return); }, "1"},
            {"Esc", [](frmMes& f) { QTest::keyClick(f.MonthView1->focusWidget(), Qt::Key_Escape); }, ""},
            {"flecha y Enter",
             [](frmMes& f) {
                 // Day 1 is selected at the start, so one step right lands on day 2 before Enter
                 // confirms it.
                 QTest::keyClick(f.MonthView1->focusWidget(), Qt::Key_Right);
                 QTest::keyClick(f.MonthView1->focusWidget(), Qt::Key_Return);
             },
             "2"},
            {"clic en el 17", [](frmMes& f) { emit f.MonthView1->clicked(QDate(2024, 2, 17)); }, "17"},
        };
        for (const Caso& k : casos) {
            frmMes f;
            f.configurar(2, 2024);
            // show() returns at once, unlike exec(), so the keys can be sent from straight code
            // once the window is exposed.
            f.show();
            f.MonthView1->setFocus();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // A marker that no case expects: the Esc case passes only if reject() really clears
            // the field.
            f.DiaSeleccionado = QStringLiteral("x");
            k.accion(f);
            // Accepting and rejecting both hide the dialog, so this proves that the key or click
            // closed it.
            QVERIFY2(f.isHidden(), k.nombre);
            QCOMPARE(f.DiaSeleccionado, k.dia);
        }
    }

    void seleccionar_dia_modal()
    {
        // Queued first, since the call to SeleccionarDia below blocks until the dialog closes.
        alAbrir([](frmMes* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Seleccione un dia"));
            QTest::keyClick(f->MonthView1->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(SeleccionarDia(2, 2024), QStringLiteral("1"));
        alAbrir([](frmMes* f) { QTest::keyClick(f->MonthView1->focusWidget(), Qt::Key_Escape); });
        QCOMPARE(SeleccionarDia(2, 2024), QString());
        // No answer is queued here: the month check returns before any dialog opens.
        QCOMPARE(SeleccionarDia(0, 0), QString()); // no working period: nothing to show
    }
};

// One temporary folder serves all the tests of the class and is removed with it, so they use
// different names inside it.
class PruebaArchivos : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs before every test function and every data row.
    void init() { Mensajes::modoPrueba(); Mensajes::limpiarRegistro(); }
    void cleanupTestCase() { Mensajes::modoNormal(); }

    void texto()
    {
        const QString r = dir.filePath(QStringLiteral("t.txt"));
        escribir(r, "A\r\nB\r\n");
        // Both CR and LF are dropped and the lines are joined with nothing between them.
        QCOMPARE(LeerArchivoTexto(r), QStringLiteral("AB"));
        // On an existing file this leaves it empty, as the next read shows.
        CrearArchivoTexto(r);
        QCOMPARE(LeerArchivoTexto(r), QString());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LeerArchivoTexto(dir.filePath(QStringLiteral("no"))));
        CrearArchivoTexto(dir.filePath(QStringLiteral("no/existe.txt"))); // ignored
        QCOMPARE(VersionArchivo(r), QString());
        // Set before the check because the running program's own file answers with the application
        // version; the text file above has none.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
        QCOMPARE(VersionArchivo(QCoreApplication::applicationFilePath()), QStringLiteral("1.2.3"));
    }

    void ruta_de_trabajo_data()
    {
        QTest::addColumn<QString>("ruta");     // relative to the temporary folder, "@" = that folder
        QTest::addColumn<QString>("creada");   // folder that must exist afterwards
        QTest::addColumn<bool>("mensaje");
        QTest::newRow("dos niveles") << "@/a/b" << "@/a/b" << false;
        QTest::newRow("barra final") << "@/c/d/" << "@/c/d" << false;
        // Blanks around the path are ignored, so the folder made is e.
        QTest::newRow("con blancos") << "  @/e  " << "@/e" << false;
        QTest::newRow("existente") << "@" << "@" << false;
        // A relative path is refused with a message, while an empty one is passed over in silence.
        QTest::newRow("relativa") << "rel/x" << "" << true;
        QTest::newRow("vacia") << "" << "" << false;
    }
    void ruta_de_trabajo()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, creada);
        QFETCH(bool, mensaje);
        ruta.replace(QLatin1Char('@'), dir.path());
        creada.replace(QLatin1Char('@'), dir.path());
        CrearRutaTrabajo(ruta);
        if (!creada.isEmpty())
            QVERIFY(QFileInfo(creada).isDir());
        QCOMPARE(Mensajes::registrados().size(), mensaje ? 1 : 0);
        if (mensaje) {
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se pudo crear la ruta de trabajo."));
            QCOMPARE(Mensajes::registrados().first().icono, Icono::Critico);
            QCOMPARE(Mensajes::registrados().first().titulo, QString());
            // Looks in the current folder, where a relative path would have been created.
            QVERIFY(!QFileInfo::exists(QStringLiteral("rel")));
        }
    }

    void carpetas_copias_y_borrados()
    {
        const QString base = dir.path() + QLatin1Char('/');
        CrearCarpeta(base, QStringLiteral("k"));
        CrearCarpeta(base, QStringLiteral("k")); // exists: nothing
        QVERIFY(QFileInfo(base + QStringLiteral("k")).isDir());
        // The parent is missing: CrearCarpeta makes a single level and throws, whereas
        // CrearRutaTrabajo builds a/b in one call.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CrearCarpeta(base + QStringLiteral("no/hay/"), QStringLiteral("k")));

        escribir(base + QStringLiteral("o.txt"), "nuevo");
        // The old content is longer than the new, 15 characters against 5, so a leftover tail
        // would show in the comparison.
        escribir(base + QStringLiteral("d.txt"), "viejo contenido");
        CopiarArchivo(base + QStringLiteral("o.txt"), base + QStringLiteral("d.txt"));
        QCOMPARE(LeerArchivoTexto(base + QStringLiteral("d.txt")), QStringLiteral("nuevo"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 CopiarArchivo(base + QStringLiteral("falta.txt"), base + QStringLiteral("d.txt")));
        QCOMPARE(LeerArchivoTexto(base + QStringLiteral("d.txt")), QStringLiteral("nuevo")); // target kept

        // A name that does not exist is passed over without an exception.
        BorrarArchivo(base, QStringLiteral("no-existe.txt"));
        BorrarArchivo(base, QStringLiteral("k")); // a folder is not a file
        QVERIFY(QFileInfo(base + QStringLiteral("k")).isDir());
        BorrarArchivo(base, QStringLiteral("d.txt"));
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("d.txt")));
    }
};

LIBRANTA_TEST(PruebaSeleccionarDia)
LIBRANTA_TEST(PruebaArchivos)
#include "archivos_test.moc"
